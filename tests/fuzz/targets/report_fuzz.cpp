// A report source from outside, through preprocessing, the layout pass, the
// page loader and the page view.
#include "FuzzSupport.h"
#include "ReportRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    fuzz::openAndDrawReport("[Page]\r\nLine=60\r\n", fuzz::bytes(data, size));
    return 0;
}
