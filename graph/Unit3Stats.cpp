// Calculations > Statistics and Histogram: the two windows over the working
// section of the active slot.

#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/core/Unit3Core.h"
#include "graph/fmHistogram.h"
#include "graph/fmStatistics.h"

namespace qn {

void TForm3::mniStatisticsClick() {
  RunDialog(this, frmStatistics);
  RedrawFlags = rdActivePaneCursors;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniHistogramClick() { RunDialog(this, frmHistogram); }

}  // namespace qn
