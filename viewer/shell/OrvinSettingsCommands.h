// The settings commands of the "設定" menu and the printer setup, wired to
// the document's handlers in the running program.
#pragma once

class CMainFrame;
class COrvinApp;

// Gives the frame the handlers of the settings commands; each works on the
// application's document when one exists.
void InstallSettingsCommands(CMainFrame &frame, COrvinApp &app);
