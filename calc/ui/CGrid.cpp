/*
 * Draws and edits a scrolling table with fixed header rows and columns, merged blocks, choice
 * lists and text editors. Cell data sits in parallel arrays indexed by Index(), and a flag named
 * vertical lets one routine serve columns and rows. Keys and presses move the current cell and the
 * selection; LeaveCell then commits the editor's text to the old cell and ShowEditor places an
 * editor on the new one. RecalcLayout picks the scroll bars and leads through LayOutBar to
 * RecalcVisible, whose result hit tests and painting rely on. Create must succeed before cells can
 * be used.
 */
#include "calc/ui/CGrid.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include "platform/dc/WidgetDc.h"
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "calc/ui/CGridEdit.h"
#include "calc/ui/CGridList.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

using namespace platform::dc;

namespace {

// The system colours of this platform (GetSysColor).
constexpr ColorRef kButtonFace = rgb(240, 240, 240);
constexpr ColorRef kButtonShadow = rgb(160, 160, 160);
constexpr ColorRef kButtonHighlight = rgb(255, 255, 255);
constexpr ColorRef kButtonDark = rgb(105, 105, 105);
constexpr ColorRef kHighlight = rgb(0, 120, 215);
constexpr ColorRef kHighlightText = rgb(255, 255, 255);

// Rectangles are half-open here. When the two share no area, or merely touch, the result is the
// all-zero rectangle, which isEmpty recognises and fill skips.
Rect intersect(const Rect &a, const Rect &b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return Rect{};
    return r;
}

// Touching edges do not count: a rectangle ending at 10 does not meet one starting at 10, because
// the right and bottom edges lie outside.
bool meets(const Rect &a, const Rect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool isEmpty(const Rect &r) { return r.right <= r.left || r.bottom <= r.top; }

void fill(DrawDc &dc, const Rect &r, ColorRef color)
{
    if (!isEmpty(r))
        dc.fillSolidRect(r, color);
}

// Text drawn with ETO_CLIPPED: drawn directly when it lies inside the clip,
// else through a small device of the clip's size filled with the current
// background colour and copied back.
void textClipped(DrawDc &dc, const Rect &clip, int x, int y, const std::string &bytes)
{
    if (bytes.empty() || isEmpty(clip))
        return;
    const unsigned align = dc.textAlign();
    Size ext = dc.textExtent(bytes);
    int top = y;
    // With baseline alignment y names the baseline, so the top of the text box lies one ascent
    // higher. The clip tests below need the real top.
    if ((align & TA_VMASK) == TA_BASELINE)
        top = y - dc.textMetrics().ascent;
    if (x >= clip.left && x + ext.cx <= clip.right && top >= clip.top && top + ext.cy <= clip.bottom) {
        dc.textOut(x, y, bytes);
        return;
    }
    Rect band{x, top, x + ext.cx, top + ext.cy};
    Rect part = intersect(band, clip);
    if (isEmpty(part))
        return;
    std::unique_ptr<DrawDc> temp = dc.createCompatible(part.width(), part.height());
    if (!temp)
        return;
    // The small device knows nothing of the pixels already painted, so it starts with the
    // background colour of dc. Whoever draws must therefore have set that colour to what lies
    // under the text, as PaintScrollableCells and PaintFixedCells do.
    temp->fillSolidRect(Rect{0, 0, part.width(), part.height()}, dc.bkColor());
    // The shifted origin lets the text be drawn at its unchanged x and y while its visible part
    // lands at 0,0 of the small image.
    temp->setViewportOrg({-part.left, -part.top});
    temp->selectFont(dc.currentFont());
    temp->setTextColor(dc.textColor());
    temp->setBkMode(BkMode::Transparent);
    temp->setTextAlign(align);
    temp->textOut(x, y, bytes);
    dc.stretchImage(*temp->image(), part);
}

// printf of one number with a conversion "[flags][width][.precision]d|f",
// always in the C locale.
std::string formatNumber(const std::string &conversion, double value)
{
    // The conversion comes without a percent sign. Example: "08.2f" with -3.14159 gives zero
    // padding, width 8 and precision 2; the digits "-3.14" take 5 places, and 3 zeros go in behind
    // the sign, giving "-0003.14".
    size_t i = 0;
    bool zero = false, minus = false;
    while (i < conversion.size() && std::strchr("-+ 0#", conversion[i])) {
        zero |= conversion[i] == '0';
        minus |= conversion[i] == '-';
        ++i;
    }
    int width = 0;
    while (i < conversion.size() && conversion[i] >= '0' && conversion[i] <= '9' && width < 1000)
        width = width * 10 + (conversion[i++] - '0');
    // Six decimals is the printf default when no point is given, while a point without digits
    // means none.
    int precision = 6;
    if (i < conversion.size() && conversion[i] == '.') {
        ++i;
        precision = 0;
        while (i < conversion.size() && conversion[i] >= '0' && conversion[i] <= '9' && precision < 100)
            precision = precision * 10 + (conversion[i++] - '0');
    }
    const char conv = conversion.empty() ? 'f' : conversion.back();
    char buf[512];
    std::to_chars_result res;
    if (conv == 'd') {
        // Truncated toward zero, held to the int range.
        double t = std::trunc(value);
        // The value is clamped before the cast, since converting a double outside the integer's
        // range is undefined in C++. Not-a-number gets past a clamp and is turned into 0 first.
        long long n = std::isnan(t) ? 0 : (long long)std::clamp(t, double(INT_MIN), double(INT_MAX));
        res = std::to_chars(buf, buf + sizeof buf, n);
    } else {
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    }
    // A number too long for the buffer makes to_chars report an error; the text is then empty and
    // is still padded to the width.
    std::string text = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string();
    if (int(text.size()) < width) {
        size_t pad = size_t(width) - text.size();
        // Left alignment wins over zero padding, because zeros added on the right would change the
        // number.
        if (minus)
            text.append(pad, ' ');
        else if (zero) {
            size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
            text.insert(at, pad, '0');
        } else
            text.insert(0, pad, ' ');
    }
    return text;
}

// atof: leading blanks, an optional sign, the longest number; 0 otherwise.
double cAtof(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // from_chars does not accept a leading plus sign, so it is stepped over by hand. A minus sign
    // is left for from_chars to read.
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    // When no number is found, from_chars leaves value as it was, which is how "abc" and an empty
    // text become 0.
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return value;
}

// The result has at least one entry: an empty text gives one empty line, and "a\n" gives "a" and
// an empty line. DrawCell counts these lines to centre a header.
std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

LogFont logFontOf(const QFont &font, int dpiY)
{
    LogFont lf;
    int px = font.pixelSize();
    // A font set in points reports no pixel size, so it is worked out from the resolution: 9
    // points at 96 dots per inch are 9 * 96 / 72 = 12 pixels.
    if (px <= 0)
        px = int(std::lround(font.pointSizeF() * dpiY / 72.0));
    // In a LOGFONT a negative height asks for the height of the characters instead of the line
    // cell. It is kept at 1 or more before the sign, as 0 would mean a default size.
    lf.height = -std::max(px, 1);
    lf.weight = font.bold() ? FW_BOLD : FW_NORMAL;
    lf.charSet = SHIFTJIS_CHARSET;
    lf.setFaceName(platform::sjis::fromQString(font.family()));
    return lf;
}

// Where a text of textWidth starts in a cell of width at x, by the cell's
// alignment; allowance is what the button alignments leave on the right.
int alignedX(int alignment, int x, int width, int textWidth, int allowance)
{
    // Example: a cell at x 10 with width 100, text 40 and allowance 16 starts its text at 13 for
    // Left, 40 for Center, 67 for Right, 32 for CenterBeforeButton and 51 for RightBeforeButton.
    // The 3 pixels keep text off the cell's edge.
    switch (CGrid::Align(alignment)) {
    case CGrid::Align::Left: return x + 3;
    case CGrid::Align::Center: return x + (width - textWidth) / 2;
    case CGrid::Align::Right: return x + width - textWidth - 3;
    case CGrid::Align::CenterBeforeButton: return x + (width - textWidth - allowance) / 2;
    case CGrid::Align::RightBeforeButton: return x + width - textWidth - allowance - 3;
    }
    return x;
}

// These keys go to OnKeyDown, others to OnChar. The set has to match the keys in kKeyActions,
// because a key missing there yields no action.
bool isArrowOrPage(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

}

CGrid::CGrid(QWidget *parent)
    : QWidget(parent)
{
    // One measure serves both as the thickness of the scroll bars and as the width of the drop
    // buttons in cells.
    m_dropButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_dropButtonWidth <= 0)
        m_dropButtonWidth = 16;
    m_colors[ColorOutside] = kButtonFace;
    m_colors[ColorLines] = kButtonFace;
    m_colors[ColorCell] = sysColorWindow();
    m_colors[ColorFixed] = kButtonFace;
    m_colors[ColorFixedLines] = sysColorWindowText();
    m_colors[ColorText] = sysColorWindowText();
    m_colors[ColorSpare] = rgb(255, 0, 0);
    m_colors[ColorHighlight] = kHighlight;
    m_colors[ColorHighlightText] = kHighlightText;
    // Qt no longer clears the widget before a paint event, so the painting code has to cover the
    // background itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar->hide();
    m_vBar->hide();
    // A bar that took the focus on a click would pull it away from the editor and end the edit.
    m_hBar->setFocusPolicy(Qt::NoFocus);
    m_vBar->setFocusPolicy(Qt::NoFocus);
    connect(m_hBar, &QScrollBar::valueChanged, this, [this](int v) {
        // LayOutBar and OnScroll move the bars themselves, which also emits valueChanged.
        // m_settingBars marks those changes so that they do not come back in as a scroll by the
        // user.
        if (!m_settingBars)
            OnScroll(false, SbThumbPosition, v, false);
    });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_settingBars)
            OnScroll(true, SbThumbPosition, v, false);
    });
}

CGrid::~CGrid()
{
    // The editors go first, while the cells they report to still exist.
    m_destroying = true;
    // Deleting a widget that holds the focus can send focus events to the grid. With m_destroying
    // set, OnEditSetFocus, OnEditKillFocus, OnEditChange and focusOutEvent return before they
    // touch a cell.
    delete m_list;
    m_list = nullptr;
    // Cleared before the editors are deleted, so that code testing m_currentEdit meanwhile does
    // not reach a deleted one.
    m_currentEdit = nullptr;
    delete m_leftEdit;
    delete m_centerEdit;
    delete m_rightEdit;
}

//----- creation

int CGrid::Create(const QRect &rect, QWidget *parent, int /*id*/, int columns, int rows, int fixedColumns,
                  int fixedRows)
{
    // At least one column and one row must stay scrollable: First(), the current cell and the
    // selection all start at the first cell behind the fixed ones.
    if (columns < 1 || rows < 1 || fixedColumns < 0 || fixedRows < 0 || fixedColumns >= columns ||
        fixedRows >= rows)
        return 0;
    // Fonts are made once. A second Create rebuilds the cells but keeps the font and the row
    // height derived from it.
    if (!m_fontsMade) {
        const QFont font = parent ? parent->font() : QApplication::font();
        const int dpi = parent ? parent->logicalDpiY() : 96;
        m_mainFont = logFontOf(font, dpi > 0 ? dpi : 96);
        m_fontHeight = std::abs(m_mainFont.height);
        m_scriptFont = m_mainFont;
        m_scriptFont.width = 0;
        const int sign = m_mainFont.height < 0 ? -1 : 1;
        // The font for superscripts and subscripts has half the main height, or 8 pixels for a
        // main font of up to 16: a height of 12 gives 8, one of 20 gives 10.
        m_scriptFont.height = sign * (m_fontHeight <= 16 ? 8 : m_fontHeight / 2);
        m_fontsMade = true;
    }
    if (m_defaultRowHeight == 0)
        m_defaultRowHeight = m_fontHeight + 4;

    m_columns = columns;
    m_rows = rows;
    m_fixedColumns = fixedColumns;
    m_fixedRows = fixedRows;
    // Every per-cell array gets this length and is addressed by the same index. An array added
    // later must also be handled in SetRowCount and MoveRows, or its rows drift away from the
    // others.
    const size_t cells = size_t(columns) * size_t(rows);
    m_spanWidth.assign(cells, m_defaultColumnWidth);
    m_spanHeight.assign(cells, m_defaultRowHeight);
    m_rightLine.assign(cells, m_defaultLineWidth);
    m_bottomLine.assign(cells, m_defaultLineWidth);
    m_kinds.assign(cells, 0);
    m_alignments.assign(cells, 0);
    m_cellList.assign(cells, 0);
    m_texts.assign(cells, std::string());
    m_formats.assign(cells, std::string());
    m_columnWidths.assign(size_t(columns), m_defaultColumnWidth);
    m_rowHeights.assign(size_t(rows), m_defaultRowHeight);
    m_columnLines.assign(size_t(columns) + 1, m_defaultLineWidth);
    m_rowLines.assign(size_t(rows) + 1, m_defaultLineWidth);

    // The current cell, the scroll origin, the selection and its moving end all begin at the first
    // scrollable cell.
    m_currentColumn = m_leftColumn = m_lastVisibleColumn = m_selLeft = m_selRight = m_movingEndColumn =
        fixedColumns;
    m_currentRow = m_topRow = m_lastVisibleRow = m_selTop = m_selBottom = m_movingEndRow = fixedRows;
    m_selectionMode = SelectionMode::Block;

    if (parent && parentWidget() != parent)
        setParent(parent);
    hide();
    setGeometry(rect);
    // On the first call the editors do not exist yet, and RecalcLayout then leaves out ShowEditor.
    RecalcLayout();

    if (!m_leftEdit) {
        // There is one editor per horizontal alignment; PlaceEditor picks among the three and
        // makes its choice m_currentEdit.
        m_leftEdit = new CGridEdit(this, Qt::AlignLeft);
        m_centerEdit = new CGridEdit(this, Qt::AlignHCenter);
        m_rightEdit = new CGridEdit(this, Qt::AlignRight);
        QFont font = parent ? parent->font() : QApplication::font();
        for (CGridEdit *edit : {m_leftEdit, m_centerEdit, m_rightEdit}) {
            edit->setFont(font);
            edit->hide();
        }
        m_leftEdit->setTextMargins(0, 0, 0, 0);
    }
    m_currentEdit = m_leftEdit;
    // Column -1 marks the editor as not placed. PlaceEditor then loads the cell's text and format
    // afresh, and showEvent uses the mark to place it at the first showing.
    m_currentEdit->m_column = -1;
    m_currentEdit->m_row = -1;
    return 1;
}

int CGrid::CreateFromControl(QWidget *parent, const QString &controlName, int columns, int rows,
                             int fixedColumns, int fixedRows)
{
    // The grid takes over the named control's place: its rectangle, object name, stacking and tab
    // position, and whether it is shown. The control is removed at the end.
    if (!parent)
        return 0;
    QWidget *control = parent->findChild<QWidget *>(controlName);
    if (!control || control == this)
        return 0;
    QRect rect = control->geometry();
    // findChild also searches deeper levels, and geometry() is relative to the control's own
    // parent, so the corner of a nested control is mapped into the coordinates of parent.
    if (control->parentWidget() != parent)
        rect.moveTopLeft(control->parentWidget()->mapTo(parent, rect.topLeft()));
    if (!Create(rect, parent, 0, columns, rows, fixedColumns, fixedRows))
        return 0;
    setObjectName(controlName);
    stackUnder(control);
    // The tab order is linked while the control still exists; once it is gone, the grid stands in
    // its place.
    QWidget::setTabOrder(control, this);
    // isHidden tells whether the control itself was hidden. isVisible would also be false for a
    // control in a dialog that has not been shown yet.
    const bool visible = !control->isHidden();
    control->hide();
    if (visible)
        show();
    // Taking the control out of the tree at once means that a later search for the name finds the
    // grid, although the control is deleted only when control returns to the event loop.
    control->setParent(nullptr);
    control->deleteLater();
    return 1;
}

bool CGrid::BarShown(bool vertical) const
{
    return m_scrollBarState == ScrollBars::Both ||
           m_scrollBarState == (vertical ? ScrollBars::Vertical : ScrollBars::Horizontal);
}

// The area inside the border and beside the bars. Cell coordinates count from its top left corner,
// which lies kBorder pixels inside the widget, and a tiny widget gives 0 instead of a negative
// size.
QSize CGrid::ClientSize() const
{
    const int s = m_dropButtonWidth;
    return QSize(std::max(0, width() - 2 * kBorder - (BarShown(true) ? s : 0)),
                 std::max(0, height() - 2 * kBorder - (BarShown(false) ? s : 0)));
}

void CGrid::RecalcLayout()
{
    if (m_columns == 0)
        return;
    const int w = width(), h = height(), s = m_dropButtonWidth;
    // The lines outnumber the cells by one, so the sum starts with the last line and adds a size
    // and a line per cell.
    auto total = [this](bool vertical) {
        int sum = Lines(vertical)[size_t(Count(vertical))];
        for (int i = 0; i < Count(vertical); ++i)
            sum += Sizes(vertical)[size_t(i)] + Lines(vertical)[size_t(i)];
        return sum;
    };
    const int totalW = total(false), totalH = total(true);
    // A bar on one side takes room from the other. Example: width 200, bar 16, table width 190.
    // The table fits without a vertical bar, but not in the 184 pixels beside one; if the height
    // is too small, both bars are needed, otherwise none.
    if (w - s >= totalW)
        m_scrollBarState = h < totalH ? ScrollBars::Vertical : ScrollBars::None;
    else if (w < totalW)
        m_scrollBarState = h - s < totalH ? ScrollBars::Both : ScrollBars::Horizontal;
    else
        m_scrollBarState = h < totalH ? ScrollBars::Both : ScrollBars::None;

    // The client size depends on the bar state chosen above, so it is read after that choice.
    const QSize client = ClientSize();
    m_settingBars = true;
    LayOutBar(false, client);
    LayOutBar(true, client);
    m_settingBars = false;
    // Bars, scroll origin and visible range must be settled before the editor is placed, as its
    // position is computed from them.
    RecalcVisible();
    if (m_leftEdit)
        ShowEditor();
}

void CGrid::LayOutBar(bool vertical, const QSize &client)
{
    QScrollBar *bar = vertical ? m_vBar : m_hBar;
    const int fixed = FixedCount(vertical);
    int &first = First(vertical);
    // Without a bar everything fits, so the scroll origin returns to the first scrollable column
    // or row. A leftover offset could not be scrolled back by the user.
    if (!BarShown(vertical)) {
        first = fixed;
        bar->setRange(fixed, fixed);
        bar->hide();
        return;
    }
    // The range ends at the first column (row) from which the rest fit.
    const int avail = (vertical ? client.height() : client.width()) - FixedEnd(vertical);
    // Counts back from the end. Example: 6 columns, 1 fixed, 100 pixels available and steps of 30:
    // columns 5, 4 and 3 take 90 and column 2 no longer fits, so the range ends at 3.
    int acc = 0, k = Count(vertical) - 1;
    while (k >= fixed && acc + Step(vertical, k) <= avail) {
        acc += Step(vertical, k);
        --k;
    }
    // When not even the last column fits, k + 1 would be the column count; the clamp holds it to
    // the last index.
    const int j = std::clamp(k + 1, fixed, Count(vertical) - 1);
    // After the widget grows, the old origin may lie beyond the new range and is pulled back, so
    // that no empty space opens behind the last column.
    first = std::clamp(first, fixed, j);
    bar->setRange(fixed, j);
    bar->setPageStep(1);
    bar->setValue(first);
    const int s = m_dropButtonWidth;
    if (vertical)
        bar->setGeometry(width() - kBorder - s, kBorder, s, client.height());
    else
        bar->setGeometry(kBorder, height() - kBorder - s, client.width(), s);
    bar->show();
}

//----- geometry

int CGrid::FixedEnd(bool vertical) const
{
    // The first line counts one pixel less than its width: a line of 1 puts the first cell at 0.
    // PaintBands fills the remaining pixels of a wider line.
    int end = Lines(vertical)[0] - 1;
    for (int i = 0; i < FixedCount(vertical); ++i)
        end += Step(vertical, i);
    return end;
}

// Left or top edge of column or row k in client coordinates. Fixed ones ignore the scroll origin.
// Example for the others: fixed part ending at 20, origin 4, steps of 30: k = 6 starts at 80, and
// k = 3, scrolled off, starts at -10.
int CGrid::Position(bool vertical, int k) const
{
    if (k < FixedCount(vertical)) {
        int p = Lines(vertical)[0] - 1;
        for (int i = 0; i < k; ++i)
            p += Step(vertical, i);
        return p;
    }
    const int first = First(vertical);
    int p = FixedEnd(vertical);
    for (int i = first; i < k; ++i)
        p += Step(vertical, i);
    // Positions before the origin are needed for merged blocks whose first cell is scrolled off
    // while a later part still shows.
    for (int i = k; i < first; ++i)
        p -= Step(vertical, i);
    return p;
}

// Finds the last column and row that fit whole. Example: fixed part 20, client size 100, steps of
// 30: the ends are 50, 80 and 110, so the second one is the last. The value can be one below the
// origin when even the first does not fit; code that also wants the cut-off cell adds 1.
void CGrid::RecalcVisible()
{
    if (m_columns == 0)
        return;
    const QSize client = ClientSize();
    for (bool vertical : {false, true}) {
        const int limit = (vertical ? client.height() : client.width()) + 1;
        int &last = vertical ? m_lastVisibleRow : m_lastVisibleColumn;
        int p = FixedEnd(vertical);
        last = Count(vertical) - 1;
        for (int k = First(vertical); k < Count(vertical); ++k) {
            p += Step(vertical, k);
            if (p > limit) {
                last = k - 1;
                break;
            }
        }
    }
}

// Moves a covered cell to the one that owns its merged block, relying on the zeros MergeCells
// writes: width 0 leads left to the block's first column, and height 0 there leads up to its first
// row. The arguments must name a valid cell.
void CGrid::Owner(int &column, int &row) const
{
    while (column > 0 && m_spanWidth[size_t(Index(column, row))] == 0)
        --column;
    while (row > 0 && m_spanHeight[size_t(Index(column, row))] == 0)
        --row;
}

// A cell that is partly cut off at the right or bottom counts as visible. Fixed cells do not,
// since their indexes lie below the scroll origin.
int CGrid::IsCellVisible(int column, int row)
{
    RecalcVisible();
    return column >= m_leftColumn && column <= m_lastVisibleColumn + 1 && row >= m_topRow &&
           row <= m_lastVisibleRow + 1;
}

// Index of the column or row at pixel p, or -1 beyond the last one shown. Pixels before the end of
// the fixed part are looked up among the fixed ones, others from the scroll origin on, so
// scrolled-off cells cannot be hit.
int CGrid::HitAlong(bool vertical, int p) const
{
    const bool scrollable = p >= FixedEnd(vertical);
    int end = scrollable ? FixedEnd(vertical) : Lines(vertical)[0] - 1;
    const int from = scrollable ? First(vertical) : 0;
    const int to = scrollable ? std::min(LastVisible(vertical) + 1, Count(vertical) - 1) : FixedCount(vertical) - 1;
    for (int k = from; k <= to; ++k) {
        end += Step(vertical, k);
        if (p < end)
            return k;
    }
    return -1;
}

// Returns 0 and leaves column and row untouched when nothing is hit. A hit inside a merged block
// reports the block's owner.
int CGrid::HitTest(int x, int y, int &column, int &row)
{
    if (m_columns == 0)
        return 0;
    RecalcVisible();
    int c = HitAlong(false, x), r = HitAlong(true, y);
    // The test for negative coordinates is needed because HitAlong would count a point left of the
    // table as its first column.
    if (c < 0 || r < 0 || x < 0 || y < 0)
        return 0;
    Owner(c, r);
    column = c;
    row = r;
    return 1;
}

//----- sizes and lines

int CGrid::SetColumnWidth(int column, int width) { return SetExtent(false, column, width); }

int CGrid::SetRowHeight(int row, int height) { return SetExtent(true, row, height); }

// Changes one width or height. It returns 0 and keeps the old size when the index is out of range,
// the size is unchanged or a scrollable column or row would no longer fit beside the fixed ones.
int CGrid::SetExtent(bool vertical, int k, int size)
{
    // Widths may be 0, heights not.
    if (k < 0 || k >= Count(vertical) || size < (vertical ? 1 : 0) || Sizes(vertical)[size_t(k)] == size)
        return 0;
    std::vector<int> &sizes = Sizes(vertical);
    const std::vector<int> &lines = Lines(vertical);
    const int fixed = FixedCount(vertical);
    const int old = sizes[size_t(k)];
    sizes[size_t(k)] = size;
    // Every scrollable column (row) must still fit beside the fixed ones.
    int limit = vertical ? height() : width();
    // The bar of the other direction takes room here: a vertical bar narrows the space for
    // columns.
    if (BarShown(!vertical))
        limit -= m_dropButtonWidth + 1;
    // The fixed extent counts the lines before each fixed size plus the line after the last of
    // them.
    int fixedExtent = lines[size_t(fixed)];
    for (int i = 0; i < fixed; ++i)
        fixedExtent += sizes[size_t(i)] + lines[size_t(i)];
    for (int i = fixed; i < Count(vertical); ++i) {
        // The new size is already stored, so the check sees the state as it would be. On failure
        // it is put back before any span has been changed.
        if (fixedExtent + sizes[size_t(i)] + lines[size_t(i) + 1] > limit) {
            sizes[size_t(k)] = old;
            return 0;
        }
    }
    // Merged blocks keep their full extent in the owner, so the difference goes there. Example:
    // two columns of 50 merged over a line of 1 span 101; widening the second by 10 makes the
    // owner's span 111.
    const int diff = size - old;
    for (int other = 0; other < Count(!vertical); ++other) {
        int owner = k;
        while (owner > 0 && Span(vertical, owner, other) == 0)
            --owner;
        Span(vertical, owner, other) += diff;
    }
    if (k < fixed || (k >= First(vertical) && k <= LastVisible(vertical))) {
        RecalcLayout();
        InvalidateAll();
    }
    return 1;
}

int CGrid::Extent(bool vertical, int k) const
{
    return k >= 0 && k < Count(vertical) ? Sizes(vertical)[size_t(k)] : 0;
}

// Valid from 0 to the count inclusive, because there is one line more than there are cells; -1
// marks any other index, as a line may be 0 wide.
int CGrid::LineWidth(bool vertical, int i) const
{
    return i >= 0 && i <= Count(vertical) && Count(vertical) > 0 ? Lines(vertical)[size_t(i)] : -1;
}

int CGrid::GetColumnWidth(int column) const { return Extent(false, column); }

int CGrid::GetRowHeight(int row) const { return Extent(true, row); }

int CGrid::GetColumnLineWidth(int i) const { return LineWidth(false, i); }

int CGrid::GetRowLineWidth(int i) const { return LineWidth(true, i); }

// Joins a rectangle of cells into one block owned by its top left cell. The covered cells keep
// their texts and kinds, but drawing and hit tests go to the owner.
int CGrid::MergeCells(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    if (lastColumn < firstColumn || lastRow < firstRow || (lastColumn == firstColumn && lastRow == firstRow))
        return 0;
    if (!IsValidCell(firstColumn, firstRow) || !IsValidCell(lastColumn, lastRow))
        return 0;
    // A block may not cross from the fixed into the scrollable part, since one half would scroll
    // away from the other.
    if ((firstColumn < m_fixedColumns) != (lastColumn < m_fixedColumns) ||
        (firstRow < m_fixedRows) != (lastRow < m_fixedRows))
        return 0;
    // A zero span means the cell already belongs to another block, and overlapping blocks would
    // leave Owner without a clear answer.
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (int r = firstRow; r <= lastRow; ++r)
            if (m_spanWidth[size_t(Index(c, r))] == 0 || m_spanHeight[size_t(Index(c, r))] == 0)
                return 0;
    const size_t owner = size_t(Index(firstColumn, firstRow));
    // The lines inside the block belong to it: widths 50 and 50 with a line of 1 give a span of
    // 101.
    int spanW = m_spanWidth[owner];
    for (int c = firstColumn + 1; c <= lastColumn; ++c)
        spanW += m_spanWidth[size_t(Index(c, firstRow))] + m_columnLines[size_t(c)];
    int spanH = m_spanHeight[owner];
    for (int r = firstRow + 1; r <= lastRow; ++r)
        spanH += m_spanHeight[size_t(Index(firstColumn, r))] + m_rowLines[size_t(r)];
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = firstRow; r <= lastRow; ++r) {
            const size_t i = size_t(Index(c, r));
            if (c == firstColumn && r == firstRow)
                continue;
            // The zeros form a path back to the owner: cells in the first row lose their width,
            // those in the first column their height, the rest both. Owner, DrawCell and
            // SelectHeader depend on this pattern.
            if (r == firstRow)
                m_spanWidth[i] = 0;
            else if (c == firstColumn)
                m_spanHeight[i] = 0;
            else
                m_spanWidth[i] = m_spanHeight[i] = 0;
        }
    }
    m_spanWidth[owner] = spanW;
    m_spanHeight[owner] = spanH;
    // The block's outer lines are those behind its last column and row, not the ones beside the
    // owner's own column and row.
    m_rightLine[owner] = m_columnLines[size_t(lastColumn) + 1];
    m_bottomLine[owner] = m_rowLines[size_t(lastRow) + 1];
    InvalidateAll();
    return 1;
}

//----- rows

int CGrid::SetRowCount(int count)
{
    // At least one scrollable row has to remain, as in Create.
    if (m_columns == 0 || count <= m_fixedRows)
        return 0;
    if (count == m_rows)
        return 1;
    const int oldRows = m_rows;
    // Runs one array through ResizeCellRows; fresh gives the value for a cell of an added row from
    // its column. The old row count is passed on because m_rows changes only after all arrays are
    // rebuilt.
    auto rebuild = [&](auto &array, auto fresh) { ResizeCellRows(array, oldRows, count, fresh); };
    rebuild(m_texts, [](int) { return std::string(); });
    rebuild(m_formats, [](int) { return std::string(); });
    rebuild(m_kinds, [](int) { return 0; });
    rebuild(m_alignments, [](int) { return 0; });
    rebuild(m_cellList, [](int) { return 0; });
    // A new row starts unmerged, with each cell as wide as its column now is, even if the rows
    // above have merged cells.
    rebuild(m_spanWidth, [this](int c) { return m_columnWidths[size_t(c)]; });
    rebuild(m_spanHeight, [this](int) { return m_defaultRowHeight; });
    rebuild(m_rightLine, [this](int c) { return m_columnLines[size_t(c) + 1]; });
    rebuild(m_bottomLine, [this](int) { return m_defaultLineWidth; });
    m_rowHeights.resize(size_t(count), m_defaultRowHeight);
    m_rowLines.resize(size_t(count) + 1, m_defaultLineWidth);
    m_rows = count;
    // Indexes into removed rows are pulled up to the new last row before RecalcLayout uses the
    // current cell to place the editor.
    m_currentRow = std::min(m_currentRow, count - 1);
    m_selTop = std::min(m_selTop, count - 1);
    m_selBottom = std::min(m_selBottom, count - 1);
    m_movingEndRow = std::min(m_movingEndRow, count - 1);
    RecalcLayout();
    InvalidateAll();
    return 1;
}

// Moves the contents of a run of rows, including spans and lines, to another place. Both runs must
// lie within the grid. The current cell and the selection keep their indexes, so they may show
// other contents afterwards.
int CGrid::MoveRows(int destination, int source, int count)
{
    if (count < 0 || destination == source || destination < 0 || source < 0 || destination + count > m_rows ||
        source + count > m_rows)
        return 0;
    auto move = [&](auto &array) { MoveCellRows(array, destination, source, count); };
    move(m_spanWidth);
    move(m_spanHeight);
    move(m_rightLine);
    move(m_bottomLine);
    move(m_kinds);
    move(m_alignments);
    move(m_cellList);
    move(m_texts);
    move(m_formats);
    // The heights and the lines below the rows move with them.
    MoveBlock(m_rowHeights.begin(), destination, source, count);
    MoveBlock(m_rowLines.begin() + 1, destination, source, count);
    RecalcVisible();
    // The redraw is skipped only when the destination is scrollable and lies wholly outside the
    // view.
    const bool hidden = destination >= m_fixedRows &&
                        (m_topRow >= destination + count || m_lastVisibleRow < destination);
    if (!hidden)
        InvalidateAll();
    return 1;
}

// Closes the gap first, then cuts the end. Example: deleting 2 rows from row 3 of 10 moves rows 5
// to 9 to row 3 and sets the count to 8.
int CGrid::DeleteRows(int first, int count)
{
    if (first < 0 || first >= m_rows || count < 0 || count > m_rows - first || m_rows - count < m_fixedRows + 1)
        return 0;
    // The earlier redraw state is remembered and restored instead of just switching redraw on, so
    // that a caller who had it off keeps it off. The other methods that bracket their work with
    // SetRedraw do the same.
    const int redraw = m_redraw;
    SetRedraw(false);
    if (first + count < m_rows)
        MoveRows(first, first + count, m_rows - first - count);
    SetRowCount(m_rows - count);
    // The current index may now stand for another row, so the editor is marked as not placed and
    // loads the cell's text again when it is next shown.
    if (m_currentEdit)
        m_currentEdit->m_column = -1;
    SetRedraw(redraw != 0);
    return 1;
}

//----- cells

int CGrid::IsValidCell(int column, int row) const
{
    return column >= 0 && column < m_columns && row >= 0 && row < m_rows;
}

// Stores the text as given, without applying the cell's format; SetCellValue and CommitCellText do
// that.
int CGrid::SetCellText(int column, int row, const std::string &text)
{
    if (!IsValidCell(column, row))
        return 0;
    m_texts[size_t(Index(column, row))] = text;
    // The editor shows its own copy of the current cell's text, so it has to be updated too, or it
    // would later show or commit the old one.
    if (column == m_currentColumn && row == m_currentRow && m_currentEdit)
        m_currentEdit->SetTextSelectAll(text);
    InvalidateCell(column, row);
    return 1;
}

int CGrid::GetCellText(int column, int row, std::string &text) const
{
    if (!IsValidCell(column, row))
        return 0;
    // While the editor stands on this cell, its text may be newer than the stored one, so a reader
    // sees what is being typed before it is committed.
    if (column == m_currentColumn && row == m_currentRow && IsTextCell(column, row) && m_currentEdit &&
        m_currentEdit->m_column == column && m_currentEdit->m_row == row)
        text = m_currentEdit->GetText();
    else
        text = m_texts[size_t(Index(column, row))];
    return 1;
}

// An invalid cell gives an empty text, which cannot be told from an empty cell; GetCellText
// reports the difference.
std::string CGrid::CellText(int column, int row) const
{
    std::string text;
    GetCellText(column, row, text);
    return text;
}

// Sets the whole column, fixed rows included, without the limit of 0 to 2 that SetCellAlignment
// applies.
void CGrid::SetColumnAlignment(int column, int alignment)
{
    if (column < 0 || column >= m_columns)
        return;
    const int redraw = m_redraw;
    SetRedraw(false);
    for (int r = 0; r < m_rows; ++r) {
        m_alignments[size_t(Index(column, r))] = alignment;
        InvalidateCell(column, r);
    }
    SetRedraw(redraw != 0);
}

int CGrid::SetCellAlignment(int column, int row, int alignment)
{
    if (!IsValidCell(column, row) || alignment < 0 || alignment > 2)
        return 0;
    const size_t i = size_t(Index(column, row));
    // Covered cells are refused because drawing reads the alignment of the block's owner.
    if (m_spanWidth[i] == 0 || m_spanHeight[i] == 0)
        return 0;
    m_alignments[i] = alignment;
    InvalidateCell(column, row);
    // Each alignment has its own editor, so a change in the current cell may need another one.
    if (column == m_currentColumn && row == m_currentRow)
        ShowEditor();
    return 1;
}

int CGrid::SetEditFormat(int column, int row, const std::string &format)
{
    if (!IsValidCell(column, row))
        return 0;
    m_formats[size_t(Index(column, row))] = format;
    // An editor already standing on the cell has taken the old format and gets the new one
    // directly.
    if (column == m_currentColumn && row == m_currentRow && m_currentEdit && m_currentEdit->m_column == column &&
        m_currentEdit->m_row == row)
        m_currentEdit->SetFormat(format);
    return 1;
}

// Writes a number in the cell's format. With "+.2f", 3.14159 becomes "3.14", while -1 is refused
// with 0 and the cell stays as it was. A format ending in neither d nor f, or none, gives six
// decimals: 2 becomes "2.000000".
int CGrid::SetCellValue(int column, int row, double value)
{
    if (!IsValidCell(column, row))
        return 0;
    const std::string &stored = m_formats[size_t(Index(column, row))];
    std::string format = stored.empty() ? std::string(1, 's') : stored;
    const char kind = format.back();
    std::string text;
    if (kind == 'd' || kind == 'f') {
        // The leading plus is the grid's own mark for numbers that may not be negative; it is
        // removed so that formatNumber sees the bare conversion.
        if (format[0] == '+') {
            if (value < 0)
                return 0;
            format = format.substr(1);
        }
        text = formatNumber(format, value);
    } else {
        text = formatNumber("f", value);
    }
    // Blanks from a field width are dropped, since the cell's alignment places the text.
    size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return SetCellText(column, row, text.substr(start));
}

// Text typed into a number cell is read as a number and written back in its format: "7" in a ".2f"
// cell becomes "7.00" and "abc" becomes "0.00". Other cells keep the text as typed. A refused
// value returns 0 and leaves the stored text.
int CGrid::CommitCellText(int column, int row, const std::string &text)
{
    if (!IsValidCell(column, row))
        return 0;
    const std::string &format = m_formats[size_t(Index(column, row))];
    if (!format.empty() && (format.back() == 'd' || format.back() == 'f'))
        return SetCellValue(column, row, cAtof(text));
    return SetCellText(column, row, text);
}

// Switches the cell between the first two items of its list. With "Yes\nNo" a cell showing "Yes"
// turns to "No", and any other text, even an empty one, turns to "Yes". A list of one item just
// sets that item, without a call to OnEndEdit.
void CGrid::ToggleCell(int column, int row)
{
    if (!IsValidCell(column, row))
        return;
    // List numbers start at 1 as AddList returns them; 0, the initial value, means no list.
    const int list = m_cellList[size_t(Index(column, row))];
    if (list < 1 || list > m_listCount)
        return;
    const std::string &items = m_listTexts[size_t(list) - 1];
    const size_t nl = items.find('\n');
    if (nl == std::string::npos) {
        SetCellText(column, row, items);
    } else {
        const std::string first = items.substr(0, nl);
        const size_t nl2 = items.find('\n', nl + 1);
        const std::string second = items.substr(nl + 1, nl2 == std::string::npos ? std::string::npos : nl2 - nl - 1);
        SetCellText(column, row, CellText(column, row) != first ? first : second);
        OnEndEdit();
    }
    InvalidateCell(column, row);
}

void CGrid::GetCurrentCell(int &column, int &row) const
{
    column = m_currentColumn;
    row = m_currentRow;
}

// Moves the current cell and the editor, but neither scrolls nor changes the selection;
// MoveCurrentCell does both.
int CGrid::SetCurrentCell(int column, int row)
{
    if (!IsValidCell(column, row))
        return 0;
    m_currentColumn = column;
    m_currentRow = row;
    OnCurrentCellChanged();
    return 1;
}

// Returns the previous colour so that it can be put back later. For an index outside 0 to 8
// nothing is stored and the given colour comes back.
CGrid::ColorRef CGrid::SetColor(int index, ColorRef color)
{
    ColorRef old = color;
    if (index >= 0 && index <= 8) {
        old = m_colors[index];
        m_colors[index] = color;
    }
    if (m_columns > 0)
        InvalidateAll();
    return old;
}

CGrid::ColorRef CGrid::GetColor(int index) const { return index >= 0 && index <= 8 ? m_colors[index] : 0; }

// Requests a repaint of one cell or merged block with its right and bottom lines. Covered cells
// are skipped, because the owner's rectangle includes them.
void CGrid::InvalidateCell(int column, int row)
{
    if (!IsValidCell(column, row))
        return;
    const size_t i = size_t(Index(column, row));
    if (m_spanWidth[i] == 0 || m_spanHeight[i] == 0)
        return;
    if (column > m_lastVisibleColumn + 1 || row > m_lastVisibleRow + 1)
        return;
    // Left of the view (above it) only when it covers every cell up to it.
    for (bool vertical : {false, true}) {
        // Example: the origin is column 4 and a block starts at column 2. Columns 3 and 4 must
        // both have width 0 for the block to reach into the view; the first one with a width of
        // its own ends the search and nothing is repainted.
        const int k0 = vertical ? row : column, other = vertical ? column : row;
        if (k0 >= FixedCount(vertical) && k0 < First(vertical))
            for (int k = k0 + 1; k <= First(vertical); ++k)
                if (Span(vertical, k, other) != 0)
                    return;
    }
    Rect r{ColumnX(column), RowY(row), 0, 0};
    r.right = r.left + m_spanWidth[i] + m_rightLine[i];
    r.bottom = r.top + m_spanHeight[i] + m_bottomLine[i];
    // A block partly scrolled off starts under the fixed columns or rows; cutting it there keeps
    // the headers out of the repaint.
    if (column >= m_fixedColumns)
        r.left = std::max(r.left, Xs());
    if (row >= m_fixedRows)
        r.top = std::max(r.top, Ys());
    InvalidateClient(r);
}

// Tells whether the cell is edited in a text editor. Cells of the other kinds take their keys
// through OnChar and have no editor.
int CGrid::IsTextCell(int column, int row) const
{
    if (!IsValidCell(column, row))
        return 0;
    const int kind = m_kinds[size_t(Index(column, row))];
    return kind == KindText || kind == KindTextList;
}

// The cursor may stop on a cell that is active and not covered by a merged block.
int CGrid::IsNavigableCell(int column, int row) const
{
    if (!IsValidCell(column, row))
        return 0;
    const size_t i = size_t(Index(column, row));
    return m_kinds[i] != KindInactive && m_spanWidth[i] != 0 && m_spanHeight[i] != 0;
}

// Returns the new row for Up and Down, the new column for Left and Right. It passes over cells
// that cannot be entered and stays out of the fixed part; when none is found it returns the
// starting index, which the movement code sees as no move.
int CGrid::NextCell(int column, int row, int key) const
{
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return 0;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    const int direction = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    const int from = vertical ? row : column, other = vertical ? column : row;
    for (int k = from + direction; direction < 0 ? k >= FixedCount(vertical) : k < Count(vertical); k += direction)
        if (NavigableAlong(vertical, k, other))
            return k;
    return from;
}

// The items are separated by line feeds. The result is the list's number, counted from 1, to be
// given to SetCellList; 0 means that dropHeight is less than one line of text.
int CGrid::AddList(const std::string &items, int dropHeight)
{
    if (dropHeight < m_fontHeight)
        return 0;
    m_listTexts.push_back(items);
    m_listDropHeights.push_back(dropHeight);
    return ++m_listCount;
}

int CGrid::GetListIndex(int column, int row) const
{
    if (!IsValidCell(column, row))
        return -1;
    const int list = m_cellList[size_t(Index(column, row))];
    if (list < 1 || list > m_listCount)
        return -1;
    // The stored text can lag behind the editor while the grid has the focus, so the editor's text
    // is looked up instead.
    std::string text = m_texts[size_t(Index(column, row))];
    if (column == m_currentColumn && row == m_currentRow && IsTextCell(column, row) && HasFocus() &&
        m_currentEdit)
        text = m_currentEdit->GetText();
    const std::string &items = m_listTexts[size_t(list) - 1];
    // The line feeds around the text keep "1" from matching inside "10". The index is the number
    // of line feeds up to the match: in "a\nb\nc", "b" is found behind the first one and gives 1.
    // The first and the last item lack a line feed on one side and are tested separately.
    const size_t inner = items.find("\n" + text + "\n");
    if (inner != std::string::npos)
        return int(std::count(items.begin(), items.begin() + std::ptrdiff_t(inner) + 1, '\n'));
    if (items == text || items.compare(0, text.size() + 1, text + "\n") == 0)
        return 0;
    const std::string tail = "\n" + text;
    if (items.size() >= tail.size() && items.compare(items.size() - tail.size(), tail.size(), tail) == 0)
        return int(std::count(items.begin(), items.end(), '\n'));
    return -1;
}

// Sets the selected rectangle, given with left <= right and top <= bottom, because IsCellSelected
// compares in that order. It reads the current cell to find the opposite corner, so the current
// cell has to be set first.
void CGrid::SetSelection(int left, int top, int right, int bottom)
{
    const int oldL = m_selLeft, oldT = m_selTop, oldR = m_selRight, oldB = m_selBottom;
    m_selLeft = left;
    m_selTop = top;
    m_selRight = right;
    m_selBottom = bottom;
    // The moving end is the corner away from the current cell, the one that Shift with an arrow
    // key goes on moving.
    m_movingEndColumn = left == m_currentColumn ? right : left;
    m_movingEndRow = top == m_currentRow ? bottom : top;
    const int redraw = m_redraw;
    SetRedraw(false);
    RecalcVisible();
    const int lastC = std::min(m_lastVisibleColumn + 1, m_columns - 1);
    const int lastR = std::min(m_lastVisibleRow + 1, m_rows - 1);
    for (int c = m_leftColumn; c <= lastC; ++c) {
        for (int r = m_topRow; r <= lastR; ++r) {
            // Only cells whose state changed are repainted: those in exactly one of the two
            // rectangles. Growing a selection by a row leaves the rows before it alone.
            const bool inOld = c >= oldL && c <= oldR && r >= oldT && r <= oldB;
            const bool inNew = c >= left && c <= right && r >= top && r <= bottom;
            if (inOld != inNew)
                InvalidateCell(c, r);
        }
    }
    // The current cell is repainted even if its selection state is the same, since its frame
    // depends on more than that.
    InvalidateCell(m_currentColumn, m_currentRow);
    SetRedraw(redraw != 0);
}

int CGrid::IsCellSelected(int column, int row, bool hasFocus) const
{
    if (!IsValidCell(column, row))
        return 0;
    // Covered cells are judged by their owner, so a merged block has one colour throughout. The
    // parameters are copies, so the caller's indexes stay as they are.
    Owner(column, row);
    if (column < m_selLeft || column > m_selRight || row < m_selTop || row > m_selBottom)
        return 0;
    if (column != m_currentColumn || row != m_currentRow || !hasFocus)
        return 1;
    // With the focus in the grid, the current cell is left unhighlighted when an editor stands on
    // it or a list is open, so that the text being edited stands out from the selection.
    return !IsTextCell(column, row) && m_listState == ListState::None;
}

// The editors are direct children of the grid, so a focused editor counts as focus in the grid.
bool CGrid::HasFocus() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || focus->parentWidget() == this);
}

// -1 stands for a cell outside the grid, because 0 is the kind cells start with.
int CGrid::GetCellKind(int column, int row) const
{
    return IsValidCell(column, row) ? m_kinds[size_t(Index(column, row))] : -1;
}

void CGrid::SetCellKind(int column, int row, int kind)
{
    if (IsValidCell(column, row)) {
        m_kinds[size_t(Index(column, row))] = kind;
        InvalidateCell(column, row);
    }
}

int CGrid::GetCellAlignment(int column, int row) const
{
    return IsValidCell(column, row) ? m_alignments[size_t(Index(column, row))] : -1;
}

int CGrid::GetCellList(int column, int row) const
{
    return IsValidCell(column, row) ? m_cellList[size_t(Index(column, row))] : 0;
}

void CGrid::SetCellList(int column, int row, int list)
{
    if (IsValidCell(column, row))
        m_cellList[size_t(Index(column, row))] = list;
}

std::string CGrid::GetEditFormat(int column, int row) const
{
    return IsValidCell(column, row) ? m_formats[size_t(Index(column, row))] : std::string();
}

int CGrid::GetSpanWidth(int column, int row) const
{
    return IsValidCell(column, row) ? m_spanWidth[size_t(Index(column, row))] : 0;
}

int CGrid::GetSpanHeight(int column, int row) const
{
    return IsValidCell(column, row) ? m_spanHeight[size_t(Index(column, row))] : 0;
}

int CGrid::GetRightLineWidth(int column, int row) const
{
    return IsValidCell(column, row) ? m_rightLine[size_t(Index(column, row))] : -1;
}

int CGrid::GetBottomLineWidth(int column, int row) const
{
    return IsValidCell(column, row) ? m_bottomLine[size_t(Index(column, row))] : -1;
}

void CGrid::GetSelection(int &left, int &top, int &right, int &bottom) const
{
    left = m_selLeft;
    top = m_selTop;
    right = m_selRight;
    bottom = m_selBottom;
}

void CGrid::GetMovingEnd(int &column, int &row) const
{
    column = m_movingEndColumn;
    row = m_movingEndRow;
}

// Width taken by the cell's drop button, 0 without one. The cell must be valid; it is not checked
// here.
int CGrid::DropAllowance(int column, int row) const
{
    const int kind = m_kinds[size_t(Index(column, row))];
    return kind == KindTextList || kind == KindList ? m_dropButtonWidth : 0;
}

//----- invalidation

void CGrid::SetRedraw(bool on)
{
    // Switching on sends out in one update the area gathered while redraw was off. Without that,
    // changes made meanwhile would stay unseen until something else caused a repaint.
    m_redraw = on ? 1 : 0;
    if (on && !m_pendingInvalid.isNull()) {
        update(m_pendingInvalid);
        m_pendingInvalid = QRect();
    }
}

void CGrid::InvalidateClient(const Rect &r)
{
    if (isEmpty(r))
        return;
    // Turns client into widget coordinates; Qt counts from the outer corner, before the border.
    QRect q(r.left + kBorder, r.top + kBorder, r.width(), r.height());
    if (m_redraw)
        update(q);
    else
        m_pendingInvalid |= q;
}

void CGrid::InvalidateAll()
{
    const QSize client = ClientSize();
    InvalidateClient(Rect{0, 0, client.width(), client.height()});
}

//----- editor

void CGrid::ShowEditor()
{
    if (!m_currentEdit || m_columns == 0 || m_placingEditor)
        return;
    // Moving the focus off a hidden editor must not place it again meanwhile.
    m_placingEditor = true;
    PlaceEditor();
    m_placingEditor = false;
}

void CGrid::PlaceEditor()
{
    // Puts the fitting editor over the current cell, loads it when it changes place, and shows it
    // if the focus is in the grid. It does not save the text of an editor it moves away; LeaveCell
    // has to commit that first.
    const int c = m_currentColumn, r = m_currentRow;
    if (!IsTextCell(c, r)) {
        if (m_currentEdit->isVisible()) {
            // The focus goes to the grid before the editor is hidden, because Qt would otherwise
            // pass it on to some other widget and the grid would lose the keyboard.
            if (m_currentEdit->hasFocus())
                setFocus(Qt::OtherFocusReason);
            m_currentEdit->hide();
        }
        m_currentEdit->m_column = c;
        m_currentEdit->m_row = r;
        return;
    }
    // When the cell is scrolled off, the editor is hidden with its text kept, so scrolling back
    // brings up what was typed. An editor not placed yet goes on, so that it gets its text.
    if (!IsCellVisible(c, r) && m_currentEdit->m_column >= 0) {
        if (m_currentEdit->hasFocus())
            setFocus(Qt::OtherFocusReason);
        m_currentEdit->hide();
        return;
    }
    const size_t i = size_t(Index(c, r));
    const int kind = m_kinds[i];
    const int spanW = m_spanWidth[i], spanH = m_spanHeight[i];
    // A block whose owner is scrolled off starts at the edge of the scrollable area, so the editor
    // does not cover the headers.
    int left = c < m_leftColumn ? Xs() : ColumnX(c);
    int right = left + spanW;
    int top = r < m_topRow ? Ys() : RowY(r);
    int bottom = top + spanH;
    // Centres the editor: in a cell 20 high with a font height of 12, 4 pixels come off at the top
    // and at the bottom.
    const int shrink = (spanH - m_fontHeight) / 2;
    top += shrink;
    bottom -= shrink;
    // The button's width may be taken off once: cells with a button lose it further down, so the
    // button alignments add nothing for them, while other cells leave the same gap to line up with
    // them.
    const int allowance = kind == KindTextList ? 0 : m_dropButtonWidth;
    const int alignment = m_alignments[i];
    CGridEdit *chosen = m_leftEdit;
    switch (Align(alignment)) {
    case Align::Left: left += 3; right -= 1; break;
    case Align::Center: left += 1; right -= 1; chosen = m_centerEdit; break;
    case Align::Right: left += 1; right -= 2; chosen = m_rightEdit; break;
    case Align::CenterBeforeButton: left += 1; right -= allowance + 1; chosen = m_centerEdit; break;
    case Align::RightBeforeButton: left += 1; right -= allowance + 2; chosen = m_rightEdit; break;
    }
    if (kind == KindTextList)
        right -= m_dropButtonWidth;
    const QRect geometry(left + kBorder, top + kBorder, std::max(0, right - left), std::max(0, bottom - top));
    // Text and format are loaded only when the editor or the cell changes. A new position after
    // scrolling or resizing thus keeps the text and cursor of an edit in progress.
    if (chosen != m_currentEdit || m_currentEdit->m_column != c || m_currentEdit->m_row != r) {
        if (m_currentEdit->hasFocus())
            setFocus(Qt::OtherFocusReason);
        m_currentEdit->hide();
        m_currentEdit->selectAll();
        m_currentEdit->clear();
        m_currentEdit = chosen;
        m_currentEdit->setGeometry(geometry);
        // The length limit resets the line's selection: it goes first.
        m_currentEdit->SetFormat(m_formats[i]);
        m_currentEdit->SetTextSelectAll(m_texts[i]);
    }
    m_currentEdit->setGeometry(geometry);
    m_currentEdit->m_column = c;
    m_currentEdit->m_row = r;
    // Without the focus the editor is placed and loaded but stays as it is; when the grid gets the
    // focus, ShowEditor runs again and shows it.
    if (HasFocus()) {
        m_currentEdit->show();
        m_currentEdit->raise();
        m_currentEdit->setFocus(Qt::OtherFocusReason);
    }
}

void CGrid::OnCurrentCellChanged() { ShowEditor(); }

void CGrid::OnEditSetFocus(CGridEdit *)
{
    if (!m_destroying)
        InvalidateCell(m_currentColumn, m_currentRow);
}

void CGrid::OnEditKillFocus(CGridEdit *edit, QWidget *newFocus)
{
    if (m_destroying)
        return;
    edit->hide();
    InvalidateCell(m_currentColumn, m_currentRow);
    // The grid itself takes the focus while it moves or hides the editor. That is no end of the
    // edit, so nothing is committed then.
    if (newFocus != this) {
        if (m_listState == ListState::None && IsTextCell(m_currentColumn, m_currentRow) && m_currentEdit &&
            m_currentEdit->isModified())
            CommitCellText(m_currentColumn, m_currentRow, m_currentEdit->GetText());
        // With a list open the edit ends by closing the list.
        if (m_listState != ListState::None) {
            CloseList();
            OnEndEdit();
        }
        // The grid as a whole has lost the focus only when it went to a widget that is neither the
        // grid nor one of its children.
        if (!newFocus || newFocus->parentWidget() != this)
            OnKillFocus();
    }
}

//----- events

bool CGrid::event(QEvent *event)
{
    // QWidget::event uses Tab and Backtab to move the focus before keyPressEvent would see them.
    // They are caught here so that OnChar can close the list and commit the text first.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void CGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Tested before the plain arrows, because Alt with Up or Down opens and closes the list
    // instead of moving the cursor.
    if ((event->modifiers() & Qt::AltModifier) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        OnSysKeyDown(key);
        return;
    }
    if (isArrowOrPage(key)) {
        OnKeyDown(key, event->modifiers());
        return;
    }
    // Reduces the key to one character so that OnChar can treat Tab, Enter and Esc alike whatever
    // text the event carries.
    int ch = 0;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: ch = '\t'; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: ch = '\r'; break;
    case Qt::Key_Escape: ch = 0x1b; break;
    default:
        if (!event->text().isEmpty())
            ch = event->text().at(0).unicode();
        break;
    }
    if (ch == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Tab, Enter and Esc concern the grid in a text cell as well; other characters go to OnChar
    // just where there is no editor to take them.
    if (ch == '\t' || ch == '\r' || ch == 0x1b || !IsTextCell(m_currentColumn, m_currentRow)) {
        // Backtab implies going backward, so Shift is added in case the event does not carry it.
        OnChar(ch, event->modifiers() | (key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier));
        return;
    }
    // A character for the editor: place it, then hand it the key (once:
    // one it leaves alone, such as Ctrl+Space, is not handed back).
    if (m_handingKey) {
        event->ignore();
        return;
    }
    // The cell may have been scrolled off, and a hidden editor should not take characters, so it
    // is brought back first.
    ScrollIntoView(m_currentColumn, m_currentRow);
    ShowEditor();
    if (m_currentEdit) {
        QKeyEvent copy(QEvent::KeyPress, key, event->modifiers(), event->text());
        m_handingKey = true;
        QCoreApplication::sendEvent(m_currentEdit, &copy);
        m_handingKey = false;
    }
}

void CGrid::OnChar(int ch, Qt::KeyboardModifiers modifiers)
{
    if (ch == '\t') {
        if (m_listState != ListState::None) {
            CloseList();
            OnEndEdit();
        }
        // Committed before the focus moves, so the cell holds the formatted text by the time other
        // widgets learn of the change.
        if (m_currentEdit && m_currentEdit->isModified() && IsTextCell(m_currentColumn, m_currentRow)) {
            CommitCellText(m_currentColumn, m_currentRow, m_currentEdit->GetText());
            m_currentEdit->selectAll();
        }
        const bool forward = !(modifiers & Qt::ShiftModifier);
        // Backward from the editor the step would land on the grid itself.
        if (!forward && m_currentEdit && window()->focusWidget() == m_currentEdit)
            setFocus(Qt::OtherFocusReason);
        focusNextPrevChild(forward);
        return;
    }
    // While a list is open, Enter and Esc just close it; the dialog gets the key at the next
    // press.
    if ((ch == '\r' || ch == 0x1b) && m_listState != ListState::None) {
        CloseList();
        // In a text cell with a list the editor holds the chosen text, and it is stored as it
        // stands. The other kind has its text from ApplyListItem already and needs only a repaint.
        if (m_kinds[size_t(Index(m_currentColumn, m_currentRow))] == KindTextList && m_currentEdit)
            m_texts[size_t(Index(m_currentColumn, m_currentRow))] = m_currentEdit->GetText();
        else
            InvalidateCell(m_currentColumn, m_currentRow);
        OnEndEdit();
        return;
    }
    if (ch == '\r' || ch == 0x1b) {
        const bool ok = ch == '\r';
        emit dialogCommand(ok);
        QWidget *w = parentWidget();
        while (w && !w->isWindow())
            w = w->parentWidget();
        // The call is queued so that the dialog closes after this key handler has returned;
        // closing it right here could destroy the grid while its code still runs.
        if (auto *dialog = qobject_cast<QDialog *>(w))
            QMetaObject::invokeMethod(dialog, ok ? "accept" : "reject", Qt::QueuedConnection);
        return;
    }
    if (ch == ' ' && m_kinds[size_t(Index(m_currentColumn, m_currentRow))] == KindToggle)
        ToggleCell(m_currentColumn, m_currentRow);
    ScrollIntoView(m_currentColumn, m_currentRow);
    if (IsTextCell(m_currentColumn, m_currentRow))
        ShowEditor();
}

// Scrolls only when the cell is not wholly visible; a cell cut off at the edge counts as outside.
// Fixed columns and rows are in view as they are and are left out.
void CGrid::ScrollIntoView(int column, int row)
{
    RecalcVisible();
    if (column >= m_fixedColumns && (column < m_leftColumn || column > m_lastVisibleColumn))
        ScrollTo(false, column);
    if (row >= m_fixedRows && (row < m_topRow || row > m_lastVisibleRow))
        ScrollTo(true, row);
}

// Makes target the first column or row shown, or comes as near as the bar's range allows. The
// editor stays hidden afterwards, so the caller has to see to ShowEditor, as KeyTail does.
void CGrid::ScrollTo(bool vertical, int target)
{
    QScrollBar *bar = vertical ? m_vBar : m_hBar;
    const int minimum = vertical ? m_fixedRows : m_fixedColumns;
    target = std::clamp(target, minimum, std::max(minimum, bar->maximum()));
    OnScroll(vertical, SbThumbPosition, target, true);
}

// Scroll bars and keys both end up here. The method turns the code into a distance d, hides the
// editor, moves the origin and brings the bar and visible range into line. With fromKey the editor
// is not placed again, since the key handling does that after the current cell has moved.
void CGrid::OnScroll(bool vertical, int code, int position, bool fromKey)
{
    if (m_columns == 0)
        return;
    QScrollBar *bar = vertical ? m_vBar : m_hBar;
    const int minimum = vertical ? m_fixedRows : m_fixedColumns;
    const int maximum = std::max(minimum, bar->maximum());
    int &pos = vertical ? m_topRow : m_leftColumn;
    RecalcVisible();
    int d = 0;
    switch (code) {
    case SbLineUp: d = pos > minimum ? -1 : 0; break;
    case SbLineDown: d = pos < maximum ? 1 : 0; break;
    case SbPageUp: {
        const QSize client = ClientSize();
        const int avail = (vertical ? client.height() - Ys() : client.width() - Xs()) + 2;
        // Counts back as many rows as fill the view. Example: with 100 pixels and steps of 30,
        // three rows fit, so the origin goes from 8 to 5.
        int k = pos, sum = 0;
        while (k - 1 >= minimum) {
            const int step = vertical ? m_rowHeights[size_t(k) - 1] + m_rowLines[size_t(k)]
                                      : m_columnWidths[size_t(k) - 1] + m_columnLines[size_t(k)];
            if (sum + step > avail)
                break;
            sum += step;
            --k;
        }
        d = k - pos;
        break;
    }
    case SbPageDown:
        // The row that was cut off at the bottom becomes the first, so none is passed over unseen.
        d = std::min((vertical ? m_lastVisibleRow : m_lastVisibleColumn) + 1, maximum) - pos;
        break;
    case SbTop: d = minimum - pos; break;
    case SbBottom: d = maximum - pos; break;
    case SbThumbPosition:
    case SbThumbTrack: d = std::clamp(position, minimum, maximum) - pos; break;
    default: break;
    }
    if (d == 0)
        return;
    // The editor is a widget of its own and would stay where it was while the cells move under it.
    // The grid takes the focus so that keys keep coming.
    if (m_currentEdit && m_currentEdit->isVisible()) {
        if (m_currentEdit->hasFocus())
            setFocus(Qt::OtherFocusReason);
        m_currentEdit->hide();
    }
    pos += d;
    const QSize client = ClientSize();
    // Only the part that moves is repainted: a vertical scroll leaves the fixed rows alone, but
    // takes the fixed columns along.
    if (vertical)
        InvalidateClient(Rect{0, Ys(), client.width(), client.height()});
    else
        InvalidateClient(Rect{Xs(), 0, client.width(), client.height()});
    // Setting the bar would otherwise call this method again through valueChanged.
    m_settingBars = true;
    bar->setValue(pos);
    m_settingBars = false;
    RecalcVisible();
    if (!fromKey)
        ShowEditor();
}

// Stretches the selection from the current cell to the given end. Whole-row selection changes just
// the rows and whole-column selection just the columns; when everything is selected the rectangle
// stays. Example: current row 5 and end row 2 select rows 2 to 5.
void CGrid::ApplyMovingEnd(int endColumn, int endRow)
{
    int l = m_selLeft, r = m_selRight, t = m_selTop, b = m_selBottom;
    if (m_selectionMode == SelectionMode::Block || m_selectionMode == SelectionMode::Columns) {
        l = std::min(m_currentColumn, endColumn);
        r = std::max(m_currentColumn, endColumn);
    }
    if (m_selectionMode == SelectionMode::Block || m_selectionMode == SelectionMode::Rows) {
        t = std::min(m_currentRow, endRow);
        b = std::max(m_currentRow, endRow);
    }
    SetSelection(l, t, r, b);
    // SetSelection has derived an end from the rectangle, which for whole rows or columns is the
    // table's edge, so the real one is written afterwards.
    m_movingEndColumn = endColumn;
    m_movingEndRow = endRow;
    ScrollIntoView(endColumn, endRow);
}

namespace {

// Other modifiers, such as the one Qt sets for keypad keys, are masked out before keys are
// compared.
constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// The navigation keys: what each does without modifiers, with Shift, with
// Ctrl and with both.
struct KeyActions {
    int key;
    CGrid::CursorAction plain, shift, ctrl, both;
};

using A = CGrid::CursorAction;
// One row per key. Left and Right do the same with Ctrl as without, while Ctrl turns the page keys
// sideways.
constexpr KeyActions kKeyActions[] = {
    {Qt::Key_Up, A::NextUp, A::EndUp, A::ColumnFirst, A::EndTop},
    {Qt::Key_Down, A::NextDown, A::EndDown, A::ColumnLast, A::EndBottom},
    {Qt::Key_Left, A::NextLeft, A::EndLeft, A::NextLeft, A::EndLeft},
    {Qt::Key_Right, A::NextRight, A::EndRight, A::NextRight, A::EndRight},
    {Qt::Key_Home, A::RowFirst, A::EndFirstColumn, A::FirstCell, A::EndFirstCell},
    {Qt::Key_End, A::RowLast, A::EndLastColumn, A::LastCell, A::EndLastCell},
    {Qt::Key_PageUp, A::PageUp, A::EndPageUp, A::PageLeft, A::EndPageLeft},
    {Qt::Key_PageDown, A::PageDown, A::EndPageDown, A::PageRight, A::EndPageRight},
};

CGrid::CursorAction actionOf(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    for (const KeyActions &k : kKeyActions)
        if (k.key == key)
            return shift ? (ctrl ? k.both : k.shift) : (ctrl ? k.ctrl : k.plain);
    return A::None;
}

// The actions that move the selection's moving end, not the current cell.
bool movesEnd(CGrid::CursorAction action) { return action >= A::EndUp; }

}

void CGrid::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys are ignored while the mouse is dragging a selection, as both would move the same end.
    if (m_mouseSelecting || m_columns == 0 || !isArrowOrPage(key))
        return;
    const int oldC = m_currentColumn, oldR = m_currentRow;
    // An open list gets the key first. What it does not use goes on as a plain cursor key, without
    // Shift and Ctrl.
    if (m_listState == ListState::Open && m_list) {
        if (ListKey(key))
            return;
        modifiers = Qt::NoModifier;
    }
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const Qt::KeyboardModifiers held = modifiers & kShiftCtrl;
    // Left and Right (Shift+Left and Shift+Right) in a text cell are the editor's.
    if (horizontal && IsTextCell(m_currentColumn, m_currentRow) && m_currentEdit &&
        QApplication::focusWidget() == this &&
        ((held == Qt::NoModifier && m_currentEdit->isVisible()) || held == Qt::ShiftModifier)) {
        // The grid holds the focus but the editor owns this key, so the key is passed to it and
        // the cursor moves in the text instead of to the next cell.
        QKeyEvent copy(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(m_currentEdit, &copy);
        return;
    }
    if (horizontal && held == Qt::NoModifier && m_listState != ListState::None) {
        CloseList();
        OnEndEdit();
    }
    // The movement is worked out first and carried out afterwards: MoveCursor changes nothing, it
    // just reports the new cell and where to scroll.
    const CursorAction action = actionOf(key, modifiers);
    const CursorMove move = MoveCursor(action);
    if (move.moved) {
        const int redraw = m_redraw;
        if (move.firstColumn >= 0 || move.firstRow >= 0) {
            SetRedraw(false);
            if (move.firstColumn >= 0)
                ScrollTo(false, move.firstColumn);
            if (move.firstRow >= 0)
                ScrollTo(true, move.firstRow);
            SetRedraw(redraw != 0);
        }
        // Selecting and scrolling touch many cells; with redraw off they end in one repaint.
        SetRedraw(false);
        if (movesEnd(action))
            ApplyMovingEnd(move.column, move.row);
        else
            MoveCurrentCell(move.column, move.row, move.scrollRow);
        SetRedraw(redraw != 0);
    }
    // Runs even without a move, because scrolling may have hidden the editor.
    KeyTail(oldC, oldR, key);
}

// Returns false for keys the list does not use, which OnKeyDown then handles as cursor keys. A
// used key also puts the selected item into the cell at once.
bool CGrid::ListKey(int key)
{
    const int kind = m_kinds[size_t(Index(m_currentColumn, m_currentRow))];
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        int index = m_list->GetCurSel();
        // With nothing selected, the first press selects the item that starts with the editor's
        // text, or the first item when none does. Later presses step from there and stop at the
        // ends.
        if (index < 0)
            index = std::max(0, m_list->FindPrefix(m_currentEdit ? m_currentEdit->GetText() : std::string()));
        else
            index = std::clamp(index + (key == Qt::Key_Up ? -1 : 1), 0, m_list->GetCount() - 1);
        m_list->SetCurSel(index);
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        m_list->PageSelection(key == Qt::Key_PageUp ? -1 : 1);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // In a text cell Home and End are not for the list.
        if (kind != KindList)
            return false;
        m_list->SetCurSel(key == Qt::Key_Home ? 0 : m_list->GetCount() - 1);
        break;
    default:
        return false;
    }
    std::string item;
    if (m_list->GetSelText(item))
        ApplyListItem(item);
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        m_list->EnsureSelVisible();
    return true;
}

// The farthest index that still fits on one page together with from. Example: 100 pixels and steps
// of 30 from row 5 downward: rows 5, 6 and 7 take 90, so the edge is 7. If from fills the page
// alone, from is returned.
int CGrid::PageEdge(bool vertical, int from, int direction) const
{
    const QSize client = ClientSize();
    const int page = (vertical ? client.height() : client.width()) - FixedEnd(vertical);
    int edge = from, sum = Step(vertical, from);
    while (edge + direction >= FixedCount(vertical) && edge + direction < Count(vertical) &&
           sum + Step(vertical, edge + direction) <= page) {
        edge += direction;
        sum += Step(vertical, edge);
    }
    return edge;
}

// Picks the cell a page move lands on. It goes back from the edge until a cell can be entered; if
// there is none before from, it takes the next one in the direction, beyond the page if need be.
// Example: from 5, edge 7, with 6 and 7 inactive, gives 8 if that can be entered.
int CGrid::PageTarget(bool vertical, int column, int row, int edge, int direction) const
{
    const int from = vertical ? row : column;
    const int other = vertical ? column : row;
    int t = edge;
    while ((t - from) * direction > 0 && !NavigableAlong(vertical, t, other))
        t -= direction;
    if ((t - from) * direction <= 0)
        t = NextCell(column, row, vertical ? (direction < 0 ? Qt::Key_Up : Qt::Key_Down)
                                           : (direction < 0 ? Qt::Key_Left : Qt::Key_Right));
    return t;
}

// Searches the scrollable part from its start for direction 1, from its end for -1. It returns -1
// when no cell can be entered, and the caller then reports no move.
int CGrid::FirstNavigable(bool vertical, int column, int row, int direction) const
{
    const int first = FixedCount(vertical);
    const int last = Count(vertical) - 1;
    for (int k = direction > 0 ? first : last; k >= first && k <= last; k += direction)
        if (NavigableAlong(vertical, k, vertical ? column : row))
            return k;
    return -1;
}

CGrid::CursorMove CGrid::MoveCursor(CursorAction action) const
{
    // movesEnd compares enum values, so the actions for the moving end must stay declared from
    // EndUp on, behind those for the current cell.
    return movesEnd(action) ? MoveEnd(action) : MoveCurrent(action);
}

CGrid::CursorMove CGrid::MoveCurrent(CursorAction action) const
{
    const int c = m_currentColumn, r = m_currentRow;
    // Starts from the current cell, so an action that changes one coordinate keeps the other.
    CursorMove m{c, r, true};
    switch (action) {
    case CursorAction::None: m.moved = false; break;
    case CursorAction::NextUp: m.row = NextCell(c, r, Qt::Key_Up); break;
    case CursorAction::NextDown: m.row = NextCell(c, r, Qt::Key_Down); break;
    case CursorAction::NextLeft: m.column = NextCell(c, r, Qt::Key_Left); break;
    case CursorAction::NextRight: m.column = NextCell(c, r, Qt::Key_Right); break;
    case CursorAction::RowFirst:
    case CursorAction::RowLast: {
        const int found = FirstNavigable(false, c, r, action == CursorAction::RowFirst ? 1 : -1);
        m.moved = found >= 0;
        if (m.moved)
            m.column = found;
        break;
    }
    case CursorAction::ColumnFirst:
    case CursorAction::ColumnLast: {
        const int found = FirstNavigable(true, c, r, action == CursorAction::ColumnFirst ? 1 : -1);
        m.moved = found >= 0;
        if (m.moved)
            m.row = found;
        break;
    }
    case CursorAction::PageUp:
    case CursorAction::PageDown: {
        const int direction = action == CursorAction::PageUp ? -1 : 1;
        const int edge = PageEdge(true, r, direction);
        const int t = PageTarget(true, c, r, edge, direction);
        m.moved = t != r && (direction > 0 || t >= m_fixedRows);
        if (m.moved) {
            // A page move also scrolls. Example: origin 3, row 5, edge 7 makes the new origin 5,
            // so the cursor keeps its place on the screen. Going up, the view moves by as many
            // rows as the cursor did.
            m.scrollRow = direction < 0 ? std::max(m_fixedRows, m_topRow - (r - t))
                                        : std::min(m_rows - 1, m_topRow + (edge - r));
            m.row = t;
        }
        break;
    }
    case CursorAction::PageLeft:
    case CursorAction::PageRight: {
        const int direction = action == CursorAction::PageLeft ? -1 : 1;
        const int edge = PageEdge(false, c, direction);
        const int t = PageTarget(false, c, r, edge, direction);
        m.moved = t >= m_fixedColumns && t != c;
        if (m.moved) {
            // The view moves as far as the page is wide, held to the scrollable columns.
            m.firstColumn = std::clamp(m_leftColumn + (edge - c), m_fixedColumns, m_columns - 1);
            m.column = t;
        }
        break;
    }
    case CursorAction::FirstCell:
        m.column = m_fixedColumns;
        m.row = m_fixedRows;
        break;
    case CursorAction::LastCell:
        m.column = m_columns - 1;
        m.row = m_rows - 1;
        break;
    default: break;
    }
    return m;
}

CGrid::CursorMove CGrid::MoveEnd(CursorAction action) const
{
    // The same as MoveCurrent, but starting from the moving end; the current cell stays as the
    // anchor of the selection.
    const int ec = m_movingEndColumn, er = m_movingEndRow;
    CursorMove m{ec, er, true};
    switch (action) {
    case CursorAction::EndUp: {
        // From an end covered by a merged block, first to the cell above.
        int k = er;
        while (k > m_fixedRows && !IsNavigableCell(ec, k))
            --k;
        // If the loop has moved off a covered cell, that is the whole step; otherwise the end goes
        // to the next cell above.
        m.row = k != er ? k : NextCell(ec, er, Qt::Key_Up);
        break;
    }
    case CursorAction::EndDown: m.row = NextCell(ec, er, Qt::Key_Down); break;
    case CursorAction::EndLeft: m.column = std::max(m_fixedColumns, NextCell(ec, er, Qt::Key_Left)); break;
    case CursorAction::EndRight: m.column = std::min(m_columns - 1, NextCell(ec, er, Qt::Key_Right)); break;
    case CursorAction::EndFirstColumn: m.column = m_fixedColumns; break;
    case CursorAction::EndLastColumn: m.column = m_columns - 1; break;
    case CursorAction::EndTop: m.row = m_fixedRows; break;
    case CursorAction::EndBottom: m.row = m_rows - 1; break;
    case CursorAction::EndFirstCell:
        m.column = m_fixedColumns;
        m.row = m_fixedRows;
        break;
    case CursorAction::EndLastCell:
        m.column = m_columns - 1;
        m.row = m_rows - 1;
        break;
    case CursorAction::EndPageUp:
    case CursorAction::EndPageDown: {
        const int direction = action == CursorAction::EndPageUp ? -1 : 1;
        m.moved = direction < 0 ? er > m_fixedRows : er < m_rows - 1;
        if (m.moved) {
            m.row = PageEdge(true, er, direction);
            // The view moves by the same number of rows as the end did.
            m.firstRow = std::max(m_fixedRows, m_topRow + (m.row - er));
        }
        break;
    }
    case CursorAction::EndPageLeft:
    case CursorAction::EndPageRight:
        // The moving end and the left column move a page sideways.
        m.column = PageEdge(false, ec, action == CursorAction::EndPageLeft ? -1 : 1);
        // ScrollTo holds a value that is too large to the bar's range.
        m.firstColumn = m_leftColumn + (m.column - ec);
        break;
    default: m.moved = false; break;
    }
    return m;
}

void CGrid::MoveCurrentCell(int column, int row, int scrollRow)
{
    // Set before SetSelection, which works out the moving end from the current cell.
    m_currentColumn = column;
    m_currentRow = row;
    // A plain move ends a selection of whole rows or columns, so a later Shift with an arrow
    // selects a block again.
    m_selectionMode = SelectionMode::Block;
    SetSelection(column, row, column, row);
    m_movingEndColumn = column;
    m_movingEndRow = row;
    RecalcVisible();
    if (column >= m_fixedColumns && (column < m_leftColumn || column > m_lastVisibleColumn))
        ScrollTo(false, column);
    // A page move scrolls to its own top row.
    const int target = scrollRow >= 0 ? scrollRow : row;
    // Refreshed because the horizontal scroll above may have changed the visible range.
    RecalcVisible();
    if (target >= m_fixedRows && (target < m_topRow || target > m_lastVisibleRow))
        ScrollTo(true, target);
}

void CGrid::KeyTail(int oldColumn, int oldRow, int key)
{
    // The cursor has not moved, so there is nothing to commit; an editor hidden by scrolling is
    // brought back if its cell is in view.
    if (oldColumn == m_currentColumn && oldRow == m_currentRow) {
        if (IsCellVisible(m_currentColumn, m_currentRow) && m_currentEdit && !m_currentEdit->isVisible() &&
            IsTextCell(m_currentColumn, m_currentRow))
            ShowEditor();
        return;
    }
    LeaveCell(oldColumn, oldRow);
    if (key == Qt::Key_Right && IsTextCell(m_currentColumn, m_currentRow) && m_currentEdit) {
        // Going back from the end with marking selects the whole text and leaves the cursor at its
        // start, so a further Right moves on through the text instead of leaving it.
        const int length = int(m_currentEdit->text().size());
        m_currentEdit->setCursorPosition(length);
        m_currentEdit->cursorBackward(true, length);
    }
}

//----- focus and mouse

void CGrid::focusInEvent(QFocusEvent *event)
{
    InvalidateCell(m_currentColumn, m_currentRow);
    // The code that hides an editor gives the focus to the grid with this reason. Showing the
    // editor again at that moment would undo the hiding.
    const bool fromChild = event->reason() == Qt::OtherFocusReason && m_currentEdit &&
                           m_currentEdit->m_column == m_currentColumn && m_currentEdit->m_row == m_currentRow &&
                           !m_currentEdit->isVisible();
    if (!fromChild && IsCellVisible(m_currentColumn, m_currentRow))
        ShowEditor();
    QWidget::focusInEvent(event);
}

void CGrid::focusOutEvent(QFocusEvent *event)
{
    if (m_destroying)
        return;
    // This is taken as the widget receiving the focus: if it is the editor, the grid is just
    // handing over and the editor stays visible.
    QWidget *next = QApplication::focusWidget();
    CloseList();
    if (m_currentEdit && next != m_currentEdit)
        m_currentEdit->hide();
    InvalidateCell(m_currentColumn, m_currentRow);
    QWidget::focusOutEvent(event);
    if (!next || next->parentWidget() != this)
        OnKillFocus();
}

void CGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_columns == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // 1. The focus.
    if (!HasFocus())
        setFocus(Qt::MouseFocusReason);
    // Widget coordinates become client coordinates, which HitTest and the cell positions use.
    const int x = int(event->position().x()) - kBorder;
    const int y = int(event->position().y()) - kBorder;
    const QSize client = ClientSize();
    const bool outside = x < 0 || y < 0 || x >= client.width() || y >= client.height();
    // 2. An open list closes; the press may end there.
    if (m_listState == ListState::Open && PressClosesList(x, y, outside))
        return;
    if (outside)
        return;
    // 3. The cell pressed.
    m_lastPointerX = x;
    // Remembered so that mouseMoveEvent can ignore a move reported at the very point of the press.
    m_lastPointerY = y;
    int c = 0, r = 0;
    if (!HitTest(x, y, c, r))
        return;
    const int pressedKind = m_kinds[size_t(Index(c, r))];
    if (pressedKind == KindInactive)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // In a text cell just the arrow button opens the list, in a list cell the whole area does.
    const bool listPress = (pressedKind == KindTextList && OnDropButton(c, r, x)) || pressedKind == KindList;
    if (listPress && !shift && c == m_currentColumn && r == m_currentRow && c >= m_fixedColumns &&
        r >= m_fixedRows) {
        OpenPressedList(c, r);
        return;
    }
    const int oldC = m_currentColumn, oldR = m_currentRow;
    m_mouseSelecting = 1;
    const int redraw = m_redraw;
    SetRedraw(false);
    SelectPressed(c, r, shift);
    // For a press on a header the moving end is the header cell itself, not the corner
    // SetSelection works out.
    m_movingEndColumn = c;
    m_movingEndRow = r;
    SetRedraw(redraw != 0);
    // 4. The current cell moved.
    if (oldC != m_currentColumn || oldR != m_currentRow) {
        // The old text is committed and the editor moved before the list opens, because OpenList
        // reads the editor to find the matching item.
        LeaveCell(oldC, oldR);
        // The first press moved to the cell; its list opens as if pressed again.
        if (listPress && !shift && c == m_currentColumn && r == m_currentRow)
            OpenPressedList(c, r);
    }
}

// Returns true when the press should do nothing further. In a list cell that is any press. In a
// text cell it is a press outside the view or on the cell's own button, which would otherwise open
// the list again at once.
bool CGrid::PressClosesList(int x, int y, bool outside)
{
    CloseList();
    const int kind = m_kinds[size_t(Index(m_currentColumn, m_currentRow))];
    int pc = -1, pr = -1;
    const bool onCurrent = !outside && HitTest(x, y, pc, pr) && pc == m_currentColumn && pr == m_currentRow;
    if (kind == KindList) {
        InvalidateCell(m_currentColumn, m_currentRow);
        return true;
    }
    return outside || (onCurrent && kind == KindTextList && OnDropButton(pc, pr, x));
}

void CGrid::OpenPressedList(int column, int row)
{
    // OpenList leaves m_list null if the cell has no valid list; the state then stays None and the
    // button is not drawn pressed.
    OpenList(column, row);
    if (m_list)
        m_listState = ListState::Pressed;
    InvalidateCell(column, row);
}

void CGrid::SelectPressed(int c, int r, bool shift)
{
    if (c >= m_fixedColumns && r >= m_fixedRows) {
        // A scrollable cell.
        m_selectionMode = SelectionMode::Block;
        // With Shift the current cell stays as the anchor, and the block runs from it to the
        // pressed cell in either direction.
        if (shift) {
            SetSelection(std::min(c, m_currentColumn), std::min(r, m_currentRow), std::max(c, m_currentColumn),
                         std::max(r, m_currentRow));
        } else {
            m_currentColumn = c;
            m_currentRow = r;
            SetSelection(c, r, c, r);
        }
    } else if (c < m_fixedColumns && r < m_fixedRows) {
        // The corner: everything.
        m_selectionMode = SelectionMode::All;
        if (!shift) {
            InvalidateCell(m_currentColumn, m_currentRow);
            // The current cell goes to the first cell in view, so selecting everything does not
            // scroll.
            m_currentColumn = m_leftColumn;
            m_currentRow = m_topRow;
        }
        SetSelection(m_fixedColumns, m_fixedRows, m_columns - 1, m_rows - 1);
    } else {
        // A row header selects whole rows, a column header whole columns.
        SelectHeader(c < m_fixedColumns, c, r, shift);
    }
}

// vertical means a row header was pressed. Selects its rows or columns over the full extent of the
// other direction; without Shift the current cell moves along.
void CGrid::SelectHeader(bool vertical, int c, int r, bool shift)
{
    m_selectionMode = vertical ? SelectionMode::Rows : SelectionMode::Columns;
    const int k = vertical ? r : c, other = vertical ? c : r;
    // The pressed header's merged block.
    int last = k;
    // HitTest has given the block's owner, so the covered cells behind it belong to the same
    // header. A header merged over rows 2 and 3 selects both.
    for (int i = k + 1; i < Count(vertical) && Span(vertical, i, other) == 0; ++i)
        last = i;
    int &current = vertical ? m_currentRow : m_currentColumn;
    int from = k, to = last;
    if (shift) {
        // Example: current row 5 and a pressed header over rows 2 and 3 select rows 2 to 5.
        from = std::min(k, current);
        to = std::max(current, last);
    } else {
        // The first cell of the view's first row (column), moved to its owner.
        const int across = First(!vertical);
        int owner = k;
        while (owner > FixedCount(vertical) && Span(vertical, owner, across) == 0)
            --owner;
        current = owner;
        (vertical ? m_currentColumn : m_currentRow) = across;
    }
    if (vertical)
        SetSelection(m_fixedColumns, from, m_columns - 1, to);
    else
        SetSelection(from, m_fixedRows, to, m_rows - 1);
}

// Ends the stay in a cell after the current cell has moved on. The editor still stands on the old
// cell, which the check on its column and row makes sure of; its text must be committed before
// OnCurrentCellChanged, as placing the editor clears it.
void CGrid::LeaveCell(int oldColumn, int oldRow)
{
    if (IsTextCell(oldColumn, oldRow) && m_currentEdit && m_currentEdit->isModified() &&
        m_currentEdit->m_column == oldColumn && m_currentEdit->m_row == oldRow) {
        const std::string text = m_currentEdit->GetText();
        // The editor still shows the old cell; keep it from echoing into the new one.
        const int c = m_currentColumn, r = m_currentRow;
        m_currentColumn = oldColumn;
        m_currentRow = oldRow;
        CommitCellText(oldColumn, oldRow, text);
        m_currentColumn = c;
        m_currentRow = r;
    }
    InvalidateCell(oldColumn, oldRow);
    OnCurrentCellChanged();
}

void CGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int x = int(event->position().x()) - kBorder;
    const int y = int(event->position().y()) - kBorder;
    if (x == m_lastPointerX && y == m_lastPointerY) {
        // Just one such move is ignored: the values set here lie outside normal positions, so the
        // next move is handled.
        m_lastPointerX = m_lastPointerY = 0x7fff;
        return;
    }
    if ((m_listState == ListState::Pressed || m_listState == ListState::PressedOff) && m_list) {
        int hc = -1, hr = -1;
        const int kind = m_kinds[size_t(Index(m_currentColumn, m_currentRow))];
        // While the button is held, the list cell counts as a button over its full area, a text
        // cell just at its arrow.
        const bool onButton = HitTest(x, y, hc, hr) && hc == m_currentColumn && hr == m_currentRow &&
                              (kind == KindList || OnDropButton(hc, hr, x));
        // The list's geometry is compared in screen coordinates, the ones OpenList placed it with.
        const QPoint global = mapToGlobal(event->position().toPoint());
        if (m_listState == ListState::Pressed && !onButton) {
            m_listState = ListState::PressedOff;
            InvalidateCell(m_currentColumn, m_currentRow);
        } else if (m_listState == ListState::PressedOff && onButton) {
            m_listState = ListState::Pressed;
            InvalidateCell(m_currentColumn, m_currentRow);
        } else if (m_listState == ListState::PressedOff && m_list->geometry().contains(global)) {
            // Dragged from the button into the list: select there.
            m_listState = ListState::Open;
            const int item = m_list->ItemAt(global.y() - m_list->geometry().top());
            if (item >= 0)
                m_list->SetCurSel(item);
        }
        return;
    }
    if (m_listState == ListState::Open && m_list) {
        const QPoint global = mapToGlobal(event->position().toPoint());
        if (m_list->geometry().contains(global)) {
            const int item = m_list->ItemAt(global.y() - m_list->geometry().top());
            // Skips the call while the pointer stays on the same item, as moves arrive in quick
            // succession.
            if (item >= 0 && item != m_list->GetCurSel())
                m_list->SetCurSel(item);
        }
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || !m_mouseSelecting)
        return;
    RecalcVisible();
    // The column (row) under the pointer, looked up in the first scrollable
    // row (column); off the view, the one beyond its edge.
    auto endAlong = [this](bool vertical, int p) {
        int hc = 0, hr = 0;
        // The other coordinate is put just inside the scrollable area, so the pointer may leave
        // the cells sideways and the lookup still works.
        const bool hit = vertical ? HitTest(Xs() + 1, p, hc, hr) : HitTest(p, Ys() + 1, hc, hr);
        const int k = vertical ? hr : hc;
        const int last = std::min(LastVisible(vertical) + 1, Count(vertical) - 1);
        if (hit && k >= First(vertical) && k <= last)
            return k;
        // Beyond the far edge this is the cut-off cell, before the near edge the one just scrolled
        // off. ApplyMovingEnd scrolls it into view, so dragging past an edge scrolls step by step:
        // with origin 4, a pointer above the cells gives row 3.
        return p > FixedEnd(vertical) ? last : std::max(First(vertical) - 1, FixedCount(vertical));
    };
    const int c = endAlong(false, x);
    const int r = endAlong(true, y);
    // Most moves stay within one cell; leaving here avoids setting the same selection again.
    if (c == m_movingEndColumn && r == m_movingEndRow)
        return;
    const int redraw = m_redraw;
    SetRedraw(false);
    ApplyMovingEnd(c, r);
    SetRedraw(redraw != 0);
}

void CGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const bool selecting = m_mouseSelecting != 0;
    m_mouseSelecting = 0;
    // A release with a list open or pressed belongs to the list.
    if (m_listState != ListState::None) {
        OnListReleased();
        return;
    }
    if (selecting && m_columns > 0) {
        // The cell under the pointer, counting on past the view's edges.
        const int x = int(event->position().x()) - kBorder;
        const int y = int(event->position().y()) - kBorder;
        // Example: the fixed part ends at 20, the origin is 4 and the steps are 30. At p = 90 the
        // edge passes 50 and 80, giving index 6; at p = -15 it goes back over -10 to -40, giving
        // 2. The result stays within the scrollable cells.
        auto along = [this](bool vertical, int p) {
            const int origin = FixedEnd(vertical), first = FixedCount(vertical), count = Count(vertical);
            int k = First(vertical);
            int edge = origin;
            if (p >= origin) {
                while (k < count - 1 && edge + Step(vertical, k) <= p)
                    edge += Step(vertical, k++);
            } else {
                while (k > first && edge > p)
                    edge -= Step(vertical, --k);
            }
            return std::clamp(k, first, count - 1);
        };
        // Only the moving end is set; the selected rectangle stays as the last move left it.
        m_movingEndColumn = along(false, x);
        m_movingEndRow = along(true, y);
    }
    QWidget::mouseReleaseEvent(event);
}

void CGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_columns == 0)
        return;
    const int x = int(event->position().x()) - kBorder;
    const int y = int(event->position().y()) - kBorder;
    int c = 0, r = 0;
    // The first press of the double click has already made its cell current; any other cell means
    // that press was not accepted.
    if (!HitTest(x, y, c, r) || c != m_currentColumn || r != m_currentRow)
        return;
    const int kind = m_kinds[size_t(Index(c, r))];
    // On a button the second click counts as another press, so quick clicks open and close the
    // list.
    if ((kind == KindTextList || kind == KindList) && (OnDropButton(c, r, x) || m_listState != ListState::None)) {
        mousePressEvent(event);
        return;
    }
    if (kind == KindToggle)
        ToggleCell(c, r);
}

void CGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Places the editor at the first showing, unless it was placed before. Column -1 from Create
    // tells the two apart.
    if (!m_shownOnce && m_currentEdit && m_currentEdit->m_column < 0) {
        m_shownOnce = true;
        OnCurrentCellChanged();
    }
}

void CGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bars, their ranges and the scroll origin depend on the widget's size. Before Create
    // there are no columns and RecalcLayout returns at once.
    RecalcLayout();
}

//----- painting

void CGrid::paintEvent(QPaintEvent *event)
{
    if (!m_redraw) {
        // The area is kept for SetRedraw, which requests it again; it would be lost otherwise,
        // since Qt regards this event as having painted it.
        m_pendingInvalid |= event->rect();
        return;
    }
    WidgetDc dc(*this);
    const QRect all = rect();
    const ColorRef frame = sysColorWindowText();
    fill(dc, Rect{0, 0, all.width(), kBorder}, frame);
    fill(dc, Rect{0, all.height() - kBorder, all.width(), all.height()}, frame);
    fill(dc, Rect{0, 0, kBorder, all.height()}, frame);
    fill(dc, Rect{all.width() - kBorder, 0, all.width(), all.height()}, frame);
    const QSize client = ClientSize();
    // With both bars shown, the square between their ends belongs to neither and has to be filled
    // here.
    if (m_scrollBarState == ScrollBars::Both)
        fill(dc, Rect{kBorder + client.width(), kBorder + client.height(), all.width() - kBorder,
                      all.height() - kBorder},
             kButtonFace);
    if (m_columns == 0)
        return;
    // From here on 0,0 is the client corner, so PaintClient works in the same coordinates as the
    // hit tests.
    dc.setViewportOrg({kBorder, kBorder});
    const QRect q = event->rect().translated(-kBorder, -kBorder);
    // QRect's right and bottom name the last pixel inside; the half-open rectangles used here need
    // one more.
    PaintClient(dc, intersect(Rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1},
                              Rect{0, 0, client.width(), client.height()}));
}

void CGrid::PaintClient(DrawDc &clientDc, const Rect &invalid)
{
    const QSize client = ClientSize();
    if (m_columns == 0 || client.isEmpty() || isEmpty(invalid))
        return;
    // Everything is drawn into an image first and copied in one step, so partly painted cells do
    // not flicker. Later steps paint over earlier ones: bands, headers, cells, the focus frame and
    // then the closing lines.
    std::unique_ptr<DrawDc> off = clientDc.createCompatible(client.width(), client.height());
    if (!off)
        return;
    off->setViewportOrg({0, 0});
    DrawDc &dc = *off;
    dc.selectFont(m_mainFont);
    dc.setBkMode(BkMode::Transparent);

    // 1. Visible range and extents.
    RecalcVisible();
    const int xe = VisibleEnd(false), ye = VisibleEnd(true);
    PaintBands(dc, invalid, xe, ye);
    PaintFixedCells(dc, invalid);
    const bool focus = HasFocus();
    PaintScrollableCells(dc, invalid, focus);
    if (focus)
        PaintFocusFrame(dc);
    // 8. The border lines right of the last column and below the last row.
    if (m_columns == m_lastVisibleColumn + 1)
        fill(dc, intersect(Rect{xe - m_columnLines[size_t(m_columns)], 0, xe, ye}, invalid), m_colors[ColorFixedLines]);
    if (m_rows == m_lastVisibleRow + 1)
        fill(dc, intersect(Rect{0, ye - m_rowLines[size_t(m_rows)], xe, ye}, invalid), m_colors[ColorFixedLines]);
    // 9. Copy the invalid part to the window.
    const QImage part =
        dc.image()->copy(invalid.left, invalid.top, invalid.width(), invalid.height());
    clientDc.stretchImage(part, invalid);
}

// End of the last column or row that is at least partly shown. It may lie beyond the client area;
// if it is smaller, PaintBands fills the rest with the outside colour.
int CGrid::VisibleEnd(bool vertical) const
{
    const QSize client = ClientSize();
    const int limit = (vertical ? client.height() : client.width()) + 1;
    int end = FixedEnd(vertical);
    for (int k = First(vertical); k < Count(vertical); ++k) {
        end += Step(vertical, k);
        if (end > limit)
            break;
    }
    return end;
}

// The cell's place in the plain raster, ignoring merged blocks. A block is painted piece by piece
// over these rectangles: DrawCell draws the owner's contents each time, clipped to the piece.
CGrid::Rect CGrid::CellRectWithLines(int column, int row) const
{
    const int x = ColumnX(column), y = RowY(row);
    return Rect{x, y, x + m_columnWidths[size_t(column)] + m_columnLines[size_t(column) + 1],
                y + m_rowHeights[size_t(row)] + m_rowLines[size_t(row) + 1]};
}

void CGrid::PaintBands(DrawDc &dc, const Rect &invalid, int xe, int ye)
{
    const QSize client = ClientSize();
    const int xs = Xs(), ys = Ys();
    const int cw = client.width(), ch = client.height();
    // 2. Header bands and the background beyond the table.
    fill(dc, intersect(Rect{0, 0, xe, ys}, invalid), m_colors[ColorFixed]);
    fill(dc, intersect(Rect{0, ys, xs, ye}, invalid), m_colors[ColorFixed]);
    // Space is left beyond the table only when its end lies inside the client area.
    if (xe < cw)
        fill(dc, intersect(Rect{xe, 0, cw, ch}, invalid), m_colors[ColorOutside]);
    if (ye < ch)
        fill(dc, intersect(Rect{0, ye, xe, ch}, invalid), m_colors[ColorOutside]);
    // 3. Outer border lines wider than one pixel.
    if (m_columnLines[0] > 1)
        fill(dc, intersect(Rect{0, 0, m_columnLines[0] - 1, ye}, invalid), m_colors[ColorFixedLines]);
    if (m_rowLines[0] > 1)
        fill(dc, intersect(Rect{0, 0, xe, m_rowLines[0] - 1}, invalid), m_colors[ColorFixedLines]);
}

void CGrid::PaintFixedCells(DrawDc &dc, const Rect &invalid)
{
    const int lastC = std::min(m_lastVisibleColumn + 1, m_columns - 1);
    const int lastR = std::min(m_lastVisibleRow + 1, m_rows - 1);
    auto draw = [&](int c, int r) {
        const Rect rc = CellRectWithLines(c, r);
        if (meets(rc, invalid))
            DrawCell(dc, rc, c, r, rc.left, rc.top);
    };
    // 4. Fixed columns: the corner, then the visible rows.
    dc.setTextColor(m_colors[ColorText]);
    // The header bands are already filled. The colour is set for textClipped, which needs it
    // behind cut-off text.
    dc.setBkColor(m_colors[ColorFixed]);
    for (int c = 0; c < m_fixedColumns; ++c) {
        for (int r = 0; r < m_fixedRows; ++r)
            draw(c, r);
        for (int r = m_topRow; r <= lastR; ++r)
            draw(c, r);
    }
    // 5. Fixed rows of the scrollable columns.
    for (int r = 0; r < m_fixedRows; ++r)
        for (int c = m_leftColumn; c <= lastC; ++c)
            draw(c, r);
}

void CGrid::PaintScrollableCells(DrawDc &dc, const Rect &invalid, bool focus)
{
    // 6. Scrollable cells.
    const int lastC = std::min(m_lastVisibleColumn + 1, m_columns - 1);
    const int lastR = std::min(m_lastVisibleRow + 1, m_rows - 1);
    for (int c = m_leftColumn; c <= lastC; ++c) {
        for (int r = m_topRow; r <= lastR; ++r) {
            const Rect withButton = CellRectWithLines(c, r);
            Rect rc = withButton;
            const int kind = m_kinds[size_t(Index(c, r))];
            const bool dropCell = kind == KindTextList || kind == KindList;
            if (dropCell)
                rc.right -= m_dropButtonWidth;
            // A repaint of the button alone must also redraw the cell, because the two are drawn
            // together.
            if (!meets(rc, invalid) && !(dropCell && meets(withButton, invalid)))
                continue;
            ColorRef background = 0, text = 0;
            CellColors(c, r, IsCellSelected(c, r, focus) != 0, background, text);
            fill(dc, rc, background);
            dc.setBkColor(background);
            dc.setTextColor(text);
            DrawCell(dc, rc, c, r, rc.left, rc.top);
            if (dropCell)
                DrawDropButton(dc, c, r, rc.left, rc.top);
        }
    }
}

void CGrid::PaintFocusFrame(DrawDc &dc)
{
    // 7. The current cell's frame, clipped to the scrollable area.
    const int lastC = std::min(m_lastVisibleColumn + 1, m_columns - 1);
    const int lastR = std::min(m_lastVisibleRow + 1, m_rows - 1);
    const int cc = m_currentColumn, cr = m_currentRow;
    const size_t ci = size_t(Index(cc, cr));
    const int ck = m_kinds[ci];
    // For a merged block the next column or row is tested too, so the frame still appears when the
    // owner has just been scrolled off and the block reaches into the view.
    const int nextC = m_spanWidth[ci] > m_columnWidths[size_t(cc)] && cc + 1 < m_columns ? cc + 1 : cc;
    const int nextR = m_spanHeight[ci] > m_rowHeights[size_t(cr)] && cr + 1 < m_rows ? cr + 1 : cr;
    auto inColumns = [&](int k) { return k >= m_leftColumn && k <= lastC; };
    auto inRows = [&](int k) { return k >= m_topRow && k <= lastR; };
    if ((ck == KindList && m_listState != ListState::None) || !(inColumns(cc) || inColumns(nextC)) ||
        !(inRows(cr) || inRows(nextR)))
        return;
    Rect fr{ColumnX(cc), RowY(cr), 0, 0};
    // The frame covers the whole block but stops short of the drop button.
    fr.right = fr.left + m_spanWidth[ci] - (ck == KindTextList || ck == KindList ? m_dropButtonWidth : 0);
    fr.bottom = fr.top + m_spanHeight[ci];
    const QSize client = ClientSize();
    // The limit is the scrollable area, so a frame scrolled partly away does not run into the
    // headers.
    const Rect area{Xs(), Ys(), client.width(), client.height()};
    const Rect edges[4] = {{fr.left, fr.top, fr.right, fr.top + 1},
                           {fr.left, fr.bottom - 1, fr.right, fr.bottom},
                           {fr.left, fr.top, fr.left + 1, fr.bottom},
                           {fr.right - 1, fr.top, fr.right, fr.bottom}};
    // A solid frame in slot 2, then the dotted focus frame over it.
    for (const Rect &e : edges)
        fill(dc, intersect(e, area), m_colors[ColorCell]);
    for (const Rect &e : edges) {
        const Rect part = intersect(e, area);
        // Every other pixel, as DrawFocusRect.
        for (int py = part.top; py < part.bottom; ++py)
            for (int px = part.left; px < part.right; ++px)
                dc.setPixel(px, py, ((px + py) & 1) ? m_colors[ColorCell] : m_colors[ColorText]);
    }
}

// A hit on the selection decides both colours together; the two indexes are not used here.
void CGrid::CellColors(int, int, bool selected, ColorRef &background, ColorRef &text) const
{
    background = selected ? m_colors[ColorHighlight] : m_colors[ColorCell];
    text = selected ? m_colors[ColorHighlightText] : m_colors[ColorText];
}

void CGrid::DrawDropButton(DrawDc &dc, int column, int row, int x, int y)
{
    const size_t i = size_t(Index(column, row));
    const int right = x + m_spanWidth[i];
    const int left = right - m_dropButtonWidth;
    const int top = y, bottom = y + m_spanHeight[i];
    const Rect button{left, top, right, bottom};
    int offset = 0;
    // Pressed looks flat: one shadow outline, and the arrow moved one pixel right and down by
    // offset.
    if (m_listState == ListState::Pressed && column == m_currentColumn && row == m_currentRow) {
        const Pen oldPen = dc.selectPen(Pen::create(PenStyle::Solid, 0, kButtonShadow));
        const Brush oldBrush = dc.selectBrush(Brush::solid(kButtonFace));
        dc.rectangle(left, top, right, bottom);
        dc.selectPen(oldPen);
        dc.selectBrush(oldBrush);
        offset = 1;
    } else {
        dc.fillSolidRect(button, kButtonFace);
        // EDGE_RAISED: light outer top-left, dark outer bottom-right, then the inner pair.
        fill(dc, Rect{left, top, right - 1, top + 1}, kButtonFace);
        fill(dc, Rect{left, top, left + 1, bottom - 1}, kButtonFace);
        fill(dc, Rect{left, bottom - 1, right, bottom}, kButtonDark);
        fill(dc, Rect{right - 1, top, right, bottom}, kButtonDark);
        fill(dc, Rect{left + 1, top + 1, right - 2, top + 2}, kButtonHighlight);
        fill(dc, Rect{left + 1, top + 1, left + 2, bottom - 2}, kButtonHighlight);
        fill(dc, Rect{left + 1, bottom - 2, right - 1, bottom - 1}, kButtonShadow);
        fill(dc, Rect{right - 2, top + 1, right - 1, bottom - 1}, kButtonShadow);
    }
    // DrawCell was clipped short of the button and left out the lines beside and below this strip,
    // so they are drawn here.
    fill(dc, Rect{left, bottom, right + m_rightLine[i], bottom + m_bottomLine[i]}, m_colors[ColorLines]);
    fill(dc, Rect{right, top, right + m_rightLine[i], bottom + m_bottomLine[i]}, m_colors[ColorLines]);
    const Pen oldPen = dc.selectPen(Pen::create(PenStyle::Solid, 0, rgb(0, 0, 0)));
    // The arrow is five horizontal lines, each two pixels shorter than the one above. Without
    // limits x1 - x0 is 9, 7, 5, 3 and 1; the limits keep it inside the edges of a narrow button.
    for (int k = 0; k <= 4; ++k) {
        const int ay = (top + bottom) / 2 - 3 + offset + k;
        const int x0 = std::max((left + right) / 2 + k + offset - 5, left + 2);
        const int x1 = std::min((left + right) / 2 - k + offset + 4, right - 3);
        if (x1 > x0) {
            dc.moveTo(x0, ay);
            dc.lineTo(x1, ay);
        }
    }
    dc.selectPen(oldPen);
}

void CGrid::DrawCell(DrawDc &dc, const Rect &clip, int column, int row, int x, int y)
{
    const bool fixed = column < m_fixedColumns || row < m_fixedRows;
    const ColorRef lineColor = fixed ? m_colors[ColorFixedLines] : m_colors[ColorLines];
    int oc = column, orow = row;
    // Goes back to the block's owner and moves the drawing origin with it. Example: columns 2 and
    // 3, each 50 wide with a line of 1, are merged; drawing the piece at column 3 with x = 151
    // goes back to x = 100.
    while (oc > 0 && m_spanWidth[size_t(Index(oc, row))] == 0) {
        --oc;
        x -= m_columnWidths[size_t(oc)] + m_columnLines[size_t(oc) + 1];
    }
    while (orow > 0 && m_spanHeight[size_t(Index(column, orow))] == 0) {
        --orow;
        y -= m_rowHeights[size_t(orow)] + m_rowLines[size_t(orow) + 1];
    }
    const size_t i = size_t(Index(oc, orow));
    const int spanW = m_spanWidth[i], spanH = m_spanHeight[i];
    const std::string &text = m_texts[i];
    const int alignment = m_alignments[i];
    const int kind = m_kinds[i];
    // Headers may have several lines and raised or lowered characters; scrollable cells draw their
    // text as one plain line.
    if (fixed) {
        const std::vector<std::string> lines = splitLines(text);
        const int n = int(lines.size());
        for (int j = 0; j < n; ++j)
            DrawCellText(dc, x, y + (spanH - n * m_fontHeight) / 2 + j * m_fontHeight, clip, lines[size_t(j)],
                         alignment, oc, orow);
    } else if (!text.empty()) {
        const int textW = dc.textExtent(text).cx;
        const bool dropCell = kind == KindTextList || kind == KindList;
        const int width = spanW - (dropCell ? m_dropButtonWidth : 0);
        // The width of a cell with a button is already reduced, so the button alignments must not
        // take it off again. PlaceEditor follows the same rule, which keeps the text in place when
        // the editor opens.
        const int allowance = dropCell ? 0 : m_dropButtonWidth;
        const int tx = alignedX(alignment, x, width, textW, allowance);
        dc.setTextAlign(TA_LEFT | TA_TOP);
        textClipped(dc, clip, tx, y + (spanH - m_fontHeight) / 2, text);
    }
    // The lines lie at the outer edge of the whole block and are clipped to this piece, so no line
    // appears between merged cells.
    fill(dc, intersect(Rect{x, y + spanH, x + spanW + m_rightLine[i], y + spanH + m_bottomLine[i]}, clip),
         lineColor);
    fill(dc, intersect(Rect{x + spanW, y, x + spanW + m_rightLine[i], y + spanH}, clip), lineColor);
}

void CGrid::DrawCellText(DrawDc &dc, int x, int y, const Rect &clip, const std::string &text, int alignment,
                         int column, int row)
{
    struct Piece {
        std::string bytes;
        int script; // 0 plain, 1 superscript, 2 subscript
    };
    // The text is cut into pieces: '^' raises and '_' lowers the one character behind it. "m^2/s"
    // gives "m", a raised "2" and "/s". A mark at the very end is dropped.
    std::vector<Piece> pieces;
    std::string plain;
    for (size_t p = 0; p < text.size();) {
        const char ch = text[p];
        if (ch == '^' || ch == '_') {
            if (!plain.empty())
                pieces.push_back({plain, 0});
            plain.clear();
            ++p;
            if (p >= text.size())
                break;
            const size_t n = platform::sjis::charLength(text, p);
            pieces.push_back({text.substr(p, n), ch == '^' ? 1 : 2});
            p += n;
            continue;
        }
        // Characters are taken whole, because the second byte of a double-byte character in CP932
        // can have the value of '^' or '_'.
        const size_t n = platform::sjis::charLength(text, p);
        plain += text.substr(p, n);
        p += n;
    }
    if (!plain.empty())
        pieces.push_back({plain, 0});

    const LogFont main = m_mainFont;
    dc.selectFont(main);
    const int descent = dc.textMetrics().descent;
    // Measures a piece in the font it will be drawn in, and leaves the main font selected for
    // whatever follows.
    auto widthOf = [&](const Piece &piece) {
        dc.selectFont(piece.script ? m_scriptFont : main);
        const int w = dc.textExtent(piece.bytes).cx;
        dc.selectFont(main);
        return w;
    };
    int width = 0;
    // Left-aligned text starts at a fixed distance from the edge, so its width is not needed.
    if (Align(alignment) != Align::Left)
        for (const Piece &piece : pieces)
            width += widthOf(piece);
    const int spanW = IsValidCell(column, row) ? m_spanWidth[size_t(Index(column, row))] : 0;
    int px = alignedX(alignment, x, spanW, width, m_dropButtonWidth);
    for (const Piece &piece : pieces) {
        const int w = widthOf(piece);
        if (piece.script == 0) {
            dc.setTextAlign(TA_LEFT | TA_TOP);
            textClipped(dc, clip, px, y, piece.bytes);
        } else {
            dc.selectFont(m_scriptFont);
            if (piece.script == 1) {
                dc.setTextAlign(TA_LEFT | TA_TOP);
                textClipped(dc, clip, px, y, piece.bytes);
            } else {
                dc.setTextAlign(TA_LEFT | TA_BASELINE);
                // The y is the baseline here: with a font height of 12 and a descent of 2 it lies
                // at y + 10, the same as for the main font. Raised characters instead share the
                // top edge with the plain text.
                textClipped(dc, clip, px, y + m_fontHeight - descent, piece.bytes);
            }
            dc.selectFont(main);
        }
        px += w;
    }
    dc.setTextAlign(TA_LEFT | TA_TOP);
}

//----- choice list

void CGrid::OpenList(int column, int row)
{
    // Creates the list for a cell and selects the item matching its text. m_listState is left to
    // the caller, which sets Pressed or Open according to how the list was opened.
    if (!IsValidCell(column, row))
        return;
    const size_t i = size_t(Index(column, row));
    const int list = m_cellList[i];
    if (list < 1 || list > m_listCount)
        return;
    // One list at most is open at a time. A cell without a valid list returns before this point.
    CloseList();
    std::vector<std::string> items;
    const std::string &text = m_listTexts[size_t(list) - 1];
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        items.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    // The list is placed in screen coordinates, three pixels below the cell or merged block.
    const QPoint origin = mapToGlobal(QPoint(ColumnX(column) + kBorder, RowY(row) + m_spanHeight[i] + 3 + kBorder));
    m_list = new CGridList(this, items, m_kinds[i], m_alignments[i], m_mainFont,
                           QRect(origin, QSize(m_spanWidth[i], m_listDropHeights[size_t(list) - 1])));
    // The editor's text may be newer than the stored one, so it decides which item is selected.
    std::string match = IsTextCell(column, row) && m_currentEdit ? m_currentEdit->GetText() : m_texts[i];
    if (m_list->SelectPrefix(match, true) && m_kinds[i] == KindTextList && m_currentEdit)
        m_currentEdit->SetTextSelectAll(match);
}

void CGrid::CloseList()
{
    if (!m_list)
        return;
    CGridList *list = m_list;
    // Cleared before the list is hidden, so that focus events caused by the hiding find no list
    // and do not close it a second time. Deletion waits for the event loop, since the call may
    // come from the list's own event.
    m_list = nullptr;
    list->hide();
    list->deleteLater();
    m_listState = ListState::None;
}

void CGrid::ApplyListItem(const std::string &item)
{
    // In a text cell the item goes into the editor only. Marking it as modified makes sure that
    // leaving the cell commits it, as a text set by the program does not count as a change. In a
    // list cell it is stored at once.
    if (m_kinds[size_t(Index(m_currentColumn, m_currentRow))] == KindTextList && m_currentEdit) {
        m_currentEdit->SetTextSelectAll(item);
        m_currentEdit->setModified(true);
    } else {
        SetCellText(m_currentColumn, m_currentRow, item);
        InvalidateCell(m_currentColumn, m_currentRow);
    }
}

void CGrid::OnListReleased()
{
    m_mouseSelecting = 0;
    // This release ends the press that opened the list. The list stays open, and the next release
    // selects; a drag into the list has already set Open, so one press and release is enough
    // there.
    if (m_listState == ListState::Pressed || m_listState == ListState::PressedOff) {
        m_listState = ListState::Open;
        InvalidateCell(m_currentColumn, m_currentRow);
        return;
    }
    if (m_listState != ListState::Open || !m_list)
        return;
    std::string item;
    if (m_list->GetSelText(item))
        ApplyListItem(item);
    CloseList();
    OnEndEdit();
}

// Alt with Up or Down opens the list of the current cell, or closes it if it is open. The cell
// must be in view, since the list is placed below it.
void CGrid::OnSysKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    if (!IsCellVisible(m_currentColumn, m_currentRow))
        return;
    const int kind = m_kinds[size_t(Index(m_currentColumn, m_currentRow))];
    if (kind != KindTextList && kind != KindList)
        return;
    if (m_listState == ListState::None) {
        OpenList(m_currentColumn, m_currentRow);
        if (m_list)
            m_listState = ListState::Open;
    } else if (m_listState == ListState::Open) {
        CloseList();
        OnEndEdit();
    }
    if (kind == KindList)
        InvalidateCell(m_currentColumn, m_currentRow);
}

void CGrid::OnEditChange(CGridEdit *edit)
{
    if (m_destroying)
        return;
    // Just typing counts here, not text set by the program, or choosing an item would change the
    // list's selection again. The selection is removed after the search, so that an item the user
    // has not chosen is not taken over on release.
    if (m_listState == ListState::Open && m_list && edit->m_typed == 1) {
        std::string text = edit->GetText();
        m_list->SelectPrefix(text, false);
        m_list->SetCurSel(-1);
    }
    // The mark holds for one change; the next one has to be marked as typed again.
    edit->m_typed = 0;
}

// Tests x alone, against the button's strip at the right end of the merged width. The caller has
// to know already that the point lies in this cell and that the cell has a button.
bool CGrid::OnDropButton(int column, int row, int x) const
{
    const size_t i = size_t(Index(column, row));
    const int right = ColumnX(column) + m_spanWidth[i];
    return x >= right - m_dropButtonWidth && x < right;
}
