// Turning pages in the running viewer: a report of about 8,000 pages is
// laid out once at start-up; going to its last page must cost what going to
// page 2 costs, since only the shown page is read. Compare the two
// benchmarks' times: their ratio should be near 1.
//
// A second report has 10,000 headings and a contents block: turning pages
// with the next and previous page commands (the heading list follows the
// page, the page is drawn) must cost on a contents page what it costs on a
// body page. The run prints the ratio of the two (the goal: at most 1.5)
// and the slowest turn (the goal: under 16 ms).
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/COrvinProgram.h"
#include "viewer/shell/PageViewCommands.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPages = 7990;

std::string makeFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp ? tmp : "/tmp") + "/pageswitch-XXXXXX";
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// The viewer started on a report, as its entry point starts it.
struct Viewer {
    std::string folder;
    std::unique_ptr<COrvinProgram> program;
    bool ok = false;
};

std::string &benchFolder()
{
    static std::string folder = [] {
        const std::string made = makeFolder();
        if (!made.empty()) {
            // A private settings root, so that no real settings are read.
            setenv("HOME", (made + "/home").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (made + "/home/.config").c_str(), 1);
            setenv("ORVIN_REGISTRY_USER", (made + "/user.reg").c_str(), 1);
            setenv("ORVIN_REGISTRY_MACHINE", (made + "/machine.reg").c_str(), 1);
        }
        return made;
    }();
    return folder;
}

Viewer start(const std::string &name, const std::function<void(std::ofstream &)> &write)
{
    Viewer made;
    made.folder = benchFolder();
    if (made.folder.empty())
        return made;
    const std::string path = made.folder + "/" + name;
    {
        std::ofstream out(path, std::ios::binary);
        write(out);
    }
    made.program = std::make_unique<COrvinProgram>();
    made.ok = made.program->Start({"orvin", platform::path::fromOsName(path)})
        && made.program->App().Document()->GetPageTables().PageCount() > 2;
    return made;
}

Viewer *g_longViewer = nullptr;
Viewer *g_headingViewer = nullptr;

Viewer &viewer()
{
    static Viewer v = start("long.OUT", [](std::ofstream &out) {
        const std::string line = platform::sjis::fromUtf8(u8"擁壁の安定計算　転倒に対する検討 e = 0.352 m");
        for (int p = 1; p <= kPages; ++p) {
            if (p > 1)
                out << "@f;\n";
            out << platform::sjis::fromUtf8(u8"@Title;Section=1;Text=第") << p << platform::sjis::fromUtf8(u8"章")
                << "\n";
            out << line << "\n" << line << "\n";
        }
    });
    g_longViewer = &v;
    return v;
}

constexpr int kHeadings = 10000;

// A contents block, then chapters, sections and subsections with a few
// lines under each.
Viewer &headingViewer()
{
    // One viewer runs at a time.
    if (g_longViewer)
        g_longViewer->program.reset();
    static Viewer v = start("headings.OUT", [](std::ofstream &out) {
        out << "@Contents_Begin;\n" << platform::sjis::fromUtf8(u8"@Head=目　次;\n")
            << "@Section1;\n@Section2;\n@Section3;\n@Contents_End;\n";
        const std::string line = platform::sjis::fromUtf8(u8"荷重の組合せと照査の結果を示す。");
        for (int k = 0; k < kHeadings; ++k) {
            const int level = k % 9 == 0 ? 1 : k % 3 == 0 ? 2 : 3;
            out << "@Title;Section=" << level << ";Text=" << platform::sjis::fromUtf8(u8"見出し") << k << "\n";
            for (int i = 0; i < 4; ++i)
                out << line << "\n";
        }
    });
    if (v.ok && !v.program->Frame().isVisible())
        v.program->Frame().show();
    g_headingViewer = &v;
    return v;
}

void switchTo(benchmark::State &state, bool last)
{
    Viewer &v = viewer();
    if (!v.ok || !v.program) {
        state.SkipWithError("the report could not be opened");
        return;
    }
    CPageViewCommands &commands = *v.program->Frame().PageCommands();
    const int count = v.program->App().Document()->GetPageTables().PageCount();
    const int target = last ? count : 2;
    for (auto _ : state) {
        commands.GoToPage(target);
        commands.GoToPage(1);
    }
    state.counters["pages"] = count;
    if (v.program->App().Document()->GetPageTables().currentPage != 1)
        state.SkipWithError("the page was not turned");
}

void BM_SwitchToPage2(benchmark::State &state)
{
    switchTo(state, false);
}

void BM_SwitchToLastPage(benchmark::State &state)
{
    switchTo(state, true);
}

// Seconds per turn on contents pages and on body pages, and the slowest.
double g_contentsTurn = 0, g_bodyTurn = 0, g_slowestTurn = 0;

// Next page, then previous page, from the given page; the page drawn after each.
void turnAround(benchmark::State &state, bool contents)
{
    Viewer &v = headingViewer();
    if (!v.ok) {
        state.SkipWithError("the report could not be opened");
        return;
    }
    const PageTables &pages = v.program->App().Document()->GetPageTables();
    // The contents pages carry no page number.
    int firstBody = 1;
    while (firstBody <= pages.PageCount() && pages.PrintedNumber(firstBody) == -999999)
        ++firstBody;
    if (firstBody < 4 || firstBody + 4 > pages.PageCount()) {
        state.SkipWithError("the report has too few contents or body pages");
        return;
    }
    const int from = contents ? 2 : (firstBody + pages.PageCount()) / 2;
    CPageViewCommands &commands = *v.program->Frame().PageCommands();
    QWidget *viewport = v.program->Frame().PageView()->viewport();
    commands.GoToPage(from);
    double total = 0;
    long long turns = 0;
    for (auto _ : state) {
        for (const bool next : {true, false}) {
            const auto start = std::chrono::steady_clock::now();
            if (next)
                commands.NextPage();
            else
                commands.PreviousPage();
            viewport->repaint();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            total += seconds;
            ++turns;
            g_slowestTurn = std::max(g_slowestTurn, seconds);
        }
    }
    if (pages.currentPage != from)
        state.SkipWithError("the page was not turned");
    state.counters["pages"] = pages.PageCount();
    state.counters["contents pages"] = firstBody - 1;
    (contents ? g_contentsTurn : g_bodyTurn) = turns ? total / double(turns) : 0;
}

void BM_TurnContentsPages(benchmark::State &state)
{
    turnAround(state, true);
}

void BM_TurnBodyPages(benchmark::State &state)
{
    turnAround(state, false);
}

}

BENCHMARK(BM_SwitchToPage2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchToLastPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnContentsPages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnBodyPages)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_contentsTurn > 0 && g_bodyTurn > 0)
        std::printf("10,000 headings: a turn %.3f ms on contents pages, %.3f ms on body pages: %.2f times (goal: at "
                    "most 1.5); slowest turn %.2f ms (goal: under 16)\n",
                    g_contentsTurn * 1e3, g_bodyTurn * 1e3, g_contentsTurn / g_bodyTurn, g_slowestTurn * 1e3);
    for (Viewer *v : {g_longViewer, g_headingViewer})
        if (v)
            v->program.reset();
    if (!benchFolder().empty())
        std::filesystem::remove_all(benchFolder());
    benchmark::Shutdown();
    return 0;
}
