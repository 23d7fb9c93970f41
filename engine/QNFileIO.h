#pragma once
// What the channel-file loaders share: a file opened for reading, their
// opening steps, the check of a slot's scaling, and the state of this Start
// that the binary loader reads and the text loader sets.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/QNglobal.h"
#include "platform/SystemError.h"

namespace qn::fload {

class File {
 public:
  File() = default;
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens a regular file for reading; errno tells why not.
  bool Open(const std::string& name) {
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      ::close(fd_);
      fd_ = -1;
      errno = e;
      return false;
    }
    size_ = st.st_size;
    return true;
  }
  int fd() const { return fd_; }
  int64_t size() const { return size_; }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// Sniffs the file of a slot to load and opens it into f. False when it
// cannot be opened (after its message; the slot is then absent) or when its
// content looks like doubtfulKind and the user cancels the question: the
// file name without its path followed by question.
bool OpenChannelFile(const std::string& name, int32_t slot, int32_t doubtfulKind, const char* question,
                     File& f, bool& header);

// Gain and offset from the slot's LowRng/HighRng (SetScalingFromRange).
void ScaleFromRange(FDRType& r);

// Whether gain and offset show every raw sample as a finite value and turn
// every such value back into a raw sample.
bool ScalingUsable(const FDRType& r);

// The fields a refused scaling must not leave changed.
struct Calibration {
  double LowRng, HighRng, CoeffA, CoeffB, CoeffC, Min, Max, yOffset;
  char KindEqu;

  static Calibration Of(const FDRType& r) {
    return {r.LowRng, r.HighRng, r.CoeffA, r.CoeffB, r.CoeffC, r.Min, r.Max, r.yOffset, r.KindEqu};
  }
  void Restore(FDRType& r) const {
    r.LowRng = LowRng, r.HighRng = HighRng, r.CoeffA = CoeffA, r.CoeffB = CoeffB, r.CoeffC = CoeffC;
    r.Min = Min, r.Max = Max, r.yOffset = yOffset, r.KindEqu = KindEqu;
  }
};

// True, after kRangeTooLarge, when the slot's scaling is not usable: an
// infinite gain would stay in the slot and its setup file, so the slot gets
// back the calibration before, or shows raw values when that is no better.
bool RefuseUnusableScaling(FDRType& r, const Calibration& before);

// Slot 0 was loaded from its file during this Start.
void SetSlot0Loaded(bool loaded);

}  // namespace qn::fload
