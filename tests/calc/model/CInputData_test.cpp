/*
 * Puts the input document through its resets, copies, comparisons and checks. Arrays of six hold
 * normal cases in slots 0 to 2 and seismic ones in slots 3 to 5, each group with its own count,
 * and several tests turn on which slots those counts cover. Assignment and equality stop at the
 * counts, while copy construction and Swap carry the rest too. The water check reports through a
 * message sink and a command poster, so both are installed before it is called.
 */
#include "calc/model/CCommandPoster.h"
#include "calc/model/CInputData.h"
#include "calc/model/ModelTexts.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::Archive;

namespace {

// Serialized bytes are compared where operator== would be too lenient, since that leaves out
// entries beyond the counts and the box section.
std::string allBytes(CInputData &d)
{
    Archive ar;
    d.Serialize(ar);
    return ar.byteString();
}

// Construction makes this the current poster and destruction clears it, so the object must outlive
// the call under test. The destructor sets null, not the earlier poster, so two of these must not
// overlap.
class RecordingPoster : public CCommandPoster
{
public:
    RecordingPoster() { SetCurrent(this); }
    ~RecordingPoster() override { SetCurrent(nullptr); }
    void PostCommand(int commandId) override { posted.push_back(commandId); }
    std::vector<int> posted;
};

}

TEST(InputData, NewDocument)
{
    CInputData d;
    EXPECT_EQ(d.m_unitSystem, 0);
    EXPECT_EQ(d.m_caseCount[0], 1);
    EXPECT_EQ(d.m_caseCount[1], 1);
    EXPECT_EQ(d.m_loadCount[0], 1);
    EXPECT_EQ(d.m_loadCount[1], 1);
    for (int i = 0; i < 6; ++i) {
        // The default follows the group: slot 2, the last normal case, starts without inertia and
        // slot 3, the first seismic case, with it.
        EXPECT_EQ(d.m_condition[i].m_inertia, i < 3 ? 0 : 1) << i;
        EXPECT_EQ(d.m_condition[i].m_waterCase, 1) << i;
        EXPECT_TRUE(d.m_overLoad[i] == COverLoad()) << i;
    }
    EXPECT_EQ(d.m_weight.m_gammaC, 24.5);
    EXPECT_EQ(d.m_allow.m_qaNormal, 300);
    EXPECT_EQ(d.m_allow.m_sigmaCk, 24);

    // A new document after work in conventional units is SI again.
    fillInput(d);
    d.Init(true);
    // allBytes takes a non-const reference, which a plain temporary cannot bind to. Dereferencing
    // the temporary pointer gives an lvalue that lives until the end of the full expression.
    EXPECT_EQ(allBytes(d), allBytes(*std::make_unique<CInputData>()));
}

TEST(InputData, UnitChangeResetsOnlyUnitDependentInput)
{
    CInputData d;
    fillInput(d);
    const CInputData before(d);
    // The unit system has to be set before the call, because Init(false) keeps it and chooses the
    // defaults by it.
    d.m_unitSystem = 0;
    d.Init(false);

    // Reset: unit weights and allowable values of the new system, soil data,
    // surcharge loads and their counts, entered reactions, gate-column loads.
    EXPECT_TRUE(d.m_weight == CWeight());
    EXPECT_TRUE(d.m_allow == CAllow());
    EXPECT_TRUE(d.m_soilData == CSoilData());
    EXPECT_EQ(d.m_loadCount[0], 1);
    EXPECT_EQ(d.m_loadCount[1], 1);
    for (const COverLoad &o : d.m_overLoad)
        EXPECT_TRUE(o == COverLoad());
    EXPECT_EQ(d.m_subgradeReaction.m_toeNormal, 0);
    EXPECT_EQ(d.m_subgradeReaction.m_heelSeismic, 0);
    EXPECT_EQ(d.m_boxShape.m_gateLoadNormal, 0);
    EXPECT_EQ(d.m_boxShape.m_gateLoadSeismic, 0);

    // Kept: everything else.
    EXPECT_EQ(d.m_subgradeReaction.m_method, 2);
    EXPECT_EQ(d.m_boxShape.m_type, before.m_boxShape.m_type);
    EXPECT_EQ(d.m_boxShape.m_f, before.m_boxShape.m_f);
    EXPECT_EQ(d.m_boxShape.m_r, before.m_boxShape.m_r);
    EXPECT_TRUE(d.m_shape == before.m_shape);
    EXPECT_TRUE(d.m_soilShape == before.m_soilShape);
    EXPECT_TRUE(d.m_water == before.m_water);
    EXPECT_TRUE(d.m_intensity == before.m_intensity);
    EXPECT_TRUE(d.m_calcCondition == before.m_calcCondition);
    EXPECT_EQ(d.m_caseCount[0], 3);
    EXPECT_EQ(d.m_caseCount[1], 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(d.m_condition[i] == before.m_condition[i]) << i;
        EXPECT_TRUE(d.m_rodData[i] == before.m_rodData[i]) << i;
    }

    // To conventional: the defaults of that system.
    d.m_unitSystem = 1;
    d.Init(false);
    // These are the system's own defaults, not converted SI values: 300 / 9.8 would give 30.6 for
    // the bearing value, not 30.
    EXPECT_EQ(d.m_weight.m_gammaC, 2.5);
    EXPECT_EQ(d.m_weight.m_gammaT, 2.0);
    EXPECT_EQ(d.m_weight.m_gammaS, 1.9);
    EXPECT_EQ(d.m_weight.m_gammaW, 1.0);
    EXPECT_EQ(d.m_allow.m_qaNormal, 30);
    EXPECT_EQ(d.m_allow.m_qaSeismic, 45);
    EXPECT_EQ(d.m_allow.m_sigmaSaNormal, 1600);
    EXPECT_EQ(d.m_allow.m_sigmaSaSeismic, 3000);
    EXPECT_EQ(d.m_allow.m_sigmaCk, 240);
    EXPECT_EQ(d.m_unitSystem, 1);
}

TEST(InputData, AssignmentCopiesUpToTheCounts)
{
    CInputData three;
    fillInput(three);
    CInputData one;
    // Both counts of this object are 1, so only slots 0 and 3 are in use. The names go into slots
    // 1 and 4, just past the counts, where the assignment must not pick them up.
    one.m_condition[1].m_name = "kept";
    one.m_overLoad[4].m_name = "kept too";
    // From one normal case into three: cases 2 and 3 keep their contents.
    CInputData target(three);
    target = one;
    EXPECT_EQ(target.m_caseCount[0], 1);
    EXPECT_TRUE(target.m_condition[0] == one.m_condition[0]);
    EXPECT_TRUE(target.m_condition[1] == three.m_condition[1]);
    EXPECT_TRUE(target.m_condition[2] == three.m_condition[2]);
    EXPECT_TRUE(target.m_condition[3] == one.m_condition[3]);
    EXPECT_TRUE(target.m_condition[4] == three.m_condition[4]);
    EXPECT_TRUE(target.m_overLoad[3] == one.m_overLoad[3]);
    EXPECT_TRUE(target.m_overLoad[4] == three.m_overLoad[4]);
    EXPECT_TRUE(target.m_overLoad[1] == three.m_overLoad[1]);
    EXPECT_TRUE(target.m_boxShape == one.m_boxShape);
    EXPECT_TRUE(target.m_calcCondition == one.m_calcCondition);
    EXPECT_TRUE(target == one);
    EXPECT_FALSE(target != one);

    // The full copy and the exchange move every entry.
    CInputData a(three), b(one);
    // Slots past the counts travel here, unlike in the assignment: the name in slot 1 of b has to
    // arrive in a.
    a.Swap(b);
    EXPECT_EQ(allBytes(a), allBytes(one));
    EXPECT_EQ(allBytes(b), allBytes(three));
}

TEST(InputData, Equality)
{
    CInputData a, b;
    fillInput(a);
    fillInput(b);
    EXPECT_TRUE(a == b);

    // Entries beyond the counts and the box section take no part.
    b.m_overLoad[5].m_q = 1e6;
    b.m_condition[5].m_name = "x";
    b.m_boxShape.m_f = 99;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    struct Change {
        const char *what;
        void (*apply)(CInputData &);
    };
    // Each row changes one thing that equality must notice. The rod row uses slot 5, past the
    // seismic counts, because rod data is not limited by them.
    const Change changes[] = {
        {"unit system", [](CInputData &d) { d.m_unitSystem = 0; }},
        {"load count", [](CInputData &d) { d.m_loadCount[1] = 3; }},
        {"load within count", [](CInputData &d) { d.m_overLoad[4].m_q += 1; }},
        {"case count", [](CInputData &d) { d.m_caseCount[0] = 2; }},
        {"case within count", [](CInputData &d) { d.m_condition[2].m_uplift = 0; }},
        {"rod", [](CInputData &d) { d.m_rodData[5].m_spacing = 1; }},
        {"water", [](CInputData &d) { d.m_water.m_level[4][2] += 1; }},
        {"subgrade", [](CInputData &d) { d.m_subgradeReaction.m_heelSeismic += 1; }},
        {"options", [](CInputData &d) { d.m_calcCondition.m_sectionScope = 0; }},
        {"soil", [](CInputData &d) { d.m_soilData.m_omega = 1; }},
        {"shape", [](CInputData &d) { d.m_shape.m_L2 = 0; }},
    };
    for (const Change &c : changes) {
        // A new copy for each row keeps the changes from adding up, so a failure points to the one
        // named.
        CInputData changed(a);
        c.apply(changed);
        EXPECT_TRUE(changed != a) << c.what;
        EXPECT_FALSE(changed == a) << c.what;
    }
}

TEST(InputData, WaterLevelCheck)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    RecordingPoster poster;

    auto base = [] {
        CInputData d;
        d.m_shape.m_H1 = 3.0;
        // Water cases are numbered from 1, and 0 means none: case 2 reads column 1 of the levels.
        // The seismic slot is switched off because a new document starts it at case 1.
        d.m_condition[0].m_waterCase = 2;
        d.m_condition[3].m_waterCase = 0;
        return d;
    };

    CInputData d = base();
    d.m_water.m_level[7][1] = 3.0;
    // A level equal to the body height of 3.0 still passes; 3.001 does not.
    EXPECT_TRUE(d.CheckWaterLevels());
    EXPECT_TRUE(sink.entries.empty());
    d.m_water.m_level[7][1] = 3.001;
    EXPECT_FALSE(d.CheckWaterLevels());
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, platform::sjis::fromUtf8(u8"前面水位が躯体高を超えています。"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(sink.entries[0].buttons, platform::MsgButtons::Ok);
    // The list spans both calls, so a single entry also shows that the passing call posted
    // nothing.
    EXPECT_EQ(poster.posted, std::vector<int>{32775});

    struct Case {
        int fillType;
        double y1, y2;
        int row;      // depth row that is set
        int caseSlot; // study case entry using water-level case 1
        double depth;
        const char8_t *message; // null: passes
    };
    // The back limit depends on the fill. Type 0 ends at the body height, 3.0; type 2 adds both
    // steps, 3.0 + 1 + 0.5 = 4.5; the endless slope of type 1 accepts 100.0 and refuses 100.5.
    const Case cases[] = {
        {1, 0, 0, 5, 0, 100.0, nullptr},
        {1, 0, 0, 5, 0, 100.5, u8"背面水位が盛土高を超えています。"},
        {2, 1, 0.5, 5, 0, 4.5, nullptr},
        {2, 1, 0.5, 5, 0, 4.6, u8"背面水位が盛土高を超えています。"},
        {0, 0, 0, 5, 0, 3.0, nullptr},
        {0, 0, 0, 5, 0, 3.1, u8"背面水位が盛土高を超えています。"},
        {0, 0, 0, 6, 3, 3.5, u8"前面水位が胸壁高を超えています。"},
        {0, 0, 0, 4, 3, 3.5, u8"背面水位が盛土高を超えています。"},
        {0, 0, 0, 7, 3, 3.5, nullptr}, // the normal depth does not concern a seismic case
    };
    for (const Case &c : cases) {
        sink.entries.clear();
        CInputData t = base();
        t.m_soilShape.m_type = c.fillType;
        t.m_soilShape.m_y1 = c.y1;
        t.m_soilShape.m_y2 = c.y2;
        // Clearing comes first: when the row names slot 0, the next line must switch that same
        // slot on again.
        t.m_condition[0].m_waterCase = 0;
        t.m_condition[c.caseSlot].m_waterCase = 1;
        t.m_water.m_level[c.row][0] = c.depth;
        EXPECT_EQ(t.CheckWaterLevels(), c.message == nullptr) << c.row << " " << c.depth;
        if (c.message) {
            ASSERT_EQ(sink.entries.size(), 1u);
            EXPECT_EQ(sink.entries[0].text, platform::sjis::fromUtf8(c.message));
        }
    }

    // Cases beyond the counts and with water-level case 0 are skipped; normal before seismic.
    sink.entries.clear();
    CInputData skip = base();
    skip.m_condition[0].m_waterCase = 0;
    skip.m_condition[1].m_waterCase = 1;
    skip.m_water.m_level[7][0] = 10;
    EXPECT_TRUE(skip.CheckWaterLevels());
    skip.m_caseCount[0] = 2;
    skip.m_condition[3].m_waterCase = 1;
    skip.m_water.m_level[6][0] = 10;
    // Now a normal and a seismic front level are both too high. The last message is the normal
    // one, so the check ends there.
    EXPECT_FALSE(skip.CheckWaterLevels());
    EXPECT_EQ(sink.entries.back().text, platform::sjis::fromUtf8(u8"前面水位が躯体高を超えています。"));
}

TEST(InputData, FillSurface)
{
    CInputData d;
    d.m_shape.m_H1 = 3;
    d.m_soilShape.m_type = 1;
    d.m_soilShape.m_n = 2;
    d.m_shape.m_b4 = 0.2;
    d.m_shape.m_b5 = 1.8;
    // The heel lies b4 + b5 = 2 behind the wall top, and a 1:2 slope rises 1 over that distance: 3
    // + 1.
    EXPECT_DOUBLE_EQ(d.GetFillHeightAtHeel(), 4.0);
    d.m_shape.m_b1 = 1;
    d.m_shape.m_b2 = 0.1;
    d.m_shape.m_b3 = 0.4;
    EXPECT_DOUBLE_EQ(d.GetFillPositionAtHeight(4), 3.5);

    d.m_soilShape.m_type = 2;
    // Distances run from the wall top: level up to 1, rising up to 3, level up to 4, rising up to
    // 6, then level at 3 + 1 + 0.5 = 4.5.
    d.m_soilShape.m_x1 = 1;
    d.m_soilShape.m_x2 = 2;
    d.m_soilShape.m_y1 = 1;
    d.m_soilShape.m_x3 = 1;
    d.m_soilShape.m_x4 = 2;
    d.m_soilShape.m_y2 = 0.5;
    EXPECT_DOUBLE_EQ(d.GetFillHeightAtHeel(), 3.5); // d = 2: half the first slope
    d.m_shape.m_b5 = 0.3;
    EXPECT_DOUBLE_EQ(d.GetFillHeightAtHeel(), 3.0); // d = 0.5: still level
    d.m_shape.m_b5 = 3.8;
    EXPECT_DOUBLE_EQ(d.GetFillHeightAtHeel(), 4.0); // d = 4: the level between slopes
    d.m_shape.m_b5 = 4.8;
    EXPECT_DOUBLE_EQ(d.GetFillHeightAtHeel(), 4.25); // d = 5: half the second slope
    d.m_shape.m_b5 = 9.8;
    EXPECT_DOUBLE_EQ(d.GetFillHeightAtHeel(), 4.5);

    // b1 + b2 + b3 = 1.5.
    EXPECT_DOUBLE_EQ(d.GetFillPositionAtHeight(3.5), 1.5 + 1 + 1);
    EXPECT_DOUBLE_EQ(d.GetFillPositionAtHeight(4.25), 1.5 + 1 + 2 + 1 + 1);

    d.m_soilShape.m_type = 0;
    EXPECT_DOUBLE_EQ(d.GetFillHeightAtHeel(), 3.0);
    // On a level fill the height passed in comes back, not the wall position of 1.5.
    EXPECT_DOUBLE_EQ(d.GetFillPositionAtHeight(2.5), 2.5);
}
