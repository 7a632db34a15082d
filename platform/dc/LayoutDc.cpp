/*
 * Sets up a MeasureDc with fixed facts, where 100 logical units span 96 pixels.
 */
#include "platform/dc/LayoutDc.h"

namespace platform::dc {

LayoutDc::LayoutDc() : MeasureDc(DeviceFacts::layout96())
{
    setMapMode(MapMode::LoEnglish);
}

}
