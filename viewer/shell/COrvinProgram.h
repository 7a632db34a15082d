// The viewer as its entry point builds it: the application object and its
// main frame, wired together. main() and the window tests both start the
// program through this class, so what one sets up the other gets too.
#pragma once

#include "platform/translations/QtTranslations.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinDocCommands.h"
#include "viewer/shell/CDlgAlertStart.h"
#include "viewer/shell/COrvinConvert.h"
#include "viewer/shell/COrvinPrintCommands.h"

#include <QLocale>

#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

class COrvinProgram {
public:
    COrvinProgram();
    ~COrvinProgram();
    COrvinProgram(const COrvinProgram &) = delete;
    COrvinProgram &operator=(const COrvinProgram &) = delete;

    // Start-up from the command line (CP932 arguments, the program's name
    // first). False when the program is to end without showing its window.
    bool Start(const std::vector<std::string> &arguments);
    // Ends the run after the event loop returned loopResult: the
    // application's exit steps, then the frame is released before the
    // application closes the document. The process's exit status.
    int Finish(int loopResult);

    // Qt's own texts (its dialogs and buttons) in Japanese when the locale
    // is Japanese; true when a translation was installed.
    bool LoadQtTranslations(const QLocale &locale);
    // SIGTERM, SIGINT and SIGHUP end the run as closing the window does, so
    // that the work files are removed; so does an exit() from inside the
    // event loop (the display lost). Call before Start; a signal taken
    // before the event loop runs shows in TerminationRequested.
    void EndOnTerminationSignals();
    // The work files and the extraction folder of the open report, and the
    // run's work folder that holds them.
    void RemoveWorkFiles();
    bool TerminationRequested() const { return m_terminationRequested; }

    COrvinApp &App() { return m_app; }
    CMainFrame &Frame() { return m_frame; }
    COrvinDocCommands &DocCommands() { return m_docCommands; }
    COrvinPrintCommands &Printing() { return m_printing; }
    COrvinConvert &Convert() { return m_convert; }

private:
    void OnTerminationSignal();
    // Closes the open menus and dialogs as their cancel choice would.
    static void CancelOpenDialogs();

    AlertStartDialog m_alertDialog;
    COrvinApp m_app;
    CMainFrame m_frame;
    COrvinDocCommands m_docCommands{m_app, m_frame};
    COrvinPrintCommands m_printing{m_app, m_frame};
    COrvinConvert m_convert{m_app, m_frame, m_printing};
    bool m_finished = false;
    bool m_terminationRequested = false;
    platform::translations::QtTranslations m_qtTranslations;
    std::unique_ptr<QSocketNotifier> m_signalNotifier;
    std::unique_ptr<QTimer> m_dialogCloser;
};
