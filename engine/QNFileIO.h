#pragma once
// What the channel-file loaders share: the binary file's marks, the sniffer,
// a file opened for reading and the opening steps of a slot's file, the
// check of a slot's scaling, and the state of this Start that the binary
// loader reads and both loaders set. Each loader builds on these, neither on
// the other.

#include <cstdint>
#include <string>

#include "engine/QNglobal.h"

namespace qn {

// The first line of a binary channel file that carries a header contains this.
inline constexpr char kHeaderMarker[] = "QN file info";
inline constexpr int32_t kHeaderSize = 720;

// A scaling that cannot show every raw sample as a finite value: the loaders
// refuse the file with it, the binary export the channel.
inline constexpr char kRangeTooLarge[] = " Range of values too large";

// What SniffDataFile makes of a file's content.
enum SniffKind : int32_t { kSniffText = 0, kSniffTooSmall = 1, kSniffBinary = 2 };

// False (after "   Can't open : " + name) when the file cannot be opened.
// header: the first line holds the marker; kind: 0 text, 1 too small to tell,
// 2 binary, from one block of at most 1024 bytes beyond the header.
bool SniffDataFile(const std::string& name, bool& header, int32_t& kind);

namespace fload {

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens a regular file for reading; errno tells why not.
  bool Open(const std::string& name);
  int fd() const { return fd_; }
  int64_t size() const { return size_; }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

// Whether the first line (the bytes before the first CR or LF) holds
// kHeaderMarker, into marker. False on a read error (errno).
bool FirstLineHasMarker(int fd, bool& marker);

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

// Slot 0 was loaded from its file during this Start: only then may a slot to
// create take its length from it.
void SetSlot0Loaded(bool loaded);
bool Slot0Loaded();

}  // namespace fload
}  // namespace qn
