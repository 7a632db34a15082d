// Number styles of heading numbers and the contents: decimal, capital
// letters, small letters and circled numbers. Texts are CP932.
#pragma once

#include <string>

// "①" to "⑳" for 1 to 20, "?" otherwise.
std::string CircledNumber(int n);
// Style 0 decimal; 1 "A".."Z" and 2 "a".."z" for 1 to 26, "?" otherwise;
// 3 circled; any other style an empty text.
std::string FormatNumberStyle(int style, int n);
