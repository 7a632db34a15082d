#include "viewer/report/LayoutBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace layoutbounds {

namespace {

enum class KeyKind { Other, Length, Count, Scale };

KeyKind kindOf(std::string_view key)
{
    static constexpr std::string_view kLengths[] = {
        "ExternalLeading", "LineSpace", "Height", "Top", "Left", "Right", "Bottom", "VSpace",
        "BeginSpace", "Size", "FontSize", "FontHeight", "Dy", "Dx", "CharSpace", "Current", "Remain", "Reduction"};
    static constexpr std::string_view kCounts[] = {"LeftMargin", "Indent1",     "Indent2",    "Width",
                                                   "Header",     "SplitLine",   "CurrentLine", "RemainLine",
                                                   "Line",       "Tab"};
    for (std::string_view k : kLengths)
        if (key == k)
            return KeyKind::Length;
    for (std::string_view k : kCounts)
        if (key == k)
            return KeyKind::Count;
    return key == "Scale" ? KeyKind::Scale : KeyKind::Other;
}

}

int Length(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -kMaxLength, kMaxLength));
}

double RealLength(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp<double>(value, -kMaxLength, kMaxLength);
}

int Count(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -kMaxCount, kMaxCount));
}

int PageNumber(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -kMaxPageNumber, kMaxPageNumber));
}

double Scale(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp<double>(value, -kMaxScale, kMaxScale);
}

int BoundKeyValue(std::string_view key, int value)
{
    switch (kindOf(key)) {
    case KeyKind::Length:
        return Length(value);
    case KeyKind::Count:
        return Count(value);
    case KeyKind::Scale:
        return static_cast<int>(Scale(value));
    case KeyKind::Other:
        break;
    }
    return value;
}

double BoundKeyValue(std::string_view key, double value)
{
    switch (kindOf(key)) {
    case KeyKind::Length:
        return RealLength(value);
    case KeyKind::Count:
        return std::isnan(value) ? 0 : std::clamp<double>(value, -kMaxCount, kMaxCount);
    case KeyKind::Scale:
        return Scale(value);
    case KeyKind::Other:
        break;
    }
    return value;
}

unsigned BoundKeyValue(std::string_view key, unsigned value)
{
    if (kindOf(key) == KeyKind::Other)
        return value;
    return std::min<unsigned>(value, static_cast<unsigned>(BoundKeyValue(key, std::numeric_limits<int>::max())));
}

}
