/*
 * Turns printer measurements or built-in sizes into paper records, and a chosen record plus
 * margins into a page rectangle. UpdatePaperInfo refreshes the records and remembers the printer's
 * name, so that unchanged papers are not measured again. CalcPageRect then picks a record and
 * converts its hundredths of a millimetre to logical units through the measuring context.
 */
#include "viewer/layout/PaperInfo.h"

#include "platform/dc/MeasureDc.h"
#include "platform/print/Printer.h"

#include <cstdint>
#include <utility>

using platform::dc::MeasureDc;
using platform::dc::Rect;
using platform::dc::Size;

namespace {

// Pixels to hundredths of a millimetre: product first, then truncation.
int pixelsToHimetric(int pixels, int dpi)
{
    if (dpi <= 0)
        return 0;
    // At 600 dpi, 4960 pixels give 12598400 / 600 = 20997; dividing first would give only 20320.
    // The 64-bit product keeps large pixel counts from overflowing.
    return static_cast<int>(static_cast<int64_t>(pixels) * 2540 / dpi);
}

}

PaperInfo::~PaperInfo() = default;

void PaperInfo::FromDevice(const platform::dc::DeviceFacts &printer, int code, int orient)
{
    paperCode = code;
    orientation = orient;
    printableWidth = printer.horzSizeMm * 100;
    printableHeight = printer.vertSizeMm * 100;
    paperWidth = pixelsToHimetric(printer.physicalWidth, printer.logPixelsX);
    paperHeight = pixelsToHimetric(printer.physicalHeight, printer.logPixelsY);
    offsetX = pixelsToHimetric(printer.physicalOffsetX, printer.logPixelsX);
    offsetY = pixelsToHimetric(printer.physicalOffsetY, printer.logPixelsY);
}

void PaperInfo::SetDefaults(int code, int orient)
{
    int w, h;
    if (code == 9 && orient == 1) {
        w = 21000, h = 29700;
    } else if (code == 9 && orient == 2) {
        w = 29700, h = 21000;
    } else if (code == 8 && orient == 1) {
        w = 29700, h = 42000;
    } else if (code == 8 && orient == 2) {
        w = 42000, h = 29700;
    } else {
        return;
    }
    paperWidth = w;
    paperHeight = h;
    // Leaves 5 mm unprintable on every side: A4 portrait becomes 20000 by 28700, starting at 500,
    // 500.
    printableWidth = w - 1000;
    printableHeight = h - 1000;
    offsetX = offsetY = 500;
}

Size PaperInfo::GetPrintableSize(const MeasureDc *dc) const
{
    Size size{printableWidth, printableHeight};
    return dc ? dc->himetricToLp(size) : size;
}

Rect PaperInfo::GetPageRect(const MeasureDc &dc, const int margins[4]) const
{
    // Margins count from the sheet's edge but coordinates from the printable corner, so the offset
    // comes off all four sides. With default A4 portrait and 20 mm margins, left is 2000 - 500 =
    // 1500 and right is 21000 - 2000 - 500 = 18500.
    int left = margins[0] * 100 - offsetX;
    int top = margins[1] * 100 - offsetY;
    int right = paperWidth - margins[2] * 100 - offsetX;
    int bottom = paperHeight - margins[3] * 100 - offsetY;
    Size a = dc.himetricToLp({left, top});
    Size b = dc.himetricToLp({right, bottom});
    return Rect{a.cx, a.cy, b.cx, b.cy};
}

int PaperRecords::ChooseIndex(int paperCode, int orientation)
{
    using namespace platform::print;
    if (paperCode == kPaperA4 && orientation == kPortrait)
        return kPaperA4Portrait;
    if (paperCode == kPaperA4 && orientation == kLandscape)
        return kPaperA4Landscape;
    if (paperCode == kPaperA3 && orientation == kPortrait)
        return kPaperA3Portrait;
    if (paperCode == kPaperA3 && orientation == kLandscape)
        return kPaperA3Landscape;
    return kPaperCurrent;
}

PaperRecords DefaultPaperRecords()
{
    PaperRecords records;
    // Rows follow PaperIndex. SetDefaults leaves the code and orientation fields alone, so the
    // loop stores them itself.
    const int codes[kPaperRecordCount][2] = {{9, 1}, {9, 2}, {8, 1}, {8, 2}, {9, 1}};
    for (int i = 0; i < kPaperRecordCount; ++i) {
        records.paper[i].paperCode = codes[i][0];
        records.paper[i].orientation = codes[i][1];
        records.paper[i].SetDefaults(codes[i][0], codes[i][1]);
    }
    return records;
}

void UpdatePaperInfo(PaperRecords &records, platform::print::PrinterSource &printer)
{
    PaperInfo *p = records.paper;
    if (!printer.isAvailable()) {
        p[kPaperCurrent].SetDefaults(9, 1);
        p[kPaperA4Portrait].SetDefaults(9, 1);
        p[kPaperA4Landscape].SetDefaults(9, 2);
        p[kPaperA3Portrait].SetDefaults(8, 1);
        p[kPaperA3Landscape].SetDefaults(8, 2);
        return;
    }
    std::string name = printer.deviceName();
    int code = printer.paperCode();
    int orient = printer.orientation();
    if (name == records.measuredPrinter && code == p[kPaperCurrent].paperCode
        && orient == p[kPaperCurrent].orientation)
        return;
    // Measured before the loop below, which switches the printer to other papers.
    p[kPaperCurrent].FromDevice(printer.measure(), code, orient);
    if (name != records.measuredPrinter) {
        const std::pair<int, int> fixed[4] = {{9, 1}, {9, 2}, {8, 1}, {8, 2}};
        // The loop counter is also the record index, so the fixed list must keep the order of the
        // first four PaperIndex values.
        for (int i = 0; i < 4; ++i) {
            printer.setPaper(fixed[i].first, fixed[i].second);
            p[i].FromDevice(printer.measure(), fixed[i].first, fixed[i].second);
        }
    }
    records.measuredPrinter = name;
    // Puts back the paper that the loop may have replaced.
    printer.setPaper(code, orient);
}

void CalcPageRect(const PaperRecords &records, const int margins[4], MeasureDc &dc, int &printableWidth,
                  int &printableHeight, Rect &pageRect, int paperCode, int orientation)
{
    // A paper code or orientation of 0 is the current paper's: a page that
    // names only its paper, or only its orientation, is laid out on the
    // sheet it is printed on.
    if (paperCode == 0)
        paperCode = records.paper[kPaperCurrent].paperCode;
    if (orientation == 0)
        orientation = records.paper[kPaperCurrent].orientation;
    // The conversions depend on the map mode, so the size and the rectangle are both taken before
    // restore brings back the caller's mode.
    dc.save();
    dc.setMapMode(platform::dc::MapMode::LoEnglish);
    int index = PaperRecords::ChooseIndex(paperCode, orientation);
    const PaperInfo &paper = records.paper[index];
    Size printable = paper.GetPrintableSize(&dc);
    printableWidth = printable.cx;
    printableHeight = printable.cy;
    Rect r = paper.GetPageRect(dc, margins);
    dc.restore();
    // Only the current paper's record is turned; the A4 and A3 landscape records already hold
    // landscape geometry.
    if (index == kPaperCurrent && orientation == 2)
        r = Rect{r.top, r.left, r.bottom, r.right};
    // Margins that together exceed the sheet put right before left; ordering the edges first keeps
    // the sizes tested below from being negative.
    r = r.normalized();
    // In MM_LOENGLISH 100 units are one inch.
    if (r.width() < 100)
        r.right = r.left + 100;
    if (r.height() < 100)
        r.bottom = r.top + 100;
    pageRect = r;
}
