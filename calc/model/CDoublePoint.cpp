#include "calc/model/CDoublePoint.h"

#include <cmath>

CDoublePoint::~CDoublePoint() = default;

void CDoublePoint::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring())
        ar << m_x << m_y;
    else
        ar >> m_x >> m_y;
}

bool CDoublePoint::operator==(const CDoublePoint &other) const
{
    double dx = m_x - other.m_x;
    double dy = m_y - other.m_y;
    return std::sqrt(dx * dx + dy * dy) <= 0.0001;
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
