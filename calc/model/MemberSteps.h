// The member steps (vertical wall, toe slab, heel slab) as the calculation
// driver runs them after the stability step.
#pragma once

#include "calc/model/CMarloCalc.h"

#include <vector>

class CMarloDoc;

namespace members {

// Wall, toe and heel in that order on the document's input and results.
void CalcMemberSections(CMarloDoc &doc);

// The driver's member steps: wall, toe and heel, in that order.
std::vector<CMarloCalc::MemberStep> DefaultMemberSteps();

}
