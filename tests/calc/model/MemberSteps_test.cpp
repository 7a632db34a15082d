// Complete calculations of reference designs through the document's
// calculate command with the member steps registered: every entered case
// gets its six member sections, and the design file written afterwards
// loads back to equal records.
#include "calc/model/CMarloCalc.h"
#include "calc/model/CMarloDoc.h"
#include "calc/model/MemberSteps.h"

#include "platform/msgbox/MessageBox.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The section used by every reference design (SI or conventional units).
void referenceShape(CInputData &in)
{
    CShape &s = in.m_shape;
    s.m_L1 = 1.5;
    s.m_L2 = 2.5;
    s.m_b1 = 1.0;
    s.m_b2 = 0.2;
    s.m_b3 = 0.4;
    s.m_b4 = 0.4;
    s.m_b5 = 2.0;
    s.m_H2 = 4.0;
    s.m_C = 0.6;
    // The two totals are derived, so changing a part keeps them in step: H1 = 4.0 + 0.6 = 4.6 and
    // B = 1.0 + 0.2 + 0.4 + 0.4 + 2.0 = 4.0.
    s.m_H1 = s.m_H2 + s.m_C;
    s.m_B = s.m_b1 + s.m_b2 + s.m_b3 + s.m_b4 + s.m_b5;
    in.m_caseCount[0] = 2;
    in.m_caseCount[1] = 2;
    in.m_water.m_mode = 0;
    const int back[2] = {CWater::BackDepthNormal, CWater::BackDepthSeismic};
    const int front[2] = {CWater::FrontDepthNormal, CWater::FrontDepthSeismic};
    // Only index 0 of each level row is filled, so the conditions below have one water case to
    // refer to.
    for (int k = 0; k < 2; ++k) {
        in.m_water.m_level[back[k]][0] = 2.5;
        in.m_water.m_level[front[k]][0] = 1.2;
    }
    // Each kind owns three consecutive entries, so this fills 0 and 1 for the first kind and 3 and
    // 4 for the second; 2 and 5 stay unentered, in line with the case counts of 2.
    for (int kind = 0; kind < 2; ++kind) {
        // case 1 with water, case 2 dry
        in.m_condition[kind * 3].m_waterCase = 1;
        in.m_condition[kind * 3 + 1].m_waterCase = 0;
    }
}

// A setup enters only what sets its design apart from the shared shape, and must keep off the
// fields that referenceShape writes, since that function runs again after it.
struct Design {
    const char *name;
    std::function<void(CInputData &)> setup;
};

const Design kDesigns[] = {
    {"at rest, calculated reaction, horizontal fill",
     [](CInputData &in) {
         in.m_soilShape.m_type = 0;
         in.m_soilData.m_normalMethod = 0;
         in.m_soilData.m_seismicMethod = 0;
         in.m_subgradeReaction.m_method = 0;
     }},
    {"Coulomb and seismic active, slope fill, entered reactions, plates",
     [](CInputData &in) {
         in.m_soilShape.m_type = 1;
         in.m_soilShape.m_n = 2.0;
         in.m_soilData.m_normalMethod = 1;
         in.m_soilData.m_seismicMethod = 1;
         in.m_subgradeReaction.m_method = 1;
         in.m_subgradeReaction.m_toeNormal = 150;
         in.m_subgradeReaction.m_heelNormal = 90;
         in.m_subgradeReaction.m_toeSeismic = 210;
         in.m_subgradeReaction.m_heelSeismic = 60;
         in.m_calcCondition.m_toeMethod = 1;
         in.m_calcCondition.m_heelMethod = 1;
         in.m_calcCondition.m_rootPressure = 1;
         // The surcharge is switched on for entry 0 alone, so the other three entered cases of
         // this design run without it.
         in.m_loadCount[0] = 1;
         in.m_overLoad[0].m_q = 10;
         in.m_overLoad[0].m_width = 5;
         in.m_condition[0].m_surcharge[0] = 1;
     }},
    {"trial wedge, box reaction, three-part fill, conventional units",
     [](CInputData &in) {
         // The unit system is set before Init runs, and the design's own entries follow it so that
         // the reset cannot overwrite them.
         in.m_unitSystem = 1;
         in.Init(false);
         in.m_soilShape.m_type = 2;
         in.m_soilShape.m_x1 = 0.5;
         in.m_soilShape.m_x2 = 2.0;
         in.m_soilShape.m_y1 = 1.0;
         in.m_soilShape.m_x3 = 1.0;
         in.m_soilShape.m_n = 2.0;
         in.m_soilData.m_normalMethod = 2;
         in.m_soilData.m_seismicMethod = 2;
         in.m_soilData.m_c = 0;
         in.m_subgradeReaction.m_method = 2;
         in.m_calcCondition.m_stressMethod = 0;
     }},
};

// Rejects NaN and infinity in the three stresses. The moment is not covered here; the comparisons
// with 0 in the test fail on a NaN moment.
bool finite(const CCalcStress &s)
{
    return std::isfinite(s.m_sigmaC) && std::isfinite(s.m_sigmaS) && std::isfinite(s.m_tau);
}

}

TEST(MemberSteps, DriverRunsWallToeAndHeel)
{
    EXPECT_EQ(3u, CMarloCalc::MemberSteps().size());
}

TEST(MemberSteps, ReferenceDesignsCalculateSaveAndLoadEqual)
{
    // Messages raised during a calculation land in this sink, so the text of a failed one can be
    // printed with the assertion.
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    const std::string folder = TestPaths::freshFolder("members");
    int n = 0;
    for (const Design &design : kDesigns) {
        SCOPED_TRACE(design.name);
        CMarloDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        referenceShape(doc.m_inputData);
        design.setup(doc.m_inputData);
        // Entered a second time because a setup may call Init, as the third design does, and the
        // calculation needs the shape, case counts and water levels in place.
        referenceShape(doc.m_inputData);
        // Emptied for each design, so that the front entry is the first message of this
        // calculation and not one left by an earlier design.
        sink.entries.clear();
        doc.OnCalculate();
        ASSERT_TRUE(doc.IsCalculated()) << (sink.entries.empty() ? "" : sink.entries.front().text);

        // Entries 0 to 2 belong to one kind and 3 to 5 to the other. With two cases per kind,
        // entry % 3 < 2 holds for 0, 1, 3 and 4; entries 2 and 5 must keep section number 0
        // throughout.
        for (int entry = 0; entry < 6; ++entry) {
            const CCaseData &cd = doc.m_calcData.m_caseData[entry];
            const bool entered = entry % 3 < 2;
            SCOPED_TRACE(entry);
            EXPECT_EQ(entered ? 1 : 0, cd.m_tatekabe[0].m_section);
            EXPECT_EQ(entered ? 2 : 0, cd.m_tatekabe[1].m_section);
            EXPECT_EQ(entered ? 1 : 0, cd.m_front[0].m_section);
            EXPECT_EQ(entered ? 1 : 0, cd.m_heel[0].m_section);
            if (!entered) {
                EXPECT_EQ(0, cd.m_front[1].m_section);
                EXPECT_EQ(0, cd.m_heel[1].m_section);
                continue;
            }
            // One expected number serves both slabs because the design that sets the toe method to
            // 1 sets the heel method to 1 as well.
            const int plate = doc.m_inputData.m_calcCondition.m_toeMethod == 1 ? 3 : 2;
            EXPECT_EQ(plate, cd.m_front[1].m_section);
            EXPECT_EQ(plate, cd.m_heel[1].m_section);
            // Earth pressure bends the wall toward the toe at its root.
            EXPECT_GT(cd.m_tatekabe[1].m_stress.m_moment, 0);
            EXPECT_GT(cd.m_tatekabe[1].m_stress.m_sigmaS, 0);
            EXPECT_GT(cd.m_heel[1].m_totalCount, 2);
            for (int s = 0; s < 2; ++s) {
                EXPECT_EQ(1, cd.m_tatekabe[s].m_computed);
                EXPECT_TRUE(finite(cd.m_tatekabe[s].m_stress));
                EXPECT_TRUE(finite(cd.m_front[s].m_stress));
                EXPECT_TRUE(finite(cd.m_heel[s].m_stress));
                EXPECT_GE(cd.m_front[s].m_stress.m_moment, 0);
                EXPECT_GE(cd.m_heel[s].m_stress.m_moment, 0);
            }
        }

        const QString path = QString::fromStdString(folder + "/design" + std::to_string(++n) + ".mld");
        ASSERT_TRUE(doc.OnSaveDocument(path));
        // A fresh document takes the file, so equal records can only come from what was saved.
        CMarloDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(path));
        EXPECT_TRUE(loaded.IsCalculated());
        EXPECT_TRUE(loaded.m_inputData == doc.m_inputData);
        EXPECT_TRUE(loaded.m_calcData == doc.m_calcData);

        // The member steps again on the loaded results give the same records.
        CCalcData again = loaded.m_calcData;
        // The step writes into the loaded document's own results, so the copy taken before it is
        // the reference. A step that added to old values instead of replacing them would differ
        // here.
        members::CalcMemberSections(loaded);
        EXPECT_TRUE(again == loaded.m_calcData);
    }
}
