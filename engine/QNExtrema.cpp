#include "engine/QNExtrema.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "engine/QNBanks.h"
#include "engine/QNSlot.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "platform/LargePages.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {

std::vector<ExtremaNode> ExtremaList;
TFreqResults FreqResults;

namespace {

template <typename Values>
int32_t NextExtremum(Values& value, int32_t& i, int32_t last, int32_t retry, int32_t s, int32_t step,
                     double threshold) {
  if (step < 1) step = 1;  // a walk that does not move would never end
  const int32_t start = i;
  int64_t k = i;
  double cur = s * value(k);
  double hi = cur;
  double lo = cur;
  bool turned = false;
  do {
    const double prev = cur;
    k += step;
    cur = s * value(k);
    hi = std::max(hi, cur);
    lo = std::min(lo, cur);
    turned = cur < prev && prev - lo >= threshold;
    if (!turned && hi - cur >= threshold && retry == 0) {
      i = start;
      return kExtremumWrongDirection;
    }
  } while (!turned && k <= last);
  const int32_t result = k > last ? kExtremumRangeEnd : kExtremumFound;
  if (turned) k -= 1;
  i = static_cast<int32_t>(std::min<int64_t>(k, std::numeric_limits<int32_t>::max()));
  return result;
}

// Sum of the shown values a..b in index order.
double SumValues(int32_t slot, int32_t a, int32_t b) {
  double sum = 0.0;
  std::vector<double> buf(static_cast<size_t>(std::clamp<int64_t>(int64_t(b) - a + 1, 1, 1 << 14)));
  for (int64_t k = a; k <= b;) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(buf.size()), b - k + 1));
    SampleValues(slot, static_cast<int32_t>(k), n, buf.data());
    for (int32_t j = 0; j < n; ++j) sum += buf[j];
    k += n;
  }
  return sum;
}

// ComputeCycleArea on values read in index order from a reader; a..b lie
// within the slot's stored samples.
template <typename Values>
double CycleArea(Values& value, int32_t a, int32_t b, double secondsPerSample) {
  const double va = value(a);
  double sum = 0.0;
  for (int64_t k = a; k <= b; ++k) sum += value(k);
  const double vb = value(b);
  return std::fabs(sum * secondsPerSample - TrapezoidSum(a, b, va, vb) * secondsPerSample);
}

// Room for as many nodes as the range has samples: a search stores at most
// about one node per sample, and growing the list by doubling would copy it
// into fresh memory again and again. Only the pages the nodes fill are
// touched; without the room the list grows as usual.
void ReserveNodes(std::vector<ExtremaNode>& list, int64_t bound) {
  if (bound <= 0 || static_cast<size_t>(bound) <= list.capacity()) return;
  try {
    list.reserve(static_cast<size_t>(bound));
  } catch (const std::bad_alloc&) {
    return;
  }
  PreferLargePages(list.data(), list.capacity() * sizeof(ExtremaNode));
}

// The shown y range of a slot: Min..Max less the baseline offset, widened by
// a sixteenth of its span at each end.
void SlotYRange(const FDRType& r, double& lo, double& hi) {
  lo = r.Min - r.yOffset;
  hi = r.Max - r.yOffset;
  const double d = (hi - lo) / 16;
  lo = lo - d;
  hi = hi + d;
}

int32_t ClampPixelCoord(int32_t p) { return p == std::numeric_limits<int32_t>::min() ? p + 2 : p; }

}  // namespace

// One point mark in a W x H area showing t1..t2 and lo..hi, not-XOR.
void DrawCrossMark(Canvas& image, int32_t w, int32_t h, TColor colour, uint8_t half, uint8_t style,
                   int32_t grRepr, double value, double time, double lo, double hi, double t1, double t2) {
  if (t2 == t1 || hi == lo) {
    ui().Beep();
    return;
  }
  if (time < t1) return;
  image.pen.mode = PenMode::NotXor;
  const int32_t x = ClampPixelCoord(Trunc((time - t1) * w / (t2 - t1)));
  int64_t y = ClampPixelCoord(Round((value - lo) * h / (hi - lo)));
  if (grRepr > 0) y = h - y;
  // A mark reaches at most 255 pixels from its point; one lying further
  // outside the image changes no pixel, and its coordinates might not fit.
  constexpr int64_t kReach = 256;
  const bool visible = x >= -kReach && y >= -kReach && y <= int64_t(image.Height()) + kReach &&
                       int64_t(x) <= int64_t(image.Width()) + kReach;
  if (x <= w && visible) {
    image.pen.color = colour;
    const int yi = static_cast<int>(y);
    if (style == 0) {
      image.MoveTo(x, yi - 5);
      image.LineTo(x, yi - 3);
      image.MoveTo(x, yi + 3);
      image.LineTo(x, yi + 5);
      image.MoveTo(x - 9, yi);
      image.LineTo(x - 3, yi);
      image.MoveTo(x + 3, yi);
      image.LineTo(x + 9, yi);
    } else if (style == 1) {
      image.MoveTo(x, yi - half);
      image.LineTo(x, yi + half);
    }
  }
  image.pen.mode = PenMode::Copy;
}

int32_t FindNextExtremum(int32_t slot, int32_t& i, int32_t last, int32_t retry, int32_t s, int32_t step,
                         double threshold) {
  ShownValueReader value(slot);
  return NextExtremum(value, i, last, retry, s, step, threshold);
}

double TrapezoidSum(int32_t a, int32_t b, double va, double vb) {
  return (static_cast<double>(b) - a + 1) * (va + vb) / 2;
}

double ComputeCycleArea(int32_t slot, int32_t a, int32_t b) {
  const FDRType& r = SlotRecs[slot];
  a = WalkStart(slot, a);
  b = WalkEnd(slot, b);
  const double k = r.SampRate * SampIntervalFactor / 1000;
  int32_t err = 0;
  const double va = SampleValue(a, slot, err);
  const double vb = SampleValue(b, slot, err);
  return std::fabs(SumValues(slot, a, b) * k - TrapezoidSum(a, b, va, vb) * k);
}

void FreeExtremumList() {
  ExtremaList.clear();
  ExtremaList.shrink_to_fit();
}

void SearchExtrema(int32_t slot, int32_t first, int32_t last, double threshold) {
  // The memory of the last search is kept for this one: fresh pages cost
  // more than the search itself.
  ExtremaList.clear();
  ViewTimesToIndices(slot, true);
  first = WalkStart(slot, first);
  last = WalkEnd(slot, last);
  if (first >= last) return;

  std::vector<ExtremaNode>& list = ExtremaList;
  ReserveNodes(list, int64_t(last) - first + 1);
  ShownValueReader value(slot);
  // The cycle sums walk forward from minimum to minimum on a reader of
  // their own, so the search's buffer stays where the search is.
  ShownValueReader cycleValue(slot);
  const double secondsPerSample = SlotRecs[slot].SampRate * SampIntervalFactor / 1000;
  int32_t i = first;
  const double w = value(first);
  int32_t s = value(first) < value(int64_t(first) + 2) ? 1 : -1;
  int32_t retry = 0;
  // The next call depends only on (i, s, retry); seeing one of the four
  // states again at the same i means the search would go round for ever.
  int32_t stateIndex = i;
  unsigned statesSeen = 0;
  do {
    if (i != stateIndex) {
      stateIndex = i;
      statesSeen = 0;
    }
    const unsigned state = 1u << ((s > 0 ? 2 : 0) + (retry != 0 ? 1 : 0));
    if (statesSeen & state) break;
    statesSeen |= state;

    const int32_t r = NextExtremum(value, i, last, retry, s, 1, threshold);
    if (r == kExtremumRangeEnd) break;
    if (r == kExtremumWrongDirection) {
      retry = 1;
      s = -s;
      continue;
    }
    if (i >= last) break;
    retry = 0;
    const double v = value(i);
    if (!list.empty() && list.back().Kind == s && list.back().Index == i) break;  // no progress
    ExtremaNode node;
    node.Kind = s;
    node.Index = i;
    node.Value = v;
    // Only the last node ever changes, so the one before it is final and
    // the differences can be taken as the nodes are stored.
    if (!list.empty() && list.back().Kind == s && s * v > s * list.back().Value) {
      const size_t n = list.size();
      node.Diff = v - (n >= 2 ? list[n - 2].Value : w);
      list.back() = node;
    } else {
      node.Diff = v - (list.empty() ? w : list.back().Value);
      if (!list.empty()) list.back().Next = static_cast<int32_t>(list.size());
      list.push_back(node);
    }
    s = -s;

    const size_t n = list.size();
    if (n >= 3 && list[n - 1].Kind == -1 && list[n - 3].Kind == -1) {
      const int32_t a = list[n - 3].Index;
      const int32_t b = list[n - 1].Index;
      ExtremaNode& middle = list[n - 2];
      middle.CycleArea =
          a >= 0 ? CycleArea(cycleValue, a, b, secondsPerSample) : ComputeCycleArea(slot, a, b);
      const double t = IndexToTime(slot, b - a);
      if (t > 0) middle.Frequency = 1 / (t / 1000);
    }
  } while (i < last);
}

void DrawValueMark(Canvas& image, int32_t slot, uint8_t style, double t, double value, double t1, double t2,
                   uint8_t half, TColor colour) {
  image.pen.mode = PenMode::NotXor;
  image.pen.color = colour;
  const FDRType& r = SlotRecs[slot];
  double lo = 0.0, hi = 0.0;
  SlotYRange(r, lo, hi);
  const ImageRect& pane = PaneRects[slot];
  DrawCrossMark(image, pane.Right - pane.Left, pane.Bottom - pane.Top, colour, half, style, r.GrRepr, value,
                t, lo, hi, t1, t2);
  image.pen.mode = PenMode::Copy;
}

namespace {

using NodeIt = std::vector<ExtremaNode>::const_iterator;

// Mark by mark, as the plain drawing does; for where a mark beeps or the pen
// is not the plain one.
void DrawTagsOneByOne(Canvas& image, int32_t slot, double t1, double t2) {
  for (const ExtremaNode& node : ExtremaList)
    DrawValueMark(image, slot, 1, IndexToTime(slot, node.Index), node.Value, t1, t2, 4, 255);
}

// The list runs in time order: only the nodes in the view are visited. A
// node up to one view width past its end may still reach the last pixel
// column; any further one cannot.
std::pair<NodeIt, NodeIt> TagNodesInView(int32_t slot, double t1, double t2) {
  const auto first =
      std::partition_point(ExtremaList.cbegin(), ExtremaList.cend(),
                           [&](const ExtremaNode& n) { return IndexToTime(slot, n.Index) < t1; });
  const double stop = t2 + (t2 - t1);
  const auto last = std::partition_point(
      first, ExtremaList.cend(), [&](const ExtremaNode& n) { return IndexToTime(slot, n.Index) <= stop; });
  return {first, last};
}

// Where a tag lands in the pane, computed as DrawCrossMark does.
struct TagMapping {
  int32_t slot;
  double t1, t2;
  int32_t w, h;  // the pane
  double lo, hi;
  int32_t grRepr;
  double msPerIndex;

  int32_t ColumnAt(int64_t i) const {
    return ClampPixelCoord(Trunc((IndexToTime(slot, static_cast<int32_t>(i)) - t1) * w / (t2 - t1)));
  }
  int32_t ColumnOf(const ExtremaNode& n) const { return ColumnAt(n.Index); }
  int64_t RowOf(double value) const {
    const int64_t y = ClampPixelCoord(Round((value - lo) * h / (hi - lo)));
    return grRepr > 0 ? h - y : y;
  }
  // The first index past column x, from where it should lie and checked
  // exactly against its neighbour; -1 when the guess is not that close.
  int64_t NextColumnStart(int32_t from, int32_t x) const {
    if (!(msPerIndex > 0) || w <= 0) return -1;
    const double guess = std::ceil((t1 + double(x + 1) * (t2 - t1) / w) / msPerIndex);
    if (!(guess < double(std::numeric_limits<int32_t>::max()))) return -1;
    int64_t j = std::max<int64_t>(int64_t{from} + 1, static_cast<int64_t>(std::max(guess, 0.0)));
    for (int tries = 0; tries < 4 && j <= std::numeric_limits<int32_t>::max(); ++tries) {
      if (ColumnAt(j) <= x) {
        ++j;
      } else if (j - 1 > from && ColumnAt(j - 1) > x) {
        --j;
      } else {
        return j;
      }
    }
    return -1;
  }
};

TagMapping MappingOf(int32_t slot, double t1, double t2, double lo, double hi) {
  const FDRType& r = SlotRecs[slot];
  const ImageRect& pane = PaneRects[slot];
  return {slot,
          t1,
          t2,
          pane.Right - pane.Left,
          pane.Bottom - pane.Top,
          lo,
          hi,
          r.GrRepr,
          double(r.SampRate) * SampIntervalFactor};
}

// The nodes of one column: from the first on, those before end whose index
// lies below `below`.
struct ColumnNodes {
  NodeIt end;
  int64_t below;
};

// With a pane of some width the columns only grow along the list: the
// column ends before the first index of the next one, or, where that index
// is not found at once, its nodes are found by galloping over them. In a
// pane of no width each node is a column of its own.
ColumnNodes NodesOfColumn(const TagMapping& m, NodeIt it, NodeIt last, int32_t x) {
  constexpr int64_t kNoBound = std::numeric_limits<int64_t>::max();
  if (m.w <= 0) return {it + 1, kNoBound};
  if (const int64_t next = m.NextColumnStart(it->Index, x); next >= 0) return {last, next};
  auto same = it;
  auto end = it + 1;
  for (ptrdiff_t step = 1; end != last && m.ColumnOf(*end) == x; step *= 2) {
    same = end;
    end = last - end > step ? end + step : last;
  }
  return {std::partition_point(same + 1, end, [&](const ExtremaNode& n) { return m.ColumnOf(n) == x; }),
          kNoBound};
}

// The bars of one pixel column, kept as the rows where they start and end.
// Drawn not-XOR, a pixel covered twice is as before, so only the rows that an
// odd number of bars cover change. Each bar toggles its first row and the
// row past its last; going down the column, the parity of the toggles seen
// is the parity of the bars covering the row, so it changes exactly on the
// rows still toggled, which therefore start and end the runs to draw by
// turns: the pixels of every bar drawn one by one, in one line per run.
class ColumnBars {
 public:
  explicit ColumnBars(int32_t height)
      // Whole words of rows are read, so the rows are padded to a word.
      : height_(height), toggles_(static_cast<size_t>(height) / 8 * 8 + 16, 0) {}

  // A bar of four rows above and below row y, cut at the image's edges; a
  // bar wholly outside, however far, toggles nothing.
  void Add(int64_t y) {
    constexpr int64_t kHalf = 4;
    const int64_t a = std::clamp<int64_t>(y - kHalf, 0, height_);
    const int64_t b = std::clamp<int64_t>(y + kHalf, 0, height_);
    if (a >= b) return;
    toggles_[a] ^= 1;
    toggles_[b] ^= 1;
    pending_ = true;
  }

  // Draws the runs into the column and clears the toggles for the next one.
  void Draw(Canvas& image, int32_t column) {
    if (!pending_) return;
    int64_t runStart = -1;
    for (int64_t at = 0; at <= height_; at += 8) {
      uint64_t word;
      std::memcpy(&word, toggles_.data() + at, sizeof word);
      if (!word) continue;
      std::memset(toggles_.data() + at, 0, sizeof word);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      for (; word; word &= word - 1) {
        const int64_t y = at + std::countr_zero(word) / 8;
        if (runStart < 0) {
          runStart = y;
        } else {
          image.MoveTo(column, static_cast<int>(runStart));
          image.LineTo(column, static_cast<int>(y));
          runStart = -1;
        }
      }
    }
    pending_ = false;
  }

 private:
  int64_t height_;
  std::vector<uint8_t> toggles_;
  bool pending_ = false;
};

// Column by column: the nodes of a column off the image are passed over, and
// past the pane's last column nothing more is drawn.
void DrawTagsByColumn(Canvas& image, const TagMapping& m, NodeIt first, NodeIt last) {
  const int32_t width = image.Width();
  image.pen.mode = PenMode::NotXor;
  image.pen.color = 255;
  ColumnBars bars(image.Height());
  int32_t column = -1;
  for (auto it = first; it != last;) {
    const int32_t x = m.ColumnOf(*it);
    if (m.w > 0 && (x > m.w || x >= width)) break;
    const ColumnNodes nodes = NodesOfColumn(m, it, last, x);
    const bool shown = x >= 0 && x <= m.w && x < width;
    if (shown && x != column) {
      bars.Draw(image, column);
      column = x;
    }
    for (; it != nodes.end && it->Index < nodes.below; ++it)
      if (shown) bars.Add(m.RowOf(it->Value));
  }
  bars.Draw(image, column);
  image.pen.mode = PenMode::Copy;
}

}  // namespace

void DrawExtremumTags(Canvas& image) {
  const double t1 = ViewTimes[vtF1], t2 = ViewTimes[vtF2];
  const int32_t slot = ActiveSlot;
  double lo = 0.0, hi = 0.0;
  if (ValidSlot(slot)) SlotYRange(SlotRecs[slot], lo, hi);
  if (!(t2 > t1) || hi == lo || !ValidSlot(slot) || image.pen.width != 1 ||
      image.pen.style != PenStyle::Solid) {
    DrawTagsOneByOne(image, slot, t1, t2);
    return;
  }
  const auto [first, last] = TagNodesInView(slot, t1, t2);
  DrawTagsByColumn(image, MappingOf(slot, t1, t2, lo, hi), first, last);
}

void CentreOnCursors(int32_t n, int32_t limit) {
  CentreRange(ViewIndices[vtF4], ViewIndices[vtF5], n, limit, 0.5, ViewIndices[vtF1], ViewIndices[vtF2]);
}

}  // namespace qn
