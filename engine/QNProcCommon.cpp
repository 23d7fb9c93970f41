#include "engine/QNProcCommon.h"

#include "engine/QNanaLib.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn::proc {

void MoveRaws(int32_t slot, int64_t from, int64_t to, int64_t count) {
  if (count <= 0 || from == to) return;
  static std::vector<uint16_t> buf(
      static_cast<size_t>(kRunChunk));  // the clock drift moves many short blocks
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

uint16_t RawHeld(int32_t slot, int64_t i) {
  const int64_t last = static_cast<int64_t>(SlotRecs[slot].DataCnt) - 1;
  if (i > last) i = last;
  if (i < 0) return 0;
  return GetRawSample(static_cast<int32_t>(i), slot);
}

void BridgeLine(int32_t slot, int64_t a, int64_t b) {
  const double ra = RawHeld(slot, a);
  const double rb = RawHeld(slot, b);
  const double span = static_cast<double>(b - a);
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

bool ReadReal(const std::string& text, double& x) {
  if (StrToFloat(text, x, DecimalSeparator)) return true;
  ui().ConversionError(text, false);
  return false;
}

}  // namespace qn::proc
