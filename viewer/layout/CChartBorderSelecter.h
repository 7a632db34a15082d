// The rule pens of a ruled table: the outer width at the table's edges,
// the inner width inside, and per column boundary ("VBorder") or per row
// ("@T=" / "@B=") widths in points that replace them.
#pragma once

#include "platform/dc/DcTypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::dc {
class DrawDc;
}

class CChartBorderSelecter {
public:
    // No pen selected yet.
    static constexpr int kNoPen = -999;

    // outerWidth and innerWidth in logical units; verticalWidths is the
    // "VBorder" text; element i of rowWidths the width (points) of the rule
    // below row i, element 0 the rule above the table (empty: none given).
    CChartBorderSelecter(int outerWidth, int innerWidth, int columns, int rows, const std::string &verticalWidths,
                         const std::vector<std::string> &rowWidths);
    ~CChartBorderSelecter();
    CChartBorderSelecter(const CChartBorderSelecter &) = delete;
    CChartBorderSelecter &operator=(const CChartBorderSelecter &) = delete;

    // The pen of column boundary k (0 the left edge, columns the right
    // edge) or of row rule k (0 the top rule, rows the bottom rule); true
    // when a new pen was selected.
    bool SelectColumnPen(platform::dc::DrawDc &dc, int k);
    bool SelectRowPen(platform::dc::DrawDc &dc, int k);
    // A solid black pen of the width, unless that width is selected already.
    bool SelectPen(platform::dc::DrawDc &dc, int width);

    // The widths the two selections would use.
    int ColumnWidth(int k) const;
    int RowWidth(int k) const;
    int SelectedWidth() const { return m_selectedWidth; }

    // Selects again the pen that was in the device before the first pen of
    // this selecter (nothing when it never selected one).
    void RestorePen(platform::dc::DrawDc &dc) const;

    // "index:width" items separated by ","; items without ":" or with ":"
    // first are skipped; a later item for the same index replaces the
    // earlier.
    static void ParseWidthList(const std::string &text, std::map<int, std::string> &map);

private:
    int WidthFor(const std::map<int, std::string> &map, int k, int count) const;

    int m_outerWidth;
    int m_innerWidth;
    int m_columns;
    int m_rows;
    int m_selectedWidth = kNoPen;
    std::optional<platform::dc::Pen> m_pen;
    std::optional<platform::dc::Pen> m_previousPen;
    std::map<int, std::string> m_columnWidths;
    std::map<int, std::string> m_rowWidths;
};
