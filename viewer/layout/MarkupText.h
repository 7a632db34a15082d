#pragma once
#include <string>

// The text as literal text of the inline markup: ";", "@", "{" and "}"
// outside a double-byte character get an "@" before them, so that the
// parser keeps them as text.
std::string EscapeMarkup(const std::string &text);

#include <vector>

// A text box's text cut into the lines it shows. A shown character takes
// advance (a double-byte one twice); a line ends before the character that
// would take it beyond width, and "\" followed by "n" ends it too. Markup
// takes no room and is never cut: commands, the braces of groups and the
// "@" of an escape stay whole, and the commands and groups in force where a
// line ends begin the next line again.
std::vector<std::string> FillTextboxLines(const std::string &text, long long advance, long long width);
