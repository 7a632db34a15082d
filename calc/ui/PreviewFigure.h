// Drawing helpers of the input dialogs' explanatory figures: polylines in
// model units fitted into a rectangle of the cached bitmap, filled sections,
// dimension lines and arrows, all through the drawing device.
#pragma once

#include "calc/model/CScaling.h"
#include "platform/dc/DcTypes.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace platform::dc {
class DrawDc;
}

namespace previewfigure {

using Points = std::vector<platform::dc::Point>;

// Polylines of model points fitted (centred, y upward) into the rectangle.
class Fitted {
public:
    Fitted(const platform::dc::Rect &rect, std::initializer_list<std::vector<std::pair<double, double>>> polylines);
    // Device points of polyline i.
    const Points &Line(size_t i) const { return m_lines.at(i); }
    platform::dc::Point At(size_t line, size_t point) const { return m_lines.at(line).at(point); }
    double Scale() const { return m_scale; }

private:
    std::vector<Points> m_lines;
    double m_scale = 0;
};

// The first count points filled with the light-grey brush and outlined.
void FillSection(platform::dc::DrawDc &dc, const Points &points, size_t count);
// A polygon filled white and outlined (a void).
void FillVoid(platform::dc::DrawDc &dc, const Points &points);
void Polyline(platform::dc::DrawDc &dc, const Points &points);
void Line(platform::dc::DrawDc &dc, platform::dc::Point a, platform::dc::Point b);
// A dimension line between a and b passing through the reference point, in
// the direction given (CSizeLine::kRight, kUp, kLeft, kDown), labelled with
// formula text (CP932).
void Dimension(platform::dc::DrawDc &dc, platform::dc::Point a, platform::dc::Point b, double direction,
               platform::dc::Point reference, const std::string &labelCp932);
void Arrow(platform::dc::DrawDc &dc, platform::dc::Point tip, platform::dc::Point tail);
// A load arrow: its shaft from the tail and the head at the tip.
void LoadArrow(platform::dc::DrawDc &dc, platform::dc::Point tip, platform::dc::Point tail);
// Formula text (CP932), its left edge at the point and its middle at its height.
void Text(platform::dc::DrawDc &dc, platform::dc::Point at, const std::string &textCp932);
// The height of "M" in the device's font.
int TextHeight(platform::dc::DrawDc &dc);
// Width of a formula text (script markers applied) in the selected font.
int TextExtent(platform::dc::DrawDc &dc, const std::string &textCp932);

}
