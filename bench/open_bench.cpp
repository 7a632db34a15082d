// From launch to the first page on the screen: the viewer started on a
// report as its entry point starts it, its window shown and the page view
// painted. Three reports:
// - 60,000 plain lines (about 1,000 pages), against paps laying the same
//   text out into PostScript (the goal: at least 40 times sooner);
// - 7,990 pages of thirty lines under a heading each (the goal: within 1 s);
// - the same number of lines with 1,000 and with 32,000 headings, opened by
//   turns (the goal: the second within 1.5 times the first).
// After the benchmarks the run prints the ratios.
#include "BenchFolder.h"
#include "platform/dc/FontFaces.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/COrvinPageWidget.h"
#include "viewer/shell/COrvinProgram.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLines = 60000;
constexpr int kPages = 7990;
constexpr int kHeadingLines = 64000;

std::string g_folder;
std::map<std::string, double> g_seconds; // the best run of each benchmark

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string plainUtf8()
{
    std::string text;
    char line[256];
    for (int i = 1; i <= kLines; ++i) {
        std::snprintf(line, sizeof line, "%05d 荷重ケース%d の照査：曲げ応力度は許容応力度以下であり安全である。\n", i,
                      i % 12 + 1);
        text += line;
    }
    return text;
}

std::string longReport()
{
    std::string text;
    const std::string line = platform::sjis::fromUtf8(u8"擁壁の安定計算　転倒に対する検討 e = 0.352 m\n");
    for (int p = 1; p <= kPages; ++p) {
        if (p > 1)
            text += "@f;\n";
        text += platform::sjis::fromUtf8(u8"@Title;Section=1;Text=第") + std::to_string(p)
            + platform::sjis::fromUtf8(u8"章\n");
        for (int i = 0; i < 30; ++i)
            text += line;
    }
    return text;
}

// kHeadingLines lines, every so many of them a heading: chapters with
// sections and subsections under them.
std::string headingReport(int headings)
{
    std::string text;
    const std::string line = platform::sjis::fromUtf8(u8"荷重の組合せと照査の結果を示す。\n");
    const int every = kHeadingLines / headings;
    int c = 0, s = 0, ss = 0;
    for (int i = 0; i < kHeadingLines; ++i) {
        if (i % every != 0) {
            text += line;
            continue;
        }
        const int k = i / every;
        if (k % 9 == 0) {
            ++c;
            s = ss = 0;
            text += "@Title;Section=1;Text=" + std::to_string(c) + "\n";
        } else if (k % 3 == 0) {
            ++s;
            ss = 0;
            text += "@Title;Section=2;Text=" + std::to_string(c) + "." + std::to_string(s) + "\n";
        } else {
            ++ss;
            text += "@Title;Section=3;Text=" + std::to_string(c) + "." + std::to_string(s) + "."
                + std::to_string(ss) + "\n";
        }
    }
    return text;
}

std::string reportPath(const std::string &name)
{
    return g_folder + "/" + name + ".OUT";
}

// Start, show, paint: the seconds until the first page is drawn, or -1
// when the report did not open.
double openOnce(const std::string &name, int &pages)
{
    const std::string path = platform::path::fromOsName(reportPath(name));
    const auto start = std::chrono::steady_clock::now();
    auto program = std::make_unique<COrvinProgram>();
    const bool ok = program->Start({"orvin", path});
    if (ok) {
        program->Frame().show();
        program->Frame().PageView()->viewport()->repaint();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pages = ok ? program->App().Document()->GetPageTables().PageCount() : 0;
    program->Finish(0);
    return pages > 0 ? seconds : -1;
}

void launch(benchmark::State &state, const std::string &name)
{
    double best = 1e9;
    for (auto _ : state) {
        int pages = 0;
        const double seconds = openOnce(name, pages);
        if (seconds < 0) {
            state.SkipWithError("the report did not open");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["pages"] = pages;
        best = std::min(best, seconds);
    }
    g_seconds[name] = best;
}

void BM_FirstPagePlain60000(benchmark::State &state)
{
    launch(state, "plain");
}

void BM_FirstPage7990Pages(benchmark::State &state)
{
    launch(state, "long");
}

// The two heading reports opened by turns, so that both meet the same load
// of the machine; each iteration times one of each, the best of each counts.
void BM_FirstPageHeadings(benchmark::State &state)
{
    double best[2] = {1e9, 1e9};
    for (auto _ : state) {
        double both = 0;
        for (int k = 0; k < 2; ++k) {
            int pages = 0;
            const double seconds = openOnce(k == 0 ? "headings1000" : "headings32000", pages);
            if (seconds < 0) {
                state.SkipWithError("the report did not open");
                return;
            }
            best[k] = std::min(best[k], seconds);
            both += seconds;
        }
        state.SetIterationTime(both);
    }
    g_seconds["headings1000"] = best[0];
    g_seconds["headings32000"] = best[1];
}

void BM_Paps60000(benchmark::State &state)
{
    if (QStandardPaths::findExecutable("paps").isEmpty()) {
        state.SkipWithError("paps is not installed");
        return;
    }
    const QString text = QString::fromStdString(g_folder + "/plain.txt");
    const QString ps = QString::fromStdString(g_folder + "/paps.ps");
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess p;
        p.setStandardOutputFile(ps);
        p.start("paps", {"--font=IPAMincho 9", "--lpi=5.5", "--paper=a4", text});
        const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!ok) {
            state.SkipWithError("paps failed");
            return;
        }
        best = std::min(best, seconds);
    }
    g_seconds["paps"] = best;
}

BENCHMARK(BM_FirstPagePlain60000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_Paps60000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_FirstPage7990Pages)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_FirstPageHeadings)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

}

int main(int argc, char **argv)
{
    // A private home, settings and temporary folder for the run.
    const BenchFolder folder("openbench");
    if (folder.path().empty())
        return 1;
    g_folder = folder.path();
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    platform::dc::installFaceSubstitutions();
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);

    const std::string plain = plainUtf8();
    writeFile(g_folder + "/plain.txt", plain);
    writeFile(reportPath("plain"), platform::sjis::fromUtf8(plain));
    writeFile(reportPath("long"), longReport());
    for (const int headings : {1000, 32000})
        writeFile(reportPath("headings" + std::to_string(headings)), headingReport(headings));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto seconds = [](const char *name) {
        const auto found = g_seconds.find(name);
        return found == g_seconds.end() ? 0.0 : found->second;
    };
    if (seconds("plain") > 0 && seconds("paps") > 0)
        std::printf("60,000 lines: paps %.2f s, first page %.3f s: %.1f times sooner (goal: at least 40)\n",
                    seconds("paps"), seconds("plain"), seconds("paps") / seconds("plain"));
    if (seconds("long") > 0)
        std::printf("7,990 pages: first page %.3f s (goal: within 1 s)\n", seconds("long"));
    if (seconds("headings1000") > 0 && seconds("headings32000") > 0)
        std::printf("headings: 1,000 %.3f s, 32,000 %.3f s: %.2f times (goal: at most 1.5)\n", seconds("headings1000"),
                    seconds("headings32000"), seconds("headings32000") / seconds("headings1000"));
    return 0;
}
