/*
 * Fills the limits with the defaults of a unit system and archives, compares and copies them. A
 * new object holds the SI defaults until Init or Serialize replaces them. Storing writes one fixed
 * layout, while loading asks CLoadContext for the file's version and supplies the values that
 * older files lack.
 */
#include "calc/model/CAllow.h"

#include "calc/model/CLoadContext.h"

CAllow::CAllow()
{
    Init(0);
}

CAllow::~CAllow() = default;

void CAllow::Init(int unitSystem)
{
    // Any value but 0 means conventional units. There the bearing capacities are ten times smaller
    // (30 for 300) and the stresses ten times larger (80 for 8); the factors and divisors have no
    // unit.
    bool si = unitSystem == 0;
    m_checkStability = 1;
    m_qaSeismic = si ? 450 : 45;
    m_qaNormal = si ? 300 : 30;
    m_fsSeismic = 1.2;
    m_fsNormal = 1.5;
    m_slidingBase = 0;
    // With a base width B of 6, |e| may reach 6/3 = 2 in the seismic case and 6/6 = 1 in the
    // normal one.
    m_nSeismic = 3;
    m_nNormal = 6;
    m_tauSeismic = si ? 0.58 : 5.8;
    m_tauNormal = si ? 0.39 : 3.9;
    m_sigmaCaSeismic = si ? 12 : 120;
    m_sigmaCaNormal = si ? 8 : 80;
    m_sigmaSaSeismic = si ? 300 : 3000;
    m_sigmaSaNormal = si ? 160 : 1600;
    m_sigmaCk = si ? 24 : 240;
}

void CAllow::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_checkStability << m_sigmaCk;
        ar << m_sigmaSaNormal << m_sigmaSaSeismic << m_sigmaCaNormal << m_sigmaCaSeismic << m_tauNormal
           << m_tauSeismic;
        ar << m_nNormal << m_nSeismic << m_slidingBase;
        ar << m_fsNormal << m_fsSeismic << m_qaNormal << m_qaSeismic;
        return;
    }
    // A file of version 2.03 holds m_checkStability but not m_sigmaCk, and one below 2.0 holds
    // neither. Reading an absent value would shift all the fields after it.
    double version = CLoadContext::FileVersion(ar);
    if (version >= 2.0)
        ar >> m_checkStability;
    else
        m_checkStability = 1;
    // The default follows the file's own units, to match the stresses read next.
    if (version >= 2.06)
        ar >> m_sigmaCk;
    else
        m_sigmaCk = CLoadContext::IsSIUnits(ar) ? 24 : 240;
    ar >> m_sigmaSaNormal >> m_sigmaSaSeismic >> m_sigmaCaNormal >> m_sigmaCaSeismic >> m_tauNormal >> m_tauSeismic;
    ar >> m_nNormal >> m_nSeismic >> m_slidingBase;
    ar >> m_fsNormal >> m_fsSeismic >> m_qaNormal >> m_qaSeismic;
}

bool CAllow::operator==(const CAllow &other) const
{
    return m_checkStability == other.m_checkStability && m_qaSeismic == other.m_qaSeismic
        && m_qaNormal == other.m_qaNormal && m_fsSeismic == other.m_fsSeismic && m_fsNormal == other.m_fsNormal
        && m_slidingBase == other.m_slidingBase && m_nSeismic == other.m_nSeismic && m_nNormal == other.m_nNormal
        && m_tauSeismic == other.m_tauSeismic && m_tauNormal == other.m_tauNormal
        && m_sigmaCaSeismic == other.m_sigmaCaSeismic && m_sigmaCaNormal == other.m_sigmaCaNormal
        && m_sigmaSaSeismic == other.m_sigmaSaSeismic && m_sigmaSaNormal == other.m_sigmaSaNormal
        && m_sigmaCk == other.m_sigmaCk;
}

bool CAllow::operator!=(const CAllow &other) const
{
    return !(*this == other);
}

// The fields are listed by hand, so a new one must be added here and in operator==, Init and
// Serialize.
CAllow &CAllow::operator=(const CAllow &other)
{
    m_checkStability = other.m_checkStability;
    m_qaSeismic = other.m_qaSeismic;
    m_qaNormal = other.m_qaNormal;
    m_fsSeismic = other.m_fsSeismic;
    m_fsNormal = other.m_fsNormal;
    m_slidingBase = other.m_slidingBase;
    m_nSeismic = other.m_nSeismic;
    m_nNormal = other.m_nNormal;
    m_tauSeismic = other.m_tauSeismic;
    m_tauNormal = other.m_tauNormal;
    m_sigmaCaSeismic = other.m_sigmaCaSeismic;
    m_sigmaCaNormal = other.m_sigmaCaNormal;
    m_sigmaSaSeismic = other.m_sigmaSaSeismic;
    m_sigmaSaNormal = other.m_sigmaSaNormal;
    m_sigmaCk = other.m_sigmaCk;
    return *this;
}
