// Baseline, pixel mapping, guide lines, cursor lines, marks, the section
// preview, the x-y plot and histogram bars.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "graph/core/QNGrWnd.h"
#include "support/CanvasRows.h"
#include "support/CloudReference.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::StoreFixture;

// Fills a canvas with pseudo-random colours from a fixed seed, so equal seeds give equal canvases.
// As a background it shows any pixel a drawing changes or fails to restore. A single-colour
// background could hide such a pixel whenever the drawn colour matched it.
Canvas Noisy(int w, int h, uint32_t seed) {
  Canvas c(w, h);
  std::mt19937 g(seed);
  // The mask keeps each pixel to 24 bits of colour and leaves the top byte zero.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.SetPixel(x, y, TColor(g() & 0xFFFFFF));
  return c;
}

// Rows (or columns) where two canvases differ.
std::vector<int> ChangedRows(const Canvas& a, const Canvas& b) {
  // Each row index is listed once and in ascending order, because the inner loop stops at the
  // row's first differing pixel. b is read at a's size, so it must be at least as large as a.
  std::vector<int> rows;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
        rows.push_back(y);
        break;
      }
  return rows;
}
// The same scan with rows and columns swapped: each column holding any differing pixel, in
// ascending order.
std::vector<int> ChangedColumns(const Canvas& a, const Canvas& b) {
  std::vector<int> cols;
  for (int x = 0; x < a.Width(); ++x)
    for (int y = 0; y < a.Height(); ++y)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
        cols.push_back(x);
        break;
      }
  return cols;
}
// Unlike ChangedRows, this lists every differing row of the single column x. That way the gaps of
// dashed or dotted lines and the full extent of a bar show.
std::vector<int> ChangedRowsAt(const Canvas& a, const Canvas& b, int x) {
  std::vector<int> rows;
  for (int y = 0; y < a.Height(); ++y)
    if (a.GetPixel(x, y) != b.GetPixel(x, y)) rows.push_back(y);
  return rows;
}

class Lines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives each graph colour a known value, 0x1F2F3F times (k + 1) kept to 24 bits (0x1F2F3F,
    // 0x3E5E7E, ...). Expected colours then do not depend on what earlier tests left.
    for (int k = 0; k < kGraphColourCount; ++k) GraphColours[k] = TColor(0x1F2F3F * (k + 1) & 0xFFFFFF);
  }
  // Records the beeps and messages that the drawing code raises; tests read them through Calls,
  // Messages and Count.
  test::ScriptedUi ui;
  StoreFixture store;
};

// ---- Pixel mapping ---------------------------------------------------------

TEST_F(Lines, PixelToTimeValue) {
  // Pane 1 spans 400 x 200 from (10, 50), and the x and y mapped below are offsets inside it. For
  // "inside": time 1000 + 100 / 400 × 4000 = 2000, and value 160 − 50 / 200 × 180 = 115. A
  // negative GrRepr flips the value axis, so the top row reads −20.
  PaneRects[1] = {10, 50, 410, 250};  // 400 x 200
  ViewTimes[vtF1] = 1000;
  ViewTimes[vtF2] = 5000;
  SlotRecs[1].Min = 0;
  SlotRecs[1].Max = 160;
  SlotRecs[1].yOffset = 10;  // shown range -20 .. 160
  // Slot −1 maps over the total image instead. x 400 of 800 is half of 8000 ms. y 25 of 100 gives
  // 160 − 0.25 × 180 = 115, using the shown range of the active slot set next.
  TotalImageRect = {0, 0, 800, 100};
  TotalDuration = 8000;
  ActiveSlot = 1;
  const struct {
    const char* name;
    int32_t slot, grRepr, x, y;
    double time, value;
  } cases[] = {
      {"left top", 1, 1, 0, 0, 1000, 160},           {"right bottom", 1, 1, 400, 200, 5000, -20},
      {"inside", 1, 3, 100, 50, 2000, 115},          {"inverted top", 1, -1, 0, 0, 1000, -20},
      {"inverted bottom", 1, -4, 0, 200, 1000, 160}, {"total window", -1, 1, 400, 25, 4000, 115},
  };
  for (const auto& c : cases) {
    SlotRecs[1].GrRepr = c.grRepr;
    double t = -1, v = -1;
    // A successful mapping returns true and writes both outputs.
    EXPECT_TRUE(PixelToTimeValue(c.slot, c.x, c.y, t, v)) << c.name;
    EXPECT_DOUBLE_EQ(t, c.time) << c.name;
    EXPECT_DOUBLE_EQ(v, c.value) << c.name;
  }
  // A pane without height gives the value 0 and no time.
  PaneRects[2] = {0, 100, 300, 100};
  // t starts at 777 to show that a failed mapping leaves the time untouched, while the value is
  // still written as 0.
  double t = 777, v = -1;
  EXPECT_FALSE(PixelToTimeValue(2, 10, 10, t, v));
  EXPECT_EQ(t, 777);
  EXPECT_EQ(v, 0);
}

// ---- Baseline ----------------------------------------------------------------

class Baseline : public Lines {
 protected:
  void SetUp() override {
    Lines::SetUp();
    // Value 0.5 * raw: 12.5 at 3000 ms.
    StoreFixture::Fill(0, {10, 20, 30, 25, 40, 8}, 1000, 0.5, 0.0);
    FDRType& r = SlotRecs[0];
    r.Min = 0;
    r.Max = 200;
    r.GrRepr = 1;
    PaneRects[0] = {0, 0, 300, 200};
    // Slot 0 shows 0 .. 200. Entries 1 and 2 of its subsidiary lines are switched on at 50 and
    // 120, so moving the offset moves lines that are actually visible.
    SubsidiaryLines[0][0] = {0, 1.0};
    SubsidiaryLines[0][1] = {50, 1.0};
    SubsidiaryLines[0][2] = {120, 1.0};
  }
  // Draws slot 0's subsidiary lines for the y range that its current offset gives. Calling it
  // again after an offset change builds the image the baseline functions must leave.
  static void Lines0(Canvas& c) {
    double lo, hi;
    GetYRange(SlotRecs[0], lo, hi, 0, false);
    DrawSubsidiaryLinesXor(300, 200, GraphColours[gcDashedLines], &c, SlotRecs[0].GrRepr, SubsidiaryLines[0],
                           lo, hi);
  }
};

TEST_F(Baseline, AtACursorTheValueReadsZero) {
  SlotRecs[0].yOffset = 3;  // a previous offset does not count
  // An increment of 0 with a time sets the offset to the slot's value at that time: 25 × 0.5 =
  // 12.5 for the fourth sample. This replaces the earlier 3 rather than adding to it.
  AdjustBaseline(0, 0, nullptr, 3000);
  EXPECT_DOUBLE_EQ(SlotRecs[0].yOffset, 12.5);
  int32_t err = 0;
  // SampleValue of index 3 now subtracts the offset, so the sample at the cursor reads 0.
  EXPECT_DOUBLE_EQ(SampleValue(3, 0, err), 0.0);
  double lo, hi;
  GetYRange(SlotRecs[0], lo, hi, 0, false);
  EXPECT_DOUBLE_EQ(lo, -12.5 - 12.5);  // the y scale runs 12.5 lower
  // A time past the end takes the last stored sample.
  AdjustBaseline(0, 0, nullptr, 60000);
  // The last raw, 8, gives 8 × 0.5 = 4.0.
  EXPECT_DOUBLE_EQ(SlotRecs[0].yOffset, 4.0);
}

TEST_F(Baseline, IncrementAndDecrementByAHundredth) {
  // An increment of 1 adds a hundredth of the Min .. Max span, 200 / 100 = 2; an increment of −1
  // subtracts it.
  AdjustBaseline(0, 1, nullptr, 0);
  EXPECT_DOUBLE_EQ(SlotRecs[0].yOffset, 2.0);
  AdjustBaseline(0, -1, nullptr, 0);
  AdjustBaseline(0, -1, nullptr, 0);
  EXPECT_DOUBLE_EQ(SlotRecs[0].yOffset, -2.0);
  // An increment of 7 leaves the offset as it was.
  AdjustBaseline(0, 7, nullptr, 0);
  EXPECT_DOUBLE_EQ(SlotRecs[0].yOffset, -2.0);
  // ShiftBaseline adds its amount directly: −2 + 4.5 = 2.5.
  ShiftBaseline(0, nullptr, 4.5);
  EXPECT_DOUBLE_EQ(SlotRecs[0].yOffset, 2.5);
  // None of these calls raised a message or a beep.
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(Baseline, SubsidiaryLinesMoveWithTheOffset) {
  const Canvas background = Noisy(300, 200, 1);
  Canvas shown = background;
  Lines0(shown);
  // Checks that the lines are visible on the noise; otherwise the final comparison would pass with
  // no line drawn.
  ASSERT_NE(shown.Buffer(), background.Buffer());
  // With an image given, each change erases the lines at the old offset and draws them at the new
  // one, 2 + 30 = 32. The XOR lines only cancel if they are erased at exactly the offset they were
  // drawn at.
  AdjustBaseline(0, 1, &shown, 0);
  ShiftBaseline(0, &shown, 30);
  Canvas expected = background;
  Lines0(expected);  // at the new offset
  EXPECT_EQ(shown.Buffer(), expected.Buffer());
  // After the XOR drawing the pen is back in copy mode.
  EXPECT_EQ(shown.pen.mode, PenMode::Copy);
}

TEST_F(Baseline, RefusedWhileThePolynomialIsApplied) {
  // With the polynomial applied, each of the three calls below is refused with a message, and the
  // offset and image stay as they were.
  SlotRecs[0].bApplyPolynom = 1;
  SlotRecs[0].yOffset = 1.5;
  Canvas shown = Noisy(300, 200, 2);
  Lines0(shown);
  const Canvas before = shown;
  AdjustBaseline(0, 1, &shown, 0);
  AdjustBaseline(0, 0, &shown, 3000);
  ShiftBaseline(0, &shown, 10);
  EXPECT_EQ(SlotRecs[0].yOffset, 1.5);
  EXPECT_EQ(shown.Buffer(), before.Buffer());
  EXPECT_EQ(ui.Messages(), std::vector<std::string>(3, "Not possible since polynom is enabled"));
}

// ---- Subsidiary lines and grid -------------------------------------------------

TEST_F(Lines, SubsidiaryLineRows) {
  // 0 .. 100 over 200 rows: a level L lies on row 200 - Round(2 L).
  const struct {
    const char* name;
    // Only a line whose second field is exactly 1 is drawn, as the "on only at exactly 1" case
    // shows.
    std::vector<SubsidiaryLine> lines;  // entries 1 ..
    int32_t grRepr;
    std::vector<int> rows;
  } cases[] = {
      {"one line", {{25, 1}}, 1, {150}},
      {"inverted", {{25, 1}}, -1, {50}},
      {"at lo, at hi, outside", {{0, 1}, {100, 1}, {-5, 1}, {120, 1}}, 1, {}},
      {"rows H - 1 and 1 are passed over", {{0.4, 1}, {0.6, 1}, {99.6, 1}}, 1, {}},
      {"rows H - 2 and 2 are drawn", {{0.8, 1}, {99.2, 1}}, 1, {2, 198}},
      {"two levels on one row draw one line", {{40, 1}, {40.2, 1}}, 1, {120}},
      {"on only at exactly 1", {{30, 0.5}, {60, 1.0000001}, {70, 1}}, 1, {60}},
      {"entry 9 counts", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 1}}, 1, {180}},
  };
  for (const auto& c : cases) {
    // Entry 0 is fixed at level 0; each case's lines fill entries 1 onward of the ten.
    std::array<SubsidiaryLine, 10> lines{};
    lines[0] = {0, 1};
    for (size_t k = 0; k < c.lines.size(); ++k) lines[k + 1] = c.lines[k];
    // The canvas has one row more than the pane's 200, so a line wrongly drawn on row 200 would
    // show.
    const Canvas before(300, 201, clWhite);
    Canvas after = before;
    DrawSubsidiaryLinesXor(300, 200, clBlack, &after, c.grRepr, lines, 0, 100);
    // Level 25 of 0 .. 100 lies on row 200 − 50 = 150, or on row 50 when inverted. The levels 40
    // and 40.2 both round to row 120 and must change it once, since two XOR lines on one row would
    // cancel.
    EXPECT_EQ(ChangedRows(before, after), c.rows) << c.name;
    EXPECT_EQ(after.pen.style, PenStyle::Solid);
    EXPECT_EQ(after.pen.mode, PenMode::Copy);
  }
  // With no image the call returns without drawing.
  DrawSubsidiaryLinesXor(300, 200, clBlack, nullptr, 1, SubsidiaryLines[0], 0, 100);  // no image: nothing
}

TEST_F(Lines, GridRows) {
  const struct {
    const char* name;
    double min, max, dist;
    int32_t grRepr;
    // The values are given, not rows, so each case's rows are derived from the shown range the
    // same way the drawing does.
    std::vector<double> values;  // where lines lie; empty: no grid
  } cases[] = {
      {"0 .. 90, 0 inside the margin", 0, 100, 10, 1, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {"first line in the lower margin", 12, 100, 10, 1, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {"negative first: at or above", -25, 75, 10, 1, {-20, -10, 0, 10, 20, 30, 40, 50, 60, 70}},
      {"inverted", 0, 100, 25, 2 - 4, {0, 25, 50, 75}},
      {"distance 0: no grid", 0, 100, 0, 1, {}},
      {"negative distance refused", 0, 100, -10, 1, {}},
      {"more lines than rows: none", 0, 100, 0.5, 1, {}},
      {"empty range", 50, 50, 10, 1, {}},
  };
  const int32_t w = 300, h = 180;
  for (const auto& c : cases) {
    FDRType r;
    r.Min = c.min;
    r.Max = c.max;
    double lo, hi;
    // With a margin of 0 the shown range widens by a sixteenth each way: 0 .. 100 becomes −6.25 ..
    // 106.25.
    GetYRange(r, lo, hi, 0, false);
    const Canvas before(w, h + 1, clWhite);
    Canvas after = before;
    DrawGridLines(w, h, clBlack, after, c.grRepr, c.dist, c.min, c.max, lo, hi);
    std::vector<int> rows;
    for (double v : c.values) {
      // For value 10: (10 + 6.25) × 180 / 112.5 = 26, so row 180 − 26 = 154 when upright and row
      // 26 when inverted. nearbyint rounds halves to even.
      const int y = int(std::nearbyint((v - lo) * (h / (hi - lo))));
      rows.push_back(c.grRepr > 0 ? h - y : y);
    }
    // Upright rows come out in descending order, so they are sorted to match ChangedRows.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(ChangedRows(before, after), rows) << c.name;
    EXPECT_EQ(after.pen.mode, PenMode::Copy);
  }
  // A distance giving fewer lines than rows still draws.
  Canvas c(w, h + 1, clWhite);
  // A distance of 1 over 0 .. 100 gives 100 lines on 180 rows, so all of them are drawn. A
  // distance of 0.5 would give 200 lines, more than the rows, and draws none.
  DrawGridLines(w, h, clBlack, c, 1, 1, 0, 100, -6.25, 106.25);
  EXPECT_EQ(ChangedRows(Canvas(w, h + 1, clWhite), c).size(), 100u);
}

// ---- XOR items -----------------------------------------------------------------

class XorItems : public Lines {
 protected:
  void SetUp() override {
    Lines::SetUp();
    // Raws 500 .. 899 every 10 ms, with scale 0.25 and offset −100, give values 25 .. 124.75 over
    // 0 .. 29990 ms. These lie inside the −50 .. 150 set on slot 0 below.
    std::vector<uint16_t> raw(3000);
    for (size_t k = 0; k < raw.size(); ++k) raw[k] = uint16_t(500 + (k * 37) % 400);
    StoreFixture::Fill(1, raw, 10, 0.25, -100);
    FDRType& target = SlotRecs[0];
    // WndSze 1 marks slot 0's pane as shown; the preview test below sets it to 0 to hide the pane.
    target.WndSze = 1;
    target.Min = -50;
    target.Max = 150;
    target.GrRepr = 1;
    PaneRects[0] = {0, 0, 320, 200};
    SubsidiaryLines[0][1] = {20, 1};
    SubsidiaryLines[0][2] = {70, 1};
    // Slot 1's PosF8F9 and LenF8F9 place the B-cursor lines drawn for slot 1, in tenths of the
    // pane as in the extents test.
    SlotRecs[1].PosF8F9 = 2;
    SlotRecs[1].LenF8F9 = 5;
  }
};

TEST_F(XorItems, DrawingTwiceRestoresEveryPixel) {
  using Draw = std::function<void(Canvas&)>;
  // Draws two cursor lines of one kind at times a and b for slot 1, on a 320 x 200 pane spanning
  // 1000 .. 9000 ms.
  const auto cursor = [](int32_t kind, double a, double b) {
    return [=](Canvas& c) { DrawCursorLines(1, 320, 200, c, 1000, 9000, a, b, kind); };
  };
  // Sets slot 1's display style before each preview, so one lambda covers lines, bars, dots,
  // points, inverted and turned.
  const auto section = [](int32_t style) {
    return [=](Canvas& c) {
      SlotRecs[1].GrRepr = style;
      DrawSectionCurve(GraphColours[gcMarkedSection], true, 1, c, PenMode::Xor, 0, 2000, 9000, 3000, 12000,
                       1000, 20000);
    };
  };
  const struct {
    const char* name;
    Draw draw;
  } items[] = {
      {"border lines", cursor(kBorderLinesTotal, 2000, 7000)},
      {"working cursors", cursor(kCursorLinesPane, 2000, 7000)},
      {"working-cursor marks", cursor(kCursorLinesTotal, 3000, 3001)},
      {"B-cursors", cursor(kBCursorLines, 1000, 9000)},
      {"Shift cursors", cursor(kShiftCursorLines, 4500, 8000)},
      {"one line outside", cursor(kCursorLinesPane, 500, 7000)},
      {"grid",
       [](Canvas& c) {
         DrawGridLines(320, 200, GraphColours[gcDashedLines], c, 1, 10, -50, 150, -62.5, 162.5);
       }},
      {"inverted grid",
       [](Canvas& c) {
         DrawGridLines(320, 200, GraphColours[gcDashedLines], c, -1, 7, -50, 150, -62.5, 162.5);
       }},
      {"subsidiary lines",
       [](Canvas& c) {
         DrawSubsidiaryLinesXor(320, 200, GraphColours[gcDashedLines], &c, 1, SubsidiaryLines[0], -62.5,
                                162.5);
       }},
      {"cross mark",
       [](Canvas& c) { DrawCrossMark(c, 320, 200, 255, 6, 0, 1, 40, 5000, -62.5, 162.5, 1000, 9000); }},
      {"bar mark",
       [](Canvas& c) { DrawCrossMark(c, 320, 200, 255, 6, 1, -1, 40, 5000, -62.5, 162.5, 1000, 9000); }},
      {"mark at the edge",
       [](Canvas& c) { DrawCrossMark(c, 320, 200, 255, 9, 0, 1, 160, 9000, -62.5, 162.5, 1000, 9000); }},
      {"scaled line XOR",
       [](Canvas& c) {
         DrawScaledLine(320, 200, 1, c, PenMode::Xor, 0x00FF00, 900, 0, 8000, 100, -62.5, 162.5, 1000, 9000);
       }},
      {"scaled line not-XOR",
       [](Canvas& c) {
         DrawScaledLine(320, 200, -1, c, PenMode::NotXor, 0x00FF00, 2000, 150, 4000, -40, -62.5, 162.5, 1000,
                        9000);
       }},
      {"section preview, line", section(1)},
      {"section preview, bars", section(2)},
      {"section preview, dots", section(3)},
      {"section preview, points", section(4)},
      {"section preview, inverted", section(-1)},
      {"section preview, turned", section(6)},
  };
  // Each item is drawn twice. The first pass must change pixels and the second must restore every
  // one. That holds only if every pixel the item touches is written by XOR and both passes hit the
  // same pixels.
  for (const auto& item : items) {
    // The canvas is 10 pixels larger than the pane each way, so strays beyond the pane are caught
    // too.
    const Canvas original = Noisy(330, 210, 3);
    Canvas c = original;
    item.draw(c);
    EXPECT_NE(c.Buffer(), original.Buffer()) << item.name << " draws nothing";
    item.draw(c);
    EXPECT_EQ(c.Buffer(), original.Buffer()) << item.name;
  }
}

TEST_F(XorItems, SectionPreviewNeedsAShownPaneAndOverlap) {
  SlotRecs[1].GrRepr = 1;
  const Canvas original = Noisy(330, 210, 4);
  // A hidden pane (WndSze 0) and two sections lying outside the shown times must all leave the
  // image unchanged.
  for (auto [wnd, f4, f5] : {std::tuple{0, 3000.0, 12000.0}, {1, 20000.0, 30000.0}, {1, 0.0, 1000.0}}) {
    SlotRecs[0].WndSze = uint8_t(wnd);
    Canvas c = original;
    DrawSectionCurve(GraphColours[gcMarkedSection], true, 1, c, PenMode::Xor, 0, 2000, 9000, f4, f5, 1000,
                     20000);
    EXPECT_EQ(c.Buffer(), original.Buffer()) << wnd << " " << f4 << " " << f5;
  }
}

TEST_F(XorItems, SectionPreviewInTheForegroundColourIsOneHigher) {
  SlotRecs[1].GrRepr = 1;
  SubsidiaryLines[0] = {};
  Canvas c(330, 210, clWhite);
  DrawSectionCurve(GraphColours[gcForeground], false, 1, c, PenMode::Xor, 0, 2000, 9000, 3000, 12000, 1000,
                   20000);
  // On white, the preview's pixels are white XOR (the foreground colour plus one), kept to 24
  // bits. Every pixel must be either white or exactly that value.
  const uint32_t expected = ColorToPixel(clWhite) ^ (ColorToPixel(GraphColours[gcForeground] + 1) & 0xFFFFFF);
  size_t hits = 0;
  for (uint32_t p : c.Buffer()) {
    EXPECT_TRUE(p == ColorToPixel(clWhite) || p == expected);
    hits += p == expected;
  }
  EXPECT_GT(hits, 0u);
}

// ---- Cursor lines ----------------------------------------------------------------

TEST_F(Lines, CursorLineExtentsByKind) {
  // A PosF8F9 of 5 starts the B-cursor lines at the pane's middle tenth, row 100 of 200. A length
  // of 4 ends them at row 179, and a length of 9 is cut at the bottom, row 198.
  SlotRecs[0].PosF8F9 = 5;
  const struct {
    const char* name;
    int32_t kind, h;
    uint8_t len;
    int first, last;  // changed rows of the line
  } cases[] = {
      {"borders: m .. H - m, dashed", kBorderLinesTotal, 240, 0, 10, 229},
      {"working cursors: dotted", kCursorLinesPane, 240, 0, 10, 228},
      {"Shift cursors: lower half", kShiftCursorLines, 240, 0, 130, 229},
      {"B-cursors: tenths of the pane", kBCursorLines, 200, 4, 100, 179},
      {"B-cursors stop at the bottom", kBCursorLines, 200, 9, 100, 198},
  };
  for (const auto& c : cases) {
    SlotRecs[0].LenF8F9 = c.len;
    const Canvas before(100, c.h + 1, clWhite);
    Canvas after = before;
    // Times 0 .. 1000 over 100 columns put the cursor at 250 on column 25. The time 2000 lies past
    // the right edge and draws nothing.
    DrawCursorLines(0, 100, c.h, after, 0, 1000, 250, 2000, c.kind);
    EXPECT_EQ(ChangedColumns(before, after), std::vector<int>{25}) << c.name;
    const std::vector<int> rows = ChangedRowsAt(before, after, 25);
    ASSERT_FALSE(rows.empty()) << c.name;
    EXPECT_EQ(rows.front(), c.first) << c.name;
    EXPECT_EQ(rows.back(), c.last) << c.name;
    // The Shift cursors are solid, so all 100 rows from 130 to 229 change.
    if (c.kind == kShiftCursorLines) {
      EXPECT_EQ(rows.size(), 100u) << "solid";
    }
    EXPECT_EQ(after.pen.style, PenStyle::Solid);
    EXPECT_EQ(after.pen.mode, PenMode::Copy);
    // Afterwards the pen is solid, in copy mode and in the active-curve colour.
    EXPECT_EQ(after.pen.color, GraphColours[gcActiveCurve]);
  }
}

TEST_F(Lines, CursorLinesOnOneColumnDrawOneLine) {
  const Canvas before(100, 100, clWhite);
  Canvas after = before;
  // The times 500 and 504 both land on column 50, and one line is drawn there, since two XOR lines
  // on one column would erase each other.
  DrawCursorLines(0, 100, 100, after, 0, 1000, 500, 504, kCursorLinesPane);
  EXPECT_EQ(ChangedColumns(before, after), std::vector<int>{50});
  after = before;
  DrawCursorLines(0, 100, 100, after, 0, 1000, -1, 1001, kCursorLinesPane);
  EXPECT_TRUE(ChangedColumns(before, after).empty()) << "both outside";
  // A view of 500 .. 500 has no span to map times onto, so nothing is drawn. The canvas is still
  // unchanged from the previous call.
  DrawCursorLines(0, 100, 100, after, 500, 500, 500, 500, kCursorLinesPane);
  EXPECT_TRUE(ChangedColumns(before, after).empty()) << "no time range";
}

// ---- Marks and scaled lines ---------------------------------------------------------

TEST_F(Lines, MarksAndScaledLinesOnEmptyRangesBeep) {
  const Canvas before(100, 100, clWhite);
  Canvas c = before;
  // Each of these four calls has an empty time or value range (1000 .. 1000, 3 .. 3, 7 .. 7 and 2
  // .. 2) and beeps once instead of drawing.
  DrawCrossMark(c, 100, 100, 255, 4, 0, 1, 5, 500, 0, 10, 1000, 1000);
  DrawCrossMark(c, 100, 100, 255, 4, 0, 1, 5, 500, 3, 3, 0, 1000);
  DrawScaledLine(100, 100, 1, c, PenMode::Copy, 255, 0, 1, 1000, 5, 0, 10, 7, 7);
  DrawScaledLine(100, 100, 1, c, PenMode::Copy, 255, 0, 1, 1000, 5, 2, 2, 0, 1000);
  EXPECT_EQ(ui.Count("beep"), 4u);
  // Before the shown range, or right of the width: no mark, no beep.
  DrawCrossMark(c, 100, 100, 255, 4, 0, 1, 5, -1, 0, 10, 0, 1000);
  DrawCrossMark(c, 100, 100, 255, 4, 1, 1, 5, 1011, 0, 10, 0, 1000);
  EXPECT_EQ(ui.Count("beep"), 4u);
  // The unchanged buffer also shows that the beeping calls drew nothing.
  EXPECT_EQ(c.Buffer(), before.Buffer());
}

TEST_F(Lines, CrossMarkLeavesAGapRoundThePoint) {
  const Canvas before(100, 100, clWhite);
  Canvas c = before;
  // Value 5 of 0 .. 10 at 500 of 0 .. 1000: the point (50, 50).
  DrawCrossMark(c, 100, 100, 255, 4, 0, 1, 5, 500, 0, 10, 0, 1000);
  // The vertical arms cover rows 45, 46, 53 and 54 of column 50. The horizontal arms end at
  // columns 41, 46, 53 and 58 of row 50. Columns 47 .. 52 stay clear round the point.
  EXPECT_EQ(ChangedRowsAt(before, c, 50), (std::vector<int>{45, 46, 53, 54}));
  for (int x : {41, 46, 53, 58}) EXPECT_NE(c.GetPixel(x, 50), clWhite) << x;
  for (int x : {40, 47, 52, 59}) EXPECT_EQ(c.GetPixel(x, 50), clWhite) << x;
  EXPECT_EQ(c.pen.mode, PenMode::Copy);
}

// ---- Channel against channel ----------------------------------------------------------

TEST_F(Lines, ChannelAgainstChannel) {
  // a rises 0 .. 399 and b falls 399 .. 0, so at each time x + y = 99.75 after scaling by 0.25.
  std::vector<uint16_t> a(400), b(400);
  for (int k = 0; k < 400; ++k) {
    a[k] = uint16_t(k);
    b[k] = uint16_t(399 - k);
  }
  StoreFixture::Fill(0, a, 10, 0.25, 0);  // 0 .. 99.75
  StoreFixture::Fill(1, b, 10, 0.25, 0);
  const Canvas before(500, 200, clWhite);
  Canvas c = before;
  // x range −12.5 .. 112.5 over 500 columns gives 4 pixels per unit, and y range −10 .. 90 over
  // 200 rows gives 2. Slot 0 is also the rule channel, with threshold 50.
  EXPECT_TRUE(
      PlotChannelVsChannel(500, 200, clBlack, c, 0, 1, 0, 4000, -12.5, 112.5, -10, 90, 0, 50, clRed, clBlue));
  // x value 0 at column 50, y value 0 at row 200 - 20 = 180, in the last point's colour.
  for (int y = 0; y < 200; ++y) EXPECT_EQ(c.GetPixel(50, y), clRed) << y;
  for (int x = 0; x < 500; ++x) EXPECT_EQ(c.GetPixel(x, 180), clRed) << x;
  // (49.75, 50) at or below the threshold in colour 2, the last point
  // (99.75, 0) above it in colour 1.
  EXPECT_EQ(c.GetPixel(249, 79), clBlue);
  EXPECT_EQ(c.GetPixel(449, 179), clRed);
  EXPECT_TRUE(ui.Calls().empty());

  Canvas flat = before;
  // An x range of 5 .. 5 is refused with one message, a false result and an untouched canvas.
  EXPECT_FALSE(
      PlotChannelVsChannel(500, 200, clBlack, flat, 0, 1, 0, 4000, 5, 5, -10, 90, 0, 50, clRed, clBlue));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Range too small"});
  EXPECT_EQ(flat.Buffer(), before.Buffer());
}

TEST_F(Lines, ChannelAgainstItselfLiesOnTheDiagonal) {
  std::vector<uint16_t> a(300);
  // Values 0 .. 199 in a scrambled order. Plotted against itself on 0 .. 200, each point lies at x
  // = v, y = 200 − v, so x is close to 200 − y.
  for (int k = 0; k < 300; ++k) a[k] = uint16_t((k * 73) % 200);
  StoreFixture::Fill(0, a, 10, 1, 0);
  Canvas c(200, 200, clWhite);
  // The threshold of 0 and both colours red make the rule channel irrelevant here.
  PlotChannelVsChannel(200, 200, clBlack, c, 0, 0, 0, 1e9, 0, 200, 0, 200, 0, 0, clRed, clRed);
  size_t points = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 1; x < 200; ++x)  // column 0: the zero axis
      if (c.GetPixel(x, y) != clWhite) {
        ++points;
        EXPECT_LE(std::abs(x - (200 - y)), 2) << x << "," << y;
      }
  EXPECT_GT(points, 100u);
}

// Every way a channel's value is made, pads, missing pages, ends, points
// off and half off the plot, and pens other than a plain copy: the cloud is
// the sample-by-sample reference, pixel for pixel.
TEST_F(Lines, ChannelCloudEqualsTheReferenceInEveryMode) {
  struct Case {
    const char* name;
    // Runs after the slots are filled, so it can change settings, pads or pages just for its case.
    std::function<void()> setUp;
    int32_t x, y, rule;
    double ta, tb, threshold;
    PenMode mode;
  };
  const Case cases[] = {
      {"plain", [] {}, 0, 1, 2, 0, 1e9, 50, PenMode::Copy},
      {"inside the slots", [] {}, 0, 1, 2, 17000, 33000.5, 50, PenMode::Copy},
      {"polynomials",
       [] {
         for (int s : {0, 1, 2}) {
           SlotRecs[s].bApplyPolynom = 1;
           SlotRecs[s].Poly_C = 0.9;
           SlotRecs[s].Poly_A = 3;
           SlotRecs[s].Poly_E = 0.002 * (s + 1);
           SlotRecs[s].Poly_B = 0.0005;
         }
       },
       0, 1, 2, 0, 1e9, 60, PenMode::Copy},
      {"difference mode",
       [] {
         SlotRecs[1].Derivation = 1;
         SlotRecs[2].Derivation = 1;
       },
       0, 1, 2, 0, 1e9, 0, PenMode::Copy},
      {"difference mode across", [] { SlotRecs[0].Derivation = 1; }, 0, 2, 1, 100, 20000, 40, PenMode::Copy},
      {"pads and a short rule channel",
       [] {
         std::vector<uint16_t> raw(5000);
         for (size_t k = 0; k < raw.size(); ++k) raw[k] = uint16_t((k * 7919) % 1000);
         raw.back() = 999;  // held above the threshold, where raw 0 would not be
         StoreFixture::Fill(2, raw, 1, 0.1, -4, 30000);
       },
       1, 0, 2, 0, 1e9, 50, PenMode::Copy},
      {"a pad across", [] { SlotRecs[0].CorrSmpDelay = 5000; }, 0, 1, 2, 0, 1e9, 50, PenMode::Copy},
      {"missing pages",
       [] {
         // Deletes two entries of SamplePages and nulls them, so the plot must read through absent
         // pages.
         for (int page : {1 * kSlotCount + 0, 2 * kSlotCount + 2}) {
           delete[] SamplePages[page];
           SamplePages[page] = nullptr;
         }
       },
       0, 1, 2, 0, 1e9, 50, PenMode::Copy},
      {"against itself", [] {}, 1, 1, 1, 0, 1e9, 50, PenMode::Copy},
      {"xor pen", [] {}, 0, 1, 2, 0, 9000, 50, PenMode::Xor},
      {"not-xor pen", [] { SlotRecs[0].bApplyPolynom = 1; }, 0, 1, 2, 0, 9000, 50, PenMode::NotXor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFixture fresh;
    // Three slots over a few pages: raws 0 .. 999 shown as -4 .. 95.9 (so a
    // missing page's 0.0 is no raw's value) for a plot of -2 .. 90 across and
    // -2 .. 95 upwards, so that points lie off, half off and wholly on the image.
    std::mt19937 g(7);
    // Each slot gets 40000 raws from seed 7, so both plots see the same data in every run.
    for (int s = 0; s < kSlotCount; ++s) {
      std::vector<uint16_t> raw(40000);
      for (auto& v : raw) v = uint16_t(g() % 1000);
      StoreFixture::Fill(s, raw, 1, 0.1, -4);
    }
    c.setUp();
    // At every pixel ratio the points are boxes of two logical pixels: 2 x 2
    // pixels at 1 and 1.25, a 3 x 3 dot at 1.5, a round dot of 4 at 2.
    for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
      SCOPED_TRACE(ratio);
      // The canvas is 120 x 90 logical pixels scaled by the ratio, for example 180 x 135 at 1.5.
      const int w = Round(120 * ratio), h = Round(90 * ratio);
      // Both canvases start from the same noise, so XOR and not-XOR pens show their effect on the
      // background.
      Canvas fast = Noisy(w, h, 3), slow = fast;
      fast.pixelRatio = slow.pixelRatio = ratio;
      fast.pen.mode = slow.pen.mode = c.mode;
      EXPECT_TRUE(PlotChannelVsChannel(w, h, clBlack, fast, c.x, c.y, c.ta, c.tb, -2, 90, -2, 95, c.rule,
                                       c.threshold, clRed, clBlue));
      test::ReferenceCloud(w, h, slow, c.x, c.y, c.ta, c.tb, -2, 90, -2, 95, c.rule, c.threshold, clRed,
                           clBlue);
      // Uses EXPECT_TRUE on == so that whole buffers are not printed when they differ.
      EXPECT_TRUE(fast.Buffer() == slow.Buffer());
      EXPECT_EQ(fast.pen.color, slow.pen.color);
    }
  }
}

// ---- Histogram ----------------------------------------------------------------------

// The cloud puts its boxes straight into the rows: on a canvas with padded
// rows it steps by the stride, by raw and by value, and gives the visible
// pixels of a canvas one pixel wider, which has no padding.
TEST_F(Lines, ChannelCloudOnPaddedRows) {
  // 1024 columns give rows with padding past the width, which the assertion below checks. The plot
  // is told kW + 40 columns, so some points fall beyond the visible ones.
  constexpr int kW = 1024, kH = 60;
  std::mt19937 g(11);
  for (int s = 0; s < kSlotCount; ++s) {
    std::vector<uint16_t> raw(40000);
    for (auto& v : raw) v = uint16_t(g() % 1000);
    StoreFixture::Fill(s, raw, 1, 0.1, -4);
  }
  for (bool byRaw : {true, false}) {
    SCOPED_TRACE(byRaw ? "by raw" : "by value");
    SlotRecs[0].Derivation = byRaw ? 0 : 1;  // differences have no value by raw
    Canvas fast(kW, kH, clWhite), slow(kW + 1, kH, clWhite);
    ASSERT_GT(fast.Stride(), kW);
    EXPECT_TRUE(
        PlotChannelVsChannel(kW + 40, kH, clBlack, fast, 0, 1, 0, 1e9, -2, 90, -2, 95, 2, 50, clRed, clBlue));
    test::ReferenceCloud(kW + 40, kH, slow, 0, 1, 0, 1e9, -2, 90, -2, 95, 2, 50, clRed, clBlue);
    EXPECT_NE(fast.Buffer(), Canvas(kW, kH, clWhite).Buffer()) << "drew nothing";
    // A result of −1 means no row differs in the first kW columns of the two canvases.
    EXPECT_EQ(test::FirstDifferentRow(fast, slow, kW), -1);
    // Points beyond column kW must not write into a row's padding.
    EXPECT_TRUE(test::PaddingUntouched(fast));
  }
}

TEST_F(Lines, HistogramBarsStandOnTheBottomEdge) {
  histGramRec rec;
  rec.MinBin = 3;
  rec.BinSize = 0.5;
  const Canvas before(520, 101, clWhite);
  Canvas c = before;
  DrawHistogramBars(510, 100, clBlack, c, 0, rec, 0, 100);
  EXPECT_EQ(c.Buffer(), before.Buffer()) << "all counts 0";
  // Class 0 has count 50, class 10 has 100 and class 255 has 25. Their bars stand at Round(k × 510
  // / 255) = 2k, that is columns 0, 20 and 510.
  HistogramCounts[0][0] = 50;
  HistogramCounts[0][10] = 100;
  HistogramCounts[0][255] = 25;
  // A bin size of 0 draws nothing even with counts set.
  rec.BinSize = 0;
  DrawHistogramBars(510, 100, clBlack, c, 0, rec, 0, 100);
  EXPECT_EQ(c.Buffer(), before.Buffer()) << "no bin size";
  rec.BinSize = 0.5;
  DrawHistogramBars(510, 100, clBlack, c, 0, rec, 0, 100);
  // A count of n fills n rows ending on row 100 under the 0 .. 100 range: 50 from row 51, 100 from
  // row 1, and 25 from rows 76 to 100.
  EXPECT_EQ(ChangedColumns(before, c), (std::vector<int>{0, 20, 510}));
  EXPECT_EQ(ChangedRowsAt(before, c, 0).front(), 51);
  EXPECT_EQ(ChangedRowsAt(before, c, 20).front(), 1);
  EXPECT_EQ(ChangedRowsAt(before, c, 510).front(), 76);
  EXPECT_EQ(ChangedRowsAt(before, c, 510).back(), 100);
}

// At twice the logical pixels every bar is two pixels wide at its class's
// column of the wider image.
TEST_F(Lines, HistogramBarsAreOneLogicalPixelWide) {
  histGramRec rec;
  rec.MinBin = 3;
  rec.BinSize = 0.5;
  // Clears the counts left in slot 0 before setting three classes.
  HistogramCounts[0] = {};
  HistogramCounts[0][0] = 50;
  HistogramCounts[0][10] = 100;
  HistogramCounts[0][17] = 100;
  const Canvas before(1040, 202, clWhite);
  Canvas c = before;
  c.pixelRatio = 2.0;
  // With 200 rows for 0 .. 100, a count of 50 fills rows 101 .. 200. Class 10 stands at Round(10 ×
  // 1020 / 255) = 40, and each bar is two columns wide.
  DrawHistogramBars(1020, 200, clBlack, c, 0, rec, 0, 100);
  // Class 17 at Round(17 * 1020 / 255) = 68.
  EXPECT_EQ(ChangedColumns(before, c), (std::vector<int>{0, 1, 40, 41, 68, 69}));
  EXPECT_EQ(ChangedRowsAt(before, c, 1).front(), 101);
  EXPECT_EQ(ChangedRowsAt(before, c, 41).front(), 1);
}

// Classes whose value axis no double holds are refused like a class width
// of nothing: their pixels per unit, their span or their end would be
// infinite, and ticks and labels computed from them overflow.
TEST(HistogramClasses, AWidthWhoseAxisIsInfiniteIsRefused) {
  const double max = std::numeric_limits<double>::max(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double minBin, binSize;
    bool drawable;
  } const cases[] = {
      {0, 1, true},        {-3, 0.25, true},   {0, 1e-300, true},        {1e300, 1e298, true},
      {0, 0, false},       {0, -1, false},     {0, 1e-320, false},       {0, 4.9e-324, false},
      {0, 1e-306, true},   {0, 1e-308, false}, {0, max / 100, false},    {1e308, 1e306, false},
      {-max, 1e305, true}, {0, inf, false},    {0, std::nan(""), false}, {inf, 1, false},
  };
  // The start 1e308 plus 255 widths of 1e306 passes the largest double, while −max plus 255 ×
  // 1e305 stays finite. Zero, negative, NaN or infinite widths and an infinite start are refused
  // as well.
  for (const Case& k : cases)
    EXPECT_EQ(HistogramClassesDrawable(k.minBin, k.binSize, 473), k.drawable) << k.minBin << " " << k.binSize;
  // The finest width the image shows grows with its pixels.
  EXPECT_TRUE(HistogramClassesDrawable(0, 2e-308, 473));
  // 473 / (255 × 2e-308) is about 9.3e307, still finite, while 1e-308 gives about 1.85e308, past
  // the largest double. 94600 pixels push 2e-308 past it too.
  EXPECT_FALSE(HistogramClassesDrawable(0, 2e-308, 946 * 100));
}

}  // namespace
}  // namespace qn
