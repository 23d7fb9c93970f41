/*
 * Tests the dialog-backed process commands. Each Run function takes the dialog's field texts and a
 * decimal separator. It parses and range-checks every field, and only then changes samples in the
 * shared engine state (SlotRecs, ChannelModified, BiChannelArgs, BiChannelColours). The scripted
 * UI queues answers and records each box, so tests can count conversion errors and read messages.
 * Every test checks both sides: a refusal leaves the raw words and ChannelModified as they were,
 * and an accepted run changes exactly the expected samples.
 */
#include "graph/core/ProcessCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

// Collects every stored raw word up to DataCnt, so one equality compares a whole channel before
// and after a command.
std::vector<uint16_t> Raw(int slot) {
  std::vector<uint16_t> v;
  for (int i = 0; i < SlotRecs[slot].DataCnt; ++i) v.push_back(GetRawSample(i, slot));
  return v;
}

// Reads the value as displayed, scale and polynom included; SampleValue's error code is dropped,
// so callers rely on the slot being valid.
double Shown(int slot, int i) {
  int32_t err = 0;
  return SampleValue(i, slot, err);
}

class ProcessCommands : public ::testing::Test {
 protected:
  // Each test starts from the same three filled slots, one-based captions, section and bi-channel
  // defaults, so no test depends on another's leftovers.
  void SetUp() override {
    // 100-ms slots of 20 samples; the working section is samples 2 .. 15.
    const std::vector<uint16_t> flat(20, 100);
    // 20 samples at 100 ms fill 2000 ms, which is the TotalDuration set below.
    for (int s = 0; s < 3; ++s) test::StoreFixture::Fill(s, flat, 100);
    SlotRecs[0].Caption = "Temp. Channel";
    SlotRecs[1].Caption = "Depth";
    TotalDuration = 2000.0;
    ActiveSlot = 0;
    // F4 at 200 ms and F5 at 1500 ms divide by the 100-ms interval to sample indices 2 and 15.
    ViewTimes[vtF4] = 200.0;
    ViewTimes[vtF5] = 1500.0;
    BiChannelMode = 2;
    // Zero-based slots; BiChannelFieldsNow shows them one-based as "1", "2", "2", and refusal
    // tests expect this exact triple to survive.
    BiChannelArgs = {0, 1, 1};
    BiChannelColours = {};
  }
  // Fill writes into the storage held here, and ui replays the queued answers that Messages, Count
  // and Calls later report.
  test::StoreFixture store;
  test::ScriptedUi ui;
};

TEST_F(ProcessCommands, PeaksByAmplitudeUseTheAbsoluteAmplitudeInsideTheSection) {
  // The spike is 20 over a flat 100, so an amplitude of 5 catches it with either sign; sample 17
  // lies past index 15 and must keep its 120.
  for (const char* ampl : {"5", "-5"}) {
    SCOPED_TRACE(ampl);
    // Cleared each pass, because the first pass already sets the flag; the samples are also
    // re-spiked, since the first pass flattened sample 6.
    ChannelModified = {};
    SetRawSample(6, 120, 0);   // a spike inside F4..F5
    SetRawSample(17, 120, 0);  // one outside
    ElimPeaksFields f;
    f.Ampl = ampl;
    EXPECT_TRUE(RunElimPeaks(f, '.'));
    EXPECT_EQ(GetRawSample(6, 0), 100);
    EXPECT_EQ(GetRawSample(17, 0), 120);
    EXPECT_TRUE(ChannelModified[0]);
  }
}

// A channel that starts five minutes after another has a leading pad of 300
// samples; the pad is no sample a peak's surroundings could use, so a Length
// whose window needs more than the 40 stored samples is refused, whatever the
// pad adds to the sample count.
TEST_F(ProcessCommands, APeakLengthIsMeasuredAgainstTheStoredSamplesBehindAPad) {
  std::vector<uint16_t> stored(40, 100);
  stored[20] = stored[21] = 200;
  // Interval 1000 ms, gain 1, offset 0 and a pad of 300: stored sample k appears at index 300 + k,
  // and 340 samples give the 340000 ms below.
  test::StoreFixture::Fill(0, stored, 1000, 1.0, 0.0, 300);
  TotalDuration = 340000.0;
  ViewTimes[vtF4] = 0.0;
  ViewTimes[vtF5] = TotalDuration;
  struct Case {
    const char* length;
    const char* message;  // nullptr: runs
  };
  // With a window of 4 * Length + 1, Length 9 needs 37 of the 40 stored samples and Length 10
  // needs 41. Length 75 needs 301, which the padded count of 340 would allow but the stored
  // samples do not.
  const Case cases[] = {{"10", kPeakLengthTooLarge}, {"75", kPeakLengthTooLarge}, {"9", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ui.Clear();
    ChannelModified = {};
    const auto before = Raw(0);
    ElimPeaksFields f;
    f.Length = c.length;
    f.Ampl = "10";
    // Success must match the absence of a message exactly, so an accepted run may show no box at
    // all.
    EXPECT_EQ(RunElimPeaks(f, '.'), c.message == nullptr);
    EXPECT_EQ(ui.Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(ChannelModified[0], c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(Raw(0), before);
    } else {
      // Stored samples 20 and 21 sit at indices 320 and 321 behind the pad; Length 9 spans the
      // two-sample peak and flattens both to 100.
      EXPECT_EQ(GetRawSample(320, 0), 100);
      EXPECT_EQ(GetRawSample(321, 0), 100);
    }
  }
}

TEST_F(ProcessCommands, ReplaceValuesTakesRelationAndReplacement) {
  // Sample 4 at 3 fails the relation and must stay; sample 5 at 200 exceeds 150 and becomes 7.
  // Both lie inside section 2..15.
  SetRawSample(4, 3, 0);
  SetRawSample(5, 200, 0);
  ElimPeaksFields f;
  f.kind = ElimPeaksKind::ReplaceValues;
  f.Relator = 1;  // ">"
  f.SmallVal = "150";
  f.ReplBy = "7";
  EXPECT_TRUE(RunElimPeaks(f, '.'));
  EXPECT_EQ(GetRawSample(4, 0), 3);
  EXPECT_EQ(GetRawSample(5, 0), 7);
}

TEST_F(ProcessCommands, AFieldThatIsNoNumberChangesNothing) {
  struct Case {
    ElimPeaksKind kind;
    const char *ampl, *length, *small, *repl;
  } cases[] = {
      {ElimPeaksKind::UserDefined, "x", "1", "5", "0"},
      {ElimPeaksKind::UserDefined, "5", "1.5", "5", "0"},
      {ElimPeaksKind::ReplaceValues, "5", "1", "", "0"},
      {ElimPeaksKind::ReplaceValues, "5", "1", "5", "0,5"},
  };
  // A spike inside the section means an accepted run would change something, so "unchanged" really
  // shows the refusal.
  SetRawSample(6, 120, 0);
  const auto before = Raw(0);
  for (const Case& c : cases) {
    ui.Clear();
    ChannelModified = {};
    // Fields follow the order kind, Ampl, Length, SmallVal, ReplBy. In each case exactly one of
    // them is no number: text, a fraction for an integer field, empty, or a comma under the '.'
    // separator.
    ElimPeaksFields f{c.kind, c.ampl, c.length, c.small, c.repl, 0, false};
    EXPECT_FALSE(RunElimPeaks(f, '.'));
    // One conversion box per run; the first bad field stops the command before any other check.
    EXPECT_EQ(ui.Count("convert"), 1u);
    EXPECT_FALSE(ChannelModified[0]);
    EXPECT_EQ(Raw(0), before);
  }
}

// A Length of no peak would mark an unchanged channel modified; one whose
// window does not fit would bridge far outside the section.
TEST_F(ProcessCommands, APeakLengthOutsideItsRangeIsRefusedBeforeAnythingChanges) {
  // The slots hold 20 samples: a window of 4 * Length + 1 fits up to Length 4.
  SetRawSample(6, 120, 0);
  SetRawSample(7, 120, 0);
  const auto before = Raw(0);
  struct Case {
    const char* length;
    const char* message;
  };
  // Both int32 extremes are included so each range check is exercised at the ends. Length 5
  // already needs 21 samples in a 20-sample slot.
  const Case cases[] = {{"0", kPeakLengthTooSmall},           {"-1", kPeakLengthTooSmall},
                        {"-2147483648", kPeakLengthTooSmall}, {"5", kPeakLengthTooLarge},
                        {"10000", kPeakLengthTooLarge},       {"100000000", kPeakLengthTooLarge},
                        {"2147483647", kPeakLengthTooLarge}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ui.Clear();
    ChannelModified = {};
    ElimPeaksFields f;
    f.Length = c.length;
    EXPECT_FALSE(RunElimPeaks(f, '.'));
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
    EXPECT_FALSE(ChannelModified[0]);
    EXPECT_EQ(Raw(0), before);
  }
  ui.Clear();
  ElimPeaksFields f;
  // Length 4 needs 17 samples, which fit in 20; the spike at 6 and 7 is bridged back to 100 with
  // no message.
  f.Length = "4";
  EXPECT_TRUE(RunElimPeaks(f, '.'));
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_EQ(GetRawSample(6, 0), 100);
  EXPECT_EQ(GetRawSample(7, 0), 100);
}

TEST_F(ProcessCommands, BiChannelRunsTheModeOnTheThreeSlots) {
  test::StoreFixture::Fill(0, std::vector<uint16_t>(20, 30), 100);
  test::StoreFixture::Fill(1, std::vector<uint16_t>(20, 12), 100);
  BiChannelMode = 2;
  // Mode 2 with the fixture arguments {0, 1, 1} shows the one-based texts "1", "2", "2".
  BiChannelFields f = BiChannelFieldsNow('.');
  EXPECT_EQ(f.Chnl1, "1");
  EXPECT_EQ(f.Chnl2, "2");
  EXPECT_EQ(f.ChnlResult, "2");
  f.ChnlResult = "3";
  // The result text "3" is stored zero-based as slot 2; in mode 2 the flat 30 and 12 give 42, and
  // operand slot 0 keeps its 30s.
  EXPECT_TRUE(RunBiChannel(f, '.'));
  EXPECT_EQ(BiChannelArgs, (std::array<int32_t, 3>{0, 1, 2}));
  EXPECT_NEAR(Shown(2, 10), 42.0, 1e-6);
  EXPECT_TRUE(ChannelModified[2]);
  EXPECT_EQ(Raw(0), std::vector<uint16_t>(20, 30));

  BiChannelMode = 1;
  // The same fields in mode 1 give 30 - 12 = 18 in slot 2.
  EXPECT_TRUE(RunBiChannel(f, '.'));
  EXPECT_NEAR(Shown(2, 10), 18.0, 1e-6);
}

// "Add Channel Nr 1 to Channel Nr 2, store results in channel Nr 1" with a
// temperature of 3000 samples (gain 0.001, offset -10) and a depth that ends
// after 2000 (gain 0.01): channel 1 keeps its count, the sums where both
// have samples and its own temperatures after that; a third channel as the
// result ends with the shorter operand, as before.
TEST_F(ProcessCommands, BiChannelIntoTheLongerOperandKeepsItsOwnSamplesBeyondTheOther) {
  std::vector<uint16_t> temp(3000), depth(2000);
  // Gain 0.001 and offset -10 turn raw 47000..48999 into shown values of 37 to just under 39.
  for (int i = 0; i < 3000; ++i) temp[i] = static_cast<uint16_t>(47000 + (i * 37) % 2000);  // 37..39 degrees
  for (int i = 0; i < 2000; ++i) depth[i] = static_cast<uint16_t>((i * 13) % 4000);         // 0..40 m
  struct Case {
    const char* result;
    int32_t count;  // of the result afterwards
  };
  // Result "1" is operand slot 0 and keeps all 3000 samples. Result "3" is slot 2, which holds
  // 3000 samples of 5 beforehand and must end with the shorter operand's 2000.
  for (const Case& c : {Case{"1", 3000}, Case{"3", 2000}}) {
    SCOPED_TRACE(c.result);
    // Refilled on every pass because the first pass overwrites slot 0 with the sums.
    test::StoreFixture::Fill(0, temp, 1000, 0.001, -10.0);
    test::StoreFixture::Fill(1, depth, 1000, 0.01, 0.0);
    test::StoreFixture::Fill(2, std::vector<uint16_t>(3000, 5), 1000, 1.0, 0.0);
    TotalDuration = 3000000.0;
    // The expected values are read before the run, because with result "1" the operand itself is
    // overwritten.
    std::vector<double> t(3000), d(2000);
    for (int i = 0; i < 3000; ++i) t[i] = Shown(0, i);
    for (int i = 0; i < 2000; ++i) d[i] = Shown(1, i);
    BiChannelMode = 2;
    BiChannelFields f = BiChannelFieldsNow('.');
    f.Chnl1 = "1";
    f.Chnl2 = "2";
    f.ChnlResult = c.result;
    ui.Clear();
    ASSERT_TRUE(RunBiChannel(f, '.'));
    EXPECT_TRUE(ui.Messages().empty());
    // The one-based digit becomes the zero-based slot: '1' gives 0 and '3' gives 2.
    const int slot = c.result[0] - '1';
    ASSERT_EQ(SlotRecs[slot].DataCnt, c.count);
    // The tolerance is half the result's gain CoeffA, plus a little: a stored sum can only land on
    // the nearest raw step.
    const double half = SlotRecs[slot].CoeffA / 2 + 1e-9;
    int wrong = 0;
    for (int i = 0; i < c.count; ++i) {
      const double want = i < 2000 ? t[i] + d[i] : t[i];
      // Only the first three mismatches are reported; wrong still counts all of them, so the final
      // check sees the true total.
      if (std::fabs(Shown(slot, i) - want) > half && wrong++ < 3)
        ADD_FAILURE() << "sample " << i << " shows " << Shown(slot, i) << ", not " << want;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// A refusal of the operation itself (other intervals) changes no sample, so
// closing the window must not ask to save the result slot.
TEST_F(ProcessCommands, BiChannelRefusedByTheEngineLeavesTheResultUnmodified) {
  test::StoreFixture::Fill(0, std::vector<uint16_t>(20, 30), 100);
  // Intervals of 100 and 50 ms differ, so the engine asks; No refuses the operation.
  test::StoreFixture::Fill(1, std::vector<uint16_t>(20, 12), 50);
  ChannelModified = {};
  BiChannelMode = 2;
  BiChannelFields f = BiChannelFieldsNow('.');
  f.ChnlResult = "3";
  ui.Answer(mrNo);  // the box telling that the intervals differ
  RunBiChannel(f, '.');
  EXPECT_EQ(ui.Count("dlg"), 1u);
  EXPECT_EQ(ChannelModified, (std::array<bool, 3>{}));
}

TEST_F(ProcessCommands, BiChannelRefusesSlotsOutsideOneToThreeOrAbsent) {
  // Slot 3 is absent, so any reference to it draws kChannelNotPresent.
  SlotPresent[2] = false;
  struct Case {
    const char *a, *b, *r, *message;
  } cases[] = {
      {"0", "2", "2", kChannelOutOfRange},  {"1", "4", "2", kChannelOutOfRange},
      {"1", "2", "-1", kChannelOutOfRange}, {"1", "3", "2", kChannelNotPresent},
      {"1", "2", "3", kChannelNotPresent},
  };
  // Each mode must refuse before storing BiChannelArgs or the threshold, which is why Thr is set
  // to a value that would show.
  for (int mode : {1, 2, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.a) + c.b + c.r);
      ui.Clear();
      BiChannelMode = mode;
      BiChannelFields f = BiChannelFieldsNow('.');
      f.Chnl1 = c.a;
      f.Chnl2 = c.b;
      f.ChnlResult = c.r;
      f.Thr = "2.5";
      EXPECT_FALSE(RunBiChannel(f, '.'));
      EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(BiChannelArgs, (std::array<int32_t, 3>{0, 1, 1}));
      EXPECT_EQ(BiChannelColours.Threshold, 0.0);
      EXPECT_FALSE(ChannelModified[1]);
      EXPECT_FALSE(ChannelModified[2]);
    }
  }
}

TEST_F(ProcessCommands, BiChannelPlotKeepsTheSlotsAndTheColourRuleOnly) {
  BiChannelMode = 4;
  BiChannelFields f = BiChannelFieldsNow('.');
  f.Chnl1 = "2";
  // Chnl2 "4" passes here because this command only stores it: 2 and 4 become {1, 3}, and the
  // result keeps the fixture's 1.
  f.Chnl2 = "4";  // the plot command refuses it itself
  f.ChanThr = "2";
  f.Thr = "1,5";
  f.Colour1 = 0xFF;
  f.Colour2 = 0xFF00;
  f.ColCircle = 0x123456;
  // The same fields run under both separators: "1,5" fails with '.' and reads as 1.5 with ','.
  EXPECT_FALSE(RunBiChannel(f, '.'));  // "1,5" is no number with "."
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_TRUE(RunBiChannel(f, ','));
  EXPECT_EQ(BiChannelArgs, (std::array<int32_t, 3>{1, 3, 1}));
  EXPECT_EQ(BiChannelColours.ThresholdChannel, 2);
  EXPECT_EQ(BiChannelColours.Threshold, 1.5);
  EXPECT_EQ(BiChannelColours.Colour1, 0xFFu);
  EXPECT_EQ(BiChannelColours.Colour2, 0xFF00u);
  EXPECT_EQ(GraphColours[gcEllipse], 0x123456u);
  // Plotting changes no sample, so no slot is marked modified.
  EXPECT_EQ(ChannelModified, (std::array<bool, 3>{}));
  // The stored threshold is shown again with the given separator.
  EXPECT_EQ(BiChannelFieldsNow(',').Thr, "1,5");
}

TEST_F(ProcessCommands, SlotNameBesideTheEdit) {
  // Slot 2 keeps its caption "Depth" but is absent, so "2" yields an empty name.
  SlotPresent[1] = false;
  struct Case {
    const char* text;
    bool number;
    const char* name;
  } cases[] = {{"1", true, "Temp. Channel"}, {"2", true, ""},    {"4", true, ""}, {"0", true, ""},
               {"x", false, "kept"},         {"", false, "kept"}};
  for (const Case& c : cases) {
    std::string name = "kept";
    // A number always overwrites the name: with the caption for a present slot in 1..3, otherwise
    // with empty text. Text that is no number returns false and leaves the name alone.
    EXPECT_EQ(BiChannelSlotName(c.text, name), c.number) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
}

TEST_F(ProcessCommands, RampOffsetAndEqualize) {
  AddRampFields f;
  f.Ramp = "13";
  // The ramp rises across F4..F5: 0 at index 2, the full 13 at index 15, and nothing past F5.
  EXPECT_TRUE(RunAddRamp(f, '.'));
  EXPECT_EQ(GetRawSample(2, 0), 100);  // zero at F4
  EXPECT_EQ(GetRawSample(15, 0), 113);
  EXPECT_EQ(GetRawSample(17, 0), 100);

  test::StoreFixture::Fill(0, std::vector<uint16_t>(20, 100), 100);
  SetRawSample(15, 140, 0);
  // With the ramp off, the ramp text is not read, so "not read" causes no conversion box; the run
  // makes the section's ends equal.
  f = {false, "not read", false};
  EXPECT_TRUE(RunAddRamp(f, '.'));
  EXPECT_EQ(ui.Count("convert"), 0u);
  EXPECT_EQ(GetRawSample(2, 0), GetRawSample(15, 0));

  const auto before = Raw(0);
  // A ramp that is on must parse, so "x" gives one conversion box and no change.
  f = {true, "x", true};
  EXPECT_FALSE(RunAddRamp(f, '.'));
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(Raw(0), before);
}

// The limit is INT32_MAX ms. 596:31:23 is 2145600000 + 1860000 + 23000 = 2147483000 ms and fits.
// One more second gives 2147484000 and is refused.
TEST_F(ProcessCommands, ClockDriftIsWholeNonNegativeAndFitsIn32BitMilliseconds) {
  struct Case {
    const char *h, *m, *s;
    bool ok;
    const char* kind;
  } cases[] = {
      {"0", "0", "0", true, ""},
      {"1", "2", "3", true, ""},
      {"596", "31", "23", true, ""},
      {"596", "31", "24", false, "message"},
      {"x", "0", "0", false, "convert"},
      {"0", "1.5", "0", false, "convert"},
      {"-1", "0", "0", false, "message"},
      {"0", "0", "-5", false, "message"},
      {"2147483647", "0", "0", false, "message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.h) + ":" + c.m + ":" + c.s);
    ui.Clear();
    // Preset to 9 so a refusal can be shown to leave the target untouched.
    ClockDrift d{9, 9, 9};
    EXPECT_EQ(ReadClockDrift(c.h, c.m, c.s, d), c.ok);
    if (c.ok) {
      EXPECT_EQ(ui.Calls().size(), 0u);
    } else {
      EXPECT_EQ(d.Hours, 9);
      ASSERT_EQ(ui.Calls().size(), 1u);
      EXPECT_EQ(ui.Calls()[0].kind, c.kind);
    }
  }
}

TEST_F(ProcessCommands, PolynomDoublesAndResetTurnsItOff) {
  EXPECT_EQ(PolynomCaption(0), "Apply a Polynom to channel 1 (Temp. Channel)");
  // Fields for an untouched slot show C as "1" and the rest as "0", with Apply off.
  PolynomFields f = PolynomFieldsOf(SlotRecs[0], ',');
  EXPECT_EQ(f.Coeff[0], "0");
  EXPECT_EQ(f.Coeff[1], "1");
  EXPECT_FALSE(f.Apply);

  f.Coeff[1] = "2";
  f.Apply = true;
  // Coefficient slot 1 of the fields is C; at 2 it doubles the shown 100 to 200.
  EXPECT_TRUE(RunPolynomOk(f, 0, ','));
  EXPECT_EQ(SlotRecs[0].Poly_C, 2.0);
  EXPECT_EQ(SlotRecs[0].bApplyPolynom, 1);
  EXPECT_EQ(SlotRecs[0].bSet, 1);
  EXPECT_NEAR(Shown(0, 3), 200.0, 1e-9);

  f = ResetPolynomFields();
  // Storing alone leaves bSet from the earlier OK; only RunPolynomOk clears it, and resets C to 1.
  EXPECT_TRUE(StorePolynom(f, 0, ','));
  EXPECT_EQ(SlotRecs[0].bSet, 1);  // only OK decides it
  EXPECT_TRUE(RunPolynomOk(f, 0, ','));
  EXPECT_EQ(SlotRecs[0].bSet, 0);
  EXPECT_EQ(SlotRecs[0].bApplyPolynom, 0);
  EXPECT_EQ(SlotRecs[0].Poly_C, 1.0);
  EXPECT_NEAR(Shown(0, 3), 100.0, 1e-9);
}

TEST_F(ProcessCommands, PolynomStoresInOrderUntilTheFirstBadEdit) {
  PolynomFields f = ResetPolynomFields();
  // Each edit reads "n,5", valid under ',', so stored values are i + 1.5 until the bad field.
  for (int i = 0; i < kPolyCoefficientCount; ++i) f.Coeff[i] = std::to_string(i + 1) + ",5";
  f.Coeff[6] = "b?";  // edtB, stored after A, C, E, G, I and K
  f.Apply = true;
  // Edits are stored in field order A, C, E, G, I, K, B, so K (index 5) gets 6.5, while B and
  // everything after it keep 0 and both flags stay off.
  EXPECT_FALSE(RunPolynomOk(f, 1, ','));
  const FDRType& r = SlotRecs[1];
  EXPECT_EQ(r.Poly_A, 1.5);
  EXPECT_EQ(r.Poly_C, 2.5);
  EXPECT_EQ(r.Poly_K, 6.5);
  EXPECT_EQ(r.Poly_B, 0.0);
  EXPECT_EQ(r.Poly_J, 0.0);
  EXPECT_EQ(r.bApplyPolynom, 0);
  EXPECT_EQ(r.bSet, 0);
  EXPECT_EQ(ui.Count("convert"), 1u);
}

// A coefficient that makes some value infinite would leave the pane without a
// curve and the statistics without numbers: refused, nothing stored.
TEST_F(ProcessCommands, PolynomGivingValuesThatAreNotFiniteIsRefused) {
  // Only sample 5 differs from its flat 100 neighbours, so in difference mode the largest
  // magnitude is 20.
  SetRawSample(5, 120, 1);  // a difference of 20 in difference mode
  struct Case {
    const char* name;
    int coeff;  // in the order of kPolyEditNames
    const char* text;
    bool difference;
    bool taken;
  };
  // In difference mode C = 1e304 times 20 is 2e305, which is finite and taken, while 1e307 times
  // 20 is 2e308, past the largest double, and refused.
  const Case cases[] = {
      {"C of 1e308", 1, "1e308", false, false},
      {"K of 1e300", 5, "1e300", false, false},
      {"C too large for the highest raw value", 1, "1e304", false, false},
      {"the same C on the differences of the samples", 1, "1e304", true, true},
      {"C too large for the differences", 1, "1e307", true, false},
      {"A of 1e308", 0, "1e308", false, true},
      {"an infinite denominator gives 0", 6, "1e308", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FDRType& r = SlotRecs[1];
    r.Derivation = c.difference ? 1 : 0;
    // Each case starts from reset coefficients; Poly_E = 0.5 is then set so a refusal can be shown
    // to store nothing at all.
    ASSERT_TRUE(RunPolynomOk(ResetPolynomFields(), 1, '.'));
    r.Poly_E = 0.5;  // something stored before, to stay
    r.bApplyPolynom = 0;
    PolynomFields f = PolynomFieldsOf(r, '.');
    f.Coeff[c.coeff] = c.text;
    f.Apply = true;
    ui.Clear();
    EXPECT_EQ(RunPolynomOk(f, 1, '.'), c.taken);
    if (c.taken) {
      EXPECT_TRUE(ui.Messages().empty());
      EXPECT_EQ(r.bApplyPolynom, 1);
      for (int i = 0; i < r.DataCnt; ++i) EXPECT_TRUE(std::isfinite(Shown(1, i))) << i;
      continue;
    }
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kPolynomNotFinite});
    EXPECT_EQ(r.Poly_A, 0.0);
    EXPECT_EQ(r.Poly_C, 1.0);
    EXPECT_EQ(r.Poly_E, 0.5);
    EXPECT_EQ(r.Poly_K, 0.0);
    EXPECT_EQ(r.bApplyPolynom, 0);
  }
  // Puts slot 1 back out of difference mode.
  SlotRecs[1].Derivation = 0;
}

}  // namespace
}  // namespace qn
