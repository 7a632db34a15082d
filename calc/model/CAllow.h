// Safety factors and allowable values in the units of the document's unit system.
#pragma once

#include "platform/archive/Archive.h"

class CAllow
{
public:
    CAllow();
    CAllow(const CAllow &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CAllow &other) const;
    virtual bool operator==(const CAllow &other) const;
    virtual CAllow &operator=(const CAllow &other);
    virtual ~CAllow();

    // Defaults of a unit system: 0 SI, otherwise conventional.
    void Init(int unitSystem);

    int m_checkStability;   // 1: sliding, overturning and bearing are examined
    double m_qaSeismic;     // allowable bearing capacity, seismic
    double m_qaNormal;      // allowable bearing capacity, normal
    double m_fsSeismic;     // safety factor against sliding, seismic
    double m_fsNormal;      // safety factor against sliding, normal
    int m_slidingBase;      // 0 whole area, 1 effective loaded area
    int m_nSeismic;         // eccentricity limit |e| <= B/n, seismic
    int m_nNormal;          // eccentricity limit, normal
    double m_tauSeismic;    // allowable shear stress of concrete, seismic
    double m_tauNormal;     // allowable shear stress of concrete, normal
    double m_sigmaCaSeismic; // allowable bending compressive stress, seismic
    double m_sigmaCaNormal;  // allowable bending compressive stress, normal
    double m_sigmaSaSeismic; // allowable tensile stress of reinforcement, seismic
    double m_sigmaSaNormal;  // allowable tensile stress of reinforcement, normal
    double m_sigmaCk;        // design strength of concrete

    // The base width of the sliding adhesion by name; the stored codes are
    // those of m_slidingBase.
    enum class SlidingBase { WholeWidth = 0, EffectiveWidth = 1 };
};
