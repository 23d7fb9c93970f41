/*
 * Serves the temperature parameter dialog. It turns TTempParms into field texts, with reals
 * rounded to seven significant digits, and reads the texts back, storing them only after
 * TempParmsRefusal accepts the whole set. It also chooses which fields the end method enables.
 * ProposeTempParms derives parameters from the drop and recovery around F4 and F5 of AnalysisSlot:
 * it reads ViewIndices after ViewTimesToIndices and the slot's sampling rate from SlotRecs. The
 * proposal replaces the caller's parameters only when the refusal check passes.
 */
#include "graph/core/TempParmCore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/QNBanks.h"
#include "engine/QNChDat.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"

namespace qn {

const char* const kProposalImpossible = " Proposal impossible.\nSet F4, F5 around a typical temp. event.";
const char* const kFewDataPoints =
    " Very few data points per event.\n Maybe it is necessary to increase the amount\nof data points by "
    "\"Process/Double points\"";

std::string GeneralStr7(double x, char decimalSep) {
  // Zero and non-finite values go straight to FloatToStr, because the logarithm below needs a
  // finite non-zero value.
  if (!std::isfinite(x) || x == 0.0) return FloatToStr(x, decimalSep);
  // Rounded to 7 significant digits first; the general text then shows no more.
  char buf[40];
  // Six digits after the point in scientific form make seven significant ones. Parsing them back
  // gives the nearest double of the rounded number.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 6);
  double rounded = x;
  std::from_chars(buf, r.ptr, rounded);
  // Taken from the rounded value: 9999999.6 rounds to 1.000000e7 and so gets exponent 7, not 6.
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
  // Large or tiny values are written as mantissa E exponent, e.g. 12345678 as 1.234568E7. The
  // mantissa is rounded again to six decimals to drop the noise of the division.
  if (exponent >= 7 || exponent < -5) {
    const double mantissa = rounded / std::pow(10.0, exponent);
    double m = mantissa;
    const auto rm = std::to_chars(buf, buf + sizeof buf, mantissa, std::chars_format::fixed, 6);
    std::from_chars(buf, rm.ptr, m);
    return FloatToStr(m, decimalSep) + "E" + IntToStr(exponent);
  }
  return FloatToStr(rounded, decimalSep);
}

TempParmFields TempParmsToFields(const TTempParms& parms, const std::string& resFile, char decimalSep) {
  TempParmFields f;
  f.DropGradient = GeneralStr7(parms.Gradient, decimalSep);
  f.AsySlope = GeneralStr7(parms.AsySlope, decimalSep);
  f.AsyPoints = IntToStr(parms.AsyMin);
  f.SEDrop = GeneralStr7(parms.SEDrop, decimalSep);
  f.Level = GeneralStr7(parms.Level, decimalSep);
  f.WinSize = IntToStr(parms.WndPnts);
  f.EventHandle = parms.EventHandle;
  f.DetEnd = parms.DetEndMethod;
  f.ShowBaseline = parms.ShowResults;
  f.DrawAsymptote = parms.DrawAsymptote;
  f.ResFile = resFile;
  return f;
}

namespace {

bool AnalysisSlotValid() { return ValidSlot(AnalysisSlot); }

}  // namespace

bool ReadTempParmNumbers(const TempParmFields& f, TTempParms& parms, char sep, int32_t sampRate) {
  // Reads into a copy so that a refused set can leave parms untouched.
  TTempParms read = parms;
  // The && chain stops at the first field that fails, leaving the later fields of read as they
  // were.
  const bool numbers =
      ReadIntField(f.AsyPoints, read.AsyMin) && ReadRealField(f.AsySlope, read.AsySlope, sep) &&
      ReadRealField(f.DropGradient, read.Gradient, sep) && ReadRealField(f.SEDrop, read.SEDrop, sep) &&
      ReadRealField(f.Level, read.Level, sep) && ReadIntField(f.WinSize, read.WndPnts);
  if (numbers) {
    const std::string refusal = TempParmsRefusal(read, sampRate);
    if (!refusal.empty()) {
      ui().ShowMessage(refusal);
      return false;
    }
  }
  // Also reached when a field failed, so the fields read before it are stored. Only a refusal of
  // the complete set returns before this assignment.
  parms = read;
  return numbers;
}

TempParmEnabling EnablingForDetEnd(int method) {
  TempParmEnabling e;
  // Method 0 disables the asymptote fields and the tolerance, and method 1 disables only the
  // level; every other method leaves all fields enabled.
  if (method == 0) {
    e.DrawAsymptote = e.AsySlope = e.AsyPoints = e.Tolerance = false;
  } else if (method == 1) {
    e.Level = false;
  }
  return e;
}

bool ProposeTempParms(TTempParms& parms) {
  if (!AnalysisSlotValid()) return false;
  const int32_t slot = AnalysisSlot;
  const int32_t sampRate = SlotRecs[slot].SampRate;
  ViewTimesToIndices(slot, false);
  // An F4 in the leading pad stands on the first stored sample: the pad is
  // no temperature.
  const int32_t i4 = WalkStart(slot, ViewIndices[vtF4]);
  const int32_t i5 = ViewIndices[vtF5];
  int32_t err = 0;
  const double y4 = SampleValue(i4, slot, err);
  double ymin = 0.0, ymax = 0.0;
  int32_t imin = 0, imax = 0;
  MinMaxInRange(slot, i4, i5, ymin, ymax, imin, imax);
  // No interval gives no rate either.
  if (i4 >= imin || ymin >= y4 || sampRate <= 0) {
    ui().ShowMessage(kProposalImpossible);
    return false;
  }

  TTempParms q = parms;
  // The drop per sample, divided by ms per sample and times 1000, gives the drop per second,
  // raised by a fifth. For example, y4 30 and a minimum of 20 fifty samples later at 100 ms give
  // -0.2 per sample, -2 per second and a Gradient of 2.4, so SEDrop is 2.16.
  q.Gradient = std::fabs(1.2 * (ymin - y4) / (imin - i4) / sampRate * 1000);
  q.SEDrop = 0.9 * q.Gradient;

  // A quarter of the samples between the minimum and F5. Fewer than 10 only warn.
  int32_t asyPoints = (i5 - imin) / 4;
  if (asyPoints < 10) ui().ShowMessage(kFewDataPoints);
  // IndexToTime of that count is turned into whole minutes plus one, so AsyMin is at least 1.
  // AsyPointsFor then recounts the samples for that whole number of minutes.
  q.AsyMin = Trunc(IndexToTime(slot, asyPoints) / 60000) + 1;
  asyPoints = AsyPointsFor(q.AsyMin, sampRate);
  q.AsyPoints = asyPoints;
  // At least the one minute a window needs.
  q.WndPnts = std::max(1, Trunc(IndexToTime(slot, 2 * (i5 - i4)) / 60000));

  double mean = 0.0, slope = 0.0, intercept = 0.0, correlation = 0.0;
  // A regression over the asyPoints samples that follow F5, with sampRate/1000 as the x step, so
  // the slope is per second.
  RangeRegression(slot, i5, i5 + asyPoints, sampRate / 1000.0, mean, slope, intercept, correlation);
  q.AsySlope = slope;
  // The share of the drop recovered after F5, capped at 1: y4 30, minimum 20 and mean 25 give 0.5.
  q.Level = std::min(1.0, (mean - ymin) / (y4 - ymin));
  q.DetEndMethod = 3;
  // A recovery after F5 that stays below the minimum gives no level: F4 and
  // F5 enclose no typical event then.
  if (!TempParmsRefusal(q, sampRate).empty()) {
    ui().ShowMessage(kProposalImpossible);
    return false;
  }
  // Assigned only here, so every failed path leaves the caller's parameters unchanged.
  parms = q;
  return true;
}

}  // namespace qn
