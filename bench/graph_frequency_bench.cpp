// Calc. Frequ. over a full slot of noise, whose low threshold gives millions
// of extrema, in page walks ("passes", a SampleValues pass over the full slot
// timed just before each run); the same with the frequency file written, and
// the memory that takes beyond the extremum list; and a redraw of the active
// pane with its cursors and scale, with and without the tags of those extrema
// shown.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// Peak resident memory of the process in kB (ru_maxrss), after the peak was
// set back to the memory resident now where the system allows it.
bool ResetPeakRss() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = ::write(fd, "5", 1) == 1;
  ::close(fd);
  return done;
}

double PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss);
}

double RssKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

// The search and the frequency file it offers, from a disposed list: time,
// and the peak memory above what was resident before ("peak_MB"), against
// the list's nodes ("list_MB"); "excess_MB" = peak_MB - list_MB.
void BM_CalcFrequWithFile(benchmark::State& state) {
  Window& w = W();
  std::string folder = (std::filesystem::temp_directory_path() / "qnfreqXXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string file = folder + "/noise_Frequ.xls";
  double peak = 0, list = 0, bytes = 0, writing = 0;
  bool reset = true;
  for (auto _ : state) {
    FreeExtremumList();
    reset = ResetPeakRss() && reset;
    const double before = RssKb();
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SearchFrequency(w.pane.canvas));
    const auto t1 = std::chrono::steady_clock::now();
    WriteFrequencyFile(file, 0);
    const auto t2 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    writing += std::chrono::duration<double>(t2 - t1).count();
    peak = std::max(peak, (PeakRssKb() - before) / 1024.0);
    list = static_cast<double>(ExtremaList.size() * sizeof(ExtremaNode)) / (1 << 20);
    bytes = static_cast<double>(std::filesystem::file_size(file));
  }
  std::filesystem::remove_all(folder);
  state.counters["peak_MB"] = peak;
  state.counters["list_MB"] = list;
  state.counters["excess_MB"] = peak - list;
  state.counters["file_MB"] = bytes / (1 << 20);
  state.counters["write_s"] = writing / static_cast<double>(state.iterations());
  if (!reset) state.SetLabel("peak since start: no reset of the peak");
}
BENCHMARK(BM_CalcFrequWithFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
