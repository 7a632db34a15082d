// Marked-up text of a text box, a table cell or a heading: parsed, measured
// and drawn.
#include "FuzzSupport.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "viewer/report/CFormatedFont.h"
#include "viewer/typeset/CRkTextParser.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    platform::dc::LayoutDc measure;
    CFormatedFont format;
    format.SetSize(15);
    QImage image(200, 120, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    image.fill(Qt::white);
    platform::dc::DrawDc dc(image);
    dc.setMapMode(platform::dc::MapMode::LoEnglish);
    DrawMarkupText(dc, 10, -10, fuzz::bytes(data, size), format, &measure);
    return 0;
}
