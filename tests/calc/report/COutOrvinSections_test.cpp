// The branches of the chapter 3 and 4 writers that the golden sources do
// not take: reaction types, shear positions, missing parts, numbering, the
// chart's single showing, values that cannot be printed, the box figure.
#include "ReportGolden.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

using namespace reportgolden;

namespace {

// Besides standing for unprintable results, this is what DxfEntity::num returns for an absent
// group.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The report is written in Shift-JIS. Converting it to UTF-8 lets the tests search it with the
// literals of this source file.
std::string written(COutOrvin &o, const std::function<void(COutOrvin &)> &write, std::string *folder = nullptr)
{
    return platform::sjis::toUtf8(writeWith(o, write, folder));
}

bool has(const std::string &text, const char *utf8)
{
    return text.find(utf8) != std::string::npos;
}

int count(const std::string &text, const char *utf8)
{
    int n = 0;
    for (size_t pos = text.find(utf8); pos != std::string::npos; pos = text.find(utf8, pos + 1))
        ++n;
    return n;
}

// A toe or heel section with every value set to something printable.
template <class Slab> Slab slab(int section, int type)
{
    // Members not set here keep what the constructor gives them. The shear distance equals the
    // overhang to match shear position 0, so a test that moves the shear section has to change
    // both.
    Slab s;
    s.m_section = section;
    s.m_reactionType = type;
    s.m_hasWeight = 1;
    s.m_hasUplift = 1;
    s.m_shearPosition = 0;
    s.m_baseWidth = 4;
    s.m_thickness = 0.6;
    s.m_overhang = 2.5;
    s.m_shearDistance = 2.5;
    s.m_rodData.m_diameter = 16;
    s.m_rodData.m_spacing = 250;
    return s;
}

}

TEST(ToeSection, ReactionTypesAtTheBoxAndAtTheWallRoot)
{
    // The same object serves all rows, while the toe is built anew for each one. None of the rows
    // uses section 3, so the plate chart does not come into play.
    COutOrvin o;
    const struct {
        // Section 1 is the one at the box and section 2 the one at the wall root. The fragments
        // tell two notations apart: equations write q_{1}, while the lists of values write q@_{1}.
        // An absent fragment in one notation says nothing about the other.
        int section, type;
        std::vector<const char *> present, absent;
    } cases[] = {
        // No reaction under the toe.
        {1, 3, {"つま先版には地盤反力は作用しない。", "M_{q} =  0.00 kN･m", "S_{q} =    0.00 kN"},
         {"地盤反力による", "地盤反力を等分布荷重に換算する。"}},
        {2, 3, {}, {"地盤反力", "l_{3}"}},
        // The box method: no conversion, the uniform moment.
        {1, 6, {"M_{q} = q･l_{2}･@frac{l_{2}}{2} = ", "底版に作用する地盤反力度"}, {"地盤反力を等分布荷重に換算する。", "q_{3}", "Q_{ }"}},
        {2, 6, {"M_{q} = q･b_{1}･@frac{b_{1}}{2} = ", "S_{q} = q･b_{1} = "}, {"l_{3} = @frac", "Q@_{ }"}},
        // A reaction triangle within the toe.
        {1, 4, {"Q_{ } = @frac{q_{1}x}{2}", "q_{4} = @frac{Q}{b_{1}}"}, {"q_{3} =", "つま先版たて壁付け根での地盤反力度   "}},
        {2, 4, {"M_{q} = Q･l_{3} = ", "つま先版に作用する地盤反力"}, {"l_{3} = @frac", "q@_{1}", "q@_{3}"}},
        {1, 2, {"q_{3} = @frac{q_{2}(x-B+b_{1})}{x}", "Q_{ } = @frac{q_{3}(x-B+b_{1})}{2}", "かかと版先端での地盤反力度"}, {}},
        {2, 2, {"l_{3} = @frac{x-B+b_{1}}{3}", "地盤反力の作用幅"}, {"q@_{3}      ="}},
        {1, 5, {"q_{3} = @frac{q_{1}(B-b_{1})+q_{2}･b_{1}}{B}"}, {}},
        {2, 5, {"l_{3} = @frac{q_{3}+2q_{1}}{3(q_{1}+q_{3})}b_{1}"}, {}},
    };
    for (const auto &c : cases) {
        // A failed expectation prints just the fragment, so the trace adds which row it belongs
        // to.
        SCOPED_TRACE(testing::Message() << "section " << c.section << " type " << c.type);
        CFront toe = slab<CFront>(c.section, c.type);
        const std::string text = written(o, [&](COutOrvin &r) { r.WriteToeSection(toe, 0); });
        for (const char *p : c.present)
            EXPECT_TRUE(has(text, p)) << p;
        for (const char *a : c.absent)
            EXPECT_FALSE(has(text, a)) << a;
    }
}

TEST(HeelSection, ReactionTypesAtTheBoxAndAtTheWallRoot)
{
    // The type numbers are shared with the toe but mirror it at the ends. Type 3 leaves the toe
    // unloaded and gives the heel a triangle q_{2}x/2; type 4 leaves the heel unloaded and gives
    // the toe q_{1}x/2. Type 6 is uniform for both.
    COutOrvin o;
    const struct {
        int section, type;
        // The fragment ending in \r matches only where a carriage return directly follows the
        // symbol, so the same text with a value after it would not count as a match.
        std::vector<const char *> present, absent;
    } cases[] = {
        {1, 4, {"かかと版には地盤反力は作用しない。", "M_{q} =  0.00 kN･m"}, {"地盤反力による"}},
        {2, 4, {}, {"地盤反力"}},
        {1, 0, {"q_{3} = @frac{q_{1}･b_{2}+q_{2}(B-b_{2})}{B}", "Q_{ } = @frac{(q_{2}+q_{3})b_{2}}{2}", "q_{4} = @frac{Q}{b_{2}}"}, {}},
        {1, 1, {"q_{3} = @frac{q_{1}(x-B+b_{2})}{x}", "Q_{ } = @frac{q_{3}(x-B+b_{2})}{2}"}, {}},
        {1, 2, {"q_{3} = @frac{q_{2}･(x-b_{2})}{x}"}, {}},
        {1, 3, {"Q_{ } = @frac{q_{2}x}{2}"}, {"かかと版たて壁付け根での地盤反力度              q@_{3}\r"}},
        {2, 1, {"l_{3} = @frac{x-B+b_{2}}{3}", "地盤反力の作用位置"}, {}},
        {2, 3, {"l_{3} = b_{2}-@frac{x}{3}", "地盤反力の作用幅"}, {}},
        {2, 6, {"M_{q} = q･b_{2}･@frac{b_{2}}{2}", "S_{q} = q･b_{2} = "}, {"l_{3}", "地盤反力の作用位置"}},
        {2, 0, {"l_{3} = @frac{2q_{2}+q_{3}}{3(q_{2}+q_{3})}b_{2}", "l_{4} = @frac{2H_{w1}･γ_{w}+u_{3}}"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "section " << c.section << " type " << c.type);
        CHeel heel = slab<CHeel>(c.section, c.type);
        const std::string text = written(o, [&](COutOrvin &r) { r.WriteHeelSection(heel, 0); });
        for (const char *p : c.present)
            EXPECT_TRUE(has(text, p)) << p;
        for (const char *a : c.absent)
            EXPECT_FALSE(has(text, a)) << a;
    }
}

TEST(ToeSection, ShearSectionAtHalfTheSlabAndMissingParts)
{
    COutOrvin o;
    CFront toe = slab<CFront>(1, 0);
    toe.m_shearPosition = 1;
    // This is the overhang less half the thickness, 2.5 - 0.6 / 2 = 2.2. The shear equations must
    // show it as l_{2}' in place of l_{2}.
    toe.m_shearDistance = 2.2;
    std::string text = written(o, [&](COutOrvin &r) { r.WriteToeSection(toe, 1); });
    EXPECT_TRUE(has(text, "Text=(1) 樋門本体付け根"));
    EXPECT_TRUE(has(text, "せん断力は付け根からC/2(Cは底版の厚さ)離れた位置で求める。"));
    EXPECT_TRUE(has(text, "S_{w} = C･l_{2}'･γ_{c} = 0.600×2.200×"));
    EXPECT_TRUE(has(text, "S_{q} = q_{4}･l_{2}' = "));
    EXPECT_TRUE(has(text, "S_{u} = u_{4}･l_{2}' = "));
    EXPECT_TRUE(has(text, "l@_{2}'      = 2.200 m"));

    // With both flags off, the titles and equations of these loads must disappear, not print with
    // zero values. Passing 0 as the last argument also drops the section heading, which is why it
    // is expected to be absent.
    toe.m_hasWeight = 0;
    toe.m_hasUplift = 0;
    text = written(o, [&](COutOrvin &r) { r.WriteToeSection(toe, 0); });
    EXPECT_FALSE(has(text, "樋門本体付け根"));
    EXPECT_FALSE(has(text, "自重による"));
    EXPECT_FALSE(has(text, "揚圧力"));
    EXPECT_FALSE(has(text, "RemainLine=26"));
}

TEST(SlabSections, ThePlateChartFollowsOnlyTheFirstPlateSection)
{
    COutOrvin o;
    // Section 3 is the plate design, the kind of section that brings the chart with it.
    CHeel heel = slab<CHeel>(3, 0);
    heel.m_heelLength = 2.5;
    heel.m_overhang = 2.5; // l2 equal to b: b is the short side
    CFront toe = slab<CFront>(3, 0);
    // A heel comes first, so the chart is tied to the first plate section of either kind. The toe
    // and the repeated heel then show that the flag on the report object holds across both
    // writers.
    const std::string bytes = writeWith(o, [&](COutOrvin &r) {
        r.WriteHeelSection(heel, 1);
        r.WriteToeSection(toe, 1);
        r.WriteHeelSection(heel, 1);
    });
    const std::vector<std::string> lines = splitLines(bytes);
    int charts = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // rfind with position 0 can match only at the start of the line, so this is a test for the
        // prefix.
        if (lines[i].rfind("@Grap=Graph.bmp;", 0) != 0)
            continue;
        ++charts;
        // After a heel section the chart follows one page break.
        ASSERT_GT(i, 0u);
        EXPECT_EQ("@f;", lines[i - 1]);
        EXPECT_NE("@f;", lines[i - 2]);
    }
    EXPECT_EQ(1, charts);
    EXPECT_TRUE(o.m_chartShown);
    // Each of the three sections still writes its own plate equation; the chart alone is left out
    // after the first.
    EXPECT_EQ(3, count(platform::sjis::toUtf8(bytes), "M_{x1} = "));
    EXPECT_TRUE(anyLine(bytes, "かかと版の短辺の長さ(=b@_{2})"));
}

TEST(WallSection, WaterWithTheFrontWaterAndTheSectionHeadings)
{
    COutOrvin o;
    CTatekabe wall;
    wall.m_section = 1;
    wall.m_rodData.m_diameter = 19;
    wall.m_rodData.m_spacing = 250;
    wall.m_hasWater = 1;
    wall.m_useFrontWater = 1;
    wall.m_slabThickness = 0.6;
    // Both pressure modes are run because each has its own water equation: mode 0 takes the
    // pressure as uniform, mode 1 divides by twice the wall height.
    for (int mode : {0, 1}) {
        wall.m_rootPressureMode = mode;
        // Has to be set again in each pass, since the end of the loop body leaves 0.3 behind. At
        // 1.2 the front water stands 0.6 above the slab thickness, so it enters the equation.
        wall.m_frontDepth = 1.2;
        std::string text = written(o, [&](COutOrvin &r) { r.WriteWallSection(wall, 1); });
        EXPECT_TRUE(has(text, "Text=(1) 樋門本体付け根"));
        EXPECT_TRUE(has(text, mode == 0 ? "P_{w} = γ_{w}(a_{2}'-H_{w2}+C)l_{1} = "
                                        : "P_{w} = @frac{γ_{w}@{a_{2}'^{2}-(H_{w2}-C)^{2}@}}{2h}l_{1} = "))
            << mode;
        EXPECT_TRUE(has(text, "前面水位                                        H@_{w2}      =  1.200 m"));
        EXPECT_TRUE(has(text, "底版の厚さ                                      C@_{  }      =  0.600 m"));
        // Front water below the slab top takes nothing off: the equation
        // without it, as the water load was computed.
        wall.m_frontDepth = 0.3;
        text = written(o, [&](COutOrvin &r) { r.WriteWallSection(wall, 1); });
        EXPECT_TRUE(has(text, mode == 0 ? "P_{w} = γ_{w}･a_{2}'･l_{1} = " : "P_{w} = @frac{γ_{w}･a_{2}'^{2}}{2h}l_{1} = "))
            << mode;
        // Both notations are checked, so H_{w2} must be gone from the equation and from the list
        // of values.
        EXPECT_FALSE(has(text, "H_{w2}")) << mode;
        EXPECT_FALSE(has(text, "H@_{w2}")) << mode;
    }
    // Another root-pressure mode: nothing after the bar sentence.
    wall.m_rootPressureMode = 2;
    // m_hasWater is still 1 here, so the missing water text is due to the mode and not to the
    // flag.
    std::string text = written(o, [&](COutOrvin &r) { r.WriteWallSection(wall, 0); });
    EXPECT_FALSE(has(text, "土圧"));
    EXPECT_FALSE(has(text, "水圧"));
    wall.m_section = 2;
    // The last argument switches the numbering on, while the number itself comes from m_section:
    // the same argument 1 gave (1) above and gives (2) here.
    text = written(o, [&](COutOrvin &r) { r.WriteWallSection(wall, 1); });
    EXPECT_TRUE(has(text, "Text=(2) 底版付け根"));
    EXPECT_TRUE(has(text, "Text=鉛直方向の鉄筋はD19 ctc250 の配置とする。"));
}

TEST(MemberCases, PageBreaksBetweenCasesAndBeforeTheHeelAtTheWallRoot)
{
    COutOrvin o;
    o.m_inputData.m_caseCount[0] = 2;
    o.m_inputData.m_caseCount[1] = 1;
    o.m_inputData.m_calcCondition.m_sectionScope = 1;
    o.m_inputData.m_shape.m_b1 = 1.0;
    // Two normal cases at 0 and 1 and the first seismic case at 3; index 2 is an unused normal
    // slot and stays as constructed.
    for (int k : {0, 1, 3}) {
        CCaseData &c = o.m_calcData.m_caseData[k];
        c.m_tatekabe[0].m_section = 1;
        c.m_tatekabe[1].m_section = 2;
        c.m_tatekabe[0].m_computed = c.m_tatekabe[1].m_computed = 1;
        c.m_front[0] = slab<CFront>(1, 0);
        c.m_front[1] = slab<CFront>(2, 0);
        c.m_heel[0] = slab<CHeel>(1, 0);
        c.m_heel[1] = slab<CHeel>(2, 0);
    }
    const std::vector<std::string> lines = splitLines(writeWith(o, [](COutOrvin &r) { r.WriteMemberCases(); }));
    std::vector<std::string> headings;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string l = platform::sjis::toUtf8(lines[i]);
        if (l.find("Section=2;") != std::string::npos || l.find("Text=(2) たて壁付け根") != std::string::npos)
            headings.push_back(i == 0 ? std::string() : platform::sjis::toUtf8(lines[i - 1]));
    }
    // Before the second normal case, before the seismic group and before
    // each heel at the wall root a page break; the first case follows the
    // chapter directly; the toe at the wall root follows its box section,
    // which ends in a page break.
    ASSERT_EQ(9u, headings.size());
    EXPECT_NE("@f;", headings[0]);
    for (size_t i = 1; i < headings.size(); ++i)
        EXPECT_EQ("@f;", headings[i]) << i;
    // The wall section at the base slab is counted on its own, once per case, because no page
    // break is expected before it. The comparison yields a bool that adds 0 or 1.
    int wallRoots = 0;
    for (const std::string &l : lines)
        wallRoots += platform::sjis::toUtf8(l).find("Text=(2) 底版付け根") != std::string::npos;
    EXPECT_EQ(3, wallRoots);
}

TEST(StabilityChapter, SubHeadingNumbersByTheMethodAndTheCheck)
{
    // Switching the check off removes one earlier heading, so the later numbers drop by one, as
    // from (5) to (4) with method 0. Method 2 adds a heading after the resultant, and box is null
    // where that heading must not appear. A column count of 0 means that no summary table is
    // expected.
    const struct {
        int method, check;
        const char *overhang, *box;
        int summaryColumns;
    } cases[] = {
        {0, 1, "(5) 底版中央に作用する合力", nullptr, 6}, {0, 0, "(4) 底版中央に作用する合力", nullptr, 0},
        {1, 1, "(4) 底版中央に作用する合力", nullptr, 5}, {1, 0, "(3) 底版中央に作用する合力", nullptr, 0},
        {2, 1, "(4) 底版中央に作用する合力", "(5) 地盤反力の算出", 5}, {2, 0, "(3) 底版中央に作用する合力", "(4) 地盤反力の算出", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " check " << c.check);
        // A new object for each row, so no state from one method or check setting carries into the
        // next.
        COutOrvin o;
        o.m_inputData.m_caseCount[0] = 1;
        o.m_inputData.m_caseCount[1] = 0;
        o.m_inputData.m_subgradeReaction.m_method = c.method;
        o.m_inputData.m_allow.m_checkStability = c.check;
        const std::string text = written(o, [](COutOrvin &r) { r.WriteStability(); });
        EXPECT_TRUE(has(text, c.overhang));
        // The title is searched without its number first, so a wrongly numbered heading cannot
        // pass as an absent one.
        EXPECT_EQ(c.box != nullptr, has(text, "地盤反力の算出"));
        if (c.box) {
            EXPECT_TRUE(has(text, c.box));
        }
        EXPECT_EQ(c.method == 0, has(text, c.check ? "(4) 地盤支持力に対する検討" : "(3) 地盤反力度"));
        EXPECT_EQ(c.check != 0, has(text, "安定照査結果一覧表"));
        if (c.summaryColumns) {
            // The first figure is the number of columns and the rest are their widths. Method 0
            // has six, 8, 20, 18, 15, 20 and 6; the other methods lack the second 20.
            EXPECT_TRUE(has(text, c.summaryColumns == 6 ? "Column=6;8;20;18;15;20;6;" : "Column=5;8;20;18;15;6;"));
        }
        // Without seismic cases the summary has no seismic cell.
        EXPECT_FALSE(has(text, "地震時@c"));
    }
}

TEST(UnprintableValues, ShowAsDashesAndFailTheirChecks)
{
    // A sliding factor and stresses that are not numbers (a section
    // without steel divides 0 by 0): dashes in place of "nan", and the
    // checks fail instead of passing.
    COutOrvin o;
    o.m_unitString.ToReportForm();
    o.m_inputData.m_caseCount[0] = 1;
    o.m_inputData.m_caseCount[1] = 0;
    o.m_inputData.m_allow.m_checkStability = 1;
    o.m_inputData.m_subgradeReaction.m_method = 1;
    o.m_inputData.m_shape.m_b1 = 0;
    CCaseData &c = o.m_calcData.m_caseData[0];
    c.m_stable.m_slidingBase = 0;
    // Every ordered comparison with NaN is false. A check that looks for failure with fs < fsa
    // would therefore let this value through, while one that requires fs >= fsa rejects it.
    c.m_stable.m_fs = NaN;
    c.m_stable.m_fsa = 1.5;
    // Infinity compares normally and exceeds 0.5 by itself; what it tests is the printing, which
    // must give dashes and not "inf".
    c.m_stable.m_e = std::numeric_limits<double>::infinity();
    c.m_stable.m_ea = 0.5;
    c.m_tatekabe[0].m_computed = 1;
    c.m_heel[0].m_section = 1;
    c.m_tatekabe[0].m_stress.m_sigmaS = NaN;
    c.m_tatekabe[0].m_stress.m_sigmaSA = 180;
    c.m_heel[0].m_stress.m_tau = NaN;
    c.m_heel[0].m_stress.m_tauA = 0.39;
    const std::string text = written(o, [](COutOrvin &r) {
        r.WriteStability();
        r.WriteStressTable(r.m_calcData.m_caseData[0].m_tatekabe[0].m_stress);
        r.WriteStressSummary();
    });
    // Searched over all three outputs together, so a single unformatted value in any of them fails
    // the test.
    EXPECT_FALSE(has(text, "nan"));
    EXPECT_FALSE(has(text, "inf"));
    EXPECT_TRUE(has(text, " _{ } = ---- < 1.50 ( OUT )"));
    // The dashes keep the field's width.
    EXPECT_TRUE(has(text, "|e| =  ---- m > e_{a} = 0.500 m ( OUT )"));
    // The summary row of the stability table, with the eccentricity first and the sliding factor
    // second, followed by one verdict for the row.
    EXPECT_TRUE(has(text, ";---- > 0.500@c;---- < 1.5@c;OUT@c;"));
    EXPECT_TRUE(has(text, " 鉄筋引張応力度@l;N/mm@^{2}@c; ----@r;>@c;180.0@r;NG@c;"));
    // Summary rows: the wall's steel and the heel's shear fail.
    EXPECT_TRUE(has(text, " ---- > 180.0@c;OUT@c;"));
    EXPECT_TRUE(has(text, "---- > 0.39@c;OUT@c;"));
}

namespace {

// One drawing entity: the value of its group 0 and the groups that follow it. A multimap is used
// because a DXF entity may repeat a group code.
struct DxfEntity {
    std::string kind;
    std::multimap<int, std::string> groups;
    // An absent group gives NaN, so comparisons on it come out false and an incomplete line cannot
    // match an expected position.
    double num(int code) const
    {
        auto it = groups.find(code);
        return it == groups.end() ? NaN : std::stod(it->second);
    }
};

// Reads DXF text, in which each group is a line with the code followed by a line with the value.
// Only the ENTITIES section is kept, so shapes defined elsewhere, such as in blocks, are not
// counted.
std::vector<DxfEntity> entities(const std::string &bytes)
{
    std::vector<DxfEntity> out;
    std::istringstream in(bytes);
    std::string code, value;
    bool inside = false;
    std::string previous;
    while (std::getline(in, code) && std::getline(in, value)) {
        // Lines may end in CR LF and getline removes just the LF. The code line needs no such step
        // because stoi stops at the CR.
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int c = std::stoi(code);
        // A section starts with the groups 0 SECTION and 2 with its name, hence the look at the
        // previous value. The flag stays set until the next section is named, so ENDSEC is also
        // stored as an entity; the tests select by kind and pass over it.
        if (c == 2 && previous == "SECTION")
            inside = value == "ENTITIES";
        previous = value;
        if (!inside)
            continue;
        if (c == 0)
            out.push_back({value, {}});
        else if (!out.empty())
            out.back().groups.emplace(c, value);
    }
    return out;
}

std::vector<std::string> texts(const std::vector<DxfEntity> &es)
{
    std::vector<std::string> out;
    for (const DxfEntity &e : es)
        if (e.kind == "TEXT")
            out.push_back(e.groups.find(1)->second);
    // Group 1 holds the string of a TEXT entity, here the printed dimension.
    return out;
}

}

TEST(BoxFigure, RectangularHollowWithHaunchesAndCircularHollow)
{
    COutOrvin o;
    CBoxShape &box = o.m_inputData.m_boxShape;
    box.m_type = 0;
    box.m_f = 3.2;
    box.m_g = 2.8;
    box.m_f1 = 2.4;
    box.m_g1 = 2.0;
    box.m_hT = 0.3;
    box.m_hL = 0;
    const std::string folder = TestPaths::freshFolder("box");
    ASSERT_EQ(COrvinFile::AddBackslash(folder) + "b.dxf", o.DrawBoxFigure(folder, "b.dxf"));
    std::vector<DxfEntity> es = entities(TestPaths::readBytes(folder + "/b.dxf"));
    std::vector<std::string> t = texts(es);
    // Sorting makes the comparison independent of the order in which the dimensions are drawn, so
    // the expected list must be in ascending order.
    std::sort(t.begin(), t.end());
    // g, f, g1, f1 and hT; no hL dimension when it is 0.
    EXPECT_EQ((std::vector<std::string>{"0.300", "2.000", "2.400", "2.800", "3.200"}), t);
    // The outline fitted left-aligned into (120, 20)-(615, 515): the wider
    // side fills 495 units.
    int lines = 0;
    bool left = false, right = false;
    for (const DxfEntity &e : es) {
        if (e.kind != "LINE")
            continue;
        ++lines;
        // Groups 10 and 11 are the x of the start and the end, so equal values mean a vertical
        // line. The wider side 3.2 is scaled by 495 / 3.2, about 154.7 units per metre, and its
        // right edge falls at 120 + 495 = 615; the tolerance of 1 there allows for rounding.
        left = left || (e.num(10) == 120 && e.num(11) == 120);
        right = right || (std::abs(e.num(10) - 615) <= 1 && e.num(10) == e.num(11));
    }
    // A lower bound, so additional LINE entities do not break the test.
    EXPECT_GE(lines, 4 + 8);
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);

    // The same shape is reused: g1 and hT still hold the values of the rectangular hollow, and the
    // figure goes to a second file.
    box.m_type = 1;
    box.m_f = 3.0;
    box.m_g = 3.0;
    box.m_f1 = 2.0;
    box.m_r = 1.0;
    o.DrawBoxFigure(folder, "c.dxf");
    es = entities(TestPaths::readBytes(folder + "/c.dxf"));
    int circles = 0;
    for (const DxfEntity &e : es) {
        if (e.kind != "CIRCLE")
            continue;
        ++circles;
        // The diameter f1 of a 3.0 box fitted into 495 units.
        EXPECT_NEAR(495.0 / 3.0, e.num(40), 1.0);
    }
    EXPECT_EQ(1, circles);
    t = texts(es);
    // Looks for the label of the radius 1.0 among the texts and leaves the other labels unchecked.
    EXPECT_NE(t.end(), std::find(t.begin(), t.end(), "1.000"));
}
