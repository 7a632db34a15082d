#include "viewer/layout/TableFit.h"

#include "platform/dc/LayoutDc.h"

#include <gtest/gtest.h>

namespace {

using platform::dc::LayoutDc;

TEST(TableFitTest, ScaledAndPercentHeights)
{
    EXPECT_EQ(ScaleHeight(50, 15), 7);
    EXPECT_EQ(ScaleHeight(99, 100), 99);
    EXPECT_EQ(ScaleHeight(0, 15), 1); // at least 1
    EXPECT_EQ(ScaleHeight(1, 15), 1);

    LayoutDc dc; // 96 dpi: 5 pt = 6 pixels = 6 hundredths
    int extra = 4;
    EXPECT_EQ(HeightAtPercent(10, 50, dc, extra), 6);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(HeightAtPercent(10, 68, dc, extra), 9); // 6.8 pt = 9 pixels
    // Without a size: the default character height 15.
    EXPECT_EQ(HeightAtPercent(0, 50, dc, extra), 7);
    EXPECT_EQ(HeightAtPercent(0, 1, dc, extra), 1);
}

TEST(TableFitTest, SearchFromTheMinimumUpTo99)
{
    LayoutDc dc;
    // Every percent fits: 99, never 100.
    EXPECT_EQ(FitPercent(50, 99, 2, 0, 0, 100000, dc, 100), 99);
    // Only the minimum fits.
    EXPECT_EQ(FitPercent(50, 99, 2, 0, 0, 100, dc, 100), 50);
    // Rows of trunc(0.2 p) + 2 below 0: five fit into 100 up to 94 %.
    EXPECT_EQ(FitPercent(50, 99, 5, 2, 0, 100, dc, 20), 18);
    // The top counts: 10 + 3 * (trunc(0.15 p) + 2) <= 44 up to 66 %.
    EXPECT_EQ(FitPercent(50, 99, 3, 2, 10, 44, dc, 15), 9);
    // A minimum above the maximum is the answer; the search ends.
    EXPECT_EQ(FitPercent(150, 99, 1, 0, 0, 10, dc, 100), 150);
    EXPECT_EQ(FitPercent(99, 99, 1, 0, 0, 10, dc, 100), 99);

    // 25 + 3 * (h + 2) <= 55: h 8 is 10 pt at 60 % to 67 %.
    int extra = 5;
    EXPECT_EQ(FitFontPercent(10, 50, 99, 3, 2, extra, 25, 55, dc), 8);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(FitFontPercent(10, 50, 99, 1, 0, extra, 0, 100000, dc), 14); // 9.9 pt = 13 pixels
}

TEST(TableFitTest, ReduceOnlyWhenNeededAllowedAndPossible)
{
    LayoutDc dc;
    int extra = 3, height = 20;
    // Fits as it is.
    EXPECT_EQ(ReduceToFit(1, 50, 99, 4, 2, extra, height, 0, 100, dc), 0);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(extra, 3);
    // Too tall, reduction off.
    EXPECT_EQ(ReduceToFit(0, 50, 99, 5, 2, extra, height, 0, 100, dc), 0);
    EXPECT_EQ(height, 20);
    // Too tall even at the minimum.
    EXPECT_EQ(ReduceToFit(1, 50, 99, 10, 2, extra, height, 0, 100, dc), 0);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(extra, 3);
    // Reduced to the largest height that fits; the extra spacing goes.
    EXPECT_EQ(ReduceToFit(1, 50, 99, 5, 2, extra, height, 0, 100, dc), 1);
    EXPECT_EQ(height, 18);
    EXPECT_EQ(extra, 0);
}

} // namespace
