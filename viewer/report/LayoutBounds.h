// Bounds of layout geometry. Lengths (sizes, spacings, margins, positions, in
// the units a report or the settings give them), counts (characters, lines,
// an indent) and page numbers are held where they are read, in the command
// line key readers and the settings loader. Inside these bounds no sum or
// product of the layout pass, the title page, the tables or the renderer
// can overflow an int, and a held value still exceeds any page: the element
// stands alone on its page.
#pragma once

#include <string_view>

namespace layoutbounds {

constexpr int kMaxLength = 100000;        // 1000 inches in hundredths
constexpr int kMaxCount = 1000;           // characters, lines, rows, percent
constexpr int kMaxPageNumber = 100000000; // a printed page number
constexpr double kMaxScale = 10000;       // a factor or percentage

int Length(long long value);
double RealLength(double value);
int Count(long long value);
int PageNumber(long long value);
double Scale(double value);

// A command line key's value held by its bound: keys of sizes, spacings and
// positions as lengths, of characters and lines as counts, "Scale" as a
// scale; other keys are left as they are.
int BoundKeyValue(std::string_view key, int value);
double BoundKeyValue(std::string_view key, double value);
unsigned BoundKeyValue(std::string_view key, unsigned value);

}
