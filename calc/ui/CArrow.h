// An open arrowhead at the tip of a line, opening towards the tail.
#pragma once

#include "platform/dc/DcTypes.h"

namespace platform::dc {
class DrawDc;
}

class CArrow
{
public:
    CArrow() = default;
    CArrow(platform::dc::Point tip, platform::dc::Point tail) : m_tip(tip), m_tail(tail) {}
    virtual ~CArrow();

    void Draw(platform::dc::DrawDc &dc) const;

    platform::dc::Point m_tip;
    platform::dc::Point m_tail;
};
