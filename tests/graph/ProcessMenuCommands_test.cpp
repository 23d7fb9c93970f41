/*
 * Tests the menu commands, which ask their parameters through the scripted UI, work on slot 0
 * within F4..F5 and then have the installed routines redraw. The fixture records only DrawChannel,
 * DrawCursors and DrawYScale, so each test compares the recorded list with kPaneCursors,
 * kPaneCursorsScale or kNothing to see what a command redrew; TearDown removes the recorder. It
 * also covers the frequency search over extrema, and the tab-separated frequency file: its exact
 * bytes under any DecimalSeparator, and what is left on disk when a write fails.
 */
#include "graph/core/ProcessMenuCommands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNExtrema.h"
#include "engine/QNglobal.h"
#include "graph/core/Unit3Core.h"
#include "platform/Canvas.h"
#include "platform/FileReplacement.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "support/RecordingRoutines.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;

std::vector<uint16_t> Raw(int slot) {
  std::vector<uint16_t> v;
  for (int i = 0; i < SlotRecs[slot].DataCnt; ++i) v.push_back(GetRawSample(i, slot));
  return v;
}

const std::vector<std::string> kPaneCursorsScale = {"DrawChannel(0)", "DrawCursors(0)", "DrawYScale(0)"};
const std::vector<std::string> kPaneCursors = {"DrawChannel(0)", "DrawCursors(0)"};
const std::vector<std::string> kNothing = {};

class ProcessMenuCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records which parts of the window a command had redrawn.
    routines.RecordOnly({test::Routine::DrawChannel, test::Routine::DrawCursors, test::Routine::DrawYScale});
    SetRoutines(&routines);
    std::vector<uint16_t> raw(30);
    // (i * 7) % 11 spreads the 30 samples over 100..110, so smoothing or deleting visibly changes
    // them.
    for (int i = 0; i < 30; ++i) raw[i] = static_cast<uint16_t>(100 + (i * 7) % 11);
    StoreFixture::Fill(0, raw, 1000);
    // Only slot 0 with one channel; SynchronizeCommand relies on this count.
    SlotPresent = {true, false, false};
    ChannelCount = 1;
    ActiveSlot = 0;
    TotalDuration = 30000.0;
    ViewTimes[vtF1] = 0.0;
    ViewTimes[vtF2] = TotalDuration;
    // At 1000 ms per sample the section runs from index 5 to index 20.
    ViewTimes[vtF4] = 5000.0;
    ViewTimes[vtF5] = 20000.0;
    ChannelModified = {};
    SlotRecs[0].RunMean = 0;
  }
  void TearDown() override { SetRoutines(nullptr); }

  StoreFixture store;
  ScriptedUi ui;
  test::RecordingRoutines routines;
};

TEST_F(ProcessMenuCommands, ExpandWarnsWithTheIntervalReallySetAndOnlyWhenItIsNoMultiple) {
  struct Case {
    const char* typed;
    int32_t interval;  // after a Yes
    bool asks;
  };
  // 1000/3 and 1000/6 are no integers, so both ask and then truncate, to 333 and 166; 1000/4 and
  // 1000/1 are exact and ask nothing.
  const Case cases[] = {{"3", 333, true}, {"6", 166, true}, {"4", 250, false}, {"1", 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StoreFixture::Fill(0, std::vector<uint16_t>(30, 100), 1000);
    ui.Clear();
    routines.calls.clear();
    ui.AnswerText(c.typed);
    // An answer is queued only when a box is expected; AnswersLeft then proves that each queued
    // answer was consumed.
    if (c.asks) ui.Answer(mrOk);
    ExpandCommand(nullptr);
    EXPECT_EQ(ui.Count("mess"), c.asks ? 1u : 0u);
    EXPECT_EQ(SlotRecs[0].SampRate, c.interval);
    EXPECT_EQ(routines.calls, kPaneCursors);
    EXPECT_FALSE(ui.AnswersLeft());
  }
  ui.Clear();
  StoreFixture::Fill(0, std::vector<uint16_t>(30, 100), 1000);
  ui.AnswerText("3");
  ui.Answer(mrOk);
  ExpandCommand(nullptr);
  const std::string memo = ui.Calls().back().text;
  EXPECT_NE(memo.find("should be changed to 333.333333333333\n"), std::string::npos) << memo;
  EXPECT_NE(memo.find("will be rounded to 333\n"), std::string::npos) << memo;
  // The warning offers Yes and No with an empty middle button.
  EXPECT_EQ(ui.messButtons, (std::vector<std::string>{"Yes", "", "No"}));
  // A factor of 3 on 30 samples gives 90.
  EXPECT_EQ(SlotRecs[0].DataCnt, 90);
  // 1000 / 6 rounds to 167, but 166 is what the expansion sets.
  EXPECT_EQ(ExpandWarningLines("6", 1000, 6)[2],
            "Since the sampl. interval must be an integer this value will be rounded to 166");
}

TEST_F(ProcessMenuCommands, ExpandRefusalsChangeNothing) {
  const auto before = Raw(0);
  // No, then factors below 1 (refused before the interval is divided), then
  // text that is no number, then Cancel.
  ui.AnswerText("3");
  ui.Answer(mrCancel);
  ExpandCommand(nullptr);
  for (const char* typed : {"0", "-2"}) {
    ui.AnswerText(typed);
    ExpandCommand(nullptr);
  }
  ui.AnswerText("x");
  ExpandCommand(nullptr);
  ui.AnswerCancel();
  ExpandCommand(nullptr);
  EXPECT_EQ(Raw(0), before);
  EXPECT_EQ(SlotRecs[0].SampRate, 1000);
  // Only the two factors below 1 produce this message; "x" gives one conversion box, and neither
  // Cancel produces anything.
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{kExpandFactorTooSmall, kExpandFactorTooSmall}));
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_FALSE(ChannelModified[0]);
  EXPECT_EQ(routines.calls, kNothing);
}

TEST_F(ProcessMenuCommands, ReduceThinsOutAndRefusesFactorsThatWouldBreakTheSlot) {
  const auto before = Raw(0);
  // An interval of 100000 ms times 30000 overflows 32 bits; 30 leaves no
  // second point; "1" keeps everything.
  SlotRecs[0].SampRate = 100000;
  for (const char* typed : {"30000", "30", "1"}) {
    SCOPED_TRACE(typed);
    ui.AnswerText(typed);
    ReduceCommand();
    EXPECT_EQ(Raw(0), before);
    EXPECT_EQ(SlotRecs[0].SampRate, 100000);
  }
  // Query text is the caption, prompt and default joined by '|'.
  EXPECT_EQ(ui.Calls()[0].text, "Thin out data|Thin-out-factor (each n-th point remain):|1");
  EXPECT_FALSE(ChannelModified[0]);

  routines.calls.clear();
  ui.AnswerText("3");
  ReduceCommand();
  // Every third point remains: 30 become 10, the interval grows to 300000, and new sample 1 is old
  // sample 3.
  EXPECT_EQ(SlotRecs[0].DataCnt, 10);
  EXPECT_EQ(SlotRecs[0].SampRate, 300000);
  EXPECT_EQ(GetRawSample(1, 0), before[3]);
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_EQ(routines.calls, kPaneCursors);
}

TEST_F(ProcessMenuCommands, DoublePointsRunsOnlyOnYesAndAfterTheDialogHasClosed) {
  // Static so that the capture-less lambdas can count calls; the close callback runs for Cancel as
  // well as OK.
  static int closed = 0;
  closed = 0;
  ui.Answer(mrCancel);
  DoublePointsCommand([] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(SlotRecs[0].DataCnt, 30);
  EXPECT_EQ(routines.calls, kNothing);
  ui.Answer(mrOk);
  DoublePointsCommand([] { ++closed; });
  EXPECT_EQ(closed, 2);
  // Doubling the points halves the interval from 1000 to 500 ms.
  EXPECT_EQ(SlotRecs[0].SampRate, 500);
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_EQ(routines.calls, kPaneCursors);
}

TEST_F(ProcessMenuCommands, DiffCompassCancelChangesAndRedrawsNothing) {
  const auto before = Raw(0);
  ui.Answer(mrCancel);
  DiffCompassCommand();
  EXPECT_EQ(Raw(0), before);
  EXPECT_EQ(routines.calls, kNothing);
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].text, " Irreverible process. Continue? ");
  ui.Answer(mrOk);
  DiffCompassCommand();
  EXPECT_NE(Raw(0), before);
  // Unlike the sampling commands, this one also redraws the Y scale.
  EXPECT_EQ(routines.calls, kPaneCursorsScale);
}

TEST_F(ProcessMenuCommands, ValueEditsWorkOnTheSectionAndRedrawPaneCursorsAndScale) {
  // Del. < 0 with a negative offset: values 100.. become -100.., all raised to 0.
  SlotRecs[0].CoeffB = -1000.0;
  ui.Answer(mrOk);
  DeletePointsCommand();
  EXPECT_EQ(routines.calls, kPaneCursors);
  // Confirming the deletion leaves 15 of the 30 samples and redraws pane and cursors.
  EXPECT_EQ(SlotRecs[0].DataCnt, 15);
  routines.calls.clear();
  SectionOpCommand(4);
  EXPECT_EQ(routines.calls, kPaneCursorsScale);
  int32_t err = 0;
  // Sample 7 lies past F4's index 5 and is set to 0, while sample 2 before F4 is left as it was.
  EXPECT_EQ(SampleValue(7, 0, err), 0.0);
  EXPECT_NE(SampleValue(2, 0, err), 0.0) << "before F4";
  EXPECT_TRUE(ChannelModified[0]);
}

TEST_F(ProcessMenuCommands, RunningMeanSmoothingCapsNAndIgnoresNonPositive) {
  // 200 samples alternating 200 and 100; the fill omits the interval, and TotalDuration assumes
  // 1000 ms per sample.
  StoreFixture::Fill(0, [] {
    std::vector<uint16_t> v(200, 100);
    for (size_t i = 0; i < v.size(); i += 2) v[i] = 200;
    return v;
  }());
  TotalDuration = 200000.0;
  ViewTimes[vtF4] = 0.0;
  ViewTimes[vtF5] = 199000.0;
  const auto before = Raw(0);
  for (const char* typed : {"0", "-3"}) {
    ui.AnswerText(typed);
    SmoothRunMeanCommand();
  }
  // Closing the box gives its default, which runs nothing either.
  ui.AnswerCancel();
  SmoothRunMeanCommand();
  EXPECT_EQ(Raw(0), before);
  EXPECT_EQ(routines.calls, kNothing);
  EXPECT_EQ(ui.Calls()[0].text, "Running mean (replace)|Repl. by the mean of N values bef. and after. |0");

  // N = 80 acts as 50: the mean of 101 alternating values at sample 100.
  ui.AnswerText("80");
  SmoothRunMeanCommand();
  // Kept so a run with N 50 on the same input can be compared with it.
  const auto capped = Raw(0);
  // Restores the original samples so both runs start from the same data.
  StoreFixture::Fill(0, before);
  ui.AnswerText("50");
  SmoothRunMeanCommand();
  EXPECT_EQ(Raw(0), capped);
  EXPECT_NE(capped, before);
  EXPECT_EQ(routines.calls, (std::vector<std::string>{"DrawChannel(0)", "DrawCursors(0)", "DrawYScale(0)",
                                                      "DrawChannel(0)", "DrawCursors(0)", "DrawYScale(0)"}));
}

TEST_F(ProcessMenuCommands, RunningMeanOverlayRedrawsOnlyWhenSwitchedOff) {
  Canvas image(200, 60);
  ui.AnswerText("3");
  // A positive N turns the overlay on and stores it in RunMean.
  RunningMeanCommand(image);
  EXPECT_EQ(SlotRecs[0].RunMean, 3);
  EXPECT_EQ(routines.calls, kNothing) << "the routine drew the overlay itself";
  ui.AnswerText("0");
  RunningMeanCommand(image);
  // N = 0 switches the overlay off, and only then are pane and cursors redrawn.
  EXPECT_EQ(routines.calls, kPaneCursors);
}

TEST_F(ProcessMenuCommands, SynchronizeNeedsTwoChannels) {
  // With one channel nothing is asked at all.
  SynchronizeCommand();
  EXPECT_EQ(ui.Calls().size(), 0u);
  ChannelCount = 2;
  ui.AnswerCancel();
  SynchronizeCommand();
  EXPECT_EQ(ui.Count("query"), 1u);
}

TEST_F(ProcessMenuCommands, SensitivityIsAskedAgainUntilInRange) {
  struct Case {
    std::vector<const char*> typed;
    bool accepted;
    double value;
  };
  // Values are accepted from 0.1 to 2.0 inclusive. Each value outside that range draws "Illegal
  // value" and a new query, a Cancel keeps 0.7, and text that is no number ends the command
  // without that message.
  const Case cases[] = {
      {{"0.05", "2.5", "1.2"}, true, 1.2}, {{"0.1"}, true, 0.1},  {{"2.0"}, true, 2.0},
      {{"2.5", nullptr}, false, 0.7},      {{"abc"}, false, 0.7},
  };
  for (const Case& c : cases) {
    FrequSensibility = 0.7;
    ui.Clear();
    // A nullptr entry stands for a Cancel at that point in the sequence.
    for (const char* t : c.typed) t ? ui.AnswerText(t) : ui.AnswerCancel();
    EXPECT_EQ(AskFrequencySensitivity('.'), c.accepted) << c.typed[0];
    EXPECT_EQ(FrequSensibility, c.value) << c.typed[0];
    EXPECT_FALSE(ui.AnswersLeft());
    size_t illegal = 0;
    for (const std::string& m : ui.Messages()) illegal += m == "Illegal value";
    size_t outside = 0;
    for (const char* t : c.typed) outside += t && (std::string(t) == "0.05" || std::string(t) == "2.5");
    // The count of Illegal-value messages must equal the number of typed out-of-range values, 0.05
    // and 2.5.
    EXPECT_EQ(illegal, outside) << c.typed[0];
    // The default offered again is the unchanged value.
    for (const auto& call : ui.Calls())
      if (call.kind == "query") {
        EXPECT_EQ(call.text, "Sensitivityness| Enter a value 0.1 .. 2.0|0.7");
      }
  }
}

TEST_F(ProcessMenuCommands, FrequencyOfASampledSineAndItsFile) {
  // Amplitude 1, 40 samples a period at 250 ms: 0.1 Hz.
  std::vector<uint16_t> raw;
  for (int k = 0; k < 200; ++k)
    raw.push_back(static_cast<uint16_t>(std::lround(1000 + 1000 * std::sin(2 * std::numbers::pi * k / 40))));
  StoreFixture::Fill(0, raw, 250, 0.001, -1.0);
  TotalDuration = 50000.0;
  ViewTimes[vtF1] = 0.0;
  ViewTimes[vtF2] = TotalDuration;
  ViewTimes[vtF4] = 0.0;
  ViewTimes[vtF5] = 49750.0;
  FrequSensibility = 1.0;
  Canvas image(200, 60);
  ASSERT_TRUE(SearchFrequency(image));
  EXPECT_NEAR(FreqResults.Frequency, 0.1, 1e-9);
  EXPECT_NEAR(FreqResults.MeanMax, 1.0, 1e-9);
  EXPECT_NEAR(FreqResults.MeanMin, -1.0, 1e-9);
  EXPECT_NEAR(FreqResults.SpreadMin, 0.0, 1e-9);
  EXPECT_NE(FrequencyResultText().find("0.1000 Hz"), std::string::npos);

  // The file is locale-free whatever separator the user's locale has.
  DecimalSeparator = ',';
  test::TempDir dir;
  ASSERT_TRUE(WriteFrequencyFile(dir.File("f.xls"), 0));
  DecimalSeparator = '.';
  std::istringstream in(dir.Read("f.xls"));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  // getline strips only the '\n', so the remaining '\r' shows the CRLF line end.
  EXPECT_EQ(line, "Frequency (Hz)\t0.1\r");
  int rows = 0;
  while (std::getline(in, line))
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
      // Seven columns per extremum row, so six tabs.
      EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
      ++rows;
    }
  EXPECT_EQ(rows, static_cast<int>(ExtremaList.size()));
  // Five periods give five maxima and five minima.
  EXPECT_EQ(rows, 10);

  // The directory does not exist, so the write fails with one I/O box.
  EXPECT_FALSE(WriteFrequencyFile(dir.File("none/f.xls"), 0));
  EXPECT_EQ(ui.Count("io"), 1u);

  // A threshold above the swing finds nothing.
  FrequSensibility = 2.0;
  // A flat raw 1000 shows 0 everywhere, with no swing to reach the threshold.
  StoreFixture::Fill(0, std::vector<uint16_t>(200, 1000), 250, 0.001, -1.0);
  EXPECT_FALSE(SearchFrequency(image));
}

// Fault: the frequency file had LF line ends and the regional decimal
// separator. Three maxima and two minima, every number known.
TEST_F(ProcessMenuCommands, FrequencyFileBytesOfKnownExtrema) {
  // Values 0 1 2 1 0 0.5 1.5 2.5 1.5 0.5 0 1 0 at 500 ms.
  StoreFixture::Fill(0, {0, 4, 8, 4, 0, 2, 6, 10, 6, 2, 0, 4, 0}, 500, 0.25, 0.0);
  SlotRecs[0].Caption = "Dive depth";
  TotalDuration = 6500.0;
  ViewTimes[vtF1] = 0.0;
  ViewTimes[vtF2] = TotalDuration;
  ViewTimes[vtF4] = 0.0;
  // F5 at 6000 ms is index 12, the last sample.
  ViewTimes[vtF5] = 6000.0;
  FrequSensibility = 1.0;
  Canvas image(200, 60);
  ASSERT_TRUE(SearchFrequency(image));
  DecimalSeparator = ',';
  test::TempDir dir;
  const bool written = WriteFrequencyFile(dir.File("f.xls"), 0);
  // Restored before the assertion, so a failed write cannot leave ',' for later tests.
  DecimalSeparator = '.';
  ASSERT_TRUE(written);
  EXPECT_EQ(dir.Read("f.xls"),
            "Channel\t1\tDive depth\r\n"
            "Frequency (Hz)\t0.444444444444444\r\n"  // 4 half periods in 4.5 s
            "Mean min\t0\tSpread min\t0\r\n"
            "Mean max\t1.83333333333333\tSpread max\t0.623609564462324\r\n"
            "Index\tTime (ms)\tValue\tKind\tDiff\tFrequency (Hz)\tCycle area\r\n"
            "2\t1000\t2\tmax\t2\t0\t0\r\n"
            "4\t2000\t0\tmin\t-2\t0\t0\r\n"
            "7\t3500\t2.5\tmax\t2.5\t0.333333333333333\t3.25\r\n"  // minima 3 s apart
            "10\t5000\t0\tmin\t-2.5\t0\t0\r\n"
            "11\t5500\t1\tmax\t1\t0\t0\r\n");
}

// A failing write after a few blocks: the box names the reason, the old file
// stays as it was and no temporary file is left.
int writesLeft = 0;
// Passes the first writesLeft calls through to ::write, then fails every later call with ENOSPC.
ssize_t FailingWrite(int fd, const void* data, size_t size) {
  if (writesLeft-- > 0) return ::write(fd, data, size);
  errno = ENOSPC;
  return -1;
}

// Many extrema, so that the file is written in several blocks: the same bytes
// as the whole text formatted at once.
TEST_F(ProcessMenuCommands, FrequencyFileInBlocksEqualsTheWholeText) {
  // A 20-ms interval, so each row's time column is the index times 20.
  StoreFixture::Fill(0, std::vector<uint16_t>(100, 1000), 20, 0.001, -1.0);
  SlotRecs[0].Caption = "Acc";
  ExtremaList.clear();
  uint32_t x = 12345;
  // A fixed-seed linear congruential generator makes the list, and so the expected text, the same
  // on every run.
  const auto next = [&x] { return x = x * 1664525u + 1013904223u; };
  for (int32_t i = 0; i < 60000; ++i) {
    ExtremaNode e;
    // Each index lies in its own band of three, so indices strictly increase.
    e.Index = 3 * i + static_cast<int32_t>(next() % 3);
    // Values take either sign and magnitudes scaled down by up to 2^23.
    e.Value = (static_cast<double>(next()) - 2147483648.0) / (1 << (next() % 24));
    // Whole numbers on both sides of 15 digits, and a negative zero.
    static constexpr double kWhole[] = {-0.0, 7.0, -123456789012345.0, 999999999999999.0, 1e15, -1e15, 4e17};
    if (i % 5 == 0) e.Value = kWhole[(i / 5) % 7];
    e.Diff = i % 7 == 0 ? 0.0 : -e.Value / 3;
    e.Frequency = i % 2 ? 1.0 / (1 + next() % 1000) : 0.0;
    e.CycleArea = i % 2 ? static_cast<double>(next()) * 1e-9 : 0.0;
    e.Kind = i % 2 ? 1 : -1;
    // Each node links to the next; -1 ends the chain.
    e.Next = i + 1 < 60000 ? i + 1 : -1;
    ExtremaList.push_back(e);
  }
  // Going by the expected header, the order is mean min, mean max, spread min, spread max and
  // frequency.
  FreqResults = {-1.25, 2.5e-7, 1e20, 0.1, 3.0};
  std::string want =
      "Channel\t1\tAcc\r\nFrequency (Hz)\t3\r\nMean min\t-1.25\tSpread min\t1E20\r\n"
      "Mean max\t2.5E-7\tSpread max\t0.1\r\n"
      "Index\tTime (ms)\tValue\tKind\tDiff\tFrequency (Hz)\tCycle area\r\n";
  for (const ExtremaNode& e : ExtremaList)
    want += std::to_string(e.Index) + "\t" + FloatToStr(e.Index * 20.0) + "\t" + FloatToStr(e.Value) + "\t" +
            (e.Kind > 0 ? "max" : "min") + "\t" + FloatToStr(e.Diff) + "\t" + FloatToStr(e.Frequency) + "\t" +
            FloatToStr(e.CycleArea) + "\r\n";
  // More than 3 MiB of text, so the writer must go through several blocks.
  ASSERT_GT(want.size(), size_t{3} << 20);
  test::TempDir dir;
  ASSERT_TRUE(WriteFrequencyFile(dir.File("many.xls"), 0));
  EXPECT_TRUE(dir.Read("many.xls") == want) << "the file differs from the whole text";

  dir.Write("old.xls", "last week");
  // Two writes succeed before the failure, so the target is already partly written when the error
  // comes.
  writesLeft = 2;
  SetWriteCallForTesting(FailingWrite);
  const bool written = WriteFrequencyFile(dir.File("old.xls"), 0);
  SetWriteCallForTesting(nullptr);
  EXPECT_FALSE(written);
  ASSERT_EQ(ui.Count("io"), 1u);
  // The box carries the system's text for ENOSPC.
  EXPECT_NE(ui.Calls().back().text.find("No space left on device"), std::string::npos);
  EXPECT_EQ(dir.Read("old.xls"), "last week");
  // Only many.xls and old.xls remain in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
      << "no temporary file left";
  // Frees the list this test built by hand.
  FreeExtremumList();
}

}  // namespace
}  // namespace qn
