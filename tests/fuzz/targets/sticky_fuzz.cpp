// A sticky-note file brought by a compressed report.
#include "FuzzSupport.h"

#include "viewer/shell/CStickyNoteFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    const std::string path = fuzz::scratchFolder() + "/notes.RKF";
    fuzz::writeFile(path, fuzz::bytes(data, size));
    std::vector<int> pages;
    CStickyNoteFile::Read(path, pages);
    return 0;
}
