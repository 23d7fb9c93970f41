#pragma once
// Coding a file in place: the 20-byte marker, then every byte of the plain
// file enciphered. The result goes to a scratch file in the same folder that
// takes the file's place only once it is complete.

#include <stdexcept>
#include <string>
#include <string_view>

namespace qn::coder {

// The state of the current run, set by the run before any worker is called.
extern std::string Password;      // lengthened to at least 7 bytes
extern std::string TempFileName;  // the scratch file's name, without folder

inline constexpr std::string_view CryptMarker = "~Tarnivo3~CodedFile~";
static_assert(CryptMarker.size() == 20);

inline constexpr std::string_view ScratchName = "$$##%%&&.qqq";

// Stops the whole run; names the file concerned and the system's reason.
class InOutError : public std::runtime_error {
 public:
  InOutError(std::string fileName, int errorCode);
  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }
  int ErrorCode() const { return errorCode_; }

 private:
  std::string fileName_;
  std::string reason_;
  int errorCode_;
};

// Enciphers the file under Password; an empty or already coded file is left
// as it is. Throws InOutError; the file then keeps its content.
void CodeFile(const std::string& fileName);

// Deciphers a coded file under Password; a file without the marker is left
// as it is. Throws InOutError; the file then keeps its content.
void CipherFile(const std::string& fileName);

}  // namespace qn::coder
