// The filled input of the design data file fixtures: the same values as
// tests/fixtures/mld/make_golden.py writes, set here field by field.
#pragma once

#include "calc/model/CInputData.h"
#include "platform/sjis/Sjis.h"

#include <string>

// Gives the fields of a CInputData fixed test numbers, record by record through references into
// the caller's object. Values within a record largely differ, so a swapped pair or a skipped field
// shows as a difference when the record is compared. The arrays of loads and conditions are filled
// over their whole length, also past the counts set beside them, so entries outside the counts
// have known contents too.
inline void fillInput(CInputData &d)
{
    using platform::sjis::fromUtf8;
    d.m_unitSystem = 1;
    d.m_weight.m_gammaC = 2.41;
    d.m_weight.m_gammaS = 1.81;
    d.m_weight.m_gammaT = 1.91;
    d.m_weight.m_gammaW = 1.01;

    CAllow &a = d.m_allow;
    a.m_checkStability = 0;
    a.m_sigmaCk = 210.5;
    a.m_sigmaSaNormal = 1601.5;
    a.m_sigmaSaSeismic = 3001.5;
    a.m_sigmaCaNormal = 81.5;
    a.m_sigmaCaSeismic = 121.5;
    a.m_tauNormal = 3.91;
    a.m_tauSeismic = 5.81;
    a.m_nNormal = 5;
    a.m_nSeismic = 2;
    a.m_slidingBase = 1;
    a.m_fsNormal = 1.51;
    a.m_fsSeismic = 1.21;
    a.m_qaNormal = 31.5;
    a.m_qaSeismic = 46.5;

    d.m_water.m_mode = 0;
    // Tens digit for the column, units digit for the row, so no two cells are equal: row 7, column
    // 2 gives 30 + 7 + 0.25 = 37.25.
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 3; ++c)
            d.m_water.m_level[row][c] = 10.0 * (c + 1) + row + 0.25;

    d.m_loadCount[0] = 3;
    d.m_loadCount[1] = 2;
    // Three entries belong to each count, 0-2 and 3-5. With the counts 3 and 2, entry 5 is filled
    // but lies outside its count.
    for (int i = 0; i < 6; ++i) {
        COverLoad &o = d.m_overLoad[i];
        o.m_name = fromUtf8(u8"荷重") + std::to_string(i + 1);
        o.m_q = 10.5 + i;
        o.m_position = 0.5 + i;
        o.m_width = 2.25 + i;
        o.m_notLive = i % 2;
    }
    // 150 characters of two bytes each in Shift-JIS give 300 bytes, more than a one-byte length
    // can hold.
    std::string longName;
    for (int i = 0; i < 150; ++i)
        longName += fromUtf8(u8"あ");
    // Must follow the loop above, which would otherwise put the short name back.
    d.m_overLoad[2].m_name = longName;

    CShape &s = d.m_shape;
    s.m_B = 3.8;
    s.m_H1 = 3.5;
    s.m_H2 = 3.0;
    s.m_C = 0.5;
    s.m_b1 = 1.0;
    s.m_b2 = 0.05;
    s.m_b3 = 0.45;
    s.m_b4 = 0.3;
    s.m_b5 = 2.0;
    s.m_L1 = 1.25;
    s.m_L2 = 1.75;

    CSoilShape &ss = d.m_soilShape;
    ss.m_type = 2;
    ss.m_n = 1.5;
    ss.m_y1 = 1.1;
    ss.m_y2 = 0.6;
    ss.m_x1 = 0.7;
    ss.m_x2 = 1.3;
    ss.m_x3 = 0.9;
    ss.m_x4 = 1.7;

    d.m_intensity.m_underMethod = 1;
    d.m_intensity.m_kh = 0.25;
    d.m_intensity.m_khUnder = 0.125;

    CSoilData &so = d.m_soilData;
    so.m_normalMethod = 1;
    so.m_seismicMethod = 2;
    so.m_K0 = 0.45;
    so.m_phi = 32.5;
    so.m_omega = 50;
    so.m_tanPhiB = 0.55;
    so.m_cB = 1.5;
    so.m_c = 2.5;
    so.m_angleSource = 1;

    CSubgradeReaction &sr = d.m_subgradeReaction;
    sr.m_method = 2;
    sr.m_toeNormal = 11.5;
    sr.m_heelNormal = 12.5;
    sr.m_toeSeismic = 13.5;
    sr.m_heelSeismic = 14.5;

    CBoxShape &b = d.m_boxShape;
    b.m_type = 1;
    b.m_g = 3.2;
    b.m_g1 = 2.2;
    b.m_f = 3.4;
    b.m_f1 = 2.4;
    b.m_hT = 0.15;
    b.m_hL = 0.2;
    b.m_r = 1.05;
    b.m_gateLoadNormal = 21.5;
    b.m_gateLoadSeismic = 22.5;

    d.m_caseCount[0] = 3;
    d.m_caseCount[1] = 2;
    // The tens digit tells the field and the units digit the entry. The water case is the
    // exception: it runs 0, 1, 2, 3, 0, 1 and stays within 0-3.
    for (int i = 0; i < 6; ++i) {
        CCondition &c = d.m_condition[i];
        c.m_name = fromUtf8(u8"ケース") + std::to_string(i + 1);
        c.m_bodyWeight = 10 + i;
        c.m_soilWeight = 20 + i;
        c.m_earthPressure = 30 + i;
        c.m_waterCase = i % 4;
        c.m_waterPressure = 40 + i;
        c.m_uplift = 50 + i;
        c.m_inertia = 60 + i;
        c.m_surcharge[0] = 70 + i;
        c.m_surcharge[1] = 80 + i;
        c.m_surcharge[2] = 90 + i;
    }

    const int diameters[6] = {13, 16, 19, 22, 25, 29};
    for (int i = 0; i < 6; ++i) {
        d.m_rodData[i].m_cover = 100.5 + i;
        d.m_rodData[i].m_diameter = diameters[i];
        d.m_rodData[i].m_spacing = i % 2 ? 125 : 250;
    }

    CCalcCondition &cc = d.m_calcCondition;
    // Apart from the height these are running numbers, each used once, so that two exchanged
    // fields cannot go unnoticed.
    cc.m_khMethod = 1;
    cc.m_stressMethod = 0;
    cc.m_frontWater = 2;
    cc.m_rootPressure = 3;
    cc.m_frontWeight = 4;
    cc.m_frontInertia = 5;
    cc.m_verticalPressure = 6;
    cc.m_sectionHeight = 1.375;
    cc.m_shearPosition = 7;
    cc.m_toeMethod = 8;
    cc.m_heelMethod = 9;
    cc.m_wedgeStep = 10;
    cc.m_sectionScope = 11;
}
