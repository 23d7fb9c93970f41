#pragma once
// Reading a file's bytes through a descriptor: the one read loop of the
// loaders, the memory file and the coder. Inline, as the loaders' own copies
// were, so that the text loader's parsing is compiled as before.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace qn {

// For ReadFully: read from the descriptor's own position, which moves on.
inline constexpr int64_t kAtPosition = -1;

// Reads until n bytes are in or the file ends, from offset at (the position
// stays) or from the descriptor's position when at is kAtPosition. An
// interrupted read is made again. The count of bytes read, fewer than n only
// at the end of the file, or -1 with errno set (what was read before is lost).
inline int64_t ReadFully(int fd, void* buf, size_t n, int64_t at) {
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
