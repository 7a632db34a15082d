// Seismic active earth pressure: the Coulomb record with the seismic
// coefficients and angles above and below the water level.
#pragma once

#include "calc/model/CCoulombSoil.h"

class CActivePressureE : public CCoulombSoil
{
public:
    CActivePressureE();
    CActivePressureE(const CActivePressureE &other);

    void Serialize(platform::Archive &ar) override;
    ~CActivePressureE() override;
    virtual bool operator==(const CActivePressureE &other) const;
    virtual CActivePressureE &operator=(const CActivePressureE &other);
    // The negation of the full equality, also where a holder compares two of them.
    bool operator!=(const CActivePressureE &other) const { return !(*this == other); }
    using CCoulombSoil::operator==;
    using CCoulombSoil::operator!=;
    using CCoulombSoil::operator=;

    double m_khUnder;
    double m_kh;
    double m_thetaUnder; // degrees
    double m_theta;
};
