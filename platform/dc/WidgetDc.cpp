/*
 * Opens the QPainter on the widget first, then hands DrawDc that painter and the widget's facts.
 */
#include "platform/dc/WidgetDc.h"

#include "platform/dc/DeviceFacts.h"

#include <QWidget>

namespace platform::dc {

detail::WidgetPainter::WidgetPainter(QWidget &widget) : widgetPainter(&widget) {}

WidgetDc::WidgetDc(QWidget &widget)
    : detail::WidgetPainter(widget), DrawDc(widgetPainter, DeviceFacts::forWidget(widget))
{
}

}
