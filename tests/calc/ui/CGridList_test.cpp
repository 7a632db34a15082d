/*
 * Drives a live grid with Qt key and mouse events and checks its drop-down lists, scrolling and
 * block selection. Lists supplies an active dialog with one ten-item list shared by two cells: (1,
 * 1) has a text editor beside the list, (2, 2) takes list items alone. Events go out through
 * sendEvent, which returns after the receiver has handled them, so results can be read on the next
 * line. The list state is 0 when closed, 1 while the drop button is held, 3 once the pointer is
 * dragged off it, and 2 when the list is open for choosing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

#include "calc/ui/CGrid.h"
#include "calc/ui/CGridEdit.h"
#include "calc/ui/CGridList.h"

namespace {

// The focus widget is looked up for each key, so keys follow the focus wherever the grid puts it.
// A failed ASSERT here returns from this helper alone, and the calling test goes on.
void key(int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
{
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, code, mods, text);
    QCoreApplication::sendEvent(target, &press);
}

class CountingGrid : public CGrid {
public:
    using CGrid::CGrid;
    int endEdits = 0;

protected:
    void OnEndEdit() override { ++endEdits; }
};

struct Lists {
    QDialog window;
    CountingGrid *grid = nullptr;
    int ten = 0;
    Lists()
    {
        QFont font("IPAGothic");
        font.setPixelSize(12);
        window.setFont(font);
        window.resize(500, 300);
        grid = new CountingGrid(&window);
        // Set before Create, which gives the columns their width: with 80 plus a line of 1, column
        // 1 starts at x 81 and column 2 at 162.
        grid->m_defaultColumnWidth = 80;
        EXPECT_EQ(grid->Create(QRect(10, 10, 420, 150), &window, 1, 4, 6, 1, 1), 1);
        std::string items;
        for (int i = 0; i < 10; ++i)
            items += (i ? "\n" : "") + std::string("item") + char('0' + i);
        // The drop height is in pixels, so a throwaway list measures the item height first. Four
        // items plus a border pixel above and below make 4 * itemHeight + 2, which leaves six of
        // the ten items to scroll.
        const int itemHeight = [&] {
            CGridList probe(grid, {"x"}, 0, 0, grid->GetMainFont(), QRect(0, 0, 50, 100));
            return probe.GetItemHeight();
        }();
        ten = grid->AddList(items, 4 * itemHeight + 2);
        grid->SetCellKind(1, 1, CGrid::KindTextList);
        grid->SetCellList(1, 1, ten);
        grid->SetCellKind(2, 2, CGrid::KindList);
        grid->SetCellList(2, 2, ten);
        grid->show();
        window.show();
        // Without an active window QApplication::focusWidget() can be null, and key() would have
        // no target.
        QApplication::setActiveWindow(&window);
        grid->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

TEST(GridList, AddListRefusesADropBelowTheFontHeight)
{
    Lists l;
    EXPECT_EQ(l.grid->AddList("a\nb", 11), 0);
    // The font is 12 pixels high, so 11 is refused with 0 and 12 is just enough. The new number
    // follows ten directly: the refused call used none up.
    EXPECT_EQ(l.grid->AddList("a\nb", 12), l.ten + 1);
}

TEST(GridList, AltDownOpensWithAScrollBarAndPagesByFour)
{
    Lists l;
    key(Qt::Key_Down, Qt::AltModifier);
    CGridList *list = l.grid->GetOpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(l.grid->GetListState(), 2);
    EXPECT_EQ(list->GetCount(), 10);
    EXPECT_EQ(list->GetVisibleCount(), 4);
    EXPECT_TRUE(list->HasScrollBar());
    EXPECT_EQ(list->GetCurSel(), -1);
    key(Qt::Key_PageDown); // from none: the last item
    EXPECT_EQ(list->GetCurSel(), 9);
    key(Qt::Key_PageUp);
    // A page is the four visible items: 9 to 5, 5 to 1, and then 1 - 4 stops at 0 instead of
    // clearing the selection.
    EXPECT_EQ(list->GetCurSel(), 5);
    key(Qt::Key_PageUp);
    EXPECT_EQ(list->GetCurSel(), 1);
    key(Qt::Key_PageUp);
    EXPECT_EQ(list->GetCurSel(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(list->GetCurSel(), 4);
    // Scrolling goes just far enough to show item 4 at the bottom: 4 - 4 + 1 = 1.
    EXPECT_EQ(list->GetTopItem(), 1);
    // The kind-1 cell's editor shows the chosen item, modified.
    EXPECT_EQ(l.grid->GetCurrentEditor()->GetText(), "item4");
    // Enter closes the list and takes the editor's text unchanged.
    key(Qt::Key_Return);
    EXPECT_EQ(l.grid->GetOpenList(), nullptr);
    EXPECT_EQ(l.grid->GetListState(), 0);
    EXPECT_EQ(l.grid->endEdits, 1);
    EXPECT_EQ(l.grid->CellText(1, 1), "item4");
    // Queued events run first. QDialog starts with result 0 and accept() would set 1, so a default
    // action set off by Enter would show in the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(l.window.result(), 0); // the dialog did not see that Enter
}

TEST(GridList, TypingScrollsToThePrefixAndClearsTheSelection)
{
    Lists l;
    key(Qt::Key_Down, Qt::AltModifier);
    CGridList *list = l.grid->GetOpenList();
    ASSERT_NE(list, nullptr);
    key(Qt::Key_Down);
    EXPECT_EQ(list->GetCurSel(), 0);
    CGridEdit *edit = l.grid->GetCurrentEditor();
    edit->selectAll();
    key(Qt::Key_I, Qt::NoModifier, "I");
    key(Qt::Key_T, Qt::NoModifier, "t");
    key(Qt::Key_E, Qt::NoModifier, "e");
    key(Qt::Key_M, Qt::NoModifier, "m");
    key(Qt::Key_7, Qt::NoModifier, "7");
    EXPECT_EQ(edit->GetText(), "Item7");
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetTopItem(), 6); // item7 as high as the range allows
    // Up from no selection: the item with that beginning.
    key(Qt::Key_Up);
    EXPECT_EQ(list->GetCurSel(), 7);
    // Tab closes the list and reports the end of the edit.
    key(Qt::Key_Tab);
    EXPECT_EQ(l.grid->GetOpenList(), nullptr);
    EXPECT_EQ(l.grid->endEdits, 1);
}

TEST(GridList, ListOnlyCellsTakeTheItemAndEscapeCloses)
{
    Lists l;
    l.grid->SetCurrentCell(2, 2);
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(l.grid->GetOpenList(), nullptr);
    key(Qt::Key_End);
    // In a list-only cell a key selection goes into the cell at once, while the list is still
    // open. Escape later closes the list without bringing back an earlier text.
    EXPECT_EQ(l.grid->CellText(2, 2), "item9");
    key(Qt::Key_Home);
    EXPECT_EQ(l.grid->CellText(2, 2), "item0");
    key(Qt::Key_Escape);
    EXPECT_EQ(l.grid->GetOpenList(), nullptr);
    EXPECT_EQ(l.grid->CellText(2, 2), "item0");
    EXPECT_EQ(l.grid->GetListIndex(2, 2), 0);
}

TEST(GridList, PressOnAnotherCellsButtonMovesThereAndOpens)
{
    Lists l;
    // Cell (2, 2): x 162-242 in the client, y 34-50; one border pixel.
    const QPointF at(2 + 162 + 40, 1 + 34 + 8);
    // Less the border pixel the point is client (203, 42), near the middle of cell (2, 2). The
    // current cell is still (1, 1), so one press has to both move and open.
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l.grid, &press);
    int c, r;
    l.grid->GetCurrentCell(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 2);
    ASSERT_NE(l.grid->GetOpenList(), nullptr);
    EXPECT_EQ(l.grid->GetListState(), 1);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l.grid, &release);
    EXPECT_EQ(l.grid->GetListState(), 2);
    // A press and release on the third item applies it.
    CGridList *list = l.grid->GetOpenList();
    const QPointF item(10, 1 + 2 * list->GetItemHeight() + 2);
    QMouseEvent listPress(QEvent::MouseButtonPress, item, item, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &listPress);
    QMouseEvent listRelease(QEvent::MouseButtonRelease, item, item, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &listRelease);
    QCoreApplication::processEvents();
    EXPECT_EQ(l.grid->GetOpenList(), nullptr);
    EXPECT_EQ(l.grid->CellText(2, 2), "item2");
    EXPECT_EQ(l.grid->endEdits, 1);
}

TEST(GridScroll, ThumbToTheLastPositionShowsTheLastColumnsWholly)
{
    QWidget parent;
    QFont font("IPAGothic");
    font.setPixelSize(12);
    parent.setFont(font);
    // Declared after parent, so it is destroyed first and leaves the parent's child list; in the
    // other order parent would delete a stack object.
    CGrid grid(&parent);
    grid.m_defaultColumnWidth = 50;
    ASSERT_EQ(grid.Create(QRect(0, 0, 200, 120), &parent, 1, 12, 20, 1, 1), 1);
    grid.OnScroll(false, CGrid::SbBottom, 0, false);
    EXPECT_EQ(grid.GetLastVisibleColumn(), 11);
    // Client width 200 - 2 - bar; 50 + 1 fixed, then columns of 51: two fit.
    const int client = grid.ClientSize().width();
    // Example: a bar of 16 leaves a client of 182; (182 - 51) / 51 = 2 whole columns, so the left
    // column is 12 - 2 = 10, with 11 beside it.
    EXPECT_EQ(grid.GetLeftColumn(), 12 - (client - 51) / 51);
    grid.OnScroll(false, CGrid::SbTop, 0, false);
    EXPECT_EQ(grid.GetLeftColumn(), 1);
    grid.OnScroll(true, CGrid::SbLineDown, 0, false);
    EXPECT_EQ(grid.GetTopRow(), 2);
    grid.OnScroll(true, CGrid::SbLineUp, 0, false);
    grid.OnScroll(true, CGrid::SbLineUp, 0, false);
    EXPECT_EQ(grid.GetTopRow(), 1);
    const int lastShown = grid.GetLastVisibleRow();
    grid.OnScroll(true, CGrid::SbPageDown, 0, false);
    EXPECT_EQ(grid.GetTopRow(), lastShown + 1);
    grid.OnScroll(true, CGrid::SbPageUp, 0, false);
    EXPECT_EQ(grid.GetTopRow(), 1);
    // 1000 is far beyond the 20 rows and is cut to a position that shows the last row, 19.
    grid.OnScroll(true, CGrid::SbThumbPosition, 1000, false);
    EXPECT_EQ(grid.GetLastVisibleRow(), 19);
}

}

namespace {

TEST(GridList, SpaceAndDoubleClickToggle)
{
    Lists l;
    const int yesNo = l.grid->AddList("yes\nno", 20);
    l.grid->SetCellKind(3, 3, CGrid::KindToggle);
    l.grid->SetCellList(3, 3, yesNo);
    l.grid->SetCellText(3, 3, "yes");
    l.grid->SetCurrentCell(3, 3);
    key(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(l.grid->CellText(3, 3), "no");
    EXPECT_EQ(l.grid->endEdits, 1);
    // Cell (3, 3): x 243-323 in the client, y 51-67.
    const QPointF at(1 + 250, 1 + 55);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l.grid, &dbl);
    EXPECT_EQ(l.grid->CellText(3, 3), "yes");
    EXPECT_EQ(l.grid->endEdits, 2);
}

}

namespace {

TEST(GridList, DragFromTheButtonIntoTheListAppliesTheItem)
{
    Lists l;
    // The drop button of the current cell (1, 1): the right end of x 81-161, y 17-33.
    const QPointF button(1 + 155, 1 + 25);
    QMouseEvent press(QEvent::MouseButtonPress, button, button, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l.grid, &press);
    ASSERT_EQ(l.grid->GetListState(), 1);
    CGridList *list = l.grid->GetOpenList();
    ASSERT_NE(list, nullptr);
    auto move = [&](QPointF local) {
        QMouseEvent ev(QEvent::MouseMove, local, l.grid->mapToGlobal(local), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(l.grid, &ev);
    };
    move(QPointF(1 + 100, 1 + 25)); // off the button
    EXPECT_EQ(l.grid->GetListState(), 3);
    // The list's geometry is read as screen coordinates. The drag events keep going to the grid,
    // so the point is mapped back into the grid's own coordinates before sending, even though it
    // lies over the list.
    const QPoint itemGlobal = list->geometry().topLeft() + QPoint(10, 1 + list->GetItemHeight() + 2);
    move(QPointF(l.grid->mapFromGlobal(itemGlobal)));
    EXPECT_EQ(l.grid->GetListState(), 2);
    EXPECT_EQ(list->GetCurSel(), 1);
    const QPointF releaseAt = QPointF(l.grid->mapFromGlobal(itemGlobal));
    QMouseEvent release(QEvent::MouseButtonRelease, releaseAt, l.grid->mapToGlobal(releaseAt), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(l.grid, &release);
    EXPECT_EQ(l.grid->GetOpenList(), nullptr);
    EXPECT_EQ(l.grid->GetCurrentEditor()->GetText(), "item1");
    EXPECT_TRUE(l.grid->GetCurrentEditor()->isModified());
    EXPECT_EQ(l.grid->endEdits, 1);
}

}

namespace {

TEST(GridMouse, DraggingSelectsABlockAndScrollsAtTheEdge)
{
    QWidget parent;
    QFont font("IPAGothic");
    font.setPixelSize(12);
    parent.setFont(font);
    CGrid grid(&parent);
    grid.m_defaultColumnWidth = 50;
    ASSERT_EQ(grid.Create(QRect(0, 0, 300, 150), &parent, 1, 12, 20, 1, 1), 1);
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent ev(type, at, grid.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &ev);
    };
    // Press in (1, 1): client x 51-101, y 17-33.
    send(QEvent::MouseButtonPress, QPointF(1 + 60, 1 + 20), Qt::LeftButton);
    // Drag to (3, 4): x 153-203, y 68-84.
    send(QEvent::MouseMove, QPointF(1 + 160, 1 + 70), Qt::LeftButton);
    int l, t, r, b;
    grid.GetSelection(l, t, r, b);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(b, 4);
    // Beyond the right edge: the next column comes in.
    send(QEvent::MouseMove, QPointF(299, 1 + 70), Qt::LeftButton);
    grid.GetSelection(l, t, r, b);
    EXPECT_GT(r, 3);
    EXPECT_GT(grid.GetLeftColumn(), 1);
    send(QEvent::MouseButtonRelease, QPointF(299, 1 + 70), Qt::NoButton);
    int ec, er;
    grid.GetMovingEnd(ec, er);
    EXPECT_GE(ec, r);
    EXPECT_EQ(er, 4);
    int c, row;
    // The current cell is the fixed corner of the block and stays at (1, 1) while the opposite,
    // moving end travels.
    grid.GetCurrentCell(c, row);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(row, 1);
}

}

// Items are formula texts: "m^2" draws a small 2 and no "^", so its ink is
// narrower than that of "m2".
TEST(GridList, ItemsAreDrawnAsFormulaTexts)
{
    Lists l;
    CGridList list(l.grid, {"m^2", "m2"}, 0, 0, l.grid->GetMainFont(), QRect(0, 0, 80, 100));
    const QImage image = list.grab().toImage();
    const int h = list.GetItemHeight();
    // Scans the pixels of one item inside the one-pixel border and returns the rightmost dark
    // column and the topmost dark row, counted from the item's top. With no dark pixel right stays
    // -1 and top stays h.
    auto ink = [&](int item, int &right, int &top) {
        right = -1;
        top = h;
        for (int y = 1 + item * h; y < 1 + (item + 1) * h; ++y)
            for (int x = 1; x < image.width() - 1; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    right = std::max(right, x);
                    top = std::min(top, y - 1 - item * h);
                }
    };
    int scriptRight = 0, scriptTop = 0, plainRight = 0, plainTop = 0; // tops depend on the face
    ink(0, scriptRight, scriptTop);
    ink(1, plainRight, plainTop);
    // Guards the comparison below: an undrawn first item would give -1, which is less than any
    // drawn plainRight and would pass.
    ASSERT_GT(scriptRight, 0);
    EXPECT_LT(scriptRight, plainRight);
}
