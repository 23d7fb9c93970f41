/*
 * Converts between raw samples, shown values, times, sample indices and view pixels through the
 * slot's FDRType in SlotRecs, and computes statistics over inclusive index ranges of a slot. Every
 * range walk is clipped by StoredRange to the stored samples. It reads values a chunk at a time
 * through ForEachValueChunk or, on a linear chain, raw runs through ForEachRawOrValueChunk.
 * Deviations and HistogramOfRange count histogram classes into four interleaved tables that
 * SumTables folds into the caller's counts. RangeStatistics chains MinMaxInRange, SetMedianClasses
 * and HistogramOfRange, leaving its results in the slot's HistogramRecs and HistogramCounts.
 */
#include "engine/QNanaLib.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/QNglobal.h"
#include "platform/Numeric.h"

namespace qn {
namespace {

// The view lines that are converted, as indices of ViewTimes / ViewIndices.
constexpr int kConvertedLines[8] = {vtF1, vtF2, vtF4, vtF5, vtF8, vtF9, vtShLeft, vtShRight};

// Rounds t / interval up for whole-numbered t by adding interval - 1 before truncating: interval
// 10 and t 25 give 34 / 10, index 3; t 20 gives 29 / 10, index 2.
int32_t IndexAtOrAfter(int32_t interval, double t) {
  if (interval <= 0) return 0;
  return Trunc((t + interval - 1) / interval);
}

// Truncates t / interval: interval 10 and t 29 give index 2. An interval of 0 or less gives 0
// rather than being divided by.
int32_t IndexAtOrBefore(int32_t interval, double t) {
  if (interval <= 0) return 0;
  return Trunc(t / interval);
}

}  // namespace

// Inverts the linear part of the calibration, value = CoeffA * raw + CoeffB - yOffset, rounding
// halves to even. CoeffA 0.5, CoeffB 10, yOffset 0 and x 20 give (20 - 10) / 0.5 = raw 20. CoeffC
// is not inverted.
uint16_t ValueToRaw(int32_t slot, double x, bool& inRange) {
  const FDRType& rec = SlotRecs[slot];
  double r = 0.0;
  if (rec.CoeffA != 0.0) r = RoundEven((x + rec.yOffset - rec.CoeffB) / rec.CoeffA);
  if (std::isnan(r)) {
    inRange = false;
    return 0;
  }
  // inRange is only ever cleared, so a caller that sets it once and converts many values learns
  // whether any of them fell outside 0..65535.
  if (inRange && !(r >= 0.0 && r <= 65535.0)) inRange = false;
  return RoundToRaw(r);
}

// Kinds 'A', 'D' and 'M' apply CoeffA * r + CoeffC * r^2 + CoeffB, and any other kind keeps the
// raw; yOffset is taken away in every case. CoeffA 2, CoeffC 0.01, CoeffB 1 and raw 10 give 20 + 1
// + 1 = 22.
double CalibrateRaw(uint16_t raw, int32_t slot) {
  const FDRType& rec = SlotRecs[slot];
  const double r = raw;
  double v = r;
  if (rec.KindEqu == 'A' || rec.KindEqu == 'D' || rec.KindEqu == 'M')
    v = rec.CoeffA * r + rec.CoeffC * r * r + rec.CoeffB;
  return v - rec.yOffset;
}

int32_t TimeToIndex(int32_t slot, double t) { return IndexAtOrBefore(SlotRecs[slot].SampRate, t); }

int32_t TimeToIndexRound(int32_t slot, double t) {
  const int32_t interval = SlotRecs[slot].SampRate;
  if (interval <= 0) return 0;
  return Round(t / interval);
}

int32_t TimeToIndexCeil(int32_t slot, double t) { return IndexAtOrAfter(SlotRecs[slot].SampRate, t); }

// The product is formed in 64 bits because index times interval can pass 2^31, e.g. 13,107,199 *
// 1000. SampIntervalFactor then scales it, and the result is rounded with halves to even.
double IndexToTime(int32_t slot, int32_t i) {
  const int64_t ticks = static_cast<int64_t>(i) * SlotRecs[slot].SampRate;
  return RoundEven(static_cast<double>(ticks) * SampIntervalFactor);
}

void TimeRangeToIndices(int32_t& first, int32_t& second, bool roundUp, double t1, double t2, int32_t slot) {
  const int32_t interval = SlotRecs[slot].SampRate;
  first = roundUp ? IndexAtOrAfter(interval, t1) : IndexAtOrBefore(interval, t1);
  second = IndexAtOrBefore(interval, t2);
}

void ViewTimesToIndices(int32_t slot, bool roundUp) {
  const int32_t interval = SlotRecs[slot].SampRate;
  // F4 and F8 open the F4/F5 and F8/F9 pairs. With roundUp they move to the first sample at or
  // after their time, while every other line takes the sample at or before.
  for (int k : kConvertedLines) {
    const bool leftOfPair = k == vtF4 || k == vtF8;
    ViewIndices[k] = roundUp && leftOfPair ? IndexAtOrAfter(interval, ViewTimes[k])
                                           : IndexAtOrBefore(interval, ViewTimes[k]);
  }
}

void IndicesToViewTimes(int32_t slot) {
  // interval is 64-bit, so each index is multiplied in 64 bits before becoming a time in ms.
  // Unlike IndexToTime, no SampIntervalFactor is applied here.
  const int64_t interval = SlotRecs[slot].SampRate;
  for (int k : kConvertedLines) ViewTimes[k] = static_cast<double>(ViewIndices[k] * interval);
}

void ViewTimesToPixels(int32_t width, double tStart, double tEnd) {
  const double span = tEnd - tStart;
  // A zero, negative or NaN span fails the test and leaves the pixels unchanged.
  if (!(span > 0.0)) return;
  const double scale = width / span;
  for (int j = 0; j < 8; ++j) ViewPixels[j] = Round((ViewTimes[kConvertedLines[j]] - tStart) * scale);
}

// ---- Range statistics and histogram ----------------------------------------

namespace {

// The error code SampleValue reports is dropped; callers get only the value.
double ValueAt(int32_t slot, int32_t i) {
  int32_t err = 0;
  return SampleValue(i, slot, err);
}

}  // namespace

// A negative CorrSmpDelay counts as no pad. DataCnt 0 gives last -1, an empty span; CorrSmpDelay 3
// and DataCnt 100 give 3..99.
StoredSpan StoredRange(int32_t slot) {
  const FDRType& r = SlotRecs[slot];
  return {r.CorrSmpDelay > 0 ? r.CorrSmpDelay : 0, r.DataCnt - 1};
}

int32_t WalkStart(int32_t slot, int32_t first) { return std::max(first, StoredRange(slot).first); }

int32_t WalkEnd(int32_t slot, int32_t last) { return std::min(last, StoredRange(slot).last); }

// Counted in 64 bits from the clipped ends: 5..9 gives 5. A range wholly outside the stored span
// gives 0 or less, which callers treat as empty.
int64_t WalkCount(int32_t slot, int32_t first, int32_t last) {
  return static_cast<int64_t>(WalkEnd(slot, last)) - WalkStart(slot, first) + 1;
}

// With the span 3..99, i 1 reads 3, i 150 reads 99 and i 50 stays 50; a negative i is returned
// unchanged.
int32_t ReadOutIndex(int32_t slot, int32_t i) {
  const StoredSpan s = StoredRange(slot);
  if (s.last < 0) return i;
  if (i > s.last) return s.last;
  if (i >= 0 && i < s.first) return s.first;
  return i;
}

// Only first is moved by ReadOutIndex; last is clipped later by the chunk walk. The start sample
// seeds min and max and is visited again by the walk without changing them.
void MinMaxInRange(int32_t slot, int32_t first, int32_t last, double& min, double& max, int32_t& minIndex,
                   int32_t& maxIndex) {
  first = ReadOutIndex(slot, first);
  min = max = ValueAt(slot, first);
  minIndex = maxIndex = first;
  // With first at or past last, the sample at first is the answer and no chunk is walked.
  if (first >= last) return;
  // Per chunk: its extremes in four independent lanes, then, where one beats
  // the extreme so far, the first index holding it. That is the index a
  // walk replacing only on "below" or "above" ends with.
  ForEachValueChunk(slot, first, last, [&](int32_t i0, const double* v, int32_t n) {
    // Each lane starts from the extremes found so far, so a chunk with nothing beyond them leaves
    // chunkLo and chunkHi equal to min and max, and the strict tests below keep the earlier index.
    // A NaN value fails every comparison and never replaces an extreme.
    double lo[4] = {min, min, min, min}, hi[4] = {max, max, max, max};
    int32_t j = 0;
    for (; j + 4 <= n; j += 4) {
      for (int l = 0; l < 4; ++l) {
        lo[l] = v[j + l] < lo[l] ? v[j + l] : lo[l];
        hi[l] = v[j + l] > hi[l] ? v[j + l] : hi[l];
      }
    }
    for (; j < n; ++j) {
      lo[0] = v[j] < lo[0] ? v[j] : lo[0];
      hi[0] = v[j] > hi[0] ? v[j] : hi[0];
    }
    double chunkLo = lo[0], chunkHi = hi[0];
    for (int l = 1; l < 4; ++l) {
      chunkLo = lo[l] < chunkLo ? lo[l] : chunkLo;
      chunkHi = hi[l] > chunkHi ? hi[l] : chunkHi;
    }
    // Since chunkLo is below min, it came from this chunk, so the search stops inside it. Min 2 at
    // index 10 and a chunk at 512 holding 5, 1, 3, 1 give min 1 at index 513.
    if (chunkLo < min) {
      int32_t k = 0;
      while (!(v[k] == chunkLo)) ++k;
      min = v[k];
      minIndex = i0 + k;
    }
    if (chunkHi > max) {
      int32_t k = 0;
      while (!(v[k] == chunkHi)) ++k;
      max = v[k];
      maxIndex = i0 + k;
    }
  });
}

// Divides by the clipped count, the number of values the walk adds: values 1, 2, 3 give 6 / 3 = 2.
double MeanInRange(int32_t slot, int32_t first, int32_t last) {
  const int64_t n = WalkCount(slot, first, last);
  if (n < 1) return 0.0;
  double sum = 0.0;
  ForEachValueChunk(slot, first, last, [&](int32_t, const double* v, int32_t m) {
    // The running total is carried in a local through the chunk and stored back, adding each value
    // in index order.
    double s = sum;
    for (int32_t j = 0; j < m; ++j) s += v[j];
    sum = s;
  });
  return sum / static_cast<double>(n);
}

double StdDevInRange(int32_t slot, int32_t first, int32_t last, double mean) {
  const int64_t n = WalkCount(slot, first, last);
  if (n < 1) return 0.0;
  // Deviations with level 0 and no classes gives the sum of squared deviations; dividing by n
  // rather than n - 1 makes this the population deviation.
  return std::sqrt(Deviations(slot, first, last, mean).squares / static_cast<double>(n));
}

double IntegralInRange(int32_t slot, int32_t first, int32_t last, uint8_t mode) {
  double s = 0.0;
  if (mode == 0) {
    ForEachValueChunk(slot, first, last, [&](int32_t, const double* v, int32_t m) {
      double t = s;
      for (int32_t j = 0; j < m; ++j) t += v[j];
      s = t;
    });
  } else if (mode == 1) {
    // Mode 1 skips values at or below 0 and NaN values, whose comparison is false.
    ForEachValueChunk(slot, first, last, [&](int32_t, const double* v, int32_t m) {
      double t = s;
      for (int32_t j = 0; j < m; ++j)
        if (v[j] > 0.0) t += v[j];
      s = t;
    });
  }
  // The sum times the interval in ms, turned into hours by / 1000 / 3600: 3600 values of 2 at 1000
  // ms give 7200 / 1000 / 3600 * 1000 = 2. Any mode other than 0 or 1 leaves s at 0.
  return s / 1000 / 3600 * SlotRecs[slot].SampRate;
}

double ValueAtTime(int32_t slot, int32_t& err, double t) {
  err = 0;
  const int32_t interval = SlotRecs[slot].SampRate;
  // A zero or negative interval or a NaN time fails with code -2 before any index is formed.
  if (interval <= 0 || std::isnan(t)) {
    err = -2;
    return 0.0;
  }
  // q is the time in samples and f its fraction past index i. Interval 10 and t 25 give q 2.5, i 2
  // and f 0.5, and samples 4 and 6 interpolate to 5.
  const double q = t / interval;
  int32_t i = TimeToIndex(slot, t);
  double f = q - i;
  const StoredSpan stored = StoredRange(slot);
  // From the last stored sample on, and inside the leading pad, interpolation is dropped so that
  // no index outside the stored span is read. A negative i is passed on to SampleValue as is.
  if (i >= stored.last) {
    i = stored.last;
    f = 0.0;
  } else if (i >= 0 && i < stored.first) {
    i = stored.first;
    f = 0.0;
  }
  const double x = SampleValue(i, slot, err);
  if (err != 0) return 0.0;
  // An exact hit reads one sample only, which also keeps i + 1 from being read past the last
  // stored sample.
  if (f == 0.0) return x;
  const double y = SampleValue(i + 1, slot, err);
  if (err != 0) return 0.0;
  return x + (y - x) * f;
}

namespace {

// Class tables of a histogram walk: runs of equal classes are common in
// smooth signals, and counting into four tables in turn keeps the increments
// from waiting on each other. Entry 256 of a table takes the values that are
// not counted, so that no branch is needed.
using ClassTables = int32_t[4][kHistClasses + 1];

// ClassOfQuotient's -1 for an uncounted value is redirected to the extra column kHistClasses, so
// callers can increment without testing.
int32_t ClassEntry(double q) {
  const int32_t c = ClassOfQuotient(q);
  return c >= 0 ? c : kHistClasses;
}

// Overwrites counts with the sum of the four tables; the uncounted column 256 is left out.
void SumTables(const ClassTables& part, HistCounts& counts) {
  for (int c = 0; c < kHistClasses; ++c) counts[c] = part[0][c] + part[1][c] + part[2][c] + part[3][c];
}

// How a deviation walk counts classes: not at all, by dividing each value,
// or by looking the raw's class up (stored raws of a linear chain).
enum class ClassMode { None, Divide, LookUp };

// State carried across the chunks of one Deviations walk: mean and level for the two sums, the
// class settings (0 when no classes are counted) and the running sums.
struct DeviationWalk {
  double mean, level, minBin, binSize;
  DeviationSums sums;
  ClassTables* part;           // null: no classes
  const uint16_t* rawClasses;  // class entry of every raw value, or null
};

// (v - mean)^2 and v - level of a chunk added to the walk's sums, four
// values at a time: the two sums share one pair, a lane each, and each still
// adds its terms one by one in index order.
template <ClassMode mode, typename Source>
[[gnu::always_inline]] inline void AddDeviations(const Source& src, const uint16_t* raw, int32_t m,
                                                 DeviationWalk& w) {
  using Pair = double __attribute__((vector_size(16)));
  using Entries = int32_t __attribute__((vector_size(16)));
  // The scalars are spread across all four lanes once per chunk; sums holds squares in lane 0 and
  // fromLevel in lane 1.
  const double mean = w.mean, level = w.level, minBin = w.minBin, binSize = w.binSize;
  const Quad means = {mean, mean, mean, mean}, levels = {level, level, level, level};
  const Quad minBins = {minBin, minBin, minBin, minBin}, binSizes = {binSize, binSize, binSize, binSize};
  const Quad zero = {0.0, 0.0, 0.0, 0.0}, top = {255.0, 255.0, 255.0, 255.0};
  const Quad uncounted = {kHistClasses, kHistClasses, kHistClasses, kHistClasses};
  Pair sums = {w.sums.squares, w.sums.fromLevel};
  int32_t j = 0;
  for (; j + 4 <= m; j += 4) {
    Quad y;
    src.Load4(j, y);
    const Quad d = y - means;
    const Quad sq = d * d, b = y - levels;
    // t02 is {sq0, b0, sq2, b2} and t13 is {sq1, b1, sq3, b3}, so the four additions below add the
    // pairs of samples 0, 1, 2 and 3 in that order, the same order the tail loop uses.
    const Quad t02 = __builtin_shufflevector(sq, b, 0, 4, 2, 6),
               t13 = __builtin_shufflevector(sq, b, 1, 5, 3, 7);
    sums += __builtin_shufflevector(t02, t02, 0, 1);
    sums += __builtin_shufflevector(t13, t13, 0, 1);
    sums += __builtin_shufflevector(t02, t02, 2, 3);
    sums += __builtin_shufflevector(t13, t13, 2, 3);
    if constexpr (mode == ClassMode::Divide) {
      // ClassEntry of each quotient: NaN and negatives to the uncounted entry.
      const Quad q = (y - minBins) / binSizes;
      // This matches ClassEntry lane by lane. A q of 255 or more is capped at 255, a q below 0 or
      // NaN fails q >= 0 and takes 256, and the conversion truncates like the cast in
      // ClassOfQuotient. Sample l of each group of four counts into table l.
      const Quad capped = q < top ? q : top;
      const Entries e = __builtin_convertvector(q >= zero ? capped : uncounted, Entries);
      ++(*w.part)[0][e[0]];
      ++(*w.part)[1][e[1]];
      ++(*w.part)[2][e[2]];
      ++(*w.part)[3][e[3]];
    } else if constexpr (mode == ClassMode::LookUp) {
      // The table built by FillRawClasses gives the class entry of each raw directly, with no
      // division.
      ++(*w.part)[0][w.rawClasses[raw[j]]];
      ++(*w.part)[1][w.rawClasses[raw[j + 1]]];
      ++(*w.part)[2][w.rawClasses[raw[j + 2]]];
      ++(*w.part)[3][w.rawClasses[raw[j + 3]]];
    }
  }
  // Fewer than four remaining samples are handled one at a time and counted into table 0.
  for (; j < m; ++j) {
    const double y = src.At(j);
    const double d = y - mean;
    sums += Pair{d * d, y - level};
    if constexpr (mode == ClassMode::Divide) ++(*w.part)[0][ClassEntry((y - minBin) / binSize)];
    if constexpr (mode == ClassMode::LookUp) ++(*w.part)[0][w.rawClasses[raw[j]]];
  }
  w.sums.squares = sums[0];
  w.sums.fromLevel = sums[1];
}

// target_clones builds an AVX2 version and a default version, and one is chosen at load time by
// the processor. Shown values carry no raws, so only the Divide and None modes apply.
__attribute__((target_clones("avx2", "default"))) void DeviationValues(const double* v, int32_t m,
                                                                       DeviationWalk& w) {
  if (w.part)
    AddDeviations<ClassMode::Divide>(ValueSource{v}, nullptr, m, w);
  else
    AddDeviations<ClassMode::None>(ValueSource{v}, nullptr, m, w);
}

// LookUp is used when Deviations built a raw class table; otherwise each quotient is divided as
// for values.
__attribute__((target_clones("avx2", "default"))) void DeviationRaws(const uint16_t* raw, int32_t m,
                                                                     const FDRType& r, DeviationWalk& w) {
  if (w.rawClasses)
    AddDeviations<ClassMode::LookUp>(RawSource{raw, r}, raw, m, w);
  else if (w.part)
    AddDeviations<ClassMode::Divide>(RawSource{raw, r}, raw, m, w);
  else
    AddDeviations<ClassMode::None>(RawSource{raw, r}, raw, m, w);
}

// On a linear chain a stored sample's class depends on its raw alone. Over
// a long walk a table of the class entry of every raw value, made as the
// walk would make each (the raw's shown value, then ClassEntry), costs less
// than a division per sample.
constexpr int64_t kRawClassWalk = int64_t{1} << 18;
// One entry for each 16-bit raw value. The count is a multiple of four, so FillRawClasses needs no
// tail loop.
constexpr int32_t kRawValues = 65536;

__attribute__((target_clones("avx2", "default"))) void FillRawClasses(const FDRType& r, double minBin,
                                                                      double binSize, uint16_t* classes) {
  using Entries = int32_t __attribute__((vector_size(16)));
  const double a = r.CoeffA, b = r.CoeffB, y = r.yOffset;
  const Quad as = {a, a, a, a}, bs = {b, b, b, b}, ys = {y, y, y, y};
  const Quad minBins = {minBin, minBin, minBin, minBin}, binSizes = {binSize, binSize, binSize, binSize};
  const Quad zero = {0.0, 0.0, 0.0, 0.0}, top = {255.0, 255.0, 255.0, 255.0};
  const Quad uncounted = {kHistClasses, kHistClasses, kHistClasses, kHistClasses};
  const Quad four = {4.0, 4.0, 4.0, 4.0};
  // raw holds the next four raw values and steps by four each turn: 0..3, then 4..7, up to
  // 65532..65535.
  Quad raw = {0.0, 1.0, 2.0, 3.0};
  for (int32_t k = 0; k < kRawValues; k += 4) {
    // This is the same expression, in the same order, as RawSource::Load4, so each entry equals
    // the class the Divide mode would give that raw.
    const Quad v = (raw * as + bs) - ys;  // LinearValue
    const Quad q = (v - minBins) / binSizes;
    const Quad capped = q < top ? q : top;
    const Entries e = __builtin_convertvector(q >= zero ? capped : uncounted, Entries);
    for (int l = 0; l < 4; ++l) classes[k + l] = static_cast<uint16_t>(e[l]);
    raw += four;
  }
}

}  // namespace

DeviationSums Deviations(int32_t slot, int32_t first, int32_t last, double mean, double level,
                         const histGramRec* rec, HistCounts* counts) {
  // part starts at zero. Its uncounted column collects values below MinBin and NaN values, and is
  // never read.
  ClassTables part = {};
  // rec is read only when counts is given, so a call with counts needs a rec. A bin size of 0 or
  // less, or NaN, counts no classes and leaves counts untouched.
  const bool classes = counts && rec->BinSize > 0.0;
  const FDRType& r = SlotRecs[slot];
  std::vector<uint16_t> rawClasses;
  // The table costs 65536 divisions, so it is built only for linear chains walking at least 2^18 =
  // 262,144 samples.
  if (classes && LinearChain(r) && WalkCount(slot, first, last) >= kRawClassWalk) {
    rawClasses.resize(kRawValues);
    FillRawClasses(r, rec->MinBin, rec->BinSize, rawClasses.data());
  }
  DeviationWalk w = {mean,
                     level,
                     classes ? rec->MinBin : 0.0,
                     classes ? rec->BinSize : 0.0,
                     {},
                     classes ? &part : nullptr,
                     rawClasses.empty() ? nullptr : rawClasses.data()};
  ForEachRawOrValueChunk(
      slot, first, last, [&](const uint16_t* raw, int32_t m) { DeviationRaws(raw, m, r, w); },
      [&](const double* v, int32_t m) { DeviationValues(v, m, w); });
  // SumTables replaces counts rather than adding to them.
  if (classes) SumTables(part, *counts);
  return w.sums;
}

void HistogramResults(int64_t n, double sum, double sumSq, const HistCounts& counts, histGramRec& rec) {
  const double nd = static_cast<double>(n);
  rec.Mean = sum / nd;
  // Variance is the mean of squares minus the square of the mean, (sumSq - Mean * sum) / n.
  // Rounding can make it slightly negative, and that case gives StdDev 0 instead of a NaN root. n
  // must be 1 or more; HistogramOfRange only calls it so.
  const double var = (sumSq - rec.Mean * sum) / nd;
  rec.StdDev = var > 0.0 ? std::sqrt(var) : 0.0;
  const int64_t half = n / 2;
  int64_t total = 0;
  int k = 0;
  // The median class is the first whose running count passes n / 2; values below MinBin count in n
  // but in no class. n 10 with counts 3, 2, 4 stops at class 2 (totals 3, 5, 9), so the median is
  // MinBin + 2 * BinSize. If no class in 0..253 passes, k ends at 254.
  for (; k < 254; ++k) {
    total += counts[k];
    if (total > half) break;
  }
  rec.Median = rec.MinBin + k * rec.BinSize;
}

void HistogramOfRange(int32_t slot, int32_t first, int32_t last, double& sum, histGramRec& rec,
                      HistCounts& counts) {
  const int64_t n = WalkCount(slot, first, last);
  // An empty range returns before sum is touched.
  if (n < 1) return;
  sum = 0.0;
  // A bin size not above 0, NaN included, returns with sum 0 and with counts and rec unchanged.
  if (!(rec.BinSize > 0.0)) return;
  const double minBin = rec.MinBin, binSize = rec.BinSize;
  ClassTables part = {};
  double s = 0.0, sumSq = 0.0;
  // Two quotients per packed division: the same correctly rounded quotients.
  using Pair = double __attribute__((vector_size(16)));
  const Pair minBins = {minBin, minBin}, binSizes = {binSize, binSize};
  ForEachValueChunk(slot, first, last, [&](int32_t, const double* v, int32_t m) {
    Pair sums = {s, sumSq};  // the sum and the sum of squares, each in index order
    int32_t j = 0;
    // Each pair's two samples count into tables j & 2 and (j & 2) + 1, so successive pairs
    // alternate between tables 0, 1 and 2, 3. The sum and the sum of squares still take the first
    // sample before the second.
    for (; j + 2 <= m; j += 2) {
      const Pair y = {v[j], v[j + 1]};
      const Pair q = (y - minBins) / binSizes;
      ++part[j & 2][ClassEntry(q[0])];
      ++part[(j & 2) + 1][ClassEntry(q[1])];
      const Pair sq = y * y;
      sums += Pair{y[0], sq[0]};
      sums += Pair{y[1], sq[1]};
    }
    // An odd last sample counts into table 0.
    for (; j < m; ++j) {
      ++part[0][ClassEntry((v[j] - minBin) / binSize)];
      sums += Pair{v[j], v[j] * v[j]};
    }
    s = sums[0];
    sumSq = sums[1];
  });
  SumTables(part, counts);
  sum = s;
  // sum is set from the full walk, and HistogramResults then fills rec's Mean, StdDev and Median.
  HistogramResults(n, s, sumSq, counts, rec);
}

bool SetMedianClasses(int32_t slot, double min, double max) {
  HistogramCounts[slot].fill(0);
  histGramRec& rec = HistogramRecs[slot];
  rec.MinBin = min;
  // A spread under 1e-6 counts as constant: counts are cleared and MinBin is set, but BinSize
  // keeps its old value.
  if (std::fabs(max - min) < 1e-6) return false;
  // Dividing by 254 puts max at quotient 254, its own class, so classes 0..254 are used: min 0 and
  // max 254 give BinSize 1.
  rec.BinSize = (max - min) / 254;
  return true;
}

double RangeStatistics(int32_t slot, int32_t first, int32_t last, double& sum) {
  // first is moved onto a stored sample and last is cut at the last one. A single index or an
  // inverted range returns that sample's value and leaves sum and the histogram untouched.
  first = ReadOutIndex(slot, first);
  last = WalkEnd(slot, last);
  if (last <= first) return ValueAt(slot, first);
  double min = 0.0, max = 0.0;
  int32_t minIndex = 0, maxIndex = 0;
  MinMaxInRange(slot, first, last, min, max, minIndex, maxIndex);
  // A constant range returns the midpoint of its extremes; the histogram is walked only when the
  // classes have a width.
  if (!SetMedianClasses(slot, min, max)) return (max + min) / 2;
  HistogramOfRange(slot, first, last, sum, HistogramRecs[slot], HistogramCounts[slot]);
  return HistogramRecs[slot].Median;
}

}  // namespace qn
