// Chapter 2, section "土圧の計算": the case and face driver and the text
// writers of the derivations (failure angle, coefficients, converted
// surcharge, trial wedge, seismic pressure at rest).
#include "calc/report/COutOrvin.h"

#include "calc/report/ReportPrint.h"
#include "calc/report/ReportText.h"

#include <algorithm>
#include <cmath>

using reporttext::Fill;
using reporttext::J;
using reportprint::TrimLeft;

namespace {

using F = COrvinFile;

// Method lines of a case, by method code.
const char8_t *const kNormalMethodText[3] = {
    u8"土圧は換算荷重を考慮した静止土圧により算定する。",
    u8"土圧は換算荷重を考慮したクーロン土圧により算定する。",
    u8"土圧は試行くさび法により算定する。",
};
// Indexed by the same method code as the normal table, so both need their three entries in the
// same order. The last entry, the trial wedge, reads the same in both.
const char8_t *const kSeismicMethodText[3] = {
    u8"土圧は地震時静止土圧により算定する。",
    u8"土圧は地震時主働土圧により算定する。",
    u8"土圧は試行くさび法により算定する。",
};
// Indexed by the face number of the loop in WriteEarthPressure: 0 is the virtual back face, 1 the
// stem of the wall.
const char8_t *const kFaceSubtitle[2] = {u8"(1) 仮想背面に作用させる場合", u8"(2) たて壁に作用させる場合"};

// Printed without decimals, so an angle of 63.4 appears here as 63°, while the derivation in
// WriteAngleDerivation shows three decimals.
const char8_t *const kOmegaLine = u8"背面土砂の主働崩壊角(常時)                  ω  =  %.0f°";
const char8_t *const kK0Line = u8"静止土圧係数                                    K@_{0}    = %5.3f";
// Holds no number to fill in. The ground surface is taken as level, which is why the lines with
// numbers drop β although the formulas above them still carry it.
const char8_t *const kBetaLine = u8"地表面と水平面とのなす角                              β@_{ }   =  0.0°と仮定する";
const char8_t *const kAlphaVirtual = u8"仮想背面と鉛直面とのなす角                            α@_{ }   = %4.1f°";
const char8_t *const kAlphaWall = u8"たて壁背面と鉛直面とのなす角                          α@_{ }   = %4.1f°";
const char8_t *const kPhiLine = u8"背面土砂の内部摩擦角                                  φ@_{ }   = %4.1f°";

// A failure-angle derivation: the heading, the formula of cot(ω-β), the
// numbers put in (the tan term, then the sec term given), cot(ω-β), ω from
// it, and the heading of the explanation lines.
void WriteAngleDerivation(COrvinFile &file, const char8_t *formula, double phi, double delta, double alpha,
                          const std::string &secTerm, double cot, double angle)
{
    // The cotangent and the angle come in ready from the calculation; nothing is worked out here,
    // so the caller must pass a pair that belongs together. The sec term also arrives with its
    // numbers already put in, because its shape differs between the normal and the seismic
    // formula.
    file.WriteText(8, J(u8"主働崩壊角"));
    file.WriteEquation(10, J(formula));
    file.WriteEquation(10, Fill("           = -tan(%.1f+%.1f+%.1f)", {phi, delta, alpha}));
    // Indented deeper than the tan line because it continues the same sum on a second line.
    file.WriteEquation(24, secTerm);
    file.WriteEquation(10, Fill("           = %.5f", {cot}));
    file.WriteBlankLines(1);
    // With β = 0 the "+β" of the formula has no counterpart in the numbers. For example, a
    // cotangent of 0.50000 gives tan^-1(1/0.5), and the next line then reads 63.435.
    file.WriteEquation(10, Fill(J(u8"ω = tan^{-1} @[@frac{1}{cot(ω-β)}@]+β = tan^{-1}@frac{1}{%.5f}"), {cot}));
    file.WriteEquation(10, Fill("   = %.3f", {angle}));
    file.WriteBlankLines(1);
    // Leaves the explanation list open: the caller has to go on directly with the lines for φ, α,
    // β and δ.
    file.WriteText(8, J(u8"ここに、"));
}

// One face of a case in "土圧の計算", by the face's method; the figures are
// drawn into the report folder and referenced where they stand.
class FaceWriter
{
public:
    // The case number becomes the tail of the figure names, so case 2 gives "2.dxf". The object
    // keeps references into the report and must not outlive it; WriteEarthPressure makes a new one
    // for each face.
    FaceWriter(COutOrvin &report, int face, int number)
        : out(report), file(report.m_file), folder(report.m_file.GetFolder()), m_face(face),
          m_number(F::FormatInt("%d.dxf", number)), soil(report.m_inputData.m_soilData),
          inputAtRest(soil.m_normalMethod == CSoilPressure::AtRest),
          angleCalculated(soil.AngleCalculated())
    {
    }

    // The branch follows the method stored with the face's result, not the one in the input, and
    // also needs the matching result to be present. If neither an at-rest, an active nor a wedge
    // result fits, nothing is written for the face.
    void Normal(const CSoilPressure &sp, const std::string &label)
    {
        // Prefix, face label and case number together make the name: the stem face of case 1 gives
        // "ZuChap2_3-たて壁作用1.dxf". Drawing and reference must use the same string.
        const std::string converted = F::FormatStr("ZuChap2_3-%s", label) + m_number;
        const std::string pressure = F::FormatStr("ZuChap2_3Doatu-%s", label) + m_number;
        if (sp.m_normalMethod == CSoilPressure::AtRest && sp.m_rest) {
            AtRest(converted, pressure, *sp.m_rest, inputAtRest);
        } else if (sp.m_normalMethod == CSoilPressure::Active && sp.m_coulomb) {
            const CCoulombSoil &c = *sp.m_coulomb;
            // The angle is shown one way or the other: derived in full here when it was
            // calculated, or stated as a single ω line by ConvertedPart when it was not. The two
            // conditions have to stay opposite, or ω would appear twice or not at all.
            if (angleCalculated)
                out.WriteFailureAngle(c);
            ConvertedPart(converted, c.m_converted, !angleCalculated);
            out.WriteActiveCoefficient(c);
            // ConvertedPart has already ended its own page, so the coefficient stands on a page
            // between the converted surcharge and the pressure figure.
            file.WritePageBreak(1);
            PressureFigure(pressure, c.m_strength);
            // The input can ask for pressure at rest while this face carries an active result. K0
            // is then still listed, since it belongs to the chosen input method.
            if (inputAtRest)
                K0Line();
            out.WritePressureTables(c.m_strength, "", 1);
        } else if (sp.m_normalMethod == CSoilPressure::TrialWedge && sp.m_tryWedge) {
            WedgePart(F::FormatStr("ZuChap2_3Wedge-%s", label) + m_number, *sp.m_tryWedge);
        }
    }

    // Works like Normal, but on the seismic method of the result. The wedge branch reads the same
    // m_tryWedge member as the normal case; WriteWedgeResult tells the two apart by the wedge's
    // kind.
    void Seismic(const CSoilPressure &sp, const std::string &label)
    {
        const std::string pressure = F::FormatStr(J(u8"ZuChap2_3Doatu-地震時%s"), label) + m_number;
        if (sp.m_seismicMethod == CSoilPressure::Active && sp.m_activeE) {
            const CActivePressureE &a = *sp.m_activeE;
            SeismicActive(F::FormatStr(J(u8"地震時主働%s"), label) + m_number, a);
            file.WritePageBreak(1);
            PressureFigure(pressure, a.m_strength);
            out.WritePressureTables(a.m_strength, "E", 0);
        } else if (sp.m_seismicMethod == CSoilPressure::TrialWedge && sp.m_tryWedge) {
            WedgePart(F::FormatStr("ZuChap2_3Wedge-%s", label) + m_number, *sp.m_tryWedge);
        } else if (sp.m_seismicMethod == CSoilPressure::AtRest && sp.m_restE) {
            // Passes the front part of the name without number and extension, because
            // SeismicAtRest builds three converted-soil figure names from it.
            SeismicAtRest(*sp.m_restE, F::FormatStr(J(u8"地震時静止%s"), label), pressure);
        }
    }

private:
    // The seismic pressure at rest in its four steps.
    void SeismicAtRest(const CRestSoilE &r, const std::string &prefix, const std::string &pressure)
    {
        // Steps i to iii each show one of the pressures that step iv combines, so their order
        // follows the formula in WriteRestPressureE. Only step i draws a pressure figure; the
        // active steps give tables alone.
        file.WriteText(8, J(u8"i) 常時静止土圧"));
        // The K0 line is asked for whatever the input method is, because this step rests on K0 in
        // every case.
        AtRest(prefix + J(u8"常時静止") + m_number, pressure, r.m_rest, true);
        file.WritePageBreak(1);

        file.WriteText(8, J(u8"ii) 常時主働土圧"));
        // With an angle that was not calculated, both the derivation and the second converted-soil
        // figure are left out. The reader still finds ω in step i, where AtRest always prints it.
        if (angleCalculated) {
            out.WriteFailureAngle(r.m_coulomb);
            ConvertedPart(prefix + J(u8"常時主働") + m_number, r.m_coulomb.m_converted, false);
        }
        out.WriteActiveCoefficient(r.m_coulomb);
        // The letters handed to the tables, none in step i, "N" here and "E" in step iii, match
        // the terms P1, PN1 and PE1 of the closing formula. Change them together.
        out.WritePressureTables(r.m_coulomb.m_strength, "N", 0);
        file.WritePageBreak(1);

        file.WriteText(6, J(u8"iii) 地震時主働土圧"));
        // Unlike step ii, this derives the failure angle without looking at angleCalculated.
        SeismicActive(prefix + J(u8"主働") + m_number, r.m_active);
        out.WritePressureTables(r.m_active.m_strength, "E", 0);
        file.WritePageBreak(1);

        file.WriteText(6, J(u8"iv) 地震時静止土圧"));
        out.WriteRestPressureE(r);
    }

    // The pressure at rest: converted surcharge, pressure figure and tables.
    void AtRest(const std::string &converted, const std::string &pressure, const CRestSoil &r, bool k0Line)
    {
        // The pressure at rest has no failure-angle derivation of its own, so the ω line is always
        // requested to state the angle used for converting the surcharge.
        ConvertedPart(converted, r.m_converted, true);
        PressureFigure(pressure, r.m_strength);
        if (k0Line)
            K0Line();
        out.WritePressureTables(r.m_strength, "", 1);
    }

    // The seismic active failure angle, converted surcharge and coefficients.
    void SeismicActive(const std::string &converted, const CActivePressureE &a)
    {
        // The angle comes first because the surcharge is converted with it. ConvertedPart ends the
        // page, so the coefficients that follow start on a new one.
        out.WriteSeismicFailureAngle(a);
        ConvertedPart(converted, a.m_converted, false);
        out.WriteSeismicCoefficient(a);
    }

    // The converted-soil figure, the ω line where the angle is not derived,
    // the converted surcharge and a page break.
    void ConvertedPart(const std::string &name, const CConvertedSoil &converted, bool omegaLine)
    {
        // The drawing is made under the same name that the next line refers to; keep the two calls
        // paired and in this order.
        out.DrawConvertedSoilFigure(folder, name, converted);
        file.WriteFigure(name, 20, 4, 6);
        if (omegaLine) {
            file.WriteText(8, J(u8"ここに、"));
            file.WriteText(12, Fill(J(kOmegaLine), {converted.m_angle}));
        }
        out.WriteConvertedSurcharge(converted);
        file.WritePageBreak(1);
    }

    // Ends without a page break so that the K0 line and the pressure tables can follow below the
    // figure. The face number goes to the drawing, as the two faces are drawn for different
    // surfaces.
    void PressureFigure(const std::string &name, const CSoilStrength &strength)
    {
        out.DrawPressureFigure(folder, name, strength, m_face);
        file.WriteFigure(name, 17, 10, 6);
    }

    // Writes no page break of its own; the loop in WriteEarthPressure closes the page after each
    // face.
    void WedgePart(const std::string &name, const CTryWedge &wedge)
    {
        out.DrawWedgeFigure(folder, name, wedge);
        file.WriteFigure(name, 20, 4, 6);
        out.WriteWedgeResult(wedge);
    }

    // K0 is taken from the input soil data, not from the calculated result of the face.
    void K0Line() { file.WriteText(12, Fill(J(kK0Line), {soil.m_K0})); }

    COutOrvin &out;
    COrvinFile &file;
    const std::string folder;
    const int m_face;
    const std::string m_number;
    // Has to stay declared before the two flags below: members are initialised in declaration
    // order, and both flags are read through this reference in the constructor.
    const CSoilData &soil;
    // Describes the input only. A face's own m_normalMethod may differ, which is why Normal tests
    // the two separately.
    const bool inputAtRest;
    const bool angleCalculated;
};

}

// Goes through the normal cases (group 0) and then the seismic ones (group 1). Each case gets a
// title and a method line, then both faces, each under its subtitle and handed to a FaceWriter.
// With no cases in either group only the section title is written.
void COutOrvin::WriteEarthPressure()
{
    const CInputData &in = m_inputData;
    // These labels end up in the figure names. The wedge figures of both groups share one prefix,
    // so the label alone keeps the normal and seismic drawing of the same case from overwriting
    // each other; the rows must therefore stay different.
    const std::string faceLabels[2][2] = {{J(u8"常時仮想背面"), J(u8"たて壁作用")}, {J(u8"仮想背面"), J(u8"たて壁")}};
    m_file.WriteTitle(2, J(u8"土圧の計算"));
    for (int group = 0; group < 2; ++group) {
        const int method = group == 0 ? in.m_soilData.m_normalMethod : in.m_soilData.m_seismicMethod;
        // The limit of three matches the storage, where each group owns three slots. A fourth
        // normal case would read the first seismic one, and a negative count is treated as none.
        for (int i = 0; i < std::clamp(in.m_caseCount[group], 0, 3); ++i) {
            m_file.WriteTitle(3, CaseTitle(group, i));
            // Protects the lookup in the three-entry tables. An unknown code only loses the method
            // line; the faces are still processed.
            if (method >= 0 && method <= 2)
                m_file.WriteText(10, J((group == 0 ? kNormalMethodText : kSeismicMethodText)[method]));
            for (int face = 0; face < 2; ++face) {
                // Slots 0 to 2 hold the normal cases and 3 to 5 the seismic ones, so the second
                // seismic case (group 1, i = 1) is slot 4.
                const CSoilPressure &sp = m_calcData.m_caseData[group * 3 + i].m_soilPressure[face];
                m_file.WriteText(8, J(kFaceSubtitle[face]));
                FaceWriter writer(*this, face, i + 1);
                if (group == 0)
                    writer.Normal(sp, faceLabels[0][face]);
                else
                    writer.Seismic(sp, faceLabels[1][face]);
                m_file.WritePageBreak(1);
            }
        }
    }
}

// Writes the wedge table for every kind, then, for the four known kinds, the force P, its two
// components and the list of symbols. All values come from the calculated wedge; only their
// presentation is decided here.
void COutOrvin::WriteWedgeResult(const CTryWedge &w)
{
    const CUnitString &u = m_unitString;
    const std::string &force = u.m_format[12];
    const std::string &forceUnit = u.m_unit[9];

    // Four columns by three rows: names, symbols with units, values. The horizontal rule at 2
    // parts the two heading rows from the values.
    const int widths[4] = {14, 14, 14, 14};
    m_file.BeginTable(widths, 4, 3);
    for (int c = 1; c < 4; ++c)
        m_file.DrawVerticalRule(c, -1, -1);
    m_file.DrawHorizontalRule(2, -1, -1);
    const char8_t *head[4] = {u8"すべり角", u8"土砂重量", u8"載荷重", u8"くさび重量"};
    for (int c = 0; c < 4; ++c)
        m_file.SetCell(c, 0, J(head[c]), 1, -1, -1);
    m_file.SetCell(0, 1, J(u8"ω (度)"), 1, -1, -1);
    m_file.SetCell(1, 1, F::FormatStr("W@_{s} (%s)", forceUnit), 1, -1, -1);
    m_file.SetCell(2, 1, F::FormatStr("W@_{q} (%s)", forceUnit), 1, -1, -1);
    m_file.SetCell(3, 1, F::FormatStr("W (%s)", forceUnit), 1, -1, -1);
    m_file.SetCell(0, 2, Fill("%.3lf", {w.m_angle}), 2, -1, -1);
    m_file.SetCell(1, 2, Fill(force, {w.m_soilWeight}), 2, -1, -1);
    m_file.SetCell(2, 2, Fill(force, {w.m_loadWeight}), 2, -1, -1);
    m_file.SetCell(3, 2, Fill(force, {w.m_weight}), 2, -1, -1);
    m_file.WriteTable(14);
    // Kinds 1 and 2 are the normal faces, 3 and 4 the seismic ones with
    // cohesion and kh; any other kind has nothing to derive.
    const bool withoutCohesion = w.m_type == 1 || w.m_type == 2;
    const bool withCohesion = w.m_type == 3 || w.m_type == 4;
    if (!withoutCohesion && !withCohesion)
        return;
    m_file.WriteBlankLines(1);

    if (withoutCohesion) {
        // Formats are filled in two passes. The first puts the unit system's own number format in
        // place of %s and turns %% into %; the second puts in the values. With a force format of
        // "%.1f" the first pass leaves "%.1f×sin(%.3f-%.3f)". Single and double percent signs must
        // therefore be kept apart.
        const std::string t = Fill(J(u8"P_{ } = @frac{Wsin(ω-φ)}{cos(ω-φ-α-δ)} = "
                                     u8"@frac{%s×sin(%%.3f-%%.3f)}{cos(%%.3f-%%.3f-%%.3f-%%.3f)}"),
                                   {force});
        m_file.WriteEquation(14, Fill(t, {w.m_weight, w.m_angle, w.m_phi, w.m_angle, w.m_phi, w.m_alpha, w.m_delta}));
    } else {
        // Cohesion is turned into text once, since both formulas below use it. Trimming removes
        // the padding of the unit format, which would otherwise leave a gap inside the fraction.
        const std::string c = TrimLeft(Fill(u.m_format[9], {w.m_cohesion}));
        // The cohesion stays as a doubled %s, so it is put in as text during the second pass. With
        // c = 10, γs = 18 and φ = 30° the expression is 20/18×tan 60°, about 1.92 m.
        const std::string z = Fill(J(u8"z_{ } = @frac{2c}{γ_{s}}tan@(45°+@frac{φ}{2}@) = "
                                     u8"@frac{2×%%s}{%s}×tan@(45°+@frac{%%.3f}{2}@)"),
                                   {u.m_format[10]});
        m_file.WriteEquation(14, Fill(z, {c, w.m_gammaS, w.m_phi}));
        m_file.WriteEquation(14, Fill(" _{ } = %.3f m", {w.m_crackDepth}));
        m_file.WriteEquation(14, J(u8"P_{ } = @frac{Wsin(ω-φ)+k_{h}･Wcos(ω-φ)-c･λcosφ}{cos(ω-φ-α-δ)}"));
        // W occurs twice in the numerator, hence the force format is given twice. The values below
        // must follow the order of the printed formula exactly: the W·sin term, the kh·W·cos term,
        // the cohesion term, then the four angles of the denominator.
        const std::string p = Fill(J(u8" _{ } = @frac{%s×sin(%%.3f-%%.3f)+%%.3f×%s×cos(%%.3f-%%.3f)-%%s×%%.3f×cos%%.3f}"
                                     u8"{cos(%%.3f-%%.3f-%%.3f-%%.3f)}"),
                                   {force, force});
        m_file.WriteEquation(14, Fill(p, {w.m_weight, w.m_angle, w.m_phi, w.m_kh, w.m_weight, w.m_angle, w.m_phi, c,
                                          w.m_lineLength, w.m_phi, w.m_angle, w.m_phi, w.m_alpha, w.m_delta}));
    }
    // The unit text passes through the second fill as part of the format, so it must not contain a
    // percent sign.
    m_file.WriteEquation(14, Fill(Fill(" _{ } = %s %s", {force, forceUnit}), {w.m_p}));
    // α+δ is the slope of P against the horizontal. With P = 100, α = 10° and δ = 20° the
    // components are 86.6 horizontally and 50.0 vertically.
    m_file.WriteEquation(14, Fill(Fill(J(u8"P_{h} = Pcos(α+δ) = %s×cos(%%.3f+%%.3f) = %s %s"), {force, force, forceUnit}),
                                  {w.m_p, w.m_alpha, w.m_delta, w.m_ph}));
    m_file.WriteEquation(14, Fill(Fill(J(u8"P_{v} = Psin(α+δ) = %s×sin(%%.3f+%%.3f) = %s %s"), {force, force, forceUnit}),
                                  {w.m_p, w.m_alpha, w.m_delta, w.m_pv}));

    m_file.WriteBlankLines(1);
    m_file.WriteText(10, J(u8"ここに、"));
    // Lists just the symbols that the chosen formula used. The crack depth z is named without a
    // value because its number was printed with its equation.
    if (withCohesion) {
        m_file.WriteText(14, Fill(Fill(J(u8"背面土の粘着力                                        c@_{ }  = %s %s"),
                                       {u.m_format[9], u.m_unit[7]}),
                                  {w.m_cohesion}));
        m_file.WriteText(14, Fill(Fill(J(u8"背面土の単位体積重量                                  γ@_{s} =  %s %s"),
                                       {u.m_format[10], u.m_unit[6]}),
                                  {w.m_gammaS}));
        m_file.WriteText(14, Fill(J(u8"設計水平震度                                          k@_{h}  = %6.3f"), {w.m_kh}));
        m_file.WriteText(14, Fill(J(u8"すべり線の長さ                                        λ@_{ } = %6.3f m"),
                                  {w.m_lineLength}));
        m_file.WriteText(14, Fill(J(u8"背面土砂の内部摩擦角                                  φ@_{ } = %6.3f°"), {w.m_phi}));
        m_file.WriteText(14, Fill(J(u8"土圧作用面と鉛直面のなす角                            α@_{ } = %6.3f°"), {w.m_alpha}));
        m_file.WriteText(14, Fill(J(u8"壁面摩擦角                                            δ@_{ } = %6.3f°"), {w.m_delta}));
        m_file.WriteText(14, J(u8"粘着高                                                z"));
    } else {
        m_file.WriteText(14, Fill(J(u8"背面土砂の内部摩擦角                                  φ  = %6.3f°"), {w.m_phi}));
        m_file.WriteText(14, Fill(J(u8"土圧作用面と鉛直面のなす角                            α  = %6.3f°"), {w.m_alpha}));
        m_file.WriteText(14, Fill(J(u8"壁面摩擦角                                            δ  = %6.3f°"), {w.m_delta}));
    }
    m_file.WriteText(14, J(u8"土圧力                                                P"));
    m_file.WriteText(14, J(u8"土圧力の水平成分                                      P@_{h}"));
    m_file.WriteText(14, J(u8"土圧力の鉛直成分                                      P@_{v}"));
}

// Hands the normal-condition formula to WriteAngleDerivation and then completes the symbol list it
// opened. Since β is 0, cos(α-β) and sin(φ-β) appear in the numbers as cosα and sinφ.
void COutOrvin::WriteFailureAngle(const CCoulombSoil &c)
{
    const double phi = c.m_phi, delta = c.m_delta, alpha = c.m_alpha;
    WriteAngleDerivation(m_file,
                         u8"cot(ω-β) = -tan(φ+δ+α-β)+sec(φ+δ+α-β)"
                         u8"@sqrt{@frac{cos(α+δ)sin(φ+δ)}{cos(α-β)sin(φ-β)}}",
                         phi, delta, alpha,
                         Fill("+sec(%.1f+%.1f+%.1f)", {phi, delta, alpha}) +
                             Fill("@sqrt{@frac{cos(%.1f+%.1f)sin(%.1f+%.1f)}", {alpha, delta, phi, delta}) +
                             Fill("{cos%.1fsin%.1f}}", {alpha, phi}),
                         c.m_converted.m_cotAngle, c.m_converted.m_angle);
    m_file.WriteText(12, Fill(J(kPhiLine), {phi}));
    // The wording is chosen from δ alone. For φ = 30°, δ = 30° gives the virtual back text with
    // "=φ", and a different value such as 10° gives the stem text with "=φ/3".
    const bool virtualFace = delta == phi;
    m_file.WriteText(12, Fill(J(virtualFace ? kAlphaVirtual : kAlphaWall), {alpha}));
    m_file.WriteText(12, J(kBetaLine));
    m_file.WriteText(12, Fill(J(virtualFace ? u8"壁面摩擦角(=φ)                                       δ@_{ }   = %4.1f°"
                                            : u8"壁面摩擦角(=φ/3)                                     δ@_{ }   = %4.1f°"),
                              {delta}));
}

// The seismic counterpart of WriteFailureAngle: δ' replaces δ, and the seismic angle θ enters
// under the root, added in the cosine and subtracted from φ in the sine.
void COutOrvin::WriteSeismicFailureAngle(const CActivePressureE &a)
{
    const double phi = a.m_phi, delta = a.m_delta, alpha = a.m_alpha, theta = a.m_theta;
    WriteAngleDerivation(m_file,
                         u8"cot(ω-β) = -tan(φ+δ'+α-β)+sec(φ+δ'+α-β)"
                         u8"@sqrt{@frac{cos(α+θ+δ')sin(φ+δ')}{cos(α-β)sin(φ-β-θ)}}",
                         phi, delta, alpha,
                         Fill("+sec(%.1f+%.1f+%.1f)@sqrt{@frac", {phi, delta, alpha}) +
                             Fill("{cos(%.1f+%.1f+%.1f)", {alpha, theta, delta}) + Fill("sin(%.1f+%.1f)}", {phi, delta}) +
                             Fill("{cos%.1fsin(%.1f-%.1f)}}", {alpha, phi, theta}),
                         a.m_converted.m_cotAngle, a.m_converted.m_angle);
    m_file.WriteText(12, Fill(J(u8"設計水平震度                                          ｋ@_{h}   = %5.3f"), {a.m_kh}));
    m_file.WriteText(12, Fill(J(kPhiLine), {phi}));
    // Here the virtual back is recognised by δ' being half of φ, where the normal case compares
    // with φ itself. The remaining faces get the stem wording and a fixed 0.0° for δ'.
    const bool virtualFace = delta == phi / 2;
    m_file.WriteText(12, Fill(J(virtualFace ? kAlphaVirtual : kAlphaWall), {alpha}));
    m_file.WriteText(12, J(kBetaLine));
    if (virtualFace)
        m_file.WriteText(12, Fill(J(u8"壁面摩擦角(=φ/2)                                     δ'@_{ }  = %4.1f°"), {delta}));
    else
        m_file.WriteText(12, J(u8"壁面摩擦角                                            δ'@_{ }  =  0.0°"));
    // θ follows from kh: for kh = 0.2 it is tan^-1 0.2, about 11.3°.
    m_file.WriteText(12, Fill(J(u8"空中の地震合成角(=tan@^{-1}k@_{h})                             θ    = %4.1f°"), {theta}));
}

// Prints the coefficient formula, the same formula with numbers and the calculated result. It is
// used both for the normal active case and for step ii of the seismic pressure at rest. As a
// check, φ = 30°, δ = 10° and α = 0° give 0.308.
void COutOrvin::WriteActiveCoefficient(const CCoulombSoil &c)
{
    const double phi = c.m_phi, alpha = c.m_alpha, delta = c.m_delta;
    m_file.WriteText(8, J(u8"土圧係数"));
    m_file.WriteEquation(12, J(u8"Ｋ_{A} = @frac{cos^{2}(φ-α)}{cos^{2}αcos(α+δ)"
                               u8"@[1+@sqrt{@frac{sin(φ+δ)sin(φ-β)}{cos(α+δ)cos(α-β)}}@]^{2}}"));
    m_file.WriteBlankLines(1);
    m_file.WriteEquation(12, Fill("  _{ } = @frac{cos^{2}(%.1f-%.1f)}{cos^{2}%.1fcos(%.1f+%.1f)"
                                  "@[1+@sqrt{@frac{sin(%.1f+%.1f)sin%.1f}{cos%.1fcos(%.1f+%.1f)}}@]^{2}}",
                                  {phi, alpha, alpha, alpha, delta, phi, delta, phi, alpha, delta, alpha}));
    m_file.WriteBlankLines(1);
    m_file.WriteEquation(12, Fill("  _{ } = %.3f", {c.m_strength.m_kAbove}));
    m_file.WriteBlankLines(1);
    m_file.WriteText(8, J(u8"ここに、"));

    // δ is φ, φ/2, φ/3 or 0: the ratio n of φ to δ names it.
    const int n = delta == 0 ? 4 : static_cast<int>(std::trunc(phi / delta + 0.1));
    // The 0.1 added before truncating keeps a ratio slightly under a whole number from dropping to
    // the next lower one: 2.98 becomes 3.08 and then 3. A δ of zero is given 4 beforehand, which
    // avoids the division and leaves the ratio text empty.
    const char8_t *ratio = n == 1 ? u8"(=φ)" : n == 2 ? u8"(=φ/2)" : n == 3 ? u8"(=φ/3)" : u8"";
    m_file.WriteText(12, Fill(J(u8"背面土砂の内部摩擦角                                  φ  = %4.1f°"), {phi}));
    m_file.WriteText(12, Fill(J(n == 1 || n == 2 ? u8"仮想背面と鉛直面とのなす角                            α  = %4.1f°"
                                                 : u8"たて壁背面と鉛直面とのなす角                          α  = %4.1f°"),
                              {alpha}));
    m_file.WriteText(12, J(u8"地表面と水平面とのなす角                              β  =  0.0°と仮定する"));
    m_file.WriteText(12, Fill(Fill(J(u8"壁面摩擦角%-44sδ  = %4.1f°"), {J(ratio)}), {delta}));
    m_file.WriteBlankLines(1);
}

// The heights above (a1) and below (a2) the water level decide what appears: the underwater parts
// need a2 > 0, and each coefficient needs its own height to be positive. The order follows the
// dependence of the values, from k'h to θ' to the coefficients.
void COutOrvin::WriteSeismicCoefficient(const CActivePressureE &a)
{
    const CUnitString &u = m_unitString;
    const CSoilStrength &s = a.m_strength;
    const double a1 = s.m_depthAbove, a2 = s.m_depthBelow;
    const std::string &uw = u.m_format[10];
    // Still a format, not finished text: the number is filled in where one of the three γ lines is
    // written.
    const std::string uwLine = uw + " " + u.m_unit[6];
    const std::string gammaS = J(u8"土(湿潤)の単位体積重量                          γ@_{s}   = ") + uwLine;
    const std::string gammaT = J(u8"土(飽和)の単位体積重量                          γ@_{t}   = ") + uwLine;
    const std::string gammaW = J(u8"水の単位体積重量                                γ@_{w}   = ") + uwLine;

    const CIntensity &intensity = m_inputData.m_intensity;
    // k'h under water from the apparent seismic coefficient (method 1).
    const bool apparent = intensity.m_underMethod == 1;
    if (apparent && a2 > 0) {
        m_file.WriteText(8, J(u8"水中の見かけの水平震度"));
        if (m_inputData.m_calcCondition.KhMethod() == CCalcCondition::KhFormula::General) {
            // Buoyancy raises the coefficient: γt = 20, γw = 10 and kh = 0.2 give 20/10×0.2 =
            // 0.400.
            const std::string t = Fill(J(u8"k'_{h} = @frac{γ_{t}}{γ_{t}-γ_{w}}･k_{h} = @frac{%s}{%s-%s}×%%5.3f"), {uw, uw, uw});
            m_file.WriteEquation(12, Fill(t, {s.m_gammaT, s.m_gammaT, s.m_gammaW, a.m_kh}));
            m_file.WriteEquation(12, Fill("  _{ } = %5.3f", {a.m_khUnder}));
            m_file.WriteText(8, J(u8"ここに、"));
            m_file.WriteText(12, Fill(gammaT, {s.m_gammaT}));
            m_file.WriteText(12, Fill(gammaW, {s.m_gammaW}));
        } else {
            // The guide's formula, only when k'h was computed with it.
            const std::string &p = u.m_format[9];
            m_file.WriteEquation(12, J(u8"k'_{h} = @frac{γ_{s} ･ａ_{1} +γ_{t} ･ａ_{2} +ｑ}"
                                       u8"{γ_{s} ･ａ_{1} +(γ_{t}－γ_{w})･ａ_{2} +ｑ}･k_{h}"));
            // With γs = 18, a1 = 2, γt = 20, a2 = 3, q = 10, γw = 10 and kh = 0.2 this is
            // 106/76×0.2 = 0.279. Without surcharge and soil above the water it reduces to the
            // general formula. The twelve values must keep the order numerator, denominator, kh.
            const std::string t =
                Fill(J(u8"  _{ } = @frac{%s×%%.3f+%s×%%.3f+%s}{%s×%%.3f+(%s-%s)×%%.3f+%s}×%%.3f"),
                     {uw, uw, p, uw, uw, uw, p});
            m_file.WriteEquation(12, Fill(t, {s.m_gammaS, a1, s.m_gammaT, a2, s.m_q, s.m_gammaS, a1, s.m_gammaT,
                                              s.m_gammaW, a2, s.m_q, a.m_kh}));
            m_file.WriteEquation(12, Fill("  _{ } = %.3f", {a.m_khUnder}));
            m_file.WriteBlankLines(1);
            m_file.WriteText(8, J(u8"ここに、"));
            m_file.WriteText(12, Fill(gammaS, {s.m_gammaS}));
            m_file.WriteText(12, Fill(gammaT, {s.m_gammaT}));
            m_file.WriteText(12, Fill(gammaW, {s.m_gammaW}));
            m_file.WriteText(12, Fill(J(u8"水位以上の土圧作用高さ                          a@_{1}    = %5.3f m"), {a1}));
            m_file.WriteText(12, Fill(J(u8"水位以下の土圧作用高さ                          a@_{2}    = %5.3f m"), {a2}));
        }
        m_file.WriteBlankLines(1);
    }

    if (a2 > 0) {
        m_file.WriteText(8, J(u8"水中の地震時合成角"));
        m_file.WriteEquation(12, J(u8"θ' = tan^{-1} k'_{h}"));
        // A k'h of 0.400, for example, belongs to θ' = 21.8°.
        m_file.WriteEquation(12, Fill(J(u8"    = tan^{-1} %.3lf = %4.1lf°"), {a.m_khUnder, a.m_thetaUnder}));
        if (intensity.UnderEntered()) {
            m_file.WriteText(8, J(u8"ここに、"));
            m_file.WriteText(12, Fill(J(u8"水中の設計水平震度                              k@_{h}'   = %5.3f"), {a.m_khUnder}));
        }
        m_file.WriteBlankLines(1);
    }

    m_file.WriteText(8, J(u8"土圧係数"));
    // Shared by both zones, as the two formulas differ only in θ or θ'. It takes sixteen angles,
    // and β is already dropped.
    const std::string numbers = "  _{   } = @frac{cos^{2}(%.1f-%.1f-%.1f)}{cos%.1fcos^{2}%.1fcos(%.1f+%.1f+%.1f)"
                                "@[1+@sqrt{@frac{sin(%.1f+%.1f)sin(%.1f-%.1f)}{cos(%.1f+%.1f+%.1f)cos%.1f}}@]^{2}}";
    const double phi = a.m_phi, alpha = a.m_alpha, delta = a.m_delta;
    // The caller must pass the angle and coefficient of the same zone as the formula: θ with
    // kAbove, θ' with kBelow.
    auto coefficient = [&](const char8_t *formula, double theta, double k) {
        m_file.WriteEquation(12, J(formula));
        m_file.WriteBlankLines(1);
        m_file.WriteEquation(12, Fill(numbers, {phi, theta, alpha, theta, alpha, alpha, theta, delta, phi, delta, phi,
                                                theta, alpha, theta, delta, alpha}));
        m_file.WriteBlankLines(1);
        m_file.WriteEquation(12, Fill("  _{   } = %.3f", {k}));
    };
    if (a1 > 0) {
        // The zone headings serve to tell two coefficients apart, so they are written only when
        // there is soil both above and below the water level.
        if (a2 > 0)
            m_file.WriteText(12, J(u8"水位以上"));
        coefficient(u8"Ｋ_{AE1} = @frac{cos^{2}(φ-θ-α)}{cosθcos^{2}αcos(α+θ+δ')"
                    u8"@[1+@sqrt{@frac{sin(φ+δ')sin(φ-β-θ)}{cos(α+θ+δ')cos(α-β)}}@]^{2}}",
                    a.m_theta, s.m_kAbove);
    }
    if (a2 > 0) {
        if (a1 > 0) {
            m_file.WriteBlankLines(1);
            m_file.WriteText(12, J(u8"水位以下"));
        }
        coefficient(u8"Ｋ_{AE2} = @frac{cos^{2}(φ-θ'-α)}{cosθ'cos^{2}αcos(α+θ'+δ')"
                    u8"@[1+@sqrt{@frac{sin(φ+δ')sin(φ-β-θ')}{cos(α+θ'+δ')cos(α-β)}}@]^{2}}",
                    a.m_thetaUnder, s.m_kBelow);
    }
}

// Shows how the surcharge was converted to the uniform load q, or says that there is none.
// ConvertedPart calls it right below the figure.
void COutOrvin::WriteConvertedSurcharge(const CConvertedSoil &c)
{
    const CUnitString &u = m_unitString;
    m_file.WriteText(8, J(u8"上載荷重"));
    if (c.m_q != 0) {
        WriteConvertedSoilTable(c);
        m_file.WriteBlankLines(1);
        m_file.WriteText(8, J(u8"換算載荷重"));
        // The unit formats are joined into one format, filled in a single pass. A total load of 50
        // over a width of 2.5 gives q = 20.
        m_file.WriteEquation(12, Fill(J(u8"ｑ=@frac{") + u.m_format[11] + "}{%.3f}=" + u.m_format[9] + " " + u.m_unitEq[7],
                                      {c.m_totalLoad, c.m_width, c.m_q}));
    } else {
        m_file.WriteText(8, J(u8"換算する上載荷重はない"));
        // Zero is formatted with the unit system's own load format, so it shows the same number of
        // decimals as a real q would.
        m_file.WriteText(12, Fill(J(u8"ｑ= %s "), {Fill(u.m_format[9], {0.0})}) + u.m_unit[7]);
    }
}

// Adds the seismic increase of the active pressure to the pressure at rest. The two active forces
// are turned to the horizontal by the cosine of their slope, while the at-rest force enters as it
// is. With 50 at rest, PE = 40 at 0° and PN = 25 at 10° the result is 50+40-24.6 = 65.4.
void COutOrvin::WriteRestPressureE(const CRestSoilE &r)
{
    const CUnitString &u = m_unitString;
    const std::string &force = u.m_format[12];
    const std::string t = Fill(J(u8" _{   } = %s+%s×cos(%%.1f+%%.1f)-%s×cos(%%.1f+%%.1f)"), {force, force, force});
    const std::string total = " _{   } = " + force + " " + u.m_unit[9];
    const CActivePressureE &e = r.m_active;
    const CCoulombSoil &n = r.m_coulomb;
    // Each zone is written only when its resulting force is positive, so a zone without force
    // leaves no equations.
    if (r.m_upperForce > 0) {
        m_file.WriteEquation(10, J(u8"P_{oE1} = P_{1}+P_{E1}cos(α+δ')-P_{N1}cos(α+δ)"));
        // The seismic force goes with the seismic result's α and δ', the normal one with the α and
        // δ of the Coulomb result; the pairs must not be mixed.
        m_file.WriteEquation(10, Fill(t, {r.m_rest.m_strength.m_upperForce, e.m_strength.m_upperForce, e.m_alpha,
                                          e.m_delta, n.m_strength.m_upperForce, n.m_alpha, n.m_delta}));
        m_file.WriteEquation(10, Fill(total, {r.m_upperForce}));
    }
    if (r.m_lowerForce > 0) {
        m_file.WriteEquation(10, J(u8"P_{oE2} = P_{2}+P_{E2}cos(α+δ')-P_{N2}cos(α+δ)"));
        m_file.WriteEquation(10, Fill(t, {r.m_rest.m_strength.m_lowerForce, e.m_strength.m_lowerForce, e.m_alpha,
                                          e.m_delta, n.m_strength.m_lowerForce, n.m_alpha, n.m_delta}));
        m_file.WriteEquation(10, Fill(total, {r.m_lowerForce}));
    }
}
