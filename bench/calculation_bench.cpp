// The whole calculation of one design: three normal and three seismic study
// cases on a three-part fill, trial wedges at the finest angle step, and the
// member sections.
#include "calc/model/CMarloDoc.h"
#include "platform/msgbox/MessageBox.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the input in place. Only the two method numbers vary between the benchmarks, so both
// calculate the same shape, soil, water and loads.
void design(CInputData &in, int normalMethod, int seismicMethod)
{
    CShape &s = in.m_shape;
    s.m_B = 4.0;
    s.m_H1 = 4.6;
    s.m_H2 = 4.0;
    s.m_C = 0.6;
    s.m_b1 = 1.0;
    s.m_b2 = 0.2;
    s.m_b3 = 0.5;
    s.m_b4 = 0.3;
    s.m_b5 = 2.0;
    s.m_L1 = 1.0;
    s.m_L2 = 1.5;
    CSoilShape &f = in.m_soilShape;
    f.m_type = 2;
    f.m_x1 = 0.5;
    f.m_x2 = 1.0;
    f.m_y1 = 0.5;
    f.m_x3 = 1.0;
    f.m_x4 = 2.0;
    f.m_y2 = 1.0;
    in.m_soilData.m_phi = 30;
    in.m_soilData.m_c = 5;
    in.m_soilData.m_normalMethod = normalMethod;
    in.m_soilData.m_seismicMethod = seismicMethod;
    in.m_calcCondition.m_wedgeStep = 2;
    in.m_water.m_mode = 1;
    // Only the ground water level differs between the three entries: 0.5, 0.7 and 0.9. The other
    // levels repeat.
    for (int c = 0; c < 3; ++c) {
        in.m_water.m_level[CWater::GroundWater][c] = 0.5 + 0.2 * c;
        in.m_water.m_level[CWater::HighWater][c] = 3.0;
        in.m_water.m_level[CWater::MeanWater][c] = 1.5;
        in.m_water.m_level[CWater::LowWater][c] = 1.0;
    }
    // Two counts of 3 match the six entries filled below. Changing a count means changing the loop
    // bounds too.
    in.m_loadCount[0] = in.m_loadCount[1] = 3;
    for (int i = 0; i < 6; ++i) {
        in.m_overLoad[i].m_q = 10.0 + i;
        in.m_overLoad[i].m_position = 0.5 * (i % 3);
        in.m_overLoad[i].m_width = 1.5;
    }
    in.m_caseCount[0] = in.m_caseCount[1] = 3;
    // Init comes first so that it cannot undo the two fields set after it. The water case counts
    // from 1 and runs 1, 2, 3, 1, 2, 3, while inertia is on for entries 3 to 5.
    for (int i = 0; i < 6; ++i) {
        in.m_condition[i].Init();
        in.m_condition[i].m_waterCase = i % 3 + 1;
        in.m_condition[i].m_inertia = i >= 3;
    }
}

// The sink is a local registered by address, so every way out must pass the reset at the end. That
// is why a stopped calculation breaks out of the loop instead of returning.
void calculate(benchmark::State &state, int normalMethod, int seismicMethod)
{
    platform::RecordingMessageSink sink;
    platform::setMessageSink(&sink);
    CMarloDoc doc;
    doc.OnNewDocument();
    design(doc.m_inputData, normalMethod, seismicMethod);
    for (auto _ : state) {
        doc.OnCalculate();
        if (!doc.IsCalculated()) {
            state.SkipWithError("calculation stopped");
            break;
        }
        // Emptied in each pass, so that recorded messages do not pile up over many iterations.
        sink.entries.clear();
        benchmark::DoNotOptimize(doc.m_calcData.m_caseData[5].m_stable.m_fs);
    }
    platform::setMessageSink(nullptr);
}

void BM_CalculationTrialWedge(benchmark::State &state)
{
    calculate(state, 2, 2);
}

void BM_CalculationCoulombAndSeismicRest(benchmark::State &state)
{
    calculate(state, 1, 0);
}

}

BENCHMARK(BM_CalculationTrialWedge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculationCoulombAndSeismicRest)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
