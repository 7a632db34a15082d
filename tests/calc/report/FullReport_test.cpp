// The whole report of a calculated six-case design, opened in the viewer as
// the hand-off does: every chapter in the contents, every page laid out and
// drawn, every figure of the source drawn from its file, the chart bitmap
// among them.
#include "ReportTestDesign.h"

#include "calc/model/CMarloDoc.h"
#include "calc/report/COutOrvin.h"
#include "calc/report/CReportCommand.h"
#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "support/TestPaths.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/CTableFigurePainter.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/OrvinWindowTest.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using reporttest::J;

namespace {

std::string utf8(const std::string &cp932)
{
    return platform::sjis::toUtf8(cp932);
}

// Draws tables and figures as the view does and records, per figure file,
// whether it was drawn from the file (an image or a DXF drawing) rather
// than as the placeholder of a missing or unreadable file.
class FigureRecorder : public IPageObjectPainter {
public:
    FigureRecorder(COrvinDoc &doc, CDxfCash &cache) : m_doc(doc), m_painter(doc, doc.Settings(), cache) {}

    void DrawTable(platform::dc::DrawDc &dc, const COrvinPageDoc &doc, const PageObject &table, size_t &cursor,
                   int prefixOffset) override
    {
        m_painter.DrawTable(dc, doc, table, cursor, prefixOffset);
    }
    void DrawFigure(platform::dc::DrawDc &dc, const PageObject &figure, int prefixOffset) override
    {
        const int x = figure.x + prefixOffset;
        int width = 0, height = 0;
        if (figure.rows == -1) {
            width = figure.width;
            height = -figure.boxHeight;
        } else {
            height = -figure.rows * (figure.interval + figure.external + figure.height);
        }
        const int top = -figure.y;
        const std::string path = m_doc.ResolveFigurePath(figure.fileName);
        bool drawn = false;
        if (platform::path::exists(path)) {
            drawn = figure.kind == kObjectImageFigure ? m_painter.DrawImageFile(dc, path, x, top, width, height)
                                                       : m_painter.DrawDxfFigure(dc, path, figure.penWidths,
                                                                                 figure.drawMode, figure.faceName, x,
                                                                                 top, width, height, figure.align,
                                                                                 figure.verticalAlign);
        }
        if (!drawn)
            m_painter.DrawFigure(dc, figure, prefixOffset);
        std::string name = figure.fileName;
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        drawnFigures[name] = drawnFigures[name] || drawn;
        if (figure.kind == kObjectImageFigure)
            images.insert(name);
    }

    std::map<std::string, bool> drawnFigures;
    std::set<std::string> images;

private:
    COrvinDoc &m_doc;
    CTableFigurePainter m_painter;
};

// Three normal and three seismic cases, every member section with plates
// at the wall roots, the subgrade reaction with the culvert section.
void sixCaseDesign(CInputData &in)
{
    reporttest::referenceDesign(in);
    in.m_caseCount[0] = 3;
    in.m_caseCount[1] = 3;
    in.m_condition[2] = in.m_condition[0];
    in.m_condition[2].m_name = J("常時3");
    in.m_condition[4] = in.m_condition[3];
    in.m_condition[4].m_name = J("地震時2");
    in.m_condition[5] = in.m_condition[3];
    in.m_condition[5].m_name.clear();
    in.m_calcCondition.m_sectionScope = 1;
    in.m_calcCondition.m_heelMethod = 1;
    in.m_calcCondition.m_toeMethod = 1;
    in.m_subgradeReaction.m_method = 2;
    CBoxShape &box = in.m_boxShape;
    box.m_type = 0;
    box.m_f = 3.0;
    box.m_g = 3.0;
    box.m_f1 = 2.2;
    box.m_g1 = 2.2;
    box.m_hT = 0.2;
    box.m_hL = 0.2;
}

class FullReport : public orvintest::OrvinWindowTest {
protected:
    void SetUp() override
    {
        OrvinWindowTest::SetUp();
        // The viewer settings the report command writes beside every report.
        settings = TestPaths::freshFolder("settings");
        ASSERT_TRUE(CReportCommand::WriteViewerSettings(settings));
    }

    std::string settings;
};
}

TEST_F(FullReport, SixCaseDesignOpensWithEveryChapterAndFigure)
{
    // The report as the report command writes it: the source, its figures
    // and the chart bitmap in one folder.
    CMarloDoc design;
    ASSERT_TRUE(design.OnNewDocument());
    sixCaseDesign(design.m_inputData);
    design.OnCalculate();
    ASSERT_TRUE(design.IsCalculated()) << (sink.entries.empty() ? "" : utf8(sink.entries[0].text));
    sink.entries.clear();
    COutOrvin report;
    report.m_inputData = design.m_inputData;
    report.m_calcData = design.m_calcData;
    report.m_unitString = design.m_unitString;
    report.m_unitString.ToReportForm();
    const std::string folder = TestPaths::freshFolder("full");
    TestPaths::writeBytes(folder + "/Graph.bmp",
                          TestPaths::readBytes(TestPaths::fixture("../../resources/Graph.bmp")));
    ASSERT_FALSE(report.WriteReport("Wall6.out", folder).empty());
    ASSERT_TRUE(CReportCommand::WriteViewerSettings(folder));
    const std::string source = TestPaths::readBytes(folder + "/Wall6.out");

    // Every figure the source names, and the chart exactly once.
    std::set<std::string> named;
    size_t pos = 0;
    while ((pos = source.find("@Grap=", pos)) != std::string::npos) {
        pos += 6;
        named.insert(source.substr(pos, source.find(';', pos) - pos));
    }
    EXPECT_TRUE(named.count("Graph.bmp"));
    EXPECT_TRUE(named.count("ZuChap3_5_1.dxf"));
    EXPECT_EQ(source.find("@Grap=Graph.bmp"), source.rfind("@Grap=Graph.bmp"));
    EXPECT_EQ(std::string::npos, source.find("inf"));
    EXPECT_EQ(std::string::npos, source.find("nan"));

    // Opened as the viewer opens a report named on its command line.
    ASSERT_TRUE(start({"-ini" + settings, platform::path::fromOsName(folder + "/Wall6.out")}));
    ASSERT_NE(app().Document(), nullptr);
    COrvinDoc &doc = *app().Document();
    ASSERT_TRUE(doc.IsLoaded());
    for (const auto &entry : sink.entries)
        ADD_FAILURE() << utf8(entry.text);

    // The contents: the four chapters in order, a section per case in
    // chapters 3 and 4, and both summaries.
    std::vector<std::string> chapters, sections;
    for (int i = 0; i < app().Contents().used; ++i) {
        const contentsStru &c = app().Contents().items[i];
        (c.level == 1 ? chapters : sections).push_back(utf8(c.text));
        EXPECT_GT(c.page, 0) << utf8(c.text);
    }
    ASSERT_EQ(4u, chapters.size());
    const char *titles[4] = {"設計条件", "作用荷重の計算", "安定計算", "部材計算"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(std::string::npos, chapters[i].find(titles[i])) << chapters[i];
    auto countOf = [&](const char *text) {
        int n = 0;
        for (const std::string &s : sections)
            n += s.find(text) != std::string::npos;
        return n;
    };
    // Soil weights, earth pressure, water pressure, uplift, surcharge,
    // stability and members: each case seven times.
    EXPECT_EQ(7, countOf("常時荷重ケース1(常時1)"));
    EXPECT_EQ(7, countOf("地震時荷重ケース3"));
    EXPECT_EQ(1, countOf("安定照査結果一覧表"));
    EXPECT_EQ(1, countOf("応力度照査結果一覧表"));
    auto endingIn = [&](const std::string &tail) {
        int n = 0;
        for (const std::string &s : sections)
            n += s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
        return n;
    };
    // The three members of every case.
    EXPECT_EQ(6, endingIn("たて壁"));
    EXPECT_EQ(6, endingIn("つま先版"));
    EXPECT_EQ(6, endingIn("かかと版"));

    // Every page drawn by the frame's page view, loaded as the program loads
    // the page it shows.
    COrvinPageWidget &view = *frame().PageView();
    FigureRecorder recorder(doc, view.DxfCache());
    view.SetObjectPainter(&recorder);
    frame().resize(900, 1200);
    const int pages = doc.GetPageTables().PageCount();
    EXPECT_GT(pages, 40);
    COrvinView &layout = *app().StandardView();
    // Pages to look at: the summaries.
    std::map<int, std::string> shots;
    for (int i = 0; i < app().Contents().used; ++i) {
        const std::string text = utf8(app().Contents().items[i].text);
        if (text.find("安定照査結果一覧表") != std::string::npos)
            shots[app().Contents().items[i].page] = "full_report_stability_summary";
        if (text.find("応力度照査結果一覧表") != std::string::npos)
            shots[app().Contents().items[i].page] = "full_report_stress_summary";
    }
    int chartPage = 0;
    for (int page = 1; page <= pages; ++page) {
        platform::dc::LayoutDc dc;
        const int height = std::abs(layout.m_pageRect.bottom - layout.m_pageRect.top);
        bool endMarker = false;
        ASSERT_TRUE(doc.LoadPage(dc, page, height, layout.m_margins[1], layout.m_margins[3], layout.m_margins[0],
                                 layout.m_paperCode, layout.m_orientation, endMarker))
            << page;
        frame().RedrawViews();
        const size_t before = recorder.images.size();
        const QImage image = view.viewport()->grab().toImage();
        if (recorder.images.size() > before) {
            chartPage = page;
            orvintest::grabWidget(frame(), "full_report_chart_page");
        }
        if (shots.count(page))
            orvintest::grabWidget(frame(), shots[page]);
    }
    view.SetObjectPainter(nullptr);
    EXPECT_GT(chartPage, 0);
    for (const std::string &name : named) {
        ASSERT_TRUE(recorder.drawnFigures.count(name)) << name << " is on no page";
        EXPECT_TRUE(recorder.drawnFigures[name]) << name << " was not drawn from its file";
    }
    EXPECT_EQ(named.size(), recorder.drawnFigures.size());
    EXPECT_EQ(std::set<std::string>{"Graph.bmp"}, recorder.images);
}
