// One vertical-wall section of a study case: load rows, the values its
// section forces came from, the bar arrangement and the stress check.
#pragma once

#include "calc/model/CCalcStress.h"
#include "calc/model/CRodData.h"
#include "calc/model/CTotal.h"
#include "platform/archive/Archive.h"

#include <memory>

class CTatekabe
{
public:
    CTatekabe();
    CTatekabe(const CTatekabe &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CTatekabe &other) const;
    virtual bool operator==(const CTatekabe &other) const;
    virtual CTatekabe &operator=(const CTatekabe &other);
    virtual ~CTatekabe();

    // Rows, values and flags; the stress record, the bar arrangement and the
    // root-pressure mode stay as they are.
    void Clear();

    std::unique_ptr<CTotal[]> m_total; // null when m_totalCount is 0
    int m_totalCount;
    CCalcStress m_stress;
    double m_slabThickness;
    double m_frontDepth;
    double m_backHeight;
    double m_waterWeight;
    double m_waterLoad;
    double m_lowerPressure;
    double m_upperPressure;
    double m_rootIntensity;
    double m_wallHeight;
    double m_overhang;
    double m_earthLoad;
    int m_useFrontWater;
    int m_rootPressureMode;
    CRodData m_rodData;
    int m_hasWater;
    int m_hasEarth;
    int m_hasInertia;
    int m_computed;
    int m_section; // 1 culvert body root, 2 base-slab root

    // The sections by name; the stored codes are those of m_section.
    enum class Section { None = 0, BodyRoot = 1, BaseSlabRoot = 2 };

    // A section the calculation left uncomputed (no loads) is not shown.
    bool Shown() const { return m_computed != 0; }
};
