// The calculation report: copies of the document's input, results and unit
// texts, and the chapter writers that turn them into the report source file
// and its DXF figures.
#pragma once

#include "calc/model/CCalcData.h"
#include "calc/model/CDoublePoint.h"
#include "calc/model/CInputData.h"
#include "calc/model/CScaling.h"
#include "calc/model/CUnitString.h"
#include "calc/report/COrvinFile.h"

#include <string>
#include <vector>

class CDxfOut;

class COutOrvin
{
public:
    COutOrvin();
    COutOrvin(const COutOrvin &) = delete;
    COutOrvin &operator=(const COutOrvin &) = delete;
    virtual ~COutOrvin();

    // Writes the report source file and its figures into the folder; returns
    // the file's path, empty when the file cannot be created. A write error
    // raises platform::ArchiveException.
    std::string WriteReport(const std::string &fileName, const std::string &folder);

    //----- chapters

    void WriteDesignConditions();
    // Chapter 2: self weight, soil weights, earth pressure, water pressure,
    // uplift and surcharge.
    void WriteLoadCalculation();
    // Chapter 3 (COutOrvinStability.cpp) and chapter 4 (COutOrvinMembers.cpp).
    void WriteStability();
    void WriteMemberCalculation();

    //----- chapter 2: self weight and soil weights

    void WriteBodyWeight();
    void WriteSoilWeights();
    // "常時荷重ケース%d(%s)" or "地震時荷重ケース%d(%s)", without the
    // parentheses when the case has no name; group 0 normal, 1 seismic.
    std::string CaseTitle(int group, int index) const;
    void WriteWeightTable(const CBodyWeight &weight);
    std::string DrawBodyFigure(const std::string &folder, const std::string &fileName);
    std::string DrawSoilFigure(const std::string &folder, const std::string &fileName, const CSoilWeight &soil);

    //----- chapter 2: earth pressure, water pressure, uplift and surcharge
    // (COutOrvinEarthPressure.cpp, COutOrvinEarthFigures.cpp, COutOrvinWater.cpp)

    // Section "土圧の計算": every case, both faces, by the faces' methods.
    void WriteEarthPressure();
    // Trial wedge: table of the governing wedge and the derivation of P, Ph, Pv.
    void WriteWedgeResult(const CTryWedge &wedge);
    // Active failure angle of a normal and of a seismic case.
    void WriteFailureAngle(const CCoulombSoil &coulomb);
    void WriteSeismicFailureAngle(const CActivePressureE &active);
    // Coulomb coefficient K_A.
    void WriteActiveCoefficient(const CCoulombSoil &coulomb);
    // k'h, theta' and K_AE1, K_AE2 of a seismic active record.
    void WriteSeismicCoefficient(const CActivePressureE &active);
    // The surcharge and soil above the face top converted into q.
    void WriteConvertedSurcharge(const CConvertedSoil &converted);
    // P_oE1 and P_oE2 of the seismic pressure at rest.
    void WriteRestPressureE(const CRestSoilE &rest);

    // Figures of the earth-pressure section; each returns the file's path,
    // empty when the figure could not be drawn. Face 0 is the virtual back
    // face, 1 the wall's back face.
    std::string DrawConvertedSoilFigure(const std::string &folder, const std::string &fileName,
                                        const CConvertedSoil &converted);
    std::string DrawPressureFigure(const std::string &folder, const std::string &fileName,
                                   const CSoilStrength &strength, int face);
    std::string DrawWedgeFigure(const std::string &folder, const std::string &fileName, const CTryWedge &wedge);
    // Table of the soil and surcharge blocks converted into q.
    void WriteConvertedSoilTable(const CConvertedSoil &converted);
    // Intensity and resultant tables; suffix "", "E" or "N" in the labels;
    // listing 1 lists the unit weights and heights first.
    void WritePressureTables(const CSoilStrength &strength, const std::string &suffix, int listing);

    // Sections "水圧の計算", "揚圧力の計算" and "載荷重の計算".
    void WriteWaterPressure();
    void WriteWaterPressureTable(const CWaterPressure &water);
    void WriteUplift();
    void WriteUpliftTable(const CUpLift &uplift);
    std::string DrawUpliftFigure(const std::string &folder, const std::string &fileName);
    void WriteSurcharge();
    void WriteSurchargeTable(const CCalcOverLoad loads[4]);

    //----- chapter 3: stability (COutOrvinStability.cpp)

    void WriteLoadTable(const CCaseData &data);
    void WriteEccentricity(const CStable &stable, int check);
    void WriteOverturningCheck(const CStable &stable);
    void WriteSliding(const CStable &stable);
    void WriteBearing(const CStable &stable, int check);
    void WriteOverhangLoads(const CCenter &center);
    void WriteStabilitySummary();
    // The uniform subgrade reaction with the culvert section (method 2).
    void WriteBoxReaction(const CCalcReaction &reaction);
    std::string DrawBoxFigure(const std::string &folder, const std::string &fileName);

    //----- chapter 4: members (COutOrvinMembers.cpp)

    void WriteMemberCases();
    void WriteWallSection(const CTatekabe &wall, int scope);
    void WriteToeSection(const CFront &toe, int scope);
    void WriteHeelSection(const CHeel &heel, int scope);
    // A section's load table: the stability table's layout, fixed formats.
    void WriteMemberLoadTable(int count, const CTotal *rows);
    void WriteStressBlock(const CCalcStress &stress);
    void WriteStressTable(const CCalcStress &stress);
    void WriteStressSummary();

    //----- helpers shared by the chapters

    // "○" for a non-zero flag, "×" for 0.
    static const std::string &FlagMark(int flag);
    // The value formatted without the rounding bias, right-aligned to the width.
    static std::string FormatRight(int width, const std::string &format, double value);
    // The wall outline of the report figures as (x, -z) points: toe end at the
    // base, toe-slab top at the toe end, front foot of the wall, wall top front
    // and back, back foot, heel-slab top and heel end at the base.
    void MakeWallOutline(CDoublePoint points[8]) const;
    // Starts a figure of the wall: extents 1400 by height, text height 20,
    // the scaling fitted into rect (centred, y upward) with the wall outline
    // as its first polyline, whose index is returned.
    int StartWallFigure(CDxfOut &dxf, CScaling &scaling, int height, const CScaling::RECT &rect) const;

    //----- figures of chapter 1 (return the path; empty when the figure failed)

    std::string DrawSectionFigure(const std::string &folder, const std::string &fileName);
    std::string DrawBackfillFigure(const std::string &folder, const std::string &fileName);

    bool m_chartShown = false;
    CUnitString m_unitString;
    int m_externalLeading = 0;
    CCalcData m_calcData;
    CInputData m_inputData;
    COrvinFile m_file;

private:
    void WriteUnitWeights();
    void WriteAllowableStresses();
    void WriteWaterLevels();
    void WriteEnteredLevels(const std::vector<int> &cases);
    void WriteSurcharges();
    void WriteSurchargeTable(int group);
    void WriteSoilConstants();
    void WriteSeismicCoefficients();
    void WriteStabilityAllowables();
    void WriteStudyCases();
};
