// Uplift under the base slab of one study case.
#pragma once

#include "platform/archive/Archive.h"

// Seven plain values that nothing here checks against each other. Copy construction is the
// default, while assignment and comparison are written out by hand and miss a field not named
// there.
class CUpLift
{
public:
    CUpLift();
    CUpLift(const CUpLift &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CUpLift &other) const;
    virtual bool operator==(const CUpLift &other) const;
    virtual CUpLift &operator=(const CUpLift &other);
    virtual ~CUpLift();

    void Clear();

    double m_force;
    double m_arm;
    double m_width;
    double m_unitWeight;
    double m_frontDepth;
    double m_backDepth;
    int m_used;
};
