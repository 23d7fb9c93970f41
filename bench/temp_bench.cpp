// The stomach-temperature search over one full slot, Search next and Analyse
// from the start to the end of the recording, against one plain read pass
// of the same slot. The "passes" counter is the search time in read passes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"

namespace {

using namespace qn;
using Clock = std::chrono::steady_clock;

constexpr int32_t kSamples = 13106176;

enum class Data { None, NoEvents, Events };

// Slot 0 at 1 s per sample, values in 0.01 steps around 38 with a slow wave
// and +-0.02 of noise; with events, a drop of 18 over 4 s every 5 minutes
// and an exponential recovery with a time constant of 60 s.
void Load(Data data) {
  static Data loaded = Data::None;
  if (loaded == data) return;
  if (loaded == Data::None) {
    InitGlobals();
    SlotPresent = {true, false, false};
    AllocSamplePages();
  }
  loaded = data;
  FDRType& r = SlotRecs[0];
  r.SampRate = 1000;
  r.CoeffA = 0.01;
  r.CoeffB = 0.0;
  r.DataCnt = kSamples;
  uint32_t x = 12345;
  for (int32_t i = 0; i < kSamples; ++i) {
    x = x * 1664525u + 1013904223u;
    double y = 3800 + 50 * std::sin(i / 20000.0) + static_cast<int>(x >> 30) - 2;
    const int32_t k = i % 300;
    if (data == Data::Events && i >= 300) {
      if (k < 4)
        y -= 1800.0 * (k + 1) / 4;
      else
        y -= 1800.0 * std::exp(-(k - 3) / 60.0);
    }
    SetRawSample(i, static_cast<uint16_t>(std::lround(y)), 0);
  }
}

// Every sample read into values once, touching only the ends of each
// chunk: summing every value one after the other would time the chain of
// additions (each waits for the one before), not the reading.
double ReadPass() {
  static std::vector<double> buf(1 << 16);
  double touched = 0.0;
  for (int32_t i = 0; i < kSamples; i += static_cast<int32_t>(buf.size())) {
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(buf.size()), kSamples - i);
    SampleValues(0, i, n, buf.data());
    touched += buf[0] + buf[n - 1];
  }
  return touched;
}

double PlainPassSeconds() {
  double best = 1e30;
  for (int rep = 0; rep < 3; ++rep) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ReadPass());
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

// Search next and Analyse until no further event is found; the events found.
int64_t SearchWholeSlot(const TTempParms& p) {
  ViewTimes[vtF1] = 0;
  ViewTimes[vtF2] = 3600.0 * 1000;
  ViewTimes[vtF4] = 0;
  ViewTimes[vtF5] = 0;
  TempResult = TTempResult{};
  int64_t events = 0;
  for (;;) {
    const double before = ViewTimes[vtF5];
    bool found = false, moved = false;
    FindNextTempEvent(0, found, moved, p);
    if (!found) break;
    TempAnalyseSlot(0, true);
    ++events;
    if (ViewTimes[vtF5] <= before) break;
  }
  return events;
}

void Run(benchmark::State& state, Data data, const TTempParms& p) {
  Load(data);
  const double pass = PlainPassSeconds();
  double total = 0.0;
  int64_t events = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    events = SearchWholeSlot(p);
    total += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["passes"] = total / static_cast<double>(state.iterations()) / pass;
}

TTempParms Defaults() {
  TTempParms p;
  p.AsyMin = 10;
  return p;
}

void BM_PlainPass(benchmark::State& state) {
  Load(Data::NoEvents);
  for (auto _ : state) benchmark::DoNotOptimize(ReadPass());
}

void BM_SearchNoEvent(benchmark::State& state) { Run(state, Data::NoEvents, Defaults()); }

void BM_SearchEventsDefaults(benchmark::State& state) { Run(state, Data::Events, Defaults()); }

// The asymptote window of 10 minutes tested at every step until the level
// or the asymptote ends the event.
void BM_SearchEventsLevelOrAsymptote(benchmark::State& state) {
  TTempParms p = Defaults();
  p.AsySlope = 0.004;
  Run(state, Data::Events, p);
}

// Only the asymptote (or the next event) ends an event.
void BM_SearchEventsAsymptoteOnly(benchmark::State& state) {
  TTempParms p = Defaults();
  p.AsySlope = 0.004;
  p.DetEndMethod = 1;
  Run(state, Data::Events, p);
}

BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNoEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEventsDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEventsLevelOrAsymptote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEventsAsymptoteOnly)->Unit(benchmark::kMillisecond);

}  // namespace
