/*
 * Turns the texts and choices of the processing dialogs into engine calls on the slot records.
 * State that outlives a dialog is kept in the globals BiChannelMode, BiChannelArgs and
 * BiChannelColours. The peak, two-channel, ramp and clock-drift paths read and check every field
 * before any engine call or stored value. The polynomial path is different: PolynomFieldsOf fills
 * the edits from a record, and StorePolynom writes each coefficient as it reads it. It then tries
 * them through PolynomValuesFinite and rolls the record back if they fail. RunPolynomOk calls
 * PolynomActive only after a successful store.
 */
#include "graph/core/ProcessCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNProcess.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "graph/core/Unit3Core.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

// Starts at 2. RunBiChannel runs an operation only for modes 1 to 3; any other mode just stores
// the dialog's fields.
int32_t BiChannelMode = 2;
// Zero-based, so the dialog first shows operands 1 and 2 and result 2; BiChannelFieldsNow adds 1
// for display.
std::array<int32_t, 3> BiChannelArgs = {0, 1, 1};
BiChannelColourRule BiChannelColours;

const char* const kChannelNotPresent = "Error. One of the channels is not present.";
const char* const kChannelOutOfRange = "Error. Channel numbers are 1, 2 or 3.";
const char* const kPeakLengthTooLarge = "Length too large for this channel.";
const char* const kPeakLengthTooSmall = "Length must be at least 1.";
const char* const kPolynomNotFinite = "Polynom gives values too large.";
const char* const kInvalidClockDrift = "Invalid clock drift. Enter hours, minutes and seconds of 0 or more.";

// Index for index the same order as PolyFields, so Coeff[i], kPolyEditNames[i] and fields[i]
// always name one coefficient.
const std::array<const char*, kPolyCoefficientCount> kPolyEditNames = {
    "edtA", "edtC", "edtE", "edtG", "edtI", "edtK", "edtB", "edtD", "edtF", "edtH", "edtJ"};

namespace {

bool ActiveSlotValid() { return ValidSlot(ActiveSlot); }

std::array<double FDRType::*, kPolyCoefficientCount> PolyFields() {
  return {&FDRType::Poly_A, &FDRType::Poly_C, &FDRType::Poly_E, &FDRType::Poly_G,
          &FDRType::Poly_I, &FDRType::Poly_K, &FDRType::Poly_B, &FDRType::Poly_D,
          &FDRType::Poly_F, &FDRType::Poly_H, &FDRType::Poly_J};
}

// Whether the slot's polynomial, applied, shows a finite value for every
// sample: for each raw value in plain mode, for each stored difference in
// difference mode.
bool PolynomValuesFinite(int32_t slot) {
  // The apply flag is forced to 1 so the shown values include the polynomial, and it is restored
  // before the single return.
  FDRType& rec = SlotRecs[slot];
  const uint8_t apply = rec.bApplyPolynom;
  rec.bApplyPolynom = 1;
  constexpr int32_t kRaws = 65536;
  std::vector<double> out(kRaws);
  const auto finite = [&out](int32_t n) {
    return std::all_of(out.begin(), out.begin() + n, [](double v) { return std::isfinite(v); });
  };
  bool ok = true;
  // Outside difference mode a shown value depends on its raw alone, so trying all 65536 raw values
  // covers every sample. Otherwise the stored samples themselves are read.
  if (rec.Derivation != 1) {
    std::vector<uint16_t> raws(kRaws);
    std::iota(raws.begin(), raws.end(), uint16_t{0});
    ShownValuesOfRaws(slot, raws.data(), kRaws, out.data());
    ok = finite(kRaws);
  } else {
    const StoredSpan stored = StoredRange(slot);
    // Chunks of 65536: stored 0 .. 99999 reads 65536 values, then 34464. The loop stops at the
    // first chunk with a value that is not finite. An empty span reads nothing and gives true.
    for (int32_t first = stored.first; ok && first <= stored.last; first += kRaws) {
      const int32_t n = std::min(kRaws, stored.last - first + 1);
      SampleValues(slot, first, n, out.data());
      ok = finite(n);
    }
  }
  rec.bApplyPolynom = apply;
  return ok;
}

}  // namespace

bool RunElimPeaks(const ElimPeaksFields& f, char sep) {
  // No active slot: false without a message.
  if (!ActiveSlotValid()) return false;
  const double f4 = ViewTimes[vtF4], f5 = ViewTimes[vtF5];
  switch (f.kind) {
    case ElimPeaksKind::HighLow: ElimHighLow(ActiveSlot, f4, f5); break;
    case ElimPeaksKind::UserDefined: {
      double a = 0.0;
      int32_t length = 0;
      if (!ReadRealField(f.Ampl, a, sep) || !ReadIntField(f.Length, length)) return false;
      // A peak of no length is never found: the channel would be marked
      // modified with nothing changed.
      if (length < 1) {
        ui().ShowMessage(kPeakLengthTooSmall);
        return false;
      }
      if (!PeakWindowFits(ActiveSlot, length)) {
        ui().ShowMessage(kPeakLengthTooLarge);
        return false;
      }
      // The sign of the amplitude is dropped: "-5" gives 5 and 3 as the two thresholds.
      a = std::fabs(a);
      ElimPeaksByAmplitude(length, ActiveSlot, a, 0.6 * a, f4, f5);
      break;
    }
    case ElimPeaksKind::ReplaceValues: {
      double v = 0.0, w = 0.0;
      if (!ReadRealField(f.SmallVal, v, sep) || !ReadRealField(f.ReplBy, w, sep)) return false;
      ReplaceValues(f.Relator, f.Interpol, ActiveSlot, v, w, f4, f5);
      break;
    }
  }
  // Reached only after one of the three routines has run; HighLow reads no field, so it cannot
  // fail.
  ChannelModified[ActiveSlot] = true;
  return true;
}

BiChannelFields BiChannelFieldsNow(char sep) {
  BiChannelFields f;
  f.Chnl1 = IntToStr(BiChannelArgs[0] + 1);
  f.Chnl2 = IntToStr(BiChannelArgs[1] + 1);
  f.ChnlResult = IntToStr(BiChannelArgs[2] + 1);
  // The threshold channel is kept as typed, with no 1-based shift.
  f.ChanThr = IntToStr(BiChannelColours.ThresholdChannel);
  f.Thr = FloatToStr(BiChannelColours.Threshold, sep);
  f.Colour1 = BiChannelColours.Colour1;
  f.Colour2 = BiChannelColours.Colour2;
  f.ColCircle = GraphColours[gcEllipse];
  return f;
}

bool BiChannelSlotName(const std::string& text, std::string& name) {
  int32_t n = 0;
  if (!StrToInt(text, n)) return false;
  // "2" gives slot 1's caption when present; "0" or a number past kSlotCount gives an empty name,
  // yet still true, so the label is cleared.
  name = n >= 1 && n <= kSlotCount && SlotPresent[n - 1] ? SlotRecs[n - 1].Caption : std::string();
  return true;
}

bool RunBiChannel(const BiChannelFields& f, char sep) {
  std::array<int32_t, 3> n{};
  int32_t chanThr = 0;
  double thr = 0.0;
  if (!ReadIntField(f.Chnl1, n[0]) || !ReadIntField(f.Chnl2, n[1]) || !ReadIntField(f.ChnlResult, n[2]))
    return false;
  if (!ReadIntField(f.ChanThr, chanThr) || !ReadRealField(f.Thr, thr, sep)) return false;
  // Outside modes 1..3 the slot numbers are stored without the range and presence checks.
  const bool runsOp = BiChannelMode >= 1 && BiChannelMode <= 3;
  if (runsOp) {
    // The range is checked for all three before presence, so that SlotPresent[k - 1] is indexed
    // only inside its bounds.
    for (int32_t k : n) {
      if (k < 1 || k > kSlotCount) {
        ui().ShowMessage(kChannelOutOfRange);
        return false;
      }
    }
    for (int32_t k : n) {
      if (!SlotPresent[k - 1]) {
        ui().ShowMessage(kChannelNotPresent);
        return false;
      }
    }
  }
  // Reached only when every check passed, so a refusal leaves the earlier arguments and colours in
  // place.
  for (int i = 0; i < 3; ++i) BiChannelArgs[i] = n[i] - 1;
  BiChannelColours.ThresholdChannel = chanThr;
  BiChannelColours.Threshold = thr;
  BiChannelColours.Colour1 = f.Colour1;
  BiChannelColours.Colour2 = f.Colour2;
  GraphColours[gcEllipse] = f.ColCircle;
  if (runsOp) {
    BiChannelOp(BiChannelMode, BiChannelArgs[0], BiChannelArgs[1], BiChannelArgs[2], ActiveSlot);
    RedrawFlags = rdAllPanesScale;
    UpdateGraphWindow(RedrawFlags);
  }
  return true;
}

bool RunAddRamp(const AddRampFields& f, char sep) {
  if (!ActiveSlotValid()) return false;
  const int32_t anchor = f.ZeroAtF4 ? kRampZeroAtF4 : kRampZeroAtF5;
  if (f.RampOffset) {
    double ramp = 0.0;
    if (!ReadRealField(f.Ramp, ramp, sep)) return false;
    WorkSectionOp(wsRampOffset, anchor, ActiveSlot, ViewTimes[vtF4], ViewTimes[vtF5], ramp);
  } else {
    // Equalizing ignores the ramp text and passes 0.0.
    WorkSectionOp(wsEqualize, anchor, ActiveSlot, ViewTimes[vtF4], ViewTimes[vtF5], 0.0);
  }
  return true;
}

bool ReadClockDrift(const std::string& hours, const std::string& minutes, const std::string& seconds,
                    ClockDrift& drift) {
  ClockDrift d;
  if (!ReadIntField(hours, d.Hours) || !ReadIntField(minutes, d.Minutes) || !ReadIntField(seconds, d.Seconds))
    return false;
  // Computed in double so large hours cannot overflow int32_t: 596 h gives 2,145,600,000 ms and
  // passes, while 597 h gives 2,149,200,000 and is refused.
  const double ms = ((double(d.Hours) * 60.0 + d.Minutes) * 60.0 + d.Seconds) * 1000.0;
  // Minutes and seconds may exceed 59; only the total counts, so 0 h 90 min is accepted.
  if (d.Hours < 0 || d.Minutes < 0 || d.Seconds < 0 || ms > std::numeric_limits<int32_t>::max()) {
    ui().ShowMessage(kInvalidClockDrift);
    return false;
  }
  // drift is written only on success.
  drift = d;
  return true;
}

PolynomFields PolynomFieldsOf(const FDRType& rec, char sep) {
  PolynomFields f;
  const auto fields = PolyFields();
  for (int i = 0; i < kPolyCoefficientCount; ++i) f.Coeff[i] = FloatToStr(rec.*fields[i], sep);
  // Shown as applied only for the exact value 1.
  f.Apply = rec.bApplyPolynom == 1;
  return f;
}

PolynomFields ResetPolynomFields() {
  PolynomFields f;
  f.Coeff = {"0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0"};  // y = x
  f.Apply = false;
  return f;
}

bool StorePolynom(const PolynomFields& f, int32_t slot, char sep) {
  if (!ValidSlot(slot)) return false;
  FDRType& rec = SlotRecs[slot];
  // A copy of the whole record, restored when the finite test fails. A conversion error at 216
  // returns without it, keeping the coefficients already written.
  const FDRType before = rec;
  const auto fields = PolyFields();
  for (int i = 0; i < kPolyCoefficientCount; ++i) {
    double v = 0.0;
    if (!ReadRealField(f.Coeff[i], v, sep)) return false;
    rec.*fields[i] = v;
  }
  // Infinite values would leave the pane without a curve and every
  // statistic without a number.
  if (!PolynomValuesFinite(slot)) {
    rec = before;
    ui().ShowMessage(kPolynomNotFinite);
    return false;
  }
  // Set only after the test; PolynomValuesFinite put back the flag the record had before.
  rec.bApplyPolynom = f.Apply ? 1 : 0;
  return true;
}

bool RunPolynomOk(const PolynomFields& f, int32_t slot, char sep) {
  if (!StorePolynom(f, slot, sep)) return false;
  PolynomActive(slot);
  return true;
}

std::string PolynomCaption(int32_t slot) {
  const std::string name = ValidSlot(slot) ? SlotRecs[slot].Caption : std::string();
  std::string caption = "Apply a Polynom to channel ";
  // One-based number. An invalid slot gives empty parentheses, as in "channel 7 ()".
  caption.append(IntToStr(slot + 1)).append(" (").append(name).append(")");
  return caption;
}

}  // namespace qn
