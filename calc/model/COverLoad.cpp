/*
 * Holds one surcharge load: defaults, archive form and value comparison. The constructor goes
 * through Init, so a fresh object keeps those defaults for a field that an older file lacks.
 */
#include "calc/model/COverLoad.h"

#include "calc/model/CLoadContext.h"

COverLoad::COverLoad()
{
    Init();
}

COverLoad::~COverLoad() = default;

void COverLoad::Init()
{
    m_width = 0;
    m_position = 0;
    m_q = 0;
    m_name.clear();
    m_notLive = 1;
}

void COverLoad::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_name << m_q << m_position << m_width << m_notLive;
        return;
    }
    // Same order as the storing branch. At format 2.0 exactly the switch is not read, so m_notLive
    // stays as it was, 1 after Init.
    ar >> m_name >> m_q >> m_position >> m_width;
    // The live-load switch exists only in formats above 2.0.
    if (CLoadContext::FileVersion(ar) > 2.0)
        ar >> m_notLive;
}

bool COverLoad::operator==(const COverLoad &other) const
{
    return m_width == other.m_width && m_position == other.m_position && m_q == other.m_q
        && m_name == other.m_name && m_notLive == other.m_notLive;
}

bool COverLoad::operator!=(const COverLoad &other) const
{
    return !(*this == other);
}

COverLoad &COverLoad::operator=(const COverLoad &other)
{
    m_width = other.m_width;
    m_position = other.m_position;
    m_q = other.m_q;
    m_name = other.m_name;
    m_notLive = other.m_notLive;
    return *this;
}
