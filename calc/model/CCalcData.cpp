/*
 * Clears, compares, copies and stores the calculated flag, water levels, body weight and six cases
 * as one unit, leaving the details to each part's own methods. On loading, the file version
 * decides first whether the flag and the results behind it are read.
 */
#include "calc/model/CCalcData.h"

#include "calc/model/CLoadContext.h"

CCalcData::CCalcData()
    : m_calculated(0)
{
}

// The default constructor runs first, so the assignment works on fully constructed members.
CCalcData::CCalcData(const CCalcData &other)
    : CCalcData()
{
    *this = other;
}

CCalcData::~CCalcData() = default;

void CCalcData::Clear()
{
    m_calculated = 0;
    m_bodyWeight.Clear();
    m_calcWater.Clear();
    for (CCaseData &c : m_caseData)
        c.Clear();
}

void CCalcData::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_calculated;
    } else {
        // On a mismatch only the flag changes. The water levels, body weight and cases keep what
        // they held before, so they count as results only while m_calculated is set.
        if (CLoadContext::FileVersion(ar) != CLoadContext::ProgramVersion()) {
            m_calculated = 0;
            return;
        }
        ar >> m_calculated;
    }
    m_calcWater.Serialize(ar);
    m_bodyWeight.Serialize(ar);
    for (CCaseData &c : m_caseData)
        c.Serialize(ar);
}

bool CCalcData::operator==(const CCalcData &o) const
{
    if (m_calculated != o.m_calculated || m_calcWater != o.m_calcWater || m_bodyWeight != o.m_bodyWeight)
        return false;
    for (int i = 0; i < 6; ++i)
        if (m_caseData[i] != o.m_caseData[i])
            return false;
    return true;
}

bool CCalcData::operator!=(const CCalcData &other) const
{
    return !(*this == other);
}

CCalcData &CCalcData::operator=(const CCalcData &o)
{
    if (this == &o)
        return *this;
    m_calculated = o.m_calculated;
    m_calcWater = o.m_calcWater;
    m_bodyWeight = o.m_bodyWeight;
    for (int i = 0; i < 6; ++i)
        m_caseData[i] = o.m_caseData[i];
    return *this;
}
