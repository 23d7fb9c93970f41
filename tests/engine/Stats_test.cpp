// Range statistics, value read-outs, histograms and medians of a slot.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/QNanaLib.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::StoreFixture;

// Shown values in steps of 0.25 from -1000 up, stored exactly.
constexpr double kGain = 0.25;
constexpr double kOffset = -1000.0;

// Fills a slot with the raw form of the shown values. The defaults give 1000 as the interval
// between samples (t = 1500 falls half way between samples 1 and 2) and no leading pad.
void FillValues(int slot, const std::vector<double>& values, int32_t sampRate = 1000, int32_t pad = 0) {
  std::vector<uint16_t> raw;
  for (double v : values) raw.push_back(static_cast<uint16_t>((v - kOffset) / kGain));
  StoreFixture::Fill(slot, raw, sampRate, kGain, kOffset, pad);
}

// Both ends are included, so Ramp(1, 5) yields 1, 2, 3, 4, 5.
std::vector<double> Ramp(int from, int to) {
  std::vector<double> v;
  for (int k = from; k <= to; ++k) v.push_back(k);
  return v;
}

class RangeStats : public ::testing::Test {
 protected:
  test::ScriptedUi ui;
  StoreFixture store;
};

struct MinMaxCase {
  const char* name;
  std::vector<double> values;
  int32_t first, last;
  double min, max;
  int32_t minIndex, maxIndex;
};

TEST_F(RangeStats, MinMaxInRange) {
  // In the first case, samples 2..6 are 3, 1, 4, 1, 5, giving a minimum of 1 at index 3 (the
  // earlier of the two 1s) and a maximum of 5 at index 6.
  const MinMaxCase cases[] = {
      {"extremes and where they lie", {0, 0, 3, 1, 4, 1, 5}, 2, 6, 1, 5, 3, 6},
      {"ties keep the earliest index", {2, 7, 2, 7, 2}, 0, 4, 2, 7, 0, 1},
      {"one index", {9, 4, 8}, 1, 1, 4, 4, 1, 1},
      {"inverted range reports first", {9, 4, 8}, 2, 0, 8, 8, 2, 2},
      {"negative values", {-3, -7.5, -1}, 0, 2, -7.5, -1, 1, 2},
      {"range beyond the end is cut at the last sample", {5, 6, 7}, 0, 50, 5, 7, 0, 2},
      {"first beyond the end reports the last sample", {5, 6, 7}, 10, 20, 7, 7, 2, 2},
  };
  for (const auto& c : cases) {
    FillValues(0, c.values);
    double mn = 0, mx = 0;
    // The -9 sentinels show up as failures if the call leaves an index unwritten.
    int32_t iMin = -9, iMax = -9;
    MinMaxInRange(0, c.first, c.last, mn, mx, iMin, iMax);
    EXPECT_EQ(mn, c.min) << c.name;
    EXPECT_EQ(mx, c.max) << c.name;
    EXPECT_EQ(iMin, c.minIndex) << c.name;
    EXPECT_EQ(iMax, c.maxIndex) << c.name;
  }
}

struct MomentCase {
  const char* name;
  std::vector<double> values;
  int32_t first, last;
  double mean;    // MeanInRange
  double stdDev;  // StdDevInRange about `about`
  double about;
};

TEST_F(RangeStats, MeanAndStandardDeviation) {
  // The first case divides by n, not n - 1: the squared deviations from 5 sum to 32, 32 / 8 = 4,
  // and the root is 2. The second case gives sqrt((1 + 9) / 2) about 0.
  const MomentCase cases[] = {
      {"population form", {2, 4, 4, 4, 5, 5, 7, 9}, 0, 7, 5, 2, 5},
      {"about a given mean", {1, 3}, 0, 1, 2, std::sqrt(5.0), 0},
      {"empty range", {1, 2, 3}, 2, 1, 0, 0, 0},
      // Past the end nothing is read: not raw 0 (-1000), not the last value twice.
      {"range beyond the end", {10, 20}, 0, 5, 15, 5, 15},
  };
  for (const auto& c : cases) {
    FillValues(0, c.values);
    EXPECT_DOUBLE_EQ(MeanInRange(0, c.first, c.last), c.mean) << c.name;
    EXPECT_DOUBLE_EQ(StdDevInRange(0, c.first, c.last, c.about), c.stdDev) << c.name;
  }
}

// With 1000 as the interval, 3600 samples of 2 sum to 7200; 7200 * 1000 / 1000 / 3600 gives 2
// value-hours.
TEST_F(RangeStats, IntegralInValueHours) {
  FillValues(0, std::vector<double>(3600, 2.0), 1000);
  EXPECT_DOUBLE_EQ(IntegralInRange(0, 0, 3599, 0), 2.0);
  EXPECT_DOUBLE_EQ(IntegralInRange(0, 0, 99999, 0), 2.0) << "cut at the last sample";
  // Half as many samples at twice the interval cover the same span and give the same 2.
  FillValues(0, std::vector<double>(1800, 2.0), 2000);
  EXPECT_DOUBLE_EQ(IntegralInRange(0, 0, 1799, 0), 2.0) << "scaled by the interval";

  FillValues(0, {-1, 1}, 1000);
  // Only the 1 counts in mode 1: 1 * 1000 / 1000 / 3600.
  EXPECT_DOUBLE_EQ(IntegralInRange(0, 0, 1, 1), 1.0 / 3600) << "mode 1 sums values above 0";
  EXPECT_DOUBLE_EQ(IntegralInRange(0, 0, 1, 0), 0.0);
  EXPECT_EQ(IntegralInRange(0, 0, 1, 2), 0.0) << "unknown mode sums nothing";
}

TEST_F(RangeStats, ValueAtTime) {
  FillValues(0, {0, 10, 20, 40});
  struct {
    const char* name;
    double t, value;
  } cases[] = {
      {"half way", 1500, 15},        {"on a sample", 2000, 20},           {"a quarter", 2250, 25},
      {"the last sample", 3000, 40}, {"after the last sample", 3700, 40}, {"far after", 1e12, 40},
  };
  for (const auto& c : cases) {
    int32_t err = 99;
    EXPECT_DOUBLE_EQ(ValueAtTime(0, err, c.t), c.value) << c.name;
    EXPECT_EQ(err, 0) << c.name;
  }
  // With an interval of 0, no sample index can be derived from a time.
  SlotRecs[0].SampRate = 0;
  int32_t err = 0;
  EXPECT_EQ(ValueAtTime(0, err, 1500), 0.0);
  EXPECT_NE(err, 0) << "no interval, no reading";
}

TEST_F(RangeStats, ValueAtTimePassesTheErrorOfAMissingPage) {
  // The extra 10 samples spill into a second page, which is then deleted.
  FillValues(0, std::vector<double>(kPageSamples + 10, 3.0));
  delete[] SamplePages[3];  // slot 0's second page
  SamplePages[3] = nullptr;
  int32_t err = 0;
  // This time lies half way between the last sample of the first page and the first sample of the
  // deleted page, so the interpolation has to read the missing page.
  EXPECT_EQ(ValueAtTime(0, err, (kPageSamples - 0.5) * 1000.0), 0.0);
  EXPECT_EQ(err, -1);
}

struct HistCase {
  const char* name;
  std::vector<double> values;
  double minBin, binSize;
  std::vector<std::pair<int, int>> counts;  // class, count; all others 0
  double median;
};

TEST_F(RangeStats, HistogramClasses) {
  const HistCase cases[] = {
      {"classes and the overflow class", {0.5, 1.5, 1.75, 300}, 0, 1, {{0, 1}, {1, 2}, {255, 1}}, 1},
      {"below MinBin is not counted", {-0.25, 0.25, 2}, 0, 1, {{0, 1}, {2, 1}}, 2},
      {"MinBin between class edges", {0.75, 1.25, 1.75, 2.5}, 0.5, 1, {{0, 2}, {1, 1}, {2, 1}}, 1.5},
      {"negative values", {-2.5, -0.25, -3.25, -3}, -3, 1, {{0, 2}, {2, 1}}, -1},
      {"wide classes", {1, 2, 3, 7, 8}, 0, 4, {{0, 3}, {1, 1}, {2, 1}}, 0},
      {"upper edge of class 254 overflows", {254.75, 255, 1000}, 0, 1, {{254, 1}, {255, 2}}, 254},
  };
  for (const auto& c : cases) {
    FillValues(1, c.values);
    histGramRec rec;
    rec.MinBin = c.minBin;
    rec.BinSize = c.binSize;
    HistCounts counts;
    // Filling with 77 catches any class the call fails to clear.
    counts.fill(77);
    // The -1 sentinel shows whether the sum is written at all.
    double sum = -1;
    HistogramOfRange(1, 0, static_cast<int32_t>(c.values.size()) - 1, sum, rec, counts);
    HistCounts expected{};
    for (auto [cls, n] : c.counts) expected[cls] += n;
    EXPECT_EQ(counts, expected) << c.name;
    EXPECT_DOUBLE_EQ(rec.Median, c.median) << c.name;
    double s = 0;
    for (double v : c.values) s += v;
    EXPECT_DOUBLE_EQ(sum, s) << c.name << ": every value enters the sum";
  }
}

TEST_F(RangeStats, HistogramMomentsIncludeUncountedValues) {
  FillValues(0, {-10, 2, 4, 4, 4, 5, 5, 7, 9, 20});
  histGramRec rec;
  rec.MinBin = 0;
  rec.BinSize = 1;
  HistCounts counts{};
  double sum = 0;
  // Indexes 1..8 select 2, 4, 4, 4, 5, 5, 7, 9, the same set as the population case above, so the
  // mean is 5 and the standard deviation is 2.
  HistogramOfRange(0, 1, 8, sum, rec, counts);
  EXPECT_DOUBLE_EQ(rec.Mean, 5);
  EXPECT_DOUBLE_EQ(rec.StdDev, 2);
  EXPECT_DOUBLE_EQ(rec.Median, 5) << "the running total first exceeds 8 div 2 at class 5";

  HistogramOfRange(0, 0, 9, sum, rec, counts);
  // The sum is -10 + 40 + 20 = 50, and 50 / 10 = 5.
  EXPECT_DOUBLE_EQ(sum, 50);
  EXPECT_DOUBLE_EQ(rec.Mean, 5) << "-10 is below MinBin but is in the mean";
  EXPECT_EQ(counts[255], 0) << "20 lies in class 20";
  EXPECT_EQ(counts[20], 1);
}

TEST_F(RangeStats, HistogramWithoutBinSizeOrRangeChangesNothing) {
  FillValues(0, {1, 2, 3});
  histGramRec rec;
  rec.MinBin = 0;
  rec.Mean = rec.StdDev = rec.Median = 42;
  HistCounts counts;
  counts.fill(5);
  // A bin size of zero or less returns a sum of 0, leaving counts and moments untouched.
  for (double binSize : {0.0, -1.0}) {
    rec.BinSize = binSize;
    double sum = 99;
    HistogramOfRange(0, 0, 2, sum, rec, counts);
    EXPECT_EQ(sum, 0.0) << binSize;
    EXPECT_EQ(counts[0], 5) << binSize;
    EXPECT_EQ(rec.Mean, 42) << binSize;
  }
  rec.BinSize = 1;
  double sum = 99;
  HistogramOfRange(0, 2, 1, sum, rec, counts);
  EXPECT_EQ(sum, 99) << "an empty range leaves even the sum";
  EXPECT_EQ(counts[0], 5);
  HistogramOfRange(0, 5, 9, sum, rec, counts);
  EXPECT_EQ(sum, 99) << "a range past the recording is empty";
}

// Every value overflows into class 255, and the walk ends at class 254, so the median is 0 + 254 *
// 1.
TEST_F(RangeStats, MedianWalkStopsAtClass254) {
  FillValues(0, {500, 600, 700});
  histGramRec rec;
  rec.MinBin = 0;
  rec.BinSize = 1;
  HistCounts counts{};
  double sum = 0;
  HistogramOfRange(0, 0, 2, sum, rec, counts);
  EXPECT_EQ(counts[255], 3);
  EXPECT_DOUBLE_EQ(rec.Median, 254);
}

TEST_F(RangeStats, RangeStatisticsMedian) {
  struct {
    const char* name;
    std::vector<double> values;
    int32_t first, last;
    double median, minBin, binSize;
  } cases[] = {
      {"1..5", Ramp(1, 5), 0, 4, 3, 1, 4.0 / 254},
      {"0..254", Ramp(0, 254), 0, 254, 127, 0, 1},
      {"reaching past the end", Ramp(0, 254), 0, 1000, 127, 0, 1},
      {"lower edge of the median class", {1, 2, 3, 4}, 0, 3, 1 + 169 * (3.0 / 254), 1, 3.0 / 254},
  };
  for (const auto& c : cases) {
    FillValues(2, c.values);
    double sum = 0;
    EXPECT_NEAR(RangeStatistics(2, c.first, c.last, sum), c.median, 1e-12) << c.name;
    EXPECT_EQ(HistogramRecs[2].MinBin, c.minBin) << c.name;
    EXPECT_DOUBLE_EQ(HistogramRecs[2].BinSize, c.binSize) << c.name;
    double s = 0;
    for (double v : c.values) s += v;
    EXPECT_DOUBLE_EQ(sum, s) << c.name;
  }
}

TEST_F(RangeStats, RangeStatisticsOfConstantOrSingleSample) {
  // Samples 1..3 are all 6.5. With no spread, the minimum comes back as the median, while the bin
  // size and the sum are left as they were.
  FillValues(0, {4, 6.5, 6.5, 6.5});
  HistogramRecs[0].BinSize = 3;
  HistogramCounts[0].fill(8);
  double sum = 123;
  EXPECT_EQ(RangeStatistics(0, 1, 3, sum), 6.5);
  EXPECT_EQ(sum, 123);
  EXPECT_EQ(HistogramRecs[0].MinBin, 6.5);
  EXPECT_EQ(HistogramRecs[0].BinSize, 3) << "no class width for a constant";
  EXPECT_EQ(HistogramCounts[0][0], 0) << "counts are cleared";

  EXPECT_EQ(RangeStatistics(0, 0, 0, sum), 4);
  // For an inverted range, the sample at first (index 2) is returned.
  EXPECT_EQ(RangeStatistics(0, 2, 1, sum), 6.5) << "inverted: the sample at first";
  EXPECT_EQ(sum, 123);
}

// The chunked walks must give exactly what the one-by-one definitions give,
// across page and chunk borders, behind a pad, in difference mode and through
// a polynomial.
TEST_F(RangeStats, WalksAgreeWithSampleBySample) {
  // The fixed seed makes every run draw the same raw samples.
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> dist(0, 65535);
  // Three full pages plus 77 samples ensure the walks cross page borders.
  std::vector<uint16_t> raw(3 * kPageSamples + 77);
  for (auto& r : raw) r = static_cast<uint16_t>(dist(gen));
  StoreFixture::Fill(1, raw, 250, 0.013, -7.0, 1234);
  // The last index lies 50 samples beyond the recording, so every walk must stop at DataCnt - 1,
  // the value the reference loop uses as end.
  const int32_t first = 1234 + kPageSamples - 5000, last = static_cast<int32_t>(1234 + raw.size() + 50);

  for (int mode = 0; mode < 3; ++mode) {
    // The three modes are plain values, difference mode and the polynomial.
    SlotRecs[1].Derivation = mode == 1;
    SlotRecs[1].bApplyPolynom = mode == 2;
    SlotRecs[1].Poly_B = 0.001;
    const int32_t end = SlotRecs[1].DataCnt - 1;
    double sum = 0, sumSq = 0, sumPos = 0, mn = 1e300, mx = -1e300;
    int32_t iMin = 0, iMax = 0;
    histGramRec ref;
    ref.MinBin = -300;
    ref.BinSize = 2.5;
    HistCounts refCounts{};
    for (int32_t k = first; k <= end; ++k) {
      int32_t err = 0;
      const double v = SampleValue(k, 1, err);
      sum += v;
      sumSq += v * v;
      if (v > 0) sumPos += v;
      // The strict comparisons keep the earliest index among ties, as the tie case above requires.
      if (v < mn) mn = v, iMin = k;
      if (v > mx) mx = v, iMax = k;
      CountInClass(v, ref, refCounts);
    }
    const double n = end - first + 1;
    double sd = 0;
    for (int32_t k = first; k <= end; ++k) {
      int32_t err = 0;
      const double d = SampleValue(k, 1, err) - sum / n;
      sd += d * d;
    }
    double gotMin = 0, gotMax = 0;
    int32_t gotIMin = 0, gotIMax = 0;
    MinMaxInRange(1, first, last, gotMin, gotMax, gotIMin, gotIMax);
    EXPECT_EQ(gotMin, mn) << mode;
    EXPECT_EQ(gotMax, mx) << mode;
    EXPECT_EQ(gotIMin, iMin) << mode;
    EXPECT_EQ(gotIMax, iMax) << mode;
    // The exact comparisons require each walk to add values in the same order as this reference
    // loop.
    EXPECT_EQ(MeanInRange(1, first, last), sum / n) << mode;
    EXPECT_EQ(StdDevInRange(1, first, last, sum / n), std::sqrt(sd / n)) << mode;
    EXPECT_EQ(IntegralInRange(1, first, last, 1), sumPos / 1000 / 3600 * 250) << mode;
    histGramRec rec = ref;
    HistCounts counts{};
    double hsum = 0;
    HistogramOfRange(1, first, last, hsum, rec, counts);
    EXPECT_EQ(counts, refCounts) << mode;
    EXPECT_EQ(hsum, sum) << mode;
    EXPECT_EQ(rec.Mean, sum / n) << mode;
    // The histogram's deviation uses the one-pass form (sum of squares - mean * sum) / n, while
    // StdDevInRange is checked above against the two-pass form.
    const double var = (sumSq - rec.Mean * sum) / n;
    EXPECT_EQ(rec.StdDev, std::sqrt(var)) << mode;
  }
}

}  // namespace
}  // namespace qn
