/*
 * Translates a Qt widget's font and colours into the drawing device's types, and colours back.
 */
#include "calc/ui/ControlFont.h"

#include <QFont>
#include <QWidget>
#include <cmath>

#include "platform/sjis/Sjis.h"

platform::dc::LogFont controlLogFont(const QWidget &widget)
{
    const QFont font = widget.font();
    // pixelSize() is -1 for a font set in points; that size is converted, so 9 points at 96 dpi
    // give a height of -12.
    platform::dc::LogFont log;
    if (font.pixelSize() > 0)
        log.height = -font.pixelSize();
    else
        log.height = -int(std::lround(font.pointSizeF() * widget.logicalDpiY() / 72.0));
    log.weight = font.bold() ? platform::dc::FW_BOLD : platform::dc::FW_NORMAL;
    log.italic = font.italic() ? 1 : 0;
    log.underline = font.underline() ? 1 : 0;
    log.charSet = platform::dc::SHIFTJIS_CHARSET;
    log.setFaceName(platform::sjis::fromQString(font.family()));
    return log;
}

platform::dc::ColorRef colorRefOf(const QColor &color)
{
    // Alpha is dropped, so a round trip through ColorRef gives an opaque colour.
    return platform::dc::rgb(color.red(), color.green(), color.blue());
}

QColor qColorOf(platform::dc::ColorRef color)
{
    return QColor(platform::dc::redOf(color), platform::dc::greenOf(color), platform::dc::blueOf(color));
}
