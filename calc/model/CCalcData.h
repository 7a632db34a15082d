// The root of all calculation results: calculated flag, body self-weight,
// six study cases and the derived water levels.
#pragma once

#include "calc/model/CBodyWeight.h"
#include "calc/model/CCalcWater.h"
#include "calc/model/CCaseData.h"
#include "platform/archive/Archive.h"

class CCalcData
{
public:
    CCalcData();
    CCalcData(const CCalcData &other);

    // Results are read only from a file of the program's own format version;
    // from any other the flag becomes 0 and nothing is read.
    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CCalcData &other) const;
    virtual bool operator==(const CCalcData &other) const;
    virtual CCalcData &operator=(const CCalcData &other);
    virtual ~CCalcData();

    void Clear();

    int m_calculated;
    CBodyWeight m_bodyWeight;
    CCaseData m_caseData[6]; // 0-2 normal cases 1-3, 3-5 seismic cases 1-3
    CCalcWater m_calcWater;
};
