#include "platform/NumText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace qn {
namespace {

// Longest fixed text of a double: 309 integer digits, point, decimals, sign.
constexpr int kMaxDecimals = 100;
constexpr size_t kFixedBuffer = 309 + kMaxDecimals + 8;

const char* NonFinite(double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// The 15 significant digits of a finite, non-zero x, correctly rounded, with
// the decimal exponent of the first one (x = d.ddd... * 10^exponent).
struct Digits15 {
  bool negative;
  char digits[15];
  int exponent;
};

Digits15 Scientific15(double x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
  // buf holds [-]d.dddddddddddddde(+|-)dd[d]
  Digits15 d{};
  const char* p = buf;
  d.negative = *p == '-';
  if (d.negative) ++p;
  d.digits[0] = *p++;
  ++p;  // the point
  std::memcpy(d.digits + 1, p, 14);
  p += 14 + 1;  // digits and 'e'
  if (*p == '+') ++p;
  std::from_chars(p, r.ptr, d.exponent);
  return d;
}

std::string PadLeft(std::string s, int width) {
  if (width > 0 && s.size() < static_cast<size_t>(width)) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

std::string FloatToStr(double x, char decimalSep) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (x == 0) return "0";
  // A whole number of up to 15 digits reads the same in integer form, which
  // is far quicker (times of rows, counts).
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) return IntToStr(static_cast<int64_t>(x));
  const Digits15 d = Scientific15(x);
  int n = 15;
  while (n > 1 && d.digits[n - 1] == '0') --n;
  const int e = d.exponent;

  std::string out;
  if (d.negative) out += '-';
  if (e >= -5 && e <= 14) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) out += i < n ? d.digits[i] : '0';
      if (n > e + 1) {
        out += decimalSep;
        out.append(d.digits + e + 1, n - e - 1);
      }
    } else {
      out += '0';
      out += decimalSep;
      out.append(-e - 1, '0');
      out.append(d.digits, n);
    }
  } else {
    out += d.digits[0];
    if (n > 1) {
      out += decimalSep;
      out.append(d.digits + 1, n - 1);
    }
    out += 'E';
    out += IntToStr(e);
  }
  return out;
}

std::string FloatToStrFixed(double x, int width, int decimals, char decimalSep) {
  if (!std::isfinite(x)) return PadLeft(NonFinite(x), width);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  char buf[kFixedBuffer];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  std::string s(buf, r.ptr);
  // "-0.00" would claim a sign the shown digits do not have.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  if (decimalSep != '.') std::replace(s.begin(), s.end(), '.', decimalSep);
  return PadLeft(std::move(s), width);
}

std::string SetupRealStr(double x) {
  if (!std::isfinite(x)) return PadLeft(NonFinite(x), 23);
  if (x == 0) return " 0.00000000000000E+0000";
  const Digits15 d = Scientific15(x);
  std::string out;
  out.reserve(23);
  out += d.negative ? '-' : ' ';
  out += d.digits[0];
  out += '.';
  out.append(d.digits + 1, 14);
  out += 'E';
  out += d.exponent < 0 ? '-' : '+';
  const int e = std::abs(d.exponent);  // at most 324
  out += static_cast<char>('0' + e / 1000);
  out += static_cast<char>('0' + e / 100 % 10);
  out += static_cast<char>('0' + e / 10 % 10);
  out += static_cast<char>('0' + e % 10);
  return out;
}

std::string IntToStr(int64_t n) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

bool StrToFloat(std::string_view t, double& value, char decimalSep) {
  const size_t n = t.size();
  size_t i = 0;
  while (i < n && t[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const size_t start = i;

  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // order: decimal position of the first significant digit, so that a
  // parse out of range can tell overflow from underflow.
  long order = 0;
  size_t digits = 0;
  bool significant = false;
  // The digits as one integer, while they fit, for the exact short path below.
  uint64_t mantissa = 0;
  long fraction = 0;
  while (i < n && isDigit(t[i])) {
    if (t[i] != '0') significant = true;
    if (significant) ++order;
    if (digits < 19) mantissa = mantissa * 10 + static_cast<unsigned>(t[i] - '0');
    ++digits;
    ++i;
  }
  size_t sepAt = std::string_view::npos;
  if (i < n && t[i] == decimalSep) {
    sepAt = i++;
    while (i < n && isDigit(t[i])) {
      if (t[i] != '0') significant = true;
      if (!significant) --order;
      if (digits < 19) mantissa = mantissa * 10 + static_cast<unsigned>(t[i] - '0');
      ++fraction;
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return false;
  long exponent = 0;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
    if (i == n || !isDigit(t[i])) return false;
    while (i < n && isDigit(t[i])) {
      if (exponent < 1000000) exponent = exponent * 10 + (t[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;

  // Exact short path: an integer mantissa below 2^53 and a power of ten up to
  // 10^22 are both exact doubles, so one division or multiplication rounds
  // correctly, as from_chars would.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const long e10 = exponent - fraction;
  if (digits <= 19 && mantissa <= (uint64_t{1} << 53) && e10 >= -22 && e10 <= 22) {
    const double m = static_cast<double>(mantissa);
    const double v = e10 < 0 ? m / kPow10[-e10] : m * kPow10[e10];
    value = negative ? -v : v;
    return true;
  }

  // The grammar checked above is a subset of what from_chars accepts, once
  // the sign is gone and the separator is a full stop.
  const char* first = t.data() + start;
  const char* last = t.data() + n;
  char local[256];
  std::string heap;
  if (sepAt != std::string_view::npos && decimalSep != '.') {
    const size_t len = n - start;
    char* buf = local;
    if (len > sizeof local) {
      heap.assign(first, len);
      buf = heap.data();
    } else {
      std::memcpy(buf, first, len);
    }
    buf[sepAt - start] = '.';
    first = buf;
    last = buf + len;
  }
  double v = 0;
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (significant && order + exponent > 0) return false;
    v = 0;  // too small for a double
  } else if (r.ec != std::errc() || r.ptr != last) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

bool StrToInt(std::string_view t, int32_t& value) {
  const size_t n = t.size();
  size_t i = 0;
  while (i < n && t[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  unsigned base = 10;
  if (i < n && (t[i] == '$' || t[i] == 'x' || t[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return false;
  uint64_t acc = 0;
  for (; i < n; ++i) {
    const char c = t[i];
    unsigned d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    if (d >= base) return false;
    acc = acc * base + d;
    if (acc > 2147483648ull) return false;
  }
  if (!negative && acc > 2147483647ull) return false;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(acc)) : static_cast<int32_t>(acc);
  return true;
}

}  // namespace qn
