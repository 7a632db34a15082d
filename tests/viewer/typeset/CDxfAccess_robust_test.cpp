/*
 * Runs damaged drawings and extreme frames through the figure reader's full path: open, read,
 * close, extents, then drawing with the frame and scale held by the settings object. One test
 * varies the file and keeps the frame, the other keeps the file and varies the frame. Both draw
 * onto a small image, with and without the intermediate bitmap.
 */
#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfDBase.h"

#include "platform/dc/DrawDc.h"
#include "robust/Mutator.h"
#include "support/TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <string>

using platform::dc::DrawDc;
using platform::dc::MapMode;
using platform::dc::Rect;

// Damaged figure files: reading, extents and drawing (through the bitmap and
// directly) never crash, and what is read stays within the expansion bound.
TEST(DxfAccessRobust, MutatedFiguresReadAndDrawSafely)
{
    // Fragments for the mutator: structure out of place, numbers beyond the int or double range,
    // and a text that ends in the first half of a double-byte character.
    const std::vector<std::string> tokens = {
        "  0\nINSERT\n  2\nINNER\n", "  0\nBLOCK\n  2\nINNER\n", "  0\nENDBLK\n", "  0\nPOLYLINE\n 70\n1\n",
        "  0\nVERTEX\n", "  0\nSEQEND\n", "  0\nSECTION\n  2\nENTITIES\n", "  0\nENDSEC\n", "  0\nEOF\n",
        "  0\nTEXT\n  1\n\x82\xA0\x82\n", " 40\n1e308\n", " 10\n-1e308\n", " 20\nnan\n", " 21\ninf\n",
        " 50\n1e300\n", " 51\n-1e300\n", " 41\n0\n", " 62\n-2147483648\n", " 70\n99999999999\n", " 72\n-7\n",
        "  0\nCIRCLE\n", "  0\nARC\n", "  0\nSOLID\n", "  0\nDIMENSION\n", "  0\nLAYER\n", "9999\nERR\n",
        "\r\n", "\n\n\n", "  0\nTABLE\n  2\nLAYER\n", "  0\nLINE\n 10\n1\n 11\n1e20\n"};
    const char *names[] = {"bad_group_code.dxf", "empty_drawing.dxf", "entities_only.dxf", "missing_endsec.dxf",
                           "nested_blocks.dxf",  "r12_ansi932_crlf.dxf", "r2000_lf.dxf", "truncated.dxf"};
    const std::string path = TestPaths::freshFolder("dxf") + "/damaged.dxf";
    // The seed is fixed, so that the name and round in a failure message lead back to the same
    // damaged file.
    robust::Mutator mutator(1219u, tokens);
    QImage image(120, 120, QImage::Format_RGB32);
    // 3937 dots per metre are 100 per inch, so a LoEnglish unit of 0.01 inch is about one pixel
    // and the 100-unit frame fits the image.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    for (const char *name : names) {
        const std::string seed = TestPaths::readBytes(TestPaths::fixture(std::string("dxf/") + name));
        ASSERT_FALSE(seed.empty()) << name;
        for (int round = 0; round < 120; ++round) {
            TestPaths::writeBytes(path, mutator.mutate(seed));
            CDxfAccess dxf;
            ASSERT_TRUE(dxf.OpenDxf(path));
            dxf.ReadDxf(CDxfAccess::kAllSections);
            dxf.Close();
            dxf.CalcExtents();
            EXPECT_LE(static_cast<long long>(dxf.GetEntityCount()), CDxfAccess::kMaxExpandedEntities + 100000)
                << name << " round " << round;
            CDxfDBase settings;
            settings.SetFrameRect(Rect{10, -10, 110, -110});
            settings.SetScale(0.254);
            image.fill(Qt::white);
            DrawDc dc(image);
            dc.setMapMode(MapMode::LoEnglish);
            // Even rounds draw through the bitmap and odd rounds directly.
            EXPECT_TRUE(dxf.Draw(dc, settings, round % 2 == 0)) << name << " round " << round;
        }
    }
}

// Frames from damaged reports reach the int range's ends: a figure fitted
// into them draws without wrapping, through the bitmap and directly.
TEST(DxfAccessRobust, FramesAtTheEndsOfTheCoordinateRange)
{
    // The figure is read once and drawn 64 times: 16 frames, two scales and two ways of drawing.
    CDxfAccess dxf;
    ASSERT_TRUE(dxf.OpenDxf(TestPaths::fixture("dxf/r12_ansi932_lf.dxf")));
    dxf.ReadDxf(CDxfAccess::kAllSections);
    dxf.Close();
    dxf.CalcExtents();
    QImage image(100, 100, QImage::Format_RGB32);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    const int ends[] = {INT_MIN, -1000000000, 0, INT_MAX};
    for (int a : ends)
        for (int b : ends)
            for (double scale : {0.254, 1e300}) {
                CDxfDBase settings;
                // Taking both values from the same list also gives reversed frames and, where they
                // are equal, empty ones. From INT_MIN to INT_MAX the width no longer fits an int.
                settings.SetFrameRect(Rect{a, b, b, a});
                settings.SetScale(scale);
                for (bool bitmap : {false, true}) {
                    DrawDc dc(image);
                    dc.setMapMode(MapMode::LoEnglish);
                    EXPECT_TRUE(dxf.Draw(dc, settings, bitmap));
                }
            }
}
