/*
 * Builds pens in the forms GDI distinguishes and puts rectangles in order.
 */
#include "platform/dc/DcTypes.h"

#include <algorithm>

namespace platform::dc {

Rect Rect::normalized() const
{
    // {10, 0, 4, -8} becomes {4, -8, 10, 0}.
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The system colours of the classic Windows scheme.
ColorRef sysColorWindowText() { return rgb(0, 0, 0); }
ColorRef sysColorWindow() { return rgb(255, 255, 255); }

Pen Pen::create(PenStyle style, int width, ColorRef color)
{
    Pen pen;
    pen.style = style;
    pen.width = width < 0 ? 0 : width;
    pen.color = color;
    // Decided after the width is cut to 0, so a negative width gives a cosmetic pen too.
    pen.geometric = pen.width > 0;
    pen.simple = true;
    return pen;
}

Pen Pen::cosmetic(PenStyle style, ColorRef color)
{
    Pen pen;
    pen.style = style;
    pen.width = 1;
    pen.color = color;
    pen.cap = PenCap::Flat;
    pen.join = PenJoin::Mitre;
    return pen;
}

Pen Pen::geometricPen(PenStyle style, int width, ColorRef color, PenCap cap, PenJoin join)
{
    Pen pen;
    pen.style = style;
    pen.geometric = true;
    // Unlike in create, a width of 0 stays geometric here.
    pen.width = width < 0 ? 0 : width;
    pen.color = color;
    pen.cap = cap;
    pen.join = join;
    return pen;
}

}
