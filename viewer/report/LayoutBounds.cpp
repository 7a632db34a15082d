/*
 * Clamps numbers to ranges that are symmetric about zero. A caller that knows the kind of its
 * value calls the clamp for it; a caller that has only a key name uses BoundKeyValue, which asks
 * kindOf for the kind and picks the limits from that. A key that kindOf does not list comes back
 * unchanged. The only state is a name table, built on the first lookup and only read afterwards.
 */
#include "viewer/report/LayoutBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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
    // The names by length, so that a key is compared only with names as
    // long as itself (this runs for every number read from a line).
    struct Name {
        std::string_view name;
        KeyKind kind;
    };
    // Built once, on the first call. The longest name, "ExternalLeading", has 15 characters, so
    // the table ends up with 16 rows, some of them empty.
    static const std::vector<std::vector<Name>> byLength = [] {
        std::vector<std::vector<Name>> table;
        auto add = [&table](std::string_view name, KeyKind kind) {
            if (table.size() <= name.size())
                table.resize(name.size() + 1);
            table[name.size()].push_back({name, kind});
        };
        for (std::string_view k : kLengths)
            add(k, KeyKind::Length);
        for (std::string_view k : kCounts)
            add(k, KeyKind::Count);
        add("Scale", KeyKind::Scale);
        return table;
    }();
    if (key.size() >= byLength.size())
        return KeyKind::Other;
    // An empty key picks row 0, which holds no names, so key[0] is not read for it.
    for (const Name &n : byLength[key.size()])
        if (key[0] == n.name[0] && key == n.name)
            return n.kind;
    return KeyKind::Other;
}

}

int Length(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -kMaxLength, kMaxLength));
}

double RealLength(double value)
{
    // Both comparisons inside std::clamp are false for a NaN, so it would pass through; it becomes
    // 0 first.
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
    // The int overload turns the largest int into the upper limit of the key's kind: 100000 for
    // "Height", 1000 for "Width". Comparing as unsigned keeps values above the int range from
    // turning negative.
    return std::min<unsigned>(value, static_cast<unsigned>(BoundKeyValue(key, std::numeric_limits<int>::max())));
}

}
