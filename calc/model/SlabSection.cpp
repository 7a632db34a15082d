/*
 * Works out the forces on a toe or heel slab at two sections, the box root and the wall root. The
 * side is translated into the slab's outer end and the other end of the base, so one set of
 * formulas serves both slabs. The reaction comes from givenReaction or, once the caller has chosen
 * a type, from calculatedReaction, and storeReaction completes it and writes it to the record.
 * boxRootUplift must fill its record before wallRootUplift copies from it. finishSlabSection comes
 * last, with the final moment and shear. Records should arrive cleared, because some branches
 * leave fields unset.
 */
#include "calc/model/SlabSection.h"

#include "calc/model/LookupSlabCoefficient.h"
#include "calc/model/MemberRows.h"

#include <algorithm>

namespace members {

SlabDims slabDims(const CInputData &input, SlabSide side)
{
    // The initialisers follow the declaration order of SlabDims; only b depends on the side.
    const CShape &shape = input.m_shape;
    return {shape.m_B,  side == SlabSide::Toe ? shape.m_b1 : shape.m_b5, shape.m_C, shape.m_L2,
            input.m_weight.m_gammaC, input.m_weight.m_gammaW};
}

void slabGeometry(const SlabDims &dims, SlabRecord &r)
{
    r.m_baseWidth = dims.B;
    r.m_overhang = dims.l2;
    r.m_thickness = dims.C;
    r.m_concreteWeight = dims.gammaC;
    r.m_waterWeight = dims.gammaW;
}

namespace {

// Stored codes of the reaction types, in the order of Reaction.
constexpr int kToeCodes[] = {0, 1, 2, 4, 3, 5, 6};
// Codes describe the pressure on the whole base, so one code can mean different types for the two
// slabs. Code 1 is FromEndWider for the toe but FromOtherEnd for the heel: the same triangle,
// starting at the toe end. Both tables must keep the order of Reaction, which indexes them.
constexpr int kHeelCodes[] = {0, 2, 1, 3, 4, 5, 6};

// The pressure at the slab's outer end and at the other end of the base.
double &endPressure(SlabSide side, SlabReaction &r)
{
    // A reference is returned so that calculatedReaction can assign through it as well as read.
    return side == SlabSide::Toe ? r.q1 : r.q2;
}

double &otherEndPressure(SlabSide side, SlabReaction &r)
{
    return side == SlabSide::Toe ? r.q2 : r.q1;
}

}

int reactionCode(SlabSide side, Reaction reaction)
{
    return (side == SlabSide::Toe ? kToeCodes : kHeelCodes)[static_cast<int>(reaction)];
}

Reaction reactionOf(SlabSide side, int code)
{
    const int *codes = side == SlabSide::Toe ? kToeCodes : kHeelCodes;
    for (int i = 0; i < 7; ++i)
        if (codes[i] == code)
            return static_cast<Reaction>(i);
    // A code outside the table is treated as no reaction.
    return Reaction::None;
}

bool givenReaction(const CInputData &input, int kind, const CCaseData &caseData, double b, SlabReaction &r)
{
    const CSubgradeReaction &reaction = input.m_subgradeReaction;
    if (reaction.ReactionMethod() == CSubgradeReaction::Method::WithBox) {
        r.type = Reaction::Box;
        const double q = caseData.m_reaction.m_reaction;
        // A uniform pressure needs no interpolation, so q3 and Q are complete here and
        // storeReaction leaves them alone.
        r.q1 = r.q2 = r.q3 = q;
        r.Q = q * b;
        return true;
    }
    if (reaction.ReactionMethod() == CSubgradeReaction::Method::Entered) {
        r.type = Reaction::Entered;
        // Only the end intensities are set; q3 and Q follow in storeReaction.
        r.q1 = kind == Seismic ? reaction.m_toeSeismic : reaction.m_toeNormal;
        r.q2 = kind == Seismic ? reaction.m_heelSeismic : reaction.m_heelNormal;
        return true;
    }
    return false;
}

void calculatedReaction(SlabSide side, const CStable &stable, const SlabDims &dims, SlabReaction &r)
{
    const double B = dims.B;
    const double b = dims.b;
    const double x = stable.m_loadWidth;
    // Pressures not assigned in a branch keep the value they came with, 0 in a fresh SlabReaction.
    // The trapezoid gets only its end values here. The branches dividing by x need a loaded width
    // above 0.
    switch (r.type) {
    case Reaction::Trapezoid:
        // The larger edge pressure lies at the toe end while d <= B/2.
        r.q1 = stable.m_d <= B / 2 ? stable.m_qMax : stable.m_qMin;
        r.q2 = stable.m_d <= B / 2 ? stable.m_qMin : stable.m_qMax;
        break;
    case Reaction::FromEndWider: {
        const double q = endPressure(side, r) = stable.m_qMax;
        // Similar triangles: with q = 120, x = 3 and b = 1, the root pressure is 120 × 2 / 3 = 80
        // and Q is (120 + 80) × 1 / 2 = 100.
        r.q3 = q * (x - b) / x;
        r.Q = (q + r.q3) * b / 2;
        break;
    }
    case Reaction::FromOtherEnd:
        otherEndPressure(side, r) = stable.m_qMax;
        // The triangle covers x - (B - b) of the slab. With B = 4, b = 1.5, x = 3 and q_max = 120
        // it reaches 0.5 past the root, giving q3 = 20 and Q = 5.
        r.q3 = stable.m_qMax * (x - B + b) / x;
        r.Q = r.q3 * (x - B + b) / 2;
        break;
    case Reaction::WithinSlab:
        endPressure(side, r) = stable.m_qMax;
        r.Q = stable.m_qMax * x / 2;
        break;
    default:
        break;
    }
}

void storeReaction(SlabSide side, SlabReaction reaction, const SlabDims &dims, SlabRecord &r)
{
    if (reaction.type == Reaction::Trapezoid || reaction.type == Reaction::Entered) {
        const double qEnd = endPressure(side, reaction);
        const double qOther = otherEndPressure(side, reaction);
        // Linear interpolation at distance b from the outer end: B = 4, b = 1, 100 at the end and
        // 60 at the other give q3 = 90 and Q = 95. The reaction was passed by value, so the
        // caller's copy does not receive them.
        reaction.q3 = (qEnd * (dims.B - dims.b) + qOther * dims.b) / dims.B;
        reaction.Q = (qEnd + reaction.q3) * dims.b / 2;
    }
    r.m_reactionType = reactionCode(side, reaction.type);
    r.m_reactionToe = reaction.q1;
    r.m_reactionHeel = reaction.q2;
    r.m_reactionRoot = reaction.q3;
    r.m_reactionForce = reaction.Q;
}

double wallRootReactionArm(SlabSide side, Reaction type, double qEnd, double q3, double x, double d,
                           const SlabDims &dims)
{
    const double b = dims.b;
    switch (type) {
    case Reaction::Trapezoid:
    case Reaction::FromEndWider:
    case Reaction::Entered:
        // Centroid of a trapezoid measured from the root. It lies beyond b/2 when the outer end
        // carries more: 100 outside and 90 at the root with b = 1 give 290 / 570, about 0.509.
        return armOrZero((2 * qEnd + q3) * b, 3 * (qEnd + q3));
    case Reaction::FromOtherEnd:
        // The pressure is largest at the root and fades out within the slab, so the centroid is a
        // third of the covered length away.
        return (x - dims.B + b) / 3;
    case Reaction::WithinSlab:
        return side == SlabSide::Toe ? b - d : b - x / 3;
    case Reaction::Box:
        return b / 2;
    default:
        return 0;
    }
}

void spreadOverOverhang(double force, const SlabDims &dims, double l2s, double &load, double &moment, double &shear)
{
    // The force is collected over b but acts on a strip of length l2: force 100, b = 2, l2 = 3 and
    // l2s = 2.8 give load 50, moment 225 and shear 140.
    load = force / dims.b;
    moment = load * dims.l2 * dims.l2 / 2;
    shear = load * l2s;
}

void boxRootUplift(SlabSide side, const CCaseData &caseData, const SlabDims &dims, double l2s, SlabRecord &r)
{
    const double hw1 = caseData.m_waterPressure.m_backDepth;
    const double hw2 = caseData.m_waterPressure.m_frontDepth;
    const double hwEnd = side == SlabSide::Toe ? hw2 : hw1;
    const double hwOther = side == SlabSide::Toe ? hw1 : hw2;
    const double B = dims.B;
    const double b = dims.b;
    r.m_backDepth = hw1;
    r.m_frontDepth = hw2;
    // The water depth varies linearly between the base ends, as the reaction does. Depths 2
    // outside and 4 at the other end, B = 4, b = 1 and a unit weight of 10 give u3 = 25 and U =
    // (20 + 25) / 2 = 22.5.
    r.m_upliftRoot = dims.gammaW * (hwEnd * (B - b) + hwOther * b) / B;
    r.m_upliftForce = (hwEnd * dims.gammaW + r.m_upliftRoot) * b / 2;
    spreadOverOverhang(r.m_upliftForce, dims, l2s, r.m_upliftLoad, r.m_upliftMoment, r.m_upliftShear);
}

void wallRootUplift(SlabSide side, const CCaseData &caseData, const SlabRecord &root, const SlabDims &dims,
                    SlabRecord &r)
{
    const double hw1 = caseData.m_waterPressure.m_backDepth;
    const double hw2 = caseData.m_waterPressure.m_frontDepth;
    double hwEnd;
    if (side == SlabSide::Toe)
        hwEnd = r.m_frontDepth = hw2;
    else
        hwEnd = r.m_backDepth = hw1;
    r.m_upliftRoot = root.m_upliftRoot;
    r.m_upliftForce = root.m_upliftForce;
    const double u3 = r.m_upliftRoot;
    const double gammaW = dims.gammaW;
    // Without water the arm is not written and keeps the record's value, which is why the record
    // must be cleared beforehand.
    if (hw1 + hw2 > 0)
        r.m_upliftArm = armOrZero((2 * hwEnd * gammaW + u3) * dims.b, 3 * (hwEnd * gammaW + u3));
    r.m_upliftMoment = r.m_upliftForce * r.m_upliftArm;
    r.m_upliftShear = r.m_upliftForce;
}

double wallRootMoment(const CTotal &sum, const SlabDims &dims, CCalcCondition::SlabModel model, SlabRecord &r)
{
    const double b = dims.b;
    const double l2 = dims.l2;
    r.m_cantileverMoment = sum.m_mx;
    r.m_equivalentLoad = 2 * sum.m_mx / (b * b);
    r.m_sideRatio = std::max(l2, b) / std::min(l2, b);
    // Written as a negated condition so that a NaN ratio also falls to the cantilever instead of
    // reaching the table lookup.
    if (!(r.m_sideRatio <= 4.0 && model == CCalcCondition::SlabModel::Plate)) {
        r.SetSection(SlabRecord::Section::WallRootCantilever);
        return sum.m_mx;
    }
    r.SetSection(SlabRecord::Section::WallRootPlate);
    // The flag tells the lookup whether b, the span from the wall, is the short side; equal sides
    // count as such. With M = 45, b = 1.5 and l2 = 3, w is 40, the ratio 2 and the plate moment
    // coefficient × 1.5² × 40.
    if (l2 < b) {
        r.m_shortSide = l2;
        r.m_longSide = b;
        r.m_coefficient = LookupSlabCoefficient(r.m_sideRatio, false);
    } else {
        r.m_shortSide = b;
        r.m_longSide = l2;
        r.m_coefficient = LookupSlabCoefficient(r.m_sideRatio, true);
    }
    r.m_plateMoment = r.m_coefficient * r.m_shortSide * r.m_shortSide * r.m_equivalentLoad;
    return r.m_plateMoment;
}

void finishSlabSection(SlabSide side, SlabRoot root, SlabRecord &r, double M, double S, const CInputData &input,
                       int kind)
{
    const bool box = root == SlabRoot::Box;
    const CRodData &bottom = input.m_rodData[box ? CInputData::SlabBottomAtBoxRoot : CInputData::SlabBottomAtWallRoot];
    const CRodData &top = input.m_rodData[box ? CInputData::SlabTopAtBoxRoot : CInputData::SlabTopAtWallRoot];
    const CRodData &sagging = side == SlabSide::Toe ? bottom : top;
    const CRodData &hogging = side == SlabSide::Toe ? top : bottom;
    // A negative moment bends the slab the other way, so the opposite bars carry tension. S
    // changes sign together with M; a moment of exactly 0 stays with the sagging bars.
    if (M < 0) {
        M = -M;
        S = -S;
        r.m_rodData = hogging;
    } else {
        r.m_rodData = sagging;
    }
    r.m_stress.m_unitSystem = 0;
    r.m_stress.m_position = 0;
    // The check reads the bars just stored in the record, so the choice above must come first.
    calcStress(r.m_stress, M, S, input.m_shape.m_C, r.m_rodData, input, kind);
}

}
