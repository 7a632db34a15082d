// The print preview: the pages of the report as the printer gets them
// (own paper and orientation, frame, logo, page index, header, footer),
// drawn by the print job into the preview's printer, with paging, one or
// two pages, zoom, printing and closing.
#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

class COrvinPreviewWindow : public QDialog {
    Q_OBJECT

public:
    // job draws the report into the preview's printer and returns the page
    // to start on (0 when nothing was drawn).
    COrvinPreviewWindow(QPrinter *printer, std::function<int(QPrinter &)> job, QWidget *parent);

    QPrintPreviewWidget *Preview() const { return m_preview; }
    int CurrentPage() const;
    int PageCount() const;
    void NextPage();
    void PreviousPage();
    void SetTwoPages(bool two);
    bool TwoPages() const { return m_twoPages; }
    void ZoomIn();
    void ZoomOut();
    // Set when the user pressed the print button; the preview closes then.
    bool PrintRequested() const { return m_printRequested; }
    QAction *Action(const char *name) const;

private:
    void OnPaintRequested(QPrinter *printer);
    void UpdateControls();

    QPrintPreviewWidget *m_preview = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_pageLabel = nullptr;
    std::function<int(QPrinter &)> m_job;
    int m_startPage = 1;
    bool m_twoPages = false;
    bool m_printRequested = false;
};
