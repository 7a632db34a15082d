/*
 * Tests whether rows of a given height stay within a limit and bisects whole percents for the
 * largest that does. ReduceToFit settles the cases that need no search, then hands its range to
 * FitPercent; FitFontPercent runs the same search on font heights. Both searches rely on the
 * height never falling as the percent rises.
 */
#include "viewer/layout/TableFit.h"

#include "viewer/report/DeviceHelpers.h"
#include "viewer/report/Helpers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Computed in long long because the product of int heights and rows can overflow int. Ending
// exactly at limit still fits.
bool exceeds(long long top, long long height, long long leading, long long rows, long long limit)
{
    return top + (height + leading) * rows > limit;
}

// std::abs(INT_MIN) is undefined, so that one value is mapped to INT_MAX.
int safeAbs(int v)
{
    return v == INT_MIN ? INT_MAX : std::abs(v);
}

int defaultCharHeight()
{
    return HelperHost() ? HelperHost()->defaultCharHeight() : 15;
}

} // namespace

int ScaleHeight(int percent, int baseHeight)
{
    return std::max(1, TruncToInt(percent * 0.01 * baseHeight));
}

int HeightAtPercent(int pointSize, int percent, const platform::dc::MeasureDc &dc, int &extra)
{
    extra = 0;
    if (pointSize > 0)
        return std::max(1, safeAbs(PtToDeviceY(static_cast<double>(pointSize) * percent * 0.01, dc)));
    return std::max(1, safeAbs(TruncToInt(percent * 0.01 * defaultCharHeight())));
}

int FitPercent(int low, int high, int rows, int leading, int top, int limit, const platform::dc::MeasureDc &,
               int baseHeight)
{
    // A minimum above the maximum would never meet it; it is the answer.
    while (low < high) {
        // Trying mid + 1 guarantees an end: with low 98 and high 99 the candidate is 99, and
        // either branch closes the range.
        const int mid = (low + high) / 2;
        const int candidate = mid + 1;
        if (exceeds(top, ScaleHeight(candidate, baseHeight), leading, rows, limit))
            high = mid;
        else
            low = candidate;
    }
    return ScaleHeight(low, baseHeight);
}

int FitFontPercent(int pointSize, int low, int high, int rows, int leading, int &extra, int top, int limit,
                   const platform::dc::MeasureDc &dc)
{
    while (low < high) {
        const int mid = (low + high) / 2;
        const int candidate = mid + 1;
        const int h = HeightAtPercent(pointSize, candidate, dc, extra);
        if (exceeds(top, static_cast<long long>(h) + extra, leading, rows, limit))
            high = mid;
        else
            low = candidate;
    }
    return HeightAtPercent(pointSize, low, dc, extra);
}

int ReduceToFit(int reduce, int minimumPercent, int maximumPercent, int rows, int leading, int &extra, int &height,
                int top, int limit, const platform::dc::MeasureDc &dc)
{
    if (!exceeds(top, static_cast<long long>(extra) + height, leading, rows, limit))
        return 0;
    if (!reduce)
        return 0;
    if (exceeds(top, ScaleHeight(minimumPercent, height), leading, rows, limit))
        return 0;
    // With height 20, leading 2, 10 rows, top 100, limit 300 and percents 50 to 99, 94 gives 18
    // and ends at 300 while 95 gives 19 and ends at 310, so height becomes 18.
    height = FitPercent(minimumPercent, maximumPercent, rows, leading, top, limit, dc, height);
    extra = 0;
    return 1;
}
