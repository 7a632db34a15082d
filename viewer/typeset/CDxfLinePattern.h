// DXF line types and the drawing primitives of a figure: patterned lines,
// arcs (platform, lattice), and text placed character by character.
#pragma once

#include "platform/dc/DcTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform::dc {
class DrawDc;
}

class CDxfLinePattern {
public:
    // Arc modes: 0 automatic, 1 platform arcs, 2 straight lines (lattice),
    // 3 lattice for partial arcs.
    enum ArcMode { kArcAuto = 0, kArcPlatform = 1, kArcLattice = 2, kArcLatticePartial = 3 };

    struct TextStyle {
        std::string face;       // CP932
        double rotation = 0.0;  // degrees
        double widthFactor = 1.0;
        int hJustify = 0;
        int vJustify = 0;
    };

    CDxfLinePattern();

    // Pattern lengths become trunc(length / millimetres per unit), at least 1.
    void SetScale(double mmPerUnit);
    // The pattern of a line-type name (zero-terminated dash, gap, ...), or null for solid.
    const int *Pattern(const std::string &lineType) const;

    //----- lines
    void StrokeLine(platform::dc::DrawDc &dc, platform::dc::Point from, platform::dc::Point to,
                    const std::string &lineType) const;
    void StrokePolyline(platform::dc::DrawDc &dc, const std::vector<platform::dc::Point> &points,
                        const std::string &lineType) const;
    void PatternLineTo(platform::dc::DrawDc &dc, platform::dc::Point to, const std::string &lineType) const;

    //----- arcs (angles in radians, counter-clockwise)
    void DrawArc(platform::dc::DrawDc &dc, platform::dc::Point centre, int radius, double start, double end,
                 const std::string &lineType, int arcMode) const;
    bool ArcByPlatform(platform::dc::DrawDc &dc, platform::dc::Point centre, int radius, double start,
                       double end) const;
    void ArcByLattice(platform::dc::DrawDc &dc, platform::dc::Point centre, int radius, double start,
                      double end) const;
    // The lattice point nearest the circle among offsets -2..2 along one axis.
    static platform::dc::Point SnapToCircle(platform::dc::Point p, int radius);
    // The lattice points ArcByLattice strokes, relative to the centre.
    static std::vector<platform::dc::Point> LatticePoints(int radius, double start, double end);

    //----- text
    // One character of a text as DrawTextChars places it.
    struct PlacedChar {
        std::string bytes;
        platform::dc::Point at; // reference point, before the alignment's half-height move
        int fontWidth = 0;
    };
    // The characters of text with their places and font widths; vJustify 0 comes back as 1 in drawn.
    static std::vector<PlacedChar> PlaceChars(const std::string &text, platform::dc::Point insert,
                                              platform::dc::Point align, int height, const TextStyle &style);
    // Draws the characters of text (CP932) from the insertion or alignment point.
    void DrawTextChars(platform::dc::DrawDc &dc, const std::string &text, platform::dc::Point insert,
                       platform::dc::Point align, int height, const TextStyle &style) const;
    void DrawTextChar(platform::dc::DrawDc &dc, const std::string &ch, platform::dc::Point at, int height,
                      int fontWidth, const TextStyle &style) const;

private:
    enum PatternKind { kDashed, kCentre, kPhantom, kPatternCount };

    // Draws one piece of an arc by the mode, as the dashes of a patterned arc.
    void ArcPiece(platform::dc::DrawDc &dc, platform::dc::Point centre, int radius, double start, double end,
                  int arcMode) const;

    std::unordered_map<std::string, int> m_names;
    std::vector<int> m_patterns[kPatternCount];
};
