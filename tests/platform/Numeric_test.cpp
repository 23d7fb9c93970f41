#include "platform/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace qn {
namespace {

uint16_t ReferenceRaw(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  if (r <= 0.0) return 0;
  if (r >= 65535.0) return 65535;
  return static_cast<uint16_t>(r);
}

TEST(RoundToRaw, HalvesGoToEvenAndEndsClamp) {
  const struct {
    double x;
    uint16_t raw;
  } cases[] = {{0.5, 0},
               {1.5, 2},
               {2.5, 2},
               {65534.5, 65534},
               {65535.4, 65535},
               {-0.4, 0},
               {-7.0, 0},
               {1e300, 65535},
               {-1e300, 0},
               {0.49999999999999994, 0},
               {3.4999, 3},
               {std::nan(""), 0},
               {std::numeric_limits<double>::infinity(), 65535}};
  for (const auto& c : cases) EXPECT_EQ(RoundToRaw(c.x), c.raw) << c.x;
}

TEST(RoundToRaw, EqualsNearbyIntEverywhere) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> wide(-100.0, 65700.0);
  for (int k = 0; k < 1000000; ++k) {
    const double x = wide(rng);
    ASSERT_EQ(RoundToRaw(x), ReferenceRaw(x)) << x;
  }
  for (int n = -2; n <= 65537; ++n) {
    ASSERT_EQ(RoundToRaw(n + 0.5), ReferenceRaw(n + 0.5)) << n;
    ASSERT_EQ(RoundToRaw(std::nextafter(n + 0.5, 1e9)), ReferenceRaw(std::nextafter(n + 0.5, 1e9))) << n;
    ASSERT_EQ(RoundToRaw(std::nextafter(n + 0.5, -1e9)), ReferenceRaw(std::nextafter(n + 0.5, -1e9))) << n;
  }
}

TEST(Saturation, NaNAndInfinitiesNeverReachAnIntegerConversion) {
  EXPECT_EQ(Round(std::nan("")), 0);
  EXPECT_EQ(Round(1e300), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Round(-1e300), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc64(1e19), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace qn
