/*
 * Holds the method code and four entered reactions, and loads them from three file layouts chosen
 * by version. Storing uses the fullest of these, with all five values.
 */
#include "calc/model/CSubgradeReaction.h"

#include "calc/model/CLoadContext.h"

CSubgradeReaction::CSubgradeReaction()
{
    Init(true);
}

CSubgradeReaction::~CSubgradeReaction() = default;

void CSubgradeReaction::Init(bool full)
{
    m_toeNormal = m_heelNormal = m_toeSeismic = m_heelSeismic = 0.0;
    if (full)
        m_method = 0;
}

void CSubgradeReaction::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_method << m_toeNormal << m_heelNormal << m_toeSeismic << m_heelSeismic;
        return;
    }
    double version = CLoadContext::FileVersion(ar);
    // Files below 2.0 hold nothing for this record, so the defaults are set without reading from
    // the archive.
    if (version < 2.0) {
        Init(true);
        return;
    }
    ar >> m_method >> m_toeNormal >> m_heelNormal;
    // A file of version 2.05 has the method and the normal pair only; reading further would take
    // bytes of whatever follows.
    if (version >= 2.09)
        ar >> m_toeSeismic >> m_heelSeismic;
}

bool CSubgradeReaction::operator==(const CSubgradeReaction &other) const
{
    return m_method == other.m_method && m_toeNormal == other.m_toeNormal && m_heelNormal == other.m_heelNormal
        && m_toeSeismic == other.m_toeSeismic && m_heelSeismic == other.m_heelSeismic;
}

bool CSubgradeReaction::operator!=(const CSubgradeReaction &other) const
{
    return !(*this == other);
}
