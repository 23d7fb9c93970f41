// Loading channel files into the store: a full slot of raw samples (full.bin)
// and a 13.1-million-line text column with automatic scaling (temp.txt, both
// passes). The files come from the reference script of the shared bench
// folder; QN_BENCH_DIR names their folder (default /tmp/quarnel-bench).

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNglobal.h"

namespace {

using namespace qn;

std::string BenchFile(const char* name) {
  const char* dir = std::getenv("QN_BENCH_DIR");
  return std::string(dir && *dir ? dir : "/tmp/quarnel-bench") + "/" + name;
}

bool Exists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
  if (!Exists(name)) {
    state.SkipWithError((name + " missing: run peers.py first").c_str());
    return;
  }
  PrepareSlot0();
  FDRType& r = SlotRecs[0];
  r.NameIn = name;
  r.ToCreate = kToCreateBinary;
  r.SampRate = 1000;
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
  if (!Exists(name)) {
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
