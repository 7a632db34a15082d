/*
 * Keeps the seismic coefficients in air and under water together with the method that gives the
 * second, and stores, compares and copies them field by field.
 */
#include "calc/model/CIntensity.h"

CIntensity::CIntensity()
{
    Init();
}

CIntensity::~CIntensity() = default;

void CIntensity::Init()
{
    m_khUnder = 0;
    m_kh = 0.2;
    m_underMethod = 0;
}

void CIntensity::Serialize(platform::Archive &ar)
{
    // Both branches keep the same field order, because that order is the stored layout; changing
    // one alone would read values into the wrong fields.
    if (ar.IsStoring())
        ar << m_underMethod << m_kh << m_khUnder;
    else
        ar >> m_underMethod >> m_kh >> m_khUnder;
}

bool CIntensity::operator==(const CIntensity &other) const
{
    return m_khUnder == other.m_khUnder && m_kh == other.m_kh && m_underMethod == other.m_underMethod;
}

bool CIntensity::operator!=(const CIntensity &other) const
{
    return !(*this == other);
}

CIntensity &CIntensity::operator=(const CIntensity &other)
{
    m_khUnder = other.m_khUnder;
    m_kh = other.m_kh;
    m_underMethod = other.m_underMethod;
    return *this;
}
