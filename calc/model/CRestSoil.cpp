/*
 * Hands archiving, comparison and assignment on to the soil strength and the converted soil.
 */
#include "calc/model/CRestSoil.h"

CRestSoil::CRestSoil() = default;

CRestSoil::CRestSoil(const CRestSoil &other)
    : m_strength(other.m_strength), m_converted(other.m_converted)
{
}

CRestSoil::~CRestSoil() = default;

void CRestSoil::Serialize(platform::Archive &ar)
{
    // The converted soil goes first, against the member order; swapping the two calls would
    // misread existing files.
    m_converted.Serialize(ar);
    m_strength.Serialize(ar);
}

bool CRestSoil::operator==(const CRestSoil &o) const
{
    return m_strength == o.m_strength && m_converted == o.m_converted;
}

bool CRestSoil::operator!=(const CRestSoil &other) const
{
    return !(*this == other);
}

CRestSoil &CRestSoil::operator=(const CRestSoil &o)
{
    m_strength = o.m_strength;
    m_converted = o.m_converted;
    return *this;
}
