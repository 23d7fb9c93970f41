#pragma once
// Border and cursor lines in the panes and in the total window, drawn
// not-XOR so that a move erases a line at its previous time and draws it at
// the current one, and the read-outs of the working cursors.

#include <cstdint>

namespace qn {

// Border pair and working-cursor marks in the total window.
void DrawTotalWindowMarks();
void MoveTotalBorderMarks();
void MoveTotalCursorMarks();
// Total-window cursor marks (modes below 7), then the lines of every pane.
void MoveCursorMarks(int32_t mode);
// The lines of a slot's pane at their current times.
void DrawCursors(int32_t slot);
void DrawAllCursors();
void MoveCursorLines(int32_t slot, int32_t mode);
void MoveAllCursorLines(int32_t mode);
// Values and times at F4 and F5.
void ShowCursorValues();

}  // namespace qn
