/*
 * Adds the toe length to the shared slab record. Clearing, comparing and copying first call the
 * SlabRecord helper and then handle that one field, while archiving hands over lists of member
 * addresses.
 */
#include "calc/model/CFront.h"

CFront::CFront()
{
    Clear();
}

CFront::CFront(const CFront &other)
    : CFront()
{
    *this = other;
}

CFront::~CFront() = default;

void CFront::Clear()
{
    ClearShared();
    m_toeLength = 0;
}

// The toe length is the seventh value in the list, among the shared ones, so it is not handled
// separately. The value order differs from CHeel's, and the two lists are not interchangeable.
void CFront::Serialize(platform::Archive &ar)
{
    // The twenty-five values from m_reactionForce back to m_plateMoment.
    SerializeShared(ar, {&m_section, &m_hasWeight, &m_hasUplift},
                    {&m_reactionForce, &m_reactionToe, &m_reactionHeel, &m_reactionRoot, &m_reactionLoad,
                     &m_baseWidth, &m_toeLength, &m_loadedWidth, &m_reactionArm, &m_upliftMoment, &m_upliftShear,
                     &m_upliftRoot, &m_upliftLoad, &m_upliftForce, &m_frontDepth, &m_backDepth, &m_waterWeight,
                     &m_upliftArm, &m_cantileverMoment, &m_equivalentLoad, &m_shortSide, &m_longSide, &m_sideRatio,
                     &m_coefficient, &m_plateMoment});
}

bool CFront::operator==(const CFront &o) const
{
    return SharedEqual(o) && m_toeLength == o.m_toeLength;
}

bool CFront::operator!=(const CFront &other) const { return !(*this == other); }

CFront &CFront::operator=(const CFront &o)
{
    if (this == &o)
        return *this;
    AssignShared(o);
    m_toeLength = o.m_toeLength;
    return *this;
}
