// Marlo's application object: start-up with the command line, the one
// document with its frame and view, the recent-file list, the file
// commands of the document template (new, open, save, save as, with the
// close question) and the About box.
#pragma once

#include "platform/shell/Shell.h"
#include "platform/translations/QtTranslations.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CMarloDoc;
class CMarloDialogRunner;

class CMarloApp
{
public:
    CMarloApp();
    ~CMarloApp();
    CMarloApp(const CMarloApp &) = delete;
    CMarloApp &operator=(const CMarloApp &) = delete;

    // The application object of the run (the last one built), or null.
    static CMarloApp *Instance();

    //----- start-up and end
    // arguments[0] is the program; a further argument names a design data
    // file to open. False when the command line cannot be processed.
    bool InitInstance(const QStringList &arguments);
    // Qt's own texts (file dialogs, the buttons of the save question) in
    // Japanese when the locale is; InitInstance loads them for the user's.
    bool LoadQtTranslations(const QLocale &locale) { return m_qtTranslations.load(locale); }
    int ExitInstance();

    //----- seams (tests and the program's surroundings)
    // Folder of the program file with its trailing separator (OS path):
    // the manual, "Graph.bmp" and the viewer are looked up there. By
    // default the folder of the running program.
    void SetProgramFolder(const QString &folder);
    const QString &ProgramFolder() const { return m_programFolder; }
    // The file dialog of Open and Save As: (save, proposed path) -> chosen
    // path, empty when cancelled. By default the system's file dialog.
    using FileChooser = std::function<QString(bool save, const QString &proposed)>;
    void SetFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    // Starting another program (the viewer, the manual's program). By
    // default platform::shell::startDetached.
    using ProcessStarter = std::function<platform::shell::StartResult(
        const std::string &program, const std::vector<std::string> &arguments, const std::string &workingFolder)>;
    void SetProcessStarter(ProcessStarter starter) { m_starter = std::move(starter); }
    platform::shell::StartResult StartProcess(const std::string &program, const std::vector<std::string> &arguments,
                                              const std::string &workingFolder) const;

    //----- what the run holds
    CMarloDoc *Document() const { return m_doc.get(); }
    CMainFrame *MainFrame() const { return m_frame.get(); }
    CMarloDialogRunner *DialogRunner() const { return m_runner.get(); }
    // True when the active document uses SI units.
    bool IsSIUnits() const;

    //----- commands of the application and the document template
    void OnFileNew();
    void OnFileOpen();
    // Opens a design data file into the one document; false when refused.
    bool OpenDocumentFile(const QString &path);
    // Save: the document's own path, or Save As when it has none.
    bool OnFileSave();
    bool OnFileSaveAs();
    // The close question of a modified document; false when the user cancelled
    // or the save failed.
    bool SaveModified();
    void OnAppAbout();

    //----- recent files (4 entries, in the application's registry key)
    void LoadStdProfileSettings(int count);
    void AddToRecentFileList(const QString &path);
    const QStringList &RecentFiles() const { return m_recentFiles; }

private:
    bool DoSave(const QString &path);
    QString ChooseFile(bool save, const QString &proposed) const;

    QString m_programFolder;
    FileChooser m_fileChooser;
    ProcessStarter m_starter;
    platform::translations::QtTranslations m_qtTranslations;
    std::unique_ptr<CMarloDoc> m_doc;
    std::unique_ptr<CMarloDialogRunner> m_runner;
    std::unique_ptr<CMainFrame> m_frame;
    int m_recentMax = 0;
    QStringList m_recentFiles;
};
