/*
 * Extends CGrid with text and background colours held in two flat arrays, one entry per cell in
 * the order of Index(). Changes of the row count and row moves go to the base grid first and are
 * then repeated on both arrays, which keeps colours and cells in step. CellColors answers from
 * those arrays unless the highlight applies. Enter passes through OnChar and EnterMove to
 * MoveToCell, which commits a visible editor before it changes the current cell.
 */
#include "calc/ui/CColorGrid.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

#include "calc/ui/CGridEdit.h"
#include "platform/dc/DrawDc.h"

using platform::dc::DrawDc;
using platform::dc::Rect;

namespace {

// Rectangles that do not meet give right <= left or bottom <= top; fillClipped tests for that
// before it draws.
Rect clipped(const Rect &a, const Rect &b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r;
}

void fillClipped(DrawDc &dc, const Rect &rect, const Rect &clip, platform::dc::ColorRef color)
{
    const Rect r = clipped(rect, clip);
    if (r.right > r.left && r.bottom > r.top)
        dc.fillSolidRect(r, color);
}

// Yields at least one entry: an empty text gives one empty line, and "a\n" gives "a" and an empty
// line.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

}

CColorGrid::CColorGrid(QWidget *parent) : CGrid(parent) {}

CColorGrid::~CColorGrid() = default;

//----- creation and size

int CColorGrid::CreateFromControl(QWidget *parent, const QString &controlName, int columns, int rows,
                                  int fixedColumns, int fixedRows)
{
    const size_t cells = size_t(std::max(columns, 0)) * size_t(std::max(rows, 0));
    m_backColors.assign(cells, m_colors[ColorCell]);
    m_textColors.assign(cells, m_colors[ColorText]);
    return CGrid::CreateFromControl(parent, controlName, columns, rows, fixedColumns, fixedRows);
}

int CColorGrid::SetRowCount(int count)
{
    // Taken before the base call changes m_rows; ResizeCellRows needs both counts to keep the
    // colours of the rows that stay.
    const int oldRows = m_rows;
    const int result = CGrid::SetRowCount(count);
    if (!result || oldRows == m_rows || m_backColors.size() != size_t(m_columns) * size_t(oldRows))
        return result;
    ResizeCellRows(m_backColors, oldRows, m_rows, [this](int) { return m_colors[ColorCell]; });
    ResizeCellRows(m_textColors, oldRows, m_rows, [this](int) { return m_colors[ColorText]; });
    return result;
}

int CColorGrid::MoveRows(int destination, int source, int count)
{
    const int result = CGrid::MoveRows(destination, source, count);
    if (!result || m_backColors.size() != size_t(m_columns) * size_t(m_rows))
        return result;
    MoveCellRows(m_backColors, destination, source, count);
    MoveCellRows(m_textColors, destination, source, count);
    return result;
}

int CColorGrid::ScrollBarExtent() const
{
    return m_dropButtonWidth + 1;
}

// There is one more line than there are columns or rows: columns of 100, 40, 40 and 60 with
// one-pixel lines take 245 pixels before the border is added on both sides. A dimension whose bit
// is clear keeps its present size.
void CColorGrid::FitWindow(int flags)
{
    int w = width();
    int h = height();
    const int state = GetScrollBarState();
    if (flags & 1) {
        w = GetColumnLineWidth(0);
        for (int c = 0; c < m_columns; ++c)
            w += GetColumnWidth(c) + GetColumnLineWidth(c + 1);
        w += 2 * BorderWidth();
        if (state == 1 || state == 3)
            w += ScrollBarExtent();
    }
    if (flags & 2) {
        h = GetRowLineWidth(0);
        for (int r = 0; r < m_rows; ++r)
            h += GetRowHeight(r) + GetRowLineWidth(r + 1);
        h += 2 * BorderWidth();
        if (state == 0 || state == 3)
            h += ScrollBarExtent();
    }
    resize(w, h);
}

void CColorGrid::FitHeightToRows()
{
    if (m_rows <= m_fixedRows)
        return;
    const int rowH = GetRowHeight(m_fixedRows);
    const int step = rowH + 1;
    const QRect g = geometry();
    const int t = g.top();
    const int b = t + g.height();
    // The trial bottom is a whole number of steps plus the top line, shifted by what the fixed
    // rows are out of step; if it passes the old bottom, one step comes off. With rows of 19, one
    // fixed row of 29, top 0 and height 85, step is 20 and bottom starts at 81; fixed is 31 and
    // adds 10, and 91 exceeds 85, so the height becomes 71: 1 + 30 + two steps of 20.
    int bottom = step * ((b - t - 1) / step) + t + 1;
    int fixed = 1;
    for (int r = 0; r < m_fixedRows; ++r)
        fixed += GetRowHeight(r) + 1;
    bottom += fixed % step - 1;
    if (bottom > b)
        bottom -= step;
    setGeometry(g.left(), t, g.width(), std::max(bottom - t, 0));
    update();
}

//----- cells

int CColorGrid::SetCellType(int column, int row, int kind, int list)
{
    if (!IsValidCell(column, row))
        return 0;
    // The list number is checked before anything is written, so a refused call leaves the cell as
    // it was. 0 is accepted and keeps the list the cell already has.
    if (kind >= KindTextList && kind <= KindToggle) {
        if (list > int(GetListTexts().size()))
            return 0;
        if (list != 0)
            SetCellList(column, row, list);
    }
    SetCellKind(column, row, kind);
    int c = 0, r = 0;
    GetCurrentCell(c, r);
    if (c == column && r == row)
        ShowEditor();
    return 1;
}

// Touches colour and text only; the kind of the cell is set apart with SetCellType. State 0 wipes
// the text, so a caller that needs it must read it first, and state 1 does not bring it back.
void CColorGrid::SetCellEnabled(int column, int row, int state)
{
    if (!IsValidCell(column, row) || m_backColors.empty())
        return;
    const size_t i = size_t(Index(column, row));
    if (state == 0) {
        m_backColors[i] = m_colors[ColorFixed];
        SetCellText(column, row, std::string());
    } else if (state == 1) {
        m_backColors[i] = m_colors[ColorCell];
    }
    InvalidateCell(column, row);
}

void CColorGrid::SetCellTextColor(int column, int row, ColorRef color)
{
    if (!IsValidCell(column, row) || m_textColors.empty())
        return;
    m_textColors[size_t(Index(column, row))] = color;
    InvalidateCell(column, row);
}

CColorGrid::ColorRef CColorGrid::GetCellTextColor(int column, int row) const
{
    if (!IsValidCell(column, row) || m_textColors.empty())
        return m_colors[ColorText];
    return m_textColors[size_t(Index(column, row))];
}

CColorGrid::ColorRef CColorGrid::GetCellBackColor(int column, int row) const
{
    if (!IsValidCell(column, row) || m_backColors.empty())
        return m_colors[ColorCell];
    return m_backColors[size_t(Index(column, row))];
}

double CColorGrid::GetCellDouble(int column, int row) const
{
    std::string text;
    GetCellText(column, row, text);
    return std::atof(text.c_str());
}

void CColorGrid::SetCellFormat(int column, int row, const std::string &format)
{
    SetEditFormat(column, row, !format.empty() && format[0] == '%' ? format.substr(1) : format);
}

// list counts from 1, while index counts the newline-separated items from 0: list 2 with index 0
// takes the first line of the second text.
int CColorGrid::SelectListItem(int column, int row, int index)
{
    if (!IsValidCell(column, row))
        return 0;
    const int kind = GetCellKind(column, row);
    const int list = GetCellList(column, row);
    if (kind < KindTextList || kind > KindToggle || list < 1 || list > int(GetListTexts().size()) || index < 0)
        return 0;
    const std::vector<std::string> items = lines(GetListTexts()[size_t(list) - 1]);
    if (index >= int(items.size()))
        return 0;
    SetCellText(column, row, items[size_t(index)]);
    return 1;
}

// An empty item clears its cell: "a\t\tb\t" writes "a", "" and "b" to rows 0 to 2. Rows past the
// last TAB keep their text, and items past the last row are dropped.
void CColorGrid::SetColumnTexts(int column, const std::string &text)
{
    size_t start = 0;
    for (int row = 0; row < m_rows; ++row) {
        const size_t tab = text.find('\t', start);
        if (tab == std::string::npos)
            return;
        SetCellText(column, row, text.substr(start, tab - start));
        start = tab + 1;
    }
}

void CColorGrid::SetRowTexts(int row, const std::string &text)
{
    size_t start = 0;
    for (int column = 0; column < m_columns; ++column) {
        const size_t tab = text.find('\t', start);
        if (tab == std::string::npos)
            return;
        SetCellText(column, row, text.substr(start, tab - start));
        start = tab + 1;
    }
}

int CColorGrid::SetColumnAlignments(int column, int cellAlignment, int headerAlignment)
{
    for (int row = 0; row < m_rows; ++row)
        SetCellAlignment(column, row, row < m_fixedRows ? headerAlignment : cellAlignment);
    return 1;
}

void CColorGrid::MoveToCell(int column, int row)
{
    if (!IsValidCell(column, row))
        return;
    int c = 0, r = 0;
    GetCurrentCell(c, r);
    // The editor's text belongs to the cell being left, so it is stored under the old c and r
    // before the current cell changes.
    if (CGridEdit *edit = GetCurrentEditor(); edit && edit->isVisible())
        CommitCellText(c, r, edit->GetText());
    SetSelection(column, row, column, row);
    // The grid's own kill-focus handling, as a posted WM_KILLFOCUS does it.
    QMetaObject::invokeMethod(this, [this] { OnKillFocus(); }, Qt::QueuedConnection);
    // The queued OnKillFocus runs only once control is back in the event loop, so it comes after
    // this change of cell.
    SetCurrentCell(column, row);
}

//----- modes

void CColorGrid::SetReadOnly(int flag)
{
    m_readOnly = flag;
    setFocusPolicy(flag ? Qt::NoFocus : Qt::StrongFocus);
}

void CColorGrid::HideSelection()
{
    // The highlight slots are overwritten with the normal colours and no method of this class sets
    // m_highlight back to 1, so the switch is one-way.
    SetColor(ColorHighlight, GetColor(ColorCell));
    SetColor(ColorHighlightText, GetColor(ColorText));
    m_highlight = 0;
    if (isVisible())
        repaint();
}

//----- painting

void CColorGrid::CellColors(int column, int row, bool selected, ColorRef &background, ColorRef &text) const
{
    if (m_highlight && selected) {
        background = m_colors[ColorHighlight];
        text = m_colors[ColorHighlightText];
        return;
    }
    background = GetCellBackColor(column, row);
    text = GetCellTextColor(column, row);
}

void CColorGrid::DrawCell(DrawDc &dc, const Rect &clip, int column, int row, int x, int y)
{
    const bool fixed = column < m_fixedColumns || row < m_fixedRows;
    if (fixed || GetCellKind(column, row) != KindList) {
        CGrid::DrawCell(dc, clip, column, row, x, y);
        return;
    }
    // A list-only cell shows its choice as a fixed cell shows its text.
    const int spanW = GetSpanWidth(column, row);
    const int spanH = GetSpanHeight(column, row);
    const std::vector<std::string> parts = lines(CellText(column, row));
    const int n = int(parts.size());
    const int fontH = GetFontHeight();
    const int alignment = GetCellAlignment(column, row);
    // The lines are centred as a block: two lines of 12 in a span of 40 start at y + 8 and y + 20.
    for (int j = 0; j < n; ++j)
        DrawCellText(dc, x, y + (spanH - n * fontH) / 2 + j * fontH, clip, parts[size_t(j)], alignment, column, row);
    const int right = GetRightLineWidth(column, row);
    const int bottom = GetBottomLineWidth(column, row);
    // The bottom line runs on below the right one and fills the corner, which is why the right
    // line ends at spanH.
    fillClipped(dc, Rect{x, y + spanH, x + spanW + right, y + spanH + bottom}, clip, m_colors[ColorLines]);
    fillClipped(dc, Rect{x + spanW, y, x + spanW + right, y + spanH}, clip, m_colors[ColorLines]);
}

//----- notifications

void CColorGrid::OnEndEdit()
{
    if (m_pfnEndEdit)
        m_pfnEndEdit(this);
}

void CColorGrid::OnCurrentCellChanged()
{
    if (m_pfnCellChanged) {
        int c = 0, r = 0;
        GetCurrentCell(c, r);
        m_pfnCellChanged(this, c, r);
    }
    CGrid::OnCurrentCellChanged();
}

// Losing the focus also reaches the owner's callback, which must therefore bear repeated calls for
// the same cell.
void CColorGrid::OnKillFocus()
{
    CGrid::OnKillFocus();
    OnCurrentCellChanged();
}

//----- mouse

void CColorGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int x = int(event->position().x()) - BorderWidth();
        const int y = int(event->position().y()) - BorderWidth();
        int c = -1, r = -1;
        if (HitTest(x, y, c, r) && IsValidCell(c, r)) {
            // A press swallowed here never reaches the base grid. One that hits no valid cell
            // does, even in read-only mode.
            if (c < m_fixedColumns || r < m_fixedRows || m_readOnly) {
                event->accept();
                return;
            }
        }
    }
    CGrid::mousePressEvent(event);
}

void CColorGrid::mouseMoveEvent(QMouseEvent *event)
{
    // No drag selection: the grid sees the pointer only while the button is up.
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    CGrid::mouseMoveEvent(event);
}

//----- keyboard

void CColorGrid::OnChar(int ch, Qt::KeyboardModifiers modifiers)
{
    // Enter moves only while no list is open; otherwise, or when EnterMove finds no cell, the base
    // grid gets the key.
    if (ch == '\r' && m_listState == ListState::None && EnterMove((modifiers & Qt::ShiftModifier) != 0))
        return;
    CGrid::OnChar(ch, modifiers);
}

// An answer of 0 or the starting row from NextCell is taken as nothing further in this column.
// Going down, the later columns are then searched from row 0; going up, the earlier non-fixed
// columns are searched from m_rows, one past the last row, so m_rows also counts as nothing. Since
// 0 means no cell, Enter cannot land on row 0.
bool CColorGrid::EnterMove(bool up)
{
    int column = 0, row = 0;
    GetCurrentCell(column, row);
    if (!up) {
        const int next = NextCell(column, row, Qt::Key_Down);
        if (next != 0 && next != row) {
            MoveToCell(column, next);
            return true;
        }
        for (int c = column + 1; c < m_columns; ++c) {
            const int target = NextCell(c, 0, Qt::Key_Down);
            if (target != 0) {
                MoveToCell(c, target);
                return true;
            }
        }
        return false;
    }
    const int previous = NextCell(column, row, Qt::Key_Up);
    if (previous != 0 && previous != row) {
        MoveToCell(column, previous);
        return true;
    }
    for (int c = column - 1; c >= m_fixedColumns; --c) {
        const int target = NextCell(c, m_rows, Qt::Key_Up);
        if (target != 0 && target != m_rows) {
            MoveToCell(c, target);
            return true;
        }
    }
    return false;
}
