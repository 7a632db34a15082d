/*
 * Checks the stress calculation of a reinforced concrete section against a table of expected
 * values, and its stored form against fixed byte offsets. make sets the inputs and the method,
 * then Calc derives the rest: m_d and m_tau whatever the method tried here, and the steel and
 * concrete stresses by the coefficient method (1) or the neutral-axis method (0). Zero steel or
 * zero width comes out as infinity or NaN, not as an error.
 */
#include "calc/model/CCalcStress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Expectations from tests/fixtures/mldresults/stress_expected.py.
struct Section {
    const char *name;
    int method;
    // The first conventional section is the first SI section with lengths and shear divided by 10,
    // and moment and steel area by 100. Its stresses are therefore ten times as large, while p, k
    // and j stay the same.
    int unitSystem;
    double moment, shear, width, depth, cover, as;
    double d, sigmaS, sigmaC, tau;
    double c, p, k, j, invLc, invLs; // coefficient method
    double x;                        // neutral-axis method
};

// First row: d = 500 - 100 = 400, tau = 40e3 / (1000 * 400) = 0.1, C = 50e6 / (1000 * 400²) =
// 0.3125 and p = 3096.8 / 400000 = 0.007742. With n = 15, np = 0.11613, so k = sqrt(2np + np²) -
// np = 0.3796 and j = 1 - k/3 = 0.8735. Then 1/Lc = 2/(kj) and 1/Ls = 1/(pj), and C times these
// gives the two stresses. The neutral-axis row must reach the same stresses with X = k * d =
// 151.84.
const Section kSections[] = {
    {"SI D22@125 coefficient", 1, 0, 50e6, 40e3, 1000, 500, 100, 3096.8, 400, 46.2115116258, 1.88499197826, 0.1,
     0.3125, 0.007742, 0.379597926286, 0.873467357905, 6.03197433044, 147.876837203, 0},
    {"SI D22@125 neutral axis", 0, 0, 50e6, 40e3, 1000, 500, 100, 3096.8, 400, 46.2115116258, 1.88499197826, 0.1,
     0, 0, 0, 0, 0, 0, 151.839170514},
    {"conventional D22@125 coefficient", 1, 1, 5e5, 4000, 100, 50, 10, 30.968, 40, 462.115116258, 18.8499197826,
     1.0, 3.125, 0.007742, 0.379597926286, 0.873467357905, 6.03197433044, 147.876837203, 0},
    {"conventional D22@125 neutral axis", 0, 1, 5e5, 4000, 100, 50, 10, 30.968, 40, 462.115116258, 18.8499197826,
     1.0, 0, 0, 0, 0, 0, 0, 15.1839170514},
    {"SI D25@250 coefficient", 1, 0, 120e6, 85e3, 1000, 800, 120, 2026.8, 680, 95.2486164271, 2.20380205456, 0.125,
     0.259515570934, 0.00298058823529, 0.257642835901, 0.9141190547, 8.49198391691, 367.024668633, 0},
    {"SI D25@250 neutral axis", 0, 0, 120e6, 85e3, 1000, 800, 120, 2026.8, 680, 95.2486164271, 2.20380205456, 0.125,
     0, 0, 0, 0, 0, 0, 175.197128413},
    {"conventional D16@125 coefficient", 1, 1, 2.5e5, 3000, 100, 60, 12, 15.888, 48, 360.151961445, 8.85148984803,
     0.625, 1.08506944444, 0.00331, 0.269356461533, 0.910214512822, 8.15753304394, 331.916047667, 0},
    {"conventional D16@125 neutral axis", 0, 1, 2.5e5, 3000, 100, 60, 12, 15.888, 48, 360.151961445, 8.85148984803,
     0.625, 0, 0, 0, 0, 0, 0, 12.9291101536},
};

CCalcStress make(int method, double moment, double shear, double width, double depth, double cover, double as)
{
    CCalcStress s;
    s.m_method = method;
    s.m_moment = moment;
    s.m_shear = shear;
    s.m_width = width;
    s.m_depth = depth;
    s.m_cover = cover;
    s.m_as = as;
    return s;
}

void expectNear(double expected, double actual, const char *what)
{
    // The relative part suits values from 0.003 to 462 alike, and the small absolute part keeps a
    // margin when the expected value is zero.
    EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12) << what;
}

}

TEST(CCalcStress, NewRecordHasModularRatio15AndCoefficientMethod)
{
    CCalcStress s;
    EXPECT_EQ(15, s.m_n);
    EXPECT_EQ(1, s.m_method);
    EXPECT_EQ(0, s.m_unitSystem);
    EXPECT_EQ(0.0, s.m_sigmaS);
    EXPECT_EQ(0.0, s.m_width);
}

TEST(CCalcStress, HandComputedSections)
{
    for (const Section &t : kSections) {
        SCOPED_TRACE(t.name);
        CCalcStress s = make(t.method, t.moment, t.shear, t.width, t.depth, t.cover, t.as);
        s.m_unitSystem = t.unitSystem;
        s.Calc();
        expectNear(t.d, s.m_d, "d");
        expectNear(t.sigmaS, s.m_sigmaS, "sigma s");
        expectNear(t.sigmaC, s.m_sigmaC, "sigma c");
        expectNear(t.tau, s.m_tau, "tau");
        if (t.method == 1) {
            expectNear(t.c, s.m_c, "C");
            expectNear(t.p, s.m_p, "P");
            expectNear(t.k, s.m_k, "k");
            expectNear(t.j, s.m_j, "j");
            expectNear(t.invLc, s.m_invLc, "1/Lc");
            expectNear(t.invLs, s.m_invLs, "1/Ls");
            // The fields of the other method stay at the zero of a new record; the table leaves
            // them at 0 and they are compared exactly.
            EXPECT_EQ(0.0, s.m_x);
        } else {
            expectNear(t.x, s.m_x, "X");
            EXPECT_EQ(0.0, s.m_c);
            EXPECT_EQ(0.0, s.m_k);
        }
    }
}

TEST(CCalcStress, NoSteelCoefficientMethodGivesInfiniteConcreteStress)
{
    // With As = 0, p and k are 0 and j is 1, so 1/Lc = 2/(0 * 1) and 1/Ls = 1/(0 * 1) are infinite
    // and carry into the concrete stress. The shear stress does not depend on the steel and stays
    // 0.1.
    CCalcStress s = make(1, 50e6, 40e3, 1000, 500, 100, 0);
    s.Calc();
    EXPECT_EQ(0.0, s.m_p);
    EXPECT_EQ(0.0, s.m_k);
    EXPECT_EQ(1.0, s.m_j);
    EXPECT_TRUE(std::isinf(s.m_invLc));
    EXPECT_TRUE(std::isinf(s.m_sigmaC));
    EXPECT_TRUE(std::isinf(s.m_invLs));
    EXPECT_DOUBLE_EQ(0.1, s.m_tau);
}

TEST(CCalcStress, NoSteelNeutralAxisGivesZeroDepthAndZeroInertia)
{
    CCalcStress s = make(0, 50e6, 40e3, 1000, 500, 100, 0);
    s.Calc();
    // The depth must be exactly 0 here. A formula that divides by the steel area and then
    // multiplies by it would give 0 * infinity, which is NaN.
    EXPECT_EQ(0.0, s.m_x);
    // I = 0: σs = n·M·d / 0, σc = M·0 / 0.
    EXPECT_TRUE(std::isinf(s.m_sigmaS));
    // A NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(s.m_sigmaC));
}

TEST(CCalcStress, OtherMethodChangesOnlyDepthAndShear)
{
    CCalcStress s = make(2, 50e6, 40e3, 1000, 500, 100, 3096.8);
    // Recognisable values stand in the result fields beforehand, so any write by Calc shows.
    s.m_sigmaS = 7;
    s.m_sigmaC = 8;
    s.m_x = 9;
    s.m_k = 10;
    s.m_c = 11;
    CCalcStress before = s;
    s.Calc();
    EXPECT_EQ(400.0, s.m_d);
    EXPECT_DOUBLE_EQ(0.1, s.m_tau);
    // Copying the two permitted changes into the earlier record lets one comparison of the whole
    // record prove that the rest is untouched.
    before.m_d = s.m_d;
    before.m_tau = s.m_tau;
    EXPECT_TRUE(before == s);
}

TEST(CCalcStress, ZeroWidthGivesInfiniteShearStress)
{
    CCalcStress s = make(1, 50e6, 40e3, 0, 500, 100, 3096.8);
    s.Calc();
    EXPECT_TRUE(std::isinf(s.m_tau));
}

TEST(CCalcStress, RoundTripAndFieldOrder)
{
    // An arbitrary section, with a cover of 5 beyond the depth of 4: layout is under test here,
    // not stress.
    CCalcStress s = make(0, 1, 2, 3, 4, 5, 6);
    s.m_unitSystem = 1;
    s.m_position = 0.75;
    s.m_sigmaSA = 160;
    s.m_sigmaCA = 8;
    s.m_tauA = 0.39;
    s.Calc();
    platform::Archive out;
    s.Serialize(out);
    const std::string bytes = out.byteString();
    // 180 bytes: two ints, twelve doubles, m_n at 8 + 96 = 104 and nine more doubles, of which
    // m_tauA is the last at 172. The wall record embeds these 180 bytes, so a change here moves
    // its offsets too.
    ASSERT_EQ(4u + 4u + 12 * 8 + 4 + 9 * 8, bytes.size());
    // method, unit system, then the position first among the doubles.
    EXPECT_EQ(0, bytes[0]);
    EXPECT_EQ(1, bytes[4]);
    double position = 0;
    std::memcpy(&position, bytes.data() + 8, 8);
    EXPECT_EQ(0.75, position);
    int n = 0;
    std::memcpy(&n, bytes.data() + 8 + 12 * 8, 4);
    EXPECT_EQ(15, n);
    double tauA = 0;
    std::memcpy(&tauA, bytes.data() + bytes.size() - 8, 8);
    EXPECT_EQ(0.39, tauA);

    platform::Archive in(bytes);
    CCalcStress back;
    back.Serialize(in);
    EXPECT_TRUE(back == s);
    EXPECT_FALSE(back != s);
    back.m_width += 1;
    EXPECT_TRUE(back != s);
}
