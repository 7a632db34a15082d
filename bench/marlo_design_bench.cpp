// The sample design from calculation to report: six study cases (three
// normal, three seismic) with trial wedges for both kinds at the finest
// angle step, then the whole report written into a fresh folder. The
// results of every run must equal, bit for bit, those of a run whose wedge
// searches go one after the other, and their digest that of the results
// the search made angle after angle.
#include "calc/model/CMarloCalc.h"
#include "calc/model/CMarloDoc.h"
#include "calc/report/COutOrvin.h"
#include "platform/archive/Archive.h"
#include "platform/msgbox/MessageBox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The results as the design file stores them.
std::vector<unsigned char> resultBytes(CCalcData &results)
{
    platform::Archive ar;
    results.Serialize(ar);
    return ar.bytes();
}

void BM_SampleDesignCalculationAndReport(benchmark::State &state)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    if (!doc.OnOpenDocument(QStringLiteral(MARLO_EXAMPLES_DIR "/sample.mld"))) {
        state.SkipWithError("sample design not opened");
        return;
    }
    if (doc.m_inputData.m_soilData.m_normalMethod != 2 || doc.m_inputData.m_soilData.m_seismicMethod != 2 ||
        doc.m_inputData.m_calcCondition.m_wedgeStep != 2) {
        state.SkipWithError("the sample design no longer uses trial wedges at the finest step");
        return;
    }
    QTemporaryDir folder;
    const CInputData input = doc.m_inputData;
    CMarloCalc::SetParallelSearch(false);
    doc.OnCalculate();
    CMarloCalc::SetParallelSearch(true);
    const std::vector<unsigned char> expected = resultBytes(doc.m_calcData);
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char *>(expected.data()), qsizetype(expected.size())),
                                 QCryptographicHash::Sha256)
            .toHex();
    if (digest != "9c06cf8f231150605ec1ca906908941fbc9a5edbe165d33944052c7f6c8b45d0") {
        state.SkipWithError("results differ from the search angle after angle");
        return;
    }
    for (auto _ : state) {
        doc.m_inputData = input;
        doc.OnCalculate();
        if (!doc.IsCalculated()) {
            state.SkipWithError("calculation stopped");
            break;
        }
        COutOrvin report;
        report.m_inputData = doc.m_inputData;
        report.m_calcData = doc.m_calcData;
        report.m_unitString = doc.m_unitString;
        report.m_unitString.ToReportForm();
        if (report.WriteReport("sample.out", folder.path().toStdString()).empty()) {
            state.SkipWithError("report not written");
            break;
        }
        state.PauseTiming();
        if (resultBytes(doc.m_calcData) != expected) {
            state.SkipWithError("results differ from the searches one after the other");
            break;
        }
        sink.entries.clear();
        state.ResumeTiming();
    }
}

// The two halves alone, to see where the time goes.
void BM_SampleDesignCalculation(benchmark::State &state)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    doc.OnOpenDocument(QStringLiteral(MARLO_EXAMPLES_DIR "/sample.mld"));
    CMarloCalc::SetParallelSearch(state.range(0) != 0);
    for (auto _ : state) {
        doc.OnCalculate();
        sink.entries.clear();
    }
    CMarloCalc::SetParallelSearch(true);
}

void BM_SampleDesignReport(benchmark::State &state)
{
    platform::RecordingMessageSink sink;
    platform::ScopedMessageSink guard(&sink);
    CMarloDoc doc;
    doc.OnOpenDocument(QStringLiteral(MARLO_EXAMPLES_DIR "/sample.mld"));
    doc.OnCalculate();
    QTemporaryDir folder;
    for (auto _ : state) {
        COutOrvin report;
        report.m_inputData = doc.m_inputData;
        report.m_calcData = doc.m_calcData;
        report.m_unitString = doc.m_unitString;
        report.m_unitString.ToReportForm();
        benchmark::DoNotOptimize(report.WriteReport("sample.out", folder.path().toStdString()));
    }
}

}

// Argument 0: the searches one after the other on one thread, the peer of the ratio.
BENCHMARK(BM_SampleDesignCalculation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SampleDesignReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleDesignCalculationAndReport)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
