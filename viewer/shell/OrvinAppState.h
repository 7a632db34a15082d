// What the viewer's application object holds for the run, grouped by what
// it is for. COrvinApp owns one of each and hands them out by reference to
// those who need them. Texts and paths are CP932.
#pragma once

#include "viewer/report/CProfile.h"
#include "viewer/shell/COrvinCommandLineInfo.h"

#include <memory>
#include <string>

// The command line of the run and the document it named. The values its
// switches set (m_bFortran, m_settingsFolder, m_registryKey) come from
// CommandLineAppValues; the settings folder changes at every open.
struct OrvinCommandLine : CommandLineAppValues {
    COrvinCommandLineInfo m_cmdInfo;
    std::string m_commandLineDocument;
};

// The folders and files of the run and of the open report.
struct OrvinPaths {
    std::string m_layoutSourcePath; // the source actually laid out
    std::string m_documentPath;
    std::string m_programFolder;
    std::string m_settingsFile;
    std::string m_sourceFolder;
    std::string m_startupSettingsFolder;
};

// The open report's work files in the run's work folder.
struct OrvinWorkFiles {
    std::string m_workFile;         // laid-out work file ("rkt")
    std::string m_preprocessedFile; // preprocessed source ("rka")
    std::string m_editedFile;       // edited copy ("rke")
};

// The settings stores. The user and factory stores are replaced at every
// open; the application profile is "Software\QBX\Orvin" of the current
// user: window, panes, view options, recent files, the start-up alert.
struct OrvinStores {
    std::unique_ptr<CProfile> m_userStore;
    std::unique_ptr<CProfile> m_factoryStore;
    std::unique_ptr<CProfile> m_appProfile;
};

// Switches and texts that hold for the whole run.
struct OrvinRunOptions {
    // The last text looked for by the page view's find.
    std::string m_lastFindText;
    // The source editor's Source.Link and Source.Redraw.
    bool m_bSourceLink = true;
    bool m_bSourceRedraw = false;
    // The manual is installed; the Word converter is installed.
    bool m_bManual = false;
    bool m_bConverter = false;
    // Set while a print shell command has not printed the report.
    bool m_bPrintFailed = false;
};
