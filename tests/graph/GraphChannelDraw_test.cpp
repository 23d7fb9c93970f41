/*
 * Checks the pane drawing routines by drawing into plain images and reading their pixels back.
 * SetUp sizes one image per layout rectangle and hooks it into the global image table. It fills
 * slots 0 and 1 with flat recordings and shows 0 .. 1000 ms of a 2000 ms recording. Each test
 * calls drawing routines and compares pixels, whole buffers, the captions logged by TextLog or the
 * repaint counts. TearDown clears the global pointers and the routine hook, so no other test draws
 * into this fixture's images.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/HypGlob.h"
#include "engine/QNglobal.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Layout.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "platform/Numeric.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

// Two distinct curve colours, so one pixel shows whether a slot was drawn as the active or an
// inactive one.
constexpr TColor kActive = 0x0000C0;
constexpr TColor kInactive = 0x00A000;
// Pane size in pixels; Row and the column sums in the tests depend on these two values.
constexpr int kW = 600;
constexpr int kH = 100;

// Remembers what was written where, in which colour.
class TextLog final : public TextRenderer {
 public:
  // One logged caption, with the font colour read at the moment of drawing.
  struct Entry {
    int x, y;
    std::string text;
    TColor color;
  };
  std::vector<Entry> entries;
  // The caption colour comes from the canvas font, so the caption test sees the colour set before
  // the call.
  void Draw(Canvas& c, int x, int y, const std::string& text) override {
    entries.push_back({x, y, text, c.font.color});
  }
  // A fixed 6 px per character keeps caption positions predictable.
  int Width(const Canvas&, const std::string& text) override { return static_cast<int>(text.size()) * 6; }
  // Fixed height; the bottom caption case expects y = kH - 16 = 84.
  int Height(const Canvas&) override { return 13; }
};

// Three slots of a recording drawn into plain images the size of their
// rectangles, with a repaint counter per image.
class PaneDrawing : public ::testing::Test {
 protected:
  // Slot s gets a 600 x 100 pane at top 100 + 120 * s and a Y scale to its right; for example slot
  // 1 spans rows 220 .. 320. Panes go into ChanImages[s] and scales into ChanImages[3 + s].
  void SetUp() override {
    SetTextRenderer(&text);
    for (int s = 0; s < 3; ++s) {
      FDRType& r = SlotRecs[s];
      r.Caption = "Channel" + std::to_string(s + 1);
      r.GrRepr = 1;
      r.Min = 0.0;
      r.Max = 160.0;
      r.WndSze = 1;
      // The two trailing fields are left at zero.
      PaneRects[s] = {2, 100 + 120 * s, 2 + kW, 100 + 120 * s + kH, 0, 0};
      ScaleRects[s] = {kW + 6, PaneRects[s].Top, kW + 60, PaneRects[s].Bottom, 0, 0};
      Make(pane[s], "image" + std::to_string(s), PaneRects[s]);
      Make(scale[s], "imageSc" + std::to_string(s), ScaleRects[s]);
      ChanImages[s] = &pane[s];
      ChanImages[3 + s] = &scale[s];
    }
    TotalImageRect = {2, 0, 2 + kW, 90, 0, 0};
    TotalTimeScaleRect = {2, 92, 2 + kW, 142, 0, 0};
    TimeImageRect = {2, 470, 2 + kW, 515, 0, 0};
    Make(total, "TotalImage", TotalImageRect);
    Make(totalScale, "TotalimgTimeScale", TotalTimeScaleRect);
    Make(time, "imgTime", TimeImageRect);
    TotalImage = &total;
    TotalimgTimeScale = &totalScale;
    // The time axis image sits in its own entry of the same table as the panes.
    ChanImages[kTimeAxisImage] = &time;

    GraphColours[gcForeground] = clBlack;
    GraphColours[gcDashedLines] = 0x000080;
    GraphColours[gcActiveCurve] = kActive;
    GraphColours[gcInactiveCurves] = kInactive;
    GraphColours[gcMarkedSection] = 0x00FFFF;
    CaptionPosition = 1;
    // Slot 2 has no channel; the tests use it as the absent case.
    SlotPresent = {true, true, false};
    ActiveSlot = 0;
    // 200 equal raw samples per slot; CurveEndsAtTheLastStoredSample takes the last one to lie at
    // 1990 ms, which matches TotalDuration below.
    Flat(0, 80, 200);
    Flat(1, 40, 200);
    TotalDuration = 2000.0;
    ViewTimes[vtF1] = 0.0;
    ViewTimes[vtF2] = 1000.0;
    ViewTimes[vtF4] = 200.0;
    ViewTimes[vtF5] = 800.0;
  }
  // The images are fixture members, so the global pointers to them must not outlive the test.
  void TearDown() override {
    SetTextRenderer(nullptr);
    ChanImages = {};
    TotalImage = TotalimgTimeScale = nullptr;
    SetRoutines(nullptr);
  }

  // The canvas takes the size of its rectangle, so canvas coordinates are relative to the
  // rectangle. The repaint hook counts calls per image; it captures the image by reference, which
  // is safe because images are fixture members.
  void Make(TChanImage& image, const std::string& name, const ImageRect& r) {
    image.name = name;
    image.canvas.Resize(r.Right - r.Left, r.Bottom - r.Top);
    image.WhiteWithBorder();
    image.repaint = [this, &image] { ++repaints[&image]; };
  }
  static void Flat(int slot, uint16_t raw, int count) {
    test::StoreFixture::Fill(slot, std::vector<uint16_t>(count, raw), 10);
  }
  // The row of a value on a normal axis of the slot's pane.
  static int Row(int slot, double v) {
    double lo = 0.0, hi = 0.0;
    GetYRange(SlotRecs[slot], lo, hi, slot, false);
    const double ys = kH / (hi - lo);
    return kH - (Round(v * ys) - Round(lo * ys));
  }
  // Skips the one-pixel border that WhiteWithBorder leaves.
  static bool WhiteInside(const Canvas& c) {
    for (int y = 1; y < c.Height() - 1; ++y)
      for (int x = 1; x < c.Width() - 1; ++x)
        if (c.GetPixel(x, y) != clWhite) return false;
    return true;
  }

  test::ScriptedUi ui;
  test::StoreFixture store;
  TextLog text;
  TChanImage pane[3], scale[3], total, totalScale, time;
  std::map<const TChanImage*, int> repaints;
};

TEST_F(PaneDrawing, ActivePaneGetsTheActiveColourAndItsFrame) {
  DrawChannel(0);
  DrawChannel(1);
  const Canvas& a = pane[0].canvas;
  const Canvas& b = pane[1].canvas;
  EXPECT_EQ(a.GetPixel(300, Row(0, 80)), kActive);
  // Eight rows above the curve are white, so the curve is a line and not a filled area.
  EXPECT_EQ(a.GetPixel(300, Row(0, 80) - 8), clWhite);
  EXPECT_EQ(b.GetPixel(300, Row(1, 40)), kInactive);
  // The frame of the active pane runs one pixel inside the border, every
  // corner drawn once.
  for (auto [x, y] : {std::pair{1, 1}, {kW - 2, 1}, {kW - 2, kH - 2}, {1, kH - 2}, {150, 1}, {1, 30}})
    EXPECT_EQ(a.GetPixel(x, y), kActive) << x << "," << y;
  EXPECT_EQ(b.GetPixel(150, 1), clWhite) << "an inactive pane has no frame";
  EXPECT_GE(repaints[&pane[0]], 1);
  EXPECT_GE(repaints[&pane[1]], 1);
}

TEST_F(PaneDrawing, ChannelNameIsPlacedByItsLengthAndPosition) {
  // 21 characters, trailing spaces included.
  SlotRecs[0].Caption = "Temp. Ch" + std::string(13, ' ');
  struct Case {
    int position;
    uint8_t poly;
    bool written;
    int y;
    std::string text;
    TColor color;
  };
  // Position 1 puts the caption at the top (y 3) and position 2 at the bottom (kH - 16). An active
  // polynomial appends " (Poly)" and changes the colour. Positions 0 and 3 write nothing.
  const Case cases[] = {
      {1, 0, true, 3, SlotRecs[0].Caption, clBlack},
      {2, 0, true, kH - 16, SlotRecs[0].Caption, clBlack},
      {1, 1, true, 3, SlotRecs[0].Caption + " (Poly)", 0x800080},
      {0, 0, false, 0, "", 0},
      {3, 1, false, 0, "", 0},
  };
  for (const Case& c : cases) {
    CaptionPosition = c.position;
    SlotRecs[0].bApplyPolynom = c.poly;
    text.entries.clear();
    // Non-zero values, so the test can see that DrawChannel resets them.
    pane[0].LastCrossX = 17;
    pane[0].LastCrossY = 9;
    DrawChannel(0);
    if (c.written) {
      ASSERT_EQ(text.entries.size(), 1u) << c.position;
      // 300 - 21 = 279: the 21 characters count, not their 126 px width. The " (Poly)" suffix does
      // not move the caption either.
      EXPECT_EQ(text.entries[0].x, kW / 2 - 21) << "half the width less the caption's characters";
      EXPECT_EQ(text.entries[0].y, c.y);
      EXPECT_EQ(text.entries[0].text, c.text);
      EXPECT_EQ(text.entries[0].color, c.color);
    } else {
      EXPECT_TRUE(text.entries.empty()) << c.position;
    }
    EXPECT_EQ(pane[0].LastCrossX, 0) << "a fresh pane holds no crosslines";
    EXPECT_EQ(pane[0].LastCrossY, 0);
  }
}

TEST_F(PaneDrawing, SlotsThatAreNotShownAreLeftAlone) {
  SubsidiaryLines[1][2] = {50.0, 1.0};
  // Weight 0: none of the four routines may touch the pane or its scale.
  SlotRecs[1].WndSze = 0;
  const Canvas before = pane[1].canvas;
  const Canvas scaleBefore = scale[1].canvas;
  DrawChannel(1);
  DrawYScale(1);
  DrawSlotFrame(1, kActive);
  DrawSubsidiaryLines(1, SubsidiaryLines);
  EXPECT_EQ(pane[1].canvas.Buffer(), before.Buffer()) << "weight 0";
  EXPECT_EQ(scale[1].canvas.Buffer(), scaleBefore.Buffer()) << "weight 0";
  EXPECT_TRUE(text.entries.empty());

  SlotRecs[1].WndSze = 1;
  // A zero-height rectangle counts as not laid out.
  PaneRects[1].Bottom = PaneRects[1].Top;
  DrawChannel(1);
  EXPECT_EQ(pane[1].canvas.Buffer(), before.Buffer()) << "not laid out";
  EXPECT_TRUE(text.entries.empty());

  // No channel in the slot: the scale and the frame stay as they were.
  SlotPresent[1] = false;
  PaneRects[1].Bottom = PaneRects[1].Top + kH;
  DrawYScale(1);
  DrawSlotFrame(1, kActive);
  EXPECT_EQ(pane[1].canvas.Buffer(), before.Buffer()) << "no channel";
  EXPECT_EQ(scale[1].canvas.Buffer(), scaleBefore.Buffer()) << "no channel";

  // With no image registered, DrawChannel must return without drawing; pane[0] stays as SetUp left
  // it.
  ChanImages[0] = nullptr;
  DrawChannel(0);  // no image: nothing to draw into
  ChanImages[0] = &pane[0];
  EXPECT_TRUE(WhiteInside(pane[0].canvas));
}

TEST_F(PaneDrawing, SlotOutsideTheThreeEndsTheProgram) {
  // The test's UI turns the halt into a HaltCalled exception; the message list shows what was
  // shown before it.
  EXPECT_THROW(DrawChannel(3), test::HaltCalled);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{ErrorText(2), "     Program halts. "}));
  EXPECT_THROW(DrawChannel(-1), test::HaltCalled);
}

// Not-XOR items vanish when drawn a second time.
TEST_F(PaneDrawing, InvertedItemsDrawnTwiceRestoreThePane) {
  // A grid distance and nine subsidiary lines give the grid and line items something to draw.
  SlotRecs[0].GridDist = 20.0;
  // Lines at 15, 30 .. 135; every third entry gets 0 in its second field, so both kinds occur.
  for (int k = 1; k <= 9; ++k) SubsidiaryLines[0][k] = {k * 15.0, k % 3 == 0 ? 0.0 : 1.0};
  DrawChannel(0);
  const Canvas drawn = pane[0].canvas;
  struct Item {
    const char* what;
    std::function<void()> draw;
  };
  const Item items[] = {
      {"frame", [] { DrawSlotFrame(0, kActive); }},
      {"grid", [this] { DrawSlotGrid(0, &pane[0]); }},
      {"subsidiary lines", [] { DrawSubsidiaryLines(0, SubsidiaryLines); }},
  };
  // Each item must change the pane when drawn once and restore it exactly when drawn again.
  for (const Item& item : items) {
    item.draw();
    EXPECT_NE(pane[0].canvas.Buffer(), drawn.Buffer()) << item.what << " draws something";
    item.draw();
    EXPECT_EQ(pane[0].canvas.Buffer(), drawn.Buffer()) << item.what;
  }

  ViewTimes[vtBorderStep] = 500.0;
  // The axis is drawn first, so the step bar has a known base to be inverted over.
  DrawTimeAxis(0, TotalimgTimeScale, 0.0, TotalDuration, 0.6);
  const Canvas axis = totalScale.canvas;
  DrawTimeScaleBar(TotalimgTimeScale);
  EXPECT_NE(totalScale.canvas.Buffer(), axis.Buffer());
  DrawTimeScaleBar(TotalimgTimeScale);
  EXPECT_EQ(totalScale.canvas.Buffer(), axis.Buffer()) << "the total time scale's step bar";
}

TEST_F(PaneDrawing, SubsidiaryLinesFollowTheSlotsSwitchInThePaneDrawing) {
  // Entry 0 of the slot's lines is read as the switch for the pane drawing.
  SubsidiaryLines[0][4] = {100.0, 1.0};
  SubsidiaryLines[0][0].Enabled = 0.0;
  DrawChannel(0);
  const Canvas off = pane[0].canvas;
  SubsidiaryLines[0][0].Enabled = 1.0;
  DrawChannel(0);
  EXPECT_NE(pane[0].canvas.Buffer(), off.Buffer());
  DrawSubsidiaryLines(0, SubsidiaryLines);
  // Drawing the lines again by themselves inverts them back, giving the buffer drawn with the
  // switch off.
  EXPECT_EQ(pane[0].canvas.Buffer(), off.Buffer()) << "erased again, whatever the switch";
}

TEST_F(PaneDrawing, SectionPreviewIsLaidOverTheActivePaneOnly) {
  DrawChannel(0);
  DrawChannel(1);
  const Canvas plain0 = pane[0].canvas;
  const Canvas plain1 = pane[1].canvas;
  // Buffer 3 covers 0 .. 300 ms and is marked selected; OverwriteBufIndex chooses it as the
  // preview.
  SectionBuffers[3] = {0.0, 300.0, 1, true, true};
  OverwriteBufIndex = 3;
  DrawChannel(0);
  DrawChannel(1);
  EXPECT_NE(pane[0].canvas.Buffer(), plain0.Buffer());
  EXPECT_EQ(pane[1].canvas.Buffer(), plain1.Buffer());
  // Once the buffer is no longer selected, the next redraw shows the plain pane again.
  SectionBuffers[3].Selected = false;
  DrawChannel(0);
  EXPECT_EQ(pane[0].canvas.Buffer(), plain0.Buffer());
}

TEST_F(PaneDrawing, RunningMeanMarksAreRedrawnWithThePane) {
  // Records each call with its arguments truncated to whole numbers, so one string holds the whole
  // call.
  struct Probe : GraphRoutines {
    std::vector<std::string> calls;
    void DrawRunningMean(TChanImage& image, int32_t slot, int32_t n, double a, double b, double c, double d,
                         TColor colour) override {
      calls.push_back(image.name + " " + std::to_string(slot) + " " + std::to_string(n) + " " +
                      std::to_string(static_cast<int>(a)) + " " + std::to_string(static_cast<int>(b)) + " " +
                      std::to_string(static_cast<int>(c)) + " " + std::to_string(static_cast<int>(d)) + " " +
                      std::to_string(colour));
    }
  } probe;
  SetRoutines(&probe);
  GraphColours[gcCrossCursor] = 0x123456;
  DrawChannel(1);
  // RunMean 0 asks for no running-mean marks.
  EXPECT_TRUE(probe.calls.empty());
  SlotRecs[1].RunMean = 5;
  DrawChannel(1);
  // The expected order is F4 200, F5 800, F1 0, F2 1000, then the cross-cursor colour.
  EXPECT_EQ(probe.calls, std::vector<std::string>{"image1 1 5 200 800 0 1000 " + std::to_string(0x123456)});
}

TEST_F(PaneDrawing, YScaleAndTotalWindow) {
  DrawYScale(0);
  EXPECT_FALSE(WhiteInside(scale[0].canvas));
  EXPECT_GE(repaints[&scale[0]], 1);

  // The cursor before drawing; DrawTotalWindow must save it, show the hourglass and put 5 back.
  ui.cursor = 5;
  ActiveSlot = 1;
  TotalWindowSlot = 0;
  DrawTotalWindow();
  EXPECT_FALSE(WhiteInside(total.canvas));
  // The total window follows the active slot and records which one it shows.
  EXPECT_EQ(TotalWindowSlot, 1);
  EXPECT_EQ(SavedCursor, 5);
  EXPECT_EQ(ui.cursorHistory, (std::vector<int>{crHourGlass, 5}));
  EXPECT_GE(repaints[&total], 1);

  // A slot without a channel: the total window keeps what it showed.
  ActiveSlot = 2;
  const Canvas before = total.canvas;
  DrawTotalWindow();
  EXPECT_EQ(total.canvas.Buffer(), before.Buffer());
  EXPECT_EQ(TotalWindowSlot, 1);
}

TEST_F(PaneDrawing, TimeAxisStepBar) {
  const int y = time.Height() - 2;
  struct Case {
    const char* what;
    double f1, f2, step;
    // The bar is expected to cover step / span of the width.
    int blueTo;  // blue from column 0 to this one (exclusive), white after
  };
  // Case 1: a 400 ms span is shorter than the 500 ms step, so the bar fills all 600 columns. Case
  // 2: 500 / 2000 * 600 = 150 columns. Case 3: a 0.0005 ms span is below 0.001 ms, so the old bar
  // is only erased.
  const Case cases[] = {
      {"span shorter than the step: whole width", 1000.0, 1400.0, 500.0, kW},
      {"a quarter of the span", 1000.0, 3000.0, 500.0, 150},
      {"span below 0.001 ms: erased, not redrawn", 1000.0, 1000.0005, 0.0001, 0},
  };
  for (const Case& c : cases) {
    ViewTimes[vtF1] = c.f1;
    ViewTimes[vtF2] = c.f2;
    ViewTimes[vtCursorStep] = c.step;
    // A red line across the bar row stands for an old bar; white after blueTo proves it was
    // erased.
    time.canvas.pen.color = clRed;
    time.canvas.MoveTo(0, y);
    time.canvas.LineTo(kW, y);  // an old bar to be replaced
    DrawTimeScaleBar(&time);
    for (int x : {0, 1, c.blueTo - 1, c.blueTo, kW - 1}) {
      // blueTo - 1 is -1 in case 3 and blueTo is kW in case 1; those columns lie outside the
      // image.
      if (x < 0 || x >= kW) continue;
      EXPECT_EQ(time.canvas.GetPixel(x, y), x < c.blueTo ? clBlue : clWhite) << c.what << " at " << x;
    }
  }
}

// An empty recording opens a window that draws nothing and never divides by
// its zero length.
TEST_F(PaneDrawing, EmptyRecordingDrawsNothing) {
  // Empty sample lists and a zero duration; SetStartViewTimes must set a view from them without
  // dividing by zero.
  for (int s = 0; s < 2; ++s) test::StoreFixture::Fill(s, {}, 10);
  TotalDuration = 0.0;
  SetStartViewTimes();
  for (TChanImage* image : {&pane[0], &pane[1], &scale[0], &total, &totalScale, &time})
    image->WhiteWithBorder();
  DrawTotalWindow();
  RedrawAll();
  // All flags set, so every redraw path of UpdateGraphWindow runs.
  RedrawFlags = 0xFFFFFFFFu;
  UpdateGraphWindow(RedrawFlags);
  for (TChanImage* image : {&pane[1], &total, &totalScale})
    EXPECT_TRUE(WhiteInside(image->canvas)) << image->name;
  EXPECT_EQ(ui.Count("beep"), 0u);
}

// The curve ends at the last stored sample, also when the view reaches
// beyond the recording.
TEST_F(PaneDrawing, CurveEndsAtTheLastStoredSample) {
  ViewTimes[vtF1] = 1000.0;
  ViewTimes[vtF2] = 3000.0;  // samples up to 1990 ms
  DrawChannel(1);
  // (1990 - 1000) * 600 / 2000 = 297: the column of the last sample in a 2000 ms view.
  const int lastColumn = Trunc((1990.0 - 1000.0) * kW / 2000.0);
  EXPECT_EQ(pane[1].canvas.GetPixel(lastColumn - 1, Row(1, 40)), kInactive);
  // From two columns after the last sample, the pane interior must stay white.
  for (int x = lastColumn + 2; x < kW - 1; ++x)
    for (int y = 1; y < kH - 1; ++y) ASSERT_EQ(pane[1].canvas.GetPixel(x, y), clWhite) << x << "," << y;
}

TEST_F(PaneDrawing, DifferenceModeCurveStartsAtItsFirstValidSample) {
  std::vector<uint16_t> ramp(200);
  // Raw values 0, 2, 4 ..., so every difference between neighbours is 2.
  for (int k = 0; k < 200; ++k) ramp[k] = static_cast<uint16_t>(2 * k);
  test::StoreFixture::Fill(1, ramp, 10);
  SlotRecs[1].Derivation = 1;
  SlotRecs[1].Min = -1.0;
  SlotRecs[1].Max = 5.0;
  DrawChannel(1);
  // With range -1 .. 5, the differences lie inside the pane; column 300 is well past the first
  // sample, which has no difference.
  EXPECT_EQ(pane[1].canvas.GetPixel(300, Row(1, 2.0)), kInactive) << "differences of 2 across the pane";
}

// A cursor at the left end of the view is drawn on the border column; after
// it moved, a redraw must show no trace of it there.
TEST_F(PaneDrawing, RedrawLeavesNoCursorLineOnTheBorder) {
  // Also the total window's span, so F4 = 0 falls on its border column too.
  TotalDuration = 1000.0;
  auto drawPane = [] {
    DrawChannel(0);
    DrawCursors(0);
  };
  auto drawTotal = [] {
    DrawTotalWindow();
    DrawTotalWindowMarks();
  };
  struct Case {
    const char* what;
    TChanImage& image;
    std::function<void()> draw;
  } cases[] = {{"pane", pane[0], drawPane}, {"total window", total, drawTotal}};
  for (Case& c : cases) {
    ViewTimes[vtF4] = 0.0;
    c.draw();
    bool onBorder = false;
    // Column 0 is the black border; any other colour there is the F4 line.
    for (int y = 1; y < c.image.Height() - 1; ++y) onBorder |= c.image.canvas.GetPixel(0, y) != clBlack;
    ASSERT_TRUE(onBorder) << c.what << ": F4 lies on the border column";
    ViewTimes[vtF4] = 300.0;
    c.draw();
    // The drawing after the cursor moved must equal a fresh drawing on a cleared image, so no line
    // stays behind on column 0.
    const std::vector<uint32_t> redrawn = c.image.canvas.Buffer();
    c.image.WhiteWithBorder();
    c.draw();
    EXPECT_TRUE(redrawn == c.image.canvas.Buffer()) << c.what << ": the old F4 line stayed on the border";
  }
}

}  // namespace
}  // namespace qn
