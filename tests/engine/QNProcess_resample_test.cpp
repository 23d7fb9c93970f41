// Point doubling, expansion, reduction and the clock-drift correction.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNResample.h"
#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

// Reads every stored sample of the slot, from index 0 up to DataCnt, so any leading pad is part of
// the comparison.
std::vector<uint16_t> Raws(int slot) {
  std::vector<uint16_t> out;
  for (int32_t i = 0; i < SlotRecs[slot].DataCnt; ++i) out.push_back(GetRawSample(i, slot));
  return out;
}

// Keeps each SetRange and SetPosition call in order and ignores the text, so a test can check the
// announced range and the last position reached.
struct RecordingProgress : ProgressSink {
  void SetRange(int lo, int hi) override { ranges.push_back({lo, hi}); }
  void SetPosition(int p) override { positions.push_back(p); }
  void SetText(const std::string&) override {}
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions;
};

class Resample : public ::testing::Test {
 protected:
  // Clears the slot record before filling it, so nothing from an earlier case carries over.
  // TotalDuration becomes DataCnt times the interval; for example, 5 samples at 5 ms give 25. The
  // modified flags are reset so that only a successful operation can set them.
  void Load(const std::vector<uint16_t>& raw, int32_t sampRate, int32_t pad = 0, int slot = 0) {
    SlotRecs[slot] = FDRType{};
    StoreFixture::Fill(slot, raw, sampRate, 1.0, 0.0, pad);
    TotalDuration = static_cast<double>(SlotRecs[slot].DataCnt) * sampRate;
    ChannelModified = {false, false, false};
  }
  // Several tests shrink SlotCapacity, so it is restored after each test even when an assertion
  // ends the test early.
  void TearDown() override { SlotCapacity = kSlotCapacity; }
  StoreFixture store;
  ScriptedUi ui;
};

TEST(Midpoint, CurvatureCorrectionAndHalvesToEven) {
  struct Case {
    int p0, p1, p2, p3, want;
  } cases[] = {
      {0, 100, 200, 300, 150},       // a straight line: the linear midpoint
      {0, 0, 100, 300, 25},          // both second differences 100: 50 - 100 div 4
      {0, 0, 100, 100, 50},          // opposite signs summing to 0
      {0, 100, 400, 900, 200},       // the nearer-zero difference 200: 250 - 50
      {400, 900, 1600, 1600, 1265},  // opposite signs: (200 - 700) div 8 div 4 = -15
      {300, 0, 100, 10000, 0},       // the correction is limited to half the step
      {0, 10, 11, 12, 10},           // 10.5 rounds to even
      {10, 10, 13, 16, 12},          // 11.5 rounds to even
      {10, 10, 9, 8, 10},            // 9.5 rounds to even
      {10, 10, 7, 4, 8},             // 8.5 rounds to even
  };
  // The expected value is the linear midpoint of p1 and p2 less a curvature term taken from the
  // second differences at p1 and p2. For 0 0 100 300, both differences are 100, so 50 - 25 = 25.
  for (const auto& c : cases)
    EXPECT_EQ(InterpolateMidpoint(c.p0, c.p1, c.p2, c.p3), c.want)
        << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3;
  // The fraction runs from the first value towards the second. 0.5 between 0 and 1 gives 0.5,
  // which rounds to even 0, and between 0 and 3 gives 1.5, which rounds to 2. A third of the way
  // from 40 to 10 gives 40 - 10 = 30.
  EXPECT_EQ(InterpolateRaw(0, 1, 0.5), 0);
  EXPECT_EQ(InterpolateRaw(0, 3, 0.5), 2);
  EXPECT_EQ(InterpolateRaw(40, 10, 1.0 / 3), 30);
}

TEST_F(Resample, DoublePoints) {
  struct Case {
    const char* name;
    std::vector<uint16_t> raw;
    int32_t rate, pad;
    // The rows show that the point after the first sample copies the second when nothing precedes
    // it, giving 100 after 0. With a pad, it is the linear 15. The last sample is repeated.
    std::vector<uint16_t> expected;  // stored samples afterwards
  } cases[] = {
      {"straight line", {0, 100, 200, 300, 400}, 5, 0, {0, 100, 100, 150, 200, 250, 300, 350, 400, 400}},
      {"0 0 100 300", {0, 0, 100, 300, 300}, 4, 0, {0, 0, 0, 25, 100, 203, 300, 300, 300, 300}},
      {"0 100 400 900", {0, 100, 400, 900, 1600}, 4, 0, {0, 100, 100, 200, 400, 600, 900, 1265, 1600, 1600}},
      {"with a leading pad", {10, 20, 30, 40}, 4, 2, {10, 15, 20, 25, 30, 35, 40, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.raw, c.rate, c.pad);
    ScriptedUi script;
    EXPECT_TRUE(DoublePoints(0));
    // Doubling halves the interval and doubles both the pad and the total count, including the
    // pad; for example, pad 2 and 4 samples give 12.
    EXPECT_EQ(SlotRecs[0].SampRate, c.rate / 2);
    EXPECT_EQ(SlotRecs[0].CorrSmpDelay, 2 * c.pad);
    EXPECT_EQ(SlotRecs[0].DataCnt, 2 * (c.pad + static_cast<int32_t>(c.raw.size())));
    // Starting at CorrSmpDelay skips the doubled pad, so only points derived from the loaded
    // samples are compared.
    std::vector<uint16_t> stored;
    for (int32_t i = SlotRecs[0].CorrSmpDelay; i < SlotRecs[0].DataCnt; ++i)
      stored.push_back(GetRawSample(i, 0));
    EXPECT_EQ(stored, c.expected);
    EXPECT_TRUE(ChannelModified[0]);
    EXPECT_EQ(script.cursorHistory, std::vector<int>({crHourGlass, crDefault}));
  }
}

// Both operations must leave the slot strictly below capacity. Five samples doubled, or expanded
// by 2, make 10, which equals a capacity of 10 and is refused. An interval of 1 ms cannot be
// halved, and 3 ms divided by 4 would fall below 1.
TEST_F(Resample, DoublingAndExpansionRefusals) {
  struct Case {
    const char* name;
    bool expand;
    int32_t rate, factor, capacity;
    const char* message;
  } cases[] = {
      {"doubling a 1-ms slot", false, 1, 0, kSlotCapacity, "Command rejected. Sampl. int. too small."},
      {"doubling to the capacity", false, 10, 0, 10, "Not enough capacity for this operation."},
      {"expanding beyond the interval", true, 3, 4, kSlotCapacity,
       "Command rejected. Sampl. int. too small."},
      {"expanding to the capacity", true, 10, 2, 10, "Not enough capacity for this operation."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load({1, 2, 3, 4, 5}, c.rate);
    SlotCapacity = c.capacity;
    ScriptedUi script;
    EXPECT_FALSE(c.expand ? ExpandSlot(0, c.factor, nullptr) : DoublePoints(0));
    // The capacity is restored at once, so the next case starts with the full store.
    SlotCapacity = kSlotCapacity;
    EXPECT_EQ(script.Messages(), std::vector<std::string>({c.message}));
    // Every refusal leaves the samples, the interval and the modified flag as they were loaded.
    EXPECT_EQ(Raws(0), std::vector<uint16_t>({1, 2, 3, 4, 5}));
    EXPECT_EQ(SlotRecs[0].SampRate, c.rate);
    EXPECT_FALSE(ChannelModified[0]);
  }
}

TEST_F(Resample, ExpandSlot) {
  // With a factor of 3, each gap between samples gets two linear points (10, 20, 30, 40, ...), and
  // the last sample is held for the factor's extra slots.
  Load({10, 40, 70}, 9);
  RecordingProgress bar;
  EXPECT_TRUE(ExpandSlot(0, 3, &bar));
  EXPECT_EQ(SlotRecs[0].SampRate, 3);
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({10, 20, 30, 40, 50, 60, 70, 70, 70}));  // held after the last
  EXPECT_TRUE(ChannelModified[0]);
  // Here the sample count and the factor are both 3, so the range alone does not tell which of
  // them it counts.
  ASSERT_EQ(bar.ranges.size(), 1u);
  EXPECT_EQ(bar.ranges[0], std::make_pair(0, 3));
  EXPECT_EQ(bar.positions.back(), 3);

  Load({0, 1, 4, 7}, 10);
  EXPECT_TRUE(ExpandSlot(0, 2, nullptr));
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({0, 0, 1, 3, 4, 6, 7, 7}));  // halves to even
  EXPECT_EQ(SlotRecs[0].SampRate, 5);

  Load({10, 40, 70}, 10);  // 10 ms by 3 gives 3 ms
  EXPECT_TRUE(ExpandSlot(0, 3, nullptr));
  EXPECT_EQ(SlotRecs[0].SampRate, 3);

  // A factor of 1 or below reports success but changes nothing, and does not mark the slot.
  Load({1, 2, 3}, 10);
  EXPECT_TRUE(ExpandSlot(0, 1, nullptr));
  EXPECT_TRUE(ExpandSlot(0, -4, nullptr));
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({1, 2, 3}));
  EXPECT_EQ(SlotRecs[0].SampRate, 10);
  EXPECT_FALSE(ChannelModified[0]);
}

// A leading pad keeps its length in time, so the samples stay where they were.
TEST_F(Resample, PadKeepsTheSamplesInTime) {
  const std::vector<uint16_t> raw = {100, 200, 300, 400, 500, 600};
  // Pad 3 at 12 ms, expanded by 4, gives 3 ms per sample and a pad of 12. The pad keeps its 36 ms.
  Load(raw, 12, 3);
  ASSERT_TRUE(ExpandSlot(0, 4, nullptr));
  EXPECT_EQ(SlotRecs[0].CorrSmpDelay, 12);
  // Sample k was at time (3 + k) * 12 ms. At 3 ms per sample that is index 4 * (3 + k); for
  // example, k = 0 lands at 12.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(GetRawSample((3 + k) * 12 / 3, 0), raw[k]) << k;
  // Reducing by the same factor restores the interval, the pad of 3 and the count of 9. Each
  // original sample is back at its index.
  ReduceSlot(0, 4);
  EXPECT_EQ(SlotRecs[0].SampRate, 12);
  EXPECT_EQ(SlotRecs[0].CorrSmpDelay, 3);
  EXPECT_EQ(SlotRecs[0].DataCnt, 9);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(GetRawSample(3 + k, 0), raw[k]) << k;
}

TEST_F(Resample, ReduceSlot) {
  std::vector<uint16_t> ten;
  for (int k = 0; k < 10; ++k) ten.push_back(static_cast<uint16_t>(100 + k));
  Load(ten, 7);
  // Every third sample from index 0 is kept, 10 div 3 = 3 of them, so 109 is dropped. The interval
  // becomes 7 * 3 = 21.
  ReduceSlot(0, 3);
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({100, 103, 106}));
  EXPECT_EQ(SlotRecs[0].SampRate, 21);
  EXPECT_TRUE(ChannelModified[0]);

  struct Case {
    const char* name;
    int32_t factor, rate;
    bool present;
    const char* message;
  } refused[] = {
      {"factor 1", 1, 7, true, nullptr},
      {"slot not present", 3, 7, false, nullptr},
      {"factor 0", 0, 7, true, "Command rejected. Invalid factor."},
      {"negative factor", -2, 7, true, "Command rejected. Invalid factor."},
      {"factor of the sample count", 10, 7, true, "Command rejected. Invalid factor."},
      {"interval would overflow", 3, 1000000000, true, "Command rejected. Invalid factor."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    Load(ten, c.rate);
    // Presence is restored right after the call, so the slot can still be read back.
    SlotPresent[0] = c.present;
    ScriptedUi script;
    ReduceSlot(0, c.factor);
    SlotPresent[0] = true;
    EXPECT_EQ(Raws(0), ten);
    EXPECT_EQ(SlotRecs[0].SampRate, c.rate);
    EXPECT_FALSE(ChannelModified[0]);
    EXPECT_EQ(script.Messages(),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

TEST_F(Resample, ShiftsAndCounts) {
  Load({1, 2, 3, 4, 5, 6, 7, 8}, 10);
  // The left shift goes upwards, so overlapping moves read each source before it is overwritten.
  // Here indices 2 to 4 receive 5, 6, 7, and 5 and 6 keep 6, 7.
  ShiftSamplesLeft(0, 4, 6, 2);  // raw[p - 2] := raw[p], p = 4..6
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({1, 2, 5, 6, 7, 6, 7, 8}));
  // The right shift goes from the high end down, for the same reason.
  ShiftSamplesRight(0, 0, 2, 3);  // raw[p + 3] := raw[p], p = 2 down to 0
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({1, 2, 5, 1, 2, 5, 7, 8}));
  ShiftSamplesLeft(0, 7, 5, 1);   // at least one step: p = 7
  ShiftSamplesRight(0, 3, 1, 1);  // at least one step: p = 1
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({1, 2, 2, 1, 2, 5, 8, 8}));

  // Growing by 4 gives 12 samples at 10 ms, so TotalDuration rises from 100 to 120. Shrinking to 6
  // leaves it at 120.
  TotalDuration = 100;
  GrowSlot(0, 4);
  EXPECT_EQ(SlotRecs[0].DataCnt, 12);
  EXPECT_EQ(TotalDuration, 120.0);
  ShrinkSlot(0, 6);
  EXPECT_EQ(SlotRecs[0].DataCnt, 6);
  EXPECT_EQ(TotalDuration, 120.0);  // never shrinks
}

// A smooth curve, so that the corrected slot can be compared with the
// original read at the stretched or squeezed times.
std::vector<uint16_t> Wave(int n) {
  std::vector<uint16_t> out(n);
  for (int i = 0; i < n; ++i)
    out[i] = static_cast<uint16_t>(std::lround(30000 + 20000 * std::sin(2 * std::numbers::pi * i / 5000.0)));
  return out;
}

TEST_F(Resample, ClockDriftOfOneDay) {
  struct Case {
    const char* name;
    int32_t seconds;
    bool ahead;
    const char* confirmation;
    int32_t count;
  } cases[] = {
      {"10 s ahead", 10, true, "Cut 6 msec\r\nevery 1 minutes", 86390},
      {"10 s back", 10, false, "Insert 6 msec\r\nevery 1 minutes", 86410},
      {"60 s ahead", 60, true, "Cut 6 msec\r\nevery 0 minutes", 86340},
  };
  // 86400 samples at 1000 ms make one day. 10 s of drift is then 10 whole samples cut or inserted,
  // giving 86390 or 86410.
  const std::vector<uint16_t> wave = Wave(86400);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(wave, 1000);
    ScriptedUi script;
    script.Answer(mrOk);
    RecordingProgress bar;
    CorrectClockDrift(0, 0, c.seconds, &bar, c.ahead, 0);
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].text, c.confirmation);
    EXPECT_EQ(SlotRecs[0].DataCnt, c.count);
    EXPECT_EQ(SlotRecs[0].SampRate, 1000);
    EXPECT_EQ(SlotRecs[0].CorrSmpDelay, 0);
    // TotalDuration only grows: inserting makes it 86410 * 1000 = 86,410,000 ms, while cutting
    // keeps the day's 86,400,000.
    EXPECT_EQ(TotalDuration, std::max(86400000.0, 1000.0 * c.count));
    EXPECT_TRUE(ChannelModified[0]);
    // Sample j now shows the curve at the time j * 86400 / count of the original.
    int worst = 0;
    for (int32_t j = 0; j < c.count; ++j) {
      // The recording is squeezed or stretched evenly; for example, with 86390 samples, sample
      // 86389 shows the original at about 86399.
      const double x = j * 86400.0 / c.count;
      const double want = 30000 + 20000 * std::sin(2 * std::numbers::pi * x / 5000.0);
      worst = std::max(worst, static_cast<int>(std::fabs(GetRawSample(j, 0) - want)));
    }
    EXPECT_LT(worst, 40);  // one sample of drift would be 25 per sample of the curve's slope
    // The last announced range ends at 1510 for 10 s and 9060 for 60 s.
    EXPECT_EQ(bar.ranges.back().second, c.seconds * 151);
  }
}

TEST_F(Resample, ClockDriftRefusals) {
  struct Case {
    const char* name;
    int32_t n, rate, hours, minutes, seconds;
    bool ahead;
    std::string message;
  } cases[] = {
      {"drift longer than the recording in ms", 3600, 1000, 0, 0, 10, true,
       " Operation rejected.\r\n Adjust the original sampling rate (in the start menu)\r\n in order to "
       "correct for "
       "clock drift."},
      {"beyond 32-bit milliseconds", 3600, 1000, 600, 0, 0, true, " Too large"},
      {"over 2e9 samples", 3600, 1, 556, 0, 0, false, " Too large"},
      {"negative drift", 3600, 1000, 0, 0, -5, true, " Negative drift"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Wave(c.n), c.rate);
    ScriptedUi script;
    CorrectClockDrift(c.hours, c.minutes, c.seconds, nullptr, c.ahead, 0);
    EXPECT_EQ(script.Messages(), std::vector<std::string>({c.message}));
    EXPECT_EQ(SlotRecs[0].DataCnt, c.n);
    EXPECT_FALSE(ChannelModified[0]);
  }
  Load(Wave(86400), 1000);
  ScriptedUi script;
  // Cancelling the confirmation leaves the count, the interval and the flag untouched.
  script.Answer(mrCancel);
  CorrectClockDrift(0, 0, 10, nullptr, true, 0);
  EXPECT_EQ(SlotRecs[0].DataCnt, 86400);
  EXPECT_EQ(SlotRecs[0].SampRate, 1000);
  EXPECT_FALSE(ChannelModified[0]);
}

TEST_F(Resample, ZeroDriftKeepsEverySampleAndMarksTheSlot) {
  for (bool ahead : {true, false}) {
    SCOPED_TRACE(ahead);
    const std::vector<uint16_t> raw = Wave(3000);
    Load(raw, 40);
    ScriptedUi script;
    script.Answer(mrOk);
    // Even with nothing to move, a confirmed correction rewrites the slot and marks it modified.
    CorrectClockDrift(0, 0, 0, nullptr, ahead, 0);
    EXPECT_EQ(Raws(0), raw);
    EXPECT_EQ(SlotRecs[0].SampRate, 40);
    EXPECT_TRUE(ChannelModified[0]);
  }
}

// One millisecond per sample: no expansion, whole samples go or are copied.
TEST_F(Resample, ClockDriftWithoutExpansion) {
  std::vector<uint16_t> raw(2500);
  for (int i = 0; i < 2500; ++i) raw[i] = static_cast<uint16_t>(i);
  // One second at 1 ms per sample is 1000 samples, spread over blocks of 2500 div 1001 = 2
  // samples.
  const int32_t step = 2500 / 1001;  // 2

  Load(raw, 1);
  ui.Answer(mrOk);
  CorrectClockDrift(0, 0, 1, nullptr, true, 0);
  std::vector<uint16_t> cut;
  for (int i = 0; i < 2500; ++i)
    if (!((i + 1) % step == 0 && (i + 1) / step <= 1000)) cut.push_back(raw[i]);  // each block's last goes
  EXPECT_EQ(Raws(0), cut);
  EXPECT_EQ(ui.Calls().back().text, "Cut 1 msec\r\nevery 0 minutes");

  Load(raw, 1);
  ui.Answer(mrOk);
  CorrectClockDrift(0, 0, 1, nullptr, false, 0);
  std::vector<uint16_t> inserted;
  for (int i = 0; i < 2500; ++i) {
    inserted.push_back(raw[i]);
    // Each block boundary gets a copy: of the sample after it, and at the
    // first boundary (block 0 does not move) of the sample before it.
    if (i == step - 1 || (i % step == 0 && i / step >= 2 && i / step <= 1000)) inserted.push_back(raw[i]);
  }
  EXPECT_EQ(Raws(0), inserted);
}

TEST_F(Resample, InsertionThatCannotFitTheStore) {
  std::vector<uint16_t> raw(2500, 7);
  Load(raw, 1);
  // 1000 insertions into 2500 samples need 3500, more than 2600. The message comes before any
  // confirmation, so no answer is scripted.
  SlotCapacity = 2600;
  CorrectClockDrift(0, 0, 1, nullptr, false, 0);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>({"Not enough capacity for this operation."}));
  EXPECT_EQ(SlotRecs[0].DataCnt, 2500);

  // Drift 0 back on a slot whose factor would fill the store exactly: the
  // expansion refuses after the confirmation.
  Load(Wave(100), 1000);
  SlotCapacity = 1000;
  // Dropping the earlier message means the two calls checked below belong to this correction only.
  ui.Clear();
  ui.Answer(mrOk);
  CorrectClockDrift(0, 0, 0, nullptr, false, 0);
  EXPECT_EQ(Raws(0), Wave(100));
  ASSERT_EQ(ui.Calls().size(), 2u);
  EXPECT_EQ(ui.Calls()[0].text, "Insert 100 msec\r\nevery 2 minutes");
  EXPECT_EQ(ui.Calls()[1].text, "Not enough capacity for this operation.");
  EXPECT_FALSE(ChannelModified[0]);
}

// Fault: with the expanded slot at the store's capacity a smaller factor was
// used and the correction carried on. The factor is (capacity + room for
// insertions) div the sample count; the expansion refuses to fill the store,
// after the confirmation; a factor of 1 expands nothing and may cut a full
// slot; inserted samples that do not fit take a smaller factor, or with none
// left the capacity message before anything is asked.
TEST_F(Resample, ClockDriftAtTheEdgeOfTheCapacity) {
  const char* const kCapacity = "Not enough capacity for this operation.";
  struct Case {
    const char* name;
    int32_t capacity, n, rate, seconds;
    bool ahead;
    const char* confirmation;  // nullptr: none asked
    const char* message;       // after it, nullptr: none
    int32_t count;             // samples at the end
  } cases[] = {
      {"16,384 s, 10 s ahead: 800 times fills the store", kSlotCapacity, 16384, 1000, 10, true,
       "Cut 1 msec\r\nevery 0 minutes", kCapacity, 16384},
      {"ahead, factor 10 fills the store", 20000, 2000, 10, 1, true, "Cut 1 msec\r\nevery 0 minutes",
       kCapacity, 2000},
      {"ahead, one sample of room more", 20001, 2000, 10, 1, true, "Cut 1 msec\r\nevery 0 minutes", nullptr,
       1900},
      {"ahead, one sample of room less: factor 9", 19999, 2000, 10, 1, true, "Cut 1 msec\r\nevery 0 minutes",
       nullptr, 1900},
      {"ahead, a full slot: factor 1 cuts whole samples", 2000, 2000, 1, 1, true,
       "Cut 1 msec\r\nevery 0 minutes", nullptr, 1000},
      {"back, factor 10 fills the store", 20000, 2000, 10, 1, false, "Insert 1 msec\r\nevery 0 minutes",
       kCapacity, 2000},
      {"back, the insertions need the last sample of room: factor 9", 21000, 2000, 10, 1, false,
       "Insert 1 msec\r\nevery 0 minutes", nullptr, 2100},
      {"back, room for the insertions", 21001, 2000, 10, 1, false, "Insert 1 msec\r\nevery 0 minutes",
       nullptr, 2100},
      {"back, a full slot: no room to insert", 2000, 2000, 1, 1, false, nullptr, kCapacity, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint16_t> raw = Wave(c.n);
    Load(raw, c.rate);
    SlotCapacity = c.capacity;
    ScriptedUi script;
    if (c.confirmation) script.Answer(mrOk);
    CorrectClockDrift(0, 0, c.seconds, nullptr, c.ahead, 0);
    std::vector<std::string> shown;
    for (const auto& call : script.Calls()) shown.push_back(call.text);
    std::vector<std::string> want;
    if (c.confirmation) want.push_back(c.confirmation);
    if (c.message) want.push_back(c.message);
    EXPECT_EQ(shown, want);
    EXPECT_FALSE(script.AnswersLeft());
    EXPECT_EQ(SlotRecs[0].DataCnt, c.count);
    // The interval and the pad end as loaded, so any expansion used along the way has been reduced
    // back.
    EXPECT_EQ(SlotRecs[0].SampRate, c.rate);
    EXPECT_EQ(SlotRecs[0].CorrSmpDelay, 0);
    // A refusal must leave the loaded samples and an unmarked slot. After a correction, only the
    // count and the flag are checked.
    if (c.message) {
      EXPECT_EQ(Raws(0), raw);
      EXPECT_FALSE(ChannelModified[0]);
    } else {
      EXPECT_TRUE(ChannelModified[0]);
    }
    SlotCapacity = kSlotCapacity;
  }
}

}  // namespace
}  // namespace qn
