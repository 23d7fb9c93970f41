#pragma once
// A raster canvas over a plain 32-bit pixel buffer (0xFFRRGGBB, the layout of
// QImage::Format_RGB32). Every line, frame and ellipse in every pen mode goes
// through the one raster routine here, so drawing an XOR item twice restores
// every pixel exactly.

#include <cstdint>
#include <string>
#include <vector>

namespace qn {

// Colours as the setup file stores them: $00BBGGRR.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;

// The pixel of a colour: red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF.
constexpr uint32_t ColorToPixel(TColor c) {
  const uint32_t u = static_cast<uint32_t>(c);
  return 0xFF000000u | ((u & 0xFFu) << 16) | (u & 0xFF00u) | ((u >> 16) & 0xFFu);
}
constexpr TColor PixelToColor(uint32_t p) {
  return static_cast<TColor>(((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16));
}

enum class PenMode { Copy, Xor, NotXor };
enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

struct Pen {
  TColor color = clBlack;
  PenMode mode = PenMode::Copy;
  PenStyle style = PenStyle::Solid;
  int width = 1;
};

struct Brush {
  TColor color = clWhite;
  bool clear = false;  // no filling
};

struct Font {
  TColor color = clBlack;
  int height = 8;  // point size
  bool bold = false;
};

class Canvas;

// Text needs a font engine; the Qt side installs one. Without it text has a
// nominal size and draws nothing.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual void Draw(Canvas& canvas, int x, int y, const std::string& text) = 0;
  virtual int Width(const Canvas& canvas, const std::string& text) = 0;
  virtual int Height(const Canvas& canvas) = 0;
};
void SetTextRenderer(TextRenderer* renderer);
TextRenderer* CurrentTextRenderer();

struct Point {
  int x = 0;
  int y = 0;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, TColor fill = clWhite);

  void Resize(int width, int height, TColor fill = clWhite);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels from one row to the next in the buffer. A row whose bytes are a
  // multiple of 4 KiB is padded: else every row of a pixel column falls into
  // the same cache sets and column-wise drawing misses the cache. Drawing
  // never touches the padding, so canvases drawn alike have equal buffers.
  int Stride() const { return stride_; }
  static int StrideFor(int width);
  uint32_t* Bits() { return pixels_.data(); }
  const uint32_t* Bits() const { return pixels_.data(); }
  const std::vector<uint32_t>& Buffer() const { return pixels_; }

  Pen pen;
  Brush brush;
  Font font;
  // Pixels of the buffer per logical pixel of the screen: text comes out at
  // the font's point size on the screen, so its pixel size grows by this, and
  // so do the dash patterns. Pen widths are buffer pixels: a line one logical
  // pixel wide takes the width Scaled(1).
  double pixelRatio = 1.0;
  // A logical length in the buffer's pixels: see ScaledBy.
  int Scaled(int logical) const { return ScaledBy(logical, pixelRatio); }
  // logical * ratio in whole pixels, to the nearest (halves to even: 1, 2, 3
  // and 4 at ratio 1.25 give 1, 2, 4 and 5; ratio 2 exactly doubles); a
  // positive length never becomes 0. The one conversion of logical lengths,
  // widths and edges into buffer pixels.
  static int ScaledBy(int logical, double ratio);

  // Pixel access in colour terms; outside the buffer reads -1 and writes nothing.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  // Combines one pixel with the pen colour in the pen mode.
  void PlotPixel(int x, int y);

  void MoveTo(int x, int y) { pos_ = {x, y}; }
  // Includes the start pixel, excludes the end pixel; the pen moves to the end.
  void LineTo(int x, int y);
  Point PenPos() const { return pos_; }

  // Outline with the pen (every edge pixel touched once), inside with the
  // brush; the right and bottom edges are excluded.
  void Rectangle(int left, int top, int right, int bottom);
  void FillRect(int left, int top, int right, int bottom);
  // Outline of the box's ellipse with the pen, inside with the brush; the box
  // excludes its right and bottom edges.
  void Ellipse(int left, int top, int right, int bottom);
  void Clear(TColor c);

  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight() const;

 private:
  void Combine(uint32_t& dst, uint32_t src) const;
  void Line(int x0, int y0, int x1, int y1);
  void HorizontalFill(int x0, int x1, int y, uint32_t src);
  void EdgeRow(int x0, int x1, int y);

  uint32_t& At(int x, int y) { return pixels_[static_cast<size_t>(y) * stride_ + x]; }

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<uint32_t> pixels_;
  Point pos_;
};

}  // namespace qn
