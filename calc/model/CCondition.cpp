/*
 * Holds one study case as integer load switches plus a water-level case and a name, and gives it
 * value semantics. The constructor and Init share one set of defaults. Archiving writes the newest
 * layout, while reading depends on the file version in the archive's load context. Comparison and
 * assignment cover the same fields, so a field added to the class has to be added to Init,
 * Serialize and both operators.
 */
#include "calc/model/CCondition.h"

#include "calc/model/CLoadContext.h"

#include <algorithm>

CCondition::CCondition()
{
    Init();
}

CCondition::~CCondition() = default;

void CCondition::Init()
{
    // The defaults switch every load on and select water-level case 1; a caller that wants a load
    // left out has to clear its switch afterwards.
    m_surcharge[0] = m_surcharge[1] = m_surcharge[2] = 1;
    m_inertia = 1;
    m_uplift = 1;
    m_waterCase = 1;
    m_waterPressure = 1;
    m_earthPressure = 1;
    m_soilWeight = 1;
    m_bodyWeight = 1;
    m_name.clear();
}

void CCondition::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_name << m_bodyWeight << m_soilWeight << m_earthPressure << m_waterCase << m_waterPressure << m_uplift
           << m_inertia << m_surcharge[0] << m_surcharge[1] << m_surcharge[2];
        return;
    }
    ar >> m_name >> m_bodyWeight >> m_soilWeight >> m_earthPressure;
    // Files below version 2.0 hold no water-level case, so m_waterCase keeps the value it had
    // before the read, which is 1 on a freshly initialised case.
    if (CLoadContext::FileVersion(ar) >= 2.0) {
        // Read into a local first, so that a value outside 0 to 3 never reaches m_waterCase; the
        // name and the three switches before it have already been replaced when the exception
        // leaves.
        int waterCase;
        ar >> waterCase;
        // The water-level case indexes the three cases of the water record.
        if (waterCase < 0 || waterCase > 3)
            throw platform::ArchiveException(platform::ArchiveException::Cause::BadFormat,
                                             "water-level case out of range");
        m_waterCase = waterCase;
    }
    ar >> m_waterPressure >> m_uplift >> m_inertia >> m_surcharge[0] >> m_surcharge[1] >> m_surcharge[2];
}

bool CCondition::operator==(const CCondition &other) const
{
    return std::equal(m_surcharge, m_surcharge + 3, other.m_surcharge) && m_inertia == other.m_inertia
        && m_uplift == other.m_uplift && m_waterCase == other.m_waterCase
        && m_waterPressure == other.m_waterPressure && m_earthPressure == other.m_earthPressure
        && m_soilWeight == other.m_soilWeight && m_bodyWeight == other.m_bodyWeight && m_name == other.m_name;
}

bool CCondition::operator!=(const CCondition &other) const
{
    return !(*this == other);
}

CCondition &CCondition::operator=(const CCondition &other)
{
    std::copy(other.m_surcharge, other.m_surcharge + 3, m_surcharge);
    m_inertia = other.m_inertia;
    m_uplift = other.m_uplift;
    m_waterCase = other.m_waterCase;
    m_waterPressure = other.m_waterPressure;
    m_earthPressure = other.m_earthPressure;
    m_soilWeight = other.m_soilWeight;
    m_bodyWeight = other.m_bodyWeight;
    m_name = other.m_name;
    return *this;
}

bool CCondition::AnySurcharge(int n) const
{
    // A negative n becomes 0 and gives false, and an n of 5 becomes 3, so the loop stays inside
    // the array. With switches {0, 0, 1}, n = 2 gives false and n = 3 gives true.
    n = std::clamp(n, 0, 3);
    for (int i = 0; i < n; ++i)
        if (m_surcharge[i] != 0)
            return true;
    return false;
}
