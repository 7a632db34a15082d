// The soil blocks of one study case with its water depths and inertia weight.
#pragma once

#include "calc/model/CBodyWeight.h"

class CSoilWeight : public CBodyWeight
{
public:
    CSoilWeight();
    CSoilWeight(const CSoilWeight &other);

    void Serialize(platform::Archive &ar) override;
    ~CSoilWeight() override;
    virtual bool operator==(const CSoilWeight &other) const;
    virtual CSoilWeight &operator=(const CSoilWeight &other);
    bool operator!=(const CSoilWeight &other) const { return !(*this == other); }
    using CBodyWeight::operator==;
    using CBodyWeight::operator!=;
    using CBodyWeight::operator=;

    void Clear();

    double m_inertiaWeight;
    double m_frontDepth;
    double m_backDepth;
};
