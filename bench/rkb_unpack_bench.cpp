// Unpacking a compressed report (a long report source and its figures,
// packed by the archiver module) with the archiver module against the
// lhasa program, which decodes with the same library, side by side in one
// run. After the benchmarks the run prints the speed ratio (the goal: the
// module at least as fast as lhasa).
#include "platform/unlha/Unlha32Library.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// main sets both paths before anything else uses them; makeArchive and the two benchmarks only
// read them.
std::string g_folder;
std::string g_archive;
platform::unlha::Unlha32Library g_library;
// Each stays 0 when its benchmark is skipped or fails, and main then prints no ratio.
double g_moduleSeconds = 0, g_lhasaSeconds = 0;

// The report and four figures, about 12 MB of text.
bool makeArchive()
{
    // The fixed seed gives the same text, and so the same packing work, on every run.
    std::mt19937 rng(3);
    // The list has nine entries, the number in rng() % 9 below; change the two together.
    const char *words[] = {"@Grap=FIG", ".DXF;", "Width=120;", "sluice ", "wall ", "1.250 ", "kN/m2\r\n",
                           "\x97\x9a\x95\xc7 ", "\x89\xd7\x8f\x64 "};
    std::string command = "a \"" + g_archive + "\"";
    for (int f = 0; f < 5; ++f) {
        std::string data;
        // The first file grows to 8 MiB and the other four to 1 MiB each, 12 MiB in all. A file
        // can run over by part of its last word.
        while (data.size() < (f == 0 ? size_t(8) << 20 : size_t(1) << 20))
            data += words[rng() % 9];
        const std::string name = g_folder + "/" + (f == 0 ? std::string("REPORT.OUT") : "FIG" + std::to_string(f) + ".DXF");
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the archiver reads it.
        std::ofstream(name, std::ios::binary) << data;
        command += " \"" + name + "\"";
    }
    std::string output(10240, '\0');
    // The size passed has to match the length of output.
    return g_library.unlha()(nullptr, command.c_str(), output.data(), 10240) == 0;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_UnpackModule(benchmark::State &state)
{
    const std::string target = g_folder + "/module/";
    std::filesystem::create_directories(target);
    std::string output(10240, '\0');
    const std::string command = "e \"" + g_archive + "\" \"" + target + "\" -n";
    double best = 1e9;
    for (auto _ : state) {
        // The best time covers the unpacking call alone, not the building of the command or the
        // folder.
        const auto start = std::chrono::steady_clock::now();
        if (g_library.unlha()(nullptr, command.c_str(), output.data(), 10240) != 0) {
            state.SkipWithError("the module failed");
            return;
        }
        best = std::min(best, secondsSince(start));
    }
    // Reached only when every iteration succeeded, so a failed run leaves no time behind.
    g_moduleSeconds = best;
}

void BM_UnpackLhasa(benchmark::State &state)
{
    const QString lhasa = QStandardPaths::findExecutable("lhasa");
    if (lhasa.isEmpty()) {
        state.SkipWithError("lhasa is not installed");
        return;
    }
    const std::string target = g_folder + "/lhasa";
    std::filesystem::create_directories(target);
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new process for each iteration: lhasa's time includes its start and exit, while the
        // module runs inside this process.
        QProcess p;
        // The arguments go as a list without a shell, so the paths need no quotes, unlike in the
        // module's command string.
        p.start(lhasa, {QString::fromStdString("xfqw=" + target), QString::fromStdString(g_archive)});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("lhasa failed");
            return;
        }
        best = std::min(best, secondsSince(start));
    }
    g_lhasaSeconds = best;
}

// The summary in main says "best of ten", which rests on these two counts.
BENCHMARK(BM_UnpackModule)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UnpackLhasa)->Unit(benchmark::kMillisecond)->Iterations(10);

}

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp ? tmp : "/tmp") + "/rkbbench-XXXXXX";
    // mkdtemp writes the real name over the X's in place, so tmpl holds the folder's path
    // afterwards.
    if (!mkdtemp(tmpl.data()))
        return 1;
    g_folder = tmpl;
    g_archive = g_folder + "/report.RKB";
    // The order matters: makeArchive calls into the library that load() brings in.
    if (!g_library.load() || !makeArchive()) {
        std::fprintf(stderr, "the archiver module did not pack the report\n");
        std::filesystem::remove_all(g_folder);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_moduleSeconds > 0 && g_lhasaSeconds > 0)
        std::printf("unpacking %lld bytes: lhasa %.1f ms, the module %.1f ms (best of ten): %.2f times lhasa's speed\n",
                    static_cast<long long>(std::filesystem::file_size(g_archive)), g_lhasaSeconds * 1000,
                    g_moduleSeconds * 1000, g_lhasaSeconds / g_moduleSeconds);
    // With an error code the removal does not throw, so a failed cleanup leaves the exit code at
    // 0.
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
