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
  EXPECT_EQ(text.items[0].y, 90 - 6);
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

}  // namespace
}  // namespace qn
