// The fixed virtual measuring device of the layout: 96 dpi, MM_LOENGLISH,
// an A4 sheet. Layout results never depend on the screen or the printer.
#pragma once

#include "platform/dc/MeasureDc.h"

namespace platform::dc {

class LayoutDc : public MeasureDc {
public:
    LayoutDc();
};

}
