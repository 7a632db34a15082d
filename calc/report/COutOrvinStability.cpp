// Chapter 3 of the report: the stability checks of every study case, the
// loads of the base-slab overhangs, the subgrade reaction with the culvert
// section and the summary of all cases.
#include "calc/report/COutOrvin.h"

#include "calc/model/CScaling.h"
#include "calc/report/CDxfOut.h"
#include "calc/report/ReportPrint.h"
#include "calc/report/ReportText.h"

#include <algorithm>
#include <cmath>

using reportprint::J;
using reportprint::Print;

namespace {

using F = COrvinFile;
using Distribution = CStable::Distribution;
using Hollow = CBoxShape::Section;
using SlidingBase = CAllow::SlidingBase;
using Subgrade = CSubgradeReaction::Method;

// The sign carries no equality: a caller that counts equal values as less prints "<" for them as
// well.
const char *Mark(bool less)
{
    return less ? "<" : ">";
}

// Returns a reference to one of two function-local statics, so the result stays valid for the
// whole run and can be passed to Print or SetCell without a copy being made here.
const std::string &Judgement(bool ok)
{
    static const std::string pass = "OK";
    static const std::string fail = "OUT";
    return ok ? pass : fail;
}

}

// Walks the study cases by group and writes each case's sections in a fixed order, with headings
// numbered by hand. Values come ready from m_calcData; the writers below format and compare them
// but do not recompute them. A section added or moved here needs the literal numbers in the
// headings and the expression for number changed together.
void COutOrvin::WriteStability()
{
    // Zero turns the chapter from a stability check into a plain load listing: the allowable
    // values, the overturning and sliding checks and the summary drop out, and the later headings
    // move up.
    const int check = m_inputData.m_allow.m_checkStability;
    const Subgrade method = m_inputData.m_subgradeReaction.ReactionMethod();
    m_file.WriteTitle(1, J(check ? u8"安定計算" : u8"荷重集計"));
    for (int group = 0; group < 2; ++group) {
        // Each group owns three slots in the case arrays. The clamp keeps a count such as 5 from
        // running group 0 into the slots of group 1, or group 1 past index 5.
        const int count = std::clamp(m_inputData.m_caseCount[group], 0, 3);
        for (int i = 0; i < count; ++i) {
            const CCaseData &data = m_calcData.m_caseData[group * 3 + i];
            m_file.WriteTitle(2, CaseTitle(group, i));
            m_file.WriteText(4, J(u8"(1) 作用荷重の集計"));
            WriteLoadTable(data);
            m_file.WriteText(4, J(check ? u8"(2) 転倒に対する検討" : u8"(2) 偏心距離"));
            WriteEccentricity(data.m_stable, check);
            if (check) {
                WriteOverturningCheck(data.m_stable);
                WriteSliding(data.m_stable);
            }
            if (method == Subgrade::Calculated)
                WriteBearing(data.m_stable, check);
            // The number follows from the sections already written. With check and Calculated,
            // loads, overturning, sliding and bearing took (1) to (4), so this is (5). Without
            // check, loads, eccentricity and reaction took (1) to (3), so it is (4). Without the
            // bearing section each drops by one, to (4) and (3).
            const int number = method == Subgrade::Calculated ? (check ? 5 : 4) : (check ? 4 : 3);
            m_file.WriteText(4, F::FormatInt(J(u8"(%d) 底版中央に作用する合力"), number));
            WriteOverhangLoads(data.m_center);
            m_file.WritePageBreak(1);
            // WithBox excludes Calculated, so the bearing section was not written and number + 1
            // is 5 with the checks and 4 without them.
            if (method == Subgrade::WithBox) {
                m_file.WriteText(4, F::FormatInt(J(u8"(%d) 地盤反力の算出"), number + 1));
                WriteBoxReaction(data.m_reaction);
                m_file.WritePageBreak(1);
            }
        }
    }
    if (check)
        WriteStabilitySummary();
}

// The load rows stay owned by data; the helper gets a bare pointer with its count, so m_totalCount
// must not exceed the length of the m_total array.
void COutOrvin::WriteLoadTable(const CCaseData &data)
{
    reportprint::WriteLoadRowsTable(m_file, m_unitString.m_unit[9], data.m_totalCount, data.m_total.get(),
                                    m_unitString.m_format[12], "%.3lf");
    m_file.WriteTable(6);
    m_file.WriteBlankLines(1);
}

// Prints d, the allowable e_a and e as stored. The equations show how they hang together, so a
// change to the calculation has to be carried into these formula texts by hand.
void COutOrvin::WriteEccentricity(const CStable &stable, int check)
{
    m_file.WriteText(6, J(u8"合力の作用位置"));
    m_file.WriteEquation(10, Print(J(u8"d_{ } = @frac{ΣM_{xi}-ΣM_{yi}}{ΣV_{i}} = %5.3f m"), {stable.m_d}));
    if (check) {
        m_file.WriteText(6, J(u8"許容偏心距離"));
        // The integer divisor stands in both fractions, so it is passed twice, and the arguments
        // must follow the slots exactly. With B = 3.000 and a divisor of 6 the line shows 3.000/6
        // = 0.500 m.
        m_file.WriteEquation(10, Print("e_{a} = @frac{B}{%d} = @frac{%5.3f}{%d} = %5.3f m",
                                       {stable.m_eccentricityDivisor, stable.m_baseWidth,
                                        stable.m_eccentricityDivisor, stable.m_ea}));
    }
    m_file.WriteText(6, J(u8"偏心距離"));
    // A negative d is put in brackets to avoid two minus signs in a row: B = 3 and d = -0.2 print
    // as 3.000/2-(-0.200) = 1.700. The two forms take the same three arguments.
    const char *form = stable.m_d >= 0 ? "e_{ } = @frac{B}{2}-d = @frac{%5.3f}{2}-%5.3f = %5.3f m"
                                       : "e_{ } = @frac{B}{2}-d = @frac{%5.3f}{2}-(%5.3f) = %5.3f m";
    m_file.WriteEquation(10, Print(form, {stable.m_baseWidth, stable.m_d, stable.m_e}));
}

void COutOrvin::WriteOverturningCheck(const CStable &stable)
{
    // e turns negative once d passes the middle of the base: B = 3 and d = 1.8 give e = -0.3. The
    // limit applies to either side, so the size alone is compared.
    const double e = std::fabs(stable.m_e);
    // A value that cannot be compared fails.
    const bool ok = e <= stable.m_ea;
    const std::string sign = Mark(ok);
    // The comparison uses the unrounded values while the text shows three decimals, so 0.5004
    // against 0.5 prints as 0.500 > 0.500 with OUT.
    m_file.WriteEquation(10, Print("|e| = %5.3f m %s e_{a} = %5.3f m ( %s )", {e, sign, stable.m_ea, Judgement(ok)}));
    m_file.WriteBlankLines(1);
}

// Prepares the shared lines first and then writes them in an order that depends on the width used
// for adhesion. The base width is explained once, either under the B' equation or in the closing
// list.
void COutOrvin::WriteSliding(const CStable &stable)
{
    const CUnitString &u = m_unitString;
    m_file.WriteText(4, J(u8"(3) 滑動に対する検討"));
    // Formats here are built in two passes. This pass replaces each %s with a number format from
    // m_unitString and turns %% into %, leaving a format with five number slots: C_B, the width,
    // ΣV, tanφ_B and ΣH. The second Print fills in the values.
    const std::string formula =
        Print(J(u8" _{ } = @frac{%s×%%5.3f+%s×%%4.2f}{%s}"), {u.m_format[9], u.m_format[12], u.m_format[12]});
    // A safety factor has to reach its limit, so the sense is the reverse of the eccentricity
    // check. Equality passes and prints ">", and a NaN gives false and so OUT.
    const bool ok = stable.m_fs >= stable.m_fsa;
    const std::string sign = ok ? ">" : "<";
    const std::string result = Print(" _{ } = %4.2f %s %4.2f ( %s )", {stable.m_fs, sign, stable.m_fsa, Judgement(ok)});
    // The unit text becomes part of the format for the outer Print, so a percent sign in a unit
    // string would be read as a slot there.
    const std::string adhesion = Print(Print(J(u8"基礎底面と地盤との付着力                        C@_{B}       = %s %s"),
                                             {u.m_format[9], u.m_unit[7]}),
                                       {stable.m_cB});
    const std::string baseWidth =
        Print(J(u8"底版幅                                          B@_{ }       =  %5.3f m"), {stable.m_baseWidth});
    const std::string friction =
        Print(J(u8"基礎底面と地盤との間の摩擦係数                  tanφ@_{B}   =  %4.2f"), {stable.m_tanPhiB});
    // Base 1 takes the effective width B' = B-2|e|, base 0 the whole width B.
    const SlidingBase base = static_cast<SlidingBase>(stable.m_slidingBase);
    // m_slidingBase is a plain stored number cast to the enum, so other values are possible. For
    // those the section ends after its heading, with no formula and no judgement.
    if (base != SlidingBase::WholeWidth && base != SlidingBase::EffectiveWidth) {
        m_file.WriteBlankLines(1);
        return;
    }
    const bool effective = base == SlidingBase::EffectiveWidth;
    if (effective) {
        m_file.WriteText(6, J(u8"有効載荷幅"));
        m_file.WriteEquation(10, Print(J(u8"B' = B-2|e| = %5.3f-2×%5.3f = %5.3f m"),
                                       {stable.m_baseWidth, std::fabs(stable.m_e), stable.m_effectiveWidth}));
        // B is explained here because the B' equation has just used it; the closing list then
        // leaves it out for this case.
        m_file.WriteText(6, J(u8"ここに、"));
        m_file.WriteText(10, baseWidth);
    }
    m_file.WriteEquation(10, effective ? J(u8"F_{s} = @frac{C_{B}･B'+ΣV_{i}･tanφ_{B}}{ΣH_{i}}")
                                       : J(u8"F_{s} = @frac{C_{B}･B+ΣV_{i}･tanφ_{B}}{ΣH_{i}}"));
    // The width passed must match the letter in the equation above, B' or B, as both depend on the
    // same effective flag.
    m_file.WriteEquation(10, Print(formula, {stable.m_cB, effective ? stable.m_effectiveWidth : stable.m_baseWidth,
                                             stable.m_sumV, stable.m_tanPhiB, stable.m_sumH}));
    m_file.WriteEquation(10, result);
    m_file.WriteText(6, J(u8"ここに、"));
    m_file.WriteText(10, adhesion);
    if (!effective)
        m_file.WriteText(10, baseWidth);
    m_file.WriteText(10, friction);
    m_file.WriteBlankLines(1);
}

// Writes the pressure diagram that the calculation stored for the case. With check zero the same
// equations appear without q_a and without a comparison, and the section takes number (3) in place
// of (4).
void COutOrvin::WriteBearing(const CStable &stable, int check)
{
    const CUnitString &u = m_unitString;
    m_file.WriteText(4, J(check ? u8"(4) 地盤支持力に対する検討" : u8"(3) 地盤反力度"));
    // In this section a pressure equal to q_a shows ">"; a value that
    // cannot be compared shows ">" too.
    auto resultLine = [&](double pressure) {
        if (check) {
            const std::string sign = pressure < stable.m_qa ? "<" : ">";
            // The sign goes in with the first pass, so two number slots remain for the pressure
            // and q_a. Unit 7 is taken from m_unitEq in equations and from m_unit in text lines
            // and table cells.
            return Print(Print(" _{   } = %s %s %s q_{a} = %s %s",
                               {u.m_format[9], u.m_unitEq[7], sign, u.m_format[9], u.m_unitEq[7]}),
                         {pressure, stable.m_qa});
        }
        return Print(Print(" _{   } = %s %s", {u.m_format[9], u.m_unitEq[7]}), {pressure});
    };
    const std::string allowable = Print(
        Print(J(u8"許容支持力度                                    q@_{a}    = %s %s"), {u.m_format[9], u.m_unit[7]}),
        {stable.m_qa});
    const double e = std::fabs(stable.m_e);
    // The branch follows the stored distribution and does not test e again. The sentences about
    // |e| and B/6 are fixed text, so they hold as long as the calculation chose the distribution
    // by that same rule.
    switch (static_cast<Distribution>(stable.m_distribution)) {
    case Distribution::Trapezoid: {
        if (check)
            m_file.WriteText(6, J(u8"地盤反力度"));
        m_file.WriteEquation(6, J(u8"|e|<@frac{B}{6}なので、台形分布となる。"));
        // One pattern serves both edge pressures. The first pass fills the suffix, the sign twice
        // and the force format twice; the second fills ΣV, B, M_B and B. With ΣV = 300, B = 3 and
        // M_B = 90, q_max is 300/3 + 6×90/9 = 160 and q_min is 100 - 60 = 40.
        const char8_t *form = u8"q_{%s} = @frac{ΣV_{i}}{B}%s@frac{|6M_{B}|}{B^{2}} = "
                              u8"@frac{%s}{%%5.3f}%s@frac{6×%s}{%%5.3f^{2}}";
        const std::string max = "max", min = "min", plus = "+", minus = "-";
        m_file.WriteEquation(10, Print(Print(J(form), {max, plus, u.m_format[12], plus, u.m_format[12]}),
                                       {stable.m_sumV, stable.m_baseWidth, stable.m_moment, stable.m_baseWidth}));
        m_file.WriteEquation(10, resultLine(stable.m_qMax));
        m_file.WriteBlankLines(1);
        m_file.WriteEquation(10, Print(Print(J(form), {min, minus, u.m_format[12], minus, u.m_format[12]}),
                                       {stable.m_sumV, stable.m_baseWidth, stable.m_moment, stable.m_baseWidth}));
        m_file.WriteEquation(10, resultLine(stable.m_qMin));
        m_file.WriteText(6, J(u8"ここに、"));
        m_file.WriteText(10, Print(Print(J(u8"基礎底面図心に作用するモーメント(=ΣVi･e)       M@_{B}    = %s %s･m"),
                                         {u.m_format[12], u.m_unit[9]}),
                                   {stable.m_moment}));
        if (check)
            m_file.WriteText(10, allowable);
        break;
    }
    // Both triangles share the text because the formulas use |e| and do not name the loaded edge.
    // With B = 3 and |e| = 0.6 the loaded width is x = 3×(1.5 - 0.6) = 2.7, and ΣV = 300 gives
    // q_max = 2×300/2.7 = 222.2.
    case Distribution::TriangleTowardHeel:
    case Distribution::TriangleTowardToe:
        m_file.WriteEquation(6, J(u8"|e|≧@frac{B}{6}なので、三角形分布となる。"));
        m_file.WriteText(6, J(u8"作用幅"));
        m_file.WriteEquation(10, Print(J(u8"x = 3@[@frac{B}{2}-|e|@] = 3×@[@frac{%.3f}{2}-%.3f@]"),
                                       {stable.m_baseWidth, e}));
        m_file.WriteEquation(10, Print("  = %.3f m", {stable.m_loadWidth}));
        m_file.WriteText(6, J(u8"地盤反力度"));
        m_file.WriteEquation(10, Print(Print(J(u8"q_{max} = @frac{2ΣV_{i}}{x} = @frac{2×%s}{%%.3f}"), {u.m_format[12]}),
                                       {stable.m_sumV, stable.m_loadWidth}));
        m_file.WriteEquation(10, resultLine(stable.m_qMax));
        if (check) {
            m_file.WriteText(6, J(u8"ここに、"));
            m_file.WriteText(10, allowable);
        }
        break;
    // With the resultant outside the base there is no loaded width to work with, so a sentence
    // replaces the pressure and no comparison with q_a is printed.
    case Distribution::OutsideToe:
        m_file.WriteText(6, J(u8"d<0なので、作用位置が底版外である。"));
        break;
    default:
        break;
    }
    m_file.WriteBlankLines(1);
}

// Turns the loads per metre into totals for the overhangs: the length l_2 counts twice. ΣV = 100
// and l_2 = 1.5 give V = 100×1.5×2 = 300. The force format goes in twice per equation, for the
// load and for the result.
void COutOrvin::WriteOverhangLoads(const CCenter &center)
{
    const CUnitString &u = m_unitString;
    const std::string &f = u.m_format[12];
    const std::string &unit = u.m_unit[9];
    m_file.WriteEquation(10, Print(Print(J(u8"V = ΣV_{i}×l_{2}×2 = %s×%%.3f×2 = %s %s"), {f, f, unit}),
                                   {center.m_sumV, center.m_l2, center.m_vertical}));
    m_file.WriteEquation(10, Print(Print(J(u8"H = ΣH_{i}×l_{2}×2 = %s×%%.3f×2 = %s %s"), {f, f, unit}),
                                   {center.m_sumH, center.m_l2, center.m_horizontal}));
    // The moment keeps the sign of e, unlike the checks above that work with |e|. A negative e
    // gets brackets: 100×(-0.200)×1.500×2 = -60.
    const char8_t *moment = center.m_e >= 0 ? u8"M = ΣV_{i}×e×l_{2}×2 = %s×%%.3f×%%.3f×2 = %s %s･m"
                                            : u8"M = ΣV_{i}×e×l_{2}×2 = %s×(%%.3f)×%%.3f×2 = %s %s･m";
    m_file.WriteEquation(10, Print(Print(J(moment), {f, f, unit}),
                                   {center.m_sumV, center.m_e, center.m_l2, center.m_moment}));
    m_file.WriteText(6, J(u8"ここに、"));
    m_file.WriteText(10, Print(J(u8"底版の張り出し長                                l@_{2}    = %.3f m"), {center.m_l2}));
}

// Sets out the table as two heading rows and one row per case, then fills it in a second walk over
// the cases. It repeats the comparisons from the stored values and reads no result from the
// sections before it, so a changed pass rule must be changed here too.
void COutOrvin::WriteStabilitySummary()
{
    const CUnitString &u = m_unitString;
    const bool bearing = m_inputData.m_subgradeReaction.ReactionMethod() == Subgrade::Calculated;
    // The counts are clamped as in WriteStability, so the table lists exactly the cases that were
    // written out.
    const int normal = std::clamp(m_inputData.m_caseCount[0], 0, 3);
    const int seismic = std::clamp(m_inputData.m_caseCount[1], 0, 3);
    const int columns = bearing ? 6 : 5;
    // With two normal cases and one seismic case there are 5 rows: headings in 0 and 1, normal
    // cases in 2 and 3, the seismic case in 4.
    const int rows = 2 + normal + seismic;
    m_file.WriteTitle(2, J(u8"安定照査結果一覧表"));
    // The arrays must have as many entries as columns says, since BeginTable gets the widths
    // without their length. The extra 20 in the first one is the pressure column ahead of the
    // judgement.
    const int withBearing[6] = {8, 20, 18, 15, 20, 6};
    const int without[5] = {8, 20, 18, 15, 6};
    m_file.BeginTable(bearing ? withBearing : without, columns, rows);
    m_file.DrawHorizontalRule(2, -1, -1);
    m_file.DrawHorizontalRule(2 + normal, -1, -1);
    // These rules start at column 1, so the group name in column 0 stays one cell over all its
    // cases. The rule between the groups is left out here because it has already been drawn across
    // the full width.
    for (int r = 3; r < rows; ++r)
        if (r != 2 + normal)
            m_file.DrawHorizontalRule(r, 1, -1);
    // Starts below the headings because the load-case heading covers columns 0 and 1.
    m_file.DrawVerticalRule(1, 2, -1);
    for (int c = 2; c < columns; ++c)
        m_file.DrawVerticalRule(c, -1, -1);

    m_file.SetCell(0, 0, J(u8"荷重ケース"), 1, 1, 1);
    m_file.SetCell(2, 0, J(u8"偏心量 (m)"), 1, -1, -1);
    m_file.SetCell(2, 1, "|e|    e@_{a}", 1, -1, -1);
    m_file.SetCell(3, 0, J(u8"滑動安全率"), 1, -1, -1);
    m_file.SetCell(3, 1, "F@_{s}     F@_{sa}", 1, -1, -1);
    if (bearing) {
        m_file.SetCell(4, 0, Print(J(u8"地盤反力度 (%s)"), {u.m_unit[7]}), 1, -1, -1);
        m_file.SetCell(4, 1, "q@_{ }      q@_{a}", 1, -1, -1);
    }
    // Counting from the end keeps the judgement in the last column in both layouts, with or
    // without the pressure column.
    m_file.SetCell(columns - 1, 0, J(u8"判定"), 1, -1, 1);
    // The last argument is the final row covered, 1 + normal, so two cases fill rows 2 and 3. A
    // group with no cases has no row to name and is skipped.
    if (normal > 0)
        m_file.SetCell(0, 2, J(u8"常　時"), 1, -1, 1 + normal);
    if (seismic > 0)
        m_file.SetCell(0, 2 + normal, J(u8"地震時"), 1, -1, 1 + normal + seismic);

    // The doubled percent keeps a %s for the sign through the first pass. With a number format of
    // "%.1f" the result is "%.1f %s %.1f".
    const std::string bearingForm = Print("%s %%s %s", {u.m_format[9], u.m_format[9]});
    for (int group = 0; group < 2; ++group) {
        const int count = group == 0 ? normal : seismic;
        for (int i = 0; i < count; ++i) {
            const CStable &st = m_calcData.m_caseData[group * 3 + i].m_stable;
            // The table packs the cases without gaps, while the data keeps three slots per group.
            // With two normal cases the first seismic case is read from index 3 and goes to row 4.
            const int r = 2 + group * normal + i;
            // A value that cannot be compared fails.
            const double e = std::fabs(st.m_e);
            const bool eccentricityOk = e <= st.m_ea;
            const bool slidingOk = st.m_fs >= st.m_fsa;
            // q_max equal to q_a passes here, and a NaN gives false and so OUT. The result counts
            // towards the judgement only when the pressure column is present.
            const bool bearingOk = st.m_qMax <= st.m_qa;
            const std::string eSign = eccentricityOk ? "<" : ">";
            const std::string fsSign = slidingOk ? ">" : "<";
            const std::string qSign = bearingOk ? "<" : ">";
            m_file.SetCell(1, r, m_inputData.m_condition[group * 3 + i].m_name, 0, -1, -1);
            m_file.SetCell(2, r, Print("%.3f %s %.3f", {e, eSign, st.m_ea}), 1, -1, -1);
            m_file.SetCell(3, r, Print("%.3f %s %.1f", {st.m_fs, fsSign, st.m_fsa}), 1, -1, -1);
            bool ok = eccentricityOk && slidingOk;
            if (bearing) {
                m_file.SetCell(4, r, Print(bearingForm, {st.m_qMax, qSign, st.m_qa}), 1, -1, -1);
                ok = ok && bearingOk;
            }
            m_file.SetCell(columns - 1, r, Judgement(ok), 1, -1, -1);
        }
    }
    m_file.WriteTable(7);
    m_file.WritePageBreak(1);
}

//----- the subgrade reaction with the culvert section

namespace {

// The steps of the box subgrade-reaction section; texts at margin 6,
// equations and explanation lines at margin 10.
class BoxReactionWriter
{
public:
    // Keeps references and copies nothing, so the file, the units and the reaction must outlive
    // the writer. WriteBoxReaction meets this by using it as a local object.
    BoxReactionWriter(COrvinFile &file, const CUnitString &units, const CCalcReaction &reaction)
        : m_file(file), u(units), r(reaction)
    {
    }

    // The box section's weight by the box type.
    void BoxLoad()
    {
        // Built before the branches because both box shapes end their list of symbols with it. A
        // box type that is neither shape writes nothing at all.
        const std::string concrete = Print(Print(J(u8"コンクリートの単位体積重量                      γ@_{c}  = %s %s"),
                                                 {u.m_format[10], u.m_unit[6]}),
                                           {r.m_concreteWeight});
        const char8_t *width = u8"函体幅                                          f@_{ }   = %5.3f m";
        const char8_t *height = u8"函体高                                          g@_{ }   = %5.3f m";
        const char8_t *base = u8"底版幅                                          B@_{ }   = %5.3f m";
        // The haunches fill the corners of the hollow, so their area is added back. Two right
        // triangles with legs h_T make 2×0.5×h_T^2 = h_T^2, and likewise for h_L. With f = g = 3,
        // f_1 = g_1 = 2.4 and both haunches 0.2, the area is 9 - 5.76 + 0.04 + 0.04 = 3.32.
        if (static_cast<Hollow>(r.m_boxType) == Hollow::Rectangle) {
            m_file.WriteEquation(10, J(u8"W = (f･g-f_{1}･g_{1}+h_{T}^{2}+h_{L}^{2})･B･γ_{c}"));
            const std::string form =
                Print(J(u8"  = (%%.3f×%%.3f-%%.3f×%%.3f+%%.3f^{2}+%%.3f^{2})×%%.3f×%s"), {u.m_format[10]});
            // Eight values fill the slots by position: the outer size, the hollow, both haunches,
            // B and the unit weight. The weight on the next line is the stored one.
            m_file.WriteEquation(10, Print(form, {r.m_boxWidth, r.m_boxHeight, r.m_hollowWidth, r.m_hollowHeight,
                                                  r.m_haunchTop, r.m_haunchBottom, r.m_baseWidth, r.m_concreteWeight}));
            m_file.WriteEquation(10, ResultLine(r.m_boxWeight));
            m_file.WriteText(6, J(u8"ここに、"));
            LengthLine(width, r.m_boxWidth);
            LengthLine(height, r.m_boxHeight);
            LengthLine(u8"中空部幅                                        f@_{1}   = %5.3f m", r.m_hollowWidth);
            LengthLine(u8"中空部高                                        g@_{1}   = %5.3f m", r.m_hollowHeight);
            LengthLine(u8"上部ハンチ高                                    h@_{T}   = %5.3f m", r.m_haunchTop);
            LengthLine(u8"下部ハンチ高                                    h@_{L}   = %5.3f m", r.m_haunchBottom);
            LengthLine(base, r.m_baseWidth);
            m_file.WriteText(10, concrete);
        } else if (static_cast<Hollow>(r.m_boxType) == Hollow::Circle) {
            m_file.WriteEquation(10, J(u8"W = (f･g-π･r^{2})･B･γ_{c}"));
            // The weight is computed with π, so π stands in the formula too.
            const std::string form = Print(J(u8"  = (%%.3f×%%.3f-π×%%.3f^{2})×%%.3f×%s"), {u.m_format[10]});
            m_file.WriteEquation(
                10, Print(form, {r.m_boxWidth, r.m_boxHeight, r.m_hollowRadius, r.m_baseWidth, r.m_concreteWeight}));
            m_file.WriteEquation(10, ResultLine(r.m_boxWeight));
            m_file.WriteText(6, J(u8"ここに、"));
            LengthLine(width, r.m_boxWidth);
            LengthLine(height, r.m_boxHeight);
            LengthLine(u8"中空部半径                                      r@_{ }   = %5.3f m", r.m_hollowRadius);
            LengthLine(base, r.m_baseWidth);
            m_file.WriteText(10, concrete);
        }
    }

    // The retaining wall standing on the box, when it weighs anything.
    void RetainingWall()
    {
        // LoadSummary tests the same condition, so the wall's calculation and its row in the table
        // appear or vanish together.
        if (r.m_wallWeight > 0) {
            m_file.WriteText(6, J(u8"土留壁"));
            // Unequal widths are averaged: 0.3 and 0.5 with h_0 = 2 and f = 3 give 0.5×0.8×2×3 =
            // 2.4 m3 before the unit weight. The comparison is exact, so widths that differ only
            // beyond the printed decimals still take this form.
            if (r.m_wallTopWidth != r.m_wallBottomWidth) {
                m_file.WriteEquation(10, J(u8"W = 0.5×(B_{T}+B_{L})･h_{0}･f･γ_{c}"));
                m_file.WriteEquation(10, Print(Print(J(u8"  = 0.5×(%%.3f+%%.3f)×%%.3f×%%.3f×%s"), {u.m_format[10]}),
                                               {r.m_wallTopWidth, r.m_wallBottomWidth, r.m_wallHeight, r.m_boxWidth,
                                                r.m_concreteWeight}));
            } else {
                m_file.WriteEquation(10, J(u8"W = B_{0}･h_{0}･f･γ_{c}"));
                m_file.WriteEquation(10, Print(Print(J(u8"  = %%.3f×%%.3f×%%.3f×%s"), {u.m_format[10]}),
                                               {r.m_wallTopWidth, r.m_wallHeight, r.m_boxWidth, r.m_concreteWeight}));
            }
            m_file.WriteEquation(10, ResultLine(r.m_wallWeight));
            m_file.WriteText(6, J(u8"ここに、"));
            // Repeats the test from above so that the list explains B_T and B_L or B_0, whichever
            // the formula used.
            if (r.m_wallTopWidth != r.m_wallBottomWidth) {
                LengthLine(u8"土留壁上部幅                                    B@_{T}   = %5.3f m", r.m_wallTopWidth);
                LengthLine(u8"土留壁下部幅                                    B@_{L}   = %5.3f m", r.m_wallBottomWidth);
            } else {
                LengthLine(u8"土留壁幅                                        B@_{0}   = %5.3f m", r.m_wallTopWidth);
            }
            LengthLine(u8"土留壁高                                        h@_{0}   = %5.3f m", r.m_wallHeight);
            m_file.WriteBlankLines(1);
        }
    }

    // The table of the soil above the box, when it weighs anything.
    void SoilAbove()
    {
        const CSoilWeight &soil = r.m_soil;
        if (soil.m_weight > 0) {
            // A null block array or a negative count leaves n at 0, and the table then holds just
            // its heading row and the total.
            const int n = soil.m_blocks ? std::max(soil.m_count, 0) : 0;
            m_file.WriteText(6, J(u8"土砂自重(函体上部)"));
            const int widths[2] = {50, 10};
            m_file.BeginTable(widths, 2, n + 2);
            m_file.DrawVerticalRule(1, -1, -1);
            for (int row = 1; row < n + 2; ++row)
                m_file.DrawHorizontalRule(row, -1, -1);
            m_file.SetCell(0, 0, J(u8"算式"), 1, -1, -1);
            m_file.SetCell(1, 0, Print(J(u8"重量(%s)"), {u.m_unit[9]}), 1, -1, -1);
            for (int k = 0; k < n; ++k) {
                const CBlock &b = soil.m_blocks[k];
                // The block type decides how many sizes are used: two for a rectangle or triangle,
                // three for a trapezoid. Sizes 1, 2 and 0.5 in a trapezoid give (1+2)×0.5×0.5 =
                // 0.75, then times the box width. Another type leaves this cell empty while its
                // weight is still printed.
                std::string formula;
                if (b.m_type == CBlock::Rectangle)
                    formula = Print(Print(J(u8" %%5.3f       ×%%5.3f     ×%%5.3f×%s"), {u.m_format[10]}),
                                    {b.m_size[0], b.m_size[1], r.m_boxWidth, b.m_unitWeight});
                else if (b.m_type == CBlock::Triangle)
                    formula = Print(Print(J(u8" %%5.3f       ×%%5.3f×0.5×%%5.3f×%s"), {u.m_format[10]}),
                                    {b.m_size[0], b.m_size[1], r.m_boxWidth, b.m_unitWeight});
                else if (b.m_type == CBlock::Trapezoid)
                    formula = Print(Print(J(u8"(%%5.3f+%%5.3f)×%%5.3f×0.5×%%5.3f×%s"), {u.m_format[10]}),
                                    {b.m_size[0], b.m_size[1], b.m_size[2], r.m_boxWidth, b.m_unitWeight});
                m_file.SetCell(0, 1 + k, formula, 0, -1, -1);
                m_file.SetCell(1, 1 + k, Print(u.m_format[12], {b.m_weight}), 2, -1, -1);
            }
            m_file.SetCell(0, n + 1, J(u8"合計"), 1, -1, -1);
            // The total is the stored sum and is not added up from the rows, so the blocks must
            // agree with m_weight.
            m_file.SetCell(1, n + 1, Print(u.m_format[12], {soil.m_weight}), 2, -1, -1);
            m_file.WriteTable(6);
        }
    }

    // The gate-column load, the overhang load and the uplift.
    void PointLoads()
    {
        const std::string loadLine = Print("N = %s %s", {u.m_format[12], u.m_unit[9]});
        if (r.m_gateLoad > 0) {
            m_file.WriteText(6, J(u8"門柱荷重"));
            m_file.WriteEquation(10, Print(loadLine, {r.m_gateLoad}));
            m_file.WriteBlankLines(1);
        }
        // Written even at zero, unlike the gate load and the uplift around it; the table in
        // LoadSummary treats it the same way.
        m_file.WriteText(6, J(u8"胸壁部荷重"));
        m_file.WriteEquation(10, Print(loadLine, {r.m_wallPartLoad}));
        m_file.WriteBlankLines(1);
        // The uplift is stored as a positive amount and gets its minus sign on output. With f = 3,
        // B = 4, H_w1 = 2 and γ_w = 10 the line shows -240.
        if (r.m_upliftLoad > 0) {
            m_file.WriteText(6, J(u8"揚圧力"));
            m_file.WriteEquation(10, J(u8"N = -f･B･H_{w1}･γ_{w}"));
            m_file.WriteEquation(10, Print(Print(J(u8"  = -%%.3f×%%.3f×%%.3f×%s"), {u.m_format[10]}),
                                           {r.m_boxWidth, r.m_baseWidth, r.m_backDepth, r.m_waterWeight}));
            m_file.WriteEquation(10, ResultLine(-r.m_upliftLoad));
            m_file.WriteBlankLines(1);
        }
    }

    // "ii) 荷重集計": the table of the loads and their sum.
    void LoadSummary()
    {
        m_file.WriteText(6, J(u8"ii) 荷重集計"));
        struct Row {
            const char8_t *name;
            double load;
        };
        // Collects the rows first because their number sets the table size. Optional loads use the
        // same tests as the sections that explain them. The names point to string literals, so
        // keeping bare pointers is sound.
        std::vector<Row> rows{{u8"函体部荷重", r.m_boxWeight}};
        if (r.m_wallWeight > 0)
            rows.push_back({u8"土留壁", r.m_wallWeight});
        if (r.m_soil.m_weight > 0)
            rows.push_back({u8"土砂重量", r.m_soil.m_weight});
        if (r.m_gateLoad > 0)
            rows.push_back({u8"門柱荷重", r.m_gateLoad});
        rows.push_back({u8"胸壁部荷重", r.m_wallPartLoad});
        if (r.m_upliftLoad > 0)
            rows.push_back({u8"揚圧力", -r.m_upliftLoad});
        // The sum comes from the calculation, with the uplift expected in it as a deduction, to
        // match the negative row above. It must stay last in the list.
        rows.push_back({u8"合計", r.m_sumLoad});
        const int widths[2] = {26, 14};
        // One more than the list for the heading row, which is also why entry k is written to row
        // k + 1.
        const int count = static_cast<int>(rows.size()) + 1;
        m_file.BeginTable(widths, 2, count);
        m_file.DrawVerticalRule(1, -1, -1);
        for (int row = 1; row < count; ++row)
            m_file.DrawHorizontalRule(row, -1, -1);
        m_file.SetCell(1, 0, Print(J(u8"荷重(%s)"), {u.m_unit[9]}), 1, -1, -1);
        for (size_t k = 0; k < rows.size(); ++k) {
            m_file.SetCell(0, static_cast<int>(k) + 1, J(rows[k].name), 1, -1, -1);
            m_file.SetCell(1, static_cast<int>(k) + 1, Print(u.m_format[12], {rows[k].load}), 2, -1, -1);
        }
        m_file.WriteTable(10);
        m_file.WriteBlankLines(1);
    }

    // "iii) 地盤反力の算出": the base area and the uniform reaction.
    void Reaction()
    {
        m_file.WriteText(6, J(u8"iii) 地盤反力の算出"));
        m_file.WriteText(6, J(u8"底面積"));
        m_file.WriteEquation(10, J(u8"A = (2×l_{2}+f)×B"));
        // The base takes in the box width and an overhang on both sides. With l_2 = 1.5, f = 3 and
        // B = 4 the area is (3+3)×4 = 24 m2, and a load sum of 480 then gives q = 20.
        m_file.WriteEquation(10, Print(J(u8"  = (2×%.3f+%.3f)×%.3f"), {r.m_l2, r.m_boxWidth, r.m_baseWidth}));
        m_file.WriteEquation(10, Print("  = %.3f m^{2}", {r.m_area}));
        m_file.WriteBlankLines(1);
        m_file.WriteText(6, J(u8"地盤反力"));
        m_file.WriteEquation(10, "q = @frac{" + J(u8"ΣW") + "}{A}");
        m_file.WriteEquation(10, Print(Print("  = @frac{%s}{%%.3f}", {u.m_format[12]}), {r.m_sumLoad, r.m_area}));
        m_file.WriteEquation(10, Print(Print("  = %s %s", {u.m_format[9], u.m_unitEq[7]}), {r.m_reaction}));
    }

private:
    // Puts the force format and unit in first, then the load, so every result line follows the
    // chosen unit system.
    std::string ResultLine(double load) const { return Print(Print("  = %s %s", {u.m_format[12], u.m_unit[9]}), {load}); }
    // The label doubles as the format and must hold exactly one number slot for value.
    void LengthLine(const char8_t *label, double value) { m_file.WriteText(10, Print(J(label), {value})); }

    COrvinFile &m_file;
    const CUnitString &u;
    const CCalcReaction &r;
};

}

// Runs the steps in the order of the printed numbering, i) loads, ii) sum, iii) reaction. The step
// methods write straight to the file, so the order of the calls is the order on the page.
void COutOrvin::WriteBoxReaction(const CCalcReaction &r)
{
    BoxReactionWriter w(m_file, m_unitString, r);
    m_file.WriteText(6, J(u8"地盤反力の算出は、胸壁部全体(函体部を含む)全荷重を胸壁全体底面積で除した等分布荷重として"
                          u8"算出を行う。"));
    m_file.WriteBlankLines(1);
    m_file.WriteText(6, J(u8"i) 荷重算出"));
    m_file.WriteText(6, J(u8"函体部荷重(簡便的に胸壁底版長を函体部長さとする)"));
    w.BoxLoad();
    m_file.WriteBlankLines(1);
    // The drawing is made before the report refers to it by the same name. Each case uses this one
    // name, which works because the picture depends on the input box shape and not on the case.
    DrawBoxFigure(m_file.GetFolder(), "ZuChap3_5_1.dxf");
    m_file.WriteFigure("ZuChap3_5_1.dxf", 12, 10, 6);
    m_file.WriteBlankLines(1);
    w.RetainingWall();
    w.SoilAbove();
    m_file.WritePageBreak(1);
    w.PointLoads();
    w.LoadSummary();
    w.Reaction();
}

// The drawing is done in the callback handed to RunFigure: model points go into CScaling, Fit
// turns them into sheet coordinates, and lines and dimensions are then drawn from the fitted
// points. The dimension texts show the input sizes, not lengths measured on the sheet.
std::string COutOrvin::DrawBoxFigure(const std::string &folder, const std::string &fileName)
{
    const CBoxShape &box = m_inputData.m_boxShape;
    const Hollow type = box.SectionType();
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        dxf.SetExtents(0, 0, 635, 635);
        dxf.m_dTextHeight = 20;
        CScaling scaling;
        scaling.m_flags = CScaling::AlignLeft;
        // The drawing area is 495 by 495 on a sheet of 635 by 635. The 120 left free on one side
        // in each direction holds the dimension lines, which stand 40 and 80 away from the
        // outline.
        scaling.m_rect = {120, 20, 615, 515};
        CDoublePoint outline[4] = {CDoublePoint(0, 0), CDoublePoint(0, -box.m_g), CDoublePoint(box.m_f, -box.m_g),
                                   CDoublePoint(box.m_f, 0)};
        const int body = scaling.AddPolyline(outline, 4, false);
        // Stays -1 when the box has neither hollow shape. The index is used below under the same
        // type tests that set it, so -1 does not reach m_points.
        int hollow = -1;
        if (type == Hollow::Rectangle) {
            // Centres the hollow in the outline. With f = g = 3 and f_1 = g_1 = 2.4, x runs from
            // 0.3 to 2.7, yl is -0.3 and yu is -2.7. hL cuts the corners on yl and hT those on yu.
            const double x0 = (box.m_f - box.m_f1) / 2, x1 = x0 + box.m_f1;
            const double yl = -(box.m_g - box.m_g1) / 2, yu = yl - box.m_g1;
            const double hT = box.m_hT, hL = box.m_hL;
            // Points 0 to 7 run round the hollow with its haunches. Points 8 to 11 are square
            // corners for the height and width dimensions, which need the full size without the
            // cuts. Changing the order breaks the indices used after Fit.
            CDoublePoint p[12] = {CDoublePoint(x0 + hL, yl), CDoublePoint(x0, yl - hL), CDoublePoint(x0, yu + hT),
                                  CDoublePoint(x0 + hT, yu), CDoublePoint(x1 - hT, yu), CDoublePoint(x1, yu + hT),
                                  CDoublePoint(x1, yl - hL), CDoublePoint(x1 - hL, yl), CDoublePoint(x0, yl),
                                  CDoublePoint(x0, yu),      CDoublePoint(x0, yu),      CDoublePoint(x1, yu)};
            hollow = scaling.AddPolyline(p, 12, false);
        } else if (type == Hollow::Circle) {
            // A circle is carried through the scaling as its centre and one point on the rim, from
            // which the drawn radius is found again later.
            CDoublePoint p[2] = {CDoublePoint(box.m_f / 2, -box.m_g / 2),
                                 CDoublePoint(box.m_f / 2 + box.m_f1 / 2, -box.m_g / 2)};
            hollow = scaling.AddPolyline(p, 2, false);
        }
        // Outline and hollow must both be added before this call, so that they share one scale,
        // and the points are read back after it.
        scaling.Fit();

        const CScaling::POINT *o = scaling.m_points[body];
        for (int i = 0; i < 4; ++i)
            dxf.Line(o[i].x, o[i].y, o[(i + 1) % 4].x, o[(i + 1) % 4].y);
        dxf.Dimension(0x2010, 80, F::Fixed3(box.m_g), o[0].x, o[0].y, o[1].x, o[1].y, 0, 0);
        dxf.Dimension(0x10, 80, F::Fixed3(box.m_f), o[1].x, o[1].y, o[2].x, o[2].y, 0, 0);
        if (type == Hollow::Rectangle) {
            const CScaling::POINT *h = scaling.m_points[hollow];
            // The modulo closes the ring at point 7 and keeps the four dimension points out of the
            // drawn outline.
            for (int i = 0; i < 8; ++i)
                dxf.Line(h[i].x, h[i].y, h[(i + 1) % 8].x, h[(i + 1) % 8].y);
            dxf.Dimension(0x2010, 0, F::Fixed3(box.m_g1), h[8].x, h[8].y, h[9].x, h[9].y, o[0].x - 40, o[0].y);
            dxf.Dimension(0x10, 0, F::Fixed3(box.m_f1), h[10].x, h[10].y, h[11].x, h[11].y, o[1].x, o[1].y + 40);
            // Without a haunch the two corner points fall together, and there would be no length
            // to dimension.
            if (box.m_hT > 0)
                dxf.Dimension(0x4020, 0, F::Fixed3(box.m_hT), h[2].x, h[2].y, h[3].x, h[3].y, h[3].x + 40, h[3].y);
            if (box.m_hL > 0)
                dxf.Dimension(0x2010, 0, F::Fixed3(box.m_hL), h[6].x, h[6].y, h[7].x, h[7].y, h[7].x - 40, h[7].y);
        } else if (type == Hollow::Circle) {
            const CScaling::POINT *h = scaling.m_points[hollow];
            // Measured between the fitted points, so the circle has the same scale as the outline.
            // The distance is taken in double and rounded to the nearest whole sheet unit.
            const int radius =
                static_cast<int>(std::lround(std::hypot(double(h[1].x - h[0].x), double(h[1].y - h[0].y))));
            dxf.Circle(h[0].x, h[0].y, radius);
            // The radius line is drawn once in each direction, so that both of its ends are
            // treated alike.
            dxf.LineWithArrow(h[0].x, h[0].y, h[1].x, h[1].y);
            dxf.LineWithArrow(h[1].x, h[1].y, h[0].x, h[0].y);
            dxf.Text((h[0].x + h[1].x) / 2, (h[0].y + h[1].y) / 2, F::Fixed3(box.m_r), 16, 0);
        }
    });
}
