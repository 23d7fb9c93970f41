/*
 * Keeps each slot's 16-bit raw samples in fixed-size pages in the shared table SamplePages,
 * interleaved so that page row r of slot s sits at r * kSlotCount + s. It converts them to shown
 * values. A value is the raw sample made linear by the slot's coefficients, then differenced with
 * the sample before it when Derivation is 1, then passed through a rational polynomial when
 * bApplyPolynom is 1. Indices are shifted by CorrSmpDelay before they reach the store, and
 * positions outside it read as raw 0. Single-sample calls sit beside bulk ones that copy or
 * convert whole page runs; ShownValueReader buffers growing chunks of the bulk path.
 */
#include "engine/QNBanks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/Ui.h"

namespace qn {
namespace {

// nothrow, so a failed allocation yields null and AllocSamplePages can report it instead of
// throwing.
uint16_t* DefaultAllocator() { return new (std::nothrow) uint16_t[kPageSamples]; }
PageAllocator allocator = DefaultAllocator;
// Makes "Insuff Memory" show once between FreeSamplePages calls, however many passes fail.
bool insuffMemoryShown = false;

// Where position p of a slot lives; null when its page lies beyond the table
// or could not be allocated.
inline uint16_t* PageOf(int64_t p, int32_t slot) {
  // Rows interleave slots: position p of slot 2 lies in row p / kPageSamples, at entry row *
  // kSlotCount + 2.
  const int64_t page = (p / kPageSamples) * kSlotCount + slot;
  if (page >= SamplePageCount) return nullptr;
  return SamplePages[page];
}

inline double Linear(double raw, const FDRType& r) { return LinearValue(raw, r); }

// The polynomial step of the chain; err -1 and x unchanged for a vanishing denominator.
inline double ApplyPolynom(double x, const FDRType& r, int32_t& err) {
  const double x2 = x * x;
  const double x3 = x2 * x;
  const double x4 = x3 * x;
  const double x5 = x4 * x;
  const double den = r.Poly_B * x + 1 + r.Poly_D * x2 + r.Poly_F * x3 + r.Poly_H * x4 + r.Poly_J * x5;
  // err is written only when the denominator vanishes; otherwise the caller's err stands.
  if (std::fabs(den) < 1e-12) {
    err = -1;
    return x;
  }
  return (r.Poly_C * x + r.Poly_A + r.Poly_E * x2 + r.Poly_G * x3 + r.Poly_I * x4 + r.Poly_K * x5) / den;
}

// The hot conversion of the walk; built for wider vectors where the processor has them.
__attribute__((target_clones("avx2", "default"))) void LinearRun(const uint16_t* src, int64_t n, double a,
                                                                 double b, double y, double* out) {
  // Each output is the raw sample scaled by a, shifted by b, less y.
  for (int64_t j = 0; j < n; ++j) out[j] = (static_cast<double>(src[j]) * a + b) - y;
}

}  // namespace

// A null allocator puts the default back.
void SetPageAllocator(PageAllocator a) { allocator = a ? a : DefaultAllocator; }

void AllocSamplePages() {
  for (int r = 0; r < kPagesPerSlot; ++r) {
    for (int s = 0; s < kSlotCount; ++s) {
      // Pages go only to slots that are present or marked to be created new.
      if (!(SlotPresent[s] || SlotRecs[s].ToCreate == kToCreateNew)) continue;
      uint16_t*& entry = SamplePages[r * kSlotCount + s];
      // Pages already held are kept, so a repeated call only fills the gaps an earlier pass left.
      if (entry) continue;
      entry = allocator();
      if (!entry) {
        if (!insuffMemoryShown) {
          insuffMemoryShown = true;
          ui().ShowMessage("Insuff Memory");
        }
        break;  // the rest of this pass; the next pass tries again
      }
    }
  }
  // Capacity and table size are set even when some pages failed; those pages stay null and read as
  // 0.
  SlotCapacity = kSlotCapacity;
  SamplePageCount = kPageTableSize;
}

void FreeSamplePages() {
  for (auto& page : SamplePages) {
    delete[] page;
    page = nullptr;
  }
  SamplePageCount = 0;
  // Clearing the flag lets a failure after the next allocation be reported again.
  insuffMemoryShown = false;
}

uint16_t GetRawSample(int32_t i, int32_t slot) {
  const FDRType& r = SlotRecs[slot];
  // The delay shifts indices: with CorrSmpDelay 5, index 5 reads stored position 0, and indices 0
  // to 4 read 0.
  const int64_t p = static_cast<int64_t>(i) - r.CorrSmpDelay;
  if (p < 0) return 0;
  if (p >= static_cast<int64_t>(r.DataCnt) - r.CorrSmpDelay) return 0;
  const uint16_t* page = PageOf(p, slot);
  return page ? page[p % kPageSamples] : 0;
}

void SetRawSample(int32_t i, uint16_t value, int32_t slot) {
  const int64_t p = static_cast<int64_t>(i) - SlotRecs[slot].CorrSmpDelay;
  // Writes are bounded by SlotCapacity, not by DataCnt, so samples can be stored before DataCnt
  // covers them.
  if (p < 0 || p >= SlotCapacity) return;
  uint16_t* page = PageOf(p, slot);
  if (page) page[p % kPageSamples] = value;  // a page that was never allocated takes nothing
}

double RawValue(int32_t i, int32_t slot, int32_t& err) {
  const FDRType& r = SlotRecs[slot];
  err = 0;
  // Out-of-range indices are clamped and flagged -2, and the clamped index is still read; index
  // DataCnt lies beyond the stored samples and gives the linear value of raw 0.
  if (i < 0) {
    err = -2;
    i = 0;
  }
  if (i > r.DataCnt) {
    err = -2;
    i = r.DataCnt;
  }
  const int64_t p = static_cast<int64_t>(i) - r.CorrSmpDelay;
  double raw = 0.0;
  if (p >= 0 && p < static_cast<int64_t>(r.DataCnt) - r.CorrSmpDelay) {
    const int64_t page = (p / kPageSamples) * kSlotCount + slot;
    // A missing page gives -1 and 0.0 itself, not the linear value of raw 0 that a position
    // outside the store gives.
    if (page >= SamplePageCount || !SamplePages[page]) {
      err = -1;
      return 0.0;
    }
    raw = SamplePages[page][p % kPageSamples];
  }
  return Linear(raw, r);
}

double SampleValue(int32_t i, int32_t slot, int32_t& err) {
  const FDRType& r = SlotRecs[slot];
  double x = RawValue(i, slot, err);
  // The second reading's err overwrites the first's.
  if (r.Derivation == 1) x = x - RawValue(i - 1, slot, err);
  if (r.bApplyPolynom != 1) return x;
  return ApplyPolynom(x, r, err);
}

bool PolynomActive(int32_t slot) {
  FDRType& r = SlotRecs[slot];
  // bSet is cleared and then set again, so it matches this call's answer.
  r.bSet = 0;
  // The identity polynomial (C is 1, all the rest 0) counts as inactive.
  if (r.Poly_C == 1.0 && r.Poly_A == 0.0 && r.Poly_B == 0.0 && r.Poly_D == 0.0 && r.Poly_E == 0.0 &&
      r.Poly_F == 0.0 && r.Poly_G == 0.0 && r.Poly_H == 0.0 && r.Poly_I == 0.0 && r.Poly_J == 0.0 &&
      r.Poly_K == 0.0)
    return false;
  r.bSet = 1;
  return true;
}

void ReadStoredRaws(int32_t slot, int64_t q, int64_t n, int64_t limit, uint16_t* out) {
  while (n > 0) {
    int64_t run = n;
    if (q < 0) {
      // Before position 0, the run covers only the part up to where stored positions start.
      run = std::min(n, -q);
      std::fill(out, out + run, uint16_t{0});
    } else if (q >= limit) {
      std::fill(out, out + run, uint16_t{0});
    } else {
      // A run never crosses a page boundary or the limit, so one memcpy per page is enough.
      run = std::min({n, kPageSamples - q % kPageSamples, limit - q});
      const int64_t page = (q / kPageSamples) * kSlotCount + slot;
      const uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
      if (base)
        std::memcpy(out, base + q % kPageSamples, static_cast<size_t>(run) * sizeof(uint16_t));
      else
        std::fill(out, out + run, uint16_t{0});
    }
    q += run;
    out += run;
    n -= run;
  }
}

namespace {

// Calls put(memory, k, offset into the run) for every page run of q .. q + n - 1
// that the store holds.
template <typename Put>
void ForEachWritableRun(int32_t slot, int64_t q, int64_t n, Put&& put) {
  // Positions before 0 are dropped, and the offsets passed to put count from the first kept
  // position.
  if (q < 0) {
    const int64_t skip = std::min(n, -q);
    q += skip;
    n -= skip;
  }
  int64_t done = 0;
  while (done < n && q + done < SlotCapacity) {
    int64_t run = n - done;
    uint16_t* base = StoredRun(slot, q + done, run);
    // Where no memory comes back, the loop steps to the next page boundary and writes nothing
    // there.
    if (!base) run = std::min<int64_t>(n - done, kPageSamples - (q + done) % kPageSamples);
    if (base) put(base, run, done);
    done += run;
  }
}

}  // namespace

void WriteStoredRaws(int32_t slot, int64_t q, int64_t n, const uint16_t* in) {
  // lead counts the dropped leading positions, because ForEachWritableRun's offsets start after
  // them.
  const int64_t lead = q < 0 ? std::min(n, -q) : 0;
  ForEachWritableRun(slot, q, n, [in, lead](uint16_t* dst, int64_t run, int64_t at) {
    std::memcpy(dst, in + lead + at, static_cast<size_t>(run) * sizeof(uint16_t));
  });
}

void FillStoredRaws(int32_t slot, int64_t q, int64_t n, uint16_t value) {
  ForEachWritableRun(slot, q, n,
                     [value](uint16_t* dst, int64_t run, int64_t) { std::fill_n(dst, run, value); });
}

void GetRawSamples(int32_t slot, int64_t first, int64_t n, uint16_t* out) {
  const FDRType& r = SlotRecs[slot];
  // The read limit is the stored count DataCnt - CorrSmpDelay, as in GetRawSample.
  ReadStoredRaws(slot, first - r.CorrSmpDelay, n, static_cast<int64_t>(r.DataCnt) - r.CorrSmpDelay, out);
}

void SetRawSamples(int32_t slot, int64_t first, int64_t n, const uint16_t* in) {
  // Writes are limited by capacity, not by DataCnt, as in SetRawSample.
  WriteStoredRaws(slot, first - SlotRecs[slot].CorrSmpDelay, n, in);
}

namespace {

// Linear values of indices first .. first + count - 1 with RawValue's error codes.
void LinearValues(int32_t slot, int64_t first, int32_t count, double* out, int32_t* err) {
  const FDRType& r = SlotRecs[slot];
  const int64_t stored = static_cast<int64_t>(r.DataCnt) - r.CorrSmpDelay;
  // The linear value of raw 0, reused for every position outside the store.
  const double zero = Linear(0.0, r);
  int64_t k = 0;
  while (k < count) {
    const int64_t i = first + k;
    // Clamped as in RawValue: an out-of-range index reads the end index and is flagged -2.
    const int64_t clamped = i < 0 ? 0 : (i > r.DataCnt ? r.DataCnt : i);
    const int32_t e = (i < 0 || i > r.DataCnt) ? -2 : 0;
    const int64_t p = clamped - r.CorrSmpDelay;
    if (p >= 0 && p < stored) {
      // A run inside one page (and inside the stored samples and the clamp-free indices).
      const uint16_t* page = PageOf(p, slot);
      int64_t n = std::min<int64_t>(kPageSamples - p % kPageSamples, stored - p);
      n = std::min<int64_t>(n, count - k);
      // A clamped index stands for one value only, so it is handled alone.
      if (i < 0 || i > r.DataCnt) n = 1;
      // A missing page gives 0.0 with -1, as RawValue does.
      if (!page) {
        std::fill(out + k, out + k + n, 0.0);
        if (err) std::fill(err + k, err + k + n, -1);
      } else {
        LinearRun(page + p % kPageSamples, n, r.CoeffA, r.CoeffB, r.yOffset, out + k);
        if (err) std::fill(err + k, err + k + n, e);
      }
      k += n;
    } else {
      // Pad, beyond the samples, or clamped ends: raw 0, one by one until stored samples start.
      out[k] = zero;
      if (err) err[k] = e;
      ++k;
    }
  }
}

}  // namespace

void SampleValues(int32_t slot, int32_t first, int32_t count, double* out, int32_t* err) {
  if (count <= 0) return;
  const FDRType& r = SlotRecs[slot];
  if (r.Derivation != 1) {
    LinearValues(slot, first, count, out, err);
  } else {
    // value(i) - value(i - 1); the error is that of the second reading.
    constexpr int kChunk = 4096;
    double prev[kChunk + 1];
    int32_t prevErr[kChunk + 1];
    for (int32_t done = 0; done < count;) {
      const int32_t n = std::min(kChunk, count - done);
      const int64_t i0 = static_cast<int64_t>(first) + done;
      // For example, with first 10 and count 3, LinearValues reads 9 to 12, and the outputs are
      // v10-v9, v11-v10 and v12-v11.
      LinearValues(slot, i0 - 1, n + 1, prev, prevErr);
      for (int32_t j = 0; j < n; ++j) {
        out[done + j] = prev[j + 1] - prev[j];
        if (err) err[done + j] = prevErr[j];
      }
      done += n;
    }
  }
  if (r.bApplyPolynom != 1) return;
  for (int32_t j = 0; j < count; ++j) {
    // A caller without err still gets the polynomial; the error is then dropped.
    int32_t e = err ? err[j] : 0;
    out[j] = ApplyPolynom(out[j], r, e);
    if (err) err[j] = e;
  }
}

bool ShownValuesOfRaws(int32_t slot, const uint16_t* raws, int32_t count, double* out) {
  const FDRType& r = SlotRecs[slot];
  // Derivation needs the sample before each one, which raws alone do not give, so false sends the
  // caller another way.
  if (r.Derivation == 1) return false;
  if (count <= 0) return true;
  LinearRun(raws, count, r.CoeffA, r.CoeffB, r.yOffset, out);
  if (r.bApplyPolynom != 1) return true;
  for (int32_t j = 0; j < count; ++j) {
    int32_t e = 0;
    out[j] = ApplyPolynom(out[j], r, e);
  }
  return true;
}

double ShownValueReader::Refill(int64_t k) {
  // While last_ is below 0, no buffer is filled, and the value of index 0 is returned for any k.
  if (last_ < 0) {
    int32_t err = 0;
    return SampleValue(0, slot_, err);
  }
  // A walk backwards gets the run before k, any other read the run after
  // it; short walks stay cheap and long ones read long runs.
  // Nothing before the first index read is needed yet.
  const bool backward = !buf_.empty() && k < base_ && k >= base_ - behind_;
  // Backward, with chunk_ 64 and behind_ 8, a k of 100 starts the buffer at 45 and ends it at 108;
  // forward, the buffer starts behind_ before k.
  int64_t b =
      backward ? k - chunk_ + behind_ + 1 : k - (buf_.empty() ? std::min<int64_t>(behind_, 16) : behind_);
  if (b < 0) b = 0;
  // The buffer never runs past last_.
  const int64_t n = std::min(chunk_, last_ - b + 1);
  buf_.resize(static_cast<size_t>(n));
  SampleValues(slot_, static_cast<int32_t>(b), static_cast<int32_t>(n), buf_.data());
  base_ = b;
  // Each refill doubles the chunk, up to maxChunk_.
  chunk_ = std::min(chunk_ * 2, maxChunk_);
  return buf_[static_cast<size_t>(k - b)];
}

}  // namespace qn
