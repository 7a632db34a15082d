// A point of the section plane in metres.
#pragma once

#include "platform/archive/Archive.h"

class CDoublePoint
{
public:
    CDoublePoint();
    CDoublePoint(double x, double y);
    CDoublePoint(const CDoublePoint &other);

    // x, then y.
    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CDoublePoint &other) const;
    // Equal within a distance of 0.0001.
    virtual bool operator==(const CDoublePoint &other) const;
    virtual CDoublePoint &operator=(const CDoublePoint &other);
    virtual ~CDoublePoint();

    double m_y;
    double m_x;
};

// Runs the point's Serialize on the archive (storing or loading) and returns the archive.
platform::Archive &SerializePoint(platform::Archive &ar, CDoublePoint &point);
