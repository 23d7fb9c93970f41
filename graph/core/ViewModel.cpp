/*
 * Moves the view's time lines by keys and mouse commands: the F1/F2 borders, the F4/F5 cursors,
 * the F8/F9 lines and the shift pair, each chosen by ZoomMode. All of them are held in ViewTimes
 * in milliseconds between 0 and TotalDuration. Each command changes ViewTimes or a slot's y range
 * and assigns a RedrawFlags set, and only ShiftAnalysisLine runs UpdateGraphWindow itself. Steps
 * use vtBorderStep or vtCursorStep, which DoubleStep and HalveStep change while redrawing the step
 * bar. SaveViewTimes copies the current lines and base level into their Prev entries before a
 * change is applied.
 */
#include "graph/core/ViewModel.h"

#include <algorithm>
#include <cmath>

#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/Unit3Core.h"

namespace qn {
namespace {

// Both steps are kept at 1 ms or more, which keeps the halving loops in StepLeft and StepRight
// finite.
constexpr double kMinStep = 1.0;  // ms
// A working section of a day or more is not integrated on a level shift.
constexpr double kSecondsPerDay = 86400.0;

double& V(int k) { return ViewTimes[k]; }
double D() { return TotalDuration; }

// These modes use the border step and the total window's bar, while the cursor modes use the
// cursor step and the pane axis bar.
bool BorderMode(int32_t mode) {
  return mode == zmF1 || mode == zmF2 || mode == zmBorders || mode == zmBordersAndCursors;
}
bool CursorStepMode(int32_t mode) { return (mode >= zmF4 && mode <= zmShRight) || mode == zmShPair; }

// A shift towards one end never exceeds the room left there, and never
// turns into a shift the other way when a line already lies beyond it.
double Room(double step, double room) { return std::max(0.0, std::min(step, room)); }

// A shift to an end lands on it exactly, whatever the rounding of the room.
void Clamp(int k) { V(k) = std::clamp(V(k), 0.0, std::max(0.0, D())); }
// A line moved by step towards its partner on the left or the right,
// stopping on it exactly.
double DownTo(double line, double partner, double step) {
  return line - partner <= step ? partner : line - step;
}
double UpTo(double line, double partner, double step) {
  return partner - line <= step ? partner : line + step;
}

// Both lines move by the same amount before each is clamped into 0..TotalDuration.
void ShiftLeft(int first, int second, double d) {
  ShiftPair(V(first), V(second), -d);
  Clamp(first);
  Clamp(second);
}
void ShiftRight(int first, int second, double d) {
  ShiftPair(V(first), V(second), d);
  Clamp(first);
  Clamp(second);
}

void ShowBar(TChanImage* image) {
  if (!image) return;
  DrawTimeScaleBar(image);
  image->Repaint();
}

// Step moves request by the kind of line they moved.
void AssignStepRedraw(int32_t mode) {
  // The modes 4..6 are F4, cursors and F5, and 8..12 are the B lines and the shift pair. For
  // zmShPair and any other mode, RedrawFlags keeps whatever it held.
  if (mode >= zmF1 && mode <= zmBorders)
    RedrawFlags = rdAllPanes;
  else if (mode >= zmF4 && mode <= zmF5)
    RedrawFlags = rdMoveCursors;
  else if (mode >= zmF8 && mode <= zmShRight)
    RedrawFlags = rdMoveCursorLines;
  else if (mode == zmBordersAndCursors)
    RedrawFlags = rdPage;
}

// Only F1, F2 and the borders redraw the panes; every other mode, including the B lines, only
// moves the cursor marks.
void AssignJumpRedraw() { RedrawFlags = ZoomMode < zmF4 ? rdAllPanes : rdMoveCursors; }

}  // namespace

void SaveViewTimes() {
  auto& v = ViewTimes;
  v[vtPrevF1] = v[vtF1];
  v[vtPrevF2] = v[vtF2];
  v[vtPrevF4] = v[vtF4];
  v[vtPrevF5] = v[vtF5];
  v[vtPrevF8] = v[vtF8];
  v[vtPrevF9] = v[vtF9];
  v[vtPrevShLeft] = v[vtShLeft];
  v[vtPrevShRight] = v[vtShRight];
  TempResult.PrevBaseLevel = TempResult.BaseLevel;
}

void ShiftPair(double& first, double& second, double d) {
  first += d;
  second += d;
}

void SetYRange(int32_t slot, double min, double max) {
  if (!ValidSlot(slot)) return;
  SlotRecs[slot].Min = min;
  SlotRecs[slot].Max = max;
}

void ZoomYRange(int32_t a, int32_t b) {
  if (!ValidSlot(ActiveSlot)) return;
  FDRType& r = SlotRecs[ActiveSlot];
  double e = (r.Max - r.Min) / 8;
  // GrRepr below 0 is an inverted pane. For a pure shift (a == b) the sign turns: Min 0 and Max 80
  // give e 10, so a = b = 1 moves the range to -10..70 on a normal pane and to 10..90 on an
  // inverted one. With a = -1 and b = 1 the range narrows to 10..70.
  if (r.GrRepr < 0 && a == b) e = -e;
  r.Min = r.Min - a * e;
  r.Max = r.Max - b * e;
}

void ZoomYRangeRedraw(int32_t a, int32_t b) {
  ZoomYRange(a, b);
  // Only requested; the caller runs UpdateGraphWindow.
  RedrawFlags = rdActivePaneCursorsScale;
}

void DoubleStep() {
  if (BorderMode(ZoomMode)) {
    DrawTimeScaleBar(TotalimgTimeScale);  // not-XOR: erases the bar
    // Doubled, but not beyond the recording: 40000 with a duration of 60000 gives 60000.
    V(vtBorderStep) = std::max(kMinStep, std::min(2 * V(vtBorderStep), D()));
    ShowBar(TotalimgTimeScale);
  } else if (CursorStepMode(ZoomMode)) {
    V(vtCursorStep) = std::max(kMinStep, std::min(2 * V(vtCursorStep), D()));
    ShowBar(ChanImages[kTimeAxisImage]);
  }
}

void HalveStep() {
  if (BorderMode(ZoomMode)) {
    DrawTimeScaleBar(TotalimgTimeScale);
    V(vtBorderStep) = std::max(V(vtBorderStep) / 2, kMinStep);
    ShowBar(TotalimgTimeScale);
  } else if (CursorStepMode(ZoomMode)) {
    // The floor stops the halving at 1 ms: 1.5 becomes 1.
    V(vtCursorStep) = std::max(V(vtCursorStep) / 2, kMinStep);
    ShowBar(ChanImages[kTimeAxisImage]);
  }
}

void StepLeft() {
  const double b = V(vtBorderStep), c = V(vtCursorStep);
  const double w = V(vtF5) - V(vtF4);
  switch (ZoomMode) {
    // F1 stops at 0 instead of going negative.
    case zmF1: V(vtF1) = V(vtF1) > b ? V(vtF1) - b : 0.0; break;
    case zmF2:
      // Only with more than 1 ms between the borders. The loop ends because the halving floors at
      // 1 ms, which is below the view length.
      if (V(vtF2) - V(vtF1) > 1.0) {
        // The step shrinks until it fits into the view, so F2 stays right of F1.
        while (V(vtBorderStep) >= V(vtF2) - V(vtF1)) HalveStep();
        V(vtF2) -= V(vtBorderStep);
      }
      break;
    case zmBorders: ShiftLeft(vtF1, vtF2, Room(b, V(vtF1))); break;
    case zmBordersAndCursors:
      ShiftLeft(vtF1, vtF2, Room(b, V(vtF1)));
      ShiftLeft(vtF4, vtF5, Room(b, V(vtF4)));
      break;
    case zmF4: V(vtF4) = V(vtF4) > c ? V(vtF4) - c : 0.0; break;
    case zmCursors: ShiftLeft(vtF4, vtF5, Room(c, V(vtF4))); break;
    case zmF5:
      // Moves only when the section is at least one step wide, so F5 can reach F4 but never pass
      // it.
      if (w >= c) V(vtF5) -= c;
      break;
    case zmF8: V(vtF8) = V(vtF8) > c ? V(vtF8) - c : 0.0; break;
    case zmBCursors: ShiftLeft(vtF8, vtF9, Room(c, V(vtF8))); break;
    // Clamped from below at F8; the shift pair does the same against ShLeft.
    case zmF9: V(vtF9) = DownTo(V(vtF9), V(vtF8), c); break;
    case zmShLeft: V(vtShLeft) = V(vtShLeft) > c ? V(vtShLeft) - c : 0.0; break;
    case zmShRight: V(vtShRight) = DownTo(V(vtShRight), V(vtShLeft), c); break;
    default: break;
  }
  AssignStepRedraw(ZoomMode);
}

void StepRight() {
  const double b = V(vtBorderStep), c = V(vtCursorStep);
  const double w = V(vtF5) - V(vtF4);
  switch (ZoomMode) {
    case zmF1:
      if (V(vtF2) - V(vtF1) > 1.0) {
        while (V(vtBorderStep) >= V(vtF2) - V(vtF1)) HalveStep();
        V(vtF1) += V(vtBorderStep);
      }
      break;
    case zmF2: V(vtF2) = D() - V(vtF2) > b ? V(vtF2) + b : D(); break;
    case zmBorders: ShiftRight(vtF1, vtF2, Room(b, D() - V(vtF2))); break;
    case zmBordersAndCursors:
      ShiftRight(vtF1, vtF2, Room(b, D() - V(vtF2)));
      ShiftRight(vtF4, vtF5, Room(b, D() - V(vtF5)));
      break;
    case zmF4:
      // Moves only when the section is at least one step wide, so F4 stays at or left of F5.
      if (w >= c) V(vtF4) += c;
      break;
    case zmCursors: ShiftRight(vtF4, vtF5, Room(c, D() - V(vtF5))); break;
    case zmF5: V(vtF5) = D() - V(vtF5) > c ? V(vtF5) + c : D(); break;
    case zmF8: V(vtF8) = UpTo(V(vtF8), V(vtF9), c); break;
    case zmBCursors: ShiftRight(vtF8, vtF9, Room(c, D() - V(vtF9))); break;
    case zmF9: V(vtF9) = D() - V(vtF9) > c ? V(vtF9) + c : D(); break;
    case zmShLeft: V(vtShLeft) = UpTo(V(vtShLeft), V(vtShRight), c); break;
    case zmShRight: V(vtShRight) = D() - V(vtShRight) > c ? V(vtShRight) + c : D(); break;
    default: break;
  }
  AssignStepRedraw(ZoomMode);
}

void JumpHome() {
  switch (ZoomMode) {
    case zmF1: V(vtF1) = 0.0; break;
    case zmF2: V(vtF2) = std::min(V(vtF1) + 1.0, D()); break;
    // The shift by F1's own time brings F1 to exactly 0, keeping the width of the view.
    case zmBorders: ShiftLeft(vtF1, vtF2, V(vtF1)); break;
    case zmF4: V(vtF4) = 0.0; break;
    case zmCursors: ShiftLeft(vtF4, vtF5, V(vtF4)); break;
    case zmF5: V(vtF5) = std::min(V(vtF4) + 1.0, D()); break;
    case zmF8: V(vtF8) = 0.0; break;
    case zmBCursors: ShiftLeft(vtF8, vtF9, V(vtF8)); break;
    case zmF9: V(vtF9) = std::min(V(vtF8) + 1.0, D()); break;
    // Other modes move nothing, but a redraw is still assigned.
    default: break;
  }
  AssignJumpRedraw();
}

void JumpEnd() {
  switch (ZoomMode) {
    case zmF1: V(vtF1) = std::max(V(vtF2) - 1.0, 0.0); break;
    case zmF2: V(vtF2) = D(); break;
    case zmBorders: ShiftRight(vtF1, vtF2, D() - V(vtF2)); break;
    case zmF4: V(vtF4) = std::max(V(vtF5) - 1.0, 0.0); break;
    case zmCursors: ShiftRight(vtF4, vtF5, D() - V(vtF5)); break;
    case zmF5: V(vtF5) = D(); break;
    // F8 jumps onto F9 rather than to the end of the recording.
    case zmF8: V(vtF8) = V(vtF9); break;
    case zmBCursors: ShiftRight(vtF8, vtF9, D() - V(vtF9)); break;
    case zmF9: V(vtF9) = D(); break;
    default: break;
  }
  AssignJumpRedraw();
}

void PageLeft() {
  const double s = V(vtF2) - V(vtF1);
  const double w = V(vtF5) - V(vtF4);
  const int32_t mode = ZoomMode;
  if (mode >= zmF1 && mode <= zmBorders) {
    // The view moves one width only when that much room is left: F1 5000 and F2 8000 give
    // 2000..5000, while F1 2000 leaves the view unmoved.
    if (V(vtF1) > s) ShiftLeft(vtF1, vtF2, s);
    RedrawFlags = rdAllPanes;
  } else if (mode >= zmF4 && mode <= zmF5) {
    // Both pairs move by the section width plus 1 ms, at most to 0. F4 10000 and F5 12000 give
    // 7999..9999, next to the old section without overlap.
    if (V(vtF1) > w) ShiftLeft(vtF1, vtF2, std::min(w + 1.0, V(vtF1)));
    if (V(vtF4) > w) ShiftLeft(vtF4, vtF5, std::min(w + 1.0, V(vtF4)));
    RedrawFlags = rdPage;
  } else if (mode == zmBordersAndCursors) {
    // Both pairs move by the view width, each only when its own room exceeds it.
    if (V(vtF1) > s) ShiftLeft(vtF1, vtF2, s);
    if (V(vtF4) > s) ShiftLeft(vtF4, vtF5, s);
    RedrawFlags = rdPage;
  }
}

void PageRight() {
  const double s = V(vtF2) - V(vtF1);
  const double w = V(vtF5) - V(vtF4);
  const int32_t mode = ZoomMode;
  if (mode >= zmF1 && mode <= zmBorders) {
    if (D() - V(vtF2) > s) ShiftRight(vtF1, vtF2, s);
    RedrawFlags = rdAllPanes;
  } else if (mode >= zmF4 && mode <= zmF5) {
    if (D() - V(vtF2) > w) ShiftRight(vtF1, vtF2, std::min(w + 1.0, D() - V(vtF2)));
    if (D() - V(vtF5) > w) ShiftRight(vtF4, vtF5, std::min(w + 1.0, D() - V(vtF5)));
    RedrawFlags = rdPage;
  } else if (mode == zmBordersAndCursors) {
    if (D() - V(vtF2) > s) ShiftRight(vtF1, vtF2, s);
    if (D() - V(vtF5) > s) ShiftRight(vtF4, vtF5, s);
    RedrawFlags = rdPage;
  }
}

void CursorsIntoBorders() {
  ZoomMode = zmCursors;
  const double s = V(vtF2) - V(vtF1);
  // The cursors are set at a quarter and three quarters of the view, with a step of a twelfth: a
  // view of 0..12000 gives F4 3000, F5 9000 and a step of 1000.
  V(vtF4) = V(vtF1) + s / 4;
  V(vtF5) = V(vtF2) - s / 4;
  V(vtCursorStep) = std::max(kMinStep, std::min(s / 12, D()));
  ShowBar(ChanImages[kTimeAxisImage]);
  RedrawFlags = rdMoveCursors;
}

void BCursorsIntoBorders() {
  // In the F9 mode the next step moves F9. The lines go to a third and two thirds of the view.
  ZoomMode = zmF9;
  const double s = V(vtF2) - V(vtF1);
  V(vtF8) = V(vtF1) + s / 3;
  V(vtF9) = V(vtF2) - s / 3;
  RedrawFlags = rdMoveCursorMarks;
}

void ShCursorsIntoBorders() {
  ZoomMode = zmShPair;
  const double s = V(vtF2) - V(vtF1);
  V(vtShLeft) = V(vtF1) + s / 3;
  V(vtShRight) = V(vtF2) - s / 3;
  RedrawFlags = rdMoveCursorMarks;
}

void BordersToCursors() {
  ZoomMode = zmBorders;
  const double w = V(vtF5) - V(vtF4);
  // Whole milliseconds, in doubles: a recording may be longer than 2^31 ms.
  V(vtF1) = std::max(0.0, std::trunc(V(vtF4) - w / 8));
  V(vtF2) = std::min(D(), std::trunc(V(vtF5) + w / 8));
  // Cursors on one millisecond would give a view of no length.
  if (!(V(vtF2) > V(vtF1))) {
    V(vtF2) = std::min(D(), V(vtF1) + 1.0);
    if (!(V(vtF2) > V(vtF1))) V(vtF1) = std::max(0.0, V(vtF2) - 1.0);
  }
  if (ValidSlot(ActiveSlot) && SlotPresent[ActiveSlot]) {
    double lo = 0.0, hi = 0.0;
    int32_t loIndex = 0, hiIndex = 0;
    // The y range is fitted to the samples between the cursors. A flat section (lo == hi) keeps
    // the old range, since that would have zero height.
    MinMaxInRange(ActiveSlot, TimeToIndex(ActiveSlot, V(vtF4)), TimeToIndex(ActiveSlot, V(vtF5)), lo, hi,
                  loIndex, hiIndex);
    // The shown range is held before the baseline offset is taken off.
    FDRType& r = SlotRecs[ActiveSlot];
    if (lo != hi) {
      r.Min = lo + r.yOffset;
      r.Max = hi + r.yOffset;
    }
  }
  RedrawFlags = rdAllPanesScale;
}

void ExtendViewRight() {
  ZoomMode = zmF2;
  const double s = V(vtF2) - V(vtF1);
  // Grows by half the view, capped at the end. The mode is set so that the next step moves F2.
  V(vtF2) = std::min(D(), V(vtF2) + s / 2);
  RedrawFlags = rdAllPanes;
}

void ExtendViewLeft() {
  ZoomMode = zmF1;
  const double s = V(vtF2) - V(vtF1);
  V(vtF1) = std::max(0.0, V(vtF1) - s / 2);
  RedrawFlags = rdAllPanes;
}

void ShiftAnalysisLine(int32_t n) {
  SaveViewTimes();
  if (ValidSlot(AnalysisSlot)) {
    const FDRType& r = SlotRecs[AnalysisSlot];
    // Each unit of n moves the base level by 1/64 of the y range, reversed on an inverted pane:
    // Min 0, Max 64 and n = 2 give +2.
    double e = (r.Max - r.Min) / 64;
    if (r.GrRepr < 0) e = -e;
    TempResult.BaseLevel = TempResult.BaseLevel + n * e;
    // The section length is taken in seconds here. The integral and the event's end are recomputed
    // only when the analysis slot's data is present.
    if ((V(vtF5) - V(vtF4)) / 1000 < kSecondsPerDay && SlotPresent[AnalysisSlot]) {
      TempResult.Integral = TempEventIntegral(TempResult.EventMin, false);
      TempEventDone();
    }
  }
  RedrawFlags = rdMoveCursorLines;
  // Unlike the other commands, this one carries out its own redraw at once.
  UpdateGraphWindow(RedrawFlags);
}

}  // namespace qn
