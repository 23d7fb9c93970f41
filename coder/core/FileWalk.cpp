#include "coder/core/FileWalk.h"

#include "coder/core/Cipher.h"
#include "coder/core/CodedFile.h"
#include "platform/DirSearch.h"
#include "platform/FileNames.h"

namespace qn::coder {

bool PrepareRun(const std::string& passwordText) {
  if (passwordText.empty()) return false;
  TempFileName = std::string(ScratchName);
  Password = LengthenPassword(passwordText);
  return true;
}

std::string FolderPart(const std::string& path) { return FolderOf(path); }

void CodeRun(const std::string& pathMask) {
  const std::string folder = FolderPart(pathMask);
  for (const SearchRec& rec : FindEntries(pathMask, faArchive))
    if (rec.Name != TempFileName) CodeFile(folder + rec.Name);
}

std::vector<std::string> CipherRun(const std::string& pathMask, bool inclSubdir) {
  const std::string folder = FolderPart(pathMask);
  const unsigned attr = inclSubdir ? faArchive | faDirectory : unsigned{faArchive};
  std::vector<std::string> readOnly;
  for (const SearchRec& rec : FindEntries(pathMask, attr)) {
    if (rec.Name == TempFileName) continue;
    if (rec.Attr == faArchive)
      CipherFile(folder + rec.Name);
    else if (rec.Attr == faDirectory && rec.Name != "." && rec.Name != "..")
      CipherFolder(folder + rec.Name);
    else if (rec.Attr == (faArchive | faReadOnly) && MayBeCoded(folder + rec.Name))
      readOnly.push_back(folder + rec.Name);
  }
  return readOnly;
}

void CipherFolder(const std::string& path) {
  for (const SearchRec& rec : FindEntries(path + "/*", faArchive))
    if (rec.Name != ".." && rec.Name != TempFileName) CipherFile(path + "/" + rec.Name);
}

}  // namespace qn::coder
