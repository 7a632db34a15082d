/*
 * Checks that points compare equal within a small tolerance, start at the origin and keep x before
 * y when archived.
 */
#include "calc/model/CDoublePoint.h"

#include <gtest/gtest.h>

TEST(DoublePoint, EqualWithinTolerance)
{
    EXPECT_TRUE(CDoublePoint(0, 0) == CDoublePoint(0.00007, 0.00007)); // 0.0000990
    EXPECT_FALSE(CDoublePoint(0, 0) == CDoublePoint(0.0001, 0.00001)); // 0.0001005
    EXPECT_TRUE(CDoublePoint(0, 0) != CDoublePoint(0.0001, 0.00001));
    EXPECT_FALSE(CDoublePoint(1, 2) != CDoublePoint(1, 2));
    CDoublePoint p(3, 4);
    EXPECT_EQ(p.m_x, 3);
    EXPECT_EQ(p.m_y, 4);
    CDoublePoint q;
    EXPECT_EQ(q.m_x, 0);
    EXPECT_EQ(q.m_y, 0);
    q = p;
    EXPECT_EQ(q.m_x, 3);
    EXPECT_EQ(q.m_y, 4);
}

TEST(DoublePoint, StoresXFirst)
{
    CDoublePoint p(1.5, -2.25);
    platform::Archive ar;
    SerializePoint(ar, p);
    platform::Archive expected;
    expected << 1.5 << -2.25;
    EXPECT_EQ(ar.bytes(), expected.bytes());

    // Loading the written bytes into a fresh default point tests reading apart from writing; an
    // order swapped on the reading side alone would show here.
    platform::Archive in(ar.bytes());
    CDoublePoint back;
    SerializePoint(in, back);
    EXPECT_EQ(back.m_x, 1.5);
    EXPECT_EQ(back.m_y, -2.25);
}
