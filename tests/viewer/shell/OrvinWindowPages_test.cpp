// The pages a user sees: reports opened from the command line or File >
// Open in the viewer as main builds it, looked at as images, and again
// after File > Reload.
#include "OrvinWindowTest.h"

#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/PageObject.h"
#include "viewer/report/CProfile.h"
#include "viewer/shell/COrvinPageWidget.h"

#include <QAction>
#include <QScrollBar>

#include <cmath>

using namespace orvintest;

namespace {

class OrvinWindowPages : public OrvinWindowTest {
protected:
    COrvinDoc &doc() { return *app().Document(); }
    int pageCount() { return doc().GetPageTables().PageCount(); }

    // Layout units (hundredths of an inch) to the view's pixels at 100 %.
    int px(int units) { return static_cast<int>(std::lround(units * frame().PageView()->logicalDpiY() / 100.0)); }

    void reload()
    {
        QAction *action = frame().CommandAction(OrvinCommand::FileReload);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
    }

    // The loaded page's first figure of a kind, or null.
    const PageObject *figure(int kind)
    {
        for (const PageObject *o = doc().GetPageObjects().First(); o; o = o->next.get())
            if (o->kind == kind)
                return o;
        return nullptr;
    }

    // The rows of a flowing figure's box in the view.
    std::pair<int, int> figureRows(const PageObject &f)
    {
        const int top = px(f.y);
        return {top, top + px(f.rows * (f.height + f.external + f.interval))};
    }

    // The rows of leader lines (solid or dotted) below the contents' heading.
    int leaderRows(const QImage &image) { return longStrokeRows(image, px(40), px(400), px(200)); }
};

}

TEST_F(OrvinWindowPages, SampleShowsItsTextAtTheReportFontsPitchOnFourPages)
{
    ASSERT_TRUE(start({example("sample.OUT")}));
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(pageCount(), 4);
    const QImage body = page(3, "pages-sample-3");
    // Fifteen units a line: the first 150 units hold ten lines of text.
    EXPECT_GE(inkBands(body, 0, px(150)), 9);
    EXPECT_LE(inkBands(body, 0, px(150)), 11);
    // Its 20 lines end 300 units down.
    EXPECT_GE(lowestInkRow(body), px(290));
    EXPECT_LE(lowestInkRow(body), px(300));
}

TEST_F(OrvinWindowPages, TheUsersReportFontSetsThePitchAndTheTitlePagesFace)
{
    {
        CProfile store(COrvinApp::kAppProfileKey, kProfileRootCurrentUser);
        store.WriteInt("Font", "Height", -20);
        store.WriteString("Font", std::string("FaceName"), sj(u8"ＭＳ ゴシック"));
    }
    ASSERT_TRUE(start({example("sample.OUT")}));
    EXPECT_EQ(app().Settings().defaultFont.GetSize(), 20);
    const QImage body = page(3, "pages-sample-3-size20");
    // Twenty units a line: the page's 20 lines (headings, text, the
    // equation's three, the tables' seven) end 400 units down.
    EXPECT_GE(lowestInkRow(body), px(390));
    EXPECT_LE(lowestInkRow(body), px(400));
    // The title page's lines take the report face.
    EXPECT_NE(TestPaths::readBytes(platform::path::toOsName(app().WorkFiles().m_workFile))
                  .find(sj(u8"@Font;Name=ＭＳ ゴシック;Underline=0;Text=擁壁")),
              std::string::npos);
}

TEST_F(OrvinWindowPages, ContentsPageListsItsEntriesAlsoAfterReload)
{
    ASSERT_TRUE(start({example("sample.OUT")}));
    const QImage contents = page(2, "pages-sample-contents");
    // Six headings: six leader lines across the page.
    EXPECT_GE(leaderRows(contents), 6);
    EXPECT_GT(inkInRows(contents, px(40), px(200)), 1000);

    reload();
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(pageCount(), 4);
    const QImage again = page(2, "pages-sample-contents-reloaded");
    EXPECT_EQ(leaderRows(again), leaderRows(contents));
    EXPECT_EQ(ink(again), ink(contents));
}

TEST_F(OrvinWindowPages, ASecondReportListsOnlyItsOwnHeadings)
{
    ASSERT_TRUE(start({example("sample.OUT")}));
    const std::string second =
        writeReport("second.OUT", sj(u8"@Contents;\n\n@Title;Section=1;Text=別の章\n本文\n"));
    frame().PageView()->SetHighlightedLine(3);
    ASSERT_TRUE(app().OpenDocumentFile(second));
    EXPECT_EQ(pageCount(), 2);
    // Nothing of the first report stays highlighted.
    EXPECT_EQ(frame().PageView()->State().highlightedLine, -1);
    // Its one heading, numbered, on its first printed page.
    ASSERT_EQ(app().Contents().used, 1);
    EXPECT_EQ(app().Contents().items[0].text, sj(u8"1 別の章"));
    EXPECT_EQ(app().Contents().items[0].page, 1);
    const QImage contents = page(1, "pages-second-contents");
    const std::vector<std::string> &lines = doc().GetPageLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("@Contents_Begin;beginLine=1;endLine=1;", 0), 0u) << lines[0];
    EXPECT_EQ(leaderRows(contents), leaderRows(page(1, "pages-second-contents")));
    EXPECT_GE(leaderRows(contents), 1);
    EXPECT_LE(leaderRows(contents), 3);
}

TEST_F(OrvinWindowPages, CulvertReportDrawsItsFiguresTablesAndCreationTime)
{
    ASSERT_TRUE(start({example("culvert.OUT")}));
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_EQ(pageCount(), 3);
    for (int pass = 0; pass < 2; ++pass) {
        const std::string suffix = pass ? "-reloaded" : "";
        EXPECT_GE(leaderRows(page(1, "pages-culvert-contents" + suffix)), 7);

        const QImage first = page(2, "pages-culvert-2" + suffix);
        // "@Time;" gives the report file's date, right-aligned on the first line.
        EXPECT_GT(inkInRows(first.copy(first.width() / 2, 0, first.width() / 2, first.height()), 0, px(15)), 50);
        const PageObject *dxf = figure(kObjectDxfFigure);
        ASSERT_NE(dxf, nullptr);
        const auto [dxfTop, dxfBottom] = figureRows(*dxf);
        // The section's outline, opening and gate leaf are long strokes; the
        // placeholder would be the file's name only.
        EXPECT_GE(longStrokeRows(first, dxfTop, dxfBottom, px(250)), 4);
        const PageObject *bmp = figure(kObjectImageFigure);
        ASSERT_NE(bmp, nullptr);
        const auto [bmpTop, bmpBottom] = figureRows(*bmp);
        // The picture's filled band.
        EXPECT_GE(longStrokeRows(first, bmpTop, bmpBottom, px(60)), 4);

        const QImage second = page(3, "pages-culvert-3" + suffix);
        EXPECT_GT(ink(second), 2000);
        if (pass == 0)
            reload();
    }
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(pageCount(), 3);
    grabWidget(frame(), "pages-culvert-window");
}

TEST_F(OrvinWindowPages, FiguresNamedAsReportsNameThemAreFound)
{
    // Beside the report, in a sub-folder named with a backslash and in
    // another letter case, as reports from Windows name them.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(reportFolder + "/Figs")));
    TestPaths::writeBytes(reportFolder + "/Figs/Section.DXF", TestPaths::readBytes(TEST_EXAMPLES_DIR "/culvert.dxf"));
    const std::string report = writeReport("r.OUT", "@Grap=figs\\section.dxf;Width=17;\nend\n");
    ASSERT_TRUE(start({report}));
    const QImage image = page(1, "pages-figure-by-report-name");
    const PageObject *dxf = figure(kObjectDxfFigure);
    ASSERT_NE(dxf, nullptr);
    const auto [top, bottom] = figureRows(*dxf);
    EXPECT_GE(longStrokeRows(image, top, bottom, px(150)), 4);
}

TEST_F(OrvinWindowPages, TheScrollAreaIsOnePageWide)
{
    ASSERT_TRUE(start({example("sample.OUT")}));
    COrvinPageWidget &view = *frame().PageView();
    const QSize logical = view.ScrollSizeLogical();
    // The printable width of the paper, not twice it.
    EXPECT_GT(logical.width(), 600);
    EXPECT_LT(logical.width(), 900);
    EXPECT_GT(logical.height(), logical.width());
}

TEST_F(OrvinWindowPages, ARelativeNameIsRememberedAbsolute)
{
    writeReport("typed.OUT", "text\n");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(reportFolder)));
    const bool started = start({"typed.OUT"});
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    ASSERT_FALSE(frame().RecentFiles().empty());
    EXPECT_EQ(frame().RecentFiles().front(), platform::path::fromOsName(reportFolder + "/typed.OUT"));
    // Reloading from elsewhere finds the same file.
    reload();
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(pageCount(), 1);
}
