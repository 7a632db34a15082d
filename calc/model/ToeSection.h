// Section forces and stresses of the toe slab: the base-slab overhang l2 at
// the root on the box, and the toe b1 at the wall root as a cantilever or as
// a plate fixed on two edges, for every study case.
#pragma once

#include "calc/model/CCalcData.h"
#include "calc/model/CCaseData.h"
#include "calc/model/CCondition.h"
#include "calc/model/CInputData.h"

namespace members {

// The toe step of the calculation: normal cases, then seismic cases, each
// writing both CFront entries of its case. Reads the case's stability
// results, box reaction and water depths. A wall without toe (b1 <= 0)
// leaves both entries cleared (section 0), as nothing is shown for it.
void CalcToeSection(const CInputData &input, CCalcData &calcData);

// One study case of a kind (Normal or Seismic) with its load switches.
void CalcToeCase(const CInputData &input, int kind, const CCondition &condition, CCaseData &caseData);

}
