// Conversions of computed doubles to int that cannot overflow.
#pragma once

#include <algorithm>

namespace platform::util {

// Truncates toward zero after holding v within [-limit, limit]; NaN gives
// nanValue. limit must be an int's value.
constexpr int truncToInt(double v, double limit, int nanValue = 0)
{
    if (v != v)
        return nanValue;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

}
