// The layout pass on generated reports: a plain report of 5,000 pages and
// a report of 1,000 pages with tables and kept-together text groups.
#include "viewer/layout/COrvinView.h"
#include "viewer/layout/ContentsList.h"
#include "viewer/layout/LayoutTableFit.h"
#include "viewer/layout/PageTables.h"
#include "viewer/report/ReportSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// An unset or empty TMPDIR falls back to /tmp. mkdtemp writes the final name over the six X
// characters, so the string must be writable and afterwards holds the real path.
std::string makeFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/laybenchXXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// Binary mode keeps the \r\n line ends of the generated reports as they are. A file that cannot be
// opened ends the whole run.
void writeFile(const std::string &path, const std::string &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// 60 lines a page.
std::string plainReport(int pages)
{
    std::string text;
    // 5,000 pages give 300,000 lines, numbered from 0.
    for (int i = 0; i < pages * 60; ++i)
        text += "Line " + std::to_string(i) + " of the calculation report, plain text.\r\n";
    return text;
}

// Per page: a kept-together group of four lines, a ruled table of twenty
// rows with a header, a plain table of eight rows and a few lines.
std::string mixedReport(int pages)
{
    std::string text;
    for (int p = 0; p < pages; ++p) {
        text += "@Text_Begin;Paging=1;LeftMargin=2;\r\n";
        for (int i = 0; i < 4; ++i)
            text += "group line " + std::to_string(i) + "\r\n";
        text += "@Text_End;\r\n";
        text += "@Chart_Begin;Header=1;Caption=Table;\r\nColumn=3;8;8;8;Switch=3;\r\n0;a;b;c;\r\n";
        // Each row carries its own number, and its second cell holds marked-up text rather than a
        // plain word.
        for (int r = 0; r < 20; ++r)
            text += "2;" + std::to_string(r) + ";x@1r/1b;y;\r\n";
        text += "@Chart_End;\r\n";
        text += "@Hyou_Begin;\r\n";
        for (int r = 0; r < 8; ++r)
            text += "| row " + std::to_string(r) + " |\r\n";
        text += "@Chart_End;\r\n";
        for (int i = 0; i < 5; ++i)
            text += "text " + std::to_string(i) + "\r\n";
        // Written after every group, the last one included.
        text += "@f;\r\n";
    }
    return text;
}

// Lays the same source out once per iteration, with one view and one set of tables reused
// throughout. The links hold addresses of locals declared before them, so these outlive the loop.
void runLayout(benchmark::State &state, const std::string &source)
{
    const std::string folder = makeFolder();
    ReportSettings settings;
    settings.pagelayout = {PageLayoutOption{}, PageLayoutOption{}};
    PageTables pages;
    ContentsList contents;
    LayoutTableFit tableFit;
    COrvinView view;
    OrvinLayoutLinks links;
    links.settings = &settings;
    links.pages = &pages;
    links.contents = &contents;
    links.tableFit = &tableFit;
    links.workFilePath = folder + "/rkt0";
    links.sourcePath = folder + "/report.OUT";
    // The source has to be on disk before the first layout pass. Writing it here also keeps it out
    // of the measured time.
    writeFile(links.sourcePath, source);
    view.SetLayoutLinks(links);
    // Adds up the pages of all passes for the rate, while the pages counter shows the last pass
    // alone. Ten passes of 5,000 pages make 50,000, and if they took 2 s the rate is 25,000 pages
    // per second.
    long long total = 0;
    for (auto _ : state) {
        view.LayoutDocument();
        total += pages.PageCount();
    }
    state.counters["pages"] = pages.PageCount();
    state.counters["pages_per_second"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
    // Both files go first, because rmdir removes only an empty folder.
    std::remove(links.workFilePath.c_str());
    std::remove(links.sourcePath.c_str());
    ::rmdir(folder.c_str());
}

void BM_LayoutPlain5000(benchmark::State &state)
{
    // The report text is built as an argument, before the timed loop starts.
    runLayout(state, plainReport(5000));
}
BENCHMARK(BM_LayoutPlain5000)->Unit(benchmark::kMillisecond);

void BM_LayoutTablesAndGroups1000(benchmark::State &state)
{
    runLayout(state, mixedReport(1000));
}
BENCHMARK(BM_LayoutTablesAndGroups1000)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
