// Printing in the running viewer: the print command through its dialog,
// the print preview, and "-p"/"-pt" from the command line, into PDF files
// read back with poppler-utils (pages, paper sizes, text, frame and header).
#include "OrvinPdfTools.h"
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinPrinter.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/COrvinPreviewWindow.h"

#include "platform/print/Printer.h"

#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace orvintest;

namespace {

// Runs the viewer's print paths with functions in place of the user and a PDF file in place of
// paper. The fixture selects a printer that writes a PDF, and a test then starts the viewer on a
// small report. Commands go through trigger(), where the replaced dialog or preview runner acts
// and returns a result; the command-line switches are judged by what start() and Finish() return.
// The checks then read the PDF, the view's state and the messages gathered in sink.entries. The
// printer has to be selected before anything prints, and the file read only afterwards.
const std::string kA4 = "595x842";
// Width by height in points: 420 mm gives 1191 and 297 mm gives 842. The height equals that of an
// upright A4, so only the width tells the two sheets apart.
const std::string kA3Landscape = "1191x842";

class OrvinWindowPrint : public OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        // Done before and after each test, so that no test starts from the paper an earlier one
        // applied.
        ResetLastAppliedPaper();
    }
    void TearDown() override
    {
        OrvinWindowTest::TearDown();
        // The selection is a plain pointer to an object the fixture owns, so it is cleared here,
        // before the fixture's members are destroyed.
        platform::print::setSelectedPrinter(nullptr);
        ResetLastAppliedPaper();
    }

    // A printer that writes a PDF file, installed as the selected printer.
    std::string usePdfPrinter(QPageSize::PageSizeId paper = QPageSize::A4)
    {
        const std::string path = TestPaths::freshFolder("printed") + "/out.pdf";
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        printer->setPageSize(QPageSize(paper));
        printer->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        // A second call in one test destroys the earlier source here, so the new one must be
        // selected before anything prints.
        pdfPrinter = std::make_unique<platform::print::QtPrinterSource>(std::move(printer));
        platform::print::setSelectedPrinter(pdfPrinter.get());
        return path;
    }

    // Settings with a header, a footer and the page index, in an INI folder.
    std::string settingsSwitch()
    {
        // &PAGE and &PAGEALL let the tests read the numbering back from the PDF: page 2 of the
        // four-page report is headed "見出し 2/4". The folder follows "-ini" directly, without a
        // space.
        const std::string folder = TestPaths::freshFolder("ini");
        TestPaths::writeBytes(folder + "/Orvin.ini",
                              sj(u8"[ﾍｯﾀﾞ]\r\nFlag=1\r\nMode=1\r\nDy=-2\r\nText=見出し &PAGE/&PAGEALL\r\n"
                                 u8"[ﾌｯﾀ]\r\nFlag=1\r\nMode=0\r\nDy=2\r\nText=FOOT &FILE\r\n"
                                 u8"[Page]\r\nLine=60\r\nWidth=132\r\nDmyPagePrint=1\r\n"));
        return "-ini" + platform::path::fromOsName(folder);
    }

    // Four pages: two A4 portrait, then two A3 landscape, framed.
    std::string mixedReport()
    {
        // A @Page line holds until the next one, so pages two and four name no paper yet come out
        // as A4 and A3 landscape. Each sheet thus has two pages, and a range of 2 to 3 crosses the
        // change of paper.
        return writeReport("mixed.OUT", sj(u8"@Frame;\n@Page;Paper=A4;Orientation=1;\n一頁目の本文です\n@f;\n"
                                           u8"二頁目の本文です\n@Page;Paper=A3;Orientation=2;\n三頁目の本文です\n@f;\n"
                                           u8"四頁目の本文です\n"));
    }

    void trigger(unsigned command)
    {
        // The enabled state checked below is only current after this update.
        frame().UpdateCommandStates();
        QAction *action = frame().CommandAction(command);
        // A failed assertion here leaves only this helper; the calling test goes on and its own
        // checks then fail as well.
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        QApplication::processEvents();
    }

    // Owns the source that the global selection points to, so it has to live as long as the
    // selection.
    std::unique_ptr<platform::print::QtPrinterSource> pdfPrinter;
};

// Dark pixels in a band of rows, over the sheet (not the grey around it).
int inkRows(const QImage &image, int top, int bottom)
{
    // The threshold of 60 is stricter than the 128 in inkIn, which keeps the grey around the sheet
    // out of the count. The bottom row is excluded, and a band reaching past the image is cut to
    // it.
    int n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 60)
                ++n;
    return n;
}

// Dark pixels in a band of columns and rows.
int inkIn(const QImage &image, int left, int right, int top, int bottom)
{
    // Right and bottom are excluded, so a call with x and x + 1 tests a single column. The
    // threshold of 128 also counts strokes that smoothing has lightened at low resolution.
    int n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

}

TEST_F(OrvinWindowPrint, PrintCommandPrintsTheRangeChosenInTheDialogWithItsDecoration)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils or qpdf is not installed";
    const std::string pdf = usePdfPrinter();
    ASSERT_TRUE(start({settingsSwitch(), mixedReport()}));
    ASSERT_EQ(app().Document()->GetPageTables().PageCount(), 4);
    grabWidget(*frame().PageView()->viewport(), "print-screen-page1");
    const int shownPaper = app().StandardView()->m_paperCode;

    QString selectionText;
    bool sawRange = false;
    // Takes the place of the dialog's modal loop: it gets the finished dialog, sets it as a user
    // would, and its return value counts as the user's answer.
    program->Printing().DialogRunner().exec = [&](COrvinPrintDialog &dialog) {
        dialog.show();
        // The button marked ">>" unfolds the options, so that the screenshot shows the range
        // choices.
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text().contains(">>"))
                button->click();
        QApplication::processEvents();
        grabWidget(dialog, "print-dialog");
        for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
            if (button->objectName() == "printSelection")
                selectionText = button->text();
        // The limits come from the report's four pages, so a user cannot ask for a page beyond
        // them.
        sawRange = dialog.minPage() == 1 && dialog.maxPage() == 4;
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        dialog.setFromTo(2, 3);
        dialog.hide();
        return int(QDialog::Accepted);
    };
    trigger(OrvinCommand::FilePrint);
    // The dialog's selection choice is relabelled as the current page, which is what it prints.
    EXPECT_EQ(selectionText, qs(u8"現在のページ(&S)"));
    EXPECT_TRUE(sawRange);

    keepForLooking(pdf, "print-range.pdf");
    ASSERT_EQ(pdfPageCount(pdf), 2);
    EXPECT_EQ(pdfPageSizes(pdf), (std::vector<std::string>{kA4, kA3Landscape}));
    // The first sheet of the file is the report's page 2. Its header must read 2/4, the number
    // within the report, and not 1/2, the place within the printed range.
    const QString first = pdfText(pdf, 1);
    EXPECT_TRUE(first.contains(qs(u8"二頁目"))) << first.toStdString();
    EXPECT_TRUE(first.contains(qs(u8"見出し 2/4"))) << first.toStdString();
    EXPECT_TRUE(first.contains("FOOT ")) << first.toStdString();
    EXPECT_TRUE(pdfText(pdf, 2).contains(qs(u8"三頁目")));
    // The frame 10 mm inside the paper's left edge (20 pixels at 50 dpi).
    const QImage page = pdfPageImage(pdf, 1, TestPaths::freshFolder("img") + "/p1");
    ASSERT_FALSE(page.isNull());
    // The band is 400 rows high, so more than 300 dark pixels in it need a nearly unbroken
    // vertical line. The band further in allows under 100, room for some text but not for a second
    // line.
    EXPECT_GT(inkIn(page, 17, 23, 100, 500), 300);
    EXPECT_LT(inkIn(page, 40, 60, 100, 500), 100);

    // The screen shows the page it showed before, with its paper.
    EXPECT_EQ(app().Document()->GetPageTables().currentPage, 1);
    EXPECT_EQ(app().StandardView()->m_paperCode, shownPaper);
    EXPECT_FALSE(frame().PageView()->IsPrinting());
    EXPECT_TRUE(sink.entries.empty());
}

TEST_F(OrvinWindowPrint, SelectionWithoutStickyNotesPrintsTheCurrentPageAndCancelPrintsNothing)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils or qpdf is not installed";
    const std::string pdf = usePdfPrinter();
    ASSERT_TRUE(start({mixedReport()}));
    program->Printing().DialogRunner().exec = [](COrvinPrintDialog &) { return int(QDialog::Rejected); };
    trigger(OrvinCommand::FilePrint);
    // Checked before the accepted run below, which writes to the same path.
    EXPECT_FALSE(platform::path::exists(platform::path::fromOsName(pdf)));

    program->Printing().DialogRunner().exec = [](COrvinPrintDialog &dialog) {
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
        return int(QDialog::Accepted);
    };
    trigger(OrvinCommand::FilePrint);
    ASSERT_EQ(pdfPageCount(pdf), 1);
    EXPECT_TRUE(pdfText(pdf).contains(qs(u8"一頁目")));
}

TEST_F(OrvinWindowPrint, PreviewShowsEveryPageOnItsPaperWithPagingZoomAndPrint)
{
    // No PDF is read back here, so this test runs without the PDF tools; the printer only has to
    // exist.
    usePdfPrinter();
    ASSERT_TRUE(start({settingsSwitch(), mixedReport()}));
    int pages = 0, startPage = 0, afterNext = 0, afterPrevious = 0;
    QSize portrait, landscape, twoPages, zoomed;
    int inkPage1 = 0, headerInk = 0;
    // The preview is examined inside this call, and the findings are kept in outer variables to be
    // checked after the command returns.
    program->Printing().runPreview = [&](COrvinPreviewWindow &preview) {
        preview.show();
        QApplication::processEvents();
        pages = preview.PageCount();
        startPage = preview.CurrentPage();
        const QImage page1 = grabWidget(*preview.Canvas(), "print-preview-page1");
        portrait = page1.size();
        inkPage1 = ink(page1);
        // The header stands above the frame, near the sheet's top.
        headerInk = inkRows(page1, 0, page1.height() / 12);
        grabWidget(preview, "print-preview");
        preview.Action("next")->trigger();
        afterNext = preview.CurrentPage();
        preview.Action("next")->trigger();
        landscape = grabWidget(*preview.Canvas(), "print-preview-page3").size();
        // Back to page 2, an A4 portrait like page 1, so the zoomed height further down can be
        // compared with the height measured on page 1.
        preview.Action("previous")->trigger();
        afterPrevious = preview.CurrentPage();
        preview.Action("pages")->trigger();
        twoPages = grabWidget(preview, "print-preview-two").size();
        twoPages = preview.Canvas()->size();
        // The action is a toggle; this returns to a single page before zooming, as two pages side
        // by side would spoil the comparison.
        preview.Action("pages")->trigger();
        preview.Action("zoomIn")->trigger();
        zoomed = preview.Canvas()->size();
        preview.Action("close")->trigger();
        return 0;
    };
    trigger(OrvinCommand::FilePrintPreview);
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(startPage, 1);
    EXPECT_GT(inkPage1, 500);
    EXPECT_GT(headerInk, 5);
    EXPECT_EQ(afterNext, 2);
    EXPECT_EQ(afterPrevious, 2);
    // A4 portrait is taller than wide; A3 landscape wider than tall.
    EXPECT_GT(portrait.height(), portrait.width());
    EXPECT_GT(landscape.width(), landscape.height());
    EXPECT_GT(twoPages.width(), twoPages.height());
    // One zoom step has to enlarge the page to more than one and a half times its height.
    EXPECT_GT(zoomed.height(), portrait.height() * 3 / 2);
    // Paging to the A3 sheet in the preview must not move the main window or change its paper.
    EXPECT_EQ(app().Document()->GetPageTables().currentPage, 1);
    EXPECT_EQ(app().StandardView()->m_paperCode, 9);
    EXPECT_FALSE(frame().PageView()->IsPrinting());

    // The preview's print button closes it and prints through the dialog.
    int dialogs = 0;
    // Counts the dialogs and cancels each, so a count of one shows that the print button led to
    // the dialog exactly once.
    program->Printing().DialogRunner().exec = [&](COrvinPrintDialog &) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    program->Printing().runPreview = [](COrvinPreviewWindow &preview) {
        preview.Action("print")->trigger();
        return 0;
    };
    trigger(OrvinCommand::FilePrintPreview);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(OrvinWindowPrint, PrintSwitchPrintsWithoutTheWindowAndTheExitStatusSaysWhetherItPrinted)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils or qpdf is not installed";
    const std::string report = mixedReport();
    {
        const std::string pdf = usePdfPrinter();
        // False means there is no window to run, not that printing failed. Finish(0) gives the
        // outcome: it keeps 0 after a print and turns it into 1 when nothing was printed.
        EXPECT_FALSE(start({"-p", report}));
        EXPECT_FALSE(frame().isVisible());
        EXPECT_EQ(program->Finish(0), 0);
        EXPECT_EQ(pdfPageSizes(pdf), (std::vector<std::string>{kA4, kA4, kA3Landscape, kA3Landscape}));
        EXPECT_TRUE(pdfText(pdf, 4).contains(qs(u8"四頁目")));
    }
    // No printer at all.
    platform::print::QtPrinterSource none{std::unique_ptr<QPrinter>()};
    platform::print::setSelectedPrinter(&none);
    EXPECT_FALSE(start({"-p", report}));
    EXPECT_EQ(program->Finish(0), 1);
    ASSERT_FALSE(sink.entries.empty());
    EXPECT_EQ(sink.entries.back().text, sj(u8"プリンタがインストールされていないため印刷できません。"));
    // A printer name that does not exist, and a report that does not.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"-pt", report, "NoSuchPrinter", "drv", "port"},
          std::vector<std::string>{"-p", reportFolder + "/missing.OUT"}}) {
        // Cleared so that each case has to give its own message; only its presence is checked, not
        // its wording.
        sink.entries.clear();
        EXPECT_FALSE(start(args));
        EXPECT_EQ(program->Finish(0), 1) << args[0];
        EXPECT_FALSE(sink.entries.empty()) << args[0];
    }
}

TEST_F(OrvinWindowPrint, PreviewSwitchOpensThePreviewAfterTheReport)
{
    usePdfPrinter();
    const std::string report = mixedReport();
    // The preview runs modally once the window is up; it is looked at and
    // closed from the event loop it runs.
    int pages = 0;
    bool sawPreview = false;
    // Looks for the preview every 50 ms and sets itself up again until it is found. It captures
    // itself by reference, so it has to outlive the timers it starts.
    std::function<void()> look = [&] {
        // The cast gives null both when no modal window is open and when it is another kind of
        // window; either way the search goes on.
        if (auto *preview = qobject_cast<COrvinPreviewWindow *>(QApplication::activeModalWidget())) {
            sawPreview = true;
            pages = preview->PageCount();
            grabWidget(*preview, "print-preview-switch");
            // Ends the preview's modal loop; without it the code that opened the preview would not
            // return.
            preview->reject();
        } else if (!sawPreview) {
            QTimer::singleShot(50, look);
        }
    };
    // Set before start(), because the preview may already be running its own event loop inside
    // that call.
    QTimer::singleShot(50, look);
    ASSERT_TRUE(start({report, "-pv"}));
    for (int i = 0; i < 100 && !sawPreview; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(sawPreview);
    EXPECT_EQ(pages, 4);
    EXPECT_FALSE(frame().PageView()->IsPrinting());
}

TEST_F(OrvinWindowPrint, AReportWithoutPagesCannotBePrintedAndTheSwitchesSayWhy)
{
    usePdfPrinter();
    const std::string empty = writeReport("empty.OUT", "");
    ASSERT_TRUE(start({empty}));
    ASSERT_TRUE(app().Document()->IsLoaded());
    ASSERT_EQ(app().Document()->GetPageTables().PageCount(), 0);
    // The commands refuse in silence, as the empty sink shows, whereas the switches below must
    // explain themselves.
    EXPECT_FALSE(runCommand(OrvinCommand::FilePrint));
    EXPECT_FALSE(runCommand(OrvinCommand::FilePrintPreview));
    EXPECT_TRUE(sink.entries.empty());

    const struct {
        std::vector<std::string> arguments;
        const char8_t *message;
    } cases[] = {
        {{"-p", empty}, u8"印刷するページがありません。"},
        {{"-pt", mixedReport()}, u8"印刷先のプリンタ名が指定されていません。"},
    };
    for (const auto &c : cases) {
        sink.entries.clear();
        EXPECT_FALSE(start(c.arguments));
        EXPECT_EQ(program->Finish(0), 1) << c.arguments[0];
        ASSERT_EQ(sink.entries.size(), 1u) << c.arguments[0];
        EXPECT_EQ(sink.entries[0].text, sj(c.message));
    }
}

TEST_F(OrvinWindowPrint, APageThatNamesOnlyItsPaperOrItsOrientationIsLaidOutOnTheSheetItIsPrintedOn)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils or qpdf is not installed";
    // The margins across the sheet are the view's left and right ones, or
    // its top and bottom ones on a turned paper of the printer's own (one
    // with no record of its own, whose page rectangle is turned).
    const struct {
        const char8_t *page;
        QPageSize::PageSizeId printerPaper;
        std::string sheet; // points
        // Indexes into the view's margins: 0 left, 1 top, 2 right, 3 bottom.
        int leftMargin, rightMargin;
    } cases[] = {
        {u8"@Page;Paper=A3;", QPageSize::A4, "842x1191", 0, 2},
        {u8"@Page;Orientation=2;", QPageSize::A4, "842x595", 0, 2},
        {u8"@Page;Orientation=2;", QPageSize::Letter, "792x612", 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        // Without this a case could be laid out on the paper applied by the one before.
        ResetLastAppliedPaper();
        const std::string pdf = usePdfPrinter(c.printerPaper);
        const std::string report =
            writeReport("paper.OUT", sj(c.page) + "\n" + sj(u8"@Font;Align=right;Text=ABCDEFGHIJ\n本文です\n"));
        ASSERT_TRUE(start({report}));
        const COrvinView &view = *app().StandardView();
        // Taken from the window's layout before the second start prints the report, so the two can
        // be compared.
        const int laidOut = view.m_pageRect.right - view.m_pageRect.left; // hundredths of an inch
        const int leftMm = view.m_margins[c.leftMargin], rightMm = view.m_margins[c.rightMargin];

        EXPECT_FALSE(start({"-p", report}));
        ASSERT_EQ(program->Finish(0), 0);
        keepForLooking(pdf, "paper-only.pdf");
        ASSERT_EQ(pdfPageSizes(pdf), (std::vector<std::string>{c.sheet}));
        // The page's laid-out width is the sheet's width inside its margins.
        const int sheetWidth = std::stoi(c.sheet) * 100 / 72;
        // Converts millimetres to hundredths of an inch in whole numbers: margins of 10 mm each
        // would take 20 * 10000 / 2540 = 78. The tolerance of 2 absorbs the rounding down.
        EXPECT_NEAR(laidOut, sheetWidth - (leftMm + rightMm) * 10000 / 2540, 2);
        // The right-aligned line ends at the printed right margin, not in it.
        const QImage page = pdfPageImage(pdf, 1, TestPaths::freshFolder("img") + "/p");
        ASSERT_FALSE(page.isNull());
        // Stays -1 on a blank page, which makes the gap the full page width and fails the upper
        // bound below.
        int rightmost = -1;
        for (int x = page.width() - 1; x >= 0 && rightmost < 0; --x)
            if (inkIn(page, x, x + 1, 0, page.height()) > 0)
                rightmost = x;
        // The text starts at the laid-out left margin.
        int leftmost = -1;
        for (int x = 0; x < page.width() && leftmost < 0; ++x)
            if (inkIn(page, x, x + 1, 0, page.height()) > 0)
                leftmost = x;
        // The image has 50 pixels to the inch, so a margin of 10 mm would end near pixel 20.
        EXPECT_NEAR(leftmost, leftMm * 50 / 25.4, 3);
        const double marginPixels = rightMm * 50 / 25.4;
        EXPECT_GE(page.width() - 1 - rightmost, marginPixels - 2) << rightmost << " of " << page.width();
        // The upper bound catches a layout for a narrower sheet: a line set for upright A4 on a
        // sheet 842 points wide would end 247 points, about 171 pixels, too early.
        EXPECT_LE(page.width() - 1 - rightmost, marginPixels + 40) << rightmost << " of " << page.width();
    }
}

TEST_F(OrvinWindowPrint, EveryPageOfALongTitleBlockIsAnUndecoratedUnnumberedTitlePage)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils or qpdf is not installed";
    // A hundred title lines of 13 units: two pages.
    std::string source = "@TitlePage_Begin;FontSize=10;\n";
    for (int i = 1; i <= 100; ++i)
        source += sj(u8"表紙の行") + std::to_string(i) + "\n";
    source += sj(u8"@TitlePage_End;\n@Contents;\n\n@Title;Text=本文の章\n本文の行\n");
    const std::string report = writeReport("title.OUT", source);
    const std::string pdf = usePdfPrinter();
    EXPECT_FALSE(start({settingsSwitch(), "-p", report}));
    EXPECT_EQ(program->Finish(0), 0);

    const PageTables &pages = app().Document()->GetPageTables();
    ASSERT_EQ(pages.PageCount(), 4);
    // Two title pages and the contents page have no number; the body is page 1.
    EXPECT_EQ(pages.PrintedNumber(1), kNoPageNumber);
    EXPECT_EQ(pages.PrintedNumber(2), kNoPageNumber);
    EXPECT_EQ(pages.PrintedNumber(3), kNoPageNumber);
    EXPECT_EQ(pages.PrintedNumber(4), 1);
    ASSERT_EQ(app().Contents().used, 1);
    // The contents list holds the printed number 1, not position 4.
    EXPECT_EQ(app().Contents().items[0].page, 1);

    keepForLooking(pdf, "print-long-title.pdf");
    ASSERT_EQ(pdfPageCount(pdf), 4);
    const QString second = pdfText(pdf, 2);
    // The last title line has to be on the second sheet, which shows that the block really fills
    // two pages and loses nothing at the break.
    EXPECT_TRUE(second.contains(qs(u8"表紙の行100"))) << second.toStdString();
    for (int page : {1, 2}) {
        const QString text = pdfText(pdf, page);
        EXPECT_FALSE(text.contains(qs(u8"見出し"))) << page;
        EXPECT_FALSE(text.contains("FOOT")) << page;
    }
    const QString body = pdfText(pdf, 4);
    // The total also leaves out unnumbered pages, so the header reads 1/1 although the file has
    // four sheets.
    EXPECT_TRUE(body.contains(qs(u8"見出し 1/1"))) << body.toStdString();
    EXPECT_TRUE(body.contains("FOOT")) << body.toStdString();
}
