/*
 * Tests the conversions between physical values, raw 16-bit samples, sample times and indices, and
 * view cursors and pixels. All of them read the calibration and interval stored for a slot in the
 * global SlotRecs. Each test first resets the globals with InitGlobals and writes a calibration
 * into one slot through Apply. The table test wraps each call in a closure that takes the range
 * flag, which starts true and must end as the row expects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"

namespace qn {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The defaults give an identity calibration with a 1000 ms interval and kind 'A'.
struct Calibration {
  double gain = 1.0, offset = 0.0, quadratic = 0.0, shift = 0.0;
  int32_t interval = 1000;
  char kind = 'A';
};

// Writes only these six record fields and leaves the rest as InitGlobals set them.
void Apply(const Calibration& c, int slot) {
  FDRType& r = SlotRecs[slot];
  r.CoeffA = c.gain;
  r.CoeffB = c.offset;
  r.CoeffC = c.quadratic;
  r.yOffset = c.shift;
  r.SampRate = c.interval;
  r.KindEqu = c.kind;
}

struct ConversionCase {
  const char* name;
  Calibration cal;
  std::function<double(bool& inRange)> convert;  // on slot 1
  double expected;
  bool inRangeAfter = true;  // the flag is True on entry
};

TEST(Conversions, Table) {
  const Calibration unit;
  const Calibration shifted{0.01, -20.0, 0.0, 2.0};
  const Calibration quadratic{1.0, 0.0, 1e-6, 0.0};
  // Each helper binds its argument now and runs the conversion on slot 1 when the row is checked.
  auto raw = [](double x) { return [x](bool& f) { return static_cast<double>(ValueToRaw(1, x, f)); }; };
  auto calibrate = [](uint16_t r) { return [r](bool&) { return CalibrateRaw(r, 1); }; };
  auto index = [](int32_t (*f)(int32_t, double), double t) {
    return [f, t](bool&) { return double(f(1, t)); };
  };
  // ValueToRaw computes (x - offset + shift) / gain, rounds halves to even, and clamps to
  // 0..65535, clearing the flag when it clamps or meets NaN. For example (0 + 20 + 2) / 0.01 =
  // 2200, and with a gain of -2, (0 - 100) / -2 = 50. CalibrateRaw computes gain*r + quadratic*r^2
  // + offset - shift, so 2*2 + 0.5*4 + 1 - 3 = 4. An unknown kind gives the raw sample less the
  // shift: 10 - 3 = 7. Time-to-index results saturate at the 32-bit bounds, and a zero or negative
  // interval gives 0.
  const ConversionCase cases[] = {
      {"value above the raw range", unit, raw(70000), 65535, false},
      {"value below the raw range", unit, raw(-5), 0, false},
      {"value in range", unit, raw(1234.4), 1234},
      {"half to even, down", unit, raw(1234.5), 1234},
      {"half to even, up", unit, raw(1235.5), 1236},
      {"top of the range", unit, raw(65535.4), 65535},
      {"just past the top", unit, raw(65535.6), 65535, false},
      {"offset and zero shift", shifted, raw(0), 2200},
      {"gain 0", {0.0, 5.0, 0.0, 0.0}, raw(1234), 0},
      {"NaN", unit, raw(std::nan("")), 0, false},
      {"infinite", unit, raw(kInf), 65535, false},
      {"beyond 32 bits", unit, raw(1e300), 65535, false},
      {"far below", unit, raw(-1e300), 0, false},
      {"negative gain", {-2.0, 100.0, 0.0, 0.0}, raw(0), 50},
      {"quadratic term", quadratic, calibrate(65535), 65535 + 4294.836225},
      {"quadratic term, zero shift", {2.0, 1.0, 0.5, 3.0}, calibrate(2), 2.0 * 2 + 0.5 * 4 + 1 - 3},
      {"kind D", {2.0, 1.0, 0.0, 0.0, 1000, 'D'}, calibrate(10), 21},
      {"kind M", {2.0, 1.0, 0.0, 0.0, 1000, 'M'}, calibrate(10), 21},
      {"unknown kind is the raw sample", {2.0, 1.0, 0.5, 3.0, 1000, 'L'}, calibrate(10), 7},
      {"truncating", unit, index(TimeToIndex, 2999), 2},
      {"rounding", unit, index(TimeToIndexRound, 2600), 3},
      {"rounding, half to even", unit, index(TimeToIndexRound, 2500), 2},
      {"rounding, half to even up", unit, index(TimeToIndexRound, 3500), 4},
      {"ceiling", unit, index(TimeToIndexCeil, 2001), 3},
      {"ceiling on a sample", unit, index(TimeToIndexCeil, 2000), 2},
      {"truncating towards zero", unit, index(TimeToIndex, -2999), -2},
      {"ceiling of a negative time", unit, index(TimeToIndexCeil, -1500), 0},
      {"beyond 32 bits saturates", unit, index(TimeToIndex, 1e15), 2147483647},
      {"below 32 bits saturates", unit, index(TimeToIndexCeil, -1e15), -2147483648.0},
      {"NaN time", unit, index(TimeToIndexRound, std::nan("")), 0},
      {"interval 0", {1.0, 0.0, 0.0, 0.0, 0}, index(TimeToIndex, 5000), 0},
      {"interval 0, rounding", {1.0, 0.0, 0.0, 0.0, 0}, index(TimeToIndexRound, 5000), 0},
      {"interval 0, ceiling", {1.0, 0.0, 0.0, 0.0, 0}, index(TimeToIndexCeil, 5000), 0},
      {"negative interval", {1.0, 0.0, 0.0, 0.0, -1000}, index(TimeToIndex, 5000), 0},
      {"index to time", unit, [](bool&) { return IndexToTime(1, 3); }, 3000},
      {"index to time in 64 bits", unit, [](bool&) { return IndexToTime(1, 2147483647); }, 2147483647000.0},
  };
  // Globals are reset before each row, so no calibration or factor leaks from one row into the
  // next.
  for (const ConversionCase& c : cases) {
    InitGlobals();
    Apply(c.cal, 1);
    bool inRange = true;
    EXPECT_DOUBLE_EQ(c.convert(inRange), c.expected) << c.name;
    EXPECT_EQ(inRange, c.inRangeAfter) << c.name;
  }
}

// ValueToRaw only ever clears the flag, so a flag that enters false stays false after an in-range
// value.
TEST(Conversions, ValueToRawNeverSetsTheFlag) {
  InitGlobals();
  Apply({}, 0);
  bool inRange = false;
  EXPECT_EQ(ValueToRaw(0, 100.0, inRange), 100);
  EXPECT_FALSE(inRange);
}

TEST(Conversions, IndexToTimeScalesWithTheFactorTheOtherWayDoesNot) {
  InitGlobals();
  Apply({}, 0);
  SampIntervalFactor = 2.0;
  // 3 * 1000 * 2 = 6000, yet 6000 ms maps back to index 6 because TimeToIndex ignores the factor.
  EXPECT_EQ(IndexToTime(0, 3), 6000.0);
  EXPECT_EQ(TimeToIndex(0, 6000.0), 6);
  ViewTimes[vtF4] = 6000.0;
  ViewTimesToIndices(0, false);
  EXPECT_EQ(ViewIndices[vtF4], 6);

  SlotRecs[0].SampRate = 1001;
  SampIntervalFactor = 1.5;
  EXPECT_EQ(IndexToTime(0, 3), 4504.0) << "4504.5, half to even";
  EXPECT_EQ(IndexToTime(0, 5), 7508.0) << "7507.5, half to even";
}

TEST(Conversions, TimeRangeToIndices) {
  InitGlobals();
  Apply({}, 2);
  int32_t first = -1, second = -1;
  // With the flag set, the first time is rounded up (2001 gives 3) and the second truncated (4999
  // gives 4). Without it both truncate.
  TimeRangeToIndices(first, second, true, 2001, 4999, 2);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 4);
  TimeRangeToIndices(first, second, false, 2001, 4999, 2);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 4);
  TimeRangeToIndices(first, second, true, 0, 0, 2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  SlotRecs[2].SampRate = 0;
  TimeRangeToIndices(first, second, true, 2001, 4999, 2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST(Conversions, ViewLinesToIndicesAndBack) {
  InitGlobals();
  Apply({}, 0);
  for (int k = 0; k < 20; ++k) ViewTimes[k] = 100000.0 + k;  // the unconverted ones must stay
  ViewTimes[vtF1] = 0;
  ViewTimes[vtF2] = 9999;
  ViewTimes[vtF4] = 2001;
  ViewTimes[vtF5] = 4999;
  ViewTimes[vtF8] = 3001;
  ViewTimes[vtF9] = 3999.9;
  ViewTimes[vtShLeft] = 5500;
  ViewTimes[vtShRight] = 6500;
  ViewIndices.fill(-7);

  // Only eight of the twenty lines are converted, and the rest keep -7. With the flag set, two of
  // the lines round up (2001 to 3, 3001 to 4) while the others truncate, as 9999 gives 9 and
  // 3999.9 gives 3.
  ViewTimesToIndices(0, true);
  const int32_t roundedUp[20] = {0, 9, -7, -7, 3, 4, -7, -7, -7, -7, -7, -7, 4, 3, 5, 6, -7, -7, -7, -7};
  for (int k = 0; k < 20; ++k) EXPECT_EQ(ViewIndices[k], roundedUp[k]) << "line " << k;

  ViewTimesToIndices(0, false);
  EXPECT_EQ(ViewIndices[vtF4], 2);
  EXPECT_EQ(ViewIndices[vtF5], 4);
  EXPECT_EQ(ViewIndices[vtF8], 3);

  // The same eight lines get index times interval back, which puts them on samples. The other
  // lines keep their 100000 + k.
  IndicesToViewTimes(0);
  const double onSamples[20] = {0,      9000,   100002, 100003, 2000, 4000, 100006, 100007, 100008, 100009,
                                100010, 100011, 3000,   3000,   5000, 6000, 100016, 100017, 100018, 100019};
  for (int k = 0; k < 20; ++k) EXPECT_EQ(ViewTimes[k], onSamples[k]) << "line " << k;
}

TEST(Conversions, IndicesToViewTimesInSixtyFourBits) {
  InitGlobals();
  Apply({1.0, 0.0, 0.0, 0.0, 60000}, 0);
  ViewIndices[vtF2] = 2000000000;
  IndicesToViewTimes(0);
  // 2e9 * 60000 = 1.2e14 needs the 64-bit product.
  EXPECT_EQ(ViewTimes[vtF2], 1.2e14);
}

TEST(Conversions, ViewTimesToPixels) {
  InitGlobals();
  ViewTimes[vtF1] = 0;
  ViewTimes[vtF2] = 8000;
  ViewTimes[vtF4] = 1000;
  ViewTimes[vtF5] = -1000;
  ViewTimes[vtF8] = 9000;
  ViewTimes[vtF9] = 50;      // 5 pixels exactly
  ViewTimes[vtShLeft] = 45;  // 4.5: half to even
  ViewTimes[vtShRight] = 1e300;
  // A pixel is (t - start) * 800 / (end - start), rounded half to even and not clamped to the
  // width: 9000 gives 900. A huge time saturates at INT32_MAX.
  ViewTimesToPixels(800, 0, 8000);
  const int32_t expected[8] = {0, 800, 100, -100, 900, 5, 4, 2147483647};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(ViewPixels[j], expected[j]) << "pixel " << j;

  ViewTimesToPixels(800, 1000, 9000);
  // With the view from 1000 to 9000, the time 0 lies 100 pixels left of the edge.
  EXPECT_EQ(ViewPixels[0], -100);
  EXPECT_EQ(ViewPixels[2], 0);
}

TEST(Conversions, AViewOfNoLengthLeavesThePixelsAlone) {
  InitGlobals();
  ViewTimes[vtF4] = 1000;
  const std::array<int32_t, 8> before = {11, 12, 13, 14, 15, 16, 17, 18};
  // The views are equal, reversed, NaN-bounded and infinite. None of them gives a usable length,
  // so the pixels must keep their earlier values.
  const double views[][2] = {{5000, 5000}, {5000, 4000}, {0, std::nan("")}, {kInf, kInf}};
  for (const auto& v : views) {
    ViewPixels = before;
    ViewTimesToPixels(800, v[0], v[1]);
    EXPECT_EQ(ViewPixels, before) << v[0] << ".." << v[1];
  }
}

}  // namespace
}  // namespace qn
