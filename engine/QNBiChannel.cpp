#include "engine/QNBiChannel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNExtrema.h"
#include "engine/QNProcCommon.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

using namespace proc;

// ---- Two channels ----------------------------------------------------------

namespace {

void StartTimesDiffer() { ui().MessageDlg("MessageDlgPosHlp", DlgType::Custom, mbYesNo); }

constexpr int64_t kChunk = 1 << 14;

struct Span {
  int64_t lo, hi;
};

// The walk of one derived channel: the operands, the stored samples they
// share, and the result slot's samples outside them that it keeps.
struct BiWalk {
  int32_t slot1 = 0, slot2 = 0, result = 0;
  bool twoSlots = false;
  int64_t first = 0, last = -1;
  bool resultIsOperand = false;
  std::array<Span, 2> kept = {Span{0, -1}, Span{0, -1}};
};

// The calibration of the derived channel.
struct Scale {
  double gain, offset;
};

// Values of chunk [c0, c0 + len) of the operands; value(c0 - 1) in prev[0].
struct Chunk {
  std::vector<double> v1, v2, prev;
};

void Load(const BiWalk& w, Chunk& c, int64_t c0, int64_t len) {
  c.v1.resize(static_cast<size_t>(len));
  SampleValues(w.slot1, static_cast<int32_t>(c0), static_cast<int32_t>(len), c.v1.data());
  if (w.twoSlots) {
    c.v2.resize(static_cast<size_t>(len));
    SampleValues(w.slot2, static_cast<int32_t>(c0), static_cast<int32_t>(len), c.v2.data());
  } else {
    c.prev.resize(static_cast<size_t>(len));
    SampleValues(w.slot1, static_cast<int32_t>(c0 - 1), static_cast<int32_t>(len), c.prev.data());
    // The first sample has none before it: its difference is 0.
    if (c0 == w.first) c.prev[0] = c.v1[0];
  }
}

template <class F>
void ForKeptRaws(const BiWalk& w, F&& f) {
  std::vector<uint16_t> raw;
  for (const Span& k : w.kept) {
    for (int64_t c0 = k.lo; c0 <= k.hi; c0 += kRunChunk) {
      const int64_t len = std::min(kRunChunk, k.hi - c0 + 1);
      raw.resize(static_cast<size_t>(len));
      GetRawSamples(w.result, c0, len, raw.data());
      f(c0, raw);
    }
  }
}

// ---- The derived values. Range gives the value of sample i in the range
// pass, Written the one written; StartWriting comes between the passes.

double Minus(double a, double b) { return a - b; }
double Plus(double a, double b) { return a + b; }
double Distance(double a, double b) { return std::fabs(a - b); }

template <double (*F)(double, double)>
struct PairValue {
  static constexpr bool kTwoSlots = true;
  void StartWriting(const BiWalk&) {}
  double Range(const Chunk& c, int64_t j, int64_t) const { return F(c.v1[j], c.v2[j]); }
  double Written(const Chunk& c, int64_t j, int64_t) const { return F(c.v1[j], c.v2[j]); }
};

struct RunningSum {
  static constexpr bool kTwoSlots = false;
  double sum = 0.0;
  void StartWriting(const BiWalk&) { sum = 0.0; }
  double Range(const Chunk& c, int64_t j, int64_t) {
    sum += c.v1[j];
    return sum;
  }
  double Written(const Chunk& c, int64_t j, int64_t i) { return Range(c, j, i); }
};

double Compass(double d) { return d > 180 ? d - 360 : (d < -180 ? d + 360 : d); }
double Plain(double d) { return d; }

template <double (*Turn)(double)>
struct Differences {
  static constexpr bool kTwoSlots = false;
  int64_t first = 0;
  double previous = 0.0;
  void StartWriting(const BiWalk& w) {
    first = w.first;
    int32_t err = 0;
    previous = SampleValue(static_cast<int32_t>(w.first), w.slot1, err);
  }
  double Range(const Chunk& c, int64_t j, int64_t) const { return Turn(c.v1[j] - c.prev[j]); }
  // The first sample is written as its operand's value.
  double Written(const Chunk& c, int64_t j, int64_t i) {
    if (i == first) return previous;
    const double v = Turn(c.v1[j] - previous);
    previous = c.v1[j];
    return v;
  }
};

// ---- The steps

// False, after its box where the user can mend it, when the operands give no
// channel.
bool FindWalk(int32_t slot1, int32_t slot2, int32_t result, bool twoSlots, BiWalk& w) {
  if (!ValidSlot(slot1) || !ValidSlot(slot2) || !ValidSlot(result) || !SlotPresent[slot1] ||
      !SlotPresent[slot2] || !SlotPresent[result]) {
    ui().ShowMessage(kNoChannelMsg);
    return false;
  }
  const FDRType& a = SlotRecs[slot1];
  const FDRType& b = SlotRecs[slot2];
  if (twoSlots) {
    if (a.bApplyPolynom == 1 && b.bApplyPolynom == 1) {
      const bool polyA = PolynomActive(slot1);
      const bool polyB = PolynomActive(slot2);
      if (polyA || polyB) {
        ui().ShowHelpPage(kErrPolyPage);
        return false;
      }
    }
    if (a.SampRate != b.SampRate || a.StartTime != b.StartTime) {
      StartTimesDiffer();
      return false;
    }
  }
  if (a.SampRate <= 0) return false;
  int32_t i1 = 0, i2 = 0;
  TimeRangeToIndices(i1, i2, true, 0.0, TotalDuration, slot1);
  int64_t first = WalkStart(slot1, i1);
  int64_t last = WalkEnd(slot1, i2);
  if (twoSlots) {
    first = WalkStart(slot2, static_cast<int32_t>(first));
    last = WalkEnd(slot2, static_cast<int32_t>(last));
  }
  if (last < first) return false;
  w.slot1 = slot1, w.slot2 = slot2, w.result = result;
  w.twoSlots = twoSlots;
  w.first = first, w.last = last;
  // A result slot that is an operand keeps its stored samples outside the
  // walk (a longer operand's tail): their values go into the range and are
  // written again under the new calibration. Any other result ends with its
  // operands.
  w.resultIsOperand = result == slot1 || result == slot2;
  if (w.resultIsOperand) {
    const StoredSpan own = StoredRange(result);
    w.kept = {Span{own.first, std::min<int64_t>(own.last, first - 1)},
              Span{std::max<int64_t>(own.first, last + 1), own.last}};
  }
  return true;
}

template <class Value>
Scale RangeScale(const BiWalk& w, const FDRType& old, Value& value) {
  double lo = 1e33, hi = -1e33;
  Chunk c;
  for (int64_t c0 = w.first; c0 <= w.last; c0 += kChunk) {
    const int64_t len = std::min(kChunk, w.last - c0 + 1);
    Load(w, c, c0, len);
    for (int64_t j = 0; j < len; ++j) {
      const double v = value.Range(c, j, c0 + j);
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  ForKeptRaws(w, [&](int64_t, const std::vector<uint16_t>& raw) {
    for (const uint16_t q : raw) {
      const double v = LinearValue(q, old);
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  });
  if (hi - lo < 1e-31) {
    const double oldHi = hi;
    hi = hi + 1024;
    lo = oldHi;
  }
  return {(hi - lo) / 65535, lo};
}

// The result may be an operand: each chunk's operand values are read before
// the chunk before it is written (a difference channel's value reads the
// sample before it).
template <class Value>
void WriteDerived(const BiWalk& w, Value& value, Scale s) {
  value.StartWriting(w);
  Chunk cur, next;
  std::vector<uint16_t> raws(static_cast<size_t>(kChunk));
  int64_t len = std::min(kChunk, w.last - w.first + 1);
  Load(w, cur, w.first, len);
  for (int64_t c0 = w.first; c0 <= w.last;) {
    const int64_t c1 = c0 + len;
    const int64_t nextLen = c1 <= w.last ? std::min(kChunk, w.last - c1 + 1) : 0;
    if (nextLen > 0) Load(w, next, c1, nextLen);
    for (int64_t j = 0; j < len; ++j)
      raws[j] = RoundToRaw((value.Written(cur, j, c0 + j) - s.offset) / s.gain);
    SetRawSamples(w.result, c0, len, raws.data());
    std::swap(cur, next);
    c0 = c1;
    len = nextLen;
  }
}

// The kept samples are read under the old calibration before it goes.
void RewriteKept(const BiWalk& w, const FDRType& old, Scale s) {
  ForKeptRaws(w, [&](int64_t c0, std::vector<uint16_t>& raw) {
    for (uint16_t& q : raw) q = RoundToRaw((LinearValue(q, old) - s.offset) / s.gain);
    SetRawSamples(w.result, c0, static_cast<int64_t>(raw.size()), raw.data());
  });
}

void StoreCalibration(const BiWalk& w, Scale s) {
  FDRType& out = SlotRecs[w.result];
  // Samples of a longer result slot beyond the operands would show their old
  // raws under the new calibration: the derived channel ends with its operands.
  if (!w.resultIsOperand && out.DataCnt > w.last + 1) out.DataCnt = static_cast<int32_t>(w.last + 1);
  out.CoeffA = s.gain;
  out.CoeffB = s.offset;
  out.CoeffC = 0.0;
  out.yOffset = 0.0;
  ChannelModified[w.result] = true;
}

template <class Value>
void Derive(int32_t slot1, int32_t slot2, int32_t result, Value value) {
  BiWalk w;
  if (!FindWalk(slot1, slot2, result, Value::kTwoSlots, w)) return;
  const FDRType& old = SlotRecs[result];
  const Scale s = RangeScale(w, old, value);
  WriteDerived(w, value, s);
  RewriteKept(w, old, s);
  StoreCalibration(w, s);
}

}  // namespace

void BiChannelOp(int32_t op, int32_t slot1, int32_t slot2, int32_t result, int32_t slotRef) {
  switch (op) {
    case biSubtract: Derive(slot1, slot2, result, PairValue<Minus>{}); break;
    case biAdd: Derive(slot1, slot2, result, PairValue<Plus>{}); break;
    case biAbsDiff: Derive(slot1, slot2, result, PairValue<Distance>{}); break;
    // The one-slot codes work on slotRef.
    case biIntegrate: Derive(slotRef, slotRef, result, RunningSum{}); break;
    case biDifferentiate: Derive(slotRef, slotRef, result, Differences<Plain>{}); break;
    case biDiffCompass: Derive(slotRef, slotRef, result, Differences<Compass>{}); break;
    default: break;
  }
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
  int64_t last = WalkEnd(slot, i2);
  // Only marks that can reach the pane: from the view start to a pixel past its end.
  const ImageRect& pane = PaneRects[slot];
  const double pixel = (viewEnd - viewStart) / std::max(1, pane.Right - pane.Left);
  const double interval = r.SampRate;
  // As without a pad, the first mark stands n + 1 samples after the first stored one.
  int64_t first =
      std::max<int64_t>({static_cast<int64_t>(i1), static_cast<int64_t>(StoredRange(slot).first) + n + 1,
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
