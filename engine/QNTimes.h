#pragma once
// Time values: milliseconds since 31 Dec 1980 00:00:00 local time, with a
// leap year every fourth year. The calendar routines work on the whole
// seconds of a value as a signed 32-bit number, so they cover 31 Dec 1980 to
// 18 Jan 2049 03:14:07.
//
// Every routine takes the time unit of the program (TimeUnit); only
// milliseconds (1) are in use, and no other unit is known here.

#include <cstdint>

#include "platform/Canvas.h"

namespace qn {

// First time value past the calendar's range: 2^31 whole seconds.
constexpr double kTimeValueEnd = 2147483648000.0;

// Splits a time value into calendar parts. Above 1e28 (or NaN) year, month
// and day become 0 and the other parts are left alone. Other values outside
// the calendar's range are taken as its nearest end.
void MsecToDateTime(double t, uint16_t unit, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                    int32_t& minute, int32_t& second, int32_t& millisecond);

// Joins calendar parts into a time value of whole seconds. Years 82..1980
// count from 1900 and years up to 81 from 2000 (two-digit years); a month
// outside 1..12 adds nothing and the day is not checked.
double DateTimeToMsec(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                      uint16_t unit);

// Splits a duration; hours are not wrapped at 24, milliseconds are truncated.
void MsecToHourMinSec(double t, uint16_t unit, int32_t& hours, int32_t& minutes, int32_t& seconds,
                      int32_t& milliseconds);
double HourMinSecToMsec(int32_t hours, int32_t minutes, int32_t seconds, uint16_t unit);

// Day 1 is 1 January of year; day 0 is 31 December of the year before
// (year is then decremented).
void DayOfYearToMonthDay(int32_t dayOfYear, int32_t& year, int32_t& month, int32_t& day);

// Draws a time axis for start..end across the whole width of the image:
// baseline at row y, ticks below it, labels from years down to seconds as
// far as the span scaled by density allows. A span of 1 ms or less only beeps.
void DrawTimeTicks(Canvas& image, int32_t y, uint16_t unit, double density, double start, double end);

}  // namespace qn
