/*
 * Draws one dimension of a figure. The geometry is worked out in a frame turned so that the
 * dimension line is vertical, then turned back and drawn. The turned-back ends decide where the
 * label goes, and a label placed outside suppresses the two arrowheads on the line itself. Device
 * state is saved at the start and restored at the end, while the line's ends stay in the object
 * for callers to read.
 */
#include "calc/ui/CSizeLine.h"

#include <algorithm>
#include <cmath>

#include "calc/ui/CAngleString.h"
#include "calc/ui/CArrow.h"
#include "calc/ui/CRevolutionPoint.h"
#include "calc/ui/CScriptString.h"
#include "platform/dc/DrawDc.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Compares plainly, without wrapping by a full turn: -pi/2 does not match kDown.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

}

const double CSizeLine::kRight = 0.0;
// Computed from kPi, which must be defined earlier in this file because initialisation runs in
// order of definition.
const double CSizeLine::kUp = kPi / 2;
const double CSizeLine::kLeft = kPi;
const double CSizeLine::kDown = 3 * kPi / 2;

CSizeLine::~CSizeLine() = default;

void CSizeLine::Draw(platform::dc::DrawDc &dc)
{
    using platform::dc::Point;
    m_outside = 0;
    const int saved = dc.save();
    const int gap = CScriptString::TwipsX(dc, 60);
    const int arrow = CScriptString::TwipsX(dc, 120);
    const int sign = CScriptString::VerticalSign(dc);
    const int flags = sign > 0 ? 1 : 0;

    // In the line's own frame the dimension line is vertical, right of B.
    Point frame[2] = {m_a, m_reference};
    // Turning about m_b leaves m_b where it is, so only the other two points need rotating.
    CRevolutionPoint toFrame(flags, -m_angle, 2, frame, m_b);
    toFrame.Rotate();
    const Point a = frame[0];
    const Point b = m_b;
    int lineX = frame[1].x;
    // A positive offset replaces the reference point: with a.x 10, b.x 30 and offset 20 the line
    // is at 50 when flag 1 is set and at 30 when it is clear.
    if (m_offset > 0)
        lineX = ((m_flags & 1) ? std::max(a.x, b.x) : std::min(a.x, b.x)) + m_offset;
    // The signs put the gap next to the point and the overshoot past the line, whichever side the
    // line lies on.
    const int dirA = lineX >= a.x ? 1 : -1;
    const int dirB = lineX >= b.x ? 1 : -1;
    Point lines[6] = {
        {a.x + dirA * gap, a.y}, {lineX + dirA * gap, a.y},
        {b.x + dirB * gap, b.y}, {lineX + dirB * gap, b.y},
        {lineX, a.y},            {lineX, b.y},
    };
    CRevolutionPoint back(flags, m_angle, 6, lines, m_b);
    back.Rotate();
    for (int i = 0; i < 6; i += 2) {
        dc.moveTo(lines[i].x, lines[i].y);
        dc.lineTo(lines[i + 1].x, lines[i + 1].y);
    }
    const Point start = lines[4];
    const Point end = lines[5];
    m_lineStart = start;
    m_lineEnd = end;
    const Point middle{(start.x + end.x) / 2, (start.y + end.y) / 2};
    const double length = std::hypot(double(end.x) - start.x, double(end.y) - start.y);

    const CScriptString label(m_label);
    const platform::dc::Size size = label.GetExtent(dc);
    const bool horizontal = near(m_angle, kUp) || near(m_angle, kDown);
    dc.setBkMode(platform::dc::BkMode::Transparent);

    if (!(m_flags & 2)) {
        // A label side of -1 keeps even a label wider than the line centred on it.
        if (horizontal && size.cx > length && !near(m_labelSide, -1.0)) {
            // Beside the end that the label side names, with a leader.
            const bool right = near(m_labelSide, kRight);
            const Point tip = right ? (start.x > end.x ? start : end) : (start.x < end.x ? start : end);
            const int dir = right ? 1 : -1;
            const Point lead{tip.x + dir * arrow, tip.y};
            dc.moveTo(tip.x, tip.y);
            dc.lineTo(lead.x, lead.y);
            CArrow(tip, lead).Draw(dc);
            const int x = right ? lead.x + gap / 2 : lead.x - gap / 2 - size.cx;
            label.Draw(dc, x, tip.y);
            m_outside = 1;
        } else if (horizontal) {
            const int outward = near(m_angle, kUp) ? -sign : sign;
            label.Draw(dc, middle.x - size.cx / 2, middle.y + outward * (gap / 2 + size.cy / 2));
        } else {
            const bool right = near(m_angle, kRight);
            const int x = right ? middle.x + gap / 2 : middle.x - gap / 2 - size.cx;
            label.Draw(dc, x, middle.y);
        }
    } else {
        if (!horizontal && size.cx > length && (near(m_labelSide, kRight) || near(m_labelSide, kLeft))) {
            // Beside the upper end, with a leader.
            const Point tip = (start.y - end.y) * sign < 0 ? start : end;
            const Point lead{tip.x, tip.y - sign * arrow};
            dc.moveTo(tip.x, tip.y);
            dc.lineTo(lead.x, lead.y);
            CArrow(tip, lead).Draw(dc);
            const bool right = near(m_labelSide, kRight);
            label.Draw(dc, right ? lead.x + gap / 2 : lead.x - gap / 2 - size.cx, lead.y);
            m_outside = 1;
        } else {
            CAngleString along(m_label, start.x, start.y, end.x, end.y);
            along.DrawAlong(dc);
        }
    }

    // An outside label already has an arrow on its leader, and a line shorter than one arrow
    // length gets no heads.
    if (!m_outside && length >= arrow) {
        CArrow(start, end).Draw(dc);
        CArrow(end, start).Draw(dc);
    }
    dc.restore(saved);
}
