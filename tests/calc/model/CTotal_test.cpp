/*
 * Checks a table of forces and moments whose last row is overwritten with the sum of the rows
 * above it. A value enters the sum only if its flag is set. On request the sum row also gets arms,
 * each a moment sum divided by its force sum. The stored form puts the six flags first, then the
 * name, then six doubles.
 */
#include "calc/model/CTotal.h"

#include "platform/sjis/Sjis.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CTotal row(const char *name, int hasV, double v, int hasH, double h, int hasMx, double mx, int hasMy, double my)
{
    CTotal r;
    r.m_name = name;
    r.m_hasV = hasV;
    r.m_v = v;
    r.m_hasH = hasH;
    r.m_h = h;
    r.m_hasMx = hasMx;
    r.m_mx = mx;
    r.m_hasMy = hasMy;
    r.m_my = my;
    return r;
}

// Row names are held as Shift-JIS bytes, so the expected text is converted before it is compared.
const std::string kSum = platform::sjis::fromUtf8(u8"合計");

}

TEST(CTotal, SumRowAddsFlaggedValuesAndComputesArms)
{
    CTotal rows[4] = {
        row("a", 1, 10, 0, 99, 1, 15, 0, 99),
        row("b", 1, 30, 1, 4, 1, 45, 1, 6),
        row("c", 0, 500, 1, 6, 0, 500, 1, 9),
        row("old sum", 1, 1, 1, 1, 1, 1, 1, 1),
    };
    // Old values in the last row show that it is replaced and not added to: V would otherwise be
    // 41 and x would stay 42.
    rows[3].m_hasX = 1;
    rows[3].m_x = 42;
    CTotal::SumRows(rows, 4, 1);
    const CTotal &s = rows[3];
    EXPECT_EQ(kSum, s.m_name);
    EXPECT_EQ(1, s.m_hasV);
    EXPECT_EQ(40.0, s.m_v); // 10 + 30; row c's V is unflagged
    EXPECT_EQ(1, s.m_hasH);
    EXPECT_EQ(10.0, s.m_h); // 4 + 6
    EXPECT_EQ(60.0, s.m_mx);
    EXPECT_EQ(15.0, s.m_my);
    EXPECT_EQ(1, s.m_hasX);
    EXPECT_EQ(1.5, s.m_x); // 60 / 40
    EXPECT_EQ(1, s.m_hasY);
    EXPECT_EQ(1.5, s.m_y); // 15 / 10
    EXPECT_EQ("a", rows[0].m_name);
    EXPECT_EQ("c", rows[2].m_name);
}

TEST(CTotal, SumRowWithoutArmFlagLeavesArmsEmpty)
{
    CTotal rows[2] = {row("a", 1, 10, 1, 2, 1, 15, 1, 3), CTotal()};
    // With 0 as third argument the moments are still summed but not divided; 15 / 10 would have
    // given x = 1.5.
    CTotal::SumRows(rows, 2, 0);
    EXPECT_EQ(0, rows[1].m_hasX);
    EXPECT_EQ(0, rows[1].m_hasY);
    EXPECT_EQ(0.0, rows[1].m_x);
    EXPECT_EQ(15.0, rows[1].m_mx);
}

TEST(CTotal, NoVerticalRowsAndNegativeMomentsLeaveSumUnflagged)
{
    CTotal rows[3] = {row("a", 0, 7, 1, 5, 0, 7, 1, -20), row("b", 0, 7, 1, 5, 0, 7, 1, 10), CTotal()};
    CTotal::SumRows(rows, 3, 1);
    EXPECT_EQ(0, rows[2].m_hasV);
    EXPECT_EQ(0.0, rows[2].m_v);
    // -20 + 10 = -10 is kept as the moment sum, but the ratio -10 / 10 is not stored as an arm.
    EXPECT_EQ(-10.0, rows[2].m_my);
    EXPECT_EQ(0, rows[2].m_hasY); // ΣMy <= 0
    EXPECT_EQ(0.0, rows[2].m_y);
    EXPECT_EQ(0, rows[2].m_hasX);
}

TEST(CTotal, SingleRowBecomesEmptySumRow)
{
    CTotal rows[1] = {row("x", 1, 3, 1, 4, 1, 5, 1, 6)};
    // With one row there is nothing above it to add, so its own values are dropped and a default
    // row with the sum name remains.
    CTotal::SumRows(rows, 1, 1);
    CTotal expected;
    expected.m_name = kSum;
    EXPECT_TRUE(rows[0] == expected);
}

TEST(CTotal, FileLayoutFlagsNameValues)
{
    CTotal r = row("ab", 1, 1.5, 0, 0, 1, 2.5, 0, 0);
    r.m_hasX = 1;
    r.m_x = 3.5;
    platform::Archive out;
    r.Serialize(out);
    const std::string b = out.byteString();
    // Six ints, a length byte with two characters, and six doubles make 75 bytes. Values without a
    // flag take up their 8 bytes too.
    ASSERT_EQ(24u + 3u + 48u, b.size());
    const int flags[6] = {1, 0, 1, 0, 1, 0}; // V, H, X, Y, Mx, My
    for (int i = 0; i < 6; ++i) {
        int f = -1;
        std::memcpy(&f, b.data() + 4 * i, 4);
        EXPECT_EQ(flags[i], f) << i;
    }
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(std::string("\x02" "ab", 3), b.substr(24, 3));
    double v = 0, x = 0;
    std::memcpy(&v, b.data() + 27, 8);
    // x is the third double, after V and H, at byte 27 + 16 = 43.
    std::memcpy(&x, b.data() + 27 + 16, 8);
    EXPECT_EQ(1.5, v);
    EXPECT_EQ(3.5, x);
    platform::Archive in(b);
    CTotal back;
    back.Serialize(in);
    EXPECT_TRUE(back == r);
    back.m_name = "ac";
    EXPECT_TRUE(back != r);
}

// V and H are flagged in both rows, yet 5 - 5 and 3 - 3 give zero, so testing the flags alone
// would not prevent the division.
TEST(CTotal, MomentWithoutForceGivesNoArm)
{
    // ΣMx > 0 with ΣV = 0 (and ΣMy > 0 with ΣH = 0) would divide by zero.
    CTotal rows[3] = {row("a", 1, 5, 1, 3, 1, 4, 1, 2), row("b", 1, -5, 1, -3, 1, 0, 1, 2), CTotal()};
    CTotal::SumRows(rows, 3, 1);
    EXPECT_EQ(0.0, rows[2].m_v);
    EXPECT_EQ(4.0, rows[2].m_mx);
    EXPECT_EQ(0, rows[2].m_hasX);
    EXPECT_EQ(0.0, rows[2].m_x);
    EXPECT_EQ(0, rows[2].m_hasY);
    EXPECT_EQ(0.0, rows[2].m_y);
}
