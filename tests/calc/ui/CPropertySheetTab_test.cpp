/*
 * Checks how the tab control shows one page at a time, takes the keyboard focus along and ties one
 * key filter to the life of its instances. SheetDialog builds a shown, active dialog with two
 * pages of edits and an OK button outside them, and its ctrlTab sends a key press to the widget
 * that has the focus. The tests then compare the current page, the visible pages and the focus.
 * The filter and the current instance are static state, so a control left alive by one test would
 * upset the lifetime test.
 */
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>

#include "calc/ui/CPropertySheetTab.h"

namespace {

// dialog is declared first because the tab and the button are created with it as parent; it also
// deletes them, and the pages through the tab.
struct SheetDialog {
    QDialog dialog;
    CPropertySheetTab *tab = new CPropertySheetTab(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QWidget *pages[2];
    QLineEdit *first[2];
    QLineEdit *second[2];

    SheetDialog()
    {
        dialog.resize(400, 300);
        tab->setGeometry(0, 0, 400, 250);
        ok->setGeometry(10, 260, 80, 30);
        for (int i = 0; i < 2; ++i) {
            pages[i] = new QWidget(tab);
            // The second page starts with a label, so its first tab stop
            // is the edit after it.
            if (i == 1)
                new QLabel(QStringLiteral("label"), pages[i]);
            first[i] = new QLineEdit(pages[i]);
            second[i] = new QLineEdit(pages[i]);
            second[i]->move(0, 40);
        }
        // ASSERT macros return from the function and cannot be used in a constructor, hence
        // EXPECT. AddPage returns the zero-based index.
        EXPECT_EQ(tab->AddPage(pages[0], QStringLiteral("one")), 0);
        EXPECT_EQ(tab->AddPage(pages[1], QStringLiteral("two")), 1);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
    }

    // True when the key press was swallowed.
    static bool ctrlTab(bool shift)
    {
        QWidget *target = QApplication::focusWidget();
        // Qt reports Shift+Tab as Key_Backtab, so going back needs another key code as well as the
        // Shift modifier.
        QKeyEvent press(QEvent::KeyPress, shift ? Qt::Key_Backtab : Qt::Key_Tab,
                        shift ? (Qt::ControlModifier | Qt::ShiftModifier) : Qt::ControlModifier);
        // A new key event starts out accepted; it is cleared here so that acceptance afterwards
        // comes from a handler.
        press.ignore();
        QCoreApplication::sendEvent(target ? static_cast<QObject *>(target) : qApp, &press);
        return press.isAccepted();
    }
};

}

TEST(CPropertySheetTab, FirstPageShownAndPagesPlacedBelowTheTabs)
{
    SheetDialog d;
    EXPECT_EQ(d.tab->GetPageCount(), 2);
    EXPECT_EQ(d.tab->GetCurSel(), 0);
    EXPECT_TRUE(d.pages[0]->isVisible());
    EXPECT_FALSE(d.pages[1]->isVisible());
    EXPECT_EQ(d.pages[1]->parentWidget(), d.tab);
    EXPECT_EQ(d.pages[0]->geometry(), d.tab->GetPageRect());
    EXPECT_GE(d.tab->GetPageRect().top(), d.tab->TabBar()->height());
}

TEST(CPropertySheetTab, CtrlTabSwitchesAndTheFocusFollows)
{
    SheetDialog d;
    d.second[0]->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d.second[0]);

    d.ctrlTab(false);
    EXPECT_EQ(d.tab->GetCurSel(), 1);
    EXPECT_FALSE(d.pages[0]->isVisible());
    EXPECT_TRUE(d.pages[1]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.first[1]); // the first tab stop after the label

    // At the last page nothing changes; the key is still taken.
    EXPECT_EQ(d.tab->SwitchPage(false), 1);
    d.ctrlTab(false);
    EXPECT_EQ(d.tab->GetCurSel(), 1);

    // Going back puts the focus on the first edit, not on second[0], which had it when the page
    // was left.
    d.ctrlTab(true);
    EXPECT_EQ(d.tab->GetCurSel(), 0);
    EXPECT_TRUE(d.pages[0]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.first[0]);
    EXPECT_EQ(d.tab->SwitchPage(true), 0);
}

TEST(CPropertySheetTab, FocusOutsideThePagesStaysWhereItIs)
{
    SheetDialog d;
    d.ok->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d.ok);
    // The result is 0, the page that was current, rather than the new index 1.
    EXPECT_EQ(d.tab->SetCurPage(1), 0);
    EXPECT_EQ(QApplication::focusWidget(), d.ok);
    EXPECT_TRUE(d.pages[1]->isVisible());

    // A click on a tab hides the old page and shows the new one.
    d.tab->TabBar()->setCurrentIndex(0);
    EXPECT_TRUE(d.pages[0]->isVisible());
    EXPECT_FALSE(d.pages[1]->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.ok);
}

TEST(CPropertySheetTab, DisabledTabLetsTheKeyThrough)
{
    SheetDialog d;
    d.tab->setEnabled(false);
    // -1 tells a refused switch from one at the last page, which returns the unchanged index
    // instead.
    EXPECT_EQ(d.tab->SwitchPage(false), -1);
    EXPECT_EQ(d.tab->GetCurSel(), 0);
}

TEST(CPropertySheetTab, TheKeyFilterLivesWithTheInstances)
{
    EXPECT_FALSE(CPropertySheetTab::HasKeyFilter());
    {
        SheetDialog outer;
        EXPECT_TRUE(CPropertySheetTab::HasKeyFilter());
        EXPECT_EQ(CPropertySheetTab::Current(), outer.tab);
        {
            SheetDialog inner;
            EXPECT_EQ(CPropertySheetTab::Current(), inner.tab);
            inner.first[0]->setFocus();
            inner.ctrlTab(false);
            EXPECT_EQ(inner.tab->GetCurSel(), 1);
            EXPECT_EQ(outer.tab->GetCurSel(), 0);
        }
        // Destroying the inner control hands the current role back to the one still alive, and the
        // filter stays until the last is gone.
        EXPECT_EQ(CPropertySheetTab::Current(), outer.tab);
        EXPECT_TRUE(CPropertySheetTab::HasKeyFilter());
    }
    EXPECT_FALSE(CPropertySheetTab::HasKeyFilter());
    EXPECT_EQ(CPropertySheetTab::Current(), nullptr);
}

TEST(CPropertySheetTab, AtMostTenPages)
{
    CPropertySheetTab tab;
    for (int i = 0; i < CPropertySheetTab::kMaxPages; ++i)
        EXPECT_EQ(tab.AddPage(new QWidget(&tab), QStringLiteral("p")), i);
    // A refused page stays with the caller, so a unique_ptr holds it; the accepted ones are
    // children of tab and go with it.
    auto extra = std::make_unique<QWidget>();
    EXPECT_EQ(tab.AddPage(extra.get(), QStringLiteral("p")), -1);
    EXPECT_EQ(tab.GetPageCount(), CPropertySheetTab::kMaxPages);
}
