/*
 * Loads single pages out of a paginated report's work file and checks what comes back: the text
 * lines, a linked list of page objects, tables with their text boxes, and the page settings. The
 * fixture copies a golden file, fills the page tables in one begin, start and finish pass, and
 * links settings and path, which has to happen before the first load. Load passes margins, paper
 * and orientation by reference, so a value one page leaves alone is still there for the next. Each
 * load replaces the page held before. The tests at the end build their own document, one of them
 * with a small handwritten work file.
 */
#include "viewer/layout/COrvinPageDoc.h"

#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/report/ReportSettings.h"
#include "viewer/typeset/CRKEquations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Expected texts are written here in UTF-8 but compared byte for byte with the Shift-JIS strings
// the loader returns, so a Japanese literal has to pass through this conversion first. ASCII
// literals are compared as they stand.
std::string U(const char8_t *utf8)
{
    return platform::sjis::fromUtf8(utf8);
}

// The golden work file of five pages and its page table.
class PageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setMessageSink(&sink);
        const std::string folder = TestPaths::freshFolder("pl");
        workFile = folder + "/rkt0.tmp";
        // The tests work on a copy, because one of them deletes the work file and the golden file
        // has to survive that.
        TestPaths::writeBytes(workFile, TestPaths::readBytes(TestPaths::fixture("pages/report.rkt")));
        std::ifstream offsets(TestPaths::fixture("pages/report.offsets"));
        doc.GetPageTables().BeginPass(1);
        // Each line of the offsets file holds three numbers. The page number is read to get past
        // it and not used further: pages are numbered by the order of the StartPage calls, so the
        // lines have to be in page order.
        int page = 0, offset = 0, before = 0;
        while (offsets >> page >> offset >> before)
            ASSERT_TRUE(doc.GetPageTables().StartPage(offset, before));
        doc.GetPageTables().FinishPass();
        COrvinPageDoc::PageLinks links;
        // The document writes page-end values into the fixture's own settings object, which is how
        // the tests can read them back after a load.
        links.settings = &settings;
        links.workFilePath = platform::path::fromOsName(workFile);
        doc.SetPageLinks(links);
    }
    // The sink is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed.
    void TearDown() override { platform::setMessageSink(nullptr); }

    // The six members after the page height are both input and output. A test that loads twice
    // starts the second load with what the first one left in them.
    bool Load(int page, int pageHeight = 1000)
    {
        return doc.LoadPage(dc, page, pageHeight, top, bottom, left, paper, orientation, endMarker);
    }
    // Flattens the linked list so that tests can index it; entry 0 is the page head. The pointers
    // are borrowed from the document and die with the next load, even one that is refused.
    std::vector<const PageObject *> Objects() const
    {
        std::vector<const PageObject *> out;
        for (const PageObject *o = doc.GetPageHead(); o; o = o->next.get())
            out.push_back(o);
        return out;
    }

    platform::RecordingMessageSink sink;
    platform::dc::LayoutDc dc;
    ReportSettings settings;
    COrvinPageDoc doc;
    std::string workFile;
    // Starting values that the page records may replace. An expectation of 15 or 20 for a margin
    // therefore means that the page left it alone.
    int top = 15, bottom = 15, left = 20, paper = 0, orientation = 0;
    bool endMarker = true;
};

}

TEST_F(PageLoaderTest, PageOfLinesShapesAndATextBox)
{
    ASSERT_EQ(doc.GetPageTables().PageCount(), 5);
    ASSERT_TRUE(Load(1));
    const std::vector<std::string> expected = {
        U(u8"見出しの前の行"),
        U(u8"1 概要"),
        U(u8"本文の一行目    タブ"), // Tab 4: four blanks
        U(u8"ゴシックの行"),
        "@DefaultFont;Size=10.5;FontHeight=15;",
        U(u8"@Graph は本文の行"),      // laid out as text, loads as text
        "Page End!!! Page Parameter",  // so does this one
        U(u8"最後の本文行"),
    };
    EXPECT_EQ(doc.GetPageLines(), expected);
    // Just the heading and the line with its own font are listed here. The other body lines carry
    // no object text, so this list is shorter than the page lines.
    EXPECT_EQ(doc.GetObjectTexts(), (std::vector<std::string>{U(u8"1 概要"), U(u8"ゴシックの行")}));
    EXPECT_EQ(doc.GetPageTables().currentPage, 1);
    EXPECT_EQ(doc.GetPageKind(), kPageNormal);

    auto objects = Objects();
    ASSERT_EQ(objects.size(), 8u);
    EXPECT_EQ(objects[0]->kind, kObjectPageHead);
    EXPECT_EQ(objects[0]->text, "NULL\n");

    const PageObject &title = *objects[1];
    EXPECT_EQ(title.kind, kObjectFontText);
    // Line numbers count from 1 in the page's text lines: the heading is the second line, the font
    // line the fourth and the @DefaultFont line the fifth.
    EXPECT_EQ(title.lineId, 2);
    EXPECT_EQ(title.rows, 1);
    EXPECT_EQ(title.faceName, U(u8"ＭＳ 明朝"));
    EXPECT_EQ(title.y, 16);
    EXPECT_EQ(title.height, 19);

    const PageObject &font = *objects[2];
    EXPECT_EQ(font.kind, kObjectFontText);
    EXPECT_EQ(font.lineId, 4);
    EXPECT_EQ(font.faceName, U(u8"ＭＳ ゴシック"));
    EXPECT_EQ(font.underline, 1);
    EXPECT_EQ(font.x, 20);
    EXPECT_EQ(font.y, 50);
    EXPECT_EQ(font.interval, 2);

    const PageObject &box = *objects[3];
    EXPECT_EQ(box.kind, kObjectTextbox);
    // A placed text box belongs to no text line, which is marked by -1 instead of a line number.
    EXPECT_EQ(box.lineId, -1);
    EXPECT_EQ(box.width, 60);
    EXPECT_EQ(box.boxHeight, 20);
    EXPECT_EQ(box.faceName, U(u8"ＭＳ ゴシック"));
    EXPECT_EQ(box.text, U(u8"箱の中の{@Color=red;赤い}文字\\n二行目"));
    EXPECT_EQ(box.height, 15);
    EXPECT_EQ(box.advance, 8);
    // y = 67 hundredths of an inch = 17.018 mm, truncated, plus 15.
    EXPECT_EQ(box.y, 32);
    EXPECT_EQ(box.x, 10);

    const PageObject &rect = *objects[4];
    EXPECT_EQ(rect.kind, kObjectBox);
    EXPECT_EQ(rect.x, 10);
    EXPECT_EQ(rect.y, 100);
    EXPECT_EQ(rect.width, 40); // BorderStyle and BorderWidth come first
    EXPECT_EQ(rect.boxHeight, 20);
    EXPECT_EQ(rect.borderStyle, 1);
    EXPECT_DOUBLE_EQ(rect.borderWidth, 1.5);

    const PageObject &line = *objects[5];
    EXPECT_EQ(line.kind, kObjectLine);
    EXPECT_EQ(line.width, 80);
    EXPECT_EQ(line.boxHeight, 0);
    EXPECT_EQ(line.borderStyle, 4);

    const PageObject &circle = *objects[6];
    EXPECT_EQ(circle.kind, kObjectCircle);
    EXPECT_EQ(circle.x, 120);
    EXPECT_EQ(circle.width, 30);
    EXPECT_EQ(circle.borderStyle, 2);
    EXPECT_DOUBLE_EQ(circle.borderWidth, 2.0);

    const PageObject &defaultFont = *objects[7];
    EXPECT_EQ(defaultFont.kind, kObjectPageHead);
    EXPECT_EQ(defaultFont.lineId, 5);
    EXPECT_EQ(defaultFont.text, "@DefaultFont;Size=10.5;FontHeight=15;");

    // The page-end record.
    EXPECT_EQ(settings.reportFrameMode, 1);
    EXPECT_EQ(settings.reportFrameText, "@Frame;Top=10;\n");
    // The mode and the text are separate results: a logo mode of 0 still comes with the logo's
    // text line.
    EXPECT_EQ(settings.reportLogoMode, 0);
    EXPECT_EQ(settings.reportLogoText, "@Logo;File=x.bmp;\n");
    EXPECT_EQ(top, 12);
    EXPECT_EQ(bottom, 15);
    EXPECT_EQ(left, 20); // LeftMargin=0 leaves it
    EXPECT_EQ(settings.page.Line, 50);
    EXPECT_EQ(settings.header.Text, U(u8"頭"));
    EXPECT_EQ(settings.header.Mode, 2);
    EXPECT_EQ(paper, 9);
    EXPECT_EQ(orientation, 1);
    // The fixture starts this at true, so false proves that the page's record was read.
    EXPECT_FALSE(endMarker);
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(PageLoaderTest, EquationsRuledBlockAndFigures)
{
    ASSERT_TRUE(Load(2));
    const std::vector<std::string> expected = {
        U(u8"式の前の行"), " ", " ", " ",
        U(u8"┌─┬─┐"), U(u8"│あ│い│"), U(u8"└─┴─┘"),
        " ", " ", " ",
        U(u8"図の下の行"),
        " ", " ",
    };
    EXPECT_EQ(doc.GetPageLines(), expected);
    EXPECT_EQ(doc.GetObjectTexts(), (std::vector<std::string>{U(u8"┌─┬─┐"), U(u8"│あ│い│"), U(u8"└─┴─┘")}));

    auto objects = Objects();
    ASSERT_EQ(objects.size(), 8u);
    EXPECT_EQ(objects[0]->text, "@DefaultFont;Size=10.5;FontHeight=15;\n");

    // Three equation lines tied to the block's line, stacked by their rows.
    const std::string block = "@equation_Begin;Size=14;fontheight=20;fonthaba=13;leftmargin=30;Top=-40;ExternalLeading=5";
    // The null entry stands for the plain text line, which needs the Shift-JIS conversion and is
    // put in by the loop below.
    const char *equations[3] = {"x^{2}+y^{2}=r^{2}", nullptr, "@frac{a}{b}"};
    const std::string plain = U(u8"@@@@@平文の式行");
    int rows = 0;
    for (int j = 0; j < 3; ++j) {
        const PageObject &eq = *objects[1 + j];
        const std::string line = equations[j] ? equations[j] : plain;
        EXPECT_EQ(eq.kind, kObjectEquation);
        EXPECT_EQ(eq.lineId, 2);
        EXPECT_EQ(eq.fileName, line);
        EXPECT_EQ(eq.text, block);
        EXPECT_EQ(eq.height, 20);
        EXPECT_EQ(eq.advance, 13);
        EXPECT_EQ(eq.interval, 5);
        EXPECT_EQ(eq.x, 30);
        // The expected row count comes from the measuring function itself, so the test does not
        // depend on how wide the installed fonts happen to be.
        EXPECT_EQ(eq.rows, CountEquationLines(dc, line, 20, U(u8"ＭＳ 明朝"), 5));
        // Each equation starts below the rows of those before it, plus one interval of 5 per line.
        // If the first two take one row each, the three tops are -40, -65 and -90.
        EXPECT_EQ(eq.y, -40 - rows * 20 - 5 * j);
        rows += eq.rows;
    }
    EXPECT_GE(objects[3]->rows, 2); // a fraction takes two lines of 20

    const PageObject &ruled = *objects[4];
    EXPECT_EQ(ruled.kind, kObjectRuledBlock);
    EXPECT_EQ(ruled.lineId, 2);
    EXPECT_EQ(ruled.rows, 3);
    EXPECT_EQ(ruled.faceName, U(u8"ＭＳ ゴシック"));
    EXPECT_EQ(ruled.y, 150);
    EXPECT_EQ(ruled.interval, 3);

    const PageObject &flowing = *objects[5];
    EXPECT_EQ(flowing.kind, kObjectDxfFigure);
    EXPECT_EQ(flowing.lineId, 5);
    EXPECT_EQ(flowing.rows, 3);
    EXPECT_EQ(flowing.fileName, "figure.dxf");
    EXPECT_EQ(flowing.align, 0);
    EXPECT_EQ(flowing.y, 210);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(flowing.penWidths[i], DxfPenWidth(settings.dxf.Color[i]));

    const PageObject &placed = *objects[6];
    EXPECT_EQ(placed.kind, kObjectImageFigure);
    EXPECT_EQ(placed.rows, -1);
    EXPECT_EQ(placed.lineId, 8); // NextPos=1: the next text line
    EXPECT_EQ(placed.fileName, "photo.png");
    EXPECT_EQ(placed.x, 10);
    EXPECT_EQ(placed.y, 300);
    EXPECT_EQ(placed.width, 200);
    EXPECT_EQ(placed.boxHeight, 100);
    EXPECT_EQ(placed.align, 1);
    EXPECT_EQ(placed.verticalAlign, 2);
    EXPECT_EQ(placed.drawMode, settings.dxf.DrawMode);
    // Pen 1 has a width given by the figure itself, while pen 0 still gets the one derived from
    // the settings. The settings fill the whole array and the figure overrides single entries.
    EXPECT_EQ(placed.penWidths[1], 35);
    EXPECT_EQ(placed.penWidths[0], DxfPenWidth(settings.dxf.Color[0]));
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix.
    EXPECT_EQ(placed.text.rfind("@Grap_NEW=photo.png;Top=300;", 0), 0u);

    // "overflow" in a name does not make the figure take the page.
    const PageObject &named = *objects[7];
    EXPECT_EQ(named.kind, kObjectDxfFigure);
    EXPECT_EQ(named.rows, 2);
    EXPECT_EQ(named.lineId, 9);

    EXPECT_EQ(settings.reportFrameMode, -1);
    EXPECT_EQ(settings.reportFrameText, "@Frame=0\n");
    EXPECT_EQ(settings.reportLogoMode, 1);
    EXPECT_EQ(bottom, 25);
    EXPECT_EQ(top, 15); // TopMargin=-3 leaves it
    EXPECT_EQ(paper, 8);
    EXPECT_EQ(orientation, 2);
    EXPECT_TRUE(endMarker);
}

TEST_F(PageLoaderTest, TablesAndTheirBoxes)
{
    // Has to be set before the load: the last figure of this page takes as many rows as the page
    // has lines, which gives the 7 blank lines expected below. The figure before it is sized by
    // the page height passed to Load instead.
    settings.page.Line = 7;
    ASSERT_TRUE(Load(3, 100));
    std::vector<std::string> expected = {U(u8"残りの行"), "@Chart_End", ";Size=12;"};
    expected.insert(expected.end(), 5 + 7, " ");
    EXPECT_EQ(doc.GetPageLines(), expected);

    auto objects = Objects();
    ASSERT_EQ(objects.size(), 6u);
    const PageObject &table = *objects[1];
    EXPECT_EQ(table.kind, kObjectTable);
    EXPECT_EQ(table.lineId, 1);
    EXPECT_EQ(table.flowMode, 1);
    EXPECT_EQ(table.rows, 4);
    EXPECT_EQ(table.tableIndex, 0);
    EXPECT_EQ(table.faceName, U(u8"ＭＳ ゴシック"));
    EXPECT_EQ(table.caption, U(u8"表の題"));
    EXPECT_EQ(table.captionPosition, "bottom");
    EXPECT_EQ(table.verticalRuleWidths, "0:1.0,3:0.5");
    EXPECT_EQ(table.verticalAlign, 1);
    EXPECT_EQ(table.outerRuleWidth, 1); // 0.5 pt
    EXPECT_EQ(table.innerRuleWidth, 0); // 0.25 pt
    EXPECT_EQ(table.rowRuleWidths, (std::vector<std::string>{"1.5", "", "0.75", "", ""}));
    ASSERT_EQ(table.ruleRecords.size(), 3u);
    EXPECT_EQ(table.ruleRecords[0].rowLine, 0);
    EXPECT_EQ(table.ruleRecords[1].rowLine, 2);
    EXPECT_EQ(table.ruleRecords[2].rowLine, 3);
    // Row kind 2: every vertical rule, none below.
    const RuleFlags &kind2 = table.ruleRecords[1].flags;
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ(kind2[2 * k], 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(kind2[2 * k + 1], 0);
    // Row kind 4 leaving out 2 and 3: the rule at boundary 1 and below column 1.
    const RuleFlags &kind4 = table.ruleRecords[2].flags;
    EXPECT_EQ(kind4[0], 1);
    EXPECT_EQ(kind4[1], 1);
    EXPECT_EQ(kind4[2], 0);
    EXPECT_EQ(kind4[3], 0);
    EXPECT_EQ(kind4[4], 1);

    ASSERT_EQ(doc.GetTables().size(), 2u);
    EXPECT_EQ(doc.GetTables()[0].columns, 3);
    EXPECT_EQ(doc.GetTables()[0].ruleMode, 3);
    EXPECT_EQ(doc.GetTables()[0].widths, (std::vector<int>{4, 6, 8}));

    const auto &boxes = doc.GetTextboxLists();
    // The text boxes of all tables on the page share one list of rows. A caption takes an entry in
    // front of its table's rows, and a table without a caption adds none, so the placed table's
    // row is found at index 5.
    ASSERT_EQ(boxes.size(), 1u + 4u + 1u); // caption, four rows, the placed table's row
    ASSERT_EQ(boxes[0].size(), 1u);
    EXPECT_EQ(boxes[0][0]->GetText(), U(u8"表の題"));
    EXPECT_EQ(boxes[0][0]->m_verticalAlign, 1);
    ASSERT_EQ(boxes[1].size(), 3u);
    EXPECT_EQ(boxes[1][0]->GetText(), U(u8"名前"));
    EXPECT_EQ(boxes[1][2]->GetText(), U(u8"備考"));
    // Four half-width characters of half the row height 16; the row pitch 22.
    EXPECT_EQ(boxes[1][0]->GetRect(), (LogRect{0, 0, 32, -22}));
    EXPECT_EQ(boxes[1][0]->GetMargins()[0], 3);
    EXPECT_EQ(boxes[1][0]->GetMargins()[1], 0);
    EXPECT_EQ(boxes[1][0]->m_verticalAlign, 1);
    ASSERT_EQ(boxes[2].size(), 3u);
    EXPECT_EQ(boxes[2][0]->GetText(), U(u8"あ"));
    // An empty cell keeps its place in the row as a null pointer, so the index is still the column
    // number. Code that walks a row has to test for null.
    EXPECT_EQ(boxes[2][2], nullptr); // an empty cell
    ASSERT_EQ(boxes[3].size(), 3u);
    EXPECT_EQ(boxes[3][0]->GetText(), U(u8"い"));
    EXPECT_TRUE(boxes[4].empty()); // row kind 9 has no cells

    const PageObject &placed = *objects[2];
    EXPECT_EQ(placed.kind, kObjectTable);
    EXPECT_EQ(placed.flowMode, 0);
    EXPECT_EQ(placed.lineId, 1);
    EXPECT_EQ(placed.tableIndex, 1);
    EXPECT_TRUE(placed.caption.empty());
    EXPECT_TRUE(placed.ruleRecords.empty());
    ASSERT_EQ(boxes[5].size(), 2u);
    EXPECT_EQ(boxes[5][1]->GetText(), "B");

    // The line without "Text=" keeps the page loadable.
    const PageObject &font = *objects[3];
    EXPECT_EQ(font.kind, kObjectFontText);
    EXPECT_EQ(font.lineId, 3);
    EXPECT_EQ(font.height, 24);
    EXPECT_TRUE(sink.entries.empty());

    const PageObject &flow = *objects[4];
    EXPECT_EQ(flow.rows, 5); // page height 100 over 15 + 5
    EXPECT_EQ(flow.lineId, 4);
    const PageObject &lineOver = *objects[5];
    EXPECT_EQ(lineOver.rows, 7);
    EXPECT_EQ(lineOver.lineId, 9);
}

TEST_F(PageLoaderTest, ContentsAndTitlePages)
{
    ASSERT_TRUE(Load(4));
    EXPECT_EQ(doc.GetPageKind(), kPageContents);
    EXPECT_EQ(doc.GetPageLines(), (std::vector<std::string>{"@Contents_Begin;beginLine=1;endLine=3;",
                                                             U(u8"@Head=目  次;\n"), U(u8"1 概要.....1\n"),
                                                             "@Contents_End;\n", "nPageSize=9;nOrientation=1;\n"}));
    EXPECT_EQ(paper, 9);

    // The last page runs to the file's end.
    ASSERT_TRUE(Load(5));
    EXPECT_EQ(doc.GetPageKind(), kPageTitle);
    EXPECT_EQ(doc.GetPageTables().titlePageLine, 34);
    EXPECT_EQ(doc.GetPageLines(), (std::vector<std::string>{U(u8"表題"), U(u8"副題の行")}));
    // The member still held 9 from page 4, so 0 shows that a load resets the paper instead of
    // keeping the last page's choice.
    EXPECT_EQ(paper, 0);
    EXPECT_EQ(Objects().size(), 2u);
}

TEST_F(PageLoaderTest, OnlyTheCurrentPageStaysInMemory)
{
    ASSERT_TRUE(Load(3, 100));
    EXPECT_FALSE(doc.GetTextboxLists().empty());
    ASSERT_TRUE(Load(1));
    EXPECT_TRUE(doc.GetTextboxLists().empty());
    EXPECT_TRUE(doc.GetTables().empty());
    EXPECT_EQ(doc.GetPageLines().size(), 8u);
    EXPECT_EQ(Objects().size(), 8u);
    // Loading the page that is already shown must replace it too. Sixteen lines here would mean
    // that the second load was appended to the first.
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(doc.GetPageLines().size(), 8u);
    EXPECT_EQ(Objects().size(), 8u);
}

TEST_F(PageLoaderTest, RefusedPages)
{
    ASSERT_TRUE(Load(1));
    // The table has five pages, so 0 and 6 are the nearest numbers outside it; the others are far
    // off or negative. A refused load still frees the old page but leaves the current page number
    // at 1.
    for (int page : {0, 6, 8000, -1, 7999}) {
        EXPECT_FALSE(Load(page)) << page;
        EXPECT_EQ(doc.GetPageHead(), nullptr) << page; // the previous page is freed
        EXPECT_EQ(doc.GetPageTables().currentPage, 1);
    }
    // A negative offset marks a page that cannot be loaded, although its number is within the page
    // count.
    doc.GetPageTables().SetPageOffset(2, -1);
    EXPECT_FALSE(Load(2));
    // The offset of page 1 is still good, so the missing file alone causes this refusal.
    std::remove(workFile.c_str());
    EXPECT_FALSE(Load(1));
}

TEST(PageLoader, ExpandsTabsToTabBlanksEach)
{
    // A tab becomes a fixed number of blanks and does not advance to the next tab stop: after "a",
    // a stop at column 4 would add three blanks, but four are expected.
    EXPECT_EQ(COrvinPageDoc::ExpandTabs("a\tb", 4), "a    b");
    EXPECT_EQ(COrvinPageDoc::ExpandTabs("\t\tx", 2), "    x");
    EXPECT_EQ(COrvinPageDoc::ExpandTabs("abc", 8), "abc");
    // A huge Tab setting cannot grow a line past the line buffer.
    EXPECT_EQ(COrvinPageDoc::ExpandTabs("a\tb", 1 << 30).size(), 8191u);
}

TEST(PageLoader, PageParametersKeepAbsentAndNonPositiveMargins)
{
    COrvinPageDoc doc;
    int top = 15, bottom = 15, left = 20;
    // TopMargin is absent, BottomMargin is 0 and LeftMargin is 30, so only the left margin may
    // change.
    doc.ApplyPageParameters("@DefaultPage;Line=40;LineSpace=3;CharSpace=1;FooterAlign=center;BottomMargin=0;LeftMargin=30;",
                            top, bottom, left);
    EXPECT_EQ(top, 15);
    EXPECT_EQ(bottom, 15);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(doc.Settings().page.Line, 40);
    EXPECT_EQ(doc.Settings().page.Dy, 3);
    EXPECT_EQ(doc.Settings().page.Dx, 1);
    EXPECT_EQ(doc.Settings().footer.Mode, 1);
    // Only FooterAlign was given, so the header's mode is compared with that of a freshly made
    // settings object.
    EXPECT_EQ(doc.Settings().header.Mode, HeaderFooterSettings{}.Mode);
}

TEST(PageLoader, RecordsThatDoNotMatchTheirFormatLoadAsText)
{
    const std::string folder = TestPaths::freshFolder("pt");
    const std::string path = folder + "/rkt1.tmp";
    // A heading line of the report that reads like a page-end record, a
    // figure line without a name, a ruled block at the end of the file.
    const std::string text = "Page End!!! Page Parameter\n"
                             "@Grap\n"
                             "@Textbox;Top=-3;Left=;TEXT=abc\n"
                             "x=254;y=254;height=15;external=0;interval=0;viewsize3=8\n"
                             "@Hyou_Begin;\n"
                             "x=0;y=0;height=15;external=0;interval=0\n";
    TestPaths::writeBytes(path, text);
    COrvinPageDoc doc;
    COrvinPageDoc::PageLinks links;
    links.workFilePath = platform::path::fromOsName(path);
    doc.SetPageLinks(links);
    doc.GetPageTables().BeginPass(1);
    // One page starting at offset 0 makes the loader read the whole text as page 1.
    doc.GetPageTables().StartPage(0, 1);
    doc.GetPageTables().FinishPass();
    platform::dc::LayoutDc dc;
    int top = 15, bottom = 15, left = 20, paper = 0, orientation = 0;
    bool endMarker = false;
    ASSERT_TRUE(doc.LoadPage(dc, 1, 1000, top, bottom, left, paper, orientation, endMarker));
    EXPECT_EQ(doc.GetPageLines(), (std::vector<std::string>{"Page End!!! Page Parameter", "@Grap"}));
    const PageObject *box = doc.GetPageHead()->next.get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, kObjectTextbox);
    EXPECT_EQ(box->text, "abc");
    // The position record gives the base in hundredths of an inch, and the box's own Top is added
    // after the conversion to millimetres: 64 - 3 = 61.
    EXPECT_EQ(box->y, 64 - 3); // 254 = 64.516 mm, truncated
    EXPECT_EQ(box->x, 64);     // an empty Left keeps the position record's x
    EXPECT_EQ(box->next, nullptr); // the ruled block had no lines
}
