/*
 * Moves raw samples within one slot, reads them with the slot's edges held, draws straight lines
 * between two raws, and refuses value edits that cannot be mapped back to raws. RawHeld and
 * GetRawSamplesHeld read any index outside the slot's StoredRange as the nearest stored sample.
 * BridgeLine takes its two end levels through RawHeld.
 */
#include "engine/QNProcCommon.h"

#include "engine/QNanaLib.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn::proc {

void MoveRaws(int32_t slot, int64_t from, int64_t to, int64_t count) {
  if (count <= 0 || from == to) return;
  static std::vector<uint16_t> buf(
      static_cast<size_t>(kRunChunk));  // the clock drift moves many short blocks
  // A move to lower indices walks upward and a move to higher indices walks downward, chunk by
  // chunk, so each source chunk is read before an overlapping write can reach it.
  if (to < from) {
    for (int64_t k = 0; k < count; k += kRunChunk) {
      const int64_t n = std::min(kRunChunk, count - k);
      GetRawSamples(slot, from + k, n, buf.data());
      SetRawSamples(slot, to + k, n, buf.data());
    }
  } else {
    for (int64_t k = count; k > 0; k -= kRunChunk) {
      const int64_t n = std::min(kRunChunk, k);
      GetRawSamples(slot, from + k - n, n, buf.data());
      SetRawSamples(slot, to + k - n, n, buf.data());
    }
  }
}

int64_t FirstStored(int32_t slot) { return StoredRange(slot).first; }
int64_t LastStored(int32_t slot) { return StoredRange(slot).last; }

uint16_t RawHeld(int32_t slot, int64_t i) {
  const StoredSpan s = StoredRange(slot);
  if (s.empty()) return 0;
  // Example: with samples 10..99 stored, i = 3 reads sample 10 and i = 120 reads sample 99.
  i = std::clamp<int64_t>(i, s.first, s.last);
  return GetRawSample(static_cast<int32_t>(i), slot);
}

void GetRawSamplesHeld(int32_t slot, int64_t first, int64_t n, uint16_t* out) {
  if (n <= 0) return;
  GetRawSamples(slot, first, n, out);
  const StoredSpan s = StoredRange(slot);
  if (s.empty()) return;
  const int64_t end = first + n;  // exclusive
  // Example: stored from 10, first = 5, n = 10: out[0..4] take sample 10, and out[5..9] keep what
  // GetRawSamples read.
  if (first < s.first) {
    const uint16_t edge = GetRawSample(s.first, slot);
    std::fill(out, out + (std::min(end, static_cast<int64_t>(s.first)) - first), edge);
  }
  if (end - 1 > s.last) {
    const uint16_t edge = GetRawSample(s.last, slot);
    std::fill(out + (std::max(first, static_cast<int64_t>(s.last) + 1) - first), out + n, edge);
  }
}

void BridgeLine(int32_t slot, int64_t a, int64_t b) {
  const double ra = RawHeld(slot, a);
  const double rb = RawHeld(slot, b);
  const double span = static_cast<double>(b - a);
  // Only the points strictly between a and b change, so when b <= a + 1 nothing is written and the
  // zero span is never divided by.
  for (int64_t k = 1; a + k < b; ++k)
    SetRawSample(static_cast<int32_t>(a + k), RoundToRaw(ra + static_cast<double>(k) * (rb - ra) / span),
                 slot);
}

bool RefuseValueEdit(int32_t slot) {
  const FDRType& r = SlotRecs[slot];
  if ((r.bApplyPolynom == 1 && PolynomActive(slot)) || r.Derivation == 1) {
    ui().ShowHelpPage(kErrPolyPage);
    return true;
  }
  return false;
}

}  // namespace qn::proc
