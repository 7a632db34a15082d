// The program's owner-drawn table control: text cells with fixed header
// rows and columns, merged cells, per-cell kind, alignment and edit format,
// in-place editors, keyboard navigation and selection, scrolling by whole
// columns and rows, and painting through one off-screen bitmap.
#pragma once

#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "calc/ui/CStatusHelp.h"
#include "platform/dc/DcTypes.h"
#include "platform/dc/LogFont.h"

class CGridEdit;
class CGridList;
class QScrollBar;

namespace platform::dc {
class DrawDc;
}

class CGrid : public QWidget, public CStatusHelp {
    Q_OBJECT
public:
    using ColorRef = platform::dc::ColorRef;
    using Rect = platform::dc::Rect;

    enum CellKind { KindText = 0, KindTextList = 1, KindList = 2, KindToggle = 3, KindInactive = 4 };
    // The colour slots (SetColor): the background beyond the table, the
    // lines and background of scrollable cells, the background and lines of
    // fixed cells, the text, a spare one, the highlight and its text.
    enum ColorSlot {
        ColorOutside = 0, ColorLines = 1, ColorCell = 2, ColorFixed = 3, ColorFixedLines = 4, ColorText = 5,
        ColorSpare = 6, ColorHighlight = 7, ColorHighlightText = 8
    };
    // The choice list: none, opened by a press on the drop button (Pressed;
    // PressedOff while the pressed pointer is off the button), open.
    enum class ListState { None = 0, Pressed = 1, Open = 2, PressedOff = 3 };
    // What the selection spans: a block, whole columns, whole rows, all.
    enum class SelectionMode { Block = 1, Columns = 2, Rows = 3, All = 4 };
    // The scroll bars shown.
    enum class ScrollBars { None = -1, Horizontal = 0, Vertical = 1, Both = 3 };
    // Cell alignments: left, centred, right, and centred or right in the
    // width less the drop button.
    enum class Align { Left = 0, Center = 1, Right = 2, CenterBeforeButton = 3, RightBeforeButton = 4 };

    explicit CGrid(QWidget *parent = nullptr);
    ~CGrid() override;

    //----- creation
    // rect in the parent's coordinates; the parent's font gives the fonts.
    virtual int Create(const QRect &rect, QWidget *parent, int id, int columns, int rows, int fixedColumns,
                       int fixedRows);
    // Takes the place of the parent's child control with that object name
    // (the control identifier), which is hidden and deleted.
    virtual int CreateFromControl(QWidget *parent, const QString &controlName, int columns, int rows,
                                  int fixedColumns, int fixedRows);
    virtual void RecalcLayout();

    //----- sizes and lines
    int SetColumnWidth(int column, int width);
    int SetRowHeight(int row, int height);
    int GetColumnWidth(int column) const;
    int GetRowHeight(int row) const;
    int GetColumnLineWidth(int i) const;
    int GetRowLineWidth(int i) const;
    int MergeCells(int firstColumn, int firstRow, int lastColumn, int lastRow);

    //----- rows
    virtual int SetRowCount(int count);
    virtual int MoveRows(int destination, int source, int count);
    virtual int DeleteRows(int first, int count);

    //----- cells
    int IsValidCell(int column, int row) const;
    int SetCellText(int column, int row, const std::string &text);
    int GetCellText(int column, int row, std::string &text) const;
    std::string CellText(int column, int row) const;
    void SetColumnAlignment(int column, int alignment);
    int SetCellAlignment(int column, int row, int alignment);
    int SetEditFormat(int column, int row, const std::string &format);
    int SetCellValue(int column, int row, double value);
    int CommitCellText(int column, int row, const std::string &text);
    void ToggleCell(int column, int row);
    void GetCurrentCell(int &column, int &row) const;
    int SetCurrentCell(int column, int row);
    ColorRef SetColor(int index, ColorRef color);
    ColorRef GetColor(int index) const;
    void InvalidateCell(int column, int row);
    int IsTextCell(int column, int row) const;
    int IsNavigableCell(int column, int row) const;
    int NextCell(int column, int row, int key) const;
    int AddList(const std::string &items, int dropHeight);
    int GetListIndex(int column, int row) const;
    void SetSelection(int left, int top, int right, int bottom);
    int IsCellSelected(int column, int row, bool hasFocus) const;
    int IsCellVisible(int column, int row);
    int HitTest(int x, int y, int &column, int &row);
    void ShowEditor();
    bool HasFocus() const;
    // The choice list of a list cell.
    void OpenList(int column, int row);
    void CloseList();
    CGridList *GetOpenList() const { return m_list; }
    // The list's button release: the selected item goes into the cell.
    void OnListReleased();
    // Alt+Up and Alt+Down.
    void OnSysKeyDown(int key);
    // Typing into the editor while its list is open.
    void OnEditChange(CGridEdit *edit);

    // Per-cell reads for tests and subclasses.
    int GetCellKind(int column, int row) const;
    void SetCellKind(int column, int row, int kind);
    int GetCellAlignment(int column, int row) const;
    int GetCellList(int column, int row) const;
    void SetCellList(int column, int row, int list);
    std::string GetEditFormat(int column, int row) const;
    int GetSpanWidth(int column, int row) const;
    int GetSpanHeight(int column, int row) const;
    int GetRightLineWidth(int column, int row) const;
    int GetBottomLineWidth(int column, int row) const;
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetFixedRows() const { return m_fixedRows; }
    int GetFixedColumns() const { return m_fixedColumns; }
    int GetLeftColumn() const { return m_leftColumn; }
    int GetTopRow() const { return m_topRow; }
    int GetLastVisibleColumn() const { return m_lastVisibleColumn; }
    int GetLastVisibleRow() const { return m_lastVisibleRow; }
    void GetSelection(int &left, int &top, int &right, int &bottom) const;
    void GetMovingEnd(int &column, int &row) const;
    int GetSelectionMode() const { return int(m_selectionMode); }
    int GetScrollBarState() const { return int(m_scrollBarState); }
    int GetFontHeight() const { return m_fontHeight; }
    const platform::dc::LogFont &GetMainFont() const { return m_mainFont; }
    const platform::dc::LogFont &GetScriptFont() const { return m_scriptFont; }
    CGridEdit *GetCurrentEditor() const { return m_currentEdit; }
    int GetListState() const { return int(m_listState); }
    int GetDropButtonWidth() const { return m_dropButtonWidth; }
    const std::vector<std::string> &GetListTexts() const { return m_listTexts; }
    // Client rectangle origin inside the widget (the border width).
    int BorderWidth() const { return kBorder; }
    QSize ClientSize() const;

    // Presets before creation.
    int m_defaultRowHeight = 0;
    int m_defaultColumnWidth = 120;

    // The redraw flag: off collects invalid areas, on repaints them.
    void SetRedraw(bool on);
    int GetRedraw() const { return m_redraw; }
    bool IsRepaintPending() const { return !m_pendingInvalid.isNull(); }

    //----- painting
    // Paints the client area (clientDc in client coordinates, MM_TEXT)
    // through one off-screen bitmap, only where it meets invalid.
    void PaintClient(platform::dc::DrawDc &clientDc, const Rect &invalid);
    virtual void DrawCell(platform::dc::DrawDc &dc, const Rect &clip, int column, int row, int x, int y);
    void DrawCellText(platform::dc::DrawDc &dc, int x, int y, const Rect &clip, const std::string &text,
                      int alignment, int column, int row);
    // Background and text colour of a scrollable cell.
    virtual void CellColors(int column, int row, bool selected, ColorRef &background, ColorRef &text) const;
    void DrawDropButton(platform::dc::DrawDc &dc, int column, int row, int x, int y);

    //----- keyboard entry points (also used by the editors)
    virtual void OnChar(int ch, Qt::KeyboardModifiers modifiers);
    virtual void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnScroll(bool vertical, int code, int position, bool fromKey);
    // Editor notifications.
    void OnEditSetFocus(CGridEdit *edit);
    void OnEditKillFocus(CGridEdit *edit, QWidget *newFocus);

    // What a navigation key does (the key table in OnKeyDown): the first
    // group moves the current cell, the End... group the selection's
    // moving end.
    enum class CursorAction {
        None, NextUp, NextDown, NextLeft, NextRight, RowFirst, RowLast, ColumnFirst, ColumnLast, PageUp,
        PageDown, PageLeft, PageRight, FirstCell, LastCell,
        EndUp, EndDown, EndLeft, EndRight, EndFirstColumn, EndLastColumn, EndTop, EndBottom, EndFirstCell,
        EndLastCell, EndPageUp, EndPageDown, EndPageLeft, EndPageRight
    };

    // Scroll request codes (SB_*).
    enum { SbLineUp = 0, SbLineDown = 1, SbPageUp = 2, SbPageDown = 3, SbThumbPosition = 4, SbThumbTrack = 5,
           SbTop = 6, SbBottom = 7 };

signals:
    // Enter or Escape reached the grid: the dialog's OK or Cancel.
    void dialogCommand(bool ok);

protected:
    virtual void OnEndEdit() {}
    virtual void OnCurrentCellChanged();

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Called after the grid or its editor lost the focus to another window.
    virtual void OnKillFocus() {}
    void InvalidateClient(const Rect &clientRect);
    void InvalidateAll();

    int Index(int column, int row) const { return column * m_rows + row; }

    // count items from source to destination within one column's (or the
    // row arrays') items at base, as one block copy that keeps an
    // overlapping block intact.
    template <typename It> static void MoveBlock(It base, int destination, int source, int count)
    {
        if (destination < source)
            std::copy(base + source, base + source + count, base + destination);
        else
            std::copy_backward(base + source, base + source + count, base + destination + count);
    }
    // A per-cell array (column-major): the rows moved in every column.
    template <typename T> void MoveCellRows(std::vector<T> &cells, int destination, int source, int count) const
    {
        for (int c = 0; c < m_columns; ++c)
            MoveBlock(cells.begin() + std::ptrdiff_t(c) * m_rows, destination, source, count);
    }
    // A per-cell array rebuilt from oldRows to newRows rows per column: the
    // rows that remain keep their items, new ones get fresh(column).
    template <typename T, typename Fresh>
    void ResizeCellRows(std::vector<T> &cells, int oldRows, int newRows, Fresh fresh) const
    {
        const int keep = std::min(oldRows, newRows);
        std::vector<T> next(size_t(m_columns) * size_t(newRows));
        for (int c = 0; c < m_columns; ++c)
            for (int r = 0; r < newRows; ++r)
                next[size_t(c) * size_t(newRows) + size_t(r)] =
                    r < keep ? std::move(cells[size_t(c) * size_t(oldRows) + size_t(r)]) : fresh(c);
        cells.swap(next);
    }

    // One piece of code serves the columns (vertical false: widths, x, the
    // horizontal bar) and the rows (vertical true: heights, y, the vertical
    // bar). k is the column or row along the axis, other the row or column
    // across it.
    int Count(bool vertical) const { return vertical ? m_rows : m_columns; }
    int FixedCount(bool vertical) const { return vertical ? m_fixedRows : m_fixedColumns; }
    int &First(bool vertical) { return vertical ? m_topRow : m_leftColumn; }
    int First(bool vertical) const { return vertical ? m_topRow : m_leftColumn; }
    int LastVisible(bool vertical) const { return vertical ? m_lastVisibleRow : m_lastVisibleColumn; }
    std::vector<int> &Sizes(bool vertical) { return vertical ? m_rowHeights : m_columnWidths; }
    const std::vector<int> &Sizes(bool vertical) const { return vertical ? m_rowHeights : m_columnWidths; }
    const std::vector<int> &Lines(bool vertical) const { return vertical ? m_rowLines : m_columnLines; }
    // A cell's span along the axis (width or height).
    int &Span(bool vertical, int k, int other)
    {
        return vertical ? m_spanHeight[size_t(Index(other, k))] : m_spanWidth[size_t(Index(k, other))];
    }
    int Span(bool vertical, int k, int other) const
    {
        return vertical ? m_spanHeight[size_t(Index(other, k))] : m_spanWidth[size_t(Index(k, other))];
    }
    bool NavigableAlong(bool vertical, int k, int other) const
    {
        return vertical ? IsNavigableCell(other, k) : IsNavigableCell(k, other);
    }
    // Size of column (row) k with the line after it.
    int Step(bool vertical, int k) const { return Sizes(vertical)[size_t(k)] + Lines(vertical)[size_t(k) + 1]; }
    // The scroll bar that scrolls this axis is shown.
    bool BarShown(bool vertical) const;
    // Where the scrollable columns (rows) start: XS (YS).
    int FixedEnd(bool vertical) const;
    // Where column (row) k starts.
    int Position(bool vertical, int k) const;
    // The column (row) under p, -1 for none.
    int HitAlong(bool vertical, int p) const;
    int SetExtent(bool vertical, int k, int size);
    int Extent(bool vertical, int k) const;
    int LineWidth(bool vertical, int i) const;
    int Xs() const { return FixedEnd(false); }
    int Ys() const { return FixedEnd(true); }
    int ColumnX(int column) const { return Position(false, column); }
    int RowY(int row) const { return Position(true, row); }
    void RecalcVisible();
    // Shows or hides the scroll bar of the axis and sets its range.
    void LayOutBar(bool vertical, const QSize &client);
    void Owner(int &column, int &row) const;
    // The painting steps: the bands and the background beyond the table,
    // the fixed cells, the scrollable cells and the current cell's frame.
    void PaintBands(platform::dc::DrawDc &dc, const Rect &invalid, int xe, int ye);
    void PaintFixedCells(platform::dc::DrawDc &dc, const Rect &invalid);
    void PaintScrollableCells(platform::dc::DrawDc &dc, const Rect &invalid, bool focus);
    void PaintFocusFrame(platform::dc::DrawDc &dc);
    // Where the visible columns (rows) end: the right (bottom) end of the
    // first one that does not fit wholly, or of the last one.
    int VisibleEnd(bool vertical) const;
    // A cell's own rectangle with its right and bottom lines.
    Rect CellRectWithLines(int column, int row) const;
    // Where an action takes the current cell or the moving end, and how
    // the view scrolls for it.
    struct CursorMove {
        int column = 0, row = 0;
        bool moved = false;
        int scrollRow = -1;   // a page move's top row, when out of view
        int firstColumn = -1; // left column and top row scrolled to first
        int firstRow = -1;
    };
    CursorMove MoveCursor(CursorAction action) const;
    CursorMove MoveCurrent(CursorAction action) const;
    CursorMove MoveEnd(CursorAction action) const;
    void MoveCurrentCell(int column, int row, int scrollRow);
    // Arrows, pages, Home and End while the list is open; false when the
    // key is the grid's.
    bool ListKey(int key);
    // The last row (column) of the page from `from` toward direction.
    int PageEdge(bool vertical, int from, int direction) const;
    // A page move's target: the navigable row (column) nearest the page's
    // edge, else the next one beyond the current cell.
    int PageTarget(bool vertical, int column, int row, int edge, int direction) const;
    // The first (direction 1) or last (-1) navigable column of the row or
    // row of the column; -1 when none.
    int FirstNavigable(bool vertical, int column, int row, int direction) const;
    // The press steps: an open list closes (true: the press ends there), a
    // press on a list cell's button opens it, the selection by the region
    // pressed.
    bool PressClosesList(int x, int y, bool outside);
    void OpenPressedList(int column, int row);
    void SelectPressed(int column, int row, bool shift);
    void SelectHeader(bool vertical, int column, int row, bool shift);
    // After the current cell moved away from the old one: the editor's typing
    // goes into the old cell, which is redrawn, and the owner is told.
    void LeaveCell(int oldColumn, int oldRow);
    // Key tail after a handled navigation key.
    void KeyTail(int oldColumn, int oldRow, int key);
    void ScrollIntoView(int column, int row);
    void ScrollTo(bool vertical, int target);
    void ApplyMovingEnd(int endColumn, int endRow);
    int DropAllowance(int column, int row) const;
    void ApplyListItem(const std::string &item);
    bool OnDropButton(int column, int row, int x) const;

    static constexpr int kBorder = 1;

    int m_dropButtonWidth = 16;
    int m_defaultLineWidth = 1;
    int m_redraw = 1;
    int m_listCount = 0;
    ListState m_listState = ListState::None;
    int m_scrollLimitCorrection = 1;
    CGridEdit *m_rightEdit = nullptr;
    CGridEdit *m_centerEdit = nullptr;
    CGridEdit *m_leftEdit = nullptr;
    CGridEdit *m_currentEdit = nullptr;
    int m_mouseSelecting = 0;
    std::vector<int> m_listDropHeights;
    std::vector<std::string> m_listTexts;
    std::vector<int> m_cellList;
    int m_movingEndRow = 0;
    int m_movingEndColumn = 0;
    SelectionMode m_selectionMode = SelectionMode::Block;
    int m_fontHeight = 0;
    ScrollBars m_scrollBarState = ScrollBars::None;
    int m_lastVisibleColumn = 0;
    int m_lastVisibleRow = 0;
    int m_scrollTop = 0;
    int m_scrollLeft = 0;
    std::vector<int> m_rightLine;
    std::vector<int> m_bottomLine;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_formats;
    std::vector<int> m_kinds;
    std::vector<int> m_alignments;
    std::vector<int> m_spanHeight;
    std::vector<int> m_spanWidth;
    int m_lastPointerX = 0x7fff;
    int m_lastPointerY = 0x7fff;
    platform::dc::LogFont m_mainFont;
    platform::dc::LogFont m_scriptFont;
    bool m_fontsMade = false;
    std::vector<int> m_rowLines;
    std::vector<int> m_columnLines;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_leftColumn = 0;
    int m_topRow = 0;
    int m_fixedColumns = 0;
    int m_fixedRows = 0;
    int m_currentColumn = 0;
    int m_currentRow = 0;
    int m_selLeft = 0;
    int m_selRight = 0;
    int m_selTop = 0;
    int m_selBottom = 0;
    int m_rows = 0;
    int m_columns = 0;
    ColorRef m_colors[9] = {};

private:
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    bool m_settingBars = false;
    QRect m_pendingInvalid;
    bool m_shownOnce = false;
    bool m_placingEditor = false;
    bool m_destroying = false;
    // A key the editor is handed and leaves alone comes back up to the grid.
    bool m_handingKey = false;
    CGridList *m_list = nullptr;
    void PlaceEditor();
};
