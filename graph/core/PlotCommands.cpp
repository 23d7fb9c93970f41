/*
 * Supports the channel-against-channel plot. PlotChnlChnlSlots checks the dialog's slots and fills
 * both slots' DataMin and DataMax over F4..F5. PlotRangesNow widens those ranges by margins for
 * DrawPlotCloud and PlotReadOut. The ellipse aid is CircleBox plus two ring boxes RingWidth away
 * along the diagonal, drawn in not-XOR. Because of that, each change erases the aid at the boxes
 * it was drawn at before CircleBox or RingWidth change, and draws it again afterwards. PressHandle
 * stores a handle code, and ReleaseHandle consumes it.
 */
#include "graph/core/PlotCommands.h"

#include <algorithm>
#include <cmath>

#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "graph/core/ProcessCommands.h"
#include "graph/core/QNGrWnd.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

// 0-based defaults: slot 0 on x, slot 1 on y.
int32_t PlotChnl1Slot = 0;
int32_t PlotChnl2Slot = 1;

IntBox CircleBox = kStartCircleBox;
int32_t RingWidth = kStartRingWidth;
IntBox OuterRingBox;
IntBox InnerRingBox;
double XMargin = 0.0;
double YMargin = 0.0;
uint8_t PressedHandle = 0;

const char* const kSampIntervalsDiffer = " Error. Channel 1 and channel 2 must have same samp. int.";

// A zero or NaN length leaves the vector unchanged.
void NormalizeVector(double& a, double& b) {
  const double n = std::sqrt(a * a + b * b);
  if (!(n > 0.0)) return;
  a = a / n;
  b = b / n;
}

double PointDistance(Point p, Point q) {
  const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

// No guard for c == 0; RingStep checks the width before calling it.
double RatioScale(double a, double b, double c) { return a * b / c; }

// p (100,100) moved 42.43 away from q (200,200) goes along (-0.707, -0.707) to (70,70).
Point PointAwayFrom(Point p, Point q, double d) {
  double ux = double(p.x) - q.x, uy = double(p.y) - q.y;
  // Two equal points give no direction: the point stays.
  if (ux == 0.0 && uy == 0.0) return p;
  NormalizeVector(ux, uy);
  return {Round(p.x + d * ux), Round(p.y + d * uy)};
}

namespace {

// The distance along the box's diagonal that moves each corner by RingWidth
// horizontally. An ellipse of no width gives no such distance: its rings
// lie on it.
double RingStep() {
  // For a 100x100 box with RingWidth 30, the diagonal is 141.42 and the step is 42.43, which moves
  // x and y by 30 each. A 200x100 box gives 33.54, moving x by 30 and y by 15.
  const IntBox& b = CircleBox;
  const double w = std::fabs(double(b.Right) - b.Left);
  if (w == 0.0) return 0.0;
  const double dx = double(b.Right) - b.Left, dy = double(b.Bottom) - b.Top;
  return RatioScale(RingWidth, std::sqrt(dx * dx + dy * dy), w);
}

Point TopLeft() { return {CircleBox.Left, CircleBox.Top}; }
Point BottomRight() { return {CircleBox.Right, CircleBox.Bottom}; }

}  // namespace

// Positive steps push the corners apart for the outer ring; negative steps pull them together for
// the inner one.
Point OuterRingTopLeft() { return PointAwayFrom(TopLeft(), BottomRight(), RingStep()); }
Point OuterRingBottomRight() { return PointAwayFrom(BottomRight(), TopLeft(), RingStep()); }
Point InnerRingTopLeft() { return PointAwayFrom(TopLeft(), BottomRight(), -RingStep()); }
Point InnerRingBottomRight() { return PointAwayFrom(BottomRight(), TopLeft(), -RingStep()); }

void ComputeRingBoxes() {
  const Point ot = OuterRingTopLeft(), ob = OuterRingBottomRight();
  const Point it = InnerRingTopLeft(), ib = InnerRingBottomRight();
  OuterRingBox = {ot.x, ot.y, ob.x, ob.y};
  InnerRingBox = {it.x, it.y, ib.x, ib.y};
}

PlotRanges PlotRangesNow(int32_t xSlot, int32_t ySlot) {
  const FDRType& x = SlotRecs[xSlot];
  const FDRType& y = SlotRecs[ySlot];
  // An eighth of the data range on each side: DataMin 0 and DataMax 80 give -10..90.
  XMargin = (x.DataMax - x.DataMin) / 8;
  YMargin = (y.DataMax - y.DataMin) / 8;
  return {x.DataMin - XMargin, x.DataMax + XMargin, y.DataMin - YMargin, y.DataMax + YMargin};
}

bool DrawPlotCloud(Canvas& image, int32_t xSlot, int32_t ySlot, const PlotRanges& r) {
  image.pen = Pen{};
  image.brush = Brush{};
  // Fills the whole image with the default pen and brush.
  image.Rectangle(0, 0, image.Width(), image.Height());
  // The frame one logical pixel wide.
  image.brush.clear = true;
  // The first rectangle gives a 1-pixel frame; each inset k adds one more, so at a ratio of 2,
  // Scaled(1) is 2 and one extra ring is drawn.
  for (int k = 1; k < image.Scaled(1); ++k) image.Rectangle(k, k, image.Width() - k, image.Height() - k);
  image.brush = Brush{};
  const BiChannelColourRule& rule = BiChannelColours;
  // The rule's channel is stored 1-based and passed 0-based. Only F4..F5 is plotted.
  return PlotChannelVsChannel(image.Width(), image.Height(), clBlack, image, xSlot, ySlot, ViewTimes[vtF4],
                              ViewTimes[vtF5], r.XLo, r.XHi, r.YLo, r.YHi, rule.ThresholdChannel - 1,
                              rule.Threshold, rule.Colour1, rule.Colour2);
}

bool PlotReadOut(const PlotRanges& r, int32_t x, int32_t y, int32_t width, int32_t height, std::string& v1,
                 std::string& v2, char sep) {
  if (width <= 0 || height <= 0) return false;
  // x 0 maps to XLo and width to XHi. y is flipped: with height 100, y 25 gives YLo plus 0.75 of
  // the range.
  v1 = FloatToStr(r.XLo + (r.XHi - r.XLo) * x / width, sep);
  v2 = FloatToStr(r.YLo + (r.YHi - r.YLo) * (double(height) - y) / height, sep);
  return true;
}

// The ring boxes are recomputed first, so the handles follow the current RingWidth.
void PlaceRingHandles(PlotHandles& h) {
  ComputeRingBoxes();
  h.Outer = {OuterRingBox.Left - kHandleSize, h.Left.y};
  h.Inner = {InnerRingBox.Left - kHandleSize, h.Left.y};
}

void PlaceHandles(PlotHandles& h) {
  const IntBox& b = CircleBox;
  h.Left = {b.Left - 6, (b.Top + b.Bottom) / 2 - 3};
  h.Top = {(b.Left + b.Right) / 2 + 3, b.Top - 6};
  h.Right = {b.Right, h.Left.y};
  h.Bottom = {h.Top.x, b.Bottom};
  h.Outer = {h.Left.x - RingWidth, h.Left.y};
  h.Inner = {h.Left.x + RingWidth, h.Left.y};
}

namespace {

// The outline of a box's ellipse, `width` pixels thick inwards, every pixel
// combined once so that not-XOR drawing undoes itself.
void EllipseOutline(Canvas& c, IntBox b, int32_t width) {
  // The box is normalized, so a handle dragged past its opposite still gives an ellipse.
  if (b.Right < b.Left) std::swap(b.Left, b.Right);
  if (b.Bottom < b.Top) std::swap(b.Top, b.Bottom);
  // A pixel belongs when its centre lies in the ellipse inscribed in the half-open box.
  auto inside = [](const IntBox& e, int64_t x, int64_t y) {
    const double w = double(e.Right) - e.Left, h = double(e.Bottom) - e.Top;
    if (w < 1 || h < 1 || x < e.Left || x >= e.Right || y < e.Top || y >= e.Bottom) return false;
    const double cx = e.Left + w / 2, cy = e.Top + h / 2, rx = w / 2, ry = h / 2;
    const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  // Inside with all four neighbours: not on the outline.
  auto core = [&](const IntBox& e, int64_t x, int64_t y) {
    return inside(e, x, y) && inside(e, x - 1, y) && inside(e, x + 1, y) && inside(e, x, y - 1) &&
           inside(e, x, y + 1);
  };
  const IntBox inner{b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1};
  // Wider (at a higher pixel ratio), the band down to the ellipse of the box
  // width - 1 pixels inside: outlines laid one inside the other would leave
  // gaps on the diagonals.
  const int32_t k = std::max(1, width) - 1;
  const IntBox last{b.Left + k, b.Top + k, b.Right - k, b.Bottom - k};
  auto drawn = [&](int64_t x, int64_t y) {
    if (k >= 2) return inside(b, x, y) && !core(last, x, y);
    return (inside(b, x, y) && !core(b, x, y)) || (k == 1 && inside(inner, x, y) && !core(inner, x, y));
  };
  // Clipped to the canvas; each pixel is visited once, so not-XOR toggles it exactly once.
  const int64_t y0 = std::max<int64_t>(b.Top, 0), y1 = std::min<int64_t>(b.Bottom, c.Height());
  const int64_t x0 = std::max<int64_t>(b.Left, 0), x1 = std::min<int64_t>(b.Right, c.Width());
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x)
      if (drawn(x, y)) c.PlotPixel(int(x), int(y));
}

// A box of the aid, kept in the window's logical pixels, in the image's.
IntBox InImagePixels(const Canvas& c, const IntBox& b) {
  // 100 at a ratio of 1.5 becomes 150.
  const auto at = [&](int32_t v) { return Round(v * c.pixelRatio); };
  return {at(b.Left), at(b.Top), at(b.Right), at(b.Bottom)};
}

}  // namespace

namespace {

// The aid at CircleBox and the ring boxes as they stand.
void DrawAidAsItStands(Canvas& image) {
  const Pen pen = image.pen;
  image.pen.mode = PenMode::NotXor;
  image.pen.color = GraphColours[gcEllipse];
  image.pen.style = PenStyle::Solid;
  // The ellipse is 2 logical px thick and each ring 1.
  EllipseOutline(image, InImagePixels(image, CircleBox), image.Scaled(2));
  EllipseOutline(image, InImagePixels(image, OuterRingBox), image.Scaled(1));
  EllipseOutline(image, InImagePixels(image, InnerRingBox), image.Scaled(1));
  image.pen = pen;
}

}  // namespace

// Recomputes the ring boxes before drawing. Called twice with no change in between, it erases the
// aid.
void DrawEllipseAid(Canvas& image) {
  ComputeRingBoxes();
  DrawAidAsItStands(image);
}

void PressHandle(uint8_t code) { PressedHandle = code; }

bool ReleaseHandle(PlotHandles& h, Canvas& image, int32_t x, int32_t y) {
  if (PressedHandle == 0) return false;
  switch (PressedHandle) {
    case hdTop:
    case hdBottom:
      (PressedHandle == hdTop ? h.Top : h.Bottom).y += y;
      h.Left.y = h.Right.y = (h.Top.y + h.Bottom.y) / 2;
      break;
    case hdLeft:
    case hdRight:
      (PressedHandle == hdLeft ? h.Left : h.Right).x += x;
      h.Top.x = h.Bottom.x = (h.Left.x + h.Right.x) / 2;
      break;
    // Dragging the outer handle 10 px left (x -10) gives RingWidth 40; the inner handle works the
    // other way.
    case hdOuterRing: RingWidth = RingWidth - x; break;
    case hdInnerRing: RingWidth = RingWidth + x; break;
    default: break;
  }
  // The ring width may have changed already: the rings are erased at the
  // boxes they were drawn at.
  DrawAidAsItStands(image);
  // Left and top lie kHandleSize inside their handles' corners.
  CircleBox = {h.Left.x + kHandleSize, h.Top.y + kHandleSize, h.Right.x, h.Bottom.y};
  DrawEllipseAid(image);
  PlaceRingHandles(h);
  PressedHandle = 0;
  return true;
}

void ResetCircle(PlotHandles& h, Canvas& image) {
  // Erases at the current boxes before the start values replace them.
  DrawAidAsItStands(image);
  CircleBox = kStartCircleBox;
  RingWidth = kStartRingWidth;
  PlaceHandles(h);
  DrawEllipseAid(image);
  PlaceRingHandles(h);
  PressedHandle = 0;
}

void PreparePlotColourRule() {
  BiChannelColourRule& rule = BiChannelColours;
  if (rule.Threshold <= 0) rule.Threshold = 1.0;
  if (rule.ThresholdChannel <= 0) rule.ThresholdChannel = 1;
}

bool PlotChnlChnlSlots(bool accepted, const std::string& chnl1, const std::string& chnl2) {
  int32_t n1 = 0, n2 = 0;
  // If either field fails to parse, both slots stay as they were.
  if (!ReadIntField(chnl1, n1) || !ReadIntField(chnl2, n2)) return false;
  // The fields are 1-based and are stored 0-based before the accepted check.
  PlotChnl1Slot = n1 - 1;
  PlotChnl2Slot = n2 - 1;
  if (!accepted) return false;
  // Invalid slot numbers are refused without a message.
  if (!ValidSlot(PlotChnl1Slot) || !ValidSlot(PlotChnl2Slot)) return false;
  if (!SlotPresent[PlotChnl1Slot] || !SlotPresent[PlotChnl2Slot]) {
    ui().ShowMessage(kChannelNotPresent);
    return false;
  }
  if (SlotRecs[PlotChnl1Slot].SampRate != SlotRecs[PlotChnl2Slot].SampRate) {
    ui().ShowMessage(kSampIntervalsDiffer);
    return false;
  }
  // The colour rule reads a channel of its own: it has to be there.
  const int32_t c = BiChannelColours.ThresholdChannel;
  if (c < 1 || c > kSlotCount) {
    ui().ShowMessage(kChannelOutOfRange);
    return false;
  }
  if (!SlotPresent[c - 1]) {
    ui().ShowMessage(kChannelNotPresent);
    return false;
  }
  // Writes DataMin and DataMax over the F4..F5 sample indices; PlotRangesNow later reads them.
  for (int32_t s : {PlotChnl1Slot, PlotChnl2Slot}) {
    int32_t minIndex = 0, maxIndex = 0;
    MinMaxInRange(s, TimeToIndex(s, ViewTimes[vtF4]), TimeToIndex(s, ViewTimes[vtF5]), SlotRecs[s].DataMin,
                  SlotRecs[s].DataMax, minIndex, maxIndex);
  }
  return true;
}

}  // namespace qn
