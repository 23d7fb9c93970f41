#pragma once
// Border and cursor lines in the panes and in the total window, drawn
// not-XOR so that a move erases a line at its previous time and draws it at
// the current one; the read-outs of the working cursors; the temperature
// analysis overlays (asymptote, level line, recovery marks), drawn XOR into
// the analysis slot's pane and moved with the working cursors.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "graph/core/GraphRoutines.h"
#include "platform/Canvas.h"

namespace qn {

// Border pair and working-cursor marks in the total window.
void DrawTotalWindowMarks();
void MoveTotalBorderMarks();
void MoveTotalCursorMarks();
// Total-window cursor marks (modes below 7), then the lines of every pane,
// through routines (handed in by the caller, as for the two below).
void MoveCursorMarks(int32_t mode, GraphRoutines& routines = Routines());
// The lines of a slot's pane at their current times, with the analysis
// overlay and marks on the analysis slot and the extremum tags on the active one.
void DrawCursors(int32_t slot);
void DrawAllCursors(GraphRoutines& routines = Routines());
// Erases the pair that mode selects at its previous times and draws it at
// its current ones; the analysis overlay and the section preview follow the
// working cursors whatever the mode.
void MoveCursorLines(int32_t slot, int32_t mode);
void MoveAllCursorLines(int32_t mode);

// Texts of the cursor read-outs. An empty optional leaves its edit as it is.
struct CursorReadouts {
  std::optional<std::string> EdLCurYval, EdRCurYval;
  std::optional<std::string> EdLCurTime, EdRCurTime;
  std::optional<std::string> edtLCurDate, edtRCurDate;
  std::optional<std::string> edtDiffF5F4;
};
// The window installs one that puts the texts into its edits; an empty hook
// drops them.
using CursorReadoutHook = std::function<void(const CursorReadouts&)>;
void SetCursorReadoutHook(CursorReadoutHook hook);
// The read-out texts of F4 and F5 in the active slot.
CursorReadouts CursorValueTexts();
// Values and times at F4 and F5, handed to the installed hook.
void ShowCursorValues();
// A read-out value: rounded to 7 significant digits and 4 decimals, shown
// with 4 decimals; a value with more than 7 integer digits in exponent form
// ("1.234568E7").
std::string CursorValueStr(double x, char decimalSep);

// Asymptote from tA and level line tA..tB at level, XOR in the analysis
// slot's pane; drawn twice, the overlay is gone.
void DrawTempOverlay(int32_t slot, double tA, double tB, double level);
// Drawn only while the line lies within the view widened by 100 ms at each side.
void DrawAsymptoteLine(int32_t slot, PenMode penMode, Canvas& image, double tStart, double tEnd,
                       double yStart, double slope);
void DrawLevelLine(int32_t slot, PenMode penMode, Canvas& image, double tA, double tB, double level);
// The recovery marks of the last event, not-XOR, into the pane of imageSlot.
void DrawAnalysisMarks(int32_t imageSlot);
// The level line and the recovery marks at the working cursors, as far as
// the analysis state shows them. A command that changes that state draws
// them once before and once after the change: what was shown goes, what is
// shown now comes.
void DrawTempResults();

}  // namespace qn
