#pragma once
// Smoothing and peak elimination over a slot's working section.

#include <cstdint>

#include "engine/QNglobal.h"

namespace qn {

// ---- Smoothing and peak elimination ----------------------------------------

// Filter > Smooth: 4 kernel 1-2-1, 5 kernel 1-2-4-10-4-2-1, 6 kernel
// 1-1-2-3-2-1-1, 7 trimmed mean of seven, 8 running mean of 2n+1 (n 1..50).
// The section begins at the first stored sample at the earliest; a window
// reaching past either end of the recording reads the end sample there.
void SmoothSection(int32_t slot, int32_t smoothMode, int32_t n, double sectionStart, double sectionEnd);
// Raw samples stuck at 0 or 65535 take the sample before them.
void ElimHighLow(int32_t slot, double sectionStart, double sectionEnd);
// Removes spikes (length 1) or peaks (length > 1) that stand out from their
// surroundings by more than amplitude; tolerance: how close the neighbours of
// a spike must agree for it to take their mean.
// Does nothing when the window of a peak does not fit the slot's samples.
void ElimPeaksByAmplitude(int32_t length, int32_t slot, double amplitude, double tolerance,
                          double sectionStart, double sectionEnd);
// Whether the samples a peak of this length is judged and bridged by,
// 2 * length on either side of it, fit the slot's stored samples (the
// leading pad not counted). A longer peak would
// bridge far outside the section and its window would be of no use.
bool PeakWindowFits(int32_t slot, int32_t length);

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

}  // namespace qn
