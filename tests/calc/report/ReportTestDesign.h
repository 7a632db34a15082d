// A calculated reference design shared by the report tests.
#pragma once

#include "calc/model/CMarloDoc.h"
#include "platform/sjis/Sjis.h"

#include <string>

namespace reporttest {

inline std::string J(const char *utf8)
{
    return platform::sjis::fromUtf8(utf8);
}

// SI units; two normal and one seismic case, water depths entered for
// water-level case 1, one normal and two seismic surcharges.
inline void referenceDesign(CInputData &in)
{
    CShape &s = in.m_shape;
    s.m_L1 = 1.5;
    s.m_L2 = 2.5;
    s.m_b1 = 1.0;
    s.m_b2 = 0.2;
    s.m_b3 = 0.4;
    s.m_b4 = 0.4;
    s.m_b5 = 2.0;
    s.m_H2 = 4.0;
    s.m_C = 0.6;
    s.m_H1 = 4.6;
    s.m_B = 4.0;
    in.m_soilShape.m_type = 0;

    in.m_weight.m_gammaC = 24.5;
    in.m_weight.m_gammaS = 18.0;
    in.m_weight.m_gammaT = 20.0;
    in.m_weight.m_gammaW = 9.8;

    CAllow &a = in.m_allow;
    a.m_sigmaCk = 24;
    a.m_sigmaSaNormal = 180;
    a.m_sigmaSaSeismic = 300;
    a.m_sigmaCaNormal = 8;
    a.m_sigmaCaSeismic = 12;
    a.m_tauNormal = 0.39;
    a.m_tauSeismic = 0.59;
    a.m_checkStability = 1;
    a.m_nNormal = 6;
    a.m_nSeismic = 3;
    a.m_fsNormal = 1.5;
    a.m_fsSeismic = 1.2;
    a.m_qaNormal = 300;
    a.m_qaSeismic = 450;

    in.m_water.m_mode = 0;
    in.m_water.m_level[CWater::BackDepthNormal][0] = 2.5;
    in.m_water.m_level[CWater::BackDepthSeismic][0] = 2.0;
    in.m_water.m_level[CWater::FrontDepthNormal][0] = 1.2;
    in.m_water.m_level[CWater::FrontDepthSeismic][0] = 1.0;

    in.m_loadCount[0] = 1;
    in.m_loadCount[1] = 2;
    in.m_overLoad[0].m_name = J("群集荷重");
    in.m_overLoad[0].m_q = 10;
    in.m_overLoad[0].m_position = 0.5;
    in.m_overLoad[0].m_width = 2.0;
    in.m_overLoad[0].m_notLive = 0;
    in.m_overLoad[3].m_name = J("活荷重");
    in.m_overLoad[3].m_q = 5;
    in.m_overLoad[3].m_position = 0.5;
    in.m_overLoad[3].m_width = 2.0;
    in.m_overLoad[3].m_notLive = 0;
    in.m_overLoad[4].m_name = J("舗装");
    in.m_overLoad[4].m_q = 2.5;
    in.m_overLoad[4].m_position = 0;
    in.m_overLoad[4].m_width = 3.0;
    in.m_overLoad[4].m_notLive = 1;

    CSoilData &soil = in.m_soilData;
    soil.m_normalMethod = 0;
    soil.m_seismicMethod = 2;
    soil.m_K0 = 0.5;
    soil.m_omega = 45;
    soil.m_phi = 30;
    soil.m_c = 5;
    soil.m_tanPhiB = 0.6;
    soil.m_cB = 0;

    in.m_intensity.m_kh = 0.2;
    in.m_intensity.m_khUnder = 0.1;
    in.m_intensity.m_underMethod = 0;

    in.m_caseCount[0] = 2;
    in.m_caseCount[1] = 1;
    for (CCondition &c : in.m_condition)
        c.Init();
    in.m_condition[0].m_name = J("常時1");
    in.m_condition[0].m_inertia = 0;
    in.m_condition[0].m_surcharge[1] = 0;
    in.m_condition[1].m_name = J("常時2");
    in.m_condition[1].m_inertia = 0;
    in.m_condition[1].m_waterCase = 0;
    in.m_condition[1].m_waterPressure = 0;
    in.m_condition[1].m_uplift = 0;
    in.m_condition[1].m_surcharge[0] = 0;
    in.m_condition[3].m_name = J("地震時1");
    in.m_condition[3].m_surcharge[1] = 0;
}

// Golden designs of the load chapter: one normal and one seismic case each.

// SI; at rest and seismic active; water in both cases, a non-live surcharge on
// the fill (so the converted surcharge is not zero), the apparent seismic
// coefficient under water by the guide's formula.
inline void atRestSeismicActiveDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 1;
    in.m_overLoad[0].m_notLive = 1;
    in.m_overLoad[0].m_position = 0.2;
    in.m_overLoad[0].m_width = 3.0;
    in.m_soilData.m_normalMethod = 0;
    in.m_soilData.m_seismicMethod = 1;
    in.m_intensity.m_underMethod = 1;
    in.m_calcCondition.m_khMethod = 0;
    in.m_condition[3].m_surcharge[1] = 1;
}

// Conventional units; Coulomb with the failure angle calculated and the
// seismic pressure at rest; a sloped fill; the general k'h formula.
inline void coulombSeismicAtRestDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_unitSystem = 1;
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 1;
    in.m_soilShape.m_type = 1;
    in.m_soilShape.m_n = 2.0;
    in.m_weight.m_gammaC = 2.45;
    in.m_weight.m_gammaS = 1.8;
    in.m_weight.m_gammaT = 2.0;
    in.m_weight.m_gammaW = 1.0;
    CAllow &a = in.m_allow;
    a.m_sigmaCk = 240;
    a.m_sigmaSaNormal = 1800;
    a.m_sigmaSaSeismic = 3000;
    a.m_sigmaCaNormal = 80;
    a.m_sigmaCaSeismic = 120;
    a.m_tauNormal = 3.9;
    a.m_tauSeismic = 5.9;
    a.m_qaNormal = 30;
    a.m_qaSeismic = 45;
    in.m_overLoad[0].m_q = 1.0;
    in.m_overLoad[3].m_q = 0.5;
    in.m_overLoad[4].m_q = 0.25;
    in.m_soilData.m_normalMethod = 1;
    in.m_soilData.m_angleSource = 1;
    in.m_soilData.m_seismicMethod = 0;
    in.m_soilData.m_c = 0.5;
    in.m_intensity.m_underMethod = 1;
    in.m_calcCondition.m_khMethod = 1;
}

// SI; the trial wedge in both cases; no water level, so no water pressure
// and no uplift section.
inline void trialWedgeDesign(CInputData &in)
{
    referenceDesign(in);
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 1;
    in.m_soilData.m_normalMethod = 2;
    in.m_soilData.m_seismicMethod = 2;
    in.m_condition[0].m_waterCase = 0;
    in.m_condition[3].m_waterCase = 0;
}

// SI; at rest; a three-part fill whose second slope ends before the wall
// face's failure line reaches the surface.
inline void threePartFillDesign(CInputData &in)
{
    atRestSeismicActiveDesign(in);
    CSoilShape &f = in.m_soilShape;
    f.m_type = 2;
    f.m_x1 = 0.5;
    f.m_x2 = 1.0;
    f.m_y1 = 0.5;
    f.m_x3 = 0.5;
    f.m_x4 = 1.0;
    f.m_y2 = 0.5;
}

}
