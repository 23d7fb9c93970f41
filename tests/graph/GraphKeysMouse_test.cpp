/*
 * Drives the graph window's key and mouse handlers and checks the global view times, slot ranges,
 * samples and the routines they ask to be redrawn. SetUp shows 10 000 .. 18 000 ms over 800 px
 * panes, so a pixel is 10 ms. RecordingRoutines logs routine names instead of drawing, and the
 * tests compare those lists. The handlers change globals, so table tests call SetUp again for each
 * case. ImgMouseDn must come before ImgMouseUp: the press fills MouseState, which the release
 * reads to find the target, the grabbed line and the edge zone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "graph/core/GraphKeys.h"
#include "graph/core/MouseState.h"
#include "graph/core/Unit3Core.h"
#include "platform/Regional.h"
#include "support/RecordingRoutines.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using Calls = std::vector<std::string>;

// The redraw expected after slot 0's Y range changes.
const Calls kActiveSlotRedraw = {"DrawChannel(0)", "DrawCursors(0)", "DrawYScale(0)"};
// The redraw expected after the F1 / F2 borders move.
const Calls kBorderRedraw = {"DrawAllChannels", "MoveTotalBorderMarks", "DrawAllCursors", "DrawTimeAxis"};

// Three panes 800 x 300 px; the view 10 000 .. 18 000 ms of a 100 s
// recording, so a pane pixel is 10 ms and F4 .. F9 lie on whole pixels.
class GraphInput : public ::testing::Test {
 protected:
  // Also run again by the table tests, for each case afresh.
  void SetUp() override {
    // Resets all globals first, so a table case starts clean even after an earlier case has
    // changed them.
    InitGlobals();
    SlotPresent = {true, true, true};
    rec.calls.clear();
    ui.Clear();
    ui.cursorHistory.clear();
    for (int s = 0; s < kSlotCount; ++s) {
      FDRType& r = SlotRecs[s];
      // 10 000 raw samples of 20 per slot. With range 0 .. 80, the tests read row 150 as 40 and
      // row 240 as 13.
      test::StoreFixture::Fill(s, std::vector<uint16_t>(10000, 20), 10);
      r.Min = 0.0;
      r.Max = 80.0;
      r.GrRepr = 1;
      // Every pane is 800 x 300 px, the size EdgeZoneAt and the grab radius are worked out from.
      PaneRects[s] = {2, 105 + 305 * s, 802, 405 + 305 * s};
      ScaleRects[s] = {804, 105 + 305 * s, 898, 405 + 305 * s};
    }
    TotalImageRect = {2, 0, 802, 63};
    TotalDuration = 100000.0;
    auto& v = ViewTimes;
    v[vtF1] = 10000.0;
    v[vtF2] = 18000.0;
    // Pixel = (t - 10 000) / 10; for example F4 at 12 000 ms is pixel 200.
    v[vtF4] = 12000.0;                     // pane pixel 200
    v[vtF5] = 16000.0;                     // 600
    v[vtF8] = 13000.0;                     // 300
    v[vtF9] = 15000.0;                     // 500
    v[vtShLeft] = v[vtShRight] = 14000.0;  // 400
    // The steps the keys move by: borders 2500 ms, cursors 600 ms.
    v[vtBorderStep] = 2500.0;
    v[vtCursorStep] = 600.0;
    ActiveSlot = 0;
    ZoomMode = zmBorders;
    RedrawFlags = 0;
    MouseState = TMouseState{};
    // No images are registered; drawing shows only as recorded routine names.
    ChanImages = {};
    TotalImage = TotalimgTimeScale = nullptr;
    DecimalSeparator = '.';
    DateSeparator = '.';
    // Records the routines the dispatcher and the handlers run.
    rec.RecordAllBut({test::Routine::DrawRunningMean, test::Routine::ShowHintButton});
    // Running-mean drawing and hint buttons are left out of the log, so the expected lists name
    // only redraws.
    SetRoutines(&rec);
  }
  void TearDown() override {
    SetRoutines(nullptr);
    DecimalSeparator = '.';
  }

  // A press and release at the same point; alter and diff choose editing or difference read-outs
  // on release.
  MouseReadouts Click(int32_t target, int32_t x, int32_t y, bool alter = false, bool diff = false) {
    ImgMouseDn(target, x, y);
    return ImgMouseUp(x, y, alter, diff);
  }
  // The press's own calls are cleared, so rec.calls holds only what the release asked for.
  MouseReadouts Drag(int32_t target, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ImgMouseDn(target, x0, y0);
    rec.calls.clear();
    return ImgMouseUp(x1, y1, false, false);
  }

  test::StoreFixture store;
  test::ScriptedUi ui;
  test::RecordingRoutines rec;
};

// ------------------------------------------------------------------- keys

struct View {
  // b and c are the border and cursor steps; Min and Max are slot 0's range.
  double F1, F2, F4, F5, b, c, Min, Max;
  int32_t mode;
  // The defaulted comparison lets one EXPECT_EQ check every field.
  bool operator==(const View&) const = default;
};

View Now() {
  const auto& v = ViewTimes;
  return {v[vtF1],         v[vtF2],         v[vtF4],         v[vtF5], v[vtBorderStep],
          v[vtCursorStep], SlotRecs[0].Min, SlotRecs[0].Max, ZoomMode};
}

// Lets gtest print a View when a comparison fails.
std::ostream& operator<<(std::ostream& o, const View& v) {
  return o << "F1 " << v.F1 << " F2 " << v.F2 << " F4 " << v.F4 << " F5 " << v.F5 << " b " << v.b << " c "
           << v.c << " range " << v.Min << ".." << v.Max << " mode " << v.mode;
}

// Field order is shift, ctrl, alt, as the named constants show.
constexpr KeyShift kPlain{};
constexpr KeyShift kShift{true, false, false};
constexpr KeyShift kCtrl{false, true, false};
constexpr KeyShift kAlt{false, false, true};
constexpr KeyShift kShiftCtrl{true, true, false};

TEST_F(GraphInput, EveryKeyOfTheTableMovesWhatItShould) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t key;
    KeyShift shift;
    // Applied to a snapshot of the view taken before the key, giving the expected view afterwards.
    std::function<void(View&)> change;
    Calls redraw;
    bool postF3 = false;
  };
  const Calls cursorMove = {"MoveCursorMarks(4)", "ShowCursorValues"};
  const Calls yRedraw = kActiveSlotRedraw;
  // A page move of both pairs redraws the cursor marks and read-outs as well as the borders.
  const Calls page = {"DrawAllChannels",      "MoveTotalBorderMarks", "DrawAllCursors",
                      "MoveTotalCursorMarks", "ShowCursorValues",     "DrawTimeAxis"};
  // clang-format off
  const Case cases[] = {
      {"Left steps F4", zmF4, gkLeft, kPlain, [](View& v) { v.F4 -= 600; }, cursorMove},
      {"Right steps F4", zmF4, gkRight, kPlain, [](View& v) { v.F4 += 600; }, cursorMove},
      {"D steps right", zmF4, gkD, kPlain, [](View& v) { v.F4 += 600; }, cursorMove},
      {"Left steps the borders", zmBorders, gkLeft, kPlain, [](View& v) { v.F1 -= 2500, v.F2 -= 2500; }, kBorderRedraw},
      {"Home", zmF4, gkHome, kPlain, [](View& v) { v.F4 = 0; }, cursorMove},
      {"End", zmF4, gkEnd, kPlain, [](View& v) { v.F4 = 15999; }, cursorMove},
      {"Home of the borders", zmBorders, gkHome, kPlain, [](View& v) { v.F1 = 0, v.F2 = 8000; }, kBorderRedraw},
      {"Page Up doubles the step", zmF4, gkPageUp, kPlain, [](View& v) { v.c = 1200; }, {}},
      {"Page Down halves the step", zmF4, gkPageDown, kPlain, [](View& v) { v.c = 300; }, {}},
      {"Page Up doubles the border step", zmBorders, gkPageUp, kPlain, [](View& v) { v.b = 5000; }, {}},
      {"Up shifts the curve up", zmBorders, gkUp, kPlain, [](View& v) { v.Min = -10, v.Max = 70; }, yRedraw},
      {"E shifts up", zmBorders, gkE, kPlain, [](View& v) { v.Min = -10, v.Max = 70; }, yRedraw},
      {"Down shifts the curve down", zmBorders, gkDown, kPlain, [](View& v) { v.Min = 10, v.Max = 90; }, yRedraw},
      {"X shifts down", zmBorders, gkX, kPlain, [](View& v) { v.Min = 10, v.Max = 90; }, yRedraw},
      {"Ctrl+Page Up zooms in", zmBorders, gkPageUp, kCtrl, [](View& v) { v.Min = 10, v.Max = 70; }, yRedraw},
      {"Ctrl+Page Down zooms out", zmBorders, gkPageDown, kCtrl, [](View& v) { v.Min = -10, v.Max = 90; }, yRedraw},
      {"Ctrl+Left pages left", zmBorders, gkLeft, kCtrl, [](View& v) { v.F1 = 2000, v.F2 = 10000; }, kBorderRedraw},
      {"Ctrl+Right pages right", zmBorders, gkRight, kCtrl, [](View& v) { v.F1 = 18000, v.F2 = 26000; }, kBorderRedraw},
      {"Ctrl+Left pages both pairs", zmF4, gkLeft, kCtrl, [](View& v) { v.F1 -= 4001, v.F2 -= 4001, v.F4 -= 4001, v.F5 -= 4001; }, page},
      {"Shift+Ctrl+Left pages too", zmBorders, gkLeft, kShiftCtrl, [](View& v) { v.F1 = 2000, v.F2 = 10000; }, kBorderRedraw},
      {"Shift+F8 selects the left Sh-cursor", zmBorders, gkF8, kShift, [](View& v) { v.mode = zmShLeft; }, {}},
      {"Shift+F9 selects the right Sh-cursor", zmBorders, gkF9, kShift, [](View& v) { v.mode = zmShRight; }, {}},
      {"Shift+X posts F3", zmBorders, gkX, kShift, [](View&) {}, {}, true},
      {"Shift+Ctrl+X posts F3", zmBorders, gkX, kShiftCtrl, [](View&) {}, {}, true},
      {"Shift+Left is no row", zmF4, gkLeft, kShift, [](View&) {}, {}},
      {"Alt+Left is no row", zmF4, gkLeft, kAlt, [](View&) {}, {}},
      {"Alt+X is no row", zmBorders, gkX, kAlt, [](View&) {}, {}},
      {"Ctrl+Home is no row", zmF4, gkHome, kCtrl, [](View&) {}, {}},
      {"F8 alone is the menu's", zmBorders, gkF8, kPlain, [](View&) {}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case starts from the fixture's view, so the worked numbers in the table hold: End puts
    // F4 at 15 999, 1 ms before F5; Ctrl+Left moves the borders one view width, 8000 ms; in F4
    // mode it moves everything 4001 ms, one more than the 4000 between F4 and F5.
    SetUp();
    ZoomMode = c.mode;
    View expected = Now();
    c.change(expected);
    int focused = 0;
    // The focus callback must run exactly once, also for keys that no row handles.
    const KeyResult r = GraphKeyDown(c.key, c.shift, [&] { ++focused; });
    EXPECT_EQ(Now(), expected) << c.name;
    EXPECT_EQ(rec.calls, c.redraw) << c.name;
    EXPECT_EQ(r.postF3, c.postF3) << c.name;
    EXPECT_EQ(focused, 1) << c.name;
    // Each key carries out its redraw at once, leaves no flags pending, and shows the hourglass
    // only while it runs.
    EXPECT_EQ(RedrawFlags, 0u) << c.name;
    EXPECT_EQ(ui.cursorHistory, (std::vector<int>{crHourGlass, crDefault})) << c.name;
  }
}

TEST_F(GraphInput, AKeyThatAsksForNothingCarriesOutThePendingRedraw) {
  // A pending read-out refresh; a key that moves nothing must still carry it out and clear the
  // flag.
  RedrawFlags = rdReadouts;
  GraphKeyDown('Z', kPlain, {});
  EXPECT_EQ(rec.calls, Calls{"ShowCursorValues"});
  EXPECT_EQ(RedrawFlags, 0u);
}

TEST_F(GraphInput, EveryKeySavesTheViewTimesFirst) {
  // A marker value, so the test can tell whether the key saved F4 before moving it.
  ViewTimes[vtPrevF4] = -1.0;
  ZoomMode = zmF4;
  GraphKeyDown(gkRight, kPlain, {});
  EXPECT_EQ(ViewTimes[vtPrevF4], 12000.0);
  EXPECT_EQ(ViewTimes[vtF4], 12600.0);
  // The previous times are those the lines were last drawn at.
  GraphKeyDown('Z', kPlain, {});
  EXPECT_EQ(ViewTimes[vtPrevF4], 12600.0);
}

TEST_F(GraphInput, TheCursorComesBackWhenAKeyFails) {
  ui.cursor = crDefault;
  // The recorder throws while showing read-outs; the key's exception must still let the cursor be
  // restored.
  rec.throwOnReadouts = true;
  ZoomMode = zmF4;
  EXPECT_THROW(GraphKeyDown(gkLeft, kPlain, {}), std::runtime_error);
  EXPECT_EQ(ui.cursor, crDefault);
  EXPECT_EQ(ui.cursorHistory, (std::vector<int>{crHourGlass, crDefault}));
}

// ------------------------------------------------------------------ mouse

TEST_F(GraphInput, EdgeZonesLeaveTheCornersToTheSides) {
  struct Case {
    int32_t x, y, zone;
  };
  // Zones reach 11 px in from each edge: x 11 is left, 12 none, 788 none, 789 right (800 - 11).
  // Corners such as (5, 5) and (795, 295) go to the side zones.
  const Case cases[] = {
      {5, 5, ezLeft},    {5, 150, ezLeft},   {795, 5, ezRight},   {795, 295, ezRight},  {400, 5, ezTop},
      {400, 11, ezTop},  {400, 12, ezNone},  {400, 288, ezNone},  {400, 289, ezBottom}, {11, 150, ezLeft},
      {12, 150, ezNone}, {788, 150, ezNone}, {789, 150, ezRight}, {400, 150, ezNone},
  };
  for (const Case& c : cases) EXPECT_EQ(EdgeZoneAt(c.x, c.y, 800, 300), c.zone) << c.x << "," << c.y;
}

TEST_F(GraphInput, APressTakesTheNearestLineWithinTheGrabRadius) {
  struct Case {
    const char* name;
    int32_t target;
    int32_t x;
    // The line kind is placed at this value; F9 stays at pixel 500.
    double f8;  // ms; F9 stays at pixel 500
    bool shShown;
    GrabbedLineKind line;
    int32_t mode;
  };
  // Pane radius: 800 / 30, rounded = 27 px.
  // clang-format off
  const Case cases[] = {
      {"20 px from F4", 0, 220, 13000, false, GrabbedLineKind::F4, zmF4},
      {"27 px is still inside", 0, 227, 13000, false, GrabbedLineKind::F4, zmF4},
      {"50 px grabs nothing but selects F4", 0, 250, 13000, false, GrabbedLineKind::None, zmF4},
      {"F8 one pixel closer loses", 0, 211, 12210, false, GrabbedLineKind::F4, zmF4},
      {"F8 three pixels closer wins", 0, 211, 12190, false, GrabbedLineKind::F8, zmF8},
      {"F9 under the 2-pixel rule", 0, 498, 13000, false, GrabbedLineKind::F9, zmF9},
      {"hidden Sh-cursors take no part", 0, 400, 13000, false, GrabbedLineKind::None, zmF8},
      {"shown Sh-cursors win the middle", 0, 400, 13000, true, GrabbedLineKind::ShLeft, zmShLeft},
      {"total window: the nearest line is always taken", kTargetTotal, 700, 13000, true, GrabbedLineKind::F2, zmF2},
      {"total window: B-cursors take part", kTargetTotal, 104, 13000, false, GrabbedLineKind::F8, zmF8},
  };
  // clang-format on
  for (const Case& c : cases) {
    // ViewTimes and CursorFlags are changed per case, so each case starts afresh.
    SetUp();
    ViewTimes[vtF8] = c.f8;
    // CursorFlags 2 shows the Sh-cursors; both stand at 14 000 ms, pixel 400.
    SlotRecs[0].CursorFlags = c.shShown ? 2 : 0;
    ImgMouseDn(c.target, c.x, 150);
    EXPECT_EQ(MouseState.GrabbedLine, c.line) << c.name;
    EXPECT_EQ(ZoomMode, c.mode) << c.name;
    EXPECT_EQ(MouseState.Target, c.target) << c.name;
  }
}

// F4 and F5 both lie 10 px from x 400; the earlier line wins.
TEST_F(GraphInput, TiesGoToTheEarlierLine) {
  ViewTimes[vtF4] = 13900.0;  // pixel 390
  ViewTimes[vtF5] = 14100.0;  // 410
  ImgMouseDn(0, 400, 150);
  EXPECT_EQ(MouseState.GrabbedLine, GrabbedLineKind::F4);
  EXPECT_EQ(ZoomMode, 4);
}

TEST_F(GraphInput, APressRemembersThePressBeforeIt) {
  MouseState.DownX = 7;
  MouseState.DownY = 8;
  ImgMouseDn(0, 300, 100);
  ImgMouseDn(0, 310, 120);
  EXPECT_EQ(MouseState.PrevDownX, 300);
  EXPECT_EQ(MouseState.PrevDownY, 100);
  EXPECT_EQ(MouseState.DownX, 310);
  EXPECT_EQ(MouseState.DownY, 120);
  // Target 7 is no image of the window, so the press has no target.
  ImgMouseDn(7, 1, 1);  // no image of the window
  EXPECT_EQ(MouseState.Target, kTargetNone);
}

TEST_F(GraphInput, APressInAnotherPaneMakesItsSlotActive) {
  ImgMouseDn(0, 400, 150);
  EXPECT_EQ(RedrawFlags, 0u) << "same slot: nothing to refresh";
  ImgMouseDn(2, 400, 150);
  EXPECT_EQ(ActiveSlot, 2);
  // A change of slot leaves the read-out refresh pending until the release.
  EXPECT_EQ(RedrawFlags, rdReadouts);
  EXPECT_EQ(rec.calls, Calls{"CrosslinesFollowActiveSlot"});
  // A release that moves nothing still refreshes the read-outs of the new slot.
  rec.calls.clear();
  ImgMouseUp(400, 150, false, false);
  EXPECT_EQ(rec.calls, Calls{"ShowCursorValues"});
}

TEST_F(GraphInput, AnEdgeZonePressTakesNoLineAndIsForgottenAtTheNextPress) {
  // A zoom mode set before the press; a zone press must not change it.
  ZoomMode = zmCursors;
  ImgMouseDn(0, 205, 5);  // top zone, right over F4
  EXPECT_EQ(MouseState.EdgeZone, ezTop);
  EXPECT_EQ(MouseState.GrabbedLine, GrabbedLineKind::None);
  EXPECT_EQ(ZoomMode, 5);
  ImgMouseDn(kTargetTotal, 5, 5);
  EXPECT_EQ(MouseState.EdgeZone, ezNone) << "the total window has no zones";
  // A drag from there moves the grabbed line, not the border of an old zone.
  EXPECT_EQ(ImgMouseUp(5, 5, false, false).edtMausY, std::nullopt);
  const double f1 = ViewTimes[vtF1];
  ImgMouseDn(kTargetTotal, 80, 30);  // on F1 of the total window
  ImgMouseUp(60, 30, false, false);
  // F1 sits at pixel 80 of the total window (10 000 / 125 ms per pixel); dragged to 60, it lands
  // at 60 * 125 = 7500 ms.
  EXPECT_EQ(ViewTimes[vtF1], 7500.0);
  EXPECT_NE(ViewTimes[vtF1], f1);
}

TEST_F(GraphInput, DraggedLinesMoveOnlyOnTheirSideOfThePartner) {
  struct Case {
    const char* name;
    int32_t target;
    int32_t x0, x1;
    int entry;
    double expected;
    Calls redraw;
  };
  const Calls cursors = {"MoveCursorMarks(4)", "ShowCursorValues"};
  const Calls rightCursor = {"MoveCursorMarks(6)", "ShowCursorValues"};
  // Pane pixel p is 10 000 + 10 p ms; total-window pixel p is 125 p ms. So F2 at 144 dragged to
  // 200 gives 25 000 ms, and 900 would give 112 500 ms, which is clamped to 100 000. A line never
  // crosses its partner (F4 / F5, F8 / F9, F1 / F2); such a drag leaves it where it was and
  // redraws nothing.
  const Case cases[] = {
      {"F4 to the right", 0, 220, 300, vtF4, 13000, cursors},
      {"F4 beyond F5 stays", 0, 220, 700, vtF4, 12000, {}},
      {"F5 left of F4 stays", 0, 600, 100, vtF5, 16000, {}},
      {"F5 to the left", 0, 600, 550, vtF5, 15500, rightCursor},
      {"F8 moves its marks", 0, 300, 250, vtF8, 12500, {"MoveCursorMarks(8)"}},
      {"F9 beyond F8 stays", 0, 500, 290, vtF9, 15000, {}},
      {"F1 in a pane, outside the left zone", 0, 20, 100, vtF1, 11000, kBorderRedraw},
      {"a drag that took no line moves nothing", 0, 100, 150, vtF4, 12000, {}},
      {"F2 in the total window", kTargetTotal, 144, 200, vtF2, 25000, kBorderRedraw},
      {"F2 beyond the recording stops at its end", kTargetTotal, 144, 900, vtF2, 100000, kBorderRedraw},
      {"F1 in the total window beyond F2 stays", kTargetTotal, 80, 200, vtF1, 10000, {}},
      {"F1 before the start stops at 0", kTargetTotal, 80, -40, vtF1, 0, kBorderRedraw},
  };
  for (const Case& c : cases) {
    SetUp();
    Drag(c.target, c.x0, 30, c.x1, 30);
    EXPECT_EQ(ViewTimes[c.entry], c.expected) << c.name;
    EXPECT_EQ(rec.calls, c.redraw) << c.name;
    // Whatever the case, no time may leave 0 .. TotalDuration.
    for (int k : {vtF1, vtF2, vtF4, vtF5, vtF8, vtF9})
      EXPECT_TRUE(ViewTimes[k] >= 0 && ViewTimes[k] <= TotalDuration) << c.name;
  }
}

TEST_F(GraphInput, ADragOfThreePixelsIsAClick) {
  // A move of 2 px across and 1 down still counts as a click: F4 stays and the read-outs are
  // filled.
  const MouseReadouts r = Drag(0, 220, 150, 222, 151);
  EXPECT_FALSE(MouseState.Dragged);
  EXPECT_EQ(ViewTimes[vtF4], 12000.0);
  EXPECT_TRUE(r.edtMausY.has_value());
  Drag(0, 220, 150, 222, 152);
  EXPECT_TRUE(MouseState.Dragged);
  // A move of 2 and 2 counts as a drag, and F4 goes to the release pixel 222, 12 220 ms.
  EXPECT_EQ(ViewTimes[vtF4], 12220.0);
}

TEST_F(GraphInput, EdgeZoneClicksWidenTheView) {
  // The view widens by half its span at the clicked side: 10 000 - 8000 / 2 = 6000. Then the right
  // zone: 18 000 + 12 000 / 2 = 24 000.
  Click(0, 5, 5);  // left and top: the left zone
  EXPECT_EQ(ViewTimes[vtF1], 6000.0);
  EXPECT_EQ(ViewTimes[vtF2], 18000.0);
  EXPECT_EQ(ZoomMode, 1);
  EXPECT_EQ(rec.calls, kBorderRedraw);
  Click(0, 795, 150);
  EXPECT_EQ(ViewTimes[vtF2], 24000.0);
  EXPECT_EQ(ZoomMode, 2);
}

TEST_F(GraphInput, TopAndBottomZoneClicksGrowTheRangeAtThatEdge) {
  struct Case {
    int32_t grRepr, y;
    double min, max;
  };
  // The range grows by 20 at the clicked edge. For an upside-down curve (GrRepr -1) the top edge
  // is the Min side and the bottom edge the Max side.
  const Case cases[] = {{1, 5, 0, 100}, {-1, 5, -20, 80}, {1, 295, -20, 80}, {-1, 295, 0, 100}};
  for (const Case& c : cases) {
    SetUp();
    SlotRecs[0].GrRepr = c.grRepr;
    const MouseReadouts r = Click(0, 400, c.y);
    EXPECT_EQ(SlotRecs[0].Min, c.min) << c.grRepr << " " << c.y;
    EXPECT_EQ(SlotRecs[0].Max, c.max) << c.grRepr << " " << c.y;
    EXPECT_EQ(rec.calls, kActiveSlotRedraw);
    EXPECT_EQ(r.edtMausY, std::nullopt) << "a zone click reads nothing out";
  }
}

TEST_F(GraphInput, EdgeZoneDragsSetTheBorderOrTheEdgeValue) {
  // Left zone to pixel 105: F1 at 11 050 ms.
  Drag(0, 5, 150, 105, 150);
  // 10 000 + 105 * 10 = 11 050.
  EXPECT_EQ(ViewTimes[vtF1], 11050.0);
  EXPECT_EQ(rec.calls, kBorderRedraw);
  // Right zone to pixel 700 of the new view (11 050 .. 18 000).
  Drag(0, 795, 150, 700, 150);
  // The view is now 11 050 .. 18 000, 6950 ms over 800 px.
  EXPECT_DOUBLE_EQ(ViewTimes[vtF2], 11050.0 + 700 * 6950.0 / 800);

  // Top edge of an upright curve dragged to row 100: the shown range is
  // -5 .. 85 over 300 rows, so Max becomes 55 (plus the baseline offset).
  SetUp();
  SlotRecs[0].yOffset = 3.0;
  Drag(0, 400, 5, 400, 100);
  EXPECT_DOUBLE_EQ(SlotRecs[0].Max, 55.0);
  EXPECT_EQ(SlotRecs[0].Min, 0.0);
  EXPECT_EQ(rec.calls, kActiveSlotRedraw);
  // Bottom edge of an upside-down curve sets Max.
  SetUp();
  SlotRecs[0].GrRepr = -1;
  Drag(0, 400, 295, 400, 150);
  // Row 150 of the shown range reads 40, which becomes Max for the upside-down curve.
  EXPECT_DOUBLE_EQ(SlotRecs[0].Max, 40.0);
}

TEST_F(GraphInput, EdgeZoneDragsNeverCloseTheViewOrTheRange) {
  // Each of these drags would close or invert the view or the range; all are refused and nothing
  // is redrawn.
  Drag(0, 5, 150, 900, 150);  // F1 beyond F2
  EXPECT_EQ(ViewTimes[vtF1], 10000.0);
  Drag(0, 795, 150, -300, 150);  // F2 before F1
  EXPECT_EQ(ViewTimes[vtF2], 18000.0);
  Drag(0, 400, 5, 400, 299);  // Max below Min
  EXPECT_EQ(SlotRecs[0].Max, 80.0);
  Drag(0, 400, 295, 400, 0);  // Min above Max
  EXPECT_EQ(SlotRecs[0].Min, 0.0);
  EXPECT_EQ(rec.calls, Calls{});
}

TEST_F(GraphInput, AClickReadsOutValueDateAndTime) {
  RecordingStart = DateTimeToMsec(2021, 3, 4, 5, 6, 7, 1);
  // Pixel 401: 14 010 ms; row 150 of -5 .. 85: value 40.
  MouseReadouts r = Click(0, 401, 150);
  // Four decimals, with separators from the globals set in SetUp.
  EXPECT_EQ(r.edtMausY, "40.0000");
  EXPECT_EQ(r.edtMausDate, "04.03.21");
  EXPECT_EQ(r.edtMausTime, "05:06:21:010");

  DecimalSeparator = ',';
  DateSeparator = '/';
  // Changes the separators and scales the time read-out; the value is unchanged.
  SampIntervalFactor = 2.0;
  r = Click(0, 401, 150);
  EXPECT_EQ(r.edtMausY, "40,0000");
  EXPECT_EQ(r.edtMausDate, "04/03/21");
  EXPECT_EQ(r.edtMausTime, "05:06:35:020");

  // In sample-number mode the time shows a sample number and there is no date.
  TimeDisplayMode = 1;  // sample numbers
  r = Click(0, 401, 150);
  EXPECT_EQ(r.edtMausTime, "1401");
  EXPECT_EQ(r.edtMausDate, std::nullopt);

  EXPECT_EQ(Click(kTargetTotal, 300, 30).edtMausY, std::nullopt) << "nothing from the total window";
  EXPECT_EQ(Click(kTargetNone, 300, 30).edtMausY, std::nullopt);
}

TEST_F(GraphInput, DiffShowsTheDifferenceToThePreviousPress) {
  // The first press is remembered as the previous one; the diff click subtracts it: 40 - 13 = 27
  // and 14 000 - 12 000 ms = 2 s.
  ImgMouseDn(0, 200, 240);  // 12 000 ms, value 13
  ImgMouseUp(200, 240, false, false);
  const MouseReadouts r = Click(0, 400, 150, false, true);
  EXPECT_EQ(r.edtMausY, "27.0000");
  EXPECT_EQ(r.edtMausTime, "00:00:02:000");
  EXPECT_EQ(r.edtMausDate, "");
}

TEST_F(GraphInput, AlterOverwritesTheNearestStoredSample) {
  // Pixel 400 is 14 000 ms, sample 1400; row 150 shows 40.
  Click(0, 400, 150, true);
  // Only sample 1400 changes; its neighbour keeps the fixture value 20.
  EXPECT_EQ(GetRawSample(1400, 0), 40);
  EXPECT_EQ(GetRawSample(1399, 0), 20);
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_EQ(rec.calls, kActiveSlotRedraw);
  // Row 12, just below the top zone, shows 81.4; the nearest raw value is taken.
  Click(0, 400, 12, true);
  EXPECT_EQ(GetRawSample(1400, 0), 81);
  // Values beyond the raw range are clamped.
  Click(0, 400, 288, true);
  EXPECT_EQ(GetRawSample(1400, 0), 0);
  SlotRecs[0].Max = 1e6;
  Click(0, 400, 12, true);
  EXPECT_EQ(GetRawSample(1400, 0), 65535);
}

TEST_F(GraphInput, AlterIsRefusedOrWritesNothingWhereNoSampleIsStored) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool message;
  };
  // A polynomial or difference mode refuses the edit with a message. With only 1000 samples, or a
  // 2000-sample leading pad, nothing is stored at 14 000 ms, so nothing is written and nothing is
  // shown.
  const Case cases[] = {
      {"active polynomial",
       [] {
         SlotRecs[0].bApplyPolynom = 1;
         SlotRecs[0].Poly_B = 2.0;
       },
       true},
      {"difference mode", [] { SlotRecs[0].Derivation = 1; }, true},
      {"beyond the samples", [] { test::StoreFixture::Fill(0, std::vector<uint16_t>(1000, 20), 10); }, false},
      {"in the leading pad",
       [] { test::StoreFixture::Fill(0, std::vector<uint16_t>(1000, 20), 10, 1.0, 0.0, 2000); }, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ChannelModified = {};
    c.prepare();
    const uint16_t before = GetRawSample(1400, 0);
    const MouseReadouts r = Click(0, 400, 150, true);
    EXPECT_EQ(GetRawSample(1400, 0), before) << c.name;
    EXPECT_FALSE(ChannelModified[0]) << c.name;
    EXPECT_EQ(rec.calls, Calls{}) << c.name;
    EXPECT_EQ(ui.Messages(), c.message ? std::vector<std::string>{"Not possible since polynom is enabled"}
                                       : std::vector<std::string>{})
        << c.name;
    EXPECT_TRUE(r.edtMausY.has_value()) << c.name << ": the read-outs follow all the same";
    ui.Clear();
  }
}

TEST_F(GraphInput, TheReleaseShowsTheHourglass) {
  ImgMouseDn(0, 400, 150);
  ImgMouseUp(400, 150, false, false);
  // The release shows the hourglass while it works and restores the cursor it saved.
  EXPECT_EQ(ui.cursorHistory, (std::vector<int>{crHourGlass, crDefault}));
  EXPECT_EQ(SavedCursor, crDefault);
}

TEST_F(GraphInput, TimeAxisClicksCentreTheViewWithinTheRecording) {
  struct Case {
    const char* name;
    bool totalScale;
    int32_t x;
    double f2Before;
    double F1, F2, F4, F5;
  };
  // Centring on 16 000 ms moves the view 2000 ms: F1 12 000, F2 20 000, and the cursor pair goes
  // with it. Clamped at 0, the view keeps its 8000 ms and the cursors their 4000 ms. At the end,
  // the cursors stop at 100 000 with their 4000 ms between them kept.
  const Case cases[] = {
      // imgTime pixel 600 is 16 000 ms, 2 000 right of the middle.
      {"imgTime", false, 600, 18000, 12000, 20000, 14000, 18000},
      // The start of the total scale: both pairs stop at 0.
      {"to the start", true, 0, 18000, 0, 8000, 0, 4000},
      // The view at the recording's end stays; the cursors go as far as they can.
      {"at the end", true, 800, 100000, 10000, 100000, 100000 - 4000, 100000},
  };
  for (const Case& c : cases) {
    SetUp();
    ViewTimes[vtF2] = c.f2Before;
    if (c.f2Before == 100000) {
      ViewTimes[vtF4] = 90000;
      ViewTimes[vtF5] = 94000;
    }
    ImgTimeDown(c.totalScale, c.x);
    EXPECT_EQ(ViewTimes[vtF1], c.F1) << c.name;
    EXPECT_EQ(ViewTimes[vtF2], c.F2) << c.name;
    EXPECT_EQ(ViewTimes[vtF4], c.F4) << c.name;
    EXPECT_EQ(ViewTimes[vtF5], c.F5) << c.name;
    EXPECT_EQ(rec.calls, (Calls{"DrawAllChannels", "MoveTotalBorderMarks", "DrawAllCursors",
                                "MoveTotalCursorMarks", "ShowCursorValues", "DrawTimeAxis"}))
        << c.name;
  }
}

TEST_F(GraphInput, YScaleClicksShiftTheClickedSlotsRange) {
  struct Case {
    const char* name;
    int32_t slot, grRepr, y;
    double min, max;
    Calls redraw;
  };
  // A click above or below the middle of the 300 px scale shifts the range by 20; an upside-down
  // curve shifts the other way. A click on row 150 shifts nothing but still redraws.
  const Case cases[] = {
      {"above the middle moves the curve up", 0, 1, 75, -20, 60, kActiveSlotRedraw},
      {"upside down", 0, -1, 75, 20, 100, kActiveSlotRedraw},
      {"the middle changes nothing", 0, 1, 150, 0, 80, kActiveSlotRedraw},
      {"another slot is redrawn itself",
       2,
       1,
       225,
       20,
       100,
       {"DrawChannel(2)", "DrawCursors(2)", "DrawYScale(2)"}},
  };
  for (const Case& c : cases) {
    SetUp();
    SlotRecs[c.slot].GrRepr = c.grRepr;
    // The pending flag must be cleared by the Y-scale click, although the expected calls hold no
    // read-out refresh.
    RedrawFlags = rdReadouts;
    ImgScaleYDown(c.slot, c.y);
    EXPECT_EQ(SlotRecs[c.slot].Min, c.min) << c.name;
    EXPECT_EQ(SlotRecs[c.slot].Max, c.max) << c.name;
    EXPECT_EQ(rec.calls, c.redraw) << c.name;
    EXPECT_EQ(ActiveSlot, 0) << c.name << ": the slot does not become active";
    EXPECT_EQ(RedrawFlags, 0u) << c.name;
  }
  SetUp();
  // A slot without a channel ignores clicks on its scale.
  SlotPresent[1] = false;
  ImgScaleYDown(1, 10);
  EXPECT_EQ(SlotRecs[1].Min, 0.0);
  EXPECT_EQ(rec.calls, Calls{});
}

TEST_F(GraphInput, ADoubleClickRedrawsTheTotalWindow) {
  ImgDblClick();
  EXPECT_EQ(rec.calls, (Calls{"DrawTotalWindow", "DrawTotalWindowMarks"}));
}

TEST(MouseValueStr, FixedWithFourDecimalsAndSixDigits) {
  struct Case {
    double v;
    char sep;
    const char* text;
  };
  // Four decimals up to 100 000.0000. At 1e6 and above the value switches to six significant
  // digits with an exponent: 1 234 567 gives 1.23457E6, 999 999.6 gives 1E6. A value that rounds
  // to zero loses its minus sign.
  const Case cases[] = {
      {40, '.', "40.0000"},      {-2.5, '.', "-2.5000"},         {123.456789, '.', "123.4570"},
      {0.123456, '.', "0.1235"}, {99999.96, '.', "100000.0000"}, {-0.00001, '.', "0.0000"},
      {0, ',', "0,0000"},        {12.25, ',', "12,2500"},        {1234567, '.', "1.23457E6"},
      {999999.6, '.', "1E6"},    {-4.5e9, ',', "-4,5E9"},
  };
  for (const Case& c : cases) EXPECT_EQ(MouseValueStr(c.v, c.sep), c.text) << c.v;
}

}  // namespace
}  // namespace qn
