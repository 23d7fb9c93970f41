/*
 * Tests the graph window's key handling, driving it through whichever widget has the focus. The
 * table test runs each key from a fresh view and compares the view times, steps, y range and zoom
 * mode with a hand-computed change. It also checks that the focus ends on edtFoc, that each
 * hourglass is matched by a reset, and that the screen equals a full redraw. Further tests check a
 * long sequence of moves, menu shortcuts that win over the handler, keys while a check box has the
 * focus, and Shift+X, which is posted and then served as F3 or Shift+F3.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <functional>

#include "graph/core/ViewModel.h"
#include "qt/GraphInputHarness.h"

namespace qn {
namespace {

using GraphKeys = test::GraphInputTest;

// Everything a key may change: view times, the two steps, the active slot's y range and the zoom
// mode; the defaulted == compares every field.
struct Lines {
  double F1, F2, F4, F5, F8, F9, ShL, ShR, b, c, Min, Max;
  int32_t mode;
  bool operator==(const Lines&) const = default;
};

Lines Now() {
  const auto& v = ViewTimes;
  const FDRType& r = SlotRecs[ActiveSlot];
  return {v[vtF1],      v[vtF2],         v[vtF4],         v[vtF5], v[vtF8], v[vtF9], v[vtShLeft],
          v[vtShRight], v[vtBorderStep], v[vtCursorStep], r.Min,   r.Max,   ZoomMode};
}

// Lets gtest print both sides of a failed Lines comparison.
std::ostream& operator<<(std::ostream& o, const Lines& l) {
  return o << "F1 " << l.F1 << " F2 " << l.F2 << " F4 " << l.F4 << " F5 " << l.F5 << " F8 " << l.F8 << " F9 "
           << l.F9 << " Sh " << l.ShL << "/" << l.ShR << " b " << l.b << " c " << l.c << " y " << l.Min
           << ".." << l.Max << " mode " << l.mode;
}

// Adds 1 per hourglass and subtracts 1 for any other cursor; for example {crHourGlass, crDefault}
// sums to 0 and ends with crDefault, so it is balanced, while an empty history is not.
bool Balanced(const std::vector<int>& history) {
  int shown = 0;
  for (int c : history) shown += c == crHourGlass ? 1 : -1;
  return !history.empty() && shown == 0 && history.back() == crDefault;
}

TEST_F(GraphKeys, EachKeyMovesWhatItShouldAndLeavesNoGhost) {
  Open();
  struct Case {
    const char* name;
    int32_t mode;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::function<void(Lines&)> change;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  // Numbers from SetView: F4 12000, F5 16000, cursor step 600, border step 2500, width 10240, y
  // 0..200. End puts F4 at 15999, just left of F5; Page Up doubles the cursor step and Page Down
  // halves the border step; Up and Down shift y by 25, an eighth of the 200 span. Ctrl+Right pages
  // the borders by the width, 20240..30480, and Ctrl+Left has no room from 10000. Ctrl with
  // cursors moves everything by F5 - F4 + 1 = 4001.
  const Case cases[] = {
      {"Left, F4", 4, Qt::Key_Left, none, [](Lines& l) { l.F4 -= 600; }},
      {"Right, F4", 4, Qt::Key_Right, none, [](Lines& l) { l.F4 += 600; }},
      {"D, F5", 6, Qt::Key_D, none, [](Lines& l) { l.F5 += 600; }},
      {"Left, both cursors", 5, Qt::Key_Left, none, [](Lines& l) { l.F4 -= 600, l.F5 -= 600; }},
      {"Left, borders", 3, Qt::Key_Left, none, [](Lines& l) { l.F1 -= 2500, l.F2 -= 2500; }},
      {"Right, left border", 1, Qt::Key_Right, none, [](Lines& l) { l.F1 += 2500; }},
      {"Right, F8", 8, Qt::Key_Right, none, [](Lines& l) { l.F8 += 600; }},
      {"Left, both B-cursors", 9, Qt::Key_Left, none, [](Lines& l) { l.F8 -= 600, l.F9 -= 600; }},
      {"Right, Sh-left", 11, Qt::Key_Right, none, [](Lines& l) { l.ShL += 200; }},
      {"Right, borders and cursors", 13, Qt::Key_Right, none,
       [](Lines& l) { l.F1 += 2500, l.F2 += 2500, l.F4 += 2500, l.F5 += 2500; }},
      {"Home, F4", 4, Qt::Key_Home, none, [](Lines& l) { l.F4 = 0; }},
      {"End, F4", 4, Qt::Key_End, none, [](Lines& l) { l.F4 = 15999; }},
      {"Home, borders", 3, Qt::Key_Home, none, [](Lines& l) { l.F1 = 0, l.F2 = 10240; }},
      {"End, F8", 8, Qt::Key_End, none, [](Lines& l) { l.F8 = l.F9; }},
      {"Page Up, cursor step", 4, Qt::Key_PageUp, none, [](Lines& l) { l.c = 1200; }},
      {"Page Down, border step", 3, Qt::Key_PageDown, none, [](Lines& l) { l.b = 1250; }},
      {"Up", 3, Qt::Key_Up, none, [](Lines& l) { l.Min = -25, l.Max = 175; }},
      {"E", 3, Qt::Key_E, none, [](Lines& l) { l.Min = -25, l.Max = 175; }},
      {"Down", 3, Qt::Key_Down, none, [](Lines& l) { l.Min = 25, l.Max = 225; }},
      {"X", 3, Qt::Key_X, none, [](Lines& l) { l.Min = 25, l.Max = 225; }},
      {"Ctrl+Page Up", 3, Qt::Key_PageUp, Qt::ControlModifier, [](Lines& l) { l.Min = 25, l.Max = 175; }},
      {"Ctrl+Page Down", 3, Qt::Key_PageDown, Qt::ControlModifier,
       [](Lines& l) { l.Min = -25, l.Max = 225; }},
      {"Ctrl+Left, borders within a page of the start", 3, Qt::Key_Left, Qt::ControlModifier, [](Lines&) {}},
      {"Ctrl+Right, borders", 3, Qt::Key_Right, Qt::ControlModifier,
       [](Lines& l) { l.F1 = 20240, l.F2 = 30480; }},
      {"Ctrl+Left, cursors", 4, Qt::Key_Left, Qt::ControlModifier,
       [](Lines& l) { l.F1 -= 4001, l.F2 -= 4001, l.F4 -= 4001, l.F5 -= 4001; }},
      {"Ctrl+Right, cursors", 5, Qt::Key_Right, Qt::ControlModifier,
       [](Lines& l) { l.F1 += 4001, l.F2 += 4001, l.F4 += 4001, l.F5 += 4001; }},
      {"Shift+F8", 3, Qt::Key_F8, Qt::ShiftModifier, [](Lines& l) { l.mode = 11; }},
      {"Shift+F9", 3, Qt::Key_F9, Qt::ShiftModifier, [](Lines& l) { l.mode = 12; }},
      {"Shift+Left is no key of the table", 4, Qt::Key_Left, Qt::ShiftModifier, [](Lines&) {}},
      {"Alt+Right neither", 4, Qt::Key_Right, Qt::AltModifier, [](Lines&) {}},
  };
  // The mode is set before Now() because Lines includes it, so a key that changes the mode shows
  // up in the comparison.
  for (const Case& c : cases) {
    SetView();
    ZoomMode = c.mode;
    Lines expected = Now();
    c.change(expected);
    Key(c.key, c.mods);
    EXPECT_EQ(Now(), expected) << c.name;
    EXPECT_EQ(QApplication::focusWidget(), Form()->edtFoc) << c.name;
    EXPECT_TRUE(Balanced(ui.cursorHistory)) << c.name << ": the hourglass for every key";
    EXPECT_EQ(ui.cursor, crDefault) << c.name;
    EXPECT_EQ(RedrawFlags, 0u) << c.name;
    ExpectSameAsFullRedraw(c.name);
  }
}

// No SetView between steps, so the moves build on each other and the ghost check runs once at the
// end.
TEST_F(GraphKeys, ASequenceOfMovesLeavesNoGhost) {
  Open();
  const struct {
    int32_t mode;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } steps[] = {
      {4, Qt::Key_Right, Qt::NoModifier},      {4, Qt::Key_Right, Qt::NoModifier},
      {6, Qt::Key_Left, Qt::NoModifier},       {5, Qt::Key_Left, Qt::NoModifier},
      {10, Qt::Key_Right, Qt::NoModifier},     {9, Qt::Key_Home, Qt::NoModifier},
      {12, Qt::Key_Left, Qt::NoModifier},      {3, Qt::Key_Right, Qt::NoModifier},
      {5, Qt::Key_Right, Qt::ControlModifier}, {13, Qt::Key_Left, Qt::NoModifier},
      {4, Qt::Key_PageUp, Qt::NoModifier},     {4, Qt::Key_Left, Qt::NoModifier},
      {3, Qt::Key_Up, Qt::NoModifier},         {2, Qt::Key_End, Qt::NoModifier},
      {6, Qt::Key_End, Qt::NoModifier},        {3, Qt::Key_PageUp, Qt::ControlModifier},
  };
  for (const auto& s : steps) {
    ZoomMode = s.mode;
    Key(s.key, s.mods);
  }
  ExpectSameAsFullRedraw("the whole sequence");
}

TEST_F(GraphKeys, MenuShortcutsTakeTheirKeysBeforeTheHandler) {
  Open();
  ZoomMode = zmF4;
  Key(Qt::Key_Right);  // the focus is now on the hidden focus target
  ASSERT_EQ(QApplication::focusWidget(), Form()->edtFoc);
  const Lines before = Now();
  ui.cursorHistory.clear();
  struct Shortcut {
    const char* item;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  // ZoomMode is reset to zmF4 before each key, so a key the handler does take would move F4 and
  // fail the final comparison with before.
  for (Shortcut s : {Shortcut{"mniSetConstant", Qt::Key_S, Qt::NoModifier},
                     Shortcut{"mniComment", Qt::Key_C, Qt::NoModifier},
                     Shortcut{"mniSearchnext", Qt::Key_Q, Qt::NoModifier},
                     Shortcut{"mniAnalyze", Qt::Key_A, Qt::NoModifier},
                     Shortcut{"mniWriteResults", Qt::Key_W, Qt::NoModifier},
                     Shortcut{"mniLeftCursor", Qt::Key_F4, Qt::NoModifier},
                     Shortcut{"mniBordandCursors", Qt::Key_F3, Qt::ShiftModifier},
                     Shortcut{"mniIncrBase", Qt::Key_U, Qt::ControlModifier}}) {
    // BareItem disconnects the command, so the spy counts the shortcut without running it.
    QSignalSpy spy(BareItem(s.item), &QAction::triggered);
    ZoomMode = zmF4;
    QTest::keyClick(QApplication::focusWidget(), s.key, s.mods);
    EXPECT_EQ(spy.count(), 1) << s.item;
  }
  EXPECT_EQ(Now(), before);
  // Only the modifier presses (Shift, Ctrl) reached the key handler.
  int hourglasses = 0;
  for (int c : ui.cursorHistory) hourglasses += c == crHourGlass;
  EXPECT_EQ(hourglasses, 2);
}

TEST_F(GraphKeys, KeysWorkWhileACheckBoxHasTheFocus) {
  Open();
  TForm3* f = Form();
  // The click checks the box and gives it the focus; the later setFocus calls restore that focus
  // after each key moves it to edtFoc.
  QTest::mouseClick(f->chxDiff, Qt::LeftButton);
  ASSERT_TRUE(f->chxDiff->isChecked());
  f->chxDiff->setFocus(Qt::MouseFocusReason);
  ZoomMode = zmF4;
  Key(Qt::Key_Right);
  EXPECT_EQ(ViewTimes[vtF4], 12600.0);
  EXPECT_EQ(QApplication::focusWidget(), f->edtFoc);
  f->chxDiff->setFocus(Qt::MouseFocusReason);
  // Space reaches edtFoc instead of the box, so the box stays checked.
  Key(Qt::Key_Space);  // the key ends at the focus target
  EXPECT_TRUE(f->chxDiff->isChecked());
  QSignalSpy spy(BareItem("mniSetConstant"), &QAction::triggered);
  f->chxDiff->setFocus(Qt::MouseFocusReason);
  Key(Qt::Key_S);
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(GraphKeys, ShiftXIsServedAsF3WithTheModifiersHeldWhenItArrives) {
  Open();
  QSignalSpy bordAndCursors(BareItem("mniBordandCursors"), &QAction::triggered);
  QSignalSpy bothBorders(BareItem("mniBothBorders"), &QAction::triggered);
  const Lines before = Now();

  // The unknown key Z moves the focus to edtFoc, the widget that then receives Shift+X.
  Key(Qt::Key_Z);  // a key the table does not know puts the focus on the focus target
  QWidget* focus = QApplication::focusWidget();
  QTest::keyPress(focus, Qt::Key_X, Qt::ShiftModifier);
  EXPECT_EQ(bordAndCursors.count() + bothBorders.count(), 0) << "served after the handler";
  EXPECT_EQ(Now(), before) << "Shift+X is not the plain X shift";
  // The posted key is served only when events are processed; Shift is still down, so the Shift+F3
  // item fires.
  QCoreApplication::processEvents();
  EXPECT_EQ(bordAndCursors.count(), 1) << "Shift still down: Shift+F3";
  EXPECT_EQ(bothBorders.count(), 0);
  QTest::keyRelease(focus, Qt::Key_X, Qt::ShiftModifier);
  QTest::keyRelease(focus, Qt::Key_Shift, Qt::NoModifier);

  // Shift let go before the posted key arrives: a plain F3.
  QTest::keyPress(focus, Qt::Key_X, Qt::ShiftModifier);
  QTest::keyRelease(focus, Qt::Key_X, Qt::ShiftModifier);
  QTest::keyRelease(focus, Qt::Key_Shift, Qt::NoModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(bordAndCursors.count(), 1);
  EXPECT_EQ(bothBorders.count(), 1);
  EXPECT_EQ(Now(), before);
}

}  // namespace
}  // namespace qn
