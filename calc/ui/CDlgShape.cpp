/*
 * Edits the wall section and the backfill through one grid whose rows from 12 on depend on the
 * backfill type. OnInitDialog builds the controls and LayOutForType fills the grid from m_shape
 * and m_soilShape; ReadGrid carries the cells back. Those two members are thus the store that
 * survives a change of type, provided ReadGrid runs before m_fillType changes. Cell edits refresh
 * the two computed totals and the range help, and OnOK checks completeness before it accepts. The
 * preview draws a fixed sample section, not the entered dimensions.
 */
#include "calc/ui/CDlgShape.h"

#include "calc/model/MarloCommands.h"
#include "calc/ui/CColorGrid.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/CSizeLine.h"
#include "calc/ui/DialogControls.h"
#include "calc/ui/PreviewFigure.h"
#include "platform/dc/DrawDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include <QApplication>
#include <QPalette>

using namespace dialogcontrols;
using platform::dc::Point;
using platform::sjis::literal;

namespace {

constexpr int IdFillType = 1056;
constexpr int IdGrid = 1055;
constexpr int IdPreview = 1002;
constexpr int kValue = 3; // the grid's value column

// Tabs separate the cells of a row: item, symbol, unit and value, the last left empty for
// LayOutForType to fill. The position in the array is the grid row, and the value lists in
// LayOutForType and ReadGrid follow the same order.
const char8_t *const kFixedRows[12] = {
    u8"項目\t記号\t単位\t値\t",        u8"全高\tH1\tm\t\t",       u8"壁高\tH2\tm\t\t",
    u8"底版高\tC\tm\t\t",             u8"底版幅\tB\tm\t\t",       u8"つま先長\tb1\tm\t\t",
    u8"前面傾斜幅\tb2\tm\t\t",         u8"たて壁厚\tb3\tm\t\t",     u8"背面傾斜幅\tb4\tm\t\t",
    u8"かかと長\tb5\tm\t\t",           u8"胸壁張出長\tL1\tm\t\t",   u8"胸壁張出長\tL2\tm\t\t"};
// These go to rows 12 to 17, in the order of the fill arrays in LayOutForType and ReadGrid.
const char8_t *const kFillRows[6] = {u8"盛土水平幅1\tx1\tm\t\t", u8"盛土傾斜幅1\tx2\tm\t\t",
                                     u8"盛土水平幅2\tx3\tm\t\t", u8"盛土傾斜幅2\tx4\tm\t\t",
                                     u8"盛土傾斜高1\ty1\tm\t\t", u8"盛土傾斜高2\ty2\tm\t\t"};

int rowCountFor(CSoilShape::Fill type)
{
    // The fixed part takes 12 rows including the header. A slope adds one row for n (13), the
    // three-part fill adds six (18).
    return type == CSoilShape::Fill::Slope ? 13 : type == CSoilShape::Fill::ThreePart ? 18 : 12;
}

platform::dc::ColorRef buttonShadow()
{
    const QColor c = QApplication::palette().color(QPalette::Dark);
    return platform::dc::rgb(c.red(), c.green(), c.blue());
}

void showStop(const char8_t *text)
{
    platform::messageSink().show(literal(text), literal(u8"形状寸法"), platform::MsgButtons::Ok,
                                 platform::MsgIcon::Error);
}

}

CDlgShape::CDlgShape(QWidget *parent) : CInputDialog(marlocmd::InputShape, parent)
{
    AddHelpStrings({{IdFillType, u8"盛土のタイプを選択します。"}});
}

CDlgShape::~CDlgShape() = default;

bool CDlgShape::OnInitDialog()
{
    setWindowTitle(Text(u8"形状寸法"));
    SetDialogFont(u8"ＭＳ ゴシック", 9);
    SetDialogSize(427, 355);

    // 1. The backfill type.
    m_fillType = CSoilShape::Fill(std::clamp(m_soilShape.m_type, 0, 2));
    Label(this, u8"盛土のタイプ", DialogRect(225, 10, 60, 10));
    m_fillCombo = ComboList(this, IdFillType, {u8"水平", u8"一定勾配", u8"３段"}, DialogRect(290, 8, 70, 60),
                            u8"盛土のタイプを選択します。");
    m_fillCombo->setCurrentIndex(int(m_fillType));
    // Connected only after the initial selection is set: the handler calls ReadGrid, which needs
    // m_grid, and that does not exist yet at this point.
    connect(m_fillCombo, &QComboBox::currentIndexChanged, this, [this] { OnFillTypeChanged(); });

    // 2. The dimension grid over its host.
    QWidget *host = GridFrame(this, IdGrid, DialogRect(225, 26, 160, 265));
    // LayOutForType starts from this height each time, as FitWindow works on a grid that an
    // earlier layout may have resized.
    m_hostHeight = host->height();
    m_grid = new CColorGrid(this);
    m_grid->SetColor(CGrid::ColorLines, buttonShadow());
    m_grid->m_defaultColumnWidth = 10;
    if (!m_grid->CreateFromControl(this, QString::number(IdGrid), 4, 12, 3, 2))
        return false;
    const int widths[4] = {110, 40, 28, 56};
    for (int c = 0; c < 4; ++c)
        m_grid->SetColumnWidth(c, widths[c]);
    for (int r = 0; r < 12; ++r)
        m_grid->SetRowTexts(r, literal(kFixedRows[r]));
    for (int r = 1; r <= 11; ++r)
        m_grid->SetCellFormat(kValue, r, "6.3f");
    // Row 4 is the base width B, which UpdateSums computes from b1 to b5, so it is closed to
    // typing.
    m_grid->SetCellEnabled(kValue, 4, 0);
    m_grid->SetCellType(kValue, 4, CGrid::KindInactive, 0);
    LayOutForType();
    // Set after the first layout, so the initial filling of the cells cannot reach OnCellChanged.
    m_grid->m_pfnCellChanged = &CDlgShape::OnCellChanged;

    // 3. The figure and the buttons.
    CreatePreview(IdPreview, DialogRect(6, 8, 215, 330));
    CreateCommonButtons(208, 330);
    return true;
}

// Sizes the grid for m_fillType, then writes labels, formats and values from the members. Anything
// typed but not yet read back is overwritten, so callers must run ReadGrid first.
void CDlgShape::LayOutForType()
{
    CColorGrid &g = *m_grid;
    g.setGeometry(g.x(), g.y(), g.width(), m_hostHeight);
    g.SetRowCount(rowCountFor(m_fillType));
    g.FitWindow(3);
    if (m_fillType == CSoilShape::Fill::Slope) {
        g.SetRowTexts(12, literal(u8"斜面勾配\tn\t\t\t"));
        g.SetCellFormat(kValue, 12, "4.1f");
    } else if (m_fillType == CSoilShape::Fill::ThreePart) {
        for (int i = 0; i < 6; ++i) {
            g.SetRowTexts(12 + i, literal(kFillRows[i]));
            g.SetCellFormat(kValue, 12 + i, "6.3f");
        }
    }
    for (int c = 0; c < 3; ++c)
        g.SetColumnAlignments(c, 1, 1);
    g.SetColumnAlignments(kValue, 2, 1);

    const CShape &s = m_shape;
    // Entry r - 1 belongs to grid row r; ReadGrid keeps the same order in its pointer list, and
    // the two must change together.
    const double values[11] = {s.m_H1, s.m_H2, s.m_C, s.m_B, s.m_b1, s.m_b2, s.m_b3, s.m_b4, s.m_b5, s.m_L1, s.m_L2};
    for (int r = 1; r <= 11; ++r)
        g.SetCellValue(kValue, r, values[r - 1]);
    const CSoilShape &f = m_soilShape;
    if (m_fillType == CSoilShape::Fill::Slope) {
        g.SetCellValue(kValue, 12, f.m_n);
    } else if (m_fillType == CSoilShape::Fill::ThreePart) {
        const double fill[6] = {f.m_x1, f.m_x2, f.m_x3, f.m_x4, f.m_y1, f.m_y2};
        for (int i = 0; i < 6; ++i)
            g.SetCellValue(kValue, 12 + i, fill[i]);
    }
}

// Copies the cells into m_shape and into the backfill fields of the current type. Fields of the
// other types keep their values, so they reappear when the user switches back.
void CDlgShape::ReadGrid()
{
    const CColorGrid &g = *m_grid;
    CShape &s = m_shape;
    double *fields[11] = {&s.m_H1, &s.m_H2, &s.m_C, &s.m_B, &s.m_b1, &s.m_b2, &s.m_b3, &s.m_b4, &s.m_b5, &s.m_L1, &s.m_L2};
    for (int r = 1; r <= 11; ++r)
        *fields[r - 1] = g.GetCellDouble(kValue, r);
    CSoilShape &f = m_soilShape;
    // The extra rows are read only if the grid really has them: n needs row 12, the three-part
    // fill rows 12 to 17.
    if (m_fillType == CSoilShape::Fill::Slope && g.GetRows() > 12) {
        f.m_n = g.GetCellDouble(kValue, 12);
    } else if (m_fillType == CSoilShape::Fill::ThreePart && g.GetRows() > 17) {
        double *fill[6] = {&f.m_x1, &f.m_x2, &f.m_x3, &f.m_x4, &f.m_y1, &f.m_y2};
        for (int i = 0; i < 6; ++i)
            *fill[i] = g.GetCellDouble(kValue, 12 + i);
    }
}

// Recomputes the two totals in the grid alone; the members follow at the next ReadGrid. For
// example, H2 = 3.4 and C = 0.55 give H1 = 3.95, and b1 to b5 of 0.9, 0.1, 0.4, 0.1 and 2.1 give B
// = 3.6.
void CDlgShape::UpdateSums()
{
    CColorGrid &g = *m_grid;
    g.SetCellValue(kValue, 1, g.GetCellDouble(kValue, 2) + g.GetCellDouble(kValue, 3));
    double b = 0;
    for (int r = 5; r <= 9; ++r)
        b += g.GetCellDouble(kValue, r);
    g.SetCellValue(kValue, 4, b);
}

void CDlgShape::SetGridHelp(int row)
{
    // Rows of b2, b4, x1, x3, x4 and y2 may be 0.
    const bool zeroAllowed = row == 6 || row == 8 ||
                             (m_fillType == CSoilShape::Fill::ThreePart &&
                              (row == 12 || row == 14 || row == 15 || row == 17));
    // Row 12 holds n for a slope but x1 for the three-part fill, so the type has to be tested
    // along with the row.
    if (m_fillType == CSoilShape::Fill::Slope && row == 12)
        m_grid->SetHelpText(literal(u8"0.1～99.9 までの範囲で入力してください。"));
    else if (zeroAllowed)
        m_grid->SetHelpText(literal(u8"0.000～99.999 までの範囲で入力してください。"));
    else
        m_grid->SetHelpText(literal(u8"0.100～99.999 までの範囲で入力してください。"));
}

// A static function, because the grid stores a plain function pointer. It finds its dialog through
// the grid's parent, which OnInitDialog sets by creating the grid with this dialog as parent.
void CDlgShape::OnCellChanged(CColorGrid *grid, int, int row)
{
    auto *dialog = qobject_cast<CDlgShape *>(grid->parentWidget());
    if (!dialog)
        return;
    dialog->UpdateSums();
    dialog->SetGridHelp(row);
}

void CDlgShape::OnFillTypeChanged()
{
    // Must come before m_fillType changes: ReadGrid interprets rows 12 and up by the old type.
    // Read under the new type, a slope's n could be lost or taken for another field.
    ReadGrid();
    m_fillType = CSoilShape::Fill(std::clamp(m_fillCombo->currentIndex(), 0, 2));
    InvalidatePreview();
    LayOutForType();
}

// Reads the grid, then accepts only if neither the section nor the backfill reports a missing
// dimension that has a message here. On refusal the base OnOK is not called, but m_shape and
// m_soilShape already hold the typed values, so a caller must go by m_accepted.
void CDlgShape::OnOK()
{
    ReadGrid();
    // Stored before m_soilShape.MissingDimension runs, so that the object checked carries the type
    // now selected.
    m_soilShape.m_type = int(m_fillType);

    const char8_t *message = nullptr;
    switch (m_shape.MissingDimension()) {
    case 1: message = u8"壁高を入力してください"; break;
    case 2: message = u8"底版高を入力してください"; break;
    case 4: message = u8"たて壁厚を入力してください"; break;
    case 5: message = u8"かかと長を入力してください"; break;
    case 6: message = u8"たて壁の張り出し長を入力してください"; break;
    case 7: message = u8"底版の張り出し長を入力してください"; break;
    default: break;
    }
    // The backfill is examined only when the section raised no message, so the user sees one
    // message at a time.
    if (!message) {
        switch (m_soilShape.MissingDimension()) {
        case 1: message = u8"斜面勾配を入力してください"; break;
        case 3: message = u8"Y1を入力してください"; break;
        case 5: message = u8"X4を入力してください"; break;
        case 6: message = u8"Y2を入力してください"; break;
        default: break;
        }
    }
    if (message) {
        showStop(message);
        m_accepted = 0;
        return;
    }
    m_accepted = 1;
    CInputDialog::OnOK();
}

void CDlgShape::DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect)
{
    using namespace previewfigure;
    // Room on the right for the outermost dimension and its label " H1".
    const int h1Room = 70 + TextExtent(dc, " H1") + 8;
    const platform::dc::Rect fit{rect.left + 10, rect.top + 40, rect.right - std::max(80, h1Room), rect.bottom - 250};
    std::vector<std::pair<double, double>> fill;
    switch (m_fillType) {
    // The third point lies on the slope line and only anchors the "1:n" text: 3950 + 2800 * 1050 /
    // 4300 is about 4634.
    case CSoilShape::Fill::Slope: fill = {{1400, 3950}, {5700, 5000}, {4200, 4634}}; break;
    case CSoilShape::Fill::ThreePart: fill = {{1400, 3950}, {2500, 3950}, {3000, 4650}, {4100, 4650}, {4600, 5350}, {5700, 5350}}; break;
    default: fill = {{1400, 3950}, {5700, 3950}}; break;
    }
    // The first eight points are the wall outline, the only ones FillSection gets. The ninth is no
    // corner of it: its x marks the right edge used for the dimensions, and its height equals the
    // top of the three-part fill.
    const Fitted f(fit, {{{0, 0}, {0, 550}, {900, 550}, {1000, 3950}, {1400, 3950}, {1500, 550}, {3600, 550},
                          {3600, 0}, {5700, 5350}},
                         fill});
    const Points &s = f.Line(0);
    const Points &b = f.Line(1);
    FillSection(dc, s, 8);
    const int th = TextHeight(dc);
    if (m_fillType == CSoilShape::Fill::Slope) {
        Line(dc, b[0], b[1]);
        Text(dc, {b[2].x - 2 * th, b[2].y - th}, "1:n");
    } else {
        Polyline(dc, b);
    }

    // Dimensions along the base and up the right.
    const int base = s[0].y;
    const char *chain[5] = {"b1", "b2", "b3", "b4", "b5"};
    // Pairs of outline points that bound each width. In sample units b1 runs from x = 0 to 900, b2
    // to 1000, b3 to 1400, b4 to 1500 and b5 to 3600, so the chain closes on B.
    const int from[5] = {0, 2, 3, 4, 5};
    const int to[5] = {2, 3, 4, 5, 7};
    for (int i = 0; i < 5; ++i) {
        const Point a = s[size_t(from[i])], b2 = s[size_t(to[i])];
        const int width = TextExtent(dc, chain[i]);
        if (width + 2 <= std::abs(b2.x - a.x)) {
            Dimension(dc, a, b2, CSizeLine::kDown, {0, base + 30}, chain[i]);
            continue;
        }
        // Too narrow for its label: the label goes one row lower, under
        // the dimension's middle, with a short leader up to it.
        Dimension(dc, a, b2, CSizeLine::kDown, {0, base + 30}, "");
        const int middle = (a.x + b2.x) / 2;
        // With a text height of 12 the label sits at base + 30 + 12 + 6 + 2 = base + 50, and the
        // leader stops at base + 43, just short of the text.
        const int row = base + 30 + th + th / 2 + 2;
        Line(dc, {middle, base + 30}, {middle, row - th / 2 - 1});
        Text(dc, {middle - width / 2, row}, chain[i]);
    }
    Dimension(dc, s[0], s[7], CSizeLine::kDown, {0, base + 60}, "B");
    const int right = s[8].x;
    Dimension(dc, s[7], s[6], CSizeLine::kRight, {right + 40, 0}, " C");
    Dimension(dc, s[6], {s[6].x, s[4].y}, CSizeLine::kRight, {right + 40, 0}, " H2");
    // Both choices have the same height, the top of the wall. Only the starting x differs: the
    // wall's back edge for a slope, the right edge of the figure otherwise.
    const Point top = m_fillType == CSoilShape::Fill::Slope ? s[4] : Point{right, s[4].y};
    Dimension(dc, s[7], top, CSizeLine::kRight, {right + 70, 0}, " H1");
    if (m_fillType == CSoilShape::Fill::ThreePart) {
        // Screen y grows downwards, so the smallest y is the highest point of the fill.
        const int highest = std::min({b[0].y, b[1].y, b[2].y, b[3].y, b[4].y, b[5].y});
        const char *xs[4] = {"x1", "x2", "x3", "x4"};
        for (int i = 0; i < 4; ++i)
            Dimension(dc, b[size_t(i + 1)], b[size_t(i + 2)], CSizeLine::kUp, {0, highest - 20}, xs[i]);
        Dimension(dc, b[1], b[3], CSizeLine::kRight, {b[5].x + 40, 0}, " y1");
        Dimension(dc, b[3], b[5], CSizeLine::kRight, {b[5].x + 40, 0}, " y2");
    }

    // The two overhang sketches below the figure.
    const int top2 = fit.bottom + 110;
    const int mid = (rect.left + rect.right) / 2;
    // Draws one sketch from its left edge: the wall variant for L1, the base slab variant for L2.
    // The offsets are fixed and do not scale with the preview.
    auto sketch = [&](int left, bool wall) {
        Points outline;
        if (wall) {
            outline = {{left, top2},      {left + 97, top2},      {left + 97, top2 + 20}, {left + 60, top2 + 20},
                       {left + 60, top2 + 88}, {left + 40, top2 + 88}, {left + 40, top2 + 30}, {left + 20, top2 + 30},
                       {left + 20, top2 + 88}, {left, top2 + 88},      {left, top2 + 20},      {left, top2}};
        } else {
            outline = {{left, top2 + 40},      {left + 97, top2 + 40}, {left + 97, top2 + 60}, {left + 60, top2 + 60},
                       {left + 60, top2 + 88}, {left + 20, top2 + 88}, {left + 20, top2 + 60}, {left, top2 + 60},
                       {left, top2 + 40},      {left, top2 + 40}};
        }
        FillSection(dc, outline, outline.size());
        // outline[1] is the top right corner in both variants, so the arrows stand on the loaded
        // face: from top2 - 24 for the wall, from top2 + 16 for the slab.
        const int arrowsTop = outline[1].y - 24;
        for (int i = 0; i < 5; ++i) {
            const int x = left + 6 + i * 18;
            LoadArrow(dc, {x, outline[1].y}, {x, arrowsTop});
        }
        Line(dc, {left + 6, arrowsTop}, {left + 6 + 4 * 18, arrowsTop});
        Text(dc, {left + 26, top2 + 76}, literal(u8"函体"));
        Dimension(dc, {left + 6, arrowsTop}, {left + 6 + 4 * 18, arrowsTop}, CSizeLine::kUp, {0, arrowsTop - 10},
                  wall ? "L1" : "L2");
        Text(dc, {left, top2 + 104}, literal(wall ? u8"たて壁の張り出し長" : u8"底版の張り出し長"));
    };
    sketch(rect.left + 10, true);
    sketch(mid + 30, false);
}
