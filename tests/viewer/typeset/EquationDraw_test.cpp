// Drawing equation blocks into an image: ink where each construct puts it.
#include "viewer/typeset/CRKEquations.h"

#include "platform/dc/DrawDc.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using platform::dc::BkMode;
using platform::dc::DrawDc;
using platform::dc::MapMode;

namespace {

const int kSize = 40;
const int kDpi = 300; // 3 pixels per hundredth of an inch
const int kLeft = 100;
const int kTop = -100;

// A white page at 300 dpi in hundredths of an inch, y up, with one block
// drawn at (kLeft, kTop).
class Canvas {
public:
    explicit Canvas(const std::string &markup, int size = kSize, int spacing = 0)
        : m_image(1500, 1200, QImage::Format_RGB32)
    {
        m_image.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
        m_image.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
        m_image.fill(Qt::white);
        m_dc = std::make_unique<DrawDc>(m_image);
        m_dc->setMapMode(MapMode::LoEnglish);
        m_dc->setBkMode(BkMode::Transparent);
        m_block.reset(BuildEquations(markup, size, DefaultEquationFace(), spacing));
        m_block->Draw(*m_dc, kLeft, kTop);
        m_dc.reset(); // ends the painter
        const CRKEquation &line = m_block->GetAt(0);
        m_lineRect = line.Measure(*m_dc_measure());
        m_axis = kTop - m_lineRect.Height() + line.GetAxisHeight(*m_dc_measure());
        if (const char *dir = std::getenv("EQUATION_PNG_DIR"))
            m_image.copy(200, 200, 800, 700).save(QDir(dir).filePath(QString::fromStdString(Name(markup)) + ".png"));
    }

    // The axis y0 of the first line and its box, logical units.
    int axis() const { return m_axis; }
    int right() const { return kLeft + m_lineRect.Width(); }
    int bottom() const { return kTop - m_lineRect.Height(); }

    // Dark pixels inside a logical rectangle (left, top, right, bottom; y up).
    int Ink(int left, int top, int right, int bottom) const
    {
        const int x0 = std::max(0, left * 3), x1 = std::min(m_image.width(), right * 3);
        const int y0 = std::max(0, -top * 3), y1 = std::min(m_image.height(), -bottom * 3);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(m_image.pixel(x, y)) < 128)
                    ++n;
        return n;
    }
    int InkAll() const { return Ink(0, 0, 500, -400); }
    // Highest and lowest logical y with ink in the column range.
    int TopInk(int left, int right) const
    {
        for (int y = 0; y > -400; --y)
            if (Ink(left, y, right, y - 1) > 0)
                return y;
        return 1;
    }
    int BottomInk(int left, int right) const
    {
        for (int y = -400; y < 0; ++y)
            if (Ink(left, y + 1, right, y) > 0)
                return y;
        return 1;
    }
    const QImage &image() const { return m_image; }

private:
    platform::dc::MeasureDc *m_dc_measure()
    {
        if (!m_measure) {
            m_measure = std::make_unique<platform::dc::MeasureDc>(platform::dc::DeviceFacts::forImage(m_image));
            m_measure->setMapMode(MapMode::LoEnglish);
        }
        return m_measure.get();
    }
    static std::string Name(const std::string &markup)
    {
        static int count = 0;
        std::string n = std::to_string(++count) + "_";
        for (unsigned char c : markup)
            n += std::isalnum(c) ? char(c) : '_';
        return n.substr(0, 64);
    }

    QImage m_image;
    std::unique_ptr<DrawDc> m_dc;
    std::unique_ptr<platform::dc::MeasureDc> m_measure;
    std::unique_ptr<CRKEquations> m_block;
    CRKRect m_lineRect;
    int m_axis = 0;
};

} // namespace

TEST(EquationDraw, TextSitsOnTheAxis)
{
    Canvas c("x");
    const int y0 = c.axis();
    EXPECT_EQ(y0, kTop - 20);
    EXPECT_GT(c.Ink(kLeft, y0 + 20, kLeft + 20, y0 - 20), 50);
    // The glyph's cell top is 20 above the axis: nothing above it, nothing
    // right of its advance.
    EXPECT_EQ(c.Ink(0, 0, 500, y0 + 21), 0);
    EXPECT_EQ(c.Ink(kLeft + 22, 0, 500, -400), 0);
    EXPECT_EQ(c.Ink(0, 0, kLeft - 1, -400), 0);
}

TEST(EquationDraw, EqualAdvancesPerCharacter)
{
    Canvas c("iWi");
    // Each single-byte character gets S / 2 = 20 whatever its glyph.
    EXPECT_GT(c.Ink(kLeft, 0, kLeft + 20, -400), 0);
    EXPECT_GT(c.Ink(kLeft + 20, 0, kLeft + 40, -400), 0);
    EXPECT_GT(c.Ink(kLeft + 40, 0, kLeft + 60, -400), 0);
    EXPECT_EQ(c.Ink(kLeft + 61, 0, 500, -400), 0);
}

TEST(EquationDraw, FractionNumeratorAboveTheBarDenominatorBelow)
{
    Canvas c("@frac{a}{b}");
    const int y0 = c.axis();
    EXPECT_EQ(y0, kTop - 88 + 44);
    // The bar: a line at y0 from left + d(212) to right - d(211) (8 each).
    const int barLeft = kLeft + 8, barRight = kLeft + 37 - 8;
    EXPECT_GT(c.Ink(barLeft + 1, y0 + 1, barRight - 1, y0 - 1), (barRight - barLeft - 2) * 3 - 6);
    EXPECT_EQ(c.Ink(kLeft, y0 + 1, barLeft - 1, y0 - 1), 0);
    EXPECT_EQ(c.Ink(barRight + 1, y0 + 1, 500, y0 - 1), 0);
    // Numerator above the bar (bottom at y0 + d(100)), denominator below.
    EXPECT_GT(c.Ink(kLeft, y0 + 4 + 40, kLeft + 37, y0 + 4), 50);
    EXPECT_GT(c.Ink(kLeft, y0 - 4, kLeft + 37, y0 - 4 - 40), 50);
    EXPECT_EQ(c.Ink(0, 0, 500, y0 + 4 + 41), 0);
    // Both centred on the bar: the glyph cells are 20 wide from x = 8.5.
    EXPECT_EQ(c.Ink(kLeft, y0 + 60, kLeft + 7, y0 - 60), 0);
    EXPECT_EQ(c.Ink(kLeft + 31, y0 + 60, 500, y0 - 60), 0);
}

TEST(EquationDraw, RootIndexLeftOfTheSignRadicandUnderTheBar)
{
    Canvas c("@exp{n}{x}");
    const int y0 = c.axis();
    const int x0 = kLeft + 20; // left + max(S / 2, W(index))
    // Index: right edge at x0, bottom at y0, size 24.
    EXPECT_GT(c.Ink(x0 - 12, y0 + 24, x0, y0), 10);
    // Radicand from x0 + S / 2.
    EXPECT_GT(c.Ink(x0 + 20, y0 + 20, x0 + 40, y0 - 20), 50);
    // The overbar at y0 + H(r) / 2 + d(100) up to x0 + S / 2 + W(r).
    const int bar = y0 + 20 + 4;
    EXPECT_GT(c.Ink(x0 + 21, bar + 1, x0 + 39, bar - 1), 40);
    EXPECT_EQ(c.Ink(x0 + 42, bar + 1, 500, bar - 1), 0);
    EXPECT_EQ(c.Ink(0, 0, 500, bar + 2), 0);
    // The sign's foot: the thick stroke reaches y0 - H(r) / 2 at x0.
    EXPECT_GT(c.Ink(x0 - 2, y0 - 18, x0 + 2, y0 - 21), 0);
    // Its start at (x0 - S / 2, y0 - H(r) / 4).
    EXPECT_GT(c.Ink(x0 - 21, y0 - 8, x0 - 18, y0 - 12), 0);
    EXPECT_EQ(c.Ink(0, 0, x0 - 22, y0 - 20 + 1), c.Ink(0, 0, x0 - 22, -400));
}

TEST(EquationDraw, SumLimitsBelowAndAbove)
{
    Canvas c("@sum{a;b}{x}");
    const int y0 = c.axis();
    EXPECT_EQ(y0, kTop - 54);
    const int k = 60;
    // Limit 1 ("b") above y0 + 5S / 8, limit 0 ("a") below y0 - 5S / 8,
    // both centred on left + k / 2.
    EXPECT_GT(c.Ink(kLeft + 24, y0 + 25 + 24, kLeft + 36, y0 + 25), 10);
    EXPECT_GT(c.Ink(kLeft + 24, y0 - 25, kLeft + 36, y0 - 25 - 24), 10);
    // The sign between them, the body from left + k.
    EXPECT_GT(c.Ink(kLeft + 10, y0 + 20, kLeft + 50, y0 - 20), 100);
    EXPECT_GT(c.Ink(kLeft + k, y0 + 20, kLeft + k + 20, y0 - 20), 50);
    EXPECT_EQ(c.Ink(kLeft + k + 22, 0, 500, -400), 0);

    // A wide lower limit widens the column; the body starts after it.
    Canvas wide("@sum{iiiiiiiiii;n}{x}");
    const int y1 = wide.axis();
    EXPECT_GT(wide.Ink(kLeft, y1 - 25, kLeft + 120, y1 - 25 - 24), 50);
    EXPECT_EQ(wide.Ink(kLeft + 120, y1 + 60, kLeft + 121, y1 - 60), 0);
    EXPECT_GT(wide.Ink(kLeft + 121, y1 + 20, kLeft + 140, y1 - 20), 50);
}

TEST(EquationDraw, IntegralUpperLimitAboveLowerBelow)
{
    Canvas c("@int{a;b}{x}");
    const int y0 = c.axis();
    EXPECT_EQ(y0, kTop - 40);
    // Upper limit "a": left at left + S, top at y0 + S; lower "b": bottom at y0 - S.
    EXPECT_GT(c.Ink(kLeft + 40, y0 + 40, kLeft + 52, y0 + 16), 10);
    EXPECT_GT(c.Ink(kLeft + 40, y0 - 16, kLeft + 52, y0 - 40), 10);
    EXPECT_EQ(c.Ink(kLeft + 40, y0 + 14, kLeft + 52, y0 - 14), 0);
    // The body after the limits, centred on the axis.
    EXPECT_GT(c.Ink(kLeft + 52, y0 + 20, kLeft + 72, y0 - 20), 50);
    // The integral sign in the first S columns, taller than the body.
    EXPECT_GT(c.Ink(kLeft - 20, y0 + 40, kLeft + 30, y0 + 20), 10);
    EXPECT_GT(c.Ink(kLeft - 20, y0 - 20, kLeft + 30, y0 - 40), 10);
}

TEST(EquationDraw, ScriptsAtTheRightEndInsideTheElement)
{
    Canvas c("x^{2}_{1}");
    const int y0 = c.axis();
    // The superscript hangs from the top, the subscript stands on the bottom.
    EXPECT_GT(c.Ink(kLeft + 20, y0 + 20, kLeft + 32, y0), 10);
    EXPECT_GT(c.Ink(kLeft + 20, y0, kLeft + 32, y0 - 20), 10);
    EXPECT_EQ(c.Ink(0, 0, 500, y0 + 21), 0);
    EXPECT_EQ(c.Ink(0, y0 - 21, 500, -400), 0);
}

TEST(EquationDraw, MatrixCellsInRowsAndColumns)
{
    Canvas c("@matrix{1;2;@cr;3;4;}");
    const int y0 = c.axis();
    EXPECT_EQ(y0, kTop - 40);
    // Columns 20 wide, 20 apart; rows 40 high from y0 + 40.
    EXPECT_GT(c.Ink(kLeft, y0 + 40, kLeft + 20, y0), 30);
    EXPECT_GT(c.Ink(kLeft + 40, y0 + 40, kLeft + 60, y0), 30);
    EXPECT_GT(c.Ink(kLeft, y0, kLeft + 20, y0 - 40), 30);
    EXPECT_GT(c.Ink(kLeft + 40, y0, kLeft + 60, y0 - 40), 30);
    EXPECT_EQ(c.Ink(kLeft + 21, 0, kLeft + 39, -400), 0);
    // A short row's cell slides up: (1) (2) / (3) ().
    Canvas s("@matrix{1;@cr;2;3;}");
    EXPECT_GT(s.Ink(kLeft + 40, y0 + 40, kLeft + 60, y0), 30);
    EXPECT_EQ(s.Ink(kLeft + 40, y0, kLeft + 60, y0 - 40), 0);
}

TEST(EquationDraw, DelimitersSpanTheGroup)
{
    // One glyph each side for a group one line high.
    Canvas one("@(x@]");
    const int y0 = one.axis();
    EXPECT_GT(one.Ink(kLeft, y0 + 20, kLeft + 10, y0 - 20), 10);
    EXPECT_GT(one.Ink(kLeft + 30, y0 + 20, kLeft + 40, y0 - 20), 10);
    EXPECT_GT(one.Ink(kLeft + 10, y0 + 20, kLeft + 30, y0 - 20), 30);

    // A fraction in parentheses: two Symbol pieces (88 / 40 + 0.5 = 2) per side,
    // each 44 high, covering the group's height.
    Canvas tall("@(@frac{a}{b}@)");
    const int y1 = tall.axis();
    const int top = y1 + 44, bottom = y1 - 44;
    EXPECT_GT(tall.Ink(kLeft, top, kLeft + 22, top - 30), 10);
    EXPECT_GT(tall.Ink(kLeft, bottom + 30, kLeft + 22, bottom), 10);
    const int right = kLeft + 37 + 44;
    EXPECT_GT(tall.Ink(right - 22, top, right, top - 30), 10);
    EXPECT_GT(tall.Ink(right - 22, bottom + 30, right, bottom), 10);
    // The numerator sits between the pieces.
    EXPECT_GT(tall.Ink(kLeft + 22, top, right - 22, y1 + 4), 30);

    // A brace of the same height takes three pieces: one more in the middle.
    Canvas brace("@{@frac{a}{b}@}");
    EXPECT_GT(brace.Ink(kLeft, y1 + 10, kLeft + 22, y1 - 10), 5);
}

TEST(EquationDraw, BlockLinesTopToBottomWithSpacing)
{
    Canvas c("x\ny", kSize, 10);
    // Line 1 from kTop to kTop - 40, line 2 from kTop - 50 to kTop - 90.
    EXPECT_GT(c.Ink(kLeft, kTop, kLeft + 20, kTop - 40), 30);
    EXPECT_GT(c.Ink(kLeft, kTop - 50, kLeft + 20, kTop - 90), 30);
    EXPECT_EQ(c.Ink(0, kTop - 40, 500, kTop - 50), 0);
}

TEST(EquationDraw, TinySizesDrawWithoutFault)
{
    // Script size 0 under a delimiter, a zero-size block, an empty matrix.
    Canvas a("x^{@(a@)}", 1);
    Canvas b("@(x@)@frac{@sqrt{a}}{b}@sum{;}{}@matrix{}", 0);
    Canvas c("@matrix{1;2}@int{}{}");
    EXPECT_EQ(b.InkAll() >= 0, true);
}

TEST(EquationDraw, SignsDrawSymbolGlyphs)
{
    Canvas c("@alpha@Sigma@infty");
    EXPECT_GT(c.Ink(kLeft, 0, 500, -400), 100);
    EXPECT_EQ(c.Ink(0, 0, 500, c.axis() + 21), 0);
}

TEST(EquationDraw, BarSpansTheWiderPart)
{
    Canvas c("@frac{abcd}{b}");
    const int y0 = c.axis();
    // W = 80 + d(423): the bar runs from 8 to 97 - 8, the short denominator
    // is centred under it.
    EXPECT_GT(c.Ink(kLeft + 9, y0 + 1, kLeft + 88, y0 - 1), 79 * 3 - 6);
    EXPECT_EQ(c.Ink(kLeft + 90, y0 + 1, 500, y0 - 1), 0);
    EXPECT_EQ(c.Ink(kLeft, y0 - 2, kLeft + 37, y0 - 60), 0);
    EXPECT_GT(c.Ink(kLeft + 38, y0 - 4, kLeft + 58, y0 - 44), 30);
    EXPECT_EQ(c.Ink(kLeft + 60, y0 - 2, 500, y0 - 60), 0);
}

TEST(EquationDraw, DeepNestingDraws)
{
    std::string markup = "x";
    for (int i = 0; i < 90; ++i)
        markup = "@frac{a}{@(" + markup + "@)}";
    Canvas c(markup);
    EXPECT_GT(c.InkAll(), 0);
}
