#pragma once
// A file in memory for code that writes only under a file name and does not
// notice a failed write (the printer's PDF), and the whole-file replacement
// of a target from it.

#include <functional>
#include <string>

namespace qn {

// A file that lives in memory only, under a name that code which takes
// nothing but a file name can open and write; read back whole afterwards.
// It never meets a full disk, so what was written is all there.
class MemoryFile {
 public:
  MemoryFile() = default;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile();

  // errno-style codes, 0 on success.
  int Open();
  // Valid after Open.
  const std::string& Name() const { return name_; }
  int ReadAll(std::string& bytes) const;

 private:
  int fd_ = -1;
  std::string name_;
};

// What write puts under the name it is given becomes target's whole new
// content, or target stays as it was. write returns the reason it failed,
// or an empty text. The reason of a failure (the system's own for an I/O
// error), or an empty text.
std::string ReplaceFileThroughMemory(const std::string& target,
                                     const std::function<std::string(const std::string& name)>& write);

}  // namespace qn
