// The settings a compressed report brings with it ("Orvin.ini"), applied to a
// report that uses headings, contents, a title page, text groups, tables, a
// text box, a shape and the clock.
#include "FuzzSupport.h"
#include "ReportRun.h"

namespace {

const char kReport[] =
    "@TitlePage_Begin;\r\nTitle line\r\n@TitlePage_End;\r\n"
    "@Contents;\r\n"
    "@Title;Section=1;Text=Chapter\r\n"
    "plain line\r\n"
    "@Title;Section=2;Text=Section\r\n"
    "@Time;\r\n"
    "@Font;Scale=2;Text=large line\r\n"
    "@Text_Begin;Paging=1;\r\nkept line one\r\nkept line two\r\n@Text_End;\r\n"
    "@Title;Section=3;Text=Part\r\n"
    "@Chart_Begin;Column=3;Header=1;\r\n0;a;b;c;\r\n0;1;2;3;\r\n@Chart_End\r\n"
    "@Textbox;Width=40;Height=20;Text=box text\r\n"
    "@f;\r\n"
    "second page\r\n";

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    fuzz::openAndDrawReport(fuzz::bytes(data, size), kReport);
    return 0;
}
