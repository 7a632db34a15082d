// Earth-pressure distribution over one face: intensities, resultants and
// their points of action above and below the water level.
#pragma once

#include "calc/model/CDoublePoint.h"
#include "platform/archive/Archive.h"

// The fields are public and the class computes none of them; it only clears, copies, compares and
// archives them.
class CSoilStrength
{
public:
    CSoilStrength();
    CSoilStrength(const CSoilStrength &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CSoilStrength &other) const;
    virtual bool operator==(const CSoilStrength &other) const;
    virtual CSoilStrength &operator=(const CSoilStrength &other);
    virtual ~CSoilStrength();

    // The constructor depends on this to give the numbers their first values, as they have no
    // initialisers.
    void Clear();

    CDoublePoint m_lowerPoint;
    CDoublePoint m_upperPoint;
    double m_lowerForce;
    double m_upperForce;
    double m_pBottom;
    double m_pWaterBelow;
    double m_pWater;
    double m_pTop;
    double m_depthBelow;
    double m_depthAbove;
    double m_q;
    double m_gammaW;
    double m_gammaT;
    double m_gammaS;
    double m_kBelow;
    double m_kAbove;
    // The two int flags open the archived record although they are declared last.
    int m_seismic;
    int m_submerged;
};
