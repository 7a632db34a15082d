/*
 * Connects the document's save, send and settings-template commands to the main frame, and carries
 * out the template commands itself. The registered lambdas look the document up through the
 * application when they run, and pass a command on only while a report is loaded. Loading a
 * template first saves the current state into the one template object held here and then applies
 * the template; reverting applies that saved state, so it depends on an earlier load. Both end in
 * a document refresh, which lays the report out again. The template object gets raw pointers to
 * the settings stores, which an open replaces, so these are set afresh at the start of each load,
 * apply and save.
 */
#include "viewer/shell/COrvinDocCommands.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/CRkEditView.h"
#include "viewer/shell/CTemplateApp.h"
#include "viewer/shell/CTemplateAppDialog.h"
#include "viewer/shell/OrvinModal.h"

#include <QFileDialog>

using platform::sjis::toQString;

namespace {

using platform::sjis::sj;

// Only Cancel gives false; any other answer from the message sink counts as consent.
bool ask(const std::string &text)
{
    return platform::messageSink().show(text, "Orvin", platform::MsgButtons::OkCancel, platform::MsgIcon::Question)
        != platform::MsgAnswer::Cancel;
}

// The standard view's margins: left, up, right, down in its array.
class ViewMargins : public IRkTemplateView {
public:
    explicit ViewMargins(COrvinView *view) : m_view(view) {}
    MarginSettings GetMargins() const override
    {
        // Without a standard view the caller gets default-constructed margins.
        MarginSettings margins;
        if (m_view) {
            margins.Left = m_view->m_margins[0];
            margins.Up = m_view->m_margins[1];
            margins.Right_ = m_view->m_margins[2];
            margins.Down = m_view->m_margins[3];
        }
        return margins;
    }
    void SetMargins(const MarginSettings &margins) override
    {
        // Without a standard view the new margins are dropped silently.
        if (!m_view)
            return;
        m_view->m_margins[0] = margins.Left;
        m_view->m_margins[1] = margins.Up;
        m_view->m_margins[2] = margins.Right_;
        m_view->m_margins[3] = margins.Down;
    }

private:
    COrvinView *m_view;
};

// Ties the wait cursor to a scope, so the early returns in the commands below restore it too.
class WaitCursor {
public:
    explicit WaitCursor(CMainFrame &frame) : m_frame(frame) { m_frame.BeginWaitCursor(); }
    ~WaitCursor() { m_frame.EndWaitCursor(); }

private:
    CMainFrame &m_frame;
};

// The report's name without folder and without everything from its first ".".
std::string baseName(const std::string &path)
{
    std::string name = GetFilePart(path);
    // The first dot counts, not the last: "report.v2.src" gives "report".
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}

COrvinDocCommands::COrvinDocCommands(COrvinApp &app, CMainFrame &frame) : m_app(app), m_frame(frame) {}

COrvinDoc *COrvinDocCommands::Doc() const
{
    return m_app.Document();
}

bool COrvinDocCommands::Loaded() const
{
    return Doc() && Doc()->IsLoaded();
}

void COrvinDocCommands::Install()
{
    using namespace OrvinCommand;
    CMainFrame &frame = m_frame;

    // The source editor in the tab "ソース"; it joins the document once the
    // views exist.
    frame.SetEditorViewFactory([this](COrvinDoc &doc) { return new CRkEditView(m_app, doc); });
    // The links are copied, the editor alone is replaced, and the whole is set again, so a
    // sticky-note list or mail starter already joined survives.
    frame.SetClientCreatedHook([&frame](COrvinDoc &doc) {
        COrvinDoc::SaveLinks links = doc.GetSaveLinks();
        links.editor = frame.EditView();
        doc.SetSaveLinks(links);
        // The title's mark and the save commands follow the edits at once.
        if (CRkEditView *editor = frame.EditView())
            QObject::connect(editor, &CRkEditView::sourceChanged, &frame, [&frame] { frame.UpdateCommandStates(); });
    });

    // Dereferences without a check, so each use below tests Loaded() or Doc() first.
    auto doc = [this]() -> COrvinDoc & { return *Doc(); };
    frame.SetCommandHandler(FileSave, [this, doc] {
        if (Loaded())
            doc().OnFileSave();
    });
    frame.SetCommandUpdate(FileSave, [this, doc] { return Loaded() && doc().CanSave(); });
    frame.SetCommandHandler(FileSaveAs, [this, doc] {
        if (Loaded())
            doc().OnFileSaveAs();
    });
    frame.SetCommandUpdate(FileSaveAs, [this] { return Loaded(); });
    frame.SetCommandHandler(FileSaveSelectedText, [this, doc] {
        if (Loaded())
            doc().OnSaveSelectedText();
    });
    frame.SetCommandUpdate(FileSaveSelectedText, [this, doc] { return Loaded() && doc().CanSaveSelectedText(); });
    frame.SetCommandHandler(FileSendMail, [this, doc] {
        if (Loaded())
            doc().OnFileSendMail();
    });
    // The framework's own condition is passed as true, which leaves a loaded report as the sole
    // requirement for sending.
    frame.SetCommandUpdate(FileSendMail, [this, doc] { return Doc() && doc().CanSend(true); });

    frame.SetCommandHandler(SourceViewFont, [&frame] {
        if (CRkEditView *editor = frame.EditView())
            editor->ChooseFont();
    });

    frame.SetCommandHandler(LoadSettings, [this] { OnLoadSettings(); });
    frame.SetCommandUpdate(LoadSettings, [this] { return Loaded(); });
    frame.SetCommandHandler(SaveSettings, [this] { OnSaveSettings(); });
    frame.SetCommandUpdate(SaveSettings, [this] { return Loaded(); });
    frame.SetCommandHandler(RevertSettings, [this] { OnRevertSettings(); });
    // The applied flag is set by a load and cleared by a revert or by opening another report, so
    // one load can be reverted once.
    frame.SetCommandUpdate(RevertSettings, [this] { return Loaded() && Doc()->IsTemplateApplied(); });
}

//----- settings templates

void COrvinDocCommands::PrepareTemplate()
{
    // The stores change with every open.
    RkTemplateTarget target;
    // These are borrowed pointers; after an open replaces the stores they are stale until this
    // method runs again.
    target.settings = &m_app.Settings();
    target.userStore = m_app.Stores().m_userStore.get();
    target.appProfile = m_app.Stores().m_appProfile.get();
    m_template.SetTarget(target);
    // Named after the report the user opened, not its temporary work copy.
    m_template.SetSourceName(m_app.Paths().m_documentPath);
}

void COrvinDocCommands::OnLoadSettings()
{
    CRkEditView *editor = m_frame.EditView();
    if (!Loaded() || !editor)
        return;
    PrepareTemplate();
    CTemplateAppDialog dialog(m_template, *editor, m_app.Stores().m_appProfile.get(), &m_frame, &m_frame);
    dialog.OnInitDialog(baseName(m_app.Paths().m_documentPath), GetFolderWithSeparator(m_app.Paths().m_documentPath));
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    const bool settings = dialog.Rules().m_applySettings;
    const bool pageBreaks = dialog.Rules().m_applyPageBreaks;
    // With neither part chosen, nothing is saved or applied, and an earlier load can still be
    // reverted.
    if (!settings && !pageBreaks)
        return;
    WaitCursor wait(m_frame);
    CTitleManager *titles = m_app.TitleManager();
    // Asked only when settings are to be loaded and some headings are hidden; loading page breaks
    // alone raises no question. Cancel leaves here before the template object or the applied flag
    // changes.
    if (settings && titles && titles->HasHiddenTitles()
        && !ask(sj(u8"設定を読み込むと、見出しウィンドウが初期化されます。")))
        return;
    // The choice stays in the template object after this call, because a later revert reads
    // m_applySettings to decide whether it must ask.
    m_template.m_applySettings = settings;
    m_template.m_applyPageBreaks = pageBreaks;
    Doc()->SetTemplateApplied(true);
    ViewMargins view(Doc()->GetStandardView());
    // Must come before the template is applied, or the saved state would already hold the
    // template's values and a revert would restore nothing.
    m_template.SaveCurrentState(view, *editor);
    ApplyTemplateState(CRkTemplateDoc::Which::Template, settings);
}

void COrvinDocCommands::OnRevertSettings()
{
    CRkEditView *editor = m_frame.EditView();
    if (!Loaded() || !editor || !Doc()->IsTemplateApplied())
        return;
    CTitleManager *titles = m_app.TitleManager();
    if (m_template.m_applySettings && titles && titles->HasHiddenTitles()
        && !ask(sj(u8"元に戻すをすると、見出しウィンドウが初期化されます。")))
        return;
    Doc()->SetTemplateApplied(false);
    ApplyTemplateState(CRkTemplateDoc::Which::Saved, m_template.m_applySettings);
}

// The common end of load and revert; which selects the loaded template or the state saved before
// it.
void COrvinDocCommands::ApplyTemplateState(CRkTemplateDoc::Which which, bool /*settings*/)
{
    CRkEditView *editor = m_frame.EditView();
    if (!editor)
        return;
    PrepareTemplate();
    ViewMargins view(Doc()->GetStandardView());
    m_template.ApplyState(which, view, *editor);
    // The settings are part of a compressed report, so changing them changes that file; a plain
    // source gets no mark here.
    if (m_app.Unlha().IsExtracted())
        Doc()->SetModifiedMark(true);
    // Settings or page breaks: either way the layout must read the
    // editor's text, so the refresh saves it into the work copies first.
    Doc()->Refresh(false);
}

void COrvinDocCommands::OnSaveSettings()
{
    CRkEditView *editor = m_frame.EditView();
    if (!Loaded() || !editor)
        return;
    const std::string documentPath = m_app.Paths().m_documentPath;
    std::string name = GetFilePart(documentPath);
    const size_t dot = name.find('.');
    // The extension replaces everything from the first dot: "report.v2.src" and "report" both
    // suggest "report.RKT".
    name = (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + "RKT";
    const std::string folder = TemplateFolder(m_app.Stores().m_appProfile.get(), GetFolderWithSeparator(documentPath));

    QFileDialog box(&m_frame, toQString(sj(u8"設定の保存")));
    box.setObjectName(QStringLiteral("template save dialog"));
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setDefaultSuffix(QStringLiteral("RKT"));
    box.setNameFilter(toQString(sj(u8"Orvinテンプレートファイル(*.RKT)")));
    if (!folder.empty())
        box.setDirectory(QString::fromStdString(platform::path::toOsName(folder)));
    box.selectFile(toQString(name));
    if (RunModalDialog(box) != QDialog::Accepted || box.selectedFiles().isEmpty())
        return;
    // The dialog works with operating system names, while the program keeps its own path form, so
    // names are converted in both directions.
    const std::string path = platform::path::fromOsName(box.selectedFiles().front().toStdString());

    WaitCursor wait(m_frame);
    PrepareTemplate();
    ViewMargins view(Doc()->GetStandardView());
    // The folder is remembered only after a successful write, so a failed save does not change
    // where the next dialog starts.
    if (m_template.SaveTemplate(path, view, *editor))
        RememberTemplateFolder(m_app.Stores().m_appProfile.get(), path);
}
