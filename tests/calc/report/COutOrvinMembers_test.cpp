// The member chapter (wall, toe and heel sections, working-stress blocks and
// the stress summary) from hand-set results, against golden report sources.
#include "ReportGolden.h"

#include <limits>

using namespace reportgolden;

namespace {

// Marks the cells of a load row that carry no value. Wall rows put the load in the second number
// and the moment in the sixth, while toe and heel rows use the first and the fifth, so the N
// positions differ between them.
constexpr double N = std::numeric_limits<double>::quiet_NaN();

// Picks the unit system before calling ToReportForm. No number is converted here, so each design
// below has to enter its values in the system it picks.
void units(COutOrvin &o, bool si)
{
    if (si)
        o.m_unitString.SetSI();
    else
        o.m_unitString.SetGravitational();
    o.m_unitString.ToReportForm();
}

// Filled by position from braced lists of 21 values, so the order of these members fixes the
// meaning of every list below. Reordering them would still compile and would put values in the
// wrong fields. Lists with method 0 give x and leave c to invLc at 0; lists with method 1 do the
// reverse.
struct Stress {
    int method;
    double M, S, b, D, cover, d, As, x, c, p, k, j, invLs, invLc, sigmaS, sigmaC, tau, sigmaSA, sigmaCA, tauA;
};

// Copies by name, so the order of the lists depends on Stress alone and not on how CCalcStress
// declares its members.
void setStress(CCalcStress &s, const Stress &v)
{
    s.m_method = v.method;
    s.m_moment = v.M;
    s.m_shear = v.S;
    s.m_width = v.b;
    s.m_depth = v.D;
    s.m_cover = v.cover;
    s.m_d = v.d;
    s.m_as = v.As;
    s.m_x = v.x;
    s.m_c = v.c;
    s.m_p = v.p;
    s.m_k = v.k;
    s.m_j = v.j;
    s.m_invLs = v.invLs;
    s.m_invLc = v.invLc;
    s.m_sigmaS = v.sigmaS;
    s.m_sigmaC = v.sigmaC;
    s.m_tau = v.tau;
    s.m_sigmaSA = v.sigmaSA;
    s.m_sigmaCA = v.sigmaCA;
    s.m_tauA = v.tauA;
}

void rod(CRodData &r, int diameter, int spacing)
{
    r.m_diameter = diameter;
    r.m_spacing = spacing;
}

// SI, the sections at the box only, no toe. The normal case passes; in the
// seismic case the wall's steel and the heel's concrete reach their
// allowable stresses exactly and the heel's shear stress exceeds its own.
void twoCaseDesign(COutOrvin &o)
{
    units(o, true);
    CInputData &in = o.m_inputData;
    // Normal cases start at index 0 and seismic cases at index 3, in m_condition as well as in
    // m_caseData. One case of each kind therefore fills entries 0 and 3.
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 1;
    in.m_condition[0].m_name = J("常時1");
    in.m_condition[3].m_name = J("地震時1");
    in.m_calcCondition.m_sectionScope = 0;
    in.m_shape.m_b1 = 0;

    CCaseData &n = o.m_calcData.m_caseData[0];
    CTatekabe &w = n.m_tatekabe[0];
    w.m_section = 1;
    w.m_computed = 1;
    rod(w.m_rodData, 19, 250);
    w.m_rootPressureMode = 0;
    // The uniform pressure gives the load 20 × 1.5 = 30. It acts at half the overhang, 0.75, which
    // makes the moment 22.5 in the row below.
    w.m_rootIntensity = 20;
    w.m_overhang = 1.5;
    w.m_earthLoad = 30;
    w.m_hasWater = 0;
    setRows(w, {row("土圧", N, 30, N, 0.75, N, 22.5), row("合計", N, 30, N, N, N, 22.5)});
    setStress(w.m_stress, {1, 50e6, 60000, 1000, 800, 100, 700, 1986.0, 0, 0.102, 0.0028, 0.25, 0.917, 389.3, 8.7,
                           39.7, 0.9, 0.09, 180, 8, 0.39});

    CHeel &h = n.m_heel[0];
    h.m_section = 1;
    rod(h.m_rodData, 16, 125);
    h.m_shearPosition = 1;
    h.m_hasWeight = 1;
    h.m_hasUplift = 0;
    h.m_thickness = 0.6;
    // The shear distance is the overhang less half the thickness, 2.0 - 0.6 / 2 = 1.7. Moments use
    // the full 2.0 and shears use 1.7: the weight is 0.6 × 24.5 = 14.7, so 14.7 × 2.0² / 2 = 29.4
    // and 14.7 × 1.7 = 24.99.
    h.m_overhang = 2.0;
    h.m_shearDistance = 1.7;
    h.m_concreteWeight = 24.5;
    h.m_weightMoment = 29.4;
    h.m_weightShear = 24.99;
    h.m_reactionType = 6;
    h.m_reactionLoad = 50;
    h.m_reactionToe = 50;
    h.m_reactionMoment = 100;
    h.m_reactionShear = 85;
    // The weight acts against the reaction and is entered as negative, so the totals are 85 -
    // 24.99 = 60.01 and 100 - 29.4 = 70.6.
    setRows(h, {row("躯体自重", -24.99, N, N, N, -29.4, N), row("地盤反力", 85, N, N, N, 100, N),
                row("合計", 60.01, N, N, N, 70.6, N)});
    // The stress block takes N and mm where the rows have kN and m: 70.6 becomes 70.6e6 and 60.01
    // becomes 60010.
    setStress(h.m_stress, {0, 70.6e6, 60010, 1000, 600, 100, 500, 1589.0, 110, 0, 0, 0, 0, 0, 0, 95.3, 2.8, 0.12, 180,
                           8, 0.39});

    CCaseData &e = o.m_calcData.m_caseData[3];
    CTatekabe &ew = e.m_tatekabe[0];
    ew.m_section = 1;
    ew.m_computed = 1;
    rod(ew.m_rodData, 19, 250);
    ew.m_rootPressureMode = 1;
    ew.m_upperPressure = 12;
    ew.m_lowerPressure = 18;
    ew.m_wallHeight = 4;
    ew.m_overhang = 1.5;
    ew.m_earthLoad = 11.25;
    ew.m_hasWater = 1;
    ew.m_useFrontWater = 0;
    // The water load follows from a triangle spread over the wall height: 9.8 × 2.0² / (2 × 4) ×
    // 1.5 = 7.35.
    ew.m_waterWeight = 9.8;
    ew.m_backHeight = 2.0;
    ew.m_waterLoad = 7.35;
    setRows(ew, {row("土圧", N, 11.25, N, N, N, 8.44), row("水圧", N, 7.35, N, N, N, 5.51),
                 row("合計", N, 18.6, N, N, N, 13.95)});
    // Steel stress and allowable stress are both 300, so the golden source pins how the check
    // judges equality.
    setStress(ew.m_stress, {0, 13.95e6, 18600, 1000, 800, 100, 700, 1986.0, 150, 0, 0, 0, 0, 0, 0, 300, 1.5, 0.03,
                            300, 12, 0.59});

    CHeel &eh = e.m_heel[0];
    eh.m_section = 1;
    rod(eh.m_rodData, 16, 125);
    eh.m_shearPosition = 0;
    eh.m_hasWeight = 0;
    eh.m_hasUplift = 1;
    // Type 4 leaves the heel without a reaction, so the rows hold the uplift and the total and
    // nothing else.
    eh.m_reactionType = 4;
    eh.m_heelLength = 2.0;
    eh.m_baseWidth = 3.0;
    eh.m_overhang = 2.0;
    eh.m_shearDistance = 2.0;
    eh.m_frontDepth = 1.0;
    eh.m_backDepth = 2.0;
    eh.m_waterWeight = 9.8;
    // The water depth runs from 1.0 to 2.0 over the base width 3.0 and is 1.333 at the root, 1.0
    // from the front, so the pressure there is 9.8 × 1.333 = 13.0667. With 19.6 at the heel end
    // the force is (13.0667 + 19.6) / 2 × 2.0 = 32.667, or 16.333 per metre of heel.
    eh.m_upliftRoot = 13.0667;
    eh.m_upliftForce = 32.667;
    eh.m_upliftLoad = 16.333;
    eh.m_upliftMoment = 32.667;
    eh.m_upliftShear = 32.667;
    setRows(eh, {row("揚圧力", 32.67, N, N, N, 32.67, N), row("合計", 32.67, N, N, N, 32.67, N)});
    // Concrete is at its limit, 12 against 12, and shear is over it, 0.65 against 0.59, so one
    // block shows both results.
    setStress(eh.m_stress, {0, 32.67e6, 32670, 1000, 600, 100, 500, 1589.0, 100, 0, 0, 0, 0, 0, 0, 250, 12, 0.65, 300,
                            12, 0.59});
}

}

TEST(MemberChapter, TwoCasesInSIUnitsWithEqualAndExceededStresses)
{
    COutOrvin o;
    twoCaseDesign(o);
    expectGolden("mreport/members_si.out", writeWith(o, [](COutOrvin &r) { r.WriteMemberCalculation(); }));
}

namespace {

// Conventional units, the sections at the roots too, with a toe: a toe at
// the box, a toe and a heel designed as plates, the wall at the base-slab
// root and one normal case in the summary.
void rootSectionsDesign(COutOrvin &o)
{
    units(o, false);
    CInputData &in = o.m_inputData;
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 0;
    in.m_condition[0].m_name = J("常時1");
    // With scope 1 the entries at index 1 of the toe, heel and wall arrays are used as well; index
    // 0 holds the sections at the box.
    in.m_calcCondition.m_sectionScope = 1;
    in.m_shape.m_b1 = 1.0;
    CCaseData &c = o.m_calcData.m_caseData[0];

    CFront &a = c.m_front[0];
    a.m_section = 1;
    rod(a.m_rodData, 22, 200);
    a.m_shearPosition = 0;
    a.m_hasWeight = 1;
    a.m_hasUplift = 1;
    a.m_toeLength = 1.0;
    a.m_baseWidth = 4.0;
    a.m_thickness = 0.6;
    a.m_overhang = 2.5;
    a.m_shearDistance = 2.5;
    a.m_concreteWeight = 2.45;
    a.m_weightMoment = 4.594;
    a.m_weightShear = 3.675;
    a.m_reactionType = 1;
    a.m_reactionToe = 15;
    a.m_loadedWidth = 2.5;
    // The reaction falls from 15 to 9 across the toe length 1.0, giving a force of 12 and the same
    // uniform load. At the box that load acts on the overhang 2.5: 12 × 2.5² / 2 = 37.5 and 12 ×
    // 2.5 = 30.
    a.m_reactionRoot = 9;
    a.m_reactionForce = 12;
    a.m_reactionLoad = 12;
    a.m_reactionMoment = 37.5;
    a.m_reactionShear = 30;
    a.m_frontDepth = 1.0;
    a.m_backDepth = 2.0;
    a.m_waterWeight = 1.0;
    a.m_upliftRoot = 1.25;
    a.m_upliftForce = 1.125;
    a.m_upliftLoad = 1.125;
    a.m_upliftMoment = 3.516;
    a.m_upliftShear = 2.813;
    setRows(a, {row("躯体自重", -3.68, N, N, N, -4.59, N), row("地盤反力", 30, N, N, N, 37.5, N),
                row("揚圧力", 2.81, N, N, N, 3.52, N), row("合計", 29.13, N, N, N, 36.43, N)});
    setStress(a.m_stress, {0, 3643000, 29130, 100, 60, 10, 50, 19.36, 15.2, 0, 0, 0, 0, 0, 0, 1500, 60, 5.8, 1800, 80,
                           3.9});

    CFront &b = c.m_front[1];
    b.m_section = 3;
    rod(b.m_rodData, 22, 200);
    b.m_hasWeight = 1;
    b.m_hasUplift = 1;
    b.m_toeLength = 1.0;
    b.m_baseWidth = 4.0;
    b.m_thickness = 0.6;
    b.m_overhang = 2.5;
    b.m_concreteWeight = 2.45;
    b.m_weightMoment = 0.735;
    b.m_weightShear = 1.47;
    b.m_reactionType = 0;
    b.m_reactionToe = 15;
    b.m_reactionRoot = 9;
    b.m_reactionForce = 12;
    // The arm is the centroid of the trapezoid measured from the root: (9 + 2 × 15) / (3 × (15 +
    // 9)) × 1.0 = 0.542. The uplift arm 0.481 comes from 1.0 and 1.25 in the same way.
    b.m_reactionArm = 0.542;
    b.m_reactionMoment = 6.504;
    b.m_reactionShear = 12;
    b.m_frontDepth = 1.0;
    b.m_waterWeight = 1.0;
    b.m_upliftRoot = 1.25;
    b.m_upliftForce = 1.125;
    b.m_upliftArm = 0.481;
    b.m_upliftMoment = 0.541;
    b.m_upliftShear = 1.125;
    // The plate values build on each other. The cantilever moment 6.3 becomes the uniform load 2 ×
    // 6.3 / 1.0² = 12.6, and the coefficient turns that into 0.083 × 12.6 × 1.0² = 1.046. This
    // moment, not 6.3, goes into the stress block as 104600.
    b.m_cantileverMoment = 6.3;
    b.m_equivalentLoad = 12.6;
    b.m_shortSide = 1.0;
    b.m_longSide = 2.5;
    b.m_sideRatio = 2.5;
    b.m_coefficient = 0.083;
    b.m_plateMoment = 1.046;
    setRows(b, {row("躯体自重", -1.47, N, N, N, -0.74, N), row("地盤反力", 12, N, N, N, 6.5, N),
                row("揚圧力", 1.13, N, N, N, 0.54, N), row("合計", 11.66, N, N, N, 6.3, N)});
    setStress(b.m_stress, {0, 104600, 11660, 100, 60, 10, 50, 19.36, 8.0, 0, 0, 0, 0, 0, 0, 620, 25, 2.3, 1800, 80, 3.9});

    CHeel &h = c.m_heel[1];
    h.m_section = 3;
    rod(h.m_rodData, 19, 250);
    h.m_hasWeight = 0;
    h.m_hasUplift = 0;
    h.m_heelLength = 2.5;
    h.m_overhang = 2.0;
    h.m_reactionType = 2;
    h.m_reactionHeel = 10;
    h.m_reactionRoot = 6;
    h.m_reactionForce = 20;
    h.m_reactionArm = 1.354;
    h.m_reactionMoment = 27.08;
    h.m_reactionShear = 20;
    h.m_cantileverMoment = 27.08;
    // The equivalent load uses the heel length, 2 × 27.08 / 2.5² = 8.666, but the plate moment
    // uses the short side, which here is the overhang: 0.06 × 8.666 × 2.0² = 2.08.
    h.m_equivalentLoad = 8.666;
    h.m_shortSide = 2.0;
    h.m_longSide = 2.5;
    h.m_sideRatio = 1.25;
    h.m_coefficient = 0.06;
    h.m_plateMoment = 2.08;
    setRows(h, {row("地盤反力", 20, N, N, N, 27.08, N), row("合計", 20, N, N, N, 27.08, N)});
    setStress(h.m_stress, {0, 208000, 20000, 100, 60, 10, 50, 19.36, 9.0, 0, 0, 0, 0, 0, 0, 700, 30, 4.0, 1800, 80, 3.9});

    CTatekabe &w = c.m_tatekabe[1];
    w.m_section = 2;
    w.m_computed = 1;
    rod(w.m_rodData, 25, 150);
    setRows(w, {row("土圧", N, 8, N, 1.5, N, 12), row("合計", N, 8, N, 1.5, N, 12)});
    setStress(w.m_stress, {1, 1200000, 8000, 100, 80, 10, 70, 33.78, 0, 2.45, 0.0048, 0.313, 0.896, 233.4, 7.1, 571.8,
                           17.4, 1.14, 1800, 80, 3.9});

    // Seen in the summary only.
    c.m_tatekabe[0].m_computed = 1;
    c.m_heel[0].m_section = 1;
    setStress(c.m_tatekabe[0].m_stress, {0, 500000, 6000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 800, 20, 0.9, 1800, 80, 3.9});
    // The concrete stress equals its allowable 80, which puts the equality case into the summary
    // too.
    setStress(c.m_heel[0].m_stress, {0, 300000, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 900, 80, 1.0, 1800, 80, 3.9});
}

}

TEST(MemberChapter, RootSectionsPlatesAndSummaryInConventionalUnits)
{
    COutOrvin o;
    rootSectionsDesign(o);
    // The section writers are called one by one, so the output holds the chosen sections and the
    // summary without the rest of the chapter.
    const std::string bytes = writeWith(o, [](COutOrvin &r) {
        const CCaseData &c = r.m_calcData.m_caseData[0];
        r.WriteToeSection(c.m_front[0], 1);
        r.WriteToeSection(c.m_front[1], 1);
        r.WriteHeelSection(c.m_heel[1], 1);
        r.WriteWallSection(c.m_tatekabe[1], 1);
        r.WriteStressSummary();
    });
    expectGolden("mreport/members_conventional.out", bytes);
    // Two of the sections written are plates, and writing a plate section leaves this flag set.
    EXPECT_TRUE(o.m_chartShown);
}
