/*
 * Keeps a table of eight rows by three cases together with a mode flag, and resets, archives,
 * compares and copies both. Loading depends on the file version, which decides how many cases the
 * archive holds.
 */
#include "calc/model/CWater.h"

#include "calc/model/CLoadContext.h"

CWater::CWater()
{
    Init();
}

CWater::~CWater() = default;

void CWater::Init()
{
    for (auto &row : m_level)
        for (double &v : row)
            v = 0.0;
    m_mode = 1;
}

void CWater::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_mode;
        // Cases run outside and rows go from 7 down to 0; the loading loops follow this same file
        // order.
        for (int c = 0; c < 3; ++c)
            for (int row = 7; row >= 0; --row)
                ar << m_level[row][c];
        return;
    }
    ar >> m_mode;
    // Files before 2.0 hold water-level case 1 only.
    int cases = CLoadContext::FileVersion(ar) < 2.0 ? 1 : 3;
    for (int c = 0; c < cases; ++c)
        for (int row = 7; row >= 0; --row)
            ar >> m_level[row][c];
    // An older file fills column 0 only, so columns 1 and 2 are zeroed rather than keeping levels
    // from before the load.
    for (int c = cases; c < 3; ++c)
        for (int row = 0; row < 8; ++row)
            m_level[row][c] = 0.0;
}

bool CWater::operator==(const CWater &other) const
{
    if (m_mode != other.m_mode)
        return false;
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 3; ++c)
            if (m_level[row][c] != other.m_level[row][c])
                return false;
    return true;
}

bool CWater::operator!=(const CWater &other) const
{
    return !(*this == other);
}

CWater &CWater::operator=(const CWater &other)
{
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 3; ++c)
            m_level[row][c] = other.m_level[row][c];
    m_mode = other.m_mode;
    return *this;
}
