#include "engine/QNTools.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {
namespace {

// The number text of the field after pos, blanks dropped, first "," made a
// point. Returns 2 when nothing follows pos, 1 when the field is empty, 0
// with the text in buf[0..n).
int32_t CollectNumberField(std::string_view line, int32_t& pos, char delimiter, char (&buf)[kTextFieldBytes],
                           size_t& n) {
  const int64_t len = static_cast<int64_t>(line.size());
  if (pos >= len) return 2;
  // p is 1-based; position 0 stands before the line and is no delimiter.
  int64_t p = std::max<int64_t>(pos, 0);
  if (delimiter == ' ') {
    if (p == 0) p = 1;
    while (p <= len && line[p - 1] == ' ') ++p;
    if (p > len) {
      pos = static_cast<int32_t>(len + 1);
      return 1;
    }
  } else if (p == 0) {
    p = 1;
  } else if (line[p - 1] == delimiter) {
    ++p;
  }
  n = 0;
  int64_t q = p;
  for (; q <= len && line[q - 1] != delimiter; ++q) {
    const char c = line[q - 1];
    if (c == ' ') continue;
    if (n == kTextFieldBytes)
      throw RangeError("number field longer than " + IntToStr(kTextFieldBytes) + " characters");
    buf[n++] = c;
  }
  pos = static_cast<int32_t>(q);
  if (n == 0) return 1;
  if (char* comma = static_cast<char*>(std::memchr(buf, ',', n))) *comma = '.';
  return 0;
}

// prefix + text, built forwards (GCC 12 warns falsely about "..." + string).
std::string Prefixed(const char* prefix, const std::string& text) {
  std::string s(prefix);
  s += text;
  return s;
}

inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The value of the leading decimal digits of a word, 0 without any.
int32_t LeadingDigits(std::string_view word) {
  int64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') break;
    v = std::min<int64_t>(v * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t ReadFieldStr(std::string_view line, int32_t& pos, std::string& field, char delimiter,
                     int32_t maxLength) {
  field.clear();
  const int64_t len = static_cast<int64_t>(line.size());
  if (pos > len) return -2;
  int64_t p = std::max<int64_t>(pos, 0) + 1;
  if (delimiter == ' ') {
    while (p <= len && line[p - 1] == ' ') ++p;
    if (p > len) {
      pos = static_cast<int32_t>(len + 1);
      return -1;
    }
  }
  const int64_t limit = std::clamp<int64_t>(maxLength, 0, kTextFieldBytes);
  int64_t q = p;
  while (q <= len && line[q - 1] != delimiter) ++q;
  if (q - p > limit) throw RangeError("field longer than " + IntToStr(limit) + " characters");
  field.assign(line.substr(p - 1, q - p));
  pos = static_cast<int32_t>(q);
  return field.empty() ? -1 : 0;
}

int32_t ReadFieldReal(std::string_view line, int32_t& pos, double& value, char delimiter) {
  char buf[kTextFieldBytes];
  size_t n = 0;
  const int32_t code = CollectNumberField(line, pos, delimiter, buf, n);
  if (code != 0) return code;
  double v;
  if (!StrToFloat(std::string_view(buf, n), v)) return 1;
  value = v;
  return 0;
}

int32_t ReadFieldInt(std::string_view line, int32_t& pos, int32_t& value, char delimiter) {
  char buf[kTextFieldBytes];
  size_t n = 0;
  const int32_t code = CollectNumberField(line, pos, delimiter, buf, n);
  if (code != 0) return code;
  int32_t v;
  if (!StrToInt(std::string_view(buf, n), v)) return 1;
  value = v;
  return 0;
}

bool ColumnIsWholeLine(int32_t column, char delimiter) {
  // The common case of a loader's hot loop: the first column holding a
  // plain decimal number. A line made only of sign, digits and a point holds
  // no delimiter, TAB, blank or comma, so it is the whole field; unless the
  // delimiter itself could stand in such a number.
  const bool delimiterInNumbers =
      delimiter == '-' || delimiter == '+' || delimiter == '.' || (delimiter >= '0' && delimiter <= '9');
  return column <= 1 && !delimiterInNumbers;
}

int32_t ReadColumnReal(std::string_view line, int32_t column, double& value, char delimiter) {
  value = 0.0;
  const char* s = line.data();
  size_t b = 0;
  size_t e = line.size();
  // A TAB that separates columns is kept: trimmed away, it would move an
  // empty first field's column onto the next one's value.
  const bool tabSeparates = delimiter == '\t' || delimiter == ' ';
  auto trimmed = [tabSeparates](char c) { return IsBlankOrControl(c) && !(tabSeparates && c == '\t'); };
  while (b < e && trimmed(s[b])) ++b;
  while (e > b && trimmed(s[e - 1])) --e;
  if (b == e) return 1;

  if (ColumnIsWholeLine(column, delimiter) && e - b <= kTextFieldBytes &&
      ParseShortDecimal(std::string_view(s + b, e - b), value))
    return 0;

  size_t i = b;
  if (column > 1) {
    if (delimiter != ' ') {
      for (int32_t count = 1; count < column; ++count) {
        const void* d = std::memchr(s + i, delimiter, e - i);
        if (!d) return 2;
        i = static_cast<size_t>(static_cast<const char*>(d) - s) + 1;
      }
      if (i < e && s[i] == delimiter) return 1;
      while (i < e && s[i] == ' ') ++i;
    } else {
      // A TAB, or a blank before a non-blank, starts the next column.
      for (int32_t count = 1; count < column;) {
        if (i >= e) return 1;
        const char c = s[i++];
        if (c == '\t') {
          while (i < e && s[i] == ' ') ++i;
          ++count;
        } else if (c == ' ' && i < e && s[i] != ' ') {
          ++count;
        }
      }
    }
  }

  size_t j = i;
  while (j < e && s[j] != delimiter && s[j] != '\t') ++j;
  const size_t n = j - i;
  if (n == 0 || n > kTextFieldBytes) return 1;
  std::string_view field(s + i, n);
  char buf[kTextFieldBytes];
  if (const void* comma = std::memchr(s + i, ',', n)) {
    std::memcpy(buf, s + i, n);
    buf[static_cast<const char*>(comma) - (s + i)] = '.';
    field = std::string_view(buf, n);
  }
  double v;
  if (!ParseShortDecimal(field, v) && !StrToFloat(field, v)) return 1;
  value = v;
  return 0;
}

namespace {

// Where ParseDateTimeStr finds each number: 1-based position and digit count,
// in the order day, month, year, hour, minute, second.
struct DateField {
  size_t at, count;
};
constexpr DateField kFourDigitYear[6] = {{1, 2}, {4, 2}, {7, 4}, {12, 2}, {15, 2}, {18, 2}};
constexpr DateField kTwoDigitYear[6] = {{1, 2}, {4, 2}, {7, 2}, {10, 2}, {13, 2}, {16, 2}};

// The fields of text's form, or null for a text too short for it.
const DateField* DateFields(std::string_view text) {
  if (text.size() < 9) return nullptr;
  const bool fourDigitYear = text[8] >= '0' && text[8] <= '9';
  if (text.size() < (fourDigitYear ? 19u : 17u)) return nullptr;
  return fourDigitYear ? kFourDigitYear : kTwoDigitYear;
}

}  // namespace

void ParseDateTimeStr(std::string_view text, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                      int32_t& minute, int32_t& second, bool& invalid) {
  year = month = day = hour = minute = second = 0;
  invalid = true;
  const DateField* fields = DateFields(text);
  if (!fields) return;
  // Digits are taken as they come, unchecked, as the header format promises them.
  auto number = [text](const DateField& f) {
    int32_t v = 0;
    for (size_t k = 0; k < f.count; ++k) v = v * 10 + (static_cast<unsigned char>(text[f.at - 1 + k]) - '0');
    return v;
  };
  day = number(fields[0]);
  month = number(fields[1]);
  year = number(fields[2]);
  hour = number(fields[3]);
  minute = number(fields[4]);
  second = number(fields[5]);
  if (year < 100) year += year >= 50 ? 1900 : 2000;
  invalid =
      !(day >= 1 && day <= 31 && month >= 1 && month <= 12 && hour <= 23 && minute <= 59 && second <= 59);
}

bool DateTimeStrHasDigits(std::string_view text) {
  const DateField* fields = DateFields(text);
  if (!fields) return false;
  for (int k = 0; k < 6; ++k)
    for (size_t c = 0; c < fields[k].count; ++c)
      if (text[fields[k].at - 1 + c] < '0' || text[fields[k].at - 1 + c] > '9') return false;
  return true;
}

std::string DateTimeStr(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                        int32_t second, char separator) {
  if (year <= 0 || month <= 0) return std::string{' ', separator, ' '};
  std::string out = TwoDigitStr(day);
  out += DateSeparator;
  out += TwoDigitStr(month);
  out += DateSeparator;
  if (year >= 100) {
    const std::string y = IntToStr(year);
    if (y.size() < 4) out.append(4 - y.size(), '0');
    out += y;
  } else {
    out += TwoDigitStr(year);
  }
  out += separator;
  out += HmsStr(hour, minute, second, ':');
  return out;
}

std::string HmsStr(int32_t a, int32_t b, int32_t c, char separator) {
  return TwoDigitStr(a) + separator + TwoDigitStr(b) + separator + TwoDigitStr(c);
}

std::string HmsMsStr(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
  return (hours <= 99 ? TwoDigitStr(hours) : IntToStr(hours)) + ':' + TwoDigitStr(minutes) + ':' +
         TwoDigitStr(seconds) + ':' + ThreeDigitStr(milliseconds);
}

std::string TwoDigitStr(int32_t n) {
  if (n > 1900) n %= 100;
  std::string s = n <= 9 ? Prefixed("0", IntToStr(n)) : IntToStr(n);
  s.resize(std::min<size_t>(s.size(), 2));
  return s;
}

std::string ThreeDigitStr(int32_t n) {
  std::string s = n <= 9    ? Prefixed("00", IntToStr(n))
                  : n <= 99 ? Prefixed("0", TwoDigitStr(n))
                            : IntToStr(n);
  s.resize(std::min<size_t>(s.size(), 3));
  return s;
}

std::string MsFractionStr(int32_t n) {
  if (n <= 9) return Prefixed(".00", IntToStr(n));
  if (n <= 99) return Prefixed(".0", IntToStr(n));
  if (n <= 999) return Prefixed(".", IntToStr(n));
  return IntToStr(n);
}

void InsertBeforeExt(std::string& fileName, std::string_view text) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos)
    fileName.append(text);
  else
    fileName.insert(dot, text);
}

std::string CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  auto continuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  // A character has at most three continuation bytes after its lead byte.
  size_t end = maxBytes;
  while (end > 0 && maxBytes - end < 3 && continuation(end)) --end;
  if (continuation(end)) end = maxBytes;
  return std::string(text.substr(0, end));
}

void TrimTrailingBlanks(std::string& text) {
  while (text.size() > 1 && text.back() == ' ') text.pop_back();
}

void ParseThreeInts(std::string_view text, std::array<int32_t, 3>& items) {
  items = {0, 0, 0};
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ' ' || s.empty() || s.back() != ' ') s += c;
  if (s.size() <= 1) return;
  if (s.front() == ' ') s.erase(0, 1);
  if (!s.empty() && s.back() == ' ') s.pop_back();

  int32_t whole;
  if (StrToInt(s, whole)) {
    items[0] = whole;
    return;
  }
  size_t start = 0;
  for (size_t k = 0; k < items.size() && start < s.size(); ++k) {
    size_t end = s.find(' ', start);
    if (end == std::string::npos) end = s.size();
    const std::string_view word(s.data() + start, end - start);
    int32_t v;
    items[k] = StrToInt(word, v) ? v : LeadingDigits(word);
    start = end + 1;
  }
}

void CentreRange(int32_t a, int32_t b, int32_t c, int32_t limit, double f, int32_t& first, int32_t& last) {
  const int64_t q = c / 10;
  const int64_t half = (static_cast<int64_t>(c) - (static_cast<int64_t>(b) - a)) / 2;
  const double m2 = 2.0 * static_cast<double>(std::max(half, q));
  first = Round(a - m2 * f);
  last = Round(b + m2 * (1 - f));
  if (first < 0) first = 0;
  if (last > limit) last = limit;
}

void DegToDegMinSec(double x, int32_t& degrees, int32_t& minutes, int32_t& seconds) {
  // Counted in whole seconds: truncating the binary fractions step by step
  // would turn 12.5125 into 12 30 44. A total within a microsecond of a whole
  // second is that second.
  double total = x * 3600.0;
  const double nearest = std::nearbyint(total);
  if (std::fabs(total - nearest) < 1e-6) total = nearest;
  const int64_t secs = Trunc64(total);
  degrees = static_cast<int32_t>(std::clamp<int64_t>(secs / 3600, INT32_MIN, INT32_MAX));
  const int64_t rest = secs % 3600;
  minutes = static_cast<int32_t>(rest / 60);
  seconds = static_cast<int32_t>(rest % 60);
}

void DegMinSecToDeg(double& x, int32_t degrees, int32_t minutes, int32_t seconds) {
  x = degrees + minutes / 60.0 + seconds / 3600.0;
}

int32_t AskAppendOverwrite(const std::string& message) {
  const int r = ui().AskAppendOverwrite(message);
  return r == mrOk || r == mrNo ? r : mrCancel;
}

}  // namespace qn
