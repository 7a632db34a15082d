// Water levels of the three water-level cases.
#pragma once

#include "platform/archive/Archive.h"

class CWater
{
public:
    // Rows of m_level.
    enum Row {
        GroundWater = 0,     // GWL
        HighWater = 1,       // HWL
        MeanWater = 2,       // MWL
        LowWater = 3,        // LWL
        BackDepthSeismic = 4, // Hw1'
        BackDepthNormal = 5,  // Hw1
        FrontDepthSeismic = 6, // Hw2'
        FrontDepthNormal = 7,  // Hw2
    };

    CWater();
    CWater(const CWater &other) = default;

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CWater &other) const;
    virtual bool operator==(const CWater &other) const;
    virtual CWater &operator=(const CWater &other);
    virtual ~CWater();

    void Init();

    double m_level[8][3]; // [row][water-level case - 1], metres above the base-slab bottom
    int m_mode;           // 1 levels entered (depths derived), 0 depths entered

    // Whether the levels are entered and the depths derived from them.
    bool LevelsEntered() const { return m_mode == 1; }
};
