/*
 * Checks how the page frame is placed, how wide its line is and which pattern it gets, by drawing
 * on small test sheets and measuring the ink. Two sources feed it: numeric settings passed to
 * DrawFromSettings, and the keys of an "@Frame" report line read by DrawFromReport;
 * CPageDecoration picks between them by mode, switch and page range. Geometry is worked out in
 * hundredths of an inch with y growing upwards, so positions down the page are negative, and px()
 * turns the units into pixels at 0.96 each. Most checks allow a pixel or two, because unit edges
 * rarely fall on whole pixels.
 */
#include "viewer/layout/CFrame.h"

#include "DecorationTestImage.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/CPageDecoration.h"
#include "viewer/report/ReportSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace decoration_test;

namespace {

// The sheet offsets are taken off both coordinates, so the rectangle is relative to the offset
// origin and not to the paper's corner. Unturned this gives left 79 - 25 = 54, top -(39 - 30) =
// -9, right 827 - 25 - 158 = 644 and bottom 118 + 30 - 1169 = -1021.
TEST(FrameTest, MarginRectangleTurnedAndNot)
{
    SheetGeometry sheet;
    sheet.offsetX = 25;
    sheet.offsetY = 30;
    sheet.paperWidth = 827;
    sheet.paperHeight = 1169;
    // top 10, bottom 30, left 20, right 40 mm
    const DecorationMargins margins{10, 30, 20, 40};
    // 10 mm = 39, 20 mm = 79, 30 mm = 118, 40 mm = 158 hundredths of an inch.
    EXPECT_EQ(CFrame::MarginRect(margins, sheet, false), (LogRect{79 - 25, -(39 - 30), 827 - 25 - 158, 118 + 30 - 1169}));
    // Turned: left <- bottom, top <- left, right <- top, bottom <- right.
    EXPECT_EQ(CFrame::MarginRect(margins, sheet, true), (LogRect{118 - 25, -(79 - 30), 827 - 25 - 39, 158 + 30 - 1169}));
}

// Points become hundredths of an inch, gain one half and are cut to a whole number: 0.75 * 100 /
// 72 = 1.04, plus 0.5 is 1.54, so 1. The result is held between 1 and 100000, which also covers
// zero and negative input.
TEST(FrameTest, PenWidthFromPoints)
{
    EXPECT_EQ(CFrame::PenWidthFromPoints(0.75), 1); // 1.54
    EXPECT_EQ(CFrame::PenWidthFromPoints(0.3), 1);  // 0.92 truncates to 0, held at 1
    EXPECT_EQ(CFrame::PenWidthFromPoints(0), 1);
    EXPECT_EQ(CFrame::PenWidthFromPoints(-4), 1);
    EXPECT_EQ(CFrame::PenWidthFromPoints(3.6), 5);  // 5.5
    EXPECT_EQ(CFrame::PenWidthFromPoints(7.2), 10); // 10.5
    // The upper limit has to act before the conversion, because turning a double this large into
    // an int is undefined.
    EXPECT_EQ(CFrame::PenWidthFromPoints(1e300), 100000);
    // 1.08 pt meets the half: 2 from the settings, 1 from a report's line.
    EXPECT_EQ(CFrame::PenWidthFromPoints(1.08), 2);
    EXPECT_EQ(CFrame::PenWidthFromPoints(1.08, CFrame::kReportFactor), 1);
}

TEST(FrameTest, ReportFrameWithoutKeysIsSolidBlackTenMillimetresIn)
{
    ReportSettings app;
    app.reportFrameMode = 1;
    app.reportFrameText = "@Frame;\n";
    Sheet sheet;
    CFrame(app).DrawFromReport(*sheet.dc, testSheet(), false);
    const QImage &image = sheet.done();
    // 10 mm = 39 units: edges at x 39 and 377, y 39 and 481 (37, 361, 37, 461 px).
    const QRect box = inkBox(image);
    EXPECT_NEAR(box.left(), 37, 1);
    EXPECT_NEAR(box.right(), 361, 1);
    EXPECT_NEAR(box.top(), 37, 1);
    EXPECT_NEAR(box.bottom(), 461, 1);
    // One continuous hairline along the top edge, black, nothing inside.
    const std::vector<int> top = runsInRow(image, box.top(), 60, 340);
    // ASSERT rather than EXPECT, since top[0] may only be read when a run exists. The window from
    // 60 to 340 lies inside the edge, so an unbroken line fills all 340 - 60 + 1 = 281 pixels.
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0], 281);
    // The two rows just above the edge must be blank, which together with the check below it keeps
    // the line to a hairline.
    EXPECT_EQ(ink(image, QRect(box.left(), box.top() - 3, 300, 2)), 0);
    EXPECT_EQ(ink(image, QRect(box.left() + 3, box.top() + 2, 300, 400)), 0);
    EXPECT_EQ(image.pixel(200, box.top()) & 0xFFFFFF, 0u);
}

TEST(FrameTest, ReportFrameKeysAndColour)
{
    ReportSettings app;
    app.reportFrameMode = 1;
    // BorderColor 255 has only its lowest byte set, and that byte is red. The style numbers differ
    // between the sources: 0 in a report line draws nothing, as UnknownStylesDrawNothing checks,
    // while 0 from the settings is the solid line.
    app.reportFrameText = "@Frame;Top=20;Bottom=5;Left=15;Right=25;BorderWidth=3.6;BorderStyle=1;BorderColor=255;\n";
    Sheet sheet;
    CFrame(app).DrawFromReport(*sheet.dc, testSheet(), false);
    const QImage &image = sheet.done();
    // 15 mm = 59, 20 mm = 79, 25 mm = 98, 5 mm = 20 units; width 5 (4.8 px) centred on the edges.
    const QRect box = inkBox(image);
    EXPECT_NEAR(box.left(), px(59) - 2, 2);
    EXPECT_NEAR(box.top(), px(79) - 2, 2);
    EXPECT_NEAR(box.right(), px(416 - 98) + 2, 2);
    EXPECT_NEAR(box.bottom(), px(520 - 20) + 2, 2);
    // Cuts down through the top edge at x 200, well away from the corners, so the single run found
    // is the line's thickness: 5 units * 0.96 = 4.8 px.
    const std::vector<int> across = runsInColumn(image, 200, px(79) - 8, px(79) + 8);
    ASSERT_EQ(across.size(), 1u);
    EXPECT_NEAR(across[0], 5, 1);
    const QRgb red = image.pixel(200, px(79));
    EXPECT_GT(qRed(red), 200);
    EXPECT_LT(qGreen(red), 60);
    EXPECT_LT(qBlue(red), 60);
}

// Patterns scale with the pen width, here 10 units, and an element is expected only if it fits
// whole. For style 4 the elements end at 60, 110, 200 and 250 of the 258 units, so there are four
// runs: 60 * 0.96 = 58 px and 20 * 0.96 = 19 px, twice.
struct StyleCase {
    int settingsStyle;
    std::vector<int> topRuns; // pixel runs along the top edge
};

TEST(FrameTest, SettingsStylesDrawTheirPatterns)
{
    // Width 7.2 pt = 10 units; margins 20 mm = 79: the top edge runs from
    // x 79 to 337, 258 units long.
    const StyleCase cases[] = {
        {0, {248}},                        // solid
        {1, {10, 10, 10, 10, 10, 10, 10, 10, 10}}, // round dots every 30: 9 fit
        {2, {10, 10, 10, 10, 10, 10, 10}}, // square dots every 40: 7 fit
        {3, {58, 58, 58}},                 // dashes 60 every 90
        {4, {58, 19, 58, 19}},             // dash 60, dot 20 at 90, every 140
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.settingsStyle));
        // Settings and sheet are made anew for each style, so no ink of the style before is
        // counted.
        ReportSettings app;
        Sheet sheet;
        CFrame(app).DrawFromSettings(*sheet.dc, 20, 20, 20, 20, c.settingsStyle, "7.2", testSheet(), false);
        const QImage &image = sheet.done();
        // Saves the picture for viewing by eye when the variable is set; the checks do not depend
        // on it.
        if (const char *dir = std::getenv("DECORATION_PNG_DIR"))
            image.save(QString::fromUtf8(dir) + "/frame-style-" + QString::number(c.settingsStyle) + ".png");
        const int row = px(79);
        // Starts 6 px inside both corners, which is more than half the pen (4.8 px), so the
        // upright edges do not add to the runs.
        const std::vector<int> runs = runsInRow(image, row, px(79) + 6, px(337) - 6);
        if (c.settingsStyle == 0) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0], (px(337) - 6) - (px(79) + 6) + 1);
            continue;
        }
        // The first element starts at the corner: look from the corner itself.
        const std::vector<int> fromCorner = runsInRow(image, row, px(79) - 1, px(337) + 6);
        // The sizes must agree before the loop, which indexes both vectors with the same i.
        ASSERT_EQ(fromCorner.size(), c.topRuns.size());
        for (size_t i = 0; i < fromCorner.size(); ++i)
            EXPECT_NEAR(fromCorner[i], c.topRuns[i], 2) << "run " << i;
        // The other edges carry the pattern too.
        EXPECT_GT(ink(image, QRect(px(79) - 6, px(79) + 20, 12, px(441) - px(79) - 40)), 100);
        // Each strip is 12 px across, centred on its edge, and stops 20 px short of the corners so
        // that ink of the adjoining edges is left out.
        EXPECT_GT(ink(image, QRect(px(337) - 6, px(79) + 20, 12, px(441) - px(79) - 40)), 100);
        EXPECT_GT(ink(image, QRect(px(79) + 20, px(441) - 6, px(337) - px(79) - 40, 12)), 100);
        // Nothing inside.
        EXPECT_EQ(ink(image, QRect(px(79) + 8, px(79) + 8, px(258) - 16, px(362) - 16)), 0);
    }
}

TEST(FrameTest, RoundDotsDistinctFromSquareDots)
{
    // A square dot fills its whole box; a round one leaves the corners.
    for (int style : {1, 2}) {
        ReportSettings app;
        Sheet sheet;
        CFrame(app).DrawFromSettings(*sheet.dc, 20, 20, 20, 20, style, "14.4", testSheet(), false); // w = 20
        const QImage &image = sheet.done();
        // The second dot of the top edge: x 79 + 60 (round) or 79 + 80 (square), 20 units across.
        const int start = style == 1 ? 79 + 60 : 79 + 80;
        // The line is centred on y 79, so a dot 20 units high starts at 79 - 10. The start along x
        // is three pen widths for round dots and four for square ones. One pixel is taken off each
        // side so that partly covered border pixels do not spoil the full count.
        const QRect inner(px(start) + 1, px(79 - 10) + 1, px(20) - 2, px(20) - 2);
        const QRect whole(px(start), px(79 - 10), px(20), px(20));
        if (style == 2) {
            EXPECT_EQ(ink(image, inner), inner.width() * inner.height());
        } else {
            // About pi / 4 of the box.
            const int area = whole.width() * whole.height();
            EXPECT_LT(ink(image, whole), area * 85 / 100);
            EXPECT_GT(ink(image, whole), area * 65 / 100);
        }
    }
}

TEST(FrameTest, ThinDottedFrameStaysVisible)
{
    ReportSettings app;
    Sheet sheet;
    CFrame(app).DrawFromSettings(*sheet.dc, 20, 20, 20, 20, 1, "0.3", testSheet(), false);
    const QImage &image = sheet.done();
    // A hairline in the row of y = 79 units (75.8 px).
    const int row = 76;
    // 0.3 pt is held at 1 unit, so the dots are about one pixel each. The checks below want a
    // quarter to three quarters of the row inked and more than 20 separate runs, which rules out
    // both a solid line and a vanished one.
    const int edge = px(337) - px(79);
    EXPECT_EQ(ink(image, QRect(px(79), row - 3, edge, 3)), 0);
    const int dots = ink(image, QRect(px(79), row, edge, 1));
    EXPECT_GT(dots, edge / 4);
    EXPECT_LT(dots, edge * 3 / 4);
    EXPECT_GT(runsInRow(image, row, px(79), px(337)).size(), 20u);
}

// Styles outside 0 to 4 from the settings, and 0 from a report line, leave the sheet blank instead
// of falling back to a solid line.
TEST(FrameTest, UnknownStylesDrawNothing)
{
    ReportSettings app;
    for (int style : {-1, 5, 99}) {
        Sheet sheet;
        CFrame(app).DrawFromSettings(*sheet.dc, 20, 20, 20, 20, style, "1", testSheet(), false);
        EXPECT_TRUE(inkBox(sheet.done()).isNull()) << style;
    }
    app.reportFrameMode = 1;
    app.reportFrameText = "@Frame;BorderStyle=0;\n";
    Sheet sheet;
    CFrame(app).DrawFromReport(*sheet.dc, testSheet(), false);
    EXPECT_TRUE(inkBox(sheet.done()).isNull());
}

// Passing means that both calls return; the ink is not looked at, so they share one sheet. In the
// settings styles the step of a pattern is a multiple of the pen width, so the lower limit of 1
// unit matters: without it a width such as 0.0001 could bring the step to zero.
TEST(FrameTest, DamagedNumbersDrawInBoundedTime)
{
    ReportSettings app;
    app.reportFrameMode = 1;
    app.reportFrameText = "@Frame;Top=-2147483648;Bottom=99999999999;Left=-999999;BorderWidth=0.0001;BorderStyle=2;\n";
    Sheet sheet;
    CFrame(app).DrawFromReport(*sheet.dc, testSheet(), false);
    app.reportFrameText = "@Frame;BorderWidth=1e308;BorderStyle=5;\n";
    CFrame(app).DrawFromReport(*sheet.dc, testSheet(), false);
    SUCCEED();
}

// Mode 0 uses the settings' frame, 1 the report's and -1 none. The switch and the page range count
// only in mode 0: the report frame is drawn on page 9 with the switch off and a range of 2 to 3.
// An end of -1 means no last page, and a range such as 5 to 4 matches no page, not even 5.
struct RangeCase {
    int mode;
    bool frameSwitch;
    int start;
    int end;
    int page;
    bool drawn;
};

TEST(FrameTest, WhichFrameOnWhichPage)
{
    const RangeCase cases[] = {
        {0, true, 1, -1, 1, true},    {0, true, 1, -1, 7999, true}, {0, true, 2, 3, 1, false},
        {0, true, 2, 3, 2, true},     {0, true, 2, 3, 3, true},     {0, true, 2, 3, 4, false},
        {0, false, 1, -1, 1, false},  {-1, true, 1, -1, 1, false},  {1, false, 2, 3, 9, true},
        {0, true, 5, 4, 5, false},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " page " + std::to_string(c.page));
        ReportSettings app;
        app.frame.Switch = c.frameSwitch;
        app.frame.StartPage = c.start;
        app.frame.EndPage = c.end;
        app.reportFrameMode = c.mode;
        app.reportFrameText = c.mode == 1 ? "@Frame;\n" : c.mode == -1 ? "@Frame=0\n" : "";
        COrvinPageDoc doc;
        PageDecorationInput input;
        input.page = c.page;
        input.sheet = testSheet();
        Sheet sheet;
        const bool fromSettings = CPageDecoration(app, doc).DrawFrame(*sheet.dc, input);
        // DrawFrame returns true only for a frame from the settings. A report frame gives false
        // although it is drawn, so the ink is checked separately.
        EXPECT_EQ(fromSettings, c.drawn && c.mode == 0);
        EXPECT_EQ(!inkBox(sheet.done()).isNull(), c.drawn);
    }
}

TEST(FrameTest, TurnedOnLandscapePagesWithRotate)
{
    ReportSettings app;
    app.frame.Switch = true;
    // Four different margins, so that an edge taking the wrong one is noticed. Both conditions are
    // needed for turning: variant 1 is landscape without Rotate and must give the same corner as
    // the portrait variant 0.
    app.frame.Top = 10;
    app.frame.Bottom = 30;
    app.frame.Left = 20;
    app.frame.Right = 40;
    COrvinPageDoc doc;
    for (int variant = 0; variant < 3; ++variant) {
        PageDecorationInput input;
        input.sheet = testSheet();
        input.landscape = variant != 0;
        input.rotates.Frame = variant == 2;
        Sheet sheet;
        CPageDecoration(app, doc).DrawFrame(*sheet.dc, input);
        const QRect box = inkBox(sheet.done());
        // Turned: left 30 mm (118), top 20 mm (79), right 10 mm (39), bottom 40 mm (158).
        const int left = variant == 2 ? 118 : 79;
        const int top = variant == 2 ? 79 : 39;
        EXPECT_NEAR(box.left(), px(left), 1) << variant;
        EXPECT_NEAR(box.top(), px(top), 1) << variant;
    }
}

}
