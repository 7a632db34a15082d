// Chapter 2, the figures and tables of the earth-pressure section: the
// converted-soil figure with its dimension lines, the pressure diagram, the
// trial wedge, the converted-surcharge table and the intensity tables.
#include "calc/report/COutOrvin.h"

#include "calc/model/CScaling.h"
#include "calc/report/ReportText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using reporttext::Fill;
using reporttext::J;

namespace {

using F = COrvinFile;
using Point = CScaling::POINT;

// The backfill surface from the wall's back top edge P4 to the abscissa xe,
// as model points (x, z); levelZ is the surface height where the surface
// stays on the first level stretch.
std::vector<CDoublePoint> SurfaceTo(const CShape &sh, const CSoilShape &fill, double xe, double levelZ)
{
    // The surface starts at the wall's back top edge. On a slope the height gained is the run
    // divided by m_n, so m_n is the horizontal run per unit of rise: 6 m behind the edge with m_n
    // = 2 gives H1 + 3.
    const double x0 = sh.m_b1 + sh.m_b2 + sh.m_b3;
    std::vector<CDoublePoint> s{CDoublePoint(x0, sh.m_H1)};
    if (fill.FillType() == CSoilShape::Fill::Slope) {
        s.emplace_back(xe, sh.m_H1 + (xe - x0) / fill.m_n);
    } else if (fill.FillType() == CSoilShape::Fill::ThreePart) {
        // X1 to X4 are the absolute ends of the four stretches: level, rise by m_y1, level, rise
        // by m_y2. The function returns inside the stretch that contains xe, so the result has two
        // to six points. A zero-length stretch still adds its break point, which keeps each index
        // tied to the same break; the S names of the dimension class rely on this.
        const double X1 = x0 + fill.m_x1, X2 = X1 + fill.m_x2, X3 = X2 + fill.m_x3, X4 = X3 + fill.m_x4;
        const double T1 = sh.m_H1 + fill.m_y1;
        if (xe <= X1) {
            s.emplace_back(xe, levelZ);
            return s;
        }
        s.emplace_back(X1, sh.m_H1);
        if (xe <= X2) {
            // Linear interpolation measured back from the end of the rise. With m_x2 = 4, m_y1 = 2
            // and xe one unit past X1, the factor is 1 - 3/4 = 0.25 and the height H1 + 0.5. The
            // line is reached only when X1 < xe <= X2, so m_x2 cannot be zero in this division.
            s.emplace_back(xe, sh.m_H1 + (1 - (X2 - xe) / fill.m_x2) * fill.m_y1);
            return s;
        }
        s.emplace_back(X2, T1);
        // Without a second rise the surface stays at T1 however far xe lies, so the breaks X3 and
        // X4 are not added and the list ends after four points.
        if (xe <= X3 || fill.m_y2 == 0) {
            s.emplace_back(xe, T1);
            return s;
        }
        s.emplace_back(X3, T1);
        if (xe <= X4) {
            s.emplace_back(xe, T1 + (1 - (X4 - xe) / fill.m_x4) * fill.m_y2);
            return s;
        }
        s.emplace_back(X4, T1 + fill.m_y2);
        s.emplace_back(xe, T1 + fill.m_y2);
    } else {
        s.emplace_back(xe, levelZ);
    }
    return s;
}

// Adds model points (x, z) as a figure polyline (x, -z).
int AddModel(CScaling &scaling, const std::vector<CDoublePoint> &points)
{
    // The height is negated to match the wall outline, which is also held as (x, -z); a polyline
    // added without the sign change would be mirrored against the wall.
    std::vector<CDoublePoint> p;
    for (const CDoublePoint &q : points)
        p.emplace_back(q.m_x, -q.m_y);
    return scaling.AddPolyline(p.data(), static_cast<int>(p.size()), false);
}

int BlockCorners(const CBlock &b)
{
    // A count of 0 for any other type makes the caller skip the block: it adds no polyline and
    // records slot -1 instead.
    switch (b.m_type) {
    case CBlock::Rectangle:
    case CBlock::Trapezoid:
        return 4;
    case CBlock::Triangle:
        return 3;
    default:
        return 0;
    }
}

// The frame of the three earth-pressure figures: the wall outline (slot 0)
// and the surface (slot 1) drawn in style 2, with the base line or the two
// short base lines of the pressure figure.
void DrawGround(CDxfOut &dxf, const CScaling &scaling, bool pressureFigure)
{
    // The slots follow the order in which the caller added its polylines, so the outline must go
    // in first and the surface second, and Fit must have run before the points are read here.
    const Point *o = scaling.m_points[0];
    const Point *s = scaling.m_points[1];
    const int n = scaling.m_counts[1];
    dxf.SetStyle(2);
    // The modulo closes the outline, joining point 7, the heel end at the base, back to point 0,
    // the toe end.
    for (int i = 0; i < 8; ++i)
        dxf.Line(o[i].x, o[i].y, o[(i + 1) % 8].x, o[(i + 1) % 8].y);
    for (int i = 0; i + 1 < n; ++i)
        dxf.Line(s[i].x, s[i].y, s[i + 1].x, s[i + 1].y);
    // This needs at least one surface point; SurfaceTo returns two or more, and so does the level
    // line used for the wall's back face.
    const Point end = s[n - 1];
    if (pressureFigure) {
        // The two stubs, 250 long, lead from the heel end and from the surface end to the axis of
        // the pressure diagram, which DrawPressureFigure places at the same offset of 250.
        // Changing one length means changing the other.
        dxf.Line(o[7].x, o[7].y, o[7].x + 250, o[7].y);
        dxf.Line(end.x, end.y, end.x + 250, end.y);
    } else {
        dxf.Line(o[7].x, o[7].y, end.x, o[7].y);
    }
    dxf.SetStyle(0);
}

// A dimension's value with three decimals, as the figure labels print it.
std::string Label(double value)
{
    return Fill("%.3lf", {value});
}

// Nearest integer; a value that is not finite or does not fit a figure gives 0.
int Round(double v)
{
    // The range is tested before the conversion because lround has no defined result for a value
    // it cannot represent, and 1e9 still fits a 32-bit int. Halves round away from zero: 2.5 gives
    // 3 and -2.5 gives -3.
    return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(std::lround(v)) : 0;
}

// The water point of the pressure figure at the elevation hw: where the level
// meets the surface (its first point at that level), the wall's back face,
// or the heel end.
CDoublePoint WaterPoint(const CShape &sh, const std::vector<CDoublePoint> &surface, double hw)
{
    // Below the wall top the point lies on the back face, which moves by m_b4 over the height
    // m_H2. With B = 5, b5 = 2, b4 = 0.5, H2 = 4, C = 1 and hw = 3, x is 5 - 2 - 2 × 0.5 / 4 =
    // 2.75. At or below the slab top C the point moves out to the heel end.
    if (!(hw >= sh.m_H1))
        return hw > sh.m_C ? CDoublePoint(sh.m_B - sh.m_b5 - (hw - sh.m_C) * sh.m_b4 / sh.m_H2, hw)
                           : CDoublePoint(sh.m_B, hw);
    // The last surface point is the fallback when no segment reaches the level. It also covers a
    // level that equals the height of that last point, which the loop tests only as the end of a
    // segment.
    CDoublePoint water = surface.back();
    for (size_t i = 0; i + 1 < surface.size(); ++i) {
        const CDoublePoint &a = surface[i], &b = surface[i + 1];
        // The exact match comes first, so a level equal to H1 gives the wall's back top edge, and
        // a level equal to a flat stretch gives the start of that stretch.
        if (a.m_y == hw) {
            water = a;
            break;
        }
        // A negative product means the level lies strictly between the two ends, so their heights
        // differ and the division below is defined. From (3, 5) to (7, 7) with hw = 6 the product
        // is -1 and x becomes 3 + 1/2 × 4 = 5.
        if ((a.m_y - hw) * (b.m_y - hw) < 0) {
            water = CDoublePoint(a.m_x + (hw - a.m_y) / (b.m_y - a.m_y) * (b.m_x - a.m_x), hw);
            break;
        }
    }
    water.m_y = hw;
    return water;
}

// The surcharge mark on the face top T: six arrows down and "ｑ" above them.
void DrawSurchargeMark(CDxfOut &dxf, const Point &T)
{
    for (int x = T.x; x <= T.x + 200; x += 40) {
        dxf.Line(x, T.y + 60, x, T.y);
        dxf.Arrowhead(x, T.y, CDxfOut::ArrowDown);
    }
    dxf.Line(T.x, T.y + 60, T.x + 200, T.y + 60);
    dxf.Text(T.x + 100, T.y + 60, J(u8"ｑ"), 0x10, 0);
}

// The failure angle's arc at the foot of the failure line and its "ω".
void DrawAngle(CDxfOut &dxf, const Point &foot, double angle)
{
    // The arc starts at 0 and ends at the angle rounded to a whole number, so the drawn arc is
    // coarser than the calculated angle.
    dxf.Arc(foot.x, foot.y, 50, 0, Round(angle));
    dxf.Text(foot.x + 65, foot.y, J(u8"ω"), 0x10, 0);
}


// The dimension lines of the converted-soil figure, from the fitted points:
// the names of the figure's points (L0 the failure-line top, L2 the face top,
// S0 ... Sn the surface, A0 ... and B0 ... the corners of the first two soil
// blocks, P4 to P7 of the wall outline, F the back face's top), three rows of
// lines (bottom, right, top) and the lines of each face by the case code.
class ConvertedSoilDimensions
{
public:
    // The scaling must already be fitted, with the outline in slot 0, the surface in slot 1 and
    // the failure line in slot 2. The failure line has a third point, the face top, only for the
    // virtual face, which is why L2 falls back to index 1 for the wall face; WallFace does not use
    // L2.
    ConvertedSoilDimensions(CDxfOut &dxfOut, const CScaling &fitted, const CShape &shape, const CSoilShape &soilShape,
                            const CConvertedSoil &converted, const std::vector<int> &blockSlots)
        : dxf(dxfOut), scaling(fitted), sh(shape), fill(soilShape), cv(converted), slots(blockSlots),
          blocks(cv.m_soilBlock ? std::max(cv.m_soilBlockCount, 0) : 0), virtualFace(cv.m_faceTop.m_x >= sh.m_B),
          o(scaling.m_points[0]), s(scaling.m_points[1]), ns(scaling.m_counts[1]), Sn(s[ns - 1]),
          L0(scaling.m_points[2][0]), L2(virtualFace ? scaling.m_points[2][2] : scaling.m_points[2][1]),
          base{Sn.x, o[7].y}, P4(o[4]), P5(o[5]), P6(o[6]), P7(o[7]), Fp(sh.m_b4 != 0 ? P4 : P5),
          size2(blocks > 0 ? cv.m_soilBlock[0].m_size[1] : 0), size2B(blocks > 1 ? cv.m_soilBlock[1].m_size[1] : 0),
          b45(sh.m_b4 + sh.m_b5), reach(cv.m_width), faceZ(cv.m_faceTop.m_y), x0(sh.m_b1 + sh.m_b2 + sh.m_b3)
    {
    }

    void Draw()
    {
        // Any other stored fill type draws no line.
        const CSoilShape::Fill kind = fill.FillType();
        if (kind != CSoilShape::Fill::Horizontal && kind != CSoilShape::Fill::Slope && kind != CSoilShape::Fill::ThreePart)
            return;
        if (virtualFace)
            VirtualFace();
        else
            WallFace();
    }

private:
    // The case code: the surface segment of the failure-line top plus ten
    // times that of the face top; fill type 0 has its one level segment.
    int Code() const
    {
        // With the failure-line top in zone 4 and the face top in zone 2 the code is 4 + 10 × 2 =
        // 24. A slope gives -1, so both face methods handle the slope and return before they look
        // at the code.
        const CSoilShape::Fill kind = fill.FillType();
        return kind == CSoilShape::Fill::ThreePart    ? cv.m_wedgeZone + 10 * cv.m_faceZone
               : kind == CSoilShape::Fill::Horizontal ? 11
                                                      : -1;
    }

    void VirtualFace()
    {
        const int code = Code();
        // The first bottom dimension spans the ground between the wall and the virtual face: m_b4
        // + m_b5 from the wall's top edge, or m_b5 alone from the back foot when m_b4 is zero.
        if (sh.m_b4 != 0)
            Bottom(b45, P4, P7);
        else
            Bottom(sh.m_b5, P5, P7);
        // On a slope the soil above the face top is one block. Corner 1 is taken at the level of
        // the face top, corner 0 at the failure-line top and corner 2 at the face top, so the
        // right-hand lines stack the face height and the block height.
        if (fill.FillType() == CSoilShape::Fill::Slope) {
            Bottom(reach, P7, A(1));
            Right(faceZ, base, A(1));
            Right(size2, A(1), A(0));
            Top(cv.m_wedgeTop.m_x - cv.m_faceTop.m_x, A(2), A(0), 0x10);
            return;
        }
        if (code / 10 == 1)
            VirtualFaceTopOnFirstLevel(code);
        else
            VirtualFaceTopHigher(code);
    }

    // Codes 11 to 15: the face top on the first level stretch.
    void VirtualFaceTopOnFirstLevel(int code)
    {
        switch (code) {
        case 11:
            // Face top and failure-line top share the level stretch, so no soil lies above the
            // face top and the figure needs only the reach and the full height.
            Bottom(reach, P7, L0);
            Right(sh.m_H1, base, S(1));
            break;
        case 12:
            Bottom(reach, P7, A(1));
            Bottom(ax(0) - ax(1), A(1), A(0), 0x1020);
            Right(sh.m_H1, base, A(1));
            Right(size2, A(1), A(0));
            // The first stretch is measured from the wall's back top edge, but the face top L2
            // lies m_b4 + m_b5 further out, so only the remainder is printed. With m_x1 = 3, m_b4
            // = 0.5 and m_b5 = 2 the label reads 0.500.
            Top(fill.m_x1 - b45, L2, S(1), 0x10);
            Top(ax(0) - ax(2), S(1), A(0), 0x10);
            break;
        case 13:
            Bottom(reach, P7, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1020);
            Right(sh.m_H1, base, A(2));
            Right(az(1) - az(2), A(2), Sn);
            Top(fill.m_x1 - b45, L2, S(1), 0x10);
            Top(fill.m_x2, S(1), S(2), 0x20);
            Top(ax(1) - ax(0), S(2), A(1), 0x10);
            break;
        case 14:
            // The failure line crosses two blocks here. The bottom row therefore has three pieces
            // behind the face: the reach up to the level of the face top, the step across the
            // first block and the step across the second. The right-hand column stacks the
            // matching heights.
            Bottom(reach, P7, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1020);
            Bottom(bx(0) - bx(1), B(1), B(0), 0x1020);
            Right(sh.m_H1, base, A(2));
            Right(fill.m_y1, A(2), A(1));
            Right(size2B, B(1), B(0), 0x4020);
            Top(fill.m_x1 - b45, L2, S(1), 0x10);
            Top(fill.m_x2, S(1), S(2), 0x20);
            Top(fill.m_x3, S(2), S(3), 0x10);
            Top(bx(0) - bx(2), S(3), B(0), 0x20);
            break;
        case 15:
            Bottom(reach, P7, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1020);
            Bottom(bx(1) - bx(2), B(2), B(1), 0x1010);
            Right(sh.m_H1, base, A(2));
            Right(fill.m_y1, A(2), A(1));
            Right(fill.m_y2, B(2), Sn, 0x4020);
            Top(fill.m_x1 - b45, L2, S(1), 0x10);
            Top(fill.m_x2, S(1), S(2), 0x20);
            Top(fill.m_x3, S(2), S(3), 0x10);
            Top(fill.m_x4, S(3), S(4), 0x20);
            Top(bx(1) - bx(0), S(4), B(1), 0x10);
            break;
        default:
            break;
        }
    }

    void VirtualFaceTopHigher(int code)
    {
        switch (code) {
        // In codes 22 and 44 both ends lie on the same rise, so a single block remains above the
        // face top and the same lines serve both; only the flags of the second bottom line differ.
        case 22:
        case 44:
            Bottom(reach, P7, A(1));
            Bottom(ax(0) - ax(1), A(1), A(0), code == 22 ? 0x1020 : 0x1010);
            Right(faceZ, base, A(1));
            Right(az(0) - az(1), A(1), A(0));
            break;
        case 23:
            Bottom(reach, P7, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1020);
            Right(faceZ, base, A(2));
            Right(az(1) - az(2), A(2), S(3));
            Top(ax(0) - ax(3), L2, S(2), 0x10);
            Top(ax(1) - ax(0), S(2), A(1), 0x20);
            break;
        case 24:
            Bottom(reach, P7, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1020);
            Bottom(bx(0) - bx(1), B(1), B(0), 0x1010);
            Right(faceZ, base, A(2));
            Right(az(1) - az(2), A(2), A(1));
            Right(bz(0) - az(1), B(1), B(0), 0x4020);
            Top(ax(0) - ax(3), A(3), A(0), 0x10);
            Top(fill.m_x3, S(2), S(3), 0x20);
            Top(bx(0) - bx(2), B(2), B(0), 0x10);
            break;
        case 25:
            Bottom(reach, P7, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1020);
            Bottom(bx(1) - bx(2), B(2), B(1), 0x1010);
            Right(faceZ, base, A(2));
            Right(az(1) - az(2), A(2), A(1));
            Right(fill.m_y2, B(2), Sn, 0x4020);
            Top(ax(0) - ax(3), A(3), S(2), 0x10);
            Top(fill.m_x3, S(2), S(3), 0x20);
            Top(fill.m_x4, S(3), S(4), 0x10);
            Top(bx(1) - bx(0), S(4), B(1), 0x20);
            break;
        // Both ends lie on the same raised level and no block is needed. S(3) is at the height
        // after the first rise and S(5) at the height after the second, so each gives the right
        // upper end for the face height.
        case 33:
        case 55:
            Bottom(reach, P7, L0);
            Right(faceZ, base, S(code == 33 ? 3 : 5));
            break;
        case 34:
            Bottom(reach, P7, A(1));
            Bottom(ax(0) - ax(1), A(1), A(0), 0x1010);
            Right(faceZ, base, A(1));
            Right(az(0) - az(1), A(1), A(0));
            // The face top lies inside the upper level stretch and is no break of the surface, so
            // the length up to S(3) is taken from the face top's own abscissa instead of from
            // m_x3.
            Top(ax(2) - cv.m_faceTop.m_x, L2, S(3), 0x10);
            Top(ax(0) - ax(2), S(3), A(0), 0x20);
            break;
        case 35:
            Bottom(reach, P7, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1020);
            Right(faceZ, base, A(2));
            Right(fill.m_y2, A(2), Sn);
            Top(ax(3) - cv.m_faceTop.m_x, L2, S(3), 0x10);
            Top(fill.m_x4, S(3), S(4), 0x20);
            Top(ax(1) - ax(0), S(4), L0, 0x10);
            break;
        default:
            break;
        }
    }

    void WallFace()
    {
        // Heights start at the heel-slab top P6 and not at the base, so the first right-hand value
        // is m_H2. The reach starts at the back face's top Fp. Only codes 11 to 15 have lines
        // here, the face top being on the first level stretch.
        const int code = Code();
        if (fill.FillType() == CSoilShape::Fill::Slope) {
            Bottom(reach, Fp, A(1));
            Right(sh.m_H2, P6, A(1));
            Right(size2, A(1), A(0));
            Top(ax(0) - x0, A(2), A(0), 0x10);
            return;
        }
        switch (code) {
        case 11:
            Bottom(reach, Fp, L0);
            Right(sh.m_H2, P6, S(1));
            break;
        case 12:
            Bottom(reach, Fp, A(1));
            Bottom(ax(0) - ax(1), A(1), A(0), 0x1010);
            Right(sh.m_H2, P6, A(1));
            Right(az(0) - az(1), A(1), A(0));
            // A stretch of zero length has coinciding ends and gets no dimension. Unlike at the
            // virtual face, m_x1 is printed in full, because S(0) is the wall's back top edge
            // itself.
            if (fill.m_x1 > 0)
                TopNext(fill.m_x1, S(0), S(1));
            TopNext(ax(0) - ax(2), S(1), L0);
            break;
        case 13:
            Bottom(reach, Fp, A(2));
            Bottom(ax(1) - ax(2), A(2), L0, 0x1010);
            Right(sh.m_H2, P6, A(2));
            Right(fill.m_y1, A(2), S(3));
            if (fill.m_x1 > 0)
                TopNext(fill.m_x1, S(0), S(1));
            if (fill.m_x2 > 0)
                TopNext(fill.m_x2, S(1), S(2));
            TopNext(ax(1) - ax(0), S(2), L0);
            break;
        // The two codes share the lines of the first block and differ in the second: in 14 the
        // failure line ends on the second rise, in 15 on the level above it, so 15 adds the whole
        // stretch m_x4 and takes the height from m_y2.
        case 14:
        case 15:
            Bottom(reach, Fp, A(2));
            Bottom(ax(1) - ax(2), A(2), A(1), 0x1010);
            if (code == 14)
                Bottom(bx(0) - bx(1), L0, B(1), 0x1020);
            else
                Bottom(bx(1) - bx(2), B(2), L0, 0x1020);
            Right(sh.m_H2, P6, A(2));
            Right(fill.m_y1, A(2), A(1));
            if (code == 14)
                Right(bz(0) - bz(1), B(1), L0, 0x4020);
            else
                Right(fill.m_y2, B(2), S(5), 0x4020);
            if (fill.m_x1 > 0)
                TopNext(fill.m_x1, S(0), S(1));
            if (fill.m_x2 > 0)
                TopNext(fill.m_x2, S(1), S(2));
            if (fill.m_x3 > 0)
                TopNext(fill.m_x3, S(2), S(3));
            if (code == 14) {
                TopNext(bx(0) - bx(2), S(3), L0);
            } else {
                TopNext(fill.m_x4, S(3), S(4));
                TopNext(bx(1) - bx(0), S(4), L0);
            }
            break;
        default:
            break;
        }
    }

    // Named points; nothing when a name lies beyond what the figure holds.
    std::optional<Point> S(int i) const
    {
        // The surface may have fewer points than a case names, for instance four when there is no
        // second rise. The empty result makes Dim leave out that line instead of reading past the
        // array.
        if (i < ns)
            return s[i];
        return std::nullopt;
    }
    std::optional<Point> Corner(int block, int i) const
    {
        // Three things can be absent: the block itself, its polyline (slot -1) and the corner,
        // since a triangle has no corner 3. The slot is tested before it is used as an index.
        if (block >= static_cast<int>(slots.size()) || slots[block] < 0 || i >= scaling.m_counts[slots[block]])
            return std::nullopt;
        return scaling.m_points[slots[block]][i];
    }
    std::optional<Point> A(int i) const { return Corner(0, i); }
    std::optional<Point> B(int i) const { return Corner(1, i); }
    // Model coordinates of the first two blocks' corners, for the values.
    CDoublePoint Model(int block, int i) const
    {
        // Values come from the unscaled model corners while the line ends come from the fitted
        // integer points, so the rounding of the figure does not reach the printed numbers.
        if (block < blocks && i < 4)
            return cv.m_soilBlock[block].m_corner[i];
        return CDoublePoint(0, 0);
    }
    double ax(int i) const { return Model(0, i).m_x; }
    double az(int i) const { return Model(0, i).m_y; }
    double bx(int i) const { return Model(1, i).m_x; }
    double bz(int i) const { return Model(1, i).m_y; }

    void Dim(int flags, double value, std::optional<Point> a, std::optional<Point> b, Point at)
    {
        if (a && b)
            dxf.Dimension(flags, 0, Label(value), a->x, a->y, b->x, b->y, at.x, at.y);
    }
    void Bottom(double v, std::optional<Point> a, std::optional<Point> b, int flags = 0x1010)
    {
        // Each row fixes one coordinate of the dimension line and passes 0 for the other: 100
        // below the base here, 100 right of the surface end in Right, and 100 above it in Top.
        Dim(flags, v, a, b, {0, P7.y - 100});
    }
    void Right(double v, std::optional<Point> a, std::optional<Point> b, int flags = 0x4010)
    {
        Dim(flags, v, a, b, {Sn.x + 100, 0});
    }
    void Top(double v, std::optional<Point> a, std::optional<Point> b, int flags)
    {
        Dim(flags, v, a, b, {0, Sn.y + 100});
    }
    // Top lines of the wall face alternate their text side.
    void TopNext(double v, std::optional<Point> a, std::optional<Point> b)
    {
        // The test comes before the toggle, so a line that is not drawn does not use up a turn.
        // When m_x1 is zero, the next line drawn starts with 0x10.
        if (!a || !b)
            return;
        Top(v, a, b, topFlags);
        topFlags = topFlags == 0x10 ? 0x20 : 0x10;
    }

    // References and raw pointers into the caller's objects; nothing is copied except single
    // points. An instance must not outlive the figure callback, where it is created, drawn and
    // dropped in one statement.
    CDxfOut &dxf;
    const CScaling &scaling;
    const CShape &sh;
    const CSoilShape &fill;
    const CConvertedSoil &cv;
    const std::vector<int> &slots;
    // The order of these members matters, because members are initialised in declaration order: Sn
    // needs s and ns, L2 needs virtualFace, and base needs Sn and o.
    const int blocks;
    const bool virtualFace;
    const Point *o;
    const Point *s;
    const int ns;
    const Point Sn, L0, L2, base, P4, P5, P6, P7, Fp;
    // size2 and size2B hold m_size[1], which is the height of a triangle but a parallel side of a
    // trapezoid, as the formulas of WriteConvertedSoilTable show. They are used only for the slope
    // and for codes 12 and 14, where the wedge ends on a rise.
    const double size2, size2B, b45, reach, faceZ, x0;
    int topFlags = 0x10;
};

}

std::string COutOrvin::DrawConvertedSoilFigure(const std::string &folder, const std::string &fileName,
                                               const CConvertedSoil &cv)
{
    const CShape &sh = m_inputData.m_shape;
    const CSoilShape &fill = m_inputData.m_soilShape;
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        // The outline, the surface, the failure line and the soil blocks.
        CScaling scaling;
        StartWallFigure(dxf, scaling, 1000, {70, 150, 1200, 850});
        // The surface runs one unit past the failure-line top, so the line meets it before its
        // end. It can thereby enter the next stretch, which is why the dimensions name fixed break
        // points.
        AddModel(scaling, SurfaceTo(sh, fill, cv.m_wedgeTop.m_x + 1, cv.m_wedgeTop.m_y));
        // This test must stay the same as the one in the dimension class, which reads the third
        // point of slot 2 only when it holds. The failure line starts at the heel end at the base
        // for the virtual face and at the wall's back foot otherwise.
        const bool virtualFace = cv.m_faceTop.m_x >= sh.m_B;
        if (virtualFace)
            AddModel(scaling, {cv.m_wedgeTop, CDoublePoint(sh.m_B, 0), CDoublePoint(sh.m_B, cv.m_faceTop.m_y)});
        else
            AddModel(scaling, {cv.m_wedgeTop, CDoublePoint(sh.m_B - sh.m_b5, sh.m_C)});
        const int blocks = cv.m_soilBlock ? std::max(cv.m_soilBlockCount, 0) : 0;
        std::vector<int> slots;
        for (int k = 0; k < blocks; ++k) {
            const CBlock &b = cv.m_soilBlock[k];
            std::vector<CDoublePoint> corners(b.m_corner, b.m_corner + BlockCorners(b));
            // A block without corners still takes an entry, -1, so that the position in slots
            // stays the block's index and names A and B keep meaning blocks 0 and 1.
            slots.push_back(corners.empty() ? -1 : AddModel(scaling, corners));
        }
        scaling.Fit();

        DrawGround(dxf, scaling, false);
        const Point *line = scaling.m_points[2];
        dxf.Line(line[0].x, line[0].y, line[1].x, line[1].y);
        // The face itself is drawn only when its top lies exactly above the heel end, so that the
        // line from the foot is vertical.
        if (virtualFace && cv.m_faceTop.m_x == sh.m_B)
            dxf.Line(line[1].x, line[1].y, line[2].x, line[2].y);
        for (int slot : slots) {
            if (slot < 0)
                continue;
            const Point *p = scaling.m_points[slot];
            const int n = scaling.m_counts[slot];
            for (int i = 0; i < n; ++i)
                dxf.Line(p[i].x, p[i].y, p[(i + 1) % n].x, p[(i + 1) % n].y);
        }
        DrawAngle(dxf, line[1], cv.m_angle);

        ConvertedSoilDimensions(dxf, scaling, sh, fill, cv, slots).Draw();
    });
}

std::string COutOrvin::DrawPressureFigure(const std::string &folder, const std::string &fileName,
                                          const CSoilStrength &st, int face)
{
    const CShape &sh = m_inputData.m_shape;
    const CSoilShape &fill = m_inputData.m_soilShape;
    const bool virtualFace = face == 0; // else the wall face
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        CScaling scaling;
        StartWallFigure(dxf, scaling, 900, {70, 70, 550, 730});
        const double x0 = sh.m_b1 + sh.m_b2 + sh.m_b3;
        // For the virtual face the surface follows the backfill and ends at the heel end. For the
        // wall's back face it is a level line at H1, whatever the fill type.
        const std::vector<CDoublePoint> surface = virtualFace ? SurfaceTo(sh, fill, sh.m_B, sh.m_H1)
                                                            : std::vector<CDoublePoint>{CDoublePoint(x0, sh.m_H1),
                                                                                        CDoublePoint(sh.m_B, sh.m_H1)};
        AddModel(scaling, surface);

        // The water point, where the level meets the face or the surface.
        const bool submerged = st.m_submerged != 0;
        // The lower depth counts from the foot of the face, which is the base for the virtual face
        // and the slab top for the wall. With C = 0.6 and a depth of 1.5 the wall's water level is
        // at 2.1. Without water the zero point still occupies slot 2, so the action points stay in
        // slot 3.
        const CDoublePoint water =
            submerged ? WaterPoint(sh, surface, virtualFace ? st.m_depthBelow : sh.m_C + st.m_depthBelow)
                      : CDoublePoint(0, 0);
        AddModel(scaling, {water});
        // Only the fitted heights of these two points are used, for the arrows of P1 and P2; their
        // abscissa 0 has no meaning in the figure.
        AddModel(scaling, {CDoublePoint(0, st.m_upperPoint.m_y), CDoublePoint(0, st.m_lowerPoint.m_y)});
        scaling.Fit();

        DrawGround(dxf, scaling, true);
        const Point *o = scaling.m_points[0];
        const Point *s = scaling.m_points[1];
        const Point end = s[scaling.m_counts[1] - 1];
        const Point P6 = o[6], P7 = o[7];
        const Point wp = scaling.m_points[2][0];
        const Point *action = scaling.m_points[3];

        // The face, and the surcharge mark on its top.
        Point T;
        if (virtualFace) {
            dxf.Line(P6.x, P6.y, end.x, end.y);
            T = end;
        } else {
            dxf.Line(P6.x, P6.y, P6.x + 250, P6.y);
            T = o[4];
        }
        DrawSurchargeMark(dxf, T);

        if (submerged) {
            dxf.Line(wp.x, wp.y, P6.x + 250, wp.y);
            dxf.Mark(P6.x + 125, wp.y, 50, 50);
        }

        // The pressure diagram beside the wall. A zero intensity at the
        // foot leaves the diagram on its axis instead of dividing by zero.
        const double a1 = st.m_depthAbove, a2 = st.m_depthBelow;
        const int ax = P7.x + 250;
        // The intensity at the foot is drawn 280 wide, and without a lower zone that intensity is
        // m_pWater. With m_pBottom = 56 the scale is 5, so m_pWater = 28 becomes 140. The diagram
        // then ends at 530 from the heel end, short of the height dimensions at 630.
        const double divisor = a2 <= 0 ? st.m_pWater : st.m_pBottom;
        const double scale = divisor > 0 ? 280 / divisor : 0;
        const int yTop = T.y;
        const int yBottom = virtualFace ? P7.y : P6.y;
        int yWater = wp.y;
        // Without a water level the boundary between the zones has no fitted point and is divided
        // in proportion to the depths. With yBottom = 100, yTop = 700, a1 = 4 and a2 = 2 it falls
        // at 100 + 600 × 2 / 6 = 300.
        if (!submerged && a1 > 0 && a2 > 0)
            yWater = yBottom + Round((yTop - yBottom) * a2 / (a1 + a2));
        // Draws one zone as a trapezoid on the axis, with the intensities as widths at its upper
        // and lower edge. The force line is as long as the wider edge, whatever its height, and
        // its arrowhead sits on the axis pointing at the wall.
        auto part = [&](int upper, int lower, double pUpper, double pLower, const char *upperText,
                        const char *lowerText, int forceY, const char *force) {
            const int w1 = Round(pUpper * scale), w2 = Round(pLower * scale);
            dxf.Line(ax, upper, ax, lower);
            dxf.Line(ax, upper, ax + w1, upper);
            dxf.Line(ax + w1, upper, ax + w2, lower);
            dxf.Line(ax, lower, ax + w2, lower);
            if (upperText)
                dxf.Text(ax + w1 + 10, upper, upperText, 0x2, 0);
            if (lowerText)
                dxf.Text(ax + w2 + 10, lower, lowerText, 0x2, 0);
            const int reachX = ax + std::max(w1, w2);
            dxf.Line(ax, forceY, reachX, forceY);
            dxf.Arrowhead(ax, forceY, CDxfOut::ArrowLeft);
            dxf.Text(reachX, forceY, force, 0x2, 0);
        };
        // Each zone is drawn only when it has a depth. If one is missing, the other takes over its
        // end of the face: the upper zone then reaches the foot, the lower one starts at the top.
        if (a1 > 0) {
            const int lower = a2 <= 0 ? yBottom : yWater;
            part(yTop, lower, st.m_pTop, st.m_pWater, "p1", a2 <= 0 && submerged ? nullptr : "p2", action[0].y, "P1");
        }
        if (a2 > 0) {
            const int upper = a1 <= 0 ? yTop : yWater;
            part(upper, yBottom, st.m_pWater, st.m_pBottom, "p2", "p3", action[1].y, "P2");
        }
        const int dimX = P7.x + 630;
        if (a1 > 0)
            dxf.Dimension(0x4010, 150, "a1", dimX, a2 <= 0 ? yBottom : yWater, dimX, yTop, 0, 0);
        if (a2 > 0)
            dxf.Dimension(0x4010, 150, "a2", dimX, yBottom, dimX, a1 <= 0 ? yTop : yWater, 0, 0);
    });
}

std::string COutOrvin::DrawWedgeFigure(const std::string &folder, const std::string &fileName, const CTryWedge &w)
{
    const CShape &sh = m_inputData.m_shape;
    const CSoilShape &fill = m_inputData.m_soilShape;
    return reporttext::RunFigure(folder, fileName, [&](CDxfOut &dxf) {
        CScaling scaling;
        StartWallFigure(dxf, scaling, 1000, {70, 150, 1200, 850});
        AddModel(scaling, SurfaceTo(sh, fill, w.m_crackTop.m_x + 1, w.m_surfacePoint.m_y));
        // The four points run down the face, up the failure line and up the crack, so three lines
        // draw the whole wedge and p[1] is the foot where the angle is marked.
        AddModel(scaling, {w.m_faceTop, w.m_faceBottom, w.m_crackBottom, w.m_crackTop});
        scaling.Fit();

        DrawGround(dxf, scaling, false);
        const Point *p = scaling.m_points[2];
        for (int i = 0; i < 3; ++i)
            dxf.Line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
        DrawAngle(dxf, p[1], w.m_angle);
        const Point Sn = scaling.m_points[1][scaling.m_counts[1] - 1];
        dxf.Dimension(0x10, 0, Label(w.m_crackTop.m_x - w.m_faceTop.m_x), p[0].x, p[0].y, p[3].x, p[3].y,
                      0, Sn.y + 100);
        // Without a crack there is no length to dimension, so the line is left out.
        if (w.m_crackDepth > 0)
            dxf.Dimension(0x4010, 0, Label(w.m_crackDepth), p[2].x, p[2].y, p[3].x, p[3].y, Sn.x + 100, 0);
    });
}

void COutOrvin::WriteConvertedSoilTable(const CConvertedSoil &cv)
{
    const CUnitString &u = m_unitString;
    const int blocks = cv.m_soilBlock ? std::max(cv.m_soilBlockCount, 0) : 0;
    // The loads are counted first because BeginTable needs the final number of rows: heading,
    // blocks, loads on the wedge and total. Two blocks and one load give 5 rows, with the total in
    // row 4. The fill loops below must apply the same conditions.
    int loads = 0;
    for (int k = 0; k < 3; ++k)
        loads += cv.m_loadOnWedge[k] ? 1 : 0;
    const int rows = 1 + blocks + loads + 1;
    const int total = rows - 1;
    const int widths[3] = {12, 50, 16};
    m_file.BeginTable(widths, 3, rows);
    // The first rule stops at the total row, because the label of the total spans the first two
    // columns.
    m_file.DrawVerticalRule(1, -1, total);
    m_file.DrawVerticalRule(2, -1, -1);
    for (int r = 1; r <= total; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    m_file.SetCell(0, 0, J(u8"ブロック"), 1, -1, -1);
    m_file.SetCell(1, 0, J(u8"算定式"), 1, -1, -1);
    m_file.SetCell(2, 0, F::FormatStr(J(u8"荷重(%s)"), u.m_unit[8]), 1, -1, -1);
    int r = 1;
    for (int k = 0; k < blocks; ++k, ++r) {
        const CBlock &b = cv.m_soilBlock[k];
        std::string formula;
        // For a triangle the sizes are base and height: 2.000 × 1.500 × 0.5 × 18 stands for 27.
        // For a trapezoid they are the two parallel sides and then the height: (2 + 4) × 1.5 × 0.5
        // × 18 stands for 81. The weight printed beside the formula is the stored one, not
        // recalculated here.
        if (b.m_type == CBlock::Triangle)
            formula = Fill(J(u8" %5.3f×%5.3f×0.5×") + u.m_format[10], {b.m_size[0], b.m_size[1], b.m_unitWeight});
        else if (b.m_type == CBlock::Trapezoid)
            formula = Fill(J(u8" (%5.3f+%5.3f)×%5.3f×0.5×") + u.m_format[10],
                           {b.m_size[0], b.m_size[1], b.m_size[2], b.m_unitWeight});
        m_file.SetCell(0, r, J(u8"土砂自重"), 1, -1, -1);
        m_file.SetCell(1, r, formula, 0, -1, -1);
        m_file.SetCell(2, r, Fill(u.m_format[11], {b.m_weight}), 2, -1, -1);
    }
    // Formatted in two passes: the first inserts the unit system's own number format and turns %%
    // into %, the second, inside the loop, prints the values.
    const std::string loadFormula = Fill(J(u8" %s×%%5.3f"), {u.m_format[9]});
    // The row number advances only for loads on the wedge, while the label keeps the load's own
    // number, so a single third load appears as number 3.
    for (int k = 0; k < 3; ++k) {
        if (!cv.m_loadOnWedge[k])
            continue;
        const CBlock &b = cv.m_loadBlock[k];
        m_file.SetCell(0, r, F::FormatInt(J(u8"載荷重 %d"), k + 1), 1, -1, -1);
        m_file.SetCell(1, r, Fill(loadFormula, {b.m_unitWeight, b.m_size[0]}), 0, -1, -1);
        m_file.SetCell(2, r, Fill(u.m_format[11], {b.m_weight}), 2, -1, -1);
        ++r;
    }
    m_file.SetCell(0, total, J(u8"合計"), 1, 1, -1);
    m_file.SetCell(2, total, Fill(u.m_format[11], {cv.m_totalLoad}), 2, -1, -1);
    m_file.WriteTable(6);
}

void COutOrvin::WritePressureTables(const CSoilStrength &st, const std::string &suffix, int listing)
{
    const CUnitString &u = m_unitString;
    const double a1 = st.m_depthAbove, a2 = st.m_depthBelow;
    const bool seismic = st.m_seismic != 0;
    const std::string uwLine = u.m_format[10] + " " + u.m_unit[6];
    if (listing) {
        if (a1 > 0)
            m_file.WriteText(12, Fill(J(u8"土(湿潤)の単位体積重量                          γ@_{s}   = ") + uwLine, {st.m_gammaS}));
        if (a2 > 0) {
            m_file.WriteText(12, Fill(J(u8"土(飽和)の単位体積重量                          γ@_{t}   = ") + uwLine, {st.m_gammaT}));
            m_file.WriteText(12, Fill(J(u8"水の単位体積重量                                γ@_{w}   = ") + uwLine, {st.m_gammaW}));
        }
        if (a1 > 0)
            m_file.WriteText(12, Fill(J(u8"水位以上の土圧作用高さ                          a@_{1}    = %5.3f m"), {a1}));
        if (a2 > 0)
            m_file.WriteText(12, Fill(J(u8"水位以下の土圧作用高さ                          a@_{2}    = %5.3f m"), {a2}));
    }

    // Formula texts with q and the unit weights printed in, K and the heights still open.
    const std::string q = Fill(u.m_format[9], {st.m_q});
    const std::string gs = Fill(u.m_format[10], {st.m_gammaS});
    const std::string gt = Fill(u.m_format[10], {st.m_gammaT});
    const std::string gw = Fill(u.m_format[10], {st.m_gammaW});
    const std::string kq = Fill(J(u8" %%5.3f× %s"), {q});
    // The doubled percent signs survive the first pass as open places for K and the height. With q
    // = 10, a unit weight of 18, K = 0.3 and a1 = 2 the finished text stands for 0.3 × (10 + 2 ×
    // 18) = 13.8.
    const std::string kqa1 = Fill(J(u8" %%5.3f×(%s+%%5.3f×%s)"), {q, gs});
    // Below the water level the soil counts with its saturated weight less that of water.
    // Continuing with a2 = 1.5 and weights 20 and 10, the text stands for 0.3 × (10 + 36 + 15) =
    // 18.3.
    const std::string kqa12 = Fill(J(u8" %%5.3f×{%s+%%5.3f×%s+%%5.3f×(%s-%s)}"), {q, gs, gt, gw});
    const std::string kqa2 = Fill(J(u8" %%5.3f×{%s+%%5.3f×(%s-%s)}"), {q, gt, gw});

    struct Row {
        std::string label, formula;
        double value;
    };
    // In a seismic case the coefficient may differ above and below the water level, so the
    // intensity there is listed twice: p2 with m_kAbove and p2' with m_kBelow. The other labels
    // then get a trailing blank to make up for the prime.
    const bool primed = a2 > 0 && seismic;
    auto label = [&](const char *form, bool blank) {
        return Fill(form, {suffix}) + (blank ? " " : "");
    };
    std::vector<Row> rows;
    // Without an upper zone the face top is itself the p2 level, so there is no p1 row and p2
    // comes from the surcharge q alone.
    if (a1 <= 0) {
        rows.push_back({label("p@_{%s2}", primed), Fill(kq, {st.m_kAbove}), st.m_pWater});
    } else {
        rows.push_back({label("p@_{%s1}", primed), Fill(kq, {st.m_kAbove}), st.m_pTop});
        rows.push_back({label("p@_{%s2}", primed), Fill(kqa1, {st.m_kAbove, a1}), st.m_pWater});
    }
    if (primed)
        rows.push_back({label("p@_{%s2}'", false), Fill(kqa1, {st.m_kBelow, a1}), st.m_pWaterBelow});
    if (a2 > 0) {
        const std::string formula = a1 > 0 ? Fill(kqa12, {st.m_kBelow, a1, a2}) : Fill(kqa2, {st.m_kBelow, a2});
        rows.push_back({label("p@_{%s3}", primed), formula, st.m_pBottom});
    }

    m_file.WriteText(6, J(u8"土圧強度"));
    // The list has one to four rows, and the table adds two heading rows, which is why the
    // horizontal rules start at row 2.
    const int n = static_cast<int>(rows.size());
    const int widths[3] = {6, 66, 14};
    m_file.BeginTable(widths, 3, 2 + n);
    m_file.DrawVerticalRule(1, -1, -1);
    m_file.DrawVerticalRule(2, -1, -1);
    for (int r = 2; r < 2 + n; ++r)
        m_file.DrawHorizontalRule(r, -1, -1);
    m_file.SetCell(1, 0, J(u8"算式"), 1, -1, 1);
    m_file.SetCell(2, 0, J(u8"土圧強度"), 1, -1, -1);
    m_file.SetCell(2, 1, "(" + u.m_unit[7] + ")", 1, -1, -1);
    for (int i = 0; i < n; ++i) {
        m_file.SetCell(0, 2 + i, rows[i].label, 1, -1, -1);
        m_file.SetCell(1, 2 + i, rows[i].formula, 0, -1, -1);
        m_file.SetCell(2, 2 + i, Fill(u.m_format[9], {rows[i].value}), 2, -1, -1);
    }
    m_file.WriteTable(6);

    m_file.WriteBlankLines(1);
    m_file.WriteText(6, J(u8"土圧"));
    // The resultant is the area of the zone's trapezoid. With intensities 3.0 and 13.8 over a
    // height of 2 the text stands for (3.0 + 13.8) × 2 × 0.5 = 16.8.
    const std::string sum = Fill(J(u8" (%s+%s)×%%5.3f×0.5"), {u.m_format[9], u.m_format[9]});
    struct Resultant {
        std::string label, formula;
        double height, force;
    };
    std::vector<Resultant> forces;
    if (a1 > 0)
        forces.push_back({Fill("P@_{%s1}", {suffix}), Fill(sum, {st.m_pTop, st.m_pWater, a1}), st.m_upperPoint.m_y,
                          st.m_upperForce});
    // The lower zone starts from p2' in a seismic case and from p2 otherwise, matching the rows of
    // the intensity table above.
    if (a2 > 0)
        forces.push_back({Fill("P@_{%s2}", {suffix}),
                          Fill(sum, {seismic ? st.m_pWaterBelow : st.m_pWater, st.m_pBottom, a2}), st.m_lowerPoint.m_y,
                          st.m_lowerForce});
    // A zone without depth adds no row, so the table is sized from the list and not from a fixed
    // count of two.
    const int m = static_cast<int>(forces.size());
    const int widths4[4] = {6, 52, 14, 14};
    reporttext::BeginForceTable(m_file, widths4, 4, 2 + m, 1, "y(m)", J(u8"土圧"), "(" + u.m_unit[8] + ")");
    for (int i = 0; i < m; ++i) {
        m_file.SetCell(0, 2 + i, forces[i].label, 1, -1, -1);
        m_file.SetCell(1, 2 + i, forces[i].formula, 0, -1, -1);
        m_file.SetCell(2, 2 + i, Fill("%.3lf", {forces[i].height}), 2, -1, -1);
        m_file.SetCell(3, 2 + i, Fill(u.m_format[11], {forces[i].force}), 2, -1, -1);
    }
    m_file.WriteTable(6);
}
