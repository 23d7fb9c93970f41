#pragma once
// Redraw requests of the graph window. Handlers assign one whole request set
// to RedrawFlags and call UpdateGraphWindow, which runs the requested
// routines in a fixed order and empties the set.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/QNglobal.h"
#include "graph/core/ChanImage.h"
#include "graph/core/GraphRoutines.h"

namespace qn {

// Elements 0..31 of a request set, element n being bit n.
constexpr uint32_t RedrawBit(int element) { return 1u << element; }
constexpr uint32_t RedrawSet(std::initializer_list<int> elements) {
  uint32_t set = 0;
  for (int e : elements) set |= RedrawBit(e);
  return set;
}

// Elements that have a routine.
enum RedrawElement : int {
  reTotalWindow = 0,
  reTotalWindowMarks = 1,
  reActivePane = 2,
  reAllPanes = 3,
  reTimeAxis = 4,
  reAllCursors = 5,
  reActiveCursors = 6,
  reActiveScale = 8,
  reTotalBorderMarks = 9,
  reMoveCursorLines = 10,
  reTotalCursorMarks = 11,
  reMoveCursorMarks = 12,
  reReadouts = 16,
  reActiveGrid = 20,
  reActiveSubsidiaryLines = 21,
};

// The sets the handlers assign.
constexpr uint32_t rdActivePane = RedrawSet({reActivePane});                          // 0x4
constexpr uint32_t rdActivePaneCursors = RedrawSet({reActivePane, reActiveCursors});  // 0x44
constexpr uint32_t rdActiveScale = RedrawSet({reActiveScale});                        // 0x100
constexpr uint32_t rdActivePaneCursorsScale =
    RedrawSet({reActivePane, reActiveCursors, reActiveScale});  // 0x144
constexpr uint32_t rdAllPanes =
    RedrawSet({reAllPanes, reTimeAxis, reAllCursors, reTotalBorderMarks});  // 0x238
constexpr uint32_t rdAllPanesScale =
    RedrawSet({reAllPanes, reTimeAxis, reAllCursors, reActiveScale, reTotalBorderMarks});  // 0x338
constexpr uint32_t rdMoveCursorLines = RedrawSet({reMoveCursorLines});                     // 0x400
constexpr uint32_t rdMoveCursorMarks = RedrawSet({reMoveCursorMarks});                     // 0x1000
constexpr uint32_t rdReadouts = RedrawSet({reReadouts});                                   // 0x10000
constexpr uint32_t rdMoveCursors = RedrawSet({reMoveCursorMarks, reReadouts});             // 0x11000
constexpr uint32_t rdPage = RedrawSet(
    {reAllPanes, reTimeAxis, reAllCursors, reTotalBorderMarks, reTotalCursorMarks, reReadouts});  // 0x10A38
constexpr uint32_t rdPageScale = RedrawSet({reAllPanes, reTimeAxis, reAllCursors, reActiveScale,
                                            reTotalBorderMarks, reTotalCursorMarks, reReadouts});  // 0x10B38
// Left pending by a new window; 22, 23, 25 and 30 are elements without a routine.
constexpr uint32_t rdWindowCreated = RedrawSet({reActiveGrid, reActiveSubsidiaryLines, 22, 23, 25, 30});

// Variables of the window's unit; they outlive a window.
extern uint32_t RedrawFlags;
extern int32_t ZoomMode;

// What the keys and the mouse move, by ZoomMode.
enum ZoomModeValue : int32_t {
  zmF1 = 1,
  zmF2 = 2,
  zmBorders = 3,
  zmF4 = 4,
  zmCursors = 5,
  zmF5 = 6,
  zmF8 = 8,
  zmBCursors = 9,
  zmF9 = 10,
  zmShLeft = 11,
  zmShRight = 12,
  zmBordersAndCursors = 13,
  // Counted among the modes that move a line pair, though nothing sets it.
  zmLine17 = 17,
  zmShPair = 110,
};

// Runs the requested routines in their fixed order, empties the set and
// shows the Hint button exactly when HintCode > 0. An empty set does nothing.
void UpdateGraphWindow(uint32_t& requests);

// Everything but the total window itself: panes with scales, the total
// window's marks, cursors, read-outs and both time axes.
void RedrawAll();

// Moves the active frame from the slot in active to newSlot.
void SelectSlot(int32_t& active, int32_t newSlot, TColor colour);
// Makes the next shown slot active and leaves the read-outs pending.
void NextChannelSlot();

}  // namespace qn
