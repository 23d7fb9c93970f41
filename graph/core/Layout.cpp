/*
 * Turns screen fractions into pane and scale rectangles and sets up the starting view times.
 * LayoutPanes writes each pane's logical edges and its device edges. TakeLogicalRects keeps a copy
 * of the logical edges, so ApplyPixelRatio always scales from that copy; repeated calls do not
 * compound.
 */
#include "graph/core/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/QNglobal.h"
#include "graph/core/Unit3Core.h"
#include "platform/Canvas.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

int32_t ScreenWidthPart(double fraction) {
  int w = 0, h = 0;
  ui().ScreenSize(w, h);
  // Width 1920 at fraction 0.15 gives 288.
  return Round(w * fraction);
}

int32_t ScreenHeightPart(double fraction) {
  int w = 0, h = 0;
  ui().ScreenSize(w, h);
  return Round(h * fraction);
}

double PixelRatio = 1.0;
ImageRects LogicalRects;

int32_t DevicePixels(int32_t logical) { return Canvas::ScaledBy(logical, PixelRatio); }

int32_t PixelAt(double logical, double ratio) {
  const double d = logical * ratio;
  const double whole = std::nearbyint(d);
  // A product within 1e-6 of a whole number takes that number; any other is floored. So 2.9999999
  // gives 3, while 12.5 gives 12.
  return Round(std::fabs(d - whole) < 1e-6 ? whole : std::floor(d));
}

namespace {

// The edges come from the layout; the tags stay the globals' own.
void SetEdges(ImageRect& to, const ImageRect& logical) {
  to.Left = DevicePixels(logical.Left);
  to.Top = DevicePixels(logical.Top);
  to.Right = DevicePixels(logical.Right);
  to.Bottom = DevicePixels(logical.Bottom);
}

}  // namespace

// Must follow a layout in logical units and come before ApplyPixelRatio, which rebuilds every
// rectangle from this copy.
void TakeLogicalRects() {
  LogicalRects.panes = PaneRects;
  LogicalRects.scales = ScaleRects;
  LogicalRects.total = TotalImageRect;
  LogicalRects.totalTimeScale = TotalTimeScaleRect;
  LogicalRects.time = TimeImageRect;
}

void ApplyPixelRatio(double ratio) {
  // Zero, negative, NaN or infinite ratios fall back to 1.
  PixelRatio = ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
  for (int s = 0; s < kSlotCount; ++s) {
    SetEdges(PaneRects[s], LogicalRects.panes[s]);
    SetEdges(ScaleRects[s], LogicalRects.scales[s]);
  }
  SetEdges(TotalImageRect, LogicalRects.total);
  SetEdges(TotalTimeScaleRect, LogicalRects.totalTimeScale);
  SetEdges(TimeImageRect, LogicalRects.time);
}

double SumPaneWeights() {
  double sum = 0.0;
  for (int s = 0; s < kSlotCount; ++s)
    if (SlotPresent[s]) sum += SlotRecs[s].WndSze;
  return sum;
}

bool LayoutPanes(double& paneUnitHeight, int32_t count) {
  // Returns true when nothing was laid out and false after a layout.
  if (count <= 0) return true;
  double sum = SumPaneWeights();
  if (sum == 0.0) {
    // When every present weight is zero, each present slot gets weight 1.
    for (int s = 0; s < kSlotCount; ++s)
      if (SlotPresent[s]) SlotRecs[s].WndSze = 1;
    sum = SumPaneWeights();
    if (sum == 0.0) return true;
  }
  // Panes share 0.6 of the screen height, starting at 0.15 from the top, with 0.005 gaps.
  paneUnitHeight = 0.6 / count;

  double top = 0.15;
  for (int s = 0; s < kSlotCount; ++s) {
    // An absent slot collapses to zero height in both the device and the logical rectangles.
    if (!SlotPresent[s]) {
      PaneRects[s].Top = PaneRects[s].Bottom = 0;
      ScaleRects[s].Top = ScaleRects[s].Bottom = 0;
      LogicalRects.panes[s].Top = LogicalRects.panes[s].Bottom = 0;
      LogicalRects.scales[s].Top = LogicalRects.scales[s].Bottom = 0;
      continue;
    }
    // With count 2 and weights 1 and 3, sum is 4 and unit is 0.3, giving heights 0.15 and 0.45,
    // which together fill 0.6.
    const double h = SlotRecs[s].WndSze * paneUnitHeight * (count / sum);
    if (h > 0.0) {
      const int32_t y0 = ScreenHeightPart(top), y1 = ScreenHeightPart(top + h);
      LogicalRects.panes[s].Top = LogicalRects.scales[s].Top = y0;
      LogicalRects.panes[s].Bottom = LogicalRects.scales[s].Bottom = y1;
      PaneRects[s].Top = ScaleRects[s].Top = DevicePixels(y0);
      PaneRects[s].Bottom = ScaleRects[s].Bottom = DevicePixels(y1);
      top = top + h + 0.005;
    }
  }

  for (int s = 0; s < kSlotCount; ++s) {
    // The first present slot with positive weight becomes active; if there is none, ActiveSlot is
    // unchanged.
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
  // With TotalDuration 1200 this gives F2=10 and s=10.
  v[vtF2] = std::min(TotalDuration / 120.0, TotalDuration);
  const double s = v[vtF2] - v[vtF1];
  // Continuing that example: border step 2.5, cursor step max(1, 0.625)=1, F4=1.25, F5=8.75,
  // F8=3.75, F9=6.25, and ShLeft=ShRight=5.
  v[vtBorderStep] = std::max(1.0, s / 4.0);
  v[vtCursorStep] = std::max(1.0, s / 16.0);
  v[vtF4] = v[vtF1] + s / 8.0;
  v[vtF5] = v[vtF2] - s / 8.0;
  v[vtF8] = v[vtF1] + 3.0 * s / 8.0;
  v[vtF9] = v[vtF2] - 3.0 * s / 8.0;
  v[vtShLeft] = v[vtF1] + 4.0 * s / 8.0;
  v[vtShRight] = v[vtF2] - 4.0 * s / 8.0;
  // The previous values start equal to the current ones.
  v[vtPrevF4] = v[vtF4];
  v[vtPrevF5] = v[vtF5];
  v[vtPrevF1] = v[vtF1];
  v[vtPrevF2] = v[vtF2];
  ZoomMode = zmBorders;
}

}  // namespace qn
