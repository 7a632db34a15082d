/*
 * Gives the trial-wedge record its zero state, archive layout and equality, while copying is
 * defaulted in the header. CSoilPressure creates, archives and compares this record.
 */
#include "calc/model/CTryWedge.h"

// Type 0 is none of the search codes 1 to 4, so a new record counts neither as seismic nor as
// lying on the virtual face. The points are left to their own default constructor.
CTryWedge::CTryWedge()
    : m_pv(0), m_ph(0), m_p(0), m_weight(0), m_loadWeight(0), m_soilWeight(0), m_crackDepth(0), m_lineLength(0),
      m_waterDepth(0), m_kh(0), m_gammaW(0), m_gammaT(0), m_gammaS(0), m_cohesion(0), m_delta(0), m_phi(0),
      m_alpha(0), m_angle(0), m_type(0)
{
}

CTryWedge::~CTryWedge() = default;

void CTryWedge::Serialize(platform::Archive &ar)
{
    // The doubles in the reverse of their declared order.
    if (ar.IsStoring())
        ar << m_type << m_angle << m_alpha << m_phi << m_delta << m_cohesion << m_gammaS << m_gammaT << m_gammaW
           << m_kh << m_waterDepth << m_lineLength << m_crackDepth << m_soilWeight << m_loadWeight << m_weight << m_p
           << m_ph << m_pv;
    else
        ar >> m_type >> m_angle >> m_alpha >> m_phi >> m_delta >> m_cohesion >> m_gammaS >> m_gammaT >> m_gammaW
            >> m_kh >> m_waterDepth >> m_lineLength >> m_crackDepth >> m_soilWeight >> m_loadWeight >> m_weight
            >> m_p >> m_ph >> m_pv;
    // The points follow the numbers in an order that matches neither the declaration nor its
    // reverse, so it must not be rearranged to suit the header.
    m_actionPoint.Serialize(ar);
    m_crackBottom.Serialize(ar);
    m_crackTop.Serialize(ar);
    m_faceTop.Serialize(ar);
    m_faceBottom.Serialize(ar);
    m_surfacePoint.Serialize(ar);
}

bool CTryWedge::operator==(const CTryWedge &o) const
{
    // All six points, eighteen doubles and the type must match exactly; a wedge with the same
    // forces but another search code is different.
    return m_faceTop == o.m_faceTop && m_faceBottom == o.m_faceBottom && m_surfacePoint == o.m_surfacePoint
        && m_crackBottom == o.m_crackBottom && m_crackTop == o.m_crackTop && m_actionPoint == o.m_actionPoint
        && m_pv == o.m_pv && m_ph == o.m_ph && m_p == o.m_p && m_weight == o.m_weight
        && m_loadWeight == o.m_loadWeight && m_soilWeight == o.m_soilWeight && m_crackDepth == o.m_crackDepth
        && m_lineLength == o.m_lineLength && m_waterDepth == o.m_waterDepth && m_kh == o.m_kh
        && m_gammaW == o.m_gammaW && m_gammaT == o.m_gammaT && m_gammaS == o.m_gammaS && m_cohesion == o.m_cohesion
        && m_delta == o.m_delta && m_phi == o.m_phi && m_alpha == o.m_alpha && m_angle == o.m_angle
        && m_type == o.m_type;
}
