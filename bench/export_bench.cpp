// Channel exports of a full slot: the raw samples as a binary channel file
// and time + value as text. The samples come from full.bin of the reference
// script of the shared bench folder; QN_BENCH_DIR names its folder (default
// /tmp/quarnel-bench). The output goes into the same folder.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/QNBanks.h"
#include "engine/QNExport.h"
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

// Slot 0 loaded once from full.bin, calibrated as the reference's text
// (raw * 0.01 - 20).
bool PrepareFullSlot() {
  static int state = 0;
  if (state) return state > 0;
  const std::string name = BenchFile("full.bin");
  state = -1;
  if (!Exists(name)) return false;
  InitGlobals();
  SlotPresent = {true, false, false};
  AllocSamplePages();
  FDRType& r = SlotRecs[0];
  r.NameIn = name;
  r.ToCreate = kToCreateBinary;
  r.SampRate = 1;
  r.CoeffA = 0.01;
  r.CoeffB = -20.0;
  if (LoadBinChannel(name, 0, r)) return false;
  TotalDuration = double(r.DataCnt) * r.SampRate;
  state = 1;
  return true;
}

void BM_ExportBinaryFullSlot(benchmark::State& state) {
  if (!PrepareFullSlot()) {
    state.SkipWithError("full.bin missing: run peers.py first");
    return;
  }
  const std::string out = BenchFile("export-bench.bin");
  for (auto _ : state)
    if (!ExportBinarySlot(out, 0, 0.0, TotalDuration)) state.SkipWithError("export failed");
  ::unlink(out.c_str());
  state.counters["samples"] = SlotRecs[0].DataCnt;
  state.SetBytesProcessed(state.iterations() * int64_t{SlotRecs[0].DataCnt} * 2);
}
BENCHMARK(BM_ExportBinaryFullSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportTextFullSlot(benchmark::State& state) {
  if (!PrepareFullSlot()) {
    state.SkipWithError("full.bin missing: run peers.py first");
    return;
  }
  const std::string out = BenchFile("export-bench.txt");
  for (auto _ : state)
    if (!ExportTextFile(0, out, false, 0.0, TotalDuration)) state.SkipWithError("export failed");
  ::unlink(out.c_str());
  state.counters["samples"] = SlotRecs[0].DataCnt;
}
BENCHMARK(BM_ExportTextFullSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
