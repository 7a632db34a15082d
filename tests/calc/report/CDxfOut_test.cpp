/*
 * Checks the drawing calls that CDxfOut makes for texts, dimensions, arrows and marks. Most tests
 * install a factory that supplies a recording writer, so each call becomes one line of text, and
 * the exact list and order of calls is compared. The record is shared with the test and outlives
 * the writer, which CDxfOut destroys on saving or on a second Create. The factory is global, so it
 * has to be set before Create and reset afterwards. The last test uses the real ASCII writer and
 * reads the finished file back.
 */
#include "calc/report/CDxfOut.h"

#include "calc/model/ModelTexts.h"
#include "platform/dxfwriter/DxfGroupReader.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using platform::dxfwriter::DxfError;
using platform::dxfwriter::IDxfWriter;
using platform::dxfwriter::Result;

namespace {

using platform::sjis::sj;

// The %g format drops trailing zeros, so 185.0 is logged as 185 and 20.5 stays 20.5.
std::string num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// What the recording component saw, shared with the test.
struct Record {
    // Held by shared_ptr in the fixture, the factory and the writer, so the calls and the count of
    // destroyed writers can still be read after a writer is gone.
    std::vector<std::string> calls;
    int destroyed = 0;
    Result failLine = Result::Ok;
    Result failSave = Result::Ok;
};

// Answers Ok to everything except line and saveAs, whose results the test chooses through the
// record. The last attribute set is remembered, so that reading it back gives the previous style.
class RecordingWriter : public IDxfWriter
{
public:
    explicit RecordingWriter(std::shared_ptr<Record> r) : m_r(std::move(r)) {}
    ~RecordingWriter() override { ++m_r->destroyed; }

    Result saveAs(const std::string &path) override
    {
        m_r->calls.push_back("save " + path);
        return m_r->failSave;
    }
    Result addExtents(double x, double y) override { return log("extents " + num(x) + " " + num(y)); }
    Result attribute(unsigned char *value) override
    {
        *value = m_attribute;
        return log("attribute?");
    }
    Result setAttribute(int value) override
    {
        m_attribute = static_cast<unsigned char>(value);
        return log("attribute " + num(value));
    }
    Result setTextAngle(double degrees) override { return log("angle " + num(degrees)); }
    Result line(double x1, double y1, double x2, double y2) override
    {
        // Logged before the chosen result is returned, so a failing call still shows up in the
        // list.
        log("line " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2));
        return m_r->failLine;
    }
    Result arc(double x, double y, double r, double s, double e) override
    {
        return log("arc " + num(x) + " " + num(y) + " " + num(r) + " " + num(s) + " " + num(e));
    }
    Result circle(double x, double y, double r) override
    {
        return log("circle " + num(x) + " " + num(y) + " " + num(r));
    }
    Result text(double x, double y, const std::string &t, std::optional<double> h) override
    {
        // A missing height is logged as "-", which keeps it apart from a height of 0.
        return log("text " + num(x) + " " + num(y) + " [" + t + "] " + (h ? num(*h) : "-"));
    }
    Result mark(double x, double y, std::optional<double> w, std::optional<double> h) override
    {
        return log("mark " + num(x) + " " + num(y) + " " + (w ? num(*w) : "-") + " " + (h ? num(*h) : "-"));
    }

private:
    Result log(const std::string &call)
    {
        m_r->calls.push_back(call);
        return Result::Ok;
    }
    std::shared_ptr<Record> m_r;
    unsigned char m_attribute = 0;
};

class CDxfOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        record = std::make_shared<Record>();
        auto r = record;
        // The lambda holds its own shared_ptr copy and does not refer to the fixture.
        platform::dxfwriter::setWriterFactory([r](Result &result) -> std::unique_ptr<IDxfWriter> {
            result = Result::Ok;
            return std::make_unique<RecordingWriter>(r);
        });
        ASSERT_TRUE(out.Create());
    }
    // An empty factory brings back the default writer, so no later test draws into this record.
    void TearDown() override { platform::dxfwriter::setWriterFactory({}); }

    // The calls since the last take.
    std::vector<std::string> take()
    {
        // Swapping hands over the list and leaves the record empty, so each comparison sees only
        // the calls made since the last one.
        std::vector<std::string> calls;
        calls.swap(record->calls);
        return calls;
    }

    std::shared_ptr<Record> record;
    CDxfOut out;
};

using Calls = std::vector<std::string>;

TEST(CDxfOutCells, TextCells)
{
    // ASCII characters and double-byte characters count one cell each; some half-width katakana,
    // tabs and a lone lead byte count half. The sum is truncated: three halves are 1.5 and give 1,
    // and a single half gives 0.
    struct Case {
        std::string text;
        int cells;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"\xD7\xD7\xD7", 1}, // three "ﾗ": three halves
        {"\xD7", 0},
        {"\xB1", 1},         // "ｱ"
        {"\xDF\xA1", 2},     // "ﾟ" and "｡"
        {"\xDB\xDC", 1},     // "ﾛ" half, "ﾜ" whole
        {sj(u8"表示"), 2},
        {"a" + sj(u8"表") + "\xB1", 3},
        {"\t\t", 1},
        {"a\x82", 1},        // a lead byte without its trail byte counts half
        {"1:1.50", 6},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CDxfOut::TextCells(c.text), c.cells) << c.text;
}

TEST_F(CDxfOutTest, TextPlacementByFlags)
{
    // With a height of 30, "ab" is 2 x 30 = 60 wide. Flags 0 centre it: 100 - 30 = 70 and 200 - 15
    // = 185. 0x10 puts it the gap of 8 above the point (208), 0x20 below it (200 - 8 - 30 = 162).
    // 0x01 and 0x02 leave 5 to the left or right, 0x04 and 0x08 leave 15: 0x14 starts at 100 - 60
    // - 15 = 25. Opposite bits together, as in 0x33, give the start 0, 0.
    struct Case {
        int flags;
        int vertical;
        Calls calls;
        int endX, endY;
    } cases[] = {
        {0x00, 0, {"text 70 185 [ab] 30"}, 130, 185},
        {0x11, 0, {"text 35 208 [ab] 30"}, 95, 208},
        {0x22, 0, {"text 105 162 [ab] 30"}, 165, 162},
        {0x14, 0, {"text 25 208 [ab] 30"}, 85, 208},
        {0x28, 0, {"text 115 162 [ab] 30"}, 175, 162},
        {0x33, 0, {"text 0 0 [ab] 30"}, 60, 0},
        {0x10, 1, {"angle 90", "text 92 170 [ab] 30", "angle 0"}, 92, 230},
        {0x20, 1, {"angle 90", "text 138 170 [ab] 30", "angle 0"}, 138, 230},
        {0x00, 1, {"angle 90", "text 115 170 [ab] 30", "angle 0"}, 115, 230},
        {0x01, 1, {"angle 90", "text 115 135 [ab] 30", "angle 0"}, 115, 195},
    };
    for (const Case &c : cases) {
        // Drops the calls of the previous row, or of Create for the first one.
        take();
        const CDxfOut::POINT end = out.Text(100, 200, "ab", c.flags, c.vertical);
        EXPECT_EQ(take(), c.calls) << std::hex << c.flags << " " << c.vertical;
        // The returned point is the far end of the text: the start plus the width of 60, along x
        // or, for vertical text, along y.
        EXPECT_EQ(end.x, c.endX) << std::hex << c.flags;
        EXPECT_EQ(end.y, c.endY) << std::hex << c.flags;
    }

    // Sizes are truncated before use; the height itself goes to the component.
    out.m_dTextHeight = 20.5;
    // 20.5 and 8.9 act as 20 and 8: the width is 40, so x = 100 - 20 = 80, and y is 200 - 10 = 190
    // when centred or 200 + 8 = 208 above.
    out.m_dTextGap = 8.9;
    take();
    out.Text(100, 200, "ab", 0x00, 0);
    out.Text(100, 200, "ab", 0x10, 0);
    EXPECT_EQ(take(), (Calls{"text 80 190 [ab] 20.5", "text 80 208 [ab] 20.5"}));
}

TEST_F(CDxfOutTest, HorizontalDimensionAboveWithTheTextInside)
{
    take();
    // The right-hand point is passed first, yet the drawing starts from the smaller x. The line
    // lies 50 above the higher point, 300 + 50 = 350; extension lines start 6 off their points and
    // run 10 past it. The text is 5 x 30 = 150 wide, fits into the 400 and is centred at 300, so
    // it starts at 225.
    const CDxfOut::POINT end = out.Dimension(0x10, 50, "1.000", 500, 300, 100, 200, 0, 0);
    EXPECT_EQ(take(), (Calls{
                          "line 100 206 100 360",
                          "line 500 306 500 360",
                          "line 100 350 500 350",
                          "line 115 345 100 350",
                          "line 115 355 100 350",
                          "line 485 345 500 350",
                          "line 485 355 500 350",
                          "text 225 358 [1.000] 30",
                      }));
    EXPECT_EQ(end.x, 375);
    EXPECT_EQ(end.y, 358);
    EXPECT_EQ(out.m_dimLength, 400);
    EXPECT_EQ(out.m_textWidth, 150);
    EXPECT_EQ(out.m_textOutside, 0);
    EXPECT_EQ(out.m_dimPoints[2].x, 100);
    EXPECT_EQ(out.m_dimPoints[3].x, 500);
    EXPECT_EQ(out.m_dimPoints[3].y, 350);
}

TEST_F(CDxfOutTest, ShortDimensionPutsTextAndArrowsOutside)
{
    take();
    // The text is 30 wide and the length only 25, so the arrows move outside and a second line
    // runs 20 past both ends, 80 to 145. The middle, 112.5, is truncated to 112, which puts the
    // text at 112 - 15 = 97.
    out.Dimension(0x10, 50, "A", 100, 100, 125, 100, 0, 0);
    EXPECT_EQ(take(), (Calls{
                          "line 100 106 100 160",
                          "line 125 106 125 160",
                          "line 100 150 125 150",
                          "line 80 150 145 150",
                          "line 85 145 100 150",
                          "line 85 155 100 150",
                          "line 140 145 125 150",
                          "line 140 155 125 150",
                          "text 97 158 [A] 30",
                      }));
    EXPECT_EQ(out.m_textOutside, 1);
    EXPECT_EQ(out.m_dimLength, 25);
}

TEST_F(CDxfOutTest, VerticalDimensionOnTheLeft)
{
    take();
    // The line lies to the left at 300 - 150 = 150. A length of 60 cannot hold the text width of
    // 150, so the extended line runs from 620 to 720. The text is turned by 90 degrees, 8 to the
    // left of the line, and starts at 670 - 75 = 595; the angle is set back to 0 so that later
    // texts are level.
    const CDxfOut::POINT end = out.Dimension(0x2010, 150, "0.600", 300, 700, 300, 640, 0, 0);
    EXPECT_EQ(take(), (Calls{
                          "line 294 640 140 640",
                          "line 294 700 140 700",
                          "line 150 640 150 700",
                          "line 150 620 150 720",
                          "line 145 625 150 640",
                          "line 155 625 150 640",
                          "line 145 715 150 700",
                          "line 155 715 150 700",
                          "angle 90",
                          "text 142 595 [0.600] 30",
                          "angle 0",
                      }));
    EXPECT_EQ(end.x, 142);
    EXPECT_EQ(end.y, 745);
    EXPECT_EQ(out.m_textOutside, 1);
    EXPECT_EQ(out.m_dimPoints[2].x, 150);
    EXPECT_EQ(out.m_dimPoints[2].y, 640);
}

TEST_F(CDxfOutTest, VerticalDimensionOnTheRightAndTheLineLevelFromTheThirdPoint)
{
    take();
    // On the right: the line lies the distance beyond the larger x.
    out.Dimension(0x4020, 40, "B", 100, 0, 120, 400, 0, 0);
    Calls calls = take();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "line 106 0 170 0");
    EXPECT_EQ(calls[1], "line 126 400 170 400");
    EXPECT_EQ(calls[2], "line 160 0 160 400");
    EXPECT_EQ(calls.back(), "angle 0");
    // Text below a vertical line: on its far side from "above".
    EXPECT_EQ(calls[calls.size() - 2], "text 198 185 [B] 30");

    // Horizontal below with a third point: the line at its y minus the distance.
    out.Dimension(0x1010, 50, "3.000", 250, 300, 550, 320, 0, 100);
    calls = take();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "line 250 294 250 40");
    EXPECT_EQ(calls[1], "line 550 314 550 40");
    EXPECT_EQ(calls[2], "line 250 50 550 50");
}

TEST_F(CDxfOutTest, FarTextFlagsExtendTheLineByTheTextWidth)
{
    take();
    // 0x08 pushes the text right of the middle, 200 + 15 = 215. The line is lengthened by 20 plus
    // the text width of 60 on that side, to 480, and the arrows go outside even though 400 would
    // hold the text.
    out.Dimension(0x18, 20, "ab", 0, 0, 400, 0, 0, 0);
    Calls calls = take();
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[3], "line -20 20 480 20");
    EXPECT_EQ(calls[4], "line -15 15 0 20"); // arrows from outside
    EXPECT_EQ(calls[8], "text 215 28 [ab] 30");
    EXPECT_EQ(out.m_textOutside, 1);

    // 0x200 moves the anchor to the end point, and 0x04 now lengthens the line on the left: -20 -
    // 60 = -80.
    out.Dimension(0x214, 20, "ab", 0, 0, 400, 0, 0, 0);
    calls = take();
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[3], "line -80 20 420 20");
    EXPECT_EQ(calls[8], "text 325 28 [ab] 30"); // at the end: 400 - 15 - 60

    out.Dimension(0x110, 20, "ab", 0, 0, 400, 0, 0, 0);
    calls = take();
    // Two extension lines, the dimension line, four arrow strokes and the text make eight calls;
    // an extended line would be the ninth.
    ASSERT_EQ(calls.size(), 8u); // inside: no extended line
    EXPECT_EQ(calls[7], "text -30 28 [ab] 30"); // centred on the start
}

TEST_F(CDxfOutTest, ArrowsAndLines)
{
    take();
    // The head sits on the second point, with strokes 15 long and 4 to each side, where dimensions
    // use 5. The sloping line gets no head, because heads exist only for level and upright
    // directions.
    out.LineWithArrow(100, 0, 0, 0);
    out.LineWithArrow(0, 0, 0, 100);
    out.LineWithArrow(0, 0, 50, 50);
    EXPECT_EQ(take(), (Calls{
                          "line 100 0 0 0",
                          "line 15 -4 0 0",
                          "line 15 4 0 0",
                          "line 0 0 0 100",
                          "line -4 85 0 100",
                          "line 4 85 0 100",
                          "line 0 0 50 50",
                      }));
    out.Arrowhead(10, 10, CDxfOut::ArrowDown);
    out.Arrowhead(10, 10, CDxfOut::ArrowRight);
    // An unknown direction such as 7 draws nothing, so the four strokes expected below belong to
    // the down and right arrows.
    out.Arrowhead(10, 10, 7);
    EXPECT_EQ(take(), (Calls{"line 6 25 10 10", "line 14 25 10 10", "line -5 6 10 10", "line -5 14 10 10"}));
    out.m_dArrowLength = 100; // the size members do not change arrowheads
    out.Arrowhead(0, 0, CDxfOut::ArrowUp);
    EXPECT_EQ(take(), (Calls{"line -4 -15 0 0", "line 4 -15 0 0"}));
}

TEST_F(CDxfOutTest, SettingsMarksAndPrimitives)
{
    take();
    // The rectangle reaches the writer as two corner points, in two calls.
    out.SetExtents(0, 0, 1400, 900);
    EXPECT_EQ(out.m_extents[2], 1400);
    // SetStyle reads the current attribute before setting the new one and returns the old value,
    // so a caller can put it back.
    EXPECT_EQ(out.SetStyle(2), 0);
    EXPECT_EQ(out.SetStyle(0), 2);
    out.Mark(1, 2, 50, 50);
    // A 0 in either size drops both, and the writer then gets a mark without sizes.
    out.Mark(1, 2, 0, 50);
    out.Mark(1, 2, 50, 0);
    out.Circle(5, 6, 7);
    out.Arc(5, 6, 7, 0, 180);
    EXPECT_EQ(take(), (Calls{"extents 0 0", "extents 1400 900", "attribute?", "attribute 2", "attribute?",
                             "attribute 0", "mark 1 2 50 50", "mark 1 2 - -", "mark 1 2 - -", "circle 5 6 7",
                             "arc 5 6 7 0 180"}));
}

TEST_F(CDxfOutTest, SaveReleasesTheComponentAndFailuresRaise)
{
    take();
    // Saving ends the life of the writer, so a further drawing or save needs another Create first.
    out.SaveAs("/tmp/x/ZuChap1_5.dxf");
    EXPECT_EQ(take(), (Calls{"save /tmp/x/ZuChap1_5.dxf"}));
    EXPECT_FALSE(out.HasWriter());
    EXPECT_EQ(record->destroyed, 1);
    try {
        out.Line(0, 0, 1, 1);
        // Without this line a call that does not throw would let the test pass.
        ADD_FAILURE() << "no error without a component";
    } catch (const DxfError &e) {
        EXPECT_EQ(e.result(), Result::NotCreated);
    }
    EXPECT_THROW(out.SaveAs("again.dxf"), DxfError);

    // A second Create releases the component held before.
    ASSERT_TRUE(out.Create());
    ASSERT_TRUE(out.Create());
    EXPECT_EQ(record->destroyed, 2);

    // Dimension makes its strokes through the same failing line call, so the error has to come out
    // of the compound call unchanged.
    record->failLine = Result::InvalidArgument;
    try {
        out.Dimension(0x10, 50, "1", 0, 0, 100, 0, 0, 0);
        ADD_FAILURE() << "a failed call must raise";
    } catch (const DxfError &e) {
        EXPECT_EQ(e.result(), Result::InvalidArgument);
    }
    record->failLine = Result::Ok;

    // A failed save releases the writer as well. That makes three destroyed: one by the first
    // save, one by the second Create, one here.
    record->failSave = Result::WriteFailed;
    try {
        out.SaveAs("f.dxf");
        ADD_FAILURE() << "a failed save must raise";
    } catch (const DxfError &e) {
        EXPECT_EQ(e.result(), Result::WriteFailed);
    }
    EXPECT_FALSE(out.HasWriter());
    EXPECT_EQ(record->destroyed, 3);
}

TEST(CDxfOutCreate, FailuresAreShownAndLeaveNoComponent)
{
    struct Case {
        Result result;
        const char *text;
    } cases[] = {
        {Result::ClassNotRegistered, "REGDB_E_CLASSNOTREG"},
        {Result::NoAggregation, "CLASS_E_NOAGGREGATION"},
        {Result::Failed, "error"},
        {Result::WriteFailed, "error"},
    };
    for (const Case &c : cases) {
        platform::RecordingMessageSink sink;
        platform::ScopedMessageSink scoped(&sink);
        const Result result = c.result;
        // The factory gives no writer and reports the chosen result. Two of the results have texts
        // of their own; the other two are shown as "error".
        platform::dxfwriter::setWriterFactory([result](Result &r) -> std::unique_ptr<IDxfWriter> {
            r = result;
            return nullptr;
        });
        CDxfOut out;
        EXPECT_FALSE(out.Create());
        EXPECT_FALSE(out.HasWriter());
        // Exactly one message per failed Create; after it the object holds no writer, and any
        // drawing call raises.
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].text, c.text);
        EXPECT_EQ(sink.entries[0].caption, modeltexts::caption());
        EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(sink.entries[0].buttons, platform::MsgButtons::Ok);
        EXPECT_THROW(out.SetStyle(2), DxfError);
    }
    platform::dxfwriter::setWriterFactory({});
}

TEST(CDxfOutLabels, NumberAndIntegerTexts)
{
    // The function returns a reference to a single shared buffer, so the next call changes what
    // first shows; a caller that needs the text later must copy it. Halves round away from zero,
    // and -0.0 loses its sign.
    const std::string &first = CDxfOut::NumberText(2.0005);
    EXPECT_EQ(first, "2.001");
    EXPECT_EQ(CDxfOut::NumberText(-0.0), "0.000");
    EXPECT_EQ(first, "0.000"); // one buffer
    EXPECT_EQ(CDxfOut::NumberText(-1.2345), "-1.235");
    EXPECT_EQ(CDxfOut::NumberText(123456.0), "123456.000");
    EXPECT_EQ(CDxfOut::IntegerText(-5), "-5");
    EXPECT_EQ(CDxfOut::IntegerText(12), "12");
}

// A whole figure through the ASCII writer, read back from the file.
TEST(CDxfOutFile, AFigureReadsBackFromItsFile)
{
    platform::dxfwriter::setWriterFactory({});
    // The writer's path uses backslashes, so the folder is converted here and the full path is
    // converted back before the file is read.
    const std::string folder = platform::path::fromOsName(TestPaths::freshFolder("fig"));
    const std::string path = folder + "\\" + "ZuChap1_5.dxf";
    {
        CDxfOut out;
        ASSERT_TRUE(out.Create());
        out.SetExtents(0, 0, 1400, 1400);
        out.SetStyle(2);
        out.Line(300, 700, 300, 640);
        out.Line(300, 640, 400, 640);
        out.SetStyle(0);
        out.m_dTextHeight = 20;
        out.Dimension(0x2010, 150, "0.600", 300, 700, 300, 640, 0, 0);
        out.m_dTextHeight = 25;
        out.Text(190, 435, sj(u8"函"), 0, 0);
        out.Text(190, 395, sj(u8"表"), 0, 0);
        out.Mark(500, 500, 50, 50);
        out.SaveAs(path);
    }
    const std::string bytes = TestPaths::readBytes(platform::path::toOsName(path));
    const dxftest::File f = dxftest::read(bytes);
    ASSERT_EQ(f.error, "");
    EXPECT_EQ(f.variable("$DWGCODEPAGE")[0].value, "ANSI_932");
    EXPECT_EQ(f.variable("$EXTMAX")[0].value, "1400.0");

    const auto lines = f.entities("LINE");
    // Two plain lines, eight from the dimension (two extension lines, the line, its extended line
    // and four arrow strokes) and three from the mark.
    ASSERT_EQ(lines.size(), 2u + 8u + 3u);
    // Group 8 is the layer and 62 the colour. Style 2 goes to layer ATTR2 in colour 2, and style 0
    // to layer 0 in colour 7.
    EXPECT_EQ(lines[0].str(8), "ATTR2");
    EXPECT_EQ(lines[0].integer(62), 2);
    EXPECT_EQ(lines[2].str(8), "0");
    EXPECT_EQ(lines[2].integer(62), 7);
    // The first extension line of the dimension.
    EXPECT_EQ(lines[2].real(10), 294);
    EXPECT_EQ(lines[2].real(20), 640);
    EXPECT_EQ(lines[2].real(11), 140);

    const auto texts = f.entities("TEXT");
    // The dimension text comes first, then the two labels in the order drawn.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].str(1), "0.600");
    EXPECT_EQ(texts[0].real(50), 90);
    EXPECT_EQ(texts[0].real(40), 20);
    EXPECT_EQ(texts[1].str(1), sj(u8"函"));
    // Level text carries no rotation group, which shows that the 90 degrees of the dimension did
    // not carry over.
    EXPECT_FALSE(texts[1].has(50));
    EXPECT_EQ(texts[1].real(40), 25);
    // One cell at height 25 is 25 wide; half of it is truncated to 12 in both directions.
    EXPECT_EQ(texts[1].real(10), 190 - 12);
    EXPECT_EQ(texts[1].real(20), 435 - 12);
    // "表" keeps its 0x5C trail byte.
    EXPECT_EQ(texts[2].str(1), "\x95\x5C");
}

}
