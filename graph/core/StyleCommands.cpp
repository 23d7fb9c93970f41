/*
 * Converts between a slot's display settings and the texts and choices of the chart-style and
 * subsidiary-line dialogs. The FromSlot functions fill the field structs from SlotRecs,
 * CaptionPosition, TimeDisplayMode, InterpolateCursorValues and SubsidiaryLines. The Store
 * functions write back into the same globals, but only after every field they need has been read
 * successfully.
 */
#include "graph/core/StyleCommands.h"

#include "engine/QNSlot.h"
#include "engine/QNTools.h"
#include "engine/QNglobal.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

const char* const kF8F9Range = " Length and position must lie in 0..255 ";

namespace {

// A whole number 0..255, or the box that says why not.
bool ReadByte(const std::string& text, uint8_t& value) {
  // A text that is no integer returns false here, without the range box.
  int32_t n = 0;
  if (!ReadIntField(text, n)) return false;
  if (n < 0 || n > 255) {
    ui().ShowMessage(kF8F9Range);
    return false;
  }
  value = static_cast<uint8_t>(n);
  return true;
}

}  // namespace

std::string CleanCaption(const std::string& text) {
  // TAB, CR and LF are dropped first, and only then is the result cut to kTextFieldBytes.
  std::string out;
  for (char c : text)
    if (c != '\t' && c != '\r' && c != '\n') out += c;
  return CutUtf8(out, kTextFieldBytes);
}

std::string ChannelDialogCaption(int32_t slot) {
  // The zero-based slot is shown one-based: slot 0 gives "Channel 1 (...)". The slot is not
  // checked, so the caller must pass a valid one.
  return "Channel " + std::to_string(slot + 1) + " (" + SlotRecs[slot].Caption + ")";
}

ChartStyleFields ChartStyleFromSlot(int32_t slot) {
  ChartStyleFields f;
  if (!ValidSlot(slot)) return f;
  const FDRType& r = SlotRecs[slot];
  // GrRepr keeps the scale in its sign and the style in its size 1..4: -3 gives scale 1 (inverted)
  // and style 2 (dots). Any other value leaves both at -1.
  if (r.GrRepr >= 1 && r.GrRepr <= 4) {
    f.scale = 0;
    f.style = r.GrRepr - 1;
  } else if (r.GrRepr <= -1 && r.GrRepr >= -4) {
    f.scale = 1;
    f.style = -r.GrRepr - 1;
  }
  // A stored position outside 0..2 shows no radio button checked.
  f.captionPos = CaptionPosition >= 0 && CaptionPosition <= 2 ? CaptionPosition : -1;
  f.caption = r.Caption;
  f.length = IntToStr(r.LenF8F9);
  f.position = IntToStr(r.PosF8F9);
  f.displayTimeDate = TimeDisplayMode == 0;
  f.interpolate = InterpolateCursorValues;
  // Interpolation and polynomial are only shown; StoreChartStyle writes neither back.
  f.polynomApplied = r.bApplyPolynom == 1;
  return f;
}

bool StoreChartStyle(const ChartStyleFields& f, int32_t slot) {
  if (!ValidSlot(slot)) return false;
  uint8_t length = 0, position = 0;
  // Both numbers are checked before anything is written. A bad length returns before the position
  // is read.
  if (!ReadByte(f.length, length) || !ReadByte(f.position, position)) return false;
  FDRType& r = SlotRecs[slot];
  // The reverse of the encoding above: scale 1 with style 2 gives -3. With either choice unset or
  // out of range, GrRepr keeps its value.
  if (f.scale >= 0 && f.scale <= 1 && f.style >= 0 && f.style <= 3)
    r.GrRepr = (f.scale == 0 ? 1 : -1) * (f.style + 1);
  if (f.captionPos >= 0 && f.captionPos <= 2) CaptionPosition = f.captionPos;
  r.Caption = CleanCaption(f.caption);
  r.LenF8F9 = length;
  r.PosF8F9 = position;
  TimeDisplayMode = f.displayTimeDate ? 0 : 1;
  return true;
}

SubsidLineFields SubsidLinesFromSlot(int32_t slot, char decimalSep) {
  SubsidLineFields f;
  if (!ValidSlot(slot)) return f;
  // Only rows 1..9 are shown. Entry 0 holds whether any line is enabled, which StoreSubsidLines
  // derives.
  for (int k = 1; k <= 9; ++k) {
    const SubsidiaryLine& line = SubsidiaryLines[slot][k];
    f.on[k] = line.Enabled == 1.0;
    f.level[k] = FloatToStr(line.Level, decimalSep);
  }
  return f;
}

bool StoreSubsidLines(const SubsidLineFields& f, int32_t slot, char decimalSep) {
  if (!ValidSlot(slot)) return false;
  std::array<double, 10> levels{};
  // The first pass only parses into the local array, so a failing row returns before any line
  // changes.
  for (int k = 1; k <= 9; ++k) {
    if (f.on[k] && !ReadRealField(f.level[k], levels[k], decimalSep)) return false;
  }
  auto& lines = SubsidiaryLines[slot];
  double sum = 0.0;
  for (int k = 1; k <= 9; ++k) {
    lines[k].Enabled = f.on[k] ? 1.0 : 0.0;
    if (f.on[k]) lines[k].Level = levels[k];
    sum += lines[k].Enabled;
  }
  // The sum counts the enabled rows, each adding 1.0, so 0.5 means at least one. For example, rows
  // 2 and 5 ticked give a sum of 2 and set entry 0 to 1.0.
  lines[0].Enabled = sum >= 0.5 ? 1.0 : 0.0;
  return true;
}

}  // namespace qn
