// Turning pages in the running viewer: a report of about 8,000 pages is
// laid out once at start-up; going to its last page must cost what going to
// page 2 costs, since only the shown page is read. Compare the two
// benchmarks' times: their ratio should be near 1.
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/layout/COrvinDoc.h"
#include "viewer/shell/COrvinProgram.h"
#include "viewer/shell/PageViewCommands.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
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

// The viewer started on the report, as its entry point starts it.
struct Viewer {
    std::string folder;
    std::unique_ptr<COrvinProgram> program;
    bool ok = false;
};

Viewer &viewer()
{
    static Viewer v = [] {
        Viewer made;
        made.folder = makeFolder();
        if (made.folder.empty())
            return made;
        // A private settings root, so that no real settings are read.
        setenv("HOME", (made.folder + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (made.folder + "/home/.config").c_str(), 1);
        setenv("ORVIN_REGISTRY_USER", (made.folder + "/user.reg").c_str(), 1);
        setenv("ORVIN_REGISTRY_MACHINE", (made.folder + "/machine.reg").c_str(), 1);
        const std::string path = made.folder + "/long.OUT";
        {
            std::ofstream out(path, std::ios::binary);
            const std::string line = platform::sjis::fromUtf8(u8"擁壁の安定計算　転倒に対する検討 e = 0.352 m");
            for (int p = 1; p <= kPages; ++p) {
                if (p > 1)
                    out << "@f;\n";
                out << platform::sjis::fromUtf8(u8"@Title;Section=1;Text=第") << p
                    << platform::sjis::fromUtf8(u8"章") << "\n";
                out << line << "\n" << line << "\n";
            }
        }
        made.program = std::make_unique<COrvinProgram>();
        made.ok = made.program->Start({"orvin", platform::path::fromOsName(path)})
            && made.program->App().Document()->GetPageTables().PageCount() > 2;
        return made;
    }();
    return v;
}

void switchTo(benchmark::State &state, bool last)
{
    Viewer &v = viewer();
    if (!v.ok) {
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

}

BENCHMARK(BM_SwitchToPage2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchToLastPage)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    viewer().program.reset();
    if (!viewer().folder.empty())
        std::filesystem::remove_all(viewer().folder);
    benchmark::Shutdown();
    return 0;
}
