#pragma once
// Process-wide regional settings. The Qt side sets the decimal separator from
// the system locale at start-up; the date separator is the program's own
// setting (the setup file's "DateSep"). Beside them, the reading of a number
// the user typed into a field.

#include <cstdint>
#include <string>

namespace qn {

extern char DecimalSeparator;  // '.' until the program reads the locale
extern char TimeSeparator;     // always ':'
extern char DateSeparator;     // '.' by default

// The number typed into a field (StrToFloat, StrToInt): true with value set,
// or false, value untouched, after the Ui's conversion-error box.
bool ReadRealField(const std::string& text, double& value, char decimalSep = DecimalSeparator);
bool ReadIntField(const std::string& text, int32_t& value);

}  // namespace qn
