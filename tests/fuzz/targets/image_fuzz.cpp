// A logo or figure image: the first byte picks the reader (BMP, JPEG, PNG),
// the rest is the file; a readable image is turned and drawn.
#include "FuzzSupport.h"

#include "platform/dc/DrawDc.h"
#include "platform/image/CImageImpl.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::initialise();
    if (size < 1)
        return 0;
    using platform::image::ImageFormat;
    const ImageFormat formats[] = {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Png};
    platform::image::CImageImpl image;
    image.loadFromMemory(formats[data[0] % 3], std::span<const unsigned char>(data + 1, size - 1));
    if (!image.isValid())
        return 0;
    image.rotate90();
    QImage target(64, 64, QImage::Format_RGB32);
    target.fill(Qt::white);
    platform::dc::DrawDc dc(target);
    image.draw(dc, platform::dc::Rect{0, 0, 64, 64});
    return 0;
}
