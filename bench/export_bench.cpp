// Channel exports of a full slot: the raw samples as a binary channel file
// and time + value as text. The samples come from full.bin of the reference
// script of the shared bench folder; QN_BENCH_DIR names its folder (default
// /tmp/quarnel-bench). The output goes into the same folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchFiles.h"
#include "engine/QNBanks.h"
#include "engine/QNExport.h"
#include "engine/QNFLoad.h"
#include "engine/QNglobal.h"
#include "platform/FileNames.h"

namespace {

using namespace qn;

using bench::BenchFile;

// Slot 0 loaded once from full.bin, calibrated as the reference's text
// (raw * 0.01 - 20).
bool PrepareFullSlot() {
  static int state = 0;
  if (state) return state > 0;
  const std::string name = BenchFile("full.bin");
  state = -1;
  if (!FileExists(name)) return false;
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

// The yardstick of the binary export: the same raw samples written the
// plainest way that survives a crash (beside the target, flushed to disk,
// renamed over it). A write that skips the flush (numpy's tofile, say) does
// not wait for the disk at all.
void BM_DurableWriteReference(benchmark::State& state) {
  if (!PrepareFullSlot()) {
    state.SkipWithError("full.bin missing: run peers.py first");
    return;
  }
  std::vector<uint16_t> raw(static_cast<size_t>(SlotRecs[0].DataCnt));
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = GetRawSample(static_cast<int32_t>(i), 0);
  const std::string out = BenchFile("export-bench.bin");
  const size_t bytes = raw.size() * 2;
  for (auto _ : state) {
    std::string tmp = BenchFile(".refXXXXXX");
    const int fd = ::mkstemp(tmp.data());
    const bool ok =
        fd >= 0 && ::write(fd, raw.data(), bytes) == static_cast<ssize_t>(bytes) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok || ::rename(tmp.c_str(), out.c_str()) != 0) state.SkipWithError("write failed");
  }
  ::unlink(out.c_str());
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_DurableWriteReference)->Unit(benchmark::kMillisecond)->UseRealTime();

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
