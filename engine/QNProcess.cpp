#include "engine/QNProcess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNExtrema.h"
#include "engine/QNTagLst.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"

namespace qn {
namespace {

constexpr const char* kErrPolyPage = "ErrPoly.rtf";
constexpr const char* kCapacityMsg = "Not enough capacity for this operation.";
constexpr const char* kIntervalMsg = "Command rejected. Sampl. int. too small.";
constexpr const char* kFactorMsg = "Command rejected. Invalid factor.";
constexpr const char* kNoChannelMsg = "Error. One of the channels does not exist";

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

// Nearest integer, halves to even, for |x| < 2^51: the same as nearbyint in
// the default rounding mode, without a library call in the hot loops.
inline double RoundSmall(double x) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  return (x + kShift) - kShift;
}

inline uint16_t ClampRaw(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535)); }

// ---- The store a page run at a time ----------------------------------------
// Physical positions count the stored samples of a slot (the leading pad
// excluded); position q of a slot lives on page (q / kPageSamples) * 3 + slot.

// Copies physical positions q .. q + n - 1; positions outside 0 .. limit - 1
// and on pages that were never allocated read 0.
void ReadPhys(int32_t slot, int64_t q, int64_t n, int64_t limit, uint16_t* out) {
  while (n > 0) {
    int64_t run = 1;
    if (q < 0) {
      run = std::min(n, -q);
      std::fill(out, out + run, uint16_t{0});
    } else if (q >= limit) {
      run = n;
      std::fill(out, out + run, uint16_t{0});
    } else {
      run = std::min({n, kPageSamples - q % kPageSamples, limit - q});
      const int64_t page = (q / kPageSamples) * kSlotCount + slot;
      const uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
      if (base)
        std::memcpy(out, base + q % kPageSamples, static_cast<size_t>(run) * sizeof(uint16_t));
      else
        std::fill(out, out + run, uint16_t{0});
    }
    q += run;
    out += run;
    n -= run;
  }
}

// Stores physical positions q .. q + n - 1; positions outside the store and
// on missing pages take nothing.
void WritePhys(int32_t slot, int64_t q, int64_t n, const uint16_t* in) {
  const int64_t limit = SlotCapacity;
  while (n > 0) {
    int64_t run = 1;
    if (q < 0) {
      run = std::min(n, -q);
    } else if (q >= limit) {
      return;
    } else {
      run = std::min({n, kPageSamples - q % kPageSamples, limit - q});
      const int64_t page = (q / kPageSamples) * kSlotCount + slot;
      uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
      if (base) std::memcpy(base + q % kPageSamples, in, static_cast<size_t>(run) * sizeof(uint16_t));
    }
    q += run;
    in += run;
    n -= run;
  }
}

inline uint16_t PhysGet(int32_t slot, int64_t q, int64_t limit) {
  if (q < 0 || q >= limit) return 0;
  const int64_t page = (q / kPageSamples) * kSlotCount + slot;
  const uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
  return base ? base[q % kPageSamples] : 0;
}

inline void PhysSet(int32_t slot, int64_t q, uint16_t v) {
  if (q < 0 || q >= SlotCapacity) return;
  const int64_t page = (q / kPageSamples) * kSlotCount + slot;
  uint16_t* base = page < SamplePageCount ? SamplePages[page] : nullptr;
  if (base) base[q % kPageSamples] = v;
}

// GetRawSample of indices first .. first + n - 1 under the slot's layout.
void ReadRaws(int32_t slot, int64_t first, int64_t n, uint16_t* out) {
  const FDRType& r = SlotRecs[slot];
  ReadPhys(slot, first - r.CorrSmpDelay, n, static_cast<int64_t>(r.DataCnt) - r.CorrSmpDelay, out);
}

// SetRawSample of indices first .. first + n - 1.
void WriteRaws(int32_t slot, int64_t first, int64_t n, const uint16_t* in) {
  WritePhys(slot, first - SlotRecs[slot].CorrSmpDelay, n, in);
}

constexpr int64_t kRunChunk = 1 << 16;

// raw[to + k] := raw[from + k] for k = 0 .. count - 1, as if through a buffer
// (which the element-wise walk in the direction of the move gives too).
void MoveRaws(int32_t slot, int64_t from, int64_t to, int64_t count) {
  if (count <= 0 || from == to) return;
  static std::vector<uint16_t> buf(
      static_cast<size_t>(kRunChunk));  // the clock drift moves many short blocks
  if (to < from) {
    for (int64_t k = 0; k < count; k += kRunChunk) {
      const int64_t n = std::min(kRunChunk, count - k);
      ReadRaws(slot, from + k, n, buf.data());
      WriteRaws(slot, to + k, n, buf.data());
    }
  } else {
    for (int64_t k = count; k > 0; k -= kRunChunk) {
      const int64_t n = std::min(kRunChunk, k);
      ReadRaws(slot, from + k - n, n, buf.data());
      WriteRaws(slot, to + k - n, n, buf.data());
    }
  }
}

// Shown values for walks that look back and ahead a little: a window read
// from the store at a time. Indices past the last stored sample read that
// sample; those before 0 read what SampleValue gives there. span: how far
// apart the indices of one step of the walk may lie.
class ValueWindow {
 public:
  ValueWindow(int32_t slot, int64_t span)
      : slot_(slot),
        last_(static_cast<int64_t>(SlotRecs[slot].DataCnt) - 1),
        span_(span + 8),
        size_(std::max<int64_t>(1 << 15, 4 * span + 64)) {}

  double operator()(int64_t i) {
    if (i > last_) i = last_;
    const uint64_t off = static_cast<uint64_t>(i - base_);
    if (off < buf_.size()) return buf_[off];
    return Refill(i);
  }

  // The samples lo .. hi were rewritten: read them again, and the one after
  // (a difference channel's value depends on the sample before it).
  void Reread(int64_t lo, int64_t hi) {
    const int64_t a = std::max(lo, base_);
    const int64_t b = std::min(hi + 1, base_ + static_cast<int64_t>(buf_.size()) - 1);
    if (a > b) return;
    SampleValues(slot_, static_cast<int32_t>(a), static_cast<int32_t>(b - a + 1), buf_.data() + (a - base_));
  }

 private:
  double Refill(int64_t i) {
    // Walking forward, keep what the step still looks back at; else start here.
    base_ = i >= base_ ? i - span_ : i - 8;
    const int64_t n = std::max(i - base_ + 1, std::min(size_, last_ - base_ + 1));
    buf_.resize(static_cast<size_t>(n));
    SampleValues(slot_, static_cast<int32_t>(base_), static_cast<int32_t>(n), buf_.data());
    return buf_[static_cast<size_t>(i - base_)];
  }

  int32_t slot_;
  int64_t last_;
  int64_t span_;
  int64_t size_;
  int64_t base_ = 0;
  std::vector<double> buf_;
};

// Raw samples with the same rule at the end as ValueWindow.
uint16_t RawHeld(int32_t slot, int64_t i) {
  const int64_t last = static_cast<int64_t>(SlotRecs[slot].DataCnt) - 1;
  if (i > last) i = last;
  if (i < 0) return 0;
  return GetRawSample(static_cast<int32_t>(i), slot);
}

// r[a + k] := Round(r[a] + k * (r[b] - r[a]) / (b - a)) for a < a + k < b.
void BridgeLine(int32_t slot, int64_t a, int64_t b) {
  const double ra = RawHeld(slot, a);
  const double rb = RawHeld(slot, b);
  const double span = static_cast<double>(b - a);
  for (int64_t k = 1; a + k < b; ++k)
    SetRawSample(static_cast<int32_t>(a + k), RoundToRaw(ra + static_cast<double>(k) * (rb - ra) / span),
                 slot);
}

bool SlotUsable(int32_t slot) { return ValidSlot(slot) && SlotRecs[slot].SampRate > 0; }

// A shown value that is not a linear image of the raw sample (an active
// polynomial, difference mode) cannot be edited through it: refused with the
// help page.
bool RefuseValueEdit(int32_t slot) {
  const FDRType& r = SlotRecs[slot];
  if ((r.bApplyPolynom == 1 && PolynomActive(slot)) || r.Derivation == 1) {
    ui().ShowHelpPage(kErrPolyPage);
    return true;
  }
  return false;
}

// The answer of an input box as a regional real; the conversion error box otherwise.
bool ReadReal(const std::string& text, double& x) {
  if (StrToFloat(text, x, DecimalSeparator)) return true;
  ui().ConversionError(text, false);
  return false;
}

}  // namespace

// ---- Working-section arithmetic --------------------------------------------

void GrowSlot(int32_t slot, int32_t n) {
  FDRType& r = SlotRecs[slot];
  r.DataCnt += n;
  const double t = static_cast<double>(r.DataCnt) * r.SampRate;
  if (t > TotalDuration) TotalDuration = t;
}

void ShrinkSlot(int32_t slot, int32_t n) { GrowSlot(slot, -n); }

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
    i1 = std::max(i1, r.CorrSmpDelay);  // the pad holds no points to move
  } else {
    i2 = std::min(i2, r.DataCnt - 1);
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
      WriteRaws(slot, static_cast<int64_t>(i1) + 1 + k, std::min<int64_t>(kRunChunk, n - k), fill.data());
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
    ReadRaws(slot, c0, len, raws.data());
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
    WriteRaws(slot, c0, len, raws.data());
  }
  ChannelModified[slot] = true;
}

// ---- Smoothing and peak elimination ----------------------------------------

namespace {

// New value of position p from the unsmoothed samples around it; o(d) is r[p + d],
// k = p - f its place in the section.
template <typename Orig>
inline uint16_t SmoothKernel(int32_t mode, int64_t k, Orig o) {
  switch (mode) {
    case 4:
      if (k == 0) return static_cast<uint16_t>((o(0) + o(1)) / 2);
      return static_cast<uint16_t>((o(-1) + 2 * o(0) + o(1)) / 4);
    case 5:
    case 6:
    case 7: {
      if (k < 3) {
        // Start values from s0.. = r[f..]: s_m = o(m - k).
        auto s = [&](int m) { return o(m - static_cast<int>(k)); };
        if (k == 0) return static_cast<uint16_t>((s(0) + s(1)) / 2);
        if (k == 1) {
          if (mode == 5) return static_cast<uint16_t>((s(0) + 2 * s(1) + s(2)) / 4);
          return static_cast<uint16_t>((s(0) + s(1) + s(2)) / 3);
        }
        if (mode == 5) return static_cast<uint16_t>((s(0) + 2 * s(1) + 4 * s(2) + 2 * s(3) + s(4)) / 10);
        if (mode == 6) return static_cast<uint16_t>((s(0) + s(1) + 2 * s(2) + s(3) + s(4)) / 6);
        return static_cast<uint16_t>((s(0) + s(1) + s(2) + s(3) + s(4)) / 5);
      }
      if (mode == 5)
        return static_cast<uint16_t>(
            (o(-3) + 2 * o(-2) + 4 * o(-1) + 10 * o(0) + 4 * o(1) + 2 * o(2) + o(3)) / 24);
      if (mode == 6)
        return static_cast<uint16_t>((o(-3) + o(-2) + 2 * o(-1) + 3 * o(0) + 2 * o(1) + o(2) + o(3)) / 11);
      if (k == 3) return static_cast<uint16_t>((o(-3) + o(-2) + o(-1) + o(0) + o(1) + o(2) + o(3)) / 7);
      int32_t sum = 0, hi = o(-3), lo = o(-3), hiAt = -3, loAt = -3;
      for (int dd = -3; dd <= 3; ++dd) {
        const int32_t w = o(dd);
        sum += w;
        if (w > hi) hi = w, hiAt = dd;
        if (w < lo) lo = w, loAt = dd;
      }
      if (hiAt == loAt) return static_cast<uint16_t>(hi);
      return static_cast<uint16_t>(RoundSmall((sum - hi - lo) / 5.0));
    }
    default: return static_cast<uint16_t>(o(0));
  }
}

}  // namespace

void SmoothSection(int32_t slot, int32_t smoothMode, int32_t n, double sectionStart, double sectionEnd) {
  if (smoothMode < 4 || smoothMode > 8) return;
  if (smoothMode == 8 && (n < 1 || n > 50)) return;
  if (!SlotUsable(slot)) return;
  const FDRType& r = SlotRecs[slot];
  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, sectionStart, sectionEnd, slot);
  const int64_t last = std::min<int64_t>(i2, static_cast<int64_t>(r.DataCnt) - 1);
  const int64_t f = static_cast<int64_t>(i1) + 1;  // the F4 sample keeps its value
  if (last <= f) return;

  // Every new value comes from unsmoothed samples only: a chunk's results are
  // written back after the originals the next chunk still needs are kept.
  const int64_t reach = smoothMode == 8 ? n : (smoothMode == 4 ? 1 : 3);
  const int64_t total = last - f + 1;
  const int64_t chunk = std::min(kRunChunk, total);
  std::vector<uint16_t> orig(static_cast<size_t>(chunk + 2 * reach));  // r[c0 - reach .. c1 + reach)
  std::vector<uint16_t> out(static_cast<size_t>(chunk));
  ReadRaws(slot, f - reach, chunk + 2 * reach, orig.data());
  const double width = 2.0 * n + 1.0;
  for (int64_t c0 = f; c0 <= last;) {
    const int64_t c1 = std::min(c0 + chunk, last + 1);
    const int64_t len = c1 - c0;
    const uint16_t* centre = orig.data() + reach;
    if (smoothMode == 8) {
      int64_t sum = 0;
      for (int64_t dd = -n; dd <= n; ++dd) sum += centre[dd];
      for (int64_t j = 0; j < len; ++j) {
        if (j > 0) sum += static_cast<int64_t>(centre[j + n]) - centre[j - 1 - n];
        out[j] = static_cast<uint16_t>(RoundSmall(static_cast<double>(sum) / width));
      }
    } else {
      for (int64_t j = 0; j < len; ++j) {
        const uint16_t* at = centre + j;
        out[j] = SmoothKernel(smoothMode, c0 + j - f, [at](int dd) { return static_cast<int32_t>(at[dd]); });
      }
    }
    if (c1 <= last) {
      const int64_t next = std::min(chunk, last + 1 - c1);
      std::memmove(orig.data(), orig.data() + len, static_cast<size_t>(2 * reach) * sizeof(uint16_t));
      ReadRaws(slot, c1 + reach, next, orig.data() + 2 * reach);
    }
    WriteRaws(slot, c0, len, out.data());
    c0 = c1;
  }
  ChannelModified[slot] = true;
}

void ElimHighLow(int32_t slot, double sectionStart, double sectionEnd) {
  if (!SlotUsable(slot)) return;
  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, sectionStart, sectionEnd, slot);
  if (i1 <= 0) i1 = 1;
  if (i1 >= i2) return;
  const int64_t last = std::min<int64_t>(i2, static_cast<int64_t>(SlotRecs[slot].DataCnt) - 1);
  uint16_t previous = GetRawSample(i1 - 1, slot);
  std::vector<uint16_t> buf(static_cast<size_t>(kRunChunk));
  for (int64_t c0 = i1; c0 <= last; c0 += kRunChunk) {
    const int64_t len = std::min(kRunChunk, last - c0 + 1);
    ReadRaws(slot, c0, len, buf.data());
    for (int64_t j = 0; j < len; ++j) {
      if (buf[j] == 0 || buf[j] == 65535) buf[j] = previous;
      previous = buf[j];
    }
    WriteRaws(slot, c0, len, buf.data());
  }
}

namespace {

// The section of the peak routines: its end samples need neighbours.
bool PeakSection(int32_t slot, double sectionStart, double sectionEnd, int32_t& i1, int64_t& last) {
  if (sectionStart == 0.0) sectionStart = 1.0;
  if (sectionEnd == TotalDuration) sectionEnd -= 1.0;
  if (!(sectionStart < sectionEnd)) return false;
  int32_t i2 = 0;
  TimeRangeToIndices(i1, i2, true, sectionStart, sectionEnd, slot);
  if (i1 < 1) i1 = 1;
  last = std::min<int64_t>(i2, static_cast<int64_t>(SlotRecs[slot].DataCnt) - 1);
  return true;
}

bool StandsOut(double v, double left, double right, double a) {
  return (v - left > a && v - right > a) || (left - v > a && right - v > a);
}

// How far a mean from a running sum may lie from the fresh one, plus the
// rounding of the comparisons themselves, doubled. The values are linear
// images of raws 0..65535, so none is larger than vmax. A fresh sum of L
// values errs by less than (L - 1) u L vmax against the exact one; each of at
// most k running updates adds less than u (L + 2) vmax.
double PeakMargin(const FDRType& r, int64_t L, int64_t k, double a) {
  constexpr double u = 0x1p-53;
  const double vmax = (65535.0 * std::fabs(r.CoeffA) + std::fabs(r.CoeffB) + std::fabs(r.yOffset)) * 1.000001;
  const double means = vmax * u * static_cast<double>(4 * L + 4 * k + 8);
  return 2.0 * (means + 4 * u * vmax + 4 * u * a);
}

// No comparison of StandsOut could come out true with the fresh means.
bool ClearlyQuiet(double v, double left, double right, double a, double margin) {
  const double t = a - margin;
  return (v - left <= t || v - right <= t) && (left - v <= t || right - v <= t);
}

}  // namespace

void ElimPeaksByAmplitude(int32_t length, int32_t slot, double amplitude, double tolerance,
                          double sectionStart, double sectionEnd) {
  if (length <= 0 || !SlotUsable(slot)) return;
  if (RefuseValueEdit(slot)) return;
  int32_t i1 = 0;
  int64_t last = 0;
  if (!PeakSection(slot, sectionStart, sectionEnd, i1, last)) return;
  if (i1 > last) return;
  const double A = amplitude;
  const int64_t L = length;

  if (L == 1) {
    ValueWindow value(slot, 2);
    for (int64_t p = i1; p <= last; ++p) {
      const double v = value(p), vp = value(p - 1), vn = value(p + 1);
      if (!StandsOut(v, vp, vn, A)) continue;
      const uint16_t before = GetRawSample(static_cast<int32_t>(p - 1), slot);
      uint16_t replaced = before;
      if (std::fabs(vn - vp) < tolerance)
        replaced = static_cast<uint16_t>(before / 2 + RawHeld(slot, p + 1) / 2);
      SetRawSample(static_cast<int32_t>(p), replaced, slot);
      value.Reread(p, p);
    }
    return;
  }

  // Peaks. The means are those of the documented order (each a fresh sum of
  // Length values in index order, divided by Length). A running sum, summed
  // afresh now and then, only tells quickly where no peak can be: it is
  // trusted when every comparison clears the amplitude by more than its
  // rounding can move it; anywhere else the fresh sums decide.
  const int64_t h = L / 2;
  const int64_t valueLast = static_cast<int64_t>(SlotRecs[slot].DataCnt) - 1;
  ValueWindow value(slot, 4 * L + 2);
  const int64_t freshEvery = std::max<int64_t>(4096, L);
  const double margin = PeakMargin(SlotRecs[slot], L, freshEvery, A);
  auto freshSums = [&](int64_t p, double& left, double& right) {
    left = 0.0;
    right = 0.0;
    for (int64_t q = p - L - h + 1; q <= p - h; ++q) left += value(q);
    for (int64_t q = p + h; q <= p + L + h - 1; ++q) right += value(q);
  };
  double sumL = 0.0, sumR = 0.0;
  int64_t fresh = 0;  // positions until the running sums are summed afresh
  for (int64_t p = i1; p <= last; ++p) {
    bool exact = false;
    if (fresh <= 0) {
      freshSums(p, sumL, sumR);
      fresh = freshEvery;
      exact = true;
    } else {
      sumL += value(p - h) - value(p - L - h);
      sumR += value(p + L + h - 1) - value(p + h - 1);
    }
    --fresh;
    double ml = sumL / static_cast<double>(L);
    double mr = sumR / static_cast<double>(L);
    const double v = value(p);
    if (!exact) {
      if (ClearlyQuiet(v, ml, mr, A, margin)) continue;
      double left = 0.0, right = 0.0;
      freshSums(p, left, right);
      ml = left / static_cast<double>(L);
      mr = right / static_cast<double>(L);
    }
    if (!StandsOut(v, ml, mr, A)) continue;
    int64_t a = std::max<int64_t>(p - 2 * L, 0);
    while (a < p && std::fabs(value(a) - ml) < 0.05 * A) ++a;
    int64_t b = std::min(p + 2 * L, valueLast);
    while (b > p && std::fabs(value(b) - mr) < 0.05 * A) --b;
    a = std::max<int64_t>(a - 1, 0);
    b = std::min(b + 1, valueLast);
    if (b - a >= 2) {
      BridgeLine(slot, a, b);
      value.Reread(a + 1, b - 1);
      fresh = 0;
    }
  }
}

bool CompareByKind(int32_t relation, double x, double reference) {
  switch (relation) {
    case kRelLess: return x < reference;
    case kRelGreater: return x > reference;
    case kRelEqual: return x == reference;
    default: return false;
  }
}

bool MatchesReplaceCondition(int32_t relation, double x, double reference) {
  switch (relation) {
    case kRelLess: return x > reference;
    case kRelGreater: return x < reference;
    case kRelEqual: return x != reference;
    default: return true;
  }
}

void ReplaceValues(int32_t relation, bool interpolate, int32_t slot, double reference, double replacement,
                   double sectionStart, double sectionEnd) {
  HourGlass hourGlass;
  if (!SlotUsable(slot) || RefuseValueEdit(slot)) return;
  int32_t i1 = 0;
  int64_t last = 0;
  if (!PeakSection(slot, sectionStart, sectionEnd, i1, last)) return;
  bool inRange = true;
  const uint16_t wr = ValueToRaw(slot, replacement, inRange);
  const int64_t dataCnt = SlotRecs[slot].DataCnt;
  ValueWindow value(slot, 2);
  for (int64_t p = static_cast<int64_t>(i1) + 1; p <= last;) {
    if (!CompareByKind(relation, value(p), reference)) {
      ++p;
      continue;
    }
    if (!interpolate) {
      SetRawSample(static_cast<int32_t>(p), wr, slot);
      value.Reread(p, p);
      ++p;
      continue;
    }
    const int64_t a = p - 1;
    int64_t b = p + 1;
    while (b <= last && !MatchesReplaceCondition(relation, value(b), reference)) ++b;
    BridgeLine(slot, a, b);
    value.Reread(a + 1, b - 1);
    if (b >= dataCnt) break;
    p = b + 1;
  }
}

// ---- Doubling, expansion and reduction -------------------------------------

namespace {

// The curvature-corrected midpoint, without branches on the data's signs
// (they are as good as random on noisy recordings).
inline uint16_t Midpoint(int32_t p0, int32_t p1, int32_t p2, int32_t p3) {
  const int32_t d1 = p1 - p0, d2 = p2 - p1, d3 = p3 - p2;
  int32_t half = d2 >> 1;         // d2 / 2 rounded down ...
  half += (d2 & 1) & (half & 1);  // ... and a half to the even neighbour
  const int32_t mid = p1 + half;
  const int32_t r = d2 - d1, u = d3 - d2;
  const int32_t nearer = std::abs(r) < std::abs(u) ? r : u;
  const int32_t f = (r ^ u) >= 0 ? nearer : (r + u) / 8;
  const int32_t lim = std::abs(d2 / 2);
  int32_t c = std::clamp(f / 4, -lim, lim);
  c = (r != 0 && u != 0) ? c : 0;
  return static_cast<uint16_t>(std::clamp(mid - c, 0, 65535));
}

// Midpoints of a run: out[j] between in[j] and in[j + 1], with in[j - 1] and
// in[j + 2] around them. Built for wider vectors where the processor has them.
__attribute__((target_clones("avx2", "default"))) void MidpointRun(const uint16_t* in, int64_t n,
                                                                   uint16_t* out) {
  for (int64_t j = 0; j < n; ++j) out[j] = Midpoint(in[j - 1], in[j], in[j + 1], in[j + 2]);
}

inline uint16_t LinearStep(int32_t lo, int32_t hi, double x) {
  return ClampRaw(lo + static_cast<int64_t>(RoundSmall(static_cast<double>(hi - lo) * x)));
}

}  // namespace

uint16_t InterpolateMidpoint(int32_t p0, int32_t p1, int32_t p2, int32_t p3) {
  return Midpoint(p0, p1, p2, p3);
}

uint16_t InterpolateRaw(int32_t lo, int32_t hi, double x) { return LinearStep(lo, hi, x); }

bool DoublePoints(int32_t slot) {
  HourGlass hourGlass;
  if (!ValidSlot(slot)) return false;
  FDRType& r = SlotRecs[slot];
  if (r.SampRate < 2) {
    ui().ShowMessage(kIntervalMsg);
    return false;
  }
  if (2 * static_cast<int64_t>(r.DataCnt) >= SlotCapacity) {
    ui().ShowMessage(kCapacityMsg);
    return false;
  }
  // Old samples are read under the old layout (pad P), new ones written under
  // the new (pad 2P): stored old sample q becomes new 2q, its copy new 2q + 1
  // (before the interpolation) holds old q + 1.
  const int64_t pad = r.CorrSmpDelay;
  const int64_t m = static_cast<int64_t>(r.DataCnt) - pad;
  const int64_t firstInterpolated = pad == 0 ? 1 : 0;  // new index 1 keeps its copy
  const int64_t chunk = 1 << 15;
  std::vector<uint16_t> old(static_cast<size_t>(chunk + 3));
  std::vector<uint16_t> out(static_cast<size_t>(2 * chunk));
  std::vector<uint16_t> mids(static_cast<size_t>(chunk));
  // From the top down, so that no old sample is overwritten before it is read.
  for (int64_t q1 = m; q1 > 0;) {
    const int64_t q0 = std::max<int64_t>(0, q1 - chunk);
    const int64_t len = q1 - q0;
    ReadPhys(slot, q0 - 1, len + 3, m, old.data());  // old[q0 - 1 .. q1 + 1]
    const uint16_t lastStored = PhysGet(slot, m - 1, m);
    for (int64_t k = 0; k < len + 3; ++k)
      if (q0 - 1 + k >= m) old[k] = lastStored;  // the walk ends at the last stored sample
    MidpointRun(old.data() + 1, len, mids.data());
    for (int64_t j = 0; j < len; ++j) {
      const int64_t q = q0 + j;
      out[2 * j] = old[j + 1];
      out[2 * j + 1] = q >= firstInterpolated && q <= m - 2 ? mids[j] : old[j + 2];
    }
    WritePhys(slot, 2 * q0, 2 * len, out.data());
    q1 = q0;
  }
  r.SampRate /= 2;
  r.DataCnt *= 2;
  r.CorrSmpDelay *= 2;
  ChannelModified[slot] = true;
  return true;
}

bool ExpandSlot(int32_t slot, int32_t factor, ProgressSink* progress) {
  if (factor <= 1) return true;
  if (!ValidSlot(slot)) return false;
  FDRType& r = SlotRecs[slot];
  if (r.SampRate < factor) {
    ui().ShowMessage(kIntervalMsg);
    return false;
  }
  if (static_cast<int64_t>(factor) * r.DataCnt >= SlotCapacity) {
    ui().ShowMessage(kCapacityMsg);
    return false;
  }
  const int64_t n = r.DataCnt;
  const int64_t pad = r.CorrSmpDelay;
  const int64_t m = n - pad;
  const int64_t F = factor;
  if (progress) {
    progress->SetRange(0, static_cast<int>(n));
    progress->SetPosition(0);
  }
  const int64_t step = std::max<int64_t>(1, n / 16);
  int64_t nextReport = step;
  std::vector<double> fraction(static_cast<size_t>(F));
  for (int64_t i = 0; i < F; ++i) fraction[i] = static_cast<double>(i) / static_cast<double>(F);
  const int64_t chunk = std::max<int64_t>(1, kRunChunk / F);
  std::vector<uint16_t> old(static_cast<size_t>(chunk + 1));
  std::vector<uint16_t> out(static_cast<size_t>(chunk * F));
  // Stored old sample q becomes new F q; the gaps are filled towards old q + 1,
  // and after the last stored sample towards that sample itself.
  for (int64_t q1 = m; q1 > 0;) {
    const int64_t q0 = std::max<int64_t>(0, q1 - chunk);
    const int64_t len = q1 - q0;
    ReadPhys(slot, q0, len + 1, m, old.data());
    if (q1 >= m) old[len] = old[len - 1];
    for (int64_t j = 0; j < len; ++j) {
      const int32_t lo = old[j], hi = old[j + 1];
      uint16_t* o = out.data() + j * F;
      o[0] = old[j];
      for (int64_t i = 1; i < F; ++i) o[i] = LinearStep(lo, hi, fraction[i]);
    }
    WritePhys(slot, F * q0, F * len, out.data());
    q1 = q0;
    const int64_t done = m - q0;
    if (progress && done >= nextReport) {
      progress->SetPosition(static_cast<int>(std::min(done, n)));
      nextReport = (done / step + 1) * step;
    }
  }
  r.SampRate /= factor;
  r.DataCnt = static_cast<int32_t>(F * n);
  r.CorrSmpDelay = static_cast<int32_t>(F * pad);
  if (progress) progress->SetPosition(static_cast<int>(n));
  ChannelModified[slot] = true;
  return true;
}

namespace {

// The reduction itself; the factor is at least 2 and below the sample count.
void ReduceBy(int32_t slot, int32_t factor) {
  FDRType& r = SlotRecs[slot];
  const int64_t F = factor;
  const int64_t m = r.DataCnt / F;
  const int64_t oldPad = r.CorrSmpDelay;
  const int64_t newPad = oldPad / F;
  const int64_t oldStored = static_cast<int64_t>(r.DataCnt) - oldPad;
  // New sample i comes from old sample F i, which lies at or after the place
  // it is written to, so one forward walk does it in place.
  for (int64_t i = 1; i < m; ++i) PhysSet(slot, i - newPad, PhysGet(slot, F * i - oldPad, oldStored));
  r.SampRate *= factor;
  r.DataCnt = static_cast<int32_t>(m);
  r.CorrSmpDelay = static_cast<int32_t>(newPad);
  ChannelModified[slot] = true;
}

}  // namespace

void ReduceSlot(int32_t slot, int32_t factor) {
  if (!ValidSlot(slot) || !SlotPresent[slot] || factor == 1) return;
  const FDRType& r = SlotRecs[slot];
  if (factor < 1 || factor >= r.DataCnt ||
      static_cast<int64_t>(r.SampRate) * factor > std::numeric_limits<int32_t>::max()) {
    ui().ShowMessage(kFactorMsg);
    return;
  }
  ReduceBy(slot, factor);
}

// ---- Clock drift -----------------------------------------------------------

double DriftInSamples(int32_t slot, int32_t hours, int32_t minutes, int32_t seconds) {
  const int32_t interval = SlotRecs[slot].SampRate;
  if (interval <= 0) return 0.0;
  return HourMinSecToMsec(hours, minutes, seconds, 1) / interval;
}

int32_t DriftExpandFactor(int32_t slot, int32_t extra) {
  const int64_t n = SlotRecs[slot].DataCnt;
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(SlotCapacity) + extra) / n);
}

void ShiftSamplesRight(int32_t slot, int32_t lo, int32_t hi, int32_t by) {
  if (hi < lo) lo = hi;  // one step at least
  MoveRaws(slot, lo, static_cast<int64_t>(lo) + by, static_cast<int64_t>(hi) - lo + 1);
}

void ShiftSamplesLeft(int32_t slot, int32_t lo, int32_t hi, int32_t by) {
  if (hi < lo) hi = lo;  // one step at least
  MoveRaws(slot, lo, static_cast<int64_t>(lo) - by, static_cast<int64_t>(hi) - lo + 1);
}

void CorrectClockDrift(int32_t hours, int32_t minutes, int32_t seconds, ProgressSink* progress, bool ahead,
                       int32_t slot) {
  if (!ValidSlot(slot)) return;
  FDRType& r = SlotRecs[slot];
  const int64_t n = r.DataCnt;
  const int32_t r0 = r.SampRate;
  if (r0 <= 0) {
    ui().ShowMessage(kIntervalMsg);
    return;
  }
  const double ms = HourMinSecToMsec(hours, minutes, seconds, 1);
  if (ms < 0.0) {
    ui().ShowMessage(" Negative drift");
    return;
  }
  const double D = DriftInSamples(slot, hours, minutes, seconds);
  if (D > 2e9 || ms > std::numeric_limits<int32_t>::max()) {
    ui().ShowMessage(" Too large");
    return;
  }
  if (n <= 0) return;
  const int32_t extra = ahead ? 0 : Trunc(D) + 1;
  int64_t F = DriftExpandFactor(slot, extra);
  if (F > r0) F = r0;
  if (F < 1) return;
  if (!(static_cast<double>(n) > static_cast<double>(r0) * D)) {
    ui().ShowMessage(std::string(" Operation rejected.") + "\r\n" +
                     " Adjust the original sampling rate (in the start menu)" + "\r\n" +
                     " in order to correct for clock drift.");
    return;
  }
  // The expanded slot, and with insertion the inserted samples too, must fit the store.
  auto fits = [&](int64_t f) {
    const int64_t expanded = f * n + (ahead ? 0 : Round64(static_cast<double>(f) * D));
    return f * n < SlotCapacity && expanded < SlotCapacity;
  };
  while (F >= 1 && !fits(F)) --F;
  if (F < 1) {
    ui().ShowMessage(kCapacityMsg);
    return;
  }
  const int64_t cnt = Round64(static_cast<double>(F) * D);
  const int64_t q = r0 / F;
  const int64_t step = (n * F) / (cnt + 1);
  const int64_t mins = Round64(static_cast<double>(step * q) / 1000 / 60);
  const std::string text = std::string(ahead ? "Cut " : "Insert ") + IntToStr(q) + " msec" + "\r\n" +
                           "every " + IntToStr(mins) + " minutes";
  if (ui().MessageDlg(text, DlgType::Confirmation, mbOKCancel) != mrOk) return;
  if (!ExpandSlot(slot, static_cast<int32_t>(F), progress)) return;

  if (progress) {
    progress->SetRange(0, static_cast<int>(cnt));
    progress->SetPosition(0);
  }
  const int64_t ps = std::max<int64_t>(1, cnt / 16);
  const auto idx = [](int64_t v) { return static_cast<int32_t>(v); };
  if (ahead) {
    for (int64_t k = 1; k <= cnt - 1; ++k) {
      ShiftSamplesLeft(slot, idx(step * k), idx(step * (k + 1)), idx(k));
      if (progress && k % ps == 0) progress->SetPosition(static_cast<int>(k));
    }
    ShiftSamplesLeft(slot, idx(step * cnt), r.DataCnt, idx(cnt));
    ShrinkSlot(slot, idx(cnt));
  } else {
    for (int64_t j = 0; j <= cnt; ++j) {
      const int64_t k = cnt - j;
      const int64_t hi = j == 0 ? r.DataCnt : step * (k + 1);
      ShiftSamplesRight(slot, idx(step * k - 1), idx(hi), idx(k));
      if (progress && j % ps == 0) progress->SetPosition(static_cast<int>(j));
    }
    GrowSlot(slot, idx(cnt));
  }
  if (F > 1) ReduceBy(slot, static_cast<int32_t>(F));
  r.SampRate = r0;
  GrowSlot(slot, 0);
  ChannelModified[slot] = true;  // also when no expansion or reduction did it
}

// ---- Two channels ----------------------------------------------------------

namespace {

void StartTimesDiffer() { ui().MessageDlg("MessageDlgPosHlp", DlgType::Custom, mbYesNo); }

}  // namespace

void BiChannelOp(int32_t op, int32_t slot1, int32_t slot2, int32_t result, int32_t slotRef) {
  const bool twoSlots = op == biSubtract || op == biAdd || op == biAbsDiff;
  const bool oneSlot = op == biIntegrate || op == biDifferentiate || op == biDiffCompass;
  if (!twoSlots && !oneSlot) return;
  if (oneSlot) slot1 = slot2 = slotRef;
  if (!ValidSlot(slot1) || !ValidSlot(slot2) || !ValidSlot(result) || !SlotPresent[slot1] ||
      !SlotPresent[slot2] || !SlotPresent[result]) {
    ui().ShowMessage(kNoChannelMsg);
    return;
  }
  const FDRType& a = SlotRecs[slot1];
  const FDRType& b = SlotRecs[slot2];
  if (twoSlots) {
    if (a.bApplyPolynom == 1 && b.bApplyPolynom == 1) {
      const bool polyA = PolynomActive(slot1);
      const bool polyB = PolynomActive(slot2);
      if (polyA || polyB) {
        ui().ShowHelpPage(kErrPolyPage);
        return;
      }
    }
    if (a.SampRate != b.SampRate || a.StartTime != b.StartTime) {
      StartTimesDiffer();
      return;
    }
  }
  if (a.SampRate <= 0) return;
  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, 0.0, TotalDuration, slot1);
  int64_t last = std::min<int64_t>(i2, static_cast<int64_t>(a.DataCnt) - 1);
  if (twoSlots) last = std::min<int64_t>(last, static_cast<int64_t>(b.DataCnt) - 1);
  if (last < i1) return;

  // Values of chunk [c0, c0 + len) of the operands; value(c0 - 1) in prev[0].
  constexpr int64_t kChunk = 1 << 14;
  struct Chunk {
    std::vector<double> v1, v2, prev;
  };
  auto load = [&](Chunk& c, int64_t c0, int64_t len) {
    c.v1.resize(static_cast<size_t>(len));
    SampleValues(slot1, static_cast<int32_t>(c0), static_cast<int32_t>(len), c.v1.data());
    if (twoSlots) {
      c.v2.resize(static_cast<size_t>(len));
      SampleValues(slot2, static_cast<int32_t>(c0), static_cast<int32_t>(len), c.v2.data());
    } else {
      c.prev.resize(static_cast<size_t>(len));
      SampleValues(slot1, static_cast<int32_t>(c0 - 1), static_cast<int32_t>(len), c.prev.data());
    }
  };
  auto compass = [](double d) { return d > 180 ? d - 360 : (d < -180 ? d + 360 : d); };

  // Range pass.
  double lo = 1e33, hi = -1e33, sum = 0.0;
  Chunk c;
  for (int64_t c0 = i1; c0 <= last; c0 += kChunk) {
    const int64_t len = std::min(kChunk, last - c0 + 1);
    load(c, c0, len);
    for (int64_t j = 0; j < len; ++j) {
      double v = 0.0;
      switch (op) {
        case biSubtract: v = c.v1[j] - c.v2[j]; break;
        case biAdd: v = c.v1[j] + c.v2[j]; break;
        case biAbsDiff: v = std::fabs(c.v1[j] - c.v2[j]); break;
        case biIntegrate:
          sum += c.v1[j];
          v = sum;
          break;
        case biDifferentiate: v = c.v1[j] - c.prev[j]; break;
        default: v = compass(c.v1[j] - c.prev[j]); break;
      }
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  if (hi - lo < 1e-31) {
    const double oldHi = hi;
    hi = hi + 1024;
    lo = oldHi;
  }
  const double gain = (hi - lo) / 65535;
  const double offset = lo;

  // Writing pass. The result may be an operand: each chunk's operand values
  // are read before the chunk before it is written (a difference channel's
  // value reads the sample before it).
  sum = 0.0;
  int32_t err = 0;
  double previous = SampleValue(0, slot1, err);
  Chunk cur, next;
  std::vector<uint16_t> raws(static_cast<size_t>(kChunk));
  int64_t len = std::min(kChunk, last - i1 + 1);
  load(cur, i1, len);
  for (int64_t c0 = i1; c0 <= last;) {
    const int64_t c1 = c0 + len;
    const int64_t nextLen = c1 <= last ? std::min(kChunk, last - c1 + 1) : 0;
    if (nextLen > 0) load(next, c1, nextLen);
    for (int64_t j = 0; j < len; ++j) {
      const int64_t i = c0 + j;
      double v = 0.0;
      switch (op) {
        case biSubtract: v = cur.v1[j] - cur.v2[j]; break;
        case biAdd: v = cur.v1[j] + cur.v2[j]; break;
        case biAbsDiff: v = std::fabs(cur.v1[j] - cur.v2[j]); break;
        case biIntegrate:
          sum += cur.v1[j];
          v = sum;
          break;
        default:
          if (i == 0) {
            v = previous;
          } else {
            v = cur.v1[j] - previous;
            if (op == biDiffCompass) v = compass(v);
            previous = cur.v1[j];
          }
          break;
      }
      raws[j] = RoundToRaw((v - offset) / gain);
    }
    WriteRaws(result, c0, len, raws.data());
    std::swap(cur, next);
    c0 = c1;
    len = nextLen;
  }
  FDRType& out = SlotRecs[result];
  // Samples of a longer result slot beyond the operands would show their old
  // raws under the new calibration: the derived channel ends with its operands.
  if (out.DataCnt > last + 1) out.DataCnt = static_cast<int32_t>(last + 1);
  out.CoeffA = gain;
  out.CoeffB = offset;
  out.CoeffC = 0.0;
  out.yOffset = 0.0;
  ChannelModified[result] = true;
}

void SynchroniseSlots() {
  std::string text = " ";
  if (!ui().InputQuery("SI-adjust", "Enter # of 2 channels sep. by space. Example: '1 2'", text)) return;
  std::array<int32_t, 3> c{};
  ParseThreeInts(text, c);
  const int64_t a = static_cast<int64_t>(c[0]) - 1, b = static_cast<int64_t>(c[1]) - 1;
  if (a < 0 || a > 2 || b < 0 || b > 2) {
    ui().ShowMessage("Invalid channel number");
    return;
  }
  if (a == b) {
    ui().ShowMessage("Channels must be different");
    return;
  }
  if (c[2] > 0) {
    ui().ShowMessage(" Too many channels selected");
    return;
  }
  if (!SlotPresent[a] || !SlotPresent[b]) return;
  if (SlotRecs[a].StartTime != SlotRecs[b].StartTime) {
    StartTimesDiffer();
    return;
  }
  const double ra = SlotRecs[a].SampRate, rb = SlotRecs[b].SampRate;
  if (!(ra > 0 && rb > 0)) return;
  const double t4 = ViewTimes[vtF4], t5 = ViewTimes[vtF5];
  const int32_t ia4 = Trunc(t4 / ra), ia5 = Trunc(t5 / ra), ib4 = Trunc(t4 / rb), ib5 = Trunc(t5 / rb);
  // A cursor within the first interval gives no proposal.
  if (ia4 == 0 || ia5 == 0 || ib4 == 0 || ib5 == 0) {
    ui().ShowMessage(" Move F4 and F5 beyond the first sampling interval");
    return;
  }
  auto fixed = [](double x) { return FloatToStrFixed(x, 9, 3); };
  const std::string da = IntToStr(a + 1), db = IntToStr(b + 1);
  const std::string answer = "SI " + da + "=" + fixed(t5 / ia4) + " or " + "SI " + da + "=" +
                             fixed(t4 / ia5) + " or " + "SI " + db + "=" + fixed(t4 / ib5) + " or " + "SI " +
                             db + "=" + fixed(t5 / ib4);
  ui().MessageDlg(answer, DlgType::Information, mbOK);
}

// ---- Running-mean overlay --------------------------------------------------

void DrawRunningMean(Canvas& image, int32_t slot, int32_t n, double sectionStart, double sectionEnd,
                     double viewStart, double viewEnd, TColor colour) {
  if (n <= 0 || !SlotUsable(slot)) return;
  if (!(viewEnd > viewStart)) return;
  const FDRType& r = SlotRecs[slot];
  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, sectionStart, sectionEnd, slot);
  if (i1 == 0) i1 = 1;
  if (i1 >= i2) return;
  int64_t last = std::min<int64_t>(i2, static_cast<int64_t>(r.DataCnt) - 1);
  // Only marks that can reach the pane: from the view start to a pixel past its end.
  const ImageRect& pane = PaneRects[slot];
  const double pixel = (viewEnd - viewStart) / std::max(1, pane.Right - pane.Left);
  const double interval = r.SampRate;
  int64_t first = std::max<int64_t>({static_cast<int64_t>(i1), static_cast<int64_t>(n) + 1,
                                     static_cast<int64_t>(std::ceil(viewStart / interval))});
  const double endTime = viewEnd + pixel + interval;
  if (endTime / interval < static_cast<double>(last)) last = static_cast<int64_t>(endTime / interval);
  if (first > last) return;

  // A sliding sum of the last n values, summed afresh now and then so that
  // rounding cannot build up.
  constexpr int64_t kChunk = 4096;
  const int64_t freshEvery = std::max<int64_t>(kChunk, n);
  std::vector<double> lead(static_cast<size_t>(kChunk)), trail(static_cast<size_t>(kChunk));
  double sum = 0.0;
  int64_t sinceFresh = freshEvery;
  for (int64_t c0 = first; c0 <= last; c0 += kChunk) {
    const int64_t len = std::min(kChunk, last - c0 + 1);
    SampleValues(slot, static_cast<int32_t>(c0), static_cast<int32_t>(len), lead.data());
    SampleValues(slot, static_cast<int32_t>(c0 - n), static_cast<int32_t>(len), trail.data());
    int64_t j = 0;
    if (sinceFresh >= freshEvery) {
      sum = 0.0;
      ForEachValueChunk(slot, static_cast<int32_t>(c0 - n + 1), static_cast<int32_t>(c0),
                        [&sum](int32_t, const double* v, int32_t k) {
                          for (int32_t q = 0; q < k; ++q) sum += v[q];
                        });
      sinceFresh = 0;
      DrawValueMark(image, slot, 1, static_cast<double>(c0) * interval, sum / n, viewStart, viewEnd, 2,
                    colour);
      j = 1;
    }
    for (; j < len; ++j) {
      sum += lead[j] - trail[j];
      DrawValueMark(image, slot, 1, static_cast<double>(c0 + j) * interval, sum / n, viewStart, viewEnd, 2,
                    colour);
    }
    sinceFresh += len;
  }
}

void RunningMeanOverlay(Canvas& image, int32_t slot, TColor colour, double sectionStart, double sectionEnd,
                        double viewStart, double viewEnd) {
  if (!ValidSlot(slot)) return;
  FDRType& r = SlotRecs[slot];
  const std::string answer =
      ui().InputBox("Running mean (overlay)", "Interval (0: No run. mean) ", IntToStr(r.RunMean));
  int32_t n = 0;
  if (!StrToInt(answer, n) || n < 0) {
    r.RunMean = 0;
    return;
  }
  r.RunMean = n;
  if (n == 0) return;
  try {
    DrawRunningMean(image, slot, n, sectionStart, sectionEnd, viewStart, viewEnd, colour);
  } catch (const std::exception&) {
    r.RunMean = 0;
  }
}

}  // namespace qn
