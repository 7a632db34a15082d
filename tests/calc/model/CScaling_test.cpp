/*
 * Checks how polylines are fitted into a device rectangle with one scale for both axes. Each test
 * adds its polylines and sets the rectangle, with flags where it needs them, before it calls Fit.
 * Fit works out scale, offsets and origin and fills the integer points that the assertions read.
 * It can run again on the same object after the flags change.
 */
#include "calc/model/CScaling.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Reads the arrays that Fit builds, so call it after Fit. The result is a copy and stays valid
// when a refit frees them.
std::vector<std::pair<int, int>> devicePoints(const CScaling &s, int index)
{
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < s.m_counts[index]; ++k)
        out.emplace_back(s.m_points[index][k].x, s.m_points[index][k].y);
    return out;
}

void addSample(CScaling &s)
{
    CDoublePoint pts[3] = {CDoublePoint(0, 0), CDoublePoint(10, 0), CDoublePoint(10, 4)};
    // The return value is the index of the new polyline, so 0 holds for the first one added to a
    // fresh object. The array is on the stack and must be passed with false, since true makes the
    // call delete it.
    EXPECT_EQ(s.AddPolyline(pts, 3, false), 0);
    s.m_rect = {200, 50, 1200, 850};
}

using Points = std::vector<std::pair<int, int>>;

}

TEST(Scaling, CentredAndFlipped)
{
    CScaling s;
    EXPECT_EQ(s.m_count, 0);
    EXPECT_EQ(s.m_flags, 0);
    EXPECT_EQ(s.m_points[0], nullptr);
    addSample(s);
    s.Fit();
    // The rectangle is 1000 x 800 and the figure 10 x 4, so the scale is the smaller of 100 and
    // 200. The figure fills the width, and the spare height of 400 is split: 50 + 200 = 250.
    EXPECT_DOUBLE_EQ(s.m_scale, 100);
    EXPECT_EQ(s.m_offsetX, 200);
    EXPECT_EQ(s.m_offsetY, 250);
    EXPECT_EQ(s.m_origin.m_x, 0);
    EXPECT_EQ(s.m_origin.m_y, 4);
    // trunc(-400 + 0.5) is -399: the lower corners lie at 649.
    EXPECT_EQ(devicePoints(s, 0), (Points{{200, 649}, {1200, 649}, {1200, 250}}));
}

TEST(Scaling, KeepYDirection)
{
    CScaling s;
    addSample(s);
    s.m_flags = CScaling::KeepYDirection;
    s.Fit();
    // Unflipped, y is measured from the smallest value: 4 * 100 + 0.5 truncates to 400, which
    // gives 650.
    EXPECT_EQ(s.m_origin.m_y, 0);
    EXPECT_EQ(devicePoints(s, 0), (Points{{200, 250}, {1200, 250}, {1200, 650}}));
}

TEST(Scaling, Alignment)
{
    CScaling s;
    CDoublePoint pts[2] = {CDoublePoint(0, 0), CDoublePoint(2, 1)};
    s.AddPolyline(pts, 2, false);
    s.m_rect = {10, 20, 1010, 220}; // W/dX 500, H/dY 200: scale 200, figure 400 x 200
    s.m_flags = CScaling::AlignLeft | CScaling::AlignTop;
    s.Fit();
    EXPECT_DOUBLE_EQ(s.m_scale, 200);
    EXPECT_EQ(s.m_offsetX, 10);
    EXPECT_EQ(s.m_offsetY, 20);
    EXPECT_EQ(devicePoints(s, 0), (Points{{10, 219}, {410, 20}}));

    s.m_flags = CScaling::AlignRight | CScaling::AlignBottom;
    s.Fit(); // refit frees the previous arrays
    EXPECT_EQ(s.m_offsetX, 10 + 1000 - 400);
    EXPECT_EQ(s.m_offsetY, 20 + 200 - 200);

    // Fit leaves offsets with a keep flag as it finds them, so they are set before the call. The
    // lower point lands at 9 + 199 = 208.
    s.m_flags = CScaling::KeepOffsetX | CScaling::KeepOffsetY;
    s.m_offsetX = 7;
    s.m_offsetY = 9;
    s.Fit();
    EXPECT_EQ(s.m_offsetX, 7);
    EXPECT_EQ(s.m_offsetY, 9);
    EXPECT_EQ(devicePoints(s, 0), (Points{{7, 208}, {407, 9}}));
}

TEST(Scaling, VerticalLineAndOwnership)
{
    CScaling s;
    CDoublePoint *pts = new CDoublePoint[2]{CDoublePoint(5, 0), CDoublePoint(5, 2)};
    EXPECT_EQ(s.AddPolyline(pts, 2, true), 0); // source deleted by the call
    s.m_rect = {0, 0, 100, 100};
    s.Fit();
    // The line has no width, so the height alone sets the scale: 100 / 2.
    EXPECT_DOUBLE_EQ(s.m_scale, 50);
    EXPECT_EQ(s.m_offsetX, 50); // centred: (100 - 0) / 2
    EXPECT_EQ(devicePoints(s, 0), (Points{{50, 99}, {50, 0}}));
}

TEST(Scaling, DegenerateInputStaysSafe)
{
    CScaling s;
    CDoublePoint one(1, 1);
    s.AddPolyline(&one, 1, false);
    s.m_rect = {0, 0, 100, 100};
    s.Fit(); // one point: no extent at all
    EXPECT_EQ(s.m_points[0][0].x, 50);
    EXPECT_EQ(s.m_points[0][0].y, 50);
    for (int i = 1; i < CScaling::kMaxPolylines; ++i)
        EXPECT_EQ(s.AddPolyline(&one, 1, false), i);
    // A full table refuses the polyline with -1 and leaves the count unchanged.
    EXPECT_EQ(s.AddPolyline(&one, 1, false), -1);
    EXPECT_EQ(s.m_count, CScaling::kMaxPolylines);
}
