// The font and colours of a Qt control in the drawing device's terms.
#pragma once

#include <QColor>

#include "platform/dc/DcTypes.h"
#include "platform/dc/LogFont.h"

class QWidget;

// The widget's font as a LOGFONT: the character height in pixels (negative),
// the family as a CP932 face name, the weight, italic and underline.
platform::dc::LogFont controlLogFont(const QWidget &widget);

platform::dc::ColorRef colorRefOf(const QColor &color);
QColor qColorOf(platform::dc::ColorRef color);
