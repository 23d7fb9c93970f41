#pragma once
// What the processing units share: their messages, the slot checks, moves of
// raw samples within a slot, and a window of shown values for walks that look
// back and ahead a little.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNSlot.h"
#include "engine/QNglobal.h"

namespace qn::proc {

inline constexpr const char* kErrPolyPage = "ErrPoly.rtf";
inline constexpr const char* kCapacityMsg = "Not enough capacity for this operation.";
inline constexpr const char* kIntervalMsg = "Command rejected. Sampl. int. too small.";
inline constexpr const char* kFactorMsg = "Command rejected. Invalid factor.";
inline constexpr const char* kNoChannelMsg = "Error. One of the channels does not exist";

inline bool SlotUsable(int32_t slot) { return ValidSlot(slot) && SlotRecs[slot].SampRate > 0; }

// Nearest integer, halves to even, for |x| < 2^51: the same as nearbyint in
// the default rounding mode, without a library call in the hot loops.
inline double RoundSmall(double x) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  return (x + kShift) - kShift;
}

inline uint16_t ClampRaw(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535)); }

constexpr int64_t kRunChunk = 1 << 16;

// raw[to + k] := raw[from + k] for k = 0 .. count - 1, as if through a buffer
// (which the element-wise walk in the direction of the move gives too).
void MoveRaws(int32_t slot, int64_t from, int64_t to, int64_t count);

// The slot's first and last stored sample (the leading pad and what lies
// beyond the end are no data); first > last for a slot without samples.
int64_t FirstStored(int32_t slot);
int64_t LastStored(int32_t slot);

// Shown values for walks that look back and ahead a little: a window read
// from the store at a time. Indices outside the stored samples read the
// nearest stored one, so a window at either end of the recording sees its
// level, not the pad's raw 0. span: how far apart the indices of one step of
// the walk may lie.
class ValueWindow {
 public:
  ValueWindow(int32_t slot, int64_t span)
      : slot_(slot),
        first_(FirstStored(slot)),
        last_(LastStored(slot)),
        span_(span + 8),
        size_(std::max<int64_t>(1 << 15, 4 * span + 64)) {}

  // The buffer holds stored samples only, so a hit needs no clamping.
  double operator()(int64_t i) {
    const uint64_t off = static_cast<uint64_t>(i - base_);
    if (off < buf_.size()) return buf_[off];
    return Outside(i);
  }

  // The samples lo .. hi were rewritten: read them again, and the one after
  // (a difference channel's value depends on the sample before it).
  void Reread(int64_t lo, int64_t hi) {
    const int64_t a = std::max(lo, base_);
    const int64_t b = std::min(hi + 1, base_ + static_cast<int64_t>(buf_.size()) - 1);
    if (a > b) return;
    SampleValues(slot_, static_cast<int32_t>(a), static_cast<int32_t>(b - a + 1), buf_.data() + (a - base_));
  }

 private:
  double Outside(int64_t i) {
    if (first_ > last_) return 0.0;
    i = std::clamp(i, first_, last_);
    const uint64_t off = static_cast<uint64_t>(i - base_);
    if (off < buf_.size()) return buf_[off];
    return Refill(i);
  }

  double Refill(int64_t i) {
    // Walking forward, keep what the step still looks back at; else start here.
    base_ = std::max(i >= base_ ? i - span_ : i - 8, first_);
    const int64_t n = std::max(i - base_ + 1, std::min(size_, last_ - base_ + 1));
    buf_.resize(static_cast<size_t>(n));
    SampleValues(slot_, static_cast<int32_t>(base_), static_cast<int32_t>(n), buf_.data());
    return buf_[static_cast<size_t>(i - base_)];
  }

  int32_t slot_;
  int64_t first_;
  int64_t last_;
  int64_t span_;
  int64_t size_;
  int64_t base_ = 0;
  std::vector<double> buf_;
};

// Raw samples with the same rule at the ends as ValueWindow.
uint16_t RawHeld(int32_t slot, int64_t i);
// GetRawSamples of first .. first + n - 1 by that rule.
void GetRawSamplesHeld(int32_t slot, int64_t first, int64_t n, uint16_t* out);

// r[a + k] := Round(r[a] + k * (r[b] - r[a]) / (b - a)) for a < a + k < b.
void BridgeLine(int32_t slot, int64_t a, int64_t b);

// A shown value that is not a linear image of the raw sample (an active
// polynomial, difference mode) cannot be edited through it: refused with the
// help page.
bool RefuseValueEdit(int32_t slot);

}  // namespace qn::proc
