#include "platform/Regional.h"

namespace qn {

char DecimalSeparator = '.';
char TimeSeparator = ':';
char DateSeparator = '.';

}  // namespace qn
