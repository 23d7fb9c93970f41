/*
 * Checks how the view model moves eight time lines over a recording: the borders F1/F2, the
 * cursors F4/F5, the B-cursors F8/F9 and the Sh pair. The fixture sets a 100 s recording,
 * 400-pixel images and nested base lines, a border step b of 2000 ms and a cursor step c of 500
 * ms, and a pending redraw request so a move that sets nothing shows. Table cases go through
 * RunMoves, which writes lines, steps and ZoomMode, runs one move and compares lines, steps and
 * the exact RedrawFlags. Further tests cover step bars, Y zoom, framing, the analysis line and
 * random runs that check the invariants.
 */
#include "graph/core/ViewModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/Layout.h"
#include "graph/core/Unit3Core.h"
#include "support/RecordingRoutines.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

// The recording's length in milliseconds (100 s). Every clamp at the end in the tables lands on
// it.
constexpr double kD = 100000.0;
// A pending request that no move assigns: "left unchanged" keeps it.
constexpr uint32_t kPending = RedrawSet({27});

// The eight movable lines.
struct Lines {
  // The field order is the one Put, Get and the aggregate literals in the tables use. The
  // defaulted == compares all eight exactly, with no tolerance.
  double f1, f2, f4, f5, f8, f9, sl, sr;
  bool operator==(const Lines&) const = default;
};

// Lets gtest print a mismatching Lines by name when EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& os, const Lines& l) {
  return os << "F1 " << l.f1 << " F2 " << l.f2 << " F4 " << l.f4 << " F5 " << l.f5 << " F8 " << l.f8 << " F9 "
            << l.f9 << " Sh " << l.sl << ".." << l.sr;
}

// The view 10000..20000 holds the cursors 12000..16000, and those hold the B pair 13000..15000 and
// the Sh pair 14000..15000.
constexpr Lines kBase{10000, 20000, 12000, 16000, 13000, 15000, 14000, 15000};

void Put(const Lines& l) {
  auto& v = ViewTimes;
  v[vtF1] = l.f1, v[vtF2] = l.f2, v[vtF4] = l.f4, v[vtF5] = l.f5;
  v[vtF8] = l.f8, v[vtF9] = l.f9, v[vtShLeft] = l.sl, v[vtShRight] = l.sr;
}

Lines Get() {
  const auto& v = ViewTimes;
  return {v[vtF1], v[vtF2], v[vtF4], v[vtF5], v[vtF8], v[vtF9], v[vtShLeft], v[vtShRight]};
}

class ViewModel : public ::testing::Test {
 protected:
  // Every test starts from the same globals. The two 400 x 40 canvases serve as the time-axis
  // image and the total time scale, whose step bars the bar test counts.
  void SetUp() override {
    ChanImages = {};
    TotalDuration = kD;
    TotalImageRect = {0, 0, 400, 60, 0, 0};
    for (TChanImage* im : {&time, &totalScale}) {
      im->canvas.Resize(400, 40);
      im->WhiteWithBorder();
    }
    ChanImages[kTimeAxisImage] = &time;
    TotalimgTimeScale = &totalScale;
    TotalImage = nullptr;
    Put(kBase);
    ViewTimes[vtBorderStep] = 2000;
    ViewTimes[vtCursorStep] = 500;
    // Lets a case tell a move that sets no redraw from one that does.
    RedrawFlags = kPending;
    // ShiftAnalysisLine reads the temperature parameters and result, so both start from defaults.
    TempParmsDefaults();
    TempResult = {};
  }
  // ChanImages and TotalimgTimeScale point at this fixture's canvases, which are destroyed with
  // it. Clearing them, the routines and the flags keeps the next test from reaching them.
  void TearDown() override {
    SetRoutines(nullptr);
    ChanImages = {};
    TotalimgTimeScale = nullptr;
    RedrawFlags = 0;
  }

  test::ScriptedUi ui;
  test::StoreFixture store;
  TChanImage time, totalScale;
};

// One move in one mode from a set of lines and steps.
struct MoveCase {
  const char* name;
  int32_t mode;
  Lines before;
  // The border and cursor steps before the move. bAfter and cAfter hold them after it.
  double b, c;
  Lines after;
  double bAfter, cAfter;
  // The exact RedrawFlags expected after the move.
  uint32_t flags;
};

// Each case sets its own lines, steps, mode and pending flags, so no case depends on the one
// before it.
void RunMoves(const std::vector<MoveCase>& cases, const std::function<void()>& move) {
  for (const MoveCase& m : cases) {
    SCOPED_TRACE(m.name);
    Put(m.before);
    ViewTimes[vtBorderStep] = m.b;
    ViewTimes[vtCursorStep] = m.c;
    ZoomMode = m.mode;
    RedrawFlags = kPending;
    move();
    EXPECT_EQ(Get(), m.after);
    EXPECT_EQ(ViewTimes[vtBorderStep], m.bAfter);
    EXPECT_EQ(ViewTimes[vtCursorStep], m.cAfter);
    EXPECT_EQ(RedrawFlags, m.flags) << std::hex << RedrawFlags;
  }
}

// Copies l and applies change, so a case can name a variant of a base on one line.
Lines With(Lines l, const std::function<void(Lines&)>& change) {
  change(l);
  return l;
}

TEST_F(ViewModel, StepLeftMovesTheSelectedLinesAndStopsAtTheirLimits) {
  const Lines B = kBase;
  // Each group of modes expects one fixed flag set for a step: borders, cursors, the other pairs,
  // and borders with cursors.
  const uint32_t borders = 568, cursors = 69632, others = 1024, both = 68152;
  // Traced: F1 at 1500 with b 2000 stops at 0. On the view 10000..10010 with b 64, F2 halves b to
  // 8 and moves to 10002. Both borders from 700 move only by the 700 left, which keeps their
  // width. With borders and cursors, the cursors move by b, or only by 1000 when F4 is at 1000. F5
  // at 12500 stops on F4 but at 12300 does not move, while F9 at 13200 stops on F8.
  RunMoves(
      {
          {"F1 by b", zmF1, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 8000; }), 2000, 500, borders},
          {"F1 nearer 0 than b", zmF1, With(B, [](Lines& l) { l.f1 = 1500; }), 2000, 500,
           With(B, [](Lines& l) { l.f1 = 0; }), 2000, 500, borders},
          {"F2 by b", zmF2, B, 2000, 500, With(B, [](Lines& l) { l.f2 = 18000; }), 2000, 500, borders},
          {"F2 on a half-millisecond view", zmF2, With(B, [](Lines& l) { l.f2 = 10000.5; }), 64, 500,
           With(B, [](Lines& l) { l.f2 = 10000.5; }), 64, 500, borders},
          {"F2 halves b until it fits the view", zmF2, With(B, [](Lines& l) { l.f2 = 10010; }), 64, 500,
           With(B, [](Lines& l) { l.f2 = 10002; }), 8, 500, borders},
          {"both borders at the start", zmBorders, With(B, [](Lines& l) { l.f1 = 0; }), 2000, 500,
           With(B, [](Lines& l) { l.f1 = 0; }), 2000, 500, borders},
          {"both borders", zmBorders, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 8000, l.f2 = 18000; }),
           2000, 500, borders},
          {"both borders near the start", zmBorders, With(B, [](Lines& l) { l.f1 = 700; }), 2000, 500,
           With(B, [](Lines& l) { l.f1 = 0, l.f2 = 19300; }), 2000, 500, borders},
          {"borders and cursors", zmBordersAndCursors, B, 2000, 500,
           With(B, [](Lines& l) { l.f1 = 8000, l.f2 = 18000, l.f4 = 10000, l.f5 = 14000; }), 2000, 500, both},
          {"borders and cursors, F4 near the start", zmBordersAndCursors,
           With(B, [](Lines& l) { l.f4 = 1000; }), 2000, 500,
           With(B, [](Lines& l) { l.f1 = 8000, l.f2 = 18000, l.f4 = 0, l.f5 = 15000; }), 2000, 500, both},
          {"F4 by c", zmF4, B, 2000, 500, With(B, [](Lines& l) { l.f4 = 11500; }), 2000, 500, cursors},
          {"F4 at half a step", zmF4, With(B, [](Lines& l) { l.f4 = 250; }), 2000, 500,
           With(B, [](Lines& l) { l.f4 = 0; }), 2000, 500, cursors},
          {"both cursors", zmCursors, B, 2000, 500, With(B, [](Lines& l) { l.f4 = 11500, l.f5 = 15500; }),
           2000, 500, cursors},
          {"both cursors near the start", zmCursors, With(B, [](Lines& l) { l.f4 = 200; }), 2000, 500,
           With(B, [](Lines& l) { l.f4 = 0, l.f5 = 15800; }), 2000, 500, cursors},
          {"F5 by c", zmF5, B, 2000, 500, With(B, [](Lines& l) { l.f5 = 15500; }), 2000, 500, cursors},
          {"F5 reaches F4", zmF5, With(B, [](Lines& l) { l.f5 = 12500; }), 2000, 500,
           With(B, [](Lines& l) { l.f5 = 12000; }), 2000, 500, cursors},
          {"F5 closer to F4 than c", zmF5, With(B, [](Lines& l) { l.f5 = 12300; }), 2000, 500,
           With(B, [](Lines& l) { l.f5 = 12300; }), 2000, 500, cursors},
          {"F8", zmF8, B, 2000, 500, With(B, [](Lines& l) { l.f8 = 12500; }), 2000, 500, others},
          {"F8 and F9", zmBCursors, B, 2000, 500, With(B, [](Lines& l) { l.f8 = 12500, l.f9 = 14500; }), 2000,
           500, others},
          {"F9", zmF9, B, 2000, 500, With(B, [](Lines& l) { l.f9 = 14500; }), 2000, 500, others},
          {"F9 stops on F8", zmF9, With(B, [](Lines& l) { l.f9 = 13200; }), 2000, 500,
           With(B, [](Lines& l) { l.f9 = 13000; }), 2000, 500, others},
          {"Sh-left", zmShLeft, B, 2000, 500, With(B, [](Lines& l) { l.sl = 13500; }), 2000, 500, others},
          {"Sh-left near the start", zmShLeft, With(B, [](Lines& l) { l.sl = 300; }), 2000, 500,
           With(B, [](Lines& l) { l.sl = 0; }), 2000, 500, others},
          {"Sh-right", zmShRight, B, 2000, 500, With(B, [](Lines& l) { l.sr = 14500; }), 2000, 500, others},
          {"Sh-cursor pair: no step move", zmShPair, B, 2000, 500, B, 2000, 500, kPending},
          {"unused mode", 7, B, 2000, 500, B, 2000, 500, kPending},
      },
      StepLeft);
}

TEST_F(ViewModel, StepRightMovesTheSelectedLinesAndStopsAtTheirLimits) {
  const Lines B = kBase;
  const uint32_t borders = 568, cursors = 69632, others = 1024, both = 68152;
  // Traced: on 10000..10010, F1 halves b from 64 to 8 and reaches 10008, and on a one-ms view
  // neither F1 nor b changes. Borders at 89500..99500 move by the 500 left. With F5 at 99000 the
  // borders move by b but the cursors only by 1000. F4 with F5 400 ahead does not move, while F8
  // at 14800 stops on F9.
  RunMoves(
      {
          {"F1 by b", zmF1, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 12000; }), 2000, 500, borders},
          {"F1 halves b until it fits the view", zmF1, With(B, [](Lines& l) { l.f2 = 10010; }), 64, 500,
           With(B, [](Lines& l) { l.f1 = 10008, l.f2 = 10010; }), 8, 500, borders},
          {"F1 on a one-millisecond view", zmF1, With(B, [](Lines& l) { l.f2 = 10001; }), 64, 500,
           With(B, [](Lines& l) { l.f2 = 10001; }), 64, 500, borders},
          {"F2 by b", zmF2, B, 2000, 500, With(B, [](Lines& l) { l.f2 = 22000; }), 2000, 500, borders},
          {"F2 near the end", zmF2, With(B, [](Lines& l) { l.f2 = 99000; }), 2000, 500,
           With(B, [](Lines& l) { l.f2 = kD; }), 2000, 500, borders},
          {"both borders", zmBorders, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 12000, l.f2 = 22000; }),
           2000, 500, borders},
          {"both borders near the end", zmBorders, With(B, [](Lines& l) { l.f1 = 89500, l.f2 = 99500; }),
           2000, 500, With(B, [](Lines& l) { l.f1 = 90000, l.f2 = kD; }), 2000, 500, borders},
          {"both borders at the end", zmBorders, With(B, [](Lines& l) { l.f1 = 90000, l.f2 = kD; }), 2000,
           500, With(B, [](Lines& l) { l.f1 = 90000, l.f2 = kD; }), 2000, 500, borders},
          {"borders and cursors, F5 near the end", zmBordersAndCursors,
           With(B, [](Lines& l) { l.f5 = 99000; }), 2000, 500,
           With(B, [](Lines& l) { l.f1 = 12000, l.f2 = 22000, l.f4 = 13000, l.f5 = kD; }), 2000, 500, both},
          {"F4 by c", zmF4, B, 2000, 500, With(B, [](Lines& l) { l.f4 = 12500; }), 2000, 500, cursors},
          {"F4 closer to F5 than c", zmF4, With(B, [](Lines& l) { l.f5 = 12400; }), 2000, 500,
           With(B, [](Lines& l) { l.f5 = 12400; }), 2000, 500, cursors},
          {"both cursors near the end", zmCursors, With(B, [](Lines& l) { l.f5 = 99800; }), 2000, 500,
           With(B, [](Lines& l) { l.f4 = 12200, l.f5 = kD; }), 2000, 500, cursors},
          {"F5 near the end", zmF5, With(B, [](Lines& l) { l.f5 = 99800; }), 2000, 500,
           With(B, [](Lines& l) { l.f5 = kD; }), 2000, 500, cursors},
          {"F8 stops on F9", zmF8, With(B, [](Lines& l) { l.f8 = 14800; }), 2000, 500,
           With(B, [](Lines& l) { l.f8 = 15000; }), 2000, 500, others},
          {"F8 and F9 near the end", zmBCursors, With(B, [](Lines& l) { l.f9 = 99900; }), 2000, 500,
           With(B, [](Lines& l) { l.f8 = 13100, l.f9 = kD; }), 2000, 500, others},
          {"F9 near the end", zmF9, With(B, [](Lines& l) { l.f9 = 99900; }), 2000, 500,
           With(B, [](Lines& l) { l.f9 = kD; }), 2000, 500, others},
          {"Sh-left stops on Sh-right", zmShLeft, With(B, [](Lines& l) { l.sl = 14800; }), 2000, 500,
           With(B, [](Lines& l) { l.sl = 15000; }), 2000, 500, others},
          {"Sh-right", zmShRight, B, 2000, 500, With(B, [](Lines& l) { l.sr = 15500; }), 2000, 500, others},
          {"Sh-cursor pair: no step move", zmShPair, B, 2000, 500, B, 2000, 500, kPending},
      },
      StepRight);
}

TEST_F(ViewModel, HomeAndEndPerMode) {
  const Lines B = kBase;
  // Home and End set the moved flags even in modes where nothing moves, unlike the steps, which
  // leave kPending.
  const uint32_t borders = 568, moved = 69632;
  RunMoves(
      {
          {"Home F1", zmF1, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 0; }), 2000, 500, borders},
          {"Home F2: a one-millisecond view", zmF2, B, 2000, 500, With(B, [](Lines& l) { l.f2 = 10001; }),
           2000, 500, borders},
          {"Home borders", zmBorders, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 0, l.f2 = 10000; }), 2000,
           500, borders},
          {"Home F4", zmF4, B, 2000, 500, With(B, [](Lines& l) { l.f4 = 0; }), 2000, 500, moved},
          {"Home cursors", zmCursors, B, 2000, 500, With(B, [](Lines& l) { l.f4 = 0, l.f5 = 4000; }), 2000,
           500, moved},
          {"Home F5", zmF5, B, 2000, 500, With(B, [](Lines& l) { l.f5 = 12001; }), 2000, 500, moved},
          {"Home F8", zmF8, B, 2000, 500, With(B, [](Lines& l) { l.f8 = 0; }), 2000, 500, moved},
          {"Home B pair", zmBCursors, B, 2000, 500, With(B, [](Lines& l) { l.f8 = 0, l.f9 = 2000; }), 2000,
           500, moved},
          {"Home F9", zmF9, B, 2000, 500, With(B, [](Lines& l) { l.f9 = 13001; }), 2000, 500, moved},
          {"Home Sh-left moves nothing", zmShLeft, B, 2000, 500, B, 2000, 500, moved},
          {"Home Sh-right moves nothing", zmShRight, B, 2000, 500, B, 2000, 500, moved},
          {"Home borders and cursors moves nothing", zmBordersAndCursors, B, 2000, 500, B, 2000, 500, moved},
          {"Home Sh pair moves nothing", zmShPair, B, 2000, 500, B, 2000, 500, moved},
      },
      JumpHome);
  // End mirrors this: F1 goes to 19999 and F4 to 15999, 1 ms below their partners, and pairs end
  // at kD with their width kept. F8, however, lands exactly on F9 at 15000.
  RunMoves(
      {
          {"End F1", zmF1, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 19999; }), 2000, 500, borders},
          {"End F2", zmF2, B, 2000, 500, With(B, [](Lines& l) { l.f2 = kD; }), 2000, 500, borders},
          {"End borders", zmBorders, B, 2000, 500, With(B, [](Lines& l) { l.f1 = 90000, l.f2 = kD; }), 2000,
           500, borders},
          {"End F4", zmF4, B, 2000, 500, With(B, [](Lines& l) { l.f4 = 15999; }), 2000, 500, moved},
          {"End cursors", zmCursors, B, 2000, 500, With(B, [](Lines& l) { l.f4 = 96000, l.f5 = kD; }), 2000,
           500, moved},
          {"End F5", zmF5, B, 2000, 500, With(B, [](Lines& l) { l.f5 = kD; }), 2000, 500, moved},
          {"End F8: exactly on F9", zmF8, B, 2000, 500, With(B, [](Lines& l) { l.f8 = 15000; }), 2000, 500,
           moved},
          {"End B pair", zmBCursors, B, 2000, 500, With(B, [](Lines& l) { l.f8 = 98000, l.f9 = kD; }), 2000,
           500, moved},
          {"End F9", zmF9, B, 2000, 500, With(B, [](Lines& l) { l.f9 = kD; }), 2000, 500, moved},
          {"End Sh-right moves nothing", zmShRight, B, 2000, 500, B, 2000, 500, moved},
          {"End borders and cursors moves nothing", zmBordersAndCursors, B, 2000, 500, B, 2000, 500, moved},
          {"End Sh pair moves nothing", zmShPair, B, 2000, 500, B, 2000, 500, moved},
      },
      JumpEnd);
}

// On a 10.5 ms recording with F1 at 10, Home for F2 would give 11, past the end, so F2 stays at
// 10.5. End for F1 with F2 at 0.5 would give -0.5, so F1 stays at 0.
TEST_F(ViewModel, HomeAndEndKeepAViewAtTheEndsOfAShortRecording) {
  TotalDuration = 10.5;
  Put({10, 10.5, 10, 10.5, 10, 10.5, 10, 10.5});
  ZoomMode = zmF2;
  JumpHome();  // F1 + 1 ms would pass the end
  EXPECT_EQ(ViewTimes[vtF2], 10.5);
  ZoomMode = zmF5;
  JumpHome();
  EXPECT_EQ(ViewTimes[vtF5], 10.5);
  Put({0, 0.5, 0, 0.5, 0, 0.5, 0, 0.5});
  ZoomMode = zmF1;
  JumpEnd();  // F2 - 1 ms would lie before the start
  EXPECT_EQ(ViewTimes[vtF1], 0);
  EXPECT_LT(ViewTimes[vtF1], ViewTimes[vtF2]);
}

TEST_F(ViewModel, PagesMoveByTheSpanOfTheSelectedPair) {
  const Lines B = kBase;
  const Lines far{30000, 40000, 32000, 36000, 13000, 15000, 14000, 15000};
  // Modes 3, 4, 5, 6 and 13 are used by number as they stand.
  const uint32_t borders = 568, page = 68152;
  // Borders page by their span, from 30000..40000 to 20000..30000. At 10000..20000 they stay, yet
  // the border flags are still set. In the cursor cases w is F5 - F4 = 200, and both pairs move by
  // 201, 1100..1300 going to 899..1099. With F1 at 150, below w, the borders stay; with F1 at
  // 200.5 they move by 200.5 to reach 0.
  RunMoves(
      {
          {"borders by their span", zmBorders, far, 2000, 500,
           With(far, [](Lines& l) { l.f1 = 20000, l.f2 = 30000; }), 2000, 500, borders},
          {"borders: no room for a page", zmF1, B, 2000, 500, B, 2000, 500, borders},
          {"cursors: both pairs by w + 1 ms",
           5,
           {1000, 5000, 1100, 1300, 0, 0, 0, 0},
           2000,
           500,
           {799, 4799, 899, 1099, 0, 0, 0, 0},
           2000,
           500,
           page},
          {"cursors: only the cursors have room",
           4,
           {150, 5000, 1100, 1300, 0, 0, 0, 0},
           2000,
           500,
           {150, 5000, 899, 1099, 0, 0, 0, 0},
           2000,
           500,
           page},
          {"cursors: F1 just above w stops at 0",
           6,
           {200.5, 5000, 1100, 1300, 0, 0, 0, 0},
           2000,
           500,
           {0, 4799.5, 899, 1099, 0, 0, 0, 0},
           2000,
           500,
           page},
          {"borders and cursors by the border span", zmBordersAndCursors, far, 2000, 500,
           With(far, [](Lines& l) { l.f1 = 20000, l.f2 = 30000, l.f4 = 22000, l.f5 = 26000; }), 2000, 500,
           page},
          {"B-cursors: no page", zmBCursors, B, 2000, 500, B, 2000, 500, kPending},
          {"Sh pair: no page", zmShPair, B, 2000, 500, B, 2000, 500, kPending},
      },
      PageLeft);
  // Rightwards, 85000..95000 has no room for another 10000 before kD. F2 at kD - 200.5 moves by
  // the 200.5 left while the cursors still move by 201. Cursors at 80000..95000 stay while the
  // borders move by their span.
  RunMoves(
      {
          {"borders by their span", zmF2, far, 2000, 500,
           With(far, [](Lines& l) { l.f1 = 40000, l.f2 = 50000; }), 2000, 500, borders},
          {"borders: no room for a page",
           3,
           {85000, 95000, 0, 0, 0, 0, 0, 0},
           2000,
           500,
           {85000, 95000, 0, 0, 0, 0, 0, 0},
           2000,
           500,
           borders},
          {"cursors: both pairs by w + 1 ms",
           5,
           {1000, 5000, 1100, 1300, 0, 0, 0, 0},
           2000,
           500,
           {1201, 5201, 1301, 1501, 0, 0, 0, 0},
           2000,
           500,
           page},
          {"cursors: F2 just short of the end stops there",
           4,
           {90000, kD - 200.5, 1100, 1300, 0, 0, 0, 0},
           2000,
           500,
           {90200.5, kD, 1301, 1501, 0, 0, 0, 0},
           2000,
           500,
           page},
          {"borders and cursors, the cursors without room",
           13,
           {30000, 40000, 80000, 95000, 0, 0, 0, 0},
           2000,
           500,
           {40000, 50000, 80000, 95000, 0, 0, 0, 0},
           2000,
           500,
           page},
          {"Sh pair: no page", zmShPair, B, 2000, 500, B, 2000, 500, kPending},
      },
      PageRight);
}

TEST_F(ViewModel, StepSizesDoubleAndHalveWithinTheirLimits) {
  const Lines B = kBase;
  // DoubleStep doubles b in border modes and c in cursor modes, up to the recording's length:
  // 60000 and 70000 become kD, not 120000 and 140000. Mode 7 doubles c, and mode 50 changes
  // nothing.
  RunMoves(
      {
          {"border step", zmBorders, B, 2000, 500, B, 4000, 500, kPending},
          {"border step up to the recording's length", zmBordersAndCursors, B, 60000, 500, B, kD, 500,
           kPending},
          {"cursor step", zmF4, B, 2000, 500, B, 2000, 1000, kPending},
          {"cursor step of the Sh pair", zmShPair, B, 2000, 500, B, 2000, 1000, kPending},
          {"cursor step up to the recording's length", zmShRight, B, 2000, 70000, B, 2000, kD, kPending},
          {"unused mode", 7, B, 2000, 500, B, 2000, 1000, kPending},
          {"mode never set", 50, B, 2000, 500, B, 2000, 500, kPending},
      },
      DoubleStep);
  // HalveStep stops at 1 ms: 1 stays, and 1.5 halves to 0.75, which is raised to 1.
  RunMoves(
      {
          {"border step", zmF1, B, 2000, 500, B, 1000, 500, kPending},
          {"border step at its floor", zmF2, B, 1, 500, B, 1, 500, kPending},
          {"border step to its floor", zmBorders, B, 1.5, 500, B, 1, 500, kPending},
          {"cursor step", zmF5, B, 2000, 500, B, 2000, 250, kPending},
          {"cursor step at its floor", zmBCursors, B, 2000, 1, B, 2000, 1, kPending},
      },
      HalveStep);
}

TEST_F(ViewModel, StepChangesRedrawTheirStepBar) {
  // The border step's bar is drawn not-XOR: a change erases the old one.
  // Counted inside the image's border.
  auto bar = [](const Canvas& c) {
    // Counts blue pixels on the row just above the bottom border.
    int n = 0;
    for (int x = 1; x < c.Width(); ++x) n += c.GetPixel(x, c.Height() - 2) == clBlue;
    return n;
  };
  ZoomMode = zmBorders;
  ViewTimes[vtBorderStep] = 10000;
  DrawTimeScaleBar(TotalimgTimeScale);  // as the axis left it: 40 px
  ASSERT_EQ(bar(totalScale.canvas), 39);
  // A b of 20000 draws 80 px, 79 counted; after two halvings, 20 px give 19.
  DoubleStep();
  EXPECT_EQ(bar(totalScale.canvas), 79);
  HalveStep();
  HalveStep();
  EXPECT_EQ(bar(totalScale.canvas), 19);
  EXPECT_EQ(bar(time.canvas), 0) << "the cursor step's bar is not touched";

  ZoomMode = zmCursors;
  ViewTimes[vtCursorStep] = 1000;  // a tenth of the view
  // On a 10000 ms view over 400 px, c doubled to 2000 draws 80 px, and the border step's bar keeps
  // its 19.
  DoubleStep();
  EXPECT_EQ(bar(time.canvas), 79);
  HalveStep();
  HalveStep();
  EXPECT_EQ(bar(time.canvas), 19);
  EXPECT_EQ(bar(totalScale.canvas), 19);
}

TEST_F(ViewModel, ZoomInThenOutLeavesFifteenSixteenthsOfTheRange) {
  SlotPresent = {true, true, true};
  ActiveSlot = 1;
  struct Case {
    const char* name;
    int32_t grRepr, a, b;
    double min, max;
  };
  // Starting from 0..80, each unit of a or b moves an edge by 10, an eighth. Upright, min falls by
  // 10 per unit of a and max by 10 per unit of b: zoom in (-1, 1) gives 10..70, and (0, -2) raises
  // only max, to 100.
  const Case cases[] = {
      {"zoom in", 1, -1, 1, 10, 70},
      {"zoom out", 1, 1, -1, -10, 90},
      {"shift up", 1, 1, 1, -10, 70},
      {"shift down", 1, -1, -1, 10, 90},
      {"shift up, upside down", -1, 1, 1, 10, 90},
      {"shift down, upside down", -1, -1, -1, -10, 70},
      {"zoom in, upside down", -1, -1, 1, 10, 70},
      {"top edge, upright", 1, 0, -2, 0, 100},
      {"top edge, upside down", -1, 2, 0, -20, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotRecs[1].GrRepr = c.grRepr;
    SlotRecs[1].Min = 0;
    SlotRecs[1].Max = 80;
    RedrawFlags = kPending;
    ZoomYRangeRedraw(c.a, c.b);
    EXPECT_EQ(SlotRecs[1].Min, c.min);
    EXPECT_EQ(SlotRecs[1].Max, c.max);
    // Every case expects the same flag set, 324.
    EXPECT_EQ(RedrawFlags, 324u);
    EXPECT_EQ(SlotRecs[0].Max, 0) << "only the active slot";
  }
  SlotRecs[1].Min = 0;
  SlotRecs[1].Max = 80;
  // Zoom in leaves 10..70; zoom out then adds an eighth of 60, which is 7.5, to each end. The span
  // becomes 75, which is 15/16 of 80.
  ZoomYRange(-1, 1);
  ZoomYRange(1, -1);
  EXPECT_DOUBLE_EQ(SlotRecs[1].Max - SlotRecs[1].Min, 0.9375 * 80);
}

TEST_F(ViewModel, PairsPlacedIntoTheBordersSelectThemselves) {
  // The view is 10000..22000, 12000 ms wide.
  const Lines view = With(kBase, [](Lines& l) { l.f2 = 22000; });
  // The cursors go a quarter of the view in from each end, 3000, to 13000..19000, and c becomes a
  // twelfth of the view, 1000.
  RunMoves({{"working cursors", zmBorders, view, 2000, 500,
             With(view, [](Lines& l) { l.f4 = 13000, l.f5 = 19000; }), 2000, 1000, 69632}},
           CursorsIntoBorders);
  EXPECT_EQ(ZoomMode, 5);
  // The B-cursors and Sh-cursors go a third in, 4000, to 14000..18000, and c is kept.
  RunMoves({{"B-cursors", zmBorders, view, 2000, 500,
             With(view, [](Lines& l) { l.f8 = 14000, l.f9 = 18000; }), 2000, 500, 4096}},
           BCursorsIntoBorders);
  EXPECT_EQ(ZoomMode, 10);
  RunMoves({{"Sh-cursors", zmBorders, view, 2000, 500,
             With(view, [](Lines& l) { l.sl = 14000, l.sr = 18000; }), 2000, 500, 4096}},
           ShCursorsIntoBorders);
  EXPECT_EQ(ZoomMode, 110);
  // A six-millisecond view would give a half-millisecond step.
  const Lines tiny = With(kBase, [](Lines& l) { l.f2 = 10006; });
  // On a 6 ms view the cursors go 1.5 ms in, and c, a twelfth, is raised from 0.5 to 1.
  RunMoves({{"cursor step floor", zmBorders, tiny, 2000, 500,
             With(tiny, [](Lines& l) { l.f4 = 10001.5, l.f5 = 10004.5; }), 2000, 1, 69632}},
           CursorsIntoBorders);
}

TEST_F(ViewModel, ExtendingTheViewSelectsTheMovedBorder) {
  const Lines view = With(kBase, [](Lines& l) { l.f2 = 22000; });
  // Extending moves the border by half the view, 6000: F2 goes from 22000 to 28000, capped at kD.
  // ExtendViewLeft moves F1 from 10000 to 4000, and a start at 3000 stops at 0.
  RunMoves({{"right", zmCursors, view, 2000, 500, With(view, [](Lines& l) { l.f2 = 28000; }), 2000, 500, 568},
            {"right, at the end", zmCursors, With(view, [](Lines& l) { l.f2 = 97000; }), 2000, 500,
             With(view, [](Lines& l) { l.f2 = kD; }), 2000, 500, 568}},
           ExtendViewRight);
  EXPECT_EQ(ZoomMode, 2);
  RunMoves({{"left", zmCursors, view, 2000, 500, With(view, [](Lines& l) { l.f1 = 4000; }), 2000, 500, 568},
            {"left, at the start", zmCursors, With(view, [](Lines& l) { l.f1 = 3000, l.f2 = 13000; }), 2000,
             500, With(view, [](Lines& l) { l.f1 = 0, l.f2 = 13000; }), 2000, 500, 568}},
           ExtendViewLeft);
  EXPECT_EQ(ZoomMode, 1);
}

TEST_F(ViewModel, BordersToCursorsFramesTheWorkingSectionAndItsValues) {
  // Slot 1: value 2 * index at one sample per second, baseline offset 5.
  std::vector<uint16_t> raw(100);
  for (int k = 0; k < 100; ++k) raw[k] = static_cast<uint16_t>(2 * k);
  test::StoreFixture::Fill(1, raw, 1000);
  test::StoreFixture::Fill(2, std::vector<uint16_t>(100, 7), 1000);
  SlotRecs[1].yOffset = 5;
  SlotRecs[1].Min = -1;
  SlotRecs[1].Max = 1;
  SlotRecs[2].Min = -1;
  SlotRecs[2].Max = 1;
  struct Case {
    const char* name;
    int32_t slot;
    double f4, f5;
    double f1, f2;
    bool keepsRange;
    double min, max;
  };
  // The borders go an eighth of the cursor span outside it, truncated to whole milliseconds. A
  // span of 8000 gives 1000, so 11000..21000. A span of 9.6 gives 1.2, so 999.5 and 1011.5 become
  // 999 and 1011. A single sample or a flat slot leaves the range at -1..1, and coinciding cursors
  // give a one-ms view.
  const Case cases[] = {
      // Shown values 2 * index - 5 over indices 12..20, held with the offset.
      {"whole milliseconds around the section", 1, 12000, 20000, 11000, 21000, false, 24, 40},
      {"truncated towards zero, one sample", 1, 1000.7, 1010.3, 999, 1011, true, 0, 0},
      {"at the ends of the recording", 1, 500, 99900, 0, kD, false, 0, 198},
      {"flat section keeps the range", 2, 12000, 20000, 11000, 21000, true, 0, 0},
      {"cursors on one millisecond", 1, 5000, 5000, 5000, 5001, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActiveSlot = c.slot;
    SlotRecs[c.slot].Min = -1;
    SlotRecs[c.slot].Max = 1;
    Put(With(kBase, [&](Lines& l) { l.f4 = c.f4, l.f5 = c.f5; }));
    ZoomMode = zmF5;
    BordersToCursors();
    EXPECT_EQ(ViewTimes[vtF1], c.f1);
    EXPECT_EQ(ViewTimes[vtF2], c.f2);
    EXPECT_EQ(SlotRecs[c.slot].Min, c.keepsRange ? -1 : c.min);
    EXPECT_EQ(SlotRecs[c.slot].Max, c.keepsRange ? 1 : c.max);
    // Every case ends in ZoomMode 3 with the same flag set, 824.
    EXPECT_EQ(ZoomMode, 3);
    EXPECT_EQ(RedrawFlags, 824u);
  }
}

TEST_F(ViewModel, SaveViewTimesCopiesEveryLineAndTheLevel) {
  Put({1, 2, 4, 5, 8, 9, 14, 15});
  TempResult.BaseLevel = 37.5;
  SaveViewTimes();
  const auto& v = ViewTimes;
  EXPECT_EQ((Lines{v[vtPrevF1], v[vtPrevF2], v[vtPrevF4], v[vtPrevF5], v[vtPrevF8], v[vtPrevF9],
                   v[vtPrevShLeft], v[vtPrevShRight]}),
            (Lines{1, 2, 4, 5, 8, 9, 14, 15}));
  EXPECT_EQ(TempResult.PrevBaseLevel, 37.5);
  double a = 3, b = 7;
  // Adds the same amount to both ends: 3 and 7 shifted by -2.5 give 0.5 and 4.5.
  ShiftPair(a, b, -2.5);
  EXPECT_EQ(a, 0.5);
  EXPECT_EQ(b, 4.5);
}

TEST_F(ViewModel, AnalysisLineShiftsByASixtyFourthAndRecomputesTheIntegral) {
  // Records the dispatches that a routine runs itself.
  test::RecordingRoutines rec;
  // Only the MoveAllCursorLines dispatch is recorded, so the test sees the redraw request the
  // shift makes.
  rec.RecordOnly({test::Routine::MoveAllCursorLines});
  SetRoutines(&rec);
  // Analysis slot 2: values 10 everywhere except 4 at seconds 13..14.
  std::vector<uint16_t> raw(100, 10);
  raw[13] = raw[14] = 4;
  test::StoreFixture::Fill(2, raw, 1000);
  test::StoreFixture::Fill(0, std::vector<uint16_t>(100, 0), 1000);
  AnalysisSlot = 2;
  ActiveSlot = 0;
  SlotRecs[2].Min = 0;
  // With Min 0 and Max 64, a sixty-fourth of the range is 1 unit, so each shift moves BaseLevel by
  // 1.
  SlotRecs[2].Max = 64;
  ZoomMode = zmBCursors;
  Put(With(kBase, [](Lines& l) { l.f4 = 12000, l.f5 = 16000; }));
  double integral = -1;
  SetTempResultHook([&](double v) { integral = v; });
  TempResult.EventDone = true;
  TempResult.BaseLevel = 9;
  struct Case {
    int32_t grRepr, n;
    double level, integral;
  };
  // Below the level over samples 12..16: two samples 6 units below 10.
  const Case cases[] = {{1, 1, 10, 12.0 / 60}, {1, -1, 9, 10.0 / 60}, {-1, 1, 8, 8.0 / 60}};
  for (const Case& c : cases) {
    SlotRecs[2].GrRepr = c.grRepr;
    const double before = TempResult.BaseLevel;
    rec.calls.clear();
    ShiftAnalysisLine(c.n);
    EXPECT_EQ(TempResult.PrevBaseLevel, before);
    EXPECT_EQ(TempResult.BaseLevel, c.level);
    EXPECT_DOUBLE_EQ(TempResult.Integral, c.integral);
    EXPECT_DOUBLE_EQ(integral, c.integral) << "the result edit shows it";
    EXPECT_EQ(TempResult.EventMin, 4);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"MoveAllCursorLines(9)"});
    EXPECT_EQ(RedrawFlags, 0u);
  }
  // A working section of a day or more keeps the integral it had.
  ViewTimes[vtF5] = ViewTimes[vtF4] + 86400000.0;
  TempResult.Integral = -3;
  ShiftAnalysisLine(1);
  EXPECT_EQ(TempResult.Integral, -3);
  // Clears the hook, whose lambda refers to this test's local integral.
  SetTempResultHook(nullptr);
}

// Any sequence of moves in any mode keeps every line in the recording, the
// view longer than nothing and both steps at least 1 ms.
TEST_F(ViewModel, NoSequenceOfMovesLeavesTheRecording) {
  // Slot 0 gets data and is made active, since BordersToCursors reads the active slot's samples.
  test::StoreFixture::Fill(0, std::vector<uint16_t>(200, 3), 500);
  ActiveSlot = 0;
  const std::vector<std::function<void()>> moves = {StepLeft,
                                                    StepRight,
                                                    JumpHome,
                                                    JumpEnd,
                                                    PageLeft,
                                                    PageRight,
                                                    DoubleStep,
                                                    HalveStep,
                                                    CursorsIntoBorders,
                                                    BCursorsIntoBorders,
                                                    ShCursorsIntoBorders,
                                                    BordersToCursors,
                                                    ExtendViewLeft,
                                                    ExtendViewRight};
  const int32_t modes[] = {zmF1,       zmF2, zmBorders, zmF4,      zmCursors,           zmF5,    zmF8,
                           zmBCursors, zmF9, zmShLeft,  zmShRight, zmBordersAndCursors, zmShPair};
  // Three durations down to 1 ms, each with a generator seeded by the duration, so a failure
  // repeats on the next run.
  for (double d : {kD, 37.0, 1.0}) {
    std::mt19937 rng(static_cast<unsigned>(d));
    TotalDuration = d;
    // Places the lines for the new duration before the first move.
    SetStartViewTimes();
    for (int k = 0; k < 5000; ++k) {
      // About a third of the moves change the mode first, and the mode index takes a fresh draw.
      if (rng() % 3 == 0) ZoomMode = modes[rng() % std::size(modes)];
      SaveViewTimes();
      const size_t which = rng() % moves.size();
      moves[which]();
      const Lines l = Get();
      // Names the duration, move index, mode and step of a failure, so it can be replayed.
      const std::string where = "duration " + std::to_string(d) + " move " + std::to_string(which) +
                                " mode " + std::to_string(ZoomMode) + " step " + std::to_string(k);
      for (double t : {l.f1, l.f2, l.f4, l.f5, l.f8, l.f9, l.sl, l.sr}) {
        ASSERT_GE(t, 0) << where << " " << l;
        ASSERT_LE(t, d) << where << " " << l;
      }
      // F1 must stay strictly below F2, while the other pairs may meet.
      ASSERT_LT(l.f1, l.f2) << where << " " << l;
      ASSERT_LE(l.f4, l.f5) << where << " " << l;
      ASSERT_LE(l.f8, l.f9) << where << " " << l;
      ASSERT_LE(l.sl, l.sr) << where << " " << l;
      ASSERT_GE(ViewTimes[vtBorderStep], 1) << where;
      ASSERT_GE(ViewTimes[vtCursorStep], 1) << where;
    }
  }
}

}  // namespace
}  // namespace qn
