// What a device context knows of its device (GetDeviceCaps).
#pragma once

class QPaintDevice;
class QPagedPaintDevice;
class QPrinter;
class QImage;
class QWidget;

namespace platform::dc {

struct DeviceFacts {
    int logPixelsX = 96;     // LOGPIXELSX
    int logPixelsY = 96;     // LOGPIXELSY
    bool printer = false;    // TECHNOLOGY is DT_RASPRINTER
    int horzRes = 0;         // HORZRES: printable width, pixels
    int vertRes = 0;         // VERTRES
    int horzSizeMm = 0;      // HORZSIZE: printable width, millimetres
    int vertSizeMm = 0;      // VERTSIZE
    int physicalWidth = 0;   // PHYSICALWIDTH: sheet width, pixels
    int physicalHeight = 0;  // PHYSICALHEIGHT
    int physicalOffsetX = 0; // PHYSICALOFFSETX: sheet edge to printable area
    int physicalOffsetY = 0; // PHYSICALOFFSETY

    // The fixed virtual device of the layout: 96 dpi, an A4 sheet with
    // 5 mm unprintable edges. Nothing of the screen enters it.
    static DeviceFacts layout96();
    // A raster image: its dots per metre (96 dpi when unset), its size.
    static DeviceFacts forImage(const QImage &image);
    // A window: its logical dpi and size.
    static DeviceFacts forWidget(const QWidget &widget);
    // A printer or PDF writer: resolution, paper and printable area.
    static DeviceFacts forPaged(const QPagedPaintDevice &device, int resolution, bool printer);
    static DeviceFacts forPrinter(const QPrinter &printer);
    // The primary screen, as an information context for "DISPLAY".
    static DeviceFacts screen();
};

}
