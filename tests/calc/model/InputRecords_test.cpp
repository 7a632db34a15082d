/*
 * Checks the input records one by one: their default values, the order of their fields in the
 * archive, and what loading does with data of older versions. A test fills a record, writes the
 * same values by hand into a second archive and compares the bytes, then loads the stored bytes
 * back and compares the records. Older layouts are built by hand and loaded with the matching
 * version number in a CLoadContext. Fields absent from an old layout either keep the value the
 * target had before or are set to a fixed one, depending on the record, so the start record passed
 * to the load matters.
 */
#include "calc/model/CAllow.h"
#include "calc/model/CCalcCondition.h"
#include "calc/model/CCondition.h"
#include "calc/model/CIntensity.h"
#include "calc/model/CLoadContext.h"
#include "calc/model/COverLoad.h"
#include "calc/model/CRodData.h"
#include "calc/model/CSoilData.h"
#include "calc/model/CWater.h"
#include "calc/model/CWeight.h"

#include <gtest/gtest.h>

using platform::Archive;

namespace {

// Loads a record of type R from the bytes of another archive as if they came from a file of the
// given version. The context has to be set before Serialize, which takes the version and the unit
// system from it. The start record is taken by value and returned after the load, so a field the
// version does not have shows whether it was kept or reset. The atEnd check catches a layout that
// reads too few fields, even where the values compared afterwards happen to agree.
template <typename R> R reload(const Archive &stored, double version, R start = R(), bool si = true)
{
    Archive in(stored.bytes());
    CLoadContext context(version, si);
    in.setContext(&context);
    start.Serialize(in);
    EXPECT_TRUE(in.atEnd()) << "version " << version;
    return start;
}

// Serialize both reads and writes, so it needs a record it may change; taking a copy leaves the
// caller's record alone. A default-constructed archive is in storing mode, and no context is set
// for it.
template <typename R> Archive store(R r)
{
    Archive ar;
    r.Serialize(ar);
    return ar;
}

}

TEST(Weight, DefaultsAndOrder)
{
    CWeight w;
    EXPECT_EQ(w.m_gammaC, 24.5);
    EXPECT_EQ(w.m_gammaS, 18.6);
    EXPECT_EQ(w.m_gammaT, 19.6);
    EXPECT_EQ(w.m_gammaW, 9.8);
    // Init(1) switches to the conventional units: the defaults are about 9.8 times smaller, for
    // example 24.5 becomes 2.5.
    w.Init(1);
    EXPECT_EQ(w.m_gammaC, 2.5);
    EXPECT_EQ(w.m_gammaS, 1.9);
    EXPECT_EQ(w.m_gammaT, 2.0);
    EXPECT_EQ(w.m_gammaW, 1.0);
    Archive expected;
    expected << 2.5 << 1.9 << 2.0 << 1.0;
    EXPECT_EQ(store(w).bytes(), expected.bytes());
    // The start record holds the defaults such as 24.5 while the stored one holds 2.5, so equality
    // proves that the load replaced the fields.
    EXPECT_TRUE(reload(store(w), 2.12, decltype(w)()) == w);
    CWeight other;
    EXPECT_TRUE(other != w);
    other = w;
    EXPECT_TRUE(other == w);
}

TEST(Allow, DefaultsOfBothSystems)
{
    CAllow a;
    EXPECT_EQ(a.m_checkStability, 1);
    EXPECT_EQ(a.m_qaNormal, 300);
    EXPECT_EQ(a.m_qaSeismic, 450);
    EXPECT_EQ(a.m_sigmaSaNormal, 160);
    EXPECT_EQ(a.m_sigmaSaSeismic, 300);
    EXPECT_EQ(a.m_sigmaCaNormal, 8);
    EXPECT_EQ(a.m_sigmaCaSeismic, 12);
    EXPECT_EQ(a.m_tauNormal, 0.39);
    EXPECT_EQ(a.m_tauSeismic, 0.58);
    EXPECT_EQ(a.m_sigmaCk, 24);
    EXPECT_EQ(a.m_fsNormal, 1.5);
    EXPECT_EQ(a.m_fsSeismic, 1.2);
    EXPECT_EQ(a.m_nNormal, 6);
    EXPECT_EQ(a.m_nSeismic, 3);
    EXPECT_EQ(a.m_slidingBase, 0);
    // The units change the defaults in both directions: bearing values fall by ten (300 to 30),
    // stresses rise by ten (8 to 80, 0.39 to 3.9). Safety factors and the m_n fields have no unit
    // and stay.
    a.Init(1);
    EXPECT_EQ(a.m_qaNormal, 30);
    EXPECT_EQ(a.m_qaSeismic, 45);
    EXPECT_EQ(a.m_sigmaSaNormal, 1600);
    EXPECT_EQ(a.m_sigmaSaSeismic, 3000);
    EXPECT_EQ(a.m_sigmaCaNormal, 80);
    EXPECT_EQ(a.m_sigmaCaSeismic, 120);
    EXPECT_EQ(a.m_tauNormal, 3.9);
    EXPECT_EQ(a.m_tauSeismic, 5.8);
    EXPECT_EQ(a.m_sigmaCk, 240);
    EXPECT_EQ(a.m_fsNormal, 1.5);
    EXPECT_EQ(a.m_nNormal, 6);
}

TEST(Allow, OrderAndGates)
{
    CAllow a;
    a.m_checkStability = 0;
    a.m_sigmaCk = 30;
    a.m_sigmaSaNormal = 1;
    a.m_sigmaSaSeismic = 2;
    a.m_sigmaCaNormal = 3;
    a.m_sigmaCaSeismic = 4;
    a.m_tauNormal = 5;
    a.m_tauSeismic = 6;
    a.m_nNormal = 7;
    a.m_nSeismic = 8;
    a.m_slidingBase = 1;
    a.m_fsNormal = 9;
    a.m_fsSeismic = 10;
    a.m_qaNormal = 11;
    a.m_qaSeismic = 12;
    Archive expected;
    // The literal types count: an int and a double are stored differently, so 30 in place of 30.0
    // would change the bytes. The order is that of the file, not that of the defaults test.
    expected << 0 << 30.0 << 1.0 << 2.0 << 3.0 << 4.0 << 5.0 << 6.0 << 7 << 8 << 1 << 9.0 << 10.0 << 11.0 << 12.0;
    EXPECT_EQ(store(a).bytes(), expected.bytes());
    EXPECT_TRUE(reload(store(a), 2.06, decltype(a)()) == a);

    // The thirteen values that follow m_sigmaCk in the current layout. They are the same in the
    // older layouts, which differ only in what comes before them.
    Archive tail;
    tail << 1.0 << 2.0 << 3.0 << 4.0 << 5.0 << 6.0 << 7 << 8 << 1 << 9.0 << 10.0 << 11.0 << 12.0;
    Archive v205;
    v205 << 0;
    // Appends the raw bytes with no length in front, so v205 reads as one record: the stability
    // switch, then the tail, without m_sigmaCk.
    v205.Write(tail.bytes().data(), tail.bytes().size());

    // The start record has m_sigmaCk = 30, yet the result is 24: a missing strength is set to the
    // default of the context's unit system, not kept.
    CAllow si = reload(v205, 2.05, a, true);
    EXPECT_EQ(si.m_checkStability, 0);
    EXPECT_EQ(si.m_sigmaCk, 24);
    EXPECT_EQ(si.m_qaSeismic, 12);
    CAllow conventional = reload(v205, 2.05, a, false);
    EXPECT_EQ(conventional.m_sigmaCk, 240);

    // Version 1.0 has neither leading field. The start record has the stability switch at 0, so
    // the 1 expected here comes from the load.
    CAllow old = reload(tail, 1.0, a, true);
    EXPECT_EQ(old.m_checkStability, 1);
    EXPECT_EQ(old.m_sigmaCk, 24);
    EXPECT_EQ(old.m_sigmaSaNormal, 1);
    EXPECT_EQ(old.m_qaSeismic, 12);
}

TEST(SoilData, OrderAndGates)
{
    CSoilData s;
    EXPECT_EQ(s.m_tanPhiB, 0.6);
    EXPECT_EQ(s.m_omega, 45);
    EXPECT_EQ(s.m_phi, 30);
    EXPECT_EQ(s.m_K0, 0.5);
    s.m_normalMethod = 1;
    s.m_seismicMethod = 2;
    s.m_K0 = 0.4;
    s.m_phi = 35;
    s.m_omega = 50;
    s.m_tanPhiB = 0.5;
    s.m_cB = 3;
    s.m_c = 4;
    s.m_angleSource = 1;
    Archive expected;
    expected << 1 << 2 << 0.4 << 35.0 << 50 << 0.5 << 3.0 << 4.0 << 1;
    EXPECT_EQ(store(s).bytes(), expected.bytes());
    EXPECT_TRUE(reload(store(s), 2.0, decltype(s)()) == s);

    // Unlike CAllow, this record keeps fields the version lacks. Both start values differ from
    // what a fresh load of the earlier record held, 4 for m_c, so a kept value can be told apart.
    CSoilData start;
    start.m_c = 9;
    start.m_angleSource = 1;
    Archive v1;
    v1 << 1 << 2 << 0.4 << 35.0 << 50 << 0.5 << 3.0;
    CSoilData one = reload(v1, 1.0, start);
    EXPECT_EQ(one.m_c, 9); // kept
    EXPECT_EQ(one.m_angleSource, 1);
    EXPECT_EQ(one.m_phi, 35);

    // The oldest layout has two further ints after the methods. They must be read and dropped: if
    // 77 and 78 stayed in the stream, m_K0 would be read from the wrong bytes.
    Archive v021;
    v021 << 1 << 2 << 77 << 78 << 0.4 << 35.0 << 50 << 0.5 << 3.0;
    CSoilData oldest = reload(v021, 0.21, start);
    EXPECT_EQ(oldest.m_K0, 0.4);
    EXPECT_EQ(oldest.m_cB, 3);
    EXPECT_EQ(oldest.m_c, 9);
}

TEST(Intensity, DefaultsAndOrder)
{
    CIntensity i;
    EXPECT_EQ(i.m_kh, 0.2);
    EXPECT_EQ(i.m_khUnder, 0);
    EXPECT_EQ(i.m_underMethod, 0);
    i.m_underMethod = 1;
    i.m_khUnder = 0.3;
    Archive expected;
    expected << 1 << 0.2 << 0.3;
    EXPECT_EQ(store(i).bytes(), expected.bytes());
    // Version 0.0 still reads the three fields, so the layout does not depend on the version here.
    EXPECT_TRUE(reload(store(i), 0.0, decltype(i)()) == i);
}

TEST(Water, OrderAndOldCaseOnly)
{
    CWater w;
    EXPECT_EQ(w.m_mode, 1);
    EXPECT_EQ(w.m_level[7][2], 0);
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 3; ++c)
            w.m_level[row][c] = 10 * (c + 1) + row;
    w.m_mode = 0;
    // The levels are stored column by column, and within a column from row 7 down to row 0. The
    // first level written is 17 (row 7, column 0), the last is 30 (row 0, column 2).
    Archive expected;
    expected << 0;
    for (int c = 0; c < 3; ++c)
        for (int row = 7; row >= 0; --row)
            expected << double(10 * (c + 1) + row);
    EXPECT_EQ(store(w).bytes(), expected.bytes());
    EXPECT_TRUE(reload(store(w), 2.0, decltype(w)()) == w);

    Archive v1;
    v1 << 0;
    for (int row = 7; row >= 0; --row)
        v1 << double(100 + row);
    // Below version 2.0 there is only one column. The start record has all three filled, so the
    // zeros expected in columns 1 and 2 show that the load clears them.
    CWater one = reload(v1, 1.99, w);
    EXPECT_EQ(one.m_mode, 0);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(one.m_level[row][0], 100 + row);
        EXPECT_EQ(one.m_level[row][1], 0);
        EXPECT_EQ(one.m_level[row][2], 0);
    }
    CWater changed = w;
    changed.m_level[3][2] += 1;
    EXPECT_TRUE(changed != w);
}

TEST(OverLoad, LiveLoadReadOnlyAboveTwo)
{
    COverLoad o;
    EXPECT_EQ(o.m_notLive, 1);
    EXPECT_TRUE(o.m_name.empty());
    o.m_name = "\x89\xD7\x8F\x64"; // 荷重
    o.m_q = 10;
    o.m_position = 1;
    o.m_width = 2;
    o.m_notLive = 0;
    Archive expected;
    expected << std::string("\x89\xD7\x8F\x64") << 10.0 << 1.0 << 2.0 << 0;
    EXPECT_EQ(store(o).bytes(), expected.bytes());
    EXPECT_TRUE(reload(store(o), 2.01, decltype(o)()) == o);

    COverLoad start;
    // 7 is neither the default 1 nor the stored 0 used above, so finding it after the load means
    // the field was not touched. Version 2.0 itself still lacks the field; 2.01 has it.
    start.m_notLive = 7;
    Archive v2;
    v2 << std::string("a") << 10.0 << 1.0 << 2.0;
    COverLoad two = reload(v2, 2.0, start);
    EXPECT_EQ(two.m_notLive, 7);
    EXPECT_EQ(two.m_name, "a");
    EXPECT_EQ(two.m_width, 2);
}

TEST(Condition, OrderGateAndSurcharge)
{
    CCondition c;
    EXPECT_EQ(c.m_waterCase, 1);
    EXPECT_EQ(c.m_inertia, 1);
    c.m_name = "n";
    c.m_bodyWeight = 2;
    c.m_soilWeight = 3;
    c.m_earthPressure = 4;
    c.m_waterCase = 3;
    c.m_waterPressure = 6;
    c.m_uplift = 7;
    c.m_inertia = 0;
    c.m_surcharge[0] = 0;
    c.m_surcharge[1] = 1;
    c.m_surcharge[2] = 1;
    Archive expected;
    expected << std::string("n") << 2 << 3 << 4 << 3 << 6 << 7 << 0 << 0 << 1 << 1;
    EXPECT_EQ(store(c).bytes(), expected.bytes());
    EXPECT_TRUE(reload(store(c), 2.0, decltype(c)()) == c);
    // The argument is how many of the leading surcharge switches count. With 0, 1, 1 the first
    // alone gives false, the first two give true, and a count of 0 looks at none.
    EXPECT_FALSE(c.AnySurcharge(1));
    EXPECT_TRUE(c.AnySurcharge(2));
    EXPECT_FALSE(c.AnySurcharge(0));

    CCondition start;
    start.m_waterCase = 2;
    Archive v1;
    v1 << std::string("n") << 2 << 3 << 4 << 6 << 7 << 0 << 0 << 1 << 1;
    // Without the water case the sixth value is the water pressure. Reading it as a water case
    // would shift the fields that follow.
    CCondition one = reload(v1, 1.99, start);
    EXPECT_EQ(one.m_waterCase, 2);
    EXPECT_EQ(one.m_waterPressure, 6);
    EXPECT_EQ(one.m_surcharge[2], 1);

    // The current layout with 9 in the place of the water case. Loading has to end in an exception
    // instead of taking the number over.
    Archive bad;
    bad << std::string("n") << 2 << 3 << 4 << 9 << 6 << 7 << 0 << 0 << 1 << 1;
    Archive in(bad.bytes());
    CCondition target;
    EXPECT_THROW(target.Serialize(in), platform::ArchiveException);
}

TEST(CalcCondition, OrderAndGates)
{
    CCalcCondition c;
    EXPECT_EQ(c.m_shearPosition, 1);
    EXPECT_EQ(c.m_stressMethod, 1);
    EXPECT_EQ(c.m_sectionScope, 0);
    c.m_khMethod = 1;
    c.m_stressMethod = 0;
    c.m_frontWater = 0;
    c.m_rootPressure = 1;
    c.m_frontWeight = 0;
    c.m_frontInertia = 0;
    c.m_verticalPressure = 0;
    c.m_sectionHeight = 1.25;
    c.m_shearPosition = 0;
    c.m_toeMethod = 0;
    c.m_heelMethod = 1;
    c.m_wedgeStep = 2;
    c.m_sectionScope = 0;
    Archive expected;
    expected << 1 << 0 << 0 << 1 << 0 << 0 << 0 << 1.25 << 0 << 0 << 1 << 2 << 0;
    EXPECT_EQ(store(c).bytes(), expected.bytes());
    EXPECT_TRUE(reload(store(c), 2.11, decltype(c)()) == c);

    struct Case {
        double version;
        int fields; // ints and the double, in file order
        int frontInertia, toe, heel, wedge, scope;
    };
    // Stored values: front inertia 0, toe 0, heel 1, wedge 2, scope 0.
    const Case cases[] = {
        {2.10, 12, 0, 0, 1, 2, 1}, {2.03, 12, 0, 0, 1, 2, 1}, {2.02, 11, 0, 0, 1, 0, 1},
        {2.0, 11, 0, 0, 1, 0, 1},  {1.99, 9, 0, 1, 0, 0, 1},  {1.0, 8, 1, 1, 0, 0, 1},
    };
    // Builds the layout of each version from the same values and loads it over c. Where a result
    // differs from c, the load has set it: c has scope 0 and wedge step 2, but a file before 2.03
    // gives scope 1 and wedge step 0.
    for (const Case &k : cases) {
        Archive old;
        old << 1 << 0 << 0 << 1 << 0;
        // Front inertia is stored only above 1.0; for 1.0 itself the load sets it to 1.
        if (k.version > 1.0)
            old << 0;
        old << 0 << 1.25 << 0;
        // The toe and heel methods came with 2.0. Earlier files load as toe 1 and heel 0, the
        // reverse of the stored pair, so the two cases cannot be confused.
        if (k.version >= 2.0)
            old << 0 << 1;
        if (k.version >= 2.03)
            old << 2;
        CCalcCondition back = reload(old, k.version, c);
        EXPECT_EQ(back.m_frontInertia, k.frontInertia) << k.version;
        EXPECT_EQ(back.m_toeMethod, k.toe) << k.version;
        EXPECT_EQ(back.m_heelMethod, k.heel) << k.version;
        EXPECT_EQ(back.m_wedgeStep, k.wedge) << k.version;
        EXPECT_EQ(back.m_sectionScope, k.scope) << k.version;
        EXPECT_EQ(back.m_sectionHeight, 1.25);
    }
}

TEST(RodData, AreaAndDiameterList)
{
    CRodData r;
    EXPECT_EQ(r.m_spacing, 250);
    EXPECT_EQ(r.m_diameter, 16);
    EXPECT_EQ(r.m_cover, 120);
    // Area per metre of width: a 16 mm bar has 198.6 mm², and 1000 / 250 = 4 bars give 794.4 mm².
    // Argument 1 gives the same area in cm², 7.944.
    EXPECT_DOUBLE_EQ(r.GetArea(0), 794.4);
    EXPECT_DOUBLE_EQ(r.GetArea(1), 7.944);
    r.m_spacing = 125;
    EXPECT_DOUBLE_EQ(r.GetArea(0), 1588.8);
    // A diameter that is not known gives an area of 0 and index -1, not an error.
    r.m_diameter = 14;
    EXPECT_EQ(r.GetArea(0), 0);
    EXPECT_EQ(r.DiameterIndex(), -1);
    r.m_diameter = 6;
    EXPECT_EQ(r.DiameterIndex(), -1);
    const int list[7] = {13, 16, 19, 22, 25, 29, 32};
    for (int i = 0; i < 7; ++i) {
        r.SetDiameterByIndex(i);
        EXPECT_EQ(r.m_diameter, list[i]);
        EXPECT_EQ(r.DiameterIndex(), i);
    }
    // 51 is not among the seven diameters above but still has an area, so the area table reaches
    // further than that list.
    r.m_diameter = 51;
    r.m_spacing = 250;
    EXPECT_DOUBLE_EQ(r.GetArea(0), 2027 * 4.0);

    CRodData s;
    s.m_cover = 100;
    s.m_diameter = 22;
    s.m_spacing = 125;
    Archive expected;
    expected << 100.0 << 22 << 125;
    EXPECT_EQ(store(s).bytes(), expected.bytes());
    EXPECT_TRUE(reload(store(s), 0.0, decltype(s)()) == s);
}
