/*
 * Edits water levels for three cases in a grid, beside a sketch that explains the symbols. The
 * record holds separate rows for the two input methods, and RowsFor maps grid rows 1 to 4 to the
 * rows of the chosen one. OnInitDialog and a change of method fill the grid through ShowRows, and
 * OnOK writes the visible four rows back, leaving those of the other method untouched.
 * m_inputMethod steers the grid, the sketch and the saving alike.
 */
#include "calc/ui/CDlgWater.h"

#include "calc/model/MarloCommands.h"
#include "calc/ui/CColorGrid.h"
#include "calc/ui/CEnterComboList.h"
#include "calc/ui/DialogControls.h"
#include "calc/ui/PreviewFigure.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

using namespace dialogcontrols;
using platform::dc::Point;
using platform::sjis::literal;

namespace {

constexpr int IdMethod = 1082;
constexpr int IdGrid = 1036;
constexpr int IdPreview = 1035;

// Record row for each grid row, in the order of the label tables below. For example, the first
// grid row shows LWL from record row 3 with levels, and Hw1 from record row 5 with depths. Order
// of rows and labels must change together.
constexpr int kResidualRows[4] = {3, 2, 0, 1};
constexpr int kDirectRows[4] = {5, 4, 7, 6};

const char8_t *const kResidualLabels[4] = {u8"低水位\tLWL\tm\t", u8"平水位\tMWL\tm\t", u8"地下水位\tGWL\tm\t",
                                           u8"計画高水位\tHWL\tm\t"};
const char8_t *const kDirectLabels[4] = {u8"背面水深(常　時)\tHw1\tm\t", u8"背面水深(地震時)\tHw1'\tm\t",
                                         u8"前面水深(常　時)\tHw2\tm\t", u8"前面水深(地震時)\tHw2'\tm\t"};

}

const int (&CDlgWater::RowsFor(InputMethod method))[4]
{
    return method == InputMethod::Depths ? kDirectRows : kResidualRows;
}

CDlgWater::CDlgWater(QWidget *parent) : CInputDialog(marlocmd::InputWater, parent)
{
    AddHelpStrings({{IdMethod, u8"水位入力方法を選択します。"}});
}

CDlgWater::~CDlgWater() = default;

bool CDlgWater::OnInitDialog()
{
    setWindowTitle(Text(u8"水位"));
    SetDialogFont(u8"ＭＳ ゴシック", 9);
    SetDialogSize(477, 189);

    // The record's mode runs opposite to the combo index: mode 0 is Depths, which is index 1.
    m_inputMethod = m_water.m_mode == 0 ? InputMethod::Depths : InputMethod::Levels;
    Label(this, u8"水位入力方法", DialogRect(230, 10, 60, 10));
    m_methodCombo = ComboList(this, IdMethod, {u8"残留水位を計算", u8"直接入力"}, DialogRect(295, 8, 90, 40),
                              u8"水位入力方法を選択します。");
    m_methodCombo->setCurrentIndex(int(m_inputMethod));
    // Connected after the index is set, because OnMethodChanged fills m_grid, which does not exist
    // yet at this point.
    connect(m_methodCombo, &QComboBox::currentIndexChanged, this, [this] { OnMethodChanged(); });
    CreatePreview(IdPreview, DialogRect(6, 8, 215, 165));

    GridFrame(this, IdGrid, DialogRect(230, 28, 235, 115));
    m_grid = new CColorGrid(this);
    m_grid->m_defaultColumnWidth = 1;
    // Takes its place from the frame created just before, found by number. On failure the dialog
    // stops here, before ShowRows would use the grid.
    if (!m_grid->CreateFromControl(this, QString::number(IdGrid), 6, 5, 3, 1))
        return false;
    const int widths[6] = {110, 40, 28, 56, 56, 56};
    for (int c = 0; c < 6; ++c)
        m_grid->SetColumnWidth(c, widths[c]);
    m_grid->SetRowTexts(0, literal(u8"項目\t記号\t単位\tケース1\tケース2\tケース3\t"));
    for (int c = 0; c < 3; ++c)
        m_grid->SetColumnAlignments(c, 1, 1);
    // Columns 3 to 5 hold the three cases; the columns before them hold name, symbol and unit.
    for (int c = 3; c < 6; ++c) {
        m_grid->SetColumnAlignments(c, 2, 1);
        for (int r = 1; r <= 4; ++r)
            m_grid->SetCellFormat(c, r, "5.3f");
    }
    m_grid->FitWindow(3);
    ShowRows();
    m_grid->SetHelpText(literal(u8"0.000～9.999の範囲で入力してください。"));

    CreateCommonButtons(230, 160);
    return true;
}

void CDlgWater::ShowRows()
{
    const char8_t *const *labels = m_inputMethod == InputMethod::Depths ? kDirectLabels : kResidualLabels;
    const int(&rows)[4] = RowsFor(m_inputMethod);
    for (int r = 0; r < 4; ++r) {
        m_grid->SetRowTexts(r + 1, literal(labels[r]));
        // Grid row 0 is the heading and the first three columns are texts, hence the offsets: case
        // 2 of the first level goes to column 4, row 1.
        for (int k = 0; k < 3; ++k)
            m_grid->SetCellValue(3 + k, r + 1, m_water.m_level[rows[r]][k]);
    }
}

void CDlgWater::OnMethodChanged()
{
    // Set before the two calls below, since both the sketch and ShowRows choose their data by it.
    m_inputMethod = m_methodCombo->currentIndex() == 1 ? InputMethod::Depths : InputMethod::Levels;
    InvalidatePreview();
    // The grid is not read back: the other method's rows show the record.
    ShowRows();
}

void CDlgWater::OnOK()
{
    // Turns the method back into the record's mode, the reverse of the test in OnInitDialog.
    m_water.m_mode = m_inputMethod == InputMethod::Levels ? 1 : 0;
    const int(&rows)[4] = RowsFor(m_inputMethod);
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 4; ++r)
            m_water.m_level[rows[r]][k] = m_grid->GetCellDouble(3 + k, r + 1);
    CInputDialog::OnOK();
}

// Draws a fixed sketch of the wall: it changes with the input method but not with the levels typed
// in the grid.
void CDlgWater::DrawPreview(platform::dc::DrawDc &dc, const platform::dc::Rect &rect)
{
    using namespace previewfigure;
    struct Water {
        double x1, y1, x2, markX;
        const char8_t *label;
    };
    static const Water kResidual[4] = {{985, 3450, -1000, -700, u8"HWL"},
                                       {915, 1050, -1000, -700, u8"LWL"},
                                       {931, 1550, -1000, -700, u8"MWL"},
                                       {1465, 1750, 5700, 2500, u8"GWL"}};
    static const Water kDirect[4] = {{1441, 2550, 5700, 2500, u8"常時"},
                                     {1471, 1550, 5700, 2500, u8"地震時"},
                                     {928, 1500, -1000, -700, u8"常時"},
                                     {907, 800, -1000, -700, u8"地震時"}};
    const Water *lines = m_inputMethod == InputMethod::Depths ? kDirect : kResidual;
    const platform::dc::Rect fit{rect.left + 10, rect.top + 10, rect.right - 10, rect.bottom - 10};
    std::vector<std::pair<double, double>> water;
    for (int i = 0; i < 4; ++i) {
        water.push_back({lines[i].x1, lines[i].y1});
        water.push_back({lines[i].x2, lines[i].y1});
        water.push_back({lines[i].markX, lines[i].y1});
    }
    // Section, ground and water are fitted together so that they share one scale. The third ground
    // point is no part of the line; it marks where the hatch goes.
    const Fitted f(fit, {{{0, 0}, {0, 550}, {900, 550}, {1000, 3950}, {1400, 3950}, {1500, 550}, {3600, 550}, {3600, 0}},
                         {{1400, 3950}, {5700, 3950}, {4000, 3950}},
                         water});
    FillSection(dc, f.Line(0), 8);
    const int th = TextHeight(dc);

    // The ground line with its hatch and "GL".
    const Points &ground = f.Line(1);
    Line(dc, ground[0], ground[1]);
    const Point mark = ground[2];
    // Ten slanted strokes, 6 apart, from 30 left of the mark to 24 right of it.
    for (int x = mark.x - 30; x <= mark.x + 24; x += 6)
        Line(dc, {x, mark.y}, {x - 12, mark.y + 12});
    Text(dc, {mark.x - th / 2, mark.y - th}, "GL");

    // The water lines with their level marks and labels.
    const Points &w = f.Line(2);
    for (int i = 0; i < 4; ++i) {
        const Point a = w[size_t(3 * i)];
        const Point b = w[size_t(3 * i + 1)];
        const Point m = w[size_t(3 * i + 2)];
        Line(dc, a, b);
        // The tip of the triangle rests on the water line, and three strokes of shrinking width,
        // 12, 8 and 4, follow below it.
        const Points triangle = {{m.x - 4, m.y - 6}, {m.x + 4, m.y - 6}, {m.x, m.y}};
        dc.polygon(triangle);
        const int strokes[3][2] = {{12, 3}, {8, 5}, {4, 7}};
        for (const auto &s : strokes)
            Line(dc, {m.x - s[0] / 2, m.y + s[1]}, {m.x + s[0] / 2, m.y + s[1]});
        Text(dc, {m.x + 2 * th, m.y - th}, literal(lines[i].label));
    }
}
