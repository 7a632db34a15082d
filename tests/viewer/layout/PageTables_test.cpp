// The page tables and page objects the layout pass fills, and the work file
// it writes them beside.
#include "viewer/layout/PageObject.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/WorkFile.h"

#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using platform::sjis::fromUtf8;

// Two pages go through WorkFileWriter, are compared byte for byte with a stored file and are then
// read back out of order, page 2 before page 1. The offsets that PageTables collected while
// writing are what the reader seeks by.
TEST(WorkFile, WritesTwoPagesByteForByteAndReadsThemBack)
{
    std::string path = TestPaths::freshFolder("wf") + "/rkt1.tmp";
    WorkFileWriter w;
    ASSERT_TRUE(w.Open(platform::path::fromOsName(path)));
    PageTables tables;
    tables.BeginPass(1);

    // StartPage records the writer's current offset, so it has to run before the page's first line
    // is written. The second argument is the line count that LinesBefore gives back: 3 for page 2.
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
    // With the flag after the font text false, that text is kept; page 1 passes true and its font
    // line reads back as NULL. The empty frame text still becomes a line of its own, a bare line
    // feed, so the lines of the record keep their places.
    WritePageEnd(w, 0, "", 0, "", AppendDefaultFontHeight(fromUtf8(u8"@DefaultFont;Name=ＭＳ 明朝"), 15), false,
                 "", 8, 2, false);
    tables.FinishPass();
    ASSERT_TRUE(w.Close());

    TestPaths::regenerateGolden("workfile/two-pages.txt", TestPaths::readBytes(path));
    EXPECT_EQ(TestPaths::readBytes(path), TestPaths::readBytes(TestPaths::fixture("workfile/two-pages.txt")));
    EXPECT_EQ(tables.PageCount(), 2);
    EXPECT_EQ(tables.PageOffset(1), 0);
    // 209 is the number of bytes page 1 takes, its page-end record included. It serves both as the
    // start of page 2 and as the end of page 1.
    EXPECT_EQ(tables.PageOffset(2), 209);
    EXPECT_EQ(tables.EndOffset(1), 209);
    EXPECT_EQ(tables.EndOffset(2), 0); // the last page runs to the file's end
    EXPECT_EQ(tables.LinesBefore(2), 3);

    // Page 2, read as the loader does: from its offset to the file's end.
    WorkFileReader r;
    // The stored file is opened here, not the one just written, so the offsets in the tables fit
    // it only while the byte comparison above holds.
    ASSERT_TRUE(r.Open(platform::path::fromOsName(TestPaths::fixture("workfile/two-pages.txt"))));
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
    // Four reads pass the two text lines, the position record and the line that marks the page
    // end. ReadPageEndRecord expects that mark to be consumed already, as on page 2.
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
    // Reading the record leaves the reader exactly at the start of page 2, so the record has no
    // line left over.
    EXPECT_EQ(r.Tell(), 209);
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
    // Entry 0 belongs to no page, since pages count from 1. Pages 1 and 2 are unnumbered and use
    // up no number, so page 3 prints the starting number 5 and page 4 prints 6.
    EXPECT_EQ(t.PrintedNumbers(), (std::vector<int>{kNoPageNumber, kNoPageNumber, kNoPageNumber, 5, 6}));
    EXPECT_EQ(t.NumberCounter(), 6);
    EXPECT_EQ(t.PageCount(), 4);
    // Page 4 has become the last page, so its end is 0 and no longer the 400 where the dropped
    // page 5 began.
    EXPECT_EQ(t.EndOffset(4), 0);
    EXPECT_EQ(t.PageOffset(5), 0);
    EXPECT_FALSE(t.IsLoadable(6));
    EXPECT_EQ(t.PrintedNumber(9), kNoPageNumber);
    for (int bad : {-5, 0, 8001, 1 << 30})
        EXPECT_EQ(t.PageOffset(bad), -1) << bad;
    // A page past the end is pulled back to the last one, here 4.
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
    // The limit is checked before anything is stored: the refused page leaves the count at 7999.
    EXPECT_FALSE(t.StartPage(80000, 1));
    EXPECT_EQ(t.PageCount(), 7999);
    t.FinishPass();
    EXPECT_TRUE(t.IsLoadable(7999));
    EXPECT_EQ(t.EndOffset(7999), 0);
    EXPECT_FALSE(t.IsLoadable(8000)); // the table has the entry, the loader refuses it
    // Offset 0 means an entry that was not filled, but it is also where page 1 starts; only -1
    // marks a number outside the table, such as 0 or 8001.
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
    // A chain whose objects free one another through nested destructors would need a stack frame
    // or more per object, which 200000 objects could exhaust.
    for (int i = 0; i < 200000; ++i) {
        auto o = std::make_unique<PageObject>();
        o->lineId = i;
        list.Append(std::move(o));
    }
    EXPECT_EQ(list.Count(), 200001u);
    EXPECT_EQ(list.First()->kind, kObjectPageHead);
    list.FreePageObjects();
    EXPECT_EQ(list.Count(), 0u);
    // The list can be filled again after it has been freed.
    list.Append(std::make_unique<PageObject>());
    EXPECT_EQ(list.Count(), 1u);

    PageObject o;
    std::string kanji = fromUtf8(u8"字");
    std::string text = "a";
    while (text.size() < 9000)
        text += kanji;
    o.SetText(text);
    // The leading single byte makes the lengths odd: 1 + 4095 * 2 = 8191, so the limit falls
    // exactly between two characters.
    EXPECT_EQ(o.text.size(), 8191u); // "a" and 4095 whole characters
    o.SetText(std::string(8192, 'b'));
    EXPECT_EQ(o.text.size(), 8191u);
}

TEST(PageObject, TableArraysHoldAHundredTables)
{
    PageTableArrays tables;
    for (int i = 0; i < kMaxTablesPerPage; ++i)
        ASSERT_EQ(tables.Add({2, {3}, 1, {}}), i);
    // The refusal is due to the full array, not to the widths: the same kind of table was accepted
    // as index 0 to 99.
    EXPECT_EQ(tables.Add({2, {3, 4}, 1, {}}), -1);
    EXPECT_EQ(tables.Count(), 100);
    ASSERT_NE(tables.At(99), nullptr);
    EXPECT_EQ(tables.At(99)->widths, (std::vector<int>{3, 0})); // widths follow the column count
    EXPECT_EQ(tables.At(100), nullptr);
    EXPECT_EQ(tables.At(-1), nullptr);
    tables.Clear();
    // Clearing first rules out a full array as the cause: 100 columns are refused, 99 accepted.
    // The refused call uses up no index, so the next table gets 0.
    EXPECT_EQ(tables.Add({100, {}, 0, {}}), -1);
    EXPECT_EQ(tables.Add({99, {}, 0, {}}), 0);
}
