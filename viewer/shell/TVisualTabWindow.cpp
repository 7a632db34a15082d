/*
 * Draws a strip of tabs by hand and hosts one window per tab, with the active one enabled and
 * visible. LayoutTabs turns caption widths into left and right edges stored in the items, and both
 * HitTest and paintEvent work from those edges. A released left button goes through HitTest to
 * SetActiveTab, which asks CanChangeTab, swaps the windows, then reports through OnTabChanged and
 * the tabChanged signal. RecalcLayout gives all hosted windows the same rectangle, so a switch
 * needs no new layout.
 */
#include "viewer/shell/TVisualTabWindow.h"

#include "platform/dc/LogFont.h"
#include "platform/dc/MeasureDc.h"
#include "platform/dc/WidgetDc.h"
#include "platform/sjis/Sjis.h"

#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace dc = platform::dc;

namespace {

constexpr int kFirstViewId = 0x3508;

dc::ColorRef ref(const QColor &color)
{
    return dc::rgb(color.red(), color.green(), color.blue());
}

// Measuring and drawing share this font; with two different ones the tab widths would no longer
// fit their captions.
dc::LogFont captionFont()
{
    dc::LogFont font;
    font.height = 12;
    font.charSet = dc::SHIFTJIS_CHARSET;
    font.setFaceName(platform::sjis::fromUtf8(u8"ＭＳ ゴシック"));
    return font;
}

// A w x h block at (x, y) in one colour.
void fill(dc::DrawDc &dc, int x, int y, int w, int h, dc::ColorRef color)
{
    // Empty and negative sizes draw nothing, and callers count on it: with a widget 50 wide and an
    // active tab ending at 77, the right part of the band line gets a width of -27.
    if (w > 0 && h > 0)
        dc.fillSolidRect({x, y, x + w, y + h}, color);
}

// The first colour stops one pixel short on the top and left edges, so the top right and bottom
// left corners belong to the second.
void draw3dRect(dc::DrawDc &dc, int x, int y, int cx, int cy, dc::ColorRef topLeft, dc::ColorRef bottomRight)
{
    fill(dc, x, y, cx - 1, 1, topLeft);
    fill(dc, x, y, 1, cy - 1, topLeft);
    fill(dc, x + cx - 1, y, 1, cy, bottomRight);
    fill(dc, x, y + cy - 1, cx, 1, bottomRight);
}

}

TVisualTabWindow::TVisualTabWindow(QWidget *parent) : QWidget(parent)
{
    m_measure = std::make_unique<dc::MeasureDc>(dc::DeviceFacts::forWidget(*this));
    m_measure->selectFont(captionFont());
}

// Defaulted here because the header only forward declares MeasureDc, and the unique_ptr needs the
// complete type to delete it.
TVisualTabWindow::~TVisualTabWindow() = default;

QWidget *TVisualTabWindow::GetTabWindow(int index) const
{
    if (index < 0 || index >= TabCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)]->window;
}

int TVisualTabWindow::AddViewTab(const std::string &captionCp932, QWidget *view)
{
    if (!view)
        return -1;
    const int n = TabCount();
    view->setParent(this);
    view->setProperty("orvinViewId", kFirstViewId + n);
    auto item = std::make_unique<TVisualTabItem>();
    item->window = view;
    item->caption = captionCp932;
    m_items.push_back(std::move(item));
    // Index 0 is active from the start, so SetActiveTab(0) would return early; the first window
    // must be shown here, after setParent has hidden it.
    if (n == 0) {
        view->setEnabled(true);
        view->show();
    } else {
        view->setEnabled(false);
        view->hide();
    }
    LayoutTabs();
    RecalcLayout();
    update(0, 0, width(), kBandHeight);
    return n;
}

int TVisualTabWindow::CaptionWidth(const std::string &caption) const
{
    return m_measure->textExtent(caption).cx;
}

void TVisualTabWindow::LayoutTabs() const
{
    int x = 0;
    for (const auto &item : m_items) {
        if (!item->shown)
            continue;
        // A caption 50 wide gives w = 60 and a tab 77 wide, so the next tab starts at 77; captions
        // of 190 and more all get 217.
        const int w = std::min(CaptionWidth(item->caption) + 10, kMaxCaptionWidth);
        item->left = x;
        item->right = x + w + 17;
        x = item->right;
    }
}

int TVisualTabWindow::HitTest(int x, int y) const
{
    for (int i = 0; i < TabCount(); ++i) {
        const TVisualTabItem &item = *m_items[static_cast<size_t>(i)];
        if (!item.shown)
            continue;
        // The active tab stands two pixels higher and is hit there too. Both edges count, so at an
        // x shared by two neighbours the lower index wins.
        const int top = i == m_active ? 6 : 8;
        if (y >= top && y <= 28 && x >= item.left && x <= item.right)
            return i;
    }
    return -1;
}

bool TVisualTabWindow::CanChangeTab(QWidget *, QWidget *)
{
    return true;
}

void TVisualTabWindow::OnTabChanged(QWidget *, QWidget *)
{
}

void TVisualTabWindow::SetActiveTab(int n)
{
    if (n == -1 || n == m_active || n < 0 || n >= TabCount())
        return;
    QWidget *oldWindow = GetTabWindow(m_active);
    QWidget *newWindow = GetTabWindow(n);
    if (!CanChangeTab(oldWindow, newWindow))
        return;
    if (oldWindow) {
        oldWindow->setEnabled(false);
        oldWindow->hide();
    }
    newWindow->setEnabled(true);
    newWindow->show();
    newWindow->setFocus();
    // Set before the two notifications, so that a handler asking GetActiveTab gets the new tab.
    m_active = n;
    update(0, 0, 32000, kBandHeight);
    OnTabChanged(oldWindow, newWindow);
    emit tabChanged(n);
}

void TVisualTabWindow::RecalcLayout()
{
    // Moving a hosted window can lead back here through its resize handling; the flag ends such a
    // nested call.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // The window starts at (1, 33) and leaves one pixel right and below for the outer frame: a 300
    // x 200 widget hosts 298 x 166.
    const int w = std::max(width() - 2, 0);
    const int h = std::max(height() - 34, 0);
    for (const auto &item : m_items)
        item->window->setGeometry(1, 33, w, h);
    m_inLayout = false;
}

void TVisualTabWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void TVisualTabWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        SetActiveTab(HitTest(at.x(), at.y()));
    }
    QWidget::mouseReleaseEvent(event);
}

void TVisualTabWindow::paintEvent(QPaintEvent *)
{
    const QPalette &pal = palette();
    const dc::ColorRef black = dc::rgb(0, 0, 0);
    const dc::ColorRef face = ref(pal.color(QPalette::Button));
    const dc::ColorRef highlight = ref(pal.color(QPalette::Light));
    const dc::ColorRef shadow = ref(pal.color(QPalette::Dark));
    const dc::ColorRef light3d = ref(pal.color(QPalette::Midlight));
    const dc::ColorRef text = ref(pal.color(QPalette::ButtonText));
    const int width = this->width();
    const int height = this->height();

    dc::WidgetDc dc(*this);
    // The background: only the band.
    fill(dc, 0, 0, width, kBandHeight, face);
    // Etched edge along the top under a frame window.
    if (parentWidget() && parentWidget()->isWindow()) {
        fill(dc, 0, 0, width, 1, shadow);
        fill(dc, 0, 1, width, 1, highlight);
    }
    draw3dRect(dc, 0, 32, width, height - 32, shadow, highlight);
    draw3dRect(dc, 1, 33, width - 2, height - 34, black, light3d);

    LayoutTabs();
    dc.selectFont(captionFont());
    dc.setBkMode(dc::BkMode::Transparent);
    dc.setTextColor(text);

    // The band line runs left and right of the active tab.
    int activeLeft = -1, activeRight = -1;
    // Without a shown active tab the edges stay at -1, which makes the band line unbroken and
    // skips the drawing of the raised tab below.
    if (const QWidget *active = GetTabWindow(m_active); active && m_items[static_cast<size_t>(m_active)]->shown) {
        activeLeft = m_items[static_cast<size_t>(m_active)]->left;
        activeRight = m_items[static_cast<size_t>(m_active)]->right;
    }
    auto bandLine = [&](int y, dc::ColorRef color) {
        if (activeLeft < 0) {
            fill(dc, 0, y, width, 1, color);
            return;
        }
        fill(dc, 0, y, activeLeft, 1, color);
        fill(dc, activeRight, y, width - activeRight, 1, color);
    };
    bandLine(27, black);
    bandLine(29, highlight);

    for (int i = 0; i < TabCount(); ++i) {
        const TVisualTabItem &item = *m_items[static_cast<size_t>(i)];
        if (!item.shown || i == m_active)
            continue;
        const int x = item.left;
        const int span = item.right - item.left;
        fill(dc, x, 6, span + 1, 2, face);
        // One pixel wider than the span, so the right black edge falls on the first column of the
        // next tab and the two share it.
        fill(dc, x, 8, span + 1, 21, black);
        fill(dc, x + 1, 9, span - 1, 19, face);
        fill(dc, x + 1, 9, 1, 19, highlight);
        fill(dc, x + 1, 9, span - 1, 1, highlight);
        fill(dc, x + span - 1, 9, 1, 19, shadow);
        const dc::Size extent = dc.textExtent(item.caption);
        // A text 12 high starts at y = 13 here and at 11 in the active tab.
        dc.textOut(x + 8, (20 - extent.cy) / 2 + 9, item.caption);
    }
    if (activeLeft >= 0) {
        const TVisualTabItem &item = *m_items[static_cast<size_t>(m_active)];
        const int x = item.left;
        const int w = item.right - item.left - 17;
        // Black outline: up the left, across the top, down the right.
        fill(dc, x, 6, 1, 22, black);
        fill(dc, x, 6, w + 17, 1, black);
        fill(dc, x + w + 16, 6, 1, 23, black);
        fill(dc, x + 3, 9, w + 11, 21, face);
        fill(dc, x + 1, 7, 2, 23, highlight);
        fill(dc, x + 1, 7, w + 14, 2, highlight);
        fill(dc, x + w + 14, 7, 2, 23, shadow);
        // The bottom opens into the hosted area.
        fill(dc, x + 3, 28, w + 11, 2, face);
        const dc::Size extent = dc.textExtent(item.caption);
        dc.textOut(x + 8, (20 - extent.cy) / 2 + 7, item.caption);
    }
}
