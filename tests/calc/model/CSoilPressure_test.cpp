/*
 * Pins down the stored bytes of a soil pressure record, and its copying and comparison. A record
 * begins with two method codes, normal then seismic, which select the method records that follow:
 * 0 at rest, 1 Coulomb or seismic active, 2 trial wedge, 3 none. The helpers serialize to a string
 * and back, so a test can compare objects after a round trip or check and damage bytes at computed
 * offsets.
 */
#include "calc/model/CSoilPressure.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the bytes out, because a stored int may start at an address that is not aligned for int.
// The caller keeps offset + 4 within the string.
int intAt(const std::string &b, size_t offset)
{
    int v = 0;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

std::string stored(CSoilPressure &p)
{
    platform::Archive out;
    p.Serialize(out);
    return out.byteString();
}

CSoilPressure loaded(const std::string &bytes)
{
    CSoilPressure p;
    platform::Archive in(bytes);
    p.Serialize(in);
    // Loading has to consume exactly what storing wrote; a field handled on one side only would
    // leave bytes over or run short.
    EXPECT_TRUE(in.atEnd());
    return p;
}

// Sizes of the stored layouts.
constexpr size_t kPoint = 16, kBlock = 164;
// The four sums come to 152, 596, 780 and 244 bytes. Offsets in the tests are built from them, so
// a change to the stored layout has to be repeated here.
constexpr size_t kStrength = 8 + 14 * 8 + 2 * kPoint;
constexpr size_t kConverted = 4 + 12 + 3 * kBlock + 6 * 8 + 2 * kPoint + 8; // no soil blocks
constexpr size_t kCoulomb = kConverted + kStrength + 32;
constexpr size_t kWedge = 4 + 18 * 8 + 6 * kPoint;

}

TEST(CSoilPressure, ClearedRecordIsTwoCodesThree)
{
    CSoilPressure p;
    const std::string b = stored(p);
    ASSERT_EQ(8u, b.size());
    EXPECT_EQ(3, intAt(b, 0));
    EXPECT_EQ(3, intAt(b, 4));
}

TEST(CSoilPressure, NormalAtRestLayout)
{
    CSoilPressure p;
    p.m_normalMethod = 0;
    p.m_rest = std::make_unique<CRestSoil>();
    p.m_rest->m_converted.m_q = 12.5;
    p.m_rest->m_strength.m_kAbove = 0.5;
    const std::string b = stored(p);
    ASSERT_EQ(8 + kConverted + kStrength, b.size());
    EXPECT_EQ(0, intAt(b, 0));
    // The seismic code is still 3, so nothing follows the strength and the record ends at 8 + 596
    // + 152 = 756 bytes.
    EXPECT_EQ(3, intAt(b, 4));
    EXPECT_EQ(0, intAt(b, 8)); // the converted soil first: its block count
    double k = 0;
    std::memcpy(&k, b.data() + 8 + kConverted + 8, 8); // strength: two ints, then K
    EXPECT_EQ(0.5, k);
    CSoilPressure back = loaded(b);
    ASSERT_NE(nullptr, back.m_rest);
    EXPECT_EQ(nullptr, back.m_coulomb);
    EXPECT_TRUE(back == p);
}

TEST(CSoilPressure, EveryMethodRoundTrips)
{
    CSoilPressure a;
    a.m_normalMethod = 1;
    a.m_seismicMethod = 0;
    a.m_coulomb = std::make_unique<CCoulombSoil>();
    a.m_coulomb->m_phi = 30;
    // The count is stored ahead of the blocks, so it has to match the length of the array
    // allocated next.
    a.m_coulomb->m_converted.m_soilBlockCount = 1;
    a.m_coulomb->m_converted.m_soilBlock = std::make_unique<CBlock[]>(1);
    a.m_coulomb->m_converted.m_soilBlock[0].m_unitWeight = 18;
    a.m_coulomb->m_converted.m_soilBlock[0].SetRect(0, 1, 2, 0);
    a.m_restE = std::make_unique<CRestSoilE>();
    a.m_restE->m_active.m_kh = 0.2;
    a.m_restE->m_force = 33;
    a.m_restE->m_lowerPoint = CDoublePoint(1, 2);
    EXPECT_TRUE(loaded(stored(a)) == a);

    CSoilPressure w;
    w.m_seismicMethod = 1;
    w.m_activeE = std::make_unique<CActivePressureE>();
    w.m_activeE->m_khUnder = 0.3;
    w.m_activeE->m_theta = 11.3;
    const std::string wb = stored(w);
    // The seismic active record is a Coulomb record followed by 32 bytes of its own: 8 + 780 + 32
    // = 820.
    EXPECT_EQ(8 + kCoulomb + 32, wb.size());
    EXPECT_TRUE(loaded(wb) == w);
}

// Normal and seismic method 2 share the one m_tryWedge, which is written once for each code: 8 + 2
// * 244 = 496 bytes.
TEST(CSoilPressure, BothTrialWedgesStoredTwice)
{
    CSoilPressure p;
    p.m_normalMethod = 2;
    p.m_seismicMethod = 2;
    p.m_tryWedge = std::make_unique<CTryWedge>();
    p.m_tryWedge->m_type = 3;
    p.m_tryWedge->m_p = 55;
    const std::string b = stored(p);
    ASSERT_EQ(8 + 2 * kWedge, b.size());
    EXPECT_EQ(3, intAt(b, 8));
    EXPECT_EQ(3, intAt(b, 8 + kWedge));
    // A file whose two wedges differ keeps the one read last.
    std::string changed = b;
    const int type4 = 4;
    // The type is the first field of a wedge, so the second copy's type is at byte 8 + 244 = 252.
    std::memcpy(changed.data() + 8 + kWedge, &type4, 4);
    CSoilPressure back = loaded(changed);
    EXPECT_EQ(4, back.m_tryWedge->m_type);
}

TEST(CSoilPressure, AssignmentReplacesMethodRecords)
{
    CSoilPressure target;
    target.m_normalMethod = 0;
    target.m_rest = std::make_unique<CRestSoil>();
    CSoilPressure source;
    source.m_normalMethod = 1;
    source.m_coulomb = std::make_unique<CCoulombSoil>();
    source.m_coulomb->m_delta = 20;
    // Assignment drops the record that the source lacks and makes its own copy of the one it has,
    // so the two objects do not share a pointer.
    target = source;
    EXPECT_EQ(nullptr, target.m_rest);
    ASSERT_NE(nullptr, target.m_coulomb);
    EXPECT_NE(source.m_coulomb.get(), target.m_coulomb.get());
    EXPECT_EQ(20.0, target.m_coulomb->m_delta);
    EXPECT_TRUE(target == source);
    // The method codes still agree, so the inequality comes from a record that is present on one
    // side only.
    target.m_coulomb.reset();
    EXPECT_TRUE(target != source);
}

TEST(CSoilPressure, SeismicActiveComparedInFull)
{
    CSoilPressure a, b;
    a.m_seismicMethod = b.m_seismicMethod = 1;
    a.m_activeE = std::make_unique<CActivePressureE>();
    b.m_activeE = std::make_unique<CActivePressureE>();
    EXPECT_TRUE(a == b);
    b.m_activeE->m_kh = 0.25;
    // Compared through the derived type, so m_kh counts. A comparison through the Coulomb base
    // would miss it.
    EXPECT_TRUE(*a.m_activeE != *b.m_activeE);
    EXPECT_TRUE(a != b);
    // As Coulomb records the two are still equal.
    EXPECT_TRUE(static_cast<const CCoulombSoil &>(*a.m_activeE) == static_cast<const CCoulombSoil &>(*b.m_activeE));
}

TEST(CSoilPressure, TrialWedgesDifferingInPhiAreUnequal)
{
    CTryWedge a, b;
    EXPECT_TRUE(a == b);
    b.m_phi = 30;
    EXPECT_TRUE(a != b);
}

TEST(CConvertedSoil, SurchargeBlocksCountOnlyWhenOnTheWedge)
{
    CConvertedSoil a, b;
    EXPECT_EQ(1, a.m_wedgeZone);
    EXPECT_EQ(1, a.m_faceZone);
    b.m_loadBlock[1].m_unitWeight = 10;
    b.m_loadBlock[1].SetRect(0, 1, 1, 0);
    // The blocks at index 1 differ, but m_loadOnWedge[1] is not yet set on either side, so they
    // are left out of the comparison.
    EXPECT_TRUE(a == b);
    a.m_loadOnWedge[1] = b.m_loadOnWedge[1] = 1;
    EXPECT_TRUE(a != b);
    b.m_soilBlockCount = 1;
    b.m_soilBlock = std::make_unique<CBlock[]>(1);
    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.m_soilBlock.get(), b.m_soilBlock.get());
}

TEST(CSoilPressure, DamagedRecordsAreRefused)
{
    {
        platform::Archive out;
        // 7 is outside the codes 0 to 3, so there is no record type to read.
        out << 7 << 3;
        CSoilPressure p;
        platform::Archive in(out.byteString());
        EXPECT_THROW(p.Serialize(in), platform::ArchiveException);
    }
    {
        CSoilPressure p;
        p.m_normalMethod = 0;
        p.m_rest = std::make_unique<CRestSoil>();
        std::string b = stored(p);
        const int huge = 1000000;
        std::memcpy(b.data() + 8, &huge, 4); // soil-block count beyond the data
        CSoilPressure back;
        platform::Archive in(b);
        EXPECT_THROW(back.Serialize(in), platform::ArchiveException);
        // The cut falls 32 bytes into the converted soil, which needs 596. The object that has
        // just failed to load is used again here.
        platform::Archive shortIn(stored(p).substr(0, 40));
        EXPECT_THROW(back.Serialize(shortIn), platform::ArchiveException);
    }
}
