/*
 * Shows the items of a drop-down list, keeps track of the selected one and scrolls to it, without
 * taking the keyboard focus. Selection changes from callers (SelectPrefix, PageSelection) and from
 * the mouse handlers go through SetCurSel, which marks the affected rows for repainting. The
 * scroll bar's value is the only record of the first visible item, so a list without a bar starts
 * at item 0. When the mouse button is released, control passes to the grid, and GetSelText gives
 * the resulting choice.
 */
#include "calc/ui/CGridList.h"

#include "calc/ui/CScriptString.h"

#include <QMouseEvent>
#include "platform/dc/WidgetDc.h"
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "calc/ui/CGrid.h"
#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"

using namespace platform::dc;

namespace {

constexpr ColorRef kHighlight = rgb(0, 120, 215);
constexpr ColorRef kHighlightText = rgb(255, 255, 255);

// Compares the first bytes of item with prefix, single-byte letters in
// any case, double-byte characters byte for byte.
bool beginsWith(const std::string &item, const std::string &prefix)
{
    // This test also keeps item[i] in range in the single-byte branch below.
    if (prefix.size() > item.size())
        return false;
    for (size_t i = 0; i < prefix.size();) {
        // Stepping by whole characters keeps trail bytes, which in CP932 can have the value of a
        // Latin letter, out of the case folding.
        const size_t n = platform::sjis::charLength(prefix, i);
        if (n == 2) {
            if (i + 1 >= item.size() || item[i] != prefix[i] || item[i + 1] != prefix[i + 1])
                return false;
        } else {
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
            if (lower(item[i]) != lower(prefix[i]))
                return false;
        }
        i += n;
    }
    return true;
}

}

CGridList::CGridList(CGrid *grid, const std::vector<std::string> &items, int kind, int alignment,
                     const LogFont &mainFont, const QRect &screenRect)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_count(int(items.size()))
    , m_kind(kind)
    , m_alignment(alignment)
    , m_grid(grid)
    , m_items(items)
    , m_mainFont(mainFont)
{
    // The list must take neither activation nor focus, or an editor being typed in would lose
    // them.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    m_scriptFont = mainFont;
    m_scriptFont.width = 0;
    const int h = std::abs(mainFont.height);
    // The sign of the height is kept. Sizes up to 16 give 8 and larger ones are halved: -12
    // becomes -8, -20 becomes -10.
    m_scriptFont.height = (mainFont.height < 0 ? -1 : 1) * (h <= 16 ? 8 : h / 2);

    MeasureDc measure(DeviceFacts::screen());
    measure.selectFont(m_mainFont);
    // A pixel above and below each item, so that neighbouring items and
    // the frame do not touch (the substituted faces fill their whole cell).
    m_itemHeight = std::max(1, measure.textMetrics().height) + 2;
    // The window's border is one pixel on each side.
    const int clientH = std::max(0, screenRect.height() - 2);
    // Only whole items are shown, and the window shrinks to fit them: a height of 100 with items
    // of 18 gives 98 / 18 = 5 items and a window of 5 * 18 + 2 = 92.
    m_visibleCount = clientH / m_itemHeight;
    setGeometry(screenRect.x(), screenRect.y(), screenRect.width(), m_visibleCount * m_itemHeight + 2);
    // The first x past the item area, in widget coordinates: the right border here, the scroll
    // bar's left edge below.
    m_itemEnd = width() - 2 + 1;
    if (m_visibleCount < m_count) {
        const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_scrollBar = new QScrollBar(Qt::Vertical, this);
        m_scrollBar->setFocusPolicy(Qt::NoFocus);
        m_scrollBar->setGeometry(width() - 1 - s, 1, s, height() - 2);
        // The range ends where the last page is full: 12 items with 5 visible scroll from 0 to 7.
        m_scrollBar->setRange(0, m_count - std::max(1, m_visibleCount));
        m_scrollBar->setPageStep(std::max(1, m_visibleCount));
        m_scrollBar->setValue(0);
        m_itemEnd = width() - 1 - s;
        connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int) { update(); });
    }
    // Comes last because Qt does not show a child that is added to an already visible parent.
    show();
}

CGridList::~CGridList() = default;

int CGridList::GetTopItem() const { return m_scrollBar ? m_scrollBar->value() : 0; }

void CGridList::SetTopItem(int top)
{
    // Callers may pass a top outside the range. A changed value repaints the list through
    // valueChanged.
    if (m_scrollBar)
        m_scrollBar->setValue(std::clamp(top, m_scrollBar->minimum(), m_scrollBar->maximum()));
}

// Rows start below the one-pixel border: with top item 3 and items of 18, y = 40 gives 3 + 39 / 18
// = 5. The test y >= 1 is needed because y = 0 also divides to 0 and would name the top item.
int CGridList::ItemAt(int y) const
{
    const int item = GetTopItem() + (y - 1) / m_itemHeight;
    return y >= 1 && item >= 0 && item < m_count ? item : -1;
}

void CGridList::InvalidateItem(int index)
{
    const int row = index - GetTopItem();
    if (index >= 0 && row >= 0 && row < m_visibleCount)
        update(1, 1 + row * m_itemHeight, m_itemEnd, m_itemHeight);
}

// An index of -1 clears the selection; other values outside the items return 0 and change nothing.
// The old and new rows can be marked before m_selected changes because update() only schedules the
// paint. The list is not scrolled here.
int CGridList::SetCurSel(int index)
{
    if (index < -1 || index >= m_count)
        return 0;
    InvalidateItem(m_selected);
    InvalidateItem(index);
    m_selected = index;
    return 1;
}

// Falls back to the item where the button went down, so a drag that left the window and cleared
// the selection still yields that item. When neither index is valid, text stays untouched.
int CGridList::GetSelText(std::string &text) const
{
    const int index = m_selected >= 0 ? m_selected : m_pressed;
    if (index < 0 || index >= m_count)
        return 0;
    text = m_items[size_t(index)];
    return 1;
}

int CGridList::FindPrefix(const std::string &text) const
{
    if (!text.empty())
        for (int i = 0; i < m_count; ++i)
            if (beginsWith(m_items[size_t(i)], text))
                return i;
    return -1;
}

// Scrolls to the first match; with complete it also selects that item and replaces text by the
// whole item, otherwise the old selection stays. Empty text or no match clears the selection and
// scrolls to the top.
int CGridList::SelectPrefix(std::string &text, bool complete)
{
    if (!text.empty()) {
        for (int i = 0; i < m_count; ++i) {
            if (beginsWith(m_items[size_t(i)], text)) {
                SetTopItem(i);
                if (complete) {
                    text = m_items[size_t(i)];
                    SetCurSel(i);
                }
                return 1;
            }
        }
    }
    SetCurSel(-1);
    SetTopItem(0);
    return 0;
}

// Scrolls no further than needed: with top 0 and 5 visible items, a selected item 7 makes 7 - 5 +
// 1 = 3 the new top.
void CGridList::EnsureSelVisible()
{
    if (!m_scrollBar)
        return;
    const int top = GetTopItem();
    if (m_selected < 0)
        SetTopItem(0);
    else if (m_selected < top)
        SetTopItem(m_selected);
    else if (m_selected >= top + m_visibleCount)
        SetTopItem(m_selected - m_visibleCount + 1);
}

// With nothing selected, up picks the first item and down the last. Otherwise the step is one
// page, stopped at the ends: of 12 items with 5 visible, down from 3 gives 8, and down again gives
// 11.
void CGridList::PageSelection(int direction)
{
    if (m_count == 0)
        return;
    int index = m_selected;
    if (direction < 0)
        index = index < 0 ? 0 : std::max(0, index - m_visibleCount);
    else
        index = index < 0 ? m_count - 1 : std::min(m_count - 1, index + m_visibleCount);
    SetCurSel(index);
    EnsureSelVisible();
}

void CGridList::paintEvent(QPaintEvent *)
{
    WidgetDc dc(*this);
    // Filling the whole window and then all but its outer pixels leaves a one-pixel frame. The
    // origin set below makes the item coordinates relative to the inside of that frame.
    dc.fillSolidRect(Rect{0, 0, width(), height()}, sysColorWindowText());
    dc.fillSolidRect(Rect{1, 1, width() - 1, height() - 1}, sysColorWindow());
    dc.setViewportOrg({1, 1});
    dc.selectFont(m_mainFont);
    dc.setBkMode(BkMode::Transparent);
    const int clientW = width() - 2;
    const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int top = GetTopItem();
    for (int item = top; item < m_count && item < top + m_visibleCount; ++item) {
        const int y = (item - top) * m_itemHeight;
        // Items are formula texts: "γ_t", "kN/m^2".
        const CScriptString text(m_items[size_t(item)]);
        const int w = text.GetExtent(dc, &m_scriptFont).cx;
        int x = 3;
        using Align = CGrid::Align;
        const Align alignment = Align(m_alignment);
        // The bar's width is subtracted even when the list has no bar, so the text sits at the
        // same place in both cases. With clientW 100, barW 16 and w 24, centred text starts at 30
        // and right-aligned text at 58.
        if (alignment == Align::Center || alignment == Align::CenterBeforeButton)
            x = (clientW - barW - w) / 2;
        else if (alignment == Align::Right || alignment == Align::RightBeforeButton)
            x = clientW - barW - w - 2;
        if (item == m_selected) {
            dc.fillSolidRect(Rect{0, y, m_itemEnd - 1, y + m_itemHeight}, kHighlight);
            dc.setTextColor(kHighlightText);
        } else {
            dc.setTextColor(sysColorWindowText());
        }
        text.Draw(dc, x, y + m_itemHeight / 2, &m_scriptFont);
        if (item == m_selected && m_kind == CGrid::KindList) {
            for (int px = 0; px < m_itemEnd - 1; px += 2) {
                dc.setPixel(px, y, kHighlightText);
                dc.setPixel(px, y + m_itemHeight - 1, kHighlightText);
            }
        }
    }
}

void CGridList::mousePressEvent(QMouseEvent *event)
{
    const int x = int(event->position().x());
    if (x >= m_itemEnd)
        return;
    m_pressed = ItemAt(int(event->position().y()));
    if (m_pressed >= 0 && m_pressed != m_selected)
        SetCurSel(m_pressed);
}

void CGridList::mouseMoveEvent(QMouseEvent *event)
{
    const int y = int(event->position().y());
    const int x = int(event->position().x());
    if (x >= m_itemEnd)
        return;
    // While the button is held, Qt also reports moves outside the window, so each move above or
    // below it scrolls by one item.
    if (m_scrollBar && y < 0)
        SetTopItem(GetTopItem() - 1);
    else if (m_scrollBar && y >= height())
        SetTopItem(GetTopItem() + 1);
    if ((y < 0 || y >= height() || x < 0) && (event->buttons() & Qt::LeftButton)) {
        SetCurSel(-1);
        return;
    }
    const int item = ItemAt(y);
    if (item >= 0 && item != m_selected)
        SetCurSel(item);
}

// The call is queued so that this handler has returned before the grid closes the list. It
// captures the grid and not the list, so it does not depend on the list still existing.
void CGridList::mouseReleaseEvent(QMouseEvent *)
{
    // The grid applies the choice and closes the list.
    QMetaObject::invokeMethod(m_grid, [grid = m_grid] { grid->OnListReleased(); }, Qt::QueuedConnection);
}
