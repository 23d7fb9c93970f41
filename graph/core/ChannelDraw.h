#pragma once
// Drawing of the graph window's images: channel panes, y scales, time axes,
// the total window, the frame of the active pane, grid and subsidiary lines.
// Every routine does nothing for a slot without an image, a channel or a
// pane weight.

#include <cstdint>

#include "graph/core/ChanImage.h"
#include "graph/core/GraphRoutines.h"

namespace qn {

// One pane completely: curve, subsidiary lines, running mean, grid, section
// preview, frame when active, channel name. A slot outside 0..2 is an
// internal error that ends the program. The running mean comes from
// routines, which the caller hands in so that this unit does not reach back
// into the table that runs it.
void DrawChannel(int32_t slot, bool ignored = false, GraphRoutines& routines = Routines());
// All panes, the active one first, each through routines.
void DrawAllChannels(bool withScales, GraphRoutines& routines = Routines());
// The active slot's whole recording in TotalImage.
void DrawTotalWindow();
void DrawYScale(int32_t slot);
// mode is TimeDisplayMode; tStart..tEnd are view times.
void DrawTimeAxis(int32_t mode, TChanImage* image, double tStart, double tEnd, double fraction);
// The bar at the bottom of a time image showing the current move step.
void DrawTimeScaleBar(TChanImage* image);
// Not-XOR: drawing the same frame twice removes it.
void DrawSlotFrame(int32_t slot, TColor colour);
// Not-XOR: a second call erases what the first drew.
void DrawSlotGrid(int32_t slot, TChanImage* image);
// Not-XOR, whatever the slot's switch for its lines says.
void DrawSubsidiaryLines(int32_t slot, const SubsidiaryTable& lines);

// The system's window-text colour, in which channel names are written.
extern TColor WindowTextColour;

}  // namespace qn
