// Fixed texts of the calculation: driver messages and load-table row names (CP932).
#pragma once

#include <string>

namespace calctexts {
// Driver messages.
const std::string &shapeIncomplete();
const std::string &calculationDone();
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
