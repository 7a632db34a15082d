// Shared pieces of the member section steps (wall, toe and heel): the row
// names of their load tables, building a table with its sum row, and filling
// the reinforced-concrete check of a section.
#pragma once

#include "calc/model/CCalcStress.h"
#include "calc/model/CInputData.h"
#include "calc/model/CRodData.h"
#include "calc/model/CTotal.h"
#include "calc/model/StudyCases.h"

#include <memory>
#include <string>
#include <vector>

namespace members {

using studycases::Kind;
using studycases::Normal;
using studycases::Seismic;

// Row names of the member load tables (CP932).
const std::string &bodyWeightRow();   // "躯体自重"
const std::string &earthRow();        // "土圧"
const std::string &waterRow();        // "水圧"
const std::string &backWaterRow();    // "背面水圧"
const std::string &frontWaterRow();   // "前面水圧"
const std::string &reactionRow();     // "地盤反力"
const std::string &upliftRow();       // "揚圧力"
const std::string &soilWeightRow();   // "土砂自重"
const std::string &surchargeRow();    // "載荷重"

// π as the calculation takes it.
double pi();

// Replaces a section's table by the given rows and a sum row (arm flag 0);
// no rows leave the table null with count 0.
void storeRows(std::unique_ptr<CTotal[]> &table, int &count, const std::vector<CTotal> &rows);

// Section check of a member strip 1 m wide: moment M and shear S per metre
// run in the input units, total depth in m, the bar arrangement used, the
// calculation conditions' method and the allowable stresses of the case kind;
// everything converted to the stress units (N, mm or kgf, cm), then Calc.
void calcStress(CCalcStress &stress, double moment, double shear, double depth, const CRodData &rods,
                const CInputData &input, int kind);

}

namespace members {

// num / den, or 0 where den is 0: the arm of a load that is itself 0.
double armOrZero(double num, double den);

// Row of a vertical load with its moment about the section (x flagged or not).
CTotal verticalRow(const std::string &name, double v, double mx);
CTotal verticalRow(const std::string &name, double v, double x, double mx);
// Row of a horizontal load H at height y with its moment My, all three flagged.
CTotal horizontalRow(const std::string &name, double h, double y, double my);

}
