#pragma once
// The operating system's own words for a failure, as the I/O error boxes
// show them after the file's name.

#include <string>

namespace qn {

// The reason for an errno-style code; 0, a failure that came without a
// code of its own, reads as an I/O error.
std::string ErrnoText(int err);

}  // namespace qn
