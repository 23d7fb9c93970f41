#include "graph/core/AxisLabels.h"

#include <algorithm>
#include <cmath>

namespace qn {

namespace {
// Past this a double holds no more decimals worth writing.
constexpr int kMaxDecimals = 17;
}  // namespace

int LabelDecimals(double first, double spacing) {
  if (!(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(first)) return 0;
  // Tick values are sums and products of doubles, and the tick step is a
  // power of ten only to ten digits: below a millionth of the spacing or the
  // tenth digit of the value lies noise, not a decimal of the tick.
  const double noise = std::max(spacing * 1e-6, std::fabs(first) * 1e-9);
  double scale = 1.0;
  for (int d = 0; d < kMaxDecimals; ++d, scale *= 10.0) {
    auto whole = [&](double v) { return std::fabs(v * scale - std::nearbyint(v * scale)) <= noise * scale; };
    if (whole(first) && whole(spacing)) return d;
  }
  return kMaxDecimals;
}

}  // namespace qn
