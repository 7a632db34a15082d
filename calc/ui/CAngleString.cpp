/*
 * Draws a string along the line from (m_x1, m_y1) to (m_x2, m_y2), turned to its slope, with '^'
 * and '_' raising or lowering the character after them. DrawAlong takes the angle from LineAngle,
 * places the unturned text above the line's middle, turns that start point about the middle and
 * lets DrawAt put out the pieces. VerticalSign tells which way y runs on the device, and each step
 * that moves up or down applies it.
 */
#include "calc/ui/CAngleString.h"

#include <cmath>

#include "calc/ui/CRevolutionPoint.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

namespace {
const double kPi = 4.0 * std::atan(1.0);
}

CAngleString::~CAngleString() = default;

double CAngleString::LineAngle(const platform::dc::MeasureDc &dc) const
{
    const int sign = VerticalSign(dc);
    const double dx = double(m_x2) - m_x1;
    const double up = -sign * (double(m_y2) - m_y1);
    double angle;
    // atan yields -90 to 90 degrees, so a sloping line reads left to right whichever end comes
    // first: dx 100 with up -100, and dx -100 with up 100, both end as 315 degrees. A vertical
    // line keeps its direction, 90 up or 270 down, and coinciding ends give 90.
    if (dx == 0.0)
        angle = up >= 0 ? kPi / 2 : 3 * kPi / 2;
    else
        angle = std::atan(up / dx);
    if (angle < 0)
        angle += 2 * kPi;
    return angle;
}

void CAngleString::DrawAlong(platform::dc::DrawDc &dc) const
{
    const int sign = VerticalSign(dc);
    const double angle = LineAngle(dc);
    const int saved = dc.save();
    platform::dc::LogFont font = dc.currentFont();
    // Font angles are in tenths of a degree: pi / 4 becomes 450.
    font.escapement = int(std::lround(angle * 1800.0 / kPi));
    font.orientation = font.escapement;
    const platform::dc::LogFont script = CreateScriptFont(dc);
    // Measured before the turned font is selected, because the start point below is worked out for
    // unturned text.
    const platform::dc::Size size = GetExtent(dc, &script);
    dc.selectFont(font);
    platform::dc::LogFont turnedScript = script;
    turnedScript.escapement = font.escapement;
    turnedScript.orientation = font.escapement;

    const platform::dc::Point middle{(m_x1 + m_x2) / 2, (m_y1 + m_y2) / 2};
    // Unturned: centred on the middle, its bottom 60 twips above the line.
    platform::dc::Point start{middle.x - size.cx / 2, middle.y - sign * (TwipsY(dc, 60) + size.cy)};
    CRevolutionPoint turn(sign > 0 ? 1 : 0, angle, 1, &start, middle);
    turn.Rotate();
    dc.setBkMode(platform::dc::BkMode::Transparent);
    dc.setTextAlign(platform::dc::TA_LEFT | platform::dc::TA_TOP);
    DrawAt(dc, start.x, start.y, *this, turnedScript);
    dc.restore(saved);
}

void CAngleString::DrawAt(platform::dc::DrawDc &dc, int x, int y, const std::string &text,
                          const platform::dc::LogFont &scriptFont) const
{
    const int sign = VerticalSign(dc);
    // Read back from the selected font, so the caller must have selected the turned one.
    const double angle = dc.currentFont().escapement * kPi / 1800.0;
    const platform::dc::LogFont main = dc.currentFont();
    double advanced = 0.0;
    // Goes distance along the text and then offset in the direction offsetAngle. Only the final
    // point is rounded; advanced stays unrounded, so rounding errors do not add up along the
    // string.
    auto pointAt = [&](double distance, double offsetAngle, double offset) {
        const double px = x + distance * std::cos(angle) + offset * std::cos(offsetAngle);
        const double py = y - sign * (distance * std::sin(angle) + offset * std::sin(offsetAngle));
        return platform::dc::Point{int(std::lround(px)), int(std::lround(py))};
    };
    const std::string_view all(text);
    size_t i = 0;
    while (i < all.size()) {
        if (all[i] != '^' && all[i] != '_') {
            size_t end = i;
            // Steps by whole characters, since the second byte of a double-byte character can
            // equal '^' or '_'.
            while (end < all.size() && all[end] != '^' && all[end] != '_')
                end += platform::sjis::charLength(all, end);
            const std::string_view run = all.substr(i, end - i);
            const platform::dc::Point p = pointAt(advanced, 0, 0);
            dc.textOut(p.x, p.y, run);
            advanced += dc.textExtent(run).cx;
            i = end;
            continue;
        }
        // Consecutive one-character scripts of one kind go out together.
        const char kind = all[i];
        std::string run;
        while (i + 1 < all.size() && all[i] == kind) {
            const size_t length = platform::sjis::charLength(all, i + 1);
            run += all.substr(i + 1, length);
            i += 1 + length;
        }
        // Happens when a marker is the last character; it is dropped without being drawn.
        if (run.empty()) {
            ++i;
            continue;
        }
        const int mainHeight = dc.textMetrics().height;
        dc.selectFont(scriptFont);
        const int scriptHeight = dc.textMetrics().height;
        // A superscript shares the top edge of the main text. A subscript moves down at right
        // angles to the text by the difference in height, 8 for heights 20 and 12, so that the
        // bottom edges meet.
        const platform::dc::Point p =
            kind == '^' ? pointAt(advanced, 0, 0) : pointAt(advanced, angle - kPi / 2, mainHeight - scriptHeight);
        dc.textOut(p.x, p.y, run);
        advanced += dc.textExtent(run).cx;
        dc.selectFont(main);
    }
}
