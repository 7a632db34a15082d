/*
 * Turns a command id into its prompt and tool tip, using a fixed table that is built on the first
 * call and shared by later ones.
 */
#include "calc/ui/MarloTexts.h"

#include <map>

namespace marlotexts {

CommandPrompt commandPrompt(int commandId)
{
    // The string table: prompt, line feed, tool tip.
    static const std::map<int, const char8_t *> table = {
        {32771, u8"単位系を設定\n単位系設定"},
        {32775, u8"前面水位・背面水位の入力\n水位"},
        {32776, u8"安定計算の安全率および部材計算の許容応力度を入力\n安全率・許容応力度"},
        {32777, u8"胸壁および盛土の形状寸法を入力\n形状入力"},
        {32778, u8"計算を実行\n計算"},
        {32779, u8"計算書を画面でﾌﾟﾚﾋﾟｭｰ表示\n計算書出力"},
        {32780, u8"胸壁の設計における諸元を設定\n諸元"},
        {32781, u8"盛土上に載荷する分布荷重の入力\n載荷重"},
        {32782, u8"検討ケースごとに考慮する荷重を選択\n検討ケース"},
        {32783, u8"各計算に対する条件を設定\n計算条件"},
        {32784, u8"地盤反力の計算/入力を切り替え\n地盤反力"},
        {32785, u8"別ウィンドウで安定計算、応力度計算を確認\n計算結果表示"},
        // The framework's standard commands.
        {57600, u8"新規にファイルを作成\n新規作成"},
        {57601, u8"既存のファイルを開く\n開く"},
        {57603, u8"アクティブなファイルを上書きして保存\n上書き保存"},
        {57604, u8"アクティブなファイルを名前を付けて保存\n名前を付けて保存"},
        {57616, u8"このファイルを開く"},
        {57664, u8"プログラム情報、バージョン、著作権を表示\nバージョン情報"},
        {57665, u8"アプリケーションを終了し、ファイルの保存を指示\n終了"},
    };
    const auto it = table.find(commandId);
    // An id without an entry gives two empty strings, not an error.
    if (it == table.end())
        return {};
    const QString text = q(it->second);
    const int nl = text.indexOf(QLatin1Char('\n'));
    // An entry without a line feed, such as 57616, is all prompt and leaves the tip empty.
    if (nl < 0)
        return {text, QString()};
    // For 32778 the line feed is at index 5: left(5) is the prompt, and mid(6) skips the line feed
    // itself.
    return {text.left(nl), text.mid(nl + 1)};
}

}
