#include "engine/QNanaLib.h"

#include <cmath>

#include "engine/QNglobal.h"
#include "platform/Numeric.h"

namespace qn {
namespace {

// The view lines that are converted, as indices of ViewTimes / ViewIndices.
constexpr int kConvertedLines[8] = {vtF1, vtF2, vtF4, vtF5, vtF8, vtF9, vtShLeft, vtShRight};

int32_t IndexAtOrAfter(int32_t interval, double t) {
  if (interval <= 0) return 0;
  return Trunc((t + interval - 1) / interval);
}

int32_t IndexAtOrBefore(int32_t interval, double t) {
  if (interval <= 0) return 0;
  return Trunc(t / interval);
}

}  // namespace

uint16_t ValueToRaw(int32_t slot, double x, bool& inRange) {
  const FDRType& rec = SlotRecs[slot];
  double r = 0.0;
  if (rec.CoeffA != 0.0) r = RoundEven((x + rec.yOffset - rec.CoeffB) / rec.CoeffA);
  if (std::isnan(r)) {
    inRange = false;
    return 0;
  }
  if (inRange && !(r >= 0.0 && r <= 65535.0)) inRange = false;
  return RoundToRaw(r);
}

double CalibrateRaw(uint16_t raw, int32_t slot) {
  const FDRType& rec = SlotRecs[slot];
  const double r = raw;
  double v = r;
  if (rec.KindEqu == 'A' || rec.KindEqu == 'D' || rec.KindEqu == 'M')
    v = rec.CoeffA * r + rec.CoeffC * r * r + rec.CoeffB;
  return v - rec.yOffset;
}

int32_t TimeToIndex(int32_t slot, double t) { return IndexAtOrBefore(SlotRecs[slot].SampRate, t); }

int32_t TimeToIndexRound(int32_t slot, double t) {
  const int32_t interval = SlotRecs[slot].SampRate;
  if (interval <= 0) return 0;
  return Round(t / interval);
}

int32_t TimeToIndexCeil(int32_t slot, double t) { return IndexAtOrAfter(SlotRecs[slot].SampRate, t); }

double IndexToTime(int32_t slot, int32_t i) {
  const int64_t ticks = static_cast<int64_t>(i) * SlotRecs[slot].SampRate;
  return RoundEven(static_cast<double>(ticks) * SampIntervalFactor);
}

void TimeRangeToIndices(int32_t& first, int32_t& second, bool roundUp, double t1, double t2, int32_t slot) {
  const int32_t interval = SlotRecs[slot].SampRate;
  first = roundUp ? IndexAtOrAfter(interval, t1) : IndexAtOrBefore(interval, t1);
  second = IndexAtOrBefore(interval, t2);
}

void ViewTimesToIndices(int32_t slot, bool roundUp) {
  const int32_t interval = SlotRecs[slot].SampRate;
  for (int k : kConvertedLines) {
    const bool leftOfPair = k == vtF4 || k == vtF8;
    ViewIndices[k] = roundUp && leftOfPair ? IndexAtOrAfter(interval, ViewTimes[k])
                                           : IndexAtOrBefore(interval, ViewTimes[k]);
  }
}

void IndicesToViewTimes(int32_t slot) {
  const int64_t interval = SlotRecs[slot].SampRate;
  for (int k : kConvertedLines) ViewTimes[k] = static_cast<double>(ViewIndices[k] * interval);
}

void ViewTimesToPixels(int32_t width, double tStart, double tEnd) {
  const double span = tEnd - tStart;
  if (!(span > 0.0)) return;
  const double scale = width / span;
  for (int j = 0; j < 8; ++j) ViewPixels[j] = Round((ViewTimes[kConvertedLines[j]] - tStart) * scale);
}

}  // namespace qn
