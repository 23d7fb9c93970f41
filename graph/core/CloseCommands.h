#pragma once
// The graph window's close question: every modified slot is offered for
// saving as a binary file before the window may close.

#include <cstdint>
#include <functional>
#include <string>

namespace qn {

// " Channel " + caption + " is modified. Save as binary file? "
std::string ModifiedChannelQuestion(int32_t slot);

// Frees the extremum list, then asks for slot 0, 1, 2 that is modified:
// No goes on, Yes runs exportBinary(slot) (the binary export dialog for that
// slot) and goes on,
// Cancel stops asking. True when the window may close: no Yes, no Cancel.
bool GraphCloseQuery(const std::function<void(int32_t slot)>& exportBinary);

}  // namespace qn
