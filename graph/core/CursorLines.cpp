/*
 * Draws and moves the cursor and border lines of the panes and the total window, fills the cursor
 * read-outs, and draws the temperature-analysis overlays, all from the shared ViewTimes, slot
 * records and analysis state. A move draws each pair once at its vtPrev times and once at its
 * current ones; as drawing twice at one place cancels, this erases the old lines and shows the
 * new, so the vtPrev entries must still hold the times last drawn when a move routine runs. The
 * overlay and the section preview follow F4 and F5 the same way, and the level line is erased with
 * PrevBaseLevel. The read-out texts are built without the window and handed to an installed hook.
 */
#include "graph/core/CursorLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/QNBanks.h"
#include "engine/QNExtrema.h"
#include "engine/QNSlot.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/core/ChanImage.h"
#include "graph/core/QNGrWnd.h"
#include "graph/core/SectionPreview.h"
#include "graph/core/Unit3Core.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"

namespace qn {
namespace {

constexpr double kSecondsPerDay = 86400.0;
// Overlays are drawn while they reach at most this far (ms) beyond the view.
constexpr double kOverlayMargin = 100.0;
constexpr uint8_t kMarkHalfHeight = 6;
constexpr TColor kMarkColour = 255;  // red

// Empty until SetCursorReadoutHook installs one; until then ShowCursorValues drops its texts.
CursorReadoutHook readoutHook;

// A pane that lines are drawn in: a channel, a weight and an image.
TChanImage* ShownPane(int32_t slot) {
  // Null for an invalid slot, a slot without channel or weight, or one whose image is not shown;
  // every pane routine returns on null.
  if (!ValidSlot(slot) || !SlotPresent[slot] || SlotRecs[slot].WndSze == 0) return nullptr;
  return ChanImages[slot];
}

int32_t Width(const ImageRect& r) { return r.Right - r.Left; }
int32_t Height(const ImageRect& r) { return r.Bottom - r.Top; }

void PanePair(int32_t slot, TChanImage& image, int32_t kind, double tA, double tB) {
  // Times map onto the pane over the view F1..F2, at the pane rectangle's size.
  DrawCursorLines(slot, Width(PaneRects[slot]), Height(PaneRects[slot]), image.canvas, ViewTimes[vtF1],
                  ViewTimes[vtF2], tA, tB, kind);
}

void TotalPair(int32_t kind, double tA, double tB) {
  // The total window maps the whole recording, 0..TotalDuration; its callers check TotalImage
  // first.
  DrawCursorLines(0, Width(TotalImageRect), Height(TotalImageRect), TotalImage->canvas, 0.0, TotalDuration,
                  tA, tB, kind);
}

// Erases a total-window pair at its previous times and draws it at its
// current ones.
void MoveTotalPair(int32_t kind, int prevA, int prevB, int a, int b) {
  if (!TotalImage) return;
  const auto& v = ViewTimes;
  // An unmoved pair is left alone and the image is not repainted.
  if (v[prevA] == v[a] && v[prevB] == v[b]) return;
  TotalPair(kind, v[prevA], v[prevB]);
  TotalPair(kind, v[a], v[b]);
  TotalImage->Repaint();
}

// Times are in ms, so the span is divided by 1000 first: F4 at 0 and F5 at 90 000 000 ms is 90 000
// s, over a day.
bool WorkingSectionUnderADay() { return (ViewTimes[vtF5] - ViewTimes[vtF4]) / 1000 < kSecondsPerDay; }

const SectionBufRec* PreviewBuffer() {
  if (OverwriteBufIndex < 0 || OverwriteBufIndex > 9) return nullptr;
  const SectionBufRec& b = SectionBuffers[OverwriteBufIndex];
  return b.Selected ? &b : nullptr;
}

// With the subsidiary lines drawn once more, as the pane's own drawing
// does, so a move leaves them as a redraw at the new place would.
void DrawPreview(TChanImage& image, const SectionBufRec& b, double f4, double f5) {
  DrawSectionPreview(image.canvas, b, f4, f5);
}

bool InsideWidenedView(double tA, double tB) {
  // With F1 at 1000 and F2 at 5000, a line from 950 to 5050 is drawn, one starting at 850 is not.
  return tA > ViewTimes[vtF1] - kOverlayMargin && tB < ViewTimes[vtF2] + kOverlayMargin;
}

void DrawOverlayLine(int32_t slot, PenMode penMode, Canvas& image, double ta, double va, double tb,
                     double vb) {
  const FDRType& r = SlotRecs[slot];
  double lo = 0.0, hi = 0.0;
  GetYRange(r, lo, hi, slot, LogScale);
  DrawScaledLine(Width(PaneRects[slot]), Height(PaneRects[slot]), r.GrRepr, image, penMode,
                 GraphColours[gcCrossCursor], ta, va, tb, vb, lo, hi, ViewTimes[vtF1], ViewTimes[vtF2]);
}

// The value read out at a cursor, with the error flag of its reading.
double CursorValue(int32_t slot, double t, int32_t index, int32_t& err) {
  err = 0;
  if (!SlotPresent[slot]) {
    // An absent slot reads as error -2, which makes ValueText give an empty text.
    err = -2;
    return 0.0;
  }
  if (InterpolateCursorValues) return ValueAtTime(slot, err, t);
  // A cursor in the leading pad reads the first stored sample, one past the
  // recording the last.
  return SampleValue(ReadOutIndex(slot, index), slot, err);
}

std::string ValueText(double v, int32_t err) {
  // An error gives an empty string, which still replaces the edit's text, unlike an empty
  // optional.
  return err != 0 ? std::string() : CursorValueStr(v, DecimalSeparator);
}

// A time in whole milliseconds: a fraction would otherwise round up to a
// thousandth millisecond that the text has no room for.
double WholeMs(double t) { return RoundEven(t); }

void DateAndTimeTexts(double t, std::optional<std::string>& timeText, std::optional<std::string>& dateText) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  // Date and time are those of the absolute time, recording start plus cursor time.
  MsecToDateTime(WholeMs(RecordingStart + t), TimeUnit, year, month, day, hour, minute, second, ms);
  timeText = HmsMsStr(hour, minute, second, ms);
  dateText = HmsStr(day, month, year, DateSeparator);
}

}  // namespace

// ---- Total window ------------------------------------------------------------

void DrawTotalWindowMarks() {
  if (!TotalImage) return;
  const auto& v = ViewTimes;
  TotalPair(kBorderLinesTotal, v[vtF1], v[vtF2]);
  TotalPair(kCursorLinesTotal, v[vtF4], v[vtF5]);
  TotalImage->Repaint();
}

void MoveTotalBorderMarks() { MoveTotalPair(kBorderLinesTotal, vtPrevF1, vtPrevF2, vtF1, vtF2); }

void MoveTotalCursorMarks() { MoveTotalPair(kCursorLinesTotal, vtPrevF4, vtPrevF5, vtF4, vtF5); }

void MoveCursorMarks(int32_t mode, GraphRoutines& r) {
  // Total-window marks move only for modes up to F5; the pane lines move for every mode.
  if (mode <= zmF5) r.MoveTotalCursorMarks();
  r.MoveAllCursorLines(mode);
}

// ---- Panes -----------------------------------------------------------------

void DrawCursors(int32_t slot) {
  TChanImage* image = ShownPane(slot);
  if (!image) return;
  const auto& v = ViewTimes;
  const uint8_t flags = SlotRecs[slot].CursorFlags;
  PanePair(slot, *image, kCursorLinesPane, v[vtF4], v[vtF5]);
  // Bit 1 of CursorFlags shows the B pair F8, F9, bit 2 the shift pair.
  if (flags & 1) PanePair(slot, *image, kBCursorLines, v[vtF8], v[vtF9]);
  if (flags & 2) PanePair(slot, *image, kShiftCursorLines, v[vtShLeft], v[vtShRight]);
  if (slot == AnalysisSlot) {
    // Drawn at the current working cursors and level; a later MoveCursorLines erases it at the
    // vtPrev times.
    DrawTempOverlay(AnalysisSlot, v[vtF4], v[vtF5], TempResult.BaseLevel);
    DrawAnalysisMarks(AnalysisSlot);
  }
  // The tags stay one pixel wide: their fast drawing takes a plain pen.
  if (slot == ActiveSlot) {
    image->canvas.pen.width = 1;
    DrawExtremumTags(image->canvas);
  }
  image->Repaint();
}

void DrawAllCursors(GraphRoutines& r) {
  for (int32_t s = 0; s < kSlotCount; ++s) r.DrawCursors(s);
}

void MoveCursorLines(int32_t slot, int32_t mode) {
  TChanImage* image = ShownPane(slot);
  if (!image) return;
  const auto& v = ViewTimes;
  const uint8_t flags = SlotRecs[slot].CursorFlags;

  // Any mode outside the B and shift pairs selects the working pair F4, F5.
  int32_t kind = kCursorLinesPane;
  int a = vtF4, b = vtF5, prevA = vtPrevF4, prevB = vtPrevF5;
  bool shown = true;
  if (mode >= zmF8 && mode <= zmF9) {
    kind = kBCursorLines;
    a = vtF8, b = vtF9, prevA = vtPrevF8, prevB = vtPrevF9;
    shown = (flags & 1) != 0;
  } else if (mode == zmShLeft || mode == zmShRight || mode == zmShPair) {
    kind = kShiftCursorLines;
    a = vtShLeft, b = vtShRight, prevA = vtPrevShLeft, prevB = vtPrevShRight;
    shown = (flags & 2) != 0;
  }
  // Other modes (13: borders and cursors together) redraw whole panes instead.
  const bool lineMode = (mode >= zmF1 && mode <= zmF5) || (mode >= zmF8 && mode <= zmShRight) ||
                        mode == zmLine17 || mode == zmShPair;
  bool drawn = false;
  // Nothing is drawn unless the pair is shown, the mode moves single lines and one of its times
  // changed.
  if (shown && lineMode && (v[prevA] != v[a] || v[prevB] != v[b])) {
    drawn = true;
    PanePair(slot, *image, kind, v[prevA], v[prevB]);
    PanePair(slot, *image, kind, v[a], v[b]);
  }

  // The overlay and the preview were drawn at the working cursors, so they
  // move with those, whichever pair the keys select.
  const bool cursorsMoved = v[vtPrevF4] != v[vtF4] || v[vtPrevF5] != v[vtF5];
  if (slot == AnalysisSlot) {
    // A change of the base level alone also redraws: erased with the old level at the old cursors,
    // drawn with the new.
    if (cursorsMoved || TempResult.PrevBaseLevel != TempResult.BaseLevel) {
      drawn = true;
      DrawTempOverlay(AnalysisSlot, v[vtPrevF4], v[vtPrevF5], TempResult.PrevBaseLevel);
      DrawTempOverlay(AnalysisSlot, v[vtF4], v[vtF5], TempResult.BaseLevel);
    }
    // With results shown, a move of F4 or F5 over a section under a day recomputes the event
    // integral from EventMin and marks the event done.
    if (TempParms.ShowResults && mode >= zmF4 && mode <= zmF5 && WorkingSectionUnderADay()) {
      TempResult.Integral = TempEventIntegral(TempResult.EventMin, false);
      TempEventDone();
    }
  }
  if (slot == ActiveSlot && cursorsMoved) {
    if (const SectionBufRec* buffer = PreviewBuffer()) {
      drawn = true;
      DrawPreview(*image, *buffer, v[vtPrevF4], v[vtPrevF5]);
      DrawPreview(*image, *buffer, v[vtF4], v[vtF5]);
    }
  }
  // One repaint for all that changed; an unmoved pane is not repainted.
  if (drawn) image->Repaint();
}

void MoveAllCursorLines(int32_t mode) {
  for (int32_t s = 0; s < kSlotCount; ++s) MoveCursorLines(s, mode);
}

// ---- Read-outs ---------------------------------------------------------------

void SetCursorReadoutHook(CursorReadoutHook hook) { readoutHook = std::move(hook); }

std::string CursorValueStr(double x, char decimalSep) {
  // Infinities and NaN go to FloatToStr, zero straight to four decimals.
  if (!std::isfinite(x)) return FloatToStr(x);
  if (x == 0.0) return FloatToStrFixed(x, 0, 4, decimalSep);
  char buf[32];
  // Six decimals in scientific form give 7 significant digits: 12345.678 becomes 1.234568e+04.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 6);
  // buf holds [-]d.dddddde(+|-)dd
  const char* p = buf;
  std::string out;
  if (*p == '-') out += *p++;
  char digits[7];
  digits[0] = *p++;
  ++p;  // the point
  for (int k = 1; k < 7; ++k) digits[k] = *p++;
  ++p;  // 'e'
  if (*p == '+') ++p;
  int e = 0;
  std::from_chars(p, r.ptr, e);
  // Up to three integer digits the four decimals are the finer limit.
  if (e <= 2) return FloatToStrFixed(x, 0, 4, decimalSep);
  // From 8 integer digits on, trailing zeros of the mantissa go: 1230000000 gives 1.23E9, 12345678
  // gives 1.234568E7.
  if (e >= 7) {
    int n = 7;
    while (n > 1 && digits[n - 1] == '0') --n;
    out += digits[0];
    if (n > 1) {
      out += decimalSep;
      out.append(digits + 1, n - 1);
    }
    out += 'E';
    out += IntToStr(e);
    return out;
  }
  // The first e + 1 digits are the integer part, the rest decimals padded with zeros to four:
  // 12345.678 gives 12345.6800, 1234567.8 gives 1234568.0000.
  out.append(digits, e + 1);
  out += decimalSep;
  out.append(digits + e + 1, 6 - e);
  out.append(4 - (6 - e), '0');
  return out;
}

CursorReadouts CursorValueTexts() {
  CursorReadouts out;
  const int32_t slot = ActiveSlot;
  if (!ValidSlot(slot)) return out;
  const auto& v = ViewTimes;
  int32_t i4 = 0, i5 = 0;
  // Sample indices of F4 and F5 in the active slot, for the value read-outs and index mode.
  TimeRangeToIndices(i4, i5, false, v[vtF4], v[vtF5], slot);

  int32_t err = 0;
  double value = CursorValue(slot, v[vtF4], i4, err);
  out.EdLCurYval = ValueText(value, err);
  value = CursorValue(slot, v[vtF5], i5, err);
  out.EdRCurYval = ValueText(value, err);

  // Mode 0 fills times, dates and the F5 - F4 span; mode 1 puts indices into the date edits and
  // leaves the time edits unset; other modes set only the values.
  if (TimeDisplayMode == 0) {
    DateAndTimeTexts(v[vtF4], out.EdLCurTime, out.edtLCurDate);
    DateAndTimeTexts(v[vtF5], out.EdRCurTime, out.edtRCurDate);
    int32_t hours = 0, minutes = 0, seconds = 0, ms = 0;
    MsecToHourMinSec(WholeMs(v[vtF5] - v[vtF4]), TimeUnit, hours, minutes, seconds, ms);
    out.edtDiffF5F4 = HmsMsStr(hours, minutes, seconds, ms);
  } else if (TimeDisplayMode == 1) {
    out.edtLCurDate = IntToStr(i4);
    out.edtRCurDate = IntToStr(i5);
    // Computed in 64 bits, so the difference of two 32-bit indices cannot overflow.
    out.edtDiffF5F4 = IntToStr(int64_t{i5} - i4);
  }
  return out;
}

void ShowCursorValues() {
  // The texts are built even when no hook is installed.
  const CursorReadouts texts = CursorValueTexts();
  if (readoutHook) readoutHook(texts);
}

// ---- Analysis overlays ---------------------------------------------------------

void DrawTempOverlay(int32_t slot, double tA, double tB, double level) {
  // Draws into the analysis slot's pane, but reads the asymptote's start value from slot.
  TChanImage* image = ShownPane(AnalysisSlot);
  if (!image || !ValidSlot(slot)) return;
  Canvas& c = image->canvas;
  c.pen.mode = PenMode::Xor;
  c.pen.color = GraphColours[gcCrossCursor];
  c.pen.width = c.Scaled(1);
  if (TempParms.DrawAsymptote) {
    // The asymptote spans AsyPoints samples' worth of time from tA and starts at the sample value
    // read at tA.
    const double duration = IndexToTime(AnalysisSlot, TempParms.AsyPoints);
    int32_t err = 0;
    const double yStart = SampleValue(ReadOutIndex(slot, TimeToIndex(slot, tA)), slot, err);
    DrawAsymptoteLine(AnalysisSlot, PenMode::Xor, c, tA, tA + duration, yStart, TempParms.AsySlope);
  }
  // Only the level line brings a repaint here; the asymptote alone reaches the screen at the
  // image's next repaint.
  if (TempParms.ShowResults && TempResult.EventDone) {
    DrawLevelLine(AnalysisSlot, PenMode::Xor, c, tA, tB, level);
    image->Repaint();
  }
  // The pen goes back to copy mode for the drawing that follows.
  c.pen.mode = PenMode::Copy;
}

void DrawAsymptoteLine(int32_t slot, PenMode penMode, Canvas& image, double tStart, double tEnd,
                       double yStart, double slope) {
  if (!ValidSlot(slot)) return;
  // Slope is per second while times are ms: slope 2 over 500 ms raises the end by 1.
  const double yEnd = yStart + slope * (tEnd - tStart) / 1000;
  if (!InsideWidenedView(tStart, tEnd)) return;
  DrawOverlayLine(slot, penMode, image, tStart, yStart, tEnd, yEnd);
}

void DrawLevelLine(int32_t slot, PenMode penMode, Canvas& image, double tA, double tB, double level) {
  if (!ValidSlot(slot) || !InsideWidenedView(tA, tB)) return;
  DrawOverlayLine(slot, penMode, image, tA, level, tB, level);
}

void DrawAnalysisMarks(int32_t imageSlot) {
  if (!TempParms.ShowResults || !ValidSlot(imageSlot) || !ValidSlot(AnalysisSlot)) return;
  // Marks are placed and scaled by the analysis slot but drawn into imageSlot's image.
  TChanImage* image = ChanImages[imageSlot];
  if (!image) return;
  Canvas& c = image->canvas;
  c.pen.width = c.Scaled(1);
  // Half-height is 6 logical pixels, capped at 255 to fit the byte DrawValueMark takes.
  const auto half = static_cast<uint8_t>(std::min(255, c.Scaled(kMarkHalfHeight)));
  for (const TempMarkRec& m : TempMarks) {
    const double t = IndexToTime(AnalysisSlot, m.Index);
    DrawValueMark(c, AnalysisSlot, 1, t, m.Value, ViewTimes[vtF1], ViewTimes[vtF2], half, kMarkColour);
  }
  image->Repaint();
}

void DrawTempResults() {
  if (!ValidSlot(AnalysisSlot)) return;
  TChanImage* image = ShownPane(AnalysisSlot);
  if (image && TempParms.ShowResults && TempResult.EventDone) {
    DrawLevelLine(AnalysisSlot, PenMode::Xor, image->canvas, ViewTimes[vtF4], ViewTimes[vtF5],
                  TempResult.BaseLevel);
    image->canvas.pen.mode = PenMode::Copy;
    image->Repaint();
  }
  // The marks are drawn even when the level line was not, since DrawAnalysisMarks makes its own
  // checks.
  DrawAnalysisMarks(AnalysisSlot);
}

}  // namespace qn
