/*
 * Holds the option codes of a calculation, sets their defaults and moves them to and from an
 * archive. Writing has a single layout, while reading asks CLoadContext for the file's version and
 * puts fixed values in place of options that the older layout lacks.
 */
#include "calc/model/CCalcCondition.h"

#include "calc/model/CLoadContext.h"

CCalcCondition::CCalcCondition()
{
    Init();
}

CCalcCondition::~CCalcCondition() = default;

// These defaults are for a new object. Options missing from an older file get their values in
// Serialize, and some differ: the toe method is 0 here but 1 for a file before 2.0, and the
// section scope is 0 here but 1 before 2.11.
void CCalcCondition::Init()
{
    m_sectionScope = 0;
    m_wedgeStep = 0;
    m_heelMethod = 0;
    m_toeMethod = 0;
    m_shearPosition = 1;
    m_sectionHeight = 0.0;
    m_verticalPressure = 1;
    m_frontInertia = 1;
    m_frontWeight = 1;
    m_rootPressure = 0;
    m_frontWater = 1;
    m_stressMethod = 1;
    m_khMethod = 0;
}

void CCalcCondition::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_khMethod << m_stressMethod << m_frontWater << m_rootPressure << m_frontWeight << m_frontInertia
           << m_verticalPressure << m_sectionHeight << m_shearPosition << m_toeMethod << m_heelMethod << m_wedgeStep
           << m_sectionScope;
        return;
    }
    // The reads are sequential, so each version test must skip exactly the fields that the layout
    // lacks; one read too many or too few shifts the values after it. A 2.05 file, for example,
    // supplies the wedge step but gets section scope 1.
    double version = CLoadContext::FileVersion(ar);
    ar >> m_khMethod >> m_stressMethod >> m_frontWater >> m_rootPressure >> m_frontWeight;
    if (version > 1.0)
        ar >> m_frontInertia;
    else
        m_frontInertia = 1;
    ar >> m_verticalPressure >> m_sectionHeight >> m_shearPosition;
    if (version >= 2.0) {
        ar >> m_toeMethod >> m_heelMethod;
    } else {
        m_toeMethod = 1;
        m_heelMethod = 0;
    }
    if (version >= 2.03)
        ar >> m_wedgeStep;
    else
        m_wedgeStep = 0;
    if (version >= 2.11)
        ar >> m_sectionScope;
    else
        m_sectionScope = 1;
}

bool CCalcCondition::operator==(const CCalcCondition &other) const
{
    return m_sectionScope == other.m_sectionScope && m_wedgeStep == other.m_wedgeStep
        && m_heelMethod == other.m_heelMethod && m_toeMethod == other.m_toeMethod
        && m_shearPosition == other.m_shearPosition && m_sectionHeight == other.m_sectionHeight
        && m_verticalPressure == other.m_verticalPressure && m_frontInertia == other.m_frontInertia
        && m_frontWeight == other.m_frontWeight && m_rootPressure == other.m_rootPressure
        && m_frontWater == other.m_frontWater && m_stressMethod == other.m_stressMethod
        && m_khMethod == other.m_khMethod;
}

bool CCalcCondition::operator!=(const CCalcCondition &other) const
{
    return !(*this == other);
}
