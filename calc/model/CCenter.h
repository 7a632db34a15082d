// Loads that the two base-slab overhangs put on the culvert section.
#pragma once

#include "platform/archive/Archive.h"

class CCenter
{
public:
    CCenter();
    CCenter(const CCenter &other) = default;
    virtual ~CCenter();

    void Serialize(platform::Archive &ar);
    bool operator==(const CCenter &other) const;
    bool operator!=(const CCenter &other) const { return !(*this == other); }
    CCenter &operator=(const CCenter &other) = default;

    void Clear();

    double m_moment;
    double m_horizontal;
    double m_vertical;
    double m_e;
    double m_l2;
    double m_sumH;
    double m_sumV;
};
