#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfDBase.h"
#include "viewer/typeset/CDxfLinePattern.h"

#include "platform/dc/DrawDc.h"
#include "support/TestPaths.h"
#include "viewer/report/ReportSettings.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using platform::dc::DrawDc;
using platform::dc::MapMode;
using platform::dc::Point;
using platform::dc::Rect;

namespace {

// Groups as "code\nvalue\n" lines.
std::string groups(std::initializer_list<std::pair<int, const char *>> list)
{
    std::string s;
    for (const auto &[code, value] : list)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

std::unique_ptr<CDxfAccess> loadText(const std::string &text)
{
    const std::string path = TestPaths::freshFolder("dxf") + "/x.dxf";
    TestPaths::writeBytes(path, text);
    auto dxf = std::make_unique<CDxfAccess>();
    dxf->OpenDxf(path);
    dxf->ReadDxf(0x1111);
    dxf->Close();
    dxf->CalcExtents();
    return dxf;
}

// A 100-dpi page image: in MM_LOENGLISH one logical unit is one pixel, and
// the page point (x, -y) is the pixel (x, y).
QImage page(int w = 500, int h = 500, QColor fill = Qt::white)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    image.fill(fill);
    return image;
}

// Settings as the figure drawing fills them, in hundredths of an inch.
void prepare(CDxfDBase &s, Rect frame, int drawMode = 0, int h = 0, int v = 0)
{
    const int widths[7] = {1, 3, 2, 4, 5, 6, 0};
    s.SetFrameRect(frame);
    s.SetScale(0.254);
    s.SetHAlign(h);
    s.SetVAlign(v);
    s.ApplyReportSettings(widths, drawMode, 0, s.GetFontFace());
}

void draw(CDxfAccess &dxf, CDxfDBase &settings, QImage &image, bool bitmap = true)
{
    DrawDc dc(image);
    dc.setMapMode(MapMode::LoEnglish);
    dc.setBkColor(platform::dc::sysColorWindow());
    dxf.Draw(dc, settings, bitmap);
}

bool isInk(QRgb c) { return qGray(c) < 200; }

// Bounding box of the non-white pixels inside the region.
QRect inkBox(const QImage &image, QRect region = QRect())
{
    if (region.isNull())
        region = image.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (isInk(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Dark pixels in column x between y0 and y1.
int inkRun(const QImage &image, int x, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += isInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}

const std::string kRectangle200x100 =
    groups({{0, "POLYLINE"}, {70, "1"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "200"}, {20, "0"},
            {0, "VERTEX"}, {10, "200"}, {20, "100"}, {0, "VERTEX"}, {10, "0"}, {20, "100"}, {0, "SEQEND"},
            {0, "EOF"}});

void save(const QImage &image, const std::string &name)
{
    image.save(QString::fromStdString(TestPaths::freshFolder("png") + "/" + name));
    if (const char *dir = std::getenv("DXF_PNG_DIR"))
        image.save(QString::fromStdString(std::string(dir) + "/" + name));
}

} // namespace

// A 200 x 100 figure in a 400 x 400 frame: scale 2 by width, placed at the
// top, middle or bottom; a tall frame is fitted by height and placed left,
// centre or right. Proportions stay 2:1.
TEST(DxfDraw, FigureFitsItsFrameAndKeepsItsProportions)
{
    struct Case {
        Rect frame;
        int h, v;
        QRect expected; // pixels
    };
    const Case cases[] = {
        {{50, 50, 450, 450}, 0, 0, QRect(QPoint(50, 50), QPoint(450, 250))},
        {{50, 50, 450, 450}, 0, 1, QRect(QPoint(50, 150), QPoint(450, 350))},
        {{50, 50, 450, 450}, 0, 2, QRect(QPoint(50, 250), QPoint(450, 450))},
        {{0, 100, 480, 200}, 0, 0, QRect(QPoint(0, 100), QPoint(200, 200))},
        {{0, 100, 480, 200}, 1, 0, QRect(QPoint(140, 100), QPoint(340, 200))},
        {{0, 100, 480, 200}, 2, 0, QRect(QPoint(280, 100), QPoint(480, 200))},
    };
    auto dxf = loadText(kRectangle200x100);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        for (bool bitmap : {true, false}) {
            QImage image = page();
            CDxfDBase settings;
            prepare(settings, c.frame, 0, c.h, c.v);
            draw(*dxf, settings, image, bitmap);
            const QRect box = inkBox(image);
            EXPECT_NEAR(box.left(), c.expected.left(), 1);
            EXPECT_NEAR(box.top(), c.expected.top(), 1);
            EXPECT_NEAR(box.right(), c.expected.right(), 1);
            EXPECT_NEAR(box.bottom(), c.expected.bottom(), 1);
            if (n == 1 && bitmap)
                save(image, "fit_middle.png");
        }
        ++n;
    }
}

TEST(DxfDraw, MappingOfPointsAndDegenerateFrames)
{
    auto dxf = loadText(kRectangle200x100);
    CDxfDBase s;
    prepare(s, {50, 50, 450, 450});
    EXPECT_EQ(dxf->FitScale(s), 2.0);
    EXPECT_EQ(dxf->WorldToDevice(s, {0, 0, 0}, true), (Point{50, -250}));
    EXPECT_EQ(dxf->WorldToDevice(s, {200, 100, 0}, true), (Point{450, -50}));
    EXPECT_EQ(dxf->WorldToDevice(s, {0, 0, 0}, false), (Point{0, -200}));
    // Round45: 0.45 and more rounds away from zero.
    EXPECT_EQ(dxf->WorldToDevice(s, {0.22, 0, 0}, false).x, 0);
    EXPECT_EQ(dxf->WorldToDevice(s, {0.23, 0, 0}, false).x, 1);
    // A zero-sized frame maps every point to (0, 0).
    s.SetFrameRect({50, 50, 50, 450});
    EXPECT_EQ(dxf->WorldToDevice(s, {200, 100, 0}, true), (Point{0, 0}));
    EXPECT_EQ(dxf->FitScale(s), 0.0);
}

// Extents of one point and a figure without extents neither divide by zero
// nor crash; the point goes to the frame's left edge.
TEST(DxfDraw, SinglePointAndEmptyFiguresDrawSafely)
{
    auto point = loadText(groups({{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "0"}, {0, "EOF"}}));
    CDxfDBase s;
    prepare(s, {50, 50, 450, 450}, 0, 0, 1);
    EXPECT_EQ(point->FitScale(s), 0.0);
    EXPECT_EQ(point->WorldToDevice(s, {5, 5, 0}, true), (Point{50, -250}));
    QImage image = page();
    draw(*point, s, image);

    auto empty = loadText(groups({{0, "INSERT"}, {2, "NONE"}, {0, "EOF"}}));
    ASSERT_EQ(empty->GetEntityCount(), 1u);
    CDxfDBase s2;
    prepare(s2, {50, 50, 450, 450});
    QImage image2 = page();
    draw(*empty, s2, image2);
    EXPECT_TRUE(inkBox(image2).isNull());
}

// The pen for a colour number in each draw mode (widths in logical units at
// 0.254 mm per unit; the report widths give colour 1 index 1 = 0.2 mm).
TEST(DxfDraw, EntityPenFollowsDrawMode)
{
    struct Case {
        int drawMode, color;
        platform::dc::ColorRef rgb;
        int width;
    };
    using platform::dc::rgb;
    const Case cases[] = {
        {0, 1, rgb(0, 0, 0), 0},   // black, 0.1 mm -> trunc(0.39 + 0.5)
        {1, 1, rgb(255, 0, 0), 0}, // red, 0.1 mm
        {2, 1, rgb(0, 0, 0), 1},   // black, the width of colour 1: 0.2 mm -> trunc(0.79 + 0.5)
        {0, 256, rgb(0, 0, 0), 0}, // by layer: black and 0.1 mm in every mode
        {1, 256, rgb(0, 0, 0), 0},
        {2, 256, rgb(0, 0, 0), 0},
        {1, 5, rgb(0, 0, 255), 0},
        {2, 7, rgb(0, 0, 0), 0},   // colour 7 width index 0: 0.1 mm
        {2, 6, rgb(0, 0, 0), 5},   // index 6: 1.2 mm -> trunc(4.72 + 0.5)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.drawMode) + "/" + std::to_string(c.color));
        CDxfDBase s;
        prepare(s, {0, 0, 100, 100}, c.drawMode);
        const platform::dc::Pen pen = s.EntityPen(c.color);
        EXPECT_EQ(pen.color, c.rgb);
        EXPECT_EQ(pen.width, c.width);
        EXPECT_TRUE(pen.geometric);
        EXPECT_EQ(pen.cap, platform::dc::PenCap::Flat);
        EXPECT_EQ(pen.join, platform::dc::PenJoin::Mitre);
    }
}

// Drawn: a red LINE is red only in colour mode; in width mode its pen is the
// width of colour 1 (1.2 mm here: 5 units).
TEST(DxfDraw, ColoursAndWidthsOnThePage)
{
    auto dxf = loadText(groups({{0, "LINE"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "400"}, {21, "0"},
                                {0, "LINE"}, {62, "256"}, {10, "0"}, {20, "100"}, {11, "400"}, {21, "100"},
                                {0, "EOF"}}));
    const int widths[7] = {6, 3, 2, 4, 5, 6, 0};
    struct Case {
        int mode;
        bool red;
        int thickness;
    };
    for (const Case c : {Case{0, false, 1}, Case{1, true, 1}, Case{2, false, 5}}) {
        SCOPED_TRACE(c.mode);
        CDxfDBase s;
        s.SetFrameRect({50, 50, 450, 150});
        s.SetScale(0.254);
        s.ApplyReportSettings(widths, c.mode, 0, s.GetFontFace());
        QImage image = page();
        draw(*dxf, s, image);
        // The colour-1 line lies on pixel row 150, the by-layer line on row 50.
        const QRgb px = image.pixel(250, 150);
        EXPECT_EQ(qRed(px) > 200 && qGreen(px) < 80, c.red);
        EXPECT_NEAR(inkRun(image, 250, 140, 160), c.thickness, 1);
        EXPECT_NEAR(inkRun(image, 250, 40, 60), 1, 1);
        const QRgb other = image.pixel(250, 50);
        EXPECT_LT(qRed(other), 80);
        if (c.mode == 2)
            save(image, "widths.png");
    }
}

// The bitmap is combined with AND: the page around the lines stays as it was.
TEST(DxfDraw, BitmapLeavesThePageUnchanged)
{
    auto dxf = loadText(kRectangle200x100);
    CDxfDBase s;
    prepare(s, {50, 50, 450, 450});
    QImage image = page(500, 500, QColor(200, 230, 255));
    draw(*dxf, s, image);
    EXPECT_EQ(image.pixel(250, 150), QColor(200, 230, 255).rgb());
    EXPECT_EQ(image.pixel(250, 400), QColor(200, 230, 255).rgb());
    EXPECT_TRUE(isInk(image.pixel(250, 50)));
}

// Moving the frame keeps the bitmap; a new height redraws it; a setting that
// changes the look redraws it; the scale never does.
TEST(DxfDraw, BitmapIsRedrawnOnlyWhenNeeded)
{
    auto dxf = loadText(kRectangle200x100);
    CDxfDBase s;
    prepare(s, {50, 50, 450, 450});
    QImage image = page();
    EXPECT_TRUE(dxf->IsFreshlyLoaded());
    draw(*dxf, s, image);
    EXPECT_FALSE(dxf->IsFreshlyLoaded());
    EXPECT_FALSE(s.IsDirty());
    ASSERT_NE(s.GetOffscreen(), nullptr);
    EXPECT_EQ(s.BitmapGeneration(), 1);

    s.SetFrameRect({60, 40, 460, 440});
    s.SetScale(0.1);
    EXPECT_FALSE(s.IsDirty());
    QImage moved = page();
    draw(*dxf, s, moved);
    EXPECT_EQ(s.BitmapGeneration(), 1);
    const QRect box = inkBox(moved);
    EXPECT_NEAR(box.left(), 60, 1);
    EXPECT_NEAR(box.top(), 40, 1);

    s.SetFrameRect({60, 40, 460, 400});
    EXPECT_TRUE(s.IsDirty());
    QImage taller = page();
    draw(*dxf, s, taller);
    EXPECT_EQ(s.BitmapGeneration(), 2);
    EXPECT_FALSE(s.IsDirty());

    struct Change {
        const char *what;
        std::function<void(CDxfDBase &)> apply;
        bool dirty;
    };
    const Change changes[] = {
        {"same face", [](CDxfDBase &d) { d.SetFontFace(d.GetFontFace()); }, false},
        {"other face", [](CDxfDBase &d) { d.SetFontFace("Terminal"); }, true},
        {"same flags", [](CDxfDBase &d) { d.SetDrawFlags(4); }, false},
        {"flags", [](CDxfDBase &d) { d.SetDrawFlags(5); }, true},
        {"arc mode", [](CDxfDBase &d) { d.SetArcMode(2); }, true},
        {"h align", [](CDxfDBase &d) { d.SetHAlign(1); }, true},
        {"v align", [](CDxfDBase &d) { d.SetVAlign(0); }, false},
        {"same width", [](CDxfDBase &d) { d.SetPenWidth(7, d.GetPenWidth(7)); }, false},
        {"width", [](CDxfDBase &d) { d.SetPenWidth(3, 99); }, true},
        {"colour", [](CDxfDBase &d) { d.SetPenColor(2, 0x123456); }, true},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        CDxfDBase d;
        d.SetDrawFlags(4);
        d.SetDirty(false);
        c.apply(d);
        EXPECT_EQ(d.IsDirty(), c.dirty);
    }
}

// The report's defaults: Color1..Color7 = 1, 3, 2, 4, 5, 6, 0 as width indexes.
TEST(DxfDraw, ReportSettingsFillThePenTable)
{
    DxfPenSettings dxf;
    dxf.DrawMode = 2;
    dxf.ArcMode = 3;
    CDxfDBase s;
    s.ApplyReportSettings(dxf, "Terminal");
    const int expected[8] = {10, 20, 40, 30, 60, 80, 120, 10};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.GetPenWidth(i), expected[i]) << i;
    EXPECT_EQ(s.GetDrawFlags(), 6);
    EXPECT_EQ(s.GetArcMode(), 3);
    EXPECT_EQ(s.GetFontFace(), "Terminal");
    dxf.DrawMode = 1;
    dxf.Color[0] = 9; // outside the table: its first width
    s.ApplyReportSettings(dxf, "Terminal");
    EXPECT_EQ(s.GetDrawFlags(), 5);
    EXPECT_EQ(s.GetPenWidth(1), 10);
}

TEST(DxfDraw, PenTableAndDrawFlags)
{
    CDxfDBase s;
    EXPECT_EQ(s.GetPenWidth(1), 20);
    EXPECT_EQ(s.GetPenWidth(6), 120);
    EXPECT_EQ(s.GetPenWidth(256), 10); // any other index reads entry 0
    EXPECT_EQ(s.GetPenWidth(-1), 10);
    EXPECT_EQ(s.GetPenColor(4), platform::dc::rgb(0, 255, 255));
    EXPECT_EQ(s.GetPenColor(8), platform::dc::rgb(0, 0, 0));
    s.SetDrawFlags(1); // colours 0 and 7 become white
    EXPECT_EQ(s.GetPenColor(7), platform::dc::rgb(255, 255, 255));
    EXPECT_EQ(s.GetPenColor(0), platform::dc::rgb(255, 255, 255));
    EXPECT_EQ(s.GetDrawFlags(), 1);
    s.SetDrawFlags(6);
    EXPECT_EQ(s.GetPenColor(7), platform::dc::rgb(0, 0, 0));
    EXPECT_EQ(s.GetDrawFlags(), 6);
}

TEST(DxfDraw, LinePatterns)
{
    CDxfLinePattern p;
    p.SetScale(0.01);
    ASSERT_NE(p.Pattern("DASHED"), nullptr);
    EXPECT_EQ(std::vector<int>(p.Pattern("HIDDENX2"), p.Pattern("HIDDENX2") + 3), (std::vector<int>{300, 60, 0}));
    EXPECT_EQ(std::vector<int>(p.Pattern("BORDER"), p.Pattern("BORDER") + 5),
              (std::vector<int>{730, 60, 90, 60, 0}));
    EXPECT_EQ(std::vector<int>(p.Pattern("DIVIDE2"), p.Pattern("DIVIDE2") + 7),
              (std::vector<int>{730, 60, 90, 60, 90, 60, 0}));
    EXPECT_EQ(p.Pattern("CONTINUOUS"), nullptr);
    EXPECT_EQ(p.Pattern("dashed"), nullptr); // names compare exactly
    EXPECT_EQ(p.Pattern(""), nullptr);
    // With 10 mm per unit every element is 1 unit.
    p.SetScale(10);
    EXPECT_EQ(std::vector<int>(p.Pattern("PHANTOM"), p.Pattern("PHANTOM") + 7),
              (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
}

// At 0.1 mm per unit a dash is 30 units and a gap 6: a 30-unit DASHED line is
// drawn solid, a 100-unit one has its gaps at 30..36 and 66..72.
TEST(DxfDraw, DashedLinesOnThePage)
{
    CDxfLinePattern p;
    p.SetScale(0.1);
    QImage image = page(200, 100);
    {
        DrawDc dc(image);
        dc.setMapMode(MapMode::LoEnglish);
        dc.selectPen(platform::dc::Pen::geometricPen(platform::dc::PenStyle::Solid, 1, 0, platform::dc::PenCap::Flat,
                                                     platform::dc::PenJoin::Mitre));
        p.StrokeLine(dc, {10, -20}, {40, -20}, "DASHED");
        p.StrokeLine(dc, {10, -60}, {110, -60}, "DASHED");
    }
    save(image, "dashed.png");
    for (int x = 12; x < 39; ++x)
        EXPECT_TRUE(isInk(image.pixel(x, 20))) << x;
    EXPECT_TRUE(isInk(image.pixel(25, 60)));
    EXPECT_FALSE(isInk(image.pixel(43, 60)));
    EXPECT_TRUE(isInk(image.pixel(60, 60)));
    EXPECT_FALSE(isInk(image.pixel(79, 60)));
    EXPECT_TRUE(isInk(image.pixel(100, 60)));
}

TEST(DxfDraw, PolylineClosedOnlyForItsFlags)
{
    for (const char *flags : {"1", "9"}) {
        SCOPED_TRACE(flags);
        auto dxf = loadText(groups({{0, "POLYLINE"}, {70, flags}, {0, "VERTEX"}, {10, "0"}, {20, "100"},
                                    {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "100"}, {20, "0"},
                                    {0, "VERTEX"}, {10, "100"}, {20, "100"}, {0, "SEQEND"}, {0, "EOF"}}));
        CDxfDBase s;
        prepare(s, {100, 100, 300, 300});
        QImage image = page();
        draw(*dxf, s, image);
        // The closing segment runs along the top edge, pixel row 100.
        EXPECT_EQ(isInk(image.pixel(200, 100)), std::string(flags) == "1");
        EXPECT_TRUE(isInk(image.pixel(200, 300)));
    }
}

TEST(DxfDraw, TextCharacterPlacement)
{
    CDxfLinePattern::TextStyle style;
    // Left-justified, two single-byte characters, height 10, width factor 1.
    auto placed = CDxfLinePattern::PlaceChars("AB", {100, 50}, {0, 0}, 10, style);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].at, (Point{101, 50}));
    EXPECT_EQ(placed[1].at, (Point{111, 50}));
    EXPECT_EQ(placed[0].fontWidth, 8);

    // A double-byte character has no extra and font width trunc((w + 1) / 2).
    placed = CDxfLinePattern::PlaceChars("\x95\x5C" "A", {0, 0}, {0, 0}, 10, style);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].at, (Point{0, 0}));
    EXPECT_EQ(placed[0].fontWidth, 5);
    EXPECT_EQ(placed[1].at, (Point{11, 0}));

    // Centred from the alignment point: offsets k*w - total/2.
    style.hJustify = 1;
    placed = CDxfLinePattern::PlaceChars("AB", {0, 0}, {200, 0}, 10, style);
    EXPECT_EQ(placed[0].at, (Point{191, 0}));
    EXPECT_EQ(placed[1].at, (Point{201, 0}));

    // Justification 6 stacks every character on the origin.
    style.hJustify = 6;
    placed = CDxfLinePattern::PlaceChars("ABC", {0, 0}, {30, 40}, 10, style);
    for (const auto &c : placed)
        EXPECT_EQ(c.at, (Point{30, 40}));

    // Turned by 90 degrees the characters go up the page.
    style.hJustify = 0;
    style.rotation = 90;
    style.widthFactor = 2;
    placed = CDxfLinePattern::PlaceChars("AB", {10, 10}, {0, 0}, 10, style);
    EXPECT_EQ(placed[0].at, (Point{10, 12}));
    EXPECT_EQ(placed[1].at, (Point{10, 32}));
}

// A text lands at its mapped insertion point, bottom-aligned, with its
// height; turned by 90 degrees it runs up the page left of its insertion point.
TEST(DxfDraw, TextOnThePage)
{
    auto dxf = loadText(groups({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "400"}, {21, "0"},
                                {0, "LINE"}, {10, "0"}, {20, "300"}, {11, "1"}, {21, "300"},
                                {0, "TEXT"}, {10, "100"}, {20, "150"}, {40, "40"}, {1, "HH"},
                                {0, "TEXT"}, {10, "300"}, {20, "150"}, {40, "40"}, {50, "90"}, {1, "HH"},
                                {0, "EOF"}}));
    CDxfDBase s;
    prepare(s, {0, 0, 400, 300});
    QImage image = page(450, 350);
    draw(*dxf, s, image);
    save(image, "text.png");

    // The insertion point (100, 150) maps to pixel (100, 150); the first H
    // starts one extra (4) to the right; two characters of width 40.
    const QRect flat = inkBox(image, QRect(50, 60, 150, 120));
    ASSERT_FALSE(flat.isNull());
    EXPECT_NEAR(flat.left(), 104, 4);
    EXPECT_LE(flat.bottom(), 150);
    EXPECT_GE(flat.bottom(), 138);
    EXPECT_NEAR(flat.height(), 28, 8); // cap height of a 40-unit em
    EXPECT_NEAR(flat.right(), 104 + 40 + 30, 10);

    const QRect turned = inkBox(image, QRect(220, 40, 120, 130));
    ASSERT_FALSE(turned.isNull());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_LE(turned.right(), 302);
    EXPECT_GE(turned.left(), 255);
    EXPECT_NEAR(turned.bottom(), 150 - 4, 4);
}

TEST(DxfDraw, LatticeArc)
{
    const int r = 20;
    auto points = CDxfLinePattern::LatticePoints(r, 0.0, 2 * std::numbers::pi);
    ASSERT_GT(points.size(), 100u);
    EXPECT_EQ(points.front(), (Point{20, 0}));
    EXPECT_EQ(points.back(), (Point{20, 0}));
    for (size_t i = 1; i < points.size(); ++i) {
        const Point &p = points[i];
        EXPECT_LE(std::abs(p.x * p.x + p.y * p.y - r * r), 2 * r) << i;
        EXPECT_LE(std::abs(p.x - points[i - 1].x), 1);
        EXPECT_LE(std::abs(p.y - points[i - 1].y), 1);
        // Counter-clockwise: the cross product with the previous point is not negative.
        EXPECT_GE(static_cast<long>(points[i - 1].x) * p.y - static_cast<long>(points[i - 1].y) * p.x, 0);
    }
    // A quarter from 0 to 90 degrees ends on the y axis.
    points = CDxfLinePattern::LatticePoints(r, 0.0, std::numbers::pi / 2);
    EXPECT_EQ(points.back(), (Point{0, 20}));
    // Across 0 degrees: from 315 to 45 degrees.
    points = CDxfLinePattern::LatticePoints(r, 7 * std::numbers::pi / 4, std::numbers::pi / 4);
    EXPECT_LT(points.front().y, 0);
    EXPECT_GT(points.back().y, 0);
    EXPECT_LT(points.size(), 40u);
    EXPECT_TRUE(CDxfLinePattern::LatticePoints(1, 0.0, 1.0).empty());
    EXPECT_TRUE(CDxfLinePattern::LatticePoints(r, 1.0, 1.0).empty());
    EXPECT_EQ(CDxfLinePattern::SnapToCircle({21, 1}, 20), (Point{20, 1}));
}

// Arcs across 0 degrees, circles in every arc mode: the figure's arc is
// drawn where its extents put it.
TEST(DxfDraw, ArcsAndCirclesInEveryArcMode)
{
    auto dxf = loadText(groups({{0, "CIRCLE"}, {10, "100"}, {20, "100"}, {40, "100"},
                                {0, "ARC"}, {10, "100"}, {20, "100"}, {40, "50"}, {50, "300"}, {51, "30"},
                                {0, "EOF"}}));
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        CDxfDBase s;
        prepare(s, {50, 50, 250, 250});
        s.SetArcMode(mode);
        QImage image = page(300, 300);
        draw(*dxf, s, image);
        // Circle: centre pixel (150, 150), radius 100.
        EXPECT_TRUE(isInk(image.pixel(150, 50)) || isInk(image.pixel(150, 51)));
        EXPECT_TRUE(isInk(image.pixel(50, 150)) || isInk(image.pixel(51, 150)));
        // The arc passes 0 degrees at (200, 150) and not 180 degrees at (100, 150).
        EXPECT_GT(inkBox(image, QRect(196, 148, 6, 5)).width(), 0);
        EXPECT_FALSE(isInk(image.pixel(100, 150)));
        save(image, "arcs_mode" + std::to_string(mode) + ".png");
    }
}

// A figure from the R12 fixture, drawn with colours: everything inside the frame.
TEST(DxfDraw, R12FigureStaysInItsFrame)
{
    auto dxf = std::make_unique<CDxfAccess>();
    dxf->OpenDxf(TestPaths::fixture("dxf/r12_ansi932_crlf.dxf"));
    dxf->ReadDxf(0x1111);
    dxf->Close();
    dxf->CalcExtents();
    CDxfDBase s;
    prepare(s, {20, 20, 480, 480}, 1);
    QImage image = page();
    draw(*dxf, s, image);
    save(image, "r12.png");
    const QRect box = inkBox(image);
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.left(), 18);
    EXPECT_GE(box.top(), 18);
    EXPECT_LE(box.right(), 482);
    EXPECT_LE(box.bottom(), 482);
}

// On a printer the figure is drawn directly, never through a bitmap.
TEST(DxfDraw, PrinterDrawsDirectly)
{
    auto dxf = loadText(kRectangle200x100);
    CDxfDBase s;
    prepare(s, {50, 50, 450, 450});
    QImage image = page();
    {
        platform::dc::DeviceFacts facts = platform::dc::DeviceFacts::forImage(image);
        facts.printer = true;
        QPainter painter(&image);
        DrawDc dc(painter, facts);
        dc.setMapMode(MapMode::LoEnglish);
        dxf->Draw(dc, s, true);
    }
    EXPECT_EQ(s.GetOffscreen(), nullptr);
    EXPECT_EQ(s.BitmapGeneration(), 0);
    const QRect box = inkBox(image);
    EXPECT_NEAR(box.left(), 50, 1);
    EXPECT_NEAR(box.top(), 50, 1);
    EXPECT_NEAR(box.bottom(), 250, 1);
}
