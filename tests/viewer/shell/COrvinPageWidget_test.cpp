/*
 * Checks COrvinPageWidget by painting pages into an image and counting dark pixels where text,
 * lines or markers should be. The fixture writes a work file, registers its page offsets with the
 * COrvinDoc, loads one page and passes the page's state to the widget; Grab then forces a paint.
 * Tests that draw a page first supply the work file, then give the widget the document, then load.
 * Positions are in hundredths of an inch and go through px, so the checks follow the dpi and scale
 * the widget reports.
 */
#include "viewer/shell/COrvinPageWidget.h"

#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/ContentsList.h"
#include "viewer/report/ReportSettings.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Counts pixels darker than grey 200, which leaves out faint antialiasing fringes. The rectangle
// is clipped to the image first, so one lying wholly outside gives 0 and would satisfy a check for
// blank paper.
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

class PageWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setMessageSink(&sink);
        folder = TestPaths::freshFolder("pw");
        settings.defaultFont.SetSize(15);
        links.settings = &settings;
    }
    // The sink is a fixture member reached through a global pointer, so the pointer is cleared
    // before the fixture is destroyed.
    void TearDown() override { platform::setMessageSink(nullptr); }

    void UseWorkFile(const std::string &bytes, const std::vector<int> &offsets)
    {
        // The counter gives each call its own name, so a second work file does not overwrite the
        // first.
        const std::string path = folder + "/rkt" + std::to_string(++files) + ".tmp";
        TestPaths::writeBytes(path, bytes);
        links.workFilePath = platform::path::fromOsName(path);
        doc.SetPageLinks(links);
        // Each offset opens one page, in the order given: {0} describes a single page that starts
        // at the first byte.
        doc.GetPageTables().BeginPass(1);
        for (int offset : offsets)
            doc.GetPageTables().StartPage(offset, 1);
        doc.GetPageTables().FinishPass();
    }
    void UseFixture()
    {
        std::ifstream in(TestPaths::fixture("pages/report.offsets"));
        std::vector<int> offsets;
        int page = 0, offset = 0, before = 0;
        // Each row holds three numbers, of which only the second is kept. Reading stops at the
        // first row that does not parse.
        while (in >> page >> offset >> before)
            offsets.push_back(offset);
        UseWorkFile(TestPaths::readBytes(TestPaths::fixture("pages/report.rkt")), offsets);
    }
    void Load(int page)
    {
        platform::dc::LayoutDc dc;
        int top = 15, bottom = 15, left = 20, paper = 0, orientation = 0;
        bool endMarker = false;
        // A failed ASSERT leaves only this helper, so the calling test would go on with a widget
        // whose page state was not set.
        ASSERT_TRUE(doc.LoadPage(dc, page, 1000, top, bottom, left, paper, orientation, endMarker));
        widget.SetPageState(endMarker, 15, 7, left);
    }
    QImage Grab()
    {
        widget.resize(700, 900);
        // Grabbing paints at once, without showing the widget or running the event loop.
        return widget.viewport()->grab().toImage();
    }
    // Page units (hundredths of an inch) in viewport pixels at the widget's dpi.
    int px(double units) const { return static_cast<int>(std::lround(units * widget.logicalDpiY() / 100.0 / widget.ScaleFactor())); }

    platform::RecordingMessageSink sink;
    std::string folder;
    int files = 0;
    ReportSettings settings;
    COrvinDoc::PageLinks links;
    COrvinDoc doc;
    COrvinPageWidget widget;
};

}

TEST_F(PageWidgetTest, DrawsTheLoadedPageAtTheViewRate)
{
    UseFixture();
    widget.SetDocument(&doc);
    EXPECT_EQ(ink(Grab(), QRect(0, 0, 700, 900)), 0); // nothing loaded yet
    Load(1);
    // A larger rate makes the page smaller: at 96 dpi, 100 units are 96 pixels at rate 100, 48 at
    // rate 200 and 192 at rate 50.
    for (int rate : {100, 200, 50}) {
        SCOPED_TRACE(rate);
        widget.SetViewRate(rate);
        EXPECT_DOUBLE_EQ(widget.ScaleFactor(), rate / 100.0);
        const QImage image = Grab();
        const int prefix = 14;
        // The first line at the top, the box's top edge 394 units down.
        EXPECT_GT(ink(image, QRect(QPoint(px(prefix), px(1)), QPoint(px(prefix + 100), px(14)))), 10);
        // The strip is only about two units high, so more than px(100) dark pixels means a long
        // horizontal stroke. The blank strip checked next lies just above it and catches an edge
        // drawn too high.
        EXPECT_GT(ink(image, QRect(QPoint(px(prefix + 49), px(393)), QPoint(px(prefix + 180), px(395)))), px(100));
        EXPECT_EQ(ink(image, QRect(QPoint(px(prefix + 49), px(380)), QPoint(px(prefix + 180), px(390)))), 0);
    }
}

TEST_F(PageWidgetTest, ScrollSizesFollowThePrintableSizeAndZoom)
{
    widget.SetPrintableSize(785, 1125);
    widget.SetViewRate(100);
    EXPECT_EQ(widget.ScrollSizeLogical(), QSize(785, 1125));
    widget.SetViewRate(200);
    // The halves lose their fraction: 785 / 2 gives 392 and 1125 / 2 gives 562.
    EXPECT_EQ(widget.ScrollSizeLogical(), QSize(392, 562));
    widget.resize(400, 300);
    widget.show();
    // The viewport gets its final height only when the show and resize events have run. The
    // maximum is the page height in pixels less that height; at 96 dpi, 562 units make 540 pixels.
    QCoreApplication::processEvents();
    const int expected = static_cast<int>(std::lround(562 * widget.logicalDpiY() / 100.0)) - widget.viewport()->height();
    EXPECT_EQ(widget.verticalScrollBar()->maximum(), expected);
}

TEST_F(PageWidgetTest, LineNumbersEndMarkersAndThePrintingFlag)
{
    UseFixture();
    widget.SetDocument(&doc);
    Load(5); // the last page: "[EOF]"
    widget.SetViewRate(100);
    widget.SetViewLineNum(true);
    const QImage numbered = Grab();
    EXPECT_GT(ink(numbered, QRect(QPoint(0, px(1)), QPoint(px(45), px(14)))), 3); // "34"
    // The title takes 40 units, the next line 15, then "[EOF]".
    EXPECT_GT(ink(numbered, QRect(QPoint(px(49), px(41)), QPoint(px(110), px(54)))), 5);
    EXPECT_GT(ink(numbered, QRect(QPoint(px(49), px(57)), QPoint(px(110), px(69)))), 5);
    widget.SetViewSymbol(false);
    EXPECT_EQ(ink(Grab(), QRect(QPoint(px(49), px(57)), QPoint(px(110), px(69)))), 0);
    widget.SetPrinting(true);
    EXPECT_EQ(ink(Grab(), QRect(0, 0, 700, 900)), 0);
}

TEST_F(PageWidgetTest, ProblemsWhileDrawingOpenNoMessageBox)
{
    UseWorkFile("@Circle;Left=10;Top=10;Width=20000;Height=20000;\ntext\n", {0});
    widget.SetDocument(&doc);
    Load(1);
    int signalled = 0;
    // A functor connected without a context object runs directly when the signal is emitted, so a
    // count of 0 after Grab shows that the widget itself postpones the signal to the event loop.
    QObject::connect(&widget, &COrvinPageWidget::paintProblems, [&](const QStringList &texts) {
        signalled += static_cast<int>(texts.size());
    });
    Grab();
    EXPECT_EQ(signalled, 0); // not from inside the paint
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(widget.PaintProblems().size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(signalled, 1);
}

TEST_F(PageWidgetTest, ContentsPagesShowThroughTheWidgetsOwnPainter)
{
    // A contents block as the layout pass writes it: the heading from 0,
    // then one entry of level 1 (18 high) after its spacing of 10.
    const std::string block = "@Contents_Begin;beginLine=1;endLine=1;\n@CursorJump;V=0;\n"
                              "@Head;FontHeight=22;xZahyou=300;Text=Contents\n@CursorJump;V=15;\n"
                              "@CursorJump;V=10;\n@Section1;FontHeight=18;Line=1;PageNum=1;xZahyou=0;\n"
                              "@CursorJump;V=0;\n@Contents_End;\n"
                              "Page End!!! Page Parameter\n 0\n\n 0\n\nNULL\nNULL\n9\n1\nfalse\n";
    // The heading covers 0 to 22; the jumps of 15 and 10 then put the entry at 47, and its height
    // of 18 ends it at 65. The strips below use these limits.
    UseWorkFile(block, {0});
    ContentsList list;
    list.items.push_back({"Chapter", 1, 7});
    list.used = 1;
    widget.SetDocument(&doc);
    Load(1);
    widget.SetViewRate(100);
    // Without a list the heading alone shows.
    QImage image = Grab();
    EXPECT_GT(ink(image, QRect(QPoint(px(300), px(1)), QPoint(px(400), px(21)))), 10);
    EXPECT_EQ(ink(image, QRect(QPoint(px(14), px(47)), QPoint(px(680), px(65)))), 0);

    widget.OwnContentsPainter().SetContentsList(&list);
    // The 20 mm sides leave 210 - 40 = 170 mm, or 669 units. With the prefix of 14 the right edge
    // falls at 683, inside the strip from 660 to 690.
    const int margins[4] = {20, 15, 20, 15};
    widget.OwnContentsPainter().SetMargins(margins);
    image = Grab();
    EXPECT_GT(ink(image, QRect(QPoint(px(14), px(47)), QPoint(px(90), px(65)))), 10);      // "Chapter"
    EXPECT_GT(ink(image, QRect(QPoint(px(300), px(60)), QPoint(px(600), px(66)))), px(200)); // the leader
    // The page number at the right edge of the A4 page inside 20 mm margins
    // (669 units) after the two-cell prefix.
    EXPECT_GT(ink(image, QRect(QPoint(px(660), px(47)), QPoint(px(690), px(65)))), 3);
}
