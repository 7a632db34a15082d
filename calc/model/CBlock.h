// One element of a weight computation: rectangle, right triangle or trapezoid.
#pragma once

#include "calc/model/CDoublePoint.h"
#include "platform/archive/Archive.h"

class CBlock
{
public:
    enum Type { Empty = 0, Rectangle = 1, Triangle = 2, Trapezoid = 3 };

    CBlock();
    CBlock(const CBlock &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CBlock &other) const;
    virtual bool operator==(const CBlock &other) const;
    virtual CBlock &operator=(const CBlock &other);
    virtual ~CBlock();

    // Rectangle x from a to c, y from d (bottom) to b (top).
    void SetRect(double a, double b, double c, double d);
    // Right triangle inside the same rectangle; orientation 0-3 puts the right
    // angle at the top left, bottom left, top right or bottom right corner.
    void SetTriangle(double a, double b, double c, double d, int orientation);
    // Trapezoid from its corners top left, top right, bottom right, bottom left:
    // area and weight only, centroid and moments 0.
    void SetTrapezoid(const CDoublePoint corners[4], double unitWeight);
    // Weight and moments from the unit weight, area and centroid.
    void UpdateWeight();

    double m_my;
    double m_mx;
    double m_weight;
    double m_unitWeight;
    double m_area;
    double m_factor;
    double m_size[4];
    CDoublePoint m_centroid;
    CDoublePoint m_corner[4];
    int m_type;
};
