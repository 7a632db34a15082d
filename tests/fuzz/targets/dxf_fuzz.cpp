// A DXF figure file: read, its extents computed, drawn through the bitmap
// and directly.
#include "FuzzSupport.h"

#include "platform/dc/DrawDc.h"
#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfDBase.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    const std::string path = fuzz::scratchFolder() + "/figure.dxf";
    fuzz::writeFile(path, fuzz::bytes(data, size));
    CDxfAccess dxf;
    if (!dxf.OpenDxf(path))
        return 0;
    dxf.ReadDxf(CDxfAccess::kAllSections);
    dxf.Close();
    dxf.CalcExtents();
    CDxfDBase settings;
    // In LoEnglish a unit is 0.01 inch with y pointing up, and 3937 dots per metre is 100 dpi, so
    // one unit is one pixel. The frame is thus 100 pixels square, 10 in from each edge of the 120
    // pixel image.
    settings.SetFrameRect(platform::dc::Rect{10, -10, 110, -110});
    settings.SetScale(0.254);
    QImage image(120, 120, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    for (bool throughBitmap : {true, false}) {
        // Each pass starts from a white image and a new DrawDc, so nothing carries over from the
        // bitmap pass.
        image.fill(Qt::white);
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        dxf.Draw(dc, settings, throughBitmap);
    }
    return 0;
}
