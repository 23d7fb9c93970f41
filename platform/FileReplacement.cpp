#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/FileNames.h"

namespace qn {

namespace {

WriteCall writeCall = nullptr;

int WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = writeCall ? writeCall(fd, bytes.data() + done, bytes.size() - done)
                                : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

std::string FollowLinks(const std::string& name) {
  std::string at = name;
  // As many hops as the system itself follows.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return name;
    const std::string link(buf, static_cast<size_t>(n));
    at = link.front() == '/' ? link : FolderOf(at) + link;
  }
  return name;
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
}

int FileReplacement::Open(const std::string& target, mode_t mode) {
  const std::string real = FollowLinks(target);
  if (BaseName(real).empty()) return ENOENT;
  // Short, so that a target name of any allowed length leaves room for it.
  const std::string folder = FolderOf(real);
  std::string tmp = (folder.empty() ? std::string("./") : folder) + ".qnXXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  fd_ = fd;
  tmp_ = tmp;
  target_ = real;
  if (::fchmod(fd_, mode) != 0) return errno;
  return 0;
}

int FileReplacement::Write(const std::string& bytes) { return WriteAll(fd_, bytes); }

int FileReplacement::Commit() {
  if (::fsync(fd_) != 0) return errno;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return errno;
  if (std::rename(tmp_.c_str(), target_.c_str()) != 0) return errno;
  tmp_.clear();
  return 0;
}

int ReplaceFile(const std::string& target, const std::string& bytes, mode_t mode) {
  FileReplacement file;
  int err = file.Open(target, mode);
  if (!err) err = file.Write(bytes);
  if (!err) err = file.Commit();
  return err;
}

FileAppend::~FileAppend() {
  if (fd_ < 0) return;
  // Half a record is no record.
  (void)::ftruncate(fd_, oldSize_);
  ::close(fd_);
}

int FileAppend::Open(const std::string& target) {
  // Non-blocking, so that a pipe of that name cannot hold the program up.
  const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  const int err = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (err) {
    ::close(fd);
    return err;
  }
  fd_ = fd;
  oldSize_ = st.st_size;
  return 0;
}

int FileAppend::Write(const std::string& bytes) { return WriteAll(fd_, bytes); }

int FileAppend::Commit() {
  if (::fsync(fd_) != 0) return errno;
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) != 0 ? errno : 0;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SetWriteCallForTesting(WriteCall call) { writeCall = call; }

}  // namespace qn
