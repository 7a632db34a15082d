/*
 * Collects the resolution, pixel size, margins and millimetre size of a drawing target into one
 * plain DeviceFacts value, with a separate builder for each kind of target. Targets that report no
 * usable dpi get a fixed one instead. The dpi has to be settled before the millimetres, because
 * mmOf derives them from the dpi and the pixel size. The exception is layout96, which asks no
 * device and has its millimetres written out.
 */
#include "platform/dc/DeviceFacts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform::dc {

namespace {

int mmOf(int pixels, int dpi)
{
    // The guard avoids a division by zero; 96 pixels at 96 dpi give 25.4, rounded to 25.
    return dpi > 0 ? int(std::lround(pixels * 25.4 / dpi)) : 0;
}

}

DeviceFacts DeviceFacts::layout96()
{
    DeviceFacts f;
    f.logPixelsX = f.logPixelsY = 96;
    // A4: 210 x 297 mm, printable inside 5 mm edges.
    f.physicalWidth = int(std::lround(210.0 / 25.4 * 96));
    f.physicalHeight = int(std::lround(297.0 / 25.4 * 96));
    f.physicalOffsetX = f.physicalOffsetY = int(std::lround(5.0 / 25.4 * 96));
    // The 5 mm edge is 19 pixels and comes off both sides: 794 - 38 = 756 wide, 1123 - 38 = 1085
    // high.
    f.horzRes = f.physicalWidth - 2 * f.physicalOffsetX;
    f.vertRes = f.physicalHeight - 2 * f.physicalOffsetY;
    // 210 and 297 mm less two 5 mm edges; mmOf would give the same from 756 and 1085 pixels.
    f.horzSizeMm = 200;
    f.vertSizeMm = 287;
    return f;
}

DeviceFacts DeviceFacts::forImage(const QImage &image)
{
    DeviceFacts f;
    int dpmX = image.dotsPerMeterX(), dpmY = image.dotsPerMeterY();
    // Dots per metre to dots per inch: 3780 * 0.0254 is 96.01, so 96.
    f.logPixelsX = dpmX > 0 ? int(std::lround(dpmX * 0.0254)) : 96;
    f.logPixelsY = dpmY > 0 ? int(std::lround(dpmY * 0.0254)) : 96;
    f.horzRes = f.physicalWidth = image.width();
    f.vertRes = f.physicalHeight = image.height();
    f.horzSizeMm = mmOf(f.horzRes, f.logPixelsX);
    f.vertSizeMm = mmOf(f.vertRes, f.logPixelsY);
    return f;
}

DeviceFacts DeviceFacts::forWidget(const QWidget &widget)
{
    DeviceFacts f;
    f.logPixelsX = widget.logicalDpiX() > 0 ? widget.logicalDpiX() : 96;
    f.logPixelsY = widget.logicalDpiY() > 0 ? widget.logicalDpiY() : 96;
    f.horzRes = f.physicalWidth = widget.width();
    f.vertRes = f.physicalHeight = widget.height();
    f.horzSizeMm = mmOf(f.horzRes, f.logPixelsX);
    f.vertSizeMm = mmOf(f.vertRes, f.logPixelsY);
    return f;
}

DeviceFacts DeviceFacts::forPaged(const QPagedPaintDevice &device, int resolution, bool printer)
{
    DeviceFacts f;
    f.logPixelsX = f.logPixelsY = resolution > 0 ? resolution : 300;
    f.printer = printer;
    QPageLayout layout = device.pageLayout();
    // Both rectangles are in pixels at the same resolution, so subtracting their corners gives the
    // unprintable edge.
    QRect full = layout.fullRectPixels(f.logPixelsX);
    QRect paint = layout.paintRectPixels(f.logPixelsX);
    f.physicalWidth = full.width();
    f.physicalHeight = full.height();
    f.physicalOffsetX = paint.left() - full.left();
    f.physicalOffsetY = paint.top() - full.top();
    f.horzRes = paint.width();
    f.vertRes = paint.height();
    f.horzSizeMm = mmOf(f.horzRes, f.logPixelsX);
    f.vertSizeMm = mmOf(f.vertRes, f.logPixelsY);
    return f;
}

DeviceFacts DeviceFacts::forPrinter(const QPrinter &printer)
{
    return forPaged(printer, printer.resolution(), true);
}

DeviceFacts DeviceFacts::screen()
{
    DeviceFacts f;
    // Without an application object there is no screen to ask, and the 1024 x 768 fallback
    // applies.
    QScreen *s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (s) {
        f.logPixelsX = int(std::lround(s->logicalDotsPerInchX()));
        f.logPixelsY = int(std::lround(s->logicalDotsPerInchY()));
        f.horzRes = f.physicalWidth = s->size().width();
        f.vertRes = f.physicalHeight = s->size().height();
    } else {
        f.horzRes = f.physicalWidth = 1024;
        f.vertRes = f.physicalHeight = 768;
    }
    if (f.logPixelsX <= 0)
        f.logPixelsX = 96;
    if (f.logPixelsY <= 0)
        f.logPixelsY = 96;
    f.horzSizeMm = mmOf(f.horzRes, f.logPixelsX);
    f.vertSizeMm = mmOf(f.vertRes, f.logPixelsY);
    return f;
}

}
