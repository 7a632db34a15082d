// Lines on the pages a user sees: their heights, their alignment on the
// page, lines held below the page top and the contents' leaders, through
// the viewer as main builds it.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/PageObject.h"
#include "viewer/shell/COrvinPageWidget.h"

#include <cmath>

using namespace orvintest;

namespace {

class OrvinWindowLines : public OrvinWindowTest {
protected:
    COrvinDoc &doc() { return *app().Document(); }

    // Layout units (hundredths of an inch) to the view's pixels at 100 %.
    double px(double units) { return units * frame().PageView()->logicalDpiY() / 100.0; }

    // The loaded page's text lines in their own font, in page order.
    std::vector<const PageObject *> fontLines()
    {
        std::vector<const PageObject *> found;
        for (const PageObject *o = doc().GetPageObjects().First(); o; o = o->next.get())
            if (o->kind == kObjectFontText)
                found.push_back(o);
        return found;
    }

    int pageWidth()
    {
        const platform::dc::Rect &r = app().StandardView()->m_pageRect;
        return r.right - r.left;
    }
};

// The first and last columns with ink in a band of rows, or {-1, -1}.
std::pair<int, int> inkColumns(const QImage &image, int top, int bottom)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

}

TEST_F(OrvinWindowLines, ASizeInTheTextOfAFontLineSetsItsHeight)
{
    ASSERT_TRUE(start({writeReport("big.OUT", sj(u8"@Font;Text=@Size=30;大きな字\n二行目\n三行目\n"))}));
    const QImage image = page(1, "lines-inline-size");
    const std::vector<const PageObject *> lines = fontLines();
    ASSERT_EQ(lines.size(), 1u);
    // 30 points: 40 units; the next lines follow at 40 and 55.
    EXPECT_EQ(lines[0]->height, 40);
    EXPECT_EQ(lines[0]->y, 0);
    // Three lines apart, none printed over another.
    EXPECT_EQ(inkBands(image, 0, int(px(75))), 3);
    EXPECT_GT(inkInRows(image, int(px(43)), int(px(53))), 20);
    EXPECT_GT(inkInRows(image, int(px(58)), int(px(68))), 20);
}

TEST_F(OrvinWindowLines, HeadingsAlignOnTheirTextWithoutTheLineEnd)
{
    ASSERT_TRUE(start({writeReport("align.OUT", sj(u8"@Font;Text=左端\n"
                                                    u8"@Title;Align=center;Text=中央\n"
                                                    u8"@Title;Align=right;Text=右端\n"))}));
    const QImage image = page(1, "lines-heading-align");
    const std::vector<const PageObject *> lines = fontLines();
    ASSERT_EQ(lines.size(), 3u);
    const int w = pageWidth();
    // "1 中央" and "2 右端": 6 bytes, 42 units at 15 units high.
    EXPECT_EQ(lines[1]->x, (w - 42) / 2);
    EXPECT_EQ(lines[2]->x, w - 42);

    // The page's left edge: where the left-aligned line's ink begins.
    const int left = inkColumns(image, 0, int(px(15))).first;
    ASSERT_GE(left, 0);
    const std::pair<int, int> centred = inkColumns(image, int(px(15)), int(px(30)));
    EXPECT_NEAR((centred.first + centred.second) / 2.0, left + px(w / 2.0), px(4));
    // The right-aligned heading's last character ends within the margin,
    // less than a character short of it.
    const int right = inkColumns(image, int(px(30)), int(px(45))).second;
    EXPECT_LE(right, left + px(w));
    EXPECT_GT(right, left + px(w - 8));
}

TEST_F(OrvinWindowLines, NegativeLeadingHoldsLinesAtThePageTop)
{
    // Clear of the end mark the last line's top shows.
    const std::string normal = writeReport("normal.OUT", "      AAAA\n          BBBB\n");
    ASSERT_TRUE(start({normal}));
    const int bothLines = ink(page(1, "lines-leading-normal"));
    ASSERT_GT(bothLines, 100);

    // A negative line spacing: the second line is held at the top, beside the first.
    ASSERT_TRUE(app().OpenDocumentFile(writeReport("space.OUT", "@DefaultPage;LineSpace=-30;\n      AAAA\n          BBBB\n")));
    const QImage spaced = page(1, "lines-leading-space");
    EXPECT_NEAR(ink(spaced), bothLines, bothLines / 10);
    EXPECT_EQ(inkBands(spaced, 0, int(px(100))), 1);

    // A negative leading of a font line: the next one starts at the top too.
    ASSERT_TRUE(app().OpenDocumentFile(writeReport(
        "leading.OUT", "@Font;ExternalLeading=-40;Text=      AAAA\n@Font;Text=          BBBB\n")));
    const QImage led = page(1, "lines-leading-font");
    const std::vector<const PageObject *> lines = fontLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->y, 0);
    EXPECT_NEAR(ink(led), bothLines, bothLines / 10);
}

TEST_F(OrvinWindowLines, ContentsLeadersStartAfterTheDrawnEntryText)
{
    ASSERT_TRUE(start({example("culvert.OUT")}));
    const QImage image = page(1, "lines-culvert-contents");
    // Leader rows: long strokes below the heading; each entry's text stands
    // in the rows just above its leader, its page number at the far right.
    const int minimum = int(px(100));
    int leaders = 0;
    for (int y = int(px(40)); y < image.height(); ++y) {
        if (inkInRows(image, y, y + 1) < minimum || inkInRows(image, y - 1, y) >= minimum)
            continue;
        ++leaders;
        const std::pair<int, int> leader = inkColumns(image, y, y + 1);
        int textRight = -1;
        for (int row = y - int(px(12)); row < y; ++row) {
            if (inkInRows(image, row, row + 1) >= minimum)
                continue;
            for (int x = 0; x < leader.second - int(px(40)); ++x)
                if (qGray(image.pixel(x, row)) < 128)
                    textRight = std::max(textRight, x);
        }
        ASSERT_GE(textRight, 0) << y;
        // The space after the text stays clear.
        EXPECT_GE(leader.first - textRight, int(px(3))) << "leader at row " << y;
    }
    // Seven entries, seven leaders.
    EXPECT_EQ(leaders, 7);
}
