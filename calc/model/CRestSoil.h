// Earth pressure at rest of a normal study case.
#pragma once

#include "calc/model/CConvertedSoil.h"
#include "calc/model/CSoilStrength.h"
#include "platform/archive/Archive.h"

// A new member must be added by hand to the copy constructor, operator== and operator=, and to
// Serialize if it is to be stored.
class CRestSoil
{
public:
    CRestSoil();
    CRestSoil(const CRestSoil &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CRestSoil &other) const;
    virtual bool operator==(const CRestSoil &other) const;
    virtual CRestSoil &operator=(const CRestSoil &other);
    virtual ~CRestSoil();

    CSoilStrength m_strength;
    CConvertedSoil m_converted;
};
