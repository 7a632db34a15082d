// Water pressure of one study case on the two faces of the wall.
#pragma once

#include "platform/archive/Archive.h"

class CWaterPressure
{
public:
    CWaterPressure();
    CWaterPressure(const CWaterPressure &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CWaterPressure &other) const;
    virtual bool operator==(const CWaterPressure &other) const;
    virtual CWaterPressure &operator=(const CWaterPressure &other);
    virtual ~CWaterPressure();

    void Clear();

    double m_frontArm;
    double m_backArm;
    double m_frontForce;
    double m_backForce;
    double m_frontDepth;
    double m_backDepth;
    double m_unitWeight;
    int m_hasFront;
    int m_used;
};
