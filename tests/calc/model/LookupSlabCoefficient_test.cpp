#include "calc/model/LookupSlabCoefficient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Point {
    double ratio;
    bool flag;
    double expected;
};

// Values worked by hand from the two coefficient tables.
const Point kPoints[] = {
    // first entry of both tables
    {1.0, true, 0.290},
    {1.0, false, 0.290},
    // table points where the tables part
    {1.5, true, 0.391},
    {1.5, false, 0.390},
    {2.0, true, 0.440},
    {2.0, false, 0.434},
    {3.0, true, 0.477},
    {3.0, false, 0.463},
    // half step of My1 rounded half up: 0.4695 -> 0.470
    {3.7, false, 0.470},
    {3.9, false, 0.471},
    // between the tenths
    {1.05, true, 0.302},  // 0.290 + 0.024 * 0.5
    {1.57, true, 0.401},  // 0.391 + 0.014 * 0.7 = 0.4008
    {1.57, false, 0.398}, // 0.390 + 0.012 * 0.7 = 0.3984
    {2.24, true, 0.454},  // 0.452 + 0.005 * 0.4 = 0.454
    {3.83, false, 0.470}, // 0.470 + 0.0005 * 0.3 = 0.47015
    {3.95, false, 0.471}, // 0.4705 + 0.0005 * 0.5 = 0.47075
    {3.95, true, 0.490},  // 0.489 + 0.001 * 0.5 = 0.4895, half up
    // the last entry, with nothing beyond it
    {4.0, true, 0.490},
    {4.0, false, 0.471},
};

}

TEST(LookupSlabCoefficient, TablePointsBetweenAndEnds)
{
    for (const Point &p : kPoints)
        EXPECT_NEAR(LookupSlabCoefficient(p.ratio, p.flag), p.expected, 1e-12)
            << "ratio " << p.ratio << " flag " << p.flag;
}

TEST(LookupSlabCoefficient, RatiosOutsideTheTableStayAtItsEnds)
{
    EXPECT_NEAR(LookupSlabCoefficient(4.5, true), 0.490, 1e-12);
    EXPECT_NEAR(LookupSlabCoefficient(100.0, false), 0.471, 1e-12);
    EXPECT_NEAR(LookupSlabCoefficient(0.5, true), 0.290, 1e-12);
    EXPECT_NEAR(LookupSlabCoefficient(std::nan(""), false), 0.290, 1e-12);
}
