// A dimension of a preview figure: two extension lines, the dimension line
// with arrowheads, and a formula label.
#pragma once

#include <string>

#include "platform/dc/DcTypes.h"

namespace platform::dc {
class DrawDc;
}

class CSizeLine
{
public:
    // The four directions of the dimension line from the measured points.
    static const double kRight; // 0: vertical line to the right
    static const double kUp;    // pi/2: horizontal line above
    static const double kLeft;  // pi: vertical line to the left
    static const double kDown;  // 3 pi/2: horizontal line below

    CSizeLine() = default;
    virtual ~CSizeLine();

    void Draw(platform::dc::DrawDc &dc);

    int m_outside = 0;
    double m_labelSide = -1.0;
    std::string m_label;
    int m_flags = 1;
    int m_reserved = 0;
    double m_angle = 0.0;
    platform::dc::Point m_reference;
    int m_offset = 0;
    platform::dc::Point m_a;
    platform::dc::Point m_b;

    // Where the last Draw put the dimension line.
    platform::dc::Point m_lineStart;
    platform::dc::Point m_lineEnd;
};
