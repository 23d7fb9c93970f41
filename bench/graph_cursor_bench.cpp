// Moving the working cursor F4 on three full-size panes over full slots:
// 1000 key steps through the dispatcher (lines erased and drawn, total-window
// marks, read-outs) against the same line pairs drawn alone, and against
// 1000 single pairs. With the analysis results on, every step also
// recomputes the event integral over the working section.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Layout.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"

namespace {

using namespace qn;

constexpr int kPaneW = 1728;  // 90 % of a 1920 x 1080 screen
constexpr int kPaneH = 216;
constexpr int kTotalH = 90;
constexpr int kSteps = 1000;

struct Window {
  Window() {
    InitGlobals();
    SlotPresent = {true, true, true};
    AllocSamplePages();
    for (int s = 0; s < kSlotCount; ++s) {
      FDRType& r = SlotRecs[s];
      r.SampRate = 10;
      r.CoeffA = 0.01;
      r.DataCnt = SlotCapacity;
      r.Min = 0;
      r.Max = 655.35;
      r.GrRepr = 1;
      r.WndSze = 1;
      r.CursorFlags = 3;
      r.PosF8F9 = 2;
      r.LenF8F9 = 6;
      for (int32_t i = 0; i < r.DataCnt; ++i)
        SetRawSample(i, static_cast<uint16_t>(32768 + 20000 * std::sin(i / (900.0 + 300 * s))), s);
      PaneRects[s] = {96, 100 + (kPaneH + 6) * s, 96 + kPaneW, 100 + (kPaneH + 6) * s + kPaneH, 0, 0};
      pane[s].canvas.Resize(kPaneW, kPaneH);
      pane[s].WhiteWithBorder();
      ChanImages[s] = &pane[s];
    }
    TotalImageRect = {96, 0, 96 + kPaneW, kTotalH, 0, 0};
    total.canvas.Resize(kPaneW, kTotalH);
    total.WhiteWithBorder();
    time.canvas.Resize(kPaneW, 40);
    totalScale.canvas.Resize(kPaneW, 40);
    TotalImage = &total;
    TotalimgTimeScale = &totalScale;
    ChanImages[kTimeAxisImage] = &time;
    for (int k = 0; k < kGraphColourCount; ++k) GraphColours[k] = 0x101010 * (k + 1);
    TotalDuration = double(SlotCapacity) * 10;
    SetStartViewTimes();
    ActiveSlot = 0;
    AnalysisSlot = 0;
    TempParmsDefaults();
    RedrawAll();
  }
  TChanImage pane[3], total, time, totalScale;
};

Window& TheWindow() {
  static Window w;
  return w;
}

// F4 right and left by the cursor step, as the key handler does it.
void StepF4(int k) {
  SaveViewTimes();
  if ((k / 8) % 2 == 0)
    StepRight();
  else
    StepLeft();
  UpdateGraphWindow(RedrawFlags);
}

void F4Steps(benchmark::State& state, bool results) {
  TheWindow();
  TempParms.ShowResults = results;
  ZoomMode = zmF4;
  for (auto _ : state) {
    for (int k = 0; k < kSteps; ++k) StepF4(k);
    benchmark::DoNotOptimize(TheWindow().pane[0].canvas.Bits());
  }
  TempParms.ShowResults = false;
}

void BM_F4Steps(benchmark::State& state) { F4Steps(state, false); }
BENCHMARK(BM_F4Steps)->Unit(benchmark::kMillisecond);

void BM_F4StepsWithAnalysisResults(benchmark::State& state) { F4Steps(state, true); }
BENCHMARK(BM_F4StepsWithAnalysisResults)->Unit(benchmark::kMillisecond);

// The pairs one F4 step has to erase and draw: two in each pane, two in the
// total window.
void BM_LinePairsOfTheSteps(benchmark::State& state) {
  Window& w = TheWindow();
  const auto& v = ViewTimes;
  const double c = v[vtCursorStep];
  for (auto _ : state) {
    double f4 = v[vtF4];
    for (int k = 0; k < kSteps; ++k) {
      const double next = (k / 8) % 2 == 0 ? f4 + c : f4 - c;
      for (int s = 0; s < kSlotCount; ++s) {
        DrawCursorLines(s, kPaneW, kPaneH, w.pane[s].canvas, v[vtF1], v[vtF2], f4, v[vtF5], kCursorLinesPane);
        DrawCursorLines(s, kPaneW, kPaneH, w.pane[s].canvas, v[vtF1], v[vtF2], next, v[vtF5],
                        kCursorLinesPane);
      }
      DrawCursorLines(0, kPaneW, kTotalH, w.total.canvas, 0, TotalDuration, f4, v[vtF5], kCursorLinesTotal);
      DrawCursorLines(0, kPaneW, kTotalH, w.total.canvas, 0, TotalDuration, next, v[vtF5], kCursorLinesTotal);
      f4 = next;
    }
    benchmark::DoNotOptimize(w.pane[0].canvas.Bits());
  }
}
BENCHMARK(BM_LinePairsOfTheSteps)->Unit(benchmark::kMillisecond);

// 1000 single pairs in one pane.
void BM_SinglePairs(benchmark::State& state) {
  Window& w = TheWindow();
  const auto& v = ViewTimes;
  for (auto _ : state) {
    for (int k = 0; k < kSteps; ++k)
      DrawCursorLines(0, kPaneW, kPaneH, w.pane[0].canvas, v[vtF1], v[vtF2], v[vtF4] + (k % 2) * 1000,
                      v[vtF5], kCursorLinesPane);
    benchmark::DoNotOptimize(w.pane[0].canvas.Bits());
  }
}
BENCHMARK(BM_SinglePairs)->Unit(benchmark::kMillisecond);

}  // namespace
