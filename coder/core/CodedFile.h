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

// The reason given when another run holds the scratch file.
inline constexpr std::string_view ScratchInUse = "Another Code or Cipher run is at work in its folder";

// Stops the whole run; names the user's file (never the scratch file) and
// the system's reason.
class InOutError : public std::runtime_error {
 public:
  InOutError(std::string fileName, int errorCode);
  InOutError(std::string fileName, int errorCode, std::string reason);
  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }
  int ErrorCode() const { return errorCode_; }

 private:
  std::string fileName_;
  std::string reason_;
  int errorCode_;
};

// Enciphers the file under Password; an empty or already coded file, and the
// scratch file itself, are left as they are. Throws InOutError; the file then
// keeps its content, except where only the folder's flush after the new
// content took its place failed (the reason says so). A scratch file that
// another run holds stops the run; one left behind by a run that was stopped
// is replaced.
void CodeFile(const std::string& fileName);

// Deciphers a coded file under Password; a file without the marker, and the
// scratch file itself, are left as they are. Throws InOutError as CodeFile.
void CipherFile(const std::string& fileName);

// False only when the file can be read and does not begin with the marker.
bool MayBeCoded(const std::string& fileName);

}  // namespace qn::coder
