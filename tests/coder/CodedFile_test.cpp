#include "coder/core/CodedFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "coder/core/Cipher.h"
#include "platform/FileReplacement.h"
#include "support/TempDir.h"

// Every fsync of the process comes here first: a test can see what was on
// the disk when it was called and make it fail.
namespace {

struct SyncWatch {
  std::string target;            // the user's file under watch
  std::string before, after;     // its content before and after the worker
  int failFiles = 0;             // errno for a file's fsync, 0: pass
  int failFolders = 0;           // errno for a folder's fsync, 0: pass
  std::vector<std::string> log;  // what each fsync found: "file complete, target old", ...
};
SyncWatch* watch = nullptr;

std::string Slurp(const std::string& path) {
  std::string s;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat st {};
  if (watch && ::fstat(fd, &st) == 0) {
    const bool folder = S_ISDIR(st.st_mode);
    const std::string now = Slurp(watch->target);
    std::string entry = folder                                                   ? "folder"
                        : static_cast<size_t>(st.st_size) == watch->after.size() ? "file complete"
                                                                                 : "file partial";
    entry += now == watch->before ? ", target old" : now == watch->after ? ", target new" : ", target other";
    watch->log.push_back(entry);
    if (const int err = folder ? watch->failFolders : watch->failFiles) {
      errno = err;
      return -1;
    }
  }
  return real(fd);
}

// While set, a write to the scratch file takes nothing, as on a device
// that keeps answering 0.
std::atomic<bool> scratchTakesNothing{false};

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (scratchTakesNothing.load() && size > 0) {
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n > 0 && std::string_view(path, static_cast<size_t>(n)).ends_with(".qqq")) return 0;
  }
  return ::syscall(SYS_write, fd, data, size);
}

namespace qn::coder {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string RandomText(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

struct timespec MTime(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mtim;
}

void SetMTime(const std::string& path, time_t sec, long nsec) {
  const struct timespec t[2] = {{0, UTIME_OMIT}, {sec, nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// Limits the size of files this process may write, for the lifetime.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int);
};

class CodedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Password = "Kittiwake";
    TempFileName = std::string(ScratchName);
  }
  TempDir dir;
};

TEST_F(CodedFileTest, RoundTripKeepsEveryByteAndTheTime) {
  // Small sizes, the 8 KiB and 256 KiB block edges, and files large enough
  // to be read and written by the helper threads.
  for (size_t size : {size_t{1}, size_t{7}, size_t{20}, size_t{8191}, size_t{8192}, size_t{8193},
                      size_t{16385}, size_t{40001}, size_t{262143}, size_t{262144}, size_t{262145},
                      size_t{524289}, size_t{1048579}, size_t{3000001}}) {
    SCOPED_TRACE(size);
    const std::string plain = RandomText(size, static_cast<unsigned>(size));
    dir.Write("data.bin", plain);
    const std::string file = dir.File("data.bin");
    SetMTime(file, 1000000000, 123456789);

    CodeFile(file);
    const std::string coded = dir.Read("data.bin");
    ASSERT_EQ(coded.size(), size + 20);
    EXPECT_EQ(coded.substr(0, 20), CryptMarker);
    EXPECT_NE(coded.substr(20), plain);
    EXPECT_TRUE(SameTime(MTime(file), {1000000000, 123456789}));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"data.bin"});

    CipherFile(file);
    EXPECT_EQ(dir.Read("data.bin"), plain);
    EXPECT_TRUE(SameTime(MTime(file), {1000000000, 123456789}));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"data.bin"});
  }
}

TEST_F(CodedFileTest, CodedFileIsMarkerThenEncipheredBytes) {
  for (size_t size : {size_t{9000}, size_t{1500007}}) {
    const std::string plain = RandomText(size, 5);
    dir.Write("f", plain);
    CodeFile(dir.File("f"));
    std::string expected = plain;
    StreamCipher("Kittiwake").Encipher(reinterpret_cast<std::uint8_t*>(expected.data()), expected.size());
    EXPECT_EQ(dir.Read("f"), std::string(CryptMarker) + expected) << size;
  }
}

// Files the workers pass over keep content and time, and no scratch file
// stays behind.
TEST_F(CodedFileTest, FilesLeftAsTheyAre) {
  const std::string coded = std::string(CryptMarker) + "already coded";
  struct Case {
    const char* what;
    std::string content;
    void (*worker)(const std::string&);
  } cases[] = {
      {"empty, Code", "", CodeFile},
      {"empty, Cipher", "", CipherFile},
      {"already coded, Code", coded, CodeFile},
      {"marker only, Code", std::string(CryptMarker), CodeFile},
      {"no marker, Cipher", "plain text that is long enough to hold a marker", CipherFile},
      {"shorter than the marker, Cipher", "short", CipherFile},
      {"marker less its last byte, Cipher", std::string(CryptMarker.substr(0, 19)), CipherFile},
      {"one byte of the marker differs, Cipher", "~Tarnivo3~CodedFile!" + std::string(50, 'x'), CipherFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("f.txt", c.content);
    SetMTime(dir.File("f.txt"), 900000000, 5);
    c.worker(dir.File("f.txt"));
    EXPECT_EQ(dir.Read("f.txt"), c.content);
    EXPECT_TRUE(SameTime(MTime(dir.File("f.txt")), {900000000, 5}));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"f.txt"});
  }
}

TEST_F(CodedFileTest, MarkerAloneDeciphersToAnEmptyFile) {
  dir.Write("m", std::string(CryptMarker));
  CipherFile(dir.File("m"));
  EXPECT_EQ(dir.Read("m"), "");
}

TEST_F(CodedFileTest, WrongPasswordThenCodingAgainGivesTheCodedFileBack) {
  const std::string plain = RandomText(20000, 9);
  dir.Write("f", plain);
  CodeFile(dir.File("f"));
  const std::string coded = dir.Read("f");

  Password = "Guillemot";
  CipherFile(dir.File("f"));
  const std::string wrong = dir.Read("f");
  EXPECT_EQ(wrong.size(), plain.size());
  EXPECT_NE(wrong, plain);
  CipherFile(dir.File("f"));  // no marker now: passed over
  EXPECT_EQ(dir.Read("f"), wrong);
  CodeFile(dir.File("f"));
  EXPECT_EQ(dir.Read("f"), coded);

  Password = "Kittiwake";
  CipherFile(dir.File("f"));
  EXPECT_EQ(dir.Read("f"), plain);
}

// Root may write anything; the owner's write bit decides all the same.
TEST_F(CodedFileTest, ReadOnlyFileIsAnIoErrorAndStaysAsItWas) {
  const std::string plain = "keep me";
  dir.Write("ro.txt", plain);
  ::chmod(dir.File("ro.txt").c_str(), 0444);
  for (auto worker : {CodeFile, CipherFile}) {
    try {
      worker(dir.File("ro.txt"));
      ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
      EXPECT_EQ(e.FileName(), dir.File("ro.txt"));
      EXPECT_EQ(e.ErrorCode(), EACCES);
      EXPECT_FALSE(e.Reason().empty());
    }
    EXPECT_EQ(dir.Read("ro.txt"), plain);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"ro.txt"});
  }
}

// A write that fails (here: beyond the file size limit of the process)
// stops with the user's file's name, not the scratch file's; the file keeps
// its content and the scratch file goes. Small files are written directly,
// large ones by the helper thread.
TEST_F(CodedFileTest, WriteErrorLeavesTheFileAsItWas) {
  struct Case {
    size_t size;
    rlim_t limit;
  } cases[] = {{200000, 100000}, {3000000, 1000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string plain = RandomText(c.size, 17);
    dir.Write("big.bin", plain);
    std::string coded = std::string(CryptMarker) + plain;
    StreamCipher("Kittiwake").Encipher(reinterpret_cast<std::uint8_t*>(coded.data() + 20), plain.size());
    dir.Write("big.cod", coded);
    using Worker = void (*)(const std::string&);
    const std::pair<const char*, Worker> runs[] = {{"big.bin", CodeFile}, {"big.cod", CipherFile}};
    for (auto [name, worker] : runs) {
      {
        FileSizeLimit limit(c.limit);
        try {
          worker(dir.File(name));
          ADD_FAILURE() << "no error";
        } catch (const InOutError& e) {
          EXPECT_EQ(e.FileName(), dir.File(name));
          EXPECT_EQ(e.ErrorCode(), EFBIG);
        }
      }
      EXPECT_FALSE(fs::exists(dir.path() / std::string(ScratchName)));
    }
    EXPECT_EQ(dir.Read("big.bin"), plain);
    EXPECT_EQ(dir.Read("big.cod"), coded);
  }
}

TEST_F(CodedFileTest, AScratchFileThatTakesNothingIsAFailureNotAHang) {
  const std::string plain = RandomText(5000, 23);
  dir.Write("a.bin", plain);
  scratchTakesNothing = true;
  try {
    CodeFile(dir.File("a.bin"));
    ADD_FAILURE() << "no error";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.FileName(), dir.File("a.bin"));
    EXPECT_EQ(e.ErrorCode(), EIO);
  }
  scratchTakesNothing = false;
  EXPECT_EQ(dir.Read("a.bin"), plain);
  EXPECT_FALSE(fs::exists(dir.path() / std::string(ScratchName)));
}

TEST_F(CodedFileTest, MissingFileIsAnIoError) {
  try {
    CodeFile(dir.File("gone.txt"));
    ADD_FAILURE() << "no error";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.FileName(), dir.File("gone.txt"));
    EXPECT_EQ(e.ErrorCode(), ENOENT);
  }
  EXPECT_TRUE(Names(dir.path()).empty());
}

// Another run's scratch file, as that run holds it.
class HeldScratch {
 public:
  explicit HeldScratch(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldScratch() { ::close(fd_); }

 private:
  int fd_;
};

// A scratch file left by a run that was stopped holds nothing anybody needs:
// the next run takes its name, and never writes into it (it may be a second
// name of a file that matters).
TEST_F(CodedFileTest, StaleScratchFileIsReplaced) {
  const std::string scratch = dir.File(std::string(ScratchName));
  dir.Write("a.txt", "plain");
  dir.Write("keep.txt", "other data");
  ASSERT_EQ(::link(dir.File("keep.txt").c_str(), scratch.c_str()), 0);
  CodeFile(dir.File("a.txt"));
  EXPECT_EQ(dir.Read("a.txt").substr(0, 20), CryptMarker);
  EXPECT_EQ(dir.Read("keep.txt"), "other data");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "keep.txt"}));

  dir.Write(std::string(ScratchName), "half a file");
  CipherFile(dir.File("a.txt"));
  EXPECT_EQ(dir.Read("a.txt"), "plain");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "keep.txt"}));
}

// A scratch file that another run holds stops this run, naming the user's
// file, and nothing changes.
TEST_F(CodedFileTest, ScratchFileInUseStopsTheRun) {
  const std::string scratch = dir.File(std::string(ScratchName));
  dir.Write("a.txt", "plain");
  dir.Write(std::string(ScratchName), "another run's data");
  {
    HeldScratch held(scratch);
    for (auto worker : {&CodeFile, &CipherFile}) {
      try {
        worker(dir.File("a.txt"));
        if (worker == &CodeFile) ADD_FAILURE() << "no error";
      } catch (const InOutError& e) {
        EXPECT_EQ(e.FileName(), dir.File("a.txt"));
        EXPECT_EQ(e.Reason(), ScratchInUse);
      }
    }
  }
  EXPECT_EQ(dir.Read("a.txt"), "plain");
  EXPECT_EQ(dir.Read(std::string(ScratchName)), "another run's data");
}

// The scratch file is never coded, held or not.
TEST_F(CodedFileTest, ScratchFileItselfIsLeftAsItIs) {
  const std::string scratch = dir.File(std::string(ScratchName));
  dir.Write(std::string(ScratchName), "someone's data");
  CodeFile(scratch);
  EXPECT_EQ(dir.Read(std::string(ScratchName)), "someone's data");
  fs::create_symlink(scratch, dir.path() / "link");
  CodeFile(dir.File("link"));
  EXPECT_EQ(dir.Read(std::string(ScratchName)), "someone's data");
  dir.Write(std::string(ScratchName), std::string(CryptMarker) + "x");
  CipherFile(scratch);
  EXPECT_EQ(dir.Read(std::string(ScratchName)), std::string(CryptMarker) + "x");
}

TEST_F(CodedFileTest, PermissionsAreKept) {
  dir.Write("private", "secret notes");
  ::chmod(dir.File("private").c_str(), 0600);
  dir.Write("shared", "shared notes");
  ::chmod(dir.File("shared").c_str(), 0664);
  CodeFile(dir.File("private"));
  CodeFile(dir.File("shared"));
  EXPECT_EQ(fs::status(dir.File("private")).permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(dir.File("shared")).permissions(), fs::perms(0664));
}

TEST_F(CodedFileTest, LinkStaysAndItsTargetIsCoded) {
  fs::create_directory(dir.path() / "real");
  dir.Write("real/target.txt", "linked content");
  fs::create_symlink(dir.path() / "real" / "target.txt", dir.path() / "link.txt");
  CodeFile(dir.File("link.txt"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
  EXPECT_EQ(dir.Read("real/target.txt").substr(0, 20), CryptMarker);
  EXPECT_EQ(Names(dir.path() / "real"), std::vector<std::string>{"target.txt"});
  CipherFile(dir.File("link.txt"));
  EXPECT_EQ(dir.Read("real/target.txt"), "linked content");
}

TEST_F(CodedFileTest, RelativeNameUsesTheCurrentFolder) {
  dir.Write("here.txt", "relative");
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  CodeFile("here.txt");
  fs::current_path(before);
  EXPECT_EQ(dir.Read("here.txt").size(), 8u + 20u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"here.txt"});
}

// Something other than a file under the scratch file's name, or no room
// for one more open file: the box names the user's file and says why, and
// nothing changes.
TEST_F(CodedFileTest, ScratchFileThatCannotBeMadeIsReportedForTheUsersFile) {
  const std::string scratch = dir.File(std::string(ScratchName));
  struct Case {
    const char* what;
    void (*make)(const std::string& scratch);
    int errorCode;
    bool reasonNamesScratch;
  } cases[] = {
      {"a folder in the way", [](const std::string& p) { fs::create_directory(p); }, EEXIST, true},
      {"a link in the way", [](const std::string& p) { fs::create_symlink("/nowhere", p); }, EEXIST, true},
      {"no file may be opened", nullptr, EMFILE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string plain = "plain " + std::string(c.what);
    dir.Write("a.txt", plain);
    if (c.make) c.make(scratch);
    try {
      if (c.make) {
        CodeFile(dir.File("a.txt"));
      } else {
        // The file is opened on the lowest free number, the scratch file
        // would be the next.
        const int lowest = ::open("/dev/null", O_RDONLY);
        ::close(lowest);
        rlimit saved{};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = static_cast<rlim_t>(lowest) + 1;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        try {
          CodeFile(dir.File("a.txt"));
        } catch (...) {
          ::setrlimit(RLIMIT_NOFILE, &saved);
          throw;
        }
        ::setrlimit(RLIMIT_NOFILE, &saved);
      }
      ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
      EXPECT_EQ(e.FileName(), dir.File("a.txt"));
      EXPECT_EQ(e.ErrorCode(), c.errorCode);
      EXPECT_EQ(e.Reason().find(std::string(ScratchName)) != std::string::npos, c.reasonNamesScratch)
          << e.Reason();
      EXPECT_EQ(std::string(e.what()).find(dir.path().string() + "/" + std::string(ScratchName)),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(dir.Read("a.txt"), plain);
    if (c.make) {
      EXPECT_TRUE(fs::is_symlink(scratch) || fs::is_directory(scratch));
      fs::remove(scratch);
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});
  }
}

// The coded file is on the disk before it takes the original's place, and
// its new name is before the worker returns: without the flush a power loss
// could leave the file empty or in part, and a late write error unseen.
// A failing flush stops the run, naming the user's file.
TEST_F(CodedFileTest, FlushedBeforeTheReplacementAndFailuresReported) {
  for (size_t size : {size_t{5000}, size_t{1500007}}) {
    SCOPED_TRACE(size);
    const std::string plain = RandomText(size, 23);
    std::string coded = std::string(CryptMarker) + plain;
    StreamCipher(Password).Encipher(reinterpret_cast<std::uint8_t*>(coded.data() + 20), plain.size());
    using Worker = void (*)(const std::string&);
    struct Case {
      const char* what;
      Worker worker;
      const std::string& before;
      const std::string& after;
      const char* done;
    } cases[] = {{"Code", CodeFile, plain, coded, "coded"},
                 {"Cipher", CipherFile, coded, plain, "deciphered"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      SyncWatch w{dir.File("f.bin"), c.before, c.after, 0, 0, {}};
      dir.Write("f.bin", c.before);
      watch = &w;
      c.worker(dir.File("f.bin"));
      watch = nullptr;
      EXPECT_EQ(w.log, (std::vector<std::string>{"file complete, target old", "folder, target new"}));

      for (int fail : {1, 2}) {
        SCOPED_TRACE(fail == 1 ? "the file's flush fails" : "the folder's flush fails");
        SyncWatch failing{dir.File("f.bin"), c.before, c.after, fail == 1 ? EIO : 0, fail == 2 ? EIO : 0, {}};
        dir.Write("f.bin", c.before);
        watch = &failing;
        try {
          c.worker(dir.File("f.bin"));
          ADD_FAILURE() << "no error";
        } catch (const InOutError& e) {
          EXPECT_EQ(e.FileName(), dir.File("f.bin"));
          EXPECT_EQ(e.ErrorCode(), EIO);
          // After the replacement the box says what became of the file.
          EXPECT_EQ(e.Reason(),
                    fail == 1 ? std::string("Input/output error")
                              : "Input/output error (" + std::string(c.done) + ", not yet safely on disk)");
        }
        watch = nullptr;
        // Before the replacement the file stays as it was; after it, it is whole.
        EXPECT_TRUE(dir.Read("f.bin") == (fail == 1 ? c.before : c.after));
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"f.bin"});
      }
    }
  }
}

// Interrupted calls of the replacement, as a signal would break them off:
// a rename made again, a close whose descriptor is gone all the same. Both
// are no failure, as in every other writer.
int renames = 0, closes = 0;
int RenameInterruptedOnce(const char* from, const char* to) {
  if (++renames == 1) {
    errno = EINTR;
    return -1;
  }
  return std::rename(from, to);
}
int CloseInterrupted(int fd) {
  ++closes;
  ::close(fd);
  errno = EINTR;
  return -1;
}

TEST_F(CodedFileTest, InterruptedRenameOrCloseIsNoFailure) {
  const std::string plain = RandomText(70000, 5);
  dir.Write("f.bin", plain);
  SystemCalls calls;
  calls.rename = RenameInterruptedOnce;
  calls.close = CloseInterrupted;
  SetSystemCallsForTesting(calls);
  renames = closes = 0;
  EXPECT_NO_THROW(CodeFile(dir.File("f.bin")));
  EXPECT_EQ(renames, 2);
  EXPECT_GE(closes, 1);
  renames = closes = 0;
  EXPECT_NO_THROW(CipherFile(dir.File("f.bin")));
  EXPECT_EQ(renames, 2);
  SetSystemCallsForTesting(SystemCalls{});
  EXPECT_EQ(dir.Read("f.bin"), plain);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"f.bin"});
}

// Owner, group and mode are kept as every replaced file keeps them; where
// the mode cannot be given, the file is not coded and the box says why.
int chownError = 0, chmodError = 0;
int ChownFailing(int fd, uid_t owner, gid_t group) {
  if (chownError == EPERM && owner == static_cast<uid_t>(-1)) return ::fchown(fd, owner, group);
  errno = chownError;
  return -1;
}
int ChmodFailing(int, mode_t) {
  errno = chmodError;
  return -1;
}

TEST_F(CodedFileTest, AnOwnerOrModeThatCannotBeGivenLeavesTheFileUncoded) {
  struct Case {
    const char* what;
    int chownErr, chmodErr;
  } cases[] = {{"the owner cannot be given", EIO, 0}, {"the mode cannot be given", 0, EPERM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("m.txt", "field notes");
    ::chmod(dir.File("m.txt").c_str(), 0664);
    chownError = c.chownErr;
    chmodError = c.chmodErr;
    SystemCalls calls;
    if (c.chownErr) calls.fchown = ChownFailing;
    if (c.chmodErr) calls.fchmod = ChmodFailing;
    SetSystemCallsForTesting(calls);
    try {
      CodeFile(dir.File("m.txt"));
      ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
      EXPECT_EQ(e.FileName(), dir.File("m.txt"));
      EXPECT_EQ(e.ErrorCode(), c.chownErr ? c.chownErr : c.chmodErr);
    }
    SetSystemCallsForTesting(SystemCalls{});
    EXPECT_EQ(dir.Read("m.txt"), "field notes");
    EXPECT_EQ(fs::status(dir.File("m.txt")).permissions(), fs::perms(0664));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"m.txt"});
  }
  // The owner a user may not give is no failure; the group stays.
  dir.Write("g.txt", "group notes");
  chownError = EPERM;
  SystemCalls calls;
  calls.fchown = ChownFailing;
  SetSystemCallsForTesting(calls);
  EXPECT_NO_THROW(CodeFile(dir.File("g.txt")));
  SetSystemCallsForTesting(SystemCalls{});
  EXPECT_EQ(dir.Read("g.txt").substr(0, 20), CryptMarker);
}

TEST_F(CodedFileTest, SetGroupAndStickyBitsAreKept) {
  for (const mode_t mode : {mode_t{02775}, mode_t{01664}, mode_t{06755}}) {
    SCOPED_TRACE(mode);
    dir.Write("s.bin", "setgid program");
    ASSERT_EQ(::chmod(dir.File("s.bin").c_str(), mode), 0);
    CodeFile(dir.File("s.bin"));
    EXPECT_EQ(fs::status(dir.File("s.bin")).permissions(), fs::perms(mode));
    CipherFile(dir.File("s.bin"));
    EXPECT_EQ(fs::status(dir.File("s.bin")).permissions(), fs::perms(mode));
    EXPECT_EQ(dir.Read("s.bin"), "setgid program");
  }
}

// A shared lab folder: the file belongs to root and the group users, mode
// 0664, and a member of users codes it. The coded file keeps the group, so
// the colleagues keep their write access.
TEST_F(CodedFileTest, AFileInASharedFolderKeepsItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to play the owner and the user";
  constexpr uid_t kUser = 4711;
  constexpr gid_t kOwnGroup = 4711, kUsers = 4712;
  // The user must reach the folder.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  for (fs::path up = dir.path().parent_path(); up != up.root_path(); up = up.parent_path())
    if ((fs::status(up).permissions() & fs::perms::others_exec) == fs::perms::none)
      GTEST_SKIP() << up << " closed to others";
  dir.Write("shared.txt", "colleague's data");
  ASSERT_EQ(::chown(dir.File("shared.txt").c_str(), 0, kUsers), 0);
  ASSERT_EQ(::chmod(dir.File("shared.txt").c_str(), 0664), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t groups[] = {kOwnGroup, kUsers};
    if (::setgroups(2, groups) != 0 || ::setgid(kOwnGroup) != 0 || ::setuid(kUser) != 0) ::_exit(2);
    try {
      CodeFile(dir.File("shared.txt"));
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("shared.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, kUsers);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(dir.Read("shared.txt").substr(0, 20), CryptMarker);
}

}  // namespace
}  // namespace qn::coder
