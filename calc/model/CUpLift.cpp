/*
 * Keeps one uplift record: clears it to zero, moves it through an archive, compares it and copies
 * it. These methods name the fields one by one, so a new field must be added to each of them.
 */
#include "calc/model/CUpLift.h"

CUpLift::CUpLift()
{
    Clear();
}

CUpLift::~CUpLift() = default;

void CUpLift::Clear()
{
    m_force = m_arm = m_width = m_unitWeight = m_frontDepth = m_backDepth = 0;
    m_used = 0;
}

void CUpLift::Serialize(platform::Archive &ar)
{
    // Loading must read in the order storing writes, m_used first and m_force last, or values land
    // in the wrong fields.
    if (ar.IsStoring())
        ar << m_used << m_backDepth << m_frontDepth << m_unitWeight << m_width << m_arm << m_force;
    else
        ar >> m_used >> m_backDepth >> m_frontDepth >> m_unitWeight >> m_width >> m_arm >> m_force;
}

bool CUpLift::operator==(const CUpLift &o) const
{
    return m_force == o.m_force && m_arm == o.m_arm && m_width == o.m_width && m_unitWeight == o.m_unitWeight
        && m_frontDepth == o.m_frontDepth && m_backDepth == o.m_backDepth && m_used == o.m_used;
}

bool CUpLift::operator!=(const CUpLift &other) const
{
    return !(*this == other);
}

CUpLift &CUpLift::operator=(const CUpLift &o)
{
    m_force = o.m_force;
    m_arm = o.m_arm;
    m_width = o.m_width;
    m_unitWeight = o.m_unitWeight;
    m_frontDepth = o.m_frontDepth;
    m_backDepth = o.m_backDepth;
    m_used = o.m_used;
    return *this;
}
