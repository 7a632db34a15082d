/*
 * Picks the solid black pen for each rule of a table and changes the device's pen when the width
 * changes. The constructor sorts the given width texts into two maps keyed by boundary index; a
 * selection looks its index up there, falls back to the outer or inner width, and hands the result
 * to SelectPen. SelectPen keeps the pen it first displaced, so RestorePen belongs after the last
 * rule is drawn.
 */
#include "viewer/layout/CChartBorderSelecter.h"

#include "viewer/report/Helpers.h"

#include "platform/dc/DrawDc.h"

using platform::dc::DrawDc;
using platform::dc::Pen;
using platform::dc::PenStyle;

CChartBorderSelecter::CChartBorderSelecter(int outerWidth, int innerWidth, int columns, int rows,
                                           const std::string &verticalWidths,
                                           const std::vector<std::string> &rowWidths)
    : m_outerWidth(outerWidth), m_innerWidth(innerWidth), m_columns(columns), m_rows(rows)
{
    ParseWidthList(verticalWidths, m_columnWidths);
    for (size_t i = 0; i < rowWidths.size(); ++i)
        if (!rowWidths[i].empty())
            m_rowWidths[static_cast<int>(i)] = rowWidths[i];
}

// Pens are values here: the last pen goes with the selecter, nothing to free.
CChartBorderSelecter::~CChartBorderSelecter() = default;

int CChartBorderSelecter::WidthFor(const std::map<int, std::string> &map, int k, int count) const
{
    const auto found = map.find(k);
    // The text holds points; times 10 it becomes the tenths the conversion takes, so "0.5" goes in
    // as 5. An entry wins at the table's edges too.
    if (found != map.end())
        return PtTenthsToLoEnglish(CAtof(found->second) * 10);
    return k == 0 || k == count ? m_outerWidth : m_innerWidth;
}

int CChartBorderSelecter::ColumnWidth(int k) const
{
    return WidthFor(m_columnWidths, k, m_columns);
}

int CChartBorderSelecter::RowWidth(int k) const
{
    return WidthFor(m_rowWidths, k, m_rows);
}

bool CChartBorderSelecter::SelectColumnPen(DrawDc &dc, int k)
{
    return SelectPen(dc, ColumnWidth(k));
}

bool CChartBorderSelecter::SelectRowPen(DrawDc &dc, int k)
{
    return SelectPen(dc, RowWidth(k));
}

bool CChartBorderSelecter::SelectPen(DrawDc &dc, int width)
{
    // Compares with the remembered width, not with the device: between calls the device must stay
    // the same and keep this pen.
    if (width == m_selectedWidth)
        return false;
    m_pen = Pen::create(PenStyle::Solid, width, platform::dc::rgb(0, 0, 0));
    const Pen previous = dc.selectPen(*m_pen);
    // Later calls displace this class's own pens, so the first one displaced is kept.
    if (!m_previousPen)
        m_previousPen = previous;
    m_selectedWidth = width;
    return true;
}

void CChartBorderSelecter::RestorePen(DrawDc &dc) const
{
    if (m_previousPen)
        dc.selectPen(*m_previousPen);
}

void CChartBorderSelecter::ParseWidthList(const std::string &text, std::map<int, std::string> &map)
{
    size_t start = 0;
    // With <=, a text ending in a comma yields one last empty item, which has no colon and is
    // skipped. "1:0.5,3:2" stores "0.5" under 1 and "2" under 3.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t colon = item.find(':');
        if (colon != std::string::npos && colon > 0)
            map[CAtoi(item.substr(0, colon))] = item.substr(colon + 1);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}
