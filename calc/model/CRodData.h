// One bar arrangement of a check section.
#pragma once

#include "platform/archive/Archive.h"

class CRodData
{
public:
    CRodData();
    CRodData(const CRodData &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CRodData &other) const;
    virtual bool operator==(const CRodData &other) const;
    virtual CRodData &operator=(const CRodData &other);
    virtual ~CRodData();

    void Init();
    // Steel area per metre width: mm² per metre, or cm² per metre with a
    // non-zero flag; 0 for a diameter without a nominal area.
    double GetArea(int gravitational) const;
    // Index of the diameter in the dialog's list (D13 to D32), or -1.
    int DiameterIndex() const;
    // Diameter from a list index 0 to 6.
    void SetDiameterByIndex(int index);

    int m_spacing;  // mm
    int m_diameter; // nominal diameter of the deformed bar, mm
    double m_cover; // mm
};
