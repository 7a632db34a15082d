// The report's contents block and first chapter for a calculated reference
// design, byte for byte, and its two figures read back from the DXF files.
#include "DxfRead.h"
#include "ReportTestDesign.h"

#include "calc/report/COutOrvin.h"
#include "platform/msgbox/MessageBox.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using reporttest::J;
using namespace dxfread;

namespace {

// A calculated reference design and its report written into a fresh folder.
struct Written {
    // The folder also receives the DXF figures, which the tests open by name; path is what
    // WriteReport returned, and bytes stays empty when that path is empty.
    std::string folder;
    std::string path;
    std::string bytes;
};

// Runs a whole document: reference input, the optional change, calculation, then a copy of input,
// results and units into the report. The change comes before OnCalculate, so the results follow
// from it, unlike in reportLines below.
Written writeReport(const std::function<void(CInputData &)> &change = {})
{
    // The sink is in place before the document exists, so that messages raised on the way are
    // recorded. It is declared before the guard that points to it and therefore outlives it.
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    reporttest::referenceDesign(doc.m_inputData);
    if (change)
        change(doc.m_inputData);
    // The success check comes after the call, through IsCalculated, and prints the first recorded
    // message, which is the likeliest clue to why the calculation stopped.
    doc.OnCalculate();
    EXPECT_TRUE(doc.IsCalculated()) << (sink.entries.empty() ? "" : platform::sjis::toUtf8(sink.entries[0].text));

    COutOrvin report;
    report.m_inputData = doc.m_inputData;
    report.m_calcData = doc.m_calcData;
    report.m_unitString = doc.m_unitString;
    // Applied to the report's own copy, so the document's units keep their form.
    report.m_unitString.ToReportForm();
    Written w;
    w.folder = TestPaths::freshFolder("report");
    w.path = report.WriteReport("Wall1.out", w.folder);
    if (!w.path.empty())
        w.bytes = TestPaths::readBytes(w.folder + "/Wall1.out");
    return w;
}

// The contents block and the first chapter: up to the page break before the
// second chapter's title.
std::string firstChapter(const std::string &bytes)
{
    // The leading CR LF ties the match to the start of a line, so the text @Title; inside a line
    // does not count.
    const std::string chapter = "\r\n@Title;";
    size_t pos = 0;
    int chapters = 0;
    while ((pos = bytes.find(chapter, pos)) != std::string::npos) {
        // Steps over the CR LF to the title line itself. It also moves the next search past this
        // match; without it the loop would find the same title for ever.
        pos += 2;
        const size_t end = bytes.find("\r\n", pos);
        // The counter rises only for titles that hold Section=1;, because the right side of the ||
        // is not evaluated for the others. The first such title is passed over and the second ends
        // the search.
        if (bytes.substr(pos, end - pos).find("Section=1;") == std::string::npos || ++chapters < 2)
            continue;
        size_t begin = pos;
        // Walks back over the @f; lines directly before the title, so that the page break belongs
        // to the second chapter. The bound keeps begin - 3 from wrapping round below zero.
        while (begin > 2) {
            // begin - 2 is where the CR LF of the line before sits, so searching back from begin -
            // 3 finds the one ahead of it, and with it the start of that line.
            const size_t previous = bytes.rfind("\r\n", begin - 3);
            const size_t line = previous == std::string::npos ? 0 : previous + 2;
            if (bytes.compare(line, 3, "@f;") != 0)
                break;
            begin = line;
        }
        return bytes.substr(0, begin);
    }
    // With fewer than two chapters the whole report counts as the first.
    return bytes;
}

// The report's lines (CR LF removed), checking every line ends in CR LF.
std::vector<std::string> lines(const std::string &bytes)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        EXPECT_NE(std::string::npos, end) << "line without CR LF at " << pos;
        if (end == std::string::npos)
            break;
        // Catches a bare LF inside a line, which the search for CR LF would otherwise pass over.
        EXPECT_EQ(std::string::npos, bytes.substr(pos, end - pos).find('\n'));
        out.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}


}

TEST(COutOrvin, ContentsAndFirstChapterMatchTheHandWrittenReport)
{
    const Written w = writeReport();
    ASSERT_FALSE(w.path.empty());
    EXPECT_EQ(COrvinFile::AddBackslash(w.folder) + "Wall1.out", w.path);
    // Comes before the fixture is read, so that a golden file rewritten by this call is the one
    // compared below.
    TestPaths::regenerateGolden("mreport/chapter1.out", firstChapter(w.bytes));
    const std::string golden = TestPaths::readBytes(TestPaths::fixture("mreport/chapter1.out"));
    ASSERT_FALSE(golden.empty());
    // Guards the cut to the golden's length: a shorter report must stop the test here and not be
    // compared as a fragment.
    ASSERT_GE(w.bytes.size(), golden.size());
    // Later chapters follow the first; the report starts with exactly these bytes.
    const std::vector<std::string> got = lines(w.bytes.substr(0, golden.size()));
    const std::vector<std::string> want = lines(golden);
    // Names each differing line in readable UTF-8. The comparison of raw bytes after it is the
    // binding one, and also catches a difference in the number of lines.
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        EXPECT_EQ(platform::sjis::toUtf8(want[i]), platform::sjis::toUtf8(got[i])) << "line " << i + 1;
    EXPECT_EQ(golden, w.bytes.substr(0, golden.size()));
    // Called only for its checks, so the line ends of the later chapters are covered as well.
    lines(w.bytes);
}

// Checks the figure by its coordinates: the outline edge by edge, then the labels, then one
// vertical and one horizontal dimension line.
TEST(COutOrvin, SectionFigureOutlineDimensionsAndSchematics)
{
    const Written w = writeReport();
    const std::vector<Entity> es = readDxf(TestPaths::readBytes(w.folder + "/ZuChap1_5.dxf"));
    ASSERT_FALSE(es.empty());
    // s = min(550 / 4.6, 900 / 4.0) = 119.565; each length truncated on its own.
    const double p[8][2] = {{300, 700}, {300, 771}, {419, 771}, {442, 1249},
                            {489, 1249}, {536, 771}, {775, 771}, {775, 700}};
    // The modulo closes the outline, joining point 7 back to point 0. Truncating each part
    // separately shows in the right edge: 119 + 23 + 47 + 47 + 239 = 475 gives 775, where the full
    // width of 4.0 truncated once would give 778.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(hasLine(es, "ATTR2", p[i][0], p[i][1], p[(i + 1) % 8][0], p[(i + 1) % 8][1])) << i;
    const std::vector<std::string> t = texts(es);
    for (const char *label : {"0.600", "4.000", "4.600", "1.000", "2.000", "0.200", "0.400", "1.500", "2.500"})
        EXPECT_TRUE(contains(t, label)) << label;
    // The two characters are separate texts in the drawing, so each is looked for on its own.
    EXPECT_TRUE(contains(t, J("函")));
    EXPECT_TRUE(contains(t, J("体")));
    // H1 on the left at x = 300 - 225, B above at 700 + trunc(s * H2) + 100.
    bool h1 = false, b = false;
    for (const Entity &e : es) {
        if (e.kind != "LINE")
            continue;
        // In a DXF LINE, codes 10 and 20 are the start point and 11 and 21 the end point. Exact
        // comparison works because the expected coordinates are whole numbers, and it also fixes
        // the direction in which the line is drawn.
        h1 = h1 || (e.num(10) == 75 && e.num(11) == 75 && e.num(20) == 700 && e.num(21) == 1249);
        // 1278 = 700 + trunc(119.565 × 4.0) + 100 = 700 + 478 + 100. The line ends at 775, where
        // the outline ends, so it follows the sum of the truncated parts.
        b = b || (e.num(20) == 1278 && e.num(21) == 1278 && e.num(10) == 300 && e.num(11) == 775);
    }
    EXPECT_TRUE(h1);
    EXPECT_TRUE(b);
}

TEST(COutOrvin, BackfillFigureFitsWallAndSurface)
{
    // Sloped fill 1:2.00: the surface runs from the wall's back top to 3B.
    const Written w = writeReport([](CInputData &in) {
        in.m_soilShape.m_type = 1;
        in.m_soilShape.m_n = 2.0;
    });
    const std::vector<Entity> es = readDxf(TestPaths::readBytes(w.folder + "/ZuChap1_6.dxf"));
    ASSERT_FALSE(es.empty());
    int outline = 0, attr2 = 0;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Entity &e : es) {
        // Only lines on layer ATTR2 enter the count and the extent; dimension lines on other
        // layers would widen the box and spoil the check.
        if (e.kind != "LINE" || e.text(8) != "ATTR2")
            continue;
        ++attr2;
        for (int c : {10, 11}) {
            minX = std::min(minX, e.num(c));
            maxX = std::max(maxX, e.num(c));
        }
        for (int c : {20, 21}) {
            minY = std::min(minY, e.num(c));
            maxY = std::max(maxY, e.num(c));
        }
    }
    outline = 8;
    // Eight edges of the wall and a single line for the uniform slope.
    EXPECT_EQ(outline + 1, attr2);
    // Model: x 0..12, height 0..4.6 + (8 + 2.4) / 2 = 9.8; scale min(1100 / 12, 600 / 9.8).
    const double scale = 600 / 9.8;
    // The height governs, as 600 / 9.8 = 61.2 is less than 1100 / 12 = 91.7. The drawing therefore
    // fills y from 100 to 700 and is centred in x: 12 × 61.2 = 734.7 wide, it starts at 150 +
    // 182.7 = 332.7.
    EXPECT_NEAR(150 + (1100 - 12 * scale) / 2, minX, 1.0);
    EXPECT_NEAR(100, minY, 1.0);
    EXPECT_NEAR(700, maxY, 1.0);
    EXPECT_TRUE(contains(texts(es), "1:2.00"));
}

namespace {

// The report of the reference design with its copies changed after the calculation.
std::vector<std::string> reportLines(const std::function<void(COutOrvin &)> &change, std::string *folder = nullptr)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    reporttest::referenceDesign(doc.m_inputData);
    doc.OnCalculate();
    COutOrvin report;
    report.m_inputData = doc.m_inputData;
    report.m_calcData = doc.m_calcData;
    report.m_unitString = doc.m_unitString;
    report.m_unitString.ToReportForm();
    // Nothing is calculated after this, so a changed input leaves m_calcData as the reference
    // design gave it. A test that needs matching results has to set them as well.
    change(report);
    const std::string dir = TestPaths::freshFolder("edge");
    EXPECT_FALSE(report.WriteReport("r.out", dir).empty());
    if (folder)
        *folder = dir;
    std::vector<std::string> out;
    for (const std::string &l : lines(TestPaths::readBytes(dir + "/r.out")))
        out.push_back(platform::sjis::toUtf8(l));
    return out;
}

// The lines of the first chapter only (the load chapter follows it).
std::vector<std::string> firstChapter(std::vector<std::string> ls)
{
    // Cuts at the title of the load chapter, leaving the page break line before it in place. If
    // the title is absent, the lines come back whole.
    for (size_t i = 0; i < ls.size(); ++i)
        if (ls[i].find("Section=1;Text=作用荷重の計算;") != std::string::npos) {
            ls.resize(i);
            break;
        }
    return ls;
}

bool anyContains(const std::vector<std::string> &ls, const std::string &utf8)
{
    for (const std::string &l : ls)
        if (l.find(utf8) != std::string::npos)
            return true;
    return false;
}

}

TEST(COutOrvin, ConditionalSectionsOfTheFirstChapter)
{
    // No study case uses a water-level case: no water section at all.
    std::vector<std::string> r = reportLines([](COutOrvin &o) {
        // Cleared for every condition, since a single case still using a water level would keep
        // the section.
        for (CCondition &c : o.m_inputData.m_condition)
            c.m_waterCase = 0;
    });
    EXPECT_FALSE(anyContains(r, "Text=水位;"));
    // Shows that the rest of the chapter is still written; the absence checked above would also
    // hold for a report that broke off early.
    EXPECT_TRUE(anyContains(r, "Text=載荷重;"));

    // Stability check off: no base friction lines, no allowable-value section.
    r = reportLines([](COutOrvin &o) { o.m_inputData.m_allow.m_checkStability = 0; });
    EXPECT_FALSE(anyContains(r, "Tanφ"));
    EXPECT_FALSE(anyContains(r, "C@_{B}"));
    EXPECT_FALSE(anyContains(r, "安定計算の許容値"));
    // The section on seismic coefficients must stay when the stability parts go.
    EXPECT_TRUE(anyContains(r, "Text=水平震度;"));

    // Coulomb with a calculated angle and the trial wedge when seismic: no K0,
    // no failure angle, the cohesion line; kh' only when entered.
    r = firstChapter(reportLines([](COutOrvin &o) {
        o.m_inputData.m_soilData.m_normalMethod = 1;
        o.m_inputData.m_soilData.m_angleSource = 1;
        o.m_inputData.m_soilData.m_seismicMethod = 2;
        o.m_inputData.m_intensity.m_underMethod = 1;
    }));
    EXPECT_FALSE(anyContains(r, "K@_{0}"));
    EXPECT_FALSE(anyContains(r, "主働崩壊角"));
    EXPECT_TRUE(anyContains(r, "背面土砂の粘着力                C@_{ }      =   5.00 kN/m@^{2}"));
    EXPECT_FALSE(anyContains(r, "k@_{h}'"));

    // Coulomb with the angle entered, seismic active: ω only, no K0, no cohesion.
    r = firstChapter(reportLines([](COutOrvin &o) {
        o.m_inputData.m_soilData.m_seismicMethod = 1;
        o.m_inputData.m_soilData.m_normalMethod = 1;
        o.m_inputData.m_soilData.m_angleSource = 0;
    }));
    EXPECT_FALSE(anyContains(r, "K@_{0}"));
    EXPECT_TRUE(anyContains(r, "ω@_{ }     =     45°(常時)"));
    EXPECT_FALSE(anyContains(r, "粘着力"));
}

// Sets both the entered levels and the calculated ones, because the report prints from each: the
// level table from m_water and the worked formulas from m_calcWater.
TEST(COutOrvin, WaterLevelsEnteredAsLevels)
{
    const std::vector<std::string> r = reportLines([](COutOrvin &o) {
        CWater &w = o.m_inputData.m_water;
        w.m_mode = 1;
        w.m_level[CWater::LowWater][0] = 1.2;
        w.m_level[CWater::MeanWater][0] = 2.0;
        w.m_level[CWater::GroundWater][0] = 2.4;
        w.m_level[CWater::HighWater][0] = 3.4;
        // Water cases count from 1 while the arrays count from 0, so case 3 takes its values from
        // index 2. Case 2 is not used, and must not appear in the tables.
        o.m_inputData.m_condition[1].m_waterCase = 3;
        o.m_calcData.m_calcWater.m_hwl[0] = 1.2;
        o.m_calcData.m_calcWater.m_hwh[0] = 3.4;
        // Two thirds of the way from low to high water: 1.2 + (3.4 - 1.2) × 2 / 3 = 2.667, the
        // figure the formula line must show. For case 3, 0.5 + 1.0 × 2 / 3 = 1.167.
        o.m_calcData.m_calcWater.m_rwl[0] = 1.2 + 2.2 * 2 / 3;
        o.m_calcData.m_calcWater.m_hwl[2] = 0.5;
        o.m_calcData.m_calcWater.m_hwh[2] = 1.5;
        o.m_calcData.m_calcWater.m_rwl[2] = 0.5 + 2.0 / 3;
    });
    // Cases 1 and 3 are used, in case order.
    EXPECT_TRUE(anyContains(r, "Column=5;14;10;10;10;10;Switch=4;"));
    EXPECT_TRUE(anyContains(r, "4;項目@c;記号@c;単位@c;ケース1@c;ケース3@c;"));
    // Case 3 shows 0.000 because levels were entered for case 1 only; its 0.5 and 1.5 exist just
    // among the calculated values.
    EXPECT_TRUE(anyContains(r, "4;低水位@c;LWL@c;m@c;1.200@c;0.000@c;"));
    EXPECT_TRUE(anyContains(r, "4;計画高水位@c;HWL@c;m@c;3.400@c;0.000@c;"));
    EXPECT_TRUE(anyContains(r, "Text=下表の区分に従い設計水位を設定し検討する。"));
    EXPECT_TRUE(anyContains(r, "4;背面水位@c;残留水位@c;平水位及び地下水位の高い方@c;"));
    EXPECT_TRUE(anyContains(r, "LeftMargin=6;UnderLine=0;Text=(1) ケース1"));
    EXPECT_TRUE(anyContains(r, "LeftMargin=9;UnderLine=0;Text=      = 1.200 + (3.400 - 1.200) × 2/3 = 2.667 m"));
    // The heading is numbered by position, (2), but names the case by its own number, 3.
    EXPECT_TRUE(anyContains(r, "LeftMargin=6;UnderLine=0;Text=(2) ケース3"));
    EXPECT_TRUE(anyContains(r, "Text=      = 0.500 + (1.500 - 0.500) × 2/3 = 1.167 m"));
    EXPECT_TRUE(anyContains(r, "設計高水位と胸壁高の低い方                    H@_{wh} = 1.500 m"));
    // The design-level table follows with two columns per case.
    EXPECT_TRUE(anyContains(r, "Column=7;14;10;10;10;10;10;10;Switch=4;"));
}

TEST(COutOrvin, SectionFigureWithoutToeHasNoToeDimension)
{
    std::string folder;
    reportLines(
        [](COutOrvin &o) {
            o.m_inputData.m_shape.m_b1 = 0;
            o.m_inputData.m_shape.m_B = 3.0;
        },
        &folder);
    const std::vector<std::string> t = texts(readDxf(TestPaths::readBytes(folder + "/ZuChap1_5.dxf")));
    // A toe dimension would read 0.000 now, or 1.000 if the old length were still used; neither
    // may appear.
    EXPECT_FALSE(contains(t, "0.000"));
    EXPECT_FALSE(contains(t, "1.000"));
    EXPECT_TRUE(contains(t, "0.400")); // b3 and b4
    EXPECT_TRUE(contains(t, "3.000"));
}

// The target folder does not exist. The empty return value is the sign of failure, and the report
// must not create the folder on the way.
TEST(COutOrvin, UnwritableFileWritesNothing)
{
    COutOrvin report;
    const std::string folder = TestPaths::freshFolder("none") + "/missing";
    EXPECT_TRUE(report.WriteReport("r.out", folder).empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder)));
}

// Most checks count lines from the chapter's title, so a line added to or removed from the first
// sections shifts every offset after it.
TEST(COutOrvin, LoadChapterBodyAndSoilWeights)
{
    std::string folder;
    const std::vector<std::string> r = reportLines([](COutOrvin &) {}, &folder);
    size_t start = 0;
    while (start < r.size() && r[start].find("Text=作用荷重の計算;") == std::string::npos)
        ++start;
    // Stops the test when the title is missing, since start then equals the line count, and keeps
    // the fixed offsets up to start + 24 and beyond inside the vector.
    ASSERT_LT(start + 40, r.size());
    // Setting the environment variable DUMP_REPORT prints the chapter from its page break on,
    // which helps when the expected lines have to be compared by eye.
    if (std::getenv("DUMP_REPORT"))
        for (size_t i = start - 1; i < r.size(); ++i)
            std::printf("%s\n", r[i].c_str());
    const std::string title = "@Title;Name=ＭＳ ゴシック;FontSize=10.0;Scale=1.0;ExternalLeading=5;LeftMargin=0;UnderLine=0;";
    const std::string text = "@Font;Name=ＭＳ 明朝;FontSize=10.0;Scale=1.0;ExternalLeading=5;";
    EXPECT_EQ("@f;", r[start - 1]);
    EXPECT_EQ(title + "Section=1;Text=作用荷重の計算;", r[start]);
    EXPECT_EQ(title + "Section=2;Text=躯体自重の計算;", r[start + 1]);
    EXPECT_EQ("@Grap=ZuChap2_1.dxf;Width=17;LeftMargin=8;FontName=ＭＳ 明朝;ExternalLeading=6;Align=center", r[start + 2]);
    EXPECT_EQ(text + "LeftMargin=0;UnderLine=0;Text=", r[start + 3]);
    const std::vector<std::string> table = {
        "@Chart_Begin;Name=ＭＳ 明朝;FontSize=10.0;Scale=1.0;ExternalLeading=5;LeftMargin=0;VAlign=center;"
        "TableBorder=0.4;CellBorder=0.4;",
        "Column=8;6;28;10;10;10;10;10;10;Switch=4;",
        "4,1,3,5,7,10,14;;要素の体積@c;単位@c;自重@c;アーム長@2c;;モーメント@2c;;",
        "4,1,3,5,7,9,11,13,15;要素@c;V@c;重量@c;W@c;X@c;Y@c;M@_{x}@c;M@_{y}@c;",
        "4;;(m@^{3})@c;(kN/m@^{3})@c;(kN)@c;(m)@c;(m)@c;(kN･m)@c;(kN･m)@c;",
        // The base slab: 4.0 x 0.6 at 24.5, centroid (2.0, 0.3).
        "4;1@c;4.000×0.600      = 2.400@c;24.50@c;  58.800@c;   2.000@c;   0.300@c; 117.600@c;  17.640@c;",
    };
    // The table opens at the fourth line after the title: two lines of setup, three of headings,
    // then the first block.
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i], r[start + 4 + i]) << i;
    EXPECT_TRUE(anyContains(r, "4;2@c;0.200×4.000×0.5 = 0.400@c;24.50@c;"));
    // Four body blocks: 58.8 + 9.8 + 39.2 + 19.6.
    EXPECT_EQ("4,2,10;合計@2c;;; 127.400@c;;; 217.560@c; 176.400@c;", r[start + 13]);
    EXPECT_EQ("@Chart_End;", r[start + 14]);
    EXPECT_EQ(text + "LeftMargin=6;UnderLine=0;Text=躯体の重心位置の算出", r[start + 16]);
    // The centroid is the moment sum over the weight sum from the total row: 217.560 / 127.400 =
    // 1.708, and 176.400 / 127.400 = 1.385 for Y.
    EXPECT_EQ("X = @frac{ΣM_{X}}{ΣW} = @frac{ 217.560}{ 127.400} =  1.708 (m)", r[start + 18]);
    EXPECT_EQ("Y = @frac{ΣM_{Y}}{ΣW} = @frac{ 176.400}{ 127.400} =  1.385 (m)", r[start + 22]);
    EXPECT_EQ("@f;", r[start + 24]);
    EXPECT_EQ(title + "Section=2;Text=土砂自重の計算;", r[start + 25]);
    EXPECT_EQ(title + "Section=3;Text=常時荷重ケース1(常時1);", r[start + 26]);
    EXPECT_EQ("@Grap=ZuChap2_2_1.dxf;Width=17;LeftMargin=8;FontName=ＭＳ 明朝;ExternalLeading=6;Align=center",
              r[start + 27]);
    EXPECT_EQ(text + "LeftMargin=6;UnderLine=0;Text=常時背面水位    H@_{w1} = 2.500", r[start + 28]);
    EXPECT_EQ(text + "LeftMargin=6;UnderLine=0;Text=常時前面水位    H@_{w2} = 1.200", r[start + 29]);
    EXPECT_TRUE(anyContains(r, "Section=3;Text=常時荷重ケース2(常時2);"));
    EXPECT_TRUE(anyContains(r, "Section=3;Text=地震時荷重ケース1(地震時1);"));
    EXPECT_TRUE(anyContains(r, "@Grap=ZuChap2_2_1e.dxf;"));
    EXPECT_TRUE(anyContains(r, "Text=地震時背面水位  H@_{w1}'= 2.000"));
    EXPECT_TRUE(anyContains(r, "Text=地震時前面水位  H@_{w2}'= 1.000"));
    // Case 2 has no water: its section goes straight from the figure to the table.
    size_t c2 = 0;
    while (c2 < r.size() && r[c2].find("常時荷重ケース2") == std::string::npos)
        ++c2;
    // Makes sure the case title was found and that the figure and table lines after it exist.
    ASSERT_LT(c2 + 2, r.size());
    EXPECT_EQ(0u, r[c2 + 2].find("@Chart_Begin;"));

    // Figures: the body's four blocks numbered; the back water line of case 1
    // runs 200 past the heel end (x = 352 + 4 * 173.9), case 2 has none.
    const std::vector<Entity> body = readDxf(TestPaths::readBytes(folder + "/ZuChap2_1.dxf"));
    for (const char *k : {"1", "2", "3", "4"})
        EXPECT_TRUE(contains(texts(body), k)) << k;
    // Looks for a horizontal line on layer 0 by its right end and its height. The end is 352 + 4 ×
    // 173.9 + 200 = 1247.6, and the height 484.8 equals 50 + 2.500 × 173.9, the back water level
    // at the same scale. The tolerance of 1.5 leaves room for rounding.
    auto waterLine = [](const std::vector<Entity> &es) {
        for (const Entity &e : es)
            if (e.kind == "LINE" && e.text(8) == "0" && e.num(20) == e.num(21) && std::abs(e.num(11) - 1247.6) < 1.5 &&
                std::abs(e.num(20) - 484.8) < 1.5)
                return true;
        return false;
    };
    EXPECT_TRUE(waterLine(readDxf(TestPaths::readBytes(folder + "/ZuChap2_2_1.dxf"))));
    EXPECT_FALSE(waterLine(readDxf(TestPaths::readBytes(folder + "/ZuChap2_2_2.dxf"))));
    EXPECT_FALSE(readDxf(TestPaths::readBytes(folder + "/ZuChap2_2_1e.dxf")).empty());
}

// CaseTitle takes the kind and an index from 0, and prints the index plus one. Kind 1 reads its
// names from slot 3 on, and an empty name drops the brackets too.
TEST(COutOrvin, CaseTitlesWithAndWithoutNames)
{
    COutOrvin o;
    o.m_inputData.m_condition[1].m_name = J("洪水時");
    o.m_inputData.m_condition[3].m_name.clear();
    EXPECT_EQ(J("常時荷重ケース2(洪水時)"), o.CaseTitle(0, 1));
    EXPECT_EQ(J("地震時荷重ケース1"), o.CaseTitle(1, 0));
}

// Writes the table straight to the file object, without a calculation, and then reads the cells
// back from it.
TEST(COutOrvin, WeightTableAreaFormulas)
{
    COutOrvin o;
    CBodyWeight w;
    w.m_count = 3;
    w.m_blocks.reset(new CBlock[3]);
    w.m_blocks[0].SetRect(0, 2, 1.5, 0);
    w.m_blocks[1].SetTriangle(0, 2, 1, 0, 0);
    const CDoublePoint corners[4] = {CDoublePoint(0, 1), CDoublePoint(2, 1), CDoublePoint(3, 0), CDoublePoint(0, 0)};
    w.m_blocks[2].SetTrapezoid(corners, 18);
    o.m_file.SetFolder(TestPaths::freshFolder("table"));
    ASSERT_FALSE(o.m_file.OpenInFolder("t.out").empty());
    o.WriteWeightTable(w);
    o.m_file.Close();
    // Three heading rows, one per block and the total: 3 + 3 + 1 = 7. Blocks thus start at row 3
    // and the total is in row 6; Cell takes the column first.
    ASSERT_EQ(7, o.m_file.RowCount());
    EXPECT_EQ(J("1.500×2.000      = 3.000"), o.m_file.Cell(1, 3)->text);
    EXPECT_EQ(J("1.000×2.000×0.5 = 1.000"), o.m_file.Cell(1, 4)->text);
    // A trapezoid has no short product formula, so its cell stays empty, while a triangle gets the
    // factor 0.5.
    EXPECT_EQ("", o.m_file.Cell(1, 5)->text);
    EXPECT_EQ(J("合計"), o.m_file.Cell(0, 6)->text);
    EXPECT_EQ(2, o.m_file.Cell(0, 6)->columnSpan);
}

TEST(COutOrvin, BackfillFigureOfAThreePartFill)
{
    std::string folder;
    reportLines(
        [](COutOrvin &o) {
            CSoilShape &f = o.m_inputData.m_soilShape;
            f.m_type = 2;
            f.m_x1 = 0.5;
            f.m_x2 = 2.0;
            f.m_y1 = 1.0;
            f.m_x3 = 1.0;
            f.m_x4 = 0.8;
            // A height of 0 makes the second part level, so x3 and x4 still shape the surface but
            // get no dimensions.
            f.m_y2 = 0;
        },
        &folder);
    const std::vector<Entity> es = readDxf(TestPaths::readBytes(folder + "/ZuChap1_6.dxf"));
    // x1 and x2 and the height y1; x3 and x4 only with a second slope.
    std::vector<std::string> t = texts(es);
    std::sort(t.begin(), t.end());
    // Comparing the whole sorted list also rules out extra labels: x3 would add a second 1.000,
    // and x4 a 0.800.
    EXPECT_EQ((std::vector<std::string>{"0.500", "1.000", "2.000"}), t);
    int outline = 0;
    for (const Entity &e : es)
        outline += e.kind == "LINE" && e.text(8) == "ATTR2";
    // Eight outline lines and the surface: x1, x2, x3, x4 (level) and B.
    EXPECT_EQ(8 + 5, outline);
}
