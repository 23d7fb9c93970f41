// Reading one full slot: through SampleValue one by one, through the bulk
// page walk, and as a plain memory read of the same bytes (the physical limit).

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"

namespace {

using namespace qn;

// Fills slot 0 with DataCnt pseudo-random raw samples and keeps a plain copy of the same values,
// so every benchmark reads identical data.
struct FullSlot {
  FullSlot() {
    InitGlobals();
    SlotPresent = {true, false, false};
    AllocSamplePages();
    FDRType& r = SlotRecs[0];
    r.CoeffA = 0.01;
    r.CoeffB = -20.0;
    r.DataCnt = 13106176;
    uint32_t x = 7;
    for (int32_t i = 0; i < r.DataCnt; ++i) {
      // A linear congruential step that wraps modulo 2^32; only the top 16 bits are used, because
      // the low bits of such a generator repeat with short periods.
      x = x * 1664525u + 1013904223u;
      SetRawSample(i, static_cast<uint16_t>(x >> 16), 0);
    }
    plain.resize(r.DataCnt);
    // The copy is read back through GetRawSample, so BM_PlainRead sums exactly the stored raw
    // values.
    for (int32_t i = 0; i < r.DataCnt; ++i) plain[i] = GetRawSample(i, 0);
  }
  std::vector<uint16_t> plain;
};

// The function-local static is built on the first call only, which each benchmark makes before its
// timed loop, so the fill is never timed.
FullSlot& Slot() {
  static FullSlot s;
  return s;
}

void BM_SampleValueEach(benchmark::State& state) {
  Slot();
  const int32_t n = SlotRecs[0].DataCnt;
  for (auto _ : state) {
    double sum = 0.0;
    int32_t err = 0;
    for (int32_t i = 0; i < n; ++i) sum += SampleValue(i, 0, err);
    benchmark::DoNotOptimize(sum);
  }
  // Two bytes per raw sample, the same measure as BM_PlainRead, so the rates compare directly.
  state.SetBytesProcessed(state.iterations() * int64_t(n) * 2);
}

void BM_PageWalkAndSum(benchmark::State& state) {
  Slot();
  const int32_t n = SlotRecs[0].DataCnt;
  std::vector<double> buf(4096);
  for (auto _ : state) {
    // Four sums, so the consumer's additions don't serialise the walk.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int32_t i = 0; i < n; i += 4096) {
      // With DataCnt 13106176, there are 3199 full chunks of 4096 and a last chunk of 3072.
      const int32_t k = std::min<int32_t>(4096, n - i);
      SampleValues(0, i, k, buf.data());
      int32_t j = 0;
      for (; j + 4 <= k; j += 4) {
        s0 += buf[j];
        s1 += buf[j + 1];
        s2 += buf[j + 2];
        s3 += buf[j + 3];
      }
      // This catches the remainder of a chunk whose size is not a multiple of 4.
      for (; j < k; ++j) s0 += buf[j];
    }
    benchmark::DoNotOptimize(s0 + s1 + s2 + s3);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(n) * 2);
}

void BM_PlainRead(benchmark::State& state) {
  const auto& v = Slot().plain;
  for (auto _ : state) {
    // This sums raw integers in 64 bits, with no conversion to values.
    uint64_t sum = std::accumulate(v.begin(), v.end(), uint64_t{0});
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(v.size()) * 2);
}

BENCHMARK(BM_SampleValueEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWalkAndSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_StoredRunsRawSum(benchmark::State& state) {
  Slot();
  const int32_t n = qn::SlotRecs[0].DataCnt;
  for (auto _ : state) {
    uint64_t sum = 0;
    qn::ForEachStoredRun(0, 0, n, [&](int32_t, const uint16_t* p, int32_t k) {
      for (int32_t j = 0; j < k; ++j) sum += p[j];
    });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StoredRunsRawSum)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
void BM_PageWalkOnly(benchmark::State& state) {
  Slot();
  const int32_t n = qn::SlotRecs[0].DataCnt;
  std::vector<double> buf(4096);
  for (auto _ : state) {
    for (int32_t i = 0; i < n; i += 4096) {
      qn::SampleValues(0, i, std::min<int32_t>(4096, n - i), buf.data());
      // Nothing reads buf afterwards, so this keeps its writes from being dropped.
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_PageWalkOnly)->Unit(benchmark::kMillisecond);
}  // namespace
