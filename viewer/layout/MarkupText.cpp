#include "viewer/layout/MarkupText.h"

#include "viewer/report/Helpers.h"

std::string EscapeMarkup(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(text, i)) {
            out += text.substr(i, 2);
            ++i;
            continue;
        }
        const char c = text[i];
        if (c == ';' || c == '@' || c == '{' || c == '}')
            out += '@';
        out += c;
    }
    return out;
}
