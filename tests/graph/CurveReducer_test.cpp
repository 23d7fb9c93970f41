// The channel curve against a plain per-sample drawing of the same rules:
// the program's column-reducing walk must give the very same pixels.

#include "graph/core/CurveReducer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "graph/core/QNGrWnd.h"  // GetYRange
#include "platform/Numeric.h"
#include "support/CanvasRows.h"
#include "support/CurveReference.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"

namespace qn {
namespace {

using test::ReferenceCurve;
using test::StoreFixture;

constexpr TColor kCurve = 0x3366CC;
constexpr TColor kBackground = 0xF0E0D0;

// ---- Data ------------------------------------------------------------------

using Raws = std::vector<uint16_t>;

Raws Uniform(size_t n, uint32_t seed, uint16_t lo = 0, uint16_t hi = 65535) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  Raws v(n);
  for (auto& x : v) x = uint16_t(d(g));
  return v;
}

// A level with a little noise: few rows per column, many repeats.
Raws Noise(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(-3, 3);
  Raws v(n);
  int level = 30000;
  for (size_t k = 0; k < n; ++k) {
    if (k % 5000 == 0) level += d(g) * 400;
    v[k] = uint16_t(level + d(g) * 300);
  }
  return v;
}

// Constant runs of random lengths at random levels.
Raws Steps(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> len(1, 4000), level(0, 65535);
  Raws v;
  while (v.size() < n) v.insert(v.end(), size_t(len(g)), uint16_t(level(g)));
  v.resize(n);
  return v;
}

// Flat with single-sample spikes to both ends of the raw range.
Raws Spikes(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> at(0, 700);
  Raws v(n, 32000);
  for (size_t k = 0; k < n; ++k) {
    const int a = at(g);
    if (a == 0) v[k] = 0;
    if (a == 1) v[k] = 65535;
  }
  return v;
}

// Ramps up and down: each column's last sample is one of its extremes.
Raws Saw(size_t n) {
  Raws v(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t p = k % 20000;
    v[k] = uint16_t(p < 10000 ? 20000 + p * 2 : 40000 - (p - 10000) * 2);
  }
  return v;
}

// Two values in turn, switching every sample or in short bursts: an extreme
// that recurs after the column has left it.
Raws Alternate(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> burst(1, 3);
  Raws v(n);
  bool high = false;
  for (size_t k = 0; k < n;) {
    const int b = burst(g);
    for (int j = 0; j < b && k < n; ++j, ++k) v[k] = high ? 40000 : 20000;
    high = !high;
  }
  return v;
}

// ---- Fixture -----------------------------------------------------------------

class CurveVsReference : public ::testing::Test {
 protected:
  test::ScriptedUi ui;
  StoreFixture store;
  // Pixels of the canvases per logical pixel.
  double ratio = 1.0;
  int penWidth = 1;

  void SetUp() override { GraphColours.fill(0x101010); }

  // Slot 0 with a linear calibration that maps raw 0..65535 to -100..+100.
  void Load(const Raws& raw, int32_t sampRate = 1, int32_t pad = 0, double gain = 200.0 / 65535,
            double offset = -100) {
    StoreFixture::Fill(0, raw, sampRate, gain, offset, pad);
    SlotRecs[0].Min = -100;
    SlotRecs[0].Max = 100;
  }

  // Draws with both and compares every pixel; returns the number drawn.
  size_t Compare(const std::string& what, int32_t gr, double t1, double t2, int32_t w = 400, int32_t h = 200,
                 PenStyle style = PenStyle::Solid) {
    SlotRecs[0].GrRepr = gr;
    double lo = 0, hi = 0;
    GetYRange(SlotRecs[0], lo, hi, 0, false);
    return CompareRange(what, gr, t1, t2, lo, hi, w, h, style);
  }

  int32_t Scaled(int32_t logical) const { return int32_t(std::lround(logical * ratio)); }

  size_t CompareRange(const std::string& what, int32_t gr, double t1, double t2, double lo, double hi,
                      int32_t w, int32_t h, PenStyle style = PenStyle::Solid, int canvasW = 0,
                      int canvasH = 0) {
    SlotRecs[0].GrRepr = gr;
    // Turned styles run the time down the image: give them the room.
    const int cw = canvasW > 0 ? canvasW : (gr >= 6 && gr <= 9) ? h + 8 : w + 8;
    const int ch = canvasH > 0 ? canvasH : (gr >= 6 && gr <= 9) ? w + 8 : h + 8;
    Canvas fast(cw, ch, kBackground), ref(cw, ch, kBackground);
    fast.pen.style = ref.pen.style = style;
    fast.pixelRatio = ref.pixelRatio = ratio;
    fast.pen.width = ref.pen.width = penWidth;
    DrawChannelCurve(w, h, kCurve, fast, 0, lo, hi, t1, t2, 0, 0);
    ReferenceCurve(w, h, kCurve, ref, 0, lo, hi, t1, t2);
    size_t drawn = 0;
    for (size_t k = 0; k < ref.Buffer().size(); ++k) drawn += ref.Buffer()[k] != ColorToPixel(kBackground);
    for (size_t k = 0; k < ref.Buffer().size(); ++k) {
      if (fast.Buffer()[k] != ref.Buffer()[k]) {
        ADD_FAILURE() << what << ", style " << gr << ", ratio " << ratio << ", window " << t1 << ".." << t2
                      << ": first difference at (" << k % cw << ", " << k / cw << ")";
        return drawn;
      }
    }
    EXPECT_EQ(fast.brush.color, ref.brush.color) << what;
    return drawn;
  }
};

const int32_t kAllStyles[] = {1, 2, 3, 4, -1, -2, -3, -4, 6, 7, 8, 9, 0, 5, -5, 10};

TEST_F(CurveVsReference, FullWindowsOfEveryDataKindAndStyle) {
  constexpr size_t n = 120000;  // several pages
  const struct {
    const char* name;
    Raws raw;
  } data[] = {
      {"uniform", Uniform(n, 1)},
      {"narrow uniform", Uniform(n, 2, 30000, 30600)},
      {"noise", Noise(n, 3)},
      {"steps", Steps(n, 4)},
      {"spikes", Spikes(n, 5)},
      {"flat", Raws(n, 12345)},
      {"saw", Saw(n)},
      {"alternate", Alternate(n, 6)},
  };
  for (const auto& d : data) {
    Load(d.raw);
    for (int32_t gr : kAllStyles) {
      const size_t drawn = Compare(d.name, gr, 0, double(n));
      if (gr != 5 && gr != -5 && gr != 10) {
        EXPECT_GT(drawn, 0u) << d.name << " style " << gr;
      }
    }
  }
}

// A canvas with padded rows, as panes of 1024 and 2048 pixels get: the walk
// writes its dots and points straight into the rows and must step by the
// stride. The reference on a canvas one pixel wider, without padding, gives
// the same visible pixels; the curve runs on past the right edge.
TEST_F(CurveVsReference, PaddedRowsGetTheSamePixels) {
  constexpr int kW = 1024, kH = 208;
  Load(Noise(120000, 7));
  for (int32_t gr : {1, 2, 3, 4, -4}) {
    SCOPED_TRACE(gr);
    SlotRecs[0].GrRepr = gr;
    double lo = 0, hi = 0;
    GetYRange(SlotRecs[0], lo, hi, 0, false);
    Canvas fast(kW, kH, kBackground), ref(kW + 1, kH, kBackground);
    ASSERT_GT(fast.Stride(), kW);
    DrawChannelCurve(kW + 100, 200, kCurve, fast, 0, lo, hi, 0, 120000, 0, 0);
    ReferenceCurve(kW + 100, 200, kCurve, ref, 0, lo, hi, 0, 120000);
    EXPECT_NE(fast.Buffer(), Canvas(kW, kH, kBackground).Buffer()) << "drew nothing";
    EXPECT_EQ(test::FirstDifferentRow(fast, ref, kW), -1);
    EXPECT_TRUE(test::PaddingUntouched(fast));
  }
}

// On a screen of more pixels per logical pixel the marks grow with it, and a
// pane holds more columns and rows for the same samples: dense columns laid
// down as a whole, columns that drift through their rows, marks cut by every
// edge of the canvas.
TEST_F(CurveVsReference, DotsAndPointsAtEveryPixelRatio) {
  constexpr size_t n = 60000;
  Raws wave(n);
  for (size_t k = 0; k < n; ++k) wave[k] = uint16_t(30000 + 20000 * std::sin(double(k) * 2e-4) + k % 7);
  const struct {
    const char* name;
    Raws raw;
  } data[] = {
      {"uniform", Uniform(n, 101)}, {"narrow uniform", Uniform(n, 102, 30000, 30600)},
      {"slow wave", wave},          {"steps", Steps(n, 103)},
      {"spikes", Spikes(n, 104)},   {"alternate", Alternate(n, 105)},
  };
  for (double r : {1.0, 1.25, 2.0, 3.0}) {
    ratio = r;
    for (const auto& d : data) {
      Load(d.raw);
      for (int32_t gr : {3, -3, 4, -4}) {
        EXPECT_GT(Compare(d.name, gr, 0, double(n), Scaled(400), Scaled(200)), 0u);
        // Fewer samples than columns, each mark on its own.
        Compare(d.name, gr, 5000, 5300, Scaled(400), Scaled(200));
      }
      // Lines and bars as the window draws them there: one logical pixel wide.
      penWidth = Scaled(1);
      for (int32_t gr : {1, -1, 2, 6, 7}) Compare(d.name, gr, 0, double(n), Scaled(400), Scaled(200));
      penWidth = 1;
      for (int32_t gr : {4, -3}) {
        // Marks beyond the top and bottom rows and the right-hand edge of
        // a canvas smaller than the drawing.
        CompareRange(std::string(d.name) + ", cut", gr, 0, double(n), -40, 40, Scaled(400), Scaled(200),
                     PenStyle::Solid, Scaled(300), Scaled(200));
      }
    }
  }
  // Hundreds of noisy samples per column, across page boundaries: the walk
  // that marks a column from its last samples and looks for the rest.
  Load(Uniform(200000, 106, 25000, 40000));
  for (double r : {1.0, 2.0}) {
    ratio = r;
    for (int32_t gr : {3, 4, -4}) Compare("dense", gr, 100, 180000.5, Scaled(300), Scaled(150));
  }
}

TEST_F(CurveVsReference, WindowsAroundTheLongWindowBorder) {
  // 6000 ms draws every sample; 6001 ms passes over repeats of column and
  // value. Several samples fall on one column either way.
  for (uint32_t seed = 10; seed < 12; ++seed) {
    Load(seed % 2 ? Noise(30000, seed) : Steps(30000, seed));
    for (double t1 : {0.0, 1234.0, 1234.6}) {
      for (double span : {6000.0, 6001.0, 5999.5, 6000.5}) {
        for (int32_t gr : {1, 2, 4, -1, 7}) Compare("border", gr, t1, t1 + span, 1536, 200);
      }
    }
  }
}

TEST_F(CurveVsReference, LongWindowsOverManySamplesPerColumn) {
  // Thousands of samples per column through the page walk, starting and
  // ending between samples and between pages.
  Load(Uniform(200000, 20, 25000, 40000));
  for (auto [t1, t2] : {std::pair{0.0, 200000.0}, {16383.0, 180000.5}, {777.25, 50000.0}, {100.0, 16484.0}}) {
    for (int32_t gr : {1, -1, 2, 4, 6}) Compare("long", gr, t1, t2, 300, 150);
  }
}

TEST_F(CurveVsReference, SamplesWiderThanAColumn) {
  // Intervals of 1000 ms over a long window: the first sample lies left of
  // the image, later ones several columns apart.
  Load(Steps(3000, 30), 1000);
  for (double t1 : {0.0, 500.0, 123456.7}) {
    for (int32_t gr : {1, 2, 3, 4, -2, 6, 9}) Compare("wide samples", gr, t1, t1 + 60000, 400, 200);
  }
}

TEST_F(CurveVsReference, PadAndEndOfRecording) {
  Load(Noise(60000, 40), 2, 20000);
  for (auto [t1, t2] :
       {std::pair{0.0, 200000.0}, {30000.0, 50000.0}, {39990.0, 45000.0}, {150000.0, 1.0e6}}) {
    for (int32_t gr : {1, 2, 4, -1, 7}) Compare("pad and end", gr, t1, t2);
  }
  // A window that starts past the end draws nothing.
  EXPECT_EQ(Compare("past the end", 1, 160002.0, 170000.0), 0u);
}

TEST_F(CurveVsReference, InvertedRangeAndNegativeGain) {
  Load(Steps(100000, 50));
  for (int32_t gr : {1, 2, 3, -1, 6}) CompareRange("hi below lo", gr, 0, 100000, 80, -60, 400, 200);
  Load(Steps(100000, 51), 1, 0, -0.01, 300);
  for (int32_t gr : {1, 2, 4, -1, 8}) Compare("negative gain", gr, 0, 100000);
}

TEST_F(CurveVsReference, ValuesFarOutsideTheRange) {
  // A huge gain sends the spikes beyond every pixel and saturates rows.
  Load(Spikes(100000, 60), 1, 0, 1.0e6, -3.2e10);
  for (int32_t gr : {1, 2, 3, 4, -1, -2, 6, 7, 8})
    CompareRange("far", gr, 0, 100000, -2.0e6, 2.0e6, 400, 200);
  for (int32_t gr : {1, 2, 7}) CompareRange("saturated", gr, 0, 100000, -1.0, 1.0, 400, 200);
}

TEST_F(CurveVsReference, LastColumnAcrossAPageBoundary) {
  // Whether the last point's row is covered shows only in the curve's last
  // column: every other column's last point starts the next column's stroke.
  // Over 100 .. 131172 ms on 600 columns, column 224 holds indices 49034 ..
  // 49251, across a page boundary, and the recording ends there. Before the
  // boundary the column falls from the middle level to the low one; after
  // it, it jumps to the high level and falls back to the low one only at its
  // last sample, whose row only the stroke across the boundary covers.
  Raws raw(49252, 30000);
  raw[49151] = 20000;
  for (int i = 49152; i < 49251; ++i) raw[i] = 40000;
  raw[49251] = 20000;
  Load(raw);
  for (int32_t gr : {1, -1, 6}) Compare("across a page", gr, 100, 131172, 600, 200);
  // The same column, now with the low level inside the part before the
  // boundary: the strokes there cover the last row, the one across does not.
  for (int i = 49034; i <= 49251; ++i)
    raw[i] = i < 49080 ? 25000 : i == 49080 ? 20000 : i <= 49151 ? 35000 : i < 49251 ? 28000 : 20000;
  Load(raw);
  for (int32_t gr : {1, -1, 6}) Compare("covered before a page", gr, 100, 131172, 600, 200);

  // Few samples per column in three levels, the recording ending just after
  // a page boundary: the last column holds a random pattern across it.
  std::mt19937 g(5);
  for (int round = 0; round < 16; ++round) {
    const size_t n = size_t(kPageSamples) * std::uniform_int_distribution<int>(3, 4)(g) +
                     std::uniform_int_distribution<int>(0, 6)(g);
    Load(Uniform(n, round, 0, 2), 1, 0, 60.0, -60.0);
    const double t1 = std::uniform_real_distribution<double>(0, 3000)(g);
    const double span = double(n) - t1 + std::uniform_real_distribution<double>(0, 3000)(g);
    const int32_t w = std::uniform_int_distribution<int>(int(span / 12), int(span / 3))(g);
    for (int32_t gr : {1, -1, 4}) Compare("three levels", gr, t1, t1 + span, w, 40);
  }
}

TEST_F(CurveVsReference, DashedPenDrawsEveryStroke) {
  // Strokes longer than a dash, and strokes of a few rows.
  Load(Uniform(80000, 70));
  for (int32_t gr : {1, -1, 6, 2}) Compare("dashed", gr, 0, 80000, 400, 200, PenStyle::Dash);
  Load(Noise(80000, 71));
  for (int32_t gr : {1, 7}) Compare("dotted", gr, 0, 80000, 400, 200, PenStyle::Dot);
  // Dots and points take the pen's outline and the brush's fill as they are.
  Load(Uniform(80000, 72, 20000, 40000));
  for (int32_t gr : {3, 4, -4}) {
    Compare("points, clear pen", gr, 0, 80000, 400, 200, PenStyle::Clear);
    Compare("points, dashed pen", gr, 0, 80000, 400, 200, PenStyle::Dash);
  }
}

TEST_F(CurveVsReference, MissingPagesArePassedOver) {
  Load(Steps(100000, 80));
  // The second page of slot 0 could not be allocated.
  delete[] SamplePages[1 * kSlotCount + 0];
  SamplePages[1 * kSlotCount + 0] = nullptr;
  for (int32_t gr : {1, 2, 4, -1}) Compare("missing page", gr, 0, 100000);
  for (int32_t gr : {1, 3}) Compare("missing page, short", gr, 16000, 21000);
}

TEST_F(CurveVsReference, DifferenceAndPolynomial) {
  Load(Steps(100000, 90));
  SlotRecs[0].Derivation = 1;
  for (int32_t gr : {1, 2, 4}) EXPECT_GT(Compare("difference", gr, 0, 100000), 0u);
  Load(Uniform(5000, 91, 30000, 31000));
  for (int32_t gr : {1, 2, 4}) EXPECT_GT(Compare("difference, short", gr, 0, 3000), 0u);
  SlotRecs[0].Derivation = 0;
  SlotRecs[0].bApplyPolynom = 1;
  SlotRecs[0].Poly_C = 0.5;
  SlotRecs[0].Poly_E = 0.002;
  for (int32_t gr : {1, -2, 3}) Compare("polynomial", gr, 0, 100000);
}

TEST_F(CurveVsReference, RandomWindows) {
  std::mt19937 g(99);
  for (int round = 0; round < 30; ++round) {
    const int32_t rate = std::uniform_int_distribution<int>(1, 7)(g);
    const int32_t pad =
        std::uniform_int_distribution<int>(0, 1)(g) ? std::uniform_int_distribution<int>(0, 5000)(g) : 0;
    const size_t n = size_t(std::uniform_int_distribution<int>(1, 70000)(g));
    const int kind = std::uniform_int_distribution<int>(0, 4)(g);
    Load(kind == 0   ? Uniform(n, round)
         : kind == 1 ? Noise(n, round)
         : kind == 2 ? Steps(n, round)
         : kind == 3 ? Spikes(n, round)
                     : Alternate(n, round),
         rate, pad);
    const double total = double(n + pad) * rate;
    const double t1 = std::uniform_real_distribution<double>(-0.2 * rate, total)(g);
    const double t2 = t1 + std::uniform_real_distribution<double>(0.5, total * 1.2)(g);
    const int32_t gr = kAllStyles[std::uniform_int_distribution<int>(0, 11)(g)];
    const int32_t w = std::uniform_int_distribution<int>(1, 800)(g),
                  h = std::uniform_int_distribution<int>(1, 300)(g);
    Compare("random " + std::to_string(round), gr, t1, t2, w, h);
  }
}

// ---- The curve's own rules -------------------------------------------------

class Curve : public CurveVsReference {};

TEST_F(Curve, EndsAtTheLastStoredSample) {
  // Value 50 on a 0..200 range of 200 rows: row 150 throughout. Read past the
  // end, raw 0 would pull a stroke towards the row of its value.
  StoreFixture::Fill(0, Raws(1000, 50), 10, 1.0, 0.0);
  SlotRecs[0].GrRepr = 1;
  Canvas c(400, 200, clWhite);
  DrawChannelCurve(400, 200, kCurve, c, 0, 0, 200, 0, 20000, 0, 0);
  int maxX = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      if (c.GetPixel(x, y) != clWhite) {
        EXPECT_EQ(y, 150) << "pixel off the curve at " << x;
        maxX = std::max(maxX, x);
      }
  // The last sample, index 999 at 9990 ms, stands on column 199; lines
  // exclude their end pixel.
  EXPECT_EQ(maxX, 198);
}

TEST_F(Curve, EmptyOrDegenerateDrawsNothing) {
  const auto untouched = [](const Canvas& c) {
    for (uint32_t p : c.Buffer())
      if (p != ColorToPixel(clWhite)) return false;
    return true;
  };
  SlotRecs[0].GrRepr = 1;
  SlotRecs[0].SampRate = 1000;
  SlotRecs[0].DataCnt = 0;
  Canvas c(100, 50, clWhite);
  DrawChannelCurve(100, 50, kCurve, c, 0, 0, 10, 0, 0, 0, 0);  // no duration at all
  DrawChannelCurve(100, 50, kCurve, c, 0, 0, 10, 0, 60000, 0, 0);
  EXPECT_TRUE(untouched(c)) << "empty recording";
  StoreFixture::Fill(0, Raws(100, 5), 0);
  DrawChannelCurve(100, 50, kCurve, c, 0, 0, 10, 0, 60000, 0, 0);
  EXPECT_TRUE(untouched(c)) << "sampling interval 0";
  StoreFixture::Fill(0, Raws(100, 5), 10);
  DrawChannelCurve(100, 50, kCurve, c, 0, 0, 10, 100, 100.5, 0, 0);
  EXPECT_TRUE(untouched(c)) << "window of 0.5 ms";
  DrawChannelCurve(100, 50, kCurve, c, 0, 3, 3, 0, 1000, 0, 0);
  EXPECT_TRUE(untouched(c)) << "lo = hi";
  DrawChannelCurve(100, 50, kCurve, c, 0, 0, 10, -5000, 1000, 0, 0);
  EXPECT_TRUE(untouched(c)) << "window starting before the recording";
  Brush b{0x123456, true};
  c.brush = b;
  DrawChannelCurve(100, 50, kCurve, c, 0, 0, 10, 0, 1000, 0, 0);
  EXPECT_FALSE(untouched(c));
  EXPECT_EQ(c.brush.color, b.color);
  EXPECT_TRUE(c.brush.clear) << "the brush is given back";
}

TEST_F(Curve, DifferenceFromTheRecordingStartIsDrawn) {
  // Index 0 of a difference has no predecessor and reads as outside the
  // recording; the curve starts at index 1 instead of vanishing.
  Raws raw(200);
  for (size_t k = 0; k < raw.size(); ++k) raw[k] = uint16_t(k * k % 97);
  StoreFixture::Fill(0, raw, 10, 1.0, 0.0);
  SlotRecs[0].Derivation = 1;
  SlotRecs[0].GrRepr = 1;
  Canvas c(200, 100, clWhite);
  DrawChannelCurve(200, 100, kCurve, c, 0, -100, 100, 0, 2000, 0, 0);
  size_t drawn = 0;
  for (uint32_t p : c.Buffer()) drawn += p != ColorToPixel(clWhite);
  EXPECT_GT(drawn, 100u);
}

// A dot has a radius of one logical pixel, a point of two, in whole pixels of
// the canvas, and the outline in the curve's colour is a logical pixel thick
// around the inside in black: at twice the pixels a mark covers twice the
// width and height, drawn alike.
TEST_F(Curve, MarksGrowWithThePixelRatio) {
  StoreFixture::Fill(0, Raws(3, 100), 1000, 1.0, 0.0);
  const struct {
    int32_t gr;
    double ratio;
    int side;    // of the box the mark fills
    int pixels;  // outline and inside
    int inside;  // of them in the brush
  } cases[] = {
      {3, 1.0, 2, 4, 0},  {3, 2.0, 4, 12, 0},  {3, 1.25, 2, 4, 0},  {3, 1.5, 4, 12, 0},
      {4, 1.0, 4, 12, 4}, {4, 2.0, 8, 52, 12}, {4, 1.25, 4, 12, 4}, {4, 3.0, 12, 112, 32},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "style " << k.gr << ", ratio " << k.ratio);
    SlotRecs[0].GrRepr = k.gr;
    Canvas c(100, 100, clWhite);
    c.pixelRatio = k.ratio;
    // One sample at 1000 ms on column 50, value 100 on row 50.
    DrawChannelCurve(100, 100, kCurve, c, 0, 0, 200, 500, 1500, 0, 0);
    int drawn = 0, inside = 0, left = 100, right = -1, top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (c.GetPixel(x, y) != clWhite) {
          ++drawn;
          inside += c.GetPixel(x, y) == clBlack;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_EQ(drawn, k.pixels);
    EXPECT_EQ(inside, k.inside);
    EXPECT_EQ(right - left + 1, k.side);
    EXPECT_EQ(bottom - top + 1, k.side);
    EXPECT_EQ(left, 50 - k.side / 2);
    EXPECT_EQ(top, 50 - k.side / 2);
  }
}

// The section preview draws its dots as one logical pixel and its points a
// size smaller than the curve's, each pixel once, so drawing it again in XOR
// takes it away.
TEST_F(Curve, SectionPreviewMarksAtEveryRatio) {
  StoreFixture::Fill(0, Uniform(400, 7, 25000, 35000), 10, 0.01, -300.0);
  for (int32_t gr : {3, 4, -3}) {
    for (double r : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "style " << gr << ", ratio " << r);
      SlotRecs[0].GrRepr = gr;
      Canvas c(int(300 * r), int(120 * r), kBackground);
      c.pixelRatio = r;
      const Canvas before = c;
      DrawCurveRange(int(300 * r), int(120 * r), kCurve, c, PenMode::Xor, 0, -100, 100, 0, 4000, 0, 0, 4000);
      EXPECT_NE(c.Buffer(), before.Buffer());
      if (gr == 3) {
        // Every mark a square of one logical pixel: count the pixels of one
        // drawn alone.
        Canvas one(int(300 * r), int(120 * r), kBackground);
        one.pixelRatio = r;
        DrawCurveRange(int(300 * r), int(120 * r), kCurve, one, PenMode::Copy, 0, -100, 100, -200, 200, 0, 0,
                       0);
        size_t n = 0;
        for (uint32_t p : one.Buffer()) n += p != ColorToPixel(kBackground);
        EXPECT_EQ(n, size_t(r * r) * 2) << "the first two samples, apart";
      }
      DrawCurveRange(int(300 * r), int(120 * r), kCurve, c, PenMode::Xor, 0, -100, 100, 0, 4000, 0, 0, 4000);
      EXPECT_EQ(c.Buffer(), before.Buffer());
    }
  }
}

TEST_F(Curve, InvertedStylePutsLargeValuesAtTheBottom) {
  StoreFixture::Fill(0, Raws(100, 180), 10, 1.0, 0.0);
  SlotRecs[0].GrRepr = -1;
  Canvas c(100, 200, clWhite);
  DrawChannelCurve(100, 200, kCurve, c, 0, 0, 200, 0, 1000, 0, 0);
  EXPECT_EQ(c.GetPixel(50, 180), kCurve);
  EXPECT_EQ(c.GetPixel(50, 20), clWhite);
}

TEST_F(Curve, BarsStandOnTheRowOfZero) {
  // Lo > 0: the row of value 0 lies below the image; the bars reach the
  // bottom edge.
  StoreFixture::Fill(0, Raws(10, 150), 100, 1.0, 0.0);
  SlotRecs[0].GrRepr = 2;
  Canvas c(100, 100, clWhite);
  DrawChannelCurve(100, 100, kCurve, c, 0, 100, 200, 0, 1000, 0, 0);
  EXPECT_EQ(c.GetPixel(10, 99), kCurve);
  EXPECT_EQ(c.GetPixel(10, 51), kCurve);
  EXPECT_EQ(c.GetPixel(10, 49), clWhite);
}

}  // namespace
}  // namespace qn
