#include "engine/QNSectionOp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNProcCommon.h"
#include "engine/QNResample.h"
#include "engine/QNTagLst.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

using namespace proc;

// ---- Working-section arithmetic --------------------------------------------

void WorkSectionOp(int32_t op, int32_t anchor, int32_t slot, double sectionStart, double sectionEnd,
                   double value) {
  switch (op) {
    case wsDelZero:
    case wsDelete:
    case wsAdd:
    case wsDivide:
    case wsMultiply:
    case wsRampOffset:
    case wsEqualize:
    case wsSetConstant:
    case wsSine:
    case wsCosine:
    case wsInsert: break;
    default: return;
  }
  if (!SlotUsable(slot)) return;
  FDRType& r = SlotRecs[slot];
  const bool pointEdit = op == wsDelete || op == wsInsert;
  if (pointEdit && r.bApplyPolynom == 1 && PolynomActive(slot)) {
    ui().ShowHelpPage(kErrPolyPage);
    return;
  }
  if (!pointEdit && RefuseValueEdit(slot)) return;

  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, sectionStart, sectionEnd, slot);
  if (pointEdit) {
    i1 = WalkStart(slot, i1);  // the pad holds no points to move
  } else {
    i2 = WalkEnd(slot, i2);
  }
  const int32_t delFirst = i1, delLast = i2;

  double x = 1.0;
  double step = 0.0;
  int32_t d = 0;
  uint16_t z0 = 0;
  int32_t err = 0;
  switch (op) {
    case wsAdd:
      if (!ReadReal(ui().InputBox("Summe", "Add to work. section", "0"), x)) return;
      break;
    case wsDivide:
      if (!ReadReal(ui().InputBox("Division", "Divide work.section by", "1"), x)) return;
      break;
    case wsMultiply:
      if (!ReadReal(ui().InputBox("Multiply ", "Multiply work. section with", "1"), x)) return;
      break;
    case wsSetConstant: {
      std::string text;
      if (!ui().InputQuery("Set constant", "Set values = ", text)) return;
      if (!ReadReal(text, x)) return;
      break;
    }
    case wsInsert:
      if (!ReadReal(ui().InputBox("Insert points after F4-cursor", "How many points", "0"), x)) return;
      // Rounded to a count below; only a negative answer is no count.
      if (x < 0) {
        ui().ShowMessage(kIllegalValue);
        return;
      }
      break;
    case wsRampOffset:
      if (anchor != kRampZeroAtF4 && anchor != kRampZeroAtF5) return;
      x = value;
      d = i2 - i1;
      if (d <= 0 || x == 0.0) return;
      step = x / d;
      break;
    case wsEqualize: {
      if (anchor != kRampZeroAtF4 && anchor != kRampZeroAtF5) return;
      d = i2 - i1;
      if (d <= 0) return;
      const double v1 = SampleValue(i1, slot, err);
      const double v2 = SampleValue(i2, slot, err);
      x = anchor == kRampZeroAtF4 ? v1 - v2 : v2 - v1;
      step = x / d;
      break;
    }
    case wsDelZero: {
      bool inRange = true;
      z0 = ValueToRaw(slot, 0.0, inRange);
      break;
    }
    case wsDelete:
      if (i2 <= i1) return;  // an empty section deletes nothing
      if (ui().MessageDlg("Delete all points between F4 and F5", DlgType::Confirmation, mbOKCancel) != mrOk)
        return;
      x = i2 - i1;
      i2 = r.DataCnt - (i2 - i1);
      break;
    default: break;
  }

  const int32_t n = Round(x);
  if (pointEdit && n == 0) return;
  if (op == wsInsert && n < 0) return;
  if ((op == wsDivide || op == wsMultiply) && std::fabs(x) < 1e-6) {
    ui().ShowMessage("invalid operator");
    return;
  }

  // The whole recording: only the calibration changes.
  if ((op == wsAdd || op == wsDivide || op == wsMultiply) && sectionStart == 0.0 &&
      sectionEnd == TotalDuration) {
    double a = r.CoeffA, b = r.CoeffB, c = r.CoeffC, y = r.yOffset;
    if (op == wsAdd) {
      b += x;
    } else if (op == wsMultiply) {
      a *= x, b *= x, c *= x, y *= x;
    } else {
      a /= x, b /= x, c /= x, y /= x;
    }
    if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(y))) {
      ui().ShowMessage("invalid operator");
      return;
    }
    r.CoeffA = a, r.CoeffB = b, r.CoeffC = c, r.yOffset = y;
    ChannelModified[slot] = true;
    return;
  }

  if (i1 == 0) i1 = 1;  // sample 0 of a slot is never changed here
  if (i1 >= i2) return;
  if (op == wsInsert) {
    if (i1 >= r.DataCnt) return;
    if (static_cast<int64_t>(r.DataCnt) + n > SlotCapacity) {
      ui().ShowMessage(" Rejected! Size exceeds limit.");
      return;
    }
  }
  const bool rawArithmetic = (op == wsAdd || op == wsDivide || op == wsMultiply) && r.CoeffC == 0.0;
  if (rawArithmetic && r.CoeffA == 0.0) return;  // no raw step shows a change of value

  if (op == wsInsert) {
    const uint16_t r0 = GetRawSample(i1, slot);
    MoveRaws(slot, i1 + 1, static_cast<int64_t>(i1) + 1 + n, static_cast<int64_t>(r.DataCnt) - i1);
    std::vector<uint16_t> fill(static_cast<size_t>(std::min<int64_t>(n, kRunChunk)), r0);
    for (int64_t k = 0; k < n; k += kRunChunk)
      SetRawSamples(slot, static_cast<int64_t>(i1) + 1 + k, std::min<int64_t>(kRunChunk, n - k), fill.data());
    ShiftTags(slot, i1, n);
    GrowSlot(slot, n);
    ChannelModified[slot] = true;
    return;
  }

  if (op == wsDelete) {
    // Samples i1 + n .. move up to i1; the tags follow the samples that moved.
    MoveRaws(slot, static_cast<int64_t>(i1) + n, i1, static_cast<int64_t>(i2) - i1 + 1);
    const int32_t shift = i1 - delFirst;
    DeleteTags(slot, delFirst + shift, delLast + shift);
    ShiftTags(slot, delFirst + shift, -n);
    r.DataCnt -= n;
    ChannelModified[slot] = true;
    return;
  }

  const double z = rawArithmetic ? (r.yOffset - r.CoeffB) / r.CoeffA : 0.0;
  const double gain = r.CoeffA;
  std::vector<uint16_t> raws(static_cast<size_t>(std::min<int64_t>(kRunChunk, i2 - i1 + 1)));
  std::vector<double> values(raws.size());
  int64_t k = 0;  // ramp counter
  for (int64_t c0 = i1; c0 <= i2; c0 += kRunChunk) {
    const int64_t len = std::min<int64_t>(kRunChunk, i2 - c0 + 1);
    GetRawSamples(slot, c0, len, raws.data());
    SampleValues(slot, static_cast<int32_t>(c0), static_cast<int32_t>(len), values.data());
    for (int64_t j = 0; j < len; ++j) {
      const double rv = raws[j];
      const double v = values[j];
      bool inRange = true;
      uint16_t out = raws[j];
      switch (op) {
        case wsDelZero:
          if ((gain > 0 && raws[j] < z0) || (gain < 0 && raws[j] > z0)) out = z0;
          break;
        case wsAdd: out = rawArithmetic ? RoundToRaw(rv + x / gain) : ValueToRaw(slot, v + x, inRange); break;
        case wsMultiply:
          out = rawArithmetic ? RoundToRaw(z + (rv - z) * x) : ValueToRaw(slot, v * x, inRange);
          break;
        case wsDivide:
          out = rawArithmetic ? RoundToRaw(z + (rv - z) / x) : ValueToRaw(slot, v / x, inRange);
          break;
        case wsRampOffset:
        case wsEqualize: {
          const double add =
              anchor == kRampZeroAtF4 ? static_cast<double>(k) * step : static_cast<double>(d - k) * step;
          ++k;
          out = ValueToRaw(slot, v + add, inRange);
          break;
        }
        case wsSetConstant: out = ValueToRaw(slot, x, inRange); break;
        case wsSine: out = ValueToRaw(slot, std::sin(v), inRange); break;
        case wsCosine: out = ValueToRaw(slot, std::cos(v), inRange); break;
        default: break;
      }
      raws[j] = out;
    }
    SetRawSamples(slot, c0, len, raws.data());
  }
  ChannelModified[slot] = true;
}

}  // namespace qn
