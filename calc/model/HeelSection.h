// Section forces and stresses of the heel slab: the base-slab overhang l2 at
// the root on the box, and the heel b5 at the wall root as a cantilever or as
// a plate fixed on two edges, for every study case.
#pragma once

#include "calc/model/CBlock.h"
#include "calc/model/CCalcData.h"
#include "calc/model/CCaseData.h"
#include "calc/model/CCondition.h"
#include "calc/model/CInputData.h"

#include <vector>

namespace members {

// The heel step of the calculation: normal cases, then seismic cases, each
// writing both CHeel entries of its case. Reads the case's stability
// results, box reaction, soil blocks, Coulomb record of the virtual back
// face and water depths. Without heel (b5 <= 0, which the shape check
// refuses) both entries stay cleared.
void CalcHeelSection(const CInputData &input, CCalcData &calcData);

// One study case of a kind (Normal or Seismic) with its load switches.
void CalcHeelCase(const CInputData &input, int kind, const CCondition &condition, CCaseData &caseData);

// The soil blocks that rest on the heel, whose wall root lies at xh: blocks
// whose first corner lies at or beyond xh whole, blocks crossing xh cut there,
// the others left out.
std::vector<CBlock> HeelSoilBlocks(const CBlock *blocks, int count, double xh);

}
