/*
 * Turns DXF line-type names into dash patterns and draws lines, arcs and text characters on a
 * DrawDc in logical units. SetScale converts millimetre lengths into the zero-terminated tables
 * that Pattern hands to the line and arc walks, so it has to run again before drawing when the
 * scale changes. Lines and lattice arcs are built as paths and stroked with the pen selected in
 * the context. Patterned arcs are cut into pieces by angle, and the arc mode sends each piece to
 * the platform arc or to a point-by-point walk. Text is split into characters that are placed and
 * drawn singly.
 */
#include "viewer/typeset/CDxfLinePattern.h"

#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"
#include "platform/util/Numbers.h"
#include "viewer/report/Helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

using platform::dc::DrawDc;
using platform::dc::Point;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Bounds on the walks, far beyond any figure on a page.
constexpr long kMaxDashes = 200000;
constexpr int kMaxLatticeRadius = 1000000;

// Coordinates held within +-2e9; NaN reads as the low end.
int truncToInt(double v)
{
    return platform::util::truncToInt(v, 2.0e9, -2000000000);
}

int sign(double v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Distance from the circle measured on squares, so no root is needed. The arithmetic is in long
// long because a radius of 1000000 already squares to 10^12.
long long circleError(long long x, long long y, long long r)
{
    return std::llabs(x * x + y * y - r * r);
}

// Angle of p in 0 to 2 pi; atan2 alone gives negative values below the x axis, which would break
// the ordered comparisons in LatticePoints.
double angleOf(Point p)
{
    double a = std::atan2(static_cast<double>(p.y), static_cast<double>(p.x));
    if (a < 0)
        a += kTwoPi;
    return a;
}

} // namespace

// The 17 is only a starting bucket count. Names match exactly, including case.
CDxfLinePattern::CDxfLinePattern() : m_names(17)
{
    const char *dashed[] = {"DASHED", "DASHED2", "DASHEDX2", "HIDDEN", "HIDDEN2", "HIDDENX2", "DOT", "DOT2", "DOTX2"};
    const char *centre[] = {"CENTER", "CENTER2", "CENTERX2", "DASHDOT", "DASHDOT2", "DASHDOTX2",
                            "BORDER", "BORDER2", "BORDERX2"};
    const char *phantom[] = {"PHANTOM", "PHANTOM2", "PHANTOMX2", "DIVIDE", "DIVIDE2", "DIVIDEX2"};
    for (const char *n : dashed)
        m_names[n] = kDashed;
    for (const char *n : centre)
        m_names[n] = kCentre;
    for (const char *n : phantom)
        m_names[n] = kPhantom;
    // A negative kind makes Pattern return null, the same answer as for an unknown name, so both
    // draw solid.
    m_names["CONTINUOUS"] = -1;
    SetScale(0.01);
}

void CDxfLinePattern::SetScale(double mmPerUnit)
{
    // Dash and gap alternate, so each list needs an even count: the walks step by two and look for
    // the terminator only at even places.
    static const std::vector<double> lengths[kPatternCount] = {
        {3.0, 0.6},
        {7.3, 0.6, 0.9, 0.6},
        {7.3, 0.6, 0.9, 0.6, 0.9, 0.6},
    };
    // Written as a negation so that NaN is caught together with zero and negative scales.
    if (!(mmPerUnit > 0.0) || !std::isfinite(mmPerUnit))
        mmPerUnit = 0.01;
    for (int k = 0; k < kPatternCount; ++k) {
        m_patterns[k].clear();
        // At 0.5 mm per unit, 3.0 and 0.6 become 6 and 1. At 1 mm per unit 0.6 truncates to 0 and
        // is raised to 1; a 0 there would read as the end of the table or leave no gap.
        for (double mm : lengths[k])
            m_patterns[k].push_back(std::max(1, truncToInt(mm / mmPerUnit)));
        m_patterns[k].push_back(0);
    }
}

// The pointer leads into m_patterns, so the next SetScale invalidates it.
const int *CDxfLinePattern::Pattern(const std::string &lineType) const
{
    auto it = m_names.find(lineType);
    if (it == m_names.end() || it->second < 0)
        return nullptr;
    return m_patterns[it->second].data();
}

//----- lines

void CDxfLinePattern::StrokeLine(DrawDc &dc, Point from, Point to, const std::string &lineType) const
{
    StrokePolyline(dc, {from, to}, lineType);
}

// One path for the whole figure, so that caps and joins apply to it as a whole.
void CDxfLinePattern::StrokePolyline(DrawDc &dc, const std::vector<Point> &points,
                                     const std::string &lineType) const
{
    if (points.empty())
        return;
    dc.beginPath();
    dc.moveTo(points[0].x, points[0].y);
    // Each segment starts where the last one ended, since PatternLineTo finishes exactly on its
    // target. The pattern begins afresh at each vertex.
    for (size_t i = 1; i < points.size(); ++i)
        PatternLineTo(dc, points[i], lineType);
    dc.endPath();
    dc.strokePath();
}

// Must run with the current position on the segment's start. Inside StrokePolyline it only adds to
// the open path.
void CDxfLinePattern::PatternLineTo(DrawDc &dc, Point to, const std::string &lineType) const
{
    const Point p0 = dc.currentPosition();
    const double dx = static_cast<double>(to.x) - p0.x;
    const double dy = static_cast<double>(to.y) - p0.y;
    // (c, s) is the unit direction. For dx 300 and dy 400, m is 1.333 and q 1.667, giving 0.6 and
    // 0.8. A vertical line keeps c = 0 and s = 1 or -1, which avoids dividing by zero.
    double c = 0.0;
    double s = dy < 0 ? -1.0 : 1.0;
    if (dx != 0.0) {
        const double m = dy / dx;
        const double q = std::sqrt(1.0 + m * m);
        c = sign(dx) / q;
        s = sign(dy) * std::fabs(m) / q;
    }
    const int *pattern = Pattern(lineType);
    if (!pattern) {
        dc.lineTo(to.x, to.y);
        return;
    }
    double advance = 0.0;
    size_t i = 0;
    for (long n = 0; n < kMaxDashes; ++n, i += 2) {
        if (pattern[i] == 0)
            i = 0;
        const double dash = pattern[i];
        const double next = advance + dash + pattern[i + 1];
        // Stops when another dash and gap would reach the target on both axes. With dash 300 and
        // gap 60, a line of 1000 gets dashes 0-300 and 360-660; from 720 the next step would end
        // at 1080, so the loop breaks.
        if (std::fabs(c * next) >= std::fabs(dx) && std::fabs(s * next) >= std::fabs(dy))
            break;
        // Places are computed from the start point and the total advance, so rounding errors do
        // not add up from dash to dash.
        dc.lineTo(truncToInt(p0.x + c * (advance + dash)), truncToInt(p0.y + s * (advance + dash)));
        dc.moveTo(truncToInt(p0.x + c * next), truncToInt(p0.y + s * next));
        advance = next;
    }
    // The rest is drawn solid, so the line ends in ink on its exact target. A line shorter than
    // one dash and gap becomes a single stroke, as does whatever remains after kMaxDashes.
    dc.lineTo(to.x, to.y);
}

//----- arcs

void CDxfLinePattern::DrawArc(DrawDc &dc, Point centre, int radius, double start, double end,
                              const std::string &lineType, int arcMode) const
{
    // A circle reaching past a quarter of the int range is off every page,
    // and its corner arithmetic would not fit an int.
    constexpr long long kReach = 1LL << 29;
    const long long radiusAbs = std::llabs(static_cast<long long>(radius));
    if (radiusAbs > kReach || std::llabs(static_cast<long long>(centre.x)) + radiusAbs > kReach
        || std::llabs(static_cast<long long>(centre.y)) + radiusAbs > kReach)
        return;
    const int r = static_cast<int>(radiusAbs);
    const int *pattern = Pattern(lineType);
    if (!pattern) {
        // Platform arcs are tried only while the whole circle lies within +-32767. With centre x
        // 32000 and radius 1000 the right edge is 33000, so the lattice is used. It also steps in
        // when the platform call reports failure.
        auto automatic = [&] {
            const bool inBounds = std::llabs(static_cast<long long>(centre.x) + r) <= 32767
                                  && std::llabs(static_cast<long long>(centre.x) - r) <= 32767
                                  && std::llabs(static_cast<long long>(centre.y) + r) <= 32767
                                  && std::llabs(static_cast<long long>(centre.y) - r) <= 32767;
            if (!inBounds || !ArcByPlatform(dc, centre, r, start, end))
                ArcByLattice(dc, centre, r, start, end);
        };
        switch (arcMode) {
        case kArcAuto:
            automatic();
            break;
        case kArcPlatform:
            ArcByPlatform(dc, centre, r, start, end);
            break;
        case kArcLattice:
            ArcByLattice(dc, centre, r, start, end);
            break;
        case kArcLatticePartial:
            if (std::fabs(end - start) < kTwoPi)
                ArcByLattice(dc, centre, r, start, end);
            else
                automatic();
            break;
        default:
            break;
        }
        return;
    }
    // The dash walk needs end beyond start. From 6.0 to 1.0 radians the end becomes about 7.28,
    // and equal angles give a full turn.
    if (end <= start)
        end += kTwoPi;
    double a = start;
    // The lengths are divided by r below, so a zero radius skips the dashes and goes straight to
    // the last piece.
    if (r >= 1) {
        size_t i = 0;
        for (long n = 0; n < kMaxDashes; ++n, i += 2) {
            if (pattern[i] == 0)
                i = 0;
            // Arc length over radius gives the angle: at radius 1000 a dash of 300 spans 0.3
            // radians, and with a gap of 60 the step is 0.36.
            const double dash = pattern[i] / static_cast<double>(r);
            const double step = (static_cast<double>(pattern[i]) + pattern[i + 1]) / r;
            // The negated test also leaves the loop when an angle is NaN.
            if (!(a + step < end))
                break;
            ArcPiece(dc, centre, r, a, a + dash, arcMode);
            a += step;
        }
    }
    // As with lines, the remainder up to the end angle is one solid piece.
    ArcPiece(dc, centre, r, a, end, arcMode);
}

// Only the automatic mode falls back to the lattice; an unlisted mode draws nothing.
void CDxfLinePattern::ArcPiece(DrawDc &dc, Point centre, int r, double start, double end, int arcMode) const
{
    switch (arcMode) {
    case kArcAuto:
        if (!ArcByPlatform(dc, centre, r, start, end))
            ArcByLattice(dc, centre, r, start, end);
        break;
    case kArcPlatform:
        ArcByPlatform(dc, centre, r, start, end);
        break;
    case kArcLattice:
    case kArcLatticePartial:
        ArcByLattice(dc, centre, r, start, end);
        break;
    default:
        break;
    }
}

// True means the arc is dealt with, including when it is too small to show, so callers do not fall
// back to the lattice for it.
bool CDxfLinePattern::ArcByPlatform(DrawDc &dc, Point centre, int r, double start, double end) const
{
    const int sx = centre.x + truncToInt(r * std::cos(start) + 0.5);
    const int sy = centre.y + truncToInt(r * std::sin(start) + 0.5);
    const int ex = centre.x + truncToInt(r * std::cos(end) + 0.5);
    const int ey = centre.y + truncToInt(r * std::sin(end) + 0.5);
    const platform::dc::Size pixel = dc.devicePixelSize();
    double sweep = end - start;
    if (sweep < 0)
        sweep += kTwoPi;
    // A short arc within one device pixel: nothing to draw.
    if (std::abs(sx - ex) <= pixel.cx && std::abs(sy - ey) <= pixel.cy && sweep < std::numbers::pi)
        return true;
    // The larger y is passed as the top edge, matching end points computed with +sin: y grows
    // upward here.
    return dc.arc(centre.x - r, centre.y + r, centre.x + r, centre.y - r, sx, sy, ex, ey);
}

Point CDxfLinePattern::SnapToCircle(Point p, int r)
{
    const double angle = std::atan2(std::fabs(static_cast<double>(p.y)), static_cast<double>(p.x)) * 180.0
                         / std::numbers::pi;
    // Near the x axis the circle runs almost vertically, so moving x changes the distance most;
    // elsewhere y is moved. For (3, 3) and radius 5 the angle is 45 degrees, so y is tried and (3,
    // 4) wins with error 0.
    const bool alongX = angle < 45.0 || angle >= 135.0;
    Point best = p;
    long long bestError = circleError(p.x, p.y, r);
    for (int offset : {-2, -1, 1, 2}) {
        const Point q = alongX ? Point{p.x + offset, p.y} : Point{p.x, p.y + offset};
        const long long e = circleError(q.x, q.y, r);
        if (e < bestError) {
            bestError = e;
            best = q;
        }
    }
    return best;
}

// A midpoint-circle walk, counter-clockwise from the start point until the
// angle reaches the end point's (one turn on at most).
std::vector<Point> CDxfLinePattern::LatticePoints(int r, double start, double end)
{
    std::vector<Point> points;
    // An empty result tells ArcByLattice to draw nothing.
    if (start == end || r < 2 || r > kMaxLatticeRadius)
        return points;
    const Point first = SnapToCircle({truncToInt(r * std::cos(start) + 0.5), truncToInt(r * std::sin(start) + 0.5)}, r);
    const Point last = SnapToCircle({truncToInt(r * std::cos(end) + 0.5), truncToInt(r * std::sin(end) + 0.5)}, r);
    const double sweep = end - start;
    // A partial arc whose ends snap to the same point has no length in the lattice. A full turn
    // also has equal ends, but its sweep lets it through.
    if (sweep >= 0 && sweep < kTwoPi && first == last)
        return points;
    // The stop angle must lie beyond the first point's. From 350 to 10 degrees it becomes about
    // 370, and a full circle stops one turn after its start.
    double stop = angleOf(last);
    if (!(angleOf(first) < stop))
        stop += kTwoPi;

    points.push_back(first);
    Point p = first;
    bool wrapped = false;
    // A backstop well above the roughly 8r steps that a full turn can take.
    const long maxSteps = 16L * r + 64;
    for (long n = 0; n < maxSteps; ++n) {
        // The signs follow the quadrant and keep the walk counter-clockwise: above the x axis x
        // falls, and right of the y axis y rises.
        const int sx = p.y >= 0 ? -1 : 1;
        const int sy = p.x >= 0 ? 1 : -1;
        const Point xStep{p.x + sx, p.y};
        const Point diagonal{p.x + sx, p.y + sy};
        const Point yStep{p.x, p.y + sy};
        const long long e1 = circleError(xStep.x, xStep.y, r);
        const long long e2 = circleError(diagonal.x, diagonal.y, r);
        const long long e3 = circleError(yStep.x, yStep.y, r);
        // Takes the candidate nearest the circle. From (5, 0) with radius 5 the errors are 9 for
        // the x step, 8 for the diagonal and 1 for the y step, so the walk goes to (5, 1).
        if (e1 >= e2)
            p = e2 < e3 ? diagonal : yStep;
        else
            p = e1 < e3 ? xStep : yStep;
        points.push_back(p);
        // y changes by at most one per step, so the walk cannot jump over the positive x axis.
        // There angleOf falls back to 0, and from then on a full turn is added to keep the angle
        // growing.
        if (p.y == 0 && p.x > 0)
            wrapped = true;
        if (angleOf(p) + (wrapped ? kTwoPi : 0.0) >= stop)
            break;
    }
    return points;
}

void CDxfLinePattern::ArcByLattice(DrawDc &dc, Point centre, int r, double start, double end) const
{
    const std::vector<Point> points = LatticePoints(r, start, end);
    if (points.empty())
        return;
    // The path is a staircase of unit steps; round joins keep its many corners from jutting out.
    // The caller's pen returns only after strokePath, which strokes with the selected one.
    platform::dc::Pen pen = dc.currentPen();
    pen.join = platform::dc::PenJoin::Round;
    const platform::dc::Pen previous = dc.selectPen(pen);
    dc.beginPath();
    dc.moveTo(centre.x + points[0].x, centre.y + points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        dc.lineTo(centre.x + points[i].x, centre.y + points[i].y);
    dc.endPath();
    dc.strokePath();
    dc.selectPen(previous);
}

//----- text

std::vector<CDxfLinePattern::PlacedChar> CDxfLinePattern::PlaceChars(const std::string &text, Point insert,
                                                                      Point align, int height,
                                                                      const TextStyle &style)
{
    std::vector<PlacedChar> placed;
    for (size_t i = 0; i < text.size();) {
        // Splits by CP932 character, so a double-byte character stays whole and takes one cell, as
        // a single-byte one does.
        const size_t n = platform::sjis::charLength(text, i);
        placed.push_back({text.substr(i, n), {}, 0});
        i += n;
    }
    // For height 100 and width factor 1 the cell w is 100 and extra is 10. Single-byte characters
    // get font width 80, double-byte ones 50.
    const int w = truncToInt(height * style.widthFactor + 0.5);
    const int extra = truncToInt(w * 0.1 + 0.5);
    const long long total = static_cast<long long>(placed.size()) * w;
    const int h = style.hJustify;
    // The alignment point counts only when a justification asks for it; horizontal 0 with vertical
    // 0 or 1 starts at the insertion point.
    const Point origin = (h != 0 || (style.vJustify != 0 && style.vJustify != 1)) ? align : insert;
    const double a = style.rotation * std::numbers::pi / 180.0;
    for (size_t k = 0; k < placed.size(); ++k) {
        PlacedChar &c = placed[k];
        const bool single = c.bytes.size() == 1;
        long long offset = 0;
        // Two single-byte characters in cells of 100 start at 10 and 110 when left-justified, at
        // -90 and 10 when centred, and at -190 and -90 when right-justified.
        if (h == 0 || h == 3 || h == 5)
            offset = static_cast<long long>(k) * w;
        else if (h == 1 || h == 4)
            offset = static_cast<long long>(k) * w - total / 2;
        else if (h == 2)
            offset = static_cast<long long>(k) * w - total;
        // Any other justification stacks the characters on the origin.
        if (h >= 0 && h <= 5 && single)
            offset += extra;
        const double d = static_cast<double>(offset);
        // The offset runs along the rotated baseline: at 90 degrees an offset of 110 moves the
        // character 110 up. The sum is made in long long because it can exceed an int.
        c.at = {SaturateToInt(static_cast<long long>(origin.x) + truncToInt(d * std::cos(a))),
                SaturateToInt(static_cast<long long>(origin.y) + truncToInt(d * std::sin(a)))};
        c.fontWidth = single ? truncToInt(w * 0.8 + 0.5) : truncToInt((w + 1) * 0.5);
    }
    return placed;
}

void CDxfLinePattern::DrawTextChars(DrawDc &dc, const std::string &text, Point insert, Point align, int height,
                                    const TextStyle &style) const
{
    if (text.empty())
        return;
    TextStyle drawn = style;
    // Vertical justification 0 (baseline) is drawn as 1 (bottom).
    if (drawn.vJustify == 0)
        drawn.vJustify = 1;
    // Placement treats vertical justification 0 and 1 alike, so it can take the unchanged style.
    for (const PlacedChar &c : PlaceChars(text, insert, align, height, style))
        DrawTextChar(dc, c.bytes, c.at, height, c.fontWidth, drawn);
}

// Glyphs turn with the baseline: the escapement is the rotation, counter-clockwise.
void CDxfLinePattern::DrawTextChar(DrawDc &dc, const std::string &ch, Point at, int height, int fontWidth,
                                   const TextStyle &style) const
{
    // A zero height would make the device's default-sized font.
    if (height < 1)
        return;
    platform::dc::LogFont font;
    font.setFaceName(style.face);
    font.charSet = platform::dc::DEFAULT_CHARSET;
    // A negative height asks for the character height rather than the cell height, which would
    // include internal leading.
    font.height = -height;
    font.width = fontWidth;
    font.weight = 200;
    // Escapement counts tenths of a degree, so 45 degrees becomes 450.
    font.escapement = truncToInt(style.rotation * 10.0);
    font.italic = 0;
    font.underline = 0;
    font.strikeOut = 0;
    font.outPrecision = platform::dc::OUT_RASTER_PRECIS;
    font.quality = platform::dc::DRAFT_QUALITY;
    font.clipPrecision = platform::dc::CLIP_LH_ANGLES;
    const platform::dc::LogFont previousFont = dc.selectFont(font);
    const unsigned previousAlign = dc.textAlign();
    int y = at.y;
    switch (style.vJustify) {
    case 1:
        dc.setTextAlign(platform::dc::TA_BOTTOM | platform::dc::TA_LEFT);
        break;
    case 2:
        dc.setTextAlign(platform::dc::TA_TOP | platform::dc::TA_LEFT);
        // Middle: the top edge is set half a height above the reference point, so at y 500 and
        // height 100 the text hangs from 550.
        y = SaturateToInt(static_cast<long long>(at.y) + height / 2);
        break;
    case 3:
        dc.setTextAlign(platform::dc::TA_TOP | platform::dc::TA_LEFT);
        break;
    // Other values keep the alignment already set in the context.
    default:
        break;
    }
    dc.textOut(at.x, y, ch);
    // Font and alignment are put back after each character, so the context leaves as it came.
    dc.setTextAlign(previousAlign);
    dc.selectFont(previousFont);
}
