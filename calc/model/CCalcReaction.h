// Uniform subgrade reaction of the whole breast wall with the culvert section.
#pragma once

#include "calc/model/CSoilWeight.h"
#include "platform/archive/Archive.h"

// A plain record with public members and no links between them: setting a size does not update a
// weight, load or reaction derived from it. Clear, both directions of Serialize, operator== and
// operator= each list the members by hand, so a new member has to be added to all of them.
class CCalcReaction
{
public:
    CCalcReaction();
    CCalcReaction(const CCalcReaction &other);
    virtual ~CCalcReaction();

    void Serialize(platform::Archive &ar);
    bool operator==(const CCalcReaction &other) const;
    // Defined through operator==, so the two can't disagree.
    bool operator!=(const CCalcReaction &other) const { return !(*this == other); }
    CCalcReaction &operator=(const CCalcReaction &other);

    void Clear();

    double m_boxWidth;
    double m_boxHeight;
    int m_boxType; // 0 rectangular, 1 circular hollow
    double m_hollowWidth;
    double m_hollowHeight;
    double m_haunchTop;
    double m_haunchBottom;
    double m_hollowRadius;
    double m_concreteWeight;
    double m_baseWidth;
    double m_boxWeight;
    double m_wallTopWidth;
    double m_wallBottomWidth;
    double m_wallHeight;
    double m_l1;
    double m_wallWeight;
    double m_wetWeight;
    double m_saturatedWeight;
    CSoilWeight m_soil;
    double m_wallPartLoad;
    double m_backDepth;
    double m_waterWeight;
    double m_upliftLoad;
    double m_gateLoad;
    double m_l2;
    double m_area;
    double m_sumLoad;
    double m_reaction;
};
