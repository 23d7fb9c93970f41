#pragma once
// Processing of a slot's samples: the working-section arithmetic, smoothing
// and peak elimination, point doubling, expansion and reduction, the
// clock-drift correction, the two-channel operations and the running-mean
// overlay. Every routine that changes samples marks the slot modified; the
// callers redraw. For callers that use several groups; a caller of one group
// includes its own header.

#include "engine/QNBiChannel.h"
#include "engine/QNFilter.h"
#include "engine/QNResample.h"
#include "engine/QNSectionOp.h"
