/*
 * Tests the engine's text and number helpers, each by running a table of rows through one call and
 * comparing the return code, the output and often the cursor. Field readers walk a line with a
 * position that points one past the delimiter after each read. Column readers pick a 1-based
 * column and write 0 when they fail. The remaining tests cover dates and times, fixed-width number
 * texts, names and strings, UTF-8 cuts, a window-centring helper, degree conversions and a
 * scripted append/overwrite question. Date formatting reads the global DateSeparator, which the
 * tests set and restore through a guard.
 */
#include "engine/QNTools.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Regional.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

// Preset into outputs so that a row can check a failed read left its value untouched; no
// successful row produces it.
constexpr double kUnchanged = -777.0;

// Positions are 0-based. "NameIn" ends at index 5 and its TAB is at 6, so the cursor goes to 7.
// The last field has no delimiter after it, so the cursor goes to 20, one past the length, as if a
// delimiter followed. A blank inside a TAB-delimited field stays part of it.
TEST(ReadFieldStr, ReadsALineFieldByField) {
  const std::string line = "NameIn\t0\tC:\\a b.txt";
  // The cursor values below rely on this length of 19.
  ASSERT_EQ(line.size(), 19u);
  int32_t pos = 0;
  std::string field;
  EXPECT_EQ(ReadFieldStr(line, pos, field, '\t'), 0);
  EXPECT_EQ(field, "NameIn");
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(ReadFieldStr(line, pos, field, '\t'), 0);
  EXPECT_EQ(field, "0");
  EXPECT_EQ(pos, 9);
  EXPECT_EQ(ReadFieldStr(line, pos, field, '\t'), 0);
  EXPECT_EQ(field, "C:\\a b.txt");
  EXPECT_EQ(pos, 20);
  // A cursor past the length gives -2, clears the field and is left where it was.
  EXPECT_EQ(ReadFieldStr(line, pos, field, '\t'), -2);
  EXPECT_EQ(field, "");
  EXPECT_EQ(pos, 20);
}

// A cursor equal to the length still reads an empty last field (-1) and moves on by one. Only a
// cursor beyond the length gives -2.
TEST(ReadFieldStr, EmptyFields) {
  std::string field = "old";
  int32_t pos = 2;
  // Position 2 is the second TAB, so the field between the two TABs is empty. It gives -1 and
  // replaces "old" with "".
  EXPECT_EQ(ReadFieldStr("a\t\tb", pos, field, '\t'), -1);  // between two TABs
  EXPECT_EQ(field, "");
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(ReadFieldStr("a\t\tb", pos, field, '\t'), 0);
  EXPECT_EQ(field, "b");

  pos = 2;
  EXPECT_EQ(ReadFieldStr("a\t", pos, field, '\t'), -1);  // a line ending with its TAB
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(ReadFieldStr("a\t", pos, field, '\t'), -2);

  pos = 0;
  // An empty line read from 0 counts as one empty field, not as the end.
  EXPECT_EQ(ReadFieldStr("", pos, field, '\t'), -1);
  EXPECT_EQ(pos, 1);
}

// With a blank delimiter, a run of blanks acts as one delimiter and leading blanks are passed
// over. "cd" starts at 7 after the run at 4..6. The lone trailing blank then yields -1 with the
// cursor at 12, one past the length of 11.
TEST(ReadFieldStr, BlankDelimiterPassesOverRuns) {
  const std::string line = "  ab   cd  ";
  int32_t pos = 0;
  std::string field;
  EXPECT_EQ(ReadFieldStr(line, pos, field, ' '), 0);
  EXPECT_EQ(field, "ab");
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(ReadFieldStr(line, pos, field, ' '), 0);
  EXPECT_EQ(field, "cd");
  EXPECT_EQ(pos, 10);
  EXPECT_EQ(ReadFieldStr(line, pos, field, ' '), -1);  // only blanks left
  EXPECT_EQ(pos, 12);
}

// The assignment pos = 2 inside each call yields the lvalue pos, so every call starts again at the
// second field. 255 characters is the ceiling, and an optional maximum can only lower it.
TEST(ReadFieldStr, LongFieldIsARangeError) {
  std::string field;
  int32_t pos = 0;
  EXPECT_EQ(ReadFieldStr("x\t" + std::string(255, 'a'), pos = 2, field, '\t'), 0);
  EXPECT_EQ(field.size(), 255u);
  EXPECT_THROW(ReadFieldStr("x\t" + std::string(256, 'a'), pos = 2, field, '\t'), RangeError);
  EXPECT_EQ(ReadFieldStr("x\tabcde", pos = 2, field, '\t', 5), 0);
  EXPECT_THROW(ReadFieldStr("x\tabcdef", pos = 2, field, '\t', 5), RangeError);
  // A larger maximum than a short string holds is still 255.
  EXPECT_THROW(ReadFieldStr("x\t" + std::string(256, 'a'), pos = 2, field, '\t', 1000), RangeError);
}

struct NumberFieldCase {
  const char* line;
  int32_t pos;
  char delimiter;
  int32_t code;
  double value;  // kUnchanged when the value must stay
  // The cursor after the call.
  int32_t endPos;
};

TEST(ReadFieldReal, Table) {
  // Codes here are 0 for a number, 1 for a field that is empty or not a number, and 2 for a cursor
  // already at the end, which leaves the cursor there. A comma counts as the decimal point, so
  // "1,5" reads 1.5, but a second comma spoils the number. A value beyond the double range, such
  // as 1.5E400, also gives 1. A blank-delimited field whose only content is trailing blanks gives
  // 1, with the cursor one past the length.
  const NumberFieldCase cases[] = {
      {"x\t 1,5 ", 2, '\t', 0, 1.5, 8},
      {"x\t1,5,0", 2, '\t', 1, kUnchanged, 8},
      {"x\t", 2, '\t', 2, kUnchanged, 2},
      {"x\t1e3\t7", 2, '\t', 0, 1000.0, 6},
      {"x\t1e3\t7", 6, '\t', 0, 7.0, 8},
      {"x\t\t7", 2, '\t', 1, kUnchanged, 3},
      {"3.5\tx", 0, '\t', 0, 3.5, 4},
      {"\t5", 0, '\t', 1, kUnchanged, 1},  // the first field is empty
      {"x\tabc", 2, '\t', 1, kUnchanged, 6},
      {"x\t- 1 . 5", 2, '\t', 0, -1.5, 10},  // every blank is dropped
      {"x\t1.5E400", 2, '\t', 1, kUnchanged, 10},
      {"  12   13", 0, ' ', 0, 12.0, 5},
      {"  12   13", 5, ' ', 0, 13.0, 10},
      {"1  ", 2, ' ', 1, kUnchanged, 4},
      {"1 2 3", 4, ' ', 0, 3.0, 6},
  };
  // v starts at kUnchanged each time, so rows with code 1 or 2 prove the value was not written.
  for (const auto& c : cases) {
    double v = kUnchanged;
    int32_t pos = c.pos;
    EXPECT_EQ(ReadFieldReal(c.line, pos, v, c.delimiter), c.code) << c.line << " @" << c.pos;
    EXPECT_EQ(v, c.value) << c.line << " @" << c.pos;
    EXPECT_EQ(pos, c.endPos) << c.line << " @" << c.pos;
  }
}

// Blanks are dropped before the length is checked. "1" with 254 zeros is 255 characters and reads
// exactly 1e254, while 256 digits throw.
TEST(ReadFieldReal, LongFieldIsARangeError) {
  double v = kUnchanged;
  int32_t pos = 2;
  // 255 characters after dropping the blanks still fit.
  EXPECT_EQ(ReadFieldReal("x\t1" + std::string(254, '0') + "   ", pos, v, '\t'), 0);
  EXPECT_EQ(v, 1e254);
  pos = 2;
  EXPECT_THROW(ReadFieldReal("x\t1" + std::string(255, '0'), pos, v, '\t'), RangeError);
}

// Rows reuse NumberFieldCase with whole numbers. "12.0" and "1,0" are not integers (code 1), "$1F"
// is read as hexadecimal 31, and blanks inside the digits are dropped. Eleven digits overflow 32
// bits and give 1. In the last row "255" spans 8..10 and the TAB at 11 puts the cursor at 12.
TEST(ReadFieldInt, Table) {
  const NumberFieldCase cases[] = {
      {"x\t-12", 2, '\t', 0, -12, 6},
      {"x\t12.0", 2, '\t', 1, kUnchanged, 7},
      {"x\t1,0", 2, '\t', 1, kUnchanged, 6},
      {"x\t$1F\t3", 2, '\t', 0, 31, 6},
      {"x\t 2 147 483 647", 2, '\t', 0, 2147483647, 17},
      {"x\t99999999999", 2, '\t', 1, kUnchanged, 14},
      {"x\t", 2, '\t', 2, kUnchanged, 2},
      {"Color\t3\t255\tName", 8, '\t', 0, 255, 12},
  };
  for (const auto& c : cases) {
    // -777 compares equal to kUnchanged in the double column, so failing rows check that v stays.
    int32_t v = -777;
    int32_t pos = c.pos;
    EXPECT_EQ(ReadFieldInt(c.line, pos, v, c.delimiter), c.code) << c.line;
    EXPECT_EQ(v, c.value) << c.line;
    EXPECT_EQ(pos, c.endPos) << c.line;
  }
}

struct ColumnCase {
  const char* line;
  int32_t column;
  char delimiter;
  int32_t code;
  // 0.0 on failing rows: unlike the field readers, the column reader writes 0 when it finds no
  // value.
  double value;
};

TEST(ReadColumnReal, Table) {
  // Columns count from 1, and 0 or a negative column reads the first. Code 2 means the line has
  // too few delimited columns, and code 1 means the column is empty or is no number. Blanks are
  // trimmed at the ends of the line, so " -38.2500 " still reads -38.25. With ';', a trailing
  // blank inside the field, as in "1.5 ;2", spoils the number.
  const ColumnCase cases[] = {
      {"1;2;3", 2, ';', 0, 2.0},
      {"1;2;3", 3, ';', 0, 3.0},
      {"1;2;3", 4, ';', 2, 0.0},
      {"1;2;3", 1, ';', 0, 1.0},
      {"1;2;3", 0, ';', 0, 1.0},
      {"1;2;3", -3, ';', 0, 1.0},
      {"1;;3", 2, ';', 1, 0.0},
      {"1;2;", 3, ';', 1, 0.0},
      {"1; 2;3", 2, ';', 0, 2.0},  // leading blanks of a field are passed over
      {"1.5 ;2", 1, ';', 1, 0.0},  // trailing ones stay and spoil the number
      {"1,5;2", 1, ';', 0, 1.5},
      {"1,5,0", 1, ';', 1, 0.0},
      {"1;2\t9;3", 2, ';', 0, 2.0},  // a TAB always ends a field
      {"a;2", 1, ';', 1, 0.0},
      {"", 1, ';', 1, 0.0},
      {"  \t\r\n", 1, ';', 1, 0.0},
      {" \t 7.25;1\r", 1, ';', 0, 7.25},
      {"1\t2\t3", 2, '\t', 0, 2.0},
      {"1\t2\t", 3, '\t', 1, 0.0},  // the trailing TAB ends column 2, column 3 is empty
      {"1   2\t3", 2, ' ', 0, 2.0},
      {"1   2\t3", 3, ' ', 0, 3.0},
      {"1   2\t3", 5, ' ', 1, 0.0},  // too few columns with blanks: 1
      {"1\t  2", 2, ' ', 0, 2.0},
      {"  1.5e3  -2  ", 2, ' ', 0, -2.0},
      {"1.5 2", 1, ' ', 0, 1.5},
      // A delimiter that can stand in a number still ends the first field.
      {"-5.25", 1, '-', 1, 0.0},
      {"5.25", 1, '.', 0, 5.0},
      {"+5", 1, '+', 1, 0.0},
      {"15", 1, '5', 0, 1.0},
      {" -38.2500 ", 1, ';', 0, -38.25},
      {"38.25\t1", 1, ';', 0, 38.25},
  };
  // Each row starts from kUnchanged, so the expected 0.0 shows that a failure writes 0.
  for (const auto& c : cases) {
    double v = kUnchanged;
    EXPECT_EQ(ReadColumnReal(c.line, c.column, v, c.delimiter), c.code)
        << '"' << c.line << "\" column " << c.column;
    EXPECT_EQ(v, c.value) << '"' << c.line << "\" column " << c.column;
  }
}

TEST(ReadColumnReal, EmptyFieldsAtEitherEndKeepTheirColumn) {
  // Rows of a spreadsheet saved as "Text (Tab delimited)": a TAB that
  // separates columns is never trimmed away, with the TAB delimiter or with
  // blanks, while with other delimiters a TAB at the ends is only space.
  const ColumnCase cases[] = {
      {"\t12.7\t38.1\t92", 3, '\t', 0, 38.1},
      {"\t12.7\t38.1\t92", 1, '\t', 1, 0.0},
      {"\t12.7\t38.1\t92", 2, '\t', 0, 12.7},
      {"\t12.7\t38.1\t92", 4, '\t', 0, 92.0},
      {"\t12.7\t38.1\t92", 5, '\t', 2, 0.0},
      {"06:30:03\t12,9\t37,8\t", 4, '\t', 1, 0.0},  // the last cell empty: a line without value
      {"06:30:03\t12,9\t37,8\t", 3, '\t', 0, 37.8},
      {"06:30:03\t12,9\t37,8\t", 5, '\t', 2, 0.0},
      {"06:30:04\t13,0\t\t", 3, '\t', 1, 0.0},
      {"06:30:04\t13,0\t\t", 4, '\t', 1, 0.0},
      {"\t\t\t", 2, '\t', 1, 0.0},
      {" \t5\t ", 2, '\t', 0, 5.0},  // blanks around the TABs still go
      {"   ", 1, '\t', 1, 0.0},
      {"\t12.7\t38.1\t92", 3, ' ', 0, 38.1},
      {"\t5 6", 1, ' ', 1, 0.0},
      {"  \t5 6", 2, ' ', 0, 5.0},
      {"5\t", 2, ' ', 1, 0.0},
      {"\t5;6", 1, ';', 0, 5.0},
      {"5;6\t", 2, ';', 0, 6.0},
      {"\x1a", 1, '\t', 1, 0.0},  // a control character alone is a line without value
  };
  for (const auto& c : cases) {
    double v = kUnchanged;
    EXPECT_EQ(ReadColumnReal(c.line, c.column, v, c.delimiter), c.code)
        << '"' << c.line << "\" column " << c.column << " delimiter '" << c.delimiter << "'";
    EXPECT_EQ(v, c.value) << '"' << c.line << "\" column " << c.column << " delimiter '" << c.delimiter
                          << "'";
  }
}

// Here an over-long field is no value (code 1) rather than a RangeError. The columns after it
// still read.
TEST(ReadColumnReal, LongFieldIsNoValue) {
  double v = kUnchanged;
  EXPECT_EQ(ReadColumnReal("1" + std::string(254, '0'), 1, v, ';'), 0);
  EXPECT_EQ(v, 1e254);
  EXPECT_EQ(ReadColumnReal("1" + std::string(255, '0') + ";2", 1, v, ';'), 1);
  EXPECT_EQ(ReadColumnReal("1" + std::string(255, '0') + ";2", 2, v, ';'), 0);
  EXPECT_EQ(v, 2.0);
}

// The view covers "1;2;3" only, so column 3 reads 3 rather than 3999 and column 4 is missing. The
// comma in "1,5" is turned into a point without writing to the caller's buffer.
TEST(ReadColumnReal, StaysInsideTheView) {
  const std::string buf = "1;2;3999;4";
  double v = 0;
  EXPECT_EQ(ReadColumnReal(std::string_view(buf.data(), 5), 3, v, ';'), 0);
  EXPECT_EQ(v, 3.0);
  EXPECT_EQ(ReadColumnReal(std::string_view(buf.data(), 5), 4, v, ';'), 2);
  const std::string comma = "1,5;2";
  EXPECT_EQ(ReadColumnReal(std::string_view(comma.data(), 3), 1, v, ';'), 0);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(comma, "1,5;2") << "the line itself is never changed";
}

struct DateCase {
  const char* text;
  int32_t year, month, day, hour, minute, second;
  bool invalid;
};

TEST(ParseDateTimeStr, Table) {
  const DateCase cases[] = {
      {"01.01.1982 00:00:00", 1982, 1, 1, 0, 0, 0, false},
      {"01.01.82 00:00:00", 1982, 1, 1, 0, 0, 0, false},
      {"31.12.49 23:59:59", 2049, 12, 31, 23, 59, 59, false},
      {"31.12.50 23:59:59", 1950, 12, 31, 23, 59, 59, false},
      {"15/06/0049 12-30-45", 2049, 6, 15, 12, 30, 45, false},  // separators unchecked
      {"15.06.2010 12:30:45 trailing", 2010, 6, 15, 12, 30, 45, false},
      {"00.13.1990 25:00:00", 1990, 13, 0, 25, 0, 0, true},
      {"32.01.1999 00:00:00", 1999, 1, 32, 0, 0, 0, true},
      {"01.01.1999 00:60:00", 1999, 1, 1, 0, 60, 0, true},
      {"01.01.1999 00:00:60", 1999, 1, 1, 0, 0, 60, true},
      {"0A.01.1982 00:00:00", 1982, 1, 17, 0, 0, 0, false},  // 'A' counts as 17, unchecked
      {"01.01.82", 0, 0, 0, 0, 0, 0, true},                  // too short to tell the form
      {"01.01.1982 00:00:0", 0, 0, 0, 0, 0, 0, true},
      {"01.01.82 00:00:0", 0, 0, 0, 0, 0, 0, true},
      {"", 0, 0, 0, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    // -1 presets show that even the failing rows write 0 to every output.
    int32_t y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1;
    // invalid starts as the opposite of the expected flag, so each row proves the call writes it.
    bool invalid = !c.invalid;
    ParseDateTimeStr(c.text, y, mo, d, h, mi, s, invalid);
    EXPECT_EQ(invalid, c.invalid) << c.text;
    EXPECT_EQ(y, c.year) << c.text;
    EXPECT_EQ(mo, c.month) << c.text;
    EXPECT_EQ(d, c.day) << c.text;
    EXPECT_EQ(h, c.hour) << c.text;
    EXPECT_EQ(mi, c.minute) << c.text;
    EXPECT_EQ(s, c.second) << c.text;
  }
}

// Every number position of the dd.mm.yyyy hh:mm:ss or dd.mm.yy hh:mm:ss form must hold a digit. A
// blank or a letter in place of a digit fails, and text beyond the form is ignored.
TEST(DateTimeStrHasDigits, EveryNumberOfTheFormInDigits) {
  const struct {
    const char* text;
    bool digits;
  } cases[] = {
      {"24.03.2026 06:30:00", true},
      {"24/03/2026T06-30-00", true},  // separators unchecked
      {"24.03.26 06:30:00", true},
      {"15.06.2010 12:30:45 trailing", true},
      {"2026-03-24 06:30:00", false},
      {"24.3.2026 06:30:00", false},
      {"24.03.2026 6:30:00", false},
      {"24.03.2026 06:30: 0", false},
      {" 4.03.2026 06:30:00", false},
      {"0A.01.1982 00:00:00", false},
      {"24.03.2026", false},  // too short for its form
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTimeStrHasDigits(c.text), c.digits) << c.text;
}

// Saves the global DateSeparator and restores it on scope exit. Two guards in one scope unwind in
// reverse order, so the later one restores '.' and the earlier one restores the value from before
// the test.
class DateSeparatorGuard {
 public:
  explicit DateSeparatorGuard(char c) : saved_(DateSeparator) { DateSeparator = c; }
  ~DateSeparatorGuard() { DateSeparator = saved_; }

 private:
  char saved_;
};

TEST(DateTimeStr, Forms) {
  DateSeparatorGuard dot('.');
  // The last argument separates date from time. Day, month and time parts are zero-padded to two
  // digits.
  EXPECT_EQ(DateTimeStr(1, 1, 1982, 0, 0, 0, ' '), "01.01.1982 00:00:00");
  EXPECT_EQ(DateTimeStr(31, 12, 2049, 23, 59, 59, '\t'), "31.12.2049\t23:59:59");
  // A year below 100 is written with two digits, and one from 100 to 999 is padded to four
  // ("0999").
  EXPECT_EQ(DateTimeStr(5, 6, 82, 7, 8, 9, ' '), "05.06.82 07:08:09");
  EXPECT_EQ(DateTimeStr(5, 6, 999, 7, 8, 9, ' '), "05.06.0999 07:08:09");
  // A month of 0 or a year of 0 or below gives only blank, separator, blank.
  EXPECT_EQ(DateTimeStr(1, 0, 1982, 0, 0, 0, ' '), "   ");
  EXPECT_EQ(DateTimeStr(1, 1, 0, 0, 0, 0, '\t'), " \t ");
  EXPECT_EQ(DateTimeStr(1, 1, -5, 0, 0, 0, ' '), "   ");
  DateSeparatorGuard slash('/');
  EXPECT_EQ(DateTimeStr(1, 1, 1982, 0, 0, 0, ' '), "01/01/1982 00:00:00");
}

TEST(DateTimeStr, ReadsBackThroughTheParser) {
  DateSeparatorGuard dot('.');
  // Years such as 100 come out as "0100" and parse back unchanged, so the century rule for
  // two-digit years does not touch them.
  const int32_t dates[][6] = {{1, 1, 1982, 0, 0, 0},  {31, 12, 2049, 23, 59, 59}, {29, 2, 2000, 12, 0, 1},
                              {7, 10, 1950, 6, 5, 4}, {18, 1, 2038, 3, 14, 7},    {1, 1, 100, 0, 0, 0}};
  for (const auto& t : dates) {
    const std::string s = DateTimeStr(t[0], t[1], t[2], t[3], t[4], t[5], ' ');
    ASSERT_EQ(s.size(), 19u) << s;
    int32_t y, mo, d, h, mi, sec;
    bool invalid = true;
    ParseDateTimeStr(s, y, mo, d, h, mi, sec, invalid);
    EXPECT_FALSE(invalid) << s;
    EXPECT_EQ(d, t[0]) << s;
    EXPECT_EQ(mo, t[1]) << s;
    EXPECT_EQ(y, t[2]) << s;
    EXPECT_EQ(h, t[3]) << s;
    EXPECT_EQ(mi, t[4]) << s;
    EXPECT_EQ(sec, t[5]) << s;
  }
}

TEST(SmallNumberTexts, FixedWidths) {
  const std::pair<int32_t, const char*> two[] = {
      {0, "00"},   {7, "07"},    {9, "09"},    {10, "10"},   {42, "42"},   {99, "99"},
      {100, "10"}, {1900, "19"}, {1901, "01"}, {1982, "82"}, {2000, "00"}, {2049, "49"},
  };
  for (const auto& [n, text] : two) EXPECT_EQ(TwoDigitStr(n), text) << n;
  const std::pair<int32_t, const char*> three[] = {
      {0, "000"}, {6, "006"}, {10, "010"}, {42, "042"}, {100, "100"}, {999, "999"}, {1234, "123"},
  };
  for (const auto& [n, text] : three) EXPECT_EQ(ThreeDigitStr(n), text) << n;
  const std::pair<int32_t, const char*> fraction[] = {
      {0, ".000"}, {1, ".001"}, {2, ".002"}, {7, ".007"}, {42, ".042"}, {999, ".999"}, {1000, "1000"},
  };
  for (const auto& [n, text] : fraction) EXPECT_EQ(MsFractionStr(n), text) << n;

  EXPECT_EQ(HmsStr(1, 2, 3, ':'), "01:02:03");
  EXPECT_EQ(HmsStr(23, 59, 7, '-'), "23-59-07");
  EXPECT_EQ(HmsMsStr(1, 2, 3, 4), "01:02:03:004");
  EXPECT_EQ(HmsMsStr(123, 4, 5, 6), "123:04:05:006");
  EXPECT_EQ(HmsMsStr(99, 59, 59, 999), "99:59:59:999");
  EXPECT_EQ(HmsMsStr(0, 0, 0, 42), "00:00:00:042");
}

// The text is inserted before the last dot anywhere in the string, even when that dot lies in a
// folder name. A name without a dot gets it appended.
TEST(InsertBeforeExt, LastDotOfTheWholeName) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\rec\\r01.bin", "C:\\rec\\r01_Frequ.bin"},
      {"C:\\data.old\\rec", "C:\\data_Frequ.old\\rec"},
      {"/a/b.c.d", "/a/b.c_Frequ.d"},
      {"rec", "rec_Frequ"},
      {"", "_Frequ"},
  };
  for (const auto& [name, expected] : cases) {
    std::string s = name;
    InsertBeforeExt(s, "_Frequ");
    EXPECT_EQ(s, expected);
  }
}

// Trailing blanks go, but at least one character always stays: "   " becomes " ". An empty string
// stays empty.
TEST(TrimTrailingBlanks, KeepsOneCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc  ", "abc"}, {" ", " "}, {"", ""}, {"   ", " "}, {"a b ", "a b"}, {" a", " a"},
  };
  for (const auto& [text, expected] : cases) {
    std::string s = text;
    TrimTrailingBlanks(s);
    EXPECT_EQ(s, expected) << '"' << text << '"';
  }
}

// The text is cut to at most max bytes, then backed off to the start of a multi-byte sequence the
// cut would split. A run of continuation bytes without a lead byte is cut at max. In the last row
// a lone 0xE9 followed by no continuation bytes is kept as one byte.
TEST(CutUtf8, NeverEndsInsideACharacter) {
  const std::string e2 = "\xC3\xA9", e3 = "\xE2\x82\xAC", e4 = "\xF0\x9F\x90\xA7";
  const struct {
    const char* name;
    std::string text;
    size_t max;
    std::string want;
  } cases[] = {
      {"short enough", "abc", 3, "abc"},
      {"plain bytes", "abcdef", 4, "abcd"},
      {"two bytes cut after the first", "ab" + e2, 3, "ab"},
      {"two bytes that fit", "ab" + e2 + "c", 4, "ab" + e2},
      {"three bytes cut after two", "a" + e3, 3, "a"},
      {"four bytes cut after three", "a" + e4, 4, "a"},
      {"four bytes that fit", "a" + e4 + "b", 5, "a" + e4},
      {"nothing left", e2, 1, ""},
      {"a stray run of continuation bytes is cut where it lies", "a\x80\x80\x80\x80\x80", 5,
       "a\x80\x80\x80\x80"},
      {"Latin-1 bytes", "caf\xE9s", 4, "caf\xE9"},
  };
  for (const auto& c : cases) EXPECT_EQ(CutUtf8(c.text, c.max), c.want) << c.name;
}

// Up to three blank-separated integers are read, and every slot is written, with 0 where nothing
// reads. "1 x 3" keeps 3 in the third slot. A text of one character yields all zeros, and an
// overflow saturates at INT32_MAX.
TEST(ParseThreeInts, Table) {
  struct Case {
    const char* text;
    std::array<int32_t, 3> items;
  };
  const Case cases[] = {
      {"  1   2  ", {1, 2, 0}}, {"12", {12, 0, 0}},
      {"1 x 3", {1, 0, 3}},     {"1 2 3 4", {1, 2, 3}},
      {"3x 2", {3, 2, 0}},      {"-1 2", {-1, 2, 0}},
      {"$10 2", {16, 2, 0}},    {" 42 ", {42, 0, 0}},
      {"7", {0, 0, 0}},  // one character only
      {" ", {0, 0, 0}},         {"", {0, 0, 0}},
      {"x", {0, 0, 0}},         {"99999999999 1", {INT32_MAX, 1, 0}},
  };
  for (const auto& c : cases) {
    std::array<int32_t, 3> items = {-9, -9, -9};
    ParseThreeInts(c.text, items);
    EXPECT_EQ(items, c.items) << '"' << c.text << '"';
  }
}

// The rows place a window of length c round a..b, with the fraction f of the margin before a. For
// 5000..5200 and c = 1000 the margin is 800, giving 4600..5600. For 100..1100, whose span already
// equals c, 100 is still added on each side. Only the side that crosses 0 or the limit is cut; the
// other keeps its place, as in 50..60, which gives 0..555.
TEST(CentreRange, Table) {
  struct Case {
    int32_t a, b, c, limit;
    double f;
    int32_t first, last;
  };
  const Case cases[] = {
      {400, 600, 1000, 10000, 0.5, 0, 1000},   // keeps the length
      {100, 1100, 1000, 10000, 0.5, 0, 1200},  // at least a tenth of margin
      {5000, 5200, 1000, 10000, 0.5, 4600, 5600},
      {9000, 9500, 1000, 9600, 0.5, 8750, 9600},   // clamped at the limit
      {50, 60, 1000, 10000, 0.5, 0, 555},          // clamped at 0
      {5000, 5200, 1000, 10000, 0.0, 5000, 6000},  // all margin after b
      {5000, 5200, 1000, 10000, 1.0, 4200, 5200},  // all margin before a
      {3, 5, 4, 100, 0.25, 2, 6},                  // 2.5 and 6.5: halves go to even
      {600, 400, 1000, 10000, 0.5, 0, 1000},       // cursors the wrong way round
  };
  for (const auto& c : cases) {
    int32_t first = -1, last = -1;
    CentreRange(c.a, c.b, c.c, c.limit, c.f, first, last);
    EXPECT_EQ(first, c.first) << c.a << ".." << c.b << " c " << c.c << " f " << c.f;
    EXPECT_EQ(last, c.last) << c.a << ".." << c.b << " c " << c.c << " f " << c.f;
  }
}

TEST(Degrees, ToDegreesMinutesSeconds) {
  struct Case {
    double x;
    int32_t d, m, s;
  };
  // The parts truncate toward zero and carry the sign of x, so -0.25 gives 0, -15, 0. 12.5125 is
  // 12 + 30/60 + 45/3600, and 45.999999 stays at 45 59 59 rather than carrying into 46.
  const Case cases[] = {
      {12.5125, 12, 30, 45}, {-10.5, -10, -30, 0},  {0.0, 0, 0, 0},     {45.999999, 45, 59, 59},
      {-0.25, 0, -15, 0},    {1.0 / 3.0, 0, 20, 0}, {180.0, 180, 0, 0}, {-179.9999, -179, -59, -59},
  };
  for (const auto& c : cases) {
    int32_t d = -1, m = -1, s = -1;
    DegToDegMinSec(c.x, d, m, s);
    EXPECT_EQ(d, c.d) << c.x;
    EXPECT_EQ(m, c.m) << c.x;
    EXPECT_EQ(s, c.s) << c.x;
  }
  double x = 0;
  DegMinSecToDeg(x, 12, 30, 45);
  EXPECT_DOUBLE_EQ(x, 12.5125);
  DegMinSecToDeg(x, -10, -30, 0);
  EXPECT_EQ(x, -10.5);
}

TEST(Degrees, WholeSecondsSurviveTheRoundTrip) {
  // The dialog turns its three edits into decimal degrees and back; no
  // second may get lost on the way.
  int failures = 0;
  // d steps by 7 from -180 and ends at 177. Minutes and seconds take the sign of d, as the dialog
  // would enter them, and are positive for d = 0.
  for (int32_t d = -180; d <= 180; d += 7)
    for (int32_t m = 0; m < 60; ++m)
      for (int32_t s = 0; s < 60; ++s) {
        const int32_t sign = d < 0 ? -1 : 1;
        double x = 0;
        DegMinSecToDeg(x, d, sign * m, sign * s);
        int32_t d2, m2, s2;
        DegToDegMinSec(x, d2, m2, s2);
        if (d2 != d || m2 != sign * m || s2 != sign * s) {
          // Only the first five mismatches are printed, while every one is counted.
          if (++failures <= 5)
            ADD_FAILURE() << d << " " << m << " " << s << " -> " << d2 << " " << m2 << " " << s2;
        }
      }
  EXPECT_EQ(failures, 0);
}

TEST(AskAppendOverwrite, PassesTheAnswerOn) {
  // The scripted answers are consumed in order, one per question.
  test::ScriptedUi ui;
  ui.Answer(mrOk);
  ui.Answer(mrNo);
  ui.Answer(mrCancel);
  ui.Answer(mrNone);  // the window closed some other way
  EXPECT_EQ(AskAppendOverwrite("Result file already exists."), 1);
  EXPECT_EQ(AskAppendOverwrite("Result file already exists."), 7);
  EXPECT_EQ(AskAppendOverwrite("Result file already exists."), 2);
  // mrNone gives the same result as mrCancel.
  EXPECT_EQ(AskAppendOverwrite("Result file already exists."), 2);
  ASSERT_EQ(ui.Count("append"), 4u);
  EXPECT_EQ(ui.Calls()[0].text, "Result file already exists.");
}

}  // namespace
}  // namespace qn
