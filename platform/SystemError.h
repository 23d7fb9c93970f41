#pragma once
// The operating system's own words for a failure, as the I/O error boxes
// show them after the file's name.

#include <string>

namespace qn {

// Added by the writers to an errno-style code when the failure left more
// behind than the code alone says.
// The new content took the file's place, but the folder's flush failed.
inline constexpr int kNotYetOnDisk = 1 << 16;
// An appended record that could not be cut back out again.
inline constexpr int kRecordMayStay = 1 << 17;

// The system's own code of such a code.
inline int SystemCode(int err) { return err & ~(kNotYetOnDisk | kRecordMayStay); }

// The reason for an errno-style code, with what the writers added to it
// said after it; 0, a failure that came without a code of its own, reads as
// an I/O error.
std::string ErrnoText(int err);

}  // namespace qn
