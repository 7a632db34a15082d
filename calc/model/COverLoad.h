// One distributed surcharge load on the backfill surface.
#pragma once

#include "platform/archive/Archive.h"

#include <string>

class COverLoad
{
public:
    COverLoad();
    COverLoad(const COverLoad &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const COverLoad &other) const;
    virtual bool operator==(const COverLoad &other) const;
    virtual COverLoad &operator=(const COverLoad &other);
    virtual ~COverLoad();

    void Init();

    double m_width;     // loading width WL
    double m_position;  // distance of the near edge from the top of the wall's back edge
    double m_q;         // load intensity
    std::string m_name; // CP932
    int m_notLive;      // 0 live load, 1 not a live load
};
