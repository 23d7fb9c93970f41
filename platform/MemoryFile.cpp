/*
 * Lets code that can only write under a file name fill an anonymous memory file, then reads the
 * bytes back whole and passes them to ReplaceFile for the real target. Open must succeed before
 * Name or ReadAll are used, and the destructor closes the descriptor.
 */
#include "platform/MemoryFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileRead.h"
#include "platform/FileReplacement.h"
#include "platform/SystemError.h"

namespace qn {

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

int MemoryFile::Open() {
  // A second Open fails with EBUSY instead of dropping the descriptor already held.
  if (fd_ >= 0) return EBUSY;
  fd_ = ::memfd_create("qn-print", MFD_CLOEXEC);
  if (fd_ < 0) return errno;
  // Opening this name opens the same memory afresh.
  name_ = "/proc/self/fd/" + std::to_string(fd_);
  return 0;
}

int MemoryFile::ReadAll(std::string& bytes) const {
  bytes.clear();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  bytes.resize(static_cast<size_t>(st.st_size));
  const int64_t got = ReadFully(fd_, bytes.data(), bytes.size(), 0);
  if (got != static_cast<int64_t>(bytes.size())) {
    // A file that ends before its size was read has lost bytes.
    const int err = got < 0 ? errno : EIO;
    bytes.clear();
    return err;
  }
  return 0;
}

std::string ReplaceFileThroughMemory(const std::string& target,
                                     const std::function<std::string(const std::string& name)>& write) {
  MemoryFile file;
  if (const int err = file.Open()) return ErrnoText(err);
  if (std::string failure = write(file.Name()); !failure.empty()) return failure;
  std::string bytes;
  int err = file.ReadAll(bytes);
  // The target is touched only after the whole read has succeeded.
  if (!err) err = ReplaceFile(target, bytes, NewFileMode());
  return err ? ErrnoText(err) : std::string();
}

}  // namespace qn
