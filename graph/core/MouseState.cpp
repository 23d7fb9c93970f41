/*
 * Handles the graph window's mouse presses and releases through the global MouseState, which
 * ImgMouseDn fills and ImgMouseUp reads, so a release only means something after its press. A
 * press records the position, selects the pressed pane's slot and then takes an edge zone or the
 * nearest cursor line, found from the pixel columns of the view times. The release tells a drag
 * from a click by distance. A drag moves the grabbed line or edge; a click zooms from an edge or
 * produces read-outs. Every change goes into ViewTimes, the slot records and RedrawFlags, and
 * UpdateGraphWindow redraws from them.
 */
#include "graph/core/MouseState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/QNBanks.h"
#include "engine/QNSlot.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "graph/core/ChanImage.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/Unit3Core.h"
#include "graph/core/ViewModel.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

// Written only by ImgMouseDn and ImgMouseUp; it keeps the last press between the two calls.
TMouseState MouseState;

namespace {

// Starting distance for the search: any real pixel distance beats it, so the first candidate is
// always taken.
constexpr double kFarAway = 1e33;
// B- and Sh-cursors must be this much closer than the line found before them.
constexpr double kLateLineMargin = 2.0;
// Six significant digits in a read-out, with at most four of them after the separator.
constexpr int kReadoutPrecision = 6;
constexpr int kReadoutDecimals = 4;

bool IsPane(int32_t target) { return ValidSlot(target); }

int32_t Width(const ImageRect& r) { return r.Right - r.Left; }
int32_t Height(const ImageRect& r) { return r.Bottom - r.Top; }

// A reference, so callers can assign view times through it.
double& V(int k) { return ViewTimes[k]; }

// Clamped into lo..hi, also when a line already lies outside (hi < lo).
double Limit(double x, double lo, double hi) { return std::max(lo, std::min(x, hi)); }

struct LineCandidate {
  int pixelIndex;  // into ViewPixels
  GrabbedLineKind line;
  int32_t zoomMode;
  bool late;  // under the 2-pixel rule
};

constexpr LineCandidate kCandidates[] = {
    {0, GrabbedLineKind::F1, zmF1, false},        {1, GrabbedLineKind::F2, zmF2, false},
    {2, GrabbedLineKind::F4, zmF4, false},        {3, GrabbedLineKind::F5, zmF5, false},
    {4, GrabbedLineKind::F8, zmF8, true},         {5, GrabbedLineKind::F9, zmF9, true},
    {6, GrabbedLineKind::ShLeft, zmShLeft, true}, {7, GrabbedLineKind::ShRight, zmShRight, true},
};

// Takes the line nearest to x among the lines whose pixels ViewPixels holds;
// returns the best distance.
double TakeNearestLine(int32_t x, bool withShCursors) {
  double best = kFarAway;
  for (const LineCandidate& c : kCandidates) {
    // The break relies on ShLeft and ShRight being the last two entries.
    if (c.line == GrabbedLineKind::ShLeft && !withShCursors) break;
    const double d = std::fabs(static_cast<double>(x) - static_cast<double>(ViewPixels[c.pixelIndex]));
    const bool taken = c.late ? d < best - kLateLineMargin : d < best;
    if (!taken) continue;
    best = d;
    // Each taken candidate overwrites both GrabbedLine and ZoomMode, so the last one taken
    // decides.
    MouseState.GrabbedLine = c.line;
    ZoomMode = c.zoomMode;
  }
  return best;
}

// The drag of a line to time t: only when it stays on its side of its partner.
void DragLine(GrabbedLineKind line, double t) {
  struct Move {
    int self, partner;
    bool left;  // the left line of its pair
    uint32_t redraw;
  };
  Move m{};
  switch (line) {
    case GrabbedLineKind::F1: m = {vtF1, vtF2, true, rdAllPanes}; break;
    case GrabbedLineKind::F2: m = {vtF2, vtF1, false, rdAllPanes}; break;
    case GrabbedLineKind::F4: m = {vtF4, vtF5, true, rdMoveCursors}; break;
    case GrabbedLineKind::F5: m = {vtF5, vtF4, false, rdMoveCursors}; break;
    case GrabbedLineKind::F8: m = {vtF8, vtF9, true, rdMoveCursorMarks}; break;
    case GrabbedLineKind::F9: m = {vtF9, vtF8, false, rdMoveCursorMarks}; break;
    case GrabbedLineKind::ShLeft: m = {vtShLeft, vtShRight, true, rdMoveCursorMarks}; break;
    case GrabbedLineKind::ShRight: m = {vtShRight, vtShLeft, false, rdMoveCursorMarks}; break;
    case GrabbedLineKind::None: return;
  }
  // Strict comparison, so a pair never closes to zero span. With F2 at 20, dragging F1 to 30 or to
  // 20 is ignored.
  const bool onItsSide = m.left ? t < V(m.partner) : t > V(m.partner);
  if (!onItsSide) return;
  V(m.self) = t;
  // Replaces RedrawFlags rather than adding to them.
  RedrawFlags = m.redraw;
}

// Sets the value shown at the top (or bottom) edge of the slot's pane to v;
// refused when the range would close up.
void DragRangeEdge(int32_t slot, bool top, double v) {
  FDRType& r = SlotRecs[slot];
  // GrRepr 0 gives no orientation, so the edge cannot be matched to Min or Max.
  if (r.GrRepr == 0) return;
  const bool upright = r.GrRepr > 0;
  // The top edge shows Max on an upright curve, Min on an upside-down one.
  const bool setMax = top == upright;
  double lo = r.Min, hi = r.Max;
  (setMax ? hi : lo) = v + r.yOffset;
  // Refuses an empty or reversed range; the negated test also refuses NaN.
  if (!(lo < hi)) return;
  SetYRange(slot, lo, hi);
  RedrawFlags = rdActivePaneCursorsScale;
}

// The left and right edges move F1 and F2 by the same side rule as DragLine; the top and bottom
// edges change the value range.
void DragEdge(int32_t slot, int32_t zone, double t, double v) {
  switch (zone) {
    case ezLeft:
      if (t < V(vtF2)) {
        V(vtF1) = t;
        RedrawFlags = rdAllPanes;
      }
      break;
    case ezRight:
      if (t > V(vtF1)) {
        V(vtF2) = t;
        RedrawFlags = rdAllPanes;
      }
      break;
    case ezTop: DragRangeEdge(slot, true, v); break;
    case ezBottom: DragRangeEdge(slot, false, v); break;
    default: break;
  }
}

void ClickEdge(int32_t slot, int32_t zone) {
  const int32_t grRepr = SlotRecs[slot].GrRepr;
  switch (zone) {
    case ezLeft: ExtendViewLeft(); break;
    case ezRight: ExtendViewRight(); break;
    // The range grows by a quarter at the edge clicked.
    case ezTop:
      // A GrRepr of 0 leaves both top and bottom clicks without effect.
      if (grRepr > 0)
        ZoomYRangeRedraw(0, -2);
      else if (grRepr < 0)
        ZoomYRangeRedraw(2, 0);
      break;
    case ezBottom:
      if (grRepr > 0)
        ZoomYRangeRedraw(2, 0);
      else if (grRepr < 0)
        ZoomYRangeRedraw(0, -2);
      break;
    default: break;
  }
}

// "Alter": the stored sample nearest to t takes the raw value of v.
void AlterSample(int32_t slot, double t, double v) {
  FDRType& r = SlotRecs[slot];
  // Values cannot be written back while a polynom is active or the channel is a derivation.
  if ((r.bApplyPolynom == 1 && PolynomActive(slot)) || r.Derivation == 1) {
    ui().ShowMessage("Not possible since polynom is enabled");
    return;
  }
  const int32_t i = TimeToIndexRound(slot, t);
  // The maximum int means t has no sample index.
  if (i == std::numeric_limits<int32_t>::max()) return;
  bool inRange = true;
  const uint16_t raw = ValueToRaw(slot, v, inRange);
  bool written = false;
  // Only a stored run that covers index i is written. With no such run, nothing changes and the
  // channel is not marked modified.
  ForEachStoredRun(slot, i, i + 1, [&](int32_t first, const uint16_t*, int32_t) {
    SetRawSample(first, raw, slot);
    written = true;
  });
  if (!written) return;
  ChannelModified[slot] = true;
  RedrawFlags = rdActivePaneCursorsScale;
}

std::string DurationStr(double ms) {
  int32_t h = 0, m = 0, s = 0, milli = 0;
  MsecToHourMinSec(ms, TimeUnit, h, m, s, milli);
  return HmsMsStr(h, m, s, milli);
}

// In Diff mode the read-outs give value and time against the previous press, and the date edit is
// cleared with an empty string. Otherwise TimeDisplayMode 0 gives date and time, 1 gives the
// sample index, and any other mode leaves both edits alone.
MouseReadouts ClickReadouts(int32_t slot, double t, double v, bool diff) {
  MouseReadouts out;
  if (diff) {
    double tp = 0.0, vp = 0.0;
    // The previous press is converted with this slot's mapping, even if it was made on another
    // pane.
    PixelToTimeValue(slot, MouseState.PrevDownX, MouseState.PrevDownY, tp, vp);
    out.edtMausY = MouseValueStr(v - vp, DecimalSeparator);
    out.edtMausDate = std::string();
    out.edtMausTime = DurationStr(std::fabs(tp - t));
    return out;
  }
  out.edtMausY = MouseValueStr(v, DecimalSeparator);
  if (TimeDisplayMode == 0) {
    const double moment = RecordingStart + std::trunc(t * SampIntervalFactor);
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
    MsecToDateTime(moment, TimeUnit, year, month, day, hour, minute, second, milli);
    out.edtMausDate = HmsStr(day, month, year, DateSeparator);
    out.edtMausTime = HmsMsStr(hour, minute, second, milli);
  } else if (TimeDisplayMode == 1) {
    out.edtMausTime = IntToStr(TimeToIndex(ActiveSlot, t));
  }
  return out;
}

}  // namespace

// Later checks override earlier ones, so left beats right beats bottom beats top. At (5, 5) both
// top and left hold, and the result is ezLeft.
int32_t EdgeZoneAt(int32_t x, int32_t y, int32_t w, int32_t h) {
  int32_t zone = ezNone;
  if (y < kEdgeZoneWidth) zone = ezTop;
  if (y > h - kEdgeZoneWidth) zone = ezBottom;
  if (x > w - kEdgeZoneWidth) zone = ezRight;
  if (x < kEdgeZoneWidth) zone = ezLeft;
  return zone;
}

void ImgMouseDn(int32_t target, int32_t x, int32_t y) {
  TMouseState& m = MouseState;
  // The old press is kept for the Diff read-out.
  m.PrevDownX = m.DownX;
  m.PrevDownY = m.DownY;
  m.DownX = x;
  m.DownY = y;
  m.GrabbedLine = GrabbedLineKind::None;
  // A press on anything that is neither a pane nor the total window becomes kTargetNone, and its
  // release does nothing.
  m.Target = (IsPane(target) || target == kTargetTotal) ? target : kTargetNone;
  // A zone of an earlier press must not act on this one's release.
  m.EdgeZone = ezNone;

  const bool pane = IsPane(m.Target);
  if (pane && m.Target != ActiveSlot) {
    SelectSlot(ActiveSlot, m.Target, GraphColours[gcActiveCurve]);
    RedrawFlags = rdReadouts;
  }
  if (pane) {
    m.EdgeZone = EdgeZoneAt(x, y, Width(PaneRects[m.Target]), Height(PaneRects[m.Target]));
    // A press in an edge zone grabs no line.
    if (m.EdgeZone != ezNone) return;
  }
  if (m.Target == kTargetNone) return;

  // Without a span the pixel columns would be those of an earlier view.
  double tStart = 0.0, tEnd = TotalDuration;
  // The total window maps the whole recording onto its width; a pane maps F1..F2 onto the active
  // pane's width.
  int32_t width = Width(TotalImageRect);
  if (pane) {
    tStart = V(vtF1);
    tEnd = V(vtF2);
    width = Width(PaneRects[ActiveSlot]);
  }
  // An empty or reversed span grabs nothing, and GrabbedLine stays None.
  if (!(tEnd > tStart)) return;
  ViewTimesToPixels(width, tStart, tEnd);

  // Sh cursors count only in a pane whose slot has CursorFlags bit value 2 set.
  const bool withSh = pane && (SlotRecs[m.Target].CursorFlags & 2) != 0;
  const double best = TakeNearestLine(x, withSh);
  if (pane) {
    // The grab radius is a thirtieth of the F1..F2 pixel distance: with F1 at 0 and F2 at 600, a
    // line more than 20 px away is dropped. The total window has no radius.
    const int32_t radius = Round((static_cast<double>(ViewPixels[1]) - ViewPixels[0]) / 30.0);
    if (radius < best) m.GrabbedLine = GrabbedLineKind::None;
  }
}

MouseReadouts ImgMouseUp(int32_t x, int32_t y, bool alter, bool diff) {
  SavedCursor = ui().CurrentCursor();
  HourGlass hourGlass;
  SaveViewTimes();
  TMouseState& m = MouseState;
  // The arithmetic is done in 64 bits so the differences cannot overflow. The test uses Manhattan
  // distance: dx 2 and dy 1 make 3, which is below 4, so it is a click.
  const int64_t moved = std::llabs(int64_t{x} - m.DownX) + std::llabs(int64_t{y} - m.DownY);
  m.Dragged = moved >= kDragThreshold;
  MouseReadouts readouts;
  if (m.Target == kTargetNone) return readouts;

  const bool pane = IsPane(m.Target);
  double t = 0.0, v = 0.0;
  // If the conversion fails, nothing is changed, but the window is still updated with the current
  // RedrawFlags.
  if (PixelToTimeValue(m.Target, x, y, t, v)) {
    if (m.Dragged) {
      // A release beyond the recording puts the line at its end.
      const double tLimited = Limit(t, 0.0, TotalDuration);
      // After an edge-zone press GrabbedLine is None, so only DragEdge acts.
      DragLine(m.GrabbedLine, tLimited);
      if (pane) DragEdge(m.Target, m.EdgeZone, tLimited, v);
    } else if (pane) {
      if (m.EdgeZone != ezNone) {
        ClickEdge(m.Target, m.EdgeZone);
      } else {
        if (alter) AlterSample(m.Target, t, v);
        readouts = ClickReadouts(m.Target, t, v, diff);
      }
    }
  }
  // Redraws with whatever flags the steps above left; they are not reset here.
  UpdateGraphWindow(RedrawFlags);
  return readouts;
}

void ImgTimeDown(bool totalScale, int32_t x) {
  SaveViewTimes();
  double t = 0.0, v = 0.0;
  if (!PixelToTimeValue(totalScale ? kTargetTotal : ActiveSlot, x, 0, t, v)) return;
  // Shift that brings the truncated F1..F2 midpoint to the click.
  const double d = t - std::trunc((V(vtF1) + V(vtF2)) / 2);
  // The pairs follow the click, but neither leaves the recording.
  const double D = TotalDuration;
  // Each pair is clamped separately. With F4 10, F5 50, D 100 and a shift of 70, the shift becomes
  // 50 and the pair becomes 60..100.
  ShiftPair(V(vtF4), V(vtF5), Limit(d, -V(vtF4), D - V(vtF5)));
  ShiftPair(V(vtF1), V(vtF2), Limit(d, -V(vtF1), D - V(vtF2)));
  RedrawFlags = rdPage;
  UpdateGraphWindow(RedrawFlags);
}

void ImgScaleYDown(int32_t slot, int32_t y) {
  if (!IsPane(slot) || !SlotPresent[slot]) return;
  const int32_t h = Height(ScaleRects[slot]);
  if (h <= 0) return;
  const FDRType& r = SlotRecs[slot];
  // Offset of the click from the scale's middle, as a fraction of the range. With h 200, y 50 and
  // range 0..10 it is -2.5, so an upright curve gets -2.5..7.5.
  const double d = (static_cast<double>(y) / h - 0.5) * (r.Max - r.Min);
  if (r.GrRepr > 0)
    SetYRange(slot, r.Min + d, r.Max + d);
  else if (r.GrRepr < 0)
    SetYRange(slot, r.Min - d, r.Max - d);
  // The active slot goes through the usual redraw. Another slot is drawn directly, and the flags
  // are cleared.
  if (slot == ActiveSlot) {
    RedrawFlags = rdActivePaneCursorsScale;
    UpdateGraphWindow(RedrawFlags);
    return;
  }
  // The request names the active slot; the clicked one is the one that changed.
  GraphRoutines& routines = Routines();
  routines.DrawChannel(slot);
  routines.DrawCursors(slot);
  routines.DrawYScale(slot);
  RedrawFlags = 0;
}

void ImgDblClick() {
  GraphRoutines& routines = Routines();
  routines.DrawTotalWindow();
  routines.DrawTotalWindowMarks();
  if (TotalImage) TotalImage->Repaint();
}

std::string MouseValueStr(double v, char decimalSep) {
  if (!std::isfinite(v)) return FloatToStr(v, decimalSep);
  // Zero is written as 0 with four decimals, without going through the exponent logic.
  if (v == 0.0) return FloatToStrFixed(0.0, 0, kReadoutDecimals, decimalSep);
  // The decimal exponent once the value is rounded to its significant digits.
  char buf[64];
  // Five digits after the point give six significant digits, and to_chars rounds. 999999.7 becomes
  // 1.00000e+06, so the exponent reflects the rounding.
  const auto res =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kReadoutPrecision - 1);
  const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  const size_t ePos = sci.find('e');
  int exponent = 0;
  // from_chars does not accept a leading '+', so it is skipped; a '-' is parsed.
  std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  // exponent + 1 is the number of integer digits. 1234567 has 7 and becomes "1.23457E6"; 1e7 trims
  // to "1E7".
  if (exponent + 1 > kReadoutPrecision) {
    std::string mantissa(sci.substr(0, ePos));
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    std::replace(mantissa.begin(), mantissa.end(), '.', decimalSep);
    return mantissa + "E" + IntToStr(exponent);
  }
  // Decimals left after the integer digits, capped at 4. 12345.678 gets 1 decimal, "12345.7", and
  // is padded to "12345.7000". 123456.7 gets 0, "123457", and gains the separator and four zeros.
  const int decimals = std::min(kReadoutDecimals, kReadoutPrecision - (exponent + 1));
  std::string out = FloatToStrFixed(v, 0, decimals, decimalSep);
  if (decimals < kReadoutDecimals) {
    if (decimals == 0) out += decimalSep;
    out.append(static_cast<size_t>(kReadoutDecimals - decimals), '0');
  }
  return out;
}

}  // namespace qn
