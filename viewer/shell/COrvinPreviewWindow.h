// The print preview: the pages of the report as the printer gets them
// (each on its own paper and orientation, with frame, logo, page index,
// header and footer), drawn on demand by the running print job into page
// images, with paging, one or two pages, zoom, printing and closing.
#pragma once

#include <QDialog>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <map>
#include <utility>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;

class COrvinPreviewWindow : public QDialog {
    Q_OBJECT

public:
    // What the preview asks of the print job: the sheet size of a page in
    // inches, and the page drawn at a resolution (dots per inch).
    struct Pages {
        int count = 0;
        int start = 1;
        std::function<QSizeF(int page)> sheetInches;
        std::function<QImage(int page, int dpi)> render;
    };

    COrvinPreviewWindow(Pages pages, QWidget *parent);

    int CurrentPage() const { return m_page; }
    int PageCount() const { return m_pages.count; }
    void NextPage();
    void PreviousPage();
    void SetTwoPages(bool two);
    bool TwoPages() const { return m_twoPages; }
    // 0 fits the page into the window; 1 and 2 show it twice and four times
    // as large.
    void ZoomIn();
    void ZoomOut();
    int Zoom() const { return m_zoom; }
    // Set when the user pressed the print button; the preview closes then.
    bool PrintRequested() const { return m_printRequested; }
    QAction *Action(const char *name) const;
    // The pages as they are shown now.
    QWidget *Canvas() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class SheetCanvas;
    void Redraw();
    void UpdateControls();
    QImage PageImage(int page, int dpi);

    Pages m_pages;
    int m_page = 1;
    int m_zoom = 0;
    bool m_twoPages = false;
    bool m_printRequested = false;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_pageLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    SheetCanvas *m_canvas = nullptr;
    std::map<std::pair<int, int>, QImage> m_cache;
};
