#include "viewer/typeset/CDxfAccess.h"

#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The renderer's calling order: open, read all sections, close, extents.
std::unique_ptr<CDxfAccess> load(const std::string &path, bool extents = true)
{
    auto dxf = std::make_unique<CDxfAccess>();
    EXPECT_TRUE(dxf->OpenDxf(path, CDxfAccess::kOpenRead));
    EXPECT_TRUE(dxf->ReadDxf(0x1111));
    dxf->Close();
    if (extents)
        dxf->CalcExtents();
    return dxf;
}

std::unique_ptr<CDxfAccess> loadText(const std::string &text, bool extents = true)
{
    const std::string path = TestPaths::freshFolder("dxf") + "/x.dxf";
    TestPaths::writeBytes(path, text);
    return load(path, extents);
}

// Groups as "code\nvalue\n" lines.
std::string groups(std::initializer_list<std::pair<int, const char *>> list)
{
    std::string s;
    for (const auto &[code, value] : list)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

std::vector<int> types(const DxfEntityList &list)
{
    std::vector<int> t;
    for (const auto &e : list)
        t.push_back(e->m_type);
    return t;
}

template <class T> const T &at(const CDxfAccess &dxf, size_t i)
{
    return static_cast<const T &>(*dxf.Entities().at(i));
}

void expectPoint(const DxfVec3 &p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

std::string cp932(const char8_t *utf8) { return platform::sjis::fromUtf8(std::u8string_view(utf8)); }

} // namespace

// The same R12 drawing with CR LF and with LF line ends reads the same.
class DxfR12Test : public ::testing::TestWithParam<const char *> {};

TEST_P(DxfR12Test, ReadsEntitiesLayersBlocksAndExtents)
{
    auto dxf = load(TestPaths::fixture(std::string("dxf/") + GetParam()));
    const CDxfAccess &d = *dxf;

    // POINT LINE CIRCLE ARC TEXT SOLID TRACE POLYLINE; 3DFACE and SHAPE skipped;
    // INSERT with its block's LINE, TEXT and end marker; DIMENSION.
    EXPECT_EQ(types(d.Entities()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 2, 5, 31, 10}));

    expectPoint(at<CDxfPoint>(d, 0).m_point, 5, 5);
    const auto &line = at<CDxfLine>(d, 1);
    expectPoint(line.m_start, 0, 0);
    expectPoint(line.m_end, 40, 0);
    EXPECT_EQ(line.GetLayerName(), cp932(u8"寸法"));
    EXPECT_EQ(line.GetColor(), 1);
    EXPECT_EQ(line.GetLineType(), "DASHED");
    const auto &circle = at<CDxfCircle>(d, 2);
    EXPECT_EQ(circle.GetColor(), 256); // by layer: kept as the number read
    EXPECT_DOUBLE_EQ(circle.m_radius, 4.0);
    const auto &arc = at<CDxfArc>(d, 3);
    EXPECT_EQ(arc.GetColor(), 0); // by block
    EXPECT_EQ(arc.GetLineType(), "CENTER");
    EXPECT_DOUBLE_EQ(arc.m_startAngle, 300.0);
    EXPECT_DOUBLE_EQ(arc.m_endAngle, 30.0);

    // CP932 text with 0x5C trail bytes stays byte for byte.
    const auto &text = at<CDxfText>(d, 4);
    EXPECT_EQ(text.m_text, std::string("\x95\x5C\x83\x5C" "ab"));
    EXPECT_EQ(CDxfAccess::CharCount(text.m_text), 4);
    EXPECT_DOUBLE_EQ(text.m_height, 2.5);
    EXPECT_DOUBLE_EQ(text.m_widthFactor, 1.0);
    expectPoint(text.m_align, 2, 30); // set from the insertion point by the extents

    const auto &solid = at<CDxfSolid>(d, 5);
    expectPoint(solid.m_corner[3], 52, 2);
    EXPECT_EQ(solid.GetLayerName(), ""); // SOLID takes no layer
    const auto &poly = at<CDxfPolyLine>(d, 7);
    EXPECT_EQ(poly.m_flags, 1);
    EXPECT_EQ(poly.GetColor(), 0); // POLYLINE takes no colour
    ASSERT_EQ(poly.m_vertices.size(), 3u);
    expectPoint(poly.m_vertices[2]->m_point, 10, 45);

    // Scale and rotation of the INSERT are not read: the block moves only.
    EXPECT_EQ(at<CDxfInsert>(d, 8).m_blockName, "MARK");
    expectPoint(at<CDxfLine>(d, 9).m_start, 10, 10);
    expectPoint(at<CDxfLine>(d, 9).m_end, 10, 11);
    expectPoint(at<CDxfText>(d, 10).m_insert, 9, 9);
    EXPECT_EQ(at<CDxfText>(d, 10).m_text, cp932(u8"表示"));

    const auto &dim = at<CDxfDimension>(d, 12);
    EXPECT_EQ(dim.m_blockName, "*D1");
    expectPoint(dim.m_defPoint, 20, 5);
    expectPoint(dim.m_points[0], 10, 0);
    expectPoint(dim.m_points[1], 20, 0);
    EXPECT_EQ(types(dim.m_entities), (std::vector<int>{2, 6, 5, 31}));
    expectPoint(static_cast<const CDxfLine &>(*dim.m_entities[0]).m_end, 20, 5);

    ASSERT_EQ(d.Layers().size(), 3u);
    EXPECT_EQ(d.Layers()[0]->GetLayerName(), "0");
    EXPECT_EQ(d.Layers()[0]->GetColor(), 7);
    EXPECT_EQ(d.Layers()[1]->GetLayerName(), cp932(u8"寸法"));
    EXPECT_EQ(d.Layers()[1]->GetLineType(), "DASHED");
    EXPECT_EQ(d.Layers()[2]->GetColor(), -3);
    EXPECT_EQ(d.Layers()[2]->m_type, kDxfLayerEntry);

    ASSERT_EQ(d.Blocks().size(), 2u);
    EXPECT_EQ(d.Blocks()[0]->m_name, "MARK");
    expectPoint(d.Blocks()[0]->m_base, 1, 1);
    EXPECT_EQ(d.Blocks()[1]->m_name, "*D1");

    // Solid (50..52) and trace (-2) bound x and y below; polyline (45) on top;
    // the circle alone has z; the skipped 3DFACE at 100 and SHAPE at -50 do not count.
    expectPoint(d.GetMin(), 0, -2, -4);
    expectPoint(d.GetMax(), 52, 45, 4);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, DxfR12Test,
                         ::testing::Values("r12_ansi932_crlf.dxf", "r12_ansi932_lf.dxf"));

// A TABLESTYLE class and a layer named TABLES do not hide the sections.
TEST(DxfReader, R2000FileKeepsItsEntities)
{
    auto dxf = load(TestPaths::fixture("dxf/r2000_lf.dxf"));
    const CDxfAccess &d = *dxf;
    // LINE CIRCLE TEXT; MTEXT and LWPOLYLINE skipped; INSERT BOX with its LINE
    // (its LWPOLYLINE skipped) and end marker; HATCH skipped.
    EXPECT_EQ(types(d.Entities()), (std::vector<int>{2, 3, 5, 11, 2, 31}));
    EXPECT_EQ(at<CDxfLine>(d, 0).GetLayerName(), "TABLES");
    const auto &text = at<CDxfText>(d, 2);
    EXPECT_EQ(text.m_text, std::string("\xC3\xBD\xC4"));
    EXPECT_EQ(text.m_hJustify, 1);
    EXPECT_EQ(text.m_vJustify, 2);
    EXPECT_DOUBLE_EQ(text.m_rotation, 90.0);
    expectPoint(text.m_align, 6, 5);
    expectPoint(at<CDxfLine>(d, 4).m_end, 32, 3);
    EXPECT_EQ(at<CDxfLine>(d, 4).GetColor(), 5);

    ASSERT_EQ(d.Layers().size(), 2u);
    EXPECT_EQ(d.Layers()[1]->GetLayerName(), "TABLES");
    EXPECT_EQ(d.Layers()[1]->GetColor(), 3);
    ASSERT_EQ(d.Blocks().size(), 3u);
    EXPECT_EQ(d.Blocks()[2]->m_name, "BOX");
    EXPECT_GT(d.SectionPosition(3), d.SectionPosition(2));
    EXPECT_GT(d.SectionPosition(2), d.SectionPosition(1));

    // Text at (5, 5), height 2, three characters, turned by 90 degrees:
    // corners (3, 5), (3, 11), (5, 11); the circle reaches 8..12 (and z -2..2);
    // the line 0..20 and the inserted line 32.
    expectPoint(d.GetMin(), 0, 0, -2);
    expectPoint(d.GetMax(), 32, 12, 2);
}

TEST(DxfReader, FileWithoutSectionsYieldsItsLines)
{
    auto dxf = load(TestPaths::fixture("dxf/entities_only.dxf"));
    EXPECT_EQ(types(dxf->Entities()), (std::vector<int>{2, 2}));
    expectPoint(dxf->GetMax(), 10, 5);
    expectPoint(dxf->GetMin(), 0, 0);
}

TEST(DxfReader, EmptyDrawingHasNoEntitiesAndNoExtents)
{
    auto dxf = load(TestPaths::fixture("dxf/empty_drawing.dxf"));
    EXPECT_EQ(dxf->GetEntityCount(), 0u);
    EXPECT_EQ(dxf->Layers().size(), 1u);
    EXPECT_FALSE(dxf->HasExtents());
    EXPECT_DOUBLE_EQ(dxf->GetMax().x, CDxfAccess::kInitialMax);
    EXPECT_DOUBLE_EQ(dxf->GetMin().y, CDxfAccess::kInitialMin);
}

TEST(DxfReader, NestedAndRecursiveBlocks)
{
    auto dxf = load(TestPaths::fixture("dxf/nested_blocks.dxf"));
    const CDxfAccess &d = *dxf;
    EXPECT_EQ(types(d.Entities()), (std::vector<int>{
                                       11, 11, 2, 31, 1, 31,  // OUTER holding INNER
                                       11, 2, 11, 31,         // SELF: its inner INSERT is not expanded
                                       11, 11, 1, 11, 31, 31, // PING -> PONG -> (PING not again)
                                       11, 11,                // NUL and a missing block
                                   }));
    // OUTER at (100, 100), base (5, 0); INNER at (7, 3), base (1, 1): the vectors add.
    expectPoint(at<CDxfLine>(d, 2).m_start, 102, 103);
    expectPoint(at<CDxfLine>(d, 2).m_end, 102, 104);
    expectPoint(at<CDxfPoint>(d, 4).m_point, 100, 100);
    expectPoint(at<CDxfPoint>(d, 12).m_point, 0, 1);
}

TEST(DxfReader, BlocksAreNotExpandedWithoutTheBlocksSection)
{
    auto dxf = std::make_unique<CDxfAccess>();
    dxf->OpenDxf(TestPaths::fixture("dxf/nested_blocks.dxf"));
    dxf->ReadDxf(0x1000);
    EXPECT_EQ(types(dxf->Entities()), (std::vector<int>{11, 11, 11, 11, 11}));
}

TEST(DxfReader, DamagedFilesKeepWhatWasReadBefore)
{
    struct Case {
        const char *file;
        std::vector<int> types;
    };
    const Case cases[] = {
        {"truncated.dxf", {2}},         // the CIRCLE cut off by the end is dropped
        {"missing_endsec.dxf", {2, 3}}, // the last LINE never ends
        {"bad_group_code.dxf", {2}},    // "-5" ends the section and drops its LINE
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto dxf = load(TestPaths::fixture(std::string("dxf/") + c.file));
        EXPECT_EQ(types(dxf->Entities()), c.types);
    }
}

TEST(DxfReader, MissingFileAndRefusedModes)
{
    CDxfAccess dxf;
    EXPECT_FALSE(dxf.OpenDxf("", CDxfAccess::kOpenRead));
    EXPECT_FALSE(dxf.OpenDxf(TestPaths::fixture("dxf/entities_only.dxf"), CDxfAccess::modeRead));
    EXPECT_FALSE(dxf.IsOpen());
    EXPECT_TRUE(dxf.OpenDxf("/nonexistent/figure.dxf", CDxfAccess::kOpenRead));
    EXPECT_FALSE(dxf.IsOpen());
    EXPECT_TRUE(dxf.ReadDxf(0x1111));
    EXPECT_EQ(dxf.GetEntityCount(), 0u);
    EXPECT_TRUE(dxf.CalcExtents());
    EXPECT_FALSE(dxf.HasExtents());
}

TEST(DxfReader, ReadGroupRules)
{
    CDxfAccess dxf;
    const std::string path = TestPaths::freshFolder("dxf") + "/g.dxf";
    // Blank-led code; trailing blanks kept; a minus sign and a letter are bad codes;
    // digits followed by junk; a last line without its line end keeps its last character.
    TestPaths::writeBytes(path, "  62\r\nABC  \r\n-1\r\nX\r\n7x\r\nY\r\nQ\r\nZ\r\n0\r\nEOF");
    dxf.OpenDxf(path);
    dxf.ReadGroup();
    EXPECT_EQ(dxf.CurrentGroup().code, 62);
    EXPECT_EQ(dxf.CurrentGroup().value, "ABC  ");
    dxf.ReadGroup();
    EXPECT_EQ(dxf.CurrentGroup().code, 9999);
    EXPECT_EQ(dxf.CurrentGroup().value, "ERR");
    dxf.ReadGroup();
    EXPECT_EQ(dxf.CurrentGroup().code, 7);
    EXPECT_EQ(dxf.CurrentGroup().value, "Y");
    dxf.ReadGroup();
    EXPECT_TRUE(dxf.AtEndGroup());
    dxf.ReadGroup();
    EXPECT_EQ(dxf.CurrentGroup().code, 0);
    EXPECT_EQ(dxf.CurrentGroup().value, "EOF");
    EXPECT_FALSE(dxf.AtEndGroup());
    dxf.ReadGroup();
    EXPECT_EQ(dxf.CurrentGroup().code, 9999);
    EXPECT_EQ(dxf.CurrentGroup().value, "EOF");
}

// A line of 300 characters is read as two lines: the pairing shifts and the
// rest of the line is a bad code that ends the section.
TEST(DxfReader, OverlongLineSplits)
{
    const std::string longText(300, 'a');
    auto dxf = loadText(groups({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                                {0, "TEXT"}, {1, longText.c_str()}, {40, "1"},
                                {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "EOF"}}));
    EXPECT_EQ(types(dxf->Entities()), (std::vector<int>{2}));
}

TEST(DxfReader, InsertMovesBlockByInsertionMinusBase)
{
    auto dxf = loadText(groups({{0, "SECTION"}, {2, "BLOCKS"},
                                {0, "BLOCK"}, {2, "B"}, {10, "1"}, {20, "1"}, {30, "5"},
                                {0, "LINE"}, {10, "1"}, {20, "1"}, {11, "1"}, {21, "2"},
                                {0, "TEXT"}, {10, "2"}, {20, "3"}, {40, "1"}, {1, "T"},
                                {0, "CIRCLE"}, {10, "4"}, {20, "4"}, {40, "1"},
                                {0, "ENDBLK"}, {0, "ENDSEC"},
                                {0, "SECTION"}, {2, "ENTITIES"},
                                {0, "INSERT"}, {2, "B"}, {10, "10"}, {20, "10"},
                                {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"},
                                {0, "ENDSEC"}, {0, "EOF"}}));
    const CDxfAccess &d = *dxf;
    ASSERT_EQ(types(d.Entities()), (std::vector<int>{11, 2, 5, 3, 31, 2}));
    expectPoint(at<CDxfLine>(d, 1).m_end, 10, 11);
    // A text without an alignment point moves with its block too.
    expectPoint(at<CDxfText>(d, 2).m_insert, 11, 12);
    expectPoint(at<CDxfCircle>(d, 3).m_centre, 13, 13);
    // The offset ends with the block.
    expectPoint(at<CDxfLine>(d, 5).m_end, 1, 0);
}

TEST(DxfReader, ExtentsRules)
{
    struct Case {
        const char *name;
        std::string text;
        DxfVec3 min, max;
    };
    const Case cases[] = {
        // Vertices of flag 16 only: the polyline counts as the origin.
        {"polyline of flag-16 vertices",
         groups({{0, "LINE"}, {10, "5"}, {20, "5"}, {11, "6"}, {21, "6"}, {0, "POLYLINE"}, {70, "0"},
                 {0, "VERTEX"}, {10, "9"}, {20, "9"}, {70, "16"}, {0, "SEQEND"}, {0, "EOF"}}),
         {0, 0, 0}, {6, 6, 0}},
        // 300 to 30 degrees passes 0 degrees: the +x extreme counts.
        {"arc across 0 degrees",
         groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "300"}, {51, "30"}, {0, "EOF"}}),
         {5, -10 * std::sin(60 * M_PI / 180), 0}, {10, 5, 0}},
        // 0 to 90 degrees: the +x and +y extremes (the start is at most 0.5).
        {"quarter arc",
         groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "90"}, {0, "EOF"}}),
         {0, 0, 0}, {2, 2, 0}},
        // 100 to 260 degrees: the -x extreme.
        {"left arc",
         groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "100"}, {51, "260"}, {0, "EOF"}}),
         {-1, std::sin(260 * M_PI / 180), 0}, {std::cos(100 * M_PI / 180), std::sin(100 * M_PI / 180), 0}},
        // A double-byte pair counts as one character: 2 characters of height 3.
        {"text width by characters",
         groups({{0, "TEXT"}, {10, "1"}, {20, "1"}, {40, "3"}, {41, "5"}, {1, "\x95\x5C" "a"}, {0, "EOF"}}),
         {1, 1, 0}, {7, 4, 0}},
        // A negative rotation turns the box too: -90 degrees puts it below.
        {"text turned by -90",
         groups({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "-90"}, {1, "ab"}, {0, "EOF"}}),
         {0, -2, 0}, {1, 0, 0}},
        // A linear dimension without points 15 and 16 does not reach the origin.
        {"dimension points",
         groups({{0, "DIMENSION"}, {2, "*D"}, {10, "50"}, {20, "40"}, {13, "30"}, {23, "40"},
                 {14, "50"}, {24, "45"}, {0, "EOF"}}),
         {30, 40, 0}, {50, 45, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dxf = loadText(c.text);
        // Arcs give no z candidate: only x and y are compared.
        EXPECT_NEAR(dxf->GetMin().x, c.min.x, 1e-9);
        EXPECT_NEAR(dxf->GetMin().y, c.min.y, 1e-9);
        EXPECT_NEAR(dxf->GetMax().x, c.max.x, 1e-9);
        EXPECT_NEAR(dxf->GetMax().y, c.max.y, 1e-9);
    }
}

TEST(DxfReader, TablesWithThreeLayers)
{
    auto dxf = loadText(groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"},
                                {0, "LAYER"}, {2, "A"}, {62, "1"}, {0, "LAYER"}, {2, "B"}, {6, "DOT"},
                                {0, "LAYER"}, {2, "C"}, {62, "256"}, {0, "ENDTAB"}, {0, "ENDSEC"},
                                {0, "EOF"}}));
    ASSERT_EQ(dxf->Layers().size(), 3u);
    EXPECT_EQ(dxf->Layers()[1]->GetLineType(), "DOT");
    EXPECT_EQ(dxf->Layers()[2]->GetColor(), 256);
}

TEST(DxfReader, DegToRadAndOddNumbers)
{
    EXPECT_DOUBLE_EQ(CDxfAccess::DegToRad(450), M_PI / 2);
    EXPECT_DOUBLE_EQ(CDxfAccess::DegToRad(-450), -M_PI / 2);
    EXPECT_DOUBLE_EQ(CDxfAccess::DegToRad(720), 2 * M_PI);
    EXPECT_TRUE(std::isfinite(CDxfAccess::DegToRad(1e300)));
    EXPECT_EQ(CDxfAccess::DegToRad(INFINITY), 0.0);

    // Numbers that are no finite values read as 0; exponents are read.
    auto dxf = loadText(groups({{0, "ARC"}, {10, "1e999"}, {20, "nan"}, {40, "1.5E+01"}, {50, "inf"},
                                {51, "  +90"}, {0, "EOF"}}));
    const auto &arc = at<CDxfArc>(*dxf, 0);
    EXPECT_EQ(arc.m_centre.x, 0.0);
    EXPECT_EQ(arc.m_centre.y, 0.0);
    EXPECT_EQ(arc.m_radius, 15.0);
    EXPECT_EQ(arc.m_startAngle, 0.0);
    EXPECT_EQ(arc.m_endAngle, 90.0);
}

// An entity that runs past the loop limit is dropped; the next one is read.
TEST(DxfReader, LoopLimitDropsRunawayEntity)
{
    std::string text = groups({{0, "LINE"}, {10, "0"}});
    for (int i = 0; i < CDxfAccess::kLoopLimit + 10; ++i)
        text += "999\nx\n";
    text += groups({{0, "CIRCLE"}, {40, "1"}, {0, "EOF"}});
    auto dxf = loadText(text);
    EXPECT_EQ(types(dxf->Entities()), (std::vector<int>{3}));
}

// Skipped entities with many groups do not end the section.
TEST(DxfReader, LongSkippedEntitiesKeepTheSection)
{
    std::string text = groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "HATCH"}});
    for (int i = 0; i < 60000; ++i)
        text += "10\n1\n20\n1\n";
    text += groups({{0, "LINE"}, {11, "1"}, {21, "1"}, {0, "ENDSEC"}, {0, "EOF"}});
    auto dxf = loadText(text);
    EXPECT_EQ(types(dxf->Entities()), (std::vector<int>{2}));
}

// A chain of 70 blocks each inserting the next is expanded 64 levels deep.
TEST(DxfReader, NestingDepthIsBounded)
{
    std::string text = groups({{0, "SECTION"}, {2, "BLOCKS"}});
    for (int i = 0; i < 70; ++i) {
        const std::string self = "B" + std::to_string(i);
        const std::string next = "B" + std::to_string(i + 1);
        text += groups({{0, "BLOCK"}, {2, self.c_str()}, {10, "0"}, {20, "0"},
                        {0, "POINT"}, {10, "0"}, {20, "0"},
                        {0, "INSERT"}, {2, next.c_str()}, {10, "1"}, {20, "0"}, {0, "ENDBLK"}});
    }
    text += groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "INSERT"}, {2, "B0"}, {10, "0"}, {20, "0"},
                    {0, "ENDSEC"}, {0, "EOF"}});
    auto dxf = loadText(text);
    size_t points = 0;
    for (const auto &e : dxf->Entities())
        points += e->m_type == kDxfPoint ? 1 : 0;
    EXPECT_EQ(points, static_cast<size_t>(CDxfAccess::kMaxBlockDepth));
    EXPECT_NEAR(dxf->GetMax().x, CDxfAccess::kMaxBlockDepth - 1, 1e-9);
}
