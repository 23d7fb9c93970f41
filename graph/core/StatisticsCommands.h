#pragma once
// Calculations > Statistics and Histogram without the window: the window
// runs the two dialogs, these say what follows them.

#include <functional>

namespace qn {

// Runs the statistics window, then redraws the active pane and the cursors.
void StatisticsCommand(const std::function<void()>& runDialog);
// Runs the histogram window; nothing is redrawn after it.
void HistogramCommand(const std::function<void()>& runDialog);

}  // namespace qn
