#include "engine/QNtemp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/QNBanks.h"
#include "engine/QNChDat.h"
#include "engine/QNExtrema.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

TTempParms TempParms;
TTempResult TempResult;
std::vector<TempMarkRec> TempMarks;
bool TempEventFound = false;
bool TempViewMoved = false;

namespace {

TempResultHook resultHook;

constexpr uint16_t kMaxMarks = 65535;

// A search without an onset says so; otherwise the command would seem to
// have done nothing.
void ReportNoEvent() { ui().ShowMessage(" No further event found. "); }

const char* const kAsyLengthMin = " Asy Length must be at least 1 min.";
const char* const kAsyLengthShort = " Asy Length too short for this channel.";
const char* const kGradientMin = " Drop gradient must be greater than 0.";
const char* const kLevelRange = " Level must be greater than 0 and at most 1.";
const char* const kWindowSizeMin = " Window size must be at least 1 min.";

// The asymptote test of one end-search step over the window j .. j + A.
bool AsymptoteDecision(bool asyPrev, double mean, double slope, double corr, double asySlope, double eventMin,
                       double baseLevel) {
  bool asy = asyPrev;
  if (slope < asySlope && slope >= 0 && corr > 0.1) asy = true;
  if (asy && 2 * std::fabs(eventMin - mean) < std::fabs(eventMin - baseLevel)) asy = false;
  return asy;
}

enum class Tri { False, True, Unknown };

Tri And3(Tri a, Tri b, Tri c) {
  if (a == Tri::False || b == Tri::False || c == Tri::False) return Tri::False;
  if (a == Tri::True && b == Tri::True && c == Tri::True) return Tri::True;
  return Tri::Unknown;
}

// The regression of the asymptote window, kept as sliding sums so that a
// step costs two sample reads instead of A + 1. The sums carry a bound of
// their own rounding error; together with a bound of the rounding error of
// the full regression this gives, for each test of the step, an interval in
// which the full computation's figure lies. Where an interval does not
// decide a test, the step runs the full regression, so every decision is
// the one the full computation makes. A window of one repeated value gets
// the full computation's result once and reuses it: it depends on nothing
// but that value and the window length.
class AsymptoteFit {
 public:
  AsymptoteFit(const TempSearch& s, ShownValueReader& trailing, double asySlope)
      : s_(s),
        trailing_(trailing),
        head_(s.slot, int64_t{s.D} - 1, int64_t{s.A} + 17),
        last_(int64_t{s.D} - 1),
        n_(int64_t{s.A} + 1),
        asySlope_(asySlope) {}

  // The asymptote flag after the regression and plausibility tests of the
  // step whose window starts at j.
  bool Step(bool asyPrev, int64_t j, double eventMin, double baseLevel) {
    if (j + s_.A > last_) return Full(asyPrev, j, eventMin, baseLevel);  // the window is cut at the end
    MoveTo(j);
    if (run_ >= n_) return Constant(asyPrev, j, eventMin, baseLevel);
    const Tri implausible = MeanTest(eventMin, baseLevel);
    if (implausible == Tri::True) return false;
    const Tri fits = asyPrev ? Tri::True : FitTest();
    if (fits == Tri::False) return false;
    if (fits == Tri::True && implausible == Tri::False) return true;
    return Full(asyPrev, j, eventMin, baseLevel);
  }

 private:
  static constexpr double u = std::numeric_limits<double>::epsilon() / 2;

  bool Full(bool asyPrev, int64_t j, double eventMin, double baseLevel) {
    double mean = 0.0, slope = 0.0, intercept = 0.0, corr = 0.0;
    const int64_t b = std::min(j + s_.A, last_);
    RangeRegression(s_.slot, static_cast<int32_t>(j), static_cast<int32_t>(b), s_.dt, mean, slope, intercept,
                    corr);
    return AsymptoteDecision(asyPrev, mean, slope, corr, asySlope_, eventMin, baseLevel);
  }

  bool Constant(bool asyPrev, int64_t j, double eventMin, double baseLevel) {
    if (!cacheValid_ || cacheBits_ != headBits_) {
      double intercept = 0.0;
      RangeRegression(s_.slot, static_cast<int32_t>(j), static_cast<int32_t>(j + s_.A), s_.dt, cacheMean_,
                      cacheSlope_, intercept, cacheCorr_);
      cacheValid_ = true;
      cacheBits_ = headBits_;
    }
    return AsymptoteDecision(asyPrev, cacheMean_, cacheSlope_, cacheCorr_, asySlope_, eventMin, baseLevel);
  }

  void MoveTo(int64_t j) {
    if (valid_ && j > first_ && j - first_ <= n_ / 2 && first_ - refreshedAt_ < 4 * n_) {
      while (first_ < j) Slide();
    } else if (!valid_ || j != first_) {
      Init(j);
    }
  }

  void Init(int64_t j) {
    sy_ = syy_ = sky_ = sa_ = 0.0;
    run_ = 0;
    for (int64_t k = 0; k < n_; ++k) {
      const double y = head_(j + k);
      sy_ += y;
      syy_ += y * y;
      sky_ += static_cast<double>(k + 1) * y;
      sa_ += std::fabs(y);
      const uint64_t bits = std::bit_cast<uint64_t>(y);
      run_ = (k > 0 && bits == headBits_) ? run_ + 1 : 1;
      headBits_ = bits;
    }
    const double g = 1.02 * (static_cast<double>(n_) + 2) * u;
    esy_ = g * sa_;
    esa_ = g * sa_;
    esyy_ = g * syy_;
    esky_ = g * static_cast<double>(n_) * sa_;
    first_ = j;
    refreshedAt_ = j;
    valid_ = true;
  }

  void Slide() {
    const double out = trailing_(first_);
    const double in = head_(first_ + n_);
    const double nd = static_cast<double>(n_);
    // The weighted sum first, from the old plain sum.
    const double t1 = sky_ - sy_;
    const double t2 = nd * in;
    sky_ = t1 + t2;
    esky_ += esy_ + u * (std::fabs(t1) + std::fabs(t2) + std::fabs(sky_));
    const double q = sy_ - out;
    sy_ = q + in;
    esy_ += u * (std::fabs(q) + std::fabs(sy_));
    const double o2 = out * out, i2 = in * in;
    const double w = syy_ - o2;
    syy_ = w + i2;
    esyy_ += u * (o2 + i2 + std::fabs(w) + std::fabs(syy_));
    const double a = sa_ - std::fabs(out);
    sa_ = a + std::fabs(in);
    esa_ += u * (std::fabs(a) + std::fabs(sa_));
    const uint64_t bits = std::bit_cast<uint64_t>(in);
    run_ = bits == headBits_ ? run_ + 1 : 1;
    headBits_ = bits;
    ++first_;
  }

  // Error bound factor of the full computation: its sums over n terms and the
  // few operations after them, with room to spare.
  double FullFactor() const { return 8 * (static_cast<double>(n_) + 32) * u; }

  // Is the window's mean implausible (2 |EventMin - m| < |EventMin - BaseLevel|)?
  Tri MeanTest(double eventMin, double baseLevel) const {
    const double nd = static_cast<double>(n_);
    const double rhs = std::fabs(eventMin - baseLevel);
    const double m = sy_ / nd;
    const double em = esy_ / nd + FullFactor() * (sa_ + esa_) / nd + 2 * u * std::fabs(m);
    const double pad = 2 * u * (std::fabs(eventMin) + std::fabs(m) + em);
    const double dLo = eventMin - (m + em) - pad;
    const double dHi = eventMin - (m - em) + pad;
    const double absLo = dLo > 0 ? dLo : (dHi < 0 ? -dHi : 0.0);
    const double absHi = std::max(std::fabs(dLo), std::fabs(dHi));
    const double lhsLo = 2 * absLo * (1 - 4 * u);
    const double lhsHi = 2 * absHi * (1 + 4 * u);
    if (lhsHi < rhs) return Tri::True;
    if (lhsLo >= rhs) return Tri::False;
    return Tri::Unknown;
  }

  // slope < AsySlope and slope >= 0 and correlation > 0.1?
  Tri FitTest() const {
    const double nd = static_cast<double>(n_);
    const double h = (nd + 1) / 2;
    const double dt = s_.dt;
    const double g = FullFactor();
    const double ma = sa_ + esa_;
    const double mq = syy_ + esyy_;
    const double cxy = dt * (sky_ - h * sy_);
    const double ecxy = dt * (esky_ + h * esy_) + 4 * u * dt * (std::fabs(sky_) + h * std::fabs(sy_)) +
                        g * dt * (nd + h) * ma;
    const double cxx = dt * dt * (nd * (nd * nd - 1) / 12);
    const double cyy = syy_ - sy_ * sy_ / nd;
    const double ecyy =
        esyy_ + (2 * std::fabs(sy_) * esy_ + esy_ * esy_) / nd + 4 * u * (syy_ + sy_ * sy_ / nd) + g * 2 * mq;
    const double lo = cxy - ecxy, hi = cxy + ecxy;
    const double cxxLo = cxx * (1 - g), cxxHi = cxx * (1 + g);
    if (!(cxxLo > 0)) return Tri::Unknown;

    const Tri nonNegative = lo >= 0 ? Tri::True : (hi < 0 ? Tri::False : Tri::Unknown);

    double sHi = hi >= 0 ? hi / cxxLo : hi / cxxHi;
    double sLo = lo >= 0 ? lo / cxxHi : lo / cxxLo;
    sHi += 4 * u * std::fabs(sHi) + std::numeric_limits<double>::denorm_min();
    sLo -= 4 * u * std::fabs(sLo) + std::numeric_limits<double>::denorm_min();
    const Tri below = sHi < asySlope_ ? Tri::True : (sLo >= asySlope_ ? Tri::False : Tri::Unknown);

    Tri correlated = Tri::Unknown;
    const double cyyLo = cyy - ecyy, cyyHi = cyy + ecyy;
    if (hi <= 0 || cyyHi <= 0) {
      correlated = Tri::False;  // correlation 0 or below
    } else if (cyyLo > 0) {
      double rHi = hi / std::sqrt(cxxLo * cyyLo);
      double rLo = lo >= 0 ? lo / std::sqrt(cxxHi * cyyHi) : lo / std::sqrt(cxxLo * cyyLo);
      rHi += 8 * u * std::fabs(rHi);
      rLo -= 8 * u * std::fabs(rLo);
      if (rLo > 0.1)
        correlated = Tri::True;
      else if (rHi <= 0.1)
        correlated = Tri::False;
    }
    return And3(below, nonNegative, correlated);
  }

  const TempSearch& s_;
  ShownValueReader& trailing_;
  ShownValueReader head_;
  const int64_t last_;
  const int64_t n_;
  const double asySlope_;

  bool valid_ = false;
  int64_t first_ = 0;
  int64_t refreshedAt_ = 0;
  double sy_ = 0.0, syy_ = 0.0, sky_ = 0.0, sa_ = 0.0;
  double esy_ = 0.0, esyy_ = 0.0, esky_ = 0.0, esa_ = 0.0;
  int64_t run_ = 0;  // equal values ending at the window's last sample
  uint64_t headBits_ = 0;

  bool cacheValid_ = false;
  uint64_t cacheBits_ = 0;
  double cacheMean_ = 0.0, cacheSlope_ = 0.0, cacheCorr_ = 0.0;
};

// value serves the running index, ahead the look-ahead of 30 seconds.
int32_t EndSearch(const TempSearch& s, ShownValueReader& value, ShownValueReader& ahead, int32_t onset,
                  int32_t asyPoints, double preOnset, double asySlope) {
  TTempResult& res = TempResult;
  res.EventMin = preOnset;
  if (asyPoints <= 0) return onset;
  onset = std::max(onset, s.first);
  TempSearch search = s;
  search.A = asyPoints;
  const int64_t last = int64_t{s.D} - 1;
  const int64_t stop = int64_t{s.D} - asyPoints;

  // Down to the minimum: until the samples 1, 3, 5 and 7 after the tested
  // one all lie above it.
  int64_t j = onset;
  double v = 0.0;
  bool rising = false;
  do {
    v = value(j);
    if (v < res.EventMin) {
      res.EventMin = v;
      res.MinIndex = static_cast<int32_t>(j);
    }
    ++j;
    rising = value(j) > v && value(j + 2) > v && value(j + 4) > v && value(j + 6) > v;
  } while (!rising && j < s.D);

  const int32_t method = s.parms.DetEndMethod;
  // The asymptote can only end an event when some slope s satisfies
  // 0 <= s < AsySlope; with the level ending it at the same step it does not count.
  const bool asymptoteMatters = method >= 1 && method <= 3 && asySlope > 0;
  AsymptoteFit fit(search, value, asySlope);
  const double wDrop = s.W * s.e;
  bool asy = false;
  bool done = false;
  do {
    ++j;
    const double prev = v;
    v = value(j);
    if (j <= last && v < res.EventMin) {
      res.EventMin = v;
      res.MinIndex = static_cast<int32_t>(j);
    }
    const bool level = (v - res.EventMin) >= s.parms.Level * (preOnset - res.EventMin);
    if (asymptoteMatters && !(method == 3 && level)) asy = fit.Step(asy, j, res.EventMin, res.BaseLevel);
    switch (method) {
      case 0: done = level; break;
      case 1: done = asy; break;
      case 2: done = level && asy; break;
      case 3: done = level || asy; break;
      default: done = rising; break;
    }
    // A second event once more than 80 % of the drop is regained.
    const double d1 = prev - v;
    const double d30 = prev - ahead(j + s.W);
    if (d1 >= s.e && d30 >= wDrop &&
        std::fabs(res.EventMin - prev) > 0.8 * std::fabs(res.EventMin - res.BaseLevel)) {
      --j;
      done = true;
    }
  } while (!done && j < stop);
  return static_cast<int32_t>(std::min(j, last));
}

}  // namespace

void TempParmsDefaults() {
  TTempParms& p = TempParms;
  const TTempParms d;
  p.AsyMin = d.AsyMin;
  p.AsySlope = d.AsySlope;
  p.Gradient = d.Gradient;
  p.SEDrop = d.SEDrop;
  p.Level = d.Level;
  p.DetEndMethod = d.DetEndMethod;
  p.EventHandle = d.EventHandle;
  p.WndPnts = d.WndPnts;
  p.ShowResults = d.ShowResults;
  p.DrawAsymptote = d.DrawAsymptote;
  p.AppendResults = d.AppendResults;
}

void ClearTempResultFlags() {
  TempResult.EventDone = false;
  TempResult.SpareWord = 0;
  TempResult.MinIndex = 0;
}

TempSearch MakeTempSearch(int32_t slot, const TTempParms& parms) {
  TempSearch q;
  q.slot = slot;
  q.parms = parms;
  const FDRType& r = SlotRecs[slot];
  const StoredSpan stored = StoredRange(slot);
  q.first = stored.first;
  q.D = stored.last + 1;
  if (r.SampRate > 0) {
    const double interval = r.SampRate / 1000.0;
    q.dt = interval;
    q.e = r.SampRate * parms.Gradient / 1000;
    q.A = AsyPointsFor(parms.AsyMin, r.SampRate);
    q.W = Trunc(30 / interval);
  }
  return q;
}

int32_t AsyPointsFor(int32_t asyMin, int32_t sampRate) {
  if (sampRate <= 0) return 0;
  return Round(asyMin * 60.0 / (sampRate / 1000.0));
}

std::string TempParmsRefusal(const TTempParms& p, int32_t sampRate) {
  // An asymptote of no samples ends every event at its onset, so the next
  // search stands on it again.
  if (p.AsyMin < 1) return kAsyLengthMin;
  if (sampRate > 0 && AsyPointsFor(p.AsyMin, sampRate) < 1) return kAsyLengthShort;
  // Without a drop to look for every sample would start an event.
  if (!(p.Gradient > 0)) return kGradientMin;
  if (!(p.Level > 0 && p.Level <= 1)) return kLevelRange;
  // A window of no length lays the view borders across each other.
  if (p.WndPnts < 1) return kWindowSizeMin;
  return {};
}

int32_t FindTempEventEnd(const TempSearch& search, int32_t onset, int32_t asyPoints, double preOnset,
                         double asySlope) {
  if (search.D <= search.first) return onset;
  ShownValueReader value(search.slot, int64_t{search.D} - 1);
  ShownValueReader ahead(search.slot, int64_t{search.D} - 1);
  return EndSearch(search, value, ahead, onset, asyPoints, preOnset, asySlope);
}

void FindNextTempEvent(int32_t slot, bool& found, bool& viewMoved, TTempParms parms) {
  found = false;
  viewMoved = false;
  if (slot != AnalysisSlot) return;
  const std::string refusal = TempParmsRefusal(parms, SlotRecs[slot].SampRate);
  if (!refusal.empty()) {
    ui().ShowMessage(refusal);
    return;
  }
  const TempSearch s = MakeTempSearch(slot, parms);
  if (s.dt <= 0 || s.D <= s.first) {
    ReportNoEvent();
    return;
  }

  TempResult.EventDone = false;
  ViewTimesToIndices(slot, true);
  const int64_t last = int64_t{s.D} - 1;
  const int64_t f5 = ViewIndices[vtF5];
  // The first sample tested is the one at F5: a drop that reaches F5 may
  // still be the start of an event.
  const int64_t from = std::max<int64_t>(f5 - 1, s.first);
  if (from >= last) {
    ReportNoEvent();
    return;
  }

  // The first sample that drops by e and is followed by a drop of W * e over
  // the next 30 seconds.
  ShownValueReader value(slot, last);
  ShownValueReader ahead(slot, last);
  const double wDrop = s.W * s.e;
  int64_t i = from;
  double v = value(i);
  double prev = v;
  bool hit = false;
  do {
    ++i;
    prev = v;
    v = value(i);
    const double d1 = prev - v;
    const double d30 = prev - ahead(i + s.W);
    if (d1 >= s.e && d30 >= wDrop) {
      hit = true;
      break;
    }
  } while (i < last);
  if (!hit) {
    ReportNoEvent();
    return;
  }

  // Back to the start of the steep fall, however far before F5 it began.
  while (i > s.first && value(i - 1) - value(i) > 0.8 * s.e) --i;

  // The end search sets the level, the minimum and where it lies; an event
  // found again must leave them as they were.
  const TTempResult before = TempResult;
  TempResult.BaseLevel = value(i);
  const int32_t onset = static_cast<int32_t>(i);
  const int32_t end = EndSearch(s, value, ahead, onset, s.A, prev, parms.AsySlope);
  // An event that does not end after F5 is the one that ended there, not a
  // further one.
  if (end <= f5) {
    TempResult = before;
    TempResult.EventDone = false;
    ReportNoEvent();
    return;
  }
  ViewIndices[vtF4] = onset;
  ViewIndices[vtF5] = end;
  if (ViewIndices[vtF5] > ViewIndices[vtF2] || ViewIndices[vtF5] < ViewIndices[vtF1]) {
    viewMoved = true;
    CentreOnCursors(TimeToIndex(slot, parms.WndPnts * 60.0 * 1000.0), s.D);
  }
  IndicesToViewTimes(slot);
  found = true;
  // Cleared again at once, on purpose: the program has always done so, and
  // every caller redraws from the view times whatever the flag says.
  viewMoved = false;
}

uint16_t CollectRecoveryPoints(int32_t start, uint16_t& count) {
  const int32_t slot = AnalysisSlot;
  const FDRType& r = SlotRecs[slot];
  ViewTimesToIndices(slot, true);
  const double t = r.SampRate * TempParms.SEDrop / 1000;
  count = 0;
  TempMarks.clear();
  bool armed = true;
  const StoredSpan stored = StoredRange(slot);
  if (stored.empty()) return count;
  const int64_t last = WalkEnd(slot, ViewIndices[vtF5]);
  ShownValueReader value(slot, stored.last);
  const int32_t first = WalkStart(slot, start);
  double y = value(first);
  for (int64_t k = int64_t{first} + 1; k <= last && count < kMaxMarks; ++k) {
    const double yp = y;
    y = value(k);
    if (yp - y > t && armed && y <= TempResult.BaseLevel) {
      TempMarks.push_back({static_cast<int32_t>(k), y});
      ++count;
      armed = false;
    }
    if (y > yp && !armed) armed = true;
  }
  return count;
}

double TempEventIntegral(double& minimum, bool setLevel) {
  const int32_t slot = AnalysisSlot;
  const FDRType& r = SlotRecs[slot];
  ViewTimesToIndices(slot, true);
  double sum = 0.0;
  minimum = 1.0e31;
  const StoredSpan stored = StoredRange(slot);
  if (stored.empty()) return 0.0;
  ShownValueReader value(slot, stored.last);
  // A section that begins in the leading pad begins at the first stored
  // sample: the pad is no temperature.
  const int32_t first = WalkStart(slot, ViewIndices[vtF4]);
  if (setLevel) TempResult.BaseLevel = value(first);
  const double base = TempResult.BaseLevel;
  const int64_t end = WalkEnd(slot, ViewIndices[vtF5]);
  for (int64_t k = first; k <= end; ++k) {
    const double y = value(k);
    if (y <= base) sum += base - y;
    if (y < minimum) minimum = y;
  }
  return sum / 60000 * r.SampRate;
}

void StoreTempEvent(bool setLevel) {
  ViewTimesToIndices(AnalysisSlot, true);
  uint16_t count = 0;
  // A minimum found for another event lies before this one's F4: the marks
  // come from the analysed section only.
  CollectRecoveryPoints(std::max(TempResult.MinIndex, ViewIndices[vtF4]), count);
  TempResult.Integral = TempEventIntegral(TempResult.EventMin, setLevel);
  TempResult.MarkCount = count;
  TempResult.EventStart = ViewTimes[vtF4];
  TempResult.EventEnd = ViewTimes[vtF5];
  TempResult.EventDone = true;
}

bool TempAnalyseSlot(int32_t slot, bool setLevel) {
  if (!ValidSlot(slot)) return false;
  ViewTimesToIndices(slot, true);
  const bool stored = slot == AnalysisSlot && SlotPresent[AnalysisSlot];
  if (stored) StoreTempEvent(setLevel);
  TempEventDone();
  return stored;
}

void SetTempResultHook(TempResultHook hook) { resultHook = std::move(hook); }

void TempEventDone() {
  if (TempResult.EventDone && resultHook) resultHook(TempResult.Integral);
}

void WriteTempResult() {
  if (!TempResult.EventDone || !ValidSlot(AnalysisSlot)) return;
  const TTempResult& r = TempResult;
  const std::string line = TempResultLine(r.EventStart, r.EventEnd, r.Integral, r.EventMin, r.BaseLevel,
                                          SlotRecs[AnalysisSlot].Caption);
  // Overwrite replaces what the file held before this series of events, not
  // the lines written since.
  if (ExportTempResult(NameOutFile[AnalysisSlot], !TempParms.AppendResults, line) == kExportWritten)
    TempParms.AppendResults = true;
}

}  // namespace qn
