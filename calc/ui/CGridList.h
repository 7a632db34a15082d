// The grid's drop-down choice list: a borderless top-level window under a
// list cell, with a scroll bar when its items do not all fit.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/dc/LogFont.h"

class CGrid;
class QScrollBar;

class CGridList : public QWidget {
    Q_OBJECT
public:
    // items: the list text split at "\n"; screenRect: where it drops.
    CGridList(CGrid *grid, const std::vector<std::string> &items, int kind, int alignment,
              const platform::dc::LogFont &mainFont, const QRect &screenRect);
    ~CGridList() override;

    int SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    int GetSelText(std::string &text) const;
    int SelectPrefix(std::string &text, bool complete);
    // The first item that begins with text (letters in any case), or -1.
    int FindPrefix(const std::string &text) const;
    void EnsureSelVisible();
    // A page up (-1) or down (+1), as the grid's PgUp and PgDn.
    void PageSelection(int direction);

    int GetCount() const { return m_count; }
    int GetVisibleCount() const { return m_visibleCount; }
    int GetItemHeight() const { return m_itemHeight; }
    int GetTopItem() const;
    bool HasScrollBar() const { return m_scrollBar != nullptr; }
    const std::vector<std::string> &Items() const { return m_items; }
    // The item at a y in the list's own coordinates.
    int ItemAt(int y) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void SetTopItem(int top);
    void InvalidateItem(int index);

    int m_count = 0;
    int m_kind = 0;
    int m_alignment = 0;
    CGrid *m_grid;
    int m_pressed = -1;
    int m_visibleCount = 0;
    int m_selected = -1;
    int m_itemEnd = 0;
    QScrollBar *m_scrollBar = nullptr;
    int m_itemHeight = 1;
    std::vector<std::string> m_items;
    platform::dc::LogFont m_mainFont;
    platform::dc::LogFont m_scriptFont;
};
