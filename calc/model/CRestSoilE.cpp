/*
 * Keeps the seismic at-rest result as one value: the Coulomb, active and at-rest parts, the forces
 * and two points. It calculates nothing; it only archives, compares and copies what was put in.
 */
#include "calc/model/CRestSoilE.h"

CRestSoilE::CRestSoilE()
    : m_resultantHeight(0), m_lowerForce(0), m_upperForce(0), m_force(0)
{
}

// Delegates first so that the doubles are set, then leaves the copying to operator=, which keeps
// the member list in one place.
CRestSoilE::CRestSoilE(const CRestSoilE &other)
    : CRestSoilE()
{
    *this = other;
}

CRestSoilE::~CRestSoilE() = default;

void CRestSoilE::Serialize(platform::Archive &ar)
{
    // The three parts come before the forces and the points after them; both directions share this
    // order, so a change breaks stored files.
    m_coulomb.Serialize(ar);
    m_active.Serialize(ar);
    m_rest.Serialize(ar);
    if (ar.IsStoring())
        ar << m_force << m_resultantHeight << m_upperForce << m_lowerForce;
    else
        ar >> m_force >> m_resultantHeight >> m_upperForce >> m_lowerForce;
    m_upperPoint.Serialize(ar);
    m_lowerPoint.Serialize(ar);
}

bool CRestSoilE::operator==(const CRestSoilE &o) const
{
    return m_lowerPoint == o.m_lowerPoint && m_upperPoint == o.m_upperPoint
        && m_resultantHeight == o.m_resultantHeight && m_lowerForce == o.m_lowerForce
        && m_upperForce == o.m_upperForce && m_force == o.m_force && m_rest == o.m_rest && m_active == o.m_active
        && m_coulomb == o.m_coulomb;
}

bool CRestSoilE::operator!=(const CRestSoilE &other) const
{
    return !(*this == other);
}

CRestSoilE &CRestSoilE::operator=(const CRestSoilE &o)
{
    if (this == &o)
        return *this;
    m_lowerPoint = o.m_lowerPoint;
    m_upperPoint = o.m_upperPoint;
    m_resultantHeight = o.m_resultantHeight;
    m_lowerForce = o.m_lowerForce;
    m_upperForce = o.m_upperForce;
    m_force = o.m_force;
    m_rest = o.m_rest;
    m_active = o.m_active;
    m_coulomb = o.m_coulomb;
    return *this;
}
