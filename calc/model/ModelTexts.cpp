/*
 * Holds the model's messages and row names as functions that convert a UTF-8 literal to CP932 and
 * return a reference to the stored string. The reference stays valid until the program ends, so
 * callers need no copy.
 */
#include "calc/model/ModelTexts.h"

#include "platform/sjis/Sjis.h"

namespace modeltexts {

// Each text is converted once, on first use.
#define MODEL_TEXT(name, utf8)                                                                                         \
    const std::string &name()                                                                                          \
    {                                                                                                                  \
        static const std::string value = platform::sjis::fromUtf8(utf8);                                               \
        return value;                                                                                                  \
    }

// Each line defines one function declared in the header, so the names must match there. openFailed
// and saveFailed must keep their single %s, which receives the file name. Several row names repeat
// texts of the member load tables, which hold their own copies; a change here does not reach
// those.
MODEL_TEXT(caption, u8"Marlo")

MODEL_TEXT(newerFormat, u8"このファイルは新しいバージョンで作成されました。\n読み込みを中止します。")
MODEL_TEXT(unitSystemChanged, u8"単位系に関わるデータをクリアしました。\n\n入力データを確認し、再計算してください。")
MODEL_TEXT(untitled, u8"新規")
MODEL_TEXT(openFailed, u8"%s を開けませんでした。\nファイルが壊れているか、読み込めません。")
MODEL_TEXT(saveFailed, u8"%s を保存できませんでした。")

MODEL_TEXT(frontWaterAboveBody, u8"前面水位が躯体高を超えています。")
MODEL_TEXT(frontWaterAboveWall, u8"前面水位が胸壁高を超えています。")
MODEL_TEXT(backWaterAboveFill, u8"背面水位が盛土高を超えています。")
MODEL_TEXT(shapeIncomplete, u8"形状入力が不完全です")
MODEL_TEXT(calculationDone, u8"計算が正常に終了しました。")
MODEL_TEXT(resultsNotFinite, u8"計算結果が数値になりませんでした。入力データを確認してください。")
MODEL_TEXT(cohesionTooLarge, u8"粘着力が大きすぎるため、土圧力が計算できませんでした")
MODEL_TEXT(rowBodyWeight, u8"躯体自重")
MODEL_TEXT(rowSoilWeight, u8"土砂自重")
MODEL_TEXT(rowBackWater, u8"背面水圧")
MODEL_TEXT(rowFrontWater, u8"前面水圧")
MODEL_TEXT(rowUplift, u8"揚圧力")
MODEL_TEXT(rowSurcharge, u8"載荷重")
MODEL_TEXT(rowEarthPressure, u8"土圧")
MODEL_TEXT(rowEarthPressureUpper, u8"土圧(1)")
MODEL_TEXT(rowEarthPressureLower, u8"土圧(2)")

#undef MODEL_TEXT

}
