/*
 * Copies, compares and archives the four values added to CCoulombSoil, with the base class
 * handling its own part first.
 */
#include "calc/model/CActivePressureE.h"

CActivePressureE::CActivePressureE()
    : m_khUnder(0), m_kh(0), m_thetaUnder(0), m_theta(0)
{
}

CActivePressureE::CActivePressureE(const CActivePressureE &other)
    : CActivePressureE()
{
    CActivePressureE::operator=(other);
}

CActivePressureE::~CActivePressureE() = default;

// The stored order is the base record, then the angles, then the coefficients, the reverse of the
// declaration. Both branches must keep it, or existing archives read into the wrong fields.
void CActivePressureE::Serialize(platform::Archive &ar)
{
    CCoulombSoil::Serialize(ar);
    if (ar.IsStoring())
        ar << m_theta << m_thetaUnder << m_kh << m_khUnder;
    else
        ar >> m_theta >> m_thetaUnder >> m_kh >> m_khUnder;
}

bool CActivePressureE::operator==(const CActivePressureE &o) const
{
    return CCoulombSoil::operator==(o) && m_khUnder == o.m_khUnder && m_kh == o.m_kh
        && m_thetaUnder == o.m_thetaUnder && m_theta == o.m_theta;
}

CActivePressureE &CActivePressureE::operator=(const CActivePressureE &o)
{
    CCoulombSoil::operator=(o);
    m_khUnder = o.m_khUnder;
    m_kh = o.m_kh;
    m_thetaUnder = o.m_thetaUnder;
    m_theta = o.m_theta;
    return *this;
}
