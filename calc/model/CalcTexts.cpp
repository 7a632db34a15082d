/*
 * Turns fixed UTF-8 literals into CP932 strings and hands them out by reference. One macro
 * generates a function per text, and each must also be declared in the header.
 */
#include "calc/model/CalcTexts.h"

#include "platform/sjis/Sjis.h"

namespace calctexts {

// The static local is converted on the first call and then reused, so the returned reference stays
// valid until the program ends and no conversion runs before the text is needed.
#define CALC_TEXT(name, utf8)                                                                                          \
    const std::string &name()                                                                                          \
    {                                                                                                                  \
        static const std::string value = platform::sjis::fromUtf8(utf8);                                               \
        return value;                                                                                            \
    }

CALC_TEXT(shapeIncomplete, u8"形状入力が不完全です")
CALC_TEXT(calculationDone, u8"計算が正常に終了しました。")
CALC_TEXT(cohesionTooLarge, u8"粘着力が大きすぎるため、土圧力が計算できませんでした")
CALC_TEXT(rowBodyWeight, u8"躯体自重")
CALC_TEXT(rowSoilWeight, u8"土砂自重")
CALC_TEXT(rowBackWater, u8"背面水圧")
CALC_TEXT(rowFrontWater, u8"前面水圧")
CALC_TEXT(rowUplift, u8"揚圧力")
CALC_TEXT(rowSurcharge, u8"載荷重")
CALC_TEXT(rowEarthPressure, u8"土圧")
CALC_TEXT(rowEarthPressureUpper, u8"土圧(1)")
CALC_TEXT(rowEarthPressureLower, u8"土圧(2)")

#undef CALC_TEXT

}
