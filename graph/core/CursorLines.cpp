// The line and read-out routines are in place for the dispatcher; what they
// draw comes with the cursor commands.

#include "graph/core/CursorLines.h"

namespace qn {

void DrawTotalWindowMarks() {}
void MoveTotalBorderMarks() {}
void MoveTotalCursorMarks() {}
void MoveCursorMarks(int32_t) {}
void DrawCursors(int32_t) {}
void DrawAllCursors() {}
void MoveCursorLines(int32_t, int32_t) {}
void MoveAllCursorLines(int32_t) {}
void ShowCursorValues() {}

}  // namespace qn
