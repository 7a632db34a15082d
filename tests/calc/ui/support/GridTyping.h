// Typing into a grid as the user does: a click on the cell (press and
// release where the cell is drawn), then the keys, then Enter or an arrow
// to move on. No key the user would not press is sent.
#pragma once

#include "calc/ui/CGrid.h"
#include "calc/ui/CGridEdit.h"

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

namespace marlotest {

// Where the cell is drawn in the grid widget (the union of the points that
// hit it); empty when it is not in view.
inline QRect cellArea(CGrid &grid, int column, int row)
{
    QRect area;
    const QSize client = grid.ClientSize();
    for (int y = 0; y < client.height(); ++y)
        for (int x = 0; x < client.width(); ++x) {
            int c = -1, r = -1;
            if (grid.HitTest(x, y, c, r) && c == column && r == row)
                area |= QRect(x + grid.BorderWidth(), y + grid.BorderWidth(), 1, 1);
        }
    return area;
}

inline void clickCell(CGrid &grid, int column, int row)
{
    const QRect area = cellArea(grid, column, row);
    ASSERT_FALSE(area.isEmpty()) << "cell " << column << "," << row << " not in view";
    QWidget *target = &grid;
    QPoint at = area.center();
    // The editor lies over the current cell: the click lands on it.
    if (QWidget *child = grid.childAt(at)) {
        at = child->mapFrom(&grid, at);
        target = child;
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

// The window's own focus widget is used: it is set whether or not the
// window has been activated yet.
// Clicks the cell (unless its editor already has the focus, as on the
// first cell when the dialog opens), types the text and leaves the cell
// with Enter (Up on the last row, where Enter would end the dialog).
inline void typeInCell(CGrid &grid, int column, int row, const QString &text)
{
    int c = -1, r = -1;
    grid.GetCurrentCell(c, r);
    CGridEdit *editor = grid.GetCurrentEditor();
    if (c != column || r != row || !editor || grid.window()->focusWidget() != editor)
        clickCell(grid, column, row);
    grid.GetCurrentCell(c, r);
    ASSERT_EQ(c, column);
    ASSERT_EQ(r, row);
    QWidget *focus = grid.window()->focusWidget();
    ASSERT_TRUE(focus == &grid || (focus && grid.isAncestorOf(focus)));
    for (const QChar ch : text) {
        // Beyond ASCII a key carries its character as its text (as a kana
        // keyboard or an input method's direct keys do).
        if (ch.unicode() < 0x80)
            QTest::keyClick(grid.window()->focusWidget(), ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, grid.window()->focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::keyClick(grid.window()->focusWidget(), row + 1 < grid.GetRows() ? Qt::Key_Return : Qt::Key_Up);
    QApplication::processEvents();
}

}
