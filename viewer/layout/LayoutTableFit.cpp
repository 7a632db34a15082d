/*
 * Adapts the free table fit functions to the interface the layout pass calls. Apart from the row
 * list, which is converted on the way in and out, arguments and results pass through unchanged,
 * and nothing is kept between calls.
 */
#include "viewer/layout/LayoutTableFit.h"

#include "viewer/layout/TableFit.h"
#include "viewer/layout/TableRows.h"

void LayoutTableFit::PrepareChartRows(const std::string &commandLine, const std::string &columnLine, int header,
                                      std::vector<std::string> &rows)
{
    // The row preparation works on CMyString, so it gets a copy; assigning the copy back replaces
    // the caller's whole list, whose row count may then differ.
    std::vector<CMyString> prepared(rows.begin(), rows.end());
    PrepareChartRowList(commandLine, columnLine, header, prepared);
    rows.assign(prepared.begin(), prepared.end());
}

int LayoutTableFit::ScaleHeight(int percent, int baseHeight)
{
    // The "::" is required here and in the methods below: without it the name would find the
    // member itself, which would call itself endlessly.
    return ::ScaleHeight(percent, baseHeight);
}

int LayoutTableFit::HeightAtPercent(int pointSize, int percent, platform::dc::MeasureDc &dc, int &extra)
{
    return ::HeightAtPercent(pointSize, percent, dc, extra);
}

int LayoutTableFit::FitPercent(int low, int high, int rows, int leading, int top, int limit,
                               platform::dc::MeasureDc &dc, int baseHeight)
{
    return ::FitPercent(low, high, rows, leading, top, limit, dc, baseHeight);
}

int LayoutTableFit::FitFontPercent(int pointSize, int low, int high, int rows, int leading, int &extra, int top,
                                   int limit, platform::dc::MeasureDc &dc)
{
    return ::FitFontPercent(pointSize, low, high, rows, leading, extra, top, limit, dc);
}

int LayoutTableFit::ReduceToFit(int reduce, int minimum, int maximum, int rows, int leading, int &extra,
                                int &height, int top, int limit, platform::dc::MeasureDc &dc)
{
    return ::ReduceToFit(reduce, minimum, maximum, rows, leading, extra, height, top, limit, dc);
}

ILayoutTableFit &DefaultTableFit()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference
    // but must not delete it.
    static LayoutTableFit rules;
    return rules;
}
