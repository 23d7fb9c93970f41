#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/CanvasRows.h"

namespace qn {
namespace {

Canvas Noise(int w, int h, unsigned seed) {
  Canvas c(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.SetPixel(x, y, static_cast<TColor>(rng() & 0xFFFFFF));
  return c;
}

int CountDiff(const Canvas& a, const Canvas& b) {
  int n = 0;
  for (size_t k = 0; k < a.Buffer().size(); ++k) n += a.Buffer()[k] != b.Buffer()[k];
  return n;
}

TEST(Canvas, ColoursAreStoredAsBlueGreenRed) {
  Canvas c(2, 1);
  c.SetPixel(0, 0, 0x00332211);  // red 0x11, green 0x22, blue 0x33
  EXPECT_EQ(c.Buffer()[0], 0xFF112233u);
  EXPECT_EQ(c.GetPixel(0, 0), 0x00332211);
  EXPECT_EQ(c.GetPixel(5, 0), -1);
}

TEST(Canvas, LinesIncludeTheirStartAndExcludeTheirEnd) {
  Canvas c(10, 10, clWhite);
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(c.GetPixel(x, 1), x >= 1 && x <= 4 ? clBlack : clWhite) << x;
  EXPECT_EQ(c.PenPos().x, 5);

  Canvas empty(10, 10, clWhite);
  const Canvas before = empty;
  empty.MoveTo(3, 3);
  empty.LineTo(3, 3);
  EXPECT_EQ(CountDiff(empty, before), 0) << "a zero-length line draws nothing";
}

// One thing drawn with the canvas's pen and brush.
struct Item {
  const char* name;
  void (*draw)(Canvas&);
};

// Every XOR-type item must vanish when drawn a second time at the same place.
TEST(Canvas, XorItemsDrawnTwiceRestoreEveryPixel) {
  const Item items[] = {
      {"steep and flat lines",
       [](Canvas& c) {
         const int pts[][4] = {{0, 0, 63, 47},    {63, 0, 0, 47},      {5, 40, 60, 2},  {10, 0, 11, 47},
                               {-20, 30, 90, 31}, {30, -100, 31, 200}, {0, 20, 64, 20}, {20, 0, 20, 48}};
         for (const auto& p : pts) {
           c.MoveTo(p[0], p[1]);
           c.LineTo(p[2], p[3]);
         }
       }},
      {"polyline sharing corners",
       [](Canvas& c) {
         c.MoveTo(2, 2);
         c.LineTo(50, 2);
         c.LineTo(50, 40);
         c.LineTo(2, 40);
         c.LineTo(2, 2);
       }},
      {"frames",
       [](Canvas& c) {
         c.Rectangle(1, 1, 63, 47);
         c.Rectangle(10, 10, 11, 30);
         c.Rectangle(20, 20, 21, 21);
       }},
      {"ellipses",
       [](Canvas& c) {
         c.Ellipse(3, 3, 40, 30);
         c.Ellipse(30, 10, 33, 13);
         c.Ellipse(-10, -10, 20, 70);
       }},
      {"dashed and dotted",
       [](Canvas& c) {
         for (PenStyle s : {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot}) {
           c.pen.style = s;
           c.MoveTo(0, static_cast<int>(s) * 5);
           c.LineTo(63, static_cast<int>(s) * 5 + 20);
         }
       }},
      {"wide pen",
       [](Canvas& c) {
         c.pen.width = 3;
         c.MoveTo(4, 4);
         c.LineTo(60, 30);
         c.MoveTo(30, 2);
         c.LineTo(32, 45);
       }},
  };
  for (PenMode mode : {PenMode::Xor, PenMode::NotXor}) {
    for (const auto& item : items) {
      Canvas c = Noise(64, 48, 3);
      const Canvas before = c;
      for (int pass = 0; pass < 2; ++pass) {
        c.pen = Pen{0x00A5C3E7, mode, PenStyle::Solid, 1};
        c.brush.clear = true;
        item.draw(c);
        if (pass == 0) {
          EXPECT_GT(CountDiff(c, before), 0) << item.name << " drew nothing";
        }
      }
      EXPECT_EQ(CountDiff(c, before), 0) << item.name << (mode == PenMode::Xor ? " xor" : " not-xor");
    }
  }
}

TEST(Canvas, NotXorWithBlackInvertsAndKeepsTheOpaqueByte) {
  Canvas c(1, 1, 0x00123456);
  c.pen = Pen{clBlack, PenMode::NotXor};
  c.PlotPixel(0, 0);
  EXPECT_EQ(c.GetPixel(0, 0), 0x00EDCBA9);
  EXPECT_EQ(c.Buffer()[0] >> 24, 0xFFu);
}

// An XOR frame changes each of its edge pixels exactly once and nothing
// else: frames of every shape, one pixel high or wide, and partly or wholly
// off the canvas, against the edge pixels counted one by one.
TEST(Canvas, RectangleXorsEachEdgePixelOnce) {
  constexpr int kW = 40, kH = 30;
  constexpr TColor kPen = 0x00A5C3;
  const struct {
    int l, t, r, b;
  } frames[] = {{2, 3, 20, 17},   {5, 5, 6, 20},   {5, 5, 20, 6},  {7, 7, 8, 8},  {-5, -4, 12, 9},
                {30, 25, 60, 50}, {-10, 2, -1, 9}, {0, 0, kW, kH}, {3, 20, 2, 4}, {-3, 10, 45, 11}};
  for (const auto& f : frames) {
    SCOPED_TRACE(testing::Message() << f.l << "," << f.t << " .. " << f.r << "," << f.b);
    Canvas c(kW, kH, clWhite);
    c.pen = Pen{kPen, PenMode::Xor};
    c.brush.clear = true;
    c.Rectangle(f.l, f.t, f.r, f.b);
    const int l = std::min(f.l, f.r), r = std::max(f.l, f.r) - 1, t = std::min(f.t, f.b),
              b = std::max(f.t, f.b) - 1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool edge = x >= l && x <= r && y >= t && y <= b && (x == l || x == r || y == t || y == b);
        EXPECT_EQ(c.GetPixel(x, y), edge ? (clWhite ^ kPen) : clWhite) << x << "," << y;
      }
    c.Rectangle(f.l, f.t, f.r, f.b);
    EXPECT_EQ(c.Buffer(), Canvas(kW, kH, clWhite).Buffer());
  }
}

TEST(Canvas, LinesFarOutsideAreClippedExactly) {
  // A line across the whole coordinate range passes the buffer on its diagonal.
  Canvas c(32, 32, clWhite);
  c.MoveTo(INT_MIN + 1, INT_MIN + 1);
  c.LineTo(INT_MAX, INT_MAX);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(c.GetPixel(k, k), clBlack) << k;
  // The clipped walk gives the pixels of the whole line drawn on a large canvas.
  Canvas small(40, 30, clWhite), large(4001, 2001, clWhite);
  small.MoveTo(-1000, -500);
  small.LineTo(3000, 1500);
  large.MoveTo(0, 0);
  large.LineTo(4000, 2000);
  int drawn = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(small.GetPixel(x, y), large.GetPixel(x + 1000, y + 500)) << x << "," << y;
      drawn += small.GetPixel(x, y) == clBlack;
    }
  }
  EXPECT_GT(drawn, 20);
}

// Straight solid lines take a shortcut: in every pen mode, both directions
// and partly or wholly outside, they change exactly the pixels from the
// start up to before the end, as plotting them one by one does.
TEST(Canvas, StraightLinesEqualPlottingTheirPixels) {
  const struct {
    int x0, y0, x1, y1;
  } lines[] = {{5, 2, 5, 17},  {5, 17, 5, 2},  {0, 0, 0, 20}, {3, -10, 3, 40},        {3, 40, 3, -10},
               {-1, 3, -1, 9}, {30, 3, 30, 9}, {2, 7, 25, 7}, {25, 7, 2, 7},          {-50, 0, 80, 0},
               {4, 19, 9, 19}, {4, 20, 9, 20}, {7, 7, 7, 8},  {-100000, 5, 100000, 5}};
  for (PenMode mode : {PenMode::Copy, PenMode::Xor, PenMode::NotXor}) {
    for (const auto& l : lines) {
      Canvas line = Noise(30, 20, 9), plotted = Noise(30, 20, 9);
      for (Canvas* c : {&line, &plotted}) {
        c->pen.mode = mode;
        c->pen.color = 0x3366CC;
      }
      line.MoveTo(l.x0, l.y0);
      line.LineTo(l.x1, l.y1);
      const int64_t dx = (l.x1 > l.x0) - (l.x1 < l.x0), dy = (l.y1 > l.y0) - (l.y1 < l.y0);
      const int64_t steps = std::max(std::llabs(int64_t(l.x1) - l.x0), std::llabs(int64_t(l.y1) - l.y0));
      for (int64_t i = 0; i < steps; ++i) {
        const int64_t x = l.x0 + dx * i, y = l.y0 + dy * i;
        if (x >= 0 && x < 30 && y >= 0 && y < 20) plotted.PlotPixel(int(x), int(y));
        if (x >= 30 && dx > 0) break;
      }
      EXPECT_EQ(line.Buffer(), plotted.Buffer())
          << int(mode) << ": " << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1;
    }
  }
}

// Wider pens straight along a row or a column: each pixel of the width is a
// straight line of its own, the extra rows below (columns right of) the
// middle one, as the general raster spreads them.
TEST(Canvas, WideStraightLinesEqualPlottingTheirPixels) {
  const struct {
    int x0, y0, x1, y1;
  } lines[] = {{5, 2, 5, 17}, {5, 17, 5, 2}, {0, 0, 0, 20},   {3, -10, 3, 40}, {29, 3, 29, 9},
               {2, 7, 25, 7}, {25, 7, 2, 7}, {-50, 0, 80, 0}, {4, 19, 9, 19},  {-100000, 5, 100000, 5}};
  for (int width : {2, 3, 4}) {
    for (PenMode mode : {PenMode::Copy, PenMode::Xor, PenMode::NotXor}) {
      for (const auto& l : lines) {
        Canvas line = Noise(30, 20, 9), plotted = Noise(30, 20, 9);
        for (Canvas* c : {&line, &plotted}) c->pen = Pen{0x3366CC, mode, PenStyle::Solid, width};
        line.MoveTo(l.x0, l.y0);
        line.LineTo(l.x1, l.y1);
        const int64_t dx = (l.x1 > l.x0) - (l.x1 < l.x0), dy = (l.y1 > l.y0) - (l.y1 < l.y0);
        const int64_t steps = std::max(std::llabs(int64_t(l.x1) - l.x0), std::llabs(int64_t(l.y1) - l.y0));
        for (int64_t i = 0; i < steps && i < 300000; ++i) {
          for (int k = -(width - 1) / 2; k <= width / 2; ++k) {
            const int64_t x = l.x0 + dx * i + (dx == 0 ? k : 0), y = l.y0 + dy * i + (dy == 0 ? k : 0);
            if (x >= 0 && x < 30 && y >= 0 && y < 20) plotted.PlotPixel(int(x), int(y));
          }
        }
        EXPECT_EQ(line.Buffer(), plotted.Buffer()) << "width " << width << ", mode " << int(mode) << ": "
                                                   << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1;
      }
    }
  }
}

// Logical lengths in the buffer's pixels: exactly doubled at ratio 2, the
// nearest whole pixel at 1.25 (halves to even), never 0 for a length.
TEST(Canvas, LengthsScaleToWholePixels) {
  const struct {
    double ratio;
    int logical, pixels;
  } cases[] = {{1.0, 1, 1},  {1.0, 18, 18}, {2.0, 1, 2},  {2.0, 3, 6},    {2.0, 18, 36},  {1.25, 1, 1},
               {1.25, 2, 2}, {1.25, 3, 4},  {1.25, 4, 5}, {1.25, 6, 8},   {1.25, 18, 22}, {1.5, 1, 2},
               {1.5, 3, 4},  {0.4, 1, 1},   {2.0, 0, 0},  {2.0, -8, -16}, {1.25, -4, -5}};
  for (const auto& k : cases) {
    Canvas c;
    c.pixelRatio = k.ratio;
    EXPECT_EQ(c.Scaled(k.logical), k.pixels) << k.logical << " at " << k.ratio;
    EXPECT_EQ(Canvas::ScaledBy(k.logical, k.ratio), k.pixels) << k.logical << " at " << k.ratio;
  }
}

// A dashed or dotted line has the same pattern in logical pixels at every
// ratio: its runs grow with the ratio, whole pixels each.
TEST(Canvas, DashPatternsGrowWithTheRatio) {
  // The on and off runs of a row, from its left end.
  auto runs = [](double ratio, PenStyle style) {
    Canvas c(400, 3);
    c.pixelRatio = ratio;
    c.pen.style = style;
    c.MoveTo(0, 1);
    c.LineTo(400, 1);
    std::vector<int> out;
    int n = 0;
    bool on = true;
    for (int x = 0; x < 400 && out.size() < 6; ++x) {
      const bool drawn = c.GetPixel(x, 1) == clBlack;
      if (drawn == on) {
        ++n;
      } else {
        out.push_back(n);
        n = 1;
        on = drawn;
      }
    }
    return out;
  };
  EXPECT_EQ(runs(1.0, PenStyle::Dash), (std::vector<int>{18, 6, 18, 6, 18, 6}));
  EXPECT_EQ(runs(2.0, PenStyle::Dash), (std::vector<int>{36, 12, 36, 12, 36, 12}));
  EXPECT_EQ(runs(1.25, PenStyle::Dash), (std::vector<int>{22, 8, 22, 8, 22, 8}));
  EXPECT_EQ(runs(1.0, PenStyle::Dot), (std::vector<int>{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(runs(2.0, PenStyle::Dot), (std::vector<int>{6, 6, 6, 6, 6, 6}));
  EXPECT_EQ(runs(2.0, PenStyle::DashDotDot), (std::vector<int>{18, 6, 6, 6, 6, 6}));
}

TEST(Canvas, RectangleFillsInsideWithTheBrushAndExcludesRightAndBottom) {
  Canvas c(8, 8, clWhite);
  c.brush.color = clRed;
  c.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(c.GetPixel(1, 1), clBlack);
  EXPECT_EQ(c.GetPixel(5, 4), clBlack);
  EXPECT_EQ(c.GetPixel(6, 4), clWhite);
  EXPECT_EQ(c.GetPixel(5, 5), clWhite);
  EXPECT_EQ(c.GetPixel(3, 3), clRed);
}

// A caller may pass any coordinate (a tick of an axis whose scale
// overflowed saturates at the largest Integer): nothing overflows, nothing
// walks the pixels far outside, and what lies on the canvas is drawn as
// from the nearest coordinates that lie just off it.
TEST(Canvas, ExtremeCoordinatesNeitherOverflowNorWalkOutside) {
  // Adds its coordinates to its width in Integers, as a font engine's
  // rectangles do, and records what it is given.
  struct IntegerText : TextRenderer {
    int drawn = 0;
    void Draw(Canvas&, int x, int y, const std::string&) override {
      const int right = x + 114, bottom = y + 13;
      EXPECT_LT(x, right);
      EXPECT_LT(y, bottom);
      ++drawn;
    }
    int Width(const Canvas&, const std::string&) override { return 114; }
    int Height(const Canvas&) override { return 13; }
  } text;
  TextRenderer* const previous = CurrentTextRenderer();
  SetTextRenderer(&text);
  Canvas c(40, 30, clWhite);
  for (int x : {INT_MIN, INT_MIN + 1, -114, INT_MAX - 113, INT_MAX})
    for (int y : {INT_MIN, 0, INT_MAX}) {
      c.TextOut(x, y, "2147483647");
      EXPECT_EQ(c.PenPos().x, int(std::clamp<int64_t>(int64_t{x} + 114, INT_MIN, INT_MAX))) << x;
    }
  EXPECT_EQ(text.drawn, 0) << "no text lies on the canvas";
  c.TextOut(-113, 17, "x");
  EXPECT_EQ(text.drawn, 1) << "a text reaching onto the canvas is drawn";
  SetTextRenderer(previous);

  const Canvas white(40, 30, clWhite);
  struct Box {
    int l, t, r, b;      // extreme
    int cl, ct, cr, cb;  // the same pixels on the canvas
  } const boxes[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, -1, -1, 41, 31},
      {INT_MIN, 4, INT_MAX, 9, -1, 4, 41, 9},
      {3, INT_MIN, 8, INT_MAX, 3, -1, 8, 31},
      {INT_MAX, 4, INT_MIN, 9, -1, 4, 41, 9},
      {-5, -7, 12, 20, -1, -1, 12, 20},
      {INT_MAX - 1, 0, INT_MAX, 5, 50, 0, 51, 5},
  };
  for (const Box& k : boxes)
    for (bool filled : {false, true}) {
      Canvas a = white, e = white;
      for (Canvas* p : {&a, &e}) {
        p->brush.clear = !filled;
        p->brush.color = clRed;
        p->pen.mode = PenMode::Xor;
        p->pen.color = clBlue;
      }
      a.Rectangle(k.l, k.t, k.r, k.b);
      e.Rectangle(k.cl, k.ct, k.cr, k.cb);
      EXPECT_EQ(CountDiff(a, e), 0) << k.l << " " << k.t << " " << k.r << " " << k.b << " " << filled;
      if (filled) continue;
      a.Rectangle(k.l, k.t, k.r, k.b);
      EXPECT_EQ(CountDiff(a, white), 0) << "drawn twice in XOR " << k.l;
    }

  // Lines, frames and ellipses over the whole coordinate range, in every
  // width and style.
  for (int width : {1, 2, 5})
    for (PenStyle style : {PenStyle::Solid, PenStyle::DashDot}) {
      Canvas d(40, 30, clWhite);
      d.pen.width = width;
      d.pen.style = style;
      const int ends[][4] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
                             {INT_MIN, 15, INT_MAX, 15},           {20, INT_MAX, 20, INT_MIN},
                             {INT_MAX, INT_MAX, INT_MAX, INT_MIN}, {INT_MIN, 3, 10, 3}};
      for (const auto& p : ends) {
        d.MoveTo(p[0], p[1]);
        d.LineTo(p[2], p[3]);
      }
      EXPECT_EQ(d.GetPixel(0, 15), clBlack);
      EXPECT_EQ(d.GetPixel(20, 0), clBlack);
      d.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
      d.Ellipse(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
      d.Ellipse(INT_MIN, 0, INT_MIN + 2, 2);
      d.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
      EXPECT_EQ(d.GetPixel(39, 29), clWhite) << "filled with the white brush";
    }
}

// Rows of a whole number of 4 KiB get padding; any other width keeps its
// rows packed, so buffers indexed by the width stay valid.
TEST(Canvas, RowsOfWholeFourKibibytesArePadded) {
  for (int w : {0, 1, 64, 1000, 1023, 1025, 1040, 1536, 2047, 3088}) EXPECT_EQ(Canvas(w, 3).Stride(), w) << w;
  for (int w : {1024, 2048, 3072, 4096}) {
    const Canvas c(w, 3);
    EXPECT_GT(c.Stride(), w) << w;
    EXPECT_NE(c.Stride() * 4 % 4096, 0) << w;
    EXPECT_EQ(c.Buffer().size(), size_t(c.Stride()) * 3) << w;
  }
}

// Every routine addresses a padded canvas by its stride: each item gives
// the pixels it gives on a canvas one pixel wider, which has no padding,
// leaves the padding alone, and in the XOR modes vanishes when drawn twice.
TEST(Canvas, PaddedRowsDrawAsRowsWithoutPadding) {
  constexpr int kW = 1024, kH = 48;
  auto patterned = [](int w) {
    Canvas c(w, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < w; ++x)
        c.SetPixel(x, y, static_cast<TColor>((x * 2654435761u + y * 40503u) & 0xFFFFFF));
    return c;
  };
  const Item items[] = {
      {"lines to and across the right edge",
       [](Canvas& c) {
         const int pts[][4] = {{0, 0, 1023, 47},        {1023, 0, 0, 47},    {-20, 30, 2000, 31},
                               {1020, -100, 1021, 200}, {0, 20, 1100, 20},   {1023, 0, 1023, 48},
                               {500, 47, 500, -1},      {1000, 47, 1030, 0}, {1100, 5, 900, 6}};
         for (const auto& p : pts) {
           c.MoveTo(p[0], p[1]);
           c.LineTo(p[2], p[3]);
         }
       }},
      {"dashed and wide",
       [](Canvas& c) {
         c.pen.style = PenStyle::DashDot;
         c.MoveTo(0, 3);
         c.LineTo(1200, 40);
         c.pen.style = PenStyle::Solid;
         c.pen.width = 3;
         c.MoveTo(1010, 2);
         c.LineTo(1030, 45);
       }},
      {"frames and fills",
       [](Canvas& c) {
         c.Rectangle(1, 1, 1023, 47);
         c.Rectangle(1000, 10, 1100, 30);
         if (c.pen.mode != PenMode::Copy) return;  // fills are copied whatever the pen
         c.brush.clear = false;
         c.FillRect(990, 32, 1050, 40);
       }},
      {"ellipses",
       [](Canvas& c) {
         c.Ellipse(3, 3, 1020, 40);
         c.Ellipse(1000, 10, 1040, 46);
       }},
      {"pixels",
       [](Canvas& c) {
         for (int x = 1015; x < 1030; ++x) c.PlotPixel(x, x % 7);
         if (c.pen.mode != PenMode::Copy) return;
         c.SetPixel(1023, 47, 0x123456);
         c.SetPixel(1024, 0, 0x123456);
       }},
  };
  for (PenMode mode : {PenMode::Copy, PenMode::Xor, PenMode::NotXor}) {
    for (const auto& item : items) {
      SCOPED_TRACE(item.name);
      Canvas padded = patterned(kW), plain = patterned(kW + 1);
      ASSERT_GT(padded.Stride(), kW);
      ASSERT_EQ(plain.Stride(), kW + 1);
      const Canvas before = padded;
      for (Canvas* c : {&padded, &plain}) {
        c->pen = Pen{0x00A5C3E7, mode, PenStyle::Solid, 1};
        c->brush = Brush{0x0033CC66, true};
        item.draw(*c);
      }
      EXPECT_NE(padded.Buffer(), before.Buffer()) << "drew nothing";
      EXPECT_EQ(test::FirstDifferentRow(padded, plain, kW), -1) << int(mode);
      EXPECT_TRUE(test::PaddingUntouched(padded)) << int(mode);
      if (mode == PenMode::Copy) continue;
      padded.pen = Pen{0x00A5C3E7, mode, PenStyle::Solid, 1};
      padded.brush = Brush{0x0033CC66, true};
      item.draw(padded);
      EXPECT_EQ(padded.Buffer(), before.Buffer()) << int(mode) << " drawn twice";
    }
  }
  Canvas cleared(kW, kH, clRed), resized(kW, kH, clBlue);
  cleared.Clear(clYellow);
  resized.Resize(kW, kH, clYellow);
  EXPECT_EQ(cleared.GetPixel(kW - 1, kH - 1), clYellow);
  EXPECT_EQ(cleared.Buffer(), resized.Buffer()) << "the padding does not keep the first fill";
}

}  // namespace
}  // namespace qn
