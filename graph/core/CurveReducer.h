#pragma once
// The channel curve, reduced per pixel column: each column keeps only the
// points that decide its pixels, so a long window draws as fast as a short
// one with the same pixels as drawing every sample.

#include <cstdint>

#include "engine/QNglobal.h"
#include "platform/Canvas.h"

namespace qn {

// The slot's samples of t1..t2 in its curve style, in copy mode. f4 and f5
// are the working cursors (not used while the percent mode is off).
void DrawChannelCurve(int32_t w, int32_t h, TColor color, Canvas& image, int32_t slot, double lo, double hi,
                      double t1, double t2, double f4, double f5);

// The drawing step of DrawSectionCurve: every sample of s1..s2, no thinning.
void DrawCurveRange(int32_t w, int32_t h, TColor color, Canvas& image, PenMode penMode, int32_t srcSlot,
                    double lo, double hi, double f1, double f2, double f4, double s1, double s2);

}  // namespace qn
