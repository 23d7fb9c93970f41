#pragma once
// The graph window's mouse without the window: a press selects the slot and
// takes the nearest line or an edge zone, its release moves the line, zooms
// from the edge zone, or reads out (and with "Alter" overwrites) the value
// under the pointer; presses on the time axes centre the view, on a y scale
// shift that slot's range. Coordinates are pixels of the pressed image.

#include <cstdint>
#include <optional>
#include <string>

namespace qn {

enum class GrabbedLineKind : int32_t { None, F1, F2, F4, F5, F8, F9, ShLeft, ShRight };

// Images a press can hit besides the channel panes 0..2.
constexpr int32_t kTargetNone = -2;
constexpr int32_t kTargetTotal = -1;

enum EdgeZoneKind : int32_t { ezNone = 0, ezLeft = 1, ezRight = 2, ezTop = 3, ezBottom = 4 };

constexpr int32_t kEdgeZoneWidth = 12;  // px on each side of a pane
constexpr int32_t kDragThreshold = 4;   // |dx| + |dy| below this is a click

// Lives as long as the program; a new window sets DownX and DownY to 0.
struct TMouseState {
  int32_t DownX = 0, DownY = 0;          // latest press
  int32_t PrevDownX = 0, PrevDownY = 0;  // the press before it ("Diff.")
  bool Dragged = false;
  int32_t Target = kTargetNone;  // slot of the pane, kTargetTotal, or kTargetNone
  GrabbedLineKind GrabbedLine = GrabbedLineKind::None;
  int32_t EdgeZone = ezNone;
};
extern TMouseState MouseState;

// Zone of (x, y) in a pane of w x h; the side zones win the corners.
int32_t EdgeZoneAt(int32_t x, int32_t y, int32_t w, int32_t h);

// Press in a channel pane (target = its slot), the total window
// (kTargetTotal) or anywhere else.
void ImgMouseDn(int32_t target, int32_t x, int32_t y);

// Texts for the mouse read-outs; an empty optional leaves its edit alone.
struct MouseReadouts {
  std::optional<std::string> edtMausY, edtMausTime, edtMausDate;
};
// Release of the press; alter and diff are the ticks of "Alter" and "Diff.".
MouseReadouts ImgMouseUp(int32_t x, int32_t y, bool alter, bool diff);

// Press on a time axis: TotalimgTimeScale (totalScale) or imgTime.
void ImgTimeDown(bool totalScale, int32_t x);
// Press on the y scale of a slot; the slot's pane and scale are redrawn at once.
void ImgScaleYDown(int32_t slot, int32_t y);
// Double click on the total window: drawn afresh with its marks.
void ImgDblClick();

// A mouse read-out value: fixed, 4 decimals, 6 significant digits; a value
// with more integer digits than that in exponent form ("1.23457E6").
std::string MouseValueStr(double v, char decimalSep);

}  // namespace qn
