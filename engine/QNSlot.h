#pragma once
// The test of a slot number that comes from a caller, a global or a field.

#include <cstdint>

#include "engine/QNglobal.h"

namespace qn {

inline bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

}  // namespace qn
