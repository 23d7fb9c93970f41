// The graph window's images in the screen's own pixels: the layout in
// screen pixels, mouse positions onto those pixels, XOR items that still
// vanish when drawn twice, and which lines grow with the ratio.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/Crosslines.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Layout.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "platform/Numeric.h"
#include "support/CurveReference.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

constexpr TColor kActive = 0x0000C0;

// Text of a fixed size in the buffer's pixels: lineHeight at ratio 1, times the ratio.
class SizedText final : public TextRenderer {
 public:
  struct Entry {
    int y;
    int height;
  };
  int lineHeight = 13;
  std::vector<Entry> entries;
  void Draw(Canvas& c, int, int y, const std::string&) override { entries.push_back({y, Height(c)}); }
  int Width(const Canvas& c, const std::string& text) override {
    return static_cast<int>(std::lround(static_cast<double>(text.size()) * 6 * c.pixelRatio));
  }
  int Height(const Canvas& c) override { return static_cast<int>(std::lround(lineHeight * c.pixelRatio)); }
};

// Two panes and their scales laid out in logical pixels, then put into the
// screen's pixels at the ratio, as the window does.
class AtRatio : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    SetTextRenderer(&text);
    ui.screenWidth = 1366;
    ui.screenHeight = 768;
    InitGlobals();
    for (int s = 0; s < 2; ++s) {
      FDRType& r = SlotRecs[s];
      r.Caption = "Stomach temperature";
      r.GrRepr = 1;
      r.Min = 0.0;
      r.Max = 160.0;
      r.WndSze = 1;
      r.GridDist = 20.0;
      PaneRects[s] = {2, 0, 1093, 0, 0, 0};
      ScaleRects[s] = {1095, 0, 1227, 0, 0, 0};
      test::StoreFixture::Fill(s, Wave(s), 10);
    }
    TotalImageRect = {2, 0, 1093, 69, 0, 0};
    TotalTimeScaleRect = {2, 71, 1093, 109, 0, 0};
    TimeImageRect = {2, 591, 1093, 626, 0, 0};
    SlotPresent = {true, true, false};
    double unit = 0.0;
    ASSERT_FALSE(LayoutPanes(unit, 2));
    TakeLogicalRects();
    ApplyPixelRatio(GetParam());
    for (int s = 0; s < 2; ++s) {
      Make(pane[s], PaneRects[s]);
      Make(scale[s], ScaleRects[s]);
      ChanImages[s] = &pane[s];
      ChanImages[kScaleImage + s] = &scale[s];
    }
    GraphColours[gcActiveCurve] = kActive;
    GraphColours[gcDashedLines] = 0x000080;
    ActiveSlot = 0;
    TotalDuration = 20000.0;
    auto& v = ViewTimes;
    v[vtF1] = 0.0;
    v[vtF2] = 10000.0;
    v[vtF4] = 1234.0;
    v[vtF5] = 8765.0;
    v[vtF8] = 3000.0;
    v[vtF9] = 7000.0;
    for (int k = 1; k <= 9; ++k) SubsidiaryLines[0][k] = {k * 15.0, 1.0};
    SubsidiaryLines[0][0].Enabled = 1.0;
    SlotRecs[0].CursorFlags = 1;
  }
  void TearDown() override {
    SetTextRenderer(nullptr);
    ChanImages = {};
    ApplyPixelRatio(1.0);
  }

  static std::vector<uint16_t> Wave(int s) {
    std::vector<uint16_t> raw(2000);
    for (size_t k = 0; k < raw.size(); ++k)
      raw[k] =
          static_cast<uint16_t>(80 + std::lround(60 * std::sin(0.01 * (s + 1) * static_cast<double>(k))));
    return raw;
  }
  void Make(TChanImage& image, const ImageRect& r) {
    image.canvas.pixelRatio = PixelRatio;
    image.canvas.Resize(r.Right - r.Left, r.Bottom - r.Top);
    image.WhiteWithBorder();
  }
  // The rows where two drawings of a column differ.
  static std::vector<int> ChangedRows(const Canvas& a, const Canvas& b, int x) {
    std::vector<int> rows;
    for (int y = 0; y < a.Height(); ++y)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) rows.push_back(y);
    return rows;
  }

  test::ScriptedUi ui;
  test::StoreFixture store;
  SizedText text;
  TChanImage pane[2], scale[2];
};

TEST_P(AtRatio, TheLayoutIsPutIntoScreenPixelsEdgeByEdgeAndBackAtRatioOne) {
  const double ratio = GetParam();
  EXPECT_EQ(PixelRatio, ratio);
  for (int s = 0; s < 2; ++s) {
    const ImageRect& l = LogicalRects.panes[s];
    const ImageRect& d = PaneRects[s];
    EXPECT_EQ(d.Left, Round(l.Left * ratio));
    EXPECT_EQ(d.Right, Round(l.Right * ratio));
    EXPECT_EQ(d.Top, Round(l.Top * ratio));
    EXPECT_EQ(d.Bottom, Round(l.Bottom * ratio));
    EXPECT_EQ(pane[s].Width(), d.Right - d.Left) << "the image holds the pane's screen pixels";
  }
  EXPECT_EQ(LogicalRects.panes[0].Top, Round(768 * 0.15)) << "the layout itself stays logical";
  // A new layout of the panes at this ratio lands where scaling the old one did.
  const ImageRect before = PaneRects[1];
  double unit = 0.0;
  ASSERT_FALSE(LayoutPanes(unit, 2));
  EXPECT_EQ(PaneRects[1].Top, before.Top);
  EXPECT_EQ(PaneRects[1].Bottom, before.Bottom);
  EXPECT_EQ(PaneRects[1].Left, before.Left) << "the layout sets rows only";

  PaneRects[1].Tag1 = 77;
  ApplyPixelRatio(1.0);
  EXPECT_EQ(PaneRects[1].Top, LogicalRects.panes[1].Top);
  EXPECT_EQ(PaneRects[1].Right, LogicalRects.panes[1].Right);
  EXPECT_EQ(TimeImageRect.Bottom, 626);
  EXPECT_EQ(PaneRects[1].Tag1, 77) << "the frame colour is the globals' own";
}

TEST_P(AtRatio, EveryXorItemDrawnTwiceRestoresEveryPixel) {
  DrawChannel(0);
  DrawCursors(0);
  const Canvas drawn = pane[0].canvas;
  struct Item {
    const char* what;
    std::function<void()> draw;
  };
  const Item items[] = {
      {"frame", [] { DrawSlotFrame(0, kActive); }},
      {"grid", [this] { DrawSlotGrid(0, &pane[0]); }},
      {"subsidiary lines", [] { DrawSubsidiaryLines(0, SubsidiaryLines); }},
      {"cursor lines", [] { DrawCursors(0); }},
      {"crosslines", [this] { MoveCrosslines(pane[0], 517, 61); }},
      {"section preview",
       [this] {
         DrawSectionCurve(0x00C000, true, 1, pane[0].canvas, PenMode::Xor, 0, 2000, 6000, 3000, 7000, 0,
                          10000);
       }},
      {"overlay line",
       [this] {
         double lo = 0.0, hi = 0.0;
         GetYRange(SlotRecs[0], lo, hi, 0, false);
         DrawScaledLine(pane[0].Width(), pane[0].Height(), 1, pane[0].canvas, PenMode::Xor, 0x00A0A0, 1000,
                        20, 9000, 150, lo, hi, 0, 10000);
       }},
      {"analysis marks", [] { DrawAnalysisMarks(0); }},
  };
  AnalysisSlot = 0;
  TempParms.ShowResults = true;
  TempMarks = {{300, 40.0}, {301, 44.0}, {700, 120.0}};
  for (const Item& item : items) {
    item.draw();
    EXPECT_NE(pane[0].canvas.Buffer(), drawn.Buffer()) << item.what << " draws something";
    if (std::string(item.what) == "crosslines")
      MoveCrosslines(pane[0], 0, 0);  // off again, with the pair first drawn on the border
    else
      item.draw();
    EXPECT_EQ(pane[0].canvas.Buffer(), drawn.Buffer()) << item.what << " at ratio " << GetParam();
  }
  TempMarks.clear();

  // The total window's border and cursor marks, and the move-step bar of its time scale.
  TChanImage total, scaleBar;
  Make(total, TotalImageRect);
  Make(scaleBar, TotalTimeScaleRect);
  TotalImage = &total;
  TotalimgTimeScale = &scaleBar;
  ViewTimes[vtBorderStep] = 5000.0;
  for (TChanImage* image : {&total, &scaleBar}) {
    const Canvas before = image->canvas;
    for (int pass = 0; pass < 2; ++pass) {
      if (image == &total)
        DrawTotalWindowMarks();
      else
        DrawTimeScaleBar(&scaleBar);
      if (pass == 0) {
        EXPECT_NE(image->canvas.Buffer(), before.Buffer()) << image->name;
      }
    }
    EXPECT_EQ(image->canvas.Buffer(), before.Buffer())
        << (image == &total ? "total" : "scale bar") << " at ratio " << GetParam();
  }
  TotalImage = nullptr;
  TotalimgTimeScale = nullptr;
}

// The platform gives a mouse position in logical pixels: the screen pixel
// divided by the ratio, or a whole logical pixel. Either lands on the image
// pixel under it, and the time of that pixel draws a cursor on that very
// column, so a click on a drawn line hits it.
TEST_P(AtRatio, MousePositionsLandOnTheScreenPixelAndItsTimeOnTheSameColumn) {
  const double ratio = GetParam();
  const int w = pane[0].Width();
  for (int x = 0; x < w; ++x) {
    ASSERT_EQ(PixelAt(x / ratio, ratio), x) << "screen pixel " << x;
    double t = 0.0, v = 0.0;
    ASSERT_TRUE(PixelToTimeValue(0, x, 10, t, v));
    ASSERT_EQ(Round(t * w / ViewTimes[vtF2]), x) << "the column of the time under pixel " << x;
  }
  for (int x = 0; x * ratio < w; ++x) {
    const int p = PixelAt(x, ratio);
    EXPECT_LE(p, x * ratio);
    EXPECT_GT(p + 1, x * ratio) << "a whole logical pixel lands in the screen pixel that holds it";
  }
  EXPECT_EQ(PixelAt(10.5, 2.0), 21);
  EXPECT_EQ(PixelAt(10.7, 1.25), 13) << "13.375 lies in pixel 13";

  // F4 drawn, then read back where a click on it lands.
  const Canvas before = pane[0].canvas;
  DrawCursorLines(0, w, pane[0].Height(), pane[0].canvas, 0.0, 10000.0, 1234.0, 20000.0, kCursorLinesPane);
  int column = -1;
  for (int x = 0; x < w && column < 0; ++x)
    if (!ChangedRows(before, pane[0].canvas, x).empty()) column = x;
  ASSERT_EQ(column, Round(1234.0 * w / 10000.0));
  double t = 0.0, v = 0.0;
  ASSERT_TRUE(PixelToTimeValue(0, PixelAt(column / ratio, ratio), 10, t, v));
  EXPECT_EQ(Round(t * w / 10000.0), column);
}

// The runs of consecutive values in a sorted list: their lengths.
std::vector<int> Runs(const std::vector<int>& sorted) {
  std::vector<int> runs;
  for (size_t k = 0; k < sorted.size(); ++k) {
    if (k > 0 && sorted[k] == sorted[k - 1] + 1)
      ++runs.back();
    else
      runs.push_back(1);
  }
  return runs;
}

// first, first + 1 ... first + n - 1.
std::vector<int> Span(int first, int n) {
  std::vector<int> v;
  for (int k = 0; k < n; ++k) v.push_back(first + k);
  return v;
}

// The columns where two drawings of a row differ.
std::vector<int> ChangedColumns(const Canvas& a, const Canvas& b, int y) {
  std::vector<int> columns;
  for (int x = 0; x < a.Width(); ++x)
    if (a.GetPixel(x, y) != b.GetPixel(x, y)) columns.push_back(x);
  return columns;
}

// Every line of the panes is one logical pixel wide and every tick and dash
// keeps its logical length, in whole screen pixels: twice as many at ratio
// 2, the nearest whole number at 1.25 (1 for a width).
TEST_P(AtRatio, EveryLineIsOneLogicalPixelWideAndTicksAndDashesKeepTheirLength) {
  const double ratio = GetParam();
  const int px = Round(ratio) == 2 ? 2 : 1;  // one logical pixel
  auto scaled = [&](int logical) { return Round(logical * ratio); };
  ASSERT_EQ(pane[0].canvas.Scaled(1), px);

  // Border and active frame: a black logical pixel, then one in the frame's colour.
  DrawChannel(0);
  for (int x : {300, 700}) {
    for (int k = 0; k < 2 * px + 1; ++k) {
      const TColor expected = k < px ? clBlack : k < 2 * px ? kActive : clWhite;
      EXPECT_EQ(pane[0].canvas.GetPixel(x, k), expected) << "top row " << k;
      EXPECT_EQ(pane[0].canvas.GetPixel(x, pane[0].Height() - 1 - k), expected) << "bottom row " << k;
    }
  }
  for (int k = 0; k < 2 * px + 1; ++k) {
    const TColor expected = k < px ? clBlack : k < 2 * px ? kActive : clWhite;
    EXPECT_EQ(pane[0].canvas.GetPixel(k, 60), expected) << "left column " << k;
    EXPECT_EQ(pane[0].canvas.GetPixel(pane[0].Width() - 1 - k, 60), expected) << "right column " << k;
  }

  // An inactive curve, flat: as many rows as one logical pixel has.
  constexpr TColor kInactive = 0x909090;
  GraphColours[gcInactiveCurves] = kInactive;
  SlotRecs[1].GridDist = 0.0;  // no grid over the curve
  test::StoreFixture::Fill(1, std::vector<uint16_t>(2000, 90), 10);
  DrawChannel(1);
  std::vector<int> curveRows;
  for (int y = 0; y < pane[1].Height(); ++y)
    if (pane[1].canvas.GetPixel(500, y) == kInactive) curveRows.push_back(y);
  EXPECT_EQ(Runs(curveRows), std::vector<int>{px}) << "the inactive curve";
  // Steep strokes spread across the columns instead.
  test::StoreFixture::Fill(1, Wave(40), 10);
  DrawChannel(1);
  for (int y : {pane[1].Height() / 2, pane[1].Height() / 3}) {
    std::vector<int> columns;
    for (int x = 0; x < pane[1].Width(); ++x)
      if (pane[1].canvas.GetPixel(x, y) == kInactive) columns.push_back(x);
    ASSERT_FALSE(columns.empty());
    for (int run : Runs(columns)) EXPECT_GE(run, px) << "row " << y;
  }

  // The working cursors, dotted: a line one logical pixel wide, dots of three.
  Canvas plain = pane[0].canvas;
  const int h = pane[0].Height(), w = pane[0].Width();
  DrawCursorLines(0, w, h, pane[0].canvas, 0.0, 10000.0, 1234.0, 20000.0, kCursorLinesPane);
  const int xA = Round(1234.0 * w / 10000.0);
  EXPECT_EQ(ChangedColumns(plain, pane[0].canvas, h / 24), Span(xA, px));
  std::vector<int> dotRuns = Runs(ChangedRows(plain, pane[0].canvas, xA));
  ASSERT_GE(dotRuns.size(), 3u);
  EXPECT_EQ(dotRuns[0], scaled(3)) << "a dot";
  pane[0].canvas = plain;

  // Crosslines.
  pane[0].LastCrossX = pane[0].LastCrossY = 0;
  plain = pane[0].canvas;
  MoveCrosslines(pane[0], 517, 61);
  std::vector<int> columns = ChangedColumns(plain, pane[0].canvas, 200);
  EXPECT_EQ(Runs(columns), (std::vector<int>{px, px})) << "the vertical one, and the one at 0 on the border";
  EXPECT_EQ(columns.back(), 517 + px - 1);
  std::vector<int> rows = ChangedRows(plain, pane[0].canvas, 300);
  EXPECT_EQ(Runs(rows), (std::vector<int>{px, px}));
  EXPECT_EQ(rows.back(), 61 + px - 1);
  pane[0].canvas = plain;

  // Grid (dotted) and subsidiary lines (dashed), from two logical pixels in.
  const int inset = scaled(2);
  for (bool grid : {true, false}) {
    SubsidiaryLines[0][0].Enabled = grid ? 0.0 : 1.0;
    DrawChannel(0);
    plain = pane[0].canvas;
    if (grid)
      DrawSlotGrid(0, &pane[0]);
    else
      DrawSubsidiaryLines(0, SubsidiaryLines);
    const std::vector<int> lineRows = ChangedRows(plain, pane[0].canvas, inset);
    ASSERT_GE(lineRows.size(), 3u);
    for (int run : Runs(lineRows)) EXPECT_EQ(run, px) << (grid ? "grid" : "subsidiary line");
    EXPECT_TRUE(ChangedRows(plain, pane[0].canvas, inset - 1).empty()) << "nothing left of the inset";
    const std::vector<int> dashes = Runs(ChangedColumns(plain, pane[0].canvas, lineRows.front()));
    ASSERT_GE(dashes.size(), 2u);
    EXPECT_EQ(dashes[0], scaled(grid ? 3 : 18)) << (grid ? "a dot" : "a dash");
    pane[0].canvas = plain;
  }

  // Y scale: ticks three logical pixels long, one high.
  constexpr TColor kTicks = 0x203040;
  GraphColours[gcForeground] = kTicks;
  DrawYScale(0);
  std::vector<int> tickRows;
  for (int y = 0; y < scale[0].Height(); ++y)
    if (scale[0].canvas.GetPixel(scale[0].Border(), y) == kTicks) tickRows.push_back(y);
  ASSERT_GE(tickRows.size(), 3u);
  for (int run : Runs(tickRows)) EXPECT_EQ(run, px) << "a y tick";
  int tickLength = 0;
  while (scale[0].canvas.GetPixel(tickLength, tickRows[0]) == kTicks) ++tickLength;
  EXPECT_EQ(tickLength, scaled(3));
}

// The time axis over a new year: the year's tick 16 logical pixels long,
// each second's 2, the baseline, the ticks and the move-step bar one
// logical pixel thick.
TEST_P(AtRatio, TimeTicksKeepTheirLogicalLength) {
  const double ratio = GetParam();
  const int px = Round(ratio) == 2 ? 2 : 1;
  TChanImage time;
  Make(time, TimeImageRect);
  ChanImages[kTimeAxisImage] = &time;
  constexpr TColor kYearTick = 0x00A000;
  GraphColours[gcDawnMarker] = kYearTick;
  RecordingStart = DateTimeToMsec(2025, 12, 31, 23, 59, 55, TimeUnit);
  ViewTimes[vtCursorStep] = 2000.0;
  DrawTimeAxis(0, &time, 0.0, 10000.0, 0.75);
  const Canvas& c = time.canvas;
  // The columns that hold a tick below the baseline, and their lengths.
  std::vector<int> yearColumns, secondColumns;
  std::set<int> lengths;
  for (int x = px; x < c.Width() - px; ++x) {
    int n = px;
    while (n < c.Height() && c.GetPixel(x, n) != clWhite) ++n;
    if (n == px) continue;
    (n == Round(16 * ratio) ? yearColumns : secondColumns).push_back(x);
    lengths.insert(n);
  }
  EXPECT_EQ(Runs(yearColumns), std::vector<int>{px});
  EXPECT_EQ(c.GetPixel(yearColumns[0], px), kYearTick);
  EXPECT_EQ(lengths, (std::set<int>{Round(2 * ratio), Round(16 * ratio)})) << "from row 0";
  EXPECT_EQ(Runs(secondColumns), std::vector<int>(8, px)) << "a tick for each second inside but 0";
  std::vector<int> baseline, bar;
  for (int y = 0; y < c.Height(); ++y) {
    if (c.GetPixel(c.Width() - px - 1, y) == clBlack) baseline.push_back(y);
    if (c.GetPixel(px + 1, y) == clBlue) bar.push_back(y);
  }
  EXPECT_EQ(Runs(baseline), (std::vector<int>{px, px})) << "the baseline on the border, and the border";
  EXPECT_EQ(bar, Span(c.Height() - 2 * px, px)) << "just above the border";
  ChanImages[kTimeAxisImage] = nullptr;
}

// A label that would reach over the border of the scale is left out,
// whatever the font's height; the lowest one did cover the bottom border.
// No label covers another.
TEST_P(AtRatio, YScaleLabelsStayInsideTheBorderAtEveryFontHeight) {
  // The shown range -5 .. 175: the first tick, 0, lies a few pixels from an end.
  SlotRecs[0].Min = 5.0;
  SlotRecs[0].Max = 165.0;
  for (int lineHeight : {13, 16, 20}) {
    text.lineHeight = lineHeight;
    for (int grRepr : {1, -1}) {
      SlotRecs[0].GrRepr = grRepr;
      text.entries.clear();
      DrawYScale(0);
      ASSERT_FALSE(text.entries.empty());
      for (size_t k = 0; k < text.entries.size(); ++k) {
        const SizedText::Entry& e = text.entries[k];
        EXPECT_GE(e.y, 1) << lineHeight << " " << grRepr;
        EXPECT_LE(e.y + e.height, scale[0].Height() - 1) << lineHeight << " " << grRepr;
        if (k > 0) {
          EXPECT_GE(std::abs(e.y - text.entries[k - 1].y), e.height) << lineHeight << " " << grRepr;
        }
      }
    }
  }
}

// A curve drawn one logical pixel wide at ratio 2 or more is still reduced
// column by column: the same pixels as drawing every sample with that pen,
// for every line and bar style, through the raw table (long) and the value
// reader (short).
TEST(WidePens, CurvesEqualDrawingEverySample) {
  test::StoreFixture store;
  InitGlobals();
  SlotPresent = {true, false, false};
  std::vector<uint16_t> raw(100000);
  uint32_t x = 11;
  double level = 30000;
  for (size_t k = 0; k < raw.size(); ++k) {
    x = x * 1664525u + 1013904223u;
    level = std::clamp(level + (int(x >> 28) - 8) * 3.0, 2000.0, 63000.0);
    raw[k] = static_cast<uint16_t>(k % 7000 < 3500 ? level + int(x >> 24) - 128 : level);
  }
  test::StoreFixture::Fill(0, raw, 10, 0.01, -300.0);
  SlotRecs[0].Min = -300;
  SlotRecs[0].Max = 355;
  for (int32_t style : {1, -1, 2, -2, 6, 7, 8}) {
    SlotRecs[0].GrRepr = style;
    for (int width : {2, 3}) {
      for (double t2 : {1000000.0, 3000.0}) {
        Canvas program(700, 300), reference(700, 300);
        for (Canvas* c : {&program, &reference}) c->pen.width = width;
        double lo = 0.0, hi = 0.0;
        GetYRange(SlotRecs[0], lo, hi, 0, false);
        const int32_t w = style >= 6 ? 300 : 700, h = style >= 6 ? 700 : 300;
        DrawChannelCurve(w, h, 0x0000FF, program, 0, lo, hi, 0.0, t2, 0.0, t2);
        test::ReferenceCurve(w, h, 0x0000FF, reference, 0, lo, hi, 0.0, t2);
        EXPECT_EQ(program.Buffer(), reference.Buffer())
            << "style " << style << ", width " << width << ", to " << t2;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, AtRatio, ::testing::Values(1.0, 1.25, 2.0));

}  // namespace
}  // namespace qn
