/*
 * Draws arrows, script text, dimension lines and turned labels into small in-memory images and
 * then looks for dark pixels where the geometry says they must or must not be. whiteImage fixes
 * the resolution, which decides how twips turn into pixels, and gothic fixes the font, so that
 * measured and drawn text agree. The drawing sits in a block of its own, so the DrawDc is gone
 * before the pixels are read. The rotation, parsing, extent and angle tests compare numbers
 * instead.
 */
#include <QDir>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "calc/ui/CAngleString.h"
#include "calc/ui/CArrow.h"
#include "calc/ui/CRevolutionPoint.h"
#include "calc/ui/CScriptString.h"
#include "calc/ui/CSizeLine.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

namespace {

using platform::dc::DrawDc;
using platform::dc::LogFont;
using platform::dc::MapMode;
using platform::dc::Point;

const double kPi = 4.0 * std::atan(1.0);

// Images are kept in PICTURE_DIR when it is set, for a look by eye.
QString pngPath(const char *name)
{
    const QByteArray dir = qgetenv("PICTURE_DIR");
    return (dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir)) + QLatin1Char('/') + QLatin1String(name);
}

QImage whiteImage(int w, int h, int dpi = 96)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Qt stores the resolution in dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780. Twip
    // lengths scale with it: 120 twips are 8 pixels at 96 dpi and 16 at 192.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return image;
}

LogFont gothic(int height)
{
    LogFont font;
    font.height = height;
    font.charSet = platform::dc::SHIFTJIS_CHARSET;
    font.setFaceName("IPAGothic");
    return font;
}

bool inkNear(const QImage &image, int x, int y, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            // Points outside the image are skipped, so a probe may touch the edge. The limit of
            // 160 is looser than the 128 of inkBox, so paler edge pixels of a line count here.
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && qGray(image.pixel(px, py)) < 160)
                return true;
        }
    return false;
}

// Starts inside out so that the first dark pixel sets all four sides. An area without ink keeps
// right at -1, so right >= 0 tells that something was found.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box inkBox(const QImage &image, int x0, int x1, int y0 = 0, int y1 = 1 << 30)
{
    Box box;
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

}

TEST(CRevolutionPoint, RotatesAboutTheCentre)
{
    Point points[4] = {{10, 0}, {0, 0}, {13, 5}, {3, 4}};
    // With 0 as first argument, a quarter turn maps an offset (x, y) to (-y, x): (13, 5) becomes
    // (-5, 13). The array is changed in place.
    CRevolutionPoint turn(0, kPi / 2, 4, points, {0, 0});
    turn.Rotate();
    EXPECT_EQ(points[0], (Point{0, 10}));
    EXPECT_EQ(points[1], (Point{0, 0})); // the centre stays
    EXPECT_EQ(points[2], (Point{-5, 13}));
    EXPECT_EQ(points[3], (Point{-4, 3}));

    Point down[1] = {{20, 10}};
    // With 1 the turn runs the other way: the offset (10, 0) from the centre (10, 10) becomes (0,
    // -10), giving (10, 0).
    CRevolutionPoint flipped(1, kPi / 2, 1, down, {10, 10});
    flipped.Rotate();
    EXPECT_EQ(down[0], (Point{10, 0})); // y down: the other way

    // Half away from zero: 45 degrees of (1, 0) is (0.707, 0.707) -> (1, 1).
    Point half[1] = {{1, 0}};
    CRevolutionPoint diag(0, kPi / 4, 1, half, {0, 0});
    diag.Rotate();
    EXPECT_EQ(half[0], (Point{1, 1}));
}

TEST(CArrow, OpenHeadAtTheTip)
{
    QImage image = whiteImage(200, 100);
    {
        DrawDc dc(image);
        // 120 and 60 twips at 96 dpi: 8 and 4 pixels.
        CArrow(Point{100, 50}, Point{20, 50}).Draw(dc);
        // The first point is the tip, so exchanging the points puts the head at x = 20.
        CArrow(Point{20, 50}, Point{100, 50}).Draw(dc);
    }
    image.save(pngPath("arrow.png"));
    // Half way along a barb: from the tip (100, 50) it runs 8 back and 4 aside to (92, 46),
    // passing (96, 48).
    EXPECT_TRUE(inkNear(image, 96, 48, 0));
    EXPECT_TRUE(inkNear(image, 96, 52, 0));
    EXPECT_TRUE(inkNear(image, 92, 46, 1));
    EXPECT_TRUE(inkNear(image, 24, 48, 0)); // the swapped arrow at the other end
    EXPECT_TRUE(inkNear(image, 24, 52, 0));
    EXPECT_FALSE(inkNear(image, 60, 50, 2)); // open heads: no shaft drawn
    EXPECT_FALSE(inkNear(image, 85, 50, 1));
}

TEST(CArrow, TwipsAreTwipsWhateverTheResolution)
{
    QImage image = whiteImage(300, 200, 192);
    {
        DrawDc dc(image);
        dc.setMapMode(MapMode::Twips);
        // One inch long at half an inch down: tip at pixel (192, 96).
        CArrow(Point{1440, -720}, Point{0, -720}).Draw(dc);
    }
    // 120 twips = 16 pixels back, 60 twips = 8 pixels aside.
    EXPECT_TRUE(inkNear(image, 184, 92, 1));
    EXPECT_TRUE(inkNear(image, 184, 100, 1));
    EXPECT_TRUE(inkNear(image, 177, 88, 1));
    EXPECT_TRUE(inkNear(image, 177, 104, 1));
    // 24 pixels behind the tip, past the 16 of the head, so ink here would be a shaft.
    EXPECT_FALSE(inkNear(image, 168, 96, 2));
}

TEST(CArrow, ShortLinesHalveTheHead)
{
    QImage image = whiteImage(100, 100);
    {
        DrawDc dc(image);
        CArrow(Point{60, 50}, Point{40, 50}).Draw(dc); // 20 < 3 x 8: a 4 by 2 head
    }
    EXPECT_TRUE(inkNear(image, 56, 48, 0));
    // A full head would pass (56, 48) as well; the blank far end at (52, 46) is what proves the
    // halving.
    EXPECT_FALSE(inkNear(image, 52, 46, 0));
}

TEST(CScriptString, GroupsAndOperators)
{
    // Braces are counted, so the inner pair does not end the group, and the text after the
    // matching brace is dropped. Without a closing brace the rest is taken; without an opening one
    // the result is empty.
    EXPECT_EQ(CScriptString::ExtractGroup("{a{b}c}d"), "a{b}c");
    EXPECT_EQ(CScriptString::ExtractGroup("{open"), "open");
    EXPECT_EQ(CScriptString::ExtractGroup("x"), "");

    // position is the offset of the backslash and end is the first byte after the last group: the
    // operator starts at 2, its groups take bytes 7 to 12, so end is 13.
    auto split = CScriptString::FindOperator("ab\\FRAC{1}{2}c");
    EXPECT_EQ(split.op, CScriptString::Op::Frac);
    EXPECT_EQ(split.position, 2u);
    EXPECT_EQ(split.first, "1");
    EXPECT_EQ(split.second, "2");
    EXPECT_EQ(split.end, 13u);
    // Without braces the operator takes just the next character.
    split = CScriptString::FindOperator("h_T");
    EXPECT_EQ(split.op, CScriptString::Op::Sub);
    EXPECT_EQ(split.first, "T");
    split = CScriptString::FindOperator("x^{10}y");
    EXPECT_EQ(split.op, CScriptString::Op::Super);
    EXPECT_EQ(split.first, "10");
    EXPECT_EQ(split.end, 6u);

    // Trail bytes 0x5C and 0x5E of CP932 characters are not operators.
    const std::string ta = platform::sjis::fromUtf8(u8"タ");
    const std::string hyo = platform::sjis::fromUtf8(u8"表");
    ASSERT_EQ(ta, "\x83\x5E");
    ASSERT_EQ(hyo, "\x95\x5C");
    EXPECT_EQ(CScriptString::FindOperator(ta + hyo).op, CScriptString::Op::None);
    split = CScriptString::FindOperator(hyo + "\\ROOT{2}");
    EXPECT_EQ(split.op, CScriptString::Op::Root);
    EXPECT_EQ(split.position, 2u);
}

TEST(CScriptString, ExtentsFollowTheRules)
{
    QImage image = whiteImage(10, 10);
    DrawDc dc(image);
    dc.selectFont(gothic(-16));
    const int a = dc.textExtent("a").cx;
    const int bb = dc.textExtent("bb").cx;
    const int h = dc.textExtent("a").cy;
    // 220 twips at 96 dpi: 15 pixels; 20 twips: 1.
    const auto frac = CScriptString("\\FRAC{a}{bb}").GetExtent(dc);
    // The wider part decides the width; the heights of both parts add up, plus one pixel for the
    // 20 twips.
    EXPECT_EQ(frac.cx, bb + 15);
    EXPECT_EQ(frac.cy, 2 * h + 1);
    const auto root = CScriptString("\\ROOT{bb}").GetExtent(dc);
    EXPECT_EQ(root.cx, bb + 10); // 150 twips
    EXPECT_EQ(root.cy, h + 3);   // 40 twips
    const auto paren = CScriptString("\\PAREN{a}").GetExtent(dc);
    EXPECT_EQ(paren.cx, a + dc.textExtent("()").cx);
    EXPECT_EQ(CScriptString("plain").GetExtent(dc).cx, dc.textExtent("plain").cx);

    const LogFont script = CScriptString::CreateScriptFont(dc);
    // Half the height of the selected font: 16 gives 8 and 30 gives 15, while 10 would give 5 and
    // is held at 8.
    EXPECT_EQ(script.height, -8);
    EXPECT_EQ(script.weight, 600); // a memory bitmap
    dc.selectFont(gothic(-10));
    EXPECT_EQ(CScriptString::CreateScriptFont(dc).height, -8); // never below 8
    dc.selectFont(gothic(-30));
    EXPECT_EQ(CScriptString::CreateScriptFont(dc).height, -15);
    LogFont small = gothic(-8);
    dc.selectFont(gothic(-16));
    // With a script font passed in, the subscript is measured with it. textExtent uses whatever
    // font is selected, so the plain one has to be selected again before h is measured.
    const auto sub = CScriptString("h_T").GetExtent(dc, &small);
    dc.selectFont(small);
    const int t = dc.textExtent("T").cx;
    dc.selectFont(gothic(-16));
    EXPECT_EQ(sub.cx, dc.textExtent("h").cx + t);
}

TEST(CScriptString, PlainTextIsCentredOnY)
{
    QImage mine = whiteImage(200, 80);
    QImage plain = whiteImage(200, 80);
    {
        DrawDc dc(mine);
        dc.selectFont(gothic(-16));
        CScriptString("abc").Draw(dc, 10, 40);
    }
    {
        DrawDc dc(plain);
        dc.selectFont(gothic(-16));
        dc.setTextAlign(platform::dc::TA_LEFT | platform::dc::TA_TOP);
        dc.textOut(10, 40 - dc.textExtent("abc").cy / 2, "abc");
    }
    EXPECT_EQ(mine, plain);
}

TEST(CScriptString, ScriptsFractionsAndRoots)
{
    QImage image = whiteImage(400, 200);
    int hWidth = 0;
    {
        DrawDc dc(image);
        dc.selectFont(gothic(-32));
        // Splits the base letter from its script: the h fills the columns from 10 up to 10 +
        // hWidth, and the T comes after it.
        hWidth = dc.textExtent("h").cx;
        CScriptString("h_T").Draw(dc, 10, 50);
        CScriptString("h^T").Draw(dc, 110, 50);
        CScriptString("\\FRAC{a}{bbb}").Draw(dc, 210, 50);
        CScriptString("\\ROOT{x}").Draw(dc, 10, 140);
    }
    image.save(pngPath("script.png"));
    const Box h = inkBox(image, 10, 10 + hWidth, 0, 100);
    const Box sub = inkBox(image, 10 + hWidth, 100, 0, 100);
    const Box sup = inkBox(image, 110 + hWidth, 200, 0, 100);
    ASSERT_GE(sub.right, 0);
    ASSERT_GE(sup.right, 0);
    EXPECT_GT(sub.bottom, h.bottom);                 // below the baseline of h
    EXPECT_LT(sub.bottom - sub.top, h.bottom - h.top); // smaller
    EXPECT_LT(sup.bottom, h.bottom - 6);              // raised
    // The fraction bar runs on y = 50 and overhangs both parts.
    const Box bar = inkBox(image, 200, 400, 49, 52);
    const Box parts = inkBox(image, 200, 400, 0, 47);
    ASSERT_GE(bar.right, 0);
    EXPECT_LT(bar.left, parts.left);
    EXPECT_GT(bar.right, parts.right);
    // The root sign starts left of the radicand and its overbar lies above it.
    const Box root = inkBox(image, 0, 200, 100, 200);
    EXPECT_LE(root.left, 11);
    // With a radicand 32 high centred on 140, its top is 16 above, and the overbar is looked for
    // one pixel higher, around y = 123.
    EXPECT_TRUE(inkNear(image, 10 + 7, 140 - 16 - 1, 2));
}

TEST(CSizeLine, HorizontalDimensionBelowThePoints)
{
    QImage image = whiteImage(300, 200);
    CSizeLine line;
    {
        DrawDc dc(image);
        dc.selectFont(gothic(-12));
        line.m_a = {40, 50};
        line.m_b = {240, 50};
        line.m_angle = CSizeLine::kDown;
        line.m_reference = {0, 100};
        line.m_label = "B=2.000";
        line.Draw(dc);
    }
    image.save(pngPath("sizeline.png"));
    // Draw works out m_outside and the two line ends, so they are read after it. The line takes y
    // = 100 from m_reference and its x range, 40 to 240, from the points.
    EXPECT_EQ(line.m_outside, 0);
    EXPECT_EQ(line.m_lineStart.y, 100);
    EXPECT_EQ(line.m_lineEnd.y, 100);
    EXPECT_EQ(std::min(line.m_lineStart.x, line.m_lineEnd.x), 40);
    EXPECT_EQ(std::max(line.m_lineStart.x, line.m_lineEnd.x), 240);
    EXPECT_TRUE(inkNear(image, 140, 100, 0));        // the dimension line
    EXPECT_TRUE(inkNear(image, 40, 80, 0));          // extension lines
    EXPECT_TRUE(inkNear(image, 240, 80, 0));
    EXPECT_FALSE(inkNear(image, 40, 52, 0));         // a gap at the point
    EXPECT_TRUE(inkNear(image, 44, 98, 1));          // arrowheads
    EXPECT_TRUE(inkNear(image, 236, 98, 1));
    const Box label = inkBox(image, 100, 180, 103, 200);
    EXPECT_GE(label.right, 0);                        // label below the line
    EXPECT_FALSE(inkNear(image, 140, 90, 3));         // and not above it
}

TEST(CSizeLine, VerticalDimensionWithOffsetAndZeroLength)
{
    QImage image = whiteImage(300, 200);
    CSizeLine line;
    {
        DrawDc dc(image);
        dc.selectFont(gothic(-12));
        line.m_a = {100, 40};
        line.m_b = {120, 160};
        line.m_angle = CSizeLine::kRight;
        line.m_offset = 30;
        line.m_flags = 1; // beyond the point farther out
        line.m_label = "H";
        line.Draw(dc);
    }
    // The offset of 30 counts from the farther point at x = 120, giving 150; from the nearer one
    // it would be 130.
    EXPECT_EQ(line.m_lineStart.x, 150);
    EXPECT_EQ(line.m_lineEnd.x, 150);
    EXPECT_TRUE(inkNear(image, 150, 100, 0));
    EXPECT_TRUE(inkBox(image, 153, 300, 80, 120).right >= 0); // label to the right

    QImage zero = whiteImage(200, 200);
    CSizeLine none;
    {
        DrawDc dc(zero);
        dc.selectFont(gothic(-12));
        // Both points have y = 50, so the distance measured vertically is zero and the two line
        // ends fall together, with no room for arrowheads.
        none.m_a = {50, 50};
        none.m_b = {150, 50};
        none.m_angle = CSizeLine::kRight;
        none.m_offset = 20;
        none.m_label = "0";
        none.Draw(dc);
    }
    EXPECT_EQ(none.m_lineStart, none.m_lineEnd);
    EXPECT_FALSE(inkNear(zero, 168, 46, 1)); // no arrowhead barbs
    EXPECT_TRUE(inkNear(zero, 160, 50, 0));  // the extension line is there
}

TEST(CSizeLine, WideLabelGoesOutside)
{
    QImage image = whiteImage(400, 200);
    CSizeLine line;
    {
        DrawDc dc(image);
        dc.selectFont(gothic(-12));
        // Ten pixels between the points cannot hold the label, so it moves outside. With kRight as
        // its side it has to show ink from x = 125 on and reach at least 200.
        line.m_a = {100, 50};
        line.m_b = {110, 50};
        line.m_angle = CSizeLine::kDown;
        line.m_reference = {0, 100};
        line.m_labelSide = CSizeLine::kRight;
        line.m_label = "a rather long label";
        line.Draw(dc);
    }
    EXPECT_EQ(line.m_outside, 1);
    EXPECT_GE(inkBox(image, 125, 400, 90, 110).right, 200);
}

TEST(CAngleString, AngleNeverUpsideDown)
{
    QImage image = whiteImage(10, 10);
    DrawDc dc(image);
    EXPECT_DOUBLE_EQ(CAngleString("", 0, 0, 10, 0).LineAngle(dc), 0.0);
    // A line running left would turn the text over, so its 180 degrees become 0. Since y grows
    // downward, a line going up gives 90 degrees and one going down to the right gives 315.
    EXPECT_DOUBLE_EQ(CAngleString("", 10, 0, 0, 0).LineAngle(dc), 0.0);
    EXPECT_DOUBLE_EQ(CAngleString("", 0, 10, 0, 0).LineAngle(dc), kPi / 2); // upward on the screen
    EXPECT_DOUBLE_EQ(CAngleString("", 0, 0, 0, 10).LineAngle(dc), 3 * kPi / 2);
    EXPECT_NEAR(CAngleString("", 0, 0, 10, 10).LineAngle(dc), 7 * kPi / 4, 1e-12);
}

TEST(CAngleString, DrawsAlongAVerticalLine)
{
    QImage image = whiteImage(200, 300);
    {
        DrawDc dc(image);
        dc.selectFont(gothic(-16));
        // The line runs upward from y = 250 to 50, so its middle is at 150; the text must reach
        // both above and below that row.
        CAngleString label("ABCD", 100, 250, 100, 50);
        label.DrawAlong(dc);
    }
    image.save(pngPath("along.png"));
    const Box box = inkBox(image, 0, 200, 0, 300);
    ASSERT_GE(box.right, 0);
    EXPECT_GT(box.bottom - box.top, box.right - box.left); // turned: taller than wide
    EXPECT_LT(box.right, 100);                              // left of the line (above it when turned)
    EXPECT_LT(box.top, 150);
    EXPECT_GT(box.bottom, 150);
}
