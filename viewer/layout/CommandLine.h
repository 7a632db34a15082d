#pragma once
// Small readers of one report command line ("@Name key=value;... Text=..."),
// shared by the layout pass's command handlers.
#include "viewer/report/Helpers.h"

#include <string>

namespace commandline {

// The part of the line before "Text=" (the whole line without one).
inline std::string headOf(const std::string &line)
{
    const size_t pos = line.find("Text=");
    return pos == std::string::npos ? line : line.substr(0, pos);
}

inline int paramInt(const std::string &line, const char *key, int fallback)
{
    int value = fallback;
    GetParamInt(line, key, value);
    return value;
}

inline std::string paramText(const std::string &line, const char *key, const std::string &fallback)
{
    std::string value = fallback;
    GetParam(line, key, value);
    return value;
}

// An empty value or one with a sign is taken relative to the current one.
inline bool isRelative(const std::string &value)
{
    return value.empty() || value[0] == '+' || value[0] == '-';
}

inline std::string withoutLineEnd(std::string line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// The left edge of a line width wide set by its Align key's value in an
// area right wide whose left edge is x: "center" centres it between x and
// right, "right" ends it at right, anything else leaves x.
inline int alignedX(const std::string &align, int x, int width, int right)
{
    if (align == "center")
        return x + (right - width - x) / 2;
    if (align == "right")
        return right - width;
    return x;
}

}
