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
};
