#pragma once
// The drawing library of the graph window: value ticks, the shown y range,
// the baseline offset, pixel mapping, guide lines, curves, marks and cursor
// lines. Everything here draws on plain canvases; the window decides what is
// drawn when. XOR and not-XOR items go through the canvas's one raster
// routine, so drawing such an item twice restores every pixel.

#include <array>
#include <cstdint>
#include <limits>

#include "engine/QNExtrema.h"  // DrawCrossMark
#include "engine/QNglobal.h"
#include "graph/core/CurveReducer.h"  // the curves the sections draw with
#include "platform/Canvas.h"

namespace qn {

// ---- Axis ticks and y range ------------------------------------------------

// Tick step (0.025 .. 0.5 times a power of ten) for the range lo..hi on an
// axis of the given length; range receives abs(hi - lo). An empty or
// non-finite range gives 0.
double TickStep(int32_t axisLength, double& range, double lo, double hi);

// The smallest Integer becomes -2,147,483,646; every other value passes.
constexpr int32_t ClampPixel(int32_t p) {
  return p == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min() + 2 : p;
}

// Ticks and labels of a slot's y scale (the slot's sign of GrRepr turns the
// axis); labels start at labelX, in the canvas's current font.
void DrawYTicks(int32_t labelX, int32_t height, Canvas& image, int32_t slot, double lo, double hi,
                TColor color);
// A y axis on a dialog's canvas, never inverted; labels on labelBack.
void DrawYTicksOnForm(int32_t tickX, int32_t top, Canvas& form, double hi, double lo, TColor labelBack,
                      TColor color, int32_t height);
// An x axis on a dialog's canvas; formColor is the dialog's own colour (the
// label background).
void DrawXTicksOnForm(int32_t y, int32_t width, int32_t left, Canvas& form, double hi, double lo,
                      TColor color, TColor formColor);

// The shown y range: Min..Max less the baseline offset, widened by a
// sixteenth of its span at each end.
void GetYRange(const FDRType& rec, double& lo, double& hi, int32_t slot, bool logScale);

// ---- Baseline, pixel mapping, subsidiary lines and grid ---------------------

// Moves the slot's baseline offset: mode 0 makes the value at time read 0,
// +1 / -1 shift it by a hundredth of Max - Min. The subsidiary lines are
// erased before and drawn after the change on image (when given). Refused
// with a message while the slot's polynomial is applied.
void AdjustBaseline(int32_t slot, int32_t mode, Canvas* image, double time);
// yOffset += value, with the same refusal and line moves.
void ShiftBaseline(int32_t slot, Canvas* image, double value);

// Time (ms) and value under pixel x, y of a pane (slot 0..2) or of the total
// window (slot -1, values of the active slot). False, with value 0 and time
// untouched, when the image has no height or width.
bool PixelToTimeValue(int32_t slot, int32_t x, int32_t y, double& time, double& value);

// Not-XOR, dashed: the enabled lines 1..9 strictly inside lo..hi, one line
// per row. Nothing without an image.
void DrawSubsidiaryLinesXor(int32_t w, int32_t h, TColor color, Canvas* image, int32_t grRepr,
                            const std::array<SubsidiaryLine, 10>& lines, double lo, double hi);
// Not-XOR, dotted: lines at the multiples of step from first up to below
// last. A step <= 0, or one that would give more lines than the pane has
// rows, draws nothing.
void DrawGridLines(int32_t w, int32_t h, TColor color, Canvas& image, int32_t grRepr, double step,
                   double first, double last, double lo, double hi);

// ---- Sections, x-y plot, histogram, marks and lines --------------------------

// Preview of the section s1..s2 of srcSlot laid at f4 of the target pane,
// in penMode (XOR from every caller); with redrawSubsidiary the target's
// subsidiary lines are drawn once more.
void DrawSectionCurve(TColor color, bool redrawSubsidiary, int32_t srcSlot, Canvas& image, PenMode penMode,
                      int32_t targetSlot, double s1, double s2, double f4, double f5, double f1, double f2);
// One channel against another over ta..tb as a cloud of points with the two
// zero axes; colour1 where switchSlot's value is above threshold, else
// colour2. False after "Range too small".
bool PlotChannelVsChannel(int32_t w, int32_t h, TColor startColor, Canvas& image, int32_t xSlot,
                          int32_t ySlot, double ta, double tb, double xLo, double xHi, double yLo, double yHi,
                          int32_t switchSlot, double threshold, TColor color1, TColor color2);

// Whether classes from minBin of binSize each give a value axis that width
// pixels can show: a class width above 0 whose 255 classes span a finite
// range, with a finite number of pixels per unit, ending at a finite value.
bool HistogramClassesDrawable(double minBin, double binSize, int32_t width);

// The 256 bars of the slot's HistogramCounts, standing on the bottom edge,
// one logical pixel wide.
void DrawHistogramBars(int32_t w, int32_t h, TColor color, Canvas& image, int32_t slot,
                       const histGramRec& rec, double lo, double hi);

// Cursor-line kinds.
constexpr int32_t kBorderLinesTotal = 1;   // F1/F2 in the total window
constexpr int32_t kCursorLinesPane = 2;    // F4/F5 in a pane
constexpr int32_t kCursorLinesTotal = 4;   // F4/F5 in the total window
constexpr int32_t kBCursorLines = 5;       // F8/F9 in a pane
constexpr int32_t kShiftCursorLines = 10;  // the Shift cursors in a pane

// One not-XOR pair of vertical lines at tA and tB of the shown t1..t2; one
// line where both fall on one column. Leaves the pen solid, copy, in the
// "Active curve" colour.
void DrawCursorLines(int32_t slot, int32_t w, int32_t h, Canvas& image, double t1, double t2, double tA,
                     double tB, int32_t kind);

// A straight line from (ta, va) to (tb, vb) in penMode (left so).
void DrawScaledLine(int32_t w, int32_t h, int32_t grRepr, Canvas& image, PenMode penMode, TColor color,
                    double ta, double va, double tb, double vb, double lo, double hi, double t1, double t2);

}  // namespace qn
