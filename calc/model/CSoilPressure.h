// Earth pressure of one study case on one face: the record of the method in
// use for the case kind, the others null.
#pragma once

#include "calc/model/CActivePressureE.h"
#include "calc/model/CCoulombSoil.h"
#include "calc/model/CRestSoil.h"
#include "calc/model/CRestSoilE.h"
#include "calc/model/CTryWedge.h"
#include "platform/archive/Archive.h"

#include <memory>

class CSoilPressure
{
public:
    enum Method { AtRest = 0, Active = 1, TrialWedge = 2, None = 3 };

    CSoilPressure();
    CSoilPressure(const CSoilPressure &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CSoilPressure &other) const;
    virtual bool operator==(const CSoilPressure &other) const;
    virtual CSoilPressure &operator=(const CSoilPressure &other);
    virtual ~CSoilPressure();

    // Deletes the method records; both methods 3 (none).
    void Clear();

    std::unique_ptr<CTryWedge> m_tryWedge;
    std::unique_ptr<CActivePressureE> m_activeE;
    std::unique_ptr<CRestSoilE> m_restE;
    std::unique_ptr<CCoulombSoil> m_coulomb;
    std::unique_ptr<CRestSoil> m_rest;
    int m_seismicMethod;
    int m_normalMethod;
};
