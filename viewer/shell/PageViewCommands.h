// The page view's commands: paging by menu, tool bar, keys and mouse, the
// zoom, finding text, line numbers and page-break symbols, the page-jump
// dialog, adding a sticky note, the page breaks that go through the source
// editor, and the refresh. Paging, zoom and find load one page or redraw;
// the page-break and refresh commands lay the report out again.
#pragma once

#include <QObject>

#include <string>

class CMainFrame;
class COrvinApp;
class COrvinDoc;
class COrvinPageWidget;
class QWidget;

class CPageViewCommands : public QObject {
    Q_OBJECT

public:
    CPageViewCommands(CMainFrame &frame, COrvinApp &app, COrvinDoc &doc, COrvinPageWidget &view);
    ~CPageViewCommands() override;

    // The commands' handlers and update rules on the frame, the keys and
    // mouse of the view.
    void Install();

    // A report is loaded and has a page.
    bool IsLoaded() const;
    bool HasPage() const;

    //----- paging
    void GoToPage(int page);
    void NextPage();
    void PreviousPage();
    void TenPagesOn();
    void TenPagesBack();
    void FirstPage();
    void LastPage();

    //----- zoom (a smaller factor shows the page larger)
    void ZoomIn();
    void ZoomOut();
    void Zoom100();
    float ZoomFactor() const { return m_zoom; }
    // Takes the factor the view was given from the profile.
    void SyncZoomFromView();

    void ToggleLineNumbers();
    void ToggleSymbols();

    //----- find
    void OnFind();
    // Finds the last text forward (false) or backward (true); without one
    // the dialog opens.
    void OnFindAgain(bool backward);
    // The laid-out line of the first match on the pages after (forward) or
    // before (backward) the start page, which stays loaded; -1 and the
    // start page loaded again when there is none.
    enum class FindDirection { Forward, Backward };
    int FindText(int startPage, FindDirection direction, const std::string &text, bool matchCase);
    int LastMatchLine() const { return m_lastMatch; }
    bool MatchCase() const { return m_matchCase; }

    void OnPageJump();
    void OnAddSticky();

    //----- through the source editor
    void OnInsertPageBreak();
    void OnDeletePageBreak();
    void OnDeleteStickyPageBreaks();
    void OnDeleteAllPageBreaks();
    void OnRefresh();

    // The view shows the loaded page again, without a layout.
    void UpdateWithoutLayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Turn(int page);
    void SetLineNumbers(bool on);
    void SetZoom(float factor);
    void AfterPageTurn();
    void FindAndShow(FindDirection direction, const std::string &text, bool matchCase);
    // The editor's text into the work copies and a layout at the current
    // page.
    void RelayoutFromEditor();

    CMainFrame &m_frame;
    COrvinApp &m_app;
    COrvinDoc &m_doc;
    COrvinPageWidget &m_view;
    // The view's viewport, kept so that its events can be told apart while
    // the view is being destroyed (the viewport goes after the view's own
    // destructor has run).
    QWidget *m_viewport = nullptr;
    float m_zoom = 1.0f;
    FindDirection m_findDirection = FindDirection::Forward;
    bool m_matchCase = false;
    int m_lastMatch = -1;
    int m_lastMouseY = 0;
    // The time stamp of the last press that turned a page.
    quint64 m_lastPressTime = 0;
};
