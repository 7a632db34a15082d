/*
 * Exercises loading, turning and drawing of images through CImageImpl, with bitmaps and PNG files
 * from the fixtures and JPEG data encoded on the spot by Qt. Pixels of the fixtures are compared
 * with the formulas in pattern and paletteEntry, and a failed load has to leave the image invalid.
 * In load the extension of the name picks the reader, while loadFromMemory takes the format from
 * its caller, so cut or altered bytes can be fed in directly.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/dc/DrawDc.h"
#include "platform/image/CImageImpl.h"
#include "support/TestPaths.h"

using namespace platform::image;

namespace {

// The true-colour pattern of the fixture script (4 x 3, every pixel differs).
QRgb pattern(int x, int y)
{
    // Red follows the column, green the row and blue the diagonal, so swapped channels or mirrored
    // rows show. Pixel (3, 2) is (190, 180, 155), the largest value of each channel, and nothing
    // overflows a byte.
    return qRgb(x * 60 + 10, y * 80 + 20, (x + y) * 30 + 5);
}

// Palette entry i of the indexed fixtures.
QRgb paletteEntry(int i)
{
    // Nothing wraps for the indices 0 to 15 used here: entry 1 is (16, 239, 8) and entry 15 is
    // (240, 15, 120). From 16 on the green term would turn negative.
    return qRgb((i * 16) % 256, (255 - i * 16) % 256, (i * 8) % 256);
}

// The result is returned and not asserted, so good and damaged fixtures can share this helper.
LoadResult loadFixture(CImageImpl &image, const std::string &name)
{
    return image.load(TestPaths::fixture("image/" + name));
}

// Puts a fixture's unchanged bytes under a name the test chooses, which separates the effect of
// the extension from that of the content.
std::string copyAs(const std::string &fixture, const std::string &name)
{
    std::string folder = TestPaths::freshFolder("img");
    std::string path = folder + "/" + name;
    TestPaths::writeBytes(path, TestPaths::readBytes(TestPaths::fixture("image/" + fixture)));
    return path;
}

std::string jpegBytes(const QImage &image, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An ASSERT macro returns without a value and would not compile in a function returning a
    // string, hence EXPECT.
    EXPECT_TRUE(image.save(&buffer, "JPG", quality));
    return bytes.toStdString();
}

QImage solidBlocks()
{
    // Left half red, right half blue: survives JPEG's loss.
    QImage image(32, 16, QImage::Format_RGB32);
    // The colour edge at x = 16 lies on a boundary of both 8 and 16 pixel JPEG blocks, so no block
    // has to mix red and blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, x < 16 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// Compares each channel by itself and ignores alpha. With a tolerance of 12, a red of 243 still
// matches 255 and 242 does not.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}

// The whole text after the last dot of the file name has to match: .bm and .bmpx are unknown, a
// dot in a folder name does not count, and bmp without a dot is no extension. Of the two usual
// JPEG spellings only .jpg is known.
TEST(ImageFormat, ByExtensionInAnyCase)
{
    struct Case {
        const char *name;
        ImageFormat format;
    } cases[] = {
        {"a.bmp", ImageFormat::Bmp},     {"a.BMP", ImageFormat::Bmp},     {"a.Bmp", ImageFormat::Bmp},
        {"a.jpg", ImageFormat::Jpeg},    {"A.JPG", ImageFormat::Jpeg},    {"a.png", ImageFormat::Png},
        {"a.PnG", ImageFormat::Png},     {"a.gif", ImageFormat::Gif},     {"a.GIF", ImageFormat::Gif},
        {"a.xpm", ImageFormat::Xpm},     {"a.jpeg", ImageFormat::Unknown}, {"a.JPEG", ImageFormat::Unknown},
        {"a.dxf", ImageFormat::Unknown}, {"bmp", ImageFormat::Unknown},    {"a.bmp.txt", ImageFormat::Unknown},
        {"dir.png/file", ImageFormat::Unknown}, {"C:\\fig\\x.png", ImageFormat::Png}, {"a.", ImageFormat::Unknown},
        {"a.bm", ImageFormat::Unknown},  {"a.bmpx", ImageFormat::Unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFromName(c.name), c.format) << c.name;
    // Knowing a format is not the same as reading it. GIF and XPM have values of their own but no
    // reader, and load answers them with Refused instead of NotAnImage.
    EXPECT_TRUE(isReadable(ImageFormat::Bmp));
    EXPECT_TRUE(isReadable(ImageFormat::Jpeg));
    EXPECT_TRUE(isReadable(ImageFormat::Png));
    EXPECT_FALSE(isReadable(ImageFormat::Gif));
    EXPECT_FALSE(isReadable(ImageFormat::Xpm));
    EXPECT_FALSE(isReadable(ImageFormat::Unknown));
}

TEST(ImageBmp, TrueColourDepthsAndRowOrders)
{
    // The four files hold the same picture, so one set of expected pixels covers both row orders
    // and the different channel layouts.
    for (const char *name : {"rgb24.bmp", "rgb24_topdown.bmp", "rgb32.bmp", "bitfields32.bmp"}) {
        CImageImpl image;
        ASSERT_EQ(loadFixture(image, name), LoadResult::Ok) << name;
        // The size is asserted before the loops because QImage::pixel needs coordinates inside the
        // image.
        ASSERT_EQ(image.width(), 4) << name;
        ASSERT_EQ(image.height(), 3) << name;
        EXPECT_FALSE(image.hasPalette()) << name;
        EXPECT_EQ(image.format(), ImageFormat::Bmp);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.image().pixel(x, y), pattern(x, y)) << name << " " << x << "," << y;
    }
}

TEST(ImageBmp, SixteenBitsPlainAndBitfields)
{
    // Each channel is either empty or full, so a 5 or 6 bit channel must widen to exactly 255. A
    // plain shift of 31 by three bits would give 248 and fail. Pixel (3, 2) uses index 5 % 4 = 1,
    // red.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (const char *name : {"rgb16.bmp", "bitfields16.bmp"}) {
        CImageImpl image;
        ASSERT_EQ(loadFixture(image, name), LoadResult::Ok) << name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.image().pixel(x, y), colours[(x + y) % 4]) << name << " " << x << "," << y;
    }
}

TEST(ImageBmp, IndexedDepthsAndCoreHeader)
{
    // The indices count on from row to row, 0 to 11: pixel (2, 1) is entry 2 + 4 = 6. A wrong row
    // stride would therefore show from the second row on.
    for (const char *name : {"pal8.bmp", "pal4.bmp", "core8.bmp"}) {
        CImageImpl image;
        ASSERT_EQ(loadFixture(image, name), LoadResult::Ok) << name;
        EXPECT_TRUE(image.hasPalette());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.image().pixel(x, y), paletteEntry((x + 4 * y) % 16)) << name << " " << x << "," << y;
    }
    // One bit per pixel still goes through the file's palette: the chessboard consists of (0, 255,
    // 0) and (16, 239, 8), not of black and white. Reading one bit off would swap the two.
    CImageImpl mono;
    ASSERT_EQ(loadFixture(mono, "pal1.bmp"), LoadResult::Ok);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(mono.image().pixel(x, y), paletteEntry((x + y) % 2)) << x << "," << y;
}

TEST(ImageBmp, RunLengthEncoded)
{
    CImageImpl rle8;
    ASSERT_EQ(loadFixture(rle8, "rle8.bmp"), LoadResult::Ok);
    // The file's first line is the bottom row (y = 2).
    // The absolute run's last pixel lies beyond the width and is dropped.
    const int bottom[] = {5, 5, 1, 2};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(rle8.image().pixel(x, 2), paletteEntry(bottom[x])) << x;
    // Middle row: a delta skipped two pixels (left black), then two of 7.
    EXPECT_EQ(rle8.image().pixel(0, 1), qRgb(0, 0, 0));
    // Pixels passed over by the delta are black and not palette entry 0, which would be (0, 255,
    // 0) here.
    EXPECT_EQ(rle8.image().pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(rle8.image().pixel(2, 1), paletteEntry(7));
    EXPECT_EQ(rle8.image().pixel(3, 1), paletteEntry(7));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(rle8.image().pixel(x, 0), paletteEntry(9)) << x;

    CImageImpl rle4;
    ASSERT_EQ(loadFixture(rle4, "rle4.bmp"), LoadResult::Ok);
    // Written from the top down as QImage counts rows, so the last line here is the first one in
    // the file.
    const int rows[3][4] = {{10, 10, 10, 10}, {3, 4, 5, 6}, {1, 2, 1, 2}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(rle4.image().pixel(x, y), paletteEntry(rows[y][x])) << x << "," << y;
}

TEST(ImageBmp, DamagedFilesFailCleanly)
{
    // Damaged means that the contents do not hold together, TooLarge that the size is beyond what
    // the reader accepts. Callers can tell the two apart, so the exact result is compared and not
    // just the failure.
    struct Case {
        const char *name;
        LoadResult result;
    } cases[] = {
        {"truncated.bmp", LoadResult::Damaged},       {"header_only.bmp", LoadResult::Damaged},
        {"bad_offset.bmp", LoadResult::Damaged},      {"bad_depth.bmp", LoadResult::Damaged},
        {"rle8_unterminated.bmp", LoadResult::Damaged}, {"rle8_short_absolute.bmp", LoadResult::Damaged},
        {"palette_short.bmp", LoadResult::Damaged},   {"not_a_bitmap.bmp", LoadResult::Damaged},
        {"huge.bmp", LoadResult::TooLarge},           {"wide.bmp", LoadResult::TooLarge},
    };
    for (const Case &c : cases) {
        CImageImpl image;
        EXPECT_EQ(loadFixture(image, c.name), c.result) << c.name;
        EXPECT_FALSE(image.isValid()) << c.name;
    }
}

TEST(ImageBmp, EveryCutOfAGoodFileFailsOrReads)
{
    // Cutting a file anywhere must never crash nor read past its end.
    for (const char *name : {"rgb24.bmp", "pal4.bmp", "rle8.bmp", "rle4.bmp", "bitfields16.bmp", "core8.bmp"}) {
        std::string bytes = TestPaths::readBytes(TestPaths::fixture(std::string("image/") + name));
        // Begins with a cut of 0, so empty input is covered too, and ends one byte short of the
        // whole file.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            CImageImpl image;
            std::span<const unsigned char> part(reinterpret_cast<const unsigned char *>(bytes.data()), cut);
            LoadResult r = image.loadFromMemory(ImageFormat::Bmp, part);
            // A short cut at the end may still leave a readable picture, so no fixed result is
            // expected. What must hold is that Ok and a valid image go together.
            EXPECT_EQ(r == LoadResult::Ok, image.isValid()) << name << " cut " << cut;
        }
    }
}

TEST(ImagePng, ColourTypes)
{
    CImageImpl rgb;
    ASSERT_EQ(loadFixture(rgb, "rgb.png"), LoadResult::Ok);
    ASSERT_EQ(rgb.width(), 4);
    ASSERT_EQ(rgb.height(), 3);
    EXPECT_EQ(rgb.format(), ImageFormat::Png);
    // The palette file shows the same picture as the true-colour one, so both are checked against
    // pattern in one loop.
    CImageImpl indexed;
    ASSERT_EQ(loadFixture(indexed, "palette.png"), LoadResult::Ok);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(rgb.image().pixel(x, y), pattern(x, y)) << x << "," << y;
            EXPECT_EQ(indexed.image().pixel(x, y), pattern(x, y)) << x << "," << y;
        }

    CImageImpl alpha;
    ASSERT_EQ(loadFixture(alpha, "rgba.png"), LoadResult::Ok);
    // Transparency has to survive the load. Colour is compared at (1, 2), where equality also
    // means opaque, since qRgb sets alpha to 255.
    EXPECT_EQ(qAlpha(alpha.image().pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(alpha.image().pixel(3, 0)), 0);
    EXPECT_EQ(alpha.image().pixel(1, 2), pattern(1, 2));

    CImageImpl gray;
    ASSERT_EQ(loadFixture(gray, "gray.png"), LoadResult::Ok);
    // A grey sample has to reach all three channels alike: x = 3 gives 240 in each.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(gray.image().pixel(x, 1), qRgb(x * 80, x * 80, x * 80)) << x;
}

TEST(ImagePng, DamagedFilesFailCleanly)
{
    struct Case {
        const char *name;
        LoadResult result;
    } cases[] = {
        {"truncated.png", LoadResult::Damaged},
        {"bad_crc.png", LoadResult::Damaged},
        {"not_a_png.png", LoadResult::Damaged},
        {"huge.png", LoadResult::TooLarge},
    };
    for (const Case &c : cases) {
        CImageImpl image;
        EXPECT_EQ(loadFixture(image, c.name), c.result) << c.name;
        EXPECT_FALSE(image.isValid()) << c.name;
    }
    std::string bytes = TestPaths::readBytes(TestPaths::fixture("image/rgb.png"));
    // Every cut before the end chunk loses image data (a file missing only
    // its IEND chunk holds the whole image and may be read).
    ASSERT_GT(bytes.size(), 12u);
    // An IEND chunk takes 12 bytes: 4 for the length, 4 for the type, 4 for the checksum and no
    // data.
    for (size_t cut = 0; cut < bytes.size() - 12; ++cut) {
        CImageImpl image;
        std::span<const unsigned char> part(reinterpret_cast<const unsigned char *>(bytes.data()), cut);
        EXPECT_NE(image.loadFromMemory(ImageFormat::Png, part), LoadResult::Ok) << cut;
    }
}

TEST(ImageJpeg, ReadsWhatAJpegWriterWrote)
{
    std::string folder = TestPaths::freshFolder("jpg");
    QImage source = solidBlocks();
    TestPaths::writeBytes(folder + "/blocks.jpg", jpegBytes(source));
    CImageImpl image;
    ASSERT_EQ(image.load(folder + "/blocks.jpg"), LoadResult::Ok);
    ASSERT_EQ(image.width(), 32);
    ASSERT_EQ(image.height(), 16);
    EXPECT_EQ(image.format(), ImageFormat::Jpeg);
    // JPEG changes colours slightly, so the two probes lie 12 columns away from the edge at x = 16
    // and are compared with a tolerance.
    EXPECT_TRUE(near(image.image().pixel(4, 8), qRgb(255, 0, 0), 12));
    EXPECT_TRUE(near(image.image().pixel(28, 8), qRgb(0, 0, 255), 12));

    // A picture with one component must come out with three equal channels. Their value depends on
    // Qt's grey conversion, so only the equality is checked.
    QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    TestPaths::writeBytes(folder + "/grey.JPG", jpegBytes(grey));
    CImageImpl greyImage;
    ASSERT_EQ(greyImage.load(folder + "/grey.JPG"), LoadResult::Ok);
    QRgb p = greyImage.image().pixel(4, 8);
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));
}

TEST(ImageJpeg, DamagedAndTruncatedFail)
{
    std::string good = jpegBytes(solidBlocks());
    // Each call loads into a new image, so an earlier success cannot hide a failure, and the
    // agreement of result and validity is checked for every input.
    auto load = [](const std::string &bytes) {
        CImageImpl image;
        LoadResult r = image.loadFromMemory(
            ImageFormat::Jpeg, std::span<const unsigned char>(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()));
        EXPECT_EQ(r == LoadResult::Ok, image.isValid());
        return r;
    };
    EXPECT_EQ(load(good), LoadResult::Ok);
    EXPECT_EQ(load(""), LoadResult::Damaged);
    EXPECT_EQ(load("\xFF\xD8\xFF"), LoadResult::Damaged);
    EXPECT_EQ(load(good.substr(0, good.size() / 2)), LoadResult::Damaged);
    EXPECT_EQ(load(good.substr(0, 30)), LoadResult::Damaged);
    EXPECT_EQ(load("not a jpeg at all"), LoadResult::Damaged);
    // These cuts lose at least three bytes, one more than the closing two-byte marker, so picture
    // data is missing each time. Steps of 7 take a sample of the positions.
    for (size_t cut = 0; cut + 2 < good.size(); cut += 7)
        EXPECT_NE(load(good.substr(0, cut)), LoadResult::Ok) << cut;

    // A start-of-frame claiming 60000 x 60000 pixels.
    std::string huge = good;
    size_t sof = huge.find("\xFF\xC0");
    // Without this check a failed search would go on with npos, and npos + 5 wraps to 4, changing
    // bytes near the start of the file.
    ASSERT_NE(sof, std::string::npos);
    // The marker, the segment length and the precision take 2 + 2 + 1 bytes, so the height begins
    // at offset 5 and the width at 7, high byte first: 0xEA60 is 234 * 256 + 96 = 60000.
    huge[sof + 5] = char(0xEA); huge[sof + 6] = char(0x60);
    huge[sof + 7] = char(0xEA); huge[sof + 8] = char(0x60);
    EXPECT_EQ(load(huge), LoadResult::TooLarge);

    // Scrambled entropy data: whatever comes out, no crash.
    std::string scrambled = good;
    // XOR with a value other than zero changes every byte it touches. The last two bytes are left
    // as they are.
    for (size_t i = good.size() / 2; i < good.size() - 2; i += 3)
        scrambled[i] = char(scrambled[i] ^ 0x5A);
    // The result is not compared because either outcome is acceptable, but the lambda still checks
    // that it agrees with the image's validity.
    load(scrambled);
}

TEST(ImageKit, NamesDecideWhatIsRead)
{
    std::string folder = TestPaths::freshFolder("names");
    const std::string jpeg = jpegBytes(solidBlocks());
    TestPaths::writeBytes(folder + "/photo.jpeg", jpeg);
    TestPaths::writeBytes(folder + "/photo.JpG", jpeg);
    CImageImpl image;
    // The same bytes are turned down as .jpeg and read as .JpG, so the content is not consulted to
    // find the format.
    EXPECT_EQ(image.load(folder + "/photo.jpeg"), LoadResult::NotAnImage);
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(image.load(folder + "/photo.JpG"), LoadResult::Ok);

    EXPECT_EQ(image.load(copyAs("rgb24.bmp", "UPPER.BMP")), LoadResult::Ok);
    EXPECT_EQ(image.load(copyAs("rgb.png", "Mixed.Png")), LoadResult::Ok);
    // A PNG named .bmp goes to the bitmap reader and is refused by it.
    EXPECT_EQ(image.load(copyAs("rgb.png", "wrong.bmp")), LoadResult::Damaged);
    // The image still held Mixed.Png before this load, so a failed load also drops the earlier
    // picture.
    EXPECT_FALSE(image.isValid());
    // Refused depends on the name as well: even good PNG bytes are refused when they are called
    // x.xpm.
    EXPECT_EQ(image.load(TestPaths::fixture("image/dot.gif")), LoadResult::Refused);
    EXPECT_EQ(image.load(copyAs("dot.gif", "DOT.GIF")), LoadResult::Refused);
    EXPECT_EQ(image.load(copyAs("rgb.png", "x.xpm")), LoadResult::Refused);
    EXPECT_EQ(image.load(folder + "/missing.png"), LoadResult::CannotOpen);
    EXPECT_EQ(image.load(folder), LoadResult::NotAnImage);
}

TEST(ImageKit, RotationByNinetyDegrees)
{
    CImageImpl image;
    ASSERT_EQ(loadFixture(image, "rgb24.bmp"), LoadResult::Ok);
    // A left turn takes (x, y) of the 4 x 3 picture to (y, 3 - x) in a 3 x 4 one, so (0, 2) lands
    // on (2, 3).
    CImageImpl left = image.rotated90(Turn::CounterClockwise);
    ASSERT_EQ(left.width(), 3);
    ASSERT_EQ(left.height(), 4);
    // Against the clock: the top-right pixel comes to the top-left.
    EXPECT_EQ(left.image().pixel(0, 0), pattern(3, 0));
    EXPECT_EQ(left.image().pixel(2, 3), pattern(0, 2));
    EXPECT_EQ(left.image().pixel(0, 3), pattern(0, 0));
    // A right turn takes (x, y) to (2 - y, x), so (0, 2) lands on (0, 0).
    CImageImpl right = image.rotated90(Turn::Clockwise);
    EXPECT_EQ(right.image().pixel(0, 0), pattern(0, 2));
    EXPECT_EQ(right.image().pixel(2, 0), pattern(0, 0));
    // The original is unchanged; turning in place four times gives it back.
    EXPECT_EQ(image.width(), 4);
    CImageImpl turned = image;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(turned.rotate90());
    EXPECT_EQ(turned.image(), image.image());
    CImageImpl empty;
    // With no pixels to turn, the call reports failure.
    EXPECT_FALSE(empty.rotate90());
}

TEST(ImageKit, DrawsStretchedIntoALogicalRectangle)
{
    CImageImpl image;
    ASSERT_EQ(loadFixture(image, "rgb24.bmp"), LoadResult::Ok);
    QImage target(200, 150, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The block ends the device context before the pixels are read, so the checks see a
        // finished picture.
        platform::dc::DrawDc dc(target);
        // Default MM_TEXT: device pixels, y down.
        ASSERT_TRUE(image.draw(dc, {20, 30, 20 + 80, 30 + 60}));
    }
    // Each source pixel covers 20 x 20 device pixels.
    EXPECT_EQ(target.pixel(25, 35), pattern(0, 0));
    // Source pixel (3, 0) covers x from 20 + 60 = 80 to 99 and y from 30 to 49.
    EXPECT_EQ(target.pixel(95, 35), pattern(3, 0));
    EXPECT_EQ(target.pixel(25, 85), pattern(0, 2));
    EXPECT_EQ(target.pixel(65, 55), pattern(2, 1));
    // These three points lie 5 pixels outside the left, right and bottom edges and must keep the
    // white background.
    EXPECT_EQ(target.pixel(15, 35), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(105, 35), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(25, 95), qRgb(255, 255, 255));

    CImageImpl empty;
    platform::dc::DrawDc dc(target);
    EXPECT_FALSE(empty.draw(dc, {0, 0, 10, 10}));
}
