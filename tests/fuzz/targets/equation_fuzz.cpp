// Equation markup: parsed, measured and drawn, as an equation block is.
#include "FuzzSupport.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "viewer/typeset/CRKEquations.h"

#include <QImage>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    const std::string text = fuzz::bytes(data, size);
    platform::dc::LayoutDc measure;
    // The unique_ptr owns the block, which is freed on every return; markup that yields no block
    // ends the run here.
    std::unique_ptr<CRKEquations> block(BuildEquations(text, 40, DefaultEquationFace(), 2));
    if (!block)
        return 0;
    block->Measure(measure);
    QImage image(160, 160, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    image.fill(Qt::white);
    platform::dc::DrawDc dc(image);
    dc.setMapMode(platform::dc::MapMode::LoEnglish);
    // At 100 dpi a LoEnglish unit is one pixel and y points up, so 10, -10 lies 10 pixels right of
    // and below the top left corner.
    block->Draw(dc, 10, -10);
    CountEquationLines(measure, text, 40, DefaultEquationFace(), 0);
    return 0;
}
