#pragma once
// The channel-against-channel plot: the menu command's checks, the cloud, the
// two axis ranges with their margins, the read-outs and the ellipse aid
// with its handles. Kept apart from the window so it runs without one.

#include <cstdint>
#include <string>

#include "engine/QNglobal.h"
#include "platform/Canvas.h"

namespace qn {

// 0-based slots of the x channel and the y channel, set by the menu command.
extern int32_t PlotChnl1Slot;
extern int32_t PlotChnl2Slot;

struct IntBox {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const IntBox&) const = default;
};

// The ellipse aid; it outlives the window for the whole run.
extern IntBox CircleBox;
extern int32_t RingWidth;
extern IntBox OuterRingBox;
extern IntBox InnerRingBox;
extern double XMargin;
extern double YMargin;
// 0 none, then the codes below.
extern uint8_t PressedHandle;

enum : uint8_t {
  hdLeft = 1,
  hdRight = 2,
  hdTop = 3,
  hdBottom = 4,
  hdOuterRing = 5,
  hdInnerRing = 6,
};

constexpr IntBox kStartCircleBox{100, 100, 200, 200};
constexpr int32_t kStartRingWidth = 30;
constexpr int32_t kHandleSize = 7;

// ---- Geometry ---------------------------------------------------------------

void NormalizeVector(double& a, double& b);
double PointDistance(Point p, Point q);
double RatioScale(double a, double b, double c);
// p moved by d away from q, each coordinate rounded.
Point PointAwayFrom(Point p, Point q, double d);
Point OuterRingTopLeft();
Point OuterRingBottomRight();
Point InnerRingTopLeft();
Point InnerRingBottomRight();
// OuterRingBox and InnerRingBox from CircleBox and RingWidth.
void ComputeRingBoxes();

// ---- The plot ---------------------------------------------------------------

struct PlotRanges {
  double XLo = 0, XHi = 0, YLo = 0, YHi = 0;
};

// Sets XMargin and YMargin from the two slots' DataMin..DataMax and answers
// both axis ranges with their margins.
PlotRanges PlotRangesNow(int32_t xSlot, int32_t ySlot);

// Clears the image and draws the cloud of F4..F5 in the kept colour rule.
// False after "Range too small": the image stays empty.
bool DrawPlotCloud(Canvas& image, int32_t xSlot, int32_t ySlot, const PlotRanges& ranges);

// The two values under image pixel x, y as general regional text; false for
// an image of no size (the read-outs keep what they show).
bool PlotReadOut(const PlotRanges& ranges, int32_t x, int32_t y, int32_t width, int32_t height,
                 std::string& value1, std::string& value2, char decimalSep);

// ---- The ellipse aid ----------------------------------------------------------

// Top left corners of the six handles.
struct PlotHandles {
  Point Left, Right, Top, Bottom, Outer, Inner;
};

// Every handle at the sides of CircleBox and beside the rings.
void PlaceHandles(PlotHandles& handles);
// The two ring handles at the left of their ring boxes.
void PlaceRingHandles(PlotHandles& handles);

// The ellipse (2 pixels wide) and both rings in not-XOR in GraphColours
// entry 18: drawn twice at the same boxes it vanishes. The boxes and widths
// are logical pixels, drawn in the image's at its pixel ratio. The image's
// pen is left as it was.
void DrawEllipseAid(Canvas& image);

void PressHandle(uint8_t code);
// The pressed handle released at x, y relative to its top left corner: the
// aid is erased, the handle moved, the aid drawn at its new boxes. False
// when no handle was pressed.
bool ReleaseHandle(PlotHandles& handles, Canvas& image, int32_t x, int32_t y);
// Back to the start box and ring width.
void ResetCircle(PlotHandles& handles, Canvas& image);

// ---- The menu command ---------------------------------------------------------

// The two-channel dialog's mode that only chooses the plotted slots.
constexpr int32_t kBiChannelPlot = 4;

// A kept threshold of 0 or less becomes 1.0, a kept channel number of 0 or
// less becomes 1, so the dialog opens with a usable rule.
void PreparePlotColourRule();

// After the two-channel dialog: reads its two slot edits (also after
// Cancel), then refuses a missing slot, different sampling intervals and a
// colour-rule channel outside 1..3 or not present, and fills DataMin and
// DataMax of both slots over F4..F5. True when the plot window is to open.
bool PlotChnlChnlSlots(bool accepted, const std::string& chnl1, const std::string& chnl2);

extern const char* const kSampIntervalsDiffer;

}  // namespace qn
