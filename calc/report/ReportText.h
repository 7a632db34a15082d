// Small helpers of the chapter-2 writers: CP932 literals, templates filled
// with mixed texts and numbers, and one figure run on a fresh DXF writer.
#pragma once

#include "calc/report/CDxfOut.h"
#include "calc/report/COrvinFile.h"
#include "calc/report/ReportPrint.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <variant>

namespace reporttext {

// A UTF-8 literal as CP932 bytes.
using reportprint::J;

// One argument of Fill: a number (printed with the report's rounding bias) or a text.
using Arg = std::variant<double, std::string>;

// printf of a template over numbers and texts in order (reportprint::Print):
// the C locale, the rounding bias, "%%" gives "%", a number that is not
// finite prints as "----" in its field, and a conversion without an
// argument of its kind left is copied as written, so a template may be
// filled in two passes.
std::string Fill(const std::string &format, std::initializer_list<Arg> args);

// Starts a table of resultants: one column per width (a name column first
// when first is 1), then the formula, the point of action and the force;
// rules between all columns and above every row from 2, and the two heading
// rows "算式", "作用位置" over position and forceName over forceHead.
void BeginForceTable(COrvinFile &file, const int *widths, int columns, int rows, int first,
                     const std::string &position, const std::string &forceName, const std::string &forceHead);

// Runs the drawing on a fresh writer and saves it at folder + name; returns
// the path, empty when the figure could not be drawn (the report goes on).
std::string RunFigure(const std::string &folder, const std::string &fileName,
                      const std::function<void(CDxfOut &)> &draw);

}
