#pragma once
// Directory search by a wildcard mask, with file attributes mapped the way the
// programs expect them: a regular file is {archive}, a file its owner cannot
// write adds read-only, a name beginning with "." adds hidden, a folder is
// {directory}. "." and ".." are listed as plain folders, as the walks expect.

#include <cstdint>
#include <string>
#include <vector>

namespace qn {

enum FileAttribute : unsigned {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,  // anything that is neither a regular file nor a folder
  faDirectory = 0x10,
  faArchive = 0x20,
};

struct SearchRec {
  std::string Name;  // the entry's name, without its folder
  unsigned Attr = 0;
  std::int64_t Size = 0;
};

// The entries of the folder part of pathMask (up to and including its last
// "/"; the current folder when there is none) whose names match the mask
// after it, in byte order of their names. Hidden, system and directory
// entries are returned only when attr names those attributes; read-only and
// archive never filter. A folder that cannot be read gives no entries.
std::vector<SearchRec> FindEntries(const std::string& pathMask, unsigned attr);

// Wildcard match of a whole name: "*" any run of characters, "?" exactly one.
// A mask ending in ".*" also matches a name without any ".", so "*.*" matches
// every name. Case matters, as it does on the file system.
bool MatchesMask(const std::string& name, const std::string& mask);

}  // namespace qn
