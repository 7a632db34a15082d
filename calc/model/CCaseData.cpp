/*
 * Groups the results of one study case and passes clearing, storing, comparing and copying on to
 * each part. The stability table is the exception: it is an owned array with a separate count,
 * handled by the loadrows functions. The pointer and the count describe one table and have to
 * change together.
 */
#include "calc/model/CCaseData.h"

#include "calc/model/LoadRows.h"

// The count and the load total have no constructor of their own, so they are set here before Clear
// resets the whole case.
CCaseData::CCaseData()
    : m_totalCount(0), m_overLoadTotal(0)
{
    Clear();
}

CCaseData::CCaseData(const CCaseData &other)
    : CCaseData()
{
    *this = other;
}

CCaseData::~CCaseData() = default;

void CCaseData::Clear()
{
    // Frees the table. The count must drop to 0 with it, or later code would take rows from a null
    // pointer.
    m_total.reset();
    m_totalCount = 0;
    m_overLoadTotal = 0;
    for (int i = 0; i < 2; ++i) {
        m_heel[i].Clear();
        m_front[i].Clear();
        m_tatekabe[i].Clear();
        m_soilPressure[i].Clear();
    }
    m_center.Clear();
    m_reaction.Clear();
    m_stable.Clear();
    for (CCalcOverLoad &load : m_overLoad)
        load.Clear();
    m_soilWeight.Clear();
    m_waterPressure.Clear();
    m_upLift.Clear();
}

// The archive order is fixed and differs from the declaration order, so moving a call breaks the
// reading of existing data. In each pair, element 0 comes before element 1.
void CCaseData::Serialize(platform::Archive &ar)
{
    m_soilPressure[0].Serialize(ar);
    m_soilPressure[1].Serialize(ar);
    for (CCalcOverLoad &load : m_overLoad)
        load.Serialize(ar);
    // The total and the table need separate branches because they are not objects with a Serialize
    // method that picks the direction itself.
    if (ar.IsStoring()) {
        ar << m_overLoadTotal;
        loadrows::store(ar, m_total, m_totalCount);
    } else {
        ar >> m_overLoadTotal;
        loadrows::load(ar, m_total, m_totalCount);
    }
    m_stable.Serialize(ar);
    m_center.Serialize(ar);
    m_reaction.Serialize(ar);
    m_tatekabe[0].Serialize(ar);
    m_tatekabe[1].Serialize(ar);
    m_front[0].Serialize(ar);
    m_front[1].Serialize(ar);
    m_heel[0].Serialize(ar);
    m_heel[1].Serialize(ar);
    m_soilWeight.Serialize(ar);
    m_waterPressure.Serialize(ar);
    m_upLift.Serialize(ar);
}

bool CCaseData::operator==(const CCaseData &o) const
{
    for (int i = 0; i < 2; ++i)
        if (m_soilPressure[i] != o.m_soilPressure[i] || m_tatekabe[i] != o.m_tatekabe[i]
            || m_front[i] != o.m_front[i] || m_heel[i] != o.m_heel[i])
            return false;
    for (int i = 0; i < 4; ++i)
        if (m_overLoad[i] != o.m_overLoad[i])
            return false;
    // Both counts go along with the tables, since a bare array pointer does not carry its length.
    return m_overLoadTotal == o.m_overLoadTotal && loadrows::equal(m_total, m_totalCount, o.m_total, o.m_totalCount)
        && m_stable == o.m_stable && m_center == o.m_center && m_reaction == o.m_reaction
        && m_soilWeight == o.m_soilWeight && m_waterPressure == o.m_waterPressure && m_upLift == o.m_upLift;
}

bool CCaseData::operator!=(const CCaseData &other) const
{
    return !(*this == other);
}

CCaseData &CCaseData::operator=(const CCaseData &o)
{
    // Keeps loadrows::copy from getting the same table as source and target.
    if (this == &o)
        return *this;
    m_soilPressure[0] = o.m_soilPressure[0];
    m_soilPressure[1] = o.m_soilPressure[1];
    for (int i = 0; i < 4; ++i)
        m_overLoad[i] = o.m_overLoad[i];
    m_overLoadTotal = o.m_overLoadTotal;
    // The table has a single owner, so its rows are copied rather than the pointer shared; the
    // target's pointer and count are passed in to be updated together.
    loadrows::copy(m_total, m_totalCount, o.m_total, o.m_totalCount);
    m_stable = o.m_stable;
    m_center = o.m_center;
    m_reaction = o.m_reaction;
    for (int i = 0; i < 2; ++i) {
        m_tatekabe[i] = o.m_tatekabe[i];
        m_front[i] = o.m_front[i];
        m_heel[i] = o.m_heel[i];
    }
    m_soilWeight = o.m_soilWeight;
    m_waterPressure = o.m_waterPressure;
    m_upLift = o.m_upLift;
    return *this;
}
