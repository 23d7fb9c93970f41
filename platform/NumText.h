#pragma once
// Number <-> text conversions that never look at the C locale. The fixed
// forms (files, headers, axis labels) use the full stop; the regional forms
// pass the user's decimal separator. The Qt layer rejects group separators
// before it calls the parsers.

#include <cstdint>
#include <string>
#include <string_view>

namespace qn {

// General text: up to 15 significant digits, trailing zeros dropped; plain
// notation while the decimal exponent lies in -5..14, otherwise mantissa,
// "E" and exponent ("1E20", "1.5E-7"). NaN and infinities give "NAN", "INF",
// "-INF".
std::string FloatToStr(double x, char decimalSep = '.');

// Fixed notation with the given decimals (correctly rounded), right-aligned in
// a field of at least width characters; a wider text is not cut. A value that
// rounds to zero carries no minus sign.
std::string FloatToStrFixed(double x, int width, int decimals, char decimalSep = '.');

// The 23-character real of the setup file: sign blank or "-", one digit, ".",
// 14 digits, "E", exponent sign, 4 exponent digits (" 6.55350000000000E+0004").
std::string SetupRealStr(double x);

std::string IntToStr(int64_t n);

// Optional leading blanks, optional sign, digits with an optional decimal
// separator and further digits, optional exponent ("E" or "e", optional sign,
// at least one digit); nothing may follow. A value too large for a double is
// not a number; one too small becomes 0. value is set only on success.
bool StrToFloat(std::string_view text, double& value, char decimalSep = '.');

// The common case of StrToFloat in one tight pass: an optional sign, digits
// and an optional "." with digits, at most 19 digits in all, no exponent.
// Reads such a number at p, which it leaves on the first byte that cannot go
// on with it (end at most). Rounds exactly as StrToFloat; false (value
// untouched) when no such number stands there.
inline bool ParseShortDecimalAt(const char*& p, const char* end, double& value) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  uint64_t mantissa = 0;
  int digits = 0;
  int fraction = 0;
  for (; p < end && static_cast<unsigned>(*p - '0') < 10u; ++p, ++digits)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  if (p < end && *p == '.') {
    for (++p; p < end && static_cast<unsigned>(*p - '0') < 10u; ++p, ++digits, ++fraction)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  }
  if (digits == 0 || digits > 19 || mantissa > (uint64_t{1} << 53)) return false;
  // Both operands are exact doubles, so the one division rounds correctly.
  const double v = static_cast<double>(mantissa) / kPow10[fraction];
  value = negative ? -v : v;
  return true;
}

// The same for a whole text: nothing may follow the number.
inline bool ParseShortDecimal(std::string_view text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  double v;
  if (!ParseShortDecimalAt(p, end, v) || p != end) return false;
  value = v;
  return true;
}

// Optional leading blanks, optional sign, then decimal digits, or hexadecimal
// digits after "$", "x", "X", "0x" or "0X"; nothing may follow. The signed
// value must fit 32 bits. value is set only on success.
bool StrToInt(std::string_view text, int32_t& value);

}  // namespace qn
