// Start-time alignment of the slots and the derived file names.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNTimes.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;
using test::TempDir;

// The reference start in milliseconds; the other slots are given as offsets from it.
const double kTen = DateTimeToMsec(2001, 3, 5, 10, 0, 0, 1);  // 05.03.2001 10:00:00
// The exact dialog text expected by the far-start test.
const char kFarQuestion[] =
    " Start times differs much! \r\n(May origin from info in file header)\r\nContinue? ";

// Each test builds a fresh store, scripted UI and temporary folder, and starts with no slot
// present.
struct Recording {
  StoreFixture store;
  ScriptedUi ui;
  TempDir dir;

  Recording() { SlotPresent = {false, false, false}; }
  // A present binary slot whose file holds the given samples.
  FDRType& Binary(int slot, double start, int32_t sampRate, const std::vector<uint16_t>& raw = {1, 2, 3},
                  const std::string& prefix = "") {
    std::string bytes = prefix;
    // Writes each sample as two bytes, low byte first, after the optional header prefix.
    for (uint16_t r : raw) bytes += {static_cast<char>(r & 0xFF), static_cast<char>(r >> 8)};
    const std::string file = "s" + std::to_string(slot) + ".bin";
    dir.Write(file, bytes);
    FDRType& r = SlotRecs[slot];
    r.NameIn = dir.File(file);
    r.ToCreate = kToCreateBinary;
    r.StartTime = start;
    r.SampRate = sampRate;
    r.LowRng = 0;
    r.HighRng = 65535;
    SetScalingFromRange(slot);  // as Start does before loading
    SlotPresent[slot] = true;
    return r;
  }
  // Counts the present slots and finds the earliest start, then prepares the channels; the result
  // is the error flag.
  bool Prepare() {
    CountAndEarliestStart(ChannelCount, SlotPresent);
    bool error = false;
    PrepareChannels(error);
    return error;
  }
};

TEST(StartAlignment, LaterSlotGetsALeadingPad) {
  Recording t;
  t.Binary(0, kTen, 1000);
  FDRType& r1 = t.Binary(1, kTen + 5000, 1000, {11, 22, 33});
  FileSkip = {9, 9, 9};
  ASSERT_FALSE(t.Prepare());
  EXPECT_EQ(ChannelCount, 2);
  EXPECT_EQ(SlotRecs[0].SmpDelay, 0);
  EXPECT_EQ(SlotRecs[0].CorrSmpDelay, 0);
  // 5000 ms later at 1000 ms per sample is a pad of 5 samples.
  EXPECT_EQ(r1.SmpDelay, 5);
  EXPECT_EQ(r1.CorrSmpDelay, 5);
  EXPECT_EQ(FileSkip, (std::array<int32_t, 3>{0, 0, 9})) << "absent slots keep theirs";
  EXPECT_EQ(StartDate, (std::array<int32_t, 7>{2001, 3, 5, 10, 0, 0, 0}));

  ASSERT_FALSE(LoadBinChannel(r1.NameIn, 1, r1));
  // 5 pad samples plus 3 from the file give 8; the pad reads as 0.
  EXPECT_EQ(r1.DataCnt, 8);
  EXPECT_EQ(GetRawSample(4, 1), 0);
  EXPECT_EQ(GetRawSample(5, 1), 11);
  EXPECT_EQ(GetRawSample(7, 1), 33);
  EXPECT_TRUE(t.ui.Calls().empty());
}

TEST(StartAlignment, DelayRoundsHalfToEven) {
  struct {
    double offset;
    int32_t sampRate;
    int32_t delay;
  } cases[] = {{2500, 1000, 2}, {3500, 1000, 4}, {2499, 1000, 2},
               {2600, 1000, 3}, {5000, 300, 17}, {0, 7, 0}};
  for (const auto& c : cases) {
    Recording t;
    t.Binary(0, kTen, 1000);
    FDRType& r = t.Binary(2, kTen + c.offset, c.sampRate);
    bool error = true;
    // error starts true, so the check below shows that a successful alignment clears it.
    AlignStartTimes(SlotRecs, error);
    EXPECT_FALSE(error);
    // The delay is offset / interval rounded half to even: 2.5 → 2, 3.5 → 4, 5000 / 300 ≈ 16.67 →
    // 17.
    EXPECT_EQ(r.SmpDelay, c.delay) << c.offset << " ms at " << c.sampRate;
  }
}

TEST(StartAlignment, EarliestSlotNeedNotBeTheFirst) {
  Recording t;
  t.Binary(0, kTen + 60000, 500);
  t.Binary(1, kTen + 250, 1000);  // the milliseconds of the earliest start
  t.Binary(2, kTen + 1250, 100);
  ASSERT_FALSE(t.Prepare());
  // The earliest start is slot 1 at +250 ms. Slot 0 is (60000 - 250) / 500 = 119.5 → 120, and slot
  // 2 is 1000 / 100 = 10.
  EXPECT_EQ(SlotRecs[0].CorrSmpDelay, 120);
  EXPECT_EQ(SlotRecs[1].CorrSmpDelay, 0);
  EXPECT_EQ(SlotRecs[2].CorrSmpDelay, 10);
  EXPECT_EQ(StartDate, (std::array<int32_t, 7>{2001, 3, 5, 10, 0, 0, 250}));
}

TEST(StartAlignment, FarStartIsAskedForEachFarSlot) {
  const double day = 86400000.0;
  for (int answer : {mrYes, mrNo}) {
    Recording t;
    t.Binary(0, kTen, 1000);
    FDRType& r = t.Binary(1, kTen + 302 * day, 1000);
    t.ui.Answer(answer);
    const bool error = t.Prepare();
    EXPECT_EQ(error, answer == mrNo);
    ASSERT_EQ(t.ui.Count("dlg"), 1u);
    EXPECT_EQ(t.ui.Calls()[0].text, kFarQuestion);
    // 302 days is 26,092,800 s, far enough to ask. Yes keeps the pad of one sample per second; No
    // reports an error.
    EXPECT_EQ(r.SmpDelay, answer == mrYes ? 302 * 86400 : 0);
  }
  Recording t;
  t.Binary(0, kTen + 400 * day, 1000);
  t.Binary(1, kTen + 26000000000.0, 1000);  // not more than 26,000,000 s after the earliest
  t.Binary(2, kTen, 1000);
  t.ui.Answer(mrYes);
  // Slot 1 at exactly 26,000,000 s is not asked; only slot 0, 400 days on, is asked, so one
  // dialog.
  EXPECT_FALSE(t.Prepare());
  EXPECT_EQ(t.ui.Count("dlg"), 1u);
}

TEST(StartAlignment, RefusedIntervalsAndOffsets) {
  struct {
    const char* name;
    double offset;
    int32_t sampRate;
    const char* message;
  } cases[] = {
      {"interval 0", 0, 0, " Illegal sampl. rate"},
      {"negative interval", 1000, -5, " Illegal sampl. rate"},
      {"offset beyond 2^31 - 1 samples", 2147483648.0 * 2, 2, "Illegal start time"},
      // A full slot behind this pad would pass 2^31 - 1.
      {"no room left for the samples", 2140000000.0, 1, "Illegal start time"},
  };
  for (const auto& c : cases) {
    Recording t;
    t.Binary(0, kTen, 1000);
    FDRType& r = t.Binary(1, kTen + c.offset, c.sampRate);
    // Set to 0 so the check below shows that a refused slot is left unaligned.
    r.CorrSmpDelay = 0;
    EXPECT_TRUE(t.Prepare()) << c.name;
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(r.CorrSmpDelay, 0) << c.name;
  }
  Recording t;
  t.Binary(0, kTen, 1000);
  // A pad of 2,000,000,000 samples at 1 ms still leaves room and is accepted.
  FDRType& r = t.Binary(1, kTen + 2000000000.0, 1);
  EXPECT_FALSE(t.Prepare());
  EXPECT_EQ(r.CorrSmpDelay, 2000000000);
}

TEST(StartAlignment, SinglePresentSlot) {
  Recording t;
  FDRType& r = t.Binary(2, kTen + 999 * 86400000.0, 10);
  r.SmpDelay = 44;
  ASSERT_FALSE(t.Prepare());
  EXPECT_EQ(ChannelCount, 1);
  // With one slot there is nothing to align against, so any old delay is cleared and no far-start
  // question is asked.
  EXPECT_EQ(r.SmpDelay, 0);
  EXPECT_EQ(r.CorrSmpDelay, 0);
}

std::string HeaderWithInterval(const std::string& interval) {
  std::string h =
      "QN file info\r\nT\r\n0 1 0\r\n01.06.2003 08:00:00\r\n" + interval + "\r\n\r\n\r\n\r\na\r\nb\r\n";
  h.resize(720, ' ');
  return h;
}

TEST(StartAlignment, HeaderIntervalIsChecked) {
  Recording t;
  FDRType& r = t.Binary(0, kTen, 1000, {5, 6}, HeaderWithInterval("0"));
  r.ReadHeader = 'Y';
  EXPECT_TRUE(t.Prepare());
  // The header's interval of 0 replaces the record's 1000 and is then refused.
  EXPECT_EQ(r.SampRate, 0);
  EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Illegal sampl. rate"});
}

TEST(StartAlignment, HeaderStartTakesPart) {
  Recording t;
  FDRType& r0 = t.Binary(0, kTen, 1000, {5, 6}, HeaderWithInterval("1000"));
  r0.ReadHeader = 'Y';
  FDRType& r1 = t.Binary(1, DateTimeToMsec(2003, 6, 1, 8, 0, 30, 1), 500);
  ASSERT_FALSE(t.Prepare());
  EXPECT_EQ(r0.StartTime, DateTimeToMsec(2003, 6, 1, 8, 0, 0, 1));
  // The header start replaces r0's, and r1 is 30 s later at 500 ms a sample: 60 samples.
  EXPECT_EQ(r1.CorrSmpDelay, 60);
  EXPECT_EQ(StartDate, (std::array<int32_t, 7>{2003, 6, 1, 8, 0, 0, 0}));
}

TEST(StartAlignment, UnreadableHeaderStopsStart) {
  Recording t;
  FDRType& r = t.Binary(1, kTen, 1000, {5, 6}, HeaderWithInterval("fast"));
  r.ReadHeader = 'Y';
  r.CorrSmpDelay = 3;
  EXPECT_TRUE(t.Prepare());
  EXPECT_EQ(t.ui.Count("io"), 1u);
  // The read error stops start-up before alignment, so the preset delay of 3 survives.
  EXPECT_EQ(r.CorrSmpDelay, 3) << "not aligned";
}

TEST(StartAlignment, CountAndEarliestStart) {
  Recording t;
  t.Binary(0, kTen + 7000, 1000);
  FDRType& made = SlotRecs[1];
  made.NameIn = t.dir.File("to-make.bin");
  made.ToCreate = kToCreateNew;
  made.StartTime = kTen + 1500;
  FDRType& folder = SlotRecs[2];
  folder.NameIn = t.dir.path().string();
  folder.ToCreate = kToCreateBinary;
  folder.StartTime = 0;
  int32_t count = 0;
  std::array<bool, 3> present{false, false, true};
  // A slot is counted when its file exists or it is to be created new; present is rewritten from
  // that, not kept.
  CountAndEarliestStart(count, present);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(present, (std::array<bool, 3>{true, true, false})) << "a folder is no channel file";
  // The earlier of +7000 ms and +1500 ms is the slot to be created, giving 10:00:01.500.
  EXPECT_EQ(StartDate, (std::array<int32_t, 7>{2001, 3, 5, 10, 0, 1, 500}));

  for (auto& r : SlotRecs) r.NameIn.clear();
  made.ToCreate = kToCreateText;
  StartDate = {1, 2, 3, 4, 5, 6, 7};
  CountAndEarliestStart(count, present);
  EXPECT_EQ(count, 0);
  // With no names nothing is counted, and StartDate keeps its old value.
  EXPECT_EQ(StartDate, (std::array<int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(StartAlignment, MaxChannelDuration) {
  StoreFixture store;
  SlotPresent = {true, false, true};
  SlotRecs[0].DataCnt = 1000;
  SlotRecs[0].SampRate = 1000;
  SlotRecs[1].DataCnt = 9000000;
  SlotRecs[1].SampRate = 1000;
  SlotRecs[2].DataCnt = 5000;
  SlotRecs[2].SampRate = 100;
  // Duration is DataCnt × SampRate over present slots only: slot 0 gives 1,000,000 and slot 2
  // gives 500,000; absent slot 1 is ignored.
  EXPECT_EQ(MaxChannelDuration(SlotRecs), 1000000.0);
  SlotRecs[2].DataCnt = 13107200;
  SlotRecs[2].SampRate = 1000000;
  EXPECT_EQ(MaxChannelDuration(SlotRecs), 13107200.0 * 1000000) << "no 32-bit overflow";
  SlotPresent = {false, false, false};
  EXPECT_EQ(MaxChannelDuration(SlotRecs), 0.0);
}

TEST(DerivedFileNames, ResultNames) {
  struct {
    std::string in, ex1, ex3, freq;
  } cases[] = {
      {"/data/rec01.bin", "/data/rec01.ex1", "/data/rec01.ex3", "/data/rec01_Frequ.xls"},
      {"/data/rec01", "/data/rec01.ex1", "/data/rec01.ex3", "/data/rec01_Frequ.xls"},
      {"/data.old/rec", "/data.old/rec.ex1", "/data.old/rec.ex3", "/data.old/rec_Frequ.xls"},
      {"rec.a.txt", "rec.a.ex1", "rec.a.ex3", "rec.a_Frequ.xls"},
  };
  for (const auto& c : cases) {
    bool error = true;
    // Only an extension after the last dot of the file name itself is replaced; a dot in a folder
    // name such as data.old is left alone.
    MakeResultFileNames(c.in, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(NameOutFile[0], c.ex1) << c.in;
    EXPECT_EQ(NameOutFile[2], c.ex3) << c.in;
    EXPECT_EQ(FreqFileName, c.freq) << c.in;
  }
}

TEST(DerivedFileNames, StatisticsNamesFromTheFirstExistingFile) {
  Recording t;
  SlotRecs[0].NameIn = t.dir.File("missing.txt");
  t.Binary(1, kTen, 1000);
  t.Binary(2, kTen, 1000);
  bool error = true;
  MakeStatFileNames(error);
  EXPECT_FALSE(error);
  // The first slot whose file exists, s1.bin, names the statistics, tag and histogram files.
  EXPECT_EQ(StatFileName, t.dir.File("s1.sta"));
  EXPECT_EQ(TagFileName, t.dir.File("s1.tag"));
  for (const auto& h : HistogramRecs) EXPECT_EQ(h.FileName, t.dir.File("s1.his"));

  for (auto& r : SlotRecs) r.NameIn = t.dir.File("nothing.bin");
  StatFileName = "kept.sta";
  // When no slot file exists an error is reported, and the old names stay as they were.
  MakeStatFileNames(error);
  EXPECT_TRUE(error);
  EXPECT_EQ(StatFileName, "kept.sta");
}

}  // namespace
}  // namespace qn
