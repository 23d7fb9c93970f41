// Replacing a file whole: what may be replaced, the mode the new file gets,
// links written through, and no passing file left behind, with and without
// unnamed files.

#include "platform/FileReplacement.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SystemError.h"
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

// ---- stops, interruptions and failures at each system call ----------------------

// Where a child stops itself in the last steps of a replacement.
enum class Stop { AfterFlush, AfterLink, BeforeRename, AtClose };
Stop stopAt = Stop::AfterFlush;

void StopHere(Stop here) {
  if (stopAt == here) ::kill(::getpid(), SIGKILL);
}
int FsyncThenStop(int fd) {
  const int r = ::fsync(fd);
  StopHere(Stop::AfterFlush);
  return r;
}
int LinkThenStop(int fromDir, const char* from, int toDir, const char* to, int flags) {
  const int r = ::linkat(fromDir, from, toDir, to, flags);
  StopHere(Stop::AfterLink);
  return r;
}
int StopThenRename(const char* from, const char* to) {
  StopHere(Stop::BeforeRename);
  return std::rename(from, to);
}
int StopThenClose(int fd) {
  StopHere(Stop::AtClose);
  return ::close(fd);
}

// A process killed in the last steps of a replacement leaves the target
// whole, old or new, and nothing beside it but for two windows the system
// does not close: between naming an unnamed file and renaming it over an
// existing target, and, where files have a name from the start, at any time
// before the rename. What is left then is the whole new file.
TEST(FileReplacementKill, KilledWhileNamingOrClosingLeavesTheTargetWholeAndNoPassingFile) {
  const struct {
    const char* name;
    bool unnamed, existing;
    Stop stop;
    const char* target;  // what the target holds afterwards; null: no target
    bool leftover;       // a passing file holding the new content
  } cases[] = {
      {"unnamed, new target, after the flush", true, false, Stop::AfterFlush, nullptr, false},
      {"unnamed, new target, after the link", true, false, Stop::AfterLink, "new", false},
      {"unnamed, new target, at close", true, false, Stop::AtClose, "new", false},
      {"unnamed, old target, after the flush", true, true, Stop::AfterFlush, "old", false},
      {"unnamed, old target, after the link", true, true, Stop::AfterLink, "old", true},
      {"unnamed, old target, before the rename", true, true, Stop::BeforeRename, "old", true},
      {"unnamed, old target, at close", true, true, Stop::AtClose, "new", false},
      {"named, new target, after the flush", false, false, Stop::AfterFlush, nullptr, true},
      {"named, new target, at close", false, false, Stop::AtClose, "new", false},
      {"named, old target, before the rename", false, true, Stop::BeforeRename, "old", true},
      {"named, old target, at close", false, true, Stop::AtClose, "new", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.existing) dir.Write("t.bin", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetUnnamedFilesForTesting(c.unnamed);
      stopAt = c.stop;
      SystemCalls calls;
      calls.fsync = FsyncThenStop;
      calls.linkat = LinkThenStop;
      calls.rename = StopThenRename;
      calls.close = StopThenClose;
      SetSystemCallsForTesting(calls);
      (void)ReplaceFile(dir.File("t.bin"), "new", 0644);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << c.name << ": the child reached its stop";
    const bool there = fs::exists(dir.path() / "t.bin");
    EXPECT_EQ(there, c.target != nullptr) << c.name;
    if (there && c.target) {
      EXPECT_EQ(dir.Read("t.bin"), c.target) << c.name;
    }
    const std::vector<std::string> left = Leftovers(dir.path());
    ASSERT_EQ(left.size(), c.leftover ? 1u : 0u) << c.name;
    if (c.leftover) {
      EXPECT_EQ(dir.Read(left[0]), "new") << c.name;
    }
  }
}

// Each call once interrupted before it does anything, as a signal would.
template <typename... Args>
struct Interrupted {
  static inline bool done = false;
  template <auto call>
  static auto Once(Args... args) {
    if (!done) {
      done = true;
      errno = EINTR;
      return static_cast<decltype(call(args...))>(-1);
    }
    return call(args...);
  }
};
// close lets the descriptor go even when it reports the interruption.
int CloseInterrupted(int fd) {
  ::close(fd);
  errno = EINTR;
  return -1;
}

TEST_P(FileReplacementTest, InterruptedCallsAreMadeAgainOrNeedNoRepeat) {
  Interrupted<int>::done = false;
  Interrupted<const char*, const char*>::done = false;
  Interrupted<int, const char*, int, const char*, int>::done = false;
  Interrupted<int, const void*, size_t>::done = false;
  SystemCalls calls;
  calls.fsync = Interrupted<int>::Once<::fsync>;
  calls.rename = Interrupted<const char*, const char*>::Once<std::rename>;
  calls.linkat = Interrupted<int, const char*, int, const char*, int>::Once<::linkat>;
  calls.write = Interrupted<int, const void*, size_t>::Once<::write>;
  calls.close = CloseInterrupted;
  SetSystemCallsForTesting(calls);
  dir.Write("old.txt", "old");
  EXPECT_EQ(ReplaceFile(dir.File("old.txt"), "new", 0644), 0) << "replaced";
  Interrupted<int>::done = false;
  EXPECT_EQ(ReplaceFile(dir.File("fresh.txt"), "fresh", 0644), 0) << "new";
  Interrupted<int>::done = false;
  EXPECT_EQ(AppendOrReplace(dir.File("old.txt"), true, "", "+record"), 0) << "appended";
  SetSystemCallsForTesting(SystemCalls{});
  EXPECT_EQ(dir.Read("old.txt"), "new+record");
  EXPECT_EQ(dir.Read("fresh.txt"), "fresh");
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

// A write that keeps taking nothing; a failure after many tries, so that a
// writer which would try for ever still comes to an end here.
int zeroWrites = 0;
ssize_t TakesNothing(int, const void*, size_t) {
  if (++zeroWrites > 1000) {
    errno = ENOSPC;
    return -1;
  }
  return 0;
}

TEST_P(FileReplacementTest, AWriteThatTakesNothingIsAFailure) {
  dir.Write("t.txt", "old");
  zeroWrites = 0;
  SetWriteCallForTesting(TakesNothing);
  EXPECT_EQ(ReplaceFile(dir.File("t.txt"), "new", 0644), EIO);
  const iovec piece{const_cast<char*>("new"), 3};
  FileReplacement file;
  ASSERT_EQ(file.Open(dir.File("t.txt"), 0644), 0);
  EXPECT_EQ(file.Write(std::span<const iovec>(&piece, 1)), EIO);
  EXPECT_EQ(AppendOrReplace(dir.File("t.txt"), true, "", "+record"), EIO);
  SetWriteCallForTesting(nullptr);
  EXPECT_EQ(dir.Read("t.txt"), "old");
}

// A close that fails after the bytes went through, as on a network folder.
int closeError = 0;
int CloseFailing(int fd) {
  ::close(fd);
  errno = closeError;
  return -1;
}

TEST_P(FileReplacementTest, AFailedCloseTakesTheAppendedRecordBackOut) {
  for (const int err : {EIO, ENOSPC}) {
    dir.Write("r.txt", "old");
    closeError = err;
    SystemCalls calls;
    calls.close = CloseFailing;
    SetSystemCallsForTesting(calls);
    EXPECT_EQ(AppendOrReplace(dir.File("r.txt"), true, "", "+record"), err);
    SetSystemCallsForTesting(SystemCalls{});
    EXPECT_EQ(dir.Read("r.txt"), "old") << "a retry must not write the record twice";
    EXPECT_EQ(AppendOrReplace(dir.File("r.txt"), true, "", "+record"), 0);
    EXPECT_EQ(dir.Read("r.txt"), "old+record");
  }
}

TEST_P(FileReplacementTest, OnlyRegularFilesAreWrittenOtherKindsAreRefusedAsTheSystemNamesIt) {
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
  std::vector<std::string> names = {"pipe"};
  // A device of its own, never one of the system's.
  if (::mknod(dir.File("device").c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0) names.push_back("device");
  for (const std::string& n : names) {
    const std::string name = dir.File(n);
    EXPECT_EQ(ReplaceFile(name, "new", 0644), EINVAL) << n;
    EXPECT_EQ(AppendOrReplace(name, true, "head", "record"), EINVAL) << n;
    EXPECT_EQ(AppendOrReplace(name, false, "head", "record"), EINVAL) << n;
    FileAppend append;
    EXPECT_EQ(append.Open(name), EINVAL) << n;
    struct stat st {};
    ASSERT_EQ(::lstat(name.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << n << " stays what it was";
  }
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

TEST_P(FileReplacementTest, AReplacedFileKeepsItsOwnerAndGroup) {
  dir.Write("theirs.txt", "old");
  if (::chown(dir.File("theirs.txt").c_str(), 4242, 4343) != 0)
    GTEST_SKIP() << "only root may give files away";
  ::chmod(dir.File("theirs.txt").c_str(), 0640);
  ASSERT_EQ(ReplaceFile(dir.File("theirs.txt"), "new", 0644), 0);
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("theirs.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Read("theirs.txt"), "new");
}

// The folder's flush after the new name, made to fail: every way of
// replacing a file, new or old, says that the file is written but not yet
// safely on disk, and the new content is in place.
int foldersFlushed = 0;
int FolderFlushFails(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ++foldersFlushed;
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

TEST_P(FileReplacementTest, AFailedFolderFlushSaysTheFileIsWrittenNotYetOnDisk) {
  struct Case {
    const char* what;
    bool existing;
    int (*write)(const std::string& name);
  } cases[] = {
      {"replaced", true, [](const std::string& n) { return ReplaceFile(n, "new", 0644); }},
      {"new", false, [](const std::string& n) { return ReplaceFile(n, "new", 0644); }},
      {"written anew for a record", true,
       [](const std::string& n) { return AppendOrReplace(n, false, "ne", "w"); }},
      {"new for a record", false, [](const std::string& n) { return AppendOrReplace(n, true, "ne", "w"); }},
      {"written in parts", true,
       [](const std::string& n) {
         FileReplacement file;
         int err = file.Open(n, 0644);
         if (!err) err = file.Write("ne");
         if (!err) err = file.Write("w");
         return err ? err : file.Commit();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.File("t.txt");
    fs::remove(name);
    if (c.existing) dir.Write("t.txt", "old");
    SystemCalls calls;
    calls.fsync = FolderFlushFails;
    SetSystemCallsForTesting(calls);
    foldersFlushed = 0;
    const int err = c.write(name);
    SetSystemCallsForTesting(SystemCalls{});
    EXPECT_EQ(foldersFlushed, 1);
    EXPECT_EQ(err, EIO | kNotYetOnDisk);
    EXPECT_EQ(ErrnoText(err), "Input/output error (written, not yet safely on disk)");
    EXPECT_EQ(dir.Read("t.txt"), "new");
    EXPECT_TRUE(Leftovers(dir.path()).empty());
  }
  // A record appended in place makes no new name.
  SystemCalls calls;
  calls.fsync = FolderFlushFails;
  SetSystemCallsForTesting(calls);
  foldersFlushed = 0;
  EXPECT_EQ(AppendOrReplace(dir.File("t.txt"), true, "", "+record"), 0);
  SetSystemCallsForTesting(SystemCalls{});
  EXPECT_EQ(foldersFlushed, 0);
}

// A record that went in and can be cut back out neither after the close
// nor after a failed flush or write: the code says it may be in the file.
int truncateError = 0;
int TruncateFailing(int, off_t) {
  errno = truncateError;
  return -1;
}
int fsyncError = 0;
int FsyncFailing(int) {
  errno = fsyncError;
  return -1;
}
// Writes half the bytes, then fails.
ssize_t WritesHalfThenFails(int fd, const void* data, size_t size) {
  static bool half = false;
  half = !half;
  if (!half) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size / 2 == 0 ? size : size / 2);
}

TEST_P(FileReplacementTest, ARecordThatCannotBeTakenBackIsSaidToBeInTheFile) {
  struct Case {
    const char* what;
    SystemCalls calls;
    int err;
  } cases[] = {
      {"the close fails", {.close = CloseFailing}, EIO},
      {"the flush fails", {.fsync = FsyncFailing}, EIO},
      {"the write fails", {.write = WritesHalfThenFails}, ENOSPC},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeError = EIO;
    fsyncError = EIO;
    for (const bool cutFails : {false, true}) {
      SCOPED_TRACE(cutFails ? "and the cutting back fails" : "the cutting back works");
      dir.Write("r.txt", "old");
      truncateError = EIO;
      SystemCalls calls = c.calls;
      if (cutFails) calls.ftruncate = TruncateFailing;
      SetSystemCallsForTesting(calls);
      const int err = AppendOrReplace(dir.File("r.txt"), true, "", "+record");
      SetSystemCallsForTesting(SystemCalls{});
      if (cutFails) {
        EXPECT_EQ(err, c.err | kRecordMayStay);
        EXPECT_EQ(ErrnoText(err), ErrnoText(c.err) + " (the record may be in the file)");
      } else {
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(dir.Read("r.txt"), "old");
      }
    }
  }
}

// Owner, group and mode as far as they can be given; a mode that cannot is
// a failure and leaves the target as it was, also where the system drops
// the set-group bit without a word.
int fchownError = 0;
int FchownFailing(int fd, uid_t owner, gid_t group) {
  // Only root gives a file away: as a user would find it.
  if (fchownError == EPERM && owner == static_cast<uid_t>(-1)) return ::fchown(fd, owner, group);
  errno = fchownError;
  return -1;
}
int fchmodError = 0;
int FchmodFailing(int fd, mode_t mode) {
  if (fchmodError == 0) return ::fchmod(fd, mode & ~S_ISGID);
  errno = fchmodError;
  return -1;
}

TEST_P(FileReplacementTest, AModeThatCannotBeKeptIsAFailureAnOwnerOnlyWhereTheSystemCouldNot) {
  struct Case {
    const char* what;
    mode_t mode;
    int chownErr, chmodErr;
    bool useChmodHook;
    int err;
  } cases[] = {
      {"the owner may not be given", 0640, EPERM, 0, false, 0},
      {"the owner cannot be given", 0640, EIO, 0, false, EIO},
      {"the mode cannot be given", 0640, 0, EIO, true, EIO},
      {"the set-group bit is dropped", 02750, 0, 0, true, EPERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("m.txt", "old");
    ASSERT_EQ(::chmod(dir.File("m.txt").c_str(), c.mode), 0);
    fchownError = c.chownErr;
    fchmodError = c.chmodErr;
    SystemCalls calls;
    if (c.chownErr) calls.fchown = FchownFailing;
    if (c.useChmodHook) calls.fchmod = FchmodFailing;
    SetSystemCallsForTesting(calls);
    EXPECT_EQ(ReplaceFile(dir.File("m.txt"), "new", 0644), c.err);
    SetSystemCallsForTesting(SystemCalls{});
    EXPECT_EQ(dir.Read("m.txt"), c.err ? "old" : "new");
    EXPECT_EQ(ModeOf(dir.File("m.txt")), c.mode);
    EXPECT_TRUE(Leftovers(dir.path()).empty());
  }
  // Where nothing stands in the way, the set-group bit stays.
  dir.Write("s.txt", "old");
  ASSERT_EQ(::chmod(dir.File("s.txt").c_str(), 02750), 0);
  EXPECT_EQ(ReplaceFile(dir.File("s.txt"), "new", 0644), 0);
  EXPECT_EQ(ModeOf(dir.File("s.txt")), 02750u);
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
