/*
 * Shows one child page at a time under a tab bar and moves the keyboard focus along with the page.
 * Tab clicks arrive through OnCurrentChanged, while SetCurPage and SwitchPage change the tab
 * themselves; both ways end in HideCurrentPage followed by ShowPage, which must run in that order
 * because the first records whether the focus was inside the old page. A list of live instances
 * and a single application event filter are shared: the newest instance gets the Ctrl+Tab keys,
 * and the last one destroyed removes the filter.
 */
#include "calc/ui/CPropertySheetTab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <algorithm>

namespace {

// Ctrl+Tab and Ctrl+Shift+Tab for the most recently attached instance.
class KeyFilter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier))
            return false;
        CPropertySheetTab *tab = CPropertySheetTab::Current();
        if (!tab)
            return false;
        // Qt sends ShortcutOverride ahead of the key press for the same stroke, so switching on
        // both could move two pages.
        if (event->type() == QEvent::ShortcutOverride)
            return false;
        const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        // Any index from 0 up swallows the key, even at the first or last page where nothing
        // moves. A negative result, from a disabled control or one without pages, lets the key
        // travel on.
        return tab->SwitchPage(shift) >= 0;
    }
};

std::vector<CPropertySheetTab *> &instances()
{
    static std::vector<CPropertySheetTab *> list;
    return list;
}

KeyFilter *&keyFilter()
{
    static KeyFilter *filter = nullptr;
    return filter;
}

bool focusIsTabStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

}

CPropertySheetTab::CPropertySheetTab(QWidget *parent) : QWidget(parent)
{
    m_tabBar = new QTabBar(this);
    m_tabBar->setDrawBase(true);
    m_tabBar->move(0, 0);
    connect(m_tabBar, &QTabBar::currentChanged, this, &CPropertySheetTab::OnCurrentChanged);

    instances().push_back(this);
    // Installing a filter needs the application object, so without one the instance is listed but
    // no filter is made; a later instance tries again.
    if (!keyFilter() && qApp) {
        keyFilter() = new KeyFilter;
        qApp->installEventFilter(keyFilter());
    }
}

CPropertySheetTab::~CPropertySheetTab()
{
    auto &list = instances();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty() && keyFilter()) {
        if (qApp)
            qApp->removeEventFilter(keyFilter());
        delete keyFilter();
        keyFilter() = nullptr;
    }
}

CPropertySheetTab *CPropertySheetTab::Current()
{
    return instances().empty() ? nullptr : instances().back();
}

bool CPropertySheetTab::HasKeyFilter()
{
    return keyFilter() != nullptr;
}

void CPropertySheetTab::ComputePageRect()
{
    const int barHeight = m_tabBar->sizeHint().height();
    m_tabBar->resize(width(), barHeight);
    // Leaves a margin of 2 pixels on each side below the bar: a control of 200 by 150 with a bar
    // of 24 gives a page at (2, 26) of 196 by 122. The lower limit of 0 covers a control smaller
    // than its bar.
    m_pageRect = QRect(2, barHeight + 2, std::max(0, width() - 4), std::max(0, height() - barHeight - 4));
    m_pageRectSet = 1;
}

void CPropertySheetTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_pageRectSet)
        return;
    ComputePageRect();
    for (int i = 0; i < m_pageCount; ++i)
        m_pages[i]->setGeometry(m_pageRect);
}

int CPropertySheetTab::AddPage(QWidget *page, const QString &title)
{
    if (!page || m_pageCount >= kMaxPages)
        return -1;
    // The first tab added becomes current at once and emits currentChanged while its page is not
    // yet in m_pages; the flag makes OnCurrentChanged ignore that.
    m_switching = true;
    const int index = m_tabBar->addTab(title);
    m_switching = false;
    if (!m_pageRectSet)
        ComputePageRect();
    // Reparenting hides a widget in Qt, so the geometry and the show or hide follow it.
    if (page->parentWidget() != this)
        page->setParent(this);
    m_pages[m_pageCount] = page;
    page->setGeometry(m_pageRect);
    if (m_pageCount == 0) {
        page->show();
        m_shown = 0;
    } else {
        page->hide();
    }
    ++m_pageCount;
    return index;
}

int CPropertySheetTab::GetCurSel() const
{
    return m_tabBar->currentIndex();
}

QWidget *CPropertySheetTab::GetPage(int index) const
{
    return index >= 0 && index < m_pageCount ? m_pages[index] : nullptr;
}

void CPropertySheetTab::HideCurrentPage()
{
    QWidget *page = GetPage(m_shown);
    if (!page)
        return;
    QWidget *focus = QApplication::focusWidget();
    // Must be read before the page is hidden, since hiding takes the focus away from its children.
    // ShowPage uses the value once and clears it.
    m_focusInPage = focus && page->isAncestorOf(focus) ? 1 : 0;
    page->hide();
    m_shown = -1;
}

void CPropertySheetTab::ShowPage(int index)
{
    QWidget *page = GetPage(index);
    if (!page)
        return;
    page->show();
    m_shown = index;
    if (!m_focusInPage)
        return;
    m_focusInPage = 0;
    QWidget *first = page->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QWidget *target = nullptr;
    // The first direct child gets the focus if it is a tab stop; otherwise the focus chain is
    // followed from it. That chain is circular and runs through the whole window, hence the
    // ancestor test and the stop on returning to the first child. If nothing suits, the tab bar
    // takes the focus.
    if (first && focusIsTabStop(first)) {
        target = first;
    } else if (first) {
        // The page's next tab stop after its first child.
        for (QWidget *w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && focusIsTabStop(w) && w->isEnabled() && w->isVisibleTo(page)) {
                target = w;
                break;
            }
        }
    }
    if (target && target->isEnabled() && focusIsTabStop(target))
        target->setFocus(Qt::TabFocusReason);
    else
        m_tabBar->setFocus(Qt::TabFocusReason);
}

int CPropertySheetTab::SetCurPage(int index)
{
    const int previous = GetCurSel();
    if (index < 0 || index >= m_pageCount)
        return previous;
    HideCurrentPage();
    // Keeps OnCurrentChanged out while the tab moves, as the pages are hidden and shown here.
    m_switching = true;
    m_tabBar->setCurrentIndex(index);
    m_switching = false;
    ShowPage(index);
    return previous;
}

int CPropertySheetTab::SwitchPage()
{
    return SwitchPage(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
}

int CPropertySheetTab::SwitchPage(bool shift)
{
    if (!isEnabled() || (parentWidget() && !parentWidget()->isEnabled()))
        return -1;
    const int current = GetCurSel();
    int next = current;
    if (shift && current > 0)
        next = current - 1;
    else if (!shift && current < m_pageCount - 1)
        next = current + 1;
    // At either end the index stays as it was, so the page is not hidden and shown again for
    // nothing.
    if (next == current)
        return current;
    SetCurPage(next);
    return next;
}

void CPropertySheetTab::OnCurrentChanged(int index)
{
    // A click on a tab: the old page goes, the new one comes.
    if (m_switching)
        return;
    // The tab bar already reports the new index by now; the old page is found through m_shown
    // instead.
    HideCurrentPage();
    ShowPage(index);
}
