/*
 * Measures and draws a small formula language by recursion. FindOperator splits a text at its
 * first operator into plain text, arguments and a rest; Measure and DrawPart handle the three in
 * turn and call themselves for the arguments and the rest. Draw measures the whole text first,
 * because superscripts are placed against its top. The spacings in Measure and DrawPart belong
 * together, so a change to one needs the same change in the other. Vertical offsets are multiplied
 * by VerticalSign, which lets the same formulas serve axes growing down or up.
 */
#include "calc/ui/CScriptString.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dc/DrawDc.h"
#include "platform/dc/MeasureDc.h"
#include "platform/sjis/Sjis.h"

using platform::dc::LogFont;
using platform::dc::MapMode;
using platform::dc::Size;

namespace {

// There are 1440 twips to the inch. At 96 dpi in text mode 220 twips are 14.67, rounded to 15
// pixels; in LoMetric they are 38.8, rounded to 39. Adding one half and truncating rounds
// correctly for values from 0 up, and modes not listed take the twips unchanged.
int twipsToLogical(MapMode mode, int dpi, int twips)
{
    double value = twips;
    switch (mode) {
    case MapMode::Text:
        value = double(twips) * dpi / 1440.0;
        break;
    case MapMode::LoMetric:
        value = double(twips) * 254.0 / 1440.0;
        break;
    case MapMode::HiMetric:
        value = double(twips) * 2540.0 / 1440.0;
        break;
    default:
        return twips;
    }
    return int(value + 0.5);
}

struct Keyword {
    std::string_view text;
    CScriptString::Op op;
};

constexpr Keyword kKeywords[] = {
    {"\\FRAC", CScriptString::Op::Frac},   {"\\ROOT", CScriptString::Op::Root},
    {"\\PAREN", CScriptString::Op::Paren}, {"\\BRACE", CScriptString::Op::Brace},
    {"\\ABS", CScriptString::Op::Abs},
};

// The argument at pos: a brace group or one character; returns where the
// text after it begins.
size_t takeArgument(std::string_view text, size_t pos, std::string &argument)
{
    argument.clear();
    // An operator at the very end of the text gets an empty argument.
    if (pos >= text.size())
        return pos;
    if (text[pos] == '{') {
        argument = CScriptString::ExtractGroup(text.substr(pos));
        // The 2 stands for the braces: in "^{ab}c" the group starts at 1 and the rest at 5, the
        // "c". An unclosed group has only one brace, so the sum would pass the end and is limited
        // to the text size.
        return std::min(text.size(), pos + argument.size() + 2);
    }
    // Takes a double-byte character whole, not just its lead byte.
    const size_t length = platform::sjis::charLength(text, pos);
    argument = std::string(text.substr(pos, length));
    return std::min(text.size(), pos + length);
}

}

CScriptString::~CScriptString() = default;

int CScriptString::TwipsX(const platform::dc::MeasureDc &dc, int twips)
{
    return twipsToLogical(dc.mapMode(), dc.logPixelsX(), twips);
}

int CScriptString::TwipsY(const platform::dc::MeasureDc &dc, int twips)
{
    return twipsToLogical(dc.mapMode(), dc.logPixelsY(), twips);
}

int CScriptString::VerticalSign(const platform::dc::MeasureDc &dc)
{
    return dc.mapMode() == MapMode::Text ? 1 : -1;
}

LogFont CScriptString::CreateScriptFont(const platform::dc::MeasureDc &dc)
{
    LogFont font = dc.currentFont();
    font.width = 0;
    // Halves the size whatever the sign of the height and always returns it negative: 30 or -30
    // gives -15, while 12 stops at -8.
    font.height = -std::max(std::abs(font.height) / 2, 8);
    const auto *draw = dynamic_cast<const platform::dc::DrawDc *>(&dc);
    if (dc.isPrinter() || (draw && draw->image()))
        font.weight = 600;
    return font;
}

std::string CScriptString::ExtractGroup(std::string_view text)
{
    if (text.empty() || text[0] != '{')
        return std::string();
    // Counting the depth lets groups nest: "{a{b}c}d" yields "a{b}c". Stepping by character keeps
    // a trail byte from being read as a brace.
    int depth = 0;
    for (size_t i = 0; i < text.size(); i += platform::sjis::charLength(text, i)) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return std::string(text.substr(1, i - 1));
    }
    return std::string(text.substr(1));
}

CScriptString::Split CScriptString::FindOperator(std::string_view text)
{
    Split split;
    // Walk by characters, so that a trail byte is never taken for an operator.
    for (size_t i = 0; i < text.size(); i += platform::sjis::charLength(text, i)) {
        const char c = text[i];
        if (c == '^' || c == '_') {
            split.position = i;
            split.op = c == '^' ? Op::Super : Op::Sub;
            split.end = takeArgument(text, i + 1, split.first);
            return split;
        }
        if (c != '\\')
            continue;
        // A backslash without a known keyword after it remains plain text and the search
        // continues. The match is case-sensitive.
        for (const Keyword &k : kKeywords) {
            if (text.substr(i, k.text.size()) != k.text)
                continue;
            split.position = i;
            split.op = k.op;
            split.end = takeArgument(text, i + k.text.size(), split.first);
            // The denominator is read from exactly where the numerator ended; a space between the
            // two groups would itself become the denominator.
            if (k.op == Op::Frac)
                split.end = takeArgument(text, split.end, split.second);
            return split;
        }
    }
    // Without an operator, position stays npos and end stays 0, so callers must test op before
    // cutting the text at end; otherwise the recursion would start over on the same text.
    return split;
}

Size CScriptString::GetExtent(platform::dc::MeasureDc &dc, const LogFont *scriptFont) const
{
    const LogFont script = scriptFont ? *scriptFont : CreateScriptFont(dc);
    return Measure(dc, *this, script);
}

Size CScriptString::Measure(platform::dc::MeasureDc &dc, std::string_view text, const LogFont &script) const
{
    if (text.empty())
        return {};
    const Split split = FindOperator(text);
    if (split.op == Op::None)
        return dc.textExtent(text);
    Size size;
    if (split.position > 0)
        size = dc.textExtent(text.substr(0, split.position));
    // Measured before any script font is selected, so the rest counts in the font of the
    // surrounding text.
    const Size rest = Measure(dc, text.substr(split.end), script);
    Size part;
    switch (split.op) {
    case Op::Super:
    case Op::Sub: {
        // A script inside a script is measured with this same font and does not shrink again. The
        // previous font goes back before returning, since the caller goes on measuring with it.
        const LogFont main = dc.selectFont(script);
        part = Measure(dc, split.first, script);
        dc.selectFont(main);
        break;
    }
    case Op::Frac: {
        const Size num = Measure(dc, split.first, script);
        const Size den = Measure(dc, split.second, script);
        // The 220 twips are the 110 on either side of the wider part in DrawPart; the 20 are its
        // gap of 10 above and below the line.
        part = {std::max(num.cx, den.cx) + TwipsX(dc, 220), num.cy + den.cy + TwipsY(dc, 20)};
        break;
    }
    case Op::Root: {
        const Size radicand = Measure(dc, split.first, script);
        part = {radicand.cx + TwipsX(dc, 150), radicand.cy + TwipsY(dc, 40)};
        break;
    }
    default: {
        const Size content = Measure(dc, split.first, script);
        part = {content.cx + dc.textExtent("()").cx, content.cy};
        break;
    }
    }
    // The pieces stand side by side, so widths add up while the tallest piece sets the height.
    return {size.cx + part.cx + rest.cx, std::max({size.cy, part.cy, rest.cy})};
}

void CScriptString::Draw(platform::dc::DrawDc &dc, int x, int y, const LogFont *scriptFont, int baseline) const
{
    const LogFont script = scriptFont ? *scriptFont : CreateScriptFont(dc);
    const int centre = baseline != 0 ? baseline : y;
    const int sign = VerticalSign(dc);
    const Size whole = Measure(dc, *this, script);
    // The alignment and pen set below are undone by the restore at the end.
    const int saved = dc.save();
    dc.setTextAlign(platform::dc::TA_LEFT | platform::dc::TA_TOP);
    dc.selectPen(platform::dc::Pen::create(platform::dc::PenStyle::Solid, TwipsX(dc, 11), 0));
    // The top edge is half the height from the centre: with a height of 20 and a centre of 100 it
    // is 90 when y grows down and 110 when it grows up.
    DrawPart(dc, x, centre, centre - whole.cy * sign / 2, *this, script);
    dc.restore(saved);
}

// Returns the x where the next piece starts. The top is used for superscripts only, and the rest
// of the text receives the same centre and top.
int CScriptString::DrawPart(platform::dc::DrawDc &dc, int x, int centre, int top, std::string_view text,
                            const LogFont &script) const
{
    if (text.empty())
        return x;
    const int sign = VerticalSign(dc);
    const Split split = FindOperator(text);
    const std::string_view plain = split.op == Op::None ? text : text.substr(0, split.position);
    if (!plain.empty()) {
        const Size size = dc.textExtent(plain);
        dc.textOut(x, centre - size.cy * sign / 2, plain);
        x += size.cx;
    }
    if (split.op == Op::None)
        return x;

    switch (split.op) {
    case Op::Super: {
        const LogFont main = dc.selectFont(script);
        const Size arg = Measure(dc, split.first, script);
        // Its top on the top of the whole text.
        x = DrawPart(dc, x, top + arg.cy * sign / 2, top, split.first, script);
        dc.selectFont(main);
        break;
    }
    case Op::Sub: {
        // Read while the main font is still selected; the script font would give a smaller line.
        const int mainHeight = dc.textMetrics().height;
        const LogFont main = dc.selectFont(script);
        const Size arg = Measure(dc, split.first, script);
        // Puts the bottom of the subscript on the bottom of the main line: with a main height of
        // 20, an argument of 10 and a centre of 100 it runs from 100 to 110.
        const int argTop = centre + (mainHeight - 2 * arg.cy) * sign / 2;
        x = DrawPart(dc, x, argTop + arg.cy * sign / 2, argTop, split.first, script);
        dc.selectFont(main);
        break;
    }
    case Op::Frac: {
        const Size num = Measure(dc, split.first, script);
        const Size den = Measure(dc, split.second, script);
        const int widest = std::max(num.cx, den.cx);
        const int gap = TwipsY(dc, 10);
        // Subtracting the truncated half makes odd heights come out exactly: with a height of 11,
        // a gap of 1 and a centre of 100, the numerator's centre is 93 and it spans 88 to 99, one
        // gap above the line.
        const int numCentre = centre - (gap + num.cy - num.cy / 2) * sign;
        const int denCentre = centre + (gap + den.cy / 2) * sign;
        // The narrower of the two parts is centred on the wider one.
        DrawPart(dc, x + TwipsX(dc, 110) + (widest - num.cx) / 2, numCentre, numCentre - num.cy * sign / 2,
                 split.first, script);
        DrawPart(dc, x + TwipsX(dc, 110) + (widest - den.cx) / 2, denCentre, denCentre - den.cy * sign / 2,
                 split.second, script);
        // The line reaches 55 twips beyond the wider part on both sides, and another 55 stay blank
        // at each end.
        dc.moveTo(x + TwipsX(dc, 55), centre);
        dc.lineTo(x + widest + TwipsX(dc, 165), centre);
        x += widest + TwipsX(dc, 220);
        break;
    }
    case Op::Root: {
        const Size radicand = Measure(dc, split.first, script);
        const int h = radicand.cy;
        const int t = centre - h * sign / 2;
        // The four points form the root sign from left to right: a short rise, a drop to the
        // bottom of the radicand, then a stroke to 20 twips above its top. The last point is also
        // where the overbar starts.
        const platform::dc::Point sign4[4] = {
            {x, t + (h - TwipsY(dc, 55)) * sign},
            {x + TwipsX(dc, 25), t + (h - TwipsY(dc, 85)) * sign},
            {x + TwipsX(dc, 55), t + h * sign},
            {x + TwipsX(dc, 110), t - TwipsY(dc, 20) * sign},
        };
        dc.polyline(sign4);
        DrawPart(dc, x + TwipsX(dc, 130), centre, t, split.first, script);
        // The radicand starts at 130 twips, so the bar runs about 20 past its end and matches the
        // width given by Measure.
        const int barEnd = x + radicand.cx + TwipsX(dc, 150);
        dc.moveTo(sign4[3].x, sign4[3].y);
        dc.lineTo(barEnd, sign4[3].y);
        x = barEnd;
        break;
    }
    default: {
        const Size content = Measure(dc, split.first, script);
        const char *open = split.op == Op::Paren ? "(" : (split.op == Op::Brace ? "{" : "|");
        const char *close = split.op == Op::Paren ? ")" : (split.op == Op::Brace ? "}" : "|");
        // Both widths are taken in the surrounding font, before the tall one is selected, and they
        // set how far x advances.
        const int openWidth = dc.textExtent(open).cx;
        const int closeWidth = dc.textExtent(close).cx;
        LogFont tall = dc.currentFont();
        // Stretches the brackets to the height of their content; the minimum of 1 keeps an empty
        // argument from producing a height of 0.
        tall.height = std::max(content.cy, 1);
        tall.width = 0;
        const int glyphTop = centre - content.cy * sign / 2;
        const LogFont main = dc.selectFont(tall);
        dc.textOut(x, glyphTop, open);
        // The content must be drawn in the surrounding font, so the tall font is selected only
        // around each bracket.
        dc.selectFont(main);
        x = DrawPart(dc, x + openWidth, centre, glyphTop, split.first, script);
        dc.selectFont(tall);
        dc.textOut(x, glyphTop, close);
        dc.selectFont(main);
        x += closeWidth;
        break;
    }
    }
    return DrawPart(dc, x, centre, top, text.substr(split.end), script);
}
