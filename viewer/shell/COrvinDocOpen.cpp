// The document's shell side: opening a report source or a compressed
// report, the settings stores it brings, the work files and the
// preprocessor, reloading, and what is removed between reports and at the
// program end.
#include "viewer/shell/COrvinDoc.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "viewer/layout/COrvinContents.h"
#include "viewer/layout/COrvinTitlePageCmd.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/COrvinViewTitles.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/LayoutTableFit.h"
#include "viewer/layout/ReportClock.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/shell/CompressedReport.h"
#include "viewer/typeset/CRkTextParser.h"

#include <cstdio>

namespace {

using platform::sjis::sj;

constexpr unsigned kPrintPreviewCommand = 57609;
constexpr const char *kModifiedMark = " *";

// The frame's wait cursor for the layout pass and the page loader.
class FrameProgress : public ILayoutProgress {
public:
    // A null frame is accepted and turns both calls into no-ops; the frame is borrowed and must
    // outlive this object.
    explicit FrameProgress(IOrvinAppFrame *frame) : m_frame(frame) {}
    void BeginWaitCursor() override
    {
        if (m_frame)
            m_frame->BeginWaitCursor();
    }
    void EndWaitCursor() override
    {
        if (m_frame)
            m_frame->EndWaitCursor();
    }

private:
    IOrvinAppFrame *m_frame;
};

// Restores the cursor on every way out of an open, including the failing ones.
class WaitCursor {
public:
    explicit WaitCursor(IOrvinAppFrame *frame) : m_progress(frame) { m_progress.BeginWaitCursor(); }
    ~WaitCursor() { m_progress.EndWaitCursor(); }

private:
    FrameProgress m_progress;
};

bool endsWith(const std::string &text, const std::string &tail)
{
    // The size test must come first: with a text shorter than the tail, the unsigned subtraction
    // would wrap around.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}

// Runs the opening steps in a fixed order. A failure in the first two steps leaves the report on
// screen in place; once ClearReportState has run, a failure leaves no report loaded. Success only
// prepares the layout by setting the view's flag; the pass itself happens in UpdateAllViews, which
// the caller runs afterwards, as OnFileReload does.
bool COrvinDoc::OnOpenDocument(const std::string &path)
{
    if (!m_pApp)
        return false;
    // 1-3. A compressed report needs the archiver; the file must open.
    if (!CanOpenReportFile(path))
        return false;

    // 4-5. A compressed report is extracted first, into a folder of its own:
    // when that fails, the report shown stays as it was (its title, page,
    // folders and stores).
    WaitCursor wait(m_pApp->Frame());
    CompressedReportOpening opening;
    bool compressed = false;
    if (!ExtractReport(path, opening, compressed))
        return false;
    Notify(&IOrvinDocObserver::OnFiguresChanged);
    // m_documentPath keeps the file the user chose, while m_sourcePath moves on: first this path,
    // then the extracted source of a compressed report, then the preprocessed file. Code that
    // needs the user's file must therefore read the former.
    m_pApp->Paths().m_documentPath = path;
    m_sourcePath = path;

    // 5-7. The settings stores of the report, its settings file and symbols.
    SwitchSettingsStores(compressed, opening);

    // 8-12. What the earlier report left, its work files, the new ones.
    ClearReportState();
    // The earlier report's work files and loaded state are already gone here, so this and later
    // failures cannot fall back to it.
    if (!ClaimWorkFiles())
        return false;
    ResetPageTables();

    // 13-15. The preprocessor writes the preprocessed source and the
    // contents list.
    if (!PreprocessSource())
        return false;

    // 16-21.
    TakeOpenedReport(path);
    return true;
}

bool COrvinDoc::CanOpenReportFile(const std::string &path)
{
    COrvinUnlha32 &unlha = m_pApp->Unlha();
    // The archive flag describes the report on screen, so it is put back when the new file is
    // refused.
    const bool wasArchive = unlha.IsExtracted();
    if (CompressedReport::RefuseOpenWithoutLibrary(unlha, path)) {
        unlha.SetExtracted(wasArchive);
        return false;
    }
    // Opened only to prove that the file can be read, and closed again at once; nothing is read
    // from it here.
    std::FILE *file = platform::path::openFile(path, "rb");
    if (!file) {
        platform::messageSink().show(sj(u8"ドキュメントを開くことができません。"), "Orvin", platform::MsgButtons::Ok,
                                     platform::MsgIcon::Warning);
        return false;
    }
    std::fclose(file);
    return true;
}

bool COrvinDoc::ExtractReport(const std::string &path, CompressedReportOpening &opening, bool &compressed)
{
    COrvinUnlha32 &unlha = m_pApp->Unlha();
    IOrvinAppFrame *frame = m_pApp->Frame();
    // The extraction on screen is remembered rather than deleted, so that it can be put back if
    // the new archive turns out to be unusable.
    const COrvinUnlha32::Extraction shown = unlha.CurrentExtraction();
    unlha.SetExtracted(false);
    compressed = CompressedReport::Open(unlha, path, frame ? frame->MainWindow() : nullptr, opening);
    // An archive without an existing report source counts as a failure: the new folder is removed
    // and the earlier extraction becomes current again.
    if (compressed && (opening.sourcePath.empty() || !platform::path::exists(opening.sourcePath))) {
        unlha.RemoveExtractionFolder();
        unlha.RestoreExtraction(shown);
        return false;
    }
    // Past the last failure of this step, so the earlier report's extraction can go.
    COrvinUnlha32::RemoveExtraction(shown);
    // A plain source has no extraction folder; the empty record stops the deleted one from being
    // taken for the current one.
    if (!compressed)
        unlha.RestoreExtraction({});
    return true;
}

// Must run before preprocessing, which dereferences the user store and takes the settings folder
// and settings file path chosen here. The stores are moved out of opening, so the caller cannot
// use them afterwards.
void COrvinDoc::SwitchSettingsStores(bool compressed, CompressedReportOpening &opening)
{
    COrvinApp &app = *m_pApp;
    if (compressed) {
        app.CommandLine().m_settingsFolder = opening.settingsFolder;
        m_sourcePath = opening.sourcePath;
        app.Stores().m_userStore = std::move(opening.userStore);
        app.Stores().m_factoryStore = std::move(opening.factoryStore);
    } else {
        // A settings file beside a plain report source is never read.
        app.CommandLine().m_settingsFolder = app.Paths().m_startupSettingsFolder;
        // The settings file is used alone only when its mode is on and registry mode is off; with
        // both flags set, the registry wins.
        const bool iniOnly = app.CommandLine().m_cmdInfo.m_bIniMode && !app.CommandLine().m_cmdInfo.m_bRegMode;
        app.Stores().m_userStore.reset();
        if (iniOnly)
            app.Stores().m_userStore =
                std::make_unique<CProfile>(app.CommandLine().m_settingsFolder + COrvinApp::kSettingsFileName, kProfileRootIni);
        else
            app.Stores().m_userStore = std::make_unique<CProfile>(app.CommandLine().m_registryKey, kProfileRootCurrentUser);
        app.Stores().m_factoryStore.reset();
        // The machine-wide key serves as factory settings only if it exists; otherwise, and in
        // settings-file mode, the factory file in the settings folder is used.
        if (!iniOnly && platform::registry::keyExists(platform::registry::Hive::LocalMachine, app.CommandLine().m_registryKey))
            app.Stores().m_factoryStore = std::make_unique<CProfile>(app.CommandLine().m_registryKey, kProfileRootLocalMachine);
        else
            app.Stores().m_factoryStore =
                std::make_unique<CProfile>(app.CommandLine().m_settingsFolder + COrvinApp::kFactoryFileName, kProfileRootIni);
    }

    // 7.
    app.Paths().m_settingsFile = app.CommandLine().m_settingsFolder + COrvinApp::kSettingsFileName;
    if (app.Parser())
        app.Parser()->LoadSymbolsFromFolder(app.CommandLine().m_settingsFolder);
}

// Drops what belongs to the earlier report. It must run before ClaimWorkFiles, which overwrites
// the work file names; the old files could no longer be found for deletion after that.
void COrvinDoc::ClearReportState()
{
    // 8.
    ReportSettings &settings = m_pApp->Settings();
    settings.reportFrameText.clear();
    settings.reportFrameMode = ReportSettings::kDecorationSettings;
    settings.reportLogoText.clear();
    settings.reportLogoMode = ReportSettings::kDecorationSettings;
    settings.hasContentsBlock = false;
    m_returnPage = 1;
    // Allows the page limit message once more, for the new report.
    m_cutReported = false;

    // 9. The earlier report's work files. With them gone nothing of the
    // earlier report can be shown, so it no longer counts as loaded.
    if (!m_sourceFolder.empty())
        RemoveWorkFiles();
    m_bLoaded = false;
    m_bModified = false;
    m_strPathName.clear();
    m_strTitle.clear();

    // 10.
    const size_t separator = platform::path::lastSeparator(m_sourcePath);
    // m_sourcePath already names the extracted source of a compressed report, so the folder is
    // then the extraction folder, not the one holding the archive.
    m_sourceFolder = separator == std::string::npos ? m_sourcePath : m_sourcePath.substr(0, separator);
    m_pApp->Paths().m_sourceFolder = m_sourceFolder;
}

bool COrvinDoc::ClaimWorkFiles()
{
    // 11. The work files, claimed atomically.
    COrvinApp &app = *m_pApp;
    app.WorkFiles().m_preprocessedFile = platform::path::createTempFile("rka");
    app.WorkFiles().m_workFile = platform::path::createTempFile("rkt");
    app.WorkFiles().m_editedFile = platform::path::createTempFile("rke");
    // Only the name is kept, so that a file at this path exists only once an edited copy has
    // really been written.
    if (!app.WorkFiles().m_editedFile.empty())
        platform::path::removeFile(app.WorkFiles().m_editedFile);
    // All three names are required. If one is missing, RemoveWorkFiles skips the empty names and
    // deletes whatever was created.
    if (app.WorkFiles().m_preprocessedFile.empty() || app.WorkFiles().m_workFile.empty() || app.WorkFiles().m_editedFile.empty()) {
        RemoveWorkFiles();
        app.ShowWorkFilesFailure();
        return false;
    }
    return true;
}

// Needs the stores from SwitchSettingsStores, the folder from ClearReportState and the names from
// ClaimWorkFiles. On success m_sourcePath names the text that the layout reads.
bool COrvinDoc::PreprocessSource()
{
    COrvinApp &app = *m_pApp;
    m_preprocessedPath.clear();
    SourcePreprocessor &pre = app.Preprocessor();
    SourcePreprocessor::Environment &env = pre.environment();
    env.preprocessedName = app.WorkFiles().m_preprocessedFile;
    env.fortran = app.CommandLine().m_bFortran;
    env.contentsDepth = app.Settings().contentsLevelsLeftOut;
    env.sourceFolder = m_sourceFolder;
    env.settingsFolder = app.CommandLine().m_settingsFolder;
    env.compressedReportOpen = app.Unlha().IsExtracted();
    env.graphicMapFile = ReportSettings::LoadGraphicFolder(*app.Stores().m_userStore);
    env.settingsFilePath = app.Paths().m_settingsFile;
    SetStatusText(0, sj(u8"見出し検索中..."));
    if (!pre.PreprocessSource(m_sourcePath)) {
        // The search message is taken down on failure too, or it would stay in the status bar.
        SetStatusTextId(0, kIdleStatusTextId);
        return false;
    }
    // The name is read back from the preprocessor and may be empty; the layout then works on the
    // source itself.
    m_preprocessedPath = pre.preprocessedName();

    // 14-15.
    SetStatusTextId(0, kIdleStatusTextId);
    if (!m_preprocessedPath.empty())
        m_sourcePath = m_preprocessedPath;
    // Covers both cases: the preprocessed file when there is one, and otherwise the source.
    if (!platform::path::exists(m_sourcePath)) {
        platform::messageSink().show(sj(u8"ファイルが存在しません"), "Orvin", platform::MsgButtons::Ok,
                                     platform::MsgIcon::Warning);
        return false;
    }
    return true;
}

// Runs only after every step that can fail, so the path, the title and the loaded flag are set
// together for a report that is really open.
void COrvinDoc::TakeOpenedReport(const std::string &path)
{
    COrvinApp &app = *m_pApp;
    IOrvinAppFrame *frame = app.Frame();

    // 16. The open went through: the document takes the file's name.
    m_strPathName = path;
    m_strTitle = GetFilePart(path);
    app.Paths().m_layoutSourcePath = m_sourcePath;
    m_bLoaded = true;
    // Must follow the title, because for a compressed report it appends the modified mark to it.
    MarkStickyNotesChanged();
    if (app.TitleManager())
        app.TitleManager()->SetCollecting(true);
    Notify(&IOrvinDocObserver::OnHeadingsDue);

    // 17.
    if (app.CommandLine().m_cmdInfo.m_bPreview && frame)
        frame->PostViewCommand(kPrintPreviewCommand);

    // 18. The view's size is the page of the current paper.
    if (m_pView) {
        // The existing links are copied and only the paper table is set, so that the view has it
        // before its page rectangle is calculated.
        OrvinLayoutLinks links = m_pView->LayoutLinks();
        links.papers = &app.Papers();
        m_pView->SetLayoutLinks(links);
        int width = 0, height = 0;
        platform::dc::Rect rect{};
        m_pView->CalcPageRect(width, height, rect, 0, 0);
        Notify(&IOrvinDocObserver::OnPageSizeChanged, rect.right - rect.left, rect.bottom - rect.top);
        // Makes the next UpdateAllViews run the layout pass; without it, that call would merely
        // load a page.
        m_pView->m_layoutFlag = true;
    }

    // 19-20.
    app.Settings().LoadReportSettings(*app.Stores().m_userStore, app.Stores().m_appProfile.get());
    const MarginSettings margins = ReportSettings::LoadMargins(*app.Stores().m_userStore);
    app.SetLeftMargin(margins.Left);
    if (m_pView) {
        // Each margin in the view is raised to at least 6: stored values of 3, 20, 6 and 0 become
        // 6, 20, 6 and 6.
        const int read[4] = {margins.Left, margins.Up, margins.Right_, margins.Down};
        for (int i = 0; i < 4; ++i)
            m_pView->m_margins[i] = read[i] < 6 ? 6 : read[i];
    }

    // 21.
    m_bTemplateApplied = false;
    Notify(&IOrvinDocObserver::OnReportOpened);
}

// Serves two cases: with the view's layout flag set it lays out the whole report and then shows a
// page, otherwise it shows a page of the existing layout. It does nothing until a report is loaded
// and a standard view is set.
void COrvinDoc::UpdateAllViews()
{
    if (!m_pApp || !m_pView || !m_bLoaded)
        return;
    COrvinApp &app = *m_pApp;
    FrameProgress progress(app.Frame());

    // Kept in a local because the flag is cleared below, while the later steps still depend on
    // whether a pass ran.
    const bool laidOut = m_pView->m_layoutFlag;
    if (laidOut) {
        // The report font first: the pass and its handlers measure with it.
        if (app.Stores().m_userStore)
            COrvinView::LoadViewFont(*app.Stores().m_userStore, app.Settings().defaultFont);
        // The handlers and the clock of one pass: nothing of an earlier
        // pass or report carries over.
        const std::string face = app.Settings().defaultFont.GetFaceName();
        COrvinTitlePageCmd titlePage(face.empty() ? DefaultFaceName() : face, app.Settings().page.Dy);
        COrvinContents contentsHandler(app.Contents());
        ReportClock clock(m_strPathName);
        OrvinLayoutLinks links;
        links.settings = &app.Settings();
        links.papers = &app.Papers();
        links.pages = &GetPageTables();
        links.contents = &app.Contents();
        links.lineMap = app.LineMap();
        links.userStore = app.Stores().m_userStore.get();
        links.titles = app.TitleLink();
        links.titlePage = &titlePage;
        links.contentsHandler = &contentsHandler;
        links.tableFit = &DefaultTableFit();
        links.progress = &progress;
        links.clock = &clock;
        links.workFilePath = app.WorkFiles().m_workFile;
        links.editedCopyPath = app.WorkFiles().m_editedFile;
        links.preprocessedPath = m_preprocessedPath;
        links.sourcePath = app.Paths().m_layoutSourcePath;
        m_pView->SetLayoutLinks(links);
        SetStatusText(0, sj(u8"テンポラリファイル作成中..."));
        // Hands the wanted page to the tables before the pass; the page to show is read back from
        // them afterwards.
        GetPageTables().SetPageToShow(m_returnPage);
        m_pView->LayoutDocument();
        SetStatusTextId(0, kIdleStatusTextId);
        // Cleared so that the following updates show pages without repeating the layout.
        m_pView->m_layoutFlag = false;
        // What lived for the pass only is unlinked.
        links.progress = nullptr;
        links.titlePage = nullptr;
        links.contentsHandler = nullptr;
        links.clock = nullptr;
        // The view holds on to its links after this method returns, but the four cleared pointers
        // refer to local objects that are destroyed by then. The work file, settings and page
        // tables stay linked.
        m_pView->SetLayoutLinks(links);
    }

    int page = GetPageTables().PageToShow();
    // A page number below 1 falls back to the first page.
    if (page < 1)
        page = 1;
    LoadPageIntoView(page);
    if (laidOut)
        Notify(&IOrvinDocObserver::OnPageSizeChanged, m_pView->m_printableWidth, m_pView->m_printableHeight);
    Notify(&IOrvinDocObserver::OnPageShown);
    // A report longer than the pages the work file holds is cut: the user
    // hears of it once after its open, with the first page shown.
    if (laidOut && m_pView->m_cutAtPage > 0 && !m_cutReported) {
        m_cutReported = true;
        std::string text = sj(u8"レポートがページ数の上限を超えたため、%1 ページで打ち切りました。"
                               u8"ソースの残り %2 行は表示されません。");
        // Both placeholders occur in the text above, so find succeeds. With a cut at page 500 and
        // 12 lines left out, %1 becomes 500 and %2 becomes 12.
        text.replace(text.find("%1"), 2, std::to_string(m_pView->m_cutAtPage));
        text.replace(text.find("%2"), 2, std::to_string(m_pView->m_linesLeftOut));
        platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    }
}

// Reads the user's file again through the normal open, then updates the views. Unsaved edits are
// discarded only after the user agrees; Cancel returns before anything is touched.
bool COrvinDoc::OnFileReload()
{
    if (!m_pApp)
        return false;
    IOrvinAppFrame *frame = m_pApp->Frame();
    if (frame && frame->EditorHasUnsavedEdits()) {
        const platform::MsgAnswer answer =
            platform::messageSink().show(sj(u8"編集結果を破棄し、ファイルを読み込み直しますか？"), "Orvin",
                                         platform::MsgButtons::OkCancel, platform::MsgIcon::Question);
        if (answer == platform::MsgAnswer::Cancel)
            return false;
    }
    m_pApp->Unlha().RemoveExtractionFolder();
    // The user's path is needed here, since m_sourcePath names the preprocessed work file after an
    // open.
    const std::string path = m_pApp->Paths().m_documentPath;
    if (!OnOpenDocument(path)) {
        // If the open failed after the old report was cleared, the text views must still reload to
        // drop its text. If the old report is still loaded, they keep what they show.
        if (!m_bLoaded)
            Notify(&IOrvinDocObserver::OnSourceReloaded);
        return false;
    }
    UpdateAllViews();
    // After the layout, which may have written the edited copy.
    Notify(&IOrvinDocObserver::OnSourceReloaded);
    return true;
}

void COrvinDoc::OnCloseDocument()
{
    FreePageObjects();
    RemoveWorkFiles();
    if (m_pApp)
        m_pApp->Unlha().RemoveExtractionFolder();
    FreeTextboxLists();
    m_bLoaded = false;
}

// A missing file or an empty name is no failure, so repeated calls are harmless. The names
// themselves are kept, and after a failed deletion the remaining files are not tried.
bool COrvinDoc::RemoveWorkFiles()
{
    if (!m_pApp)
        return true;
    for (const std::string *name : {&m_pApp->WorkFiles().m_workFile, &m_pApp->WorkFiles().m_preprocessedFile, &m_pApp->WorkFiles().m_editedFile}) {
        if (name->empty() || !platform::path::exists(*name))
            continue;
        if (!platform::path::removeFile(*name))
            return false;
    }
    return true;
}

void COrvinDoc::ResetPageTables()
{
    // Assigning a fresh object clears all page data of the earlier report in one step, while
    // pointers to the tables themselves stay valid.
    GetPageTables() = PageTables();
    GetPageTables().currentPage = 0;
}

// Changes the title and the flag together, unlike SetModifiedFlag, which leaves the title alone.
void COrvinDoc::SetModifiedMark(bool modified)
{
    if (modified) {
        // Repeated calls must not pile up marks: "a.src" becomes "a.src *" once and then stays so.
        if (!endsWith(m_strTitle, kModifiedMark))
            m_strTitle += kModifiedMark;
    } else if (endsWith(m_strTitle, kModifiedMark)) {
        // The 2 is the length of kModifiedMark, a space and an asterisk, and must change together
        // with it.
        m_strTitle.resize(m_strTitle.size() - 2);
    }
    m_bModified = modified;
}

void COrvinDoc::MarkStickyNotesChanged()
{
    // Only a report from an archive is marked; with a plain source the call has no effect.
    if (m_pApp && m_pApp->Unlha().IsExtracted())
        SetModifiedMark(true);
}

std::string COrvinDoc::ResolveFigurePath(const std::string &name) const
{
    if (name.empty())
        return {};
    std::string resolved = name;
    // The trimmed copy serves only the test of the ending; the search works on the name as given.
    std::string trimmed = name;
    TrimChar(trimmed, ' ');
    if (trimmed.size() >= 3) {
        // The last three characters are compared in upper case, so "fig.bmp" and "fig.BMP" both
        // match. Names with other endings skip the include search and are only made absolute.
        std::string tail = trimmed.substr(trimmed.size() - 3);
        for (char &c : tail)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if ((tail == "DXF" || tail == "BMP") && m_pApp)
            m_pApp->Preprocessor().ResolveIncludePath(resolved);
    }
    return MakeAbsolutePath(resolved);
}
