/*
 * Runs the application from start to exit. InitInstance parses the command line, opens the work
 * folder and the settings stores, loads the report settings and then carries out the shell
 * command, which shows an empty window, opens a report or prints one and ends. OnFileNew builds
 * the document with its view and helpers once, and OpenDocumentFile goes through it before loading
 * a path. The frame is optional: calls to it are guarded, so the same code runs without a window.
 * Failures are kept in flags that ExitInstance turns into the exit status.
 */
#include "viewer/shell/COrvinApp.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/print/Printer.h"
#include "platform/registry/Registry.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/COrvinViewTitles.h"
#include "viewer/report/CEditViewManager.h"
#include "viewer/report/CProfileIni.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/typeset/CRkTextParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

const char *const COrvinApp::kSettingsFileName = "Orvin.ini";
const char *const COrvinApp::kFactoryFileName = "Orvin.org";
const char *const COrvinApp::kAppProfileKey = "Software\\QBX\\Orvin";

namespace {

// Not owned: the object constructed last sets it, and its destructor clears it only if it still
// points to that object.
COrvinApp *g_instance = nullptr;

using platform::sjis::sj;

void showMessage(const std::string &text, platform::MsgIcon icon)
{
    platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, icon);
}

// Replaces the first "%s" only and returns a text without one unchanged. No printf formatting
// takes place, so percent signs inside the name stay as they are.
std::string withName(std::string text, const std::string &name)
{
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// Without an alert dialog of the frame: a warning with "OK" to start and
// "Cancel" to end; there is no check box to tick.
class MessageAlertDialog : public IAlertStartDialog {
public:
    int DoModal(const std::string &text, bool &dontShowAgain) override
    {
        // With no box to tick, RunScreenAlert writes "AlertStart" back as 1 and the alert comes
        // again at the next start.
        dontShowAgain = false;
        const platform::MsgAnswer answer =
            platform::messageSink().show(text, "Orvin", platform::MsgButtons::OkCancel, platform::MsgIcon::Warning);
        return answer == platform::MsgAnswer::Cancel ? kResultEnd : kResultStart;
    }
};

// The installed share folder beside the program, else the program's folder.
std::string defaultProgramFolder()
{
    // Qt knows the program's folder only while an application object exists. Without one the
    // result is empty, and the settings file becomes a bare name relative to the current folder.
    if (!QCoreApplication::instance())
        return {};
    const QString bin = QCoreApplication::applicationDirPath();
    // For a program in /opt/x/bin this gives /opt/x/share/orvin; canonicalPath below also resolves
    // symbolic links, but yields a path only for a folder that exists.
    const QString share = QDir(bin).absoluteFilePath(QStringLiteral("../share/orvin"));
    const QString folder = QDir(share).exists() ? QDir(share).canonicalPath() : bin;
    // The closing slash is needed because callers append file names directly.
    return platform::path::fromOsName(folder.toStdString()) + "/";
}

}

COrvinApp::COrvinApp() : m_unlha()
{
    Construct();
}

COrvinApp::COrvinApp(const std::string &unlhaModulePath) : m_unlha(unlhaModulePath)
{
    Construct();
}

// Shared by both constructors, which differ only in how m_unlha is built. The registry key set
// here is the default for OpenStartupStores and has to be in place before the command line is
// parsed.
void COrvinApp::Construct()
{
    m_commandLine.m_bFortran = false;
    m_commandLine.m_registryKey = kAppProfileKey;
    m_commandLine.m_cmdInfo.SetAppValues(&m_commandLine);
    g_instance = this;
}

COrvinApp::~COrvinApp()
{
    // The document is closed first, while the view, the parser and the stores it may still reach
    // exist.
    if (m_doc)
        m_doc->OnCloseDocument();
    // A host that someone else has installed in the meantime is left in place.
    if (HelperHost() == this)
        SetHelperHost(nullptr);
    // The registered parser is a bare pointer to what m_parser owns, so it is withdrawn before the
    // parser is freed.
    if (m_parser)
        SetAppTextParser(nullptr);
    m_parser.reset();
    m_stores.m_userStore.reset();
    m_stores.m_factoryStore.reset();
    // The document was given the view as a bare pointer in OnFileNew and therefore goes before it.
    // The work folder closes after both.
    m_doc.reset();
    m_view.reset();
    CloseWorkFolder();
    if (g_instance == this)
        g_instance = nullptr;
}

COrvinApp *COrvinApp::Instance()
{
    return g_instance;
}

int COrvinApp::ExitInstance()
{
    // An embedding start ends with its own status; the print and print-to
    // shell commands say by the exit status whether the report was printed.
    if (m_startExitCode != 0)
        return m_startExitCode;
    // m_bPrintFailed is true from before a print start until PrintDocument reports success, so a
    // start that stops in between also ends with 1.
    return m_options.m_bPrintFailed ? 1 : 0;
}

//----- start-up

bool COrvinApp::InitInstance(const std::vector<std::string> &arguments)
{
    // Steps without a counterpart here: OLE initialisation, the control
    // container, the 3-D controls and the template server registration.
    SetHelperHost(this);
    m_options.m_bConverter = RegKeyExists(platform::registry::Hive::LocalMachine,
                                sj(u8"SOFTWARE\\QBX\\TALVEN\\Orvin Wordコンバータ"));

    ParseCommandLine(m_commandLine.m_cmdInfo, arguments);
    m_commandLine.m_commandLineDocument = m_commandLine.m_cmdInfo.m_strFileName;
    // Embedding or automation: there is no object service to register the
    // class factories with, and a window nobody asked for would idle.
    if (m_commandLine.m_cmdInfo.m_bRunEmbedded || m_commandLine.m_cmdInfo.m_bRunAutomated) {
        std::fputs("Orvin: a start for embedding or automation (-Embedding, -Automation) is not available on this "
                   "system; the program ends.\n",
                   stderr);
        // Status 2 keeps this end apart from 1, which stands for failed work files or failed
        // printing.
        m_startExitCode = 2;
        return false;
    }

    // Every work file of the run lives in its own folder.
    m_bWorkFolder = platform::path::openWorkFolder("Orvin");
    if (!m_bWorkFolder) {
        ShowWorkFilesFailure();
        m_startExitCode = 1;
        return false;
    }

    if (m_paths.m_programFolder.empty())
        m_paths.m_programFolder = defaultProgramFolder();
    m_options.m_bManual = platform::path::isPlainFile(m_paths.m_programFolder + "orvinmanual.pdf");

    // A settings folder already set by now wins over the program folder. The file name is appended
    // without a separator, so the folder must end in a slash.
    if (m_commandLine.m_settingsFolder.empty())
        m_commandLine.m_settingsFolder = m_paths.m_programFolder;
    m_paths.m_startupSettingsFolder = m_commandLine.m_settingsFolder;
    m_paths.m_settingsFile = m_commandLine.m_settingsFolder + kSettingsFileName;

    // Has to come before OpenStartupStores: in registry mode the report settings go under this
    // same key by default, and once they had created it the migration would be skipped.
    if (!platform::registry::keyExists(platform::registry::Hive::CurrentUser, kAppProfileKey))
        MigrateAppProfile();

    OpenStartupStores();

    m_stores.m_appProfile = std::make_unique<CProfile>(kAppProfileKey, kProfileRootCurrentUser);
    // Eight entries, the same number that MigrateAppProfile writes as File1 to File8.
    if (m_frame)
        m_frame->LoadStdProfileSettings(*m_stores.m_appProfile, 8);

    RunScreenAlert();
    if (m_alertEnded)
        return false;

    m_settings.LoadReportSettings(*m_stores.m_userStore, m_stores.m_appProfile.get());

    // The Font section gets every key.
    ReportSettings::WriteFont(*m_stores.m_userStore, ReportSettings::LoadFont(*m_stores.m_userStore));

    m_options.m_bSourceLink = m_stores.m_appProfile->GetInt("Source", "Link", 1) != 0;
    m_options.m_bSourceRedraw = m_stores.m_appProfile->GetInt("Source", "Redraw", 0) != 0;

    // Comes after the font section was filled above, so that a face and height from the command
    // line replace what was written there.
    ApplyCommandLineFont();

    UpdatePaperInfo();

    // An open start creates the document and the frame already here; OpenDocumentFile calls
    // OnFileNew again later, which then returns at once.
    if (m_commandLine.m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && !OnFileNew())
        return false;

    m_parser = std::make_unique<CRkTextParser>();
    SetAppTextParser(m_parser.get());
    m_settings.defaultFont.SetFixedPitch(true);
    m_parser->defaultFont.SetFixedPitch(true);

    const bool printing = m_commandLine.m_cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrint
        || m_commandLine.m_cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    // Assumes failure until the frame has printed, so each early return below leaves the exit
    // status at 1 for a print start.
    m_options.m_bPrintFailed = printing;
    // Checked before OnFileNew, so a print start with a missing file ends without creating a main
    // window.
    if (printing && !platform::path::exists(m_commandLine.m_cmdInfo.m_strFileName)) {
        showMessage(withName(sj(u8"%s が見つかりませんでした。"), m_commandLine.m_cmdInfo.m_strFileName),
                    platform::MsgIcon::Warning);
        return false;
    }

    // The shell command.
    switch (m_commandLine.m_cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileDDE:
        if (!OnFileNew())
            return false;
        break;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(m_commandLine.m_cmdInfo.m_strFileName)) {
            // Only failed work files set an exit status of their own; other failed opens just end
            // the start.
            if (m_bWorkFilesFailed)
                m_startExitCode = 1;
            return false;
        }
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        if (!OnFileNew() || !OpenDocumentFile(m_commandLine.m_cmdInfo.m_strFileName)) {
            if (m_bWorkFilesFailed)
                m_startExitCode = 1;
            return false;
        }
        // Printing belongs to the frame; the program ends after it.
        if (m_frame)
            m_options.m_bPrintFailed = !m_frame->PrintDocument(*m_doc, m_commandLine.m_cmdInfo);
        // False does not mean failure here: it ends the program after a successful print too, and
        // ExitInstance tells the two apart.
        return false;
    case CCommandLineInfo::AppUnregister:
    case CCommandLineInfo::FileNothing:
        return false;
    }
    // Reached only when the shell command succeeded and the window is to stay open.
    if (m_frame)
        m_frame->DragAcceptFiles();
    return true;
}

void COrvinApp::CloseWorkFolder()
{
    // The flag makes a second call harmless and keeps a run that never opened a work folder from
    // closing one.
    if (m_bWorkFolder)
        platform::path::closeWorkFolder();
    m_bWorkFolder = false;
}

void COrvinApp::ShowWorkFilesFailure()
{
    // InitInstance reads this flag after a failed open to choose exit status 1.
    m_bWorkFilesFailed = true;
    std::string folder = platform::path::systemTempFolder();
    // The folder is only named in the message. Without a system answer it is TMPDIR, or /tmp when
    // that variable is unset or empty.
    if (folder.empty()) {
        const char *named = std::getenv("TMPDIR");
        folder = platform::path::fromOsName(named && *named ? named : "/tmp");
    }
    showMessage(withName(sj(u8"作業ファイルを作成できません。\n一時フォルダ%sの空き容量と書き込みの権限を確かめてください。"),
                         folder),
                platform::MsgIcon::Error);
}

void COrvinApp::OpenStartupStores()
{
    using platform::registry::Hive;
    // The registry is the default: neither flag gives registry mode, m_bIniMode alone gives the
    // file, and both together give the registry again.
    const bool registryMode = !m_commandLine.m_cmdInfo.m_bIniMode || m_commandLine.m_cmdInfo.m_bRegMode;
    if (registryMode) {
        m_stores.m_userStore = std::make_unique<CProfile>(m_commandLine.m_registryKey, kProfileRootCurrentUser);
        // The machine-wide key supplies the factory values only when registry mode was asked for
        // and the key exists; otherwise they come from the factory file, even in registry mode.
        if (m_commandLine.m_cmdInfo.m_bRegMode && platform::registry::keyExists(Hive::LocalMachine, m_commandLine.m_registryKey))
            m_stores.m_factoryStore = std::make_unique<CProfile>(m_commandLine.m_registryKey, kProfileRootLocalMachine);
        else
            m_stores.m_factoryStore = std::make_unique<CProfile>(m_commandLine.m_settingsFolder + kFactoryFileName, kProfileRootIni);
        // A missing font key marks a user store that was never filled, so it is seeded from the
        // settings file. InitInstance writes the font section afterwards, and later starts then
        // keep the user's values.
        if (!platform::registry::keyExists(Hive::CurrentUser, m_commandLine.m_registryKey + "\\Font")) {
            const CProfile settingsFile(m_paths.m_settingsFile, kProfileRootIni);
            ReportSettings::CopyReportSettings(settingsFile, *m_stores.m_userStore);
        }
        return;
    }
    // INI mode: the settings file must be writable; it is created, never truncated.
    std::FILE *file = platform::path::openFile(m_paths.m_settingsFile, "ab");
    if (file)
        std::fclose(file);
    else
        showMessage(withName(sj(u8"\"%s\"への書き込みができないため、設定の保存が行えません。"), m_paths.m_settingsFile),
                    platform::MsgIcon::Warning);
    // Opened even after the warning, so a file that can be read but not written still supplies its
    // settings.
    m_stores.m_userStore = std::make_unique<CProfile>(m_paths.m_settingsFile, kProfileRootIni);
    m_stores.m_factoryStore = std::make_unique<CProfile>(m_commandLine.m_settingsFolder + kFactoryFileName, kProfileRootIni);
}

// Needs the application profile, which InitInstance opens just before. InitInstance reads the
// outcome from m_alertEnded.
void COrvinApp::RunScreenAlert()
{
    m_alertEnded = false;
    if (m_stores.m_appProfile->GetInt("Settings", "AlertStart", 1) == 0)
        return;
    int x = 96, y = 96;
    GetScreenDpi(x, y);
    // 96 dots per inch is the unscaled screen, so the alert appears only when the user has set a
    // scaling, such as 120 dots at 125 percent.
    if (x == 96 && y == 96)
        return;
    MessageAlertDialog fallback;
    IAlertStartDialog &dialog = m_alertDialog ? *m_alertDialog : fallback;
    bool dontShowAgain = false;
    const int result = dialog.DoModal(
        sj(u8"Windowsの[画面のプロパティ]で[フォントサイズ]に\"大きいフォント\"\r\nまたは\"その他\"が選択されています。\r\n"
            u8"用紙からはみ出して印刷されるなどの不具合が発生する場合が\r\nありますので、\"小さいフォント\"を選択してください。"),
        dontShowAgain);
    // Written for both answers, so a ticked box counts even when the user chooses to end the
    // program.
    m_stores.m_appProfile->WriteInt("Settings", "AlertStart", dontShowAgain ? 0 : 1);
    m_alertEnded = result == IAlertStartDialog::kResultEnd;
}

void COrvinApp::ApplyCommandLineFont()
{
    static const char8_t *const faces[] = {u8"ＭＳ ゴシック", u8"ＭＳ 明朝", u8"ＭＳ Ｐゴシック", u8"ＭＳ Ｐ明朝"};
    const int index = m_commandLine.m_cmdInfo.m_nFontIndex;
    // The index counts from 1, so 1 picks the first face. Outside 1 to 4 nothing is written, and a
    // font size given alone has no effect.
    if (index < 1 || index > 4)
        return;
    // Apart from the face, this object holds the defaults of FontSettings, so what is written does
    // not carry over the user's earlier font values.
    FontSettings font;
    font.FaceName = sj(faces[index - 1]);
    ReportSettings::WriteFont(*m_stores.m_userStore, font);
    // The limit, 25565281, keeps the product with 84 inside an int. Multiplying before dividing
    // matters, as 84 / 63 alone would be 1: size 9 gives 756 / 63 = 12, and size 10 gives 840 /
    // 63, cut to 13. It follows WriteFont so that this height is the one that stays.
    if (m_commandLine.m_cmdInfo.m_nFontSize > 0 && m_commandLine.m_cmdInfo.m_nFontSize <= 0x7FFFFFFF / 84)
        m_stores.m_userStore->WriteInt(ReportSections::Font(), "Height", m_commandLine.m_cmdInfo.m_nFontSize * 84 / 63);
}

// Fills a new application profile, taking each value from the older INI file when a path to one is
// set and from the defaults here otherwise.
void COrvinApp::MigrateAppProfile()
{
    CProfile store(kAppProfileKey, kProfileRootCurrentUser);
    std::unique_ptr<CProfileIni> legacy;
    if (!m_legacyProfilePath.empty())
        legacy = std::make_unique<CProfileIni>(m_legacyProfilePath);
    // Writes even when there is no older value, so the integer keys listed below all exist
    // afterwards.
    auto copyInt = [&](const char *section, const char *key, int def) {
        store.WriteInt(section, key, legacy ? legacy->GetInt(section, key, def) : def);
    };
    auto legacyText = [&](const char *section, const char *key, const std::string &def) {
        return legacy ? legacy->GetString(section, key, def) : def;
    };
    copyInt("MainWindow", "Left", 100);
    copyInt("MainWindow", "Top", 100);
    copyInt("MainWindow", "Right", 800);
    copyInt("MainWindow", "Bottom", 600);
    copyInt("JumpWindow", "FloatX", 200);
    copyInt("JumpWindow", "FloatY", 400);
    copyInt("JumpWindow", "HorizonY", 200);
    copyInt("JumpWindow", "VerticalX", 200);
    // 5120 is 0x1400, the docking pane's kAlignDefault.
    copyInt("JumpWindow", "Align", 5120);
    copyInt("JumpWindow", "Show", 1);
    copyInt("ToolBar", "Show", 1);
    // 128 is the frame's kSmallToolBar.
    copyInt("ToolBar", "Switch", 128);
    copyInt("StatusBar", "Show", 1);
    copyInt("View", "ViewLineNum", 0);
    copyInt("View", "ViewSymbol", 1);
    copyInt("View", "ViewRate", 100);
    // Unlike the other texts, the template folder is written only when the older profile had one;
    // otherwise the key stays absent.
    const std::string templ = legacyText("Folder", "Template", {});
    if (!templ.empty())
        store.WriteString("Folder", std::string("Template"), templ);
    copyInt("Settings", "PreviewPages", 1);
    store.WriteString("Source", std::string("FontName"), legacyText("Source", "FontName", "Terminal"));
    copyInt("Source", "FontHeight", 200);
    copyInt("Source", "FontStyle", 1073741824);
    copyInt("Source", "Link", 1);
    copyInt("Source", "Redraw", 0);
    // Unused places get an empty text, so File1 to File8 all exist.
    for (int i = 1; i <= 8; ++i) {
        const std::string key = "File" + std::to_string(i);
        store.WriteString("Recent File List", key, legacyText("Recent File List", key.c_str(), {}));
    }
}

// The leading :: reaches the free function of the same name; inside the class the plain name would
// find this method, which takes no arguments.
void COrvinApp::UpdatePaperInfo()
{
    ::UpdatePaperInfo(m_papers, platform::print::selectedPrinter());
}

void COrvinApp::GetScreenDpi(int &x, int &y) const
{
    // These values stay when there is no GUI application or no screen, and RunScreenAlert then
    // shows nothing.
    x = y = 96;
    // The cast gives null for a plain QCoreApplication as well as for no application, so the
    // screen is asked for only when a GUI application exists.
    QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    if (!screen)
        return;
    // The font scaling the user set: with Qt's scaling on, Qt reports 96
    // logical dots per inch and puts the rest into the pixel ratio.
    const qreal ratio = screen->devicePixelRatio();
    // With 96 logical dots and a ratio of 1.5 this gives 144; 96 dots at a ratio of 1 stay 96.
    x = qRound(screen->logicalDotsPerInchX() * ratio);
    y = qRound(screen->logicalDotsPerInchY() * ratio);
}

bool COrvinApp::OnFileNew()
{
    // The document is built once and reused for later opens, so callers may call this freely.
    if (m_doc)
        return true;
    m_doc = std::make_unique<COrvinDoc>();
    m_doc->SetApp(this);
    m_view = std::make_unique<COrvinView>();
    m_titles = std::make_unique<CTitleManager>(&m_settings);
    m_lineMap = std::make_unique<CEditViewManager>();
    // Built from the title manager, which therefore has to exist first.
    m_titleLink = std::make_unique<OrvinTitleListLink>(*m_titles, m_settings);
    m_doc->OnChangedViewList(m_view.get());
    // The frame comes last because it is handed the finished document.
    if (m_frame && !m_frame->CreateMainFrame(*this, *m_doc))
        return false;
    return true;
}

bool COrvinApp::OpenDocumentFile(const std::string &typedPath)
{
    // The open's settings are written once, when it ends.
    platform::registry::Batch settingsBatch;
    if (!OnFileNew())
        return false;
    // Kept absolute: reloading and the recent-file list must not depend on
    // the folder the program was started in.
    std::string path = typedPath;
    const QFileInfo info(QString::fromStdString(platform::path::toOsName(typedPath)));
    // Started in /work/in, a typed ../out/a.txt becomes /work/out/a.txt. An empty path stays empty
    // instead of turning into the current folder.
    if (!typedPath.empty() && info.isRelative())
        path = platform::path::fromOsName(QDir::cleanPath(info.absoluteFilePath()).toStdString());
    // The report shown goes only when its unsaved edits are saved or let go.
    if (m_doc->IsLoaded() && !m_doc->SaveModified())
        return false;
    if (!m_doc->OnOpenDocument(path)) {
        // When the failed open leaves no report loaded, the source views are read again to match;
        // a report that is still loaded keeps its views untouched.
        if (!m_doc->IsLoaded())
            m_doc->ReloadSourceViews();
        return false;
    }
    // Only a path that opened enters the list, in its absolute form.
    if (m_frame)
        m_frame->AddToRecentFileList(path);
    m_doc->UpdateAllViews();
    // The editor loads the layout's input after the layout.
    m_doc->ReloadSourceViews();
    return true;
}

//----- IHelperHost

int COrvinApp::defaultCharHeight() const
{
    const int size = m_settings.defaultFont.GetSize();
    // A size of zero or less falls back to 15, so callers always get a positive height.
    return size > 0 ? size : 15;
}

bool COrvinApp::hasMainWindow() const
{
    return m_frame && m_frame->HasMainWindow();
}

void COrvinApp::setStatusPaneText(int pane, const std::string &textCp932)
{
    // Without a frame the text is dropped.
    if (m_frame)
        m_frame->SetStatusPaneText(pane, textCp932);
}

std::string COrvinApp::loadResourceString(unsigned id) const
{
    // Without a frame there are no resources to ask, and the caller gets an empty string.
    return m_frame ? m_frame->LoadResourceString(id) : std::string();
}
