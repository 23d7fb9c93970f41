// Loading channel files into the store: a full slot of raw samples (full.bin)
// and a 13.1-million-line text column with automatic scaling (temp.txt, both
// passes). The files come from the reference script of the shared bench
// folder; QN_BENCH_DIR names their folder (default /tmp/quarnel-bench).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchFiles.h"
#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNglobal.h"
#include "platform/FileNames.h"

namespace {

using namespace qn;

using bench::BenchFile;

// One present slot with its pages allocated once for all runs.
void PrepareSlot0() {
  static bool done = false;
  if (done) return;
  done = true;
  InitGlobals();
  SlotPresent = {true, false, false};
  AllocSamplePages();
}

void BM_LoadBinaryFullSlot(benchmark::State& state) {
  const std::string name = BenchFile("full.bin");
  if (!FileExists(name)) {
    state.SkipWithError((name + " missing: run peers.py first").c_str());
    return;
  }
  PrepareSlot0();
  FDRType& r = SlotRecs[0];
  r.NameIn = name;
  r.ToCreate = kToCreateBinary;
  r.SampRate = 1000;
  // Raw values shown as they are, as Start scales every slot before loading.
  r.LowRng = 0;
  r.HighRng = 65535;
  SetScalingFromRange(0);
  for (auto _ : state) {
    if (LoadBinChannel(name, 0, r)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(SamplePages[0][0]);
  }
  state.counters["samples"] = r.DataCnt;
  state.SetBytesProcessed(state.iterations() * int64_t{r.DataCnt} * 2);
}
BENCHMARK(BM_LoadBinaryFullSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTextAutoScaling(benchmark::State& state) {
  const std::string name = BenchFile("temp.txt");
  if (!FileExists(name)) {
    state.SkipWithError((name + " missing: run peers.py first").c_str());
    return;
  }
  PrepareSlot0();
  FDRType& r = SlotRecs[0];
  r.NameIn = name;
  r.ToCreate = kToCreateText;
  r.SampRate = 1000;
  r.ColumnValue = 1;
  r.InDelimiter = '\t';
  r.HeaderText = 0;
  r.AutoScaling = 'Y';
  r.UsrCoeffA = 1;
  r.UsrCoeffB = 0;
  for (auto _ : state) {
    if (LoadTextChannel(0, r)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(SamplePages[0][0]);
  }
  state.counters["samples"] = r.DataCnt;
}
BENCHMARK(BM_LoadTextAutoScaling)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
