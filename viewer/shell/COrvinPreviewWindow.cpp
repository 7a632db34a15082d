/*
 * Shows one or two report pages as images on a grey canvas, in a dialog with paging, zoom and
 * print buttons. Each change of page, page mode, zoom or window size ends in Redraw, which works
 * out a resolution per sheet, gets the images through a small cache, passes them to the canvas and
 * refreshes the buttons and the page label. Sheet sizes and drawings come from the callbacks in
 * Pages, so whatever these refer to must live as long as the window.
 */
#include "viewer/shell/COrvinPreviewWindow.h"

#include "platform/sjis/Sjis.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using platform::sjis::qs;

constexpr int kGap = 12; // pixels around and between the sheets

}

// The sheets on a grey ground.
class COrvinPreviewWindow::SheetCanvas : public QWidget {
public:
    explicit SheetCanvas(QWidget *parent) : QWidget(parent) { setAutoFillBackground(false); }

    // Takes the sheets to show and sizes the canvas around them: two images of 600 x 850 need 12 +
    // 612 + 612 = 1236 by 874 pixels. An empty list leaves a bare strip of 12 x 24.
    void SetImages(std::vector<QImage> images)
    {
        m_images = std::move(images);
        int width = kGap, height = 0;
        for (const QImage &image : m_images) {
            width += image.width() + kGap;
            height = std::max(height, image.height());
        }
        setFixedSize(width, height + 2 * kGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(160, 160, 164));
        int x = kGap;
        for (const QImage &image : m_images) {
            // A shadow, drawn first so that the sheet covers all of it but three pixels at the
            // right and bottom.
            painter.fillRect(QRect(x + 3, kGap + 3, image.width(), image.height()), QColor(64, 64, 64));
            painter.drawImage(x, kGap, image);
            painter.setPen(Qt::black);
            // A one-pixel pen outlines a rectangle one pixel beyond its width and height, hence
            // the - 1 to stay on the image's edge.
            painter.drawRect(QRect(x, kGap, image.width() - 1, image.height() - 1));
            x += image.width() + kGap;
        }
    }

private:
    std::vector<QImage> m_images;
};

COrvinPreviewWindow::COrvinPreviewWindow(Pages pages, QWidget *parent) : QDialog(parent), m_pages(std::move(pages))
{
    setWindowTitle(qs("印刷プレビュー"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);

    // The object name set here is what Action() searches for, so UpdateControls depends on these
    // exact names.
    auto add = [this](const char *name, const char *text, std::function<void()> slot) {
        QAction *action = m_toolBar->addAction(qs(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, std::move(slot));
    };
    add("print", "印刷(&P)...", [this] {
        // Set before the dialog closes, so the caller can read it when the event loop returns;
        // closing by the other button leaves it false.
        m_printRequested = true;
        accept();
    });
    add("next", "次ページ(&N)", [this] { NextPage(); });
    add("previous", "前ページ(&V)", [this] { PreviousPage(); });
    add("pages", "2 ページ(&T)", [this] { SetTwoPages(!m_twoPages); });
    add("zoomIn", "拡大(&I)", [this] { ZoomIn(); });
    add("zoomOut", "縮小(&O)", [this] { ZoomOut(); });
    add("close", "閉じる(&C)", [this] { reject(); });
    m_toolBar->addSeparator();
    m_pageLabel = new QLabel(m_toolBar);
    m_toolBar->addWidget(m_pageLabel);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new SheetCanvas(m_scroll);
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll, 1);

    // With no pages the upper bound is still 1, as clamp needs a range that is not reversed. A
    // start of 9 in a report of 5 pages becomes 5.
    m_page = std::clamp(m_pages.start, 1, std::max(1, m_pages.count));
    resize(900, 1000);
    // Comes last, because it uses the scroll area, canvas, label and actions made above.
    Redraw();
}

QWidget *COrvinPreviewWindow::Canvas() const
{
    return m_canvas;
}

QAction *COrvinPreviewWindow::Action(const char *name) const
{
    // Returns null for a name that no action of the tool bar has.
    return m_toolBar->findChild<QAction *>(QString::fromLatin1(name));
}

void COrvinPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Redraw();
}

void COrvinPreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Redraw();
}

void COrvinPreviewWindow::NextPage()
{
    // In two-page mode the last left-hand page is count - 1: with 5 pages, going on from 3 gives
    // 4, so 4 and 5 are shown and no place stays empty.
    m_page = std::min(m_page + (m_twoPages ? 2 : 1), std::max(1, m_pages.count - (m_twoPages ? 1 : 0)));
    Redraw();
}

void COrvinPreviewWindow::PreviousPage()
{
    m_page = std::max(m_page - (m_twoPages ? 2 : 1), 1);
    Redraw();
}

void COrvinPreviewWindow::SetTwoPages(bool two)
{
    // Refused for a single page. Switching on at the last page steps back one, so two sheets are
    // shown.
    m_twoPages = two && m_pages.count > 1;
    if (m_twoPages && m_page == m_pages.count)
        --m_page;
    Redraw();
}

void COrvinPreviewWindow::ZoomIn()
{
    m_zoom = std::min(m_zoom + 1, 2);
    Redraw();
}

void COrvinPreviewWindow::ZoomOut()
{
    m_zoom = std::max(m_zoom - 1, 0);
    Redraw();
}

QImage COrvinPreviewWindow::PageImage(int page, int dpi)
{
    // The resolution is part of the key, so a new zoom or window size draws the page afresh. The
    // cache is emptied as a whole once it holds nine images.
    const auto key = std::make_pair(page, dpi);
    auto found = m_cache.find(key);
    if (found != m_cache.end())
        return found->second;
    // A few pages are kept: those shown and the ones just left.
    if (m_cache.size() > 8)
        m_cache.clear();
    QImage image = m_pages.render ? m_pages.render(page, dpi) : QImage();
    m_cache.emplace(key, image);
    return image;
}

void COrvinPreviewWindow::Redraw()
{
    // The scroll area's size follows the window's first.
    if (layout())
        layout()->activate();
    std::vector<QImage> images;
    if (m_pages.count > 0 && m_pages.sheetInches) {
        const int shown = m_twoPages ? std::min(2, m_pages.count - m_page + 1) : 1;
        // Room left after the gaps: two sheets lose 36 pixels of width and 24 of height.
        const QSize room = m_scroll->viewport()->size() - QSize(kGap * (shown + 1), 2 * kGap);
        for (int i = 0; i < shown; ++i) {
            const int page = m_page + i;
            const QSizeF inches = m_pages.sheetInches(page);
            if (inches.width() <= 0 || inches.height() <= 0)
                continue;
            // The fitting resolution, then twice or four times that.
            const double fit = std::min(room.width() / double(shown) / inches.width(), room.height() / inches.height());
            // Rounded down so that the sheet does not outgrow the room: a fit of 84.6 gives 84,
            // 168 or 336 dpi at zoom 0, 1 or 2. A very small window still gets 10 dpi.
            const int dpi = std::max(10, int(std::floor(fit)) << m_zoom);
            images.push_back(PageImage(page, dpi));
        }
    }
    m_canvas->SetImages(std::move(images));
    UpdateControls();
}

void COrvinPreviewWindow::UpdateControls()
{
    const int last = m_twoPages ? std::min(m_page + 1, m_pages.count) : m_page;
    Action("next")->setEnabled(last < m_pages.count);
    Action("previous")->setEnabled(m_page > 1);
    // The text names the mode a click switches to, not the current one.
    Action("pages")->setText(m_twoPages ? qs("1 ページ(&O)") : qs("2 ページ(&T)"));
    Action("pages")->setEnabled(m_pages.count > 1);
    Action("zoomIn")->setEnabled(m_zoom < 2);
    Action("zoomOut")->setEnabled(m_zoom > 0);
    if (m_twoPages && last > m_page)
        m_pageLabel->setText(qs("  %1-%2 / %3 ページ").arg(m_page).arg(last).arg(m_pages.count));
    else
        m_pageLabel->setText(qs("  %1 / %2 ページ").arg(m_page).arg(m_pages.count));
}
