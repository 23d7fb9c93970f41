/*
 * Lists the entries of one folder whose names match a wildcard mask, with attribute bits and sizes
 * taken from each entry's stat, and returns them sorted by name. FindEntries splits the path into
 * folder and mask and reads the folder. Each name passes through MatchesMask, which is Wildcard
 * plus the rule for a mask ending in ".*". Each matching entry is then stat'ed and classified by
 * MapAttributes. Entries carrying an attribute the caller did not ask for are dropped.
 */
#include "platform/DirSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace qn {
namespace {

// Matches left to right, and on a mismatch returns to the last "*" and lets it swallow one more
// character of name. Example: "ab.c" against "*.c" retries with the star taking "a", then "ab",
// then ".c" matches.
bool Wildcard(const std::string& name, const std::string& mask) {
  size_t n = 0, m = 0;
  size_t starMask = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (starMask != std::string::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

unsigned MapAttributes(const std::string& name, const struct stat& st) {
  // "." and ".." begin with a dot but must not become hidden.
  const bool self = name == "." || name == "..";
  unsigned attr;
  if (S_ISDIR(st.st_mode))
    attr = faDirectory;
  else if (S_ISREG(st.st_mode))
    attr = faArchive | ((st.st_mode & S_IWUSR) ? 0u : unsigned{faReadOnly});
  else
    attr = faSysFile;  // pipes, devices, sockets: never opened as data files
  if (!self && !name.empty() && name[0] == '.') attr |= faHidden;
  return attr;
}

}  // namespace

bool MatchesMask(const std::string& name, const std::string& mask) {
  if (Wildcard(name, mask)) return true;
  // Example: "README" fails "*.*" because no "." is present, then matches the mask cut back to
  // "*".
  if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
    return Wildcard(name, mask.substr(0, mask.size() - 2));
  return false;
}

std::vector<SearchRec> FindEntries(const std::string& pathMask, unsigned attr) {
  std::vector<SearchRec> found;
  const size_t slash = pathMask.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : pathMask.substr(0, slash + 1);
  const std::string mask = slash == std::string::npos ? pathMask : pathMask.substr(slash + 1);
  if (mask.empty()) return found;

  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  // Example: attr = faDirectory gives excluded = faHidden | faSysFile, so a ".git" folder
  // (directory and hidden) is still dropped.
  const unsigned excluded = ~attr & (faHidden | faSysFile | faDirectory);
  const int fd = dirfd(dir);
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (!MatchesMask(name, mask)) continue;
    struct stat st {};
    SearchRec rec;
    rec.Name = name;
    // A link counts as what it points to; a dangling one as a system entry.
    if (fstatat(fd, e->d_name, &st, 0) != 0) {
      rec.Attr = faSysFile;
    } else {
      rec.Attr = MapAttributes(name, st);
      // Folders and system entries report size 0.
      rec.Size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    }
    if (rec.Attr & excluded) continue;
    found.push_back(std::move(rec));
  }
  closedir(dir);
  // readdir gives no order; std::string's < makes it byte order.
  std::sort(found.begin(), found.end(),
            [](const SearchRec& a, const SearchRec& b) { return a.Name < b.Name; });
  return found;
}

}  // namespace qn
