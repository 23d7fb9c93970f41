#pragma once
// The analysis library: the routines behind the processing and analysis
// commands and the conversions they all share between raw samples and
// shown values, times and sample indices, view lines and pixels.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"

namespace qn {

// Raw sample whose shown value is nearest to x, clamped to 0..65535. Clears
// inRange (never sets it) when the exact raw value lies outside; NaN gives 0
// and clears it. A gain of 0 gives 0.
uint16_t ValueToRaw(int32_t slot, double x, bool& inRange);
// Shown value of a raw sample with the quadratic term of the calibration.
double CalibrateRaw(uint16_t raw, int32_t slot);

// Sample index at time t (ms): truncated, rounded (halves to even) and the
// first index at or after t. An interval of 0 or less gives index 0; indices
// beyond 32 bits saturate.
int32_t TimeToIndex(int32_t slot, double t);
int32_t TimeToIndexRound(int32_t slot, double t);
int32_t TimeToIndexCeil(int32_t slot, double t);
// Time of a sample index with SampIntervalFactor applied: a whole number.
double IndexToTime(int32_t slot, int32_t i);
// first: at or after t1 when roundUp, else at or before t1; second: at or before t2.
void TimeRangeToIndices(int32_t& first, int32_t& second, bool roundUp, double t1, double t2, int32_t slot);

// The view lines F1, F2, F4, F5, F8, F9 and the Sh-cursors between
// ViewTimes and ViewIndices; roundUp puts F4 and F8 on the first sample at
// or after them.
void ViewTimesToIndices(int32_t slot, bool roundUp);
void IndicesToViewTimes(int32_t slot);
// x pixels of those lines in an image of the given width showing
// tStart..tEnd; a view of no length leaves ViewPixels as it is.
void ViewTimesToPixels(int32_t width, double tStart, double tEnd);

// ---- Range statistics and histogram ----------------------------------------
// Ranges are inclusive index ranges of shown values (SampleValue). Every walk
// starts at the slot's first stored sample and ends at its last: a range
// reaching into the leading pad or beyond the end is cut there.

// The slot's stored samples: from the first after the leading pad
// (CorrSmpDelay) to the last (DataCnt - 1); first > last when it holds none.
// The one place that says where every walk over a slot starts and ends: the
// pad and what lies beyond the end read as raw 0 but are no data.
struct StoredSpan {
  int32_t first;
  int32_t last;
  bool empty() const { return first > last; }
};
StoredSpan StoredRange(int32_t slot);
// first, moved up to the slot's first stored sample.
int32_t WalkStart(int32_t slot, int32_t first);
// last, cut at the slot's last stored sample (DataCnt - 1).
int32_t WalkEnd(int32_t slot, int32_t last);
// How many samples a walk over first..last visits: WalkStart .. WalkEnd;
// 0 or less when none.
int64_t WalkCount(int32_t slot, int32_t first, int32_t last);
// The index a read-out at index i reads: in the leading pad (0 ..
// CorrSmpDelay - 1) the first stored sample, from the last stored sample on
// that sample; any other i, and every i of a slot that stores nothing, itself.
int32_t ReadOutIndex(int32_t slot, int32_t i);

// Calls f(firstIndex, values, n) with the shown values of WalkStart(slot,
// first) .. WalkEnd(slot, last) in index order, at most kValueChunk at a
// time (small enough to stay in the first-level cache).
constexpr int32_t kValueChunk = 512;
template <typename F>
void ForEachValueChunk(int32_t slot, int32_t first, int32_t last, F&& f) {
  const int64_t end = WalkEnd(slot, last);
  double values[kValueChunk];
  for (int64_t i = WalkStart(slot, first); i <= end; i += kValueChunk) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kValueChunk, end - i + 1));
    SampleValues(slot, static_cast<int32_t>(i), n, values);
    f(static_cast<int32_t>(i), static_cast<const double*>(values), n);
  }
}

// The same walk for loops that convert stored raws themselves where the
// chain is linear: raws(raw, n) for runs of stored samples, values(v, n)
// with the shown values of every other stretch (pad, missing pages, other
// chains), at most kValueChunk at a time, in index order.
template <typename Raws, typename Values>
void ForEachRawOrValueChunk(int32_t slot, int32_t first, int32_t last, Raws&& raws, Values&& values) {
  auto valueChunk = [&](int32_t, const double* v, int32_t n) { values(v, n); };
  if (!LinearChain(SlotRecs[slot])) {
    ForEachValueChunk(slot, first, last, valueChunk);
    return;
  }
  first = WalkStart(slot, first);
  const int32_t end = WalkEnd(slot, last);
  if (end < first) return;
  int32_t next = first;
  ForEachStoredRun(slot, first, end + 1, [&](int32_t i0, const uint16_t* raw, int32_t n) {
    if (i0 > next) ForEachValueChunk(slot, next, i0 - 1, valueChunk);
    for (int32_t k = 0; k < n; k += kValueChunk) raws(raw + k, std::min(kValueChunk, n - k));
    next = i0 + n;
  });
  if (next <= end) ForEachValueChunk(slot, next, end, valueChunk);
}

// Shown values four at a time for the inner loops of these walks, from a
// chunk of values or from stored raws of a linear chain.
using Quad = double __attribute__((vector_size(32)));
struct ValueSource {
  const double* v;
  void Load4(int32_t j, Quad& out) const { std::memcpy(&out, v + j, sizeof out); }
  double At(int32_t j) const { return v[j]; }
};
struct RawSource {
  const uint16_t* raw;
  const FDRType& r;
  void Load4(int32_t j, Quad& out) const {
    // A raw in the low bits of 2^52 gives 2^52 + raw exactly; taking 2^52
    // away leaves the raw as a double (cheaper than a conversion).
    using Bits = int64_t __attribute__((vector_size(32)));
    constexpr int64_t kTwo52Bits = 0x4330000000000000;
    constexpr double kTwo52 = 4503599627370496.0;
    const Bits bits = Bits{raw[j], raw[j + 1], raw[j + 2], raw[j + 3]} |
                      Bits{kTwo52Bits, kTwo52Bits, kTwo52Bits, kTwo52Bits};
    const Quad x = reinterpret_cast<Quad>(bits) - Quad{kTwo52, kTwo52, kTwo52, kTwo52};
    const double a = r.CoeffA, b = r.CoeffB, y = r.yOffset;
    out = (x * Quad{a, a, a, a} + Quad{b, b, b, b}) - Quad{y, y, y, y};
  }
  double At(int32_t j) const { return LinearValue(raw[j], r); }
};

// Extremes of first..last and where they lie first (ties keep the earliest
// index). A range of one index or an inverted one reports the sample at
// first; a first index in the pad or beyond the recording reports the
// sample ReadOutIndex gives.
void MinMaxInRange(int32_t slot, int32_t first, int32_t last, double& min, double& max, int32_t& minIndex,
                   int32_t& maxIndex);
// 0 for an empty range.
double MeanInRange(int32_t slot, int32_t first, int32_t last);
// Population standard deviation about the given mean; 0 for an empty range.
double StdDevInRange(int32_t slot, int32_t first, int32_t last, double mean);
// Sum of the values (mode 0) or of the values above 0 (mode 1) times the
// sampling interval, in value-hours; any other mode gives 0.
double IntegralInRange(int32_t slot, int32_t first, int32_t last, uint8_t mode);
// Value at time t (ms), linearly interpolated between neighbouring samples;
// before the first stored sample (in the leading pad) that sample's value,
// from the last stored sample on, that sample's value. A failed reading (or
// an interval of 0 or less) gives 0 and its error code.
double ValueAtTime(int32_t slot, int32_t& err, double t);

// Histograms of 256 classes of width BinSize from MinBin up: values below
// MinBin are not counted, class 255 holds everything from its lower edge up.
constexpr int kHistClasses = 256;
using HistCounts = std::array<int32_t, kHistClasses>;

// Class of v: Floor((v - minBin) / binSize), at most 255; -1 when v is not
// counted. binSize must be above 0.
inline int32_t ClassOfQuotient(double q) {
  if (!(q >= 0.0)) return -1;
  if (q >= 255.0) return 255;
  return static_cast<int32_t>(q);
}
inline int32_t HistogramClass(double v, double minBin, double binSize) {
  return ClassOfQuotient((v - minBin) / binSize);
}
// Adds 1 to the class of v; a bin size of 0 or less counts nothing.
inline void CountInClass(double v, const histGramRec& rec, HistCounts& counts) {
  if (!(rec.BinSize > 0.0)) return;
  const int32_t c = HistogramClass(v, rec.MinBin, rec.BinSize);
  if (c >= 0) ++counts[c];
}
// Class counts of first..last with rec's MinBin and BinSize, and rec's Mean,
// StdDev and Median (lower edge of the median class). sum := sum of the
// values. An empty range changes nothing; a bin size of 0 or less only sets
// sum to 0.
void HistogramOfRange(int32_t slot, int32_t first, int32_t last, double& sum, histGramRec& rec,
                      HistCounts& counts);
// Median of first..last by a histogram of 255 classes over the range's own
// extremes, left in the slot's HistogramRecs and HistogramCounts. A range of
// one index gives the sample at first, a constant range that constant (sum
// untouched in both).
double RangeStatistics(int32_t slot, int32_t first, int32_t last, double& sum);

// ---- Pieces of these walks for callers that share one walk between them ----

// Sums of (value - mean)^2 (the sum StdDevInRange takes the root of) and of
// (value - level) over first..last, each in index order. With counts, the
// same walk sets counts to the classes of rec's MinBin and BinSize as
// HistogramOfRange counts them (counts are left as they are when the bin
// size is not above 0).
struct DeviationSums {
  double squares = 0.0, fromLevel = 0.0;
};
DeviationSums Deviations(int32_t slot, int32_t first, int32_t last, double mean, double level = 0.0,
                         const histGramRec* rec = nullptr, HistCounts* counts = nullptr);
// What HistogramOfRange makes of its walk of n values: rec's Mean, StdDev and
// Median from their sum and sum of squares (each in index order) and counts.
void HistogramResults(int64_t n, double sum, double sumSq, const HistCounts& counts, histGramRec& rec);
// RangeStatistics' class settings once the extremes of a range of two or more
// indices are known: clears the slot's counts and sets MinBin, and BinSize
// unless the range is constant. False for a constant range, whose median is
// then (max + min) / 2.
bool SetMedianClasses(int32_t slot, double min, double max);

}  // namespace qn
