// The kind codes of the input and result records as the report writer reads
// them. The records keep the numbers the design file stores; each number is
// turned into a named kind here, once, and the chapter writers compare names.
// A number outside its list becomes Other, which the writers show as they
// always did (mostly: nothing).
#pragma once

namespace reportcodes {

// The kind stored as number: kinds[number], or Other outside the list.
template <class Kind, int N> constexpr Kind KindOf(int number, const Kind (&kinds)[N])
{
    return number >= 0 && number < N ? kinds[number] : Kind::Other;
}

// The backfill surface (CSoilShape::m_type): 0 horizontal, 1 constant slope,
// 2 three-part.
enum class Backfill { Horizontal, Slope, ThreePart, Other };
constexpr Backfill BackfillOf(int type)
{
    return KindOf(type, {Backfill::Horizontal, Backfill::Slope, Backfill::ThreePart});
}

// How the subgrade reaction is obtained (CSubgradeReaction::m_method): 0
// calculated from the stability check, 1 entered, 2 with the box culvert.
enum class Subgrade { Calculated, Entered, WithBox, Other };
constexpr Subgrade SubgradeOf(int method)
{
    return KindOf(method, {Subgrade::Calculated, Subgrade::Entered, Subgrade::WithBox});
}

// The hollow of the box culvert (CBoxShape::m_type, CCalcReaction::m_boxType):
// 0 rectangular, 1 circular.
enum class Hollow { Rectangular, Circular, Other };
constexpr Hollow HollowOf(int type)
{
    return KindOf(type, {Hollow::Rectangular, Hollow::Circular});
}

// The contact pressure under the base (CStable::m_distribution): 1
// trapezoid, 2 and 3 triangle, 4 resultant outside the base.
enum class Distribution { Trapezoid, Triangle, Outside, Other };
constexpr Distribution DistributionOf(int distribution)
{
    using D = Distribution;
    return KindOf(distribution, {D::Other, D::Trapezoid, D::Triangle, D::Triangle, D::Outside});
}

// The base width the sliding check takes (CStable::m_slidingBase): 0 the
// whole width, 1 the effective loaded width.
enum class SlidingBase { Whole, Effective, Other };
constexpr SlidingBase SlidingBaseOf(int base)
{
    return KindOf(base, {SlidingBase::Whole, SlidingBase::Effective});
}

// The joints the member sections are checked at (CCalcCondition::m_sectionScope):
// 0 the joints with the box only, 1 also the wall and base-slab joint.
enum class Scope { BoxJoints, AllJoints, Other };
constexpr Scope ScopeOf(int scope)
{
    return KindOf(scope, {Scope::BoxJoints, Scope::AllJoints});
}

// A vertical-wall section (CTatekabe::m_section): 1 at the box, 2 at the base slab.
enum class WallSection { BoxRoot, SlabRoot, Other };
constexpr WallSection WallSectionOf(int section)
{
    return KindOf(section, {WallSection::Other, WallSection::BoxRoot, WallSection::SlabRoot});
}

// The earth and water pressure a box-root wall section is checked with
// (CTatekabe::m_rootPressureMode): 0 the intensity at the wall root, 1 the
// pressure averaged over the wall height.
enum class RootPressure { AtRoot, Averaged, Other };
constexpr RootPressure RootPressureOf(int mode)
{
    return KindOf(mode, {RootPressure::AtRoot, RootPressure::Averaged});
}

// How k'h under water is obtained (CIntensity::m_underMethod): 0 entered,
// 1 from the apparent seismic coefficient.
enum class UnderWater { Entered, Apparent, Other };
constexpr UnderWater UnderWaterOf(int method)
{
    return KindOf(method, {UnderWater::Entered, UnderWater::Apparent});
}

// Where the failure angle of the normal Coulomb pressure comes from
// (CSoilData::m_angleSource): 0 entered, 1 calculated.
enum class AngleSource { Entered, Calculated, Other };
constexpr AngleSource AngleSourceOf(int source)
{
    return KindOf(source, {AngleSource::Entered, AngleSource::Calculated});
}

// The water levels entered, the depths derived (CWater::m_mode 1; 0 the
// depths entered).
constexpr bool LevelsEntered(int mode)
{
    return mode == 1;
}

// k'h by the general formula (CCalcCondition::m_khMethod 1; 0 the guide's).
constexpr bool GeneralKhFormula(int khMethod)
{
    return khMethod == 1;
}

}
