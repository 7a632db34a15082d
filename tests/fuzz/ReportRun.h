// The viewer opens a report with the given settings ("Orvin.ini" of the
// settings folder named with "-ini"), then every page (up to a bound) is
// loaded and drawn by the page view, as paging through the report does.
#pragma once

#include <string>

namespace fuzz {

void openAndDrawReport(const std::string &settingsIni, const std::string &reportSource, int maxPages = 40);

}
