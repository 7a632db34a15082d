// Section forces and stresses of the vertical wall: at the root on the box
// (a horizontal cantilever of the overhang l1) and at the base-slab root (a
// vertical cantilever of height H2), for every study case.
#pragma once

#include "calc/model/CCalcData.h"
#include "calc/model/CCaseData.h"
#include "calc/model/CCondition.h"
#include "calc/model/CInputData.h"

namespace members {

// The wall step of the calculation: normal cases, then seismic cases, each
// writing both CTatekabe entries of its case. Reads the case's earth-pressure
// records of the wall face, its water depths and the body blocks.
void CalcWallSection(const CInputData &input, CCalcData &calcData);

// One study case of a kind (Normal or Seismic) with its load switches.
void CalcWallCase(const CInputData &input, const CBodyWeight &body, int kind, const CCondition &condition,
                  CCaseData &caseData);

}
