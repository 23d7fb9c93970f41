#pragma once
// Reading a file's bytes through a descriptor: the one read loop of the
// loaders, the memory file and the coder.

#include <cstddef>
#include <cstdint>

namespace qn {

// For ReadFully: read from the descriptor's own position, which moves on.
inline constexpr int64_t kAtPosition = -1;

// Reads until n bytes are in or the file ends, from offset at (the position
// stays) or from the descriptor's position when at is kAtPosition. An
// interrupted read is made again. The count of bytes read, fewer than n only
// at the end of the file, or -1 with errno set (what was read before is lost).
int64_t ReadFully(int fd, void* buf, size_t n, int64_t at);

}  // namespace qn
