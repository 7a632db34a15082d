// Coulomb active earth pressure of a normal study case.
#pragma once

#include "calc/model/CConvertedSoil.h"
#include "calc/model/CSoilStrength.h"
#include "platform/archive/Archive.h"

// A plain value record with public members and no checks on them. Serialize and both operators
// list its six members by hand, so a new one must be added to each.
class CCoulombSoil
{
public:
    CCoulombSoil();
    CCoulombSoil(const CCoulombSoil &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CCoulombSoil &other) const;
    virtual bool operator==(const CCoulombSoil &other) const;
    virtual CCoulombSoil &operator=(const CCoulombSoil &other);
    virtual ~CCoulombSoil();

    double m_delta; // degrees
    double m_beta;
    double m_alpha;
    double m_phi;
    CSoilStrength m_strength;
    // Owns a block array, so copying this record can allocate memory.
    CConvertedSoil m_converted;
};
