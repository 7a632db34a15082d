// Trial-wedge earth pressure: the governing wedge of the search.
#pragma once

#include "calc/model/CDoublePoint.h"
#include "platform/archive/Archive.h"

class CTryWedge
{
public:
    CTryWedge();
    CTryWedge(const CTryWedge &other) = default;
    virtual ~CTryWedge();

    void Serialize(platform::Archive &ar);
    bool operator==(const CTryWedge &other) const;
    bool operator!=(const CTryWedge &other) const { return !(*this == other); }
    CTryWedge &operator=(const CTryWedge &other) = default;

    CDoublePoint m_faceTop;
    CDoublePoint m_faceBottom;
    CDoublePoint m_surfacePoint;
    CDoublePoint m_crackBottom;
    CDoublePoint m_crackTop;
    CDoublePoint m_actionPoint;
    double m_pv;
    double m_ph;
    double m_p;
    double m_weight;
    double m_loadWeight;
    double m_soilWeight;
    double m_crackDepth;
    double m_lineLength;
    double m_waterDepth;
    double m_kh;
    double m_gammaW;
    double m_gammaT;
    double m_gammaS;
    double m_cohesion;
    double m_delta;
    double m_phi;
    double m_alpha;
    double m_angle;
    int m_type; // 1-4: normal/seismic on the virtual back face or the wall

    // The searches by name; the stored codes are those of m_type.
    enum class Search { NormalVirtual = 1, NormalWall = 2, SeismicVirtual = 3, SeismicWall = 4 };
    Search SearchType() const { return static_cast<Search>(m_type); }
    // The search of a kind of case (0 normal, 1 seismic) on a face (0 the
    // virtual back face, 1 the wall's back face).
    static Search SearchOf(int kind, int face) { return static_cast<Search>(1 + 2 * kind + face); }
    bool Seismic() const { return m_type >= static_cast<int>(Search::SeismicVirtual); }
    // The odd codes search on the virtual back face.
    bool OnVirtualFace() const { return m_type % 2 == 1; }
};
