#include "graph/core/QNGrWnd.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {
namespace {

// ln 10 as the tick rule takes it: a little above the true value, so an
// exact power of ten lands just below its whole exponent.
constexpr double kLn10 = 2.302585093;
// A range yields a few dozen ticks at most; this only stops a range whose
// step is lost against its values (v + step == v).
constexpr int kMaxTicks = 1000;
// Windows longer than this pass over samples that repeat both the last
// drawn column and scaled value.
constexpr double kLongWindowMs = 6000.0;

int32_t Sat32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

int32_t PaneWidth(int32_t slot) { return PaneRects[slot].Right - PaneRects[slot].Left; }
int32_t PaneHeight(int32_t slot) { return PaneRects[slot].Bottom - PaneRects[slot].Top; }

// The first tick: the first multiple of step above lo for lo >= 0, at or
// above lo for lo < 0. False when the multiple's index leaves 64 bits.
bool FirstTick(double lo, double step, double& v) {
  const double q = lo / step;
  if (!std::isfinite(q) || std::fabs(q) >= 4.0e18) return false;
  int64_t t = static_cast<int64_t>(std::trunc(q));
  if (lo >= 0) t = t + 1;
  v = static_cast<double>(t) * step;
  return true;
}

// A fixed-width label: the padding blanks become pixels, so the number ends
// where a field of that many digits ends.
void DrawLabel(Canvas& c, int64_t x, int64_t y, const std::string& text) {
  const size_t b = text.find_first_not_of(' ');
  const std::string number = b == std::string::npos ? std::string() : text.substr(b);
  const int field = c.TextWidth(std::string(text.size(), '0'));
  const int width = c.TextWidth(number);
  c.TextOut(Sat32(x + std::max(0, field - width)), Sat32(y), number);
}

// ---- Curve styles ----------------------------------------------------------

enum class Shape { None, Path, Bar, Dot, Point };

struct CurveStyle {
  Shape shape = Shape::None;
  bool turned = false;    // time runs down the image, values across (6..9)
  bool inverted = false;  // values grow downwards (-1..-4)
  bool mirrored = false;  // 7: turned and mirrored, value coordinate unclamped
};

CurveStyle StyleOf(int32_t grRepr) {
  switch (grRepr) {
    case 0:
    case 1: return {Shape::Path, false, false, false};
    case 2: return {Shape::Bar, false, false, false};
    case 3: return {Shape::Dot, false, false, false};
    case 4: return {Shape::Point, false, false, false};
    case -1: return {Shape::Path, false, true, false};
    case -2: return {Shape::Bar, false, true, false};
    case -3: return {Shape::Dot, false, true, false};
    case -4: return {Shape::Point, false, true, false};
    case 6: return {Shape::Path, true, false, false};
    case 7: return {Shape::Path, true, false, true};
    case 8:
    case 9: return {Shape::Bar, true, false, false};
    default: return {};
  }
}

// Values to their pixel coordinate: scaled s = Round(v * ys), then
// H - (s - off) on a normal axis, s - off on an inverted one, each rounding
// taken on its own.
struct ValueMap {
  double ys = 0.0;
  int32_t off = 0;
  int32_t h = 0;
  CurveStyle style;

  int32_t Scaled(double v) const { return Round(v * ys); }
  int32_t Coord(int32_t s) const {
    const int64_t d = static_cast<int64_t>(s) - off;
    if (style.mirrored) return Sat32(d);
    if (style.inverted) return ClampPixel(Sat32(d));
    return ClampPixel(Sat32(static_cast<int64_t>(h) - d));
  }
};

// Ellipse in the box x - r .. x + r, y - r .. y + r (right and bottom
// excluded); a box wholly off the canvas changes nothing and is skipped, so
// its corners never overflow.
void EllipseAround(Canvas& c, int32_t x, int32_t y, int32_t r) {
  const int64_t l = int64_t(x) - r, t = int64_t(y) - r, rr = int64_t(x) + r, b = int64_t(y) + r;
  if (rr <= 0 || b <= 0 || l >= c.Width() || t >= c.Height()) return;
  c.Ellipse(static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr), static_cast<int>(b));
}

// One sample of a curve at time coordinate x and value coordinate y; the
// section preview draws dots and points a size smaller.
void DrawStylePoint(Canvas& c, const CurveStyle& st, int32_t base, int32_t x, int32_t y, bool preview) {
  switch (st.shape) {
    case Shape::Path:
      if (st.turned)
        c.LineTo(y, x);
      else
        c.LineTo(x, y);
      break;
    case Shape::Bar:
      if (st.turned) {
        c.MoveTo(base, x);
        c.LineTo(y, x);
      } else {
        c.MoveTo(x, base);
        c.LineTo(x, y);
      }
      break;
    case Shape::Dot:
      if (preview) {
        // A point of no size: the one pixel it stands on.
        if (x >= 0 && y >= 0 && x < c.Width() && y < c.Height()) {
          c.MoveTo(x, y);
          c.LineTo(x + 1, y);
        }
      } else {
        EllipseAround(c, x, y, 1);
      }
      break;
    case Shape::Point: EllipseAround(c, x, y, preview ? 1 : 2); break;
    case Shape::None: break;
  }
}

// ---- Column reduction of the channel curve -----------------------------------
//
// Samples arrive in index order with their column x (non-decreasing) and
// value coordinate y. Within one column a solid copy-mode path covers
// exactly the rows lo..hi, except the last point's row when no stroke of the
// column leaves or crosses it; bars cover the longest bar each way; dots and
// points end up as their distinct rows drawn in the order of their last
// occurrence. So each column is kept as a summary and drawn when the column
// changes, with the same pixels as drawing every sample.

__attribute__((target_clones("avx2", "default"))) void MinMaxRaw(const uint16_t* p, int32_t n, uint16_t& mn,
                                                                 uint16_t& mx) {
  uint16_t a = 0xFFFF, b = 0;
  for (int32_t k = 0; k < n; ++k) {
    a = std::min(a, p[k]);
    b = std::max(b, p[k]);
  }
  mn = a;
  mx = b;
}

// Summary of consecutive path points on one column.
struct Span {
  int32_t first, last, lo, hi;
  bool lastCovered;  // some stroke of the span covers the last point's row
};

Span PointSpan(int32_t y) { return {y, y, y, y, false}; }

// a followed by b: the strokes of a, the stroke from a.last to b.first, the
// strokes of b.
void Append(Span& a, const Span& b) {
  const int32_t y = b.last;
  bool covered = b.lastCovered;
  if (!covered) {
    const bool inA = a.lo <= y && y <= a.hi && !(y == a.last && !a.lastCovered);
    bool inJoin = false;
    if (a.last < b.first) inJoin = y >= a.last && y < b.first;
    if (a.last > b.first) inJoin = y <= a.last && y > b.first;
    covered = inA || inJoin;
  }
  a.last = y;
  a.lo = std::min(a.lo, b.lo);
  a.hi = std::max(a.hi, b.hi);
  a.lastCovered = covered;
}

class CurvePlotter {
 public:
  // reduce: a solid pen, so a path column may be summarised.
  CurvePlotter(Canvas& c, const CurveStyle& st, int32_t base, bool reduce)
      : c_(c), st_(st), base_(base), reduce_(reduce || st.shape != Shape::Path) {
    if (st_.shape == Shape::Dot || st_.shape == Shape::Point) {
      rowBase_ = -2;
      lastSeen_.assign(static_cast<size_t>(c.Height()) + 5, -1);
      TakeEllipsePattern();
    }
  }
  ~CurvePlotter() { Flush(); }

  bool Reduces() const { return reduce_; }

  // One drawn sample.
  void Point(int32_t x, int32_t y) {
    if (!reduce_) {
      // Every point that moves the pen; a zero-length stroke draws nothing.
      if (!open_ || x != x_ || y != span_.last) Draw(x, y);
      open_ = true;
      x_ = x;
      span_.last = y;
      return;
    }
    if (!open_ || x != x_) {
      Flush();
      Open(x);
      if (st_.shape == Shape::Path || st_.shape == Shape::Bar) {
        span_ = PointSpan(y);
        return;
      }
    }
    switch (st_.shape) {
      case Shape::Path:
        if (y != span_.last) {
          span_.lastCovered = span_.lo <= y && y <= span_.hi;
          span_.lo = std::min(span_.lo, y);
          span_.hi = std::max(span_.hi, y);
          span_.last = y;
        }
        break;
      case Shape::Bar:
        span_.lo = std::min(span_.lo, y);
        span_.hi = std::max(span_.hi, y);
        break;
      case Shape::Dot:
      case Shape::Point: Mark(y); break;
      case Shape::None: break;
    }
  }

  // Consecutive samples on column x, summarised (paths and bars).
  void Column(int32_t x, const Span& s) {
    if (!open_ || x != x_) {
      Flush();
      Open(x);
      span_ = s;
      return;
    }
    if (st_.shape == Shape::Path) {
      Append(span_, s);
    } else {
      span_.lo = std::min(span_.lo, s.lo);
      span_.hi = std::max(span_.hi, s.hi);
    }
  }

  // Dots and points of raw samples on column x through the coordinate table.
  // Walked backwards: the first sight of a row is its last occurrence. With a
  // monotone table the walk ends once every row of the run's range is seen.
  void MarkRaws(int32_t x, const uint16_t* q, int32_t m, const int32_t* lut, bool monotone) {
    if (!open_ || x != x_) {
      Flush();
      Open(x);
    }
    int64_t want = std::numeric_limits<int64_t>::max();
    if (monotone) {
      uint16_t mn, mx;
      MinMaxRaw(q, m, mn, mx);
      const int64_t lo = std::max<int64_t>(std::min(lut[mn], lut[mx]), rowBase_);
      const int64_t hi =
          std::min<int64_t>(std::max(lut[mn], lut[mx]), rowBase_ + int64_t(lastSeen_.size()) - 1);
      want = hi >= lo ? hi - lo + 1 : 0;
    }
    const int64_t base = seq_;
    int64_t found = 0;
    for (int32_t j = m - 1; j >= 0 && found < want; --j) {
      if (j < m - 1 && q[j] == q[j + 1]) continue;
      const int32_t y = lut[q[j]];
      const int64_t k = int64_t(y) - rowBase_;
      if (k < 0 || k >= static_cast<int64_t>(lastSeen_.size())) continue;
      int64_t& seen = lastSeen_[static_cast<size_t>(k)];
      if (seen >= base) continue;  // a later sample of this run had the row
      if (seen < columnStart_) touched_.push_back(y);
      seen = base + j;
      ++found;
    }
    seq_ = base + m;
  }

  void Flush() {
    if (!open_ || !reduce_) return;
    open_ = false;
    switch (st_.shape) {
      case Shape::Path: FlushPath(); break;
      case Shape::Bar:
        Draw(x_, span_.lo);
        if (span_.hi != span_.lo) Draw(x_, span_.hi);
        break;
      case Shape::Dot:
      case Shape::Point:
        std::sort(touched_.begin(), touched_.end(),
                  [&](int32_t a, int32_t b) { return lastSeen_[a - rowBase_] < lastSeen_[b - rowBase_]; });
        for (int32_t y : touched_) Stamp(x_, y);
        touched_.clear();
        break;
      case Shape::None: break;
    }
  }

 private:
  void Open(int32_t x) {
    open_ = true;
    x_ = x;
    columnStart_ = seq_;
  }

  void Mark(int32_t y) {
    // Dots off the rows -2 .. height + 2 reach no pixel.
    const int64_t k = int64_t(y) - rowBase_;
    if (k < 0 || k >= static_cast<int64_t>(lastSeen_.size())) return;
    int64_t& seen = lastSeen_[static_cast<size_t>(k)];
    if (seen < columnStart_) touched_.push_back(y);
    seen = seq_++;
  }

  void Draw(int32_t x, int32_t y) { DrawStylePoint(c_, st_, base_, x, y, false); }

  // The pixels one dot or point sets, taken from the canvas's own ellipse on
  // a scratch canvas: in copy mode the last ellipse over a pixel decides it,
  // so the ellipses of a column can be laid down as these patterns.
  void TakeEllipsePattern() {
    constexpr int kSize = 9, kCentre = 4;
    constexpr TColor kPen = 0x0000FF, kFill = 0x00FF00, kNone = 0xFF0000;
    Canvas scratch(kSize, kSize, kNone);
    scratch.pen = c_.pen;
    scratch.pen.color = kPen;
    scratch.pen.mode = PenMode::Copy;
    scratch.brush = c_.brush;
    scratch.brush.color = kFill;
    EllipseAround(scratch, kCentre, kCentre, st_.shape == Shape::Dot ? 1 : 2);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const TColor p = scratch.GetPixel(x, y);
        if (p == kPen) pattern_.push_back({x - kCentre, y - kCentre, ColorToPixel(c_.pen.color)});
        if (p == kFill) pattern_.push_back({x - kCentre, y - kCentre, ColorToPixel(c_.brush.color)});
      }
  }

  void Stamp(int32_t x, int32_t y) {
    uint32_t* bits = c_.Bits();
    const int64_t w = c_.Width(), h = c_.Height();
    for (const PatternPixel& p : pattern_) {
      const int64_t px = int64_t(x) + p.dx, py = int64_t(y) + p.dy;
      if (px >= 0 && py >= 0 && px < w && py < h) bits[py * w + px] = p.pixel;
    }
  }

  void FlushPath() {
    const Span& s = span_;
    Draw(x_, s.first);
    if (s.lo == s.hi) return;
    const int32_t y = s.last;
    if (y > s.lo && y < s.hi) {
      Draw(x_, s.lo);
      Draw(x_, s.hi);
      Draw(x_, y);
    } else if (y == s.lo) {
      if (s.lastCovered) Draw(x_, s.lo);
      Draw(x_, s.hi);
      Draw(x_, s.lo);
    } else {
      if (s.lastCovered) Draw(x_, s.hi);
      Draw(x_, s.lo);
      Draw(x_, s.hi);
    }
  }

  Canvas& c_;
  CurveStyle st_;
  int32_t base_;
  bool reduce_;
  bool open_ = false;
  int32_t x_ = 0;
  Span span_{0, 0, 0, 0, false};
  // Dots and points: per row of the canvas, the sequence number of its last
  // occurrence; the rows met on the open column.
  int32_t rowBase_ = 0;
  std::vector<int64_t> lastSeen_;
  std::vector<int32_t> touched_;
  struct PatternPixel {
    int dx, dy;
    uint32_t pixel;
  };
  std::vector<PatternPixel> pattern_;
  int64_t seq_ = 0;
  int64_t columnStart_ = 0;
};

// ---- Raw-sample walk -------------------------------------------------------

// Path summary of raw samples through a coordinate table that is monotone
// in the raw value, so the extremes of the raw values give the extremes of
// the coordinates.
Span SpanOfRaws(const uint16_t* p, int32_t n, const int32_t* lut) {
  uint16_t mn, mx;
  MinMaxRaw(p, n, mn, mx);
  const int32_t a = lut[mn], b = lut[mx];
  Span s{lut[p[0]], lut[p[n - 1]], std::min(a, b), std::max(a, b), false};
  const int32_t y = s.last;
  if (s.lo == s.hi) return s;
  if (y > s.lo && y < s.hi) {
    s.lastCovered = true;
    return s;
  }
  // The last row is an extreme: covered when it also occurs before the final
  // run of that row.
  int32_t k = n - 1;
  while (k > 0 && (p[k - 1] == p[n - 1] || lut[p[k - 1]] == y)) --k;
  MinMaxRaw(p, k, mn, mx);
  const int32_t pa = lut[mn], pb = lut[mx];
  s.lastCovered = y >= std::min(pa, pb) && y <= std::max(pa, pb);
  return s;
}

Span BarsOfRaws(const uint16_t* p, int32_t n, const int32_t* lut) {
  uint16_t mn, mx;
  MinMaxRaw(p, n, mn, mx);
  const int32_t a = lut[mn], b = lut[mx];
  return {a, b, std::min(a, b), std::max(a, b), false};
}

// The curve's time axis: the column of sample i.
struct TimeMap {
  double r, t1, xs;
  int32_t Column(int64_t i) const { return Trunc((static_cast<double>(i) * r - t1) * xs); }
  // First index after i in i .. end - 1 whose column differs from i's; end
  // when none does. Columns never decrease with the index.
  int64_t ColumnEnd(int64_t i, int64_t end) const {
    const int32_t x = Column(i);
    int64_t inside = i, step = 1;
    int64_t probe = i + 1;
    while (probe < end && Column(probe) == x) {
      inside = probe;
      step *= 2;
      probe = i + step;
    }
    int64_t outside = std::min(probe, end);
    while (outside - inside > 1) {
      const int64_t mid = inside + (outside - inside) / 2;
      if (Column(mid) == x)
        inside = mid;
      else
        outside = mid;
    }
    return outside;
  }
};

// Draws indices from .. to of a plain linear slot straight from its pages
// through the table of raw value -> coordinate.
void WalkRaws(int32_t slot, int64_t from, int64_t to, const TimeMap& tm, const int32_t* lut, bool monotone,
              CurvePlotter& plot, Shape shape) {
  auto run = [&](int64_t first, const uint16_t* p, int64_t n) {
    const int64_t end = first + n;
    for (int64_t i = first; i < end;) {
      const int64_t e = tm.ColumnEnd(i, end);
      const int32_t x = tm.Column(i);
      const uint16_t* q = p + (i - first);
      const int32_t m = static_cast<int32_t>(e - i);
      if (shape == Shape::Path && monotone && plot.Reduces()) {
        plot.Column(x, SpanOfRaws(q, m, lut));
      } else if (shape == Shape::Bar && monotone) {
        plot.Column(x, BarsOfRaws(q, m, lut));
      } else if (shape == Shape::Dot || shape == Shape::Point) {
        plot.MarkRaws(x, q, m, lut, monotone);
      } else {
        for (int32_t k = 0; k < m; ++k) plot.Point(x, lut[q[k]]);
      }
      i = e;
    }
  };
  // The leading pad reads raw 0.
  const int64_t pad = SlotRecs[slot].CorrSmpDelay;
  if (from < pad) {
    static const std::vector<uint16_t> zeros(kPageSamples, 0);
    const int64_t padEnd = std::min(to + 1, pad);
    for (int64_t i = from; i < padEnd; i += kPageSamples)
      run(i, zeros.data(), std::min<int64_t>(kPageSamples, padEnd - i));
    from = padEnd;
  }
  if (from > to) return;
  // Pages that were never allocated read as errors and are passed over.
  ForEachStoredRun(slot, static_cast<int32_t>(from), static_cast<int32_t>(to + 1),
                   [&](int32_t first, const uint16_t* p, int32_t n) { run(first, p, n); });
}

// Draws indices from .. to through the value reader, one sample at a time
// into the plotter. False when a sample lies outside the recording.
bool WalkValues(int32_t slot, int64_t from, int64_t to, const TimeMap& tm, const ValueMap& vm,
                CurvePlotter& plot) {
  constexpr int32_t kChunk = 2048;
  double v[kChunk];
  int32_t err[kChunk];
  for (int64_t i = from; i <= to; i += kChunk) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, to - i + 1));
    SampleValues(slot, static_cast<int32_t>(i), n, v, err);
    for (int32_t k = 0; k < n; ++k) {
      if (err[k] == -2) return false;
      if (err[k] != 0) continue;
      plot.Point(tm.Column(i + k), vm.Coord(vm.Scaled(v[k])));
    }
  }
  return true;
}

// Restores the canvas's brush on every way out.
class BrushGuard {
 public:
  explicit BrushGuard(Canvas& c) : c_(c), saved_(c.brush) {}
  ~BrushGuard() { c_.brush = saved_; }
  BrushGuard(const BrushGuard&) = delete;
  BrushGuard& operator=(const BrushGuard&) = delete;

 private:
  Canvas& c_;
  Brush saved_;
};

// Fewer samples than this are cheaper through the value reader than a table.
constexpr int64_t kTableThreshold = 32768;

}  // namespace

// ---- Axis ticks and y range ------------------------------------------------

double TickStep(int32_t axisLength, double& range, double lo, double hi) {
  const double r = std::fabs(hi - lo);
  range = r;
  if (!(r > 0.0) || !std::isfinite(r)) return 0.0;
  const double e = std::log(r) / kLn10;
  double k = std::trunc(e);
  if (e < 0) k = k - 1;
  const double decade = std::exp(k * kLn10);
  int m = 5;
  if (axisLength >= 350)
    m = 1;
  else if (axisLength >= 100)
    m = 2;
  else if (axisLength >= 50)
    m = 3;
  else if (axisLength >= 25)
    m = 4;
  const double g = (e - k) * m;
  double f = 0.5;
  if (g < 0.03)
    f = 0.025;
  else if (g < 0.12)
    f = 0.05;
  else if (g < 0.3)
    f = 0.1;
  else if (g < 0.6)
    f = 0.2;
  else if (g < 0.8)
    f = 0.25;
  return decade * f;
}

void DrawYTicks(int32_t labelX, int32_t height, Canvas& image, int32_t slot, double lo, double hi,
                TColor color) {
  if (!ValidSlot(slot) || hi == lo) return;
  double r = 0.0;
  const double step = TickStep(height, r, lo, hi);
  if (step == 0.0) return;
  double v = 0.0;
  if (!FirstTick(lo, step, v)) return;
  const double scale = height / (hi - lo);
  image.pen.color = color;
  const int32_t h = image.TextHeight() / 2;
  const int decimals = r >= 1000 ? 0 : r >= 100 ? 1 : r >= 1 ? 2 : 3;
  const bool inverted = SlotRecs[slot].GrRepr < 0;
  for (int n = 1; v < hi && n <= kMaxTicks; ++n) {
    const int32_t d = Round((v - lo) * scale);
    const int32_t y = ClampPixel(inverted ? d : Sat32(int64_t(height) - d));
    image.MoveTo(0, y);
    image.LineTo(3, y);
    if (n % 2 == 1) DrawLabel(image, labelX, int64_t(y) - h, FloatToStrFixed(v, 7, decimals));
    const double next = v + step;
    if (!(next > v)) break;
    v = next;
  }
}

void DrawYTicksOnForm(int32_t tickX, int32_t top, Canvas& form, double hi, double lo, TColor labelBack,
                      TColor color, int32_t height) {
  if (hi == lo) return;
  double r = 0.0;
  const double step = TickStep(height, r, lo, hi);
  if (step == 0.0) return;
  double v = 0.0;
  if (!FirstTick(lo, step, v)) return;
  const double scale = height / (hi - lo);
  form.pen.color = color;
  form.brush.color = labelBack;
  form.brush.clear = false;
  const int32_t h = form.TextHeight() / 2;
  for (int n = 1; v < hi && n <= kMaxTicks; ++n) {
    const int32_t y = Sat32(int64_t(top) + ClampPixel(Sat32(int64_t(height) - Round((v - lo) * scale))));
    form.MoveTo(tickX, y);
    form.LineTo(Sat32(int64_t(tickX) + 3), y);
    if (n % 2 == 1) DrawLabel(form, int64_t(tickX) + 4, int64_t(y) - h, FloatToStrFixed(v, 5, 1));
    const double next = v + step;
    if (!(next > v)) break;
    v = next;
  }
}

void DrawXTicksOnForm(int32_t y, int32_t width, int32_t left, Canvas& form, double hi, double lo,
                      TColor color, TColor formColor) {
  if (hi - lo == 0) return;
  double r = 0.0;
  const double step = TickStep(width, r, lo, hi);
  if (step == 0.0) return;
  double v = 0.0;
  if (!FirstTick(lo, step, v)) return;
  const double scale = width / (hi - lo);
  form.brush.color = formColor;
  form.brush.clear = false;
  form.pen.color = color;
  for (int n = 1; v < hi && n <= kMaxTicks; ++n) {
    const int32_t x = Round((v - lo) * scale + left);
    form.MoveTo(x, y);
    form.LineTo(x, Sat32(int64_t(y) + 4));
    DrawLabel(form, x, int64_t(y) + 6, FloatToStrFixed(v, 2, 0).substr(0, 6));
    const double next = v + 2 * step;
    if (!(next > v)) break;
    v = next;
  }
}

void GetYRange(const FDRType& rec, double& lo, double& hi, int32_t /*slot*/, bool /*logScale*/) {
  lo = rec.Min - rec.yOffset;
  hi = rec.Max - rec.yOffset;
  const double d = (hi - lo) / 16;
  lo = lo - d;
  hi = hi + d;
}

// ---- Baseline, pixel mapping, subsidiary lines and grid ---------------------

namespace {

// The offset change between erasing the subsidiary lines at their old rows
// and drawing them at the new ones.
template <typename Change>
void MoveBaseline(int32_t slot, Canvas* image, Change change) {
  if (!ValidSlot(slot)) return;
  FDRType& r = SlotRecs[slot];
  if (r.bApplyPolynom == 1) {
    ui().ShowMessage("Not possible since polynom is enabled");
    return;
  }
  const int32_t w = PaneWidth(slot), h = PaneHeight(slot);
  double lo = 0.0, hi = 0.0;
  if (image) {
    image->pen.mode = PenMode::NotXor;
    GetYRange(r, lo, hi, slot, LogScale);
    DrawSubsidiaryLinesXor(w, h, GraphColours[5], image, r.GrRepr, SubsidiaryLines[slot], lo, hi);
  }
  change(r);
  if (image) {
    GetYRange(r, lo, hi, slot, LogScale);
    DrawSubsidiaryLinesXor(w, h, GraphColours[5], image, r.GrRepr, SubsidiaryLines[slot], lo, hi);
    image->pen.mode = PenMode::Copy;
  }
}

}  // namespace

void AdjustBaseline(int32_t slot, int32_t mode, Canvas* image, double time) {
  MoveBaseline(slot, image, [&](FDRType& r) {
    switch (mode) {
      case 0: {
        // No interval, no sample to read; a time past the end reads the last sample.
        if (r.SampRate <= 0) return;
        int64_t i = Round64(time / r.SampRate);
        if (r.DataCnt > 0) i = std::min<int64_t>(i, int64_t(r.DataCnt) - 1);
        r.yOffset = 0;
        int32_t err = 0;
        r.yOffset = SampleValue(Sat32(i), slot, err);
        break;
      }
      case 1: r.yOffset = r.yOffset + (r.Max - r.Min) / 100; break;
      case -1: r.yOffset = r.yOffset - (r.Max - r.Min) / 100; break;
      default: break;
    }
  });
}

void ShiftBaseline(int32_t slot, Canvas* image, double value) {
  MoveBaseline(slot, image, [&](FDRType& r) { r.yOffset = r.yOffset + value; });
}

bool PixelToTimeValue(int32_t slot, int32_t x, int32_t y, double& time, double& value) {
  value = 0.0;
  double lo = 0.0, hi = 0.0, h = 0.0;
  int32_t valueSlot = slot;
  if (slot == -1) {
    const double w = TotalImageRect.Right - TotalImageRect.Left;
    h = TotalImageRect.Bottom - TotalImageRect.Top;
    if (w <= 0 || !ValidSlot(ActiveSlot)) return false;
    time = x / w * TotalDuration;
    valueSlot = ActiveSlot;
  } else {
    if (!ValidSlot(slot)) return false;
    h = PaneHeight(slot);
    const double w = PaneWidth(slot);
    if (h <= 0 || w <= 0) return false;
    time = x / w * (ViewTimes[vtF2] - ViewTimes[vtF1]) + ViewTimes[vtF1];
  }
  if (h <= 0) return true;
  const FDRType& r = SlotRecs[valueSlot];
  GetYRange(r, lo, hi, valueSlot, LogScale);
  if (r.GrRepr > 0)
    value = (1 - y / h) * (hi - lo) + lo;
  else if (r.GrRepr < 0)
    value = y / h * (hi - lo) + lo;
  return true;
}

void DrawSubsidiaryLinesXor(int32_t w, int32_t h, TColor color, Canvas* image, int32_t grRepr,
                            const std::array<SubsidiaryLine, 10>& lines, double lo, double hi) {
  if (!image || hi == lo) return;
  Canvas& c = *image;
  const double ys = h / (hi - lo);
  c.pen.color = color;
  c.pen.style = PenStyle::Dash;
  c.pen.mode = PenMode::NotXor;
  int64_t rows[9];
  int n = 0;
  for (int k = 1; k <= 9; ++k) {
    const SubsidiaryLine& line = lines[k];
    if (!(line.Enabled == 1.0 && line.Level > lo && line.Level < hi)) continue;
    int64_t y = Round((line.Level - lo) * ys);
    if (grRepr > 0) y = h - y;
    // Two lines on one row would cancel each other.
    const bool seen = std::find(rows, rows + n, y) != rows + n;
    rows[n++] = y;
    if (seen || !(1 < y && y < int64_t(h) - 1)) continue;
    c.MoveTo(2, static_cast<int>(y));
    c.LineTo(w - 2, static_cast<int>(y));
  }
  c.pen.style = PenStyle::Solid;
  c.pen.mode = PenMode::Copy;
}

void DrawGridLines(int32_t w, int32_t h, TColor color, Canvas& image, int32_t grRepr, double step,
                   double first, double last, double lo, double hi) {
  if (!(hi > lo) || step == 0) return;
  // A negative distance never reaches its last value; one giving more lines
  // than the pane has rows shows no grid.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(first) || !std::isfinite(last)) return;
  double v = std::trunc(first / step) * step;
  if (!((last - v) / step <= h)) return;
  const double ys = h / (hi - lo);
  image.pen.color = color;
  image.pen.style = PenStyle::Dot;
  image.pen.mode = PenMode::NotXor;
  for (int32_t n = 0; v < last && n <= h; ++n) {
    const int64_t y = Round((v - lo) * ys);
    if (1 < y && y < int64_t(h) - 1) {
      const int yy = static_cast<int>(grRepr > 0 ? h - y : y);
      image.MoveTo(2, yy);
      image.LineTo(w - 2, yy);
    }
    v = v + step;
  }
  image.pen.style = PenStyle::Solid;
  image.pen.mode = PenMode::Copy;
}

// ---- Curves ------------------------------------------------------------------

void DrawChannelCurve(int32_t w, int32_t h, TColor color, Canvas& image, int32_t slot, double lo, double hi,
                      double t1, double t2, double /*f4*/, double /*f5*/) {
  if (!ValidSlot(slot)) return;
  const FDRType& rec = SlotRecs[slot];
  const int32_t r = rec.SampRate;
  if (r <= 0 || !(t2 - t1 >= 1.0) || hi == lo) return;
  const bool longWindow = t2 - t1 > kLongWindowMs;

  // Sample 0 of a difference has no predecessor; the curve starts at the
  // first sample that has one. Every walk ends at the last stored sample.
  const int64_t firstValid = rec.Derivation == 1 ? 1 : 0;
  const int64_t lastStored = int64_t(rec.DataCnt) - 1;
  int64_t startIndex = Round(t1 / r);
  if (startIndex >= 0)
    startIndex = std::min(std::max(startIndex, firstValid), std::max<int64_t>(lastStored, 0));
  int64_t from = Trunc(t1 / r);
  if (from >= 0) from = std::max(from, firstValid);
  const int64_t to = std::min<int64_t>(int64_t(Trunc(t2 / r)) + 1, lastStored);
  if (from > lastStored) return;

  int32_t err = 0;
  const double w0 = SampleValue(Sat32(startIndex), slot, err);
  if (err == -2) return;

  BrushGuard brushGuard(image);
  const double xs = w / (t2 - t1);
  ValueMap vm;
  vm.ys = h / (hi - lo);
  vm.off = Round(lo * vm.ys);
  vm.h = h;
  vm.style = StyleOf(rec.GrRepr);
  int64_t y0 = Round((w0 - lo) * vm.ys);
  if (rec.GrRepr > 0) y0 = h - y0;
  image.MoveTo(0, ClampPixel(Sat32(y0)));
  image.pen.color = color;
  image.pen.mode = PenMode::Copy;
  image.brush.color = clBlack;
  image.brush.clear = false;
  if (vm.style.shape == Shape::None) return;

  const TimeMap tm{static_cast<double>(r), t1, xs};
  CurvePlotter plot(image, vm.style, vm.Coord(0), image.pen.style == PenStyle::Solid);
  int64_t i = from;
  if (longWindow) {
    // Before the first drawn sample the last drawn column is 0 and the last
    // scaled value that of the sample before the first one.
    int32_t lastS = Round(vm.ys * SampleValue(Sat32(from - 1), slot, err));
    bool drawn = false;
    constexpr int32_t kChunk = 256;
    double v[kChunk];
    int32_t e[kChunk];
    while (!drawn && i <= to) {
      const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, to - i + 1));
      SampleValues(slot, static_cast<int32_t>(i), n, v, e);
      int32_t k = 0;
      for (; k < n; ++k) {
        if (e[k] == -2) return;
        if (e[k] != 0) continue;
        const int32_t x = tm.Column(i + k);
        const int32_t s = vm.Scaled(v[k]);
        if (x <= 0 && s == lastS) continue;
        plot.Point(x, vm.Coord(s));
        drawn = true;
        ++k;
        break;
      }
      i += k;
    }
  }
  if (i > to) return;

  const bool linear = rec.Derivation != 1 && rec.bApplyPolynom != 1;
  if (linear && to - i + 1 >= kTableThreshold) {
    // The coordinate of every raw value, exactly as the value reader and the
    // mapping give it.
    std::vector<int32_t> lut(65536);
    for (int32_t raw = 0; raw < 65536; ++raw) {
      const double value = (static_cast<double>(raw) * rec.CoeffA + rec.CoeffB) - rec.yOffset;
      lut[raw] = vm.Coord(vm.Scaled(value));
    }
    bool up = true, down = true;
    for (int32_t raw = 1; raw < 65536; ++raw) {
      up = up && lut[raw] >= lut[raw - 1];
      down = down && lut[raw] <= lut[raw - 1];
    }
    WalkRaws(slot, i, to, tm, lut.data(), up || down, plot, vm.style.shape);
  } else {
    WalkValues(slot, i, to, tm, vm, plot);
  }
}

void DrawCurveRange(int32_t w, int32_t h, TColor color, Canvas& image, PenMode penMode, int32_t srcSlot,
                    double lo, double hi, double f1, double f2, double f4, double s1, double s2) {
  if (!ValidSlot(srcSlot)) return;
  const FDRType& rec = SlotRecs[srcSlot];
  const int32_t r = rec.SampRate;
  if (r <= 0 || !(f2 - f1 > 0) || hi == lo) return;
  const int64_t firstValid = rec.Derivation == 1 ? 1 : 0;
  const int64_t lastStored = int64_t(rec.DataCnt) - 1;
  int64_t from = Trunc(s1 / r);
  int64_t raised = 0;
  if (from >= 0 && from < firstValid) {
    raised = firstValid - from;
    from = firstValid;
  }
  if (from > lastStored) return;
  const int64_t to = std::min<int64_t>(int64_t(Trunc(s2 / r)) + 1, lastStored);
  int32_t err = 0;
  const double w0 = SampleValue(Sat32(from), srcSlot, err);
  if (err == -2) return;

  image.pen.mode = penMode;
  image.pen.color = color;
  image.pen.style = PenStyle::Solid;
  const double xs = w / (f2 - f1);
  ValueMap vm;
  vm.ys = h / (hi - lo);
  vm.off = Round(lo * vm.ys);
  vm.h = h;
  vm.style = StyleOf(rec.GrRepr);
  int64_t y0 = Round((w0 - lo) * vm.ys);
  if (rec.GrRepr > 0) y0 = h - y0;
  image.MoveTo(Trunc((f4 - f1) * xs), ClampPixel(Sat32(y0)));
  if (vm.style.shape == Shape::None) return;
  const int32_t base = vm.Coord(0);

  double t = std::trunc(std::trunc(f4) / r) * r + static_cast<double>(raised * r);
  constexpr int32_t kChunk = 2048;
  double v[kChunk];
  int32_t e[kChunk];
  for (int64_t i = from; i <= to; i += kChunk) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, to - i + 1));
    SampleValues(srcSlot, static_cast<int32_t>(i), n, v, e);
    for (int32_t k = 0; k < n; ++k) {
      if (e[k] == -2) return;
      DrawStylePoint(image, vm.style, base, Trunc((t - f1) * xs), vm.Coord(vm.Scaled(v[k])), true);
      t = t + r;
    }
  }
}

void DrawSectionCurve(TColor color, bool redrawSubsidiary, int32_t srcSlot, Canvas& image, PenMode penMode,
                      int32_t targetSlot, double s1, double s2, double f4, double f5, double f1, double f2) {
  if (!ValidSlot(targetSlot) || !ValidSlot(srcSlot)) return;
  const FDRType& target = SlotRecs[targetSlot];
  if (target.WndSze == 0 || f4 >= f2 || f5 <= f1) return;
  if (color == GraphColours[1]) color = color + 1;
  double lo = 0.0, hi = 0.0;
  GetYRange(target, lo, hi, targetSlot, LogScale);
  const int32_t w = PaneWidth(targetSlot), h = PaneHeight(targetSlot);
  DrawCurveRange(w, h, color, image, penMode, srcSlot, lo, hi, f1, f2, f4, s1, s2);
  if (redrawSubsidiary)
    DrawSubsidiaryLinesXor(w, h, GraphColours[5], &image, target.GrRepr, SubsidiaryLines[targetSlot], lo, hi);
}

namespace {

// Round() of a point's scaled value, without a library call where the value
// is small enough for the add-and-subtract rounding (half to even, as the
// rounding mode rounds).
inline int64_t RoundPixel(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  if (std::fabs(v) < 1e15) return static_cast<int64_t>((v + kShift) - kShift);
  return Round(v);
}

}  // namespace

bool PlotChannelVsChannel(int32_t w, int32_t h, TColor startColor, Canvas& image, int32_t xSlot,
                          int32_t ySlot, double ta, double tb, double xLo, double xHi, double yLo, double yHi,
                          int32_t switchSlot, double threshold, TColor color1, TColor color2) {
  image.pen.color = startColor;
  if (xHi - xLo == 0 || yHi - yLo == 0) {
    ui().ShowMessage("Range too small");
    return false;
  }
  if (!ValidSlot(xSlot) || !ValidSlot(ySlot)) return true;
  const double xs = w / (xHi - xLo), ys = h / (yHi - yLo);
  const int64_t ox = Round(xLo * xs), oy = Round(yLo * ys);
  const int32_t r = Round(SlotRecs[xSlot].SampRate);
  if (r <= 0) return true;
  // Both channels end at their last stored sample; the colour rule reads
  // the switch channel's last sample beyond its end.
  const int64_t from = std::max<int64_t>(0, Trunc(ta / r));
  const int64_t to = std::min<int64_t>({int64_t(Trunc(tb / r)) + 1, int64_t(SlotRecs[xSlot].DataCnt) - 1,
                                        int64_t(SlotRecs[ySlot].DataCnt) - 1});
  const bool hasSwitch = ValidSlot(switchSlot);
  const int64_t switchLast = hasSwitch ? int64_t(SlotRecs[switchSlot].DataCnt) - 1 : -1;
  double switchHeld = 0.0;
  if (switchLast >= 0) {
    int32_t err = 0;
    switchHeld = SampleValue(static_cast<int32_t>(switchLast), switchSlot, err);
  }
  // Each point is an ellipse in a 3-pixel box, which covers exactly its 2 x 2
  // top left pixels; an outline pen draws them, nothing is filled.
  const bool drawn = image.pen.style != PenStyle::Clear;
  const bool copy = drawn && image.pen.mode == PenMode::Copy;
  const uint32_t pixels[2] = {ColorToPixel(color2), ColorToPixel(color1)};
  const TColor colours[2] = {color2, color1};
  const int64_t iw = image.Width(), ih = image.Height();
  uint32_t* bits = image.Bits();
  size_t lastAbove = 0;
  constexpr int32_t kChunk = 1024;
  double vx[kChunk], vy[kChunk], vs[kChunk];
  // Without a switch channel every point is at or below the threshold.
  if (!hasSwitch) std::fill(vs, vs + kChunk, threshold);
  for (int64_t i = from; i <= to; i += kChunk) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, to - i + 1));
    SampleValues(xSlot, static_cast<int32_t>(i), n, vx);
    SampleValues(ySlot, static_cast<int32_t>(i), n, vy);
    if (hasSwitch) {
      // The switch channel holds its last stored sample beyond its end.
      const int32_t stored =
          switchLast < 0 ? n : static_cast<int32_t>(std::clamp<int64_t>(switchLast - i + 1, 0, n));
      if (stored > 0) SampleValues(switchSlot, static_cast<int32_t>(i), stored, vs);
      std::fill(vs + stored, vs + n, switchHeld);
    }
    for (int32_t k = 0; k < n; ++k) {
      const size_t above = vs[k] > threshold;
      lastAbove = above;
      const int64_t left = RoundPixel(vx[k] * xs) - ox - 1,
                    top = int64_t(h) - RoundPixel(vy[k] * ys) + oy - 1;
      if (copy && left >= 0 && top >= 0 && left + 1 < iw && top + 1 < ih) {
        uint32_t* row = bits + top * iw + left;
        row[0] = row[1] = row[iw] = row[iw + 1] = pixels[above];
        continue;
      }
      if (!drawn || left + 2 <= 0 || top + 2 <= 0 || left >= iw || top >= ih) continue;
      image.pen.color = colours[above];
      for (int64_t y = top; y <= top + 1; ++y)
        for (int64_t x = left; x <= left + 1; ++x) image.PlotPixel(static_cast<int>(x), static_cast<int>(y));
    }
  }
  if (from <= to) image.pen.color = colours[lastAbove];
  const int32_t zeroRow = Sat32(int64_t(h) + oy), zeroColumn = Sat32(-ox);
  image.MoveTo(0, zeroRow);
  image.LineTo(w, zeroRow);
  image.MoveTo(zeroColumn, 0);
  image.LineTo(zeroColumn, h);
  return true;
}

void DrawHistogramBars(int32_t w, int32_t h, TColor color, Canvas& image, int32_t slot,
                       const histGramRec& rec, double lo, double hi) {
  if (!ValidSlot(slot)) return;
  const auto& counts = HistogramCounts[slot];
  if (std::all_of(counts.begin(), counts.end(), [](int32_t c) { return c == 0; }) || hi == lo) return;
  if (!(rec.BinSize > 0)) return;
  const double xs = w / (255 * rec.BinSize), ys = h / (hi - lo);
  image.pen.color = color;
  for (int32_t k = 0; k < 256; ++k) {
    const int32_t x = Round(k * rec.BinSize * xs);
    const int32_t y = Sat32(int64_t(h) - Round(counts[k] * ys));
    image.MoveTo(x, h);
    image.LineTo(x, y);
  }
}

void DrawCursorLines(int32_t slot, int32_t w, int32_t h, Canvas& image, double t1, double t2, double tA,
                     double tB, int32_t kind) {
  if (t2 == t1) return;
  const bool drawA = tA >= t1 && tA <= t2;
  const bool drawB = tB >= t1 && tB <= t2;
  if (!drawA && !drawB) return;
  const int32_t xA = Round((tA - t1) * w / (t2 - t1));
  const int32_t xB = Round((tB - t1) * w / (t2 - t1));
  const int32_t m = h / 24;
  int32_t top = m, bottom = h - m;
  bool known = true;
  switch (kind) {
    case kBorderLinesTotal:
      image.pen.color = GraphColours[3];
      image.pen.style = PenStyle::Dash;
      break;
    case kCursorLinesPane:
    case kCursorLinesTotal:
      image.pen.color = GraphColours[2];
      image.pen.style = PenStyle::Dot;
      break;
    case kBCursorLines: {
      image.pen.color = GraphColours[2];
      image.pen.style = PenStyle::Dot;
      const FDRType& r = ValidSlot(slot) ? SlotRecs[slot] : FDRType{};
      top = Round(r.PosF8F9 * 0.1 * h);
      bottom = std::min(Sat32(int64_t(top) + Round(r.LenF8F9 * 0.1 * h)), h);
      break;
    }
    case kShiftCursorLines:
      image.pen.color = GraphColours[17];
      image.pen.style = PenStyle::Solid;
      top = h / 2 + m;
      break;
    default: known = false; break;
  }
  if (known) {
    image.pen.mode = PenMode::NotXor;
    if (drawA) {
      image.MoveTo(xA, top);
      image.LineTo(xA, bottom);
    }
    // Both on one column: one line, which XOR would otherwise cancel.
    if (drawB && xB != xA) {
      image.MoveTo(xB, top);
      image.LineTo(xB, bottom);
    }
  }
  image.pen.style = PenStyle::Solid;
  image.pen.mode = PenMode::Copy;
  image.pen.color = GraphColours[7];
}

void DrawScaledLine(int32_t w, int32_t h, int32_t grRepr, Canvas& image, PenMode penMode, TColor color,
                    double ta, double va, double tb, double vb, double lo, double hi, double t1, double t2) {
  if (t2 == t1 || hi == lo) {
    ui().Beep();
    return;
  }
  image.pen.mode = penMode;
  const double xs = w / (t2 - t1), ys = h / (hi - lo);
  const int32_t xa = Round((ta - t1) * xs), xb = Round((tb - t1) * xs);
  int64_t ya = Round((va - lo) * ys), yb = Round((vb - lo) * ys);
  if (grRepr > 0) {
    ya = h - ya;
    yb = h - yb;
  }
  image.pen.color = color;
  image.MoveTo(xa, Sat32(ya));
  image.LineTo(xb, Sat32(yb));
}

}  // namespace qn
