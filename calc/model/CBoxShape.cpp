/*
 * Keeps the dimensions of a box section with two gate loads, stores and reloads them, and tests
 * whether the dimensions can form a hollow section. Construction and the loading of a file older
 * than format 2.0 both go through Init(true), so both give the same all-zero state. Check rejects
 * that state with code 3 until the outer sizes are set.
 */
#include "calc/model/CBoxShape.h"

#include "calc/model/CLoadContext.h"

CBoxShape::CBoxShape()
{
    Init(true);
}

CBoxShape::~CBoxShape() = default;

void CBoxShape::Init(bool full)
{
    m_gateLoadNormal = 0.0;
    m_gateLoadSeismic = 0.0;
    if (full) {
        m_type = 0;
        m_f = m_f1 = m_g = m_g1 = m_hT = m_hL = m_r = 0.0;
    }
}

void CBoxShape::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_type << m_g << m_g1 << m_f << m_f1 << m_hT << m_hL << m_r << m_gateLoadNormal << m_gateLoadSeismic;
        return;
    }
    if (CLoadContext::FileVersion(ar) < 2.0) {
        // Older files hold no box section.
        Init(true);
        return;
    }
    ar >> m_type >> m_g >> m_g1 >> m_f >> m_f1 >> m_hT >> m_hL >> m_r >> m_gateLoadNormal >> m_gateLoadSeismic;
}

bool CBoxShape::operator==(const CBoxShape &other) const
{
    return m_type == other.m_type && m_f == other.m_f && m_f1 == other.m_f1 && m_g == other.m_g
        && m_g1 == other.m_g1 && m_hT == other.m_hT && m_hL == other.m_hL && m_r == other.m_r
        && m_gateLoadNormal == other.m_gateLoadNormal && m_gateLoadSeismic == other.m_gateLoadSeismic;
}

bool CBoxShape::operator!=(const CBoxShape &other) const
{
    return !(*this == other);
}

int CBoxShape::Check() const
{
    // 0.1 m is the smallest accepted dimension.
    if (m_f < 0.1)
        return 3;
    if (m_g < 0.1)
        return 1;
    // A circle is judged by its radius alone; the inner sizes and haunches are not tested. The
    // diameter must stay below both outer sizes: a width of 2.0 with a radius of 1.0 leaves no
    // wall and gives 7.
    if (SectionType() == Section::Circle) {
        if (m_r < 0.1 || m_f <= 2 * m_r || m_g <= 2 * m_r)
            return 7;
        return 0;
    }
    if (SectionType() != Section::Rectangle)
        return 0;
    if (m_f1 < 0.1 || m_f1 >= m_f)
        return 4;
    if (m_g1 < 0.1 || m_g1 >= m_g)
        return 2;
    // Twice the haunch must stay below both inner sizes, or no straight part is left: an inner
    // width of 1.0 with a haunch of 0.5 gives 5.
    if (m_f1 <= 2 * m_hT || m_g1 <= 2 * m_hT)
        return 5;
    if (m_f1 <= 2 * m_hL || m_g1 <= 2 * m_hL)
        return 6;
    return 0;
}
