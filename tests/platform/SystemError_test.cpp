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

}  // namespace
}  // namespace qn
