/*
 * Checks the rounding helpers against the standard library, which rounds to nearest with ties to
 * even in its default mode. RoundToRaw clamps to the 16-bit range 0 to 65535. RoundEven must match
 * nearbyint exactly. Round, Trunc and Trunc64 must equal the matching whole double saturated to
 * the integer's range. Each test pairs chosen edge cases with a million random values from a fixed
 * seed.
 */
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

// Ties go to the even neighbour: 0.5 gives 0, 2.5 gives 2 and 65534.5 gives 65534.
// 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it gives exactly 1.0 in
// double arithmetic, yet it must round to 0.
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
  // The range reaches past both ends of 0 to 65535, so the clamping is also exercised.
  std::uniform_real_distribution<double> wide(-100.0, 65700.0);
  for (int k = 0; k < 1000000; ++k) {
    const double x = wide(rng);
    ASSERT_EQ(RoundToRaw(x), ReferenceRaw(x)) << x;
  }
  // Each half from -1.5 to 65537.5 is checked along with the doubles just above and below it, so a
  // tie rule that is off by one ulp fails here.
  for (int n = -2; n <= 65537; ++n) {
    ASSERT_EQ(RoundToRaw(n + 0.5), ReferenceRaw(n + 0.5)) << n;
    ASSERT_EQ(RoundToRaw(std::nextafter(n + 0.5, 1e9)), ReferenceRaw(std::nextafter(n + 0.5, 1e9))) << n;
    ASSERT_EQ(RoundToRaw(std::nextafter(n + 0.5, -1e9)), ReferenceRaw(std::nextafter(n + 0.5, -1e9))) << n;
  }
}

// Bit for bit, the sign of a zero included, on halves, their neighbours,
// the ends of the exact range and random magnitudes of both signs.
TEST(RoundEven, EqualsNearbyIntBitForBit) {
  // Two NaNs count as equal, and the sign bit separates -0 from +0, so -0.3 must round to -0.0,
  // just as nearbyint gives.
  auto same = [](double x) {
    const double a = RoundEven(x), b = std::nearbyint(x);
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
  };
  // This is 2^52. Doubles in [2^51, 2^52) lie 0.5 apart, so two52 - 0.5 is a tie that rounds to
  // the even two52. From 2^52 upward every double is whole and must come back unchanged.
  const double two52 = 4503599627370496.0;
  const double edges[] = {0.0,
                          -0.0,
                          0.3,
                          -0.3,
                          0.5,
                          -0.5,
                          1.5,
                          -2.5,
                          0.49999999999999994,
                          -0.49999999999999994,
                          two52 - 0.5,
                          -(two52 - 0.5),
                          two52,
                          two52 + 1,
                          2 * two52 + 2,
                          -two52,
                          1e300,
                          std::numeric_limits<double>::denorm_min(),
                          -std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::nan("")};
  for (double x : edges) EXPECT_TRUE(same(x)) << x;
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // With ldexp the magnitudes reach up to 2^60, across 2^52 where doubles stop having fractions.
  std::uniform_int_distribution<int> exponent(-3, 60);
  for (int k = 0; k < 1000000; ++k) {
    const double x = std::ldexp(unit(rng), exponent(rng));
    ASSERT_TRUE(same(x)) << x;
    // The half nearest x, with its two neighbours, tests ties at every magnitude drawn.
    const double half = std::floor(x) + 0.5;
    ASSERT_TRUE(same(half) && same(std::nextafter(half, 1e300)) && same(std::nextafter(half, -1e300))) << x;
  }
}

// Round and Trunc as the whole double they stand for, saturated, whatever
// path they take: halves, the 32-bit ends, where the fast conversion stops.
TEST(IntegerConversions, EqualTheSaturatedWholeDouble) {
  // Clamping happens before the cast, so the cast only ever sees values inside the int32 range.
  auto saturated = [](double whole) {
    if (std::isnan(whole)) return int32_t{0};
    if (whole <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    if (whole >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
  };
  // The value is 2^62. With the double just below it and 9.3e18, which is beyond the int64
  // maximum, it probes magnitudes far outside int32.
  const double far = 4611686018427387904.0;
  // For example, 2147483647.5 rounds to the even 2147483648 and saturates to the maximum, while
  // -2147483648.5 rounds to the even -2147483648, which is the minimum exactly.
  const double edges[] = {0.0,
                          -0.0,
                          0.5,
                          -0.5,
                          0.9,
                          -0.9,
                          1.5,
                          -1.5,
                          2.5,
                          -2.5,
                          0.49999999999999994,
                          2147483646.5,
                          2147483647.0,
                          2147483647.4,
                          2147483647.5,
                          2147483647.9,
                          2147483648.0,
                          -2147483648.4,
                          -2147483648.5,
                          -2147483648.9,
                          -2147483649.0,
                          9.3e18,
                          -9.3e18,
                          far,
                          -far,
                          std::nextafter(far, 0.0),
                          std::nextafter(-far, 0.0),
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::nan("")};
  auto same = [&](double x) {
    // Round must agree with RoundEven and Trunc with std::trunc, both clamped the same way.
    return Round(x) == saturated(RoundEven(x)) && Trunc(x) == saturated(std::trunc(x));
  };
  for (double x : edges) EXPECT_TRUE(same(x)) << x;
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // Exponents up to 66 carry the values past 2^63 and out of the int64 range.
  std::uniform_int_distribution<int> exponent(-3, 66);
  for (int k = 0; k < 1000000; ++k) {
    const double x = std::ldexp(unit(rng), exponent(rng));
    const double half = std::floor(x) + 0.5;
    ASSERT_TRUE(same(x)) << x;
    ASSERT_TRUE(same(half)) << half;
  }
}

TEST(Saturation, NaNAndInfinitiesNeverReachAnIntegerConversion) {
  EXPECT_EQ(Round(std::nan("")), 0);
  EXPECT_EQ(Round(1e300), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Round(-1e300), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Trunc(-2.7), -2);
  // 1e19 is above the int64 maximum of about 9.22e18.
  EXPECT_EQ(Trunc64(1e19), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace qn
