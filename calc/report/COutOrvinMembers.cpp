// Chapter 4 of the report: the member sections of every study case (the
// vertical wall, the toe slab and the heel slab), the working-stress blocks
// and the summary of all sections.
#include "calc/report/COutOrvin.h"

#include "calc/report/ReportPrint.h"

#include <algorithm>
#include <cmath>

using reportprint::J;
using reportprint::Print;
using F = COrvinFile;

namespace {

// A stress that cannot be compared counts as exceeding its allowable value.
bool Exceeds(double actual, double allowable)
{
    // The negated form is deliberate in its effect: with NaN on either side the comparison is
    // false, so the result is true. Written as actual > allowable, a NaN stress would pass. Equal
    // values do not exceed: 180.0 against 180.0 gives false.
    return !(actual <= allowable);
}

bool ReachesOrExceeds(double actual, double allowable)
{
    return !(actual < allowable);
}

// The member sections are checked at the wall and base-slab joint too
// (section scope 1), not only at the joints with the box (0).
bool AllJoints(int scope)
{
    // Any number other than 1, not just 0, limits the chapter to the joints with the box. The
    // section headings, the section labels of the summary and its row count all depend on this one
    // test.
    return scope == 1;
}

// Gives the bar size and pitch only; callers put the direction of the bars in front. A diameter of
// 16 at a spacing of 250 reads D16 ctc250.
std::string RebarSentence(const CRodData &rod)
{
    return Print(J(u8"鉄筋はD%2d ctc%3d の配置とする。"), {rod.m_diameter, rod.m_spacing});
}

using SlabSection = SlabRecord::Section;
using ShearSection = CCalcCondition::ShearSection;

// How the subgrade reaction acts on a slab, seen from the slab: the model
// numbers the two triangles and the empty slab differently for toe and heel.
// Unlike the calculation's members::Reaction, a number outside the lists
// stays Other here: the report shows such a section as it always did.
enum class Reaction {
    Trapezoid,    // toe and heel 0
    NearTriangle, // from this slab's end, wider than the slab: toe 1, heel 2
    FarTriangle,  // from the other end, reaching this slab: toe 2, heel 1
    None,         // no pressure under the slab: toe 3, heel 4
    Within,       // from this slab's end, within the slab: toe 4, heel 3
    Input,        // entered intensities: 5
    Box,          // uniform reaction with the culvert section: 6
    Other,        // any other number (a damaged file)
};

// Translates the stored reaction number into one meaning that holds for both slabs, so that the
// later code can branch on the shape of the pressure and use the heel flag only for symbols.
// Number 1, for example, is NearTriangle for the toe but FarTriangle for the heel, because the
// same triangle starts at the toe's end.
Reaction ReactionOf(int type, bool heel)
{
    using R = Reaction;
    // The position in each list is the stored number, so the order of the entries must not change.
    // The lists differ in positions 1 to 4 and agree in 0, 5 and 6.
    constexpr Reaction kToe[7] = {R::Trapezoid, R::NearTriangle, R::FarTriangle, R::None, R::Within, R::Input, R::Box};
    constexpr Reaction kHeel[7] = {R::Trapezoid, R::FarTriangle, R::NearTriangle, R::Within, R::None, R::Input, R::Box};
    // This test must stand before the lookup, since a number outside 0 to 6 would index past the
    // seven entries.
    if (type < 0 || type > 6)
        return Reaction::Other;
    return (heel ? kHeel : kToe)[type];
}

// The values of a toe or heel section under the names the section's texts use.
struct Slab {
    // Selects between b1 and b2, between the toe and heel wording, and in several places where
    // blank lines and page breaks go.
    bool heel;
    SlabSection section;
    ShearSection shear;
    Reaction reaction;
    int hasWeight, hasUplift;
    // b is the slab's own length, printed as b1 for the toe and b2 for the heel, and B is the
    // whole base width. l2 is the overhang used for moments at the box, while l2s is the distance
    // used for shear there.
    double b, B, C, l2, l2s, gammaC, gammaW, Mw, Sw;
    // q1 and q2 are the intensities at the toe and heel ends of the base, q3 the one at the wall
    // root and q4 the uniform load that replaces the slab's share. Q is that share, x the loaded
    // width and l3 the arm of Q from the wall root.
    double q1, q2, q3, q4, Q, x, l3, Mq, Sq;
    // Hw1 is the water depth at the back and Hw2 at the front, so the heel's own end has Hw1 and
    // the toe's has Hw2. u3, u4, U and l4 play the same parts for uplift as q3, q4, Q and l3 do
    // for the reaction.
    double Hw1, Hw2, u3, u4, U, l4, Mu, Su;
    // The values of the plate check in the order they are used: the cantilever moment becomes the
    // uniform load w, the side ratio leads to the coefficient, and the coefficient with w and lx
    // gives the plate moment.
    double cantilever, w, ratio, lx, ly, coefficient, plateMoment;
    int totalCount;
    // This and the two pointers below point into the slab record and own nothing, so a Slab must
    // not be used after its record is gone.
    const CTotal *total;
    const CCalcStress *stress;
    const CRodData *rod;
};

// Copies the record's results without recalculating them. The length is a separate argument
// because the toe and the heel keep it in fields of their own, outside the part they share.
Slab SlabOf(const SlabRecord &s, bool heel, double length)
{
    // The members have no initial values. Each one is set below, and a member added to Slab has to
    // be set here too, or the report would print an indeterminate number.
    Slab v;
    v.heel = heel;
    // The cast does not check the number. A section number without an enumerator passes through,
    // and then the heading and the steps tied to a joint write nothing.
    v.section = static_cast<SlabSection>(s.m_section);
    v.shear = static_cast<ShearSection>(s.m_shearPosition);
    v.reaction = ReactionOf(s.m_reactionType, heel);
    v.hasWeight = s.m_hasWeight;
    v.hasUplift = s.m_hasUplift;
    v.b = length;
    v.B = s.m_baseWidth;
    v.C = s.m_thickness;
    v.l2 = s.m_overhang;
    v.l2s = s.m_shearDistance;
    v.gammaC = s.m_concreteWeight;
    v.gammaW = s.m_waterWeight;
    v.Mw = s.m_weightMoment;
    v.Sw = s.m_weightShear;
    v.q1 = s.m_reactionToe;
    v.q2 = s.m_reactionHeel;
    v.q3 = s.m_reactionRoot;
    v.q4 = s.m_reactionLoad;
    v.Q = s.m_reactionForce;
    v.x = s.m_loadedWidth;
    v.l3 = s.m_reactionArm;
    v.Mq = s.m_reactionMoment;
    v.Sq = s.m_reactionShear;
    v.Hw1 = s.m_backDepth;
    v.Hw2 = s.m_frontDepth;
    v.u3 = s.m_upliftRoot;
    v.u4 = s.m_upliftLoad;
    v.U = s.m_upliftForce;
    v.l4 = s.m_upliftArm;
    v.Mu = s.m_upliftMoment;
    v.Su = s.m_upliftShear;
    v.cantilever = s.m_cantileverMoment;
    v.w = s.m_equivalentLoad;
    v.ratio = s.m_sideRatio;
    v.lx = s.m_shortSide;
    v.ly = s.m_longSide;
    v.coefficient = s.m_coefficient;
    v.plateMoment = s.m_plateMoment;
    v.totalCount = s.m_totalCount;
    v.total = s.m_total.get();
    v.stress = &s.m_stress;
    v.rod = &s.m_rodData;
    return v;
}

}

//----- chapter and case loop

void COutOrvin::WriteMemberCalculation()
{
    // The chart is shown once per report, after its first plate section.
    m_chartShown = false;
    m_file.WriteTitle(1, J(u8"部材計算"));
    WriteMemberCases();
    WriteStressSummary();
}

// Goes through the normal cases and then the seismic ones, and within a case through wall, toe and
// heel. Page breaks are shared work: wall and toe sections end with their own, heel sections do
// not, so the breaks around heels are placed here.
void COutOrvin::WriteMemberCases()
{
    const int scope = m_inputData.m_calcCondition.m_sectionScope;
    // Without a toe slab the toe results are left out even if they are marked as shown. The
    // summary applies the same test, which keeps its rows in step with these sections.
    const bool toe = m_inputData.m_shape.m_b1 > 0;
    for (int group = 0; group < 2; ++group) {
        // Each group has three places in the case array. A count above 3 would run from the normal
        // cases into the seismic ones, or past the end for the second group.
        const int count = std::clamp(m_inputData.m_caseCount[group], 0, 3);
        if (group == 1 && count > 0)
            m_file.WritePageBreak(1);
        for (int i = 0; i < count; ++i) {
            // The seismic cases start at place 3, so the second seismic case (group 1, i = 1) is
            // read from place 4.
            const CCaseData &data = m_calcData.m_caseData[group * 3 + i];
            // Starts each further case of a group on a new page. The first case of the seismic
            // group gets its break from the test above the loop instead, so the two do not add up.
            if (i > 0)
                m_file.WritePageBreak(1);
            m_file.WriteTitle(2, CaseTitle(group, i));
            // Each member's heading stands only over sections that are shown.
            const bool wall[2] = {data.m_tatekabe[0].Shown(), AllJoints(scope) && data.m_tatekabe[1].Shown()};
            if (wall[0] || wall[1])
                m_file.WriteTitle(3, J(u8"たて壁"));
            // Keeps the order of the joints, the box first and the base slab second. No break is
            // needed between them, because each wall section ends its own page.
            for (int k = 0; k < 2; ++k)
                if (wall[k])
                    WriteWallSection(data.m_tatekabe[k], scope);
            const bool front[2] = {toe && data.m_front[0].Shown(), toe && AllJoints(scope) && data.m_front[1].Shown()};
            if (front[0] || front[1])
                m_file.WriteTitle(3, J(u8"つま先版"));
            for (int k = 0; k < 2; ++k)
                if (front[k])
                    WriteToeSection(data.m_front[k], scope);
            const bool heel[2] = {data.m_heel[0].Shown(), AllJoints(scope) && data.m_heel[1].Shown()};
            if (heel[0] || heel[1])
                m_file.WriteTitle(3, J(u8"かかと版"));
            if (heel[0])
                WriteHeelSection(data.m_heel[0], scope);
            // A heel section leaves its page open, so the second one needs a break in front, but
            // only when the first was written. Breaking regardless would separate the member
            // heading from its only section.
            if (heel[1]) {
                if (heel[0])
                    m_file.WritePageBreak(1);
                WriteHeelSection(data.m_heel[1], scope);
            }
        }
    }
}

//----- vertical wall

void COutOrvin::WriteWallSection(const CTatekabe &t, int scope)
{
    // The equations show how each load arises, but their results are read from the record, not
    // worked out again. If a formula in the calculation changes, the text of the equation here has
    // to be changed with it.
    const CUnitString &u = m_unitString;
    auto text = [&](const std::string &line) { m_file.WriteText(10, line); };
    auto explain = [&](const std::string &line) { m_file.WriteText(14, line); };
    auto equation = [&](const std::string &line) { m_file.WriteEquation(14, line); };
    const CTatekabe::Section section = static_cast<CTatekabe::Section>(t.m_section);
    if (section == CTatekabe::Section::BodyRoot) {
        // The joint gets a number only when two joints are reported; with the box joint alone
        // there is nothing to tell apart.
        if (AllJoints(scope))
            m_file.WriteText(8, J(u8"(1) 樋門本体付け根"));
        text(J(u8"水平方向の") + RebarSentence(t.m_rodData));
        m_file.WriteBlankLines(1);
        using RootPressure = CCalcCondition::RootPressure;
        const RootPressure mode = static_cast<RootPressure>(t.m_rootPressureMode);
        if (mode == RootPressure::AtRoot) {
            text(J(u8"樋門本体付け根の照査には、たて壁底版付け根での土水圧強度を使用する。"));
            m_file.WriteBlankLines(1);
            text(J(u8"土圧"));
            // Formatting runs in two passes. The inner Print puts the number formats and the unit
            // name into the %s places and turns %%.3f into %.3f; the outer Print then fills in the
            // values. A single % in front of a value would be used up too early. With an intensity
            // of 24 and an overhang of 0.5 the load is 12.
            equation(Print(Print(J(u8"P = p_{3}･l_{1} = %s×%%.3f = %s %s"), {u.m_format[10], u.m_format[11], u.m_unitEq[8]}),
                           {t.m_rootIntensity, t.m_overhang, t.m_earthLoad}));
            m_file.WriteBlankLines(1);
            text(J(u8"ここに、"));
            explain(Print(Print(J(u8"たて壁底版付け根での土圧強度                    p@_{3 }      = %s %s"),
                                {u.m_format[9], u.m_unit[7]}),
                          {t.m_rootIntensity}));
            explain(Print(J(u8"たて壁の張り出し長                              l@_{1 }      =  %.3f m"), {t.m_overhang}));
        } else if (mode == RootPressure::Mean) {
            text(J(u8"樋門本体付け根の照査には、たて壁に作用する土水圧を作用幅で平均した値を使"));
            text(J(u8"用する。"));
            m_file.WriteBlankLines(1);
            text(J(u8"土圧"));
            // Spreads the earth pressure above and below the water level evenly over the wall
            // height, then takes the strip of the overhang. With 18 and 30 on a height of 3 m and
            // an overhang of 0.5 m this is 48 / 3 × 0.5 = 8.
            equation(Print(Print("P = @frac{P_{1}+P_{2}}{h}l_{1} = @frac{%s+%s}{%%.3f}" + J(u8"×%%.3f"),
                                 {u.m_format[11], u.m_format[11]}),
                           {t.m_upperPressure, t.m_lowerPressure, t.m_wallHeight, t.m_overhang}));
            equation(Print(Print("  = %s %s", {u.m_format[11], u.m_unitEq[8]}), {t.m_earthLoad}));
            m_file.WriteBlankLines(1);
            text(J(u8"ここに、"));
            explain(Print(Print(J(u8"水位より上のたて壁に作用する土圧                P@_{1}      =  %s %s"),
                                {u.m_format[11], u.m_unit[8]}),
                          {t.m_upperPressure}));
            explain(Print(Print(J(u8"水位より下のたて壁に作用する土圧                P@_{2}      =  %s %s"),
                                {u.m_format[11], u.m_unit[8]}),
                          {t.m_lowerPressure}));
            explain(Print(J(u8"たて壁の高さ                                    h@_{ }      =  %.3f m"), {t.m_wallHeight}));
            explain(Print(J(u8"たて壁の張り出し長                              l@_{1}      =  %.3f m"), {t.m_overhang}));
        }
        // The water load is written only for the two modes whose earth load was written above, so
        // it never stands alone under an unknown mode.
        if ((mode == RootPressure::AtRoot || mode == RootPressure::Mean) && t.m_hasWater) {
            // Front water at or below the wall root takes nothing off the back water.
            const bool front = t.m_useFrontWater != 0 && t.m_frontDepth - t.m_slabThickness > 0;
            m_file.WriteBlankLines(1);
            text(J(u8"水圧"));
            // Four forms follow, by mode and by front water. Hw2 - C is the front water's height
            // above the wall root. At the root, the back height less that height counts: 9.8 ×
            // (2.0 - 1.5 + 0.5) × 0.4 = 3.92. For the mean, the difference of two pressure
            // triangles is spread over the height h: with h = 3 it is 9.8 × (2.0² - 1.0²) / (2 ×
            // 3) × 0.4 = 1.96.
            if (mode == RootPressure::AtRoot && front)
                equation(Print(Print(J(u8"P_{w} = γ_{w}(a_{2}'-H_{w2}+C)l_{1} = %s×(%%.3f-%%.3f+%%.3f)×%%.3f"),
                                     {u.m_format[10]}),
                               {t.m_waterWeight, t.m_backHeight, t.m_frontDepth, t.m_slabThickness, t.m_overhang}));
            else if (mode == RootPressure::AtRoot)
                equation(Print(Print(J(u8"P_{w} = γ_{w}･a_{2}'･l_{1} = %s×%%.3f×%%.3f"), {u.m_format[10]}),
                               {t.m_waterWeight, t.m_backHeight, t.m_overhang}));
            else if (front)
                equation(Print(Print(J(u8"P_{w} = @frac{γ_{w}@{a_{2}'^{2}-(H_{w2}-C)^{2}@}}{2h}l_{1} = "
                                       u8"@frac{%s×@{%%.3f^{2}-(%%.3f-%%.3f)^{2}@}}{2×%%.3f}×%%.3f"),
                                     {u.m_format[10]}),
                               {t.m_waterWeight, t.m_backHeight, t.m_frontDepth, t.m_slabThickness, t.m_wallHeight,
                                t.m_overhang}));
            else
                equation(Print(Print(J(u8"P_{w} = @frac{γ_{w}･a_{2}'^{2}}{2h}l_{1} = @frac{%s×%%.3f^{2}}{2×%%.3f}×%%.3f"),
                                     {u.m_format[10]}),
                               {t.m_waterWeight, t.m_backHeight, t.m_wallHeight, t.m_overhang}));
            // The result stands on a line of its own because the equations above are long. The
            // empty subscript takes the place of the symbol.
            equation(Print(Print(" _{ } = %s %s", {u.m_format[11], u.m_unitEq[8]}), {t.m_waterLoad}));
            m_file.WriteBlankLines(1);
            text(J(u8"ここに、"));
            // The front depth and the slab thickness are explained only when the equation above
            // used them; otherwise the list has just the unit weight and the back height.
            if (front) {
                explain(Print(Print(J(u8"水の単位体積重量                                γ@_{w }     =  %s %s"),
                                    {u.m_format[10], u.m_unit[6]}),
                              {t.m_waterWeight}));
                explain(Print(J(u8"たて壁付け根から背面水位までの高さ              a@_{2}'@_{ }     =  %.3f m"),
                              {t.m_backHeight}));
                explain(Print(J(u8"前面水位                                        H@_{w2}      =  %.3f m"), {t.m_frontDepth}));
                explain(Print(J(u8"底版の厚さ                                      C@_{  }      =  %.3f m"),
                              {t.m_slabThickness}));
            } else {
                explain(Print(Print(J(u8"水の単位体積重量                                γ@_{w }      =  %s %s"),
                                    {u.m_format[10], u.m_unit[6]}),
                              {t.m_waterWeight}));
                explain(Print(J(u8"たて壁付け根から背面水位までの高さ               a@_{2}'@_{ }     =  %.3f m"),
                              {t.m_backHeight}));
            }
        }
    } else if (section == CTatekabe::Section::BaseSlabRoot) {
        // Here the number is written without testing the scope: the case loop passes the second
        // wall section only when both joints are reported.
        m_file.WriteText(8, J(u8"(2) 底版付け根"));
        text(J(u8"鉛直方向の") + RebarSentence(t.m_rodData));
    }
    m_file.WriteBlankLines(1);
    WriteMemberLoadTable(t.m_totalCount, t.m_total.get());
    m_file.WriteBlankLines(1);
    WriteStressBlock(t.m_stress);
    // Ends the page of the section, so the caller must not add a break after a wall section.
    m_file.WritePageBreak(1);
}

// Shared by the wall and both slabs. The two formats give the load table two and three decimals,
// whatever number formats the unit system has.
void COutOrvin::WriteMemberLoadTable(int count, const CTotal *rows)
{
    reportprint::WriteLoadRowsTable(m_file, m_unitString.m_unit[9], count, rows, "%4.2lf", "%4.3lf");
    m_file.WriteTable(6);
}

//----- working-stress block

void COutOrvin::WriteStressBlock(const CCalcStress &s)
{
    // The order is fixed: the section's input values, the bending stresses by the method used, the
    // shear stress, then the comparison table. The last two are written for every method,
    // including one that matches neither branch below.
    const CUnitString &u = m_unitString;
    auto text = [&](const std::string &line) { m_file.WriteText(12, line); };
    auto equation = [&](const std::string &line) { m_file.WriteEquation(12, line); };
    m_file.WriteRaw("@f;RemainLine=32;");
    // Each line names its unit and number format by pointer, so the strings in the unit table are
    // used in place and must stay unchanged while the block is written.
    const struct {
        const char8_t *label;
        const std::string *unit;
        const std::string *format;
        double value;
    } lines[7] = {
        {u8"曲げモーメント              M     =    %%10s    %s", &u.m_unit[1], &u.m_format[1], s.m_moment},
        {u8"せん断力                    S     =    %%10s    %s", &u.m_unit[2], &u.m_format[2], s.m_shear},
        {u8"部材幅                      b     =    %%10s    %s", &u.m_unit[4], &u.m_format[4], s.m_width},
        {u8"部材高                      D     =    %%10s    %s", &u.m_unit[4], &u.m_format[4], s.m_depth},
        {u8"かぶり                      d'    =    %%10s    %s", &u.m_unit[4], &u.m_format[4], s.m_cover},
        {u8"有効高                      d     =    %%10s    %s", &u.m_unit[4], &u.m_format[4], s.m_d},
        {u8"使用鉄筋量                  As    =    %%10s    %s", &u.m_unit[3], &u.m_format[3], s.m_as},
    };
    // Three passes: the value is formatted with its own number format, the unit name goes into the
    // label, and the finished number is set into %10s. The fixed width lines up values with
    // different numbers of decimals.
    for (const auto &line : lines)
        text(Print(Print(J(line.label), {*line.unit}), {Print(*line.format, {line.value})}));
    m_file.WriteBlankLines(1);

    // The first method gives the neutral axis and the two stresses directly. The second shows the
    // chain of coefficients that leads to the stresses, so that a reader can follow it by hand.
    if (s.m_method == CCalcStress::NeutralAxis) {
        text(Print(Print(J(u8"圧縮縁から中立軸までの距離     X = %s  %s"), {u.m_format[4], u.m_unit[4]}), {s.m_x}));
        m_file.WriteBlankLines(1);
        text(Print(Print(J(u8"σ@_{s} = %s %s"), {u.m_format[7], u.m_unit[5]}), {s.m_sigmaS}));
        text(Print(Print(J(u8"σ@_{c} = %s %s"), {u.m_format[7], u.m_unit[5]}), {s.m_sigmaC}));
    } else if (s.m_method == CCalcStress::Coefficient) {
        m_file.WriteRaw("@f;RemainLine=22;");
        equation(Print(Print(J(u8"C = @frac{M}{b･d^{2}} = @frac{%s}{%s×%s^{2}} = %s %s"),
                             {u.m_format[2], u.m_format[4], u.m_format[4], u.m_format[5], u.m_unitEq[5]}),
                       {s.m_moment, s.m_width, s.m_d, s.m_c}));
        // P is the steel ratio from which all later coefficients follow. In consistent units, As =
        // 2000, b = 1000 and d = 400 give P = 0.005.
        equation(Print(Print(J(u8"P = @frac{As}{b･d} = @frac{%s}{%s×%s} = %%.4f"),
                             {u.m_format[3], u.m_format[4], u.m_format[4]}),
                       {s.m_as, s.m_width, s.m_d, s.m_p}));
        // These three lines show symbols only; the numbers follow below. For P = 0.005 and n = 15,
        // n･P is 0.075, so k = √(0.005625 + 0.15) - 0.075 = 0.319 and j = 1 - 0.319 / 3 = 0.894.
        // Then 1/Lc = 2 / (k･j) is about 7.0 and 1/Ls = 1 / (P･j) about 223.8.
        equation(J(u8"k = @sqrt{(n･P)^{2}+2n･P}-n･P"));
        equation("j = 1-@frac{k}{3}   , n = 15");
        equation(J(u8"@frac{1}{L_{C}} = @frac{2}{k･j}   , @frac{1}{L_{S}} = @frac{1}{P･j}"));
        m_file.WriteBlankLines(1);
        text(Print("k = %5.3f              1/L@_{S} = %5.1f", {s.m_k, s.m_invLs}));
        text(Print("j = %5.3f              1/L@_{C} = %3.1f", {s.m_j, s.m_invLc}));
        m_file.WriteBlankLines(1);
        // Steel and concrete stress are the same C times their own coefficient: C = 0.625 with
        // 223.8 and 7.0 gives about 139.9 and 4.4. The factors are printed rounded while the
        // result comes from the record, so multiplying the printed numbers can differ in the last
        // digit.
        text(Print(Print(J(u8"σ@_{s} = C/L@_{S} = %s×%%5.1f = %s %s"), {u.m_format[5], u.m_format[7], u.m_unit[5]}),
                   {s.m_c, s.m_invLs, s.m_sigmaS}));
        text(Print(Print(J(u8"σ@_{c} = C/L@_{C} = %s×%%5.1f = %s %s"), {u.m_format[5], u.m_format[7], u.m_unit[5]}),
                   {s.m_c, s.m_invLc, s.m_sigmaC}));
    }

    // The shear's format may pad with spaces on the left, which would leave a gap inside the
    // formula, so the number is trimmed first. It then enters the inner pass as finished text, and
    // the outer pass fills only width, depth and result. S = 100000 over 1000 × 400 gives 0.25.
    const std::string shear = reportprint::TrimLeft(Print(u.m_format[2], {s.m_shear}));
    text(Print(Print(J(u8"τ@_{ } = S/(b･d) = %s/(%s×%s) = %s %s"),
                     {shear, u.m_format[4], u.m_format[4], u.m_format[6], u.m_unit[5]}),
               {s.m_width, s.m_d, s.m_tau}));
    m_file.WriteBlankLines(1);
    WriteStressTable(s);
}

void COutOrvin::WriteStressTable(const CCalcStress &s)
{
    const CUnitString &u = m_unitString;
    const int widths[6] = {32, 8, 14, 6, 14, 8};
    // Six columns and four rows, the first row being the heading. The stresses therefore go to row
    // r + 1 in the loop below.
    m_file.BeginTable(widths, 6, 4);
    for (int c = 1; c <= 5; ++c)
        m_file.DrawVerticalRule(c, -1, -1);
    for (int r = 1; r <= 3; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    // The empty fourth heading stands over the column with the comparison sign between the actual
    // and the allowable stress.
    const char8_t *head[6] = {u8"項目", u8"単位", u8"実応力度", u8"", u8"許容応力度", u8"判定"};
    for (int c = 0; c < 6; ++c)
        m_file.SetCell(c, 0, J(head[c]), 1, -1, -1);
    const struct {
        const char8_t *label;
        double actual;
        double allowable;
        const std::string *format;
    } rows[3] = {
        {u8" 鉄筋引張応力度", s.m_sigmaS, s.m_sigmaSA, &u.m_format[7]},
        {u8" コンクリート曲げ圧縮応力度", s.m_sigmaC, s.m_sigmaCA, &u.m_format[7]},
        {u8" コンクリートせん断応力度", s.m_tau, s.m_tauA, &u.m_format[6]},
    };
    for (int r = 0; r < 3; ++r) {
        // Equal to the allowable value passes here.
        const bool fails = Exceeds(rows[r].actual, rows[r].allowable);
        m_file.SetCell(0, r + 1, J(rows[r].label), 0, -1, -1);
        m_file.SetCell(1, r + 1, u.m_unit[5], 1, -1, -1);
        m_file.SetCell(2, r + 1, Print(*rows[r].format, {rows[r].actual}), 2, -1, -1);
        // The sign and the verdict come from the same test and cannot contradict each other. An
        // equal pair shows < with OK here, while the summary shows > with OUT for it.
        m_file.SetCell(3, r + 1, fails ? ">" : "<", 1, -1, -1);
        m_file.SetCell(4, r + 1, Print(*rows[r].format, {rows[r].allowable}), 2, -1, -1);
        m_file.SetCell(5, r + 1, fails ? "NG" : "OK", 1, -1, -1);
    }
    m_file.WriteTable(6);
}

//----- toe and heel slabs

namespace {

// The parts of one toe or heel section, each written only where the section
// shows it.
class SlabWriter
{
public:
    // Keeps references to all three arguments, so the file, the units and the slab must outlive
    // the writer.
    SlabWriter(COrvinFile &file, const CUnitString &units, const Slab &slab) : m_file(file), u(units), v(slab) {}

    // Writes the joint's name, the direction and arrangement of the bars and any assumption the
    // reader needs for the equations that follow.
    void Heading(int scope)
    {
        const std::string bars = RebarSentence(*v.rod);
        switch (v.section) {
        case SlabSection::BodyRoot:
            if (AllJoints(scope))
                m_file.WriteText(8, J(u8"(1) 樋門本体付け根"));
            Text(bars);
            // Tells the reader why the shear equations below use l2' instead of l2. Shear taken at
            // the root needs no such note.
            if (v.shear == ShearSection::HalfThickness)
                Text(J(u8"せん断力は付け根からC/2(Cは底版の厚さ)離れた位置で求める。"));
            break;
        case SlabSection::WallRootCantilever:
            m_file.WriteText(8, J(u8"(2) たて壁付け根"));
            Text(J(u8"水平方向の") + bars);
            break;
        // The plate form of the wall joint first announces the conversion that Plate carries out
        // later: cantilever moment, equal uniform load, plate with two fixed sides.
        case SlabSection::WallRootPlate:
            m_file.WriteText(8, J(u8"(2) たて壁付け根"));
            Text(J(u8"片持梁として求めた曲げモーメントと同値の曲げモーメントが生じるような"));
            Text(J(u8"等分布荷重に換算し，2辺固定の版として曲げ応力の照査を行う。"));
            Text(J(u8"水平方向の") + bars);
            break;
        // A section number without a meaning gets no heading, but the load table and the stress
        // block of the section are still written.
        default:
            break;
        }
    }

    // Shows the slab's weight as a uniform load on a cantilever. At the box the cantilever is the
    // overhang l2, at the wall it is the slab length b, so both the symbols and the values switch
    // with the joint.
    void SelfWeight()
    {
        if (!v.hasWeight)
            return;
        Blank();
        Text(J(v.heel ? u8"かかと版の自重による曲げモーメントおよびせん断力" : u8"つま先版の自重による曲げモーメントおよびせん断力"));
        // The moment is weight times half the length, with the length appearing twice. For C =
        // 0.5, l2 = 1.2 and a unit weight of 24.5 it is 0.5 × 1.2 × 24.5 × 0.6 = 8.82.
        const std::string momentForm = Print(v.section == SlabSection::BodyRoot ? J(u8"M_{w} = C･l_{2}･γ_{c}･@frac{l_{2}}{2} = %%.3f×%%.3f×%s×@frac{%%.3f}{2} = %s %s")
                                             : v.heel      ? J(u8"M_{w} = C･b_{2}･γ_{c}･@frac{b_{2}}{2} = %%.3f×%%.3f×%s×@frac{%%.3f}{2} = %s %s")
                                                           : J(u8"M_{w} = C･b_{1}･γ_{c}･@frac{b_{1}}{2} = %%.3f×%%.3f×%s×@frac{%%.3f}{2} = %s %s"),
                                             {u.m_format[10], u.m_format[0], u.m_unitEq[0]});
        const std::string shearPut[3] = {u.m_format[10], u.m_format[12], u.m_unitEq[9]};
        // All shear forms take their values in the same order, thickness, length, unit weight and
        // result, so a new form must keep that order.
        auto shearLine = [&](const char8_t *form, double length) {
            Equation(Print(Print(J(form), {shearPut[0], shearPut[1], shearPut[2]}), {v.C, length, v.gammaC, v.Sw}));
        };
        // The moment uses the full l2 wherever the shear is taken; only the shear line changes. At
        // half the thickness, l2 = 1.2 and C = 0.5 leave l2' = 0.95, and the shear falls from 14.7
        // to about 11.64. A shear position other than these two gets no shear line.
        if (v.section == SlabSection::BodyRoot) {
            Equation(Print(momentForm, {v.C, v.l2, v.gammaC, v.l2, v.Mw}));
            if (v.shear == ShearSection::AtRoot)
                shearLine(u8"S_{w} = C･l_{2}･γ_{c} = %%.3f×%%.3f×%s = %s %s", v.l2);
            else if (v.shear == ShearSection::HalfThickness)
                shearLine(u8"S_{w} = C･l_{2}'･γ_{c} = %%.3f×%%.3f×%s = %s %s", v.l2s);
        } else {
            Equation(Print(momentForm, {v.C, v.b, v.gammaC, v.b, v.Mw}));
            shearLine(v.heel ? u8"S_{w} = C･b_{2}･γ_{c} = %%.3f×%%.3f×%s = %s %s"
                             : u8"S_{w} = C･b_{1}･γ_{c} = %%.3f×%%.3f×%s = %s %s",
                      v.b);
        }
        Blank();
        Text(J(u8"ここに、"));
        Explain(Print(J(u8"底版の厚さ                                      C@_{ }       = %.3f m"), {v.C}));
        if (v.section == SlabSection::BodyRoot) {
            Explain(Print(J(v.heel ? u8"かかと版の張り出し長                            l@_{2}       = %.3f m"
                                   : u8"つま先版の張り出し長                            l@_{2}       = %.3f m"),
                          {v.l2}));
            if (v.shear == ShearSection::HalfThickness)
                Explain(Print(J(u8"せん断力の照査位置(=l@_{2}-C/2)@_{ }                     l@_{2}'      = %.3f m"), {v.l2s}));
        } else {
            Explain(Print(J(v.heel ? u8"かかと版の張り出し長                            b@_{2}       = %.3f m"
                                   : u8"つま先版の張り出し長                            b@_{1}       = %.3f m"),
                          {v.b}));
        }
        Explain(Print(Print(J(u8"コンクリートの単位体積重量                      γ@_{c}      = %s %s"), {u.m_format[10], u.m_unit[6]}),
                      {v.gammaC}));
        Blank();
    }

    // Replaces the pressure under the whole slab by a uniform load q4 and applies that to the
    // overhang l2. Only a reaction that is uniform already skips the replacement.
    void ReactionAtBox()
    {
        if (v.section != SlabSection::BodyRoot)
            return;
        // At the box a missing reaction is stated with zero moment and shear, while ReactionAtWall
        // writes nothing for it.
        if (v.reaction == Reaction::None) {
            Text(J(Side(u8"つま先版には地盤反力は作用しない。", u8"かかと版には地盤反力は作用しない。")));
            Equation(Print(Print("M_{q} = %s %s", {u.m_format[0], u.m_unitEq[0]}), {0.0}));
            Equation(Print(Print("S_{q} = %s %s", {u.m_format[12], u.m_unitEq[9]}), {0.0}));
            // The heel adds its blank line; the toe shows nothing more.
            if (v.heel)
                Blank();
            return;
        }
        if (v.reaction != Reaction::Box) {
            Text(J(Side(u8"つま先版にかかる地盤反力を等分布荷重に換算する。",
                        u8"かかと版にかかる地盤反力を等分布荷重に換算する。")));
            // Has to come before the next equation, because it derives the Q that is divided
            // there: Q = 60 on a length of 1.5 gives q4 = 40.
            Conversion();
            Equation(Print(Print(J(Side(u8"q_{4} = @frac{Q}{b_{1}} = @frac{%s}{%%.3f} = %s %s",
                                        u8"q_{4} = @frac{Q}{b_{2}} = @frac{%s}{%%.3f} = %s %s")),
                                 {u.m_format[11], u.m_format[9], u.m_unitEq[7]}),
                           {v.Q, v.b, v.q4}));
            Blank();
            Text(J(u8"ここに、"));
            ConversionExplanation();
            // When the pressure ends within the slab it does not reach the wall root, so no q3
            // appears in the equations and none is explained.
            if (v.reaction != Reaction::Within)
                Explain(J(Side(u8"つま先版たて壁付け根での地盤反力度              q@_{3}",
                               u8"かかと版たて壁付け根での地盤反力度              q@_{3}")));
            Explain(J(u8"換算された等分布荷重強度                        q@_{4}"));
            Explain(J(Side(u8"つま先版にかかる地盤反力                        Q",
                           u8"かかと版にかかる地盤反力                        Q")));
            if (v.heel)
                Blank();
        }
        // The moments and shears of the reaction: the box's uniform q, else q4.
        const bool box = v.reaction == Reaction::Box;
        const std::string q = box ? "q" : "q_{4}";
        // The heel has already written its blank line after the explanations, so only the toe
        // needs one here. With a uniform reaction nothing came before, and neither slab gets one.
        if (!box && !v.heel)
            Blank();
        Text(J(u8"地盤反力による曲げモーメントおよびせん断力"));
        // The number comes from q4 under either symbol. For the uniform reaction it is printed as
        // q, and the explanation below takes q1, so the two agree only if the record holds the
        // same intensity in both. With q4 = 40 and l2 = 1.2 the moment is 40 × 1.2 × 0.6 = 28.8.
        Equation(Print(Print(J(u8"M_{q} = %s･l_{2}･@frac{l_{2}}{2} = %s×%%.3f×@frac{%%.3f}{2} = %s %s"),
                             {q, u.m_format[9], u.m_format[0], u.m_unitEq[0]}),
                       {v.q4, v.l2, v.l2, v.Mq}));
        // ShearSymbol changes only the symbol; the value is l2s in both cases. The record must
        // therefore hold l2 as its shear distance when the shear is taken at the root.
        Equation(Print(Print(J(u8"S_{q} = %s･%s = %s×%%.3f = %s %s"),
                             {q, ShearSymbol(), u.m_format[9], u.m_format[12], u.m_unitEq[9]}),
                       {v.q4, v.l2s, v.Sq}));
        if (box) {
            Blank();
            Text(J(u8"ここに、"));
            Explain(Print(Print(J(u8"底版に作用する地盤反力度                        q@_{ }      = %s   %s"),
                                {u.m_format[9], u.m_unit[7]}),
                          {v.q1}));
        }
        if (v.heel)
            Blank();
    }

    // At the wall root the pressure is not made uniform: its resultant Q acts at the arm l3, the
    // distance of its centroid from the root.
    void ReactionAtWall()
    {
        if (!AtWallRoot() || v.reaction == Reaction::None)
            return;
        const std::string &f9 = u.m_format[9];
        const bool box = v.reaction == Reaction::Box;
        // The trapezoid's shape: the reaction rises towards this slab's end.
        const bool trapezoid = v.reaction == Reaction::Trapezoid || v.reaction == Reaction::NearTriangle
                               || v.reaction == Reaction::Input;
        Text(J(u8"地盤反力による曲げモーメントおよびせん断力"));
        // The centroid depends on the shape. A trapezoid with q1 = 60, q3 = 30 and b = 1.5 gives
        // (30 + 120) / 270 × 1.5 = 0.833. A triangle from the far end covers x - B + b of this
        // slab and is highest at the root, so a third of that counts: x = 4, B = 5 and b = 1.5
        // give 0.167. A triangle within the heel is highest at its free end: b - x / 3, or 1.5 -
        // 0.3 = 1.2 for x = 0.9.
        if (trapezoid && !v.heel)
            Equation(Print(Print(J(u8"l_{3} = @frac{q_{3}+2q_{1}}{3(q_{1}+q_{3})}b_{1} = @frac{%s+2×%s}{3×(%s+%s)}×%%.3f = %%.3f m"),
                                 {f9, f9, f9, f9}),
                           {v.q3, v.q1, v.q1, v.q3, v.b, v.l3}));
        else if (trapezoid)
            Equation(Print(Print(J(u8"l_{3} = @frac{2q_{2}+q_{3}}{3(q_{2}+q_{3})}b_{2} = @frac{2×%s+%s}{3×(%s+%s)}×%%.3f = %%.3f m"),
                                 {f9, f9, f9, f9}),
                           {v.q2, v.q3, v.q2, v.q3, v.b, v.l3}));
        else if (v.reaction == Reaction::FarTriangle)
            Equation(Print(J(Side(u8"l_{3} = @frac{x-B+b_{1}}{3} = @frac{%.3f-%.3f+%.3f}{3} = %.3f m",
                                  u8"l_{3} = @frac{x-B+b_{2}}{3} = @frac{%.3f-%.3f+%.3f}{3} = %.3f m")),
                           {v.x, v.B, v.b, v.l3}));
        else if (v.reaction == Reaction::Within && v.heel)
            Equation(Print(J(u8"l_{3} = b_{2}-@frac{x}{3} = %.3f-@frac{%.3f}{3} = %.3f m"), {v.b, v.x, v.l3}));
        // The toe shows the box's uniform reaction at its end, the heel at the wall root.
        const double q = v.heel ? v.q3 : v.q1;
        // A uniform reaction needs no arm, since its resultant lies at half the length; the moment
        // is written from q and b directly. All other shapes use Q and l3 from above.
        if (box) {
            Equation(Print(Print(J(Side(u8"M_{q} = q･b_{1}･@frac{b_{1}}{2} = %s×%%.3f×@frac{%%.3f}{2} = %s %s",
                                        u8"M_{q} = q･b_{2}･@frac{b_{2}}{2} = %s×%%.3f×@frac{%%.3f}{2} = %s %s")),
                                 {f9, u.m_format[0], u.m_unitEq[0]}),
                           {q, v.b, v.b, v.Mq}));
            Equation(Print(Print(J(Side(u8"S_{q} = q･b_{1} = %s×%%.3f = %s %s", u8"S_{q} = q･b_{2} = %s×%%.3f = %s %s")),
                                 {f9, u.m_format[12], u.m_unitEq[9]}),
                           {q, v.b, v.Sq}));
        } else {
            Equation(Print(Print(J(u8"M_{q} = Q･l_{3} = %s×%%.3f = %s %s"),
                                 {v.heel ? u.m_format[11] : u.m_format[12], u.m_format[0], u.m_unitEq[0]}),
                           {v.Q, v.l3, v.Mq}));
            // At the wall root the whole reaction on the slab counts as shear; the shear position
            // of the box joint plays no part here.
            Equation(Print(Print("S_{q} = Q = %s %s", {u.m_format[12], u.m_unitEq[9]}), {v.Sq}));
        }
        Blank();
        Text(J(u8"ここに、"));
        // The explanations follow the symbols of the arm equation: end and root intensities for a
        // trapezoid, the loaded width for a triangle that ends under the slab, and the single
        // intensity for the uniform reaction.
        if (trapezoid) {
            Explain(NearEndLine());
            Explain(PressureLine(Side(u8"つま先版たて壁付け根での地盤反力度              q@_{3}      = %s   %s",
                                      u8"かかと版たて壁付け根での地盤反力度              q@_{3}      = %s   %s"),
                                 v.q3));
        } else if (v.reaction == Reaction::FarTriangle || (v.reaction == Reaction::Within && v.heel)) {
            Explain(WidthLine());
        } else if (box) {
            Explain(Print(Print(J(u8"底版に作用する地盤反力度                        q@_{ }      = %s   %s"), {f9, u.m_unit[7]}), {q}));
        }
        // The toe lists nothing more for a type it does not know; the heel lists Q and l3.
        if (!box && (v.heel || v.reaction != Reaction::Other))
            Explain(Print(Print(J(Side(u8"つま先版に作用する地盤反力                      Q@_{ }      =  %s   %s",
                                       u8"かかと版に作用する地盤反力                      Q@_{ }      =  %s   %s")),
                                {u.m_format[11], u.m_unit[8]}),
                          {v.Q}));
        // The toe's list ends here. Its missing blank line is made up at the start of Uplift or by
        // the caller ahead of the load table.
        if (!v.heel)
            return;
        if (!box)
            Explain(Print(J(u8"地盤反力の作用位置                              l@_{3}      =  %.3f   m"), {v.l3}));
        Blank();
    }

    // Works like the reaction steps: a uniform replacement load at the box, the resultant and its
    // arm at the wall. The uplift needs no cases by shape, because the pressure is taken as linear
    // over the whole base.
    void Uplift()
    {
        if (!v.hasUplift)
            return;
        // The toe's reaction steps end without a blank line, so the toe writes one before its
        // uplift text.
        if (!v.heel)
            Blank();
        const std::string &f9 = u.m_format[9];
        const std::string &f10 = u.m_format[10];
        const std::string &f11 = u.m_format[11];
        const std::string gammaLine =
            Print(Print(J(v.heel ? u8"水の単位体積重量                                γ@_{w }     =  %s   %s"
                                 : u8"水の単位体積重量                                γ@_{w }    =  %s   %s"),
                        {f10, u.m_unit[6]}),
                  {v.gammaW});
        if (v.section == SlabSection::BodyRoot) {
            m_file.WriteRaw(v.heel ? "@f;RemainLine=24;" : "@f;RemainLine=26;");
            if (v.heel) {
                Text(J(u8"かかと版にかかる揚圧力を等分布荷重に換算する。"));
                // The uplift at the wall root is interpolated between the water depths at the two
                // ends of the base. For B = 5, b2 = 2, Hw1 = 3 and Hw2 = 1 the heel has (1 × 2 + 3
                // × 3) / 5 × 9.8 = 21.56. The toe's form below swaps the weights of the two
                // depths.
                Equation(Print(Print(J(u8"u_{3} = @frac{H_{w2}･b_{2}+H_{w1}(B-b_{2})}{B}γ_{w} = "
                                       u8"@frac{%%.3f×%%.3f+%%.3f×(%%.3f-%%.3f)}{%%.3f}×%s"),
                                     {f10}),
                               {v.Hw2, v.b, v.Hw1, v.B, v.b, v.B, v.gammaW}));
            } else {
                Text(J(u8"つま先版にかかる揚圧力を等分布荷重に換算する。"));
                Equation(Print(Print(J(u8"u_{3} = @frac{H_{w2}(B-b_{1})+H_{w1}･b_{1}}{B}γ_{w} = "
                                       u8"@frac{%%.3f×(%%.3f-%%.3f)+%%.3f×%%.3f}{%%.3f}×%s"),
                                     {f10}),
                               {v.Hw2, v.B, v.b, v.Hw1, v.b, v.B, v.gammaW}));
            }
            Equation(Print(Print(" _{ } = %s %s", {f9, u.m_unitEq[7]}), {v.u3}));
            // The trapezoid between the slab's own end and the wall root. Continuing the heel
            // example, (3 × 9.8 + 21.56) × 2 / 2 = 50.96, and dividing by b2 = 2 gives u4 = 25.48
            // in the next equation.
            Equation(Print(Print(J(v.heel ? u8"U_{ } = @frac{(H_{w1}･γ_{w}+u_{3})b_{2}}{2} = @frac{(%%.3f×%s+%s)×%%.3f}{2} = %s %s"
                                          : u8"U_{ } = @frac{(H_{w2}･γ_{w}+u_{3})b_{1}}{2} = @frac{(%%.3f×%s+%s)×%%.3f}{2} = %s %s"),
                                 {f10, f9, f11, u.m_unitEq[8]}),
                           {v.heel ? v.Hw1 : v.Hw2, v.gammaW, v.u3, v.b, v.U}));
            Equation(Print(Print(J(v.heel ? u8"u_{4} = @frac{U}{b_{2}} = @frac{%s}{%%.3f} = %s %s"
                                          : u8"u_{4} = @frac{U}{b_{1}} = @frac{%s}{%%.3f} = %s %s"),
                                 {f11, f9, u.m_unitEq[7]}),
                           {v.U, v.b, v.u4}));
            Blank();
            Text(J(u8"ここに、"));
            if (v.heel) {
                Explain(Print(J(u8"底版幅                                          B@_{  }      =  %.3f   m"), {v.B}));
                Explain(Print(J(u8"たて壁付け根からかかと版先端までの長さ          b@_{2 }      =  %.3f   m"), {v.b}));
                Explain(Print(J(u8"前面水位                                        H@_{w2}      =  %.3f   m"), {v.Hw2}));
                Explain(Print(J(u8"背面水位                                        H@_{w1}      =  %.3f   m"), {v.Hw1}));
            } else {
                Explain(Print(J(u8"底版幅                                          B@_{  }     =  %.3f   m"), {v.B}));
                Explain(Print(J(u8"たて壁付け根がつま先版先端までの長さ            b@_{1 }     =  %.3f   m"), {v.b}));
                Explain(Print(J(u8"前面水位                                        H@_{w2}     =  %.3f   m"), {v.Hw2}));
                Explain(Print(J(u8"背面水位                                        H@_{w1}     =  %.3f   m"), {v.Hw1}));
            }
            Explain(gammaLine);
            // The next three explanations carry no numbers, since the values were just derived in
            // the equations above.
            Explain(J(v.heel ? u8"かかと版たて壁付け根での揚圧力度                u@_{3}" : u8"つま先版たて壁付け根での揚圧力度                u@_{3}"));
            Explain(J(u8"換算された等分布荷重強度                        u@_{4}"));
            Explain(J(v.heel ? u8"かかと版にかかる揚圧力                          U" : u8"つま先版にかかる揚圧力                          U"));
            Blank();
            Text(J(u8"揚圧力による曲げモーメント及びせん断力"));
            Equation(Print(Print(J(u8"M_{u} = u_{4}･l_{2}･@frac{l_{2}}{2} = %s×%%.3f×@frac{%%.3f}{2} = %s %s"),
                                 {f9, u.m_format[0], u.m_unitEq[0]}),
                           {v.u4, v.l2, v.l2, v.Mu}));
            // As with the reaction, the value is l2s while ShearSymbol picks the name, so the
            // record's shear distance has to match the chosen shear position.
            Equation(Print(Print(J(u8"S_{u} = u_{4}･%s = %s×%%.3f = %s %s"), {ShearSymbol(), f9, u.m_format[12], u.m_unitEq[9]}),
                           {v.u4, v.l2s, v.Su}));
            return;
        }
        if (!AtWallRoot())
            return;
        Text(J(u8"揚圧力による曲げモーメント及びせん断力"));
        // The depth at the slab's own end, the back water for the heel and the front water for the
        // toe.
        const double depth = v.heel ? v.Hw1 : v.Hw2;
        // The centroid of the uplift trapezoid, measured from the wall root. In the heel example,
        // (2 × 29.4 + 21.56) / (3 × 50.96) × 2 is about 1.051 m. u3 is not derived at this joint,
        // which is why the explanations below give its value.
        Equation(Print(Print(J(v.heel ? u8"l_{4} = @frac{2H_{w1}･γ_{w}+u_{3}}{3(H_{w1}･γ_{w}+u_{3})}b_{2} = "
                                        u8"@frac{2×%%.3f×%s+%s}{3×(%%.3f×%s+%s)}×%%.3f"
                                      : u8"l_{4} = @frac{2H_{w2}･γ_{w}+u_{3}}{3(H_{w2}･γ_{w}+u_{3})}b_{1} = "
                                        u8"@frac{2×%%.3f×%s+%s}{3×(%%.3f×%s+%s)}×%%.3f"),
                             {f10, f9, f10, f9}),
                       {depth, v.gammaW, v.u3, depth, v.gammaW, v.u3, v.b}));
        Equation(Print(" _{ } = %.3f m", {v.l4}));
        Equation(Print(Print(J(u8"M_{u} = U･l_{4} = %s×%%.3f = %s %s"), {f11, u.m_format[0], u.m_unitEq[0]}), {v.U, v.l4, v.Mu}));
        Equation(Print(Print("S_{u} = U = %s %s", {u.m_format[12], u.m_unitEq[9]}), {v.Su}));
        Blank();
        Text(J(u8"ここに、"));
        if (v.heel) {
            Explain(Print(J(u8"背面水位                                        H@_{w1}      =  %.3f   m"), {v.Hw1}));
            Explain(Print(Print(J(u8"かかと版たて壁付け根での揚圧力度                u@_{3 }      = %s   %s"), {f9, u.m_unit[7]}), {v.u3}));
            Explain(gammaLine);
            Explain(Print(Print(J(u8"かかと版に作用する揚圧力                        U@_{  }      =  %s   %s"), {f11, u.m_unit[8]}), {v.U}));
        } else {
            Explain(Print(J(u8"前面水位                                        H@_{w2}     =  %.3f   m"), {v.Hw2}));
            Explain(Print(Print(J(u8"つま先版たて壁付け根での揚圧力度                u@_{3 }     = %s   %s"), {f9, u.m_unit[7]}), {v.u3}));
            Explain(gammaLine);
            Explain(Print(Print(J(u8"つま先版に作用する揚圧力                        U@_{  }     =  %s   %s"), {f11, u.m_unit[8]}), {v.U}));
        }
        Explain(J(u8"揚圧力の作用位置                                l@_{4}"));
    }

    // Turns the cantilever moment at the wall root into the design moment of a plate in three
    // steps: equal uniform load, coefficient from the chart by the side ratio, and moment from
    // both.
    void Plate()
    {
        if (v.section != SlabSection::WallRootPlate)
            return;
        m_file.WriteRaw("@f;RemainLine=20;");
        Text(J(u8"換算等分布荷重"));
        // This is the cantilever formula M = w･b² / 2 solved for w, so the uniform load causes the
        // same root moment. M = 45 and b = 1.5 give w = 2 × 45 / 2.25 = 40.
        Equation(Print(Print(J(v.heel ? u8"w = @frac{2M}{b_{2}^{2}} = @frac{2×%s}{%%.3f^{2}} = %s %s"
                                      : u8"w = @frac{2M}{b_{1}^{2}} = @frac{2×%s}{%%.3f^{2}} = %s %s"),
                             {u.m_format[0], u.m_format[9], u.m_unitEq[7]}),
                       {v.cantilever, v.b, v.w}));
        Blank();
        Text(J(u8"ここに、"));
        Explain(Print(J(v.heel ? u8"かかと版の張り出し長                            b@_{2}       = %.3f m"
                               : u8"つま先版の張り出し長                            b@_{1}       = %.3f m"),
                      {v.b}));
        Blank();
        Text(J(u8"ここで、図1を適用し、設計曲げモーメントを求める。"));
        Equation(Print("@frac{l_{y}}{l_{x}} = @frac{%.3f}{%.3f} = %.2f", {v.ly, v.lx, v.ratio}));
        Blank();
        Text(J(u8"ここに、"));
        // Decides which dimension the texts name as the short side; with equal sides it is b. With
        // l2 = 2.4 and b = 1.5 the short side is b and the ratio is 1.60. The printed lengths come
        // from lx and ly of the record, so the calculation must sort the sides by the same rule.
        const bool shortIsLength = v.l2 >= v.b;
        const char8_t *shortSide =
            v.heel ? (shortIsLength ? u8"かかと版の短辺の長さ(=b@_{2})                       l@_{x}"
                                    : u8"かかと版の短辺の長さ(=l@_{2})                       l@_{x}")
                   : (shortIsLength ? u8"つま先版の短辺の長さ(=b@_{1})                       l@_{x}"
                                    : u8"つま先版の短辺の長さ(=l@_{2})                       l@_{x}");
        const char8_t *longSide =
            v.heel ? (shortIsLength ? u8"かかと版の長辺の長さ(=l@_{2})                       l@_{y}"
                                    : u8"かかと版の長辺の長さ(=b@_{2})                       l@_{y}")
                   : (shortIsLength ? u8"つま先版の長辺の長さ(=l@_{2})                       l@_{y}"
                                    : u8"つま先版の長辺の長さ(=b@_{1})                       l@_{y}");
        Explain(J(shortSide));
        Explain(J(longSide));
        Blank();
        Text(J(u8"図1を適用して"));
        // The coefficient's name follows the side that is short: Mx1 when it is the slab length b,
        // My1 when it is the overhang l2.
        Equation(Print(shortIsLength ? "M_{x1} = %.3f" : "M_{y1} = %.3f", {v.coefficient}));
        // The square is that of the short side lx in both forms. A coefficient of 0.2 with w = 40
        // and lx = 1.5 gives 0.2 × 40 × 2.25 = 18.
        Equation(Print(Print(J(shortIsLength ? u8"M_{  } = M_{x1}･w･l_{x}^{2} = %%.3f×%s×%%.3f^{2} = %s %s"
                                             : u8"M_{  } = M_{y1}･w･l_{x}^{2} = %%.3f×%s×%%.3f^{2} = %s %s"),
                             {u.m_format[9], u.m_format[0], u.m_unitEq[0]}),
                       {v.coefficient, v.w, v.lx, v.plateMoment}));
        Blank();
    }

private:
    // The toe's or the heel's form of a text.
    const char8_t *Side(const char8_t *toe, const char8_t *heel) const { return v.heel ? heel : toe; }
    // True for the cantilever and for the plate form of the wall joint, which share all steps for
    // weight, reaction and uplift and differ only in Plate.
    bool AtWallRoot() const
    {
        return v.section == SlabSection::WallRootCantilever || v.section == SlabSection::WallRootPlate;
    }

    void Text(const std::string &line) { m_file.WriteText(10, line); }
    void Explain(const std::string &line) { m_file.WriteText(14, line); }
    void Equation(const std::string &line) { m_file.WriteEquation(14, line); }
    void Blank() { m_file.WriteBlankLines(1); }

    // Gives l2' only at the box joint with shear at half the thickness. It must agree with the
    // explanation in SelfWeight, which defines l2' under the same condition.
    std::string ShearSymbol() const
    {
        return v.section == SlabSection::BodyRoot && v.shear == ShearSection::HalfThickness ? "l_{2}'" : "l_{2}";
    }

    // The label must hold exactly two %s places, first for the number format and then for the
    // unit, because the value is filled in by the second pass.
    std::string PressureLine(const char8_t *label, double value) const
    {
        return Print(Print(J(label), {u.m_format[9], u.m_unit[7]}), {value});
    }
    std::string BaseLine() const
    {
        return Print(J(u8"底版幅                                          B@_{ }      =  %.3f   m"), {v.B});
    }
    std::string LengthLine() const
    {
        return Print(J(v.heel ? u8"たて壁付け根からかかと版先端までの長さ          b@_{2}      =  %.3f   m"
                              : u8"たて壁付け根からつま先版先端までの長さ          b@_{1}      =  %.3f   m"),
                     {v.b});
    }
    std::string WidthLine() const
    {
        return Print(J(u8"地盤反力の作用幅                                x@_{ }      =  %.3f   m"), {v.x});
    }
    std::string ToeEndLine() const
    {
        return PressureLine(u8"つま先版先端での地盤反力度                      q@_{1}      = %s   %s", v.q1);
    }
    std::string HeelEndLine() const
    {
        return PressureLine(u8"かかと版先端での地盤反力度                      q@_{2}      = %s   %s", v.q2);
    }
    // The reaction at this slab's own end: q1 for the toe, q2 for the heel.
    std::string NearEndLine() const { return v.heel ? HeelEndLine() : ToeEndLine(); }

    // The equations that convert the reaction on the slab into Q, by the reaction.
    void Conversion()
    {
        const std::string &f9 = u.m_format[9];
        // Near is the slab's own end of the base and far the opposite one. With these two, one set
        // of arguments serves both slabs even though the printed symbols differ.
        const double qNear = v.heel ? v.q2 : v.q1;
        const double qFar = v.heel ? v.q1 : v.q2;
        auto rootResult = [&] { Equation(Print(Print(" _{ } = %s %s", {f9, u.m_unitEq[7]}), {v.q3})); };
        // The area between the slab's end and the wall root. It prints q3, so each case has to
        // show how q3 is derived before calling it.
        auto trapezoidForce = [&] {
            Equation(Print(Print(J(Side(u8"Q_{ } = @frac{(q_{1}+q_{3})b_{1}}{2} = @frac{(%s+%s)×%%.3f}{2} = %s %s",
                                        u8"Q_{ } = @frac{(q_{2}+q_{3})b_{2}}{2} = @frac{(%s+%s)×%%.3f}{2} = %s %s")),
                                 {f9, f9, u.m_format[11], u.m_unitEq[8]}),
                           {qNear, v.q3, v.b, v.Q}));
        };
        switch (v.reaction) {
        // Entered intensities are treated like the calculated trapezoid: q3 is interpolated over
        // the full width B. For the toe with q1 = 60, q2 = 20, B = 5 and b1 = 1.5 it is (60 × 3.5
        // + 20 × 1.5) / 5 = 48, and Q = (60 + 48) × 1.5 / 2 = 81.
        case Reaction::Trapezoid:
        case Reaction::Input:
            if (v.heel)
                Equation(Print(Print(J(u8"q_{3} = @frac{q_{1}･b_{2}+q_{2}(B-b_{2})}{B} = @frac{%s×%%.3f+%s×(%%.3f-%%.3f)}{%%.3f}"),
                                     {f9, f9}),
                               {v.q1, v.b, v.q2, v.B, v.b, v.B}));
            else
                Equation(Print(Print(J(u8"q_{3} = @frac{q_{1}(B-b_{1})+q_{2}･b_{1}}{B} = @frac{%s×(%%.3f-%%.3f)+%s×%%.3f}{%%.3f}"),
                                     {f9, f9}),
                               {v.q1, v.B, v.b, v.q2, v.b, v.B}));
            rootResult();
            trapezoidForce();
            break;
        // The triangle runs out beyond the wall root, so q3 scales with the distance to its tip.
        // With q = 60, x = 4 and b = 1.5 it is 60 × 2.5 / 4 = 37.5, and the part under the slab is
        // again a trapezoid.
        case Reaction::NearTriangle:
            Equation(Print(Print(J(Side(u8"q_{3} = @frac{q_{1}･(x-b_{1})}{x} = @frac{%s×(%%.3f-%%.3f)}{%%.3f} = %s %s",
                                        u8"q_{3} = @frac{q_{2}･(x-b_{2})}{x} = @frac{%s×(%%.3f-%%.3f)}{%%.3f} = %s %s")),
                                 {f9, f9, u.m_unitEq[7]}),
                           {qNear, v.x, v.b, v.x, v.q3}));
            trapezoidForce();
            break;
        // The tip lies under this slab, so only the length x - B + b is loaded. With x = 4, B = 5,
        // b = 1.5 and a far intensity of 60, that length is 0.5, q3 = 60 × 0.5 / 4 = 7.5 and Q =
        // 7.5 × 0.5 / 2 = 1.875.
        case Reaction::FarTriangle:
            Equation(Print(Print(J(Side(u8"q_{3} = @frac{q_{2}(x-B+b_{1})}{x} = @frac{%s×(%%.3f-%%.3f+%%.3f)}{%%.3f}",
                                        u8"q_{3} = @frac{q_{1}(x-B+b_{2})}{x} = @frac{%s×(%%.3f-%%.3f+%%.3f)}{%%.3f}")),
                                 {f9}),
                           {qFar, v.x, v.B, v.b, v.x}));
            rootResult();
            Equation(Print(Print(J(Side(u8"Q_{ } = @frac{q_{3}(x-B+b_{1})}{2} = @frac{%s×(%%.3f-%%.3f+%%.3f)}{2}",
                                        u8"Q_{ } = @frac{q_{3}(x-B+b_{2})}{2} = @frac{%s×(%%.3f-%%.3f+%%.3f)}{2}")),
                                 {f9}),
                           {v.q3, v.x, v.B, v.b}));
            Equation(Print(Print(" _{ } = %s %s", {u.m_format[11], u.m_unitEq[8]}), {v.Q}));
            break;
        // The whole triangle lies under the slab, so Q is its full area and no q3 is needed: 60 ×
        // 0.9 / 2 = 27.
        case Reaction::Within:
            Equation(Print(Print(J(Side(u8"Q_{ } = @frac{q_{1}x}{2} = @frac{%s×%%.3f}{2} = %s %s",
                                        u8"Q_{ } = @frac{q_{2}x}{2} = @frac{%s×%%.3f}{2} = %s %s")),
                                 {f9, u.m_format[11], u.m_unitEq[8]}),
                           {qNear, v.x, v.Q}));
            break;
        // The caller returns for None and skips this step for Box, so of these three only Other
        // gets here, and it shows no derivation.
        case Reaction::None:
        case Reaction::Box:
        case Reaction::Other:
            break;
        }
    }

    // The explanation lines of the conversion at the box root, by the reaction.
    void ConversionExplanation()
    {
        // Mirrors the cases of Conversion. When an equation there gains or loses a symbol, the
        // list here has to follow, or the report explains something it does not use.
        switch (v.reaction) {
        case Reaction::Trapezoid:
        case Reaction::Input:
            Explain(BaseLine());
            Explain(LengthLine());
            Explain(ToeEndLine());
            Explain(HeelEndLine());
            break;
        case Reaction::NearTriangle:
            Explain(LengthLine());
            Explain(NearEndLine());
            Explain(WidthLine());
            break;
        case Reaction::FarTriangle:
            Explain(BaseLine());
            Explain(LengthLine());
            // The far triangle has its peak at the other end of the base, so the heel explains q1
            // and the toe q2, the reverse of NearEndLine.
            Explain(v.heel ? ToeEndLine() : HeelEndLine());
            Explain(WidthLine());
            break;
        case Reaction::Within:
            if (v.heel)
                Explain(LengthLine());
            Explain(NearEndLine());
            Explain(WidthLine());
            break;
        case Reaction::None:
        case Reaction::Box:
        case Reaction::Other:
            break;
        }
    }

    COrvinFile &m_file;
    const CUnitString &u;
    const Slab &v;
};

// The steps of one toe or heel section. The chart follows the first plate
// section: after a toe section between two page breaks, after a heel
// section after one (the case loop places the breaks between heel sections).
void WriteSlabSection(COutOrvin &out, const Slab &v, int scope)
{
    // The steps below run in a fixed order and each one tests by itself whether it applies, so no
    // section needs a list of its own steps. The load table comes between the derived loads and
    // the plate conversion.
    COrvinFile &file = out.m_file;
    SlabWriter w(file, out.m_unitString, v);
    w.Heading(scope);
    w.SelfWeight();
    w.ReactionAtBox();
    w.ReactionAtWall();
    w.Uplift();
    file.WriteBlankLines(1);
    out.WriteMemberLoadTable(v.totalCount, v.total);
    file.WriteBlankLines(1);
    w.Plate();
    out.WriteStressBlock(*v.stress);
    if (!v.heel)
        file.WritePageBreak(1);
    // The flag belongs to the report, not to the section, so the chart appears once across all
    // cases and both slabs.
    if (v.section == SlabSection::WallRootPlate && !out.m_chartShown) {
        // A toe section has just ended its page, but a heel section has not, so the heel needs a
        // break in front of the chart. After the chart the toe adds a break, while the heel leaves
        // that to the case loop or to the summary.
        if (v.heel)
            file.WritePageBreak(1);
        file.WriteImage("Graph.bmp", 160, 200, 0, 0, 6);
        if (!v.heel)
            file.WritePageBreak(1);
        out.m_chartShown = true;
    }
}

}

void COutOrvin::WriteToeSection(const CFront &toe, int scope)
{
    // The temporary Slab lives until the call returns, which is long enough for the writer that
    // refers to it. The toe's length becomes b and is printed as b1.
    WriteSlabSection(*this, SlabOf(toe, false, toe.m_toeLength), scope);
}

void COutOrvin::WriteHeelSection(const CHeel &heel, int scope)
{
    // The same steps as for the toe; the flag and the heel's length, printed as b2, make all the
    // difference.
    WriteSlabSection(*this, SlabOf(heel, true, heel.m_heelLength), scope);
}

//----- stress summary

namespace {

// The rows of the stress summary: one per shown member section of a case,
// normal cases first, after three heading rows; and what both of its tables
// share, the rules and the heading, case and section cells.
class StressSummaryRows
{
public:
    // Collects the rows before any table is begun, because the table size and the rules depend on
    // their number. The two count limits must match those of the case loop, so that the summary
    // lists the cases reported before it.
    explicit StressSummaryRows(COutOrvin &report)
        : m_file(report.m_file), in(report.m_inputData), calc(report.m_calcData),
          scope(in.m_calcCondition.m_sectionScope), toe(in.m_shape.m_b1 > 0)
    {
        const int normal = std::clamp(in.m_caseCount[0], 0, 3);
        const int seismic = std::clamp(in.m_caseCount[1], 0, 3);
        for (int group = 0; group < 2; ++group) {
            for (int i = 0; i < (group == 0 ? normal : seismic); ++i) {
                std::vector<Section> list = SectionsOf(calc.m_caseData[group * 3 + i]);
                // A case without shown sections gets neither a row nor a name cell; an empty span
                // would otherwise end above its own start.
                if (list.empty())
                    continue;
                // The count is taken before the list is moved into the new entry, as the list
                // cannot be relied on afterwards.
                const int count = static_cast<int>(list.size());
                // The case starts at the current row count. Two normal cases with three sections
                // each start at rows 3 and 6, and the total becomes 9.
                cases.push_back({group * 3 + i, rows, std::move(list)});
                rows += count;
                if (group == 0)
                    normalRows += count;
            }
        }
    }

    int Rows() const { return rows; }

    // The rules and the heading cells of a table of that many columns.
    void Frame(int columns)
    {
        m_file.DrawHorizontalRule(3, -1, -1);
        // Separates the normal from the seismic rows. With six normal rows it lies at 9; without
        // normal rows it falls on the rule under the heading.
        m_file.DrawHorizontalRule(3 + normalRows, -1, -1);
        // Rules inside a case start at column 2, so they do not cut through the case name. The
        // rule at the end of a case starts at column 1 and leaves the group name in column 0
        // whole.
        for (const CaseRows &c : cases) {
            const int count = static_cast<int>(c.sections.size());
            for (int r = c.first + 1; r < c.first + count; ++r)
                m_file.DrawHorizontalRule(r, 2, -1);
            m_file.DrawHorizontalRule(c.first + count, 1, -1);
        }
        // Starts below the heading, because the load case heading covers the first two columns
        // together.
        m_file.DrawVerticalRule(1, 3, -1);
        for (int c = 2; c < columns; ++c)
            m_file.DrawVerticalRule(c, -1, -1);
        m_file.SetCell(0, 0, J(u8"荷重ケース"), 1, 1, 2);
        m_file.SetCell(2, 0, J(u8"部材"), 1, -1, 2);
        m_file.SetCell(columns - 1, 0, J(u8"判定"), 1, -1, 2);
        // The group name spans its rows. With six normal rows it runs from row 3 to row 8, and a
        // seismic group takes the rest up to the last row. A group without rows gets no cell.
        if (normalRows > 0)
            m_file.SetCell(0, 3, J(u8"常　時"), 1, -1, 2 + normalRows);
        if (rows - 3 > normalRows)
            m_file.SetCell(0, 3 + normalRows, J(u8"地震時"), 1, -1, rows - 1);
    }

    // Calls row(stress, r) for every section row, after the case names and labels.
    template <class Row> void Fill(Row row)
    {
        // Both tables are filled through this loop, so a section stands in the same row of the
        // moment table and of the shear table.
        for (const CaseRows &c : cases) {
            const int count = static_cast<int>(c.sections.size());
            // Condition names and case results share one index, the group times three plus the
            // place in the group. The name cell spans all sections of the case.
            m_file.SetCell(1, c.first, in.m_condition[c.index].m_name, 0, -1, c.first + count - 1);
            for (int j = 0; j < count; ++j) {
                m_file.SetCell(2, c.first + j, J(c.sections[j].label), 0, -1, -1);
                row(*c.sections[j].stress, c.first + j);
            }
        }
    }

private:
    struct Section {
        const char8_t *label;
        // Points into the calculation data, which must stay unchanged while the summary is being
        // written.
        const CCalcStress *stress;
    };
    struct CaseRows {
        int index;
        int first;
        std::vector<Section> sections;
    };

    // The shown sections of a case, in the order of the rows.
    std::vector<Section> SectionsOf(const CCaseData &d) const
    {
        std::vector<Section> list;
        // Takes a section only when it is shown, which is the test the case loop uses for writing
        // it.
        auto add = [&](bool shown, const char8_t *label, const CCalcStress &stress) {
            if (shown)
                list.push_back({label, &stress});
        };
        // With one joint reported the plain member name is enough; with two, the label names the
        // joint. The order wall, toe, heel is that of the detailed sections.
        add(d.m_tatekabe[0].Shown(), AllJoints(scope) ? u8"たて壁(本体付け根)" : u8"たて壁", d.m_tatekabe[0].m_stress);
        if (AllJoints(scope))
            add(d.m_tatekabe[1].Shown(), u8"たて壁(底版付け根)", d.m_tatekabe[1].m_stress);
        if (toe) {
            add(d.m_front[0].Shown(), AllJoints(scope) ? u8"つま先版(本体付け根)" : u8"つま先版", d.m_front[0].m_stress);
            if (AllJoints(scope))
                add(d.m_front[1].Shown(), u8"つま先版(たて壁付け根)", d.m_front[1].m_stress);
        }
        add(d.m_heel[0].Shown(), AllJoints(scope) ? u8"かかと版(本体付け根)" : u8"かかと版", d.m_heel[0].m_stress);
        if (AllJoints(scope))
            add(d.m_heel[1].Shown(), u8"かかと版(たて壁付け根)", d.m_heel[1].m_stress);
        return list;
    }

    COrvinFile &m_file;
    // The initializers of scope and toe read from this reference. Members are initialized in the
    // order of their declaration, so it has to stay declared before them.
    const CInputData &in;
    const CCalcData &calc;
    const int scope;
    const bool toe;
    std::vector<CaseRows> cases;
    // Counting starts at 3 for the heading rows, so this is both the next free row and the final
    // table height.
    int rows = 3, normalRows = 0;
};

}

void COutOrvin::WriteStressSummary()
{
    const CUnitString &u = m_unitString;
    m_file.WritePageBreak(1);
    m_file.WriteTitle(2, J(u8"応力度照査結果一覧表"));
    m_file.WriteBlankLines(1);
    m_file.WriteTitle(3, J(u8"曲げモーメントに対する検討"));
    m_file.WriteBlankLines(1);

    // One object serves both tables, and so both have the same height and the same division into
    // cases.
    StressSummaryRows summary(*this);

    const int momentWidths[7] = {8, 20, 23, 14, 18, 18, 7};
    m_file.BeginTable(momentWidths, 7, summary.Rows());
    summary.Frame(7);
    m_file.SetCell(3, 0, J(u8"曲げ"), 1, -1, -1);
    m_file.SetCell(3, 1, J(u8"モーメント"), 1, -1, -1);
    m_file.SetCell(3, 2, Print("M(%s)", {u.m_unit[0]}), 1, -1, -1);
    m_file.SetCell(4, 0, J(u8"コンクリートの"), 1, -1, -1);
    m_file.SetCell(4, 1, J(u8"圧縮応力度"), 1, -1, -1);
    m_file.SetCell(4, 2, J(u8"σ@_{c}   σ@_{ca}"), 1, -1, -1);
    m_file.SetCell(5, 0, J(u8"鉄筋の"), 1, -1, -1);
    m_file.SetCell(5, 1, J(u8"引張応力度"), 1, -1, -1);
    m_file.SetCell(5, 2, J(u8"σ@_{s}   σ@_{sa}"), 1, -1, -1);
    // Brings the moment from the unit of the stress block to the one named in the heading. In SI,
    // 120000000 becomes 120.
    const double momentFactor = u.m_isSI ? 0.000001 : 0.00001;
    // The first pass sets in the number format twice and leaves %s for the sign, so each cell can
    // be filled with actual stress, sign and allowable stress in one call.
    const std::string stressForm = Print("%s %%s %s", {u.m_format[7], u.m_format[7]});
    summary.Fill([&](const CCalcStress &s, int r) {
        // In the summary a stress equal to its allowable value fails.
        const bool concrete = ReachesOrExceeds(s.m_sigmaC, s.m_sigmaCA);
        const bool steel = ReachesOrExceeds(s.m_sigmaS, s.m_sigmaSA);
        const std::string concreteSign = concrete ? ">" : "<";
        const std::string steelSign = steel ? ">" : "<";
        m_file.SetCell(3, r, Print("%6s", {Print(u.m_format[0], {s.m_moment * momentFactor})}), 1, -1, -1);
        m_file.SetCell(4, r, Print(stressForm, {s.m_sigmaC, concreteSign, s.m_sigmaCA}), 1, -1, -1);
        m_file.SetCell(5, r, Print(stressForm, {s.m_sigmaS, steelSign, s.m_sigmaSA}), 1, -1, -1);
        // One verdict covers both bending stresses: a single failing one, or one that cannot be
        // compared, gives OUT. The signs in the two cells show which it was.
        m_file.SetCell(6, r, concrete || steel ? "OUT" : "OK", 1, -1, -1);
    });
    // The first table has to be written out before the second is begun on the same file object.
    m_file.WriteTable(7);
    m_file.WriteBlankLines(1);
    // The number grows with the table: five sections make eight rows with the heading, so 12 is
    // written.
    m_file.WriteRaw(F::FormatInt("@f;RemainLine=%d;", summary.Rows() + 4));
    m_file.WriteTitle(3, J(u8"せん断力に対する検討"));
    m_file.WriteBlankLines(1);

    const int shearWidths[6] = {8, 20, 23, 14, 18, 7};
    // One column fewer than the moment table, as only one stress is checked. Frame puts the
    // verdict heading in the last column, which is why it is given the column count.
    m_file.BeginTable(shearWidths, 6, summary.Rows());
    summary.Frame(6);
    m_file.SetCell(3, 0, J(u8"せん断力"), 1, -1, -1);
    m_file.SetCell(3, 2, Print("S(%s)", {u.m_unit[9]}), 1, -1, -1);
    m_file.SetCell(4, 0, J(u8"コンクリートの"), 1, -1, -1);
    m_file.SetCell(4, 1, J(u8"せん断応力度"), 1, -1, -1);
    m_file.SetCell(4, 2, J(u8"τ      τ@_{a}"), 1, -1, -1);
    const std::string tauForm = Print("%s %%s %s", {u.m_format[6], u.m_format[6]});
    summary.Fill([&](const CCalcStress &s, int r) {
        const bool fails = ReachesOrExceeds(s.m_tau, s.m_tauA);
        const std::string sign = fails ? ">" : "<";
        // The factor 0.001 brings the shear to the unit of the heading, so 85000 is shown as 85.
        // The second Print pads the formatted number to six places to line up the column.
        m_file.SetCell(3, r, Print("%6s", {Print(u.m_format[12], {s.m_shear * 0.001})}), 1, -1, -1);
        m_file.SetCell(4, r, Print(tauForm, {s.m_tau, sign, s.m_tauA}), 1, -1, -1);
        // The verdict rests on shear alone, so a section can be OK here and OUT in the moment
        // table.
        m_file.SetCell(5, r, fails ? "OUT" : "OK", 1, -1, -1);
    });
    m_file.WriteTable(7);
    m_file.WritePageBreak(1);
}
