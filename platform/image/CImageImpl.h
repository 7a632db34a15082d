// The image class kit: tells a file's format by its extension, reads BMP,
// JPEG and PNG files into a QImage, turns an image by 90 degrees and draws
// it stretched into a rectangle of a drawing device.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <QImage>

#include "platform/dc/DcTypes.h"

namespace platform::dc {
class DrawDc;
}

namespace platform::image {

//----- formats

// The formats the kit recognises; Unknown for any other extension.
enum class ImageFormat { Unknown, Bmp, Gif, Jpeg, Png, Xpm };

// Format by the text after the last "." of the name's last component,
// ASCII letters in any case: "bmp", "gif", "jpg", "png", "xpm". Works on
// CP932 and UTF-8 names alike; ".jpeg" is Unknown.
ImageFormat formatFromName(std::string_view name);
// BMP, JPEG and PNG are read; GIF and XPM are recognised and refused.
bool isReadable(ImageFormat format);

//----- results

enum class LoadResult {
    Ok,
    NotAnImage,  // the extension is none the kit knows
    Refused,     // a recognised format that is not read (GIF, XPM)
    CannotOpen,  // missing or unreadable file
    Damaged,     // bad signature, inconsistent header, truncated or corrupt data
    TooLarge,    // file or dimensions beyond the limits below
};
const char *describe(LoadResult result);

// Limits that keep a damaged or hostile file from asking for a huge buffer.
inline constexpr std::size_t kMaxFileBytes = 256u * 1024u * 1024u;
inline constexpr int kMaxSide = 30000;
inline constexpr long long kMaxPixels = 40'000'000;

enum class Turn { CounterClockwise, Clockwise };

//----- the image

class CImageImpl {
public:
    CImageImpl() = default;

    // Reads the file (a name on disk, UTF-8) with the reader its extension
    // chooses. On failure the image is empty.
    LoadResult load(const std::string &osName);
    // Reads bytes of the given format.
    LoadResult loadFromMemory(ImageFormat format, std::span<const unsigned char> bytes);
    void clear();

    bool isValid() const { return !m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    ImageFormat format() const { return m_format; }
    // The file had a colour table (BMP of 8 bits or less).
    bool hasPalette() const { return m_hasPalette; }
    LoadResult lastResult() const { return m_lastResult; }
    const QImage &image() const { return m_image; }

    // Turns the image by 90 degrees as seen on the page.
    bool rotate90(Turn turn = Turn::CounterClockwise);
    // A turned copy, this image unchanged.
    CImageImpl rotated90(Turn turn = Turn::CounterClockwise) const;

    // Selects and realises the palette (a no-op on true-colour devices),
    // then stretches the whole image into the logical rectangle.
    bool draw(platform::dc::DrawDc &dc, const platform::dc::Rect &dest) const;

private:
    QImage m_image;
    ImageFormat m_format = ImageFormat::Unknown;
    bool m_hasPalette = false;
    LoadResult m_lastResult = LoadResult::NotAnImage;
};

}
