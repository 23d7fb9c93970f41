/*
 * Tests the cursor lines, analysis overlays and cursor read-outs of the graph panes. CursorPanes
 * fills three slots with sine-like data and builds a pane, a scale and shared total, total-scale
 * and time images for them. It sets view times, colours, cursor flags, an analysis result with
 * marks, and a section preview. FullRedraw paints everything from scratch. Tests then draw XOR
 * items twice and compare, run random moves through UpdateGraphWindow and match a fresh redraw,
 * check when the integral is recomputed, and check where overlays land. Readouts uses a 30-sample
 * slot to check the read-out texts per display mode and separator.
 */
#include "graph/core/CursorLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/QNExtrema.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "platform/Regional.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

constexpr int kW = 300;
constexpr int kH = 80;
constexpr int kSamples = 1000;  // at 100 ms: 100 s
// The random-move test compares against a fresh redraw after every fourth move, so a failure's log
// names at most four moves.
constexpr int kCheckEvery = 4;

// Three panes over three slots with every kind of line, the analysis
// overlay on one slot and a section preview on the active one.
class CursorPanes : public ::testing::Test {
 protected:
  // Each slot holds 500 + 400·sin plus a small sawtooth of 3·(k % 11), so every value lies between
  // 100 and 930, inside the Min..Max of 50..950 set below. The period differs by slot, so the
  // curves differ.
  void SetUp() override {
    for (int s = 0; s < 3; ++s) {
      std::vector<uint16_t> raw(kSamples);
      for (int k = 0; k < kSamples; ++k)
        raw[k] = static_cast<uint16_t>(500 + 400 * std::sin(k / (20.0 + 7 * s)) + 3 * (k % 11));
      test::StoreFixture::Fill(s, raw, 100);
      FDRType& r = SlotRecs[s];
      // Slot 2 gets the negative GrRepr; the cases below call it the upside-down pane.
      r.GrRepr = s == 2 ? -1 : 1;
      r.Min = 50;
      r.Max = 950;
      r.WndSze = 1;
      r.PosF8F9 = 2;
      r.LenF8F9 = 6;
      PaneRects[s] = {2, 100 + 90 * s, 2 + kW, 100 + 90 * s + kH, 0, 0};
      ScaleRects[s] = {kW + 6, PaneRects[s].Top, kW + 50, PaneRects[s].Bottom, 0, 0};
      Make(pane[s], PaneRects[s]);
      Make(scale[s], ScaleRects[s]);
      ChanImages[s] = &pane[s];
      ChanImages[3 + s] = &scale[s];
    }
    // EachPairKindHasItsOwnLines shows how these flags behave: with 3 both extra pairs show, with
    // 1 only the B-cursors (F8/F9), with 2 only the Sh-cursors.
    SlotRecs[0].CursorFlags = 3;
    SlotRecs[1].CursorFlags = 1;
    SlotRecs[2].CursorFlags = 2;
    TotalImageRect = {2, 0, 2 + kW, 60, 0, 0};
    TotalTimeScaleRect = {2, 62, 2 + kW, 92, 0, 0};
    TimeImageRect = {2, 380, 2 + kW, 410, 0, 0};
    Make(total, TotalImageRect);
    Make(totalScale, TotalTimeScaleRect);
    Make(time, TimeImageRect);
    TotalImage = &total;
    TotalimgTimeScale = &totalScale;
    ChanImages[kTimeAxisImage] = &time;

    // Each line kind gets its own colour so the tests can find a kind's pixels by colour alone.
    GraphColours[gcForeground] = clBlack;
    GraphColours[gcWorkCursors] = 0x0000C0;
    GraphColours[gcBorders] = 0x008000;
    GraphColours[gcDashedLines] = 0x000080;
    GraphColours[gcCrossCursor] = 0x00A0A0;
    GraphColours[gcActiveCurve] = 0xC00000;
    GraphColours[gcInactiveCurves] = 0x404040;
    GraphColours[gcMarkedSection] = 0xA000A0;
    GraphColours[gcShF8F9Cursors] = 0x00C0C0;
    SubsidiaryLines[1][0].Enabled = 1;
    SubsidiaryLines[1][1] = {600, 1};

    TotalDuration = 100000;
    auto& v = ViewTimes;
    v[vtF1] = 10000, v[vtF2] = 40000, v[vtF4] = 15000, v[vtF5] = 30000;
    // F8/F9 are the B-cursor times and ShLeft/ShRight the Sh-cursor times. All four lie inside the
    // F1..F2 view of 10000..40000 ms, so every pair is on screen.
    v[vtF8] = 20000, v[vtF9] = 25000, v[vtShLeft] = 22000, v[vtShRight] = 28000;
    v[vtBorderStep] = 2000, v[vtCursorStep] = 700;
    // Copies the current times into the saved ones, so the first move starts from the times the
    // panes were drawn with.
    SaveViewTimes();
    ZoomMode = zmBorders;
    ActiveSlot = 0;
    AnalysisSlot = 1;

    TempParmsDefaults();
    TempParms.DrawAsymptote = true;
    TempParms.AsyPoints = 40;
    TempParms.AsySlope = 20;
    TempResult = {};
    // An event marked as done, with a base level and three recovery marks, gives the overlay and
    // DrawAnalysisMarks something to draw on the analysis slot.
    TempResult.EventDone = true;
    TempResult.BaseLevel = 480;
    TempMarks = {{200, 500}, {260, 700}, {330, 300}};
    // Two extrema, at sample 180 (value 800) and sample 240 (value 200), give DrawCursors extremum
    // tags to draw.
    ExtremaList = {ExtremaNode{}, ExtremaNode{}};
    ExtremaList[0].Index = 180, ExtremaList[0].Value = 800;
    ExtremaList[1].Index = 240, ExtremaList[1].Value = 200;
    SectionBuffers[3] = {1000, 6000, 2, true, true};
    OverwriteBufIndex = 3;
    RedrawFlags = 0;
  }
  // The images are fixture members that die with the test, so every global pointer and hook to
  // them is cleared here. Otherwise a later test would draw on freed memory.
  void TearDown() override {
    ChanImages = {};
    TotalImage = TotalimgTimeScale = nullptr;
    TempMarks.clear();
    ExtremaList.clear();
    SetRoutines(nullptr);
    SetCursorReadoutHook(nullptr);
    SetTempResultHook(nullptr);
    RedrawFlags = 0;
  }

  static void Make(TChanImage& image, const ImageRect& r) {
    image.canvas.Resize(r.Right - r.Left, r.Bottom - r.Top);
    image.WhiteWithBorder();
  }

  // This order gives the indices used by Case.changes and by the names in ExpectSamePixels. The
  // scale images are left out of every comparison.
  std::vector<TChanImage*> Images() { return {&pane[0], &pane[1], &pane[2], &total, &totalScale, &time}; }
  std::vector<std::vector<uint32_t>> Pixels() {
    std::vector<std::vector<uint32_t>> out;
    for (TChanImage* im : Images()) out.push_back(im->canvas.Buffer());
    return out;
  }
  // Everything drawn afresh for the current view times, as the window does
  // when it opens.
  void FullRedraw() {
    for (TChanImage* im :
         {&pane[0], &pane[1], &pane[2], &scale[0], &scale[1], &scale[2], &total, &totalScale, &time})
      im->WhiteWithBorder();
    DrawTotalWindow();
    totalRange_ = {SlotRecs[ActiveSlot].Min, SlotRecs[ActiveSlot].Max};
    RedrawAll();
  }
  // The same, but the total window keeps the curve it was opened with: it
  // is not redrawn when a y range changes.
  std::vector<std::vector<uint32_t>> FreshPixels() {
    const auto kept = Pixels();
    const auto range = totalRange_;
    FDRType& r = SlotRecs[ActiveSlot];
    const std::pair<double, double> now{r.Min, r.Max};
    for (TChanImage* im :
         {&pane[0], &pane[1], &pane[2], &scale[0], &scale[1], &scale[2], &total, &totalScale, &time})
      im->WhiteWithBorder();
    // The total window is drawn with the range recorded at open time, and the panes with the
    // current range. Then the current range is restored on the slot.
    r.Min = range.first, r.Max = range.second;
    DrawTotalWindow();
    r.Min = now.first, r.Max = now.second;
    RedrawAll();
    auto fresh = Pixels();
    RestorePixels(kept);
    return fresh;
  }
  // Writes the saved buffers back through Bits(). This relies on Buffer() and Bits() sharing one
  // layout of stride × height pixels.
  void RestorePixels(const std::vector<std::vector<uint32_t>>& px) {
    auto images = Images();
    for (size_t k = 0; k < images.size(); ++k) {
      Canvas& c = images[k]->canvas;
      std::copy(px[k].begin(), px[k].end(), c.Bits());
    }
  }
  // Expects both buffers to have the same length; it counts positions that differ.
  static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t k = 0; k < a.size(); ++k) n += a[k] != b[k];
    return n;
  }
  // Only the inside counts: curves are drawn across the images' 1-pixel
  // border, which no clearing restores.
  void ExpectSamePixels(const std::vector<std::vector<uint32_t>>& expected, const std::string& what) {
    const auto now = Pixels();
    const auto images = Images();
    const char* names[] = {"pane 0", "pane 1", "pane 2", "TotalImage", "TotalimgTimeScale", "imgTime"};
    for (size_t k = 0; k < now.size(); ++k) {
      const int w = images[k]->canvas.Width(), h = images[k]->canvas.Height(),
                stride = images[k]->canvas.Stride();
      int n = 0;
      std::string first;
      for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
          const size_t i = static_cast<size_t>(y) * stride + x;
          if (now[k][i] == expected[k][i]) continue;
          if (n++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
        }
      EXPECT_EQ(n, 0) << names[k] << first << " after " << what;
    }
  }

  test::ScriptedUi ui;
  test::StoreFixture store;
  TChanImage pane[3], scale[3], total, totalScale, time;
  std::pair<double, double> totalRange_;
};

// ---- XOR involution ------------------------------------------------------------

TEST_F(CursorPanes, EveryLineKindAndOverlayDrawnTwiceLeavesNoTrace) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<int> changes;  // images (Images() order) the first drawing must change
  };
  const Case cases[] = {
      {"total-window border pair and cursor marks", DrawTotalWindowMarks, {3}},
      {"working cursors, B- and Sh-cursors, extremum tags", [] { DrawCursors(0); }, {0}},
      {"working cursors, B-cursors, overlay and marks", [] { DrawCursors(1); }, {1}},
      {"working cursors and Sh-cursors, upside down", [] { DrawCursors(2); }, {2}},
      {"all panes", [] { DrawAllCursors(); }, {0, 1, 2}},
      {"asymptote and level line", [] { DrawTempOverlay(1, 15000, 30000, 480); }, {1}},
      {"recovery marks", [] { DrawAnalysisMarks(1); }, {1}},
  };
  // Each case starts from a full redraw. The first drawing must change the listed images, and the
  // second, being XOR, must restore every inner pixel.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullRedraw();
    const auto before = Pixels();
    c.draw();
    const auto once = Pixels();
    for (int k : c.changes) EXPECT_GT(Differing(once[k], before[k]), 0) << "image " << k;
    c.draw();
    ExpectSamePixels(before, c.name);
  }
}

TEST_F(CursorPanes, EachPairKindHasItsOwnLines) {
  // Only the slot's flags decide which extra pairs a pane shows.
  FullRedraw();
  // With the view 10000..30000 ms wide across 300 pixels, F8 at 20000 maps to x = 100 and ShLeft
  // at 22000 to x = 120.
  const int x8 = static_cast<int>(std::lround((20000.0 - 10000) * kW / 30000));
  const int xSh = static_cast<int>(std::lround((22000.0 - 10000) * kW / 30000));
  auto column = [](const Canvas& c, int x) {
    int n = 0;
    for (int y = 1; y < c.Height() - 1; ++y)
      n += c.GetPixel(x, y) == GraphColours[gcWorkCursors] ||
           c.GetPixel(x, y) == GraphColours[gcShF8F9Cursors];
    return n;
  };
  EXPECT_GT(column(pane[0].canvas, x8), 0) << "B-cursors shown in slot 0";
  EXPECT_GT(column(pane[1].canvas, x8), 0) << "B-cursors shown in slot 1";
  EXPECT_EQ(column(pane[2].canvas, x8), 0) << "B-cursors hidden in slot 2";
  EXPECT_GT(column(pane[0].canvas, xSh), 0) << "Sh-cursors shown in slot 0";
  EXPECT_EQ(column(pane[1].canvas, xSh), 0) << "Sh-cursors hidden in slot 1";
  EXPECT_GT(column(pane[2].canvas, xSh), 0) << "Sh-cursors shown in slot 2";
}

// ---- Moves leave what a full redraw shows --------------------------------------

struct GhostConfig {
  const char* name;
  bool showResults, drawAsymptote, eventDone;
  int32_t active, analysis;
};

// Lets gtest print a parameter by its name alone.
void PrintTo(const GhostConfig& g, std::ostream* os) { *os << g.name; }

class NoGhosts : public CursorPanes, public ::testing::WithParamInterface<GhostConfig> {};

// Runs 400 random moves. Before a move, the zoom mode changes with a chance of one in three. After
// every kCheckEvery moves the panes must equal a fresh redraw.
TEST_P(NoGhosts, AfterAnySequenceOfMovesThePanesEqualAFullRedraw) {
  const GhostConfig& g = GetParam();
  TempParms.ShowResults = g.showResults;
  TempParms.DrawAsymptote = g.drawAsymptote;
  TempResult.EventDone = g.eventDone;
  ActiveSlot = g.active;
  AnalysisSlot = g.analysis;
  FullRedraw();

  struct Move {
    const char* name;
    std::function<void()> run;
    // Level shifts save and dispatch by themselves. The other moves are wrapped here the way the
    // key handler wraps them.
    bool dispatchesItself = false;
  };
  const std::vector<Move> moves = {
      {"StepLeft", StepLeft},
      {"StepRight", StepRight},
      {"JumpHome", JumpHome},
      {"JumpEnd", JumpEnd},
      {"PageLeft", PageLeft},
      {"PageRight", PageRight},
      {"DoubleStep", DoubleStep},
      {"HalveStep", HalveStep},
      {"CursorsIntoBorders", CursorsIntoBorders},
      {"BCursorsIntoBorders", BCursorsIntoBorders},
      {"ShCursorsIntoBorders", ShCursorsIntoBorders},
      {"BordersToCursors", BordersToCursors},
      {"ExtendViewLeft", ExtendViewLeft},
      {"ExtendViewRight", ExtendViewRight},
      {"zoom in", [] { ZoomYRangeRedraw(-1, 1); }},
      {"zoom out", [] { ZoomYRangeRedraw(1, -1); }},
      {"shift up", [] { ZoomYRangeRedraw(1, 1); }},
      {"level up", [] { ShiftAnalysisLine(1); }, true},
      {"level down", [] { ShiftAnalysisLine(-1); }, true},
  };
  const int32_t modes[] = {zmF1,       zmF2, zmBorders, zmF4,      zmCursors,           zmF5,    zmF8,
                           zmBCursors, zmF9, zmShLeft,  zmShRight, zmBordersAndCursors, zmShPair};
  // The seed depends only on the configuration, so a failing sequence repeats. For example, active
  // 0 and analysis 1 give seed 1235.
  std::mt19937 rng(1234u + static_cast<unsigned>(g.active * 7 + g.analysis));
  std::string log;
  for (int k = 0; k < 400; ++k) {
    if (rng() % 3 == 0) ZoomMode = modes[rng() % std::size(modes)];
    const Move& m = moves[rng() % moves.size()];
    log += std::string(m.name) + "@" + std::to_string(ZoomMode) + " ";
    if (!m.dispatchesItself) {
      // As the key handler does it.
      SaveViewTimes();
      m.run();
      UpdateGraphWindow(RedrawFlags);
    } else {
      m.run();
    }
    if (k % kCheckEvery == kCheckEvery - 1) {
      const auto fresh = FreshPixels();
      ExpectSamePixels(fresh, log);
      // Stops at the first mismatch; later checks would only repeat it.
      if (HasFailure()) return;
      log.clear();
    }
  }
}

// Test names may hold only letters, digits and underscores, so every other character in a
// configuration name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Overlays, NoGhosts,
                         ::testing::Values(GhostConfig{"everything", true, true, true, 0, 1},
                                           GhostConfig{"asymptote without results", false, true, true, 0, 1},
                                           GhostConfig{"level line only", true, false, true, 1, 1},
                                           GhostConfig{"no event yet", true, true, false, 2, 0},
                                           GhostConfig{"analysis on the upside-down pane", true, true, true,
                                                       2, 2}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Covers three ways the working cursors or the level can move while the selected mode is not a
// working-cursor mode. The overlay and the preview must still match a redraw.
TEST_F(CursorPanes, OverlayAndPreviewFollowTheWorkingCursorsWhateverTheMode) {
  FullRedraw();
  // A B-cursor step: the overlay on slot 1 and the preview on slot 0 stay
  // where they were drawn.
  ZoomMode = zmBCursors;
  SaveViewTimes();
  StepRight();
  UpdateGraphWindow(RedrawFlags);
  ExpectSamePixels(FreshPixels(), "a B-cursor step");
  // A level shift while the Sh-cursors are selected and slot 1 hides them.
  ZoomMode = zmShRight;
  ShiftAnalysisLine(1);
  ExpectSamePixels(FreshPixels(), "a level shift");
  // A working cursor dragged by the mouse.
  SaveViewTimes();
  ViewTimes[vtF4] = 18000;
  RedrawFlags = rdMoveCursors;
  ZoomMode = zmF4;
  UpdateGraphWindow(RedrawFlags);
  ExpectSamePixels(FreshPixels(), "a dragged F4");
}

// Slot 2's flags hide the B-cursors, so moving F8 there must leave its pane unchanged, while slot
// 0 shows them.
TEST_F(CursorPanes, HiddenPairsAndModeThirteenDrawNothing) {
  FullRedraw();
  // Slot 2 hides the B-cursors and is neither analysed nor active.
  const auto before = Pixels();
  SaveViewTimes();
  ViewTimes[vtF8] = 21000;
  MoveCursorLines(2, 8);
  EXPECT_EQ(Differing(pane[2].canvas.Buffer(), before[2]), 0);
  MoveCursorLines(0, 8);
  EXPECT_GT(Differing(pane[0].canvas.Buffer(), before[0]), 0) << "slot 0 shows them";
  // Mode 13 moves whole panes: no line is moved here.
  SaveViewTimes();
  ViewTimes[vtF4] = 16000;
  const auto pane2 = pane[2].canvas.Buffer();
  // Mode 13 moves no line, so a changed F4 leaves pane 2's pixels as they were.
  MoveCursorLines(2, 13);
  EXPECT_EQ(Differing(pane[2].canvas.Buffer(), pane2), 0);
}

// ---- The integral on working-cursor moves ------------------------------------

TEST_F(CursorPanes, WorkingCursorMovesRecomputeTheIntegralOfTheAnalysisSlot) {
  double shown = -1;
  // The hook records the value handed to the window, so the test can tell a recompute from no
  // recompute.
  SetTempResultHook([&](double v) { shown = v; });
  struct Case {
    const char* name;
    int32_t mode;
    bool showResults;
    double f5;
    bool recomputed;
  };
  // Modes 4, 5 and 6 move working cursors; mode 8 moves the B-cursors. An F5 − F4 gap of 86400000
  // ms (one day) is not recomputed, while one millisecond less is.
  const Case cases[] = {
      {"F4 step", 4, true, 30000, true},
      {"both cursors", 5, true, 30000, true},
      {"F5 step", 6, true, 30000, true},
      {"B-cursor step", 8, true, 30000, false},
      {"results off", 4, false, 30000, false},
      {"a day or more apart", 6, true, 15000 + 86400000.0, false},
      {"just under a day", 6, true, 15000 + 86399999.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempParms.ShowResults = c.showResults;
    ViewTimes[vtF4] = 15000;
    ViewTimes[vtF5] = c.f5;
    SaveViewTimes();
    TempResult.Integral = -7;
    TempResult.EventMin = -7;
    shown = -1;
    // Integral and EventMin are preset to −7, so a step that does not recompute leaves them at −7.
    MoveCursorLines(AnalysisSlot, c.mode);
    if (c.recomputed) {
      double expectedMin = 0;
      // The expected value comes from TempEventIntegral, which runs over the same F4/F5 as the
      // move.
      const double expected = TempEventIntegral(expectedMin, false);
      EXPECT_EQ(TempResult.Integral, expected);
      EXPECT_EQ(TempResult.EventMin, expectedMin);
      EXPECT_EQ(shown, expected);
    } else {
      EXPECT_EQ(TempResult.Integral, -7);
      EXPECT_EQ(shown, -1);
    }
  }
  // Only the analysis slot's pane recomputes, whichever slot is active.
  TempParms.ShowResults = true;
  ViewTimes[vtF5] = 30000;
  TempResult.Integral = -7;
  MoveCursorLines(0, 4);
  MoveCursorLines(2, 4);
  EXPECT_EQ(TempResult.Integral, -7);
}

// ---- Overlay placement ---------------------------------------------------------

TEST_F(CursorPanes, OverlaysAreDrawnOnlyNearTheView) {
  struct Case {
    const char* name;
    double tStart, tEnd;
    bool drawn;
  };
  // An overlay is drawn when it reaches no more than 50 ms beyond F1 or F2, and not when it
  // reaches 150 ms beyond.
  const Case cases[] = {
      {"starts 150 ms before F1", 10000 - 150, 20000, false},
      {"starts 50 ms before F1", 10000 - 50, 20000, true},
      {"ends 50 ms after F2", 20000, 40000 + 50, true},
      {"ends 150 ms after F2", 20000, 40000 + 150, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas a(kW, kH), b(kW, kH);
    DrawAsymptoteLine(1, PenMode::Xor, a, c.tStart, c.tEnd, 500, 10);
    DrawLevelLine(1, PenMode::Xor, b, c.tStart, c.tEnd, 500);
    const Canvas blank(kW, kH);
    EXPECT_EQ(a.Buffer() != blank.Buffer(), c.drawn) << "asymptote";
    EXPECT_EQ(b.Buffer() != blank.Buffer(), c.drawn) << "level line";
  }
}

TEST_F(CursorPanes, AsymptoteRisesBySlopePerSecond) {
  // From F4 over 40 samples of 100 ms: 4 s at 20 units/s = 80 units up.
  Canvas c(kW, kH);
  // 19000 − 15000 ms is 4 s; at 20 units per second the line ends 80 units above 400, at 480. The
  // expected line is drawn between those two points with the slot's own y range.
  DrawAsymptoteLine(1, PenMode::Xor, c, 15000, 19000, 400, 20);
  Canvas e(kW, kH);
  double lo = 0, hi = 0;
  GetYRange(SlotRecs[1], lo, hi, 1, false);
  DrawScaledLine(kW, kH, 1, e, PenMode::Xor, GraphColours[gcCrossCursor], 15000, 400, 19000, 480, lo, hi,
                 10000, 40000);
  EXPECT_EQ(c.Buffer(), e.Buffer());
}

TEST_F(CursorPanes, RecoveryMarksLieAtTheAnalysisSlotsTimes) {
  // The analysis slot samples ten times as often as the active one.
  SlotRecs[1].SampRate = 10;
  SlotRecs[1].DataCnt = kSamples;
  ActiveSlot = 0;
  AnalysisSlot = 1;
  TempMarks = {{2000, 500}};  // 20 s into the analysis slot: inside the view
  pane[1].WhiteWithBorder();
  DrawAnalysisMarks(1);
  const int x = static_cast<int>((20000.0 - 10000) * kW / 30000);
  int red = 0;
  for (int y = 1; y < kH - 1; ++y) red += pane[1].canvas.GetPixel(x, y) == clRed;
  EXPECT_EQ(red, 12);
  TempParms.ShowResults = false;
  const auto before = pane[1].canvas.Buffer();
  DrawAnalysisMarks(1);
  EXPECT_EQ(pane[1].canvas.Buffer(), before) << "no marks while results are off";
}

// ---- Read-outs -----------------------------------------------------------------

TEST(CursorValueText, SevenSignificantDigitsWithFourDecimals) {
  struct Case {
    double x;
    char sep;
    const char* text;
  };
  const Case cases[] = {
      {0, '.', "0.0000"},
      {12.345, '.', "12.3450"},
      {12.345, ',', "12,3450"},
      {-0.00004, '.', "0.0000"},
      {0.000123456, '.', "0.0001"},
      {-1.23456789, '.', "-1.2346"},
      {999.99996, '.', "1000.0000"},
      {1234.56789, '.', "1234.5680"},
      {-1234.56789, ',', "-1234,5680"},
      {123456.789, '.', "123456.8000"},
      {1234567.89, '.', "1234568.0000"},
      {9999999.4, '.', "9999999.0000"},
      {9999999.6, '.', "1E7"},
      {12345678.9, '.', "1.234568E7"},
      {-12345678.9, ',', "-1,234568E7"},
      {1.5e20, '.', "1.5E20"},
  };
  // For example, 9999999.6 rounds to eight digits and is written as "1E7", while 9999999.4 keeps
  // the fixed form.
  for (const Case& c : cases) EXPECT_EQ(CursorValueStr(c.x, c.sep), c.text) << c.x;
}

class Readouts : public ::testing::Test {
 protected:
  // The samples are 100..129 at one per 1000 ms, scaled by 1.5 and offset by 1000.25. Sample 12,
  // for example, reads 112 × 1.5 + 1000.25 = 1168.25.
  void SetUp() override {
    std::vector<uint16_t> raw(30);
    for (int k = 0; k < 30; ++k) raw[k] = static_cast<uint16_t>(100 + k);
    test::StoreFixture::Fill(0, raw, 1000, 1.5, 1000.25);
    ActiveSlot = 0;
    RecordingStart = DateTimeToMsec(21, 3, 15, 10, 20, 30, 1);
    TimeUnit = 1;
  }
  void TearDown() override {
    DecimalSeparator = '.';
    DateSeparator = '.';
    InterpolateCursorValues = false;
    SetCursorReadoutHook(nullptr);
  }
  test::StoreFixture store;
};

using Text = std::optional<std::string>;

TEST_F(Readouts, CursorTextsByTimeDisplayModeAndSeparators) {
  struct Case {
    const char* name;
    double f4, f5;
    int32_t mode;
    char decimalSep, dateSep;
    bool interpolate;
    Text lValue, rValue, lTime, rTime, lDate, rDate, diff;
  };
  // nullopt marks a field that the display mode leaves unset.
  const std::nullopt_t keep = std::nullopt;
  // Past the last sample the value is sample 29's: 129 × 1.5 + 1000.25 = 1193.75. F5 of 443045678
  // ms is 123 h 4 min 5.678 s, so the hour field grows past two digits. Interpolated at 12500 ms,
  // the value is 112.5 × 1.5 + 1000.25 = 1169.0. In sample mode the numbers are time / 1000 even
  // outside the recording, so −3000 ms gives "−3" and a difference of 23.
  const Case cases[] = {
      {"dates and times", 12500, 20000, 0, '.', '.', false, "1168.2500", "1180.2500", "10:20:42:500",
       "10:20:50:000", "15.03.21", "15.03.21", "00:00:07:500"},
      {"regional separators", 12500, 20000, 0, ',', '/', false, "1168,2500", "1180,2500", "10:20:42:500",
       "10:20:50:000", "15/03/21", "15/03/21", "00:00:07:500"},
      {"fractional millisecond rounds to the next second", 999.6, 20000, 0, '.', '.', false, "1150.2500",
       "1180.2500", "10:20:31:000", "10:20:50:000", "15.03.21", "15.03.21", "00:00:19:000"},
      {"more than 99 hours apart, F5 past the recording", 0, 443045678, 0, '.', '.', false, "1150.2500",
       "1193.7500", "10:20:30:000", "13:24:35:678", "15.03.21", "20.03.21", "123:04:05:678"},
      {"sample numbers", 12500, 20000, 1, '.', '.', false, "1168.2500", "1180.2500", keep, keep, "12", "20",
       "8"},
      {"before the recording", -3000, 20000, 1, '.', '.', false, "", "1180.2500", keep, keep, "-3", "20",
       "23"},
      {"interpolated", 12500, 20000, 0, '.', '.', true, "1169.0000", "1180.2500", "10:20:42:500",
       "10:20:50:000", "15.03.21", "15.03.21", "00:00:07:500"},
      {"interpolated past the recording", 12500, 40000, 1, '.', '.', true, "1169.0000", "1193.7500", keep,
       keep, "12", "40", "28"},
      {"other display mode: values only", 12500, 20000, 2, '.', '.', false, "1168.2500", "1180.2500", keep,
       keep, keep, keep, keep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewTimes[vtF4] = c.f4;
    ViewTimes[vtF5] = c.f5;
    TimeDisplayMode = c.mode;
    DecimalSeparator = c.decimalSep;
    DateSeparator = c.dateSep;
    InterpolateCursorValues = c.interpolate;
    const CursorReadouts r = CursorValueTexts();
    EXPECT_EQ(r.EdLCurYval, c.lValue);
    EXPECT_EQ(r.EdRCurYval, c.rValue);
    EXPECT_EQ(r.EdLCurTime, c.lTime);
    EXPECT_EQ(r.EdRCurTime, c.rTime);
    EXPECT_EQ(r.edtLCurDate, c.lDate);
    EXPECT_EQ(r.edtRCurDate, c.rDate);
    EXPECT_EQ(r.edtDiffF5F4, c.diff);
  }
}

TEST_F(Readouts, ShowCursorValuesHandsTheTextsToTheWindow) {
  ViewTimes[vtF4] = 12500;
  ViewTimes[vtF5] = 20000;
  TimeDisplayMode = 0;
  // With no hook installed, the call must simply return.
  ShowCursorValues();  // nothing installed: dropped
  std::vector<CursorReadouts> got;
  SetCursorReadoutHook([&](const CursorReadouts& r) { got.push_back(r); });
  ShowCursorValues();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].EdLCurTime, Text("10:20:42:500"));
  // An empty slot shows no value.
  SlotPresent[0] = false;
  ShowCursorValues();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].EdLCurYval, Text(""));
}

}  // namespace
}  // namespace qn
