/*
 * Stores the wall's dimensions and answers two questions about them: which required one is still
 * zero, and where the back face lies at a given height. m_H1 and m_B are not worked out here, so
 * they must be set before the geometry is used.
 */
#include "calc/model/CShape.h"

CShape::CShape()
{
    Init();
}

CShape::~CShape() = default;

void CShape::Init()
{
    m_L1 = m_L2 = m_b1 = m_b2 = m_b3 = m_b4 = m_b5 = m_H2 = m_C = m_H1 = m_B = 0.0;
}

void CShape::Serialize(platform::Archive &ar)
{
    // The stored order differs from the member order and is the file layout; both branches must
    // change together.
    if (ar.IsStoring())
        ar << m_B << m_H1 << m_H2 << m_C << m_b1 << m_b2 << m_b3 << m_b4 << m_b5 << m_L1 << m_L2;
    else
        ar >> m_B >> m_H1 >> m_H2 >> m_C >> m_b1 >> m_b2 >> m_b3 >> m_b4 >> m_b5 >> m_L1 >> m_L2;
}

bool CShape::operator==(const CShape &other) const
{
    return m_L1 == other.m_L1 && m_L2 == other.m_L2 && m_b1 == other.m_b1 && m_b2 == other.m_b2
        && m_b3 == other.m_b3 && m_b4 == other.m_b4 && m_b5 == other.m_b5 && m_H2 == other.m_H2
        && m_C == other.m_C && m_H1 == other.m_H1 && m_B == other.m_B;
}

bool CShape::operator!=(const CShape &other) const
{
    return !(*this == other);
}

CShape &CShape::operator=(const CShape &other)
{
    m_L1 = other.m_L1;
    m_L2 = other.m_L2;
    m_b1 = other.m_b1;
    m_b2 = other.m_b2;
    m_b3 = other.m_b3;
    m_b4 = other.m_b4;
    m_b5 = other.m_b5;
    m_H2 = other.m_H2;
    m_C = other.m_C;
    m_H1 = other.m_H1;
    m_B = other.m_B;
    return *this;
}

int CShape::MissingDimension() const
{
    // Toe, batters and the derived H1 and B are not required; code 3 is never returned.
    if (m_H2 == 0.0)
        return 1;
    if (m_C == 0.0)
        return 2;
    if (m_b3 == 0.0)
        return 4;
    if (m_b5 == 0.0)
        return 5;
    if (m_L1 == 0.0)
        return 6;
    if (m_L2 == 0.0)
        return 7;
    return 0;
}

double CShape::GetBackFacePosition(double y) const
{
    // At y equal to m_C the wall face applies, not the slab end. With B 3, b5 2, b4 0.4, H2 4 and
    // C 0.5, height 0.5 gives 1.0 and height 2.5 gives 0.8. m_H2 must not be zero here.
    if (y >= m_C)
        return m_B - m_b5 - (y - m_C) * m_b4 / m_H2;
    return m_B;
}
