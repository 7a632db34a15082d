// Fixed message texts of the design model (CP932).
#pragma once

#include <string>

namespace modeltexts {

// Caption of the design model's message boxes: the program's title.
const std::string &caption();
// A design data file of a newer format version is refused.
const std::string &newerFormat();
// Water-level check of the calculation.
const std::string &frontWaterAboveBody();     // normal case
const std::string &frontWaterAboveWall();     // seismic case
const std::string &backWaterAboveFill();

}
