// The member steps (vertical wall, toe slab, heel slab) as the calculation
// driver runs them after the stability step.
#pragma once

class CMarloDoc;

namespace members {

// Wall, toe and heel in that order on the document's input and results.
void CalcMemberSections(CMarloDoc &doc);

// Adds the member steps to the driver's list once; later calls do nothing.
void RegisterMemberSteps();

}
