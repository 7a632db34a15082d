// Paper records: the measured geometry of one paper in hundredths of a
// millimetre, the five records the application keeps (A4 and A3 in both
// orientations, and the printer's current paper), their measurement on the
// selected printer, and the page rectangle inside the view's margins.
#pragma once

#include "platform/dc/DcTypes.h"
#include "platform/dc/DeviceFacts.h"

#include <string>

namespace platform::dc {
class MeasureDc;
}
namespace platform::print {
class PrinterSource;
}

class PaperInfo {
public:
    PaperInfo() = default;
    virtual ~PaperInfo();

    // Measures a printer device context; the paper code and orientation are
    // stored as given, not read from the device.
    void FromDevice(const platform::dc::DeviceFacts &printer, int paperCode, int orientation);
    // The built-in sizes of A4 and A3 in either orientation, offsets 500.
    // Any other combination leaves the record as it is; the paper code and
    // orientation fields are never changed.
    void SetDefaults(int paperCode, int orientation);
    // Printable width and height in the context's logical units (as
    // magnitudes), or in hundredths of a millimetre without a context.
    platform::dc::Size GetPrintableSize(const platform::dc::MeasureDc *dc) const;
    // The rectangle inside the margins (millimetres: left, top, right,
    // bottom) relative to the printable area's top-left corner, in the
    // context's logical units, growing right and down.
    platform::dc::Rect GetPageRect(const platform::dc::MeasureDc &dc, const int margins[4]) const;

    bool operator==(const PaperInfo &) const = default;

    int paperWidth = 0;
    int paperHeight = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int paperCode = 9;   // 9 A4, 8 A3
    int orientation = 1; // 1 portrait, 2 landscape
};

// The application's five records, in this order.
enum PaperIndex {
    kPaperA4Portrait = 0,
    kPaperA4Landscape = 1,
    kPaperA3Portrait = 2,
    kPaperA3Landscape = 3,
    kPaperCurrent = 4,
    kPaperRecordCount = 5,
};

struct PaperRecords {
    PaperInfo paper[kPaperRecordCount];
    // The printer measured last; empty before the first measurement.
    std::string measuredPrinter;

    // A4 or A3 with orientation 1 or 2 pick their record; anything else
    // (paper code 0 of a report without a page command among them) the
    // current paper.
    static int ChooseIndex(int paperCode, int orientation);
    const PaperInfo &Choose(int paperCode, int orientation) const { return paper[ChooseIndex(paperCode, orientation)]; }
};

// The five records at their built-in sizes, each with its own paper code and
// orientation (the current paper as A4 portrait): the papers of a view that
// has no measured printer.
PaperRecords DefaultPaperRecords();

// Measures the papers on the printer: without one every record takes its
// defaults; else the current paper is measured when the printer or its
// paper changed, and the four fixed papers when the printer changed.
void UpdatePaperInfo(PaperRecords &records, platform::print::PrinterSource &printer);

// The printable size and page rectangle of a paper choice for a view with
// the given margins (millimetres: left, top, right, bottom), measured on dc
// in MM_LOENGLISH. The current paper's rectangle is turned for orientation
// 2; the rectangle is at least 100 wide and high.
void CalcPageRect(const PaperRecords &records, const int margins[4], platform::dc::MeasureDc &dc,
                  int &printableWidth, int &printableHeight, platform::dc::Rect &pageRect, int paperCode,
                  int orientation);
