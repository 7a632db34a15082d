/*
 * Checks a text run in two ways: by the extent and measure mark it reports, and by the dark pixels
 * it leaves on a white image. A drawing test sets the format and text, measures, draws through a
 * device context, and lets that context go out of scope before it reads the pixels. Extents are in
 * logical units with y up, so the helpers convert them to pixels before the two are compared.
 */
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"
#include "viewer/typeset/CUniformText.h"

using platform::sjis::fromUtf8;

namespace {

// Images store dots per metre, so the resolution is divided by 0.0254 and rounded: 96 dpi becomes
// 3780.
QImage whiteImage(int w, int h, int dpi = 96)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    return img;
}

// Smoothed glyph edges with a grey value of 160 or more count as paper, which keeps faint fringes
// out of the ink box. The point must lie inside the image.
bool inked(const QImage &img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 160;
}

// Unites one-pixel rectangles, starting from a null one that adds nothing to the union. A blank
// image therefore gives an empty box, which callers test with isEmpty().
QRect inkBox(const QImage &img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (inked(img, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The run's y-up extent at (x, y) in device pixels of a MM_TEXT-aligned
// LOENGLISH device whose origin is the image's top-left corner.
QRect extentPixels(const platform::dc::MeasureDc &dc, const CUniformText &run, int x, int y)
{
    const LogRect &e = run.GetExtent();
    platform::dc::Point a = dc.lpToDp(platform::dc::Point{x + e.left, y + e.top});
    platform::dc::Point b = dc.lpToDp(platform::dc::Point{x + e.right, y + e.bottom});
    // QRect takes its second corner as the last pixel inside, while the extent's right and bottom
    // are edges just past it. Edges at 10 and 20 give pixels 10 to 19, a width of 10.
    return QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1));
}

// The face name is written here as UTF-8 and converted to Shift-JIS, the encoding the runs' text
// is also given in.
CFormatedFont format(int size, const char *face = "ＭＳ 明朝")
{
    CFormatedFont f;
    f.SetSize(size);
    f.SetFaceName(fromUtf8(face));
    return f;
}

// Does nothing unless the environment variable names a directory, so ordinary test runs write no
// files.
void saveForLooking(const QImage &img, const char *name)
{
    if (const char *dir = std::getenv("DC_TEST_PNG_DIR"))
        img.save(QString::fromUtf8(dir) + "/" + name);
}

}

TEST(CUniformTextTest, ConstructionAndMeasureMarks)
{
    CUniformText run(format(40));
    EXPECT_TRUE(run.NeedsMeasure());
    EXPECT_TRUE(run.GetText().empty());
    EXPECT_FALSE(run.IsLastRun());
    EXPECT_EQ(run.GetExtraWidth(), 0);
    run.SetText("ab");
    run.AppendChar('c');
    EXPECT_EQ(run.GetText(), "abc");

    struct Case {
        const char *name;
        void (*change)(CUniformText &);
        bool marks;
    };
    // The last column tells whether the change sets the measure mark again. Strike-out, underline
    // and colours leave it alone, and so does SetText, so a caller that replaces the text cannot
    // rely on the mark and has to call Measure itself.
    const Case cases[] = {
        {"size", [](CUniformText &r) { r.SetSize(50); }, true},
        {"face", [](CUniformText &r) { r.SetFaceName("x"); }, true},
        {"rotation", [](CUniformText &r) { r.SetRotation(10); }, true},
        {"line rotation", [](CUniformText &r) { r.SetLineRotation(10); }, true},
        {"bold", [](CUniformText &r) { r.SetBold(1); }, true},
        {"italic", [](CUniformText &r) { r.SetItalic(1); }, true},
        {"fixed", [](CUniformText &r) { r.SetFixedPitch(true); }, true},
        {"script", [](CUniformText &r) { r.SetScript(1); }, true},
        {"spacing", [](CUniformText &r) { r.SetCharSpacing(3); }, true},
        {"strike-out", [](CUniformText &r) { r.SetStrikeOut(1); }, false},
        {"underline", [](CUniformText &r) { r.SetUnderline(1); }, false},
        {"text colour", [](CUniformText &r) { r.SetTextColor(0xFF); }, false},
        {"back colour", [](CUniformText &r) { r.SetBackColor(0xFF); }, false},
        {"text", [](CUniformText &r) { r.SetText("zz"); }, false},
    };
    for (const Case &c : cases) {
        CUniformText r(format(40));
        // Measuring without a device still clears the mark. Starting each case from a cleared mark
        // means that a mark seen afterwards comes from the change under test.
        r.Measure(nullptr);
        ASSERT_FALSE(r.NeedsMeasure());
        c.change(r);
        EXPECT_EQ(r.NeedsMeasure(), c.marks) << c.name;
    }
}

TEST(CUniformTextTest, MeasureAddsExtraWidthAndLaysTurnedCharactersSideBySide)
{
    platform::dc::LayoutDc dc;
    CUniformText empty(format(100));
    empty.Measure(&dc);
    EXPECT_EQ(empty.GetExtent(), (LogRect{0, 86, 50, -14})); // one blank

    CUniformText run(format(100));
    run.SetText("AB");
    run.SetExtraWidth(30);
    run.Measure(&dc);
    // Two half-size advances of 50 plus the extra 30 make 130: the extra width is added once for
    // the run, not once per character. Top minus bottom, 86 + 14, is the size of 100.
    EXPECT_EQ(run.GetExtent(), (LogRect{0, 86, 130, -14}));

    // Turned characters: each box on its own, spacing grows every box.
    CUniformText turned(format(100));
    turned.SetText(fromUtf8("あいう"));
    turned.SetRotation(900);
    turned.SetCharSpacing(10);
    turned.Measure(&dc);
    EXPECT_EQ(turned.GetExtent().left, 0);
    // Each character takes 100 plus the spacing of 10, the last one included. Without spacing
    // after the last the result would be 320, outside the tolerance.
    EXPECT_NEAR(turned.GetExtent().right, 3 * 110, 3);
}

TEST(CUniformTextTest, DrawnInkLiesInTheMeasuredBox)
{
    struct Case {
        const char *name;
        int script;
        int rotation;
        int lineRotation;
    };
    // Rotations are in tenths of a degree, so 300 is 30 degrees and 900 a quarter turn.
    for (Case c : {Case{"plain", 0, 0, 0}, Case{"superscript", 1, 0, 0}, Case{"subscript", 2, 0, 0},
                   Case{"line turned", 0, 0, 900}, Case{"line turned 30", 0, 0, 300},
                   Case{"characters turned", 0, 900, 0}}) {
        QImage img = whiteImage(600, 600);
        QRect expected;
        {
            // The inner scope ends the painting before inkBox reads the image. The expected box is
            // worked out inside it, because the conversion to pixels needs this context's mapping.
            platform::dc::DrawDc dc(img);
            dc.setMapMode(platform::dc::MapMode::LoEnglish);
            CFormatedFont f = format(60, "ＭＳ ゴシック");
            f.SetScript(c.script);
            f.SetRotation(c.rotation);
            f.SetLineRotation(c.lineRotation);
            CUniformText run(f);
            run.SetText(fromUtf8("日本語"));
            run.Measure(&dc);
            // With y up from the top-left corner, -300 is three inches down. At 96 dpi the point
            // lands near pixel (144, 288), which leaves room for the turned cases on every side.
            run.Draw(dc, 150, -300);
            expected = extentPixels(dc, run, 150, -300);
        }
        QRect ink = inkBox(img);
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        // Three pixels on each side allow for rounding and smoothed edges.
        QRect slack = expected.adjusted(-3, -3, 3, 3);
        EXPECT_TRUE(slack.contains(ink)) << c.name << ": ink " << ink.x() << "," << ink.y() << " " << ink.width()
                                         << "x" << ink.height() << " box " << expected.x() << "," << expected.y()
                                         << " " << expected.width() << "x" << expected.height();
        // The box is not much larger than the ink either.
        EXPECT_GT(ink.width() * ink.height(), expected.width() * expected.height() / 3) << c.name;
    }
}

TEST(CUniformTextTest, DistributedAndFixedPitchAdvances)
{
    // Extra width spreads over the gaps between characters of a last run.
    auto inkWidth = [](int extra, bool last, bool fixed) {
        // No mapping mode is set here, and the expected figures below count one logical unit as
        // one pixel.
        QImage img = whiteImage(800, 200);
        {
            platform::dc::DrawDc dc(img);
            CFormatedFont f = format(40, "ＭＳ Ｐゴシック");
            f.SetFixedPitch(fixed);
            CUniformText run(f);
            run.SetText(fixed ? "iiii" : fromUtf8("ああああ"));
            run.SetExtraWidth(extra);
            run.SetLastRun(last);
            run.Measure(&dc);
            run.Draw(dc, 20, 100);
        }
        return inkBox(img).width();
    };
    // Subtracting the width without extra cancels the glyphs' own width and side bearings, leaving
    // just the space added between the first and last ink.
    int natural = inkWidth(0, true, false);
    EXPECT_NEAR(inkWidth(60, true, false) - natural, 60, 2);  // three gaps of 20
    EXPECT_NEAR(inkWidth(60, false, false) - natural, 45, 2); // four gaps of 15, the last one after the ink
    // Fixed pitch: "i" advances half the size (20 pixels) though its
    // glyph is narrow, so four of them span three advances and one glyph.
    int fixedWidth = inkWidth(0, true, true);
    EXPECT_GT(fixedWidth, 60);
    // The upper bound is three advances of 20 plus less than 12 for the last glyph. Full-width
    // advances of 40 would already reach 120.
    EXPECT_LT(fixedWidth, 60 + 12);
}

TEST(CUniformTextTest, JapaneseRunsOnA600DpiImage)
{
    QImage img = whiteImage(1500, 800, 600);
    {
        platform::dc::DrawDc dc(img);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CUniformText mincho(format(30));
        mincho.SetText(fromUtf8("明朝の段落テキスト"));
        mincho.Measure(&dc);
        mincho.Draw(dc, 10, -40);
        CFormatedFont g = format(30, "ＭＳ ゴシック");
        g.SetBold(1);
        CUniformText gothic(g);
        gothic.SetText(fromUtf8("ゴシック太字"));
        gothic.Measure(&dc);
        gothic.Draw(dc, 10, -80);
        CFormatedFont sup = format(30, "ＭＳ 明朝");
        sup.SetScript(1);
        CUniformText x2(sup);
        x2.SetText("2");
        CUniformText x(format(30));
        x.SetText("x");
        x.Measure(&dc);
        x2.Measure(&dc);
        x.Draw(dc, 10, -120);
        // The superscript starts where the "x" ends, so x has to be measured before its extent is
        // read here.
        x2.Draw(dc, 10 + x.GetExtent().right, -120);
        // The extent stays in logical units whatever the resolution: nine characters of 30 give
        // 270, although each unit covers six pixels at 600 dpi.
        EXPECT_EQ(mincho.GetExtent().right, 9 * 30);
    }
    saveForLooking(img, "runs600.png");
    EXPECT_FALSE(inkBox(img).isEmpty());
}
