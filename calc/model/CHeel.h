// One heel-slab section of a study case: load rows, the values its section
// forces came from, the bar arrangement and the stress check.
#pragma once

#include "calc/model/SlabRecord.h"

class CHeel : public SlabRecord {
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

    double m_heelLength; // b5
    int m_hasSurcharge;
    int m_hasEarth;
    int m_hasSoil;
};
