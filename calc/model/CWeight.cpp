/*
 * Keeps four unit weights, sets their defaults for a unit system, and archives, compares and
 * copies them. A new object starts with the SI defaults.
 */
#include "calc/model/CWeight.h"

CWeight::CWeight()
{
    Init(0);
}

CWeight::~CWeight() = default;

void CWeight::Init(int unitSystem)
{
    // The SI figures are the others times 9.8, to one decimal: 2.5 gives 24.5, and 1.9 gives
    // 18.62, held as 18.6.
    if (unitSystem == 0) {
        m_gammaW = 9.8;
        m_gammaT = 19.6;
        m_gammaS = 18.6;
        m_gammaC = 24.5;
    } else {
        m_gammaW = 1.0;
        m_gammaT = 2.0;
        m_gammaS = 1.9;
        m_gammaC = 2.5;
    }
}

void CWeight::Serialize(platform::Archive &ar)
{
    // Stored from concrete to water, the reverse of the declaration order; loading must match.
    if (ar.IsStoring())
        ar << m_gammaC << m_gammaS << m_gammaT << m_gammaW;
    else
        ar >> m_gammaC >> m_gammaS >> m_gammaT >> m_gammaW;
}

bool CWeight::operator==(const CWeight &other) const
{
    return m_gammaW == other.m_gammaW && m_gammaT == other.m_gammaT && m_gammaS == other.m_gammaS
        && m_gammaC == other.m_gammaC;
}

bool CWeight::operator!=(const CWeight &other) const
{
    return !(*this == other);
}

CWeight &CWeight::operator=(const CWeight &other)
{
    m_gammaW = other.m_gammaW;
    m_gammaT = other.m_gammaT;
    m_gammaS = other.m_gammaS;
    m_gammaC = other.m_gammaC;
    return *this;
}
