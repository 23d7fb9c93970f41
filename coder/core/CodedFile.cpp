#include "coder/core/CodedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "coder/core/Cipher.h"
#include "platform/FileNames.h"
#include "platform/FileRead.h"
#include "platform/FileReplacement.h"
#include "platform/SystemError.h"

namespace qn::coder {

std::string Password;
std::string TempFileName{ScratchName};

InOutError::InOutError(std::string fileName, int errorCode)
    : std::runtime_error(fileName + ": " + std::system_category().message(errorCode)),
      fileName_(std::move(fileName)),
      reason_(std::system_category().message(errorCode)),
      errorCode_(errorCode) {}

InOutError::InOutError(std::string fileName, int errorCode, std::string reason)
    : std::runtime_error(fileName + ": " + reason),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)),
      errorCode_(errorCode) {}

namespace {

// Blocks of 256 KiB: large enough that the system calls and the hand-overs
// between threads cost little, small enough to stay in the cache.
constexpr std::size_t kBlock = std::size_t{256} << 10;
constexpr std::size_t kSlots = 8;  // blocks in hand per helper thread
constexpr off_t kFlushStep = off_t{8} << 20;

[[noreturn]] void Fail(const std::string& name, int err) { throw InOutError(name, err); }

class File {
 public:
  File(const std::string& path, const std::string& shownName) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) Fail(shownName, errno);
  }
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// From the file's position on, which moves on.
std::size_t ReadFull(int fd, std::uint8_t* buf, std::size_t size, const std::string& name) {
  const std::int64_t got = ReadFully(fd, buf, size, kAtPosition);
  if (got < 0) Fail(name, errno);
  return static_cast<std::size_t>(got);
}

bool SameFile(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// The scratch file: created fresh (an existing one is never written into)
// and held under an exclusive lock while it is in use, so that a run can
// tell one that another run is writing from one that a stopped run left
// behind. Removed again unless it has taken the file's place.
//
// Its failures name the user's file, which is what the user knows: the
// scratch file is nobody's business but the run's. It replaces the file as
// every whole file is replaced, keeping owner, group and mode; a mode it
// cannot keep stops the file before anything is written.
class Scratch {
 public:
  Scratch(std::string path, const std::string& target, const struct stat& original,
          const std::string& shownName)
      : path_(std::move(path)), target_(target), shown_(shownName) {
    for (int attempt = 0;; ++attempt) {
      // A few rounds settle any race between runs; more mean something else
      // keeps putting the name back.
      if (attempt == 8) throw InOutError(shown_, EEXIST, ScratchInTheWay());
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
          if (SameFile(fd, path_)) {
            // From here on the replacement removes it, while still locked,
            // so no other run can have put its own scratch file in its
            // place meanwhile.
            if (const int err = file_.Adopt(fd, path_, target_, original)) Fail(shown_, err);
            fd_ = fd;
            return;
          }
        } else if (errno != EWOULDBLOCK) {
          const int err = errno;
          ::unlink(path_.c_str());
          ::close(fd);
          Fail(shown_, err);
        }
        // Another run took it for a stale one before the lock was ours.
        ::close(fd);
        continue;
      }
      if (errno != EEXIST) Fail(shown_, errno);
      RemoveStale();
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  void Write(const void* data, std::size_t size) {
    auto p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
      const ssize_t w = ::write(fd_, p, size);
      if (w < 0) {
        if (errno == EINTR) continue;
        Fail(shown_, errno);
      }
      // A write that takes nothing would be asked again for ever.
      if (w == 0) Fail(shown_, EIO);
      p += w;
      size -= static_cast<std::size_t>(w);
      written_ += w;
    }
    // Send the data on its way to the disk as it comes, and wait for the
    // step before to arrive: the flush before the replacement then waits
    // for the last steps only, not for the whole file at once.
    if (written_ - flushed_ >= kFlushStep) {
      (void)::sync_file_range(fd_, flushed_, written_ - flushed_, SYNC_FILE_RANGE_WRITE);
      if (flushed_ > arrived_)
        (void)::sync_file_range(
            fd_, arrived_, flushed_ - arrived_,
            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
      arrived_ = flushed_;
      flushed_ = written_;
    }
  }

  // Gives the complete file the original's modification time and puts it
  // in the original's place, on the disk before (so that a power loss
  // leaves the one or the other whole, and a write that failed late is seen
  // while the original is still there) and its new name after. done says
  // what became of the file, for a failure after it took the original's
  // place.
  void Replace(const struct stat& original, const char* done) {
    // A time that cannot be set leaves the content intact and is not reported.
    const struct timespec times[2] = {{0, UTIME_OMIT}, original.st_mtim};
    (void)::futimens(fd_, times);
    const int err = file_.Commit();
    if (err & kNotYetOnDisk) {
      const int code = SystemCode(err);
      throw InOutError(shown_, code, ErrnoText(code) + " (" + done + ", not yet safely on disk)");
    }
    if (err) Fail(shown_, err);
  }

 private:
  // The reason when the scratch file's name is held by something else.
  std::string ScratchInTheWay() const {
    return "Something named " + TempFileName + " in its folder is in the way";
  }

  // The scratch file is complete only once it has been renamed, so one that
  // nobody holds is of no use to anybody.
  void RemoveStale() {
    const int old = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old < 0) {
      if (errno == ENOENT) return;  // gone meanwhile
      if (errno == ELOOP) throw InOutError(shown_, EEXIST, ScratchInTheWay());
      Fail(shown_, errno);
    }
    struct stat st {};
    if (::fstat(old, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(old);
      throw InOutError(shown_, EEXIST, ScratchInTheWay());
    }
    if (::flock(old, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(old);
      if (err == EWOULDBLOCK) throw InOutError(shown_, EBUSY, std::string(ScratchInUse));
      Fail(shown_, err);
    }
    if (SameFile(old, path_) && ::unlink(path_.c_str()) != 0) {
      const int err = errno;
      ::close(old);
      Fail(shown_, err);
    }
    ::close(old);
  }

  std::string path_;
  const std::string& target_;
  const std::string& shown_;
  FileReplacement file_;
  int fd_ = -1;  // the replacement's, written here directly
  off_t written_ = 0;
  off_t flushed_ = 0;  // sent on its way to the disk
  off_t arrived_ = 0;  // on the disk
};

// Writes the enciphered blocks to the scratch file. For a large file a
// helper thread writes them behind the cipher, so that writing overlaps
// ciphering; its I/O error comes back to the caller. The helper sleeps until
// half the slots are full, so that one wake-up serves several blocks.
class BlockWriter {
 public:
  BlockWriter(Scratch& scratch, bool behind)
      : scratch_(scratch),
        slots_(behind ? kSlots : 1, std::vector<std::uint8_t>(kBlock)),
        sizes_(slots_.size()) {
    if (behind) helper_ = std::thread([this] { Loop(); });
  }
  ~BlockWriter() {
    if (!helper_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      abandon_ = true;
    }
    changed_.notify_all();
    helper_.join();
  }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // The buffer to fill next.
  std::uint8_t* Buffer() {
    if (!helper_.joinable()) return slots_[0].data();
    std::unique_lock lock(mutex_);
    if (filled_ - written_ == slots_.size() && !error_) {
      callerWaits_ = true;
      changed_.wait(lock, [this] { return filled_ - written_ < slots_.size() || error_; });
      callerWaits_ = false;
    }
    if (error_) std::rethrow_exception(error_);
    return slots_[filled_ % slots_.size()].data();
  }

  // Writes the buffer's first size bytes, now or behind.
  void Put(std::size_t size) {
    if (!helper_.joinable()) {
      scratch_.Write(slots_[0].data(), size);
      return;
    }
    bool wake;
    {
      std::lock_guard lock(mutex_);
      sizes_[filled_ % slots_.size()] = size;
      ++filled_;
      wake = helperWaits_ && filled_ - written_ >= slots_.size() / 2;
    }
    if (wake) changed_.notify_all();
  }

  // Returns once everything is written.
  void Finish() {
    if (!helper_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    helper_.join();
    if (error_) std::rethrow_exception(error_);
  }

 private:
  void Loop() {
    for (;;) {
      std::unique_lock lock(mutex_);
      if (written_ == filled_ && !done_ && !abandon_) {
        helperWaits_ = true;
        changed_.wait(lock, [this] { return filled_ - written_ >= slots_.size() / 2 || done_ || abandon_; });
        helperWaits_ = false;
      }
      if (abandon_ || written_ == filled_) return;
      const std::size_t slot = written_ % slots_.size();
      lock.unlock();
      try {
        scratch_.Write(slots_[slot].data(), sizes_[slot]);
      } catch (...) {
        lock.lock();
        error_ = std::current_exception();
        changed_.notify_all();
        return;
      }
      lock.lock();
      ++written_;
      const bool wake = callerWaits_;
      lock.unlock();
      if (wake) changed_.notify_all();
    }
  }

  Scratch& scratch_;
  std::vector<std::vector<std::uint8_t>> slots_;
  std::vector<std::size_t> sizes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 0;    // blocks handed over
  std::size_t written_ = 0;   // blocks written
  bool done_ = false;         // no more blocks will come
  bool helperWaits_ = false;  // asleep, to be woken only when worth it
  bool callerWaits_ = false;
  bool abandon_ = false;  // stop without writing the rest
  std::exception_ptr error_;
  std::thread helper_;
};

// Reads the file's blocks. For a large file a helper thread reads ahead of
// the cipher; its I/O error comes back to the caller. Once the slots are
// full the helper sleeps until half of them are free again.
class BlockReader {
 public:
  BlockReader(int fd, const std::string& name, bool ahead)
      : fd_(fd),
        name_(name),
        slots_(ahead ? kSlots : 1, std::vector<std::uint8_t>(kBlock)),
        sizes_(slots_.size()),
        at_(::lseek(fd, 0, SEEK_CUR)) {
    if (ahead) helper_ = std::thread([this] { Loop(); });
  }
  ~BlockReader() {
    if (!helper_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      abandon_ = true;
    }
    changed_.notify_all();
    helper_.join();
  }
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // The next block, which stays valid until the next call; size 0 at the end.
  const std::uint8_t* Next(std::size_t& size) {
    if (!helper_.joinable()) {
      size = ReadFull(fd_, slots_[0].data(), kBlock, name_);
      return slots_[0].data();
    }
    std::unique_lock lock(mutex_);
    if (holding_) {
      ++released_;
      holding_ = false;
      if (helperWaits_ && filled_ - released_ <= slots_.size() / 2) changed_.notify_all();
    }
    if (filled_ == released_ && !end_ && !error_) {
      callerWaits_ = true;
      changed_.wait(lock, [this] { return filled_ > released_ || end_ || error_; });
      callerWaits_ = false;
    }
    if (error_) std::rethrow_exception(error_);
    if (filled_ == released_) {
      size = 0;
      return nullptr;
    }
    holding_ = true;
    const std::size_t slot = released_ % slots_.size();
    size = sizes_[slot];
    return slots_[slot].data();
  }

 private:
  void Loop() {
    for (;;) {
      std::unique_lock lock(mutex_);
      if (filled_ - released_ == slots_.size() && !abandon_) {
        helperWaits_ = true;
        changed_.wait(lock, [this] { return filled_ - released_ <= slots_.size() / 2 || abandon_; });
        helperWaits_ = false;
      }
      if (abandon_) return;
      const std::size_t slot = filled_ % slots_.size();
      lock.unlock();
      std::size_t n = 0;
      try {
        n = ReadFull(fd_, slots_[slot].data(), kBlock, name_);
        // The cached pages read are of no further use; letting them go here,
        // beside the cipher, spares the replacement from freeing them all at once.
        (void)::posix_fadvise(fd_, at_, static_cast<off_t>(n), POSIX_FADV_DONTNEED);
        at_ += static_cast<off_t>(n);
      } catch (...) {
        lock.lock();
        error_ = std::current_exception();
        changed_.notify_all();
        return;
      }
      lock.lock();
      if (n == 0) {
        end_ = true;
      } else {
        sizes_[slot] = n;
        ++filled_;
      }
      const bool wake = callerWaits_;
      lock.unlock();
      if (wake) changed_.notify_all();
      if (n == 0) return;
    }
  }

  int fd_;
  const std::string& name_;
  std::vector<std::vector<std::uint8_t>> slots_;
  std::vector<std::size_t> sizes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 0;    // blocks read
  std::size_t released_ = 0;  // blocks done with
  bool holding_ = false;      // the caller holds block released_
  off_t at_;                  // where the next block starts
  bool end_ = false;          // the end of the file was met
  bool helperWaits_ = false;  // asleep, to be woken only when worth it
  bool callerWaits_ = false;
  bool abandon_ = false;  // stop reading
  std::exception_ptr error_;
  std::thread helper_;
};

// A link is followed, so that the file it names is coded and the link stays.
std::string TargetOf(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
  char* real = ::realpath(name.c_str(), nullptr);
  if (!real) Fail(name, errno);
  std::string target = real;
  std::free(real);
  return target;
}

bool IsMarker(const std::uint8_t* data, std::size_t size) {
  return size >= CryptMarker.size() && std::memcmp(data, CryptMarker.data(), CryptMarker.size()) == 0;
}

template <bool Encode>
void Transform(const std::string& fileName) {
  // The scratch file is never a member of a run, whoever holds it.
  if (BaseName(fileName) == TempFileName) return;
  StreamCipher cipher(Password);
  const std::string target = TargetOf(fileName);
  if (BaseName(target) == TempFileName) return;
  File file(target, fileName);
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) Fail(fileName, errno);
  if (!S_ISREG(st.st_mode)) Fail(fileName, EINVAL);
  // A file its owner may not write is read-only for everybody, root included.
  if (!(st.st_mode & S_IWUSR)) Fail(fileName, EACCES);

  // Code: the first block, read to look for the marker, is the first to go.
  std::vector<std::uint8_t> first(kBlock);
  std::size_t n;
  if constexpr (Encode) {
    n = ReadFull(file.fd(), first.data(), kBlock, fileName);
    if (n == 0 || IsMarker(first.data(), n)) return;
  } else {
    n = ReadFull(file.fd(), first.data(), CryptMarker.size(), fileName);
    if (!IsMarker(first.data(), n)) return;
    n = 0;
  }

  Scratch scratch(FolderOf(target) + TempFileName, target, st, fileName);
  if constexpr (Encode) scratch.Write(CryptMarker.data(), CryptMarker.size());
  // Helpers for files of more than a block or two; the writer goes last so
  // that it stops first.
  const bool large = static_cast<std::size_t>(st.st_size) > 2 * kBlock;
  BlockReader reader(file.fd(), fileName, large);
  BlockWriter writer(scratch, large);
  const std::uint8_t* block = first.data();
  if (n == 0) block = reader.Next(n);
  while (n > 0) {
    std::uint8_t* out = writer.Buffer();
    if constexpr (Encode)
      cipher.Encipher(block, out, n);
    else
      cipher.Decipher(block, out, n);
    writer.Put(n);
    block = reader.Next(n);
  }
  writer.Finish();
  file.Close();
  scratch.Replace(st, Encode ? "coded" : "deciphered");
}

}  // namespace

bool MayBeCoded(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  std::uint8_t head[CryptMarker.size()];
  bool coded = true;
  try {
    coded = IsMarker(head, ReadFull(fd, head, sizeof head, fileName));
  } catch (const InOutError&) {
  }
  ::close(fd);
  return coded;
}

void CodeFile(const std::string& fileName) { Transform<true>(fileName); }
void CipherFile(const std::string& fileName) { Transform<false>(fileName); }

}  // namespace qn::coder
