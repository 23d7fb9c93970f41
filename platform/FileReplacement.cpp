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
#include "platform/SystemError.h"

namespace qn {

namespace {

SystemCalls calls;
bool unnamedFiles = true;

ssize_t SysWrite(int fd, const void* data, size_t size) {
  return calls.write ? calls.write(fd, data, size) : ::write(fd, data, size);
}

// errno-style. A call the system broke off is made again: each of these
// may be repeated as it is.
template <typename Call>
int Retried(Call call) {
  for (;;) {
    if (call() == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int Fsync(int fd) {
  return Retried([fd] { return calls.fsync ? calls.fsync(fd) : ::fsync(fd); });
}

int Rename(const std::string& from, const std::string& to) {
  return Retried([&] {
    return calls.rename ? calls.rename(from.c_str(), to.c_str()) : std::rename(from.c_str(), to.c_str());
  });
}

// Gives the open file fd another name.
int LinkFile(int fd, const std::string& name) {
  const std::string from = "/proc/self/fd/" + std::to_string(fd);
  return Retried([&] {
    return calls.linkat ? calls.linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW)
                        : ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
  });
}

int Ftruncate(int fd, off_t size) {
  return Retried([fd, size] { return calls.ftruncate ? calls.ftruncate(fd, size) : ::ftruncate(fd, size); });
}

int Fchown(int fd, uid_t owner, gid_t group) {
  return calls.fchown ? calls.fchown(fd, owner, group) : ::fchown(fd, owner, group);
}

int Fchmod(int fd, mode_t mode) { return calls.fchmod ? calls.fchmod(fd, mode) : ::fchmod(fd, mode); }

// Never repeated: the system lets the descriptor go even when it reports
// an interruption, which therefore is no failure.
int Close(int fd) {
  const int r = calls.close ? calls.close(fd) : ::close(fd);
  return r == 0 || errno == EINTR ? 0 : errno;
}

int WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = SysWrite(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing would be tried for ever.
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// As many pieces per system call as it takes; the test hook takes them one by one.
int WriteAllPieces(int fd, std::span<const iovec> pieces) {
  if (calls.write) {
    for (const iovec& v : pieces)
      if (const int err = WriteAll(fd, std::string(static_cast<const char*>(v.iov_base), v.iov_len)))
        return err;
    return 0;
  }
  std::vector<iovec> left(pieces.begin(), pieces.end());
  size_t at = 0;
  for (;;) {
    while (at < left.size() && left[at].iov_len == 0) ++at;
    if (at == left.size()) break;
    const int count = static_cast<int>(std::min<size_t>(left.size() - at, IOV_MAX));
    const ssize_t n = ::writev(fd, left.data() + at, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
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

// Whether the file that real names may be written, and what there is of it:
// st_mode 0 in old when there is no file yet. A file or folder whose owner
// may not write it is read-only, whoever runs the program.
int CheckTarget(const std::string& real, struct stat& old) {
  old = {};
  struct stat st {};
  if (::lstat(real.c_str(), &st) == 0) {
    // Still a link after following them: they go round.
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (!(st.st_mode & S_IWUSR)) return EACCES;
    if (::access(real.c_str(), W_OK) != 0) return errno;
    old = st;
  } else if (errno != ENOENT) {
    return errno;
  }
  const std::string folder = FolderOf(real);
  struct stat ds {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &ds) != 0) return errno;
  if (!S_ISDIR(ds.st_mode)) return ENOTDIR;
  return ds.st_mode & S_IWUSR ? 0 : EACCES;
}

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
  if (::stat(("/proc/self/fd/" + std::to_string(fd)).c_str(), &st) != 0) {
    ::close(fd);
    errno = EOPNOTSUPP;
    return -1;
  }
  return fd;
}

// The owner and group of a replaced file, as far as the program may give
// them: only root gives a file to another user, and a user gives it only a
// group of his own.
int KeepOwner(int fd, const struct stat& old) {
  auto mayNot = [] { return errno == EPERM || errno == EINVAL; };
  if (Fchown(fd, old.st_uid, old.st_gid) == 0) return 0;
  if (!mayNot()) return errno;
  if (Fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) return 0;
  return mayNot() ? 0 : errno;
}

// The mode, set after the owner, whose change may take bits from it. The
// system drops the set-group bit without a word where the group could not
// be kept; that, too, is a mode not kept.
int SetMode(int fd, mode_t mode) {
  if (Fchmod(fd, mode) != 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  return (mode & S_ISGID) && !(st.st_mode & S_ISGID) ? EPERM : 0;
}

// The new name stands only once the folder is on disk, too. A folder the
// user may not list cannot be opened for that; the new name stands all the
// same.
int FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int err = Fsync(fd);
  (void)Close(fd);
  return err ? err | kNotYetOnDisk : 0;
}

// Large files are handed to the disk while later parts are still being
// written, so that the final flush has less left to wait for.
constexpr off_t kWritebackBytes = off_t{8} << 20;

}  // namespace

FileReplacement::~FileReplacement() {
  // Removed while still open, so that a lock the writer holds on it lasts
  // until the name is gone.
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
  if (fd_ >= 0) (void)Close(fd_);
}

int FileReplacement::Open(const std::string& target, mode_t mode) {
  const std::string real = FollowLinks(target);
  if (BaseName(real).empty()) return ENOENT;
  struct stat old {};
  if (const int err = CheckTarget(real, old)) return err;
  targetExists_ = old.st_mode != 0;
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
  if (targetExists_) return KeepOwnerAndMode(old);
  return SetMode(fd_, mode);
}

int FileReplacement::Adopt(int fd, const std::string& name, const std::string& target,
                           const struct stat& old) {
  fd_ = fd;
  tmp_ = name;
  unnamed_ = false;
  targetExists_ = true;
  folder_ = FolderOf(target).empty() ? std::string("./") : FolderOf(target);
  target_ = target;
  return KeepOwnerAndMode(old);
}

int FileReplacement::KeepOwnerAndMode(const struct stat& old) {
  if (const int err = KeepOwner(fd_, old)) return err;
  return SetMode(fd_, old.st_mode & 07777);
}

// The complete unnamed file gets a passing name beside the target, to be
// renamed over it.
int FileReplacement::NameUnnamedFile() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Any spread will do: a name taken is tried again.
  static uint64_t namings = 0;
  std::mt19937_64 pick(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       (static_cast<uint64_t>(::getpid()) << 32) ^ ++namings);
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder_ + ".qn";
    for (int i = 0; i < 6; ++i) name += kLetters[letter(pick)];
    const int err = LinkFile(fd_, name);
    if (!err) {
      tmp_ = name;
      return 0;
    }
    if (err != EEXIST) return err;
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
  if (const int err = Fsync(fd_)) return err;
  bool placed = false;
  if (unnamed_) {
    // A new target gets the file straight under its name, so that no
    // passing name is ever made for it; one made since Open is replaced.
    const int err = targetExists_ ? EEXIST : LinkFile(fd_, target_);
    if (err && err != EEXIST) return err;
    placed = !err;
    if (!placed)
      if (const int named = NameUnnamedFile()) return named;
  }
  // At once after the naming, so that a stop in between is as short as it
  // can be.
  if (!placed) {
    if (const int err = Rename(tmp_, target_)) return err;
    tmp_.clear();
  }
  // The bytes are on disk and in the target's place already; closing cannot
  // lose them any more.
  (void)Close(fd_);
  fd_ = -1;
  return FlushFolder(folder_);
}

int ReplaceFile(const std::string& target, const std::string& bytes, mode_t mode) {
  FileReplacement file;
  int err = file.Open(target, mode);
  if (!err) err = file.Write(bytes);
  if (!err) err = file.Commit();
  return err;
}

FileAppend::~FileAppend() { (void)TakeBack(); }

int FileAppend::TakeBack() {
  if (fd_ < 0) return 0;
  // Half a record is no record. Once cut, it is out of the file as every
  // reader sees it; the flush after that is only the best that can be done.
  const int err = Ftruncate(fd_, oldSize_);
  (void)Fsync(fd_);
  (void)Close(fd_);
  fd_ = -1;
  return err;
}

int FileAppend::Failed(int err) { return TakeBack() != 0 ? err | kRecordMayStay : err; }

int FileAppend::Open(const std::string& target) {
  const std::string real = FollowLinks(target);
  struct stat old {};
  if (const int err = CheckTarget(real, old)) return err;
  if (old.st_mode == 0) return ENOENT;
  // Non-blocking, so that a pipe put at that name since cannot hold the
  // program up.
  const int fd = ::open(real.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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

int FileAppend::Write(const std::string& bytes) {
  const int err = WriteAll(fd_, bytes);
  return err ? Failed(err) : 0;
}

int FileAppend::Commit() {
  if (const int err = Fsync(fd_)) return Failed(err);
  // The descriptor is gone whatever close says: a second one is kept to
  // take the record back out when close fails.
  const int spare = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (spare < 0) return Failed(errno);
  const int err = Close(fd_);
  fd_ = spare;
  if (err) return Failed(err);
  fd_ = -1;
  // Nothing is left unwritten that this close could report.
  (void)Close(spare);
  return 0;
}

int AppendOrReplace(const std::string& target, bool append, const std::string& head,
                    const std::string& record, bool* opened) {
  if (opened) *opened = false;
  struct stat old {};
  if (const int err = CheckTarget(FollowLinks(target), old)) return err;
  int err = 0;
  if (append && old.st_mode != 0) {
    FileAppend file;
    err = file.Open(target);
    if (!err && opened) *opened = true;
    if (!err) err = file.Write(record);
    if (!err) err = file.Commit();
    return err;
  }
  FileReplacement file;
  err = file.Open(target, NewFileMode());
  if (!err) err = file.Write(head);
  if (!err && opened) *opened = true;
  if (!err) err = file.Write(record);
  if (!err) err = file.Commit();
  return err;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SetSystemCallsForTesting(const SystemCalls& replacement) { calls = replacement; }

void SetWriteCallForTesting(WriteCall call) { calls.write = call; }

void SetUnnamedFilesForTesting(bool allowed) { unnamedFiles = allowed; }

}  // namespace qn
