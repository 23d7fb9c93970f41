// The file in memory and a target replaced whole from it.

#include "platform/MemoryFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/FileReplacement.h"
#include "support/TempDir.h"

namespace qn {
namespace {

bool WriteUnder(const std::string& name, const std::string& bytes) {
  std::FILE* out = std::fopen(name.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

TEST(MemoryFile, GivesBackWhatWasWrittenUnderItsName) {
  MemoryFile file;
  ASSERT_EQ(file.Open(), 0);
  const std::string bytes = std::string("%PDF-1.4\n") + std::string(100000, 'x') + '\0' + "end";
  ASSERT_TRUE(WriteUnder(file.Name(), bytes)) << file.Name();
  std::string back = "stale";
  ASSERT_EQ(file.ReadAll(back), 0);
  EXPECT_EQ(back, bytes);
  // Written afresh, it holds only the new bytes.
  ASSERT_TRUE(WriteUnder(file.Name(), "short"));
  ASSERT_EQ(file.ReadAll(back), 0);
  EXPECT_EQ(back, "short");
}

ssize_t FullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// The target takes the whole of what was written, or stays as it was: a
// writer's own failure, the disk's or the name's, with its reason.
TEST(MemoryFile, ATargetIsReplacedWholeFromMemoryOrLeftAsItWas) {
  test::TempDir dir;
  dir.Write("old.pdf", "last week");
  const std::string content = "%PDF-1.4 " + std::string(70000, '.') + "%%EOF";
  auto writes = [&](const std::string& name) { return WriteUnder(name, content) ? "" : "cannot write"; };
  const struct {
    const char* name;
    const char* target;
    bool fullDisk;
    std::function<std::string(const std::string&)> write;
    const char* reason;
  } failures[] = {
      {"the writer fails", "old.pdf", false, [](const std::string&) { return "Printing failed"; },
       "Printing failed"},
      {"the disk is full", "old.pdf", true, writes, "No space left on device"},
      {"no such folder", "no/such.pdf", false, writes, "No such file or directory"},
  };
  for (const auto& c : failures) {
    if (c.fullDisk) SetWriteCallForTesting(FullDisk);
    const std::string reason = ReplaceFileThroughMemory(dir.File(c.target), c.write);
    SetWriteCallForTesting(nullptr);
    EXPECT_EQ(reason, c.reason) << c.name;
    EXPECT_EQ(dir.Read("old.pdf"), "last week") << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.name;
  }
  EXPECT_EQ(ReplaceFileThroughMemory(dir.File("old.pdf"), writes), "");
  EXPECT_EQ(dir.Read("old.pdf"), content);
}

}  // namespace
}  // namespace qn
