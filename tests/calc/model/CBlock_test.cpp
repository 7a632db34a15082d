/*
 * Checks the shapes of CBlock, and the sums and stored bytes of CBodyWeight and CSoilWeight,
 * against values worked out by hand. The tests set the unit weight before SetRect or SetTriangle,
 * as those calls compute weight and moments on the spot. Storage is tested by writing to one
 * platform::Archive and reading its bytes back through a second one.
 */
#include "calc/model/CBlock.h"
#include "calc/model/CBodyWeight.h"
#include "calc/model/CSoilWeight.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The small tolerance is for coordinates such as 7/3 that a double cannot hold exactly; what names
// the point in a failure message.
void expectPoint(double x, double y, const CDoublePoint &p, const char *what)
{
    EXPECT_NEAR(x, p.m_x, 1e-12) << what;
    EXPECT_NEAR(y, p.m_y, 1e-12) << what;
}

// Rectangle x 1..4, y 1..3 (a = 1, b = 3, c = 4, d = 1).
constexpr double A = 1, B = 3, C = 4, D = 1;

}

TEST(CBlock, NewBlockIsEmpty)
{
    CBlock b;
    EXPECT_EQ(0, b.m_type);
    EXPECT_EQ(0.0, b.m_area);
    EXPECT_EQ(0.0, b.m_weight);
    for (const CDoublePoint &p : b.m_corner)
        expectPoint(0, 0, p, "corner");
}

// The sides are 4 - 1 = 3 and 3 - 1 = 2, so the area is 6 and the weight 6 · 24.5 = 147. m_mx is
// the weight times the centroid's x, 147 · 2.5 = 367.5, and m_my uses y, 147 · 2 = 294.
TEST(CBlock, Rectangle)
{
    CBlock b;
    b.m_unitWeight = 24.5;
    b.SetRect(A, B, C, D);
    EXPECT_EQ(1, b.m_type);
    EXPECT_EQ(1.0, b.m_factor);
    expectPoint(1, 3, b.m_corner[0], "0");
    expectPoint(4, 3, b.m_corner[1], "1");
    expectPoint(4, 1, b.m_corner[2], "2");
    expectPoint(1, 1, b.m_corner[3], "3");
    EXPECT_EQ(3.0, b.m_size[0]);
    EXPECT_EQ(2.0, b.m_size[1]);
    EXPECT_EQ(6.0, b.m_area);
    expectPoint(2.5, 2, b.m_centroid, "centroid");
    EXPECT_DOUBLE_EQ(147.0, b.m_weight);
    EXPECT_DOUBLE_EQ(367.5, b.m_mx);
    EXPECT_DOUBLE_EQ(294.0, b.m_my);
}

// Each orientation leaves out another corner of the rectangle: 0 drops (4, 1), 1 drops (4, 3), 2
// drops (1, 1) and 3 drops (1, 3). For 0 the centroid is ((1 + 4 + 1) / 3, (3 + 3 + 1) / 3) = (2,
// 7/3). The weight is 0.5 · 3 · 2 · 19 = 57 in all four.
TEST(CBlock, TriangleInEveryOrientation)
{
    struct Case {
        int orientation;
        double corners[3][2];
        double cx, cy;
    };
    // The centroid is the mean of the three corners.
    const Case cases[] = {
        {0, {{1, 3}, {4, 3}, {1, 1}}, 2, 7.0 / 3},
        {1, {{1, 3}, {4, 1}, {1, 1}}, 2, 5.0 / 3},
        {2, {{1, 3}, {4, 3}, {4, 1}}, 3, 7.0 / 3},
        {3, {{4, 3}, {4, 1}, {1, 1}}, 3, 5.0 / 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        CBlock b;
        b.m_unitWeight = 19;
        b.SetTriangle(A, B, C, D, c.orientation);
        EXPECT_EQ(2, b.m_type);
        EXPECT_EQ(0.5, b.m_factor);
        for (int i = 0; i < 3; ++i)
            expectPoint(c.corners[i][0], c.corners[i][1], b.m_corner[i], "corner");
        expectPoint(0, 0, b.m_corner[3], "fourth corner of a new block");
        EXPECT_EQ(3.0, b.m_size[0]);
        EXPECT_EQ(2.0, b.m_size[1]);
        EXPECT_EQ(3.0, b.m_area);
        expectPoint(c.cx, c.cy, b.m_centroid, "centroid");
        EXPECT_DOUBLE_EQ(57.0, b.m_weight);
        EXPECT_NEAR(57.0 * c.cx, b.m_mx, 1e-12);
        EXPECT_NEAR(57.0 * c.cy, b.m_my, 1e-12);
    }
}

// SetTriangle writes three corners only, so m_corner[3] means nothing for a triangle and may hold
// an older shape's point.
TEST(CBlock, TriangleKeepsFourthCornerOfEarlierShape)
{
    CBlock b;
    b.SetRect(A, B, C, D);
    b.SetTriangle(A, B, C, D, 0);
    expectPoint(1, 1, b.m_corner[3], "left from the rectangle");
}

// The unit weight is left as a new block has it; the geometry must still be complete, with area 3
// · 2 = 6.
TEST(CBlock, ZeroUnitWeightLeavesWeightButSetsGeometry)
{
    CBlock b;
    b.SetRect(0, 2, 3, 0);
    EXPECT_EQ(6.0, b.m_area);
    expectPoint(1.5, 1, b.m_centroid, "centroid");
    EXPECT_EQ(0.0, b.m_weight);
    EXPECT_EQ(0.0, b.m_mx);
    EXPECT_EQ(0.0, b.m_my);
}

// The sizes are the top side 3 - 1 = 2, the bottom side 4 - 0 = 4 and the height 5 - 2 = 3. The
// unit weight comes as an argument, giving 9 · 10 = 90, while moment and centroid stay at zero.
TEST(CBlock, Trapezoid)
{
    const CDoublePoint corners[4] = {CDoublePoint(1, 5), CDoublePoint(3, 5), CDoublePoint(4, 2), CDoublePoint(0, 2)};
    CBlock b;
    b.SetTrapezoid(corners, 10);
    EXPECT_EQ(3, b.m_type);
    EXPECT_EQ(0.5, b.m_factor);
    EXPECT_EQ(2.0, b.m_size[0]);
    EXPECT_EQ(4.0, b.m_size[1]);
    EXPECT_EQ(3.0, b.m_size[2]);
    EXPECT_EQ(9.0, b.m_area); // (2 + 4) · 3 / 2
    EXPECT_EQ(90.0, b.m_weight);
    EXPECT_EQ(0.0, b.m_mx);
    expectPoint(0, 0, b.m_centroid, "centroid");
}

TEST(CBlock, EqualityPointsWithinToleranceSizesExact)
{
    CBlock a;
    a.SetRect(A, B, C, D);
    CBlock b = a;
    EXPECT_TRUE(a == b);
    // A corner may differ by 0.00005 and still count as equal, while sizes and unit weight below
    // have no such margin.
    b.m_corner[2].m_x += 0.00005;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b = a;
    b.m_size[2] = -0.0; // equal as a number, not as bytes
    EXPECT_TRUE(a != b);
    b = a;
    b.m_unitWeight = 1e-300;
    EXPECT_TRUE(a != b);
}

// The moments add up as 49 · 0.5 + 73.5 · 2 = 171.5 and 49 · 1 + 73.5 · 2/3 = 98. Divided by the
// total weight 122.5 they put the common centroid at (1.4, 0.8).
TEST(CBodyWeight, SumsAndRoundTrip)
{
    CBodyWeight w;
    w.m_count = 2;
    w.m_blocks = std::make_unique<CBlock[]>(2);
    w.m_blocks[0].m_unitWeight = 24.5;
    w.m_blocks[0].SetRect(0, 2, 1, 0); // W 49 at (0.5, 1)
    w.m_blocks[1].m_unitWeight = 24.5;
    w.m_blocks[1].SetTriangle(1, 2, 4, 0, 1); // W 73.5 at (2, 2/3)
    CBodyWeight::SumBlocks(w.m_blocks.get(), w.m_count, w.m_weight, w.m_centroid, w.m_mx, w.m_my);
    EXPECT_DOUBLE_EQ(122.5, w.m_weight);
    EXPECT_DOUBLE_EQ(24.5 + 147.0, w.m_mx);
    EXPECT_NEAR(49.0 + 49.0, w.m_my, 1e-12);
    expectPoint(171.5 / 122.5, 98.0 / 122.5, w.m_centroid, "centroid");

    platform::Archive out;
    w.Serialize(out);
    const std::string bytes = out.byteString();
    // The count takes 4 bytes and each block 164; with the 40 bytes behind them that makes 372.
    EXPECT_EQ(4u + 2 * 164u + 16u + 24u, bytes.size());
    int count = 0;
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(2, count);
    int type = 0;
    // The first block starts right behind the count with its type, 1 for the rectangle.
    std::memcpy(&type, bytes.data() + 4, 4);
    EXPECT_EQ(1, type);

    CBodyWeight back;
    platform::Archive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(back == w);
    back.m_blocks[1].m_weight += 1;
    EXPECT_TRUE(back != w);
}

// With no blocks the total weight is 0, and the centroid must come out as zero and not as the
// result of a division by it.
TEST(CBodyWeight, EmptyListStoresNoBlocks)
{
    CBodyWeight w;
    CBodyWeight::SumBlocks(nullptr, 0, w.m_weight, w.m_centroid, w.m_mx, w.m_my);
    expectPoint(0, 0, w.m_centroid, "centroid of nothing");
    platform::Archive out;
    w.Serialize(out);
    EXPECT_EQ(4u + 16u + 24u, out.bytes().size());
    CBodyWeight back;
    // Gives the target a block beforehand, so the test shows that loading a count of 0 drops old
    // blocks.
    back.m_count = 1;
    back.m_blocks = std::make_unique<CBlock[]>(1);
    platform::Archive in(out.byteString());
    back.Serialize(in);
    EXPECT_EQ(0, back.m_count);
    EXPECT_EQ(nullptr, back.m_blocks);
    EXPECT_TRUE(back == w);
}

// The counts are a negative one, one larger than the single block stored, and the largest int;
// each must end in ArchiveException and in no other failure.
TEST(CBodyWeight, DamagedCountIsRefused)
{
    for (int count : {-1, 3, 0x7fffffff}) {
        SCOPED_TRACE(count);
        platform::Archive out;
        out << count;
        CBlock().Serialize(out); // one block only
        CBodyWeight w;
        platform::Archive in(out.byteString());
        EXPECT_THROW(w.Serialize(in), platform::ArchiveException);
    }
}

TEST(CSoilWeight, DepthsFirstThenBodyLayoutAndFullEquality)
{
    CSoilWeight s;
    s.m_backDepth = 1.25;
    s.m_frontDepth = 0.5;
    s.m_inertiaWeight = 7;
    platform::Archive out;
    s.Serialize(out);
    const std::string bytes = out.byteString();
    // The first 24 bytes belong to CSoilWeight itself; the body layout follows with a count of 0
    // and no blocks.
    ASSERT_EQ(24u + 4u + 16u + 24u, bytes.size());
    double first = 0;
    std::memcpy(&first, bytes.data(), 8);
    // An exact comparison works because 1.25 has an exact binary form and is stored as raw bytes.
    EXPECT_EQ(1.25, first);
    CSoilWeight back;
    platform::Archive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(back == s);
    back.m_frontDepth = 0.75;
    EXPECT_TRUE(back != s);
    // Compared as body weights only the blocks and sums count.
    EXPECT_FALSE(static_cast<const CBodyWeight &>(back) != static_cast<const CBodyWeight &>(s));
    back.Clear();
    EXPECT_EQ(0.0, back.m_frontDepth);
}
