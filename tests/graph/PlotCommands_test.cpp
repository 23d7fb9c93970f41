// The channel-against-channel plot without its window: the menu command's
// checks, the cloud against a sample-by-sample reference, the axis ranges,
// the read-outs and the ellipse aid with its handles.

#include "graph/core/PlotCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "graph/core/ProcessCommands.h"
#include "support/CloudReference.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::StoreFixture;

class Plot : public ::testing::Test {
 protected:
  void SetUp() override {
    // 10-ms slots: a ramp up, a ramp down and a square wave.
    std::vector<uint16_t> up(400), down(400), square(300);
    for (int k = 0; k < 400; ++k) {
      up[k] = uint16_t(k);
      down[k] = uint16_t((k * 37) % 400);
    }
    for (int k = 0; k < 300; ++k) square[k] = uint16_t((k / 25) % 2 ? 10 : 0);
    StoreFixture::Fill(0, up, 10, 0.25, 0);  // 0 .. 99.75
    StoreFixture::Fill(1, down, 10, 0.5, -20);
    StoreFixture::Fill(2, square, 10, 1, 0, 40);  // behind a pad, shorter than the others
    ViewTimes[vtF4] = 0.0;
    ViewTimes[vtF5] = 4000.0;
    BiChannelColours = {1, 5.0, clRed, clBlue};
    GraphColours[18] = 0x00C000;
    CircleBox = kStartCircleBox;
    RingWidth = kStartRingWidth;
    PressedHandle = 0;
    PlotChnl1Slot = 0;
    PlotChnl2Slot = 1;
  }
  StoreFixture store;
  test::ScriptedUi ui;
};

TEST_F(Plot, TheCloudEqualsTheSampleBySampleReference) {
  struct Case {
    int32_t x, y, ruleChannel;
    double f4, f5, threshold;
  };
  const Case cases[] = {
      {0, 1, 1, 0, 4000, 50},      // whole recording and one sample beyond
      {1, 0, 3, 500, 2500, 5},     // the rule channel has a pad and ends early
      {0, 2, 2, 1000, 9000, -5},   // the y channel ends before F5
      {2, 2, 3, 0, 100, 100},      // against itself, nothing above the threshold
      {0, 1, 2, 3995, 3999, 0.0},  // a section of one sample
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " rule " << c.ruleChannel << " " << c.f4);
    ViewTimes[vtF4] = c.f4;
    ViewTimes[vtF5] = c.f5;
    BiChannelColours.ThresholdChannel = c.ruleChannel;
    BiChannelColours.Threshold = c.threshold;
    SlotRecs[c.x].DataMin = -3, SlotRecs[c.x].DataMax = 105;
    SlotRecs[c.y].DataMin = -30, SlotRecs[c.y].DataMax = 190;
    const PlotRanges r = PlotRangesNow(c.x, c.y);
    // In the screen's pixels: the frame one logical pixel wide, the cloud
    // at the ratio.
    for (double ratio : {1.0, 1.25, 2.0}) {
      SCOPED_TRACE(ratio);
      const int w = Round(437 * ratio), h = Round(408 * ratio), frame = Round(ratio);
      Canvas image(w, h, 0x123456);
      image.pixelRatio = ratio;
      ASSERT_TRUE(DrawPlotCloud(image, c.x, c.y, r));
      Canvas expected(w, h, 0x123456);
      expected.pixelRatio = ratio;
      expected.pen = Pen{};
      expected.brush = Brush{};
      expected.FillRect(0, 0, w, h);
      expected.brush.color = clBlack;
      for (int k = 0; k < frame; ++k) {
        expected.FillRect(k, 0, k + 1, h), expected.FillRect(w - 1 - k, 0, w - k, h);
        expected.FillRect(0, k, w, k + 1), expected.FillRect(0, h - 1 - k, w, h - k);
      }
      test::ReferenceCloud(w, h, expected, c.x, c.y, c.f4, c.f5, r.XLo, r.XHi, r.YLo, r.YHi,
                           c.ruleChannel - 1, c.threshold, clRed, clBlue);
      EXPECT_TRUE(image.Buffer() == expected.Buffer());
    }
  }
}

TEST_F(Plot, TheMarginsPutTheZeroAxesAtTheirColumnAndRow) {
  SlotRecs[0].DataMin = 0, SlotRecs[0].DataMax = 100;  // -12.5 .. 112.5
  SlotRecs[1].DataMin = 0, SlotRecs[1].DataMax = 80;   // -10 .. 90
  const PlotRanges r = PlotRangesNow(0, 1);
  EXPECT_EQ(XMargin, 12.5);
  EXPECT_EQ(YMargin, 10.0);
  EXPECT_EQ(r.XLo, -12.5);
  EXPECT_EQ(r.XHi, 112.5);
  Canvas image(500, 200);
  ASSERT_TRUE(DrawPlotCloud(image, 0, 1, r));
  // x value 0 at column 50, y value 0 at row 200 - 20 = 180.
  for (int y = 1; y < 199; ++y) EXPECT_NE(image.GetPixel(50, y), clWhite) << y;
  for (int x = 1; x < 499; ++x) EXPECT_NE(image.GetPixel(x, 180), clWhite) << x;
  EXPECT_TRUE(ui.Calls().empty());

  // A channel that stays flat over the section leaves the image empty.
  SlotRecs[0].DataMax = 0;
  Canvas flat(500, 200, 0x123456);
  EXPECT_FALSE(DrawPlotCloud(flat, 0, 1, PlotRangesNow(0, 1)));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Range too small"});
  Canvas empty(500, 200, 0x123456);
  empty.pen = Pen{};
  empty.brush = Brush{};
  empty.Rectangle(0, 0, 500, 200);
  EXPECT_TRUE(flat.Buffer() == empty.Buffer());
}

TEST_F(Plot, ReadOutsSpanBothRangesFromTheBottomLeftCorner) {
  const PlotRanges r{-12.5, 112.5, -10, 90};
  std::string a, b;
  ASSERT_TRUE(PlotReadOut(r, 0, 200, 500, 200, a, b, ','));
  EXPECT_EQ(a, "-12,5");
  EXPECT_EQ(b, "-10");
  ASSERT_TRUE(PlotReadOut(r, 250, 50, 500, 200, a, b, '.'));
  EXPECT_EQ(a, "50");
  EXPECT_EQ(b, "65");
  EXPECT_FALSE(PlotReadOut(r, 3, 3, 0, 0, a, b, '.'));
  EXPECT_EQ(a, "50");
}

TEST_F(Plot, RingsKeepTheEllipsesShapeAtTheRingWidthAcross) {
  struct Case {
    IntBox circle;
    int32_t ring;
    IntBox outer, inner;
  };
  const Case cases[] = {
      {{100, 100, 200, 200}, 30, {70, 70, 230, 230}, {130, 130, 170, 170}},
      {{100, 100, 300, 200}, 30, {70, 85, 330, 215}, {130, 115, 270, 185}},
      {{100, 100, 200, 300}, 10, {90, 80, 210, 320}, {110, 120, 190, 280}},
      // An ellipse of no width gives no direction to grow in: its rings lie on it.
      {{150, 100, 150, 200}, 30, {150, 100, 150, 200}, {150, 100, 150, 200}},
      {{150, 150, 150, 150}, 30, {150, 150, 150, 150}, {150, 150, 150, 150}},
  };
  for (const Case& c : cases) {
    CircleBox = c.circle;
    RingWidth = c.ring;
    ComputeRingBoxes();
    EXPECT_EQ(OuterRingBox, c.outer) << c.circle.Right << " " << c.circle.Bottom;
    EXPECT_EQ(InnerRingBox, c.inner) << c.circle.Right << " " << c.circle.Bottom;
  }
  EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5.0);
  const Point p = PointAwayFrom({10, 10}, {0, 0}, std::sqrt(8.0));
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 12);
}

// A canvas holding the cloud and the aid drawn once at the current boxes.
Canvas FreshPlot() {
  Canvas c(437, 408);
  DrawPlotCloud(c, 0, 1, PlotRangesNow(0, 1));
  DrawEllipseAid(c);
  return c;
}

TEST_F(Plot, TheAidDrawnTwiceVanishes) {
  SlotRecs[0].DataMin = 0, SlotRecs[0].DataMax = 100;
  SlotRecs[1].DataMin = -20, SlotRecs[1].DataMax = 180;
  Canvas c(437, 408);
  DrawPlotCloud(c, 0, 1, PlotRangesNow(0, 1));
  const Canvas cloud = c;
  for (const IntBox& box :
       {IntBox{100, 100, 200, 200}, IntBox{-20, 300, 120, 450}, IntBox{210, 50, 90, 150}}) {
    CircleBox = box;
    DrawEllipseAid(c);
    EXPECT_FALSE(c.Buffer() == cloud.Buffer());
    EXPECT_EQ(c.pen.mode, PenMode::Copy);
    DrawEllipseAid(c);
    EXPECT_TRUE(c.Buffer() == cloud.Buffer()) << box.Left;
  }
  // The ellipse is two pixels wide: on the row through its centre both
  // outermost columns of each side are drawn.
  CircleBox = kStartCircleBox;
  RingWidth = 60;
  Canvas white(300, 300);
  DrawEllipseAid(white);
  for (int x = 90; x < 110; ++x)
    EXPECT_EQ(white.GetPixel(x, 150), x == 100 || x == 101 ? GraphColours[18] : clWhite) << x;
  for (int x = 190; x < 210; ++x)
    EXPECT_EQ(white.GetPixel(x, 150), x == 198 || x == 199 ? GraphColours[18] : clWhite) << x;
}

// At the screen's pixel ratio the boxes, kept in logical pixels, are drawn
// in the image's pixels and the ellipse and the rings keep their logical
// widths; drawn twice the aid still vanishes.
TEST_F(Plot, TheAidIsDrawnInTheImagesPixels) {
  SlotRecs[0].DataMin = 0, SlotRecs[0].DataMax = 100;
  SlotRecs[1].DataMin = -20, SlotRecs[1].DataMax = 180;
  for (double ratio : {1.25, 2.0}) {
    SCOPED_TRACE(ratio);
    Canvas c(Round(437 * ratio), Round(408 * ratio));
    c.pixelRatio = ratio;
    DrawPlotCloud(c, 0, 1, PlotRangesNow(0, 1));
    const Canvas cloud = c;
    for (const IntBox& box :
         {IntBox{100, 100, 200, 200}, IntBox{-20, 300, 120, 450}, IntBox{213, 51, 97, 149}}) {
      CircleBox = box;
      DrawEllipseAid(c);
      EXPECT_FALSE(c.Buffer() == cloud.Buffer());
      DrawEllipseAid(c);
      EXPECT_TRUE(c.Buffer() == cloud.Buffer()) << box.Left;
    }
  }
  // At 2 the ellipse of 100 .. 200 spans 200 .. 400, four pixels wide; the
  // rings 60 away (40 .. 260 and, turned over, 140 .. 160) two pixels wide.
  CircleBox = kStartCircleBox;
  RingWidth = 60;
  Canvas white(600, 600);
  white.pixelRatio = 2.0;
  DrawEllipseAid(white);
  std::vector<int> drawn;
  for (int x = 0; x < 600; ++x)
    if (white.GetPixel(x, 300) == GraphColours[18]) drawn.push_back(x);
  EXPECT_EQ(drawn,
            (std::vector<int>{80, 81, 200, 201, 202, 203, 280, 281, 318, 319, 396, 397, 398, 399, 518, 519}));
}

TEST_F(Plot, HandlesMoveTheirSideAndTheRingHandlesFollow) {
  SlotRecs[0].DataMin = 0, SlotRecs[0].DataMax = 100;
  SlotRecs[1].DataMin = -20, SlotRecs[1].DataMax = 180;
  PlotHandles h;
  PlaceHandles(h);
  EXPECT_EQ((std::vector<int>{h.Left.x, h.Left.y, h.Top.x, h.Top.y}), (std::vector<int>{94, 147, 153, 94}));
  EXPECT_EQ((std::vector<int>{h.Right.x, h.Right.y, h.Bottom.x, h.Bottom.y}),
            (std::vector<int>{200, 147, 153, 200}));
  EXPECT_EQ((std::vector<int>{h.Outer.x, h.Inner.x}), (std::vector<int>{64, 124}));
  PlaceRingHandles(h);
  EXPECT_EQ((std::vector<int>{h.Outer.x, h.Outer.y, h.Inner.x}), (std::vector<int>{63, 147, 123}));

  Canvas c = FreshPlot();
  // A release without a press changes nothing.
  EXPECT_FALSE(ReleaseHandle(h, c, 5, 5));
  EXPECT_TRUE(c.Buffer() == FreshPlot().Buffer());

  PressHandle(hdTop);
  ASSERT_TRUE(ReleaseHandle(h, c, 2, 5));
  EXPECT_EQ(PressedHandle, 0);
  EXPECT_EQ(h.Top.y, 99);
  EXPECT_EQ(h.Top.x, 153);  // the top handle moves only up and down
  EXPECT_EQ(h.Left.y, (99 + 200) / 2);
  EXPECT_EQ(CircleBox, (IntBox{101, 106, 200, 200}));
  EXPECT_TRUE(c.Buffer() == FreshPlot().Buffer());

  PressHandle(hdRight);
  ASSERT_TRUE(ReleaseHandle(h, c, 40, -9));
  EXPECT_EQ(h.Right.x, 240);
  EXPECT_EQ(h.Top.x, (94 + 240) / 2);
  EXPECT_EQ(CircleBox, (IntBox{101, 106, 240, 200}));
  EXPECT_TRUE(c.Buffer() == FreshPlot().Buffer());

  // Dragging the outer-ring handle to the left widens both rings.
  PressHandle(hdOuterRing);
  ASSERT_TRUE(ReleaseHandle(h, c, -10, 0));
  EXPECT_EQ(RingWidth, 40);
  EXPECT_EQ(h.Outer.x, OuterRingBox.Left - kHandleSize);
  EXPECT_EQ(h.Inner.x, InnerRingBox.Left - kHandleSize);
  EXPECT_EQ(OuterRingBox.Left, 101 - 40);
  EXPECT_TRUE(c.Buffer() == FreshPlot().Buffer());

  ResetCircle(h, c);
  EXPECT_EQ(CircleBox, kStartCircleBox);
  EXPECT_EQ(RingWidth, kStartRingWidth);
  EXPECT_EQ((std::vector<int>{h.Left.x, h.Top.y, h.Outer.x}), (std::vector<int>{94, 94, 63}));
  EXPECT_TRUE(c.Buffer() == FreshPlot().Buffer());
}

TEST_F(Plot, TheColourRuleIsMadeUsableBeforeTheDialog) {
  struct Case {
    int32_t channel;
    double threshold;
    int32_t channelAfter;
    double thresholdAfter;
  };
  for (const Case& c : {Case{0, 0.0, 1, 1.0}, Case{-2, -4.5, 1, 1.0}, Case{3, 0.25, 3, 0.25}}) {
    BiChannelColours.ThresholdChannel = c.channel;
    BiChannelColours.Threshold = c.threshold;
    PreparePlotColourRule();
    EXPECT_EQ(BiChannelColours.ThresholdChannel, c.channelAfter);
    EXPECT_EQ(BiChannelColours.Threshold, c.thresholdAfter);
  }
}

TEST_F(Plot, TheCommandRefusesWhatCannotBePlotted) {
  struct Case {
    const char* name;
    bool accepted;
    const char *chnl1, *chnl2;
    int32_t ruleChannel;
    bool present3, otherRate;
    std::vector<std::string> messages;
    size_t conversions;
  };
  const Case cases[] = {
      {"outside 1..3 silently", true, "1", "4", 1, true, false, {}, 0},
      {"slot 0 silently", true, "0", "2", 1, true, false, {}, 0},
      {"absent channel", true, "1", "3", 1, false, false, {kChannelNotPresent}, 0},
      {"other interval", true, "1", "2", 1, true, true, {kSampIntervalsDiffer}, 0},
      {"rule channel out of range", true, "1", "2", 4, true, false, {kChannelOutOfRange}, 0},
      {"rule channel absent", true, "1", "2", 3, false, false, {kChannelNotPresent}, 0},
      {"no number", true, "1", "x", 1, true, false, {}, 1},
      {"cancelled", false, "2", "1", 1, true, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    SlotPresent[2] = c.present3;
    SlotRecs[1].SampRate = c.otherRate ? 20 : 10;
    BiChannelColours.ThresholdChannel = c.ruleChannel;
    SlotRecs[0].DataMin = SlotRecs[0].DataMax = 77;
    EXPECT_FALSE(PlotChnlChnlSlots(c.accepted, c.chnl1, c.chnl2));
    EXPECT_EQ(ui.Messages(), c.messages);
    EXPECT_EQ(ui.Count("convert"), c.conversions);
    EXPECT_EQ(SlotRecs[0].DataMin, 77);
  }
  // The slot edits are read also after Cancel.
  EXPECT_EQ(PlotChnl1Slot, 1);
  EXPECT_EQ(PlotChnl2Slot, 0);
}

TEST_F(Plot, TheCommandFillsTheExtremesOfTheWorkingSection) {
  ViewTimes[vtF4] = 1000;  // sample 100
  ViewTimes[vtF5] = 2009;  // sample 200
  BiChannelColours.ThresholdChannel = 3;
  ASSERT_TRUE(PlotChnlChnlSlots(true, "1", "2"));
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(PlotChnl1Slot, 0);
  EXPECT_EQ(PlotChnl2Slot, 1);
  EXPECT_EQ(SlotRecs[0].DataMin, 25.0);
  EXPECT_EQ(SlotRecs[0].DataMax, 50.0);
  double lo = 1e9, hi = -1e9;
  for (int i = 100; i <= 200; ++i) {
    int32_t e = 0;
    const double v = SampleValue(i, 1, e);
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  EXPECT_EQ(SlotRecs[1].DataMin, lo);
  EXPECT_EQ(SlotRecs[1].DataMax, hi);
}

}  // namespace
}  // namespace qn
