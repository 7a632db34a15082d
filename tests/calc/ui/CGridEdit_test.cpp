/*
 * Drives a CGrid inside a shown dialog with synthetic key and mouse events, then checks the
 * editor's text, the cells' text, the current cell, the selection and the focus. The Editing
 * fixture activates the dialog and focuses the grid, which puts the editor on cell (1, 1). From
 * there key() and type() send to whichever widget holds the focus, so the fixture has to exist
 * before the first key. Typed text stays as typed in the editor until a move, a click or Tab
 * commits it in the cell's format.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "calc/ui/CGrid.h"
#include "calc/ui/CGridEdit.h"
#include "support/GridTyping.h"

namespace {

// Sends one press and release straight to the focus widget, without the window system. The ASSERT
// leaves only this helper, so a calling test runs on after a failure here.
void key(int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
{
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, code, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, mods, text);
    // The focus is read again because the press may have moved it, as Tab does; the release
    // belongs to the new holder.
    QCoreApplication::sendEvent(QApplication::focusWidget(), &release);
}

// Qt's codes for digits and Latin letters equal their upper-case character codes, so 'a' is sent
// as Key_A. The event's text keeps the original character, and with it the case.
void type(const QString &text)
{
    for (QChar ch : text) {
        int code = ch.toUpper().unicode();
        if (ch == QLatin1Char('.'))
            code = Qt::Key_Period;
        else if (ch == QLatin1Char('-'))
            code = Qt::Key_Minus;
        key(code, Qt::NoModifier, QString(ch));
    }
}

// One grid with a fixed column and row, which leaves columns 1 to 4 and rows 1 to 5 to move in.
// The window is the parent of both widgets and deletes them, so the pointers own nothing.
struct Editing {
    QDialog window;
    CGrid *grid = nullptr;
    QLineEdit *after = nullptr;
    Editing()
    {
        QFont font("IPAGothic");
        font.setPixelSize(12);
        window.setFont(font);
        window.resize(500, 300);
        grid = new CGrid(&window);
        // Set ahead of Create; the click test's step of 61 pixels per column rests on this width.
        grid->m_defaultColumnWidth = 60;
        EXPECT_EQ(grid->Create(QRect(10, 10, 400, 150), &window, 1, 5, 6, 1, 1), 1);
        after = new QLineEdit(&window);
        after->setGeometry(10, 200, 100, 20);
        grid->show();
        window.show();
        // QApplication::focusWidget() is null while no window of the application is active, and
        // key() would then have no target.
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        grid->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    std::string editorText() const { return grid->GetCurrentEditor()->GetText(); }
    void cell(int &c, int &r) const { grid->GetCurrentCell(c, r); }
};

TEST(GridEditing, FocusShowsTheEditorOnTheCurrentTextCell)
{
    Editing e;
    // The grid counts as focused although the focus widget is its editor, as the check below
    // shows.
    EXPECT_TRUE(e.grid->HasFocus());
    CGridEdit *edit = e.grid->GetCurrentEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->m_column, 1);
    EXPECT_EQ(edit->m_row, 1);
}

TEST(GridEditing, NumberFormatsFilterTypedKeys)
{
    struct Case {
        const char *format;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"6.3f", "1.2345", "1.234"},  // the fifth decimal key is dropped
        {"6.3f", "-1-.5.", "-1.5"},   // second minus and second point dropped
        {"6.3f", "12-", "12"},        // a minus after digits is no number
        {"+6.3f", "-2.5", "2.5"},     // never a minus
        {"d", "1a.2", "12"},          // no point, no letters
        {"5d", "1234567", "12345"},   // the width limits the length
        {"16s", "abcdefghijklmnopqrst", "abcdefghijklmnop"},
        {"", "x.-y", "x.-y"},
    };
    for (const Case &k : cases) {
        // A new dialog per case, so no text or format carries over from the one before.
        Editing e;
        e.grid->SetEditFormat(2, 2, k.format);
        e.grid->SetCurrentCell(2, 2);
        type(QString::fromLatin1(k.typed));
        EXPECT_EQ(e.editorText(), k.shown) << k.format << " " << k.typed;
        EXPECT_EQ(e.grid->CellText(2, 2), k.shown) << "uncommitted typing is the cell's text";
    }
}

TEST(GridEditing, NoWidthMeansNoLimitWhateverTheLastCell)
{
    // The limit of 3 belongs to (1, 1) and must be gone once the editor is on (1, 2), where seven
    // digits have to fit.
    Editing e;
    e.grid->SetEditFormat(1, 1, "3d");
    e.grid->SetEditFormat(1, 2, "d");
    key(Qt::Key_Down);
    type("1234567");
    EXPECT_EQ(e.editorText(), "1234567");
}

TEST(GridEditing, MovingCommitsFormattedTextAndEscapeKeepsIt)
{
    Editing e;
    e.grid->SetEditFormat(1, 1, "6.3f");
    type("1.5");
    key(Qt::Key_Down);
    // Three decimals in the format turn the typed 1.5 into 1.500 at the commit.
    EXPECT_EQ(e.grid->CellText(1, 1), "1.500");
    int c, r;
    e.cell(c, r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 2);
    // Typing then Escape: the dialog's cancel; no commit.
    bool ok = true;
    // Counted, so that a second emission for the same key would show.
    int commands = 0;
    QObject::connect(e.grid, &CGrid::dialogCommand, [&](bool isOk) {
        ok = isOk;
        ++commands;
    });
    type("zz");
    key(Qt::Key_Escape);
    EXPECT_EQ(commands, 1);
    EXPECT_FALSE(ok);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.window.result(), QDialog::Rejected);
}

TEST(GridEditing, EnterReachesTheDialog)
{
    Editing e;
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.window.result(), QDialog::Accepted);
}

TEST(GridEditing, RightAtTheEndMovesAndSelectsTheNextText)
{
    Editing e;
    e.grid->SetCellText(2, 1, "abc");
    type("x");
    key(Qt::Key_Right); // caret at the end: next cell
    int c, r;
    e.cell(c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(e.grid->CellText(1, 1), "x");
    CGridEdit *edit = e.grid->GetCurrentEditor();
    EXPECT_EQ(edit->GetText(), "abc");
    // The whole text is selected with the caret at its start, so the next Right still has text to
    // cross and stays in the cell.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    // Inside the text Right moves the caret only.
    key(Qt::Key_Right);
    e.cell(c, r);
    EXPECT_EQ(c, 2);
    key(Qt::Key_End);
    // From the end of "abc" the first Right goes to column 3. That cell is empty, so its caret is
    // already at the end and the second goes to 4; the third finds no further column.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    e.cell(c, r);
    EXPECT_EQ(c, 4);
    key(Qt::Key_Right); // last column: nothing moves
    e.cell(c, r);
    EXPECT_EQ(c, 4);
}

TEST(GridEditing, TabCommitsAndLeavesTheGrid)
{
    Editing e;
    e.grid->SetEditFormat(1, 1, "d");
    type("42");
    key(Qt::Key_Tab);
    EXPECT_EQ(e.grid->CellText(1, 1), "42");
    // The line edit was created after the grid and so follows it in the dialog's tab order.
    EXPECT_EQ(QApplication::focusWidget(), e.after);
    EXPECT_FALSE(e.grid->HasFocus());
}

TEST(GridEditing, NavigationKeys)
{
    Editing e;
    e.grid->SetCellKind(2, 1, CGrid::KindInactive);
    // Steps build on each other: each starts from the cell where the previous one ended, so a
    // changed row shifts the expectations after it.
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int column, row;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, 1},  // in the editor, caret at its end: moves
        {Qt::Key_End, Qt::ControlModifier, 4, 5},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {Qt::Key_Down, Qt::NoModifier, 1, 2},
        {Qt::Key_Down, Qt::ControlModifier, 1, 5},
        {Qt::Key_Up, Qt::ControlModifier, 1, 1},
        {Qt::Key_Right, Qt::ControlModifier, 3, 1}, // over the inactive cell
        {Qt::Key_Left, Qt::ControlModifier, 1, 1},
        {Qt::Key_PageDown, Qt::NoModifier, 1, 5},
        {Qt::Key_PageUp, Qt::NoModifier, 1, 1},
    };
    steps[0].column = 3; // the first Right skips the inactive cell
    for (const Step &s : steps) {
        key(s.key, s.mods);
        int c, r;
        e.cell(c, r);
        EXPECT_EQ(c, s.column) << "key " << s.key;
        EXPECT_EQ(r, s.row) << "key " << s.key;
    }
}

TEST(GridEditing, ShiftExtendsTheSelectionFromTheCurrentCell)
{
    Editing e;
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    // The selection now spans (1, 1) to (2, 3): two rows down and one column right of the current
    // cell, which stays put as the anchor.
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    int l, t, r, b;
    e.grid->GetSelection(l, t, r, b);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(b, 3);
    int c, row;
    e.cell(c, row);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(row, 1);
    key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    e.grid->GetSelection(l, t, r, b);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(b, 5);
    // A plain move collapses it.
    key(Qt::Key_Down);
    e.grid->GetSelection(l, t, r, b);
    // Down counts from the current cell (1, 1), not from the far corner (4, 5), and so ends on (1,
    // 2).
    EXPECT_EQ(l, 1);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 2);
}

TEST(GridEditing, PasteOnlyValidNumbers)
{
    Editing e;
    e.grid->SetEditFormat(1, 1, "6.3f");
    e.grid->SetCurrentCell(1, 1);
    CGridEdit *edit = e.grid->GetCurrentEditor();
    // A paste is taken whole or refused whole. Typing the same characters would only drop the
    // second point and leave 1.23.
    EXPECT_FALSE(edit->PasteText("1.2.3"));
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_TRUE(edit->PasteText("12.5"));
    EXPECT_EQ(edit->GetText(), "12.5");
    EXPECT_TRUE(edit->isModified());
}

TEST(GridEditing, ClickMovesTheCurrentCellAndCommits)
{
    Editing e;
    e.grid->SetEditFormat(1, 1, "6.3f");
    type("2");
    // Cell (3, 2): x from 1 + 61 * 3 = 184, y from 1 + 17 * 2 = 35 (widget coordinates).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(190, 40), QPointF(190, 40), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Sent to the grid itself, since the coordinates are the grid's; (190, 40) lies 6 and 5 pixels
    // inside the cell.
    QCoreApplication::sendEvent(e.grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(190, 40), QPointF(190, 40), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e.grid, &release);
    int c, r;
    e.cell(c, r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(e.grid->CellText(1, 1), "2.000");
}

}

namespace {

TEST(GridEditing, DestroyingAGridWhileItsEditorHasTheFocus)
{
    Editing e;
    type("12");
    ASSERT_EQ(QApplication::focusWidget(), e.grid->GetCurrentEditor());
    // Deleting a child takes it off its parent's list, so the window does not delete it again. The
    // pointer must not be used from here on.
    delete e.grid;
    // Moving the focus afterwards must work although its last holder, the editor, went with the
    // grid.
    e.after->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), e.after);
}

}

// Whichever way the user reaches a numeric cell, its text is selected, so
// that the digits typed replace it.
TEST(GridEditing, TypingAfterMovingToACellReplacesItsText)
{
    enum class Move { Down, Right, Click };
    for (Move move : {Move::Down, Move::Right, Move::Click}) {
        Editing e;
        for (int c = 1; c < 5; ++c)
            for (int r = 1; r < 6; ++r) {
                e.grid->SetEditFormat(c, r, "5.3f");
                // In this format the value reads 1.000, which already fills the width of 5. Typed
                // digits can only get in by replacing the selected text.
                e.grid->SetCellValue(c, r, 1.0);
            }
        int column = 1, row = 2;
        if (move == Move::Down) {
            key(Qt::Key_Down);
        } else if (move == Move::Right) {
            key(Qt::Key_End); // the caret to the end, then on to the next cell
            key(Qt::Key_Right);
            column = 2;
            row = 1;
        } else {
            column = 3;
            row = 3;
            marlotest::clickCell(*e.grid, column, row);
        }
        int c = 0, r = 0;
        e.cell(c, r);
        // Fatal, because typing into another cell would make the checks below meaningless.
        ASSERT_EQ(c, column);
        ASSERT_EQ(r, row);
        type(QStringLiteral("2.5"));
        EXPECT_EQ(e.editorText(), "2.5") << int(move);
        // Leaves the cell to commit it; the lowest row used is 3, so there is always a row below
        // to move to.
        key(Qt::Key_Down);
        EXPECT_EQ(e.grid->CellText(column, row), "2.500") << int(move);
    }
}
