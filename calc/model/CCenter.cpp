/*
 * Clears, stores and compares seven load figures that are calculated elsewhere. Copying is left to
 * the defaulted members, as the class holds plain doubles only.
 */
#include "calc/model/CCenter.h"

CCenter::CCenter()
{
    Clear();
}

CCenter::~CCenter() = default;

void CCenter::Clear()
{
    m_moment = m_horizontal = m_vertical = m_e = m_l2 = m_sumH = m_sumV = 0;
}

void CCenter::Serialize(platform::Archive &ar)
{
    // Stored from the last declared member to the first.
    if (ar.IsStoring())
        ar << m_sumV << m_sumH << m_l2 << m_e << m_vertical << m_horizontal << m_moment;
    else
        ar >> m_sumV >> m_sumH >> m_l2 >> m_e >> m_vertical >> m_horizontal >> m_moment;
}

// The comparison is exact, without a tolerance for rounding.
bool CCenter::operator==(const CCenter &o) const
{
    return m_moment == o.m_moment && m_horizontal == o.m_horizontal && m_vertical == o.m_vertical && m_e == o.m_e
        && m_l2 == o.m_l2 && m_sumH == o.m_sumH && m_sumV == o.m_sumV;
}
