// Seismic earth pressure at rest: the at-rest pressure plus the difference of
// the seismic and the normal active pressure.
#pragma once

#include "calc/model/CActivePressureE.h"
#include "calc/model/CCoulombSoil.h"
#include "calc/model/CDoublePoint.h"
#include "calc/model/CRestSoil.h"
#include "platform/archive/Archive.h"

class CRestSoilE
{
public:
    CRestSoilE();
    CRestSoilE(const CRestSoilE &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CRestSoilE &other) const;
    virtual bool operator==(const CRestSoilE &other) const;
    virtual CRestSoilE &operator=(const CRestSoilE &other);
    virtual ~CRestSoilE();

    CDoublePoint m_lowerPoint;
    CDoublePoint m_upperPoint;
    double m_resultantHeight;
    double m_lowerForce;
    double m_upperForce;
    double m_force;
    CRestSoil m_rest;
    CActivePressureE m_active;
    CCoulombSoil m_coulomb;
};
