// One surcharge load as applied in a study case: the input load with its
// force, arm, loaded width and moment on the fill above the heel.
#pragma once

#include "calc/model/COverLoad.h"

class CCalcOverLoad : public COverLoad
{
public:
    CCalcOverLoad();
    CCalcOverLoad(const CCalcOverLoad &other);

    void Serialize(platform::Archive &ar) override;
    // Takes width, position, intensity and name of an input load; the
    // live-load flag keeps its value.
    CCalcOverLoad &operator=(const COverLoad &other) override;
    ~CCalcOverLoad() override;
    virtual bool operator==(const CCalcOverLoad &other) const;
    virtual CCalcOverLoad &operator=(const CCalcOverLoad &other);
    bool operator!=(const CCalcOverLoad &other) const { return !(*this == other); }
    using COverLoad::operator==;
    using COverLoad::operator!=;

    // The added members 0, then the input load's defaults.
    void Clear();

    double m_load;
    double m_arm;
    double m_loadWidth;
    double m_moment;
    int m_active;
};
