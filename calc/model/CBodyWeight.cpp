/*
 * Owns an array of blocks together with their total weight, moments and centroid. m_count is the
 * length of m_blocks, which is null when the count is 0, so the two have to change together. The
 * totals are stored and copied as they are, not recomputed from the blocks; SumBlocks hands its
 * sums to the caller's variables.
 */
#include "calc/model/CBodyWeight.h"

#include "calc/model/ResultArchive.h"

CBodyWeight::CBodyWeight()
    : m_my(0), m_mx(0), m_weight(0), m_count(0)
{
}

CBodyWeight::CBodyWeight(const CBodyWeight &other)
    : CBodyWeight()
{
    *this = other;
}

CBodyWeight::~CBodyWeight() = default;

void CBodyWeight::Clear()
{
    m_blocks.reset();
    m_count = 0;
    m_weight = 0;
    m_mx = 0;
    m_my = 0;
    m_centroid = CDoublePoint(0, 0);
}

// The centroid is the mean weighted by the blocks' weights: weights 10 at x = 1 and 30 at x = 3
// give sumMx = 100, and 100 / 40 = 2.5.
void CBodyWeight::SumBlocks(const CBlock *blocks, int count, double &sumWeight, CDoublePoint &centroid, double &sumMx,
                            double &sumMy)
{
    sumWeight = 0;
    sumMx = 0;
    sumMy = 0;
    centroid = CDoublePoint(0, 0);
    for (int i = 0; i < count; ++i) {
        sumWeight += blocks[i].m_weight;
        sumMx += blocks[i].m_mx;
        sumMy += blocks[i].m_my;
    }
    // An empty or weightless list keeps the centroid at (0, 0) instead of 0/0.
    if (sumWeight != 0)
        centroid = CDoublePoint(sumMx / sumWeight, sumMy / sumWeight);
}

void CBodyWeight::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_count;
        for (int i = 0; i < m_count; ++i)
            m_blocks[i].Serialize(ar);
        m_centroid.Serialize(ar);
        ar << m_weight << m_mx << m_my;
    } else {
        // Emptied first, so that a count of zero or less leaves no old blocks.
        m_blocks.reset();
        m_count = 0;
        const int count = resultarchive::readCount(ar, resultarchive::kBlockBytes);
        if (count > 0) {
            m_blocks = std::make_unique<CBlock[]>(count);
            // Set only after the allocation, so that if it throws, the count does not promise
            // blocks that are not there.
            m_count = count;
            for (int i = 0; i < count; ++i)
                m_blocks[i].Serialize(ar);
        }
        m_centroid.Serialize(ar);
        ar >> m_weight >> m_mx >> m_my;
    }
}

bool CBodyWeight::operator==(const CBodyWeight &other) const
{
    // Equal counts keep the loop below inside both arrays.
    if (m_count != other.m_count)
        return false;
    for (int i = 0; i < m_count; ++i)
        if (m_blocks[i] != other.m_blocks[i])
            return false;
    return m_centroid == other.m_centroid && m_weight == other.m_weight && m_mx == other.m_mx && m_my == other.m_my;
}

bool CBodyWeight::operator!=(const CBodyWeight &other) const
{
    return !(*this == other);
}

CBodyWeight &CBodyWeight::operator=(const CBodyWeight &other)
{
    // Needed here: the reset below would otherwise destroy the very blocks to be copied.
    if (this == &other)
        return *this;
    m_blocks.reset();
    m_count = other.m_count;
    if (m_count > 0) {
        // A deep copy, so each object owns its blocks and can change or free them alone.
        m_blocks = std::make_unique<CBlock[]>(m_count);
        for (int i = 0; i < m_count; ++i)
            m_blocks[i] = other.m_blocks[i];
    }
    m_centroid = other.m_centroid;
    m_weight = other.m_weight;
    m_mx = other.m_mx;
    m_my = other.m_my;
    return *this;
}
