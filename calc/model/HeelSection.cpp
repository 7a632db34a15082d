/*
 * Calculates the heel slab for each used study case. The loads common to both sections are
 * gathered once, then the section at the box root is worked out, then the one at the wall root.
 * The second copies the ground reaction from the first, so the order is fixed. Each section
 * collects its loads as rows, downward positive and upward negative, stores them with a sum row,
 * and passes the sum on to the stress step.
 */
#include "calc/model/HeelSection.h"

#include "calc/model/CBodyWeight.h"
#include "calc/model/MemberRows.h"
#include "calc/model/SlabSection.h"
#include "calc/model/StudyCases.h"

#include <algorithm>
#include <cmath>

namespace members {

namespace {

// Block with the unit weight of another, ready for its shape.
CBlock blockLike(const CBlock &source)
{
    CBlock b;
    b.m_unitWeight = source.m_unitWeight;
    return b;
}

// Part of a right triangle right of xh (first corner before xh, second beyond).
void cutTriangle(const CBlock &t, double xh, std::vector<CBlock> &out)
{
    const CDoublePoint *p = t.m_corner;
    const double a = std::min({p[0].m_x, p[1].m_x, p[2].m_x});
    const double c = std::max({p[0].m_x, p[1].m_x, p[2].m_x});
    const double d = std::min({p[0].m_y, p[1].m_y, p[2].m_y});
    const double b = std::max({p[0].m_y, p[1].m_y, p[2].m_y});
    const double s = (xh - a) / (c - a);
    // The corners' pattern tells the orientation the triangle was made with.
    int orientation;
    // A level edge from corner 0 to corner 1 means orientation 0 or 2, told apart by whether
    // corner 2 lies below corner 0 or not.
    if (p[1].m_y == p[0].m_y)
        orientation = p[2].m_x == p[0].m_x ? 0 : 2;
    else
        orientation = 1;
    CBlock piece = blockLike(t);
    switch (orientation) {
    case 0: { // hypotenuse rising from (a, d) to (c, b)
        const double y = d + (b - d) * s;
        piece.SetTriangle(xh, b, c, y, 0);
        out.push_back(piece);
        break;
    }
    case 1: { // hypotenuse falling from (a, b) to (c, d)
        const double y = b - (b - d) * s;
        piece.SetTriangle(xh, y, c, d, 1);
        out.push_back(piece);
        break;
    }
    // With a = 0, c = 4, d = 0, b = 2 and xh = 1, y is 1.5. The rectangle has area 3 x 0.5 = 1.5
    // and the triangle 3 x 1.5 / 2 = 2.25, together 3.75: the full 4 less the 0.25 cut off.
    default: { // right angle top right: a rectangle and a smaller triangle
        const double y = b - (b - d) * s;
        piece.SetRect(xh, b, c, y);
        out.push_back(piece);
        CBlock rest = blockLike(t);
        rest.SetTriangle(xh, y, c, d, 2);
        out.push_back(rest);
        break;
    }
    }
}

// Reads h.m_loadedWidth, so the caller must set that first. If givenReaction supplies the
// reaction, the classification is skipped; both ways end in storeReaction.
void reactionOnHeel(const CInputData &input, int kind, const CCaseData &caseData, const SlabDims &dims, CHeel &h)
{
    const double B = dims.B;
    const double b5 = dims.b;
    const double x = h.m_loadedWidth;
    SlabReaction r;
    if (!givenReaction(input, kind, caseData, b5, r)) {
        const double d = caseData.m_stable.m_d;
        // The position d of the resultant picks the shape. With B = 6 and b5 = 2, d = 1.5 is below
        // 2, so the reaction starts at the toe end and reaches the heel only if the loaded width
        // exceeds 4. From 2 to 4 the whole base is loaded; beyond 4 the reaction starts at the
        // heel end and is compared with b5.
        if (d < B / 3)
            r.type = x > B - b5 ? Reaction::FromOtherEnd : Reaction::None;
        else if (d <= 2 * B / 3)
            r.type = Reaction::Trapezoid;
        else
            r.type = x > b5 ? Reaction::FromEndWider : Reaction::WithinSlab;
        calculatedReaction(SlabSide::Heel, caseData.m_stable, dims, r);
    }
    storeReaction(SlabSide::Heel, r, dims, h);
}

// Loads on the heel that both sections share.
struct HeelLoads {
    double soilWeight = 0;    // W_s
    double soilCentroid = 0;  // x of the kept blocks' centroid, from the toe end
    bool hasEarth = false;    // Coulomb pressure on the virtual back face
    double earthVertical = 0; // (P1 + P2)·sin δ
    double surcharge = 0;     // P
    double surchargeMoment = 0; // M_s about the wall root
};

HeelLoads heelLoads(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData)
{
    const CShape &shape = input.m_shape;
    HeelLoads loads;
    if (condition.m_soilWeight != 0) {
        const CSoilWeight &soil = caseData.m_soilWeight;
        // A missing block array is passed on with count 0, which gives an empty list.
        const std::vector<CBlock> kept =
            HeelSoilBlocks(soil.m_blocks.get(), soil.m_blocks ? soil.m_count : 0, shape.m_B - shape.m_b5);
        CDoublePoint centroid;
        double mx, my;
        CBodyWeight::SumBlocks(kept.data(), static_cast<int>(kept.size()), loads.soilWeight, centroid, mx, my);
        loads.soilCentroid = centroid.m_x;
    }
    if (condition.m_earthPressure != 0 && input.m_soilData.MethodOf(kind) == CSoilData::EarthMethod::Coulomb) {
        const CSoilPressure &face = caseData.m_soilPressure[0];
        // The seismic record is held under another pointer type; the cast relies on it being a
        // CCoulombSoil whenever the Coulomb method is chosen. If the record is absent, hasEarth
        // stays false and no earth row appears.
        const CCoulombSoil *r = kind == Seismic ? static_cast<const CCoulombSoil *>(face.m_activeE.get())
                                                : face.m_coulomb.get();
        if (r) {
            loads.hasEarth = true;
            loads.earthVertical =
                (r->m_strength.m_upperForce + r->m_strength.m_lowerForce) * std::sin(r->m_delta * pi() / 180);
        }
    }
    const double b4 = shape.m_b4;
    const double end = shape.m_b4 + shape.m_b5;
    for (const studycases::Slot l : studycases::used(input.m_loadCount, kind)) {
        const COverLoad &load = input.m_overLoad[l.entry];
        // The switch is found by l.index but the load itself by l.entry. Loads starting at or
        // beyond the heel end are skipped.
        if (condition.m_surcharge[l.index] == 0 || !(load.m_position < end))
            continue;
        // Only the stretch above the heel counts. With b4 = 0.5, b5 = 2 and a load of 10 from 0 to
        // 1.5, s = 0.5 and e = 1.5, so p = 10 and its moment is 10 x (1.0 - 0.5) = 5. A load
        // ending before b4 makes e - s negative, and the max turns it into 0.
        const double s = std::max(load.m_position, b4);
        const double e = std::min(load.m_position + load.m_width, end);
        const double p = std::max(0.0, e - s) * load.m_q;
        loads.surcharge += p;
        loads.surchargeMoment += p * ((s + e) / 2 - b4);
    }
    return loads;
}

void geometry(const SlabDims &dims, CHeel &h)
{
    h.m_heelLength = dims.b;
    slabGeometry(dims, h);
}

void boxRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                    const HeelLoads &loads, CHeel &h)
{
    const SlabDims dims = slabDims(input, SlabSide::Heel);
    const double b5 = dims.b, C = dims.C, l2 = dims.l2, gammaC = dims.gammaC;

    h.Clear();
    h.SetSection(SlabRecord::Section::BodyRoot);
    geometry(dims, h);
    h.m_shearPosition = input.m_calcCondition.m_shearPosition;
    const bool halfThickness = input.m_calcCondition.ShearAt() == CCalcCondition::ShearSection::HalfThickness;
    // Shear may be taken half a slab thickness out from the root: l2 = 2.0 and C = 0.6 give 1.7.
    // Moments still use the full l2.
    h.m_shearDistance = halfThickness ? l2 - C / 2 : l2;
    const double l2s = h.m_shearDistance;
    h.m_weightMoment = l2 * l2 * gammaC * C / 2;
    h.m_weightShear = C * l2s * gammaC;
    // Must precede reactionOnHeel, which reads it to choose the reaction shape.
    h.m_loadedWidth = caseData.m_stable.m_loadWidth;

    reactionOnHeel(input, kind, caseData, dims, h);
    spreadOverOverhang(h.m_reactionForce, dims, l2s, h.m_reactionLoad, h.m_reactionMoment, h.m_reactionShear);

    boxRootUplift(SlabSide::Heel, caseData, dims, l2s, h);

    // Each load of the heel spread uniformly over b5, on the overhang l2.
    auto spread = [&](const std::string &name, double load) {
        return verticalRow(name, load * l2s, load * l2 * l2 / 2);
    };
    std::vector<CTotal> rows;
    h.m_hasWeight = condition.m_bodyWeight != 0 ? 1 : 0;
    if (h.m_hasWeight)
        rows.push_back(verticalRow(bodyWeightRow(), h.m_weightShear, h.m_weightMoment));
    h.m_hasSoil = condition.m_soilWeight != 0 ? 1 : 0;
    if (h.m_hasSoil)
        rows.push_back(spread(soilWeightRow(), loads.soilWeight / b5));
    h.m_hasEarth = loads.hasEarth ? 1 : 0;
    if (h.m_hasEarth)
        rows.push_back(spread(earthRow(), loads.earthVertical / b5));
    // Added without a switch, so there is at least one row and the sum row read below exists.
    rows.push_back(verticalRow(reactionRow(), -h.m_reactionShear, -h.m_reactionMoment));
    h.m_hasUplift = condition.m_uplift != 0 ? 1 : 0;
    if (h.m_hasUplift)
        rows.push_back(verticalRow(upliftRow(), -h.m_upliftShear, -h.m_upliftMoment));
    h.m_hasSurcharge = loads.surcharge > 0 ? 1 : 0;
    if (h.m_hasSurcharge)
        rows.push_back(spread(surchargeRow(), loads.surcharge / b5));
    storeRows(h.m_total, h.m_totalCount, rows);

    // The sum row is the last one stored.
    const CTotal &sum = h.m_total[h.m_totalCount - 1];
    finishSlabSection(SlabSide::Heel, SlabRoot::Box, h, sum.m_mx, sum.m_v, input, kind);
}

// Needs root already filled for the same case. The heel acts here over its full length b5, and
// each row carries an arm from the wall root.
void wallRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                     const HeelLoads &loads, const CHeel &root, CHeel &h)
{
    const SlabDims dims = slabDims(input, SlabSide::Heel);
    const double B = dims.B, b5 = dims.b, C = dims.C, gammaC = dims.gammaC;

    h.Clear();
    geometry(dims, h);
    h.m_weightMoment = b5 * b5 * gammaC * C / 2;
    h.m_weightShear = C * gammaC * b5;

    h.m_reactionType = root.m_reactionType;
    h.m_reactionRoot = root.m_reactionRoot;
    h.m_reactionHeel = root.m_reactionHeel;
    h.m_loadedWidth = root.m_loadedWidth;
    h.m_reactionForce = root.m_reactionForce;
    // The force is the one found for the box root, but its arm is worked out anew because moments
    // now refer to the wall root.
    h.m_reactionArm = wallRootReactionArm(SlabSide::Heel, reactionOf(SlabSide::Heel, h.m_reactionType),
                                          h.m_reactionHeel, h.m_reactionRoot, h.m_loadedWidth, 0, dims);
    h.m_reactionMoment = h.m_reactionForce * h.m_reactionArm;
    h.m_reactionShear = h.m_reactionForce;

    wallRootUplift(SlabSide::Heel, caseData, root, dims, h);

    const double xh = B - b5;
    std::vector<CTotal> rows;
    h.m_hasWeight = condition.m_bodyWeight != 0 ? 1 : 0;
    if (h.m_hasWeight)
        rows.push_back(verticalRow(bodyWeightRow(), h.m_weightShear, b5 / 2, h.m_weightMoment));
    h.m_hasSoil = condition.m_soilWeight != 0 ? 1 : 0;
    if (h.m_hasSoil) {
        // The centroid is measured from the toe end, so the wall root position xh is taken off to
        // get the arm.
        const double arm = loads.soilCentroid - xh;
        rows.push_back(verticalRow(soilWeightRow(), loads.soilWeight, arm, loads.soilWeight * arm));
    }
    h.m_hasEarth = loads.hasEarth ? 1 : 0;
    if (h.m_hasEarth) {
        // The vertical earth force acts two thirds of the heel out from the wall root: 2.0 for b5
        // = 3.
        const double arm = 2 * b5 / 3;
        rows.push_back(verticalRow(earthRow(), loads.earthVertical, arm, loads.earthVertical * arm));
    }
    rows.push_back(verticalRow(reactionRow(), -h.m_reactionForce, h.m_reactionArm, -h.m_reactionMoment));
    h.m_hasUplift = condition.m_uplift != 0 ? 1 : 0;
    if (h.m_hasUplift)
        rows.push_back(verticalRow(upliftRow(), -h.m_upliftForce, h.m_upliftArm, -h.m_upliftMoment));
    // A surcharge of zero gets no row, which also keeps the arm below from dividing by zero.
    h.m_hasSurcharge = loads.surcharge > 0 ? 1 : 0;
    if (h.m_hasSurcharge)
        rows.push_back(verticalRow(surchargeRow(), loads.surcharge, loads.surchargeMoment / loads.surcharge,
                                   loads.surchargeMoment));
    storeRows(h.m_total, h.m_totalCount, rows);
    const CTotal &sum = h.m_total[h.m_totalCount - 1];

    // The design moment comes from the sum row by way of the chosen heel model, while the shear is
    // taken from the sum row unchanged.
    const double M = wallRootMoment(sum, dims, input.m_calcCondition.HeelModel(), h);
    finishSlabSection(SlabSide::Heel, SlabRoot::Wall, h, M, sum.m_v, input, kind);
}

}

std::vector<CBlock> HeelSoilBlocks(const CBlock *blocks, int count, double xh)
{
    std::vector<CBlock> kept;
    // A cut triangle can yield two pieces, hence room for twice the count; a negative count
    // reserves nothing.
    kept.reserve(2 * static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        const CBlock &b = blocks[i];
        // Corners 0 and 1 are taken as the left and right ends of the block.
        const double first = b.m_corner[0].m_x;
        const double second = b.m_corner[1].m_x;
        if (first >= xh) {
            kept.push_back(b);
        } else if (second <= xh) {
            continue;
        } else if (b.m_type == CBlock::Rectangle) {
            CBlock cut = blockLike(b);
            // Only the left edge moves: a block from 1 to 4 with xh = 2 keeps 2 to 4 at its old
            // height.
            cut.SetRect(xh, b.m_corner[0].m_y, b.m_corner[1].m_x, b.m_corner[2].m_y);
            kept.push_back(cut);
        } else if (b.m_type == CBlock::Triangle) {
            cutTriangle(b, xh, kept);
        }
        // A trapezoid does not arise among the soil blocks.
    }
    return kept;
}

void CalcHeelCase(const CInputData &input, int kind, const CCondition &condition, CCaseData &caseData)
{
    // Written as a negation so that a NaN length also ends here, before the divisions by b5.
    if (!(input.m_shape.m_b5 > 0)) {
        // No heel (refused by the shape check before any calculation): nothing to spread the loads over.
        caseData.m_heel[0].Clear();
        caseData.m_heel[1].Clear();
        return;
    }
    const HeelLoads loads = heelLoads(input, kind, condition, caseData);
    boxRootSection(input, kind, condition, caseData, loads, caseData.m_heel[0]);
    wallRootSection(input, kind, condition, caseData, loads, caseData.m_heel[0], caseData.m_heel[1]);
}

void CalcHeelSection(const CInputData &input, CCalcData &calcData)
{
    // The same entry number selects the load switches and the result record, which ties each case
    // to its own condition.
    for (const studycases::Slot c : studycases::used(input.m_caseCount))
        CalcHeelCase(input, c.kind, input.m_condition[c.entry], calcData.m_caseData[c.entry]);
}

}
