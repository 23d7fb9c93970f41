#pragma once
// What the channel-file loaders share: a file opened for reading and the
// state of this Start that the binary loader reads and the text loader sets.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/SystemError.h"

namespace qn::fload {

class File {
 public:
  File() = default;
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens a regular file for reading; errno tells why not.
  bool Open(const std::string& name) {
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      ::close(fd_);
      fd_ = -1;
      errno = e;
      return false;
    }
    size_ = st.st_size;
    return true;
  }
  int fd() const { return fd_; }
  int64_t size() const { return size_; }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// Slot 0 was loaded from its file during this Start.
void SetSlot0Loaded(bool loaded);

}  // namespace qn::fload
