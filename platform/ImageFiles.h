#pragma once
// Window pictures as file bytes: JPEG through libjpeg, or the plain 24-bit
// bitmap form. The pixels are 32-bit 0x00RRGGBB, top row first. And a file
// in memory for the printer, which writes its PDF only under a file name.

#include <cstdint>
#include <string>

namespace qn {

// quality 1..100. Empty on an encoder failure (error says why).
std::string EncodeJpeg(const uint32_t* pixels, int width, int height, int stride, int quality,
                       std::string& error);
std::string EncodeBmp(const uint32_t* pixels, int width, int height, int stride);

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

}  // namespace qn
