// The lines of the statistics window: their layout and the fixed form of
// their numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/core/StatisticsCommands.h"

namespace qn {
namespace {

// Each field lands on its own line with five decimals. The median is not a field but the second
// argument, shown as 6.00000. The base value is printed inside the integral-to-base line, ahead of
// that integral.
TEST(StatisticsLines, LayoutOfEveryLine) {
  SectionStatistics s;
  s.A = 1.5;
  s.B = -2.0;
  s.CC = 0.25;
  s.dy = 3.0;
  s.dx = 4.5;
  s.Gradient = 0.125;
  s.Increase = -12.5;
  s.Sum = 10.0;
  s.AbsSum = 11.0;
  s.Min = 1.0;
  s.Max = 9.0;
  s.Mean = 5.0;
  s.StdDev = 2.0;
  s.Base = 2.0;
  s.IntegralToBase = 3.25;
  s.IntegralToZero = 7.0;
  const std::vector<std::string> expected = {
      "Linear Regression  y = ax + b",
      " a = 1.50000",
      " b = -2.00000",
      " cc = 0.25000",
      "",
      " Differences dy = 3.00000   dx= 4.50000 sec",
      " Gradient dy/dx = 0.12500",
      " Increase in % = -12.50000",
      " Sum, abs Sum :10.00000  11.00000",
      " Min., Max., Mean :1.00000  9.00000  5.00000",
      " Std. Dev., Median 2.00000   6.00000",
      " Integral to base =2.00000((F4+F5)/2) =  3.25000",
      " Integral to 0.0  = 7.00000",
  };
  EXPECT_EQ(StatisticsLines(s, 6.0, '.'), expected);
}

TEST(StatisticsLines, NumbersKeepTenDigitsAndTheRegionalSeparator) {
  SectionStatistics s;
  s.A = 12345.678901234;  // ten significant digits, then five decimals
  s.B = -0.000004;        // rounds to zero without a sign
  const std::vector<std::string> lines = StatisticsLines(s, 0.5, ',');
  EXPECT_EQ(lines[1], " a = 12345,67890");
  EXPECT_EQ(lines[2], " b = 0,00000");
  EXPECT_EQ(lines[10], " Std. Dev., Median 0,00000   0,50000");
}

TEST(StatisticsLines, EveryNumberInFixedNotationWithFiveDecimals) {
  struct Case {
    double x;
    char sep;
    const char* shown;
  } cases[] = {
      {9999.999999951, '.', "10000.00000"},
      {123456.78916, '.', "123456.78920"},
      {9999999999.0, '.', "9999999999.00000"},
      {1e10, '.', "10000000000.00000"},
      {-2.5e11, '.', "-250000000000.00000"},
      {-2.5e11, ',', "-250000000000,00000"},
      {12345678901234.0, '.', "12345678900000.00000"},  // ten significant digits
      {1e15, '.', "1000000000000000.00000"},
      {1e20, '.', "100000000000000000000.00000"},
      {-1.5e25, '.', "-15000000000000000000000000.00000"},  // no double is exactly this
      {1e23, ',', "100000000000000000000000,00000"},
      {0.000123456, '.', "0.00012"},
      {0.000015, ',', "0,00002"},
      {-0.000004, '.', "0.00000"},
      {1.5e-7, '.', "0.00000"},
      {1e-300, '.', "0.00000"},
  };
  // Numbers are first rounded to ten significant digits, then printed fixed with five decimals. So
  // 123456.78916 becomes 123456.7892 and then 123456.78920, 12345678901234 becomes 12345678900000,
  // and 9999.999999951 carries up to 10000.00000. Values that round to zero lose their minus sign.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SectionStatistics s;
    s.A = c.x;
    EXPECT_EQ(StatisticsLines(s, 0.0, c.sep)[1], std::string(" a = ") + c.shown);
  }
}

}  // namespace
}  // namespace qn
