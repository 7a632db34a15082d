// How the layout pass reads and measures single lines: lines longer than
// the line buffer, "@Font" lines without "Text=", and the title page's keys
// in equation blocks and tables.
#include "LayoutGolden.h"

#include "viewer/layout/COrvinTitlePageCmd.h"
#include "viewer/report/WorkFile.h"

#include "platform/sjis/Sjis.h"

#include <gtest/gtest.h>

namespace {

using platform::sjis::sj;

// The work file's lines, without their line ends.
std::vector<std::string> lines(const std::string &work)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end = work.find('\n'); end != std::string::npos; end = work.find('\n', start)) {
        std::string line = work.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

TEST(LayoutLongLines, ALineLongerThanTheBufferGoesOnAsFurtherLines)
{
    LayoutRun run;
    const std::vector<std::string> out = lines(run.run(std::string(9000, 'a') + "\nafter\n"));
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], std::string(8191, 'a'));
    EXPECT_EQ(out[1], std::string(809, 'a'));
    EXPECT_EQ(out[2], "after");
    EXPECT_EQ(run.pages.PageCount(), 1);
}

TEST(LayoutLongLines, ADoubleByteCharacterAtTheCutStaysWhole)
{
    LayoutRun run;
    const std::string wide = sj(u8"あ");
    ASSERT_EQ(wide.size(), 2u);
    const std::vector<std::string> out = lines(run.run(std::string(8190, 'a') + wide + "b\nafter\n"));
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], std::string(8190, 'a'));
    EXPECT_EQ(out[1], wide + "b");
    EXPECT_EQ(out[2], "after");
}

TEST(LayoutLongLines, ALastLineWithoutLineEndStillEndsThePass)
{
    LayoutRun run;
    const std::vector<std::string> out = lines(run.run("one\ntwo"));
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], "one");
    EXPECT_EQ(out[1], "two");
    EXPECT_EQ(run.pages.PageCount(), 1);
}

TEST(LayoutFontLines, TheTextKeepsItsLineEndAndALineWithoutTextTakesTheDefaults)
{
    struct Case {
        const char *line;
        const char *record;
    };
    // Page width 669, size 15: half the height is 7 per byte.
    const Case cases[] = {
        // "abc" and its line end: 4 bytes, 28 wide.
        {"@Font;Align=right;Text=abc", "x=641;y=0;height=15;external=0;interval=0"},
        {"@Font;Align=center;Text=abc", "x=320;y=0;height=15;external=0;interval=0"},
        // The size in the text sets the height (30 pt: 40 units); the
        // alignment in the text is text.
        {"@Font;Text=@Size=30;Align=right;abc", "x=0;y=0;height=40;external=0;interval=0"},
        // No "Text=": the keys in the text move nothing.
        {"@Font;Align=right;LeftMargin=9;Size=40;abc", "x=0;y=0;height=15;external=0;interval=0"},
    };
    for (const Case &c : cases) {
        LayoutRun run;
        const std::vector<std::string> out = lines(run.run(std::string(c.line) + "\n"));
        ASSERT_GE(out.size(), 2u) << c.line;
        EXPECT_EQ(out[0], c.line);
        EXPECT_EQ(out[1], c.record) << c.line;
    }
}

TEST(LayoutFontLines, AHeadingIsMeasuredWithoutItsLineEnd)
{
    LayoutRun run;
    // "1 ab": 4 bytes, 28 wide, right-aligned on the 669 wide page.
    const std::vector<std::string> out = lines(run.run("@Title;Section=1;Align=right;Text=ab\n"));
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], "@Title;Section=1;Align=right;Text=1 ab");
    EXPECT_EQ(out[1], "x=641;y=0;height=15;external=0;interval=0");
}

TEST(LayoutTitlePage, ItsFaceUnderlineAndSizeReachEquationBlocksAndTables)
{
    LayoutRun run;
    COrvinTitlePageCmd titlePage(DefaultFaceName(), 0);
    run.links.titlePage = &titlePage;
    const std::string face = sj(u8"ＭＳ ゴシック");
    const std::string work = run.run("@TitlePage_Begin;FontName=" + face + ";Underline=1;FontSize=10;\n"
                                     "@equation_Begin;LeftMargin=2;\nx=1\n@equation_End\n"
                                     "@Chart_Begin;FontName=A;\nColumn=1;5;Switch=3;\n1;a;\n@Chart_End;\n"
                                     "@Hyou_Begin;\n" + sj(u8"┌─┐") + "\n@Chart_End;\n"
                                     "@TitlePage_End;\n");
    const std::vector<std::string> out = lines(work);
    const auto find = [&](const std::string &start) {
        for (const std::string &line : out)
            if (line.rfind(start, 0) == 0)
                return line;
        return std::string();
    };
    // The face and underline first, then the size where the line has none;
    // the line's own margin stays.
    const std::string equation = find("@equation_Begin");
    EXPECT_EQ(equation.rfind("@equation_Begin;FontName=" + face + ";Underline=1;FontSize=10;LeftMargin=2;", 0), 0u)
        << equation;
    EXPECT_NE(equation.find(";fontheight=13;"), std::string::npos) << equation;
    // A table's own face stays; the underline and size are added.
    EXPECT_EQ(find("@Chart_Begin"), "@Chart_Begin;Underline=1;FontSize=10;FontName=A;");
    EXPECT_EQ(find("@Hyou_Begin"), "@Hyou_Begin;FontName=" + face + ";Underline=1;FontSize=10;");
}

}
