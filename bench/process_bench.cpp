// The processing routines on full-size slots. The unit is one page walk: a
// SampleValues pass over one full slot (BM_PageWalkPass); the others report
// their time in such passes ("passes"). Compare BM_SmoothRunningMean50 with
// peers.py's running_mean_numpy_convolve_101_ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/QuietUi.h"
#include "engine/QNBanks.h"
#include "engine/QNFilter.h"
#include "engine/QNResample.h"
#include "engine/QNglobal.h"
#include "platform/Ui.h"

namespace {

using namespace qn;

constexpr int32_t kFullSlot = 13106176;

using bench::QuietUi;

// Slot 0 of a store allocated in full; the samples of a test are copied in
// page by page before each run.
struct Store {
  Store() {
    SetUi(&quiet);
    InitGlobals();
    SlotPresent = {true, false, false};
    AllocSamplePages();
    uint32_t x = 7;
    random.resize(kFullSlot);
    for (auto& r : random) {
      x = x * 1664525u + 1013904223u;
      r = static_cast<uint16_t>(x >> 16);
    }
    // A slow wave with a little noise and a five-sample peak every 997 samples.
    wave.resize(kFullSlot);
    for (int32_t i = 0; i < kFullSlot; ++i) {
      x = x * 1664525u + 1013904223u;
      double v = 30000 + 10000 * std::sin(i / 5000.0) + static_cast<double>(x >> 26) - 32;
      if (i % 997 < 5) v += 15000;
      wave[i] = static_cast<uint16_t>(v);
    }
  }
  void Load(const std::vector<uint16_t>& raw, int32_t count, int32_t sampRate) {
    FDRType& r = SlotRecs[0];
    r.SampRate = sampRate;
    r.CoeffA = 0.01;
    r.CoeffB = -20.0;
    r.CorrSmpDelay = 0;
    r.DataCnt = count;
    SetRawSamples(0, 0, count, raw.data());
    TotalDuration = static_cast<double>(count) * sampRate;
  }
  QuietUi quiet;
  std::vector<uint16_t> random, wave;
};

Store& S() {
  static Store s;
  return s;
}

void WalkOnce(int32_t n) {
  static std::vector<double> buf(4096);
  for (int32_t i = 0; i < n; i += 4096) {
    SampleValues(0, i, std::min<int32_t>(4096, n - i), buf.data());
    benchmark::ClobberMemory();
  }
}

// Times f with manual timing, after setup (not timed) each run; "passes"
// compares it with a page walk over a full slot timed just before each run,
// so that both see the same load of the machine.
template <typename Setup, typename F>
void Run(benchmark::State& state, Setup setup, F f) {
  double total = 0, walks = 0;
  for (auto _ : state) {
    SlotRecs[0].DataCnt = kFullSlot;
    SlotRecs[0].CorrSmpDelay = 0;
    auto t0 = std::chrono::steady_clock::now();
    WalkOnce(kFullSlot);
    walks += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    setup();
    t0 = std::chrono::steady_clock::now();
    f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    total += s;
  }
  state.counters["passes"] = total / walks;
}

void BM_PageWalkPass(benchmark::State& state) {
  S().Load(S().random, kFullSlot, 1000);
  for (auto _ : state) WalkOnce(kFullSlot);
}

void BM_SmoothRunningMean50(benchmark::State& state) {
  Run(
      state, [] { S().Load(S().random, kFullSlot, 1000); },
      [] { SmoothSection(0, 8, 50, 0.0, static_cast<double>(kFullSlot) * 1000); });
}

// Peak removal at two slot lengths: the time per sample stays the same.
void BM_ElimPeaks50(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Run(
      state, [n] { S().Load(S().wave, n, 1000); },
      [] { ElimPeaksByAmplitude(50, 0, 50.0, 30.0, 0.0, TotalDuration); });
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(n) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DoublePoints(benchmark::State& state) {
  Run(
      state, [] { S().Load(S().random, kFullSlot / 2 - 1, 1000); }, [] { DoublePoints(0); });
}

void BM_ExpandQuarterBy4(benchmark::State& state) {
  Run(
      state, [] { S().Load(S().random, kFullSlot / 4, 1000); }, [] { ExpandSlot(0, 4, nullptr); });
}

// One day at 1000 ms, 10 s ahead: expanded by 151 to nearly a full slot,
// 1,510 cuts, reduced again.
void BM_ClockDriftDay(benchmark::State& state) {
  const bool ahead = state.range(0) != 0;
  Run(
      state, [] { S().Load(S().wave, 86400, 1000); },
      [ahead] { CorrectClockDrift(0, 0, 10, nullptr, ahead, 0); });
}

BENCHMARK(BM_PageWalkPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothRunningMean50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElimPeaks50)->Arg(kFullSlot / 4)->Arg(kFullSlot)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoublePoints)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandQuarterBy4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClockDriftDay)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
