// A pane whose channel starts later than another: no curve over the leading
// pad (which reads raw 0, here -10 degrees), read-outs there give the first
// stored sample, and the channel-against-channel cloud leaves the pad out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "graph/core/CursorLines.h"
#include "graph/core/CurveReducer.h"
#include "graph/core/QNGrWnd.h"
#include "platform/Canvas.h"
#include "platform/Regional.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

constexpr int32_t kPad = 300;
constexpr int32_t kSamples = 2000;
constexpr int32_t kRate = 1000;
constexpr double kGain = 0.001, kOffset = -10.0;

class LeadingPadPane : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stomach temperature near 38 degrees with one drop to 23.5.
    for (int32_t k = 0; k < kSamples; ++k) {
      double v = 38.2 + 0.05 * std::sin(k / 7.0);
      if (k >= 600 && k < 900) v = 23.5 + (k - 600) * 0.04;
      temperature.push_back(static_cast<uint16_t>(std::lround((v - kOffset) / kGain)));
    }
    test::StoreFixture::Fill(0, temperature, kRate, kGain, kOffset, kPad);
    SlotRecs[0].Min = -15;
    SlotRecs[0].Max = 45;
    ActiveSlot = 0;
  }
  void TearDown() override { InterpolateCursorValues = false; }
  double FirstStoredValue() const { return temperature[0] * kGain + kOffset; }
  double EndTime() const { return double(kPad + kSamples - 1) * kRate; }

  test::ScriptedUi ui;
  test::StoreFixture store;
  std::vector<uint16_t> temperature;
};

// Every style, a view from the start of the recording and one that starts
// inside the pad: no pixel left of the first stored sample's column.
TEST_F(LeadingPadPane, NoCurveOverThePad) {
  constexpr int32_t kW = 600, kH = 200;
  for (double t1 : {0.0, 120000.0}) {
    const double xs = kW / (EndTime() - t1);
    const int32_t firstColumn = static_cast<int32_t>(std::trunc((kPad * double(kRate) - t1) * xs));
    for (int32_t gr : {1, -1, 2, -2, 3, 4}) {
      SlotRecs[0].GrRepr = gr;
      Canvas c(kW, kH, clWhite);
      DrawChannelCurve(kW, kH, clBlack, c, 0, -15.0, 45.0, t1, EndTime(), t1, EndTime());
      int64_t padPixels = 0, curvePixels = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
          if (c.GetPixel(x, y) == clWhite) continue;
          // A point's ellipse reaches two pixels left of its sample.
          if (x < firstColumn - 2) ++padPixels;
          ++curvePixels;
        }
      EXPECT_EQ(padPixels, 0) << "style " << gr << ", view from " << t1;
      EXPECT_GT(curvePixels, 0) << "style " << gr << ", view from " << t1;
    }
  }
}

TEST_F(LeadingPadPane, CursorReadOutInThePadGivesTheFirstStoredValue) {
  const std::string first = CursorValueStr(FirstStoredValue(), DecimalSeparator);
  for (bool interpolate : {false, true}) {
    InterpolateCursorValues = interpolate;
    for (double f4 : {0.0, 150000.0, kPad * double(kRate) - 400.0}) {
      ViewTimes[vtF4] = f4;
      ViewTimes[vtF5] = EndTime();
      const CursorReadouts r = CursorValueTexts();
      EXPECT_EQ(r.EdLCurYval, first) << f4 << (interpolate ? ", interpolated" : "");
    }
  }
}

TEST_F(LeadingPadPane, BaselineAtAPadTimeTakesTheFirstStoredValue) {
  AdjustBaseline(0, 0, nullptr, 100000.0);
  EXPECT_EQ(SlotRecs[0].yOffset, FirstStoredValue());
}

// Temperature across, a light channel without pad upwards: no point at the
// pad's -10 degrees; a rule channel with a pad of its own holds its first
// stored sample there.
TEST_F(LeadingPadPane, CloudLeavesThePadOut) {
  std::vector<uint16_t> light(kPad + kSamples);
  for (size_t k = 0; k < light.size(); ++k) light[k] = static_cast<uint16_t>(100 + k % 50);
  test::StoreFixture::Fill(1, light, kRate, 1.0, 0.0);
  std::vector<uint16_t> rule(kPad + kSamples - 500, 900);
  test::StoreFixture::Fill(2, rule, kRate, 1.0, 0.0, 500);
  constexpr int32_t kW = 300, kH = 200;
  // x: -15..45 degrees, 5 pixels a degree; y: 0..200.
  Canvas c(kW, kH, clWhite);
  ASSERT_TRUE(
      PlotChannelVsChannel(kW, kH, clBlack, c, 0, 1, 0.0, EndTime(), -15, 45, 0, 200, 2, 500, clRed, clBlue));
  int64_t atPad = 0, red = 0, blue = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const TColor p = c.GetPixel(x, y);
      if (p == clRed) ++red;
      if (p == clBlue) ++blue;
      // The boxes of -10 degrees would lie on columns 24 and 25.
      if ((x == 24 || x == 25) && p != clWhite) ++atPad;
    }
  EXPECT_EQ(atPad, 0);
  EXPECT_GT(red, 0);
  EXPECT_EQ(blue, 0) << "the rule channel's pad reads its first stored 900, above 500";
}

}  // namespace
}  // namespace qn
