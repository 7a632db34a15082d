/*
 * Stores the results of one case's stability check and gives them a zero state, an archive layout,
 * equality and assignment. Each operation names all nineteen fields, in differing orders, but only
 * the order in Serialize affects stored data.
 */
#include "calc/model/CStable.h"

CStable::CStable()
{
    // The fields have no initialisers, so this call gives them their first values; a field missing
    // from Clear would start undefined.
    Clear();
}

CStable::~CStable() = default;

void CStable::Clear()
{
    m_qa = m_qMin = m_qMax = m_loadWidth = m_moment = 0;
    // 0 is Distribution::None, meaning that no bearing pressure has been computed.
    m_distribution = 0;
    m_fsa = m_effectiveWidth = m_cB = m_tanPhiB = m_sumV = m_sumH = m_fs = 0;
    m_slidingBase = m_eccentricityDivisor = 0;
    m_ea = m_e = m_baseWidth = m_d = 0;
}

void CStable::Serialize(platform::Archive &ar)
{
    // Integers sit among the doubles: the eccentricity divisor and sliding base follow the first
    // four doubles, and the distribution follows m_sumH. Both chains must keep these places.
    if (ar.IsStoring())
        ar << m_d << m_baseWidth << m_e << m_ea << m_eccentricityDivisor << m_slidingBase << m_cB << m_tanPhiB
           << m_effectiveWidth << m_fs << m_fsa << m_sumV << m_sumH << m_distribution << m_moment << m_loadWidth
           << m_qMax << m_qMin << m_qa;
    else
        ar >> m_d >> m_baseWidth >> m_e >> m_ea >> m_eccentricityDivisor >> m_slidingBase >> m_cB >> m_tanPhiB
            >> m_effectiveWidth >> m_fs >> m_fsa >> m_sumV >> m_sumH >> m_distribution >> m_moment >> m_loadWidth
            >> m_qMax >> m_qMin >> m_qa;
}

bool CStable::operator==(const CStable &o) const
{
    return m_qa == o.m_qa && m_qMin == o.m_qMin && m_qMax == o.m_qMax && m_loadWidth == o.m_loadWidth
        && m_moment == o.m_moment && m_distribution == o.m_distribution && m_fsa == o.m_fsa
        && m_effectiveWidth == o.m_effectiveWidth && m_cB == o.m_cB && m_tanPhiB == o.m_tanPhiB
        && m_sumV == o.m_sumV && m_sumH == o.m_sumH && m_fs == o.m_fs && m_slidingBase == o.m_slidingBase
        && m_eccentricityDivisor == o.m_eccentricityDivisor && m_ea == o.m_ea && m_e == o.m_e
        && m_baseWidth == o.m_baseWidth && m_d == o.m_d;
}

bool CStable::operator!=(const CStable &other) const
{
    // Goes through the virtual ==, so a derived class that overrides equality changes both
    // operators.
    return !(*this == other);
}

CStable &CStable::operator=(const CStable &o)
{
    // Self-assignment needs no test, since each line would just copy a plain number onto itself.
    m_qa = o.m_qa;
    m_qMin = o.m_qMin;
    m_qMax = o.m_qMax;
    m_loadWidth = o.m_loadWidth;
    m_moment = o.m_moment;
    m_distribution = o.m_distribution;
    m_fsa = o.m_fsa;
    m_effectiveWidth = o.m_effectiveWidth;
    m_cB = o.m_cB;
    m_tanPhiB = o.m_tanPhiB;
    m_sumV = o.m_sumV;
    m_sumH = o.m_sumH;
    m_fs = o.m_fs;
    m_slidingBase = o.m_slidingBase;
    m_eccentricityDivisor = o.m_eccentricityDivisor;
    m_ea = o.m_ea;
    m_e = o.m_e;
    m_baseWidth = o.m_baseWidth;
    m_d = o.m_d;
    return *this;
}
