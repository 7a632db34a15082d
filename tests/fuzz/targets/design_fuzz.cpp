// A design file opened by the design program's document.
#include "FuzzSupport.h"

#include "calc/model/CMarloDoc.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    const std::string path = fuzz::scratchFolder() + "/design.mld";
    fuzz::writeFile(path, fuzz::bytes(data, size));
    CMarloDoc doc;
    if (!doc.OnNewDocument())
        return 0;
    try {
        doc.OnOpenDocument(QString::fromStdString(path));
    } catch (...) {
        __builtin_trap(); // an exception must not escape the open command
    }
    return 0;
}
