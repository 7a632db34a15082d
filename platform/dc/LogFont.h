// The LOGFONT-like font description: what a font is asked for, not what it
// turns out to be on this machine.
#pragma once

#include <string>
#include <string_view>

#include "platform/dc/DcTypes.h"

namespace platform::dc {

// Field meanings are GDI's: height < 0 is the character height (em),
// height > 0 the cell height including internal leading, 0 a default size;
// width 0 is the natural average width, otherwise glyphs are stretched to
// it; escapement is in tenths of a degree counter-clockwise on the page.
// The face name is CP932 bytes (31 at most, NUL-terminated).
struct LogFont {
    static constexpr int kFaceSize = 32;

    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    unsigned char italic = 0;
    unsigned char underline = 0;
    unsigned char strikeOut = 0;
    unsigned char charSet = DEFAULT_CHARSET;
    unsigned char outPrecision = OUT_DEFAULT_PRECIS;
    unsigned char clipPrecision = CLIP_DEFAULT_PRECIS;
    unsigned char quality = DEFAULT_QUALITY;
    unsigned char pitchAndFamily = DEFAULT_PITCH;
    char faceName[kFaceSize] = {};

    // Copies a CP932 name, cut to 31 bytes.
    void setFaceName(std::string_view cp932);
    std::string face() const;

    // Every numeric field and the face name byte for byte.
    bool sameAs(const LogFont &other) const;
};

}
