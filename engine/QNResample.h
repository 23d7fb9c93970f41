#pragma once
// Point doubling, expansion and reduction, and the clock-drift correction
// built on them.

#include <cstdint>

#include "engine/QNglobal.h"
#include "platform/Ui.h"

namespace qn {

// ---- Doubling, expansion and reduction -------------------------------------

// Halves the interval, filling each gap by a curvature-corrected midpoint.
bool DoublePoints(int32_t slot);
// Divides the interval by factor and fills the gaps linearly. True when
// changed or when factor is below 2.
bool ExpandSlot(int32_t slot, int32_t factor, ProgressSink* progress);
// Multiplies the interval by factor, keeping every factor-th sample.
void ReduceSlot(int32_t slot, int32_t factor);
// The midpoint between p1 and p2 of four neighbouring raw samples.
uint16_t InterpolateMidpoint(int32_t p0, int32_t p1, int32_t p2, int32_t p3);
// lo + Round((hi - lo) * x).
uint16_t InterpolateRaw(int32_t lo, int32_t hi, double x);

// ---- Clock drift -----------------------------------------------------------

// Spreads the drift evenly over the slot: ahead cuts samples, back inserts copies.
void CorrectClockDrift(int32_t hours, int32_t minutes, int32_t seconds, ProgressSink* progress, bool ahead,
                       int32_t slot);
double DriftInSamples(int32_t slot, int32_t hours, int32_t minutes, int32_t seconds);
// (SlotCapacity + extra) div DataCnt; 0 for a slot without samples.
int32_t DriftExpandFactor(int32_t slot, int32_t extra);
// raw[p + by] := raw[p] for p = hi down to lo (at least once).
void ShiftSamplesRight(int32_t slot, int32_t lo, int32_t hi, int32_t by);
// raw[p - by] := raw[p] for p = lo up to hi (at least once).
void ShiftSamplesLeft(int32_t slot, int32_t lo, int32_t hi, int32_t by);
// DataCnt += n (or -= n); TotalDuration grows to DataCnt * SampRate, never shrinks.
void GrowSlot(int32_t slot, int32_t n);
void ShrinkSlot(int32_t slot, int32_t n);

}  // namespace qn
