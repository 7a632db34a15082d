/*
 * Checks the translation between Qt page sizes and numeric paper codes, and the selection of the
 * printer that the program uses. A printer writing PDF takes the place of a real device, so the
 * selection can be tested on any machine.
 */
#include "platform/print/Printer.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

namespace pp = platform::print;

TEST(Printer, PaperCodesAreThePlatformsNumbers)
{
    EXPECT_EQ(pp::paperCodeOf(QPageSize(QPageSize::A4)), pp::kPaperA4);
    EXPECT_EQ(pp::paperCodeOf(QPageSize(QPageSize::A3)), pp::kPaperA3);
    EXPECT_EQ(pp::paperCodeOf(QPageSize(QPageSize::Letter)), 1);
    // The two directions treat the unknown differently: a page size without a code gives 0, while
    // a code without a page size gives A4.
    EXPECT_EQ(pp::paperCodeOf(QPageSize()), 0);
    EXPECT_EQ(pp::pageSizeOf(pp::kPaperA3).id(), QPageSize::A3);
    EXPECT_EQ(pp::pageSizeOf(1).id(), QPageSize::Letter);
    EXPECT_EQ(pp::pageSizeOf(-4).id(), QPageSize::A4);
}

TEST(Printer, WithoutAnInstalledPrinterNothingIsAvailable)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    pp::QtPrinterSource none;
    EXPECT_FALSE(none.isAvailable());
    EXPECT_EQ(none.printer(), nullptr);
    EXPECT_EQ(none.paperCode(), 0);
    EXPECT_EQ(none.measure().horzSizeMm, 0);
    EXPECT_FALSE(pp::selectedPrinter().isAvailable());
}

TEST(Printer, SelectedPrinterCanBeReplaced)
{
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pp::QtPrinterSource source(std::move(pdf));
    pp::setSelectedPrinter(&source);
    EXPECT_EQ(&pp::selectedPrinter(), &source);
    source.setPaper(pp::kPaperA4, pp::kLandscape);
    platform::dc::DeviceFacts f = pp::selectedPrinter().measure();
    EXPECT_TRUE(f.printer);
    EXPECT_GT(f.physicalWidth, f.physicalHeight); // landscape
    EXPECT_EQ(pp::selectedPrinter().deviceName(), "PDF");
    // The selection refers to source itself and not to a copy, so it must be reset before source
    // goes out of scope.
    pp::setSelectedPrinter(nullptr);
    EXPECT_NE(&pp::selectedPrinter(), &source);
}
