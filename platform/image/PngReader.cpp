// PNG through libpng's simplified reader, which keeps libpng's error
// handling (its own jump) inside libpng and reports failure by its result.
#include <memory>

#include <png.h>

#include "platform/image/ImageReaders.h"

namespace platform::image::detail {

namespace {

struct ImageGuard {
    png_image *image;
    ~ImageGuard() { png_image_free(image); }
};

}

Decoded readPng(std::span<const unsigned char> bytes)
{
    Decoded out;
    out.result = LoadResult::Damaged;
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return out;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    if (!withinLimits(image.width, image.height)) {
        out.result = LoadResult::TooLarge;
        return out;
    }
    image.format = PNG_FORMAT_BGRA;
    // BGRA bytes are QImage's ARGB32 words on a little-endian machine;
    // elsewhere read RGBA and let Qt convert.
    QImage::Format qtFormat = QImage::Format_ARGB32;
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
        image.format = PNG_FORMAT_RGBA;
        qtFormat = QImage::Format_RGBA8888;
    }
    QImage result(int(image.width), int(image.height), qtFormat);
    if (result.isNull()) {
        out.result = LoadResult::TooLarge;
        return out;
    }
    if (!png_image_finish_read(&image, nullptr, result.bits(), png_int_32(result.bytesPerLine()), nullptr))
        return out;
    if (qtFormat != QImage::Format_ARGB32)
        result = result.convertToFormat(QImage::Format_ARGB32);
    out.image = std::move(result);
    out.result = LoadResult::Ok;
    return out;
}

}
