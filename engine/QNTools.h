#pragma once
// Small stateless helpers shared by the whole program: delimited-field and
// column readers, date and time texts, file-name helpers, degrees, minimum
// and maximum, the centring window, the writability test and the
// Append/Overwrite/Cancel question. Character positions are 1-based.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qn {

// The program's answer to a number it cannot take.
inline constexpr const char* kIllegalValue = "Illegal value";

// Byte limits of texts, cut with CutUtf8 and typed in UTF-8 bytes: a field
// of the setup file (a caption, a comment, any other text) and a comment of
// a binary channel header.
inline constexpr size_t kTextFieldBytes = 255;
inline constexpr size_t kHeaderCommentBytes = 70;
// The longest start of text of at most maxBytes bytes that does not end
// inside a UTF-8 character. Bytes that are no UTF-8 are cut where they lie.
std::string CutUtf8(std::string_view text, size_t maxBytes);

// The byte-order mark that spreadsheets and editors put before the first line
// of a file they save as UTF-8. It belongs to no line.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// text without a leading kUtf8Bom.
inline std::string_view WithoutBom(std::string_view text) {
  return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

// A field longer than its reader allows; the setup reader drops the line.
struct RangeError : std::out_of_range {
  using std::out_of_range::out_of_range;
};

// Field readers. pos holds the delimiter before the next field (0 before the
// first); each reader leaves it on the delimiter that ends the field it read,
// or on length + 1.

// 0 field read, -1 empty field, -2 pos already beyond the line. Throws
// RangeError for a field longer than maxLength (at most kTextFieldBytes).
int32_t ReadFieldStr(std::string_view line, int32_t& pos, std::string& field, char delimiter,
                     int32_t maxLength = kTextFieldBytes);
// 0 number read, 1 empty or not a number, 2 nothing follows pos. Blanks in the
// field are dropped and the first "," counts as the decimal point. value
// changes only with 0. Throws RangeError for more than 255 characters.
int32_t ReadFieldReal(std::string_view line, int32_t& pos, double& value, char delimiter);
int32_t ReadFieldInt(std::string_view line, int32_t& pos, int32_t& value, char delimiter);

// Column reader of the text channel loader: 0 number read, 1 empty line,
// empty field or not a number, 2 fewer columns (non-blank delimiter). value is
// 0.0 unless the result is 0. The line is trimmed of blanks and control
// characters, but a TAB that separates columns (TAB or blank delimiter) stays,
// so an empty first or last field keeps its column. Allocates nothing.
int32_t ReadColumnReal(std::string_view line, int32_t column, double& value, char delimiter);
// Whether ReadColumnReal gives a line made only of a number of the form
// ParseShortDecimal reads as that number, the line being the whole column.
bool ColumnIsWholeLine(int32_t column, char delimiter);

// "dd.mm.yyyy hh:mm:ss" or "dd.mm.yy hh:mm:ss" at fixed positions; the
// characters between the numbers are not looked at. A text too short for its
// form gives zero parts and invalid.
void ParseDateTimeStr(std::string_view text, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                      int32_t& minute, int32_t& second, bool& invalid);
// Whether every number ParseDateTimeStr takes from text stands in decimal
// digits; false for a text too short for its form.
bool DateTimeStrHasDigits(std::string_view text);

// "dd.mm.yyyy<sep>hh:mm:ss" with the current date separator; " <sep> " for
// a year or month of 0 or less.
std::string DateTimeStr(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                        int32_t second, char separator);
std::string HmsStr(int32_t a, int32_t b, int32_t c, char separator);
// "hh:mm:ss:mmm"; hours beyond 99 keep all their digits.
std::string HmsMsStr(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);
std::string TwoDigitStr(int32_t n);
std::string ThreeDigitStr(int32_t n);
// ".000" .. ".999", then the digits alone.
std::string MsFractionStr(int32_t n);

// Inserts text before the last "." of the whole name, or appends it.
void InsertBeforeExt(std::string& fileName, std::string_view text);
// Drops trailing blanks but keeps at least one character.
void TrimTrailingBlanks(std::string& text);
// Up to three whole numbers separated by blanks; missing ones are 0.
void ParseThreeInts(std::string_view text, std::array<int32_t, 3>& items);

// A window of sample indices around the cursor pair a..b with room for at
// least window length c; f is the share of the margin put before a.
void CentreRange(int32_t a, int32_t b, int32_t c, int32_t limit, double f, int32_t& first, int32_t& last);

// Truncates towards zero, so a negative x gives negative minutes and seconds.
void DegToDegMinSec(double x, int32_t& degrees, int32_t& minutes, int32_t& seconds);
void DegMinSecToDeg(double& x, int32_t degrees, int32_t minutes, int32_t seconds);

inline int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline double RealMin(double a, double b) { return a < b ? a : b; }
inline double RealMax(double a, double b) { return a > b ? a : b; }

// The "File already exist" question: 1 Append, 7 Overwrite, 2 Cancel.
int32_t AskAppendOverwrite(const std::string& message);

}  // namespace qn
