#pragma once
// The channel-against-channel cloud drawn sample by sample through the value
// reader, straight from the rules: the reference the program's chunked walk
// must equal pixel for pixel.

#include <algorithm>
#include <cstdint>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "platform/Canvas.h"
#include "platform/Numeric.h"
#include "support/CurveReference.h"

namespace qn::test {

inline void ReferenceCloud(int32_t w, int32_t h, Canvas& c, int32_t xSlot, int32_t ySlot, double ta,
                           double tb, double xLo, double xHi, double yLo, double yHi, int32_t switchSlot,
                           double threshold, TColor color1, TColor color2) {
  c.pen.color = clBlack;
  const double xs = w / (xHi - xLo), ys = h / (yHi - yLo);
  const int64_t ox = Round64(xLo * xs), oy = Round64(yLo * ys);
  const int32_t r = Round(SlotRecs[xSlot].SampRate);
  // The walk starts at the first stored sample of both channels and ends at
  // the last stored sample of either; the switch channel holds its first
  // sample in its leading pad and its last beyond its own end.
  const int64_t first = std::max(SlotRecs[xSlot].CorrSmpDelay, SlotRecs[ySlot].CorrSmpDelay);
  const int64_t last = std::min(SlotRecs[xSlot].DataCnt, SlotRecs[ySlot].DataCnt) - 1;
  const int64_t switchFirst = SlotRecs[switchSlot].CorrSmpDelay;
  const int64_t switchLast = SlotRecs[switchSlot].DataCnt - 1;
  for (int64_t i = std::max<int64_t>({0, Trunc(ta / r), first});
       i <= std::min<int64_t>(Trunc(tb / r) + 1, last); ++i) {
    int32_t e = 0;
    const double vx = SampleValue(int32_t(i), xSlot, e), vy = SampleValue(int32_t(i), ySlot, e);
    const double vs = SampleValue(int32_t(std::min(std::max(i, switchFirst), switchLast)), switchSlot, e);
    c.pen.color = vs > threshold ? color1 : color2;
    const int64_t px = Round64(vx * xs), py = Round64(vy * ys);
    const int64_t l = px - ox - 1, t = h - py + oy - 1;
    if (l + 2 <= 0 || t + 2 <= 0 || l >= c.Width() || t >= c.Height()) continue;
    c.Ellipse(int(l), int(t), int(l + 2), int(t + 2));
  }
  c.MoveTo(0, Sat(h + oy));
  c.LineTo(w, Sat(h + oy));
  c.MoveTo(Sat(-ox), 0);
  c.LineTo(Sat(-ox), h);
}

}  // namespace qn::test
