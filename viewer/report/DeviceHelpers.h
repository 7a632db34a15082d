// Helpers that measure or draw on a device context: conversions into its
// logical units, the character size of a command line, the circle outline
// and rotated fonts.
#pragma once

#include "viewer/report/Helpers.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LogFont.h"
#include "platform/dc/MeasureDc.h"

#include <string>
#include <vector>

//----- conversions into logical units (magnitudes; device pixels truncated first)

void InchToDevice(LogSize &out, double widthInches, double heightInches, const platform::dc::MeasureDc &dc);
int InchToDeviceX(double widthInches, const platform::dc::MeasureDc &dc);
int InchToDeviceY(double heightInches, const platform::dc::MeasureDc &dc);
void PtToDevice(LogSize &out, double widthPt, double heightPt, const platform::dc::MeasureDc &dc);
int PtToDeviceY(double heightPt, const platform::dc::MeasureDc &dc);
void MmToDevice(LogSize &out, double widthMm, double heightMm, const platform::dc::MeasureDc &dc);
int MmToDeviceX(double widthMm, const platform::dc::MeasureDc &dc);
int MmToDeviceY(double heightMm, const platform::dc::MeasureDc &dc);

//----- character size of a command line

// Character height of the sizes 0.5 pt to 32 pt in half points
// (hundredths of an inch); entry i is the size (i + 1) / 2 pt.
extern const int kCharHeightTable[64];

// {width, height} from "FontSize", else "Size": the table up to 32 pt,
// larger sizes through the device context; width = height / 2. Without
// either key, or with a size below half a point, the report's default
// character height.
LogSize GetFontSizeParam(const platform::dc::MeasureDc &dc, const std::string &line);
// The same, with the height multiplied by the line's "Scale" when above 0.
LogSize GetScaledFontSize(const platform::dc::MeasureDc &dc, const std::string &line);
// The same from keys already found ("FontSize", "Size" and "Scale" among them).
LogSize GetScaledFontSize(const platform::dc::MeasureDc &dc, const KeyedLine &keys);

//----- drawing

// The closed outline inscribed in the box: a line for a flat box, the
// message "円か円弧の値は不正です！" for an oversize one, else the
// ellipse, with a polyline circle when the arc cannot be drawn.
void DrawArc(platform::dc::DrawDc &dc, int left, int top, int right, int bottom);
// The fine-grid circle DrawArc falls back on: points in thousandths of an
// inch (for a window origin multiplied by 10), starting at the rightmost
// point, once around counter-clockwise.
std::vector<LogPoint> ArcFallbackPolyline(int left, int top, int right, int bottom);

// The font again with the escapement (tenths of a degree), default output
// precision, clipping that turns with the escapement and draft quality.
bool CreateRotatedFont(platform::dc::LogFont &font, int escapement);
