// Calc. Frequ. over a full slot of noise, whose low threshold gives millions
// of extrema, in page walks ("passes", a SampleValues pass over the full slot
// timed just before each run); and a redraw of the active pane with its
// cursors and scale, with and without the tags of those extrema shown.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/QuietUi.h"
#include "engine/QNBanks.h"
#include "engine/QNExtrema.h"
#include "engine/QNglobal.h"
#include "graph/core/ChanImage.h"
#include "graph/core/Layout.h"
#include "graph/core/ProcessMenuCommands.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "platform/Ui.h"

namespace {

using namespace qn;

constexpr int kPaneW = 1728;
constexpr int kPaneH = 216;

using bench::QuietUi;

struct Window {
  Window() {
    SetUi(&quiet);
    InitGlobals();
    SlotPresent = {true, false, false};
    AllocSamplePages();
    FDRType& r = SlotRecs[0];
    r.SampRate = 10;
    r.CoeffA = 0.01;
    r.DataCnt = SlotCapacity;
    r.Min = 0;
    r.Max = 655.35;
    r.GrRepr = 1;
    r.WndSze = 1;
    uint32_t x = 7;
    for (int32_t i = 0; i < r.DataCnt; ++i) {
      x = x * 1664525u + 1013904223u;
      SetRawSample(i, static_cast<uint16_t>(32768 + 8000 * std::sin(i / 400.0) + (x >> 20)), 0);
    }
    PaneRects[0] = {96, 100, 96 + kPaneW, 100 + kPaneH, 0, 0};
    pane.canvas.Resize(kPaneW, kPaneH);
    pane.WhiteWithBorder();
    ChanImages[0] = &pane;
    for (int k = 0; k < kGraphColourCount; ++k) GraphColours[k] = 0x101010 * (k + 1);
    TotalDuration = double(SlotCapacity) * 10;
    SetStartViewTimes();
    ActiveSlot = 0;
    ViewTimes[vtF4] = 0.0;
    ViewTimes[vtF5] = TotalDuration - 10;
    FrequSensibility = 0.1;
  }
  QuietUi quiet;
  TChanImage pane;
};

Window& W() {
  static Window w;
  return w;
}

void WalkOnce() {
  static std::vector<double> buf(4096);
  for (int32_t i = 0; i < SlotCapacity; i += 4096) {
    SampleValues(0, i, std::min<int32_t>(4096, SlotCapacity - i), buf.data());
    benchmark::ClobberMemory();
  }
}

void BM_PageWalkPass(benchmark::State& state) {
  W();
  for (auto _ : state) WalkOnce();
}
BENCHMARK(BM_PageWalkPass)->Unit(benchmark::kMillisecond);

// Cold: the list was disposed before, its memory is fresh. Again: a search
// following one that found as many extrema.
void BM_CalcFrequFullSlot(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  Window& w = W();
  double total = 0, walks = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    WalkOnce();
    walks += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (cold) FreeExtremumList();
    t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SearchFrequency(w.pane.canvas));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    total += s;
  }
  state.counters["passes"] = total / walks;
  state.counters["nodes"] = static_cast<double>(ExtremaList.size());
}
BENCHMARK(BM_CalcFrequFullSlot)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The redraw Calc. Frequ. requests, over the start view.
void Redraw(benchmark::State& state, bool tags) {
  Window& w = W();
  SetStartViewTimes();
  ViewTimes[vtF4] = 0.0;
  ViewTimes[vtF5] = TotalDuration - 10;
  if (tags && ExtremaList.empty()) SearchFrequency(w.pane.canvas);
  std::vector<ExtremaNode> kept;
  if (!tags) kept.swap(ExtremaList);
  for (auto _ : state) {
    RedrawFlags = rdActivePaneCursorsScale;
    UpdateGraphWindow(RedrawFlags);
    benchmark::DoNotOptimize(w.pane.canvas.Bits());
  }
  if (!tags) kept.swap(ExtremaList);
  state.counters["nodes"] = static_cast<double>(ExtremaList.size());
}
void BM_RedrawActivePane(benchmark::State& state) { Redraw(state, false); }
void BM_RedrawActivePaneWithTags(benchmark::State& state) { Redraw(state, true); }
BENCHMARK(BM_RedrawActivePane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawActivePaneWithTags)->Unit(benchmark::kMillisecond);

}  // namespace
