// Redrawing the graph window over three full slots: three panes of 1536 x
// 200 pixels (0.8 of a 1920-pixel screen) and the total window, against one
// plain read pass over the same samples and against drawing every sample
// through the value reader; the same window on a screen of twice the pixels
// (ratio 2); and the channel-against-channel cloud of two full slots against
// one plain read pass of both.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "graph/core/QNGrWnd.h"
#include "platform/Canvas.h"
#include "platform/Numeric.h"
#include "support/CloudReference.h"
#include "support/CurveReference.h"

namespace {

using namespace qn;

constexpr int kPaneW = 1536, kPaneH = 200, kTotalH = 80;

struct FullSlots {
  FullSlots() {
    InitGlobals();
    SlotPresent = {true, true, true};
    AllocSamplePages();
    // A drifting signal with noise, white noise over the whole raw range, and
    // a slow wave with steps: many rows per column, the worst case, and few.
    uint32_t x = 7;
    auto next = [&] { return x = x * 1664525u + 1013904223u; };
    for (int s = 0; s < kSlotCount; ++s) {
      FDRType& r = SlotRecs[s];
      r.SampRate = 1;
      r.CoeffA = 0.01;
      r.CoeffB = -300.0;
      r.DataCnt = kSlotCapacity;
      r.Min = -300;
      r.Max = 355;
      r.GrRepr = 1;
      double level = 30000;
      for (int32_t i = 0; i < r.DataCnt; ++i) {
        int raw = 0;
        if (s == 0) {
          level += (int(next() >> 28) - 8) * 0.5;
          level = std::min(60000.0, std::max(5000.0, level));
          raw = int(level) + int(next() >> 25) - 64;
        } else if (s == 1) {
          raw = int(next() >> 16);
        } else {
          raw = 30000 + int(20000 * std::sin(i * 1e-5)) + ((i / 500000) % 2) * 5000 + int(next() >> 29);
        }
        SetRawSample(i, uint16_t(raw), s);
      }
    }
    TotalDuration = double(kSlotCapacity);
  }
};

// The window's images in the pixels of a screen at a ratio.
struct WindowImages {
  explicit WindowImages(int ratio) : w(kPaneW * ratio), h(kPaneH * ratio), totalH(kTotalH * ratio) {
    for (auto& c : panes) c.Resize(w, h);
    total.Resize(w, totalH);
  }
  int w, h, totalH;
  Canvas panes[3];
  Canvas total;
};

FullSlots& Slots() {
  static FullSlots s;
  return s;
}

WindowImages& Images(int ratio) {
  static WindowImages one(1), two(2);
  Slots();
  return ratio == 2 ? two : one;
}

using test::ReferenceCurve;

// ---- The window -----------------------------------------------------------------

using CurveFn = void (*)(int32_t, int32_t, TColor, Canvas&, int32_t, double, double, double, double);

void ProgramCurve(int32_t w, int32_t h, TColor color, Canvas& c, int32_t slot, double lo, double hi,
                  double t1, double t2) {
  DrawChannelCurve(w, h, color, c, slot, lo, hi, t1, t2, t1, t2);
}

// Three panes over their whole slots, then the total window of slot 0.
void RedrawWindow(WindowImages& s, CurveFn curve) {
  for (int k = 0; k < kSlotCount; ++k) {
    Canvas& c = s.panes[k];
    c.brush = Brush{};
    c.FillRect(1, 1, s.w - 1, s.h - 1);
    double lo, hi;
    GetYRange(SlotRecs[k], lo, hi, k, false);
    curve(s.w, s.h, 0x0000FF, c, k, lo, hi, 0, TotalDuration);
  }
  s.total.brush = Brush{};
  s.total.FillRect(1, 1, s.w - 1, s.totalH - 1);
  double lo, hi;
  GetYRange(SlotRecs[0], lo, hi, 0, false);
  curve(s.w, s.totalH, 0x0000FF, s.total, 0, lo, hi, 0, TotalDuration);
}

void SetStyle(int32_t style) {
  for (auto& r : SlotRecs) r.GrRepr = style;
}

void RedrawAtRatio(benchmark::State& state, int ratio) {
  WindowImages& s = Images(ratio);
  SetStyle(int32_t(state.range(0)));
  for (auto _ : state) {
    RedrawWindow(s, ProgramCurve);
    benchmark::DoNotOptimize(s.panes[0].Bits());
  }
  state.SetItemsProcessed(state.iterations() * 4 * int64_t(kSlotCapacity));
}

void BM_RedrawWindow(benchmark::State& state) { RedrawAtRatio(state, 1); }
BENCHMARK(BM_RedrawWindow)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The same panes in the pixels of a screen at ratio 2: twice the columns
// and rows for the same samples.
void BM_RedrawWindowRatio2(benchmark::State& state) { RedrawAtRatio(state, 2); }
BENCHMARK(BM_RedrawWindowRatio2)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One read of the same samples: every pane's slot and the total window's.
void BM_PlainReadPass(benchmark::State& state) {
  Slots();
  std::vector<double> buf(4096);
  for (auto _ : state) {
    double sum = 0.0;
    for (int slot : {0, 1, 2, 0}) {
      for (int32_t i = 0; i < kSlotCapacity; i += 4096) {
        const int32_t n = std::min<int32_t>(4096, kSlotCapacity - i);
        SampleValues(slot, i, n, buf.data());
        sum += buf[0] + buf[n - 1];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 4 * int64_t(kSlotCapacity));
}
BENCHMARK(BM_PlainReadPass)->Unit(benchmark::kMillisecond);

void BM_PerSampleReference(benchmark::State& state) {
  WindowImages& s = Images(1);
  SetStyle(int32_t(state.range(0)));
  for (auto _ : state) {
    RedrawWindow(s, ReferenceCurve);
    benchmark::DoNotOptimize(s.panes[0].Bits());
  }
  state.SetItemsProcessed(state.iterations() * 4 * int64_t(kSlotCapacity));
}
BENCHMARK(BM_PerSampleReference)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

// Both drawings give the same pixels (checked by the tests): make the bench
// say so too, once, so a faster wrong picture cannot pass unnoticed.
void BM_SamePixels(benchmark::State& state) {
  WindowImages& s = Images(int32_t(state.range(1)));
  SetStyle(int32_t(state.range(0)));
  for (auto _ : state) {
    RedrawWindow(s, ProgramCurve);
    std::vector<std::vector<uint32_t>> fast;
    for (auto& c : s.panes) fast.push_back(c.Buffer());
    fast.push_back(s.total.Buffer());
    RedrawWindow(s, ReferenceCurve);
    bool same = s.total.Buffer() == fast[3];
    for (int k = 0; k < 3; ++k) same = same && s.panes[k].Buffer() == fast[k];
    if (!same) state.SkipWithError("the drawings differ");
  }
}
BENCHMARK(BM_SamePixels)->ArgsProduct({{1, 2, 4}, {1, 2}})->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The channel-against-channel cloud ---------------------------------------------

constexpr int kCloudW = 437, kCloudH = 408;  // 0.8 of the plot window

// Slot 0 across, slot 2 upwards, coloured by slot 1 above its middle.
void DrawCloud(Canvas& c, bool reference) {
  const double xLo = -350, xHi = 400, yLo = -350, yHi = 400;
  c.pen = Pen{};
  c.brush = Brush{};
  c.Rectangle(0, 0, kCloudW, kCloudH);
  if (reference)
    test::ReferenceCloud(kCloudW, kCloudH, c, 0, 2, 0, TotalDuration, xLo, xHi, yLo, yHi, 1, 27.0, 0x0000FF,
                         0xFF0000);
  else
    PlotChannelVsChannel(kCloudW, kCloudH, clBlack, c, 0, 2, 0, TotalDuration, xLo, xHi, yLo, yHi, 1, 27.0,
                         0x0000FF, 0xFF0000);
}

void BM_ChannelCloud(benchmark::State& state) {
  Slots();
  Canvas c(kCloudW, kCloudH);
  for (auto _ : state) {
    DrawCloud(c, false);
    benchmark::DoNotOptimize(c.Bits());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSlotCapacity));
}
BENCHMARK(BM_ChannelCloud)->Unit(benchmark::kMillisecond);

// One read of the two plotted slots.
void BM_PlainReadTwoSlots(benchmark::State& state) {
  Slots();
  std::vector<double> buf(4096);
  for (auto _ : state) {
    double sum = 0.0;
    for (int slot : {0, 2}) {
      for (int32_t i = 0; i < kSlotCapacity; i += 4096) {
        const int32_t n = std::min<int32_t>(4096, kSlotCapacity - i);
        SampleValues(slot, i, n, buf.data());
        sum += buf[0] + buf[n - 1];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSlotCapacity));
}
BENCHMARK(BM_PlainReadTwoSlots)->Unit(benchmark::kMillisecond);

void BM_CloudSamePixels(benchmark::State& state) {
  Slots();
  Canvas fast(kCloudW, kCloudH), slow(kCloudW, kCloudH);
  for (auto _ : state) {
    DrawCloud(fast, false);
    DrawCloud(slow, true);
    if (fast.Buffer() != slow.Buffer()) state.SkipWithError("the clouds differ");
  }
}
BENCHMARK(BM_CloudSamePixels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
