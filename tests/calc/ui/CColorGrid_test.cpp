/*
 * Exercises a colour grid through its calls and through synthetic key and mouse events, then reads
 * back texts, colours, sizes and the current cell. Host supplies the parent window, a placeholder
 * frame and the grid, and its make() creates the grid from that placeholder, so a test can act on
 * the grid before creation as well as after. Cells are addressed as column, then row, from 0, with
 * the fixed ones at index 0.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "calc/ui/CColorGrid.h"
#include "platform/dc/DcTypes.h"

using platform::dc::rgb;

namespace {

// Qt deletes frame and grid with parent, their owner. The column width must be set before make(),
// and the click positions further down count on its 40.
struct Host {
    QWidget parent;
    CColorGrid *grid = nullptr;
    QWidget *frame = nullptr;
    Host()
    {
        QFont font("IPAGothic");
        font.setPixelSize(12);
        parent.setFont(font);
        parent.resize(600, 400);
        frame = new QWidget(&parent);
        frame->setObjectName("1055");
        frame->setGeometry(10, 10, 400, 200);
        grid = new CColorGrid(&parent);
        grid->m_defaultColumnWidth = 40;
    }
    // A fatal assertion needs a function returning void, so it could not stand in the constructor.
    // Its failure ends make() only, and the calling test runs on.
    void make(int columns = 4, int rows = 7, int fixedColumns = 1, int fixedRows = 1)
    {
        ASSERT_EQ(grid->CreateFromControl(&parent, "1055", columns, rows, fixedColumns, fixedRows), 1);
    }
};

// sendEvent returns after the widget has handled the event, so results can be checked at once. The
// release reports no button as still held.
void click(QWidget *w, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

constexpr auto yellow = rgb(255, 255, 0);

}

// Slot 2 is the background a cell takes when it is created. Growing from 7 to 9 rows adds rows 7
// and 8, so row 6 keeps the old colour and row 8 is yellow.
TEST(ColorGrid, SlotTwoBeforeCreationColoursEveryCellAfterwardsOnlyNewRows)
{
    Host before;
    before.grid->SetColor(2, yellow);
    before.make();
    EXPECT_EQ(before.grid->GetCellBackColor(1, 1), yellow);
    EXPECT_EQ(before.grid->GetCellBackColor(3, 6), yellow);

    Host after;
    after.make();
    const auto normal = after.grid->GetCellBackColor(1, 1);
    after.grid->SetColor(2, yellow);
    EXPECT_EQ(after.grid->GetCellBackColor(1, 1), normal);
    ASSERT_EQ(after.grid->SetRowCount(9), 1);
    EXPECT_EQ(after.grid->GetCellBackColor(1, 6), normal);
    EXPECT_EQ(after.grid->GetCellBackColor(1, 8), yellow);
}

// Removing rows 1 and 2 brings old row 3 up to row 1. Row 3 then holds old row 5, so red found
// there would mean colours stuck to positions.
TEST(ColorGrid, ColoursMoveWithTheirRows)
{
    Host host;
    host.make();
    host.grid->SetCellTextColor(2, 3, rgb(255, 0, 0));
    host.grid->SetCellText(2, 3, "red");
    ASSERT_EQ(host.grid->DeleteRows(1, 2), 1);
    EXPECT_EQ(host.grid->CellText(2, 1), "red");
    EXPECT_EQ(host.grid->GetCellTextColor(2, 1), rgb(255, 0, 0));
    EXPECT_NE(host.grid->GetCellTextColor(2, 3), rgb(255, 0, 0));
}

// An item counts once a tab closes it, so "last" is dropped and rows 3 and 4 stay as they were. In
// the row text the leading tab closes an empty item for column 0, and w would need a fifth column.
TEST(ColorGrid, ColumnAndRowTextsTakeOnlyTabTerminatedItems)
{
    Host host;
    host.make();
    host.grid->SetCellText(1, 4, "keep");
    host.grid->SetColumnTexts(1, "a\tb\tc\tlast");
    EXPECT_EQ(host.grid->CellText(1, 0), "a");
    EXPECT_EQ(host.grid->CellText(1, 2), "c");
    EXPECT_EQ(host.grid->CellText(1, 3), "");
    EXPECT_EQ(host.grid->CellText(1, 4), "keep");
    host.grid->SetRowTexts(0, "\tx\ty\tz\tw\t");
    EXPECT_EQ(host.grid->CellText(0, 0), "");
    EXPECT_EQ(host.grid->CellText(1, 0), "x");
    EXPECT_EQ(host.grid->CellText(3, 0), "z");
}

// List numbers start at 1 but item indexes at 0: index 2 is "three" and index 3 is refused. A
// refused type change leaves the cell's kind alone.
TEST(ColorGrid, CellTypeListNumbersAndListItems)
{
    Host host;
    host.make();
    CColorGrid &g = *host.grid;
    EXPECT_EQ(g.SetCellType(1, 1, CGrid::KindList, 1), 0) << "no lists yet";
    EXPECT_EQ(g.GetCellKind(1, 1), CGrid::KindText);
    const int list = g.AddList("one\ntwo\nthree", 60);
    ASSERT_EQ(list, 1);
    EXPECT_EQ(g.SetCellType(1, 1, CGrid::KindList, 1), 1);
    EXPECT_EQ(g.SelectListItem(1, 1, 2), 1);
    EXPECT_EQ(g.CellText(1, 1), "three");
    EXPECT_EQ(g.SelectListItem(1, 1, 3), 0);
    EXPECT_EQ(g.SelectListItem(2, 1, 0), 0) << "a text cell has no list";
    EXPECT_EQ(g.SetCellType(9, 1, CGrid::KindText, 0), 0);
}

TEST(ColorGrid, FormatsDoublesAndDisabledCells)
{
    Host host;
    host.make();
    CColorGrid &g = *host.grid;
    g.SetCellFormat(1, 1, "%6.3f");
    EXPECT_EQ(g.GetEditFormat(1, 1), "6.3f");
    g.SetCellText(1, 2, " 12.5x");
    EXPECT_DOUBLE_EQ(g.GetCellDouble(1, 2), 12.5);
    // A disabled cell reads as empty and takes its background from slot 3 instead of slot 2.
    g.SetCellEnabled(1, 2, 0);
    EXPECT_EQ(g.CellText(1, 2), "");
    EXPECT_EQ(g.GetCellBackColor(1, 2), g.GetColor(3));
    g.SetCellEnabled(1, 2, 1);
    EXPECT_EQ(g.GetCellBackColor(1, 2), g.GetColor(2));
}

TEST(ColorGrid, EnterWalksDownTheColumnsAndReachesTheDialogAtTheEnd)
{
    Host host;
    host.make(3, 3, 1, 1);
    CColorGrid &g = *host.grid;
    host.parent.show();
    g.setFocus();
    int moves = 0;
    // The callback captures nothing, so the count is kept in a dynamic property of the grid, which
    // reads as 0 until it is set.
    g.m_pfnCellChanged = [](CColorGrid *grid, int, int) { grid->setProperty("moves", grid->property("moves").toInt() + 1); };
    bool reachedDialog = false;
    QObject::connect(&g, &CGrid::dialogCommand, [&](bool ok) { reachedDialog = ok; });
    int c = 0, r = 0;
    const std::pair<int, int> expected[] = {{1, 2}, {2, 1}, {2, 2}};
    for (const auto &[ec, er] : expected) {
        g.OnChar('\r', Qt::NoModifier);
        g.GetCurrentCell(c, r);
        EXPECT_EQ(c, ec);
        EXPECT_EQ(r, er);
    }
    moves = g.property("moves").toInt();
    EXPECT_GE(moves, 3);
    EXPECT_FALSE(reachedDialog);
    g.OnChar('\r', Qt::NoModifier);
    EXPECT_TRUE(reachedDialog);

    // Shift+Enter goes back up; at the first navigable cell it does nothing in the grid.
    g.OnChar('\r', Qt::ShiftModifier);
    g.GetCurrentCell(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    g.OnChar('\r', Qt::ShiftModifier);
    g.GetCurrentCell(c, r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 2);
    g.MoveToCell(1, 1);
    reachedDialog = false;
    g.OnChar('\r', Qt::ShiftModifier);
    g.GetCurrentCell(c, r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
}

TEST(ColorGrid, ReadOnlyGridIgnoresPressesAndLeavesTheTabOrder)
{
    Host host;
    host.make();
    CColorGrid &g = *host.grid;
    host.parent.show();
    g.SetReadOnly(1);
    EXPECT_EQ(g.focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(g.focusPolicy() & Qt::ClickFocus, 0);
    g.MoveToCell(1, 1);
    // Passes rows 0 and 1 with a line of 1 after each, then 5 more to land inside row 2. Likewise
    // 40 + 1 + 40 + 1 + 5 = 87 lies in column 2.
    const int row = g.GetRowHeight(0) + 1 + g.GetRowHeight(1) + 1 + 5;
    const int col = 40 + 1 + 40 + 1 + 5;
    click(&g, QPoint(col, row));
    int c = 0, r = 0;
    g.GetCurrentCell(c, r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    g.SetReadOnly(0);
    click(&g, QPoint(col, row));
    g.GetCurrentCell(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 2);
    // A press on a fixed cell is ignored even when editable.
    click(&g, QPoint(5, 5));
    g.GetCurrentCell(c, r);
    EXPECT_EQ(c, 2);
}

// CellColors is asked for the current cell's colours both times. Slot 7 is the highlight
// background, and it gives way to the cell's own colours once the selection is hidden.
TEST(ColorGrid, HiddenSelectionDrawsTheCurrentCellInItsOwnColours)
{
    Host host;
    host.make();
    CColorGrid &g = *host.grid;
    g.SetCellTextColor(1, 1, rgb(255, 0, 0));
    platform::dc::ColorRef back = 0, text = 0;
    g.CellColors(1, 1, true, back, text);
    EXPECT_EQ(back, g.GetColor(7));
    g.HideSelection();
    g.CellColors(1, 1, true, back, text);
    EXPECT_EQ(back, g.GetCellBackColor(1, 1));
    EXPECT_EQ(text, rgb(255, 0, 0));
    EXPECT_EQ(g.IsHighlighting(), 0);
}

TEST(ColorGrid, FitWindowMeasuresColumnsAndRows)
{
    Host host;
    host.make(3, 2, 1, 1);
    CColorGrid &g = *host.grid;
    g.FitWindow(3);
    int w = g.GetColumnLineWidth(0) + 2 * g.BorderWidth();
    for (int c = 0; c < 3; ++c)
        w += g.GetColumnWidth(c) + g.GetColumnLineWidth(c + 1);
    int h = g.GetRowLineWidth(0) + 2 * g.BorderWidth();
    for (int r = 0; r < 2; ++r)
        h += g.GetRowHeight(r) + g.GetRowLineWidth(r + 1);
    EXPECT_EQ(g.width(), w);
    EXPECT_EQ(g.height(), h);
}
