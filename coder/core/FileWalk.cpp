#include "coder/core/FileWalk.h"

#include "coder/core/Cipher.h"
#include "coder/core/CodedFile.h"
#include "platform/DirSearch.h"

namespace qn::coder {

bool PrepareRun(const std::string& passwordText) {
  if (passwordText.empty()) return false;
  TempFileName = std::string(ScratchName);
  Password = LengthenPassword(passwordText);
  return true;
}

std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void CodeRun(const std::string& pathMask) {
  const std::string folder = FolderPart(pathMask);
  for (const SearchRec& rec : FindEntries(pathMask, faArchive)) CodeFile(folder + rec.Name);
}

void CipherRun(const std::string& pathMask, bool inclSubdir) {
  const std::string folder = FolderPart(pathMask);
  const unsigned attr = inclSubdir ? faArchive | faDirectory : unsigned{faArchive};
  for (const SearchRec& rec : FindEntries(pathMask, attr)) {
    if (rec.Attr == faArchive)
      CipherFile(folder + rec.Name);
    else if (rec.Attr == faDirectory && rec.Name != "." && rec.Name != "..")
      CipherFolder(folder + rec.Name);
  }
}

void CipherFolder(const std::string& path) {
  for (const SearchRec& rec : FindEntries(path + "/*", faArchive))
    if (rec.Name != "..") CipherFile(path + "/" + rec.Name);
}

}  // namespace qn::coder
