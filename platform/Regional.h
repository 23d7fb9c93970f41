#pragma once
// Process-wide regional settings. The Qt side sets the decimal separator from
// the system locale at start-up; the date separator is the program's own
// setting (the setup file's "DateSep").

namespace qn {

extern char DecimalSeparator;  // '.' until the program reads the locale
extern char TimeSeparator;     // always ':'
extern char DateSeparator;     // '.' by default

}  // namespace qn
