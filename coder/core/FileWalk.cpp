/*
 * Carries one Code or Cipher run across the entries that a path or wildcard mask names. Each plain
 * file goes to CodeFile or CipherFile, and what was skipped is collected in a PassedOver.
 * PrepareRun must succeed first, because it sets the shared TempFileName and Password that the
 * walks and the workers read. CipherRun goes one folder level down through CipherFolder and merges
 * that folder's hidden list into its own. An InOutError from a worker leaves the walk at once, and
 * the files before it stay done.
 */
#include "coder/core/FileWalk.h"

#include "coder/core/Cipher.h"
#include "coder/core/CodedFile.h"
#include "platform/DirSearch.h"
#include "platform/FileNames.h"

namespace qn::coder {

bool PrepareRun(const std::string& passwordText) {
  // An empty password sets neither global, so a refused run leaves the previous run's state as it
  // was.
  if (passwordText.empty()) return false;
  TempFileName = std::string(ScratchName);
  Password = LengthenPassword(passwordText);
  return true;
}

std::string FolderPart(const std::string& path) { return FolderOf(path); }

// The search takes the hidden entries too, only to name them: they are
// passed over as the search without them would.
PassedOver CodeRun(const std::string& pathMask) {
  const std::string folder = FolderPart(pathMask);
  PassedOver passed;
  passed.noFile = true;
  for (const SearchRec& rec : FindEntries(pathMask, faArchive | faHidden)) {
    // The scratch file is skipped before noFile is cleared, so a mask that matches only the
    // scratch file still counts as naming no file.
    if (rec.Name == TempFileName) continue;
    passed.noFile = false;
    if (rec.Attr & faHidden)
      passed.hidden.push_back(folder + rec.Name);
    else
      CodeFile(folder + rec.Name);
  }
  return passed;
}

PassedOver CipherRun(const std::string& pathMask, bool inclSubdir) {
  const std::string folder = FolderPart(pathMask);
  // With inclSubdir, folders are searched too, so that CipherFolder can walk them one level down.
  const unsigned attr = inclSubdir ? faArchive | faDirectory : unsigned{faArchive};
  PassedOver passed;
  passed.noFile = true;
  for (const SearchRec& rec : FindEntries(pathMask, attr | faHidden)) {
    // "." and ".." come back once folders are searched; like the scratch file, they neither count
    // as files nor get walked.
    if (rec.Name == TempFileName || rec.Name == "." || rec.Name == "..") continue;
    passed.noFile = false;
    const std::string name = folder + rec.Name;
    // Attributes are compared whole, so only an entry with exactly faArchive is deciphered;
    // read-only and hidden ones are only reported, and only when MayBeCoded does not rule them
    // out.
    if (rec.Attr == faArchive) {
      CipherFile(name);
    } else if (rec.Attr == faDirectory) {
      for (std::string& hidden : CipherFolder(name)) passed.hidden.push_back(std::move(hidden));
    } else if (rec.Attr == (faArchive | faReadOnly)) {
      if (MayBeCoded(name)) passed.readOnly.push_back(name);
    } else if ((rec.Attr & (faArchive | faHidden)) == (faArchive | faHidden) && MayBeCoded(name)) {
      passed.hidden.push_back(name);
    }
  }
  return passed;
}

std::vector<std::string> CipherFolder(const std::string& path) {
  std::vector<std::string> hidden;
  for (const SearchRec& rec : FindEntries(path + "/*", faArchive | faHidden)) {
    if (rec.Name == ".." || rec.Name == TempFileName) continue;
    // Inside a folder, every entry that is not hidden is deciphered, read-only ones included,
    // unlike at the top level of CipherRun.
    if (!(rec.Attr & faHidden))
      CipherFile(path + "/" + rec.Name);
    else if (MayBeCoded(path + "/" + rec.Name))
      hidden.push_back(path + "/" + rec.Name);
  }
  return hidden;
}

}  // namespace qn::coder
