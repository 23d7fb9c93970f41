/*
 * Converts between time values and calendar or clock parts, and draws a time axis. DrawTimeTicks
 * wraps the canvas in an Axis that maps times to x linearly. It then walks boundaries from coarse
 * to fine: years, months, days, hours, minutes and seconds, the last four through WalkClock. A
 * finer level is drawn only while S, the span scaled by density, is below that level's threshold.
 * The year and month loops must run first, because they fill Axis::calendarLabels, which the day
 * level checks. Every walk stops after kMaxCandidates.
 */
#include "engine/QNTimes.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"

namespace qn {
namespace {

// The last whole second the signed 32-bit calendar holds; the start second is clamped to it.
constexpr int32_t kLastSecond = INT32_MAX;

std::string Decimal(int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Keeps a row plus a scaled offset from wrapping when the row lies far off the canvas.
int ClipToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

// Subtracts month lengths while at least one day would remain. December is not in the table:
// whatever remains after November is a December day. Example: 1984, day 60 leaves 29 after
// January, and February's 29 would leave 0, so the result is 29 February.
void DayOfYearToMonthDay(int32_t dayOfYear, int32_t& year, int32_t& month, int32_t& day) {
  if (dayOfYear == 0) {
    year -= 1;
    month = 12;
    day = 31;
    return;
  }
  const int32_t lengths[11] = {31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
  int32_t rest = dayOfYear;
  month = 1;
  for (int32_t len : lengths) {
    if (rest - len < 1) break;
    rest -= len;
    ++month;
  }
  day = rest;
}

void MsecToDateTime(double t, uint16_t /*unit*/, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                    int32_t& minute, int32_t& second, int32_t& millisecond) {
  year = 0;
  month = 0;
  day = 0;
  if (std::isnan(t) || t > 1e28) return;
  // Beyond the calendar the nearest end of it is reported rather than a
  // wrapped date.
  if (t < 0.0)
    t = 0.0;
  else if (t >= kTimeValueEnd)
    t = kTimeValueEnd - 1.0;
  // t was clamped to 0..kTimeValueEnd-1 above, so its whole seconds fit the 32-bit s.
  const int32_t s = Trunc(t / 1000.0);
  millisecond = Round(t - static_cast<double>(s) * 1000.0);
  const int32_t days = s / 86400;
  const int32_t secondOfDay = s % 86400;
  // days/365 can overshoot by one year once leap days accumulate. Example: days 1460 gives y 4,
  // but 0-1+1 < 1, so y becomes 3 and dayOfYear is 1460-1095-0 = 365, which is 30 December 1984.
  int32_t y = days / 365;
  if ((days % 365) - ((y + 1) / 4) + 1 < 1) y -= 1;
  const int32_t dayOfYear = days - 365 * y - y / 4;
  year = y + 1981;
  DayOfYearToMonthDay(dayOfYear, year, month, day);
  hour = secondOfDay / 3600;
  minute = (secondOfDay % 3600) / 60;
  second = secondOfDay % 60;
}

// y counts years since 1981, and y/4 adds the leap days of earlier years. Example: 1 March 1984
// gives y 3, before 31+29 = 60, and days 1095+0+60+1 = 1156.
double DateTimeToMsec(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                      uint16_t /*unit*/) {
  const int64_t february = year % 4 == 0 ? 29 : 28;
  int64_t y;
  if (year >= 1981)
    y = static_cast<int64_t>(year) - 1981;
  else if (year >= 82)
    y = static_cast<int64_t>(year) - 81;
  else
    y = static_cast<int64_t>(year) + 19;
  // Days before each month, February's length left out.
  static constexpr int64_t kBefore[12] = {0, 31, 31, 62, 92, 123, 153, 184, 215, 245, 276, 306};
  int64_t before = 0;
  if (month >= 1 && month <= 12) before = kBefore[month - 1] + (month >= 3 ? february : 0);
  const int64_t days = 365 * y + y / 4 + before + day;
  const double hours = static_cast<double>(days * 24 + hour);
  return (hours * 3600.0 + static_cast<double>(minute) * 60.0 + static_cast<double>(second)) * 1000.0;
}

void MsecToHourMinSec(double t, uint16_t /*unit*/, int32_t& hours, int32_t& minutes, int32_t& seconds,
                      int32_t& milliseconds) {
  // Taken from the 64-bit truncation of t itself, so the milliseconds keep the sign of t.
  milliseconds = static_cast<int32_t>(Trunc64(t) % 1000);
  const int32_t s = Trunc(t / 1000.0);
  hours = s / 3600;
  minutes = (s % 3600) / 60;
  seconds = s % 60;
}

double HourMinSecToMsec(int32_t hours, int32_t minutes, int32_t seconds, uint16_t /*unit*/) {
  // In 64 bits: durations past 596 hours must not wrap.
  const int64_t s = static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
  return static_cast<double>(s) * 1000.0;
}

namespace {

// A nonsense density must not make a walk endless.
constexpr int64_t kMaxCandidates = 100000;

// From a span above `above`, only every k-th number is labelled.
struct StepRule {
  int64_t above;
  int32_t k;
};

// The rules must ascend in above, because the last one exceeded wins. Example: S 200000 with the
// hour rules exceeds 90000 and 180000, giving k 4.
template <size_t N>
int32_t LabelStep(int64_t effectiveSpan, const StepRule (&rules)[N]) {
  int32_t k = 1;
  for (const StepRule& r : rules)
    if (effectiveSpan > r.above) k = r.k;
  return k;
}

class Axis {
 public:
  Axis(Canvas& image, int32_t y, double start, double end)
      : image_(image), y_(y), start_(start), end_(end), span_(end - start), width_(image.Width()) {}

  // A walk ends at the first candidate at or beyond the end of the axis or
  // of the calendar.
  bool Ended(double t) const { return !(t < end_) || !(t < kTimeValueEnd); }
  // Only a start outside the calendar puts candidates before it.
  bool Before(double t) const { return t < start_; }
  // Example: start 0, end 1000 and width 500 put t 250 at x 125. span_ is never zero, because
  // DrawTimeTicks requires a span above 1.
  int X(double t) const { return Round((t - start_) * width_ / span_); }

  // Lengths and offsets are logical pixels, as the text's size is.
  void Tick(int x, int length) {
    image_.MoveTo(x, y_);
    image_.LineTo(x, ClipToInt(static_cast<int64_t>(y_) + image_.Scaled(length)));
  }
  void Label(int x, int dx, int dy, const std::string& text) {
    image_.TextOut(ClipToInt(static_cast<int64_t>(x) + image_.Scaled(dx)),
                   ClipToInt(static_cast<int64_t>(y_) + image_.Scaled(dy)), text);
  }
  // Where Label would write text, as left, top, right, bottom (right and
  // bottom excluded) in 64 bits.
  struct Box {
    int64_t left, top, right, bottom;
    // Boxes are half-open, so labels that only touch at an edge do not meet.
    bool Meets(const Box& o) const {
      return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
  };
  Box LabelBox(int x, int dx, int dy, const std::string& text) const {
    const int64_t left = static_cast<int64_t>(x) + image_.Scaled(dx);
    const int64_t top = static_cast<int64_t>(y_) + image_.Scaled(dy);
    return {left, top, left + image_.TextWidth(text), top + image_.TextHeight()};
  }
  // Labels of the year and month levels; a day number never covers them.
  std::vector<Box> calendarLabels;
  Canvas& image() { return image_; }

 private:
  Canvas& image_;
  int32_t y_;
  double start_, end_, span_;
  int width_;
};

// Describes one clock level for WalkClock: its step in seconds, tick length, label offsets in
// logical pixels, and an index into GraphColours.
struct ClockLevel {
  int64_t unitSeconds;
  int32_t skipped;  // the number that carries the next level's tick instead
  int32_t k;
  int tickLength;
  int dx, dy;
  int colourEntry;
  const char* unitLetter;
  bool clearOfCalendar = false;  // no label over a year or month label
};

// Days, hours, minutes and seconds: every boundary after the one holding
// the start; number(c) gives the day, hour, minute or second of second c.
template <typename Number>
void WalkClock(Axis& axis, int64_t startSecond, const ClockLevel& level, Number number) {
  // The first multiple of the unit after startSecond. Example: startSecond 3700 with unit 3600
  // gives 7200.
  int64_t c = (startSecond / level.unitSeconds + 1) * level.unitSeconds;
  bool first = true;
  for (int64_t n = 0; n < kMaxCandidates; ++n, c += level.unitSeconds) {
    const double t = static_cast<double>(c) * 1000.0;
    if (axis.Ended(t)) break;
    if (axis.Before(t)) continue;
    const int32_t v = number(c);
    // No tick is drawn for the skipped number: day 1 already carries a month tick, and hour,
    // minute and second 0 carry a tick of the level above.
    if (v == level.skipped || v % level.k != 0) continue;
    const int x = axis.X(t);
    axis.Tick(x, level.tickLength);
    axis.image().font.color = GraphColours[level.colourEntry];
    // Only the first label written gets the unit letter.
    const std::string text = first ? Decimal(v) + level.unitLetter : Decimal(v);
    // A label that would cover a calendar label is dropped but its tick stays. first stays true,
    // so the letter moves to the next label.
    if (level.clearOfCalendar) {
      const Axis::Box box = axis.LabelBox(x, level.dx, level.dy, text);
      if (std::any_of(axis.calendarLabels.begin(), axis.calendarLabels.end(),
                      [&](const Axis::Box& b) { return b.Meets(box); }))
        continue;
    }
    axis.Label(x, level.dx, level.dy, text);
    first = false;
  }
}

// Indexed by month. January is never labelled, because its boundary carries the year.
const char* const kMonthNames[13] = {"",    "",    "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

void DrawTimeTicks(Canvas& image, int32_t y, uint16_t unit, double density, double start, double end) {
  const double span = end - start;
  // The negated test also rejects a NaN span.
  if (!(span > 1.0)) {
    ui().Beep();
    return;
  }
  Axis axis(image, y, start, end);
  image.MoveTo(0, y);
  image.LineTo(image.Width(), y);

  // Example: a one-day span at density 1 gives S 86400. That is below the day and hour thresholds
  // but not below 21600, so minutes and seconds are left out, and the hour step stays 1.
  const int64_t S = Round64(static_cast<double>(Trunc64(span / 1000.0)) * density);
  // A start past the calendar gets only the baseline.
  if (start < kTimeValueEnd) {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    MsecToDateTime(start, unit, year, month, day, hour, minute, second, ms);
    const int64_t startSecond = std::clamp<int64_t>(Trunc64(start / 1000.0), 0, kLastSecond);

    // Starts at 1 January of the year after the start's year, the first year boundary after the
    // start.
    for (int64_t n = 0, yr = year + 1; n < kMaxCandidates; ++n, ++yr) {
      const double t = DateTimeToMsec(static_cast<int32_t>(yr), 1, 1, 0, 0, 0, unit);
      if (axis.Ended(t)) break;
      if (axis.Before(t)) continue;
      const int x = axis.X(t);
      image.pen.color = GraphColours[gcDawnMarker];
      axis.Tick(x, 16);
      axis.Label(x, -8, 18, Decimal(yr));
      // Recorded so the day level can avoid drawing over it.
      axis.calendarLabels.push_back(axis.LabelBox(x, -8, 18, Decimal(yr)));
    }

    if (S < 126144100) {
      static constexpr StepRule kRules[] = {{17280000, 2}, {34560000, 4}, {69210000, 6}};
      const int32_t k = LabelStep(S, kRules);
      int32_t yr = year, mo = month;
      for (int64_t n = 0; n < kMaxCandidates; ++n) {
        if (++mo > 12) {
          mo = 1;
          ++yr;
        }
        const double t = DateTimeToMsec(yr, mo, 1, 0, 0, 0, unit);
        if (axis.Ended(t)) break;
        // A January boundary already has its year tick and label.
        if (mo == 1 || axis.Before(t)) continue;
        const int x = axis.X(t);
        image.pen.color = GraphColours[gcDawnMarker];
        axis.Tick(x, 16);
        if (mo % k == 0) {
          image.font.color = GraphColours[gcDuskMarker];
          axis.Label(x, -8, 17, kMonthNames[mo]);
          axis.calendarLabels.push_back(axis.LabelBox(x, -8, 17, kMonthNames[mo]));
        }
      }
    }

    if (S < 17280000) {
      static constexpr StepRule kRules[] = {{2160000, 2}, {4320000, 4}, {8640000, 7}};
      // skipped 1: day 1 is a month boundary. The lambda turns the candidate second back into a
      // calendar day.
      const ClockLevel level{86400, 1, LabelStep(S, kRules), 10, -4, 12, gcDawnMarker, "d", true};
      WalkClock(axis, startSecond, level, [unit](int64_t c) {
        int32_t p[7] = {};
        MsecToDateTime(static_cast<double>(c) * 1000.0, unit, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
        return p[2];
      });
    }
    if (S < 720000) {
      static constexpr StepRule kRules[] = {{90000, 2}, {180000, 4}, {360000, 8}, {540000, 12}};
      const ClockLevel level{3600, 0, LabelStep(S, kRules), 7, -4, 9, gcDuskMarker, "h"};
      WalkClock(axis, startSecond, level, [](int64_t c) { return static_cast<int32_t>(c / 3600 % 24); });
    }
    if (S < 21600) {
      static constexpr StepRule kRules[] = {{1200, 2}, {2400, 5}, {4800, 10}, {10800, 15}};
      const ClockLevel level{60, 0, LabelStep(S, kRules), 4, -4, 5, gcDawnMarker, "m"};
      WalkClock(axis, startSecond, level, [](int64_t c) { return static_cast<int32_t>(c / 60 % 60); });
    }
    if (S < 240) {
      static constexpr StepRule kRules[] = {{25, 2}, {60, 5}, {120, 10}, {180, 15}};
      const ClockLevel level{1, 0, LabelStep(S, kRules), 2, -4, 3, gcDuskMarker, "s"};
      image.font.height = 6;
      WalkClock(axis, startSecond, level, [](int64_t c) { return static_cast<int32_t>(c % 60); });
    }
  }
  // Reached on every path past the span check, including a start past the calendar.
  image.font.height = 8;
}

}  // namespace qn
