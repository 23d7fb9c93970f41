#include "graph/core/Layout.h"

#include <algorithm>

#include "engine/QNglobal.h"
#include "graph/core/Unit3Core.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

int32_t ScreenWidthPart(double fraction) {
  int w = 0, h = 0;
  ui().ScreenSize(w, h);
  return Round(w * fraction);
}

int32_t ScreenHeightPart(double fraction) {
  int w = 0, h = 0;
  ui().ScreenSize(w, h);
  return Round(h * fraction);
}

double SumPaneWeights() {
  double sum = 0.0;
  for (int s = 0; s < kSlotCount; ++s)
    if (SlotPresent[s]) sum += SlotRecs[s].WndSze;
  return sum;
}

bool LayoutPanes(double& paneUnitHeight, int32_t count) {
  if (count <= 0) return true;
  double sum = SumPaneWeights();
  if (sum == 0.0) {
    for (int s = 0; s < kSlotCount; ++s)
      if (SlotPresent[s]) SlotRecs[s].WndSze = 1;
    sum = SumPaneWeights();
    if (sum == 0.0) return true;
  }
  paneUnitHeight = 0.6 / count;

  double top = 0.15;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) {
      PaneRects[s].Top = PaneRects[s].Bottom = 0;
      ScaleRects[s].Top = ScaleRects[s].Bottom = 0;
      continue;
    }
    const double h = SlotRecs[s].WndSze * paneUnitHeight * (count / sum);
    if (h > 0.0) {
      PaneRects[s].Top = ScaleRects[s].Top = ScreenHeightPart(top);
      PaneRects[s].Bottom = ScaleRects[s].Bottom = ScreenHeightPart(top + h);
      top = top + h + 0.005;
    }
  }

  for (int s = 0; s < kSlotCount; ++s) {
    if (SlotPresent[s] && SlotRecs[s].WndSze > 0) {
      ActiveSlot = s;
      break;
    }
  }
  return false;
}

void SetStartViewTimes() {
  auto& v = ViewTimes;
  v[vtF1] = 0.0;
  v[vtF2] = std::min(TotalDuration / 120.0, TotalDuration);
  const double s = v[vtF2] - v[vtF1];
  v[vtBorderStep] = std::max(1.0, s / 4.0);
  v[vtCursorStep] = std::max(1.0, s / 16.0);
  v[vtF4] = v[vtF1] + s / 8.0;
  v[vtF5] = v[vtF2] - s / 8.0;
  v[vtF8] = v[vtF1] + 3.0 * s / 8.0;
  v[vtF9] = v[vtF2] - 3.0 * s / 8.0;
  v[vtShLeft] = v[vtF1] + 4.0 * s / 8.0;
  v[vtShRight] = v[vtF2] - 4.0 * s / 8.0;
  v[vtPrevF4] = v[vtF4];
  v[vtPrevF5] = v[vtF5];
  v[vtPrevF1] = v[vtF1];
  v[vtPrevF2] = v[vtF2];
  ZoomMode = zmBorders;
}

}  // namespace qn
