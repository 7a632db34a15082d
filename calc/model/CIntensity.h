// Design horizontal seismic coefficients.
#pragma once

#include "platform/archive/Archive.h"

class CIntensity
{
public:
    CIntensity();
    CIntensity(const CIntensity &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CIntensity &other) const;
    virtual bool operator==(const CIntensity &other) const;
    virtual CIntensity &operator=(const CIntensity &other);
    virtual ~CIntensity();

    void Init();

    double m_khUnder;  // coefficient under water, when entered directly
    double m_kh;       // coefficient in air
    int m_underMethod; // 0 entered, 1 apparent coefficient (calculated)

    // Whether the coefficient under water is entered (else calculated).
    bool UnderEntered() const { return m_underMethod == 0; }
};
