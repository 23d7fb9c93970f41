// The decimals of value-axis labels.

#include "graph/core/AxisLabels.h"

#include <gtest/gtest.h>

#include <limits>

namespace qn {
namespace {

TEST(LabelDecimals, AsManyAsTellTheTicksApartWithoutRoundingThem) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double first, spacing;
    int decimals;
  } const cases[] = {
      // Whole ticks keep whole labels.
      {5, 10, 0},
      {0, 1, 0},
      {-40, 20, 0},
      {1e15, 5e14, 0},
      // A narrow range of temperatures: every label read "38" before.
      {37.975, 0.01, 3},
      {37.98, 0.01, 2},
      {38.0, 0.01, 2},
      // The first tick can need more than the spacing.
      {0.025, 0.05, 3},
      {0.1, 0.2, 1},
      {0.05, 0.1, 2},
      {1234566.65, 0.1, 2},
      {-0.0125, 0.025, 4},
      // Sums of doubles are not rounded to a decimal: 0.1 + 0.2.
      {0.1 + 0.2, 0.1, 1},
      {7595 * 0.005, 2 * 0.005, 3},
      // A step that is a power of ten to ten digits only.
      {1234566.6499926, 0.1, 2},
      {1e-7, 2e-7, 7},
      // Nothing to label.
      {1, 0, 0},
      {1, -1, 0},
      {1, inf, 0},
      {inf, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LabelDecimals(c.first, c.spacing), c.decimals) << c.first << " by " << c.spacing;
}

}  // namespace
}  // namespace qn
