// Measuring equation blocks: extents, axis heights and report line counts.
#include "viewer/typeset/CRKEquations.h"

#include "platform/dc/LayoutDc.h"
#include "platform/dc/MeasureDc.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using platform::dc::DeviceFacts;
using platform::dc::LayoutDc;
using platform::dc::MapMode;
using platform::dc::MeasureDc;

namespace {

const int kSize = 40;

CRKEquation Line(const std::string &markup, int size = kSize)
{
    CRKEquations block(size);
    block.SetText(markup);
    return block.GetAt(0);
}

CRKRect MeasureLine(MeasureDc &dc, const std::string &markup, int size = kSize)
{
    return Line(markup, size).Measure(dc);
}

// A report context at another resolution, hundredths of an inch.
MeasureDc LoEnglishDc(int dpi)
{
    DeviceFacts facts = DeviceFacts::layout96();
    facts.logPixelsX = dpi;
    facts.logPixelsY = dpi;
    MeasureDc dc(facts);
    dc.setMapMode(MapMode::LoEnglish);
    return dc;
}

} // namespace

TEST(EquationLayout, MillimetreLengthsOnTheLayoutDevice)
{
    // 1 mm on the 96-dpi layout device: 3.78 pixels -> 4 -> 4.17 units -> 4.
    LayoutDc dc;
    EXPECT_EQ(dc.himetricToLp({100, 100}).cy, 4);
    EXPECT_EQ(dc.himetricToLp({200, 200}).cy, 8);
    EXPECT_EQ(dc.himetricToLp({423, 423}).cx, 17);
}

struct ExtentCase {
    const char *markup;
    int width;
    int height;
    int axis;
};

class EquationExtent : public testing::TestWithParam<ExtentCase> {};

// Sizes by hand at S = 40 on the layout device (d(100) = 4, d(200) = 8,
// d(423) = 17; scripts and limits at 24).
TEST_P(EquationExtent, OnTheLayoutDevice)
{
    LayoutDc dc;
    const ExtentCase &c = GetParam();
    const CRKEquation line = Line(c.markup);
    const CRKRect r = line.Measure(dc);
    EXPECT_EQ(r.left, 0) << c.markup;
    EXPECT_EQ(r.bottom, 0) << c.markup;
    EXPECT_EQ(r.Width(), c.width) << c.markup;
    EXPECT_EQ(r.Height(), c.height) << c.markup;
    EXPECT_EQ(line.GetAxisHeight(dc), c.axis) << c.markup;
}

INSTANTIATE_TEST_SUITE_P(
    Equations, EquationExtent,
    testing::Values(ExtentCase{"x", 20, 40, 20}, ExtentCase{"", 0, 40, 20}, ExtentCase{"@]", 0, 0, 0},
                    ExtentCase{"ab\x88\x9f", 80, 40, 20},
                    // scripts widen, never heighten
                    ExtentCase{"x^{2}", 32, 40, 20}, ExtentCase{"x_{i}^{22}", 44, 40, 20},
                    ExtentCase{"x_{@frac{a}{b}}", 20 + 12 + 17, 40, 20},
                    // fractions: W = max + d(423), H = sum + d(200), axis H(den) + d(100)
                    ExtentCase{"@frac{a}{b}", 37, 88, 44}, ExtentCase{"@frac{abcd}{b}", 97, 88, 44},
                    ExtentCase{"@frac{@frac{a}{b}}{c}", 54, 136, 44},
                    ExtentCase{"@frac{a}{@frac{b}{c}}", 54, 136, 92},
                    ExtentCase{"@frac{@frac{a}{b}}{@frac{c}{d}}", 54, 184, 92},
                    ExtentCase{"x@frac{a}{b}", 57, 88, 44},
                    // integral: H = max(H(body), 2S), W = max limits + body + H / 2
                    ExtentCase{"@int{a;b}{x}", 12 + 20 + 40, 80, 40},
                    ExtentCase{"@int{a;b}{@frac{@frac{x}{y}}{z}}", 12 + 54 + 68, 136, 68},
                    // sum: k = max(3S / 2, limits), H = max(3S / 2 + limits, body)
                    ExtentCase{"@sum{i;n}{x}", 60 + 20, 108, 54},
                    ExtentCase{"@sum{iiiiiiiiii;n}{x}", 120 + 20, 108, 54},
                    // roots: H = H(r) + d(200), W = S + W(r) (+ index beyond S / 2)
                    ExtentCase{"@sqrt{x}", 60, 48, 20}, ExtentCase{"@exp{n}{x}", 60, 48, 20},
                    ExtentCase{"@exp{nnnn}{x}", 60 + 48 - 20, 48, 20},
                    ExtentCase{"@exp{@frac{1}{2}}{x}", 60 + 29 - 20, 76, 20},
                    // matrices: rows stacked, columns apart by S / 2
                    ExtentCase{"@matrix{1;2;@cr;3;4;}", 60, 80, 40}, ExtentCase{"@matrix{1;2;3;@cr;4;5;}", 100, 80, 40},
                    ExtentCase{"@matrix{1;22;@cr;333;4;}", 60 + 40 + 20, 80, 40}, ExtentCase{"@matrix{1;2}", 0, 0, 0},
                    // delimiters add H / 4 each
                    ExtentCase{"@(x@)", 40, 40, 20}, ExtentCase{"@(x", 30, 40, 20},
                    ExtentCase{"@(@frac{a}{b}@]", 37 + 44, 88, 44}, ExtentCase{"@(x@)^{2}", 52, 40, 20}));

TEST(EquationLayout, AxisAlignsElementsOfDifferentHeights)
{
    LayoutDc dc;
    // Fraction (axis 44, 44 above) beside a sum (axis 54, 54 above).
    const CRKEquation line = Line("@frac{a}{b}@sum{i;n}{x}");
    EXPECT_EQ(line.GetAxisHeight(dc), 54);
    EXPECT_EQ(line.Measure(dc).Height(), 108);
    // A root's axis is half its radicand: a tall index lifts only the top.
    const CRKEquation root = Line("x@exp{@frac{1}{2}}{x}");
    EXPECT_EQ(root.GetAxisHeight(dc), 20);
    EXPECT_EQ(root.Measure(dc).Height(), 76);
}

TEST(EquationLayout, NestingGrowsHeightAndWidth)
{
    LayoutDc dc;
    std::string markup = "x";
    int lastHeight = MeasureLine(dc, markup).Height();
    int lastWidth = MeasureLine(dc, markup).Width();
    for (int i = 0; i < 6; ++i) {
        markup = "@frac{" + markup + "}{y}";
        const CRKRect r = MeasureLine(dc, markup);
        EXPECT_EQ(r.Height(), lastHeight + 40 + 8) << markup;
        EXPECT_EQ(r.Width(), std::max(lastWidth, 20) + 17) << markup;
        lastHeight = r.Height();
        lastWidth = r.Width();
    }
    markup = "x";
    lastHeight = 40;
    lastWidth = 20;
    for (int i = 0; i < 6; ++i) {
        markup = "@sqrt{" + markup + "}";
        const CRKRect r = MeasureLine(dc, markup);
        EXPECT_EQ(r.Height(), lastHeight + 8) << markup;
        EXPECT_EQ(r.Width(), lastWidth + 40) << markup;
        lastHeight = r.Height();
        lastWidth = r.Width();
    }
}

TEST(EquationLayout, DeepNestingMeasuresInLinearTime)
{
    // Each level is measured once: a doubling per level would never finish.
    LayoutDc dc;
    std::string markup = "x";
    for (int i = 0; i < 150; ++i)
        markup = "@frac{a}{" + markup + "}";
    const CRKRect r = MeasureLine(dc, markup);
    EXPECT_EQ(r.Height(), 151 * 40 + 150 * 8);
    EXPECT_EQ(CountEquationLines(dc, markup, kSize, DefaultEquationFace(), 10), (r.Height() + 10 + 49) / 50);
}

TEST(EquationLayout, SignsMeasureTheirGlyph)
{
    LayoutDc dc;
    const CRKEquation line = Line("@alpha");
    const auto *sign = dynamic_cast<const CRKEquationSign *>(line.GetAt(0));
    ASSERT_NE(sign, nullptr);
    EXPECT_GT(sign->GetGlyphWidth(), 0);
    EXPECT_LT(sign->GetGlyphWidth(), 2 * kSize);
    const CRKRect r = line.Measure(dc);
    EXPECT_EQ(r.Height(), kSize);
    EXPECT_EQ(r.Width(), sign->GetGlyphWidth());
    EXPECT_EQ(MeasureLine(dc, "@alpha^{2}").Width(), sign->GetGlyphWidth() + 12);
    // A wider glyph measures wider.
    EXPECT_GT(MeasureLine(dc, "@Omega").Width(), MeasureLine(dc, "@iota").Width());
}

TEST(EquationLayout, BlockMeasureAndLineCount)
{
    LayoutDc dc;
    const std::string face = DefaultEquationFace();
    EXPECT_EQ(CountEquationLines(dc, "x", 40, face, 10), 1);
    EXPECT_EQ(CountEquationLines(dc, "@frac{a}{b}", 40, face, 10), 2);
    EXPECT_EQ(CountEquationLines(dc, "x\ny", 40, face, 10), 2);
    EXPECT_EQ(CountEquationLines(dc, "x\n@frac{a}{b}", 40, face, 10), 3);
    EXPECT_EQ(CountEquationLines(dc, "@sum{i;n}{x}", 40, face, 0), 3);
    EXPECT_EQ(CountEquationLines(dc, "x^{2}_{1}", 40, face, 0), 1);
    EXPECT_EQ(CountEquationLines(dc, "@]", 40, face, 0), 0);
    // A pitch of zero or less cannot divide.
    EXPECT_EQ(CountEquationLines(dc, "x", 0, face, 0), 1);
    EXPECT_EQ(CountEquationLines(dc, "x", 10, face, -20), 1);

    std::unique_ptr<CRKEquations> block(BuildEquations("x\n@frac{a}{bcd}", 40, face, 10));
    const CRKRect r = block->Measure(dc);
    EXPECT_EQ(r, CRKRect(0, 50 + 98, 60 + 17, 0));
}

TEST(EquationLayout, SameResultsAt96And600Dpi)
{
    LayoutDc layout;
    MeasureDc dc96 = LoEnglishDc(96);
    MeasureDc dc600 = LoEnglishDc(600);
    EXPECT_EQ(dc600.himetricToLp({100, 100}).cy, 4);
    const char *markups[] = {"x",
                             "@frac{a}{b}",
                             "@frac{@frac{a}{b}}{@sqrt{c}}^{2}",
                             "@int{0;1}{x^{2}}dx",
                             "@sum{i=1;n}{a_{i}}",
                             "@exp{3}{@frac{x}{y}}",
                             "@matrix{1;@frac{1}{2};@cr;3;4;}",
                             "@(@alpha+@frac{b}{c}@)"};
    for (const char *m : markups) {
        const CRKRect a = MeasureLine(layout, m);
        EXPECT_EQ(MeasureLine(dc96, m), a) << m;
        EXPECT_EQ(MeasureLine(dc600, m), a) << m;
        for (int size : {13, 16, 21, 40}) {
            const int n = CountEquationLines(layout, m, size, DefaultEquationFace(), 3);
            EXPECT_EQ(CountEquationLines(dc600, m, size, DefaultEquationFace(), 3), n) << m << " at " << size;
        }
    }
}

TEST(EquationLayout, DelimiterPieces)
{
    struct {
        int height, size, code, pieces, pieceHeight;
    } cases[] = {
        {80, 40, EQ_DELIM_PAREN, 2, 40},   {80, 40, EQ_DELIM_BRACE, 3, 27},  {80, 40, EQ_DELIM_BRACKET, 2, 40},
        {40, 40, EQ_DELIM_BRACE, 1, 40},   {88, 40, EQ_DELIM_PAREN, 2, 44},  {88, 40, EQ_DELIM_BRACE, 3, 29},
        {59, 40, EQ_DELIM_BAR, 1, 59},     {60, 40, EQ_DELIM_BAR, 2, 30},    {19, 40, EQ_DELIM_PAREN, 1, 19},
        {0, 40, EQ_DELIM_PAREN, 1, 0},     {136, 40, EQ_DELIM_BRACE, 3, 45}, {176, 40, EQ_DELIM_BRACE, 5, 35},
        {24, 0, EQ_DELIM_PAREN, 1, 24},
    };
    for (const auto &c : cases) {
        int g = -1;
        EXPECT_EQ(EquationDelimiterPieces(c.height, c.size, c.code, &g), c.pieces) << c.height << " " << c.code;
        EXPECT_EQ(g, c.pieceHeight) << c.height << " " << c.code;
    }
}

TEST(EquationLayout, DeepMatricesMeasureEachCellOnce)
{
    LayoutDc dc;
    std::string markup = "x";
    for (int i = 0; i < 150; ++i)
        markup = "@matrix{" + markup + ";}";
    const CRKRect r = MeasureLine(dc, markup);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
}

TEST(EquationLayout, ShiftJisBlockFromAFile)
{
    LayoutDc dc;
    const std::string text = TestPaths::readBytes(TestPaths::fixture("equations/block.txt"));
    std::unique_ptr<CRKEquations> block(BuildEquations(text, kSize, DefaultEquationFace(), 10));
    // Double-byte characters take S, single bytes S / 2.
    EXPECT_EQ(block->GetAt(0).Measure(dc), CRKRect(0, 88, 40 + 24 + 20 + 37 + 20 + 37, 0));
    const int sigma = dynamic_cast<const CRKEquationSign *>(block->GetAt(1).GetAt(1))->GetGlyphWidth();
    EXPECT_EQ(block->GetAt(1).Measure(dc), CRKRect(0, 40, 160 + sigma + 12 + 180 + 12, 0));
    const int le = dynamic_cast<const CRKEquationSign *>(block->GetAt(2).GetAt(1))->GetGlyphWidth();
    EXPECT_EQ(block->GetAt(2).Measure(dc), CRKRect(0, 108, 60 + 32 + le + 20 + 8 * 40, 0));
    EXPECT_EQ(block->Measure(dc).Height(), 88 + 40 + 108 + 3 * 10);
    EXPECT_EQ(CountEquationLines(dc, text, kSize, DefaultEquationFace(), 10), 6);
}

TEST(EquationLayout, OutOfRangeSizesStayBounded)
{
    LayoutDc dc;
    const std::string face = DefaultEquationFace();
    std::unique_ptr<CRKEquations> big(BuildEquations("x", 1 << 30, face, INT_MAX));
    EXPECT_EQ(big->GetSize(), 65535);
    EXPECT_EQ(big->GetLineSpacing(), 65535);
    std::unique_ptr<CRKEquations> negative(BuildEquations("x", -40, face, INT_MIN));
    EXPECT_EQ(negative->GetSize(), 0);
    EXPECT_EQ(negative->GetLineSpacing(), -65535);
    std::string wide(8190, 'W');
    // (65535 + 98302 + 39321 + 8 + 65535) / 131070, rounded up.
    EXPECT_EQ(CountEquationLines(dc, "@frac{" + wide + "}{@sum{" + wide + ";}{x}}", INT_MAX, face, INT_MAX), 3);
    EXPECT_EQ(CountEquationLines(dc, "x", INT_MIN, face, INT_MIN), 1);
}
