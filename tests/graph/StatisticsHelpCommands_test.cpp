/*
 * Tests the statistics, histogram, help and info commands. The statistics fixture records only the
 * dialog and redraw routines, so a command's calls can be compared in order with those
 * UpdateGraphWindow makes for a given request. The callback passed to each command is its dialog
 * and logs "dialog". Each help item must produce exactly one help call naming its page, and the
 * info message joins the analysis name, capacity, folder and the active slot's two comments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "graph/core/HelpCommands.h"
#include "graph/core/StatisticsCommands.h"
#include "graph/core/Unit3Core.h"
#include "support/RecordingRoutines.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

class StatisticsCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    ActiveSlot = 1;
    // Records the order of the dialog and the redraw routines.
    using test::Routine;
    rec.RecordOnly({Routine::DrawChannel, Routine::DrawAllCursors, Routine::DrawCursors,
                    Routine::ShowCursorValues, Routine::DrawYScale, Routine::DrawSlotGrid});
    SetRoutines(&rec);
  }
  // Unhooks the recorder so no routine reaches it after the fixture is gone.
  void TearDown() override { SetRoutines(nullptr); }
  // Runs UpdateGraphWindow with the given request flags and returns only the calls it made. The
  // calls recorded before are put back so the caller's log is unchanged.
  std::vector<std::string> RedrawOf(uint32_t requests) {
    std::vector<std::string> before = std::move(calls);
    calls.clear();
    UpdateGraphWindow(requests);
    std::vector<std::string> out = std::move(calls);
    calls = std::move(before);
    return out;
  }
  test::ScriptedUi ui;
  test::RecordingRoutines rec;
  std::vector<std::string>& calls = rec.calls;
};

TEST_F(StatisticsCommands, StatisticsRedrawTheActivePaneAndCursorsAfterTheWindow) {
  StatisticsCommand([&] { calls.push_back("dialog"); });
  std::vector<std::string> expected{"dialog"};
  for (const std::string& c : RedrawOf(rdActivePaneCursors)) expected.push_back(c);
  // Guards against an empty redraw, which would let the check pass with the dialog alone.
  ASSERT_GT(expected.size(), 1u);
  EXPECT_EQ(calls, expected);
}

TEST_F(StatisticsCommands, TheHistogramRedrawsNothing) {
  // Unlike statistics, the histogram's dialog is followed by no redraw routine at all.
  HistogramCommand([&] { calls.push_back("dialog"); });
  EXPECT_EQ(calls, std::vector<std::string>{"dialog"});
}

TEST(HelpCommands, EachMenuOpensItsOwnPage) {
  const std::pair<HelpItem, const char*> cases[] = {
      {HelpItem::File, "mniFile.rtf"},         {HelpItem::View, "mniView.rtf"},
      {HelpItem::XZoom, "/mnixZoom.rtf"},      {HelpItem::YZoom, "mniyZoom.rtf"},
      {HelpItem::Baseline, "mniBaseline.rtf"}, {HelpItem::Export, "mniExport.rtf"},
      {HelpItem::Process, "mniProcess.rtf"},   {HelpItem::BiChannel, "dlgBiChannel.rtf"},
      {HelpItem::Filter, "mniFilter.rtf"},     {HelpItem::Smooth, "mniSmooth.rtf"},
      {HelpItem::Calculations, "mniCalc.rtf"}, {HelpItem::Help, "mniHelp.rtf"},
  };
  test::ScriptedUi ui;
  for (const auto& [item, page] : cases) {
    ui.Clear();
    HelpCommand(item);
    ASSERT_EQ(ui.Calls().size(), 1u) << page;
    EXPECT_EQ(ui.Calls()[0].kind, "help");
    EXPECT_EQ(ui.Calls()[0].text, page);
  }
}

TEST(HelpCommands, InfoTellsProgramCapacityFolderAndTheActiveSlotsComments) {
  test::ScriptedUi ui;
  InitGlobals();
  AnalysisName = " temp.";
  SlotCapacity = 13107200;
  ProgramDir = "/opt/quarnel";
  BinComment1 = {"a1", "b1", "c1"};
  BinComment2 = {"a2", "b2", "c2"};
  ActiveSlot = 2;
  // Capacity 13107200 shows as 26214 kB: twice the value divided by 1000, with the fraction
  // dropped. The comment lines are c1 and c2, index 2 of each list, because slot 2 is active.
  InfoCommand();
  EXPECT_EQ(ui.Messages(),
            std::vector<std::string>{"Quarnel  temp.\nCapacity kB 26214 per channel\n/opt/quarnel\nc1\nc2"});
  // The map file is HelpDir with QN_map.bmp appended directly, so HelpDir carries its own trailing
  // slash.
  HelpDir = "/opt/quarnel/help/";
  EXPECT_EQ(ProgramMapFile(), "/opt/quarnel/help/QN_map.bmp");
}

}  // namespace
}  // namespace qn
