/*
 * Keeps the load rows, values, flags, bar arrangement and stress record of one wall section and
 * handles them as a unit. The row array and its count are passed together to the loadrows helpers,
 * while the bar and stress records archive themselves. Clear resets only part of the object,
 * whereas assignment and equality cover all of it.
 */
#include "calc/model/CTatekabe.h"

#include "calc/model/LoadRows.h"

// The root-pressure mode must get its first value here, because Clear does not touch it.
CTatekabe::CTatekabe()
    : m_totalCount(0), m_rootPressureMode(0)
{
    Clear();
}

// Default construction comes first so that the assignment finds a null row array with count 0, not
// undefined members.
CTatekabe::CTatekabe(const CTatekabe &other)
    : CTatekabe()
{
    *this = other;
}

CTatekabe::~CTatekabe() = default;

void CTatekabe::Clear()
{
    // Array and count are reset together, which keeps the rule that a null array goes with a count
    // of 0.
    m_total.reset();
    m_totalCount = 0;
    m_slabThickness = m_frontDepth = m_backHeight = m_waterWeight = m_waterLoad = m_lowerPressure = 0;
    m_upperPressure = m_rootIntensity = m_wallHeight = m_overhang = m_earthLoad = 0;
    // The one flag that Clear sets to 1 instead of 0.
    m_useFrontWater = 1;
    m_hasWater = m_hasEarth = m_hasInertia = m_computed = 0;
    m_section = 0;
}

void CTatekabe::Serialize(platform::Archive &ar)
{
    // The bar arrangement and the stress record lead the archive and sit outside the branch, as
    // the same calls serve both directions.
    m_rodData.Serialize(ar);
    m_stress.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_section << m_computed << m_hasInertia << m_hasEarth << m_hasWater << m_rootPressureMode
           << m_useFrontWater;
        ar << m_earthLoad << m_overhang << m_wallHeight << m_rootIntensity << m_upperPressure << m_lowerPressure
           << m_waterLoad << m_waterWeight << m_backHeight << m_frontDepth << m_slabThickness;
        // The rows come last in both branches, after the seven integers and eleven doubles.
        loadrows::store(ar, m_total, m_totalCount);
    } else {
        ar >> m_section >> m_computed >> m_hasInertia >> m_hasEarth >> m_hasWater >> m_rootPressureMode
            >> m_useFrontWater;
        ar >> m_earthLoad >> m_overhang >> m_wallHeight >> m_rootIntensity >> m_upperPressure >> m_lowerPressure
            >> m_waterLoad >> m_waterWeight >> m_backHeight >> m_frontDepth >> m_slabThickness;
        loadrows::load(ar, m_total, m_totalCount);
    }
}

bool CTatekabe::operator==(const CTatekabe &o) const
{
    // The section code and the computed flag count as well, so equal numbers for a body root (1)
    // and a base-slab root (2) still compare as different.
    return loadrows::equal(m_total, m_totalCount, o.m_total, o.m_totalCount) && !(m_stress != o.m_stress)
        && m_slabThickness == o.m_slabThickness && m_frontDepth == o.m_frontDepth && m_backHeight == o.m_backHeight
        && m_waterWeight == o.m_waterWeight && m_waterLoad == o.m_waterLoad && m_lowerPressure == o.m_lowerPressure
        && m_upperPressure == o.m_upperPressure && m_rootIntensity == o.m_rootIntensity
        && m_wallHeight == o.m_wallHeight && m_overhang == o.m_overhang && m_earthLoad == o.m_earthLoad
        && m_useFrontWater == o.m_useFrontWater && m_rootPressureMode == o.m_rootPressureMode
        && !(m_rodData != o.m_rodData) && m_hasWater == o.m_hasWater && m_hasEarth == o.m_hasEarth
        && m_hasInertia == o.m_hasInertia && m_computed == o.m_computed && m_section == o.m_section;
}

bool CTatekabe::operator!=(const CTatekabe &other) const
{
    return !(*this == other);
}

CTatekabe &CTatekabe::operator=(const CTatekabe &o)
{
    // Returns before loadrows::copy could be given the same array as source and target.
    if (this == &o)
        return *this;
    loadrows::copy(m_total, m_totalCount, o.m_total, o.m_totalCount);
    m_stress = o.m_stress;
    m_slabThickness = o.m_slabThickness;
    m_frontDepth = o.m_frontDepth;
    m_backHeight = o.m_backHeight;
    m_waterWeight = o.m_waterWeight;
    m_waterLoad = o.m_waterLoad;
    m_lowerPressure = o.m_lowerPressure;
    m_upperPressure = o.m_upperPressure;
    m_rootIntensity = o.m_rootIntensity;
    m_wallHeight = o.m_wallHeight;
    m_overhang = o.m_overhang;
    m_earthLoad = o.m_earthLoad;
    m_useFrontWater = o.m_useFrontWater;
    // Unlike Clear, assignment takes over the root-pressure mode, as it does the bars and the
    // stress record.
    m_rootPressureMode = o.m_rootPressureMode;
    m_rodData = o.m_rodData;
    m_hasWater = o.m_hasWater;
    m_hasEarth = o.m_hasEarth;
    m_hasInertia = o.m_hasInertia;
    m_computed = o.m_computed;
    m_section = o.m_section;
    return *this;
}
