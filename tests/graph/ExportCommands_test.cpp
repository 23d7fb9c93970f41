// The export dialogs' commands and the graph window's close question,
// without a window.

#include "graph/core/ExportCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/QNExport.h"
#include "engine/QNglobal.h"
#include "graph/core/CloseCommands.h"
#include "platform/FileNames.h"
#include "platform/Ui.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;
using test::TempDir;

// Creates a one-byte file so that the path exists on disk. If the file cannot be opened, the
// ASSERT returns from this void helper before fputs and fclose are reached, so neither runs on a
// null handle.
void TempDirFile(const std::filesystem::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  ASSERT_NE(f, nullptr) << p;
  std::fputs("x", f);
  std::fclose(f);
}

// Shared setup for the export and close tests. Every slot gets 100 samples at 10 ms, covering
// 0..990 ms of a 1000 ms recording. The F4..F5 section is 200..490 ms, which holds samples 20..49.
// Each caption ends in two spaces, which show up in the close question.
struct Recording {
  StoreFixture store;
  ScriptedUi ui;
  TempDir dir;
  Recording() {
    for (int s = 0; s < kSlotCount; ++s) {
      // Each slot gets its own raw level, 0x9000 + s, so the slots' data differ.
      StoreFixture::Fill(s, std::vector<uint16_t>(100, static_cast<uint16_t>(0x9000 + s)), 10);
      SlotRecs[s].Caption = "chan" + std::to_string(s) + "  ";
    }
    TotalDuration = 1000.0;
    ViewTimes[vtF4] = 200.0;
    ViewTimes[vtF5] = 490.0;
    ExportSectionChoice = 1;
    ExportChannelChoice = 0;
  }
  // Collects only the "dlg" calls, which are the questions. Plain messages are left out; the
  // empty-section test reads those from Calls() directly.
  std::vector<std::string> Questions() const {
    std::vector<std::string> q;
    for (const auto& c : ui.Calls())
      if (c.kind == "dlg") q.push_back(c.text);
    return q;
  }
};

// Each case lists the modified flag per slot, the scripted answers, the slots expected to be
// asked, the slots handed to the export callback, and whether the window may close. For example,
// "No, Yes goes on" asks slots 0, 1 and 2 and exports only slot 1. The window stays open, because
// a Yes opens an export instead of closing.
TEST(CloseQuery, AsksForEveryModifiedSlotInTurn) {
  const struct {
    const char* name;
    std::array<bool, 3> modified;
    std::vector<int> answers;
    std::vector<int> asked;
    std::vector<int> exported;
    bool closes;
  } cases[] = {
      {"nothing modified", {false, false, false}, {}, {}, {}, true},
      {"No, No closes", {true, false, true}, {mrNo, mrNo}, {0, 2}, {}, true},
      {"Yes opens the export and keeps the window", {true, false, false}, {mrYes}, {0}, {0}, false},
      {"Yes, then Cancel stops asking", {true, true, true}, {mrYes, mrCancel}, {0, 1}, {0}, false},
      {"No, Yes goes on to the next slot", {true, true, true}, {mrNo, mrYes, mrNo}, {0, 1, 2}, {1}, false},
      {"Cancel first", {true, true, false}, {mrCancel}, {0}, {}, false},
  };
  for (const auto& c : cases) {
    Recording rec;
    // Recording does not set ChannelModified, so each case sets it here.
    ChannelModified = c.modified;
    // The answers are queued before the query. The AnswersLeft check below then proves that
    // exactly as many questions were asked as answers were given.
    for (int a : c.answers) rec.ui.Answer(a);
    std::vector<int> exported;
    // The callback stands in for opening the export dialog and only records the slot it was given.
    const bool closes = GraphCloseQuery([&](int32_t slot) { exported.push_back(slot); });
    std::vector<std::string> want;
    // Caption "chan0  " plus the message's own space gives the three spaces before "is".
    for (int s : c.asked)
      want.push_back(" Channel chan" + std::to_string(s) + "   is modified. Save as binary file? ");
    EXPECT_EQ(rec.Questions(), want) << c.name;
    EXPECT_EQ(exported, c.exported) << c.name;
    EXPECT_EQ(closes, c.closes) << c.name;
    EXPECT_FALSE(rec.ui.AnswersLeft()) << c.name;
  }
}

// A whole-channel export (section 1) run from inside the callback clears the modified flag. The
// second query, with no callback, then closes without asking, which leaves the question count at
// one.
TEST(CloseQuery, AfterASuccessfulWholeChannelExportNoQuestion) {
  Recording rec;
  ChannelModified = {true, false, false};
  ActiveSlot = 0;
  rec.ui.Answer(mrYes);
  ExportRequest r;
  r.section = 1;
  r.fileName = rec.dir.File("saved.bin");
  EXPECT_FALSE(GraphCloseQuery([&](int32_t slot) {
    r.slot = slot;
    EXPECT_TRUE(ExportBinaryCommand(r));
  }));
  EXPECT_TRUE(GraphCloseQuery(nullptr));
  EXPECT_EQ(rec.Questions().size(), 1u);
}

// Neither case clears the flag. An F4..F5 section export to part.bin succeeds but is partial. A
// whole-channel export into the non-existent folder missing/ fails and returns false.
TEST(CloseQuery, AFailedOrPartialExportKeepsAsking) {
  for (bool partial : {false, true}) {
    Recording rec;
    ChannelModified = {false, true, false};
    ExportRequest r;
    r.section = partial ? 0 : 1;
    r.slot = 1;
    r.fileName = partial ? rec.dir.File("part.bin") : rec.dir.File("missing/x.bin");
    EXPECT_EQ(ExportBinaryCommand(r), partial);
    EXPECT_TRUE(ChannelModified[1]) << partial;
  }
}

// Channel choice 2 writes one file per present slot, named with the slot number as a three-digit
// extension. Absent slot 1 gets no file, and the given name run.txt is not written at all.
TEST(ExportText, SeparateFilesTakeTheSlotNumbersAsExtension) {
  Recording rec;
  SlotPresent = {true, false, true};
  ExportRequest r;
  r.channel = 2;
  r.fileName = rec.dir.File("run.txt");
  ASSERT_TRUE(ExportTextCommand(r));
  EXPECT_TRUE(std::filesystem::exists(rec.dir.File("run.000")));
  EXPECT_FALSE(std::filesystem::exists(rec.dir.File("run.001")));
  EXPECT_TRUE(std::filesystem::exists(rec.dir.File("run.002")));
  EXPECT_FALSE(std::filesystem::exists(rec.dir.File("run.txt")));
  SlotPresent = {true, true, true};
  r.fileName = rec.dir.File("data.txt");
  ASSERT_TRUE(ExportTextCommand(r));
  for (const char* n : {"data.000", "data.001", "data.002"})
    EXPECT_TRUE(std::filesystem::exists(rec.dir.File(n)));
}

// The section choice and the channel choice passed in are stored back as the dialog's remembered
// choices.
TEST(ExportText, SectionIsF4ToF5AndChoicesAreRemembered) {
  Recording rec;
  ActiveSlot = 1;
  ExportRequest r;
  r.section = 0;
  r.channel = 1;
  r.fileName = rec.dir.File("sec.txt");
  ASSERT_TRUE(ExportTextCommand(r));
  EXPECT_EQ(ExportSectionChoice, 0);
  EXPECT_EQ(ExportChannelChoice, 1);
  const std::string text = rec.dir.Read("sec.txt");
  // Samples 20 .. 49 of 10 ms, three value columns.
  EXPECT_EQ(text.substr(0, 3), "200");
  // Samples 20..49 give 30 lines. Three tabs per line, one before each slot's value column, give
  // 90.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 90);
  // BinaryChannelItem maps the text dialog's channel choice onto the binary dialog's list: choices
  // 1 and 2 both map to item 1, and choice 0 maps to item 0.
  EXPECT_EQ(BinaryChannelItem(ExportChannelChoice), 1);
  EXPECT_EQ(BinaryChannelItem(2), 1);
  EXPECT_EQ(BinaryChannelItem(0), 0);
}

// Runs for binary and text alike. The command reports done only on Ok. On Cancel the old file
// content stays, and for binary the stored comment stays "old1" too.
TEST(ExportOverwrite, ExistingFilesAreReplacedOnlyAfterOk) {
  for (bool binary : {true, false}) {
    for (int answer : {mrOk, mrCancel}) {
      Recording rec;
      ActiveSlot = 0;
      BinComment1[0] = "old1";
      rec.dir.Write("x.dat", "old");
      rec.ui.Answer(answer);
      ExportRequest r;
      r.fileName = rec.dir.File("x.dat");
      r.comment1 = "new1";
      const bool closed = binary ? ExportBinaryCommand(r) : ExportTextCommand(r);
      const std::string what = std::string(binary ? "binary " : "text ") + std::to_string(answer);
      EXPECT_EQ(closed, answer == mrOk) << what;
      EXPECT_EQ(rec.Questions(), std::vector<std::string>{r.fileName + " already exists. Overwrite ? "})
          << what;
      EXPECT_EQ(rec.dir.Read("x.dat") == "old", answer != mrOk) << what;
      if (binary) {
        EXPECT_EQ(BinComment1[0], answer == mrOk ? "new1" : "old1") << what;
      }
    }
  }
}

TEST(ExportOverwrite, SeparateBinaryFilesAskForEachExistingOne) {
  Recording rec;
  rec.dir.Write("all.001", "old");
  rec.ui.Answer(mrCancel);
  ExportRequest r;
  r.channel = 1;
  r.fileName = rec.dir.File("all.bin");
  EXPECT_FALSE(ExportBinaryCommand(r));
  EXPECT_EQ(rec.Questions().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(rec.dir.File("all.000")));
  EXPECT_EQ(rec.dir.Read("all.001"), "old");
}

// An export with nothing to write says so before anything is asked or
// replaced.
TEST(ExportEmptySection, SaidBeforeTheOverwriteQuestion) {
  // Each case leaves no stored sample to write, one way or another. With shortSlot, slot 2 is
  // refilled with 10 samples (0..90 ms), all before the 200..490 ms section. Otherwise the section
  // is moved to 2000..3000 ms, beyond the 1000 ms recording, so no slot has samples there.
  const struct {
    const char* name;
    bool binary;
    int32_t channel;
    bool shortSlot;  // slot 2 alone stores nothing in the section
    const char* existing;
    const char* named;
  } cases[] = {
      {"text, active channel", false, 0, false, "x.dat", "x.dat"},
      {"text, all into one file", false, 1, false, "x.dat", "x.dat"},
      {"text, separate files", false, 2, true, "x.000", "x.002"},
      {"binary, active channel", true, 0, false, "x.dat", "x.dat"},
      {"binary, separate files", true, 1, true, "x.000", "x.002"},
  };
  for (const auto& c : cases) {
    Recording rec;
    ActiveSlot = 0;
    if (c.shortSlot) {
      StoreFixture::Fill(2, std::vector<uint16_t>(10, 0x9000), 10);
    } else {
      ViewTimes[vtF4] = 2000.0;
      ViewTimes[vtF5] = 3000.0;
    }
    rec.dir.Write(c.existing, "good");
    ExportRequest r;
    r.section = 0;
    r.channel = c.channel;
    r.fileName = rec.dir.File("x.dat");
    EXPECT_FALSE(c.binary ? ExportBinaryCommand(r) : ExportTextCommand(r)) << c.name;
    // Exactly one UI call, the no-sample message, so no overwrite question was asked.
    ASSERT_EQ(rec.ui.Calls().size(), 1u) << c.name << ": no overwrite question";
    EXPECT_EQ(rec.ui.Calls()[0].kind, "message") << c.name;
    // For separate files, the message names the file of the empty slot (x.002), not the existing
    // x.000.
    EXPECT_EQ(rec.ui.Calls()[0].text, NoStoredSampleText(rec.dir.File(c.named))) << c.name;
    EXPECT_EQ(rec.dir.Read(c.existing), "good") << c.name;
    // Only the file written beforehand remains in the folder; nothing new was created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rec.dir.path()), {}), 1) << c.name;
  }
}

// SameCommentCommand writes both comments to every present slot and skips absent slot 1.
// AcceptCommentCommand writes only the active slot, and leaves it unchanged when the active slot
// (here 1) is not present.
TEST(ExportComments, SameCommentForPresentSlotsAcceptForTheActiveOne) {
  Recording rec;
  SlotPresent = {true, false, true};
  ActiveSlot = 2;
  SameCommentCommand("a", "b");
  EXPECT_EQ(BinComment1, (std::array<std::string, 3>{"a", "", "a"}));
  EXPECT_EQ(BinComment2, (std::array<std::string, 3>{"b", "", "b"}));
  AcceptCommentCommand("c", "d");
  EXPECT_EQ(BinComment1, (std::array<std::string, 3>{"a", "", "c"}));
  ActiveSlot = 1;
  AcceptCommentCommand("e", "f");
  EXPECT_EQ(BinComment1[1], "");
}

// Write results writes the result file; a proposal of it (or of a loaded
// channel) let two presses of Enter replace it with channel data.
TEST(ExportProposal, NeitherTheResultFileNorALoadedChannel) {
  // The proposal is the channel's file name with "_exp" and .txt or .bin added. Slot -1 takes
  // ActiveSlot, which is 1. When that name is already a loaded channel, the result file or one of
  // the separate files (for example .001), a counter is added: _exp2, then _exp3 and so on. The
  // result case shows this: with a_exp.bin and a_exp2.bin loaded and a_exp3.bin as the result, the
  // proposal is a_exp4.bin.
  struct Case {
    const char* what;
    std::array<const char*, 3> channels;
    const char* result;
    int32_t slot;
    bool binary;
    const char* proposed;
  };
  const Case cases[] = {
      {"text, from the channel",
       {"/d/penguin12.bin", "/d/depth.txt", ""},
       "/d/penguin12.ex1",
       0,
       false,
       "/d/penguin12_exp.txt"},
      {"binary, the dialog's slot",
       {"/d/penguin12.bin", "/d/depth.txt", ""},
       "/d/penguin12.ex1",
       1,
       true,
       "/d/depth_exp.bin"},
      {"the active slot",
       {"/d/penguin12.bin", "/d/depth.txt", ""},
       "/d/penguin12.ex1",
       -1,
       true,
       "/d/depth_exp.bin"},
      {"a name without extension", {"/d.x/rec01", "", ""}, "/d.x/rec01.ex1", 0, false, "/d.x/rec01_exp.txt"},
      {"a loaded channel of that name",
       {"/d/a.bin", "/d/a_exp.bin", ""},
       "/d/a.ex1",
       0,
       true,
       "/d/a_exp2.bin"},
      {"the result file of that name", {"/d/a.txt", "", ""}, "/d/./a_exp.txt", 0, false, "/d/a_exp2.txt"},
      {"a file of the separate files",
       {"/d/a.bin", "/d/a_exp.001", ""},
       "/d/a.ex1",
       0,
       true,
       "/d/a_exp2.bin"},
      {"taken twice",
       {"/d/a.bin", "/d/a_exp.bin", "/d/a_exp2.bin"},
       "/d/a_exp3.bin",
       0,
       true,
       "/d/a_exp4.bin"},
      {"a slot without a file", {"", "/d/b.bin", ""}, "/d/b.ex1", 0, true, "/d/b_exp.bin"},
      {"no channel names", {"", "", ""}, "c:\\", 0, true, ""},
  };
  Recording rec;
  ActiveSlot = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s = 0; s < kSlotCount; ++s) {
      SlotRecs[s].NameIn = c.channels[s];
      // An empty name in the table marks the slot as absent.
      SlotPresent[s] = *c.channels[s] != '\0';
      // Each slot's result name takes extension .ex1, .ex2 or .ex3. Slot 0 is then reset to the
      // name as given, so names such as "/d/./a_exp.txt" keep their own extension.
      NameOutFile[s] = ChangeFileExt(c.result, ".ex" + std::to_string(s + 1));
    }
    NameOutFile[0] = c.result;
    EXPECT_EQ(ProposedExportName(c.slot, c.binary), c.proposed);
  }
}

// The same files reached another way: a channel loaded through a folder
// link, a hard link to the proposed name, a link of that name to the result
// file not yet written, the result file given relative to the working folder
// or through a folder link. Each is still the file the proposal must not be.
TEST(ExportProposal, ComparesFilesNotNames) {
  namespace fs = std::filesystem;
  // These cases reach the same file by another path, so the comparison must be by file identity,
  // not by spelling.
  struct Case {
    const char* what;
    void (*files)(const fs::path& d);  // besides real/penguin.bin and the link lnk -> real
    std::array<const char*, 3> channels;
    const char* result;  // relative to the working folder, which is real/
    int32_t slot;
    bool binary;
    const char* proposed;
  };
  const Case cases[] = {
      {"a channel loaded through a folder link",
       [](const fs::path& d) { TempDirFile(d / "real/penguin_exp.bin"); },
       {"lnk/penguin.bin", "real/penguin_exp.bin", ""},
       "penguin.ex1",
       0,
       true,
       "lnk/penguin_exp2.bin"},
      {"another channel loaded through a folder link",
       [](const fs::path& d) { TempDirFile(d / "real/penguin_exp.bin"); },
       {"real/penguin.bin", "lnk/penguin_exp.bin", ""},
       "penguin.ex1",
       0,
       true,
       "real/penguin_exp2.bin"},
      {"a hard link to the proposed name",
       [](const fs::path& d) {
         TempDirFile(d / "real/depth.bin");
         fs::create_hard_link(d / "real/depth.bin", d / "real/penguin_exp.bin");
       },
       {"real/penguin.bin", "real/depth.bin", ""},
       "penguin.ex1",
       0,
       true,
       "real/penguin_exp2.bin"},
      {"a link of the proposed name to the result file not yet written",
       [](const fs::path& d) { fs::create_symlink("results.ex1", d / "real/penguin_exp.txt"); },
       {"real/penguin.bin", "", ""},
       "results.ex1",
       0,
       false,
       "real/penguin_exp2.txt"},
      {"the result file given relative",
       [](const fs::path&) {},
       {"real/penguin.bin", "", ""},
       "penguin_exp.txt",
       0,
       false,
       "real/penguin_exp2.txt"},
      {"the result file given relative, written",
       [](const fs::path& d) { TempDirFile(d / "real/penguin_exp.txt"); },
       {"real/penguin.bin", "", ""},
       "penguin_exp.txt",
       0,
       false,
       "real/penguin_exp2.txt"},
      {"the result file through a folder link",
       [](const fs::path&) {},
       {"real/penguin.bin", "", ""},
       "../lnk/penguin_exp.txt",
       0,
       false,
       "real/penguin_exp2.txt"},
      {"a file of the separate files through a folder link",
       [](const fs::path& d) { TempDirFile(d / "real/penguin_exp.001"); },
       {"real/penguin.bin", "lnk/penguin_exp.001", ""},
       "penguin.ex1",
       0,
       true,
       "real/penguin_exp2.bin"},
      {"another file of that name is no reason",
       [](const fs::path& d) { TempDirFile(d / "real/penguin_exp.txt"); },
       {"real/penguin.bin", "", ""},
       "penguin.ex1",
       0,
       false,
       "real/penguin_exp.txt"},
  };
  // Each case switches the working folder to real/ so that relative result names resolve there.
  // The original folder is saved here and restored at the end of each case, so later tests are not
  // affected.
  const fs::path cwd = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording rec;
    const fs::path d = rec.dir.path();
    fs::create_directory(d / "real");
    TempDirFile(d / "real/penguin.bin");
    // lnk is a folder link to real, a second path to the same files.
    fs::create_directory_symlink(d / "real", d / "lnk");
    // Creates the case's extra files or links after real/ and lnk exist, since some of them point
    // into real/.
    c.files(d);
    fs::current_path(d / "real");
    ActiveSlot = 1;
    for (int s = 0; s < kSlotCount; ++s) {
      SlotPresent[s] = *c.channels[s] != '\0';
      SlotRecs[s].NameIn = SlotPresent[s] ? (d / c.channels[s]).string() : std::string();
      NameOutFile[s] = ChangeFileExt(c.result, ".ex" + std::to_string(s + 1));
    }
    NameOutFile[0] = c.result;
    // The expected name keeps the channel's own path form, for example lnk/, and gets only the
    // counter.
    EXPECT_EQ(ProposedExportName(c.slot, c.binary), (d / c.proposed).string());
    fs::current_path(cwd);
  }
}

}  // namespace
}  // namespace qn
