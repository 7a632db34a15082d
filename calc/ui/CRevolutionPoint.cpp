/*
 * Turns the caller's integer points in place by converting each to a radius and an angle about the
 * centre and back.
 */
#include "calc/ui/CRevolutionPoint.h"

#include <algorithm>
#include <cmath>

CRevolutionPoint::~CRevolutionPoint() = default;

void CRevolutionPoint::Rotate()
{
    if (!m_points || m_count <= 0)
        return;
    const double angle = (m_flags & 1) ? -m_angle : m_angle;
    for (int i = 0; i < m_count; ++i) {
        platform::dc::Point &p = m_points[i];
        const double dx = double(p.x) - m_centre.x;
        const double dy = double(p.y) - m_centre.y;
        const double r = std::sqrt(dx * dx + dy * dy);
        // Avoids dividing by zero below.
        if (r == 0.0)
            continue;
        double phi = std::acos(std::clamp(dx / r, -1.0, 1.0));
        // acos covers only 0 to pi, so points with a smaller y than the centre take the negative
        // angle.
        if (p.y < m_centre.y)
            phi = -phi;
        p.x = int(std::lround(m_centre.x + r * std::cos(phi + angle)));
        p.y = int(std::lround(m_centre.y + r * std::sin(phi + angle)));
    }
}
