/*
 * Trims by narrowing views without copying, so a result lives only as long as the caller's bytes;
 * a text of blanks alone gives an empty view.
 */
#include "platform/util/Text.h"

namespace platform::util {

std::string_view trimLeft(std::string_view s, std::string_view blanks)
{
    size_t b = 0;
    while (b < s.size() && isBlank(s[b], blanks))
        ++b;
    return s.substr(b);
}

std::string_view trimRight(std::string_view s, std::string_view blanks)
{
    size_t e = s.size();
    while (e > 0 && isBlank(s[e - 1], blanks))
        --e;
    return s.substr(0, e);
}

std::string_view trim(std::string_view s, std::string_view blanks)
{
    return trimRight(trimLeft(s, blanks), blanks);
}

}
