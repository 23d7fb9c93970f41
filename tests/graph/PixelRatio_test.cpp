// The graph window's images in the screen's own pixels: the layout in
// screen pixels, mouse positions onto those pixels, XOR items that still
// vanish when drawn twice, and which lines grow with the ratio.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/Crosslines.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Layout.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "platform/Numeric.h"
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
  };
  for (const Item& item : items) {
    item.draw();
    EXPECT_NE(pane[0].canvas.Buffer(), drawn.Buffer()) << item.what << " draws something";
    if (std::string(item.what) == "crosslines")
      MoveCrosslines(pane[0], 0, 0);  // off again, with the pair first drawn on the border
    else
      item.draw();
    EXPECT_EQ(pane[0].canvas.Buffer(), drawn.Buffer()) << item.what << " at ratio " << GetParam();
  }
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

// The frame of the active pane is one logical pixel wide, so at ratio 2 it
// covers two rings of screen pixels; grid and dashed lines are hairlines of
// one screen pixel whatever the ratio, as every line that marks a value or
// a time is.
TEST_P(AtRatio, TheFrameGrowsWithTheRatioGridAndDashedLinesStayOnePixel) {
  const double ratio = GetParam();
  DrawChannel(1);  // inactive: no frame
  Canvas plain = pane[1].canvas;
  DrawSlotFrame(1, kActive);
  const int rings = Round(ratio);
  const std::vector<int> frameRows = ChangedRows(plain, pane[1].canvas, 300);
  std::vector<int> expected;
  for (int k = 1; k <= rings; ++k) expected.push_back(k);
  for (int k = rings; k >= 1; --k) expected.push_back(pane[1].Height() - 1 - k);
  EXPECT_EQ(frameRows, expected);
  DrawSlotFrame(1, kActive);

  for (auto draw : {std::function<void()>([this] { DrawSlotGrid(1, &pane[1]); }),
                    std::function<void()>([] { DrawSubsidiaryLines(1, SubsidiaryLines); })}) {
    SubsidiaryLines[1] = SubsidiaryLines[0];
    plain = pane[1].canvas;
    draw();
    std::set<int> rows;
    for (int x = 0; x < pane[1].Width(); ++x)
      for (int y : ChangedRows(plain, pane[1].canvas, x)) rows.insert(y);
    ASSERT_FALSE(rows.empty());
    for (int y : rows) EXPECT_EQ(rows.count(y + 1), 0u) << "a line one pixel high at row " << y;
    draw();
  }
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

INSTANTIATE_TEST_SUITE_P(Ratios, AtRatio, ::testing::Values(1.0, 1.25, 2.0));

}  // namespace
}  // namespace qn
