// Value ticks, their labels, and the shown y range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "graph/core/QNGrWnd.h"

namespace qn {
namespace {

// Records every text with its place; digits are 6 pixels wide, the rest
// narrower, as in a proportional font.
class RecordingText : public TextRenderer {
 public:
  struct Item {
    int x, y;
    std::string text;
    TColor background;
  };
  std::vector<Item> items;
  void Draw(Canvas& c, int x, int y, const std::string& text) override {
    items.push_back({x, y, text, c.brush.color});
  }
  int Width(const Canvas&, const std::string& text) override {
    int w = 0;
    for (char ch : text) w += ch == ' ' ? 3 : ch == '.' ? 2 : ch == '-' ? 4 : 6;
    return w;
  }
  int Height(const Canvas&) override { return 12; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& i : items) t.push_back(i.text);
    return t;
  }
};

class Axes : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    previous_ = CurrentTextRenderer();
    SetTextRenderer(&text);
  }
  void TearDown() override { SetTextRenderer(previous_); }

  // Rows whose tick (columns x .. x + 2) is drawn, checking that the tick is
  // 3 pixels long.
  static std::vector<int> TickRows(const Canvas& c, int x = 0) {
    std::vector<int> rows;
    for (int y = 0; y < c.Height(); ++y) {
      if (c.GetPixel(x, y) == clWhite) continue;
      rows.push_back(y);
      EXPECT_NE(c.GetPixel(x + 2, y), clWhite) << "row " << y;
      EXPECT_EQ(c.GetPixel(x + 3, y), clWhite) << "row " << y;
    }
    return rows;
  }

  RecordingText text;
  TextRenderer* previous_ = nullptr;
};

TEST(TickStep, StepsByRangeAndAxisLength) {
  const struct {
    int length;
    double lo, hi, step;
  } cases[] = {
      {400, 0, 3, 0.2},
      {400, 0, 7, 0.5},
      {400, 0, 1000, 50},
      {400, 0, 1, 0.025},
      {400, 0, 0.1, 0.0025},
      {100, -2, 2, 0.5},
      {400, 0.004, 0.009, 0.00025},  // k = -3, g = 0.699
      {100, 0.004, 0.009, 0.0005},   // the same range on a shorter axis
      {500, 0, 100, 5},
      {400, 3, 0, 0.2},  // reversed: the magnitude counts
      // The mantissa class by length: 1.5 gives e = 0.176, 1.4 e = 0.146.
      {350, 0, 1.5, 0.1},
      {349, 0, 1.5, 0.2},
      {100, 0, 1.4, 0.1},
      {99, 0, 1.4, 0.2},
      {50, 0, 1.5, 0.2},
      {49, 0, 1.5, 0.25},
      {25, 0, 1.5, 0.25},
      {24, 0, 1.5, 0.5},
  };
  for (const auto& c : cases) {
    double range = -1;
    const double step = TickStep(c.length, range, c.lo, c.hi);
    EXPECT_NEAR(step, c.step, c.step * 1e-9) << c.length << " px, " << c.lo << ".." << c.hi;
    EXPECT_EQ(range, std::fabs(c.hi - c.lo));
  }
  // The constant's error is kept: a range of 1000 is just below a power of
  // ten and its step a hair above 50.
  double range = 0;
  EXPECT_GT(TickStep(400, range, 0, 1000), 50.0);
  EXPECT_EQ(TickStep(400, range, 5, 5), 0.0);
  EXPECT_EQ(range, 0.0);
  EXPECT_EQ(TickStep(400, range, 0, std::numeric_limits<double>::infinity()), 0.0);
}

TEST(ClampPixel, OnlyTheSmallestIntegerMoves) {
  constexpr int32_t mn = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(ClampPixel(mn), -2147483646);
  EXPECT_EQ(ClampPixel(mn + 1), -2147483647);
  EXPECT_EQ(ClampPixel(mn + 2), -2147483646);
  EXPECT_EQ(ClampPixel(0), 0);
  EXPECT_EQ(ClampPixel(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
}

TEST(GetYRange, MinMaxLessOffsetWidenedBySixteenths) {
  const struct {
    double min, max, offset, lo, hi;
  } cases[] = {{0, 160, 10, -20, 160}, {15, 95, 0, 10, 100}, {-8, 8, 0, -9, 9}, {5, 5, 1, 4, 4}};
  for (const auto& c : cases) {
    FDRType r;
    r.Min = c.min;
    r.Max = c.max;
    r.yOffset = c.offset;
    double lo = 0, hi = 0;
    GetYRange(r, lo, hi, 2, false);
    EXPECT_DOUBLE_EQ(lo, c.lo);
    EXPECT_DOUBLE_EQ(hi, c.hi);
  }
}

TEST_F(Axes, YTicksFromFiftyWithEveryOtherLabelled) {
  SlotRecs[1].GrRepr = 1;
  Canvas c(60, 401, clWhite);
  DrawYTicks(4, 400, c, 1, 0, 1000, clBlack);
  // 50, 100 .. 950; the twentieth multiple lies a hair above 1000. 0 is not a tick.
  std::vector<int> rows;
  for (int k = 19; k >= 1; --k) rows.push_back(400 - 20 * k);
  EXPECT_EQ(TickRows(c), rows);
  ASSERT_EQ(text.items.size(), 10u);
  for (int j = 0; j < 10; ++j) {
    const std::string expected = std::to_string(50 + 100 * j);
    EXPECT_EQ(text.items[j].text, expected);
    // Right-aligned in a field of 7 digits starting at x 4, centred on the tick.
    EXPECT_EQ(text.items[j].x, 4 + 42 - 6 * int(expected.size()));
    EXPECT_EQ(text.items[j].y, 400 - 20 * (1 + 2 * j) - 6);
  }
}

TEST_F(Axes, YTicksOfANegativeRangeStartAtLo) {
  SlotRecs[0].GrRepr = 2;
  Canvas c(60, 101, clWhite);
  DrawYTicks(4, 100, c, 0, -2, 2, clBlack);
  // -2, -1.5 .. 1.5 at rows 100 - Round((v + 2) * 25), halves to even. The
  // label of -2 would lie across the bottom row and is left out.
  EXPECT_EQ(TickRows(c), (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_EQ(text.Texts(), (std::vector<std::string>{"-1.00", "0.00", "1.00"}));
  EXPECT_EQ(text.items[0].x, 4 + 42 - (4 + 6 + 2 + 12));
}

TEST_F(Axes, InvertedSlotPutsSmallValuesAtTheTop) {
  SlotRecs[2].GrRepr = -3;
  Canvas c(60, 401, clWhite);
  DrawYTicks(4, 400, c, 2, 0, 1000, clBlack);
  std::vector<int> rows;
  for (int k = 1; k <= 19; ++k) rows.push_back(20 * k);
  EXPECT_EQ(TickRows(c), rows);
  EXPECT_EQ(text.items.front().text, "50");
  EXPECT_EQ(text.items.front().y, 20 - 6);
}

TEST_F(Axes, LabelDecimalsByRange) {
  const struct {
    double hi;
    const char* firstLabel;
  } cases[] = {{1000, "50"}, {999, "50.0"}, {100, "5.0"}, {10, "0.50"}, {1, "0.03"}, {0.5, "0.025"}};
  SlotRecs[0].GrRepr = 1;
  for (const auto& k : cases) {
    text.items.clear();
    Canvas c(60, 401, clWhite);
    DrawYTicks(4, 400, c, 0, 0, k.hi, clBlack);
    ASSERT_FALSE(text.items.empty()) << k.hi;
    EXPECT_EQ(text.items.front().text, k.firstLabel) << k.hi;
  }
}

TEST_F(Axes, NoTicksForEmptyOrReversedRanges) {
  SlotRecs[0].GrRepr = 1;
  for (auto [lo, hi] : {std::pair{5.0, 5.0}, {7.0, 3.0}}) {
    Canvas c(60, 101, clWhite);
    DrawYTicks(4, 100, c, 0, lo, hi, clBlack);
    DrawYTicksOnForm(0, 0, c, hi, lo, clYellow, clBlack, 100);
    DrawXTicksOnForm(50, 60, 0, c, hi, lo, clBlack, clSilver);
    EXPECT_TRUE(TickRows(c).empty());
    EXPECT_TRUE(text.items.empty());
  }
  // A span lost against its values ends instead of looping.
  Canvas c(60, 101, clWhite);
  DrawYTicks(4, 100, c, 0, 1e20, 1e20 + 65536, clBlack);
  EXPECT_LE(text.items.size(), 1000u);
}

TEST_F(Axes, FormYAxisIsNeverInvertedAndHasOneDecimal) {
  Canvas c(120, 120, clWhite);
  DrawYTicksOnForm(50, 10, c, 2, -2, clYellow, clBlack, 80);
  EXPECT_EQ(TickRows(c, 50), (std::vector<int>{20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(text.Texts(), (std::vector<std::string>{"-2.0", "-1.0", "0.0", "1.0"}));
  EXPECT_EQ(text.items[0].x, 54 + 30 - (4 + 6 + 2 + 6));
  // The tick at the axis's bottom end: its label stands on it, inside the axis.
  EXPECT_EQ(text.items[0].y, 90 - 12);
  EXPECT_EQ(text.items[1].y, 70 - 6);
  EXPECT_EQ(text.items[0].background, clYellow);
}

TEST_F(Axes, XAxisCarriesEverySecondMultiple) {
  Canvas c(520, 40, clWhite);
  DrawXTicksOnForm(10, 500, 0, c, 100, 0, clBlack, clSilver);
  std::vector<std::string> labels;
  for (int k = 0; k < 10; ++k) {
    const int x = 25 + 50 * k;
    labels.push_back(std::to_string(5 + 10 * k));
    EXPECT_EQ(c.GetPixel(x, 10), clBlack) << x;
    EXPECT_EQ(c.GetPixel(x, 13), clBlack) << x;
    EXPECT_EQ(c.GetPixel(x, 14), clWhite) << x;
    EXPECT_EQ(text.items[k].x, x + 12 - 6 * int(labels.back().size()));
    EXPECT_EQ(text.items[k].y, 16);
    EXPECT_EQ(text.items[k].background, clSilver);
  }
  EXPECT_EQ(text.Texts(), labels);
  EXPECT_EQ(c.GetPixel(0, 10), clWhite) << "no tick at 0";
}

// Labels of a narrow range all read alike when they were written without
// decimals ("38" on 37.97 .. 38.10 degrees) or cut to six characters.
TEST_F(Axes, XLabelsOfANarrowRangeTellTheTicksApartAndStayClearOfEachOther) {
  struct Case {
    double lo, hi;
    int width;
    std::vector<std::string> first;  // the first labels
  } const cases[] = {
      {37.97, 38.10, 473, {"37.975", "37.995", "38.015"}},
      {1234566.6, 1234567.4, 500, {"1234566.65", "1234566.85", "1234567.05"}},
      {-0.5, 0.5, 473, {"-0.50", "-0.40", "-0.30"}},
      {0, 100, 500, {" 5", "15", "25"}},
  };
  for (const Case& k : cases) {
    text.items.clear();
    Canvas c(k.width + 100, 40, clWhite);
    DrawXTicksOnForm(10, k.width, 0, c, k.hi, k.lo, clBlack, clSilver);
    ASSERT_GE(text.items.size(), k.first.size()) << k.lo;
    for (size_t i = 0; i < k.first.size(); ++i) {
      const std::string shown = k.first[i].substr(k.first[i].find_first_not_of(' '));
      EXPECT_EQ(text.items[i].text, shown) << k.lo;
    }
    for (size_t i = 1; i < text.items.size(); ++i) {
      const auto& a = text.items[i - 1];
      const auto& b = text.items[i];
      EXPECT_NE(a.text, b.text) << k.lo;
      EXPECT_GT(b.x, a.x + text.Width(c, a.text)) << a.text << " runs into " << b.text;
    }
  }
}

// The labels of both form axes lie within the image they stand beside:
// the top y label used to stand half above it, an x label at the right end
// reached beyond it. One moved inside leaves its neighbour clear.
TEST_F(Axes, FormLabelsStayInsideTheImageAndClearOfEachOther) {
  constexpr int kTop = 8, kHeight = 321, kLeft = 72, kWidth = 473;
  const double his[] = {400, 200, 7, 10, 12.5, 1000, 0.9, 3e6, 111};
  for (double hi : his)
    for (double lo : {0.0, -hi / 3, hi / 2}) {
      SCOPED_TRACE(std::to_string(lo) + " .. " + std::to_string(hi));
      text.items.clear();
      Canvas c(640, 360, clWhite);
      DrawYTicksOnForm(kLeft + kWidth, kTop, c, hi, lo, clSilver, clBlack, kHeight);
      ASSERT_FALSE(text.items.empty());
      for (size_t i = 0; i < text.items.size(); ++i) {
        EXPECT_GE(text.items[i].y, kTop) << text.items[i].text;
        EXPECT_LE(text.items[i].y + 12, kTop + kHeight) << text.items[i].text;
        if (i > 0) {
          EXPECT_LE(text.items[i].y + 12, text.items[i - 1].y) << text.items[i].text;
        }
      }
      text.items.clear();
      DrawXTicksOnForm(kTop + kHeight, kWidth, kLeft, c, hi, lo, clBlack, clSilver);
      ASSERT_FALSE(text.items.empty());
      for (size_t i = 0; i < text.items.size(); ++i) {
        const auto& b = text.items[i];
        EXPECT_GE(b.x, kLeft) << b.text;
        EXPECT_LE(b.x + text.Width(c, b.text), kLeft + kWidth) << b.text;
        if (i > 0) {
          EXPECT_GT(b.x, text.items[i - 1].x + text.Width(c, text.items[i - 1].text)) << b.text;
        }
      }
    }

  // The top label that stood half above: ticks 0.2 apart on 0 .. 1.42, the
  // labelled 1.4 two pixels below the top, its label 4 pixels above it.
  text.items.clear();
  Canvas c(120, 200, clWhite);
  DrawYTicksOnForm(50, 0, c, 1.42, 0, clYellow, clBlack, 160);
  ASSERT_EQ(text.Texts(), (std::vector<std::string>{"0.2", "0.6", "1.0", "1.4"}));
  EXPECT_EQ(c.GetPixel(50, 2), clBlack) << "the tick stays at its value";
  EXPECT_EQ(text.items.back().y, 0) << "moved down from 2 - 6";
}

// Axes at twice the logical pixels: as many ticks as at one, the ticks and
// their gaps twice as long and wide, the labels in the canvas's larger font.
TEST_F(Axes, FormAxesScaleWithThePixelRatio) {
  Canvas one(700, 80, clWhite), two(1400, 160, clWhite);
  two.pixelRatio = 2.0;
  DrawXTicksOnForm(10, 500, 0, one, 100, 0, clBlack, clSilver);
  const auto atOne = text.items;
  text.items.clear();
  DrawXTicksOnForm(20, 1000, 0, two, 100, 0, clBlack, clSilver);
  ASSERT_EQ(text.items.size(), atOne.size());
  for (size_t k = 0; k < atOne.size(); ++k) {
    EXPECT_EQ(text.items[k].text, atOne[k].text);
    EXPECT_EQ(text.items[k].y, 20 + 12);
  }
  // The tick at 5 (column 25 at one, 50 at two): 2 wide and 8 long.
  for (int y = 20; y < 28; ++y) {
    EXPECT_EQ(two.GetPixel(50, y), clBlack) << y;
    EXPECT_EQ(two.GetPixel(51, y), clBlack) << y;
  }
  EXPECT_EQ(two.GetPixel(49, 20), clWhite);
  EXPECT_EQ(two.GetPixel(52, 20), clWhite);
  EXPECT_EQ(two.GetPixel(50, 28), clWhite);

  text.items.clear();
  Canvas yOne(120, 120, clWhite), yTwo(240, 240, clWhite);
  yTwo.pixelRatio = 2.0;
  DrawYTicksOnForm(50, 10, yOne, 2, -2, clYellow, clBlack, 80);
  const auto yAtOne = text.items;
  text.items.clear();
  DrawYTicksOnForm(100, 20, yTwo, 2, -2, clYellow, clBlack, 160);
  ASSERT_EQ(text.items.size(), yAtOne.size());
  for (size_t k = 0; k < yAtOne.size(); ++k) EXPECT_EQ(text.items[k].text, yAtOne[k].text);
  // The tick at 0.0 (row 50 at one, 100 at two): 6 long, 2 high.
  for (int x = 100; x < 106; ++x) {
    EXPECT_EQ(yTwo.GetPixel(x, 100), clBlack) << x;
    EXPECT_EQ(yTwo.GetPixel(x, 101), clBlack) << x;
  }
  EXPECT_EQ(yTwo.GetPixel(106, 100), clWhite);
  EXPECT_EQ(yTwo.GetPixel(100, 102), clWhite);
  EXPECT_EQ(text.items[2].x, 100 + 8 + 30 - (6 + 2 + 6));
}

// An axis whose scale or values leave every number range: a bin size of
// 1e-320 gives infinitely many pixels per unit, huge values labels of
// hundreds of digits. Nothing overflows (this runs clean under the
// undefined-behaviour sanitizer) and every text handed on lies on the canvas.
TEST_F(Axes, FormAxesOfExtremeRangesDrawNothingOffTheCanvas) {
  const double max = std::numeric_limits<double>::max();
  struct Case {
    double lo, hi;
  } const cases[] = {{0, 255 * 1e-320}, {0, 1e-300},  {1e300, 1e300 * (1 + 1e-9)},
                     {-max, max},       {1e308, max}, {-1e-310, 1e-310},
                     {0, max},          {-max, 0},    {0, std::numeric_limits<double>::infinity()}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.lo) + " .. " + std::to_string(k.hi));
    text.items.clear();
    Canvas c(640, 360, clWhite);
    DrawXTicksOnForm(329, 473, 72, c, k.hi, k.lo, clBlack, clSilver);
    DrawYTicksOnForm(545, 8, c, k.hi, k.lo, clSilver, clBlack, 321);
    for (const auto& i : text.items) {
      EXPECT_GT(int64_t(i.x) + text.Width(c, i.text), 0);
      EXPECT_LT(i.x, c.Width());
    }
  }
}

}  // namespace
}  // namespace qn
