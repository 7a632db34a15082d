// Rotates integer points in place about a centre.
#pragma once

#include "platform/dc/DcTypes.h"

class CRevolutionPoint
{
public:
    CRevolutionPoint() = default;
    CRevolutionPoint(int flags, double angle, int count, platform::dc::Point *points, platform::dc::Point centre)
        : m_flags(flags), m_angle(angle), m_count(count), m_points(points), m_centre(centre)
    {
    }
    virtual ~CRevolutionPoint();

    // Each point turned by the angle (the other way with bit 0 of the flags:
    // y down), rounded half away from zero; a point on the centre stays.
    void Rotate();

    int m_flags = 0;
    double m_angle = 0.0;
    int m_count = 0;
    platform::dc::Point *m_points = nullptr;
    platform::dc::Point m_centre;
};
