#include "calc/model/LookupSlabCoefficient.h"

#include <cmath>

namespace {

constexpr int kEntries = 31; // ratios 1.0, 1.1, ... 4.0

const double kMx1[kEntries] = {
    0.290, 0.314, 0.337, 0.357, 0.375, 0.391, 0.405, 0.417, 0.425, 0.432, 0.440,
    0.446, 0.452, 0.457, 0.461, 0.464, 0.467, 0.470, 0.472, 0.474, 0.477,
    0.479, 0.480, 0.481, 0.482, 0.484, 0.486, 0.487, 0.488, 0.489, 0.490,
};

const double kMy1[kEntries] = {
    0.290, 0.314, 0.337, 0.357, 0.375, 0.390, 0.402, 0.412, 0.421, 0.429, 0.434,
    0.440, 0.444, 0.448, 0.452, 0.454, 0.457, 0.459, 0.460, 0.461, 0.463,
    0.464, 0.465, 0.466, 0.467, 0.468, 0.469, 0.4695, 0.470, 0.4705, 0.471,
};

}

double LookupSlabCoefficient(double ratio, bool flag)
{
    const double *table = flag ? kMx1 : kMy1;
    double v = (ratio - 1.0) * 10;
    // Ratios outside 1.0 to 4.0 (and NaN) are held to the table's ends.
    if (!(v >= 0))
        v = 0;
    if (v > kEntries - 1)
        v = kEntries - 1;
    int i = static_cast<int>(v);
    double c;
    // At the last entry there is no neighbour beyond it to interpolate toward.
    if (i >= kEntries - 1)
        c = table[kEntries - 1];
    else
        c = table[i] + (table[i + 1] - table[i]) * (v - i);
    return std::trunc(c * 1000 + 0.5) * 0.001;
}
