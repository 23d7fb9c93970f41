#include "engine/QNResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNProcCommon.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

using namespace proc;

void GrowSlot(int32_t slot, int32_t n) {
  FDRType& r = SlotRecs[slot];
  r.DataCnt += n;
  const double t = static_cast<double>(r.DataCnt) * r.SampRate;
  if (t > TotalDuration) TotalDuration = t;
}

void ShrinkSlot(int32_t slot, int32_t n) { GrowSlot(slot, -n); }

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
    ReadStoredRaws(slot, q0 - 1, len + 3, m, old.data());  // old[q0 - 1 .. q1 + 1]
    const uint16_t lastStored = StoredRaw(slot, m - 1, m);
    for (int64_t k = 0; k < len + 3; ++k)
      if (q0 - 1 + k >= m) old[k] = lastStored;  // the walk ends at the last stored sample
    MidpointRun(old.data() + 1, len, mids.data());
    for (int64_t j = 0; j < len; ++j) {
      const int64_t q = q0 + j;
      out[2 * j] = old[j + 1];
      out[2 * j + 1] = q >= firstInterpolated && q <= m - 2 ? mids[j] : old[j + 2];
    }
    WriteStoredRaws(slot, 2 * q0, 2 * len, out.data());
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
    ReadStoredRaws(slot, q0, len + 1, m, old.data());
    if (q1 >= m) old[len] = old[len - 1];
    for (int64_t j = 0; j < len; ++j) {
      const int32_t lo = old[j], hi = old[j + 1];
      uint16_t* o = out.data() + j * F;
      o[0] = old[j];
      for (int64_t i = 1; i < F; ++i) o[i] = LinearStep(lo, hi, fraction[i]);
    }
    WriteStoredRaws(slot, F * q0, F * len, out.data());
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
  for (int64_t i = 1; i < m; ++i) SetStoredRaw(slot, i - newPad, StoredRaw(slot, F * i - oldPad, oldStored));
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
  // An expansion that would fill the store is the expansion's own to refuse,
  // after the confirmation. Inserted samples need room beyond the expanded
  // slot: a smaller factor gives it, and without one nothing is done.
  if (!ahead && (F == 1 || F * n < SlotCapacity)) {
    auto fits = [&](int64_t f) { return f * n + Round64(static_cast<double>(f) * D) < SlotCapacity; };
    while (F > 1 && !fits(F)) --F;
    if (!fits(F)) {
      ui().ShowMessage(kCapacityMsg);
      return;
    }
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

}  // namespace qn
