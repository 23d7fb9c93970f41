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

// At the canvas's pixel ratio: each point an ellipse in a box of two
// logical pixels, every pixel of it in the point's colour; the zero axes one
// logical pixel wide.
inline void ReferenceCloud(int32_t w, int32_t h, Canvas& c, int32_t xSlot, int32_t ySlot, double ta,
                           double tb, double xLo, double xHi, double yLo, double yHi, int32_t switchSlot,
                           double threshold, TColor color1, TColor color2) {
  c.pen.color = clBlack;
  const int64_t box = std::max(1, c.Scaled(2));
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
    const int64_t l = px - ox - box / 2, t = h - py + oy - box / 2;
    if (l + box <= 0 || t + box <= 0 || l >= c.Width() || t >= c.Height()) continue;
    for (int64_t y = t; y < t + box; ++y)
      for (int64_t x = l; x < l + box; ++x) {
        const double u = (x - l + 0.5) / (box / 2.0) - 1, v = (y - t + 0.5) / (box / 2.0) - 1;
        if (u * u + v * v <= 1.0) c.PlotPixel(int(x), int(y));
      }
  }
  c.pen.width = c.Scaled(1);
  c.MoveTo(0, Sat(h + oy));
  c.LineTo(w, Sat(h + oy));
  c.MoveTo(Sat(-ox), 0);
  c.LineTo(Sat(-ox), h);
}

}  // namespace qn::test
