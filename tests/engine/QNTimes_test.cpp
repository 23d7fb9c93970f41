/*
 * Checks the time model against the standard calendar, then the drawing of the time axis. Times
 * are milliseconds from midnight at the start of 31 Dec 1980. MsecToDateTime splits them into
 * calendar parts and DateTimeToMsec joins parts back, and both are compared with std::chrono over
 * every day up to 18 Jan 2049. Named values pin rounding, two-digit years and what happens beyond
 * either end. The axis half draws with DrawTimeTicks on a Canvas whose text goes through a
 * RecordingRenderer, then compares every pixel and every captured label with ticks and labels
 * built by hand for each zoom level.
 */
#include "engine/QNTimes.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

using namespace std::chrono;

struct Parts {
  // -7 marks a field MsecToDateTime left unwritten, as the cases above 1e28, infinity and NaN show
  // alongside a zeroed date.
  int32_t year = -7, month = -7, day = -7, hour = -7, minute = -7, second = -7, ms = -7;
  bool operator==(const Parts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Parts& p) {
  return os << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":" << p.minute << ":" << p.second
            << "." << p.ms;
}

Parts Split(double t) {
  Parts p;
  MsecToDateTime(t, 1, p.year, p.month, p.day, p.hour, p.minute, p.second, p.ms);
  return p;
}

// No milliseconds are passed, so a join matches the split time less its milliseconds.
double Join(const Parts& p) { return DateTimeToMsec(p.year, p.month, p.day, p.hour, p.minute, p.second, 1); }

// Day 0 of the model: time 0 splits to this date.
constexpr sys_days kOrigin = sys_days{year{1980} / December / 31};
constexpr int64_t kMsPerDay = 86400000;

// The proleptic Gregorian calendar of the standard library as the reference.
Parts Reference(int64_t dayNumber, int64_t secondOfDay, int32_t ms) {
  // Adds dayNumber days to the origin, so day 1 is 1 Jan 1981.
  const year_month_day ymd{kOrigin + days{dayNumber}};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int32_t>(secondOfDay / 3600),
          static_cast<int32_t>(secondOfDay / 60 % 60),
          static_cast<int32_t>(secondOfDay % 60),
          ms};
}

TEST(TimeModel, SplitAndJoinAgreeWithTheCalendarOnEveryDay) {
  // 24855 × 86400 + 11647 = 2147483647, the largest 32-bit count of seconds, which is why the last
  // day stops at 03:14:07.
  const int64_t lastDay = (sys_days{year{2049} / January / 18} - kOrigin).count();
  ASSERT_EQ(lastDay, 24855);
  for (int64_t n = 0; n <= lastDay; ++n) {
    // A different time of day each day; the last day ends at 03:14:07.
    const int64_t secondOfDay = n == lastDay ? 11647 : (n * 7919) % 86400;
    const int32_t ms = static_cast<int32_t>(n % 1000);
    // Day, second and millisecond parts sum into one count far below 2^53, so the double holds it
    // exactly.
    const double t = static_cast<double>(n * kMsPerDay + secondOfDay * 1000 + ms);
    const Parts expected = Reference(n, secondOfDay, ms);
    ASSERT_EQ(Split(t), expected) << "day " << n;
    // 31 Dec 1980 has no four-digit year the join accepts (1980 reads as 3880).
    if (n > 0) {
      ASSERT_EQ(Join(expected), t - ms) << "day " << n;
    }
  }
}

TEST(TimeModel, WholeSecondsSurviveJoinAfterSplit) {
  // Edge seconds come first: the first and last second of 1 Jan 1981, the last second of the
  // calendar and the start of its last day; then 300000 random ones from a fixed seed, so a
  // failure repeats.
  std::vector<int64_t> seconds = {86400, 86399 + 86400, 2147483647, 2147483647 - 11647, 1155 * 86400 - 1};
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<int64_t> any(86400, 2147483647);
  for (int k = 0; k < 300000; ++k) seconds.push_back(any(rng));
  for (int64_t s : seconds) {
    const double t = static_cast<double>(s) * 1000.0;
    const Parts p = Split(t);
    // Whole seconds split with no milliseconds left over and join back exactly.
    ASSERT_EQ(p.ms, 0);
    ASSERT_EQ(Join(p), t) << "second " << s << " split as " << p;
  }
}

// Milliseconds round half to even (1234.5 gives 234, 1235.5 gives 236) without carrying into the
// second, so 999.6 reads 1000 ms. Times before the origin clamp to it. Times past the end, up to
// 1e28, clamp to 03:14:07.999 on 18 Jan 2049. Larger ones, infinity and NaN leave the time fields
// unset.
TEST(TimeModel, SplitOfNamedValues) {
  struct Case {
    const char* name;
    double t;
    Parts expected;
  } cases[] = {
      {"origin", 0.0, {1980, 12, 31, 0, 0, 0, 0}},
      {"1 Jan 1981", 86400000.0, {1981, 1, 1, 0, 0, 0, 0}},
      {"default start", 31622400000.0, {1982, 1, 1, 0, 0, 0, 0}},
      {"last second", 2147483647000.0, {2049, 1, 18, 3, 14, 7, 0}},
      {"millisecond half to even", 1234.5, {1980, 12, 31, 0, 0, 1, 234}},
      {"millisecond half to even, up", 1235.5, {1980, 12, 31, 0, 0, 1, 236}},
      {"millisecond rounds to 1000", 999.6, {1980, 12, 31, 0, 0, 0, 1000}},
      // Outside the calendar the nearest end is reported.
      {"negative", -1.0, {1980, 12, 31, 0, 0, 0, 0}},
      {"far negative", -1e15, {1980, 12, 31, 0, 0, 0, 0}},
      {"first value past the range", 2147483648000.0, {2049, 1, 18, 3, 14, 7, 999}},
      {"far beyond", 1e20, {2049, 1, 18, 3, 14, 7, 999}},
      {"1e28 itself", 1e28, {2049, 1, 18, 3, 14, 7, 999}},
      {"above 1e28", 1.5e28, {0, 0, 0, -7, -7, -7, -7}},
      {"infinity", std::numeric_limits<double>::infinity(), {0, 0, 0, -7, -7, -7, -7}},
      {"minus infinity", -std::numeric_limits<double>::infinity(), {1980, 12, 31, 0, 0, 0, 0}},
      {"NaN", std::nan(""), {0, 0, 0, -7, -7, -7, -7}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.t), c.expected) << c.name;
}

// 0, 5 and 81 read as 2000, 2005 and 2081, while 82 and 99 read as 1982 and 1999; a month outside
// 1 to 12 counts as January, and a day past the month's end runs on into the next month.
TEST(TimeModel, JoinReadsTwoDigitYears) {
  struct Case {
    Parts parts;
    Parts sameAs;
  } cases[] = {
      {{82, 1, 1, 0, 0, 0, 0}, {1982, 1, 1, 0, 0, 0, 0}},
      {{99, 12, 31, 23, 59, 59, 0}, {1999, 12, 31, 23, 59, 59, 0}},
      {{0, 2, 29, 0, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 0}},
      {{5, 6, 7, 8, 9, 10, 0}, {2005, 6, 7, 8, 9, 10, 0}},
      {{81, 3, 1, 0, 0, 0, 0}, {2081, 3, 1, 0, 0, 0, 0}},
      {{1980, 1, 1, 0, 0, 0, 0}, {3880, 1, 1, 0, 0, 0, 0}},
      {{2001, 13, 5, 0, 0, 0, 0}, {2001, 1, 5, 0, 0, 0, 0}},  // a month outside 1..12 adds nothing
      {{2001, 0, 5, 0, 0, 0, 0}, {2001, 1, 5, 0, 0, 0, 0}},
      {{2001, 1, 32, 0, 0, 0, 0}, {2001, 2, 1, 0, 0, 0, 0}},  // the day is not checked
  };
  for (const Case& c : cases) EXPECT_EQ(Join(c.parts), Join(c.sameAs)) << c.parts;
  // 366 days after the origin: the one day of 1980 and the 365 of 1981.
  EXPECT_EQ(Join({1982, 1, 1, 0, 0, 0, 0}), 31622400000.0);
  EXPECT_EQ(Join({1981, 1, 1, 0, 0, 0, 0}), 86400000.0);
  // 2081 lies past 2049, so the split clamps to the calendar's last year.
  EXPECT_EQ(Split(Join({81, 3, 1, 0, 0, 0, 0})).year, 2049) << "2081 lies beyond the calendar";
}

// Hours run past 24 and past 32-bit ranges: 90061001 ms is 25 h, 1 min, 1 s and 1 ms. Unlike the
// date split, milliseconds are truncated, so 59999.99 gives 999.
TEST(TimeModel, DurationsAreNotWrappedAtADay) {
  struct Case {
    double t;
    int32_t h, m, s, ms;
  } cases[] = {
      {90061001.0, 25, 1, 1, 1},
      {59999.99, 0, 0, 59, 999},  // milliseconds truncated
      {3600000000.0 + 999.9, 1000, 0, 0, 999},
      {0.0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t h = -1, m = -1, s = -1, ms = -1;
    MsecToHourMinSec(c.t, 1, h, m, s, ms);
    EXPECT_EQ(h, c.h) << c.t;
    EXPECT_EQ(m, c.m) << c.t;
    EXPECT_EQ(s, c.s) << c.t;
    EXPECT_EQ(ms, c.ms) << c.t;
  }
  EXPECT_EQ(HourMinSecToMsec(25, 1, 1, 1), 90061000.0);
  EXPECT_EQ(HourMinSecToMsec(0, 90, 0, 1), 5400000.0);
  EXPECT_EQ(HourMinSecToMsec(1000, 0, 0, 1), 3.6e9) << "beyond 32-bit milliseconds";
  EXPECT_EQ(HourMinSecToMsec(700000, 0, 0, 1), 2.52e12) << "beyond 32-bit seconds";
}

TEST(TimeModel, DayOfYearZeroIsTheLastDayOfThePreviousYear) {
  int32_t year = 1985, month = 0, day = 0;
  // Day 0 steps back into the previous year and writes that year back too.
  DayOfYearToMonthDay(0, year, month, day);
  EXPECT_EQ(year, 1984);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
  year = 1984;
  // Day 60 of leap 1984 is 29 Feb; day 365 of 1985 is 31 Dec.
  DayOfYearToMonthDay(60, year, month, day);
  EXPECT_EQ(month, 2);
  EXPECT_EQ(day, 29);
  year = 1985;
  DayOfYearToMonthDay(365, year, month, day);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
}

// --- time axis ---

struct Label {
  int x, y;
  std::string text;
  TColor colour;
  int height;
  bool operator==(const Label&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Label& l) {
  return os << "\"" << l.text << "\" at " << l.x << "," << l.y << " colour " << l.colour << " height "
            << l.height;
}

// Installs itself as the text renderer for its lifetime and stores each drawn label with the
// canvas font's colour and height. Every character is 6 pixels wide and a line is 13 high, so
// label boxes can be computed.
class RecordingRenderer : public TextRenderer {
 public:
  RecordingRenderer() { SetTextRenderer(this); }
  ~RecordingRenderer() override { SetTextRenderer(nullptr); }
  void Draw(Canvas& canvas, int x, int y, const std::string& text) override {
    labels.push_back({x, y, text, canvas.font.color, canvas.font.height});
  }
  int Width(const Canvas&, const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  int Height(const Canvas&) override { return 13; }
  std::vector<Label> labels;
};

constexpr TColor kDawn = 0x0000FF;
constexpr TColor kDusk = 0xFF0000;
constexpr TColor kCallerPen = 0x000000;
constexpr TColor kCallerFont = 0x336699;
constexpr int kCallerHeight = 10;
constexpr int kRows = 30;

// A vertical run of length pixels downward from the baseline row at column x.
struct Tick {
  int x;
  int length;
  TColor colour;
};

struct AxisCase {
  const char* name;
  double start, end, density;
  int width;
  std::vector<Tick> ticks;  // in drawing order
  std::vector<Label> labels;
};

double At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return DateTimeToMsec(y, static_cast<int32_t>(mo), static_cast<int32_t>(d), h, mi, s, 1);
}

// 06:00 on the 10th to 06:00 on the 11th: one day tick, a tick at every hour
// but midnight, 40 pixels an hour.
AxisCase DayAxis() {
  // 960 pixels over 24 hours gives 40 per hour. Midnight, 18 hours in, lands on 720, where a day
  // tick of length 10 with its label 4 pixels to the left replaces the hour tick.
  AxisCase c{"day", At(2023, 5, 10, 6), At(2023, 5, 11, 6), 0.75, 960, {}, {}};
  c.ticks.push_back({720, 10, kCallerPen});
  c.labels.push_back({716, 12, "11d", kDawn, kCallerHeight});
  for (int offset = 1; offset < 24; ++offset) {
    if (offset == 18) continue;
    const int x = 40 * offset;
    c.ticks.push_back({x, 7, kCallerPen});
    const int hour = (6 + offset) % 24;
    // Only the first hour label carries the unit h.
    c.labels.push_back({x - 4, 9, std::to_string(hour) + (offset == 1 ? "h" : ""), kDusk, kCallerHeight});
  }
  return c;
}

// Two years, two pixels a day: a year tick, month ticks with every fourth
// month named.
AxisCase TwoYearAxis() {
  // 730 days over 1460 pixels gives 2 per day; the year tick takes January 2002, and month ticks
  // of length 16 in the dawn colour cover February to December of each year.
  AxisCase c{"two years", At(2001, 1, 1), At(2003, 1, 1), 0.75, 1460, {}, {}};
  const sys_days first{year{2001} / January / 1};
  auto x = [&](int y, unsigned m) {
    return 2 * static_cast<int>((sys_days{year{y} / month{m} / 1} - first).count());
  };
  c.ticks.push_back({x(2002, 1), 16, kDawn});
  // The year label sits 8 pixels left of its tick in the caller's font colour, one row below the
  // month names.
  c.labels.push_back({x(2002, 1) - 8, 18, "2002", kCallerFont, kCallerHeight});
  const char* names[] = {"", "", "", "", "APR", "", "", "", "AUG", "", "", "", "DEC"};
  for (int y : {2001, 2002})
    for (unsigned m = 2; m <= 12; ++m) {
      c.ticks.push_back({x(y, m), 16, kDawn});
      if (m % 4 == 0) c.labels.push_back({x(y, m) - 8, 17, names[m], kDusk, kCallerHeight});
    }
  return c;
}

// Ten days over a month's end: the month tick leaves its pen colour to the
// day and hour ticks; only noon is labelled (step 12). 4 pixels an hour.
AxisCase MonthEndAxis() {
  AxisCase c{"month end", At(2023, 4, 25), At(2023, 5, 5), 0.75, 960, {}, {}};
  // 25 Apr + 6 days is 1 May, at 6 × 96 = 576 with 96 pixels a day; the month tick stands in for
  // that day's tick.
  c.ticks.push_back({576, 16, kDawn});
  c.labels.push_back({568, 17, "MAY", kDusk, kCallerHeight});
  const int days[] = {26, 27, 28, 29, 30, 1, 2, 3, 4};
  bool first = true;
  for (int k = 0; k < 9; ++k) {
    if (days[k] == 1) continue;
    // Day k + 1 after the start, at 96 pixels a day.
    const int x = 96 * (k + 1);
    c.ticks.push_back({x, 10, kDawn});
    c.labels.push_back({x - 4, 12, std::to_string(days[k]) + (first ? "d" : ""), kDawn, kCallerHeight});
    first = false;
  }
  for (int k = 0; k < 10; ++k) {
    // Noon of each day, half a day (48 pixels) past midnight.
    const int x = 96 * k + 48;
    c.ticks.push_back({x, 7, kDawn});
    c.labels.push_back({x - 4, 9, k == 0 ? "12h" : "12", kDusk, kCallerHeight});
  }
  return c;
}

// 100 seconds from 12:00:30, ten pixels a second: minutes labelled, seconds
// every fifth, in the small font.
AxisCase SecondsAxis() {
  AxisCase c{"seconds", At(2023, 5, 10, 12, 0, 30), At(2023, 5, 10, 12, 2, 10), 0.75, 1000, {}, {}};
  // 12:01:00 is 30 seconds in and 12:02:00 is 90, so at 10 pixels a second the minute ticks fall
  // at 300 and 900.
  c.ticks.push_back({300, 4, kCallerPen});
  c.labels.push_back({296, 5, "1m", kDawn, kCallerHeight});
  c.ticks.push_back({900, 4, kCallerPen});
  c.labels.push_back({896, 5, "2", kDawn, kCallerHeight});
  bool first = true;
  for (int offset = 1; offset < 100; ++offset) {
    const int second = (30 + offset) % 60;
    // Whole minutes carry the minute tick, so only the other multiples of five get a second label,
    // drawn at height 6.
    if (second == 0 || second % 5 != 0) continue;
    c.ticks.push_back({10 * offset, 2, kCallerPen});
    c.labels.push_back({10 * offset - 4, 3, std::to_string(second) + (first ? "s" : ""), kDusk, 6});
    first = false;
  }
  return c;
}

Canvas CallerCanvas(int width) {
  // Known pen and font values let the tests see which marks keep the caller's colours and what
  // font height is left afterwards.
  Canvas canvas(width, kRows, clWhite);
  canvas.pen.color = kCallerPen;
  canvas.font.color = kCallerFont;
  canvas.font.height = kCallerHeight;
  return canvas;
}

class TimeAxis : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    // Fixed marker colours let the expected pixels and labels name them.
    GraphColours[gcDawnMarker] = kDawn;
    GraphColours[gcDuskMarker] = kDusk;
  }
  test::ScriptedUi ui;
  RecordingRenderer renderer;
};

TEST_F(TimeAxis, TicksAndLabelsOfEachLevel) {
  for (const AxisCase& c : {DayAxis(), TwoYearAxis(), MonthEndAxis(), SecondsAxis()}) {
    SCOPED_TRACE(c.name);
    renderer.labels.clear();
    Canvas canvas = CallerCanvas(c.width);
    DrawTimeTicks(canvas, 0, 1, c.density, c.start, c.end);

    Canvas expected(c.width, kRows, clWhite);
    // The baseline spans the full width in the caller's pen, and the ticks are then drawn over it
    // from row 0 down.
    for (int x = 0; x < c.width; ++x) expected.SetPixel(x, 0, kCallerPen);
    for (const Tick& t : c.ticks)
      for (int y = 0; y < t.length; ++y) expected.SetPixel(t.x, y, t.colour);
    for (int x = 0; x < c.width; ++x)
      for (int y = 0; y < kRows; ++y)
        ASSERT_EQ(canvas.GetPixel(x, y), expected.GetPixel(x, y)) << "pixel " << x << "," << y;

    EXPECT_EQ(renderer.labels, c.labels);
    // A full draw leaves the font at height 8, not the caller's 10.
    EXPECT_EQ(canvas.font.height, 8);
    EXPECT_EQ(ui.Count("beep"), 0u);
  }
}

TEST_F(TimeAxis, NoDayNumberIsWrittenOverAMonthOrYearName) {
  // 200 days over 1000 pixels: every seventh day labelled, five pixels a day,
  // so 28 Feb lies just before MAR and 31 Dec just before the year.
  const double start = At(2022, 12, 1), end = start + 200 * 86400000.0;
  Canvas canvas = CallerCanvas(1000);
  DrawTimeTicks(canvas, 0, 1, 0.75, start, end);
  auto box = [](const Label& l) {
    // A label's box from the renderer's metrics: 6 pixels a character, 13 high.
    return std::array<int, 4>{l.x, l.y, l.x + 6 * int(l.text.size()), l.y + 13};
  };
  auto isNumber = [](const Label& l) { return std::isdigit(static_cast<unsigned char>(l.text[0])) != 0; };
  std::vector<std::string> days, names;
  // Day numbers are drawn at row 12; every other label is a month or year name.
  for (const Label& l : renderer.labels) (l.y == 12 ? days : names).push_back(l.text);
  EXPECT_EQ(names, (std::vector<std::string>{"2023", "FEB", "MAR", "APR", "MAY", "JUN"}));
  // The days that stand clear of every name keep their labels, the first with its unit.
  // 28 Feb and 28 Apr stand too close to MAR and MAY.
  EXPECT_EQ(days, (std::vector<std::string>{"7d", "14", "21", "28", "7",  "14", "21", "28",
                                            "7",  "14", "21", "7",  "14", "21", "28", "7",
                                            "14", "21", "7",  "14", "21", "28", "7",  "14"}));
  for (const Label& d : renderer.labels) {
    if (d.y != 12 || !isNumber(d)) continue;
    for (const Label& n : renderer.labels) {
      if (n.y == 12) continue;
      const auto a = box(d), b = box(n);
      // Two boxes collide only when they overlap on both axes.
      EXPECT_FALSE(a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]) << d << " over " << n;
    }
  }
  // Their ticks stay: 28 Feb 2023 is day 89 of the axis.
  EXPECT_EQ(canvas.GetPixel(5 * 89, 9), kDawn);
}

TEST_F(TimeAxis, BaselineRowAndTickOffsetsFollowY) {
  Canvas canvas = CallerCanvas(960);
  const AxisCase c = DayAxis();
  // With y 5 everything moves 5 rows down: the baseline is row 5, the day tick runs to row 14, and
  // its label sits at 12 + 5 = 17.
  DrawTimeTicks(canvas, 5, 1, c.density, c.start, c.end);
  EXPECT_EQ(canvas.GetPixel(0, 5), kCallerPen);
  EXPECT_EQ(canvas.GetPixel(959, 5), kCallerPen);
  EXPECT_EQ(canvas.GetPixel(720, 14), kCallerPen);
  EXPECT_EQ(canvas.GetPixel(720, 15), clWhite);
  ASSERT_FALSE(renderer.labels.empty());
  EXPECT_EQ(renderer.labels[0], (Label{716, 17, "11d", kDawn, kCallerHeight}));
}

TEST_F(TimeAxis, SpanOfAMillisecondOrLessOnlyBeeps) {
  const double start = At(2023, 5, 10, 6);
  // A span of one millisecond, less, zero, reversed or NaN.
  const double ends[] = {start + 1.0, start + 0.5, start, start - 1000.0, std::nan("")};
  for (double end : ends) {
    ui.Clear();
    Canvas canvas = CallerCanvas(200);
    const std::vector<uint32_t> before = canvas.Buffer();
    DrawTimeTicks(canvas, 0, 1, 0.75, start, end);
    // Each such call beeps once and leaves pixels and font as they were.
    EXPECT_EQ(ui.Count("beep"), 1u) << end - start;
    EXPECT_EQ(canvas.Buffer(), before) << end - start;
    EXPECT_EQ(canvas.font.height, kCallerHeight);
  }
  EXPECT_TRUE(renderer.labels.empty());
}

TEST_F(TimeAxis, AxesOutsideTheCalendarEnd) {
  struct Case {
    const char* name;
    double start, end, density;
  } cases[] = {
      {"beyond the calendar", 3e12, 4e12, 0.75},
      {"beyond 1e28", 2e28, 4e28, 0.75},
      {"endless", 1e12, std::numeric_limits<double>::infinity(), 0.75},
      {"nonsense density over decades", 1e11, 2e12, 0.0},
      {"negative density", 1e11, 2e12, -1.0},
  };
  // Spans past the end of the calendar, endless spans and those with no positive density must
  // still draw the whole baseline, leave the font at 8 and keep labels between -8 and the width.
  for (const Case& c : cases) {
    renderer.labels.clear();
    Canvas canvas = CallerCanvas(300);
    DrawTimeTicks(canvas, 0, 1, c.density, c.start, c.end);
    for (int x = 0; x < 300; ++x)
      ASSERT_NE(canvas.GetPixel(x, 0), clWhite) << c.name << ": baseline at " << x;
    EXPECT_EQ(canvas.font.height, 8) << c.name;
    for (const Label& l : renderer.labels) ASSERT_TRUE(l.x >= -8 && l.x <= 300) << c.name << ": " << l;
  }
}

TEST_F(TimeAxis, AStartBeforeTheOriginTicksOnlyAfterIt) {
  Canvas canvas = CallerCanvas(200);
  // One hour each side of the origin: every tenth minute after it, placed
  // against the real start.
  DrawTimeTicks(canvas, 0, 1, 0.75, -3600000.0, 3600000.0);
  // At 200 pixels over two hours the origin lies at 100 and a ten-minute step is 200/12 pixels;
  // each label starts 4 pixels left of its rounded tick, and only the first carries the unit.
  const std::vector<std::string> texts = {"10m", "20", "30", "40", "50"};
  ASSERT_EQ(renderer.labels.size(), texts.size());
  for (size_t k = 0; k < texts.size(); ++k) {
    EXPECT_EQ(renderer.labels[k].text, texts[k]);
    EXPECT_EQ(renderer.labels[k].x, static_cast<int>(std::nearbyint(100 + (k + 1) * 200 / 12.0)) - 4);
  }
}

}  // namespace
}  // namespace qn
