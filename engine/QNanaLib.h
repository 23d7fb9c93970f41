#pragma once
// The analysis library: the routines behind the processing and analysis
// commands and the conversions they all share between raw samples and
// shown values, times and sample indices, view lines and pixels.

#include <cstdint>

namespace qn {

// Raw sample whose shown value is nearest to x, clamped to 0..65535. Clears
// inRange (never sets it) when the exact raw value lies outside; NaN gives 0
// and clears it. A gain of 0 gives 0.
uint16_t ValueToRaw(int32_t slot, double x, bool& inRange);
// Shown value of a raw sample with the quadratic term of the calibration.
double CalibrateRaw(uint16_t raw, int32_t slot);

// Sample index at time t (ms): truncated, rounded (halves to even) and the
// first index at or after t. An interval of 0 or less gives index 0; indices
// beyond 32 bits saturate.
int32_t TimeToIndex(int32_t slot, double t);
int32_t TimeToIndexRound(int32_t slot, double t);
int32_t TimeToIndexCeil(int32_t slot, double t);
// Time of a sample index with SampIntervalFactor applied: a whole number.
double IndexToTime(int32_t slot, int32_t i);
// first: at or after t1 when roundUp, else at or before t1; second: at or before t2.
void TimeRangeToIndices(int32_t& first, int32_t& second, bool roundUp, double t1, double t2, int32_t slot);

// The view lines F1, F2, F4, F5, F8, F9 and the Sh-cursors between
// ViewTimes and ViewIndices; roundUp puts F4 and F8 on the first sample at
// or after them.
void ViewTimesToIndices(int32_t slot, bool roundUp);
void IndicesToViewTimes(int32_t slot);
// x pixels of those lines in an image of the given width showing
// tStart..tEnd; a view of no length leaves ViewPixels as it is.
void ViewTimesToPixels(int32_t width, double tStart, double tEnd);

}  // namespace qn
