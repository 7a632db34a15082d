/*
 * Feeds randomly damaged equation markup and extreme coordinates to the equation builder, checking
 * that nothing crashes and that line counts hold. Each text goes through BuildEquations, then
 * Measure and, in some rounds, Draw on a small image; CountEquationLines takes the same text
 * without a built block. The images carry 3937 dots per metre, about 100 dpi, so one LoEnglish
 * unit of 0.01 inch covers one pixel.
 */
#include "viewer/typeset/CRKEquations.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "robust/Mutator.h"
#include "support/TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

using platform::dc::DrawDc;
using platform::dc::MapMode;

// Damaged equation markup: parsing, measuring and drawing end without a crash
// and give one line per line feed of the text.
TEST(EquationRobust, MutatedMarkupParsesMeasuresAndDraws)
{
    const std::vector<std::string> tokens = {
        "@frac{", "@sqrt[", "@sum{", "@int{", "@matrix{", "@dind{", "@exp{", "@cr", "@l(", "@r)", "@", "{",
        "}", "[", "]", "^{", "_{", "^", "_", ";", "\\", "\n", "\x81", "\x82\xA0", "@sigma", "@le",
        std::string(300, '{'), std::string(300, '}'), "@frac{@frac{@frac{", "@matrix{99999;99999}{"};
    const std::string seed = TestPaths::readBytes(TestPaths::fixture("equations/block.txt"));
    ASSERT_FALSE(seed.empty());
    robust::Mutator mutator(2026u, tokens);
    platform::dc::LayoutDc measure;
    QImage image(200, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    for (int round = 0; round < 400; ++round) {
        const std::string text = mutator.mutate(seed);
        // Rounds 0, 5, 10 and so on use the huge size 65535, the others 40. The last argument,
        // round % 7 - 3, cycles from -3 to 3.
        const int size = round % 5 == 0 ? 65535 : 40;
        std::unique_ptr<CRKEquations> block(BuildEquations(text, size, DefaultEquationFace(), round % 7 - 3));
        ASSERT_NE(block, nullptr);
        size_t feeds = 0;
        for (char c : text)
            feeds += c == '\n';
        EXPECT_GE(static_cast<size_t>(block->GetCount()), feeds) << "round " << round;
        // Text after the last line feed may add one line, so "a\nb" has one feed and at most two
        // lines.
        EXPECT_LE(static_cast<size_t>(block->GetCount()), feeds + 1) << "round " << round;
        const CRKRect r = block->Measure(measure);
        EXPECT_GE(r.Width(), 0) << "round " << round;
        if (round % 4 == 0) {
            image.fill(Qt::white);
            DrawDc dc(image);
            dc.setMapMode(MapMode::LoEnglish);
            block->Draw(dc, 10, -10);
        }
        EXPECT_GE(CountEquationLines(measure, text, size, DefaultEquationFace(), 0), 0) << "round " << round;
    }
}

// Positions from damaged reports reach the int range's ends: a block drawn
// there, with lines going on past the end, draws what it can and never wraps.
TEST(EquationRobust, BlocksAtTheEndsOfTheCoordinateRange)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "@frac{a}{b}+x^{2}\n";
    QImage image(100, 100, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    // The offsets of 70000 lie just over one size of 65535 from the limits, so a block starts in
    // range and its later lines run out of it.
    const int ends[] = {INT_MIN, INT_MIN + 1, -2147483647 + 70000, 0, INT_MAX - 70000, INT_MAX};
    for (int spacing : {-65535, 0, 65535}) {
        std::unique_ptr<CRKEquations> block(BuildEquations(text, 65535, DefaultEquationFace(), spacing));
        for (int x : ends)
            for (int y : ends) {
                DrawDc dc(image);
                dc.setMapMode(MapMode::LoEnglish);
                block->Draw(dc, x, y);
            }
    }
    // An ordinary block still draws ink where it stands.
    image.fill(Qt::white);
    {
        // The inner scope ends the device before the pixels are read.
        std::unique_ptr<CRKEquations> block(BuildEquations("x+y\nz", 40, DefaultEquationFace(), 0));
        DrawDc dc(image);
        dc.setMapMode(MapMode::LoEnglish);
        block->Draw(dc, 10, -10);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(ink, 0);
}
