#pragma once
#include <string>

// The text as literal text of the inline markup: ";", "@", "{" and "}"
// outside a double-byte character get an "@" before them, so that the
// parser keeps them as text.
std::string EscapeMarkup(const std::string &text);
