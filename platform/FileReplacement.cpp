#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace qn {

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
}

int FileReplacement::Open(const std::string& target, mode_t mode) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return ENOENT;
  std::string tmp = dir + "/." + base + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return errno;
  fd_ = fd;
  tmp_ = tmp;
  target_ = target;
  if (::fchmod(fd_, mode) != 0) return errno;
  return 0;
}

int FileReplacement::Write(const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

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

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace qn
