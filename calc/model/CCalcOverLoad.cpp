/*
 * Extends an input load with the values worked out for it in a study case. Assigning a plain
 * COverLoad replaces input fields only, while assigning another CCalcOverLoad copies both layers.
 * Clear and Serialize likewise cover the base part and the added members together.
 */
#include "calc/model/CCalcOverLoad.h"

CCalcOverLoad::CCalcOverLoad()
{
    Clear();
}

CCalcOverLoad::CCalcOverLoad(const CCalcOverLoad &other)
    : COverLoad(other), m_load(other.m_load), m_arm(other.m_arm), m_loadWidth(other.m_loadWidth),
      m_moment(other.m_moment), m_active(other.m_active)
{
}

CCalcOverLoad::~CCalcOverLoad() = default;

void CCalcOverLoad::Clear()
{
    m_load = m_arm = m_loadWidth = m_moment = 0;
    m_active = 0;
    COverLoad::Init();
}

void CCalcOverLoad::Serialize(platform::Archive &ar)
{
    COverLoad::Serialize(ar);
    if (ar.IsStoring())
        ar << m_active << m_loadWidth << m_arm << m_moment << m_load;
    else
        ar >> m_active >> m_loadWidth >> m_arm >> m_moment >> m_load;
}

// The load, arm, loaded width, moment and m_active stay as they were, so results from an earlier
// input remain until they are recalculated or cleared.
CCalcOverLoad &CCalcOverLoad::operator=(const COverLoad &other)
{
    m_width = other.m_width;
    m_position = other.m_position;
    m_q = other.m_q;
    m_name = other.m_name;
    return *this;
}

CCalcOverLoad &CCalcOverLoad::operator=(const CCalcOverLoad &other)
{
    if (this == &other)
        return *this;
    // The qualified name runs the base version directly; a virtual call with a COverLoad argument
    // would end in the overload above.
    COverLoad::operator=(other);
    m_load = other.m_load;
    m_arm = other.m_arm;
    m_loadWidth = other.m_loadWidth;
    m_moment = other.m_moment;
    m_active = other.m_active;
    return *this;
}

bool CCalcOverLoad::operator==(const CCalcOverLoad &other) const
{
    return COverLoad::operator==(other) && m_load == other.m_load && m_arm == other.m_arm
        && m_loadWidth == other.m_loadWidth && m_moment == other.m_moment && m_active == other.m_active;
}
