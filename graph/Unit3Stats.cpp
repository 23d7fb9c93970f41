// Calculations > Statistics and Histogram: the two windows over the working
// section of the active slot.

#include "graph/DialogRunner.h"
#include "graph/Unit3.h"
#include "graph/core/StatisticsCommands.h"
#include "graph/fmHistogram.h"
#include "graph/fmStatistics.h"

namespace qn {

void TForm3::mniStatisticsClick() {
  StatisticsCommand([this] { RunDialog(this, frmStatistics); });
}

void TForm3::mniHistogramClick() {
  HistogramCommand([this] { RunDialog(this, frmHistogram); });
}

}  // namespace qn
