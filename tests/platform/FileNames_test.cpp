/*
 * Checks the file name helpers against a real temporary folder: FileExists on regular files, links
 * and folders, SameFile on links, hard links and relative names, and the text splitting of
 * FolderOf, BaseName, ChangeFileExt and FileExt. Each case pairs an input with its expected
 * result, and the input is printed on failure.
 */
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Only a regular file exists as a file: a folder of the name asked for (a
// result file named like a folder) must not count as one.
TEST(FileExists, OnlyRegularFilesCount) {
  TempDir dir;
  dir.Write("data.bin", "x");
  fs::create_directory(dir.path() / "results.txt");
  fs::create_symlink(dir.path() / "data.bin", dir.path() / "link.bin");
  // A link that reaches a folder counts no more than the folder itself, and a link to nowhere
  // counts as missing.
  fs::create_symlink(dir.path() / "results.txt", dir.path() / "folderlink");
  fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
  struct Case {
    std::string name;
    bool exists;
  };
  // The folder's own name, with or without a closing slash, and the empty name are not files.
  const Case cases[] = {
      {dir.File("data.bin"), true},    {dir.File("link.bin"), true},       {dir.File("results.txt"), false},
      {dir.File("folderlink"), false}, {dir.File("dangling"), false},      {dir.File("missing"), false},
      {dir.path().string(), false},    {dir.path().string() + "/", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
}

// Names are compared as the files they reach: through folder links, file
// links (also one that names no file yet), hard links and names relative to
// the working folder.
TEST(SameFile, ComparesFilesNotNames) {
  TempDir dir;
  const fs::path real = dir.path() / "real";
  fs::create_directory(real);
  dir.Write("real/a.bin", "a");
  dir.Write("real/other.bin", "a");
  fs::create_directory_symlink(real, dir.path() / "lnk");
  // The target is relative and resolved from the link's own folder, so rel reaches real just as
  // lnk does.
  fs::create_directory_symlink("real", dir.path() / "rel");
  fs::create_hard_link(real / "a.bin", real / "hard.bin");
  fs::create_symlink("a.bin", real / "sym.bin");
  // The target is named relative to real, so real/dangling.txt and lnk/results.ex1 name one file
  // even though it does not exist.
  fs::create_symlink("results.ex1", real / "dangling.txt");
  const std::string d = dir.path().string() + "/";
  struct Case {
    std::string a, b;
    bool same;
  };
  // Files that do not exist yet still match when their folders are the same, even through a folder
  // missing in both. Two different missing names do not match, and an empty name matches nothing.
  const Case cases[] = {
      {d + "real/a.bin", d + "real/a.bin", true},
      {d + "real/a.bin", d + "real/./a.bin", true},
      {d + "lnk/a.bin", d + "real/a.bin", true},
      {d + "rel/../real/a.bin", d + "real/a.bin", true},
      {d + "real/hard.bin", d + "real/a.bin", true},
      {d + "real/sym.bin", d + "lnk/a.bin", true},
      {d + "real/a.bin", d + "real/other.bin", false},
      {d + "real/a.bin", d + "real/missing.bin", false},
      {d + "lnk/new.txt", d + "real/new.txt", true},
      {d + "rel/new.txt", d + "lnk/./new.txt", true},
      {d + "lnk/none/new.txt", d + "real/none/new.txt", true},
      {d + "real/dangling.txt", d + "lnk/results.ex1", true},
      {d + "real/x.txt", d + "real/y.txt", false},
      {d + "real/results.ex1", d + "results.ex1", false},
      {"", "", false},
      {"", d + "real/a.bin", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
    // Each pair is checked both ways round, so the comparison must be symmetric.
    EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.b << " / " << c.a;
  }

  // Relative names are taken in the working folder.
  const fs::path cwd = fs::current_path();
  // This changes the folder for the whole process. It is put back at the end, which is reached
  // because EXPECT failures do not stop the test.
  fs::current_path(real);
  EXPECT_TRUE(SameFile("a.bin", d + "lnk/a.bin"));
  EXPECT_TRUE(SameFile("new.txt", d + "lnk/new.txt"));
  EXPECT_TRUE(SameFile("../rel/results.ex1", "dangling.txt"));
  EXPECT_FALSE(SameFile("new.txt", d + "new.txt"));
  fs::current_path(cwd);
}

TEST(FileNames, FolderBaseAndExtension) {
  struct Case {
    const char* name;
    const char* folder;
    const char* base;
    const char* withSta;
    const char* ext;
  };
  // The folder keeps its trailing slash, and only the last dot of the base name starts the
  // extension: b.tar.gz gives .gz, and a dot in a folder name never counts. A leading dot does
  // count, so .hidden is all extension and changes to /a/.sta.
  const Case cases[] = {
      {"/data/logs/bird.bin", "/data/logs/", "bird.bin", "/data/logs/bird.sta", ".bin"},
      {"/data/logs/", "/data/logs/", "", "/data/logs/.sta", ""},
      {"edtPathNameExt", "", "edtPathNameExt", "edtPathNameExt.sta", ""},
      {"sub/a.bin", "sub/", "a.bin", "sub/a.sta", ".bin"},
      {"/data.v2/bird", "/data.v2/", "bird", "/data.v2/bird.sta", ""},
      {"/a/b.tar.gz", "/a/", "b.tar.gz", "/a/b.tar.sta", ".gz"},
      {"/a/.hidden", "/a/", ".hidden", "/a/.sta", ".hidden"},
      {"/top", "/", "top", "/top.sta", ""},
      {"", "", "", ".sta", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOf(c.name), c.folder) << c.name;
    EXPECT_EQ(BaseName(c.name), c.base) << c.name;
    EXPECT_EQ(ChangeFileExt(c.name, ".sta"), c.withSta) << c.name;
    EXPECT_EQ(FileExt(c.name), c.ext) << c.name;
  }
}

}  // namespace
}  // namespace qn
