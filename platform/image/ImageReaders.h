// The readers behind CImageImpl; each checks every size against the bytes
// it has and against the kit's limits.
#pragma once

#include <span>

#include <QImage>

#include "platform/image/CImageImpl.h"

namespace platform::image::detail {

struct Decoded {
    LoadResult result = LoadResult::Damaged;
    QImage image;
    bool hasPalette = false;
};

// Dimensions within kMaxSide and kMaxPixels.
bool withinLimits(long long width, long long height);

Decoded readBmp(std::span<const unsigned char> bytes);
Decoded readJpeg(std::span<const unsigned char> bytes);
Decoded readPng(std::span<const unsigned char> bytes);

}
