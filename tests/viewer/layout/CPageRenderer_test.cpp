#include "viewer/layout/CPageRenderer.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/report/ReportSettings.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// One logical unit (0.01 in) on a 96-dpi image at a scale factor.
int px(double units, double scale = 1.0)
{
    return static_cast<int>(std::lround(units * 0.96 / scale));
}

int ink(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++n;
    return n;
}

int reddish(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 120 && qBlue(p) < 120)
                ++n;
        }
    return n;
}

// A rectangle of page units (y downward from the page top) in pixels.
QRect band(double left, double top, double right, double bottom, double scale = 1.0)
{
    return QRect(QPoint(px(left, scale), px(top, scale)), QPoint(px(right, scale), px(bottom, scale)));
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setMessageSink(&sink);
        const std::string folder = TestPaths::freshFolder("pr");
        workFile = folder + "/rkt0.tmp";
        TestPaths::writeBytes(workFile, TestPaths::readBytes(TestPaths::fixture("pages/report.rkt")));
        std::ifstream offsets(TestPaths::fixture("pages/report.offsets"));
        doc.GetPageTables().BeginPass(1);
        int page = 0, offset = 0, before = 0;
        while (offsets >> page >> offset >> before)
            doc.GetPageTables().StartPage(offset, before);
        doc.GetPageTables().FinishPass();
        COrvinPageDoc::PageLinks links;
        links.settings = &settings;
        links.workFilePath = platform::path::fromOsName(workFile);
        doc.SetPageLinks(links);
        settings.defaultFont.SetSize(15);
        measure.setMapMode(platform::dc::MapMode::LoEnglish);
    }
    void TearDown() override { platform::setMessageSink(nullptr); }

    void Load(int page)
    {
        platform::dc::LayoutDc dc;
        int top = 15, bottom = 15, left = 20, paper = 0, orientation = 0;
        ASSERT_TRUE(doc.LoadPage(dc, page, 1000, top, bottom, left, paper, orientation, state.endMarker));
    }

    QImage Render(double scale = 1.0, const char *png = nullptr)
    {
        QImage image(px(850, scale), px(1100, scale), QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        {
            platform::dc::DrawDc dc(image);
            dc.setMapMode(platform::dc::MapMode::LoEnglish);
            state.scaleFactor = scale;
            CPageRenderer renderer(doc, settings);
            renderer.SetMeasureDc(&measure);
            renderer.Draw(dc, state);
            problems = renderer.Problems();
        }
        if (png && std::getenv("PAGE_PNG_DIR"))
            image.save(QString::fromLocal8Bit(std::getenv("PAGE_PNG_DIR")) + "/" + png);
        return image;
    }

    platform::RecordingMessageSink sink;
    ReportSettings settings;
    COrvinPageDoc doc;
    PageViewState state;
    platform::dc::MeasureDc measure{platform::dc::DeviceFacts::screen()};
    std::string workFile;
    std::vector<std::string> problems;
};

}

TEST_F(RendererTest, LinesFontsBoxAndShapesAtFullSizeAndHalfSize)
{
    Load(1);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = Render(scale, scale == 1.0 ? "page1.png" : "page1-half.png");
        const double prefix = 2 * state.cellWidth; // two blanks without line numbers
        // Plain lines every 15 units from the top; the heading's 19 units
        // and the Gothic line's 17 move the lines after them.
        EXPECT_GT(ink(image, band(prefix, 1, prefix + 100, 14, scale)), 20);      // line 1
        EXPECT_GT(ink(image, band(prefix, 35, prefix + 100, 48, scale)), 20);     // line 3 under the heading
        EXPECT_GT(ink(image, band(prefix, 67, prefix + 100, 80, scale)), 20);     // "@Graph" line
        EXPECT_GT(ink(image, band(prefix, 97, prefix + 100, 110, scale)), 20);    // last line
        EXPECT_EQ(ink(image, band(0, 0, prefix - 3, 400, scale)), 0);            // nothing left of the prefix
        EXPECT_EQ(ink(image, band(prefix, 113, 400, 128, scale)), 0);            // nothing between text and box
        // The heading at its own position (y 16, 19 high) and the Gothic line (x 20, y 50).
        EXPECT_GT(ink(image, band(prefix, 17, prefix + 80, 34, scale)), 20);
        EXPECT_GT(ink(image, band(prefix + 20, 51, prefix + 110, 66, scale)), 20);

        // The text box: 10 mm across, 32 mm down, one millimetre inside; its
        // red run and its second line after the forced break.
        const double boxLeft = 39 + prefix + 4, boxTop = 126 + 4;
        EXPECT_GT(reddish(image, band(boxLeft + 60, boxTop, boxLeft + 120, boxTop + 15, scale)), 4);
        EXPECT_EQ(reddish(image, band(boxLeft, boxTop + 16, boxLeft + 120, boxTop + 30, scale)), 0);
        EXPECT_GT(ink(image, band(boxLeft, boxTop + 16, boxLeft + 50, boxTop + 30, scale)), 10);

        // The box outline: 10 mm, 100 mm down, 40 by 20 mm, a pen of 2.
        const double left = 39 + prefix, top = 394, right = left + 157, bottom = top + 79;
        EXPECT_GT(ink(image, band(left + 10, top - 1, right - 10, top + 1, scale)), px(120, scale));
        EXPECT_GT(ink(image, band(left - 1, top + 10, left + 1, bottom - 10, scale)), px(50, scale));
        EXPECT_EQ(ink(image, band(left + 10, top + 10, right - 10, bottom - 10, scale)), 0); // not filled

        // The dashed line at 130 mm: dashes of 18 units every 27.
        const double lineY = 512;
        const int dashes = ink(image, band(left, lineY - 2, left + 315, lineY + 2, scale));
        const int length = band(left, 0, left + 315, 0, scale).width();
        EXPECT_GT(dashes, length / 2);
        EXPECT_LT(ink(image, band(left + 19, lineY - 1, left + 26, lineY + 1, scale)), 3); // the first gap

        // The dotted circle at 120 mm: dots on its rim, nothing inside.
        const double cx = 472 + prefix + 59, cy = 394 + 59;
        EXPECT_GT(ink(image, band(cx - 62, cy - 20, cx - 55, cy + 20, scale)), 2);
        EXPECT_EQ(ink(image, band(cx - 40, cy - 40, cx + 40, cy + 40, scale)), 0);
    }
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(RendererTest, EquationsAndRuledTextWithEndMarker)
{
    Load(2);
    ASSERT_TRUE(state.endMarker);
    const QImage image = Render(1.0, "page2.png");
    const double prefix = 2 * state.cellWidth;
    // The equation block starts 40 below the top at x 30.
    EXPECT_GT(ink(image, band(prefix + 30, 40, prefix + 200, 60, 1.0)), 30);
    EXPECT_EQ(ink(image, band(prefix, 16, prefix + 400, 38, 1.0)), 0);
    // The ruled block at y 150: its vertical rules run through the whole
    // middle row at the centre of each box-drawing character.
    const double c = 15.0 / 2; // half-width cell of the 15-unit Gothic face (approximate)
    (void)c;
    int rowInk = ink(image, band(prefix, 150 + 18, prefix + 200, 150 + 18 + 15, 1.0));
    EXPECT_GT(rowInk, 30);
    // Horizontal rules of the top row at its middle height.
    EXPECT_GT(ink(image, band(prefix, 150 + 6, prefix + 60, 150 + 9, 1.0)), 20);
    // "[PageEnd]" in grey below the last line, after the flowing figures.
    bool grey = false;
    for (int y = px(150); y < image.height() && !grey; ++y)
        for (int x = px(prefix); x < px(prefix + 80) && !grey; ++x) {
            const QRgb p = image.pixel(x, y);
            grey = qRed(p) < 200 && std::abs(qRed(p) - qGreen(p)) < 8 && std::abs(qRed(p) - qBlue(p)) < 8
                   && qRed(p) > 100;
        }
    EXPECT_TRUE(grey);
}

TEST_F(RendererTest, LineNumbersAndTheHighlightedLine)
{
    Load(1);
    state.viewLineNum = true;
    state.highlightedLine = 3; // the third line of the report, on page 1
    const QImage image = Render(1.0, "page1-numbers.png");
    const double prefix = 7 * state.cellWidth;
    // Numbers left of the prefix, the highlighted one red together with its line.
    EXPECT_GT(ink(image, band(0, 1, prefix - 2, 14, 1.0)), 5);
    EXPECT_EQ(reddish(image, band(0, 1, prefix - 2, 14, 1.0)), 0);
    EXPECT_GT(reddish(image, band(0, 35, prefix - 2, 48, 1.0)), 5);
    EXPECT_GT(reddish(image, band(prefix, 35, prefix + 100, 48, 1.0)), 20);
    EXPECT_EQ(reddish(image, band(prefix, 51, prefix + 200, 110, 1.0)), 0);
    // The text moved right by the wider prefix.
    EXPECT_EQ(ink(image, band(2 * state.cellWidth, 1, prefix - 2 - 45, 14, 1.0)), 0);
}

TEST_F(RendererTest, LastPageGetsEofAndATitlePageCountsNoFurther)
{
    Load(5);
    state.viewLineNum = true;
    const QImage image = Render(1.0, "page5.png");
    const double prefix = 7 * state.cellWidth;
    // The title at x 100, y 300, 40 high.
    EXPECT_GT(ink(image, band(prefix + 100, 300, prefix + 200, 340, 1.0)), 30);
    // "[EOF]" under the two lines of the page (the title takes 40 units).
    EXPECT_GT(ink(image, band(prefix, 41, prefix + 60, 54, 1.0)), 10);
    EXPECT_GT(ink(image, band(prefix, 57, prefix + 60, 69, 1.0)), 10);
    EXPECT_EQ(ink(image, band(prefix, 72, prefix + 400, 290, 1.0)), 0);
    // No number beyond the title page's own line.
    EXPECT_GT(ink(image, band(0, 1, prefix - 2, 14, 1.0)), 3);
    EXPECT_EQ(ink(image, band(0, 41, prefix - 2, 54, 1.0)), 0);
}

TEST_F(RendererTest, AnOversizeCircleIsReportedNotAsked)
{
    const std::string path = TestPaths::freshFolder("pc") + "/rkt1.tmp";
    TestPaths::writeBytes(path, "@Circle;Left=10;Top=10;Width=20000;Height=20000;\n"
                                "@Box;Left=10;Top=10;Width=30;Height=30;BorderStyle=0;\n"
                                "text\n");
    COrvinPageDoc::PageLinks links;
    links.settings = &settings;
    links.workFilePath = platform::path::fromOsName(path);
    doc.SetPageLinks(links);
    doc.GetPageTables().BeginPass(1);
    doc.GetPageTables().StartPage(0, 1);
    doc.GetPageTables().FinishPass();
    Load(1);
    Render();
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], platform::sjis::fromUtf8(u8"円か円弧の値は不正です！"));
}

TEST_F(RendererTest, NothingWithoutALoadedPage)
{
    const QImage image = Render();
    EXPECT_EQ(ink(image, image.rect()), 0);
}

namespace {

// Records what the renderer hands to the table and figure painters.
class RecordingPainter : public IPageObjectPainter {
public:
    void DrawTable(platform::dc::DrawDc &, const COrvinPageDoc &, const PageObject &table, size_t &cursor,
                   int prefix) override
    {
        tables.push_back({table.tableIndex, cursor, prefix});
        ++cursor; // takes less than it should: the renderer still moves on right
    }
    void DrawFigure(platform::dc::DrawDc &, const PageObject &figure, int) override
    {
        figures.push_back(figure.fileName);
    }
    struct Table {
        int index;
        size_t cursor;
        int prefix;
    };
    std::vector<Table> tables;
    std::vector<std::string> figures;
};

}

TEST_F(RendererTest, TablesAndFiguresGoToTheirPainterWithTheBoxCursor)
{
    settings.page.Line = 7;
    Load(3);
    RecordingPainter painter;
    QImage image(px(850), px(1100), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CPageRenderer renderer(doc, settings);
        renderer.SetMeasureDc(&measure);
        renderer.SetObjectPainter(&painter);
        renderer.Draw(dc, state);
    }
    ASSERT_EQ(painter.tables.size(), 2u);
    EXPECT_EQ(painter.tables[0].index, 0);
    EXPECT_EQ(painter.tables[0].cursor, 0u);
    EXPECT_EQ(painter.tables[0].prefix, 14);
    // The first table's caption and four rows come before the second's boxes.
    EXPECT_EQ(painter.tables[1].index, 1);
    EXPECT_EQ(painter.tables[1].cursor, 5u);
    EXPECT_EQ(painter.figures, (std::vector<std::string>{"big.bmp", "b2.bmp"}));
    // The text goes on below the first table (y 30, four rows and the
    // caption of pitch 22); the second, placed with Top, does not move it.
    EXPECT_EQ(ink(image, band(14, 1, 400, 139)), 0);
    EXPECT_GT(ink(image, band(14, 141, 100, 154)), 10);
}

TEST_F(RendererTest, DamagedNumbersLoadAndDrawInBoundedTime)
{
    const std::string path = TestPaths::freshFolder("pd") + "/rkt1.tmp";
    TestPaths::writeBytes(path, "@Box;Left=2000000000;Top=-2000000000;Width=2000000000;Height=2000000000;BorderStyle=2;BorderWidth=3\n"
                                "@Line;Left=1;Top=1;Width=2000000000;Height=5;BorderStyle=4;BorderWidth=2\n"
                                "@Circle;Left=1;Top=1;Width=-5;Height=2000000000;BorderStyle=5;BorderWidth=9\n"
                                "@Textbox;Width=2147483647;Height=-2147483647;Top=+2147483647;Left=-99;Text=abc\n"
                                "x=2147483647;y=2147483647;height=2147483647;external=2147483647;interval=2147483647;viewsize3=-5\n"
                                "@Grap=a.dxf;Width=999999999;\n"
                                "x=1;y=1;height=2147483647;external=2147483647;interval=2147483647\n"
                                "@equation_Begin;fontheight=2147483647;fonthaba=1;leftmargin=2147483647;Top=-2147483647;ExternalLeading=2147483647\n"
                                "x^{2}\n"
                                "@equation_End\n"
                                "@Hyou_Begin;\n"
                                "x=2147483647;y=-2147483647;height=2147483647;external=2147483647;interval=2147483647\n"
                                "\xa9\xa5\xa9\xa5\n"
                                "@Chart_End\n"
                                "text\n");
    COrvinPageDoc::PageLinks links;
    links.settings = &settings;
    links.workFilePath = platform::path::fromOsName(path);
    doc.SetPageLinks(links);
    doc.GetPageTables().BeginPass(1);
    doc.GetPageTables().StartPage(0, 1);
    doc.GetPageTables().FinishPass();
    Load(1);
    // The figure's rows are held to a sane count.
    EXPECT_LE(doc.GetPageLines().size(), 10010u);
    state.viewLineNum = true;
    Render();
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(RendererTest, DashDotAndSquareDotPeriodsFollowThePenWidth)
{
    // Pens of 2.16 pt = 3 units: dash and dot 18 + 6 every 42, squares of 3 every 12.
    const std::string path = TestPaths::freshFolder("pp") + "/rkt1.tmp";
    TestPaths::writeBytes(path, "@Line;Left=0;Top=50;Width=100;Height=0;BorderStyle=5;BorderWidth=2.16\n"
                                "@Line;Left=0;Top=80;Width=100;Height=0;BorderStyle=3;BorderWidth=2.16\n");
    COrvinPageDoc::PageLinks links;
    links.settings = &settings;
    links.workFilePath = platform::path::fromOsName(path);
    doc.SetPageLinks(links);
    doc.GetPageTables().BeginPass(1);
    doc.GetPageTables().StartPage(0, 1);
    doc.GetPageTables().FinishPass();
    Load(1);
    state.viewSymbol = false;
    QImage image(px(850) * 4, px(1100) * 4, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780 * 4);
    image.setDotsPerMeterY(3780 * 4);
    image.fill(Qt::white);
    {
        platform::dc::DrawDc dc(image);
        dc.setMapMode(platform::dc::MapMode::LoEnglish);
        CPageRenderer renderer(doc, settings);
        renderer.SetMeasureDc(&measure);
        renderer.Draw(dc, state);
    }
    // 384 dpi: 3.84 pixels a unit.
    auto at = [&](double x0, double x1, double y) {
        const double left = 14; // prefix
        return ink(image, QRect(QPoint(int((left + x0) * 3.84), int((y - 1) * 3.84)),
                                QPoint(int((left + x1) * 3.84), int((y + 1) * 3.84))));
    };
    const double dashY = MmToLoEnglish(50), dotY = MmToLoEnglish(80);
    EXPECT_GT(at(3, 15, dashY), 20);  // the dash
    EXPECT_EQ(at(20, 25, dashY), 0);  // the gap
    EXPECT_GT(at(28, 32, dashY), 5);  // the dot 27..33
    EXPECT_EQ(at(35, 40, dashY), 0);
    EXPECT_GT(at(44, 58, dashY), 20); // the next dash from 42
    EXPECT_GT(at(-1, 1, dotY), 3);    // squares centred every 12
    EXPECT_EQ(at(4, 8, dotY), 0);
    EXPECT_GT(at(11, 13, dotY), 3);
    EXPECT_EQ(at(16, 20, dotY), 0);
}
