/*
 * Checks how calculated results compare, copy, clear and pass through a platform::Archive.
 * sampleResults builds a filled result set, stored turns a record into bytes and load reads bytes
 * back, so round trips can be compared with operator== and byte by byte. Other tests read numbers
 * at computed offsets through intAt and doubleAt, which pins the file layout: a stored member that
 * is added, removed or moved shifts them. The last test cuts or patches the bytes and expects
 * platform::ArchiveException.
 */
#include "calc/model/CCalcData.h"
#include "calc/model/CLoadContext.h"

#include "platform/sjis/Sjis.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The record comes by non-const reference because the same Serialize method both stores and loads.
template <class T> std::string stored(T &record)
{
    platform::Archive out;
    record.Serialize(out);
    return out.byteString();
}

// Demands that the last byte is consumed, so a load that reads too little fails here even if the
// compared members agree. Tests that expect an exception or an unread archive build their own. A
// null context is enough for the current layout.
template <class T> void load(T &record, const std::string &bytes, CLoadContext *context = nullptr)
{
    platform::Archive in(bytes);
    in.setContext(context);
    record.Serialize(in);
    EXPECT_TRUE(in.atEnd());
}

// The offset need not be a multiple of four, since an empty name takes one byte in the file;
// memcpy copes with that where a pointer cast might not. Four bytes must follow the offset.
int intAt(const std::string &b, size_t offset)
{
    int v = 0;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

double doubleAt(const std::string &b, size_t offset)
{
    double v = 0;
    std::memcpy(&v, b.data() + offset, 8);
    return v;
}

// Fills n - 1 rows and leaves the last for CTotal::SumRows, which is given all n. With n = 4 and
// base 10 the rows get m_v 10, 11, 12 and m_mx 20, 22, 24. n must be at least 1.
void fillRows(std::unique_ptr<CTotal[]> &rows, int &count, int n, double base)
{
    count = n;
    rows = std::make_unique<CTotal[]>(n);
    for (int i = 0; i < n - 1; ++i) {
        rows[i].m_name = "row";
        rows[i].m_hasV = 1;
        rows[i].m_v = base + i;
        rows[i].m_hasMx = 1;
        rows[i].m_mx = (base + i) * 2;
    }
    CTotal::SumRows(rows.get(), n, 1);
}

// A result set with something in every kind of record.
CCalcData sampleResults()
{
    CCalcData d;
    d.m_calculated = 1;
    d.m_calcWater.m_hwh[2] = 3.5;
    d.m_calcWater.m_rwl[0] = 1.25;
    d.m_bodyWeight.m_count = 2;
    d.m_bodyWeight.m_blocks = std::make_unique<CBlock[]>(2);
    d.m_bodyWeight.m_blocks[0].m_unitWeight = 24.5;
    d.m_bodyWeight.m_blocks[0].SetRect(0, 0.6, 4, 0);
    d.m_bodyWeight.m_blocks[1].m_unitWeight = 24.5;
    d.m_bodyWeight.m_blocks[1].SetTriangle(1, 3, 1.2, 0.6, 3);
    CBodyWeight::SumBlocks(d.m_bodyWeight.m_blocks.get(), 2, d.m_bodyWeight.m_weight, d.m_bodyWeight.m_centroid,
                           d.m_bodyWeight.m_mx, d.m_bodyWeight.m_my);
    // Two cases are filled and the others stay at their defaults, so one stored block mixes cases
    // with and without rows.
    for (int c : {0, 3}) {
        CCaseData &k = d.m_caseData[c];
        fillRows(k.m_total, k.m_totalCount, 4, 10.0 + c);
        k.m_stable.m_fs = 1.7;
        k.m_stable.m_distribution = 2;
        k.m_center.m_sumV = 100;
        k.m_reaction.m_gateLoad = 12;
        k.m_reaction.m_soil.m_backDepth = 0.4;
        k.m_overLoad[0].m_name = platform::sjis::fromUtf8(u8"群集荷重");
        k.m_overLoad[0].m_q = 10;
        k.m_overLoad[0].m_active = 1;
        k.m_overLoad[3].m_load = 20;
        k.m_overLoadTotal = 20;
        // The methods differ by case so that this record owns a CCoulombSoil in case 0 and a
        // CTryWedge in case 3. With the CRestSoil below, three kinds of owned object go through
        // copying, comparing and storing.
        k.m_soilPressure[0].m_normalMethod = c == 0 ? 1 : 3;
        k.m_soilPressure[0].m_seismicMethod = c == 0 ? 3 : 2;
        if (c == 0) {
            k.m_soilPressure[0].m_coulomb = std::make_unique<CCoulombSoil>();
            k.m_soilPressure[0].m_coulomb->m_phi = 30;
        } else {
            k.m_soilPressure[0].m_tryWedge = std::make_unique<CTryWedge>();
            k.m_soilPressure[0].m_tryWedge->m_type = 3;
        }
        k.m_soilPressure[1].m_normalMethod = 0;
        k.m_soilPressure[1].m_rest = std::make_unique<CRestSoil>();
        for (int s = 0; s < 2; ++s) {
            k.m_tatekabe[s].m_section = s + 1;
            k.m_tatekabe[s].m_computed = 1;
            k.m_tatekabe[s].m_stress.m_moment = 5e7;
            k.m_tatekabe[s].m_rodData.m_spacing = 125;
            fillRows(k.m_tatekabe[s].m_total, k.m_tatekabe[s].m_totalCount, 3, 1);
            k.m_front[s].m_section = 1;
            k.m_front[s].m_plateMoment = 1.5;
            fillRows(k.m_front[s].m_total, k.m_front[s].m_totalCount, 2, 2);
            k.m_heel[s].m_section = 3;
            k.m_heel[s].m_cantileverMoment = 2.5;
        }
        k.m_soilWeight.m_frontDepth = 0.3;
        k.m_waterPressure.m_backForce = 4.9;
        k.m_upLift.m_used = 1;
        k.m_upLift.m_force = 8;
    }
    return d;
}

}

TEST(CCalcData, WholeResultBlockRoundTripsByteForByte)
{
    CCalcData d = sampleResults();
    const std::string bytes = stored(d);
    CCalcData back;
    load(back, bytes);
    EXPECT_TRUE(back == d);
    // Storing the loaded set again would also reveal a stored member that operator== does not
    // compare.
    EXPECT_EQ(bytes, stored(back));
    EXPECT_EQ(1, intAt(bytes, 0));
    // The water levels follow the flag, interleaved by case: case 1 H_wh, H_wl, RWL ...
    EXPECT_EQ(1.25, doubleAt(bytes, 4 + 16));
    // Each case takes three doubles: m_rwl[0] is the third of case 0, at 4 + 16 = 20, and m_hwh[2]
    // opens the third case after six doubles, at 4 + 48 = 52.
    EXPECT_EQ(3.5, doubleAt(bytes, 4 + 6 * 8));

    CCalcData copy;
    copy = d;
    EXPECT_TRUE(copy == d);
    // Equal content at different addresses means that the assignment made its own rows; two
    // unique_ptr owners of one array would delete it twice.
    EXPECT_NE(copy.m_caseData[0].m_total.get(), d.m_caseData[0].m_total.get());
    copy.m_calcWater.m_hwl[2] = 0.1;
    EXPECT_TRUE(copy != d);
}

TEST(CCalcData, ClearedResultsAreStoredToo)
{
    CCalcData d = sampleResults();
    d.Clear();
    EXPECT_EQ(0, d.m_bodyWeight.m_count);
    EXPECT_EQ(0, d.m_caseData[0].m_totalCount);
    // The sample set this method to 0, so the 3 comes from Clear. Zero could not mark a cleared
    // record, because the sample uses it together with a CRestSoil.
    EXPECT_EQ(3, d.m_caseData[0].m_soilPressure[1].m_normalMethod);
    // Member sections keep their stress records and bar arrangements.
    EXPECT_EQ(5e7, d.m_caseData[3].m_tatekabe[1].m_stress.m_moment);
    EXPECT_EQ(0, d.m_caseData[3].m_tatekabe[1].m_computed);
    const std::string bytes = stored(d);
    EXPECT_EQ(0, intAt(bytes, 0));
    // The target starts filled, so the stored zero counts must also remove the rows and blocks it
    // already holds.
    CCalcData back = sampleResults();
    load(back, bytes);
    EXPECT_TRUE(back == d);
}

TEST(CCalcData, OtherFormatVersionReadsNothing)
{
    // stored needs an lvalue, which dereferencing the unique_ptr gives; the object lives until the
    // end of this statement.
    const std::string bytes = stored(*std::make_unique<CCalcData>(sampleResults()));
    for (double version : {2.11, 2.1, 0.0}) {
        SCOPED_TRACE(version);
        CLoadContext context(version);
        CCalcData d = sampleResults();
        // load() does not fit here, as it expects the archive to be read to its end, while for
        // these versions the position must stay at 0. The flag is the one member that Serialize
        // changes.
        platform::Archive in(bytes);
        in.setContext(&context);
        d.Serialize(in);
        EXPECT_EQ(0u, in.position());
        EXPECT_EQ(0, d.m_calculated);
        CCalcData expected = sampleResults();
        expected.m_calculated = 0;
        EXPECT_TRUE(d == expected); // the present results stay
    }
    CLoadContext current(2.12);
    CCalcData d;
    load(d, bytes, &current);
    EXPECT_EQ(1, d.m_calculated);
}

TEST(CCaseData, CaseWithoutRowsStoresCountZeroThenStability)
{
    CCaseData k;
    k.m_stable.m_d = 1.75;
    const std::string bytes = stored(k);
    // Two cleared pressure records, four surcharge entries, the total force.
    CCalcOverLoad load;
    const size_t overLoadBytes = stored(load).size();
    // Two pressure records of 8 bytes, four surcharge entries of 65 bytes each and one double: 16
    // + 260 + 8 = 284. The row count stands there, and with no rows the stability record follows
    // at once, at 288.
    const size_t at = 16 + 4 * overLoadBytes + 8;
    EXPECT_EQ(0, intAt(bytes, at));
    EXPECT_EQ(1.75, doubleAt(bytes, at + 4));
}

TEST(CCaseData, AssigningCaseWithoutRowsDropsTargetRows)
{
    CCaseData source;
    CCaseData target;
    // The target has rows beforehand, because a copy that merely skipped a null source array would
    // leave them behind.
    fillRows(target.m_total, target.m_totalCount, 3, 1);
    target = source;
    EXPECT_EQ(0, target.m_totalCount);
    EXPECT_EQ(nullptr, target.m_total);
    EXPECT_TRUE(target == source);
}

TEST(CCaseData, SurchargeEntriesCompareInFull)
{
    CCaseData a, b;
    b.m_overLoad[2].m_moment = 1;
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_EQ(1.0, a.m_overLoad[2].m_moment);
    EXPECT_TRUE(a == b);
}

TEST(CCalcOverLoad, InputLoadCopyKeepsLiveFlagAndSumEntryLayout)
{
    COverLoad input;
    input.m_name = "Q1";
    input.m_q = 10;
    input.m_width = 2;
    input.m_position = 0.5;
    input.m_notLive = 0;
    CCalcOverLoad applied;
    applied.m_notLive = 1;
    // The input holds m_notLive 0 and the target 1; the name and the load values are taken over,
    // while the target's flag has to survive.
    applied = input;
    EXPECT_EQ("Q1", applied.m_name);
    EXPECT_EQ(10.0, applied.m_q);
    EXPECT_EQ(1, applied.m_notLive);
    EXPECT_EQ(0, applied.m_active);

    CCalcOverLoad sum;
    sum.m_load = 30;
    const std::string b = stored(sum);
    // An empty name is one length byte, so the entry has 65 bytes: the flag lies at 25 and m_load,
    // the last double, at 57.
    ASSERT_EQ(1u + 24u + 4u + 4u + 32u, b.size());
    EXPECT_EQ(0, b[0]);              // empty name
    EXPECT_EQ(1, intAt(b, 1 + 24));  // not a live load
    EXPECT_EQ(30.0, doubleAt(b, b.size() - 8));
}

TEST(MemberRecords, ClearKeepsStressBarsAndRootMode)
{
    CTatekabe t;
    EXPECT_EQ(1, t.m_useFrontWater);
    t.m_stress.m_moment = 9;
    t.m_rodData.m_spacing = 125;
    t.m_rootPressureMode = 1;
    t.m_earthLoad = 3;
    fillRows(t.m_total, t.m_totalCount, 2, 1);
    // A caller that wants default stress, bars and root mode back needs a new object, since Clear
    // leaves these three as they are.
    t.Clear();
    EXPECT_EQ(9.0, t.m_stress.m_moment);
    EXPECT_EQ(125, t.m_rodData.m_spacing);
    EXPECT_EQ(1, t.m_rootPressureMode);
    EXPECT_EQ(0.0, t.m_earthLoad);
    EXPECT_EQ(nullptr, t.m_total);

    CTatekabe u = t;
    EXPECT_TRUE(u == t);
    u.m_rootPressureMode = 0;
    EXPECT_TRUE(u != t);

    CFront f;
    CHeel h;
    EXPECT_EQ(1, f.m_shearPosition);
    EXPECT_EQ(1, h.m_shearPosition);
}

TEST(MemberRecords, RowCountsMustMatch)
{
    CHeel a, b;
    fillRows(a.m_total, a.m_totalCount, 3, 1);
    fillRows(b.m_total, b.m_totalCount, 2, 1);
    // Checked in both orders, so that the count decides whichever side is shorter and no
    // comparison runs past the two-row array.
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b != a);
    b = a;
    EXPECT_TRUE(a == b);
    b.m_total[0].m_v += 1;
    EXPECT_TRUE(a != b);
}

TEST(MemberRecords, SlabDoubleOrder)
{
    // Both slabs: ints, bar arrangement (8 + 4 + 4), shear option, eight
    // doubles, reaction type, then their main doubles.
    CFront f;
    f.m_reactionForce = 11;
    f.m_plateMoment = 22;
    const std::string fb = stored(f);
    // 12 + 16 + 4 + 64 + 4 = 100, so the reaction force is at 100 and the plate moment at 100 +
    // 192 = 292.
    const size_t fStart = 3 * 4 + 16 + 4 + 64 + 4;
    EXPECT_EQ(11.0, doubleAt(fb, fStart));           // reaction force first
    EXPECT_EQ(22.0, doubleAt(fb, fStart + 24 * 8));  // plate moment last of 25

    CHeel h;
    h.m_baseWidth = 5;
    h.m_upliftArm = 6;
    h.m_plateMoment = 7;
    h.m_cantileverMoment = 8;
    const std::string hb = stored(h);
    // The heel has three more ints in front than CFront, hence 112. m_upliftArm is at 248,
    // m_plateMoment directly after it at 256 and m_cantileverMoment at 304.
    const size_t hStart = 6 * 4 + 16 + 4 + 64 + 4;
    EXPECT_EQ(5.0, doubleAt(hb, hStart));
    EXPECT_EQ(6.0, doubleAt(hb, hStart + 17 * 8));
    EXPECT_EQ(7.0, doubleAt(hb, hStart + 18 * 8)); // plate values forward
    EXPECT_EQ(8.0, doubleAt(hb, hStart + 24 * 8));

    CTatekabe t;
    t.m_earthLoad = 1;
    t.m_slabThickness = 2;
    const std::string tb = stored(t);
    // The bar arrangement takes 16 bytes, the CCalcStress record 180 and seven ints 28, so the
    // doubles begin at 224. Eleven of them lead to the row count at 312.
    const size_t tStart = 16 + 180 + 7 * 4;
    EXPECT_EQ(1.0, doubleAt(tb, tStart));
    EXPECT_EQ(2.0, doubleAt(tb, tStart + 10 * 8));
    EXPECT_EQ(0, intAt(tb, tStart + 11 * 8)); // no rows
}

TEST(ResultRecords, SmallLayouts)
{
    CWaterPressure w;
    const std::string wb = stored(w);
    ASSERT_EQ(8u + 56u, wb.size());
    EXPECT_EQ(1, intAt(wb, 0));
    EXPECT_EQ(1, intAt(wb, 4));
    for (size_t i = 8; i < wb.size(); ++i)
        EXPECT_EQ(0, wb[i]);

    CStable s;
    s.m_ea = 0.5;
    s.m_eccentricityDivisor = 6;
    s.m_slidingBase = 1;
    s.m_sumH = 3;
    s.m_distribution = 2;
    const std::string sb = stored(s);
    // Four doubles, two ints, seven doubles, one int and five doubles make 140 bytes. The ints
    // break up the doubles, so m_sumH is at 40 + 48 = 88 and m_distribution at 96.
    ASSERT_EQ(16 * 8u + 3 * 4u, sb.size());
    EXPECT_EQ(0.5, doubleAt(sb, 24));
    EXPECT_EQ(6, intAt(sb, 32));
    EXPECT_EQ(1, intAt(sb, 36));
    EXPECT_EQ(3.0, doubleAt(sb, 40 + 6 * 8));
    EXPECT_EQ(2, intAt(sb, 40 + 7 * 8));

    CCenter c;
    c.m_sumV = 1;
    c.m_moment = 2;
    const std::string cb = stored(c);
    EXPECT_EQ(1.0, doubleAt(cb, 0));
    EXPECT_EQ(2.0, doubleAt(cb, 48));
}

TEST(CCalcData, DamagedResultBlocksAreRefused)
{
    CCalcData d = sampleResults();
    const std::string bytes = stored(d);
    // Truncated anywhere: an archive exception, never a crash.
    for (size_t cut : {size_t(0), size_t(3), size_t(100), bytes.size() / 2, bytes.size() - 1}) {
        // Cut 0 ends before the flag, 3 inside it and 100 beyond the block count at 76, so
        // different reads run out of data.
        SCOPED_TRACE(cut);
        CCalcData back;
        platform::Archive in(bytes.substr(0, cut));
        EXPECT_THROW(back.Serialize(in), platform::ArchiveException);
    }
    // The body-weight block count made huge or negative.
    const size_t countAt = 4 + 72;
    for (int count : {0x7fffffff, 100000, -5}) {
        SCOPED_TRACE(count);
        // Just four bytes of a valid block change, so the count alone has to cause the exception.
        std::string damaged = bytes;
        std::memcpy(damaged.data() + countAt, &count, 4);
        CCalcData back;
        platform::Archive in(damaged);
        EXPECT_THROW(back.Serialize(in), platform::ArchiveException);
    }
}
