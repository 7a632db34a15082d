// The version resource of both programs, compiled in from the build.
#pragma once

#include <string>

namespace platform {

struct VersionInfo {
    int major = 0;
    int minor = 0;
    int patch = 0;
    std::string text; // "major.minor.patch"
};

// The version of the running program.
const VersionInfo &programVersion();

}
