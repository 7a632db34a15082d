#include "platform/sjis/Sjis.h"

#include <cerrno>
#include <iconv.h>
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <mutex>

namespace platform::sjis {

namespace {

// The thread's UTF-8 to CP932 descriptor, opened on first use and kept for
// the thread's life; every use starts from the initial state.
class Utf8Descriptor {
public:
    ~Utf8Descriptor()
    {
        if (m_cd != kNone)
            iconv_close(m_cd);
    }

    iconv_t get()
    {
        if (m_cd == kNone)
            m_cd = iconv_open("CP932", "UTF-8");
        else
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t m_cd = kNone;
};

// UTF-8 that is not well formed, through iconv: a sequence it rejects
// becomes one "?" and is skipped as far as its first byte says.
std::string convertIllFormed(std::string_view in)
{
    thread_local Utf8Descriptor descriptor;
    iconv_t cd = descriptor.get();
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string out;
    out.reserve(in.size() * 2);
    char buf[1024];
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char *dst = buf;
        size_t room = sizeof buf;
        size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: replace the offending sequence and go on.
        const auto c = static_cast<unsigned char>(*src);
        size_t skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (skip > left)
            skip = left;
        out += '?';
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

//----- tables

// What iconv makes of every CP932 character and every UTF-16 code unit,
// asked once per process: the conversions below then need no call of it.
constexpr char16_t kNoChar = 0xFFFF;   // a noncharacter: CP932 has none
constexpr uint16_t kNoBytes = 0xFFFF;  // 0xFF is no lead byte

int leadIndex(unsigned char c)
{
    return c <= 0x9F ? c - 0x81 : c - 0xE0 + 31;
}

// One character through a fresh descriptor: the output, or nothing when
// iconv rejects it.
std::optional<std::string> convertOne(iconv_t cd, const char *in, size_t size)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char *src = const_cast<char *>(in);
    char *dst = buf;
    size_t left = size, room = sizeof buf;
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0)
        return std::nullopt;
    return std::string(buf, static_cast<size_t>(dst - buf));
}

struct DecodeTable {
    char16_t single[256];
    char16_t pair[60][256];

    DecodeTable()
    {
        std::fill(std::begin(single), std::end(single), kNoChar);
        for (auto &row : pair)
            std::fill(std::begin(row), std::end(row), kNoChar);
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        auto unit = [](const std::optional<std::string> &u) {
            return u && u->size() == 2 ? static_cast<char16_t>(static_cast<unsigned char>((*u)[0])
                                                               | (static_cast<unsigned char>((*u)[1]) << 8))
                                       : kNoChar;
        };
        for (int c = 0; c < 256; ++c) {
            const char in[2] = {static_cast<char>(c), 0};
            if (!isLeadByte(static_cast<unsigned char>(c))) {
                single[c] = unit(convertOne(cd, in, 1));
                continue;
            }
            for (int t = 0; t < 256; ++t) {
                const char two[2] = {static_cast<char>(c), static_cast<char>(t)};
                pair[leadIndex(static_cast<unsigned char>(c))][t] = unit(convertOne(cd, two, 2));
            }
        }
        iconv_close(cd);
    }

    // The character at s[i]; i moves past it. kNoChar for bytes CP932 lacks.
    char16_t next(std::string_view s, size_t &i) const
    {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!isLeadByte(c)) {
            ++i;
            return single[c];
        }
        if (i + 1 >= s.size()) {
            ++i;
            return kNoChar;
        }
        const auto t = static_cast<unsigned char>(s[i + 1]);
        i += 2;
        return pair[leadIndex(c)][t];
    }
};

struct EncodeTable {
    uint16_t bytes[65536];

    EncodeTable()
    {
        std::fill(std::begin(bytes), std::end(bytes), kNoBytes);
        iconv_t cd = iconv_open("CP932", "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        for (unsigned u = 0; u < 65536; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
            const std::optional<std::string> out = convertOne(cd, in, 2);
            if (out && out->size() == 1)
                bytes[u] = static_cast<unsigned char>((*out)[0]);
            else if (out && out->size() == 2)
                bytes[u] = static_cast<uint16_t>((static_cast<unsigned char>((*out)[0]) << 8)
                                                 | static_cast<unsigned char>((*out)[1]));
        }
        iconv_close(cd);
    }

    // Appends the CP932 bytes of u; false when CP932 lacks it. Tag
    // characters (U+E0000 to U+E007F) are dropped, as iconv drops them.
    bool append(char32_t u, std::string &out) const
    {
        if (u >= 0xE0000 && u <= 0xE007F)
            return true;
        const uint16_t b = u < 65536 ? bytes[u] : kNoBytes;
        if (b == kNoBytes)
            return false;
        if (b >= 0x100)
            out += static_cast<char>(b >> 8);
        out += static_cast<char>(b & 0xFF);
        return true;
    }
};

const DecodeTable &decodeTable()
{
    static const auto *table = new DecodeTable;
    return *table;
}

const EncodeTable &encodeTable()
{
    static const auto *table = new EncodeTable;
    return *table;
}

void appendUtf8(char32_t u, std::string &out)
{
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The code points of well-formed UTF-8; false at the first ill-formed
// sequence.
bool decodeUtf8(std::string_view s, std::u32string &out)
{
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += c;
            ++i;
            continue;
        }
        int n = 0;
        char32_t u = 0, min = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1, u = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2, u = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3, u = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(n) >= s.size())
            return false;
        for (int k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (t & 0x3F);
        }
        if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
        out += u;
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

}

std::string toUtf8(std::string_view cp932)
{
    const DecodeTable &table = decodeTable();
    std::string out;
    out.reserve(cp932.size() * 3 / 2 + 1);
    for (size_t i = 0; i < cp932.size();) {
        const char16_t u = table.next(cp932, i);
        appendUtf8(u == kNoChar ? 0xFFFD : u, out);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    std::u32string points;
    if (!decodeUtf8(utf8, points))
        return convertIllFormed(utf8);
    const EncodeTable &table = encodeTable();
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t u : points)
        if (!table.append(u, out))
            out += '?';
    return out;
}

std::string fromUtf8(std::u8string_view utf8)
{
    return fromUtf8(std::string_view(reinterpret_cast<const char *>(utf8.data()), utf8.size()));
}

namespace {

// The characters of cp932 into out, which has room for one unit a byte;
// the number of units.
size_t decodeInto(std::string_view cp932, char16_t *out)
{
    const DecodeTable &table = decodeTable();
    char16_t *o = out;
    for (size_t i = 0; i < cp932.size();) {
        const char16_t u = table.next(cp932, i);
        *o++ = u == kNoChar ? char16_t(0xFFFD) : u;
    }
    return static_cast<size_t>(o - out);
}

}

QString toQString(std::string_view cp932)
{
    QString out(static_cast<qsizetype>(cp932.size()), Qt::Uninitialized);
    out.truncate(static_cast<qsizetype>(decodeInto(cp932, reinterpret_cast<char16_t *>(out.data()))));
    return out;
}

void toUtf16(std::string_view cp932, std::u16string &out)
{
    out.resize(cp932.size());
    out.resize(decodeInto(cp932, out.data()));
}

namespace {

// The UTF-16 text in CP932; at a character CP932 lacks, replacement is
// appended, or, without one, the conversion stops there and returns the
// character's index.
qsizetype encode(const QString &text, std::string &out, const char *replacement)
{
    const EncodeTable &table = encodeTable();
    out.reserve(out.size() + static_cast<size_t>(text.size()));
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0xD800 || u > 0xDFFF) {
            if (table.append(u, out))
                continue;
        } else if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // A pair of surrogates: one character, which CP932 lacks.
            const char32_t point = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            if (table.append(point, out)) {
                ++i;
                continue;
            }
            if (!replacement)
                return i;
            out += replacement;
            ++i;
            continue;
        } else {
            // A lone surrogate becomes "?", as Qt's own UTF-8 makes it.
            out += '?';
            continue;
        }
        if (!replacement)
            return i;
        out += replacement;
    }
    return -1;
}

}

std::string fromQString(const QString &text)
{
    std::string out;
    encode(text, out, "?");
    return out;
}

bool fromQStringExact(const QString &text, std::string &cp932, qsizetype &badIndex)
{
    cp932.clear();
    badIndex = encode(text, cp932, nullptr);
    if (badIndex < 0)
        return true;
    cp932.clear();
    return false;
}

size_t charLength(std::string_view s, size_t pos)
{
    if (pos + 1 < s.size() && isLeadByte(static_cast<unsigned char>(s[pos])))
        return 2;
    return 1;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size();) {
        const size_t n = charLength(a, i);
        if (n == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
        } else if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
        i += n;
    }
    return true;
}

const std::string &literal(const char8_t *utf8)
{
    // Map nodes keep their place, so the references handed out stay valid.
    static std::mutex guard;
    static std::map<const char8_t *, std::string> table;
    std::lock_guard<std::mutex> lock(guard);
    auto it = table.find(utf8);
    if (it == table.end())
        it = table.emplace(utf8, fromUtf8(std::u8string_view(utf8))).first;
    return it->second;
}

}
