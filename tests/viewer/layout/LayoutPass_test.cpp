// The layout pass beyond the golden reports: the page limit, what headings
// and settings commands leave behind, the edited source copy, key
// inheritance of text groups and the input the pass chooses.
#include "LayoutGolden.h"

#include "viewer/layout/COrvinAccGrpCmd.h"
#include "viewer/report/WorkFile.h"

#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"

#include <gtest/gtest.h>

namespace {

using platform::sjis::sj;

// Counts overlapping matches too, as the search goes on one byte after each hit: "aa" occurs twice
// in "aaa".
int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(LayoutLimit, StopsAtThePageLimitWithCarriedLines)
{
    // One line per page: every page but the first begins with a carried line.
    LayoutRun run;
    // With one line per page, 8100 lines would need more pages than the pass allows.
    run.settings.page.Line = 1;
    std::string source;
    for (int i = 0; i < 8100; ++i)
        source += "l" + std::to_string(i) + "\n";
    const std::string work = run.run(source);
    ASSERT_EQ(run.pages.PageCount(), 7999);
    // The entry after the last page reads 0, and the one beyond it gives -1.
    EXPECT_EQ(run.pages.PageOffset(8000), 0);
    EXPECT_EQ(run.pages.PageOffset(8001), -1);
    EXPECT_EQ(run.pages.PrintedNumber(7999), 7999);
    // Page 7999 holds the line carried to it and no page-end record.
    EXPECT_EQ(work.substr(size_t(run.pages.PageOffset(7999))), "l7998\n");
    // One record for each finished page, which is all but page 7999.
    EXPECT_EQ(count(work, "Page End!!! Page Parameter"), 7998);
    EXPECT_EQ(run.progress.ends, 1);
}

TEST(LayoutLimit, PlainPagesStopWhenTheLastPageWouldBegin)
{
    LayoutRun run;
    std::string source;
    // Each pair is a line of text and a page break, so no line is carried over. That is the
    // difference from the test above.
    for (int i = 0; i < 8100; ++i)
        source += "p\n@f;\n";
    run.run(source);
    // The first line read on page 7999 ends the pass; the empty page is not counted.
    EXPECT_EQ(run.pages.PageCount(), 7998);
    // The page that was about to begin leaves no offset behind.
    EXPECT_EQ(run.pages.PageOffset(7999), 0);
}

TEST(LayoutHeadings, ContentsEntriesAndHeadingListGetTheirPages)
{
    LayoutRun run;
    run.contents.items.resize(5);
    // Only two entries are in use although the report has three headings. The third reaches the
    // heading list but no contents entry, so items[2] stays empty.
    run.contents.used = 2;
    run.run(TestPaths::readBytes(TestPaths::fixture("layout/font_title/report.OUT")));
    EXPECT_EQ(run.contents.items[0].text, "1 " + sj(u8"概要"));
    EXPECT_EQ(run.contents.items[0].page, 1);
    EXPECT_EQ(run.contents.items[1].text, "1-1 " + sj(u8"目的"));
    EXPECT_TRUE(run.contents.items[2].text.empty());
    ASSERT_EQ(run.titles.entries.size(), 3u);
    // The third heading is numbered 1-2: the first level stays and the second goes on from 1-1.
    EXPECT_EQ(run.titles.entries[2].numbers[0], 1);
    EXPECT_EQ(run.titles.entries[2].numbers[1], 2);
    EXPECT_EQ(run.titles.entries[1].line, 5);
    EXPECT_TRUE(run.titles.entries[1].notPending);
    // EndPass clears this flag, so it also shows that the pass ran to its end.
    EXPECT_FALSE(run.titles.collecting);
}

TEST(LayoutHeadings, HeadingInAMovedGroupGetsTheNextPage)
{
    LayoutRun run;
    const int margins[4] = {20, 15, 20, 260};
    // The short page of the golden cases, on which this report's group does not fit below what
    // precedes it.
    std::copy(std::begin(margins), std::end(margins), run.view.m_margins);
    run.contents.items.resize(2);
    run.contents.used = 1;
    run.run(TestPaths::readBytes(TestPaths::fixture("layout/group_moves/report.OUT")));
    ASSERT_EQ(run.titles.entries.size(), 1u);
    EXPECT_EQ(run.titles.entries[0].page, 2);
    // The heading was handed over while its page was still open. The recorder raises such an entry
    // by one page when its block turns out not to stay.
    EXPECT_FALSE(run.titles.entries[0].notPending);
    EXPECT_EQ(run.contents.items[0].page, 2);
}

TEST(LayoutHeadings, CarriedHeadingIsRegisteredOnItsNewPage)
{
    LayoutRun run;
    // Two lines fill page 1, so the heading, as the third line, is carried to page 2.
    run.settings.page.Line = 2;
    run.contents.items.resize(1);
    run.contents.used = 1;
    run.run("a\nb\n@Title;Text=T\n");
    // A single entry with number 1 shows that carrying the line over neither registers nor numbers
    // the heading twice.
    ASSERT_EQ(run.titles.entries.size(), 1u);
    EXPECT_EQ(run.titles.entries[0].page, 2);
    EXPECT_EQ(run.titles.entries[0].numbers[0], 1);
    EXPECT_EQ(run.contents.items[0].page, 2);
}

TEST(LayoutCommands, SettingsCommandsChangeTheReportSettings)
{
    LayoutRun run;
    run.run(TestPaths::readBytes(TestPaths::fixture("layout/settings_commands/report.OUT")));
    const ReportSettings &s = run.settings;
    EXPECT_EQ(s.heading[0].Text, "&1");
    EXPECT_EQ(s.heading[1].Text, "&1.&2");
    EXPECT_EQ(s.heading[2].Text, "&1.&2.&3");
    EXPECT_EQ(s.heading[0].StartNum, 3);
    EXPECT_EQ(s.contentsLevelsLeftOut, 1);
    EXPECT_EQ(s.heading[1].Indent, 4);
    EXPECT_EQ(s.heading[2].Indent, 3);
    // Serves as the reference for keys that must be ignored: those fields have to keep the value
    // of a fresh object.
    const DxfPenSettings defaults;
    EXPECT_EQ(s.dxf.Color[2], defaults.Color[2]); // 7 is no width index
    EXPECT_EQ(s.dxf.Color[1], 5);
    EXPECT_EQ(s.dxf.DrawMode, defaults.DrawMode); // 2 is ignored
    EXPECT_EQ(s.reportFrameMode, 1);
    EXPECT_EQ(s.reportFrameText, "@Frame;Mode=1;\n");
    EXPECT_EQ(s.reportLogoMode, 0); // "@Logo=0" sets no marker
}

TEST(LayoutCommands, SectionKeyOutsideTheLevelsListsAllLevels)
{
    // There are three levels and the setting holds how many are left out, so Section=1 gives 2 and
    // Section=3 gives 0. Values outside 1 to 3 leave out none.
    for (const auto &[key, depth] : std::vector<std::pair<std::string, int>>{
             {"Section=1;", 2}, {"Section=3;", 0}, {"Section=7;", 0}, {"Section=0;", 0}}) {
        LayoutRun run;
        // Starts from a value that no case expects, so a key that changed nothing would fail.
        run.settings.contentsLevelsLeftOut = 1;
        run.run("@DefaultContents;" + key + "\n");
        EXPECT_EQ(run.settings.contentsLevelsLeftOut, depth) << key;
    }
}

TEST(LayoutEnd, PageRangesOfDecorationsAreLoweredToThePageCount)
{
    LayoutRun run;
    // The report has two pages, so the 5 and the 9 must both come down to 2.
    run.settings.header.StartPage = 5;
    run.settings.footer.EndPage = 9;
    run.settings.frame.EndPage = -1;
    run.run("a\n@f;\nb\n");
    EXPECT_EQ(run.settings.header.StartPage, 2);
    EXPECT_EQ(run.settings.footer.EndPage, 2);
    // A negative end page is no page number and is not adjusted.
    EXPECT_EQ(run.settings.frame.EndPage, -1);
}

TEST(LayoutInput, LastLineWithoutLineEndIsLaidOut)
{
    LayoutRun run;
    const std::string work = run.run("a\r\nlast");
    // The carriage return is dropped and the missing line end is added, so both lines end in a
    // plain "\n".
    EXPECT_EQ(work.substr(0, 7), "a\nlast\n");
    EXPECT_EQ(run.pages.PageCount(), 1);
}

TEST(LayoutInput, UnreadableInputKeepsTheOldTables)
{
    LayoutRun run;
    run.run("a\n@f;\nb\n");
    ASSERT_EQ(run.pages.PageCount(), 2);
    std::remove(run.links.sourcePath.c_str());
    // Called directly because run() would write the source file again.
    run.view.LayoutDocument();
    EXPECT_EQ(run.pages.PageCount(), 2);
    EXPECT_EQ(run.progress.begins, 2);
    // The second pass fails on its input but still ends the wait cursor it began.
    EXPECT_EQ(run.progress.ends, 2);
}

TEST(LayoutInput, PreprocessedSourceWinsOverTheReport)
{
    LayoutRun run;
    // run() writes only the report, so this file stays in place and both inputs exist when the
    // pass chooses.
    TestPaths::writeBytes(run.links.preprocessedPath, "pre\n");
    const std::string work = run.run("report\n");
    EXPECT_EQ(work.substr(0, 4), "pre\n");
}

TEST(EditedCopy, BreakInsideAPlainTableOrGroupIsLeftOut)
{
    LayoutRun run;
    const std::string source = "@Hyou_Begin;\r\nr1\r\n\f\r\nr2\r\n@Chart_End;\r\n@Text_Begin;\r\n1\r\n@f;\r\n@Text_End;\r\n@f;\r\nx\r\n";
    // HasBreakInsideBlock reads the file itself, so the source has to be there before run() writes
    // the same bytes again.
    TestPaths::writeBytes(run.links.sourcePath, source);
    EXPECT_TRUE(HasBreakInsideBlock(run.links.sourcePath));
    run.run(source);
    EXPECT_EQ(TestPaths::readBytes(run.links.editedCopyPath),
              "@Hyou_Begin;\r\nr1\r\nr2\r\n@Chart_End;\r\n@Text_Begin;\r\n@Text_End;\r\n@f;\r\nx\r\n");
    // The "@f;" after the group lies outside any block. It stays in the copy and starts the second
    // page.
    EXPECT_EQ(run.pages.PageCount(), 2);
}

TEST(EditedCopy, RuledTableBreaksDoNotCount)
{
    const std::string folder = TestPaths::freshFolder("ed");
    TestPaths::writeBytes(folder + "/a.out", "@Chart_Begin;\n\f\n@Chart_End;\n@f;\n");
    // The form feed lies inside a ruled table and the "@f;" outside any block, so neither calls
    // for an edited copy.
    EXPECT_FALSE(HasBreakInsideBlock(folder + "/a.out"));
    // A file that cannot be opened counts as having no break.
    EXPECT_FALSE(HasBreakInsideBlock(folder + "/missing.out"));
}

TEST(EditedCopy, PageBreakInsertRules)
{
    // The index names the line before which the break would go; index 1 lies between "a" and the
    // figure.
    const std::vector<std::string> lines = {"a", "@Grap=f.dxf;", "b", "@Text_Begin;Paging=1;", "c", "@Text_End;", "d"};
    EXPECT_TRUE(CanInsertPageBreak(lines, 1));
    EXPECT_FALSE(CanInsertPageBreak(lines, 2)); // after a figure line
    EXPECT_TRUE(CanInsertPageBreak(lines, 3));
    EXPECT_FALSE(CanInsertPageBreak(lines, 4)); // inside the group
    EXPECT_FALSE(CanInsertPageBreak(lines, 5));
    // Directly after "@Text_End;" the group is closed and a break is allowed again.
    EXPECT_TRUE(CanInsertPageBreak(lines, 6));
}

// Runs key inheritance by itself, without a layout pass.
class GroupKeys : public ::testing::Test {
protected:
    platform::dc::LayoutDc dc;
    ReportSettings settings;
    // Declared after dc and settings because it is built from both, and members are initialized in
    // the order of declaration.
    COrvinAccGrpCmd group{dc, settings, nullptr, nullptr, nullptr};

    // BeginGroup has to come first, since it takes in the keys that InheritGroupKeys then adds.
    // The line is passed by value because it is changed in place and returned.
    std::string inherit(const std::string &groupLine, std::string line)
    {
        GroupGeometry g;
        g.cellWidth = 7;
        g.usableHeight = 1000;
        g.usableWidth = 600;
        g.lineHeight = 15;
        group.BeginGroup(groupLine, g);
        group.InheritGroupKeys(line);
        return line;
    }
};

TEST_F(GroupKeys, ScaleIsInheritedOnlyWhenTheGroupGivesIt)
{
    const std::string face = sj(u8"ＭＳ 明朝");
    // A plain line has no keys of its own, so it becomes an "@Font" line with the group's keys in
    // front and the old text behind "Text=". The scale is written with two decimals.
    EXPECT_EQ(inherit("@Text_Begin;Scale=2;\n", "abc\n"),
              "@Font;FontName=" + face
                  + ";Scale=2.00;LeftMargin=0;Underline=0;ExternalLeading=0;Align=left;Paging=0;Text=abc\n");
    EXPECT_EQ(inherit("@Text_Begin;FontSize=9;\n", "abc\n"),
              "@Font;FontName=" + face
                  + ";FontSize=9;LeftMargin=0;Underline=0;ExternalLeading=0;Align=left;Paging=0;Text=abc\n");
    // A negative scale loses its sign, and a value below one is written without a leading zero:
    // -0.5 becomes ".50".
    EXPECT_NE(inherit("@Text_Begin;Scale=-0.5;\n", "@Hyou_Begin;\n").find(";Scale=.50;"), std::string::npos);
}

TEST_F(GroupKeys, OwnKeysStayAndAlignIsNotGivenToBoxesAndFigures)
{
    // The box has its own LeftMargin, so the group's value of 3 must not appear beside it.
    const std::string line = inherit("@Text_Begin;LeftMargin=3;Align=center;\n", "@Textbox;LeftMargin=1;Text=x\n");
    EXPECT_EQ(line.find("Align="), std::string::npos);
    EXPECT_EQ(line.find("LeftMargin=3"), std::string::npos);
    const std::string figure = inherit("@Text_Begin;Align=center;\n", "@Grap=a.dxf;Width=2;\n");
    EXPECT_EQ(figure.find("Align="), std::string::npos);
    // The first 20 characters are the whole original line: inherited keys go behind a figure's
    // own.
    EXPECT_EQ(figure.substr(0, 20), "@Grap=a.dxf;Width=2;");
}

TEST(GroupPlacing, QueueMarkersAreMeasuredInBytes)
{
    // These sizes are bytes, not characters, so a double-byte character would count as two. A
    // change to a marker's text shows up here.
    EXPECT_EQ(COrvinAccGrpCmd::RecordMarker().size(), 32u);
    EXPECT_EQ(COrvinAccGrpCmd::FigureMarker().size(), 26u);
    EXPECT_EQ(COrvinAccGrpCmd::EquationMarker().size(), 20u);
}

}

#include "viewer/layout/COrvinContents.h"
#include "viewer/layout/COrvinTitlePageCmd.h"
#include "viewer/layout/COrvinViewTitles.h"
#include "viewer/report/CTitleManager.h"

namespace {

TEST(LayoutHandlers, TitlePageAndContentsPagesHaveNoPrintedNumber)
{
    LayoutRun run;
    COrvinTitlePageCmd titlePage(DefaultFaceName(), 0);
    run.contents.items.resize(3);
    run.contents.used = 2;
    run.contents.items[0] = {"A", 1, 0};
    run.contents.items[1] = {"B", 1, 0};
    COrvinContents contents(run.contents);
    CTitleManager manager(&run.settings);
    // The list takes in headings only while it is collecting; the pass switches this off at its
    // end.
    manager.SetCollecting(true);
    OrvinTitleListLink titles(manager, run.settings);
    run.links.titlePage = &titlePage;
    run.links.contentsHandler = &contents;
    run.links.titles = &titles;
    const std::string work = run.run("@TitlePage_Begin;\ntitle\n@TitlePage_End;\n@Contents;\n\n"
                                     "@Title;Text=A\n@f;\n@Title;Text=B\n");
    ASSERT_EQ(run.pages.PageCount(), 4);
    // -999999 stands for a page without a printed number. Numbering then begins at 1 on page 3,
    // not at 3.
    EXPECT_EQ(run.pages.PrintedNumber(1), -999999);
    EXPECT_EQ(run.pages.PrintedNumber(2), -999999);
    EXPECT_EQ(run.pages.PrintedNumber(3), 1);
    EXPECT_EQ(run.pages.PrintedNumber(4), 2);
    EXPECT_EQ(work.substr(0, 18), "@TitlePage_Begin;\n");
    EXPECT_NE(work.find("@Contents_Begin;"), std::string::npos);
    // The contents heading and both headings, with their pages and numbers.
    ASSERT_EQ(manager.GetCount(), 3);
    EXPECT_EQ(manager.GetAt(0).page, 2);
    EXPECT_EQ(manager.GetAt(1).page, 3);
    EXPECT_EQ(manager.GetAt(2).page, 4);
    // The contents heading has not used up a number: "A" is 1 and "B" is 2.
    EXPECT_EQ(manager.GetAt(2).number[0], 2);
    // Contents entries hold the printed number, the heading list the page's position in the
    // document. "B" therefore has 2 here and 4 above.
    EXPECT_EQ(run.contents.items[1].page, 2);
    EXPECT_FALSE(manager.IsCollecting());
}

}

namespace {

// Collects status texts as "pane:text". Unlike the table tests' host it reports a main window, as
// a status pane belongs to one.
class StatusHost : public IHelperHost {
public:
    std::string sourceFolder() const override { return {}; }
    std::string settingsFolder() const override { return {}; }
    int defaultCharHeight() const override { return 15; }
    bool hasMainWindow() const override { return true; }
    void setStatusPaneText(int pane, const std::string &text) override { texts.push_back(std::to_string(pane) + ":" + text); }
    std::string loadResourceString(unsigned) const override { return {}; }
    std::vector<std::string> texts;
};

TEST(LayoutProgressText, PageCountAfterEveryPage)
{
    StatusHost host;
    // The pass reports its progress through the global helper host, so this must be set before the
    // run.
    SetHelperHost(&host);
    LayoutRun run;
    run.run("a\n@f;\nb\n@f;\nc\n");
    // The host is a local object, so the pointer is cleared before it goes out of scope.
    SetHelperHost(nullptr);
    // One text per page, all to pane 5. The last page is reported too, although no break follows
    // it.
    const std::vector<std::string> expected = {"5:1...", "5:2...", "5:3..."};
    EXPECT_EQ(host.texts, expected);
}

}

namespace {

TEST(LayoutHandlers, FullTitlePageLosesNoLine)
{
    LayoutRun run;
    const int margins[4] = {20, 15, 20, 260};
    std::copy(std::begin(margins), std::end(margins), run.view.m_margins);
    COrvinTitlePageCmd titlePage(DefaultFaceName(), 0);
    run.links.titlePage = &titlePage;
    std::string source = "@TitlePage_Begin;\n";
    // Twelve lines of 15 units need 180, and the short page has 100, so the title page must run
    // over.
    for (int i = 0; i < 12; ++i)
        source += "t" + std::to_string(i) + "\n";
    source += "@TitlePage_End;\nafter\n";
    const std::string work = run.run(source);
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(work.find("t" + std::to_string(i)), std::string::npos) << i;
    // The title lines fill at least two pages, and "after" follows on a page of its own.
    EXPECT_GE(run.pages.PageCount(), 3);
    EXPECT_NE(work.find("after\n"), std::string::npos);
}

}
