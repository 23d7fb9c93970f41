#pragma once
// A whole file written beside its target and renamed over it only when
// complete, so a failure never leaves a half-written target behind.

#include <sys/types.h>

#include <string>

namespace qn {

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the new file unless it has taken the target's place.
  ~FileReplacement();

  // errno-style codes, 0 on success.
  int Open(const std::string& target, mode_t mode);
  int Write(const std::string& bytes);
  // On disk, closed and renamed over the target.
  int Commit();

 private:
  int fd_ = -1;
  std::string tmp_;
  std::string target_;
};

// Writes bytes as the whole new content of target. errno-style code.
int ReplaceFile(const std::string& target, const std::string& bytes, mode_t mode);

// The mode a newly created file gets under the process's umask.
mode_t NewFileMode();

}  // namespace qn
