/*
 * Sweeps 80 combinations of size, spacing and rotation through setting, measuring and drawing a
 * run that mixes single-byte and double-byte characters. The running round number picks the
 * remaining settings, so they vary without further nested loops. There are no expectations: the
 * test passes when the calls return.
 */
#include "viewer/typeset/CUniformText.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/sjis/Sjis.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <string>

// Character formats from damaged reports: sizes, spacings, widths and
// rotations at the ends of their ranges, drawn at the ends of the
// coordinate range, measure and draw without wrapping.
TEST(UniformTextRobust, FormatsAndPositionsAtTheEndsOfTheirRanges)
{
    platform::dc::LayoutDc measure;
    QImage image(60, 60, QImage::Format_RGB32);
    // 3937 dots per metre is 100 dpi, so one LOENGLISH unit covers one pixel.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    const std::string text = "A" + platform::sjis::fromUtf8(u8"あ") + "g";
    const int sizes[] = {-5, 0, 100, 65535, INT_MAX};
    const int spacings[] = {INT_MIN, -100, 0, INT_MAX};
    const int rotations[] = {0, 900, -2700, INT_MAX};
    const int positions[] = {INT_MIN, 0, INT_MAX};
    int round = 0;
    for (int size : sizes)
        for (int spacing : spacings)
            for (int rotation : rotations) {
                ++round;
                CFormatedFont format;
                format.SetSize(size);
                format.SetCharSpacing(spacing);
                // Rotations come four to a pass, so odd rounds turn the characters by 0 or -2700
                // and even rounds turn the line by 900 or INT_MAX.
                format.SetRotation(round % 2 ? rotation : 0);
                format.SetLineRotation(round % 2 ? 0 : rotation);
                format.SetScript(round % 6);
                format.SetFixedPitch(round % 3 == 0);
                CUniformText run(format);
                run.SetText(text);
                run.SetExtraWidth(round % 4 == 0 ? INT_MAX : (round % 4 == 1 ? INT_MIN : 7));
                run.Measure(&measure);
                // Nine rounds in a row pair each x with each y: round 5 draws at x INT_MAX, y 0.
                const int at = positions[round % 3];
                platform::dc::DrawDc dc(image);
                dc.setMapMode(platform::dc::MapMode::LoEnglish);
                run.Draw(dc, at, positions[(round / 3) % 3]);
            }
}
