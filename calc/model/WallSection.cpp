/*
 * Computes the forces in the vertical wall at two cuts and passes them to the shared stress step.
 * boxRootSection treats the overhang l1 as a horizontal strip loaded by earth, water and inertia,
 * while baseRootSection takes the full wall height above the slab. Both start with startSection,
 * add a row for each load that is switched on and present, and end in finishSection, which stores
 * the rows and computes stresses from the last one. Heights in the source records count from the
 * underside of the base slab, so C is taken off to get arms above the wall root.
 */
#include "calc/model/WallSection.h"

#include "calc/model/MemberRows.h"
#include "calc/model/StudyCases.h"

#include <cmath>
#include <vector>

namespace members {

namespace {

// Pressure on the wall face taken by the box-root section: intensity at the
// wall root and the resultants above and below the back water, horizontal.
struct FacePressure {
    double p3 = 0;
    double p1 = 0;
    double p2 = 0;
};

// Factor for the horizontal part of a force inclined by delta + alpha, both in degrees: 20 and 10
// give 0.866.
double cosine(double delta, double alpha)
{
    return std::cos((delta + alpha) * pi() / 180);
}

// Intensity at the bottom of the face, or at the water level when nothing
// lies below the water.
double rootIntensity(const CSoilStrength &s, bool atWater)
{
    return atWater ? s.m_pWater : s.m_pBottom;
}

// Picks the record by the method stored with the face and by the kind of case. A missing record or
// an unlisted method leaves the three values at 0, so the earth load becomes 0 without an error.
FacePressure facePressure(const CSoilPressure &face, int kind, double h)
{
    FacePressure f;
    const int method = kind == Seismic ? face.m_seismicMethod : face.m_normalMethod;
    if (method == CSoilPressure::TrialWedge) {
        if (const CTryWedge *w = face.m_tryWedge.get()) {
            f.p3 = 2 * w->m_p / h;
            // The wedge has a single resultant with no split at the water level. p2 stays 0, and
            // p1 + p2 is still the whole force.
            f.p1 = w->m_ph;
        }
    } else if (kind == Normal && method == CSoilPressure::AtRest) {
        if (const CRestSoil *r = face.m_rest.get()) {
            // Taken over without a cosine, unlike the Coulomb branch below, where the force is
            // inclined to the wall.
            f.p3 = r->m_strength.m_pBottom;
            f.p1 = r->m_strength.m_upperForce;
            f.p2 = r->m_strength.m_lowerForce;
        }
    } else if (kind == Normal && method == CSoilPressure::Active) {
        if (const CCoulombSoil *r = face.m_coulomb.get()) {
            const double c = cosine(r->m_delta, r->m_alpha);
            f.p3 = r->m_strength.m_pBottom * c;
            f.p1 = r->m_strength.m_upperForce * c;
            f.p2 = r->m_strength.m_lowerForce * c;
        }
    } else if (kind == Seismic && method == CSoilPressure::Active) {
        if (const CActivePressureE *r = face.m_activeE.get()) {
            const double c = cosine(r->m_delta, r->m_alpha);
            // A lower force of practically zero means that nothing lies below the water, so the
            // intensity is read at the water level. The tolerance absorbs rounding in the computed
            // force.
            const bool atWater = std::fabs(r->m_strength.m_lowerForce) < 0.0001;
            f.p3 = rootIntensity(r->m_strength, atWater) * c;
            f.p1 = r->m_strength.m_upperForce * c;
            f.p2 = r->m_strength.m_lowerForce * c;
        }
    } else if (kind == Seismic && method == CSoilPressure::AtRest) {
        if (const CRestSoilE *r = face.m_restE.get()) {
            const double cE = cosine(r->m_active.m_delta, r->m_active.m_alpha);
            const double cN = cosine(r->m_coulomb.m_delta, r->m_coulomb.m_alpha);
            // Decided once from the seismic active record and used for the three terms, so that
            // they refer to the same point on the wall.
            const bool atWater = std::fabs(r->m_active.m_strength.m_lowerForce) < 0.0001;
            // At-rest pressure plus the rise of the active pressure from the normal to the seismic
            // state. With 20 at rest and horizontal parts of 15 seismic and 12 normal the result
            // is 23.
            f.p3 = rootIntensity(r->m_rest.m_strength, atWater) + cE * rootIntensity(r->m_active.m_strength, atWater) -
                   cN * rootIntensity(r->m_coulomb.m_strength, atWater);
            f.p1 = r->m_upperForce;
            f.p2 = r->m_lowerForce;
        }
    }
    return f;
}

// Horizontal row acting at height y with My = H·y.
CTotal horizontalRow(const std::string &name, double h, double y)
{
    // The qualified name reaches the four-argument function of members. Inside this unnamed
    // namespace the plain name finds just the overload defined here, which hides the outer one.
    return members::horizontalRow(name, h, y, h * y);
}

// Horizontal row with its moment given; the arm follows from it.
CTotal momentRow(const std::string &name, double h, double my)
{
    // No force leaves the arm 0 instead of 0/0.
    return members::horizontalRow(name, h, h != 0 ? my / h : 0, my);
}

// Weight and Σ W·y of the wall blocks, block 0 (the base slab) left out.
void wallBlocks(const CBodyWeight &body, double &weight, double &momentY)
{
    // Both results are reset first, so a null block array or a count below 2 gives 0 for each.
    weight = 0;
    momentY = 0;
    for (int i = 1; i < body.m_count && body.m_blocks; ++i) {
        weight += body.m_blocks[i].m_weight;
        momentY += body.m_blocks[i].m_my;
    }
}

void finishSection(CTatekabe &t, const std::vector<CTotal> &rows, double depth, const CInputData &input, int kind)
{
    storeRows(t.m_total, t.m_totalCount, rows);
    // No load row means no sum to read. The section is marked as not computed and the stress step
    // is skipped.
    if (t.m_totalCount == 0) {
        t.m_computed = 0;
        return;
    }
    const CTotal &sum = t.m_total[t.m_totalCount - 1];
    // Bending comes from My and shear from H of the sum row. The callers fill unit system and
    // position in m_stress before they get here.
    calcStress(t.m_stress, sum.m_my, sum.m_h, depth, t.m_rodData, input, kind);
    t.m_computed = 1;
}

// The case's water depths and their heights above the wall root (the top
// of the base slab), not below 0.
struct WallWater {
    // The raw depths are kept beside the heights because the base-slab section compares them with
    // C before it adds a water row.
    double hw1;
    double hw2;
    double a2; // back water above the wall root
    double hf; // front water above the wall root
};

WallWater wallWater(const CCaseData &caseData, double C)
{
    const double hw1 = caseData.m_waterPressure.m_backDepth;
    const double hw2 = caseData.m_waterPressure.m_frontDepth;
    // With C = 0.5, a back depth of 2.5 leaves 2.0 above the wall root, and a front depth of 0.3
    // leaves 0 rather than -0.2.
    return {hw1, hw2, hw1 - C > 0 ? hw1 - C : 0, hw2 - C > 0 ? hw2 - C : 0};
}

// A cleared section with its number, bars, γw and the copied options.
void startSection(CTatekabe &t, CTatekabe::Section section, const CRodData &rods, const CInputData &input)
{
    // Clearing has to come first, as it would wipe the fields set below. The callers later set
    // just the load flags for rows they add.
    t.Clear();
    t.m_section = static_cast<int>(section);
    t.m_waterWeight = input.m_weight.m_gammaW;
    t.m_useFrontWater = input.m_calcCondition.m_frontWater;
    t.m_rootPressureMode = input.m_calcCondition.m_rootPressure;
    t.m_rodData = rods;
}

void boxRootSection(const CInputData &input, const CBodyWeight &body, int kind, const CCondition &condition,
                    const CCaseData &caseData, CTatekabe &t)
{
    const CShape &shape = input.m_shape;
    const CCalcCondition &options = input.m_calcCondition;
    const double C = shape.m_C;
    const double h = shape.m_H2;
    const double l1 = shape.m_L1;
    const double gammaW = input.m_weight.m_gammaW;
    const WallWater water = wallWater(caseData, C);
    const double a2 = water.a2, hf = water.hf;

    startSection(t, CTatekabe::Section::BodyRoot, input.m_rodData[CInputData::WallAtBoxRoot], input);
    t.m_slabThickness = C;
    t.m_frontDepth = water.hw2;
    t.m_backHeight = a2;
    t.m_wallHeight = h;
    t.m_overhang = l1;

    const FacePressure f = facePressure(caseData.m_soilPressure[1], kind, h);
    t.m_rootIntensity = f.p3;
    t.m_upperPressure = f.p1;
    t.m_lowerPressure = f.p2;

    const bool front = options.m_frontWater != 0;
    // Both loads stay 0 for a pressure mode that neither branch names.
    double P = 0;
    double Pw = 0;
    if (options.RootPressureMode() == CCalcCondition::RootPressure::AtRoot) {
        // The intensity at the wall foot acts over the whole overhang: 30 over l1 = 0.6 gives 18.
        P = f.p3 * l1;
        Pw = front ? gammaW * (a2 - hf) * l1 : gammaW * a2 * l1;
    } else if (options.RootPressureMode() == CCalcCondition::RootPressure::Mean) {
        // The total force is averaged over the height h before it is applied to l1. A triangle
        // with 30 at the foot and h = 3 has the force 45, and 45 * 0.6 / 3 = 9, half of the AtRoot
        // value.
        P = (f.p1 + f.p2) * l1 / h;
        // The same averaging for water, where the triangles on the two sides are subtracted. With
        // gammaW = 10, a2 = 2, hf = 1, h = 3 and l1 = 0.6 the load is 10 * 3 * 0.6 / 6 = 3.
        Pw = front ? gammaW * (a2 * a2 - hf * hf) * l1 / (2 * h) : gammaW * a2 * a2 * l1 / (2 * h);
    }
    t.m_earthLoad = P;
    t.m_waterLoad = Pw;

    std::vector<CTotal> rows;
    if (kind == Seismic && condition.m_bodyWeight != 0) {
        double weight, momentY;
        wallBlocks(body, weight, momentY);
        // The inertia of the whole wall is shared evenly over h, and the strip takes l1 / h of it.
        // With kh = 0.2, weight 60, h = 3 and l1 = 0.6 the force is 2.4, and its moment at l1 / 2
        // is 0.72.
        rows.push_back(horizontalRow(bodyWeightRow(), input.m_intensity.m_kh * weight * l1 / h, l1 / 2));
        t.m_hasInertia = 1;
    }
    if (condition.m_earthPressure != 0) {
        rows.push_back(horizontalRow(earthRow(), P, l1 / 2));
        t.m_hasEarth = 1;
    }
    // When front water balances or outweighs the back water, no row is added, although m_waterLoad
    // keeps the computed value.
    if (condition.m_waterPressure != 0 && Pw > 0) {
        rows.push_back(horizontalRow(waterRow(), Pw, l1 / 2));
        t.m_hasWater = 1;
    }

    const double z = options.m_sectionHeight;
    // The thickness tapers from b2 + b3 + b4 at the foot to b3 at height h. With 0.1, 0.3 and 0.2,
    // h = 3 and z = 1 it is 0.3 + 0.3 * 2 / 3 = 0.5.
    const double depth = shape.m_b3 + (shape.m_b2 + shape.m_b4) * (h - z) / h;
    t.m_stress.m_unitSystem = input.m_unitSystem;
    t.m_stress.m_position = kind == Normal ? z : 0;
    finishSection(t, rows, depth, input, kind);
}

// Earth-pressure row at the base-slab root; false when the method gives none.
bool earthRowAtBase(const CInputData &input, int kind, const CSoilPressure &face, CTotal &row)
{
    const CShape &shape = input.m_shape;
    const double C = shape.m_C;
    using EarthMethod = CSoilData::EarthMethod;
    // The method comes from the soil data here, not from the pressure record as in facePressure.
    // The row is written only on the paths that return true.
    const EarthMethod method = input.m_soilData.MethodOf(kind);
    if (method == EarthMethod::AtRest) {
        if (kind == Normal) {
            const CRestSoil *r = face.m_rest.get();
            if (!r)
                return false;
            const CSoilStrength &s = r->m_strength;
            // One row stands for both parts, so its arm is the force-weighted mean height less C.
            // With 30 at 2.0, 20 at 1.0 and C = 0.5 the arm is 80 / 50 - 0.5 = 1.1. A zero sum
            // gets arm 0 instead of a division by 0.
            const double H = s.m_upperForce + s.m_lowerForce;
            const double y =
                H != 0 ? (s.m_upperPoint.m_y * s.m_upperForce + s.m_lowerPoint.m_y * s.m_lowerForce) / H - C : 0;
            row = horizontalRow(earthRow(), H, y);
        } else {
            const CRestSoilE *r = face.m_restE.get();
            if (!r)
                return false;
            row = horizontalRow(earthRow(), r->m_force, r->m_resultantHeight - C);
        }
        return true;
    }
    if (method == EarthMethod::Coulomb) {
        // Either record is read through CCoulombSoil, so one formula serves both kinds. The cast
        // keeps a null pointer null, and the check below covers both.
        const CCoulombSoil *r = kind == Seismic ? static_cast<const CCoulombSoil *>(face.m_activeE.get())
                                                : face.m_coulomb.get();
        if (!r)
            return false;
        const CSoilStrength &s = r->m_strength;
        const double c = cosine(r->m_delta, r->m_alpha);
        const double H = (s.m_upperForce + s.m_lowerForce) * c;
        // The moment is summed part by part about the slab top, and momentRow derives the arm from
        // it.
        const double My = c * ((s.m_upperPoint.m_y - C) * s.m_upperForce + (s.m_lowerPoint.m_y - C) * s.m_lowerForce);
        row = momentRow(earthRow(), H, My);
        return true;
    }
    if (method == EarthMethod::TrialWedge) {
        const CTryWedge *w = face.m_tryWedge.get();
        if (!w)
            return false;
        row = horizontalRow(earthRow(), w->m_ph, w->m_actionPoint.m_y - C);
        row.m_v = w->m_pv;
        // The vertical part acts about the middle of the wall's foot. With b1 = 1.0 and a foot 0.6
        // thick the middle is at 1.3, so an action point at x = 1.6 gives an arm of 0.3.
        row.m_x = w->m_actionPoint.m_x - (shape.m_b1 + (shape.m_b2 + shape.m_b3 + shape.m_b4) / 2);
        row.m_mx = row.m_x * row.m_v;
        row.m_hasV = 1;
        row.m_hasX = 1;
        row.m_hasMx = 1;
        return true;
    }
    return false;
}

void baseRootSection(const CInputData &input, const CBodyWeight &body, int kind, const CCondition &condition,
                     const CCaseData &caseData, CTatekabe &t)
{
    const CShape &shape = input.m_shape;
    const CCalcCondition &options = input.m_calcCondition;
    const double C = shape.m_C;
    const double gammaW = input.m_weight.m_gammaW;
    const WallWater water = wallWater(caseData, C);
    const double hw1 = water.hw1, hw2 = water.hw2, a2 = water.a2, hf = water.hf;

    startSection(t, CTatekabe::Section::BaseSlabRoot, input.m_rodData[CInputData::WallAtBaseRoot], input);

    std::vector<CTotal> rows;
    if (kind == Seismic && condition.m_bodyWeight != 0) {
        double weight, momentY;
        wallBlocks(body, weight, momentY);
        const double kh = input.m_intensity.m_kh;
        const double H = kh * weight;
        // momentY counts from the underside of the slab, so C * H moves the moment up to the slab
        // top. With kh = 0.2, weight 60, momentY 120 and C = 0.5, H is 12 and the moment is 24 - 6
        // = 18, an arm of 1.5.
        rows.push_back(momentRow(bodyWeightRow(), H, kh * momentY - C * H));
        t.m_hasInertia = 1;
    }
    if (condition.m_earthPressure != 0) {
        CTotal row;
        // A method without a record adds no row and leaves the earth flag unset, even though the
        // load is switched on.
        if (earthRowAtBase(input, kind, caseData.m_soilPressure[1], row)) {
            rows.push_back(row);
            t.m_hasEarth = 1;
        }
    }
    if (condition.m_waterPressure != 0) {
        if (hw1 > C) {
            // Triangular water pressure has its resultant at a third of its height: gammaW = 10
            // and a2 = 2 give 20 at 0.667.
            rows.push_back(horizontalRow(backWaterRow(), gammaW * a2 * a2 * 0.5, a2 / 3));
            t.m_hasWater = 1;
        }
        if (options.m_frontWater != 0 && hw2 > C) {
            // Negative because front water pushes against the loads from the back. It has a row of
            // its own here instead of being netted as in the box-root section.
            rows.push_back(horizontalRow(frontWaterRow(), -gammaW * hf * hf * 0.5, hf / 3));
            t.m_hasWater = 1;
        }
    }

    t.m_stress.m_unitSystem = input.m_unitSystem;
    t.m_stress.m_position = 0;
    finishSection(t, rows, shape.m_b2 + shape.m_b3 + shape.m_b4, input, kind);
}

}

// The two sections share inputs but neither reads the other's result, so their order is free.
void CalcWallCase(const CInputData &input, const CBodyWeight &body, int kind, const CCondition &condition,
                  CCaseData &caseData)
{
    boxRootSection(input, body, kind, condition, caseData, caseData.m_tatekabe[0]);
    baseRootSection(input, body, kind, condition, caseData, caseData.m_tatekabe[1]);
}

void CalcWallSection(const CInputData &input, CCalcData &calcData)
{
    // The body blocks are shared by the cases, so they have to be filled before this loop runs.
    for (const studycases::Slot c : studycases::used(input.m_caseCount))
        CalcWallCase(input, calcData.m_bodyWeight, c.kind, input.m_condition[c.entry], calcData.m_caseData[c.entry]);
}

}
