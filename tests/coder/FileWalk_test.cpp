/*
 * Tests for the run that codes and deciphers the files a mask matches. PrepareRun sets the shared
 * globals Password and TempFileName, and must succeed before CodeRun or CipherRun is called.
 * CodeRun codes the matching files of one folder, and CipherRun deciphers them, optionally also
 * one level of subfolders. Both return a PassedOver record naming the hidden and read-only files
 * they skipped, and whether no file matched. A read-only file stops a run by throwing InOutError,
 * which carries the file's path.
 */
#include "coder/core/FileWalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "coder/core/Cipher.h"
#include "coder/core/CodedFile.h"
#include "support/TempDir.h"

namespace qn::coder {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A coded file starts with the 20-byte CryptMarker, and a file shorter than that can never compare
// equal.
bool IsCoded(const std::string& content) { return content.substr(0, 20) == CryptMarker; }

// Builds the expected coded bytes without the walk: it enciphers a by-value copy in place with a
// fresh StreamCipher, then prefixes the marker. Nesting two calls stacks two layers, each with its
// own marker.
std::string CodedWith(const std::string& password, std::string plain) {
  StreamCipher(password).Encipher(reinterpret_cast<std::uint8_t*>(plain.data()), plain.size());
  return std::string(CryptMarker) + plain;
}

// Looks at every depth below root, so a scratch file left inside a subfolder is also found.
bool ScratchLeftUnder(const fs::path& root) {
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().filename() == ScratchName) return true;
  return false;
}

class FileWalkTest : public ::testing::Test {
 protected:
  // Every CodedWith call in these tests uses "Puffin" so that its output matches what the run
  // deciphers.
  void SetUp() override { ASSERT_TRUE(PrepareRun("Puffin")); }
  // Runs even after a test's run stopped with an error, so a stopped run must also leave no
  // scratch file behind.
  void TearDown() override { EXPECT_FALSE(ScratchLeftUnder(dir.path())); }
  std::string Mask(const std::string& m) const { return dir.File(m); }
  TempDir dir;
};

// An empty password is refused and leaves both globals as they were. A shorter one is repeated up
// to eight characters, so "ab" becomes "abababab", while nine characters are kept as given.
TEST(PrepareRun, PasswordAndScratchName) {
  Password = "before";
  TempFileName = "other";
  EXPECT_FALSE(PrepareRun(""));
  EXPECT_EQ(Password, "before");
  EXPECT_EQ(TempFileName, "other");

  ASSERT_TRUE(PrepareRun("ab"));
  EXPECT_EQ(Password, "abababab");
  EXPECT_EQ(TempFileName, "$$##%%&&.qqq");
  ASSERT_TRUE(PrepareRun("x"));
  EXPECT_EQ(Password, "xxxxxxxx");
  ASSERT_TRUE(PrepareRun("Cormorant"));
  EXPECT_EQ(Password, "Cormorant");
}

// Keeps everything up to and including the last slash, and a name without a slash gives "".
TEST(PrepareRun, FolderPart) {
  EXPECT_EQ(FolderPart("/data/logs/*.txt"), "/data/logs/");
  EXPECT_EQ(FolderPart("/data/logs/"), "/data/logs/");
  EXPECT_EQ(FolderPart("edtPathNameExt"), "");
  EXPECT_EQ(FolderPart("sub/a.bin"), "sub/");
}

// Only non-hidden regular files of the mask's own folder are coded. The folder "folder.txt" also
// matches "*.txt" and must be left alone, and "sub" is not entered.
TEST_F(FileWalkTest, CodeTakesTheMaskedFilesOfOneFolderOnly) {
  dir.Write("a.txt", "alpha");
  dir.Write("b.txt", "bravo");
  dir.Write("c.dat", "charlie");
  dir.Write(".hidden.txt", "hidden");
  fs::create_directory(dir.path() / "sub");
  dir.Write("sub/d.txt", "delta");
  fs::create_directory(dir.path() / "folder.txt");

  CodeRun(Mask("*.txt"));
  EXPECT_TRUE(IsCoded(dir.Read("a.txt")));
  EXPECT_TRUE(IsCoded(dir.Read("b.txt")));
  EXPECT_EQ(dir.Read("c.dat"), "charlie");
  EXPECT_EQ(dir.Read(".hidden.txt"), "hidden");
  EXPECT_EQ(dir.Read("sub/d.txt"), "delta");

  CipherRun(Mask("*.*"), false);
  EXPECT_EQ(dir.Read("a.txt"), "alpha");
  EXPECT_EQ(dir.Read("b.txt"), "bravo");
}

// A mask without a wildcard names exactly one file.
TEST_F(FileWalkTest, PathWithoutWildcardProcessesThatFile) {
  dir.Write("one.bin", "single");
  dir.Write("two.bin", "other");
  CodeRun(Mask("one.bin"));
  EXPECT_TRUE(IsCoded(dir.Read("one.bin")));
  EXPECT_EQ(dir.Read("two.bin"), "other");
  CipherRun(Mask("one.bin"), true);
  EXPECT_EQ(dir.Read("one.bin"), "single");
}

// An empty match or a missing folder must neither throw nor touch other files.
TEST_F(FileWalkTest, NothingMatchesOrNoSuchFolder) {
  dir.Write("a.txt", "alpha");
  EXPECT_NO_THROW(CodeRun(Mask("*.xyz")));
  EXPECT_NO_THROW(CodeRun(Mask("nowhere/*.*")));
  EXPECT_NO_THROW(CipherRun(Mask("nowhere/*.*"), true));
  EXPECT_EQ(dir.Read("a.txt"), "alpha");
}

// The path edit's initial text names a file in the current folder.
TEST_F(FileWalkTest, MaskWithoutFolderSearchesTheCurrentFolder) {
  dir.Write("edtPathNameExt", "named like the edit");
  const fs::path before = fs::current_path();
  // The bare mask resolves against the working folder, which is restored before any check runs.
  fs::current_path(dir.path());
  CodeRun("edtPathNameExt");
  fs::current_path(before);
  EXPECT_TRUE(IsCoded(dir.Read("edtPathNameExt")));
}

// Code does not look at attributes: a read-only file stops the run there.
TEST_F(FileWalkTest, CodeStopsAtAReadOnlyFile) {
  dir.Write("a.txt", "alpha");
  dir.Write("b.txt", "bravo");
  dir.Write("c.txt", "charlie");
  ::chmod(dir.File("b.txt").c_str(), 0444);
  // The run stops at b.txt: a.txt, which comes before it, is already coded, and c.txt, which comes
  // after, is left plain.
  try {
    CodeRun(Mask("*.txt"));
    ADD_FAILURE() << "no error";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.FileName(), dir.File("b.txt"));
  }
  EXPECT_TRUE(IsCoded(dir.Read("a.txt")));
  EXPECT_EQ(dir.Read("b.txt"), "bravo");
  EXPECT_EQ(dir.Read("c.txt"), "charlie");
}

// A file coded twice loses exactly one layer per visit, so "once" shows that top.bin was
// deciphered a single time.
TEST_F(FileWalkTest, CipherWalksOneLevelOfSubfoldersOnce) {
  // Coded twice, so deciphering it twice would show.
  const std::string twice = CodedWith("Puffin", CodedWith("Puffin", "top"));
  const std::string once = CodedWith("Puffin", "top");
  dir.Write("top.bin", twice);
  fs::create_directories(dir.path() / "sub" / "deeper");
  dir.Write("sub/inner.bin", CodedWith("Puffin", "inner"));
  dir.Write("sub/deeper/deep.bin", CodedWith("Puffin", "deep"));
  fs::create_directory(dir.path() / ".cache");
  dir.Write(".cache/hid.bin", CodedWith("Puffin", "hid"));
  dir.Write(".dot.bin", CodedWith("Puffin", "dot"));

  // Without the box ticked no folder is walked.
  CipherRun(Mask("*.*"), false);
  EXPECT_EQ(dir.Read("top.bin"), once);
  EXPECT_TRUE(IsCoded(dir.Read("sub/inner.bin")));

  // The first run stripped a layer, so both layers are written back before the walk with
  // subfolders.
  dir.Write("top.bin", twice);
  CipherRun(Mask("*.*"), true);
  EXPECT_EQ(dir.Read("top.bin"), once);
  EXPECT_EQ(dir.Read("sub/inner.bin"), "inner");
  EXPECT_TRUE(IsCoded(dir.Read("sub/deeper/deep.bin")));
  EXPECT_TRUE(IsCoded(dir.Read(".cache/hid.bin")));
  EXPECT_TRUE(IsCoded(dir.Read(".dot.bin")));
  // "." and ".." are passed over: the parent folder is untouched.
}

// A read-only file at the top level is passed over, and the run says so
// when it may still be coded: a silent pass left the user believing it
// deciphered.
TEST_F(FileWalkTest, CipherPassesOverAReadOnlyFileAtTheTopLevelAndSaysWhich) {
  dir.Write("a.bin", CodedWith("Puffin", "alpha"));
  dir.Write("ro.bin", CodedWith("Puffin", "locked"));
  dir.Write("ro-plain.bin", "plain and locked");
  dir.Write("z.bin", CodedWith("Puffin", "zulu"));
  ::chmod(dir.File("ro.bin").c_str(), 0444);
  ::chmod(dir.File("ro-plain.bin").c_str(), 0444);
  // At the top level the run skips past read-only files instead of stopping. Only ro.bin is
  // reported, because ro-plain.bin carries no marker and so cannot still be coded.
  EXPECT_EQ(CipherRun(Mask("*.bin"), true).readOnly, std::vector<std::string>{dir.File("ro.bin")});
  EXPECT_EQ(dir.Read("a.bin"), "alpha");
  EXPECT_EQ(dir.Read("ro.bin"), CodedWith("Puffin", "locked"));
  EXPECT_EQ(dir.Read("ro-plain.bin"), "plain and locked");
  EXPECT_EQ(dir.Read("z.bin"), "zulu");
  ::chmod(dir.File("ro.bin").c_str(), 0644);
  EXPECT_TRUE(CipherRun(Mask("*.bin"), true).readOnly.empty());
  EXPECT_EQ(dir.Read("ro.bin"), "locked");
}

// Code said "Done" while the files the user named stayed readable: a hidden
// file that "*" matches or the path names itself is passed over by the
// search, and a name that matches nothing processes nothing. The run names
// them, and the search still passes them over.
TEST_F(FileWalkTest, CodeNamesWhatItPassesOverAsHiddenAndWhenNoFileMatches) {
  // Each case gives a mask, the hidden files expected in the report (relative names), and whether
  // nothing should match. "sub" matches only a folder, which Code does not process, so it counts
  // as no file.
  struct Case {
    const char* mask;
    std::vector<std::string> hidden;
    bool noFile;
  } cases[] = {
      {"*", {".notes.txt", ".ro.txt"}, false},
      {"*.txt", {".notes.txt", ".ro.txt"}, false},
      {".notes.txt", {".notes.txt"}, false},
      {"a.txt", {}, false},
      {"nothing.txt", {}, true},
      {"*.xyz", {}, true},
      {"sub", {}, true},
      {"nowhere/*", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // Rewritten on every pass because the previous case may have coded a.txt. The chmod at the end
    // of the loop lets .ro.txt be overwritten here.
    dir.Write("a.txt", "alpha");
    dir.Write(".notes.txt", "field notes");
    dir.Write(".ro.txt", "read-only notes");
    ::chmod(dir.File(".ro.txt").c_str(), 0444);
    fs::create_directories(dir.path() / "sub");
    const PassedOver passed = CodeRun(Mask(c.mask));
    std::vector<std::string> hidden;
    for (const std::string& h : c.hidden) hidden.push_back(dir.File(h));
    EXPECT_EQ(passed.hidden, hidden);
    EXPECT_EQ(passed.noFile, c.noFile);
    EXPECT_TRUE(passed.readOnly.empty());
    EXPECT_EQ(dir.Read(".notes.txt"), "field notes");
    EXPECT_EQ(dir.Read(".ro.txt"), "read-only notes");
    // a.txt is coded only by the three masks that match it.
    EXPECT_EQ(IsCoded(dir.Read("a.txt")),
              std::string(c.mask) == "*" || std::string(c.mask) == "*.txt" || std::string(c.mask) == "a.txt");
    ::chmod(dir.File(".ro.txt").c_str(), 0644);
  }
}

// Cipher names the hidden files it passes over that may still be coded, at
// the top level and in the subfolders it walks, and says when no file matches.
TEST_F(FileWalkTest, CipherNamesTheHiddenFilesThatMayStillBeCodedAndWhenNoFileMatches) {
  // .plain.bin is hidden but has no marker, so it is not reported. The subfolder's hidden file is
  // reported under the folder path plus "/.hid.bin".
  dir.Write("a.bin", CodedWith("Puffin", "alpha"));
  dir.Write(".dot.bin", CodedWith("Puffin", "dot"));
  dir.Write(".plain.bin", "never coded");
  fs::create_directories(dir.path() / "sub");
  dir.Write("sub/in.bin", CodedWith("Puffin", "inner"));
  dir.Write("sub/.hid.bin", CodedWith("Puffin", "hid"));
  PassedOver passed = CipherRun(Mask("*"), true);
  EXPECT_EQ(passed.hidden, (std::vector<std::string>{dir.File(".dot.bin"), dir.File("sub") + "/.hid.bin"}));
  EXPECT_FALSE(passed.noFile);
  EXPECT_EQ(dir.Read("a.bin"), "alpha");
  EXPECT_EQ(dir.Read("sub/in.bin"), "inner");
  EXPECT_TRUE(IsCoded(dir.Read(".dot.bin")));
  EXPECT_TRUE(IsCoded(dir.Read("sub/.hid.bin")));

  // A mask that names a hidden file directly still skips that file, and reports it.
  passed = CipherRun(Mask(".dot.bin"), false);
  EXPECT_EQ(passed.hidden, std::vector<std::string>{dir.File(".dot.bin")});
  for (const char* none : {"nothing.bin", "nowhere/*"}) {
    SCOPED_TRACE(none);
    passed = CipherRun(Mask(none), true);
    EXPECT_TRUE(passed.noFile);
    EXPECT_TRUE(passed.hidden.empty());
  }
  // A folder is processed only with its subfolders.
  EXPECT_TRUE(CipherRun(Mask("sub"), false).noFile);
  EXPECT_FALSE(CipherRun(Mask("sub"), true).noFile);
}

// Inside a subfolder a read-only file throws with EACCES, unlike at the top level. a.bin is
// already deciphered, while c.bin and all of s2 stay coded.
TEST_F(FileWalkTest, ReadOnlyFileInASubfolderStopsTheRun) {
  fs::create_directories(dir.path() / "s1");
  fs::create_directories(dir.path() / "s2");
  dir.Write("s1/a.bin", CodedWith("Puffin", "alpha"));
  dir.Write("s1/b.bin", CodedWith("Puffin", "bravo"));
  dir.Write("s1/c.bin", CodedWith("Puffin", "charlie"));
  dir.Write("s2/d.bin", CodedWith("Puffin", "delta"));
  ::chmod(dir.File("s1/b.bin").c_str(), 0444);
  try {
    CipherRun(Mask("*"), true);
    ADD_FAILURE() << "no error";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.FileName(), dir.File("s1/b.bin"));
    EXPECT_EQ(e.ErrorCode(), EACCES);
  }
  EXPECT_EQ(dir.Read("s1/a.bin"), "alpha");
  EXPECT_EQ(dir.Read("s1/b.bin"), CodedWith("Puffin", "bravo"));
  EXPECT_TRUE(IsCoded(dir.Read("s1/c.bin")));
  EXPECT_TRUE(IsCoded(dir.Read("s2/d.bin")));
}

// A mask that matches the scratch file never makes it a member, and a stale
// one does not stop the run: it gives way to the run's own.
TEST_F(FileWalkTest, StaleScratchFileIsNoMemberOfTheRun) {
  dir.Write("a.txt", "alpha");
  dir.Write(std::string(ScratchName), "left over");
  CodeRun(Mask("*"));
  EXPECT_TRUE(IsCoded(dir.Read("a.txt")));
  EXPECT_FALSE(fs::exists(dir.path() / std::string(ScratchName)));

  fs::create_directory(dir.path() / "sub");
  // These are coded with Password as PrepareRun left it. Stale scratch files sit in both folders
  // to show that neither stops the walk.
  dir.Write("sub/b.txt", CodedWith(Password, "beta"));
  dir.Write("sub/" + std::string(ScratchName), CodedWith(Password, "left over"));
  dir.Write(std::string(ScratchName), CodedWith(Password, "left over"));
  CipherRun(Mask("*"), true);
  EXPECT_EQ(dir.Read("a.txt"), "alpha");
  EXPECT_EQ(dir.Read("sub/b.txt"), "beta");
}

// Twelve files named a to l, sized 0 to 11000 bytes in steps of 1000. Coding adds 20 bytes to
// each, except the empty file, which stays at 0. The second CodeRun must add no further layer.
TEST_F(FileWalkTest, CodeThenCipherOverAFolderRestoresIt) {
  std::vector<std::pair<std::string, std::string>> files;
  for (char c = 'a'; c < 'm'; ++c)
    files.emplace_back(std::string(1, c), std::string(size_t(c - 'a') * 1000, c));
  for (const auto& [name, content] : files) dir.Write(name, content);
  CodeRun(Mask("*"));
  CodeRun(Mask("*"));  // already coded: left as they are
  for (const auto& [name, content] : files)
    EXPECT_EQ(dir.Read(name).size(), content.empty() ? 0 : content.size() + 20) << name;
  CipherRun(Mask("*"), false);
  for (const auto& [name, content] : files) EXPECT_EQ(dir.Read(name), content) << name;
}

}  // namespace
}  // namespace qn::coder
