// Fits up to 20 polylines of model points into an integer drawing rectangle
// with one uniform scale.
#pragma once

#include "calc/model/CDoublePoint.h"

class CScaling
{
public:
    struct RECT {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    struct POINT {
        int x = 0;
        int y = 0;
    };

    static constexpr int kMaxPolylines = 20;

    // Alignment flags of m_flags.
    enum : int {
        AlignHCentre = 0x00,
        AlignLeft = 0x10,
        AlignRight = 0x20,
        KeepOffsetX = 0x30,
        AlignVCentre = 0x00,
        AlignTop = 0x01,
        AlignBottom = 0x02,
        KeepOffsetY = 0x03,
        KeepYDirection = 0x80,
    };

    CScaling();
    CScaling(const CScaling &) = delete;
    CScaling &operator=(const CScaling &) = delete;
    virtual ~CScaling();

    // Adds an owned copy of n points and returns its index; with del set the
    // source (an array from new[]) is deleted. -1 when all 20 slots are taken.
    int AddPolyline(CDoublePoint *points, int n, bool del);
    // Computes scale and offsets and converts every polyline to device points.
    void Fit();

    int m_flags;
    RECT m_rect;
    POINT *m_points[kMaxPolylines];
    int m_offsetX;
    int m_offsetY;
    CDoublePoint m_origin;
    CDoublePoint *m_polylines[kMaxPolylines];
    int m_counts[kMaxPolylines];
    int m_count;
    double m_scale;

private:
    void FreeDevicePoints();
};
