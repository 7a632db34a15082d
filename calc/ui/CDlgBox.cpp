/*
 * Edits m_boxShape in a grid of dimensions beside a preview, with rows opened or closed by the
 * type of void. The row numbers link kRows, rowOpen, WriteValues, ReadGrid and kRefusals, so these
 * must change together. A change of type reads the grid, switches the rows, writes the values back
 * and redraws the preview. OnOK reads the grid once more and, when Check refuses the shape, keeps
 * the dialog open and moves to the row at fault.
 */
#include "calc/ui/CDlgBox.h"

#include "calc/model/CUnitString.h"
#include "calc/ui/CArrow.h"
#include "calc/ui/CColorGrid.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CSizeLine.h"
#include "calc/ui/CTStatic.h"
#include "calc/ui/DialogControls.h"
#include "calc/ui/PreviewFigure.h"
#include "platform/dc/DrawDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <QPushButton>

using namespace dialogcontrols;
using platform::dc::Point;
using platform::sjis::literal;

namespace {

constexpr int IdPreview = 1119;
constexpr int IdType = 1121;
constexpr int IdGrid = 1120;
constexpr int IdLoadNormal = 1124, IdLoadSeismic = 1125, IdLoadUnit = 1126;
constexpr int kValue = 3;

// Each item ends in a TAB because SetRowTexts drops one without it. From row 1 on, the last item
// is the empty value cell that WriteValues fills.
const char8_t *const kRows[8] = {u8"項目\t記号\t単位\t値\t",  u8"全幅\tf\tm\t\t",       u8"内空幅\tf_1\tm\t\t",
                                 u8"全高\tg\tm\t\t",         u8"内空高\tg_1\tm\t\t",   u8"ハンチ頂版\th_T\tm\t\t",
                                 u8"ハンチ底版\th_L\tm\t\t", u8"内空径\tr\tm\t\t"};

// Rows 1 and 3, the outer sizes, are open for both types; a circle adds row 7, a rectangle rows 2,
// 4, 5 and 6. Callers start at row 1, since header row 0 would count as open for a rectangle.
bool rowOpen(CBoxShape::Section type, int row)
{
    if (row == 1 || row == 3)
        return true;
    return type == CBoxShape::Section::Circle ? row == 7 : row != 7;
}

}

CDlgBox::CDlgBox(const CUnitString *unitString, QWidget *parent) : CInputDialog(0, parent), m_unitString(unitString)
{
    AddHelpStrings({{IdType, u8"内空断面のタイプを選択します。"}});
}

CDlgBox::~CDlgBox() = default;

bool CDlgBox::OnInitDialog()
{
    setWindowTitle(Text(u8"函体形状"));
    SetDialogFont(u8"ＭＳ ゴシック", 10);
    SetDialogSize(359, 221);
    CUnitString fallback;
    const CUnitString &u = m_unitString ? *m_unitString : fallback;

    m_voidType = CBoxShape::Section(std::clamp(m_boxShape.m_type, 0, 1));
    CreatePreview(IdPreview, DialogRect(6, 8, 190, 200));
    Label(this, u8"函体内空タイプ", DialogRect(204, 10, 64, 10));
    m_typeCombo = ComboList(this, IdType, {u8"矩形", u8"円形"}, DialogRect(270, 8, 60, 40),
                            u8"内空断面のタイプを選択します。");
    m_typeCombo->setCurrentIndex(int(m_voidType));
    // Connected after the index is set, because OnTypeChanged needs the grid, which is created
    // further down.
    connect(m_typeCombo, &QComboBox::currentIndexChanged, this, [this] { OnTypeChanged(); });

    Label(this, u8"門柱荷重", DialogRect(204, 130, 50, 10));
    Label(this, u8"常時", DialogRect(204, 144, 30, 10));
    Label(this, u8"地震時", DialogRect(204, 158, 30, 10));
    m_load[0] = NumberField(this, IdLoadNormal, DialogRect(240, 143, 44, 12));
    m_load[1] = NumberField(this, IdLoadSeismic, DialogRect(240, 157, 44, 12));
    ScriptLabel(this, IdLoadUnit, u.m_unit[9], DialogRect(288, 150, 30, 10));
    m_load[0]->SetDouble(m_boxShape.m_gateLoadNormal, u.m_format[12], 0, u.m_limit[6]);
    m_load[1]->SetDouble(m_boxShape.m_gateLoadSeismic, u.m_format[12], 0, u.m_limit[6]);

    GridFrame(this, IdGrid, DialogRect(204, 26, 145, 95));
    m_grid = new CColorGrid(this);
    m_grid->m_defaultColumnWidth = 10;
    if (!m_grid->CreateFromControl(this, QString::number(IdGrid), 4, 8, 3, 1))
        return false;
    const int widths[4] = {100, 40, 40, 60};
    for (int c = 0; c < 4; ++c)
        m_grid->SetColumnWidth(c, widths[c]);
    for (int r = 0; r < 8; ++r) {
        m_grid->SetRowTexts(r, literal(kRows[r]));
        if (r > 0)
            m_grid->SetCellFormat(kValue, r, "6.3f");
    }
    for (int c = 0; c < 3; ++c)
        m_grid->SetColumnAlignments(c, 1, 1);
    m_grid->SetColumnAlignments(kValue, 2, 1);
    m_grid->FitWindow(3);
    ApplyTypeRule();
    WriteValues();
    // Set last, so that moves of the current cell during set-up do not call it.
    m_grid->m_pfnCellChanged = &CDlgBox::OnCellChanged;

    for (int k = 0; k < 2; ++k)
        SetRangeHelp(*m_load[k], u.m_format[12], u.m_limit[6]);
    CreateButton(IdOk, u8"OK", DialogRect(240, 190, 50, 14));
    CreateButton(IdCancel, u8"ｷｬﾝｾﾙ", DialogRect(296, 190, 50, 14));
    return true;
}

// Closing a row wipes its text, so once the grid holds values ReadGrid has to run before this and
// WriteValues after it. Row 1 becomes current because it is open for both types.
void CDlgBox::ApplyTypeRule()
{
    for (int r = 1; r <= 7; ++r) {
        const bool open = rowOpen(m_voidType, r);
        m_grid->SetCellEnabled(kValue, r, open ? 1 : 0);
        m_grid->SetCellType(kValue, r, open ? CGrid::KindText : CGrid::KindInactive, 0);
    }
    m_grid->SetCurrentCell(kValue, 1);
}

void CDlgBox::WriteValues()
{
    const CBoxShape &b = m_boxShape;
    const double values[8] = {0, b.m_f, b.m_f1, b.m_g, b.m_g1, b.m_hT, b.m_hL, b.m_r};
    for (int r = 1; r <= 7; ++r)
        if (rowOpen(m_voidType, r))
            m_grid->SetCellValue(kValue, r, values[r]);
}

// Closed rows are skipped, so their fields keep the last values: after a switch from rectangle to
// circle and back, f_1 and the haunches reappear.
void CDlgBox::ReadGrid()
{
    CBoxShape &b = m_boxShape;
    double *fields[8] = {nullptr, &b.m_f, &b.m_f1, &b.m_g, &b.m_g1, &b.m_hT, &b.m_hL, &b.m_r};
    for (int r = 1; r <= 7; ++r)
        if (rowOpen(m_voidType, r))
            *fields[r] = m_grid->GetCellDouble(kValue, r);
}

void CDlgBox::OnTypeChanged()
{
    // Must come first: ReadGrid picks the rows by m_voidType, which still names the type being
    // left.
    ReadGrid();
    m_voidType = m_typeCombo->currentIndex() == 1 ? CBoxShape::Section::Circle : CBoxShape::Section::Rectangle;
    ApplyTypeRule();
    WriteValues();
    InvalidatePreview();
}

void CDlgBox::OnCellChanged(CColorGrid *grid, int, int row)
{
    if (row == 5 || row == 6)
        grid->SetHelpText(literal(u8"0.000～99.999 までの範囲で入力してください。"));
    else
        grid->SetHelpText(literal(u8"0.100～99.999 までの範囲で入力してください。"));
}

void CDlgBox::OnOK()
{
    ReadGrid();
    m_boxShape.m_type = int(m_voidType);
    m_boxShape.m_gateLoadNormal = m_load[0]->GetDouble();
    m_boxShape.m_gateLoadSeismic = m_load[1]->GetDouble();

    struct Refusal {
        const char8_t *text;
        int row;
    };
    // Indexed by the code from Check, whose order differs from the grid's: code 1 points to row 3,
    // code 3 to row 1.
    static const Refusal kRefusals[8] = {{nullptr, 0},
                                         {u8"全高を入力してください。", 3},
                                         {u8"中空高が不正です。", 4},
                                         {u8"全幅を入力してください。", 1},
                                         {u8"中空幅が不正です。", 2},
                                         {u8"ハンチ頂版が不正です。", 5},
                                         {u8"ハンチ底版が不正です。", 6},
                                         {u8"中空径が不正です。", 7}};
    // The input is already in m_boxShape here and stays there after a refusal. A code outside 1 to
    // 7 lets the dialog close.
    const int code = m_boxShape.Check();
    if (code >= 1 && code <= 7) {
        platform::messageSink().show(literal(kRefusals[code].text), literal(u8"函体形状"), platform::MsgButtons::Ok,
                                     platform::MsgIcon::Warning);
        m_grid->MoveToCell(kValue, kRefusals[code].row);
        m_grid->setFocus();
        return;
    }
    CInputDialog::OnOK();
}

void CDlgBox::DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect)
{
    using namespace previewfigure;
    const platform::dc::Rect fit{rect.left + 80, rect.top + 80, rect.right - 80, rect.bottom - 80};
    std::vector<std::pair<double, double>> voidLine;
    // The figure has fixed proportions and does not follow the entered sizes. The rectangle is an
    // octagon with cut corners; the circle is given by two opposite corners of its 900 by 900
    // bounding square, its centre and a rim point for r.
    if (m_voidType == CBoxShape::Section::Rectangle)
        voidLine = {{300, 500}, {300, 1000}, {500, 1200}, {1500, 1200}, {1700, 1000}, {1700, 500}, {1500, 300}, {500, 300}};
    else
        voidLine = {{550, 300}, {1450, 1200}, {1000, 750}, {1450, 750}};
    // Box and void are fitted in one go so that they share one scale.
    const Fitted f(fit, {{{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}}, voidLine});
    const Points &box = f.Line(0);
    FillSection(dc, box, 4);
    const Points &v = f.Line(1);
    if (m_voidType == CBoxShape::Section::Rectangle) {
        FillVoid(dc, v);
    } else {
        const platform::dc::Brush old = dc.selectBrush(platform::dc::Brush::solid(platform::dc::rgb(255, 255, 255)));
        dc.ellipse(std::min(v[0].x, v[1].x), std::min(v[0].y, v[1].y), std::max(v[0].x, v[1].x),
                   std::max(v[0].y, v[1].y));
        dc.selectBrush(old);
    }
    Dimension(dc, box[3], box[2], CSizeLine::kUp, {0, std::min(box[2].y, box[3].y) - 70}, "f");
    Dimension(dc, box[0], box[3], CSizeLine::kLeft, {std::min(box[0].x, box[3].x) - 70, 0}, "g");
    if (m_voidType == CBoxShape::Section::Rectangle) {
        // Points 2 and 7 span the full void height, 1200 - 300 = 900, points 1 and 4 its full
        // width of 1400, and points 1 and 2 the h_T haunch of 200.
        Dimension(dc, v[2], v[7], CSizeLine::kLeft, {box[0].x - 45, 0}, "g_1");
        Dimension(dc, v[1], v[4], CSizeLine::kUp, {0, box[3].y - 45}, "f_1");
        Dimension(dc, v[1], v[2], CSizeLine::kRight, {v[2].x + 40, 0}, "h_T");
        Dimension(dc, v[5], v[6], CSizeLine::kLeft, {v[6].x - 40, 0}, "h_L");
    } else {
        // Drawn both ways to give the radius a head at each end.
        Arrow(dc, v[3], v[2]);
        Arrow(dc, v[2], v[3]);
        Text(dc, {(v[2].x + v[3].x) / 2 - 3, v[2].y - TextHeight(dc)}, "r");
    }
}
