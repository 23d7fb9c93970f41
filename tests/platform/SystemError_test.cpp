// The system's reason as the I/O error boxes show it.

#include "platform/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qn {
namespace {

TEST(ErrnoText, TheSystemsWordsAndNeverSuccessForAFailure) {
  EXPECT_EQ(ErrnoText(ENOSPC), "No space left on device");
  EXPECT_EQ(ErrnoText(EACCES), "Permission denied");
  // A failure that brought no code of its own must not read "Success".
  EXPECT_EQ(ErrnoText(0), "Input/output error");
}

// What a writer adds to the system's reason comes after it, in the same box.
TEST(ErrnoText, WhatTheWritersAddIsSaidAfterTheReason) {
  EXPECT_EQ(ErrnoText(EIO | kNotYetOnDisk), "Input/output error (written, not yet safely on disk)");
  EXPECT_EQ(ErrnoText(ENOSPC | kRecordMayStay), "No space left on device (the record may be in the file)");
  EXPECT_EQ(SystemCode(ENOSPC | kRecordMayStay | kNotYetOnDisk), ENOSPC);
}

}  // namespace
}  // namespace qn
