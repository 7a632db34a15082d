/*
 * Fits model polylines into a rectangle and draws figure parts on a device. Fitted does its work
 * in the constructor and keeps plain device points, which the drawing functions take as they are.
 * Those functions hold no state of their own; fills put back the brush they replace, while
 * outlines use whatever pen the caller has selected.
 */
#include "calc/ui/PreviewFigure.h"

#include "calc/ui/CArrow.h"
#include "calc/ui/CScriptString.h"
#include "calc/ui/CSizeLine.h"
#include "platform/dc/DrawDc.h"

namespace previewfigure {

using platform::dc::Point;

Fitted::Fitted(const platform::dc::Rect &rect,
               std::initializer_list<std::vector<std::pair<double, double>>> polylines)
{
    CScaling scaling;
    scaling.m_flags = 0;
    scaling.m_rect = {rect.left, rect.top, rect.right, rect.bottom};
    for (const auto &line : polylines) {
        auto *points = new CDoublePoint[line.size()];
        for (size_t i = 0; i < line.size(); ++i)
            points[i] = CDoublePoint(line[i].first, line[i].second);
        scaling.AddPolyline(points, static_cast<int>(line.size()), true);
    }
    // Fit runs once, after the last polyline is added, so that all of them share one scale. The
    // scale and points are read only afterwards.
    scaling.Fit();
    m_scale = scaling.m_scale;
    for (int i = 0; i < scaling.m_count; ++i) {
        Points device;
        for (int k = 0; k < scaling.m_counts[i]; ++k)
            device.push_back({scaling.m_points[i][k].x, scaling.m_points[i][k].y});
        m_lines.push_back(std::move(device));
    }
}

void FillSection(platform::dc::DrawDc &dc, const Points &points, size_t count)
{
    const platform::dc::Brush old = dc.selectBrush(platform::dc::Brush::solid(platform::dc::rgb(192, 192, 192)));
    // A count beyond the list is cut to its size, so the span stays inside the vector.
    dc.polygon(std::span<const Point>(points.data(), std::min(count, points.size())));
    dc.selectBrush(old);
}

void FillVoid(platform::dc::DrawDc &dc, const Points &points)
{
    // White covers what is already there, so a void has to be drawn after the section around it.
    const platform::dc::Brush old = dc.selectBrush(platform::dc::Brush::solid(platform::dc::rgb(255, 255, 255)));
    dc.polygon(points);
    dc.selectBrush(old);
}

void Polyline(platform::dc::DrawDc &dc, const Points &points)
{
    dc.polyline(points);
}

void Line(platform::dc::DrawDc &dc, Point a, Point b)
{
    dc.moveTo(a.x, a.y);
    dc.lineTo(b.x, b.y);
}

void Dimension(platform::dc::DrawDc &dc, Point a, Point b, double direction, Point reference,
               const std::string &labelCp932)
{
    // The direction goes into m_angle unchanged, so it must be one of the CSizeLine values.
    CSizeLine line;
    line.m_a = a;
    line.m_b = b;
    line.m_angle = direction;
    line.m_reference = reference;
    line.m_label = labelCp932;
    line.Draw(dc);
}

void Arrow(platform::dc::DrawDc &dc, Point tip, Point tail)
{
    CArrow(tip, tail).Draw(dc);
}

void LoadArrow(platform::dc::DrawDc &dc, Point tip, Point tail)
{
    Line(dc, tail, tip);
    Arrow(dc, tip, tail);
}

void Text(platform::dc::DrawDc &dc, Point at, const std::string &textCp932)
{
    CScriptString(textCp932).Draw(dc, at.x, at.y);
}

int TextExtent(platform::dc::DrawDc &dc, const std::string &textCp932)
{
    return CScriptString(textCp932).GetExtent(dc).cx;
}

int TextHeight(platform::dc::DrawDc &dc)
{
    // Measured on the device directly, so the result follows the font selected at the time of the
    // call.
    return dc.textExtent("M").cy;
}

}
