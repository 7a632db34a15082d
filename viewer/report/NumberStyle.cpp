/*
 * Turns a number into the text of a given style, with "?" where a letter or circled style has no
 * sign for it.
 */
#include "viewer/report/NumberStyle.h"

#include "platform/sjis/Sjis.h"

std::string CircledNumber(int n)
{
    // The table is UTF-8; the casts are needed where u8 literals have the type char8_t, which does
    // not convert to const char *.
    static const char *const circled[20] = {
        reinterpret_cast<const char *>(u8"①"), reinterpret_cast<const char *>(u8"②"),
        reinterpret_cast<const char *>(u8"③"), reinterpret_cast<const char *>(u8"④"),
        reinterpret_cast<const char *>(u8"⑤"), reinterpret_cast<const char *>(u8"⑥"),
        reinterpret_cast<const char *>(u8"⑦"), reinterpret_cast<const char *>(u8"⑧"),
        reinterpret_cast<const char *>(u8"⑨"), reinterpret_cast<const char *>(u8"⑩"),
        reinterpret_cast<const char *>(u8"⑪"), reinterpret_cast<const char *>(u8"⑫"),
        reinterpret_cast<const char *>(u8"⑬"), reinterpret_cast<const char *>(u8"⑭"),
        reinterpret_cast<const char *>(u8"⑮"), reinterpret_cast<const char *>(u8"⑯"),
        reinterpret_cast<const char *>(u8"⑰"), reinterpret_cast<const char *>(u8"⑱"),
        reinterpret_cast<const char *>(u8"⑲"), reinterpret_cast<const char *>(u8"⑳"),
    };
    // Guards the index below: 1 reads entry 0 and 20 reads entry 19.
    if (n < 1 || n > 20)
        return "?";
    return platform::sjis::fromUtf8(std::string_view(circled[n - 1]));
}

std::string FormatNumberStyle(int style, int n)
{
    switch (style) {
    case 0:
        return std::to_string(n);
    case 1:
    case 2:
        // Below 1 the letter rule would give "@" or control bytes: "?" instead.
        if (n < 1 || n > 26)
            return "?";
        // 64 and 96 are the codes just before "A" and "a": style 1 with 3 gives 67, "C"; style 2
        // with 26 gives 122, "z".
        return std::string(1, static_cast<char>((style == 1 ? 64 : 96) + n));
    case 3:
        return CircledNumber(n);
    default:
        return {};
    }
}
