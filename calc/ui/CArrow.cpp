/*
 * Draws an open two-stroke arrowhead at m_tip for a line coming from m_tail. The tip is turned
 * about the tail onto the horizontal, both barb ends are set behind it there, and all three points
 * are turned back by the same angle before the strokes are drawn.
 */
#include "calc/ui/CArrow.h"

#include <cmath>

#include "calc/ui/CRevolutionPoint.h"
#include "calc/ui/CScriptString.h"
#include "platform/dc/DrawDc.h"

CArrow::~CArrow() = default;

void CArrow::Draw(platform::dc::DrawDc &dc) const
{
    const double pi = 4.0 * std::atan(1.0);
    const int sign = CScriptString::VerticalSign(dc);
    int length = CScriptString::TwipsX(dc, 120);
    int half = CScriptString::TwipsX(dc, 60);
    const double dx = double(m_tip.x) - m_tail.x;
    const double dy = double(m_tip.y) - m_tail.y;
    if (std::sqrt(dx * dx + dy * dy) < 3.0 * length) {
        length /= 2;
        half /= 2;
    }
    // The line's angle on the page (counter-clockwise, y up).
    const double up = -sign * dy;
    double angle;
    // Also covers a line of zero length: up is 0, so the angle is pi/2 and the head points up the
    // page.
    if (dx == 0.0)
        angle = up >= 0 ? pi / 2 : 3 * pi / 2;
    else {
        angle = std::atan(up / dx);
        if (m_tip.x < m_tail.x)
            angle += pi;
    }
    const int flags = sign > 0 ? 1 : 0;
    platform::dc::Point tip = m_tip;
    CRevolutionPoint toAxis(flags, -angle, 1, &tip, m_tail);
    toAxis.Rotate();
    platform::dc::Point points[3] = {tip, {tip.x - length, tip.y - half}, {tip.x - length, tip.y + half}};
    CRevolutionPoint back(flags, angle, 3, points, m_tail);
    back.Rotate();
    dc.moveTo(points[0].x, points[0].y);
    dc.lineTo(points[1].x, points[1].y);
    dc.moveTo(points[0].x, points[0].y);
    dc.lineTo(points[2].x, points[2].y);
}
