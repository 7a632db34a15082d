// A point of the section plane in metres.
#pragma once

#include "platform/archive/Archive.h"

#include <cmath>

class CDoublePoint
{
public:
    // Inline: the trial-wedge search makes and copies points by the million.
    CDoublePoint() : m_y(0.0), m_x(0.0) {}
    CDoublePoint(double x, double y) : m_y(y), m_x(x) {}
    CDoublePoint(const CDoublePoint &other) : m_y(other.m_y), m_x(other.m_x) {}

    // x, then y.
    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CDoublePoint &other) const;
    // Equal within a distance of 0.0001.
    virtual bool operator==(const CDoublePoint &other) const
    {
        const double dx = m_x - other.m_x;
        const double dy = m_y - other.m_y;
        return std::sqrt(dx * dx + dy * dy) <= 0.0001;
    }
    virtual CDoublePoint &operator=(const CDoublePoint &other)
    {
        m_x = other.m_x;
        m_y = other.m_y;
        return *this;
    }
    virtual ~CDoublePoint() = default;

    double m_y;
    double m_x;
};

// Runs the point's Serialize on the archive (storing or loading) and returns the archive.
platform::Archive &SerializePoint(platform::Archive &ar, CDoublePoint &point);
