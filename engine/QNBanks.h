#pragma once
// The paged sample store and the value chain every reader of samples uses.

#include <cstdint>

#include "engine/QNglobal.h"

namespace qn {

void AllocSamplePages();
void FreeSamplePages();
// Lets tests make page allocation fail; nullptr restores the normal one.
using PageAllocator = uint16_t* (*)();
void SetPageAllocator(PageAllocator allocator);

uint16_t GetRawSample(int32_t i, int32_t slot);
void SetRawSample(int32_t i, uint16_t value, int32_t slot);
double RawValue(int32_t i, int32_t slot, int32_t& err);
double SampleValue(int32_t i, int32_t slot, int32_t& err);
bool PolynomActive(int32_t slot);

// Bulk reading for hot loops: the shown values of indices first ..
// first + count - 1, exactly as SampleValue gives them one by one (errors
// into err when given). Walks each page once.
void SampleValues(int32_t slot, int32_t first, int32_t count, double* out, int32_t* err = nullptr);

// Calls f(firstIndex, const uint16_t* raw, n) for every run of stored samples
// that lies in first .. last - 1, in index order; indices that are not stored
// (pad, beyond the samples, missing pages) are not visited.
template <typename F>
void ForEachStoredRun(int32_t slot, int32_t first, int32_t last, F&& f) {
  const FDRType& r = SlotRecs[slot];
  const int64_t stored = static_cast<int64_t>(r.DataCnt) - r.CorrSmpDelay;
  int64_t p = static_cast<int64_t>(first) - r.CorrSmpDelay;
  int64_t pEnd = static_cast<int64_t>(last) - r.CorrSmpDelay;
  if (p < 0) p = 0;
  if (pEnd > stored) pEnd = stored;
  while (p < pEnd) {
    const int64_t page = (p / kPageSamples) * kSlotCount + slot;
    const int64_t offset = p % kPageSamples;
    const int64_t n = std::min<int64_t>(kPageSamples - offset, pEnd - p);
    if (page >= SamplePageCount) return;
    const uint16_t* base = SamplePages[page];
    if (base) f(static_cast<int32_t>(p + r.CorrSmpDelay), base + offset, static_cast<int32_t>(n));
    p += n;
  }
}

}  // namespace qn
