/*
 * Checks the text work file, from reading raw lines up to parsing single records. The first test
 * drives WorkFileReader over real files in a fresh folder; the others pass strings straight to the
 * classify, parse and format functions. Expected strings are spelled out in full, so a changed
 * field order, separator or padding shows up here.
 */
#include "viewer/report/WorkFile.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using platform::sjis::fromUtf8;

namespace {

std::string cp932Path(const std::string &os)
{
    return platform::path::fromOsName(os);
}

}

TEST(WorkFile, TruncatedPageEndAndLongLines)
{
    std::string path = TestPaths::freshFolder("wf") + "/cut.tmp";
    TestPaths::writeBytes(path, " 1\n@Frame=1;\n 0\n");
    WorkFileReader r;
    ASSERT_TRUE(r.Open(cp932Path(path)));
    PageEndRecord end;
    // The record breaks off too early, so the read reports failure, yet frameMode is expected to
    // hold 1: a false result does not mean an untouched record.
    EXPECT_FALSE(ReadPageEndRecord(r, end));
    EXPECT_EQ(end.frameMode, 1);

    // ReadLine hands out at most 8191 bytes at a time, so 9000 letters come as 8191 and then 809
    // plus the newline, which stays in the line. The last line has no newline and is still
    // returned.
    std::string longLine(9000, 'a');
    TestPaths::writeBytes(path, longLine + "\nb");
    ASSERT_TRUE(r.Open(cp932Path(path)));
    std::string line;
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line.size(), 8191u);
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, std::string(809, 'a') + "\n");
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(r.ReadLine(line));
    EXPECT_FALSE(r.Seek(-1));
}

TEST(WorkFile, LinesAreRecognisedInTableOrder)
{
    // Rows whose beginnings overlap depend on the order: "@TitlePage_Begin;" also starts with
    // "@Title", so the longer form has to be tried first.
    struct {
        const char *line;
        WorkLineKind kind;
    } cases[] = {
        {"@dmyline_nodisplineCount", WorkLineKind::Placeholder},
        {"@TitlePage_Begin;", WorkLineKind::TitlePage},
        {"@TitlePage_Begin", WorkLineKind::FontText}, // without ";" it is a "@Title" line
        {"@Frame=1;", WorkLineKind::FrameOrLogo},
        {"@Logo=1;", WorkLineKind::FrameOrLogo},
        {"@Contents_Begin;beginLine=1;", WorkLineKind::Contents},
        {"@Grap=a.dxf;", WorkLineKind::Figure},
        {"@Grap_NEW=a.bmp;", WorkLineKind::Figure},
        {"@Chart_Begin;Name=x;", WorkLineKind::Table},
        {"@Font;Text=a", WorkLineKind::FontText},
        {"@Title;Text=a", WorkLineKind::FontText},
        {"@Textbox;Text=a", WorkLineKind::Textbox},
        {"@Line;Left=1;", WorkLineKind::Shape},
        {"@Box;", WorkLineKind::Shape},
        {"@Circle;", WorkLineKind::Shape},
        {"@Hyou_Begin;", WorkLineKind::RuledBlock},
        {"@equation_Begin;", WorkLineKind::Equation},
        {"Page End!!! Page Parameter\n", WorkLineKind::PageEnd},
        {"@DefaultFont;", WorkLineKind::DefaultFont},
        {"@font;Text=a", WorkLineKind::Text}, // case-sensitive
        {" @Font;", WorkLineKind::Text},
        {"", WorkLineKind::Text},
    };
    for (auto &c : cases)
        EXPECT_EQ(ClassifyWorkLine(c.line), c.kind) << c.line;
}

TEST(WorkFile, PositionRecords)
{
    EXPECT_EQ(FormatPositionRecord({1, -2, 15, 4, 5, std::nullopt}, false),
              "x=1;y=-2;height=15;external=4;interval=5\n");
    EXPECT_EQ(FormatPositionRecord({1, 2, 15, 4, 5, std::nullopt}, true), "y=2;x=1;height=15;external=4;interval=5\n");
    PositionRecord r;
    ASSERT_TRUE(ParsePositionRecord("y=2;x=1;height=15;external=4;interval=5\n", r));
    EXPECT_EQ(r, (PositionRecord{1, 2, 15, 4, 5, std::nullopt}));
    // r still holds the values of the parse before, so the zeros show that fields missing from the
    // line are reset.
    ASSERT_TRUE(ParsePositionRecord("interval=5;x=7", r));
    EXPECT_EQ(r, (PositionRecord{7, 0, 0, 0, 5, std::nullopt}));
    EXPECT_FALSE(ParsePositionRecord("text line", r));
}

TEST(WorkFile, PageParameterLine)
{
    // The fields are optional: a missing key (Width) and a refused value (FooterAlign=middle) both
    // come out empty.
    PageParameters p = ParsePageParameters(
        "@DefaultPage;Line=50;Tab=8;LineSpace=2;Header=&PAGE;HeaderAlign=center;FooterAlign=middle;"
        "TopMargin=25;BottomMargin=0;LeftMargin=-3;\n");
    EXPECT_EQ(p.Line, 50u);
    EXPECT_FALSE(p.Width);
    EXPECT_EQ(p.Tab, 8u);
    EXPECT_EQ(p.LineSpace, 2);
    EXPECT_FALSE(p.CharSpace);
    EXPECT_EQ(p.Header, "&PAGE");
    EXPECT_FALSE(p.Footer);
    EXPECT_EQ(p.HeaderAlign, 1);
    EXPECT_FALSE(p.FooterAlign); // unknown text leaves the mode
    EXPECT_EQ(p.TopMargin, 25);
    EXPECT_FALSE(p.BottomMargin); // 0 or less leaves the margin
    EXPECT_FALSE(p.LeftMargin);
    // The line spacing keeps its sign.
    p = ParsePageParameters("@DefaultPage;LineSpace=-30;\n");
    EXPECT_EQ(p.LineSpace, -30);
}

TEST(WorkFile, ColumnLines)
{
    ColumnLine c{3, {10, 20, 5}, 4, {0, 2}};
    EXPECT_EQ(FormatColumnLine(c), "Column=3;10;20;5;Switch=4;0;2;");
    ColumnLine back;
    ASSERT_TRUE(ParseColumnLine(FormatColumnLine(c) + "\n", back));
    EXPECT_EQ(back, c);

    // Mode 4 without list entries is read as mode 3, so the mode read can differ from the one
    // written.
    ASSERT_TRUE(ParseColumnLine("Column=2;7;8;Switch=4;\n", back));
    EXPECT_EQ(back.ruleMode, 3); // an empty list
    ASSERT_TRUE(ParseColumnLine("Column=3;7;Switch=2;", back)); // widths cut short
    EXPECT_EQ(back.widths, (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(back.ruleMode, 2);
    EXPECT_FALSE(ParseColumnLine("Column=3;1;2;3;\n", back));
    EXPECT_FALSE(ParseColumnLine("1;2;Switch=1;", back));
    EXPECT_FALSE(ParseColumnLine("Column=100;Switch=1;", back));
    EXPECT_FALSE(ParseColumnLine("Column=-1;Switch=1;", back));
    ASSERT_TRUE(ParseColumnLine("Column=99;Switch=0;", back));
    EXPECT_EQ(back.widths.size(), 99u);

    // The listed entry 1 is cleared; 7 and -1 match no column and leave entries 0 and 2 set. Entry
    // 3 lies past the three columns.
    RuleFlags top = TopRuleFlags({3, {1, 1, 1}, 4, {1, 7, -1}});
    EXPECT_EQ(top[0], 1);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(top[2], 1);
    EXPECT_EQ(top[3], 0);
}

TEST(WorkFile, RowKindsSetTheirRules)
{
    // Three columns: entries 0..6, even = vertical rules at boundaries 0..3,
    // odd = the rule below columns 0..2.
    struct {
        // Kind 0 sets every rule, 1 drops the inner verticals, 2 drops the rules below, 3 keeps
        // the two outer verticals, and 4 clears the entries listed after "4:". In "4:1,4,6,99;a;b"
        // entries 1, 4 and 6 become 0, while 99 lies past the row.
        int kind;
        const char *text;
        std::array<int, 7> expected;
    } cases[] = {
        {0, "", {1, 1, 1, 1, 1, 1, 1}},
        {1, "", {1, 1, 0, 1, 0, 1, 1}},
        {2, "", {1, 0, 1, 0, 1, 0, 1}},
        {3, "", {1, 0, 0, 0, 0, 0, 1}},
        {4, "4:1,4,6,99;a;b", {1, 0, 1, 1, 0, 1, 0}},
        {4, "4:;a", {1, 1, 1, 1, 1, 1, 1}},
    };
    for (auto &c : cases) {
        RuleFlags flags;
        ASSERT_TRUE(RowRuleFlags(c.kind, c.text, 3, flags)) << c.kind;
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(flags[i], c.expected[i]) << "kind " << c.kind << " entry " << i;
        // Three columns use 2 * 3 + 1 = 7 entries, so entry 7 is the first past the row.
        EXPECT_EQ(flags[7], 0);
    }
    RuleFlags flags;
    EXPECT_FALSE(RowRuleFlags(5, "", 3, flags));
    EXPECT_FALSE(RowRuleFlags(-1, "", 3, flags));
    // 500 columns would need 1001 entries. The last one set is 198 = 2 * 99, the right edge of 99
    // columns, which is also the largest count ParseColumnLine accepts here.
    ASSERT_TRUE(RowRuleFlags(0, "", 500, flags)); // bounded by the flag array
    EXPECT_EQ(flags[198], 1);
    EXPECT_EQ(flags[199], 0);
}

TEST(WorkFile, ContentsAndDefaultFontLines)
{
    EXPECT_EQ(FormatContentsBegin(12, 40), "@Contents_Begin;beginLine=12;endLine=40;");
    EXPECT_EQ(FormatContentsPaperLine(9, 2), "nPageSize=9;nOrientation=2;\n");
    // The height is padded to two places, so 9 gets a blank in front and 120 keeps its three
    // digits.
    EXPECT_EQ(AppendDefaultFontHeight("@DefaultFont;Name=a", 9), "@DefaultFont;Name=a;FontHeight= 9;");
    EXPECT_EQ(AppendDefaultFontHeight("@DefaultFont", 120), "@DefaultFont;FontHeight=120;");
}
