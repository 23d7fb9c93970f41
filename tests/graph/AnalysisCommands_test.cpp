#include "graph/core/AnalysisCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/QNChDat.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "platform/NumText.h"
#include "support/RecordingRoutines.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

constexpr int kW = 300;
constexpr int kH = 80;

// Records the routines a redraw runs, so a command's request can be told
// from the dispatcher's answer to a known set. The hint button, the
// crosslines and the pane's own parts run as in the program.
void RecordRedraws(test::RecordingRoutines& rec) {
  using test::Routine;
  rec.RecordAllBut({Routine::DrawSubsidiaryLines, Routine::DrawRunningMean, Routine::ShowHintButton,
                    Routine::CrosslinesFollowActiveSlot});
}

class AnalysisCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // A flat recording: a search over it finds no event.
    test::StoreFixture::Fill(0, std::vector<uint16_t>(1000, 500), 100);
    test::StoreFixture::Fill(1, std::vector<uint16_t>(1000, 500), 100);
    for (int s = 0; s < 2; ++s) {
      SlotRecs[s].Min = 0;
      SlotRecs[s].Max = 1000;
      SlotRecs[s].GrRepr = 1;
      SlotRecs[s].WndSze = 1;
      PaneRects[s] = {2, 100 + 90 * s, 2 + kW, 100 + 90 * s + kH, 0, 0};
      pane[s].canvas.Resize(kW, kH);
      pane[s].WhiteWithBorder();
      ChanImages[s] = &pane[s];
    }
    GraphColours[gcCrossCursor] = 0x00A0A0;  // the overlay colour
    TotalDuration = 100000;
    auto& v = ViewTimes;
    v[vtF1] = 10000, v[vtF2] = 40000, v[vtF4] = 15000, v[vtF5] = 30000;
    AnalysisSlot = 0;
    AnalysisType = 3;
    TempParmsDefaults();
    TempParms.ShowResults = false;
    TempParms.DrawAsymptote = false;
    TempResult = {};
    TempMarks.clear();
    ui.cursor = crDefault;
    RecordRedraws(rec);
    SetRoutines(&rec);
  }
  void TearDown() override {
    SetRoutines(nullptr);
    ChanImages = {};
  }
  // What the dispatcher runs for a request set.
  std::vector<std::string> RedrawOf(uint32_t requests) {
    test::RecordingRoutines r;
    RecordRedraws(r);
    SetRoutines(&r);
    UpdateGraphWindow(requests);
    SetRoutines(&rec);
    return r.calls;
  }
  test::StoreFixture store;
  test::ScriptedUi ui;
  test::RecordingRoutines rec;
  TChanImage pane[2];
};

// Search next and Write results: both search only in the analysis slot
// while it is the active one; Write results then does nothing else at all.
TEST_F(AnalysisCommands, TheSearchesRunOnlyWhileTheAnalysisSlotIsActive) {
  struct Case {
    const char* name;
    void (*command)();
    int32_t active;
    bool searches, shows, redraws;
  };
  const Case cases[] = {
      {"search next, analysis slot active", SearchNextCommand, 0, true, true, true},
      {"search next, other slot active", SearchNextCommand, 1, false, true, true},
      {"write results, analysis slot active", WriteResultsCommand, 0, true, true, true},
      {"write results, other slot active", WriteResultsCommand, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActiveSlot = c.active;
    TempParms.ShowResults = false;
    TempEventFound = true;  // a search over the flat recording clears it
    ViewTimes[vtPrevF4] = -1;
    rec.calls.clear();
    ui.cursorHistory.clear();
    ui.cursor = crDefault;
    c.command();
    EXPECT_EQ(TempEventFound, !c.searches);
    EXPECT_EQ(TempParms.ShowResults, c.shows);
    EXPECT_EQ(ViewTimes[vtPrevF4], ViewTimes[vtF4]) << "the view times are saved first";
    EXPECT_EQ(rec.calls, c.redraws ? RedrawOf(rdPageScale) : std::vector<std::string>{});
    // The hourglass, then the cursor the command found, on every way out.
    EXPECT_EQ(ui.cursorHistory, (std::vector<int>{crHourGlass, crDefault}));
    EXPECT_EQ(SavedCursor, crDefault);
  }
}

TEST_F(AnalysisCommands, AnalyseShowsTheResultsOfTheWorkingSectionWithoutARedraw) {
  ActiveSlot = 1;
  TempResult.BaseLevel = 123;
  AnalyseCommand();
  EXPECT_TRUE(TempParms.ShowResults);
  EXPECT_EQ(TempResult.BaseLevel, 123) << "the level is kept";
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(AnalysisCommands, ParametersRunTheDialogOfTheTemperatureAnalysisOnly) {
  for (int32_t type : {3, 1}) {
    AnalysisType = type;
    int shown = 0;
    ParametersCommand([&] { ++shown; });
    EXPECT_EQ(shown, type == 3 ? 1 : 0) << type;
  }
}

// The asymptote is an XOR item drawn by the command whatever the dialog's
// answer: a second run takes it off again.
TEST_F(AnalysisCommands, ParametersDrawTheAsymptoteOnceEachRun) {
  TempParms.DrawAsymptote = true;
  TempParms.AsySlope = 20;
  const std::vector<uint32_t> before = pane[0].canvas.Buffer();
  const std::vector<uint32_t> other = pane[1].canvas.Buffer();
  ParametersCommand([] {});
  EXPECT_NE(pane[0].canvas.Buffer(), before);
  EXPECT_EQ(pane[0].canvas.pen.mode, PenMode::Copy);
  EXPECT_EQ(pane[1].canvas.Buffer(), other) << "only the analysis slot's pane";
  ParametersCommand([] {});
  EXPECT_EQ(pane[0].canvas.Buffer(), before);

  ChanImages[0] = nullptr;  // no pane for the analysis slot: nothing to draw on
  ParametersCommand([] {});
}

// With F4 in the leading pad of a channel that starts later, the asymptote
// starts from the first stored sample's value, not from the pad's raw 0.
TEST_F(AnalysisCommands, TheAsymptoteStartsFromTheFirstStoredSample) {
  test::StoreFixture::Fill(0, std::vector<uint16_t>(1000, 500), 100, 1.0, 0.0, 150);
  TempParms.DrawAsymptote = true;
  TempParms.AsySlope = 20;
  ViewTimes[vtF4] = 12000;  // in the pad, which ends at 15000
  TChanImage expected;
  expected.canvas.Resize(kW, kH);
  expected.WhiteWithBorder();
  DrawAsymptoteLine(0, PenMode::Xor, expected.canvas, ViewTimes[vtF4], ViewTimes[vtF5], 500, 20);
  ParametersCommand([] {});
  EXPECT_EQ(pane[0].canvas.Buffer(), expected.canvas.Buffer());
}

TEST_F(AnalysisCommands, CommentAsksTheCommentText) {
  CommentText = "old";
  ui.AnswerText("after the meal");
  CommentCommand();
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "inputbox");
  EXPECT_EQ(ui.Calls()[0].text, " Input comment| Enter a comment |");
  EXPECT_EQ(CommentText, "after the meal");
}

TEST_F(AnalysisCommands, CountEventsTellsTheEventsOfTheActiveSlotBetweenTheWorkingCursors) {
  // Runs above 700 at 200..209, 400..404 and 800..809; F4..F5 holds the first two.
  std::vector<uint16_t> raw(1000, 500);
  for (int k : {200, 400, 800})
    for (int j = 0; j < (k == 400 ? 5 : 10); ++j) raw[k + j] = 900;
  test::StoreFixture::Fill(1, raw, 100);
  ActiveSlot = 1;
  ViewTimes[vtF4] = 10000;
  ViewTimes[vtF5] = 60000;
  CountEventsCommand({"", false, 700.0});
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{" Nr of events between F4 and F5 : 2"});
  ui.Clear();
  CountEventsCommand({"", false, 950.0});
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{" Nr of events between F4 and F5 : 0"});
}

// Two drops from 38, by 10 at sample 100 and by 12 at sample 1100, each
// recovering by 1/64 a sample; 2100 samples at 1 s.
std::vector<uint16_t> TwoDrops() {
  std::vector<double> v(2100, 38.0);
  for (int k = 0; k < 2; ++k) {
    const int o = 99 + 1000 * k, d = 10 + 2 * k;
    for (int i = o + 1; i <= o + d; ++i) v[i] = 38 - (i - o);
    for (int i = o + d + 1; i < o + d + 64 * d; ++i) v[i] = 38 - d + (i - o - d) / 64.0;
  }
  std::vector<uint16_t> raw;
  for (double x : v) raw.push_back(static_cast<uint16_t>(x * 64));
  return raw;
}

// Only Write results writes the result file: one line for each event it
// finds, none for Search next, Analyse, a level shift or a cursor move.
TEST_F(AnalysisCommands, OnlyWriteResultsWritesTheResultFile) {
  test::TempDir dir;
  test::StoreFixture::Fill(0, TwoDrops(), 1000, 1.0 / 64);
  SlotRecs[0].Min = 20;
  SlotRecs[0].Max = 40;
  SlotRecs[0].Caption = "Temp. Channel";
  RecordingStart = DateTimeToMsec(1982, 1, 1, 0, 0, 0, 0);
  TotalDuration = 2100000;
  ViewTimes[vtF1] = 0, ViewTimes[vtF2] = 2100000, ViewTimes[vtF4] = 0, ViewTimes[vtF5] = 10000;
  TempParms.AsyMin = 1;
  ActiveSlot = 0;
  NameOutFile[0] = dir.File("r.ex1");
  const bool exists = std::filesystem::exists(NameOutFile[0]);
  ASSERT_FALSE(exists);

  SearchNextCommand();
  ASSERT_TRUE(TempResult.EventDone);
  EXPECT_EQ(ViewTimes[vtF4], 99000);
  AnalyseCommand();
  ShiftLineCommand(1);
  ShiftLineCommand(-1);
  SaveViewTimes();
  ViewTimes[vtF5] -= 1000;
  MoveCursorLines(0, zmF5);
  EXPECT_FALSE(std::filesystem::exists(NameOutFile[0])) << "nothing written by the other commands";
  EXPECT_TRUE(ui.Calls().empty());

  ViewTimes[vtF5] = 10000;
  std::vector<double> onsets;
  std::vector<std::string> integrals;
  for (int k = 0; k < 3; ++k) {
    WriteResultsCommand();
    onsets.push_back(ViewTimes[vtF4]);
    integrals.push_back(FloatToStrFixed(TempResult.Integral, 10, 4));
  }
  EXPECT_EQ(onsets, (std::vector<double>{99000, 1099000, 1099000})) << "the third search finds nothing";
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{" No further event found. "});
  const std::string text = dir.Read("r.ex1");
  EXPECT_EQ(text.rfind(kTempResultHeader, 0), 0u);
  const std::string lines = text.substr(std::string(kTempResultHeader).size());
  const std::string first = "01.01.1982\t00:01:39\t01.01.1982\t00:11:57\t00:10:18:000\t" + integrals[0] +
                            "\t   28.0000\t   38.0000\tTemp. Channel\r\n";
  EXPECT_EQ(integrals[0], "   54.0375");
  EXPECT_EQ(lines.rfind(first, 0), 0u) << lines;
  const std::string second = lines.substr(first.size());
  EXPECT_EQ(second.rfind("01.01.1982\t00:18:19\t", 0), 0u) << second;
  EXPECT_NE(second.find("\t" + integrals[1] + "\t   26.0000\t   38.0000\tTemp. Channel\r\n"),
            std::string::npos)
      << second;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);

  // With another slot active Write results does nothing, so writes nothing.
  ActiveSlot = 1;
  ViewTimes[vtF5] = 10000;
  WriteResultsCommand();
  EXPECT_EQ(dir.Read("r.ex1"), text);
}

// A recording that ends inside a drop: the first press finds the event and
// writes its line, every later one says that no event is left and writes
// nothing.
TEST_F(AnalysisCommands, WriteResultsWritesEachEventOnce) {
  test::TempDir dir;
  std::vector<uint16_t> raw(200, 38 * 64);
  for (int i = 195; i < 200; ++i) raw[i] = static_cast<uint16_t>((38 - (i - 194)) * 64);
  test::StoreFixture::Fill(0, raw, 1000, 1.0 / 64);
  TotalDuration = 200000;
  ViewTimes[vtF1] = 0, ViewTimes[vtF2] = 200000, ViewTimes[vtF4] = 0, ViewTimes[vtF5] = 10000;
  TempParms.AsyMin = 1;
  TempParms.Gradient = 0.01;
  ActiveSlot = 0;
  NameOutFile[0] = dir.File("r.ex1");
  for (int press = 0; press < 4; ++press) WriteResultsCommand();
  EXPECT_EQ(ViewTimes[vtF4], 194000);
  EXPECT_EQ(ViewTimes[vtF5], 199000);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>(3, " No further event found. "));
  const std::string text = dir.Read("r.ex1");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "the header and one line";
}

// Back to back: the second fall starts on the last sample of the first
// event. Each press of W writes the next event once; the second event's
// onset and level are those before its fall, one sample before the first
// event's end.
TEST_F(AnalysisCommands, WriteResultsWritesBackToBackEventsOnceEach) {
  test::TempDir dir;
  // Down to 28 at 109, up by 1/32 a sample to 36.5 at 381; a step of 0.25,
  // a fall by 1 a sample to 26.25 at 392, and back to 38 by 1/64.
  std::vector<uint16_t> raw(1300, 38 * 64);
  for (int i = 100; i < 1300; ++i) {
    double v = 38;
    if (i <= 109)
      v = 38 - (i - 99);
    else if (i <= 381)
      v = 28 + (i - 109) / 32.0;
    else if (i <= 392)
      v = 36.25 - (i - 382);
    else
      v = std::min(38.0, 26.25 + (i - 392) / 64.0);
    raw[i] = static_cast<uint16_t>(v * 64);
  }
  test::StoreFixture::Fill(0, raw, 1000, 1.0 / 64);
  SlotRecs[0].Caption = "Temp. Channel";
  RecordingStart = DateTimeToMsec(1982, 1, 1, 0, 0, 0, 0);
  TotalDuration = 1300000;
  ViewTimes[vtF1] = 0, ViewTimes[vtF2] = 1300000, ViewTimes[vtF4] = 0, ViewTimes[vtF5] = 10000;
  TempParms.AsyMin = 1;
  ActiveSlot = 0;
  NameOutFile[0] = dir.File("r.ex1");
  for (int press = 0; press < 4; ++press) WriteResultsCommand();
  EXPECT_EQ(ui.Messages(), std::vector<std::string>(2, " No further event found. "));
  const std::string text = dir.Read("r.ex1");
  ASSERT_EQ(text.rfind(kTempResultHeader, 0), 0u);
  std::vector<std::vector<std::string>> lines;
  std::string rest = text.substr(std::string(kTempResultHeader).size());
  for (size_t end; (end = rest.find("\r\n")) != std::string::npos; rest = rest.substr(end + 2)) {
    std::vector<std::string> cells;
    std::string line = rest.substr(0, end);
    for (size_t tab; (tab = line.find('\t')) != std::string::npos; line = line.substr(tab + 1))
      cells.push_back(line.substr(0, tab));
    cells.push_back(line);
    lines.push_back(cells);
  }
  ASSERT_EQ(lines.size(), 2u) << text;
  ASSERT_EQ(lines[0].size(), 9u);
  ASSERT_EQ(lines[1].size(), 9u);
  EXPECT_EQ(lines[0][1], "00:01:39");
  EXPECT_EQ(lines[0][3], "00:06:22");
  EXPECT_EQ(lines[0][7], "   38.0000");
  EXPECT_EQ(lines[1][1], "00:06:21") << "where the second fall began";
  EXPECT_EQ(lines[1][7], "   36.5000") << "the level before it, not the first sample of the fall";
}

TEST_F(AnalysisCommands, HelpOpensTheAnalysisPage) {
  AnalysisHelpCommand();
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "help");
  EXPECT_EQ(ui.Calls()[0].text, "mniAnaTemp.rtf");
}

}  // namespace
}  // namespace qn
