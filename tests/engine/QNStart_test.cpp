// Start without its dialog: the channel descriptions in the slots become a
// loaded, aligned recording, and the graph window is asked to open on it.

#include "engine/QNStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNInitial.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "support/ChannelFiles.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::BinaryChannel;
using test::ScriptedUi;
using test::StoreFixture;
using test::TempDir;
using test::TextChannel;

// The slots as the main dialog stores them, and a dialog that records what
// Start asks of it.
struct StartRun {
  StoreFixture store;
  ScriptedUi ui;
  TempDir dir;
  // Every dialog callback Start invokes appends one entry here, so a test can compare the exact
  // order of its steps.
  std::vector<std::string> asked;
  // What storeSettings answers; setting it false makes the first step refuse.
  bool settingsStored = true;
  StartDialog dialog;

  StartRun() {
    // Defaults are set against the temporary directory before any slot is described.
    SetDefaultSettings(dir.path().string());
    dialog.storeSettings = [this] {
      asked.push_back("store");
      return settingsStored;
    };
    // Records the slot number Start turns the dialog to.
    dialog.showSlot = [this](int32_t s) { asked.push_back("page " + std::to_string(s)); };
    dialog.shake = [this] { asked.push_back("shake"); };
    dialog.openGraphWindow = [this] { asked.push_back("graph window"); };
  }
  // Describe slot s of SlotRecs as a binary or text channel file in the temporary directory; a
  // text slot also gets its start time and the rate passed on.
  void Binary(int s, const std::string& file) { test::DescribeBinarySlot(SlotRecs[s], dir.File(file)); }
  void Text(int s, const std::string& file, double start, int sampRate) {
    test::DescribeTextSlot(SlotRecs[s], dir.File(file), start, sampRate);
  }
};

TEST(StartRecording, LoadsAlignsNamesAndOpensTheGraphWindow) {
  StartRun t;
  // Slot 0 starts at 10:00:00, the earliest of the three, with 10 samples; slot 1 starts 5 s later
  // with 8 samples.
  t.dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, -10, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  t.dir.Write("b.bin",
              BinaryChannel("01.01.1990 10:00:05", 1000, 0, 1, {100, 101, 102, 103, 104, 105, 106, 107}));
  t.dir.Write("c.txt", TextChannel(30));
  t.Binary(0, "a.bin");
  t.Binary(1, "b.bin");
  t.Text(2, "c.txt", DateTimeToMsec(1990, 1, 1, 10, 0, 2, 1), 500);
  // Set beforehand so the checks below show that Start clears them.
  ChannelModified = {true, true, true};
  TempResult.MinIndex = 77;

  EXPECT_TRUE(StartRecording(t.dialog));
  EXPECT_TRUE(t.ui.Calls().empty());
  // One page per slot, in slot order, between storing the settings and opening the graph window.
  EXPECT_EQ(t.asked, (std::vector<std::string>{"store", "page 0", "page 1", "page 2", "graph window"}));
  EXPECT_EQ(ChannelCount, 3);
  EXPECT_EQ(RecordingStart, DateTimeToMsec(1990, 1, 1, 10, 0, 0, 1));
  EXPECT_EQ(ChannelModified, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(TempResult.MinIndex, 0);
  // Each count is the pad plus the file's own samples: 10 = 0 + 10, 13 = 5 + 8, 34 = 4 + 30; the
  // earliest slot gets no pad.
  const int pad[] = {0, 5, 4}, count[] = {10, 13, 34};
  for (int s = 0; s < kSlotCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(SlotRecs[s].CorrSmpDelay, pad[s]);
    EXPECT_EQ(SlotRecs[s].DataCnt, count[s]);
  }
  int32_t err = 0;
  EXPECT_EQ(SampleValue(0, 0, err), -8.0) << "the header's calibration";
  // Slot 1's first raw value sits at index 5, just after its 5 pad samples.
  EXPECT_EQ(GetRawSample(5, 1), 100);
  EXPECT_NEAR(SampleValue(33, 2, err), 39.0, 1e-9);
  EXPECT_EQ(TotalDuration, 17000.0);
  // The output name is the first slot's input name with the extension ex1.
  EXPECT_EQ(NameOutFile[0], t.dir.File("a.ex1"));
}

TEST(StartRecording, StopsAtTheFirstStepThatRefuses) {
  {
    SCOPED_TRACE("an entry of the pages refused");
    StartRun t;
    t.dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, 0, 1, {1, 2, 3}));
    t.Binary(0, "a.bin");
    // The first step refuses, so nothing after it runs and slot 0 stays unloaded although its file
    // exists.
    t.settingsStored = false;
    EXPECT_FALSE(StartRecording(t.dialog));
    EXPECT_EQ(t.asked, std::vector<std::string>{"store"});
    EXPECT_EQ(SlotRecs[0].DataCnt, 0);
  }
  {
    SCOPED_TRACE("no file named");
    StartRun t;
    // No slot is described; the queued OK answers the single error dialog Start shows.
    t.ui.Answer(mrOk);
    EXPECT_FALSE(StartRecording(t.dialog));
    ASSERT_EQ(t.ui.Calls().size(), 1u);
    EXPECT_EQ(t.ui.Calls()[0].kind, "dlg");
    EXPECT_EQ(t.ui.Calls()[0].text, " Invalid filename(s)");
    EXPECT_EQ(t.asked, std::vector<std::string>{"store"});
  }
  {
    SCOPED_TRACE("a channel that does not load");
    StartRun t;
    t.dir.Write("a.txt", TextChannel(5));
    // Bytes that are not text make slot 1 fail to load.
    std::string noise(3000, '\0');
    for (size_t k = 0; k < noise.size(); k += 2) noise[k] = static_cast<char>(0xF0);
    t.dir.Write("b.dat", noise);
    t.dir.Write("c.txt", TextChannel(4));
    const double start = DateTimeToMsec(1990, 1, 1, 10, 0, 0, 1);
    t.Text(0, "a.txt", start, 1000);
    t.Text(1, "b.dat", start, 1000);
    t.Text(2, "c.txt", start, 1000);
    t.ui.Answer(mrCancel);  // "... is prob. not a text file. Yet continue?"
    EXPECT_FALSE(StartRecording(t.dialog));
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Error. Missing data files."});
    // The failure is reported after page 1 with a shake, and neither slot 2's page nor the graph
    // window follows.
    EXPECT_EQ(t.asked, (std::vector<std::string>{"store", "page 0", "page 1", "shake"}));
    EXPECT_EQ(SlotRecs[0].DataCnt, 5) << "the slot before the failure keeps its samples";
    EXPECT_EQ(SlotRecs[2].DataCnt, 0) << "no slot after it is loaded";
  }
}

}  // namespace
}  // namespace qn
