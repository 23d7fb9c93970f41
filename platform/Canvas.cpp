#include "platform/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/Numeric.h"

namespace qn {
namespace {

TextRenderer* textRenderer = nullptr;

// On/off runs of the cosmetic dash styles, in pixels.
struct Pattern {
  int runs[6];
  int count;
};
constexpr Pattern kDash{{18, 6}, 2};
constexpr Pattern kDot{{3, 3}, 2};
constexpr Pattern kDashDot{{9, 6, 3, 6}, 4};
constexpr Pattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6};

const Pattern* PatternOf(PenStyle s) {
  switch (s) {
    case PenStyle::Dash: return &kDash;
    case PenStyle::Dot: return &kDot;
    case PenStyle::DashDot: return &kDashDot;
    case PenStyle::DashDotDot: return &kDashDotDot;
    default: return nullptr;
  }
}

// The runs in the canvas's pixels, so a dash looks the same at every ratio.
Pattern ScaledPattern(const Pattern& p, const Canvas& c) {
  Pattern s = p;
  for (int i = 0; i < s.count; ++i) s.runs[i] = c.Scaled(p.runs[i]);
  return s;
}

bool PatternOn(const Pattern* p, int64_t step) {
  if (!p) return true;
  int period = 0;
  for (int i = 0; i < p->count; ++i) period += p->runs[i];
  int64_t r = step % period;
  for (int i = 0; i < p->count; ++i) {
    if (r < p->runs[i]) return (i % 2) == 0;
    r -= p->runs[i];
  }
  return false;
}

// floor((2 i d + steps) / (2 steps)) for 0 <= i < steps and d <= steps; the
// product needs more than 64 bits for lines across the whole coordinate range.
int64_t MinorOffset(int64_t i, int64_t d, int64_t steps) {
  // Straight lines and short ones, the common cases, need no wide division.
  if (d == 0) return 0;
  if (steps < (int64_t{1} << 30)) return (2 * i * d + steps) / (2 * steps);
  const __int128 num = static_cast<__int128>(2) * i * d + steps;
  return static_cast<int64_t>(num / (static_cast<__int128>(2) * steps));
}

}  // namespace

void SetTextRenderer(TextRenderer* renderer) { textRenderer = renderer; }
TextRenderer* CurrentTextRenderer() { return textRenderer; }

Canvas::Canvas(int width, int height, TColor fill) { Resize(width, height, fill); }

int Canvas::ScaledBy(int logical, double ratio) {
  const int scaled = Round(logical * ratio);
  return logical > 0 ? std::max(1, scaled) : scaled;
}

int Canvas::StrideFor(int width) {
  constexpr int kPage = 4096 / sizeof(uint32_t), kPad = 16;
  return width > 0 && width % kPage == 0 ? width + kPad : std::max(0, width);
}

void Canvas::Resize(int width, int height, TColor fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  stride_ = StrideFor(width_);
  const bool padded = stride_ != width_;
  pixels_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height_),
                 padded ? 0u : ColorToPixel(fill));
  if (padded) Clear(fill);
}

TColor Canvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return PixelToColor(pixels_[static_cast<size_t>(y) * stride_ + x]);
}

void Canvas::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  At(x, y) = ColorToPixel(c);
}

void Canvas::Combine(uint32_t& dst, uint32_t src) const {
  switch (pen.mode) {
    case PenMode::Copy: dst = src; break;
    case PenMode::Xor: dst ^= (src & 0x00FFFFFFu); break;
    case PenMode::NotXor: dst = 0xFF000000u | (~(dst ^ src) & 0x00FFFFFFu); break;
  }
}

void Canvas::PlotPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Combine(At(x, y), ColorToPixel(pen.color));
}

// Bresenham in closed form: step i of the major axis has minor offset
// floor((2 i |d| + D) / 2D). Only the steps inside the buffer are walked, so
// a line far outside costs nothing.
void Canvas::Line(int x0, int y0, int x1, int y1) {
  if (pen.style == PenStyle::Clear) return;
  const int64_t dx = static_cast<int64_t>(x1) - x0;
  const int64_t dy = static_cast<int64_t>(y1) - y0;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  if (adx == 0 && ady == 0) return;
  const bool xMajor = adx >= ady;
  const int64_t steps = xMajor ? adx : ady;
  const int64_t minorD = xMajor ? ady : adx;
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t major0 = xMajor ? x0 : y0;
  const int64_t minor0 = xMajor ? y0 : x0;
  const int64_t majorLimit = xMajor ? width_ : height_;
  const int64_t minorLimit = xMajor ? height_ : width_;
  const int w = std::max(1, pen.width);
  const int lo = -(w - 1) / 2, hi = w / 2;

  // Steps whose major coordinate lies in 0..majorLimit-1.
  int64_t iFirst, iLast;
  if (majorSign > 0) {
    iFirst = std::max<int64_t>(0, -major0);
    iLast = std::min<int64_t>(steps - 1, majorLimit - 1 - major0);
  } else {
    iFirst = std::max<int64_t>(0, major0 - (majorLimit - 1));
    iLast = std::min<int64_t>(steps - 1, major0);
  }
  const Pattern* style = PatternOf(pen.style);
  Pattern scaled{};
  if (style) scaled = ScaledPattern(*style, *this);
  const Pattern* pattern = style ? &scaled : nullptr;
  const uint32_t src = ColorToPixel(pen.color);
  if (!pattern && minorD == 0) {
    // Solid and straight: one stride per pixel of the width, the mode chosen once.
    if (iFirst > iLast) return;
    const int64_t first = major0 + majorSign * iFirst;
    const int64_t stride = (xMajor ? int64_t{1} : int64_t{stride_}) * majorSign;
    const int64_t n = iLast - iFirst + 1;
    if (!xMajor) {
      // Down the rows, each row's span of the width written at once.
      const int64_t left = std::max<int64_t>(minor0 + lo, 0),
                    right = std::min<int64_t>(minor0 + hi, minorLimit - 1);
      if (left > right) return;
      const int64_t span = right - left + 1;
      uint32_t* row = pixels_.data() + first * stride_ + left;
      switch (pen.mode) {
        case PenMode::Copy:
          for (int64_t j = 0; j < n; ++j, row += stride) std::fill(row, row + span, src);
          break;
        case PenMode::Xor:
          for (int64_t j = 0; j < n; ++j, row += stride)
            for (int64_t k = 0; k < span; ++k) row[k] ^= (src & 0x00FFFFFFu);
          break;
        case PenMode::NotXor:
          for (int64_t j = 0; j < n; ++j, row += stride)
            for (int64_t k = 0; k < span; ++k) row[k] = 0xFF000000u | (~(row[k] ^ src) & 0x00FFFFFFu);
          break;
      }
      return;
    }
    for (int k = lo; k <= hi; ++k) {
      const int64_t minor = minor0 + k;
      if (minor < 0 || minor >= minorLimit) continue;
      uint32_t* px = pixels_.data() + (xMajor ? minor * stride_ + first : first * stride_ + minor);
      switch (pen.mode) {
        case PenMode::Copy:
          for (int64_t j = 0; j < n; ++j, px += stride) *px = src;
          break;
        case PenMode::Xor:
          for (int64_t j = 0; j < n; ++j, px += stride) *px ^= (src & 0x00FFFFFFu);
          break;
        case PenMode::NotXor:
          for (int64_t j = 0; j < n; ++j, px += stride) *px = 0xFF000000u | (~(*px ^ src) & 0x00FFFFFFu);
          break;
      }
    }
    return;
  }
  for (int64_t i = iFirst; i <= iLast; ++i) {
    if (!PatternOn(pattern, i)) continue;
    const int64_t major = major0 + majorSign * i;
    const int64_t minorC = minor0 + minorSign * MinorOffset(i, minorD, steps);
    for (int k = lo; k <= hi; ++k) {
      const int64_t minor = minorC + k;
      if (minor < 0 || minor >= minorLimit) continue;
      const int64_t x = xMajor ? major : minor;
      const int64_t y = xMajor ? minor : major;
      Combine(At(static_cast<int>(x), static_cast<int>(y)), src);
    }
  }
}

void Canvas::LineTo(int x, int y) {
  Line(pos_.x, pos_.y, x, y);
  pos_ = {x, y};
}

void Canvas::HorizontalFill(int x0, int x1, int y, uint32_t src) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1) return;
  std::fill(&At(x0, y), &At(x0, y) + (x1 - x0), src);
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  if (brush.clear) return;
  const uint32_t src = ColorToPixel(brush.color);
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) HorizontalFill(left, right, y, src);
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (int64_t{right} - left < 1 || int64_t{bottom} - top < 1) return;
  if (right <= 0 || bottom <= 0 || left >= width_ || top >= height_) return;
  // An edge beyond the buffer stays beyond it one pixel out: the same pixels
  // are drawn, and no edge walks billions of pixels or overflows.
  left = std::max(left, -1);
  top = std::max(top, -1);
  right = std::min(right, width_ + 1);
  bottom = std::min(bottom, height_ + 1);
  if (!brush.clear) FillRect(left + 1, top + 1, right - 1, bottom - 1);
  if (pen.style == PenStyle::Clear) return;
  // Each edge pixel once, so an XOR frame drawn twice leaves nothing: the
  // top and bottom rows whole, the sides between them; a frame one pixel
  // high or wide is that one row or column.
  const int r = right - 1, b = bottom - 1;
  EdgeRow(left, r, top);
  if (b != top) EdgeRow(left, r, b);
  for (int y = std::max(top + 1, 0); y < std::min(b, height_); ++y) {
    PlotPixel(left, y);
    if (r != left) PlotPixel(r, y);
  }
}

// Pixels x0 .. x1 of row y combined with the pen, clipped.
void Canvas::EdgeRow(int x0, int x1, int y) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  const uint32_t src = ColorToPixel(pen.color);
  for (int x = x0; x <= x1; ++x) Combine(At(x, y), src);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const int64_t w = int64_t{right} - left, h = int64_t{bottom} - top;
  if (w < 1 || h < 1) return;
  // Pixel centres (x + 0.5, y + 0.5) inside the box's ellipse; the outline is
  // the inside pixels with an outside 4-neighbour.
  const double cx = left + w / 2.0, cy = top + h / 2.0, rx = w / 2.0, ry = h / 2.0;
  auto inside = [&](int64_t x, int64_t y) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  const int y0 = std::max(top, 0), y1 = std::min(bottom, height_);
  if (!brush.clear) {
    const uint32_t src = ColorToPixel(brush.color);
    for (int y = y0; y < y1; ++y)
      for (int x = std::max(left, 0); x < std::min(right, width_); ++x)
        if (inside(x, y) && inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1))
          At(x, y) = src;
  }
  if (pen.style == PenStyle::Clear) return;
  for (int y = y0; y < y1; ++y)
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x)
      if (inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)))
        PlotPixel(x, y);
}

void Canvas::Clear(TColor c) {
  for (int y = 0; y < height_; ++y) HorizontalFill(0, width_, y, ColorToPixel(c));
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  const int64_t right = int64_t{x} + TextWidth(text);
  // A text wholly off the buffer is not handed on: the font engine's
  // rectangles would overflow far out.
  if (textRenderer && right > 0 && x < width_ && int64_t{y} + TextHeight() > 0 && y < height_)
    textRenderer->Draw(*this, x, y, text);
  pos_ = {static_cast<int>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)), y};
}

int Canvas::TextWidth(const std::string& text) const {
  if (textRenderer) return textRenderer->Width(*this, text);
  return static_cast<int>(text.size()) * 6;
}

int Canvas::TextHeight() const {
  if (textRenderer) return textRenderer->Height(*this);
  return 13;
}

}  // namespace qn
