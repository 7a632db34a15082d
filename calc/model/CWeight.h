// Unit weights in the units of the document's unit system.
#pragma once

#include "platform/archive/Archive.h"

class CWeight
{
public:
    CWeight();
    CWeight(const CWeight &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CWeight &other) const;
    virtual bool operator==(const CWeight &other) const;
    virtual CWeight &operator=(const CWeight &other);
    virtual ~CWeight();

    // Defaults of a unit system: 0 SI, otherwise conventional.
    void Init(int unitSystem);

    double m_gammaW; // water
    double m_gammaT; // saturated soil
    double m_gammaS; // wet soil
    double m_gammaC; // reinforced concrete
};
