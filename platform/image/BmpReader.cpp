// Windows bitmap files: BITMAPCOREHEADER, BITMAPINFOHEADER and its longer
// versions; 1, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_RLE8, BI_RLE4 and
// BI_BITFIELDS; bottom-up and top-down rows.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/image/ImageReaders.h"

namespace platform::image::detail {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// Little-endian, with no range check: the caller makes sure that the bytes are there.
std::uint32_t u16(std::span<const unsigned char> b, size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8);
}

std::uint32_t u32(std::span<const unsigned char> b, size_t at)
{
    return u16(b, at) | (u16(b, at + 2) << 16);
}

Decoded fail(LoadResult result)
{
    Decoded d;
    d.result = result;
    return d;
}

// One channel of a bit-field pixel scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // For the mask 0x7C00 shift becomes 10 and max 31. A zero mask must return early, as the loop
    // would find no set bit to stop at.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (mask == 0)
            return;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        max = mask >> shift;
    }
    int value(std::uint32_t pixel) const
    {
        if (max == 0)
            return 0;
        std::uint32_t v = (pixel & mask) >> shift;
        // Half of max is added to round to the nearest: with max 31, 16 gives 4095 / 31 = 132 and
        // 31 gives 255. The product is taken in 64 bits because a wide mask would overflow 32.
        return int((std::uint64_t(v) * 255u + max / 2) / max);
    }
};

// What both header forms are reduced to, so that the decoding below need not tell them apart.
// Offsets count from the start of the file.
struct Header {
    long long width = 0;
    long long height = 0;  // positive: rows bottom-up
    bool topDown = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    size_t paletteAt = 0;
    size_t paletteEntrySize = 4;
    size_t dataAt = 0;
};

}

Decoded readBmp(std::span<const unsigned char> b)
{
    // 14 bytes of file header and the 12 of the smallest info header, so the fixed reads up to
    // byte 25 are in range.
    if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M')
        return fail(LoadResult::Damaged);
    Header h;
    h.dataAt = u32(b, 10);
    const std::uint32_t infoSize = u32(b, 14);
    // The size of b is at least 26 here, so the subtraction cannot wrap.
    if (infoSize < 12 || infoSize > b.size() - 14)
        return fail(LoadResult::Damaged);

    // The core header has unsigned 16-bit sizes, so its rows are always bottom-up, and colour
    // entries of three bytes instead of four.
    if (infoSize == 12) {
        h.width = u16(b, 18);
        h.height = u16(b, 20);
        if (u16(b, 22) != 1)
            return fail(LoadResult::Damaged);
        h.bits = u16(b, 24);
        h.paletteEntrySize = 3;
        h.paletteAt = 14 + 12;
    } else {
        // With at least 40 bytes of header, the fields read below, the last ending at byte 49, lie
        // inside it.
        if (infoSize < 40)
            return fail(LoadResult::Damaged);
        h.width = std::int32_t(u32(b, 18));
        h.height = std::int32_t(u32(b, 22));
        if (u16(b, 26) != 1)
            return fail(LoadResult::Damaged);
        h.bits = u16(b, 28);
        h.compression = u32(b, 30);
        h.colorsUsed = u32(b, 46);
        h.paletteAt = 14 + infoSize;
        if (h.compression == kBiBitfields) {
            // A header of 52 bytes or more holds the masks itself, in bytes 54 to 65 of the file.
            if (infoSize >= 52) {
                for (int i = 0; i < 3; ++i)
                    h.masks[i] = u32(b, 54 + 4 * size_t(i));
            } else {
                // Masks follow a 40-byte header, before the colour table.
                if (b.size() < h.paletteAt + 12)
                    return fail(LoadResult::Damaged);
                for (int i = 0; i < 3; ++i)
                    h.masks[i] = u32(b, h.paletteAt + 4 * size_t(i));
                h.paletteAt += 12;
            }
        }
    }
    if (h.height < 0) {
        h.topDown = true;
        // The height is a long long, so even the lowest 32-bit value can be negated.
        h.height = -h.height;
    }
    if (h.width <= 0 || h.height <= 0)
        return fail(LoadResult::Damaged);

    switch (h.bits) {
    case 1: case 4: case 8: case 24:
        if (!(h.compression == kBiRgb || (h.compression == kBiRle8 && h.bits == 8)
              || (h.compression == kBiRle4 && h.bits == 4)))
            return fail(LoadResult::Damaged);
        break;
    case 16: case 32:
        if (h.compression != kBiRgb && h.compression != kBiBitfields)
            return fail(LoadResult::Damaged);
        break;
    default:
        return fail(LoadResult::Damaged);
    }
    // Checked before the image is allocated, so a header alone cannot demand a huge one.
    if (!withinLimits(h.width, h.height))
        return fail(LoadResult::TooLarge);

    // Colour table: clrUsed entries (0: all 2^bits), never more than the
    // index range; what the file lacks of it stays black.
    std::array<QRgb, 256> palette;
    palette.fill(qRgb(0, 0, 0));
    const bool indexed = h.bits <= 8;
    if (indexed) {
        // A 4-bit file with a count of 0 gets 16 entries. Under a core header with the table at 26
        // and pixels at 50, only (50 - 26) / 3 = 8 are read and the other indexes stay black.
        std::uint32_t entries = h.colorsUsed == 0 ? (1u << h.bits) : h.colorsUsed;
        if (entries > (1u << h.bits))
            entries = 1u << h.bits;
        // A core header has no count: its table fills the room before the pixels.
        if (infoSize == 12 && h.dataAt > h.paletteAt)
            entries = std::min<std::uint32_t>(entries, std::uint32_t((h.dataAt - h.paletteAt) / 3));
        // Dividing the remaining bytes avoids a product that could overflow. Three or four bytes
        // are stepped per entry, stored as blue, green, red.
        if (h.paletteAt > b.size() || (b.size() - h.paletteAt) / h.paletteEntrySize < entries)
            return fail(LoadResult::Damaged);
        for (std::uint32_t i = 0; i < entries; ++i) {
            size_t at = h.paletteAt + i * h.paletteEntrySize;
            palette[i] = qRgb(b[at + 2], b[at + 1], b[at]);
        }
    }

    // Pixels may not start inside the headers. The upper bound also keeps the later subtractions
    // of dataAt from the file size from wrapping.
    if (h.dataAt < 14 + size_t(infoSize) || h.dataAt > b.size())
        return fail(LoadResult::Damaged);

    Decoded out;
    out.hasPalette = indexed;
    out.image = QImage(int(h.width), int(h.height), QImage::Format_RGB32);
    if (out.image.isNull())
        return fail(LoadResult::TooLarge);
    // Run-length data may jump over pixels, and those stay black.
    out.image.fill(qRgb(0, 0, 0));
    const int width = int(h.width);
    const int height = int(h.height);
    // In a bottom-up file of 10 rows, file row 0 lands in image row 9.
    auto rowOf = [&](long long fileRow) { return int(h.topDown ? fileRow : height - 1 - fileRow); };

    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        const bool four = h.compression == kBiRle4;
        size_t at = h.dataAt;
        long long x = 0, y = 0;
        // x moves on even when nothing is drawn, so a run that crosses the right edge is clipped
        // and does not continue in the next row.
        auto put = [&](unsigned index) {
            if (x < width && y < height)
                reinterpret_cast<QRgb *>(out.image.scanLine(rowOf(y)))[x] = palette[index & 0xFF];
            ++x;
        };
        // The data comes in byte pairs. A first byte above 0 repeats the second as a run; after a
        // 0 the second byte means end of row (0), end of picture (1), a jump (2) or that many
        // literal pixels (3 and up).
        for (;;) {
            if (b.size() - at < 2)
                return fail(LoadResult::Damaged);
            unsigned count = b[at], value = b[at + 1];
            at += 2;
            if (count > 0) {
                // Outside the picture the run is only counted. Inside it, a 4-bit run takes the
                // two halves of the byte in turn: count 3 with value 0x12 draws 1, 2, 1.
                if (x >= width || y >= height)
                    x += count;
                else
                    for (unsigned i = 0; i < count; ++i)
                    put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (b.size() - at < 2)
                    return fail(LoadResult::Damaged);
                // The jump goes right and onward in file order, so upwards in a bottom-up picture.
                x += b[at];
                y += b[at + 1];
                at += 2;
            } else {
                // Absolute run of `value` pixels, padded to a word.
                size_t bytes = four ? (value + 1) / 2 : value;
                // Five 4-bit pixels take 3 bytes and are padded to 4; the padding must be skipped
                // too, or the next pair would be read one byte off.
                size_t padded = (bytes + 1) & ~size_t(1);
                if (b.size() - at < padded)
                    return fail(LoadResult::Damaged);
                if (x >= width || y >= height)
                    x += value;
                else
                    for (unsigned i = 0; i < value; ++i)
                        put(four ? ((i & 1) ? (b[at + i / 2] & 0x0F) : (b[at + i / 2] >> 4)) : b[at + i]);
                at += padded;
            }
            // Once the last row is done the end code is not needed, so a file without it still
            // loads.
            if (y >= height)
                break;
        }
        out.result = LoadResult::Ok;
        return out;
    }

    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes.
    const unsigned long long stride = ((unsigned long long)(h.width) * h.bits + 31) / 32 * 4;
    // The stride is at least 4 since the width is positive, so the division is defined. With all
    // rows present, the loops below need no further range checks.
    if ((b.size() - h.dataAt) / stride < (unsigned long long)(h.height))
        return fail(LoadResult::Damaged);

    Channel red, green, blue;
    if (h.bits == 16) {
        if (h.compression == kBiBitfields) {
            red = Channel(h.masks[0]); green = Channel(h.masks[1]); blue = Channel(h.masks[2]);
        } else {
            // Without masks a 16-bit pixel has five bits for each colour and its top bit is
            // ignored, so 0x7FFF is white.
            red = Channel(0x7C00); green = Channel(0x03E0); blue = Channel(0x001F);
        }
    } else if (h.bits == 32 && h.compression == kBiBitfields) {
        red = Channel(h.masks[0]); green = Channel(h.masks[1]); blue = Channel(h.masks[2]);
    }

    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const unsigned char *src = b.data() + h.dataAt + size_t(fileRow) * stride;
        QRgb *dst = reinterpret_cast<QRgb *>(out.image.scanLine(rowOf(fileRow)));
        switch (h.bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            for (int x = 0; x < width; ++x)
                dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            // The left pixel of a pair is the high half: x = 3 reads the low half of byte 1.
            for (int x = 0; x < width; ++x)
                dst[x] = palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                dst[x] = palette[src[x]];
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = std::uint32_t(src[2 * x]) | (std::uint32_t(src[2 * x + 1]) << 8);
                dst[x] = qRgb(red.value(p), green.value(p), blue.value(p));
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int x = 0; x < width; ++x) {
                const unsigned char *p = src + 4 * x;
                // With masks the four bytes are joined into one value and the channels cut out of
                // it; without them the order is blue, green, red and the fourth byte is ignored.
                if (h.compression == kBiBitfields) {
                    std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8)
                                      | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
                    dst[x] = qRgb(red.value(v), green.value(v), blue.value(v));
                } else {
                    dst[x] = qRgb(p[2], p[1], p[0]);
                }
            }
            break;
        }
    }
    out.result = LoadResult::Ok;
    return out;
}

}
