/*
 * Holds the process-wide separators and reads typed field text, reporting any text the parsers
 * reject through the installed Ui before returning false.
 */
#include "platform/Regional.h"

#include "platform/NumText.h"
#include "platform/Ui.h"

namespace qn {

char DecimalSeparator = '.';
char TimeSeparator = ':';
char DateSeparator = '.';

bool ReadRealField(const std::string& text, double& value, char decimalSep) {
  if (StrToFloat(text, value, decimalSep)) return true;
  ui().ConversionError(text, false);
  return false;
}

bool ReadIntField(const std::string& text, int32_t& value) {
  if (StrToInt(text, value)) return true;
  ui().ConversionError(text, true);
  return false;
}

}  // namespace qn
