#pragma once
// Calculations > Statistics and Histogram without the window: the window
// runs the two dialogs, these say what follows them and what the statistics
// window paints.

#include <functional>
#include <string>
#include <vector>

#include "engine/QNChDat.h"

namespace qn {

// Runs the statistics window, then redraws the active pane and the cursors.
void StatisticsCommand(const std::function<void()>& runDialog);
// Runs the histogram window; nothing is redrawn after it.
void HistogramCommand(const std::function<void()>& runDialog);

// The statistics window's lines, index = line number (line 4 stays empty),
// decimalSep between the whole and the decimal digits.
std::vector<std::string> StatisticsLines(const SectionStatistics& s, double median, char decimalSep);

}  // namespace qn
