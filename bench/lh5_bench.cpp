// Packing speed of the archiver module on report-like text and on noise.
#include "platform/unlha/Unlha32Library.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Returns an empty string when the folder cannot be made, which the caller checks before it writes
// anything.
std::string makeFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp ? tmp : "/tmp") + "/lh5bench-XXXXXX";
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

void pack(benchmark::State &state, bool noise)
{
    platform::unlha::Unlha32Library lib;
    const std::string folder = makeFolder();
    if (!lib.load() || folder.empty()) {
        state.SkipWithError("archiver module not found");
        return;
    }
    // The fixed seed gives the same bytes in every run, so timings can be compared.
    std::mt19937 rng(1);
    std::string data;
    const char *words[] = {"@Grap=FIG", ".DXF;", "Width=120;", "sluice ", "wall ", "1.250 ", "kN/m2\r\n"};
    // Noise grows by one byte at a time and ends exactly at the wanted size. Text grows by whole
    // words and may end up to 9 bytes past it, as the longest word has 10 characters.
    while (data.size() < static_cast<size_t>(state.range(0)))
        data += noise ? std::string(1, static_cast<char>(rng())) : std::string(words[rng() % 7]);
    const std::string input = folder + "/input.out";
    // The temporary stream closes at the end of this statement, so the input is complete before
    // packing starts.
    std::ofstream(input, std::ios::binary) << data;
    const std::string archive = folder + "/out.lzh";
    std::string output(10240, '\0');
    for (auto _ : state) {
        ::unlink(archive.c_str());
        // The quotes keep a path with spaces together as one argument.
        const std::string command = "a \"" + archive + "\" \"" + input + "\"";
        if (lib.unlha()(nullptr, command.c_str(), output.data(), 10240) != 0)
            state.SkipWithError("packing failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    ::unlink(archive.c_str());
    ::unlink(input.c_str());
    ::rmdir(folder.c_str());
}

void BM_PackText(benchmark::State &state) { pack(state, false); }
void BM_PackNoise(benchmark::State &state) { pack(state, true); }

}

BENCHMARK(BM_PackText)->Arg(1 << 20);
BENCHMARK(BM_PackNoise)->Arg(1 << 20);
BENCHMARK_MAIN();
