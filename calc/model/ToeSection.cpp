/*
 * Computes the forces on the toe slab at two cuts and hands each cut to the shared stress step.
 * For one case, boxRootSection settles the ground reaction, either given or derived from the
 * stability results, and stores it in the first CFront. wallRootSection then takes type,
 * intensities and force from that record instead of working them out again, so the order of the
 * two calls is fixed. Both collect load rows, store them and read the last stored row as the sum
 * for the stresses.
 */
#include "calc/model/ToeSection.h"

#include "calc/model/MemberRows.h"
#include "calc/model/SlabSection.h"
#include "calc/model/StudyCases.h"

#include <cmath>
#include <vector>

namespace members {

namespace {

// Subgrade reaction on the toe, as the box-root section determines it.
void reactionOnToe(const CInputData &input, int kind, const CCaseData &caseData, const SlabDims &dims, CFront &f)
{
    const double B = dims.B;
    const double b1 = dims.b;
    const CStable &stable = caseData.m_stable;
    SlabReaction r;
    if (!givenReaction(input, kind, caseData, b1, r)) {
        // Runs only when no reaction was given. The tests depend on their order: with B = 6, an e
        // of 0.5 gives Trapezoid, while e = 1 is no longer below B / 6 and goes on to the tests on
        // d, where d up to 2 counts as loaded from the toe end. For a larger d the load starts at
        // the other end and touches the toe only if x exceeds B - b1.
        const double d = stable.m_d;
        const double x = stable.m_loadWidth;
        if (d <= 0 || B <= d)
            r.type = Reaction::None;
        else if (std::fabs(stable.m_e) < B / 6)
            r.type = Reaction::Trapezoid;
        else if (d <= B / 3)
            r.type = x <= b1 ? Reaction::WithinSlab : Reaction::FromEndWider;
        else
            r.type = B - b1 < x ? Reaction::FromOtherEnd : Reaction::None;
        calculatedReaction(SlabSide::Toe, stable, dims, r);
        if (r.type != Reaction::Trapezoid && r.type != Reaction::None)
            f.m_loadedWidth = x;
    }
    storeReaction(SlabSide::Toe, r, dims, f);
}

void geometry(const SlabDims &dims, CFront &f)
{
    f.m_toeLength = dims.b;
    slabGeometry(dims, f);
}

void boxRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                    CFront &f)
{
    const SlabDims dims = slabDims(input, SlabSide::Toe);
    const double C = dims.C, l2 = dims.l2, gammaC = dims.gammaC;

    f.Clear();
    f.SetSection(SlabRecord::Section::BodyRoot);
    geometry(dims, f);
    f.m_shearPosition = input.m_calcCondition.m_shearPosition;
    // Another choice leaves l2' at 0.
    if (input.m_calcCondition.ShearAt() == CCalcCondition::ShearSection::AtRoot)
        f.m_shearDistance = l2;
    else if (input.m_calcCondition.ShearAt() == CCalcCondition::ShearSection::HalfThickness)
        f.m_shearDistance = l2 - C / 2;
    // With l2 = 1.0 and C = 0.4 the shear cut lies at 1.0 for AtRoot and at 0.8 for HalfThickness.
    const double l2s = f.m_shearDistance;

    // The moment takes the whole overhang with arm l2 / 2, the shear only the part beyond the
    // shear cut. For l2 = 1.0, l2s = 0.8, C = 0.4 and gammaC = 24 that is 4.8 and 7.68.
    f.m_weightMoment = l2 * l2 * gammaC * C / 2;
    f.m_weightShear = l2s * gammaC * C;

    // Must come before the spreading, which starts from the reaction force stored here.
    reactionOnToe(input, kind, caseData, dims, f);
    spreadOverOverhang(f.m_reactionForce, dims, l2s, f.m_reactionLoad, f.m_reactionMoment, f.m_reactionShear);

    boxRootUplift(SlabSide::Toe, caseData, dims, l2s, f);

    // Upward loads count positive, so the slab's own weight enters with a minus sign against
    // reaction and uplift.
    std::vector<CTotal> rows;
    f.m_hasWeight = condition.m_bodyWeight != 0 ? 1 : 0;
    if (f.m_hasWeight)
        rows.push_back(verticalRow(bodyWeightRow(), -f.m_weightShear, -f.m_weightMoment));
    // Pushed without a switch, so rows is never empty and there is a last total to read below.
    rows.push_back(verticalRow(reactionRow(), f.m_reactionShear, f.m_reactionMoment));
    f.m_hasUplift = condition.m_uplift != 0 ? 1 : 0;
    if (f.m_hasUplift)
        rows.push_back(verticalRow(upliftRow(), f.m_upliftShear, f.m_upliftMoment));
    storeRows(f.m_total, f.m_totalCount, rows);

    const CTotal &sum = f.m_total[f.m_totalCount - 1];
    finishSlabSection(SlabSide::Toe, SlabRoot::Box, f, sum.m_mx, sum.m_v, input, kind);
}

void wallRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                     const CFront &root, CFront &f)
{
    const SlabDims dims = slabDims(input, SlabSide::Toe);
    const double b1 = dims.b, C = dims.C, gammaC = dims.gammaC;

    f.Clear();
    geometry(dims, f);
    f.m_weightMoment = b1 * b1 * C * gammaC / 2;
    f.m_weightShear = C * gammaC * b1;

    // Decides which intensities are carried over. A type not named in the branches, such as
    // WithinSlab or None, gets just the type and the root value.
    const Reaction type = reactionOf(SlabSide::Toe, root.m_reactionType);
    f.m_reactionType = root.m_reactionType;
    f.m_reactionRoot = root.m_reactionRoot;
    if (type == Reaction::Trapezoid || type == Reaction::FromEndWider || type == Reaction::Entered) {
        f.m_reactionToe = root.m_reactionToe;
        f.m_reactionHeel = root.m_reactionHeel;
    } else if (type == Reaction::FromOtherEnd) {
        f.m_loadedWidth = root.m_loadedWidth;
    } else if (type == Reaction::Box) {
        // A uniform reaction has one intensity, so both ends take the root value.
        f.m_reactionToe = f.m_reactionHeel = root.m_reactionRoot;
    }
    // Reads the intensities and loaded width set just above, so it has to follow the branches.
    f.m_reactionArm = wallRootReactionArm(SlabSide::Toe, type, f.m_reactionToe, f.m_reactionRoot, f.m_loadedWidth,
                                          caseData.m_stable.m_d, dims);
    f.m_reactionForce = root.m_reactionForce;
    // The force stays that of the box-root section and only its arm is new: 100 at an arm of 0.6
    // gives 60.
    f.m_reactionMoment = f.m_reactionForce * f.m_reactionArm;
    f.m_reactionShear = f.m_reactionForce;

    wallRootUplift(SlabSide::Toe, caseData, root, dims, f);

    std::vector<CTotal> rows;
    f.m_hasWeight = condition.m_bodyWeight != 0 ? 1 : 0;
    if (f.m_hasWeight)
        rows.push_back(verticalRow(bodyWeightRow(), -f.m_weightShear, b1 / 2, -f.m_weightMoment));
    rows.push_back(verticalRow(reactionRow(), f.m_reactionShear, f.m_reactionArm, f.m_reactionMoment));
    f.m_hasUplift = condition.m_uplift != 0 ? 1 : 0;
    if (f.m_hasUplift)
        rows.push_back(verticalRow(upliftRow(), f.m_upliftShear, f.m_upliftArm, f.m_upliftMoment));
    storeRows(f.m_total, f.m_totalCount, rows);
    const CTotal &sum = f.m_total[f.m_totalCount - 1];

    // The moment used for the stresses depends on the toe model, whereas the shear comes straight
    // from the sum.
    const double M = wallRootMoment(sum, dims, input.m_calcCondition.ToeModel(), f);
    finishSlabSection(SlabSide::Toe, SlabRoot::Wall, f, M, sum.m_v, input, kind);
}

}

void CalcToeCase(const CInputData &input, int kind, const CCondition &condition, CCaseData &caseData)
{
    // Written as a negated comparison so that a NaN width also ends here.
    if (!(input.m_shape.m_b1 > 0)) {
        // No toe: the loads spread over b1 would divide by 0.
        caseData.m_front[0].Clear();
        caseData.m_front[1].Clear();
        return;
    }
    boxRootSection(input, kind, condition, caseData, caseData.m_front[0]);
    wallRootSection(input, kind, condition, caseData, caseData.m_front[0], caseData.m_front[1]);
}

void CalcToeSection(const CInputData &input, CCalcData &calcData)
{
    // With counts of 2 normal and 1 seismic case this visits entries 0, 1 and 3.
    for (const studycases::Slot c : studycases::used(input.m_caseCount))
        CalcToeCase(input, c.kind, input.m_condition[c.entry], calcData.m_caseData[c.entry]);
}

}
