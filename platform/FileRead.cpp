/*
 * Reads until the requested bytes are in, the file ends or a real error occurs. A read interrupted
 * by a signal is repeated.
 */
#include "platform/FileRead.h"

#include <unistd.h>

#include <cerrno>

namespace qn {

int64_t ReadFully(int fd, void* buf, size_t n, int64_t at) {
  auto* p = static_cast<char*>(buf);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = at == kAtPosition
                          ? ::read(fd, p + got, n - got)
                          : ::pread(fd, p + got, n - got, static_cast<off_t>(at + static_cast<int64_t>(got)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(got);
}

}  // namespace qn
