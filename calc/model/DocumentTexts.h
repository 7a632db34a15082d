// Fixed message texts of the document's commands (CP932).
#pragma once

#include <string>

namespace documenttexts {

// The unit system was changed and the unit-dependent input reset.
const std::string &unitSystemChanged();
// Name of a document not yet saved.
const std::string &untitled();
// A design data file could not be read (damaged, ended early, unreadable);
// %s is the file name.
const std::string &openFailed();
// A design data file could not be written; %s is the file name.
const std::string &saveFailed();

}
