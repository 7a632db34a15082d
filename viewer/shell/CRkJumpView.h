// The jump pane "ジャンプ" in the frame's docking pane: the heading list
// "見出し" with showing and hiding and the display level, the sticky-note
// pages "付箋" and a page number "ページ". "ジャンプ", or a double-click in
// a list, goes to the chosen place in the active tab: the page view turns
// to the page, the source editor goes to the source line.
#pragma once

#include "viewer/layout/OrvinDocObserver.h"
#include "viewer/shell/SaveSeams.h"

#include <QWidget>

class CMainFrame;
class COrvinApp;
class COrvinDoc;
class CTitleListBox;
class PageSpinBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabBar;

class CRkJumpView : public QWidget, public IStickyNoteList, public IOrvinDocObserver {
    Q_OBJECT

public:
    enum Tab { kTitles = 0, kSticky = 1, kPage = 2 };

    CRkJumpView(COrvinApp &app, COrvinDoc &doc, CMainFrame &frame, QWidget *parent = nullptr);
    ~CRkJumpView() override;

    // At every document open: both lists emptied; an unpacked compressed
    // report gives its sticky notes back.
    void OnInitialUpdate();
    // At every update of the document's views, before the layout.
    void OnUpdate();
    // After every layout: the heading list refilled, the spin range set.
    void RefreshTitleList();
    void SetPageCount(int pages);

    //----- IOrvinDocObserver
    void OnReportOpened() override { OnInitialUpdate(); }
    // After a layout: the lists and the page range follow it.
    void OnPageShown() override
    {
        OnUpdate();
        RefreshTitleList();
    }

    void OnJump();
    void OnAddSticky();
    void OnDeleteSticky();
    void OnClearSticky();
    void OnShowTitles();
    void OnHideTitles();
    void OnShowLevel(int level);
    void OnTabChange(int tab);

    //----- IStickyNoteList
    std::vector<std::string> StickyTexts() const override;
    void AddSticky(const std::string &text) override;

    CTitleListBox *TitleList() const { return m_titles; }
    QListWidget *StickyList() const { return m_sticky; }
    QTabBar *Tabs() const { return m_tabs; }
    PageSpinBox *PageField() const { return m_pageField; }
    QPushButton *Button(int id) const;
    // The heading list's menu (show, hide, the three levels).
    QMenu *TitleMenu() const { return m_titleMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool RefuseWhileEdited();
    void ShowOrHide(bool show);
    // The file the layout reads now.
    std::string LayoutInput() const;
    void GoToPageInActiveTab(int page);

    COrvinApp &m_app;
    COrvinDoc &m_doc;
    CMainFrame &m_frame;
    QTabBar *m_tabs = nullptr;
    CTitleListBox *m_titles = nullptr;
    QListWidget *m_sticky = nullptr;
    PageSpinBox *m_pageField = nullptr;
    QLabel *m_pageLabel = nullptr;
    QMenu *m_titleMenu = nullptr;
    std::vector<std::pair<int, QPushButton *>> m_buttons;
};
