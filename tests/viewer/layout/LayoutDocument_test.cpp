// The layout pass on small reports: each fixture folder under
// fixtures/layout holds a report and the work file and page tables the
// pass must produce from it.
#include "LayoutGolden.h"

#include "viewer/report/WorkFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Margins (mm) that make the page exactly one inch high: 100 units.
constexpr int kShortPage[4] = {20, 15, 20, 260};

// One report of the golden test. The name is both the fixture folder and the test's name suffix,
// so it may hold only letters, digits and underscores. setup may be empty.
struct GoldenCase {
    const char *name;
    std::function<void(LayoutRun &)> setup;
};

// Must be applied before the run, since the pass works out the page rectangle from the margins.
void shortPage(LayoutRun &run)
{
    std::copy(kShortPage, kShortPage + 4, run.view.m_margins);
}

void reduceTables(LayoutRun &run)
{
    shortPage(run);
    // Entry 0 governs tables and entry 1 figures. {1, 50} switches reduction on, down to 50
    // percent.
    run.settings.pagelayout[0] = {1, 50};
}

const GoldenCase kCases[] = {
    {"lines_exact", [](LayoutRun &r) { r.settings.page.Line = 3; }},
    {"lines_over", [](LayoutRun &r) { r.settings.page.Line = 3; }},
    {"break_plain", nullptr},
    {"break_conditional", shortPage},
    {"page_paper", nullptr},
    {"settings_commands", nullptr},
    {"font_title",
     [](LayoutRun &r) {
         // The entries have to exist before the pass; here two of the five are in use.
         r.contents.items.resize(5);
         r.contents.used = 2;
     }},
    {"objects", nullptr},
    {"figure_moves", [](LayoutRun &r) { r.settings.page.Line = 100; }},
    {"figure_shrinks",
     [](LayoutRun &r) {
         r.settings.page.Line = 100;
         r.settings.pagelayout[1] = {1, 50};
     }},
    {"equation_split", shortPage},
    {"group_paging0", nullptr},
    {"group_stays", shortPage},
    {"group_moves", shortPage},
    {"group_paging2", shortPage},
    {"chart_header", shortPage},
    {"chart_header_fills", shortPage},
    {"hyou_split", shortPage},
    {"final_objects", nullptr},
    {"dispatch_order", nullptr},
    {"group_equation_split", shortPage},
    {"group_table_split", shortPage},
    {"chart_caption_splitline", shortPage},
    {"chart_paging1_nextpos", shortPage},
    {"hyou_paging1", shortPage},
    {"chart_reduces", reduceTables},
    {"hyou_reduces", reduceTables},
    {"hyou_reduce_undo", reduceTables},
    {"carried_items",
     [](LayoutRun &r) {
         shortPage(r);
         r.settings.page.Line = 8;
     }},
    {"group_paging0_breaks", nullptr},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of GoldenCase.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const GoldenCase &c, std::ostream *os)
{
    *os << c.name;
}

class LayoutGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LayoutGoldenTest, WorkFileAndPageTables)
{
    const GoldenCase &c = GetParam();
    LayoutRun run;
    // A nullptr in the table becomes an empty std::function, and calling that would throw.
    if (c.setup)
        c.setup(run);
    const std::string dir = std::string("layout/") + c.name + "/";
    // The work file is compared byte for byte, so a changed position or line end fails the case.
    const std::string work = run.run(TestPaths::readBytes(TestPaths::fixture(dir + "report.OUT")));
    const std::string pages = run.pageTable();
    TestPaths::regenerateGolden(dir + "expected.work", work);
    TestPaths::regenerateGolden(dir + "expected.pages", pages);
    EXPECT_EQ(TestPaths::readBytes(TestPaths::fixture(dir + "expected.work")), work);
    EXPECT_EQ(TestPaths::readBytes(TestPaths::fixture(dir + "expected.pages")), pages);
    // The wait cursor must be set and released exactly once in a pass.
    EXPECT_EQ(run.progress.begins, 1);
    EXPECT_EQ(run.progress.ends, 1);
}

// Names each test after its report instead of its index, so that a case keeps its name when others
// are added before it.
INSTANTIATE_TEST_SUITE_P(Reports, LayoutGoldenTest, ::testing::ValuesIn(kCases),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(LayoutGeometry, DefaultAndShortPages)
{
    LayoutRun run;
    run.run("a\n");
    // One unit is a hundredth of an inch: 170 mm is 669.3 and 267 mm is 1051.2. The tolerance of 2
    // allows for rounding.
    const int width = run.view.m_pageRect.right - run.view.m_pageRect.left;
    const int height = run.view.m_pageRect.bottom - run.view.m_pageRect.top;
    // A4 without a printer, margins 20/15/20/15 mm: 170 x 267 mm.
    EXPECT_NEAR(width, 669, 2);
    EXPECT_NEAR(height, 1051, 2);
    LayoutRun shortRun;
    shortPage(shortRun);
    shortRun.run("a\n");
    // Checked exactly, because the cases that use shortPage depend on this height for where their
    // pages break.
    EXPECT_EQ(shortRun.view.m_pageRect.bottom - shortRun.view.m_pageRect.top, 100);
}

}
