/*
 * Name helpers for "/"-separated paths: an existence test, link following, a same-file test, and
 * splitting a name into folder, last component and extension. SameFile compares device and inode
 * where both names exist. Otherwise it compares paths built by FollowLinks and then made absolute
 * and canonical with std::filesystem. FileExt and ChangeFileExt share ExtStart, so both agree on
 * where an extension begins.
 */
#include "platform/FileNames.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace qn {

bool FileExists(const std::string& name) {
  struct stat st {};
  // stat follows links, so a link to a regular file counts; an empty name never reaches stat.
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FollowLinks(const std::string& name) {
  std::string at = name;
  // As many hops as the system itself follows.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    // A failed lstat also ends the walk, which is how a last link naming no file yet still yields
    // the name it points to.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf);
    // Empty link text, or text that may have been cut off at PATH_MAX, gives up with the original
    // name.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return name;
    const std::string link(buf, static_cast<size_t>(n));
    // Relative link text is taken against the link's own folder: "dir/a" holding "b" gives
    // "dir/b".
    at = link.front() == '/' ? link : FolderOf(at) + link;
  }
  return name;
}

namespace {

// The path a writer reaches through name: the links of the last component
// as the writers follow them, then the folders' links.
std::string ResolvedPath(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path whole = fs::absolute(FollowLinks(name), ec);
  // Each failure falls back to a lexically normalized path rather than an error.
  if (ec) return fs::path(name).lexically_normal().string();
  const fs::path real = fs::weakly_canonical(whole, ec);
  return ec ? whole.lexically_normal().string() : real.string();
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa {
  }, sb{};
  const bool aExists = ::stat(a.c_str(), &sa) == 0;
  const bool bExists = ::stat(b.c_str(), &sb) == 0;
  if (aExists && bExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Exactly one of the two exists, so they cannot be one file.
  if (aExists != bExists) return false;
  return ResolvedPath(a) == ResolvedPath(b);
}

std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string BaseName(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

namespace {

// Where the extension of the last component starts, or npos.
size_t ExtStart(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  // A dot before the last "/" belongs to a folder: "a.d/file" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
  return dot;
}

}  // namespace

std::string FileExt(const std::string& name) {
  const size_t dot = ExtStart(name);
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& name, const std::string& ext) {
  const size_t dot = ExtStart(name);
  // Only the last extension is replaced: "x.tar.gz" with ".txt" gives "x.tar.txt".
  return dot == std::string::npos ? name + ext : name.substr(0, dot) + ext;
}

}  // namespace qn
