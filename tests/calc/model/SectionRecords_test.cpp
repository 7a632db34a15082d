/*
 * Checks the small input records on their own: which code their dimension checks return, and which
 * bytes they read and write. Layout tests build the expected bytes by hand in a second archive, so
 * a changed field order or width shows at once. Loading goes through reload, which hands the
 * record a file version by way of a CLoadContext; that version decides whether fields are read,
 * skipped, kept or cleared.
 */
#include "calc/model/CBoxShape.h"
#include "calc/model/CLoadContext.h"
#include "calc/model/CShape.h"
#include "calc/model/CSoilShape.h"
#include "calc/model/CSubgradeReaction.h"

#include <gtest/gtest.h>

using platform::Archive;

namespace {

// A shape that passes the check although b1, b2 and b4 are 0 and B and H1 are not set, so none of
// these counts as missing.
CShape sampleShape()
{
    CShape s;
    s.m_H2 = 3;
    s.m_C = 0.5;
    s.m_b1 = 0;
    s.m_b2 = 0;
    s.m_b3 = 0.4;
    s.m_b4 = 0;
    s.m_b5 = 2;
    s.m_L1 = 1;
    s.m_L2 = 1;
    return s;
}

// Loads over a given start record, so a test can tell fields that are kept from fields that are
// cleared. The context must be set before Serialize, and the atEnd check catches a layout that
// reads too few bytes.
template <typename R> R reload(const std::string &bytes, double version, R start = R())
{
    Archive in(bytes);
    CLoadContext context(version);
    in.setContext(&context);
    start.Serialize(in);
    EXPECT_TRUE(in.atEnd());
    return start;
}

}

TEST(Shape, MissingDimension)
{
    CShape s = sampleShape();
    EXPECT_EQ(s.MissingDimension(), 0);
    s.m_L2 = 0;
    EXPECT_EQ(s.MissingDimension(), 7);
    // L2 is still 0 here, so two dimensions are missing and the lower code, 1, wins over 7.
    s.m_H2 = 0;
    EXPECT_EQ(s.MissingDimension(), 1);

    struct Case {
        double CShape::*field;
        int code;
    };
    // Each row zeroes one field of a fresh sample, so that no earlier gap can hide its code.
    const Case cases[] = {{&CShape::m_C, 2}, {&CShape::m_b3, 4}, {&CShape::m_b5, 5}, {&CShape::m_L1, 6}};
    for (const Case &c : cases) {
        CShape t = sampleShape();
        t.*c.field = 0;
        EXPECT_EQ(t.MissingDimension(), c.code);
    }
}

TEST(Shape, BackFacePosition)
{
    CShape s;
    s.m_C = 0.5;
    s.m_H2 = 3;
    s.m_b1 = 1;
    s.m_b2 = 0;
    s.m_b3 = 0.5;
    s.m_b4 = 0.3;
    s.m_b5 = 2;
    s.m_B = 3.8;
    // Below the top of the base (0.2 < C = 0.5) the back face is the heel end, B = 3.8. At exactly
    // C the wall already counts: 3.8 - b5 = 1.8. At the top, C + H2 = 3.5, b4 comes off too: 1.5.
    EXPECT_DOUBLE_EQ(s.GetBackFacePosition(0.2), 3.8);
    EXPECT_DOUBLE_EQ(s.GetBackFacePosition(0.5), 1.8);
    EXPECT_DOUBLE_EQ(s.GetBackFacePosition(3.5), 1.5);
}

TEST(Shape, FileOrderAndProtocol)
{
    // The values 1 to 11 follow the file order, so two swapped fields would change the bytes.
    CShape s;
    s.m_B = 1;
    s.m_H1 = 2;
    s.m_H2 = 3;
    s.m_C = 4;
    s.m_b1 = 5;
    s.m_b2 = 6;
    s.m_b3 = 7;
    s.m_b4 = 8;
    s.m_b5 = 9;
    s.m_L1 = 10;
    s.m_L2 = 11;
    Archive ar;
    s.Serialize(ar);
    Archive expected;
    for (int i = 1; i <= 11; ++i)
        expected << double(i);
    EXPECT_EQ(ar.bytes(), expected.bytes());
    CShape back = reload<CShape>(ar.byteString(), 2.12);
    EXPECT_TRUE(back == s);
    EXPECT_FALSE(back != s);
    // A difference of 1e-9 already makes the records unequal: the comparison has no tolerance.
    back.m_L2 = 11.000000001;
    EXPECT_TRUE(back != s);
    CShape copy;
    copy = back;
    EXPECT_TRUE(copy == back);
}

TEST(SoilShape, MissingDimension)
{
    CSoilShape s;
    EXPECT_EQ(s.MissingDimension(), 0);
    s.m_type = 1;
    EXPECT_EQ(s.MissingDimension(), 1);
    s.m_n = 2;
    EXPECT_EQ(s.MissingDimension(), 0);

    struct Case {
        double y1, x4, y2;
        int code;
    };
    // For type 2, y1 is required, while x4 and y2 go together: both 0 is accepted, but one without
    // the other returns 5 or 6.
    const Case cases[] = {
        {0, 1, 1, 3}, {1, 0, 0.5, 5}, {1, 1, 0, 6}, {1, 0, 0, 0}, {1, 1, 1, 0},
    };
    for (const Case &c : cases) {
        CSoilShape t;
        t.m_type = 2;
        t.m_y1 = c.y1;
        t.m_x4 = c.x4;
        t.m_y2 = c.y2;
        EXPECT_EQ(t.MissingDimension(), c.code) << c.y1 << " " << c.x4 << " " << c.y2;
    }
}

TEST(SoilShape, OldestLayoutSkipsSixteenBytes)
{
    CSoilShape s;
    s.m_type = 2;
    s.m_n = 1.5;
    s.m_y1 = 1;
    s.m_y2 = 0.5;
    s.m_x1 = 1;
    s.m_x2 = 2;
    s.m_x3 = 3;
    s.m_x4 = 4;
    Archive current;
    s.Serialize(current);
    EXPECT_EQ(current.bytes().size(), 4u + 7 * 8);

    Archive old;
    // The four integers 11 to 14 after the type are the sixteen bytes that version 0.21 skips;
    // from 0.22 on the doubles follow the type directly.
    old << 2 << 11 << 12 << 13 << 14 << 1.5 << 1.0 << 0.5 << 1.0 << 2.0 << 3.0 << 4.0;
    EXPECT_TRUE(reload<CSoilShape>(old.byteString(), 0.21) == s);
    EXPECT_TRUE(reload<CSoilShape>(current.byteString(), 0.22) == s);
}

TEST(BoxShape, Check)
{
    struct Case {
        int type;
        double f, f1, g, g1, hT, hL, r;
        int code;
    };
    // The limits themselves fail: f1 = f = 3 gives 4, g1 = g = 3 gives 2, hT or hL = 1.25, half of
    // 2.5, gives 5 or 6, and r = 1, half of 2, gives 7 while 0.99 passes.
    const Case cases[] = {
        {0, 0.09, 0, 3, 0, 0, 0, 0, 3},
        {0, 3, 0, 0.09, 0, 0, 0, 0, 1},
        {0, 3, 3, 3, 2.5, 0, 0, 0, 4},
        {0, 3, 0.09, 3, 2.5, 0, 0, 0, 4},
        {0, 3, 2.5, 3, 3, 0, 0, 0, 2},
        {0, 3, 2.5, 3, 2.5, 1.25, 0, 0, 5},
        {0, 3, 2.5, 3, 2.5, 0.2, 1.25, 0, 6},
        {0, 3, 2.5, 3, 2.5, 0, 0, 0, 0},
        {1, 2, 0, 2, 0, 0, 0, 1, 7},
        {1, 2, 0, 2, 0, 0, 0, 0.99, 0},
        {1, 2, 0, 2, 0, 0, 0, 0.09, 7},
        {2, 2, 0, 2, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        CBoxShape b;
        b.m_type = c.type;
        b.m_f = c.f;
        b.m_f1 = c.f1;
        b.m_g = c.g;
        b.m_g1 = c.g1;
        b.m_hT = c.hT;
        b.m_hL = c.hL;
        b.m_r = c.r;
        EXPECT_EQ(b.Check(), c.code) << "type " << c.type << " f " << c.f << " f1 " << c.f1 << " hT " << c.hT;
    }
}

TEST(BoxShape, InitAndGate)
{
    CBoxShape b;
    b.m_type = 1;
    b.m_f = 2;
    b.m_r = 0.5;
    b.m_gateLoadNormal = 10;
    b.m_gateLoadSeismic = 20;
    CBoxShape partial = b;
    // Init(false) keeps the type and dimensions and clears the gate loads.
    partial.Init(false);
    EXPECT_EQ(partial.m_type, 1);
    EXPECT_EQ(partial.m_f, 2);
    EXPECT_EQ(partial.m_gateLoadNormal, 0);
    EXPECT_EQ(partial.m_gateLoadSeismic, 0);

    Archive ar;
    b.Serialize(ar);
    Archive expected;
    expected << 1 << 0.0 << 0.0 << 2.0 << 0.0 << 0.0 << 0.0 << 0.5 << 10.0 << 20.0;
    EXPECT_EQ(ar.bytes(), expected.bytes());
    EXPECT_TRUE(reload<CBoxShape>(ar.byteString(), 2.0) == b);
    // Files before 2.0 hold nothing; the record is cleared.
    CBoxShape cleared = reload<CBoxShape>(std::string(), 1.99, b);
    EXPECT_TRUE(cleared == CBoxShape());
}

TEST(SubgradeReaction, Gates)
{
    CSubgradeReaction r;
    r.m_method = 1;
    r.m_toeNormal = 1;
    r.m_heelNormal = 2;
    r.m_toeSeismic = 3;
    r.m_heelSeismic = 4;
    Archive ar;
    r.Serialize(ar);
    Archive expected;
    expected << 1 << 1.0 << 2.0 << 3.0 << 4.0;
    EXPECT_EQ(ar.bytes(), expected.bytes());
    EXPECT_TRUE(reload<CSubgradeReaction>(ar.byteString(), 2.09) == r);

    // Nonzero seismic values show that a 2.08 file, which ends after the normal pair, leaves them
    // alone, whereas version 1.0 below clears the whole record.
    CSubgradeReaction start;
    start.m_toeSeismic = 7;
    start.m_heelSeismic = 8;
    Archive old;
    old << 2 << 5.0 << 6.0;
    CSubgradeReaction mid = reload<CSubgradeReaction>(old.byteString(), 2.08, start);
    EXPECT_EQ(mid.m_method, 2);
    EXPECT_EQ(mid.m_toeNormal, 5);
    EXPECT_EQ(mid.m_heelNormal, 6);
    EXPECT_EQ(mid.m_toeSeismic, 7); // kept
    EXPECT_EQ(mid.m_heelSeismic, 8);

    CSubgradeReaction none = reload<CSubgradeReaction>(std::string(), 1.0, r);
    EXPECT_TRUE(none == CSubgradeReaction());

    CSubgradeReaction partial = r;
    partial.Init(false);
    EXPECT_EQ(partial.m_method, 1);
    EXPECT_EQ(partial.m_toeNormal, 0);
    EXPECT_EQ(partial.m_heelSeismic, 0);
}
