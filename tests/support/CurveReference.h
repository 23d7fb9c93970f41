#pragma once
// The channel curve drawn sample by sample, straight from the rules: the
// reference that the program's column-reducing walk must equal pixel for
// pixel (tests) and beat by far (benchmark).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "graph/core/QNGrWnd.h"
#include "platform/Canvas.h"
#include "platform/Numeric.h"

namespace qn::test {

inline int32_t Sat(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

inline void RefBox(Canvas& c, int32_t x, int32_t y, int32_t r) {
  const int64_t l = int64_t(x) - r, t = int64_t(y) - r, rr = int64_t(x) + r, b = int64_t(y) + r;
  if (rr <= 0 || b <= 0 || l >= c.Width() || t >= c.Height()) return;  // nothing of it on the canvas
  c.Ellipse(int(l), int(t), int(rr), int(b));
}

// A mark of radius r: at one pixel per logical pixel the canvas's ellipse;
// else the whole ellipse in the pen, then the one a logical pixel smaller in
// the brush, so the outline is a logical pixel thick.
inline void RefEllipse(Canvas& c, int32_t x, int32_t y, int32_t r) {
  const int32_t ring = std::max(1, c.Scaled(1));
  if (ring == 1) return RefBox(c, x, y, r);
  const Pen pen = c.pen;
  const Brush brush = c.brush;
  if (pen.style != PenStyle::Clear) {
    c.brush = Brush{pen.color, false};
    RefBox(c, x, y, r);
  }
  if (!brush.clear && r > ring) {
    c.pen = Pen{brush.color, PenMode::Copy, PenStyle::Solid, 1};
    c.brush = brush;
    RefBox(c, x, y, r - ring);
  }
  c.pen = pen;
  c.brush = brush;
}

// One sample by the style table. Dots have a radius of one logical pixel,
// points of two, in whole pixels of the canvas.
inline void RefPoint(Canvas& c, int32_t gr, int32_t x, int32_t s, int32_t off, int32_t h) {
  const int64_t d = int64_t(s) - off;
  const int32_t dot = std::max(1, c.Scaled(1)), point = std::max(1, c.Scaled(2));
  const int32_t up = ClampPixel(Sat(h - d)), down = ClampPixel(Sat(d));
  const int32_t zeroUp = ClampPixel(Sat(int64_t(h) + off)), zeroDown = ClampPixel(Sat(-int64_t(off)));
  switch (gr) {
    case 0:
    case 1: c.LineTo(x, up); break;
    case -1: c.LineTo(x, down); break;
    case 2: c.MoveTo(x, zeroUp), c.LineTo(x, up); break;
    case -2: c.MoveTo(x, zeroDown), c.LineTo(x, down); break;
    case 3: RefEllipse(c, x, up, dot); break;
    case -3: RefEllipse(c, x, down, dot); break;
    case 4: RefEllipse(c, x, up, point); break;
    case -4: RefEllipse(c, x, down, point); break;
    case 6: c.LineTo(up, x); break;
    case 7: c.LineTo(Sat(d), x); break;
    case 8:
    case 9: c.MoveTo(zeroUp, x), c.LineTo(up, x); break;
    default: break;
  }
}

// The curve sample by sample, as the rules read: every sample of a short
// window, in a long one every sample but those repeating both the last drawn
// column and scaled value; the walk starts at the first stored sample (the
// pen on it, nothing over the leading pad) and ends at the last, and a
// difference starts at its first sample that has a predecessor.
inline void ReferenceCurve(int32_t w, int32_t h, TColor color, Canvas& c, int32_t slot, double lo, double hi,
                           double t1, double t2) {
  const FDRType& rec = SlotRecs[slot];
  const int32_t r = rec.SampRate;
  if (r <= 0 || !(t2 - t1 >= 1.0) || hi == lo) return;
  const bool longWindow = t2 - t1 > 6000;
  const bool difference = rec.Derivation == 1;
  const int64_t lastStored = int64_t(rec.DataCnt) - 1;
  int64_t wIndex = Round(t1 / r);
  int64_t first = Trunc(t1 / r);
  double t = std::trunc(t1 / r) * r;
  const int64_t pad = std::max(rec.CorrSmpDelay, 0);
  const bool padShown = pad > 0 && first < pad;
  if (difference && wIndex == 0) wIndex = 1;
  if (difference && first == 0) {
    first = 1;
    t += r;
  }
  if (padShown) {
    first = pad;
    t = double(first) * r;
  }
  if (wIndex < pad) wIndex = pad;
  if (first > lastStored) return;
  if (wIndex > lastStored) wIndex = lastStored;
  const int64_t last = std::min<int64_t>(int64_t(Trunc(t2 / r)) + 1, lastStored);
  int32_t err = 0;
  const double w0 = SampleValue(int32_t(wIndex), slot, err);
  if (err == -2) return;
  const Brush saved = c.brush;
  const double xs = w / (t2 - t1), ys = h / (hi - lo);
  const int32_t off = Round(lo * ys);
  int64_t y0 = Round((w0 - lo) * ys);
  if (rec.GrRepr > 0) y0 = h - y0;
  c.MoveTo(padShown ? Trunc((t - t1) * xs) : 0, ClampPixel(Sat(y0)));
  c.pen.color = color;
  c.pen.mode = PenMode::Copy;
  c.brush = Brush{clBlack, false};
  int32_t lastX = 0;
  int32_t lastS = Round(ys * SampleValue(int32_t(first - 1), slot, err));
  for (int64_t i = first; i <= last; ++i, t += r) {
    const double v = SampleValue(int32_t(i), slot, err);
    if (err == -2) break;
    if (err != 0) continue;
    const int32_t x = Trunc((t - t1) * xs);
    const int32_t s = Round(v * ys);
    if (longWindow && x <= lastX && s == lastS) continue;
    lastX = x;
    lastS = s;
    RefPoint(c, rec.GrRepr, x, s, off, h);
  }
  c.brush = saved;
}

}  // namespace qn::test
