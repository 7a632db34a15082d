// A dialog's tab control used as a light property sheet: child pages are
// shown by the tab selection, the focus follows the page, and Ctrl+Tab or
// Ctrl+Shift+Tab switch pages from anywhere in the program through one
// application-wide key filter shared by all instances.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QTabBar;

class CPropertySheetTab : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxPages = 10;

    explicit CPropertySheetTab(QWidget *parent = nullptr);
    ~CPropertySheetTab() override;

    // Adds a page (made a child of the tab control) with its tab; returns
    // its index, or -1 when the control holds its ten pages already.
    int AddPage(QWidget *page, const QString &title);
    // Returns the previously selected index.
    int SetCurPage(int index);
    // One page to the right, or to the left with Shift; -1 when the tab
    // control or its window is disabled. Pages do not wrap around.
    int SwitchPage();
    int SwitchPage(bool shift);

    int GetCurSel() const;
    int GetPageCount() const { return m_pageCount; }
    QWidget *GetPage(int index) const;
    QRect GetPageRect() const { return m_pageRect; }
    QTabBar *TabBar() const { return m_tabBar; }

    // The instance the key filter serves: the most recently attached one.
    static CPropertySheetTab *Current();
    // True while the shared key filter is installed.
    static bool HasKeyFilter();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void HideCurrentPage();
    void ShowPage(int index);
    void OnCurrentChanged(int index);
    void ComputePageRect();

    int m_focusInPage = 0;
    int m_pageRectSet = 0;
    QWidget *m_pages[kMaxPages] = {};
    int m_pageCount = 0;
    QRect m_pageRect;

    QTabBar *m_tabBar = nullptr;
    int m_shown = -1;
    bool m_switching = false;
};
