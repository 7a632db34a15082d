/*
 * Builds drawings with DxfWriter and reads the resulting document back through the strict group
 * reader, so that values, layers and layout are checked on the bytes a DXF program would get. Most
 * tests call the writer, pass it to parse() and look up entities by group code. Attribute and text
 * angle are state of the writer and apply to what is added after they are set. The factory test
 * also changes a setting shared by the whole process and puts it back at its end.
 */
#include "platform/dxfwriter/DxfWriter.h"

#include "platform/dxfwriter/DxfGroupReader.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using platform::dxfwriter::DxfWriter;
using platform::dxfwriter::Result;

namespace {

using platform::sjis::sj;

// Each use also checks the layout of the whole document. EXPECT is used because ASSERT cannot
// return from a function that gives back a value; after a layout error the caller still gets the
// part read so far.
dxftest::File parse(const DxfWriter &w)
{
    dxftest::File f = dxftest::read(w.document());
    EXPECT_EQ(f.error, "");
    return f;
}

TEST(DxfWriter, AnEmptyDrawingHasTheR12Layout)
{
    DxfWriter w;
    const dxftest::File f = parse(w);
    EXPECT_EQ(f.sectionOrder, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
    // The size is asserted first, as the lines below index the list and an absent variable gives
    // an empty one.
    ASSERT_EQ(f.variable("$ACADVER").size(), 1u);
    EXPECT_EQ(f.variable("$ACADVER")[0].code, 1);
    EXPECT_EQ(f.variable("$ACADVER")[0].value, "AC1009");
    ASSERT_EQ(f.variable("$DWGCODEPAGE").size(), 1u);
    EXPECT_EQ(f.variable("$DWGCODEPAGE")[0].code, 3);
    EXPECT_EQ(f.variable("$DWGCODEPAGE")[0].value, "ANSI_932");
    // Without addExtents() there are no limits to state, so the variable is left out instead of
    // being written as zero.
    EXPECT_TRUE(f.variable("$EXTMIN").empty());
    EXPECT_TRUE(f.entities().empty());

    int layers = 0;
    bool continuous = false;
    for (const dxftest::Entity &r : f.records("TABLES")) {
        if (r.type == "LAYER") {
            ++layers;
            EXPECT_EQ(r.str(2), "0");
            EXPECT_EQ(r.integer(62), 7);
            EXPECT_EQ(r.str(6), "CONTINUOUS");
        }
        // The layer names CONTINUOUS as its line type, and that name needs a record of its own in
        // the tables.
        if (r.type == "LTYPE")
            continuous = r.str(2) == "CONTINUOUS";
    }
    EXPECT_EQ(layers, 1);
    EXPECT_TRUE(continuous);
}

TEST(DxfWriter, EntitiesReadBackWithTheirValuesLayersAndColours)
{
    DxfWriter w;
    ASSERT_EQ(w.addExtents(0, 0), Result::Ok);
    ASSERT_EQ(w.addExtents(1400, 900), Result::Ok);
    // No attribute has been set yet, so this line shows the default: layer "0" and colour 7.
    ASSERT_EQ(w.line(10, 20, -12.25, 0.5), Result::Ok);
    ASSERT_EQ(w.setAttribute(2), Result::Ok);
    unsigned char attribute = 9;
    ASSERT_EQ(w.attribute(&attribute), Result::Ok);
    EXPECT_EQ(attribute, 2);
    ASSERT_EQ(w.circle(700, 450, 25), Result::Ok);
    ASSERT_EQ(w.arc(100, 200, 50, 0, 90), Result::Ok);
    // Only the low byte counts: 0x102 & 0xFF is 2, the attribute already in force.
    ASSERT_EQ(w.setAttribute(0x102), Result::Ok); // one byte
    ASSERT_EQ(w.attribute(&attribute), Result::Ok);
    EXPECT_EQ(attribute, 2);
    ASSERT_EQ(w.setAttribute(0), Result::Ok);
    // The angle holds for later texts until it is changed, so it is set back to 0 before the
    // second one.
    ASSERT_EQ(w.setTextAngle(90), Result::Ok);
    ASSERT_EQ(w.text(300, 400, "1.250", 20.0), Result::Ok);
    ASSERT_EQ(w.setTextAngle(0), Result::Ok);
    ASSERT_EQ(w.text(5, 6, "B", std::nullopt), Result::Ok);

    const dxftest::File f = parse(w);
    ASSERT_EQ(f.variable("$EXTMIN").size(), 3u);
    // Whole numbers are written with a decimal point as well, "0.0" and not "0".
    EXPECT_EQ(f.variable("$EXTMIN")[0].value, "0.0");
    EXPECT_EQ(f.variable("$EXTMAX")[0].value, "1400.0");
    EXPECT_EQ(f.variable("$EXTMAX")[1].value, "900.0");
    ASSERT_EQ(f.variable("$PDMODE").size(), 1u);
    // In DXF, point mode 1 shows nothing, so the two corner points count for the extents without
    // being seen.
    EXPECT_EQ(f.variable("$PDMODE")[0].value, "1");

    const auto all = f.entities();
    // Two corner points, then the line, circle, arc and two texts in the order of the calls.
    ASSERT_EQ(all.size(), 7u);
    // The extents' corners come first, as points.
    EXPECT_EQ(all[0].type, "POINT");
    EXPECT_EQ(all[1].type, "POINT");
    EXPECT_EQ(all[1].real(10), 1400);
    EXPECT_EQ(all[1].real(20), 900);

    const dxftest::Entity &line = all[2];
    EXPECT_EQ(line.type, "LINE");
    EXPECT_EQ(line.str(8), "0");
    EXPECT_EQ(line.integer(62), 7);
    // Codes 10 and 20 are the start of the line, 11 and 21 its end.
    EXPECT_EQ(line.str(10), "10.0");
    EXPECT_EQ(line.str(20), "20.0");
    EXPECT_EQ(line.str(11), "-12.25");
    EXPECT_EQ(line.str(21), "0.5");

    const dxftest::Entity &circle = all[3];
    EXPECT_EQ(circle.type, "CIRCLE");
    // A nonzero attribute gives both the layer name and the colour: 2 becomes ATTR2 with colour 2.
    EXPECT_EQ(circle.str(8), "ATTR2");
    EXPECT_EQ(circle.integer(62), 2);
    EXPECT_EQ(circle.real(40), 25);

    const dxftest::Entity &arc = all[4];
    EXPECT_EQ(arc.type, "ARC");
    EXPECT_EQ(arc.integer(62), 2);
    EXPECT_EQ(arc.real(50), 0);
    EXPECT_EQ(arc.real(51), 90);

    const dxftest::Entity &vertical = all[5];
    EXPECT_EQ(vertical.type, "TEXT");
    EXPECT_EQ(vertical.str(1), "1.250");
    EXPECT_EQ(vertical.real(40), 20);
    EXPECT_EQ(vertical.real(50), 90);
    EXPECT_EQ(vertical.integer(62), 7);
    const dxftest::Entity &plain = all[6];
    // At angle 0 the rotation group is left out altogether.
    EXPECT_FALSE(plain.has(50));
    EXPECT_EQ(plain.real(40), DxfWriter::kDefaultTextHeight);

    // Every attribute in use has its layer.
    std::map<std::string, int> layers;
    for (const dxftest::Entity &r : f.records("TABLES"))
        if (r.type == "LAYER")
            layers[r.str(2)] = r.integer(62);
    // The whole map is compared, so a layer for an attribute that was not used would fail too.
    EXPECT_EQ(layers, (std::map<std::string, int>{{"0", 7}, {"ATTR2", 2}}));
}

TEST(DxfWriter, TextBytesStayCp932)
{
    DxfWriter w;
    const std::string trail5C = sj(u8"表示ソ能＼"); // 0x5C trail bytes and a full-width backslash
    // 0x5C is also the ASCII backslash. Code that treated it byte by byte would damage the second
    // half of these characters, so the text must come back unchanged.
    ASSERT_EQ(w.text(0, 0, trail5C, 10.0), Result::Ok);
    // Carriage return, line feed and tab become one blank each. A raw line break would end the
    // value early and shift the code and value pairs after it.
    ASSERT_EQ(w.text(0, 0, "a\r\nb\tc", 10.0), Result::Ok);
    // 0x82 opens a two-byte character whose second byte is missing, so it is dropped.
    ASSERT_EQ(w.text(0, 0, "ab\x82", 10.0), Result::Ok);
    std::string longText;
    // The single byte in front puts the two-byte characters at odd offsets. 1 + 2 * 124 = 249
    // bytes fit, while one more character would make 251, so a cut at exactly 250 would split it.
    longText += 'x';
    for (int i = 0; i < 200; ++i)
        longText += sj(u8"あ");
    ASSERT_EQ(w.text(0, 0, longText, 10.0), Result::Ok);

    const dxftest::File f = parse(w);
    const auto texts = f.entities("TEXT");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].str(1), trail5C);
    EXPECT_EQ(texts[1].str(1), "a  b c");
    EXPECT_EQ(texts[2].str(1), "ab");
    const std::string cut = texts[3].str(1);
    EXPECT_EQ(cut.size(), 249u); // "x" and 124 whole characters
    EXPECT_EQ(cut, longText.substr(0, 249));
    // Half a character at the end would not survive the way to UTF-8 and back.
    EXPECT_EQ(platform::sjis::fromUtf8(platform::sjis::toUtf8(cut)), cut);
}

TEST(DxfWriter, MarkIsATriangleOnItsTip)
{
    DxfWriter w;
    // Tip at (100, 200), width 50 and height 30: the upper edge runs from 100 - 25 = 75 to 125 at
    // y = 200 + 30 = 230, then the sides go down to the tip and back up.
    ASSERT_EQ(w.mark(100, 200, 50.0, 30.0), Result::Ok);
    ASSERT_EQ(w.mark(0, 0, std::nullopt, std::nullopt), Result::Ok);
    const auto lines = parse(w).entities("LINE");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].real(10), 75);
    EXPECT_EQ(lines[0].real(20), 230);
    EXPECT_EQ(lines[0].real(11), 125);
    EXPECT_EQ(lines[0].real(21), 230);
    EXPECT_EQ(lines[1].real(11), 100);
    EXPECT_EQ(lines[1].real(21), 200);
    EXPECT_EQ(lines[2].real(21), 230);
    // Without sizes one default serves as both width and height, so from the origin the edge
    // starts half of it to the left and all of it up.
    EXPECT_EQ(lines[3].real(10), -DxfWriter::kDefaultMarkSize / 2);
    EXPECT_EQ(lines[3].real(20), DxfWriter::kDefaultMarkSize);
}

TEST(DxfWriter, BadArgumentsAreRefusedAndAddNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DxfWriter w;
    EXPECT_EQ(w.line(nan, 0, 1, 1), Result::InvalidArgument);
    EXPECT_EQ(w.circle(0, 0, -1), Result::InvalidArgument);
    EXPECT_EQ(w.arc(0, inf, 1, 0, 90), Result::InvalidArgument);
    EXPECT_EQ(w.text(0, 0, "t", 0.0), Result::InvalidArgument);
    EXPECT_EQ(w.mark(0, 0, -5.0, 5.0), Result::InvalidArgument);
    EXPECT_EQ(w.addExtents(nan, 0), Result::InvalidArgument);
    EXPECT_EQ(w.setTextAngle(nan), Result::InvalidArgument);
    EXPECT_EQ(w.attribute(nullptr), Result::InvalidArgument);
    EXPECT_EQ(w.saveAs(""), Result::InvalidArgument);
    // The refused calls must leave neither an entity nor extents behind, and the document must
    // still be well formed.
    const dxftest::File f = parse(w);
    EXPECT_TRUE(f.entities().empty());
    EXPECT_TRUE(f.variable("$EXTMIN").empty());
}

TEST(DxfWriter, SaveAsWritesTheDocumentOrReportsTheFailure)
{
    DxfWriter w;
    w.addExtents(0, 0);
    w.addExtents(10, 10);
    w.line(0, 0, 10, 10);
    const std::string folder = TestPaths::freshFolder("dxf");
    // The name is given in CP932 with a backslash; toOsName() yields the path under which the file
    // is found on the host.
    const std::string name = platform::path::fromOsName(folder) + "\\" + sj(u8"図表.dxf");
    ASSERT_EQ(w.saveAs(name), Result::Ok);
    EXPECT_EQ(TestPaths::readBytes(platform::path::toOsName(name)), w.document());

    EXPECT_EQ(w.saveAs(platform::path::fromOsName(folder) + "/missing/a.dxf"), Result::WriteFailed);
    if (platform::path::exists("/dev/full")) {
        // /dev/full can be opened but refuses the data with "no space left", so this reaches a
        // failure in writing where the missing folder above fails earlier.
        EXPECT_EQ(w.saveAs("/dev/full"), Result::WriteFailed);
        // Cleaning up after a failed save must not remove the target itself.
        EXPECT_TRUE(platform::path::exists("/dev/full"));
    }
}

TEST(DxfWriter, NumbersIgnoreTheLocale)
{
    // Copied into a string, because later setlocale() calls may overwrite the text the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::string document;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        DxfWriter w;
        w.line(0.5, -1.25, 1e-7, 123456789.75);
        // The document is made while the German locale, with its decimal comma, is in force.
        document = w.document();
    }
    // Restored before the skip and before reading back, as the reader's strtod() follows the
    // locale too.
    std::setlocale(LC_ALL, saved.c_str());
    std::setlocale(LC_NUMERIC, "C");
    if (document.empty())
        GTEST_SKIP() << "no de_DE locale";
    const auto lines = dxftest::read(document).entities("LINE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].str(10), "0.5");
    EXPECT_EQ(lines[0].str(20), "-1.25");
    EXPECT_EQ(lines[0].real(11), 1e-7);
    // Eleven digits: the six significant digits of default formatting would lose the end of this
    // number.
    EXPECT_EQ(lines[0].str(21), "123456789.75");
}

TEST(DxfWriter, FactoryMakesTheComponent)
{
    // Starts as a failure, so Ok has to come from the call.
    Result result = Result::Failed;
    auto writer = platform::dxfwriter::createWriter(result);
    EXPECT_EQ(result, Result::Ok);
    EXPECT_NE(dynamic_cast<DxfWriter *>(writer.get()), nullptr);

    // A factory that refuses: its own result must reach the caller unchanged.
    platform::dxfwriter::setWriterFactory([](Result &r) -> std::unique_ptr<platform::dxfwriter::IDxfWriter> {
        r = Result::ClassNotRegistered;
        return nullptr;
    });
    writer = platform::dxfwriter::createWriter(result);
    EXPECT_EQ(writer, nullptr);
    EXPECT_EQ(result, Result::ClassNotRegistered);

    // A factory that reports Ok but gives no object; createWriter() turns this into Failed, so Ok
    // is not returned with a null writer here.
    platform::dxfwriter::setWriterFactory([](Result &r) -> std::unique_ptr<platform::dxfwriter::IDxfWriter> {
        r = Result::Ok;
        return nullptr;
    });
    writer = platform::dxfwriter::createWriter(result);
    EXPECT_EQ(result, Result::Failed);

    // An empty function brings back the built-in factory, which tests running later in the same
    // process rely on.
    platform::dxfwriter::setWriterFactory({});
    writer = platform::dxfwriter::createWriter(result);
    EXPECT_NE(writer, nullptr);
    EXPECT_STREQ(platform::dxfwriter::resultName(Result::NoAggregation), "CLASS_E_NOAGGREGATION");
}

}
