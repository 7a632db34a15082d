// The written report opened in the viewer as it opens a report: laid out
// into pages, its headings in the contents with their numbers, and every
// figure line drawn from its DXF file.
#include "ReportTestWrite.h"
#include "viewer/shell/OrvinWindowTest.h"

#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/CTableFigurePainter.h"
#include "viewer/shell/CMainFrame.h"
#include "viewer/shell/COrvinApp.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/typeset/CDxfCash.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using reporttest::J;

namespace {

struct Heading {
    int level;
    std::string text;
};

// The "@Title;" lines of a report source, in order.
std::vector<Heading> headings(const std::string &bytes)
{
    std::vector<Heading> out;
    size_t pos = 0;
    while ((pos = bytes.find("@Title;", pos)) != std::string::npos) {
        const size_t end = bytes.find("\r\n", pos);
        const std::string line = bytes.substr(pos, end - pos);
        const size_t s = line.find("Section=");
        const size_t t = line.find("Text=");
        Heading h{std::atoi(line.c_str() + s + 8), line.substr(t + 5)};
        if (!h.text.empty() && h.text.back() == ';')
            h.text.pop_back();
        out.push_back(h);
        pos = end;
    }
    return out;
}

// The DXF figure names of the "@Grap=" lines.
std::multiset<std::string> figureLines(const std::string &bytes)
{
    std::multiset<std::string> out;
    size_t pos = 0;
    while ((pos = bytes.find("@Grap=", pos)) != std::string::npos) {
        const size_t end = bytes.find(';', pos);
        const std::string name = bytes.substr(pos + 6, end - pos - 6);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dxf") == 0)
            out.insert(name);
        pos = end;
    }
    return out;
}

// The viewer started as its entry point starts it, on one design's report.
class ReportLayout : public orvintest::OrvinWindowTest, public ::testing::WithParamInterface<int> {};

void (*const kDesigns[])(CInputData &) = {
    reporttest::atRestSeismicActiveDesign,
    reporttest::coulombSeismicAtRestDesign,
    reporttest::trialWedgeDesign,
    reporttest::threePartFillDesign,
};

}

TEST_P(ReportLayout, PagesContentsAndEveryFigure)
{
    const reporttest::WrittenReport w = reporttest::writeDesignReport(kDesigns[GetParam()], "layout");
    ASSERT_FALSE(w.bytes.empty());

    // The report command hands the viewer the report path in the system's form.
    ASSERT_TRUE(start({platform::path::toOsName(w.path)}));
    EXPECT_TRUE(sink.entries.empty()) << platform::sjis::toUtf8(sink.entries.empty() ? "" : sink.entries[0].text);
    COrvinDoc &doc = *app().Document();
    ASSERT_TRUE(doc.IsLoaded());
    const int pages = doc.GetPageTables().PageCount();
    EXPECT_GT(pages, 20);

    // Every heading is listed with its level; chapters and sections carry
    // their running numbers ("&1", "&1-&2").
    const std::vector<Heading> hs = headings(w.bytes);
    ASSERT_EQ(static_cast<int>(hs.size()), app().Contents().used);
    int chapter = 0, section = 0;
    for (size_t i = 0; i < hs.size(); ++i) {
        const contentsStru &entry = app().Contents().items[i];
        EXPECT_EQ(hs[i].level, entry.level) << i;
        std::string number;
        if (hs[i].level == 1) {
            number = std::to_string(++chapter);
            section = 0;
        } else if (hs[i].level == 2) {
            number = std::to_string(chapter) + "-" + std::to_string(++section);
        }
        // Sections are listed with the viewer's indent.
        const std::string listed = entry.text.substr(std::min(entry.text.find_first_not_of(' '), entry.text.size()));
        if (!number.empty())
            EXPECT_EQ(number + " " + hs[i].text, listed) << i;
        else
            EXPECT_NE(std::string::npos, entry.text.find(hs[i].text)) << i;
        EXPECT_GE(entry.page, 1);
        EXPECT_LE(entry.page, pages);
    }
    size_t earth = 0;
    while (earth < hs.size() && hs[earth].text != J("土圧の計算"))
        ++earth;
    ASSERT_LT(earth, hs.size());
    EXPECT_NE(std::string::npos, app().Contents().items[earth].text.find(J("2-3 土圧の計算")));

    // Page by page: every figure on it comes from its file and draws.
    COrvinView &view = *doc.GetStandardView();
    CDxfCash cache;
    CTableFigurePainter painter(doc, app().Settings(), cache);
    std::multiset<std::string> drawn;
    std::set<std::string> missing;
    auto load = [&](int page) {
        platform::dc::LayoutDc dc;
        const int height = view.m_pageRect.bottom - view.m_pageRect.top;
        bool endMarker = false;
        return doc.LoadPage(dc, page, height < 0 ? -height : height, view.m_margins[1], view.m_margins[3],
                            view.m_margins[0], view.m_paperCode, view.m_orientation, endMarker);
    };
    int earthFigurePage = 0;
    for (int page = 1; page <= pages; ++page) {
        ASSERT_TRUE(load(page)) << page;
        for (const PageObject *o = doc.GetPageHead(); o; o = o->next.get()) {
            if (o->kind != kObjectDxfFigure)
                continue;
            const std::string path = doc.ResolveFigurePath(o->fileName);
            const std::string name = path.substr(path.find_last_of("/\\") + 1);
            QImage image(700, 560, QImage::Format_RGB32);
            image.fill(Qt::white);
            bool ok = false;
            {
                platform::dc::DrawDc draw(image);
                draw.setMapMode(platform::dc::MapMode::LoEnglish);
                ok = platform::path::exists(path) &&
                     painter.DrawDxfFigure(draw, path, o->penWidths, o->drawMode, o->faceName, 10, -10, 680, -540,
                                           0, 0);
            }
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += qGray(image.pixel(x, y)) < 160;
            ok = ok && ink > 200;
            // REPORT_FIGURES names a folder to look at the drawn figures in.
            if (ok && std::getenv("REPORT_FIGURES"))
                image.save(QString::fromStdString(std::string(std::getenv("REPORT_FIGURES")) + "/d" +
                                                  std::to_string(GetParam()) + "_p" + std::to_string(page) + "_" +
                                                  std::to_string(drawn.size()) + ".png"));
            if (ok)
                drawn.insert(name);
            else
                missing.insert(platform::sjis::toUtf8(name));
            if (ok && !earthFigurePage && name.find("ZuChap2_3") == 0)
                earthFigurePage = page;
        }
    }
    EXPECT_TRUE(missing.empty()) << *missing.begin();
    EXPECT_EQ(figureLines(w.bytes), drawn);

    // The page of the first earth-pressure figure as the window shows it.
    ASSERT_GT(earthFigurePage, 0);
    ASSERT_TRUE(load(earthFigurePage));
    frame().resize(900, 1000);
    frame().RedrawViews();
    const QImage shot = orvintest::grabWidget(*frame().PageView()->viewport(),
                                              "report_layout_" + std::to_string(GetParam()));
    EXPECT_GT(orvintest::ink(shot), 500);
}

INSTANTIATE_TEST_SUITE_P(Designs, ReportLayout, ::testing::Values(0, 1, 2, 3));
