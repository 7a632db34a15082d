// Printing a laid-out report into a PDF file through a QPrinter: every
// page on its own paper, the decorations and macros, page ranges, the
// sticky-note pages, and the view's state before and after the job.
#include "LayoutGolden.h"

#include "viewer/layout/COrvinPageDoc.h"
#include "viewer/layout/COrvinPrinter.h"

#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/print/Printer.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::sjis::sj;

// Gives back what the tool wrote to standard output. The result is empty if the tool cannot be
// started or runs longer than a minute, so callers see a missing text or size and not an error;
// the exit code is not looked at.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Tests call this after the checks that need just the printer object, so those still run on a
// machine without the tools.
bool haveTools()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty()
           && !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

// Four pages: two A4 portrait, then two A3 landscape.
std::string mixedSource()
{
    // The first and third page breaks come from @f, the middle one from the second @Page, which
    // changes the paper and starts a new page as well. Each page's text begins with its own
    // number, so a line printed on the wrong page can be recognised.
    return sj(u8"@Page;Paper=A4;Orientation=1;\n"
              u8"一頁目の本文です\n"
              u8"@f;\n"
              u8"二頁目の本文です\n"
              u8"@Page;Paper=A3;Orientation=2;\n"
              u8"三頁目の本文です\n"
              u8"@f;\n"
              u8"四頁目の本文です\n");
}

// Counts both calls separately, so a test can tell a wait cursor that was never shown from one
// that was not taken back.
class CountingWait : public ILayoutProgress {
public:
    void BeginWaitCursor() override { ++begins; }
    void EndWaitCursor() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

// A test first calls LayOut, which writes the work file and fills the page tables, then Show,
// which puts one page into the view, and after that creates a COrvinPrinter from Links. The view,
// the document and the layout run share one settings object.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setMessageSink(&sink);
        // The last applied paper is global state that outlives a printer object. Without a reset
        // here and in TearDown, a test would depend on the paper of the one before it.
        ResetLastAppliedPaper();
        run.settings.defaultFont.SetFaceName(DefaultFaceName());
        run.settings.defaultFont.SetSize(15);
        // &PAGE and &PAGEALL are replaced while printing, so page 3 of 4 reads "3/4" in the
        // header.
        run.settings.header.Text = sj(u8"見出し &PAGE/&PAGEALL 頁");
        run.settings.header.Flag = 1;
        run.settings.header.Mode = 1;
        run.settings.header.Dy = -2;
        run.settings.footer.Text = "FOOT &DATE &TIME";
        run.settings.footer.Flag = 1;
        run.settings.footer.Dy = 2;
        run.settings.page.DmyPagePrint = 1;
        // The layout pass fills the page tables of this document directly, and that is how the
        // document knows where each page starts in the work file.
        run.links.pages = &doc.GetPageTables();
    }
    void TearDown() override
    {
        platform::setMessageSink(nullptr);
        ResetLastAppliedPaper();
    }

    void LayOut(const std::string &source)
    {
        run.run(source);
        // The document is linked after the run, when the work file has been written. It gets the
        // same settings object the layout used.
        COrvinPageDoc::PageLinks pageLinks;
        pageLinks.settings = &run.settings;
        pageLinks.workFilePath = run.links.workFilePath;
        doc.SetPageLinks(pageLinks);
    }

    // Shows a page as the page view does.
    void Show(int page)
    {
        platform::dc::LayoutDc dc;
        COrvinView &view = run.view;
        bool endMarker = false;
        // The margin array is ordered left, top, right, bottom, while LoadPage takes top, bottom,
        // left; hence the indices 1, 3, 0. Paper and orientation are written into the view here
        // and have to be there before CalcPageRect uses them.
        ASSERT_TRUE(doc.LoadPage(dc, page, view.m_pageRect.bottom - view.m_pageRect.top, view.m_margins[1],
                                 view.m_margins[3], view.m_margins[0], view.m_paperCode, view.m_orientation,
                                 endMarker));
        view.CalcPageRect(view.m_printableWidth, view.m_printableHeight, view.m_pageRect, view.m_paperCode,
                          view.m_orientation);
    }

    // The callbacks capture the fixture and record what the printer does to its surroundings.
    // Tests that need a dialog, rotation or PDF export add it to the returned copy before they
    // make the printer.
    COrvinPrinter::Links Links()
    {
        COrvinPrinter::Links links;
        links.view = &run.view;
        links.document = &doc;
        links.progress = &wait;
        links.reportPath = run.links.sourcePath;
        links.setPrinting = [this](bool on) { printingCalls.push_back(on); };
        links.updateView = [this] { ++updates; };
        return links;
    }

    // Prints into a fresh PDF file; returns its path.
    std::string PrintPdf(COrvinPrinter &printer, OrvinPrintInfo &info, bool *ok = nullptr)
    {
        const std::string path = TestPaths::freshFolder("print") + "/out.pdf";
        auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qprinter->setOutputFormat(QPrinter::PdfFormat);
        qprinter->setOutputFileName(QString::fromStdString(path));
        qprinter->setResolution(300);
        // The job always starts on A4 portrait. Any other size in the finished file was therefore
        // chosen by the printer for that page.
        qprinter->setPageSize(QPageSize(QPageSize::A4));
        qprinter->setPageOrientation(QPageLayout::Portrait);
        qprinter->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        platform::print::QtPrinterSource source(std::move(qprinter));
        const bool done = printer.Print(source, info);
        if (ok)
            *ok = done;
        return path;
    }

    // Page 0 asks for the text of the whole file. Page numbers count the sheets in the PDF, which
    // differ from the report's page numbers when a range or a selection is printed.
    static QString Text(const std::string &pdf, int page = 0)
    {
        QStringList args;
        if (page > 0)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        args << "-layout" << QString::fromStdString(pdf) << "-";
        return runTool("pdftotext", args);
    }

    // "WxH" in points of each page, rounded.
    static std::vector<std::string> Sizes(const std::string &pdf)
    {
        // pdfinfo lists the size of every page only when given a page range; the upper end of 100
        // is far above the page counts used here.
        const QString info = runTool("pdfinfo", {"-f", "1", "-l", "100", QString::fromStdString(pdf)});
        std::vector<std::string> sizes;
        const QRegularExpression re("Page +\\d+ size: +([0-9.]+) x ([0-9.]+)");
        for (auto it = re.globalMatch(info); it.hasNext();) {
            const auto m = it.next();
            // Rounding makes the sizes comparable as text: A4 is 595.28 by 841.89 points and
            // becomes "595x842".
            sizes.push_back(std::to_string(std::lround(m.captured(1).toDouble())) + "x"
                            + std::to_string(std::lround(m.captured(2).toDouble())));
        }
        return sizes;
    }

    static int PageCountOf(const std::string &pdf)
    {
        const QString info = runTool("pdfinfo", {QString::fromStdString(pdf)});
        const auto m = QRegularExpression("Pages: +(\\d+)").match(info);
        // Without a page count in the output, for example when the tool failed, the result is -1,
        // which no expected count can match.
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    platform::RecordingMessageSink sink;
    LayoutRun run;
    COrvinPageDoc doc;
    CountingWait wait;
    std::vector<bool> printingCalls;
    int updates = 0;
};

const std::string kA4 = "595x842";
const std::string kA3Landscape = "1191x842";

TEST_F(PrintTest, WholeReportOnMixedPapersWithDecorations)
{
    LayOut(mixedSource());
    ASSERT_EQ(doc.GetPageTables().PageCount(), 4);
    // Page 2 is neither the first nor the last page printed, so finding it again after the job
    // shows that the view was restored and not just left where printing stopped.
    Show(2);
    const int shownPaper = run.view.m_paperCode;
    ASSERT_EQ(shownPaper, 9);

    COrvinPrinter printer(Links());
    OrvinPrintInfo info;
    bool ok = false;
    const std::string pdf = PrintPdf(printer, info, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(printer.PrintedPages(), (std::vector<int>{1, 2, 3, 4}));
    if (!haveTools())
        GTEST_SKIP() << "poppler tools missing";
    ASSERT_EQ(PageCountOf(pdf), 4);
    EXPECT_EQ(Sizes(pdf), (std::vector<std::string>{kA4, kA4, kA3Landscape, kA3Landscape}));

    const char8_t *bodies[4] = {u8"一頁目の本文です", u8"二頁目の本文です", u8"三頁目の本文です",
                                u8"四頁目の本文です"};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        const QString text = Text(pdf, p);
        EXPECT_TRUE(text.contains(QString::fromUtf8(reinterpret_cast<const char *>(bodies[p - 1]))))
            << text.toStdString();
        // Header with the page's number and the last one, footer with the
        // print time.
        EXPECT_TRUE(text.contains(QString::fromUtf8(u8"見出し %1/4 頁").arg(p))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression("FOOT \\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}")))
            << text.toStdString();
        // The page index: the document page number on its own.
        EXPECT_TRUE(text.contains(QRegularExpression(QString("(^|\\s)%1(\\s|$)").arg(p)))) << text.toStdString();
        // No page may carry the text of another, which would happen if a page were drawn before
        // the next one was loaded or if two shared a sheet.
        for (int q = 1; q <= 4; ++q)
            if (q != p) {
                EXPECT_FALSE(text.contains(QString::fromUtf8(reinterpret_cast<const char *>(bodies[q - 1]))));
            }
    }

    // The job set the printing flag and cleared it; the view shows page 2
    // again on its own paper, and repaints without a layout pass.
    EXPECT_EQ(printingCalls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(printer.IsPrinting());
    EXPECT_EQ(doc.GetPageTables().currentPage, 2);
    EXPECT_EQ(run.view.m_paperCode, 9);
    EXPECT_EQ(run.view.m_orientation, 1);
    EXPECT_FALSE(run.view.m_layoutFlag);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(printer.StickyPages().empty());
    EXPECT_FALSE(printer.Job().has_value());
    // The last pair applied to the printer is A3 landscape.
    EXPECT_EQ(LastAppliedPaper().paperCode, 8);
    EXPECT_EQ(LastAppliedPaper().orientation, 2);

    // Renders the pages as images for viewing by eye when the environment variable names a folder.
    // Nothing is checked here.
    if (const char *dir = std::getenv("PRINT_PNG_DIR")) {
        runTool("pdftoppm", {"-r", "50", "-png", QString::fromStdString(pdf), QString::fromLocal8Bit(dir) + "/page"});
    }
}

TEST_F(PrintTest, PageRangeStartsOnItsOwnPaper)
{
    LayOut(mixedSource());
    Show(1);
    COrvinPrinter printer(Links());
    OrvinPrintInfo info;
    // The printer object starts on A4 and the shown page is A4 too, so the first sheet comes out
    // right only if the paper of page 3 is applied before that sheet begins.
    info.fromPage = 3;
    info.toPage = 4;
    const std::string pdf = PrintPdf(printer, info);
    EXPECT_EQ(printer.PrintedPages(), (std::vector<int>{3, 4}));
    if (!haveTools())
        GTEST_SKIP() << "poppler tools missing";
    EXPECT_EQ(Sizes(pdf), (std::vector<std::string>{kA3Landscape, kA3Landscape}));
    const QString text = Text(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8(u8"三頁目の本文です")));
    EXPECT_TRUE(text.contains(QString::fromUtf8(u8"四頁目の本文です")));
    EXPECT_FALSE(text.contains(QString::fromUtf8(u8"一頁目")));
    // The total stays that of the whole report, not the two pages of the range.
    EXPECT_TRUE(text.contains(QString::fromUtf8(u8"見出し 3/4 頁")));
}

TEST_F(PrintTest, SelectionPrintsTheStickyPagesOnly)
{
    LayOut(mixedSource());
    Show(1);
    doc.GetPageTables().SetSticky(2, true);
    doc.GetPageTables().SetSticky(4, true);
    COrvinPrinter printer(Links());
    OrvinPrintInfo info;
    info.selection = true;
    const std::string pdf = PrintPdf(printer, info);
    EXPECT_EQ(printer.PrintedPages(), (std::vector<int>{2, 4}));
    // For a selection the highest page is the number of sticky pages, here 2, although the last of
    // them is page 4 of the report.
    EXPECT_EQ(info.maxPage, 2);
    if (!haveTools())
        GTEST_SKIP() << "poppler tools missing";
    ASSERT_EQ(PageCountOf(pdf), 2);
    EXPECT_EQ(Sizes(pdf), (std::vector<std::string>{kA4, kA3Landscape}));
    // Header numbers are the pages' own.
    EXPECT_TRUE(Text(pdf, 1).contains(QString::fromUtf8(u8"二頁目の本文です")));
    EXPECT_TRUE(Text(pdf, 1).contains(QString::fromUtf8(u8"見出し 2/4 頁")));
    EXPECT_TRUE(Text(pdf, 2).contains(QString::fromUtf8(u8"四頁目の本文です")));
    EXPECT_TRUE(Text(pdf, 2).contains(QString::fromUtf8(u8"見出し 4/4 頁")));
}

TEST_F(PrintTest, SelectionWithoutStickyNotesPrintsTheShownPage)
{
    LayOut(mixedSource());
    Show(3);
    COrvinPrinter printer(Links());
    OrvinPrintInfo info;
    // With no sticky page set, the selection falls back to the page in the view. Page 3 is A3
    // landscape, so the paper has to follow it as well.
    info.selection = true;
    const std::string pdf = PrintPdf(printer, info);
    EXPECT_EQ(printer.PrintedPages(), (std::vector<int>{3}));
    EXPECT_EQ(doc.GetPageTables().currentPage, 3);
    EXPECT_EQ(run.view.m_paperCode, 8);
    if (!haveTools())
        GTEST_SKIP() << "poppler tools missing";
    EXPECT_EQ(Sizes(pdf), (std::vector<std::string>{kA3Landscape}));
    EXPECT_TRUE(Text(pdf).contains(QString::fromUtf8(u8"三頁目の本文です")));
}

// The dialog sees the selection text by whether a sticky page exists.
class RecordingDialog : public IPrintDialog {
public:
    // Keeps what the printer offered and writes the test's range into the job before answering,
    // also when the answer is a cancel.
    bool DoPrintDialog(QPrinter &, const PrintDialogSetup &setup, OrvinPrintInfo &info) override
    {
        seen = setup;
        info.fromPage = from;
        info.toPage = to;
        return answer;
    }
    PrintDialogSetup seen;
    int from = 1, to = 0;
    bool answer = true;
};

TEST_F(PrintTest, DialogTextsRangeAndCancel)
{
    LayOut(mixedSource());
    Show(1);
    RecordingDialog dialog;
    COrvinPrinter::Links links = Links();
    links.dialog = &dialog;
    {
        COrvinPrinter printer(links);
        OrvinPrintInfo info;
        dialog.answer = false;
        // Starts as true, so false can only come from the cancelled print call.
        bool ok = true;
        PrintPdf(printer, info, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(dialog.seen.selectionText, CurrentPageSelectionText());
        EXPECT_EQ(dialog.seen.minPage, 1);
        EXPECT_EQ(dialog.seen.maxPage, 4);
        EXPECT_TRUE(printer.PrintedPages().empty());
        // A cancel ends the job before the printing flag is touched, so there is no on and off
        // pair to find.
        EXPECT_TRUE(printingCalls.empty());
    }
    // The note is on page 3 while the range below names page 2. Printing page 2 shows that a
    // sticky page changes the text offered for the selection but does not override a chosen range.
    doc.GetPageTables().SetSticky(3, true);
    {
        COrvinPrinter printer(links);
        OrvinPrintInfo info;
        dialog.answer = true;
        dialog.from = 2;
        dialog.to = 2;
        PrintPdf(printer, info);
        EXPECT_EQ(dialog.seen.selectionText, StickySelectionText());
        EXPECT_TRUE(dialog.seen.hasStickyPage);
        EXPECT_EQ(printer.PrintedPages(), (std::vector<int>{2}));
    }
    EXPECT_EQ(DefaultSelectionText(), sj(u8"選択した部分(&S)"));
}

TEST_F(PrintTest, PrinterIsResetOnlyWhenAPaperChoiceIsInvolved)
{
    // (page paper, page orientation) -> reset, and what the printer gets
    // with the dialog's A4 portrait.
    struct Case {
        int paper, orientation;
        bool reset;
        int gotPaper, gotOrientation;
    };
    // The order of the rows matters, since each one starts from the paper the row before it
    // applied. A page without a choice needs a reset only after a page that had one: the fifth row
    // follows {8, 2} and goes back to 9 and 1, the sixth follows {0, 0} and needs nothing.
    const Case cases[] = {
        {0, 0, false, 0, 0}, // nothing chosen, nothing applied before
        {0, 0, false, 0, 0},
        {8, 2, true, 8, 2},
        {8, 2, true, 8, 2},
        {0, 0, true, 9, 1}, // back to the dialog's paper once
        {0, 0, false, 0, 0},
        {8, 0, true, 8, 1}, // the dialog's orientation fills in
        {0, 2, true, 9, 2},
    };
    COrvinPrinter printer(Links());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.paper) + "," + std::to_string(c.orientation));
        run.view.m_paperCode = c.paper;
        run.view.m_orientation = c.orientation;
        // Starting at -1 shows that both outputs are written even when no reset is needed; they
        // are then 0.
        int paper = -1, orientation = -1;
        EXPECT_EQ(printer.PrinterPaperFor(9, 1, paper, orientation), c.reset);
        EXPECT_EQ(paper, c.gotPaper);
        EXPECT_EQ(orientation, c.gotOrientation);
        // What is remembered is the page's own pair and not the filled-in one: after {8, 0} the
        // printer gets 8 and 1, but the record says 8 and 0.
        EXPECT_EQ(LastAppliedPaper().paperCode, c.paper);
        EXPECT_EQ(LastAppliedPaper().orientation, c.orientation);
    }
}

TEST_F(PrintTest, ReportWithoutPaperChoiceKeepsThePrintersPaper)
{
    LayOut(sj(u8"一頁目\n@f;\n二頁目\n"));
    Show(1);
    // Code 0 means that the report chose no paper. The sheets then stay on the A4 that PrintPdf
    // gave the printer.
    ASSERT_EQ(run.view.m_paperCode, 0);
    COrvinPrinter printer(Links());
    OrvinPrintInfo info;
    const std::string pdf = PrintPdf(printer, info);
    EXPECT_EQ(printer.PrintedPages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(LastAppliedPaper().paperCode, 0);
    if (!haveTools())
        GTEST_SKIP() << "poppler tools missing";
    EXPECT_EQ(Sizes(pdf), (std::vector<std::string>{kA4, kA4}));
}

TEST_F(PrintTest, BeginPreparesSelectionPreviewAndLogo)
{
    LayOut(mixedSource());
    Show(4);
    run.settings.logo.Switch = true;
    COrvinPrinter printer(Links());
    auto qprinter = std::make_unique<QPrinter>();
    OrvinPrintInfo info;
    // Calls the steps of a job one by one in the order prepare, begin, end, so the state between
    // them can be seen. Preparing sets the page limit and notes the shown page.
    ASSERT_TRUE(printer.OnPreparePrinting(*qprinter, info, nullptr));
    EXPECT_EQ(info.maxPage, 4);
    EXPECT_EQ(printer.ShownPage(), 4);
    info.preview = true;
    // Two preview pages have to fit before the end of the report: 4 - 2 + 1 = 3, so pages 3 and 4
    // are shown.
    info.previewPages = 2;
    printer.OnBeginPrinting(info, 1700000000);
    // A preview from the last page with two pages starts one earlier.
    EXPECT_EQ(info.currentPage, 3);
    EXPECT_EQ(info.maxPage, 4);
    EXPECT_EQ(printer.PrintTime(), 1700000000);
    // The job data exists from begin on and carries the time passed in, so a fixed number is
    // enough to check it.
    ASSERT_TRUE(printer.Job().has_value());
    EXPECT_EQ(printer.Job()->printTime, 1700000000);
    EXPECT_EQ(wait.begins, 1); // the logo is prepared with the wait cursor
    EXPECT_EQ(wait.ends, 1);
    EXPECT_TRUE(printer.IsPrinting());
    printer.OnEndPrinting(info);
    // A preview leaves the loaded page alone.
    EXPECT_EQ(doc.GetPageTables().currentPage, 4);
    EXPECT_FALSE(printer.IsPrinting());
}

}

namespace {

// xMin and yMin (points) of the first word of the page that holds the text.
bool WordBox(const std::string &pdf, int page, const QString &word, double &x, double &y)
{
    // Takes the first word that contains the text, because a Japanese sentence has no blanks and
    // comes out as one long word. The coordinates are in points from the top left corner, and x
    // and y stay as they were if nothing is found.
    const QString html = runTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page),
                                               QString::fromStdString(pdf), "-"});
    const QRegularExpression re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3).contains(word)) {
            x = m.captured(1).toDouble();
            y = m.captured(2).toDouble();
            return true;
        }
    }
    return false;
}

constexpr double kPointsPerMm = 72.0 / 25.4;

TEST_F(PrintTest, TurnedMarginsOnLandscapePagesAndTheSettingsFrame)
{
    // Four different values, so that a side taken from the wrong place shows up in the measured
    // positions. They are set before the layout so that it and the printing work with the same
    // margins.
    run.view.m_margins[0] = 30; // left
    run.view.m_margins[1] = 10; // top
    run.view.m_margins[2] = 20; // right
    run.view.m_margins[3] = 50; // bottom
    run.settings.frame.Switch = true;
    run.settings.frame.StartPage = 2;
    run.settings.frame.BorderWidth = "2";
    LayOut(mixedSource());
    Show(1);
    COrvinPrinter::Links links = Links();
    links.rotates.Margin = 1;
    COrvinPrinter printer(links);
    OrvinPrintInfo info;
    const std::string pdf = PrintPdf(printer, info);
    if (!haveTools())
        GTEST_SKIP() << "poppler tools missing";
    double x = 0, y = 0;
    // Portrait: the margins as they are (left 30 mm, top 10 mm).
    ASSERT_TRUE(WordBox(pdf, 1, QString::fromUtf8(u8"一頁目"), x, y));
    EXPECT_NEAR(x, 30 * kPointsPerMm, 3);
    EXPECT_NEAR(y, 10 * kPointsPerMm, 4);
    // Landscape with Rotate: left <- bottom (50 mm), top <- left (30 mm).
    ASSERT_TRUE(WordBox(pdf, 3, QString::fromUtf8(u8"三頁目"), x, y));
    EXPECT_NEAR(x, 50 * kPointsPerMm, 3);
    EXPECT_NEAR(y, 30 * kPointsPerMm, 4);

    // The settings frame from page 2 on: a line 15 mm below the sheet's top
    // edge (Top), none on page 1.
    const QString prefix = QString::fromStdString(TestPaths::freshFolder("png") + "/p");
    // At 72 dpi one pixel is one point, so positions in points can be used as pixel rows directly.
    runTool("pdftoppm", {"-r", "72", "-png", QString::fromStdString(pdf), prefix});
    // Counts dark pixels in a band of seven rows around the given one. Just the middle half of the
    // width is searched, which keeps the frame's vertical sides out of the count.
    auto darkRowsNear = [](const QImage &image, int row) {
        int dark = 0;
        for (int yy = row - 3; yy <= row + 3; ++yy)
            for (int xx = image.width() / 4; xx < image.width() * 3 / 4; ++xx)
                if (qGray(image.pixel(xx, yy)) < 128)
                    ++dark;
        return dark;
    };
    const QImage page1(prefix + "-1.png");
    const QImage page2(prefix + "-2.png");
    ASSERT_FALSE(page1.isNull());
    ASSERT_FALSE(page2.isNull());
    // 15 mm are 42.52 points, which rounds to row 43.
    const int frameRow = static_cast<int>(15 * kPointsPerMm + 0.5);
    EXPECT_EQ(darkRowsNear(page1, frameRow), 0);
    // The middle half of the page has about 297 columns, so an unbroken line gives at least that
    // many dark pixels; a third of the width, 198, leaves room for pale ones.
    EXPECT_GT(darkRowsNear(page2, frameRow), page2.width() / 3);
}

}

namespace {

TEST_F(PrintTest, PdfExportPreparesItsOwnDeviceForTheWorkFile)
{
    LayOut(mixedSource());
    Show(1);
    COrvinPrinter::Links links = Links();
    RecordingDialog dialog;
    links.dialog = &dialog;
    std::string seenPath;
    bool answer = false;
    // The answer is captured by reference, so changing the variable later makes the same printer
    // succeed on its second try.
    links.preparePdfPrintDc = [&](QPrinter &, OrvinPrintInfo &, const std::string &path) {
        seenPath = path;
        return answer;
    };
    COrvinPrinter printer(links);
    printer.SetPdfExport(true);
    QPrinter qprinter;
    OrvinPrintInfo info;
    // The device cannot be made: no printing, and no dialog either.
    EXPECT_FALSE(printer.OnPreparePrinting(qprinter, info, nullptr));
    // A dialog that was called would have recorded the report's 4 pages here; 0 is the untouched
    // starting value.
    EXPECT_EQ(dialog.seen.maxPage, 0);
    const std::string expected = platform::path::fromOsName(QDir::tempPath().toStdString()) + "/OrvinData.ps";
    EXPECT_EQ(seenPath, expected);
    EXPECT_EQ(COrvinPrinter::PdfWorkFilePath(), expected);
    answer = true;
    EXPECT_TRUE(printer.OnPreparePrinting(qprinter, info, nullptr));
}

}

namespace {

// The limits accept slight colour shifts from scaling but leave out edge pixels blended with
// white, and black text is not counted.
int redPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
                ++n;
        }
    return n;
}

TEST_F(PrintTest, LogoOnEveryPageAndTurnedOnLandscapePages)
{
    const std::string folder = TestPaths::freshFolder("logo");
    // The image has the same 10 to 1 shape as the 100 by 10 mm asked for below, so its printed
    // extent can be compared without any distortion.
    QImage logo(200, 20, QImage::Format_RGB32);
    logo.fill(QColor(255, 0, 0));
    ASSERT_TRUE(logo.save(QString::fromStdString(folder + "/logo.png")));
    run.settings.logo.Switch = true;
    run.settings.logo.BitmapFile = folder + "/logo.png";
    run.settings.logo.Width = 100; // millimetres, 10 high
    run.settings.logo.Height = 10;
    LayOut(mixedSource());
    Show(1);
    COrvinPrinter::Links links = Links();
    links.rotates.Logo = true;
    COrvinPrinter printer(links);
    OrvinPrintInfo info;
    const std::string pdf = PrintPdf(printer, info);
    if (!haveTools())
        GTEST_SKIP() << "poppler tools missing";
    const QString prefix = QString::fromStdString(TestPaths::freshFolder("png") + "/p");
    // Pages 1 and 3 are examined, one for each orientation.
    runTool("pdftoppm", {"-r", "36", "-png", QString::fromStdString(pdf), prefix});
    const QImage page1(prefix + "-1.png");
    const QImage page3(prefix + "-3.png");
    ASSERT_FALSE(page1.isNull());
    ASSERT_FALSE(page3.isNull());
    // 100 x 10 mm at 36 dpi: about 142 x 14 pixels, wide on the portrait
    // page and standing upright on the landscape page.
    auto extent = [](const QImage &image, int &w, int &h) {
        // The limits start outside the image so that the first red pixel sets all four. Without
        // one the width would come out negative, which is why the pixel counts are asserted before
        // this is used.
        int minX = image.width(), maxX = -1, minY = image.height(), maxY = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        w = maxX - minX + 1;
        h = maxY - minY + 1;
    };
    // The logo covers about 142 x 14 = 1988 pixels, so 1000 means that at least half of it is
    // really there.
    ASSERT_GT(redPixels(page1), 1000);
    ASSERT_GT(redPixels(page3), 1000);
    int w = 0, h = 0;
    extent(page1, w, h);
    EXPECT_NEAR(w, 142, 4);
    EXPECT_NEAR(h, 14, 3);
    // On the landscape page width and height have changed places, which a logo that was merely
    // moved would not show.
    extent(page3, w, h);
    EXPECT_NEAR(w, 14, 3);
    EXPECT_NEAR(h, 142, 4);
}

}
