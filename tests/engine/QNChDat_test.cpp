// Regression, section statistics, the statistics, histogram and events files
// and event counting.

#include "engine/QNChDat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/QNTimes.h"
#include "platform/FileReplacement.h"
#include "platform/Regional.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::StoreFixture;

// Shown values in steps of 0.5 from -100 up.
void FillValues(int slot, const std::vector<double>& values, int32_t sampRate = 1000) {
  std::vector<uint16_t> raw;
  // Raw (v+100)*2 read through gain 0.5 and offset -100 gives v back: v = 3 is stored as raw 206
  // and shows 206*0.5-100 = 3. The default SampRate of 1000 makes a time of k*1000 read index k.
  for (double v : values) raw.push_back(static_cast<uint16_t>((v + 100) * 2));
  StoreFixture::Fill(slot, raw, sampRate, 0.5, -100.0);
}

// Sets the globals that time formatting and export read: the recording starts at midnight of 1
// January 1982, with '.' in dates, tab delimiters, interval factor 1 and no pending comment. ui
// records every message and I/O box, and dir gives each test its own folder.
class ChannelData : public ::testing::Test {
 protected:
  ChannelData() {
    RecordingStart = DateTimeToMsec(1982, 1, 1, 0, 0, 0, 1);
    DateSeparator = '.';
    OutDlmt = '\t';
    SampIntervalFactor = 1.0;
    CommentText.clear();
  }
  test::ScriptedUi ui;
  StoreFixture store;
  test::TempDir dir;
};

// ---- regression -------------------------------------------------------------

TEST(LinearRegression, FromSums) {
  // Each case puts y at the 1-based x = k+1, matching the sum of k*y that LinRegSums takes, and dt
  // scales x to seconds: {3,5,7,9} at 0.5 s lies on y = 4x + 1. Result -1 marks a fit that cannot
  // be made (fewer than two samples, a constant, or no interval). The slope is then 0, and with at
  // least two samples the intercept is the mean.
  struct {
    const char* name;
    std::vector<double> y;
    double dt;
    int32_t result;
    double slope, intercept, cc;
  } cases[] = {
      {"exact line, x in seconds", {3, 5, 7, 9}, 0.5, 0, 4, 1, 1},
      {"falling line", {10, 8, 6}, 1, 0, -2, 12, -1},
      {"constant: no correlation, line through the constant", {7, 7, 7}, 1, -1, 0, 7, 0},
      {"one sample", {5}, 1, -1, 0, 0, 0},
      {"no samples", {}, 1, -1, 0, 0, 0},
      {"no interval", {1, 2, 3}, 0, -1, 0, 2, 0},
  };
  for (const auto& c : cases) {
    double sy = 0, sy2 = 0, sky = 0;
    for (size_t k = 0; k < c.y.size(); ++k) {
      sy += c.y[k];
      sy2 += c.y[k] * c.y[k];
      sky += (k + 1) * c.y[k];
    }
    // The outputs start at 99, so every result path must write all three.
    double a = 99, b = 99, cc = 99;
    EXPECT_EQ(LinRegSums(static_cast<int32_t>(c.y.size()), c.dt, sy, sy2, sky, a, b, cc), c.result) << c.name;
    EXPECT_DOUBLE_EQ(a, c.slope) << c.name;
    EXPECT_DOUBLE_EQ(b, c.intercept) << c.name;
    EXPECT_DOUBLE_EQ(cc, c.cc) << c.name;
  }
}

TEST_F(ChannelData, RangeRegressionOverSamples) {
  // Indices 1..5 hold 1..5 at a 2 s interval, so the slope is 1 per 2 s = 0.5. The line is 1 at x
  // = 2 s and so crosses x = 0 at 0.
  FillValues(0, {50, 1, 2, 3, 4, 5, 50});
  double mean = 0, a = 0, b = 0, cc = 0;
  EXPECT_EQ(RangeRegression(0, 1, 5, 2.0, mean, a, b, cc), 0);
  EXPECT_DOUBLE_EQ(mean, 3);
  EXPECT_DOUBLE_EQ(a, 0.5) << "value units per second";
  EXPECT_DOUBLE_EQ(b, 0) << "the line one interval before the first sample";
  EXPECT_DOUBLE_EQ(cc, 1);

  // An end index past the data is cut at index 3, leaving 1,2,3 with mean 2 and slope 1.
  FillValues(0, {0, 1, 2, 3});
  EXPECT_EQ(RangeRegression(0, 1, 100, 1.0, mean, a, b, cc), 0) << "cut at the last sample";
  EXPECT_DOUBLE_EQ(mean, 2);
  EXPECT_DOUBLE_EQ(a, 1);
}

// ---- section statistics -------------------------------------------------------

TEST_F(ChannelData, WorkedExample) {
  // F4 = 1000 and F5 = 5000 at 1000 ms select indices 1..5 with values 1..5. StdDev divides by n:
  // deviations 4+1+0+1+4 over 5 give 2. Base is the mean of the F4 and F5 values, (1+5)/2 = 3. dy
  // = v4-v5 = -4 over dx = 4 s gives Gradient -1, and Increase (v5-v4)/v4 in percent is 400.
  FillValues(0, {50, 1, 2, 3, 4, 5, 50});
  SectionStatistics s;
  ComputeStatistics(0, 1000, 5000, s);
  EXPECT_DOUBLE_EQ(s.Min, 1);
  EXPECT_DOUBLE_EQ(s.Max, 5);
  EXPECT_DOUBLE_EQ(s.Mean, 3);
  EXPECT_DOUBLE_EQ(s.StdDev, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(s.A, 1);
  EXPECT_NEAR(s.B, 0, 1e-12);
  EXPECT_DOUBLE_EQ(s.CC, 1);
  EXPECT_DOUBLE_EQ(s.Sum, 15);
  EXPECT_DOUBLE_EQ(s.AbsSum, 15);
  EXPECT_DOUBLE_EQ(s.Base, 3);
  EXPECT_DOUBLE_EQ(s.IntegralToBase, 0);
  EXPECT_DOUBLE_EQ(s.IntegralToZero, 15);
  EXPECT_DOUBLE_EQ(s.dy, -4);
  EXPECT_DOUBLE_EQ(s.dx, 4);
  EXPECT_DOUBLE_EQ(s.Gradient, -1);
  EXPECT_DOUBLE_EQ(s.Increase, 400);
}

TEST_F(ChannelData, SectionsAtTheEdges) {
  // dx is (F5-F4)/1000 times the factor, as in (2500-500)/1000*2 = 4. dy reads values at F4 and F5
  // themselves: F4 = 500, halfway between 9 and 1, reads 5, giving dy 0 against the last value 5.
  // Base and Increase use the whole indices, here values 1 and 5. With no whole sample in
  // 1500..1900, F4 rounds up to index 2 and F5 down to index 1, so the sums stay 0 and Min and Max
  // keep the index-2 value 3.
  struct {
    const char* name;
    std::vector<double> values;
    int32_t sampRate;
    double factor, f4, f5;
    SectionStatistics want;
  } cases[] = {
      // Min Max Mean SD A B CC dy dx Gradient Increase Base IntBase Int0 Sum AbsSum
      {"constant", {7, 7, 7, 7}, 1000, 1, 0, 3000, {7, 7, 7, 0, 0, 7, 0, 0, 3, 0, 0, 7, 0, 28, 28, 28}},
      {"one sample", {1, 4, 9}, 1000, 1, 1000, 1000, {4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 4, 4}},
      // The regression's x is in seconds of the interval alone; dx and the
      // integrals take the interval factor as well.
      {"rising, interval 500 ms, factor 2",
       {9, 2, 4, 6, 8, 10},
       500,
       2,
       500,
       2500,
       {2, 10, 6, 2 * std::sqrt(2.0), 4, 0, 1, -8, 4, -2, 400, 6, 0, 30, 30, 30}},
      {"value 0 at the F4 index",
       {0, 0, -2, 6},
       1000,
       1,
       1000,
       3000,
       {-2, 6, 4.0 / 3, std::sqrt(104.0 / 9), 3, -14.0 / 3, 0.720576, -6, 2, -3, 9999900, 3, -5, 4, 4, 8}},
      {"F4 rounded up, F5 past the recording",
       {9, 1, 3, 5},
       1000,
       1,
       500,
       9000,
       {1, 5, 3, std::sqrt(8.0 / 3), 2, -1, 1, 0, 8.5, 0, 400, 3, 0, 9, 9, 9}},
      {"no whole sample",
       {1, 2, 3, 4},
       1000,
       1,
       1500,
       1900,
       {3, 3, 0, 0, 0, 0, 0, -0.4, 0.4, -1, -100 / 3.0, 2.5, 0, 0, 0, 0}},
  };
  // Only CC gets a loose tolerance, because its expected 0.720576 is rounded.
  for (const auto& c : cases) {
    FillValues(0, c.values, c.sampRate);
    SampIntervalFactor = c.factor;
    SectionStatistics s;
    ComputeStatistics(0, c.f4, c.f5, s);
    const SectionStatistics& w = c.want;
    EXPECT_NEAR(s.Min, w.Min, 1e-9) << c.name;
    EXPECT_NEAR(s.Max, w.Max, 1e-9) << c.name;
    EXPECT_NEAR(s.Mean, w.Mean, 1e-9) << c.name;
    EXPECT_NEAR(s.StdDev, w.StdDev, 1e-9) << c.name;
    EXPECT_NEAR(s.A, w.A, 1e-9) << c.name;
    EXPECT_NEAR(s.B, w.B, 1e-9) << c.name;
    EXPECT_NEAR(s.CC, w.CC, 1e-6) << c.name;
    EXPECT_NEAR(s.dy, w.dy, 1e-9) << c.name;
    EXPECT_NEAR(s.dx, w.dx, 1e-9) << c.name;
    EXPECT_NEAR(s.Gradient, w.Gradient, 1e-9) << c.name;
    EXPECT_NEAR(s.Increase, w.Increase, 1e-6) << c.name;
    EXPECT_NEAR(s.Base, w.Base, 1e-9) << c.name;
    EXPECT_NEAR(s.IntegralToBase, w.IntegralToBase, 1e-9) << c.name;
    EXPECT_NEAR(s.IntegralToZero, w.IntegralToZero, 1e-9) << c.name;
    EXPECT_NEAR(s.Sum, w.Sum, 1e-9) << c.name;
    EXPECT_NEAR(s.AbsSum, w.AbsSum, 1e-9) << c.name;
  }
}

// The walk forms its sums in pairs and chunks; the figures must be exactly
// those of the one-by-one definition.
TEST_F(ChannelData, StatisticsAgreeWithSampleBySample) {
  // Raws come from a fixed linear congruential sequence, taking the top 16 bits of each step, so
  // every run sees the same data. F4 and F5 scale with the interval, so both intervals select
  // indices 1001..18000.
  std::vector<uint16_t> raw(kPageSamples + 3001);
  uint32_t x = 3;
  for (auto& r : raw) r = static_cast<uint16_t>((x = x * 1664525u + 1013904223u) >> 16);
  for (int32_t sampRate : {1000, 250}) {
    StoreFixture::Fill(2, raw, sampRate, -0.013, 4.0, 777);
    SampIntervalFactor = 1.5;
    const double f4 = 1000.5 * sampRate, f5 = 18000.0 * sampRate;  // an odd count across a page border
    const int32_t i4 = 1001, i5 = 18000;
    int32_t err = 0;
    const double v4 = SampleValue(i4, 2, err), v5 = SampleValue(i5, 2, err), base = (v4 + v5) / 2;
    // Min and Max start from the F4 value, k counts from 1 for the regression, and the integrals
    // are sums times the interval in seconds times the factor 1.5. Exact equality requires the
    // walk to round as this one-by-one order does.
    double mn = v4, mx = v4, sum = 0, abs = 0, sq = 0, ky = 0, sb = 0;
    for (int32_t k = i4; k <= i5; ++k) {
      const double y = SampleValue(k, 2, err);
      if (y < mn) mn = y;
      if (y > mx) mx = y;
      sum += y;
      abs += std::fabs(y);
      sq += y * y;
      ky += (k - i4 + 1) * y;
      sb += y - base;
    }
    const int32_t n = i5 - i4 + 1;
    double a = 0, b = 0, cc = 0;
    LinRegSums(n, sampRate / 1000.0, sum, sq, ky, a, b, cc);
    SectionStatistics s;
    ComputeStatistics(2, f4, f5, s);
    EXPECT_EQ(s.Min, mn);
    EXPECT_EQ(s.Max, mx);
    EXPECT_EQ(s.Sum, sum);
    EXPECT_EQ(s.AbsSum, abs);
    EXPECT_EQ(s.A, a);
    EXPECT_EQ(s.B, b);
    EXPECT_EQ(s.CC, cc);
    EXPECT_EQ(s.Mean, sum / n);
    EXPECT_EQ(s.StdDev, StdDevInRange(2, i4, i5, sum / n));
    EXPECT_EQ(s.IntegralToBase, sb * sampRate * 1.5 / 1000);
    EXPECT_EQ(s.IntegralToZero, (n * base + sb) * sampRate * 1.5 / 1000);
    double mean = 0, ra = 0, rb = 0, rcc = 0;
    RangeRegression(2, i4, i5, sampRate / 1000.0, mean, ra, rb, rcc);
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rcc, cc);
  }
}

// What the Statistics window gets from StatisticsWithMedian, and what the two
// routines give one after the other from the same state.
struct WindowFigures {
  // sum is preset to 123 on both paths, so the comparison covers whatever the routines do with a
  // value already there.
  SectionStatistics stats;
  double median = 0.0, sum = 0.0;
  histGramRec rec;
  HistCounts counts{};
};

// Leaves stale figures and counts of 7 in the slot's histogram state, so a field written by one
// path and left alone by the other shows up as a difference.
void StartState(int slot) {
  HistogramRecs[slot] = {};
  HistogramRecs[slot].MinBin = -5.0;
  HistogramRecs[slot].BinSize = 3.0;
  HistogramRecs[slot].Mean = HistogramRecs[slot].StdDev = HistogramRecs[slot].Median = 42.0;
  HistogramCounts[slot].fill(7);
}

WindowFigures Separately(int slot, double f4, double f5) {
  StartState(slot);
  WindowFigures w;
  w.sum = 123.0;
  ComputeStatistics(slot, f4, f5, w.stats);
  // RangeStatistics takes F4 rounded up to F5 rounded down as indices and returns the median; the
  // histogram record and counts are read back afterwards.
  w.median = RangeStatistics(slot, TimeToIndexCeil(slot, f4), TimeToIndex(slot, f5), w.sum);
  w.rec = HistogramRecs[slot];
  w.counts = HistogramCounts[slot];
  return w;
}

WindowFigures Together(int slot, double f4, double f5) {
  StartState(slot);
  WindowFigures w;
  w.sum = 123.0;
  w.median = StatisticsWithMedian(slot, f4, f5, w.stats, w.sum);
  w.rec = HistogramRecs[slot];
  w.counts = HistogramCounts[slot];
  return w;
}

// Compares doubles by their bits, so 0 and -0 differ and two identical NaNs match, the reverse of
// plain ==.
uint64_t Bits(double x) {
  uint64_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// The section figures by their one-by-one definition.
SectionStatistics OneByOne(int slot, double f4, double f5) {
  int32_t i4 = 0, i5 = 0, err = 0;
  TimeRangeToIndices(i4, i5, true, f4, f5, slot);
  // The walk starts at the first stored sample and ends at the last; the
  // base values are read where a read-out at those indices reads.
  i4 = std::max(i4, SlotRecs[slot].CorrSmpDelay);
  i5 = std::min(i5, SlotRecs[slot].DataCnt - 1);
  SectionStatistics s;
  auto readOut = [&](int32_t i) {
    return SampleValue(std::clamp(i, SlotRecs[slot].CorrSmpDelay, SlotRecs[slot].DataCnt - 1), slot, err);
  };
  const double v4 = readOut(i4), v5 = readOut(i5), base = (v4 + v5) / 2;
  double sumSq = 0, sumKY = 0, sumBase = 0;
  s.Min = s.Max = v4;
  for (int32_t k = i4; k <= i5; ++k) {
    const double y = SampleValue(k, slot, err);
    if (y < s.Min) s.Min = y;
    if (y > s.Max) s.Max = y;
    s.Sum += y;
    s.AbsSum += std::fabs(y);
    sumSq += y * y;
    sumKY += (k - i4 + 1) * y;
    sumBase += y - base;
  }
  // An empty section, such as one with no whole sample, gets n = 0. Mean and StdDev then keep the
  // struct's defaults, while LinRegSums still runs with n = 0.
  const int32_t n = std::max(i5 - i4 + 1, 0);
  LinRegSums(n, SlotRecs[slot].SampRate / 1000.0, s.Sum, sumSq, sumKY, s.A, s.B, s.CC);
  if (n > 0) {
    s.Mean = s.Sum / n;
    double dev = 0;
    for (int32_t k = i4; k <= i5; ++k) {
      const double d = SampleValue(k, slot, err) - s.Mean;
      dev += d * d;
    }
    s.StdDev = std::sqrt(dev / n);
  }
  s.IntegralToBase = sumBase * SlotRecs[slot].SampRate * SampIntervalFactor / 1000;
  return s;
}

void ExpectSameBits(const WindowFigures& a, const WindowFigures& b, const std::string& what) {
  // memcmp checks every section figure byte by byte in one step.
  EXPECT_EQ(std::memcmp(&a.stats, &b.stats, sizeof a.stats), 0) << what;
  for (auto [x, y, name] : {std::tuple{a.median, b.median, "median"},
                            {a.sum, b.sum, "sum"},
                            {a.rec.MinBin, b.rec.MinBin, "MinBin"},
                            {a.rec.BinSize, b.rec.BinSize, "BinSize"},
                            {a.rec.Mean, b.rec.Mean, "Mean"},
                            {a.rec.StdDev, b.rec.StdDev, "StdDev"},
                            {a.rec.Median, b.rec.Median, "Median"}})
    EXPECT_EQ(Bits(x), Bits(y)) << what << ": " << name;
  EXPECT_EQ(a.counts, b.counts) << what;
}

// One walk for the section figures and one for the deviations and classes
// must leave every bit as the two routines' four walks do: behind a pad,
// over a missing page, across page and chunk borders, with wide values, in
// difference mode and through a polynomial, for short and long sections
// inside the slot, reaching past it, constant, of one sample or of none.
TEST_F(ChannelData, StatisticsWithMedianGivesTheSeparateFigures) {
  // The sine at 30000 ± 25000 plus noise of 0..1023 from the top ten bits of each step keeps every
  // raw within 16 bits.
  constexpr int32_t kPad = 1500;
  // Long enough for the walks that look the classes of raws up in a table.
  std::vector<uint16_t> raw(17 * kPageSamples + 901);
  uint32_t x = 9;
  for (size_t k = 0; k < raw.size(); ++k) {
    x = x * 1664525u + 1013904223u;
    // Noise on a slow wave, a stretch of one value, and the extremes of the range.
    raw[k] = static_cast<uint16_t>(30000 + 25000 * std::sin(k / 3000.0) + (x >> 22));
    if (k >= 20000 && k < 20400) raw[k] = 4321;
  }
  raw[777] = 0;
  raw[40000] = 65535;
  const int32_t n = static_cast<int32_t>(raw.size());
  struct Section {
    const char* name;
    double f4, f5;  // as indices; times are index * interval
  } sections[] = {
      {"inside the slot", 2000.5, 2000.0 + n / 2},
      {"from the pad on", 3, kPad + n - 10.0},
      {"reaching past the end", 1600, kPad + n + 5000.0},
      {"a constant stretch", kPad + 20010, kPad + 20300},
      {"two samples", kPad + 100, kPad + 101},
      {"one sample", kPad + 100, kPad + 100},
      {"no whole sample", kPad + 100.25, kPad + 100.75},
      {"beyond the recording", kPad + n + 10.0, kPad + n + 20.0},
  };
  // The chains cover plain gain and offset, values near 1e14 whose sums lose low bits, difference
  // mode, and the polynomial; Poly_B and Poly_E are set for every chain but only take effect where
  // the polynomial is on.
  struct Chain {
    const char* name;
    double gain, offset, baseline;
    uint8_t derivation, polynom;
  } chains[] = {
      {"linear", 0.013, -7.0, 0.37, 0, 0},
      {"wide values", -3.7e9, 1.1e14, 12345.678, 0, 0},
      {"difference", 0.25, 100.0, 0.5, 1, 0},
      {"polynomial", 0.01, -300.0, 0.1, 0, 1},
  };
  for (const Chain& c : chains) {
    for (bool missingPage : {false, true}) {
      StoreFixture::Fill(1, raw, 250, c.gain, c.offset, kPad);
      FDRType& r = SlotRecs[1];
      r.yOffset = c.baseline;
      r.Derivation = c.derivation;
      r.bApplyPolynom = c.polynom;
      r.Poly_B = 0.001;
      r.Poly_E = -0.5;
      if (missingPage) {
        // Page 2*kSlotCount+1 holds slot 1's positions 32768..49151, which are stored samples
        // 31268..47651 behind the 1500 pad.
        delete[] SamplePages[2 * kSlotCount + 1];  // the slot's third page
        SamplePages[2 * kSlotCount + 1] = nullptr;
      }
      for (const Section& s : sections) {
        const std::string what = std::string(c.name) + (missingPage ? ", a missing page, " : ", ") + s.name;
        // Sections are given as indices and multiplied by the 250 ms interval to get the times the
        // routines take.
        const double f4 = s.f4 * 250, f5 = s.f5 * 250;
        const WindowFigures together = Together(1, f4, f5);
        ExpectSameBits(Separately(1, f4, f5), together, what);
        // Besides matching each other, the combined figures must match the one-by-one definition
        // on the ten fields OneByOne forms.
        const SectionStatistics ref = OneByOne(1, f4, f5);
        const SectionStatistics& got = together.stats;
        for (auto [a, b] : {std::pair{got.Min, ref.Min},
                            {got.Max, ref.Max},
                            {got.Sum, ref.Sum},
                            {got.AbsSum, ref.AbsSum},
                            {got.A, ref.A},
                            {got.B, ref.B},
                            {got.CC, ref.CC},
                            {got.Mean, ref.Mean},
                            {got.StdDev, ref.StdDev},
                            {got.IntegralToBase, ref.IntegralToBase}})
          EXPECT_EQ(Bits(a), Bits(b)) << what << " against the one-by-one figures";
      }
    }
  }
}

// ---- statistics file ------------------------------------------------------------

const char kStatHeader[] =
    "Time(F4)\t\tTime(F5)\t\tDuration\tMin(y)\tMax(y)\tMean(y)\tStdDev(y)\tMedian(y)\tA\tB\tCC\tdy\tdx\t"
    "Gradient\tSum(y)\tSum(abs(y))\tRaise\tIntegral(F4)\tIntegral(0)";

// Passes the figures in ExportStatistics' argument order, which puts Increase and both integrals
// before Sum and AbsSum, unlike the file's columns.
int32_t Export(const std::string& file, double f4, double f5, const SectionStatistics& s, double median) {
  return ExportStatistics(file, f4, f5, s.Min, s.Max, s.Mean, s.StdDev, median, s.A, s.B, s.CC, s.dy, s.dx,
                          s.Gradient, s.Increase, s.IntegralToBase, s.IntegralToZero, s.Sum, s.AbsSum);
}

TEST_F(ChannelData, StatisticsRecordOfTheWorkedExample) {
  // A new file gets kStatHeader, then each record starts with CRLF. A record holds the dates and
  // times of F4 and F5, the duration as hh:mm:ss:ms, and every figure right-aligned in ten
  // characters with four decimals. The pending comment ends the record and is cleared.
  FillValues(0, {50, 1, 2, 3, 4, 5, 50});
  SectionStatistics s;
  ComputeStatistics(0, 1000, 5000, s);
  double sum = 0;
  const double median = RangeStatistics(0, 1, 5, sum);
  CommentText = "first try";
  const std::string file = dir.File("r01.sta");
  EXPECT_EQ(Export(file, 1000, 5000, s, median), kExportWritten);
  EXPECT_EQ(
      dir.Read("r01.sta"),
      std::string(kStatHeader) +
          "\r\n01.01.1982\t00:00:01\t01.01.1982\t00:00:05\t00:00:04:000\t"
          "    1.0000\t    5.0000\t    3.0000\t    1.4142\t    3.0000\t    1.0000\t    0.0000\t    1.0000\t"
          "   -4.0000\t    4.0000\t   -1.0000\t   15.0000\t   15.0000\t  400.0000\t    0.0000\t   15.0000\t"
          "first try");
  EXPECT_EQ(CommentText, "") << "a comment belongs to one record";
  EXPECT_TRUE(ui.Calls().empty());
}

// An existing file is appended to with no header. With factor 2 each view time doubles, so 1000 ms
// shows 23:00:02 and 5000 ms 23:00:10. A record whose F5 is not after F4 has no duration column at
// all. 123456.7890 overflows its ten characters unpadded, and -0.00004 prints without a sign.
TEST_F(ChannelData, StatisticsRecordsAppendWithoutHeader) {
  const std::string file = dir.File("events.txt");
  dir.Write("events.txt", "old");
  RecordingStart = DateTimeToMsec(2001, 12, 31, 23, 0, 0, 1);
  SampIntervalFactor = 2;
  OutDlmt = ';';
  SectionStatistics s;
  s.Min = 123456.789;
  s.Max = -0.00004;
  EXPECT_EQ(Export(file, 1000, 1000, s, 0.5), kExportWritten);
  CommentText = "B";
  EXPECT_EQ(Export(file, 5000, 1000, s, 0.5), kExportWritten);
  // 3600 s of view time are two hours of absolute time at factor 2.
  EXPECT_EQ(Export(file, 0, 3600000.5, s, 0.5), kExportWritten);
  const std::string values =
      "123456.7890;    0.0000;    0.0000;    0.0000;    0.5000;    0.0000;    0.0000;    0.0000;    0.0000;"
      "    0.0000;    0.0000;    0.0000;    0.0000;    0.0000;    0.0000;    0.0000;";
  EXPECT_EQ(dir.Read("events.txt"),
            "old"
            "\r\n31.12.2001;23:00:02;31.12.2001;23:00:02;" +
                values + "\r\n31.12.2001;23:00:10;31.12.2001;23:00:02;" + values + "B" +
                "\r\n31.12.2001;23:00:00;01.01.2002;01:00:00;02:00:00:001;" + values);
}

// Open failures name the file by its last component followed by the system's reason and return
// kExportNotOpened. They leave the comment pending and the existing file untouched, and the folder
// ends up holding only locked.sta and folder.sta.
TEST_F(ChannelData, StatisticsFileThatCannotBeOpened) {
  SectionStatistics s;
  CommentText = "keep me";
  EXPECT_EQ(Export(dir.File("missing/r01.sta"), 0, 1000, s, 0), kExportNotOpened);
  dir.Write("locked.sta", "header");
  ::chmod(dir.File("locked.sta").c_str(), 0444);
  EXPECT_EQ(Export(dir.File("locked.sta"), 0, 1000, s, 0), kExportNotOpened);
  std::filesystem::create_directory(dir.path() / "folder.sta");
  EXPECT_EQ(Export(dir.File("folder.sta"), 0, 1000, s, 0), kExportNotOpened);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{
                               "r01.sta Invalid name or number. Output canceled.\nNo such file or directory",
                               "locked.sta Invalid name or number. Output canceled.\nPermission denied",
                               "folder.sta Invalid name or number. Output canceled.\nIs a directory"}));
  EXPECT_EQ(CommentText, "keep me");
  EXPECT_EQ(dir.Read("locked.sta"), "header");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
      << "no temporary file left";
}

// A write that fails as a disk would, after letting some bytes through.
int writesLeft = 0;
ssize_t FailingWrite(int fd, const void* data, size_t size) {
  // Each allowed call writes at most 3 bytes, so a writer must loop over short writes; once
  // writesLeft is used up, every call fails with EIO.
  if (writesLeft-- > 0) return ::write(fd, data, size > 3 ? 3 : size);
  errno = EIO;
  return -1;
}

class FailingWrites {
 public:
  // Installs FailingWrite for the object's lifetime and restores the normal write on destruction,
  // so a failed assertion cannot leave the hook in place.
  explicit FailingWrites(int good) {
    writesLeft = good;
    SetWriteCallForTesting(FailingWrite);
  }
  ~FailingWrites() { SetWriteCallForTesting(nullptr); }
};

TEST_F(ChannelData, StatisticsWriteErrorNamesItsReason) {
  SectionStatistics s;
  CommentText = "keep me";
  {
    // A write that fails on a new file is reported like a failed open and leaves no file behind.
    FailingWrites failing(0);
    EXPECT_EQ(Export(dir.File("r01.sta"), 0, 1000, s, 0), kExportNotOpened);
  }
  EXPECT_EQ(ui.Messages(),
            std::vector<std::string>{"r01.sta Invalid name or number. Output canceled.\nInput/output error"});
  EXPECT_FALSE(std::filesystem::exists(dir.File("r01.sta")));

  // Appending: the I/O error box, and the file keeps whole records only.
  dir.Write("r02.sta", "header");
  {
    // Two 3-byte writes get through before the failure, yet the file must read "header" again and
    // the comment must stay pending.
    FailingWrites failing(2);
    EXPECT_EQ(Export(dir.File("r02.sta"), 0, 1000, s, 0), kExportIoError);
  }
  ASSERT_EQ(ui.Count("io"), 1u);
  EXPECT_NE(ui.Calls().back().text.find("Input/output error"), std::string::npos);
  EXPECT_EQ(dir.Read("r02.sta"), "header");
  EXPECT_EQ(CommentText, "keep me");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary file left";
}

ino_t Inode(const std::string& path) {
  // stat follows links, so this is the inode of the final target, which shows whether an append
  // wrote into that very file or replaced it.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// Every writer writes through a link to the file it names, creating,
// overwriting or appending, and an append leaves the very file in place.
TEST_F(ChannelData, WritersWriteThroughLinksAndAppendInPlace) {
  namespace fs = std::filesystem;
  // Values 0,0,5,0,5 give two runs above 2 up to F5 = 4000, the count the events lambda expects.
  FillValues(0, {0, 0, 5, 0, 5});
  SectionStatistics s;
  HistCounts counts{};
  histGramRec rec;
  auto stats = [&](const std::string& f) { return Export(f, 0, 1000, s, 0) == kExportWritten; };
  auto histNew = [&](const std::string& f) {
    rec.FileName = f;
    return ExportHistogram(counts, rec, kHistNewFile, 1000, 0);
  };
  auto histAppend = [&](const std::string& f) {
    rec.FileName = f;
    return ExportHistogram(counts, rec, kHistAppend, 1000, 0);
  };
  auto histOverwrite = [&](const std::string& f) {
    rec.FileName = f;
    return ExportHistogram(counts, rec, kHistOverwrite, 1000, 0);
  };
  auto events = [&](const std::string& f) { return CountEvents(f, true, 0, 0, 4000, 2) == 2; };
  const std::string line = TempResultLine(0, 1000, 1, 2, 3, "c");
  auto resultAppend = [&](const std::string& f) {
    return ExportTempResult(f, false, line) == kExportWritten;
  };
  auto resultOverwrite = [&](const std::string& f) {
    return ExportTempResult(f, true, line) == kExportWritten;
  };
  // keepsOld holds only for appends; the events file replaces existing contents as an overwrite
  // does.
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> write;
    bool existing;  // the target holds "old" before
    bool keepsOld;  // an append: "old" stays at the start, in the same file
  } cases[] = {
      {"statistics, new", stats, false, false},
      {"statistics, appended", stats, true, true},
      {"histogram, new", histNew, false, false},
      {"histogram, appended", histAppend, true, true},
      {"histogram, overwritten", histOverwrite, true, false},
      {"events", events, true, false},
      {"result, new", resultAppend, false, false},
      {"result, appended", resultAppend, true, true},
      {"result, overwritten", resultOverwrite, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own folder in which link.txt points to inner.txt, which points relatively
    // to real/results.txt. Without existing, the chain dangles, and the writer must create the
    // target through it.
    const std::string sub = "case" + std::to_string(n++);
    fs::create_directories(dir.path() / sub / "real");
    const std::string target = dir.File(sub + "/real/results.txt");
    const std::string link = dir.File(sub + "/link.txt");
    // A relative link through a second one.
    fs::create_symlink("real/results.txt", dir.path() / sub / "inner.txt");
    fs::create_symlink("inner.txt", link);
    if (c.existing) dir.Write(sub + "/real/results.txt", "old");
    const ino_t before = c.existing ? Inode(target) : 0;
    ASSERT_TRUE(c.write(link)) << c.name;
    EXPECT_TRUE(fs::is_symlink(link)) << c.name;
    const std::string bytes = dir.Read(sub + "/real/results.txt");
    EXPECT_GT(bytes.size(), 3u) << c.name;
    EXPECT_EQ(bytes.rfind("old", 0) == 0, c.keepsOld) << c.name;
    if (c.keepsOld) {
      EXPECT_EQ(Inode(target), before) << c.name << ": appended in place";
    }
    // real must hold only the target, and the case folder only real, inner.txt and link.txt, so no
    // temporary file is left anywhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / sub / "real"), {}), 1) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / sub), {}), 3) << c.name;
  }
  EXPECT_TRUE(ui.Calls().empty());
}

// Names up to the system's limit of 255 bytes are written, new and appended.
TEST_F(ChannelData, WritersTakeNamesUpToTheSystemsLimit) {
  FillValues(0, {0, 0, 5, 0, 5});
  SectionStatistics s;
  HistCounts counts{};
  histGramRec rec;
  // Each length counts the whole file name, including a four-character extension. Every length
  // writes statistics new and appended, a histogram new and overwritten, and an events file,
  // leaving exactly twelve files.
  for (size_t length : {247u, 248u, 251u, 255u}) {
    const std::string base(length - 4, 'n');
    const std::string stats = dir.File(base + ".sta"), his = dir.File(base + ".his"),
                      ev = dir.File(base + ".txt");
    EXPECT_EQ(Export(stats, 0, 1000, s, 0), kExportWritten) << length;
    EXPECT_EQ(Export(stats, 0, 1000, s, 0), kExportWritten) << length;
    rec.FileName = his;
    EXPECT_TRUE(ExportHistogram(counts, rec, kHistNewFile, 1000, 0)) << length;
    EXPECT_TRUE(ExportHistogram(counts, rec, kHistOverwrite, 1000, 0)) << length;
    EXPECT_EQ(CountEvents(ev, true, 0, 0, 4000, 2), 2) << length;
    EXPECT_TRUE(std::filesystem::is_regular_file(ev)) << length;
  }
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 12);
}

// ---- histogram file -------------------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
  // Marks a trailing piece that lacks CRLF, so a missing final line end shows in the comparison;
  // text ending in CRLF yields no empty last line.
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(text.substr(at) + "<no line end>");
      break;
    }
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

TEST_F(ChannelData, HistogramBlock) {
  // Counts 0..254 fill the classes starting at MinBin + k*BinSize, and count 255 fills the line
  // for everything above. That gives a header, 256 class lines, an empty line and the summary, 259
  // lines in all. Begin 1500 ms shows 00:00:01 and end 91500 ms 00:01:31; the duration is
  // (91500-1500)/1000 = 90 s, and the summary keeps two decimals.
  HistCounts counts{};
  counts[0] = 5;
  counts[1] = 12;
  counts[254] = 3;
  counts[255] = 7;
  histGramRec rec;
  rec.MinBin = 0;
  rec.BinSize = 1;
  rec.Mean = 2.3456;
  rec.StdDev = 1234.5;
  rec.Median = -1;
  rec.FileName = dir.File("r01.his");
  EXPECT_TRUE(ExportHistogram(counts, rec, kHistNewFile, 91500, 1500));
  const auto lines = Lines(dir.Read("r01.his"));
  ASSERT_EQ(lines.size(), 259u);
  EXPECT_EQ(lines[0], " Begin: 01.01.1982 00:00:01      End: 01.01.1982 00:01:31      Duration [sec]: " +
                          std::string(13, ' ') + "90");
  EXPECT_EQ(lines[1], " 0.00 -  1.00  5");
  EXPECT_EQ(lines[2], " 1.00 -  2.00  12");
  EXPECT_EQ(lines[3], " 2.00 -  3.00  0");
  EXPECT_EQ(lines[101], "100.00 - 101.00  0");
  EXPECT_EQ(lines[255], "254.00 - 255.00  3");
  EXPECT_EQ(lines[256], "> 255.00      7");
  EXPECT_EQ(lines[257], "");
  EXPECT_EQ(lines[258], " Mean:    2.35   Standard Dev.: 1234.50   Median:   -1.00");
}

TEST_F(ChannelData, HistogramAppendAndOverwrite) {
  HistCounts counts{};
  histGramRec rec;
  // With MinBin -2.5 and BinSize 0.5 the last class ends at -2.5 + 255*0.5 = 125. An append adds a
  // second whole block, and an overwrite leaves one block.
  rec.MinBin = -2.5;
  rec.BinSize = 0.5;
  rec.FileName = dir.File("r01.his");
  ASSERT_TRUE(ExportHistogram(counts, rec, kHistNewFile, 2000, 0));
  const std::string one = dir.Read("r01.his");
  EXPECT_EQ(Lines(one)[1], "-2.50 - -2.00  0");
  EXPECT_EQ(Lines(one)[256], "> 125.00      0");
  ASSERT_TRUE(ExportHistogram(counts, rec, kHistAppend, 2000, 0));
  EXPECT_EQ(dir.Read("r01.his"), one + one);
  ASSERT_TRUE(ExportHistogram(counts, rec, kHistOverwrite, 2000, 0));
  EXPECT_EQ(dir.Read("r01.his"), one);
  EXPECT_TRUE(ui.Calls().empty());

  // A missing folder fails with one I/O box whose text begins with the full file name.
  rec.FileName = dir.File("missing/r01.his");
  EXPECT_FALSE(ExportHistogram(counts, rec, kHistNewFile, 2000, 0));
  ASSERT_EQ(ui.Count("io"), 1u);
  EXPECT_EQ(ui.Calls()[0].text.rfind(rec.FileName, 0), 0u) << "the box names the file";
}

// ---- count events ----------------------------------------------------------------

TEST_F(ChannelData, CountEvents) {
  // An event is a run of values above the threshold. A value equal to the threshold neither starts
  // nor ends a run, so 5,2,5 at threshold 2 is one event. Index 0 is never examined, a section
  // that starts above the threshold counts its first run, and an F5 past the data stops at the
  // last stored sample.
  struct {
    const char* name;
    std::vector<double> values;
    double f4, f5, threshold;
    int32_t count;
  } cases[] = {
      {"two runs above 2", {0, 0, 5, 0, 5, 5, 0}, 0, 6000, 2, 2},
      {"equal values start nothing", {0, 0, 5, 0, 5, 5, 0}, 0, 6000, 5, 0},
      {"equal values end nothing", {0, 0, 5, 2, 5, 0}, 0, 5000, 2, 1},
      {"a section that starts above counts its first run", {0, 0, 5, 5, 0, 5}, 2000, 5000, 2, 2},
      {"sample 0 is never examined", {9, 0, 0, 9}, 0, 2000, 2, 0},
      {"F4 and F5 on one sample", {0, 9, 9}, 1000, 1500, 2, 0},
      {"the last stored sample ends the walk", {0, 0, 9}, 1000, 1e9, 2, 1},
      {"negative threshold", {0, -5, -1, -5, -1}, 0, 4000, -2, 2},
  };
  for (const auto& c : cases) {
    FillValues(0, c.values);
    // An empty name with storing off only counts.
    EXPECT_EQ(CountEvents("", false, 0, c.f4, c.f5, c.threshold), c.count) << c.name;
  }
}

TEST_F(ChannelData, EventsFile) {
  // Runs above 2 lie at index 2, indices 4..5 and index 7; the last is still open at F5 = 7000 and
  // is written as ending at index 7. The old contents are replaced by the header and one line per
  // event giving its onset, end, duration and highest value.
  FillValues(0, {9, 0, 5, 0, 5, 7.5, 0, 3});
  SampIntervalFactor = 1.0;
  dir.Write("events.txt", "old contents\r\n");
  const std::string file = dir.File("events.txt");
  EXPECT_EQ(CountEvents(file, true, 0, 0, 7000, 2), 3);
  EXPECT_EQ(dir.Read("events.txt"),
            "Onset\t\tEnd\t\tDuration\tMaxValue\r\n"
            "01.01.1982\t00:00:02\t01.01.1982\t00:00:02\t00:00:00:000\t    5.0000\r\n"
            "01.01.1982\t00:00:04\t01.01.1982\t00:00:05\t00:00:01:000\t    7.5000\r\n"
            "01.01.1982\t00:00:07\t01.01.1982\t00:00:07\t00:00:00:000\t    3.0000\r\n");
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(ChannelData, TempResultLines) {
  // 717000-99000 = 618000 ms shows as 00:10:18:000. Each tab, CR and LF in the caption becomes a
  // space, so "a\tb\r\nc" is written as "a b  c". At factor 1 the half millisecond of 3600000.5 is
  // dropped.
  struct Case {
    const char* name;
    double start, end, integral, eventMin, baseLevel;
    const char* caption;
    const char* line;
  } cases[] = {
      {"an event of ten minutes", 99000, 717000, 54.0375, 28, 38, "Temp. Channel",
       "01.01.1982\t00:01:39\t01.01.1982\t00:11:57\t00:10:18:000\t   54.0375\t   28.0000\t   38.0000\t"
       "Temp. Channel\r\n"},
      {"an event ending at its onset, values wider than the field", 5000, 5000, 123456.789, -4, 1, "",
       "01.01.1982\t00:00:05\t01.01.1982\t00:00:05\t00:00:00:000\t123456.7890\t   -4.0000\t    1.0000\t\r\n"},
      {"a caption with tabs and line ends", 0, 3600000.5, 0, 0, 0, "a\tb\r\nc",
       "01.01.1982\t00:00:00\t01.01.1982\t01:00:00\t01:00:00:000\t    0.0000\t    0.0000\t    0.0000\t"
       "a b  c\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TempResultLine(c.start, c.end, c.integral, c.eventMin, c.baseLevel, c.caption), c.line)
        << c.name;
  EXPECT_STREQ(kTempResultHeader,
               "Onset\t\tEnd\t\tDuration\tIntegral[min*deg]\tEventMin\tBaseLevel\tCaption\r\n");
}

TEST_F(ChannelData, TempResultFileHeaderOnceAppendAndOverwrite) {
  // The header goes only into a file the call creates or overwrites; an existing empty file is
  // appended to without one.
  const std::string file = dir.File("bird.ex1");
  const std::string header = kTempResultHeader;
  EXPECT_EQ(ExportTempResult(file, false, "one\r\n"), kExportWritten);
  EXPECT_EQ(dir.Read("bird.ex1"), header + "one\r\n") << "a new file starts with the header";
  EXPECT_EQ(ExportTempResult(file, false, "two\r\n"), kExportWritten);
  EXPECT_EQ(dir.Read("bird.ex1"), header + "one\r\ntwo\r\n") << "appended without a second header";
  EXPECT_EQ(ExportTempResult(file, true, "three\r\n"), kExportWritten);
  EXPECT_EQ(dir.Read("bird.ex1"), header + "three\r\n") << "overwritten: a new file with its header";
  EXPECT_EQ(ExportTempResult(dir.File("new.ex1"), true, "four\r\n"), kExportWritten);
  EXPECT_EQ(dir.Read("new.ex1"), header + "four\r\n");
  dir.Write("empty.ex1", "");
  EXPECT_EQ(ExportTempResult(dir.File("empty.ex1"), false, "five\r\n"), kExportWritten);
  EXPECT_EQ(dir.Read("empty.ex1"), "five\r\n") << "an existing file is appended to as it is";
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(ChannelData, TempResultFileErrorsHaveTheirBox) {
  namespace fs = std::filesystem;
  // Every case must return kExportIoError with one I/O box that holds the path and the system's
  // reason.
  dir.Write("locked.ex1", "keep");
  ::chmod(dir.File("locked.ex1").c_str(), 0444);
  fs::create_directory(dir.path() / "folder.ex1");
  dir.Write("failing.ex1", "keep");
  struct Case {
    const char* name;
    std::string file;
    bool overwrite;
    int goodWrites;  // writes let through before the disk fails; -1: none fails
    const char* reason;
  } cases[] = {
      {"missing folder", dir.File("missing/r.ex1"), false, -1, "No such file or directory"},
      {"read-only file, appended", dir.File("locked.ex1"), false, -1, "Permission denied"},
      {"read-only file, overwritten", dir.File("locked.ex1"), true, -1, "Permission denied"},
      {"folder", dir.File("folder.ex1"), false, -1, "Is a directory"},
      {"disk fails while appending", dir.File("failing.ex1"), false, 1, "Input/output error"},
      {"disk fails while overwriting", dir.File("failing.ex1"), true, 1, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    int32_t result = 0;
    // The hook lives only inside this block, so later cases and checks use the real write.
    if (c.goodWrites >= 0) {
      FailingWrites failing(c.goodWrites);
      result = ExportTempResult(c.file, c.overwrite, "a line of a result\r\n");
    } else {
      result = ExportTempResult(c.file, c.overwrite, "a line of a result\r\n");
    }
    EXPECT_EQ(result, kExportIoError);
    ASSERT_EQ(ui.Count("io"), 1u);
    EXPECT_NE(ui.Calls().back().text.find(c.file), std::string::npos);
    EXPECT_NE(ui.Calls().back().text.find(c.reason), std::string::npos) << ui.Calls().back().text;
  }
  // After a failed append and a failed overwrite, failing.ex1 still holds "keep". The folder holds
  // just its three files, and missing was never created.
  EXPECT_EQ(dir.Read("locked.ex1"), "keep");
  EXPECT_EQ(dir.Read("failing.ex1"), "keep") << "a failed write takes back what it wrote";
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 3) << "no temporary file left";
}

TEST_F(ChannelData, EventsFileWithoutAFileChosenOrStoreOnlyCounts) {
  // Without a name the events are still counted. A one-sample section counts none and creates no
  // file, and with storing off a given name is not created.
  FillValues(0, {0, 0, 5, 0, 5});
  EXPECT_EQ(CountEvents("", true, 0, 0, 4000, 2), 2) << "no file chosen: counted all the same";
  EXPECT_EQ(CountEvents(dir.File("one.txt"), true, 0, 1000, 1000, 2), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("one.txt"))) << "a section of one sample writes no file";
  EXPECT_EQ(CountEvents(dir.File("plain.txt"), false, 0, 0, 4000, 2), 2);
  EXPECT_FALSE(std::filesystem::exists(dir.File("plain.txt")));
  EXPECT_TRUE(ui.Calls().empty());
}

// An events file that cannot be written is named with the reason, and no
// count is reported as if it had been stored.
TEST_F(ChannelData, EventsFileThatCannotBeWrittenSaysWhy) {
  namespace fs = std::filesystem;
  // Failures return -1 instead of a count, with one I/O box of the form path, colon, reason; two
  // links naming each other give the loop error.
  FillValues(0, {0, 0, 5, 0, 5});
  dir.Write("locked.txt", "last week");
  ::chmod(dir.File("locked.txt").c_str(), 0444);
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink("loop2", dir.path() / "loop1");
  fs::create_symlink("loop1", dir.path() / "loop2");
  const struct {
    const char* name;
    const char* target;
    const char* reason;
  } cases[] = {
      {"a read-only file", "locked.txt", "Permission denied"},
      {"a missing folder", "missing/e.txt", "No such file or directory"},
      {"a folder at the name", "folder", "Is a directory"},
      {"links that go round", "loop1", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    ui.Clear();
    const std::string name = dir.File(c.target);
    EXPECT_EQ(CountEvents(name, true, 0, 0, 4000, 2), -1) << c.name;
    ASSERT_EQ(ui.Count("io"), 1u) << c.name;
    EXPECT_EQ(ui.Calls()[0].text, name + ": " + c.reason) << c.name;
  }
  EXPECT_EQ(dir.Read("locked.txt"), "last week");

  // A dangling link is written through, like every other writer does.
  ui.Clear();
  // A link to a missing file leads to real.txt being created with the events header, and the link
  // itself stays.
  fs::create_symlink("real.txt", dir.path() / "dangling");
  EXPECT_EQ(CountEvents(dir.File("dangling"), true, 0, 0, 4000, 2), 2);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
  EXPECT_EQ(dir.Read("real.txt").rfind("Onset\t\tEnd", 0), 0u);
  EXPECT_TRUE(ui.Calls().empty());
}

// ---- what every writer refuses, and a close that fails ---------------------------

// The statistics, histogram, result and events files refuse a FIFO or a
// device before writing anything, with the system's word for it: neither is
// a folder.
TEST_F(ChannelData, WritersRefuseAPipeOrADeviceWithTheSystemsReason) {
  // Statistics shows its message box once. The three histogram modes, the two result modes and the
  // events file each give an I/O box, six in all, carrying EINVAL's text, and the node stays as it
  // was.
  FillValues(0, {0, 0, 5, 0, 5});
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
  std::vector<std::string> names = {"pipe"};
  // A device of its own, never one of the system's.
  if (::mknod(dir.File("device").c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0) names.push_back("device");
  SectionStatistics s;
  HistCounts counts{};
  histGramRec rec;
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    const std::string name = dir.File(n);
    ui.Clear();
    EXPECT_EQ(Export(name, 0, 1000, s, 0), kExportNotOpened);
    rec.FileName = name;
    for (const int32_t mode : {kHistNewFile, kHistAppend, kHistOverwrite})
      EXPECT_FALSE(ExportHistogram(counts, rec, mode, 1000, 0)) << mode;
    for (const bool overwrite : {false, true})
      EXPECT_EQ(ExportTempResult(name, overwrite, "line\r\n"), kExportIoError) << overwrite;
    EXPECT_EQ(CountEvents(name, true, 0, 0, 4000, 2), -1);
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{n + " Invalid name or number. Output canceled.\nInvalid argument"});
    ASSERT_EQ(ui.Count("io"), 6u);
    for (const auto& call : ui.Calls()) {
      if (call.kind == "io") {
        EXPECT_EQ(call.text, name + ": Invalid argument");
      }
    }
    struct stat st {};
    ASSERT_EQ(::lstat(name.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << "stays what it was";
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
            static_cast<std::ptrdiff_t>(names.size()))
      << "no temporary file left";
}

// A close that fails after the bytes went through, as on a network folder.
int closeError = 0;
// Closes the descriptor for real, so every byte has reached the file, and then reports failure
// with closeError.
int CloseFailing(int fd) {
  ::close(fd);
  errno = closeError;
  return -1;
}

// An append whose close fails is reported and leaves the file as it was,
// so that trying again writes the record once.
TEST_F(ChannelData, AFailedCloseAfterAnAppendKeepsNoRecord) {
  SectionStatistics s;
  HistCounts counts{};
  histGramRec rec;
  const std::string line = TempResultLine(0, 1000, 1, 2, 3, "c");
  const struct {
    const char* name;
    std::function<bool(const std::string&)> append;
  } writers[] = {
      {"statistics", [&](const std::string& f) { return Export(f, 0, 1000, s, 0) == kExportWritten; }},
      {"histogram",
       [&](const std::string& f) {
         rec.FileName = f;
         return ExportHistogram(counts, rec, kHistAppend, 1000, 0);
       }},
      {"result", [&](const std::string& f) { return ExportTempResult(f, false, line) == kExportWritten; }},
  };
  // For each writer and for each of EIO and ENOSPC, the append with the failing close must return
  // false with one I/O box and leave "old" intact. A plain retry must then give the same bytes as
  // a single append onto a fresh "old".
  for (const auto& w : writers) {
    for (const int err : {EIO, ENOSPC}) {
      SCOPED_TRACE(std::string(w.name) + " " + std::strerror(err));
      dir.Write("old.txt", "old");
      const std::string name = dir.File("old.txt");
      ui.Clear();
      closeError = err;
      SystemCalls calls;
      calls.close = CloseFailing;
      SetSystemCallsForTesting(calls);
      const bool written = w.append(name);
      // The hook is restored right after the call, before any ASSERT can return, so later appends
      // use the real close.
      SetSystemCallsForTesting(SystemCalls{});
      EXPECT_FALSE(written);
      ASSERT_EQ(ui.Count("io"), 1u);
      EXPECT_EQ(ui.Calls().back().text, name + ": " + std::strerror(err));
      EXPECT_EQ(dir.Read("old.txt"), "old");
      ASSERT_TRUE(w.append(name));
      const std::string once = dir.Read("old.txt");
      dir.Write("old.txt", "old");
      ASSERT_TRUE(w.append(name));
      EXPECT_EQ(once, dir.Read("old.txt")) << "the retry wrote the record once";
    }
  }
}

}  // namespace
}  // namespace qn
