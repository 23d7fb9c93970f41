#pragma once
// A hint for big blocks that are about to be filled: where the system can,
// it backs them with large pages, which take far fewer page faults to fill.

#include <cstddef>

namespace qn {

// Nothing changes in the block's contents; where there is no such hint, or
// the block holds no whole large page, nothing happens.
void PreferLargePages(void* p, size_t bytes);

}  // namespace qn
