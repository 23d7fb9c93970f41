#pragma once
// The working-section arithmetic behind the Process and Filter menus'
// value edits and the ramp dialog.

#include <cstdint>

#include "engine/QNglobal.h"

namespace qn {

// ---- Working-section arithmetic --------------------------------------------

// Operation codes of WorkSectionOp.
enum WorkSectionOpCode : int32_t {
  wsDelZero = 4,  // values below 0 raised to 0
  wsDelete = 6,   // points F4 .. F5 - 1 removed
  wsAdd = 8,
  wsDivide = 9,
  wsMultiply = 10,
  wsRampOffset = 11,  // a ramp from 0 to value
  wsEqualize = 12,    // a ramp that gives F4 and F5 the same value
  wsSetConstant = 13,
  wsSine = 14,
  wsCosine = 15,
  wsInsert = 26,  // copies of the F4 sample inserted after it
};

// Anchor of the ramp codes: where the ramp is zero.
constexpr int32_t kRampZeroAtF4 = 1;
constexpr int32_t kRampZeroAtF5 = 2;

// Changes the samples between sectionStart and sectionEnd (ms) of the slot,
// asking its own numbers. value: the ramp size of code 11, else 0. An
// insertion count is rounded (halves to even); one below 0 is refused with
// kIllegalValue.
void WorkSectionOp(int32_t op, int32_t anchor, int32_t slot, double sectionStart, double sectionEnd,
                   double value);

}  // namespace qn
