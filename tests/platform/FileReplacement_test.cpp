// Replacing a file whole: what may be replaced, the mode the new file gets,
// links written through, and no passing file left behind, with and without
// unnamed files.

#include "platform/FileReplacement.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

mode_t ModeOf(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The passing files of the replacement in folder.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& f : fs::directory_iterator(folder))
    if (f.path().filename().string().rfind(".qn", 0) == 0) found.push_back(f.path().filename().string());
  return found;
}

// Runs every case once with unnamed files and once named from the start.
class FileReplacementTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetUnnamedFilesForTesting(GetParam()); }
  void TearDown() override {
    SetUnnamedFilesForTesting(true);
    SetWriteCallForTesting(nullptr);
  }
  TempDir dir;
};

TEST_P(FileReplacementTest, ReplacedFileKeepsItsModeNewFileGetsTheOneAsked) {
  dir.Write("old.txt", "old");
  ::chmod(dir.File("old.txt").c_str(), 0600);
  EXPECT_EQ(ReplaceFile(dir.File("old.txt"), "new", 0644), 0);
  EXPECT_EQ(dir.Read("old.txt"), "new");
  EXPECT_EQ(ModeOf(dir.File("old.txt")), 0600u);
  EXPECT_EQ(ReplaceFile(dir.File("fresh.txt"), "fresh", 0640), 0);
  EXPECT_EQ(dir.Read("fresh.txt"), "fresh");
  EXPECT_EQ(ModeOf(dir.File("fresh.txt")), 0640u);
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

TEST_P(FileReplacementTest, RefusesWhatMayNotBeReplacedWithTheSystemsReason) {
  fs::create_directory(dir.path() / "folder");
  fs::create_directory(dir.path() / "locked");
  fs::create_symlink("loop2", dir.path() / "loop1");
  fs::create_symlink("loop1", dir.path() / "loop2");
  dir.Write("ro.txt", "keep");
  ::chmod(dir.File("ro.txt").c_str(), 0444);
  ::chmod(dir.File("locked").c_str(), 0555);
  const struct {
    const char* name;
    const char* target;
    int err;
  } cases[] = {
      {"a read-only file, also for root", "ro.txt", EACCES},
      {"a new file in a read-only folder", "locked/new.txt", EACCES},
      {"a folder at the name", "folder", EISDIR},
      {"links that go round", "loop1", ELOOP},
      {"a missing folder", "missing/new.txt", ENOENT},
      {"a file used as a folder", "ro.txt/new.txt", ENOTDIR},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceFile(dir.File(c.target), "new", 0644), c.err) << c.name;
  ::chmod(dir.File("locked").c_str(), 0755);
  EXPECT_EQ(dir.Read("ro.txt"), "keep");
  EXPECT_EQ(ModeOf(dir.File("ro.txt")), 0444u);
  EXPECT_TRUE(fs::is_empty(dir.path() / "locked"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "loop1"));
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

TEST_P(FileReplacementTest, LinksAreWrittenThroughAlsoDanglingOnes) {
  fs::create_directory(dir.path() / "real");
  dir.Write("real/old.txt", "old");
  ::chmod(dir.File("real/old.txt").c_str(), 0600);
  fs::create_symlink("real/old.txt", dir.path() / "link");
  fs::create_symlink("real/none.txt", dir.path() / "dangling");
  EXPECT_EQ(ReplaceFile(dir.File("link"), "new", 0644), 0);
  EXPECT_EQ(ReplaceFile(dir.File("dangling"), "made", 0644), 0);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
  EXPECT_EQ(dir.Read("real/old.txt"), "new");
  EXPECT_EQ(ModeOf(dir.File("real/old.txt")), 0600u);
  EXPECT_EQ(dir.Read("real/none.txt"), "made");
  EXPECT_TRUE(Leftovers(dir.path() / "real").empty());
}

ssize_t FailingWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_P(FileReplacementTest, AFailedOrAbandonedWriteLeavesTheOldFileAndNothingElse) {
  dir.Write("t.txt", "old");
  {
    FileReplacement file;
    ASSERT_EQ(file.Open(dir.File("t.txt"), 0644), 0);
    ASSERT_EQ(file.Write(std::string(1000, 'x')), 0);
    // Only a file that has a name from the start shows in the folder.
    EXPECT_EQ(Leftovers(dir.path()).size(), GetParam() ? 0u : 1u);
  }
  EXPECT_TRUE(Leftovers(dir.path()).empty()) << "abandoned";
  SetWriteCallForTesting(FailingWrite);
  EXPECT_EQ(ReplaceFile(dir.File("t.txt"), "new", 0644), ENOSPC);
  SetWriteCallForTesting(nullptr);
  EXPECT_TRUE(Leftovers(dir.path()).empty()) << "failed";
  EXPECT_EQ(dir.Read("t.txt"), "old");
}

INSTANTIATE_TEST_SUITE_P(UnnamedOrNamed, FileReplacementTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "NamedFromTheStart"; });

// A process killed halfway through a replacement leaves the target as it
// was and no passing file.
TEST(FileReplacementKill, KilledWhileWritingLeavesNoPassingFile) {
  TempDir dir;
  dir.Write("t.bin", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileReplacement file;
    if (file.Open(dir.File("t.bin"), 0644) == 0) (void)file.Write(std::string(size_t{1} << 20, 'x'));
    ::kill(::getpid(), SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(dir.Read("t.bin"), "old");
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

}  // namespace
}  // namespace qn
