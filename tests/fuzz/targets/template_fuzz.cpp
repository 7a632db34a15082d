// A settings template file (".RKT") loaded for applying.
#include "FuzzSupport.h"

#include "viewer/shell/CRkTemplateDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    const std::string path = fuzz::scratchFolder() + "/settings.RKT";
    fuzz::writeFile(path, fuzz::bytes(data, size));
    CRkTemplateDoc doc;
    doc.LoadTemplate(path);
    return 0;
}
