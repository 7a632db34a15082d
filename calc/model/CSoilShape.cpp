/*
 * Holds the backfill surface as a type code with seven dimensions, archives it, and reports which
 * dimension the chosen type still lacks. Storing uses one layout, while loading follows the file
 * version.
 */
#include "calc/model/CSoilShape.h"

#include "calc/model/CLoadContext.h"

CSoilShape::CSoilShape()
{
    Init();
}

CSoilShape::~CSoilShape() = default;

void CSoilShape::Init()
{
    m_x1 = m_x2 = m_x3 = m_x4 = m_y1 = m_y2 = m_n = 0.0;
    m_type = 0;
}

void CSoilShape::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_type << m_n << m_y1 << m_y2 << m_x1 << m_x2 << m_x3 << m_x4;
        return;
    }
    ar >> m_type;
    // Files below 0.22 have four integers between the type code and the gradient; they must be
    // consumed so that the next read starts at m_n.
    if (CLoadContext::FileVersion(ar) < 0.22) {
        // Four ints of the oldest layout, no longer used.
        int unused;
        for (int i = 0; i < 4; ++i)
            ar >> unused;
    }
    ar >> m_n >> m_y1 >> m_y2 >> m_x1 >> m_x2 >> m_x3 >> m_x4;
}

bool CSoilShape::operator==(const CSoilShape &other) const
{
    return m_type == other.m_type && m_n == other.m_n && m_y1 == other.m_y1 && m_y2 == other.m_y2
        && m_x1 == other.m_x1 && m_x2 == other.m_x2 && m_x3 == other.m_x3 && m_x4 == other.m_x4;
}

bool CSoilShape::operator!=(const CSoilShape &other) const
{
    return !(*this == other);
}

CSoilShape &CSoilShape::operator=(const CSoilShape &other)
{
    m_x1 = other.m_x1;
    m_x2 = other.m_x2;
    m_x3 = other.m_x3;
    m_x4 = other.m_x4;
    m_y1 = other.m_y1;
    m_y2 = other.m_y2;
    m_n = other.m_n;
    m_type = other.m_type;
    return *this;
}

int CSoilShape::MissingDimension() const
{
    // Checks run in a fixed order and the first gap wins: for type 2, y1 = 0 returns 3 whatever x4
    // and y2 hold.
    switch (m_type) {
    case 1:
        return m_n == 0.0 ? 1 : 0;
    case 2:
        // A second slope with both x4 and y2 zero is simply absent.
        if (m_y1 == 0.0)
            return 3;
        // One half of the second slope needs the other: x4 = 0 with y2 = 1.5 gives 5, and x4 = 2
        // with y2 = 0 gives 6.
        if (m_x4 == 0.0 && m_y2 > 0.0)
            return 5;
        if (m_y2 == 0.0 && m_x4 > 0.0)
            return 6;
        return 0;
    default:
        return 0;
    }
}
