#pragma once
// Processing of a slot's samples: the working-section arithmetic, smoothing
// and peak elimination, point doubling, expansion and reduction, the
// clock-drift correction, the two-channel operations and the running-mean
// overlay. Every routine that changes samples marks the slot modified; the
// callers redraw.

#include <cstdint>

#include "engine/QNglobal.h"
#include "platform/Canvas.h"
#include "platform/Ui.h"

namespace qn {

// ---- Working-section arithmetic --------------------------------------------

// Operation codes of WorkSectionOp.
enum WorkSectionOpCode : int32_t {
  wsDelZero = 4,  // values below 0 raised to 0
  wsDelete = 6,   // points F4 .. F5 - 1 removed
  wsAdd = 8,
  wsDivide = 9,
  wsMultiply = 10,
  wsRampOffset = 11,  // a ramp from 0 to value
  wsEqualize = 12,    // a ramp that gives F4 and F5 the same value
  wsSetConstant = 13,
  wsSine = 14,
  wsCosine = 15,
  wsInsert = 26,  // copies of the F4 sample inserted after it
};

// Anchor of the ramp codes: where the ramp is zero.
constexpr int32_t kRampZeroAtF4 = 1;
constexpr int32_t kRampZeroAtF5 = 2;

// Changes the samples between sectionStart and sectionEnd (ms) of the slot,
// asking its own numbers. value: the ramp size of code 11, else 0.
void WorkSectionOp(int32_t op, int32_t anchor, int32_t slot, double sectionStart, double sectionEnd,
                   double value);

// ---- Smoothing and peak elimination ----------------------------------------

// Filter > Smooth: 4 kernel 1-2-1, 5 kernel 1-2-4-10-4-2-1, 6 kernel
// 1-1-2-3-2-1-1, 7 trimmed mean of seven, 8 running mean of 2n+1 (n 1..50).
void SmoothSection(int32_t slot, int32_t smoothMode, int32_t n, double sectionStart, double sectionEnd);
// Raw samples stuck at 0 or 65535 take the sample before them.
void ElimHighLow(int32_t slot, double sectionStart, double sectionEnd);
// Removes spikes (length 1) or peaks (length > 1) that stand out from their
// surroundings by more than amplitude; tolerance: how close the neighbours of
// a spike must agree for it to take their mean.
void ElimPeaksByAmplitude(int32_t length, int32_t slot, double amplitude, double tolerance,
                          double sectionStart, double sectionEnd);

// Relations of ReplaceValues.
constexpr int32_t kRelLess = 0;
constexpr int32_t kRelGreater = 1;
constexpr int32_t kRelEqual = 2;
bool CompareByKind(int32_t relation, double x, double reference);
// The test that ends a run of interpolated values: the opposite relation
// (values equal to the reference continue a "<" or ">" run).
bool MatchesReplaceCondition(int32_t relation, double x, double reference);
// Replaces the values standing in the relation to reference by replacement,
// or bridges each run of them by a straight line.
void ReplaceValues(int32_t relation, bool interpolate, int32_t slot, double reference, double replacement,
                   double sectionStart, double sectionEnd);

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
// its own, in the result slot. The one-slot codes work on slotRef.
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
