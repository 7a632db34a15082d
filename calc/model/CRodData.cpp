/*
 * Describes one bar arrangement by diameter, spacing and cover, and derives its steel area from a
 * table of nominal areas. The dialog's list is shorter than that table, so a stored diameter can
 * have an area and yet no list index.
 */
#include "calc/model/CRodData.h"

namespace {

struct BarArea {
    int diameter;
    double area; // mm²
};

const BarArea kBarAreas[] = {
    {6, 31.67},   {10, 71.33},  {13, 126.7},  {16, 198.6}, {19, 286.5}, {22, 387.1}, {25, 506.7},
    {29, 642.4},  {32, 794.2},  {35, 956.6},  {38, 1140},  {41, 1340},  {51, 2027},
};

const int kListDiameters[7] = {13, 16, 19, 22, 25, 29, 32};

}

CRodData::CRodData()
{
    Init();
}

CRodData::~CRodData() = default;

void CRodData::Init()
{
    m_spacing = 250;
    m_diameter = 16;
    m_cover = 120;
}

void CRodData::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring())
        ar << m_cover << m_diameter << m_spacing;
    else
        ar >> m_cover >> m_diameter >> m_spacing;
}

bool CRodData::operator==(const CRodData &other) const
{
    return m_spacing == other.m_spacing && m_diameter == other.m_diameter && m_cover == other.m_cover;
}

bool CRodData::operator!=(const CRodData &other) const
{
    return !(*this == other);
}

CRodData &CRodData::operator=(const CRodData &other)
{
    m_spacing = other.m_spacing;
    m_diameter = other.m_diameter;
    m_cover = other.m_cover;
    return *this;
}

double CRodData::GetArea(int gravitational) const
{
    // Stays 0 when no table row matches. For the defaults, 16 mm at 250 mm spacing, 198.6 * 1000 /
    // 250 gives 794.4 mm² per metre, or 7.944 cm² with the flag set.
    double area = 0.0;
    for (const BarArea &bar : kBarAreas) {
        if (bar.diameter == m_diameter) {
            area = bar.area * 1000.0 / m_spacing;
            break;
        }
    }
    return gravitational ? area * 0.01 : area;
}

int CRodData::DiameterIndex() const
{
    for (int i = 0; i < 7; ++i)
        if (kListDiameters[i] == m_diameter)
            return i;
    // Reached for 6, 10, 35, 38, 41 and 51 too, although they have an area.
    return -1;
}

void CRodData::SetDiameterByIndex(int index)
{
    // An index outside the list, such as the -1 from DiameterIndex, leaves the diameter unchanged.
    if (index >= 0 && index < 7)
        m_diameter = kListDiameters[index];
}
