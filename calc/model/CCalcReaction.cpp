/*
 * Holds the figures of one subgrade reaction calculation, from section sizes and unit weights
 * through partial loads to the final reaction. Nothing is calculated here: the code only clears,
 * stores, compares and copies the values. The soil weight is an object of its own and sits in the
 * middle of the record, so each operation hands that part on to CSoilWeight.
 */
#include "calc/model/CCalcReaction.h"

CCalcReaction::CCalcReaction()
{
    Clear();
}

// Delegating to the default constructor gives each member a defined value before the assignment
// overwrites it.
CCalcReaction::CCalcReaction(const CCalcReaction &other)
    : CCalcReaction()
{
    *this = other;
}

CCalcReaction::~CCalcReaction() = default;

void CCalcReaction::Clear()
{
    m_boxWidth = m_boxHeight = 0;
    // Type 0 is the rectangular hollow, so a cleared record reads as a rectangle with zero sizes.
    m_boxType = 0;
    m_hollowWidth = m_hollowHeight = m_haunchTop = m_haunchBottom = m_hollowRadius = m_concreteWeight = 0;
    m_baseWidth = m_boxWeight = m_wallTopWidth = m_wallBottomWidth = m_wallHeight = m_l1 = m_wallWeight = 0;
    m_wetWeight = m_saturatedWeight = 0;
    m_soil.Clear();
    m_wallPartLoad = m_backDepth = m_waterWeight = m_upliftLoad = m_gateLoad = m_l2 = m_area = m_sumLoad = 0;
    m_reaction = 0;
}

// The format has no version test or field tags, so values are recognised by position alone. The
// storing and loading lists must name the same members in the same order, and a change to one
// needs the same change in the other.
void CCalcReaction::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring())
        ar << m_boxWidth << m_boxHeight << m_boxType << m_hollowWidth << m_hollowHeight << m_haunchTop
           << m_haunchBottom << m_hollowRadius << m_concreteWeight << m_baseWidth << m_boxWeight << m_wallTopWidth
           << m_wallBottomWidth << m_wallHeight << m_l1 << m_wallWeight << m_wetWeight << m_saturatedWeight;
    else
        ar >> m_boxWidth >> m_boxHeight >> m_boxType >> m_hollowWidth >> m_hollowHeight >> m_haunchTop
            >> m_haunchBottom >> m_hollowRadius >> m_concreteWeight >> m_baseWidth >> m_boxWeight >> m_wallTopWidth
            >> m_wallBottomWidth >> m_wallHeight >> m_l1 >> m_wallWeight >> m_wetWeight >> m_saturatedWeight;
    // CSoilWeight handles both directions itself, so one call serves storing and loading. It has
    // to stay between the two groups, because the archive holds the soil data after the saturated
    // weight and before the wall part load.
    m_soil.Serialize(ar);
    if (ar.IsStoring())
        ar << m_wallPartLoad << m_backDepth << m_waterWeight << m_upliftLoad << m_gateLoad << m_l2 << m_area
           << m_sumLoad << m_reaction;
    else
        ar >> m_wallPartLoad >> m_backDepth >> m_waterWeight >> m_upliftLoad >> m_gateLoad >> m_l2 >> m_area
            >> m_sumLoad >> m_reaction;
}

// Doubles are compared exactly, with no tolerance, so a recalculation that differs only in the
// last bit counts as a change. The soil part is tested through its inequality operator and
// negated.
bool CCalcReaction::operator==(const CCalcReaction &o) const
{
    return m_boxWidth == o.m_boxWidth && m_boxHeight == o.m_boxHeight && m_boxType == o.m_boxType
        && m_hollowWidth == o.m_hollowWidth && m_hollowHeight == o.m_hollowHeight && m_haunchTop == o.m_haunchTop
        && m_haunchBottom == o.m_haunchBottom && m_hollowRadius == o.m_hollowRadius
        && m_concreteWeight == o.m_concreteWeight && m_baseWidth == o.m_baseWidth && m_boxWeight == o.m_boxWeight
        && m_wallTopWidth == o.m_wallTopWidth && m_wallBottomWidth == o.m_wallBottomWidth
        && m_wallHeight == o.m_wallHeight && m_l1 == o.m_l1 && m_wallWeight == o.m_wallWeight
        && m_wetWeight == o.m_wetWeight && m_saturatedWeight == o.m_saturatedWeight && !(m_soil != o.m_soil)
        && m_wallPartLoad == o.m_wallPartLoad && m_backDepth == o.m_backDepth && m_waterWeight == o.m_waterWeight
        && m_upliftLoad == o.m_upliftLoad && m_gateLoad == o.m_gateLoad && m_l2 == o.m_l2 && m_area == o.m_area
        && m_sumLoad == o.m_sumLoad && m_reaction == o.m_reaction;
}

// The members are listed by hand, so one that is left out here would silently keep its old value
// in the target, and also in a copy-constructed object, since that constructor relies on this
// assignment.
CCalcReaction &CCalcReaction::operator=(const CCalcReaction &o)
{
    if (this == &o)
        return *this;
    m_boxWidth = o.m_boxWidth;
    m_boxHeight = o.m_boxHeight;
    m_boxType = o.m_boxType;
    m_hollowWidth = o.m_hollowWidth;
    m_hollowHeight = o.m_hollowHeight;
    m_haunchTop = o.m_haunchTop;
    m_haunchBottom = o.m_haunchBottom;
    m_hollowRadius = o.m_hollowRadius;
    m_concreteWeight = o.m_concreteWeight;
    m_baseWidth = o.m_baseWidth;
    m_boxWeight = o.m_boxWeight;
    m_wallTopWidth = o.m_wallTopWidth;
    m_wallBottomWidth = o.m_wallBottomWidth;
    m_wallHeight = o.m_wallHeight;
    m_l1 = o.m_l1;
    m_wallWeight = o.m_wallWeight;
    m_wetWeight = o.m_wetWeight;
    m_saturatedWeight = o.m_saturatedWeight;
    m_soil = o.m_soil;
    m_wallPartLoad = o.m_wallPartLoad;
    m_backDepth = o.m_backDepth;
    m_waterWeight = o.m_waterWeight;
    m_upliftLoad = o.m_upliftLoad;
    m_gateLoad = o.m_gateLoad;
    m_l2 = o.m_l2;
    m_area = o.m_area;
    m_sumLoad = o.m_sumLoad;
    m_reaction = o.m_reaction;
    return *this;
}
