#include "engine/QNFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNProcCommon.h"
#include "engine/QNanaLib.h"
#include "platform/Ui.h"

namespace qn {

using namespace proc;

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
  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, sectionStart, sectionEnd, slot);
  const int64_t last = WalkEnd(slot, i2);
  const int64_t f = static_cast<int64_t>(WalkStart(slot, i1)) + 1;  // the F4 sample keeps its value
  if (last <= f) return;

  // Every new value comes from unsmoothed samples only: a chunk's results are
  // written back after the originals the next chunk still needs are kept.
  // Windows reaching past either end of the recording read its end sample
  // there: the pad's raw 0 would pull the ends towards it.
  const int64_t reach = smoothMode == 8 ? n : (smoothMode == 4 ? 1 : 3);
  const int64_t total = last - f + 1;
  const int64_t chunk = std::min(kRunChunk, total);
  std::vector<uint16_t> orig(static_cast<size_t>(chunk + 2 * reach));  // r[c0 - reach .. c1 + reach)
  std::vector<uint16_t> out(static_cast<size_t>(chunk));
  GetRawSamplesHeld(slot, f - reach, chunk + 2 * reach, orig.data());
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
      GetRawSamplesHeld(slot, c1 + reach, next, orig.data() + 2 * reach);
    }
    SetRawSamples(slot, c0, len, out.data());
    c0 = c1;
  }
  ChannelModified[slot] = true;
}

void ElimHighLow(int32_t slot, double sectionStart, double sectionEnd) {
  if (!SlotUsable(slot)) return;
  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, sectionStart, sectionEnd, slot);
  // A stuck sample takes the one before it, which must be stored.
  i1 = std::max(i1, StoredRange(slot).first + 1);
  if (i1 >= i2) return;
  const int64_t last = WalkEnd(slot, i2);
  uint16_t previous = GetRawSample(i1 - 1, slot);
  std::vector<uint16_t> buf(static_cast<size_t>(kRunChunk));
  for (int64_t c0 = i1; c0 <= last; c0 += kRunChunk) {
    const int64_t len = std::min(kRunChunk, last - c0 + 1);
    GetRawSamples(slot, c0, len, buf.data());
    for (int64_t j = 0; j < len; ++j) {
      if (buf[j] == 0 || buf[j] == 65535) buf[j] = previous;
      previous = buf[j];
    }
    SetRawSamples(slot, c0, len, buf.data());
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
  i1 = WalkStart(slot, i1);
  if (i1 < 1) i1 = 1;
  last = WalkEnd(slot, i2);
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

bool PeakWindowFits(int32_t slot, int32_t length) {
  if (length <= 1) return true;  // a spike is judged by its two neighbours only
  if (!SlotUsable(slot)) return false;
  const StoredSpan s = StoredRange(slot);
  return 4 * static_cast<int64_t>(length) + 1 <= static_cast<int64_t>(s.last) - s.first + 1;
}

void ElimPeaksByAmplitude(int32_t length, int32_t slot, double amplitude, double tolerance,
                          double sectionStart, double sectionEnd) {
  if (length <= 0 || !SlotUsable(slot)) return;
  if (!PeakWindowFits(slot, length)) return;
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
  // Bridges start and end on stored samples, never in the leading pad.
  const int64_t valueFirst = FirstStored(slot);
  const int64_t valueLast = LastStored(slot);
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
    int64_t a = std::max(p - 2 * L, valueFirst);
    while (a < p && std::fabs(value(a) - ml) < 0.05 * A) ++a;
    int64_t b = std::min(p + 2 * L, valueLast);
    while (b > p && std::fabs(value(b) - mr) < 0.05 * A) --b;
    a = std::max(a - 1, valueFirst);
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
  const int64_t lastStored = LastStored(slot);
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
    if (b > lastStored) break;
    p = b + 1;
  }
}

}  // namespace qn
