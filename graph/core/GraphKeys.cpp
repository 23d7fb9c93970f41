/*
 * Maps a key and its modifiers onto the view moves, which act on shared globals. GraphKeyDown
 * saves the cursor and view times before the table runs, and afterwards dispatches whatever
 * redraws are pending.
 */
#include "graph/core/GraphKeys.h"

#include "engine/QNglobal.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "platform/Ui.h"

namespace qn {

KeyResult GraphKeyTable(int32_t key, KeyShift s) {
  KeyResult result;
  // Shift and Ctrl rows are not exclusive. With both held, both switches run; Shift+X posts F3,
  // and X's plain row is skipped.
  if (s.shift) {
    switch (key) {
      case gkX: result.postF3 = true; break;
      case gkF8: ZoomMode = zmShLeft; break;
      case gkF9: ZoomMode = zmShRight; break;
      default: break;
    }
  }
  if (s.ctrl) {
    switch (key) {
      case gkPageUp: ZoomYRangeRedraw(-1, 1); break;
      case gkPageDown: ZoomYRangeRedraw(1, -1); break;
      case gkLeft: PageLeft(); break;
      case gkRight: PageRight(); break;
      default: break;
    }
  }
  // Alt alone, or Alt with any key, matches nothing.
  if (!s.shift && !s.ctrl && !s.alt) {
    switch (key) {
      case gkPageUp: DoubleStep(); break;
      case gkPageDown: HalveStep(); break;
      case gkHome: JumpHome(); break;
      case gkEnd: JumpEnd(); break;
      case gkLeft: StepLeft(); break;
      case gkRight:
      case gkD: StepRight(); break;
      case gkUp:
      case gkE: ZoomYRangeRedraw(1, 1); break;
      case gkDown:
      case gkX: ZoomYRangeRedraw(-1, -1); break;
      default: break;
    }
  }
  return result;
}

KeyResult GraphKeyDown(int32_t key, KeyShift shift, const std::function<void()>& focus) {
  // Taken before the hourglass replaces the cursor.
  SavedCursor = ui().CurrentCursor();
  HourGlass hourGlass;
  if (focus) focus();
  // Saved before the table moves anything.
  SaveViewTimes();
  const KeyResult result = GraphKeyTable(key, shift);
  // Also a key that asked for nothing carries out what is pending.
  UpdateGraphWindow(RedrawFlags);
  return result;
}

}  // namespace qn
