/*
 * Turns lengths and font sizes from reports into the logical units of a device context, and draws
 * circles and ellipses on it. The inch, point and millimetre conversions end in InchToDevice,
 * which drops fractions of a device pixel before the context maps the rest to its units. Font
 * sizes come from a raw command line or from keys found beforehand, read by one shared template;
 * GetScaledFontSize then scales and bounds them. DrawArc lets the context draw the outline and
 * traces its own polyline when that fails.
 */
#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/LayoutBounds.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <climits>
#include <cmath>
#include <cstdlib>

using platform::dc::DrawDc;
using platform::dc::LogFont;
using platform::dc::MeasureDc;

// Sizes step by half a point, so 12 pt is entry 23 and gives 16. fontSizeParam takes these heights
// as they are, without the device context.
const int kCharHeightTable[64] = {1,  2,  2,  2,  2,  4,  4,  5,  5,  6,  6,  8,  8,  9,  9,  10,
                                  10, 12, 12, 13, 13, 14, 14, 16, 16, 17, 17, 18, 18, 20, 20, 21,
                                  21, 22, 22, 24, 24, 25, 25, 26, 26, 28, 28, 29, 29, 30, 30, 33,
                                  33, 33, 33, 34, 34, 36, 36, 37, 37, 38, 38, 40, 40, 41, 41, 42};

namespace {

// Inches in one millimetre, so lengths are multiplied by it: 25.4 mm gives 1 inch.
constexpr double kMmPerInch = 0.03937007874015748;

// Device pixels of a conversion, held within a million so that the step to
// logical units cannot overflow (sizes from reports are unchecked).
int boundedPixels(double v)
{
    const int p = TruncToInt(v);
    return p > 1000000 ? 1000000 : p < -1000000 ? -1000000 : p;
}

}

//----- conversions

void InchToDevice(LogSize &out, double widthInches, double heightInches, const MeasureDc &dc)
{
    // Each axis has its own resolution, and the fraction of a pixel is lost here: at 96 dpi, 0.333
    // inch is 31.97 and becomes 31 pixels.
    const LogSize pixels{boundedPixels(widthInches * dc.logPixelsX()), boundedPixels(heightInches * dc.logPixelsY())};
    out = dc.dpToLpSize(pixels);
}

int InchToDeviceX(double widthInches, const MeasureDc &dc)
{
    LogSize s;
    InchToDevice(s, widthInches, 0, dc);
    return s.cx;
}

int InchToDeviceY(double heightInches, const MeasureDc &dc)
{
    LogSize s;
    InchToDevice(s, 0, heightInches, dc);
    return s.cy;
}

void PtToDevice(LogSize &out, double widthPt, double heightPt, const MeasureDc &dc)
{
    InchToDevice(out, widthPt / 72.0, heightPt / 72.0, dc);
}

int PtToDeviceY(double heightPt, const MeasureDc &dc)
{
    return InchToDeviceY(heightPt / 72.0, dc);
}

void MmToDevice(LogSize &out, double widthMm, double heightMm, const MeasureDc &dc)
{
    InchToDevice(out, widthMm * kMmPerInch, heightMm * kMmPerInch, dc);
}

int MmToDeviceX(double widthMm, const MeasureDc &dc)
{
    return InchToDeviceX(widthMm * kMmPerInch, dc);
}

int MmToDeviceY(double heightMm, const MeasureDc &dc)
{
    return InchToDeviceY(heightMm * kMmPerInch, dc);
}

//----- character size

namespace {

// The character size from the size keys, each read by get(key, value).
template <typename Get>
LogSize fontSizeParam(const MeasureDc &dc, const Get &get)
{
    const int defaultHeight = HelperHost() ? HelperHost()->defaultCharHeight() : 15;
    std::string value;
    if (!get("FontSize", value) && !get("Size", value))
        return {defaultHeight / 2, defaultHeight};
    const double size = CAtof(value);
    // Counts half points as a negative number, which i turns into a table index: 10.5 pt gives n =
    // -21 and i = 20, height 13. 32 pt reaches the last entry, 63, and 32.5 pt goes through the
    // device context. Text that is no number reads as 0 and gives i = -1.
    const int n = TruncToInt(size * -2.0);
    const long long i = -1LL - n;
    int height;
    if (i < 0)
        height = defaultHeight; // below half a point: no size of the table
    else if (i < 64)
        height = kCharHeightTable[i];
    else
        height = PtToDeviceY(size, dc);
    return {height / 2, height};
}

LogSize scaled(LogSize size, bool hasScale, double scale)
{
    if (hasScale && scale > 0) {
        size.cy = TruncToInt(scale * size.cy);
        // The width is taken again from the scaled height, not scaled itself, which keeps it at
        // half the height after truncation.
        size.cx = size.cy / 2;
    }
    // A character size is a layout length like any other.
    size.cy = layoutbounds::Length(size.cy);
    size.cx = layoutbounds::Length(size.cx);
    return size;
}

}

LogSize GetFontSizeParam(const MeasureDc &dc, const std::string &line)
{
    return fontSizeParam(dc, [&line](const char *key, std::string &value) { return GetParam(line, key, value); });
}

LogSize GetScaledFontSize(const MeasureDc &dc, const std::string &line)
{
    const LogSize size = GetFontSizeParam(dc, line);
    double scale = 0;
    const bool hasScale = GetParamDouble(line, "Scale", scale);
    return scaled(size, hasScale, scale);
}

LogSize GetScaledFontSize(const MeasureDc &dc, const KeyedLine &keys)
{
    const LogSize size =
        fontSizeParam(dc, [&keys](const char *key, std::string &value) { return keys.Get(key, value); });
    double scale = 0;
    const bool hasScale = keys.GetDouble("Scale", scale);
    return scaled(size, hasScale, scale);
}

//----- drawing

std::vector<LogPoint> ArcFallbackPolyline(int left, int top, int right, int bottom)
{
    (void)bottom; // only the box's width sets the radius
    // Grid of half units: coordinates doubled.
    const long long r = static_cast<long long>(right) - left;
    // The circle hangs from the top edge with y growing upwards, so its centre lies r / 2 below
    // top; doubling keeps that half a whole number. For left 0, top 0, right 10 the centre is (10,
    // -10), the radius 10 and the first point (100, -50).
    const long long cx = 2LL * left + r;
    const long long cy = 2LL * top - r;
    const long long radius = std::llabs(r);
    const long long r2 = radius * radius;
    std::vector<LogPoint> points;
    long long dx = radius;
    long long dy = 0;
    const auto add = [&] { points.push_back({TruncToInt(double(cx + dx) * 5), TruncToInt(double(cy + dy) * 5)}); };
    add();
    if (radius == 0)
        return points;
    const long long maxSteps = 8 * radius + 8;
    for (long long step = 0; step < maxSteps; ++step) {
        // Among the neighbours ahead along the counter-clockwise tangent
        // (-dy, dx), the one nearest to the circle.
        long long bestX = 0, bestY = 0;
        long long bestErr = -1;
        for (int sx = -1; sx <= 1; ++sx) {
            for (int sy = -1; sy <= 1; ++sy) {
                // A positive dot product with the tangent means a step forward, so the walk cannot
                // turn back. From (10, 0) the candidates are (9, 1), (10, 1) and (11, 1), and (10,
                // 1) wins with an error of 1.
                if ((sx == 0 && sy == 0) || (-dy * sx + dx * sy) <= 0)
                    continue;
                const long long nx = dx + sx;
                const long long ny = dy + sy;
                const long long e = r2 - nx * nx - ny * ny;
                const long long err = e < 0 ? -e : e; // |e| orders as e squared
                if (bestErr < 0 || err < bestErr) {
                    bestErr = err;
                    bestX = nx;
                    bestY = ny;
                }
            }
        }
        dx = bestX;
        dy = bestY;
        add();
        if (dx == radius && dy == 0)
            break;
    }
    return points;
}

void DrawArc(DrawDc &dc, int left, int top, int right, int bottom)
{
    switch (CheckArcSize(left, top, right, bottom)) {
    case -1:
        dc.moveTo(left, top);
        dc.lineTo(right, bottom);
        return;
    case 1: {
        static const std::string text = platform::sjis::fromUtf8("円か円弧の値は不正です！");
        platform::messageSink().show(text, "Orvin", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    default:
        break;
    }
    if (dc.arc(left, top, right, bottom, 0, 0, 0, 0))
        return;
    // The finer mapping: thousandths of an inch, the window origin scaled along.
    const std::vector<LogPoint> points = ArcFallbackPolyline(left, top, right, bottom);
    // Restoring this state brings back the map mode and window origin. The origin is read before
    // the mode changes, because the factor 10 applies to the old units.
    const int saved = dc.save();
    const LogPoint org = dc.windowOrg();
    dc.setMapMode(platform::dc::MapMode::HiEnglish);
    dc.setWindowOrg({org.x * 10, org.y * 10});
    dc.polyline(points);
    dc.restore(saved);
}

bool CreateRotatedFont(LogFont &font, int escapement)
{
    LogFont rotated = font;
    // Settings not assigned here keep their values, and the result is true in each case.
    rotated.escapement = escapement;
    rotated.outPrecision = platform::dc::OUT_DEFAULT_PRECIS;
    rotated.clipPrecision = platform::dc::CLIP_LH_ANGLES;
    rotated.quality = platform::dc::DRAFT_QUALITY;
    font = rotated;
    return true;
}
