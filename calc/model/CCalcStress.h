// Reinforced-concrete section check: neutral axis, concrete, steel and shear
// stresses with the modular ratio n, in N/mm/N·mm² (SI) or kgf/cm/kgf·cm².
#pragma once

#include "platform/archive/Archive.h"

class CCalcStress
{
public:
    enum Method { NeutralAxis = 0, Coefficient = 1 };

    CCalcStress();

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CCalcStress &other) const;
    virtual bool operator==(const CCalcStress &other) const;
    virtual ~CCalcStress();

    // From m_moment, m_shear, m_width, m_depth, m_cover, m_as, m_n and m_method.
    void Calc();

    double m_tauA;
    double m_sigmaCA;
    double m_sigmaSA;
    double m_tau;
    double m_sigmaC;
    double m_sigmaS;
    double m_x;
    double m_invLs;
    double m_invLc;
    int m_n;
    double m_j;
    double m_k;
    double m_p;
    double m_c;
    double m_as;
    double m_d;
    double m_cover;
    double m_depth;
    double m_width;
    double m_shear;
    double m_moment;
    double m_position;
    int m_unitSystem;
    int m_method;
};
