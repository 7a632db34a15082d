// One heel-slab section of a study case: load rows, the values its section
// forces came from, the bar arrangement and the stress check.
#pragma once

#include "calc/model/CCalcStress.h"
#include "calc/model/CRodData.h"
#include "calc/model/CTotal.h"
#include "platform/archive/Archive.h"

#include <memory>

class CHeel {
public:
    CHeel();
    CHeel(const CHeel &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CHeel &other) const;
    virtual bool operator==(const CHeel &other) const;
    virtual CHeel &operator=(const CHeel &other);
    virtual ~CHeel();

    // Rows, values and flags; the shear-section option becomes 1. The stress
    // record and the bar arrangement stay as they are.
    void Clear();

    int m_totalCount;
    std::unique_ptr<CTotal[]> m_total; // null when m_totalCount is 0
    CCalcStress m_stress;
    double m_plateMoment; // two-edge-fixed plate moment, coefficient × w × lx²
    double m_coefficient;
    double m_sideRatio;
    double m_longSide;
    double m_shortSide;
    double m_equivalentLoad; // w = 2M/b², giving the cantilever moment
    double m_cantileverMoment;
    double m_upliftArm;
    double m_upliftForce;
    double m_upliftLoad;
    double m_upliftRoot;
    double m_waterWeight;
    double m_backDepth;
    double m_frontDepth;
    double m_upliftShear;
    double m_upliftMoment;
    double m_reactionArm;
    double m_loadedWidth;
    double m_reactionForce;
    double m_reactionLoad;
    double m_reactionRoot;
    double m_reactionHeel;
    double m_reactionToe;
    double m_heelLength;
    double m_baseWidth;
    int m_reactionType; // how the subgrade reaction acts, 0 to 6
    double m_reactionShear;
    double m_reactionMoment;
    double m_concreteWeight;
    double m_shearDistance; // l2' (l2 or l2 - C/2)
    double m_overhang;
    double m_thickness;
    double m_weightShear;
    double m_weightMoment;
    int m_shearPosition; // 0 at the root, 1 at half the slab thickness
    CRodData m_rodData;
    int m_hasSurcharge;
    int m_hasUplift;
    int m_hasEarth;
    int m_hasSoil;
    int m_hasWeight;
    int m_section; // 1 body root, 2 wall root as a cantilever, 3 wall root as a two-edge-fixed plate

    // A section the calculation did not examine has no section number and is not shown.
    bool Shown() const { return m_section != 0; }
};
