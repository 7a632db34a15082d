/*
 * Checks how paper records get their sizes, in hundredths of a millimetre, and how page rectangles
 * follow from them. A record is filled either from fixed defaults or from the facts a device
 * reports; UpdatePaperInfo chooses between the two and measures again only when the printer's
 * state has changed. CalcPageRect then takes margins off such a record and converts the result to
 * the units of the layout device. A fake printer that counts its measurements stands in for
 * hardware, and the last test uses a real PDF printer.
 */
#include "viewer/layout/PaperInfo.h"

#include "platform/dc/LayoutDc.h"
#include "platform/print/Printer.h"

#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

using platform::dc::DeviceFacts;
using platform::dc::Rect;

namespace {

// A printer whose sheets are exact millimetre sizes at 600 dpi with 5 mm
// unprintable edges; counts its measurements.
class FakePrinter : public platform::print::PrinterSource {
public:
    bool isAvailable() const override { return available; }
    std::string deviceName() const override { return name; }
    int paperCode() const override { return code; }
    int orientation() const override { return orient; }
    // UpdatePaperInfo has to switch the paper to measure the four fixed sizes, so the fake keeps
    // the change and a test can see whether it was undone.
    void setPaper(int c, int o) override
    {
        code = c;
        orient = o;
    }
    DeviceFacts measure() const override
    {
        ++measured;
        // Whole millimetres, portrait: 297 x 420 for code 8, 210 x 297 for code 9 and 216 x 279
        // for other codes. Orientation 2 swaps the sides.
        int w = code == 8 ? 297 : code == 9 ? 210 : 216, h = code == 8 ? 420 : code == 9 ? 297 : 279;
        if (orient == 2)
            std::swap(w, h);
        DeviceFacts f;
        f.printer = true;
        f.logPixelsX = f.logPixelsY = 600;
        // Millimetres to pixels at 600 dpi in integers: 210 * 6000 / 254 gives 4960, the fraction
        // dropped.
        f.physicalWidth = w * 600 * 10 / 254;
        f.physicalHeight = h * 600 * 10 / 254;
        f.physicalOffsetX = f.physicalOffsetY = 118;
        f.horzSizeMm = w - 10;
        f.vertSizeMm = h - 10;
        return f;
    }
    bool available = true;
    std::string name = "Office";
    int code = 9;
    int orient = 1;
    // Mutable because measure() is const in the interface but still has to count its calls.
    mutable int measured = 0;
};

}

TEST(PaperInfo, DefaultsForTheFourPapersOnly)
{
    // The printable size is the sheet less 500 on both sides, so 21000 becomes 20000 and 29700
    // becomes 28700.
    struct {
        int code, orient, w, h, pw, ph;
    } cases[] = {{9, 1, 21000, 29700, 20000, 28700},
                 {9, 2, 29700, 21000, 28700, 20000},
                 {8, 1, 29700, 42000, 28700, 41000},
                 {8, 2, 42000, 29700, 41000, 28700}};
    for (auto &c : cases) {
        PaperInfo p;
        p.SetDefaults(c.code, c.orient);
        EXPECT_EQ(p.paperWidth, c.w);
        EXPECT_EQ(p.paperHeight, c.h);
        EXPECT_EQ(p.printableWidth, c.pw);
        EXPECT_EQ(p.printableHeight, c.ph);
        EXPECT_EQ(p.offsetX, 500);
        EXPECT_EQ(p.offsetY, 500);
        EXPECT_EQ(p.paperCode, 9); // the fields are not touched
        EXPECT_EQ(p.orientation, 1);
    }
    PaperInfo marked;
    // Values that differ from the defaults, so that a reset of the record would show up as well as
    // a wrong size.
    marked.paperWidth = 1;
    marked.offsetX = 7;
    // An orientation other than 1 or 2, or a paper other than 8 and 9, leaves the whole record as
    // it was.
    for (auto [code, orient] : {std::pair{9, 0}, {8, 3}, {1, 1}, {0, 2}}) {
        PaperInfo p = marked;
        p.SetDefaults(code, orient);
        EXPECT_EQ(p, marked);
    }
}

TEST(PaperInfo, MeasuresADeviceWithTruncatingArithmetic)
{
    // The two axes have different resolutions, so a mix-up of X and Y would change the results.
    // The printable size comes from the millimetre fields times 100 and not from pixels.
    DeviceFacts f;
    f.logPixelsX = 600;
    f.logPixelsY = 300;
    f.horzSizeMm = 200;
    f.vertSizeMm = 287;
    f.physicalWidth = 4960;   // 4960 * 2540 / 600 = 20997.3
    f.physicalHeight = 3507;  // 3507 * 2540 / 300 = 29692.6
    f.physicalOffsetX = 118;  // 499.5
    f.physicalOffsetY = 59;   // 499.5
    PaperInfo p;
    p.FromDevice(f, 8, 2);
    EXPECT_EQ(p, (PaperInfo{} = [] {
                  PaperInfo e;
                  e.paperWidth = 20997;
                  e.paperHeight = 29692;
                  e.printableWidth = 20000;
                  e.printableHeight = 28700;
                  e.offsetX = 499;
                  e.offsetY = 499;
                  e.paperCode = 8;
                  e.orientation = 2;
                  return e;
              }()));
    EXPECT_EQ(p.GetPrintableSize(nullptr), (platform::dc::Size{20000, 28700}));
}

TEST(PaperInfo, UpdateMeasuresOnlyWhatChanged)
{
    PaperRecords records;
    FakePrinter none;
    none.available = false;
    UpdatePaperInfo(records, none);
    PaperInfo a4;
    a4.SetDefaults(9, 1);
    EXPECT_EQ(records.paper[kPaperCurrent], a4);
    EXPECT_EQ(records.paper[kPaperA4Portrait], a4);
    EXPECT_EQ(records.paper[kPaperA3Landscape].paperWidth, 42000);
    EXPECT_EQ(records.paper[kPaperA3Landscape].paperCode, 9); // a new record's code stays

    FakePrinter printer;
    printer.code = 1; // letter
    printer.orient = 2;
    UpdatePaperInfo(records, printer);
    // One measurement for the current paper and one for each of the four fixed papers.
    EXPECT_EQ(printer.measured, 5);
    EXPECT_EQ(records.paper[kPaperCurrent].paperCode, 1);
    EXPECT_EQ(records.paper[kPaperCurrent].orientation, 2);
    EXPECT_EQ(records.paper[kPaperA3Portrait].paperCode, 8);
    EXPECT_EQ(records.paper[kPaperA3Portrait].printableHeight, 41000);
    EXPECT_EQ(records.paper[kPaperA4Landscape].printableWidth, 28700);
    EXPECT_EQ(printer.code, 1); // the device mode is put back
    EXPECT_EQ(printer.orient, 2);

    UpdatePaperInfo(records, printer);
    // Nothing has changed since the last call, so no measurement is added.
    EXPECT_EQ(printer.measured, 5);
    printer.orient = 1;
    UpdatePaperInfo(records, printer);
    // A new orientation affects the current paper only: one more measurement.
    EXPECT_EQ(printer.measured, 6);
    printer.name = "Other";
    UpdatePaperInfo(records, printer);
    // Another device name makes all five records stale: 6 + 5 = 11.
    EXPECT_EQ(printer.measured, 11);
}

TEST(PaperInfo, PageRectangles)
{
    PaperRecords records;
    FakePrinter none;
    none.available = false;
    UpdatePaperInfo(records, none);
    // A reference into the records, so later changes to it are seen by CalcPageRect.
    PaperInfo &current = records.paper[kPaperCurrent];
    current.paperWidth = 21590; // letter
    current.paperHeight = 27940;
    current.printableWidth = 20590;
    current.printableHeight = 26940;
    current.paperCode = 1;

    platform::dc::LayoutDc dc;
    // Millimetres in the order left, top, right, bottom. They count from the sheet's edge while
    // the rectangle counts from the printable area, so the offset is taken off: left is 2000 - 500
    // = 1500 and right is 21000 - 2000 - 500 = 18500.
    const int margins[4] = {20, 15, 20, 15};
    int pw = 0, ph = 0;
    Rect r;
    // A4 portrait: 1500, 1000, 18500 and 27700 hundredths of a millimetre.
    CalcPageRect(records, margins, dc, pw, ph, r, 9, 1);
    EXPECT_EQ(pw, 788);
    EXPECT_EQ(ph, 1130);
    // The results are hundredths of an inch, the LoEnglish unit: 1500 / 25.4 is about 59 and 18500
    // / 25.4 about 728.
    EXPECT_EQ(r, (Rect{59, 40, 728, 1091}));

    // Paper 0 is the current paper; orientation 2 turns its rectangle only.
    CalcPageRect(records, margins, dc, pw, ph, r, 0, 1);
    EXPECT_EQ(r, (Rect{59, 40, 752, 1021}));
    CalcPageRect(records, margins, dc, pw, ph, r, 0, 2);
    EXPECT_EQ(pw, 810);
    EXPECT_EQ(ph, 1060);
    // The horizontal and vertical values of the previous rectangle change places, while the page
    // size stays 810 x 1060.
    EXPECT_EQ(r, (Rect{40, 59, 1021, 752}));
    // A4 with orientation 0 takes the current paper's orientation: A4
    // portrait, the sheet it is printed on.
    CalcPageRect(records, margins, dc, pw, ph, r, 9, 0);
    EXPECT_EQ(r, (Rect{59, 40, 728, 1091}));
    // With the current paper turned, A3 with orientation 0 is taken as landscape: the right edge
    // is 42000 - 2000 - 500 = 39500, about 1555.
    current.orientation = 2;
    CalcPageRect(records, margins, dc, pw, ph, r, 8, 0);
    EXPECT_EQ(r, (Rect{59, 40, 1555, 1091}));

    // Margins that leave less than an inch: 100 from the left and top edges.
    const int huge[4] = {110, 145, 102, 140};
    CalcPageRect(records, huge, dc, pw, ph, r, 9, 1);
    EXPECT_EQ(r.width(), 100);
    EXPECT_EQ(r.height(), 100);
    // Normalised first: the right edge (10300) lies left of the left one
    // (10500); the height (14000 to 15200) is short of an inch.
    EXPECT_EQ(r.left, 405);
    EXPECT_EQ(r.top, 551);
    EXPECT_EQ(dc.mapMode(), platform::dc::MapMode::LoEnglish);
}

TEST(PaperInfo, MeasuresAPdfWriterAsAPrinter)
{
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(QStringLiteral("/dev/null"));
    platform::print::QtPrinterSource source(std::move(pdf));
    ASSERT_TRUE(source.isAvailable());
    source.setPaper(8, 2);
    EXPECT_EQ(source.paperCode(), 8);
    EXPECT_EQ(source.orientation(), 2);
    PaperInfo p;
    p.FromDevice(source.measure(), source.paperCode(), source.orientation());
    // A point is about 35 hundredths of a millimetre, so rounding to whole points moves a side by
    // at most about 18, well inside 30.
    EXPECT_NEAR(p.paperWidth, 42000, 30); // whole points
    EXPECT_NEAR(p.paperHeight, 29700, 30);
    EXPECT_LE(p.printableWidth, p.paperWidth);
    EXPECT_GE(p.offsetX, 0);

    EXPECT_EQ(platform::print::paperCodeOf(QPageSize(QPageSize::A4)), 9);
    EXPECT_EQ(platform::print::paperCodeOf(QPageSize(QPageSize::A3)), 8);
    EXPECT_EQ(platform::print::pageSizeOf(9).id(), QPageSize::A4);
    // An unknown paper code falls back to A4.
    EXPECT_EQ(platform::print::pageSizeOf(12345).id(), QPageSize::A4);
}
