// A short formula text measured and drawn on a device context: "^" and "_"
// scripts (one character or a brace group), "\FRAC{a}{b}", "\ROOT{a}",
// "\PAREN{a}", "\BRACE{a}" and "\ABS{a}".
#pragma once

#include <string>
#include <string_view>

#include "platform/dc/DcTypes.h"
#include "platform/dc/LogFont.h"

namespace platform::dc {
class DrawDc;
class MeasureDc;
}

class CScriptString : public std::string
{
public:
    CScriptString() = default;
    CScriptString(std::string text) : std::string(std::move(text)) {}
    virtual ~CScriptString();

    // Width and height of the whole text; without a script font one is made
    // from the device's current font.
    platform::dc::Size GetExtent(platform::dc::MeasureDc &dc, const platform::dc::LogFont *scriptFont = nullptr) const;
    // Draws with the left edge at x; y is the text's vertical centre line,
    // or the baseline when that is not 0.
    void Draw(platform::dc::DrawDc &dc, int x, int y, const platform::dc::LogFont *scriptFont = nullptr,
              int baseline = 0) const;
    // The current font halved (at least 8 units), bold on memory bitmaps
    // and printers.
    static platform::dc::LogFont CreateScriptFont(const platform::dc::MeasureDc &dc);
    // The text between the leading "{" and its matching "}" (the rest of
    // the text when it is not closed).
    static std::string ExtractGroup(std::string_view text);

    // Twips in the device's logical units, x or y.
    static int TwipsX(const platform::dc::MeasureDc &dc, int twips);
    static int TwipsY(const platform::dc::MeasureDc &dc, int twips);
    // +1 when y grows downward (MM_TEXT), else -1.
    static int VerticalSign(const platform::dc::MeasureDc &dc);

    enum class Op { None, Super, Sub, Frac, Root, Paren, Brace, Abs };
    struct Split {
        size_t position = std::string::npos; // of the first operator
        Op op = Op::None;
        std::string first;  // the argument, or the numerator
        std::string second; // the denominator
        size_t end = 0;     // where the rest begins
    };
    // The text taken apart at its first operator.
    static Split FindOperator(std::string_view text);

private:
    platform::dc::Size Measure(platform::dc::MeasureDc &dc, std::string_view text,
                               const platform::dc::LogFont &script) const;
    int DrawPart(platform::dc::DrawDc &dc, int x, int centre, int top, std::string_view text,
                 const platform::dc::LogFont &script) const;
};
