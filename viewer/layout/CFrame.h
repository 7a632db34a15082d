// The page frame: a rectangle inside the paper edges drawn solid, in round
// or square dots, in dashes or in dash and dot, either from the Frame
// settings or from the report's own "@Frame" line.
#pragma once

#include "viewer/report/Helpers.h"

#include "platform/dc/DcTypes.h"

#include <string>

namespace platform::dc {
class DrawDc;
}

class ReportSettings;

// Frame and logo margins in millimetres, as the settings name them.
struct DecorationMargins {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    // Turned for a landscape page: left <- bottom, top <- left,
    // right <- top, bottom <- right.
    DecorationMargins Turned() const { return {left, right, bottom, top}; }
    bool operator==(const DecorationMargins &) const = default;
};

// Where the printable area lies on the sheet, hundredths of an inch.
struct SheetGeometry {
    int printableWidth = 0;
    int printableHeight = 0;
    int offsetX = 0;       // printing offset of the printable area
    int offsetY = 0;
    int paperWidth = 0;    // physical page size
    int paperHeight = 0;
};

class CFrame {
public:
    explicit CFrame(const ReportSettings &app) : m_app(app) {}

    // The frame of the Frame settings: margins in millimetres, style 0 to
    // 4, width in points (its text as stored).
    void DrawFromSettings(platform::dc::DrawDc &dc, int top, int bottom, int left, int right, int borderStyle,
                          const std::string &borderWidth, const SheetGeometry &sheet, bool turned) const;
    // The frame of the report's "@Frame" line: Top, Bottom, Right, Left
    // (millimetres, 10 each), BorderWidth (points, 0.75), BorderStyle (1 to
    // 5, 1) and BorderColor (a colour value, black).
    void DrawFromReport(platform::dc::DrawDc &dc, const SheetGeometry &sheet, bool turned) const;

    // Style 1 solid, 2 round dots, 3 square dots, 4 dashes, 5 dash and dot;
    // any other style draws nothing. The rectangle is y-up.
    static void DrawBorder(platform::dc::DrawDc &dc, const LogRect &rect, platform::dc::ColorRef color, int w,
                           int style);
    static void DrawSolid(platform::dc::DrawDc &dc, const LogRect &rect, platform::dc::ColorRef color, int w);
    static void DrawRoundDots(platform::dc::DrawDc &dc, const LogRect &rect, platform::dc::ColorRef color, int w);
    static void DrawSquareDots(platform::dc::DrawDc &dc, const LogRect &rect, platform::dc::ColorRef color, int w);
    static void DrawDashed(platform::dc::DrawDc &dc, const LogRect &rect, platform::dc::ColorRef color, int w);
    static void DrawDashDot(platform::dc::DrawDc &dc, const LogRect &rect, platform::dc::ColorRef color, int w);

    // truncate(points x factor + 0.5), at least 1. The settings' frame
    // uses 1.3888888888888888, the report's 1.3888888 (they differ where
    // the product meets a half).
    static constexpr double kSettingsFactor = 1.3888888888888888;
    static constexpr double kReportFactor = 1.3888888;
    static int PenWidthFromPoints(double points, double factor = kSettingsFactor);
    // The margins (turned when asked) as the rectangle inside them, y-up,
    // relative to the printable area's top-left corner.
    static LogRect MarginRect(const DecorationMargins &margins, const SheetGeometry &sheet, bool turned);

private:
    const ReportSettings &m_app;
};
