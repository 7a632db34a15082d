// The viewer's application object: everything that outlives one report.
// It owns the markup parser, the paper records, the archiver binding, the
// two settings stores, the report settings, the contents list with the
// source preprocessor, the command line and the work-file names, and the
// one document with its standard view and the layout pieces around it.
// Texts and paths are CP932.
#pragma once

#include "viewer/layout/ContentsList.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/PaperInfo.h"
#include "viewer/layout/SourcePreprocessor.h"
#include "viewer/shell/COrvinAppFrame.h"
#include "viewer/shell/COrvinCommandLineInfo.h"
#include "viewer/shell/COrvinUnlha32.h"
#include "viewer/report/CProfile.h"
#include "viewer/report/ReportSettings.h"

#include <memory>
#include <string>
#include <vector>

class CEditViewManager;
class COrvinDoc;
class COrvinView;
class CRkTextParser;
class CTitleManager;
class OrvinTitleListLink;

// CommandLineAppValues gives the members the command line sets:
// m_bFortran, m_settingsFolder and m_registryKey.
class COrvinApp : public CommandLineAppValues, public IHelperHost {
public:
    // Binds the archiver module beside the program.
    COrvinApp();
    // Binds the archiver module of that file (empty: none).
    explicit COrvinApp(const std::string &unlhaModulePath);
    ~COrvinApp() override;
    COrvinApp(const COrvinApp &) = delete;
    COrvinApp &operator=(const COrvinApp &) = delete;

    // The application object of the run (the last one built), or null.
    static COrvinApp *Instance();

    //----- seams (not owned; null: none)
    void SetFrame(IOrvinAppFrame *frame) { m_frame = frame; }
    IOrvinAppFrame *Frame() const { return m_frame; }
    void SetAlertDialog(IAlertStartDialog *dialog) { m_alertDialog = dialog; }
    IAlertStartDialog *AlertDialog() const { return m_alertDialog; }
    // Folder of the installed "Orvin.org", "Orvin.syb" and the manual, with
    // its trailing separator; by default the share folder beside the program.
    void SetProgramFolder(const std::string &folder) { m_programFolder = folder; }
    const std::string &ProgramFolder() const { return m_programFolder; }
    // A legacy profile file read by the first-run migration (empty: none,
    // every value takes its default).
    void SetLegacyProfile(const std::string &path) { m_legacyProfilePath = path; }

    //----- start-up and end

    // The start-up; false ends the program. arguments[0] is the program.
    virtual bool InitInstance(const std::vector<std::string> &arguments);
    virtual int ExitInstance();

    void MigrateAppProfile();
    void UpdatePaperInfo();
    // Pixels per inch of the screen's fonts as the user scaled them (Qt's
    // logical dots per inch times its pixel ratio).
    virtual void GetScreenDpi(int &x, int &y) const;

    // Opens a file in the one document, lays it out and loads its first page.
    bool OpenDocumentFile(const std::string &path);

    //----- the commands that need no open report

    void OnAppAbout();
    void OnMakerWebPage();
    // The open-file dialog, then the framework's open path.
    void OnFileOpen();
    void OnFileAssociation();
    void OnManual();
    // The manual is there and the desktop has a program for PDF files.
    bool OnUpdateManual() const;
    // The exit status of a run that ended in the start-up (0 otherwise).
    int StartExitCode() const { return m_startExitCode; }
    // Tells the user that the work files cannot be made in the temporary
    // folder; the open that needed them fails.
    void ShowWorkFilesFailure();
    // Removes the run's work folder with what is left in it.
    void CloseWorkFolder();

    //----- IHelperHost
    std::string sourceFolder() const override { return m_sourceFolder; }
    std::string settingsFolder() const override { return m_settingsFolder; }
    int defaultCharHeight() const override;
    bool hasMainWindow() const override;
    void setStatusPaneText(int pane, const std::string &textCp932) override;
    std::string loadResourceString(unsigned id) const override;

    //----- what the run holds

    COrvinCommandLineInfo m_cmdInfo;
    std::string m_commandLineDocument;

    ReportSettings m_settings;
    int m_leftMargin = 20; // millimetres, as last loaded

    // Paths.
    std::string m_layoutSourcePath; // the source actually laid out
    std::string m_documentPath;
    std::string m_programFolder;
    std::string m_settingsFile;
    std::string m_sourceFolder;
    std::string m_startupSettingsFolder;
    std::string m_workFile;         // laid-out work file ("rkt")
    std::string m_preprocessedFile; // preprocessed source ("rka")
    std::string m_editedFile;       // edited copy ("rke")

    std::unique_ptr<CProfile> m_userStore;
    std::unique_ptr<CProfile> m_factoryStore;
    // "Software\QBX\Orvin" of the current user: window, panes, view options,
    // recent files, the start-up alert switch.
    std::unique_ptr<CProfile> m_appProfile;

    ContentsList m_contents;
    SourcePreprocessor m_preprocessor{m_contents};

    COrvinUnlha32 m_unlha;
    PaperRecords m_papers;

    // The last text looked for by the page view's find (for the whole run).
    std::string m_lastFindText;
    bool m_bSourceLink = true;
    bool m_bSourceRedraw = false;
    bool m_bManual = false;
    bool m_bConverter = false;
    // Set while a print shell command has not printed the report.
    bool m_bPrintFailed = false;

    std::unique_ptr<CRkTextParser> m_parser;

    //----- the document and the pieces its layout uses (made by the new-file step)

    COrvinDoc *Document() const { return m_doc.get(); }
    COrvinView *StandardView() const { return m_view.get(); }
    CTitleManager *TitleManager() const { return m_titles.get(); }
    CEditViewManager *LineMap() const { return m_lineMap.get(); }
    OrvinTitleListLink *TitleLink() const { return m_titleLink.get(); }

    // The file the registry-mode start-up copies report settings from, when
    // the Font key is missing.
    static const char *const kSettingsFileName; // "Orvin.ini"
    static const char *const kFactoryFileName;  // "Orvin.org"
    static const char *const kAppProfileKey;    // "Software\QBX\Orvin"

private:
    void Construct();
    bool OnFileNew();
    void OpenStartupStores();
    void ApplyCommandLineFont();
    void RunScreenAlert();

    IOrvinAppFrame *m_frame = nullptr;
    IAlertStartDialog *m_alertDialog = nullptr;
    std::string m_legacyProfilePath;
    bool m_alertEnded = false;
    int m_startExitCode = 0;
    bool m_bWorkFolder = false;    // this run's work folder is open
    bool m_bWorkFilesFailed = false;

    std::unique_ptr<COrvinDoc> m_doc;
    std::unique_ptr<COrvinView> m_view;
    std::unique_ptr<CTitleManager> m_titles;
    std::unique_ptr<CEditViewManager> m_lineMap;
    std::unique_ptr<OrvinTitleListLink> m_titleLink;
};
