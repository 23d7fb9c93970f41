#pragma once
// Two-channel operations, the synchronisation proposals and the
// running-mean overlay.

#include <cstdint>

#include "engine/QNglobal.h"
#include "platform/Canvas.h"
#include "platform/Ui.h"

namespace qn {

// ---- Two channels ----------------------------------------------------------

enum BiChannelOpCode : int32_t {
  biSubtract = 1,
  biAdd = 2,
  biAbsDiff = 3,
  biIntegrate = 9,
  biDifferentiate = 10,
  biDiffCompass = 11,
};
// Stores the derived channel of the whole recording, with a calibration of
// its own, in the result slot. The one-slot codes work on slotRef. The walk
// covers the stored samples the operands share; a result slot that is an
// operand keeps its other samples at their values (the calibration spans
// them too), any other result slot ends with the operands.
void BiChannelOp(int32_t op, int32_t slot1, int32_t slot2, int32_t result, int32_t slotRef);
// Asks two slots and proposes intervals that bring F4 of one and F5 of the
// other to the same time.
void SynchroniseSlots();

// ---- Running-mean overlay --------------------------------------------------

// Marks, over F4..F5 and within the view viewStart..viewEnd, the mean of the
// last n samples at every sample (not-XOR, so drawing twice erases).
void DrawRunningMean(Canvas& image, int32_t slot, int32_t n, double sectionStart, double sectionEnd,
                     double viewStart, double viewEnd, TColor colour);
// Asks the overlay interval, keeps it in the slot's RunMean and draws the marks.
void RunningMeanOverlay(Canvas& image, int32_t slot, TColor colour, double sectionStart, double sectionEnd,
                        double viewStart, double viewEnd);

}  // namespace qn
