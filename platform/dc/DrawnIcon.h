// An icon drawn by code: the drawing is made on a 128-unit square and
// rendered at every size the desktop asks for (16 to 128 pixels).
#pragma once

#include <QIcon>
#include <QPainter>

#include <functional>

namespace platform::dc {

QIcon drawnIcon(const std::function<void(QPainter &)> &draw);

}
