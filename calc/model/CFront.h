// One toe-slab section of a study case: load rows, the values its section
// forces came from, the bar arrangement and the stress check.
#pragma once

#include "calc/model/SlabRecord.h"

class CFront : public SlabRecord {
public:
    CFront();
    CFront(const CFront &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CFront &other) const;
    virtual bool operator==(const CFront &other) const;
    virtual CFront &operator=(const CFront &other);
    virtual ~CFront();

    // Rows, values and flags; the shear-section option becomes 1. The stress
    // record and the bar arrangement stay as they are.
    void Clear();

    double m_toeLength; // b1
};
