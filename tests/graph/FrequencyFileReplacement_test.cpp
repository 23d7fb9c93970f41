// The frequency file goes through the one replacement path: a read-only
// file is refused and left as it is, a replaced one keeps its mode.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/QNExtrema.h"
#include "engine/QNglobal.h"
#include "graph/core/ProcessMenuCommands.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;
using test::TempDir;

mode_t ModeOf(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Called as the command calls it, with or without its decimal-separator
// argument.
template <typename Name>
bool WriteFrequency(const Name& name) {
  if constexpr (requires { WriteFrequencyFile(name, 0, '.'); })
    return WriteFrequencyFile(name, 0, '.');
  else
    return WriteFrequencyFile(name, 0);
}

struct FrequencyFile : ::testing::Test {
  StoreFixture store;
  ScriptedUi ui;
  TempDir dir;
  void SetUp() override {
    StoreFixture::Fill(0, std::vector<uint16_t>(100, 1000), 10);
    ExtremaList.clear();
    FreqResults = {};
  }
};

TEST_F(FrequencyFile, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  dir.Write("ro.xls", "last week");
  ::chmod(dir.File("ro.xls").c_str(), 0444);
  EXPECT_FALSE(WriteFrequency(dir.File("ro.xls")));
  ASSERT_EQ(ui.Count("io"), 1u);
  EXPECT_EQ(ui.Calls()[0].text, dir.File("ro.xls") + ": Permission denied");
  EXPECT_EQ(dir.Read("ro.xls"), "last week");
  EXPECT_EQ(ModeOf(dir.File("ro.xls")), 0444u);
}

TEST_F(FrequencyFile, AReplacedFileKeepsItsMode) {
  dir.Write("f.xls", "old");
  ::chmod(dir.File("f.xls").c_str(), 0600);
  ASSERT_TRUE(WriteFrequency(dir.File("f.xls")));
  EXPECT_NE(dir.Read("f.xls"), "old");
  EXPECT_EQ(ModeOf(dir.File("f.xls")), 0600u);
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace qn
