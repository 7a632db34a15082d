/*
 * Draws headers, footers, frames, logos and the page index into an image and checks where the ink
 * lands. CPageDecoration takes its settings from ReportSettings and the data of the page from
 * PageDecorationInput. Positions are worked out in hundredths of an inch and turned into pixels by
 * px, with a few pixels of tolerance for glyph shapes and rounding. Other tests cover what comes
 * before drawing: macro text, page numbers, sheet edges, the input a print job makes and the modes
 * set by loading a page.
 */
#include "viewer/layout/CPageDecoration.h"

#include "DecorationTestImage.h"
#include "platform/dc/LayoutDc.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "platform/version/Version.h"
#include "support/TestPaths.h"
#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/report/ReportSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

using namespace decoration_test;

namespace {

// 2024-03-05 07:08:09 UTC.
constexpr std::time_t kPrintTime = 1709622489;

class DecorationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // &DATE and &TIME print local time, so the zone is fixed here, and tzset makes the C
        // library take it up. Otherwise 07:08:09 would be expected only on a machine set to UTC.
        setenv("TZ", "UTC", 1);
        tzset();
        input.sheet = testSheet();
        input.macros.pageNumber = 3;
        input.macros.lastPageNumber = 12;
        input.macros.printTime = kPrintTime;
    }

    // GoogleTest builds a new fixture for each test, so a test may change these members freely.
    // app is declared before doc and so outlives it, which matters once doc is given a pointer to
    // app through its page links.
    ReportSettings app;
    COrvinPageDoc doc;
    PageDecorationInput input;
};

struct MacroCase {
    const char *text;
    const char *expected;
};

TEST_F(DecorationTest, HeaderMacros)
{
    HeaderMacroValues values;
    values.pageNumber = 3;
    values.lastPageNumber = 12;
    values.reportPath = "C:\\rep\\a.OUT";
    values.printTime = kPrintTime;
    // &PAGEALL must be tried before &PAGE, or "&PAGEALL" would come out as "3ALL". Names match by
    // exact case and need no separator after them, and an ampersand that starts no macro stays in
    // the text.
    const MacroCase cases[] = {
        {"&PAGE/&PAGEALL", "3/12"},
        {"&PAGEALL", "12"},
        {"- &PAGE&PAGE -", "- 33 -"},
        {"&PAGEALLALL", "12ALL"},
        {"&FILE", "C:\\rep\\a.OUT"},
        {"&DATE &TIME", "2024/03/05 07:08:09"},
        {"&page &Date", "&page &Date"},
        {"&VERSION", ""}, // no program path given: no version resource
        {"", ""},
        {"&&PAGE", "&3"},
    };
    for (const MacroCase &c : cases)
        EXPECT_EQ(ExpandHeaderMacros(c.text, values), c.expected) << c.text;

    values.programPath = HeaderMacroValues::OwnProgramPath();
    EXPECT_EQ(ExpandHeaderMacros("v&VERSION", values), "v" + platform::programVersion().text);
    // Double-byte text around the macros stays as it is.
    const std::string page = platform::sjis::fromUtf8(u8"ページ");
    // The macro follows a double-byte character directly. Second bytes in Shift-JIS start at 0x40,
    // so an ampersand (0x26) found in the text can't be half of a character.
    EXPECT_EQ(ExpandHeaderMacros(page + "&PAGE", values), page + "3");
}

TEST_F(DecorationTest, MacroNumbersFromThePageTables)
{
    PageTables pages;
    // 5 is the number of the first page that carries one. An unnumbered page uses up no number, so
    // page 2 gets the 5, not page 1.
    pages.BeginPass(5);
    for (int i = 1; i <= 5; ++i) {
        pages.StartPage(i * 100, i * 10 + 1);
        if (i == 1 || i == 5)
            pages.SetUnnumbered(i); // a title page, contents at the end
    }
    pages.FinishPass();
    // Pages 2, 3, 4 print 5, 6, 7.
    HeaderMacroValues values = HeaderMacroValues::ForPage(pages, 3);
    EXPECT_EQ(values.pageNumber, 6);
    // The last number is that of the last numbered page, 7 on page 4. Counting all five pages from
    // 5 would give 9.
    EXPECT_EQ(values.lastPageNumber, 7);
    values = HeaderMacroValues::ForPage(pages, 1);
    EXPECT_EQ(values.pageNumber, kNoPageNumber);
}

TEST_F(DecorationTest, PrintPageEdges)
{
    SheetGeometry sheet;
    // Edges are measured from the corner of the printable area, so the offset comes off both
    // sides: left 79 - 20 = 59, right 1169 - 20 - 118 = 1031. Leaving it out on the right would
    // push the edge 20 units too far.
    sheet.offsetX = 20;
    sheet.offsetY = 25;
    sheet.paperWidth = 1169;
    sheet.paperHeight = 827;
    const int margins[4] = {20, 15, 30, 40}; // left, top, right, bottom
    // 15 mm = 59, 20 mm = 79, 30 mm = 118, 40 mm = 158.
    EXPECT_EQ(PrintPageEdges(margins, sheet, false), (PageEdges{79 - 20, 59 - 25, 1169 - 20 - 118, 827 - 25 - 158}));
    // Turned: the left margin is the bottom one, the top margin the left one.
    EXPECT_EQ(PrintPageEdges(margins, sheet, true), (PageEdges{158 - 20, 79 - 25, 1169 - 20 - 59, 827 - 25 - 118}));
    // Orientation 2 is landscape and 1 is portrait whatever the sheet looks like; with 0 the sheet
    // decides, and 1169 is wider than 827.
    EXPECT_TRUE(IsLandscapePage(2, SheetGeometry{}));
    EXPECT_FALSE(IsLandscapePage(1, sheet));
    EXPECT_TRUE(IsLandscapePage(0, sheet));
}

// mode picks the anchor: 0 the left margin, 1 the middle between the margins, 2 the right margin.
// dx moves the text from there, in millimetres.
struct PlaceCase {
    bool footer;
    int mode;
    int dx;
};

TEST_F(DecorationTest, HeaderAndFooterPlacement)
{
    // View margins 20, 15, 20, 15 mm: L 79, T 59, R 337, B 461 units.
    // Header Dy -2 mm (-8): bottom of the text at 51; footer Dy 2 mm: top at 469.
    const PlaceCase cases[] = {
        {false, 0, 0}, {false, 1, 0}, {false, 2, 0}, {false, 0, 10},
        {true, 0, 0},  {true, 1, 0},  {true, 2, 0},  {true, 2, -5},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(std::string(c.footer ? "footer" : "header") + " mode " + std::to_string(c.mode));
        ReportSettings settings;
        HeaderFooterSettings &section = c.footer ? settings.footer : settings.header;
        section.Text = "Page &PAGE";
        section.Flag = 1;
        section.Mode = c.mode;
        // Dy counts downward, so -2 lifts the header above the top margin and 2 moves the footer
        // below the bottom one.
        section.Dy = c.footer ? 2 : -2;
        section.Dx = c.dx;
        Sheet sheet;
        CPageDecoration decoration(settings, doc);
        if (c.footer)
            decoration.DrawFooter(*sheet.dc, input);
        else
            decoration.DrawHeader(*sheet.dc, input);
        const QRect box = inkBox(sheet.done());
        ASSERT_FALSE(box.isNull());
        // Integer division cuts toward zero, so -19685 / 1000 gives -19. The extra -1 makes it
        // round down to -20.
        const int dx = c.dx * 3937 / 1000 + (c.dx < 0 ? -1 : 0); // 10 mm 39, -5 mm -20
        // The middle is (79 + 337) / 2 = 208. With its shift the header at mode 0 starts at 79 +
        // 39 = 118, and the footer at mode 2 ends at 337 - 20 = 317.
        const int anchor = c.mode == 0 ? 79 : c.mode == 1 ? (79 + 337) / 2 : 337;
        if (c.mode == 0)
            EXPECT_NEAR(box.left(), px(anchor + dx), 2);
        else if (c.mode == 1)
            EXPECT_NEAR((box.left() + box.right()) / 2, px(anchor + dx), 3);
        else
            EXPECT_NEAR(box.right(), px(anchor + dx), 2);
        // 10.5 point text, about 12 px high; wider than high.
        EXPECT_GT(box.width(), box.height() * 2);
        // These bounds catch text drawn at the wrong scale, which could still sit at the right
        // anchor.
        EXPECT_GE(box.height(), 7);
        EXPECT_LE(box.height(), 15);
        if (c.footer) {
            EXPECT_NEAR(box.top(), px(469), 3);
        } else {
            EXPECT_LE(box.bottom(), px(51));
            // The header stands on its reference line while the footer hangs from its own. The
            // lower bound keeps the header from passing when it floats too far above the line.
            EXPECT_GE(box.bottom(), px(51) - 4);
        }
    }
}

// One combination of settings and page. Text is shown when flag is set, the page is of the normal
// kind, the text isn't empty and page lies from start to end, both included. A negative end sets
// no upper limit, which is why page 7999 passes with -7.
struct ShownCase {
    int flag;
    int kind;
    int start;
    int end;
    int page;
    const char *text;
    bool shown;
};

TEST_F(DecorationTest, WhichPagesCarryHeaderAndFooter)
{
    const ShownCase cases[] = {
        {1, kPageNormal, 1, -1, 1, "x", true},    {0, kPageNormal, 1, -1, 1, "x", false},
        {1, kPageTitle, 1, -1, 1, "x", false},    {1, kPageContents, 1, -1, 1, "x", false},
        {1, kPageNormal, 2, 4, 1, "x", false},    {1, kPageNormal, 2, 4, 4, "x", true},
        {1, kPageNormal, 2, 4, 5, "x", false},    {1, kPageNormal, 1, -1, 1, "", false},
        {1, kPageNormal, 1, -7, 7999, "x", true},
    };
    for (const ShownCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " page " + std::to_string(c.page));
        ReportSettings settings;
        // Header and footer get the same values, so a hidden case must leave the whole sheet
        // blank.
        for (HeaderFooterSettings *s : {&settings.header, &settings.footer}) {
            s->Flag = c.flag;
            s->StartPage = c.start;
            s->EndPage = c.end;
            s->Text = c.text;
        }
        input.page = c.page;
        input.pageKind = c.kind;
        EXPECT_EQ(CPageDecoration::HasHeaderFooter(settings.header, input), c.shown);
        Sheet sheet;
        CPageDecoration decoration(settings, doc);
        decoration.DrawHeader(*sheet.dc, input);
        decoration.DrawFooter(*sheet.dc, input);
        // Drawing has to agree with HasHeaderFooter, which is asked separately above.
        EXPECT_EQ(!inkBox(sheet.done()).isNull(), c.shown);
    }
}

TEST_F(DecorationTest, TurnedHeaderRunsUpAlongTheRightEdge)
{
    app.header.Text = "HEADER TEXT";
    app.header.Flag = 1;
    app.header.Dy = -2;
    app.footer.Text = "FOOTER TEXT";
    app.footer.Flag = 1;
    app.footer.Dy = 2;
    app.footer.Mode = 2;
    // The text is turned on a landscape page whose rotate flags are set, so both are given here.
    input.landscape = true;
    input.rotates.Header = true;
    input.rotates.Footer = true;
    {
        Sheet sheet;
        CPageDecoration(app, doc).DrawHeader(*sheet.dc, input);
        const QRect box = inkBox(sheet.done());
        // x = R - Dy = 337 + 8; from y = T (59) upward; the text stands left of x.
        EXPECT_GT(box.height(), box.width() * 2);
        // The text cell's descent lies between the ink and the reference.
        EXPECT_LE(box.right(), px(345));
        // The gap of up to 5 pixels leaves room for the descent, as capitals don't reach the
        // bottom of their cell.
        EXPECT_GE(box.right(), px(345) - 5);
        // The text runs upward, so its start is the lowest ink, and that start is anchored at the
        // top margin.
        EXPECT_NEAR(box.bottom(), px(59), 2);
    }
    {
        Sheet sheet;
        CPageDecoration(app, doc).DrawFooter(*sheet.dc, input);
        const QRect box = inkBox(sheet.done());
        // x = L - Dy = 79 - 8; Mode 2: anchored at B (461), right-aligned: ends there.
        EXPECT_GT(box.height(), box.width() * 2);
        EXPECT_NEAR(box.left(), px(71), 2);
        // Here the end of the text is anchored, and in upward text the end is the topmost ink.
        EXPECT_NEAR(box.top(), px(461), 2);
    }
}

TEST_F(DecorationTest, PageIndexInTheMargin)
{
    app.page.DmyPagePrint = 1;
    input.page = 42;
    {
        Sheet sheet;
        CPageDecoration(app, doc).DrawPage(*sheet.dc, input);
        const QRect box = inkBox(sheet.done());
        // Left edge, two thirds of 520 down.
        EXPECT_NEAR(box.left(), 0, 2);
        // 520 * 2 / 3 is 346 in whole units.
        EXPECT_NEAR(box.top(), px(346), 3);
        EXPECT_LT(box.height(), 10);
    }
    {
        // A printable area wider than high: turned, a third of the way across the top.
        input.sheet.printableWidth = 520;
        input.sheet.printableHeight = 416;
        Sheet sheet;
        CPageDecoration(app, doc).DrawPage(*sheet.dc, input);
        // Setting DECORATION_PNG_DIR keeps the picture for a look by eye; the checks don't depend
        // on it.
        if (const char *dir = std::getenv("DECORATION_PNG_DIR"))
            sheet.image.save(QString::fromUtf8(dir) + "/page-index-turned.png");
        // Running down from the top edge, left of x = 173.
        const QRect box = inkBox(sheet.done());
        ASSERT_FALSE(box.isNull());
        // The shape of the printable area alone turns the index, since input.landscape isn't set.
        // 520 / 3 gives the 173.
        EXPECT_LE(box.right(), px(173) + 1);
        EXPECT_GE(box.left(), px(173) - 10);
        EXPECT_LE(box.top(), 2);
        EXPECT_GT(box.height(), box.width());
        EXPECT_LT(box.width(), 10);
    }
}

TEST_F(DecorationTest, WholePageInOrder)
{
    app.frame.Switch = true;
    app.frame.BorderStyle = 3;
    app.frame.BorderWidth = "1.5";
    app.header.Text = platform::sjis::fromUtf8(u8"報告書 &PAGE / &PAGEALL");
    app.header.Flag = 1;
    app.header.Mode = 1;
    app.header.Dy = -2;
    app.footer.Text = "&DATE &TIME";
    app.footer.Flag = 1;
    app.footer.Mode = 2;
    app.footer.Dy = 2;
    app.page.DmyPagePrint = 1;
    input.page = 48;
    Sheet sheet;
    CPageDecoration(app, doc).DrawPage(*sheet.dc, input);
    const QImage &image = sheet.done();
    if (const char *dir = std::getenv("DECORATION_PNG_DIR"))
        image.save(QString::fromUtf8(dir) + "/decorated-page.png");
    // Frame 15/15/20/15 mm in dashes of width 2: on the top edge at y 59.
    EXPECT_GE(runsInRow(image, px(59), px(79), px(337)).size(), 3u);
    // Header above the frame's top edge, footer below its bottom edge.
    EXPECT_GT(ink(image, QRect(px(150), px(30), px(120), px(20))), 20);
    // The footer hangs from y 469 and ends at x 337, so this box from (200, 466) to about (340,
    // 486) takes in its right-hand part. It starts below the frame's bottom edge at 461, so the
    // frame's own ink isn't counted.
    EXPECT_GT(ink(image, QRect(px(200), px(466), px(140), px(20))), 20);
    // The page index on the left edge.
    EXPECT_GT(ink(image, QRect(0, px(340), 10, 15)), 3);
}

}

namespace {

TEST_F(DecorationTest, PrintJobGivesEachPageItsInput)
{
    // ForPage reads page numbers from the document it is given, so the tables filled here must be
    // the document's own, and the pass must be finished first.
    PageTables &pages = doc.GetPageTables();
    pages.BeginPass(1);
    for (int i = 1; i <= 3; ++i)
        pages.StartPage(i * 100, i);
    pages.FinishPass();
    doc.SetPageKind(kPageNormal);

    RotateSettings rotates;
    rotates.Header = true;
    rotates.Logo = true; // no logo in use: nothing turned is made
    // Begin gathers what stays the same for the whole job, such as the path and the print time;
    // ForPage then adds what belongs to a single page.
    const DecorationJob job = DecorationJob::Begin(app, doc, rotates, "C:\\r\\a.OUT", kPrintTime);
    EXPECT_FALSE(job.turnedLogo.has_value());

    COrvinView view;
    view.m_margins[0] = 25;
    view.m_orientation = 2;
    view.m_printableWidth = 1100;
    view.m_printableHeight = 780;
    // At 3937 dots per metre, which is 100 dpi, one pixel is a hundredth of an inch, so the paper
    // size expected below equals the image size. The smaller printable size comes from the view
    // instead.
    QImage printerImage(1169, 827, QImage::Format_RGB32); // 100 dpi landscape sheet
    printerImage.setDotsPerMeterX(3937);
    printerImage.setDotsPerMeterY(3937);
    platform::dc::DrawDc printer(printerImage);
    const PageDecorationInput pageInput = job.ForPage(view, doc, printer, 2);
    EXPECT_EQ(pageInput.page, 2);
    EXPECT_TRUE(pageInput.landscape);
    EXPECT_EQ(pageInput.margins[0], 25);
    EXPECT_EQ(pageInput.sheet.paperWidth, 1169);
    EXPECT_EQ(pageInput.sheet.paperHeight, 827);
    EXPECT_EQ(pageInput.sheet.printableWidth, 1100);
    EXPECT_TRUE(pageInput.rotates.Header);
    EXPECT_EQ(pageInput.macros.pageNumber, 2);
    EXPECT_EQ(pageInput.macros.lastPageNumber, 3);
    EXPECT_EQ(pageInput.macros.reportPath, "C:\\r\\a.OUT");
    EXPECT_EQ(pageInput.macros.printTime, kPrintTime);
    // With no turned logo in the job, each page gets a null pointer rather than an empty image.
    EXPECT_EQ(pageInput.turnedLogo, nullptr);
}

}

namespace {

TEST_F(DecorationTest, FrameAndLogoFollowTheLoadedPage)
{
    const std::string logo = TestPaths::fixture("decoration/logo.png");
    // After the text of the page come its parameters, in a fixed order: a frame mode with its
    // command, then a logo mode with its command. Both modes are 1 here, so the report brings its
    // own frame and logo.
    const std::string page1 = "line one\n"
                              "Page End!!! Page Parameter\n 1\n"
                              "@Frame;Top=20;Bottom=20;Left=20;Right=20;BorderStyle=4;\n"
                              " 1\n@Logo;File=" + logo + ";Align=0;Valign=0;\n"
                              "NULL\nNULL\n9\n1\nfalse\n";
    // Frame mode -1 turns the frame off even when the settings want one. Logo mode 0 leaves the
    // logo to the settings.
    const std::string page2 = "line two\n"
                              "Page End!!! Page Parameter\n-1\n@Frame=0\n 0\n\n"
                              "@DefaultFont;Size=10.5;FontHeight=15;\nNULL\n9\n1\nfalse\n";
    const std::string folder = TestPaths::freshFolder("deco");
    TestPaths::writeBytes(folder + "/rkt0.tmp", page1 + page2);
    PageTables &pages = doc.GetPageTables();
    pages.BeginPass(1);
    pages.StartPage(0, 1);
    // The first argument is the byte offset of the page in the work file. Page 2 starts where
    // page1 ends, so the offset follows any change to that text.
    pages.StartPage(static_cast<long>(page1.size()), 2);
    pages.FinishPass();
    COrvinPageDoc::PageLinks links;
    // LoadPage stores the report's modes in these settings, and CPageDecoration reads them from
    // the same object. This link is how a loaded page changes what is drawn.
    links.settings = &app;
    links.workFilePath = platform::path::fromOsName(folder + "/rkt0.tmp");
    doc.SetPageLinks(links);

    app.frame.Switch = true;      // the report's own frame and its "off" win
    app.logo.Switch = false;
    app.logo.BitmapFile = logo;
    platform::dc::LayoutDc measure;
    measure.setMapMode(platform::dc::MapMode::LoEnglish);
    int top = 15, bottom = 15, left = 20, paper = 0, orientation = 0;
    bool endMarker = false;

    ASSERT_TRUE(doc.LoadPage(measure, 1, 900, top, bottom, left, paper, orientation, endMarker));
    EXPECT_EQ(app.reportFrameMode, 1);
    input.page = 1;
    {
        Sheet sheet;
        CPageDecoration(app, doc).DrawPage(*sheet.dc, input);
        const QImage &image = sheet.done();
        // Dashes of width 1 along the top edge at 20 mm (79).
        size_t dashes = 0;
        // A thin line may land a pixel off after rounding, so four rows are searched and the one
        // with the most dashes counts. A solid edge would give a single run.
        for (int row = px(79) - 1; row <= px(79) + 2; ++row)
            dashes = std::max(dashes, runsInRow(image, row, px(79), px(337)).size());
        EXPECT_GE(dashes, 10u);
        // The report's logo above the page's top margin (15 mm = 59): y = 59 - 39, x = 79 + 4.
        const QRgb green = image.pixel(px(83) + 10, px(20) + 10);
        // White paper has high green as well; the low red is what tells the logo from bare paper.
        EXPECT_GT(qGreen(green), 120);
        EXPECT_LT(qRed(green), 60);
    }

    // Loading page 2 replaces the modes of page 1. With the frame turned off by the report and the
    // logo switched off in the settings, the sheet must stay blank.
    ASSERT_TRUE(doc.LoadPage(measure, 2, 900, top, bottom, left, paper, orientation, endMarker));
    EXPECT_EQ(app.reportFrameMode, -1);
    EXPECT_EQ(app.reportLogoMode, 0);
    input.page = 2;
    {
        Sheet sheet;
        CPageDecoration(app, doc).DrawPage(*sheet.dc, input);
        EXPECT_TRUE(inkBox(sheet.done()).isNull());
    }
    // The page isn't loaded again: its logo mode is still 0, so changing the switch is enough for
    // the next drawing.
    app.logo.Switch = true; // the settings' logo, placed by the settings (centre, bottom)
    {
        Sheet sheet;
        CPageDecoration(app, doc).DrawPage(*sheet.dc, input);
        const QImage &image = sheet.done();
        // x = (79 + 337 - 394) / 2 = 11, y = 461 + 4: 100 x 10 mm.
        const QRgb green = image.pixel(px(11) + 20, px(465) + 10);
        // The logo is 100 mm or 394 units wide, more than the 258 between the margins, so centring
        // starts it left of the margin at 11. The sampled pixel lies 20 right of and 10 below its
        // corner.
        EXPECT_GT(qGreen(green), 120);
        EXPECT_LT(qRed(green), 60);
    }
}

}
