/*
 * Turns an errno-style code, minus the writers' flag bits, into the system's message with one note
 * per flag.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace qn {

std::string ErrnoText(int err) {
  const int code = SystemCode(err);
  std::string text = std::strerror(code != 0 ? code : EIO);
  if (err & kNotYetOnDisk) text += " (written, not yet safely on disk)";
  if (err & kRecordMayStay) text += " (the record may be in the file)";
  return text;
}

}  // namespace qn
