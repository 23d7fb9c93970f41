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

// What a run passed over that the user may believe processed.
struct PassedOver {
  // Cipher: read-only files at the top level that may still be coded.
  std::vector<std::string> readOnly;
  // Hidden files the mask names, which the search leaves out (Cipher: those
  // that may still be coded).
  std::vector<std::string> hidden;
  // The mask names no file at all (nor, for Cipher with its subfolders, a
  // folder): nothing was processed.
  bool noFile = false;
};

// Codes every file the search of the mask returns. Throws InOutError, which
// ends the run; files done before stay done.
PassedOver CodeRun(const std::string& pathMask);

// Deciphers the plain files of the mask and, with inclSubdir, the files of
// each folder it names, one level down. Throws InOutError like CodeRun.
PassedOver CipherRun(const std::string& pathMask, bool inclSubdir);

// Deciphers every file directly inside folder path. Answers the hidden files
// there that may still be coded.
std::vector<std::string> CipherFolder(const std::string& path);

}  // namespace qn::coder
