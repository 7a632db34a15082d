/*
 * Works out the area, weight, centroid and moments of one shape, and archives, compares and copies
 * the result. SetRect and SetTriangle finish through UpdateWeight, which uses the unit weight
 * already in the block, so m_unitWeight has to be set before them. SetTrapezoid takes the unit
 * weight as an argument and sets the weight itself.
 */
#include "calc/model/CBlock.h"

#include <cstring>

namespace {
constexpr double kThird = 0.3333333333333333;
}

CBlock::CBlock()
    : m_my(0), m_mx(0), m_weight(0), m_unitWeight(0), m_area(0), m_factor(0), m_size{0, 0, 0, 0}, m_type(Empty)
{
}

CBlock::CBlock(const CBlock &other)
    : CBlock()
{
    *this = other;
}

CBlock::~CBlock() = default;

// Both branches must name the fields in the same order, because that order is the archive's
// layout.
void CBlock::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_type;
        for (CDoublePoint &p : m_corner)
            p.Serialize(ar);
        m_centroid.Serialize(ar);
        for (double v : m_size)
            ar << v;
        ar << m_factor << m_area << m_unitWeight << m_weight << m_mx << m_my;
    } else {
        ar >> m_type;
        for (CDoublePoint &p : m_corner)
            p.Serialize(ar);
        m_centroid.Serialize(ar);
        for (double &v : m_size)
            ar >> v;
        ar >> m_factor >> m_area >> m_unitWeight >> m_weight >> m_mx >> m_my;
    }
}

bool CBlock::operator==(const CBlock &other) const
{
    if (m_type != other.m_type)
        return false;
    for (int i = 0; i < 4; ++i)
        if (m_corner[i] != other.m_corner[i])
            return false;
    if (m_centroid != other.m_centroid)
        return false;
    // The sizes compare as bytes (so 0.0 and -0.0 differ).
    if (std::memcmp(m_size, other.m_size, sizeof m_size) != 0)
        return false;
    return m_factor == other.m_factor && m_area == other.m_area && m_unitWeight == other.m_unitWeight
        && m_weight == other.m_weight && m_mx == other.m_mx && m_my == other.m_my;
}

bool CBlock::operator!=(const CBlock &other) const
{
    return !(*this == other);
}

CBlock &CBlock::operator=(const CBlock &other)
{
    if (this == &other)
        return *this;
    m_my = other.m_my;
    m_mx = other.m_mx;
    m_weight = other.m_weight;
    m_unitWeight = other.m_unitWeight;
    m_area = other.m_area;
    m_factor = other.m_factor;
    for (int i = 0; i < 4; ++i) {
        m_size[i] = other.m_size[i];
        m_corner[i] = other.m_corner[i];
    }
    m_centroid = other.m_centroid;
    m_type = other.m_type;
    return *this;
}

// Corners run clockwise from the top left. SetRect(0, 3, 2, 0) gives sizes 2 and 3, area 6 and
// centroid (1, 1.5); with a unit weight of 24 the weight is 144, m_mx 144 and m_my 216.
void CBlock::SetRect(double a, double b, double c, double d)
{
    m_corner[0] = CDoublePoint(a, b);
    m_corner[1] = CDoublePoint(c, b);
    m_corner[2] = CDoublePoint(c, d);
    m_corner[3] = CDoublePoint(a, d);
    m_size[0] = c - a;
    m_size[1] = b - d;
    m_size[2] = 0;
    m_size[3] = 0;
    m_area = m_size[0] * m_size[1];
    m_centroid = CDoublePoint((a + c) * 0.5, (b + d) * 0.5);
    // Comes after the area and centroid, since it reads both.
    UpdateWeight();
    m_factor = 1.0;
    m_type = Rectangle;
}

void CBlock::SetTriangle(double a, double b, double c, double d, int orientation)
{
    switch (orientation) {
    case 0:
        m_corner[0] = CDoublePoint(a, b);
        m_corner[1] = CDoublePoint(c, b);
        m_corner[2] = CDoublePoint(a, d);
        // The centroid is the mean of the three corners, and the right-angle corner shares its x
        // with one and its y with the other, so its coordinates count twice. With a = 0, b = 3, c
        // = 3, d = 0 this is (1, 2).
        m_centroid = CDoublePoint((2 * a + c) * kThird, (2 * b + d) * kThird);
        break;
    case 1:
        m_corner[0] = CDoublePoint(a, b);
        m_corner[1] = CDoublePoint(c, d);
        m_corner[2] = CDoublePoint(a, d);
        m_centroid = CDoublePoint((2 * a + c) * kThird, (2 * d + b) * kThird);
        break;
    case 2:
        m_corner[0] = CDoublePoint(a, b);
        m_corner[1] = CDoublePoint(c, b);
        m_corner[2] = CDoublePoint(c, d);
        m_centroid = CDoublePoint((2 * c + a) * kThird, (2 * b + d) * kThird);
        break;
    case 3:
        m_corner[0] = CDoublePoint(c, b);
        m_corner[1] = CDoublePoint(c, d);
        m_corner[2] = CDoublePoint(a, d);
        m_centroid = CDoublePoint((2 * c + a) * kThird, (2 * d + b) * kThird);
        break;
    default:
        // No right-angle corner given: the corners and centroid stay as they were.
        break;
    }
    // Sizes and area do not depend on the orientation. With an unknown one they are still set, and
    // the moments use the centroid kept from before.
    m_size[0] = c - a;
    m_size[1] = b - d;
    m_size[2] = 0;
    m_size[3] = 0;
    m_area = m_size[0] * m_size[1] * 0.5;
    UpdateWeight();
    // m_factor is the share of width times height that the area takes: 0.5 here, 1 for a
    // rectangle.
    m_factor = 0.5;
    m_type = Triangle;
}

void CBlock::SetTrapezoid(const CDoublePoint corners[4], double unitWeight)
{
    for (int i = 0; i < 4; ++i)
        m_corner[i] = corners[i];
    // Top width, bottom width and height. The height comes from the left corners alone, so the top
    // and bottom sides are taken as level. Widths 1 and 3 with height 2 give an area of (1 + 3) *
    // 2 * 0.5 = 4.
    m_size[0] = corners[1].m_x - corners[0].m_x;
    m_size[1] = corners[2].m_x - corners[3].m_x;
    m_size[2] = corners[0].m_y - corners[3].m_y;
    m_size[3] = 0;
    m_area = (m_size[0] + m_size[1]) * m_size[2] * 0.5;
    m_factor = 0.5;
    m_type = Trapezoid;
    m_unitWeight = unitWeight;
    m_weight = m_area * unitWeight;
    // With the centroid at the origin, a later UpdateWeight would also leave both moments at 0.
    m_centroid = CDoublePoint(0, 0);
    m_mx = 0;
    m_my = 0;
}

void CBlock::UpdateWeight()
{
    // Without a positive unit weight the block keeps the weight and moments it had.
    if (m_unitWeight <= 0)
        return;
    m_weight = m_unitWeight * m_area;
    // m_mx is the weight times the x distance and m_my the weight times the y distance, which is
    // what CBodyWeight::SumBlocks divides by the weight to get a centroid.
    m_mx = m_weight * m_centroid.m_x;
    m_my = m_weight * m_centroid.m_y;
}
