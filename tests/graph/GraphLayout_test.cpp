/*
 * Checks how LayoutPanes splits the screen height among the three channel slots. It lays panes
 * over 0.15 to 0.75 of the height, weighting each present slot and leaving 0.005 between panes,
 * then picks the active slot. The other tests cover the helpers LayoutPanes builds on:
 * ScreenWidthPart and ScreenHeightPart rounding, SumPaneWeights counting only present slots, and
 * SetStartViewTimes filling the view-time table from TotalDuration. Each test calls InitGlobals
 * first because all of these read and write shared globals such as SlotPresent, SlotRecs,
 * PaneRects, ScaleRects, ActiveSlot and ViewTimes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/QNglobal.h"
#include "graph/core/Layout.h"
#include "graph/core/Unit3Core.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

// One table row: which slots are present, their weights, the count passed to LayoutPanes, the pane
// rows expected for each slot, the slot expected to become active, and the weights expected
// afterwards.
struct PaneCase {
  const char* what;
  int screenHeight;
  std::array<bool, 3> present;
  std::array<uint8_t, 3> weights;
  // Passed straight to LayoutPanes; the expected unit is 0.6 / count, so a count of 2 gives 0.3.
  int count;
  // Expected top and bottom of each slot's pane; {-1, -1} means "kept".
  std::array<std::array<int, 2>, 3> rows;
  // Expected active slot is the first present slot whose weight is nonzero after any all-zero
  // weights are raised to 1.
  int active;
  std::array<uint8_t, 3> weightsAfter;
};

class LayoutPanesTable : public ::testing::TestWithParam<PaneCase> {};

TEST_P(LayoutPanesTable, GivesPaneRowsAndActiveSlot) {
  const PaneCase& c = GetParam();
  test::ScriptedUi ui;
  ui.screenWidth = 1366;
  ui.screenHeight = c.screenHeight;
  InitGlobals();
  // Starting at 2, a slot no case expects, shows that LayoutPanes sets the active slot rather than
  // leaving it.
  ActiveSlot = 2;
  for (int s = 0; s < 3; ++s) {
    SlotPresent[s] = c.present[s];
    SlotRecs[s].WndSze = c.weights[s];
    // Every rectangle starts at rows 11 to 22, so a weight-0 slot that the layout skips still
    // shows these rows, which is what -1 in rows stands for; absent slots are expected at rows 0
    // and 0 instead.
    PaneRects[s] = {2, 11, 1000, 22, 0, 0};
    ScaleRects[s] = {1004, 11, 1200, 22, 0, 0};
  }
  double unit = -1.0;
  // False means there was something to lay out. The unit starts at -1 so a missing write fails the
  // next check.
  ASSERT_FALSE(LayoutPanes(unit, c.count)) << c.what;
  EXPECT_DOUBLE_EQ(unit, 0.6 / c.count);
  for (int s = 0; s < 3; ++s) {
    const int top = c.rows[s][0] < 0 ? 11 : c.rows[s][0];
    const int bottom = c.rows[s][1] < 0 ? 22 : c.rows[s][1];
    EXPECT_EQ(PaneRects[s].Top, top) << c.what << " slot " << s;
    EXPECT_EQ(PaneRects[s].Bottom, bottom) << c.what << " slot " << s;
    EXPECT_EQ(ScaleRects[s].Top, top) << c.what << " slot " << s;
    EXPECT_EQ(ScaleRects[s].Bottom, bottom) << c.what << " slot " << s;
    // Only Top and Bottom belong to the layout, so the left edge set above must come through
    // unchanged.
    EXPECT_EQ(PaneRects[s].Left, 2) << "left and right edges are not the layout's";
    EXPECT_EQ(SlotRecs[s].WndSze, c.weightsAfter[s]) << c.what << " slot " << s;
  }
  EXPECT_EQ(ActiveSlot, c.active) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Weights, LayoutPanesTable,
                         ::testing::Values(PaneCase{"one slot of any weight spans 0.15 to 0.75",
                                                    1080,
                                                    {true, false, false},
                                                    {7, 1, 1},
                                                    1,
                                                    {{{162, 810}, {0, 0}, {0, 0}}},
                                                    0,
                                                    {7, 1, 1}},
                                           PaneCase{"weights 1 and 3: 0.15 and 0.45, 0.005 apart",
                                                    1080,
                                                    {true, true, false},
                                                    {1, 3, 0},
                                                    2,
                                                    {{{162, 324}, {329, 815}, {0, 0}}},
                                                    0,
                                                    {1, 3, 0}},
                                           PaneCase{"all weights 0 become 1",
                                                    1080,
                                                    {true, true, true},
                                                    {0, 0, 0},
                                                    3,
                                                    {{{162, 378}, {383, 599}, {605, 821}}},
                                                    0,
                                                    {1, 1, 1}},
                                           PaneCase{"a weight-0 slot keeps its rectangles",
                                                    1080,
                                                    {true, true, true},
                                                    {1, 0, 1},
                                                    3,
                                                    {{{162, 486}, {-1, -1}, {491, 815}}},
                                                    0,
                                                    {1, 0, 1}},
                                           PaneCase{"first shown slot becomes active",
                                                    768,
                                                    {false, true, true},
                                                    {4, 2, 1},
                                                    2,
                                                    {{{0, 0}, {115, 422}, {426, 580}}},
                                                    1,
                                                    {4, 2, 1}},
                                           PaneCase{"present slot of weight 0 is not active",
                                                    1024,
                                                    {true, true, false},
                                                    {0, 2, 0},
                                                    2,
                                                    {{{-1, -1}, {154, 768}, {0, 0}}},
                                                    1,
                                                    {0, 2, 0}}));

// With count 0, or with no present slot, LayoutPanes reports nothing to show by returning true and
// leaves unit at its old value.
TEST(LayoutPanes, NothingToShow) {
  test::ScriptedUi ui;
  InitGlobals();
  double unit = 0.25;
  SlotPresent = {true, true, true};
  EXPECT_TRUE(LayoutPanes(unit, 0)) << "no counted channel";
  EXPECT_DOUBLE_EQ(unit, 0.25);

  SlotPresent = {false, false, false};
  EXPECT_TRUE(LayoutPanes(unit, 1)) << "no present slot, even after giving weights";
  EXPECT_DOUBLE_EQ(unit, 0.25);
}

// Halves round to even: 1001*0.5 = 500.5 gives 500, while 1003*0.5 = 501.5 gives 502.
TEST(ScreenParts, RoundHalvesToEven) {
  test::ScriptedUi ui;
  ui.screenWidth = 1001;
  ui.screenHeight = 1003;
  EXPECT_EQ(ScreenWidthPart(0.5), 500);
  EXPECT_EQ(ScreenHeightPart(0.5), 502);
  EXPECT_EQ(ScreenWidthPart(0.08), 80);
  EXPECT_EQ(ScreenHeightPart(1.0), 1003);
}

// Slot 1 is absent, so its weight 5 is left out: 2 + 3 = 5.
TEST(SumPaneWeights, CountsPresentSlotsOnly) {
  InitGlobals();
  SlotPresent = {true, false, true};
  SlotRecs[0].WndSze = 2;
  SlotRecs[1].WndSze = 5;
  SlotRecs[2].WndSze = 3;
  EXPECT_DOUBLE_EQ(SumPaneWeights(), 5.0);
}

// Expected view-time table entries for one recording length.
struct ViewCase {
  double duration;
  double f2, borderStep, cursorStep, f4, f5, f8, f9, shift;
};

// F2 is duration/120. For 1,200,000 that gives 10000, then border step F2/4 = 2500, cursor step
// F2/16 = 625, F4 and F5 at 1/8 and 7/8 of F2, F8 and F9 at 3/8 and 5/8, and both shifts at F2/2.
// For 60 the steps would be 0.125 and 0.03125, but both come out as 1.
TEST(StartViewTimes, SpreadTheLinesOverTheFirst120th) {
  const ViewCase cases[] = {
      {1200000.0, 10000.0, 2500.0, 625.0, 1250.0, 8750.0, 3750.0, 6250.0, 5000.0},
      {60.0, 0.5, 1.0, 1.0, 0.0625, 0.4375, 0.1875, 0.3125, 0.25},
      // An empty recording: a view of nothing, steps of 1 ms, no NaN anywhere.
      {0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const ViewCase& c : cases) {
    InitGlobals();
    // Filling with -7 marks every entry, so any entry SetStartViewTimes does not touch is
    // detectable.
    ViewTimes.fill(-7.0);
    ZoomMode = zmShRight;
    TotalDuration = c.duration;
    SetStartViewTimes();
    const auto& v = ViewTimes;
    EXPECT_EQ(v[vtF1], 0.0) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtF2], c.f2) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtBorderStep], c.borderStep) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtCursorStep], c.cursorStep) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtF4], c.f4) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtF5], c.f5) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtF8], c.f8) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtF9], c.f9) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtShLeft], c.shift) << c.duration;
    EXPECT_DOUBLE_EQ(v[vtShRight], c.shift) << c.duration;
    // Only the previous F1, F2, F4 and F5 are copied from the new values.
    EXPECT_DOUBLE_EQ(v[vtPrevF1], 0.0);
    EXPECT_DOUBLE_EQ(v[vtPrevF2], c.f2);
    EXPECT_DOUBLE_EQ(v[vtPrevF4], c.f4);
    EXPECT_DOUBLE_EQ(v[vtPrevF5], c.f5);
    // The previous B- and Shift-cursor times are left as they were.
    EXPECT_EQ(v[vtPrevF8], -7.0);
    EXPECT_EQ(v[vtPrevF9], -7.0);
    EXPECT_EQ(v[vtPrevShLeft], -7.0);
    EXPECT_EQ(v[vtPrevShRight], -7.0);
    for (double t : v) EXPECT_FALSE(std::isnan(t));
    // The zoom mode set to zmShRight before the call is expected to read 3 afterwards.
    EXPECT_EQ(ZoomMode, 3);
  }
}

}  // namespace
}  // namespace qn
