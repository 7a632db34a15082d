// All results of one study case.
#pragma once

#include "calc/model/CCalcOverLoad.h"
#include "calc/model/CCalcReaction.h"
#include "calc/model/CCenter.h"
#include "calc/model/CFront.h"
#include "calc/model/CHeel.h"
#include "calc/model/CSoilPressure.h"
#include "calc/model/CSoilWeight.h"
#include "calc/model/CStable.h"
#include "calc/model/CTatekabe.h"
#include "calc/model/CTotal.h"
#include "calc/model/CUpLift.h"
#include "calc/model/CWaterPressure.h"
#include "platform/archive/Archive.h"

#include <memory>

class CCaseData
{
public:
    CCaseData();
    CCaseData(const CCaseData &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CCaseData &other) const;
    virtual bool operator==(const CCaseData &other) const;
    virtual CCaseData &operator=(const CCaseData &other);
    virtual ~CCaseData();

    void Clear();

    CHeel m_heel[2];         // [0] root on the culvert body, [1] wall root
    CFront m_front[2];       // [0] root on the culvert body, [1] wall root
    CTatekabe m_tatekabe[2]; // [0] root on the culvert body, [1] base-slab root
    CCenter m_center;
    CCalcReaction m_reaction;
    CStable m_stable;
    int m_totalCount;
    std::unique_ptr<CTotal[]> m_total; // stability load table; null when m_totalCount is 0
    CCalcOverLoad m_overLoad[4];       // loads 1-3 of the case and their sum
    double m_overLoadTotal;
    CSoilPressure m_soilPressure[2]; // [0] virtual back face through the heel end, [1] wall back face
    CSoilWeight m_soilWeight;
    CWaterPressure m_waterPressure;
    CUpLift m_upLift;
};
