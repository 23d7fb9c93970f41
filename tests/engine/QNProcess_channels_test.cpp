// Two-channel operations, the synchronisation proposals and the running-mean overlay.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNBiChannel.h"
#include "engine/QNExtrema.h"
#include "engine/QNglobal.h"
#include "platform/Canvas.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

// Shown value of sample i in a slot, as SampleValue derives it from the raw and the calibration;
// the error code it reports is dropped.
double Value(int slot, int32_t i) {
  int32_t err = 0;
  return SampleValue(i, slot, err);
}

// Fixture for the channel tests: each test builds its slots with Load and reads them back through
// Value or GetRawSample.
class Channels : public ::testing::Test {
 protected:
  // The record is reset before filling, so nothing from an earlier case (polynomials, CoeffC,
  // Derivation) carries over. TotalDuration only grows, to the largest DataCnt times rate among
  // the slots loaded so far.
  void Load(int slot, const std::vector<uint16_t>& raw, double gain = 1.0, double offset = 0.0,
            int32_t rate = 1000, int32_t pad = 0) {
    SlotRecs[slot] = FDRType{};
    StoreFixture::Fill(slot, raw, rate, gain, offset, pad);
    TotalDuration = std::max(TotalDuration, static_cast<double>(SlotRecs[slot].DataCnt) * rate);
  }
  // Global state shared across tests is reset here; the flags cover the three slots these tests
  // use.
  void SetUp() override {
    TotalDuration = 0;
    ChannelModified = {false, false, false};
  }
  StoreFixture store;
  ScriptedUi ui;
};

// Two constants, 1.0 and 2.0 (raws 10 and 20 at gain 0.1), sum to a constant 3.0. With no range to
// spread over, the result gets gain 1024/65535 at offset 3.0, so every raw is 0.
TEST_F(Channels, AddOfTwoConstantsGetsASpanOf1024) {
  Load(0, std::vector<uint16_t>(12, 10), 0.1);
  Load(1, std::vector<uint16_t>(12, 20), 0.1);
  // The result slot starts with other raws, a CoeffC and a yOffset; the operation must clear all
  // of them.
  Load(2, std::vector<uint16_t>(12, 999), 1.0, 0.0, 1000);
  SlotRecs[2].CoeffC = 2;
  SlotRecs[2].yOffset = 5;
  BiChannelOp(biAdd, 0, 1, 2, ActiveSlot);
  EXPECT_DOUBLE_EQ(SlotRecs[2].CoeffA, 1024.0 / 65535);
  EXPECT_DOUBLE_EQ(SlotRecs[2].CoeffB, 3.0);
  EXPECT_EQ(SlotRecs[2].CoeffC, 0.0);
  EXPECT_EQ(SlotRecs[2].yOffset, 0.0);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(GetRawSample(i, 2), 0) << i;
  EXPECT_TRUE(ChannelModified[2]);
  // Only the result slot is flagged as modified; the operands are not.
  EXPECT_FALSE(ChannelModified[0] || ChannelModified[1]);
  EXPECT_EQ(SlotRecs[2].DataCnt, 12);
}

// Each case reloads slot 0 with 10, 20 … 100, slot 1 with 1 … 10 and slot 2 with a copy of slot 0.
// For differentiate, the differences are 0 at sample 0 and 10 afterwards; sample 0 then shows its
// own value, 10, which lies inside that range 0..10.
TEST_F(Channels, Operations) {
  struct Case {
    const char* name;
    int32_t op, slot1, slot2, result;
    std::vector<double> expected;  // shown values of the result afterwards
  } cases[] = {
      {"subtract into the second operand", biSubtract, 0, 1, 1, {9, 18, 27, 36, 45, 54, 63, 72, 81, 90}},
      {"abs of the difference", biAbsDiff, 1, 0, 2, {9, 18, 27, 36, 45, 54, 63, 72, 81, 90}},
      {"integrate: a running sum", biIntegrate, 2, 2, 2, {10, 30, 60, 100, 150, 210, 280, 360, 450, 550}},
      {"differentiate: sample 0 is the image of value 0",
       biDifferentiate,
       0,
       0,
       0,
       {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> a, b;
    for (int k = 1; k <= 10; ++k)
      a.push_back(static_cast<uint16_t>(10 * k)), b.push_back(static_cast<uint16_t>(k));
    Load(0, a);
    Load(1, b);
    Load(2, a);
    ChannelModified = {false, false, false};
    // Integrate and the later ops (op >= biIntegrate) work on one channel and get slot1 as the
    // last argument; the two-operand ops get 0.
    const int32_t ref = c.op >= biIntegrate ? c.slot1 : 0;
    BiChannelOp(c.op, c.slot1, c.slot2, c.result, ref);
    // Values are compared within half a raw step of the result's new gain, plus slack for
    // rounding.
    const double half = SlotRecs[c.result].CoeffA / 2 + 1e-9;
    for (int32_t i = 0; i < 10; ++i) EXPECT_NEAR(Value(c.result, i), c.expected[i], half) << i;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ChannelModified[s], s == c.result) << s;
    // When slot 0 is not the result, its raws must come out unchanged.
    if (c.result != 0) {
      for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(GetRawSample(i, 0), a[i]);
    }
  }
}

// A result slot longer than the operands is cut to their 10 samples; a shorter one keeps its 6,
// and only those are checked. Add gives 100+7i+3 = 103+7i; subtract and abs give 97+7i.
TEST_F(Channels, ResultSlotEndsWhereTheOperandsEnd) {
  struct Case {
    const char* name;
    int32_t op;
    int32_t resultCount;  // samples in the result slot before
    int32_t wantCount;
  } cases[] = {
      {"longer result slot: subtract", biSubtract, 20, 10},
      {"longer result slot: add", biAdd, 20, 10},
      {"shorter result slot keeps its length", biAbsDiff, 6, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> a, b;
    for (int k = 0; k < 10; ++k) a.push_back(static_cast<uint16_t>(100 + 7 * k)), b.push_back(3);
    Load(0, a);
    Load(1, b);
    // Raws of 60000 under gain 0.5 and offset 4 are preloaded so that any value left over would
    // show.
    Load(2, std::vector<uint16_t>(static_cast<size_t>(c.resultCount), 60000), 0.5, 4.0);
    BiChannelOp(c.op, 0, 1, 2, 0);
    ASSERT_EQ(SlotRecs[2].DataCnt, c.wantCount);
    const double half = SlotRecs[2].CoeffA / 2 + 1e-9;
    for (int32_t i = 0; i < SlotRecs[2].DataCnt; ++i) {
      const double want = c.op == biAdd ? 103 + 7 * i : 97 + 7 * i;
      EXPECT_NEAR(Value(2, i), want, half) << i;
    }
  }
}

// Raws of a calibration that show the values given.
std::vector<uint16_t> RawsOf(const std::vector<double>& v, double gain, double offset) {
  // For example, 38.0 at gain 0.001 and offset -10 gives (38+10)/0.001 = raw 48000.
  std::vector<uint16_t> out;
  for (double x : v) out.push_back(static_cast<uint16_t>(std::lround((x - offset) / gain)));
  return out;
}

// Stomach temperature over 3000 s (gain 0.001, offset -10) and depth over
// the first 2000 s only (gain 0.01): a result stored into one of its operands
// keeps that channel's own samples beyond the shorter one, at their values.
TEST_F(Channels, AResultThatIsAnOperandKeepsItsSamplesBeyondTheOther) {
  // Temperature in slot 0 is 3000 samples long and depth in slot 1 only 2000; every case stores
  // its result in slot 0.
  std::vector<double> temp(3000), depth(2000);
  for (size_t i = 0; i < temp.size(); ++i) temp[i] = 38.0 + std::sin(i / 300.0);
  for (size_t i = 0; i < depth.size(); ++i) depth[i] = 25.0 + 20.0 * std::cos(i / 150.0);
  struct Case {
    const char* name;
    int32_t op, slot1, slot2, result;  // slot 0 holds the temperature, slot 1 the depth
    double tempLevel = -1.0;           // a constant temperature instead of the wave
    double depthLevel = -1.0;
  };
  const Case cases[] = {
      {"add 1 to 2, results in 1", biAdd, 0, 1, 0},
      {"subtract 2 from 1, results in 1", biSubtract, 0, 1, 0},
      {"abs, results in 1", biAbsDiff, 0, 1, 0},
      {"subtract, results in the longer operand 2", biSubtract, 1, 0, 0},
      {"a constant sum far from the kept values", biAdd, 0, 1, 0, 38.0, 100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> t = temp, d = depth;
    // A level of -1 keeps the wave. The last case uses constants 38 and 100, so the sum 138 lies
    // far above the 38 kept after sample 2000, and the new calibration must span both.
    if (c.tempLevel >= 0) std::fill(t.begin(), t.end(), c.tempLevel);
    if (c.depthLevel >= 0) std::fill(d.begin(), d.end(), c.depthLevel);
    const int tSlot = 0, dSlot = 1;
    Load(tSlot, RawsOf(t, 0.001, -10.0), 0.001, -10.0);
    Load(dSlot, RawsOf(d, 0.01, 0.0), 0.01, 0.0);
    // Shown values are read before the operation, since it overwrites slot 0.
    std::vector<double> before(3000);
    for (int32_t i = 0; i < 3000; ++i) before[i] = Value(tSlot, i);
    std::vector<double> depthBefore(2000);
    for (int32_t i = 0; i < 2000; ++i) depthBefore[i] = Value(dSlot, i);
    ChannelModified = {false, false, false};
    BiChannelOp(c.op, c.slot1, c.slot2, c.result, 0);
    ASSERT_EQ(SlotRecs[c.result].DataCnt, 3000);
    const double half = SlotRecs[c.result].CoeffA / 2 + 1e-9;
    int wrong = 0;
    for (int32_t i = 0; i < 3000; ++i) {
      double want = before[i];
      if (i < 2000) {
        const double v1 = c.slot1 == tSlot ? before[i] : depthBefore[i];
        const double v2 = c.slot2 == tSlot ? before[i] : depthBefore[i];
        // Below 2000 the result is the op applied in the order given; slot1 may be depth, as in
        // depth minus temperature.
        want = c.op == biAdd ? v1 + v2 : (c.op == biSubtract ? v1 - v2 : std::fabs(v1 - v2));
      }
      // Only the first three wrong samples are reported, while wrong keeps counting all of them.
      if (std::fabs(Value(c.result, i) - want) > half && wrong++ < 3)
        ADD_FAILURE() << "sample " << i << " shows " << Value(c.result, i) << ", not " << want;
    }
    EXPECT_EQ(wrong, 0);
    // The depth slot keeps its 2000 samples even though the result has 3000.
    EXPECT_EQ(SlotRecs[dSlot].DataCnt, 2000);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ChannelModified[s], s == c.result) << s;
  }
}

// A light channel that started five minutes before the others leaves them a
// leading pad of 300 samples (raw 0, here -10 degrees): the operations start
// at the first stored sample, so the pad neither widens the calibration nor
// enters a running sum or a difference.
TEST_F(Channels, OperationsStartAtTheFirstStoredSample) {
  // Every slot gets 300 pad samples ahead of 3000 stored ones, so stored sample k is sample kPad +
  // k.
  constexpr int32_t kPad = 300, kStored = 3000;
  std::vector<double> ramp(kStored), ones(kStored, 1.0);
  for (int32_t i = 0; i < kStored; ++i) ramp[i] = 36.0 + i * 0.001;
  struct Case {
    const char* name;
    int32_t op, slot1, slot2, result;
    double gain, offset;       // of the result afterwards
    std::vector<double> head;  // shown values of the first stored samples afterwards
  };
  // Add: 38 + 10 = 48 everywhere, so gain 1024/65535 at offset 48. Integrate of ones runs 1 …
  // 3000, a span of 2999 from offset 1.
  const Case cases[] = {
      {"add of two constants", biAdd, 1, 2, 0, 1024.0 / 65535, 48.0, {48.0, 48.0, 48.0}},
      {"integrate a channel of ones", biIntegrate, 1, 1, 1, 2999.0 / 65535, 1.0, {1.0, 2.0, 3.0, 4.0}},
      // The first stored sample's difference is 0; it then shows the image of
      // its value, clamped to the top.
      {"differentiate a ramp of 0.001 a sample",
       biDifferentiate,
       0,
       0,
       0,
       0.001 / 65535,
       0.0,
       {0.001, 0.001, 0.001, 0.001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(0, RawsOf(ramp, 0.001, -10.0), 0.001, -10.0, 1000, kPad);
    Load(1, RawsOf(c.op == biAdd ? std::vector<double>(kStored, 38.0) : ones, 0.001, -10.0), 0.001, -10.0,
         1000, kPad);
    Load(2, RawsOf(std::vector<double>(kStored, 10.0), 0.01, 0.0), 0.01, 0.0, 1000, kPad);
    // Here the last argument is slot1 for every case, the add included.
    BiChannelOp(c.op, c.slot1, c.slot2, c.result, c.slot1);
    const FDRType& r = SlotRecs[c.result];
    EXPECT_NEAR(r.CoeffA, c.gain, c.gain * 1e-6);
    EXPECT_NEAR(r.CoeffB, c.offset, 1e-9);
    const double half = r.CoeffA / 2 + 1e-9;
    for (size_t k = 0; k < c.head.size(); ++k)
      EXPECT_NEAR(Value(c.result, kPad + static_cast<int32_t>(k)), c.head[k], half) << k;
    if (c.op == biIntegrate) {
      // The running sum of 3000 ones ends at 3000, the top of its range.
      EXPECT_NEAR(Value(c.result, kPad + kStored - 1), kStored, half);
    }
    // The pad stays counted in the result's length.
    EXPECT_EQ(r.DataCnt, kPad + kStored);
  }
}

TEST_F(Channels, DifferentiateRangeLeavesValueZeroOutside) {
  Load(0, {5, 7, 4, 10});
  BiChannelOp(biDifferentiate, 0, 0, 0, 0);
  // Range of the differences 0, 2, -3, 6; sample 0 then shows value(0) = 5.
  EXPECT_DOUBLE_EQ(SlotRecs[0].CoeffA, 9.0 / 65535);
  EXPECT_DOUBLE_EQ(SlotRecs[0].CoeffB, -3.0);
  // Worked numbers: span 9 gives gain 9/65535 at offset -3. Value 5 maps to (5+3)*65535/9 =
  // 58253.3, raw 58253; difference 2 to 5*65535/9 = 36408.3, raw 36408; -3 to 0 and 6 to 65535.
  EXPECT_EQ(GetRawSample(0, 0), 58253);
  EXPECT_EQ(GetRawSample(1, 0), 36408);
  EXPECT_EQ(GetRawSample(2, 0), 0);
  EXPECT_EQ(GetRawSample(3, 0), 65535);
}

// Raw steps of -340, 340, -180, 180, -180 and 1 show as 20, -20, -180, 180, -180 and 1, so both
// -180 and 180 occur and the offset is -180. Sample 0 is not checked.
TEST_F(Channels, CompassDifferencesWrapAt180) {
  Load(0, {350, 10, 350, 170, 350, 170, 171});
  BiChannelOp(biDiffCompass, 0, 0, 0, 0);
  const double want[] = {-180 + 0, 20, -20, -180, 180, -180, 1};
  const double half = SlotRecs[0].CoeffA / 2 + 1e-9;
  for (int32_t i = 1; i < 7; ++i) EXPECT_NEAR(Value(0, i), want[i], half) << i;
  EXPECT_DOUBLE_EQ(SlotRecs[0].CoeffB, -180.0);
}

// A result that is also an operand in difference mode: every value comes from
// the samples as they were, across the pieces the slot is worked in.
TEST_F(Channels, ResultOverItsOwnDifferenceOperand) {
  std::vector<uint16_t> raw(40000);
  std::mt19937 gen(3);
  for (auto& r : raw) r = static_cast<uint16_t>(gen() % 50);
  Load(0, raw);
  SlotRecs[0].Derivation = 1;
  // Sample 0's difference counts as 0, so the running sum at i telescopes to raw[i] minus raw[0].
  std::vector<double> want(raw.size());
  double sum = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    sum += i == 0 ? 0.0 : static_cast<double>(raw[i]) - raw[i - 1];
    want[i] = sum;
  }
  BiChannelOp(biIntegrate, 0, 0, 0, 0);
  const double gain = SlotRecs[0].CoeffA, offset = SlotRecs[0].CoeffB;
  // Each value is rebuilt from raw, gain and offset; ASSERT stops at the first mismatch so 40000
  // samples cannot flood the log.
  for (size_t i = 0; i < raw.size(); ++i)
    ASSERT_NEAR(GetRawSample(static_cast<int32_t>(i), 0) * gain + offset, want[i], gain / 2 + 1e-9) << i;
}

// Each refused case must make exactly one UI call of the given kind and text, and leave slot 2's
// first raw at 4 and its flag clear.
TEST_F(Channels, Refusals) {
  Load(0, {1, 2, 3});
  Load(1, {1, 2, 3});
  Load(2, {4, 5, 6});
  struct Case {
    const char* name;
    int32_t op, slot1, slot2, result;
    std::string kind, text;
  } cases[] = {
      {"an operand without a channel", biAdd, 0, 1, 2, "message",
       "Error. One of the channels does not exist"},
      {"a slot number out of range", biAdd, 0, 5, 2, "message", "Error. One of the channels does not exist"},
      {"a result slot out of range", biSubtract, 0, 1, -1, "message",
       "Error. One of the channels does not exist"},
      {"both with polynomials", biAdd, 0, 1, 2, "help", "ErrPoly.rtf"},
      {"intervals differ", biAdd, 0, 1, 2, "dlg", "MessageDlgPosHlp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 1 is absent only in the first case. The other refusals come from slot 5, result -1,
    // both operands applying polynomials, or slot 1's SampRate of 500.
    SlotPresent = {true, c.name != std::string("an operand without a channel"), true};
    SlotRecs[0].bApplyPolynom = SlotRecs[1].bApplyPolynom = c.kind == "help";
    SlotRecs[1].Poly_A = c.kind == "help" ? 2.0 : 0.0;
    SlotRecs[1].SampRate = c.kind == "dlg" ? 500 : 1000;
    ScriptedUi script;
    // Even with the dialog answered Yes, slot 2 must stay unchanged.
    if (c.kind == "dlg") script.Answer(mrYes);
    BiChannelOp(c.op, c.slot1, c.slot2, c.result, 0);
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].kind, c.kind);
    EXPECT_EQ(script.Calls()[0].text, c.text);
    EXPECT_EQ(GetRawSample(0, 2), 4);
    EXPECT_FALSE(ChannelModified[2]);
  }
}

// Slot 0 has 200 samples at rate 1000 and slot 1 has 500 at 400. The first UI call is always the
// prompt for two channel numbers.
TEST_F(Channels, Synchronise) {
  Load(0, std::vector<uint16_t>(200, 1), 1.0, 0.0, 1000);
  Load(1, std::vector<uint16_t>(500, 1), 1.0, 0.0, 400);
  ViewTimes[vtF4] = 100000;
  ViewTimes[vtF5] = 100500;
  struct Case {
    const char* answer;  // nullptr: cancelled
    std::string kind, text;
  } cases[] = {
      {"1 2", "dlg", "SI 1= 1005.000 or SI 1= 1000.000 or SI 2=  398.406 or SI 2=  402.000"},
      {"1", "message", "Invalid channel number"},
      {"4 1", "message", "Invalid channel number"},
      {"2 2", "message", "Channels must be different"},
      {"1 2 3", "message", " Too many channels selected"},
      {"1 3", "", ""},  // slot 3 holds no channel
      {nullptr, "", ""},
  };
  // A bad answer gets one message after the prompt; naming the empty slot 3, or cancelling, ends
  // after the prompt alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "cancel");
    SlotPresent = {true, true, false};
    ScriptedUi script;
    if (c.answer)
      script.AnswerText(c.answer);
    else
      script.AnswerCancel();
    if (c.kind == "dlg") script.Answer(mrOk);
    SynchroniseSlots();
    ASSERT_GE(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].text, "SI-adjust|Enter # of 2 channels sep. by space. Example: '1 2'| ");
    ASSERT_EQ(script.Calls().size(), c.kind.empty() ? 1u : 2u);
    if (!c.kind.empty()) {
      EXPECT_EQ(script.Calls()[1].kind, c.kind);
      EXPECT_EQ(script.Calls()[1].text, c.text);
    }
  }
  // Final case: slot 1 gets a StartTime of 5 and the channels are entered as "2 1"; the second
  // call is then the MessageDlgPosHlp dialog, answered No.
  SlotPresent = {true, true, false};
  SlotRecs[1].StartTime = 5;
  ScriptedUi script;
  script.AnswerText("2 1");
  script.Answer(mrNo);
  SynchroniseSlots();
  ASSERT_EQ(script.Calls().size(), 2u);
  EXPECT_EQ(script.Calls()[1].text, "MessageDlgPosHlp");
}

// Fixture for the running-mean overlay of slot 0 on a 100 by 100 pane. Marks are drawn on a Canvas
// and checked by redrawing the expected ones.
class Overlay : public Channels {
 protected:
  void SetUp() override {
    Channels::SetUp();
    PaneRects[0] = {0, 0, 100, 100};
  }
  // Min and Max are set after Load, since Load resets the record.
  void LoadValues(const std::vector<uint16_t>& raw) {
    Load(0, raw);
    SlotRecs[0].Min = 0;
    SlotRecs[0].Max = 100;
  }
  // The marks expected: trailing means of n samples, each drawn once more
  // (not-XOR), which restores the canvas when the overlay drew exactly them.
  void EraseExpected(Canvas& c, const std::vector<uint16_t>& raw, int n, int from, int to, double v0,
                     double v1) {
    // Mark i is the plain mean of raws i-n+1 … i, placed at i*1000; with gain 1 and offset 0 a raw
    // equals its value.
    for (int i = from; i <= to; ++i) {
      double s = 0;
      for (int k = i - n + 1; k <= i; ++k) s += raw[k];
      DrawValueMark(c, 0, 1, i * 1000.0, s / n, v0, v1, 2, 0x00FF00);
    }
  }
  // Only the low 24 bits of each pixel are compared, so the top byte does not matter.
  static bool AllWhite(const Canvas& c) {
    for (uint32_t p : c.Buffer())
      if ((p & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
  }
};

// Raws 10 + (37i mod 80) vary, so a mark drawn at a wrong place or value would stay visible.
TEST_F(Overlay, MarksStartAfterNSamples) {
  std::vector<uint16_t> raw;
  for (int i = 0; i < 30; ++i) raw.push_back(static_cast<uint16_t>(10 + (i * 37) % 80));
  LoadValues(raw);
  Canvas c(100, 100);
  DrawRunningMean(c, 0, 5, 3000, 25000, 0, 100000, 0x00FF00);
  // Something must be drawn, or the final all-white check would pass trivially.
  EXPECT_FALSE(AllWhite(c));
  EraseExpected(c, raw, 5, 6, 25, 0, 100000);  // the first mark at 6: mean of 2..6
  EXPECT_TRUE(AllWhite(c));
}

// Behind a leading pad the first mark needs as many stored samples before
// it as the first mark of a channel without one.
TEST_F(Overlay, MarksStartAfterNStoredSamplesBehindAPad) {
  constexpr int32_t kPad = 40;
  std::vector<uint16_t> raw;
  for (int i = 0; i < 60; ++i) raw.push_back(static_cast<uint16_t>(10 + (i * 37) % 80));
  Load(0, raw, 1.0, 0.0, 1000, kPad);
  SlotRecs[0].Min = 0;
  SlotRecs[0].Max = 100;
  Canvas c(100, 100);
  DrawRunningMean(c, 0, 5, 0, 90000, 0, 100000, 0x00FF00);
  EXPECT_FALSE(AllWhite(c));
  // The expected marks index a copy with 40 zeros in front, so its indices match sample numbers.
  std::vector<uint16_t> padded(kPad, 0);
  padded.insert(padded.end(), raw.begin(), raw.end());
  EraseExpected(c, padded, 5, kPad + 6, 90, 0, 100000);  // the first mark at 46: mean of 42..46
  EXPECT_TRUE(AllWhite(c));
}

// None of the three calls draws: an empty window 12000..12000, an interval of 0, and equal bounds
// 20000..20000 in the last pair.
TEST_F(Overlay, NothingForOneSampleOrNoInterval) {
  LoadValues(std::vector<uint16_t>(30, 50));
  Canvas c(100, 100);
  DrawRunningMean(c, 0, 5, 12000, 12000, 0, 100000, 0x00FF00);
  DrawRunningMean(c, 0, 0, 3000, 25000, 0, 100000, 0x00FF00);
  DrawRunningMean(c, 0, 5, 3000, 25000, 20000, 20000, 0x00FF00);
  EXPECT_TRUE(AllWhite(c));
}

// Long sections: the sliding sum gives the means summed afresh.
TEST_F(Overlay, SlidingSumOverALongSection) {
  // 20000 random raws with an interval of 300 on a 1000-pixel pane. Each expected mark is summed
  // afresh, so any drift in the overlay's sliding sum leaves pixels behind.
  std::vector<uint16_t> raw(20000);
  std::mt19937 gen(11);
  for (auto& r : raw) r = static_cast<uint16_t>(gen() % 100);
  LoadValues(raw);
  PaneRects[0] = {0, 0, 1000, 100};
  Canvas c(1000, 100);
  DrawRunningMean(c, 0, 300, 0, 1.9e7, 1e6, 1.9e7, 0x00FF00);
  EraseExpected(c, raw, 300, 1000, 19000, 1e6, 1.9e7);
  EXPECT_TRUE(AllWhite(c));
}

// A valid answer sets RunMean and draws. Text that is not a positive number sets 0 and draws
// nothing. Closing the box keeps the old interval, 7, and draws with it. The prompt always shows
// the interval held before.
TEST_F(Overlay, TheCommandKeepsTheInterval) {
  struct Case {
    const char* answer;  // nullptr: the box is closed
    int32_t before, after;
    bool marks;
  } cases[] = {
      {"5", 0, 5, true}, {"abc", 4, 0, false}, {"0", 4, 0, false}, {"-3", 4, 0, false}, {nullptr, 7, 7, true},
  };
  std::vector<uint16_t> raw;
  for (int i = 0; i < 30; ++i) raw.push_back(static_cast<uint16_t>(20 + i));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "closed");
    LoadValues(raw);
    SlotRecs[0].RunMean = c.before;
    ScriptedUi script;
    if (c.answer)
      script.AnswerText(c.answer);
    else
      script.AnswerCancel();
    Canvas canvas(100, 100);
    RunningMeanOverlay(canvas, 0, 0x00FF00, 3000, 25000, 0, 100000);
    EXPECT_EQ(SlotRecs[0].RunMean, c.after);
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].text,
              "Running mean (overlay)|Interval (0: No run. mean) |" + std::to_string(c.before));
    EXPECT_EQ(AllWhite(canvas), !c.marks);
  }
}

}  // namespace
}  // namespace qn
