/*
 * Drives the report helpers with numbers at and past the ends of their types, and with lines mixed
 * from random bytes and markup pieces. Many results are dropped, because those calls only have to
 * come back; the checks that remain cover what must hold whatever the input, such as offsets lying
 * inside the text.
 */
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "robust/Mutator.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

// Numbers from damaged reports at the ends of their ranges: the unit
// conversions, parameter readers and shape helpers answer without wrapping.
TEST(HelpersRobust, ValuesAtTheEndsOfTheirRanges)
{
    // Converting NAN, an infinity or 3e9 to int without a check is undefined in C++. -0.45 lies on
    // the limit where Round45 moves away from zero.
    const double reals[] = {-1e300, -3e9, -2147483648.0, -0.45, 0, 2147483647.0, 3e9, 1e300, NAN, INFINITY, -INFINITY};
    platform::dc::LayoutDc dc;
    for (double v : reals) {
        MmToLoEnglish(v);
        PtTenthsToLoEnglish(v);
        Round45(v);
        TruncToInt(v);
        InchToDeviceX(v, dc);
        InchToDeviceY(v, dc);
        MmToDeviceX(v, dc);
        MmToDeviceY(v, dc);
        PtToDeviceY(v, dc);
        LogSize s;
        InchToDevice(s, v, -v, dc);
        PtToDevice(s, v, -v, dc);
        MmToDevice(s, v, -v, dc);
        LogPoint p;
        RotatePoint(p, {INT_MAX, INT_MIN}, v);
        LogRect r;
        RotatedBoundingRect(r, {INT_MIN, INT_MAX, INT_MAX, INT_MIN}, v);
    }
    const int ints[] = {INT_MIN, INT_MIN + 1, -32768, -1, 0, 1, 32767, INT_MAX - 1, INT_MAX};
    for (int a : ints) {
        LoEnglishToMm(a);
        DxfPenWidth(a);
        for (int b : ints) {
            // With a = INT_MIN and b = INT_MAX the width b - a is 4294967295, more than an int
            // holds; swapped values give an inverted rectangle and equal ones an empty one.
            LogRect r{a, b, b, a};
            MarginsToLoEnglishRect(r, a, b, b, a);
            CheckArcSize(a, b, b, a);
            LogRect m{a, b, b, a};
            MergeRect(m, LogRect{b, a, a, b});
        }
    }
    // Boxes as the arc drawing lets through (at most 32767 wide), anywhere.
    for (int a : ints) {
        // Moves the box inward so that left + 32767 and top - 32767 below stay within int: INT_MAX
        // becomes INT_MAX - 32767.
        const int left = a > INT_MAX - 32767 ? INT_MAX - 32767 : a;
        const int top = a < INT_MIN + 32767 ? INT_MIN + 32767 : a;
        EXPECT_FALSE(ArcFallbackPolyline(left, top, left + 32767, top - 32767).empty());
    }
    const char *numbers[] = {"99999999999999999999", "-99999999999999999999", "1e999", "-1e999", "nan", "0x7fffffff",
                             "2147483648", "-2147483649", "", "-", "+", "1e-999"};
    for (const char *n : numbers) {
        const std::string line = std::string("@Font;Size=") + n + ";Width=" + n + ";Height=" + n + ";Align=" + n + ";";
        int i = 0;
        unsigned u = 0;
        long l = 0;
        float f = 0;
        double d = 0;
        // True means that the key was found, not that its value is a number, so an empty value or
        // a lone "-" returns true too.
        EXPECT_TRUE(GetParamInt(line, "Size", i));
        EXPECT_TRUE(GetParamUInt(line, "Width", u));
        EXPECT_TRUE(GetParamLong(line, "Height", l));
        EXPECT_TRUE(GetParamFloat(line, "Size", f));
        EXPECT_TRUE(GetParamDouble(line, "Size", d));
        GetFontSizeParam(dc, line);
        GetScaledFontSize(dc, line);
        AlignCode(n);
        std::string cell = std::string("x") + n + "$c" + n;
        int span = 0, h = 0, rows = 0, v = 0;
        ParseCellSuffix(cell, span, h, rows, v);
    }
}

// Report lines of random bytes and markup pieces through the line helpers:
// every offset they give lies inside the text.
TEST(HelpersRobust, MutatedLinesThroughTheLineHelpers)
{
    const std::vector<std::string> tokens = {"@^", "@_", "@RFont", "@ForeColor", "@b;", "@", "{", "}", ";", "=",
                                             "Text=", "Size=", "\n", "\x81", "\x81\x5C", "\\", "/", "$", "-", "."};
    robust::Mutator mutator(808u, tokens);
    const std::string seed = "@Font;Size=10.5;Text={@^x@_y};Align=c;@RFont;@ForeColor=255;@b;\\sub/file.txt\n";
    for (int round = 0; round < 3000; ++round) {
        // Mutation starts from the same seed text in each round, so changes do not pile up.
        std::string line = mutator.mutate(seed);
        std::string value;
        int i = 0;
        GetParam(line, "Text", value);
        GetParamInt(line, "Size", i);
        // The start runs from 0 to size + 1, so the end of the text and one place past it are
        // tried too.
        ExtractParamValue(line, static_cast<size_t>(round) % (line.size() + 2));
        int start = 0, end = 0, kind = 0, marker = 0;
        if (FindInlineMarkup(line, start, end, kind, marker)) {
            // The end is the first "}" of the whole line, which may stand before the marker.
            EXPECT_GE(start, 0) << round;
            EXPECT_LT(start, static_cast<int>(line.size())) << round;
            EXPECT_GE(end, 0) << round;
            EXPECT_LE(end, static_cast<int>(line.size())) << round;
        }
        // The start runs from -2 to 4. A miss gives -1, which passes the check as well.
        const int found = FindFrom(line, "=", round % 7 - 2);
        EXPECT_LT(found, static_cast<int>(line.size())) << round;
        EXPECT_LE(CountChars(line), static_cast<int>(line.size())) << round;
        IsNumericText(line);
        IsHexText(line);
        for (size_t pos = 0; pos <= line.size(); ++pos)
            IsLeadByte(std::string_view(line), pos);
        GetFolderPart(line);
        GetFilePart(line);
        GetBaseName(line);
        // The next calls change their argument, so they get a copy and line keeps its size for the
        // comparison.
        std::string copy = line;
        RemoveParam(copy, "Size");
        EXPECT_LE(copy.size(), line.size()) << round;
        TrimChar(copy, ';');
        // The replacement contains the search text, so the search must not resume inside what it
        // has just put in.
        ReplaceAll(copy, "@", "@@");
        int span = 0, h = 0, rows = 0, v = 0;
        // This may shorten line itself, so it comes last.
        ParseCellSuffix(line, span, h, rows, v);
    }
}
