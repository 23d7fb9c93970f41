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
  fs::create_symlink(dir.path() / "results.txt", dir.path() / "folderlink");
  fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
  struct Case {
    std::string name;
    bool exists;
  };
  const Case cases[] = {
      {dir.File("data.bin"), true},    {dir.File("link.bin"), true},       {dir.File("results.txt"), false},
      {dir.File("folderlink"), false}, {dir.File("dangling"), false},      {dir.File("missing"), false},
      {dir.path().string(), false},    {dir.path().string() + "/", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
}

TEST(FileNames, FolderBaseAndExtension) {
  struct Case {
    const char* name;
    const char* folder;
    const char* base;
    const char* withSta;
    const char* ext;
  };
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
