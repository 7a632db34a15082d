// The settings commands of the "設定" menu and the printer setup, wired to
// the document's handlers in the running program.
#pragma once

class CMainFrame;
class COrvinApp;

namespace OrvinCommand {
constexpr unsigned StandardViewFont = 32776;
constexpr unsigned PageSetup = 32786;
constexpr unsigned Options = 32790;
constexpr unsigned DefaultSettings = 32800;
constexpr unsigned FilePrintSetup = 57606;
}

// Gives the frame the handlers of the settings commands; each works on the
// application's document when one exists.
void InstallSettingsCommands(CMainFrame &frame, COrvinApp &app);
