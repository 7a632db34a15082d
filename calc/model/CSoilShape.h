// Surface of the backfill behind the wall.
#pragma once

#include "platform/archive/Archive.h"

class CSoilShape
{
public:
    CSoilShape();
    CSoilShape(const CSoilShape &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CSoilShape &other) const;
    virtual bool operator==(const CSoilShape &other) const;
    virtual CSoilShape &operator=(const CSoilShape &other);
    virtual ~CSoilShape();

    void Init();
    // 0, or the code of the missing dimension of the chosen fill type.
    int MissingDimension() const;

    double m_x1; // horizontal width 1
    double m_x2; // slope width 1
    double m_x3; // horizontal width 2
    double m_x4; // slope width 2
    double m_y1; // slope height 1
    double m_y2; // slope height 2
    double m_n;  // slope gradient 1 : n
    int m_type;  // 0 horizontal, 1 constant slope, 2 three-part

    // The fill type by name; the stored codes are those of m_type.
    enum class Fill { Horizontal = 0, Slope = 1, ThreePart = 2 };
    Fill FillType() const { return static_cast<Fill>(m_type); }
};
