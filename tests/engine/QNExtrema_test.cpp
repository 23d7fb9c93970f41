/*
 * Tests the extremum search, the cycle-area arithmetic, the extremum list and the pane drawing of
 * value marks and tags against hand-worked numbers and a reference search. Each test fills slot 0
 * through StoreFixture, runs SearchExtrema or FindNextExtremum, and reads the global ExtremaList,
 * which each search replaces. The drawing tests set PaneRects, the slot's Min, Max and GrRepr, and
 * ViewTimes, then draw on a white Canvas and compare pixels. DrawExtremumTags is checked against
 * one DrawValueMark per node. Globals such as SampIntervalFactor are set back after a test changes
 * them, because later tests share them.
 */
#include "engine/QNExtrema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "support/ExtremaReference.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

// Converts plain ints into raw samples; each value must fit 0..65535 or it wraps on the conversion
// to uint16_t.
std::vector<uint16_t> Raw(const std::vector<int>& values) {
  return std::vector<uint16_t>(values.begin(), values.end());
}

// One found node reduced to its position and kind; in the expected lists kind 1 is a maximum and
// -1 a minimum.
struct Extremum {
  int32_t index;
  int32_t kind;
};

// Copies ExtremaList in list order, so a result can be kept and compared after a later search has
// replaced the list.
std::vector<Extremum> Found() {
  std::vector<Extremum> out;
  for (const ExtremaNode& n : ExtremaList) out.push_back({n.Index, n.Kind});
  return out;
}

// The size check is an ASSERT so that a length mismatch returns before the loop indexes past the
// shorter list; what labels every failure.
void ExpectExtrema(const std::vector<Extremum>& expected, const char* what) {
  const std::vector<Extremum> got = Found();
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].index, expected[k].index) << what << " node " << k;
    EXPECT_EQ(got[k].kind, expected[k].kind) << what << " node " << k;
  }
}

// A sine of amplitude 1 and 40 samples per period, 5 periods, at 250 ms:
// 0.1 Hz. Values are raw / 1000 - 1.
class SineSection : public ::testing::Test {
 protected:
  // Sample k is round(1000 + 1000 sin(2πk/40)), giving raw 0..2000 and values -1..1. Peaks fall at
  // k = 10 + 40n (raw 2000, value 1) and troughs at 30 + 40n. Forty samples of 250 ms make 10 s,
  // which is 0.1 Hz.
  void SetUp() override {
    for (int k = 0; k < 200; ++k)
      raw.push_back(
          static_cast<uint16_t>(std::lround(1000 + 1000 * std::sin(2 * std::numbers::pi * k / 40))));
    StoreFixture::Fill(0, raw, 250, 0.001, -1.0);
  }
  // Repeats the store's scaling so that the expected numbers come from the same values the search
  // reads.
  double V(int k) const { return raw[k] * 0.001 - 1.0; }

  StoreFixture store;
  std::vector<uint16_t> raw;
};

TEST_F(SineSection, AlternatesPeaksAndTroughsWithTheSineFrequency) {
  // A threshold of 0.5 lies well inside the full swing of 2, so every peak and trough over 0..199
  // is found.
  SearchExtrema(0, 0, 199, 0.5);
  ExpectExtrema(
      {{10, 1}, {30, -1}, {50, 1}, {70, -1}, {90, 1}, {110, -1}, {130, 1}, {150, -1}, {170, 1}, {190, -1}},
      "sine");
  const auto& list = ExtremaList;
  EXPECT_EQ(list[0].Frequency, 0.0) << "the first maximum lies after no minimum";
  EXPECT_EQ(list[0].CycleArea, 0.0);
  for (size_t k = 1; k < list.size(); ++k) {
    if (list[k].Kind == 1) {
      // A maximum's frequency is one over the time between the minima on either side: 40 samples ×
      // 0.25 s = 10 s, which gives 0.1.
      EXPECT_DOUBLE_EQ(list[k].Frequency, 0.1) << "maximum at " << list[k].Index;
      // Area between the curve and the chord joining the two minima.
      const int a = list[k - 1].Index, b = list[k + 1].Index;
      double sum = 0.0;
      for (int i = a; i <= b; ++i) sum += V(i);
      // The chord's trapezoid over b - a + 1 samples uses the mean of its two end values; both
      // sums are multiplied by 0.25 s to give value-seconds.
      const double chord = (b - a + 1) * (V(a) + V(b)) / 2;
      EXPECT_DOUBLE_EQ(list[k].CycleArea, std::fabs(sum * 0.25 - chord * 0.25));
      // One period lies 1 + sin above the chord at -1: 40 samples of 0.25 s.
      EXPECT_NEAR(list[k].CycleArea, 10.0, 0.01);
    } else {
      EXPECT_EQ(list[k].Frequency, 0.0);
    }
  }
  // The first node has no earlier node, so its Diff is taken against V(0) = 0, which gives 1 - 0 =
  // 1.
  EXPECT_DOUBLE_EQ(list[0].Diff, V(10) - V(0)) << "the first node against the range's first value";
  for (size_t k = 1; k < list.size(); ++k) EXPECT_DOUBLE_EQ(list[k].Diff, list[k].Value - list[k - 1].Value);
  // Next links each node to the following list entry, and the last one to -1.
  for (size_t k = 0; k < list.size(); ++k)
    EXPECT_EQ(list[k].Next, k + 1 < list.size() ? static_cast<int32_t>(k + 1) : -1);
}

TEST(ExtremumSearch, NoiseBelowTheThresholdAddsNoNodes) {
  StoreFixture store;
  // Plateaus of 10 samples at 10 and 20 with a ripple of +-0.1; threshold 2.
  std::vector<uint16_t> raw;
  // Raw 100 or 200, alternating every 10 samples, plus or minus 1 by parity. At scale 0.1 that is
  // 9.9/10.1 and 19.9/20.1: a ripple of 0.2 under a threshold of 2, against steps of 10.
  for (int k = 0; k < 100; ++k)
    raw.push_back(static_cast<uint16_t>(((k / 10) % 2 == 0 ? 100 : 200) + (k % 2 ? 1 : -1)));
  StoreFixture::Fill(0, raw, 1000, 0.1);
  SearchExtrema(0, 0, 99, 2.0);
  // Each extremum is the sample before the turn, one per plateau.
  ExpectExtrema(
      {{9, -1}, {11, 1}, {20, -1}, {31, 1}, {40, -1}, {51, 1}, {60, -1}, {71, 1}, {80, -1}, {91, 1}},
      "plateaus");
  // A threshold of 0.1 lies below the 0.2 ripple, so each wiggle counts and the list grows well
  // past one node per plateau.
  SearchExtrema(0, 0, 99, 0.1);
  EXPECT_GT(ExtremaList.size(), 20u) << "the same ripple above the threshold does give nodes";
}

TEST_F(SineSection, ThresholdAboveTheSwingFindsNothing) {
  // The sine swings only from -1 to 1, a total of 2, so a threshold of 2.5 is never crossed.
  SearchExtrema(0, 0, 199, 2.5);
  EXPECT_TRUE(ExtremaList.empty());
}

TEST(ExtremumSearch, RisingSectionReachesTheEndAndStaysEmpty) {
  StoreFixture store;
  std::vector<int> v;
  // A strictly rising ramp has no fall of 5, so the single search step runs to the range end and
  // returns kExtremumRangeEnd.
  for (int k = 0; k < 100; ++k) v.push_back(k);
  StoreFixture::Fill(0, Raw(v));
  int32_t i = 0;
  EXPECT_EQ(FindNextExtremum(0, i, 99, 0, 1, 1, 5.0), kExtremumRangeEnd);
  SearchExtrema(0, 0, 99, 5.0);
  EXPECT_TRUE(ExtremaList.empty());
}

TEST(ExtremumSearch, WrongDirectionFlipsAndSearchesFromTheStart) {
  StoreFixture store;
  // Two rising steps, then a gradual fall of more than the threshold.
  StoreFixture::Fill(0, Raw({100, 101, 102, 101, 100, 99,  98,  97,  96,  95, 94, 93, 94,
                             96,  98,  100, 102, 104, 106, 108, 110, 100, 90, 80, 85, 90}));
  int32_t i = 0;
  // The values rise 100..102, fall to 93 at index 11, rise to 110 at 20, fall to 80 at 23 and end
  // at 90. The call with 0 as its fourth argument reports the wrong direction and rewinds i. The
  // call with 1 finds the extremum at 20.
  EXPECT_EQ(FindNextExtremum(0, i, 25, 0, 1, 1, 5.0), kExtremumWrongDirection);
  EXPECT_EQ(i, 0) << "the index goes back to the start";
  EXPECT_EQ(FindNextExtremum(0, i, 25, 1, 1, 1, 5.0), kExtremumFound) << "a retry does not report it again";
  EXPECT_EQ(i, 20);
  SearchExtrema(0, 0, 25, 5.0);
  ExpectExtrema({{11, -1}, {20, 1}, {23, -1}}, "flipped");
  // 12 s lies between the minima at 11 and 23 at the store's default interval of 1000 ms.
  EXPECT_DOUBLE_EQ(ExtremaList[1].Frequency, 1.0 / 12) << "12 s between the minima";
}

TEST(ExtremumSearch, ExtremumAtTheLastIndexIsNotStored) {
  StoreFixture store;
  // Values step by 5 between 50 and 60; a threshold of 3 makes every turn count.
  StoreFixture::Fill(0, Raw({50, 55, 60, 55, 50, 55, 60, 55, 50}));
  struct Case {
    int32_t last;
    std::vector<Extremum> expected;
  };
  const Case cases[] = {
      {4, {{2, 1}}},           // the minimum at 4 is the range's last index
      {5, {{2, 1}, {4, -1}}},  // one more sample and it is found
  };
  for (const Case& c : cases) {
    SearchExtrema(0, 0, c.last, 3.0);
    // The string built from to_string lives until the end of this full statement, so its c_str
    // stays valid for the call.
    ExpectExtrema(c.expected, ("last " + std::to_string(c.last)).c_str());
  }
}

TEST(ExtremumSearch, RangeBeyondTheRecordingIsCutAtTheLastSample) {
  StoreFixture store;
  // The recording ends while rising; read past its end the store gives 0,
  // which would look like a maximum at the last sample.
  StoreFixture::Fill(0, Raw({50, 60, 70, 60, 50, 60, 70}));
  // Only the max at 2 and the min at 4 are found; the final rise to 70 has no later fall to
  // confirm it.
  SearchExtrema(0, 0, 6, 5.0);
  const std::vector<Extremum> inside = Found();
  SearchExtrema(0, 0, 100, 5.0);
  ExpectExtrema(inside, "cut");
  ExpectExtrema({{2, 1}, {4, -1}}, "values");
}

TEST(ExtremumSearch, EmptyAndOneIndexRanges) {
  StoreFixture store;
  StoreFixture::Fill(0, Raw({1, 9, 1, 9, 1}));
  // A dummy node shows that a search over one index still clears a list left over from before.
  ExtremaList.push_back(ExtremaNode{});
  SearchExtrema(0, 3, 3, 1.0);
  EXPECT_TRUE(ExtremaList.empty()) << "the old list is freed first";
  // A reversed range, first 4 and last 2, yields nothing rather than searching backwards.
  SearchExtrema(0, 4, 2, 1.0);
  EXPECT_TRUE(ExtremaList.empty());
}

TEST(ExtremumSearch, ZeroAndNegativeThresholdsStillEnd) {
  StoreFixture store;
  std::vector<int> v;
  // The values repeat 0, 1, 2, 1, so every other sample is a turn of size 2.
  for (int k = 0; k < 60; ++k) v.push_back(k % 4 == 0 ? 0 : (k % 4 == 2 ? 2 : 1));
  StoreFixture::Fill(0, Raw(v));
  // A NaN threshold fails every comparison, so this case checks that the search still ends and
  // stores no node twice in a row.
  for (double threshold : {0.0, -1.0, std::nan("")}) {
    SearchExtrema(0, 0, 59, threshold);
    for (size_t k = 1; k < ExtremaList.size(); ++k)
      EXPECT_TRUE(ExtremaList[k].Index > ExtremaList[k - 1].Index ||
                  ExtremaList[k].Kind != ExtremaList[k - 1].Kind)
          << "threshold " << threshold << ": the same extremum twice";
    // At most one node per sample over the 60 indices.
    EXPECT_LE(ExtremaList.size(), 60u);
  }
}

// The search as built against the plain one, field for field, on data that
// tries its corners: a leading pad and a range inside the slot, swings of
// exactly the threshold, the polynomial and difference value chains, cycles
// far longer than any buffer, and thresholds of 0 and below.
TEST(ExtremumSearch, MatchesThePlainSearchFieldForField) {
  // sample gets the index and a fresh pseudo-random word, whose top bits add bounded noise; for
  // example x >> 22 adds 0..1023. chain adjusts the slot record before both searches run.
  struct Case {
    const char* what;
    int32_t count;
    int32_t pad;
    int32_t first, lastFromEnd;
    double threshold;
    size_t minNodes;
    uint16_t (*sample)(int32_t k, uint32_t noise);
    void (*chain)(FDRType& r);
  };
  // Leaves the record as Fill made it.
  auto none = [](FDRType&) {};
  const Case cases[] = {
      {"noisy sine with a pad, range inside", 40000, 7, 31, 25, 400.0, 50,
       [](int32_t k, uint32_t x) { return uint16_t(30000 + 8000 * std::sin(k / 400.0) + (x >> 22)); }, none},
      {"steps of exactly the threshold", 20000, 0, 0, 0, 3.0, 1000,
       [](int32_t k, uint32_t x) { return uint16_t(3000 + 3 * ((k / (1 + (x >> 30))) % 5)); }, none},
      {"plateaus meeting the threshold", 20000, 0, 3, 1, 3.0, 1000,
       [](int32_t k, uint32_t x) { return uint16_t(((k / 7) % 2) * 3 + (x >> 31)); }, none},
      {"polynomial", 30000, 4, 10, 10, 5.0, 1000,
       [](int32_t k, uint32_t x) { return uint16_t(20000 + 5000 * std::sin(k / 90.0) + (x >> 24)); },
       [](FDRType& r) {
         r.Poly_A = 0.5;
         r.Poly_B = 1e-5;
         r.Poly_C = 0.7;
         r.bApplyPolynom = 1;
       }},
      {"difference mode", 30000, 3, 0, 2, 20.0, 1000,
       [](int32_t k, uint32_t x) { return uint16_t(20000 + 6000 * std::sin(k / 50.0) + (x >> 26)); },
       [](FDRType& r) { r.Derivation = 1; }},
      {"cycles longer than a buffer", 400000, 2, 5, 5, 1000.0, 5,
       [](int32_t k, uint32_t x) { return uint16_t(30000 + 20000 * std::sin(k / 20000.0) + (x >> 28)); },
       none},
      {"zero threshold", 5000, 0, 0, 0, 0.0, 1, [](int32_t, uint32_t x) { return uint16_t(x >> 29); }, none},
      {"negative threshold", 5000, 0, 0, 0, -1.0, 1, [](int32_t, uint32_t x) { return uint16_t(x >> 30); },
       none},
  };
  for (const Case& c : cases) {
    StoreFixture store;
    std::vector<uint16_t> raw;
    // A fixed seed gives every run the same data; the unsigned arithmetic wraps modulo 2^32.
    uint32_t x = 12345;
    for (int32_t k = 0; k < c.count; ++k) {
      x = x * 1664525u + 1013904223u;
      raw.push_back(c.sample(k, x));
    }
    StoreFixture::Fill(0, raw, 20, 1.0, 0.0, c.pad);
    // The case's polynomial or difference settings are applied to the filled record, so both
    // searches read the same transformed values.
    c.chain(SlotRecs[0]);
    // A factor other than 1 makes both searches scale their seconds. It is set back before the
    // first ASSERT below can leave the loop.
    SampIntervalFactor = 1.5;
    const int32_t last = SlotRecs[0].DataCnt - 1 - c.lastFromEnd;
    // The reference runs first and keeps its own vector, because SearchExtrema replaces the global
    // list.
    const std::vector<ExtremaNode> plain = test::PlainExtrema(0, c.first, last, c.threshold);
    SearchExtrema(0, c.first, last, c.threshold);
    SampIntervalFactor = 1.0;
    ASSERT_EQ(ExtremaList.size(), plain.size()) << c.what;
    // minNodes makes sure the data actually produced enough turns to test anything.
    EXPECT_GE(plain.size(), c.minNodes) << c.what;
    for (size_t k = 0; k < plain.size(); ++k) {
      const ExtremaNode &a = ExtremaList[k], &b = plain[k];
      // Doubles are compared exactly, so both searches must sum in the same order.
      ASSERT_TRUE(a.Index == b.Index && a.Kind == b.Kind && a.Next == b.Next && a.Value == b.Value &&
                  a.Diff == b.Diff && a.Frequency == b.Frequency && a.CycleArea == b.CycleArea)
          << c.what << ", node " << k << " at " << b.Index << ": area " << a.CycleArea << " against "
          << b.CycleArea << ", diff " << a.Diff << " against " << b.Diff;
    }
  }
}

TEST(CycleArea, TrapezoidAndAreaAgainstTheChord) {
  // Ten samples, 10..19, times the mean of 2 and 4 gives 10 × 3 = 30.
  EXPECT_DOUBLE_EQ(TrapezoidSum(10, 19, 2, 4), 30.0);
  StoreFixture store;
  StoreFixture::Fill(0, Raw({0, 2, 0}), 1000);
  // The chord from 0 to 0 is zero, so the area is the sum 2 × 1 s = 2.
  EXPECT_DOUBLE_EQ(ComputeCycleArea(0, 0, 2), 2.0);
  SampIntervalFactor = 2.0;
  EXPECT_DOUBLE_EQ(ComputeCycleArea(0, 0, 2), 4.0) << "the interval factor scales the seconds";
  SampIntervalFactor = 1.0;
  // Value sum 22 less the chord trapezoid 5 × (0 + 4) / 2 = 10 gives 12, which at 0.5 s a sample
  // is 6.
  StoreFixture::Fill(0, Raw({0, 4, 8, 6, 4}), 500);
  // Chord from 0 to 4: 0, 1, 2, 3, 4 -> the curve lies 0, 3, 6, 3, 0 above it.
  EXPECT_DOUBLE_EQ(ComputeCycleArea(0, 0, 4), 12 * 0.5);
}

TEST(ExtremumList, FreeEmptiesTheList) {
  ExtremaList.assign(3, ExtremaNode{});
  FreeExtremumList();
  EXPECT_TRUE(ExtremaList.empty());
  // Freeing an already empty list is allowed and leaves it empty.
  FreeExtremumList();
  EXPECT_TRUE(ExtremaList.empty());
}

// A pane of 200 x 100 pixels showing 0..20 s of slot 0 with Min 0, Max 16:
// the shown range is -1..17.
class MarkPane : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three zero samples at 1000 ms make index n fall at n seconds; 20 s across 200 pixels is 100
    // ms a column.
    StoreFixture::Fill(0, Raw({0, 0, 0}), 1000);
    PaneRects[0] = {0, 0, 200, 100};
    SlotRecs[0].Min = 0;
    SlotRecs[0].Max = 16;
    SlotRecs[0].GrRepr = 1;
    ViewTimes[vtF1] = 0;
    ViewTimes[vtF2] = 20000;
  }
  // Rows of column x that differ from white, from top to bottom.
  std::vector<int> ChangedRows(int x) const {
    std::vector<int> rows;
    for (int y = 0; y < canvas.Height(); ++y)
      if (canvas.GetPixel(x, y) != clWhite) rows.push_back(y);
    return rows;
  }
  // Half-open: from is included and to is not, so Rows(y - 4, y + 4) is the 8 rows y - 4..y + 3.
  std::vector<int> Rows(int from, int to) const {
    std::vector<int> r;
    for (int y = from; y < to; ++y) r.push_back(y);
    return r;
  }

  StoreFixture store;
  ScriptedUi ui;
  Canvas canvas{200, 100, clWhite};
};

TEST_F(MarkPane, ValueMarkLandsOnThePaneMapping) {
  struct Case {
    const char* name;
    int32_t grRepr;
    double value;
    int y;
  };
  // The inverted axis mirrors 28 to 100 - 28 = 72. For 8, the value lies 9 of 18 units up, which
  // gives 50.
  const Case cases[] = {
      {"normal axis", 1, 12.0, 28},  // Round(13 * 100 / 18) = 72 from the bottom
      {"inverted axis", -1, 12.0, 72},
      {"middle", 1, 8.0, 50},
  };
  for (const Case& c : cases) {
    SlotRecs[0].GrRepr = c.grRepr;
    canvas.Clear(clWhite);
    // Style 1 draws an 8-row vertical bar in a single column at 5000 ms, column 50.
    DrawValueMark(canvas, 0, 1, 5000, c.value, 0, 20000, 4, 255);
    EXPECT_EQ(ChangedRows(50), Rows(c.y - 4, c.y + 4)) << c.name;
    EXPECT_EQ(canvas.GetPixel(50, c.y), clRed) << c.name;
    EXPECT_TRUE(ChangedRows(49).empty() && ChangedRows(51).empty()) << c.name;
    // Drawing changes the pen, so the mode must be back to Copy afterwards.
    EXPECT_EQ(canvas.pen.mode, PenMode::Copy);
  }
}

TEST_F(MarkPane, MarkDrawnTwiceDisappears) {
  const std::vector<uint32_t> before = canvas.Buffer();
  // Style 0 draws a cross whose arms leave a gap round the point itself.
  DrawValueMark(canvas, 0, 0, 5000, 8.0, 0, 20000, 4, 255);
  EXPECT_NE(canvas.Buffer(), before);
  EXPECT_EQ(canvas.GetPixel(50, 45), clRed) << "upper arm of the cross";
  EXPECT_EQ(canvas.GetPixel(41, 50), clRed) << "left arm";
  EXPECT_EQ(canvas.GetPixel(50, 50), clWhite) << "the gap round the point";
  // Drawing the same mark again restores every pixel, so a mark erases itself.
  DrawValueMark(canvas, 0, 0, 5000, 8.0, 0, 20000, 4, 255);
  EXPECT_EQ(canvas.Buffer(), before);
}

TEST_F(MarkPane, MarksOutsideTheViewOrWithoutARange) {
  const std::vector<uint32_t> before = canvas.Buffer();
  DrawValueMark(canvas, 0, 1, -1, 8.0, 0, 20000, 4, 255);      // before the view
  DrawValueMark(canvas, 0, 1, 21000, 8.0, 0, 20000, 4, 255);   // right of the pane
  DrawValueMark(canvas, 0, 1, 5000, 1e300, 0, 20000, 4, 255);  // far above it
  DrawValueMark(canvas, 0, 2, 5000, 8.0, 0, 20000, 4, 255);    // no such style
  EXPECT_EQ(canvas.Buffer(), before);
  EXPECT_EQ(ui.Count("beep"), 0u);
  // A view of 20000..20000 ms is empty; so is a slot whose Max equals Min. Each beeps once instead
  // of drawing.
  DrawValueMark(canvas, 0, 1, 5000, 8.0, 20000, 20000, 4, 255);
  SlotRecs[0].Max = SlotRecs[0].Min;
  DrawValueMark(canvas, 0, 1, 5000, 8.0, 0, 20000, 4, 255);
  EXPECT_EQ(canvas.Buffer(), before);
  EXPECT_EQ(ui.Count("beep"), 2u) << "an empty time or value range beeps";
}

TEST_F(MarkPane, TagsMarkEveryNodeOfTheActiveSlot) {
  ActiveSlot = 0;
  FreeExtremumList();
  DrawExtremumTags(canvas);
  EXPECT_EQ(canvas.Buffer(), std::vector<uint32_t>(200 * 100, ColorToPixel(clWhite))) << "empty list";
  ExtremaNode a;
  // Index 5 at 1000 ms is 5 s, column 50; value 8 maps to row 50, so its bar covers rows 46..53.
  a.Index = 5;  // 5 s -> column 50
  a.Value = 8.0;
  ExtremaNode b;
  // Value 12 maps to row 28, so its bar covers rows 24..31.
  b.Index = 10;  // column 100
  b.Value = 12.0;
  ExtremaList = {a, b};
  DrawExtremumTags(canvas);
  EXPECT_EQ(ChangedRows(50), Rows(46, 54));
  EXPECT_EQ(ChangedRows(100), Rows(24, 32));
  DrawExtremumTags(canvas);
  EXPECT_EQ(canvas.Buffer(), std::vector<uint32_t>(200 * 100, ColorToPixel(clWhite))) << "drawn twice";
}

TEST_F(MarkPane, TagsOfALongListInAZoomedViewEqualMarkingEveryNode) {
  ActiveSlot = 0;
  // A node every second over 1000 s, viewed from 300 s to 320 s and others:
  // nodes just before, inside, at both borders and just after the view, and
  // several in one pixel column.
  ExtremaList.clear();
  for (int i = 0; i < 1000; ++i) {
    ExtremaNode n;
    n.Index = i;
    // Bars that overlap, repeat, and reach past the top and the bottom.
    n.Value = (i % 9) * 2.0 + (i % 4) * 0.25;
    n.Kind = i % 2 ? 1 : -1;
    ExtremaList.push_back(n);
  }
  for (const auto& [t1, t2] :
       {std::pair{300000.0, 320000.0}, {299500.0, 300500.0}, {0.0, 1e6}, {990000.0, 1e6}}) {
    Canvas reference(200, 100, clWhite);
    // Because a repeated mark erases itself, an equal buffer also shows that every node,
    // overlapping ones included, is drawn the same number of times as here.
    for (const ExtremaNode& n : ExtremaList)
      DrawValueMark(reference, 0, 1, IndexToTime(0, n.Index), n.Value, t1, t2, 4, 255);
    canvas = Canvas(200, 100, clWhite);
    ViewTimes[vtF1] = t1;
    ViewTimes[vtF2] = t2;
    DrawExtremumTags(canvas);
    EXPECT_EQ(canvas.Buffer(), reference.Buffer()) << t1 << " .. " << t2;
  }
  // Frees the list so these thousand nodes do not reach later tests.
  FreeExtremumList();
}

TEST_F(MarkPane, CrowdedColumnsAndPanesNarrowerOrWiderThanTheImageEqualMarkingEveryNode) {
  ActiveSlot = 0;
  // Up to a hundred nodes a column, runs of nodes on one index, and panes
  // whose width ends before the image does or lies beyond it.
  ExtremaList.clear();
  for (int i = 0; i < 20000; ++i) {
    ExtremaNode n;
    // Three nodes share each index, and each block of 1000 nodes adds a jump of 50 indices.
    n.Index = i / 3 + (i / 1000) * 50;
    n.Value = (i * 7 % 17) * 1.0 - 0.5;
    n.Kind = i % 2 ? 1 : -1;
    ExtremaList.push_back(n);
  }
  // Sample intervals and interval factors whose times are rounded, so that
  // a column's first index is not where a plain division puts it; panes and
  // images of several heights, so that bars cross and end on the image's
  // edges and on every 8th and 64th row.
  const struct {
    int32_t interval;
    double factor;
    int paneHeight, imageHeight;
  } shapes[] = {{1000, 1.0, 100, 100}, {1000, 1.0, 260, 300}, {1000, 1.0, 300, 200}, {1000, 1.0, 64, 64},
                {7, 1.5, 100, 100},    {3, 0.3, 100, 100},    {1000, 1e-9, 100, 100}};
  // The factor is saved here and set back at the end, since the loop changes the global.
  const double factor = SampIntervalFactor;
  for (const auto& [interval, intervalFactor, paneHeight, imageHeight] : shapes) {
    SlotRecs[0].SampRate = interval;
    SampIntervalFactor = intervalFactor;
    // A pane of width 1 and one of width 300 test panes narrower and wider than the 200-column
    // image.
    for (int32_t paneWidth : {200, 150, 300, 1}) {
      PaneRects[0] = {0, 0, paneWidth, paneHeight};
      for (const auto& [t1, t2] : {std::pair{0.0, 8e6}, {1234567.0, 1334567.0}, {100.0, 100500.0}}) {
        Canvas reference(200, imageHeight, clWhite);
        for (const ExtremaNode& n : ExtremaList)
          DrawValueMark(reference, 0, 1, IndexToTime(0, n.Index), n.Value, t1, t2, 4, 255);
        canvas = Canvas(200, imageHeight, clWhite);
        ViewTimes[vtF1] = t1;
        ViewTimes[vtF2] = t2;
        DrawExtremumTags(canvas);
        EXPECT_EQ(canvas.Buffer(), reference.Buffer())
            << "pane " << paneWidth << "x" << paneHeight << ", image height " << imageHeight << ", " << t1
            << " .. " << t2 << ", interval " << interval << " x " << intervalFactor;
      }
    }
  }
  SampIntervalFactor = factor;
  FreeExtremumList();
}

TEST(CentreOnCursors, PlacesTheBordersAroundTheWorkingCursors) {
  ViewIndices[vtF4] = 400;
  ViewIndices[vtF5] = 600;
  // The pair 400..600 is narrower than 1000, so a 1000-wide window centred on 500 gives 0..1000.
  CentreOnCursors(1000, 10000);
  EXPECT_EQ(ViewIndices[vtF1], 0);
  EXPECT_EQ(ViewIndices[vtF2], 1000);
  ViewIndices[vtF4] = 5000;
  ViewIndices[vtF5] = 9900;
  CentreOnCursors(1000, 10000);
  // The pair 5000..9900 is wider than 1000: F1 = 5000 - 1000 div 10 = 4900, and F2 is cut at
  // 10000. The cursors themselves stay as they are.
  EXPECT_EQ(ViewIndices[vtF1], 4900) << "a margin of c div 10 before a wide pair";
  EXPECT_EQ(ViewIndices[vtF2], 10000) << "cut at the limit";
  EXPECT_EQ(ViewIndices[vtF4], 5000);
  EXPECT_EQ(ViewIndices[vtF5], 9900);
}

}  // namespace
}  // namespace qn
