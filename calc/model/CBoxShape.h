// Cross-section of the box culvert with the gate-column loads.
#pragma once

#include "platform/archive/Archive.h"

class CBoxShape
{
public:
    CBoxShape();

    virtual void Serialize(platform::Archive &ar);
    virtual ~CBoxShape();

    bool operator==(const CBoxShape &other) const;
    bool operator!=(const CBoxShape &other) const;

    // Clears both gate-column loads; with full also the type and the dimensions.
    void Init(bool full);
    // 0 when the section is valid, else 1 to 7 for the failing condition.
    int Check() const;

    double m_gateLoadNormal;
    double m_gateLoadSeismic;
    int m_type;  // 0 rectangle, 1 circle
    double m_f;  // total width
    double m_f1; // inner width
    double m_g;  // total height
    double m_g1; // inner height
    double m_hT; // haunch at the top slab
    double m_hL; // haunch at the bottom slab
    double m_r;  // inner radius of the circular section

    // The section types by name; the stored codes are those of m_type.
    enum class Section { Rectangle = 0, Circle = 1 };
    Section SectionType() const { return static_cast<Section>(m_type); }
};
