#pragma once
// The x-Zoom, y-Zoom and Baseline menus and the Grid item of the View menu
// without the window: what each item sets, moves, asks and redraws. The
// window's handlers call these and show the check marks they leave.

#include <array>
#include <cstdint>

namespace qn {

// The x-Zoom items, in menu order.
enum class XZoomItem : int32_t {
  LeftBorder,
  RightBorder,
  BothBorders,
  LeftCursor,
  RightCursor,
  BothCursors,
  BordAndCursors,
  CursIntoBorders,
  BordToCursors,
  LeftBCursor,
  RightBCursor,
  BothBCursor,
  BCursIntoBorders,
  ShCurInBorders,
};

// The check marks of the first six x-Zoom items, indexed like XZoomItem.
constexpr int32_t kZoomMarkCount = 6;
using ZoomMarks = std::array<bool, kZoomMarkCount>;

// Sets ZoomMode and the marks for the item; the placing items also move
// their lines and redraw.
void XZoomCommand(XZoomItem item, ZoomMarks& marks);

// y-Zoom > Numerical: asks the new shown range of the active slot; a range
// whose low end is not below its high end, or whose span is beyond the
// largest number, is refused and nothing changes.
void YZoomNumerical();
extern const char* const kYRangeTooLarge;
// Zoom In, Zoom out, Shift Up, Shift Down of the active slot.
void YZoomStep(int32_t a, int32_t b);

enum class BaselineItem : int32_t { MeanF4F5, MeanF4PlusF5, AtF4, AtF5, Numerical, Increment, Decrement };
void BaselineCommand(BaselineItem item);

// View > Grid: asks the active slot's grid distance; empty or 0 removes the
// grid, a negative or non-finite distance is refused.
void GridCommand();

}  // namespace qn
