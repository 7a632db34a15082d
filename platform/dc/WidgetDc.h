// The drawing device of a widget's paint event.
#pragma once

#include "platform/dc/DrawDc.h"

#include <QPainter>

class QWidget;

namespace platform::dc {

namespace detail {
// Holds the painter so that it exists before the device that draws through it.
struct WidgetPainter {
    explicit WidgetPainter(QWidget &widget);
    QPainter widgetPainter;
};
}

// Draws on the widget with the widget's device facts; made inside its
// paintEvent and dropped before the event returns.
class WidgetDc : private detail::WidgetPainter, public DrawDc {
public:
    explicit WidgetDc(QWidget &widget);
};

}
