#include "graph/core/CurveReducer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "graph/core/QNGrWnd.h"  // ClampPixel
#include "platform/Numeric.h"

namespace qn {
namespace {

// Windows longer than this pass over samples that repeat both the last
// drawn column and scaled value.
constexpr double kLongWindowMs = 6000.0;

int32_t Sat32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

// ---- Curve styles ----------------------------------------------------------

enum class Shape { None, Path, Bar, Dot, Point };

struct CurveStyle {
  Shape shape = Shape::None;
  bool turned = false;    // time runs down the image, values across (6..9)
  bool inverted = false;  // values grow downwards (-1..-4)
  bool mirrored = false;  // 7: turned and mirrored, value coordinate unclamped
  // Dots and points in the canvas's pixels, and the section preview's a
  // size smaller: one logical pixel.
  int32_t radius = 0;
  int32_t ring = 1;  // the outline's thickness
  int32_t previewSize = 1;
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

// A style with its marks sized for the canvas: whole device pixels, so a
// screen of twice the pixels shows them at the same size, only sharper.
CurveStyle SizedStyle(int32_t grRepr, const Canvas& c) {
  CurveStyle st = StyleOf(grRepr);
  st.radius = std::max(1, c.Scaled(st.shape == Shape::Dot ? 1 : 2));
  st.ring = std::max(1, c.Scaled(1));
  st.previewSize = st.ring;
  return st;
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

// A dot or point: the ellipse of radius r, its outline ring thick in the pen
// and its inside in the brush (the ring a logical pixel at every ratio). At
// ring 1 this is the canvas's ellipse itself.
void MarkAround(Canvas& c, int32_t x, int32_t y, int32_t r, int32_t ring) {
  if (ring <= 1) {
    EllipseAround(c, x, y, r);
    return;
  }
  const Pen pen = c.pen;
  const Brush brush = c.brush;
  if (pen.style != PenStyle::Clear) {
    c.brush = Brush{pen.color, false};
    EllipseAround(c, x, y, r);
  }
  if (!brush.clear && r > ring) {
    c.pen = Pen{brush.color, PenMode::Copy, PenStyle::Solid, 1};
    c.brush = brush;
    EllipseAround(c, x, y, r - ring);
  }
  c.pen = pen;
  c.brush = brush;
}

// One sample of a curve at time coordinate x and value coordinate y.
void DrawStylePoint(Canvas& c, const CurveStyle& st, int32_t base, int32_t x, int32_t y) {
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
    case Shape::Point: MarkAround(c, x, y, st.radius, st.ring); break;
    case Shape::None: break;
  }
}

// The section preview's marks a size smaller, in the pen alone, so that
// drawing them again in XOR takes them away: a dot is the logical pixel it
// stands on, a point the inside of the ellipse of one logical pixel's radius.
std::vector<Point> PreviewMark(const CurveStyle& st, const Canvas& c) {
  std::vector<Point> mark;
  const int s = st.previewSize;
  if (st.shape == Shape::Dot) {
    for (int dy = 0; dy < s; ++dy)
      for (int dx = 0; dx < s; ++dx) mark.push_back({dx - s / 2, dy - s / 2});
  } else if (st.shape == Shape::Point) {
    constexpr TColor kInk = 0x0000FF;
    const int size = 2 * s + 3, centre = s + 1;
    Canvas scratch(size, size, clWhite);
    scratch.pen = c.pen;
    scratch.pen.style = PenStyle::Solid;
    scratch.pen.mode = PenMode::Copy;
    scratch.pen.color = kInk;
    scratch.brush = Brush{kInk, false};
    EllipseAround(scratch, centre, centre, s);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (scratch.GetPixel(x, y) == kInk) mark.push_back({x - centre, y - centre});
  }
  return mark;
}

void PlotMark(Canvas& c, const std::vector<Point>& mark, int32_t x, int32_t y) {
  // Far off the canvas (saturated coordinates): nothing to plot.
  constexpr int32_t kFar = 1 << 30;
  if (x < -kFar || x > kFar || y < -kFar || y > kFar) return;
  for (const Point& p : mark) c.PlotPixel(x + p.x, y + p.y);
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

// The last of p[0 .. n - 1] in a .. a + span, or -1: blocks from the end
// tested as a whole first.
__attribute__((target_clones("avx2", "default"))) int32_t LastInRange(const uint16_t* p, int32_t n,
                                                                      uint16_t a, uint16_t span) {
  constexpr int32_t kBlock = 32;
  int32_t j = n;
  while (j >= kBlock) {
    const uint16_t* b = p + j - kBlock;
    uint16_t hits = 0;
    for (int32_t k = 0; k < kBlock; ++k) hits += static_cast<uint16_t>(b[k] - a) <= span ? 1 : 0;
    if (hits != 0) break;
    j -= kBlock;
  }
  for (int32_t k = j - 1; k >= 0; --k)
    if (static_cast<uint16_t>(p[k] - a) <= span) return k;
  return -1;
}

// out[i] = max(a[i], a[i + half]) for i < n.
__attribute__((target_clones("avx2", "default"))) void PairMax(const int64_t* a, int32_t half, int32_t n,
                                                               int64_t* out) {
  for (int32_t i = 0; i < n; ++i) out[i] = std::max(a[i], a[i + half]);
}

// The keys from since on.
__attribute__((target_clones("avx2", "default"))) int64_t CountFrom(const int64_t* key, int32_t n,
                                                                    int64_t since) {
  int64_t count = 0;
  for (int32_t i = 0; i < n; ++i) count += key[i] >= since;
  return count;
}

// The keys of a column from since on, -1 for older ones; their number.
__attribute__((target_clones("avx2", "default"))) int64_t TakeKeys(const int64_t* key, int32_t n,
                                                                   int64_t since, int64_t* out) {
  int64_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    const bool fresh = key[i] >= since;
    out[i] = fresh ? key[i] : -1;
    count += fresh;
  }
  return count;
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
      // A mark at row y covers rows y - radius .. y + radius - 1: rows
      // further out reach no pixel.
      rowBase_ = -st_.radius;
      const int64_t rows = int64_t(c.Height()) + 2 * int64_t(st_.radius) + 1;
      if (rows >= (int64_t{1} << kRowBits)) {
        reduce_ = false;  // too tall to key its rows: every mark drawn
        return;
      }
      rows_ = static_cast<int32_t>(rows);
      keys_.assign(static_cast<size_t>(rows_) + 1, -1);  // the last one takes rows off the canvas
      TakeEllipsePattern();
    }
  }
  ~CurvePlotter() {
    Flush();
    LayPending(std::numeric_limits<int64_t>::max());
  }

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

  // Dots and points of raw samples on column x through the coordinate table:
  // each row keeps the key of its last sample. Marking forwards, a sample
  // simply overwrites its row's key, with no test at all. A run of many more
  // samples than rows is marked from its last samples only, where it can
  // stop early (noise); a window of rows they miss, as a column that drifts
  // through its rows misses its early ones, is found by a scan.
  void MarkRaws(int32_t x, const uint16_t* q, int32_t m, const int32_t* lut, bool monotone) {
    if (!open_ || x != x_) {
      Flush();
      Open(x);
    }
    if (lut != rowLut_) TakeRowTable(lut);
    const int32_t* row = rowOf_.data();
    int64_t* keys = keys_.data();
    const int64_t base = seq_;
    seq_ += m;
    int32_t lo = 0, hi = rows_ - 1;
    if (monotone) {
      uint16_t mn, mx;
      MinMaxRaw(q, m, mn, mx);
      const int64_t a = int64_t(std::min(lut[mn], lut[mx])) - rowBase_;
      const int64_t b = int64_t(std::max(lut[mn], lut[mx])) - rowBase_;
      if (b < 0 || a >= rows_) return;  // no mark of the run reaches the canvas
      lo = static_cast<int32_t>(std::max<int64_t>(a, 0));
      hi = static_cast<int32_t>(std::min<int64_t>(b, rows_ - 1));
    }
    colLo_ = std::min(colLo_, lo);
    colHi_ = std::max(colHi_, hi);
    // Forwards, the later sample of a row simply overwrites the earlier one.
    const auto forward = [&](int32_t from, int32_t to) {
      for (int32_t k = from; k < to; ++k) {
        const int32_t r = row[q[k]];
        keys[r] = ((base + k) << kRowBits) | r;
      }
    };
    // A mark covers a pixel through one of its pattern's columns, from any
    // row of that column's window of rows; the shortest window has lmin
    // rows. So it is enough to know, for every lmin consecutive rows that
    // reach into lo .. hi, the latest sample among them: the latest mark over
    // each pixel is one of those, and other rows may keep older keys. The
    // tail's length is about what noise needs to meet every such window.
    const int32_t lmin = minWindow_;
    const int64_t rows = int64_t(hi) - lo + 1;
    const double expected = double(rows) / lmin * 0.7 * std::log(double(rows)) + lmin;
    if (!monotone || double(m) < 1.5 * expected) {
      forward(0, m);
      return;
    }
    // The last samples first: in noise they see nearly every window. A
    // window they miss is a range of raw values (the table is monotone):
    // its latest sample is the last one in that range, which a scan finds.
    const int32_t tail = m - static_cast<int32_t>(expected);
    forward(tail, m);
    const int64_t since = base << kRowBits;
    // Each window the tail missed gets its latest sample, whose key is then
    // its row's last one; the other rows of the window are no later. Window
    // p holds rows p .. p + lmin - 1; next is the first row >= p the tail saw.
    int64_t next = std::numeric_limits<int64_t>::max();
    for (int32_t p = hi; p >= lo - lmin + 1; --p) {
      if (p >= lo && keys[p] >= since) next = p;
      if (next <= int64_t(p) + lmin - 1) continue;
      const int32_t first = std::max(lo, p), last = std::min(hi, p + lmin - 1);
      uint16_t a = 0xFFFF, b = 0;
      for (int32_t k = first; k <= last; ++k) {
        if (rawFirst_[size_t(k)] > rawLast_[size_t(k)]) continue;  // no raw value on this row
        a = std::min(a, rawFirst_[size_t(k)]);
        b = std::max(b, rawLast_[size_t(k)]);
      }
      const int32_t j = a <= b ? LastInRange(q, tail, a, static_cast<uint16_t>(b - a)) : -1;
      if (j < 0) continue;  // no sample of the run in this window
      const int32_t r = row[q[j]];
      keys[r] = std::max(keys[r], ((base + j) << kRowBits) | r);
    }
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
      case Shape::Point: FlushMarks(); break;
      case Shape::None: break;
    }
  }

 private:
  // Keys: the sequence number above the row index, so the latest of several
  // rows is their largest key and names its row.
  static constexpr int kRowBits = 24;
  static constexpr int64_t kRowMask = (int64_t{1} << kRowBits) - 1;
  // Wider marks are stamped.
  static constexpr int32_t kMaxPatternColumns = 64;

  void Open(int32_t x) {
    open_ = true;
    x_ = x;
    columnStart_ = seq_;
  }

  void Mark(int32_t y) {
    const int64_t k = int64_t(y) - rowBase_;
    if (k < 0 || k >= rows_) return;
    const int32_t r = static_cast<int32_t>(k);
    keys_[static_cast<size_t>(r)] = (seq_++ << kRowBits) | r;
    colLo_ = std::min(colLo_, r);
    colHi_ = std::max(colHi_, r);
  }

  void TakeRowTable(const int32_t* lut) {
    rowLut_ = lut;
    rowOf_.resize(65536);
    rawFirst_.assign(size_t(rows_) + 1, 0xFFFF);
    rawLast_.assign(size_t(rows_) + 1, 0);
    for (int32_t raw = 0; raw < 65536; ++raw) {
      const int64_t k = int64_t(lut[raw]) - rowBase_;
      const int32_t r = k >= 0 && k < rows_ ? static_cast<int32_t>(k) : rows_;
      rowOf_[static_cast<size_t>(raw)] = r;
      rawFirst_[size_t(r)] = std::min<uint16_t>(rawFirst_[size_t(r)], static_cast<uint16_t>(raw));
      rawLast_[size_t(r)] = std::max<uint16_t>(rawLast_[size_t(r)], static_cast<uint16_t>(raw));
    }
  }

  void Draw(int32_t x, int32_t y) { DrawStylePoint(c_, st_, base_, x, y); }

  // The pixels one dot or point sets, taken from the canvas's own ellipse on
  // a scratch canvas: in copy mode the last ellipse over a pixel decides it,
  // so the ellipses of a column can be laid down as these patterns.
  void TakeEllipsePattern() {
    const int r = st_.radius, size = 2 * r + 3, centre = r + 1;
    constexpr TColor kPen = 0x0000FF, kFill = 0x00FF00, kNone = 0xFF0000;
    Canvas scratch(size, size, kNone);
    scratch.pen = c_.pen;
    scratch.pen.color = kPen;
    scratch.pen.mode = PenMode::Copy;
    scratch.brush = c_.brush;
    scratch.brush.color = kFill;
    MarkAround(scratch, centre, centre, r, st_.ring);
    bool solid = true;  // every pattern column one run of rows
    for (int x = 0; x < size; ++x) {
      PatternColumn col{x - centre, 0, 0, colours_.size()};
      bool ended = false;
      for (int y = 0; y < size; ++y) {
        const TColor p = scratch.GetPixel(x, y);
        if (p != kPen && p != kFill) {
          ended = ended || col.rows > 0;
          continue;
        }
        const uint32_t pixel = ColorToPixel(p == kPen ? c_.pen.color : c_.brush.color);
        pattern_.push_back({x - centre, y - centre, pixel});
        if (ended) solid = false;
        if (col.rows == 0) col.top = y - centre;
        ++col.rows;
        colours_.push_back(pixel);
      }
      if (col.rows > 0) columns_.push_back(col);
    }
    for (const PatternPixel& p : pattern_) {
      minDx_ = std::min(minDx_, p.dx);
      maxDx_ = std::max(maxDx_, p.dx);
      minDy_ = std::min(minDy_, p.dy);
      maxDy_ = std::max(maxDy_, p.dy);
    }
    if (!solid || pattern_.empty() || maxDx_ - minDx_ + 1 > kMaxPatternColumns) return;
    byDx_.assign(size_t(maxDx_ - minDx_ + 1), -1);
    for (size_t k = 0; k < columns_.size(); ++k) {
      PatternColumn& col = columns_[k];
      byDx_[size_t(col.dx - minDx_)] = static_cast<int32_t>(k);
      while ((2 << col.level) <= col.rows) ++col.level;
      levels_ = std::max(levels_, col.level + 1);
    }
    minWindow_ = std::numeric_limits<int32_t>::max();
    for (const PatternColumn& col : columns_) minWindow_ = std::min(minWindow_, col.rows);
  }

  void Stamp(int32_t x, int32_t y) {
    uint32_t* bits = c_.Bits();
    const int64_t w = c_.Width(), h = c_.Height(), stride = c_.Stride();
    if (int64_t(x) + minDx_ >= 0 && int64_t(x) + maxDx_ < w && int64_t(y) + minDy_ >= 0 &&
        int64_t(y) + maxDy_ < h) {
      uint32_t* centre = bits + int64_t(y) * stride + x;
      for (const PatternPixel& p : pattern_) centre[p.dy * stride + p.dx] = p.pixel;
      return;
    }
    for (const PatternPixel& p : pattern_) {
      const int64_t px = int64_t(x) + p.dx, py = int64_t(y) + p.dy;
      if (px >= 0 && py >= 0 && px < w && py < h) bits[py * stride + px] = p.pixel;
    }
  }

  // The marks of the open column. A dense column waits, its rows' latest
  // keys kept as maxima of power-of-two windows, until no later column can
  // reach a pixel column it covers; then each pixel takes the colour of the
  // latest mark over it, found once: the columns are asked from the newest
  // (every key of a later column is larger). A column of a few marks stamps
  // them in the order of their last samples, after the waiting ones.
  void FlushMarks() {
    if (colLo_ > colHi_) return;
    const int64_t since = columnStart_ << kRowBits;
    const size_t touched = size_t(CountFrom(keys_.data() + colLo_, colHi_ - colLo_ + 1, since));
    const int64_t rows = int64_t(colHi_) - colLo_ + 1 + (maxDy_ - minDy_);
    if (!byDx_.empty() && touched * pattern_.size() >= size_t(rows) * columns_.size()) {
      Defer(since);
    } else {
      LayPending(std::numeric_limits<int64_t>::max());
      touched_.clear();
      for (int32_t k = colLo_; k <= colHi_; ++k)
        if (keys_[static_cast<size_t>(k)] >= since) touched_.push_back(keys_[static_cast<size_t>(k)]);
      std::sort(touched_.begin(), touched_.end());
      for (int64_t key : touched_) Stamp(x_, static_cast<int32_t>(key & kRowMask) + rowBase_);
    }
    colLo_ = std::numeric_limits<int32_t>::max();
    colHi_ = std::numeric_limits<int32_t>::min();
  }

  struct Waiting {
    int64_t x;
    int32_t first;          // row index of the windows' entry 0
    int32_t n;              // entries per level
    int32_t yFirst, yLast;  // the pixel rows it may set
    std::vector<int64_t> levels;
  };

  // The open column's windows: level l holds the largest key of each run of
  // 2^l rows (two overlapping runs make any length).
  void Defer(int64_t since) {
    // Pixel columns left of this column's reach are final now.
    LayPending(int64_t(x_) + minDx_ - 1);
    Waiting w;
    if (!spare_.empty()) {
      w.levels = std::move(spare_.back());
      spare_.pop_back();
    }
    const int32_t pad = maxDy_ - minDy_ + 1;
    w.x = x_;
    w.first = colLo_ - pad;
    w.n = colHi_ - colLo_ + 1 + 2 * pad;
    w.yFirst = std::max<int32_t>(0, colLo_ + rowBase_ + minDy_);
    w.yLast = std::min<int32_t>(c_.Height() - 1, colHi_ + rowBase_ + maxDy_);
    const int32_t n = w.n;
    w.levels.resize(static_cast<size_t>(levels_) * n);
    int64_t* w0 = w.levels.data();
    std::fill(w0, w0 + pad, -1);
    std::fill(w0 + (n - pad), w0 + n, -1);
    const int64_t* key = keys_.data() + colLo_;
    TakeKeys(key, n - 2 * pad, since, w0 + pad);
    for (int32_t l = 1; l < levels_; ++l) {
      const int64_t* prev = w0 + size_t(l - 1) * n;
      int64_t* cur = w0 + size_t(l) * n;
      const int32_t half = 1 << (l - 1);
      PairMax(prev, half, std::max(0, n - half), cur);
      std::fill(cur + std::max(0, n - half), cur + n, -1);
    }
    if (waiting_.empty()) nextX_ = w.x + minDx_;
    waiting_.push_back(std::move(w));
  }

  // Lays down the pixel columns of the waiting columns up to last (all of
  // them with the largest value) and lets go of the columns done with.
  void LayPending(int64_t last) {
    if (waiting_.empty()) return;
    last = std::min(last, waiting_.back().x + maxDx_);
    const int64_t from = std::max<int64_t>(nextX_, 0), to = std::min<int64_t>(last, c_.Width() - 1);
    for (int64_t px = from; px <= to; ++px) LayPixelColumn(px);
    nextX_ = std::max(nextX_, last + 1);
    size_t done = 0;
    while (done < waiting_.size() && waiting_[done].x + maxDx_ < nextX_) ++done;
    for (size_t k = 0; k < done; ++k) spare_.push_back(std::move(waiting_[k].levels));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(done));
  }

  void LayPixelColumn(int64_t px) {
    struct Query {
      const int64_t* level;
      int32_t offset;  // window index of the first covering row, less the pixel row
      int32_t shift;   // the second window's start after the first
      int32_t yFirst, yLast, top;
      const uint32_t* colours;
    };
    Query queries[kMaxPatternColumns];
    int32_t nq = 0;
    int32_t yFirst = std::numeric_limits<int32_t>::max(), yLast = std::numeric_limits<int32_t>::min();
    for (size_t k = waiting_.size(); k-- > 0;) {
      const Waiting& w = waiting_[k];
      const int64_t dx = px - w.x;
      if (dx < minDx_ || dx > maxDx_) continue;
      const int32_t c = byDx_[static_cast<size_t>(dx - minDx_)];
      if (c < 0 || w.yFirst > w.yLast) continue;
      const PatternColumn& col = columns_[static_cast<size_t>(c)];
      const int32_t bottom = col.top + col.rows - 1;
      queries[nq++] = {w.levels.data() + size_t(col.level) * w.n,
                       -bottom - rowBase_ - w.first,
                       col.rows - (1 << col.level),
                       w.yFirst,
                       w.yLast,
                       col.top,
                       colours_.data() + col.colour};
      yFirst = std::min(yFirst, w.yFirst);
      yLast = std::max(yLast, w.yLast);
    }
    uint32_t* pixel = c_.Bits() + px;
    const int64_t stride = c_.Stride();
    for (int32_t y = yFirst; y <= yLast; ++y) {
      for (int32_t q = 0; q < nq; ++q) {
        const Query& qu = queries[q];
        if (y < qu.yFirst || y > qu.yLast) continue;
        const int32_t i = y + qu.offset;
        const int64_t best = std::max(qu.level[i], qu.level[i + qu.shift]);
        if (best < 0) continue;
        const int32_t d = y - (static_cast<int32_t>(best & kRowMask) + rowBase_) - qu.top;
        pixel[int64_t(y) * stride] = qu.colours[d];
        break;
      }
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
  // Dots and points: per row that a mark can reach the canvas from, the key
  // of its last sample; the rows met on the open column lie in colLo_ ..
  // colHi_ (indices from rowBase_).
  int32_t rowBase_ = 0;
  int32_t rows_ = 0;
  std::vector<int64_t> keys_;
  int32_t colLo_ = std::numeric_limits<int32_t>::max();
  int32_t colHi_ = std::numeric_limits<int32_t>::min();
  const int32_t* rowLut_ = nullptr;
  std::vector<int32_t> rowOf_;                // raw value -> row index, rows_ off the canvas
  std::vector<uint16_t> rawFirst_, rawLast_;  // per row index its raw values
  std::vector<int64_t> touched_;
  int32_t minWindow_ = 1;  // rows of the pattern's shortest column; 1 where it is stamped
  struct PatternPixel {
    int dx, dy;
    uint32_t pixel;
  };
  std::vector<PatternPixel> pattern_;
  int minDx_ = 0, maxDx_ = 0, minDy_ = 0, maxDy_ = 0;
  struct PatternColumn {
    int32_t dx, top, rows;
    size_t colour;      // the colours of its rows from top down, in colours_
    int32_t level = 0;  // of the windows that make its length
  };
  std::vector<PatternColumn> columns_;
  std::vector<int32_t> byDx_;  // columns_ index per dx from minDx_; empty: not one run each
  std::vector<uint32_t> colours_;
  int32_t levels_ = 1;
  std::vector<Waiting> waiting_;  // dense columns, oldest first
  std::vector<std::vector<int64_t>> spare_;
  int64_t nextX_ = 0;  // pixel columns left of it are laid down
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
      } else if ((shape == Shape::Dot || shape == Shape::Point) && plot.Reduces()) {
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

// ---- Curves ------------------------------------------------------------------

void DrawChannelCurve(int32_t w, int32_t h, TColor color, Canvas& image, int32_t slot, double lo, double hi,
                      double t1, double t2, double /*f4*/, double /*f5*/) {
  if (!ValidSlot(slot)) return;
  const FDRType& rec = SlotRecs[slot];
  const int32_t r = rec.SampRate;
  if (r <= 0 || !(t2 - t1 >= 1.0) || hi == lo) return;
  const bool longWindow = t2 - t1 > kLongWindowMs;

  // Sample 0 of a difference has no predecessor; the curve starts at the
  // first sample that has one. Every walk starts at the first stored sample
  // and ends at the last: nothing is drawn over the leading pad.
  const StoredSpan stored = StoredRange(slot);
  const int64_t firstValid = std::max<int64_t>(rec.Derivation == 1 ? 1 : 0, stored.first);
  const int64_t lastStored = stored.last;
  int64_t startIndex = Round(t1 / r);
  if (startIndex >= 0 || stored.first > 0)
    startIndex = std::min(std::max(startIndex, firstValid), std::max<int64_t>(lastStored, 0));
  int64_t from = Trunc(t1 / r);
  // A view that starts in the pad puts the pen on the first stored sample.
  const bool padShown = stored.first > 0 && from < stored.first;
  if (from >= 0 || padShown) from = std::max(from, firstValid);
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
  vm.style = SizedStyle(rec.GrRepr, image);
  int64_t y0 = Round((w0 - lo) * vm.ys);
  if (rec.GrRepr > 0) y0 = h - y0;
  image.MoveTo(0, ClampPixel(Sat32(y0)));
  image.pen.color = color;
  image.pen.mode = PenMode::Copy;
  image.brush.color = clBlack;
  image.brush.clear = false;
  if (vm.style.shape == Shape::None) return;

  const TimeMap tm{static_cast<double>(r), t1, xs};
  if (padShown) image.MoveTo(tm.Column(from), image.PenPos().y);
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
  vm.style = SizedStyle(rec.GrRepr, image);
  int64_t y0 = Round((w0 - lo) * vm.ys);
  if (rec.GrRepr > 0) y0 = h - y0;
  image.MoveTo(Trunc((f4 - f1) * xs), ClampPixel(Sat32(y0)));
  if (vm.style.shape == Shape::None) return;
  const int32_t base = vm.Coord(0);
  const std::vector<Point> mark = PreviewMark(vm.style, image);
  const bool marks = vm.style.shape == Shape::Dot || vm.style.shape == Shape::Point;

  double t = std::trunc(std::trunc(f4) / r) * r + static_cast<double>(raised * r);
  constexpr int32_t kChunk = 2048;
  double v[kChunk];
  int32_t e[kChunk];
  for (int64_t i = from; i <= to; i += kChunk) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, to - i + 1));
    SampleValues(srcSlot, static_cast<int32_t>(i), n, v, e);
    for (int32_t k = 0; k < n; ++k) {
      if (e[k] == -2) return;
      const int32_t x = Trunc((t - f1) * xs), y = vm.Coord(vm.Scaled(v[k]));
      if (marks)
        PlotMark(image, mark, x, y);
      else
        DrawStylePoint(image, vm.style, base, x, y);
      t = t + r;
    }
  }
}

}  // namespace qn
