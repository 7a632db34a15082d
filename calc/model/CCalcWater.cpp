/*
 * Keeps three water levels for each of three cases and clears, stores, compares and copies them
 * case by case. The arrays are parallel: one index picks the same case in each.
 */
#include "calc/model/CCalcWater.h"

CCalcWater::CCalcWater()
{
    Clear();
}

CCalcWater::~CCalcWater() = default;

void CCalcWater::Clear()
{
    for (int c = 0; c < 3; ++c)
        m_rwl[c] = m_hwh[c] = m_hwl[c] = 0;
}

void CCalcWater::Serialize(platform::Archive &ar)
{
    // Interleaved by water-level case, not array by array.
    for (int c = 0; c < 3; ++c) {
        if (ar.IsStoring())
            ar << m_hwh[c] << m_hwl[c] << m_rwl[c];
        else
            ar >> m_hwh[c] >> m_hwl[c] >> m_rwl[c];
    }
}

bool CCalcWater::operator==(const CCalcWater &o) const
{
    for (int c = 0; c < 3; ++c)
        if (m_rwl[c] != o.m_rwl[c] || m_hwh[c] != o.m_hwh[c] || m_hwl[c] != o.m_hwl[c])
            return false;
    return true;
}

bool CCalcWater::operator!=(const CCalcWater &other) const
{
    return !(*this == other);
}

// No self-assignment test is needed, as each value would only be written onto itself.
CCalcWater &CCalcWater::operator=(const CCalcWater &o)
{
    for (int c = 0; c < 3; ++c) {
        m_rwl[c] = o.m_rwl[c];
        m_hwh[c] = o.m_hwh[c];
        m_hwl[c] = o.m_hwl[c];
    }
    return *this;
}
