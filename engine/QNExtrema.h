#pragma once
// Extremum search of Calc. Frequ.: the alternating maxima and minima of a
// working section, their cycle frequencies and areas, and the marks that show
// them in a pane.

#include <cstdint>
#include <vector>

#include "platform/Canvas.h"

namespace qn {

// One found extremum.
struct ExtremaNode {
  int32_t Index = 0;       // sample index
  double Value = 0.0;      // shown value at Index
  double Diff = 0.0;       // Value minus the previous node's (the first: minus the range's first value)
  double Frequency = 0.0;  // Hz, on a maximum between two minima; else 0
  double CycleArea = 0.0;  // value * s, set with Frequency; else 0
  int32_t Kind = 0;        // +1 maximum, -1 minimum
  int32_t Next = -1;       // position of the next node in ExtremaList; -1 at the end
};

// The extrema in the order found (ascending Index); empty when there are none.
// It does not record the slot it was computed for.
extern std::vector<ExtremaNode> ExtremaList;

struct TFreqResults {
  double MeanMin = 0.0;    // mean Value of the minima
  double MeanMax = 0.0;    // mean Value of the maxima
  double SpreadMin = 0.0;  // root mean squared deviation of the minima from MeanMin
  double SpreadMax = 0.0;  // the same for the maxima
  double Frequency = 0.0;  // Hz
};
extern TFreqResults FreqResults;

// Results of FindNextExtremum.
constexpr int32_t kExtremumFound = 0;
constexpr int32_t kExtremumWrongDirection = -1;
constexpr int32_t kExtremumRangeEnd = -2;

// Rebuilds ExtremaList from the section first..last of the slot (cut at the
// last stored sample). A search always ends.
void SearchExtrema(int32_t slot, int32_t first, int32_t last, double threshold);
// Looks forward from i for the next maximum of s * value (s = +1 maximum,
// -1 minimum) that stands out by threshold. 0 found (i on it), -1 the series
// moves the other way first (i unchanged; only while retry is 0), -2 the range
// ended (i on last, or on the extremum when the turn came with the end).
int32_t FindNextExtremum(int32_t slot, int32_t& i, int32_t last, int32_t retry, int32_t s, int32_t step,
                         double threshold);
// Area between the curve and the chord from sample a to sample b, value * s.
double ComputeCycleArea(int32_t slot, int32_t a, int32_t b);
double TrapezoidSum(int32_t a, int32_t b, double va, double vb);
void FreeExtremumList();

// One not-XOR mark in a w x h area showing t1..t2 and lo..hi: style 0 an
// open cross, 1 a vertical bar of +-half. The engine's marks and the graph
// window's share it.
void DrawCrossMark(Canvas& image, int32_t w, int32_t h, TColor color, uint8_t half, uint8_t style,
                   int32_t grRepr, double value, double time, double lo, double hi, double t1, double t2);
// Marks every node of ExtremaList in the active slot's pane image.
void DrawExtremumTags(Canvas& image);
// One mark at (t ms, value) in the pane image of the slot showing t1..t2:
// style 0 an open cross, 1 a vertical bar of half pixels above and below.
// Drawn not-XOR: drawn twice, a mark disappears.
void DrawValueMark(Canvas& image, int32_t slot, uint8_t style, double t, double value, double t1, double t2,
                   uint8_t half, TColor colour);

// Moves the F1/F2 indices into a window of n samples around F4/F5, at most
// up to limit.
void CentreOnCursors(int32_t n, int32_t limit);

}  // namespace qn
