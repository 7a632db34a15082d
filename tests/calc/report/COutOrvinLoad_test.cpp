// The load chapter after the soil weights: earth pressure by every method,
// water pressure, uplift and surcharge, compared with hand-written report
// text, and its figures read back from the DXF files.
#include "DxfRead.h"
#include "ReportTestWrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using reporttest::J;
using namespace dxfread;

namespace {

// From the heading "土圧の計算" to the end of the load chapter.
std::string loadRegion(const std::string &bytes)
{
    const std::string start = J("@Title;Name=ＭＳ ゴシック;FontSize=10.0;Scale=1.0;ExternalLeading=5;LeftMargin=0;"
                                "UnderLine=0;Section=2;Text=土圧の計算;");
    const size_t from = bytes.find(start);
    if (from == std::string::npos)
        return std::string();
    size_t pos = from;
    while ((pos = bytes.find("\r\n@Title;", pos)) != std::string::npos) {
        const size_t end = bytes.find("\r\n", pos + 2);
        if (bytes.substr(pos, end - pos).find("Section=1;") != std::string::npos)
            return bytes.substr(from, pos + 2 - from);
        pos = end;
    }
    return bytes.substr(from);
}

std::vector<std::string> splitLines(const std::string &bytes)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        out.push_back(platform::sjis::toUtf8(bytes.substr(pos, end - pos)));
        pos = end + 2;
    }
    return out;
}

// The UTF-8 lines of the report of a design, its copies changed after the calculation.
std::vector<std::string> reportLines(void (*design)(CInputData &), const std::function<void(COutOrvin &)> &change,
                                     std::string *folder = nullptr)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(design, "load", change);
    if (folder)
        *folder = w.folder;
    return splitLines(w.bytes);
}

size_t indexOf(const std::vector<std::string> &ls, const std::string &utf8, size_t from = 0)
{
    for (size_t i = from; i < ls.size(); ++i)
        if (ls[i].find(utf8) != std::string::npos)
            return i;
    return ls.size();
}

std::vector<Entity> figure(const std::string &folder, const char *utf8Name, std::vector<double> *ext = nullptr)
{
    const std::string bytes = TestPaths::readBytes(folder + "/" + utf8Name);
    if (ext)
        *ext = extents(bytes);
    return readDxf(bytes);
}

struct Golden {
    void (*design)(CInputData &);
    const char *fixture;
};

const Golden kGoldens[] = {
    {reporttest::atRestSeismicActiveDesign, "mreport/load_rest_active_si.out"},
    {reporttest::coulombSeismicAtRestDesign, "mreport/load_coulomb_rest_conventional.out"},
    {reporttest::trialWedgeDesign, "mreport/load_wedge_si.out"},
};

class LoadChapterGolden : public ::testing::TestWithParam<Golden> {};

}

TEST_P(LoadChapterGolden, MatchesTheHandWrittenReport)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(GetParam().design, "golden");
    const std::string got = loadRegion(w.bytes);
    TestPaths::regenerateGolden(GetParam().fixture, got);
    const std::string golden = TestPaths::readBytes(TestPaths::fixture(GetParam().fixture));
    ASSERT_FALSE(golden.empty());
    const std::vector<std::string> gotLines = splitLines(got), wantLines = splitLines(golden);
    for (size_t i = 0; i < std::min(gotLines.size(), wantLines.size()); ++i)
        ASSERT_EQ(wantLines[i], gotLines[i]) << "line " << i + 1;
    EXPECT_EQ(wantLines.size(), gotLines.size());
    EXPECT_EQ(golden, got);
}

INSTANTIATE_TEST_SUITE_P(Designs, LoadChapterGolden, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden> &p) {
                             std::string name = p.param.fixture;
                             name = name.substr(name.find('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

TEST(LoadChapterFigures, ConvertedSoilOfASlopedFillOnTheVirtualBackFace)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(reporttest::coulombSeismicAtRestDesign, "fig");
    std::vector<double> ext;
    const std::vector<Entity> es = figure(w.folder, "ZuChap2_3-常時仮想背面1.dxf", &ext);
    ASSERT_FALSE(es.empty());
    EXPECT_EQ((std::vector<double>{0, 0, 1400, 1000}), ext);
    // b4 + b5 and the reach below, the face height and the soil triangle's
    // height on the right, the failure line's reach beyond the face on top.
    std::vector<std::string> t = texts(es);
    std::sort(t.begin(), t.end());
    EXPECT_EQ((std::vector<std::string>{"2.400", "3.244", "4.161", "5.800", "6.489", J("ω")}), t);
    // Ground: eight outline lines, the one slope segment and the base line.
    EXPECT_EQ(10u, lineList(es, "ATTR2").size());
    int arcs = 0;
    for (const Entity &e : es)
        arcs += e.kind == "ARC" && std::lround(e.num(51)) == 54; // ω = 54.34°
    EXPECT_EQ(1, arcs);
}

TEST(LoadChapterFigures, PressureDiagramScaleWaterAndSurchargeMark)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(reporttest::atRestSeismicActiveDesign, "fig");
    std::vector<double> ext;
    const std::vector<Entity> es = figure(w.folder, "ZuChap2_3Doatu-常時仮想背面1.dxf", &ext);
    ASSERT_FALSE(es.empty());
    EXPECT_EQ((std::vector<double>{0, 0, 1400, 900}), ext);
    for (const char *label : {"p1", "p2", "p3", "P1", "P2", "a1", "a2", "ｑ"})
        EXPECT_NE(nullptr, findText(es, J(label))) << label;

    // The ground's short base lines end 250 right of the heel: the diagram's axis.
    double axis = -1e9, base = 1e9;
    for (const auto &l : lineList(es, "ATTR2")) {
        axis = std::max({axis, l[0], l[2]});
        base = std::min({base, l[1], l[3]});
    }
    // With water the scale is 280 / p3: the bottom edge is 280 long.
    EXPECT_TRUE(hasLine(es, "0", axis, base, axis + 280, base));
    // The water level runs to the axis, between the top and the base.
    int waterLines = 0, arrows = 0;
    for (const auto &l : lineList(es, "0")) {
        waterLines += l[1] == l[3] && l[2] == axis && l[1] > base && l[0] < axis - 100;
        arrows += l[0] == l[2] && l[1] - l[3] == 60;
    }
    EXPECT_EQ(1, waterLines);
    EXPECT_EQ(6, arrows); // the surcharge mark's six arrows
}

TEST(LoadChapterFigures, PressureDiagramWithoutWater)
{
    // The reference design's second normal case has no water level.
    std::string folder;
    reportLines(reporttest::referenceDesign, {}, &folder);
    const std::vector<Entity> es = figure(folder, "ZuChap2_3Doatu-常時仮想背面2.dxf");
    ASSERT_FALSE(es.empty());
    std::vector<std::string> t = texts(es);
    std::sort(t.begin(), t.end());
    EXPECT_EQ((std::vector<std::string>{"P1", "a1", "p1", "p2", J("ｑ")}), t);
    double axis = -1e9, base = 1e9;
    for (const auto &l : lineList(es, "ATTR2")) {
        axis = std::max({axis, l[0], l[2]});
        base = std::min({base, l[1], l[3]});
    }
    // The scale is 280 / p2, and no level line runs to the axis.
    EXPECT_TRUE(hasLine(es, "0", axis, base, axis + 280, base));
    for (const auto &l : lineList(es, "0"))
        EXPECT_FALSE(l[1] == l[3] && l[2] == axis && l[1] > base && l[0] < axis - 100) << l[0] << " " << l[1];
}

TEST(LoadChapterFigures, WedgeWithAndWithoutTensionCrack)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(reporttest::trialWedgeDesign, "fig");
    std::vector<double> ext;
    // Seismic, with cohesion: the reach on top and the crack depth on the right.
    std::vector<Entity> es = figure(w.folder, "ZuChap2_3Wedge-仮想背面1.dxf", &ext);
    EXPECT_EQ((std::vector<double>{0, 0, 1400, 1000}), ext);
    std::vector<std::string> t = texts(es);
    std::sort(t.begin(), t.end());
    EXPECT_EQ((std::vector<std::string>{"0.962", "3.207", J("ω")}), t);
    // Normal, z = 0: no vertical dimension.
    es = figure(w.folder, "ZuChap2_3Wedge-常時仮想背面1.dxf");
    t = texts(es);
    std::sort(t.begin(), t.end());
    EXPECT_EQ((std::vector<std::string>{"3.281", J("ω")}), t);
    // Ground: eight outline lines, the level surface and the base line.
    EXPECT_EQ(10u, lineList(es, "ATTR2").size());
}

TEST(LoadChapterFigures, UpliftSchematic)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(reporttest::atRestSeismicActiveDesign, "fig");
    std::vector<double> ext;
    const std::vector<Entity> es = figure(w.folder, "ZuChap2_5.dxf", &ext);
    EXPECT_EQ((std::vector<double>{0, 0, 1400, 900}), ext);
    std::vector<std::string> t = texts(es);
    std::sort(t.begin(), t.end());
    EXPECT_EQ((std::vector<std::string>{"B", "hw1", "hw2"}), t);
    // The ground line runs from 100 left of the toe end to 150 right of the heel end.
    double left = 1e9, right = -1e9, base = 1e9;
    for (const auto &l : lineList(es, "ATTR2")) {
        left = std::min({left, l[0], l[2]});
        right = std::max({right, l[0], l[2]});
        base = std::min({base, l[1], l[3]});
    }
    const double toe = left + 100, heel = right - 150;
    EXPECT_TRUE(hasLine(es, "0", toe, base - 10, heel, base - 10));
    EXPECT_TRUE(hasLine(es, "0", toe, base - 110, toe, base - 10));
    EXPECT_TRUE(hasLine(es, "0", heel, base - 210, toe, base - 110));
    EXPECT_TRUE(hasLine(es, "0", heel, base - 10, heel, base - 210));
}

TEST(LoadChapterEdges, FaceWithoutMethodTableWithoutFrontAndUnusedThirdSurcharge)
{
    const std::vector<std::string> r = reportLines(reporttest::atRestSeismicActiveDesign, [](COutOrvin &o) {
        // The seismic case's wall face has no method; no front water in the
        // normal case; the seismic case carries only surcharge 3, which its
        // kind does not have.
        o.m_calcData.m_caseData[3].m_soilPressure[1].Clear();
        o.m_calcData.m_caseData[0].m_waterPressure.m_hasFront = 0;
        CCondition &seismic = o.m_inputData.m_condition[3];
        seismic.m_surcharge[0] = seismic.m_surcharge[1] = 0;
        seismic.m_surcharge[2] = 1;
    });
    const size_t seismicCase = indexOf(r, "Section=3;Text=地震時荷重ケース1(地震時1);", indexOf(r, "Text=土圧の計算;"));
    const size_t wall = indexOf(r, "Text=(2) たて壁に作用させる場合", seismicCase);
    ASSERT_LT(wall + 2, r.size());
    EXPECT_EQ("@f;", r[wall + 1]);
    EXPECT_NE(std::string::npos, r[wall + 2].find("Section=2;Text=水圧の計算;"));

    const size_t water = indexOf(r, "Column=4;8;42;12;12;Switch=4;");
    ASSERT_LT(water + 4, r.size());
    EXPECT_EQ(0u, r[water + 3].find("4;背面@c;"));
    EXPECT_EQ("@Chart_End;", r[water + 4]);

    const size_t surcharge = indexOf(r, "Section=2;Text=載荷重の計算;");
    const size_t seismicLoads = indexOf(r, "Section=3;Text=地震時荷重ケース1(地震時1);", surcharge);
    ASSERT_LT(seismicLoads + 1, r.size());
    EXPECT_NE(std::string::npos, r[seismicLoads + 1].find("LeftMargin=12;UnderLine=0;Text=載荷重を考慮しない"));
}

TEST(LoadChapterEdges, CaseWithoutWaterLevelBesideOneWithWater)
{
    const std::vector<std::string> r = reportLines(reporttest::referenceDesign, {});
    for (const char *section : {"Text=水圧の計算;", "Text=揚圧力の計算;"}) {
        const size_t head = indexOf(r, section);
        const size_t second = indexOf(r, "Section=3;Text=常時荷重ケース2(常時2);", head);
        ASSERT_LT(second + 1, r.size()) << section;
        EXPECT_NE(std::string::npos, r[second + 1].find("LeftMargin=12;UnderLine=0;Text=水位を考慮しない")) << section;
    }
}

TEST(LoadChapterEdges, NumbersThatAreNotFiniteAndAZeroFootIntensity)
{
    std::string folder;
    const std::vector<std::string> r = reportLines(
        reporttest::atRestSeismicActiveDesign,
        [](COutOrvin &o) {
            CSoilStrength &s = o.m_calcData.m_caseData[0].m_soilPressure[0].m_rest->m_strength;
            s.m_pTop = std::numeric_limits<double>::quiet_NaN();
            s.m_upperForce = std::numeric_limits<double>::infinity();
            // The diagram's scale divides by p3.
            o.m_calcData.m_caseData[0].m_soilPressure[1].m_rest->m_strength.m_pBottom = 0;
        },
        &folder);
    EXPECT_LT(indexOf(r, "4;p@_{1}@c; 0.500×   1.74@l;  ----@r;"), r.size());
    EXPECT_LT(indexOf(r, "4;P@_{1}@c; (  ----+ 19.77)×2.100×0.5@l;3.229@r; ----@r;"), r.size());
    for (const std::string &l : r) {
        EXPECT_EQ(std::string::npos, l.find("nan")) << l;
        EXPECT_EQ(std::string::npos, l.find("inf")) << l;
    }
    // The diagram with a top intensity that is not a number is still drawn.
    EXPECT_NE(nullptr, findText(figure(folder, "ZuChap2_3Doatu-常時仮想背面1.dxf"), "p1"));
    // A zero intensity at the foot leaves the diagram on its axis.
    const std::vector<Entity> es = figure(folder, "ZuChap2_3Doatu-たて壁作用1.dxf");
    ASSERT_FALSE(es.empty());
    EXPECT_NE(nullptr, findText(es, "p3"));
}

namespace {

void withoutFrontInertia(CInputData &in)
{
    reporttest::atRestSeismicActiveDesign(in);
    in.m_calcCondition.m_frontInertia = 0;
}

}

TEST(LoadChapterEdges, SoilCentroidHeightShowsTheWeightItIsDividedBy)
{
    // Without the front soil's inertia the centroid height is ΣMy over the
    // weight without the front soil: the fraction shows that weight.
    const reporttest::WrittenReport w = reporttest::writeDesignReport(withoutFrontInertia, "centroid");
    const std::vector<std::string> r = splitLines(w.bytes);
    for (int k : {0, 3}) {
        const CSoilWeight &soil = w.calcData.m_caseData[k].m_soilWeight;
        ASSERT_GT(soil.m_inertiaWeight, 0);
        ASSERT_LT(soil.m_inertiaWeight, soil.m_weight);
        char line[200];
        std::snprintf(line, sizeof line, "Y = @frac{ΣM_{Y}}{ΣW} = @frac{%8.3f}{%8.3f} = %6.3f (m)", soil.m_my + 1e-10,
                      soil.m_inertiaWeight + 1e-10, soil.m_centroid.m_y + 1e-10);
        EXPECT_LT(indexOf(r, line), r.size()) << line;
        EXPECT_NEAR(soil.m_my / soil.m_inertiaWeight, soil.m_centroid.m_y, 1e-9);
    }
}

namespace {

void wallWithoutBackBatter(CInputData &in)
{
    reporttest::atRestSeismicActiveDesign(in);
    in.m_shape.m_b3 = 0.8;
    in.m_shape.m_b4 = 0;
}

void waterUpToTheTop(CInputData &in)
{
    reporttest::atRestSeismicActiveDesign(in);
    in.m_water.m_level[CWater::BackDepthNormal][0] = in.m_shape.m_H1;
}

void seismicCaseWithoutWater(CInputData &in)
{
    reporttest::atRestSeismicActiveDesign(in);
    in.m_condition[3].m_waterCase = 0;
}

std::vector<std::string> sortedTexts(const std::vector<Entity> &es)
{
    std::vector<std::string> t = texts(es);
    std::sort(t.begin(), t.end());
    return t;
}

}

TEST(LoadChapterFigures, ConvertedSoilDimensionsByFillAndFace)
{
    // Horizontal fill, virtual back face: b4 + b5, the reach and H1.
    reporttest::WrittenReport w = reporttest::writeDesignReport(reporttest::atRestSeismicActiveDesign, "fig");
    EXPECT_EQ((std::vector<std::string>{"2.400", "4.600", "4.600", J("ω")}),
              sortedTexts(figure(w.folder, "ZuChap2_3-常時仮想背面1.dxf")));

    // Without a back batter the bottom dimension starts at the back foot and shows b5.
    w = reporttest::writeDesignReport(wallWithoutBackBatter, "fig");
    const std::vector<std::string> t = sortedTexts(figure(w.folder, "ZuChap2_3-常時仮想背面1.dxf"));
    EXPECT_TRUE(contains(t, "2.000"));
    EXPECT_FALSE(contains(t, "2.400"));

    // Three-part fill, wall face, failure line beyond the second slope: the
    // surface has six points and ends level at H1 + y1 + y2; the fill's four
    // stretches and the rest up to the failure line stand on top.
    w = reporttest::writeDesignReport(reporttest::threePartFillDesign, "fig");
    const std::vector<Entity> es = figure(w.folder, "ZuChap2_3-たて壁作用1.dxf");
    const auto ground = lineList(es, "ATTR2");
    EXPECT_EQ(8u + 5u + 1u, ground.size());
    double top = -1e9;
    for (const auto &l : ground)
        top = std::max({top, l[1], l[3]});
    int level = 0;
    for (const auto &l : ground)
        level += l[1] == top && l[3] == top;
    EXPECT_EQ(1, level);
    const std::vector<std::string> wall = sortedTexts(es);
    EXPECT_EQ(12u, wall.size()); // three bottom, three right, five top dimensions and "ω"
    // x1, x3, y1, y2 and the two block widths below.
    EXPECT_EQ(6, std::count(wall.begin(), wall.end(), "0.500"));
    EXPECT_EQ(2, std::count(wall.begin(), wall.end(), "1.000")); // x2 and x4
    EXPECT_TRUE(contains(wall, "4.000"));                        // H2
}

TEST(LoadChapterFigures, PressureDiagramBelowWaterOnly)
{
    // Water up to the wall top: a1 = 0, only the lower trapezoid and a2.
    const reporttest::WrittenReport w = reporttest::writeDesignReport(waterUpToTheTop, "fig");
    const std::vector<std::string> t = sortedTexts(figure(w.folder, "ZuChap2_3Doatu-常時仮想背面1.dxf"));
    EXPECT_EQ((std::vector<std::string>{"P2", "a2", "p2", "p3", J("ｑ")}), t);
}

TEST(LoadChapterEdges, SeismicActiveWithoutWaterAndSurchargeWithoutConversion)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(seismicCaseWithoutWater, "edge");
    const std::vector<std::string> r = splitLines(w.bytes);
    const size_t seismic = indexOf(r, "Section=3;Text=地震時荷重ケース1(地震時1);", indexOf(r, "Text=土圧の計算;"));
    const size_t end = indexOf(r, "Section=2;Text=水圧の計算;", seismic);
    ASSERT_LT(end, r.size());
    const std::vector<std::string> part(r.begin() + seismic, r.begin() + end);
    EXPECT_EQ(part.size(), indexOf(part, "水中の見かけの水平震度"));
    EXPECT_EQ(part.size(), indexOf(part, "水中の地震時合成角"));
    EXPECT_EQ(part.size(), indexOf(part, "Ｋ_{AE2}"));
    EXPECT_EQ(part.size(), indexOf(part, "水位以上"));
    EXPECT_LT(indexOf(part, "Ｋ_{AE1}"), part.size());
    // No water at the face: the intensity rows carry no blank and no p2'.
    EXPECT_LT(indexOf(part, "4;p@_{E1}@c;"), part.size());
    EXPECT_EQ(part.size(), indexOf(part, "p@_{E2}'"));

    // The reference design's surcharges are live loads, never converted.
    const std::vector<std::string> ref = reportLines(reporttest::referenceDesign, {});
    const size_t first = indexOf(ref, "Text=(1) 仮想背面に作用させる場合", indexOf(ref, "Text=土圧の計算;"));
    const size_t none = indexOf(ref, "Text=換算する上載荷重はない", first);
    ASSERT_LT(none + 1, ref.size());
    EXPECT_NE(std::string::npos, ref[none + 1].find("LeftMargin=12;UnderLine=0;Text=ｑ=   0.00 kN/m@^{2}"));
    // Without water and seismic coefficients: p1 and p2, and the one resultant P1.
    const size_t second = indexOf(ref, "Section=3;Text=常時荷重ケース2(常時2);", first);
    const size_t table = indexOf(ref, "Column=3;6;66;14;Switch=4;", second);
    ASSERT_LT(table + 5, ref.size());
    EXPECT_EQ(0u, ref[table + 3].find("4;p@_{1}@c;"));
    EXPECT_EQ(0u, ref[table + 4].find("4;p@_{2}@c;"));
    EXPECT_EQ("@Chart_End;", ref[table + 5]);
    const size_t forces = indexOf(ref, "Column=4;6;52;14;14;Switch=4;", table);
    ASSERT_LT(forces + 4, ref.size());
    EXPECT_EQ(0u, ref[forces + 3].find("4;P@_{1}@c;"));
    EXPECT_EQ("@Chart_End;", ref[forces + 4]);
}

namespace {

void coulombWithTheAngleEntered(CInputData &in)
{
    reporttest::atRestSeismicActiveDesign(in);
    in.m_soilData.m_normalMethod = 1;
    in.m_soilData.m_angleSource = 0;
}

}

TEST(LoadChapterEdges, CoulombWithTheAngleEnteredAndAWedgeOfNoKind)
{
    const std::vector<std::string> r = reportLines(coulombWithTheAngleEntered, {});
    const size_t face = indexOf(r, "Text=(1) 仮想背面に作用させる場合", indexOf(r, "Text=土圧の計算;"));
    ASSERT_LT(face + 5, r.size());
    // No derivation of the angle: the figure, then the entered angle.
    EXPECT_EQ(0u, r[face + 1].find("@Grap=ZuChap2_3-常時仮想背面1.dxf;Width=20;LeftMargin=4;"));
    EXPECT_NE(std::string::npos, r[face + 2].find("LeftMargin=8;UnderLine=0;Text=ここに、"));
    EXPECT_NE(std::string::npos, r[face + 3].find("Text=背面土砂の主働崩壊角(常時)                  ω  =  45°"));
    EXPECT_NE(std::string::npos, r[face + 4].find("LeftMargin=8;UnderLine=0;Text=上載荷重"));
    const size_t seismic = indexOf(r, "Section=3;Text=地震時荷重ケース1(地震時1);", face);
    ASSERT_LT(seismic, r.size());
    for (size_t i = face; i < seismic; ++i)
        EXPECT_EQ(std::string::npos, r[i].find("UnderLine=0;Text=主働崩壊角")) << i;
    // The Coulomb coefficient follows the converted surcharge's page break.
    const size_t coefficient = indexOf(r, "LeftMargin=8;UnderLine=0;Text=土圧係数", face);
    ASSERT_LT(coefficient, seismic);
    EXPECT_EQ("@f;", r[coefficient - 1]);

    // A wedge of no known kind shows its table only, then the face's page break.
    const std::vector<std::string> w = reportLines(reporttest::trialWedgeDesign, [](COutOrvin &o) {
        o.m_calcData.m_caseData[0].m_soilPressure[0].m_tryWedge->m_type = 0;
    });
    const size_t table = indexOf(w, "Column=4;14;14;14;14;Switch=4;");
    ASSERT_LT(table + 6, w.size());
    EXPECT_EQ("@Chart_End;", w[table + 4]);
    EXPECT_EQ("@f;", w[table + 5]);
    EXPECT_NE(std::string::npos, w[table + 6].find("Text=(2) たて壁に作用させる場合"));
}
