// The grid's keys through the real widget, as a user presses them: each
// step is a key press and release on the focus widget, and the grid is
// checked for its current cell, its selection and its scroll position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "calc/ui/CGrid.h"
#include "calc/ui/CGridEdit.h"
#include "calc/ui/CGridList.h"

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kBoth = Qt::ShiftModifier | Qt::ControlModifier;

// 9 columns and 14 rows (one fixed of each) in a window that shows 4 by 8
// of them. Toggle cells, so that the grid itself keeps the focus; a few
// inactive ones and a merged block to step over.
struct KeyGrid {
    QWidget window;
    CGrid *grid = nullptr;
    QLineEdit *after = nullptr;
    KeyGrid()
    {
        QFont font("IPAGothic");
        font.setPixelSize(12);
        window.setFont(font);
        window.resize(420, 260);
        grid = new CGrid(&window);
        grid->m_defaultColumnWidth = 60;
        EXPECT_EQ(grid->Create(QRect(10, 10, 330, 170), &window, 1, 9, 14, 1, 1), 1);
        after = new QLineEdit(&window);
        after->setGeometry(10, 200, 100, 20);
        const int onOff = grid->AddList("ON\nOFF", 40);
        for (int c = 1; c < 9; ++c)
            for (int r = 1; r < 14; ++r) {
                grid->SetCellKind(c, r, CGrid::KindToggle);
                grid->SetCellList(c, r, onOff);
            }
        grid->SetCellKind(1, 3, CGrid::KindInactive);
        grid->SetCellKind(1, 13, CGrid::KindInactive);
        grid->SetCellKind(8, 2, CGrid::KindInactive);
        grid->MergeCells(3, 5, 4, 6);
        grid->show();
        window.show();
        grid->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void press(int key, Qt::KeyboardModifiers mods)
    {
        QWidget *focus = window.focusWidget();
        ASSERT_NE(focus, nullptr);
        // No event loop between the keys: an open list would lose its
        // window's activation to the offscreen platform there.
        QTest::keyClick(focus, Qt::Key(key), mods);
    }
};

struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    int column, row;                    // current cell
    int left, top, right, bottom;       // selection
    int leftColumn, topRow;             // scroll position
};

void expectSteps(KeyGrid &g, const std::vector<Step> &steps)
{
    int n = 0;
    for (const Step &s : steps) {
        g.press(s.key, s.mods);
        int c, r, l, t, rr, b;
        g.grid->GetCurrentCell(c, r);
        g.grid->GetSelection(l, t, rr, b);
        const std::string where = "step " + std::to_string(n++);
        EXPECT_EQ(c, s.column) << where;
        EXPECT_EQ(r, s.row) << where;
        EXPECT_EQ(l, s.left) << where;
        EXPECT_EQ(t, s.top) << where;
        EXPECT_EQ(rr, s.right) << where;
        EXPECT_EQ(b, s.bottom) << where;
        EXPECT_EQ(g.grid->GetLeftColumn(), s.leftColumn) << where;
        EXPECT_EQ(g.grid->GetTopRow(), s.topRow) << where;
    }
}

}

TEST(GridKeys, PlainKeysMoveTheCurrentCellAndScrollItIntoView)
{
    KeyGrid g;
    expectSteps(g, {
        {Qt::Key_Up, kNone, 1, 1, 1, 1, 1, 1, 1, 1}, // the edges: nothing moves
        {Qt::Key_Left, kNone, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Down, kNone, 1, 2, 1, 2, 1, 2, 1, 1},
        {Qt::Key_Down, kNone, 1, 4, 1, 4, 1, 4, 1, 1}, // over the inactive cell
        {Qt::Key_End, kNone, 8, 4, 8, 4, 8, 4, 5, 1},
        {Qt::Key_Right, kNone, 8, 4, 8, 4, 8, 4, 5, 1},
        {Qt::Key_Home, kNone, 1, 4, 1, 4, 1, 4, 1, 1},
        {Qt::Key_PageDown, kNone, 1, 11, 1, 11, 1, 11, 1, 1}, // the view's top row stays in view
        {Qt::Key_PageDown, kNone, 1, 12, 1, 12, 1, 12, 1, 1},
        {Qt::Key_PageDown, kNone, 1, 12, 1, 12, 1, 12, 1, 1},
        {Qt::Key_Down, kNone, 1, 12, 1, 12, 1, 12, 1, 6}, // the last row is inactive
        {Qt::Key_End, kNone, 8, 12, 8, 12, 8, 12, 5, 6},
        {Qt::Key_Up, kNone, 8, 11, 8, 11, 8, 11, 5, 6},
        {Qt::Key_PageUp, kNone, 8, 4, 8, 4, 8, 4, 5, 1},
        {Qt::Key_PageUp, kNone, 8, 1, 8, 1, 8, 1, 5, 1},
        {Qt::Key_PageUp, kNone, 8, 1, 8, 1, 8, 1, 5, 1},
        {Qt::Key_Right, kNone, 8, 1, 8, 1, 8, 1, 5, 1},
        {Qt::Key_Right, kNone, 8, 1, 8, 1, 8, 1, 5, 1},
        {Qt::Key_Down, kNone, 8, 3, 8, 3, 8, 3, 5, 1},
        {Qt::Key_Down, kNone, 8, 4, 8, 4, 8, 4, 5, 1},
        {Qt::Key_Right, kNone, 8, 4, 8, 4, 8, 4, 5, 1},
        {Qt::Key_Up, kNone, 8, 3, 8, 3, 8, 3, 5, 1},
        {Qt::Key_Left, kNone, 7, 3, 7, 3, 7, 3, 5, 1},
    });
}

TEST(GridKeys, CtrlKeysJumpAndPageSideways)
{
    KeyGrid g;
    expectSteps(g, {
        {Qt::Key_End, kCtrl, 8, 13, 8, 13, 8, 13, 5, 6},
        {Qt::Key_Home, kCtrl, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Down, kCtrl, 1, 12, 1, 12, 1, 12, 1, 6},
        {Qt::Key_Up, kCtrl, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Right, kCtrl, 2, 1, 2, 1, 2, 1, 1, 1},
        {Qt::Key_PageDown, kCtrl, 5, 1, 5, 1, 5, 1, 4, 1},
        {Qt::Key_PageDown, kCtrl, 8, 1, 8, 1, 8, 1, 5, 1},
        {Qt::Key_PageDown, kCtrl, 8, 1, 8, 1, 8, 1, 5, 1},
        {Qt::Key_PageUp, kCtrl, 5, 1, 5, 1, 5, 1, 2, 1},
        {Qt::Key_PageUp, kCtrl, 2, 1, 2, 1, 2, 1, 1, 1},
        {Qt::Key_PageUp, kCtrl, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Left, kCtrl, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Down, kCtrl, 1, 12, 1, 12, 1, 12, 1, 6},
        {Qt::Key_Right, kCtrl, 2, 12, 2, 12, 2, 12, 1, 6},
        {Qt::Key_Up, kCtrl, 2, 1, 2, 1, 2, 1, 1, 1},
    });
}

TEST(GridKeys, ShiftKeysMoveTheMovingEndAndKeepTheCurrentCell)
{
    KeyGrid g;
    expectSteps(g, {
        {Qt::Key_Down, kShift, 1, 1, 1, 1, 1, 2, 1, 1},
        {Qt::Key_Down, kShift, 1, 1, 1, 1, 1, 4, 1, 1},
        {Qt::Key_Right, kBoth, 1, 1, 1, 1, 2, 4, 1, 1},
        {Qt::Key_Up, kShift, 1, 1, 1, 1, 2, 3, 1, 1},
        {Qt::Key_Up, kShift, 1, 1, 1, 1, 2, 2, 1, 1},
        {Qt::Key_Up, kShift, 1, 1, 1, 1, 2, 1, 1, 1},
        {Qt::Key_End, kShift, 1, 1, 1, 1, 8, 1, 5, 1},
        {Qt::Key_Home, kShift, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_PageDown, kShift, 1, 1, 1, 1, 1, 8, 1, 6},
        {Qt::Key_PageDown, kShift, 1, 1, 1, 1, 1, 13, 1, 6},
        {Qt::Key_PageDown, kShift, 1, 1, 1, 1, 1, 13, 1, 6},
        {Qt::Key_PageUp, kShift, 1, 1, 1, 1, 1, 6, 1, 1},
        {Qt::Key_Down, kBoth, 1, 1, 1, 1, 1, 13, 1, 6},
        {Qt::Key_Up, kBoth, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Right, kBoth, 1, 1, 1, 1, 2, 1, 1, 1},
        {Qt::Key_Right, kBoth, 1, 1, 1, 1, 3, 1, 1, 1},
        {Qt::Key_Left, kBoth, 1, 1, 1, 1, 2, 1, 1, 1},
        {Qt::Key_PageDown, kBoth, 1, 1, 1, 1, 5, 1, 4, 1},
        {Qt::Key_PageDown, kBoth, 1, 1, 1, 1, 8, 1, 5, 1},
        {Qt::Key_PageUp, kBoth, 1, 1, 1, 1, 5, 1, 2, 1},
        {Qt::Key_End, kBoth, 1, 1, 1, 1, 8, 13, 5, 6},
        {Qt::Key_Home, kBoth, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Right, kShift, 1, 1, 1, 1, 2, 1, 1, 1},
        {Qt::Key_Left, kShift, 1, 1, 1, 1, 1, 1, 1, 1},
        {Qt::Key_Down, kNone, 1, 2, 1, 2, 1, 2, 1, 1},
    });
}

// An open list takes the arrows, the pages, and (for a list-only cell) Home
// and End; Left and Right close it and move on.
TEST(GridKeys, AnOpenListTakesTheArrowsAndPages)
{
    KeyGrid g;
    const int items = g.grid->AddList("i0\ni1\ni2\ni3\ni4\ni5\ni6\ni7\ni8\ni9", 64);
    g.grid->SetCellKind(2, 1, CGrid::KindList);
    g.grid->SetCellList(2, 1, items);
    g.grid->SetCellText(2, 1, "i2");
    struct ListStep {
        int key;
        Qt::KeyboardModifiers mods;
        int listState, selected;
        const char *text;
        int column;
    } steps[] = {
        {Qt::Key_Right, kNone, 0, -2, "i2", 2},
        {Qt::Key_Down, Qt::AltModifier, 2, 2, "i2", 2},
        {Qt::Key_Down, kNone, 2, 3, "i3", 2},
        {Qt::Key_Down, kNone, 2, 4, "i4", 2},
        {Qt::Key_Up, kNone, 2, 3, "i3", 2},
        {Qt::Key_End, kNone, 2, 9, "i9", 2},
        {Qt::Key_Home, kNone, 2, 0, "i0", 2},
        {Qt::Key_PageDown, kNone, 2, 4, "i4", 2},
        {Qt::Key_PageUp, kShift, 2, 0, "i0", 2}, // the modifiers do not count
        {Qt::Key_Right, kNone, 0, -2, "i0", 3},
    };
    int n = 0;
    for (const ListStep &s : steps) {
        g.press(s.key, s.mods);
        int c, r;
        g.grid->GetCurrentCell(c, r);
        CGridList *list = g.grid->GetOpenList();
        const int selected = list ? list->GetCurSel() : -2;
        const std::string where = "step " + std::to_string(n++);
        EXPECT_EQ(g.grid->GetListState(), s.listState) << where;
        EXPECT_EQ(selected, s.selected) << where;
        EXPECT_EQ(g.grid->CellText(2, 1), s.text) << where;
        EXPECT_EQ(c, s.column) << where;
        EXPECT_EQ(r, 1) << where;
    }
}

// In a text cell the editor has the keys: F2 and Delete are its own, typed
// characters go into it, a key it leaves alone (Ctrl+Space) does nothing,
// and Left and Right move on only from the ends of its text.
TEST(GridKeys, TheEditorKeepsTheKeysOfItsText)
{
    KeyGrid g;
    for (int c = 5; c <= 7; ++c)
        for (int r = 1; r < 14; ++r)
            g.grid->SetCellKind(c, r, CGrid::KindText);
    g.grid->SetCellText(6, 1, "xyz");
    g.grid->SetCellText(7, 1, "abc");
    g.press(Qt::Key_End, kNone);
    g.press(Qt::Key_Left, kNone);
    struct TextStep {
        int key;
        Qt::KeyboardModifiers mods;
        const char *shown;
        int column;
    } steps[] = {
        {Qt::Key_F2, kNone, "abc", 7},
        {Qt::Key_Delete, kNone, "", 7},
        {Qt::Key_Q, kNone, "q", 7},
        {Qt::Key_Space, kCtrl, "q", 7},
        {Qt::Key_Home, kNone, "q", 7},
        {Qt::Key_Delete, kNone, "", 7},
        {Qt::Key_A, kNone, "a", 7},
        {Qt::Key_Left, kNone, "a", 7},
        {Qt::Key_Left, kNone, "xyz", 6},
        {Qt::Key_Right, kNone, "xyz", 6},
        {Qt::Key_Right, kNone, "a", 7},
    };
    int n = 0;
    for (const TextStep &s : steps) {
        g.press(s.key, s.mods);
        int c, r;
        g.grid->GetCurrentCell(c, r);
        CGridEdit *edit = g.grid->GetCurrentEditor();
        const std::string where = "step " + std::to_string(n++);
        EXPECT_EQ(g.window.focusWidget(), edit) << where;
        EXPECT_EQ(edit->GetText(), s.shown) << where;
        EXPECT_EQ(c, s.column) << where;
    }
    EXPECT_EQ(g.grid->CellText(7, 1), "a");
}
