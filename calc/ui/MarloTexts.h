// Fixed texts of Marlo's windows (UTF-8, as Qt widgets take them; the
// command prompts also as CP932 through platform::sjis::literal where the
// core needs them).
#pragma once

#include "platform/sjis/Sjis.h"

#include <QString>

namespace marlotexts {

// A UTF-8 literal as a widget text.
inline QString q(const char8_t *utf8)
{
    return platform::sjis::qs(utf8);
}

// Application title (string 57344) and the document string's parts.
inline constexpr const char8_t *kAppTitle = u8"Marlo";
inline constexpr const char8_t *kFileFilter = u8"Marloデータファイル(*.mld)";
inline constexpr const char8_t *kExtension = u8".mld";

// Status panes and their sizing texts (strings 102 and 103).
inline constexpr const char8_t *kPaneSi = u8"SI単位";
inline constexpr const char8_t *kPaneConventional = u8"従来単位";
inline constexpr const char8_t *kPaneCalculated = u8"計算済";
inline constexpr const char8_t *kPaneNotCalculated = u8"未計算";
// The idle text of the message pane (string 57345).
inline constexpr const char8_t *kIdle = u8" ";

// Manual (string 1030) and its menu item.
inline constexpr const char8_t *kManualFile = u8"Marlo.pdf";
inline constexpr const char8_t *kManualItem = u8"%1 のマニュアルを表示(&M)";

// The close question of the document.
inline constexpr const char8_t *kAskToSave = u8"%s への変更を保存しますか?";

// About box.
inline constexpr const char8_t *kAboutTitle = u8"バージョン情報";
inline constexpr const char8_t *kAboutProduct = u8"%s Version %s";
inline constexpr const char8_t *kLegalCopyright = u8"Copyright (C) Verrin";
inline constexpr const char8_t *kVersionError = u8"バージョン情報取得中にエラーが発生しました。\nエラー番号 : %d";

// Registry key of the application's settings.
inline constexpr const char *kRegistryKey = "Software\\Verrin\\Marlo";

// A command's status-bar prompt and tool tip, split at the line feed of
// its string-table entry; empty for a command without an entry.
struct CommandPrompt {
    QString prompt;
    QString tip;
};
CommandPrompt commandPrompt(int commandId);

}
