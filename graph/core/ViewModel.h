#pragma once
// Moves of the view lines: the borders F1/F2, the working cursors F4/F5, the
// B-cursors F8/F9 and the Sh-cursors, by a step, to an end, by a page or
// into the borders, and the shown y range of a slot. ZoomMode (Unit3Core)
// says which lines the step, Home, End and page moves act on. Each move
// assigns its redraw set to RedrawFlags; the caller dispatches it. Only the
// step changes draw at once (the step bar of a time axis), and only
// ShiftAnalysisLine dispatches itself.
//
// Every move keeps the lines it sets within 0..TotalDuration, F2 > F1, and
// both steps at least 1 ms.

#include <cstdint>

namespace qn {

// Copies the current lines into their previous entries and the level line
// into PrevBaseLevel; called before any line changes.
void SaveViewTimes();
// Adds d (ms, may be negative) to both lines of a pair.
void ShiftPair(double& first, double& second, double d);
// The shown range of a slot, unchecked.
void SetYRange(int32_t slot, double min, double max);
// The active slot's range: e = (Max - Min) / 8 (negated for an upside-down
// curve when a == b); Min -= a * e, Max -= b * e. (-1, 1) zooms in, (1, -1)
// out, (1, 1) shifts the curve up, (-1, -1) down.
void ZoomYRange(int32_t a, int32_t b);
void ZoomYRangeRedraw(int32_t a, int32_t b);

// Step of the selected kind doubled (at most TotalDuration) or halved (at
// least 1 ms); its step bar is redrawn at once.
void DoubleStep();
void HalveStep();

void StepLeft();
void StepRight();
void JumpHome();
void JumpEnd();
void PageLeft();
void PageRight();

// Place a pair inside the view and select it.
void CursorsIntoBorders();
void BCursorsIntoBorders();
void ShCursorsIntoBorders();
// The view around the working cursors, the active slot's y range to the
// values between them.
void BordersToCursors();
// The view widened by half its span on one side.
void ExtendViewLeft();
void ExtendViewRight();

// Moves the analysis level line by a 64th of the analysis slot's range,
// n = +1 up, -1 down, recomputes the event integral and redraws.
void ShiftAnalysisLine(int32_t n);

}  // namespace qn
