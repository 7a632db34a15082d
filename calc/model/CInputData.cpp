/*
 * Keeps the whole input of a design together: defaults, archiving, comparison, copying, the
 * water-level check and the geometry of the backfill surface. Loads and study cases sit in arrays
 * of six, three per kind, with a count per kind saying how many are in use. Comparison and
 * assignment look only at the used entries, while archiving, Swap and the copy constructor take
 * all six. When loading, the unit system is read first and passed to the load context, since later
 * members may depend on it.
 */
#include "calc/model/CInputData.h"

#include "calc/model/CCommandPoster.h"
#include "calc/model/CLoadContext.h"
#include "calc/model/ModelTexts.h"
#include "calc/model/StudyCases.h"
#include "platform/msgbox/MessageBox.h"

#include <algorithm>
#include <utility>

namespace {

// Equal counts per kind and equal entries up to them.
template <class T>
bool sameUsed(const int (&counts)[2], const T (&entries)[6], const int (&otherCounts)[2], const T (&other)[6])
{
    // Once the counts are known to be equal, this side's counts can drive the loop for both
    // arrays.
    if (counts[0] != otherCounts[0] || counts[1] != otherCounts[1])
        return false;
    // With counts {2, 1} the entries 0, 1 and 3 are compared; differences in 2, 4 and 5 go
    // unnoticed.
    for (const studycases::Slot s : studycases::used(counts))
        if (entries[s.entry] != other[s.entry])
            return false;
    return true;
}

// The counts, and the entries up to them; the entries beyond keep their values.
template <class T> void copyUsed(int (&counts)[2], T (&entries)[6], const int (&otherCounts)[2], const T (&other)[6])
{
    // The counts must be copied before the loop, which walks the target's own counts.
    counts[0] = otherCounts[0];
    counts[1] = otherCounts[1];
    for (const studycases::Slot s : studycases::used(counts))
        entries[s.entry] = other[s.entry];
}

// Counts read from a file index the arrays of three entries per kind.
int readCount(platform::Archive &ar)
{
    int count;
    ar >> count;
    // The upper limit matches the three entries of a kind, and 0 is accepted for loads as well as
    // for cases.
    if (count < 0 || count > 3)
        throw platform::ArchiveException(platform::ArchiveException::Cause::BadFormat, "count out of range");
    return count;
}

}

CInputData::CInputData()
{
    m_unitSystem = 0;
    m_caseCount[0] = m_caseCount[1] = 1;
    m_loadCount[0] = m_loadCount[1] = 1;
    Init(true);
}

CInputData::~CInputData() = default;

void CInputData::Init(bool full)
{
    if (full) {
        m_unitSystem = 0;
        m_water.Init();
        m_shape.Init();
        m_soilShape.Init();
        m_intensity.Init();
        m_caseCount[0] = 1;
        m_caseCount[1] = 1;
        for (CCondition &c : m_condition)
            c.Init();
        // The first three entries are the normal cases, which start without inertia; the seismic
        // entries keep the 1 that CCondition::Init gave them.
        for (int i = 0; i < 3; ++i)
            m_condition[i].m_inertia = 0;
        for (CRodData &r : m_rodData)
            r.Init();
        m_calcCondition.Init();
    }
    // The weights and allowable values are set for the current unit system. With full it has just
    // been reset to 0; otherwise the caller must have stored the new system before calling.
    m_weight.Init(m_unitSystem);
    m_allow.Init(m_unitSystem);
    m_soilData.Init();
    m_subgradeReaction.Init(full);
    m_boxShape.Init(full);
    for (COverLoad &o : m_overLoad)
        o.Init();
    // The load counts return to 1 in both modes, together with the loads themselves; the case
    // counts are reset only with full.
    m_loadCount[0] = 1;
    m_loadCount[1] = 1;
}

void CInputData::Serialize(platform::Archive &ar)
{
    const bool storing = ar.IsStoring();
    // Handles a pair of counts in either direction, so the member sequence below can serve both
    // storing and loading; only loading needs the range check.
    auto counts = [&](int (&count)[2]) {
        if (storing) {
            ar << count[0] << count[1];
        } else {
            count[0] = readCount(ar);
            count[1] = readCount(ar);
        }
    };
    if (storing) {
        ar << m_unitSystem;
    } else {
        ar >> m_unitSystem;
        // The allowable values of old files take their concrete strength from it.
        if (CLoadContext *context = CLoadContext::Of(ar))
            context->m_siUnits = m_unitSystem == 0;
    }
    m_weight.Serialize(ar);
    m_allow.Serialize(ar);
    m_water.Serialize(ar);
    counts(m_loadCount);
    // All six entries are archived whatever the counts say, so the number of records in the file
    // does not depend on them.
    for (COverLoad &o : m_overLoad)
        o.Serialize(ar);
    m_shape.Serialize(ar);
    m_soilShape.Serialize(ar);
    m_intensity.Serialize(ar);
    m_soilData.Serialize(ar);
    m_subgradeReaction.Serialize(ar);
    m_boxShape.Serialize(ar);
    counts(m_caseCount);
    for (CCondition &c : m_condition)
        c.Serialize(ar);
    // Bar arrangements 3 and 5 and the calculation conditions are not read from such a file and
    // keep the values this object already had, which are the defaults when loading into a fresh
    // input.
    if (!storing && CLoadContext::FileVersion(ar) < 0.22) {
        // The oldest layout holds four bar arrangements in this order and ends here.
        for (int index : {0, 4, 2, 1})
            m_rodData[index].Serialize(ar);
        return;
    }
    for (CRodData &r : m_rodData)
        r.Serialize(ar);
    m_calcCondition.Serialize(ar);
}

bool CInputData::operator==(const CInputData &other) const
{
    if (m_unitSystem != other.m_unitSystem || m_weight != other.m_weight || m_allow != other.m_allow
        || m_water != other.m_water)
        return false;
    if (!sameUsed(m_loadCount, m_overLoad, other.m_loadCount, other.m_overLoad))
        return false;
    if (m_shape != other.m_shape || m_soilShape != other.m_soilShape || m_intensity != other.m_intensity
        || m_soilData != other.m_soilData || m_subgradeReaction != other.m_subgradeReaction)
        return false;
    // The box section takes no part in the comparison.
    if (!sameUsed(m_caseCount, m_condition, other.m_caseCount, other.m_condition))
        return false;
    for (int i = 0; i < 6; ++i)
        if (m_rodData[i] != other.m_rodData[i])
            return false;
    return m_calcCondition == other.m_calcCondition;
}

bool CInputData::operator!=(const CInputData &other) const
{
    return !(*this == other);
}

CInputData &CInputData::operator=(const CInputData &other)
{
    if (this == &other)
        return *this;
    m_unitSystem = other.m_unitSystem;
    m_weight = other.m_weight;
    m_allow = other.m_allow;
    m_water = other.m_water;
    // Loads and cases beyond the new counts keep the target's values.
    copyUsed(m_loadCount, m_overLoad, other.m_loadCount, other.m_overLoad);
    m_shape = other.m_shape;
    m_soilShape = other.m_soilShape;
    m_intensity = other.m_intensity;
    m_soilData = other.m_soilData;
    m_subgradeReaction = other.m_subgradeReaction;
    // The box section is copied although operator== ignores it, so two inputs that compare equal
    // can still differ here.
    m_boxShape = other.m_boxShape;
    copyUsed(m_caseCount, m_condition, other.m_caseCount, other.m_condition);
    for (int i = 0; i < 6; ++i)
        m_rodData[i] = other.m_rodData[i];
    m_calcCondition = other.m_calcCondition;
    return *this;
}

void CInputData::Swap(CInputData &other)
{
    if (this == &other)
        return;
    // The copy constructor takes every entry, so values beyond the counts survive the exchange;
    // operator= would lose them.
    CInputData mine(*this);
    // Copy every entry, not only those up to the counts.
    auto copyAll = [](CInputData &to, const CInputData &from) {
        to.m_boxShape = from.m_boxShape;
        to.m_subgradeReaction = from.m_subgradeReaction;
        to.m_calcCondition = from.m_calcCondition;
        std::copy(from.m_rodData, from.m_rodData + 6, to.m_rodData);
        std::copy(from.m_condition, from.m_condition + 6, to.m_condition);
        std::copy(from.m_caseCount, from.m_caseCount + 2, to.m_caseCount);
        to.m_soilData = from.m_soilData;
        to.m_intensity = from.m_intensity;
        to.m_soilShape = from.m_soilShape;
        to.m_shape = from.m_shape;
        std::copy(from.m_overLoad, from.m_overLoad + 6, to.m_overLoad);
        std::copy(from.m_loadCount, from.m_loadCount + 2, to.m_loadCount);
        to.m_water = from.m_water;
        to.m_allow = from.m_allow;
        to.m_weight = from.m_weight;
        to.m_unitSystem = from.m_unitSystem;
    };
    // The order matters: this object is overwritten first, and its former contents then reach the
    // other side from the copy.
    copyAll(*this, other);
    copyAll(other, mine);
}

bool CInputData::CheckWaterLevels()
{
    const double H1 = m_shape.m_H1;
    double fill;
    switch (m_soilShape.FillType()) {
    case CSoilShape::Fill::Slope:
        // A sloped fill gets a fixed limit in place of a height worked out from the shape.
        fill = 100.0;
        break;
    case CSoilShape::Fill::ThreePart:
        fill = H1 + m_soilShape.m_y1 + m_soilShape.m_y2;
        break;
    default:
        fill = H1;
        break;
    }

    const std::string *failure = nullptr;
    // Only the used cases are checked, and the first failing one decides the message.
    for (const studycases::Slot c : studycases::used(m_caseCount)) {
        const int k = m_condition[c.entry].m_waterCase;
        // Case 0 means no water, so there is no level to compare; the test also keeps k - 1 within
        // 0 to 2.
        if (k < 1 || k > 3)
            continue;
        const bool seismic = c.kind == studycases::Seismic;
        // The front level is tested before the back level, so a case that fails both reports the
        // front. A level exactly at the limit passes.
        if (m_water.m_level[seismic ? CWater::FrontDepthSeismic : CWater::FrontDepthNormal][k - 1] > H1)
            failure = seismic ? &modeltexts::frontWaterAboveWall() : &modeltexts::frontWaterAboveBody();
        else if (fill < m_water.m_level[seismic ? CWater::BackDepthSeismic : CWater::BackDepthNormal][k - 1])
            failure = &modeltexts::backWaterAboveFill();
        if (failure)
            break;
    }
    if (!failure)
        return true;

    // The message is shown before the command that opens the water-level dialog is posted.
    platform::messageSink().show(*failure, modeltexts::caption(), platform::MsgButtons::Ok, platform::MsgIcon::None);
    CCommandPoster::Post(kWaterCommand);
    return false;
}

double CInputData::GetFillHeightAtHeel() const
{
    const CSoilShape &s = m_soilShape;
    const double H1 = m_shape.m_H1;
    // Distance from the back of the wall to the heel end, the same origin from which the fill
    // breakpoints X1 to X4 are measured.
    const double d = m_shape.m_b4 + m_shape.m_b5;
    switch (s.FillType()) {
    case CSoilShape::Fill::Slope:
        // With H1 = 5, d = 3 and m_n = 1.5 the surface has risen by 2, giving 7.
        return H1 + d / s.m_n;
    case CSoilShape::Fill::ThreePart: {
        // Running sums turn the four segment lengths into distances where the surface changes
        // direction: level, rising, level, rising, then level again.
        const double X1 = s.m_x1;
        const double X2 = s.m_x1 + s.m_x2;
        const double X3 = X2 + s.m_x3;
        const double X4 = X3 + s.m_x4;
        if (d <= X1)
            return H1;
        // Linear interpolation along the first rise. With H1 = 5, m_x1 = 1, m_x2 = 2, m_y1 = 1 and
        // d = 2, X2 is 3 and the result is 5 + 1 * (1 - 1 / 2) = 5.5. A zero m_x2 makes X1 equal
        // X2, so this division is never reached.
        if (d <= X2)
            return H1 + s.m_y1 * (1 - (X2 - d) / s.m_x2);
        if (d <= X3)
            return H1 + s.m_y1;
        // The second rise works the same way on top of the first, and a zero m_x4 is likewise
        // caught by the test before it.
        if (d <= X4)
            return H1 + s.m_y1 + s.m_y2 * (1 - (X4 - d) / s.m_x4);
        return H1 + s.m_y1 + s.m_y2;
    }
    default:
        return H1;
    }
}

double CInputData::GetFillPositionAtHeight(double y) const
{
    const CSoilShape &s = m_soilShape;
    const double H1 = m_shape.m_H1;
    // The result is measured from the toe end, so the widths up to the back of the wall are added
    // to the distance along the fill.
    const double top = m_shape.m_b1 + m_shape.m_b2 + m_shape.m_b3;
    switch (s.FillType()) {
    case CSoilShape::Fill::Slope:
        // Inverts the slope formula of GetFillHeightAtHeel: with H1 = 5, m_n = 1.5 and y = 7 the
        // point lies 3 beyond top.
        return top + (y - H1) * s.m_n;
    case CSoilShape::Fill::ThreePart:
        // The first rise, inverted. With H1 = 5, m_x1 = 1, m_x2 = 2, m_y1 = 1 and y = 5.5 it gives
        // top + 2, matching the height example above. At y = H1 + m_y1 the surface is level over
        // m_x3, and the end nearer the wall is returned.
        if (y <= H1 + s.m_y1)
            return top + s.m_x1 + s.m_x2 * (1 - (H1 + s.m_y1 - y) / s.m_y1);
        // The second rise starts after the level stretch. Heights above its upper end are not
        // limited; they continue along the same line.
        return top + s.m_x1 + s.m_x2 + s.m_x3 + (y - H1 - s.m_y1) * s.m_x4 / s.m_y2;
    default:
        // The level fill reaches no height above H1; callers use only the sloped fills.
        return y;
    }
}
