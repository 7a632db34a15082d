/*
 * Adds an inertia weight and two water depths to the base class's record. Each operation handles
 * these three values itself and leaves the rest to CBodyWeight, so both parts are cleared,
 * archived, compared and copied together.
 */
#include "calc/model/CSoilWeight.h"

CSoilWeight::CSoilWeight()
    : m_inertiaWeight(0), m_frontDepth(0), m_backDepth(0)
{
}

CSoilWeight::CSoilWeight(const CSoilWeight &other)
    : CBodyWeight(other), m_inertiaWeight(other.m_inertiaWeight), m_frontDepth(other.m_frontDepth),
      m_backDepth(other.m_backDepth)
{
}

CSoilWeight::~CSoilWeight() = default;

void CSoilWeight::Clear()
{
    m_inertiaWeight = 0;
    m_frontDepth = 0;
    m_backDepth = 0;
    // The qualified name is needed: a bare Clear() would call this method again without end.
    CBodyWeight::Clear();
}

void CSoilWeight::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring())
        ar << m_backDepth << m_frontDepth << m_inertiaWeight;
    else
        ar >> m_backDepth >> m_frontDepth >> m_inertiaWeight;
    // The base part follows the three own values in both directions.
    CBodyWeight::Serialize(ar);
}

bool CSoilWeight::operator==(const CSoilWeight &other) const
{
    return m_inertiaWeight == other.m_inertiaWeight && m_frontDepth == other.m_frontDepth
        && m_backDepth == other.m_backDepth && CBodyWeight::operator==(other);
}

CSoilWeight &CSoilWeight::operator=(const CSoilWeight &other)
{
    if (this == &other)
        return *this;
    m_inertiaWeight = other.m_inertiaWeight;
    m_frontDepth = other.m_frontDepth;
    m_backDepth = other.m_backDepth;
    CBodyWeight::operator=(other);
    return *this;
}
