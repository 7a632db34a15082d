// An owned list of weight blocks with their sums and common centroid.
#pragma once

#include "calc/model/CBlock.h"
#include "calc/model/CDoublePoint.h"
#include "platform/archive/Archive.h"

#include <memory>

class CBodyWeight
{
public:
    CBodyWeight();
    CBodyWeight(const CBodyWeight &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CBodyWeight &other) const;
    virtual bool operator==(const CBodyWeight &other) const;
    virtual CBodyWeight &operator=(const CBodyWeight &other);
    virtual ~CBodyWeight();

    void Clear();
    // Sums W, Mx and My of count blocks; centroid = (ΣMx/ΣW, ΣMy/ΣW).
    static void SumBlocks(const CBlock *blocks, int count, double &sumWeight, CDoublePoint &centroid, double &sumMx,
                          double &sumMy);

    double m_my;
    double m_mx;
    CDoublePoint m_centroid;
    double m_weight;
    std::unique_ptr<CBlock[]> m_blocks; // null when m_count is 0
    int m_count;
};
