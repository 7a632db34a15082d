/*
 * Edits up to three normal and three seismic surcharges in a grid and draws a fixed sketch
 * explaining their dimensions. Row r shows m_overLoad[r - 1], with the seismic loads from row 4
 * on. OnInitDialog fills the grid from the records, leaving a count field or pressing OK reads it
 * back, and rows are opened or closed to match m_loadCount. The caller sets the counts, the
 * records and m_unitString beforehand, since the header and the cell formats are made only once.
 */
#include "calc/ui/CDlgOverload.h"

#include "calc/model/MarloCommands.h"
#include "calc/ui/CColorGrid.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CSizeLine.h"
#include "calc/ui/DialogControls.h"
#include "calc/ui/PreviewFigure.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

using namespace dialogcontrols;
using platform::dc::Point;
using platform::sjis::literal;

namespace {

constexpr int IdNormalCount = 1087;
constexpr int IdSeismicCount = 1088;
constexpr int IdGrid = 1055;
constexpr int IdPreview = 1086;

// Puts a unit name in place of a marker without treating the text as a printf format. Only the
// first match is replaced, and a text without the marker comes back unchanged.
std::string replaceFirst(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

}

CDlgOverload::CDlgOverload(QWidget *parent) : CInputDialog(marlocmd::InputOverload, parent)
{
    AddHelpStrings({{IdNormalCount, u8"1～3の範囲で入力してください。"}, {IdSeismicCount, u8"1～3の範囲で入力してください。"}});
}

CDlgOverload::~CDlgOverload() = default;

bool CDlgOverload::OnInitDialog()
{
    setWindowTitle(Text(u8"載荷重"));
    SetDialogFont(u8"ＭＳ ゴシック", 10);
    SetDialogSize(323, 317);

    Label(this, u8"常時用載荷重の数", DialogRect(10, 10, 80, 10));
    m_countEdit[0] = NumberField(this, IdNormalCount, DialogRect(92, 8, 16, 12));
    Label(this, u8"地震時用載荷重の数", DialogRect(130, 10, 90, 10));
    m_countEdit[1] = NumberField(this, IdSeismicCount, DialogRect(222, 8, 16, 12));
    for (int k = 0; k < 2; ++k) {
        // Each kind has at least one load, so a count of 0 becomes 1 and one of 4 becomes 3.
        m_loadCount[k] = std::clamp(m_loadCount[k], 1, 3);
        m_countEdit[k]->SetInt(m_loadCount[k], "%1d", 1, 3);
        // The filter lets the dialog react when the focus leaves a count field, not at each
        // keystroke.
        m_countEdit[k]->installEventFilter(this);
    }

    GridFrame(this, IdGrid, DialogRect(9, 26, 305, 95));
    m_grid = new CColorGrid(this);
    CColorGrid &g = *m_grid;
    const QColor shadow = QApplication::palette().color(QPalette::Dark);
    g.SetColor(CGrid::ColorLines, platform::dc::rgb(shadow.red(), shadow.green(), shadow.blue()));
    g.m_defaultColumnWidth = 1;
    if (!g.CreateFromControl(this, QString::number(IdGrid), 7, 7, 2, 1))
        return false;
    const int widths[7] = {28, 28, 200, 66, 66, 66, 66};
    for (int c = 0; c < 7; ++c)
        g.SetColumnWidth(c, widths[c]);
    g.SetRowHeight(0, 36);
    g.MergeCells(0, 1, 0, 3);
    g.MergeCells(0, 4, 0, 6);
    m_liveList = g.AddList(literal(u8"○\n×"), 100);
    for (int c : {0, 1, 6})
        g.SetColumnAlignments(c, 1, 1);
    g.SetColumnAlignments(2, 0, 1);
    for (int c = 3; c <= 5; ++c)
        g.SetColumnAlignments(c, 2, 1);
    // Unit, cell format and prompt range of the intensity all come from m_unitString and have to
    // describe the same unit.
    const std::string qHeader = replaceFirst(literal(u8"荷重強度\nq (%s)"), "%s", m_unitString.m_unit[7]);
    g.SetRowTexts(0, "\t" + literal(u8"番\n号") + "\t" + literal(u8"荷重名称") + "\t" + qHeader + "\t"
                         + literal(u8"載荷位置\nBL (m)") + "\t" + literal(u8"載荷幅\nWL (m)") + "\t" + literal(u8"活荷重")
                         + "\t");
    g.SetCellText(0, 1, literal(u8"常\n\n時"));
    g.SetCellText(0, 4, literal(u8"地\n震\n時"));
    for (int r = 1; r <= 6; ++r) {
        g.SetCellText(1, r, std::to_string((r - 1) % 3 + 1));
        g.SetCellFormat(2, r, "20s");
        // Only the intensity has a format that varies with the unit; the two lengths below are in
        // metres with three decimals.
        g.SetCellFormat(3, r, m_unitString.m_format[9]);
        g.SetCellFormat(4, r, "6.3f");
        g.SetCellFormat(5, r, "6.3f");
    }
    g.FitWindow(3);
    g.m_pfnCellChanged = &CDlgOverload::OnCellChanged;
    FillRows();

    CreatePreview(IdPreview, DialogRect(9, 126, 305, 140));
    CreateCommonButtons(100, 290);
    return true;
}

// Shows the records under the current counts and overwrites open cells, so pending edits have to
// be read first.
void CDlgOverload::FillRows()
{
    CColorGrid &g = *m_grid;
    for (int r = 1; r <= 6; ++r) {
        const bool seismic = r >= 4;
        const int index = r - 1;
        // Row 5 is seismic load 5 - 3 = 2 and exists when m_loadCount[1] is 2 or 3.
        const bool exists = (r - (seismic ? 3 : 0)) <= m_loadCount[seismic ? 1 : 0];
        const COverLoad &load = m_overLoad[index];
        for (int c = 2; c <= 6; ++c) {
            // The live-load mark applies to seismic loads only, so column 6 stays closed in rows 1
            // to 3.
            const bool open = exists && (c < 6 || seismic);
            g.SetCellEnabled(c, r, open ? 1 : 0);
            if (!open) {
                g.SetCellType(c, r, CGrid::KindInactive, 0);
                continue;
            }
            if (c == 6) {
                g.SetCellType(c, r, CGrid::KindToggle, m_liveList);
                // The flag is inverted against the mark: a circle means live load and m_notLive 0.
                // As the circle is item 0, flag and item index are equal.
                g.SelectListItem(c, r, load.m_notLive != 0 ? 1 : 0);
            } else {
                g.SetCellType(c, r, CGrid::KindText, 0);
            }
        }
        // A closed row's record is left alone and shows up again when the count is raised.
        if (!exists)
            continue;
        g.SetCellText(2, r, load.m_name);
        g.SetCellValue(3, r, load.m_q);
        g.SetCellValue(4, r, load.m_position);
        g.SetCellValue(5, r, load.m_width);
    }
}

// Visits just the rows open under m_loadCount: kind 1 with i = 2 is row 6, record 5.
void CDlgOverload::ReadGrid()
{
    const CColorGrid &g = *m_grid;
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < m_loadCount[kind]; ++i) {
            const int r = kind * 3 + i + 1;
            COverLoad &load = m_overLoad[r - 1];
            g.GetCellText(2, r, load.m_name);
            load.m_q = g.GetCellDouble(3, r);
            load.m_position = g.GetCellDouble(4, r);
            load.m_width = g.GetCellDouble(5, r);
            // Normal loads have no mark to read, so their m_notLive keeps the caller's value. No
            // selection counts as 0, a live load.
            if (kind == 1)
                load.m_notLive = std::max(0, g.GetListIndex(6, r));
        }
    }
}

void CDlgOverload::OnCountLeft(int kind)
{
    CEnterNum &edit = *m_countEdit[kind];
    const int count = edit.GetInt();
    // Puts the last accepted count back, so m_loadCount stays within 1 to 3.
    if (count < 1 || count > 3) {
        edit.SetIntValue(m_loadCount[kind], true);
        return;
    }
    if (count == m_loadCount[kind])
        return;
    // The old count must still apply while reading; with the new one, edits in closing rows would
    // be dropped and rows not yet filled would overwrite their records.
    ReadGrid();
    m_loadCount[kind] = count;
    FillRows();
}

bool CDlgOverload::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int k = 0; k < 2; ++k)
            if (watched == m_countEdit[k])
                OnCountLeft(k);
    }
    // The event goes on to the base class, so the field still handles its own loss of focus.
    return CInputDialog::eventFilter(watched, event);
}

// Sets the help text for the given column and changes no data.
void CDlgOverload::OnCellChanged(CColorGrid *grid, int column, int)
{
    auto *dialog = qobject_cast<CDlgOverload *>(grid->parentWidget());
    if (!dialog)
        return;
    switch (column) {
    case 2: grid->SetHelpText(literal(u8"半角20文字以内で入力してください。")); break;
    // Uses the same format as the cells of column 3, so the limits appear with the same decimals.
    case 3: grid->SetHelpText(RangePrompt(dialog->m_unitString.m_format[9], dialog->m_unitString.m_limit[4])); break;
    case 4:
    case 5: grid->SetHelpText(literal(u8"0.000～99.999の範囲で入力してください。")); break;
    case 6: grid->SetHelpText(literal(u8"活荷重の場合は○を選択してください。")); break;
    default: break;
    }
}

void CDlgOverload::OnOK()
{
    // A count left out of range has already been undone on leaving its field.
    for (int k = 0; k < 2; ++k) {
        // Covers a count typed just before OK. One out of range is ignored here, and the last
        // accepted count stands.
        const int count = m_countEdit[k]->GetInt();
        if (count >= 1 && count <= 3 && count != m_loadCount[k]) {
            ReadGrid();
            m_loadCount[k] = count;
            FillRows();
        }
    }
    ReadGrid();
    CInputDialog::OnOK();
}

// The shape is constant and does not follow the values typed in the grid; it only shows what q, BL
// and WL measure.
void CDlgOverload::DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect)
{
    using namespace previewfigure;
    // The larger top margin keeps room for the arrows and the dimension lines, which are drawn
    // above the fitted lines.
    const platform::dc::Rect fit{rect.left + 10, rect.top + 60, rect.right - 10, rect.bottom - 10};
    // All three lines are fitted together and so share one scale. The first is the section outline
    // and the second the ground line; the third is never drawn and only supplies the wall corner
    // and both ends of the load.
    const Fitted f(fit, {{{0, 0}, {0, 550}, {900, 550}, {1000, 3950}, {1400, 3950}, {1500, 550}, {3600, 550}, {3600, 0}},
                         {{1400, 3950}, {2500, 3950}, {3000, 4650}, {5700, 4650}},
                         {{1400, 3950}, {3200, 4650}, {4900, 4650}}});
    FillSection(dc, f.Line(0), 8);
    Polyline(dc, f.Line(1));
    const Point corner = f.At(2, 0);
    const Point start = f.At(2, 1);
    const Point end = f.At(2, 2);
    // Six arrows split the width into five equal parts. Multiplying before dividing puts the last
    // one exactly on the end point: a width of 52 gives offsets 0, 10, 20, 31, 41 and 52.
    for (int i = 0; i <= 5; ++i) {
        const int x = start.x + (end.x - start.x) * i / 5;
        LoadArrow(dc, {x, start.y}, {x, start.y - 20});
    }
    Line(dc, {start.x, start.y - 20}, {end.x, end.y - 20});
    Text(dc, {end.x + 10, end.y - 20}, "q");
    // Both dimensions use this height, 20 above the line joining the arrows, so BL and WL stand in
    // one row and meet at the start of the load.
    const int above = end.y - 40;
    Dimension(dc, {corner.x, corner.y - 20}, {start.x, start.y - 20}, CSizeLine::kUp, {0, above}, "BL");
    Dimension(dc, {start.x, start.y - 20}, {end.x, end.y - 20}, CSizeLine::kUp, {0, above}, "WL");
}
