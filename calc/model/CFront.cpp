#include "calc/model/CFront.h"

#include "calc/model/LoadRows.h"

CFront::CFront()
    : m_totalCount(0)
{
    Clear();
}

CFront::CFront(const CFront &other)
    : CFront()
{
    *this = other;
}

CFront::~CFront() = default;

void CFront::Clear()
{
    m_total.reset();
    m_totalCount = 0;
    m_plateMoment = 0;
    m_coefficient = 0;
    m_sideRatio = 0;
    m_longSide = 0;
    m_shortSide = 0;
    m_equivalentLoad = 0;
    m_cantileverMoment = 0;
    m_upliftArm = 0;
    m_waterWeight = 0;
    m_backDepth = 0;
    m_frontDepth = 0;
    m_upliftForce = 0;
    m_upliftLoad = 0;
    m_upliftRoot = 0;
    m_upliftShear = 0;
    m_upliftMoment = 0;
    m_reactionArm = 0;
    m_loadedWidth = 0;
    m_toeLength = 0;
    m_baseWidth = 0;
    m_reactionLoad = 0;
    m_reactionRoot = 0;
    m_reactionHeel = 0;
    m_reactionToe = 0;
    m_reactionForce = 0;
    m_reactionShear = 0;
    m_reactionMoment = 0;
    m_concreteWeight = 0;
    m_shearDistance = 0;
    m_overhang = 0;
    m_thickness = 0;
    m_weightShear = 0;
    m_weightMoment = 0;
    m_hasUplift = 0;
    m_hasWeight = 0;
    m_section = 0;
    m_reactionType = 0;
    m_shearPosition = 0;
    m_shearPosition = 1;
}

void CFront::Serialize(platform::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_section << m_hasWeight << m_hasUplift;
        m_rodData.Serialize(ar);
        ar << m_shearPosition;
        ar << m_weightMoment << m_weightShear << m_thickness << m_overhang << m_shearDistance << m_concreteWeight
           << m_reactionMoment << m_reactionShear;
        ar << m_reactionType;
        ar << m_reactionForce << m_reactionToe << m_reactionHeel << m_reactionRoot << m_reactionLoad << m_baseWidth
           << m_toeLength << m_loadedWidth << m_reactionArm << m_upliftMoment << m_upliftShear << m_upliftRoot
           << m_upliftLoad << m_upliftForce << m_frontDepth << m_backDepth << m_waterWeight << m_upliftArm
           << m_cantileverMoment << m_equivalentLoad << m_shortSide << m_longSide << m_sideRatio << m_coefficient
           << m_plateMoment;
        m_stress.Serialize(ar);
        loadrows::store(ar, m_total, m_totalCount);
    } else {
        ar >> m_section >> m_hasWeight >> m_hasUplift;
        m_rodData.Serialize(ar);
        ar >> m_shearPosition;
        ar >> m_weightMoment >> m_weightShear >> m_thickness >> m_overhang >> m_shearDistance >> m_concreteWeight
            >> m_reactionMoment >> m_reactionShear;
        ar >> m_reactionType;
        ar >> m_reactionForce >> m_reactionToe >> m_reactionHeel >> m_reactionRoot >> m_reactionLoad >> m_baseWidth
            >> m_toeLength >> m_loadedWidth >> m_reactionArm >> m_upliftMoment >> m_upliftShear >> m_upliftRoot
            >> m_upliftLoad >> m_upliftForce >> m_frontDepth >> m_backDepth >> m_waterWeight >> m_upliftArm
            >> m_cantileverMoment >> m_equivalentLoad >> m_shortSide >> m_longSide >> m_sideRatio >> m_coefficient
            >> m_plateMoment;
        m_stress.Serialize(ar);
        loadrows::load(ar, m_total, m_totalCount);
    }
}

bool CFront::operator==(const CFront &o) const
{
    if (!loadrows::equal(m_total, m_totalCount, o.m_total, o.m_totalCount) || m_stress != o.m_stress
        || m_rodData != o.m_rodData)
        return false;
    return m_plateMoment == o.m_plateMoment && m_coefficient == o.m_coefficient && m_sideRatio == o.m_sideRatio
        && m_longSide == o.m_longSide && m_shortSide == o.m_shortSide && m_equivalentLoad == o.m_equivalentLoad
        && m_cantileverMoment == o.m_cantileverMoment && m_upliftArm == o.m_upliftArm
        && m_waterWeight == o.m_waterWeight && m_backDepth == o.m_backDepth && m_frontDepth == o.m_frontDepth
        && m_upliftForce == o.m_upliftForce && m_upliftLoad == o.m_upliftLoad && m_upliftRoot == o.m_upliftRoot
        && m_upliftShear == o.m_upliftShear && m_upliftMoment == o.m_upliftMoment && m_reactionArm == o.m_reactionArm
        && m_loadedWidth == o.m_loadedWidth && m_toeLength == o.m_toeLength && m_baseWidth == o.m_baseWidth
        && m_reactionLoad == o.m_reactionLoad && m_reactionRoot == o.m_reactionRoot
        && m_reactionHeel == o.m_reactionHeel && m_reactionToe == o.m_reactionToe
        && m_reactionForce == o.m_reactionForce && m_reactionShear == o.m_reactionShear
        && m_reactionMoment == o.m_reactionMoment && m_concreteWeight == o.m_concreteWeight
        && m_shearDistance == o.m_shearDistance && m_overhang == o.m_overhang && m_thickness == o.m_thickness
        && m_weightShear == o.m_weightShear && m_weightMoment == o.m_weightMoment && m_hasUplift == o.m_hasUplift
        && m_hasWeight == o.m_hasWeight && m_section == o.m_section && m_reactionType == o.m_reactionType
        && m_shearPosition == o.m_shearPosition;
}

bool CFront::operator!=(const CFront &other) const { return !(*this == other); }

CFront &CFront::operator=(const CFront &o)
{
    if (this == &o)
        return *this;
    loadrows::copy(m_total, m_totalCount, o.m_total, o.m_totalCount);
    m_stress = o.m_stress;
    m_rodData = o.m_rodData;
    m_plateMoment = o.m_plateMoment;
    m_coefficient = o.m_coefficient;
    m_sideRatio = o.m_sideRatio;
    m_longSide = o.m_longSide;
    m_shortSide = o.m_shortSide;
    m_equivalentLoad = o.m_equivalentLoad;
    m_cantileverMoment = o.m_cantileverMoment;
    m_upliftArm = o.m_upliftArm;
    m_waterWeight = o.m_waterWeight;
    m_backDepth = o.m_backDepth;
    m_frontDepth = o.m_frontDepth;
    m_upliftForce = o.m_upliftForce;
    m_upliftLoad = o.m_upliftLoad;
    m_upliftRoot = o.m_upliftRoot;
    m_upliftShear = o.m_upliftShear;
    m_upliftMoment = o.m_upliftMoment;
    m_reactionArm = o.m_reactionArm;
    m_loadedWidth = o.m_loadedWidth;
    m_toeLength = o.m_toeLength;
    m_baseWidth = o.m_baseWidth;
    m_reactionLoad = o.m_reactionLoad;
    m_reactionRoot = o.m_reactionRoot;
    m_reactionHeel = o.m_reactionHeel;
    m_reactionToe = o.m_reactionToe;
    m_reactionForce = o.m_reactionForce;
    m_reactionShear = o.m_reactionShear;
    m_reactionMoment = o.m_reactionMoment;
    m_concreteWeight = o.m_concreteWeight;
    m_shearDistance = o.m_shearDistance;
    m_overhang = o.m_overhang;
    m_thickness = o.m_thickness;
    m_weightShear = o.m_weightShear;
    m_weightMoment = o.m_weightMoment;
    m_hasUplift = o.m_hasUplift;
    m_hasWeight = o.m_hasWeight;
    m_section = o.m_section;
    m_reactionType = o.m_reactionType;
    m_shearPosition = o.m_shearPosition;
    return *this;
}
