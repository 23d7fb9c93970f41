#include "engine/QNtemp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNChDat.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

// Values in 1/64 steps, stored exactly.
constexpr double kGain = 1.0 / 64;

std::vector<uint16_t> FromValues(const std::vector<double>& v, double gain = kGain, double offset = 0.0) {
  std::vector<uint16_t> raw;
  for (double x : v) raw.push_back(static_cast<uint16_t>(std::lround((x - offset) / gain)));
  return raw;
}

// 38 for samples 0..99, falling by 1 per sample to 28 at 109, rising by 1/64
// per sample to 38 at 749 and staying there; 1000 samples at 1000 ms.
std::vector<double> WorkedExample() {
  std::vector<double> v(1000);
  for (int i = 0; i < 1000; ++i) {
    if (i < 100)
      v[i] = 38;
    else if (i <= 109)
      v[i] = 38 - (i - 99);
    else if (i <= 749)
      v[i] = 28 + (i - 109) / 64.0;
    else
      v[i] = 38;
  }
  return v;
}

class TempAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    TempParmsDefaults();
    TempResult = TTempResult{};
    TempMarks.clear();
    SetTempResultHook([this](double integral) { shown.push_back(integral); });
  }
  void TearDown() override { SetTempResultHook(nullptr); }

  void Load(const std::vector<double>& values, int32_t sampRate = 1000, double gain = kGain,
            double offset = 0.0, int32_t pad = 0) {
    StoreFixture::Fill(0, FromValues(values, gain, offset), sampRate, gain, offset, pad);
  }
  // The whole recording in view, F5 at sample f5.
  void View(int32_t f5, int32_t f2 = -1) {
    const FDRType& r = SlotRecs[0];
    ViewTimes[vtF1] = 0;
    ViewTimes[vtF2] = double(f2 < 0 ? r.DataCnt : f2) * r.SampRate;
    ViewTimes[vtF4] = 0;
    ViewTimes[vtF5] = double(f5) * r.SampRate;
  }
  bool Search(const TTempParms& p) {
    bool found = true, moved = true;
    FindNextTempEvent(0, found, moved, p);
    EXPECT_FALSE(moved) << "the view flag is cleared before returning";
    return found;
  }
  int32_t F4() const { return static_cast<int32_t>(ViewTimes[vtF4] / SlotRecs[0].SampRate); }
  int32_t F5() const { return static_cast<int32_t>(ViewTimes[vtF5] / SlotRecs[0].SampRate); }

  StoreFixture store;
  ScriptedUi ui;
  std::vector<double> shown;
};

TEST_F(TempAnalysis, DefaultsLeaveTheAsymptotePointsAndFloatAlone) {
  TempParms = TTempParms{1, 77, 9, 9, 9, 9, 9, 5, 9, 9, false, true, false};
  TempParmsDefaults();
  EXPECT_EQ(TempParms.AsyMin, 10);
  EXPECT_EQ(TempParms.AsySlope, 0.0);
  EXPECT_EQ(TempParms.Gradient, 0.3);
  EXPECT_EQ(TempParms.SEDrop, 0.1);
  EXPECT_EQ(TempParms.Level, 0.95);
  EXPECT_EQ(TempParms.DetEndMethod, 3);
  EXPECT_EQ(TempParms.EventHandle, 0);
  EXPECT_EQ(TempParms.WndPnts, 45);
  EXPECT_TRUE(TempParms.ShowResults);
  EXPECT_FALSE(TempParms.DrawAsymptote);
  EXPECT_TRUE(TempParms.AppendResults);
  EXPECT_EQ(TempParms.AsyPoints, 77);
  EXPECT_EQ(TempParms.float_, 5);
}

TEST(TempAsymptote, LengthInSamplesRoundsHalvesToEven) {
  EXPECT_EQ(AsyPointsFor(1, 1000), 60);
  EXPECT_EQ(AsyPointsFor(10, 250), 2400);
  EXPECT_EQ(AsyPointsFor(1, 4800), 12);  // 12.5
  EXPECT_EQ(AsyPointsFor(1, 40000), 2);  // 1.5
  EXPECT_EQ(AsyPointsFor(3, 0), 0);
}

TEST_F(TempAnalysis, StartForgetsTheStoredEventAndTheMinimumPosition) {
  TempResult.EventDone = true;
  TempResult.SpareWord = 3;
  TempResult.MinIndex = 500;
  TempResult.Integral = 2.5;
  ClearTempResultFlags();
  EXPECT_FALSE(TempResult.EventDone);
  EXPECT_EQ(TempResult.SpareWord, 0);
  EXPECT_EQ(TempResult.MinIndex, 0);
  EXPECT_EQ(TempResult.Integral, 2.5);
}

TEST_F(TempAnalysis, WorkedExample) {
  Load(WorkedExample());
  View(10);
  TTempParms p = TempParms;
  p.AsyMin = 1;
  ASSERT_TRUE(Search(p));
  EXPECT_EQ(F4(), 99) << "the scan stops at 100 and walks back to the start of the fall";
  EXPECT_EQ(F5(), 717) << "the first sample back at 28 + 0.95 * 10";
  EXPECT_EQ(ViewTimes[vtF4], 99000);
  EXPECT_EQ(ViewTimes[vtF5], 717000);
  EXPECT_EQ(TempResult.BaseLevel, 38);
  EXPECT_EQ(TempResult.MinIndex, 109);
  EXPECT_EQ(TempResult.EventMin, 28);
  EXPECT_FALSE(TempResult.EventDone);
  EXPECT_EQ(ViewTimes[vtF1], 0) << "an end inside the view leaves it";
  EXPECT_EQ(ViewTimes[vtF2], 1000000);

  EXPECT_TRUE(TempAnalyseSlot(0, true));
  EXPECT_TRUE(TempResult.EventDone);
  EXPECT_EQ(TempResult.EventMin, 28);
  EXPECT_EQ(TempResult.MarkCount, 0);
  EXPECT_TRUE(TempMarks.empty());
  EXPECT_DOUBLE_EQ(TempResult.Integral, 3242.25 / 60000 * 1000);
  EXPECT_DOUBLE_EQ(TempResult.Integral, 54.0375);
  EXPECT_EQ(TempResult.EventStart, 99000);
  EXPECT_EQ(TempResult.EventEnd, 717000);
  ASSERT_EQ(shown.size(), 1u) << "the result edit gets the integral";
  EXPECT_EQ(shown[0], TempResult.Integral);
}

TEST_F(TempAnalysis, EndOutsideTheViewCentresAWindowOfWndPntsMinutes) {
  Load(WorkedExample());
  View(10, 300);
  TTempParms p = TempParms;
  p.AsyMin = 1;
  p.WndPnts = 15;
  ASSERT_TRUE(Search(p));
  // 900 samples round 99..717: a margin of (900 - 618) div 2 on each side.
  EXPECT_EQ(ViewTimes[vtF1], 0);
  EXPECT_EQ(ViewTimes[vtF2], 858000);
  EXPECT_EQ(F5(), 717);
}

TEST_F(TempAnalysis, ChannelWithoutOnsetIsNotFound) {
  struct Case {
    const char* name;
    std::vector<double> values;
  };
  std::vector<double> flat(500, 20.0), gentle(500), lateStart = WorkedExample();
  for (int i = 0; i < 500; ++i) gentle[i] = 40 - i * 0.0625;  // below the drop gradient
  const Case cases[] = {{"flat", flat}, {"gentle fall", gentle}};
  for (const Case& c : cases) {
    Load(c.values);
    View(5);
    ViewTimes[vtF4] = 2000;
    TempResult.BaseLevel = 123;
    TempResult.EventDone = true;
    const auto before = ViewTimes;
    EXPECT_FALSE(Search(TempParms)) << c.name;
    EXPECT_EQ(ViewTimes, before) << c.name << ": cursors and view stay";
    EXPECT_EQ(TempResult.BaseLevel, 123) << c.name;
    EXPECT_FALSE(TempResult.EventDone) << c.name;
  }
  // F5 at or beyond the last sample: nothing is found either, and Analyse
  // stores the old range again.
  Load(lateStart);
  View(1000);
  ViewTimes[vtF4] = 99000;
  EXPECT_FALSE(Search(TempParms));
  EXPECT_EQ(ViewTimes[vtF5], 1000000);
  TempAnalyseSlot(0, false);
  EXPECT_TRUE(TempResult.EventDone);
}

TEST_F(TempAnalysis, ASearchWithoutOnsetSaysSo) {
  const std::string notFound = " No further event found. ";
  std::vector<double> flat(500, 20.0), gentle(500);
  for (int i = 0; i < 500; ++i) gentle[i] = 40 - i * 0.0625;  // below the drop gradient
  struct Case {
    const char* name;
    std::vector<double> values;
    int32_t f5;
    bool eventFirst;  // one search finds the event, the next one nothing
  } cases[] = {{"flat", flat, 5, false},
               {"gentle fall", gentle, 5, false},
               {"F5 beyond the last sample", WorkedExample(), 1000, false},
               {"after the last event", WorkedExample(), 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.values);
    View(c.f5);
    ui.Clear();
    TTempParms p = TempParms;
    p.AsyMin = 1;
    if (c.eventFirst) {
      ASSERT_TRUE(Search(p));
      EXPECT_TRUE(ui.Messages().empty()) << "a found event is not reported";
    }
    const auto before = ViewTimes;
    EXPECT_FALSE(Search(p));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{notFound});
    EXPECT_EQ(ViewTimes, before);
  }
}

// The marks of a section lie inside it, also when the minimum of the last
// searched event lies before its F4.
TEST_F(TempAnalysis, MarksComeOnlyFromTheAnalysedSection) {
  std::vector<double> v = WorkedExample();
  v[300] -= 0.5;  // single drops during the recovery
  v[400] -= 0.5;
  Load(v);
  View(10);
  TTempParms p = TempParms;
  p.AsyMin = 1;
  ASSERT_TRUE(Search(p));
  ASSERT_EQ(F4(), 99);
  ASSERT_EQ(F5(), 717);
  ASSERT_EQ(TempResult.MinIndex, 109);
  TempAnalyseSlot(0, true);
  struct Case {
    int32_t f4, f5;
    std::vector<int32_t> marks;
  } cases[] = {{99, 717, {300, 400}}, {350, 717, {400}}, {0, 999, {300, 400}}, {750, 990, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f4);
    ViewTimes[vtF4] = c.f4 * 1000.0;
    ViewTimes[vtF5] = c.f5 * 1000.0;
    TempAnalyseSlot(0, false);
    std::vector<int32_t> marks;
    for (const TempMarkRec& m : TempMarks) marks.push_back(m.Index);
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(TempResult.MarkCount, c.marks.size());
  }
  EXPECT_EQ(TempResult.Integral, 0.0) << "750..990 lies at the base level";
}

TEST_F(TempAnalysis, DropNearTheEndStaysInsideTheRecording) {
  // Flat at 38 up to 190, then falling by 1 per sample to the last sample.
  std::vector<double> v(200, 38.0);
  for (int i = 191; i < 200; ++i) v[i] = 38 - (i - 190);
  Load(v);
  View(0);
  TTempParms p = TempParms;
  p.AsyMin = 1;
  ASSERT_TRUE(Search(p)) << "the look-ahead reads the last sample for what lies beyond";
  EXPECT_EQ(F4(), 190);
  EXPECT_EQ(F5(), 199) << "never beyond the last stored sample";
  EXPECT_EQ(TempResult.MinIndex, 199);
  EXPECT_EQ(TempResult.EventMin, 29);
  TempAnalyseSlot(0, true);
  EXPECT_DOUBLE_EQ(TempResult.Integral, 45.0 / 60000 * 1000);
  EXPECT_EQ(TempResult.EventMin, 29);
}

// A search that could stand on the event it started from would find it
// again at every press: a recording that ends inside a drop, and a fall that
// begins on the last sample of the event before it (its onset lies before
// that event's end, and its level is the one before the fall).
TEST_F(TempAnalysis, EachEventIsFoundOnce) {
  std::vector<double> endsFalling(200, 38.0);
  for (int i = 195; i < 200; ++i) endsFalling[i] = 38 - (i - 194);
  // Down to 28 at 109, up by 1/32 a sample to 36.5 at 381; then a step of
  // 0.25 and a fall by 1 a sample to 26.25 at 392, and back to 38 by 1/64.
  std::vector<double> backToBack(1300, 38.0);
  for (int i = 100; i < 1300; ++i) {
    if (i <= 109)
      backToBack[i] = 38 - (i - 99);
    else if (i <= 381)
      backToBack[i] = 28 + (i - 109) / 32.0;
    else if (i <= 392)
      backToBack[i] = 36.25 - (i - 382);
    else
      backToBack[i] = std::min(38.0, 26.25 + (i - 392) / 64.0);
  }
  struct Case {
    const char* name;
    std::vector<double> values;
    double gradient;
    std::vector<std::pair<int32_t, int32_t>> events;  // onset and end of each event found
    std::vector<double> levels;
  };
  const Case cases[] = {
      {"the recording ends inside a drop", endsFalling, 0.01, {{194, 199}}, {38}},
      {"a fall from the end of the event before", backToBack, 0.3, {{99, 382}, {381, 1000}}, {38, 36.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.values);
    View(10);
    ui.Clear();
    TTempParms p = TempParms;
    p.AsyMin = 1;
    p.Gradient = c.gradient;
    std::vector<std::pair<int32_t, int32_t>> events;
    std::vector<double> levels;
    for (int press = 0; press < 4 && Search(p); ++press) {
      events.emplace_back(F4(), F5());
      levels.push_back(TempResult.BaseLevel);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(levels, c.levels);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{" No further event found. "}) << "after the last one";
    EXPECT_EQ(F5(), c.events.back().second) << "the cursors stay on the last event";
  }
}

// 38 up to sample 99, falling by 2 a sample to 18 at 109, rising by 1/32 a
// sample back to 38 at 749; 1000 samples at 1000 ms.
std::vector<double> DeepDrop() {
  std::vector<double> v(1000, 38.0);
  for (int i = 100; i <= 109; ++i) v[i] = 38 - 2 * (i - 99);
  for (int i = 110; i < 749; ++i) v[i] = 18 + (i - 109) / 32.0;
  return v;
}

// F5 put by hand on the fall (or left there by the opening view): the scan
// tests the sample at F5 first, and the onset is where the fall began,
// before F5, with the level before it; the level that ends the event is
// measured from the sample before the scan's stop.
TEST_F(TempAnalysis, AFallThatBeganBeforeF5KeepsItsOnsetLevelAndIntegral) {
  struct Case {
    const char* name;
    std::vector<double> values;
    int32_t f5;
    bool found;
    int32_t f4, end;
    double integral;  // the sum of the differences below 38, in value-minutes
  };
  const Case cases[] = {
      {"worked example, F5 before the fall", WorkedExample(), 10, true, 99, 717, 3242.25 / 60},
      {"worked example, F5 on the first sample of the fall", WorkedExample(), 100, true, 99, 717,
       3242.25 / 60},
      // From 101 on no sample lies 9 below its predecessor 30 s later.
      {"worked example, F5 inside the fall", WorkedExample(), 102, false, 0, 0, 0},
      {"38 to 18, F5 before the fall", DeepDrop(), 10, true, 99, 717, 6484.5 / 60},
      {"38 to 18, F5 on the first sample of the fall", DeepDrop(), 100, true, 99, 717, 6484.5 / 60},
      // Stopped at 102, the sample before reads 34: the end is at 18 + 0.95 * 16.
      {"38 to 18, F5 inside the fall", DeepDrop(), 102, true, 99, 596, 6136.625 / 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.values);
    View(c.f5);
    ui.Clear();
    TTempParms p = TempParms;
    p.AsyMin = 1;
    const auto before = ViewTimes;
    ASSERT_EQ(Search(p), c.found);
    if (!c.found) {
      EXPECT_EQ(ui.Messages(), std::vector<std::string>{" No further event found. "});
      EXPECT_EQ(ViewTimes, before);
      continue;
    }
    EXPECT_EQ(F4(), c.f4);
    EXPECT_EQ(F5(), c.end);
    EXPECT_EQ(TempResult.BaseLevel, 38);
    EXPECT_EQ(TempResult.MinIndex, 109);
    ASSERT_TRUE(TempAnalyseSlot(0, true));
    EXPECT_EQ(TempResult.BaseLevel, 38);
    EXPECT_DOUBLE_EQ(TempResult.Integral, c.integral);
  }
  EXPECT_NEAR(TempResult.Integral, 102.28, 0.005);
}

// The Part's rule that an event which does not end after F5 is no further
// event: the search says so and leaves cursors, level, minimum and view.
TEST_F(TempAnalysis, AnEventFoundAgainChangesNothing) {
  std::vector<double> endsFalling(200, 38.0);
  for (int i = 195; i < 200; ++i) endsFalling[i] = 38 - (i - 194);
  Load(endsFalling);
  View(10, 150);
  TTempParms p = TempParms;
  p.AsyMin = 1;
  p.Gradient = 0.01;
  ASSERT_TRUE(Search(p));
  ASSERT_EQ(F4(), 194);
  ASSERT_EQ(F5(), 199);
  ASSERT_TRUE(TempAnalyseSlot(0, true));
  // What the next search would set if it took the event again.
  TempResult.BaseLevel = 37.5;
  TempResult.EventMin = 30;
  TempResult.MinIndex = 7;
  ViewTimes[vtF1] = 20000;
  const auto times = ViewTimes;
  const TTempResult before = TempResult;
  ui.Clear();
  EXPECT_FALSE(Search(p));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{" No further event found. "});
  EXPECT_EQ(ViewTimes, times);
  EXPECT_EQ(TempResult.BaseLevel, before.BaseLevel);
  EXPECT_EQ(TempResult.EventMin, before.EventMin);
  EXPECT_EQ(TempResult.MinIndex, before.MinIndex);
  EXPECT_EQ(TempResult.Integral, before.Integral);
  EXPECT_FALSE(TempResult.EventDone) << "as after any search that finds nothing";
}

// A temperature channel that starts later than another one has a leading
// pad, which reads raw 0: -10 with the calibration of a logger whose raw 0
// is -10, 50 with a thermistor's falling calibration. Neither is a
// temperature: no walk of the analysis reads it.
TEST_F(TempAnalysis, TheLeadingPadIsNoTemperature) {
  constexpr int32_t pad = 300;
  struct Calibration {
    const char* name;
    double gain, offset;
  };
  for (const Calibration& cal :
       {Calibration{"raw 0 reads -10", kGain, -10.0}, Calibration{"raw 0 reads 50", -kGain, 50.0}}) {
    SCOPED_TRACE(cal.name);
    std::vector<double> v = WorkedExample();
    v[200] -= 0.5;  // a single drop during the recovery
    Load(v, 1000, cal.gain, cal.offset, pad);
    int32_t err = 0;
    ASSERT_EQ(SampleValue(0, 0, err), cal.offset) << "the store's read rule is kept";

    // From F5 in the pad: the drop at 400 is the first event, not the step
    // from the pad into the recording.
    View(0);
    TTempParms p = TempParms;
    p.AsyMin = 1;
    ASSERT_TRUE(Search(p));
    EXPECT_EQ(F4(), pad + 99);
    EXPECT_EQ(F5(), pad + 717);
    EXPECT_EQ(TempResult.BaseLevel, 38);
    ASSERT_TRUE(TempAnalyseSlot(0, true));
    EXPECT_EQ(TempResult.EventMin, 28);
    EXPECT_DOUBLE_EQ(TempResult.Integral, 54.0375 + 0.5 / 60);

    // A section that begins in the pad begins at the first stored sample:
    // for the integral, the minimum, the level and the marks.
    ViewTimes[vtF4] = 0;
    TempResult.MinIndex = 0;
    for (bool setLevel : {false, true}) {
      SCOPED_TRACE(setLevel ? "level set" : "level kept");
      TempResult.BaseLevel = 38;
      ASSERT_TRUE(TempAnalyseSlot(0, setLevel));
      EXPECT_EQ(TempResult.BaseLevel, 38);
      EXPECT_EQ(TempResult.EventMin, 28);
      EXPECT_DOUBLE_EQ(TempResult.Integral, 54.0375 + 0.5 / 60);
      std::vector<int32_t> marks;
      for (const TempMarkRec& m : TempMarks) marks.push_back(m.Index);
      EXPECT_EQ(marks, std::vector<int32_t>({pad + 100, pad + 200}))
          << "the fall's first step and the single drop; none where the pad ends";
    }
    double minimum = 0;
    ViewTimes[vtF5] = (pad - 1) * 1000.0;
    EXPECT_EQ(TempEventIntegral(minimum, false), 0.0) << "a section wholly in the pad holds nothing";
    EXPECT_EQ(minimum, 1.0e31);
  }
}

TEST_F(TempAnalysis, IntervalAboveThirtySecondsTestsTheOneSampleDropOnly) {
  // One sample per minute: e = 18 per sample, no 30-second look-ahead.
  struct Case {
    double drop;
    bool found;
  };
  for (const Case c : {Case{19.5, true}, Case{17.5, false}}) {
    std::vector<double> v(100, 38.0);
    for (int i = 10; i < 100; ++i) v[i] = std::min(38.0, 38 - c.drop + 0.5 * (i - 10));
    Load(v, 60000, 0.125);
    View(0);
    TempResult.BaseLevel = 0;
    ASSERT_EQ(Search(TempParms), c.found) << c.drop;
    if (!c.found) continue;
    EXPECT_EQ(F4(), 9);
    // Level 18.5 + 0.95 * 19.5 = 37.025 is reached 38 samples after the minimum.
    EXPECT_EQ(F5(), 48);
    EXPECT_EQ(TempResult.MinIndex, 10);
  }
}

TEST_F(TempAnalysis, WithoutASlopeLimitTheAsymptoteNeverEndsAnEvent) {
  Load(WorkedExample());
  TTempParms p = TempParms;
  p.AsyMin = 1;
  p.DetEndMethod = 1;
  View(10);
  ASSERT_TRUE(Search(p));
  EXPECT_EQ(F5(), 940) << "the end of the search range, D - A";
  p.DetEndMethod = 0;
  View(10);
  ASSERT_TRUE(Search(p));
  EXPECT_EQ(F5(), 717);
}

TEST_F(TempAnalysis, SecondEventEndsTheFirstOnlyAfterEightyPercent) {
  struct Case {
    const char* name;
    double partial;  // level of the partial recovery
    int partialEnd;  // its last sample
    double secondMin;
    int32_t end, minIndex;
    double eventMin;
  };
  // Fall to 28 at 109, rise by 1/32 per sample to the partial level, fall by
  // 1 per sample by 10, then rise by 1/64 per sample back to 38.
  const Case cases[] = {
      {"after 85 %: the first event ends before the second drop", 36.5, 381, 26.5, 381, 109, 28},
      {"after 50 %: the search goes on through it", 33.0, 269, 23.0, 1191, 279, 23},
  };
  for (const Case& c : cases) {
    std::vector<double> v(1300, 38.0);
    for (int i = 100; i < 1300; ++i) {
      if (i <= 109)
        v[i] = 38 - (i - 99);
      else if (i <= c.partialEnd)
        v[i] = 28 + (i - 109) / 32.0;
      else if (i <= c.partialEnd + 10)
        v[i] = c.partial - (i - c.partialEnd);
      else
        v[i] = std::min(38.0, c.secondMin + (i - c.partialEnd - 10) / 64.0);
    }
    Load(v);
    View(10);
    TTempParms p = TempParms;
    p.AsyMin = 1;
    ASSERT_TRUE(Search(p)) << c.name;
    EXPECT_EQ(F4(), 99) << c.name;
    EXPECT_EQ(F5(), c.end) << c.name;
    EXPECT_EQ(TempResult.MinIndex, c.minIndex) << c.name;
    EXPECT_EQ(TempResult.EventMin, c.eventMin) << c.name;
  }
}

TEST_F(TempAnalysis, RecoveryMarksOnePerSteepRunBelowTheBaseLevel) {
  // SEDrop 0.1 per second at 1000 ms: a mark needs a one-sample drop above 0.1.
  Load({30, 30.25, 30.5, 29.5, 28.5, 28.75, 29, 29.0625, 29, 28, 28.25, 39, 38, 38.5, 37.5, 36, 35, 36, 30});
  TempResult.BaseLevel = 37;
  ViewTimes[vtF5] = 17000;
  uint16_t count = 99;
  EXPECT_EQ(CollectRecoveryPoints(0, count), 3);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(TempMarks.size(), 3u);
  // 3: first steep step; 4 falls on without a rise; 8 drops too little;
  // 12 and 14 lie above the base level; 16 follows 15 without a rise;
  // 18 lies beyond F5.
  const TempMarkRec expected[] = {{3, 29.5}, {9, 28.0}, {15, 36.0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(TempMarks[k].Index, expected[k].Index);
    EXPECT_EQ(TempMarks[k].Value, expected[k].Value);
  }
  ViewTimes[vtF5] = 1e6;  // far beyond the recording: cut at its last sample
  EXPECT_EQ(CollectRecoveryPoints(10, count), 2);
  EXPECT_EQ(TempMarks.back().Index, 18);
  EXPECT_EQ(CollectRecoveryPoints(18, count), 0) << "emptied again";
  EXPECT_TRUE(TempMarks.empty());
}

TEST_F(TempAnalysis, IntegralCountsOnlySamplesAtOrBelowTheBaseLevel) {
  Load({9, 5, 3, 7, 2, 9}, 500);
  ViewTimes[vtF4] = 500;
  ViewTimes[vtF5] = 2000;
  struct Case {
    bool setLevel;
    double base;
    double sum;
  };
  const Case cases[] = {
      {false, 5, 0 + 2 + 3},      // 5 counts with 0, 7 not at all
      {false, 7, 2 + 4 + 0 + 5},  // a higher level gives a larger integral
      {true, 123, 0 + 2 + 3},     // the level becomes the value at F4
  };
  for (const Case& c : cases) {
    TempResult.BaseLevel = c.base;
    double minimum = 0;
    EXPECT_DOUBLE_EQ(TempEventIntegral(minimum, c.setLevel), c.sum / 60000 * 500) << c.base;
    EXPECT_EQ(minimum, 2) << "over every sample of F4..F5";
  }
  EXPECT_EQ(TempResult.BaseLevel, 5);
}

TEST_F(TempAnalysis, AnalysisSlotThroughout) {
  Load(WorkedExample());
  std::vector<uint16_t> other(1000, 5);
  StoreFixture::Fill(1, other, 1000, 1.0);
  ActiveSlot = 1;
  View(10);
  TTempParms p = TempParms;
  p.AsyMin = 1;
  bool found = true, moved = true;
  FindNextTempEvent(1, found, moved, p);
  EXPECT_FALSE(found) << "only the analysis slot is searched";
  EXPECT_EQ(ViewTimes[vtF5], 10000);
  EXPECT_FALSE(TempAnalyseSlot(1, true));
  EXPECT_FALSE(TempResult.EventDone);
  EXPECT_TRUE(shown.empty()) << "nothing stored, nothing shown";

  ASSERT_TRUE(Search(p));
  TempAnalyseSlot(0, true);
  EXPECT_DOUBLE_EQ(TempResult.Integral, 54.0375) << "from slot 0 whatever slot is active";
  double minimum = 0;
  EXPECT_DOUBLE_EQ(TempEventIntegral(minimum, false), 54.0375);
  EXPECT_EQ(minimum, 28);

  SlotPresent[0] = false;
  TempResult.EventDone = false;
  EXPECT_FALSE(TempAnalyseSlot(0, true));
  EXPECT_FALSE(TempResult.EventDone) << "a slot without a channel stores nothing";
}

// Values that would make the search stand still, find every sample or lay
// the view borders across each other are refused, naming their field.
TEST_F(TempAnalysis, ParametersOutsideTheirRangeAreRefused) {
  struct Case {
    const char* name;
    void (*set)(TTempParms&);
    int32_t sampRate;
    const char* message;
  };
  const Case cases[] = {
      {"asymptote of no minutes", [](TTempParms& p) { p.AsyMin = 0; }, 1000,
       " Asy Length must be at least 1 min."},
      {"negative asymptote", [](TTempParms& p) { p.AsyMin = -3; }, 1000,
       " Asy Length must be at least 1 min."},
      {"asymptote of no samples", [](TTempParms& p) { p.AsyMin = 1; }, 150000,
       " Asy Length too short for this channel."},
      {"gradient 0", [](TTempParms& p) { p.Gradient = 0; }, 1000, " Drop gradient must be greater than 0."},
      {"negative gradient", [](TTempParms& p) { p.Gradient = -0.3; }, 1000,
       " Drop gradient must be greater than 0."},
      {"gradient no number", [](TTempParms& p) { p.Gradient = std::nan(""); }, 1000,
       " Drop gradient must be greater than 0."},
      {"level 0", [](TTempParms& p) { p.Level = 0; }, 1000, " Level must be greater than 0 and at most 1."},
      {"level in per cent", [](TTempParms& p) { p.Level = 95; }, 1000,
       " Level must be greater than 0 and at most 1."},
      {"level no number", [](TTempParms& p) { p.Level = std::nan(""); }, 1000,
       " Level must be greater than 0 and at most 1."},
      {"window of no minutes", [](TTempParms& p) { p.WndPnts = 0; }, 1000,
       " Window size must be at least 1 min."},
      {"negative window", [](TTempParms& p) { p.WndPnts = -100; }, 1000,
       " Window size must be at least 1 min."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(WorkedExample(), c.sampRate);
    View(10);
    TempResult.EventDone = true;
    TempResult.BaseLevel = 123;
    ui.Clear();
    TTempParms p = TempParms;
    p.AsyMin = 1;
    c.set(p);
    EXPECT_EQ(TempParmsRefusal(p, c.sampRate), c.message);
    const auto before = ViewTimes;
    EXPECT_FALSE(Search(p));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(TempResult.EventDone) << "nothing changes";
    EXPECT_EQ(TempResult.BaseLevel, 123);
    EXPECT_EQ(ViewTimes, before);
  }
  TTempParms edges = TempParms;
  edges.AsyMin = 1;
  edges.Level = 1;
  edges.WndPnts = 1;
  EXPECT_EQ(TempParmsRefusal(edges, 1000), "");
  EXPECT_EQ(TempParmsRefusal(edges, 0), "") << "the channel's own limit needs its interval";
  EXPECT_EQ(TempParmsRefusal(edges, 120001), " Asy Length too short for this channel.");
  EXPECT_EQ(TempParmsRefusal(edges, 119999), "");
}

// A sharp drop by 12 from 38 within 2 s, then an exponential recovery with
// a time constant of 300 s: the level 0.95 is regained after 300 ln 20 s.
TEST_F(TempAnalysis, ExponentialRecoveryIntegratesToItsArea) {
  const double tau = 300, drop = 12;
  std::vector<double> v(3000, 38.0);
  for (int i = 1001; i < 3000; ++i)
    v[i] = i == 1001 ? 38 - drop / 2 : 38 - drop * std::exp(-(i - 1002) / tau);
  Load(v, 1000, 1.0 / 1024);
  View(0);
  TTempParms p = TempParms;
  p.AsyMin = 5;
  ASSERT_TRUE(Search(p));
  EXPECT_EQ(F4(), 1000);
  EXPECT_EQ(TempResult.MinIndex, 1002);
  EXPECT_NEAR(F5(), 1002 + tau * std::log(20.0), 1.0);
  TempAnalyseSlot(0, true);
  EXPECT_EQ(TempResult.BaseLevel, 38);
  // The area below 38 from 1002 to the end, plus what one sample per second
  // adds to it: the sample 1001, and half of the end values of the curve
  // (the sum of a smooth curve at whole seconds exceeds its integral by that).
  const double t = F5() - 1002;
  const double area = drop * tau * (1 - std::exp(-t / tau));
  const double sampling = drop / 2 + (drop + drop * std::exp(-t / tau)) / 2;
  EXPECT_NEAR(TempResult.Integral, (area + sampling) / 60, 0.02);
}

// ---- The fast end search against the literal one ----------------------------

// The end search in its plain form: one sample read at a time, the asymptote
// regression recomputed over its whole window at every step.
struct EndResult {
  int32_t end;
  double eventMin;
  int32_t minIndex;
};

EndResult LiteralEnd(const TTempParms& p, int32_t onset, double pre, double baseLevel, int32_t minIndex) {
  const FDRType& r = SlotRecs[0];
  const int64_t D = r.DataCnt, L = D - 1;
  const double e = r.SampRate * p.Gradient / 1000;
  const int64_t A = static_cast<int64_t>(std::nearbyint(p.AsyMin * 60 / (r.SampRate / 1000.0)));
  const int64_t W = static_cast<int64_t>(30 / (r.SampRate / 1000.0));
  auto val = [&](int64_t k) {
    int32_t err = 0;
    return SampleValue(static_cast<int32_t>(std::clamp<int64_t>(k, 0, L)), 0, err);
  };
  double eventMin = pre;
  if (A <= 0) return {onset, eventMin, minIndex};
  int64_t j = onset;
  double v = 0;
  bool rising = false;
  do {
    v = val(j);
    if (v < eventMin) eventMin = v, minIndex = static_cast<int32_t>(j);
    ++j;
    rising = val(j) > v && val(j + 2) > v && val(j + 4) > v && val(j + 6) > v;
  } while (!rising && j < D);
  bool asy = false, done = false;
  do {
    ++j;
    const double prev = v;
    v = val(j);
    if (j <= L && v < eventMin) eventMin = v, minIndex = static_cast<int32_t>(j);
    double m = 0, s = 0, b = 0, cc = 0;
    RangeRegression(0, static_cast<int32_t>(j), static_cast<int32_t>(std::min(j + A, L)), r.SampRate / 1000.0,
                    m, s, b, cc);
    if (s < p.AsySlope && s >= 0 && cc > 0.1) asy = true;
    if (asy && 2 * std::fabs(eventMin - m) < std::fabs(eventMin - baseLevel)) asy = false;
    const bool level = (v - eventMin) >= p.Level * (pre - eventMin);
    switch (p.DetEndMethod) {
      case 0: done = level; break;
      case 1: done = asy; break;
      case 2: done = level && asy; break;
      case 3: done = level || asy; break;
      default: done = rising; break;
    }
    if (prev - v >= e && prev - val(j + W) >= W * e &&
        std::fabs(eventMin - prev) > 0.8 * std::fabs(eventMin - baseLevel)) {
      --j;
      done = true;
    }
  } while (!done && j < D - A);
  return {static_cast<int32_t>(std::min(j, L)), eventMin, minIndex};
}

struct Found {
  bool found;
  int32_t onset, end;
  double base;
  EndResult result;
};

Found LiteralSearch(const TTempParms& p, int32_t f5, int32_t minIndex) {
  const FDRType& r = SlotRecs[0];
  const int64_t L = r.DataCnt - 1;
  const double e = r.SampRate * p.Gradient / 1000;
  const int64_t W = static_cast<int64_t>(30 / (r.SampRate / 1000.0));
  auto val = [&](int64_t k) {
    int32_t err = 0;
    return SampleValue(static_cast<int32_t>(std::clamp<int64_t>(k, 0, L)), 0, err);
  };
  const int64_t from = std::max(f5 - 1, 0);
  if (from >= L) return {false, 0, 0, 0, {}};
  int64_t i = from;
  double v = val(i), prev = v;
  bool hit = false;
  do {
    ++i;
    prev = v;
    v = val(i);
    hit = prev - v >= e && prev - val(i + W) >= W * e;
  } while (!hit && i < L);
  if (!hit) return {false, 0, 0, 0, {}};
  while (i > 0 && val(i - 1) - val(i) > 0.8 * e) --i;
  const double base = val(i);
  const EndResult end = LiteralEnd(p, static_cast<int32_t>(i), prev, base, minIndex);
  if (end.end <= f5) return {false, 0, 0, 0, {}};  // the event that ended at F5
  return {true, static_cast<int32_t>(i), end.end, base, end};
}

// Events every period samples on a noisy base line: a fall over 4 samples,
// then an exponential recovery towards recover * drop, values quantised by
// the gain.
struct Channel {
  const char* name;
  int period;
  double drop;
  double tau;
  double recover;      // fraction of the drop regained in the end
  int noise;           // raw steps of uniform noise
  double ramp;         // > 0: a linear recovery of this many value units per sample instead
  double drift = 0.3;  // amplitude of a slow wave of the base line
};

std::vector<double> MakeChannel(const Channel& c, int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-c.noise, c.noise);
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    const int k = i % c.period;
    const double base = 38 + c.drift * std::sin(i / 5000.0);
    double y = base;
    if (i >= c.period) {
      if (k < 4)
        y = base - c.drop * (k + 1) / 4;
      else if (c.ramp > 0)
        y = std::min(base - c.drop * (1 - c.recover), base - c.drop + c.ramp * (k - 3));
      else
        y = base - c.drop + c.recover * c.drop * (1 - std::exp(-(k - 3) / c.tau));
    }
    v[i] = y + 0.01 * noise(rng);
  }
  return v;
}

TEST_F(TempAnalysis, FastEndSearchMatchesTheLiteralOne) {
  const Channel channels[] = {
      {"clean", 500, 15, 100, 1.0, 0, 0},
      {"noisy", 450, 15, 120, 1.0, 2, 0},
      {"partial recovery", 500, 15, 60, 0.8, 1, 0},
      {"ramps and drifting plateaus", 420, 12, 0, 1.0, 0, 0.05},
      {"ramps and flat plateaus", 600, 12, 0, 1.0, 0, 0.05, 0.0},
      {"ramps to flat plateaus below half the drop", 600, 12, 0, 0.35, 0, 0.05, 0.0},
  };
  struct Parms {
    int32_t method, asyMin;
    double asySlope, level;
  };
  const Parms parms[] = {
      {3, 1, 0.0, 0.95}, {3, 2, 0.004, 0.95}, {3, 1, 0.02, 1.0},   {1, 2, 0.005, 0.95}, {2, 1, 0.01, 0.9},
      {1, 1, 0.01, 1.0}, {0, 1, 0.005, 0.95}, {7, 1, 0.005, 0.95}, {3, 3, 0.001, 0.99},
  };
  int events = 0;
  for (const Channel& c : channels) {
    Load(MakeChannel(c, 12000, 17), 1000, 0.01);
    for (const Parms& q : parms) {
      TTempParms p = TempParms;
      p.DetEndMethod = q.method;
      p.AsyMin = q.asyMin;
      p.AsySlope = q.asySlope;
      p.Level = q.level;
      const std::string what = std::string(c.name) + " method " + std::to_string(q.method) + " slope " +
                               std::to_string(q.asySlope) + " level " + std::to_string(q.level);
      View(0);
      TempResult.MinIndex = 0;
      for (int guard = 0; guard < 200; ++guard) {
        const int32_t from = F5();
        const Found expected = LiteralSearch(p, from, TempResult.MinIndex);
        const bool found = Search(p);
        ASSERT_EQ(found, expected.found) << what << " from " << from;
        if (!found) break;
        ++events;
        ASSERT_EQ(F4(), expected.onset) << what << " from " << from;
        ASSERT_EQ(F5(), expected.end) << what << " onset " << expected.onset;
        ASSERT_EQ(TempResult.BaseLevel, expected.base) << what;
        ASSERT_EQ(TempResult.EventMin, expected.result.eventMin) << what;
        ASSERT_EQ(TempResult.MinIndex, expected.result.minIndex) << what;
        ASSERT_GT(F5(), from) << what << ": each search moves on";
      }
    }
  }
  EXPECT_GT(events, 300);
}

TEST_F(TempAnalysis, RampAtTheSlopeLimitMatchesTheLiteralDecision) {
  // Linear recoveries whose slope is the limit itself: only the full
  // regression can tell on which side of it the fitted slope falls.
  const Channel c{"ramp", 600, 4, 0, 1.0, 0, 0.01};
  Load(MakeChannel(c, 6000, 3), 1000, 0.01);
  for (double slope : {0.01, std::nextafter(0.01, 1.0), std::nextafter(0.01, 0.0)}) {
    TTempParms p = TempParms;
    p.DetEndMethod = 1;
    p.AsyMin = 1;
    p.AsySlope = slope;
    p.Level = 1.0;
    for (int32_t onset : {600, 1200, 1800}) {
      TempResult.BaseLevel = 38;
      TempResult.MinIndex = 0;
      const EndResult expected = LiteralEnd(p, onset, 38.0, 38.0, 0);
      TempResult.MinIndex = 0;
      const int32_t end = FindTempEventEnd(MakeTempSearch(0, p), onset, 60, 38.0, slope);
      EXPECT_EQ(end, expected.end) << slope << " at " << onset;
      EXPECT_EQ(TempResult.MinIndex, expected.minIndex);
    }
  }
}

// Three drops from 38, by 10, 12 and 11, starting at the samples 100, 1100
// and 2100, each falling by 1 a sample and recovering by 1/64 a sample to
// 38; 3100 samples at 1000 ms.
std::vector<double> ThreeDrops() {
  std::vector<double> v(3100, 38.0);
  const int depths[] = {10, 12, 11};
  for (int k = 0; k < 3; ++k) {
    const int o = 99 + 1000 * k, d = depths[k];
    for (int i = o + 1; i <= o + d; ++i) v[i] = 38 - (i - o);
    for (int i = o + d + 1; i < o + d + 64 * d; ++i) v[i] = 38 - d + (i - o - d) / 64.0;
  }
  return v;
}

std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
    out.push_back(text.substr(from, at - from));
  out.push_back(text.substr(from));
  return out;
}

class TempResultFile : public TempAnalysis {
 protected:
  void SetUp() override {
    TempAnalysis::SetUp();
    Load(ThreeDrops());
    View(10);
    RecordingStart = DateTimeToMsec(1982, 1, 1, 0, 0, 0, 0);
    DateSeparator = '.';
    SampIntervalFactor = 1.0;
    AnalysisSlot = 0;
    SlotRecs[0].Caption = "Temp. Channel";
    NameOutFile[0] = dir.File("bird.ex1");
    TempParms.AsyMin = 1;
  }
  // What Write results runs: the next event, stored and written.
  bool WriteNext() {
    if (!Search(TempParms) || !TempAnalyseSlot(0, true)) return false;
    WriteTempResult();
    return true;
  }
  std::string Written() const { return dir.Read("bird.ex1"); }
  test::TempDir dir;
};

TEST_F(TempResultFile, OneLinePerWrittenEventWithItsOnsetAndTheIntegralShown) {
  std::vector<int32_t> onsets;
  while (WriteNext()) onsets.push_back(F4());
  EXPECT_EQ(onsets, (std::vector<int32_t>{99, 1099, 2099}));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{" No further event found. "});
  ASSERT_EQ(shown.size(), 3u);

  const std::vector<std::string> lines = Split(Written(), "\r\n");
  ASSERT_EQ(lines.size(), 5u) << "header, three lines and nothing after the last line end";
  EXPECT_EQ(lines[0], "Onset\t\tEnd\t\tDuration\tIntegral[min*deg]\tEventMin\tBaseLevel\tCaption");
  EXPECT_EQ(lines[1],
            "01.01.1982\t00:01:39\t01.01.1982\t00:11:57\t00:10:18:000\t   54.0375\t   28.0000\t   38.0000\t"
            "Temp. Channel");
  EXPECT_EQ(lines[4], "");
  const char* onsetTimes[] = {"00:01:39", "00:18:19", "00:34:59"};
  const char* minima[] = {"   28.0000", "   26.0000", "   27.0000"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::vector<std::string> cells = Split(lines[1 + k], "\t");
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0], "01.01.1982");
    EXPECT_EQ(cells[1], onsetTimes[k]);
    EXPECT_EQ(cells[5], FloatToStrFixed(shown[k], 10, 4)) << "the integral the result edit showed";
    EXPECT_EQ(cells[6], minima[k]);
    EXPECT_EQ(cells[7], "   38.0000");
  }
  EXPECT_NE(shown[1], shown[0]);
}

TEST_F(TempResultFile, OnlyWriteResultsWrites) {
  // Search next and the recomputations after a cursor move or a level shift.
  ASSERT_TRUE(Search(TempParms));
  TempAnalyseSlot(0, true);
  TempAnalyseSlot(0, false);
  TempEventDone();
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(NameOutFile[0]));
  // An event that is not stored has no line, written or not.
  TempResult.EventDone = false;
  WriteTempResult();
  TempEventDone();
  SlotPresent[0] = false;
  EXPECT_FALSE(TempAnalyseSlot(0, true));
  WriteTempResult();
  EXPECT_FALSE(std::filesystem::exists(NameOutFile[0]));
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(TempResultFile, OverwriteReplacesTheFileOnceThenTheEventsAppend) {
  const std::string header = kTempResultHeader;
  for (bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "overwrite");
    View(10);
    dir.Write("bird.ex1", header + "an earlier line\r\n");
    TempParms.AppendResults = append;
    ASSERT_TRUE(WriteNext());
    ASSERT_TRUE(WriteNext());
    const std::vector<std::string> lines = Split(Written(), "\r\n");
    ASSERT_EQ(lines.size(), append ? 5u : 4u);
    EXPECT_EQ(lines[0] + "\r\n", header);
    EXPECT_EQ(lines[1] == "an earlier line", append);
    EXPECT_EQ(Split(lines[lines.size() - 3], "\t")[1], "00:01:39");
    EXPECT_EQ(Split(lines[lines.size() - 2], "\t")[1], "00:18:19");
    EXPECT_TRUE(TempParms.AppendResults);
  }
}

TEST_F(TempResultFile, AFileThatCannotBeWrittenHasItsBoxAndTheEventStaysShown) {
  for (const std::string& name : {dir.File("missing/bird.ex1"), dir.File("folder.ex1")}) {
    SCOPED_TRACE(name);
    std::filesystem::create_directory(dir.path() / "folder.ex1");
    NameOutFile[0] = name;
    View(10);
    ui.Clear();
    shown.clear();
    TempParms.AppendResults = false;
    ASSERT_TRUE(WriteNext());
    ASSERT_EQ(ui.Count("io"), 1u);
    EXPECT_EQ(ui.Calls()[0].text.rfind(name + ": ", 0), 0u) << ui.Calls()[0].text;
    EXPECT_TRUE(TempResult.EventDone);
    EXPECT_EQ(F4(), 99);
    EXPECT_DOUBLE_EQ(TempResult.Integral, 54.0375);
    EXPECT_EQ(shown, std::vector<double>{TempResult.Integral});
    EXPECT_FALSE(TempParms.AppendResults) << "the overwrite is still to come";
  }
}

}  // namespace
}  // namespace qn
