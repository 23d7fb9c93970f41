#pragma once
// The graph window's key handler without the window: the key table that
// steps the selected lines, changes the move steps, pages through the
// recording and shifts or zooms the y range. Keys that are shortcuts of a
// menu item never get here; the window takes them to the item first.

#include <cstdint>
#include <functional>

namespace qn {

// Key codes: the platform's virtual-key numbers of the keys the table knows.
enum GraphKey : int32_t {
  gkPageUp = 33,
  gkPageDown = 34,
  gkEnd = 35,
  gkHome = 36,
  gkLeft = 37,
  gkUp = 38,
  gkRight = 39,
  gkDown = 40,
  gkD = 'D',
  gkE = 'E',
  gkX = 'X',
  gkF3 = 0x72,
  gkF8 = 0x77,
  gkF9 = 0x78,
};

struct KeyShift {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// What a key asks of the window beyond the moves.
struct KeyResult {
  // A key-down of F3 is to be posted to the window, served when it arrives
  // with the modifiers then held.
  bool postF3 = false;
};

// One row of the table: the Shift rows whenever Shift is held, the Ctrl rows
// whenever Ctrl is held (both with Shift+Ctrl), the plain rows only without
// any modifier.
KeyResult GraphKeyTable(int32_t key, KeyShift shift);

// The whole key press: hourglass, focus (the window's hidden focus target;
// may be empty), SaveViewTimes, the table, then the pending redraw set is
// dispatched whatever the key did. The cursor comes back also on an error.
KeyResult GraphKeyDown(int32_t key, KeyShift shift, const std::function<void()>& focus);

}  // namespace qn
