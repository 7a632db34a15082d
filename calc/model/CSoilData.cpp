/*
 * Keeps the soil constants and the chosen pressure methods, and reads them from several file
 * formats. Init supplies the values that older files do not contain, so loading such a file relies
 * on the record being fresh.
 */
#include "calc/model/CSoilData.h"

#include "calc/model/CLoadContext.h"

CSoilData::CSoilData()
{
    Init();
}

CSoilData::~CSoilData() = default;

void CSoilData::Init()
{
    m_angleSource = 0;
    m_cB = 0;
    m_tanPhiB = 0.6;
    m_c = 0;
    m_omega = 45;
    m_phi = 30;
    m_K0 = 0.5;
    m_seismicMethod = 0;
    m_normalMethod = 0;
}

void CSoilData::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_normalMethod << m_seismicMethod << m_K0 << m_phi << m_omega << m_tanPhiB << m_cB;
        ar << m_c << m_angleSource;
        return;
    }
    // The version decides the layout: below 0.22 there are two extra integers, from there to below
    // 2.0 neither these nor the last two fields, and from 2.0 on those fields as well.
    double version = CLoadContext::FileVersion(ar);
    ar >> m_normalMethod >> m_seismicMethod;
    if (version < 0.22) {
        // Two ints of the oldest layout, no longer used.
        int unused;
        // Read only to move past them; otherwise m_K0 and all that follows would be taken from the
        // wrong position.
        ar >> unused >> unused;
    }
    ar >> m_K0 >> m_phi >> m_omega >> m_tanPhiB >> m_cB;
    // Includes 2.0 itself, unlike the live-load switch of COverLoad, which needs a format above
    // 2.0.
    if (version >= 2.0)
        ar >> m_c >> m_angleSource;
}

bool CSoilData::operator==(const CSoilData &other) const
{
    return m_angleSource == other.m_angleSource && m_cB == other.m_cB && m_tanPhiB == other.m_tanPhiB
        && m_c == other.m_c && m_omega == other.m_omega && m_phi == other.m_phi && m_K0 == other.m_K0
        && m_seismicMethod == other.m_seismicMethod && m_normalMethod == other.m_normalMethod;
}

bool CSoilData::operator!=(const CSoilData &other) const
{
    return !(*this == other);
}

CSoilData &CSoilData::operator=(const CSoilData &other)
{
    m_angleSource = other.m_angleSource;
    m_cB = other.m_cB;
    m_tanPhiB = other.m_tanPhiB;
    m_c = other.m_c;
    m_omega = other.m_omega;
    m_phi = other.m_phi;
    m_K0 = other.m_K0;
    m_seismicMethod = other.m_seismicMethod;
    m_normalMethod = other.m_normalMethod;
    return *this;
}
