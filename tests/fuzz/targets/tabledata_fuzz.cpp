// A table's data file (comma-separated rows) filled into its row templates.
#include "FuzzSupport.h"

#include "viewer/layout/TableRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    const std::string path = fuzz::scratchFolder() + "/rows.csv";
    fuzz::writeFile(path, fuzz::bytes(data, size));
    const std::vector<CMyString> templates = {"0;@c;@r;@l;\n", "0;@1c/1b;@2r;\n", "1;@c;@c;\n"};
    std::vector<CMyString> rows;
    FillRowsFromData(path, templates, 1, 3, rows);
    return 0;
}
