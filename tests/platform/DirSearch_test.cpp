/*
 * Tests how file names are matched against wildcard masks and how a folder is listed with
 * attribute filters. MatchesMask is checked against a table of name, mask and expected result. The
 * fixture builds a temporary folder holding plain and read-only files, a dot-named file and
 * folder, a subfolder, a named pipe, and a live and a dangling symlink. Found turns each listing
 * into a map from name to attribute bits, so tests can ask which entries appear for each attribute
 * filter.
 */
#include "platform/DirSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The table shows that matching is case-sensitive. "*" crosses dots and may match nothing, "?"
// takes exactly one character, and "*.*" also matches names without a dot such as "abc".
TEST(MatchesMask, Wildcards) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"abc.txt", "*.txt", true}, {"abc.txt", "*.TXT", false}, {"abc.txt.bak", "*.txt", false},
      {"a.b.txt", "*.txt", true}, {"abc", "*.*", true},        {"abc.txt", "*.*", true},
      {"abc", "a*.*", true},      {"xbc", "a*.*", false},      {"abc", "a?c", true},
      {"ac", "a?c", false},       {"abbc", "a?c", false},      {"abc", "abc", true},
      {"abcd", "abc", false},     {"ab", "abc", false},        {"aXbYc", "a*b*c", true},
      {"aXbY", "a*b*c", false},   {"abcbc", "a*bc", true},     {".", "*", true},
      {"..", "*.*", true},        {".profile", "*", true},     {"", "*", true},
      {"x.txt", "?.txt", true},   {"xy.txt", "?.txt", false},  {"$$##%%&&.qqq", "*.qqq", true},
      {"a.txt", "*.txt*", true},  {"abc", "*c", true},         {"abc", "*b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

class DirSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Files are written out of name order, so the name-ordered list in OrderSizeAndPlainNames does
    // not follow creation order.
    dir.Write("b.txt", "bb");
    dir.Write("a.txt", "a");
    // The next chmod makes this file read-only, so it is reported with faReadOnly added to
    // faArchive.
    dir.Write("ro.txt", "read only");
    ::chmod(dir.File("ro.txt").c_str(), 0444);
    dir.Write("c.dat", "ccc");
    dir.Write(".hidden.txt", "h");
    fs::create_directory(dir.path() / "sub");
    fs::create_directory(dir.path() / ".git");
    ::mkfifo(dir.File("pipe.txt").c_str(), 0644);
    fs::create_symlink(dir.path() / "a.txt", dir.path() / "link.txt");
    // The link target "none" is never created, so this link dangles and is treated like the pipe.
    fs::create_symlink(dir.path() / "none", dir.path() / "dangling.txt");
  }

  // Results are keyed by name, so if a name appeared twice only the last Attr would be kept.
  std::map<std::string, unsigned> Found(const std::string& mask, unsigned attr) const {
    std::map<std::string, unsigned> m;
    for (const auto& r : FindEntries(dir.File(mask), attr)) m[r.Name] = r.Attr;
    return m;
  }

  TempDir dir;
};

// link.txt is reported as a plain file, like its target, while the pipe and the dangling link stay
// out.
TEST_F(DirSearchTest, ArchiveMaskGivesPlainAndReadOnlyFiles) {
  const std::map<std::string, unsigned> expected = {{"a.txt", faArchive},
                                                    {"b.txt", faArchive},
                                                    {"link.txt", faArchive},
                                                    {"ro.txt", faArchive | faReadOnly}};
  EXPECT_EQ(Found("*.txt", faArchive), expected);
}

TEST_F(DirSearchTest, FoldersIncludingSelfAndParent) {
  const auto found = Found("*", faArchive | faDirectory);
  EXPECT_EQ(found.at("."), unsigned{faDirectory});
  EXPECT_EQ(found.at(".."), unsigned{faDirectory});
  EXPECT_EQ(found.at("sub"), unsigned{faDirectory});
  EXPECT_EQ(found.at("c.dat"), unsigned{faArchive});
  EXPECT_EQ(found.count(".git"), 0u);
  EXPECT_EQ(found.count(".hidden.txt"), 0u);
  EXPECT_EQ(found.count("pipe.txt"), 0u);
  EXPECT_EQ(found.count("dangling.txt"), 0u);
  // The 8 entries are ".", "..", "sub", "a.txt", "b.txt", "c.dat", "link.txt" and "ro.txt".
  EXPECT_EQ(found.size(), 8u);
  EXPECT_EQ(Found("*", faArchive).count("sub"), 0u);
}

TEST_F(DirSearchTest, HiddenAndSystemOnlyWhenAsked) {
  const auto found = Found("*", faArchive | faDirectory | faHidden | faSysFile);
  EXPECT_EQ(found.at(".hidden.txt"), unsigned{faArchive | faHidden});
  EXPECT_EQ(found.at(".git"), unsigned{faDirectory | faHidden});
  EXPECT_EQ(found.at("pipe.txt"), unsigned{faSysFile});
  EXPECT_EQ(found.at("dangling.txt"), unsigned{faSysFile});
}

TEST_F(DirSearchTest, OrderSizeAndPlainNames) {
  const auto found = FindEntries(dir.File("*.*"), faArchive);
  std::vector<std::string> names;
  for (const auto& r : found) names.push_back(r.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "c.dat", "link.txt", "ro.txt"}));
  // found[1] is b.txt, which was written as "bb", so its size is 2.
  EXPECT_EQ(found[1].Size, 2);
}

TEST_F(DirSearchTest, SingleNamesAndMissingFolders) {
  EXPECT_EQ(Found("c.dat", faArchive).size(), 1u);
  EXPECT_TRUE(Found("sub", faArchive).empty()) << "a folder is no file";
  EXPECT_EQ(Found("sub", faArchive | faDirectory).size(), 1u);
  EXPECT_TRUE(Found("nothing.here", faArchive).empty());
  EXPECT_TRUE(Found("missing/*", faArchive).empty());
  // A path ending in a slash names no entry and finds nothing, even with folders asked for.
  EXPECT_TRUE(FindEntries(dir.path().string() + "/", faArchive | faDirectory).empty());
  EXPECT_EQ(Found("sub/*", faArchive | faDirectory).size(), 2u);  // "." and ".."
}

}  // namespace
}  // namespace qn
