/*
 * Checks the grid's model through direct calls, without sending events or showing a window: sizes,
 * scroll bar state, merging, row changes, cell texts, lists, colours and navigation. Host makes a
 * parent widget with a fixed pixel font and a grid as its child; make() then creates the table, by
 * default 13 columns and 7 rows with 2 columns and 1 row fixed, and has to run before the model is
 * used. Expected positions follow from the font height and the one-pixel lines between cells. Many
 * of the changing calls answer 1 when done and 0 when refused.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>

#include "calc/ui/CGrid.h"
#include "calc/ui/CGridEdit.h"

namespace {

struct Host {
    QWidget parent;
    CGrid *grid = nullptr;
    explicit Host(int pixelHeight = 12)
    {
        QFont font("IPAGothic");
        font.setPixelSize(pixelHeight);
        parent.setFont(font);
        parent.resize(600, 400);
        grid = new CGrid(&parent);
    }
    // 13 columns of 40 pixels, 7 rows, 2 fixed columns, 1 fixed row.
    void make(int w = 300, int h = 100, int columns = 13, int rows = 7, int fixedColumns = 2, int fixedRows = 1)
    {
        // Create takes over this width, so it must be set first. A failed ASSERT on the next line
        // leaves make() but not the test that called it.
        grid->m_defaultColumnWidth = 40;
        ASSERT_EQ(grid->Create(QRect(0, 0, w, h), &parent, 1001, columns, rows, fixedColumns, fixedRows), 1);
    }
};

TEST(GridModel, CreationSetsDefaultsAndCurrentCell)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    int c = -1, r = -1;
    g.GetCurrentCell(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g.GetFontHeight(), 12);
    EXPECT_EQ(g.GetRowHeight(0), 16); // font height + 4
    EXPECT_EQ(g.GetColumnWidth(12), 40);
    EXPECT_EQ(g.GetColumnWidth(13), 0);
    // There is one more line than there are columns: 13 is still valid, while 14 gives -1.
    EXPECT_EQ(g.GetColumnLineWidth(13), 1);
    EXPECT_EQ(g.GetColumnLineWidth(14), -1);
    EXPECT_EQ(g.GetRowLineWidth(-1), -1);
    EXPECT_EQ(g.GetLeftColumn(), 2);
    EXPECT_EQ(g.GetTopRow(), 1);
    int l, t, rr, b;
    g.GetSelection(l, t, rr, b);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(rr, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(g.GetMainFont().height, -12);
    // The script font is 8 here, not half of 12; a 20 pixel font gives 10, its half. A negative
    // height means character height in the Windows font convention.
    EXPECT_EQ(g.GetScriptFont().height, -8);
    EXPECT_EQ(g.GetScriptFont().width, 0);
    // Too wide and too high for the window: both bars.
    EXPECT_EQ(g.GetScrollBarState(), 3);
}

TEST(GridModel, ScriptFontHalvesLargeFonts)
{
    Host host(20);
    host.make();
    EXPECT_EQ(host.grid->GetScriptFont().height, -10);
    EXPECT_EQ(host.grid->GetRowHeight(3), 24);
}

TEST(GridModel, ScrollBarStatesFollowTheTableSize)
{
    // Table 13 x 41 + 1 = 534 wide, 7 x 17 + 1 = 120 high.
    struct Case {
        // State 0 is the horizontal bar alone, not the lack of bars, which is -1.
        int w, h, state;
    } cases[] = {
        {800, 400, -1}, // fits
        {800, 100, 1},  // too high only
        {300, 400, 0},  // too wide only
        {300, 100, 3},  // both
    };
    for (const Case &k : cases) {
        Host host;
        host.make(k.w, k.h);
        EXPECT_EQ(host.grid->GetScrollBarState(), k.state) << k.w << "x" << k.h;
    }
}

TEST(GridModel, ColumnWidthRefusedWhenAColumnNoLongerFits)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    // The two fixed columns take 2 * 41 = 82 pixels; 82 + 250 = 332 exceeds the window's 300,
    // while 82 + 100 = 182 fits.
    EXPECT_EQ(g.SetColumnWidth(5, 250), 0);
    EXPECT_EQ(g.GetColumnWidth(5), 40);
    EXPECT_EQ(g.SetColumnWidth(5, 40), 0); // unchanged
    EXPECT_EQ(g.SetColumnWidth(5, -1), 0);
    EXPECT_EQ(g.SetColumnWidth(13, 10), 0);
    EXPECT_EQ(g.SetColumnWidth(5, 100), 1);
    EXPECT_EQ(g.GetColumnWidth(5), 100);
    EXPECT_EQ(g.GetSpanWidth(5, 3), 100);
    EXPECT_EQ(g.SetRowHeight(2, 0), 0);
    // The fixed row takes 17, and 17 + 90 = 107 exceeds the window's 100.
    EXPECT_EQ(g.SetRowHeight(2, 90), 0); // taller than the window allows
    EXPECT_EQ(g.SetRowHeight(2, 30), 1);
    EXPECT_EQ(g.GetSpanHeight(7, 2), 30);
}

TEST(GridModel, MergeSpansRefusalsAndHitTest)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    ASSERT_EQ(g.MergeCells(0, 1, 0, 3), 1);
    // Three rows and the two lines between them make 50, held by the block's first cell. A cell
    // covered below it reports height 0 but keeps its width, because the block is one column wide.
    EXPECT_EQ(g.GetSpanHeight(0, 1), 16 * 3 + 2);
    EXPECT_EQ(g.GetSpanHeight(0, 2), 0);
    EXPECT_EQ(g.GetSpanWidth(0, 2), 40);
    struct Refused {
        int c0, r0, c1, r1;
    } refused[] = {
        {0, 2, 1, 2},   // covers a merged cell
        {0, 3, 0, 4},   // likewise
        {3, 3, 3, 3},   // a single cell
        {4, 3, 3, 3},   // empty
        {12, 1, 13, 1}, // outside
        {1, 1, 2, 1},   // straddles fixed and scrollable columns
        {3, 0, 3, 1},   // straddles fixed and scrollable rows
    };
    for (const Refused &k : refused)
        EXPECT_EQ(g.MergeCells(k.c0, k.r0, k.c1, k.r1), 0) << k.c0 << "," << k.r0 << "-" << k.c1 << "," << k.r1;
    // Row 2 starts at y = 17 + 17.
    int c = -1, r = -1;
    ASSERT_EQ(g.HitTest(10, 40, c, r), 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 1);
    // A block across columns and rows.
    ASSERT_EQ(g.MergeCells(3, 2, 4, 3), 1);
    EXPECT_EQ(g.GetSpanWidth(3, 2), 81);
    EXPECT_EQ(g.GetSpanHeight(3, 2), 33);
    // A covered cell loses its width if it lies right of the block's first column and its height
    // if it lies below the first row; (4, 3) loses both.
    EXPECT_EQ(g.GetSpanWidth(4, 2), 0);
    EXPECT_EQ(g.GetSpanHeight(3, 3), 0);
    EXPECT_EQ(g.GetSpanWidth(4, 3), 0);
    EXPECT_EQ(g.GetSpanHeight(4, 3), 0);
    EXPECT_EQ(g.IsNavigableCell(4, 3), 0);
    // Column 4 starts at 82 + 41 = 123, row 3 at 17 + 34 = 51.
    ASSERT_EQ(g.HitTest(130, 55, c, r), 1);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(g.HitTest(2000, 55, c, r), 0);
}

TEST(GridModel, RowCountKeepsTextsAndRefusesTooFew)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    for (int r = 0; r < 7; ++r)
        g.SetCellText(3, r, "t" + std::to_string(r));
    // One fixed row needs at least one more beside it, so 1 is refused; asking for the present 7
    // counts as done.
    EXPECT_EQ(g.SetRowCount(1), 0);
    EXPECT_EQ(g.SetRowCount(7), 1);
    ASSERT_EQ(g.SetRowCount(10), 1);
    EXPECT_EQ(g.GetRows(), 10);
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(g.CellText(3, r), "t" + std::to_string(r));
    EXPECT_EQ(g.CellText(3, 9), "");
    EXPECT_EQ(g.GetRowHeight(9), 16);
    EXPECT_EQ(g.GetSpanWidth(3, 9), 40);
    g.SetCurrentCell(3, 9);
    ASSERT_EQ(g.SetRowCount(4), 1);
    int c, r;
    g.GetCurrentCell(c, r);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(g.CellText(3, 3), "t3");
}

TEST(GridModel, DeleteAndMoveRows)
{
    Host host;
    host.make(600, 300);
    CGrid &g = *host.grid;
    for (int r = 0; r < 7; ++r)
        g.SetCellText(2, r, std::to_string(r));
    ASSERT_EQ(g.SetRowHeight(5, 30), 1);
    // Middle rows: the later rows move up with their heights.
    ASSERT_EQ(g.DeleteRows(2, 2), 1);
    EXPECT_EQ(g.GetRows(), 5);
    EXPECT_EQ(g.CellText(2, 2), "4");
    EXPECT_EQ(g.CellText(2, 3), "5");
    EXPECT_EQ(g.GetRowHeight(3), 30);
    EXPECT_EQ(g.GetSpanHeight(2, 3), 30);
    // The last rows.
    ASSERT_EQ(g.DeleteRows(3, 2), 1);
    EXPECT_EQ(g.GetRows(), 3);
    EXPECT_EQ(g.CellText(2, 2), "4");
    // Refusals: out of range, too many, fewer than fixed rows + 1 left.
    EXPECT_EQ(g.DeleteRows(3, 1), 0);
    EXPECT_EQ(g.DeleteRows(1, 3), 0);
    EXPECT_EQ(g.DeleteRows(0, 3), 0);
    EXPECT_EQ(g.DeleteRows(1, -1), 0);
    // Moves copy and keep the source rows.
    ASSERT_EQ(g.SetRowCount(6), 1);
    for (int r = 0; r < 6; ++r)
        g.SetCellText(4, r, std::string(1, char('a' + r)));
    // The arguments are target row, source row and count: b, c, d from rows 1 to 3 go to rows 2 to
    // 4, and e is overwritten. A plain top-down copy would read rows already written and give b,
    // b, b.
    ASSERT_EQ(g.MoveRows(2, 1, 3), 1); // overlapping, downward
    EXPECT_EQ(g.CellText(4, 1), "b");
    EXPECT_EQ(g.CellText(4, 2), "b");
    EXPECT_EQ(g.CellText(4, 3), "c");
    EXPECT_EQ(g.CellText(4, 4), "d");
    EXPECT_EQ(g.CellText(4, 5), "f");
    EXPECT_EQ(g.MoveRows(2, 2, 1), 0);
    EXPECT_EQ(g.MoveRows(4, 1, 3), 0);
    EXPECT_EQ(g.MoveRows(1, 2, -1), 0);
}

TEST(GridModel, CellValuesByFormat)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    // A leading + in the format refuses negative values and prints no sign; a refused value leaves
    // the text alone. The d format cuts off the fraction, so -12.9 gives -12. The width is a
    // minimum: 99.9996 in 5.3f becomes 100.000, seven characters. 12.25 is exact in binary, and
    // the tie goes to the even digit, 12.2. An empty format and 16s give six decimals.
    struct Case {
        const char *format;
        double value;
        int result;
        const char *text;
    } cases[] = {
        {"6.3f", 1.5, 1, "1.500"},   {"6.3f", -0.25, 1, "-0.250"}, {"d", 12.9, 1, "12"},
        {"d", -12.9, 1, "-12"},      {"+6.3f", 2.0, 1, "2.000"},   {"+6.3f", -1.0, 0, "old"},
        {"+d", -3.0, 0, "old"},      {"", 2.5, 1, "2.500000"},     {"16s", 1.0, 1, "1.000000"},
        {"4.1f", 12.25, 1, "12.2"},  {"5.3f", 99.9996, 1, "100.000"},
    };
    for (const Case &k : cases) {
        g.SetCellText(5, 3, "old");
        g.SetEditFormat(5, 3, k.format);
        EXPECT_EQ(g.SetCellValue(5, 3, k.value), k.result) << k.format << " " << k.value;
        EXPECT_EQ(g.CellText(5, 3), k.text) << k.format << " " << k.value;
    }
    EXPECT_EQ(g.SetCellValue(13, 0, 1), 0);
    g.SetEditFormat(5, 3, "6.3f");
    EXPECT_EQ(g.CommitCellText(5, 3, "1.5"), 1);
    EXPECT_EQ(g.CellText(5, 3), "1.500");
    // With a number format the typed text is read as a number, and abc counts as 0; with the empty
    // format below, the text is stored as it stands.
    EXPECT_EQ(g.CommitCellText(5, 3, "abc"), 1);
    EXPECT_EQ(g.CellText(5, 3), "0.000");
    g.SetEditFormat(5, 3, "");
    EXPECT_EQ(g.CommitCellText(5, 3, "abc"), 1);
    EXPECT_EQ(g.CellText(5, 3), "abc");
}

TEST(GridModel, NavigationSkipsInactiveAndCoveredCells)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    g.SetCellKind(3, 2, CGrid::KindInactive);
    ASSERT_EQ(g.MergeCells(4, 2, 5, 2), 1);
    // The answer is a column for Left and Right and a row for Up and Down. With no further cell in
    // that direction the starting index comes back; Home, which is no arrow key, gives 0.
    EXPECT_EQ(g.NextCell(2, 2, Qt::Key_Right), 4);
    EXPECT_EQ(g.NextCell(4, 2, Qt::Key_Right), 6);
    EXPECT_EQ(g.NextCell(6, 2, Qt::Key_Left), 4);
    EXPECT_EQ(g.NextCell(2, 2, Qt::Key_Left), 2); // not into the fixed columns
    EXPECT_EQ(g.NextCell(3, 1, Qt::Key_Down), 3);
    EXPECT_EQ(g.NextCell(3, 3, Qt::Key_Up), 1);
    EXPECT_EQ(g.NextCell(12, 2, Qt::Key_Right), 12);
    EXPECT_EQ(g.NextCell(3, 3, Qt::Key_Home), 0);
    EXPECT_EQ(g.IsTextCell(3, 2), 0);
    g.SetCellKind(3, 2, CGrid::KindTextList);
    EXPECT_EQ(g.IsTextCell(3, 2), 1);
}

TEST(GridModel, ListsToggleAndListIndex)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    EXPECT_EQ(g.AddList("a\nb", 11), 0); // below the font height
    const int three = g.AddList("one\ntwo\nthree", 60);
    const int single = g.AddList("only", 20);
    EXPECT_EQ(three, 1);
    EXPECT_EQ(single, 2);
    g.SetCellList(4, 2, three);
    // A text has to equal a whole item: tw is the beginning of two and still gives -1.
    struct Case {
        const char *text;
        int index;
    } cases[] = {{"one", 0}, {"two", 1}, {"three", 2}, {"tw", -1}, {"four", -1}};
    for (const Case &k : cases) {
        g.SetCellText(4, 2, k.text);
        EXPECT_EQ(g.GetListIndex(4, 2), k.index) << k.text;
    }
    EXPECT_EQ(g.GetListIndex(5, 2), -1); // no list
    g.SetCellKind(4, 2, CGrid::KindToggle);
    g.SetCellText(4, 2, "x");
    // A text outside the list, such as x, becomes the first item; after that the toggle switches
    // between the first two items and does not go on to three.
    g.ToggleCell(4, 2);
    EXPECT_EQ(g.CellText(4, 2), "one");
    g.ToggleCell(4, 2);
    EXPECT_EQ(g.CellText(4, 2), "two");
    g.ToggleCell(4, 2);
    EXPECT_EQ(g.CellText(4, 2), "one");
    g.SetCellList(5, 2, single);
    g.ToggleCell(5, 2);
    EXPECT_EQ(g.CellText(5, 2), "only");
}

TEST(GridModel, ColoursAlignmentsAndSelection)
{
    Host host;
    host.make();
    CGrid &g = *host.grid;
    const auto yellow = platform::dc::rgb(255, 255, 0);
    const auto old = g.GetColor(2);
    EXPECT_EQ(g.SetColor(2, yellow), old);
    EXPECT_EQ(g.GetColor(2), yellow);
    EXPECT_EQ(g.SetColor(9, 123u), 123u);
    EXPECT_EQ(g.GetColor(6), platform::dc::rgb(255, 0, 0));
    EXPECT_EQ(g.SetCellAlignment(3, 3, 2), 1);
    EXPECT_EQ(g.SetCellAlignment(3, 3, 3), 0);
    EXPECT_EQ(g.GetCellAlignment(3, 3), 2);
    g.SetColumnAlignment(6, 4);
    EXPECT_EQ(g.GetCellAlignment(6, 0), 4);
    ASSERT_EQ(g.MergeCells(7, 2, 8, 2), 1);
    EXPECT_EQ(g.SetCellAlignment(8, 2, 1), 0);
    g.SetSelection(2, 1, 4, 3);
    int ec, er;
    g.GetMovingEnd(ec, er);
    EXPECT_EQ(ec, 4);
    EXPECT_EQ(er, 3);
    EXPECT_EQ(g.IsCellSelected(3, 2, true), 1);
    EXPECT_EQ(g.IsCellSelected(5, 2, true), 0);
    // The current text cell shows its editor, not a highlight.
    EXPECT_EQ(g.IsCellSelected(2, 1, true), 0);
    // With false the selected block alone decides, so the current text cell counts again.
    EXPECT_EQ(g.IsCellSelected(2, 1, false), 1);
    g.SetCellKind(2, 1, CGrid::KindList);
    EXPECT_EQ(g.IsCellSelected(2, 1, true), 1);
    EXPECT_EQ(g.SetCurrentCell(13, 1), 0);
}

}

#include <QFrame>

namespace {

TEST(GridModel, CreateFromControlTakesTheFramesPlace)
{
    QWidget dialog;
    QFont font("IPAGothic");
    font.setPixelSize(12);
    dialog.setFont(font);
    auto *frame = new QFrame(&dialog);
    frame->setObjectName("1055");
    frame->setGeometry(20, 30, 250, 120);
    CGrid grid(&dialog);
    // An unknown control name is refused and leaves the grid able to be created by the next call.
    EXPECT_EQ(grid.CreateFromControl(&dialog, "9999", 4, 12, 3, 2), 0);
    ASSERT_EQ(grid.CreateFromControl(&dialog, "1055", 4, 12, 3, 2), 1);
    EXPECT_EQ(grid.geometry(), QRect(20, 30, 250, 120));
    EXPECT_EQ(grid.parentWidget(), &dialog);
    EXPECT_TRUE(frame->isHidden());
    int c, r;
    grid.GetCurrentCell(c, r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 2);
}

}
