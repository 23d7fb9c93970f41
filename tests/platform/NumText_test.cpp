/*
 * Tests the number and text conversions in both directions. FloatToStr writes a general form,
 * FloatToStrFixed pads to a width, and SetupRealStr writes a fixed 23-character form. StrToFloat
 * and StrToInt must take the whole text or fail and leave their output as it was.
 * ParseShortDecimalAt and ParseShortDecimal read plain decimals. The random test checks
 * StrToFloat, and ParseShortDecimal where it accepts, against std::from_chars.
 */
#include "platform/NumText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace qn {
namespace {

// The case tables below use this for both infinities.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Shared by the FloatToStr and SetupRealStr tables: a value and the exact text expected for it.
struct FloatCase {
  double x;
  const char* text;
};

// The cases pin the switch between forms: 1e-5 and 1e14 print plainly, while 1e-6 and 1e15 take an
// exponent with no plus sign and no leading zeros. The value is rounded to 15 significant digits
// before the form is chosen, so 999999999999999.9 becomes 1E15. Negative zero prints as "0", and
// NaN and infinity print in capitals.
TEST(FloatToStr, GeneralForm) {
  const FloatCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-1.0, "-1"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},  // 15 digits hide the binary noise
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {12.5125, "12.5125"},
      {65535.0, "65535"},
      {3.16224e10, "31622400000"},
      {1e20, "1E20"},
      {1.5e-7, "1.5E-7"},
      {-2.5e-6, "-2.5E-6"},
      {1e-5, "0.00001"},
      {1.25e-5, "0.0000125"},
      {1e-6, "1E-6"},
      {1e14, "100000000000000"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {999999999999999.9, "1E15"},  // rounding moves the exponent out of the plain range
      {0.000009999999999999999, "0.00001"},
      {1e308, "1E308"},
      {5e-324, "4.94065645841247E-324"},
      {std::nan(""), "NAN"},
      {kInf, "INF"},
      {-kInf, "-INF"},
  };
  // The expected text is the failure message, so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.x), c.text) << c.text;
}

// Only the decimal point changes: whole numbers have none to replace, and the exponent's E and
// sign stay as they are.
TEST(FloatToStr, RegionalSeparator) {
  EXPECT_EQ(FloatToStr(1.5, ','), "1,5");
  EXPECT_EQ(FloatToStr(1e-5, ','), "0,00001");
  EXPECT_EQ(FloatToStr(-1.5e-7, ','), "-1,5E-7");
  EXPECT_EQ(FloatToStr(42.0, ','), "42");
}

// width is a minimum, filled with spaces on the left; decimals is the count of digits after the
// point.
struct FixedCase {
  double x;
  int width;
  int decimals;
  const char* text;
};

// Rounding goes by the exact binary value, and an exact tie goes to the even digit. 0.125 is
// exact, so it gives 0.12, and 0.375 gives 0.38. A value that only looks like a tie, such as
// 1.005, rounds by where it is actually stored. -0.001 rounds to zero and loses its sign. Negative
// decimals act as zero, and NaN is padded like a number.
TEST(FloatToStrFixed, RightAlignedAndCorrectlyRounded) {
  const FixedCase cases[] = {
      {12.345678, 10, 4, "   12.3457"},
      {-12.345678, 10, 4, "  -12.3457"},
      {123456789.5, 5, 2, "123456789.50"},  // never cut
      {7.0, 3, 0, "  7"},
      {2.5, 0, 0, "2"},  // an exact tie goes to the even digit
      {3.5, 0, 0, "4"},
      {0.125, 0, 2, "0.12"},
      {0.375, 0, 2, "0.38"},
      {1.005, 0, 2, "1.00"},  // 1.005 is stored just below the tie
      {-0.001, 6, 2, "  0.00"},
      {0.0, 9, 3, "    0.000"},
      {1e20, 0, 1, "100000000000000000000.0"},
      {3.0, 4, -2, "   3"},
      {std::nan(""), 5, 2, "  NAN"},
      {-kInf, 0, 2, "-INF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrFixed(c.x, c.width, c.decimals), c.text)
        << c.x << " " << c.width << ":" << c.decimals;
  EXPECT_EQ(FloatToStrFixed(12.5, 6, 2, ','), " 12,50");
  // With no decimals, -DBL_MAX needs its 309 integer digits plus the minus sign, 310 characters in
  // all, so the text must not be cut at any fixed length.
  EXPECT_EQ(FloatToStrFixed(-1.7976931348623157e308, 0, 0).size(), 310u);
}

// Each text has a sign column (a space or '-'), one digit, the point, 14 decimals, 'E', the
// exponent's sign and four exponent digits: 1+1+1+14+1+1+4 = 23. Rounding may carry into the
// exponent: 9.999999999999999 becomes 1.0E+0001.
TEST(SetupRealStr, TwentyThreeCharacters) {
  const FloatCase cases[] = {
      {0.0, " 0.00000000000000E+0000"},
      {-0.0, " 0.00000000000000E+0000"},
      {1.0, " 1.00000000000000E+0000"},
      {65535.0, " 6.55350000000000E+0004"},
      {1.2, " 1.20000000000000E+0000"},
      {0.3, " 3.00000000000000E-0001"},
      {-0.5, "-5.00000000000000E-0001"},
      {3.16224e10, " 3.16224000000000E+0010"},
      {9.999999999999999, " 1.00000000000000E+0001"},
      {123456789012345678.0, " 1.23456789012346E+0017"},
      {1e-300, " 1.00000000000000E-0300"},
      {-1.7976931348623157e308, "-1.79769313486232E+0308"},
      {5e-324, " 4.94065645841247E-0324"},
  };
  for (const auto& c : cases) {
    const std::string s = SetupRealStr(c.x);
    EXPECT_EQ(s, c.text);
    // The length is checked apart from the text, so a wrong width shows up as its own failure.
    EXPECT_EQ(s.size(), 23u) << c.text;
  }
}

// Each value here has at most 15 significant digits, so its 15-digit text parses back to the
// identical double.
TEST(SetupRealStr, ReadsBackTheSameValue) {
  for (double x : {0.3, 1.2, -0.5, 1000.0, 12.5125, 3.16224e10, 1e-7, 65535.0}) {
    double back = 0;
    ASSERT_TRUE(StrToFloat(SetupRealStr(x), back)) << x;
    EXPECT_EQ(back, x);
  }
}

TEST(IntToStr, Decimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  // The int64 minimum has no positive counterpart in int64, so this case checks that the digits of
  // this value are written in full.
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

struct ParseFloatCase {
  const char* text;
  bool ok;
  double value;
};

// Leading spaces are allowed but trailing ones are not. A sign is optional, and digits may be
// missing on one side of the point but not on both. An exponent needs digits. Infinity, NaN and
// hexadecimal are refused. Overflow fails, while underflow gives zero.
TEST(StrToFloat, FixedForm) {
  const ParseFloatCase cases[] = {
      {"1", true, 1.0},
      {"-1.5", true, -1.5},
      {"+2.5", true, 2.5},
      {"   3.25", true, 3.25},
      {"00012.5000", true, 12.5},
      {".5", true, 0.5},
      {"5.", true, 5.0},
      {"1e5", true, 1e5},
      {"1E+05", true, 1e5},
      {"2.5e-3", true, 2.5e-3},
      {"0.1", true, 0.1},
      {"2.2250738585072014e-308", true, 2.2250738585072014e-308},
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"1e-400", true, 0.0},  // too small: zero
      {"3.25 ", false, 0},    // nothing may follow
      {"1,5", false, 0},
      {"1.2.3", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"e5", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"- 1", false, 0},
      {"1 000", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x1p3", false, 0},
      {"1e400", false, 0},
      {"-1e400", false, 0},
      {"1.8e308", false, 0},
  };
  for (const auto& c : cases) {
    // The value -777 is never a valid result, so finding it after a failed parse shows that
    // nothing was written.
    double v = -777.0;
    EXPECT_EQ(StrToFloat(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -777.0) << '"' << c.text << '"';
  }
  double v = 1;
  ASSERT_TRUE(StrToFloat("-1e-400", v));
  // -1e-400 underflows to negative zero; comparing with 0 cannot tell the two zeros apart, so the
  // sign bit is checked as well.
  EXPECT_TRUE(v == 0 && std::signbit(v));
}

TEST(StrToFloat, RegionalSeparator) {
  double v = 0;
  // With ',' as the separator, the exponent letter and its sign read as usual, and '.' is refused
  // without touching v.
  EXPECT_TRUE(StrToFloat("1,5", v, ','));
  EXPECT_EQ(v, 1.5);
  EXPECT_TRUE(StrToFloat("-2,5E3", v, ','));
  EXPECT_EQ(v, -2500.0);
  v = 9;
  EXPECT_FALSE(StrToFloat("1.5", v, ','));
  EXPECT_EQ(v, 9.0);

  // Longer than any local buffer.
  const std::string tiny = "0," + std::string(300, '0') + "1";
  // The text is "0," followed by 300 zeros and a 1, which is 303 characters and has the value
  // 1e-301; it must be read whole, not cut short.
  ASSERT_TRUE(StrToFloat(tiny, v, ','));
  EXPECT_EQ(v, 1e-301);
}

TEST(StrToFloat, DoesNotReadBeyondTheView) {
  const std::string buf = "12.5e3";
  double v = 0;
  // The view holds only "12.5"; reading on into "e3" would give 12500.
  ASSERT_TRUE(StrToFloat(std::string_view(buf.data(), 4), v));
  EXPECT_EQ(v, 12.5);
}

struct ParseIntCase {
  const char* text;
  bool ok;
  int32_t value;
};

// Hexadecimal may start with $, x, X, 0x or 0X, and a sign may come before the prefix. Hex is
// range-checked as a signed 32-bit value, so $80000000 fails rather than wrapping to negative.
// Decimal overflow fails too, and so does any trailing character.
TEST(StrToInt, DecimalAndHexadecimal) {
  const ParseIntCase cases[] = {
      {"0", true, 0},
      {"-12", true, -12},
      {"+7", true, 7},
      {"  42", true, 42},
      {"0012", true, 12},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"$FF", true, 255},
      {"xff", true, 255},
      {"X1A", true, 26},
      {"0x10", true, 16},
      {"0X10", true, 16},
      {"-$10", true, -16},
      {"$7FFFFFFF", true, INT32_MAX},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$80000000", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"$G", false, 0},
      {"12a", false, 0},
      {"12.0", false, 0},
      {"1e3", false, 0},
      {"12 ", false, 0},
      {"", false, 0},
      {"-", false, 0},
  };
  for (const auto& c : cases) {
    int32_t v = -777;
    EXPECT_EQ(StrToInt(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.value : -777) << '"' << c.text << '"';
  }
}

}  // namespace
// The function reads between p and the end and moves p past what it took. It stops at the first
// character outside sign, digits and one point, so "1e5" yields 1 after one byte and "1.2.3"
// yields 1.2. It returns false and leaves v unchanged when no number starts at p, which covers a
// lone sign or point and a leading space. It also returns false on 20 digits.
TEST(ParseShortDecimalAt, StopsWhereTheNumberEnds) {
  struct Case {
    const char* text;
    size_t stop;  // bytes taken; 0 for no number
    double value;
  } cases[] = {
      {"12.5\n", 4, 12.5}, {"-3x", 2, -3},
      {"1.2.3", 3, 1.2},   {"1e5", 1, 1},
      {"5.", 2, 5},        {"+0.25\r\n", 5, 0.25},
      {".", 0, 0},         {"+", 0, 0},
      {" 1", 0, 0},        {"12345678901234567890", 0, 0},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    const char* p = text.data();
    // The value 7 shows whether a refused text left v untouched.
    double v = 7;
    EXPECT_EQ(ParseShortDecimalAt(p, text.data() + text.size(), v), c.stop > 0) << c.text;
    if (c.stop) {
      EXPECT_EQ(static_cast<size_t>(p - text.data()), c.stop) << c.text;
      EXPECT_EQ(v, c.value) << c.text;
    } else {
      EXPECT_EQ(v, 7) << c.text;
    }
  }
  // The end bounds the reading even where digits follow it.
  const char digits[] = "123456";
  const char* p = digits;
  double v = 0;
  // Only "123" lies before the end given, so the digits after it must stay unread and p must stop
  // exactly at that end.
  ASSERT_TRUE(ParseShortDecimalAt(p, digits + 3, v));
  EXPECT_EQ(v, 123);
  EXPECT_EQ(p, digits + 3);
}

}  // namespace qn

// The short decimal path must round exactly as the full conversion does.
TEST(StrToFloatExactness, ShortDecimalsMatchFromChars) {
  // The seed is fixed, so a failing text appears again on every run.
  std::mt19937_64 rng(11);
  for (int k = 0; k < 200000; ++k) {
    char digits[32];
    // Shifting by a random 0 to 63 bits spreads the values from single digits up to 20, and the
    // digits are written in decimal without a sign.
    const auto end = std::to_chars(digits, digits + sizeof digits, rng() >> (rng() % 64)).ptr;
    const int count = static_cast<int>(end - digits);
    // point is the number of digits after the decimal point. With digits "12345" and point 2 the
    // text is "-123.45". With digits "123" and point 5 it becomes "-0.00123". With point 0 it
    // stays a whole number.
    const int point = static_cast<int>(rng() % 21);
    // '-' , leading "0." and zeros, the digits with a point, an exponent.
    char text[96];
    int n = 0;
    text[n++] = '-';
    if (point >= count) {
      text[n++] = '0';
      text[n++] = '.';
      for (int z = 0; z < point - count; ++z) text[n++] = '0';
    }
    for (int d = 0; d < count; ++d) {
      if (point > 0 && point < count && d == count - point) text[n++] = '.';
      text[n++] = digits[d];
    }
    // One text in four gets an exponent from E-20 to E19.
    if (rng() % 4 == 0) {
      text[n++] = 'E';
      n = static_cast<int>(
          std::to_chars(text + n, text + sizeof text, static_cast<int>(rng() % 40) - 20).ptr - text);
    }
    // Both texts share one buffer: negative is the whole text, and positive skips the leading '-'.
    const std::string negative(text, n), positive(text + 1, n - 1);
    double expected = 0;
    // from_chars in its default general format accepts these forms and gives the correctly rounded
    // reference value.
    std::from_chars(positive.data(), positive.data() + positive.size(), expected);
    double got = -1;
    ASSERT_TRUE(qn::StrToFloat(positive, got, '.')) << positive;
    ASSERT_EQ(got, expected) << positive;
    ASSERT_TRUE(qn::StrToFloat(negative, got, '.')) << negative;
    ASSERT_EQ(got, -expected) << negative;
    double fast = -1;
    // The short path may decline a text, such as one with an exponent or too many digits, and
    // nothing is checked then; whenever it does accept, its result must equal the reference bit
    // for bit.
    if (qn::ParseShortDecimal(negative, fast)) {
      ASSERT_EQ(fast, -expected) << negative;
    }
  }
  // None of these is a short decimal, and each must leave v at 7.
  const char* notShort[] = {"", "-", ".", "1e5", " 1", "1 ", "1.2.3", "12345678901234567890", "1,5", "--1"};
  for (const char* t : notShort) {
    double v = 7;
    EXPECT_FALSE(qn::ParseShortDecimal(t, v)) << t;
    EXPECT_EQ(v, 7) << t;
  }
}
