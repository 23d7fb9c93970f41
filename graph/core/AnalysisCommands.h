#pragma once
// The Analysis menu and Count Events without the window: what each item
// checks, which analysis routine it runs, what it asks and which redraw it
// requests. The window's handlers run the dialogs and call these.

#include <cstdint>
#include <functional>
#include <string>

namespace qn {

// Parameters: the level line and marks come off as drawn, runDialog shows
// the parameter dialog of the temperature analysis (the only type with
// one), and they go on again as the dialog leaves them; the asymptote is
// drawn over the working cursors whatever the answer.
void ParametersCommand(const std::function<void()>& runDialog);

// Search next: the next event from F5 on in the analysis slot while it is
// the active one; the page is redrawn in any case.
void SearchNextCommand();
// Write results: the same search, and the line of the event it found
// written to the result file; nothing at all while another slot is active.
void WriteResultsCommand();
// Analyse: the working section of the analysis slot, its level kept.
void AnalyseCommand();
// Comment: asks the comment the results are written with.
void CommentCommand();
// Shift line up (+1) or down (-1).
void ShiftLineCommand(int32_t direction);
void AnalysisHelpCommand();

// What Count Events takes from its dialog after OK.
struct CountEventsInput {
  std::string resultFile;
  bool storeResults = false;
  double threshold = 0.0;
};
// Counts the events of the active slot between F4 and F5 and tells the
// number; a failed events file has had its error box, so no number then.
void CountEventsCommand(const CountEventsInput& in);

}  // namespace qn
