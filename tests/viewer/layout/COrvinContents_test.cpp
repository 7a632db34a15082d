/*
 * Checks the table of contents from its style lines to the drawn page. COrvinContents takes
 * defaults from the "@Contents" line, then one line for the heading and each level, and turns them
 * into text blocks with fixed heights and positions; Paginate writes one such block per page to a
 * work file with the range of entries it covers. CDrawC reads a block back and draws those entries
 * from the shared contents list, so the text between the two classes is their contract and is
 * compared character by character. Heights are taken from the layout device, not written as
 * constants.
 */
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/layout/CDrawC.h"
#include "viewer/layout/COrvinContents.h"
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/WorkFile.h"

using platform::sjis::fromUtf8;

namespace {

// One unit of LeftMargin: a margin of 4 puts the text at x 4 * 8 = 32.
const int kCell = 8;
// The width in which headings are centred or set to the right.
const int kWidth = 700;

// Entry i gets page i + 1. The list has five more items than are used, so code that runs to the
// end of items instead of stopping at used gives a different result.
ContentsList makeList(const std::vector<int> &levels)
{
    ContentsList list;
    ResetContentsList(list, int(levels.size()) + 5); // longer than used
    for (size_t i = 0; i < levels.size(); ++i) {
        list.items[i].text = "Entry " + std::to_string(i + 1);
        list.items[i].level = levels[i];
        list.items[i].page = int(i) + 1;
    }
    list.used = int(levels.size());
    return list;
}

// SetDefaults has to come first, because each AddLine fills the keys its own line lacks from the
// "@Contents" line.
void setUp(COrvinContents &c, platform::dc::MeasureDc &dc, const std::string &contentsLine,
           const std::vector<std::string> &lines)
{
    c.SetDefaults(contentsLine);
    for (const std::string &l : lines)
        c.AddLine(dc, 0, l, kCell, kWidth);
}

// Expected heights come from the same helper and device as the layout, so the tests hold whatever
// size a font scale gives.
int scaled(platform::dc::MeasureDc &dc, const std::string &keys)
{
    return GetScaledFontSize(dc, keys).cy;
}

// Every page's block written by repeated Paginate calls, as the layout
// pass makes them (each page from y 0 with the heading's space).
struct Pages {
    // calls is counted apart from the blocks, because a call may write none, as it does for an
    // empty list.
    std::vector<std::pair<int, int>> ranges;
    std::vector<std::string> blocks;
    int calls = 0;
};

// Paginate remembers the next entry between calls and returns 1 while entries are left, so one
// object gives one run through the list. The limit of 100 calls ends the loop if it makes no
// progress.
Pages paginate(COrvinContents &c, int limit)
{
    Pages pages;
    const std::string path = TestPaths::freshFolder() + "/contents.txt";
    WorkFileWriter writer;
    EXPECT_TRUE(writer.Open(path));
    int more = 1;
    while (more == 1 && pages.calls < 100) {
        more = c.Paginate(writer, c.StartSpace(), limit);
        ++pages.calls;
    }
    // The file must be closed before it is read back, so that all of the text is in it.
    EXPECT_TRUE(writer.Close());
    const std::string text = TestPaths::readBytes(path);
    size_t at = 0;
    while ((at = text.find("@Contents_Begin;", at)) != std::string::npos) {
        const size_t end = text.find("@Contents_End;\n", at);
        // 15 is the length of "@Contents_End;" with its newline, so a block keeps its closing
        // line. The next search starts at that line and finds the following block.
        pages.blocks.push_back(text.substr(at, end + 15 - at));
        int first = 0, last = 0;
        std::sscanf(text.c_str() + at, "@Contents_Begin;beginLine=%d;endLine=%d;", &first, &last);
        pages.ranges.push_back({first, last});
        at = end;
    }
    return pages;
}

using Ranges = std::vector<std::pair<int, int>>;

}

TEST(COrvinContentsTest, DefaultBlocks)
{
    platform::dc::LayoutDc dc;
    ContentsList list = makeList({1});
    COrvinContents c(list);
    const std::string heading = fromUtf8("目  次");
    setUp(c, dc, "@Contents;\n", {"@Head=" + heading + ";\n", "@Section1;\n", "@Section2;\n", "@Section3;\n"});
    ASSERT_TRUE(c.HasHeading());
    for (int level = 1; level <= 3; ++level)
        EXPECT_TRUE(c.HasLevel(level));

    // Without keys the heading has scale 1.5, is centred and leaves 15 units below. Each byte of
    // text counts as half the font height, and the heading is 6 bytes in Shift-JIS: two characters
    // of two bytes and two spaces.
    const int h0 = scaled(dc, "Scale=1.5;");
    const int x0 = (kWidth - (h0 / 2) * 6) / 2;
    EXPECT_EQ(c.GetBlock(0), "@CursorJump;V=0;\n@Head;FontHeight=" + std::to_string(h0) +
                                 ";xZahyou=" + std::to_string(x0) + ";Text=" + heading + "\n@CursorJump;V=15;\n");
    // Entries start below the heading, so the start space is the heading's height plus the 15
    // units after it.
    EXPECT_EQ(c.StartSpace(), h0 + 15);
    EXPECT_EQ(c.GetLevelPitch(0), h0 + 15);

    const int h1 = scaled(dc, "Scale=1.2;");
    const int h2 = scaled(dc, "Scale=1.0;");
    EXPECT_EQ(c.GetBlock(1), "@CursorJump;V=10;\n@Section1;FontHeight=" + std::to_string(h1) +
                                 ";Line=1;PageNum=1;xZahyou=0;\n@CursorJump;V=0;\n");
    EXPECT_EQ(c.GetBlock(2), "@CursorJump;V=5;\n@Section2;FontHeight=" + std::to_string(h2) +
                                 ";Line=1;PageNum=1;xZahyou=0;\n@CursorJump;V=0;\n");
    EXPECT_EQ(c.GetBlock(3), "@CursorJump;V=2;\n@Section3;FontHeight=" + std::to_string(h2) +
                                 ";Line=1;PageNum=1;xZahyou=0;\n@CursorJump;V=0;\n");
    // The pitch of a level is the space before it, the font height and the leading after it. By
    // default the space is 10, 5 and 2 for levels 1 to 3, and the leading is 0.
    EXPECT_EQ(c.GetLevelPitch(1), 10 + h1);
    EXPECT_EQ(c.GetLevelPitch(2), 5 + h2);
    EXPECT_EQ(c.GetLevelPitch(3), 2 + h2);
    EXPECT_GT(h0, h1);
    EXPECT_GT(h1, h2);

    // A block carries the styles of the heading and all three levels, even though the range has a
    // single entry of level 1.
    EXPECT_EQ(c.BlockText(1, 1), "@Contents_Begin;beginLine=1;endLine=1;\n" + c.GetBlock(0) + c.GetBlock(1) +
                                     c.GetBlock(2) + c.GetBlock(3) + "@Contents_End;\n");
}

// A key on a level line wins over the same key of "@Contents", which in turn wins over the
// built-in default. Section2 has its own LeftMargin 4 (x 32) but inherits Line=2; Section1
// inherits LeftMargin 2 (x 16) and keeps the default scale 1.2. The lines are given out of order
// on purpose, as their order does not matter.
TEST(COrvinContentsTest, KeysOfTheCommandAndTheLevelLines)
{
    platform::dc::LayoutDc dc;
    ContentsList list = makeList({1});
    COrvinContents c(list);
    const std::string face = fromUtf8("ＭＳ ゴシック");
    setUp(c, dc, "@Contents;FontName=" + face + ";FontSize=12;LeftMargin=2;Line=2;PageNum=0;Underline=1;\n",
          {"@Section2;BeginSpace=-5;FontSize=10;Scale=2;ExternalLeading=3;LeftMargin=4;\n",
           "@Section1;FontName=X;Line=3;\n", "@Section4;\n",
           "@Head=AB;BeginSpace=4;Align=right;ExternalLeading=6;Scale=1;\n"});
    const int h2 = scaled(dc, "FontSize=10;Scale=2;");
    EXPECT_EQ(c.GetBlock(2), "@CursorJump;V=-5;\n@Section2;FontName=" + face + ";Underline=1;FontHeight=" +
                                 std::to_string(h2) + ";Line=2;PageNum=0;xZahyou=32;\n@CursorJump;V=3;\n");
    // A negative BeginSpace is kept and pulls the entry upwards, so it makes the pitch smaller.
    EXPECT_EQ(c.GetLevelPitch(2), -5 + h2 + 3);
    const int h1 = scaled(dc, "FontSize=12;Scale=1.2;");
    EXPECT_EQ(c.GetBlock(1), "@CursorJump;V=10;\n@Section1;FontName=X;Underline=1;FontHeight=" + std::to_string(h1) +
                                 ";Line=3;PageNum=0;xZahyou=16;\n@CursorJump;V=0;\n");
    EXPECT_FALSE(c.HasLevel(3)); // "@Section4" is ignored
    EXPECT_TRUE(c.GetBlock(3).empty());
    const int h0 = scaled(dc, "FontSize=12;Scale=1;");
    // Set to the right, the heading starts at the width less its two half-height characters; the
    // inherited left margin plays no part.
    EXPECT_EQ(c.GetBlock(0), "@CursorJump;V=4;\n@Head;FontName=" + face + ";Underline=1;FontHeight=" +
                                 std::to_string(h0) + ";xZahyou=" + std::to_string(kWidth - (h0 / 2) * 2) +
                                 ";Text=AB\n@CursorJump;V=6;\n");
    EXPECT_EQ(c.StartSpace(), 4 + h0 + 6);

    // A heading line without a text.
    COrvinContents bare(list);
    bare.SetDefaults("@Contents;");
    // The 7 shows up as the jump before the heading when the line has no BeginSpace. With no text
    // to measure, the heading line is written without a font height and the start space is 0.
    bare.AddLine(dc, 7, "@Head;\n", kCell, kWidth);
    EXPECT_TRUE(bare.HasHeading());
    EXPECT_EQ(bare.GetBlock(0), "@CursorJump;V=7;\n@Head;\n@CursorJump;V=0;\n");
    EXPECT_EQ(bare.StartSpace(), 0);
    EXPECT_EQ(COrvinContents::CursorJumpLine(-5), "@CursorJump;V=-5;\n");
}

// The last argument is the font height; 21 / 2 is cut to 10, so "abcd" is 40 wide. Centred, that
// gives 24 + (500 - 40 - 24) / 2 = 242. An alignment word it does not know leaves the text at the
// left margin, here 0.
TEST(CFontAndXYTest, MarginAndAlignment)
{
    platform::dc::LayoutDc dc;
    CFontAndXY xy(dc);
    EXPECT_EQ(xy.GetX("LeftMargin=3;", "abcd", 8, 500, 21), 24);
    EXPECT_EQ(xy.GetX("LeftMargin=3;Align=center;", "abcd", 8, 500, 21), 24 + (500 - 10 * 4 - 24) / 2);
    EXPECT_EQ(xy.GetX("LeftMargin=3;Align=right;", "abcd", 8, 500, 21), 500 - 40);
    EXPECT_EQ(xy.GetX("Align=middle;", "abcd", 8, 500, 21), 0);
}

TEST(COrvinContentsTest, PagesTakeExactlyTheEntriesThatFit)
{
    platform::dc::LayoutDc dc;
    ContentsList list = makeList({1, 2, 3, 2, 1, 2, 3, 3, 1, 2});
    COrvinContents c(list);
    setUp(c, dc, "@Contents;\n", {"@Head=T;\n", "@Section1;\n", "@Section2;\n", "@Section3;\n"});
    const int p[4] = {c.GetLevelPitch(0), c.GetLevelPitch(1), c.GetLevelPitch(2), c.GetLevelPitch(3)};
    // Room for exactly the first four entries.
    const int limit = p[0] + p[1] + p[2] + p[3] + p[2];
    // The limit equals the height of the heading and four entries to the unit, so this also fixes
    // that an entry ending exactly on the limit still fits.
    Pages pages = paginate(c, limit);
    ASSERT_GE(pages.ranges.size(), 2u);
    EXPECT_EQ(pages.ranges[0], (std::pair{1, 4}));
    EXPECT_EQ(pages.ranges[1].first, 5);
    EXPECT_EQ(pages.ranges.back().second, 10);
    for (size_t i = 1; i < pages.ranges.size(); ++i)
        EXPECT_EQ(pages.ranges[i].first, pages.ranges[i - 1].second + 1);
    // The heading text only on the first page; later pages keep its space.
    EXPECT_NE(pages.blocks[0].find(";Text=T\n"), std::string::npos);
    // On later pages the heading line loses only its "Text=" key name; its font and the jump after
    // it stay, so entries start at the same height on every page.
    EXPECT_EQ(pages.blocks[1].find("Text="), std::string::npos);
    EXPECT_NE(pages.blocks[1].find(";T\n@CursorJump;V=15;"), std::string::npos);

    // Everything on one page.
    COrvinContents all(list);
    setUp(all, dc, "@Contents;\n", {"@Head=T;\n", "@Section1;\n", "@Section2;\n", "@Section3;\n"});
    pages = paginate(all, 100000);
    EXPECT_EQ(pages.ranges, (Ranges{{1, 10}}));
    EXPECT_EQ(pages.calls, 1);

    // An empty list writes no block.
    ContentsList empty = makeList({});
    COrvinContents none(empty);
    setUp(none, dc, "@Contents;\n", {"@Head=T;\n", "@Section1;\n", "@Section2;\n", "@Section3;\n"});
    pages = paginate(none, 1000);
    EXPECT_TRUE(pages.ranges.empty());
    EXPECT_EQ(pages.calls, 1);
}

// When not even one entry fits, a page still takes one; otherwise Paginate would return 1 for ever
// at the same entry. This has to hold with grouping too. The call that writes the last entry
// already reports the end, so three entries take three calls.
TEST(COrvinContentsTest, AnEntryTallerThanThePageStillMovesOn)
{
    platform::dc::LayoutDc dc;
    ContentsList list = makeList({1, 1, 2});
    for (const char *paging : {"0", "1", "2"}) {
        COrvinContents c(list);
        setUp(c, dc, std::string("@Contents;Paging=") + paging + ";\n",
              {"@Head=T;\n", "@Section1;\n", "@Section2;\n", "@Section3;\n"});
        Pages pages = paginate(c, c.StartSpace() + 1); // no entry fits
        EXPECT_EQ(pages.ranges, (Ranges{{1, 1}, {2, 2}, {3, 3}})) << paging;
        EXPECT_EQ(pages.calls, 3) << paging;
    }
}

// Paging 1 keeps each level-1 entry with all that follows up to the next one; Paging 2 does the
// same from level 2. In the first case a page holds five entries, but entry 4 opens the group 4 to
// 7, which would be cut after 5, so page one ends at 3. Page two has room up to 8, but 8 and 9
// belong together, so it ends at 7.
TEST(COrvinContentsTest, GroupedPagesKeepGroupsTogether)
{
    platform::dc::LayoutDc dc;
    // Headings with equal pitches, so the limit counts entries.
    const std::vector<std::string> styles = {"@Head=T;\n", "@Section1;BeginSpace=0;FontSize=10;Scale=1;\n",
                                             "@Section2;BeginSpace=0;FontSize=10;Scale=1;\n",
                                             "@Section3;BeginSpace=0;FontSize=10;Scale=1;\n"};
    struct Case {
        const char *paging;
        std::vector<int> levels;
        int perPage;
        Ranges expected;
    };
    const Case cases[] = {
        // A level-1 group does not fit whole: it moves to the next page.
        {"1", {1, 2, 2, 1, 2, 2, 2, 1, 2}, 5, {{1, 3}, {4, 7}, {8, 9}}},
        // The page ends between two groups: nothing moves.
        {"1", {1, 2, 1, 2, 1, 2}, 4, {{1, 4}, {5, 6}}},
        // A group taller than a page is cut.
        {"1", {1, 2, 2, 2, 2, 2, 1}, 3, {{1, 3}, {4, 6}, {7, 7}}},
        // Level-2 groups for "Paging" 2; level-3 entries stay with theirs.
        {"2", {1, 2, 3, 3, 2, 3, 3}, 5, {{1, 4}, {5, 7}}},
        {"2", {1, 2, 3, 2, 3, 3, 1}, 5, {{1, 3}, {4, 7}}},
        // Ungrouped for comparison.
        {"0", {1, 2, 2, 1, 2, 2, 2, 1, 2}, 5, {{1, 5}, {6, 9}}},
    };
    for (const Case &k : cases) {
        ContentsList list = makeList(k.levels);
        COrvinContents c(list);
        setUp(c, dc, std::string("@Contents;Paging=") + k.paging + ";\n", styles);
        const int pitch = c.GetLevelPitch(1);
        // perPage counts entries only if the levels are equally high, so this is checked before
        // the limit is worked out.
        ASSERT_EQ(pitch, c.GetLevelPitch(2));
        Pages pages = paginate(c, c.StartSpace() + pitch * k.perPage);
        EXPECT_EQ(pages.ranges, k.expected) << k.paging << " " << k.levels.size();
    }
}

namespace {

QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    // 96 dpi in dots per metre, rounded to 3780. The mapping of units to pixels rests on it: 100
    // units are 96 px, hence the factor 0.96 in the checks below.
    img.setDotsPerMeterX(int(96 / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(96 / 0.0254 + 0.5));
    return img;
}

// Clips the area to the image first, so callers may pass bands that reach past it. Without ink the
// result stays empty. A higher threshold also counts light grey.
QRect inkBox(const QImage &img, const QRect &area, int threshold = 160)
{
    const QRect r = area & img.rect();
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < threshold)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Keeps the newline on each line, as the lines have it in the work file. The text has to end in a
// newline, which BlockText's does.
std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return lines;
}

}

// Follows one block all the way: laid out, split into lines, parsed and drawn, then measured in
// the image. Each level has another margin and line kind, and level 3 has no page number, so a
// mix-up of the levels shows.
TEST(CDrawCTest, ReadsTheBlockAndDrawsEntriesWithLeadersAndPageNumbers)
{
    platform::dc::LayoutDc layout;
    ContentsList list = makeList({1, 2, 3});
    list.items[0].text = fromUtf8("第1章　設計条件");
    list.items[1].text = fromUtf8("1.1 荷重");
    list.items[2].text = fromUtf8("1.1.1 土圧");
    list.items[2].page = 123;
    COrvinContents c(list);
    setUp(c, layout, "@Contents;\n",
          {"@Head=" + fromUtf8("目  次") + ";FontName=" + fromUtf8("ＭＳ ゴシック") + ";\n", "@Section1;Line=1;\n",
           "@Section2;LeftMargin=4;Line=2;\n", "@Section3;LeftMargin=8;Line=3;PageNum=0;\n"});
    std::vector<std::string> lines = {"before\n"};
    for (const std::string &l : splitLines(c.BlockText(1, 3)))
        lines.push_back(l);
    // The line with paper size and orientation follows the block and is read by Parse as well,
    // which is why index ends on "after".
    lines.push_back("nPageSize=9;nOrientation=1;\n");
    lines.push_back("after\n");

    QImage image = whiteImage(800, 400);
    int paper = 0, orientation = 0;
    const int pageWidth = 700;
    {
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CFormatedFont def;
        def.SetUnderline(0);
        CDrawC draw(dc, list, def);
        size_t index = 1;
        // Nothing below makes sense without a parsed block, so a failure stops the test here.
        ASSERT_TRUE(draw.Parse(lines, index, 0, paper, orientation));
        EXPECT_EQ(index, lines.size() - 1);
        EXPECT_EQ(paper, 9);
        EXPECT_EQ(orientation, 1);
        EXPECT_EQ(draw.GetBeginLine(), 1);
        EXPECT_EQ(draw.GetEndLine(), 3);
        const int h0 = scaled(layout, "Scale=1.5;");
        // Parse already moves the position past the heading. It is negative because y grows
        // upwards in this mapping mode.
        EXPECT_EQ(draw.CurrentY(), -(h0 + 15)); // heading height and its leading
        EXPECT_EQ(draw.GetLevel(1).before, 10);
        EXPECT_EQ(draw.GetLevel(2).x, 32);
        EXPECT_EQ(draw.GetLevel(2).line, 2);
        EXPECT_EQ(draw.GetLevel(3).pageNum, 0);
        EXPECT_EQ(draw.GetLevel(1).height, scaled(layout, "Scale=1.2;"));
        draw.DrawEntries(0, pageWidth);
    }
    if (const char *dir = std::getenv("DC_TEST_PNG_DIR"))
        image.save(QString::fromUtf8(dir) + "/contents_block.png");

    // Heading ink in its band, centred.
    const int h0 = scaled(layout, "Scale=1.5;");
    // The band is the heading's height in pixels with two to spare, short of the first entry,
    // which starts 15 + 10 units lower.
    const QRect head = inkBox(image, QRect(0, 0, 800, int(h0 * 0.96) + 2));
    ASSERT_FALSE(head.isEmpty());
    EXPECT_NEAR(head.center().x(), pageWidth * 0.96 / 2, 12);

    // Entry bands: text from the level's x, leader to the page number.
    int y = h0 + 15;
    // Steps down the page with the same sums as the layout: the space before, then the height,
    // with no leading after an entry.
    for (int level = 1; level <= 3; ++level) {
        const int h = level == 1 ? scaled(layout, "Scale=1.2;") : scaled(layout, "Scale=1.0;");
        const int before = level == 1 ? 10 : (level == 2 ? 5 : 2);
        const int top = y + before;
        const QRect band(0, int(top * 0.96) + 1, 800, int(h * 0.96) - 1);
        // Dotted leaders are drawn light: any ink counts.
        const QRect ink = inkBox(image, band.adjusted(0, 0, 0, 2), 230);
        ASSERT_FALSE(ink.isEmpty()) << level;
        // Margins of 0, 4 and 8 cells of 8 units.
        const int x = level == 1 ? 0 : (level == 2 ? 32 : 64);
        EXPECT_NEAR(ink.left(), x * 0.96, 4) << level;
        if (level < 3) {
            // The page number ends near the page width.
            EXPECT_NEAR(ink.right(), pageWidth * 0.96, 6) << level;
        } else {
            // No page number: the leader ends before its place.
            EXPECT_LT(ink.right(), (pageWidth - h * 2) * 0.96 + 2) << level;
            EXPECT_GT(ink.right(), pageWidth * 0.7) << level;
        }
        // The leader row lies one pixel above the band's bottom.
        const int leaderY = int((top + h - 1) * 0.96);
        // A column counts once if any of the three rows around the expected one is inked, so
        // rounding by a pixel does no harm. The window lies between the texts and the page
        // numbers. Of its roughly 210 columns a solid leader must fill more than nine tenths, a
        // broken one fewer than that but more than a fifth.
        int dark = 0;
        for (int px = int(pageWidth * 0.5); px < int(pageWidth * 0.8); ++px)
            dark += qGray(image.pixel(px, leaderY)) < 230 || qGray(image.pixel(px, leaderY + 1)) < 230 ||
                    qGray(image.pixel(px, leaderY - 1)) < 230;
        const int span = int(pageWidth * 0.8) - int(pageWidth * 0.5);
        if (level == 1)
            EXPECT_GT(dark, span * 9 / 10) << "solid";
        else
            EXPECT_LT(dark, span * 9 / 10) << "broken " << level;
        EXPECT_GT(dark, span / 5) << level;
        y = top + h;
    }
}

// A continued block has no heading text, so after Parse only the 15 units below the heading are
// taken up. The range runs to 9, but the list uses two entries, so only entry 2 is drawn.
TEST(CDrawCTest, ContinuedBlockDrawsNoHeadingAndStopsAtTheListEnd)
{
    platform::dc::LayoutDc layout;
    ContentsList list = makeList({1, 1});
    COrvinContents c(list);
    setUp(c, layout, "@Contents;\n", {"@Head=T;\n", "@Section1;\n", "@Section2;\n", "@Section3;\n"});
    c.SetContinued(true);
    std::vector<std::string> lines = splitLines(c.BlockText(2, 9)); // beyond the list
    lines.push_back("nPageSize=8;nOrientation=2;\n");
    QImage image = whiteImage(800, 300);
    {
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CDrawC draw(dc, list, CFormatedFont());
        size_t index = 0;
        int paper = 0, orientation = 0;
        ASSERT_TRUE(draw.Parse(lines, index, 0, paper, orientation));
        EXPECT_EQ(paper, 8);
        EXPECT_EQ(draw.CurrentY(), -15); // only the heading's leading
        draw.DrawEntries(0, 700);
        // One entry further down: its space of 10 and its height. A second entry would move the
        // position again.
        EXPECT_EQ(draw.CurrentY(), -15 - 10 - draw.GetLevel(1).height);
    }
    // A truncated block is refused without reading past the lines.
    std::vector<std::string> cut(lines.begin(), lines.begin() + 4);
    platform::dc::DrawDc dc(image);
    CDrawC draw(dc, list, CFormatedFont());
    size_t index = 0;
    int paper = 0, orientation = 0;
    EXPECT_FALSE(draw.Parse(cut, index, 0, paper, orientation));
    EXPECT_EQ(index, cut.size());
}
