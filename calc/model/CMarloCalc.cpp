/*
 * Calculates a retaining wall for the cases in use: weights, earth pressure, water, uplift and
 * surcharge, then the load table with stability and base reaction, and last the member steps.
 * OnCalculate drives the stages, and their order matters because later ones read what earlier ones
 * left in the output, such as the back water depth stored with the soil weights. Positions are
 * measured from the toe end of the base, x towards the fill and y up from the base bottom. Earth
 * pressure comes either from closed formulas, with the soil and loads above the face top turned
 * into an even surcharge, or from a search over trial failure wedges.
 */
#include "calc/model/CMarloCalc.h"

#include "calc/model/CCommandPoster.h"
#include "calc/model/CMarloDoc.h"
#include "calc/model/LoadRows.h"
#include "calc/model/MarloCommands.h"
#include "calc/model/MemberRows.h"
#include "calc/model/MemberSteps.h"
#include "calc/model/ModelTexts.h"
#include "calc/model/StudyCases.h"
#include "platform/msgbox/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

const double kPi = 4.0 * std::atan(1.0);

double rad(double degrees)
{
    return degrees * kPi / 180.0;
}

double deg(double radians)
{
    return radians * 180.0 / kPi;
}

using members::horizontalRow;
using members::verticalRow;
// The two faces the earth pressure acts on, as indices of a case's records.
enum Face { VirtualFace = 0, WallFace = 1 };

using Fill = CSoilShape::Fill;
using EarthMethod = CSoilData::EarthMethod;
using studycases::Normal;
using studycases::Seismic;
using studycases::Slot;
using studycases::used;

// Back and front water depths of a case's water level (1 to 3) into the
// record; false for a case without water, which leaves the record.
template <class Record> bool waterDepths(const CInputData &in, Slot c, Record &record)
{
    // Water levels are numbered from 1, so level 1 reads column 0. With another number the record
    // keeps what it held, so a caller that needs zero depths has to set them itself.
    const int w = in.m_condition[c.entry].m_waterCase;
    if (w < 1 || w > 3)
        return false;
    record.m_backDepth = in.m_water.m_level[c.kind == Normal ? CWater::BackDepthNormal : CWater::BackDepthSeismic][w - 1];
    record.m_frontDepth =
        in.m_water.m_level[c.kind == Normal ? CWater::FrontDepthNormal : CWater::FrontDepthSeismic][w - 1];
    return true;
}

// A triangle of a converted surcharge: corners apex, bottom right, bottom left.
CBlock soilTriangle(CDoublePoint apex, CDoublePoint right, CDoublePoint left, double width, double height,
                    double unitWeight)
{
    CBlock b;
    b.m_corner[0] = apex;
    b.m_corner[1] = right;
    b.m_corner[2] = left;
    // The width is the triangle's base at the face top and the height is the rise of the apex
    // above it. Half their product is the area even when the apex lies beyond the base, as it does
    // for a failure line that runs on past the face top level.
    b.m_size[0] = width;
    b.m_size[1] = height;
    b.m_area = width * height * 0.5;
    b.m_unitWeight = unitWeight;
    b.m_weight = b.m_area * unitWeight;
    b.m_factor = 0.5;
    b.m_type = CBlock::Triangle;
    return b;
}

CBlock soilTrapezoid(CDoublePoint topLeft, CDoublePoint topRight, CDoublePoint bottomRight, CDoublePoint bottomLeft,
                     double unitWeight)
{
    const CDoublePoint corners[4] = {topLeft, topRight, bottomRight, bottomLeft};
    CBlock b;
    b.SetTrapezoid(corners, unitWeight);
    return b;
}

// Moves the working list into an array owned by the record and sums it into weight, centroid and
// moments. An empty list leaves a null array and a count of 0, and SumBlocks is then called with
// just these.
void storeBlocks(CBodyWeight &target, const std::vector<CBlock> &blocks)
{
    target.m_count = static_cast<int>(blocks.size());
    target.m_blocks.reset();
    if (target.m_count > 0) {
        target.m_blocks = std::make_unique<CBlock[]>(blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            target.m_blocks[i] = blocks[i];
    }
    CBodyWeight::SumBlocks(target.m_blocks.get(), target.m_count, target.m_weight, target.m_centroid, target.m_mx,
                           target.m_my);
}

// The wedge of a converted surcharge: the face's height and top, the width of
// the wedge at the face top and the wedge's top corner, both in zone 1.
void setWedge(CConvertedSoil &c, double height, double width, CDoublePoint faceTop, CDoublePoint wedgeTop)
{
    c.m_height = height;
    c.m_width = width;
    c.m_faceTop = faceTop;
    c.m_wedgeTop = wedgeTop;
    c.m_faceZone = c.m_wedgeZone = 1;
}

// The soil of the wedge above the face top: none, or one triangle.
void setSoilBlock(CConvertedSoil &c, const CBlock *triangle)
{
    c.m_soilBlock.reset();
    c.m_soilBlockCount = 0;
    if (!triangle)
        return;
    c.m_soilBlockCount = 1;
    c.m_soilBlock = std::make_unique<CBlock[]>(1);
    c.m_soilBlock[0] = *triangle;
}

// Depths of a face of height H above (a1) and below (a2) the back water
// depth d, and whether the lower part is submerged; water not within the face
// makes the whole face the lower part, not submerged.
struct FaceDepths {
    double a1;
    double a2;
    int submerged;
};

FaceDepths splitAtWater(double d, double H, bool within)
{
    // The caller decides whether the water is within the face. With H = 5, d = 2 gives a1 = 3 and
    // a2 = 2, submerged; d = 0 gives a1 = 5, a2 = 0 and not submerged.
    if (within)
        return {H - d, d, d > 0};
    return {0, H, 0};
}

// Height of the point of action of a linear pressure part above its lower
// end; a part without intensity acts at its middle.
double trapezoidCentroid(double depth, double top, double bottom)
{
    // A pressure that starts at 0 acts at a third of its depth: depth 3, top 0 and bottom 6 give
    // 3·6/(3·6) = 1. Equal pressures at both ends give half the depth.
    const double sum = top + bottom;
    if (sum == 0)
        return depth * 0.5;
    return depth * (2 * top + bottom) / (3 * sum);
}

} // namespace

// The list is built on the first call and shared by the whole process. It is returned by
// reference, so a change made by a caller stays in force for later calculations. OnCalculate runs
// the steps in list order and passes over empty ones.
std::vector<CMarloCalc::MemberStep> &CMarloCalc::MemberSteps()
{
    static std::vector<MemberStep> steps = members::DefaultMemberSteps();
    return steps;
}

// Works directly on the document's input and output records, so the document has to outlive this
// object.
CMarloCalc::CMarloCalc(CMarloDoc &doc) : m_doc(doc), m_in(doc.m_inputData), m_out(doc.m_calcData) {}

void CMarloDoc::OnCalculate()
{
    CMarloCalc(*this).OnCalculate();
}

//===== driver

void CMarloCalc::OnCalculate()
{
    // This check comes before anything is changed, so a run stopped here leaves the input and the
    // earlier results as they were.
    if (m_in.m_shape.MissingDimension() != 0 || m_in.m_soilShape.MissingDimension() != 0) {
        platform::messageSink().show(modeltexts::shapeIncomplete(), modeltexts::caption(), platform::MsgButtons::Ok,
                                     platform::MsgIcon::Error);
        CCommandPoster::Post(marlocmd::InputShape);
        return;
    }
    // The derived depths are written into the input; a stopped run puts the
    // input back so that an unmodified document stays equal to its file.
    const CWater waterBefore = m_in.m_water;
    // Levels are checked through the depths they give now.
    if (m_in.m_water.LevelsEntered())
        DeriveWaterDepths(m_in.m_water, m_in.m_shape.m_H1, nullptr);
    if (!m_in.CheckWaterLevels()) {
        m_in.m_water = waterBefore;
        return;
    }
    // The old results are dropped only once the input has passed its checks. Clearing also has to
    // come before CalcWaterLevels, which derives the same depths again, this time to keep the
    // intermediate levels in the output.
    m_out.Clear();
    if (m_in.m_water.LevelsEntered())
        CalcWaterLevels();
    // CalcCaseWeights stores the back water depth of a case, and CalcEarthPressure makes the
    // records with their failure angles and converted surcharges. CalcEarthPressureValues needs
    // both, so these calls cannot change places.
    CalcBodyBlocks();
    CalcCaseWeights();
    CalcEarthPressure();
    if (!CalcEarthPressureValues()) {
        m_in.m_water = waterBefore;
        emit m_doc.stateChanged();
        return;
    }
    CalcWaterPressure();
    CalcUplift();
    CalcSurcharge();
    CalcLoadTables();
    for (const MemberStep &step : MemberSteps())
        if (step)
            step(m_doc);
    // The check reads member stresses as well as stability values, so it has to follow the member
    // steps.
    if (!CheckedResultsFinite(m_in, m_out)) {
        platform::messageSink().show(modeltexts::resultsNotFinite(), modeltexts::caption(), platform::MsgButtons::Ok,
                                     platform::MsgIcon::Error);
        m_in.m_water = waterBefore;
        emit m_doc.stateChanged();
        return;
    }

    platform::messageSink().show(modeltexts::calculationDone(), modeltexts::caption(), platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
    // SetModifiedFlag(true) clears the calculated state, so it comes first.
    m_doc.SetModifiedFlag(true);
    m_out.m_calculated = 1;
    emit m_doc.stateChanged();
}

//===== body blocks, water levels and line geometry

void CMarloCalc::DeriveWaterDepths(CWater &w, double H1, CCalcWater *levels)
{
    for (int c = 0; c < 3; ++c) {
        const double gwl = w.m_level[CWater::GroundWater][c];
        const double hwl = w.m_level[CWater::HighWater][c];
        const double mwl = w.m_level[CWater::MeanWater][c];
        const double lwl = w.m_level[CWater::LowWater][c];
        // The normal back depth lies two thirds of the way from the higher of low water and ground
        // water up to high water, which is capped at the wall top. With ground water 1.0, low
        // water 0.5, high water 4.0 and H1 = 3.5: lo = 1.0, hi = 3.5 and rwl = 1.0 + 2.5·2/3 =
        // 2.667.
        const double lo = lwl > gwl ? lwl : gwl;
        const double hi = hwl <= H1 ? hwl : H1;
        const double rwl = lo + (hi - lo) * 0.6666666666666666;
        if (levels) {
            levels->m_rwl[c] = rwl;
            levels->m_hwh[c] = hi;
            levels->m_hwl[c] = lo;
        }
        // The loop reads the four level rows and writes the four depth rows, so a second call
        // gives the same depths; OnCalculate relies on this when it derives them twice. The
        // seismic depths come from mean water, raised to ground water at the back where that is
        // higher.
        w.m_level[CWater::FrontDepthNormal][c] = lwl;
        w.m_level[CWater::FrontDepthSeismic][c] = mwl;
        w.m_level[CWater::BackDepthNormal][c] = rwl;
        w.m_level[CWater::BackDepthSeismic][c] = mwl > gwl ? mwl : gwl;
    }
}

void CMarloCalc::CalcWaterLevels()
{
    DeriveWaterDepths(m_in.m_water, m_in.m_shape.m_H1, &m_out.m_calcWater);
}

bool CMarloCalc::CheckedResultsFinite(const CInputData &in, const CCalcData &out)
{
    const auto finite = [](const CCalcStress &s) {
        return std::isfinite(s.m_sigmaC) && std::isfinite(s.m_sigmaS) && std::isfinite(s.m_tau);
    };
    // Entries of cases that are not in use are never looked at. The stresses of m_front count only
    // when b1 > 0, so a shape without that part cannot be stopped by them.
    for (const Slot c : used(in.m_caseCount)) {
        const CCaseData &d = out.m_caseData[c.entry];
        const CStable &st = d.m_stable;
        if (!std::isfinite(st.m_e) || !std::isfinite(st.m_fs) || !std::isfinite(st.m_qMax))
            return false;
        for (int k = 0; k < 2; ++k)
            if (!finite(d.m_tatekabe[k].m_stress) || !finite(d.m_heel[k].m_stress) ||
                (in.m_shape.m_b1 > 0 && !finite(d.m_front[k].m_stress)))
                return false;
    }
    return true;
}

void CMarloCalc::CalcBodyBlocks()
{
    const CShape &s = m_in.m_shape;
    const double gc = m_in.m_weight.m_gammaC;
    std::vector<CBlock> blocks;
    // The returned reference holds only until the next block is added, because the vector may then
    // move its storage. Each block is therefore shaped in the same statement that adds it.
    auto next = [&]() -> CBlock & {
        blocks.emplace_back();
        blocks.back().m_unitWeight = gc;
        return blocks.back();
    };
    // Coordinates go left, top, right, bottom. The last argument of SetTriangle picks the corner
    // with the right angle: 3 is the lower right one, for the front batter and for rising fill,
    // and 1 the lower left one, for the back batter. The soil beside the batters uses 0, upper
    // left, and 2, upper right.
    next().SetRect(0, s.m_C, s.m_B, 0);
    // A vertical face has no batter, so a triangle without width does not enter the list.
    if (s.m_b2 > 0)
        next().SetTriangle(s.m_b1, s.m_H1, s.m_b1 + s.m_b2, s.m_C, 3);
    next().SetRect(s.m_b1 + s.m_b2, s.m_H1, s.m_b1 + s.m_b2 + s.m_b3, s.m_C);
    if (s.m_b4 > 0)
        next().SetTriangle(s.m_b1 + s.m_b2 + s.m_b3, s.m_H1, s.m_B - s.m_b5, s.m_C, 1);
    storeBlocks(m_out.m_bodyWeight, blocks);
}

std::optional<CDoublePoint> CMarloCalc::IntersectLines(CDoublePoint p1, CDoublePoint p2, CDoublePoint p3,
                                                       CDoublePoint p4)
{
    const double x1 = p1.m_x, y1 = p1.m_y, x2 = p2.m_x, y2 = p2.m_y;
    const double x3 = p3.m_x, y3 = p3.m_y, x4 = p4.m_x, y4 = p4.m_y;
    // dx and dy are the same cross product with opposite signs, so they become 0 together, for
    // parallel or coincident lines. The lines are endless, and nearly parallel ones meet far away,
    // so callers test the range themselves. The line (0,0)-(1,2) and the line (0,3)-(1,3) give dx
    // = 2, x = 3/2 = 1.5 and y = -6/-2 = 3.
    const double dx = (x4 - x3) * (y2 - y1) - (x2 - x1) * (y4 - y3);
    const double dy = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    if (dx == 0 || dy == 0)
        return std::nullopt;
    const double x = ((x2 - x1) * (x4 * y3 - x3 * y4) - (x4 - x3) * (x2 * y1 - x1 * y2)) / dx;
    const double y = ((x3 * y4 - x4 * y3) * (y2 - y1) - (x1 * y2 - x2 * y1) * (y4 - y3)) / dy;
    return CDoublePoint(x, y);
}

std::optional<CDoublePoint> CMarloCalc::IntersectLinesXY(double x1, double y1, double x2, double y2, double x3,
                                                         double y3, double x4, double y4)
{
    return IntersectLines(CDoublePoint(x1, y1), CDoublePoint(x2, y2), CDoublePoint(x3, y3), CDoublePoint(x4, y4));
}

//===== case weights

void CMarloCalc::CalcCaseWeights()
{
    for (const Slot c : used(m_in.m_caseCount)) {
        CSoilWeight &sw = m_out.m_caseData[c.entry].m_soilWeight;
        // The depths have to be in the record before CalcSoilBlocks, which reads them from there
        // to split the soil at the water. The back depth is read again by the earth pressure and
        // by the box reaction, where 0 stands for a case without water.
        sw.Clear();
        if (!waterDepths(m_in, c, sw)) {
            sw.m_backDepth = 0;
            sw.m_frontDepth = 0;
        }
        CalcSoilBlocks(sw);
    }
}

namespace {

// The working list of soil blocks; each block gets its unit weight before its shape.
struct SoilBlocks {
    std::vector<CBlock> blocks;

    void rect(double g, double a, double b, double c, double d)
    {
        blocks.emplace_back();
        blocks.back().m_unitWeight = g;
        blocks.back().SetRect(a, b, c, d);
    }
    void tri(double g, double a, double b, double c, double d, int k)
    {
        blocks.emplace_back();
        blocks.back().m_unitWeight = g;
        blocks.back().SetTriangle(a, b, c, d, k);
    }
};

// Part A, the front soil above the toe slab up to H1, in front of the wall
// face; its weight W_front. Without the front soil's inertia its blocks' My is 0.
double frontSoil(const CInputData &in, double Hw2, SoilBlocks &list)
{
    const CShape &s = in.m_shape;
    const double H1 = s.m_H1, C = s.m_C, H2 = s.m_H2, b1 = s.m_b1, b2 = s.m_b2;
    const double gs = in.m_weight.m_gammaS, gt = in.m_weight.m_gammaT;
    double frontWeight = 0;
    // With the front weight switched off, or with neither a toe nor a front batter, no block is
    // added and the weight returned is 0.
    if (in.m_calcCondition.m_frontWeight == 0 || !(b1 + b2 > 0))
        return frontWeight;
    const size_t first = list.blocks.size();
    // The x at which the front water line meets the battered front face. With b1 = 0.4, b2 = 0.3,
    // C = 0.5, H2 = 3 and water at 2.0: xw = 1.5·0.3/3 + 0.4 = 0.55. The split branches below
    // expect water between C and H1.
    const double xw = (Hw2 - C) * b2 / H2 + b1;
    // Water within 0.0005 of the wall top counts as reaching it and makes one saturated layer,
    // which avoids a sliver of soil above the water. Water at or below the slab top makes one
    // layer of gammaS.
    if (std::fabs(H1 - Hw2) < 0.0005 || Hw2 <= C) {
        const double g = std::fabs(H1 - Hw2) < 0.0005 ? gt : gs;
        if (b1 > 0)
            list.rect(g, 0, H1, b1, C);
        if (b2 > 0)
            list.tri(g, b1, H1, b1 + b2, C, 0);
    } else if (b2 > 0) {
        list.rect(gs, 0, H1, xw, Hw2);
        list.tri(gs, xw, H1, b1 + b2, Hw2, 0);
        if (b1 > 0)
            list.rect(gt, 0, Hw2, b1, C);
        list.tri(gt, b1, Hw2, xw, C, 0);
    } else if (b1 > 0) {
        list.rect(gs, 0, H1, b1, Hw2);
        list.rect(gt, 0, Hw2, b1, C);
    }
    const bool frontInertia = in.m_calcCondition.m_frontInertia != 0;
    // The front weight is summed apart because CalcSoilBlocks takes it out of the weight that
    // carries inertia. Setting My to 0 keeps the seismic moment in step with that, while weight
    // and Mx still count.
    for (size_t i = first; i < list.blocks.size(); ++i) {
        frontWeight += list.blocks[i].m_weight;
        if (!frontInertia)
            list.blocks[i].m_my = 0;
    }
    return frontWeight;
}

// Part B of a constant slope 1:n.
void slopeFill(const CInputData &in, double Hw1, SoilBlocks &list)
{
    const CShape &s = in.m_shape;
    const double H1 = s.m_H1, B = s.m_B, X0 = s.m_b1 + s.m_b2 + s.m_b3;
    const double gs = in.m_weight.m_gammaS, gt = in.m_weight.m_gammaT;
    const double Hf = in.GetFillHeightAtHeel();
    // Water at or above the fill height at the heel end saturates the whole triangle; water at or
    // below the wall top leaves it at gammaS. In between, the water line cuts the slope.
    if (Hf <= Hw1) {
        list.tri(gt, X0, Hf, B, H1, 3);
    } else if (H1 >= Hw1) {
        list.tri(gs, X0, Hf, B, H1, 3);
    } else {
        // The slope rises 1 in n from the wall top, so the water line meets it n times its height
        // above H1 further back: n = 2, H1 = 4.0 and water at 4.5 give xs = X0 + 1.0. The soil
        // above the water starts at xs; below it lie a triangle up to xs and a rectangle behind
        // it.
        const double xs = (Hw1 - H1) * in.m_soilShape.m_n + X0;
        list.tri(gs, xs, Hf, B, Hw1, 3);
        list.tri(gt, X0, Hw1, xs, H1, 3);
        list.rect(gt, xs, Hw1, B, H1);
    }
}

// Part B of a three-part fill, by where the heel end lies, then the water.
void threePartFill(const CInputData &in, double Hw1, SoilBlocks &list)
{
    const CShape &s = in.m_shape;
    const CSoilShape &f = in.m_soilShape;
    const double H1 = s.m_H1, B = s.m_B, X0 = s.m_b1 + s.m_b2 + s.m_b3;
    const double gs = in.m_weight.m_gammaS, gt = in.m_weight.m_gammaT;
    const double D = s.m_b4 + s.m_b5;
    const double x1 = f.m_x1, x2 = f.m_x2, x3 = f.m_x3, x4 = f.m_x4, y2 = f.m_y2;
    // S0 to S3 are the x of the breaks in the fill surface, and T1 and T2 the heights of its two
    // upper levels. D, the distance from the back edge of the wall top to the heel end, decides
    // how many of the stretches lie over the heel slab.
    const double S0 = X0 + x1, S1 = S0 + x2, S2 = S1 + x3, S3 = S2 + x4;
    const double T1 = H1 + f.m_y1, T2 = H1 + f.m_y1 + y2;
    auto Xw = [&]() { return in.GetFillPositionAtHeight(Hw1); };
    // The lower layer, between H1 and T1, of one unit weight.
    auto lower = [&](double g) {
        // With x2 = 0 the fill steps up vertically: there is no triangle and the rectangle alone
        // makes the layer.
        if (x2 > 0)
            list.tri(g, S0, T1, S1, H1, 3);
        list.rect(g, S1, T1, B, H1);
    };
    // The lower layer split at the back water.
    auto lowerSplit = [&]() {
        // xw is where the fill surface passes the back water level. This split needs H1 < Hw1 <
        // T1: lowerByWater tests the lower bound, and its callers have ruled out water at or above
        // T1.
        const double xw = Xw();
        if (x2 > 0)
            list.tri(gs, xw, T1, S1, Hw1, 3);
        list.rect(gs, S1, T1, B, Hw1);
        if (x2 > 0)
            list.tri(gt, S0, Hw1, xw, H1, 3);
        list.rect(gt, xw, Hw1, B, H1);
    };
    auto lowerByWater = [&]() {
        if (H1 >= Hw1)
            lower(gs);
        else
            lowerSplit();
    };
    if (D <= x1) {
        // heel end on the first flat stretch: nothing above the wall top
    } else if (D <= x1 + x2) {
        // The heel end lies on the first slope, so the fill over the slab is one triangle from S0
        // up to Hf. It has the same three water cases as slopeFill.
        const double Hf = in.GetFillHeightAtHeel();
        if (Hf <= Hw1) {
            list.tri(gt, S0, Hf, B, H1, 3);
        } else if (H1 >= Hw1) {
            list.tri(gs, S0, Hf, B, H1, 3);
        } else {
            const double xw = Xw();
            list.tri(gs, xw, Hf, B, Hw1, 3);
            list.tri(gt, S0, Hw1, xw, H1, 3);
            list.rect(gt, xw, Hw1, B, H1);
        }
    } else if (D <= x1 + x2 + x3 || y2 == 0) {
        // The heel end lies on the middle flat stretch, or there is no second rise because y2 = 0.
        // Just the lower layer stands over the slab.
        if (T1 <= Hw1)
            lower(gt);
        else
            lowerByWater();
    } else if (x1 + x2 + x3 + x4 < D) {
        // The heel end lies beyond the second slope, so an upper layer, a triangle from S2 to S3
        // and a rectangle on to B, rests on the lower one. Water between T1 and T2 splits the
        // upper layer and saturates the lower; water below T1 leaves the upper layer at gammaS and
        // splits or clears the lower.
        if (T2 <= Hw1) {
            list.tri(gt, S2, T2, S3, T1, 3);
            list.rect(gt, S3, T2, B, T1);
            lower(gt);
        } else if (T1 < Hw1) {
            const double xw = Xw();
            list.tri(gs, xw, T2, S3, Hw1, 3);
            list.rect(gs, S3, T2, B, Hw1);
            list.tri(gt, S2, Hw1, xw, T1, 3);
            list.rect(gt, xw, Hw1, B, T1);
            lower(gt);
        } else {
            list.tri(gs, S2, T2, S3, T1, 3);
            list.rect(gs, S3, T2, B, T1);
            // Water exactly at T1 saturates the whole lower layer. Sending this case through
            // lowerSplit would add blocks without height.
            if (Hw1 == T1)
                lower(gt);
            else
                lowerByWater();
        }
    } else {
        // The heel end lies on the second slope, so the upper layer is a single triangle that ends
        // at Hf. The water cases are those of the branch before, with Hf in place of T2.
        const double Hf = in.GetFillHeightAtHeel();
        if (Hf <= Hw1) {
            list.tri(gt, S2, Hf, B, T1, 3);
            lower(gt);
        } else if (T1 < Hw1) {
            const double xw = Xw();
            list.tri(gs, xw, Hf, B, Hw1, 3);
            list.tri(gt, S2, Hw1, xw, T1, 3);
            list.rect(gt, xw, Hw1, B, T1);
            lower(gt);
        } else {
            list.tri(gs, S2, Hf, B, T1, 3);
            if (Hw1 == T1)
                lower(gt);
            else
                lowerByWater();
        }
    }
}

// Part C, the soil above the heel slab behind the wall's back face.
void heelSoil(const CInputData &in, double Hw1, SoilBlocks &list)
{
    const CShape &s = in.m_shape;
    const double H1 = s.m_H1, C = s.m_C, H2 = s.m_H2, B = s.m_B, b4 = s.m_b4, b5 = s.m_b5;
    const double X0 = s.m_b1 + s.m_b2 + s.m_b3;
    const double gs = in.m_weight.m_gammaS, gt = in.m_weight.m_gammaT;
    // One layer is enough when the water covers the wall top or does not rise above the slab. The
    // soil above H1 is not part of this; slopeFill or threePartFill has added it.
    if (H1 <= Hw1 || Hw1 <= C) {
        const double g = H1 <= Hw1 ? gt : gs;
        if (b4 > 0)
            list.tri(g, X0, H1, B - b5, C, 2);
        list.rect(g, B - b5, H1, B, C);
    } else if (b4 > 0) {
        // The x at which the back water line meets the battered back face, counted from the foot
        // of the batter: B - b5 = 2.0, b4 = 0.3, H2 = 3, C = 0.5 and water at 2.0 give xb = 2.0 -
        // 1.5·0.3/3 = 1.85.
        const double xb = (B - b5) - (Hw1 - C) * b4 / H2;
        list.tri(gs, X0, H1, xb, Hw1, 2);
        list.rect(gs, xb, H1, B, Hw1);
        list.tri(gt, xb, Hw1, B - b5, C, 2);
        list.rect(gt, B - b5, Hw1, B, C);
    } else {
        list.rect(gs, B - b5, H1, B, Hw1);
        list.rect(gt, B - b5, Hw1, B, C);
    }
}

} // namespace

void CMarloCalc::CalcSoilBlocks(CSoilWeight &soilWeight)
{
    const double Hw2 = soilWeight.m_frontDepth, Hw1 = soilWeight.m_backDepth;
    SoilBlocks list;
    list.blocks.reserve(20);
    const double frontWeight = frontSoil(m_in, Hw2, list);
    if (m_in.m_soilShape.FillType() == Fill::Slope)
        slopeFill(m_in, Hw1, list);
    else if (m_in.m_soilShape.FillType() == Fill::ThreePart)
        threePartFill(m_in, Hw1, list);
    heelSoil(m_in, Hw1, list);

    storeBlocks(soilWeight, list.blocks);
    // The front soil stays in m_weight and is left out of the inertia weight only. Its blocks
    // carry My = 0, so the remaining My over the remaining weight is the height at which the
    // inertia acts. With front inertia switched on, m_inertiaWeight is left alone and CaseLoadRows
    // uses m_weight.
    if (m_in.m_calcCondition.m_frontInertia == 0) {
        soilWeight.m_inertiaWeight = soilWeight.m_weight - frontWeight;
        if (soilWeight.m_inertiaWeight != 0)
            soilWeight.m_centroid.m_y = soilWeight.m_my / soilWeight.m_inertiaWeight;
    }
}

//===== earth-pressure records, failure angles and converted surcharges

double CMarloCalc::FailureAngleFromCot(double cot)
{
    // 0 stands for "no failure angle" in the argument and in the result; the surcharge conversion
    // then gets a tangent of 0 and converts nothing. A cot of 0.7174 gives atan(1.394) = 54.3°.
    if (cot == 0)
        return 0;
    return deg(std::atan(1.0 / cot));
}

double CMarloCalc::CotFailureAngle(int face) const
{
    const CShape &s = m_in.m_shape;
    const double phi = rad(m_in.m_soilData.m_phi);
    // The ground slope stays 0 for sloped fills too, because the soil above the face top enters as
    // a converted surcharge. A slope here as well would count that soil twice.
    const double beta = 0;
    const double alpha = face == VirtualFace ? 0 : std::atan(s.m_b4 / s.m_H2);
    // Friction is φ on the virtual face and φ/3 on the back face of the wall. CalcCoulombPressure
    // uses the same pair for its coefficient, so a change has to be made in both places.
    const double delta = face == VirtualFace ? phi : phi * 0.3333333333333333;
    const double a = phi + delta + alpha - beta;
    const double den = std::cos(alpha - beta) * std::sin(phi - beta);
    const double num = std::cos(alpha + delta) * std::sin(phi + delta);
    // No failure angle where the root has no finite positive value (φ = 0).
    if (!(den > 0) || num < 0)
        return 0;
    // For φ = 30° on the virtual face, a = 60° and num/den = 0.75/0.5 = 1.5, so cot = -1.732 +
    // 2·1.225 = 0.717, an angle of 54.3°. Near a = 90° the terms can overflow, and a result that
    // is not finite becomes 0, "no angle".
    const double cot = -std::tan(a) + (1.0 / std::cos(a)) * std::sqrt(num / den);
    return std::isfinite(cot) ? cot : 0;
}

double CMarloCalc::CotSeismicFailureAngle(int face) const
{
    const CShape &s = m_in.m_shape;
    const double phi = rad(m_in.m_soilData.m_phi);
    const double beta = 0;
    // The angle is found with the coefficient in air even where there is water. The coefficient
    // under water enters later, in the pressures below the water level.
    const double theta = std::atan(m_in.m_intensity.m_kh);
    const double alpha = face == VirtualFace ? 0 : std::atan(s.m_b4 / s.m_H2);
    // φ/2 on the virtual face and no friction on the wall, the same pair that
    // CalcSeismicActivePressure passes on for its coefficients.
    const double delta = face == VirtualFace ? phi * 0.5 : 0;
    const double a = phi + delta + alpha - beta;
    // Held at 0 so that its sine cannot turn negative; den is then 0 and the test below reports no
    // angle.
    double pt = phi - beta - theta;
    if (pt < 0)
        pt = 0;
    const double den = std::cos(alpha - beta) * std::sin(pt);
    const double num = std::cos(alpha + theta + delta) * std::sin(phi + delta);
    // φ ≤ θ: the wedge finds no equilibrium, so there is no failure angle.
    if (!(den > 0) || num < 0)
        return 0;
    const double cot = -std::tan(a) + (1.0 / std::cos(a)) * std::sqrt(num / den);
    return std::isfinite(cot) ? cot : 0;
}

void CMarloCalc::CalcEarthPressure()
{
    const CSoilData &sd = m_in.m_soilData;
    // An entered angle m_omega serves both faces alike, and m_cotAngle is then not written. A
    // calculated angle differs between the faces because friction and batter differ.
    auto coulombAngle = [&](CConvertedSoil &cs, int face) {
        if (sd.AngleCalculated()) {
            const double x = CotFailureAngle(face);
            cs.m_cotAngle = x;
            cs.m_angle = FailureAngleFromCot(x);
        } else {
            cs.m_angle = sd.m_omega;
        }
    };
    auto seismicAngle = [&](CConvertedSoil &cs, int face) {
        const double x = CotSeismicFailureAngle(face);
        cs.m_cotAngle = x;
        cs.m_angle = FailureAngleFromCot(x);
    };

    // Both faces of a case get a new record of the method with its failure
    // angles; then each converted surcharge of the record is found, on face 0
    // and then on face 1.
    auto start = [&](CSoilPressure *sp, Slot c, int method, auto record, auto angles, auto... converted) {
        for (int face = 0; face < 2; ++face) {
            sp[face].Clear();
            (c.kind == Normal ? sp[face].m_normalMethod : sp[face].m_seismicMethod) = method;
            auto &owned = sp[face].*record;
            // The member pointer fixes the record class, so this one lambda makes each of the four
            // kinds of record. The new record replaces an old one of that kind.
            owned = std::make_unique<typename std::remove_reference_t<decltype(owned)>::element_type>();
            angles(*owned, face);
        }
        auto convert = [&](auto part) {
            for (int face = 0; face < 2; ++face)
                ConvertSurcharge(part(*(sp[face].*record)), face, c.kind, c.index);
        };
        (convert(converted), ...);
    };
    auto restAngle = [&](CConvertedSoil &cs) { cs.m_angle = sd.m_omega; };

    for (const Slot c : used(m_in.m_caseCount)) {
        CSoilPressure *sp = m_out.m_caseData[c.entry].m_soilPressure;
        // A trial-wedge case matches none of the branches below and gets no record here;
        // CalcEarthPressureValues makes its records after the search.
        const EarthMethod method = sd.MethodOf(c.kind);
        if (c.kind == Normal && method == EarthMethod::AtRest) {
            start(sp, c, CSoilPressure::AtRest, &CSoilPressure::m_rest,
                  [&](CRestSoil &r, int) { restAngle(r.m_converted); },
                  [](CRestSoil &r) -> CConvertedSoil & { return r.m_converted; });
        } else if (c.kind == Normal && method == EarthMethod::Coulomb) {
            start(sp, c, CSoilPressure::Active, &CSoilPressure::m_coulomb,
                  [&](CCoulombSoil &r, int face) { coulombAngle(r.m_converted, face); },
                  [](CCoulombSoil &r) -> CConvertedSoil & { return r.m_converted; });
        } else if (c.kind == Seismic && method == EarthMethod::AtRest) {
            // Seismic pressure at rest is the rest pressure plus the gain from static to seismic
            // active pressure. The three parts have different failure angles, hence three wedges
            // and three converted surcharges in one record.
            start(
                sp, c, CSoilPressure::AtRest, &CSoilPressure::m_restE,
                [&](CRestSoilE &r, int face) {
                    restAngle(r.m_rest.m_converted);
                    coulombAngle(r.m_coulomb.m_converted, face);
                    seismicAngle(r.m_active.m_converted, face);
                },
                [](CRestSoilE &r) -> CConvertedSoil & { return r.m_rest.m_converted; },
                [](CRestSoilE &r) -> CConvertedSoil & { return r.m_coulomb.m_converted; },
                [](CRestSoilE &r) -> CConvertedSoil & { return r.m_active.m_converted; });
        } else if (c.kind == Seismic && method == EarthMethod::Coulomb) {
            start(sp, c, CSoilPressure::Active, &CSoilPressure::m_activeE,
                  [&](CActivePressureE &r, int face) { seismicAngle(r.m_converted, face); },
                  [](CActivePressureE &r) -> CConvertedSoil & { return r.m_converted; });
        }
    }
}

void CMarloCalc::ConvertSurcharge(CConvertedSoil &converted, int face, int kind, int caseIndex)
{
    // A fill that is neither a slope nor in three parts is treated as horizontal.
    const Fill type = m_in.m_soilShape.FillType();
    if (face == VirtualFace) {
        if (type == Fill::Slope)
            ConvertSurchargeVirtualSlope(converted, kind, caseIndex);
        else if (type == Fill::ThreePart)
            ConvertSurchargeVirtualThreePart(converted, kind, caseIndex);
        else
            ConvertSurchargeVirtualHorizontal(converted, kind, caseIndex);
    } else {
        if (type == Fill::Slope)
            ConvertSurchargeWallSlope(converted, kind, caseIndex);
        else if (type == Fill::ThreePart)
            ConvertSurchargeWallThreePart(converted, kind, caseIndex);
        else
            ConvertSurchargeWallHorizontal(converted, kind, caseIndex);
    }
}

void CMarloCalc::ConvertLoads(CConvertedSoil &converted, int kind, int caseIndex, double faceX, double right)
{
    const CCondition &cond = m_in.m_condition[studycases::entry(kind, caseIndex)];
    const double xw = m_in.m_shape.m_b1 + m_in.m_shape.m_b2 + m_in.m_shape.m_b3;
    double sum = 0;
    // Cleared first, because a load that is skipped or misses the wedge does not touch its mark
    // below.
    for (int k = 0; k < 3; ++k)
        converted.m_loadOnWedge[k] = 0;
    for (const Slot l : used(m_in.m_loadCount, kind)) {
        const COverLoad &load = m_in.m_overLoad[l.entry];
        if (cond.m_surcharge[l.index] == 0 || load.m_notLive == 0)
            continue;
        CBlock &block = converted.m_loadBlock[l.index];
        block.m_unitWeight = load.m_q;
        double s = xw + load.m_position;
        double e = s + load.m_width;
        // The load strip is cut to the stretch from the face to the wedge top. With xw = 1, faceX
        // = 2 and right = 3.5, a load of 10 at position 0.5 with width 1.5 runs from 1.5 to 3.0,
        // is cut to 2.0 to 3.0 and weighs 10.
        if (s <= faceX)
            s = faceX;
        if (e >= right)
            e = right;
        if (e > s) {
            converted.m_loadOnWedge[l.index] = 1;
            block.m_size[0] = e - s;
            block.m_weight = (e - s) * load.m_q;
            sum += block.m_weight;
        }
    }
    // Soil blocks and m_width have to be set before this call. Loads and soil are spread evenly
    // over the wedge's width at the face top: a total of 10 on a width of 1.5 gives q = 6.67. The
    // width of 0 from ConvertEmpty gives q = 0 instead of a division by zero.
    double total = sum;
    for (int i = 0; i < converted.m_soilBlockCount; ++i)
        total += converted.m_soilBlock[i].m_weight;
    converted.m_totalLoad = total;
    converted.m_q = converted.m_width > 0 ? total / converted.m_width : 0;
}

// The failure line has no angle, or never meets the fill: no wedge top above
// the face, so nothing is converted.
void CMarloCalc::ConvertEmpty(CConvertedSoil &converted, int face, double faceHeight, double faceTopHeight)
{
    const CShape &s = m_in.m_shape;
    // Face top and wedge top fall together and the width is 0. The callers then pass the face's x
    // as the right end too, so ConvertLoads finds no strip to count.
    const double xf = face == VirtualFace ? s.m_B : s.m_b1 + s.m_b2 + s.m_b3;
    setWedge(converted, faceHeight, 0, CDoublePoint(xf, faceTopHeight), CDoublePoint(xf, faceTopHeight));
    setSoilBlock(converted, nullptr);
}

void CMarloCalc::ConvertSurchargeVirtualHorizontal(CConvertedSoil &converted, int kind, int caseIndex)
{
    const CShape &s = m_in.m_shape;
    const double t = std::tan(rad(converted.m_angle));
    // The tangent is 0 when no failure angle was found. Written as a negation, the test also
    // catches a value that is not a number.
    if (!(t > 0)) {
        ConvertEmpty(converted, 0, s.m_H1, s.m_H1);
        ConvertLoads(converted, kind, caseIndex, s.m_B, s.m_B);
        return;
    }
    // The failure line starts at the base bottom below the heel end, so at the surface the wedge
    // is H1/t wide: H1 = 5 at 60° gives 2.89. The surface is level with the face top, so there is
    // no soil to convert.
    const double width = s.m_H1 / t;
    setWedge(converted, s.m_H1, width, CDoublePoint(s.m_B, s.m_H1), CDoublePoint(s.m_B + width, s.m_H1));
    setSoilBlock(converted, nullptr);
    ConvertLoads(converted, kind, caseIndex, s.m_B, converted.m_wedgeTop.m_x);
}

void CMarloCalc::ConvertSurchargeWallHorizontal(CConvertedSoil &converted, int kind, int caseIndex)
{
    const CShape &s = m_in.m_shape;
    const double xw = s.m_b1 + s.m_b2 + s.m_b3;
    const double t = std::tan(rad(converted.m_angle));
    if (!(t > 0)) {
        ConvertEmpty(converted, 1, s.m_H2, s.m_H1);
        ConvertLoads(converted, kind, caseIndex, xw, xw);
        return;
    }
    // Here the failure line starts at the foot of the back face, b4 behind the edge of the wall
    // top and H2 below it. The width counts from that edge, hence the extra b4.
    const double width = s.m_b4 + s.m_H2 / t;
    setWedge(converted, s.m_H2, width, CDoublePoint(xw, s.m_H1), CDoublePoint(xw + width, s.m_H1));
    setSoilBlock(converted, nullptr);
    ConvertLoads(converted, kind, caseIndex, xw, converted.m_wedgeTop.m_x);
}

void CMarloCalc::ConvertSurchargeVirtualSlope(CConvertedSoil &converted, int kind, int caseIndex)
{
    const CShape &s = m_in.m_shape;
    const double n = m_in.m_soilShape.m_n;
    const double B = s.m_B;
    const double Ht = s.m_H1 + (s.m_b4 + s.m_b5) / n;
    const double t = std::tan(rad(converted.m_angle));
    const double den = n * t - 1;
    // With n·t ≤ 1 the failure line is no steeper than the fill and never reaches its surface.
    if (!(t > 0) || !(den > 0)) {
        ConvertEmpty(converted, 0, Ht, Ht);
        ConvertLoads(converted, kind, caseIndex, B, B);
        return;
    }
    const double width = Ht / t;
    // At distance d the line's height t·d equals the fill's Ht + d/n. Ht = 5, n = 2 and 60° give
    // den = 2.464 and d = 4.06, where both are 7.03 high. The soil triangle then stands on the
    // width 5/1.732 = 2.89 and rises d/n = 2.03.
    const double d = Ht * n / den;
    const CDoublePoint top(B + d, Ht + d / n);
    setWedge(converted, Ht, width, CDoublePoint(B, Ht), top);
    const CBlock soil =
        soilTriangle(top, CDoublePoint(B + width, Ht), CDoublePoint(B, Ht), width, d / n, m_in.m_weight.m_gammaS);
    setSoilBlock(converted, &soil);
    ConvertLoads(converted, kind, caseIndex, B, converted.m_wedgeTop.m_x);
}

void CMarloCalc::ConvertSurchargeWallSlope(CConvertedSoil &converted, int kind, int caseIndex)
{
    const CShape &s = m_in.m_shape;
    const double n = m_in.m_soilShape.m_n;
    const double xw = s.m_b1 + s.m_b2 + s.m_b3;
    const double H1 = s.m_H1;
    const double t = std::tan(rad(converted.m_angle));
    // The same condition as on the virtual face, divided by n·t. The inner test keeps a tangent of
    // 0 out of the division.
    const double den = t > 0 ? 1 - 1 / (n * t) : 0;
    if (!(t > 0) || !(den > 0)) {
        ConvertEmpty(converted, 1, s.m_H2, H1);
        ConvertLoads(converted, kind, caseIndex, xw, xw);
        return;
    }
    const double width = s.m_b4 + s.m_H2 / t;
    // The line leaves the foot of the back face, so d solves C + t·(d - b4) = H1 + d/n with H1 - C
    // = H2. Width and d both count from the edge of the wall top.
    const double d = (s.m_H2 / t + s.m_b4) / den;
    const CDoublePoint top(xw + d, H1 + d / n);
    setWedge(converted, s.m_H2, width, CDoublePoint(xw, H1), top);
    const CBlock soil =
        soilTriangle(top, CDoublePoint(xw + width, H1), CDoublePoint(xw, H1), width, d / n, m_in.m_weight.m_gammaS);
    setSoilBlock(converted, &soil);
    ConvertLoads(converted, kind, caseIndex, xw, converted.m_wedgeTop.m_x);
}

void CMarloCalc::ConvertSurchargeVirtualThreePart(CConvertedSoil &converted, int kind, int caseIndex)
{
    ConvertThreePart(converted, 0, kind, caseIndex);
}

void CMarloCalc::ConvertSurchargeWallThreePart(CConvertedSoil &converted, int kind, int caseIndex)
{
    ConvertThreePart(converted, 1, kind, caseIndex);
}

double CMarloCalc::WedgeTopX(int face, double h, double t) const
{
    const CShape &s = m_in.m_shape;
    const double xw = s.m_b1 + s.m_b2 + s.m_b3;
    // The x at which the failure line reaches height h. The line starts at height 0 under the heel
    // end on the virtual face and at height C at the foot of the back face on the wall. t must not
    // be 0; ConvertThreePart returns before it calls this with such a value.
    if (face == VirtualFace)
        return xw + (s.m_b4 + s.m_b5) + h / t;
    return xw + s.m_b4 + (h - s.m_C) / t;
}

void CMarloCalc::ConvertThreePart(CConvertedSoil &converted, int face, int kind, int caseIndex)
{
    const CShape &s = m_in.m_shape;
    const CSoilShape &f = m_in.m_soilShape;
    const double H1 = s.m_H1, C = s.m_C, B = s.m_B;
    const double xw = s.m_b1 + s.m_b2 + s.m_b3;
    // e1 to e4 are the distances of the fill's breaks from the back edge of the wall top. Zones 1
    // to 5 number the stretches they separate: flat, slope, flat, slope, flat.
    const double e1 = f.m_x1, e2 = e1 + f.m_x2, e3 = e2 + f.m_x3, e4 = e3 + f.m_x4;
    const double T1 = H1 + f.m_y1, T2 = T1 + f.m_y2;
    const double y2 = f.m_y2;
    const double gs = m_in.m_weight.m_gammaS;
    const double dB = s.m_b4 + s.m_b5;

    int faceZone = 1;
    double Ht = H1;
    // The virtual face stands at the heel end and rises to whatever stretch of the fill lies
    // there, while the wall face ends at H1 in zone 1. With x1 = 1, x2 = 2, y1 = 1 and dB = 2 the
    // face top lies in zone 2 at H1 + 1·1/2.
    if (face == VirtualFace) {
        if (dB <= e1) {
            faceZone = 1;
            Ht = H1;
        } else if (dB < e2) {
            faceZone = 2;
            // Reached only with e1 < dB < e2, so x2 is above 0 and can be divided by.
            Ht = H1 + (dB - e1) * f.m_y1 / f.m_x2;
        } else if (dB <= e3 || y2 == 0) {
            faceZone = 3;
            Ht = T1;
        } else if (dB < e4) {
            faceZone = 4;
            // Reached only with e3 < dB < e4, so x4 is above 0.
            Ht = T1 + (dB - e3) * y2 / f.m_x4;
        } else {
            faceZone = 5;
            Ht = T2;
        }
    }
    const double xf = face == VirtualFace ? B : xw;
    const double H = face == VirtualFace ? Ht : s.m_H2;
    const double t = std::tan(rad(converted.m_angle));
    if (!(t > 0)) {
        ConvertEmpty(converted, face, H, Ht);
        // ConvertEmpty has set zone 1, so the zone found above is written again.
        converted.m_faceZone = faceZone;
        ConvertLoads(converted, kind, caseIndex, xf, xf);
        return;
    }
    converted.m_height = H;
    converted.m_width = face == VirtualFace ? Ht / t : s.m_b4 + s.m_H2 / t;
    converted.m_faceTop = CDoublePoint(xf, Ht);
    converted.m_faceZone = faceZone;

    const CDoublePoint origin = face == VirtualFace ? CDoublePoint(B, 0) : CDoublePoint(B - s.m_b5, C);
    auto X = [&](double h) { return WedgeTopX(face, h, t); };
    const CDoublePoint bottomRight(X(Ht), Ht);
    // Lower left corner of the soil above the face top: the face top itself when the face stands
    // behind the first break, else the start of the first slope.
    const CDoublePoint bottomLeft2 =
        face == VirtualFace && dB > e1 ? CDoublePoint(B, Ht) : CDoublePoint(xw + e1, H1);
    const bool beyondFirstTop = face == VirtualFace && xw + e2 <= B;
    const CDoublePoint bottomLeft45(face == VirtualFace && e3 < dB ? B : xw + e3, Ht);
    const CDoublePoint far(origin.m_x + 1.0, origin.m_y + t);

    std::vector<CBlock> blocks;
    auto lowerTrapezoid = [&]() {
        blocks.push_back(soilTrapezoid(CDoublePoint(xw + e2, T1), CDoublePoint(X(T1), T1), bottomRight, bottomLeft2,
                                       gs));
    };
    int zone;
    // The zone in which the failure line leaves the fill is sought from the wall outwards, and
    // each test relies on the ones before it having failed. In zone 1 the surface is level with
    // the face top, so there is no soil block.
    if (X(H1) - xw <= e1) {
        zone = 1;
        converted.m_wedgeTop = CDoublePoint(X(H1), Ht);
    } else {
        const auto p1 = IntersectLines(origin, far, CDoublePoint(xw + e1, H1), CDoublePoint(xw + e2, T1));
        // IntersectLines works with endless lines, so the meeting point must also lie behind the
        // line's start and before the end of the slope. A line flatter than the slope can meet it
        // in front of its own start.
        if (p1 && p1->m_x > origin.m_x && p1->m_x < xw + e2) {
            zone = 2;
            converted.m_wedgeTop = *p1;
            blocks.push_back(soilTriangle(*p1, bottomRight, bottomLeft2, bottomRight.m_x - bottomLeft2.m_x,
                                          p1->m_y - Ht, gs));
        } else if (X(T1) - xw <= e3 || y2 == 0) {
            zone = 3;
            converted.m_wedgeTop = CDoublePoint(X(T1), T1);
            // A virtual face beyond the first slope already ends at T1, and no soil lies above its
            // top in this zone.
            if (!(face == VirtualFace && xw + e2 < B))
                lowerTrapezoid();
        } else {
            const auto p2 = IntersectLines(origin, far, CDoublePoint(xw + e3, T1), CDoublePoint(xw + e4, T2));
            if (p2 && p2->m_x > xw + e3 && p2->m_x < xw + e4) {
                zone = 4;
                converted.m_wedgeTop = *p2;
                // A face whose top is at T1 or higher needs just the one block above that top.
                // Otherwise the soil is built in two layers, up to T1 and from T1 to the surface.
                if (beyondFirstTop) {
                    blocks.push_back(soilTriangle(*p2, bottomRight, bottomLeft45, bottomRight.m_x - bottomLeft45.m_x,
                                                  p2->m_y - Ht, gs));
                } else {
                    lowerTrapezoid();
                    const CDoublePoint right(X(T1), T1), left(xw + e3, T1);
                    blocks.push_back(soilTriangle(*p2, right, left, right.m_x - left.m_x, p2->m_y - T1, gs));
                }
            } else {
                zone = 5;
                converted.m_wedgeTop = CDoublePoint(X(T2), T2);
                if (beyondFirstTop) {
                    // With the heel end at or beyond the end of the second slope the face top is
                    // at T2, the highest level of the fill, so nothing is left above it.
                    if (!(xw + e4 <= B))
                        blocks.push_back(soilTrapezoid(CDoublePoint(xw + e4, T2), CDoublePoint(X(T2), T2),
                                                       bottomRight, bottomLeft45, gs));
                } else {
                    lowerTrapezoid();
                    blocks.push_back(soilTrapezoid(CDoublePoint(xw + e4, T2), CDoublePoint(X(T2), T2),
                                                   CDoublePoint(X(T1), T1), CDoublePoint(xw + e3, T1), gs));
                }
            }
        }
    }
    converted.m_wedgeZone = zone;
    converted.m_soilBlockCount = static_cast<int>(blocks.size());
    converted.m_soilBlock.reset();
    if (!blocks.empty()) {
        converted.m_soilBlock = std::make_unique<CBlock[]>(blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            converted.m_soilBlock[i] = blocks[i];
    }
    ConvertLoads(converted, kind, caseIndex, xf, converted.m_wedgeTop.m_x);
}

//===== earth-pressure distributions

double CMarloCalc::CoulombCoefficient(double phiDeg, double alphaDeg, double deltaDeg)
{
    const double phi = rad(phiDeg), alpha = rad(alphaDeg), delta = rad(deltaDeg), beta = 0;
    // The ground slope is 0, as for the failure angle. φ = 30° with α = δ = 0 gives a radicand of
    // 0.25, a root of 1.5 and K = 0.75/2.25 = 0.333. With δ = 30°, as on the virtual face, K =
    // 0.297.
    double radicand = std::sin(phi + delta) * std::sin(phi - beta) / (std::cos(alpha + delta) * std::cos(alpha - beta));
    // A negative radicand is cut to 0, so the square root stays a real number.
    if (radicand < 0)
        radicand = 0;
    const double root = 1 + std::sqrt(radicand);
    const double ca = std::cos(alpha);
    return std::pow(std::cos(phi - alpha), 2) / (ca * ca * std::cos(alpha + delta) * root * root);
}

double CMarloCalc::SeismicCoefficient(double phiDeg, double alphaDeg, double deltaDeg, double thetaDeg)
{
    const double phi = rad(phiDeg), alpha = rad(alphaDeg), delta = rad(deltaDeg), theta = rad(thetaDeg), beta = 0;
    // With θ = 0 the formula is that of CoulombCoefficient. φ = 30°, α = δ = 0 and θ = 11.31°,
    // from a coefficient of 0.2, give a radicand of 0.163, a root of 1.404 and K = 0.473.
    const double pt = phi - beta - theta;
    // Below φ = θ the root's sine is taken as 0, as for the failure angle.
    double radicand = std::sin(phi + delta) * (pt > 0 ? std::sin(pt) : 0.0) /
                      (std::cos(alpha + theta + delta) * std::cos(alpha - beta));
    if (radicand < 0)
        radicand = 0;
    const double root = 1 + std::sqrt(radicand);
    const double ca = std::cos(alpha);
    return std::pow(std::cos(phi - theta - alpha), 2) /
           (std::cos(theta) * ca * ca * std::cos(alpha + theta + delta) * root * root);
}

void CMarloCalc::Distribute(CSoilStrength &st, double K, double Kb, double a1, double a2, double q,
                            int submerged) const
{
    const double gs = m_in.m_weight.m_gammaS, gt = m_in.m_weight.m_gammaT, gw = m_in.m_weight.m_gammaW;
    st.m_gammaS = gs;
    st.m_gammaT = gt;
    st.m_gammaW = gw;
    st.m_kAbove = K;
    st.m_kBelow = Kb;
    st.m_depthAbove = a1;
    st.m_depthBelow = a2;
    // The flag is just stored. The lower part gets the weight less buoyancy whatever the flag
    // says, which is what a face wholly under water needs.
    st.m_submerged = submerged;
    st.m_q = q;
    // K = Kb = 0.3, q = 10, gammaS = 18, gammaT = 20, gammaW = 10, a1 = 2 and a2 = 3 give pTop =
    // 3, pWater = 0.3·46 = 13.8 and pBottom = 0.3·76 = 22.8, so the forces are 16.8 and 54.9. The
    // thrust of the water itself is not in them; it has rows of its own in the load table.
    st.m_pTop = K * q;
    st.m_pWater = K * (q + gs * a1);
    // The water level gets a second pressure because Kb can differ from K in an earthquake, and
    // the pressure then jumps at that level.
    st.m_pWaterBelow = Kb * (q + gs * a1);
    st.m_pBottom = Kb * (q + gs * a1 + (gt - gw) * a2);
    st.m_upperForce = a1 * (st.m_pTop + st.m_pWater) / 2;
    st.m_lowerForce = a2 * (st.m_pWaterBelow + st.m_pBottom) / 2;
    // Heights count from the lower end of the face and x is left at 0, so callers add C for the
    // wall face and set x where it is needed. In the example above the upper force acts at 3 +
    // 0.79 = 3.79.
    st.m_upperPoint = CDoublePoint(0, a2 + trapezoidCentroid(a1, st.m_pTop, st.m_pWater));
    st.m_lowerPoint = CDoublePoint(0, trapezoidCentroid(a2, st.m_pWaterBelow, st.m_pBottom));
}

void CMarloCalc::CalcRestPressure(CRestSoil &face0, CRestSoil &face1, double d)
{
    const CShape &s = m_in.m_shape;
    const double K0 = m_in.m_soilData.m_K0;
    {
        const double H = face0.m_converted.m_height;
        const FaceDepths f = splitAtWater(d, H, d < H);
        face0.m_strength.m_seismic = 0;
        Distribute(face0.m_strength, K0, K0, f.a1, f.a2, face0.m_converted.m_q, f.submerged);
    }
    // Brings over m_seismic, which Distribute does not set. The call for the wall face then writes
    // that face's own depths, pressures and forces.
    face1.m_strength = face0.m_strength;
    {
        double a1, a2;
        int sub;
        // The wall face runs from C to H1, so only water above C reaches it. With C = 0.5, H1 =
        // 3.5 and H2 = 3, d = 2 gives a2 = 1.5 and a1 = 1.5, while d = 0.2 gives a2 = 0 and a1 =
        // 3.
        if (d < s.m_H1) {
            sub = d > s.m_C;
            a2 = std::max(d - s.m_C, 0.0);
            a1 = s.m_H1 - std::max(d, s.m_C);
        } else {
            a2 = s.m_H2;
            a1 = 0;
            sub = 0;
        }
        Distribute(face1.m_strength, K0, K0, a1, a2, face1.m_converted.m_q, sub);
        face1.m_strength.m_upperPoint.m_y += s.m_C;
        face1.m_strength.m_lowerPoint.m_y += s.m_C;
    }
}

void CMarloCalc::CalcCoulombPressure(CCoulombSoil &face0, CCoulombSoil &face1, double d)
{
    const CShape &s = m_in.m_shape;
    const double phi = m_in.m_soilData.m_phi;
    {
        const double H = face0.m_converted.m_height;
        face0.m_phi = phi;
        face0.m_delta = phi;
        face0.m_alpha = 0;
        face0.m_beta = 0;
        const double K = CoulombCoefficient(phi, 0, phi);
        const FaceDepths f = splitAtWater(d, H, d <= H);
        face0.m_strength.m_seismic = 0;
        Distribute(face0.m_strength, K, K, f.a1, f.a2, face0.m_converted.m_q, f.submerged);
    }
    face1.m_strength = face0.m_strength;
    {
        face1.m_phi = phi;
        face1.m_delta = phi * 0.3333333333333333;
        face1.m_alpha = deg(std::atan(s.m_b4 / s.m_H2));
        face1.m_beta = 0;
        const double K = CoulombCoefficient(phi, face1.m_alpha, face1.m_delta);
        double a1, a2;
        int sub;
        if (d <= s.m_H1) {
            sub = d > s.m_C;
            a2 = std::max(d - s.m_C, 0.0);
            a1 = s.m_H2 - a2;
        } else {
            a2 = s.m_H2;
            a1 = 0;
            sub = 0;
        }
        CSoilStrength &st = face1.m_strength;
        Distribute(st, K, K, a1, a2, face1.m_converted.m_q, sub);
        st.m_upperPoint.m_y += s.m_C;
        st.m_lowerPoint.m_y += s.m_C;
        // Puts the points on the battered back face: x starts at the foot, B - b5, and moves
        // towards the front as y rises. A point 1.5 above C with b4 = 0.3 and H2 = 3 moves by
        // 0.15. The heights must already include C.
        st.m_upperPoint.m_x = s.m_B - s.m_b5 - (st.m_upperPoint.m_y - s.m_C) * s.m_b4 / s.m_H2;
        st.m_lowerPoint.m_x = s.m_B - s.m_b5 - (st.m_lowerPoint.m_y - s.m_C) * s.m_b4 / s.m_H2;
    }
}

void CMarloCalc::CalcSeismicActivePressure(CActivePressureE &face0, CActivePressureE &face1, double d)
{
    const CShape &s = m_in.m_shape;
    const CIntensity &ki = m_in.m_intensity;
    const double phi = m_in.m_soilData.m_phi;
    const double gs = m_in.m_weight.m_gammaS, gt = m_in.m_weight.m_gammaT, gw = m_in.m_weight.m_gammaW;
    auto underCoefficient = [&](double a1, double a2, double q) {
        // An entered coefficient is used as it stands, whatever the depths and the surcharge are.
        if (ki.UnderEntered())
            return ki.m_khUnder;
        if (m_in.m_calcCondition.KhMethod() == CCalcCondition::KhFormula::Guide) {
            // Soil under water is shaken with its saturated weight but presses with its buoyant
            // weight, so the coefficient grows by the ratio of the two. This formula takes in the
            // soil above the water and the surcharge: a1 = 2, a2 = 3, q = 10 and unit weights 18,
            // 20 and 10 give 106/76·0.2 = 0.279.
            const double den = gs * a1 + (gt - gw) * a2 + q;
            return den != 0 ? (gs * a1 + gt * a2 + q) * ki.m_kh / den : ki.m_kh;
        }
        // The other formula looks at the soil under water alone: 20/(20 - 10)·0.2 = 0.4. In both,
        // a denominator of 0 falls back to the coefficient in air.
        return gt - gw != 0 ? gt * ki.m_kh / (gt - gw) : ki.m_kh;
    };
    auto fill = [&](CActivePressureE &r, double alpha, double delta, double a1, double a2, int sub) {
        r.m_phi = phi;
        r.m_delta = delta;
        r.m_alpha = alpha;
        r.m_beta = 0;
        r.m_kh = ki.m_kh;
        // Depends on the face's own depths and converted surcharge, so the two faces can get
        // different coefficients, and with them different θ and Kb below the water.
        r.m_khUnder = underCoefficient(a1, a2, r.m_converted.m_q);
        r.m_theta = deg(std::atan(r.m_kh));
        r.m_thetaUnder = deg(std::atan(r.m_khUnder));
        const double K = SeismicCoefficient(phi, alpha, delta, r.m_theta);
        const double Kb = SeismicCoefficient(phi, alpha, delta, r.m_thetaUnder);
        r.m_strength.m_seismic = 1;
        Distribute(r.m_strength, K, Kb, a1, a2, r.m_converted.m_q, sub);
    };
    {
        const double H = face0.m_converted.m_height;
        const FaceDepths f = splitAtWater(d, H, d <= H);
        fill(face0, 0, phi * 0.5, f.a1, f.a2, f.submerged);
        face0.m_strength.m_upperPoint.m_x = s.m_B;
        face0.m_strength.m_lowerPoint.m_x = s.m_B;
    }
    face1.m_strength = face0.m_strength;
    {
        double a1, a2;
        int sub;
        if (d <= s.m_H1) {
            if (d < s.m_C) {
                a2 = 0;
                a1 = s.m_H1 - s.m_C;
                sub = 0;
            } else {
                a2 = d - s.m_C;
                a1 = s.m_H1 - d;
                sub = 1;
            }
        } else {
            a2 = s.m_H2;
            a1 = 0;
            sub = 0;
        }
        fill(face1, deg(std::atan(s.m_b4 / s.m_H2)), 0, a1, a2, sub);
        CSoilStrength &st = face1.m_strength;
        st.m_upperPoint = CDoublePoint(s.m_B, st.m_upperPoint.m_y + s.m_C);
        st.m_lowerPoint = CDoublePoint(s.m_B, st.m_lowerPoint.m_y + s.m_C);
    }
}

void CMarloCalc::CalcSeismicRestPressure(CRestSoilE &face0, CRestSoilE &face1, double d)
{
    const CShape &s = m_in.m_shape;
    CalcRestPressure(face0.m_rest, face1.m_rest, d);
    CalcCoulombPressure(face0.m_coulomb, face1.m_coulomb, d);
    CalcSeismicActivePressure(face0.m_active, face1.m_active, d);
    for (int face = 0; face < 2; ++face) {
        CRestSoilE &r = face == VirtualFace ? face0 : face1;
        const double ca = std::cos(rad(r.m_active.m_alpha + r.m_active.m_delta));
        const double cc = std::cos(rad(r.m_coulomb.m_alpha + r.m_coulomb.m_delta));
        const CSoilStrength &rs = r.m_rest.m_strength, &as = r.m_active.m_strength, &cs = r.m_coulomb.m_strength;
        const CDoublePoint fallback = face == VirtualFace ? CDoublePoint(0, 0) : CDoublePoint(s.m_B - s.m_b5, s.m_C);
        auto part = [&](double pr, double yr, double pa, double ya, double pc, double yc, double &force,
                        CDoublePoint &point) {
            // The rest pressure is raised by what the horizontal active pressure gains from the
            // static to the seismic state. The active forces are inclined by α + δ, hence the
            // cosines. pr = 20, ca·pa = 15 and cc·pc = 10 give 25.
            force = pr + ca * pa - cc * pc;
            // A part that is not positive keeps its force but takes the face bottom as its point,
            // because dividing the moment by it would give no usable height.
            if (!(force > 0)) {
                point = fallback;
                return;
            }
            // The height is the moment of the three parts over their combined force, with the
            // static active part subtracted in both. On the wall face x follows the batter at that
            // height.
            const double y = (yr * pr + ca * ya * pa - cc * yc * pc) / force;
            point = CDoublePoint(face == VirtualFace ? s.m_B : s.m_B - s.m_b5 - (y - s.m_C) * s.m_b4 / s.m_H2, y);
        };
        part(rs.m_upperForce, rs.m_upperPoint.m_y, as.m_upperForce, as.m_upperPoint.m_y, cs.m_upperForce,
             cs.m_upperPoint.m_y, r.m_upperForce, r.m_upperPoint);
        part(rs.m_lowerForce, rs.m_lowerPoint.m_y, as.m_lowerForce, as.m_lowerPoint.m_y, cs.m_lowerForce,
             cs.m_lowerPoint.m_y, r.m_lowerForce, r.m_lowerPoint);
        r.m_force = r.m_upperForce + r.m_lowerForce;
        // Without a resultant the height falls back to the face bottom, like the points.
        r.m_resultantHeight = r.m_force != 0
                                  ? (r.m_upperPoint.m_y * r.m_upperForce + r.m_lowerPoint.m_y * r.m_lowerForce) / r.m_force
                                  : fallback.m_y;
    }
}

bool CMarloCalc::CalcEarthPressureValues()
{
    const CSoilData &sd = m_in.m_soilData;
    const CShape &s = m_in.m_shape;
    auto prepareWedge = [&](CTryWedge &w, int kind, int face) {
        const double phi = sd.m_phi;
        // Sets what a trial needs besides the water depth. RunTrialWedgeSearches copies its inputs
        // to work records field by field, so a field added here has to be added there too.
        w.m_type = static_cast<int>(CTryWedge::SearchOf(kind, face));
        w.m_phi = phi;
        w.m_alpha = face == VirtualFace ? 0 : deg(std::atan(s.m_b4 / s.m_H2));
        switch (w.SearchType()) {
        case CTryWedge::Search::NormalVirtual:
            w.m_delta = phi;
            break;
        case CTryWedge::Search::NormalWall:
            w.m_delta = phi * 0.3333333333333333;
            break;
        case CTryWedge::Search::SeismicVirtual:
            w.m_delta = phi * 0.5;
            break;
        default:
            w.m_delta = 0;
            break;
        }
        // Cohesion and the seismic coefficient count only in the seismic case; a normal search has
        // neither a crack nor inertia.
        w.m_cohesion = kind == Seismic ? sd.m_c : 0;
        w.m_kh = kind == Seismic ? m_in.m_intensity.m_kh : 0;
        w.m_gammaS = m_in.m_weight.m_gammaS;
        w.m_gammaT = m_in.m_weight.m_gammaT;
        w.m_gammaW = m_in.m_weight.m_gammaW;
    };
    // The records of a case take the searched wedges of its two faces.
    auto setWedges = [&](CCaseData &cd, int kind, const CTryWedge (&searched)[2]) {
        for (int face = 0; face < 2; ++face) {
            CSoilPressure &sp = cd.m_soilPressure[face];
            sp.Clear();
            if (kind == Normal)
                sp.m_normalMethod = CSoilPressure::TrialWedge;
            else
                sp.m_seismicMethod = CSoilPressure::TrialWedge;
            sp.m_tryWedge = std::make_unique<CTryWedge>(searched[face]);
        }
    };

    // Every case's searches first, side by side: a search reads only the
    // input and its own prepared records.
    CTryWedge searched[6][2];
    std::vector<WedgeSearch> searches;
    for (const Slot c : used(m_in.m_caseCount)) {
        if (sd.MethodOf(c.kind) != EarthMethod::TrialWedge)
            continue;
        const double d = m_out.m_caseData[c.entry].m_soilWeight.m_backDepth;
        for (int face = 0; face < 2; ++face) {
            prepareWedge(searched[c.entry][face], c.kind, face);
            // The list holds pointers into the searched array, which must keep its place until the
            // search is over. A vector that grew in this loop could not be used in its stead.
            searches.push_back({&searched[c.entry][face], d, &m_in.m_condition[c.entry]});
        }
    }
    RunTrialWedgeSearches(searches);

    for (const Slot c : used(m_in.m_caseCount)) {
        CCaseData &cd = m_out.m_caseData[c.entry];
        CSoilPressure *sp = cd.m_soilPressure;
        const double d = cd.m_soilWeight.m_backDepth;
        const EarthMethod method = sd.MethodOf(c.kind);
        if (method == EarthMethod::TrialWedge) {
            setWedges(cd, c.kind, searched[c.entry]);
            // A seismic wedge that found no positive pressure stops the run.
            if (c.kind == Seismic && (sp[0].m_tryWedge->m_angle == 0 || sp[1].m_tryWedge->m_angle == 0)) {
                platform::messageSink().show(modeltexts::cohesionTooLarge(), modeltexts::caption(),
                                             platform::MsgButtons::Ok, platform::MsgIcon::Error);
                return false;
            }
        } else if (c.kind == Normal) {
            // The records of both faces come from CalcEarthPressure and already hold the converted
            // surcharge that the pressures start from.
            if (method == EarthMethod::AtRest && sp[0].m_rest && sp[1].m_rest)
                CalcRestPressure(*sp[0].m_rest, *sp[1].m_rest, d);
            else if (method == EarthMethod::Coulomb && sp[0].m_coulomb && sp[1].m_coulomb)
                CalcCoulombPressure(*sp[0].m_coulomb, *sp[1].m_coulomb, d);
        } else {
            if (method == EarthMethod::AtRest && sp[0].m_restE && sp[1].m_restE)
                CalcSeismicRestPressure(*sp[0].m_restE, *sp[1].m_restE, d);
            else if (method == EarthMethod::Coulomb && sp[0].m_activeE && sp[1].m_activeE)
                CalcSeismicActivePressure(*sp[0].m_activeE, *sp[1].m_activeE, d);
        }
    }
    return true;
}

//===== trial wedge

namespace {

std::atomic<bool> g_parallelSearch{true};

}

void CMarloCalc::SetParallelSearch(bool on)
{
    // Both settings give the same result, because the runs are merged in angle order after the
    // search. The switch decides only whether other threads help.
    g_parallelSearch = on;
}

bool CMarloCalc::SearchTrialWedge(CTryWedge &face0, CTryWedge &face1, double d, const CCondition &condition)
{
    // Both records must already hold type, angles, cohesion, coefficient and unit weights. The
    // result is true even when no trial beats a record's pressure; such a record only gets its
    // water depth.
    RunTrialWedgeSearches({{&face0, d, &condition}, {&face1, d, &condition}});
    return true;
}

void CMarloCalc::RunTrialWedgeSearches(const std::vector<WedgeSearch> &searches) const
{
    int step;
    // The step in thousandths of a degree: 0.1° by default, 0.01° for setting 1 and 0.001° for
    // setting 2. Whole numbers keep the angles free of rounding that adds up.
    switch (m_in.m_calcCondition.m_wedgeStep) {
    case 1:
        step = 10;
        break;
    case 2:
        step = 1;
        break;
    default:
        step = 100;
        break;
    }
    // The angles 89° down to just above φ, in thousandths of a degree.
    constexpr int kFirst = 89000;
    const int lower = static_cast<int>(m_in.m_soilData.m_phi * 1000);
    // Counts the steps down from 89° that stay above φ: φ = 30° with step 100 gives 58999/100 + 1
    // = 590 angles, the last at 30.1°. A φ of 89° or more gives none.
    const int angles = kFirst > lower ? (kFirst - lower - 1) / step + 1 : 0;

    std::vector<CTryWedge> works(searches.size());
    for (size_t k = 0; k < searches.size(); ++k) {
        CTryWedge &target = *searches[k].target;
        target.m_waterDepth = searches[k].d;
        CTryWedge &work = works[k];
        // A work record takes just the prepared input, so results already in the target do not
        // reach the trials. The target's own pressure serves as the value to beat.
        work.m_type = target.m_type;
        work.m_phi = target.m_phi;
        work.m_delta = target.m_delta;
        work.m_alpha = target.m_alpha;
        work.m_cohesion = target.m_cohesion;
        work.m_kh = target.m_kh;
        work.m_gammaS = target.m_gammaS;
        work.m_gammaT = target.m_gammaT;
        work.m_gammaW = target.m_gammaW;
        work.m_waterDepth = searches[k].d;
    }

    // A run of consecutive angles of one search and the first angle in it
    // whose pressure exceeds the target's and every earlier one of the run.
    constexpr int kRunLength = 2048;
    struct Run {
        size_t search;
        int first;
        int last; // one past
        int best; // -1: none
        double bestP;
    };
    std::vector<Run> runs;
    // The runs of a search are listed by rising index, which means falling angle, and the merge
    // below depends on that order. With φ = 30° and the finest step, 59000 angles make 29 runs.
    for (size_t k = 0; k < searches.size(); ++k)
        for (int first = 0; first < angles; first += kRunLength)
            runs.push_back({k, first, std::min(first + kRunLength, angles), -1, 0.0});
    std::vector<WedgeConstants> constants;
    for (const CTryWedge &work : works)
        constants.push_back(TrialWedgeConstants(work));
    auto search = [&](Run &run) {
        // A run works on its own copy of the record and writes only to itself, while the shared
        // vectors are just read. That is why the threads need no lock.
        CTryWedge work = works[run.search];
        const WedgeConstants &k = constants[run.search];
        double bestP = searches[run.search].target->m_p;
        for (int i = run.first; i < run.last; ++i) {
            EvaluateTrialWedge(work, kFirst - i * step, *searches[run.search].condition, k);
            // Strictly greater, so of equal pressures the first and steepest angle wins. The merge
            // compares in the same way, which keeps the result independent of how the angles are
            // cut into runs.
            if (work.m_p > bestP) {
                bestP = work.m_p;
                run.best = i;
            }
        }
        run.bestP = bestP;
    };

    // hardware_concurrency may return 0, hence the lower limit of 1. The calling thread works too,
    // so one thread fewer is started. Without runs the number of workers is 0 and the serial loop
    // has nothing to do.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = g_parallelSearch ? std::min<size_t>(hardware, runs.size()) : 1;
    if (workers <= 1) {
        for (Run &run : runs)
            search(run);
    } else {
        std::atomic<size_t> next{0};
        auto worker = [&] {
            // The atomic counter gives out each run number once, and a worker stops when its
            // number is past the list. A worker that draws quick runs simply takes more of them.
            for (size_t r = next++; r < runs.size(); r = next++)
                search(runs[r]);
        };
        std::vector<std::thread> threads;
        threads.reserve(workers - 1);
        for (size_t t = 1; t < workers; ++t)
            threads.emplace_back(worker);
        worker();
        for (std::thread &thread : threads)
            thread.join();
    }

    // The runs in angle order, each taken only when it beats all before it;
    // the winning trial is made once more on the search's record (a trial
    // depends on nothing but the prepared record and its angle).
    std::vector<int> winner(searches.size(), -1);
    std::vector<double> winnerP(searches.size());
    for (size_t k = 0; k < searches.size(); ++k)
        winnerP[k] = searches[k].target->m_p;
    for (const Run &run : runs) {
        if (run.best >= 0 && run.bestP > winnerP[run.search]) {
            winner[run.search] = run.best;
            winnerP[run.search] = run.bestP;
        }
    }
    for (size_t k = 0; k < searches.size(); ++k) {
        // Without a winner the target keeps its prepared state. CalcEarthPressureValues recognises
        // that by an angle of 0 and stops a seismic run.
        if (winner[k] < 0)
            continue;
        CTryWedge work = works[k];
        EvaluateTrialWedge(work, kFirst - winner[k] * step, *searches[k].condition);
        *searches[k].target = work;
    }
}

CMarloCalc::WedgeConstants CMarloCalc::TrialWedgeConstants(const CTryWedge &w)
{
    WedgeConstants k;
    const bool seismic = w.Seismic();
    // These values do not change with the trial angle, so a search works them out once. The crack
    // is as deep as cohesion can hold the soil open: c = 5, φ = 30° and gammaS = 18 give
    // 2·5·1.732/18 = 0.96.
    k.crackDepth = seismic && w.m_gammaS > 0 ? 2 * w.m_cohesion * std::tan(rad(45 + w.m_phi / 2)) / w.m_gammaS : 0;
    k.phi = rad(w.m_phi);
    k.ad = rad(w.m_alpha + w.m_delta);
    k.cosPhi = std::cos(k.phi);
    k.cosAd = std::cos(k.ad);
    k.sinAd = std::sin(k.ad);
    return k;
}

void CMarloCalc::EvaluateTrialWedge(CTryWedge &w, int milliDegrees, const CCondition &condition) const
{
    EvaluateTrialWedge(w, milliDegrees, condition, TrialWedgeConstants(w));
}

void CMarloCalc::EvaluateTrialWedge(CTryWedge &w, int milliDegrees, const CCondition &condition,
                                    const WedgeConstants &k) const
{
    const double omega = milliDegrees * 0.001;
    w.m_angle = omega;
    // The geometry below may return early, so points, weights and forces first go back to 0. A
    // trial without a wedge thus ends with no weight instead of the values of the trial before it.
    w.m_faceTop = w.m_faceBottom = w.m_surfacePoint = w.m_crackTop = w.m_crackBottom = w.m_actionPoint =
        CDoublePoint(0, 0);
    w.m_soilWeight = w.m_loadWeight = w.m_weight = 0;
    w.m_lineLength = 0;
    w.m_p = w.m_ph = w.m_pv = 0;
    w.m_crackDepth = k.crackDepth;
    if (w.OnVirtualFace())
        TrialWedgeVirtual(w, omega);
    else
        TrialWedgeWall(w, omega);
    // Has to follow the geometry, since the loads count up to the crack top and only when the
    // wedge has soil weight.
    TrialWedgeLoad(w, condition);
    // With a crack depth above 0, equal points mean that no place deep enough for the crack was
    // found. There is then no wedge, and its weights are dropped.
    if (w.m_crackDepth > 0 && w.m_crackBottom == w.m_surfacePoint) {
        w.m_soilWeight = 0;
        w.m_loadWeight = 0;
    }
    w.m_weight = w.m_soilWeight + w.m_loadWeight;
    const double om = rad(omega), phi = k.phi, ad = k.ad;
    const double den = std::cos(om - phi - ad);
    // The balance of forces on the wedge, solved so that the reaction on the failure line drops
    // out. Weight and inertia push, cohesion along the line holds back. When the cosine is not
    // positive the balance gives no pressure and p stays 0.
    if (den > 0) {
        w.m_p = (w.m_weight * std::sin(om - phi) + w.m_kh * w.m_weight * std::cos(om - phi) -
                 w.m_cohesion * w.m_lineLength * k.cosPhi) /
                den;
    }
    w.m_ph = w.m_p * k.cosAd;
    w.m_pv = w.m_p * k.sinAd;
    // The pressure acts a third of the way up the face, as for a pressure that grows evenly with
    // depth: bottom at y = 0 and top at y = 6 give y = 2.
    w.m_actionPoint = CDoublePoint((2 * w.m_faceBottom.m_x + w.m_faceTop.m_x) / 3,
                                   (2 * w.m_faceBottom.m_y + w.m_faceTop.m_y) / 3);
}

void CMarloCalc::TrialWedgeVirtual(CTryWedge &w, double omega) const
{
    const CShape &s = m_in.m_shape;
    const CSoilShape &f = m_in.m_soilShape;
    const double B = s.m_B, H1 = s.m_H1, z = w.m_crackDepth;
    const double t = std::tan(rad(omega));
    w.m_faceBottom = CDoublePoint(B, 0);
    if (f.FillType() == Fill::Slope) {
        const double n = f.m_n;
        const double Ht = H1 + (s.m_b4 + s.m_b5) / n;
        w.m_faceTop = CDoublePoint(B, Ht);
        // k is how much the failure line gains on the fill surface per unit of x. A line that is
        // not steeper than the slope never gets out of the fill, and the trial ends without
        // weight.
        const double k = t - 1 / n;
        if (omega < deg(std::atan(1 / n)) || !(k > 0))
            return;
        const double u = Ht / k;
        w.m_surfacePoint = CDoublePoint(B + u, Ht + u / n);
        // The gap between fill and line is Ht at the face and shrinks by k, so it equals the crack
        // depth z at v = u - z/k. Ht = 5, n = 2, 60° and z = 0.6 give k = 1.232, u = 4.06 and v =
        // 4.06 - 0.49 = 3.57.
        const double v = u - z / k;
        // A crack reaching below the face bottom leaves no wedge.
        if (!(v > 0))
            return;
        w.m_crackBottom = CDoublePoint(B + v, v * t);
        w.m_crackTop = CDoublePoint(B + v, v * t + z);
    } else if (f.FillType() == Fill::ThreePart) {
        w.m_faceTop = FillPointAtHeel();
        ThreePartSurface(w, t, w.m_faceBottom);
        ThreePartCrack(w, t);
    } else {
        w.m_faceTop = CDoublePoint(B, H1);
        // A crack as deep as the whole face leaves no wedge, so the trial ends here with weight 0.
        if (H1 <= z)
            return;
        w.m_surfacePoint = CDoublePoint(B + H1 / t, H1);
        w.m_crackTop = CDoublePoint(B + (H1 - z) / t, H1);
        w.m_crackBottom = CDoublePoint(B + (H1 - z) / t, H1 - z);
    }
    TrialWedgeWeight(w, t);
}

void CMarloCalc::TrialWedgeWall(CTryWedge &w, double omega) const
{
    const CShape &s = m_in.m_shape;
    const CSoilShape &f = m_in.m_soilShape;
    const double H1 = s.m_H1, H2 = s.m_H2, z = w.m_crackDepth;
    const double xw = s.m_b1 + s.m_b2 + s.m_b3;
    const double x0 = s.m_B - s.m_b5;
    const double t = std::tan(rad(omega));
    w.m_faceTop = CDoublePoint(xw, H1);
    w.m_faceBottom = CDoublePoint(x0, s.m_C);
    if (f.FillType() == Fill::Slope) {
        const double n = f.m_n;
        const double k = t - 1 / n;
        // Above the foot of the back face the fill is H2 + b4/n high. A crack at least that deep
        // leaves no wedge.
        if (H2 + s.m_b4 / n <= z || omega < deg(std::atan(1 / n)) || !(k > 0))
            return;
        // Drawn on to the edge of the wall top, the failure line lies H2 + b4·t below the fill
        // there. The gap closes by k per unit of x, which gives the surface point and, less z/k,
        // the place of the crack.
        const double u = (H2 + s.m_b4 * t) / k;
        w.m_surfacePoint = CDoublePoint(xw + u, H1 + u / n);
        const double v = u - z / k;
        w.m_crackTop = CDoublePoint(xw + v, H1 + v / n);
        w.m_crackBottom = CDoublePoint(xw + v, H1 + v / n - z);
    } else if (f.FillType() == Fill::ThreePart) {
        ThreePartSurface(w, t, w.m_faceBottom);
        ThreePartCrack(w, t);
    } else {
        if (H2 <= z)
            return;
        w.m_surfacePoint = CDoublePoint(x0 + H2 / t, H1);
        w.m_crackTop = CDoublePoint(x0 + (H2 - z) / t, H1);
        w.m_crackBottom = CDoublePoint(x0 + (H2 - z) / t, H1 - z);
    }
    TrialWedgeWeight(w, t);
}

double CMarloCalc::FillHeightAt(double x) const
{
    const CSoilShape &f = m_in.m_soilShape;
    const double H1 = m_in.m_shape.m_H1;
    const double o = x - (m_in.m_shape.m_b1 + m_in.m_shape.m_b2 + m_in.m_shape.m_b3);
    const double e1 = f.m_x1, e2 = e1 + f.m_x2, e3 = e2 + f.m_x3, e4 = e3 + f.m_x4;
    // The bounds are tested in rising order, so a stretch without width is passed over and an x2
    // or x4 of 0 is never a divisor. At a vertical step the lower height is returned. x1 = 1, x2 =
    // 2, y1 = 1 and o = 2 give H1 + 0.5.
    if (o <= e1)
        return H1;
    if (o < e2)
        return H1 + (o - e1) * f.m_y1 / f.m_x2;
    if (o <= e3 || f.m_y2 == 0)
        return H1 + f.m_y1;
    if (o < e4)
        return H1 + f.m_y1 + (o - e3) * f.m_y2 / f.m_x4;
    return H1 + f.m_y1 + f.m_y2;
}

double CMarloCalc::FillGradientAt(double x) const
{
    const CSoilShape &f = m_in.m_soilShape;
    const double o = x - (m_in.m_shape.m_b1 + m_in.m_shape.m_b2 + m_in.m_shape.m_b3);
    const double e1 = f.m_x1, e2 = e1 + f.m_x2, e3 = e2 + f.m_x3, e4 = e3 + f.m_x4;
    // The strict comparisons return, at a break, the gradient of the stretch behind it.
    // ThreePartCrack depends on this, because it moves from a break away from the wall.
    if (o < e1)
        return 0;
    if (o < e2)
        return f.m_y1 / f.m_x2;
    if (o < e3 || f.m_y2 == 0)
        return 0;
    if (o < e4)
        return f.m_y2 / f.m_x4;
    return 0;
}

double CMarloCalc::WallBackHeightAt(double x) const
{
    const CShape &s = m_in.m_shape;
    const double xw = s.m_b1 + s.m_b2 + s.m_b3;
    // Falls from H1 at the edge of the wall top to H1 - H2 at a distance of b4. It needs b4 > 0,
    // since a vertical back face has no single height for an x.
    return s.m_H1 - (x - xw) * s.m_H2 / s.m_b4;
}

double CMarloCalc::FailureLineHeightAt(const CTryWedge &w, double x, double tanOmega)
{
    return w.m_faceBottom.m_y + (x - w.m_faceBottom.m_x) * tanOmega;
}

CDoublePoint CMarloCalc::FillPointAtHeel() const
{
    return CDoublePoint(m_in.m_shape.m_B, m_in.GetFillHeightAtHeel());
}

void CMarloCalc::ThreePartSurface(CTryWedge &w, double t, CDoublePoint origin) const
{
    const CSoilShape &f = m_in.m_soilShape;
    const double H1 = m_in.m_shape.m_H1;
    const double xw = m_in.m_shape.m_b1 + m_in.m_shape.m_b2 + m_in.m_shape.m_b3;
    const double e1 = f.m_x1, e2 = e1 + f.m_x2, e3 = e2 + f.m_x3, e4 = e3 + f.m_x4;
    const double T1 = H1 + f.m_y1, T2 = T1 + f.m_y2;
    // The x at which the failure line reaches height h. The tests below go through the stretches
    // from the wall outwards and take the first one whose end the line does not pass: flat ones by
    // height alone, slopes by intersection.
    auto u = [&](double h) { return origin.m_x + (h - origin.m_y) / t; };
    const CDoublePoint far(origin.m_x + 1.0, origin.m_y + t);
    if (u(H1) <= xw + e1) {
        w.m_surfacePoint = CDoublePoint(u(H1), H1);
    } else if (u(T1) <= xw + e2) {
        const auto p = IntersectLines(origin, far, CDoublePoint(xw + e1, H1), CDoublePoint(xw + e2, T1));
        // Parallel lines have no intersection; the point at the upper level then stands in, so the
        // trial still has a surface point.
        w.m_surfacePoint = p ? *p : CDoublePoint(u(T1), T1);
    } else if (f.m_y2 == 0 || u(T1) <= xw + e3) {
        w.m_surfacePoint = CDoublePoint(u(T1), T1);
    } else if (u(T2) <= xw + e4) {
        const auto p = IntersectLines(origin, far, CDoublePoint(xw + e3, T1), CDoublePoint(xw + e4, T2));
        w.m_surfacePoint = p ? *p : CDoublePoint(u(T2), T2);
    } else {
        w.m_surfacePoint = CDoublePoint(u(T2), T2);
    }
}

void CMarloCalc::ThreePartCrack(CTryWedge &w, double t) const
{
    const CSoilShape &f = m_in.m_soilShape;
    const double xw = m_in.m_shape.m_b1 + m_in.m_shape.m_b2 + m_in.m_shape.m_b3;
    const double z = w.m_crackDepth;
    // Without a crack its points stay on the surface point, and the wedge ends there. With a crack
    // depth above 0 they stay there only if no place is found, which EvaluateTrialWedge takes as
    // "no wedge".
    w.m_crackTop = w.m_crackBottom = w.m_surfacePoint;
    if (!(z > 0))
        return;
    const double e1 = f.m_x1, e2 = e1 + f.m_x2, e3 = e2 + f.m_x3, e4 = e3 + f.m_x4;
    // The breaks of the fill from the farthest to the nearest, then the face bottom. Between
    // breaks the gap between fill and failure line changes evenly, so the crack lies behind the
    // first candidate found with a gap of at least z.
    const double candidates[5] = {xw + e4, xw + e3, xw + e2, xw + e1, w.m_faceBottom.m_x};
    for (int i = 0; i < 5; ++i) {
        const double X = candidates[i];
        // Only breaks between the face bottom and the surface point matter. The last candidate is
        // the face bottom itself and is tried without this test.
        if (i < 4 && !(X < w.m_surfacePoint.m_x && X > w.m_faceBottom.m_x))
            continue;
        const double g = FillHeightAt(X) - FailureLineHeightAt(w, X, t);
        if (g < z)
            continue;
        const double k = FillGradientAt(X);
        if (!(t - k > 0))
            continue;
        // The gap closes by t - k per unit of x, so the crack stands where it has shrunk to z: g =
        // 1.5, z = 0.9, t = 1.7 and k = 0.5 give 0.6/1.2 = 0.5 beyond X.
        const double x = X + (g - z) / (t - k);
        w.m_crackBottom = CDoublePoint(x, FailureLineHeightAt(w, x, t));
        w.m_crackTop = CDoublePoint(x, FillHeightAt(x));
        return;
    }
}

namespace {
struct Pt {
    double x, y;
};
}

void CMarloCalc::TrialWedgeSubmergedArea(const CDoublePoint *polygon, int count, double d, double &area,
                                         double &areaBelow)
{
    constexpr int kMax = 16;
    // An edge adds at most its first corner and one crossing point, so the output needs room for
    // twice the corners. The input is limited to 16; TrialWedgeWeight passes at most 8.
    Pt in[kMax], out[2 * kMax];
    count = std::min(count, kMax);
    for (int i = 0; i < count; ++i)
        in[i] = {polygon[i].m_x, polygon[i].m_y};
    auto shoelace = [](const Pt *p, int n) {
        double a = 0;
        for (int i = 0; i < n; ++i) {
            const Pt &p1 = p[i], &p2 = p[i + 1 == n ? 0 : i + 1];
            a += p1.x * p2.y - p2.x * p1.y;
        }
        return std::fabs(a) * 0.5;
    };
    area = shoelace(in, count);
    int m = 0;
    for (int i = 0; i < count; ++i) {
        const Pt &a = in[i], &b = in[i + 1 == count ? 0 : i + 1];
        // Cuts the polygon at the water level: corners at or below it stay, and an edge that
        // crosses it adds the crossing point. The ends of such an edge differ in y, so the
        // division cannot be by zero. A square of 2 by 2 standing on y = 0 with d = 0.5 has area 4
        // and 1 below the water.
        const bool ain = a.y <= d, bin = b.y <= d;
        if (ain)
            out[m++] = a;
        if (ain != bin) {
            const double r = (d - a.y) / (b.y - a.y);
            out[m++] = {a.x + (b.x - a.x) * r, d};
        }
    }
    areaBelow = m >= 3 ? shoelace(out, m) : 0;
}

void CMarloCalc::TrialWedgeWeight(CTryWedge &w, double t) const
{
    (void)t;
    // The corners run round the wedge: face bottom, face top, the fill's breaks strictly between
    // face top and crack top, crack top, crack bottom. The area formula needs this order. Without
    // a crack the last two fall together and add no area.
    CDoublePoint polygon[10];
    int n = 0;
    polygon[n++] = w.m_faceBottom;
    polygon[n++] = w.m_faceTop;
    if (m_in.m_soilShape.FillType() == Fill::ThreePart) {
        const CSoilShape &f = m_in.m_soilShape;
        const double xw = m_in.m_shape.m_b1 + m_in.m_shape.m_b2 + m_in.m_shape.m_b3;
        const double e1 = f.m_x1, e2 = e1 + f.m_x2, e3 = e2 + f.m_x3, e4 = e3 + f.m_x4;
        for (double X : {xw + e1, xw + e2, xw + e3, xw + e4})
            if (X > w.m_faceTop.m_x && X < w.m_crackTop.m_x)
                polygon[n++] = CDoublePoint(X, FillHeightAt(X));
    }
    polygon[n++] = w.m_crackTop;
    polygon[n++] = w.m_crackBottom;
    double area, below;
    TrialWedgeSubmergedArea(polygon, n, w.m_waterDepth, area, below);
    // Soil under water counts with its weight less buoyancy, as in Distribute, because water
    // pressure and uplift are separate rows of the load table.
    w.m_soilWeight = w.m_gammaS * (area - below) + (w.m_gammaT - w.m_gammaW) * below;
    // Cohesion holds only up to the bottom of the crack, so the length of the failure line ends
    // there and not at the surface.
    w.m_lineLength = std::hypot(w.m_crackBottom.m_x - w.m_faceBottom.m_x, w.m_crackBottom.m_y - w.m_faceBottom.m_y);
}

void CMarloCalc::TrialWedgeLoad(CTryWedge &w, const CCondition &condition) const
{
    w.m_loadWeight = 0;
    // No soil weight means no wedge, and so nothing for a load to rest on.
    if (w.m_soilWeight == 0)
        return;
    const CShape &s = m_in.m_shape;
    const int kind = w.Seismic() ? 1 : 0;
    const double xw = s.m_b1 + s.m_b2 + s.m_b3;
    const double faceX = w.OnVirtualFace() ? s.m_B : xw;
    for (const Slot l : used(m_in.m_loadCount, kind)) {
        if (condition.m_surcharge[l.index] == 0)
            continue;
        const COverLoad &load = m_in.m_overLoad[l.entry];
        double a = xw + load.m_position;
        double e = a + load.m_width;
        // The load strip is cut to the top of the wedge, from the face to the crack; what lies
        // beyond the crack does not press on it. A strip from 1.5 to 4.5 with the face at 2.0 and
        // the crack at 3.5 leaves 1.5.
        a = std::max(a, faceX);
        e = std::min(e, w.m_crackTop.m_x);
        if (e > a)
            w.m_loadWeight += (e - a) * load.m_q;
    }
}

//===== water pressure, uplift and surcharge loads

namespace {

// Sets a record of every used case that has water, after its depths.
template <class Record, class Set>
void withWaterDepths(const CInputData &in, CCalcData &out, Record CCaseData::*member, Set set)
{
    // A case without water is passed over, so its record stays as m_out.Clear left it. The depths
    // are in the record before set is called, and set works from them.
    for (const Slot c : used(in.m_caseCount))
        if (Record &record = out.m_caseData[c.entry].*member; waterDepths(in, c, record))
            set(record);
}

}

void CMarloCalc::CalcWaterPressure()
{
    withWaterDepths(m_in, m_out, &CCaseData::m_waterPressure, [this](CWaterPressure &w) { SetWaterPressure(w); });
}

void CMarloCalc::SetWaterPressure(CWaterPressure &water)
{
    const double gw = m_in.m_weight.m_gammaW;
    if (water.m_frontDepth == 0)
        water.m_hasFront = 0;
    water.m_unitWeight = gw;
    // The pressure grows evenly with depth and acts at a third of it: gammaW = 9.8 and a depth of
    // 2 give a force of 19.6 at a height of 0.667.
    water.m_backForce = gw * std::pow(water.m_backDepth, 2) * 0.5;
    water.m_frontForce = gw * std::pow(water.m_frontDepth, 2) * 0.5;
    water.m_backArm = water.m_backDepth / 3;
    water.m_frontArm = water.m_frontDepth / 3;
}

void CMarloCalc::CalcUplift()
{
    withWaterDepths(m_in, m_out, &CCaseData::m_upLift, [this](CUpLift &u) { SetUplift(u); });
}

void CMarloCalc::SetUplift(CUpLift &upLift)
{
    const double B = m_in.m_shape.m_B;
    const double gw = m_in.m_weight.m_gammaW;
    upLift.m_unitWeight = gw;
    upLift.m_width = B;
    const double sum = upLift.m_frontDepth + upLift.m_backDepth;
    // The uplift runs evenly from the front depth at the toe to the back depth at the heel, and
    // its arm counts from the toe. Depths 1 and 2 with B = 3 and gammaW = 9.8 give 5·3/9 = 1.667
    // and a force of 44.1. Without water the arm is 0 instead of a division by zero.
    upLift.m_arm = sum > 0 ? (upLift.m_frontDepth + 2 * upLift.m_backDepth) * B / (3 * sum) : 0;
    upLift.m_force = B * gw * sum * 0.5;
}

void CMarloCalc::CalcSurcharge()
{
    const CShape &s = m_in.m_shape;
    const double L = s.m_b4 + s.m_b5;
    for (const Slot c : used(m_in.m_caseCount)) {
        CCaseData &cd = m_out.m_caseData[c.entry];
        double sumP = 0, sumM = 0;
        for (const Slot l : used(m_in.m_loadCount, c.kind)) {
            const COverLoad &load = m_in.m_overLoad[l.entry];
            CCalcOverLoad &o = cd.m_overLoad[l.index];
            o = load;
            o.m_active = m_in.m_condition[c.entry].m_surcharge[l.index];
            // L is the length from the back edge of the wall top to the heel end. A load that
            // starts at or beyond the heel end does not rest on the slab, so it counts as 0, like
            // one the case does not use.
            if (load.m_position >= L || o.m_active == 0) {
                o.m_loadWidth = o.m_load = o.m_arm = o.m_moment = 0;
                continue;
            }
            // The part of the load over the slab: L = 2, position 0.5, width 3 and q = 10 give w =
            // 1.5 and a load of 15. Its arm runs from the toe to the middle of that part.
            const double w = L - load.m_position < load.m_width ? L - load.m_position : load.m_width;
            o.m_loadWidth = w;
            o.m_load = w * load.m_q;
            o.m_arm = w / 2 + s.m_b3 + s.m_b2 + s.m_b1 + load.m_position;
            o.m_moment = o.m_load * o.m_arm;
            sumP += o.m_load;
            sumM += o.m_moment;
        }
        // Slot 3 comes after the loads and holds their sum, which CaseLoadRows enters as the
        // single surcharge row.
        CCalcOverLoad &total = cd.m_overLoad[3];
        total.m_load = sumP;
        total.m_moment = sumM;
        total.m_arm = sumP > 0 ? sumM / sumP : 0;
        cd.m_overLoadTotal = sumP;
    }
}

//===== stability

namespace {

// Templates 1 and 2, a weight with its seismic inertia kh·W at the centroid
// (stored, flagged only for a case with inertia).
CTotal weightRow(const std::string &name, const CBodyWeight &w, double kh, double inertiaWeight)
{
    CTotal row = verticalRow(name, w.m_weight, w.m_centroid.m_x, w.m_mx);
    // The weight that carries inertia is passed in separately because it can leave out the front
    // soil. m_my needs no such care: the blocks left out carry My = 0.
    row.m_h = kh * inertiaWeight;
    row.m_y = w.m_centroid.m_y;
    row.m_my = kh * w.m_my;
    return row;
}

// One earth-pressure row of a resultant at a height, inclined by angle
// degrees; its vertical part (at the heel end x = B) only when asked for.
CTotal earthRow(double force, double height, double angle, bool vertical, double B)
{
    CTotal row;
    // A force of 100 at 30° gives 86.6 horizontally and, when the vertical part is asked for, 50
    // vertically.
    row.m_h = force * std::cos(angle * kPi / 180);
    row.m_y = height;
    row.m_my = row.m_y * row.m_h;
    row.m_hasH = row.m_hasY = row.m_hasMy = 1;
    if (vertical) {
        row.m_v = force * std::sin(angle * kPi / 180);
        row.m_x = B;
        row.m_mx = B * row.m_v;
        row.m_hasV = row.m_hasX = row.m_hasMx = 1;
    }
    return row;
}

// The earth-pressure rows of a case from the records of the virtual back
// face: one "土圧", or "土圧(1)" and "土圧(2)" above and below the back water.
std::vector<CTotal> earthPressureRows(const CInputData &in, int kind, const CCaseData &cd)
{
    const EarthMethod method = in.m_soilData.MethodOf(kind);
    const bool verticalForce = in.m_calcCondition.m_verticalPressure != 0;
    const double B = in.m_shape.m_B;
    const CSoilPressure &sp = cd.m_soilPressure[0];
    // Reads the depth that CalcWaterPressure stored, so that stage must have run. Without water
    // the upper part covers the whole face, and its one row carries the whole pressure.
    const bool twoRows = cd.m_waterPressure.m_backDepth != 0;
    std::vector<CTotal> earth;
    // The resultants above and below the back water by the same rules.
    auto upperAndLower = [&](const auto &r, double angle, bool vertical) {
        earth.push_back(earthRow(r.m_upperForce, r.m_upperPoint.m_y, angle, vertical, B));
        if (twoRows)
            earth.push_back(earthRow(r.m_lowerForce, r.m_lowerPoint.m_y, angle, vertical, B));
    };
    if (method == EarthMethod::AtRest) {
        if (kind == Normal && sp.m_rest)
            upperAndLower(sp.m_rest->m_strength, 0, false);
        else if (kind == Seismic && sp.m_restE)
            upperAndLower(*sp.m_restE, 0, false);
    } else if (method == EarthMethod::Coulomb) {
        // The seismic record is read through its base class, so one call serves both kinds. The
        // force is inclined by δ + α against the horizontal.
        const CCoulombSoil *c = kind == Normal ? sp.m_coulomb.get() : sp.m_activeE.get();
        if (c)
            upperAndLower(c->m_strength, c->m_delta + c->m_alpha, verticalForce);
    } else if (method == EarthMethod::TrialWedge && sp.m_tryWedge) {
        const CTryWedge &w = *sp.m_tryWedge;
        // The search gives one resultant for the whole face, so it makes a single row even with
        // water. Its vertical part is entered without asking m_verticalPressure.
        CTotal row = horizontalRow(std::string(), w.m_ph, w.m_actionPoint.m_y, w.m_actionPoint.m_y * w.m_ph);
        row.m_v = w.m_pv;
        row.m_x = w.m_actionPoint.m_x;
        row.m_mx = row.m_x * row.m_v;
        row.m_hasV = row.m_hasX = row.m_hasMx = 1;
        earth.push_back(row);
    }
    if (earth.size() == 2) {
        earth[0].m_name = modeltexts::rowEarthPressureUpper();
        earth[1].m_name = modeltexts::rowEarthPressureLower();
    } else if (earth.size() == 1) {
        earth[0].m_name = modeltexts::rowEarthPressure();
    }
    return earth;
}

} // namespace

std::vector<CTotal> CMarloCalc::CaseLoadRows(int kind, const CCondition &cond, const CTotal &bodyRow,
                                             CCaseData &cd) const
{
    const double kh = m_in.m_intensity.m_kh;
    std::vector<CTotal> rows;
    auto withInertia = [&](CTotal row) {
        if (cond.m_inertia != 0)
            row.m_hasH = row.m_hasY = row.m_hasMy = 1;
        rows.push_back(row);
    };
    // 1-2. Weights.
    if (cond.m_bodyWeight != 0)
        withInertia(bodyRow);
    if (cond.m_soilWeight != 0) {
        const CSoilWeight &sw = cd.m_soilWeight;
        const bool front = m_in.m_calcCondition.m_frontInertia != 0;
        // With front inertia the whole soil weight is shaken; without it, only the part that
        // CalcSoilBlocks left in m_inertiaWeight.
        withInertia(weightRow(modeltexts::rowSoilWeight(), sw, kh, front ? sw.m_weight : sw.m_inertiaWeight));
    }
    // 3. Earth pressure.
    if (cond.m_earthPressure != 0) {
        const std::vector<CTotal> earth = earthPressureRows(m_in, kind, cd);
        rows.insert(rows.end(), earth.begin(), earth.end());
    }
    // 4. Water pressure, back and front.
    if (cond.m_waterPressure != 0) {
        const CWaterPressure &wp = cd.m_waterPressure;
        rows.push_back(
            horizontalRow(modeltexts::rowBackWater(), wp.m_backForce, wp.m_backArm, wp.m_backForce * wp.m_backArm));
        // Front water pushes against the back forces, so force and moment are negative while the
        // arm stays positive.
        rows.push_back(horizontalRow(modeltexts::rowFrontWater(), -wp.m_frontForce, wp.m_frontArm,
                                     -(wp.m_frontForce * wp.m_frontArm)));
        cd.m_waterPressure.m_used = 1;
    }
    // 5. Uplift.
    if (cond.m_uplift != 0) {
        const CUpLift &u = cd.m_upLift;
        // Uplift acts as a weight pointing upwards, so force and moment are negative while the arm
        // stays positive.
        rows.push_back(verticalRow(modeltexts::rowUplift(), -u.m_force, u.m_arm, -(u.m_force * u.m_arm)));
        cd.m_upLift.m_used = 1;
    }
    // 6. Surcharge, the sum of the case's loads.
    if (cond.AnySurcharge(studycases::bounded(m_in.m_loadCount[kind]))) {
        const CCalcOverLoad &total = cd.m_overLoad[3];
        rows.push_back(verticalRow(modeltexts::rowSurcharge(), total.m_load, total.m_arm, total.m_moment));
    }
    return rows;
}

void CMarloCalc::CalcLoadTables()
{
    const double kh = m_in.m_intensity.m_kh;
    const CBodyWeight &body = m_out.m_bodyWeight;
    // The body is the same in every case, so its row is made once; the conditions of a case decide
    // whether it is entered and whether its inertia counts.
    const CTotal bodyRow = weightRow(modeltexts::rowBodyWeight(), body, kh, body.m_weight);
    const CAllow &al = m_in.m_allow;
    for (const Slot c : used(m_in.m_caseCount)) {
        CCaseData &cd = m_out.m_caseData[c.entry];
        // 7. The table with its sum row.
        loadrows::build(cd.m_total, cd.m_totalCount, CaseLoadRows(c.kind, m_in.m_condition[c.entry], bodyRow, cd), 1);

        const bool normal = c.kind == Normal;
        // The limits and the gate load have to be in place before CalcStability, which reads the
        // divisor and passes the record on to CalcBoxReaction.
        cd.m_stable.m_eccentricityDivisor = normal ? al.m_nNormal : al.m_nSeismic;
        cd.m_stable.m_fsa = normal ? al.m_fsNormal : al.m_fsSeismic;
        cd.m_stable.m_qa = normal ? al.m_qaNormal : al.m_qaSeismic;
        cd.m_reaction.m_gateLoad = normal ? m_in.m_boxShape.m_gateLoadNormal : m_in.m_boxShape.m_gateLoadSeismic;
        // A case without any load row has no sum row to judge: its results stay cleared.
        if (cd.m_totalCount > 0)
            CalcStability(cd);
    }
}

// Sliding safety factor reported when nothing pushes the wall horizontally.
static constexpr double kNoSlidingForceFs = 999.99;

void CMarloCalc::CalcStability(CCaseData &caseData)
{
    if (caseData.m_totalCount < 1 || !caseData.m_total)
        return;
    const CShape &s = m_in.m_shape;
    const CTotal &sum = caseData.m_total[caseData.m_totalCount - 1];
    const double sumV = sum.m_v, sumH = sum.m_h, sumMx = sum.m_mx, sumMy = sum.m_my;
    const double B = s.m_B;
    CStable &st = caseData.m_stable;
    // Without a vertical load the resultant has no position: it is taken at
    // the toe end, which fails the eccentricity check and gives no bearing.
    st.m_d = sumV != 0 ? (sumMx - sumMy) / sumV : 0;
    st.m_baseWidth = B;
    // d counts from the toe, so e is positive when the resultant lies on the toe side of the
    // middle. V = 100, Mx = 150, My = 40 and B = 2.4 give d = 1.1 and e = 0.1.
    st.m_e = B / 2 - st.m_d;
    st.m_ea = st.m_eccentricityDivisor != 0 ? B / static_cast<double>(st.m_eccentricityDivisor) : 0;
    st.m_tanPhiB = m_in.m_soilData.m_tanPhiB;
    st.m_cB = m_in.m_soilData.m_cB;
    st.m_slidingBase = m_in.m_allow.m_slidingBase;
    const bool wholeWidth = st.m_slidingBase == static_cast<int>(CAllow::SlidingBase::WholeWidth);
    // The width on which cohesion works: the whole base, or the part centred on the resultant, 2.4
    // - 0.2 = 2.2 in the example above.
    st.m_effectiveWidth = wholeWidth ? B : B - 2 * std::fabs(st.m_e);
    st.m_sumH = sumH;
    st.m_sumV = sumV;
    // Friction and cohesion over the horizontal load: V = 100, tanPhiB = 0.6, no cohesion and H =
    // 40 give 1.5. Without a horizontal load the fixed value replaces a division by zero.
    st.m_fs = sumH != 0 ? (sumV * st.m_tanPhiB + st.m_cB * st.m_effectiveWidth) / sumH : kNoSlidingForceFs;

    CCenter &c = caseData.m_center;
    c.m_sumV = sumV;
    c.m_sumH = sumH;
    c.m_l2 = s.m_L2;
    c.m_e = st.m_e;
    // The sums hold for one unit of length and are taken here over twice L2. They have to be set
    // before CalcBoxReaction, which reads m_vertical as the load of the wall parts.
    c.m_vertical = 2 * sumV * s.m_L2;
    c.m_horizontal = 2 * sumH * s.m_L2;
    c.m_moment = 2 * sumV * s.m_L2 * st.m_e;

    // With another reaction method neither function runs, and the bearing values stay as they
    // were.
    if (m_in.m_subgradeReaction.ReactionMethod() == CSubgradeReaction::Method::Calculated)
        CalcBearing(st);
    else if (m_in.m_subgradeReaction.ReactionMethod() == CSubgradeReaction::Method::WithBox)
        CalcBoxReaction(caseData);
}

void CMarloCalc::CalcBearing(CStable &stable)
{
    const double B = m_in.m_shape.m_B;
    const double e = std::fabs(stable.m_e);
    const double V = stable.m_sumV;
    stable.m_moment = V * stable.m_e;
    // A resultant in the middle third presses on the whole base: V = 100, e = 0.1 and B = 2.4 give
    // 41.7 ± 10.4, so 52.1 and 31.3.
    if (e < B / 6) {
        stable.SetDistribution(CStable::Distribution::Trapezoid);
        stable.m_loadWidth = B;
        stable.m_qMax = V / B + 6 * std::fabs(stable.m_moment) / (B * B);
        stable.m_qMin = V / B - 6 * std::fabs(stable.m_moment) / (B * B);
        return;
    }
    // Outside the middle third the pressure is a triangle whose centroid lies under the resultant,
    // three times as long as the distance to the nearer edge. e = 0.6 with B = 2.4 and V = 100
    // gives x = 1.8 and qMax = 200/1.8 = 111. At e = B/6 both formulas give 2V/B, so there is no
    // jump.
    const double x = 3 * (B / 2 - e);
    if (stable.m_d > 0 && x > 0) {
        stable.SetDistribution(stable.m_d < B / 2 ? CStable::Distribution::TriangleTowardToe
                                                  : CStable::Distribution::TriangleTowardHeel);
        stable.m_qMin = 0;
        stable.m_loadWidth = x;
        stable.m_qMax = 2 * V / x;
        return;
    }
    // The resultant at or beyond an edge of the base: no bearing width.
    stable.SetDistribution(CStable::Distribution::OutsideToe);
    stable.m_qMin = stable.m_qMax = stable.m_loadWidth = 0;
}

void CMarloCalc::CalcBoxReaction(CCaseData &caseData)
{
    const CShape &s = m_in.m_shape;
    const CBoxShape &bx = m_in.m_boxShape;
    const CWeight &wt = m_in.m_weight;
    const CSoilShape &f = m_in.m_soilShape;
    CCalcReaction &r = caseData.m_reaction;
    const double H1 = s.m_H1, H2 = s.m_H2, B = s.m_B;
    const double X0 = s.m_b1 + s.m_b2 + s.m_b3;
    // The x of the back face at height y: X0 at the wall top, and b4 further back at H1 - H2.
    auto xw = [&](double y) { return X0 + (H1 - y) * s.m_b4 / H2; };

    r.m_boxWidth = bx.m_f;
    r.m_boxHeight = bx.m_g;
    r.m_boxType = bx.m_type;
    r.m_hollowWidth = bx.m_f1;
    r.m_hollowHeight = bx.m_g1;
    r.m_haunchTop = bx.m_hT;
    r.m_haunchBottom = bx.m_hL;
    r.m_hollowRadius = bx.m_r;
    r.m_concreteWeight = wt.m_gammaC;
    r.m_baseWidth = B;

    // Concrete area of the section, the outer rectangle less the opening. Two triangular corners
    // with legs h add h² together, so each haunch size enters as a square: 3 by 3 outside, 2.4 by
    // 2.4 inside and haunches of 0.2 give 9 - 5.76 + 0.08 = 3.32. Another section type leaves 0
    // and the box has no weight.
    double area = 0;
    if (bx.SectionType() == CBoxShape::Section::Circle)
        area = bx.m_f * bx.m_g - kPi * bx.m_r * bx.m_r;
    else if (bx.SectionType() == CBoxShape::Section::Rectangle)
        area = bx.m_f * bx.m_g - bx.m_f1 * bx.m_g1 + bx.m_hT * bx.m_hT + bx.m_hL * bx.m_hL;
    r.m_boxWeight = area * B * wt.m_gammaC;

    const double hw = caseData.m_soilWeight.m_backDepth;
    r.m_backDepth = hw;
    r.m_soil.Clear();
    r.m_soil.m_backDepth = hw;
    r.m_wetWeight = wt.m_gammaS;
    r.m_saturatedWeight = wt.m_gammaT;
    const double g = bx.m_g;
    // Wall and soil stand on the box only when its top lies below the wall top. Otherwise r.m_soil
    // stays cleared and adds nothing to the load.
    if (g < H1) {
        const double h0 = H1 - g;
        r.m_wallHeight = h0;
        r.m_wallTopWidth = s.m_b3;
        // Both batters widen evenly with depth below the wall top. b2 = b4 = 0.3, H2 = 3, h0 = 1
        // and b3 = 0.4 give 0.6·1/3 + 0.4 = 0.6.
        r.m_wallBottomWidth = (s.m_b4 + s.m_b2) * h0 / H2 + s.m_b3;
        r.m_wallWeight = (r.m_wallBottomWidth + r.m_wallTopWidth) * bx.m_f * h0 * wt.m_gammaC * 0.5;

        std::vector<CBlock> blocks;
        auto band = [&](double bottom, double top, double gamma) {
            // A vertical back face makes the band a plain rectangle. With a batter, its left edge
            // follows the face from top to bottom.
            if (s.m_b4 > 0) {
                blocks.push_back(soilTrapezoid(CDoublePoint(xw(top), top), CDoublePoint(B, top), CDoublePoint(B, bottom),
                                               CDoublePoint(xw(bottom), bottom), gamma));
            } else {
                blocks.emplace_back();
                blocks.back().m_unitWeight = gamma;
                blocks.back().SetRect(X0, top, B, bottom);
            }
        };
        if (g < hw) {
            // Water above the wall top stands in the fill, which is added below.
            band(g, std::min(hw, H1), wt.m_gammaT);
            if (hw < H1)
                band(hw, H1, wt.m_gammaS);
        } else {
            band(g, H1, wt.m_gammaS);
        }
        const double Hf = m_in.GetFillHeightAtHeel();
        auto tri = [&](double a, double b, double c, double d) {
            blocks.emplace_back();
            blocks.back().m_unitWeight = wt.m_gammaS;
            blocks.back().SetTriangle(a, b, c, d, 3);
        };
        if (f.FillType() == Fill::Slope) {
            tri(X0, Hf, B, H1);
        } else if (f.FillType() == Fill::ThreePart && H1 < Hf) {
            const double xs1 = X0 + f.m_x1, xe1 = xs1 + f.m_x2, xs2 = xe1 + f.m_x3, xe2 = xs2 + f.m_x4;
            const double T1 = H1 + f.m_y1, T2 = T1 + f.m_y2;
            // The heel end lies on the first slope or exactly at its end, so the fill above the
            // wall top is one triangle. Otherwise a full layer up to T1 is added first.
            if (Hf < T1 || xe1 == B) {
                tri(xs1, Hf, B, H1);
            } else {
                if (f.m_x2 > 0) {
                    blocks.push_back(soilTrapezoid(CDoublePoint(xe1, T1), CDoublePoint(B, T1), CDoublePoint(B, H1),
                                                   CDoublePoint(xs1, H1), wt.m_gammaS));
                } else {
                    // A vertical first step: the band starts at the step, as the case's soil blocks do.
                    blocks.emplace_back();
                    blocks.back().m_unitWeight = wt.m_gammaS;
                    blocks.back().SetRect(xs1, T1, B, H1);
                }
                if (Hf != T1) {
                    // On the second slope the part above T1 is a triangle that ends at Hf. Beyond
                    // it the part is a trapezoid, whose top runs from the end of the slope to the
                    // heel end.
                    if (Hf < T2 || xe2 == B)
                        tri(xs2, Hf, B, T1);
                    else
                        blocks.push_back(soilTrapezoid(CDoublePoint(xe2, Hf), CDoublePoint(B, Hf), CDoublePoint(B, T1),
                                                       CDoublePoint(xs2, T1), wt.m_gammaS));
                }
            }
        }
        // The blocks hold values for one unit of length, while the box carries the soil over its
        // width f. Scaling comes before storeBlocks so that the sums are scaled with the blocks.
        for (CBlock &b : blocks) {
            b.m_weight *= bx.m_f;
            b.m_mx *= bx.m_f;
            b.m_my *= bx.m_f;
        }
        storeBlocks(r.m_soil, blocks);
    }
    // The load of the wall parts beside the box, already taken over twice L2 by CalcStability.
    r.m_wallPartLoad = caseData.m_center.m_vertical;
    r.m_waterWeight = wt.m_gammaW;
    r.m_upliftLoad = wt.m_gammaW * hw * B * bx.m_f;
    r.m_l1 = s.m_L1;
    r.m_l2 = s.m_L2;
    // The base under the box and under both wall parts, the same lengths over which the loads
    // summed below were taken, so their quotient is an even reaction per area.
    r.m_area = (2 * s.m_L2 + bx.m_f) * B;
    r.m_sumLoad = r.m_gateLoad + r.m_soil.m_weight + r.m_wallWeight + r.m_boxWeight + r.m_wallPartLoad - r.m_upliftLoad;
    r.m_reaction = r.m_area != 0 ? r.m_sumLoad / r.m_area : 0;
}
