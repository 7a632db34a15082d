/*
 * Stores, reads back and compares the face name in its fixed 32-byte field.
 */
#include "platform/dc/LogFont.h"

#include <cstring>

namespace platform::dc {

void LogFont::setFaceName(std::string_view cp932)
{
    size_t n = cp932.size() < size_t(kFaceSize - 1) ? cp932.size() : size_t(kFaceSize - 1);
    // Clearing the whole field leaves a NUL after even a 31-byte name and removes the tail of a
    // longer earlier one.
    std::memset(faceName, 0, sizeof faceName);
    std::memcpy(faceName, cp932.data(), n);
}

std::string LogFont::face() const
{
    return std::string(faceName, strnlen(faceName, kFaceSize));
}

bool LogFont::sameAs(const LogFont &o) const
{
    if (this == &o)
        return true;
    // The name comparison is case-sensitive, unlike the one in chooseFace, and stops at the NUL.
    return height == o.height && width == o.width && escapement == o.escapement && orientation == o.orientation
        && weight == o.weight && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut
        && charSet == o.charSet && outPrecision == o.outPrecision && clipPrecision == o.clipPrecision
        && quality == o.quality && pitchAndFamily == o.pitchAndFamily
        && std::strncmp(faceName, o.faceName, kFaceSize) == 0;
}

}
