/*
 * Draws a contents block in two steps: CDrawC parses its lines, which also yields the paper code
 * and orientation, and these give the page width the entries are drawn to. Parsing must therefore
 * succeed before the width can be worked out.
 */
#include "viewer/layout/ContentsPainter.h"

#include "viewer/layout/CDrawC.h"
#include "viewer/layout/ContentsList.h"

#include <algorithm>

void ContentsPainter::SetMargins(const int margins[4])
{
    std::copy(margins, margins + 4, m_margins);
}

int ContentsPainter::PageWidth(platform::dc::MeasureDc &dc, int leftMargin, int paperCode, int orientation) const
{
    // The block's left margin goes into a copy, so the view's margins stay unchanged for the next
    // block.
    int margins[4] = {leftMargin, m_margins[1], m_margins[2], m_margins[3]};
    int printableWidth = 0, printableHeight = 0;
    platform::dc::Rect rect{};
    if (m_papers) {
        CalcPageRect(*m_papers, margins, dc, printableWidth, printableHeight, rect, paperCode, orientation);
    } else {
        const PaperRecords records = DefaultPaperRecords();
        CalcPageRect(records, margins, dc, printableWidth, printableHeight, rect, paperCode, orientation);
    }
    return rect.width();
}

void ContentsPainter::DrawContentsBlock(platform::dc::DrawDc &dc, const std::vector<std::string> &pageLines,
                                        size_t first, int prefixWidth, int leftMargin)
{
    // The drawer needs a list even when none is set, so an empty one stands in for null.
    static const ContentsList empty;
    CDrawC draw(dc, m_list ? *m_list : empty, m_format, m_measure);
    size_t index = first;
    int paperCode = 0, orientation = 0;
    // A block cut short has no paper line: its entries are not drawn.
    if (!draw.Parse(pageLines, index, prefixWidth, paperCode, orientation))
        return;
    platform::dc::MeasureDc &measure = m_measure ? *m_measure : static_cast<platform::dc::MeasureDc &>(dc);
    draw.DrawEntries(prefixWidth, PageWidth(measure, leftMargin, paperCode, orientation));
}
