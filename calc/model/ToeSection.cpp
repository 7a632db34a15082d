#include "calc/model/ToeSection.h"

#include "calc/model/LookupSlabCoefficient.h"
#include "calc/model/MemberRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace members {

namespace {

// Subgrade reaction on the toe, as the box-root section determines it.
void reactionOnToe(const CInputData &input, int kind, const CCaseData &caseData, CFront &f)
{
    const double B = input.m_shape.m_B;
    const double b1 = input.m_shape.m_b1;
    const CSubgradeReaction &reaction = input.m_subgradeReaction;
    const CStable &stable = caseData.m_stable;
    double q1 = 0, q2 = 0, q3 = 0, Q = 0;
    int type;
    if (reaction.m_method == 2) {
        type = 6;
        const double q = caseData.m_reaction.m_reaction;
        q1 = q2 = q3 = q;
        Q = q * b1;
    } else if (reaction.m_method == 1) {
        type = 5;
        q1 = kind == Seismic ? reaction.m_toeSeismic : reaction.m_toeNormal;
        q2 = kind == Seismic ? reaction.m_heelSeismic : reaction.m_heelNormal;
    } else {
        const double d = stable.m_d;
        const double x = stable.m_loadWidth;
        if (d <= 0 || B <= d)
            type = 3;
        else if (std::fabs(stable.m_e) < B / 6)
            type = 0;
        else if (d <= B / 3)
            type = x <= b1 ? 4 : 1;
        else
            type = B - b1 < x ? 2 : 3;
        switch (type) {
        case 0:
            // The larger edge pressure lies at the toe end while d <= B/2.
            q1 = d <= B / 2 ? stable.m_qMax : stable.m_qMin;
            q2 = d <= B / 2 ? stable.m_qMin : stable.m_qMax;
            break;
        case 1:
            q1 = stable.m_qMax;
            q3 = q1 * (x - b1) / x;
            Q = (q1 + q3) * b1 / 2;
            break;
        case 2:
            q2 = stable.m_qMax;
            q3 = q2 * (x - B + b1) / x;
            Q = q3 * (x - B + b1) / 2;
            break;
        case 4:
            q1 = stable.m_qMax;
            Q = q1 * x / 2;
            break;
        default:
            break;
        }
        if (type == 1 || type == 2 || type == 4)
            f.m_loadedWidth = x;
    }
    if (type == 0 || type == 5) {
        q3 = (q1 * (B - b1) + q2 * b1) / B;
        Q = (q1 + q3) * b1 / 2;
    }
    f.m_reactionType = type;
    f.m_reactionToe = q1;
    f.m_reactionHeel = q2;
    f.m_reactionRoot = q3;
    f.m_reactionForce = Q;
}

void geometry(const CInputData &input, CFront &f)
{
    f.m_toeLength = input.m_shape.m_b1;
    f.m_baseWidth = input.m_shape.m_B;
    f.m_overhang = input.m_shape.m_L2;
    f.m_thickness = input.m_shape.m_C;
    f.m_concreteWeight = input.m_weight.m_gammaC;
    f.m_waterWeight = input.m_weight.m_gammaW;
}

// Bars by the sign of the moment: the bottom bars while the toe bends
// upward, the top bars (with M and S reported positive) otherwise.
void finishSection(CFront &f, double M, double S, const CRodData &bottom, const CRodData &top,
                   const CInputData &input, int kind)
{
    if (M < 0) {
        M = -M;
        S = -S;
        f.m_rodData = top;
    } else {
        f.m_rodData = bottom;
    }
    f.m_stress.m_unitSystem = 0;
    f.m_stress.m_position = 0;
    calcStress(f.m_stress, M, S, input.m_shape.m_C, f.m_rodData, input, kind);
}

void boxRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                    CFront &f)
{
    const double B = input.m_shape.m_B;
    const double b1 = input.m_shape.m_b1;
    const double C = input.m_shape.m_C;
    const double l2 = input.m_shape.m_L2;
    const double gammaC = input.m_weight.m_gammaC;
    const double gammaW = input.m_weight.m_gammaW;

    f.Clear();
    f.m_section = 1;
    geometry(input, f);
    f.m_shearPosition = input.m_calcCondition.m_shearPosition;
    if (f.m_shearPosition == 0)
        f.m_shearDistance = l2;
    else if (f.m_shearPosition == 1)
        f.m_shearDistance = l2 - C / 2;
    const double l2s = f.m_shearDistance;

    f.m_weightMoment = l2 * l2 * gammaC * C / 2;
    f.m_weightShear = l2s * gammaC * C;

    reactionOnToe(input, kind, caseData, f);
    f.m_reactionLoad = f.m_reactionForce / b1;
    f.m_reactionMoment = f.m_reactionLoad * l2 * l2 / 2;
    f.m_reactionShear = f.m_reactionLoad * l2s;

    const double hw1 = caseData.m_waterPressure.m_backDepth;
    const double hw2 = caseData.m_waterPressure.m_frontDepth;
    f.m_backDepth = hw1;
    f.m_frontDepth = hw2;
    f.m_upliftRoot = gammaW * (hw2 * (B - b1) + hw1 * b1) / B;
    f.m_upliftForce = (hw2 * gammaW + f.m_upliftRoot) * b1 / 2;
    f.m_upliftLoad = f.m_upliftForce / b1;
    f.m_upliftMoment = f.m_upliftLoad * l2 * l2 / 2;
    f.m_upliftShear = f.m_upliftLoad * l2s;

    std::vector<CTotal> rows;
    f.m_hasWeight = condition.m_bodyWeight != 0 ? 1 : 0;
    if (f.m_hasWeight)
        rows.push_back(verticalRow(bodyWeightRow(), -f.m_weightShear, -f.m_weightMoment));
    rows.push_back(verticalRow(reactionRow(), f.m_reactionShear, f.m_reactionMoment));
    f.m_hasUplift = condition.m_uplift != 0 ? 1 : 0;
    if (f.m_hasUplift)
        rows.push_back(verticalRow(upliftRow(), f.m_upliftShear, f.m_upliftMoment));
    storeRows(f.m_total, f.m_totalCount, rows);

    const CTotal &sum = f.m_total[f.m_totalCount - 1];
    finishSection(f, sum.m_mx, sum.m_v, input.m_rodData[3], input.m_rodData[5], input, kind);
}

void wallRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                     const CFront &root, CFront &f)
{
    const double b1 = input.m_shape.m_b1;
    const double C = input.m_shape.m_C;
    const double l2 = input.m_shape.m_L2;
    const double gammaC = input.m_weight.m_gammaC;
    const double gammaW = input.m_weight.m_gammaW;

    f.Clear();
    geometry(input, f);
    f.m_weightMoment = b1 * b1 * C * gammaC / 2;
    f.m_weightShear = C * gammaC * b1;

    const int type = root.m_reactionType;
    f.m_reactionType = type;
    f.m_reactionRoot = root.m_reactionRoot;
    const double q3 = f.m_reactionRoot;
    switch (type) {
    case 0:
    case 1:
    case 5:
        f.m_reactionToe = root.m_reactionToe;
        f.m_reactionHeel = root.m_reactionHeel;
        f.m_reactionArm = armOrZero((2 * f.m_reactionToe + q3) * b1, 3 * (f.m_reactionToe + q3));
        break;
    case 2:
        f.m_loadedWidth = root.m_loadedWidth;
        f.m_reactionArm = (f.m_loadedWidth - f.m_baseWidth + b1) / 3;
        break;
    case 4:
        f.m_reactionArm = b1 - caseData.m_stable.m_d;
        break;
    case 6:
        f.m_reactionToe = f.m_reactionHeel = root.m_reactionRoot;
        f.m_reactionArm = b1 / 2;
        break;
    default:
        break;
    }
    f.m_reactionForce = root.m_reactionForce;
    f.m_reactionMoment = f.m_reactionForce * f.m_reactionArm;
    f.m_reactionShear = f.m_reactionForce;

    const double hw1 = caseData.m_waterPressure.m_backDepth;
    const double hw2 = caseData.m_waterPressure.m_frontDepth;
    f.m_frontDepth = hw2;
    f.m_upliftRoot = root.m_upliftRoot;
    f.m_upliftForce = root.m_upliftForce;
    const double u3 = f.m_upliftRoot;
    if (hw1 + hw2 > 0)
        f.m_upliftArm = armOrZero((2 * hw2 * gammaW + u3) * b1, 3 * (hw2 * gammaW + u3));
    f.m_upliftMoment = f.m_upliftForce * f.m_upliftArm;
    f.m_upliftShear = f.m_upliftForce;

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

    f.m_cantileverMoment = sum.m_mx;
    f.m_equivalentLoad = 2 * sum.m_mx / (b1 * b1);
    f.m_sideRatio = std::max(l2, b1) / std::min(l2, b1);
    double M = sum.m_mx;
    if (f.m_sideRatio <= 4.0 && input.m_calcCondition.m_toeMethod == 1) {
        f.m_section = 3;
        if (l2 < b1) {
            f.m_shortSide = l2;
            f.m_longSide = b1;
            f.m_coefficient = LookupSlabCoefficient(f.m_sideRatio, false);
        } else {
            f.m_shortSide = b1;
            f.m_longSide = l2;
            f.m_coefficient = LookupSlabCoefficient(f.m_sideRatio, true);
        }
        f.m_plateMoment = f.m_coefficient * f.m_shortSide * f.m_shortSide * f.m_equivalentLoad;
        M = f.m_plateMoment;
    } else {
        f.m_section = 2;
    }
    finishSection(f, M, sum.m_v, input.m_rodData[2], input.m_rodData[4], input, kind);
}

}

void CalcToeCase(const CInputData &input, int kind, const CCondition &condition, CCaseData &caseData)
{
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
    for (int kind = Normal; kind <= Seismic; ++kind)
        for (int i = 0; i < caseCount(input, kind); ++i) {
            const int entry = kind * 3 + i;
            CalcToeCase(input, kind, input.m_condition[entry], calcData.m_caseData[entry]);
        }
}

}
