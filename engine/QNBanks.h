#pragma once
// The paged sample store and the value chain every reader of samples uses.

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The shown value of a stored raw sample of a slot whose chain is linear.
inline double LinearValue(double raw, const FDRType& r) { return (raw * r.CoeffA + r.CoeffB) - r.yOffset; }
// Whether every stored sample shows LinearValue of its raw: no difference
// mode and no polynomial.
inline bool LinearChain(const FDRType& r) {
  return r.Derivation != 1 && r.bApplyPolynom != 1 && r.CorrSmpDelay >= 0;
}

// Bulk reading for hot loops: the shown values of indices first ..
// first + count - 1, exactly as SampleValue gives them one by one (errors
// into err when given). Walks each page once.
void SampleValues(int32_t slot, int32_t first, int32_t count, double* out, int32_t* err = nullptr);
// The shown value of a stored sample of the slot holding each of the raws,
// exactly as SampleValue gives it. False, with nothing written, in
// difference mode, where a value also depends on the sample before.
bool ShownValuesOfRaws(int32_t slot, const uint16_t* raws, int32_t count, double* out);

// Shown values of one slot for walks that mostly go forward, read a run at
// a time. Indices beyond `last` read sample `last`, indices below 0 the
// first one. After the first run, every run keeps `behind` samples before
// the index that needed it, for walks that also look back a little.
class ShownValueReader {
 public:
  ShownValueReader(int32_t slot, int64_t last, int64_t behind = 16)
      : slot_(slot),
        last_(last),
        behind_(behind),
        chunk_(behind + 256),
        maxChunk_(std::max<int64_t>(int64_t{1} << 16, 4 * behind)) {}
  // Up to the slot's last stored sample.
  explicit ShownValueReader(int32_t slot) : ShownValueReader(slot, int64_t{SlotRecs[slot].DataCnt} - 1) {}

  double operator()(int64_t k) {
    if (k > last_) k = last_;
    if (k < 0) k = 0;
    const uint64_t off = static_cast<uint64_t>(k - base_);
    if (off < buf_.size()) return buf_[off];
    return Refill(k);
  }

 private:
  double Refill(int64_t k);

  int32_t slot_;
  int64_t last_;
  int64_t behind_;
  int64_t chunk_;
  int64_t maxChunk_;
  int64_t base_ = 0;
  std::vector<double> buf_;
};

// ---- Ranges of raw samples -------------------------------------------------
// Stored positions count the samples a slot keeps (the leading pad not
// counted): position q of a slot lives on page (q / kPageSamples) * 3 + slot.

// The page memory of position q and how many positions from q on lie in the
// same page (at most n, never past SlotCapacity); null when q lies outside
// 0 .. SlotCapacity - 1 or its page is missing.
inline uint16_t* StoredRun(int32_t slot, int64_t q, int64_t& n) {
  if (q < 0 || q >= SlotCapacity) return nullptr;
  const int64_t page = (q / kPageSamples) * kSlotCount + slot;
  uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
  if (!base) return nullptr;
  n = std::min<int64_t>({n, kPageSamples - q % kPageSamples, SlotCapacity - q});
  return base + q % kPageSamples;
}

// Position q; 0 outside 0 .. limit - 1 and on a missing page.
inline uint16_t StoredRaw(int32_t slot, int64_t q, int64_t limit) {
  if (q < 0 || q >= limit) return 0;
  const int64_t page = (q / kPageSamples) * kSlotCount + slot;
  const uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
  return base ? base[q % kPageSamples] : 0;
}

// Stores v at position q; nothing outside the store or on a missing page.
inline void SetStoredRaw(int32_t slot, int64_t q, uint16_t v) {
  if (q < 0 || q >= SlotCapacity) return;
  const int64_t page = (q / kPageSamples) * kSlotCount + slot;
  uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
  if (base) base[q % kPageSamples] = v;
}

// Positions q .. q + n - 1 into out; those outside 0 .. limit - 1 and on
// missing pages read 0.
void ReadStoredRaws(int32_t slot, int64_t q, int64_t n, int64_t limit, uint16_t* out);
// Positions q .. q + n - 1 from in; outside the store and on missing pages nothing.
void WriteStoredRaws(int32_t slot, int64_t q, int64_t n, const uint16_t* in);
// Positions q .. q + n - 1 := value, with the same rule.
void FillStoredRaws(int32_t slot, int64_t q, int64_t n, uint16_t value);

// GetRawSample and SetRawSample over the indices first .. first + n - 1.
void GetRawSamples(int32_t slot, int64_t first, int64_t n, uint16_t* out);
void SetRawSamples(int32_t slot, int64_t first, int64_t n, const uint16_t* in);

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
