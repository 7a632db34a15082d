// Soil constants and earth-pressure methods (the same defaults in both unit systems).
#pragma once

#include "platform/archive/Archive.h"

class CSoilData
{
public:
    CSoilData();
    CSoilData(const CSoilData &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CSoilData &other) const;
    virtual bool operator==(const CSoilData &other) const;
    virtual CSoilData &operator=(const CSoilData &other);
    virtual ~CSoilData();

    void Init();

    int m_angleSource;   // failure angle of the normal Coulomb pressure: 0 entered, 1 calculated
    double m_cB;         // adhesion between base and ground
    double m_tanPhiB;    // friction coefficient between base and ground
    double m_c;          // cohesion of the backfill
    int m_omega;         // active failure angle of the normal state, degrees
    double m_phi;        // internal friction angle, degrees
    double m_K0;         // coefficient of earth pressure at rest
    int m_seismicMethod; // 0 seismic at rest, 1 seismic active, 2 trial wedge
    int m_normalMethod;  // 0 at rest, 1 Coulomb, 2 trial wedge

    // The earth-pressure methods by name (the stored codes of m_normalMethod
    // and m_seismicMethod), and the one of a kind of case (0 normal, 1 seismic).
    enum class EarthMethod { AtRest = 0, Coulomb = 1, TrialWedge = 2 };
    EarthMethod MethodOf(int kind) const
    {
        return static_cast<EarthMethod>(kind == 0 ? m_normalMethod : m_seismicMethod);
    }
    // Whether the normal Coulomb failure angle is calculated (else entered).
    bool AngleCalculated() const { return m_angleSource == 1; }
};
