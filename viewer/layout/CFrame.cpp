/*
 * Turns margins into a rectangle on the sheet and draws a border along it. The settings and the
 * report each have an entry method that gathers margins, width, colour and style, and both end in
 * DrawBorder, which picks the drawing method by style. A solid border is a pen line through the
 * four corners; the patterned ones walk the edges and place filled elements centred on the line,
 * with a plain dotted outline for dots of width 1. The drawing methods put back the pen and brush
 * they replace.
 */
#include "viewer/layout/CFrame.h"

#include "viewer/report/ReportSettings.h"
#include "viewer/report/SourceLanguage.h"

#include "platform/dc/DrawDc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using platform::dc::Brush;
using platform::dc::ColorRef;
using platform::dc::DrawDc;
using platform::dc::Pen;
using platform::dc::PenStyle;

namespace {

// Margins beyond ten metres come only from damaged numbers; held there so
// the rectangle arithmetic stays in range.
constexpr int kMaxMarginMm = 10000;
// More elements than this on one edge: the edge is drawn solid instead.
constexpr double kMaxElementsPerEdge = 100000;

int clampMargin(int mm)
{
    return std::clamp(mm, -kMaxMarginMm, kMaxMarginMm);
}

// One edge of the walk: a start corner, a unit direction and a length.
struct Edge {
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    long long length = 0;
};

// The four edges clockwise from the top-left corner (y-up rectangle).
void edgesOf(const LogRect &r, Edge edges[4])
{
    // Widened before subtracting, because the difference of two far apart int coordinates can pass
    // the int range.
    const long long width = std::llabs(static_cast<long long>(r.right) - r.left);
    const long long height = std::llabs(static_cast<long long>(r.top) - r.bottom);
    // The signs let a rectangle with swapped sides be walked from corner to corner as well, with
    // lengths that stay positive.
    const int sx = r.right >= r.left ? 1 : -1;
    const int sy = r.top >= r.bottom ? 1 : -1;
    edges[0] = {r.left, r.top, sx, 0, width};
    edges[1] = {r.right, r.top, 0, -sy, height};
    edges[2] = {r.right, r.bottom, -sx, 0, width};
    edges[3] = {r.left, r.bottom, 0, sy, height};
}

// The box of an element from a to b along the edge, w across, centred on
// the edge's line.
LogRect elementBox(const Edge &e, long long a, long long b, int w)
{
    // a and b are distances from the edge's start. On a rightward edge from (100, -50), a = 12, b
    // = 16 and w = 4 give left 112, right 116, top -48 and bottom -52. For an odd w the half is
    // rounded down, but the far side is computed from w, so the full width is kept.
    const long long p = e.x + e.dx * a, q = e.x + e.dx * b;
    const long long s = e.y + e.dy * a, t = e.y + e.dy * b;
    LogRect box;
    if (e.dy == 0) {
        box.left = static_cast<int>(std::min(p, q));
        box.right = static_cast<int>(std::max(p, q));
        box.top = e.y + w / 2;
        box.bottom = box.top - w;
    } else {
        box.left = e.x - w / 2;
        box.right = box.left + w;
        box.top = static_cast<int>(std::max(s, t));
        box.bottom = static_cast<int>(std::min(s, t));
    }
    return box;
}

enum class Pattern { RoundDots, SquareDots, Dashes, DashDot };

void drawPattern(DrawDc &dc, const LogRect &rect, ColorRef color, int w, Pattern pattern)
{
    // A width of 0 would make the step 0: the division below would fail and the walk would never
    // advance.
    if (w <= 0)
        return;
    // One period is the element plus its gap, in multiples of w: round dots 1 + 2, square dots 1 +
    // 3, dashes 6 + 3, dash and dot 6 + 3 + 2 + 3. With w = 2, dashes are 12 long and start every
    // 18 units.
    const long long step = pattern == Pattern::RoundDots    ? 3LL * w
                           : pattern == Pattern::SquareDots ? 4LL * w
                           : pattern == Pattern::Dashes     ? 9LL * w
                                                            : 14LL * w;
    Edge edges[4];
    edgesOf(rect, edges);
    // All four edges are checked before anything is drawn, so one overlong edge turns the whole
    // frame solid rather than leaving it mixed.
    for (const Edge &e : edges)
        if (static_cast<double>(e.length) / static_cast<double>(step) > kMaxElementsPerEdge) {
            CFrame::DrawSolid(dc, rect, color, w);
            return;
        }

    // The null pen keeps the dots from getting an outline that would widen them. The selected
    // brush fills the ellipses; fillRect is given its brush directly.
    const Pen oldPen = dc.selectPen(Pen::create(PenStyle::Null, 0, color));
    const Brush oldBrush = dc.selectBrush(Brush::solid(color));
    for (const Edge &e : edges) {
        // Each edge starts its pattern afresh at its corner; what was left of the period on the
        // previous edge is not carried over.
        for (long long d = 0; d < e.length; d += step) {
            switch (pattern) {
            case Pattern::RoundDots:
            case Pattern::SquareDots: {
                // A dot that would pass the edge's end is left out.
                if (d + w > e.length)
                    break;
                const LogRect box = elementBox(e, d, d + w, w);
                if (pattern == Pattern::RoundDots)
                    dc.ellipse(box.left, box.top, box.right, box.bottom);
                else
                    dc.fillRect(box, Brush::solid(color));
                break;
            }
            case Pattern::Dashes:
                // The last dash is cut at the corner: on an edge of length 100 with w = 2, the
                // dash starting at 90 ends at 100, not 102.
                dc.fillRect(elementBox(e, d, std::min(d + 6LL * w, e.length), w), Brush::solid(color));
                break;
            case Pattern::DashDot:
                dc.fillRect(elementBox(e, d, std::min(d + 6LL * w, e.length), w), Brush::solid(color));
                // The dot begins 9w into the period and is skipped when that lies at or past the
                // edge's end; otherwise it is cut there like the dash.
                if (d + 9LL * w < e.length)
                    dc.fillRect(elementBox(e, d + 9LL * w, std::min(d + 11LL * w, e.length), w),
                                Brush::solid(color));
                break;
            }
        }
    }
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

// A dotted one-pixel outline for dots of width 1.
void drawDottedOutline(DrawDc &dc, const LogRect &rect, ColorRef color)
{
    const Pen oldPen = dc.selectPen(Pen::cosmetic(PenStyle::Dot, color));
    // rectangle fills its inside with the selected brush, so a hollow one is needed to keep the
    // page content within the frame.
    const Brush oldBrush = dc.selectBrush(Brush::hollow());
    dc.rectangle(rect.left, rect.top, rect.right, rect.bottom);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}

}

int CFrame::PenWidthFromPoints(double points, double factor)
{
    const double v = points * factor + 0.5;
    // Written as a negation so that a NaN, which fails every comparison, also ends up as 1. For 3
    // points the settings factor gives about 4.17, plus 0.5 is 4.67, cut to 4.
    if (!(v >= 1))
        return 1;
    // A frame wider than the largest sheet is drawn as wide as that.
    return v > 100000 ? 100000 : static_cast<int>(v);
}

LogRect CFrame::MarginRect(const DecorationMargins &margins, const SheetGeometry &sheet, bool turned)
{
    DecorationMargins m{clampMargin(margins.top), clampMargin(margins.bottom), clampMargin(margins.left),
                        clampMargin(margins.right)};
    // Top 10, bottom 20, left 30 and right 40 become top 30, bottom 40, left 20 and right 10.
    if (turned)
        m = m.Turned();
    LogRect rect{m.left, m.top, m.right, m.bottom};
    // Until this call rect holds four margins in millimetres, in LogRect's order of left, top,
    // right, bottom; the call replaces them with coordinates.
    MarginsToLoEnglishRect(rect, sheet.offsetX, sheet.offsetY, sheet.paperWidth, sheet.paperHeight);
    return rect;
}

void CFrame::DrawFromSettings(DrawDc &dc, int top, int bottom, int left, int right, int borderStyle,
                              const std::string &borderWidth, const SheetGeometry &sheet, bool turned) const
{
    const LogRect rect = MarginRect({top, bottom, left, right}, sheet, turned);
    const int w = PenWidthFromPoints(CAtof(borderWidth));
    // Styles 0 to 4 of the settings are the patterns 1 to 5.
    const int style = borderStyle < 0 || borderStyle > 4 ? -1 : borderStyle + 1;
    // A settings style outside 0 to 4 arrives here as -1, for which DrawBorder draws nothing.
    DrawBorder(dc, rect, platform::dc::rgb(0, 0, 0), w, style);
}

void CFrame::DrawFromReport(DrawDc &dc, const SheetGeometry &sheet, bool turned) const
{
    const std::string &line = m_app.reportFrameText;
    DecorationMargins margins{10, 10, 10, 10};
    GetParamInt(line, "Top", margins.top);
    GetParamInt(line, "Bottom", margins.bottom);
    GetParamInt(line, "Right", margins.right);
    GetParamInt(line, "Left", margins.left);
    double width = 0.75;
    GetParamDouble(line, "BorderWidth", width);
    int style = kBorderSolid;
    GetParamInt(line, "BorderStyle", style);
    long color = 0;
    GetParamLong(line, "BorderColor", color);
    const LogRect rect = MarginRect(margins, sheet, turned);
    // The mask drops the high byte and keeps the three colour bytes. The report's style already
    // counts from 1, so it is passed on unshifted, unlike the settings' style.
    DrawBorder(dc, rect, static_cast<ColorRef>(color) & 0x00FFFFFFu, PenWidthFromPoints(width, kReportFactor), style);
}

void CFrame::DrawBorder(DrawDc &dc, const LogRect &rect, ColorRef color, int w, int style)
{
    switch (style) {
    case kBorderSolid: DrawSolid(dc, rect, color, w); break;
    case kBorderRoundDots: DrawRoundDots(dc, rect, color, w); break;
    case kBorderSquareDots: DrawSquareDots(dc, rect, color, w); break;
    case kBorderDashes: DrawDashed(dc, rect, color, w); break;
    case kBorderDashDot: DrawDashDot(dc, rect, color, w); break;
    default: break;
    }
}

void CFrame::DrawSolid(DrawDc &dc, const LogRect &rect, ColorRef color, int w)
{
    const Pen oldPen = dc.selectPen(Pen::create(PenStyle::Solid, std::max(w, 1), color));
    dc.moveTo(rect.left, rect.top);
    dc.lineTo(rect.right, rect.top);
    dc.lineTo(rect.right, rect.bottom);
    dc.lineTo(rect.left, rect.bottom);
    dc.lineTo(rect.left, rect.top);
    dc.selectPen(oldPen);
}

void CFrame::DrawRoundDots(DrawDc &dc, const LogRect &rect, ColorRef color, int w)
{
    // Width 1 takes the outline; 0 or less goes on to drawPattern, which draws nothing.
    if (w == 1)
        drawDottedOutline(dc, rect, color);
    else
        drawPattern(dc, rect, color, w, Pattern::RoundDots);
}

void CFrame::DrawSquareDots(DrawDc &dc, const LogRect &rect, ColorRef color, int w)
{
    if (w == 1)
        drawDottedOutline(dc, rect, color);
    else
        drawPattern(dc, rect, color, w, Pattern::SquareDots);
}

void CFrame::DrawDashed(DrawDc &dc, const LogRect &rect, ColorRef color, int w)
{
    drawPattern(dc, rect, color, w, Pattern::Dashes);
}

void CFrame::DrawDashDot(DrawDc &dc, const LogRect &rect, ColorRef color, int w)
{
    drawPattern(dc, rect, color, w, Pattern::DashDot);
}
