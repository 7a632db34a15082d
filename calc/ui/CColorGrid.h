// The grid the dialogs and result pages are built on: a CGrid with a text
// and background colour per cell, a read-only mode, a switch for the
// selection highlight, Enter and Shift+Enter walking down and up the
// columns, two callbacks for the owner, and fillers that take one
// TAB-terminated text per row or column.
#pragma once

#include "calc/ui/CGrid.h"

#include <string>
#include <vector>

class CColorGrid : public CGrid
{
    Q_OBJECT
public:
    // Called with (grid, current column, current row) after the current cell moved.
    using CellChangedFn = void (*)(CColorGrid *grid, int column, int row);
    // Called after a list choice or a toggle ended.
    using EndEditFn = void (*)(CColorGrid *grid);

    explicit CColorGrid(QWidget *parent = nullptr);
    ~CColorGrid() override;

    //----- creation and size
    // The colour arrays start with colour slots 2 (background) and 5 (text)
    // as they are at this moment.
    int CreateFromControl(QWidget *parent, const QString &controlName, int columns, int rows, int fixedColumns,
                          int fixedRows) override;
    // New rows take slot 2 and slot 5; kept rows keep their colours.
    int SetRowCount(int count) override;
    // Colours move with their rows.
    int MoveRows(int destination, int source, int count) override;
    // Bit 0: fit the width to the columns, bit 1: the height to the rows.
    void FitWindow(int flags);
    // Trims the height to end on a row boundary (rows of one height, lines of one pixel).
    void FitHeightToRows();

    //----- cells
    int SetCellType(int column, int row, int kind, int list);
    // 0: fixed-cell background and an empty text; 1: normal background.
    void SetCellEnabled(int column, int row, int state);
    void SetCellTextColor(int column, int row, ColorRef color);
    ColorRef GetCellTextColor(int column, int row) const;
    ColorRef GetCellBackColor(int column, int row) const;
    double GetCellDouble(int column, int row) const;
    // A printf form such as "%6.3f" or "6.3f".
    void SetCellFormat(int column, int row, const std::string &format);
    int SelectListItem(int column, int row, int index);
    // Cells from row 0 (column 0) with the TAB-terminated items of the text;
    // a last item without TAB is not used.
    void SetColumnTexts(int column, const std::string &text);
    void SetRowTexts(int row, const std::string &text);
    int SetColumnAlignments(int column, int cellAlignment, int headerAlignment);
    void SetColumnAlignment(int column, int alignment) { CGrid::SetColumnAlignment(column, alignment); }
    void MoveToCell(int column, int row);

    //----- modes
    // Non-zero: the grid leaves the Tab order and ignores presses on its cells.
    void SetReadOnly(int flag);
    int IsReadOnly() const { return m_readOnly; }
    // The current and selected cells are drawn in their own colours.
    void HideSelection();
    int IsHighlighting() const { return m_highlight; }

    CellChangedFn m_pfnCellChanged = nullptr;
    EndEditFn m_pfnEndEdit = nullptr;

    //----- overrides of the grid
    void DrawCell(platform::dc::DrawDc &dc, const Rect &clip, int column, int row, int x, int y) override;
    void CellColors(int column, int row, bool selected, ColorRef &background, ColorRef &text) const override;
    void OnChar(int ch, Qt::KeyboardModifiers modifiers) override;

protected:
    void OnEndEdit() override;
    void OnCurrentCellChanged() override;
    void OnKillFocus() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Enter (down) or Shift+Enter (up); true when the grid moved.
    bool EnterMove(bool up);
    int ScrollBarExtent() const;

    int m_highlight = 1;
    std::vector<ColorRef> m_textColors;
    std::vector<ColorRef> m_backColors;
    int m_readOnly = 0;
};
