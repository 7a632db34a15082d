// Loading and drawing one page of a laid-out report: the time must not grow
// with the report's length, since only the page's own bytes are read.
#include "platform/dc/DrawDc.h"
#include "platform/dc/LayoutDc.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/layout/CPageRenderer.h"
#include "viewer/report/WorkFile.h"
#include "viewer/report/ReportSettings.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The run's one work folder, removed when the run ends.
std::string g_folder;

// An empty result means failure, and main then ends with exit code 1 before any benchmark runs.
std::string makeFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp ? tmp : "/tmp") + "/pagebench-XXXXXX";
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// A report of the given length, each page of forty text lines, a heading,
// a marked-up text box, a box and a two-line equation block.
struct Report {
    std::string path;
    COrvinDoc doc;
    // The document's page links receive the address of this member, so a Report must stay where it
    // was made. It is therefore held by unique_ptr.
    ReportSettings settings;
};

// Writes the work file and fills the page tables directly, without running a layout pass. Returns
// null when there is no folder or the file cannot be opened.
std::unique_ptr<Report> makeReport(int pages)
{
    auto report = std::make_unique<Report>();
    const std::string &folder = g_folder;
    // The page count in the name keeps the reports apart in the shared folder, for example
    // rkt50.tmp and rkt500.tmp.
    report->path = folder + "/rkt" + std::to_string(pages) + ".tmp";
    WorkFileWriter writer;
    if (folder.empty() || !writer.Open(platform::path::fromOsName(report->path)))
        return nullptr;
    PageTables &tables = report->doc.GetPageTables();
    tables.BeginPass(1);
    const std::string text = platform::sjis::fromUtf8(u8"擁壁の安定計算　転倒に対する検討 e = 0.352 m ≦ B/6 = 0.583 m");
    const std::string heading = platform::sjis::fromUtf8(u8"@Title;Section=1;Text=2.1 荷重の組合せ");
    const std::string box = platform::sjis::fromUtf8(u8"@Textbox;Width=60;Height=20;Top=+5;Left=100;Text=注記 {@Color=red;赤}");
    int lines = 1;
    for (int p = 1; p <= pages; ++p) {
        // The offset must be taken before the page's first byte is written, since it marks where
        // the page begins. The line number passed with it goes up by 41 a page: 1, 42, 83.
        tables.StartPage(writer.Tell(), lines);
        writer.WriteLine(heading);
        writer.Write(FormatPositionRecord({0, 0, 19, 0, 0, std::nullopt}, false));
        for (int i = 0; i < 40; ++i)
            writer.WriteLine(text);
        writer.WriteLine(box);
        writer.Write(FormatPositionRecord({0, 300, 15, 0, 0, 8}, false));
        writer.WriteLine("@Box;Left=10;Top=200;Width=80;Height=30;BorderStyle=4;BorderWidth=1.5");
        writer.WriteLine("@equation_Begin;fontheight=15;fonthaba=10;leftmargin=0;Top=-650;ExternalLeading=0");
        writer.WriteLine("M = @frac{w l^{2}}{8}");
        writer.WriteLine("\\sigma = M / Z");
        writer.WriteLine("@equation_End");
        WritePageEnd(writer, 0, "NULL", 0, "NULL", "NULL", p == 1, "NULL", 9, 1, false);
        lines += 41;
    }
    tables.FinishPass();
    // Closed before the document is given the path, so that all pages are in the file when the
    // first one is loaded.
    writer.Close();
    COrvinDoc::PageLinks links;
    links.settings = &report->settings;
    links.workFilePath = platform::path::fromOsName(report->path);
    report->doc.SetPageLinks(links);
    report->settings.defaultFont.SetSize(15);
    return report;
}

// Keyed by page count and filled on demand. main empties it before the folder is removed.
std::map<int, std::unique_ptr<Report>> g_reports;

Report *report(int pages)
{
    // The library may call a benchmark function several times to settle the iteration count, and
    // both benchmarks use the same lengths, so each report is built once and kept. A failed build
    // leaves the slot null and is tried again at the next call.
    auto &slot = g_reports[pages];
    if (!slot)
        slot = makeReport(pages);
    return slot.get();
}

void loadPage(benchmark::State &state, int pages, bool draw)
{
    Report *r = report(pages);
    if (!r) {
        state.SkipWithError("no work file");
        return;
    }
    platform::dc::LayoutDc layout;
    platform::dc::MeasureDc measure(platform::dc::DeviceFacts::screen());
    measure.setMapMode(platform::dc::MapMode::LoEnglish);
    QImage image(816, 1056, QImage::Format_RGB32);
    // With 50 pages the loop loads 49, 48, 49, 48 and so on, so two passes in a row never ask for
    // the same page. Lengths 500 and 5000 alternate in the same way.
    int page = 0;
    for (auto _ : state) {
        // The last pages, where a report's length would show first.
        page = pages - (page + 1) % 3;
        // Set afresh in each pass, so that nothing a load leaves in them can reach the next one.
        int top = 15, bottom = 15, left = 20, paper = 0, orientation = 0;
        bool endMarker = false;
        if (!r->doc.LoadPage(layout, page, 1000, top, bottom, left, paper, orientation, endMarker)) {
            state.SkipWithError("page not loaded");
            return;
        }
        // Clearing the image and building the device context and renderer happen inside the timed
        // loop, so the drawing benchmark counts them too. Only the measuring context and the image
        // itself are reused.
        if (draw) {
            image.fill(Qt::white);
            platform::dc::DrawDc dc(image);
            dc.setMapMode(platform::dc::MapMode::LoEnglish);
            CPageRenderer renderer(r->doc, r->settings);
            renderer.SetMeasureDc(&measure);
            PageViewState view;
            renderer.Draw(dc, view);
        }
        benchmark::DoNotOptimize(r->doc.GetPageLines().size());
    }
}

void BM_LoadPage(benchmark::State &state)
{
    loadPage(state, static_cast<int>(state.range(0)), false);
}
void BM_LoadAndDrawPage(benchmark::State &state)
{
    loadPage(state, static_cast<int>(state.range(0)), true);
}

// Each length is ten times the one before. Times that stay level across the three show that
// loading does not depend on the report's length.
BENCHMARK(BM_LoadPage)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAndDrawPage)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    // Qt reads this when the application object is built, so it must be set earlier. A value
    // already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Every work file of the run, the document's own ones too, goes into
    // one folder.
    g_folder = makeFolder();
    if (g_folder.empty())
        return 1;
    // Set only after the folder exists, because makeFolder reads the same variable to choose its
    // parent.
    setenv("TMPDIR", g_folder.c_str(), 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the documents while the application object still exists and before their files are
    // deleted. Left to static destruction, they would outlive both.
    g_reports.clear();
    std::error_code ignored;
    // The error_code form does not throw on a file system error, so a failed removal leaves the
    // exit code at 0.
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
