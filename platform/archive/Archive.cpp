/*
 * Serialises fields into a byte buffer, or reads them back from one, in a fixed little-endian
 * layout. The mode is set by the constructor, and a call of the wrong direction raises an
 * exception. Writing goes through store, which appends; reading goes through load, which checks
 * the bounds and advances the position. Fields carry no tags, so a loader must read the same types
 * in the same order as they were stored. Strings and counts start with a prefix that grows with
 * the value.
 */
#include "platform/archive/Archive.h"

#include "platform/files/Files.h"
#include "platform/sjis/Sjis.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ArchiveException::ArchiveException(Cause cause, const std::string &what)
    : std::runtime_error(what), m_cause(cause)
{
}

Archive::Archive() : m_mode(Mode::Store) {}

Archive::Archive(std::vector<unsigned char> bytes) : m_mode(Mode::Load), m_data(std::move(bytes)) {}

Archive::Archive(const std::string &bytes) : m_mode(Mode::Load), m_data(bytes.begin(), bytes.end()) {}

Archive Archive::fromFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ArchiveException(ArchiveException::Cause::FileError, "cannot open " + path.string());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ArchiveException(ArchiveException::Cause::FileError, "cannot read " + path.string());
    return Archive(std::move(data));
}

void Archive::requireLoading() const
{
    // The cause names what the archive is, not what was tried: a load on a storing archive raises
    // WriteOnly.
    if (m_mode != Mode::Load)
        throw ArchiveException(ArchiveException::Cause::WriteOnly, "load on a storing archive");
}

void Archive::requireStoring() const
{
    if (m_mode != Mode::Store)
        throw ArchiveException(ArchiveException::Cause::ReadOnly, "store on a loading archive");
}

std::size_t Archive::remaining() const
{
    // load never moves m_pos past the end, so the subtraction cannot wrap around.
    return m_mode == Mode::Load ? m_data.size() - m_pos : 0;
}

void Archive::ensureAvailable(std::uint64_t count, std::size_t elementSize) const
{
    requireLoading();
    std::uint64_t left = remaining();
    if (elementSize == 0)
        return;
    // Dividing avoids the overflow that count * elementSize could have with a damaged count. With
    // 10 bytes left and elements of 4, 10 / 4 is 2, so a count of 3 is refused. An element size of
    // 0 accepts any count.
    if (count > left / elementSize)
        throw ArchiveException(ArchiveException::Cause::BadFormat,
                               "the archive holds fewer elements than its count says");
}

void Archive::store(const void *src, std::size_t n)
{
    requireStoring();
    const auto *p = static_cast<const unsigned char *>(src);
    m_data.insert(m_data.end(), p, p + n);
}

void Archive::load(void *dest, std::size_t n)
{
    requireLoading();
    // Checked before anything is copied, so a failed load leaves both the destination and the
    // position as they were.
    if (n > remaining())
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "unexpected end of archive");
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (n)
        std::memcpy(dest, m_data.data() + m_pos, n);
    m_pos += n;
}

std::size_t Archive::Read(void *dest, std::size_t n)
{
    requireLoading();
    // Cutting n to what remains means load cannot raise EndOfFile here; at the end the result is
    // 0.
    std::size_t got = std::min(n, remaining());
    load(dest, got);
    return got;
}

void Archive::ReadExact(void *dest, std::size_t n)
{
    load(dest, n);
}

void Archive::Write(const void *src, std::size_t n)
{
    store(src, n);
}

namespace {

template <typename U> void putLittle(unsigned char *out, U v)
{
    // Shifting puts the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

template <typename U> U getLittle(const unsigned char *in)
{
    U v = 0;
    // The byte is widened to U before the shift, since shifting a promoted int by 32 or more would
    // be undefined for the 64-bit fields.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    return v;
}

}

// Integers go through their unsigned form, so negative values keep two's complement.
#define ARCHIVE_INTEGER(T, U)                                                                                 \
    Archive &Archive::operator<<(T v)                                                                         \
    {                                                                                                         \
        unsigned char b[sizeof(U)];                                                                           \
        putLittle<U>(b, static_cast<U>(v));                                                                   \
        store(b, sizeof b);                                                                                   \
        return *this;                                                                                         \
    }                                                                                                         \
    Archive &Archive::operator>>(T &v)                                                                        \
    {                                                                                                         \
        unsigned char b[sizeof(U)];                                                                           \
        load(b, sizeof b);                                                                                    \
        v = static_cast<T>(getLittle<U>(b));                                                                  \
        return *this;                                                                                         \
    }

// The second argument fixes the width in the file, so each pair of operators must keep its type
// once files exist.
ARCHIVE_INTEGER(char, std::uint8_t)
ARCHIVE_INTEGER(unsigned char, std::uint8_t)
ARCHIVE_INTEGER(short, std::uint16_t)
ARCHIVE_INTEGER(unsigned short, std::uint16_t)
ARCHIVE_INTEGER(int, std::uint32_t)
ARCHIVE_INTEGER(unsigned int, std::uint32_t)
ARCHIVE_INTEGER(long long, std::uint64_t)
ARCHIVE_INTEGER(unsigned long long, std::uint64_t)

#undef ARCHIVE_INTEGER

static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8);
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);

Archive &Archive::operator<<(float v)
{
    // The bit pattern goes through the integer operator, which gives it the same byte order as the
    // other fields. memcpy takes the bits without breaking the aliasing rules.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return *this << bits;
}

Archive &Archive::operator<<(double v)
{
    unsigned long long bits;
    std::memcpy(&bits, &v, sizeof bits);
    return *this << bits;
}

Archive &Archive::operator>>(float &v)
{
    unsigned int bits;
    *this >> bits;
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

Archive &Archive::operator>>(double &v)
{
    unsigned long long bits;
    *this >> bits;
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// Each form is used only below the values that its reader takes as an escape. Length 5 is 05, and
// 255 is FF FF 00. 65534 already needs the four-byte form, FF FF FF FE FF 00 00, because 0xFFFE in
// the two-byte field marks a wide string.
void Archive::WriteStringLength(std::uint64_t length)
{
    if (length < 0xFF) {
        *this << static_cast<unsigned char>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<unsigned char>(0xFF) << static_cast<unsigned short>(length);
    } else if (length < 0xFFFFFFFFull) {
        *this << static_cast<unsigned char>(0xFF) << static_cast<unsigned short>(0xFFFF)
              << static_cast<unsigned int>(length);
    } else {
        *this << static_cast<unsigned char>(0xFF) << static_cast<unsigned short>(0xFFFF)
              << static_cast<unsigned int>(0xFFFFFFFFu) << static_cast<unsigned long long>(length);
    }
}

// Undoes WriteStringLength and also accepts the wide marker, which that method does not write. FF
// FE FF 03 sets wide and returns 3, counted in 16-bit units and not in bytes.
std::uint64_t Archive::ReadStringLength(bool &wide)
{
    wide = false;
    unsigned char b;
    *this >> b;
    if (b < 0xFF)
        return b;
    unsigned short w;
    *this >> w;
    if (w == 0xFFFE) {
        // Wide-string marker: the real length prefix follows.
        wide = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
        // Only one marker is allowed, so a second one is treated as damage and not as a length of
        // 65534.
        if (w == 0xFFFE)
            throw ArchiveException(ArchiveException::Cause::BadFormat, "repeated wide-string marker");
    }
    // Both the narrow and the wide path arrive here with w read; 0xFFFF means that a longer field
    // follows.
    if (w < 0xFFFF)
        return w;
    unsigned int d;
    *this >> d;
    if (d < 0xFFFFFFFFu)
        return d;
    unsigned long long q;
    *this >> q;
    return q;
}

Archive &Archive::operator<<(const std::string &s)
{
    WriteStringLength(s.size());
    store(s.data(), s.size());
    return *this;
}

Archive &Archive::operator<<(const char *s)
{
    // A null pointer is stored like an empty string, as a single zero length byte.
    return *this << std::string(s ? s : "");
}

Archive &Archive::operator>>(std::string &s)
{
    bool wide = false;
    std::uint64_t length = ReadStringLength(wide);
    // The length is checked before the buffer is allocated, so a damaged prefix raises BadFormat
    // instead of asking for a huge block.
    ensureAvailable(length, wide ? 2 : 1);
    if (!wide) {
        std::string text(static_cast<std::size_t>(length), '\0');
        load(text.data(), text.size());
        // The target is assigned only once the whole text is read, so a failed read leaves it
        // unchanged.
        s = std::move(text);
        return *this;
    }
    std::vector<char16_t> units(static_cast<std::size_t>(length));
    for (auto &u : units) {
        unsigned short w;
        *this >> w;
        u = w;
    }
    // Wide text is converted to the byte encoding of the narrow strings, so callers need not know
    // which form the file had.
    s = sjis::fromQString(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
    return *this;
}

void Archive::WriteCount(std::uint32_t count)
{
    // 65535 itself takes the long form, FF FF FF FF 00 00, because 0xFFFF in the short field is
    // the escape that ReadCount looks for.
    if (count < 0xFFFF) {
        *this << static_cast<unsigned short>(count);
    } else {
        *this << static_cast<unsigned short>(0xFFFF) << static_cast<unsigned int>(count);
    }
}

std::uint32_t Archive::ReadCount()
{
    unsigned short w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    unsigned int d;
    *this >> d;
    return d;
}

std::string Archive::byteString() const
{
    // Copies the whole buffer, whatever the mode or read position.
    return std::string(m_data.begin(), m_data.end());
}

void Archive::writeToFile(const std::filesystem::path &path) const
{
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent path; "a.mld" then gives the pattern "./.a.mld.XXXXXX".
    if (folder.empty())
        folder = ".";
    const std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // The new file gets the mode the old one had, or the one a plain create would.
    struct stat old;
    // The mask drops the file-type bits of st_mode and keeps the permission, set-id and sticky
    // bits.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : files::creationMode();
    if (!files::replaceFile(path.string(), pattern, m_data.data(), m_data.size(), mode, true))
        throw ArchiveException(ArchiveException::Cause::FileError, "cannot write " + path.string());
}

}
