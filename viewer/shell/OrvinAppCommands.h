// The application's commands that need no open report: opening a file, the
// manual, the maker's web page, the About box and the file associations,
// wired into the running program.
#pragma once

class CMainFrame;
class COrvinApp;

// Gives the frame the handlers; call after the start-up made the frame.
void InstallAppCommands(CMainFrame &frame, COrvinApp &app);
