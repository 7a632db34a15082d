/*
 * Fixes the exact results of the report helpers for parameters, units, geometry, Shift-JIS text,
 * paths and system queries. Many tests are tables run through one loop that prints the failing
 * input. Outputs often start from a recognisable value, so that a call which should leave them
 * alone is caught when it does not. The second byte of a Shift-JIS character can equal "\", "{",
 * "}" or "@", and the helpers must not take it for markup or a separator. The path and status
 * helpers ask a host object that has to be set before they are used.
 */
#include "viewer/report/CMyString.h"
#include "viewer/report/Helpers.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using platform::sjis::sj;

struct ParamCase {
    std::string line;
    std::string key;
    bool found;
    std::string value;
};

TEST(GetParamTest, FirstOccurrenceAndNestedMarkup)
{
    const std::string bra = sj(u8"表") + "{"; // 0x95 0x5C then a brace
    // A value runs to the first ";" outside braces, to a newline or to the end of the line. In
    // "a}}{@b;c};d" the two loose "}" do not push the depth below 0, so "{" opens depth 1, the ";"
    // inside is kept and the one after "}" ends the value. A ";" directly after "@" does not end
    // it either.
    const ParamCase cases[] = {
        {"@Font;FontSize=12;", "Size", true, "12"},        // key inside a longer key
        {"@Title;Text=Size=3;", "Size", true, "3"},        // key inside a value
        {"@Font;Key=;", "Key", true, ""},
        {"@Font;Key=", "Key", true, ""},
        {"@Font;Key=a\nb", "Key", true, "a"},
        {"@Font;key=1;", "Key", false, "preset"},
        {"@Font;UnderLine=1;", "Underline", false, "preset"},
        {"@Font;Text=a@;b;", "Text", true, "a@;b"},
        {"@Font;Text={@b;x;y};z", "Text", true, "{@b;x;y}"},
        {"@Font;Text=@^{a;b};c", "Text", true, "@^{a;b}"},
        {"@Font;Text=@_{a;b};c", "Text", true, "@_{a;b}"},
        {"@Font;Text=@RFont{x;y};z", "Text", true, "@RFont{x;y}"},
        {"@Font;Text=a}b;c", "Text", true, "a}b"},          // "}" at depth 0
        {"@Font;Text=a}}{@b;c};d", "Text", true, "a}}{@b;c}"},
        {"@Font;Text=" + sj(u8"ソ") + ";x", "Text", true, sj(u8"ソ")},
        {"@Font;Text={@b;" + bra + "x;y};z", "Text", true, "{@b;" + bra + "x;y}"},
        {"@Font;Text=no end", "Text", true, "no end"},
        // Trail bytes "{" (ボ 0x83 0x7B), "}" (マ 0x83 0x7D) and "@" (ァ 0x83 0x40)
        // are no markup.
        {"@Font;Text=" + sj(u8"ボ") + "@x;y", "Text", true, sj(u8"ボ") + "@x"},
        {"@Font;Text={@b;" + sj(u8"マ") + ";x};y", "Text", true, "{@b;" + sj(u8"マ") + ";x}"},
        {"@Font;Text=" + sj(u8"ァ") + ";x", "Text", true, sj(u8"ァ")},
        {"@Font;FontSize=12;Size=10;", "FontSize", true, "12"},
    };
    for (const auto &c : cases) {
        // A miss must leave the output as it was, so v is filled again for each case.
        std::string v = "preset";
        EXPECT_EQ(GetParam(c.line, c.key, v), c.found) << c.line;
        EXPECT_EQ(v, c.value) << c.line;
    }
    // A key whose bytes start inside a double-byte character is not found:
    // "表" is 0x95 0x5C, so "\=" must not match its trail byte.
    std::string v = "preset";
    EXPECT_FALSE(GetParam("@Font;" + sj(u8"表") + "=1;", "\\", v));
}

TEST(GetParamTest, KeyedLineFindsEachKeyWhereGetParamDoes)
{
    const std::vector<std::string> lines = {
        "@Title;Section=2;Text=Size=3;FontSize=9;",   // keys inside a value
        "@Title;FontSize=12;Text=a;",                  // "Size" inside "FontSize="
        "@Title;XSection=5;Section=3;Text=b;Scale=1.5;Align=center;",
        "@Title;" + sj(u8"表") + "=1;\\=2;Section=3;", // "\" as a trail byte, then a key
        "@Title;Text=" + sj(u8"ソ") + "Section=1;LeftMargin=4;ExternalLeading=-2;",
        "@Title;Text={@b;Section=9;x};Section=1;",
        "@Title;Text=" + sj(u8"ア") + "lign=right;Align=center;", // "A" as a trail byte (0x83 0x41)
        "@Title;\x81Section=2;\x81\x81Section=3;",  // a lead byte takes a key's first letter
        "@Title;\x81\x81\x81Text=1;\x81;Text=2;",  // an odd run of lead bytes; a lead byte alone
        "@Title;Text=a;Section",                       // a key without "=" at the end
        "@Title;Text=a;Section=",
        "",
    };
    const char *named[] = {"Section", "Text", "ExternalLeading", "LeftMargin", "Align", "FontSize", "Size", "Scale"};
    const char *asked[] = {"Section", "Text", "ExternalLeading", "LeftMargin", "Align", "FontSize",
                           "Size",    "Scale", "\\",              "XSection"}; // the last two not named
    const LineKeys all = {named[0], named[1], named[2], named[3], named[4], named[5], named[6], named[7]};
    for (const std::string &line : lines) {
        // GetParam is the reference: KeyedLine has to give the same result and the same output,
        // also for keys it was not told about.
        const KeyedLine keys(line, all);
        for (const char *key : asked) {
            std::string want = "preset", got = "preset";
            EXPECT_EQ(keys.Get(key, got), GetParam(line, key, want)) << line << " " << key;
            EXPECT_EQ(got, want) << line << " " << key;
            int wantInt = -7, gotInt = -7;
            EXPECT_EQ(keys.GetInt(key, gotInt), GetParamInt(line, key, wantInt)) << line << " " << key;
            EXPECT_EQ(gotInt, wantInt) << line << " " << key;
            double wantReal = -7, gotReal = -7;
            EXPECT_EQ(keys.GetDouble(key, gotReal), GetParamDouble(line, key, wantReal)) << line << " " << key;
            EXPECT_EQ(gotReal, wantReal) << line << " " << key;
        }
    }
    // "FontSize" is not among these keys, yet "Size" still has to be found at its end, as GetParam
    // does.
    const LineKeys sizeAndText = {"Size", "Text"};
    const KeyedLine keys(lines[1], sizeAndText);
    std::string size;
    EXPECT_TRUE(keys.Get("Size", size));
    EXPECT_EQ(size, "12");
    // A key whose first byte cannot trail stands after a lead byte alone.
    const LineKeys digitKey = {"9x"};
    // The literal is split because the hex escape would otherwise take in the 9. 0x39 is no valid
    // second byte, so 0x81 stays alone and the key after it counts.
    const std::string afterLead = "@Title;\x81" "9x=5;";
    std::string nine, nineWant;
    EXPECT_TRUE(KeyedLine(afterLead, digitKey).Get("9x", nine));
    EXPECT_TRUE(GetParam(afterLead, "9x", nineWant));
    EXPECT_EQ(nine, nineWant);
    const LineKeys alignOnly = {"Align"};
    // The bytes spell "Align=right" after 0x83, but that "A" is the second half of a character, so
    // the first real "Align" is the one with center.
    const KeyedLine trail(lines[6], alignOnly);
    std::string align;
    EXPECT_TRUE(trail.Get("Align", align));
    EXPECT_EQ(align, "center");
}

TEST(GetParamTest, TypedVariants)
{
    // "x" is no number and gives 0 with a true result, since the key exists. 99999999999 is held
    // at the int maximum, while -3 read as unsigned wraps around.
    const std::string line = "@Grap=a.dxf;Width=12;Neg=-3;Scale=1.5;Bad=x;Big=99999999999;";
    int i = 7;
    EXPECT_TRUE(GetParamInt(line, "Width", i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(GetParamInt(line, "Bad", i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(GetParamInt(line, "Big", i));
    EXPECT_EQ(i, 2147483647);
    i = 7;
    EXPECT_FALSE(GetParamInt(line, "Height", i));
    EXPECT_EQ(i, 7);
    unsigned u = 0;
    EXPECT_TRUE(GetParamUInt(line, "Neg", u));
    EXPECT_EQ(u, static_cast<unsigned>(-3));
    long l = 0;
    EXPECT_TRUE(GetParamLong(line, "Neg", l));
    EXPECT_EQ(l, -3);
    double d = 0;
    EXPECT_TRUE(GetParamDouble(line, "Scale", d));
    EXPECT_DOUBLE_EQ(d, 1.5); // C locale whatever LC_ALL says
    float f = 0;
    EXPECT_TRUE(GetParamFloat(line, "Scale", f));
    EXPECT_FLOAT_EQ(f, 1.5f);
}

TEST(GetParamTest, RemoveParam)
{
    // Removal takes the key, its value and the ";" behind it. At the end of the line there is none
    // behind, so the one in front stays. A braced value goes as a whole, as in GetParam.
    const struct {
        std::string in, key;
        bool removed;
        std::string out;
    } cases[] = {
        {"@Font;Size=3;Text=a", "Size", true, "@Font;Text=a"},
        {"@Font;Text=a;Size=3", "Size", true, "@Font;Text=a;"},
        {"@Font;Text={@b;x};y", "Text", true, "@Font;y"},
        {"@Font;Text=a", "Size", false, "@Font;Text=a"},
    };
    for (const auto &c : cases) {
        std::string s = c.in;
        EXPECT_EQ(RemoveParam(s, c.key), c.removed) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(HelpersTest, Round45AndUnits)
{
    const struct {
        double x;
        // Rounding moves away from zero from a fraction of .45 on: 2.44 gives 2 and 2.45 gives 3,
        // with negatives mirrored.
        int r;
    } rounds[] = {{2.44, 2}, {2.45, 3}, {-2.44, -2}, {-2.45, -3}, {0.0, 0}, {2.999, 3}, {-0.5, -1}};
    for (const auto &c : rounds)
        EXPECT_EQ(Round45(c.x), c.r) << c.x;
    const struct {
        double mm;
        // One unit is a hundredth of an inch: 10 mm is 10 / 25.4 * 100 = 39.37, giving 39.
        int lo;
    } mm[] = {{1, 4}, {6, 24}, {10, 39}, {25.4, 100}};
    for (const auto &c : mm)
        EXPECT_EQ(MmToLoEnglish(c.mm), c.lo) << c.mm;
    // The input is in tenths of a point: 105 is 10.5 / 72 * 100 = 14.58, giving 15.
    EXPECT_EQ(PtTenthsToLoEnglish(105), 15);
    EXPECT_EQ(PtTenthsToLoEnglish(90), 13);
    EXPECT_DOUBLE_EQ(LoEnglishToMm(100), 25.4);

    // Margins 10, 20, 10, 20 mm on A4 (827 x 1169) with offsets 25, 30.
    LogRect r{10, 20, 10, 20};
    // r goes in as margins in mm and comes out as a rectangle with y pointing up. 10 mm is 39
    // units and 20 mm is 79, so the result is 14, -49, 763, -1060.
    MarginsToLoEnglishRect(r, 25, 30, 827, 1169);
    EXPECT_EQ(r, (LogRect{39 - 25, -(79 - 30), 827 - 25 - 39, 79 + 30 - 1169}));

    // Numbers outside the table, such as 7 and -1, get the same width as 0.
    const int pens[][2] = {{0, 10}, {1, 20}, {4, 60}, {6, 120}, {7, 10}, {-1, 10}};
    for (const auto &p : pens)
        EXPECT_EQ(DxfPenWidth(p[0]), p[1]);
}

TEST(HelpersTest, GeometryYUp)
{
    LogPoint p;
    RotatePoint(p, {100, 0}, 90);
    EXPECT_EQ(p, (LogPoint{0, 100}));
    RotatePoint(p, {100, 50}, 180);
    EXPECT_EQ(p, (LogPoint{-100, -49})); // -49.99999... truncated toward zero
    LogRect b;
    // A quarter turn sends (x, y) to (-y, x), so the corner (100, -50) lands on (50, 100) and the
    // box spans 0 to 50 across and 0 to 100 up.
    RotatedBoundingRect(b, {0, 0, 100, -50}, 90);
    EXPECT_EQ(b, (LogRect{0, 100, 50, 0}));
    // Turned points beyond the int range stay at its ends.
    RotatePoint(p, {INT_MAX, INT_MAX}, 45);
    EXPECT_EQ(p.y, INT_MAX);
    EXPECT_LT(std::abs(p.x), 1000);
    RotatePoint(p, {INT_MIN + 1, INT_MIN + 1}, 45);
    // The lower end is INT_MIN + 1, which can still be negated within an int.
    EXPECT_EQ(p.y, INT_MIN + 1);
    RotatedBoundingRect(b, {-INT_MAX, INT_MAX, INT_MAX, -INT_MAX}, 30);
    EXPECT_EQ(b, (LogRect{INT_MIN + 1, INT_MAX, INT_MAX, INT_MIN + 1}));
    const struct {
        double v;
        int r;
    } truncs[] = {{2.9, 2}, {-2.9, -2}, {3e9, INT_MAX}, {-3e9, INT_MIN + 1}, {NAN, 0}, {INFINITY, INT_MAX}};
    for (const auto &c : truncs)
        EXPECT_EQ(TruncToInt(c.v), c.r) << c.v;

    // An empty r is replaced, not joined, or the point 0, 0 would be pulled in. With y up, the
    // union takes the larger top and the smaller bottom: 20 and -5 in the second call.
    LogRect r{0, 0, 0, 0};
    MergeRect(r, {10, 20, 30, 5});
    EXPECT_EQ(r, (LogRect{10, 20, 30, 5}));
    MergeRect(r, {5, 10, 20, -5});
    EXPECT_EQ(r, (LogRect{5, 20, 30, -5}));
    MergeRect(r, {50, 50, 50, 60}); // empty other
    EXPECT_EQ(r, (LogRect{5, 20, 30, -5}));

    // -1 marks a side that is too small, here 1, and 1 a side that is too large. The direction
    // does not matter: 0 to -40000 counts as 40000.
    EXPECT_EQ(CheckArcSize(0, 0, 10, 1), -1);
    EXPECT_EQ(CheckArcSize(0, 0, 1, 10), -1);
    EXPECT_EQ(CheckArcSize(0, 0, 40000, 10), 1);
    EXPECT_EQ(CheckArcSize(0, 0, 10, -40000), 1);
    EXPECT_EQ(CheckArcSize(0, 0, 10, -10), 0);
}

TEST(HelpersTest, ShiftJisText)
{
    const std::string hyo = sj(u8"表"); // 0x95 0x5C
    const std::string so = sj(u8"ソ");  // 0x83 0x5C
    ASSERT_EQ(hyo, "\x95\x5C");
    EXPECT_TRUE(IsLeadByte(hyo.c_str()));
    EXPECT_FALSE(IsLeadByte("\x95\x20"));
    EXPECT_FALSE(IsLeadByte("\x95")); // the NUL is no trail byte
    EXPECT_EQ(CountChars("a" + hyo + so + "b"), 4);
    EXPECT_EQ(CountChars("\x95"), 1);
    EXPECT_EQ(FindFrom("a" + hyo + "\\x\\", "\\", 0), 3); // not the trail byte at 2
    EXPECT_EQ(FindFrom("abcabc", "bc", 2), 4);
    EXPECT_EQ(FindFrom("abc", "z", 0), -1);

    // IsNumericText looks at which characters occur, not at their order, so a trailing "-" and an
    // empty text pass.
    EXPECT_TRUE(IsNumericText("+1,234.5-"));
    EXPECT_TRUE(IsNumericText(""));
    EXPECT_FALSE(IsNumericText("1e5"));
    EXPECT_TRUE(IsHexText("09afAF"));
    EXPECT_FALSE(IsHexText("0x1"));

    std::string t = "\"x\"";
    EXPECT_EQ(TrimChar(t, '"'), 2);
    EXPECT_EQ(t, "x");
    t = "x";
    EXPECT_EQ(TrimTrailingChar(t, '"'), 0);
    t = so; // the trail byte 0x5C is not a backslash
    EXPECT_EQ(TrimTrailingChar(t, '\\'), 0);
    EXPECT_EQ(t, so);
    t = so + "\\";
    EXPECT_EQ(TrimTrailingChar(t, '\\'), 1);
    EXPECT_EQ(t, so);
    t.clear();
    EXPECT_EQ(TrimChar(t, 'a'), 0);

    t = "&PAGE/&PAGE";
    EXPECT_EQ(ReplaceAll(t, "&PAGE", "12"), 2);
    EXPECT_EQ(t, "12/12");
    t = "aaa";
    // Text that was put in is not searched again: three matches, six letters. An empty search text
    // matches nothing.
    EXPECT_EQ(ReplaceAll(t, "a", "aa"), 3);
    EXPECT_EQ(t, "aaaaaa");
    EXPECT_EQ(ReplaceAll(t, "", "x"), 0);
    t = hyo + "\\";
    EXPECT_EQ(ReplaceAll(t, "\\", "/"), 1);
    EXPECT_EQ(t, hyo + "/");
}

TEST(HelpersTest, FindInlineMarkup)
{
    const struct {
        std::string text;
        bool found;
        // In the first row the earliest marker starts at 2, its "}" stands at 10 and "@RFont" is 6
        // bytes long. Without a brace, "@b;" ends at its own ";", while "@ForeColor" and "@n;"
        // give the text length, 16 and 7.
        int start, end, kind, length;
    } cases[] = {
        {"ab@RFont{x}c@^{2}", true, 2, 10, 3, 6},
        {"x@_{i}", true, 1, 5, 2, 2},
        {"@b;bold", true, 0, 2, 5, 3},
        {"@ForeColor=red;x", true, 0, 16, 4, 10},
        {"ab@n;cd", true, 2, 7, 9, 3},
        {"plain", false, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        int s = 0, e = 0, k = 0, n = 0;
        EXPECT_EQ(FindInlineMarkup(c.text, s, e, k, n), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(s, c.start) << c.text;
            EXPECT_EQ(e, c.end) << c.text;
            EXPECT_EQ(k, c.kind) << c.text;
            EXPECT_EQ(n, c.length) << c.text;
        }
    }
}

TEST(HelpersTest, AlignmentCodesAndCellSuffix)
{
    // Digits before the letter are skipped, as in "3t". Horizontal and vertical letters share the
    // codes 0 to 3, and -1 stands for none, which AlignCommand turns into center.
    EXPECT_EQ(AlignCode("l"), 0);
    EXPECT_EQ(AlignCode("3t"), 0);
    EXPECT_EQ(AlignCode("c"), 1);
    EXPECT_EQ(AlignCode("b"), 2);
    EXPECT_EQ(AlignCode("e"), 3);
    EXPECT_EQ(AlignCode("x"), -1);
    EXPECT_EQ(AlignCode(""), -1);
    EXPECT_EQ(AlignCommand(0), "@Align=left;");
    EXPECT_EQ(AlignCommand(2), "@Align=right;");
    EXPECT_EQ(AlignCommand(3), "@Align=equally;");
    EXPECT_EQ(AlignCommand(-1), "@Align=center;");
    EXPECT_EQ(HAlignLetter(0) + HAlignLetter(1) + HAlignLetter(2) + HAlignLetter(3), "lcre");
    EXPECT_EQ(VAlignLetter(0) + VAlignLetter(1) + VAlignLetter(2) + VAlignLetter(3), "tcbe");

    const struct {
        std::string in, out;
        // The suffix is "@", column span and letter, then "/", row span and letter: "x@2r/3t"
        // gives 2, 2, 3, 0. A missing span, or the -2 in "x@-2r", becomes 1 and a missing letter
        // -1.
        int colSpan, hCode, rowSpan, vCode;
    } cases[] = {
        {"abc", "abc", 1, -1, 1, -1},
        {"12@0x", "12@0x", 1, -1, 1, -1},
        {"x@l", "x", 1, 0, 1, -1},
        {"x@2r/3t", "x", 2, 2, 3, 0},
        {"x@3c/2b  ", "x", 3, 1, 2, 2},
        {"x@/t", "x", 1, -1, 1, 0},
        {"x@2", "x", 2, -1, 1, -1},
        {"mail@box", "mail", 1, -1, 1, -1},
        {"x@-2r", "x", 1, 2, 1, -1},
        // "ソ" then "@" as its own byte: 0x83 0x40 would be one character.
        {sj(u8"ソ") + "@r", sj(u8"ソ"), 1, 2, 1, -1},
        {"\x83\x40r", "\x83\x40r", 1, -1, 1, -1},
    };
    for (const auto &c : cases) {
        std::string cell = c.in;
        // The zeros differ from the defaults 1 and -1, so a plain cell such as "abc" shows that
        // the outputs are written there too.
        int cs = 0, h = 0, rs = 0, v = 0;
        ParseCellSuffix(cell, cs, h, rs, v);
        EXPECT_EQ(cell, c.out) << c.in;
        EXPECT_EQ(cs, c.colSpan) << c.in;
        EXPECT_EQ(h, c.hCode) << c.in;
        EXPECT_EQ(rs, c.rowSpan) << c.in;
        EXPECT_EQ(v, c.vCode) << c.in;
    }
}

TEST(HelpersTest, MyStringIsNumber)
{
    // Unlike IsNumericText, this checks the form: at most one sign, in front, at most one point
    // and at least one digit. Commas are passed over, so ",1," counts.
    for (const char *yes : {"1,23.4", "-3", "+5", "0", ",1,"})
        EXPECT_TRUE(CMyString(yes).IsNumber()) << yes;
    for (const char *no : {"3-", "+-3", "1.2.3", ".", "", "1e3", " 1"})
        EXPECT_FALSE(CMyString(no).IsNumber()) << no;
}

// Plays the program behind the helpers: folders come from fields a test can change between calls,
// and status texts are kept in the order they arrive.
class FolderHost : public IHelperHost {
public:
    std::string source, settings;
    std::vector<std::pair<int, std::string>> status;
    bool window = true;
    std::string sourceFolder() const override { return source; }
    std::string settingsFolder() const override { return settings; }
    int defaultCharHeight() const override { return 15; }
    bool hasMainWindow() const override { return window; }
    void setStatusPaneText(int pane, const std::string &text) override { status.emplace_back(pane, text); }
    std::string loadResourceString(unsigned id) const override { return id == kIdleStatusTextId ? "Ready" : ""; }
};

TEST(HelpersTest, PathParts)
{
    const std::string hyo = sj(u8"表");
    EXPECT_EQ(GetFolderPart("C:\\a\\b.dxf"), "C:\\a");
    EXPECT_EQ(GetFolderPart("b.dxf"), "");
    EXPECT_EQ(GetFilePart("C:\\a\\b.dxf"), "b.dxf");
    EXPECT_EQ(GetFilePart("/tmp/x/b.dxf"), "b.dxf");
    EXPECT_EQ(GetFilePart("b.dxf"), "b.dxf");
    EXPECT_EQ(GetFilePart("d\\" + hyo + ".dxf"), hyo + ".dxf"); // trail 0x5C is no separator
    // The bytes are 0x95 0x5C 0x5C "x"; the split has to fall on the second 0x5C, or the character
    // would be cut in half.
    EXPECT_EQ(GetFolderPart(hyo + "\\x"), hyo);
    // The name is cut at its first point, not its last.
    EXPECT_EQ(GetBaseName("a\\b.tar.gz"), "b");
    EXPECT_EQ(GetBaseName("a\\noext"), "noext");
}

TEST(HelpersTest, MakeAbsolutePath)
{
    const std::string root = TestPaths::freshFolder("abs");
    const std::string src = root + "/rep/sub";
    const std::string settings = root + "/settings/";
    ASSERT_TRUE(platform::path::createFolder(root + "/rep"));
    ASSERT_TRUE(platform::path::createFolder(src));
    ASSERT_TRUE(platform::path::createFolder(settings));
    TestPaths::writeBytes(settings + "logo.bmp", "x");
    TestPaths::writeBytes(src + "/fig.dxf", "x");
    FolderHost host;
    host.source = src;
    host.settings = settings;
    SetHelperHost(&host);
    // A name found only in the settings folder resolves there, and one found in neither falls back
    // to the source folder. "..\" takes one level off the source folder, so "/rep/sub" becomes
    // "/rep"; with "nosep" there is no level to take off and the answer is empty.
    EXPECT_EQ(MakeAbsolutePath("fig.dxf"), src + "\\fig.dxf");
    EXPECT_EQ(MakeAbsolutePath("logo.bmp"), settings + "logo.bmp");
    EXPECT_EQ(MakeAbsolutePath("missing.bmp"), src + "\\missing.bmp");
    EXPECT_EQ(MakeAbsolutePath("..\\up.dxf"), root + "/rep\\up.dxf");
    EXPECT_EQ(MakeAbsolutePath("D:\\x.dxf"), "D:\\x.dxf");
    EXPECT_EQ(MakeAbsolutePath("\\\\srv\\x.dxf"), "\\\\srv\\x.dxf");
    host.source = "nosep";
    EXPECT_EQ(MakeAbsolutePath("..\\up.dxf"), "");

    SetStatusText(0, "busy");
    SetStatusTextId(0, kIdleStatusTextId);
    host.window = false;
    SetStatusText(0, "lost");
    // "lost" was sent while the host had no window, so it must not arrive.
    ASSERT_EQ(host.status.size(), 2u);
    EXPECT_EQ(host.status[0].second, "busy");
    EXPECT_EQ(host.status[1].second, "Ready");
    // The host is a local of this test, so it has to be unset before it goes out of scope.
    SetHelperHost(nullptr);
    SetStatusText(0, "no host"); // nothing happens
}

TEST(HelpersTest, MakeUniqueNameClaimsInOrder)
{
    const std::string root = TestPaths::freshFolder("uniq") + "/";
    // Takes 35 of the 36 one-character endings and leaves "z", so the second call below has to
    // move on to two characters.
    for (char c : std::string("0123456789abcdefghijklmnopqrstuvwxy"))
        TestPaths::writeBytes(root + "base" + c, "");
    EXPECT_EQ(MakeUniqueName(root + "base"), root + "basez");
    EXPECT_EQ(MakeUniqueName(root + "base"), root + "base00"); // claimed, so the next differs
    EXPECT_TRUE(platform::path::isPlainFile(root + "base00"));
    const std::string folder = MakeUniqueName(root + "~RkMelt", UniqueCreate::Folder);
    EXPECT_EQ(folder, root + "~RkMelt0");
    EXPECT_TRUE(platform::path::isFolder(folder));
    EXPECT_EQ(MakeUniqueName(root + "RKF", UniqueCreate::File, ".RKF"), root + "RKF0.RKF");
    // Nothing can be claimed in a folder that does not exist, so the result is empty.
    EXPECT_EQ(MakeUniqueName(root + "no/such/dir/x"), "");
}

TEST(HelpersTest, SystemQueries)
{
    EXPECT_EQ(GetFileVersionString("/no/such/file"), "");
    using platform::registry::Hive;
    EXPECT_FALSE(RegKeyExists(Hive::LocalMachine, "SOFTWARE\\QBX\\NoSuchKey"));
    // The key is created first and then asked for in lower case, since registry key names ignore
    // case.
    ASSERT_TRUE(platform::registry::Key::create(Hive::CurrentUser, "Software\\QBX\\Orvin").isValid());
    EXPECT_TRUE(RegKeyExists(Hive::CurrentUser, "software\\qbx\\orvin"));
}

}
