/*
 * Checks the graph window's redraw dispatcher, UpdateGraphWindow, against a routine recorder
 * installed with SetRoutines. The dispatcher reads a bit set of requested redraw elements, runs
 * the matching drawing routines in one fixed order no matter how the bits are numbered, and ends
 * each non-empty dispatch with ShowHintButton before emptying the set. The fixture names each
 * image so recorded calls print which canvas they drew on, and lets DrawAllChannels run for real
 * so the pane calls it makes are recorded too. Further tests cover DrawAllChannels ordering,
 * RedrawAll and the NextChannelSlot focus move with its frame pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/Unit3Core.h"
#include "support/RecordingRoutines.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    ChanImages = {};
    // Indices 0 to 2 are panes, 3 to 5 their scales and 6 the time axis, matching names image0..2,
    // imageSc0..2 and imgTime in the expected strings.
    for (int k = 0; k < 7; ++k) {
      images[k].name =
          k < 3 ? "image" + std::to_string(k) : (k < 6 ? "imageSc" + std::to_string(k - 3) : "imgTime");
      ChanImages[k] = &images[k];
    }
    total.name = "TotalImage";
    totalScale.name = "TotalimgTimeScale";
    TotalImage = &total;
    TotalimgTimeScale = &totalScale;
    // Active slot 1 and the 1000 to 4000 view show up in every expected call string below.
    ActiveSlot = 1;
    ZoomMode = zmCursors;
    TimeDisplayMode = 0;
    TotalDuration = 90000.0;
    ViewTimes[vtF1] = 1000.0;
    ViewTimes[vtF2] = 4000.0;
    // The pane and scale routines are recorded; the whole-pane loop is the real one.
    rec.details = true;
    // AlsoRun lets DrawAllChannels run for real as well as being recorded, so its own DrawChannel
    // calls appear right after it.
    rec.AlsoRun({test::Routine::DrawAllChannels});
    SetRoutines(&rec);
  }
  // Clearing the recorder and the image pointers keeps later tests from drawing through this
  // fixture's freed objects.
  void TearDown() override {
    SetRoutines(nullptr);
    ChanImages = {};
    TotalImage = TotalimgTimeScale = nullptr;
  }

  test::RecordingRoutines rec;
  TChanImage images[7];
  TChanImage total, totalScale;
};

struct DispatchCase {
  uint32_t set;
  std::vector<std::string> calls;
};

TEST_F(Dispatcher, RunsTheRequestedRoutinesInTheFixedOrderAndEmptiesTheSet) {
  const std::string axis = "DrawTimeAxis(0,imgTime,1000,4000,0.75)";
  // The whole-pane loop starts at the active slot 1 and wraps round: 1, 2, then 0.
  const std::vector<std::string> allPanes = {"DrawAllChannels", "DrawChannel(1)", "DrawChannel(2)",
                                             "DrawChannel(0)"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The all-bits row gives the full fixed order. Each named set's calls appear as a subsequence of
  // it.
  const DispatchCase cases[] = {
      {rdActivePane, {"DrawChannel(1)"}},
      {rdActivePaneCursors, {"DrawChannel(1)", "DrawCursors(1)"}},
      {rdActiveScale, {"DrawYScale(1)"}},
      {rdActivePaneCursorsScale, {"DrawChannel(1)", "DrawCursors(1)", "DrawYScale(1)"}},
      {rdAllPanes, with(allPanes, {"MoveTotalBorderMarks", "DrawAllCursors", axis})},
      {rdAllPanesScale, with(allPanes, {"MoveTotalBorderMarks", "DrawAllCursors", axis, "DrawYScale(1)"})},
      {rdMoveCursorLines, {"MoveAllCursorLines(5)"}},
      {rdMoveCursorMarks, {"MoveCursorMarks(5)"}},
      {rdReadouts, {"ShowCursorValues"}},
      {rdMoveCursors, {"MoveCursorMarks(5)", "ShowCursorValues"}},
      {rdPage, with(allPanes, {"MoveTotalBorderMarks", "DrawAllCursors", "MoveTotalCursorMarks",
                               "ShowCursorValues", axis})},
      {rdPageScale, with(allPanes, {"MoveTotalBorderMarks", "DrawAllCursors", "MoveTotalCursorMarks",
                                    "ShowCursorValues", axis, "DrawYScale(1)"})},
      {rdWindowCreated, {"DrawSlotGrid(1,image1)", "DrawSubsidiaryLines(1,SubsidiaryLines)"}},
      // Every element: the whole order once.
      {0xFFFFFFFFu,
       with(with({"DrawTotalWindow", "DrawTotalWindowMarks", "DrawChannel(1)"}, allPanes),
            {"MoveTotalBorderMarks", "DrawAllCursors", "MoveCursorMarks(5)", "MoveTotalCursorMarks",
             "DrawCursors(1)", "MoveAllCursorLines(5)", "ShowCursorValues", axis, "DrawYScale(1)",
             "DrawSlotGrid(1,image1)", "DrawSubsidiaryLines(1,SubsidiaryLines)"})},
      // Elements without a routine are ignored.
      {RedrawSet({7, 13, 14, 15, 17, 18, 19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}), {}},
  };
  for (const DispatchCase& c : cases) {
    rec.calls.clear();
    RedrawFlags = c.set;
    UpdateGraphWindow(RedrawFlags);
    // Every non-empty dispatch ends with ShowHintButton. Here it reports hidden; with HintCode 1
    // it reports shown, as a later test checks.
    EXPECT_EQ(rec.calls, with(c.calls, {"ShowHintButton(hidden)"})) << std::hex << c.set;
    // The set is passed by reference and must be emptied, whatever routines it held.
    EXPECT_EQ(RedrawFlags, 0u) << std::hex << c.set;
  }
}

TEST_F(Dispatcher, NamedSetsHaveTheirValues) {
  // Each named set is a sum of bits: 68 = 4+64, 324 = 68+256, 568 = 8+16+32+512, rdPage 68152 =
  // 568+2048+65536, and rdMoveCursors 69632 = 4096+65536. The Scale variants add 256.
  EXPECT_EQ(rdActivePane, 4u);
  EXPECT_EQ(rdActivePaneCursors, 68u);
  EXPECT_EQ(rdActiveScale, 256u);
  EXPECT_EQ(rdActivePaneCursorsScale, 324u);
  EXPECT_EQ(rdAllPanes, 568u);
  EXPECT_EQ(rdAllPanesScale, 824u);
  EXPECT_EQ(rdMoveCursorLines, 1024u);
  EXPECT_EQ(rdMoveCursorMarks, 4096u);
  EXPECT_EQ(rdReadouts, 65536u);
  EXPECT_EQ(rdMoveCursors, 69632u);
  EXPECT_EQ(rdPage, 68152u);
  EXPECT_EQ(rdPageScale, 68408u);
}

// An empty set returns before the hint button, even with HintCode 1.
TEST_F(Dispatcher, EmptySetDoesNothingNotEvenTheHintButton) {
  HintCode = 1;
  RedrawFlags = 0;
  UpdateGraphWindow(RedrawFlags);
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(Dispatcher, HintButtonFollowsTheHintCodeAfterEachDispatch) {
  HintCode = 1;
  RedrawFlags = rdReadouts;
  UpdateGraphWindow(RedrawFlags);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"ShowCursorValues", "ShowHintButton(shown)"}));
}

// With true, each pane is followed by its scale, starting at active slot 2 and wrapping to 0 and
// then 1.
TEST_F(Dispatcher, AllChannelsStartWithTheActivePane) {
  ActiveSlot = 2;
  DrawAllChannels(true);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"DrawChannel(2)", "DrawYScale(2)", "DrawChannel(0)",
                                                 "DrawYScale(0)", "DrawChannel(1)", "DrawYScale(1)"}));
}

// RedrawAll ignores RedrawFlags. It draws every pane with scales, the total-window marks, cursors
// and read-outs, then the total axis over 0 to 90000 and the view axis over 1000 to 4000.
TEST_F(Dispatcher, RedrawAllDrawsEverythingButTheTotalWindow) {
  RedrawFlags = rdPage;
  RedrawAll();
  EXPECT_EQ(
      rec.calls,
      (std::vector<std::string>{
          "DrawAllChannels(scales)", "DrawChannel(1)", "DrawYScale(1)", "DrawChannel(2)", "DrawYScale(2)",
          "DrawChannel(0)", "DrawYScale(0)", "DrawTotalWindowMarks", "DrawAllCursors", "ShowCursorValues",
          "DrawTimeAxis(0,TotalimgTimeScale,0,90000,0.6)", "DrawTimeAxis(0,imgTime,1000,4000,0.75)"}));
  EXPECT_EQ(RedrawFlags, rdPage) << "the pending set is left alone";
}

// The focus targets: with two or more panes the next shown one becomes
// active; the frame moves along; the read-outs are left pending.
TEST_F(Dispatcher, NextChannelSlotMovesToTheNextShownPane) {
  test::ScriptedUi ui;
  SlotPresent = {true, false, true};
  for (int s = 0; s < 3; ++s) SlotRecs[s].WndSze = 1;
  // Slot 1 has no image, so both the move and the frame drawing must skip it.
  ChanImages[1] = nullptr;
  for (int s : {0, 2}) {
    images[s].canvas.Resize(40, 20);
    images[s].WhiteWithBorder();
  }
  GraphColours[gcActiveCurve] = 0x0000FF;

  TChanImage blank;
  blank.canvas.Resize(40, 20);
  blank.WhiteWithBorder();
  const Canvas& plain = blank.canvas;
  ActiveSlot = 0;
  // Slot 0 is framed first so the first move has an old frame to erase.
  DrawSlotFrame(0, GraphColours[gcActiveCurve]);  // as the pane drawing left it
  // The two moves are 0 to 2, which skips slot 1, and 2 to 0, which wraps round.
  for (int to : {2, 0}) {
    const int from = ActiveSlot;
    RedrawFlags = rdWindowCreated;
    rec.calls.clear();
    NextChannelSlot();
    EXPECT_EQ(ActiveSlot, to);
    EXPECT_EQ(RedrawFlags, rdReadouts) << "replaces the set left by the window's creation";
    EXPECT_EQ(rec.calls, std::vector<std::string>{"CrosslinesFollowActiveSlot"});
    // The old pane must match a freshly bordered blank canvas pixel for pixel.
    EXPECT_EQ(images[from].canvas.Buffer(), plain.Buffer()) << "the old frame is gone";
    EXPECT_EQ(images[to].canvas.GetPixel(1, 1), 0x0000FF) << "the new active pane is framed";
    EXPECT_EQ(images[to].canvas.GetPixel(38, 18), 0x0000FF);
    // The frame reaches (1,1) and (38,18) on the 40 by 20 canvas but not (2,2), which stays white.
    EXPECT_EQ(images[to].canvas.GetPixel(2, 2), clWhite);
  }

  // One pane: the same slot stays active.
  ChanImages[2] = nullptr;
  ActiveSlot = 0;
  NextChannelSlot();
  EXPECT_EQ(ActiveSlot, 0);

  // No pane at all: nothing to move to, nothing changes.
  ChanImages[0] = nullptr;
  // With no pane at all, the pending set must also be left as it was.
  RedrawFlags = rdWindowCreated;
  NextChannelSlot();
  EXPECT_EQ(ActiveSlot, 0);
  EXPECT_EQ(RedrawFlags, rdWindowCreated);
}

}  // namespace
}  // namespace qn
