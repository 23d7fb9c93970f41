// Section statistics and the median over one full slot. BM_StatisticsWindow
// is what the Statistics window computes: StatisticsWithMedian, one walk for
// the sums and extremes and one for the deviations and the classes. The pair
// of separate routines, ComputeStatistics (its walk plus the standard
// deviation's) and RangeStatistics (extremes, then the histogram), is timed
// as before. Compare with peers.py's stats_numpy_min_max_mean_std_hist256_ms
// and limits.cpp's limit_stats_1pass_ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/QNBanks.h"
#include "engine/QNChDat.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"

namespace {

using namespace qn;

constexpr int32_t kFullSlot = 13106176;

// Slot 0: uniform random raw samples (as peers.py's full.bin); slot 1: a
// slow wave, whose long runs of one histogram class stress the counting.
struct FullSlots {
  FullSlots() {
    InitGlobals();
    SlotPresent = {true, true, false};
    AllocSamplePages();
    for (int s = 0; s < 2; ++s) {
      FDRType& r = SlotRecs[s];
      r.SampRate = 1000;
      r.CoeffA = 0.01;
      r.CoeffB = -20.0;
      r.DataCnt = kFullSlot;
    }
    uint32_t x = 7;
    for (int32_t i = 0; i < kFullSlot; ++i) {
      x = x * 1664525u + 1013904223u;
      SetRawSample(i, static_cast<uint16_t>(x >> 16), 0);
      SetRawSample(i, static_cast<uint16_t>(32768 + 20000 * std::sin(i / 50000.0)), 1);
    }
  }
};

void Prepare() { static FullSlots slots; }

void Statistics(benchmark::State& state, int32_t slot, bool stats, bool median) {
  Prepare();
  const double f5 = (kFullSlot - 1) * 1000.0;
  for (auto _ : state) {
    SectionStatistics s;
    double sum = 0.0, m = 0.0;
    if (stats) ComputeStatistics(slot, 0.0, f5, s);
    if (median) m = RangeStatistics(slot, 0, kFullSlot - 1, sum);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(m);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kFullSlot));
}

void BM_StatisticsAndMedian(benchmark::State& state) { Statistics(state, 0, true, true); }
void BM_ComputeStatistics(benchmark::State& state) { Statistics(state, 0, true, false); }
void BM_RangeStatistics(benchmark::State& state) { Statistics(state, 0, false, true); }
void BM_StatisticsAndMedianSlowWave(benchmark::State& state) { Statistics(state, 1, true, true); }

void Window(benchmark::State& state, int32_t slot) {
  Prepare();
  const double f5 = (kFullSlot - 1) * 1000.0;
  for (auto _ : state) {
    SectionStatistics s;
    double sum = 0.0;
    const double m = StatisticsWithMedian(slot, 0.0, f5, s, sum);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(m);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kFullSlot));
}

void BM_StatisticsWindow(benchmark::State& state) { Window(state, 0); }
void BM_StatisticsWindowSlowWave(benchmark::State& state) { Window(state, 1); }

BENCHMARK(BM_StatisticsWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsWindowSlowWave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsAndMedian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsAndMedianSlowWave)->Unit(benchmark::kMillisecond);

}  // namespace
