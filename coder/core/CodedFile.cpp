#include "coder/core/CodedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "coder/core/Cipher.h"

namespace qn::coder {

std::string Password;
std::string TempFileName{ScratchName};

InOutError::InOutError(std::string fileName, int errorCode)
    : std::runtime_error(fileName + ": " + std::system_category().message(errorCode)),
      fileName_(std::move(fileName)),
      reason_(std::system_category().message(errorCode)),
      errorCode_(errorCode) {}

namespace {

constexpr std::size_t kBlock = 8192;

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

std::size_t ReadFull(int fd, std::uint8_t* buf, std::size_t size, const std::string& name) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t r = ::read(fd, buf + got, size - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(name, errno);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

// The scratch file: created fresh (an existing one is never truncated, it
// might be the very file at hand), and removed again unless it has taken the
// file's place.
class Scratch {
 public:
  explicit Scratch(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) Fail(path_, errno);
  }
  ~Scratch() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(path_.c_str());
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  void Write(const void* data, std::size_t size) {
    auto p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
      const ssize_t w = ::write(fd_, p, size);
      if (w < 0) {
        if (errno == EINTR) continue;
        Fail(path_, errno);
      }
      p += w;
      size -= static_cast<std::size_t>(w);
    }
  }

  // Gives the complete file the original's owner, permissions and modification time,
  // closes it and puts it in the original's place.
  void Replace(const std::string& target, const std::string& shownName, const struct stat& original) {
    // Failures here leave the content intact and are not reported.
    if (original.st_uid != ::geteuid() || original.st_gid != ::getegid())
      (void)::fchown(fd_, original.st_uid, original.st_gid);
    (void)::fchmod(fd_, original.st_mode & 0777);
    const struct timespec times[2] = {{0, UTIME_OMIT}, original.st_mtim};
    (void)::futimens(fd_, times);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(path_, errno);
    if (::rename(path_.c_str(), target.c_str()) != 0) Fail(shownName, errno);
    placed_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool placed_ = false;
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsMarker(const std::uint8_t* data, std::size_t size) {
  return size >= CryptMarker.size() && std::memcmp(data, CryptMarker.data(), CryptMarker.size()) == 0;
}

template <bool Encode>
void Transform(const std::string& fileName) {
  StreamCipher cipher(Password);
  const std::string target = TargetOf(fileName);
  File file(target, fileName);
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) Fail(fileName, errno);
  if (!S_ISREG(st.st_mode)) Fail(fileName, EINVAL);
  // A file its owner may not write is read-only for everybody, root included.
  if (!(st.st_mode & S_IWUSR)) Fail(fileName, EACCES);

  std::vector<std::uint8_t> buf(kBlock);
  std::size_t n;
  if constexpr (Encode) {
    n = ReadFull(file.fd(), buf.data(), kBlock, fileName);
    if (n == 0 || IsMarker(buf.data(), n)) return;
  } else {
    n = ReadFull(file.fd(), buf.data(), CryptMarker.size(), fileName);
    if (!IsMarker(buf.data(), n)) return;
  }

  Scratch scratch(FolderOf(target) + TempFileName);
  if constexpr (Encode) {
    scratch.Write(CryptMarker.data(), CryptMarker.size());
  } else {
    n = ReadFull(file.fd(), buf.data(), kBlock, fileName);
  }
  while (n > 0) {
    if constexpr (Encode)
      cipher.Encipher(buf.data(), n);
    else
      cipher.Decipher(buf.data(), n);
    scratch.Write(buf.data(), n);
    n = ReadFull(file.fd(), buf.data(), kBlock, fileName);
  }
  file.Close();
  scratch.Replace(target, fileName, st);
}

}  // namespace

void CodeFile(const std::string& fileName) { Transform<true>(fileName); }
void CipherFile(const std::string& fileName) { Transform<false>(fileName); }

}  // namespace qn::coder
