/*
 * Edits six case records in a grid whose row r shows m_condition[r - 1]: rows 1 to 3 are the
 * normal cases, rows 4 to 6 the seismic ones. FillRows copies records to cells and ReadGrid copies
 * them back; both pass over the records beyond the current counts, which so keep their contents. A
 * change of count therefore runs ReadGrid, sets the count and then runs FillRows. WaterTie opens
 * or empties two cells of a row as its water level is chosen, with m_waterOpen holding the state
 * per row.
 */
#include "calc/ui/CDlgCase.h"

#include "calc/model/MarloCommands.h"
#include "calc/ui/CColorGrid.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/DialogControls.h"
#include "platform/sjis/Sjis.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

using namespace dialogcontrols;
using platform::sjis::literal;

namespace {

constexpr int IdNormalCount = 1089;
constexpr int IdSeismicCount = 1090;
constexpr int IdGrid = 1055;
// Indexed by kind, 0 for normal and 1 for seismic: one normal case is required, while the seismic
// ones may be absent.
constexpr int kMinimum[2] = {1, 0};

// ReadGrid and WaterTie compare cell texts with this mark, so it has to stay identical to the
// first item of m_markList.
const std::string &circle()
{
    return literal(u8"○");
}

const std::string &cross()
{
    return literal(u8"×");
}

}

CDlgCase::CDlgCase(QWidget *parent) : CInputDialog(marlocmd::InputCase, parent)
{
    AddHelpStrings({{IdNormalCount, u8"1～3の範囲で入力してください。"}, {IdSeismicCount, u8"1～3の範囲で入力してください。"}});
}

CDlgCase::~CDlgCase() = default;

bool CDlgCase::OnInitDialog()
{
    setWindowTitle(Text(u8"検討ケース"));
    SetDialogFont(u8"ＭＳ ゴシック", 10);
    SetDialogSize(369, 215);

    Label(this, u8"常時の検討ケース数", DialogRect(10, 10, 90, 10));
    m_countEdit[0] = NumberField(this, IdNormalCount, DialogRect(102, 8, 16, 12));
    Label(this, u8"地震時の検討ケース数", DialogRect(140, 10, 100, 10));
    m_countEdit[1] = NumberField(this, IdSeismicCount, DialogRect(242, 8, 16, 12));
    for (int k = 0; k < 2; ++k) {
        // Clamped before use because Exists and the field both rely on it: a normal count of 0
        // becomes 1, a seismic count of 5 becomes 3.
        m_caseCount[k] = std::clamp(m_caseCount[k], kMinimum[k], 3);
        m_countEdit[k]->SetInt(m_caseCount[k], "%1d", kMinimum[k], 3);
        m_countEdit[k]->installEventFilter(this);
    }

    GridFrame(this, IdGrid, DialogRect(9, 26, 350, 135));
    m_grid = new CColorGrid(this);
    CColorGrid &g = *m_grid;
    const QColor shadow = QApplication::palette().color(QPalette::Dark);
    g.SetColor(CGrid::ColorLines, platform::dc::rgb(shadow.red(), shadow.green(), shadow.blue()));
    g.m_defaultColumnWidth = 1;
    if (!g.CreateFromControl(this, QString::number(IdGrid), 13, 7, 2, 1))
        return false;
    for (int c = 0; c < 13; ++c)
        g.SetColumnWidth(c, c == 2 ? 200 : c == 6 ? 90 : 28);
    // The narrow headers are written one character per line, and the longest, for the seismic
    // inertia force, has six.
    g.SetRowHeight(0, 6 * g.m_defaultRowHeight);
    // Column 0 becomes one tall cell for each kind; its label goes into the top row of the merge,
    // 1 or 4.
    g.MergeCells(0, 1, 0, 3);
    g.MergeCells(0, 4, 0, 6);
    for (int c = 0; c < 13; ++c)
        g.SetColumnAlignments(c, c == 2 || c == 6 ? 0 : 1, 1);
    g.SetRowTexts(0, "\t" + literal(u8"番\n号\t検討ケース名称\t躯\n体\n自\n重\t土\n砂\n自\n重\t土\n圧\n力\t水\n位\t水\n圧\t"
                                    u8"揚\n圧\n力\t地\n震\n時\n慣\n性\n力\t載\n荷\n重\n１\t載\n荷\n重\n２\t載\n荷\n重\n３\t"));
    g.SetCellText(0, 1, literal(u8"常\n\n時"));
    g.SetCellText(0, 4, literal(u8"地\n震\n時"));
    for (int r = 1; r <= 6; ++r) {
        // Numbering restarts with the seismic half: row 4 gives 3 % 3 + 1 = 1.
        g.SetCellText(1, r, std::to_string((r - 1) % 3 + 1));
        g.SetCellFormat(2, r, "16s");
    }
    // Item order carries meaning: mark 0 is the circle, so a set flag selects item 0 and a cleared
    // one item 1.
    m_markList = g.AddList(literal(u8"○\n×"), 100);
    // The item index equals m_waterCase, 0 meaning that no water level is considered.
    m_waterList = g.AddList(literal(u8"考慮しない\nケース1\nケース2\nケース3"), 100);
    g.FitWindow(3);
    g.m_pfnEndEdit = &CDlgCase::OnEndEdit;
    FillRows();

    CreateCommonButtons(100, 190);
    return true;
}

// Row 5 is the second seismic case, 5 - 3 = 2, so it exists once m_caseCount[1] is at least 2.
bool CDlgCase::Exists(int row) const
{
    const int kind = row >= 4 ? 1 : 0;
    return row - kind * 3 <= m_caseCount[kind];
}

// Overwrites the cells from the records, so edits still in the grid are lost unless ReadGrid has
// run first.
void CDlgCase::FillRows()
{
    CColorGrid &g = *m_grid;
    for (int r = 1; r <= 6; ++r) {
        const int kind = r >= 4 ? 1 : 0;
        const CCondition &c = m_condition[r - 1];
        if (!Exists(r)) {
            for (int col = 2; col <= 12; ++col) {
                g.SetCellEnabled(col, r, 0);
                g.SetCellType(col, r, CGrid::KindInactive, 0);
            }
            m_waterOpen[r - 1] = false;
            continue;
        }
        g.SetCellEnabled(2, r, 1);
        g.SetCellType(2, r, CGrid::KindText, 0);
        g.SetCellText(2, r, c.m_name);
        // These three loads belong to every case. The circle is for show: the cells are inactive
        // and ReadGrid does not store them.
        for (int col = 3; col <= 5; ++col) {
            g.SetCellEnabled(col, r, 1);
            g.SetCellType(col, r, CGrid::KindInactive, 0);
            g.SetCellText(col, r, circle());
        }
        g.SetCellEnabled(6, r, 1);
        g.SetCellType(6, r, CGrid::KindList, m_waterList);
        g.SelectListItem(6, r, std::clamp(c.m_waterCase, 0, 3));
        const int flags[3] = {c.m_waterPressure, c.m_uplift, c.m_inertia};
        for (int i = 0; i < 3; ++i) {
            g.SetCellEnabled(7 + i, r, 1);
            g.SetCellType(7 + i, r, CGrid::KindToggle, m_markList);
            g.SelectListItem(7 + i, r, flags[i] != 0 ? 0 : 1);
        }
        for (int s = 0; s < 3; ++s) {
            const int col = 10 + s;
            // Only as many surcharge columns open as there are loads of this kind; the flags
            // behind closed columns stay in the record.
            if (s < m_loadCount[kind]) {
                g.SetCellEnabled(col, r, 1);
                g.SetCellType(col, r, CGrid::KindToggle, m_markList);
                g.SelectListItem(col, r, c.m_surcharge[s] != 0 ? 0 : 1);
            } else {
                g.SetCellEnabled(col, r, 0);
                g.SetCellType(col, r, CGrid::KindInactive, 0);
            }
        }
        // The tie starts from open cells.
        m_waterOpen[r - 1] = true;
        // With no water level this empties the two cells just filled; otherwise it returns at once
        // because they are marked open.
        WaterTie(r, c.m_waterCase > 0);
    }
    // The first normal case never takes seismic inertia. The fixed cross replaces the toggle set
    // above, and ReadGrid turns it into 0 whatever the record held.
    if (Exists(1)) {
        g.SetCellEnabled(9, 1, 1);
        g.SetCellType(9, 1, CGrid::KindInactive, 0);
        g.SetCellText(9, 1, cross());
    }
}

// The record stores the marks while the cells are closed. With a circle and a cross showing,
// choosing no water level saves 1 and 0 and empties the cells; choosing a level next brings both
// marks back, provided ReadGrid has not run in between.
void CDlgCase::WaterTie(int row, bool chosen)
{
    CColorGrid &g = *m_grid;
    bool &open = m_waterOpen[row - 1];
    CCondition &c = m_condition[row - 1];
    // Changing from one water level to another leaves the marks alone.
    if (chosen && open)
        return;
    if (chosen) {
        const int flags[2] = {c.m_waterPressure, c.m_uplift};
        for (int i = 0; i < 2; ++i) {
            g.SetCellEnabled(7 + i, row, 1);
            g.SetCellType(7 + i, row, CGrid::KindToggle, m_markList);
            g.SelectListItem(7 + i, row, flags[i] != 0 ? 0 : 1);
        }
    } else {
        // Only open cells hold marks. Closing a row twice without this test would read empty texts
        // and overwrite the saved flags with 0.
        if (open) {
            c.m_waterPressure = g.CellText(7, row) == circle() ? 1 : 0;
            c.m_uplift = g.CellText(8, row) == circle() ? 1 : 0;
        }
        for (int i = 0; i < 2; ++i) {
            g.SetCellEnabled(7 + i, row, 0);
            g.SetCellType(7 + i, row, CGrid::KindInactive, 0);
            g.SetCellText(7 + i, row, {});
        }
    }
    open = chosen;
}

// Static because the grid calls it through a plain function pointer; the dialog is recovered as
// the grid's parent.
void CDlgCase::OnEndEdit(CColorGrid *grid)
{
    auto *dialog = qobject_cast<CDlgCase *>(grid->parentWidget());
    if (!dialog)
        return;
    int column = 0, row = 0;
    grid->GetCurrentCell(column, row);
    if (column == 6 && row >= 1 && row <= 6 && dialog->Exists(row))
        dialog->WaterTie(row, grid->GetListIndex(6, row) > 0);
}

void CDlgCase::ReadGrid()
{
    const CColorGrid &g = *m_grid;
    for (int r = 1; r <= 6; ++r) {
        if (!Exists(r))
            continue;
        const int kind = r >= 4 ? 1 : 0;
        CCondition &c = m_condition[r - 1];
        g.GetCellText(2, r, c.m_name);
        // A negative index, meaning no selection, counts as no water level.
        c.m_waterCase = std::max(0, g.GetListIndex(6, r));
        // An emptied cell is not a circle, so a case without a water level ends with 0 for both
        // water flags.
        c.m_waterPressure = g.CellText(7, r) == circle() ? 1 : 0;
        c.m_uplift = g.CellText(8, r) == circle() ? 1 : 0;
        c.m_inertia = g.CellText(9, r) == circle() ? 1 : 0;
        for (int s = 0; s < m_loadCount[kind] && s < 3; ++s)
            c.m_surcharge[s] = g.CellText(10 + s, r) == circle() ? 1 : 0;
    }
}

void CDlgCase::OnCountLeft(int kind)
{
    CEnterNum &edit = *m_countEdit[kind];
    const int count = edit.GetInt();
    // An unusable entry is replaced by the last accepted count, and the grid stays as it is.
    if (count < kMinimum[kind] || count > 3) {
        edit.SetIntValue(m_caseCount[kind], true);
        return;
    }
    if (count == m_caseCount[kind])
        return;
    // Read under the old count, since the rows about to close still hold edits and those about to
    // open hold none. Going from 3 to 2 and back to 3 thus restores the third case.
    ReadGrid();
    m_caseCount[kind] = count;
    FillRows();
}

bool CDlgCase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        for (int k = 0; k < 2; ++k)
            if (watched == m_countEdit[k])
                OnCountLeft(k);
    return CInputDialog::eventFilter(watched, event);
}

void CDlgCase::OnOK()
{
    // Confirming from the keyboard may leave the focus in a count field, so both are checked
    // again; an unchanged count costs nothing.
    for (int k = 0; k < 2; ++k)
        OnCountLeft(k);
    ReadGrid();
    CInputDialog::OnOK();
}
