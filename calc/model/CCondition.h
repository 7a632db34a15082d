// One study case: which loads are applied.
#pragma once

#include "platform/archive/Archive.h"

#include <string>

class CCondition
{
public:
    CCondition();
    CCondition(const CCondition &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CCondition &other) const;
    virtual bool operator==(const CCondition &other) const;
    virtual CCondition &operator=(const CCondition &other);
    virtual ~CCondition();

    void Init();
    // True when any of the first n surcharge switches is set (n at most 3).
    bool AnySurcharge(int n) const;

    int m_surcharge[3]; // surcharge loads 1 to 3 of the case's kind
    int m_inertia;
    int m_uplift;
    int m_waterCase; // 0 none, 1 to 3 the water-level cases
    int m_waterPressure;
    int m_earthPressure;
    int m_soilWeight;
    int m_bodyWeight;
    std::string m_name; // CP932
};
