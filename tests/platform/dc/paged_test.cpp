/*
 * Draws one common page through a DrawDc onto a printer's PDF and a plain PDF writer, and paints a
 * widget, then checks device facts, page changes and results. For PDFs and the widget a QPainter
 * is opened first, and the DrawDc wraps it together with DeviceFacts taken from the same device.
 * Qt completes a PDF when its painter ends, so the painters live in inner blocks and the file is
 * read after them. The PDF text and page sizes are read back with the poppler tools, the widget's
 * result as pixels.
 */
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

#include "platform/dc/DrawDc.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

using namespace platform::dc;
using platform::sjis::fromUtf8;

namespace {

LogFont mincho(int height)
{
    // The face name is turned from UTF-8 into Shift-JIS bytes, in step with the character set
    // chosen here.
    LogFont lf;
    lf.height = height;
    lf.charSet = SHIFTJIS_CHARSET;
    lf.setFaceName(fromUtf8("ＭＳ 明朝"));
    return lf;
}

QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // A tool that fails to start or runs over 30 seconds gives an empty string, so a later
    // contains() check fails instead of hanging the run.
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A page drawn the way the report pages are: y up, origin at the top-left
// corner of the printable area.
void drawPage(DrawDc &dc, const char *textUtf8)
{
    // LoEnglish units are 0.01 inch with y growing upwards, so places on the page have negative y:
    // text at (100, -100) starts one inch in and one inch down.
    dc.setMapMode(MapMode::LoEnglish);
    dc.setBkMode(BkMode::Transparent);
    dc.setTextAlign(TA_LEFT | TA_TOP);
    dc.selectFont(mincho(-30));
    dc.textOut(100, -100, fromUtf8(textUtf8));
    dc.selectPen(Pen::geometricPen(PenStyle::Dash, 2, 0, PenCap::Flat, PenJoin::Mitre));
    dc.rectangle(50, -50, 700, -1000);
}

class PaintedWidget : public QWidget {
public:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        DrawDc dc(painter, DeviceFacts::forWidget(*this));
        dc.setMapMode(MapMode::LoEnglish);
        // At 96 dpi, 50 units are 50 * 96 / 100 = 48 pixels, so the square ends before pixel 48.
        dc.fillSolidRect(Rect{0, 0, 50, -50}, rgb(0, 128, 0));
        dc.selectPen(Pen::create(PenStyle::Solid, 0, rgb(0, 0, 0)));
        // y = -100 lands on pixel row 96, where the test looks for black.
        dc.moveTo(0, -100);
        dc.lineTo(100, -100);
    }
};

}

TEST(PagedDeviceTest, PrinterFactsAndPaperChangeInAPdfFile)
{
    std::string path = TestPaths::freshFolder("pdf") + "/out.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    {
        QPainter painter(&printer);
        ASSERT_TRUE(painter.isActive());
        DrawDc dc(painter, DeviceFacts::forPrinter(printer));
        EXPECT_TRUE(dc.isPrinter());
        EXPECT_EQ(dc.logPixelsX(), 600);
        // 210 mm at 600 dpi are 4960.6 dots, but Qt's 595 points give 4958.3, hence the wider
        // tolerance.
        EXPECT_NEAR(dc.physicalSize().cx, 4961, 5); // Qt keeps page sizes in whole points
        EXPECT_NEAR(dc.physicalSize().cy, 7016, 2);
        EXPECT_NEAR(dc.physicalOffset().x, 118, 2);
        EXPECT_NEAR(dc.printableSizeMm().cx, 200, 1);
        drawPage(dc, "一頁目の本文");
        // The new page changes paper while the painter stays active, and the size read from the
        // same context must follow it.
        EXPECT_TRUE(dc.newPage(8, 2));
        EXPECT_NEAR(dc.physicalSize().cx, 9921, 5); // A3 landscape: 420 mm
        EXPECT_NEAR(dc.physicalSize().cy, 7016, 2);
        drawPage(dc, "二頁目の本文");
    }
    // The device checks above have run by now; only the reading of the finished file depends on
    // the tools.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler tools missing";
    QString text = runTool("pdftotext", {QString::fromStdString(path), "-"});
    EXPECT_TRUE(text.contains(QString::fromUtf8("一頁目の本文"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("二頁目の本文"))) << text.toStdString();
    QString info = runTool("pdfinfo", {"-f", "1", "-l", "2", QString::fromStdString(path)});
    EXPECT_TRUE(info.contains("Pages:           2")) << info.toStdString();
    // 420 mm by 297 mm are about 1191 by 842 points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page +2 size: +119[0-9](\\.[0-9]+)? x 84[0-9]"))) << info.toStdString();
}

TEST(PagedDeviceTest, PdfWriterIsNotAPrinterAndImagesHaveNoPages)
{
    std::string path = TestPaths::freshFolder("pdf") + "/w.pdf";
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    {
        QPainter painter(&writer);
        DrawDc dc(painter, DeviceFacts::forPaged(writer, writer.resolution(), false));
        EXPECT_FALSE(dc.isPrinter());
        EXPECT_EQ(dc.logPixelsY(), 300);
        drawPage(dc, "ＰＤＦ");
    }
    QImage img(10, 10, QImage::Format_RGB32);
    DrawDc onImage(img);
    EXPECT_FALSE(onImage.newPage());
}

TEST(PagedDeviceTest, WindowPaintEventDrawsThroughTheDevice)
{
    PaintedWidget w;
    w.resize(120, 120);
    // grab() renders the widget into a pixmap through its paintEvent, with no need to show the
    // window.
    QImage img = w.grab().toImage();
    // 50 units at 96 dpi are 48 pixels.
    EXPECT_EQ(QColor(img.pixel(20, 20)), QColor(0, 128, 0));
    EXPECT_NE(QColor(img.pixel(60, 60)), QColor(0, 128, 0));
    EXPECT_EQ(qGray(img.pixel(50, 96)), 0);
}
