#include "graph/core/StatisticsCommands.h"

#include "graph/core/Unit3Core.h"

namespace qn {

void StatisticsCommand(const std::function<void()>& runDialog) {
  if (runDialog) runDialog();
  RedrawFlags = rdActivePaneCursors;
  UpdateGraphWindow(RedrawFlags);
}

void HistogramCommand(const std::function<void()>& runDialog) {
  if (runDialog) runDialog();
}

}  // namespace qn
