/*
 * Draws the graph window's images from the shared slot records, view times and colours. Each
 * routine finds its image in ChanImages or the total images, returns when the slot, channel, pane
 * weight or image is missing, draws onto the canvas and calls Repaint to put it on screen. Scaled
 * drawing takes the slot's y range from GetYRange first. DrawChannel rebuilds a pane from white in
 * a fixed order, so later layers lie over earlier ones. The frame routine draws not-XOR, so a
 * second identical call removes the first.
 */
#include "graph/core/ChannelDraw.h"

#include <algorithm>

#include "engine/HypGlob.h"
#include "engine/QNSlot.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/SectionPreview.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

TColor WindowTextColour = clBlack;

namespace {

constexpr TColor kPolynomColour = 0x800080;  // purple

int32_t RectWidth(const ImageRect& r) { return r.Right - r.Left; }
int32_t RectHeight(const ImageRect& r) { return r.Bottom - r.Top; }

// The grid without showing it; the caller repaints.
void DrawSlotGridLines(int32_t slot, TChanImage& image) {
  const FDRType& r = SlotRecs[slot];
  double lo = 0.0, hi = 0.0;
  GetYRange(r, lo, hi, slot, LogScale);
  DrawGridLines(RectWidth(PaneRects[slot]), RectHeight(PaneRects[slot]), GraphColours[gcDashedLines],
                image.canvas, r.GrRepr, r.GridDist, r.Min - r.yOffset, r.Max - r.yOffset, lo, hi);
}

void WriteChannelName(int32_t slot, TChanImage& image) {
  const FDRType& r = SlotRecs[slot];
  int32_t y = 0;
  Canvas& c = image.canvas;
  if (CaptionPosition == 1)
    y = c.Scaled(3);
  else if (CaptionPosition == 2)
    y = image.Height() - c.Scaled(16);
  else
    return;
  std::string text = r.Caption;
  image.canvas.font.color = WindowTextColour;
  if (r.bApplyPolynom == 1) {
    text += " (Poly)";
    image.canvas.font.color = kPolynomColour;
  }
  // Centring counts one logical pixel per character of r.Caption: a 400-pixel image with a
  // 10-character caption at scale 1 starts the text at x = 190.
  const int32_t x = image.Width() / 2 - c.Scaled(static_cast<int32_t>(r.Caption.size()));
  c.TextOut(x, y, text);
}

}  // namespace

void DrawChannel(int32_t slot, bool, GraphRoutines& routines) {
  if (!ValidSlot(slot)) {
    ReportError(2, 1);
    return;
  }
  const FDRType& r = SlotRecs[slot];
  // A pane with zero weight or zero height is not drawn at all, not even its name, and is not
  // repainted.
  if (r.WndSze == 0 || PaneRects[slot].Top == PaneRects[slot].Bottom) return;
  TChanImage* image = ChanImages[slot];
  if (!image) return;
  double lo = 0.0, hi = 0.0;
  GetYRange(r, lo, hi, slot, LogScale);
  const TColor curve = slot == ActiveSlot ? GraphColours[gcActiveCurve] : GraphColours[gcInactiveCurves];
  const auto& v = ViewTimes;

  // A slot without a channel keeps whatever its canvas holds; only the name is written over it
  // before the repaint.
  if (SlotPresent[slot]) {
    // The border is drawn afresh too: a cursor at the view's left end lies
    // on it, and a clear of the inside alone would keep that line.
    image->WhiteWithBorder();
    image->canvas.pen.width = image->canvas.Scaled(1);
    const int32_t w = image->Width();
    const int32_t h = image->Height();
    // Order matters: curve, subsidiary lines, running mean, grid, section preview, then the active
    // frame, each over the ones before.
    if (ShowCurves)
      DrawChannelCurve(w, h, curve, image->canvas, slot, lo, hi, v[vtF1], v[vtF2], v[vtF4], v[vtF5]);
    if (SubsidiaryLines[slot][0].Enabled > 0.5)
      DrawSubsidiaryLinesXor(w, h, GraphColours[gcDashedLines], &image->canvas, r.GrRepr,
                             SubsidiaryLines[slot], lo, hi);
    if (r.RunMean > 0)
      routines.DrawRunningMean(*image, slot, r.RunMean, v[vtF4], v[vtF5], v[vtF1], v[vtF2],
                               GraphColours[gcCrossCursor]);
    DrawSlotGridLines(slot, *image);
    if (slot == ActiveSlot && OverwriteBufIndex >= 0 && OverwriteBufIndex <= 9 &&
        SectionBuffers[OverwriteBufIndex].Selected) {
      DrawSectionPreview(image->canvas, SectionBuffers[OverwriteBufIndex], v[vtF4], v[vtF5]);
    }
    if (slot == ActiveSlot) DrawSlotFrame(slot, GraphColours[gcActiveCurve]);
  }

  WriteChannelName(slot, *image);
  // The whole image was redrawn, so no crossline is left on it; zeroing the position makes the
  // next MoveCrosslines start from 0, 0.
  image->LastCrossX = 0;
  image->LastCrossY = 0;
  image->Repaint();
}

void DrawAllChannels(bool withScales, GraphRoutines& routines) {
  for (int k = 0; k < kSlotCount; ++k) {
    // Starts at the active slot and wraps: with three slots and ActiveSlot 2 the order is 2, 0, 1.
    const int32_t s = (ActiveSlot + k) % kSlotCount;
    routines.DrawChannel(s);
    if (withScales) routines.DrawYScale(s);
  }
}

void DrawTotalWindow() {
  SavedCursor = ui().CurrentCursor();
  HourGlass hourGlass;
  if (!TotalImage) return;
  // Without a present active slot the image is only repainted as it stands, and TotalWindowSlot
  // keeps its old value.
  if (ValidSlot(ActiveSlot) && SlotPresent[ActiveSlot]) {
    TotalImage->WhiteWithBorder();  // border included, as in the panes
    TotalImage->canvas.pen.width = TotalImage->canvas.Scaled(1);
    double lo = 0.0, hi = 0.0;
    GetYRange(SlotRecs[ActiveSlot], lo, hi, ActiveSlot, LogScale);
    DrawChannelCurve(TotalImage->Width(), TotalImage->Height(), GraphColours[gcActiveCurve],
                     TotalImage->canvas, ActiveSlot, lo, hi, 0.0, TotalDuration, 1.0, 1.0);
    TotalWindowSlot = ActiveSlot;
  }
  TotalImage->Repaint();
}

void DrawYScale(int32_t slot) {
  if (!ValidSlot(slot) || SlotRecs[slot].WndSze == 0 || !SlotPresent[slot]) return;
  TChanImage* image = ChanImages[kScaleImage + slot];
  if (!image) return;
  double lo = 0.0, hi = 0.0;
  GetYRange(SlotRecs[slot], lo, hi, slot, LogScale);
  image->ClearInside();
  DrawYTicks(image->canvas.Scaled(4), RectHeight(ScaleRects[slot]), image->canvas, slot, lo, hi,
             GraphColours[gcForeground]);
  image->Repaint();
}

void DrawTimeAxis(int32_t mode, TChanImage* image, double tStart, double tEnd, double fraction) {
  if (!image) return;
  image->ClearInside();
  // Ticks are labelled in absolute times: the view times plus the recording start.
  const double a = RecordingStart + tStart;
  const double b = RecordingStart + tEnd;
  image->canvas.pen.mode = PenMode::Copy;
  image->canvas.pen.color = clBlack;
  image->canvas.pen.width = image->canvas.Scaled(1);
  // An empty view (an empty recording) has no axis to draw.
  if (mode < 2 && tEnd > tStart) DrawTimeTicks(image->canvas, 0, TimeUnit, fraction, a, b);
  DrawTimeScaleBar(image);
  image->Repaint();
}

void DrawTimeScaleBar(TChanImage* image) {
  if (!image) return;
  Canvas& c = image->canvas;
  const int32_t w = RectWidth(TotalImageRect);
  // One logical pixel high, just above the border.
  c.pen.width = c.Scaled(1);
  // A 30-pixel-high image at scale 1 has border 1 and pen 1, so the bar lies at y = 28.
  const int32_t y = image->Height() - image->Border() - c.pen.width;
  if (image == ChanImages[kTimeAxisImage]) {
    c.pen.color = clBlue;
    c.pen.mode = PenMode::Copy;
    const double span = ViewTimes[vtF2] - ViewTimes[vtF1];
    const double step = ViewTimes[vtCursorStep];
    if (step > span) {
      c.MoveTo(0, y);
      c.LineTo(w, y);
    } else {
      // The old bar is wiped in white across the width, then the blue part is drawn from 0 to step
      // * w / span: w 600, span 10000 ms and step 2500 ms give 150 pixels.
      c.pen.color = clWhite;
      c.MoveTo(0, y);
      c.LineTo(w, y);
      // A view under 0.001 ms gets only the white wipe, which keeps the division away from a
      // near-zero span.
      if (!(span < 0.001)) {
        c.pen.color = clBlue;
        c.MoveTo(0, y);
        c.LineTo(Round(step * w / span), y);
      }
    }
  } else if (image == TotalimgTimeScale) {
    // The division below needs a positive recording length.
    if (!(TotalDuration > 0.0)) return;
    const int32_t x = Round(ViewTimes[vtBorderStep] * w / TotalDuration);
    c.pen.color = clBlue;
    c.pen.mode = PenMode::NotXor;
    c.MoveTo(0, y);
    c.LineTo(x, y);
  }
}

void DrawSlotFrame(int32_t slot, TColor colour) {
  if (!ValidSlot(slot) || !SlotPresent[slot] || SlotRecs[slot].WndSze == 0) return;
  TChanImage* image = ChanImages[slot];
  if (!image) return;
  Canvas& c = image->canvas;
  const int32_t w = image->Width();
  const int32_t h = image->Height();
  c.pen.mode = PenMode::NotXor;
  c.pen.color = colour;
  // The pen width is set to 1 for the rings and restored afterwards.
  const int32_t width = c.pen.width;
  c.pen.width = 1;
  // One logical pixel wide inside the border: nested rings that share no pixel.
  const int32_t border = image->Border();
  // One ring per device pixel of a logical pixel: at scale 2 the border is 2 and rings are drawn
  // at k = 2 and 3.
  const int32_t rings = c.Scaled(1);
  for (int32_t k = border; k < border + rings; ++k) {
    c.MoveTo(k, k);
    c.LineTo(w - 1 - k, k);
    c.LineTo(w - 1 - k, h - 1 - k);
    c.LineTo(k, h - 1 - k);
    c.LineTo(k, k);
  }
  c.pen.width = width;
  image->Repaint();
}

void DrawSlotGrid(int32_t slot, TChanImage* image) {
  if (!ValidSlot(slot) || !image) return;
  DrawSlotGridLines(slot, *image);
  image->Repaint();
}

void DrawSubsidiaryLines(int32_t slot, const SubsidiaryTable& lines) {
  if (!ValidSlot(slot) || !SlotPresent[slot] || SlotRecs[slot].WndSze == 0) return;
  TChanImage* image = ChanImages[slot];
  if (!image) return;
  double lo = 0.0, hi = 0.0;
  GetYRange(SlotRecs[slot], lo, hi, slot, LogScale);
  // Draws the slot's row of the table handed in, not checking its Enabled switch.
  DrawSubsidiaryLinesXor(RectWidth(PaneRects[slot]), RectHeight(PaneRects[slot]), GraphColours[gcDashedLines],
                         &image->canvas, SlotRecs[slot].GrRepr, lines[slot], lo, hi);
  image->Repaint();
}

}  // namespace qn
