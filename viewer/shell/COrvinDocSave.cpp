// The document's save side: the report written back as its source or as a
// compressed report, the question before it is replaced, sending it by
// mail, and the refresh from the editor's text.
#include "viewer/shell/COrvinDoc.h"

#include "platform/mail/Mail.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/Helpers.h"
#include "viewer/shell/CDlgRkFile.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/shell/CompressedReport.h"
#include "viewer/shell/SaveSeams.h"

#include <QSaveFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

using platform::sjis::sj;

platform::MsgAnswer ask(const std::string &text, platform::MsgButtons buttons, platform::MsgIcon icon)
{
    return platform::messageSink().show(text, "Orvin", buttons, icon);
}

void warn(const std::string &text)
{
    ask(text, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

// Ties the wait cursor to a scope, so an early return from a save ends it just as a completed save
// does. A null frame turns both steps into nothing.
class WaitCursor {
public:
    explicit WaitCursor(IOrvinAppFrame *frame) : m_frame(frame)
    {
        if (m_frame)
            m_frame->BeginWaitCursor();
    }
    ~WaitCursor()
    {
        if (m_frame)
            m_frame->EndWaitCursor();
    }

private:
    IOrvinAppFrame *m_frame;
};

// What the compressed-report writer asks of the document.
class DocumentHost : public ICompressedReportHost {
public:
    // Owns nothing: the document, editor and frame must outlive the host, which holds in
    // WriteCompressedReport, where it is a local. The editor and the frame may be null; the
    // overrides then answer with an empty string, an empty list or a null window.
    DocumentHost(COrvinDoc &doc, IRkSourceEditor *editor, IOrvinAppFrame *frame)
        : m_doc(doc), m_editor(editor), m_frame(frame)
    {
    }
    std::string CollectReferencedFiles() override { return m_editor ? m_editor->CollectReferencedFiles() : std::string(); }
    std::vector<std::string> ReferencesLeftOut() override
    {
        return m_editor ? m_editor->ReferencesLeftOut() : std::vector<std::string>();
    }
    std::string WriteStickyNoteFile() override { return m_doc.WriteStickyNoteFile(); }
    std::string ResolveFigurePath(const std::string &name) override { return m_doc.ResolveFigurePath(name); }
    void *MainWindow() override { return m_frame ? m_frame->MainWindow() : nullptr; }

private:
    COrvinDoc &m_doc;
    IRkSourceEditor *m_editor;
    IOrvinAppFrame *m_frame;
};

// The framework's file error: the chosen path can be neither created nor opened.
void showFileError(const std::string &path)
{
    const std::string text = sj(u8"ファイル %s を作成または開くことができません。");
    // The two bytes of "%s" are replaced by the path, which leaves room for the terminator: a text
    // of 50 bytes and a path of 20 give a buffer of 70, of which 68 and a null byte are used. The
    // resize below cuts off the rest.
    std::string message(text.size() + path.size(), '\0');
    std::snprintf(message.data(), message.size(), text.c_str(), path.c_str());
    message.resize(std::strlen(message.c_str()));
    warn(message);
}

// Creates the path as an empty file when it does not exist; an existing one
// must open for writing. created tells whether this call made it.
bool createOrOpen(const std::string &path, bool &created)
{
    created = false;
    if (!platform::path::exists(path)) {
        // created becomes true only when this call made the file. The callers depend on that when
        // they delete the file after a failed save.
        created = platform::path::createExclusive(path);
        if (!created) {
            showFileError(path);
            return false;
        }
        return true;
    }
    // "r+b" asks for write access without truncating, so the existing report survives this test. A
    // "w" mode would empty it before the save has produced anything.
    std::FILE *file = platform::path::openFile(path, "r+b");
    if (!file) {
        showFileError(path);
        return false;
    }
    std::fclose(file);
    return true;
}

// Copies a file through a temporary file renamed over the target.
bool copyFileAtomically(const std::string &from, const std::string &to)
{
    std::FILE *in = platform::path::openFile(from, "rb");
    if (!in)
        return false;
    QSaveFile out(QString::fromStdString(platform::path::toOsName(to)));
    bool ok = out.open(QIODevice::WriteOnly);
    char buffer[8192];
    size_t got;
    // The loop ends on a short write, at the end of the input or on a read error. fread returns 0
    // for the last two alike, so ferror below has to tell them apart.
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = out.write(buffer, static_cast<qint64>(got)) == static_cast<qint64>(got);
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (!ok) {
        // Nothing is committed on this path, so the target keeps its former content.
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}

bool COrvinDoc::HasEditorChanges() const
{
    // Without an editor there is nothing that could have changed, so the answer is false.
    return m_saveLinks.editor && m_saveLinks.editor->ChangedSinceLayout();
}

bool COrvinDoc::CanSaveSelectedText() const
{
    return m_saveLinks.editor && m_saveLinks.editor->HasSelection();
}

void COrvinDoc::TitleFromPath(const std::string &path)
{
    m_strTitle = GetFilePart(path);
}

void COrvinDoc::RelayoutAtCurrentPage()
{
    // The page travels to the views through m_returnPage and applies to this one update: it is set
    // before UpdateAllViews and put back to 1 after it. A current page below 1 counts as 1, so 0
    // gives 1 and 7 stays 7. The layout flag also has to be set before the update.
    m_returnPage = GetPageTables().currentPage >= 1 ? GetPageTables().currentPage : 1;
    if (m_pView)
        m_pView->m_layoutFlag = true;
    UpdateAllViews();
    m_returnPage = 1;
}

// True in ini or reg mode while the document named on the command line is still the open one. This
// is more than a query: once a different path is open, the stored name is cleared, so later calls
// also answer false even if the first document is opened again.
bool COrvinDoc::CommandLineDocumentIsOpen()
{
    if (!m_pApp)
        return false;
    COrvinApp &app = *m_pApp;
    if (!app.CommandLine().m_cmdInfo.m_bIniMode && !app.CommandLine().m_cmdInfo.m_bRegMode)
        return false;
    if (app.CommandLine().m_commandLineDocument.empty())
        return false;
    if (app.CommandLine().m_commandLineDocument != app.Paths().m_documentPath) {
        app.CommandLine().m_commandLineDocument.clear();
        return false;
    }
    return true;
}

// The desktop's documents folder is used only for a document from the command line. In the other
// cases, or when that folder is missing, the dialog starts in the folder of the open document.
std::string COrvinDoc::SaveFolder()
{
    const std::string documentPath = m_pApp ? m_pApp->Paths().m_documentPath : std::string();
    if (CommandLineDocumentIsOpen()) {
        // The documents folder the desktop names, when it is there.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QFileInfo(documents).isDir())
            return platform::path::fromOsName(documents.toStdString()) + "/";
    }
    return GetFolderWithSeparator(documentPath);
}

// Returns 0 for success, as its callers test; a missing app counts as a failure with 1.
int COrvinDoc::WriteCompressedReport(const std::string &path)
{
    if (!m_pApp)
        return 1;
    COrvinApp &app = *m_pApp;
    DocumentHost host(*this, m_saveLinks.editor, app.Frame());
    CompressedReport::WriteInput input;
    input.userStore = app.Stores().m_userStore.get();
    input.factoryStore = app.Stores().m_factoryStore.get();
    input.settingsFolder = app.CommandLine().m_settingsFolder;
    // The preprocessed copy is packed when there is one, otherwise the source file itself.
    input.preprocessedSource = m_preprocessedPath.empty() ? m_sourcePath : m_preprocessedPath;
    input.logoBitmapFile = app.Settings().logo.BitmapFile;
    const int result = CompressedReport::Write(app.Unlha(), host, input, path);
    // Packing may have cut the references of the work copy to bare names;
    // the layout goes on with the editor's own text.
    if (m_saveLinks.editor)
        m_saveLinks.editor->SaveToWorkCopies();
    return result;
}

// Returns 0 on success. The steps build on each other: stamp the editor's text, write it to the
// work copies, lay out, then pack. A missing archive library ends the save before any of them has
// run.
int COrvinDoc::SaveCompressed(const std::string &path, bool relayout)
{
    if (!m_pApp)
        return 1;
    COrvinApp &app = *m_pApp;
    if (CompressedReport::RefuseSaveWithoutLibrary(app.Unlha()))
        return 1;
    WaitCursor wait(app.Frame());
    IRkSourceEditor *editor = m_saveLinks.editor;
    SetStatusText(0, sj(u8"ソースチェック中..."));
    // Stamping comes before SaveToWorkCopies, so whatever it changes in the text also reaches the
    // packed copy.
    if (editor)
        editor->StampTimeLines();
    SetStatusTextId(0, kIdleStatusTextId);
    if (relayout) {
        // The archive packs the work copy: without the editor's text in it
        // the saved report would not hold the user's edits.
        if (editor && !editor->SaveToWorkCopies())
            return 1;
        RelayoutAtCurrentPage();
    }
    const int result = WriteCompressedReport(path);
    // A report that was not written keeps its mark of unsaved changes.
    if (result == 0) {
        // The title is set after the mark is cleared, so it ends up as the bare file name of the
        // new path.
        SetModifiedMark(false);
        TitleFromPath(path);
    }
    return result;
}

// Writes the report as plain text. The work copies and the layout are brought up to date before
// the target is written, so a failed write leaves a fresh layout but the old title and no change
// to the modified mark.
bool COrvinDoc::SavePlain(const std::string &path)
{
    if (!m_pApp)
        return false;
    WaitCursor wait(m_pApp->Frame());
    IRkSourceEditor *editor = m_saveLinks.editor;
    SetStatusText(0, sj(u8"ソースチェック中..."));
    if (editor)
        editor->StampTimeLines();
    SetStatusTextId(0, kIdleStatusTextId);
    if (editor)
        editor->SaveToWorkCopies();
    RelayoutAtCurrentPage();
    bool written = false;
    if (editor) {
        written = editor->WriteText(path);
    } else {
        // Without an editor the text it would show is the layout's input.
        const std::string &edited = m_pApp->WorkFiles().m_editedFile;
        // The edited copy is preferred, but it may not have been made yet; with an empty name or
        // no such file the source is copied instead.
        const std::string from = !edited.empty() && platform::path::exists(edited) ? edited : m_sourcePath;
        written = copyFileAtomically(from, path);
    }
    if (!written) {
        showFileError(path);
        return false;
    }
    SetModifiedMark(false);
    TitleFromPath(path);
    return true;
}

void COrvinDoc::OnFileSave()
{
    // Message boxes and dialogs run their own event loop, so a second save command could arrive
    // during the first. m_bSaving turns it away. OnFileSaveAs does not test the flag and can
    // therefore be called from here.
    if (m_bSaving || !m_pApp)
        return;
    m_bSaving = true;
    COrvinApp &app = *m_pApp;
    Notify(&IOrvinDocObserver::OnHeadingsDue);
    if (app.TitleManager())
        app.TitleManager()->SetCollecting(true);
    const std::string path = app.Paths().m_documentPath;
    if (CommandLineDocumentIsOpen()) {
        OnFileSaveAs();
    } else if (app.Unlha().IsExtracted()) {
        bool created = false;
        // The order of the conditions does the cleanup. If the file cannot be opened, createOrOpen
        // has already told the user and nothing else runs. If the save returns a value other than
        // 0, the file is removed only when this call created it, so an existing report is not
        // deleted.
        if (createOrOpen(path, created) && SaveCompressed(path, true) != 0 && created)
            platform::path::removeFile(path);
    } else {
        SavePlain(path);
    }
    m_bSaving = false;
}

// Saves under a chosen path and then opens that path as the current document. The title manager is
// set to collect before the save, because the save lays the report out.
void COrvinDoc::OnFileSaveAs()
{
    if (!m_pApp)
        return;
    COrvinApp &app = *m_pApp;
    IOrvinAppFrame *frame = app.Frame();
    const std::string documentPath = app.Paths().m_documentPath;

    CDlgRkFile dialog(GetFilePart(documentPath), SaveFolder(), CDlgRkFile::Kind::Both);
    if (!dialog.DoModal())
        return;
    const std::string path = dialog.GetPathName();
    bool created = false;
    if (!createOrOpen(path, created))
        return;
    Notify(&IOrvinDocObserver::OnHeadingsDue);
    if (app.TitleManager())
        app.TitleManager()->SetCollecting(true);

    // Filter index 1 is the compressed report, whose result 0 means success; another index writes
    // plain text, whose result is already a bool.
    const bool saved = dialog.GetFilterIndex() == 1 ? SaveCompressed(path, true) == 0 : SavePlain(path);
    if (!saved) {
        // Only a file made by this command is removed. One the user chose to overwrite stays in
        // place.
        if (created)
            platform::path::removeFile(path);
        return;
    }
    if (frame)
        frame->AddToRecentFileList(path);
    // Read before OnOpenDocument, so that the position in the old document is known whatever
    // opening does to the current page.
    const int page = GetPageTables().currentPage >= 1 ? GetPageTables().currentPage : 1;
    if (!OnOpenDocument(path)) {
        // A failed open can leave the document unloaded; the observers hear of it only in that
        // case.
        if (!m_bLoaded)
            Notify(&IOrvinDocObserver::OnSourceReloaded);
        return;
    }
    // RelayoutAtCurrentPage would ask for the current page after the reopening, so the remembered
    // page is set by hand: saved on page 5, the update is given page 5.
    m_returnPage = page;
    UpdateAllViews();
    m_returnPage = 1;
    // After the layout, which may have written the edited copy.
    Notify(&IOrvinDocObserver::OnSourceReloaded);
}

// Returns true when closing may go on and false when the document must stay open. Unsaved edits in
// the editor are asked about first, and that answer settles the matter; the modified mark is
// considered only when there are no such edits.
bool COrvinDoc::SaveModified()
{
    IOrvinAppFrame *frame = m_pApp ? m_pApp->Frame() : nullptr;
    if (m_bLoaded && frame && frame->EditorHasUnsavedEdits()) {
        switch (ask(sj(u8"編集されているドキュメントを保存しますか？"), platform::MsgButtons::YesNoCancel,
                    platform::MsgIcon::Question)) {
        case platform::MsgAnswer::Cancel:
            return false;
        case platform::MsgAnswer::No:
            return true;
        default:
            return SaveAsOnClose();
        }
    }
    if (!m_bModified)
        return true;
    // The framework's own question.
    std::string name = m_strTitle;
    // Takes the mark off the shown name: "a.rkb *" becomes "a.rkb". The size test keeps size() - 2
    // from wrapping round on a title shorter than two bytes.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, " *") == 0)
        name.resize(name.size() - 2);
    const std::string text = sj(u8"%s への変更を保存しますか?");
    std::string question(text.size() + name.size(), '\0');
    std::snprintf(question.data(), question.size(), text.c_str(), name.c_str());
    question.resize(std::strlen(question.c_str()));
    switch (ask(question, platform::MsgButtons::YesNoCancel, platform::MsgIcon::Warning)) {
    case platform::MsgAnswer::Cancel:
        return false;
    case platform::MsgAnswer::No:
        return true;
    default:
        break;
    }
    // The framework's save writes a compressed report; over a report source
    // it would destroy the source, so that goes through the save dialog.
    if (m_pApp && m_pApp->Unlha().IsExtracted() && !m_strPathName.empty()) {
        // OnSaveDocument leaves the modified mark alone, so it is cleared here, and only after the
        // write succeeded.
        if (!OnSaveDocument(m_strPathName))
            return false;
        SetModifiedMark(false);
        return true;
    }
    return SaveAsOnClose();
}

// Unlike OnFileSaveAs, this neither opens the saved file nor adds it to the recent list. A
// cancelled dialog gives false just as a failed save does, so the caller keeps the document open.
bool COrvinDoc::SaveAsOnClose()
{
    if (!m_pApp)
        return false;
    CDlgRkFile dialog(m_pApp->Paths().m_documentPath, std::string(), CDlgRkFile::Kind::Both);
    if (!dialog.DoModal())
        return false;
    const std::string path = dialog.GetPathName();
    if (dialog.GetFilterIndex() == 1)
        return SaveCompressed(path, true) == 0;
    return SavePlain(path);
}

// Writes a compressed report without a new layout and without touching the title or the mark,
// which lets OnFileSendMail use it for a copy. If the editor's text cannot be stored, nothing is
// packed.
bool COrvinDoc::OnSaveDocument(const std::string &path)
{
    if (IRkSourceEditor *editor = m_saveLinks.editor) {
        editor->StampTimeLines();
        if (!editor->SaveToWorkCopies())
            return false;
    }
    return WriteCompressedReport(path) == 0;
}

void COrvinDoc::OnSaveSelectedText()
{
    if (!m_pApp || !m_saveLinks.editor)
        return;
    CDlgRkFile dialog(m_pApp->Paths().m_documentPath, std::string(), CDlgRkFile::Kind::Both);
    dialog.SetTitle(sj(u8"選択テキストの保存"));
    if (!dialog.DoModal())
        return;
    if (!m_saveLinks.editor->WriteSelectedText(dialog.GetPathName()))
        showFileError(dialog.GetPathName());
}

void COrvinDoc::OnFileSendMail()
{
    if (!m_pApp)
        return;
    COrvinApp &app = *m_pApp;
    const std::string documentPath = app.Paths().m_documentPath;
    // The mark, path name and title are borrowed below for the attachment; these copies restore
    // them at the end.
    const bool wasModified = m_bModified;
    const std::string pathName = m_strPathName;
    const std::string title = m_strTitle;
    const bool compressed = app.Unlha().IsArchive(documentPath);
    if (!compressed) {
        // A report source goes as a compressed report named after it.
        SetModifiedMark(true);
        const size_t separator = platform::path::lastSeparator(documentPath);
        const size_t dot = documentPath.rfind('.');
        // A dot counts as an extension only after the last separator: "/data/report.txt" becomes
        // "/data/report.RKB", while "/data/v1.2/report" becomes "/data/v1.2/report.RKB" and keeps
        // its folder name whole.
        m_strPathName = (dot == std::string::npos || (separator != std::string::npos && dot < separator)
                             ? documentPath
                             : documentPath.substr(0, dot))
            + ".RKB";
    }

    // The framework's send: the file itself, or a fresh copy when modified,
    // attached under the file name of the path name.
    std::string attachment = compressed ? documentPath : m_strPathName;
    bool ready = true;
    if (m_bModified) {
        // ready carries success from step to step: library, temporary folder, then the written
        // copy. The first failure skips the remaining steps and the sending.
        ready = !CompressedReport::RefuseSaveWithoutLibrary(app.Unlha());
        std::string folder;
        if (ready) {
            // Outside the run's work folder: the mail program may read the
            // attachment after this run has ended.
            const std::string temp = platform::path::systemTempFolder();
            if (!temp.empty())
                folder = MakeUniqueName(temp + "~RkMail", UniqueCreate::Folder);
            ready = !folder.empty();
        }
        if (ready) {
            // The unique folder prevents clashes between copies, so the file itself can keep the
            // report's plain name for the recipient.
            attachment = folder + "/" + GetFilePart(m_strPathName);
            ready = OnSaveDocument(attachment);
        }
    }
    if (ready) {
        m_lastMailAttachment = attachment;
        // The warning is used twice: handed to sendFile as a callback, and called directly when
        // sendFile returns false.
        const auto noMailProgram = [] { warn(sj(u8"メールプログラムを起動できませんでした。")); };
        if (!platform::mail::sendFile(platform::path::toOsName(attachment), m_saveLinks.mailStarter, noMailProgram))
            noMailProgram();
    }

    if (!compressed) {
        // Runs after a failed send as well. The title comes last, so it overrides anything the
        // change of the mark did to it.
        SetModifiedMark(wasModified);
        m_strPathName = pathName;
        m_strTitle = title;
    }
}

// Returns false without touching the layout when the app is missing or the user cancels. The
// question appears only if the caller asks for it and there are hidden titles to lose.
bool COrvinDoc::Refresh(bool ask_)
{
    if (!m_pApp)
        return false;
    COrvinApp &app = *m_pApp;
    if (ask_ && app.TitleManager() && app.TitleManager()->HasHiddenTitles()) {
        if (ask(sj(u8"表示を更新すると、見出しウィンドウが初期化されます。"), platform::MsgButtons::OkCancel,
                platform::MsgIcon::Question)
            == platform::MsgAnswer::Cancel)
            return false;
    }
    Notify(&IOrvinDocObserver::OnHeadingsDue);
    if (app.TitleManager())
        app.TitleManager()->SetCollecting(true);
    IRkSourceEditor *editor = m_saveLinks.editor;
    if (editor) {
        // The editor's text goes to the work copies before the layout, so the pages show the
        // current edits.
        editor->SaveToWorkCopies();
        editor->ScanTitles();
    }
    RelayoutAtCurrentPage();
    // Cleared after the layout, from which point HasEditorChanges answers false again.
    if (editor)
        editor->ClearChangedSinceLayout();
    return true;
}
