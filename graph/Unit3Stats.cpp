// Calculations > Statistics and Histogram: the two windows over the working
// section of the active slot.

#include "graph/Unit3.h"
#include "graph/core/Unit3Core.h"
#include "graph/fmHistogram.h"
#include "graph/fmStatistics.h"

namespace qn {

void TForm3::mniStatisticsClick() {
  {
    TfrmStatistics dlg(this);
    frmStatistics = &dlg;
    dlg.exec();
  }
  RedrawFlags = rdActivePaneCursors;
  UpdateGraphWindow(RedrawFlags);
}

void TForm3::mniHistogramClick() {
  TfrmHistogram dlg(this);
  frmHistogram = &dlg;
  dlg.exec();
}

}  // namespace qn
