// The framework's standard command ids that both programs' menus keep.
#pragma once

namespace platform::commands::standard {

constexpr unsigned FileNew = 57600;
constexpr unsigned FileOpen = 57601;
constexpr unsigned FileSave = 57603;
constexpr unsigned FileSaveAs = 57604;
constexpr unsigned FileMruFirst = 57616; // the first recent file
constexpr unsigned AppAbout = 57664;
constexpr unsigned AppExit = 57665;

}
