// The PDF export of a long plain report (60,000 lines of Japanese text,
// about a thousand pages) against paps followed by Ghostscript's ps2pdf on
// the same text, and against Qt's own PDF engine drawing the same lines in
// the same face, sixty to an A4 page (the two by turns), side by side in one
// run. After the
// benchmarks the run prints the speed ratios (the goals: at least 200 times
// paps and ps2pdf, at most 1.5 times Qt's engine) and the size of the
// export's file against Ghostscript's (the goal: at most twice).
#include "BenchFolder.h"
#include "platform/dc/FontFaces.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/path/Path.h"
#include "platform/sjis/Sjis.h"
#include "viewer/shell/COrvinDoc.h"
#include "viewer/shell/COrvinProgram.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr int kLines = 60000;

std::string g_folder;
std::string g_utf8Text; // the text for paps
std::string g_report;   // the report (CP932 path)
COrvinProgram *g_program = nullptr;
double g_orvinSeconds = 0, g_papsSeconds = 0, g_qtSeconds = 0;
long long g_orvinBytes = 0, g_gsBytes = 0;
int g_pages = 0;

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A plain report: numbered lines of Japanese text, no commands.
void makeTexts()
{
    std::string text;
    char line[256];
    for (int i = 1; i <= kLines; ++i) {
        std::snprintf(line, sizeof line, "%05d 荷重ケース%d の照査：曲げ応力度は許容応力度以下であり安全である。\n", i,
                      i % 12 + 1);
        text += line;
    }
    g_utf8Text = g_folder + "/report.txt";
    writeFile(g_utf8Text, text);
    writeFile(g_folder + "/report.OUT", platform::sjis::fromUtf8(text));
    g_report = platform::path::fromOsName(g_folder + "/report.OUT");
}

bool run(const QString &program, const QStringList &args, const QString &stdoutFile = {})
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One export of the whole report; the seconds, or -1 when it failed.
double orvinExport()
{
    const std::string pdf = g_folder + "/orvin.pdf";
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = g_program->Convert().PdfExport().ExportPdf(platform::path::fromOsName(pdf), 3, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok || !error.empty())
        return -1;
    g_orvinBytes = QFileInfo(QString::fromStdString(pdf)).size();
    return seconds;
}

void BM_PapsAndPs2pdf(benchmark::State &state)
{
    if (QStandardPaths::findExecutable("paps").isEmpty() || QStandardPaths::findExecutable("ps2pdf").isEmpty()) {
        state.SkipWithError("paps or ps2pdf is not installed");
        return;
    }
    const QString ps = QString::fromStdString(g_folder + "/paps.ps");
    const QString pdf = QString::fromStdString(g_folder + "/gs.pdf");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // About 58 lines on an A4 page, as the report's 60.
        const bool ok = run("paps", {"--font=IPAMincho 9", "--lpi=5.5", "--paper=a4", QString::fromStdString(g_utf8Text)}, ps)
            && run("ps2pdf", {ps, pdf});
        g_papsSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("paps or ps2pdf failed");
            return;
        }
    }
    g_gsBytes = QFileInfo(pdf).size();
    state.counters["bytes"] = double(g_gsBytes);
}

// The floor: Qt's PDF engine drawing the same glyphs, sixty lines of the
// report's face to an A4 page, the glyph runs made beforehand: no layout, no
// text conversion, no bookmarks.
class QtFloor {
public:
    bool prepare()
    {
        QFile file(QString::fromStdString(g_utf8Text));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QFont face(QStringLiteral("IPAMincho"));
        face.setPixelSize(167); // 10 points at 1200 dots an inch
        const QRawFont font = QRawFont::fromFont(face);
        const double dotsPerMm = 1200 / 25.4;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QList<quint32> glyphs = font.glyphIndexesForString(lines[i]);
            QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
            QList<QPointF> positions;
            QPointF at(20 * dotsPerMm, (15 + 4.5 * (i % 60 + 1)) * dotsPerMm);
            for (const QPointF &advance : advances) {
                positions.append(at);
                at += advance;
            }
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            m_runs.push_back(run);
        }
        return true;
    }

    double draw()
    {
        const auto start = std::chrono::steady_clock::now();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(g_folder + "/qt.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter painter(&printer);
        for (size_t i = 0; i < m_runs.size(); ++i) {
            if (i > 0 && i % 60 == 0)
                printer.newPage();
            painter.drawGlyphRun(QPointF(0, 0), m_runs[i]);
        }
        painter.end();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::vector<QGlyphRun> m_runs;
};

// The export and the floor by turns, so that both meet the same load of the
// machine; each iteration times one of each, the best of each counts.
void BM_OrvinAgainstQt(benchmark::State &state)
{
    QtFloor floor;
    if (!floor.prepare()) {
        state.SkipWithError("no text");
        return;
    }
    double orvin = 1e9, qt = 1e9;
    for (auto _ : state) {
        const double exported = orvinExport();
        if (exported < 0) {
            state.SkipWithError("the export failed");
            return;
        }
        const double drawn = floor.draw();
        orvin = std::min(orvin, exported);
        qt = std::min(qt, drawn);
        state.SetIterationTime(exported + drawn);
    }
    g_orvinSeconds = orvin;
    g_qtSeconds = qt;
    state.counters["pages"] = g_pages;
    state.counters["bytes"] = double(g_orvinBytes);
}

BENCHMARK(BM_OrvinAgainstQt)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();
BENCHMARK(BM_PapsAndPs2pdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}

int main(int argc, char **argv)
{
    // A private home, settings and temporary folder for the run.
    const BenchFolder folder("pdfbench");
    if (folder.path().empty())
        return 1;
    g_folder = folder.path();
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    platform::dc::installFaceSubstitutions();
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);

    makeTexts();
    COrvinProgram program;
    if (!program.Start({"orvin", g_report}) || !program.App().Document()->IsLoaded()) {
        std::fprintf(stderr, "the report did not open\n");
        return 1;
    }
    g_program = &program;
    g_pages = program.App().Document()->GetPageTables().PageCount();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_orvinSeconds > 0 && g_qtSeconds > 0)
        std::printf("Qt's PDF engine %.2f s, export %.2f s: %.2f times Qt's time\n", g_qtSeconds, g_orvinSeconds,
                    g_orvinSeconds / g_qtSeconds);
    if (g_orvinSeconds > 0 && g_papsSeconds > 0)
        std::printf("pages %d; paps + ps2pdf %.2f s, export %.2f s: %.1f times faster; file %lld bytes, "
                    "Ghostscript's %lld (%.2f times)\n",
                    g_pages, g_papsSeconds, g_orvinSeconds, g_papsSeconds / g_orvinSeconds, g_orvinBytes,
                    g_gsBytes, g_gsBytes > 0 ? double(g_orvinBytes) / double(g_gsBytes) : 0.0);
    program.Finish(0);
    return 0;
}
