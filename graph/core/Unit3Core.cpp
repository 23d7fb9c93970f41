/*
 * Keeps the window's pending redraw set and its zoom mode, and carries out redraws through the
 * GraphRoutines table. UpdateGraphWindow tests each bit of a request set against a fixed sequence
 * of routines and empties the set. RedrawAll calls its routines unconditionally. SelectSlot and
 * NextChannelSlot move the active frame and then let the crosslines follow.
 */
#include "graph/core/Unit3Core.h"

#include "engine/QNProcess.h"
#include "engine/QNSlot.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/CursorLines.h"

namespace qn {

uint32_t RedrawFlags = 0;
// Starts in border mode, so the keys move the F1/F2 pair until a command switches the mode.
int32_t ZoomMode = zmBorders;

namespace {
bool Requested(uint32_t set, int element) { return (set & RedrawBit(element)) != 0; }
}  // namespace

void UpdateGraphWindow(uint32_t& requests) {
  // An empty set also leaves the Hint button as it is.
  if (requests == 0) return;
  // A routine may assign a new set while it runs; the one asked for is carried out.
  const uint32_t set = requests;
  GraphRoutines& r = Routines();
  const auto& v = ViewTimes;
  if (Requested(set, reTotalWindow)) r.DrawTotalWindow();
  if (Requested(set, reTotalWindowMarks)) r.DrawTotalWindowMarks();
  if (Requested(set, reActivePane)) r.DrawChannel(ActiveSlot);
  if (Requested(set, reAllPanes)) r.DrawAllChannels(false);
  if (Requested(set, reTotalBorderMarks)) r.MoveTotalBorderMarks();
  if (Requested(set, reAllCursors)) r.DrawAllCursors();
  if (Requested(set, reMoveCursorMarks)) r.MoveCursorMarks(ZoomMode);
  if (Requested(set, reTotalCursorMarks)) r.MoveTotalCursorMarks();
  if (Requested(set, reActiveCursors)) r.DrawCursors(ActiveSlot);
  if (Requested(set, reMoveCursorLines)) r.MoveAllCursorLines(ZoomMode);
  if (Requested(set, reReadouts)) r.ShowCursorValues();
  if (Requested(set, reTimeAxis))
    r.DrawTimeAxis(TimeDisplayMode, ChanImages[kTimeAxisImage], v[vtF1], v[vtF2], 0.75);
  if (Requested(set, reActiveScale)) r.DrawYScale(ActiveSlot);
  // The grid needs a valid active slot to index ChanImages.
  if (Requested(set, reActiveGrid) && ValidSlot(ActiveSlot))
    r.DrawSlotGrid(ActiveSlot, ChanImages[ActiveSlot]);
  if (Requested(set, reActiveSubsidiaryLines)) r.DrawSubsidiaryLines(ActiveSlot, SubsidiaryLines);
  // Cleared only after all routines have run, so any set a routine assigned meanwhile is dropped
  // as well.
  requests = 0;
  r.ShowHintButton(HintCode > 0);
}

void RedrawAll() {
  GraphRoutines& r = Routines();
  r.DrawAllChannels(true);
  r.DrawTotalWindowMarks();
  r.DrawAllCursors();
  r.ShowCursorValues();
  // The total window's axis spans the whole recording, 0 to TotalDuration, and the pane axis spans
  // F1 to F2.
  r.DrawTimeAxis(TimeDisplayMode, TotalimgTimeScale, 0.0, TotalDuration, 0.6);
  r.DrawTimeAxis(TimeDisplayMode, ChanImages[kTimeAxisImage], ViewTimes[vtF1], ViewTimes[vtF2], 0.75);
}

void SelectSlot(int32_t& active, int32_t newSlot, TColor colour) {
  // The old frame is redrawn in the plain active-curve colour before the new one is drawn. When
  // both are the same slot, the given colour is the one that stays.
  DrawSlotFrame(active, GraphColours[gcActiveCurve]);
  DrawSlotFrame(newSlot, colour);
  active = newSlot;
  Routines().CrosslinesFollowActiveSlot();
}

void NextChannelSlot() {
  int32_t s = ActiveSlot;
  bool found = false;
  // Bounded: with no pane at all there is no slot to move to.
  for (int k = 0; k < kSlotCount && !found; ++k) {
    // Steps to the next index with wrap-around, and also maps a negative index into range: s = -1
    // gives (-1 + kSlotCount + 1) % kSlotCount = 0.
    s = ((s % kSlotCount) + kSlotCount + 1) % kSlotCount;
    found = ChanImages[s] != nullptr;
  }
  if (!found) return;
  SelectSlot(ActiveSlot, s, GraphColours[gcActiveCurve]);
  // Only requested here; the caller has to run UpdateGraphWindow.
  RedrawFlags = rdReadouts;
}

}  // namespace qn
