#pragma once
// Canvases compared by their visible pixels row by row, whatever their row
// strides: a padded canvas against a wider one without padding.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/Canvas.h"

namespace qn::test {

// The first row whose leftmost `width` pixels differ, or -1.
inline int FirstDifferentRow(const Canvas& a, const Canvas& b, int width) {
  for (int y = 0; y < std::min(a.Height(), b.Height()); ++y) {
    const uint32_t* ra = a.Bits() + static_cast<size_t>(y) * a.Stride();
    const uint32_t* rb = b.Bits() + static_cast<size_t>(y) * b.Stride();
    if (!std::equal(ra, ra + width, rb)) return y;
  }
  return -1;
}

// The pixels past each row's end hold what a fresh canvas holds there.
inline bool PaddingUntouched(const Canvas& c) {
  const Canvas fresh(c.Width(), c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = c.Width(); x < c.Stride(); ++x) {
      const size_t k = static_cast<size_t>(y) * c.Stride() + x;
      if (c.Buffer()[k] != fresh.Buffer()[k]) return false;
    }
  return true;
}

}  // namespace qn::test
