/*
 * Turns the input and the calculated results of a wall into the report source and its DXF figures.
 * WriteReport sets fonts and folder, opens the file and runs the chapters in print order. The
 * chapter methods write straight into m_file, whose single table buffer means that one table has
 * to be written before the next is begun. Figures become separate DXF files in the report's
 * folder, and the report refers to them by bare file name. Printed results are read from
 * m_calcData, so the calculation has to be finished first.
 */
#include "calc/report/COutOrvin.h"

#include "calc/report/ReportPrint.h"
#include "calc/report/ReportText.h"

#include "calc/model/CScaling.h"
#include "calc/report/CDxfOut.h"
#include "platform/sjis/Sjis.h"

#include <algorithm>
#include <vector>

namespace {

using reportprint::J;

using F = COrvinFile;

// The water levels entered and the depths derived from them (mode 1); mode
// 0 enters the depths.
bool LevelsEntered(const CWater &water)
{
    return water.m_mode == 1;
}

// The outline of a rectangle, anticlockwise from the corner (x0, y0).
void Rectangle(CDxfOut &dxf, int x0, int y0, int x1, int y1)
{
    dxf.Line(x0, y0, x1, y0);
    dxf.Line(x1, y0, x1, y1);
    dxf.Line(x1, y1, x0, y1);
    dxf.Line(x0, y1, x0, y0);
}

// Right-aligns text to a width ("%*s").
std::string PadLeft(const std::string &text, int width)
{
    // The width counts bytes, so a CP932 double-byte character takes two places. Text that already
    // fills the width is returned uncut, which also keeps the subtraction below from going
    // negative. "8.0" padded to 5 gets two blanks in front.
    if (static_cast<int>(text.size()) >= width)
        return text;
    return std::string(width - text.size(), ' ') + text;
}

}

COutOrvin::COutOrvin() = default;

COutOrvin::~COutOrvin() = default;

//----- driver

std::string COutOrvin::WriteReport(const std::string &fileName, const std::string &folder)
{
    // The fonts must be set before the first chapter, as m_file reads its own copies for each
    // line. The text font is the title font with another face and also serves tables and
    // equations.
    m_externalLeading = 5;
    _orvinfont title;
    title.Name = J(u8"ＭＳ ゴシック");
    title.FontSize = 10.0;
    title.Scale = 1.0;
    title.ExternalLeading = m_externalLeading;
    title.UnderLine = 0;
    _orvinfont text = title;
    text.Name = J(u8"ＭＳ 明朝");
    m_file.SetFonts(title, text, text, text);

    // The folder set here also decides where the figures go, since the chapters ask
    // m_file.GetFolder() for it.
    m_file.SetFolder(folder);
    const std::string path = m_file.OpenInFolder(fileName);
    // Returning here keeps the chapters from running without a file, where the first write would
    // raise an exception.
    if (path.empty())
        return std::string();

    // The contents block carries its own line ends.
    m_file.WriteString(J(u8"@Contents_Begin;FontName=ＭＳ ゴシック;FontSize=12.0;\n"
                         u8"@Head=目　次;\n"
                         u8"@Section1;FontName=ＭＳ ゴシック;FontSize=11.0;Line=1;\n"
                         u8"@Section2;FontName=ＭＳ ゴシック;FontSize=10.0;Line=3;\n"
                         u8"@Section3;FontName=ＭＳ ゴシック;FontSize=10.0;Line=3;\n"
                         u8"@Contents_End;\n"));

    WriteDesignConditions();
    WriteLoadCalculation();
    WriteStability();
    WriteMemberCalculation();
    // Close raises when the last bytes cannot be written, so a returned path means that the file
    // was completed.
    m_file.Close();
    return path;
}

//----- helpers

const std::string &COutOrvin::FlagMark(int flag)
{
    // Converted on the first call and kept, so the returned reference does not age like the
    // formatters' ring results.
    static const std::string yes = J(u8"○");
    static const std::string no = J(u8"×");
    return flag ? yes : no;
}

std::string COutOrvin::FormatRight(int width, const std::string &format, double value)
{
    // PrintDoubles adds no rounding bias, unlike FormatReal. Format "%.1f" with width 6 turns
    // 12.34 into "12.3" with two blanks in front.
    return PadLeft(COrvinFile::PrintDoubles(format, &value, 1), width);
}

// Fills eight corners, from the lower front corner up the front, across the top and down the back
// to the lower rear corner. Heights are stored as negative y. Point 5 is taken back from the rear
// end, so m_b4 does not enter: m_B = 3 and m_b5 = 1.2 put it at x = 1.8. DrawBackfillFigure relies
// on point 3 being the front corner of the wall top.
void COutOrvin::MakeWallOutline(CDoublePoint points[8]) const
{
    const CShape &s = m_inputData.m_shape;
    points[0] = CDoublePoint(0, 0);
    points[1] = CDoublePoint(0, -s.m_C);
    points[2] = CDoublePoint(s.m_b1, -s.m_C);
    points[3] = CDoublePoint(s.m_b1 + s.m_b2, -s.m_H1);
    points[4] = CDoublePoint(s.m_b1 + s.m_b2 + s.m_b3, -s.m_H1);
    points[5] = CDoublePoint(s.m_B - s.m_b5, -s.m_C);
    points[6] = CDoublePoint(s.m_B, -s.m_C);
    points[7] = CDoublePoint(s.m_B, 0);
}

// Prepares a figure and returns the slot of the wall outline. The caller adds its other polylines,
// calls Fit once and only then reads m_points, so that everything shares one scale. The rectangle
// has to lie within the extents of 1400 by height set here.
int COutOrvin::StartWallFigure(CDxfOut &dxf, CScaling &scaling, int height, const CScaling::RECT &rect) const
{
    dxf.SetExtents(0, 0, 1400, height);
    dxf.m_dTextHeight = 20;
    scaling.m_flags = 0;
    scaling.m_rect = rect;
    CDoublePoint outline[8];
    MakeWallOutline(outline);
    return scaling.AddPolyline(outline, 8, false);
}

//----- chapter 1

void COutOrvin::WriteDesignConditions()
{
    m_file.WriteTitle(1, J(u8"設計条件"));
    WriteUnitWeights();
    WriteAllowableStresses();
    WriteWaterLevels();
    WriteSurcharges();

    // The figures are written beside the report, because the WriteFigure calls name them without a
    // folder.
    const std::string folder = m_file.GetFolder();
    m_file.WriteTitle(2, J(u8"断面形状"));
    DrawSectionFigure(folder, "ZuChap1_5.dxf");
    m_file.WriteFigure("ZuChap1_5.dxf", 27, 10, 6);

    m_file.WriteBlankLines(1);
    m_file.WriteTitle(2, J(u8"背面盛土形状"));
    DrawBackfillFigure(folder, "ZuChap1_6.dxf");
    m_file.WriteFigure("ZuChap1_6.dxf", 17, 10, 6);
    m_file.WritePageBreak(1);

    WriteSoilConstants();
    WriteSeismicCoefficients();
    WriteStabilityAllowables();
    WriteStudyCases();
}

void COutOrvin::WriteUnitWeights()
{
    const CUnitString &u = m_unitString;
    const CWeight &w = m_inputData.m_weight;
    m_file.WriteTitle(2, J(u8"単位体積重量"));
    const struct {
        const char8_t *label;
        double value;
    } lines[4] = {
        {u8"鉄筋コンクリートの単位体積重量     γ@_{c} = ", w.m_gammaC},
        {u8"土(湿潤)の単位体積重量             γ@_{s} = ", w.m_gammaS},
        {u8"土(飽和)の単位体積重量             γ@_{t} = ", w.m_gammaT},
        {u8"水の単位体積重量                   γ@_{w} = ", w.m_gammaW},
    };
    // Digits and unit text both come from m_unitString, so the two have to be changed together.
    for (const auto &line : lines)
        m_file.WriteText(6, J(line.label) + F::FormatReal(u.m_format[10], line.value) + " " + u.m_unit[6]);
}

void COutOrvin::WriteAllowableStresses()
{
    const CUnitString &u = m_unitString;
    const CAllow &a = m_inputData.m_allow;
    m_file.WriteBlankLines(1);
    m_file.WriteTitle(2, J(u8"許容応力度"));
    m_file.WriteText(6, J(u8"コンクリートの設計基準強度         σ@_{ck} = ") + F::FormatReal(u.m_format[7], a.m_sigmaCk) +
                            " " + u.m_unit[5]);
    m_file.WriteBlankLines(1);

    const int widths[5] = {40, 10, 10, 10, 10};
    m_file.BeginTable(widths, 5, 4);
    // Only inner rules are needed here; the loops skip column 0 and row 0, whose outer edges are
    // drawn anyway.
    for (int c = 1; c < 5; ++c)
        m_file.DrawVerticalRule(c, -1, -1);
    for (int r = 1; r < 4; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    const char8_t *head[5] = {u8"項目", u8"記号", u8"単位", u8"常時", u8"地震時"};
    for (int c = 0; c < 5; ++c)
        m_file.SetCell(c, 0, J(head[c]), 1, -1, -1);
    // The leading blank belongs to the text that FormatRight pads to 5, so it shows only when the
    // number alone already has five or more characters: "0.36" comes out as " 0.36" either way,
    // "12.34" as " 12.34".
    const std::string tauFormat = " " + u.m_format[6];
    const struct {
        const char8_t *item;
        const char8_t *symbol;
        const std::string *format;
        double normal;
        double seismic;
    } rows[3] = {
        {u8" 鉄筋許容引張応力度", u8" σ@_{sa}", &u.m_format[7], a.m_sigmaSaNormal, a.m_sigmaSaSeismic},
        {u8" コンクリート許容曲げ圧縮応力度", u8" σ@_{ca}", &u.m_format[7], a.m_sigmaCaNormal, a.m_sigmaCaSeismic},
        {u8" コンクリート許容せん断応力度", u8" τ@_{ca}", &tauFormat, a.m_tauNormal, a.m_tauSeismic},
    };
    for (int r = 0; r < 3; ++r) {
        m_file.SetCell(0, r + 1, J(rows[r].item), 0, -1, -1);
        m_file.SetCell(1, r + 1, J(rows[r].symbol), 1, -1, -1);
        m_file.SetCell(2, r + 1, u.m_unit[5], 1, -1, -1);
        m_file.SetCell(3, r + 1, FormatRight(5, *rows[r].format, rows[r].normal), 1, -1, -1);
        m_file.SetCell(4, r + 1, FormatRight(5, *rows[r].format, rows[r].seismic), 1, -1, -1);
    }
    m_file.WriteTable(6);
}

void COutOrvin::WriteWaterLevels()
{
    const CInputData &in = m_inputData;
    // Collects which of the three water-level cases the counted load cases refer to; numbers
    // outside 1 to 3 are passed over. The counts are clamped because each group has three places
    // in m_condition, normal at 0 to 2 and seismic at 3 to 5.
    bool used[3] = {false, false, false};
    for (int group = 0; group < 2; ++group) {
        const int count = std::clamp(in.m_caseCount[group], 0, 3);
        for (int i = 0; i < count; ++i) {
            const int waterCase = in.m_condition[group * 3 + i].m_waterCase;
            if (waterCase >= 1 && waterCase <= 3)
                used[waterCase - 1] = true;
        }
    }
    std::vector<int> cases; // 1-based, in case order
    for (int k = 0; k < 3; ++k)
        if (used[k])
            cases.push_back(k + 1);
    // Without a used case the whole section is dropped, title included.
    if (cases.empty())
        return;
    const int n = static_cast<int>(cases.size());
    const CWater &w = in.m_water;

    m_file.WriteBlankLines(1);
    m_file.WriteTitle(2, J(u8"水位"));
    if (LevelsEntered(w))
        WriteEnteredLevels(cases);

    // Design water levels, in both input modes.
    std::vector<int> widths(3 + 2 * n, 10);
    widths[0] = 14;
    m_file.BeginTable(widths, 4);
    // The heads of columns 0 to 2 are two rows high, so the rule between the head rows starts at
    // column 3.
    m_file.DrawHorizontalRule(1, 3, -1);
    m_file.DrawHorizontalRule(2, -1, -1);
    m_file.DrawHorizontalRule(3, -1, -1);
    m_file.DrawVerticalRule(1, -1, -1);
    m_file.DrawVerticalRule(2, -1, -1);
    m_file.SetCell(0, 0, J(u8"項目"), 1, -1, 1);
    m_file.SetCell(1, 0, J(u8"記号"), 1, -1, 1);
    m_file.SetCell(2, 0, J(u8"単位"), 1, -1, 1);
    m_file.SetCell(0, 2, J(u8"背面水位"), 1, -1, -1);
    m_file.SetCell(0, 3, J(u8"前面水位"), 1, -1, -1);
    m_file.SetCell(1, 2, " H@_{w1}", 1, -1, -1);
    m_file.SetCell(1, 3, " H@_{w2}", 1, -1, -1);
    m_file.SetCell(2, 2, "m", 1, -1, -1);
    m_file.SetCell(2, 3, "m", 1, -1, -1);
    for (int j = 0; j < n; ++j) {
        const int c = 3 + 2 * j;
        // j is the position among the used cases, k the zero-based case that indexes m_level: with
        // cases 1 and 3, j = 1 reads k = 2.
        const int k = cases[j] - 1;
        m_file.DrawVerticalRule(c, -1, -1);
        // The line between normal and seismic starts at row 1, because the case name in row 0
        // spans both columns.
        m_file.DrawVerticalRule(c + 1, 1, -1);
        m_file.SetCell(c, 0, J(u8"ケース") + F::IntText(cases[j]), 1, c + 1, -1);
        m_file.SetCell(c, 1, J(u8"常時"), 1, -1, -1);
        m_file.SetCell(c + 1, 1, J(u8"地震時"), 1, -1, -1);
        m_file.SetCell(c, 2, F::Fixed3(w.m_level[CWater::BackDepthNormal][k]), 1, -1, -1);
        m_file.SetCell(c + 1, 2, F::Fixed3(w.m_level[CWater::BackDepthSeismic][k]), 1, -1, -1);
        m_file.SetCell(c, 3, F::Fixed3(w.m_level[CWater::FrontDepthNormal][k]), 1, -1, -1);
        m_file.SetCell(c + 1, 3, F::Fixed3(w.m_level[CWater::FrontDepthSeismic][k]), 1, -1, -1);
    }
    m_file.WriteTable(6);
}

// The levels of the used water-level cases, the division of the design
// levels and the residual water level of each case (levels entered).
void COutOrvin::WriteEnteredLevels(const std::vector<int> &cases)
{
    const int n = static_cast<int>(cases.size());
    const CWater &w = m_inputData.m_water;
    std::vector<int> widths(3 + n, 10);
    widths[0] = 14;
    m_file.BeginTable(widths, 5);
    for (int c = 1; c < 3 + n; ++c)
        m_file.DrawVerticalRule(c, -1, -1);
    for (int r = 1; r < 5; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    const char8_t *items[5] = {u8"項目", u8"低水位", u8"平水位", u8"地下水位", u8"計画高水位"};
    const char *symbols[5] = {nullptr, "LWL", "MWL", "GWL", "HWL"};
    // Maps each printed row to its row in m_level. Entry 0 only fills the head's place, and
    // symbols[0] is null for the same reason, so the r == 0 tests below have to come before either
    // is used.
    const int levelRows[5] = {0, CWater::LowWater, CWater::MeanWater, CWater::GroundWater, CWater::HighWater};
    for (int r = 0; r < 5; ++r) {
        m_file.SetCell(0, r, J(items[r]), 1, -1, -1);
        m_file.SetCell(1, r, r == 0 ? J(u8"記号") : std::string(symbols[r]), 1, -1, -1);
        m_file.SetCell(2, r, r == 0 ? J(u8"単位") : std::string("m"), 1, -1, -1);
        for (int j = 0; j < n; ++j) {
            const std::string text = r == 0 ? J(u8"ケース") + F::IntText(cases[j])
                                            : F::Fixed3(w.m_level[levelRows[r]][cases[j] - 1]);
            m_file.SetCell(3 + j, r, text, 1, -1, -1);
        }
    }
    m_file.WriteTable(6);

    m_file.WriteBlankLines(1);
    m_file.WriteText(6, J(u8"下表の区分に従い設計水位を設定し検討する。"));
    const int kinds[3] = {14, 18, 30};
    m_file.BeginTable(kinds, 3, 3);
    for (int c = 1; c < 3; ++c)
        m_file.DrawVerticalRule(c, -1, -1);
    for (int r = 1; r < 3; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    const char8_t *division[3][3] = {
        {u8"荷重ケース", u8"常時", u8"地震時"},
        {u8"前面水位(W.L)", u8"低水位", u8"平水位"},
        {u8"背面水位", u8"残留水位", u8"平水位及び地下水位の高い方"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_file.SetCell(c, r, J(division[r][c]), 1, -1, -1);
    m_file.WriteTable(6);

    m_file.WriteBlankLines(1);
    m_file.WriteText(6, J(u8"残留水位の計算"));
    const CCalcWater &cw = m_calcData.m_calcWater;
    for (int j = 0; j < n; ++j) {
        const int k = cases[j] - 1;
        // The first number counts the printed items, the second is the case: with cases 1 and 3
        // the second item reads (2) and names case 3.
        m_file.WriteText(6, F::FormatInt2(J(u8"(%d) ケース%d"), j + 1, cases[j]));
        m_file.WriteText(9, J(u8"RWL   = H@_{wl} + (H@_{wh} - H@_{wl}) × 2/3"));
        // The four numbers are stored results in the order of the formula, for instance 1.000 +
        // (4.000 - 1.000) × 2/3 = 3.000. The last one is not worked out again from the rounded
        // figures shown.
        m_file.WriteText(9, F::FormatReal4(J(u8"      = %5.3f + (%5.3f - %5.3f) × 2/3 = %5.3f m"), cw.m_hwl[k],
                                           cw.m_hwh[k], cw.m_hwl[k], cw.m_rwl[k]));
        m_file.WriteText(6, J(u8"ここに、"));
        m_file.WriteText(10, F::FormatReal(J(u8"前面水位と地下水位の高い方                    H@_{wl} = %5.3f m"),
                                           cw.m_hwl[k]));
        m_file.WriteText(10, F::FormatReal(J(u8"設計高水位と胸壁高の低い方                    H@_{wh} = %5.3f m"),
                                           cw.m_hwh[k]));
        m_file.WriteBlankLines(1);
    }
}

void COutOrvin::WriteSurcharges()
{
    const int normal = std::clamp(m_inputData.m_loadCount[0], 0, 3);
    const int seismic = std::clamp(m_inputData.m_loadCount[1], 0, 3);
    m_file.WriteBlankLines(1);
    // The line count grows with the rows of both tables that follow: two normal loads and one
    // seismic load give "RemainLine=13".
    m_file.WriteRaw(F::FormatInt("@f;RemainLine=%d;", normal + seismic + 10));
    m_file.WriteTitle(2, J(u8"載荷重"));
    m_file.WriteText(5, J(u8"(1) 常時"));
    WriteSurchargeTable(0);
    m_file.WriteBlankLines(1);
    m_file.WriteText(5, J(u8"(2) 地震時"));
    WriteSurchargeTable(1);
    m_file.WritePageBreak(1);
}

void COutOrvin::WriteSurchargeTable(int group)
{
    const CUnitString &u = m_unitString;
    const int count = std::clamp(m_inputData.m_loadCount[group], 0, 3);
    // The last column exists for the seismic group only; widths holds six entries, of which
    // BeginTable reads five for the normal group.
    const int columns = group == 0 ? 5 : 6;
    const int widths[6] = {6, 30, 15, 15, 15, 10};
    m_file.BeginTable(widths, columns, 2 + count);
    for (int c = 1; c < columns; ++c)
        m_file.DrawVerticalRule(c, -1, -1);
    // Starting at 2 leaves names and units in rows 0 and 1 without a rule between them. With no
    // loads the loop does not run, and the table is just the head, closed by its bottom edge.
    for (int r = 2; r <= count + 1; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    m_file.SetCell(0, 0, "No", 1, -1, 1);
    m_file.SetCell(1, 0, J(u8"載荷重名称"), 1, -1, 1);
    m_file.SetCell(2, 0, J(u8"荷重強度"), 1, -1, -1);
    m_file.SetCell(2, 1, u.m_unit[7], 1, -1, -1);
    m_file.SetCell(3, 0, J(u8"載荷開始位置"), 1, -1, -1);
    m_file.SetCell(3, 1, "(m)", 1, -1, -1);
    m_file.SetCell(4, 0, J(u8"載荷幅"), 1, -1, -1);
    m_file.SetCell(4, 1, "(m)", 1, -1, -1);
    if (group == 1)
        m_file.SetCell(5, 0, J(u8"活荷重"), 1, -1, 1);
    for (int i = 1; i <= count; ++i) {
        // i counts from 1 for the printed number, hence the - 1; the seismic loads start at index
        // 3.
        const COverLoad &load = m_inputData.m_overLoad[group * 3 + i - 1];
        const int r = i + 1;
        m_file.SetCell(0, r, F::IntText(i), 1, -1, -1);
        m_file.SetCell(1, r, load.m_name, 0, -1, -1);
        m_file.SetCell(2, r, F::FormatReal(u.m_format[9], load.m_q), 1, -1, -1);
        m_file.SetCell(3, r, F::FormatReal("%6.3f", load.m_position), 1, -1, -1);
        m_file.SetCell(4, r, F::FormatReal("%6.3f", load.m_width), 1, -1, -1);
        // The flag is stored the other way round: the live-load mark goes to loads whose m_notLive
        // is 0.
        if (group == 1)
            m_file.SetCell(5, r, load.m_notLive == 0 ? J(u8"○") : std::string(), 1, -1, -1);
    }
    m_file.WriteTable(6);
}

void COutOrvin::WriteSoilConstants()
{
    const CUnitString &u = m_unitString;
    const CSoilData &s = m_inputData.m_soilData;
    m_file.WriteTitle(2, J(u8"土質定数"));
    // One list serves both load groups, so this coefficient is printed as soon as either group's
    // method uses it.
    if (s.m_normalMethod == CSoilPressure::AtRest || s.m_seismicMethod == CSoilPressure::AtRest)
        m_file.WriteText(6, F::FormatReal(J(u8"静止土圧係数                    K@_{0}      =  %5.3f"), s.m_K0));
    const bool angleEntered = s.m_angleSource == 0; // the failure angle entered, not calculated
    if (s.m_normalMethod == CSoilPressure::AtRest || (s.m_normalMethod == CSoilPressure::Active && angleEntered)
        || s.m_seismicMethod == CSoilPressure::AtRest)
        m_file.WriteText(6, F::FormatInt(J(u8"主働崩壊角                      ω@_{ }     =     %2d°(常時)"), s.m_omega));
    m_file.WriteText(6, F::FormatReal(J(u8"背面土砂の内部摩擦角            φ@_{ }     =     %2.0f°"), s.m_phi));
    // The number is padded first and then inserted as a string, so it takes at least six
    // characters whatever the unit format yields.
    if (s.m_normalMethod == CSoilPressure::TrialWedge || s.m_seismicMethod == CSoilPressure::TrialWedge)
        m_file.WriteText(6, F::FormatStr(J(u8"背面土砂の粘着力                C@_{ }      = %s"),
                                         FormatRight(6, u.m_format[9], s.m_c)) +
                                " " + u.m_unit[7]);
    if (m_inputData.m_allow.m_checkStability) {
        m_file.WriteText(6, F::FormatReal(J(u8"基礎底面と地盤の間の摩擦係数    Tanφ@_{B}  =  %5.3f"), s.m_tanPhiB));
        m_file.WriteText(6, J(u8"基礎底面と地盤の間の付着力      C@_{B}      = ") + F::FormatReal(u.m_format[9], s.m_cB) +
                                " " + u.m_unit[7]);
    }
}

void COutOrvin::WriteSeismicCoefficients()
{
    const CIntensity &k = m_inputData.m_intensity;
    m_file.WriteBlankLines(1);
    m_file.WriteTitle(2, J(u8"水平震度"));
    m_file.WriteText(6, J(u8"空中の設計水平震度              k@_{h}      =  ") + F::Fixed3(k.m_kh));
    if (k.UnderEntered())
        m_file.WriteText(6, J(u8"水中の設計水平震度              k@_{h}'     =  ") + F::Fixed3(k.m_khUnder));
}

void COutOrvin::WriteStabilityAllowables()
{
    const CUnitString &u = m_unitString;
    const CAllow &a = m_inputData.m_allow;
    if (!a.m_checkStability)
        return;
    m_file.WriteBlankLines(1);
    m_file.WriteTitle(2, J(u8"安定計算の許容値"));
    m_file.WriteText(5, J(u8"(1) 転倒に対する検討"));
    m_file.WriteText(7, J(u8"偏心量eと底版幅Bの関係が"));
    m_file.WriteText(7, J(u8" i)    常時"));
    // The number closes the fraction: m_nNormal = 6 yields "@frac{B}{6}", an eccentricity of at
    // most a sixth of the slab width.
    m_file.WriteEquation(10, J(u8"|e|≦@frac{B}{") + F::IntText(a.m_nNormal) + "}");
    m_file.WriteBlankLines(1);
    m_file.WriteText(7, J(u8"ii)    地震時"));
    m_file.WriteEquation(10, J(u8"|e|≦@frac{B}{") + F::IntText(a.m_nSeismic) + "}");
    m_file.WriteBlankLines(1);
    m_file.WriteText(5, J(u8"(2) 滑動に対する検討"));
    m_file.WriteText(7, J(u8"滑動に対する安全率              常時     ") + F::Fixed2(a.m_fsNormal));
    m_file.WriteText(7, J(u8"                                地震時   ") + F::Fixed2(a.m_fsSeismic));
    m_file.WriteBlankLines(1);
    m_file.WriteText(5, J(u8"(3) 地盤支持力に関する検討"));
    m_file.WriteText(7, J(u8"基礎地盤の許容支持力度   常時   q@_{a}     = ") + F::FormatReal(u.m_format[8], a.m_qaNormal) +
                            " " + u.m_unit[7]);
    m_file.WriteText(7, J(u8"                         地震時 q@_{a}'    = ") +
                            F::FormatReal(u.m_format[8], a.m_qaSeismic) + " " + u.m_unit[7]);
}

void COutOrvin::WriteStudyCases()
{
    const CInputData &in = m_inputData;
    m_file.WriteBlankLines(1);
    m_file.WriteTitle(2, J(u8"検討ケース"));
    std::vector<int> widths(12, 6);
    widths[1] = 20;
    // Rows 0 to 5 hold the head, 6 to 8 the normal cases and 9 to 11 the seismic ones. The row
    // count is fixed, so unused cases leave ruled but empty rows.
    m_file.BeginTable(widths, 12);
    m_file.DrawHorizontalRule(6, -1, -1);
    m_file.DrawHorizontalRule(9, -1, -1);
    // These rules start at column 1 because column 0 carries the group name, written downwards
    // over the rows of its group.
    for (int r : {7, 8, 10, 11})
        m_file.DrawHorizontalRule(r, 1, -1);
    for (int c = 1; c < 12; ++c)
        m_file.DrawVerticalRule(c, -1, -1);

    m_file.SetCell(0, 6, J(u8"常"), 1, -1, 7);
    m_file.SetCell(0, 7, J(u8"時"), 1, -1, 8);
    m_file.SetCell(0, 9, J(u8"地"), 1, -1, -1);
    m_file.SetCell(0, 10, J(u8"震"), 1, -1, -1);
    m_file.SetCell(0, 11, J(u8"時"), 1, -1, -1);
    m_file.SetCell(1, 0, J(u8"ケース名称"), 1, -1, 5);
    const char8_t *headers[10] = {u8"躯体自重", u8"土砂自重", u8"土圧力",  u8"水位",   u8"水圧",
                                  u8"揚圧力",   u8"地震時慣性力", u8"載荷重1", u8"載荷重2", u8"載荷重3"};
    for (int h = 0; h < 10; ++h) {
        const std::string text = J(headers[h]);
        int row = 0;
        // Heads are set vertically, one character per row. charLength steps over whole CP932
        // characters, so a double-byte one is not split. The longest head has six characters and
        // just fills rows 0 to 5; a longer one would run into the case rows.
        for (size_t pos = 0; pos < text.size(); ++row) {
            const size_t len = platform::sjis::charLength(text, pos);
            m_file.SetCell(2 + h, row, text.substr(pos, len), 1, -1, -1);
            pos += len;
        }
    }

    for (int group = 0; group < 2; ++group) {
        const int count = std::clamp(in.m_caseCount[group], 0, 3);
        const int loads = std::clamp(in.m_loadCount[group], 0, 3);
        for (int i = 0; i < count; ++i) {
            const CCondition &c = in.m_condition[group * 3 + i];
            // The second seismic case, group = 1 and i = 1, lands in row 6 + 3 + 1 = 10.
            const int r = 6 + group * 3 + i;
            m_file.SetCell(1, r, c.m_name, 0, -1, -1);
            m_file.SetCell(2, r, FlagMark(c.m_bodyWeight), 1, -1, -1);
            m_file.SetCell(3, r, FlagMark(c.m_soilWeight), 1, -1, -1);
            m_file.SetCell(4, r, FlagMark(c.m_earthPressure), 1, -1, -1);
            const std::string water =
                c.m_waterCase >= 1 && c.m_waterCase <= 3 ? F::IntText(c.m_waterCase) : J(u8"－");
            m_file.SetCell(5, r, water, 1, -1, -1);
            m_file.SetCell(6, r, FlagMark(c.m_waterPressure), 1, -1, -1);
            m_file.SetCell(7, r, FlagMark(c.m_uplift), 1, -1, -1);
            m_file.SetCell(8, r, FlagMark(c.m_inertia), 1, -1, -1);
            // Columns 9 to 11; those past the group's entered loads stay empty instead of showing
            // a cross.
            for (int k = 0; k < loads; ++k)
                m_file.SetCell(9 + k, r, FlagMark(c.m_surcharge[k]), 1, -1, -1);
        }
    }
    m_file.WriteTable(6);
}

//----- figures

std::string COutOrvin::DrawSectionFigure(const std::string &folder, const std::string &fileName)
{
    const CShape &sh = m_inputData.m_shape;
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        dxf.SetExtents(0, 0, 1400, 1400);
        // One scale for both directions keeps the proportions, limited by 550 units of height and
        // 900 of width: m_H1 = 5 and m_B = 4 give min(110, 225) = 110.
        const double s = std::min(550 / sh.m_H1, 900 / sh.m_B);
        auto len = [s](double v) { return static_cast<int>(v * s); };
        CDxfOut::POINT p[8];
        // Each corner is built on the one before, with lengths cut to whole units. The way down
        // subtracts the same cut values that the way up added, so p[7] ends at exactly the height
        // of p[0] and the bottom line is level.
        p[0] = {300, 700};
        p[1] = {p[0].x, p[0].y + len(sh.m_C)};
        p[2] = {p[1].x + len(sh.m_b1), p[1].y};
        p[3] = {p[2].x + len(sh.m_b2), p[2].y + len(sh.m_H2)};
        p[4] = {p[3].x + len(sh.m_b3), p[3].y};
        p[5] = {p[4].x + len(sh.m_b4), p[4].y - len(sh.m_H2)};
        p[6] = {p[5].x + len(sh.m_b5), p[5].y};
        p[7] = {p[6].x, p[6].y - len(sh.m_C)};
        const int previous = dxf.SetStyle(2);
        for (int i = 0; i < 8; ++i)
            dxf.Line(p[i].x, p[i].y, p[(i + 1) % 8].x, p[(i + 1) % 8].y);
        dxf.SetStyle(previous);

        dxf.m_dTextHeight = 20;
        const int high = static_cast<int>(s * sh.m_H2);
        // The flags combine 0x2000 (line on the left) or 0 (line above) with 0x10 or 0x20 for text
        // above or below the line. The total height stands at 225, outside the two part heights at
        // 150.
        dxf.Dimension(0x2010, 150, F::Fixed3(sh.m_C), p[0].x, p[0].y, p[1].x, p[1].y, 0, 0);
        dxf.Dimension(0x2010, 150, F::Fixed3(sh.m_H2), p[1].x, p[1].y, p[1].x, p[3].y, 0, 0);
        dxf.Dimension(0x2010, 225, F::Fixed3(sh.m_H1), p[0].x, p[0].y, p[0].x, p[3].y, 0, 0);
        dxf.Dimension(0x10, high + 100, F::Fixed3(sh.m_B), p[0].x, p[0].y, p[7].x, p[7].y, 0, 0);
        if (sh.m_b1 > 0)
            dxf.Dimension(0x10, high + 50, F::Fixed3(sh.m_b1), p[1].x, p[1].y, p[2].x, p[2].y, 0, 0);
        dxf.Dimension(0x10, high + 50, F::Fixed3(sh.m_b5), p[5].x, p[5].y, p[6].x, p[6].y, 0, 0);
        if (sh.m_b2 > 0)
            dxf.Dimension(0x10, 50, F::Fixed3(sh.m_b2), p[2].x, p[2].y, p[3].x, p[3].y, 0, 0);
        if (sh.m_b4 > 0)
            dxf.Dimension(0x10, 50, F::Fixed3(sh.m_b4), p[4].x, p[4].y, p[5].x, p[5].y, 0, 0);
        dxf.Dimension(0x20, 50, F::Fixed3(sh.m_b3), p[3].x, p[3].y, p[4].x, p[4].y, 0, 0);

        // Culvert body seen from the front, with the wall's length L1 on it.
        dxf.SetStyle(2);
        // This sketch and the plan below have fixed coordinates; only their dimension texts come
        // from the input, so they are not to scale.
        Rectangle(dxf, 250, 360, 550, 470);
        dxf.Line(250, 470, 250, 520);
        dxf.Line(250, 520, 550, 520);
        dxf.Line(550, 520, 550, 470);
        dxf.SetStyle(0);
        dxf.m_dTextHeight = 25;
        dxf.Text(190, 435, J(u8"函"), 0, 0);
        dxf.Text(190, 395, J(u8"体"), 0, 0);
        dxf.m_dTextHeight = 20;
        dxf.Dimension(0x1010, 50, F::Fixed3(sh.m_L1), 250, 360, 550, 360, 0, 0);

        // Plan of the base slab with its length L2.
        dxf.SetStyle(2);
        Rectangle(dxf, 740, 300, 1270, 420);
        dxf.Line(740, 380, 1270, 380);
        dxf.SetStyle(0);
        dxf.Dimension(0x10, 250, F::Fixed3(sh.m_L2), 740, 300, 1270, 300, 0, 0);
    });
}

std::string COutOrvin::DrawBackfillFigure(const std::string &folder, const std::string &fileName)
{
    const CShape &sh = m_inputData.m_shape;
    const CSoilShape &fill = m_inputData.m_soilShape;
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        dxf.SetExtents(0, 0, 1400, 900);
        dxf.m_dTextHeight = 20;

        CDoublePoint *outline = new CDoublePoint[8];
        MakeWallOutline(outline);
        // The surface starts at the rear corner of the wall top. As y is the negative height,
        // rising ground means subtracting.
        const double x0 = sh.m_b1 + sh.m_b2 + sh.m_b3;
        const double top = -sh.m_H1;
        std::vector<CDoublePoint> surface{CDoublePoint(x0, top)};
        if (fill.FillType() == CSoilShape::Fill::Slope) {
            // The slope is drawn out to x = 3 * m_B. Its run is 2 * m_B plus the part m_b4 + m_b5
            // behind the wall top, and the rise is the run divided by m_n: m_B = 3, m_b4 + m_b5 =
            // 2 and m_n = 2 give a run of 8 and a rise of 4.
            surface.emplace_back(3 * sh.m_B, top - (2 * sh.m_B + sh.m_b4 + sh.m_b5) / fill.m_n);
        } else if (fill.FillType() == CSoilShape::Fill::ThreePart) {
            double x = x0, y = top;
            // Flat, rise, flat, rise and a closing flat stretch of m_B. Points are added even for
            // zero widths, because the dimensions below address them by index.
            const double steps[5][2] = {{fill.m_x1, 0}, {fill.m_x2, fill.m_y1}, {fill.m_x3, 0},
                                        {fill.m_x4, fill.m_y2}, {sh.m_B, 0}};
            for (const auto &step : steps) {
                x += step[0];
                y -= step[1];
                surface.emplace_back(x, y);
            }
        } else {
            surface.emplace_back(3 * sh.m_B, top);
        }
        CDoublePoint *line = new CDoublePoint[surface.size()];
        std::copy(surface.begin(), surface.end(), line);

        CScaling scaling;
        scaling.m_flags = 0;
        scaling.m_rect = {150, 100, 1250, 700};
        scaling.AddPolyline(outline, 8, true);
        scaling.AddPolyline(line, static_cast<int>(surface.size()), true);
        scaling.Fit();
        // Slots follow the order of the AddPolyline calls, 0 for the wall and 1 for the fill
        // surface, so another polyline has to be added after these two.
        const CScaling::POINT *o = scaling.m_points[0];
        const CScaling::POINT *f = scaling.m_points[1];
        const int nf = scaling.m_counts[1];

        const int previous = dxf.SetStyle(2);
        for (int i = 0; i < 8; ++i)
            dxf.Line(o[i].x, o[i].y, o[(i + 1) % 8].x, o[(i + 1) % 8].y);
        for (int i = 0; i + 1 < nf; ++i)
            dxf.Line(f[i].x, f[i].y, f[i + 1].x, f[i + 1].y);
        dxf.SetStyle(previous);

        if (fill.FillType() == CSoilShape::Fill::Slope) {
            dxf.Text((f[0].x + f[1].x) / 2, (f[0].y + f[1].y) / 2, F::FormatReal("1:%.2f", fill.m_n), 0x11, 0);
        } else if (fill.FillType() == CSoilShape::Fill::ThreePart) {
            // Figure coordinates grow upwards, so the maximum is the highest surface point. It is
            // passed on as y3 to give the width dimensions a common reference height instead of
            // one per segment.
            int topY = f[0].y;
            for (int i = 1; i < nf; ++i)
                topY = std::max(topY, f[i].y);
            const double widths[4] = {fill.m_x1, fill.m_x2, fill.m_x3, fill.m_x4};
            // The text alternates between above and below the line. The switch happens only after
            // a dimension is drawn, so neighbouring texts differ even when a part is skipped.
            int flags = 0x10;
            for (int i = 0; i < 4; ++i) {
                // The third and fourth widths are shown only when there is a second rise.
                if (!(widths[i] > 0) || (i >= 2 && !(fill.m_y2 > 0)))
                    continue;
                dxf.Dimension(flags, 150, F::Fixed3(widths[i]), f[i].x, f[i].y, f[i + 1].x, f[i + 1].y, 0, topY);
                flags = flags == 0x10 ? 0x20 : 0x10;
            }
            dxf.Dimension(0x2010, 150, F::Fixed3(fill.m_y1), f[1].x, f[1].y, f[2].x, f[2].y, 0, 0);
            if (fill.m_y2 > 0)
                dxf.Dimension(0x2020, 150 + (f[3].x - o[3].x), F::Fixed3(fill.m_y2), f[3].x, f[3].y, f[4].x, f[4].y,
                              0, 0);
        }
    });
}

//----- chapter 2: self weight and soil weights

void COutOrvin::WriteLoadCalculation()
{
    m_file.WritePageBreak(1);
    m_file.WriteTitle(1, J(u8"作用荷重の計算"));
    WriteBodyWeight();
    WriteSoilWeights();
    WriteEarthPressure();
    WriteWaterPressure();
    WriteUplift();
    WriteSurcharge();
}

void COutOrvin::WriteBodyWeight()
{
    const CBodyWeight &body = m_calcData.m_bodyWeight;
    m_file.WriteTitle(2, J(u8"躯体自重の計算"));
    DrawBodyFigure(m_file.GetFolder(), "ZuChap2_1.dxf");
    m_file.WriteFigure("ZuChap2_1.dxf", 17, 8, 6);
    m_file.WriteBlankLines(1);
    WriteWeightTable(body);
    m_file.WriteBlankLines(1);
    m_file.WriteText(6, J(u8"躯体の重心位置の算出"));
    // Prints the stored centroid beside the two sums it belongs to, for instance 30.000 over
    // 12.000 = 2.500.
    m_file.WriteEquation(10, F::FormatReal3(J(u8"X = @frac{ΣM_{X}}{ΣW} = @frac{%8.3lf}{%8.3lf} = %6.3lf (m)"),
                                            body.m_mx, body.m_weight, body.m_centroid.m_x));
    m_file.WriteBlankLines(1);
    m_file.WriteEquation(10, F::FormatReal3(J(u8"Y = @frac{ΣM_{Y}}{ΣW} = @frac{%8.3lf}{%8.3lf} = %6.3lf (m)"),
                                            body.m_my, body.m_weight, body.m_centroid.m_y));
}

std::string COutOrvin::CaseTitle(int group, int index) const
{
    // The clamps only keep the array access in range; the printed number is index + 1 as given. A
    // case without a name gets no brackets.
    const std::string &name = m_inputData.m_condition[std::clamp(group, 0, 1) * 3 + std::clamp(index, 0, 2)].m_name;
    const std::string title =
        F::FormatInt(group == 0 ? J(u8"常時荷重ケース%d") : J(u8"地震時荷重ケース%d"), index + 1);
    return name.empty() ? title : title + "(" + name + ")";
}

void COutOrvin::WriteSoilWeights()
{
    const bool frontWeight = m_inputData.m_calcCondition.m_frontWeight != 0;
    const bool frontInertia = m_inputData.m_calcCondition.m_frontInertia != 0;
    m_file.WritePageBreak(1);
    m_file.WriteTitle(2, J(u8"土砂自重の計算"));
    for (int group = 0; group < 2; ++group) {
        const int count = std::clamp(m_inputData.m_caseCount[group], 0, 3);
        for (int i = 0; i < count; ++i) {
            const CSoilWeight &soil = m_calcData.m_caseData[group * 3 + i].m_soilWeight;
            m_file.WriteTitle(3, CaseTitle(group, i));
            // The "e" keeps a seismic figure from overwriting the normal one of the same number in
            // the same folder. The name is copied, so it does not depend on the formatter's ring
            // while the figure is drawn and referenced.
            const std::string name = F::FormatInt(group == 0 ? "ZuChap2_2_%d.dxf" : "ZuChap2_2_%de.dxf", i + 1);
            DrawSoilFigure(m_file.GetFolder(), name, soil);
            m_file.WriteFigure(name, 17, 8, 6);
            if (soil.m_backDepth > 0)
                m_file.WriteText(6, J(group == 0 ? u8"常時背面水位    H@_{w1} = " : u8"地震時背面水位  H@_{w1}'= ") +
                                        F::Fixed3(soil.m_backDepth));
            // The front water level is printed only when the front soil is counted, the same
            // condition under which DrawSoilFigure draws its water line.
            if (soil.m_frontDepth > 0 && frontWeight)
                m_file.WriteText(6, J(group == 0 ? u8"常時前面水位    H@_{w2} = " : u8"地震時前面水位  H@_{w2}'= ") +
                                        F::Fixed3(soil.m_frontDepth));
            // The soil is passed as a CBodyWeight, so body and soil blocks share one table layout.
            WriteWeightTable(soil);
            m_file.WriteBlankLines(1);
            m_file.WriteText(6, J(u8"土砂の重心位置の算出"));
            m_file.WriteBlankLines(1);
            m_file.WriteEquation(10, F::FormatReal3(J(u8"X = @frac{ΣM_{X}}{ΣW} = @frac{%8.3f}{%8.3f} = %6.3f (m)"),
                                                    soil.m_mx, soil.m_weight, soil.m_centroid.m_x));
            m_file.WriteBlankLines(1);
            // Without the front soil's inertia the centroid height is taken
            // over the inertia weight: print the divisor it was computed from.
            const double divisor = frontInertia ? soil.m_weight : soil.m_inertiaWeight;
            m_file.WriteEquation(10, F::FormatReal3(J(u8"Y = @frac{ΣM_{Y}}{ΣW} = @frac{%8.3f}{%8.3f} = %6.3f (m)"),
                                                    soil.m_my, divisor, soil.m_centroid.m_y));
            m_file.WritePageBreak(1);
        }
    }
}

void COutOrvin::WriteWeightTable(const CBodyWeight &weight)
{
    const CUnitString &u = m_unitString;
    // A null block array counts as no blocks, which leaves the head and the total row.
    const int n = weight.m_blocks ? std::max(weight.m_count, 0) : 0;
    const int widths[8] = {6, 28, 10, 10, 10, 10, 10, 10};
    // Three head rows, one row per block and the total: four blocks give 8 rows, with the total in
    // row 7.
    m_file.BeginTable(widths, 8, n + 4);
    m_file.DrawHorizontalRule(1, 4, -1);
    for (int r = 3; r <= n + 3; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    for (int c : {2, 3, 4, 6})
        m_file.DrawVerticalRule(c, -1, -1);
    // Rule 1 stops before the total row, where the label spans columns 0 and 1. Rules 5 and 7
    // start below the two-column heads of arms and moments, and rule 5 also leaves the empty arm
    // cells of the total undivided.
    m_file.DrawVerticalRule(1, 0, n + 3);
    m_file.DrawVerticalRule(5, 1, n + 3);
    m_file.DrawVerticalRule(7, 1, -1);

    const std::string moment = F::FormatStr(J(u8"(%s･m)"), u.m_unit[9]);
    const std::string head[3][8] = {
        {"", J(u8"要素の体積"), J(u8"単位"), J(u8"自重"), J(u8"アーム長"), "", J(u8"モーメント"), ""},
        {J(u8"要素"), "V", J(u8"重量"), "W", "X", "Y", "M@_{x}", "M@_{y}"},
        {"", "(m@^{3})", "(" + u.m_unit[6] + ")", "(" + u.m_unit[9] + ")", "(m)", "(m)", moment, moment},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            m_file.SetCell(c, r, head[r][c], 1, r == 0 && (c == 4 || c == 6) ? c + 1 : -1, -1);

    for (int k = 1; k <= n; ++k) {
        const CBlock &b = weight.m_blocks[k - 1];
        const int r = k + 2;
        // Stays empty for block types other than these two, while their numbers are still printed.
        // A triangle of 2 by 3 reads 2.000×3.000×0.5 with an area of 3.000.
        std::string area;
        if (b.m_type == CBlock::Rectangle)
            area = F::FormatReal3(J(u8"%.3f×%.3f      =%6.3f"), b.m_size[0], b.m_size[1], b.m_area);
        else if (b.m_type == CBlock::Triangle)
            area = F::FormatReal3(J(u8"%.3f×%.3f×0.5 =%6.3f"), b.m_size[0], b.m_size[1], b.m_area);
        // The same count from 1 labels the blocks in the figures, see DrawBlocks.
        m_file.SetCell(0, r, F::IntText(k), 1, -1, -1);
        m_file.SetCell(1, r, area, 1, -1, -1);
        m_file.SetCell(2, r, F::FormatReal(u.m_format[10], b.m_unitWeight), 1, -1, -1);
        m_file.SetCell(3, r, F::FormatReal("%8.3f", b.m_weight), 1, -1, -1);
        m_file.SetCell(4, r, F::FormatReal("%8.3f", b.m_centroid.m_x), 1, -1, -1);
        m_file.SetCell(5, r, F::FormatReal("%8.3f", b.m_centroid.m_y), 1, -1, -1);
        m_file.SetCell(6, r, F::FormatReal("%8.3f", b.m_mx), 1, -1, -1);
        m_file.SetCell(7, r, F::FormatReal("%8.3f", b.m_my), 1, -1, -1);
    }
    const int total = n + 3;
    m_file.SetCell(0, total, J(u8"合計"), 1, 1, -1);
    m_file.SetCell(3, total, F::FormatReal("%8.3f", weight.m_weight), 1, -1, -1);
    m_file.SetCell(6, total, F::FormatReal("%8.3f", weight.m_mx), 1, -1, -1);
    m_file.SetCell(7, total, F::FormatReal("%8.3f", weight.m_my), 1, -1, -1);
    m_file.WriteTable(0);
}

namespace {

// Corners (3 for a triangle, else 4) and the centroid of a block as figure points.
int BlockPoints(const CBlock &b, CDoublePoint *points)
{
    // points needs room for five entries, four corners and the centroid behind them. An empty
    // block yields 0, which tells AddBlocks to leave it out. Heights change sign as in
    // MakeWallOutline.
    const int corners = b.m_type == CBlock::Triangle ? 3 : b.m_type == CBlock::Empty ? 0 : 4;
    for (int i = 0; i < corners; ++i)
        points[i] = CDoublePoint(b.m_corner[i].m_x, -b.m_corner[i].m_y);
    points[corners] = CDoublePoint(b.m_centroid.m_x, -b.m_centroid.m_y);
    return corners;
}

void ClosedPolygon(CDxfOut &dxf, const CScaling::POINT *p, int n)
{
    // The modulo leads the last corner back to the first, so callers pass no closing point.
    for (int i = 0; i < n; ++i)
        dxf.Line(p[i].x, p[i].y, p[(i + 1) % n].x, p[(i + 1) % n].y);
}

// Adds the blocks' polylines; returns the slot of each block (-1: not added).
std::vector<int> AddBlocks(CScaling &scaling, const CBodyWeight &weight)
{
    std::vector<int> blockSlots;
    const int n = weight.m_blocks ? std::max(weight.m_count, 0) : 0;
    for (int k = 0; k < n; ++k) {
        CDoublePoint *points = new CDoublePoint[5];
        const int corners = BlockPoints(weight.m_blocks[k], points);
        // The centroid goes in as an extra last point so that it is scaled with the corners. The
        // -1 for a skipped block keeps the vector index equal to the block index, on which the
        // printed labels depend.
        blockSlots.push_back(corners > 0 ? scaling.AddPolyline(points, corners + 1, false) : -1);
        delete[] points;
    }
    return blockSlots;
}

void DrawBlocks(CDxfOut &dxf, const CScaling &scaling, const std::vector<int> &blockSlots)
{
    for (size_t k = 0; k < blockSlots.size(); ++k) {
        if (blockSlots[k] < 0)
            continue;
        const CScaling::POINT *p = scaling.m_points[blockSlots[k]];
        // Takes the centroid off the count again: a triangle has four stored points, of which p[0]
        // to p[2] are corners and p[3] carries the label.
        const int corners = scaling.m_counts[blockSlots[k]] - 1;
        ClosedPolygon(dxf, p, corners);
        dxf.Text(p[corners].x, p[corners].y, CDxfOut::IntegerText(static_cast<int>(k) + 1), 0, 0);
    }
}

}

std::string COutOrvin::DrawBodyFigure(const std::string &folder, const std::string &fileName)
{
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        CScaling scaling;
        const int wall = StartWallFigure(dxf, scaling, 900, {200, 50, 1200, 850});
        // The blocks have to be added before Fit, so that wall and blocks get the same scale and
        // their outlines coincide.
        const std::vector<int> blockSlots = AddBlocks(scaling, m_calcData.m_bodyWeight);
        scaling.Fit();
        const int previous = dxf.SetStyle(2);
        ClosedPolygon(dxf, scaling.m_points[wall], 8);
        dxf.SetStyle(0);
        DrawBlocks(dxf, scaling, blockSlots);
        dxf.SetStyle(previous);
    });
}

std::string COutOrvin::DrawSoilFigure(const std::string &folder, const std::string &fileName,
                                      const CSoilWeight &soil)
{
    const CInputData &in = m_inputData;
    const CShape &sh = in.m_shape;
    const CSoilShape &fill = in.m_soilShape;
    const bool frontWeight = in.m_calcCondition.m_frontWeight != 0;
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        CScaling scaling;
        const int wall = StartWallFigure(dxf, scaling, 900, {200, 50, 1200, 850});

        // The backfill surface, cut at the heel end (heights as y = -height).
        const double x0 = sh.m_b1 + sh.m_b2 + sh.m_b3;
        // Heights are positive in this list and change sign on the way into surface, so the cut
        // below works with plain heights.
        std::vector<CDoublePoint> full{CDoublePoint(x0, sh.m_H1)};
        if (fill.FillType() == CSoilShape::Fill::Slope) {
            full.emplace_back(sh.m_B, sh.m_H1 + (sh.m_b4 + sh.m_b5) / fill.m_n);
        } else if (fill.FillType() == CSoilShape::Fill::ThreePart) {
            const double steps[4][2] = {{fill.m_x1, 0}, {fill.m_x2, fill.m_y1}, {fill.m_x3, 0}, {fill.m_x4, fill.m_y2}};
            // Steps without width are left out together with their rise. The point added after the
            // loop lies at m_B or beyond, so the cut below finds a segment that reaches the heel
            // end.
            for (const auto &step : steps)
                if (step[0] > 0)
                    full.emplace_back(full.back().m_x + step[0], full.back().m_y + step[1]);
            full.emplace_back(std::max(sh.m_B, full.back().m_x), full.back().m_y);
        } else {
            full.emplace_back(sh.m_B, sh.m_H1);
        }
        std::vector<CDoublePoint> surface{CDoublePoint(full[0].m_x, -full[0].m_y)};
        for (size_t i = 1; i < full.size(); ++i) {
            const CDoublePoint &a = full[i - 1], &b = full[i];
            if (b.m_x < sh.m_B) {
                surface.emplace_back(b.m_x, -b.m_y);
                continue;
            }
            // Interpolates the height at x = m_B: from (2, 4) to (6, 6) with m_B = 4, t is 0.5 and
            // the height 5. A segment without horizontal run takes t = 1, its far end, and avoids
            // a division by zero.
            const double t = b.m_x > a.m_x ? (sh.m_B - a.m_x) / (b.m_x - a.m_x) : 1.0;
            surface.emplace_back(sh.m_B, -(a.m_y + t * (b.m_y - a.m_y)));
            break;
        }
        const int surf = scaling.AddPolyline(surface.data(), static_cast<int>(surface.size()), false);

        CDoublePoint frontFill[2] = {CDoublePoint(0, -sh.m_H1), CDoublePoint(sh.m_b1 + sh.m_b2, -sh.m_H1)};
        // -1 marks a line that is not drawn and is tested again after Fit; the two water lines
        // below use the same convention.
        const int front = frontWeight ? scaling.AddPolyline(frontFill, 2, false) : -1;

        const std::vector<int> blockSlots = AddBlocks(scaling, soil);

        int backWater = -1;
        const double back = soil.m_backDepth;
        if (back > 0 && back <= in.GetFillHeightAtHeel()) {
            // Above the wall top the line starts on the fill surface, otherwise on the back face:
            // with m_H1 = 5 a depth of 5.5 takes the first way and a depth of 3 the second.
            const double x = back > sh.m_H1 ? in.GetFillPositionAtHeight(back) : sh.GetBackFacePosition(back);
            CDoublePoint line[2] = {CDoublePoint(x, -back), CDoublePoint(sh.m_B, -back)};
            backWater = scaling.AddPolyline(line, 2, false);
        }
        int frontWater = -1;
        const double depth = soil.m_frontDepth;
        if (depth > 0 && frontWeight) {
            // The start lies on the front outline: x = 0 up to m_C, then on the face that leans
            // back by m_b2 over m_H2. With m_C = 0.5, m_b1 = 0.8, m_b2 = 0.4, m_H2 = 4 and a depth
            // of 2.5 it is 0.8 + 2 * 0.4 / 4 = 1.0.
            const double x = depth <= sh.m_C ? 0.0 : sh.m_b1 + (depth - sh.m_C) * sh.m_b2 / sh.m_H2;
            CDoublePoint line[2] = {CDoublePoint(x, -depth), CDoublePoint(0, -depth)};
            frontWater = scaling.AddPolyline(line, 2, false);
        }
        scaling.Fit();

        const int previous = dxf.SetStyle(2);
        ClosedPolygon(dxf, scaling.m_points[wall], 8);
        const CScaling::POINT *s = scaling.m_points[surf];
        for (int i = 0; i + 1 < scaling.m_counts[surf]; ++i)
            dxf.Line(s[i].x, s[i].y, s[i + 1].x, s[i + 1].y);
        if (front >= 0) {
            const CScaling::POINT *f = scaling.m_points[front];
            dxf.Line(f[0].x, f[0].y, f[1].x, f[1].y);
        }
        dxf.SetStyle(0);
        DrawBlocks(dxf, scaling, blockSlots);
        // Water lines run 200 past their far end, the mark 100 short of it.
        if (backWater >= 0) {
            const CScaling::POINT *w = scaling.m_points[backWater];
            // The 200 is added after Fit, in figure units. The rectangle from 200 to 1200 leaves
            // just that much on each side of the 1400 wide figure, so narrower margins would let
            // the water lines run out of the extents.
            dxf.Line(w[0].x, w[0].y, w[1].x + 200, w[1].y);
            dxf.Mark(w[1].x + 100, w[1].y, 50, 50);
        }
        if (frontWater >= 0) {
            const CScaling::POINT *w = scaling.m_points[frontWater];
            dxf.Line(w[0].x, w[0].y, w[1].x - 200, w[1].y);
            dxf.Mark(w[1].x - 100, w[1].y, 50, 50);
        }
        dxf.SetStyle(previous);
    });
}
