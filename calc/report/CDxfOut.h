// One DXF figure of the calculation report, drawn through the DXF drawing
// component: texts placed around a point by alignment flags, complete
// dimension lines, arrowheads and the figure labels' number texts.
#pragma once

#include "platform/dxfwriter/DxfWriter.h"

#include <memory>
#include <string>

class CDxfOut
{
public:
    struct POINT {
        int x = 0;
        int y = 0;
    };

    // Text flags: horizontal nibble (flags & 0xF).
    enum : int {
        TextCentre = 0x0,
        TextLeft = 0x1,      // ends m_dArrowWidth left of the point
        TextRight = 0x2,     // starts m_dArrowWidth right of the point
        TextLeftFar = 0x4,   // the same with m_dArrowLength
        TextRightFar = 0x8,
    };
    // Vertical nibble (flags & 0xF0).
    enum : int {
        TextMiddle = 0x00,
        TextAbove = 0x10,
        TextBelow = 0x20,
    };
    // Dimension flags: where the text stands along the line (flags & 0xF00)
    // and the orientation (flags & 0xF000).
    enum : int {
        DimTextMiddle = 0x000,
        DimTextStart = 0x100,
        DimTextEnd = 0x200,
        DimAbove = 0x0000,
        DimBelow = 0x1000,
        DimLeft = 0x2000,
        DimRight = 0x4000,
    };
    // Arrowhead directions.
    enum : int { ArrowDown = 0, ArrowUp = 1, ArrowLeft = 2, ArrowRight = 3 };

    CDxfOut();
    CDxfOut(const CDxfOut &) = delete;
    CDxfOut &operator=(const CDxfOut &) = delete;
    // Releases a component still held.
    virtual ~CDxfOut();

    //----- component

    // Releases a component already held and creates a new one. On failure
    // the reason is shown ("REGDB_E_CLASSNOTREG", "CLASS_E_NOAGGREGATION"
    // or "error"), no component is held and false is returned.
    bool Create();
    bool HasWriter() const { return m_pWriter != nullptr; }
    // Saves the figure at the path (CP932) and releases the component, also
    // when saving fails.
    void SaveAs(const std::string &path);

    // Every drawing operation raises platform::dxfwriter::DxfError without a
    // component (NotCreated) and on a failed component call.

    //----- settings

    void SetExtents(int x1, int y1, int x2, int y2);
    // Returns the previous attribute.
    int SetStyle(int attribute);

    //----- entities

    void Line(int x1, int y1, int x2, int y2);
    void Circle(int x, int y, int radius);
    void Arc(int x, int y, int radius, int startAngle, int endAngle);
    // Width and height go to the component only when both are non-zero.
    void Mark(int x, int y, int width, int height);
    // Places and draws a text; returns the point just past its end.
    POINT Text(int x, int y, const std::string &text, int flags, int vertical);
    // A complete dimension of the points (x1, y1) and (x2, y2), its line at
    // the across coordinate of (x3, y3) (0: the distance from the points);
    // returns the point just past the end of its text.
    POINT Dimension(int flags, int distance, const std::string &text, int x1, int y1, int x2, int y2, int x3,
                    int y3);
    // A line with an arrowhead at its second end when it is horizontal or vertical.
    void LineWithArrow(int x1, int y1, int x2, int y2);
    // Two strokes of length 15 ending in the tip.
    void Arrowhead(int x, int y, int direction);

    //----- measuring and labels

    // Width of the text in full-width character cells.
    static int TextCells(const std::string &text);
    // "%.3lf" of the value with the report's rounding bias; one buffer for
    // all writers, overwritten by the next call.
    static const std::string &NumberText(double value);
    // "%d" of the value; one buffer, overwritten by the next call.
    static const std::string &IntegerText(int value);

    //----- sizes (figure writers may change them between operations)

    double m_dExtensionOvershoot = 10; // extension lines past the dimension line
    double m_dExtensionGap = 6;        // gap between a measured point and its extension line
    double m_dArrowLength = 15;        // dimension arrowheads; text gap of the flags 4 and 8
    double m_dArrowWidth = 5;          // half an arrowhead's width; text gap of the flags 1 and 2
    double m_dTextGap = 8;             // text gap of the flags 0x10 and 0x20
    double m_dTextHeight = 30;         // text height, the width of one full-width character

    //----- the last dimension (read by tests and figure writers)

    int m_extents[4] = {0, 0, 0, 0};
    // First extension line, dimension line, second extension line, extended
    // dimension line (two points each), then per arrowhead the point its
    // strokes start from (on the line) and its tip.
    POINT m_dimPoints[12];
    int m_textWidth = 0;
    int m_dimLength = 0;
    int m_textOutside = 0;

private:
    platform::dxfwriter::IDxfWriter &Writer();
    static void Check(platform::dxfwriter::Result result);
    int TextWidth(const std::string &text) const;
    POINT Place(int x, int y, int width, int flags, bool vertical) const;

    std::unique_ptr<platform::dxfwriter::IDxfWriter> m_pWriter;
};
