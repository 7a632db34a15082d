// The settings commands of the "設定" menu and the printer setup, wired to
// the document's handlers in the running program.
#pragma once

class CMainFrame;
class COrvinApp;

// Gives the frame the handlers of the settings commands, each working on
// the application's document when one exists, and the sheets' status
// texts; call after the start-up made the frame's menus.
void InstallSettingsCommands(CMainFrame &frame, COrvinApp &app);
