/*
 * Gives the Coulomb earth pressure record its value semantics by combining four numbers of its own
 * with a strength record and a converted-load record. Archiving, comparing and copying are passed
 * on to the two nested records and completed here for the numbers.
 */
#include "calc/model/CCoulombSoil.h"

CCoulombSoil::CCoulombSoil()
    : m_delta(0), m_beta(0), m_alpha(0), m_phi(0)
{
}

CCoulombSoil::CCoulombSoil(const CCoulombSoil &other)
    : CCoulombSoil()
{
    CCoulombSoil::operator=(other);
}

CCoulombSoil::~CCoulombSoil() = default;

void CCoulombSoil::Serialize(platform::Archive &ar)
{
    // The nested records come before the four numbers in the file, in both directions; changing
    // this order would make existing files unreadable.
    m_converted.Serialize(ar);
    m_strength.Serialize(ar);
    if (ar.IsStoring())
        ar << m_phi << m_alpha << m_beta << m_delta;
    else
        ar >> m_phi >> m_alpha >> m_beta >> m_delta;
}

bool CCoulombSoil::operator==(const CCoulombSoil &o) const
{
    return m_delta == o.m_delta && m_beta == o.m_beta && m_alpha == o.m_alpha && m_phi == o.m_phi
        && m_strength == o.m_strength && m_converted == o.m_converted;
}

bool CCoulombSoil::operator!=(const CCoulombSoil &other) const
{
    return !(*this == other);
}

CCoulombSoil &CCoulombSoil::operator=(const CCoulombSoil &o)
{
    m_delta = o.m_delta;
    m_beta = o.m_beta;
    m_alpha = o.m_alpha;
    m_phi = o.m_phi;
    m_strength = o.m_strength;
    m_converted = o.m_converted;
    return *this;
}
