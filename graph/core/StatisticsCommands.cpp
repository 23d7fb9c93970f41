#include "graph/core/StatisticsCommands.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "graph/core/Unit3Core.h"
#include "platform/NumText.h"

namespace qn {
namespace {

constexpr int kPrecision = 10;
constexpr int kDecimals = 5;

// Fixed with 5 decimals after rounding to 10 significant digits, however
// many integer digits the value has.
std::string Fixed5(double x, char sep) {
  if (!std::isfinite(x)) return FloatToStr(x, sep);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, kPrecision - 1);
  if (std::fabs(x) < 1e10) {
    // The nearest double to the ten digits rounds exactly at the fifth decimal.
    double rounded = x;
    std::from_chars(buf, r.ptr, rounded);
    return FloatToStrFixed(rounded, 0, kDecimals, sep);
  }
  // All ten digits are whole ones: the rest of the whole part shows as
  // zeros, not as the digits of the nearest double.
  const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  const size_t e = text.find('e');
  int exponent = 0;
  const char* from = buf + e + 1;
  if (*from == '+') ++from;
  std::from_chars(from, r.ptr, exponent);
  std::string out = x < 0 ? "-" : "";
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') out += c;
  out.append(static_cast<size_t>(exponent + 1 - kPrecision), '0');
  out += sep;
  out.append(kDecimals, '0');
  return out;
}

}  // namespace

void StatisticsCommand(const std::function<void()>& runDialog) {
  if (runDialog) runDialog();
  RedrawFlags = rdActivePaneCursors;
  UpdateGraphWindow(RedrawFlags);
}

void HistogramCommand(const std::function<void()>& runDialog) {
  if (runDialog) runDialog();
}

std::vector<std::string> StatisticsLines(const SectionStatistics& s, double median, char sep) {
  auto f = [sep](double x) { return Fixed5(x, sep); };
  return {
      "Linear Regression  y = ax + b",
      " a = " + f(s.A),
      " b = " + f(s.B),
      " cc = " + f(s.CC),
      "",
      " Differences dy = " + f(s.dy) + "   dx= " + f(s.dx) + " sec",
      " Gradient dy/dx = " + f(s.Gradient),
      " Increase in % = " + f(s.Increase),
      " Sum, abs Sum :" + f(s.Sum) + "  " + f(s.AbsSum),
      " Min., Max., Mean :" + f(s.Min) + "  " + f(s.Max) + "  " + f(s.Mean),
      " Std. Dev., Median " + f(s.StdDev) + "   " + f(median),
      " Integral to base =" + f(s.Base) + "((F4+F5)/2) =  " + f(s.IntegralToBase),
      " Integral to 0.0  = " + f(s.IntegralToZero),
  };
}

}  // namespace qn
