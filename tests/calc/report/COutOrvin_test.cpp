// The report's contents block and first chapter for a calculated reference
// design, byte for byte, and its two figures read back from the DXF files.
#include "ReportTestDesign.h"

#include "calc/report/COutOrvin.h"
#include "platform/msgbox/MessageBox.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using reporttest::J;

namespace {

// A calculated reference design and its report written into a fresh folder.
struct Written {
    std::string folder;
    std::string path;
    std::string bytes;
};

Written writeReport(const std::function<void(CInputData &)> &change = {})
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    reporttest::referenceDesign(doc.m_inputData);
    if (change)
        change(doc.m_inputData);
    doc.OnCalculate();
    EXPECT_TRUE(doc.IsCalculated()) << (sink.entries.empty() ? "" : platform::sjis::toUtf8(sink.entries[0].text));

    COutOrvin report;
    report.m_inputData = doc.m_inputData;
    report.m_calcData = doc.m_calcData;
    report.m_unitString = doc.m_unitString;
    report.m_unitString.ToReportForm();
    Written w;
    w.folder = TestPaths::freshFolder("report");
    w.path = report.WriteReport("Wall1.out", w.folder);
    if (!w.path.empty())
        w.bytes = TestPaths::readBytes(w.folder + "/Wall1.out");
    return w;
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
        EXPECT_EQ(std::string::npos, bytes.substr(pos, end - pos).find('\n'));
        out.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

//----- a tiny DXF reader: group code and value pairs, entities of the ENTITIES section

struct Entity {
    std::string kind;
    std::multimap<int, std::string> groups;
    double num(int code) const
    {
        auto it = groups.find(code);
        return it == groups.end() ? -1e300 : std::stod(it->second);
    }
    std::string text(int code) const
    {
        auto it = groups.find(code);
        return it == groups.end() ? std::string() : it->second;
    }
};

std::vector<Entity> readDxf(const std::string &bytes)
{
    std::vector<std::pair<int, std::string>> pairs;
    std::istringstream in(bytes);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        auto trim = [](std::string s) {
            while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
                s.pop_back();
            while (!s.empty() && s.front() == ' ')
                s.erase(0, 1);
            return s;
        };
        pairs.emplace_back(std::stoi(trim(code)), trim(value));
    }
    std::vector<Entity> entities;
    bool inEntities = false;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto &[c, v] = pairs[i];
        if (c == 2 && i > 0 && pairs[i - 1].second == "SECTION")
            inEntities = v == "ENTITIES";
        if (!inEntities)
            continue;
        if (c == 0) {
            if (v == "ENDSEC") {
                inEntities = false;
                continue;
            }
            entities.push_back(Entity{v, {}});
        } else if (!entities.empty()) {
            entities.back().groups.emplace(c, v);
        }
    }
    return entities;
}

bool hasLine(const std::vector<Entity> &es, const std::string &layer, double x1, double y1, double x2, double y2)
{
    for (const Entity &e : es) {
        if (e.kind != "LINE" || e.text(8) != layer)
            continue;
        const double a[4] = {e.num(10), e.num(20), e.num(11), e.num(21)};
        auto near = [](double p, double q) { return std::abs(p - q) < 1e-6; };
        if ((near(a[0], x1) && near(a[1], y1) && near(a[2], x2) && near(a[3], y2)) ||
            (near(a[0], x2) && near(a[1], y2) && near(a[2], x1) && near(a[3], y1)))
            return true;
    }
    return false;
}

std::vector<std::string> texts(const std::vector<Entity> &es)
{
    std::vector<std::string> out;
    for (const Entity &e : es)
        if (e.kind == "TEXT")
            out.push_back(e.text(1));
    return out;
}

bool contains(const std::vector<std::string> &v, const std::string &s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

}

TEST(COutOrvin, ContentsAndFirstChapterMatchTheHandWrittenReport)
{
    const Written w = writeReport();
    ASSERT_FALSE(w.path.empty());
    EXPECT_EQ(COrvinFile::AddBackslash(w.folder) + "Wall1.out", w.path);
    const std::string golden = TestPaths::readBytes(TestPaths::fixture("mreport/chapter1.out"));
    ASSERT_FALSE(golden.empty());
    ASSERT_GE(w.bytes.size(), golden.size());
    // Later chapters follow the first; the report starts with exactly these bytes.
    const std::vector<std::string> got = lines(w.bytes.substr(0, golden.size()));
    const std::vector<std::string> want = lines(golden);
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        EXPECT_EQ(platform::sjis::toUtf8(want[i]), platform::sjis::toUtf8(got[i])) << "line " << i + 1;
    EXPECT_EQ(golden, w.bytes.substr(0, golden.size()));
    lines(w.bytes);
}

TEST(COutOrvin, SectionFigureOutlineDimensionsAndSchematics)
{
    const Written w = writeReport();
    const std::vector<Entity> es = readDxf(TestPaths::readBytes(w.folder + "/ZuChap1_5.dxf"));
    ASSERT_FALSE(es.empty());
    // s = min(550 / 4.6, 900 / 4.0) = 119.565; each length truncated on its own.
    const double p[8][2] = {{300, 700}, {300, 771}, {419, 771}, {442, 1249},
                            {489, 1249}, {536, 771}, {775, 771}, {775, 700}};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(hasLine(es, "ATTR2", p[i][0], p[i][1], p[(i + 1) % 8][0], p[(i + 1) % 8][1])) << i;
    const std::vector<std::string> t = texts(es);
    for (const char *label : {"0.600", "4.000", "4.600", "1.000", "2.000", "0.200", "0.400", "1.500", "2.500"})
        EXPECT_TRUE(contains(t, label)) << label;
    EXPECT_TRUE(contains(t, J("函")));
    EXPECT_TRUE(contains(t, J("体")));
    // H1 on the left at x = 300 - 225, B above at 700 + trunc(s * H2) + 100.
    bool h1 = false, b = false;
    for (const Entity &e : es) {
        if (e.kind != "LINE")
            continue;
        h1 = h1 || (e.num(10) == 75 && e.num(11) == 75 && e.num(20) == 700 && e.num(21) == 1249);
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
    EXPECT_EQ(outline + 1, attr2);
    // Model: x 0..12, height 0..4.6 + (8 + 2.4) / 2 = 9.8; scale min(1100 / 12, 600 / 9.8).
    const double scale = 600 / 9.8;
    EXPECT_NEAR(150 + (1100 - 12 * scale) / 2, minX, 1.0);
    EXPECT_NEAR(100, minY, 1.0);
    EXPECT_NEAR(700, maxY, 1.0);
    EXPECT_TRUE(contains(texts(es), "1:2.00"));
}
