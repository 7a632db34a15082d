#include "viewer/report/DeviceHelpers.h"

#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::dc::LayoutDc;

TEST(DeviceHelpersTest, CharacterSizeOfACommandLine)
{
    LayoutDc dc; // 96 dpi, hundredths of an inch
    const struct {
        std::string line;
        int width, height;
    } cases[] = {
        {"@Font;FontSize=10.5;", 6, 13},
        {"@Font;FontSize=10.7;", 6, 13}, // half points truncated
        {"@Font;FontSize=10;", 6, 13},
        {"@Font;Size=12;", 8, 16},
        {"@Font;FontSize=24;", 16, 33},
        {"@Font;FontSize=32;", 21, 42},
        {"@Font;FontSize=0.5;", 0, 1},
        // Beyond the table: 33 pt = 44 device pixels = 46 hundredths.
        {"@Font;FontSize=33;", 23, 46},
        {"@Font;FontSize=12;Size=10;", 8, 16},
        {"@Font;Text=x", 7, 15},        // the default height
        {"@Font;FontSize=0;", 7, 15},   // below half a point: the default
        {"@Font;FontSize=-4;", 7, 15},
        {"@Font;FontSize=1e300;", 520833, 1041667}, // bounded, no overflow
    };
    for (const auto &c : cases) {
        const LogSize s = GetFontSizeParam(dc, c.line);
        EXPECT_EQ(s.cy, c.height) << c.line;
        EXPECT_EQ(s.cx, c.width) << c.line;
    }
    EXPECT_EQ(GetScaledFontSize(dc, "@Font;FontSize=10;Scale=1.5;"), (LogSize{9, 19}));
    EXPECT_EQ(GetScaledFontSize(dc, "@Font;FontSize=10;Scale=0;"), (LogSize{6, 13}));
    EXPECT_EQ(GetScaledFontSize(dc, "@Font;FontSize=10;Scale=-2;"), (LogSize{6, 13}));
}

TEST(DeviceHelpersTest, UnitConversionsTruncatePixelsFirst)
{
    LayoutDc dc;
    // 25.4 mm x 0.03937... x 96 = 95.99999 px, truncated to 95 -> 99 units;
    // 10 mm = 37.79 -> 37 px -> 38.5 -> 39.
    EXPECT_EQ(MmToDeviceX(25.4, dc), 99);
    EXPECT_EQ(MmToDeviceX(50.8, dc), 199); // 191.99999 px -> 191
    EXPECT_EQ(MmToDeviceY(10, dc), 39);
    LogSize s;
    MmToDevice(s, 10, 25.4, dc);
    EXPECT_EQ(s, (LogSize{39, 99}));
    PtToDevice(s, 72, 36, dc);
    EXPECT_EQ(s, (LogSize{100, 50}));
    EXPECT_EQ(PtToDeviceY(40, dc), 55); // 53.33 -> 53 px -> 55.2
    EXPECT_EQ(InchToDeviceY(1, dc), 100); // y up: the mapping's sign is ignored
}

TEST(DeviceHelpersTest, RotatedFont)
{
    platform::dc::LogFont f;
    f.height = -13;
    f.setFaceName(platform::sjis::fromUtf8("ＭＳ 明朝"));
    ASSERT_TRUE(CreateRotatedFont(f, 900));
    EXPECT_EQ(f.escapement, 900);
    EXPECT_EQ(f.clipPrecision, platform::dc::CLIP_LH_ANGLES);
    EXPECT_EQ(f.quality, platform::dc::DRAFT_QUALITY);
    EXPECT_EQ(f.height, -13);
    EXPECT_EQ(f.face(), platform::sjis::fromUtf8("ＭＳ 明朝"));
}

TEST(DeviceHelpersTest, FallbackCircleGoesOnceAround)
{
    // Box 0..100 wide: radius 50 units = 100 half units; centre (50, -50).
    const auto pts = ArcFallbackPolyline(0, 0, 100, -100);
    ASSERT_GT(pts.size(), 400u);
    EXPECT_EQ(pts.front(), (LogPoint{1000, -500})); // rightmost point, thousandths
    EXPECT_EQ(pts.back(), pts.front());
    int quadrants = 0;
    for (const auto &p : pts) {
        const double dx = p.x / 5.0 - 100, dy = p.y / 5.0 + 100;
        EXPECT_NEAR(std::hypot(dx, dy), 100, 1.0);
        quadrants |= (dx >= 0 ? 1 : 2) << (dy >= 0 ? 0 : 2);
    }
    EXPECT_EQ(quadrants, 0b1111);
}

int darkPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

TEST(DeviceHelpersTest, DrawArcLineMessageAndFallback)
{
    platform::RecordingMessageSink sink;
    platform::setMessageSink(&sink);
    {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        platform::dc::DrawDc dc(img);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        DrawArc(dc, 0, 0, 40000, -100); // too large: message, nothing drawn
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].text, platform::sjis::fromUtf8("円か円弧の値は不正です！"));
        EXPECT_EQ(darkPixels(dc.image() ? *dc.image() : img), 0);
        DrawArc(dc, 10, -10, 100, -11); // flat: a line
        EXPECT_GT(darkPixels(*dc.image()), 50);
    }
    {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        platform::dc::DrawDc dc(img);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        // Logical coordinates beyond 16 bits make the arc fail; the
        // polyline in the finer mapping lands at the same place.
        dc.setWindowOrg({40000, 0});
        DrawArc(dc, 40010, -10, 40110, -110);
        dc.setWindowOrg({0, 0});
        const QImage &out = *dc.image();
        const int n = darkPixels(out);
        EXPECT_GT(n, 200);
        EXPECT_EQ(qGray(out.pixel(58, 58)), 255);          // centre stays empty
        EXPECT_EQ(dc.mapMode(), platform::dc::MapMode::LoEnglish);
        // The rightmost point: x = 110 units = 105.6 px, y = 60 units = 57.6 px.
        bool near = false;
        for (int y = 55; y <= 60; ++y)
            for (int x = 103; x <= 108; ++x)
                near |= qGray(out.pixel(x, y)) < 128;
        EXPECT_TRUE(near);
    }
    platform::setMessageSink(nullptr);
}

}
