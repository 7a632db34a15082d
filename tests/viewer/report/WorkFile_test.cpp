#include "viewer/layout/PageObject.h"
#include "viewer/layout/PageTables.h"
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

TEST(WorkFile, WritesTwoPagesByteForByteAndReadsThemBack)
{
    std::string path = TestPaths::freshFolder("wf") + "/rkt1.tmp";
    WorkFileWriter w;
    ASSERT_TRUE(w.Open(cp932Path(path)));
    PageTables tables;
    tables.BeginPass(1);

    ASSERT_TRUE(tables.StartPage(w.Tell(), 1));
    w.WriteLine(fromUtf8(u8"見出し一"));
    w.WriteLine(fromUtf8(u8"@Font;Name=ＭＳ ゴシック;Underline=1;Text=太字の行"));
    w.Write(FormatPositionRecord({0, 30, 15, 0, 3, std::nullopt}, false));
    // The frame text has no line feed: the record adds one.
    WritePageEnd(w, 1, "@Frame=1;Top=10;", -1, "@Logo=0;\n", "@DefaultFont;ignored", true,
                 "@DefaultPage;Line=50;TopMargin=20;", 9, 1, true);

    ASSERT_TRUE(tables.StartPage(w.Tell(), 3));
    w.WriteLine(fromUtf8(u8"@Textbox;Width=40;Text=箱\\n二行"));
    w.Write(FormatPositionRecord({10, 40, 15, 0, 3, 8}, false));
    w.WriteLine(fromUtf8(u8"本文"));
    WritePageEnd(w, 0, "", 0, "", AppendDefaultFontHeight(fromUtf8(u8"@DefaultFont;Name=ＭＳ 明朝"), 15), false,
                 "", 8, 2, false);
    tables.FinishPass();
    ASSERT_TRUE(w.Close());

    TestPaths::regenerateGolden("workfile/two-pages.txt", TestPaths::readBytes(path));
    EXPECT_EQ(TestPaths::readBytes(path), TestPaths::readBytes(TestPaths::fixture("workfile/two-pages.txt")));
    EXPECT_EQ(tables.PageCount(), 2);
    EXPECT_EQ(tables.PageOffset(1), 0);
    EXPECT_EQ(tables.PageOffset(2), 209);
    EXPECT_EQ(tables.EndOffset(1), 209);
    EXPECT_EQ(tables.EndOffset(2), 0); // the last page runs to the file's end
    EXPECT_EQ(tables.LinesBefore(2), 3);

    // Page 2, read as the loader does: from its offset to the file's end.
    WorkFileReader r;
    ASSERT_TRUE(r.Open(cp932Path(TestPaths::fixture("workfile/two-pages.txt"))));
    ASSERT_TRUE(r.Seek(tables.PageOffset(2)));
    std::string line;
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(ClassifyWorkLine(line), WorkLineKind::Textbox);
    ASSERT_TRUE(r.ReadLine(line));
    PositionRecord pos;
    ASSERT_TRUE(ParsePositionRecord(line, pos));
    EXPECT_EQ(pos, (PositionRecord{10, 40, 15, 0, 3, 8}));
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(ClassifyWorkLine(line), WorkLineKind::Text);
    ASSERT_TRUE(r.ReadLine(line));
    ASSERT_EQ(ClassifyWorkLine(line), WorkLineKind::PageEnd);
    PageEndRecord end;
    ASSERT_TRUE(ReadPageEndRecord(r, end));
    EXPECT_EQ(end.frameMode, 0);
    EXPECT_EQ(end.frameLine, "\n");
    EXPECT_EQ(end.defaultFontLine, fromUtf8(u8"@DefaultFont;Name=ＭＳ 明朝;FontHeight=15;\n"));
    EXPECT_EQ(end.paperCode, 8);
    EXPECT_EQ(end.orientation, 2);
    EXPECT_FALSE(end.explicitBreak);
    EXPECT_FALSE(r.ReadLine(line));

    // Page 1's record.
    ASSERT_TRUE(r.Seek(0));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(r.ReadLine(line));
    ASSERT_TRUE(ReadPageEndRecord(r, end));
    EXPECT_EQ(end.frameMode, 1);
    EXPECT_EQ(end.frameLine, "@Frame=1;Top=10;\n");
    EXPECT_EQ(end.logoMode, -1);
    EXPECT_EQ(end.defaultFontLine, "NULL\n");
    EXPECT_EQ(end.pageParameterLine, "@DefaultPage;Line=50;TopMargin=20;\n");
    EXPECT_EQ(end.paperCode, 9);
    EXPECT_TRUE(end.explicitBreak);
    EXPECT_EQ(r.Tell(), 209);
}

TEST(WorkFile, TruncatedPageEndAndLongLines)
{
    std::string path = TestPaths::freshFolder("wf") + "/cut.tmp";
    TestPaths::writeBytes(path, " 1\n@Frame=1;\n 0\n");
    WorkFileReader r;
    ASSERT_TRUE(r.Open(cp932Path(path)));
    PageEndRecord end;
    EXPECT_FALSE(ReadPageEndRecord(r, end));
    EXPECT_EQ(end.frameMode, 1);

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
    ASSERT_TRUE(ParsePositionRecord("interval=5;x=7", r));
    EXPECT_EQ(r, (PositionRecord{7, 0, 0, 0, 5, std::nullopt}));
    EXPECT_FALSE(ParsePositionRecord("text line", r));
}

TEST(WorkFile, PageParameterLine)
{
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
        EXPECT_EQ(flags[7], 0);
    }
    RuleFlags flags;
    EXPECT_FALSE(RowRuleFlags(5, "", 3, flags));
    EXPECT_FALSE(RowRuleFlags(-1, "", 3, flags));
    ASSERT_TRUE(RowRuleFlags(0, "", 500, flags)); // bounded by the flag array
    EXPECT_EQ(flags[198], 1);
    EXPECT_EQ(flags[199], 0);
}

TEST(WorkFile, ContentsAndDefaultFontLines)
{
    EXPECT_EQ(FormatContentsBegin(12, 40), "@Contents_Begin;beginLine=12;endLine=40;");
    EXPECT_EQ(FormatContentsPaperLine(9, 2), "nPageSize=9;nOrientation=2;\n");
    EXPECT_EQ(AppendDefaultFontHeight("@DefaultFont;Name=a", 9), "@DefaultFont;Name=a;FontHeight= 9;");
    EXPECT_EQ(AppendDefaultFontHeight("@DefaultFont", 120), "@DefaultFont;FontHeight=120;");
}

TEST(PageTables, NumbersPagesAndSkipsTitleAndContentsPages)
{
    PageTables t;
    EXPECT_FALSE(t.IsLoadable(1));
    t.BeginPass(5);
    ASSERT_TRUE(t.StartPage(0, 1));   // title page
    t.SetUnnumbered(1);
    ASSERT_TRUE(t.StartPage(100, 1)); // contents page
    t.SetUnnumbered(2);
    t.SetUnnumbered(2);               // twice changes nothing more
    ASSERT_TRUE(t.StartPage(200, 1));
    ASSERT_TRUE(t.StartPage(300, 40));
    ASSERT_TRUE(t.StartPage(400, 80)); // stays empty
    t.DropLastPage();
    t.FinishPass();
    EXPECT_EQ(t.PrintedNumbers(), (std::vector<int>{kNoPageNumber, kNoPageNumber, kNoPageNumber, 5, 6}));
    EXPECT_EQ(t.NumberCounter(), 6);
    EXPECT_EQ(t.PageCount(), 4);
    EXPECT_EQ(t.EndOffset(4), 0);
    EXPECT_EQ(t.PageOffset(5), 0);
    EXPECT_FALSE(t.IsLoadable(6));
    EXPECT_EQ(t.PrintedNumber(9), kNoPageNumber);
    for (int bad : {-5, 0, 8001, 1 << 30})
        EXPECT_EQ(t.PageOffset(bad), -1) << bad;
    t.SetPageToShow(99);
    EXPECT_EQ(t.PageToShow(), 4);
    t.SetSticky(3, true);
    t.SetSticky(9000, true);
    EXPECT_TRUE(t.HasSticky(3));
    EXPECT_FALSE(t.HasSticky(9000));
}

TEST(PageTables, HoldAtMost7999Pages)
{
    PageTables t;
    t.BeginPass(1);
    for (int i = 0; i < kMaxPages; ++i)
        ASSERT_TRUE(t.StartPage(i * 10L, i + 1));
    EXPECT_FALSE(t.StartPage(80000, 1));
    EXPECT_EQ(t.PageCount(), 7999);
    t.FinishPass();
    EXPECT_TRUE(t.IsLoadable(7999));
    EXPECT_EQ(t.EndOffset(7999), 0);
    EXPECT_FALSE(t.IsLoadable(8000)); // the table has the entry, the loader refuses it
    EXPECT_EQ(t.PageOffset(8000), 0);
    EXPECT_FALSE(t.IsLoadable(0));
    EXPECT_EQ(t.PrintedNumber(7999), 7999);
    EXPECT_FALSE(t.StartPage(-1, 1));
}

TEST(PageObject, ListsFreeLongChainsAndCapTheirText)
{
    PageObjectList list;
    auto head = std::make_unique<PageObject>();
    head->kind = kObjectPageHead;
    list.Append(std::move(head));
    for (int i = 0; i < 200000; ++i) {
        auto o = std::make_unique<PageObject>();
        o->lineId = i;
        list.Append(std::move(o));
    }
    EXPECT_EQ(list.Count(), 200001u);
    EXPECT_EQ(list.First()->kind, kObjectPageHead);
    list.FreePageObjects();
    EXPECT_EQ(list.Count(), 0u);
    list.Append(std::make_unique<PageObject>());
    EXPECT_EQ(list.Count(), 1u);

    PageObject o;
    std::string kanji = fromUtf8(u8"字");
    std::string text = "a";
    while (text.size() < 9000)
        text += kanji;
    o.SetText(text);
    EXPECT_EQ(o.text.size(), 8191u); // "a" and 4095 whole characters
    o.SetText(std::string(8192, 'b'));
    EXPECT_EQ(o.text.size(), 8191u);
}

TEST(PageObject, TableArraysHoldAHundredTables)
{
    PageTableArrays tables;
    for (int i = 0; i < kMaxTablesPerPage; ++i)
        ASSERT_EQ(tables.Add({2, {3}, 1, {}}), i);
    EXPECT_EQ(tables.Add({2, {3, 4}, 1, {}}), -1);
    EXPECT_EQ(tables.Count(), 100);
    ASSERT_NE(tables.At(99), nullptr);
    EXPECT_EQ(tables.At(99)->widths, (std::vector<int>{3, 0})); // widths follow the column count
    EXPECT_EQ(tables.At(100), nullptr);
    EXPECT_EQ(tables.At(-1), nullptr);
    tables.Clear();
    EXPECT_EQ(tables.Add({100, {}, 0, {}}), -1);
    EXPECT_EQ(tables.Add({99, {}, 0, {}}), 0);
}
