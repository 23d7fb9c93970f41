#include "graph/core/AnalysisCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

constexpr int kW = 300;
constexpr int kH = 80;

// Records the routines a redraw runs, so a command's request can be told
// from the dispatcher's answer to a known set.
class Recorder : public GraphRoutines {
 public:
  std::vector<std::string> calls;
  void DrawTotalWindow() override { calls.push_back("DrawTotalWindow"); }
  void DrawTotalWindowMarks() override { calls.push_back("DrawTotalWindowMarks"); }
  void DrawChannel(int32_t s) override { calls.push_back("DrawChannel" + std::to_string(s)); }
  void DrawAllChannels(bool scales) override {
    calls.push_back(scales ? "AllChannels+scales" : "AllChannels");
  }
  void MoveTotalBorderMarks() override { calls.push_back("MoveTotalBorderMarks"); }
  void DrawAllCursors() override { calls.push_back("DrawAllCursors"); }
  void MoveCursorMarks(int32_t m) override { calls.push_back("MoveCursorMarks" + std::to_string(m)); }
  void MoveTotalCursorMarks() override { calls.push_back("MoveTotalCursorMarks"); }
  void DrawCursors(int32_t s) override { calls.push_back("DrawCursors" + std::to_string(s)); }
  void MoveAllCursorLines(int32_t m) override { calls.push_back("MoveAllCursorLines" + std::to_string(m)); }
  void ShowCursorValues() override { calls.push_back("ShowCursorValues"); }
  void DrawTimeAxis(int32_t, TChanImage*, double, double, double) override { calls.push_back("TimeAxis"); }
  void DrawYScale(int32_t s) override { calls.push_back("DrawYScale" + std::to_string(s)); }
  void DrawSlotGrid(int32_t s, TChanImage*) override { calls.push_back("DrawSlotGrid" + std::to_string(s)); }
  void ShowHintButton(bool) override {}
  void CrosslinesFollowActiveSlot() override {}
};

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
    SetRoutines(&rec);
  }
  void TearDown() override {
    SetRoutines(nullptr);
    ChanImages = {};
  }
  // What the dispatcher runs for a request set.
  std::vector<std::string> RedrawOf(uint32_t requests) {
    Recorder r;
    SetRoutines(&r);
    UpdateGraphWindow(requests);
    SetRoutines(&rec);
    return r.calls;
  }
  test::StoreFixture store;
  test::ScriptedUi ui;
  Recorder rec;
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

TEST_F(AnalysisCommands, HelpOpensTheAnalysisPage) {
  AnalysisHelpCommand();
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "help");
  EXPECT_EQ(ui.Calls()[0].text, "mniAnaTemp.rtf");
}

}  // namespace
}  // namespace qn
