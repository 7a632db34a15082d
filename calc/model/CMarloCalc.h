// The calculation of a breast wall: the driver behind the document's
// calculate command and every step it runs, reading the document's input and
// writing its results. Steps take no part in the user interface except the
// driver's checks and the trial-wedge failure.
#pragma once

#include "calc/model/CDoublePoint.h"

#include <functional>
#include <optional>
#include <vector>

class CActivePressureE;
class CBlock;
class CCalcWater;
class CCalcData;
class CCaseData;
class CCondition;
class CConvertedSoil;
class CCoulombSoil;
class CInputData;
class CMarloDoc;
class CRestSoil;
class CRestSoilE;
class CSoilStrength;
class CSoilWeight;
class CTotal;
class CStable;
class CTryWedge;
class CUpLift;
class CWater;
class CWaterPressure;

class CMarloCalc
{
public:
    // One member step (section forces and stresses of the wall, the toe
    // slab, the heel slab); run after the stability step in list order.
    using MemberStep = std::function<void(CMarloDoc &)>;
    // The member steps the driver runs: wall, then toe, then heel.
    static std::vector<MemberStep> &MemberSteps();

    explicit CMarloCalc(CMarloDoc &doc);

    //----- driver
    // Checks the input, clears the results, runs every step and marks the
    // document calculated. A run stopped by the trial wedge leaves the input
    // as it was before the run and the results not calculated.
    void OnCalculate();

    //----- body blocks, water levels and line geometry
    void CalcWaterLevels();
    // The depth rows the levels give (H1 the total height); the calculated
    // levels too when a record is given.
    static void DeriveWaterDepths(CWater &water, double H1, CCalcWater *levels);
    // Whether every value the result checks judge is a number (stability
    // and the member stresses of the used cases).
    static bool CheckedResultsFinite(const CInputData &in, const CCalcData &out);
    void CalcBodyBlocks();
    // Intersection of the line through p1, p2 with the line through p3, p4;
    // none for parallel or coincident lines.
    static std::optional<CDoublePoint> IntersectLines(CDoublePoint p1, CDoublePoint p2, CDoublePoint p3,
                                                      CDoublePoint p4);
    static std::optional<CDoublePoint> IntersectLinesXY(double x1, double y1, double x2, double y2, double x3,
                                                        double y3, double x4, double y4);

    //----- case weights
    void CalcCaseWeights();
    // Blocks of one case; its two water depths already set.
    void CalcSoilBlocks(CSoilWeight &soilWeight);

    //----- earth-pressure records, failure angles, converted surcharges
    void CalcEarthPressure();
    // cot(ω − β) of the face (0 virtual back face, 1 wall back face); 0 when
    // the formula has no failure angle (see FailureAngleFromCot).
    double CotFailureAngle(int face) const;
    double CotSeismicFailureAngle(int face) const;
    // ω in degrees from cot ω; 0 for a cot of 0 (no failure angle).
    static double FailureAngleFromCot(double cot);
    // kind 0 normal, 1 seismic; caseIndex within the kind. converted.m_angle set.
    void ConvertSurcharge(CConvertedSoil &converted, int face, int kind, int caseIndex);
    void ConvertSurchargeVirtualHorizontal(CConvertedSoil &converted, int kind, int caseIndex);
    void ConvertSurchargeVirtualSlope(CConvertedSoil &converted, int kind, int caseIndex);
    void ConvertSurchargeVirtualThreePart(CConvertedSoil &converted, int kind, int caseIndex);
    void ConvertSurchargeWallHorizontal(CConvertedSoil &converted, int kind, int caseIndex);
    void ConvertSurchargeWallSlope(CConvertedSoil &converted, int kind, int caseIndex);
    void ConvertSurchargeWallThreePart(CConvertedSoil &converted, int kind, int caseIndex);

    //----- earth-pressure distributions
    // False after the trial wedge of a seismic case found no positive pressure.
    bool CalcEarthPressureValues();
    void CalcRestPressure(CRestSoil &face0, CRestSoil &face1, double d);
    void CalcCoulombPressure(CCoulombSoil &face0, CCoulombSoil &face1, double d);
    void CalcSeismicActivePressure(CActivePressureE &face0, CActivePressureE &face1, double d);
    void CalcSeismicRestPressure(CRestSoilE &face0, CRestSoilE &face1, double d);
    // Coulomb active coefficient (angles in degrees, β = 0).
    static double CoulombCoefficient(double phi, double alpha, double delta);
    // Mononobe-Okabe seismic active coefficient (degrees, β = 0); sin(φ − θ)
    // is taken as 0 when φ < θ.
    static double SeismicCoefficient(double phi, double alpha, double delta, double theta);

    //----- trial wedge
    bool SearchTrialWedge(CTryWedge &face0, CTryWedge &face1, double d, const CCondition &condition);
    // One search: the governing wedge of the target record (prepared, with
    // its water depth d) over the trial angles.
    struct WedgeSearch {
        CTryWedge *target;
        double d;
        const CCondition *condition;
    };
    // Runs the searches side by side. Each trial depends only on the
    // prepared record and its angle, so the angles are split into runs
    // that look for their first greatest pressure; joining the runs in
    // angle order keeps the first greatest pressure of the whole search,
    // the wedge the search one angle after the other finds, bit for bit.
    void RunTrialWedgeSearches(const std::vector<WedgeSearch> &searches) const;
    // Off: the searches run one after the other on the calling thread.
    static void SetParallelSearch(bool on);
    // One trial at milliDegrees / 1000 degrees on a working record.
    void EvaluateTrialWedge(CTryWedge &w, int milliDegrees, const CCondition &condition) const;
    // What stays the same over the trials of one search: the crack depth
    // and the angle terms of φ, α and δ.
    struct WedgeConstants {
        double crackDepth;
        double phi;
        double ad;
        double cosPhi;
        double cosAd;
        double sinAd;
    };
    static WedgeConstants TrialWedgeConstants(const CTryWedge &w);
    void EvaluateTrialWedge(CTryWedge &w, int milliDegrees, const CCondition &condition,
                            const WedgeConstants &constants) const;
    void TrialWedgeVirtual(CTryWedge &w, double omega) const;
    void TrialWedgeWall(CTryWedge &w, double omega) const;
    void TrialWedgeLoad(CTryWedge &w, const CCondition &condition) const;
    // Three-part surface height at x (from the toe end).
    double FillHeightAt(double x) const;
    // Three-part surface gradient just right of x.
    double FillGradientAt(double x) const;
    double WallBackHeightAt(double x) const;
    static double FailureLineHeightAt(const CTryWedge &w, double x, double tanOmega);
    CDoublePoint FillPointAtHeel() const;
    // Area of the polygon and its part below the level y = d.
    static void TrialWedgeSubmergedArea(const CDoublePoint *polygon, int count, double d, double &area,
                                        double &areaBelow);

    //----- water pressure, uplift, surcharge
    void CalcWaterPressure();
    void SetWaterPressure(CWaterPressure &water);
    void CalcUplift();
    void SetUplift(CUpLift &upLift);
    void CalcSurcharge();

    //----- stability
    void CalcLoadTables();
    void CalcStability(CCaseData &caseData);
    void CalcBearing(CStable &stable);
    void CalcBoxReaction(CCaseData &caseData);

private:
    // The load rows of one case, in table order, each when the case's switch
    // is on; marks the water and uplift records used.
    std::vector<CTotal> CaseLoadRows(int kind, const CCondition &cond, const CTotal &bodyRow, CCaseData &cd) const;
    // Face geometry shared by the converted surcharges.
    void ConvertLoads(CConvertedSoil &converted, int kind, int caseIndex, double faceX, double right);
    void ConvertThreePart(CConvertedSoil &converted, int face, int kind, int caseIndex);
    void ConvertEmpty(CConvertedSoil &converted, int face, double faceHeight, double faceTopHeight);
    double WedgeTopX(int face, double h, double tanOmega) const;
    void ThreePartSurface(CTryWedge &w, double t, CDoublePoint origin) const;
    void ThreePartCrack(CTryWedge &w, double t) const;
    void TrialWedgeWeight(CTryWedge &w, double t) const;
    void Distribute(CSoilStrength &s, double K, double Kb, double a1, double a2, double q, int submerged) const;

    CMarloDoc &m_doc;
    CInputData &m_in;
    CCalcData &m_out;
};
