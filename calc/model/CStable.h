// Stability results of one study case: sliding, eccentricity and bearing.
#pragma once

#include "platform/archive/Archive.h"

class CStable
{
public:
    CStable();
    CStable(const CStable &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CStable &other) const;
    virtual bool operator==(const CStable &other) const;
    virtual CStable &operator=(const CStable &other);
    virtual ~CStable();

    void Clear();

    double m_qa;
    double m_qMin;
    double m_qMax;
    double m_loadWidth;
    double m_moment;
    int m_distribution;
    double m_fsa;
    double m_effectiveWidth;
    double m_cB;
    double m_tanPhiB;
    double m_sumV;
    double m_sumH;
    double m_fs;
    int m_slidingBase;
    int m_eccentricityDivisor;
    double m_ea;
    double m_e;
    double m_baseWidth;
    double m_d;

    // The bearing-pressure distributions by name; the stored codes are those
    // of m_distribution (None when no bearing pressure is computed).
    enum class Distribution { None = 0, Trapezoid = 1, TriangleTowardHeel = 2, TriangleTowardToe = 3, OutsideToe = 4 };
    void SetDistribution(Distribution d) { m_distribution = static_cast<int>(d); }
};
