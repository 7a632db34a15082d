// Code page 932 (Shift-JIS) conversions and lead-byte tests.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::sjis {

//----- conversion (iconv "CP932")

// CP932 bytes to UTF-8. Bytes that are not CP932 become U+FFFD.
std::string toUtf8(std::string_view cp932);
// UTF-8 to CP932 bytes. Characters CP932 lacks become "?".
std::string fromUtf8(std::string_view utf8);
// The same for a u8"..." literal of the source code.
std::string fromUtf8(std::u8string_view utf8);

// One UTF-16 unit for each character as charLength steps through the
// bytes, U+FFFD for those CP932 lacks.
QString toQString(std::string_view cp932);
// The same units into a buffer the caller keeps (no allocation once it is
// large enough).
void toUtf16(std::string_view cp932, std::u16string &out);
std::string fromQString(const QString &text);
// UTF-16 to CP932 without replacement: false when a character CP932 lacks
// is met; badIndex then receives its index in text.
bool fromQStringExact(const QString &text, std::string &cp932, qsizetype &badIndex);

//----- character tests

// True for a CP932 lead byte (0x81-0x9F, 0xE0-0xFC), as IsDBCSLeadByte.
constexpr bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the character at pos: 2 for a lead byte with a following byte, else 1.
size_t charLength(std::string_view s, size_t pos);

// Equal with ASCII letters in either case; the bytes of a double-byte
// character compare exactly (a trail byte is no letter).
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

//----- literals

// The CP932 form of a u8"..." literal, converted on first use and kept for
// the program's life. The literal's address is the key: pass literals only.
const std::string &literal(const char8_t *utf8);

// A u8"..." literal as CP932 bytes (converted on every call) and as a QString.
inline std::string sj(const char8_t *utf8)
{
    return fromUtf8(std::u8string_view(utf8));
}
inline QString qs(const char8_t *utf8)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8));
}
// A plain literal of the UTF-8 source as a QString.
inline QString qs(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

}
