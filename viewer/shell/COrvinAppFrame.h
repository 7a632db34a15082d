// What the application object and the document ask of the main frame and
// its panes. The main frame implements it; without one (tests, start-up
// before the frame exists) the application answers for itself: no status
// bar, no wait cursor, no panes.
#pragma once

#include <string>

class COrvinApp;
class COrvinDoc;
class CCommandLineInfo;
class IProfile;

class IOrvinAppFrame {
public:
    virtual ~IOrvinAppFrame() = default;

    // The framework's new-file step: the frame, its tool and status bars and
    // the panes around the document exist afterwards.
    virtual bool CreateMainFrame(COrvinApp &app, COrvinDoc &doc) = 0;
    virtual bool HasMainWindow() const = 0;
    virtual void *MainWindow() = 0;
    virtual void SetStatusPaneText(int pane, const std::string &textCp932) = 0;
    virtual std::string LoadResourceString(unsigned id) const = 0;

    // The recent-file list with that many entries, from the application
    // profile; read before the frame is made, shown once it is.
    virtual void LoadStdProfileSettings(const IProfile &appProfile, int recentFiles) = 0;
    virtual void AddToRecentFileList(const std::string &path) = 0;
    virtual void DragAcceptFiles() = 0;

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // The print and print-to shell commands on the opened document.
    virtual bool PrintDocument(COrvinDoc &doc, const CCommandLineInfo &info) = 0;
    // Posts a command to the standard view (57609 print preview).
    virtual void PostViewCommand(unsigned command) = 0;
    // Whether the source editor holds unsaved edits. (What the document
    // tells its views goes through IOrvinDocObserver.)
    virtual bool EditorHasUnsavedEdits() const = 0;
};

// The alert shown at start-up when the screen is not 96 dpi.
class IAlertStartDialog {
public:
    virtual ~IAlertStartDialog() = default;
    static constexpr int kResultStart = 1; // "起動"
    static constexpr int kResultEnd = 3;   // "終了"
    // Runs the dialog with its text; dontShowAgain receives the check box
    // "今後このメッセージを表示しない".
    virtual int DoModal(const std::string &textCp932, bool &dontShowAgain) = 0;
};
