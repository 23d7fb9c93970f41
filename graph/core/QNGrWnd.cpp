#include "graph/core/QNGrWnd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNSlot.h"
#include "engine/QNanaLib.h"
#include "graph/core/AxisLabels.h"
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

int32_t Sat32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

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
  // As many ticks as the scale has logical pixels for, whatever its pixels.
  const double step = TickStep(Round(height / image.pixelRatio), r, lo, hi);
  if (step == 0.0) return;
  double v = 0.0;
  if (!FirstTick(lo, step, v)) return;
  const double scale = height / (hi - lo);
  image.pen.color = color;
  image.pen.width = image.Scaled(1);
  const int32_t textHeight = image.TextHeight();
  const int32_t h = textHeight / 2;
  const int32_t tick = image.Scaled(3);
  // Labels lie inside the border, one logical pixel wide; one that would
  // reach over it is left out, as moving it would cover its neighbour.
  const int32_t border = image.Scaled(1);
  const int64_t lowestTop = int64_t(image.Height()) - border - textHeight;
  const int decimals = r >= 1000 ? 0 : r >= 100 ? 1 : r >= 1 ? 2 : 3;
  const bool inverted = SlotRecs[slot].GrRepr < 0;
  for (int n = 1; v < hi && n <= kMaxTicks; ++n) {
    const int32_t d = Round((v - lo) * scale);
    const int32_t y = ClampPixel(inverted ? d : Sat32(int64_t(height) - d));
    image.MoveTo(0, y);
    image.LineTo(tick, y);
    const int64_t top = int64_t(y) - h;
    if (n % 2 == 1 && top >= border && top <= lowestTop)
      DrawLabel(image, labelX, top, FloatToStrFixed(v, 7, decimals));
    const double next = v + step;
    if (!(next > v)) break;
    v = next;
  }
}

void DrawYTicksOnForm(int32_t tickX, int32_t top, Canvas& form, double hi, double lo, TColor labelBack,
                      TColor color, int32_t height) {
  if (hi == lo) return;
  double r = 0.0;
  // As many ticks as the axis has logical pixels for, whatever its pixels.
  const double step = TickStep(Round(height / form.pixelRatio), r, lo, hi);
  if (step == 0.0) return;
  double v = 0.0;
  if (!FirstTick(lo, step, v)) return;
  const double scale = height / (hi - lo);
  form.pen.color = color;
  form.pen.width = form.Scaled(1);
  form.brush.color = labelBack;
  form.brush.clear = false;
  const int32_t textHeight = form.TextHeight();
  const int32_t h = textHeight / 2;
  const int64_t tick = form.Scaled(3), gap = form.Scaled(4);
  // A label at either end moves inside the axis's height, unless it would
  // then cover the label below it.
  const int64_t highest = top, lowest = std::max<int64_t>(highest, int64_t(top) + height - textHeight);
  int64_t below = std::numeric_limits<int64_t>::max();
  for (int n = 1; v < hi && n <= kMaxTicks; ++n) {
    const int32_t y = Sat32(int64_t(top) + ClampPixel(Sat32(int64_t(height) - Round((v - lo) * scale))));
    form.MoveTo(tickX, y);
    form.LineTo(Sat32(tickX + tick), y);
    if (n % 2 == 1) {
      const int64_t wanted = int64_t(y) - h, at = std::clamp(wanted, highest, lowest);
      if (at == wanted || at + textHeight <= below) {
        DrawLabel(form, tickX + gap, at, FloatToStrFixed(v, 5, 1));
        below = at;
      }
    }
    const double next = v + step;
    if (!(next > v)) break;
    v = next;
  }
}

void DrawXTicksOnForm(int32_t y, int32_t width, int32_t left, Canvas& form, double hi, double lo,
                      TColor color, TColor formColor) {
  if (hi - lo == 0) return;
  double r = 0.0;
  const double step = TickStep(Round(width / form.pixelRatio), r, lo, hi);
  if (step == 0.0) return;
  double v = 0.0;
  if (!FirstTick(lo, step, v)) return;
  const double scale = width / (hi - lo);
  form.brush.color = formColor;
  form.brush.clear = false;
  form.pen.color = color;
  form.pen.width = form.Scaled(1);
  // Labels as precise as the ticks are apart; where they would run into
  // each other only every second (third ...) tick is labelled.
  const int decimals = LabelDecimals(v, 2 * step);
  int widest = 0;
  double last = v;
  for (int n = 1; last < hi && n <= kMaxTicks; ++n) {
    widest = std::max(widest, form.TextWidth(FloatToStrFixed(last, 2, decimals)));
    const double next = last + 2 * step;
    if (!(next > last)) break;
    last = next;
  }
  const double apart = 2 * step * std::fabs(scale);
  const double room = widest + form.TextWidth("0") + form.Scaled(1);
  const int every = apart > 0 && room > apart ? static_cast<int>(std::min(std::ceil(room / apart), 1e6)) : 1;
  const int64_t tick = form.Scaled(4), labelY = int64_t(y) + form.Scaled(6);
  // A label that would reach beyond the axis's right end moves inside,
  // unless it would then run into the label before it.
  const int64_t axisRight = int64_t(left) + width;
  int64_t before = std::numeric_limits<int64_t>::min();
  for (int n = 1; v < hi && n <= kMaxTicks; ++n) {
    const int32_t x = Round((v - lo) * scale + left);
    form.MoveTo(x, y);
    form.LineTo(x, Sat32(y + tick));
    if ((n - 1) % every == 0) {
      // Right-aligned in a field of as many digits as the text has places.
      const std::string text = FloatToStrFixed(v, 2, decimals);
      const std::string number = text.substr(std::min(text.size(), text.find_first_not_of(' ')));
      const int64_t w = form.TextWidth(number);
      const int64_t wanted = x + std::max<int64_t>(0, form.TextWidth(std::string(text.size(), '0')) - w);
      const int64_t at = std::min(wanted, axisRight - w);
      if (at == wanted || at > before) {
        form.TextOut(Sat32(at), Sat32(labelY), number);
        before = at + w;
      }
    }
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
    DrawSubsidiaryLinesXor(w, h, GraphColours[gcDashedLines], image, r.GrRepr, SubsidiaryLines[slot], lo, hi);
  }
  change(r);
  if (image) {
    GetYRange(r, lo, hi, slot, LogScale);
    DrawSubsidiaryLinesXor(w, h, GraphColours[gcDashedLines], image, r.GrRepr, SubsidiaryLines[slot], lo, hi);
    image->pen.mode = PenMode::Copy;
  }
}

}  // namespace

void AdjustBaseline(int32_t slot, int32_t mode, Canvas* image, double time) {
  MoveBaseline(slot, image, [&](FDRType& r) {
    switch (mode) {
      case 0: {
        // No interval, no sample to read; a time in the leading pad reads the
        // first stored sample, one past the end the last.
        if (r.SampRate <= 0) return;
        int64_t i = Round64(time / r.SampRate);
        r.yOffset = 0;
        int32_t err = 0;
        r.yOffset = SampleValue(ReadOutIndex(slot, Sat32(i)), slot, err);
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

namespace {

// A guide line at y keeps off the two outer logical rows at each edge (the
// border and the active frame) with its whole width.
bool InsideGuideRows(const Canvas& c, int64_t y, int32_t h) {
  const int32_t edge = c.Scaled(2);
  return y >= edge && y + c.pen.width - 1 <= int64_t(h) - edge;
}

}  // namespace

void DrawSubsidiaryLinesXor(int32_t w, int32_t h, TColor color, Canvas* image, int32_t grRepr,
                            const std::array<SubsidiaryLine, 10>& lines, double lo, double hi) {
  if (!image || hi == lo) return;
  Canvas& c = *image;
  const double ys = h / (hi - lo);
  c.pen.color = color;
  c.pen.style = PenStyle::Dash;
  c.pen.mode = PenMode::NotXor;
  c.pen.width = c.Scaled(1);
  const int32_t inset = c.Scaled(2);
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
    if (seen || !InsideGuideRows(c, y, h)) continue;
    c.MoveTo(inset, static_cast<int>(y));
    c.LineTo(w - inset, static_cast<int>(y));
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
  image.pen.width = image.Scaled(1);
  const int32_t inset = image.Scaled(2);
  for (int32_t n = 0; v < last && n <= h; ++n) {
    const int64_t y = Round((v - lo) * ys);
    if (InsideGuideRows(image, y, h)) {
      const int yy = static_cast<int>(grRepr > 0 ? h - y : y);
      image.MoveTo(inset, yy);
      image.LineTo(w - inset, yy);
    }
    v = v + step;
  }
  image.pen.style = PenStyle::Solid;
  image.pen.mode = PenMode::Copy;
}

// ---- Sections, x-y plot, histogram, marks and lines --------------------------

void DrawSectionCurve(TColor color, bool redrawSubsidiary, int32_t srcSlot, Canvas& image, PenMode penMode,
                      int32_t targetSlot, double s1, double s2, double f4, double f5, double f1, double f2) {
  if (!ValidSlot(targetSlot) || !ValidSlot(srcSlot)) return;
  const FDRType& target = SlotRecs[targetSlot];
  if (target.WndSze == 0 || f4 >= f2 || f5 <= f1) return;
  if (color == GraphColours[gcForeground]) color = color + 1;
  double lo = 0.0, hi = 0.0;
  GetYRange(target, lo, hi, targetSlot, LogScale);
  const int32_t w = PaneWidth(targetSlot), h = PaneHeight(targetSlot);
  image.pen.width = image.Scaled(1);
  DrawCurveRange(w, h, color, image, penMode, srcSlot, lo, hi, f1, f2, f4, s1, s2);
  if (redrawSubsidiary)
    DrawSubsidiaryLinesXor(w, h, GraphColours[gcDashedLines], &image, target.GrRepr,
                           SubsidiaryLines[targetSlot], lo, hi);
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

constexpr int32_t kRawCount = 65536;
constexpr int64_t kMaxPixelsByRaw = std::numeric_limits<int32_t>::max();

// True when every index of first .. first + n - 1 that holds a stored sample
// has its page, so that each index shows the value of its raw (the pad's
// raw being 0); a missing page reads 0.0, whatever the calibration.
bool PagesPresent(int32_t slot, int64_t first, int64_t n) {
  const FDRType& r = SlotRecs[slot];
  int64_t q = std::max<int64_t>(0, first - r.CorrSmpDelay);
  const int64_t end = std::min<int64_t>(first + n, r.DataCnt) - r.CorrSmpDelay;
  while (q < end) {
    int64_t run = end - q;
    if (!StoredRun(slot, q, run)) return false;
    q += run;
  }
  return true;
}

// The shown value of every raw, or nothing in difference mode.
std::vector<double> ValuesByRaw(int32_t slot) {
  std::vector<uint16_t> raws(kRawCount);
  for (int32_t k = 0; k < kRawCount; ++k) raws[k] = static_cast<uint16_t>(k);
  std::vector<double> values(kRawCount);
  if (!ShownValuesOfRaws(slot, raws.data(), kRawCount, values.data())) values.clear();
  return values;
}

// A slot's samples first .. first + n - 1 by raw, read where each one shows
// the value of its raw alone: straight from the page when the run lies in
// one, else through scratch. Null otherwise.
class RawRuns {
 public:
  explicit RawRuns(int32_t slot) : slot_(slot) {}
  const uint16_t* Get(int64_t first, int32_t n) {
    const FDRType& r = SlotRecs[slot_];
    const int64_t q = first - r.CorrSmpDelay;
    if (q >= 0 && q + n <= int64_t(r.DataCnt) - r.CorrSmpDelay) {
      int64_t run = n;
      const uint16_t* page = StoredRun(slot_, q, run);
      if (page && run == n) return page;
    }
    if (!PagesPresent(slot_, first, n)) return nullptr;
    scratch_.resize(static_cast<size_t>(n));
    GetRawSamples(slot_, first, n, scratch_.data());
    return scratch_.data();
  }

 private:
  int32_t slot_;
  std::vector<uint16_t> scratch_;
};

// One channel's corner of each point's box along one axis: from a table by
// raw where the shown value depends on the raw alone, else from the values.
// A corner is held to -box .. limit: a box there lies wholly off the image,
// as it does further out.
class AxisCorners {
 public:
  // corner = base + RoundPixel(v * scale), or base - RoundPixel(v * scale) when down.
  AxisCorners(int32_t slot, double scale, bool down, int64_t base, int64_t limit, int32_t box)
      : slot_(slot), scale_(scale), down_(down), base_(base), limit_(limit), lowest_(-box), runs_(slot) {
    const std::vector<double> values = ValuesByRaw(slot);
    byRaw_.reserve(values.size());
    for (double v : values) byRaw_.push_back(Corner(v));
  }

  bool ByRaw() const { return !byRaw_.empty(); }
  const int32_t* Table() const { return byRaw_.data(); }
  // Null where the table does not serve these samples.
  const uint16_t* Raws(int64_t first, int32_t n) { return byRaw_.empty() ? nullptr : runs_.Get(first, n); }

  // Each raw's corner times stride where it lies in 0 .. inner - 1, else -1.
  std::vector<int32_t> Offsets(int64_t inner, int64_t stride) const {
    std::vector<int32_t> out(byRaw_.size(), -1);
    for (size_t k = 0; k < byRaw_.size(); ++k)
      if (byRaw_[k] >= 0 && byRaw_[k] < inner) out[k] = static_cast<int32_t>(byRaw_[k] * stride);
    return out;
  }

  void Read(int64_t first, int32_t n, const uint16_t* raws, int32_t* out) {
    if (raws) {
      const int32_t* table = byRaw_.data();
      for (int32_t k = 0; k < n; ++k) out[k] = table[raws[k]];
      return;
    }
    values_.resize(static_cast<size_t>(n));
    SampleValues(slot_, static_cast<int32_t>(first), n, values_.data());
    for (int32_t k = 0; k < n; ++k) out[k] = Corner(values_[k]);
  }

 private:
  int32_t Corner(double v) const {
    const int64_t p = RoundPixel(v * scale_);
    return static_cast<int32_t>(std::clamp<int64_t>(down_ ? base_ - p : base_ + p, lowest_, limit_));
  }

  int32_t slot_;
  double scale_;
  bool down_;
  int64_t base_, limit_, lowest_;
  RawRuns runs_;
  std::vector<int32_t> byRaw_;
  std::vector<double> values_;
};

// Whether the colour-rule channel's value is above the threshold, by index;
// in its leading pad the channel holds its first stored sample, beyond its
// last stored sample that sample.
class SwitchReader {
 public:
  SwitchReader(int32_t slot, double threshold) : slot_(slot), threshold_(threshold), runs_(slot) {
    if (!ValidSlot(slot)) return;  // every point at or below the threshold
    const StoredSpan stored = StoredRange(slot);
    first_ = stored.first;
    last_ = stored.last;
    if (last_ >= 0) {
      int32_t err = 0;
      heldAbove_ = SampleValue(static_cast<int32_t>(last_), slot, err) > threshold;
      heldFirst_ = SampleValue(ReadOutIndex(slot, 0), slot, err) > threshold;
    }
    const std::vector<double> values = ValuesByRaw(slot);
    byRaw_.reserve(values.size());
    for (double v : values) byRaw_.push_back(v > threshold);
  }

  bool ByRaw() const { return !byRaw_.empty(); }
  const uint8_t* Table() const { return byRaw_.data(); }
  // Null where the table does not serve these samples.
  const uint16_t* Raws(int64_t first, int32_t n) {
    if (byRaw_.empty() || Before(first, n) > 0 || Stored(first, n) < n) return nullptr;
    return runs_.Get(first, n);
  }

  void Read(int64_t first, int32_t n, const uint16_t* raws, uint8_t* out) {
    if (!ValidSlot(slot_)) {
      std::fill(out, out + n, uint8_t{0});
      return;
    }
    if (raws) {
      const uint8_t* table = byRaw_.data();
      for (int32_t k = 0; k < n; ++k) out[k] = table[raws[k]];
      return;
    }
    const int32_t before = Before(first, n), stored = Stored(first, n);
    std::fill(out, out + before, uint8_t{heldFirst_});
    std::fill(out + std::max(stored, before), out + n, uint8_t{heldAbove_});
    if (stored <= before) return;
    values_.resize(static_cast<size_t>(stored - before));
    SampleValues(slot_, static_cast<int32_t>(first + before), stored - before, values_.data());
    for (int32_t k = before; k < stored; ++k) out[k] = values_[k - before] > threshold_;
  }

 private:
  // How many of first .. first + n - 1 lie in the leading pad.
  int32_t Before(int64_t first, int32_t n) const {
    return last_ < 0 ? 0 : static_cast<int32_t>(std::clamp<int64_t>(first_ - first, 0, n));
  }
  // How many of first .. first + n - 1 lie up to the last stored sample.
  int32_t Stored(int64_t first, int32_t n) const {
    return last_ < 0 ? n : static_cast<int32_t>(std::clamp<int64_t>(last_ - first + 1, 0, n));
  }

  int32_t slot_;
  double threshold_;
  int64_t first_ = 0, last_ = -1;
  bool heldAbove_ = false, heldFirst_ = false;
  RawRuns runs_;
  std::vector<uint8_t> byRaw_;
  std::vector<double> values_;
};

// Where copy-mode boxes go straight into the pixels.
struct BoxTarget {
  uint32_t* bits;
  int64_t stride;           // pixels from row to row
  uint32_t innerW, innerH;  // corners below these put the whole box on the image
  uint32_t pixel[2];        // at or below the threshold, above it
};

// The pixels of one point from its box's top left pixel: the 2 x 2 box of
// one logical pixel written out, any other box through its offsets.
struct TwoByTwo {
  int64_t stride;
  void operator()(uint32_t* at, uint32_t px) const {
    at[0] = px;
    at[1] = px;
    at[stride] = px;
    at[stride + 1] = px;
  }
};
struct Stamp {
  const std::vector<int64_t>* offsets;
  void operator()(uint32_t* at, uint32_t px) const {
    for (int64_t o : *offsets) at[o] = px;
  }
};

// Boxes up to the first one that does not lie wholly on the image; returns
// how many were put.
template <typename Put>
int32_t PutBoxes(const BoxTarget& t, const int32_t* lefts, const int32_t* tops, const uint8_t* above,
                 int32_t n, Put put) {
  int32_t k = 0;
  for (; k < n; ++k) {
    const int32_t left = lefts[k], top = tops[k];
    if (static_cast<uint32_t>(left) >= t.innerW || static_cast<uint32_t>(top) >= t.innerH) break;
    put(t.bits + int64_t(top) * t.stride + left, above[k] ? t.pixel[1] : t.pixel[0]);
  }
  return k;
}

// The same with all three channels looked up by raw on the way: each raw's
// offset into the pixels along its axis, negative where the box does not lie
// wholly on the image.
template <typename Put>
int32_t PutBoxesByRaw(uint32_t* bits, const uint16_t* xRaws, const int32_t* xOffsets, const uint16_t* yRaws,
                      const int32_t* yOffsets, const uint16_t* sRaws, const uint8_t* above, uint32_t pixel2,
                      uint32_t pixel1, int32_t n, Put put) {
  int32_t k = 0;
  for (; k < n; ++k) {
    const int32_t x = xOffsets[xRaws[k]], y = yOffsets[yRaws[k]];
    if ((x | y) < 0) break;
    put(bits + (int64_t(y) + x), above[sRaws[k]] ? pixel1 : pixel2);
  }
  return k;
}

// The pixels of a filled ellipse in a box of size x size, from its top left
// corner: a point is a dot at every ratio, never a ring.
std::vector<Point> EllipsePixels(int32_t size) {
  Canvas c(size, size, clWhite);
  c.pen = Pen{};
  c.brush.color = clBlack;
  c.Ellipse(0, 0, size, size);
  std::vector<Point> pixels;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      if (c.GetPixel(x, y) != clWhite) pixels.push_back({x, y});
  return pixels;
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
  // Both channels start at their first stored sample and end at their last.
  const StoredSpan xStored = StoredRange(xSlot), yStored = StoredRange(ySlot);
  const int64_t from = std::max<int64_t>({0, Trunc(ta / r), xStored.first, yStored.first});
  const int64_t to = std::min<int64_t>({int64_t(Trunc(tb / r)) + 1, xStored.last, yStored.last});
  // Each point is an ellipse in a box of two logical pixels round it, in the
  // image's pixels, wholly in the point's colour: the box of two pixels
  // covers exactly its 2 x 2 pixels, a larger one a round dot.
  const int32_t box = std::max(1, image.Scaled(2)), half = box / 2;
  const std::vector<Point> shape = EllipsePixels(box);
  const bool drawn = image.pen.style != PenStyle::Clear;
  const bool copy = drawn && image.pen.mode == PenMode::Copy;
  const TColor colours[2] = {color2, color1};
  const int64_t iw = image.Width(), ih = image.Height();
  const BoxTarget target{image.Bits(),
                         image.Stride(),
                         static_cast<uint32_t>(std::max<int64_t>(0, iw - box + 1)),
                         static_cast<uint32_t>(std::max<int64_t>(0, ih - box + 1)),
                         {ColorToPixel(color2), ColorToPixel(color1)}};
  std::vector<int64_t> offsets;
  for (const Point& p : shape) offsets.push_back(int64_t(p.y) * target.stride + p.x);
  // A box that reaches off the image, or one drawn with another pen.
  auto plotLoose = [&](int32_t left, int32_t top, uint8_t above) {
    if (!drawn || left + box <= 0 || top + box <= 0 || left >= iw || top >= ih) return;
    image.pen.color = colours[above];
    for (const Point& p : shape) image.PlotPixel(left + p.x, top + p.y);
  };
  uint8_t lastAbove = 0;
  auto walk = [&](auto put) {
    AxisCorners across(xSlot, xs, false, -ox - half, iw, box),
        upwards(ySlot, ys, true, int64_t(h) + oy - half, ih, box);
    SwitchReader rule(switchSlot, threshold);
    constexpr int32_t kChunk = 4096;
    std::vector<int32_t> lefts(kChunk), tops(kChunk);
    std::vector<uint8_t> above(kChunk);
    // Boxes go straight by raw where every channel is read by raw and an
    // offset into the pixels fits 32 bits.
    std::vector<int32_t> xOffsets, yOffsets;
    if (copy && across.ByRaw() && upwards.ByRaw() && rule.ByRaw() && target.stride * ih <= kMaxPixelsByRaw) {
      xOffsets = across.Offsets(target.innerW, 1);
      yOffsets = upwards.Offsets(target.innerH, target.stride);
    }
    for (int64_t i = from; i <= to; i += kChunk) {
      const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, to - i + 1));
      const uint16_t *xRaws = across.Raws(i, n), *yRaws = upwards.Raws(i, n), *sRaws = rule.Raws(i, n);
      if (!xOffsets.empty() && xRaws && yRaws && sRaws) {
        const int32_t *byX = across.Table(), *byY = upwards.Table();
        const uint8_t* byS = rule.Table();
        for (int32_t k = 0; k < n; ++k) {
          k += PutBoxesByRaw(target.bits, xRaws + k, xOffsets.data(), yRaws + k, yOffsets.data(), sRaws + k,
                             byS, target.pixel[0], target.pixel[1], n - k, put);
          if (k < n) plotLoose(byX[xRaws[k]], byY[yRaws[k]], byS[sRaws[k]]);
        }
        lastAbove = byS[sRaws[n - 1]];
        continue;
      }
      across.Read(i, n, xRaws, lefts.data());
      upwards.Read(i, n, yRaws, tops.data());
      rule.Read(i, n, sRaws, above.data());
      for (int32_t k = 0; k < n; ++k) {
        if (copy) k += PutBoxes(target, lefts.data() + k, tops.data() + k, above.data() + k, n - k, put);
        if (k < n) plotLoose(lefts[k], tops[k], above[k]);
      }
      lastAbove = above[n - 1];
    }
    image.pen.color = colours[lastAbove];
  };
  if (from <= to) {
    if (box == 2 && shape.size() == 4)
      walk(TwoByTwo{target.stride});
    else
      walk(Stamp{&offsets});
  }
  // The zero axes one logical pixel wide.
  image.pen.width = image.Scaled(1);
  const int32_t zeroRow = Sat32(int64_t(h) + oy), zeroColumn = Sat32(-ox);
  image.MoveTo(0, zeroRow);
  image.LineTo(w, zeroRow);
  image.MoveTo(zeroColumn, 0);
  image.LineTo(zeroColumn, h);
  return true;
}

bool HistogramClassesDrawable(double minBin, double binSize, int32_t width) {
  if (!(binSize > 0.0)) return false;
  const double span = 255 * binSize;
  return std::isfinite(span) && std::isfinite(std::max(1, width) / span) && std::isfinite(minBin + span);
}

void DrawHistogramBars(int32_t w, int32_t h, TColor color, Canvas& image, int32_t slot,
                       const histGramRec& rec, double lo, double hi) {
  if (!ValidSlot(slot)) return;
  const auto& counts = HistogramCounts[slot];
  if (std::all_of(counts.begin(), counts.end(), [](int32_t c) { return c == 0; }) || hi == lo) return;
  if (!(rec.BinSize > 0)) return;
  const double xs = w / (255 * rec.BinSize), ys = h / (hi - lo);
  if (!std::isfinite(xs) || !std::isfinite(ys)) return;
  image.pen.color = color;
  image.pen.width = image.Scaled(1);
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
      image.pen.color = GraphColours[gcBorders];
      image.pen.style = PenStyle::Dash;
      break;
    case kCursorLinesPane:
    case kCursorLinesTotal:
      image.pen.color = GraphColours[gcWorkCursors];
      image.pen.style = PenStyle::Dot;
      break;
    case kBCursorLines: {
      image.pen.color = GraphColours[gcWorkCursors];
      image.pen.style = PenStyle::Dot;
      const FDRType& r = ValidSlot(slot) ? SlotRecs[slot] : FDRType{};
      top = Round(r.PosF8F9 * 0.1 * h);
      bottom = std::min(Sat32(int64_t(top) + Round(r.LenF8F9 * 0.1 * h)), h);
      break;
    }
    case kShiftCursorLines:
      image.pen.color = GraphColours[gcShF8F9Cursors];
      image.pen.style = PenStyle::Solid;
      top = h / 2 + m;
      break;
    default: known = false; break;
  }
  if (known) {
    image.pen.mode = PenMode::NotXor;
    image.pen.width = image.Scaled(1);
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
  image.pen.color = GraphColours[gcActiveCurve];
}

void DrawScaledLine(int32_t w, int32_t h, int32_t grRepr, Canvas& image, PenMode penMode, TColor color,
                    double ta, double va, double tb, double vb, double lo, double hi, double t1, double t2) {
  if (t2 == t1 || hi == lo) {
    ui().Beep();
    return;
  }
  image.pen.mode = penMode;
  image.pen.width = image.Scaled(1);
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
