// Surcharge and soil above the top of a face inside the failure wedge,
// converted into one uniform load on the face.
#pragma once

#include "calc/model/CBlock.h"
#include "calc/model/CDoublePoint.h"
#include "platform/archive/Archive.h"

#include <memory>

class CConvertedSoil
{
public:
    CConvertedSoil();
    CConvertedSoil(const CConvertedSoil &other);

    virtual void Serialize(platform::Archive &ar);
    virtual bool operator!=(const CConvertedSoil &other) const;
    virtual bool operator==(const CConvertedSoil &other) const;
    virtual CConvertedSoil &operator=(const CConvertedSoil &other);
    virtual ~CConvertedSoil();

    void Clear();

    int m_wedgeZone;
    int m_faceZone;
    CDoublePoint m_wedgeTop;
    CDoublePoint m_faceTop;
    double m_q;
    double m_totalLoad;
    double m_height;
    double m_width;
    double m_cotAngle;
    double m_angle;
    CBlock m_loadBlock[3];
    int m_loadOnWedge[3];
    std::unique_ptr<CBlock[]> m_soilBlock; // null when m_soilBlockCount is 0
    int m_soilBlockCount;
};
