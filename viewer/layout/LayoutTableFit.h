// The table fit rules as the layout pass asks for them: the rows of a
// "@Chart_Begin" table prepared from its data file and "HBorder", and the
// reduction searches of tables and figures.
#pragma once

#include "viewer/layout/LayoutSeams.h"

#include <string>
#include <vector>

class LayoutTableFit : public ILayoutTableFit {
public:
    void PrepareChartRows(const std::string &commandLine, const std::string &columnLine, int header,
                          std::vector<std::string> &rows) override;
    int ScaleHeight(int percent, int baseHeight) override;
    int HeightAtPercent(int pointSize, int percent, platform::dc::MeasureDc &dc, int &extra) override;
    int FitPercent(int low, int high, int rows, int leading, int top, int limit, platform::dc::MeasureDc &dc,
                   int baseHeight) override;
    int FitFontPercent(int pointSize, int low, int high, int rows, int leading, int &extra, int top, int limit,
                       platform::dc::MeasureDc &dc) override;
    int ReduceToFit(int reduce, int minimum, int maximum, int rows, int leading, int &extra, int &height, int top,
                    int limit, platform::dc::MeasureDc &dc) override;
};

// The rules hold no state; one instance serves every pass.
ILayoutTableFit &DefaultTableFit();
