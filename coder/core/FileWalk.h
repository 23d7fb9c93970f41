#pragma once
// One Code or Cipher run over the files that a path or a wildcard mask names.

#include <string>
#include <vector>

namespace qn::coder {

// Sets the run's Password (lengthened) and TempFileName; false, with nothing
// set, when the password is empty.
bool PrepareRun(const std::string& passwordText);

// The folder part of a path, up to and including its last "/"; empty when
// there is none.
std::string FolderPart(const std::string& path);

// Codes every file the search of the mask returns. Throws InOutError, which
// ends the run; files done before stay done.
void CodeRun(const std::string& pathMask);

// Deciphers the plain files of the mask and, with inclSubdir, the files of
// each folder it names, one level down. Throws InOutError like CodeRun.
// Answers the read-only files it passed over that may still be coded.
std::vector<std::string> CipherRun(const std::string& pathMask, bool inclSubdir);

// Deciphers every file directly inside folder path.
void CipherFolder(const std::string& path);

}  // namespace qn::coder
