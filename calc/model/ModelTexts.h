// Fixed texts of the design model (CP932): messages of the document, the
// design file and the calculation, and the load-table row names.
#pragma once

#include <string>

namespace modeltexts {

// Caption of the design model's message boxes: the program's title.
const std::string &caption();

//----- design file and document

// A design data file of a newer format version is refused.
const std::string &newerFormat();
// The unit system was changed and the unit-dependent input reset.
const std::string &unitSystemChanged();
// Name of a document not yet saved.
const std::string &untitled();
// A design data file could not be read (damaged, ended early, unreadable);
// %s is the file name.
const std::string &openFailed();
// A design data file could not be written; %s is the file name.
const std::string &saveFailed();

//----- calculation

// Water-level check.
const std::string &frontWaterAboveBody(); // normal case
const std::string &frontWaterAboveWall(); // seismic case
const std::string &backWaterAboveFill();
// Driver messages.
const std::string &shapeIncomplete();
const std::string &calculationDone();
const std::string &resultsNotFinite();
const std::string &cohesionTooLarge();
// Row names of the stability load table.
const std::string &rowBodyWeight();
const std::string &rowSoilWeight();
const std::string &rowBackWater();
const std::string &rowFrontWater();
const std::string &rowUplift();
const std::string &rowSurcharge();
const std::string &rowEarthPressure();
const std::string &rowEarthPressureUpper();
const std::string &rowEarthPressureLower();

}
