/*
 * Collects polylines in model coordinates and maps them together into m_rect. Callers set m_rect
 * and m_flags and add the polylines, then call Fit, which takes the common extent, picks one
 * scale, places the figure by the flags and fills m_points. A polyline added later has no device
 * points until Fit runs again.
 */
#include "calc/model/CScaling.h"

#include "platform/util/Numbers.h"

#include <algorithm>
#include <cmath>

CScaling::CScaling()
    : m_flags(0), m_offsetX(0), m_offsetY(0), m_count(0), m_scale(0.0)
{
    for (int i = 0; i < kMaxPolylines; ++i) {
        m_points[i] = nullptr;
        m_polylines[i] = nullptr;
        m_counts[i] = 0;
    }
}

CScaling::~CScaling()
{
    FreeDevicePoints();
    for (int i = 0; i < kMaxPolylines; ++i) {
        delete[] m_polylines[i];
        m_polylines[i] = nullptr;
    }
}

void CScaling::FreeDevicePoints()
{
    for (int i = 0; i < kMaxPolylines; ++i) {
        delete[] m_points[i];
        m_points[i] = nullptr;
    }
}

int CScaling::AddPolyline(CDoublePoint *points, int n, bool del)
{
    // With del set the source is freed on refusal too, so the caller gives up the array whatever
    // the result.
    if (m_count >= kMaxPolylines) {
        if (del)
            delete[] points;
        return -1;
    }
    // A null source or a negative count becomes an empty polyline, which still takes a slot and an
    // index.
    n = points ? std::max(n, 0) : 0;
    CDoublePoint *copy = new CDoublePoint[n > 0 ? n : 1];
    for (int i = 0; i < n; ++i)
        copy[i] = points[i];
    m_polylines[m_count] = copy;
    m_counts[m_count] = n;
    ++m_count;
    if (del && points)
        delete[] points;
    return m_count - 1;
}

namespace {

// Device points are held within this where a degenerate figure gives values
// no int can hold.
constexpr double kPointLimit = 1.0e9;

}

void CScaling::Fit()
{
    // Drops the arrays of an earlier Fit, which makes repeated calls possible without leaking;
    // pointers taken from m_points before are invalid afterwards.
    FreeDevicePoints();

    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    // The first point found seeds the extent, so the initial zeros do not pull the origin into a
    // figure lying far from it.
    bool first = true;
    for (int i = 0; i < m_count; ++i) {
        for (int k = 0; k < m_counts[i]; ++k) {
            const CDoublePoint &p = m_polylines[i][k];
            if (first) {
                minX = maxX = p.m_x;
                minY = maxY = p.m_y;
                first = false;
                continue;
            }
            minX = std::min(minX, p.m_x);
            maxX = std::max(maxX, p.m_x);
            minY = std::min(minY, p.m_y);
            maxY = std::max(maxY, p.m_y);
        }
    }

    double dX = maxX - minX;
    double dY = maxY - minY;
    int W = m_rect.right - m_rect.left;
    int H = m_rect.bottom - m_rect.top;
    // A zero extent divides to infinity, so the other direction sets the scale.
    m_scale = std::min(W / dX, H / dY);
    if (!std::isfinite(m_scale)) // a figure of one point has no scale
        m_scale = 0.0;
    int sw = platform::util::truncToInt(m_scale * dX + 0.5, kPointLimit);
    int sh = platform::util::truncToInt(m_scale * dY + 0.5, kPointLimit);

    bool keepY = (m_flags & KeepYDirection) != 0;
    // Without KeepYDirection the largest model y is the origin and s below reverses the sign, so a
    // larger y gets a smaller device y.
    m_origin = CDoublePoint(minX, keepY ? minY : maxY);

    switch (m_flags & 0x30) {
    case AlignHCentre:
        m_offsetX = m_rect.left + (W - sw) / 2;
        break;
    case AlignLeft:
        m_offsetX = m_rect.left;
        break;
    case AlignRight:
        m_offsetX = m_rect.left + W - sw;
        break;
    // KeepOffsetX lands here and the offset set beforehand stays in force; KeepOffsetY does the
    // same below.
    default:
        break;
    }
    switch (m_flags & 0x03) {
    case AlignVCentre:
        m_offsetY = m_rect.top + (H - sh) / 2;
        break;
    case AlignTop:
        m_offsetY = m_rect.top;
        break;
    case AlignBottom:
        m_offsetY = m_rect.top + H - sh;
        break;
    default:
        break;
    }

    int s = keepY ? 1 : -1;
    for (int i = 0; i < m_count; ++i) {
        m_points[i] = new POINT[m_counts[i] > 0 ? m_counts[i] : 1];
        for (int k = 0; k < m_counts[i]; ++k) {
            const CDoublePoint &p = m_polylines[i][k];
            m_points[i][k].x = platform::util::truncToInt((p.m_x - m_origin.m_x) * m_scale + 0.5, kPointLimit) + m_offsetX;
            m_points[i][k].y = s * platform::util::truncToInt((p.m_y - m_origin.m_y) * m_scale + 0.5, kPointLimit) + m_offsetY;
        }
    }
}
