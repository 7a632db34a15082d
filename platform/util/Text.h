// Blank tests and trimming on byte strings. Each reader passes the blank set
// its own format gives; no blank is a CP932 trail byte (those are 0x40 and up).
#pragma once

#include <string_view>

namespace platform::util {

//----- blank sets

// Space and tab.
inline constexpr std::string_view kSpaceTab = " \t";
// Space, tab and the line ends.
inline constexpr std::string_view kSpaceTabLineEnds = " \t\r\n";
// What isspace answers true for in the C locale.
inline constexpr std::string_view kCSpaces = " \t\n\v\f\r";

//----- tests and trimming

constexpr bool isBlank(char c, std::string_view blanks)
{
    return blanks.find(c) != std::string_view::npos;
}

// Without the blanks at the start, at the end, or at both.
std::string_view trimLeft(std::string_view s, std::string_view blanks);
std::string_view trimRight(std::string_view s, std::string_view blanks);
std::string_view trim(std::string_view s, std::string_view blanks);

}
