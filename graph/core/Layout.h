#pragma once
// Where the graph window puts things: every size and position is a fraction
// of the screen, and the panes share the screen height by their weights.

#include <cstdint>

namespace qn {

// The screen width or height times the fraction, rounded (halves to even).
int32_t ScreenWidthPart(double fraction);
int32_t ScreenHeightPart(double fraction);

// Sum of the pane weights (WndSze) of the present slots.
double SumPaneWeights();

// Sets the tops and bottoms of PaneRects and ScaleRects for the present
// slots and makes the first shown slot active. True means nothing can be
// shown (no channel, or no weight even after giving every present slot 1).
bool LayoutPanes(double& paneUnitHeight, int32_t count);

// The view a new window opens with: the first 120th of the recording, the
// cursors spread over it, both steps from its span, ZoomMode 3.
void SetStartViewTimes();

}  // namespace qn
