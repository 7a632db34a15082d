// The viewer as its entry point builds it: the application object and its
// main frame, wired together. main() and the window tests both start the
// program through this class, so what one sets up the other gets too.
#pragma once

#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"

#include <string>
#include <vector>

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

    COrvinApp &App() { return m_app; }
    CMainFrame &Frame() { return m_frame; }

private:
    COrvinApp m_app;
    CMainFrame m_frame;
    bool m_finished = false;
};
