// A formula label drawn rotated along a line.
#pragma once

#include "calc/ui/CScriptString.h"

class CAngleString : public CScriptString
{
public:
    CAngleString() = default;
    CAngleString(std::string text, int x1, int y1, int x2, int y2)
        : CScriptString(std::move(text)), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2)
    {
    }
    ~CAngleString() override;

    // Centred on the line's middle, 60 twips off the line, turned to its angle.
    void DrawAlong(platform::dc::DrawDc &dc) const;
    // Draws plain runs and single-character scripts turned by the current
    // font's escapement, starting at (x, y).
    void DrawAt(platform::dc::DrawDc &dc, int x, int y, const std::string &text,
                const platform::dc::LogFont &scriptFont) const;
    // The line's angle in radians, 0 to 2 pi, never upside down.
    double LineAngle(const platform::dc::MeasureDc &dc) const;

    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = 0;
    int m_y2 = 0;
};
