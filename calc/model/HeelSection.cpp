#include "calc/model/HeelSection.h"

#include "calc/model/CBodyWeight.h"
#include "calc/model/LookupSlabCoefficient.h"
#include "calc/model/MemberRows.h"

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

void reactionOnHeel(const CInputData &input, int kind, const CCaseData &caseData, CHeel &h)
{
    const double B = input.m_shape.m_B;
    const double b5 = input.m_shape.m_b5;
    const CSubgradeReaction &reaction = input.m_subgradeReaction;
    const CStable &stable = caseData.m_stable;
    const double x = h.m_loadedWidth;
    double q1 = 0, q2 = 0, q3 = 0, Q = 0;
    int type;
    if (reaction.m_method == 2) {
        type = 6;
        const double q = caseData.m_reaction.m_reaction;
        q1 = q2 = q3 = q;
        Q = q * b5;
    } else if (reaction.m_method == 1) {
        type = 5;
        q1 = kind == Seismic ? reaction.m_toeSeismic : reaction.m_toeNormal;
        q2 = kind == Seismic ? reaction.m_heelSeismic : reaction.m_heelNormal;
    } else {
        const double d = stable.m_d;
        if (d < B / 3)
            type = x > B - b5 ? 1 : 4;
        else if (d <= 2 * B / 3)
            type = 0;
        else
            type = x > b5 ? 2 : 3;
        switch (type) {
        case 0:
            // The larger edge pressure lies at the toe end while d <= B/2.
            q1 = d <= B / 2 ? stable.m_qMax : stable.m_qMin;
            q2 = d <= B / 2 ? stable.m_qMin : stable.m_qMax;
            break;
        case 1:
            q1 = stable.m_qMax;
            q3 = q1 * (x - B + b5) / x;
            Q = q3 * (x - B + b5) / 2;
            break;
        case 2:
            q2 = stable.m_qMax;
            q3 = q2 * (x - b5) / x;
            Q = (q3 + q2) * b5 / 2;
            break;
        case 3:
            q2 = stable.m_qMax;
            Q = q2 * x / 2;
            break;
        default:
            break;
        }
    }
    if (type == 0 || type == 5) {
        q3 = (q1 * b5 + q2 * (B - b5)) / B;
        Q = (q3 + q2) * b5 / 2;
    }
    h.m_reactionType = type;
    h.m_reactionToe = q1;
    h.m_reactionHeel = q2;
    h.m_reactionRoot = q3;
    h.m_reactionForce = Q;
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
        const std::vector<CBlock> kept =
            HeelSoilBlocks(soil.m_blocks.get(), soil.m_blocks ? soil.m_count : 0, shape.m_B - shape.m_b5);
        CDoublePoint centroid;
        double mx, my;
        CBodyWeight::SumBlocks(kept.data(), static_cast<int>(kept.size()), loads.soilWeight, centroid, mx, my);
        loads.soilCentroid = centroid.m_x;
    }
    const int method = kind == Seismic ? input.m_soilData.m_seismicMethod : input.m_soilData.m_normalMethod;
    if (condition.m_earthPressure != 0 && method == 1) {
        const CSoilPressure &face = caseData.m_soilPressure[0];
        const CCoulombSoil *r = kind == Seismic ? static_cast<const CCoulombSoil *>(face.m_activeE.get())
                                                : face.m_coulomb.get();
        if (r) {
            loads.hasEarth = true;
            loads.earthVertical =
                (r->m_strength.m_upperForce + r->m_strength.m_lowerForce) * std::sin(r->m_delta * pi() / 180);
        }
    }
    int loadCount = input.m_loadCount[kind == Seismic ? 1 : 0];
    loadCount = std::clamp(loadCount, 0, 3);
    const double b4 = shape.m_b4;
    const double end = shape.m_b4 + shape.m_b5;
    for (int k = 0; k < loadCount; ++k) {
        const COverLoad &load = input.m_overLoad[kind * 3 + k];
        if (condition.m_surcharge[k] == 0 || !(load.m_position < end))
            continue;
        const double s = std::max(load.m_position, b4);
        const double e = std::min(load.m_position + load.m_width, end);
        const double p = std::max(0.0, e - s) * load.m_q;
        loads.surcharge += p;
        loads.surchargeMoment += p * ((s + e) / 2 - b4);
    }
    return loads;
}

void geometry(const CInputData &input, CHeel &h)
{
    h.m_heelLength = input.m_shape.m_b5;
    h.m_baseWidth = input.m_shape.m_B;
    h.m_overhang = input.m_shape.m_L2;
    h.m_thickness = input.m_shape.m_C;
    h.m_concreteWeight = input.m_weight.m_gammaC;
    h.m_waterWeight = input.m_weight.m_gammaW;
}

// Bars by the sign of the moment: the top bars while the heel bends
// downward, the bottom bars (with M and S reported positive) otherwise.
void finishSection(CHeel &h, double M, double S, const CRodData &bottom, const CRodData &top,
                   const CInputData &input, int kind)
{
    if (M < 0) {
        M = -M;
        S = -S;
        h.m_rodData = bottom;
    } else {
        h.m_rodData = top;
    }
    h.m_stress.m_unitSystem = 0;
    h.m_stress.m_position = 0;
    calcStress(h.m_stress, M, S, input.m_shape.m_C, h.m_rodData, input, kind);
}

void boxRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                    const HeelLoads &loads, CHeel &h)
{
    const double B = input.m_shape.m_B;
    const double b5 = input.m_shape.m_b5;
    const double C = input.m_shape.m_C;
    const double l2 = input.m_shape.m_L2;
    const double gammaC = input.m_weight.m_gammaC;
    const double gammaW = input.m_weight.m_gammaW;

    h.Clear();
    h.m_section = 1;
    geometry(input, h);
    h.m_shearPosition = input.m_calcCondition.m_shearPosition;
    h.m_shearDistance = h.m_shearPosition == 1 ? l2 - C / 2 : l2;
    const double l2s = h.m_shearDistance;
    h.m_weightMoment = l2 * l2 * gammaC * C / 2;
    h.m_weightShear = C * l2s * gammaC;
    h.m_loadedWidth = caseData.m_stable.m_loadWidth;

    reactionOnHeel(input, kind, caseData, h);
    h.m_reactionLoad = h.m_reactionForce / b5;
    h.m_reactionMoment = h.m_reactionLoad * l2 * l2 / 2;
    h.m_reactionShear = h.m_reactionLoad * l2s;

    const double hw1 = caseData.m_waterPressure.m_backDepth;
    const double hw2 = caseData.m_waterPressure.m_frontDepth;
    h.m_backDepth = hw1;
    h.m_frontDepth = hw2;
    h.m_upliftRoot = gammaW * (hw1 * (B - b5) + hw2 * b5) / B;
    h.m_upliftForce = (h.m_upliftRoot + hw1 * gammaW) * b5 / 2;
    h.m_upliftLoad = h.m_upliftForce / b5;
    h.m_upliftMoment = h.m_upliftLoad * l2 * l2 / 2;
    h.m_upliftShear = h.m_upliftLoad * l2s;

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
    rows.push_back(verticalRow(reactionRow(), -h.m_reactionShear, -h.m_reactionMoment));
    h.m_hasUplift = condition.m_uplift != 0 ? 1 : 0;
    if (h.m_hasUplift)
        rows.push_back(verticalRow(upliftRow(), -h.m_upliftShear, -h.m_upliftMoment));
    h.m_hasSurcharge = loads.surcharge > 0 ? 1 : 0;
    if (h.m_hasSurcharge)
        rows.push_back(spread(surchargeRow(), loads.surcharge / b5));
    storeRows(h.m_total, h.m_totalCount, rows);

    const CTotal &sum = h.m_total[h.m_totalCount - 1];
    finishSection(h, sum.m_mx, sum.m_v, input.m_rodData[3], input.m_rodData[5], input, kind);
}

void wallRootSection(const CInputData &input, int kind, const CCondition &condition, const CCaseData &caseData,
                     const HeelLoads &loads, const CHeel &root, CHeel &h)
{
    const double B = input.m_shape.m_B;
    const double b5 = input.m_shape.m_b5;
    const double C = input.m_shape.m_C;
    const double l2 = input.m_shape.m_L2;
    const double gammaC = input.m_weight.m_gammaC;
    const double gammaW = input.m_weight.m_gammaW;

    h.Clear();
    geometry(input, h);
    h.m_weightMoment = b5 * b5 * gammaC * C / 2;
    h.m_weightShear = C * gammaC * b5;

    h.m_reactionType = root.m_reactionType;
    h.m_reactionRoot = root.m_reactionRoot;
    h.m_reactionHeel = root.m_reactionHeel;
    h.m_loadedWidth = root.m_loadedWidth;
    h.m_reactionForce = root.m_reactionForce;
    const double q2 = h.m_reactionHeel;
    const double q3 = h.m_reactionRoot;
    const double x = h.m_loadedWidth;
    switch (h.m_reactionType) {
    case 0:
    case 2:
    case 5:
        h.m_reactionArm = armOrZero((2 * q2 + q3) * b5, 3 * (q2 + q3));
        break;
    case 1:
        h.m_reactionArm = (x - B + b5) / 3;
        break;
    case 3:
        h.m_reactionArm = b5 - x / 3;
        break;
    case 6:
        h.m_reactionArm = b5 / 2;
        break;
    default:
        break;
    }
    h.m_reactionMoment = h.m_reactionForce * h.m_reactionArm;
    h.m_reactionShear = h.m_reactionForce;

    const double hw1 = caseData.m_waterPressure.m_backDepth;
    const double hw2 = caseData.m_waterPressure.m_frontDepth;
    h.m_backDepth = hw1;
    h.m_upliftRoot = root.m_upliftRoot;
    h.m_upliftForce = root.m_upliftForce;
    const double u3 = h.m_upliftRoot;
    if (hw1 + hw2 > 0)
        h.m_upliftArm = armOrZero((2 * hw1 * gammaW + u3) * b5, 3 * (hw1 * gammaW + u3));
    h.m_upliftMoment = h.m_upliftForce * h.m_upliftArm;
    h.m_upliftShear = h.m_upliftForce;

    const double xh = B - b5;
    std::vector<CTotal> rows;
    h.m_hasWeight = condition.m_bodyWeight != 0 ? 1 : 0;
    if (h.m_hasWeight)
        rows.push_back(verticalRow(bodyWeightRow(), h.m_weightShear, b5 / 2, h.m_weightMoment));
    h.m_hasSoil = condition.m_soilWeight != 0 ? 1 : 0;
    if (h.m_hasSoil) {
        const double arm = loads.soilCentroid - xh;
        rows.push_back(verticalRow(soilWeightRow(), loads.soilWeight, arm, loads.soilWeight * arm));
    }
    h.m_hasEarth = loads.hasEarth ? 1 : 0;
    if (h.m_hasEarth) {
        const double arm = 2 * b5 / 3;
        rows.push_back(verticalRow(earthRow(), loads.earthVertical, arm, loads.earthVertical * arm));
    }
    rows.push_back(verticalRow(reactionRow(), -h.m_reactionForce, h.m_reactionArm, -h.m_reactionMoment));
    h.m_hasUplift = condition.m_uplift != 0 ? 1 : 0;
    if (h.m_hasUplift)
        rows.push_back(verticalRow(upliftRow(), -h.m_upliftForce, h.m_upliftArm, -h.m_upliftMoment));
    h.m_hasSurcharge = loads.surcharge > 0 ? 1 : 0;
    if (h.m_hasSurcharge)
        rows.push_back(verticalRow(surchargeRow(), loads.surcharge, loads.surchargeMoment / loads.surcharge,
                                   loads.surchargeMoment));
    storeRows(h.m_total, h.m_totalCount, rows);
    const CTotal &sum = h.m_total[h.m_totalCount - 1];

    h.m_cantileverMoment = sum.m_mx;
    h.m_equivalentLoad = 2 * sum.m_mx / (b5 * b5);
    h.m_sideRatio = std::max(l2, b5) / std::min(l2, b5);
    double M = sum.m_mx;
    if (h.m_sideRatio <= 4.0 && input.m_calcCondition.m_heelMethod == 1) {
        h.m_section = 3;
        if (l2 < b5) {
            h.m_shortSide = l2;
            h.m_longSide = b5;
            h.m_coefficient = LookupSlabCoefficient(h.m_sideRatio, false);
        } else {
            h.m_shortSide = b5;
            h.m_longSide = l2;
            h.m_coefficient = LookupSlabCoefficient(h.m_sideRatio, true);
        }
        h.m_plateMoment = h.m_coefficient * h.m_shortSide * h.m_shortSide * h.m_equivalentLoad;
        M = h.m_plateMoment;
    } else {
        h.m_section = 2;
    }
    finishSection(h, M, sum.m_v, input.m_rodData[2], input.m_rodData[4], input, kind);
}

}

std::vector<CBlock> HeelSoilBlocks(const CBlock *blocks, int count, double xh)
{
    std::vector<CBlock> kept;
    kept.reserve(2 * static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        const CBlock &b = blocks[i];
        const double first = b.m_corner[0].m_x;
        const double second = b.m_corner[1].m_x;
        if (first >= xh) {
            kept.push_back(b);
        } else if (second <= xh) {
            continue;
        } else if (b.m_type == CBlock::Rectangle) {
            CBlock cut = blockLike(b);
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
    for (int kind = Normal; kind <= Seismic; ++kind)
        for (int i = 0; i < caseCount(input, kind); ++i) {
            const int entry = kind * 3 + i;
            CalcHeelCase(input, kind, input.m_condition[entry], calcData.m_caseData[entry]);
        }
}

}
