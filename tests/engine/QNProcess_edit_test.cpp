// Working-section arithmetic: value edits, deletion and insertion of points.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNSectionOp.h"
#include "engine/QNTagLst.h"
#include "engine/QNglobal.h"
#include "platform/Regional.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

// Collects every raw sample of the slot, pad included, from index 0 up to DataCnt - 1, so a whole
// slot compares in one EXPECT_EQ.
std::vector<uint16_t> Raws(int slot) {
  std::vector<uint16_t> out;
  for (int32_t i = 0; i < SlotRecs[slot].DataCnt; ++i) out.push_back(GetRawSample(i, slot));
  return out;
}

// Walks the slot's tag list from its head along Next until null and returns the indices in list
// order; an empty list gives an empty vector.
std::vector<int32_t> Tags(int slot) {
  std::vector<int32_t> out;
  for (Tag* t = TagLists[slot]; t; t = t->Next) out.push_back(t->Index);
  return out;
}

// raw 100, 110, 120, ... at 1000 ms.
std::vector<uint16_t> Ramp(int n, int start = 100, int step = 10) {
  // Ramp(3) gives 100, 110, 120; Ramp(13, 1000, 0) gives thirteen samples of 1000, a flat line.
  std::vector<uint16_t> out;
  for (int k = 0; k < n; ++k) out.push_back(static_cast<uint16_t>(start + step * k));
  return out;
}

class WorkSection : public ::testing::Test {
 protected:
  // The text answers below, such as "2.5" and "1e-7", are written with a dot, so the separator is
  // fixed to match them.
  void SetUp() override { DecimalSeparator = '.'; }
  // Without this, tags added by one test would still hang on slot 0 in the next.
  void TearDown() override { FreeTagList(0); }
  // Rebuilds slot 0 from a cleared record with one sample per 1000 ms, so a cursor at t ms lies on
  // sample t / 1000; TotalDuration counts pad samples too, and the modified flags start false so
  // each case sees only its own change.
  void Load(const std::vector<uint16_t>& raw, double gain = 1.0, double offset = 0.0, int32_t pad = 0) {
    SlotRecs[0] = FDRType{};
    StoreFixture::Fill(0, raw, 1000, gain, offset, pad);
    TotalDuration = 1000.0 * SlotRecs[0].DataCnt;
    ChannelModified = {false, false, false};
  }

  // Both live for the whole test; tests that need different answers per case create a local
  // ScriptedUi inside their loop instead.
  StoreFixture store;
  ScriptedUi ui;
};

// Value edits over a section: what the samples become and which boxes appear.
TEST_F(WorkSection, ValueEdits) {
  // In the Del. < 0 rows, gain 1 with offset -100 puts value 0 at raw 100, so 80, 95 and 99 are
  // lifted to 100; with gain -1 and offset 100 the values below 0 are raws above 100, so 110 and
  // 130 drop to 100. Sample 0 stays in both.
  struct Case {
    const char* name;
    int32_t op;
    std::optional<std::string> answer;  // nullopt: the box is closed
    double gain, offset;
    std::vector<uint16_t> raw;
    double f4, f5;
    std::vector<uint16_t> expected;
    bool modified;
    std::string box;  // the prompt box, or the refusal
  };
  // Shared by most rows; a refused or empty edit expects r8 back. With F4 1500 the edit starts at
  // sample 2, and with F4 at 0 sample 0 is left out, so F4 0 and F5 2000 touch samples 1 and 2
  // only.
  const std::vector<uint16_t> r8 = {100, 110, 120, 130, 140, 150, 160, 170};
  // Worked rows: adding 5 with F4 2000 and F5 5000 changes samples 2 to 5; at gain 0.5 a value of
  // 1 is 2 raw, so 120 becomes 122; dividing at gain 0.5 turns 110 (value 55) into 13.75, raw
  // 27.5, stored as 28, and 130 into raw 32.5, stored as 32; at gain 0.001 raw 1571 stands for
  // 1.571, whose sine, about 1, is raw 1000.
  const Case cases[] = {
      {"add over a section",
       wsAdd,
       "5",
       1,
       0,
       r8,
       2000,
       5000,
       {100, 110, 125, 135, 145, 155, 160, 170},
       true,
       "inputbox:Summe|Add to work. section|0"},
      {"add closed adds 0 and still marks", wsAdd, std::nullopt, 1, 0, r8, 2000, 5000, r8, true,
       "inputbox:Summe|Add to work. section|0"},
      {"F4 between samples starts at the next one",
       wsAdd,
       "1",
       1,
       0,
       r8,
       1500,
       3000,
       {100, 110, 121, 131, 140, 150, 160, 170},
       true,
       "inputbox:Summe|Add to work. section|0"},
      {"F4 at 0 never changes sample 0",
       wsAdd,
       "1",
       1,
       0,
       r8,
       0,
       2000,
       {100, 111, 121, 130, 140, 150, 160, 170},
       true,
       "inputbox:Summe|Add to work. section|0"},
      {"add in value units of the gain",
       wsAdd,
       "1",
       0.5,
       0,
       r8,
       2000,
       3000,
       {100, 110, 122, 132, 140, 150, 160, 170},
       true,
       "inputbox:Summe|Add to work. section|0"},
      {"multiply about the raw image of 0",
       wsMultiply,
       "2",
       1,
       -100,
       r8,
       1000,
       3000,
       {100, 120, 140, 160, 140, 150, 160, 170},
       true,
       "inputbox:Multiply |Multiply work. section with|1"},
      {"divide rounds halves to even",
       wsDivide,
       "4",
       0.5,
       0,
       r8,
       1000,
       4000,
       {100, 28, 30, 32, 35, 150, 160, 170},
       true,
       "inputbox:Division|Divide work.section by|1"},
      {"multiply by 0 is refused", wsMultiply, "0", 1, 0, r8, 1000, 4000, r8, false,
       "message:invalid operator"},
      {"divide by 1e-7 is refused", wsDivide, "1e-7", 1, 0, r8, 1000, 4000, r8, false,
       "message:invalid operator"},
      {"not a number", wsAdd, "abc", 1, 0, r8, 1000, 4000, r8, false,
       "convert:'abc' is not a valid floating point value"},
      {"set constant",
       wsSetConstant,
       "42",
       1,
       0,
       r8,
       1000,
       3000,
       {100, 42, 42, 42, 140, 150, 160, 170},
       true,
       "query:Set constant|Set values = |"},
      {"set constant cancelled", wsSetConstant, std::nullopt, 1, 0, r8, 1000, 3000, r8, false,
       "query:Set constant|Set values = |"},
      {"set constant beyond the raw range clamps",
       wsSetConstant,
       "-5",
       1,
       0,
       r8,
       1000,
       2000,
       {100, 0, 0, 130, 140, 150, 160, 170},
       true,
       "query:Set constant|Set values = |"},
      {"Del. < 0 raises to the raw image of 0",
       wsDelZero,
       std::nullopt,
       1,
       -100,
       {90, 80, 95, 100, 105, 99},
       0,
       5000,
       {90, 100, 100, 100, 105, 100},
       true,
       ""},
      {"Del. < 0 with a negative gain",
       wsDelZero,
       std::nullopt,
       -1,
       100,
       {120, 80, 110, 100, 130, 99},
       0,
       5000,
       {120, 80, 100, 100, 100, 99},
       true,
       ""},
      {"sine of the value",
       wsSine,
       std::nullopt,
       0.001,
       0,
       {0, 1571, 3142, 0},
       1000,
       2000,
       {0, 1000, 0, 0},
       true,
       ""},
      {"cosine of the value",
       wsCosine,
       std::nullopt,
       0.001,
       0,
       {0, 0, 3142, 0},
       1000,
       2000,
       {0, 1000, 0, 0},
       true,
       ""},
      {"a one-sample section changes nothing", wsAdd, "5", 1, 0, r8, 3000, 3000, r8, false,
       "inputbox:Summe|Add to work. section|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.raw, c.gain, c.offset);
    ScriptedUi script;
    // Rows with an answer script it; rows without one script a cancel only where a prompt is
    // expected, since Del. < 0, sine and cosine ask nothing.
    if (c.answer)
      script.AnswerText(*c.answer);
    else if (c.box.rfind("inputbox", 0) == 0 || c.box.rfind("query", 0) == 0)
      script.AnswerCancel();
    WorkSectionOp(c.op, 0, 0, c.f4, c.f5, 0);
    EXPECT_EQ(Raws(0), c.expected);
    EXPECT_EQ(ChannelModified[0], c.modified);
    std::vector<std::string> boxes;
    // Each UI call is flattened to kind:text so it compares directly with the box column.
    for (const auto& call : script.Calls()) boxes.push_back(call.kind + ":" + call.text);
    // An empty box column means no call at all; a prompt must be the first call, while a refusal
    // or conversion error is checked as the last call, after the prompt that led to it.
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else if (c.box.rfind("inputbox", 0) == 0 || c.box.rfind("query", 0) == 0) {
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.front(), c.box);
    } else {
      EXPECT_EQ(boxes.back(), c.box);
    }
  }
}

// Over the whole recording add, multiply and divide change the calibration only.
TEST_F(WorkSection, WholeRecordingChangesOnlyTheCalibration) {
  // Each row gives the answer and the four coefficients expected afterwards.
  struct Case {
    int32_t op;
    const char* answer;
    double a, b, c, y;
  } cases[] = {
      {wsAdd, "5", 2, 3, 0.5, 1},
      {wsMultiply, "2", 4, -2, 1, 2},
      {wsDivide, "4", 0.5, -0.25, 0.125, 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    // Gain 2 with offset -2 for the add row and -1 for the others; with CoeffC 0.5 and yOffset 1,
    // adding 5 moves only CoeffB from -2 to 3, doubling gives 4, -2, 1 and 2, and dividing by 4
    // gives 0.5, -0.25, 0.125 and 0.25.
    Load(Ramp(10), 2, c.op == wsAdd ? -2 : -1);
    SlotRecs[0].CoeffC = 0.5;
    SlotRecs[0].yOffset = 1;
    ScriptedUi script;
    script.AnswerText(c.answer);
    // F4 at 0 and F5 at TotalDuration span the whole recording, so the raws must come back
    // unchanged while the slot is still marked modified.
    WorkSectionOp(c.op, 0, 0, 0.0, TotalDuration, 0);
    EXPECT_EQ(Raws(0), Ramp(10));
    EXPECT_DOUBLE_EQ(SlotRecs[0].CoeffA, c.a);
    EXPECT_DOUBLE_EQ(SlotRecs[0].CoeffB, c.b);
    EXPECT_DOUBLE_EQ(SlotRecs[0].CoeffC, c.c);
    EXPECT_DOUBLE_EQ(SlotRecs[0].yOffset, c.y);
    EXPECT_TRUE(ChannelModified[0]);
  }
}

// A polynomial or difference mode must end the edit with a single help call and no question,
// change or modified mark.
TEST_F(WorkSection, PolynomialOrDifferenceModeIsRefusedBeforeAnyQuestion) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    Load(Ramp(10));
    if (kind == 0) {
      // Poly_A set beside the switch makes a polynomial the edit refuses; the switch alone with a
      // cleared record passes, as the end of the test shows.
      SlotRecs[0].bApplyPolynom = 1;
      SlotRecs[0].Poly_A = 1.0;
    } else {
      SlotRecs[0].Derivation = 1;
    }
    ScriptedUi script;
    WorkSectionOp(wsAdd, 0, 0, 1000, 5000, 0);
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].kind, "help");
    EXPECT_EQ(script.Calls()[0].text, "ErrPoly.rtf");
    EXPECT_EQ(Raws(0), Ramp(10));
    EXPECT_FALSE(ChannelModified[0]);
  }
  // An identity polynomial does not count.
  Load(Ramp(10));
  SlotRecs[0].bApplyPolynom = 1;
  ScriptedUi script;
  script.AnswerText("1");
  WorkSectionOp(wsAdd, 0, 0, 1000, 1000 * 2, 0);
  // Sample 1 lies inside F4 1000 .. F5 2000, so adding 1 turns 110 into 111.
  EXPECT_EQ(GetRawSample(1, 0), 111);
}

TEST_F(WorkSection, Ramps) {
  struct Case {
    const char* name;
    int32_t op, anchor;
    double size, f4, f5;
    std::vector<int> added;  // raw added to samples 0..12 (gain 0.1: 0.5 is 5 raw)
  } cases[] = {
      {"offset 5 zero at F4",
       wsRampOffset,
       kRampZeroAtF4,
       5,
       1000,
       11000,
       {0, 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 0}},
      {"offset 5 zero at F5",
       wsRampOffset,
       kRampZeroAtF5,
       5,
       1000,
       11000,
       {0, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 0, 0}},
      {"counter starts at sample 1 when F4 is 0",
       wsRampOffset,
       kRampZeroAtF4,
       5,
       0,
       10000,
       {0, 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 0, 0}},
      {"size 0 does nothing",
       wsRampOffset,
       kRampZeroAtF4,
       0,
       1000,
       11000,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Raw 1000 at gain 0.1, so ramp size 5 is 50 raw; with F4 1000 and F5 11000 it climbs in ten
    // steps of 5 raw from 0 on the anchored cursor to 50 on the other, and samples 0 and 12
    // outside stay.
    Load(Ramp(13, 1000, 0), 0.1, 0);
    WorkSectionOp(c.op, c.anchor, 0, c.f4, c.f5, c.size);
    // With F4 at 0 the steps stay 5 raw, but sample 1 takes the 0, so sample 10 on F5 ends at 45
    // rather than 50.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(GetRawSample(i, 0), 1000 + c.added[i]) << i;
    // Only a nonzero size marks the channel.
    EXPECT_EQ(ChannelModified[0], c.size != 0);
  }
}

TEST_F(WorkSection, EqualizeGivesBothCursorsTheAnchoredValue) {
  const std::vector<uint16_t> raw = {0, 100, 120, 90, 150, 140, 200, 7};
  // F4 on sample 1 holds 100 and F5 on sample 6 holds 200; anchored at F5 the difference of 100
  // spreads over five steps of 20, F4 gaining all of it and F5 nothing, and sample 7 outside
  // stays.
  Load(raw);
  WorkSectionOp(wsEqualize, kRampZeroAtF5, 0, 1000, 6000, 0);  // zero at F5: F4 takes F5's value
  EXPECT_EQ(GetRawSample(1, 0), 200);
  EXPECT_EQ(GetRawSample(6, 0), 200);
  EXPECT_EQ(GetRawSample(3, 0), 90 + 60);  // (d - k) * step = 3 * 20
  EXPECT_EQ(GetRawSample(7, 0), 7);
  // Anchored at F4 the shift runs the other way: F5 loses 100 and sample 2, one step in, loses 20.
  Load(raw);
  WorkSectionOp(wsEqualize, kRampZeroAtF4, 0, 1000, 6000, 0);  // F5 takes F4's value
  EXPECT_EQ(GetRawSample(1, 0), 100);
  EXPECT_EQ(GetRawSample(6, 0), 100);
  EXPECT_EQ(GetRawSample(2, 0), 120 - 20);
}

TEST_F(WorkSection, GainZeroTakesNoRawArithmetic) {
  // With gain 0 every raw shows the same value 5, so a sum in values has no raw image and the add
  // must leave samples and modified flag alone.
  Load(Ramp(8), 0.0, 5.0);
  ScriptedUi script;
  script.AnswerText("3");
  WorkSectionOp(wsAdd, 0, 0, 1000, 4000, 0);
  EXPECT_EQ(Raws(0), Ramp(8));
  EXPECT_FALSE(ChannelModified[0]);
}

TEST_F(WorkSection, DeletePoints) {
  struct Case {
    const char* name;
    double f4, f5;
    int answer;  // confirmation result, 0: no box expected
    int32_t count;
    std::vector<int32_t> tags;
    std::vector<int32_t> firstSamples;  // raw / 10 - 10 of samples 8..12 afterwards (= old indices)
  } cases[] = {
      {"F4 10 F5 15", 10000, 15000, mrOk, 25, {5, 10, 15}, {8, 9, 15, 16, 17}},
      {"not confirmed", 10000, 15000, mrCancel, 30, {5, 12, 15, 20}, {8, 9, 10, 11, 12}},
      {"empty section asks nothing", 10500, 10800, 0, 30, {5, 12, 15, 20}, {8, 9, 10, 11, 12}},
      {"F5 at the end deletes nothing", 10000, 30000, mrOk, 30, {5, 12, 15, 20}, {8, 9, 10, 11, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Raw 100 + 10 i, so raw / 10 - 10 gives a sample's old index after the delete.
    Load(Ramp(30));
    FreeTagList(0);
    for (int32_t t : {5, 12, 15, 20}) AddTag(0, t);
    ScriptedUi script;
    // A confirmation is scripted only for rows that expect the box; F4 10500 and F5 10800 enclose
    // no sample, so nothing is asked, while F5 at the end of the recording is asked about and
    // still deletes nothing.
    if (c.answer) script.Answer(c.answer);
    // With F4 10000 and F5 15000 the five samples 10 to 14 go: 8 and 9 stay, old 15 moves to 10,
    // the tag at 12 inside them is dropped, and tags 15 and 20 move down by 5.
    WorkSectionOp(wsDelete, 0, 0, c.f4, c.f5, 0);
    if (c.answer) {
      EXPECT_EQ(script.Calls().at(0).text, "Delete all points between F4 and F5");
    }
    EXPECT_EQ(script.Calls().size(), c.answer ? 1u : 0u);
    EXPECT_EQ(SlotRecs[0].DataCnt, c.count);
    EXPECT_EQ(Tags(0), c.tags);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(GetRawSample(8 + k, 0), 100 + 10 * c.firstSamples[k]) << k;
    // A delete leaves TotalDuration at 30 samples even when it shortens the slot.
    EXPECT_EQ(TotalDuration, 30000.0);
    // The channel is marked only when samples went.
    EXPECT_EQ(ChannelModified[0], c.count != 30);
  }
}

TEST_F(WorkSection, DeleteFromSampleZeroKeepsItAndTheTagsFollowTheSamples) {
  Load(Ramp(12));
  for (int32_t t : {2, 4, 6}) AddTag(0, t);
  ui.Answer(mrOk);
  // F4 at 0 keeps sample 0, so samples 1 to 4 go and the slot drops from 12 to 8, taking tags 2
  // and 4 with them.
  WorkSectionOp(wsDelete, 0, 0, 0, 4000, 0);
  EXPECT_EQ(SlotRecs[0].DataCnt, 8);
  EXPECT_EQ(GetRawSample(0, 0), 100);
  EXPECT_EQ(GetRawSample(1, 0), 150);             // samples 1..4 went
  EXPECT_EQ(Tags(0), std::vector<int32_t>({2}));  // old 6 is now 2
}

TEST_F(WorkSection, InsertPoints) {
  struct Case {
    const char* name;
    double f4;
    const char* answer;
    // 24 leaves room for only 4 more beyond the 20 loaded samples, so an answer of 5 is rejected.
    int32_t capacity;
    // The answer is rounded half to even, 2.5 to 2, 3.5 to 4 and 0.5 to 0; "5" gives 25 with
    // sample 10 repeated five times after itself, and tags after F4 move up by the count, 11 to 16
    // and 15 to 20.
    int32_t count;
    std::vector<int> expected;  // old indices of samples 8..16 afterwards
    std::vector<int32_t> tags;
    std::string message;
  } cases[] = {
      {"5 after F4 10", 10000, "5", kSlotCapacity, 25, {8, 9, 10, 10, 10, 10, 10, 10, 11}, {9, 16, 20}, ""},
      {"0 inserts nothing",
       10000,
       "0",
       kSlotCapacity,
       20,
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       {9, 11, 15},
       ""},
      {"1e1 is whole", 10000, "1e1", kSlotCapacity, 30, {8, 9, 10, 10, 10, 10, 10, 10, 10}, {9, 21, 25}, ""},
      {"0.3 rounds to nothing",
       10000,
       "0.3",
       kSlotCapacity,
       20,
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       {9, 11, 15},
       ""},
      {"0.5 rounds to the even 0",
       10000,
       "0.5",
       kSlotCapacity,
       20,
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       {9, 11, 15},
       ""},
      {"2.5 rounds to the even 2",
       10000,
       "2.5",
       kSlotCapacity,
       22,
       {8, 9, 10, 10, 10, 11, 12, 13, 14},
       {9, 13, 17},
       ""},
      {"2.6 rounds to 3",
       10000,
       "2.6",
       kSlotCapacity,
       23,
       {8, 9, 10, 10, 10, 10, 11, 12, 13},
       {9, 14, 18},
       ""},
      {"3.5 rounds to the even 4",
       10000,
       "3.5",
       kSlotCapacity,
       24,
       {8, 9, 10, 10, 10, 10, 10, 11, 12},
       {9, 15, 19},
       ""},
      {"negative count",
       10000,
       "-3",
       kSlotCapacity,
       20,
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       {9, 11, 15},
       "Illegal value"},
      {"below 0 by a fraction",
       10000,
       "-0.2",
       kSlotCapacity,
       20,
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       {9, 11, 15},
       "Illegal value"},
      {"beyond the capacity",
       10000,
       "5",
       24,
       20,
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       {9, 11, 15},
       " Rejected! Size exceeds limit."},
      {"huge answer",
       10000,
       "1e300",
       kSlotCapacity,
       20,
       {8, 9, 10, 11, 12, 13, 14, 15, 16},
       {9, 11, 15},
       " Rejected! Size exceeds limit."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Ramp(20));
    FreeTagList(0);
    // F4 10000 puts the insertion after sample 10, between tag 9 and tags 11 and 15.
    for (int32_t t : {9, 11, 15}) AddTag(0, t);
    // Restored right after the call, before the checks, so later rows and tests see the normal
    // capacity.
    SlotCapacity = c.capacity;
    ScriptedUi script;
    script.AnswerText(c.answer);
    WorkSectionOp(wsInsert, 0, 0, c.f4, TotalDuration, 0);
    SlotCapacity = kSlotCapacity;
    // The prompt comes first in every row, refused ones included, with 0 as its default text.
    EXPECT_EQ(script.Calls().at(0).text, "Insert points after F4-cursor|How many points|0");
    // Negative answers give "Illegal value", oversized ones, 1e300 among them, the size message,
    // and valid rows no message.
    EXPECT_EQ(script.Messages(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(SlotRecs[0].DataCnt, c.count);
    for (size_t k = 0; k < c.expected.size(); ++k)
      EXPECT_EQ(GetRawSample(8 + static_cast<int32_t>(k), 0), 100 + 10 * c.expected[k]) << k;
    EXPECT_EQ(Tags(0), c.tags);
    // Unlike a delete, an insert lengthens TotalDuration to match the new count.
    EXPECT_EQ(TotalDuration, 1000.0 * c.count);
    EXPECT_EQ(ChannelModified[0], c.count != 20);
  }
}

TEST_F(WorkSection, InsertAtTheEndAndAtSampleZero) {
  Load(Ramp(10));
  ui.AnswerText("3");
  // F4 9000 lies on the last sample, so its 190 is repeated three times at the end.
  WorkSectionOp(wsInsert, 0, 0, 9000, TotalDuration, 0);
  EXPECT_EQ(Raws(0),
            std::vector<uint16_t>({100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 190, 190, 190}));

  Load(Ramp(5));
  ui.AnswerText("2");
  WorkSectionOp(wsInsert, 0, 0, 0, TotalDuration, 0);  // sample 0 stays: sample 1 is copied after itself
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({100, 110, 110, 110, 120, 130, 140}));
}

TEST_F(WorkSection, PointEditsNeverStartInsideThePad) {
  Load({50, 60, 70, 80}, 1, 0, 3);  // indices 0..2 are the pad
  ui.AnswerText("2");
  // F4 1000 falls in the pad, so the first stored sample, 50 at index 3, is the one copied twice
  // and the slot grows from 7 to 9.
  WorkSectionOp(wsInsert, 0, 0, 1000, TotalDuration, 0);
  EXPECT_EQ(SlotRecs[0].DataCnt, 9);
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({0, 0, 0, 50, 50, 50, 60, 70, 80}));

  Load({50, 60, 70, 80, 90}, 1, 0, 3);
  ui.Answer(mrOk);
  WorkSectionOp(wsDelete, 0, 0, 1000, 5000, 0);  // indices 3, 4 go, not the pad
  EXPECT_EQ(Raws(0), std::vector<uint16_t>({0, 0, 0, 70, 80, 90}));
}

}  // namespace
}  // namespace qn
