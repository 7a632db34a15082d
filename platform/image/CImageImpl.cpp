/*
 * Chooses a reader by file extension, keeps the decoded picture and hands it to a drawing device.
 * load() maps the name to a format, reads the whole file into memory within the size limit and
 * passes the bytes to loadFromMemory(), which repeats the format and size checks for direct
 * callers and runs the BMP, JPEG or PNG reader. The image, format and palette flag are set
 * together on success and stay cleared after a failure, while the result is remembered either way.
 */
#include "platform/image/CImageImpl.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <QTransform>

#include "platform/dc/DrawDc.h"
#include "platform/image/ImageReaders.h"

namespace platform::image {

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The second argument must already be lower case, since only the first is folded; the length test
// keeps the index valid in both.
bool equalsLower(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (lowerAscii(text[i]) != lower[i])
            return false;
    return true;
}

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer, so a failed fopen does not reach fclose.
    void operator()(std::FILE *f) const { std::fclose(f); }
};

}

ImageFormat formatFromName(std::string_view name)
{
    // "." and "/" are never trail bytes of CP932; a trail byte 0x5C cannot
    // stand in a known extension, so "\" in the tail simply fails the match.
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return ImageFormat::Unknown;
    // Only an exact tail matches: "a.b.PNG" gives "PNG" and is Png, while "x.png/readme" gives
    // "png/readme" and is Unknown.
    std::string_view ext = name.substr(dot + 1);
    if (equalsLower(ext, "bmp"))
        return ImageFormat::Bmp;
    if (equalsLower(ext, "gif"))
        return ImageFormat::Gif;
    if (equalsLower(ext, "jpg"))
        return ImageFormat::Jpeg;
    if (equalsLower(ext, "png"))
        return ImageFormat::Png;
    if (equalsLower(ext, "xpm"))
        return ImageFormat::Xpm;
    return ImageFormat::Unknown;
}

bool isReadable(ImageFormat format)
{
    return format == ImageFormat::Bmp || format == ImageFormat::Jpeg || format == ImageFormat::Png;
}

const char *describe(LoadResult result)
{
    switch (result) {
    case LoadResult::Ok: return "image read";
    case LoadResult::NotAnImage: return "not an image file";
    case LoadResult::Refused: return "image format not supported";
    case LoadResult::CannotOpen: return "image file cannot be opened";
    case LoadResult::Damaged: return "image file is damaged";
    case LoadResult::TooLarge: return "image is too large";
    }
    return "unknown";
}

namespace detail {

// The sides are tested first, so the product stays at or below 30000 * 30000 = 900,000,000. 8000 x
// 5000 is exactly 40,000,000 and passes; 8000 x 5001 does not.
bool withinLimits(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
           && width * height <= kMaxPixels;
}

}

void CImageImpl::clear()
{
    m_image = QImage();
    m_format = ImageFormat::Unknown;
    m_hasPalette = false;
}

LoadResult CImageImpl::load(const std::string &osName)
{
    clear();
    ImageFormat format = formatFromName(osName);
    if (format == ImageFormat::Unknown)
        return m_lastResult = LoadResult::NotAnImage;
    if (!isReadable(format))
        return m_lastResult = LoadResult::Refused;

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(osName.c_str(), "rb"));
    if (!file)
        return m_lastResult = LoadResult::CannotOpen;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        if (n == 0)
            break;
        // Tested before appending, so the buffer stays within the limit even if the file grows
        // while it is being read.
        if (bytes.size() + n > kMaxFileBytes)
            return m_lastResult = LoadResult::TooLarge;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // A zero count ends the loop both at end of file and on a read error; only ferror tells them
    // apart.
    if (std::ferror(file.get()))
        return m_lastResult = LoadResult::CannotOpen;
    return loadFromMemory(format, bytes);
}

LoadResult CImageImpl::loadFromMemory(ImageFormat format, std::span<const unsigned char> bytes)
{
    clear();
    if (format == ImageFormat::Unknown)
        return m_lastResult = LoadResult::NotAnImage;
    if (!isReadable(format))
        return m_lastResult = LoadResult::Refused;
    if (bytes.size() > kMaxFileBytes)
        return m_lastResult = LoadResult::TooLarge;

    detail::Decoded decoded;
    switch (format) {
    case ImageFormat::Bmp: decoded = detail::readBmp(bytes); break;
    case ImageFormat::Jpeg: decoded = detail::readJpeg(bytes); break;
    case ImageFormat::Png: decoded = detail::readPng(bytes); break;
    default: return m_lastResult = LoadResult::Refused;
    }
    // A reader that reports Ok with a null image counts as Damaged; other failures pass through
    // unchanged.
    if (decoded.result != LoadResult::Ok || decoded.image.isNull())
        return m_lastResult = (decoded.result == LoadResult::Ok ? LoadResult::Damaged : decoded.result);
    m_image = std::move(decoded.image);
    m_format = format;
    m_hasPalette = decoded.hasPalette;
    return m_lastResult = LoadResult::Ok;
}

bool CImageImpl::rotate90(Turn turn)
{
    if (m_image.isNull())
        return false;
    // QImage rows run downward, so a turn against the clock on the page is
    // -90 degrees in its coordinates.
    QImage turned = m_image.transformed(QTransform().rotate(turn == Turn::CounterClockwise ? -90 : 90));
    // A failed transform leaves the current image as it was.
    if (turned.isNull())
        return false;
    m_image = std::move(turned);
    return true;
}

CImageImpl CImageImpl::rotated90(Turn turn) const
{
    CImageImpl copy = *this;
    copy.rotate90(turn);
    return copy;
}

bool CImageImpl::draw(platform::dc::DrawDc &dc, const platform::dc::Rect &dest) const
{
    if (m_image.isNull())
        return false;
    if (m_hasPalette)
        dc.realizePalette();
    return dc.stretchImage(m_image, dest);
}

}
