#pragma once
// Where the graph window puts things: every size and position is a fraction
// of the screen, and the panes share the screen height by their weights.

#include <array>
#include <cstdint>

#include "engine/QNglobal.h"

namespace qn {

// The screen width or height times the fraction, rounded (halves to even).
int32_t ScreenWidthPart(double fraction);
int32_t ScreenHeightPart(double fraction);

// ---- Logical and screen pixels ----------------------------------------------

// The layout gives logical pixels (screen fractions, widget geometry); the
// images are drawn in the screen's own pixels, PixelRatio of them to a
// logical one (1 without a graph window).
extern double PixelRatio;

// A logical length or edge in screen pixels: times PixelRatio, rounded as
// every canvas rounds its lengths (Canvas::ScaledBy).
int32_t DevicePixels(int32_t logical);
// The screen pixel under a logical position (a mouse position) at ratio
// pixels per logical one: the pixel that holds logical * ratio, so a click
// on a drawn pixel hits it. A position a hair below a whole pixel (left by
// the division that made it logical) counts as that pixel.
int32_t PixelAt(double logical, double ratio);

// Every image rectangle of the graph window.
struct ImageRects {
  std::array<ImageRect, kSlotCount> panes{}, scales{};
  ImageRect total, totalTimeScale, time;
};
// The layout in logical pixels, for placing the images.
extern ImageRects LogicalRects;
// Takes the globals (PaneRects ... TimeImageRect) as the logical layout;
// they must hold logical pixels (PixelRatio 1).
void TakeLogicalRects();
// Sets PixelRatio and puts the logical layout into the globals in screen
// pixels, every edge scaled and rounded, so the drawing, the mouse and the
// images agree on one size. Ratio 1 gives the logical layout back.
void ApplyPixelRatio(double ratio);

// Sum of the pane weights (WndSze) of the present slots.
double SumPaneWeights();

// Sets the tops and bottoms of PaneRects and ScaleRects (in screen pixels;
// of LogicalRects in logical ones) for the present slots and makes the first shown slot active. True means
// nothing can be shown (no channel, or no weight even after giving every present slot 1).
bool LayoutPanes(double& paneUnitHeight, int32_t count);

// The view a new window opens with: the first 120th of the recording, the
// cursors spread over it, both steps from its span, ZoomMode 3.
void SetStartViewTimes();

}  // namespace qn
