// The stability chapter, the box subgrade reaction and the stability
// summary, from hand-set results, against golden report sources.
#include "ReportGolden.h"

#include <cmath>
#include <limits>

using namespace reportgolden;

namespace {

// NaN fills the fields a row has no figure for: a weight row has no horizontal force, height or
// moment from it, and an earth pressure row has no vertical ones.
constexpr double N = std::numeric_limits<double>::quiet_NaN();

// Picks the unit system first and then puts it into report form, so each design here starts from
// the same unit state as a report made from a document.
void units(COutOrvin &o, bool si)
{
    if (si)
        o.m_unitString.SetSI();
    else
        o.m_unitString.SetGravitational();
    o.m_unitString.ToReportForm();
}

// One normal and one seismic case that pass every check; the seismic case
// meets its allowable sliding factor and bearing pressure exactly.
void passingDesign(COutOrvin &o)
{
    units(o, true);
    CInputData &in = o.m_inputData;
    // Index 0 counts normal cases and index 1 seismic ones. Seismic cases start at slot 3 in both
    // m_condition and m_caseData, so one case of each kind fills slots 0 and 3 and leaves the
    // slots between them alone.
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 1;
    in.m_condition[0].m_name = J("常時1");
    in.m_condition[3].m_name = J("地震時1");
    in.m_allow.m_checkStability = 1;
    in.m_subgradeReaction.m_method = 0;

    CCaseData &n = o.m_calcData.m_caseData[0];
    setRows(n, {row("躯体自重", 100, N, 1.5, N, 150, N), row("土圧", N, 40, N, 1.25, N, 50),
                row("合計", 100, 40, 1.5, 1.25, 150, 50)});
    CStable &s = n.m_stable;
    s.m_d = 1.6;
    s.m_baseWidth = 4.0;
    s.m_eccentricityDivisor = 6;
    // The allowable eccentricity is the base width over the divisor: 4.0 / 6 = 0.667 here, and 4.0
    // / 3 = 1.333 for the seismic case.
    s.m_ea = 4.0 / 6;
    // e = B / 2 - d = 2.0 - 1.6 = 0.4, inside the allowable 0.667.
    s.m_e = 0.4;
    s.m_slidingBase = 0;
    s.m_cB = 5;
    s.m_tanPhiB = 0.6;
    s.m_sumV = 100;
    s.m_sumH = 40;
    // Friction and cohesion over the full width against the horizontal force: (100 × 0.6 + 5 ×
    // 4.0) / 40 = 2.0.
    s.m_fs = 2.0;
    s.m_fsa = 1.5;
    s.m_distribution = 1;
    s.m_moment = 40;
    // The pressure is a trapezoid because e stays below B / 6: 100 / 4.0 × (1 ± 6 × 0.4 / 4.0)
    // gives 40 and 10.
    s.m_qMax = 40;
    s.m_qMin = 10;
    s.m_qa = 300;
    CCenter &c = n.m_center;
    c.m_sumV = 100;
    c.m_sumH = 40;
    c.m_l2 = 2.5;
    c.m_e = 0.4;
    // Forces per metre become totals over the length 2 × l2 = 5.0: 100 × 5 = 500, 40 × 5 = 200,
    // and the moment 100 × 0.4 × 5 = 200.
    c.m_vertical = 500;
    c.m_horizontal = 200;
    c.m_moment = 200;

    CCaseData &e = o.m_calcData.m_caseData[3];
    setRows(e, {row("躯体自重", 100, N, 1.5, N, 150, N), row("慣性力", N, 60, N, 0.5, N, 30),
                row("合計", 100, 60, N, N, 150, 30)});
    CStable &t = e.m_stable;
    t.m_d = 1.2;
    t.m_baseWidth = 4.0;
    t.m_eccentricityDivisor = 3;
    t.m_ea = 4.0 / 3;
    t.m_e = 0.8;
    t.m_slidingBase = 1;
    // This case counts cohesion only over B - 2e = 4.0 - 1.6 = 2.4, so the factor is (100 × 0.6 +
    // 5 × 2.4) / 60 = 1.2. Using the full width would give 1.33 and miss the limit.
    t.m_effectiveWidth = 2.4;
    t.m_cB = 5;
    t.m_tanPhiB = 0.6;
    t.m_sumV = 100;
    t.m_sumH = 60;
    t.m_fs = 1.2;
    t.m_fsa = 1.2;
    t.m_distribution = 2;
    // With e = 0.8 beyond B / 6 the pressure is a triangle of width 3d = 3.6, and its peak is 2 ×
    // 100 / 3.6 = 55.56.
    t.m_loadWidth = 3.6;
    t.m_qMax = 55.56;
    // The same literal as m_qMax, so the two compare exactly equal; a value worked out separately
    // could differ in the last bits and turn the limit case into a failure.
    t.m_qa = 55.56;
    CCenter &d = e.m_center;
    d.m_sumV = 100;
    d.m_sumH = 60;
    d.m_l2 = 2.5;
    d.m_e = 0.8;
    d.m_vertical = 500;
    d.m_horizontal = 300;
    d.m_moment = 400;
}

}

TEST(StabilityChapter, PassingDesignInSIUnits)
{
    COutOrvin o;
    passingDesign(o);
    expectGolden("mreport/stability_si.out", writeWith(o, [](COutOrvin &r) { r.WriteStability(); }));
}

namespace {

// Size, unit weight and weight are independent inputs: the weight is stored as given and is not
// worked out from the other three.
CBlock block(int type, double a, double b, double unitWeight, double weight)
{
    CBlock k;
    k.m_type = type;
    k.m_size[0] = a;
    k.m_size[1] = b;
    k.m_unitWeight = unitWeight;
    k.m_weight = weight;
    return k;
}

// Conventional units, subgrade reaction with the culvert section; both cases
// fail overturning and sliding, the seismic one with a negative d.
void failingBoxDesign(COutOrvin &o)
{
    units(o, false);
    CInputData &in = o.m_inputData;
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 1;
    in.m_condition[0].m_name.clear();
    in.m_condition[3].m_name.clear();
    in.m_allow.m_checkStability = 1;
    in.m_subgradeReaction.m_method = 2;
    CBoxShape &box = in.m_boxShape;
    box.m_type = 0;
    box.m_f = 3.0;
    box.m_g = 2.5;
    box.m_f1 = 2.0;
    box.m_g1 = 1.5;
    box.m_hT = 0.3;
    box.m_hL = 0.2;

    CCaseData &n = o.m_calcData.m_caseData[0];
    setRows(n, {row("躯体自重", 10, N, 1.8, N, 18, N), row("土圧", N, 5, N, 1.0, N, 5),
                row("合計", 10, 5, 1.8, 1.0, 18, 5)});
    CStable &s = n.m_stable;
    // d = (18 - 5) / 10 = 1.3 lies past the middle of the 1.8 base, so e = 0.9 - 1.3 = -0.4. The
    // sign makes this case fail by its magnitude against 0.3, and carries through to the centre
    // moment of -20.
    s.m_d = 1.3;
    s.m_baseWidth = 1.8;
    s.m_eccentricityDivisor = 6;
    s.m_ea = 0.3;
    s.m_e = -0.4;
    s.m_slidingBase = 0;
    s.m_cB = 1.0;
    s.m_tanPhiB = 0.5;
    s.m_sumV = 10;
    s.m_sumH = 5;
    // (10 × 0.5 + 1.0 × 1.8) / 5 = 1.36, short of the required 1.5.
    s.m_fs = 1.36;
    s.m_fsa = 1.5;
    CCenter &c = n.m_center;
    c.m_sumV = 10;
    c.m_sumH = 5;
    c.m_l2 = 2.5;
    c.m_e = -0.4;
    c.m_vertical = 50;
    c.m_horizontal = 25;
    c.m_moment = -20;
    CCalcReaction &r = n.m_reaction;
    r.m_boxType = 0;
    r.m_boxWidth = 3.0;
    r.m_boxHeight = 2.5;
    r.m_hollowWidth = 2.0;
    r.m_hollowHeight = 1.5;
    r.m_haunchTop = 0.3;
    r.m_haunchBottom = 0.2;
    r.m_baseWidth = 1.8;
    r.m_concreteWeight = 2.45;
    // The box less its hollow plus the corner haunches, over the base width: (3.0 × 2.5 - 2.0 ×
    // 1.5 + 0.3² + 0.2²) × 1.8 × 2.45 = 20.418. Two triangular haunches of one size add up to a
    // square.
    r.m_boxWeight = 20.418;
    r.m_wallTopWidth = 0.5;
    r.m_wallBottomWidth = 0.8;
    r.m_wallHeight = 1.0;
    // Mean wall thickness times height, box width and unit weight: 0.65 × 1.0 × 3.0 × 2.45 =
    // 4.778.
    r.m_wallWeight = 4.778;
    r.m_soil.m_count = 2;
    r.m_soil.m_blocks.reset(new CBlock[2]);
    // The soil weights run over the box width of 3.0: 1.0 × 0.5 × 1.8 × 3.0 = 2.7, and the
    // triangle takes half its rectangle, 1.08.
    r.m_soil.m_blocks[0] = block(CBlock::Rectangle, 1.0, 0.5, 1.8, 2.7);
    r.m_soil.m_blocks[1] = block(CBlock::Triangle, 1.0, 0.4, 1.8, 1.08);
    r.m_soil.m_weight = 3.78;
    r.m_gateLoad = 5.0;
    r.m_wallPartLoad = 12.345;
    r.m_backDepth = 1.2;
    r.m_waterWeight = 1.0;
    r.m_upliftLoad = 6.48;
    // Uplift of 3.0 × 1.8 × 1.2 × 1.0 = 6.48 is taken off the other loads: 20.418 + 4.778 + 3.78 +
    // 5.0 + 12.345 - 6.48 = 39.841.
    r.m_sumLoad = 39.841;
    r.m_l2 = 2.5;
    // Base width times the box width plus 2 × l2: 1.8 × (3.0 + 5.0) = 14.4. The reaction is then
    // 39.841 / 14.4 = 2.767.
    r.m_area = 14.4;
    r.m_reaction = 2.767;

    CCaseData &e = o.m_calcData.m_caseData[3];
    setRows(e, {row("躯体自重", 10, N, 1.75, N, 17.5, N), row("慣性力", N, 8, N, 2.5, N, 20),
                row("合計", 10, 8, 1.75, 2.5, 17.5, 20)});
    CStable &t = e.m_stable;
    // The overturning moment exceeds the resisting one: (17.5 - 20) / 10 = -0.25, which gives e =
    // 0.9 + 0.25 = 1.15 against 0.6.
    t.m_d = -0.25;
    t.m_baseWidth = 1.8;
    t.m_eccentricityDivisor = 3;
    t.m_ea = 0.6;
    t.m_e = 1.15;
    t.m_slidingBase = 3;
    t.m_fs = 1.0;
    t.m_fsa = 1.2;
    CCenter &d = e.m_center;
    d.m_sumV = 10;
    d.m_sumH = 8;
    d.m_l2 = 2.5;
    d.m_e = 1.15;
    d.m_vertical = 50;
    d.m_horizontal = 40;
    d.m_moment = 57.5;
    CCalcReaction &q = e.m_reaction;
    // The other box type has a round hollow: (3.0 × 3.0 - π × 1.0²) × 1.8 × 2.45 = 25.836. Wall,
    // soil, gate and uplift loads are not set here, so the sum is just the box and the 10 of the
    // wall part.
    q.m_boxType = 1;
    q.m_boxWidth = 3.0;
    q.m_boxHeight = 3.0;
    q.m_hollowRadius = 1.0;
    q.m_baseWidth = 1.8;
    q.m_concreteWeight = 2.45;
    q.m_boxWeight = 25.836;
    q.m_wallPartLoad = 10;
    q.m_sumLoad = 35.836;
    q.m_l2 = 2.5;
    q.m_area = 14.4;
    q.m_reaction = 2.489;
}

}

TEST(StabilityChapter, FailingDesignWithTheBoxReactionInConventionalUnits)
{
    COutOrvin o;
    failingBoxDesign(o);
    expectGolden("mreport/stability_conventional.out", writeWith(o, [](COutOrvin &r) { r.WriteStability(); }));
}

namespace {

// The stability check switched off: one case with a trapezoid, one with the
// resultant outside the base.
void loadSummaryDesign(COutOrvin &o)
{
    units(o, true);
    CInputData &in = o.m_inputData;
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 1;
    in.m_condition[0].m_name = J("常時1");
    in.m_condition[3].m_name.clear();
    in.m_allow.m_checkStability = 0;
    in.m_subgradeReaction.m_method = 0;
    const double d[2] = {0.9, -0.2}, e[2] = {0.1, 1.2}, h[2] = {10, 20}, y[2] = {0.5, 3.0}, my[2] = {5, 60};
    // k * 3 maps the two array entries to slot 0, the normal case, and slot 3, the seismic one.
    // The pressures 32.5 and 17.5 belong to the first case, 50 / 2.0 × (1 ± 6 × 0.1 / 2.0), and
    // are stored in both.
    for (int k = 0; k < 2; ++k) {
        CCaseData &c = o.m_calcData.m_caseData[k * 3];
        setRows(c, {row("合計", 50, h[k], 1.0, y[k], 50, my[k])});
        CStable &s = c.m_stable;
        s.m_d = d[k];
        s.m_baseWidth = 2.0;
        s.m_e = e[k];
        s.m_distribution = k == 0 ? 1 : 4;
        s.m_sumV = 50;
        s.m_moment = 5;
        s.m_qMax = 32.5;
        s.m_qMin = 17.5;
        // Not shown without the check.
        s.m_ea = 0.01;
        // Both limits are set so low that e and m_qMax exceed them in either case; a judgement
        // slipping into the output would show up as a failure.
        s.m_qa = 1;
        CCenter &m = c.m_center;
        m.m_sumV = 50;
        m.m_sumH = h[k];
        m.m_l2 = 1.0;
        m.m_e = e[k];
        m.m_vertical = 100;
        m.m_horizontal = 2 * h[k];
        m.m_moment = 100 * e[k];
    }
}

}

TEST(StabilityChapter, LoadSummaryWithoutTheCheck)
{
    COutOrvin o;
    loadSummaryDesign(o);
    expectGolden("mreport/stability_loads_only.out", writeWith(o, [](COutOrvin &r) { r.WriteStability(); }));
}

namespace {

// Filled by position in the tests below, so a field added or moved here shifts the meaning of
// every later number in those lists.
struct CaseValues {
    double v, h, y, mx, my; // the sum row (x = 1.0)
    double d, B;
    int n;
    double ea, e;
    double cB, tanPhiB, fs, fsa;
    int distribution;
    double moment, loadWidth, qMax, qMin, qa;
    double l2;
};

// Copies the resultant into the sum row, the stability results and the centre values so that the
// three agree. Only the centre totals are computed, over the length 2 × l2; the rest must already
// be consistent in the caller's list.
void setCase(CCaseData &c, const CaseValues &v)
{
    setRows(c, {row("合計", v.v, v.h, 1.0, v.y, v.mx, v.my)});
    CStable &s = c.m_stable;
    s.m_d = v.d;
    s.m_baseWidth = v.B;
    s.m_eccentricityDivisor = v.n;
    s.m_ea = v.ea;
    s.m_e = v.e;
    s.m_slidingBase = 0;
    s.m_cB = v.cB;
    s.m_tanPhiB = v.tanPhiB;
    s.m_sumV = v.v;
    s.m_sumH = v.h;
    s.m_fs = v.fs;
    s.m_fsa = v.fsa;
    s.m_distribution = v.distribution;
    s.m_moment = v.moment;
    s.m_loadWidth = v.loadWidth;
    s.m_qMax = v.qMax;
    s.m_qMin = v.qMin;
    s.m_qa = v.qa;
    CCenter &m = c.m_center;
    m.m_sumV = v.v;
    m.m_sumH = v.h;
    m.m_l2 = v.l2;
    m.m_e = v.e;
    m.m_vertical = v.v * v.l2 * 2;
    m.m_horizontal = v.h * v.l2 * 2;
    m.m_moment = v.v * v.e * v.l2 * 2;
}

}

TEST(StabilityChapter, OneCaseFailingEveryCheckInSIUnits)
{
    COutOrvin o;
    units(o, true);
    o.m_inputData.m_caseCount[0] = 1;
    o.m_inputData.m_caseCount[1] = 0;
    o.m_inputData.m_condition[0].m_name = J("常時1");
    o.m_inputData.m_allow.m_checkStability = 1;
    o.m_inputData.m_subgradeReaction.m_method = 0;
    // d = (116 - 100) / 80 = 0.2 and e = 1.5 - 0.2 = 1.3 against 0.5; sliding gives 80 × 0.5 / 50
    // = 0.8 against 1.5; the triangle of width 3d = 0.6 peaks at 160 / 0.6 = 266.67 against 200.
    setCase(o.m_calcData.m_caseData[0],
            {80, 50, 2.0, 116, 100, 0.2, 3.0, 6, 0.5, 1.3, 0, 0.5, 0.8, 1.5, 3, 104, 0.6, 266.67, 0, 200, 2.0});
    expectGolden("mreport/stability_fail_si.out", writeWith(o, [](COutOrvin &r) { r.WriteStability(); }));
}

TEST(StabilityChapter, BearingPassingAndFailingInConventionalUnits)
{
    COutOrvin o;
    units(o, false);
    o.m_inputData.m_caseCount[0] = 1;
    o.m_inputData.m_caseCount[1] = 1;
    o.m_inputData.m_condition[0].m_name = J("常時1");
    o.m_inputData.m_condition[3].m_name = J("地震時1");
    o.m_inputData.m_allow.m_checkStability = 1;
    o.m_inputData.m_subgradeReaction.m_method = 0;
    setCase(o.m_calcData.m_caseData[0],
            {20, 4, 1.0, 40, 4, 1.8, 4.0, 6, 4.0 / 6, 0.2, 0.5, 0.6, 3.5, 1.5, 1, 4, 0, 6.5, 3.5, 30, 2.0});
    // Only bearing fails here: e = 0.6 is within 1.333 and sliding gives 14 / 6 = 2.33 against
    // 1.2, but 20 / 4.0 × (1 + 6 × 0.6 / 4.0) = 9.5 is over the allowed 9.
    setCase(o.m_calcData.m_caseData[3],
            {20, 6, 1.0, 40, 12, 1.4, 4.0, 3, 4.0 / 3, 0.6, 0.5, 0.6, 14.0 / 6, 1.2, 1, 12, 0, 9.5, 0.5, 9, 2.0});
    expectGolden("mreport/stability_bearing_conventional.out",
                 writeWith(o, [](COutOrvin &r) { r.WriteStability(); }));
}
