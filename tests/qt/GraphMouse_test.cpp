/*
 * Checks how the graph window answers the mouse, through the shared input harness and on the panes
 * it opens. Presses near a line grab it and drags move it. Short moves count as clicks that read
 * out a value or alter a sample. Clicks and drags in a pane's edge zones widen the view or set a
 * border, and clicks on the time axis or a y scale recentre or shift the view. After most steps
 * the drawn images are compared with a full redraw, so an incremental update that leaves a ghost
 * line fails. Each case after the first calls SetView() before acting.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <functional>

#include "engine/QNBanks.h"
#include "engine/QNanaLib.h"
#include "graph/core/MouseState.h"
#include "graph/core/QNGrWnd.h"
#include "platform/Regional.h"
#include "qt/GraphInputHarness.h"

namespace qn {
namespace {

// Panes 1024 x 210 px: the grab radius is 1024 / 30, rounded, 34 px.
using GraphMouse = test::GraphInputTest;

// F4 sits at column 200 (12000 ms at 10 ms per pixel from 10000 ms). The press at 220 is 20 px
// away, inside the 34 px radius. The press at 250 is 50 px away, outside it.
TEST_F(GraphMouse, APress20PixelsFromF4GrabsIt50DoNot) {
  Open();
  Drag("image1", 220, 100, 300, 100);
  // The released column 300 maps to 10000 + 300 × 10 = 13000 ms.
  EXPECT_EQ(ViewTimes[vtF4], 13000.0);
  EXPECT_EQ(ZoomMode, 4);
  ExpectSameAsFullRedraw("dragging F4");

  SetView();
  Drag("image1", 250, 100, 330, 100);
  EXPECT_EQ(ViewTimes[vtF4], 12000.0) << "nothing grabbed";
  EXPECT_EQ(ZoomMode, 4) << "but F4 is selected";
  // The key still moves F4, because the missed grab left ZoomMode at 4.
  Key(Qt::Key_Left);
  EXPECT_EQ(ViewTimes[vtF4], 11400.0);
  ExpectSameAsFullRedraw("the next Left");
}

TEST_F(GraphMouse, DraggedLinesOfEveryKindMoveAndLeaveNoGhost) {
  Open();
  struct Case {
    const char* name;
    const char* image;
    int x0, x1;
    int entry;
    double expected;
  };
  // Pane columns map at 10 ms per pixel from 10000 ms, so a release at 550 gives 15500 and one at
  // 900 gives 19000. Moving F4 to 700 would put it past F5 at column 600, so F4 stays at 12000.
  // The total window case uses that window's own time scale.
  const Case cases[] = {
      {"F5", "image1", 610, 550, vtF5, 15500},
      {"F8", "image1", 300, 320, vtF8, 13200},
      {"F9", "image1", 505, 450, vtF9, 14500},
      {"Sh-right", "image1", 411, 430, vtShRight, 14300},
      {"F1 in a pane", "image1", 20, 100, vtF1, 11000},
      {"F2 in a pane", "image1", 1000, 900, vtF2, 19000},
      {"F4 beyond F5 stays", "image1", 200, 700, vtF4, 12000},
      {"F2 in the total window", "TotalImage", 337, 400, vtF2, 24000},
      {"F4 in the inactive pane", "image0", 200, 150, vtF4, 11500},
  };
  for (const Case& c : cases) {
    SetView();
    // Every case uses row 100 % 63 = 37 for both press and release, so only the x positions
    // differ.
    Drag(c.image, c.x0, 100 % 63, c.x1, 100 % 63);
    EXPECT_DOUBLE_EQ(ViewTimes[c.entry], c.expected) << c.name;
    ExpectSameAsFullRedraw(c.name);
  }
}

// The move from (400,99) to (402,100) is 2 px across and 1 down, which is taken as a click. With
// Alter checked, that click rewrites the sample under the pointer and fills the read-outs.
TEST_F(GraphMouse, AThreePixelDragIsAClickThatReadsOutOrAlters) {
  Open();
  TForm3* f = Form();
  f->chxAlterData->setChecked(true);
  Drag("image1", 400, 99, 402, 100);
  EXPECT_EQ(ViewTimes[vtF4], 12000.0);
  double t = 0.0, v = 0.0;
  ASSERT_TRUE(PixelToTimeValue(1, 402, 100, t, v));
  bool inRange = true;
  const int32_t i = TimeToIndexRound(1, t);
  // Column 402 is 14020 ms, which is also the time read-out below; at 10 ms per sample that is
  // index 1402.
  EXPECT_EQ(i, 1402);
  EXPECT_EQ(GetRawSample(i, 1), ValueToRaw(1, v, inRange));
  // Only the clicked pane's channel is marked modified.
  EXPECT_TRUE(ChannelModified[1]);
  EXPECT_FALSE(ChannelModified[0]);
  EXPECT_EQ(f->edtMausY->text().toStdString(), MouseValueStr(v, DecimalSeparator));
  EXPECT_EQ(f->edtMausTime->text(), "00:00:14:020");
  EXPECT_EQ(f->edtMausDate->text(), "31.12.80");
  ExpectSameAsFullRedraw("altering a sample", /*totalWindowStale=*/true);

  // Four pixels are a drag.
  f->chxAlterData->setChecked(false);
  // Here the move is 3 px across and 1 down, which reaches four, so F4 is dragged by 3 px, that is
  // 30 ms.
  Drag("image1", 200, 100, 203, 101);
  EXPECT_EQ(ViewTimes[vtF4], 12030.0);
}

// With Diff checked, the second click shows the value and time relative to the first click. A 200
// px gap gives 2000 ms, and the date field stays empty.
TEST_F(GraphMouse, DiffShowsTheDistanceToThePreviousClick) {
  Open();
  TForm3* f = Form();
  Click("image1", 250, 150);
  f->chxDiff->setChecked(true);
  Click("image1", 450, 50);
  double t0 = 0, v0 = 0, t1 = 0, v1 = 0;
  PixelToTimeValue(1, 250, 150, t0, v0);
  PixelToTimeValue(1, 450, 50, t1, v1);
  EXPECT_EQ(f->edtMausY->text().toStdString(), MouseValueStr(v1 - v0, DecimalSeparator));
  EXPECT_EQ(f->edtMausTime->text(), "00:00:02:000");
  EXPECT_EQ(f->edtMausDate->text(), "");
}

TEST_F(GraphMouse, EdgeZoneClicksWidenTheViewAndTheRange) {
  Open();
  Click("image1", 5, 5);  // left and top: the left zone
  // The view widens by half its width on the left side: F1 drops by 5120 ms while F2 keeps 20240.
  EXPECT_EQ(ViewTimes[vtF1], 4880.0);
  EXPECT_EQ(ViewTimes[vtF2], 20240.0);
  EXPECT_EQ(ZoomMode, 1);
  ExpectSameAsFullRedraw("a left-zone click");
  Click("image1", 1020, 100);
  // The right zone adds half of the now 15360 ms width to F2: 20240 + 7680 = 27920.
  EXPECT_EQ(ViewTimes[vtF2], 27920.0);
  EXPECT_EQ(ZoomMode, 2);
  ExpectSameAsFullRedraw("a right-zone click");
  Click("image1", 400, 5);
  // The top zone raises Max by a quarter of the 0..200 range; the bottom zone then lowers Min by a
  // quarter of the 0..250 range, giving -62.5.
  EXPECT_EQ(SlotRecs[1].Min, 0.0);
  EXPECT_EQ(SlotRecs[1].Max, 250.0);
  Click("image1", 400, 205);
  EXPECT_EQ(SlotRecs[1].Min, -62.5);
  ExpectSameAsFullRedraw("top and bottom zone clicks");
  EXPECT_EQ(Form()->edtMausY->text(), "") << "zone clicks read nothing out";
}

TEST_F(GraphMouse, EdgeZoneDragsSetABorder) {
  Open();
  Drag("image1", 5, 100, 100, 100);
  EXPECT_EQ(ViewTimes[vtF1], 11000.0);
  ExpectSameAsFullRedraw("a left-zone drag");
  // Releasing at -50 would put F2 before F1, so the drag is refused and the order of the two
  // borders holds.
  Drag("image1", 1020, 100, -50, 100);  // before F1: refused
  EXPECT_LT(ViewTimes[vtF1], ViewTimes[vtF2]);
  ExpectSameAsFullRedraw("a refused right-zone drag");
}

TEST_F(GraphMouse, APressInAnotherPaneMakesItsSlotActive) {
  Open();
  Click("image0", 400, 100);
  EXPECT_EQ(ActiveSlot, 0);
  EXPECT_EQ(RedrawFlags, 0u);
  EXPECT_EQ(TotalWindowSlot, 1) << "the total window keeps its slot";
  ExpectSameAsFullRedraw("selecting slot 0");

  // After this press the total window shows slot 0. Only a double click on the total window brings
  // it back to slot 1.
  Click("image1", 400, 100);
  EXPECT_EQ(TotalWindowSlot, 0);
  DoubleClick("TotalImage", 600, 30);
  EXPECT_EQ(TotalWindowSlot, 1) << "until it is double-clicked";
  TotalWindowDrawn();
  ExpectSameAsFullRedraw("the double click");
}

TEST_F(GraphMouse, ADoubleClickOnAPaneIsOnlyItsPressesAndReleases) {
  Open();
  DoubleClick("image1", 400, 100);
  // PrevDownX records the second press of the double click.
  EXPECT_EQ(MouseState.PrevDownX, 400) << "the double click is a second press";
  EXPECT_EQ(ViewTimes[vtF1], 10000.0);
  EXPECT_EQ(ViewTimes[vtF4], 12000.0);
  EXPECT_NE(Form()->edtMausY->text(), "");
  ExpectSameAsFullRedraw("a double click on a pane");
}

TEST_F(GraphMouse, TimeAxisClicksCentreTheView) {
  Open();
  // The view's middle is at 10000 + 10240 / 2 = 15120 ms, so every line shifts by 880 ms.
  Click("imgTime", 600, 10);  // 16 000 ms, 880 right of the middle
  EXPECT_EQ(ViewTimes[vtF1], 10880.0);
  EXPECT_EQ(ViewTimes[vtF2], 21120.0);
  EXPECT_EQ(ViewTimes[vtF4], 12880.0);
  EXPECT_EQ(ViewTimes[vtF5], 16880.0);
  ExpectSameAsFullRedraw("a click on the time axis");

  SetView();
  // Centring on 0 ms would push both pairs before the start. Instead each pair is placed at the
  // start and keeps its width: 10240 for F1..F2 and 4000 for F4..F5.
  Click("TotalimgTimeScale", 0, 10);  // the start: neither pair leaves the recording
  EXPECT_EQ(ViewTimes[vtF1], 0.0);
  EXPECT_EQ(ViewTimes[vtF2], 10240.0);
  EXPECT_EQ(ViewTimes[vtF4], 0.0);
  EXPECT_EQ(ViewTimes[vtF5], 4000.0);
  ExpectSameAsFullRedraw("a click on the total time scale");
}

TEST_F(GraphMouse, AYScaleClickShiftsAndRedrawsTheClickedSlot) {
  Open();
  // Row 42 of the 210 px scale shifts the 0..200 range of slot 0 by 60. The active slot stays 1.
  Click("imageSc0", 10, 42);  // a fifth of the height: the curve goes up by 0.3 of its range
  EXPECT_DOUBLE_EQ(SlotRecs[0].Min, -60.0);
  EXPECT_DOUBLE_EQ(SlotRecs[0].Max, 140.0);
  EXPECT_EQ(SlotRecs[1].Min, 0.0);
  EXPECT_EQ(ActiveSlot, 1);
  ExpectSameAsFullRedraw("a click on the inactive slot's scale");
  // A click on the scale's middle row, 105, leaves the range unchanged.
  Click("imageSc1", 10, 105);  // the middle
  EXPECT_EQ(SlotRecs[1].Min, 0.0);
  EXPECT_EQ(SlotRecs[1].Max, 200.0);
}

TEST_F(GraphMouse, MixedMovesByKeysAndMouseLeaveNoGhost) {
  Open();
  // The comma operator in some steps sets ZoomMode before sending the key that uses it.
  const std::function<void()> steps[] = {
      [&] { Drag("image1", 205, 60, 260, 60); },          // F4
      [&] { Key(Qt::Key_Right); },                        // F4 again
      [&] { Drag("image1", 500, 60, 540, 80); },          // F9
      [&] { ZoomMode = zmBCursors, Key(Qt::Key_Left); },  // both B-cursors
      [&] { Click("imgTime", 100, 10); },                 // view and cursors
      [&] { Drag("image1", 405, 60, 380, 60); },          // a Sh-cursor
      [&] { Key(Qt::Key_F8, Qt::ShiftModifier), Key(Qt::Key_End); },
      [&] { Click("image0", 300, 60); },  // slot 0 active
      [&] { Key(Qt::Key_Up); },
      [&] { Drag("image0", 5, 100, 60, 100); },  // left zone drag
      [&] { ZoomMode = zmBordersAndCursors, Key(Qt::Key_Right); },
      [&] { Click("imageSc1", 10, 30); },
      [&] { Key(Qt::Key_Right, Qt::ControlModifier); },
      [&] { Drag("TotalImage", 200, 30, 260, 30); },
  };
  int n = 0;
  for (const auto& step : steps) {
    step();
    // The comparison runs after every step, so a ghost line is traced to the step that left it.
    ExpectSameAsFullRedraw("step " + std::to_string(++n));
  }
}

}  // namespace
}  // namespace qn
