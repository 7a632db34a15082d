// Water levels derived for the three water-level cases.
#pragma once

#include "platform/archive/Archive.h"

// Holds fixed arrays and owns no other memory, so the default copy constructor is enough.
class CCalcWater
{
public:
    CCalcWater();
    CCalcWater(const CCalcWater &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CCalcWater &other) const;
    virtual bool operator==(const CCalcWater &other) const;
    virtual CCalcWater &operator=(const CCalcWater &other);
    virtual ~CCalcWater();

    void Clear();

    // The index is the water-level case, 0 to 2, and is shared by the three arrays.
    double m_rwl[3];
    double m_hwh[3];
    double m_hwl[3];
};
