// A report from its source to pixels: preprocessing, the layout pass with
// the heading list, title page, contents and table fit it uses in the
// program, the work file read back page by page, and every page drawn at
// two zooms.
#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/layout/COrvinContents.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/COrvinTitlePageCmd.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/COrvinViewTitles.h"
#include "viewer/layout/CPageRenderer.h"
#include "viewer/layout/CTableFigurePainter.h"
#include "viewer/layout/ContentsList.h"
#include "viewer/layout/ContentsPainter.h"
#include "viewer/layout/LayoutTableFit.h"
#include "viewer/layout/SourcePreprocessor.h"
#include "viewer/report/CTitleManager.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CDxfCash.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using platform::sjis::fromUtf8;

// One logical unit (0.01 in) on a 96-dpi image at a scale factor.
int px(double units, double scale)
{
    return static_cast<int>(std::lround(units * 0.96 / scale));
}

// Dark pixels in a band of page units (y downward from the page top).
int ink(const QImage &image, double left, double top, double right, double bottom, double scale)
{
    const QRect r = QRect(QPoint(px(left, scale), px(top, scale)), QPoint(px(right, scale), px(bottom, scale)))
                        .intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++n;
    return n;
}

int reddish(const QImage &image, double left, double top, double right, double bottom, double scale)
{
    const QRect r = QRect(QPoint(px(left, scale), px(top, scale)), QPoint(px(right, scale), px(bottom, scale)))
                        .intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 120 && qBlue(p) < 120)
                ++n;
        }
    return n;
}

// The table and figure painter of the program, with a record of the
// tables it was given.
class TableRecorder : public IPageObjectPainter {
public:
    void DrawTable(platform::dc::DrawDc &dc, const COrvinPageDoc &doc, const PageObject &table, size_t &cursor,
                   int prefixOffset) override
    {
        tables.push_back({table.y, table.rows, table.height});
        if (painter)
            painter->DrawTable(dc, doc, table, cursor, prefixOffset);
    }
    void DrawFigure(platform::dc::DrawDc &dc, const PageObject &figure, int prefixOffset) override
    {
        if (painter)
            painter->DrawFigure(dc, figure, prefixOffset);
    }
    struct Seen {
        int y, rows, height;
    };
    std::vector<Seen> tables;
    IPageObjectPainter *painter = nullptr;
};

// The program's pieces around one report.
struct Report {
    ReportSettings settings;
    ContentsList contents;
    SourcePreprocessor preprocessor{contents};
    CTitleManager titleManager{&settings};
    std::unique_ptr<OrvinTitleListLink> titles;
    std::unique_ptr<COrvinTitlePageCmd> titlePage;
    COrvinContents contentsHandler{contents};
    COrvinView view;
    COrvinPageDoc doc;
    std::string folder;
    std::string work;

    explicit Report(const std::string &sourceBytes, void (*setup)(ReportSettings &) = nullptr)
    {
        folder = TestPaths::freshFolder("e2e");
        settings.pagelayout = {PageLayoutOption{}, PageLayoutOption{}};
        settings.defaultFont.SetFaceName(DefaultFaceName());
        settings.defaultFont.SetSize(15);
        if (setup)
            setup(settings);
        const std::string source = folder + "/sample.OUT";
        TestPaths::writeBytes(source, sourceBytes);
        preprocessor.environment().sourceFolder = folder;
        preprocessor.environment().preprocessedName = folder + "/rka0.tmp";
        if (!preprocessor.PreprocessSource(source))
            ADD_FAILURE() << "preprocessing failed";

        titleManager.SetCollecting(true);
        titles = std::make_unique<OrvinTitleListLink>(titleManager, settings);
        titlePage = std::make_unique<COrvinTitlePageCmd>(DefaultFaceName(), settings.page.Dy);

        OrvinLayoutLinks links;
        links.settings = &settings;
        links.pages = &doc.GetPageTables();
        links.contents = &contents;
        links.titles = titles.get();
        links.titlePage = titlePage.get();
        links.contentsHandler = &contentsHandler;
        links.tableFit = &DefaultTableFit();
        links.workFilePath = folder + "/rkt0.tmp";
        links.editedCopyPath = folder + "/edited.tmp";
        links.preprocessedPath = preprocessor.preprocessedName();
        links.sourcePath = source;
        view.SetLayoutLinks(links);
        view.LayoutDocument();
        work = TestPaths::readBytes(links.workFilePath);

        COrvinPageDoc::PageLinks pageLinks;
        pageLinks.settings = &settings;
        pageLinks.preprocessor = &preprocessor;
        pageLinks.workFilePath = links.workFilePath;
        doc.SetPageLinks(pageLinks);
    }

    bool Load(int page, PageViewState &state)
    {
        platform::dc::LayoutDc dc;
        const int height = view.m_pageRect.bottom - view.m_pageRect.top;
        return doc.LoadPage(dc, page, height, view.m_margins[1], view.m_margins[3], view.m_margins[0],
                            view.m_paperCode, view.m_orientation, state.endMarker);
    }
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setMessageSink(&sink);
        measure.setMapMode(platform::dc::MapMode::LoEnglish);
    }
    void TearDown() override { platform::setMessageSink(nullptr); }

    QImage Draw(Report &report, double scale, const std::string &png)
    {
        state.scaleFactor = scale;
        state.lineHeight = 15;
        state.cellWidth = 15 / 2 + report.settings.page.Dx;
        state.leftMargin = report.view.m_margins[0];
        QImage image(px(report.view.m_printableWidth, scale), px(report.view.m_printableHeight, scale),
                     QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        {
            platform::dc::DrawDc dc(image);
            dc.setMapMode(platform::dc::MapMode::LoEnglish);
            ContentsPainter contentsPainter;
            contentsPainter.SetContentsList(&report.contents);
            contentsPainter.SetMargins(report.view.m_margins);
            contentsPainter.SetDefaultFormat(report.settings.defaultFont);
            contentsPainter.SetMeasureDc(&measure);
            CTableFigurePainter painter(report.doc, report.settings, cache);
            painter.SetScaleFactor(scale);
            painter.SetMeasureDc(&measure);
            tables.painter = &painter;
            CPageRenderer renderer(report.doc, report.settings);
            renderer.SetMeasureDc(&measure);
            renderer.SetObjectPainter(&tables);
            renderer.SetContentsPainter(&contentsPainter);
            renderer.Draw(dc, state);
            problems = renderer.Problems();
            tables.painter = nullptr;
        }
        if (const char *dir = std::getenv("ENDTOEND_PNG_DIR"))
            image.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(png));
        return image;
    }

    platform::RecordingMessageSink sink;
    PageViewState state;
    TableRecorder tables;
    CDxfCash cache;
    platform::dc::MeasureDc measure{platform::dc::DeviceFacts::screen()};
    std::vector<std::string> problems;
};

// Texts of the page objects of a kind on the loaded page.
std::vector<const PageObject *> objectsOf(const COrvinPageDoc &doc, int kind)
{
    std::vector<const PageObject *> found;
    for (const PageObject *o = doc.GetPageObjects().First(); o; o = o->next.get())
        if (o->kind == kind)
            found.push_back(o);
    return found;
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(EndToEnd, SampleReportFromSourceToPixels)
{
    Report report(TestPaths::readBytes(TestPaths::fixture("endtoend/sample.OUT")));
    if (const char *dir = std::getenv("ENDTOEND_PNG_DIR"))
        TestPaths::writeBytes(std::string(dir) + "/work.txt", report.work);

    // A title page and a contents page without numbers, then pages 1 and 2.
    const PageTables &pages = report.doc.GetPageTables();
    ASSERT_EQ(pages.PageCount(), 4);
    EXPECT_EQ(pages.PrintedNumber(1), -999999);
    EXPECT_EQ(pages.PrintedNumber(2), -999999);
    EXPECT_EQ(pages.PrintedNumber(3), 1);
    EXPECT_EQ(pages.PrintedNumber(4), 2);

    // The contents list carries the printed pages of the six headings.
    ASSERT_EQ(report.contents.used, 6);
    const int levels[6] = {1, 2, 3, 1, 2, 3};
    const int printed[6] = {1, 1, 1, 2, 2, 2};
    const char8_t *texts[6] = {u8"1 設計条件", u8"1-1 材料", u8"1-1-1 鉄筋",
                               u8"2 安定計算", u8"2-1 転倒", u8"2-1-1 滑動"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(report.contents.items[i].level, levels[i]) << i;
        EXPECT_EQ(report.contents.items[i].page, printed[i]) << i;
        EXPECT_NE(report.contents.items[i].text.find(fromUtf8(reinterpret_cast<const char *>(texts[i]))),
                  std::string::npos)
            << i;
    }
    // The heading list: the contents heading on page 2, the headings on the
    // pages that show them.
    ASSERT_EQ(report.titleManager.GetCount(), 7);
    EXPECT_EQ(report.titleManager.GetAt(0).page, 2);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(report.titleManager.GetAt(i).page, i <= 3 ? 3 : 4) << i;
    EXPECT_FALSE(report.titleManager.IsCollecting());

    for (const double scale : {1.0, 2.0}) {
        const std::string zoom = scale == 1.0 ? "_100" : "_50";
        SCOPED_TRACE(zoom);
        tables.tables.clear();

        // Title page: two centred lines of 26 units, nothing below them.
        ASSERT_TRUE(report.Load(1, state));
        EXPECT_EQ(report.doc.GetPageKind(), 1);
        QImage image = Draw(report, scale, "page1" + zoom + ".png");
        EXPECT_GT(ink(image, 220, 0, 460, 26, scale), 0);
        EXPECT_GT(ink(image, 200, 26, 480, 52, scale), 0);
        EXPECT_EQ(ink(image, 0, 0, 190, 52, scale), 0);
        EXPECT_EQ(ink(image, 0, 56, 700, 1000, scale), 0);

        // Contents page: the heading, six entries with leaders and their
        // page numbers at the right edge of the 669-unit page.
        ASSERT_TRUE(report.Load(2, state));
        EXPECT_EQ(report.doc.GetPageKind(), 2);
        image = Draw(report, scale, "page2" + zoom + ".png");
        EXPECT_GT(ink(image, 290, 0, 380, 22, scale), 0);
        EXPECT_EQ(ink(image, 0, 0, 280, 22, scale), 0);
        // Entry 1 (level 1, 18 high) below heading (22), leading (15) and
        // its spacing (10): 47 to 65.
        EXPECT_GT(ink(image, 14, 47, 120, 65, scale), 0);
        EXPECT_GT(ink(image, 660, 47, 690, 65, scale), 0);
        EXPECT_GT(ink(image, 300, 55, 600, 66, scale), 0); // the leader
        EXPECT_EQ(ink(image, 0, 200, 700, 1000, scale), 0);

        // Page 1 of the report.
        ASSERT_TRUE(report.Load(3, state));
        EXPECT_EQ(report.doc.GetPageKind(), 0);
        EXPECT_TRUE(state.endMarker);
        const auto fonts = objectsOf(report.doc, kObjectFontText);
        ASSERT_EQ(fonts.size(), 4u); // three headings and the "@Font" line
        EXPECT_EQ(fonts[1]->faceName, fromUtf8(u8"ＭＳ ゴシック"));
        EXPECT_EQ(fonts[0]->faceName, DefaultFaceName());
        image = Draw(report, scale, "page3" + zoom + ".png");
        for (int line = 0; line < 8; ++line)
            EXPECT_GT(ink(image, 14, line * 15, 200, line * 15 + 14, scale), 0) << line;
        // The equation block below the eighth line, at its left margin (4
        // cells) after the two-cell prefix.
        EXPECT_GT(ink(image, 40, 120, 80, 165, scale), 0);
        // The text box 32 mm down and 100 mm in, its first word red, inside
        // the box of 98/31 mm, 74 x 14 mm.
        if (scale == 1.0) {
            EXPECT_GT(reddish(image, 394, 126, 440, 145, scale), 0);
        }
        EXPECT_GT(ink(image, 394, 145, 500, 162, scale), 0);
        EXPECT_GT(ink(image, 390, 119, 670, 125, scale), 0);
        EXPECT_GT(ink(image, 390, 174, 670, 180, scale), 0);
        EXPECT_EQ(ink(image, 510, 128, 665, 172, scale), 0);
        // The ruled block of five rows from 180, the table's two rows of
        // two 8-cell columns at 255, the line after them at 285.
        EXPECT_GT(ink(image, 14, 180, 110, 255, scale), 0);
        EXPECT_GT(ink(image, 14, 256, 140, 284, scale), 0);
        EXPECT_EQ(ink(image, 150, 256, 700, 284, scale), 0);
        EXPECT_GT(ink(image, 14, 285, 100, 299, scale), 0);
        ASSERT_EQ(tables.tables.size(), 1u);
        EXPECT_EQ(tables.tables[0].y, 255);
        EXPECT_EQ(tables.tables[0].rows, 2);
        // "[PageEnd]" (light grey, looked for at full size) below it, then
        // nothing.
        if (scale == 1.0) {
            EXPECT_GT(ink(image, 14, 300, 90, 314, scale), 0);
        }
        EXPECT_EQ(ink(image, 0, 320, 700, 1000, scale), 0);

        // Page 2 of the report: six lines and "[EOF]".
        ASSERT_TRUE(report.Load(4, state));
        EXPECT_FALSE(state.endMarker);
        image = Draw(report, scale, "page4" + zoom + ".png");
        for (int line = 0; line < 6; ++line)
            EXPECT_GT(ink(image, 14, line * 15, 120, line * 15 + 14, scale), 0) << line;
        if (scale == 1.0) {
            EXPECT_GT(ink(image, 14, 90, 60, 104, scale), 0);
        }
        EXPECT_EQ(ink(image, 0, 110, 700, 1000, scale), 0);
        EXPECT_TRUE(problems.empty());
    }
    EXPECT_TRUE(sink.entries.empty());
}

// A contents block below other lines starts there, on the page and in the
// drawing; one moved to the next page starts at its top.
TEST_F(EndToEnd, ContentsBlockStartsWhereThePageHasRoom)
{
    const std::string block = fromUtf8(u8"@Contents_Begin;\n@Head=目次;\n@Contents_End;\n@Title;Section=1;Text=本文\n");
    Report below(fromUtf8(u8"前書き一\n前書き二\n") + block);
    EXPECT_EQ(count(below.work, "@Contents_Begin;beginLine=1;endLine=1;\n@CursorJump;V=30;\n"), 1);
    ASSERT_TRUE(below.Load(1, state));
    QImage image = Draw(below, 1.0, "contents_below.png");
    EXPECT_GT(ink(image, 14, 0, 140, 29, 1.0), 0);
    // The heading (22 high, centred) below the two lines, not over them.
    EXPECT_EQ(ink(image, 280, 0, 400, 29, 1.0), 0);
    EXPECT_GT(ink(image, 280, 30, 400, 52, 1.0), 0);
    // The entry (18 high) below heading, leading and its spacing.
    EXPECT_GT(ink(image, 14, 77, 100, 95, 1.0), 0);

    // 69 lines leave 16 units: the contents need 37 and start on page 2.
    std::string lines;
    for (int i = 0; i < 69; ++i)
        lines += "l" + std::to_string(i) + "\n";
    Report moved(lines + block, [](ReportSettings &s) { s.page.Line = 100; });
    ASSERT_GE(moved.doc.GetPageTables().PageCount(), 3);
    EXPECT_EQ(count(moved.work, "@Contents_Begin;beginLine=1;endLine=1;\n@CursorJump;V=0;\n"), 1);
    EXPECT_EQ(moved.doc.GetPageTables().PrintedNumber(2), -999999);
    // The page the contents left holds body text and keeps its number.
    EXPECT_EQ(moved.doc.GetPageTables().PrintedNumber(1), 1);
    EXPECT_EQ(moved.doc.GetPageTables().PrintedNumber(3), 2);
    ASSERT_TRUE(moved.Load(2, state));
    image = Draw(moved, 1.0, "contents_moved.png");
    EXPECT_GT(ink(image, 280, 0, 400, 22, 1.0), 0);
    EXPECT_GT(ink(image, 14, 47, 100, 65, 1.0), 0);
}

// Contents too long for one page go on at the top of the next, with the
// heading's space but not its text.
TEST_F(EndToEnd, ContentsContinueAtTheTopOfTheNextPage)
{
    std::string source = fromUtf8(u8"前書き一\n前書き二\n@Contents_Begin;\n@Head=目次;\n@Contents_End;\n");
    for (int i = 0; i < 50; ++i)
        source += "@Title;Section=1;Text=h" + std::to_string(i) + "\n";
    Report report(source);
    const PageTables &pages = report.doc.GetPageTables();
    // Entries of 28 (spacing 10 and 18 high) from 30 + 37 on a page of
    // 1051: 35 on the first page, the other 15 on the second.
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(pages.PrintedNumber(1), -999999);
    EXPECT_EQ(pages.PrintedNumber(2), -999999);
    EXPECT_EQ(pages.PrintedNumber(3), 1);
    EXPECT_EQ(count(report.work, "@Contents_Begin;beginLine=1;endLine=35;\n@CursorJump;V=30;\n"), 1);
    const size_t second = report.work.find("@Contents_Begin;beginLine=36;endLine=50;\n@CursorJump;V=0;\n@Head;");
    ASSERT_NE(second, std::string::npos);
    const std::string headLine = report.work.substr(second, report.work.find("@CursorJump;V=15;", second) - second);
    EXPECT_EQ(headLine.find("Text="), std::string::npos);

    ASSERT_TRUE(report.Load(2, state));
    const QImage image = Draw(report, 1.0, "contents_continued.png");
    // The drawing skips no heading height where the heading has no text:
    // the first entry lies below the leading (15) and its spacing (10).
    EXPECT_EQ(ink(image, 0, 0, 700, 24, 1.0), 0);
    EXPECT_GT(ink(image, 14, 25, 100, 43, 1.0), 0);                     // entry 36
    EXPECT_GT(ink(image, 14, 25 + 14 * 28, 100, 43 + 14 * 28, 1.0), 0); // entry 50
    EXPECT_EQ(ink(image, 0, 46 + 14 * 28, 700, 1000, 1.0), 0);
}

// The page loader reads 100 tables of a page: the 101st starts a new one,
// for ruled tables and plain tables alike.
TEST_F(EndToEnd, TheHundredAndFirstTableStartsANewPage)
{
    struct Case {
        const char *name;
        std::string table;
    };
    const Case cases[] = {
        {"chart", "@Chart_Begin;Left=0;\nColumn=1;4;Switch=0;\n0;a;\n@Chart_End;\n"},
        {"hyou", "@Hyou_Begin;@Top=0;\nrow\n@Chart_End;\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string source;
        for (int i = 0; i < 101; ++i)
            source += c.table;
        source += "end\n";
        Report report(source, [](ReportSettings &s) { s.page.Line = 1000; });
        const PageTables &pages = report.doc.GetPageTables();
        ASSERT_EQ(pages.PageCount(), 2);
        const std::string page1 = report.work.substr(0, size_t(pages.PageOffset(2)));
        const std::string begin = c.name[0] == 'c' ? "@Chart_Begin" : "@Hyou_Begin";
        EXPECT_EQ(count(page1, begin), 100);
        EXPECT_EQ(count(report.work.substr(size_t(pages.PageOffset(2))), begin), 1);
        ASSERT_TRUE(report.Load(1, state));
        EXPECT_EQ(objectsOf(report.doc, c.name[0] == 'c' ? kObjectTable : kObjectRuledBlock).size(), 100u);
        ASSERT_TRUE(report.Load(2, state));
        EXPECT_EQ(objectsOf(report.doc, c.name[0] == 'c' ? kObjectTable : kObjectRuledBlock).size(), 1u);
    }
}

}
