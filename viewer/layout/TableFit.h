// Shrinking tables and figures to fit the room left: row heights at a
// percentage of their natural size, and the search for the largest whole
// percent, from the layout's minimum up to 99, that still fits.
#pragma once

#include "platform/dc/MeasureDc.h"

// max(1, trunc(percent * 0.01 * baseHeight)).
int ScaleHeight(int percent, int baseHeight);

// Character height of pointSize at percent: through the device context when
// the size is above 0, else from the report's default character height;
// at least 1. Sets extra (the extra spacing) to 0.
int HeightAtPercent(int pointSize, int percent, const platform::dc::MeasureDc &dc, int &extra);

// Largest row height ScaleHeight(p, baseHeight), p in (low, high], for which
// top + (height + leading) * rows <= limit; low itself is never tested (the
// caller has checked it) and is the answer when nothing above it fits.
int FitPercent(int low, int high, int rows, int leading, int top, int limit, const platform::dc::MeasureDc &dc,
               int baseHeight);
// The same search over HeightAtPercent(pointSize, p); extra is zeroed.
int FitFontPercent(int pointSize, int low, int high, int rows, int leading, int &extra, int top, int limit,
                   const platform::dc::MeasureDc &dc);

// 1 when rows of height + extra + leading did not fit below top within
// limit, reduction is on and the minimum percent fits: height becomes the
// fitted height and extra 0. Otherwise 0 and nothing changes.
int ReduceToFit(int reduce, int minimumPercent, int maximumPercent, int rows, int leading, int &extra, int &height,
                int top, int limit, const platform::dc::MeasureDc &dc);
