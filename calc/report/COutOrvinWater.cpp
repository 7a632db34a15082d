// Chapter 2, the sections after the earth pressure: water pressure, uplift
// with its schematic figure, and surcharge, each case under its heading.
#include "calc/report/COutOrvin.h"

#include "calc/model/CScaling.h"
#include "calc/report/ReportText.h"

#include <algorithm>

using reporttext::Fill;
using reporttext::J;

namespace {

using F = COrvinFile;

// What a study case shows in one of these sections.
enum class CaseLoad { NoWater, NotConsidered, Table };

// Calls each(group, i, index) for the study cases in report order: the
// normal cases, then the seismic ones.
template <class Each> void ForEachCase(const CInputData &in, Each each)
{
    // Each group owns three slots in m_condition and m_caseData, used or not, so the first seismic
    // case has index 3 even when there is only one normal case. The clamp keeps a count above 3
    // from running into the next group's slots, and a negative count gives no cases.
    for (int group = 0; group < 2; ++group)
        for (int i = 0; i < std::clamp(in.m_caseCount[group], 0, 3); ++i)
            each(group, i, group * 3 + i);
}

// The water load of each case (the switch named by considered): no water
// level, the load switched off, or its table.
auto WaterLoad(const CInputData &in, int CCondition::*considered)
{
    // The input is captured by reference, so the returned function must not outlive it. The group
    // argument goes unused because index already includes it.
    return [&in, considered](int, int index) {
        const CCondition &c = in.m_condition[index];
        // The water level is tested before the switch, so a case without water reports NoWater
        // even when its load is switched on.
        if (c.m_waterCase <= 0)
            return CaseLoad::NoWater;
        return c.*considered != 0 ? CaseLoad::Table : CaseLoad::NotConsidered;
    };
}

// The section writers call this before their title, so that a section without a single table is
// left out whole, heading and page break included. With no study cases the result is false.
template <class LoadOf> bool AnyTable(const CInputData &in, LoadOf loadOf)
{
    bool any = false;
    // Once any is true the short circuit skips loadOf, though the loop still visits the remaining
    // cases.
    ForEachCase(in, [&](int group, int, int index) { any = any || loadOf(group, index) == CaseLoad::Table; });
    return any;
}

// Under each case's heading its table, or the sentence why it has none.
template <class LoadOf, class Table>
void WriteCaseTables(COutOrvin &out, LoadOf loadOf, const char8_t *notConsidered, Table table)
{
    // The index that selects the condition inside loadOf also selects the results here, so both
    // arrays must keep the same case order. The return after the table ends only this case's call,
    // and the loop goes on to the next case.
    ForEachCase(out.m_inputData, [&](int group, int i, int index) {
        out.m_file.WriteTitle(3, out.CaseTitle(group, i));
        const CaseLoad load = loadOf(group, index);
        if (load == CaseLoad::Table) {
            table(out.m_calcData.m_caseData[index]);
            return;
        }
        // The no-water sentence is shared, while the caller words the switched-off one. Surcharge
        // never returns NoWater, so it only shows its own sentence.
        out.m_file.WriteText(12, J(load == CaseLoad::NoWater ? u8"水位を考慮しない" : notConsidered));
        out.m_file.WriteBlankLines(1);
    });
}

}

void COutOrvin::WriteWaterPressure()
{
    // The same load function decides whether the section appears and what each case shows, which
    // keeps the two decisions consistent.
    const auto load = WaterLoad(m_inputData, &CCondition::m_waterPressure);
    if (!AnyTable(m_inputData, load))
        return;
    m_file.WriteTitle(2, J(u8"水圧の計算"));
    WriteCaseTables(*this, load, u8"水圧を考慮しない",
                    [&](const CCaseData &data) { WriteWaterPressureTable(data.m_waterPressure); });
    m_file.WritePageBreak(1);
}

void COutOrvin::WriteWaterPressureTable(const CWaterPressure &w)
{
    const CUnitString &u = m_unitString;
    const bool front = w.m_hasFront != 0;
    // Two heading rows, an optional front row and the back row: 4 rows with front water, 3
    // without.
    const int rows = 2 + (front ? 1 : 0) + 1;
    const int widths[4] = {8, 42, 12, 12};
    reporttext::BeginForceTable(m_file, widths, 4, rows, 1, "y(m)", J(u8"水圧力"), "P@_{w}(" + u.m_unit[8] + ")");
    // The format is built in two passes. This one inserts the unit's own number format for %s and
    // turns %%.3f into %.3f; the row function then fills in the values. If m_format[10] were
    // "%.1f", the second pass would see "%.1f×%.3f" and so on, so the unit weight must come before
    // the depth.
    const std::string formula = Fill(J(u8"%s×%%.3f@^{2}×0.5"), {u.m_format[10]});
    auto row = [&](int r, const char8_t *name, double depth, double arm, double force) {
        m_file.SetCell(0, r, J(name), 1, -1, -1);
        m_file.SetCell(1, r, Fill(formula, {w.m_unitWeight, depth}), 0, -1, -1);
        m_file.SetCell(2, r, Fill("%.3lf", {arm}), 2, -1, -1);
        m_file.SetCell(3, r, Fill(u.m_format[11], {force}), 2, -1, -1);
    };
    // Rows 0 and 1 hold the headings. The back row takes whatever row is next, 3 after a front row
    // and otherwise 2, which matches the row count above.
    int r = 2;
    if (front)
        row(r++, u8"前面", w.m_frontDepth, w.m_frontArm, w.m_frontForce);
    row(r, u8"背面", w.m_backDepth, w.m_backArm, w.m_backForce);
    m_file.WriteTable(6);
    m_file.WriteBlankLines(1);
}

void COutOrvin::WriteUplift()
{
    const auto load = WaterLoad(m_inputData, &CCondition::m_uplift);
    if (!AnyTable(m_inputData, load))
        return;
    m_file.WriteTitle(2, J(u8"揚圧力の計算"));
    // The drawing is written to the report's folder and WriteFigure refers to it by name alone, so
    // both calls must use the same file name.
    DrawUpliftFigure(m_file.GetFolder(), "ZuChap2_5.dxf");
    m_file.WriteFigure("ZuChap2_5.dxf", 17, 10, 6);
    m_file.WriteBlankLines(1);
    m_file.WriteText(11, Fill(J(u8"底版幅                                    B   = %5.3f m"), {m_inputData.m_shape.m_B}));
    m_file.WriteBlankLines(1);
    WriteCaseTables(*this, load, u8"揚圧力を考慮しない", [&](const CCaseData &data) { WriteUpliftTable(data.m_upLift); });
    m_file.WritePageBreak(1);
}

void COutOrvin::WriteUpliftTable(const CUpLift &up)
{
    const CUnitString &u = m_unitString;
    const int widths[3] = {42, 12, 12};
    reporttext::BeginForceTable(m_file, widths, 3, 3, 0, "x(m)", J(u8"揚圧力"), "U(" + u.m_unit[8] + ")");
    // Here the unit weight comes last, so its format is inserted after the three lengths and the
    // arguments follow that order. Depths 3 and 1, width 2 and unit weight 10 read as
    // (3+1)×2×10×0.5, which is 40. The text is only displayed; the force cell prints up.m_force.
    const std::string formula = Fill(J(u8"(%%.3f+%%.3f)×%%.3f×%s×0.5"), {u.m_format[10]});
    m_file.SetCell(0, 2, Fill(formula, {up.m_backDepth, up.m_frontDepth, up.m_width, up.m_unitWeight}), 0, -1, -1);
    m_file.SetCell(1, 2, Fill("%.3lf", {up.m_arm}), 2, -1, -1);
    m_file.SetCell(2, 2, Fill(u.m_format[11], {up.m_force}), 2, -1, -1);
    m_file.WriteTable(6);
    m_file.WriteBlankLines(1);
}

std::string COutOrvin::DrawUpliftFigure(const std::string &folder, const std::string &fileName)
{
    const CShape &sh = m_inputData.m_shape;
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        CScaling scaling;
        StartWallFigure(dxf, scaling, 900, {100, 370, 1250, 850});
        // Fixed levels: the back water at two thirds, the front at one third of H1.
        CDoublePoint water[2] = {
            CDoublePoint(sh.m_b1 + sh.m_b2 + sh.m_b3 + sh.m_b4 * sh.m_H1 / (3 * sh.m_H2), -2 * sh.m_H1 / 3),
            CDoublePoint(sh.m_b1 + sh.m_b2 - sh.m_b2 * 2 * sh.m_H1 / (3 * sh.m_H2), -sh.m_H1 / 3),
        };
        // With H1 = H2 = 3 the points lie at y -2 and -1, and their x values reduce to
        // b1+b2+b3+b4/3 and b1+b2/3. They are added before Fit so that they are scaled together
        // with the wall, and the scaled points are read only afterwards.
        scaling.AddPolyline(water, 2, false);
        scaling.Fit();

        // Entry 0 is the eight-point wall outline from StartWallFigure and entry 1 the water
        // points added above. Adding another polyline in between would shift these indices.
        const CScaling::POINT *p = scaling.m_points[0];
        const CScaling::POINT back = scaling.m_points[1][0];
        const CScaling::POINT front = scaling.m_points[1][1];
        dxf.SetStyle(2);
        // The modulo joins point 7 back to point 0 and closes the outline.
        for (int i = 0; i < 8; ++i)
            dxf.Line(p[i].x, p[i].y, p[(i + 1) % 8].x, p[(i + 1) % 8].y);
        dxf.Line(p[7].x + 150, p[7].y, p[0].x - 100, p[0].y);
        dxf.SetStyle(0);

        // The water lines end at the same x as the base line drawn above, 150 beyond the heel and
        // 100 beyond the toe.
        const int backEnd = p[7].x + 150;
        dxf.Line(back.x, back.y, backEnd, back.y);
        dxf.Mark((back.x + backEnd) / 2, back.y, 50, 50);
        const int frontEnd = p[0].x - 100;
        dxf.Line(front.x, front.y, frontEnd, front.y);
        dxf.Mark((front.x + frontEnd) / 2, front.y, 50, 50);
        // Both heights are measured from p[7].y. The dimensions stand 130 and 80 out, 20 short of
        // the line ends on either side.
        dxf.Dimension(0x4010, 0, "hw1", p[7].x + 130, p[7].y, p[7].x + 130, back.y, 0, 0);
        dxf.Dimension(0x4010, 0, "hw2", p[0].x - 80, p[7].y, p[0].x - 80, front.y, 0, 0);

        // The uplift diagram under the base: 100 deep at the toe, 200 at the heel.
        dxf.Line(p[0].x, p[0].y - 10, p[7].x, p[7].y - 10);
        // The diagram starts 10 below the base to stay clear of its line, so the offsets 110 and
        // 210 give the depths 100 and 200.
        dxf.Line(p[0].x, p[0].y - 110, p[0].x, p[0].y - 10);
        dxf.Line(p[7].x, p[7].y - 210, p[0].x, p[0].y - 110);
        dxf.Line(p[7].x, p[7].y - 10, p[7].x, p[7].y - 210);
        // The width dimension runs parallel to the sloping lower edge, 15 below it at both ends.
        dxf.Dimension(0x1010, 60, "B", p[0].x, p[0].y - 125, p[7].x, p[7].y - 225, 0, 0);
    });
}

void COutOrvin::WriteSurcharge()
{
    const CInputData &in = m_inputData;
    // One active surcharge among the group's loads is enough for a table. The load count belongs
    // to the group, the switches to the case, and the clamp keeps k within the three load slots.
    auto load = [&](int group, int index) {
        const CCondition &c = in.m_condition[index];
        const int n = std::clamp(in.m_loadCount[group], 0, 3);
        for (int k = 0; k < n; ++k)
            if (c.m_surcharge[k] != 0)
                return CaseLoad::Table;
        return CaseLoad::NotConsidered;
    };
    if (!AnyTable(in, load))
        return;
    m_file.WriteTitle(2, J(u8"載荷重の計算"));
    WriteCaseTables(*this, load, u8"載荷重を考慮しない", [&](const CCaseData &data) { WriteSurchargeTable(data.m_overLoad); });
    m_file.WritePageBreak(1);
}

// Entries 0 to 2 are the individual loads and entry 3 carries the total, so the caller must pass
// all four.
void COutOrvin::WriteSurchargeTable(const CCalcOverLoad loads[4])
{
    const CUnitString &u = m_unitString;
    int present = 0;
    for (int k = 0; k < 3; ++k)
        present += loads[k].m_active ? 1 : 0;
    // Two heading rows, one row per active load and the total row: two active loads give 5 rows,
    // with the total in row 4.
    const int rows = 2 + present + 1;
    const int total = rows - 1;
    const int widths[5] = {12, 30, 14, 14, 16};
    m_file.BeginTable(widths, 5, rows);
    // The first three rules stop at the total row so that its label can run across columns 0 to 3;
    // only the rule before the last column goes all the way down.
    for (int c = 1; c <= 3; ++c)
        m_file.DrawVerticalRule(c, -1, total);
    m_file.DrawVerticalRule(4, -1, -1);
    for (int r = 2; r < rows; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    m_file.SetCell(1, 0, J(u8"荷重名称"), 1, -1, 1);
    m_file.SetCell(2, 0, J(u8"荷重強度"), 1, -1, -1);
    m_file.SetCell(2, 1, "q(" + u.m_unit[7] + ")", 1, -1, -1);
    m_file.SetCell(3, 0, J(u8"載荷幅"), 1, -1, -1);
    m_file.SetCell(3, 1, "W(m)", 1, -1, -1);
    m_file.SetCell(4, 0, J(u8"載荷重"), 1, -1, -1);
    m_file.SetCell(4, 1, "Q(" + u.m_unit[8] + ")", 1, -1, -1);
    int r = 2;
    for (int k = 0; k < 3; ++k) {
        const CCalcOverLoad &load = loads[k];
        if (!load.m_active)
            continue;
        // The number follows the slot, not the row: with slots 0 and 2 active, rows 2 and 3 are
        // numbered 1 and 3.
        m_file.SetCell(0, r, F::FormatInt(J(u8"載荷重%d"), k + 1), 1, -1, -1);
        m_file.SetCell(1, r, load.m_name, 0, -1, -1);
        m_file.SetCell(2, r, Fill(u.m_format[9], {load.m_q}), 2, -1, -1);
        m_file.SetCell(3, r, Fill("%.3lf", {load.m_loadWidth}), 2, -1, -1);
        m_file.SetCell(4, r, Fill(u.m_format[11], {load.m_load}), 2, -1, -1);
        ++r;
    }
    m_file.SetCell(0, total, J(u8"合計"), 1, 3, -1);
    // The sum is taken from entry 3 and not added up here.
    m_file.SetCell(4, total, Fill(u.m_format[11], {loads[3].m_load}), 2, -1, -1);
    m_file.WriteTable(6);
    m_file.WriteBlankLines(1);
}
