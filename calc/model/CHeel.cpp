/*
 * Adds the heel length and three load flags to the shared slab record. Clear, the comparison and
 * the assignment each let the SlabRecord helper do the common part and then treat these four
 * fields themselves; archiving mixes them into the lists of shared members.
 */
#include "calc/model/CHeel.h"

CHeel::CHeel()
{
    Clear();
}

CHeel::CHeel(const CHeel &other)
    : CHeel()
{
    *this = other;
}

CHeel::~CHeel() = default;

void CHeel::Clear()
{
    ClearShared();
    m_heelLength = 0;
    m_hasSurcharge = 0;
    m_hasEarth = 0;
    m_hasSoil = 0;
}

// The heel length is the second value, and the three own flags stand between and after the shared
// ones. Storing and loading use the same lists, so reordering an entry changes the file layout.
void CHeel::Serialize(platform::Archive &ar)
{
    // The eighteen values from m_baseWidth back to m_upliftArm, then the plate
    // values in declared order.
    SerializeShared(ar, {&m_section, &m_hasWeight, &m_hasSoil, &m_hasEarth, &m_hasUplift, &m_hasSurcharge},
                    {&m_baseWidth, &m_heelLength, &m_reactionToe, &m_reactionHeel, &m_reactionRoot, &m_reactionLoad,
                     &m_reactionForce, &m_loadedWidth, &m_reactionArm, &m_upliftMoment, &m_upliftShear,
                     &m_frontDepth, &m_backDepth, &m_waterWeight, &m_upliftRoot, &m_upliftLoad, &m_upliftForce,
                     &m_upliftArm, &m_plateMoment, &m_coefficient, &m_sideRatio, &m_longSide, &m_shortSide,
                     &m_equivalentLoad, &m_cantileverMoment});
}

bool CHeel::operator==(const CHeel &o) const
{
    return SharedEqual(o) && m_heelLength == o.m_heelLength && m_hasSurcharge == o.m_hasSurcharge
        && m_hasEarth == o.m_hasEarth && m_hasSoil == o.m_hasSoil;
}

bool CHeel::operator!=(const CHeel &other) const { return !(*this == other); }

CHeel &CHeel::operator=(const CHeel &o)
{
    if (this == &o)
        return *this;
    // The helper covers only the shared part; the four fields below would otherwise keep the
    // target's old values.
    AssignShared(o);
    m_heelLength = o.m_heelLength;
    m_hasSurcharge = o.m_hasSurcharge;
    m_hasEarth = o.m_hasEarth;
    m_hasSoil = o.m_hasSoil;
    return *this;
}
