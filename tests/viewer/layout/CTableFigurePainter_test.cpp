/*
 * Lays out small handwritten pages, draws their tables and figures on a 96-dpi image, and judges
 * the result by counting dark or red pixels inside rectangles. A test first calls Load, which
 * writes the page body to a work file and has the document parse it into a linked list of objects.
 * Draw then walks that list with a fresh painter, or the test drives a painter or the page
 * renderer itself. The document, settings, measuring context and figure cache live in the fixture,
 * so a second drawing in the same test sees what the first one cached. Expected positions are page
 * units worked out by hand from the records.
 */
#include "viewer/layout/CTableFigurePainter.h"

#include "platform/dc/DeviceFacts.h"
#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "support/TestPaths.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CDxfAccess.h"
#include "viewer/typeset/CDxfCash.h"
#include "viewer/typeset/CDxfDBase.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Page units (0.01 in, y downward from the page top) on a 96-dpi image.
int px(double units)
{
    // One unit is 0.96 pixel and the result is rounded, so an edge can land up to half a pixel
    // off; 850 by 1100 units becomes 816 by 1056 pixels.
    return static_cast<int>(std::lround(units * 0.96));
}

QRect band(double left, double top, double right, double bottom)
{
    // A QRect built from two points includes both corners, so the rectangle is one pixel wider
    // than the difference: units 163 to 177 become pixels 156 to 170, a width of 15.
    return QRect(QPoint(px(left), px(top)), QPoint(px(right), px(bottom)));
}

int count(const QImage &image, const QRect &rect, const std::function<bool(QRgb)> &test)
{
    // The rectangle is clipped to the image first, so bands may reach past the page edge, as those
    // ending at 1100 do. A band wholly outside counts 0, which would also satisfy a check for no
    // ink.
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y)))
                ++n;
    return n;
}

int ink(const QImage &image, const QRect &rect)
{
    // Pure red counts as ink as well, because qGray weighs (255, 0, 0) to 87, well below 200.
    // White paper gives 255.
    return count(image, rect, [](QRgb p) { return qGray(p) < 200; });
}

int red(const QImage &image, const QRect &rect)
{
    // The limits leave room for slight colour shifts but exclude black text and rules, whose red
    // part is near 0.
    return count(image, rect, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
}

// Load puts this trailer after each page body, so the tests spell out only the objects they are
// about.
const std::string kPageEnd = "Page End!!! Page Parameter\n 0\n@Frame\n 0\n@Logo\nNULL\n@DefaultPage;\n0\n0\nfalse\n";

// A minimal DXF figure: one diagonal line from (0, 0) to (100, 100).
const std::string kDxf =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n7\n10\n0\n20\n0\n30\n0\n11\n100\n21\n100\n31\n0\n0\nENDSEC\n0\nEOF\n";

// Holds what must outlive a single painter: the document that owns the page objects, the figure
// cache, and the sink that receives messages while a test runs.
class TableFigureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages go to the recording sink from here on. TearDown takes the pointer away again
        // before the sink, a member of this fixture, is destroyed.
        platform::setMessageSink(&sink);
        folder = TestPaths::freshFolder("tf");
        settings.defaultFont.SetSize(15);
        measure.setMapMode(platform::dc::MapMode::LoEnglish);

        // The picture is 40 by 20 pixels; the expected sizes of flowing and unsized images below
        // rest on this 2:1 ratio.
        QImage solid(40, 20, QImage::Format_RGB32);
        solid.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(solid.save(QString::fromStdString(folder + "/red.png"), "PNG"));
        // The same red picture under a ".jpeg" name: if it were ever drawn as an image, red pixels
        // would show up in the placeholder test.
        ASSERT_TRUE(solid.save(QString::fromStdString(folder + "/red.jpeg"), "JPG"));
        // The length 42 is passed explicitly because the data contains zero bytes, at the first of
        // which a plain C string would end.
        TestPaths::writeBytes(folder + "/dot.gif",
                              std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                                          "\x21\xf9\x04\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00"
                                          "\x01\x00\x00\x02\x01\x44\x00\x3b",
                                          42));
        TestPaths::writeBytes(folder + "/line.dxf", kDxf);
    }
    void TearDown() override { platform::setMessageSink(nullptr); }

    // Writes one page of the laid-out work file and loads it.
    void Load(const std::string &pageBody)
    {
        const std::string workFile = folder + "/rkt0.tmp";
        TestPaths::writeBytes(workFile, pageBody + kPageEnd);
        // The page tables need an entry for page 1 before LoadPage can be asked for it: the page
        // starts at offset 0 of the work file, as the body is the first thing written.
        doc.GetPageTables().BeginPass(1);
        doc.GetPageTables().StartPage(0, 1);
        doc.GetPageTables().FinishPass();
        COrvinPageDoc::PageLinks links;
        links.settings = &settings;
        links.workFilePath = platform::path::fromOsName(workFile);
        doc.SetPageLinks(links);
        platform::dc::LayoutDc dc;
        int top = 15, bottom = 15, left = 20, paper = 0, orientation = 0;
        bool endMarker = false;
        // A failed ASSERT leaves only this helper and the calling test goes on, so a test that
        // dereferences an object checks the result of Object for null first.
        ASSERT_TRUE(doc.LoadPage(dc, 1, 1000, top, bottom, left, paper, orientation, endMarker));
    }

    const PageObject *Object(int kind) const
    {
        // The search starts behind the list head, as the loop in Draw does. The first object of
        // the kind wins, and the pointer returned is still owned by the document.
        for (const PageObject *o = doc.GetPageHead()->next.get(); o; o = o->next.get())
            if (o->kind == kind)
                return o;
        return nullptr;
    }

    // Draws every table and figure of the page as the renderer's object
    // pass does, on an image or, with printer set, on a printer-like device.
    QImage Draw(const char *png, bool printer = false)
    {
        QImage image(px(850), px(1100), QImage::Format_RGB32);
        // 3780 dots per metre is 96 dpi, the resolution px assumes; a change to one needs a change
        // to the other.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        {
            // The inner block ends the painter and its context before the image is saved and
            // returned, since a QPainter must not be active on an image that is being handed on.
            QPainter painter(&image);
            platform::dc::DeviceFacts facts = platform::dc::DeviceFacts::forImage(image);
            // Only the reported device facts change here. The pixels still go to the same image,
            // so the printer path can be checked with the same bands.
            facts.printer = printer;
            platform::dc::DrawDc dc(painter, facts);
            dc.setMapMode(platform::dc::MapMode::LoEnglish);
            CTableFigurePainter painterOfObjects(doc, settings, cache);
            painterOfObjects.SetMeasureDc(&measure);
            // One cursor into the page's text boxes runs through all tables in list order,
            // starting at 0. The prefix passed is 0 as well, so x values in the records are page
            // positions without any shift.
            size_t cursor = 0;
            for (const PageObject *o = doc.GetPageHead()->next.get(); o; o = o->next.get()) {
                if (o->kind == kObjectTable)
                    painterOfObjects.DrawTable(dc, doc, *o, cursor, 0);
                else if (o->kind == kObjectDxfFigure || o->kind == kObjectImageFigure)
                    painterOfObjects.DrawFigure(dc, *o, 0);
            }
        }
        // Pictures are saved for viewing only when PAGE_PNG_DIR is set and the test gave a name;
        // the checks do not depend on them.
        if (png && std::getenv("PAGE_PNG_DIR"))
            image.save(QString::fromLocal8Bit(std::getenv("PAGE_PNG_DIR")) + "/" + png);
        return image;
    }

    platform::RecordingMessageSink sink;
    ReportSettings settings;
    COrvinPageDoc doc;
    // Shared by the painters that successive Draw calls create, which is what lets a test see
    // whether a figure was reused or added twice.
    CDxfCash cache;
    // Keeps screen measurements even when Draw presents its target as a printer.
    platform::dc::MeasureDc measure{platform::dc::DeviceFacts::screen()};
    std::string folder;
};

// Geometry of the tables below: x 100, height 20 (unit 10), pitch 30,
// columns 4, 6 and 8 characters wide: boundaries at 100, 140, 200, 280.
const double kCols[] = {100, 140, 200, 280};

bool horizontalRule(const QImage &image, double y, double left, double right)
{
    // Four units are cut off at each end to keep the outer vertical rules out. The count must
    // reach 80 percent of the remaining length: from 100 to 280 that is px(172) = 165, so 132 dark
    // pixels. Pixels are counted over the whole height of the band, so text crossing it would
    // count too.
    return ink(image, band(left + 4, y - 2, right - 4, y + 2)) >= px(right - left - 8) * 8 / 10;
}

bool verticalRule(const QImage &image, double x, double top, double bottom)
{
    // The same measure turned upright: for a row from 200 to 230 the length is px(22) = 21, and 16
    // dark pixels are enough.
    return ink(image, band(x - 2, top + 4, x + 2, bottom - 4)) >= px(bottom - top - 8) * 8 / 10;
}

}

TEST_F(TableFigureTest, GridTableDrawsCaptionAboveCellsAndEveryRule)
{
    Load("@Chart_Begin;Caption=Caption;TableBorder=1.5;CellBorder=0.5;\n"
         "x=100;y=200;height=20;external=0;interval=10\n"
         "Column=3;4;6;8;Switch=2;\n"
         "AB;CD;EF\n"
         "GH;IJ;KL\n"
         "@Chart_End\n");
    const QImage image = Draw("table-grid.png");
    // The caption takes the first pitch (200-230); the table moves down.
    EXPECT_GT(ink(image, band(110, 202, 270, 228)), 20);
    // The pitch is height 20 plus interval 10. With the caption occupying 200 to 230, the two rows
    // lie at 230 to 260 and 260 to 290, which gives three horizontal rules.
    EXPECT_TRUE(horizontalRule(image, 230, 100, 280));
    EXPECT_TRUE(horizontalRule(image, 260, 100, 280));
    EXPECT_TRUE(horizontalRule(image, 290, 100, 280));
    for (double x : kCols)
        EXPECT_TRUE(verticalRule(image, x, 230, 290)) << x;
    EXPECT_FALSE(verticalRule(image, kCols[0], 200, 230)); // no rules around the caption
    // Each cell's text inside its own cell.
    for (int c = 0; c < 3; ++c)
        for (double rowTop : {230.0, 260.0})
            EXPECT_GT(ink(image, band(kCols[c] + 3, rowTop + 3, kCols[c + 1] - 3, rowTop + 27)), 5) << c << " " << rowTop;
    // The outer rules are thicker than the inner ones (1.5 pt against 0.5 pt).
    EXPECT_GT(ink(image, band(110, 225, 270, 235)), ink(image, band(110, 255, 270, 265)));
    // Nothing outside the table.
    EXPECT_EQ(ink(image, band(0, 0, 90, 1100)), 0);
    // The last rule is at 290; starting at 300 leaves room for its thickness.
    EXPECT_EQ(ink(image, band(0, 300, 850, 1100)), 0);
}

// With the caption below, the rows keep the y of the record: 200 to 230 and 230 to 260, then the
// caption from 260 to 290.
TEST_F(TableFigureTest, CaptionAtTheBottomFollowsTheLastRow)
{
    Load("@Chart_Begin;Caption=Caption;CaptionPos=bottom;\n"
         "x=100;y=200;height=20;external=0;interval=10\n"
         "Column=3;4;6;8;Switch=2;\n"
         "AB;CD;EF\n"
         "GH;IJ;KL\n"
         "@Chart_End\n");
    const QImage image = Draw("table-caption-bottom.png");
    EXPECT_TRUE(horizontalRule(image, 200, 100, 280));
    EXPECT_TRUE(horizontalRule(image, 260, 100, 280));
    EXPECT_GT(ink(image, band(110, 262, 270, 288)), 20); // the caption below the rows
    // The caption stays outside the ruled area, so the closing rule of the table is the one at
    // 260.
    EXPECT_FALSE(horizontalRule(image, 290, 100, 280));
    EXPECT_EQ(ink(image, band(90, 150, 300, 195)), 0);
}

TEST_F(TableFigureTest, RuleModeThreeDrawsEachRowByItsKind)
{
    // Row 1 kind 2: every vertical rule, none below; row 2 kind 3: outer
    // edges only, none below; row 3 kind 0: all rules.
    Load("@Chart_Begin;\n"
         "x=100;y=200;height=20;external=0;interval=10\n"
         "Column=3;4;6;8;Switch=3;\n"
         "2;A;B;C\n"
         "3;D;E;F\n"
         "0;G;H;I\n"
         "@Chart_End\n");
    const QImage image = Draw("table-row-kinds.png");
    // The top rule of the table is there although the first row's kind leaves out the rule below
    // it.
    EXPECT_TRUE(horizontalRule(image, 200, 100, 280));
    for (double x : kCols)
        EXPECT_TRUE(verticalRule(image, x, 200, 230)) << x;
    // No rule below rows 1 and 2 (away from the cell texts at the left).
    EXPECT_EQ(ink(image, band(kCols[1] + 30, 228, kCols[2] - 4, 232)), 0);
    // The rule between two rows depends on the upper one: row 3 has kind 0, yet the line at 260 is
    // missing because row 2 has kind 3.
    EXPECT_EQ(ink(image, band(kCols[2] + 30, 258, kCols[3] - 4, 262)), 0);
    EXPECT_TRUE(verticalRule(image, kCols[0], 230, 260));
    EXPECT_TRUE(verticalRule(image, kCols[3], 230, 260));
    // Row 2 keeps the edges at 100 and 280 but loses the inner boundaries at 140 and 200.
    EXPECT_FALSE(verticalRule(image, kCols[1], 230, 260));
    EXPECT_FALSE(verticalRule(image, kCols[2], 230, 260));
    for (double x : kCols)
        EXPECT_TRUE(verticalRule(image, x, 260, 290)) << x;
    EXPECT_TRUE(horizontalRule(image, 290, 100, 280));
}

// The number after "Switch=4;" is a column index counted from 0, so 1 takes away the top segment
// of the middle column, from 140 to 200, and leaves its neighbours.
TEST_F(TableFigureTest, RuleModeFourLeavesOutListedTopSegments)
{
    Load("@Chart_Begin;\n"
         "x=100;y=200;height=20;external=0;interval=10\n"
         "Column=3;4;6;8;Switch=4;1;\n"
         "0;A;B;C\n"
         "@Chart_End\n");
    const QImage image = Draw("table-top-gap.png");
    EXPECT_TRUE(horizontalRule(image, 200, kCols[0], kCols[1]));
    EXPECT_EQ(ink(image, band(kCols[1] + 4, 197, kCols[2] - 4, 203)), 0);
    EXPECT_TRUE(horizontalRule(image, 200, kCols[2], kCols[3]));
    // The gap concerns the top edge only; the rule under the row runs the full width.
    EXPECT_TRUE(horizontalRule(image, 230, 100, 280));
}

TEST_F(TableFigureTest, FigureCellFillsItsCellLessTheMargins)
{
    // The middle column's cell holds the red image with 5 mm margins
    // (19.7 units: inside 159.7 - 180.3 across, the whole pitch is 30 so
    // take 2 mm top and bottom: 7.9 units).
    Load("@Chart_Begin;\n"
         "x=100;y=200;height=20;external=0;interval=40\n"
         "Column=3;4;6;8;Switch=2;\n"
         "A;{@Grap=" + folder + "/red.png;LeftMargin=5;RightMargin=5;TopMargin=2;BottomMargin=2;};C\n"
         "@Chart_End\n");
    const QImage image = Draw("table-figure-cell.png");
    // Pitch 60: the cell is 140-200 across and 200-260 down.
    EXPECT_GT(red(image, band(163, 212, 177, 248)), 0);
    // Equality with the pixel count of the band, 15 by 35 = 525, means the image covers it without
    // a hole. The margins leave about 20.6 by 44.2 units, so the 2:1 picture is stretched to the
    // cell instead of keeping its ratio. The check before it rules out an empty band, where 0
    // would equal 0.
    EXPECT_EQ(red(image, band(163, 212, 177, 248)), band(163, 212, 177, 248).width() * band(163, 212, 177, 248).height());
    EXPECT_EQ(red(image, band(141, 202, 156, 258)), 0);  // left margin
    EXPECT_EQ(red(image, band(184, 202, 199, 258)), 0);  // right margin
    EXPECT_EQ(red(image, band(141, 201, 199, 205)), 0);  // top margin
    EXPECT_EQ(red(image, band(141, 255, 199, 259)), 0);  // bottom margin
    // These two bands cover the page height on both sides, so an image that spilled out of its
    // cell into a neighbour would be noticed.
    EXPECT_EQ(red(image, band(0, 0, 139, 1100)), 0);
    EXPECT_EQ(red(image, band(201, 0, 850, 1100)), 0);
}

TEST_F(TableFigureTest, ImageFiguresPositionedAndFlowing)
{
    // Width means different things in the two records: 200 page units for the positioned figure,
    // but 3 text rows for the flowing one, whose place and row height come from the line after it.
    Load("@Grap_NEW=" + folder + "/red.png;Top=300;Left=100;Width=200;Height=100;NextPos=0;\n"
         "@Grap=" + folder + "/red.png;Width=3;\n"
         "x=50;y=500;height=20;external=0;interval=0\n");
    const QImage image = Draw("figures-image.png");
    // Positioned: stretched into its frame.
    EXPECT_EQ(red(image, band(103, 303, 297, 397)), band(103, 303, 297, 397).width() * band(103, 303, 297, 397).height());
    EXPECT_EQ(red(image, band(0, 290, 97, 410)), 0);
    EXPECT_EQ(red(image, band(303, 290, 850, 410)), 0);
    // Flowing: three rows of 20 high, the width by the aspect ratio (2:1).
    EXPECT_GT(red(image, band(53, 503, 167, 557)), 0);
    // Three rows of 20 make a height of 60, and the 2:1 ratio a width of 120, so the image spans
    // 50 to 170 across and 500 to 560 down. The bands stay 3 units inside or outside these edges
    // to allow for rounding.
    EXPECT_EQ(red(image, band(53, 503, 167, 557)), band(53, 503, 167, 557).width() * band(53, 503, 167, 557).height());
    EXPECT_EQ(red(image, band(173, 495, 400, 565)), 0);
    EXPECT_EQ(red(image, band(40, 563, 400, 600)), 0);
}

TEST_F(TableFigureTest, UnreadableFiguresShowTheirPath)
{
    // A GIF, a ".jpeg" (read as DXF, which finds nothing) and a missing
    // file, each positioned; a missing flowing one placed at the left.
    Load("@Grap_NEW=" + folder + "/dot.gif;Top=100;Left=100;Width=600;Height=60;\n"
         "@Grap_NEW=" + folder + "/red.jpeg;Top=200;Left=100;Width=600;Height=60;\n"
         "@Grap_NEW=" + folder + "/missing.png;Top=300;Left=100;Width=600;Height=60;\n"
         "@Grap=" + folder + "/gone.dxf;Width=2;\n"
         "x=50;y=500;height=20;external=0;interval=0\n");
    const QImage image = Draw("figures-placeholder.png");
    for (double top : {100.0, 200.0, 300.0}) {
        SCOPED_TRACE(top);
        // The ".jpeg" file really holds a red picture, so no red here means that its path was
        // written in place of the image.
        EXPECT_EQ(red(image, band(100, top, 700, top + 60)), 0);
        // Centred vertically: ink in the middle band, none at the top and bottom.
        EXPECT_GT(ink(image, band(100, top + 15, 700, top + 45)), 100);
        EXPECT_EQ(ink(image, band(90, top - 5, 710, top + 10)), 0);
        EXPECT_EQ(ink(image, band(90, top + 50, 710, top + 65)), 0);
        // Centred across: both halves have ink about equally far out.
        EXPECT_GT(ink(image, band(100, top, 400, top + 60)), 30);
        EXPECT_GT(ink(image, band(400, top, 700, top + 60)), 30);
    }
    // The ".jpeg" was read as a DXF figure without entities: never cached.
    EXPECT_EQ(cache.GetCount(), 0);
    // The flowing placeholder starts at its x (left-aligned).
    EXPECT_GT(ink(image, band(50, 500, 150, 540)), 20);
    // Nothing may lie left of x 50; centring the text, as for the positioned figures, is not
    // expected here.
    EXPECT_EQ(ink(image, band(0, 490, 45, 550)), 0);
}

TEST_F(TableFigureTest, DxfFigureDrawsThroughTheCacheOnScreenAndPrinter)
{
    Load("@Grap_NEW=" + folder + "/line.dxf;Top=300;Left=100;Width=200;Height=200;\n");
    const PageObject *figure = Object(kObjectDxfFigure);
    ASSERT_NE(figure, nullptr);
    // Both passes use the same fixture cache, so the count of 1 after the second pass shows that
    // the printer drawing added no further entry.
    for (bool printer : {false, true}) {
        SCOPED_TRACE(printer);
        const QImage image = Draw(printer ? "figure-dxf-printer.png" : "figure-dxf.png", printer);
        EXPECT_EQ(cache.GetCount(), 1);
        // The diagonal from the frame's bottom-left to its top-right corner.
        EXPECT_GT(ink(image, band(110, 470, 130, 490)), 0);
        // DXF y grows upward while page y grows downward, so (0, 0) lands at the bottom left (100,
        // 500) and (100, 100) at the top right (300, 300). Points on the line have x + y = 600, as
        // at the middle (200, 400).
        EXPECT_GT(ink(image, band(190, 390, 210, 410)), 0);
        EXPECT_GT(ink(image, band(270, 310, 290, 330)), 0);
        // The other two corners of the frame must stay empty; a figure drawn upside down would put
        // its ink here.
        EXPECT_EQ(ink(image, band(110, 310, 150, 350)), 0);
        EXPECT_EQ(ink(image, band(250, 450, 290, 490)), 0);
        EXPECT_EQ(ink(image, band(0, 0, 95, 1100)), 0);
        EXPECT_EQ(ink(image, band(0, 510, 850, 1100)), 0);
    }
}

TEST_F(TableFigureTest, RuleModeOneRowsAreTextLinesWithRowKinds)
{
    // Row 1 kind 1: outer edges only, all rules below; row 2 kind 0.
    Load("@Chart_Begin;\n"
         "x=100;y=200;height=20;external=0;interval=10\n"
         "Column=3;4;6;8;Switch=1;\n"
         "1 one line\n"
         "0 two\n"
         "@Chart_End\n");
    const QImage image = Draw("table-mode-one.png");
    // In this mode the row is one run of text after its leading kind digit, not split into cells,
    // so it may run across the column boundary at 140.
    EXPECT_GT(ink(image, band(103, 203, 200, 228)), 20); // the row's text from the left edge
    EXPECT_TRUE(verticalRule(image, kCols[0], 200, 230));
    EXPECT_TRUE(verticalRule(image, kCols[3], 200, 230));
    // Checked at 200 because the text can put ink on the nearer boundary at 140.
    EXPECT_FALSE(verticalRule(image, kCols[2], 200, 230));
    EXPECT_TRUE(horizontalRule(image, 230, 100, 280));
    // Row 2 has kind 0 and shows all four vertical rules although its text is a single run too.
    for (double x : kCols)
        EXPECT_TRUE(verticalRule(image, x, 230, 260)) << x;
    EXPECT_TRUE(horizontalRule(image, 260, 100, 280));
}

namespace {

// Counts begin and end calls separately, so a wait cursor that is started but never ended shows up
// as two different numbers.
struct CountingProgress : ILayoutProgress {
    int begun = 0;
    int ended = 0;
    void BeginWaitCursor() override { ++begun; }
    void EndWaitCursor() override { ++ended; }
};

}

TEST_F(TableFigureTest, InstalledInTheRendererWithTheWaitCursorAroundFigures)
{
    Load("before\n"
         "@Chart_Begin;Caption=Cap;\n"
         "x=100;y=200;height=20;external=0;interval=10\n"
         "Column=2;4;6;Switch=2;\n"
         "AB;CD\n"
         "@Chart_End\n"
         "@Chart_Begin;\n"
         "x=100;y=400;height=20;external=0;interval=10\n"
         "Column=2;4;6;Switch=2;\n"
         "EF;GH\n"
         "@Chart_End\n"
         "@Grap_NEW=" + folder + "/red.png;Top=600;Left=100;Width=100;Height=50;\n");
    CountingProgress progress;
    // Starts from the links Load has set, so the settings and the work file path stay in place and
    // only the progress receiver is added.
    COrvinPageDoc::PageLinks links = doc.GetPageLinks();
    links.progress = &progress;
    doc.SetPageLinks(links);

    QImage image(px(850), px(1100), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CPageRenderer renderer(doc, settings);
        CTableFigurePainter painter(doc, settings, cache);
        renderer.SetMeasureDc(&measure);
        // Tables and figures reach the painter through the renderer here, which supplies the box
        // cursor and the prefix that Draw otherwise passes by hand.
        renderer.SetObjectPainter(&painter);
        PageViewState state;
        // Loading is over by now; resetting right before the drawing makes the counts belong to
        // Draw alone.
        progress.begun = progress.ended = 0;
        renderer.Draw(dc, state);
    }
    if (std::getenv("PAGE_PNG_DIR"))
        image.save(QString::fromLocal8Bit(std::getenv("PAGE_PNG_DIR")) + "/renderer-tables.png");
    // Without line numbers the renderer shifts the page right by two cells, so each expected x
    // below is the record's value plus this prefix.
    const double prefix = 2 * PageViewState().cellWidth;
    // The second table takes its own boxes, not the first table's caption.
    EXPECT_TRUE(horizontalRule(image, 230, prefix + 100, prefix + 200));
    // The row of the second table is at 400 to 430. Had the cursor not moved past the first
    // table's caption and cells, this cell would receive the wrong box.
    EXPECT_GT(ink(image, band(prefix + 103, 403, prefix + 137, 427)), 5);
    EXPECT_TRUE(horizontalRule(image, 400, prefix + 100, prefix + 200));
    EXPECT_GT(red(image, band(prefix + 103, 603, prefix + 197, 647)), 0);
    // Two tables and one figure on the page result in exactly one pair of calls.
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
}

TEST_F(TableFigureTest, DamagedRecordsDrawInBoundedSpace)
{
    // Enormous positions and sizes, a table whose rows outnumber its boxes,
    // a figure cell without a name: drawn or skipped, never a crash.
    Load("@Chart_Begin;\n"
         "x=2000000000;y=-2000000000;height=2000000000;external=2000000000;interval=2000000000\n"
         "Column=2;99999;99999;Switch=2;\n"
         "A;{@Grap=}\n"
         "@Chart_End\n"
         "@Grap_NEW=" + folder + "/red.png;Top=-2000000000;Left=2000000000;Width=2000000000;Height=2000000000;\n"
         "@Grap=" + folder + "/line.dxf;Width=2000000000;\n"
         "x=-2000000000;y=2000000000;height=2000000000;external=0;interval=0\n");
    // The damaged records must still become objects of all three kinds; otherwise the drawing
    // below would have nothing to test.
    ASSERT_NE(Object(kObjectTable), nullptr);
    ASSERT_NE(Object(kObjectImageFigure), nullptr);
    ASSERT_NE(Object(kObjectDxfFigure), nullptr);
    // No pixel is checked: the point is that both drawings, for screen and for printer, come back
    // at all.
    const QImage image = Draw(nullptr);
    EXPECT_FALSE(image.isNull());
    const QImage printed = Draw(nullptr, true);
    EXPECT_FALSE(printed.isNull());
}

TEST_F(TableFigureTest, ImageSizesFollowTheAspectRatioOrThePixels)
{
    // An empty page is enough, because the test calls DrawImageFile directly and no page objects
    // are needed.
    Load("");
    QImage image(px(850), px(1100), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    const std::string path = platform::path::fromOsName(folder + "/red.png");
    {
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CTableFigurePainter painter(doc, settings, cache);
        // Height 0: 100 across, 50 down by the 2:1 image.
        EXPECT_TRUE(painter.DrawImageFile(dc, path, 100, -100, 100, 0));
        // Both 0: one logical unit per pixel, 40 x 20.
        EXPECT_TRUE(painter.DrawImageFile(dc, path, 300, -100, 0, 0));
        // Both unsupported formats return false and leave the page to the caller; the last check
        // of the test confirms that no red appears from x 450 on.
        EXPECT_FALSE(painter.DrawImageFile(dc, platform::path::fromOsName(folder + "/dot.gif"), 500, -100, 50, -50));
        EXPECT_FALSE(painter.DrawImageFile(dc, platform::path::fromOsName(folder + "/line.dxf"), 500, -100, 50, -50));
    }
    // In this mapping mode y grows upward, so the y of -100 passed above is 100 units below the
    // page top. The missing height becomes 100 * 20 / 40 = 50, placing the image at 100 to 150
    // down.
    EXPECT_EQ(red(image, band(103, 103, 197, 147)), band(103, 103, 197, 147).width() * band(103, 103, 197, 147).height());
    EXPECT_EQ(red(image, band(100, 153, 200, 170)), 0);
    EXPECT_GT(red(image, band(302, 102, 338, 118)), 0);
    // The unsized image ends at 300 + 40 = 340 across and 100 + 20 = 120 down; this band and the
    // next start 3 units beyond.
    EXPECT_EQ(red(image, band(343, 100, 360, 125)), 0);
    EXPECT_EQ(red(image, band(300, 123, 345, 135)), 0);
    EXPECT_EQ(red(image, band(450, 0, 850, 1100)), 0);
}

TEST_F(TableFigureTest, DxfFigureIsRebuiltOnlyForASmallerZoom)
{
    Load("@Grap_NEW=" + folder + "/line.dxf;Top=300;Left=100;Width=200;Height=200;\n");
    QImage image(px(850), px(1100), QImage::Format_RGB32);
    image.fill(Qt::white);
    const PageObject *figure = Object(kObjectDxfFigure);
    ASSERT_NE(figure, nullptr);
    platform::dc::DrawDc dc(image);
    dc.setMapMode(platform::dc::MapMode::LoEnglish);
    CTableFigurePainter painter(doc, settings, cache);
    const std::string path = figure->fileName;
    // Filled in by FindFigure. Comparing the two access pointers tells whether the entry was
    // reused or built again.
    CDxfAccess *first = nullptr, *again = nullptr;
    CDxfDBase *settingsFirst = nullptr, *settingsAgain = nullptr;

    painter.SetScaleFactor(1.0);
    painter.DrawFigure(dc, *figure, 0);
    // The lookup takes a scale factor besides the path and succeeds only if the cached figure is
    // good enough for that factor.
    ASSERT_TRUE(cache.FindFigure(path, first, settingsFirst, 1.0f));
    painter.SetScaleFactor(2.0); // a larger zoom reuses it
    painter.DrawFigure(dc, *figure, 0);
    ASSERT_TRUE(cache.FindFigure(path, again, settingsAgain, 2.0f));
    EXPECT_EQ(again, first);
    EXPECT_DOUBLE_EQ(settingsAgain->GetScale(), 0.1);
    painter.SetScaleFactor(0.5); // a smaller one builds it anew
    painter.DrawFigure(dc, *figure, 0);
    // The rebuilt figure takes the place of the old one instead of being added beside it.
    EXPECT_EQ(cache.GetCount(), 1);
    // The entry now stems from factor 0.5, so a request for the still smaller 0.4 finds nothing
    // usable, just as 0.5 did not fit the entry built at 1.0.
    EXPECT_FALSE(cache.FindFigure(path, again, settingsAgain, 0.4f));
}
