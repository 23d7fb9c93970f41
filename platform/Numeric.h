#pragma once
// Rounding and conversions to integers. Every double that becomes an integer
// goes through these: NaN gives 0, everything else saturates.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace qn {

// Nearest, halves to even (the default rounding mode), as a double. Exactly
// std::nearbyint, without a library call: below 2^52 adding and taking back
// 2^52 leaves the rounded value, and the sign keeps a zero's.
inline double RoundEven(double x) {
  constexpr double kTwo52 = 4503599627370496.0;
  if (!(std::fabs(x) < kTwo52)) return x;  // already whole, infinite or NaN
  const double r = x >= 0 ? (x + kTwo52) - kTwo52 : (x - kTwo52) + kTwo52;
  return std::copysign(r, x);
}

template <typename Int>
constexpr Int SaturateTo(double x) {
  if (std::isnan(x)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (x <= lo) return std::numeric_limits<Int>::min();
  if (x >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(x);
}

// Round to the nearest 32-bit integer, halves to even, saturated.
inline int32_t Round(double x) {
#if defined(__x86_64__)
  // The processor's conversion rounds in the default mode, halves to even,
  // exactly; only far out does it need the saturating path.
  if (std::fabs(x) < 4611686018427387904.0) {
    const int64_t v = _mm_cvtsd_si64(_mm_set_sd(x));
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
#endif
  return SaturateTo<int32_t>(RoundEven(x));
}
inline int64_t Round64(double x) { return SaturateTo<int64_t>(RoundEven(x)); }
// Truncate towards zero, saturated.
inline int32_t Trunc(double x) {
  // Converting cuts towards zero, exactly, wherever the result fits.
  if (std::fabs(x) < 4611686018427387904.0)
    return static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(x), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  return SaturateTo<int32_t>(std::trunc(x));
}
inline int64_t Trunc64(double x) { return SaturateTo<int64_t>(std::trunc(x)); }

// Clamp a rounded value into the raw sample range 0..65535.
inline uint16_t RoundToRaw(double x) {
  if (!(x > 0.0)) return 0;  // NaN included
  if (x >= 65535.0) return 65535;
  // Adding and taking away 1.5 * 2^52 rounds to the nearest integer, halves
  // to even, in the default rounding mode: std::nearbyint without the call.
  constexpr double kShift = 6755399441055744.0;
  return static_cast<uint16_t>((x + kShift) - kShift);
}

}  // namespace qn
