/*
 * Archives a point as x then y, and derives inequality from the tolerant equality, so points
 * within 0.0001 are not different.
 */
#include "calc/model/CDoublePoint.h"

#include <cmath>

void CDoublePoint::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring())
        ar << m_x << m_y;
    else
        ar >> m_x >> m_y;
}

bool CDoublePoint::operator!=(const CDoublePoint &other) const
{
    return !(*this == other);
}

platform::Archive &SerializePoint(platform::Archive &ar, CDoublePoint &point)
{
    point.Serialize(ar);
    return ar;
}
