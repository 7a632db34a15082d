/*
 * Checks that the status bar shows help for whichever control has the keyboard focus, on a real
 * dialog with buttons, entry fields and a fake grid. Most tests build a HelpDialog, move the focus
 * with its focus() and call OnTimer() themselves, so the result does not hang on the clock; one
 * lets the real timer run instead. The text comes from the help set on the control or, failing
 * that, from a table keyed by control id. It is looked up again when the focus or the grid cell
 * has changed since the last tick, so the order of focus moves and ticks matters in these tests.
 */
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>

#include "calc/model/CUnitString.h"
#include "calc/ui/CEnterCombo.h"
#include "calc/ui/CEnterNum.h"
#include "calc/ui/CStatusHelp.h"
#include "calc/ui/CTimerStatus.h"
#include "platform/sjis/Sjis.h"

namespace {

using platform::sjis::fromUtf8;

// A stand-in for a grid: a widget with help text, a current cell and an
// in-place editor child.
class FakeGrid : public QWidget, public CStatusHelp
{
public:
    explicit FakeGrid(QWidget *parent) : QWidget(parent), editor(new QLineEdit(this)) { setFocusPolicy(Qt::StrongFocus); }
    QLineEdit *editor;
    int row = 0;
    int col = 0;
};

// Tells the base class which cell of a FakeGrid is current. For any other widget it returns false
// and leaves row and col untouched.
class GridAwareStatus : public CTimerStatus
{
protected:
    bool GetGridCell(QWidget *widget, int &row, int &col) const override
    {
        // FakeGrid has no Q_OBJECT macro, so qobject_cast cannot recognise it.
        auto *grid = dynamic_cast<FakeGrid *>(widget);
        if (!grid)
            return false;
        row = grid->row;
        col = grid->col;
        return true;
    }
};

// The member order matters: dialog comes first because the widgets take it as parent, and status
// comes last so that it is destroyed before the dialog would delete it as a child.
struct HelpDialog {
    QDialog dialog;
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QPushButton *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    CEnterNum *number = new CEnterNum(&dialog);
    CEnterCombo *combo = new CEnterCombo(&dialog);
    QLineEdit *plain = new QLineEdit(&dialog);
    FakeGrid *grid = new FakeGrid(&dialog);
    GridAwareStatus status;

    HelpDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        for (QWidget *w : std::initializer_list<QWidget *>{ok, cancel, number, combo, plain, grid})
            layout->addWidget(w);
        // Ids 1 and 2 have entries in the help table from the start; 1999 has none until a test
        // adds it.
        CTimerStatus::SetControlId(ok, 1);
        CTimerStatus::SetControlId(cancel, 2);
        CTimerStatus::SetControlId(plain, 1999);
        combo->addItem(QStringLiteral("125"));
        combo->Setup(125, "%3d", 0, 999);
        combo->SetHelpText(fromUtf8(u8"鉄筋の間隔"));
        dialog.show();
        // A widget gets the application's focus while its window is the active one, so this must
        // precede every focus() call.
        QApplication::setActiveWindow(&dialog);
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(status.Create(&dialog));
    }

    void focus(QWidget *w)
    {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
};

}

TEST(CStatusHelp, SetAndClear)
{
    CStatusHelp help;
    EXPECT_EQ(help.GetHelpText(), nullptr);
    help.SetHelpText("abc");
    ASSERT_NE(help.GetHelpText(), nullptr);
    EXPECT_STREQ(help.GetHelpText(), "abc");
    // The cast selects the pointer overload, where null means no help; a std::string cannot be
    // made from null.
    help.SetHelpText(static_cast<const char *>(nullptr));
    EXPECT_EQ(help.GetHelpText(), nullptr);
    help.SetHelpText(static_cast<const char *>("x"));
    EXPECT_STREQ(help.GetHelpText(), "x");
}

TEST(CTimerStatus, ShowsTheHelpOfTheFocusedControl)
{
    HelpDialog d;
    EXPECT_EQ(d.status.parentWidget(), &d.dialog);
    EXPECT_EQ(d.status.GetPaneText(), "");

    d.focus(d.ok);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), fromUtf8(u8"データを保存してウィンドウを閉じます。[Enter] [ Space ] key"));
    d.focus(d.cancel);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), fromUtf8(u8"データを破棄してウィンドウを閉じます。[ Space ] key"));

    // A range prompt built as the dialogs build it: the SI format "%3.0f"
    // and the limit 999 put two blanks before the 0.
    CUnitString si;
    const std::string prompt = "  0" + fromUtf8(u8"～") + "999" + fromUtf8(u8"の範囲で入力してください。");
    d.number->SetDouble(10, si.m_format[8], 0, si.m_limit[0]);
    d.number->SetHelpText(prompt);
    d.focus(d.number);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), prompt);

    // The edit part of a combo box shows the combo's help.
    d.combo->GetEdit()->setFocus();
    QApplication::processEvents();
    // Either widget may report the focus, so focus(), which insists on one exact widget, is not
    // used here.
    ASSERT_TRUE(QApplication::focusWidget() == d.combo->GetEdit() || QApplication::focusWidget() == d.combo);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), fromUtf8(u8"鉄筋の間隔"));

    // Neither own help nor a table entry: empty.
    d.focus(d.plain);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "");

    // A table entry added by a dialog.
    CTimerStatus::AddHelpString(1999, "help 1999");
    // The focus must leave the plain field for one tick, otherwise the new entry would not be
    // looked up.
    d.focus(d.number);
    d.status.OnTimer();
    d.focus(d.plain);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "help 1999");
}

TEST(CTimerStatus, TextChangesOnlyWhenTheFocusMoves)
{
    HelpDialog d;
    d.number->SetHelpText("first");
    d.focus(d.number);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "first");
    d.number->SetHelpText("second");
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "first");
    // Without the tick on the other control the bar would not notice that the focus had been away.
    d.focus(d.ok);
    d.status.OnTimer();
    d.focus(d.number);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "second");
}

TEST(CTimerStatus, GridCellsChangeTheText)
{
    HelpDialog d;
    d.grid->SetHelpText("cell 0 0");
    d.focus(d.grid->editor);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "cell 0 0");
    // Same cell: the owner's new text waits for the next cell.
    d.grid->SetHelpText("cell 1 0");
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "cell 0 0");
    // A new row counts as a move although the focus stays in the editor.
    d.grid->row = 1;
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "cell 1 0");
    // The grid itself with the focus.
    d.grid->SetHelpText("grid");
    d.focus(d.grid);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "cell 1 0"); // same grid, same cell
    d.grid->col = 2;
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), "grid");
    d.focus(d.ok);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), fromUtf8(u8"データを保存してウィンドウを閉じます。[Enter] [ Space ] key"));
}

TEST(CTimerStatus, FocusInAnotherWindowKeepsTheText)
{
    HelpDialog d;
    d.focus(d.cancel);
    d.status.OnTimer();
    QDialog other;
    auto *edit = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    d.status.OnTimer();
    EXPECT_EQ(d.status.GetPaneText(), fromUtf8(u8"データを破棄してウィンドウを閉じます。[ Space ] key"));
}

TEST(CTimerStatus, TheTimerTicksEvery100Ms)
{
    HelpDialog d;
    auto *timer = d.status.findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
    d.focus(d.ok);
    QEventLoop loop;
    // 350 ms leaves room for three ticks of 100 ms; OnTimer() is not called by hand here.
    QTimer::singleShot(350, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(d.status.GetPaneText(), fromUtf8(u8"データを保存してウィンドウを閉じます。[Enter] [ Space ] key"));
}

TEST(CTimerStatus, CreateNeedsADialog)
{
    CTimerStatus status;
    EXPECT_FALSE(status.Create(nullptr));
    // Without a layout the bar is placed along the bottom edge.
    QDialog dialog;
    dialog.resize(300, 200);
    CTimerStatus bar;
    ASSERT_TRUE(bar.Create(&dialog));
    dialog.show();
    QApplication::processEvents();
    // QRect::bottom() is top + height - 1, so a bar flush with the edge of a 200 pixel dialog ends
    // at 199.
    EXPECT_EQ(bar.geometry().bottom(), dialog.height() - 1);
    EXPECT_EQ(bar.width(), 300);
}
