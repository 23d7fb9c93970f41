// A channel that starts later than another: its leading pad reads raw 0 but
// holds no data, so every walk over a range reaching into it starts at the
// first stored sample, and a read-out there gives that sample's value.
// The recording is a stomach temperature at 1 s behind a pad of 300 samples,
// calibrated so that raw 0 reads -10 degrees, staying within 23-39 degrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/QNChDat.h"
#include "engine/QNExport.h"
#include "engine/QNExtrema.h"
#include "engine/QNFLoad.h"
#include "engine/QNTimes.h"
#include "engine/QNanaLib.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::StoreFixture;

constexpr int32_t kPad = 300;
constexpr int32_t kSamples = 6000;
constexpr int32_t kRate = 1000;
constexpr double kGain = 0.001, kOffset = -10.0;

// Resting near 38.2 with some noise, two prey events falling to 23.18 and
// 30.5 with their slow recoveries.
std::vector<double> StomachTemperature() {
  std::vector<double> v(kSamples);
  uint32_t x = 12345;
  for (int32_t k = 0; k < kSamples; ++k) {
    x = x * 1664525u + 1013904223u;
    double t = 38.2 + ((x >> 24) % 61 - 30) * 0.001;
    auto event = [&](int32_t at, double bottom) {
      if (k < at) return;
      const double drop = 38.2 - bottom;
      if (k < at + 20)
        t -= drop * (k - at) / 20.0;
      else
        t -= drop * std::exp(-(k - at - 20) / 400.0);
    };
    event(1500, 23.18);
    event(4200, 30.5);
    v[k] = t;
  }
  return v;
}

// Shown value of a stored raw, as the store gives it.
double Shown(uint16_t raw) { return raw * kGain + kOffset; }

class LeadingPad : public ::testing::Test {
 protected:
  LeadingPad() {
    RecordingStart = DateTimeToMsec(2026, 3, 24, 6, 30, 0, TimeUnit);
    DateSeparator = '.';
    OutDlmt = '\t';
    SampIntervalFactor = 1.0;
    for (double v : StomachTemperature())
      raw.push_back(static_cast<uint16_t>(std::lround((v - kOffset) / kGain)));
    StoreFixture::Fill(0, raw, kRate, kGain, kOffset, kPad);
    SlotRecs[0].Min = -15;
    SlotRecs[0].Max = 45;
    for (uint16_t r : raw) stored.push_back(Shown(r));
  }
  double FirstStoredTime() const { return double(kPad) * kRate; }
  double EndTime() const { return double(kPad + kSamples - 1) * kRate; }

  test::ScriptedUi ui;
  StoreFixture store;
  std::vector<uint16_t> raw;
  std::vector<double> stored;  // the shown values of the stored samples only
};

// F4 Home, F5 End, Ctrl+S: the figures of the stored samples, not of the pad.
TEST_F(LeadingPad, StatisticsWindowCountsOnlyStoredSamples) {
  double sum = 0, sumSq = 0, mn = stored[0], mx = stored[0];
  for (double v : stored) {
    sum += v;
    mn = std::min(mn, v);
    mx = std::max(mx, v);
  }
  const double mean = sum / kSamples;
  for (double v : stored) sumSq += (v - mean) * (v - mean);
  const double sd = std::sqrt(sumSq / kSamples);

  SectionStatistics fromHome, fromFirst;
  double sumHome = 0, sumFirst = 0;
  const double medianHome = StatisticsWithMedian(0, 0.0, EndTime(), fromHome, sumHome);
  const double medianFirst = StatisticsWithMedian(0, FirstStoredTime(), EndTime(), fromFirst, sumFirst);
  EXPECT_NEAR(fromHome.Min, 23.18, 0.05);
  EXPECT_DOUBLE_EQ(fromHome.Min, mn);
  EXPECT_DOUBLE_EQ(fromHome.Max, mx);
  EXPECT_EQ(std::lround(fromHome.Sum / fromHome.Mean), kSamples) << "n";
  EXPECT_NEAR(fromHome.Mean, mean, 1e-9);
  EXPECT_NEAR(fromHome.StdDev, sd, 1e-9);
  // Everything but the section's length in time is the section from the
  // first stored sample on.
  EXPECT_EQ(medianHome, medianFirst);
  EXPECT_EQ(sumHome, sumFirst);
  for (auto [a, b, name] : {std::tuple{fromHome.Min, fromFirst.Min, "Min"},
                            {fromHome.Max, fromFirst.Max, "Max"},
                            {fromHome.Mean, fromFirst.Mean, "Mean"},
                            {fromHome.StdDev, fromFirst.StdDev, "StdDev"},
                            {fromHome.A, fromFirst.A, "a"},
                            {fromHome.B, fromFirst.B, "b"},
                            {fromHome.CC, fromFirst.CC, "cc"},
                            {fromHome.dy, fromFirst.dy, "dy"},
                            {fromHome.Increase, fromFirst.Increase, "Increase"},
                            {fromHome.Base, fromFirst.Base, "Base"},
                            {fromHome.Sum, fromFirst.Sum, "Sum"},
                            {fromHome.AbsSum, fromFirst.AbsSum, "AbsSum"},
                            {fromHome.IntegralToBase, fromFirst.IntegralToBase, "Integral to base"},
                            {fromHome.IntegralToZero, fromFirst.IntegralToZero, "Integral to 0"}})
    EXPECT_EQ(a, b) << name;
  // The separate routines agree.
  SectionStatistics separate;
  ComputeStatistics(0, 0.0, EndTime(), separate);
  EXPECT_EQ(separate.Min, fromHome.Min);
  EXPECT_EQ(separate.StdDev, fromHome.StdDev);
}

TEST_F(LeadingPad, RangeRoutinesStartAtTheFirstStoredSample) {
  const int32_t last = kPad + kSamples - 1;
  double sum = 0;
  for (double v : stored) sum += v;
  double mn = 0, mx = 0;
  int32_t iMin = 0, iMax = 0;
  MinMaxInRange(0, 0, last, mn, mx, iMin, iMax);
  EXPECT_NEAR(mn, 23.18, 0.05);
  EXPECT_GE(iMin, kPad);
  double mnF = 0, mxF = 0;
  int32_t iMinF = 0, iMaxF = 0;
  MinMaxInRange(0, kPad, last, mnF, mxF, iMinF, iMaxF);
  EXPECT_EQ(std::tie(mn, mx, iMin, iMax), std::tie(mnF, mxF, iMinF, iMaxF));
  // A range wholly in the pad reports the first stored sample.
  MinMaxInRange(0, 10, 20, mn, mx, iMin, iMax);
  EXPECT_EQ(iMin, kPad);
  EXPECT_EQ(mn, stored[0]);

  EXPECT_NEAR(MeanInRange(0, 0, last), sum / kSamples, 1e-9);
  EXPECT_EQ(MeanInRange(0, 0, last), MeanInRange(0, kPad, last));
  const double mean = MeanInRange(0, kPad, last);
  EXPECT_EQ(StdDevInRange(0, 0, last, mean), StdDevInRange(0, kPad, last, mean));
  for (uint8_t mode : {0, 1})
    EXPECT_EQ(IntegralInRange(0, 0, last, mode), IntegralInRange(0, kPad, last, mode)) << int(mode);

  // The median of the statistics window, from a histogram over the range's own extremes.
  double sumHome = 0, sumFirst = 0;
  const double medianHome = RangeStatistics(0, 0, last, sumHome);
  const histGramRec recHome = HistogramRecs[0];
  const double medianFirst = RangeStatistics(0, kPad, last, sumFirst);
  EXPECT_EQ(medianHome, medianFirst);
  EXPECT_EQ(recHome.MinBin, HistogramRecs[0].MinBin);
  EXPECT_NEAR(recHome.MinBin, 23.18, 0.05);
  EXPECT_GT(medianHome, 37.0);

  // Regression: x counts from the first stored sample.
  double m1 = 0, a1 = 0, b1 = 0, c1 = 0, m2 = 0, a2 = 0, b2 = 0, c2 = 0;
  EXPECT_EQ(RangeRegression(0, 0, last, 1.0, m1, a1, b1, c1),
            RangeRegression(0, kPad, last, 1.0, m2, a2, b2, c2));
  EXPECT_EQ(std::tie(m1, a1, b1, c1), std::tie(m2, a2, b2, c2));
}

// The histogram window's classes: nothing in the class of the pad's -10.
TEST_F(LeadingPad, HistogramCountsNoPad) {
  histGramRec rec = HistogramRecs[0];
  rec.MinBin = -20;
  rec.BinSize = 1;
  HistCounts counts{};
  double sum = 0;
  HistogramOfRange(0, 0, kPad + kSamples - 1, sum, rec, counts);
  HistCounts expected{};
  for (double v : stored) ++expected[HistogramClass(v, -20, 1)];
  EXPECT_EQ(counts[10], 0) << "the class of -10";
  EXPECT_EQ(counts, expected);
  int64_t total = 0;
  for (int32_t c : counts) total += c;
  EXPECT_EQ(total, kSamples);
  EXPECT_GE(rec.Median, 36.0);
  EXPECT_LT(rec.Median, 39.0);
  double s = 0;
  for (double v : stored) s += v;
  EXPECT_NEAR(rec.Mean, s / kSamples, 1e-9);
}

TEST_F(LeadingPad, ExtremumSearchStartsAtTheFirstStoredSample) {
  const int32_t last = kPad + kSamples - 1;
  SearchExtrema(0, 0, last, 2.0);
  const std::vector<ExtremaNode> fromHome = ExtremaList;
  SearchExtrema(0, kPad, last, 2.0);
  const std::vector<ExtremaNode>& fromFirst = ExtremaList;
  ASSERT_EQ(fromHome.size(), fromFirst.size());
  ASSERT_FALSE(fromHome.empty());
  for (size_t k = 0; k < fromHome.size(); ++k) {
    EXPECT_EQ(fromHome[k].Index, fromFirst[k].Index) << k;
    EXPECT_EQ(fromHome[k].Value, fromFirst[k].Value) << k;
    EXPECT_EQ(fromHome[k].Diff, fromFirst[k].Diff) << k;
    EXPECT_EQ(fromHome[k].CycleArea, fromFirst[k].CycleArea) << k;
    EXPECT_GE(fromHome[k].Index, kPad) << k;
    EXPECT_GT(fromHome[k].Value, 23.0) << k;
  }
  EXPECT_EQ(ComputeCycleArea(0, 0, 2000), ComputeCycleArea(0, kPad, 2000));
  FreeExtremumList();
}

// The events of a section starting in the pad, whether the pad reads below
// or above the threshold.
TEST_F(LeadingPad, CountEventsSeesNoCrossingOutOfThePad) {
  // Raw 0 reads -10, below every threshold but this one: the one event runs
  // from the first stored sample, not from the pad.
  test::TempDir dir;
  const std::string file = dir.File("events.txt");
  EXPECT_EQ(CountEvents(file, true, 0, 0.0, EndTime(), -20.0), 1);
  const std::string text = dir.Read("events.txt");
  const std::string event =
      "Onset\t\tEnd\t\tDuration\tMaxValue\r\n"
      "24.03.2026\t06:35:00\t24.03.2026\t08:14:59\t01:39:59:000\t";
  EXPECT_EQ(text.substr(0, event.size()), event);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

  // A calibration where raw 0 reads 50 degrees: the pad is above 38.5, the
  // recording starts below it; only the noise peaks above 38.5 are events.
  SlotRecs[0].CoeffA = -kGain;
  SlotRecs[0].CoeffB = 50.0;
  int32_t expected = 0;
  bool above = false;
  for (uint16_t r : raw) {
    const double v = r * -kGain + 50.0;
    if (!above && v > 38.5) {
      ++expected;
      above = true;
    } else if (above && v < 38.5) {
      above = false;
    }
  }
  ASSERT_LT(raw[0] * -kGain + 50.0, 38.5);
  EXPECT_EQ(CountEvents("", false, 0, 0.0, EndTime(), 38.5), expected);
  EXPECT_EQ(CountEvents("", false, 0, 0.0, EndTime(), 38.5),
            CountEvents("", false, 0, FirstStoredTime(), EndTime(), 38.5));
}

// A read-out at a time in the pad gives the first stored sample's value,
// also between the last pad index and the first stored sample.
TEST_F(LeadingPad, ReadOutInThePadGivesTheFirstStoredValue) {
  for (double t : {0.0, 1234.0, FirstStoredTime() - 500.0, FirstStoredTime() - 1.0, FirstStoredTime()}) {
    int32_t err = 0;
    EXPECT_EQ(ValueAtTime(0, err, t), stored[0]) << t;
    EXPECT_EQ(err, 0) << t;
  }
  int32_t err = 0;
  EXPECT_EQ(ValueAtTime(0, err, FirstStoredTime() + 500.0), stored[0] + (stored[1] - stored[0]) * 0.5);
  EXPECT_EQ(ReadOutIndex(0, 0), kPad);
  EXPECT_EQ(ReadOutIndex(0, kPad - 1), kPad);
  EXPECT_EQ(ReadOutIndex(0, kPad + 7), kPad + 7);
  EXPECT_EQ(ReadOutIndex(0, kPad + kSamples + 50), kPad + kSamples - 1);
  // The store itself still reads the pad as raw 0.
  EXPECT_EQ(SampleValue(10, 0, err), -10.0);
}

// An export of a section that starts in the pad starts at the first stored sample.
TEST_F(LeadingPad, ExportStartsAtTheFirstStoredSample) {
  test::TempDir dir;
  const std::string text = dir.File("stomach.txt");
  ASSERT_TRUE(ExportTextFile(0, text, false, 0.0, EndTime()));
  const std::string out = dir.Read("stomach.txt");
  EXPECT_EQ(out.substr(0, out.find("\r\n")), "300000\t" + FloatToStr(stored[0]));
  size_t lines = 0;
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(lines, size_t(kSamples));

  const std::string bin = dir.File("stomach.000");
  ASSERT_TRUE(ExportBinarySlot(bin, 0, 0.0, EndTime()));
  const std::string b = dir.Read("stomach.000");
  EXPECT_NE(b.find("\r\n24.03.2026 06:35:00\r\n"), std::string::npos) << "start of the first written sample";
  EXPECT_EQ(b.size(), 720u + 2u * kSamples);
}

// The same through Start: a light channel starting five minutes before the
// temperature gives the temperature its pad, and F4 Home, F5 End gives the
// figures of the temperature's own samples.
TEST(LeadingPadAfterStart, StatisticsOfTheLaterChannel) {
  StoreFixture store;
  test::ScriptedUi ui;
  test::TempDir dir;
  SlotPresent = {false, false, false};
  const double start = DateTimeToMsec(2026, 3, 24, 6, 30, 0, TimeUnit);
  auto binary = [&](int slot, double t0, const std::vector<uint16_t>& raw, double lo, double hi) {
    std::string bytes;
    for (uint16_t r : raw) bytes += {static_cast<char>(r & 0xFF), static_cast<char>(r >> 8)};
    const std::string file = "slot" + std::to_string(slot) + ".bin";
    dir.Write(file, bytes);
    FDRType& r = SlotRecs[slot];
    r.NameIn = dir.File(file);
    r.ToCreate = kToCreateBinary;
    r.StartTime = t0;
    r.SampRate = kRate;
    r.LowRng = lo;
    r.HighRng = hi;
    SetScalingFromRange(slot);
    SlotPresent[slot] = true;
  };
  std::vector<uint16_t> temperature;
  for (double v : StomachTemperature())
    temperature.push_back(static_cast<uint16_t>(std::lround((v + 10) / 0.001)));
  binary(0, start, temperature, -10.0, 55.535);
  binary(1, start - 300000, std::vector<uint16_t>(kSamples + 300, 0x8181), 0.0, 1000.0);
  CountAndEarliestStart(ChannelCount, SlotPresent);
  bool error = false;
  PrepareChannels(error);
  ASSERT_FALSE(error);
  for (int slot : {0, 1}) ASSERT_FALSE(LoadBinChannel(SlotRecs[slot].NameIn, slot, SlotRecs[slot]));
  const FDRType& r = SlotRecs[0];
  ASSERT_EQ(r.CorrSmpDelay, 300);
  ASSERT_EQ(r.DataCnt, 300 + kSamples);
  int32_t err = 0;
  ASSERT_NEAR(SampleValue(0, 0, err), -10.0, 1e-9) << "the pad reads raw 0";

  double sum = 0, mn = 1e9;
  for (int32_t i = r.CorrSmpDelay; i < r.DataCnt; ++i) {
    const double v = SampleValue(i, 0, err);
    sum += v;
    mn = std::min(mn, v);
  }
  SectionStatistics s;
  double medianSum = 0;
  StatisticsWithMedian(0, 0.0, double(r.DataCnt - 1) * kRate, s, medianSum);
  EXPECT_EQ(std::lround(s.Sum / s.Mean), kSamples) << "n";
  EXPECT_DOUBLE_EQ(s.Min, mn);
  EXPECT_GT(s.Min, 23.0);
  EXPECT_NEAR(s.Mean, sum / kSamples, 1e-9);
}

}  // namespace
}  // namespace qn
