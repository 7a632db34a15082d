/*
 * Keeps the depths, forces and arms of the front and back faces with one unit weight and two
 * flags. The values are only held, archived, compared and copied here, not calculated. Comparison
 * is exact on the doubles, so even a rounding difference makes two records unequal.
 */
#include "calc/model/CWaterPressure.h"

CWaterPressure::CWaterPressure()
{
    Clear();
}

CWaterPressure::~CWaterPressure() = default;

void CWaterPressure::Clear()
{
    m_frontArm = m_backArm = m_frontForce = m_backForce = m_frontDepth = m_backDepth = m_unitWeight = 0;
    // Unlike the numbers, both flags start at 1, so a cleared record is not an all-zero one.
    m_hasFront = 1;
    m_used = 1;
}

void CWaterPressure::Serialize(platform::Archive &ar)
{
    // The flags come first and the arms last; both branches must keep this one order.
    if (ar.IsStoring())
        ar << m_used << m_hasFront << m_unitWeight << m_backDepth << m_frontDepth << m_backForce << m_frontForce
           << m_backArm << m_frontArm;
    else
        ar >> m_used >> m_hasFront >> m_unitWeight >> m_backDepth >> m_frontDepth >> m_backForce >> m_frontForce
            >> m_backArm >> m_frontArm;
}

bool CWaterPressure::operator==(const CWaterPressure &o) const
{
    return m_frontArm == o.m_frontArm && m_backArm == o.m_backArm && m_frontForce == o.m_frontForce
        && m_backForce == o.m_backForce && m_frontDepth == o.m_frontDepth && m_backDepth == o.m_backDepth
        && m_unitWeight == o.m_unitWeight && m_hasFront == o.m_hasFront && m_used == o.m_used;
}

bool CWaterPressure::operator!=(const CWaterPressure &other) const
{
    return !(*this == other);
}

CWaterPressure &CWaterPressure::operator=(const CWaterPressure &o)
{
    m_frontArm = o.m_frontArm;
    m_backArm = o.m_backArm;
    m_frontForce = o.m_frontForce;
    m_backForce = o.m_backForce;
    m_frontDepth = o.m_frontDepth;
    m_backDepth = o.m_backDepth;
    m_unitWeight = o.m_unitWeight;
    m_hasFront = o.m_hasFront;
    m_used = o.m_used;
    return *this;
}
