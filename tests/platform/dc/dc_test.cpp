/*
 * Checks the layout and drawing device contexts in three ways: coordinate conversions compared as
 * exact integers, font metrics and extents in logical units, and pixels read back from an image
 * after drawing. LayoutDc needs no image and works at 96 dpi, while DrawDc takes its resolution
 * from the QImage it draws on. Drawing mostly sits in an inner block, so that the DrawDc is gone
 * before the image is examined by the shared ink helpers. Many expected numbers come from one
 * rule: a logical size is first rounded to whole pixels and then converted back.
 */
#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/dc/DrawDc.h"
#include "platform/dc/FontFaces.h"
#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"

using namespace platform::dc;
using platform::sjis::fromUtf8;

namespace {

QImage whiteImage(int w, int h, int dpi = 96)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    return img;
}

// A pixel outside the image counts as blank, so probes may run over the edge. Ink is judged by
// grey value, so strong colours count as well: pure red has grey 87 and pure blue 39, both below
// 128.
bool inked(const QImage &img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return false;
    return qGray(img.pixel(x, y)) < 128;
}

// Bounding box of dark pixels (empty when none).
QRect inkBox(const QImage &img)
{
    // A default QRect is null, and uniting it with a 1 x 1 rectangle gives that rectangle, so the
    // first dark pixel starts the box.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (inked(img, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The loops include bottom() and right(), because in QRect these are the last row and column
// inside: QRect(10, 10, 40, 40) ends at 49.
int inkCount(const QImage &img, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += inked(img, x, y) ? 1 : 0;
    return n;
}

// A negative height is the em size and a positive one the cell height. The escapement is in tenths
// of a degree, so 900 is a quarter turn. The face name goes in as UTF-8 and is stored as CP932.
LogFont font(const char *faceUtf8, int height, int escapement = 0)
{
    LogFont lf;
    lf.height = height;
    lf.escapement = escapement;
    lf.charSet = SHIFTJIS_CHARSET;
    lf.setFaceName(fromUtf8(faceUtf8));
    return lf;
}

// Writes nothing unless the environment variable names a folder, so a plain run leaves no images
// behind.
void saveForLooking(const QImage &img, const char *name)
{
    if (const char *dir = std::getenv("DC_TEST_PNG_DIR"))
        img.save(QString::fromUtf8(dir) + "/" + name);
}

}

//----- coordinates and mapping

TEST(MappingTest, LoEnglishOn96DpiRoundsLikeGdi)
{
    LayoutDc dc;
    EXPECT_EQ(dc.lpToDp(Point{100, -100}), (Point{96, 96}));
    EXPECT_EQ(dc.lpToDp(Point{1, 1}), (Point{1, -1}));
    EXPECT_EQ(dc.lpToDp(Point{50, -50}), (Point{48, 48}));
    // 12 pixels are 12.5 units: halves round away from zero.
    EXPECT_EQ(dc.dpToLp(Point{12, 12}), (Point{13, -13}));
    // The mirrored point shows that halves move away from zero on the negative side too; rounding
    // half up would give -12.
    EXPECT_EQ(dc.dpToLp(Point{-12, -12}), (Point{-13, 13}));
    EXPECT_EQ(dc.devicePixelSize(), (Size{1, 1}));
    // A size keeps its signs here, while a point has its y turned over by the same mapping.
    EXPECT_EQ(dc.lpToDpSize(Size{100, -100}), (Size{96, -96}));
    // A round trip through the device loses at most the rounding.
    for (int v : {0, 1, 7, 13, 99, 100, 101, 1234, -5, -777}) {
        // For 13 the way is 12.48, taken as 12 pixels, then 12.5 units, taken as 13. Half a pixel
        // is about half a unit at this scale, so the result cannot drift by more than 1.
        Point back = dc.dpToLp(dc.lpToDp(Point{v, v}));
        EXPECT_LE(std::abs(back.x - v), 1) << v;
        EXPECT_LE(std::abs(back.y - v), 1) << v;
    }
}

TEST(MappingTest, ModesScaleByTheirUnitsPerInch)
{
    QImage img = whiteImage(10, 10, 600);
    DrawDc dc(img);
    EXPECT_EQ(dc.logPixelsX(), 600);
    struct Case {
        MapMode mode;
        int unitsPerInch;
        bool yUp;
    };
    for (Case c : {Case{MapMode::Text, 600, false}, Case{MapMode::LoEnglish, 100, true},
                   Case{MapMode::HiEnglish, 1000, true}, Case{MapMode::Twips, 1440, true},
                   Case{MapMode::LoMetric, 254, true}, Case{MapMode::HiMetric, 2540, true}}) {
        dc.setMapMode(c.mode);
        // One inch in the units of the mode must come out as the 600 pixels of the image, for
        // example 1440 twips; only the sign of y differs between the modes.
        Point p = dc.lpToDp(Point{c.unitsPerInch, c.unitsPerInch});
        EXPECT_EQ(p.x, 600) << int(c.mode);
        EXPECT_EQ(p.y, c.yUp ? -600 : 600) << int(c.mode);
    }
    dc.setMapMode(MapMode::LoEnglish);
    // A pixel at 600 dpi is 0.17 units of LoEnglish, which rounds to 0, so a caller must not
    // divide by this size. In HiEnglish it is 1.67 units and rounds to 2.
    EXPECT_EQ(dc.devicePixelSize(), (Size{0, 0}));
    dc.setMapMode(MapMode::HiEnglish);
    EXPECT_EQ(dc.devicePixelSize(), (Size{2, 2}));
}

TEST(MappingTest, OriginsZoomAndSaveRestore)
{
    LayoutDc dc;
    dc.setWindowOrg(Point{100, -200});
    EXPECT_EQ(dc.lpToDp(Point{100, -200}), (Point{0, 0}));
    // The return value is the origin from before the move, not the new one.
    EXPECT_EQ(dc.offsetWindowOrg(10, 10), (Point{100, -200}));
    EXPECT_EQ(dc.windowOrg(), (Point{110, -190}));
    dc.setWindowOrg(Point{0, 0});

    int level = dc.save();
    EXPECT_EQ(level, 1);
    // The renderer's zoom: anisotropic keeps the extents, then the window
    // extent grows by the scale factor.
    dc.setMapMode(MapMode::Anisotropic);
    EXPECT_EQ(dc.windowExt(), (Size{100, 100}));
    // The viewport keeps its extent, so doubling the window extent halves the scale: 200 units now
    // cover the 96 pixels that 100 units covered before.
    dc.setWindowExt(Size{200, 200});
    EXPECT_EQ(dc.lpToDp(Point{200, -200}), (Point{96, 96}));
    LogFont lf = font("ＭＳ 明朝", -50);
    dc.selectFont(lf);
    // Level -1 means the latest save. Mode, extents and font must all come back together, and as
    // that was the only saved state, a second restore reports false.
    EXPECT_TRUE(dc.restore(-1));
    EXPECT_EQ(dc.mapMode(), MapMode::LoEnglish);
    EXPECT_EQ(dc.lpToDp(Point{200, -200}), (Point{192, 192}));
    EXPECT_FALSE(dc.currentFont().sameAs(lf));
    EXPECT_FALSE(dc.restore(-1));
    // Extents are ignored outside the free modes.
    dc.setWindowExt(Size{5, 5});
    EXPECT_EQ(dc.windowExt(), (Size{100, 100}));
}

TEST(MappingTest, HimetricGoesThroughWholePixels)
{
    LayoutDc dc;
    // 1 mm is 3.78 pixels at 96 dpi, taken as 4, then 4.17 units.
    EXPECT_EQ(dc.himetricToDp(Size{100, 100}), (Size{4, 4}));
    EXPECT_EQ(dc.himetricToLp(Size{100, 100}), (Size{4, 4}));
    // 2540 hundredths of a millimetre are one inch, thus 96 pixels and exactly 100 units. The sign
    // survives both roundings.
    EXPECT_EQ(dc.himetricToLp(Size{-100, 2540}), (Size{-4, 100}));
    QImage img = whiteImage(10, 10, 600);
    DrawDc fine(img);
    fine.setMapMode(MapMode::HiEnglish);
    // On the finer device 1 mm is 23.6 pixels, taken as 24, and 24 / 600 inch is 40 units of a
    // thousandth.
    EXPECT_EQ(fine.himetricToLp(Size{100, 100}), (Size{40, 40}));
}

TEST(DeviceFactsTest, LayoutDeviceIsFixed)
{
    LayoutDc dc;
    EXPECT_EQ(dc.logPixelsX(), 96);
    EXPECT_EQ(dc.logPixelsY(), 96);
    EXPECT_FALSE(dc.isPrinter());
    EXPECT_EQ(dc.mapMode(), MapMode::LoEnglish);
    // The figures belong together: 19 pixels are about 5 mm, and 200 mm with 5 mm on either side
    // is 210 mm, which is 794 pixels at 96 dpi. Changing one of them means changing the others.
    EXPECT_EQ(dc.printableSizeMm(), (Size{200, 287}));
    EXPECT_EQ(dc.physicalSize().cx, 794);
    EXPECT_EQ(dc.physicalOffset().x, 19);
}

//----- fonts and metrics

TEST(FontTest, FaceNameIsCutAndCompared)
{
    LogFont a;
    a.setFaceName(std::string(40, 'x'));
    // The name array holds 32 bytes including the closing zero, so 31 remain of the 40.
    EXPECT_EQ(a.face().size(), 31u);
    LogFont b = a;
    EXPECT_TRUE(a.sameAs(b));
    b.weight = 700;
    EXPECT_FALSE(a.sameAs(b));
    b = a;
    // The comparison is exact, so a change of case alone makes two fonts differ, although
    // chooseFace matches ASCII names in any case.
    b.faceName[0] = 'X';
    EXPECT_FALSE(a.sameAs(b));
}

TEST(FontTest, ReportFacesMapOntoInstalledFonts)
{
    struct Case {
        const char *face;
        const char *family;
        bool symbol;
    };
    for (Case c : {Case{"ＭＳ 明朝", "IPAMincho", false}, Case{"ＭＳ Ｐ明朝", "IPAPMincho", false},
                   Case{"ＭＳ ゴシック", "IPAGothic", false}, Case{"ＭＳ Ｐゴシック", "IPAPGothic", false},
                   Case{"Symbol", "Standard Symbols PS", true}, Case{"Terminal", "DejaVu Sans Mono", false},
                   Case{"No Such Face", "IPAMincho", false}}) {
        // Only the first family is compared. An unknown face is no error: it falls back to
        // IPAMincho.
        FaceChoice choice = chooseFace(font(c.face, -10));
        ASSERT_FALSE(choice.families.isEmpty());
        EXPECT_EQ(choice.families.first(), QString::fromUtf8(c.family)) << c.face;
        EXPECT_EQ(choice.symbol, c.symbol) << c.face;
    }
    // ASCII names match in any case; a Japanese name only byte for byte.
    EXPECT_EQ(chooseFace(font("symbol", -10)).families.first(), QString("Standard Symbols PS"));
    EXPECT_EQ(chooseFace(font("TERMINAL", -10)).families.first(), QString("DejaVu Sans Mono"));
    LogFont mixed;
    mixed.setFaceName(std::string("\x82\x6C\x82\x72 ", 5) + fromUtf8("ゴシック"));
    EXPECT_EQ(chooseFace(mixed).families.first(), QString("IPAGothic"));
    // Only one trail byte changes, from 0x6C to 0x4C. Those are "l" and "L" in ASCII, so folding
    // case byte by byte would wrongly match this name; it has to end at the fallback face.
    mixed.setFaceName(std::string("\x82\x4C\x82\x72 ", 5) + fromUtf8("ゴシック"));
    EXPECT_EQ(chooseFace(mixed).families.first(), QString("IPAMincho"));
}

TEST(FontTest, SymbolCodesMapToUnicode)
{
    EXPECT_EQ(symbolToUnicode('a'), U'α');
    EXPECT_EQ(symbolToUnicode('D'), U'Δ');
    EXPECT_EQ(symbolToUnicode('p'), U'π');
    EXPECT_EQ(symbolToUnicode(0xAE), U'→');
    EXPECT_EQ(symbolToUnicode(0xB3), U'≥');
    EXPECT_EQ(symbolToUnicode(0xF2), U'∫');
    EXPECT_EQ(symbolToUnicode(0xE5), U'∑');
    EXPECT_EQ(symbolToUnicode(0xE6), char32_t(0x239B));
    EXPECT_EQ(symbolToUnicode(0xEF), char32_t(0x23AA));
    EXPECT_EQ(symbolToUnicode(0xF6), char32_t(0x239E));
    EXPECT_EQ(symbolToUnicode(0xFE), char32_t(0x23AD));
    // Zero is the answer for a code without a symbol, so a caller has to test for it before
    // drawing.
    EXPECT_EQ(symbolToUnicode(0x90), char32_t(0));
    EXPECT_EQ(symbolToUnicode(0x10), char32_t(0));
}

TEST(FontTest, ExtentsAreWholePixelAdvancesInLogicalUnits)
{
    LayoutDc dc;
    // An em of one inch: 96 pixels; half-width characters are 48.
    dc.selectFont(font("ＭＳ 明朝", -100));
    EXPECT_EQ(dc.textExtent(fromUtf8("あ")), (Size{100, 100}));
    EXPECT_EQ(dc.textExtent("AB"), (Size{100, 100}));
    EXPECT_EQ(dc.textExtent(fromUtf8("AあB")), (Size{200, 100}));
    std::vector<int> adv = dc.charAdvances(fromUtf8("aあ"));
    // There is one entry per byte, not per character. The lead byte of a two-byte character gets 0
    // and its trail byte the whole advance, so the entries add up to the extent.
    EXPECT_EQ(adv, (std::vector<int>{50, 0, 100}));
    // 13 units are 12.48 pixels, taken as 12; three half widths of 6.
    dc.selectFont(font("ＭＳ 明朝", -13));
    // 18 pixels are 18.75 units. Rounding happens once on the sum; rounding each 6-pixel advance
    // (6.25 units) first would give 18.
    EXPECT_EQ(dc.textExtent("abc").cx, 19); // 18 px
    // Extents grow with the size.
    int previous = 0;
    for (int h : {10, 20, 40, 80}) {
        dc.selectFont(font("ＭＳ Ｐゴシック", -h));
        int w = dc.textExtent(fromUtf8("日本語 Text")).cx;
        EXPECT_GT(w, previous) << h;
        previous = w;
    }
    // A proportional face: "i" is narrower than "W".
    dc.selectFont(font("ＭＳ Ｐゴシック", -100));
    EXPECT_LT(dc.textExtent("i").cx, dc.textExtent("W").cx);
    // Extents do not turn with the escapement.
    dc.selectFont(font("ＭＳ 明朝", -100, 900));
    EXPECT_EQ(dc.textExtent("AB"), (Size{100, 100}));
}

TEST(FontTest, ExtentsOn600DpiImage)
{
    QImage img = whiteImage(10, 10, 600);
    DrawDc dc(img);
    dc.setMapMode(MapMode::LoEnglish);
    dc.selectFont(font("ＭＳ ゴシック", -100));
    EXPECT_EQ(dc.textExtent(fromUtf8("あい")), (Size{200, 100}));
    dc.selectFont(font("ＭＳ ゴシック", -13));
    // 78 pixels of em: three half widths of 39 are 117 pixels, 19.5 units.
    EXPECT_EQ(dc.textExtent("abc").cx, 20);
}

TEST(FontTest, HeightRuleMetricsAndWidthStretch)
{
    LayoutDc dc;
    dc.selectFont(font("ＭＳ 明朝", -100));
    TextMetrics tm = dc.textMetrics();
    EXPECT_EQ(tm.height, 100);
    EXPECT_EQ(tm.internalLeading, 0);
    EXPECT_EQ(tm.ascent + tm.descent, tm.height);
    EXPECT_GT(tm.ascent, 80);
    EXPECT_EQ(tm.aveCharWidth, 50);

    // A positive height is the cell: for a face with leading the em shrinks.
    LogFont cell = font("Terminal", 100);
    dc.selectFont(cell);
    tm = dc.textMetrics();
    // The match is only near, since 100 units are 96 whole pixels and the em has to be chosen to
    // fit.
    EXPECT_NEAR(tm.height, 100, 2);
    EXPECT_GT(tm.internalLeading, 0);
    LogFont em = font("Terminal", -100);
    dc.selectFont(em);
    // With the em fixed at 100, the leading comes on top of it and the cell grows beyond the one
    // above.
    EXPECT_GT(dc.textMetrics().height, tm.height + 5);

    // An average width stretches the glyphs: half the natural width.
    LogFont narrow = font("ＭＳ 明朝", -100);
    // The natural average width of this face at this size is 50, so 25 scales every advance by one
    // half, full-width characters included.
    narrow.width = 25;
    dc.selectFont(narrow);
    EXPECT_EQ(dc.textExtent("A").cx, 25);
    EXPECT_EQ(dc.textExtent(fromUtf8("あ")).cx, 50);
    EXPECT_EQ(dc.textMetrics().aveCharWidth, 25);
}

TEST(FontTest, AbcWidthsAddUpToTheAdvance)
{
    LayoutDc dc;
    LogFont sym = font("Symbol", 40);
    dc.selectFont(sym);
    for (unsigned code : {unsigned('a'), unsigned('S'), 0xE5u, 0xE6u, 0xF2u}) {
        AbcWidths abc = dc.charAbcWidths(code);
        // The parts are rounded so that a + b + c equals the advance exactly. Rounding each part
        // by itself could miss it by a unit.
        EXPECT_EQ(abc.sum(), dc.textExtent(std::string(1, char(code))).cx) << code;
        EXPECT_GT(abc.b, 0) << code;
    }
    dc.selectFont(font("ＭＳ 明朝", -100));
    std::string a = fromUtf8("あ");
    // The code of a two-byte character has its lead byte in the upper 8 bits. The casts to
    // unsigned char keep a byte such as 0x82 from being sign-extended into the rest of the number.
    AbcWidths abc = dc.charAbcWidths((unsigned(static_cast<unsigned char>(a[0])) << 8) | static_cast<unsigned char>(a[1]));
    EXPECT_EQ(abc.sum(), 100);
}

//----- text drawing

TEST(TextDrawTest, AlignmentPlacesInkAroundTheReferencePoint)
{
    struct Case {
        unsigned align;
        bool left, right, above, below;
    };
    // Ink relative to the reference point (200, 100) in MM_TEXT.
    for (Case c : {Case{TA_LEFT | TA_BASELINE, false, true, true, false},
                   Case{TA_RIGHT | TA_BASELINE, true, false, true, false},
                   Case{TA_CENTER | TA_BASELINE, true, true, true, false},
                   Case{TA_LEFT | TA_TOP, false, true, false, true},
                   Case{TA_LEFT | TA_BOTTOM, false, true, true, false}}) {
        QImage img = whiteImage(400, 200);
        {
            DrawDc dc(img);
            dc.selectFont(font("ＭＳ ゴシック", -40));
            dc.setBkMode(BkMode::Transparent);
            dc.setTextAlign(c.align);
            dc.textOut(200, 100, fromUtf8("日本"));
        }
        QRect box = inkBox(img);
        ASSERT_FALSE(box.isEmpty()) << c.align;
        // The limits lie 5 pixels off the reference point, so that side bearings and a descent
        // just past the baseline do not decide the result. Two characters of 40 pixels make a run
        // of 80, which bounds the width.
        EXPECT_EQ(box.left() < 195, c.left) << c.align;
        EXPECT_EQ(box.right() > 205, c.right) << c.align;
        EXPECT_EQ(box.top() < 95, c.above) << c.align;
        EXPECT_EQ(box.bottom() > 105, c.below) << c.align;
        EXPECT_LE(box.width(), 82) << c.align;
    }
}

TEST(TextDrawTest, EscapementTurnsCounterClockwiseOnYUpPages)
{
    QImage img = whiteImage(300, 300);
    {
        DrawDc dc(img);
        dc.setMapMode(MapMode::LoEnglish);
        dc.setBkMode(BkMode::Transparent);
        dc.setTextAlign(TA_LEFT | TA_BASELINE);
        // 90 degrees: the text runs up the page from (150, -250).
        dc.selectFont(font("ＭＳ 明朝", -30, 900));
        // At 96 dpi this point is 149.76 and 249.6, thus pixel (150, 250). Three characters of 29
        // pixels follow each other upwards, so the ink is much taller than wide and ends near row
        // 250.
        dc.textOut(156, -260, fromUtf8("縦書き"));
    }
    QRect box = inkBox(img);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(box.height(), 2 * box.width());
    EXPECT_LT(box.bottom(), 251);
    EXPECT_GT(box.bottom(), 230);
    EXPECT_LT(box.right(), 156); // ascent lies to the left of the baseline
    EXPECT_LT(box.left(), 130);
    saveForLooking(img, "escapement.png");
}

TEST(TextDrawTest, OpaqueBackgroundFillsTheCell)
{
    QImage img = whiteImage(300, 100);
    {
        DrawDc dc(img);
        dc.selectFont(font("ＭＳ 明朝", -40));
        dc.setBkMode(BkMode::Opaque);
        dc.setBkColor(rgb(0, 0, 255));
        dc.setTextColor(rgb(255, 255, 255));
        dc.setTextAlign(TA_LEFT | TA_TOP);
        dc.textOut(10, 10, "AB");
    }
    // The cell is 40 x 40 pixels from (10, 10).
    EXPECT_EQ(img.pixel(12, 12), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(48, 48), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(52, 30), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(30, 52), qRgb(255, 255, 255));
}

TEST(TextDrawTest, ExtTextOutSpacesByTheAdvanceArray)
{
    QImage img = whiteImage(400, 100);
    std::string text = fromUtf8("あい");
    {
        DrawDc dc(img);
        dc.selectFont(font("ＭＳ 明朝", -40));
        dc.setBkMode(BkMode::Transparent);
        dc.setTextAlign(TA_LEFT | TA_TOP);
        // The array has one entry per byte, laid out as charAdvances returns it: the advance
        // belongs to the trail byte. In the default mapping the units are pixels.
        std::vector<int> adv{0, 200, 0, 40};
        dc.extTextOut(10, 10, text, adv);
    }
    // The second character starts 200 pixels after the first.
    EXPECT_GT(inkCount(img, QRect(10, 10, 40, 40)), 20);
    // The strip between the characters must stay empty, which shows that the advance was stretched
    // and not the glyph.
    EXPECT_EQ(inkCount(img, QRect(60, 0, 140, 100)), 0);
    EXPECT_GT(inkCount(img, QRect(210, 10, 40, 40)), 20);
}

TEST(TextDrawTest, DrawTextRightAlignsWithoutClipping)
{
    QImage img = whiteImage(400, 100);
    {
        DrawDc dc(img);
        dc.setMapMode(MapMode::LoEnglish);
        dc.selectFont(font("ＭＳ 明朝", -40));
        dc.setBkMode(BkMode::Transparent);
        // A cell narrower than the text: the text overflows to the left.
        int h = dc.drawText(Rect{200, -10, 220, -30}, fromUtf8("ＡＢＣ"), DT_RIGHT | DT_NOCLIP);
        // The result is the text height in logical units: 40 units are 38 pixels, and these
        // convert back to 39.6, taken as 40.
        EXPECT_EQ(h, 40);
    }
    QRect box = inkBox(img);
    ASSERT_FALSE(box.isEmpty());
    // The right edge of 220 units is pixel 211. Three characters of 38 pixels reach back 114
    // pixels from there, to about 97, far left of the cell that starts at 192.
    EXPECT_LE(box.right(), 212);
    EXPECT_GE(box.right(), 200);
    EXPECT_LT(box.left(), 110);
    EXPECT_GE(box.top(), 9);
}

TEST(TextDrawTest, JapaneseAndSymbolTextOn600DpiImage)
{
    QImage img = whiteImage(1800, 900, 600);
    {
        DrawDc dc(img);
        dc.setMapMode(MapMode::LoEnglish);
        dc.setBkMode(BkMode::Transparent);
        dc.setTextAlign(TA_LEFT | TA_BASELINE);
        dc.selectFont(font("ＭＳ 明朝", -30));
        // One unit is 6 pixels, so the four baselines lie at rows 180, 390, 600 and 810. Each em
        // of 180 pixels reaches up from its baseline, which gives the bands checked at the end.
        dc.textOut(10, -30, fromUtf8("明朝体の日本語テキスト"));
        dc.selectFont(font("ＭＳ ゴシック", -30));
        dc.textOut(10, -65, fromUtf8("ゴシック体の日本語テキスト"));
        LogFont bold = font("ＭＳ Ｐゴシック", -30);
        bold.weight = FW_BOLD;
        bold.underline = 1;
        dc.selectFont(bold);
        dc.textOut(10, -100, fromUtf8("太字と下線 Bold"));
        LogFont sym = font("Symbol", -30);
        sym.charSet = SYMBOL_CHARSET;
        sym.italic = 1;
        dc.selectFont(sym);
        // These bytes are codes of the Symbol face itself, so they must not pass through fromUtf8.
        dc.textOut(10, -135, std::string("abgD \xE6\xE7\xE8 \xEC\xED\xEE \xAE\xB3\xF2\xE5"));
    }
    saveForLooking(img, "japanese600.png");
    // Each line has ink in its band.
    for (int band : {0, 210, 420, 640})
        EXPECT_GT(inkCount(img, QRect(60, band + 10, 1700, 150)), 500) << band;
}

namespace {

// Ink runs across one row of an image: pixels darker than mid-grey.
int inkRuns(const QImage &img, int y, int left, int right)
{
    // A run is counted where it starts, so one that touches the right limit counts too.
    int runs = 0;
    bool in = false;
    for (int x = left; x <= right; ++x) {
        const bool ink = inked(img, x, y);
        runs += ink && !in ? 1 : 0;
        in = ink;
    }
    return runs;
}

// IPA Gothic named as itself (the font database lists it under its
// Japanese name in a Japanese locale): the face without a Latin stand-in.
LogFont ipaGothic(int height)
{
    for (const char *name : {"IPAGothic", "IPAゴシック"}) {
        LogFont lf = font(name, height);
        // An unknown name falls back to IPAMincho, so that answer means the name was not found and
        // the next one is tried.
        if (chooseFace(lf).families.first() != QString("IPAMincho"))
            return lf;
    }
    ADD_FAILURE() << "IPA Gothic is not installed";
    return font("IPAGothic", height);
}

// The text starts at (2, 2) in pixel units. Two results can be compared as whole images only when
// size and dpi are equal too.
QImage textImage(const LogFont &lf, const std::string &text, int w, int h, int dpi = 96)
{
    QImage img = whiteImage(w, h, dpi);
    DrawDc dc(img);
    dc.selectFont(lf);
    dc.setBkMode(BkMode::Transparent);
    dc.setTextAlign(TA_LEFT | TA_TOP);
    dc.textOut(2, 2, text);
    return img;
}

}

// IPA Gothic's half-width letters blur in cells of 6 pixels (the stems of
// "m" merge): there the Gothic report faces draw them from a Latin
// monospace face, and keep IPA Gothic's metrics. Larger sizes draw as IPA
// Gothic does.
TEST(TextDrawTest, SmallGothicLettersAreLegibleAndKeepTheirMetrics)
{
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c)
        ascii += c;
    const std::string mixed = ascii + fromUtf8("全角の文字");
    for (int em : {9, 10, 11, 12, 13, 16, 40}) {
        const LogFont gothic = font("ＭＳ ゴシック", -em);
        const LogFont ipa = ipaGothic(-em);
        ASSERT_TRUE(chooseFace(ipa).smallLatin.isEmpty());
        QImage a = whiteImage(10, 10), b = whiteImage(10, 10);
        DrawDc da(a), db(b);
        da.selectFont(gothic);
        db.selectFont(ipa);
        // The extents and each single advance must agree, because layout done with one face must
        // hold when the letters come from another.
        EXPECT_EQ(da.textExtent(mixed), db.textExtent(mixed)) << em;
        EXPECT_EQ(da.charAdvances(mixed), db.charAdvances(mixed)) << em;
        const TextMetrics ta = da.textMetrics(), tb = db.textMetrics();
        EXPECT_EQ(ta.height, tb.height) << em;
        EXPECT_EQ(ta.ascent, tb.ascent) << em;
        EXPECT_EQ(ta.aveCharWidth, tb.aveCharWidth) << em;
        EXPECT_EQ(ta.maxCharWidth, tb.maxCharWidth) << em;
        for (char c : {'m', 'W', 'g', '0'}) {
            const AbcWidths x = da.charAbcWidths(unsigned(c)), y = db.charAbcWidths(unsigned(c));
            EXPECT_EQ(std::vector<int>({x.a, x.b, x.c}), std::vector<int>({y.a, y.b, y.c})) << em << c;
        }
        const QImage drawn = textImage(gothic, mixed, 120 * em, 2 * em);
        // Half-width cells are 6 pixels wide at an em of 12. Above that both faces must give
        // identical images, and the stem checks do not apply.
        if (em > 12) {
            EXPECT_EQ(drawn, textImage(ipa, mixed, 120 * em, 2 * em)) << em;
            continue;
        }
        // Each letter's ink stays in its cell; "m" shows three stems.
        const QImage m = textImage(gothic, "m", 3 * em, 2 * em);
        const QRect box = inkBox(m);
        ASSERT_FALSE(box.isEmpty()) << em;
        EXPECT_GE(box.left(), 2) << em;
        // The cell begins at column 2, so its last column is 2 + advance - 1.
        EXPECT_LE(box.right(), 2 + da.textExtent("m").cx - 1) << em;
        // Merged stems would give fewer runs. The middle row and the bottom row are both tested,
        // since letters can blur in one and not in the other.
        EXPECT_EQ(inkRuns(m, box.center().y(), box.left(), box.right()), 3) << em;
        EXPECT_EQ(inkRuns(m, box.bottom(), box.left(), box.right()), 3) << em;
        if (em == 12)
            saveForLooking(drawn, "small-gothic-12.png");
    }
    // A page printed at 600 dpi draws its letters as before.
    const LogFont print = font("ＭＳ ゴシック", -100);
    const LogFont printIpa = ipaGothic(-100);
    // The units are pixels, so the em is 100 pixels however small it looks on paper. The choice of
    // face has to follow the pixel size, not the printed size.
    EXPECT_EQ(textImage(print, "0.000 m kN/m2", 900, 120, 600), textImage(printIpa, "0.000 m kN/m2", 900, 120, 600));
}

//----- lines and shapes

TEST(ShapeTest, CosmeticDashesAndGeometricWidths)
{
    QImage img = whiteImage(300, 100);
    {
        DrawDc dc(img);
        dc.selectPen(Pen::cosmetic(PenStyle::Dash, 0));
        dc.moveTo(0, 10);
        dc.lineTo(300, 10);
        dc.selectPen(Pen::geometricPen(PenStyle::Solid, 10, 0, PenCap::Flat, PenJoin::Mitre));
        dc.moveTo(50, 50);
        dc.lineTo(250, 50);
        dc.selectPen(Pen::geometricPen(PenStyle::Solid, 10, 0, PenCap::Square, PenJoin::Mitre));
        dc.moveTo(50, 80);
        dc.lineTo(250, 80);
    }
    int runs = 0;
    for (int x = 1; x < 300; ++x)
        runs += inked(img, x, 10) && !inked(img, x - 1, 10) ? 1 : 0;
    // Only the start of a dash is counted, so a solid line would give at most one run. The blank
    // row 9 shows that width 0 means a single pixel.
    EXPECT_GE(runs, 10);
    EXPECT_FALSE(inked(img, 20, 9));
    // A 10 pixel pen: ink 5 above and below; flat caps stop at the ends.
    EXPECT_TRUE(inked(img, 150, 46));
    EXPECT_TRUE(inked(img, 150, 54));
    EXPECT_FALSE(inked(img, 150, 57));
    // Both lines start at column 50. A square cap adds half the pen width, 5 pixels, and so covers
    // column 47, where the flat cap leaves it blank.
    EXPECT_FALSE(inked(img, 47, 50));
    EXPECT_TRUE(inked(img, 47, 80));
}

TEST(ShapeTest, SimplePenWiderThanAPixelDrawsSolid)
{
    QImage img = whiteImage(300, 40);
    {
        DrawDc dc(img);
        // Plain pens follow the GDI rule that a style other than solid holds only up to a width of
        // one pixel. The probes, 7 pixels apart, would fall into gaps otherwise.
        dc.selectPen(Pen::create(PenStyle::Dot, 3, 0));
        dc.moveTo(0, 20);
        dc.lineTo(300, 20);
    }
    for (int x = 5; x < 295; x += 7)
        EXPECT_TRUE(inked(img, x, 20)) << x;
}

TEST(ShapeTest, RectangleEllipseAndFills)
{
    QImage img = whiteImage(200, 200);
    {
        DrawDc dc(img);
        dc.setMapMode(MapMode::LoEnglish); // 96 dpi: 100 units are 96 pixels
        dc.selectBrush(Brush::solid(rgb(255, 0, 0)));
        dc.rectangle(0, 0, 100, -100);
        dc.selectBrush(Brush::hollow());
        dc.ellipse(100, -100, 200, -200);
        dc.fillSolidRect(Rect{150, 0, 200, -50}, rgb(0, 0, 255));
    }
    // The red fill counts as ink too, so these two probes show how far the rectangle reaches, not
    // that it has an outline.
    EXPECT_TRUE(inked(img, 0, 50));
    EXPECT_TRUE(inked(img, 94, 50));
    EXPECT_EQ(img.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_TRUE(inked(img, 96, 144));      // left end of the ellipse
    // The centre of the ellipse stays white because the hollow brush replaced the red one before
    // the call.
    EXPECT_EQ(img.pixel(144, 144), qRgb(255, 255, 255)); // hollow
    EXPECT_EQ(img.pixel(170, 20), qRgb(0, 0, 255));
}

TEST(ShapeTest, ArcRunsCounterClockwiseAndKeepsGdiLimits)
{
    QImage img = whiteImage(200, 200);
    {
        DrawDc dc(img);
        dc.setMapMode(MapMode::LoEnglish);
        // Box 0..200 units (0..192 pixels); from the right (3 o'clock) to
        // the top (12 o'clock), counter-clockwise: the upper right quarter.
        EXPECT_TRUE(dc.arc(0, 0, 200, -200, 200, -100, 100, 0));
        // Coordinates outside the signed 16-bit range, -32768 to 32767, are refused with false.
        // Both the box and the end points are checked.
        EXPECT_FALSE(dc.arc(0, 0, 40000, -200, 200, -100, 100, 0));
        EXPECT_FALSE(dc.arc(0, 0, 200, -200, 200, -100, 100, -33000));
    }
    // The circle of radius ~95 pixels around (95.5, 95.5).
    EXPECT_GT(inkCount(img, QRect(157, 23, 12, 12)), 0);  // upper right
    // At 45 degrees the circle passes 67 pixels from its centre on both axes, so the upper right
    // crossing is near (163, 28). Each 12-pixel square is centred on such a crossing.
    EXPECT_EQ(inkCount(img, QRect(23, 157, 12, 12)), 0);  // lower left
    EXPECT_EQ(inkCount(img, QRect(23, 23, 12, 12)), 0);   // upper left
    EXPECT_EQ(inkCount(img, QRect(157, 157, 12, 12)), 0); // lower right

    QImage full = whiteImage(200, 200);
    {
        DrawDc dc(full);
        dc.setMapMode(MapMode::LoEnglish);
        EXPECT_TRUE(dc.arc(0, 0, 200, -200, 0, 0, 0, 0)); // equal points: whole ellipse
    }
    for (QRect r : {QRect(157, 23, 12, 12), QRect(23, 157, 12, 12), QRect(23, 23, 12, 12), QRect(157, 157, 12, 12)})
        EXPECT_GT(inkCount(full, r), 0);
}

TEST(ShapeTest, PathsStrokeOnlyWhenEnded)
{
    QImage img = whiteImage(200, 100);
    {
        DrawDc dc(img);
        dc.selectPen(Pen::geometricPen(PenStyle::Solid, 6, 0, PenCap::Flat, PenJoin::Round));
        // There is no path yet, so there is nothing to stroke.
        EXPECT_FALSE(dc.strokePath());
        dc.beginPath();
        dc.moveTo(20, 20);
        dc.lineTo(180, 20);
        dc.lineTo(180, 80);
        EXPECT_EQ(inkBox(img), QRect()); // nothing drawn inside a path
        dc.endPath();
        EXPECT_TRUE(dc.strokePath());
        // Stroking uses the path up, so a second call has nothing left and returns false.
        EXPECT_FALSE(dc.strokePath());
    }
    EXPECT_TRUE(inked(img, 100, 20));
    EXPECT_TRUE(inked(img, 180, 50));
    EXPECT_TRUE(inked(img, 182, 18)); // a round join fills the corner
}

//----- images and off-screen devices

TEST(ImageTest, StretchAndAndBlit)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    src.setPixel(0, 1, qRgb(0, 0, 255));
    src.setPixel(1, 1, qRgb(0, 0, 0));
    QImage img = whiteImage(200, 200);
    {
        DrawDc dc(img);
        dc.setMapMode(MapMode::LoEnglish);
        EXPECT_TRUE(dc.stretchImage(src, Rect{0, 0, 100, -100}));
        // An off-screen device with the same mapping, white with a black
        // square, combined by AND: white leaves the page as it is.
        std::unique_ptr<DrawDc> off = dc.createCompatible(100, 100);
        ASSERT_TRUE(off);
        EXPECT_EQ(off->mapMode(), MapMode::LoEnglish);
        off->fillSolidRect(Rect{0, 0, 50, -50}, rgb(0, 0, 0));
        EXPECT_TRUE(dc.blitAnd(0, -100, 100, -100, *off, 0, 0));
    }
    // The 2 x 2 source fills 96 pixels, 48 for each of its pixels, so probes at 20 and 70 lie well
    // inside different blocks.
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(70, 20), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(20, 70), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(20, 120), qRgb(0, 0, 0));    // the black square
    EXPECT_EQ(img.pixel(70, 120), qRgb(255, 255, 255)); // white AND white
}

TEST(MappingTest, IsotropicKeepsUnitsSquare)
{
    LayoutDc dc;
    dc.setMapMode(MapMode::Isotropic);
    dc.setWindowExt(Size{100, 100});
    dc.setViewportExt(Size{200, -100});
    // The asked 200 by 100 would stretch x, so the longer side shrinks to the scale of the
    // shorter. The sign of y is kept. The window extent has to be set first, because the fit is
    // made against it.
    EXPECT_EQ(dc.viewportExt(), (Size{100, -100}));
    EXPECT_EQ(dc.lpToDp(Point{10, 10}), (Point{10, -10}));
}

TEST(FontTest, OutOfRangeSizesStayUsable)
{
    QImage img = whiteImage(50, 50);
    DrawDc dc(img);
    for (int h : {0, 1, -1, 2147483647, -2147483647}) {
        LogFont lf = font("ＭＳ 明朝", h);
        // The width takes the same extreme value, so both scalings are driven to their limits at
        // once.
        lf.width = h;
        dc.selectFont(lf);
        Size s = dc.textExtent("A");
        EXPECT_GE(s.cy, 1) << h;
        EXPECT_GE(s.cx, 0) << h;
    }
    // The default height 0 is 12 points: 16 pixels at 96 dpi.
    dc.selectFont(font("ＭＳ 明朝", 0));
    EXPECT_EQ(dc.textMetrics().height, 16);
    // Huge coordinates saturate instead of wrapping.
    dc.setMapMode(MapMode::Anisotropic);
    dc.setWindowExt(Size{1, 1});
    dc.setViewportExt(Size{1000, 1000});
    dc.setWindowOrg(Point{-2000000000, 0});
    // The distance from the origin is 4000000000 and the scale 1000, far beyond 32 bits, so the
    // result stops at the largest int.
    EXPECT_EQ(dc.lpToDp(Point{2000000000, 0}).x, 2147483647);
}
