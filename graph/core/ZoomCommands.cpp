/*
 * Carries out the x-Zoom, y-Zoom, Baseline and Grid commands on the shared view state. The x-Zoom
 * items only set ZoomMode and the check marks, except the placing items, which save the view
 * times, move lines through ViewModel and dispatch RedrawFlags. The y-range, baseline and grid
 * commands act on the slot named by ActiveSlot and return early when it is not valid. The y-range
 * and baseline commands assign RedrawFlags and then pass it to UpdateGraphWindow.
 */
#include "graph/core/ZoomCommands.h"

#include <cmath>
#include <string>

#include "engine/QNBanks.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "graph/core/ChanImage.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

const char* const kYRangeTooLarge = " The y range is too large. ";

namespace {

bool ActiveSlotValid() { return ValidSlot(ActiveSlot); }

void Mark(ZoomMarks& marks, XZoomItem item) {
  // Clears every mark first so exactly one item stays checked. The item must index below
  // kZoomMarkCount, which holds for every call here: the first six items, BothCursors or
  // BothBorders.
  marks.fill(false);
  marks[static_cast<size_t>(item)] = true;
}

void Place(void (*move)(), ZoomMarks& marks, XZoomItem mark) {
  Mark(marks, mark);
  // SaveViewTimes must run before the move so the previous entries keep the lines as they were.
  // The move then leaves its redraw set in RedrawFlags, which is dispatched last.
  SaveViewTimes();
  move();
  UpdateGraphWindow(RedrawFlags);
}

Canvas* ActivePane() {
  TChanImage* image = ActiveSlotValid() ? ChanImages[static_cast<size_t>(ActiveSlot)] : nullptr;
  return image ? &image->canvas : nullptr;
}

std::string ChannelCaption() {
  return "Channel " + IntToStr(ActiveSlot + 1) + " (" + SlotRecs[static_cast<size_t>(ActiveSlot)].Caption +
         ")";
}

}  // namespace

void XZoomCommand(XZoomItem item, ZoomMarks& marks) {
  switch (item) {
    case XZoomItem::LeftBorder: Mark(marks, item), ZoomMode = zmF1; break;
    case XZoomItem::RightBorder: Mark(marks, item), ZoomMode = zmF2; break;
    case XZoomItem::BothBorders: Mark(marks, item), ZoomMode = zmBorders; break;
    case XZoomItem::LeftCursor: Mark(marks, item), ZoomMode = zmF4; break;
    case XZoomItem::RightCursor: Mark(marks, item), ZoomMode = zmF5; break;
    case XZoomItem::BothCursors: Mark(marks, item), ZoomMode = zmCursors; break;
    case XZoomItem::BordAndCursors:
      // Checks both the Both Cursors and the Both Borders items.
      Mark(marks, XZoomItem::BothCursors);
      marks[static_cast<size_t>(XZoomItem::BothBorders)] = true;
      ZoomMode = zmBordersAndCursors;
      break;
    case XZoomItem::CursIntoBorders: Place(CursorsIntoBorders, marks, XZoomItem::BothCursors); break;
    case XZoomItem::BordToCursors: Place(BordersToCursors, marks, XZoomItem::BothBorders); break;
    // The B-cursor items change only ZoomMode, so the marks keep whatever was checked before.
    case XZoomItem::LeftBCursor: ZoomMode = zmF8; break;
    case XZoomItem::RightBCursor: ZoomMode = zmF9; break;
    case XZoomItem::BothBCursor: ZoomMode = zmBCursors; break;
    case XZoomItem::BCursIntoBorders: Place(BCursorsIntoBorders, marks, XZoomItem::BothCursors); break;
    case XZoomItem::ShCurInBorders: Place(ShCursorsIntoBorders, marks, XZoomItem::BothCursors); break;
  }
}

void YZoomNumerical() {
  if (!ActiveSlotValid()) return;
  FDRType& r = SlotRecs[static_cast<size_t>(ActiveSlot)];
  // The query shows values with the slot's yOffset taken off, and the offset is added back when
  // storing: Min 5 with yOffset 2 shows 3, and typing 1 stores 3.
  std::string text = FloatToStr(r.Min - r.yOffset, DecimalSeparator);
  if (!ui().InputQuery("Input", " New y-min value:", text)) return;
  double lo = 0.0;
  if (!ReadRealField(text, lo)) return;
  text = FloatToStr(r.Max - r.yOffset, DecimalSeparator);
  // Cancelling this second question keeps the range but still redraws. Cancelling the first
  // question, or typing an unreadable value, returns with no redraw.
  if (ui().InputQuery("Input", " New y-max value:", text)) {
    double hi = 0.0;
    if (!ReadRealField(text, hi)) return;
    // An empty or inverted range would divide by nothing in every drawing.
    if (!(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
      ui().ShowMessage(" The y-max value must be greater than the y-min value. ");
      return;
    }
    // A span beyond the largest number maps every value to no pixel at all.
    const double min = lo + r.yOffset, max = hi + r.yOffset;
    // For example, lo = -1e308 and hi = 1e308 are each finite, but their difference overflows to
    // infinity.
    if (!std::isfinite(max - min)) {
      ui().ShowMessage(kYRangeTooLarge);
      return;
    }
    SetYRange(ActiveSlot, min, max);
  }
  RedrawFlags = rdActivePaneCursorsScale;
  UpdateGraphWindow(RedrawFlags);
}

void YZoomStep(int32_t a, int32_t b) {
  if (!ActiveSlotValid()) return;
  ZoomYRangeRedraw(a, b);
  UpdateGraphWindow(RedrawFlags);
}

void BaselineCommand(BaselineItem item) {
  if (!ActiveSlotValid()) return;
  const int32_t slot = ActiveSlot;
  Canvas* pane = ActivePane();
  const double f4 = ViewTimes[vtF4], f5 = ViewTimes[vtF5];
  switch (item) {
    case BaselineItem::MeanF4F5:
    case BaselineItem::MeanF4PlusF5: {
      int32_t i1 = 0, i2 = 0;
      // Turns the F4..F5 times into sample indices of the slot. The MeanF4PlusF5 case averages
      // just the two end samples, so values 2 and 6 give a baseline of 4.
      TimeRangeToIndices(i1, i2, true, f4, f5, slot);
      double value = 0.0;
      if (item == BaselineItem::MeanF4F5) {
        value = MeanInRange(slot, i1, i2);
      } else {
        int32_t err = 0;
        const double a = SampleValue(i1, slot, err);
        value = (a + SampleValue(i2, slot, err)) / 2;
      }
      ShiftBaseline(slot, pane, value);
      break;
    }
    // AtF4 and AtF5 pass step 0 with the cursor's time; Increment and Decrement pass +1 or -1 with
    // time 0.
    case BaselineItem::AtF4: AdjustBaseline(slot, 0, pane, f4); break;
    case BaselineItem::AtF5: AdjustBaseline(slot, 0, pane, f5); break;
    case BaselineItem::Numerical: {
      std::string text = "0";
      if (!ui().InputQuery(ChannelCaption(), " New baseline at:", text)) return;
      double value = 0.0;
      if (!ReadRealField(text, value)) return;
      ShiftBaseline(slot, pane, value);
      break;
    }
    case BaselineItem::Increment: AdjustBaseline(slot, 1, pane, 0); break;
    case BaselineItem::Decrement: AdjustBaseline(slot, -1, pane, 0); break;
  }
  // The pane is drawn anew with its scale and the read-outs: levels kept in
  // shown values (the analysis level line, the running mean) and the values
  // at the cursors follow the new offset.
  RedrawFlags = rdActivePaneCursorsScale | rdReadouts;
  UpdateGraphWindow(RedrawFlags);
}

void GridCommand() {
  if (!ActiveSlotValid()) return;
  FDRType& r = SlotRecs[static_cast<size_t>(ActiveSlot)];
  std::string text = FloatToStr(r.GridDist, DecimalSeparator);
  if (!ui().InputQuery(ChannelCaption(), " Grid distance (0 for no grid):", text)) return;
  double dist = 0.0;
  // Empty text leaves dist at 0, which removes the grid.
  if (!text.empty() && !ReadRealField(text, dist)) return;
  if (!std::isfinite(dist) || dist < 0) {
    ui().ShowMessage(" The grid distance must not be negative. ");
    return;
  }
  TChanImage* image = ChanImages[static_cast<size_t>(ActiveSlot)];
  if (image) Routines().DrawSlotGrid(ActiveSlot, image);  // the grid is not-XOR: this erases it
  // The old grid is drawn over with the old distance before GridDist changes; setting the distance
  // first would leave the old lines on the pane. Without an image, only the distance is stored.
  r.GridDist = dist;
  if (image) {
    Routines().DrawSlotGrid(ActiveSlot, image);
    image->Repaint();
  }
}

}  // namespace qn
