/*
 * Checks the wall calculation in single steps on CMarloCalc and in whole runs through OnCalculate
 * of the document. The design functions fill the document's input, the run writes its results
 * beside it, and the fixture catches messages, posted commands and opened dialogs. Results are
 * held against values from a reference file, short hand calculations or a separate numerical
 * integration. Throughout, face 0 is the vertical plane at the heel end and face 1 the back of the
 * wall, angles are in degrees, and seismic cases start at slot 3.
 */
#include "calc/model/ModelTexts.h"
#include "calc/model/CMarloCalc.h"

#include "calc/model/CCommandPoster.h"
#include "calc/model/CDialogRunner.h"
#include "calc/model/CMarloDoc.h"
#include "calc/model/MarloCommands.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Values worked out by tests/fixtures/calc/expected.py from the formulas.
const std::map<std::string, double> &expected()
{
    // The file is read once, on first use, and then shared by the tests in this process.
    static const std::map<std::string, double> values = [] {
        std::map<std::string, double> m;
        std::istringstream in(TestPaths::readBytes(TestPaths::fixture("calc/expected.txt")));
        std::string line;
        while (std::getline(in, line)) {
            // The file is read as raw bytes, so a carriage return may still end the line.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const auto space = line.find(' ');
            if (space == std::string::npos)
                continue;
            double v = 0;
            // from_chars skips no leading blanks, hence the start right after the space, and
            // ignores the locale. On text it cannot parse it leaves v at 0.
            std::from_chars(line.data() + space + 1, line.data() + line.size(), v);
            m[line.substr(0, space)] = v;
        }
        return m;
    }();
    return values;
}

double ex(const std::string &key)
{
    auto it = expected().find(key);
    EXPECT_NE(it, expected().end()) << key;
    // EXPECT_NE does not leave the function, and an ASSERT cannot be used in one that returns a
    // value, so the missing key needs its own exit. NaN then fails each EXPECT_NEAR that uses it.
    return it == expected().end() ? NAN : it->second;
}

// Unlike a poster that registers itself, this one only records; the fixture makes it current and
// clears it again.
class RecordingPoster : public CCommandPoster
{
public:
    void PostCommand(int commandId) override { posted.push_back(commandId); }
    std::vector<int> posted;
};

// Records which input dialog opened; every dialog is cancelled.
class DialogLog : public CDialogRunner
{
public:
    std::vector<std::string> opened;
    bool RunUnitDialog(int &) override { return log("unit"); }
    bool RunShapeDialog(CShape &, CSoilShape &) override { return log("shape"); }
    bool RunStatusDialog(const CUnitString *, CWeight &, CSoilData &, CIntensity &, CRodData (&)[6]) override
    {
        return log("status");
    }
    bool RunOverloadDialog(CUnitString &, int (&)[2], COverLoad (&)[6]) override { return log("overload"); }
    bool RunWaterDialog(CWater &) override { return log("water"); }
    bool RunSubgradeReactionDialog(const CUnitString *, CSubgradeReaction &, CBoxShape &) override
    {
        return log("subgrade");
    }
    bool RunAllowDialog(const CUnitString *, CAllow &) override { return log("allow"); }
    bool RunCalcConditionDialog(CCalcCondition &) override { return log("calcCondition"); }
    bool RunCaseDialog(const int (&)[2], int (&)[2], CCondition (&)[6]) override { return log("cases"); }

private:
    bool log(const char *name)
    {
        opened.push_back(name);
        return false;
    }
};

// The widths must add up to the base: 1.0 + 0.2 + 0.5 + 0.3 + 2.0 = 4.0, and the heights to H1:
// 0.6 + 4.0 = 4.6. The back of the wall therefore runs from x = 1.7 at the top to x = 2.0 on the
// slab. A test that changes one part has to change the total with it.
void setShape(CInputData &in)
{
    CShape &s = in.m_shape;
    s.m_B = 4.0;
    s.m_H1 = 4.6;
    s.m_H2 = 4.0;
    s.m_C = 0.6;
    s.m_b1 = 1.0;
    s.m_b2 = 0.2;
    s.m_b3 = 0.5;
    s.m_b4 = 0.3;
    s.m_b5 = 2.0;
    s.m_L1 = 1.0;
    s.m_L2 = 1.5;
}

void setLoad(COverLoad &o, double q, double position, double width)
{
    o.m_q = q;
    o.m_position = position;
    o.m_width = width;
    // Only loads marked this way are converted to a surcharge on the wedge; a live load, 0 here,
    // is left out there. The position counts from the back edge of the wall top, x = 1.7.
    o.m_notLive = 1;
}

void setCase(CCondition &c, int waterCase, int inertia, int s1, int s2 = 0, int s3 = 0)
{
    // Init comes first so that the switches not set here, such as body weight and uplift, return
    // to their defaults even when a slot is used again.
    c.Init();
    c.m_waterCase = waterCase;
    c.m_inertia = inertia;
    c.m_surcharge[0] = s1;
    c.m_surcharge[1] = s2;
    c.m_surcharge[2] = s3;
}

// SI, bearing under the base; a Coulomb normal case and a seismic active case.
void designA(CInputData &in)
{
    setShape(in);
    in.m_soilShape.m_type = 0;
    in.m_soilData.m_phi = 30;
    in.m_soilData.m_normalMethod = 1;
    in.m_soilData.m_seismicMethod = 1;
    // With 1 the failure angle is calculated from the soil values; with 0 the entered m_omega is
    // used, as in designC.
    in.m_soilData.m_angleSource = 1;
    in.m_soilData.m_tanPhiB = 0.6;
    in.m_soilData.m_cB = 0;
    in.m_intensity.m_kh = 0.2;
    in.m_intensity.m_underMethod = 0;
    in.m_intensity.m_khUnder = 0.15;
    // In mode 0 the depths below are used as entered. In mode 1 they are derived from the water
    // levels and written over these rows.
    in.m_water.m_mode = 0;
    in.m_water.m_level[CWater::BackDepthNormal][0] = 1.5;
    in.m_water.m_level[CWater::FrontDepthNormal][0] = 1.0;
    in.m_water.m_level[CWater::BackDepthSeismic][0] = 1.2;
    in.m_water.m_level[CWater::FrontDepthSeismic][0] = 0.8;
    in.m_loadCount[0] = in.m_loadCount[1] = 1;
    setLoad(in.m_overLoad[0], 10, 0.5, 5.0);
    setLoad(in.m_overLoad[3], 5, 2.0, 2.0);
    in.m_caseCount[0] = in.m_caseCount[1] = 1;
    setCase(in.m_condition[0], 1, 0, 1);
    setCase(in.m_condition[3], 1, 1, 1);
    in.m_subgradeReaction.m_method = 0;
}

// Conventional units, entered subgrade reactions, at rest on a 1:2 slope fill.
void designB(CInputData &in)
{
    in.m_unitSystem = 1;
    // Setting the unit system converts nothing, so weights and allowable values are loaded again
    // for system 1. Single changes such as the sliding base follow after that, where the defaults
    // cannot overwrite them.
    in.m_weight.Init(1);
    in.m_allow.Init(1);
    in.m_allow.m_slidingBase = 1;
    setShape(in);
    in.m_soilShape.m_type = 1;
    in.m_soilShape.m_n = 2.0;
    in.m_soilData.m_phi = 30;
    in.m_soilData.m_normalMethod = 0;
    in.m_soilData.m_omega = 45;
    in.m_soilData.m_K0 = 0.5;
    in.m_soilData.m_tanPhiB = 0.5;
    in.m_soilData.m_cB = 0.5;
    in.m_water.m_mode = 0;
    // Column 1 belongs to water case 2, which only the second case selects. The first case has
    // water case 0 and stays dry, so one run covers both states.
    in.m_water.m_level[CWater::BackDepthNormal][1] = 1.0;
    in.m_water.m_level[CWater::FrontDepthNormal][1] = 0.0;
    in.m_loadCount[0] = 2;
    in.m_loadCount[1] = 1;
    setLoad(in.m_overLoad[0], 1.0, 0.2, 1.5);
    setLoad(in.m_overLoad[1], 2.0, 1.0, 3.0);
    in.m_caseCount[0] = 2;
    in.m_caseCount[1] = 0;
    setCase(in.m_condition[0], 0, 0, 1, 1);
    setCase(in.m_condition[1], 2, 0, 0, 0);
    in.m_subgradeReaction.m_method = 1;
}

// SI, uniform reaction with the box section, Coulomb at the entered angle.
void designC(CInputData &in)
{
    setShape(in);
    in.m_soilShape.m_type = 0;
    in.m_soilData.m_phi = 35;
    in.m_soilData.m_normalMethod = 1;
    in.m_soilData.m_angleSource = 0;
    in.m_soilData.m_omega = 50;
    in.m_soilData.m_tanPhiB = 0.6;
    // This removes the vertical part of the Coulomb pressure from the load table; the trial wedge
    // counts its vertical part all the same.
    in.m_calcCondition.m_verticalPressure = 0;
    in.m_water.m_mode = 0;
    in.m_water.m_level[CWater::BackDepthNormal][0] = 4.0;
    in.m_water.m_level[CWater::FrontDepthNormal][0] = 1.0;
    in.m_loadCount[0] = 1;
    setLoad(in.m_overLoad[0], 10, 1.5, 2.0);
    in.m_caseCount[0] = 1;
    in.m_caseCount[1] = 0;
    setCase(in.m_condition[0], 1, 0, 1);
    in.m_subgradeReaction.m_method = 2;
    CBoxShape &b = in.m_boxShape;
    b.m_type = 0;
    b.m_f = 2.5;
    b.m_g = 3.5;
    b.m_f1 = 1.5;
    b.m_g1 = 2.0;
    b.m_hT = 0.2;
    b.m_hL = 0.2;
    b.m_gateLoadNormal = 50;
}

// Poster and sink are installed for the whole process, so TearDown must remove them before the
// members they point to are destroyed. Each test gets a new fixture and with it a new document,
// started through OnNewDocument as a user would.
class CalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.OnNewDocument();
        doc.SetDialogRunner(&dialogs);
        CCommandPoster::SetCurrent(&poster);
        platform::setMessageSink(&sink);
    }
    void TearDown() override
    {
        platform::setMessageSink(nullptr);
        CCommandPoster::SetCurrent(nullptr);
    }
    // Delivers the posted commands to the document, as the main window would.
    void deliverPosted()
    {
        for (int id : poster.posted)
            doc.OnCommand(id);
    }

    void expectCase(const std::string &key, const CCaseData &cd, bool bearing)
    {
        SCOPED_TRACE(key);
        // The last row holds the sums, so an empty table would give index -1. ASSERT leaves only
        // this helper, not the test that called it.
        ASSERT_GT(cd.m_totalCount, 0);
        const CTotal &sum = cd.m_total[cd.m_totalCount - 1];
        const double tol = 1e-6;
        EXPECT_NEAR(cd.m_soilWeight.m_weight, ex(key + ".soil.W"), tol);
        EXPECT_NEAR(sum.m_v, ex(key + ".sumV"), tol);
        EXPECT_NEAR(sum.m_h, ex(key + ".sumH"), tol);
        EXPECT_NEAR(sum.m_mx, ex(key + ".sumMx"), tol);
        EXPECT_NEAR(sum.m_my, ex(key + ".sumMy"), tol);
        EXPECT_NEAR(cd.m_stable.m_d, ex(key + ".d"), tol);
        EXPECT_NEAR(cd.m_stable.m_e, ex(key + ".e"), tol);
        EXPECT_NEAR(cd.m_stable.m_fs, ex(key + ".Fs"), tol);
        if (bearing) {
            EXPECT_NEAR(cd.m_stable.m_qMax, ex(key + ".qmax"), tol);
            EXPECT_NEAR(cd.m_stable.m_qMin, ex(key + ".qmin"), tol);
        } else {
            // With entered or uniform reactions no bearing pressure is worked out, and these
            // fields keep their cleared values.
            EXPECT_EQ(cd.m_stable.m_distribution, 0);
            EXPECT_EQ(cd.m_stable.m_qMax, 0);
        }
    }

    CMarloDoc doc;
    DialogLog dialogs;
    RecordingPoster poster;
    platform::RecordingMessageSink sink;
};

//===== coefficients and failure angles

TEST(CalcCoefficients, CoulombAndMononobeOkabeAgreeWithTheFormulas)
{
    // 45 / atan(1) is 180 / π. The batter of 0.3 over 4.0 leans the back of the wall by about
    // 4.29°.
    const double alphaWall = std::atan(0.3 / 4.0) * 45.0 / std::atan(1.0);
    for (double phi : {25.0, 30.0, 35.0}) {
        SCOPED_TRACE(phi);
        char key[64];
        // %g prints 25.0 as 25 and 0.1 as 0.1, which is how the keys in the file are spelled.
        std::snprintf(key, sizeof key, "coulomb.%g.face0", phi);
        // Wall friction differs by face and by case: the full φ on face 0 and a third of it on
        // face 1 here, then φ / 2 and 0 in the seismic calls below.
        EXPECT_NEAR(CMarloCalc::CoulombCoefficient(phi, 0, phi), ex(key), 1e-12);
        std::snprintf(key, sizeof key, "coulomb.%g.face1", phi);
        EXPECT_NEAR(CMarloCalc::CoulombCoefficient(phi, alphaWall, phi * 0.3333333333333333), ex(key), 1e-12);
        for (double kh : {0.1, 0.2, 0.3}) {
            const double theta = std::atan(kh) * 45.0 / std::atan(1.0);
            std::snprintf(key, sizeof key, "mo.%g.%g.face0", phi, kh);
            EXPECT_NEAR(CMarloCalc::SeismicCoefficient(phi, 0, phi / 2, theta), ex(key), 1e-12);
            std::snprintf(key, sizeof key, "mo.%g.%g.face1", phi, kh);
            EXPECT_NEAR(CMarloCalc::SeismicCoefficient(phi, alphaWall, 0, theta), ex(key), 1e-12);
        }
    }
    // Hand value: φ = 30, δ = 30, α = 0.
    EXPECT_NEAR(CMarloCalc::CoulombCoefficient(30, 0, 30), 0.2972, 5e-5);
    // φ below θ: the root term is dropped and the coefficient stays finite.
    const double k = CMarloCalc::SeismicCoefficient(10, 0, 5, std::atan(0.3) * 45.0 / std::atan(1.0));
    EXPECT_TRUE(std::isfinite(k));
    EXPECT_NEAR(k, ex("mo.10.0.3.face0"), 1e-12);
}

TEST_F(CalcTest, FailureAnglesNormalAndSeismic)
{
    designA(doc.m_inputData);
    // The object works on the document itself, so input changed later in the loops counts at the
    // next call without building it anew.
    CMarloCalc calc(doc);
    for (double phi : {25.0, 30.0, 35.0}) {
        SCOPED_TRACE(phi);
        doc.m_inputData.m_soilData.m_phi = phi;
        char key[64];
        for (int face = 0; face < 2; ++face) {
            std::snprintf(key, sizeof key, "omega.%g.face%d", phi, face);
            EXPECT_NEAR(CMarloCalc::FailureAngleFromCot(calc.CotFailureAngle(face)), ex(key), 1e-9);
            for (double kh : {0.1, 0.2, 0.3}) {
                doc.m_inputData.m_intensity.m_kh = kh;
                std::snprintf(key, sizeof key, "omegaE.%g.%g.face%d", phi, kh, face);
                EXPECT_NEAR(CMarloCalc::FailureAngleFromCot(calc.CotSeismicFailureAngle(face)), ex(key), 1e-9);
            }
        }
    }
    // Hand values for φ = 30 on the virtual back face.
    doc.m_inputData.m_soilData.m_phi = 30;
    doc.m_inputData.m_intensity.m_kh = 0.2;
    EXPECT_NEAR(calc.CotFailureAngle(0), 0.71744, 5e-5);
    // The arc cotangent of 0.71744 is 54.343°.
    EXPECT_NEAR(CMarloCalc::FailureAngleFromCot(calc.CotFailureAngle(0)), 54.343, 5e-4);
    EXPECT_NEAR(CMarloCalc::FailureAngleFromCot(calc.CotSeismicFailureAngle(0)), 45.317, 5e-4);
    // φ at or below θ: no failure angle instead of an infinite cotangent.
    doc.m_inputData.m_soilData.m_phi = 10;
    doc.m_inputData.m_intensity.m_kh = 0.3;
    // Here 0 stands for no angle. Read as a true cotangent it would mean 90°, which is why the
    // conversion below has to return 0 for it as well.
    EXPECT_EQ(calc.CotSeismicFailureAngle(0), 0);
    EXPECT_EQ(CMarloCalc::FailureAngleFromCot(0), 0);
}

//===== body blocks, water levels, lines

TEST_F(CalcTest, WaterLevelsDeriveTheDesignDepths)
{
    CInputData &in = doc.m_inputData;
    setShape(in);
    // The height is lowered after setShape so that the high water of 5.0 stands above the wall and
    // is cut to 4.0.
    in.m_shape.m_H1 = 4.0;
    in.m_water.m_level[CWater::GroundWater][0] = 1.0;
    in.m_water.m_level[CWater::HighWater][0] = 5.0;
    in.m_water.m_level[CWater::MeanWater][0] = 2.0;
    in.m_water.m_level[CWater::LowWater][0] = 1.5;
    // HWL below both low levels: no correction of the residual level.
    in.m_water.m_level[CWater::GroundWater][1] = 2.0;
    in.m_water.m_level[CWater::HighWater][1] = 1.0;
    in.m_water.m_level[CWater::LowWater][1] = 1.5;
    CMarloCalc(doc).CalcWaterLevels();
    // The residual level lies two thirds up from the lower level to the high one. The lower level
    // is the greater of ground water 1.0 and low water 1.5, the upper one is 4.0, so 1.5 + 2.5 · 2
    // / 3 = 3.1667.
    EXPECT_NEAR(doc.m_calcData.m_calcWater.m_rwl[0], 1.5 + 2.5 * 2 / 3.0, 1e-12);
    EXPECT_EQ(doc.m_calcData.m_calcWater.m_hwh[0], 4.0);
    EXPECT_EQ(doc.m_calcData.m_calcWater.m_hwl[0], 1.5);
    EXPECT_EQ(in.m_water.m_level[CWater::FrontDepthNormal][0], 1.5);
    EXPECT_EQ(in.m_water.m_level[CWater::FrontDepthSeismic][0], 2.0);
    EXPECT_NEAR(in.m_water.m_level[CWater::BackDepthNormal][0], 3.1667, 5e-5);
    EXPECT_EQ(in.m_water.m_level[CWater::BackDepthSeismic][0], 2.0);
    // The same rule with a high water of 1.0 below the ground water of 2.0 gives a level under the
    // ground water, 1.3333, and it stays so.
    EXPECT_NEAR(doc.m_calcData.m_calcWater.m_rwl[1], 2.0 - 1.0 * 2 / 3.0, 1e-12);
}

TEST_F(CalcTest, BodyBlocksByBatter)
{
    CInputData &in = doc.m_inputData;
    setShape(in);
    CMarloCalc calc(doc);
    calc.CalcBodyBlocks();
    EXPECT_EQ(doc.m_calcData.m_bodyWeight.m_count, 4);
    EXPECT_NEAR(doc.m_calcData.m_bodyWeight.m_weight, ex("A.body.W"), 1e-9);
    // A batter without width yields no block rather than an empty one. Without the rear batter the
    // front triangle is still block 1; without both only two rectangles remain. Each call also has
    // to start its count again.
    in.m_shape.m_b4 = 0;
    calc.CalcBodyBlocks();
    ASSERT_EQ(doc.m_calcData.m_bodyWeight.m_count, 3);
    EXPECT_EQ(doc.m_calcData.m_bodyWeight.m_blocks[1].m_type, CBlock::Triangle);
    in.m_shape.m_b2 = 0;
    calc.CalcBodyBlocks();
    EXPECT_EQ(doc.m_calcData.m_bodyWeight.m_count, 2);
}

TEST(CalcLines, IntersectionAndParallelLines)
{
    // Each line is given by two points: y = x and x + y = 2 meet at (1, 1).
    auto p = CMarloCalc::IntersectLinesXY(0, 0, 1, 1, 0, 2, 2, 0);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->m_x, 1, 1e-12);
    EXPECT_NEAR(p->m_y, 1, 1e-12);
    // Outside both segments: the lines are infinite.
    p = CMarloCalc::IntersectLinesXY(0, 0, 1, 0, 5, -1, 5, 1);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->m_x, 5, 1e-12);
    EXPECT_NEAR(p->m_y, 0, 1e-12);
    // Parallel lines have no intersection, and neither does a line with itself, although its
    // points all coincide. Callers must test the result before using it.
    EXPECT_FALSE(CMarloCalc::IntersectLinesXY(0, 0, 1, 1, 0, 1, 1, 2));
    EXPECT_FALSE(CMarloCalc::IntersectLinesXY(0, 0, 1, 1, 2, 2, 3, 3));
}

//===== complete designs

TEST_F(CalcTest, DesignWithBearingAndSeismicCase)
{
    designA(doc.m_inputData);
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, modeltexts::calculationDone());
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Warning);

    const CCaseData &normal = doc.m_calcData.m_caseData[0];
    const CCaseData &seismic = doc.m_calcData.m_caseData[3];
    EXPECT_NEAR(doc.m_calcData.m_bodyWeight.m_weight, ex("A.body.W"), 1e-9);
    // The reference keys count the cases in order, the slots by group: case1 in the file is slot 3
    // in the document.
    for (const auto &[key, cd] : {std::pair<std::string, const CCaseData *>{"A.case0", &normal},
                                  {"A.case1", &seismic}}) {
        expectCase(key, *cd, true);
        EXPECT_NEAR(cd->m_upLift.m_force, ex(key + ".U"), 1e-9);
        EXPECT_NEAR(cd->m_upLift.m_arm, ex(key + ".xU"), 1e-9);
    }
    // The soil method decides which result object of a face is filled: Coulomb in this normal
    // case, the active seismic one below. Dereferencing another one is valid only when its method
    // was chosen.
    const CCoulombSoil &c = *normal.m_soilPressure[0].m_coulomb;
    EXPECT_NEAR(c.m_converted.m_q, ex("A.case0.q"), 1e-9);
    EXPECT_NEAR(c.m_strength.m_upperForce, ex("A.case0.P1"), 1e-9);
    EXPECT_NEAR(c.m_strength.m_upperPoint.m_y, ex("A.case0.y1"), 1e-9);
    const CActivePressureE &a = *seismic.m_soilPressure[0].m_activeE;
    EXPECT_NEAR(a.m_converted.m_q, ex("A.case1.q"), 1e-9);
    EXPECT_NEAR(a.m_strength.m_upperForce, ex("A.case1.P1"), 1e-9);
    EXPECT_NEAR(a.m_strength.m_upperPoint.m_y, ex("A.case1.y1"), 1e-9);
    EXPECT_EQ(a.m_strength.m_seismic, 1);
    // Back water with Coulomb: two earth-pressure rows.
    EXPECT_EQ(normal.m_total[2].m_name, modeltexts::rowEarthPressureUpper());
    EXPECT_EQ(normal.m_total[3].m_name, modeltexts::rowEarthPressureLower());
    // |e| < B/6 in the normal case, a triangle in the seismic one.
    EXPECT_EQ(normal.m_stable.m_distribution, 1);
    EXPECT_EQ(seismic.m_stable.m_distribution, 3);
    // The divisor sets the permitted eccentricity as a share of the base: 4.0 / 6 = 0.667 in
    // normal cases and 4.0 / 3 = 1.333 in seismic ones.
    EXPECT_EQ(normal.m_stable.m_eccentricityDivisor, 6);
    EXPECT_EQ(seismic.m_stable.m_eccentricityDivisor, 3);
    // Water pressure by hand: γw·h²/2 at h/3.
    EXPECT_NEAR(normal.m_waterPressure.m_backForce, 9.8 * 1.5 * 1.5 / 2, 1e-12);
    EXPECT_NEAR(normal.m_waterPressure.m_frontArm, 1.0 / 3, 1e-12);
    EXPECT_NEAR(seismic.m_waterPressure.m_frontForce, 9.8 * 0.8 * 0.8 / 2, 1e-12);
    EXPECT_EQ(normal.m_waterPressure.m_used, 1);
    // Surcharge cut at the heel end: 2.3 - 0.5 of the 5 m load.
    EXPECT_NEAR(normal.m_overLoad[0].m_loadWidth, 1.8, 1e-12);
    EXPECT_NEAR(normal.m_overLoadTotal, 18.0, 1e-12);
}

TEST_F(CalcTest, DesignInConventionalUnitsWithEnteredReactions)
{
    designB(doc.m_inputData);
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    for (int i = 0; i < 2; ++i) {
        const std::string key = "B.case" + std::to_string(i);
        const CCaseData &cd = doc.m_calcData.m_caseData[i];
        expectCase(key, cd, false);
        const CRestSoil &r = *cd.m_soilPressure[0].m_rest;
        EXPECT_NEAR(r.m_converted.m_q, ex(key + ".q"), 1e-9);
        EXPECT_NEAR(r.m_strength.m_upperForce, ex(key + ".P1"), 1e-9);
        EXPECT_NEAR(r.m_strength.m_upperPoint.m_y, ex(key + ".y1"), 1e-9);
    }
    const CCaseData &dry = doc.m_calcData.m_caseData[0];
    const CCaseData &wet = doc.m_calcData.m_caseData[1];
    // No water-level case: no water values, the front flag as cleared.
    EXPECT_EQ(dry.m_waterPressure.m_backForce, 0);
    // The cleared value of this flag is 1, so it says something about front water only when the
    // case has a water-level case.
    EXPECT_EQ(dry.m_waterPressure.m_hasFront, 1);
    EXPECT_EQ(dry.m_upLift.m_force, 0);
    // Back water only.
    EXPECT_EQ(wet.m_waterPressure.m_hasFront, 0);
    EXPECT_EQ(wet.m_waterPressure.m_frontForce, 0);
    // A back depth of 1.0 against a dry front gives a triangle under the base: 4.0 · 1.0 · 1.0 / 2
    // = 2.0, acting two thirds of the base from the toe.
    EXPECT_NEAR(wet.m_upLift.m_force, ex("B.case1.U"), 1e-12);
    EXPECT_NEAR(wet.m_upLift.m_arm, ex("B.case1.xU"), 1e-12);
    // A surcharge switched off still carries its input.
    EXPECT_EQ(wet.m_overLoad[1].m_q, 2.0);
    EXPECT_EQ(wet.m_overLoad[1].m_load, 0);
    EXPECT_EQ(wet.m_overLoadTotal, 0);
    // Seismic entries stay cleared.
    EXPECT_EQ(doc.m_calcData.m_caseData[3].m_totalCount, 0);
}

TEST_F(CalcTest, DesignWithTheBoxSection)
{
    designC(doc.m_inputData);
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    const CCaseData &cd = doc.m_calcData.m_caseData[0];
    // The uniform reaction takes the place of the bearing pressure, so the case is checked without
    // it, and the box section has its own values below.
    expectCase("C.case0", cd, false);
    EXPECT_NEAR(cd.m_soilPressure[0].m_coulomb->m_converted.m_q, ex("C.case0.q"), 1e-9);
    const CCalcReaction &r = cd.m_reaction;
    EXPECT_EQ(r.m_gateLoad, 50);
    EXPECT_NEAR(r.m_soil.m_weight, ex("C.case0.box.soil"), 1e-9);
    EXPECT_NEAR(r.m_sumLoad, ex("C.case0.box.sum"), 1e-9);
    EXPECT_NEAR(r.m_reaction, ex("C.case0.box.q"), 1e-9);
    EXPECT_EQ(r.m_soil.m_count, 2);
    // Without the vertical-force switch the Coulomb row has no V.
    EXPECT_EQ(cd.m_total[2].m_hasV, 0);
}

TEST_F(CalcTest, SecondRunGivesTheSameResults)
{
    designA(doc.m_inputData);
    doc.OnCalculate();
    // This copy keeps the first results while the second run writes into the document. Counts or
    // sums that were not cleared between runs would make the two differ.
    const CCalcData first = doc.m_calcData;
    doc.SetModifiedFlag(false);
    doc.OnCalculate();
    EXPECT_TRUE(doc.m_calcData == first);
    // Even a run with identical results marks the document as modified.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.IsCalculated());
}

//===== trial wedge

TEST_F(CalcTest, TrialWedgeOnDryHorizontalFillMatchesCoulomb)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_soilData.m_normalMethod = 2;
    in.m_calcCondition.m_wedgeStep = 2;
    in.m_caseCount[1] = 0;
    setCase(in.m_condition[0], 0, 0, 0);
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    const CCaseData &cd = doc.m_calcData.m_caseData[0];
    // Both faces are checked before the references are taken, since only the trial wedge method
    // creates these objects.
    ASSERT_TRUE(cd.m_soilPressure[0].m_tryWedge && cd.m_soilPressure[1].m_tryWedge);
    const CTryWedge &w0 = *cd.m_soilPressure[0].m_tryWedge;
    const CTryWedge &w1 = *cd.m_soilPressure[1].m_tryWedge;
    EXPECT_EQ(cd.m_soilPressure[0].m_normalMethod, 2);
    EXPECT_EQ(w0.m_type, 1);
    EXPECT_EQ(w1.m_type, 2);
    EXPECT_NEAR(w0.m_p, ex("wedge.face0.P"), 1e-6 * ex("wedge.face0.P"));
    EXPECT_NEAR(w1.m_p, ex("wedge.face1.P"), 1e-6 * ex("wedge.face1.P"));
    EXPECT_NEAR(w0.m_angle, ex("omega.30.face0"), 0.002);
    EXPECT_NEAR(w1.m_angle, ex("omega.30.face1"), 0.002);
    EXPECT_NEAR(w0.m_actionPoint.m_y, 4.6 / 3, 1e-12);
    // On the vertical face 0 the force is inclined by δ = φ = 30° alone, so the horizontal part is
    // P · cos 30°.
    EXPECT_NEAR(w0.m_ph, w0.m_p * std::cos(30 * std::atan(1.0) / 45), 1e-9);
    // One earth row, vertical component always counted.
    EXPECT_EQ(cd.m_total[2].m_name, modeltexts::rowEarthPressure());
    EXPECT_EQ(cd.m_total[2].m_hasV, 1);
}

TEST_F(CalcTest, TrialWedgeAngleRangeAndCohesionIgnoredInNormalCases)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_soilData.m_c = 50; // ignored in normal cases
    in.m_calcCondition.m_wedgeStep = 0;
    CMarloCalc calc(doc);
    calc.CalcBodyBlocks();
    CTryWedge w0, w1;
    w0.m_type = 1;
    w1.m_type = 2;
    for (CTryWedge *w : {&w0, &w1}) {
        w->m_phi = 30;
        w->m_gammaS = 18.6;
        w->m_gammaT = 19.6;
        w->m_gammaW = 9.8;
    }
    w0.m_delta = 30;
    setCase(in.m_condition[0], 0, 0, 0);
    calc.SearchTrialWedge(w0, w1, 0, in.m_condition[0]);
    // Steps of 0.1° from 89.0 down: the best angle is a multiple of 0.1 above 30.
    EXPECT_GT(w0.m_angle, 30.05);
    EXPECT_NEAR(std::round(w0.m_angle * 10), w0.m_angle * 10, 1e-6);
    EXPECT_EQ(w0.m_crackDepth, 0);
    EXPECT_EQ(w0.m_cohesion, 0);
}

TEST_F(CalcTest, SeismicTrialWedgeWithTooLargeCohesionStops)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_soilData.m_seismicMethod = 2;
    in.m_soilData.m_c = 1000;
    in.m_water.m_mode = 1;
    in.m_water.m_level[CWater::HighWater][0] = 3.0;
    // Mode 1 writes derived depths into the input during the run. This copy shows whether a
    // stopped run puts the entered rows back.
    const CWater waterBefore = in.m_water;
    doc.SetModifiedFlag(false);
    doc.OnCalculate();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, modeltexts::cohesionTooLarge());
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Error);
    EXPECT_FALSE(doc.IsCalculated());
    EXPECT_FALSE(doc.IsModified());
    // The derived depths are not left in an unmodified document.
    EXPECT_TRUE(in.m_water == waterBefore);
    // The stopped run leaves its partial results in place, with an angle of 0 because no wedge
    // gave a force. They must not be read as a result while IsCalculated is false.
    const CCaseData &cd = doc.m_calcData.m_caseData[3];
    ASSERT_TRUE(cd.m_soilPressure[0].m_tryWedge);
    EXPECT_EQ(cd.m_soilPressure[0].m_tryWedge->m_angle, 0);
    // Shape and water errors send the user to a dialog; this one only shows its message.
    EXPECT_TRUE(poster.posted.empty());
}

//===== driver checks

TEST_F(CalcTest, IncompleteShapeOpensTheShapeDialog)
{
    designA(doc.m_inputData);
    // A successful run comes first so that the test can show what a refused one leaves untouched.
    // Its message is then cleared, because the sink counts across both runs.
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    sink.entries.clear();
    doc.m_inputData.m_shape.m_b3 = 0;
    doc.OnCalculate();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, platform::sjis::fromUtf8(u8"形状入力が不完全です"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::Error);
    // The calculation does not open the dialog itself but posts a command, so nothing is recorded
    // as opened until the commands are delivered.
    ASSERT_EQ(poster.posted, std::vector<int>{marlocmd::InputShape});
    // The previous results and state survive.
    EXPECT_TRUE(doc.IsCalculated());
    deliverPosted();
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"shape"});
}

TEST_F(CalcTest, SlopeWithoutGradientOpensTheShapeDialog)
{
    designB(doc.m_inputData);
    // The slope is 1:n, so n = 0 describes no gradient. The run has to stop before any height is
    // worked out from it.
    doc.m_inputData.m_soilShape.m_n = 0;
    doc.OnCalculate();
    ASSERT_EQ(poster.posted, std::vector<int>{marlocmd::InputShape});
    EXPECT_FALSE(doc.IsCalculated());
}

TEST_F(CalcTest, WaterAboveTheBodyOpensTheWaterDialog)
{
    designA(doc.m_inputData);
    doc.m_inputData.m_water.m_level[CWater::FrontDepthNormal][0] = 5.0;
    doc.OnCalculate();
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, platform::sjis::fromUtf8(u8"前面水位が躯体高を超えています。"));
    EXPECT_EQ(sink.entries[0].icon, platform::MsgIcon::None);
    ASSERT_EQ(poster.posted, std::vector<int>{marlocmd::InputWater});
    deliverPosted();
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"water"});
    EXPECT_FALSE(doc.IsCalculated());
}

TEST_F(CalcTest, NoCasesStillCompletes)
{
    designA(doc.m_inputData);
    doc.m_inputData.m_caseCount[0] = doc.m_inputData.m_caseCount[1] = 0;
    doc.OnCalculate();
    EXPECT_TRUE(doc.IsCalculated());
    for (const CCaseData &cd : doc.m_calcData.m_caseData)
        EXPECT_EQ(cd.m_totalCount, 0);
}

TEST_F(CalcTest, CaseWithoutLoadRowsKeepsClearedStability)
{
    designA(doc.m_inputData);
    CCondition &c = doc.m_inputData.m_condition[0];
    // With every part switched off the case has no rows and no sum row. Stability must then be
    // passed over, because it would divide by a vertical sum that does not exist.
    c.m_bodyWeight = c.m_soilWeight = c.m_earthPressure = c.m_waterPressure = c.m_uplift = 0;
    c.m_surcharge[0] = 0;
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    const CCaseData &cd = doc.m_calcData.m_caseData[0];
    EXPECT_EQ(cd.m_totalCount, 0);
    EXPECT_FALSE(cd.m_total);
    EXPECT_EQ(cd.m_stable.m_fs, 0);
    EXPECT_EQ(cd.m_stable.m_d, 0);
}

//===== case weights

TEST_F(CalcTest, CaseWeightsSplitAtTheWater)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    const double gs = in.m_weight.m_gammaS, gt = in.m_weight.m_gammaT;
    CMarloCalc calc(doc);
    // Each call starts from a new object with only the depths filled in. The options are read from
    // the document at the call, so the changes to in between calls take effect.
    auto blocks = [&](double back, double front) {
        CSoilWeight sw;
        sw.m_backDepth = back;
        sw.m_frontDepth = front;
        calc.CalcSoilBlocks(sw);
        return sw;
    };
    // Horizontal fill, dry: toe rectangle, batter triangle, heel triangle, heel rectangle.
    CSoilWeight sw = blocks(0, 0);
    ASSERT_EQ(sw.m_count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sw.m_blocks[i].m_unitWeight, gs);
    // The soil stands on the slab, 4.0 high. Areas are 4.0 + 0.4 = 4.4 in front and 0.6 + 8.0 =
    // 8.6 over the heel.
    const double front = (1.0 * 4.0 + 0.2 * 4.0 / 2) * gs, heel = (0.3 * 4.0 / 2 + 2.0 * 4.0) * gs;
    EXPECT_NEAR(sw.m_weight, front + heel, 1e-9);
    // Front water within 0.0005 of H1: the whole front soil saturated.
    sw = blocks(0, 4.6 - 0.0004);
    EXPECT_EQ(sw.m_blocks[0].m_unitWeight, gt);
    EXPECT_EQ(sw.m_blocks[1].m_unitWeight, gt);
    // Back water exactly H1: the heel soil saturated.
    sw = blocks(4.6, 0);
    EXPECT_EQ(sw.m_blocks[2].m_unitWeight, gt);
    EXPECT_EQ(sw.m_blocks[3].m_unitWeight, gt);
    // Front water between C and H1 with a toe and a batter: four front blocks.
    sw = blocks(0, 2.6);
    EXPECT_EQ(sw.m_count, 6);
    // Water at 2.6 stands 2.0 above the slab, halfway up, where the batter has moved by 0.1. The
    // wet and dry halves hold 2.3 above and 2.1 below, again 4.4 in all. Two heel blocks make six.
    EXPECT_NEAR(sw.m_weight, heel + (1.1 * 2.0 + 0.1 * 2.0 / 2) * gs +
                                 (1.0 * 2.0 + 0.1 * 2.0 / 2) * gt,
                1e-9);
    // Front-soil inertia off: front My 0, inertia weight without the front soil.
    in.m_calcCondition.m_frontInertia = 0;
    sw = blocks(0, 0);
    EXPECT_EQ(sw.m_blocks[0].m_my, 0);
    EXPECT_NEAR(sw.m_inertiaWeight, heel, 1e-9);
    // The height of the centroid serves the inertia force, so it is divided by the weight that
    // takes part in it. Dividing by the full weight, front soil included, would put it too low.
    EXPECT_NEAR(sw.m_centroid.m_y, sw.m_my / heel, 1e-12);
    in.m_calcCondition.m_frontWeight = 0;
    sw = blocks(0, 0);
    EXPECT_EQ(sw.m_count, 2);
    EXPECT_NEAR(sw.m_inertiaWeight, sw.m_weight, 1e-12);
}

TEST_F(CalcTest, CaseWeightsOnAThreePartFill)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_calcCondition.m_frontWeight = 0;
    CSoilShape &f = in.m_soilShape;
    f.m_type = 2;
    f.m_x1 = 0.3;
    f.m_x2 = 0.4;
    f.m_y1 = 0.4;
    f.m_x3 = 0.4;
    f.m_x4 = 0.6;
    f.m_y2 = 0.6;
    const double gs = in.m_weight.m_gammaS, gt = in.m_weight.m_gammaT;
    CMarloCalc calc(doc);
    auto blocks = [&](double back) {
        CSoilWeight sw;
        sw.m_backDepth = back;
        calc.CalcSoilBlocks(sw);
        return sw;
    };
    // Heel end (2.3 from the wall top) beyond the second slope (ends at 1.7):
    // second slope triangle and the rectangle to B, then the same of the first.
    const double upper = 0.6 * 0.6 / 2 + 0.6 * 0.6;
    const double lower = 0.4 * 0.4 / 2 + 1.6 * 0.4;
    const double heel = 0.3 * 4.0 / 2 + 2.0 * 4.0;
    CSoilWeight sw = blocks(0);
    EXPECT_EQ(sw.m_count, 6);
    EXPECT_NEAR(sw.m_weight, (upper + lower + heel) * gs, 1e-9);
    // Water exactly at the first step: upper layer wet, lower layer and heel saturated.
    sw = blocks(5.0);
    EXPECT_NEAR(sw.m_weight, upper * gs + (lower + heel) * gt, 1e-9);
    // Heel end on the first flat stretch: nothing above the wall top.
    f.m_x1 = 3.0;
    sw = blocks(0);
    EXPECT_EQ(sw.m_count, 2);
    EXPECT_NEAR(sw.m_weight, heel * gs, 1e-9);
}

//===== converted surcharge and trial wedge on sloped and stepped fills

namespace {

// Soil area above the level ht inside the wedge of a face, by columns.
double wedgeAreaAbove(const std::function<double(double)> &surface, double x0, double y0, double t, double xf,
                      double ht)
{
    double area = 0;
    const double dx = 1e-4;
    for (double x = xf + dx / 2; x < xf + 60; x += dx) {
        const double top = surface(x);
        const double bottom = std::max(ht, y0 + (x - x0) * t);
        // On a level stretch at height ht a column is empty although the wedge goes on behind it.
        // The loop may therefore stop only once the failure line itself has reached the surface.
        if (bottom >= top && y0 + (x - x0) * t >= top)
            break;
        if (top > bottom)
            area += (top - bottom) * dx;
    }
    return area;
}

}

TEST_F(CalcTest, ConvertedSoilOfAThreePartFillIsTheWedgeAboveTheFaceTop)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    CSoilShape &f = in.m_soilShape;
    f.m_type = 2;
    f.m_x1 = 0.5;
    f.m_x2 = 1.0;
    f.m_y1 = 0.5;
    f.m_x3 = 1.0;
    f.m_x4 = 2.0;
    f.m_y2 = 1.0;
    const double xw = 1.7, H1 = 4.6, gs = in.m_weight.m_gammaS;
    // Both slopes rise 0.5 per metre, and the surface bends at 0.5, 1.5, 2.5 and 4.5 behind the
    // wall top. With b4 = 0.3 the heel end comes to 1.3, 2.3, 3.8 and 4.8, once in each stretch.
    auto surface = [&](double x) {
        const double o = x - xw;
        if (o <= 0.5)
            return H1;
        if (o < 1.5)
            return H1 + (o - 0.5) * 0.5;
        if (o <= 2.5)
            return H1 + 0.5;
        if (o < 4.5)
            return H1 + 0.5 + (o - 2.5) * 0.5;
        return H1 + 1.5;
    };
    CMarloCalc calc(doc);
    // The heel end on the first slope, the second flat, the second slope and the top flat.
    for (double b5 : {1.0, 2.0, 3.5, 4.5}) {
        in.m_shape.m_b5 = b5;
        // The four widths before the heel make 2.0, and the base must follow b5 or the shape would
        // contradict itself.
        in.m_shape.m_B = 2.0 + b5;
        for (int omega : {35, 45, 55, 65, 75}) {
            for (int face = 0; face < 2; ++face) {
                SCOPED_TRACE(std::to_string(b5) + " " + std::to_string(omega) + " " + std::to_string(face));
                CConvertedSoil cs;
                cs.m_angle = omega;
                calc.ConvertSurcharge(cs, face, 0, 0);
                double soil = 0;
                for (int i = 0; i < cs.m_soilBlockCount; ++i)
                    soil += cs.m_soilBlock[i].m_weight;
                const double t = std::tan(omega * std::atan(1.0) / 45);
                // The failure line starts at the lower end of the face: (B, 0) on face 0, and on
                // face 1 the top of the slab at the wall, (2.0, 0.6).
                const double x0 = face == 0 ? in.m_shape.m_B : 2.0;
                const double y0 = face == 0 ? 0 : 0.6;
                const double ht = cs.m_faceTop.m_y;
                EXPECT_NEAR(ht, face == 0 ? surface(in.m_shape.m_B) : H1, 1e-12);
                // The tolerance stands for an area of 0.002 m², which leaves room for the column
                // sum.
                EXPECT_NEAR(soil, gs * wedgeAreaAbove(surface, x0, y0, t, cs.m_faceTop.m_x, ht), 2e-3 * gs);
                EXPECT_NEAR(cs.m_wedgeTop.m_y, surface(cs.m_wedgeTop.m_x), 1e-9);
            }
        }
    }
}

TEST_F(CalcTest, TrialWedgeOnSlopedAndSteppedFillsIsTheLargestWedgeForce)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    const double H1 = 4.6, xw = 1.7, B = 4.0, gs = in.m_weight.m_gammaS;
    struct Fill {
        int type;
        std::function<double(double)> surface;
    };
    const std::vector<Fill> fills = {
        {1, [&](double x) { return H1 + (x - xw) / 3.0; }},
        {2, [&](double x) {
             const double o = x - xw;
             if (o <= 0.5)
                 return H1;
             if (o < 1.5)
                 return H1 + (o - 0.5) * 0.5;
             if (o <= 2.5)
                 return H1 + 0.5;
             if (o < 4.5)
                 return H1 + 0.5 + (o - 2.5) * 0.5;
             return H1 + 1.5;
         }},
    };
    // Values for both fills are set at once; the type chosen in the loop decides which of them
    // count.
    in.m_soilShape.m_n = 3.0;
    in.m_soilShape.m_x1 = 0.5;
    in.m_soilShape.m_x2 = 1.0;
    in.m_soilShape.m_y1 = 0.5;
    in.m_soilShape.m_x3 = 1.0;
    in.m_soilShape.m_x4 = 2.0;
    in.m_soilShape.m_y2 = 1.0;
    CMarloCalc calc(doc);
    CCondition none;
    setCase(none, 0, 0, 0);
    for (const Fill &fill : fills) {
        in.m_soilShape.m_type = fill.type;
        CTryWedge w[2];
        for (int face = 0; face < 2; ++face) {
            w[face].m_type = face + 1;
            w[face].m_phi = 30;
            w[face].m_delta = face == 0 ? 30 : 10;
            w[face].m_alpha = face == 0 ? 0 : std::atan(0.3 / 4.0) * 45 / std::atan(1.0);
            w[face].m_gammaS = gs;
            w[face].m_gammaT = 19.6;
            w[face].m_gammaW = 9.8;
        }
        // One call searches both faces. The wedges bring their own angles and unit weights, while
        // the geometry comes from the document.
        calc.SearchTrialWedge(w[0], w[1], 0, none);
        for (int face = 0; face < 2; ++face) {
            SCOPED_TRACE(std::to_string(fill.type) + " face " + std::to_string(face));
            const double x0 = face == 0 ? B : B - 2.0, y0 = face == 0 ? 0 : 0.6;
            const double rad = std::atan(1.0) / 45;
            double best = 0, bestAngle = 0;
            // Counting whole thousandths of a degree keeps the 0.1° steps exact, where adding 0.1
            // repeatedly would drift. The loop ends above φ = 30, where the force becomes zero.
            for (int a = 89000; a > 30000; a -= 100) {
                const double om = a * 0.001, t = std::tan(om * rad);
                // Wedge by columns: from the face to where the failure line meets the surface.
                double area = 0;
                const double dx = 2e-4;
                const double from = face == 0 ? B : xw;
                for (double x = from + dx / 2; x < from + 80; x += dx) {
                    const double top = fill.surface(x);
                    const double line = y0 + (x - x0) * t;
                    if (x > x0 && line >= top)
                        break;
                    // Left of the foot of face 1 the column ends on the leaning wall, not on the
                    // failure line. The wall line gives 4.6 at x = 1.7 and 0.6 at x = 2.0.
                    const double bottom = x < x0 ? H1 - (x - xw) * 4.0 / 0.3 : line;
                    if (top > bottom)
                        area += (top - bottom) * dx;
                }
                const double W = gs * area;
                // Balance of forces on the wedge: its weight W, the soil reaction inclined by φ to
                // the failure line, and P inclined by δ to a face leaning by α.
                const double P = W * std::sin((om - 30) * rad) / std::cos((om - 30 - w[face].m_alpha - w[face].m_delta) * rad);
                if (P > best) {
                    best = P;
                    bestAngle = om;
                }
            }
            EXPECT_NEAR(w[face].m_p, best, 2e-4 * best);
            // Two searches may settle on neighbouring steps near the flat maximum, so one step of
            // 0.1° plus rounding is allowed.
            EXPECT_NEAR(w[face].m_angle, bestAngle, 0.1001);
            EXPECT_NEAR(w[face].m_surfacePoint.m_y, fill.surface(w[face].m_surfacePoint.m_x), 1e-9);
        }
    }
}

//===== seismic at rest and the apparent coefficient

TEST_F(CalcTest, SeismicRestOnADryLevelFill)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_soilData.m_seismicMethod = 0;
    in.m_soilData.m_K0 = 0.5;
    in.m_caseCount[0] = 0;
    setCase(in.m_condition[3], 0, 1, 0);
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    const CRestSoilE &r = *doc.m_calcData.m_caseData[3].m_soilPressure[0].m_restE;
    const double g = in.m_weight.m_gammaS, H = 4.6, rad = std::atan(1.0) / 45;
    // The seismic coefficient at rest is K0 plus the increase of active pressure through the
    // earthquake. Both active values enter by their horizontal part, at δ = φ / 2 = 15° seismic
    // and δ = φ = 30° normal.
    const double k = 0.5 + std::cos(15 * rad) * ex("mo.30.0.2.face0") - std::cos(30 * rad) * ex("coulomb.30.face0");
    EXPECT_NEAR(r.m_force, 0.5 * g * H * H * k, 1e-9);
    EXPECT_NEAR(r.m_upperPoint.m_y, H / 3, 1e-9);
    EXPECT_NEAR(r.m_resultantHeight, H / 3, 1e-9);
    EXPECT_EQ(r.m_upperPoint.m_x, 4.0);
    // Dry: no part below the water, its point falls back to the face bottom.
    EXPECT_EQ(r.m_lowerForce, 0);
    EXPECT_EQ(r.m_lowerPoint.m_y, 0);
    // One earth row at rest: H = PoE1, no vertical part.
    const CTotal &row = doc.m_calcData.m_caseData[3].m_total[2];
    EXPECT_EQ(row.m_name, modeltexts::rowEarthPressure());
    EXPECT_NEAR(row.m_h, r.m_upperForce, 1e-12);
    EXPECT_EQ(row.m_hasV, 0);
}

TEST_F(CalcTest, ApparentUnderWaterCoefficient)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_intensity.m_underMethod = 1;
    in.m_calcCondition.m_khMethod = 1;
    doc.OnCalculate();
    const CActivePressureE &a = *doc.m_calcData.m_caseData[3].m_soilPressure[0].m_activeE;
    // Below water the weight is reduced by buoyancy but the inertia is not, which raises the
    // coefficient: 19.6 · 0.2 / 9.8 = 0.4. It replaces the entered 0.15, and the key for 0.4 below
    // follows from it.
    EXPECT_NEAR(a.m_khUnder, 19.6 * 0.2 / (19.6 - 9.8), 1e-12);
    EXPECT_NEAR(a.m_strength.m_kBelow, ex("mo.30.0.4.face0"), 1e-12);
}

//===== single steps by hand

TEST_F(CalcTest, UpliftAndWaterPressureByHand)
{
    designA(doc.m_inputData);
    CMarloCalc calc(doc);
    CUpLift u;
    u.m_backDepth = u.m_frontDepth = 2.0;
    calc.SetUplift(u);
    // Equal depths give a uniform pressure: 4.0 · 9.8 · 2.0 = 78.4 at the middle of the base.
    EXPECT_NEAR(u.m_force, 4.0 * 9.8 * 2.0, 1e-12);
    EXPECT_NEAR(u.m_arm, 2.0, 1e-12);
    u.m_backDepth = u.m_frontDepth = 0;
    // The same object is used again, so the earlier 78.4 has to be overwritten. Without water the
    // arm is 0 as well, not zero divided by zero.
    calc.SetUplift(u);
    EXPECT_EQ(u.m_force, 0);
    EXPECT_EQ(u.m_arm, 0);
    u.m_backDepth = 3.0;
    u.m_frontDepth = 0;
    calc.SetUplift(u);
    EXPECT_NEAR(u.m_force, 4.0 * 9.8 * 3.0 / 2, 1e-12);
    // With water only at the back the pressure is a triangle, and its resultant moves towards the
    // heel, to 2.667 from the toe.
    EXPECT_NEAR(u.m_arm, 4.0 * 2 / 3, 1e-12);
    CWaterPressure w;
    w.m_backDepth = 3.0;
    w.m_frontDepth = 0;
    calc.SetWaterPressure(w);
    EXPECT_EQ(w.m_hasFront, 0);
    EXPECT_NEAR(w.m_backForce, 9.8 * 4.5, 1e-12);
    EXPECT_NEAR(w.m_backArm, 1.0, 1e-12);
    EXPECT_EQ(w.m_frontForce, 0);
}

TEST_F(CalcTest, BearingAtTheKernEdgeAndAtTheCentre)
{
    designA(doc.m_inputData);
    CMarloCalc calc(doc);
    CStable st;
    st.m_sumV = 120;
    st.m_e = 4.0 / 6; // exactly B/6: a triangle over the whole base
    // CalcBearing takes both e and d as given, so a test has to keep d = B / 2 - e. Here d =
    // 1.3333, and three times that is the full width of 4.0.
    st.m_d = 2.0 - st.m_e;
    calc.CalcBearing(st);
    EXPECT_EQ(st.m_distribution, 3);
    EXPECT_NEAR(st.m_loadWidth, 4.0, 1e-12);
    EXPECT_NEAR(st.m_qMax, 2 * 120 / 4.0, 1e-12);
    st.m_e = 0;
    st.m_d = 2.0;
    calc.CalcBearing(st);
    EXPECT_EQ(st.m_distribution, 1);
    EXPECT_NEAR(st.m_qMax, 30, 1e-12);
    EXPECT_NEAR(st.m_qMin, 30, 1e-12);
    // Resultant beyond the heel end: no loaded width instead of a division by zero.
    st.m_e = -2.5;
    st.m_d = 4.5;
    calc.CalcBearing(st);
    EXPECT_EQ(st.m_distribution, 4);
    EXPECT_EQ(st.m_qMax, 0);
}

TEST_F(CalcTest, ConvertedSurchargeOnALevelFill)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_shape.m_H1 = 5.0;
    // H2 follows H1 so that the slab stays 0.6 thick.
    in.m_shape.m_H2 = 4.4;
    in.m_loadCount[0] = 3;
    setLoad(in.m_overLoad[0], 10, 2.5, 1.0);  // [4.2, 5.2] on the face-0 wedge [4, 9]
    setLoad(in.m_overLoad[1], 20, 2.5, 1.0);
    in.m_overLoad[1].m_notLive = 0;           // live load: not converted
    setLoad(in.m_overLoad[2], 30, 9.0, 1.0);  // wholly beyond the wedge top
    setCase(in.m_condition[0], 0, 0, 1, 1, 1);
    CMarloCalc calc(doc);
    CConvertedSoil c0, c1;
    c0.m_angle = c1.m_angle = 45;
    calc.ConvertSurcharge(c0, 0, 0, 0);
    calc.ConvertSurcharge(c1, 1, 0, 0);
    EXPECT_NEAR(c0.m_height, 5.0, 1e-12);
    EXPECT_NEAR(c0.m_width, 5.0, 1e-12);
    // At 45° the line from the slab at (2.0, 0.6) climbs 4.4 and surfaces at x = 6.4. The wedge
    // top starts at 1.7, hence 4.7.
    EXPECT_NEAR(c1.m_height, 4.4, 1e-12);
    EXPECT_NEAR(c1.m_width, 0.3 + 4.4, 1e-12);
    EXPECT_EQ(c0.m_loadOnWedge[0], 1);
    EXPECT_EQ(c0.m_loadOnWedge[1], 0);
    EXPECT_EQ(c0.m_loadOnWedge[2], 0);
    // A load that misses the wedge still keeps its intensity in the block; only its flag and its
    // share of q are missing.
    EXPECT_EQ(c0.m_loadBlock[2].m_unitWeight, 30);
    // The load on the wedge is spread over the width of its top: 10 · 1.0 / 5.0 = 2.0.
    EXPECT_NEAR(c0.m_q, 10.0 / 5.0, 1e-12);
    // Face 1 wedge [1.7, 6.4]: the first load whole.
    EXPECT_NEAR(c1.m_q, 10.0 / 4.7, 1e-12);
    // Switched off in the case: no flag, no weight.
    in.m_condition[0].m_surcharge[0] = 0;
    CConvertedSoil off;
    off.m_angle = 45;
    calc.ConvertSurcharge(off, 0, 0, 0);
    EXPECT_EQ(off.m_loadOnWedge[0], 0);
    EXPECT_EQ(off.m_q, 0);
}

//===== guarded divisions

TEST_F(CalcTest, NoVerticalLoadGivesFiniteStability)
{
    designA(doc.m_inputData);
    CCondition &c = doc.m_inputData.m_condition[0];
    c.m_bodyWeight = c.m_soilWeight = c.m_uplift = 0;
    c.m_surcharge[0] = 0;
    // Earth and water pressure stay on, so the case does have rows and its stability is worked
    // out, but with a vertical sum of 0. That is what sets it apart from a case without any rows.
    doc.m_inputData.m_calcCondition.m_verticalPressure = 0;
    doc.OnCalculate();
    const CStable &st = doc.m_calcData.m_caseData[0].m_stable;
    EXPECT_EQ(st.m_sumV, 0);
    EXPECT_TRUE(std::isfinite(st.m_d) && std::isfinite(st.m_e) && std::isfinite(st.m_fs));
    EXPECT_EQ(st.m_distribution, 4);
    EXPECT_EQ(st.m_qMax, 0);
}

TEST_F(CalcTest, FailureLineFlatterThanTheSlopeConvertsNothing)
{
    CInputData &in = doc.m_inputData;
    designB(in);
    in.m_soilShape.m_n = 0.5; // 63.4°, steeper than the entered 45° failure line
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    for (int face = 0; face < 2; ++face) {
        const CConvertedSoil &cs = doc.m_calcData.m_caseData[0].m_soilPressure[face].m_rest->m_converted;
        // The line never meets the surface behind the face, so there is no wedge to carry soil or
        // load. The values must come out as zero, not from an intersection on the wrong side.
        EXPECT_EQ(cs.m_q, 0);
        EXPECT_EQ(cs.m_soilBlockCount, 0);
        EXPECT_TRUE(std::isfinite(cs.m_wedgeTop.m_x));
    }
}

TEST_F(CalcTest, SeismicCaseWithPhiBelowThetaStaysFinite)
{
    CInputData &in = doc.m_inputData;
    designA(in);
    in.m_soilData.m_phi = 10;
    in.m_intensity.m_kh = 0.3;
    doc.OnCalculate();
    ASSERT_TRUE(doc.IsCalculated());
    const CActivePressureE &a = *doc.m_calcData.m_caseData[3].m_soilPressure[0].m_activeE;
    // With θ = 16.70° above φ = 10° there is no failure angle and nothing is converted. The earth
    // pressure itself still goes on with a finite coefficient, so the case gets a complete result.
    EXPECT_EQ(a.m_converted.m_angle, 0);
    EXPECT_EQ(a.m_converted.m_q, 0);
    EXPECT_TRUE(std::isfinite(a.m_strength.m_upperForce));
    EXPECT_TRUE(std::isfinite(doc.m_calcData.m_caseData[3].m_stable.m_fs));
}

TEST_F(CalcTest, MemberStepsRunAfterTheStability)
{
    designA(doc.m_inputData);
    int runs = 0;
    bool sawStability = false;
    // The list of steps belongs to the class, not to this object, and it outlives the test. The
    // lambda refers to local variables, so it has to be taken out again before the function ends.
    CMarloCalc::MemberSteps().push_back([&](CMarloDoc &d) {
        ++runs;
        // Rows in the first case show that its load table was already built when the step ran.
        sawStability = d.m_calcData.m_caseData[0].m_totalCount > 0;
    });
    doc.OnCalculate();
    CMarloCalc::MemberSteps().pop_back();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sawStability);
}

} // namespace
