// The whole input of one design.
#pragma once

#include "calc/model/CAllow.h"
#include "calc/model/CBoxShape.h"
#include "calc/model/CCalcCondition.h"
#include "calc/model/CCondition.h"
#include "calc/model/CIntensity.h"
#include "calc/model/COverLoad.h"
#include "calc/model/CRodData.h"
#include "calc/model/CShape.h"
#include "calc/model/CSoilData.h"
#include "calc/model/CSoilShape.h"
#include "calc/model/CSubgradeReaction.h"
#include "calc/model/CWater.h"
#include "calc/model/CWeight.h"
#include "platform/archive/Archive.h"

class CInputData
{
public:
    // Menu command of the water-level dialog, posted by a failed water-level check.
    static constexpr int kWaterCommand = 32775;

    CInputData();
    // A full copy, every array entry included (operator= copies up to the counts).
    CInputData(const CInputData &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CInputData &other) const;
    virtual bool operator==(const CInputData &other) const;
    virtual CInputData &operator=(const CInputData &other);
    virtual ~CInputData();

    // With full: everything to the defaults of a new document (SI units);
    // without: only what depends on the unit system (after a change of it).
    void Init(bool full);
    // Exchanges the whole contents, every array entry included.
    void Swap(CInputData &other);

    // Water levels against the wall and fill heights; on failure the message
    // has been shown and the water-level command posted.
    bool CheckWaterLevels();
    // Height of the backfill surface above the heel end.
    double GetFillHeightAtHeel() const;
    // x from the toe end where the backfill surface reaches height y.
    double GetFillPositionAtHeight(double y) const;

    CBoxShape m_boxShape;
    CSubgradeReaction m_subgradeReaction;
    CCalcCondition m_calcCondition;
    CRodData m_rodData[6];     // bar arrangements of the six check sections
    // The entries of m_rodData.
    enum RodEntry {
        WallAtBaseRoot = 0,
        WallAtBoxRoot = 1,
        SlabBottomAtWallRoot = 2,
        SlabBottomAtBoxRoot = 3,
        SlabTopAtWallRoot = 4,
        SlabTopAtBoxRoot = 5,
    };
    CCondition m_condition[6]; // 0-2 normal cases 1-3, 3-5 seismic cases 1-3
    int m_caseCount[2];        // normal (1-3), seismic (0-3)
    CSoilData m_soilData;
    CIntensity m_intensity;
    CSoilShape m_soilShape;
    CShape m_shape;
    COverLoad m_overLoad[6]; // 0-2 normal loads 1-3, 3-5 seismic loads 1-3
    int m_loadCount[2];      // normal, seismic (1-3 each)
    CWater m_water;
    CAllow m_allow;
    CWeight m_weight;
    int m_unitSystem; // 0 SI, 1 conventional
};
