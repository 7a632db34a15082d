// Calculation options.
#pragma once

#include "platform/archive/Archive.h"

class CCalcCondition
{
public:
    CCalcCondition();

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CCalcCondition &other) const;
    virtual bool operator==(const CCalcCondition &other) const;
    virtual ~CCalcCondition();

    void Init();

    int m_sectionScope;     // 0 joints with the box only, 1 also the wall and base-slab joint
    int m_wedgeStep;        // trial-wedge step: 0 0.1, 1 0.01, 2 0.001 degree
    int m_heelMethod;       // 0 cantilever, 1 plate fixed on two edges
    int m_toeMethod;        // the same choices
    int m_shearPosition;    // 0 at the root, 1 half the slab thickness from it
    double m_sectionHeight; // wall section examined at the box root, above the wall root
    int m_verticalPressure;
    int m_frontInertia;
    int m_frontWeight;
    int m_rootPressure; // 0 values at the base-slab root, 1 mean over the acting height
    int m_frontWater;
    int m_stressMethod; // 0 reinforced-concrete formulas, 1 nomogram
    int m_khMethod;     // 0 the guide's formula, 1 the general formula

    // The choices by name; the stored codes are those of the members.
    enum class SlabModel { Cantilever = 0, Plate = 1 };
    SlabModel HeelModel() const { return static_cast<SlabModel>(m_heelMethod); }
    SlabModel ToeModel() const { return static_cast<SlabModel>(m_toeMethod); }
    enum class ShearSection { AtRoot = 0, HalfThickness = 1 };
    ShearSection ShearAt() const { return static_cast<ShearSection>(m_shearPosition); }
    enum class RootPressure { AtRoot = 0, Mean = 1 };
    RootPressure RootPressureMode() const { return static_cast<RootPressure>(m_rootPressure); }
    enum class KhFormula { Guide = 0, General = 1 };
    KhFormula KhMethod() const { return static_cast<KhFormula>(m_khMethod); }
};
