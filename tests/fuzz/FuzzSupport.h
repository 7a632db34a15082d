// Shared set-up of the fuzz targets: a headless Qt application in the C
// numeric locale, private HOME, TMPDIR and registry hives, and a message
// sink that answers every question without showing anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process, before the first input.
void initialise();

// A fresh empty folder for one input (removed by the next call).
std::string scratchFolder();

// A folder kept for the whole run.
std::string keptFolder(const std::string &name);

// Writes bytes to a file (OS path).
void writeFile(const std::string &path, const std::string &bytes);

inline std::string bytes(const uint8_t *data, size_t size)
{
    return std::string(reinterpret_cast<const char *>(data), size);
}

}

// Each target defines this; libFuzzer or the replay driver calls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
