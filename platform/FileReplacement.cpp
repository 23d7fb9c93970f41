#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/FileNames.h"

namespace qn {

namespace {

WriteCall writeCall = nullptr;
bool unnamedFiles = true;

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

// As many pieces per system call as it takes; the test hook takes them one by one.
int WriteAllPieces(int fd, std::span<const iovec> pieces) {
  if (writeCall) {
    for (const iovec& v : pieces)
      if (const int err = WriteAll(fd, std::string(static_cast<const char*>(v.iov_base), v.iov_len)))
        return err;
    return 0;
  }
  std::vector<iovec> left(pieces.begin(), pieces.end());
  size_t at = 0;
  while (at < left.size()) {
    const int count = static_cast<int>(std::min<size_t>(left.size() - at, IOV_MAX));
    const ssize_t n = ::writev(fd, left.data() + at, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    size_t done = static_cast<size_t>(n);
    while (at < left.size() && done >= left[at].iov_len) done -= left[at++].iov_len;
    if (done > 0) {
      // A short write ends inside a piece.
      left[at].iov_base = static_cast<char*>(left[at].iov_base) + done;
      left[at].iov_len -= done;
    }
  }
  return 0;
}

// Whether the file that real names may be replaced, and the mode the new
// file is to get: that of the file it replaces, else mode. A file or folder
// whose owner may not write it is read-only, whoever runs the program.
int CheckTarget(const std::string& real, mode_t& mode) {
  struct stat st {};
  if (::lstat(real.c_str(), &st) == 0) {
    // Still a link after following them: they go round.
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (!(st.st_mode & S_IWUSR)) return EACCES;
    if (::access(real.c_str(), W_OK) != 0) return errno;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return errno;
  }
  const std::string folder = FolderOf(real);
  struct stat ds {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &ds) != 0) return errno;
  if (!S_ISDIR(ds.st_mode)) return ENOTDIR;
  return ds.st_mode & S_IWUSR ? 0 : EACCES;
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in folder, or -1 with errno set. Only where it can
// be given a name later on.
int OpenUnnamed(const std::string& folder) {
  if (!unnamedFiles) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::stat(FdPath(fd).c_str(), &st) != 0) {
    ::close(fd);
    errno = EOPNOTSUPP;
    return -1;
  }
  return fd;
}

// Large files are handed to the disk while later parts are still being
// written, so that the final flush has less left to wait for.
constexpr off_t kWritebackBytes = off_t{8} << 20;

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
  if (const int err = CheckTarget(real, mode)) return err;
  const std::string folder = FolderOf(real).empty() ? std::string("./") : FolderOf(real);
  int fd = OpenUnnamed(folder);
  if (fd >= 0) {
    unnamed_ = true;
  } else {
    // Filesystems without unnamed files say so in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    // Short, so that a target name of any allowed length leaves room for it.
    std::string tmp = folder + ".qnXXXXXX";
    fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    tmp_ = tmp;
  }
  fd_ = fd;
  folder_ = folder;
  target_ = real;
  if (::fchmod(fd_, mode) != 0) return errno;
  return 0;
}

// The complete unnamed file gets a passing name beside the target, to be
// renamed over it.
int FileReplacement::NameUnnamedFile() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Any spread will do: a name taken is tried again.
  static uint64_t calls = 0;
  std::mt19937_64 pick(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       (static_cast<uint64_t>(::getpid()) << 32) ^ ++calls);
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
  const std::string from = FdPath(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder_ + ".qn";
    for (int i = 0; i < 6; ++i) name += kLetters[letter(pick)];
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      tmp_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int FileReplacement::Write(const std::string& bytes) {
  const int err = WriteAll(fd_, bytes);
  if (!err) written_ += static_cast<off_t>(bytes.size());
  StartWriteback();
  return err;
}

int FileReplacement::Write(std::span<const iovec> pieces) {
  const int err = WriteAllPieces(fd_, pieces);
  if (err) return err;
  for (const iovec& v : pieces) written_ += static_cast<off_t>(v.iov_len);
  StartWriteback();
  return 0;
}

void FileReplacement::StartWriteback() {
  if (written_ - handedToDisk_ < kWritebackBytes) return;
  // Only a head start: whatever goes wrong here, the flush at the end reports.
  (void)::sync_file_range(fd_, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
  handedToDisk_ = written_;
}

int FileReplacement::Commit() {
  if (::fsync(fd_) != 0) return errno;
  if (unnamed_)
    if (const int err = NameUnnamedFile()) return err;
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

void SetUnnamedFilesForTesting(bool allowed) { unnamedFiles = allowed; }

}  // namespace qn
