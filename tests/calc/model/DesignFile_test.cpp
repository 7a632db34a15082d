// The whole design data file against a file written from the stored layouts
// (tests/fixtures/mldresults/make_design.py).
#include "calc/model/CMarloDoc.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    return QString::fromStdString(TestPaths::fixture(std::string("mldresults/") + name));
}

// Names in the document are Shift-JIS bytes, so expected texts go through this conversion before
// they are compared.
std::string sjis(const char8_t *utf8)
{
    return platform::sjis::fromUtf8(utf8);
}

}

TEST(DesignFile, InputAndResultsLoadFromTheirStoredPlaces)
{
    platform::RecordingMessageSink sink;
    // Messages raised while the guard lives go to the sink, where the test can count them. The
    // sink is declared first so that it outlives the guard that points to it.
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    doc.OnNewDocument();
    // A fatal check, because the values below mean nothing unless the file was loaded.
    ASSERT_TRUE(doc.OnOpenDocument(fixture("design.mld")));
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.IsCalculated());

    const CInputData &in = doc.m_inputData;
    EXPECT_EQ(1, in.m_unitSystem);
    // The unit texts have to follow the unit system that was read: code 1 switches them from the
    // SI set of a new document to gravitational.
    EXPECT_FALSE(doc.m_unitString.m_isSI);
    EXPECT_EQ(2.5, in.m_weight.m_gammaC);
    EXPECT_EQ(1.0, in.m_weight.m_gammaW);
    EXPECT_EQ(240.0, in.m_allow.m_sigmaCk);
    EXPECT_EQ(45.0, in.m_allow.m_qaSeismic);
    EXPECT_EQ(0, in.m_water.m_mode);
    EXPECT_EQ(0.875, in.m_water.m_level[7][0]);
    EXPECT_EQ(20.0, in.m_water.m_level[0][2]);
    EXPECT_EQ(2, in.m_loadCount[0]);
    EXPECT_EQ(1, in.m_loadCount[1]);
    EXPECT_EQ(sjis(u8"載荷4"), in.m_overLoad[3].m_name);
    EXPECT_EQ(0, in.m_overLoad[3].m_notLive);
    EXPECT_EQ(4.0, in.m_shape.m_B);
    EXPECT_EQ(1.25, in.m_shape.m_L2);
    EXPECT_EQ(2, in.m_soilShape.m_type);
    EXPECT_EQ(3.0, in.m_soilShape.m_x4);
    EXPECT_EQ(2, in.m_subgradeReaction.m_method);
    EXPECT_EQ(13.0, in.m_subgradeReaction.m_heelSeismic);
    EXPECT_EQ(1, in.m_boxShape.m_type);
    EXPECT_EQ(50.0, in.m_boxShape.m_gateLoadSeismic);
    EXPECT_EQ(3, in.m_caseCount[0]);
    EXPECT_EQ(2, in.m_caseCount[1]);
    // The counts add up to five cases, yet the sixth slot has its name as well, so a slot is read
    // even when it is not counted.
    EXPECT_EQ(sjis(u8"ケース6"), in.m_condition[5].m_name);
    EXPECT_EQ(105.0, in.m_rodData[5].m_cover);
    EXPECT_EQ(22, in.m_rodData[5].m_diameter);
    EXPECT_EQ(125, in.m_rodData[5].m_spacing);
    EXPECT_EQ(0.5, in.m_calcCondition.m_sectionHeight);
    EXPECT_EQ(1, in.m_calcCondition.m_sectionScope);

    const CCalcData &r = doc.m_calcData;
    EXPECT_EQ(1.125, r.m_calcWater.m_hwh[0]);
    EXPECT_EQ(2.125, r.m_calcWater.m_hwl[0]);
    EXPECT_EQ(3.125, r.m_calcWater.m_rwl[0]);
    // Stops the test before index 2 is used if fewer blocks were read. The count of five totals
    // further down guards index 4 in the same way.
    ASSERT_EQ(3, r.m_bodyWeight.m_count);
    EXPECT_EQ(3, r.m_bodyWeight.m_blocks[2].m_type);
    const CCaseData &n1 = r.m_caseData[0];
    ASSERT_NE(nullptr, n1.m_soilPressure[0].m_coulomb);
    ASSERT_NE(nullptr, n1.m_soilPressure[1].m_rest);
    EXPECT_EQ(sjis(u8"載荷2"), n1.m_overLoad[1].m_name);
    EXPECT_EQ(17.5, n1.m_overLoadTotal);
    ASSERT_EQ(5, n1.m_totalCount);
    // The sum row is the last of the five, which is where CTotal::SumRows puts it.
    EXPECT_EQ(sjis(u8"合計"), n1.m_total[4].m_name);
    EXPECT_EQ(1.875, n1.m_stable.m_d);
    EXPECT_EQ(1.625, n1.m_stable.m_fs);
    EXPECT_EQ(6, n1.m_stable.m_eccentricityDivisor);
    EXPECT_EQ(2, n1.m_stable.m_distribution);
    EXPECT_EQ(42.25, n1.m_reaction.m_reaction);
    EXPECT_EQ(1, n1.m_reaction.m_soil.m_count);
    EXPECT_EQ(2, n1.m_tatekabe[1].m_section);
    EXPECT_EQ(0, n1.m_tatekabe[1].m_stress.m_method);
    EXPECT_EQ(1, n1.m_tatekabe[1].m_stress.m_unitSystem);
    EXPECT_EQ(3, n1.m_front[1].m_section);
    EXPECT_EQ(4, n1.m_front[1].m_reactionType);
    EXPECT_EQ(4, n1.m_heel[0].m_totalCount);
    EXPECT_EQ(5, n1.m_heel[0].m_reactionType);
    EXPECT_EQ(2, n1.m_soilWeight.m_count);
    EXPECT_EQ(8.5, n1.m_upLift.m_force);
    // The first two soil pressures of this case use different seismic methods, a trial wedge and
    // at rest, so loading has to pick the record type for each pressure by its own code.
    const CCaseData &s1 = r.m_caseData[3];
    ASSERT_NE(nullptr, s1.m_soilPressure[0].m_tryWedge);
    EXPECT_EQ(3, s1.m_soilPressure[0].m_tryWedge->m_type);
    ASSERT_NE(nullptr, s1.m_soilPressure[1].m_restE);
    EXPECT_NE(nullptr, r.m_caseData[4].m_soilPressure[0].m_activeE);
    // Code 3 means that no normal method record was stored for this pressure.
    EXPECT_EQ(3, r.m_caseData[4].m_soilPressure[1].m_normalMethod);
    for (int k : {1, 2, 5}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(r.m_caseData[k] == CCaseData()); // stored as freshly cleared
    }
}

// Loads the file and saves it unchanged, so a value dropped or altered on the way shows up as a
// byte difference. Two fields of equal size swapped in both reading and writing would still pass
// here; the value checks in the test above cover that.
TEST(DesignFile, WholeFileRoundTripsByteForByte)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(fixture("design.mld")));
    // The copy goes into a folder of its own, so the fixture is left as it was for the comparison
    // and for the other tests.
    const std::string out = TestPaths::freshFolder("rt") + "/copy.mld";
    ASSERT_TRUE(doc.OnSaveDocument(QString::fromStdString(out)));
    EXPECT_EQ(TestPaths::readBytes(fixture("design.mld").toStdString()), TestPaths::readBytes(out));
}

// A failed load has to leave the open document as it was. Each damaged file is opened over a new
// document with one edited value, and afterwards the edit, the unit system, the unit texts, the
// result state and the path are all checked.
TEST(DesignFile, DamagedResultBlocksAreRefusedWithoutHarm)
{
    for (const char *name : {"truncated.mld", "blockcount.mld"}) {
        SCOPED_TRACE(name);
        platform::RecordingMessageSink sink;
        platform::ScopedMessageSink guard(&sink);
        CMarloDoc doc;
        doc.OnNewDocument();
        // Marks the document in memory: if the input were replaced or reset before the failure was
        // noticed, the 6 would be gone.
        doc.m_inputData.m_shape.m_B = 6;
        EXPECT_FALSE(doc.OnOpenDocument(fixture(name)));
        // One failure gives exactly one message. The size check is fatal because entry 0 is read
        // next.
        ASSERT_EQ(1u, sink.entries.size());
        EXPECT_EQ(platform::MsgIcon::Error, sink.entries[0].icon);
        // The message has to contain the file name, so that the user can tell which file was
        // refused.
        EXPECT_NE(std::string::npos, sink.entries[0].text.find(name));
        EXPECT_EQ(6.0, doc.m_inputData.m_shape.m_B);
        EXPECT_EQ(0, doc.m_inputData.m_unitSystem);
        EXPECT_TRUE(doc.m_unitString.m_isSI);
        EXPECT_FALSE(doc.IsCalculated());
        // The path is still empty, so the document has not taken on the name of the refused file.
        EXPECT_TRUE(doc.GetPathName().isEmpty());
    }
}

TEST(DesignFile, OlderFormatGetsNewDocumentValuesWhereItHoldsNone)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    doc.OnNewDocument();
    // 77, 88 and the scope 0 differ from the values expected after loading. If loading skipped
    // fields that the file lacks without resetting them, these leftovers would show up below.
    doc.m_inputData.m_subgradeReaction.m_toeSeismic = 77;
    doc.m_inputData.m_subgradeReaction.m_heelSeismic = 88;
    doc.m_inputData.m_calcCondition.m_sectionScope = 0;
    // Makes the document look calculated, with a weight of 5, so that the checks at the end prove
    // that opening the file clears old results.
    doc.m_calcData.m_calculated = 1;
    doc.m_calcData.m_bodyWeight.m_weight = 5;
    ASSERT_TRUE(doc.OnOpenDocument(fixture("format205.mld")));
    EXPECT_TRUE(sink.entries.empty());
    const CInputData &in = doc.m_inputData;
    EXPECT_EQ(1, in.m_unitSystem);
    EXPECT_FALSE(doc.m_unitString.m_isSI);
    // This value does come from the file, so the defaults are filled in field by field and do not
    // replace the whole subgrade reaction.
    EXPECT_EQ(11.0, in.m_subgradeReaction.m_heelNormal);
    EXPECT_EQ(0.0, in.m_subgradeReaction.m_toeSeismic); // not in the file: a new document's value
    EXPECT_EQ(0.0, in.m_subgradeReaction.m_heelSeismic);
    EXPECT_EQ(240.0, in.m_allow.m_sigmaCk);              // the file's input is conventional
    EXPECT_EQ(1600.0, in.m_allow.m_sigmaSaNormal);
    EXPECT_EQ(1, in.m_calcCondition.m_sectionScope);     // set for older files
    EXPECT_EQ(sjis(u8"ケース6"), in.m_condition[5].m_name);
    EXPECT_FALSE(doc.IsCalculated());
    // Filling in values that the file does not hold must not count as an edit by the user.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(0.0, doc.m_calcData.m_bodyWeight.m_weight); // results not read: cleared
}
