// Cross-section of the breast wall: vertical wall, toe slab and heel slab.
#pragma once

#include "platform/archive/Archive.h"

class CShape
{
public:
    CShape();
    CShape(const CShape &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CShape &other) const;
    virtual bool operator==(const CShape &other) const;
    virtual CShape &operator=(const CShape &other);
    virtual ~CShape();

    void Init();
    // 0, or the code of the first required dimension that is zero.
    int MissingDimension() const;
    // x of the structure's back face at height y.
    double GetBackFacePosition(double y) const;

    double m_L1; // overhang of the vertical wall
    double m_L2; // overhang of the base slab
    double m_b1; // toe length
    double m_b2; // front batter width
    double m_b3; // wall thickness at the top
    double m_b4; // back batter width
    double m_b5; // heel length
    double m_H2; // wall height above the base slab
    double m_C;  // base-slab thickness
    double m_H1; // total height
    double m_B;  // base-slab width
};
