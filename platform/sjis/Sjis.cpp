#include "platform/sjis/Sjis.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace platform::sjis {

namespace {

enum class Direction { ToUtf8, FromUtf8 };

// One iconv descriptor per direction and thread, opened on first use and
// kept for the thread's life; every use starts from the initial state.
class Descriptors {
public:
    ~Descriptors()
    {
        for (iconv_t cd : m_cd)
            if (cd != kNone)
                iconv_close(cd);
    }

    iconv_t get(Direction d)
    {
        iconv_t &cd = m_cd[static_cast<int>(d)];
        if (cd == kNone)
            cd = d == Direction::ToUtf8 ? iconv_open("UTF-8", "CP932") : iconv_open("CP932", "UTF-8");
        else
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return cd;
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t m_cd[2] = {kNone, kNone};
};

iconv_t descriptor(Direction d)
{
    thread_local Descriptors descriptors;
    return descriptors.get(d);
}

// Converts with the thread's descriptor; a byte sequence the source code
// page rejects is replaced and skipped (one byte at a time).
std::string convert(Direction direction, std::string_view in, std::string_view replacement, bool skipWholeChar)
{
    iconv_t cd = descriptor(direction);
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
        // EILSEQ or EINVAL: replace the offending character and go on.
        size_t skip = 1;
        if (skipWholeChar) {
            // A UTF-8 sequence: skip its continuation bytes as well.
            auto c = static_cast<unsigned char>(*src);
            skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (skip > left)
                skip = left;
        } else if (left >= 2 && isLeadByte(static_cast<unsigned char>(*src))) {
            skip = 2;
        }
        out.append(replacement);
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}

std::string toUtf8(std::string_view cp932)
{
    return convert(Direction::ToUtf8, cp932, "\xEF\xBF\xBD", false);
}

std::string fromUtf8(std::string_view utf8)
{
    return convert(Direction::FromUtf8, utf8, "?", true);
}

std::string fromUtf8(std::u8string_view utf8)
{
    return fromUtf8(std::string_view(reinterpret_cast<const char *>(utf8.data()), utf8.size()));
}

QString toQString(std::string_view cp932)
{
    std::string u = toUtf8(cp932);
    return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

std::string fromQString(const QString &text)
{
    QByteArray u = text.toUtf8();
    return fromUtf8(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

bool fromQStringExact(const QString &text, std::string &cp932, qsizetype &badIndex)
{
    cp932.clear();
    badIndex = -1;
    const QByteArray u = text.toUtf8();
    iconv_t cd = descriptor(Direction::FromUtf8);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    cp932.reserve(static_cast<size_t>(u.size()));
    char buf[1024];
    char *src = const_cast<char *>(u.constData());
    size_t left = static_cast<size_t>(u.size());
    bool ok = true;
    while (left > 0) {
        char *dst = buf;
        size_t room = sizeof buf;
        const size_t rc = iconv(cd, &src, &left, &dst, &room);
        cp932.append(buf, static_cast<size_t>(dst - buf));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        ok = false;
        break;
    }
    if (!ok) {
        // Back from the UTF-8 offset to the UTF-16 index.
        const qsizetype offset = static_cast<qsizetype>(src - u.constData());
        badIndex = QString::fromUtf8(u.constData(), offset).size();
        cp932.clear();
    }
    return ok;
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
