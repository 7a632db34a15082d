// What the record loaders need to know about the design data file being read:
// its format version and whether the input being read uses SI units. The
// document attaches one to the loading archive; a record loaded through an
// archive without one reads the current layout.
#pragma once

#include "platform/archive/Archive.h"

#include <string_view>

class CLoadContext : public platform::ArchiveContext
{
public:
    CLoadContext() = default;
    explicit CLoadContext(double fileVersion, bool siUnits = true);

    double m_fileVersion = 0.0; // format version of the file being loaded
    bool m_siUnits = true;      // the input being loaded uses SI units

    // The format version this program writes, as text and as a number.
    static const char *ProgramVersionText();
    static double ProgramVersion();
    // The decimal number a version text begins with (C locale, as atof on
    // decimal text); 0 when the text does not begin with a number.
    static double ParseVersion(std::string_view text);

    // The archive's context, or null.
    static CLoadContext *Of(const platform::Archive &ar);
    // Format version of the file the archive loads: its context's, else the program's own.
    static double FileVersion(const platform::Archive &ar);
    // Unit system of the input being loaded: its context's, else SI.
    static bool IsSIUnits(const platform::Archive &ar);
};
