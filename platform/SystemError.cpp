#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace qn {

std::string ErrnoText(int err) { return std::strerror(err != 0 ? err : EIO); }

}  // namespace qn
