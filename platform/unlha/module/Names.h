// Member names, command texts and file names of the archiver (CP932 bytes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::unlha {

// CP932 lead-byte test (as IsDBCSLeadByte).
constexpr bool isLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The command text split at blanks; double quotes group and are removed.
// Tokens that began with "-" outside quotes are switches.
struct CommandWord {
    std::string text;
    bool isSwitch = false;
};
std::vector<CommandWord> splitCommand(std::string_view command);

// A path of the command text as the file system's (UTF-8) name: "\" and "/"
// outside double-byte characters separate folders. Empty when it cannot be converted.
std::string toSystemPath(std::string_view cp932);

// The part after the last separator, double-byte aware.
std::string filePart(std::string_view cp932);

// True when the path ends with a separator that is not a trail byte.
bool endsWithSeparator(std::string_view cp932);

// A member name from its header: the folder bytes (0xFF separated) and the name.
// Gives the flattened bare name, or an empty text when the name must be refused
// (absolute, drive letter, "." or "..", control bytes, nothing left).
std::string flattenMemberName(std::string_view folder, std::string_view name);

// Member names match with ASCII letters in either case; the bytes of a
// double-byte character match exactly (a trail byte is no letter).
bool sameMemberName(std::string_view a, std::string_view b);

// True when the name holds "|" outside double-byte characters (a link "name|target").
bool hasLinkMark(std::string_view name);

// CP932 to UTF-8 and back (iconv); empty with ok false when not convertible.
std::string cp932ToUtf8(std::string_view cp932, bool &ok);
std::string utf8ToCp932(std::string_view utf8, bool &ok);

}
