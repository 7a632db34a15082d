/*
 * Gives the pressure distribution record its zero state, archive layout, equality and assignment;
 * no pressure is calculated here. The sixteen numbers and two points are listed separately in each
 * of these operations, so a new field has to be added to all of them.
 */
#include "calc/model/CSoilStrength.h"

CSoilStrength::CSoilStrength()
{
    Clear();
}

// The default constructor runs first, so each member has a value before the assignment operator
// overwrites it.
CSoilStrength::CSoilStrength(const CSoilStrength &other)
    : CSoilStrength()
{
    *this = other;
}

CSoilStrength::~CSoilStrength() = default;

void CSoilStrength::Clear()
{
    m_lowerPoint = CDoublePoint(0, 0);
    m_upperPoint = CDoublePoint(0, 0);
    m_lowerForce = m_upperForce = m_pBottom = m_pWaterBelow = m_pWater = m_pTop = 0;
    m_depthBelow = m_depthAbove = m_q = m_gammaW = m_gammaT = m_gammaS = m_kBelow = m_kAbove = 0;
    m_seismic = 0;
    m_submerged = 0;
}

void CSoilStrength::Serialize(platform::Archive &ar)
{
    // Both chains name the same fields in the same order and there is no version test, so changing
    // one chain alone would put values into the wrong fields.
    if (ar.IsStoring())
        ar << m_seismic << m_submerged << m_kAbove << m_kBelow << m_gammaS << m_gammaT << m_gammaW << m_q
           << m_depthAbove << m_depthBelow << m_pTop << m_pWater << m_pWaterBelow << m_pBottom << m_upperForce
           << m_lowerForce;
    else
        ar >> m_seismic >> m_submerged >> m_kAbove >> m_kBelow >> m_gammaS >> m_gammaT >> m_gammaW >> m_q
            >> m_depthAbove >> m_depthBelow >> m_pTop >> m_pWater >> m_pWaterBelow >> m_pBottom >> m_upperForce
            >> m_lowerForce;
    // The points are given the same archive in both directions, so one pair of calls serves
    // storing and loading, upper point before lower.
    m_upperPoint.Serialize(ar);
    m_lowerPoint.Serialize(ar);
}

bool CSoilStrength::operator==(const CSoilStrength &o) const
{
    // Numbers are compared exactly, without tolerance: 0.1 + 0.2 against 0.3 counts as a
    // difference, and a NaN in one of the doubles makes a record unequal even to itself.
    return m_lowerPoint == o.m_lowerPoint && m_upperPoint == o.m_upperPoint && m_lowerForce == o.m_lowerForce
        && m_upperForce == o.m_upperForce && m_pBottom == o.m_pBottom && m_pWaterBelow == o.m_pWaterBelow
        && m_pWater == o.m_pWater && m_pTop == o.m_pTop && m_depthBelow == o.m_depthBelow
        && m_depthAbove == o.m_depthAbove && m_q == o.m_q && m_gammaW == o.m_gammaW && m_gammaT == o.m_gammaT
        && m_gammaS == o.m_gammaS && m_kBelow == o.m_kBelow && m_kAbove == o.m_kAbove && m_seismic == o.m_seismic
        && m_submerged == o.m_submerged;
}

bool CSoilStrength::operator!=(const CSoilStrength &other) const
{
    return !(*this == other);
}

CSoilStrength &CSoilStrength::operator=(const CSoilStrength &o)
{
    if (this == &o)
        return *this;
    m_lowerPoint = o.m_lowerPoint;
    m_upperPoint = o.m_upperPoint;
    m_lowerForce = o.m_lowerForce;
    m_upperForce = o.m_upperForce;
    m_pBottom = o.m_pBottom;
    m_pWaterBelow = o.m_pWaterBelow;
    m_pWater = o.m_pWater;
    m_pTop = o.m_pTop;
    m_depthBelow = o.m_depthBelow;
    m_depthAbove = o.m_depthAbove;
    m_q = o.m_q;
    m_gammaW = o.m_gammaW;
    m_gammaT = o.m_gammaT;
    m_gammaS = o.m_gammaS;
    m_kBelow = o.m_kBelow;
    m_kAbove = o.m_kAbove;
    m_seismic = o.m_seismic;
    m_submerged = o.m_submerged;
    return *this;
}
