// The viewer's application object: everything that outlives one report.
// It owns the markup parser, the paper records, the archiver binding, the
// settings stores, the report settings, the contents list with the source
// preprocessor, the command line, the paths and work-file names, and the
// one document with its standard view and the layout pieces around it;
// each behind an accessor. Texts and paths are CP932.
#pragma once

#include "viewer/layout/ContentsList.h"
#include "viewer/report/Helpers.h"
#include "viewer/layout/PaperInfo.h"
#include "viewer/layout/SourcePreprocessor.h"
#include "viewer/shell/COrvinAppFrame.h"
#include "viewer/shell/COrvinUnlha32.h"
#include "viewer/shell/OrvinAppState.h"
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

class COrvinApp : public IHelperHost {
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
    void SetProgramFolder(const std::string &folder) { m_paths.m_programFolder = folder; }
    const std::string &ProgramFolder() const { return m_paths.m_programFolder; }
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
    std::string sourceFolder() const override { return m_paths.m_sourceFolder; }
    std::string settingsFolder() const override { return m_commandLine.m_settingsFolder; }
    int defaultCharHeight() const override;
    bool hasMainWindow() const override;
    void setStatusPaneText(int pane, const std::string &textCp932) override;
    std::string loadResourceString(unsigned id) const override;

    //----- what the run holds

    OrvinCommandLine &CommandLine() { return m_commandLine; }
    const OrvinCommandLine &CommandLine() const { return m_commandLine; }
    ReportSettings &Settings() { return m_settings; }
    const ReportSettings &Settings() const { return m_settings; }
    // The left margin as last loaded (millimetres).
    int LeftMargin() const { return m_leftMargin; }
    void SetLeftMargin(int millimetres) { m_leftMargin = millimetres; }
    OrvinPaths &Paths() { return m_paths; }
    const OrvinPaths &Paths() const { return m_paths; }
    OrvinWorkFiles &WorkFiles() { return m_workFiles; }
    const OrvinWorkFiles &WorkFiles() const { return m_workFiles; }
    OrvinStores &Stores() { return m_stores; }
    const OrvinStores &Stores() const { return m_stores; }
    ContentsList &Contents() { return m_contents; }
    SourcePreprocessor &Preprocessor() { return m_preprocessor; }
    COrvinUnlha32 &Unlha() { return m_unlha; }
    const COrvinUnlha32 &Unlha() const { return m_unlha; }
    PaperRecords &Papers() { return m_papers; }
    OrvinRunOptions &Options() { return m_options; }
    const OrvinRunOptions &Options() const { return m_options; }
    // The markup parser (null before the start-up made it).
    CRkTextParser *Parser() const { return m_parser.get(); }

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

    OrvinCommandLine m_commandLine;
    ReportSettings m_settings;
    int m_leftMargin = 20;
    OrvinPaths m_paths;
    OrvinWorkFiles m_workFiles;
    OrvinStores m_stores;
    ContentsList m_contents;
    SourcePreprocessor m_preprocessor{m_contents};
    COrvinUnlha32 m_unlha;
    PaperRecords m_papers;
    OrvinRunOptions m_options;
    std::unique_ptr<CRkTextParser> m_parser;

    std::unique_ptr<COrvinDoc> m_doc;
    std::unique_ptr<COrvinView> m_view;
    std::unique_ptr<CTitleManager> m_titles;
    std::unique_ptr<CEditViewManager> m_lineMap;
    std::unique_ptr<OrvinTitleListLink> m_titleLink;
};
