/*
 * Manages the common part of a slab section record: resetting, copying, comparing and storing it.
 * The derived records call these protected methods from their own operations and pass
 * SerializeShared pointers to the members whose place in the file they decide themselves. The load
 * rows and their count always travel together through the loadrows helpers. A new shared member
 * has to be added to ClearShared, SharedEqual and AssignShared, and to the stored sequence if it
 * is to survive saving.
 */
#include "calc/model/SlabRecord.h"

#include "calc/model/LoadRows.h"

namespace {

// Moves one value in the direction the archive is open for, so a single sequence of calls
// describes both writing and reading and the two cannot drift apart.
template <class T> void exchange(platform::Archive &ar, T &value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

}

SlabRecord::SlabRecord()
    : m_totalCount(0)
{
    // The plain int and double members have no initialisers of their own; this call gives them
    // their first defined values.
    ClearShared();
}

SlabRecord::~SlabRecord() = default;

void SlabRecord::ClearShared()
{
    // The table and its count are cleared as a pair, since a null table with a count left above 0
    // would break the rule that the count describes the table.
    m_total.reset();
    m_totalCount = 0;
    for (double *v : {&m_plateMoment, &m_coefficient, &m_sideRatio, &m_longSide, &m_shortSide, &m_equivalentLoad,
                      &m_cantileverMoment, &m_upliftArm, &m_waterWeight, &m_backDepth, &m_frontDepth, &m_upliftForce,
                      &m_upliftLoad, &m_upliftRoot, &m_upliftShear, &m_upliftMoment, &m_reactionArm, &m_loadedWidth,
                      &m_baseWidth, &m_reactionLoad, &m_reactionRoot, &m_reactionHeel, &m_reactionToe,
                      &m_reactionForce, &m_reactionShear, &m_reactionMoment, &m_concreteWeight, &m_shearDistance,
                      &m_overhang, &m_thickness, &m_weightShear, &m_weightMoment})
        *v = 0;
    m_hasUplift = 0;
    m_hasWeight = 0;
    // Section None makes Shown() false, so a cleared record stays hidden until a calculation sets
    // its section.
    SetSection(Section::None);
    m_reactionType = 0;
    m_shearPosition = 1;
}

// The order of the calls is the file layout: moving, adding or dropping one makes existing files
// read into the wrong members. Members not named here, such as m_plateMoment, m_section or
// m_hasUplift, are stored only if the derived record lists them in flags or values. The lists hold
// pointers so that reading can write back into the record.
void SlabRecord::SerializeShared(platform::Archive &ar, std::initializer_list<int *> flags,
                                 std::initializer_list<double *> values)
{
    for (int *flag : flags)
        exchange(ar, *flag);
    m_rodData.Serialize(ar);
    exchange(ar, m_shearPosition);
    for (double *v : {&m_weightMoment, &m_weightShear, &m_thickness, &m_overhang, &m_shearDistance,
                      &m_concreteWeight, &m_reactionMoment, &m_reactionShear})
        exchange(ar, *v);
    exchange(ar, m_reactionType);
    for (double *v : values)
        exchange(ar, *v);
    m_stress.Serialize(ar);
    if (ar.IsStoring())
        loadrows::store(ar, m_total, m_totalCount);
    else
        loadrows::load(ar, m_total, m_totalCount);
}

bool SlabRecord::SharedEqual(const SlabRecord &o) const
{
    // Rows, stress record and bar arrangement are compared first; one difference there skips the
    // long comparison of the values.
    if (!loadrows::equal(m_total, m_totalCount, o.m_total, o.m_totalCount) || m_stress != o.m_stress
        || m_rodData != o.m_rodData)
        return false;
    // The doubles are compared exactly, without a tolerance, so a difference in the last bit
    // counts as a change and a record holding a NaN is not even equal to itself.
    return m_plateMoment == o.m_plateMoment && m_coefficient == o.m_coefficient && m_sideRatio == o.m_sideRatio
        && m_longSide == o.m_longSide && m_shortSide == o.m_shortSide && m_equivalentLoad == o.m_equivalentLoad
        && m_cantileverMoment == o.m_cantileverMoment && m_upliftArm == o.m_upliftArm
        && m_waterWeight == o.m_waterWeight && m_backDepth == o.m_backDepth && m_frontDepth == o.m_frontDepth
        && m_upliftForce == o.m_upliftForce && m_upliftLoad == o.m_upliftLoad && m_upliftRoot == o.m_upliftRoot
        && m_upliftShear == o.m_upliftShear && m_upliftMoment == o.m_upliftMoment && m_reactionArm == o.m_reactionArm
        && m_loadedWidth == o.m_loadedWidth && m_baseWidth == o.m_baseWidth && m_reactionLoad == o.m_reactionLoad
        && m_reactionRoot == o.m_reactionRoot && m_reactionHeel == o.m_reactionHeel
        && m_reactionToe == o.m_reactionToe && m_reactionForce == o.m_reactionForce
        && m_reactionShear == o.m_reactionShear && m_reactionMoment == o.m_reactionMoment
        && m_concreteWeight == o.m_concreteWeight && m_shearDistance == o.m_shearDistance
        && m_overhang == o.m_overhang && m_thickness == o.m_thickness && m_weightShear == o.m_weightShear
        && m_weightMoment == o.m_weightMoment && m_hasUplift == o.m_hasUplift && m_hasWeight == o.m_hasWeight
        && m_section == o.m_section && m_reactionType == o.m_reactionType && m_shearPosition == o.m_shearPosition;
}

void SlabRecord::AssignShared(const SlabRecord &o)
{
    // The unique_ptr rules out a default copy of the record, so the rows go through loadrows::copy
    // and every other member is assigned by hand. A member forgotten below would silently keep its
    // old value.
    loadrows::copy(m_total, m_totalCount, o.m_total, o.m_totalCount);
    m_stress = o.m_stress;
    m_rodData = o.m_rodData;
    m_plateMoment = o.m_plateMoment;
    m_coefficient = o.m_coefficient;
    m_sideRatio = o.m_sideRatio;
    m_longSide = o.m_longSide;
    m_shortSide = o.m_shortSide;
    m_equivalentLoad = o.m_equivalentLoad;
    m_cantileverMoment = o.m_cantileverMoment;
    m_upliftArm = o.m_upliftArm;
    m_waterWeight = o.m_waterWeight;
    m_backDepth = o.m_backDepth;
    m_frontDepth = o.m_frontDepth;
    m_upliftForce = o.m_upliftForce;
    m_upliftLoad = o.m_upliftLoad;
    m_upliftRoot = o.m_upliftRoot;
    m_upliftShear = o.m_upliftShear;
    m_upliftMoment = o.m_upliftMoment;
    m_reactionArm = o.m_reactionArm;
    m_loadedWidth = o.m_loadedWidth;
    m_baseWidth = o.m_baseWidth;
    m_reactionLoad = o.m_reactionLoad;
    m_reactionRoot = o.m_reactionRoot;
    m_reactionHeel = o.m_reactionHeel;
    m_reactionToe = o.m_reactionToe;
    m_reactionForce = o.m_reactionForce;
    m_reactionShear = o.m_reactionShear;
    m_reactionMoment = o.m_reactionMoment;
    m_concreteWeight = o.m_concreteWeight;
    m_shearDistance = o.m_shearDistance;
    m_overhang = o.m_overhang;
    m_thickness = o.m_thickness;
    m_weightShear = o.m_weightShear;
    m_weightMoment = o.m_weightMoment;
    m_hasUplift = o.m_hasUplift;
    m_hasWeight = o.m_hasWeight;
    m_section = o.m_section;
    m_reactionType = o.m_reactionType;
    m_shearPosition = o.m_shearPosition;
}
