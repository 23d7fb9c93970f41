// Smoothing filters, stuck samples, spikes and peaks, and value replacement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFilter.h"
#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

// Every raw sample of the slot, pad included, for whole-slot comparisons.
std::vector<uint16_t> Raws(int slot) {
  std::vector<uint16_t> out;
  for (int32_t i = 0; i < SlotRecs[slot].DataCnt; ++i) out.push_back(GetRawSample(i, slot));
  return out;
}

class Filters : public ::testing::Test {
 protected:
  // Slot 0 is rebuilt with one sample per 1000 ms, TotalDuration covers pad and stored samples,
  // and the modified flags start cleared.
  void Load(const std::vector<uint16_t>& raw, double gain = 1.0, double offset = 0.0, int32_t pad = 0) {
    SlotRecs[0] = FDRType{};
    StoreFixture::Fill(0, raw, 1000, gain, offset, pad);
    TotalDuration = 1000.0 * SlotRecs[0].DataCnt;
    ChannelModified = {false, false, false};
  }
  StoreFixture store;
  ScriptedUi ui;
};

// Modes 4 to 8 are 1-2-1, 1-2-4-10, 1-1-2-3, trimmed mean and running mean with half-width n, as
// the row names show.
TEST_F(Filters, SmoothingTable) {
  struct Case {
    const char* name;
    int32_t mode, n;
    std::vector<uint16_t> raw;
    double f4, f5;
    std::vector<uint16_t> expected;
  };
  // Doubling values, so each start value reveals which weights produced it.
  const std::vector<uint16_t> powers = {0, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120};
  // Running mean with n 5: sample 2's window runs from -3 to 7, the four positions before the
  // recording reading sample 0, giving (4 * 100 + 110 + ... + 170) / 11 = 1380 / 11, about 125.45,
  // stored as 125; at the end sample 10 reads sample 11 four times, 2100 / 11, about 190.9, stored
  // as 191.
  const Case cases[] = {
      {"1-2-1 keeps F4 and starts with a pair",
       4,
       0,
       {0, 10, 20, 30, 40, 50, 60},
       1000,
       5000,
       {0, 10, 25, 30, 40, 50, 60}},
      {"1-2-4-10 start values",
       5,
       0,
       powers,
       1000,
       6000,
       {0, 10, 30, 45, 106, 244, 488, 640, 1280, 2560, 5120}},
      {"1-1-2-3 start values",
       6,
       0,
       powers,
       1000,
       6000,
       {0, 10, 30, 46, 116, 296, 592, 640, 1280, 2560, 5120}},
      {"trimmed mean drops the first largest and smallest",
       7,
       0,
       {0, 7, 7, 1, 9, 2, 3, 4, 5, 6, 8, 8, 8},
       1000,
       6000,
       {0, 7, 4, 5, 4, 4, 4, 4, 5, 6, 8, 8, 8}},
      {"trimmed mean of equal samples",
       7,
       0,
       {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
       1000,
       8000,
       {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"running mean reads the first sample before the recording",
       8,
       5,
       {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210},
       1000,
       3000,
       {100, 110, 125, 133, 140, 150, 160, 170, 180, 190, 200, 210}},
      {"running mean reads the last sample after the recording",
       8,
       5,
       {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210},
       9000,
       12000,
       {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 191, 196}},
      {"running mean at the start: the first sample counts for the positions before it",
       8,
       2,
       {10, 40, 70, 100, 130},
       0,
       2000,
       {10, 46, 70, 100, 130}},
      {"1-2-1 at the end: the last sample counts for the one after it",
       4,
       0,
       {10, 40, 70, 100, 130},
       2000,
       4000,
       {10, 40, 70, 115, 122}},
      {"two samples are left alone", 4, 0, {1, 50, 9, 70, 3}, 1000, 2000, {1, 50, 9, 70, 3}},
      {"two samples, running mean", 8, 2, {1, 50, 9, 70, 3}, 1000, 2000, {1, 50, 9, 70, 3}},
      {"unknown mode", 9, 0, {1, 50, 9, 70, 3}, 0, 5000, {1, 50, 9, 70, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.raw);
    // The F4 sample itself stays; in the first 1-2-1 row sample 2 starts with the pair (20 + 30) /
    // 2 = 25, and at the end sample 4 reads the unsmoothed 100 before it and itself after: (100 +
    // 2 * 130 + 130) / 4 = 122.5, stored as 122.
    SmoothSection(0, c.mode, c.n, c.f4, c.f5);
    EXPECT_EQ(Raws(0), c.expected);
    // A changed slot is marked, and the trimmed mean marks it even when every value stays, as in
    // the row of equal samples.
    EXPECT_EQ(ChannelModified[0], c.raw != c.expected || c.mode == 7);
  }
}

// Every new value comes from the unsmoothed samples, also across the
// pieces a long section is worked in; behind a leading pad the section that
// begins in it begins at the first stored sample.
TEST_F(Filters, SmoothingReadsOnlyUnsmoothedSamples) {
  // A fixed seed gives the same 200000 random raws on every run.
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> dist(0, 65535);
  std::vector<uint16_t> raw(200000);
  for (auto& r : raw) r = static_cast<uint16_t>(dist(gen));
  for (const int32_t pad : {0, 700}) {
    // F5 lies nine samples before the last, so the running mean's reach of 50 crosses the end and
    // exercises the reads of the held end sample; with pad 700, F4 at 3000 falls inside the pad.
    const int32_t i1 = 3, i2 = pad + 199990;
    const int32_t count = pad + static_cast<int32_t>(raw.size());
    // Beyond either end of the recording a window reads its end sample.
    auto at = [&](int64_t p) -> int64_t {
      // Indices are shifted past the pad and clamped to the stored samples, 0 .. size - 1.
      return raw[static_cast<size_t>(std::clamp<int64_t>(p - pad, 0, static_cast<int64_t>(raw.size()) - 1))];
    };
    for (int mode = 4; mode <= 8; ++mode) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", pad " << pad);
      const int n = mode == 8 ? 50 : 0;
      Load(raw, 1.0, 0.0, pad);
      SmoothSection(0, mode, n, i1 * 1000.0, i2 * 1000.0);
      // The first changed sample follows F4, or the first stored sample when F4 lies in the pad: 4
      // without a pad, 701 with one.
      const int32_t f = std::max(i1, pad) + 1;
      for (int32_t p = 0; p < count; ++p) {
        // Outside the section a sample keeps its raw, and pad samples stay 0.
        int64_t want = p < pad ? 0 : at(p);
        // The first four section samples hold start values checked in the table test; from the
        // fifth on each result must equal its full window over the original raws, so any smoothed
        // value read back would show.
        if (p >= f + 4 && p <= i2) {
          // The weights sum to 4, 24 and 11; integer division rounds these nonnegative means down,
          // matching the table's 122 for 122.5.
          if (mode == 4) want = (at(p - 1) + 2 * at(p) + at(p + 1)) / 4;
          if (mode == 5)
            want = (at(p - 3) + 2 * at(p - 2) + 4 * at(p - 1) + 10 * at(p) + 4 * at(p + 1) + 2 * at(p + 2) +
                    at(p + 3)) /
                   24;
          if (mode == 6)
            want =
                (at(p - 3) + at(p - 2) + 2 * at(p - 1) + 3 * at(p) + 2 * at(p + 1) + at(p + 2) + at(p + 3)) /
                11;
          if (mode == 7) {
            // hi starts below and lo above every 16-bit raw, so the first sample sets both; one
            // largest and one smallest are dropped even when others tie with them, and lrint
            // rounds the mean of the remaining five.
            int64_t s = 0, hi = -1, lo = 70000;
            for (int d = -3; d <= 3; ++d)
              s += at(p + d), hi = std::max(hi, at(p + d)), lo = std::min(lo, at(p + d));
            want = std::lrint((s - hi - lo) / 5.0);
          }
          if (mode == 8) {
            // With n 50 the window holds 101 samples.
            int64_t s = 0;
            for (int d = -n; d <= n; ++d) s += at(p + d);
            want = std::lrint(s / 101.0);
          }
        } else if (p >= f && p <= i2) {
          continue;  // start values: the table above
        }
        ASSERT_EQ(GetRawSample(p, 0), want) << "sample " << p;
      }
    }
  }
}

// Shown value of sample i; the error output of SampleValue is not checked.
double Value(int slot, int32_t i) {
  int32_t err = 0;
  return SampleValue(i, slot, err);
}

// An hour of a constant 38.0 degrees (gain 0.001, offset -10: raw 48000),
// smoothed from F4 on its first sample to F5 on its last, with and without a
// leading pad of five minutes (F4 then at 0, in the pad): windows that reach
// past either end read the end sample, so no sample leaves 38.0.
TEST_F(Filters, SmoothingAWholeChannelKeepsItsLevelAtBothEnds) {
  struct Case {
    const char* name;
    int32_t mode, n, pad;
  };
  const Case cases[] = {
      {"1-2-1", 4, 0, 0},
      {"1-2-4-10", 5, 0, 0},
      {"1-1-2-3", 6, 0, 0},
      {"trimmed mean", 7, 0, 0},
      {"running mean N=5", 8, 5, 0},
      {"running mean N=50", 8, 50, 0},
      {"1-2-1 behind a pad", 4, 0, 300},
      {"1-1-2-3 behind a pad", 6, 0, 300},
      {"trimmed mean behind a pad", 7, 0, 300},
      {"running mean N=5 behind a pad", 8, 5, 300},
      {"running mean N=50 behind a pad", 8, 50, 300},
  };
  constexpr int32_t kSamples = 3600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Raw 48000 at gain 0.001 and offset -10 shows 48 - 10 = 38.0; with a pad, F4 at 0 lies inside
    // it.
    Load(std::vector<uint16_t>(kSamples, 48000), 0.001, -10.0, c.pad);
    const int32_t last = c.pad + kSamples - 1;
    SmoothSection(0, c.mode, c.n, 0.0, last * 1000.0);
    // Only the first three wrong samples are reported, so a broken end does not flood the log,
    // while wrong still counts every one.
    int wrong = 0;
    for (int32_t i = c.pad; i <= last; ++i) {
      if (std::fabs(Value(0, i) - 38.0) > 1e-9 && wrong++ < 3)
        ADD_FAILURE() << "sample " << i << " shows " << Value(0, i);
    }
    EXPECT_EQ(wrong, 0);
    // Pad samples must still be raw 0 after smoothing.
    for (int32_t i = 0; i < c.pad; ++i) ASSERT_EQ(GetRawSample(i, 0), 0) << "pad " << i;
  }
}

TEST_F(Filters, HighestAndLowest) {
  Load({100, 65535, 0, 120, 0, 65535, 7});
  // The stuck raws 65535 and 0 at samples 1 and 2 take the value before them, for sample 2 the
  // already replaced 100; samples 4 and 5 lie past F5 and keep theirs.
  ElimHighLow(0, 0, 3000);
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({100, 100, 100, 120, 0, 65535, 7}));
  Load({0, 65535, 30});  // sample 0 itself is never touched
  ElimHighLow(0, 0, 2000);
  // Sample 1 takes sample 0's raw 0 even though 0 is itself an extreme.
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({0, 0, 30}));
}

TEST_F(Filters, Spikes) {
  struct Case {
    const char* name;
    std::vector<uint16_t> raw;
    std::vector<uint16_t> expected;
  } cases[] = {
      {"neighbours agree: their halves", {10, 10, 20, 11, 11, 11}, {10, 10, 10, 11, 11, 11}},
      {"neighbours differ: the one before", {10, 10, 20, 14, 14, 14}, {10, 10, 10, 14, 14, 14}},
      {"downward spike", {30, 30, 10, 30, 30, 30}, {30, 30, 30, 30, 30, 30}},
      {"not more than the amplitude", {10, 10, 15, 10, 10, 10}, {10, 10, 15, 10, 10, 10}},
      {"a replaced sample is read as replaced", {10, 10, 20, 14, 20, 20}, {10, 10, 10, 14, 20, 20}},
      {"the last sample has no neighbour after it", {10, 10, 10, 10, 10, 40}, {10, 10, 10, 10, 10, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.raw);
    // Length 1, amplitude 5: a sample more than 5 away from both neighbours is replaced, and 15
    // among 10s, exactly 5 away, stays. In the replaced-read row, sample 3's 14 would lie 6 below
    // an unreplaced 20 before it, but it is judged against the new 10 and kept.
    ElimPeaksByAmplitude(1, 0, 5.0, 3.0, 0.0, TotalDuration);
    EXPECT_EQ(Raws(0), c.expected);
  }
}

TEST_F(Filters, Peaks) {
  struct Case {
    const char* name;
    int32_t length;
    std::vector<std::pair<int, uint16_t>> bumps;  // on a flat 100 of 40 samples
  } cases[] = {
      {"three-sample peak in the middle", 3, {{20, 200}, {21, 200}, {22, 200}}},
      {"near the start", 3, {{2, 200}, {3, 200}}},
      {"near the end", 3, {{37, 200}, {38, 200}}},
      {"a trough", 4, {{15, 20}, {16, 20}, {17, 20}}},
      {"flat stays flat", 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> raw(40, 100);
    for (auto [i, v] : c.bumps) raw[i] = v;
    Load(raw);
    // Length 3, amplitude 10: each bump, whether at the start, in the middle, at the end or as a
    // trough, must be flattened back to 100, and a flat line must stay untouched.
    ElimPeaksByAmplitude(c.length, 0, 10.0, 6.0, 0.0, TotalDuration);
    EXPECT_EQ(Raws(0), std::vector<uint16_t>(40, 100));
  }
}

TEST_F(Filters, PeakBridgedByALineBetweenItsSurroundings) {
  std::vector<uint16_t> raw(30);
  // A step from 100 to 200 at sample 15, with a two-sample peak of 500 at samples 10 and 11.
  for (int i = 0; i < 30; ++i) raw[i] = static_cast<uint16_t>(i < 15 ? 100 : 200);
  raw[10] = 500;
  raw[11] = 500;
  Load(raw);
  ElimPeaksByAmplitude(2, 0, 50.0, 30.0, 0.0, TotalDuration);
  // The quiet surroundings end at 9 and 15; the step from 100 to 200 is no peak.
  std::vector<uint16_t> want(30, 200);
  for (int i = 0; i < 10; ++i) want[i] = 100;
  // The line runs from sample 9 (100) to sample 15 (200) in six steps of about 16.67, stored
  // rounded; it also replaces samples 12 to 14, which were 100.
  const uint16_t line[] = {117, 133, 150, 167, 183};
  for (int k = 0; k < 5; ++k) want[10 + k] = line[k];
  EXPECT_EQ(Raws(0), want);
}

TEST_F(Filters, PeakLengthWhoseWindowDoesNotFitTheSlotChangesNothing) {
  // A two-sample peak on a flat 100; F4..F5 around it. A peak is judged and
  // bridged by the 2 * Length samples on either side, 4 * Length + 1 in all.
  struct Case {
    const char* name;
    int32_t length;
    int32_t samples;
    bool removed;
    int32_t pad = 0;
  } cases[] = {
      {"window of exactly the slot's samples", 10, 41, true},
      {"one sample short", 10, 40, false},
      {"longer than the slot", 10000, 41, false},
      {"1e8", 100000000, 41, false},
      {"largest whole number", 2147483647, 41, false},
      {"a window past 32 bits", 1073741824, 41, false},
      {"behind a pad: exactly the stored samples", 10, 41, true, 5},
      {"behind a pad: the pad is no sample", 10, 40, false, 5},
  };
  // Length 10 needs 4 * 10 + 1 = 41 samples, so 41 stored samples fit and 40 do not; the huge
  // lengths, one making 4 * Length exceed 32 bits, must all report no fit and leave the slot
  // alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> raw(static_cast<size_t>(c.samples), 100);
    raw[20] = raw[21] = 200;
    Load(raw, 1.0, 0.0, c.pad);
    // PeakWindowFits must agree with whether the removal happens.
    EXPECT_EQ(PeakWindowFits(0, c.length), c.removed);
    // F4 and F5 bracket the peak from two samples before it to two after, both shifted past the
    // pad.
    ElimPeaksByAmplitude(c.length, 0, 10.0, 6.0, (c.pad + 18) * 1000.0, (c.pad + 23) * 1000.0);
    // Expected slot: pad zeros, then the stored samples with the peak flattened when the window
    // fits.
    std::vector<uint16_t> want(static_cast<size_t>(c.pad), 0);
    want.insert(want.end(), raw.begin(), raw.end());
    if (c.removed) want[c.pad + 20] = want[c.pad + 21] = 100;
    EXPECT_EQ(Raws(0), want);
  }
}

// A channel that starts later than another has a leading pad (raw 0). The
// routines judge and bridge stored samples only: the first stored sample is
// the first of the section, as sample 0 is without a pad.
TEST_F(Filters, PeaksAndReplacementNextToALeadingPad) {
  struct Case {
    const char* name;
    int32_t pad;
    std::vector<uint16_t> head;  // the first stored samples; a flat 1000 follows
    // The rows use captureless lambdas, so each converts to this plain function pointer.
    void (*run)();
    std::vector<uint16_t> want;  // the head afterwards
  };
  auto flat = [](std::initializer_list<uint16_t> head) { return std::vector<uint16_t>(head); };
  // At gain 0.01, replace < 5.0 works on raw 500: the first stored 300 opens the section and is
  // not tested, the next 300 is, and the line from 300 to the following 1000 gives 650; a stuck 0
  // takes the 1000 before it, while a leading 65535 has only pad before it and stays.
  const Case cases[] = {
      {"a peak of Length 2 beside a pad of 3", 3, flat({1000, 1000, 5000, 1000}),
       [] { ElimPeaksByAmplitude(2, 0, 20.0, 12.0, 0.0, TotalDuration); }, flat({1000, 1000, 1000, 1000})},
      {"a three-sample peak of Length 5 beside a pad of 300", 300, flat({1000, 1000, 5000, 5000, 5000, 1000}),
       [] { ElimPeaksByAmplitude(5, 0, 20.0, 12.0, 0.0, TotalDuration); },
       flat({1000, 1000, 1000, 1000, 1000, 1000})},
      {"a spike on the first stored sample is not judged against the pad", 3, flat({5000, 1000, 1000}),
       [] { ElimPeaksByAmplitude(1, 0, 20.0, 12.0, 0.0, TotalDuration); }, flat({5000, 1000, 1000})},
      {"a spike after it is", 3, flat({1000, 5000, 1000}),
       [] { ElimPeaksByAmplitude(1, 0, 20.0, 12.0, 0.0, TotalDuration); }, flat({1000, 1000, 1000})},
      {"a stuck first stored sample has none before it", 2, flat({65535, 1000, 0, 1200}),
       [] { ElimHighLow(0, 0.0, TotalDuration); }, flat({65535, 1000, 1000, 1200})},
      {"replace < interpolated: the line starts on the first stored sample", 3, flat({300, 300, 1000}),
       [] { ReplaceValues(kRelLess, true, 0, 5.0, 0.0, 0.0, TotalDuration); }, flat({300, 650, 1000})},
      {"replace <: the first stored sample is the section's first", 3, flat({300, 300, 1000}),
       [] { ReplaceValues(kRelLess, false, 0, 5.0, 0.0, 0.0, TotalDuration); }, flat({300, 0, 1000})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 2000 samples of 1000 with the head copied over the start; at gain 0.01 amplitude 20 is a raw
    // difference of 2000.
    std::vector<uint16_t> raw(2000, 1000);
    std::copy(c.head.begin(), c.head.end(), raw.begin());
    Load(raw, 0.01, 0.0, c.pad);
    ScriptedUi script;
    c.run();
    std::vector<uint16_t> want(static_cast<size_t>(c.pad), 0);
    want.insert(want.end(), c.want.begin(), c.want.end());
    // Pad zeros, then the expected head, then the flat 1000 up to the full slot length.
    want.resize(static_cast<size_t>(c.pad) + raw.size(), 1000);
    EXPECT_EQ(Raws(0), want);
  }
}

// Peak removal written out as documented, each mean a fresh sum in index
// order; a walk reads the last stored sample for indices beyond it.
void LiteralPeaks(int slot, int32_t L, double A) {
  const int64_t last = SlotRecs[slot].DataCnt - 1;
  // Reads the shown value, holding the last sample for indices past the end.
  auto value = [&](int64_t q) {
    int32_t err = 0;
    return SampleValue(static_cast<int32_t>(std::min(q, last)), slot, err);
  };
  // h = L / 2 in integers; the left mean covers the L samples ending at p - h and the right one
  // the L samples starting at p + h, so for L 3 sample p compares with p - 3 .. p - 1 and p + 1 ..
  // p + 3.
  const int64_t h = L / 2;
  for (int64_t p = 1; p <= last; ++p) {
    double sl = 0.0, sr = 0.0;
    for (int64_t q = p - L - h + 1; q <= p - h; ++q) sl += value(q);
    for (int64_t q = p + h; q <= p + L + h - 1; ++q) sr += value(q);
    const double ml = sl / L, mr = sr / L, v = value(p);
    // A peak stands more than A above both means or more than A below both.
    if (!((v - ml > A && v - mr > A) || (ml - v > A && mr - v > A))) continue;
    // From 2L before p, a moves forward while samples stay within 5 % of A of the left mean; b
    // moves back from 2L after p the same way, and both then step one outward, clamped to the
    // slot.
    int64_t a = std::max<int64_t>(p - 2 * L, 0);
    while (a < p && std::fabs(value(a) - ml) < 0.05 * A) ++a;
    int64_t b = std::min<int64_t>(p + 2 * L, last);
    while (b > p && std::fabs(value(b) - mr) < 0.05 * A) --b;
    a = std::max<int64_t>(a - 1, 0);
    b = std::min<int64_t>(b + 1, last);
    // Fewer than two steps leave no sample between a and b to bridge.
    if (b - a < 2) continue;
    const double ra = GetRawSample(static_cast<int32_t>(a), slot);
    const double rb = GetRawSample(static_cast<int32_t>(b), slot);
    // Raws between a and b take the straight line, rounded by nearbyint and clamped to 16 bits;
    // later positions p read these new values.
    for (int64_t k = 1; a + k < b; ++k) {
      const double x = std::nearbyint(ra + static_cast<double>(k) * (rb - ra) / static_cast<double>(b - a));
      SetRawSample(static_cast<int32_t>(a + k), static_cast<uint16_t>(std::clamp(x, 0.0, 65535.0)), slot);
    }
  }
}

TEST_F(Filters, PeakMeansAreThoseOfFreshSums) {
  // Small noise and amplitudes of whole steps make the comparisons tie often,
  // so any mean that differs from the fresh sum in its last bit shows.
  std::mt19937 gen(20240611);
  for (const double gain : {1.0, 0.5, 0.3, 0.1}) {
    int differ = 0, cases = 0;
    for (int round = 0; round < 160; ++round) {
      const int32_t n = round % 40 == 0 ? 9000 : 150;  // the long ones pass the running sums' refresh
      const int32_t L = 2 + round % 5;
      const double A = gain * (1 + round % 3);
      std::vector<uint16_t> raw(static_cast<size_t>(n));
      std::uniform_int_distribution<int> noise(0, 3), bump(0, 30);
      // Raws 1000 to 1003, about one in 31 lifted by 6 more, so small peaks appear among near
      // ties.
      for (auto& r : raw) r = static_cast<uint16_t>(1000 + noise(gen) + (bump(gen) == 0 ? 6 : 0));
      // Slot 1 gets the same samples for the written-out version and slot 0 the routine; their
      // raws must match.
      SlotRecs[1] = FDRType{};
      StoreFixture::Fill(1, raw, 1000, gain, -7.0);
      LiteralPeaks(1, L, A);
      Load(raw, gain, -7.0);
      ElimPeaksByAmplitude(L, 0, A, 0.6 * A, 0.0, TotalDuration);
      ++cases;
      if (Raws(0) != Raws(1)) ++differ;
    }
    // Differences are counted over all rounds and reported once per gain.
    EXPECT_EQ(differ, 0) << "gain " << gain << ": " << differ << " of " << cases << " cases differ";
  }
}

TEST_F(Filters, ReplaceValues) {
  struct Case {
    const char* name;
    int32_t relation;
    bool interpolate;
    double reference, replacement;
    // In the < row with interpolation the run 4, 5 ends at 6, since an equal 5 continues it, and
    // the line from 9 to 6 gives 8 and 7; the lone 3 lies between 6 and 9, 7.5, stored as 8. A >
    // run reaching the end bridges to the held last sample, 20 to 80 over four steps: 35, 50, 65.
    std::vector<uint16_t> raw;
    double f4;  // F5 is the end of the recording
    std::vector<uint16_t> expected;
  } cases[] = {
      {"< without interpolation",
       kRelLess,
       false,
       5,
       0,
       {9, 9, 4, 5, 6, 3, 9, 9},
       1000,
       {9, 9, 0, 5, 6, 0, 9, 9}},
      {"< with interpolation: equal values continue the run",
       kRelLess,
       true,
       5,
       0,
       {9, 9, 4, 5, 6, 3, 9, 9},
       1000,
       {9, 9, 8, 7, 6, 8, 9, 9}},
      {"= with interpolation", kRelEqual, true, 7, 0, {1, 2, 7, 7, 4, 7, 6}, 0, {1, 2, 3, 3, 4, 5, 6}},
      {"> by the raw image of the replacement",
       kRelGreater,
       false,
       50,
       10,
       {10, 20, 60, 40, 70},
       0,
       {10, 20, 20, 40, 20}},
      {"a run to the end holds the last sample",
       kRelGreater,
       true,
       50,
       0,
       {10, 20, 60, 70, 80},
       0,
       {10, 20, 35, 50, 65}},
      {"the F4 sample is not tested", kRelLess, false, 5, 0, {9, 1, 1, 9}, 1000, {9, 1, 0, 9}},
      {"unknown relation", 3, false, 5, 0, {9, 1, 1, 9}, 0, {9, 1, 1, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the > row without interpolation runs at gain 0.5, its reference halved to keep the
    // threshold at raw 50, so the replacement value 10 has raw image 20.
    Load(c.raw, c.relation == kRelGreater && !c.interpolate ? 0.5 : 1.0);
    ScriptedUi script;
    ReplaceValues(c.relation, c.interpolate, 0,
                  c.reference * (c.relation == kRelGreater && !c.interpolate ? 0.5 : 1), c.replacement, c.f4,
                  TotalDuration);
    EXPECT_EQ(Raws(0), c.expected);
    // Every call shows the hourglass and then restores the default cursor.
    EXPECT_EQ(script.cursorHistory, std::vector<int>({crHourGlass, crDefault}));
  }
}

TEST_F(Filters, PeaksAndReplacementRefuseShownValuesThatAreNoLinearImage) {
  // In difference mode the raw ramp shows 0, 10, 10, ...; a polynomial shows 2x + 1.
  struct Case {
    const char* name;
    void (*run)();
  } cases[] = {
      {"replace <", [] { ReplaceValues(kRelLess, false, 0, 15.0, 0.0, 0.0, TotalDuration); }},
      {"replace = interpolated", [] { ReplaceValues(kRelEqual, true, 0, 10.0, 0.0, 0.0, TotalDuration); }},
      {"spikes", [] { ElimPeaksByAmplitude(1, 0, 1.0, 0.6, 0.0, TotalDuration); }},
      {"peaks", [] { ElimPeaksByAmplitude(3, 0, 1.0, 0.6, 0.0, TotalDuration); }},
  };
  std::vector<uint16_t> ramp(20);
  // Rises by 10 up to 90, then jumps to 200 and falls by 10 to 110.
  for (int i = 0; i < 20; ++i) ramp[i] = static_cast<uint16_t>(i < 10 ? 10 * i : 300 - 10 * i);
  for (const auto& c : cases) {
    for (int kind = 0; kind < 2; ++kind) {
      SCOPED_TRACE(std::string(c.name) + (kind == 0 ? ", difference mode" : ", polynomial"));
      Load(ramp);
      if (kind == 0) {
        SlotRecs[0].Derivation = 1;
      } else {
        SlotRecs[0].bApplyPolynom = 1;
        SlotRecs[0].Poly_A = 1.0;
        SlotRecs[0].Poly_C = 2.0;
      }
      ScriptedUi script;
      c.run();
      // Each routine must leave the raws unchanged and raise exactly one help box with
      // ErrPoly.rtf.
      EXPECT_EQ(Raws(0), ramp);
      int helps = 0;
      for (const auto& call : script.Calls()) {
        if (call.kind != "help") continue;
        ++helps;
        EXPECT_EQ(call.text, "ErrPoly.rtf");
      }
      EXPECT_EQ(helps, 1);
    }
  }
  // An identity polynomial switched on still lets them work.
  std::vector<uint16_t> raw = {9, 9, 4, 9, 9};
  Load(raw);
  SlotRecs[0].bApplyPolynom = 1;
  ScriptedUi script;
  // Reference 5 catches the 4, which becomes 0, while the 9s stay.
  ReplaceValues(kRelLess, false, 0, 5.0, 0.0, 0.0, TotalDuration);
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({9, 9, 0, 9, 9}));
}

// CompareByKind tests strictly less, strictly greater or equal and is false for an unknown kind;
// MatchesReplaceCondition is true in the shown pairs that end a run: for < a larger value, for > a
// smaller one, for = an unequal one.
TEST(ReplaceRelations, CompareAndEndOfRun) {
  EXPECT_TRUE(CompareByKind(kRelLess, 1, 2));
  EXPECT_FALSE(CompareByKind(kRelLess, 2, 2));
  EXPECT_TRUE(CompareByKind(kRelGreater, 3, 2));
  EXPECT_TRUE(CompareByKind(kRelEqual, 2, 2));
  EXPECT_FALSE(CompareByKind(7, 2, 2));
  EXPECT_FALSE(MatchesReplaceCondition(kRelLess, 2, 2));  // equal continues a "<" run
  EXPECT_TRUE(MatchesReplaceCondition(kRelLess, 3, 2));
  EXPECT_FALSE(MatchesReplaceCondition(kRelGreater, 2, 2));
  EXPECT_TRUE(MatchesReplaceCondition(kRelGreater, 1, 2));
  EXPECT_TRUE(MatchesReplaceCondition(kRelEqual, 1, 2));
  EXPECT_FALSE(MatchesReplaceCondition(kRelEqual, 2, 2));
}

}  // namespace
}  // namespace qn
