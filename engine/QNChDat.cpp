#include "engine/QNChDat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "platform/FileNames.h"
#include "platform/FileReplacement.h"
#include "platform/NumText.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace qn {

// ---- Regression, section statistics and their files ------------------------

namespace {

// Date and time of an absolute time value, sep between them.
std::string AbsDateTimeStr(double absTime, char sep) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  MsecToDateTime(absTime, TimeUnit, year, month, day, hour, minute, second, ms);
  return DateTimeStr(day, month, year, hour, minute, second, sep);
}

// A view time as an absolute time value.
double AbsViewTime(double t) { return std::trunc(t * SampIntervalFactor) + RecordingStart; }

std::string DurationStr(double ms) {
  int32_t hours = 0, minutes = 0, seconds = 0, millis = 0;
  MsecToHourMinSec(ms, TimeUnit, hours, minutes, seconds, millis);
  return HmsMsStr(hours, minutes, seconds, millis);
}

// The number form of the statistics and events files.
std::string StatNumber(double x) { return FloatToStrFixed(x, 10, 4); }

std::string StatisticsHeader(char d) {
  std::string h = "Time(F4)";
  h += d;
  h += d;
  h += "Time(F5)";
  h += d;
  h += d;
  h += "Duration";
  for (const char* cell :
       {"Min(y)", "Max(y)", "Mean(y)", "StdDev(y)", "Median(y)", "A", "B", "CC", "dy", "dx", "Gradient",
        "Sum(y)", "Sum(abs(y))", "Raise", "Integral(F4)", "Integral(0)"}) {
    h += d;
    h += cell;
  }
  return h;
}

}  // namespace

int32_t LinRegSums(int32_t n, double dt, double sumY, double sumY2, double sumKY, double& slope,
                   double& intercept, double& correlation) {
  const double nd = n;
  const double sx = dt * nd * (nd + 1) / 2;
  const double sxx = dt * dt * nd * (nd + 1) * (2 * nd + 1) / 6;
  const double sxy = dt * sumKY;
  double meanX = 0.0, meanY = 0.0;
  if (n > 0) {
    meanX = sx / nd;
    meanY = sumY / nd;
  }
  if (n < 2) {
    slope = intercept = correlation = 0.0;
    return -1;
  }
  const double cxx = sxx - nd * meanX * meanX;
  const double cxy = sxy - nd * meanX * meanY;
  const double cyy = sumY2 - nd * meanY * meanY;
  int32_t result = 0;
  if (!(cxx * cyy > 0.0)) {
    correlation = 0.0;
    result = -1;
  } else {
    correlation = cxy / std::sqrt(cxx * cyy);
  }
  // No spread in x (an interval of 0): no slope to give.
  slope = cxx > 0.0 ? cxy / cxx : 0.0;
  intercept = meanY - slope * meanX;
  return result;
}

int32_t RangeRegression(int32_t slot, int32_t first, int32_t last, double dt, double& mean, double& slope,
                        double& intercept, double& correlation) {
  const int64_t n = WalkCount(slot, first, last);
  double sumY = 0.0, sumY2 = 0.0, sumKY = 0.0, k = 0.0;
  // Accumulators are copied into locals per chunk so they stay in registers.
  ForEachValueChunk(slot, first, last, [&](int32_t, const double* v, int32_t m) {
    double s1 = sumY, s2 = sumY2, s3 = sumKY, kk = k;
    for (int32_t j = 0; j < m; ++j) {
      kk += 1.0;
      s1 += v[j];
      s2 += v[j] * v[j];
      s3 += kk * v[j];
    }
    sumY = s1;
    sumY2 = s2;
    sumKY = s3;
    k = kk;
  });
  mean = n > 0 ? sumY / static_cast<double>(n) : 0.0;
  return LinRegSums(n > 0 ? static_cast<int32_t>(n) : 0, dt, sumY, sumY2, sumKY, slope, intercept,
                    correlation);
}

namespace {

// What one walk over a section gathers.
struct SectionWalk {
  double min = 0.0, max = 0.0;
  double sum = 0.0, absSum = 0.0, sumSq = 0.0, sumKY = 0.0;
  double k = 0.0;  // values walked so far
};

// Adds a chunk to the walk. The sum, the absolute sum, the sum of squares and
// the sum of k * value share one vector, a lane each, so that one addition
// advances all four; every lane still adds its terms one by one in index
// order. The extremes of a chunk are taken from the first sample holding
// them, as a one-by-one walk would.
template <typename Source>
[[gnu::always_inline]] inline void AddToWalk(const Source& src, int32_t m, SectionWalk& w) {
  using Bits = int64_t __attribute__((vector_size(32)));
  const Bits magnitude = {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX};
  const Quad four = {4.0, 4.0, 4.0, 4.0};
  Quad sums = {w.sum, w.absSum, w.sumSq, w.sumKY};
  Quad lo = {w.min, w.min, w.min, w.min}, hi = {w.max, w.max, w.max, w.max};
  Quad kk = {w.k + 1, w.k + 2, w.k + 3, w.k + 4};
  int32_t j = 0;
  for (; j + 4 <= m; j += 4) {
    Quad y;
    src.Load4(j, y);
    const Quad a = reinterpret_cast<Quad>(reinterpret_cast<Bits>(y) & magnitude);
    const Quad sq = y * y, ky = kk * y;
    kk += four;
    lo = y < lo ? y : lo;
    hi = y > hi ? y : hi;
    // {y, |y|, y * y, k * y} of each of the four samples in turn.
    const Quad ya02 = __builtin_shufflevector(y, a, 0, 4, 2, 6),
               ya13 = __builtin_shufflevector(y, a, 1, 5, 3, 7);
    const Quad qk02 = __builtin_shufflevector(sq, ky, 0, 4, 2, 6),
               qk13 = __builtin_shufflevector(sq, ky, 1, 5, 3, 7);
    sums += __builtin_shufflevector(ya02, qk02, 0, 1, 4, 5);
    sums += __builtin_shufflevector(ya13, qk13, 0, 1, 4, 5);
    sums += __builtin_shufflevector(ya02, qk02, 2, 3, 6, 7);
    sums += __builtin_shufflevector(ya13, qk13, 2, 3, 6, 7);
  }
  for (; j < m; ++j) {
    const double y = src.At(j);
    sums += Quad{y, std::fabs(y), y * y, kk[0] * y};
    kk[0] += 1.0;
    lo[0] = y < lo[0] ? y : lo[0];
    hi[0] = y > hi[0] ? y : hi[0];
  }
  double chunkLo = lo[0], chunkHi = hi[0];
  for (int l = 1; l < 4; ++l) {
    chunkLo = lo[l] < chunkLo ? lo[l] : chunkLo;
    chunkHi = hi[l] > chunkHi ? hi[l] : chunkHi;
  }
  if (chunkLo < w.min) {
    int32_t i = 0;
    while (!(src.At(i) == chunkLo)) ++i;
    w.min = src.At(i);
  }
  if (chunkHi > w.max) {
    int32_t i = 0;
    while (!(src.At(i) == chunkHi)) ++i;
    w.max = src.At(i);
  }
  w.sum = sums[0];
  w.absSum = sums[1];
  w.sumSq = sums[2];
  w.sumKY = sums[3];
  w.k += m;
}

__attribute__((target_clones("avx2", "default"))) void WalkValues(const double* v, int32_t m,
                                                                  SectionWalk& w) {
  AddToWalk(ValueSource{v}, m, w);
}

__attribute__((target_clones("avx2", "default"))) void WalkRaws(const uint16_t* raw, int32_t m,
                                                                const FDRType& r, SectionWalk& w) {
  AddToWalk(RawSource{raw, r}, m, w);
}

// The section's indices, its base values and the walk over it.
struct Section {
  int32_t i4 = 0, i5 = 0;
  int64_t n = 0;
  double v4 = 0.0, v5 = 0.0, base = 0.0;
  SectionWalk walk;
};

Section WalkSection(int32_t slot, double f4, double f5) {
  Section s;
  TimeRangeToIndices(s.i4, s.i5, true, f4, f5, slot);
  s.i4 = WalkStart(slot, s.i4);
  s.i5 = WalkEnd(slot, s.i5);
  int32_t err = 0;
  s.v4 = SampleValue(ReadOutIndex(slot, s.i4), slot, err);
  s.v5 = SampleValue(ReadOutIndex(slot, s.i5), slot, err);
  s.base = (s.v4 + s.v5) / 2;
  s.walk.min = s.walk.max = s.v4;
  const FDRType& r = SlotRecs[slot];
  ForEachRawOrValueChunk(
      slot, s.i4, s.i5, [&](const uint16_t* raw, int32_t m) { WalkRaws(raw, m, r, s.walk); },
      [&](const double* v, int32_t m) { WalkValues(v, m, s.walk); });
  s.n = s.i5 >= s.i4 ? static_cast<int64_t>(s.i5) - s.i4 + 1 : 0;
  return s;
}

double SectionMean(const Section& s) { return s.n > 0 ? s.walk.sum / static_cast<double>(s.n) : 0.0; }

// The figures from the section's walk and from the second walk's sums of
// squared deviations about the mean and of differences from the base.
void SetSectionResults(int32_t slot, double f4, double f5, const Section& s, const DeviationSums& dev,
                       SectionStatistics& out) {
  const FDRType& r = SlotRecs[slot];
  const SectionWalk& w = s.walk;
  const double nd = static_cast<double>(s.n);
  out.Min = w.min;
  out.Max = w.max;
  out.Sum = w.sum;
  out.AbsSum = w.absSum;
  out.Base = s.base;
  LinRegSums(static_cast<int32_t>(s.n), r.SampRate / 1000.0, w.sum, w.sumSq, w.sumKY, out.A, out.B, out.CC);
  out.Mean = SectionMean(s);
  out.StdDev = s.n > 0 ? std::sqrt(dev.squares / nd) : 0.0;
  out.IntegralToBase = dev.fromLevel * r.SampRate * SampIntervalFactor / 1000;
  out.IntegralToZero = s.n > 0 ? (nd * s.base + dev.fromLevel) * r.SampRate * SampIntervalFactor / 1000 : 0.0;
  int32_t err = 0;
  out.dy = ValueAtTime(slot, err, f4) - ValueAtTime(slot, err, f5);
  out.dx = (f5 - f4) * SampIntervalFactor / 1000;
  out.Gradient = out.dx != 0.0 ? out.dy / out.dx : 0.0;
  const double ratio = s.v4 == 0.0 ? 100000.0 : s.v5 / s.v4;
  out.Increase = ratio * 100 - 100;
}

}  // namespace

void ComputeStatistics(int32_t slot, double f4, double f5, SectionStatistics& out) {
  const Section s = WalkSection(slot, f4, f5);
  SetSectionResults(slot, f4, f5, s, Deviations(slot, s.i4, s.i5, SectionMean(s), s.base), out);
}

double StatisticsWithMedian(int32_t slot, double f4, double f5, SectionStatistics& out, double& sum) {
  const Section s = WalkSection(slot, f4, f5);
  // With two samples or more the median's range is the section, and its
  // extremes, sum and sum of squares are the walk's.
  if (s.n < 2) {
    SetSectionResults(slot, f4, f5, s, Deviations(slot, s.i4, s.i5, SectionMean(s), s.base), out);
    return RangeStatistics(slot, TimeToIndexCeil(slot, f4), TimeToIndex(slot, f5), sum);
  }
  const SectionWalk& w = s.walk;
  const bool classes = SetMedianClasses(slot, w.min, w.max);
  histGramRec& rec = HistogramRecs[slot];
  HistCounts& counts = HistogramCounts[slot];
  SetSectionResults(slot, f4, f5, s,
                    Deviations(slot, s.i4, s.i5, SectionMean(s), s.base, classes ? &rec : nullptr,
                               classes ? &counts : nullptr),
                    out);
  if (!classes) return (w.max + w.min) / 2;
  sum = 0.0;
  if (!(rec.BinSize > 0.0)) return rec.Median;
  sum = w.sum;
  HistogramResults(s.n, w.sum, w.sumSq, counts, rec);
  return rec.Median;
}

void CheckOutputOk(const std::string& fileName, const std::string& reason) {
  std::string text = BaseName(fileName) + " Invalid name or number. Output canceled.";
  if (!reason.empty()) text += "\n" + reason;
  ui().ShowMessage(text);
}

int32_t ExportStatistics(const std::string& fileName, double f4, double f5, double minimum, double maximum,
                         double mean, double stdDev, double median, double a, double b, double cc, double dy,
                         double dx, double gradient, double increase, double integralToBase,
                         double integralToZero, double sum, double absSum) {
  const char d = OutDlmt;
  const double abs4 = AbsViewTime(f4), abs5 = AbsViewTime(f5);
  std::string rec = "\r\n";
  rec += AbsDateTimeStr(abs4, d);
  rec += d;
  rec += AbsDateTimeStr(abs5, d);
  rec += d;
  if (abs5 > abs4) {
    rec += DurationStr(abs5 - abs4);
    rec += d;
  }
  const double values[16] = {
      minimum, maximum, mean,     stdDev,         median,        a, b, cc, dy, dx, gradient,
      sum,     absSum,  increase, integralToBase, integralToZero};
  for (int i = 0; i < 16; ++i) {
    if (i > 0) rec += d;
    rec += StatNumber(values[i]);
  }
  rec += d;
  rec += CommentText;

  // Appended in place to an existing file; a new one is written whole,
  // header and record, and put in its place.
  bool opened = false;
  if (const int err = AppendOrReplace(fileName, true, StatisticsHeader(d), rec, &opened)) {
    if (!opened) {
      CheckOutputOk(fileName, ErrnoText(err));
      return kExportNotOpened;
    }
    ui().IoError(fileName, ErrnoText(err));
    return kExportIoError;
  }
  CommentText.clear();
  return kExportWritten;
}

bool ExportHistogram(HistCounts counts, histGramRec rec, int32_t mode, double f5, double f4) {
  if (mode != kHistNewFile && mode != kHistAppend && mode != kHistOverwrite) return false;
  const std::string& name = rec.FileName;
  std::string text;
  text += " Begin: ";
  text += AbsDateTimeStr(AbsViewTime(f4), ' ');
  text += "      End: ";
  text += AbsDateTimeStr(AbsViewTime(f5), ' ');
  text += "      Duration [sec]: ";
  text += FloatToStrFixed((f5 - f4) * SampIntervalFactor / 1000, 15, 0);
  text += "\r\n";
  double lower = rec.MinBin;
  for (int i = 0; i < 255; ++i) {
    text += FloatToStrFixed(lower, 5, 2);
    text += " - ";
    text += FloatToStrFixed(lower + rec.BinSize, 5, 2);
    text += "  ";
    text += IntToStr(counts[i]);
    text += "\r\n";
    lower += rec.BinSize;
  }
  text += "> ";
  text += FloatToStrFixed(lower, 5, 2);
  text += "      ";
  text += IntToStr(counts[255]);
  text += "\r\n\r\n";
  text += " Mean: ";
  text += FloatToStrFixed(rec.Mean, 7, 2);
  text += "   Standard Dev.: ";
  text += FloatToStrFixed(rec.StdDev, 7, 2);
  text += "   Median: ";
  text += FloatToStrFixed(rec.Median, 7, 2);
  text += "\r\n";

  // Appended in place; a new or overwritten file is written whole and put
  // in the old one's place.
  if (const int err = AppendOrReplace(name, mode == kHistAppend, std::string(), text)) {
    ui().IoError(name, ErrnoText(err));
    return false;
  }
  return true;
}

const char* const kTempResultHeader =
    "Onset\t\tEnd\t\tDuration\tIntegral[min*deg]\tEventMin\tBaseLevel\tCaption\r\n";

std::string TempResultLine(double start, double end, double integral, double eventMin, double baseLevel,
                           const std::string& caption) {
  const double abs0 = AbsViewTime(start), abs1 = AbsViewTime(end);
  std::string line = AbsDateTimeStr(abs0, '\t');
  line += '\t';
  line += AbsDateTimeStr(abs1, '\t');
  line += '\t';
  line += DurationStr(abs1 > abs0 ? abs1 - abs0 : 0.0);
  for (const double x : {integral, eventMin, baseLevel}) {
    line += '\t';
    line += StatNumber(x);
  }
  line += '\t';
  // A caption keeps the record on its line and in its columns.
  for (const char c : caption) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  line += "\r\n";
  return line;
}

int32_t ExportTempResult(const std::string& fileName, bool overwrite, const std::string& line) {
  if (const int err = AppendOrReplace(fileName, !overwrite, kTempResultHeader, line)) {
    ui().IoError(fileName, ErrnoText(err));
    return kExportIoError;
  }
  return kExportWritten;
}

int32_t CountEvents(const std::string& fileName, bool store, int32_t slot, double f4, double f5,
                    double threshold) {
  int32_t first = 0, last = 0;
  TimeRangeToIndices(first, last, true, f4, f5, slot);
  if (first < 1) first = 1;
  first = WalkStart(slot, first);
  last = WalkEnd(slot, last);
  if (first >= last) return 0;

  // Without a chosen file there is nothing to store into.
  if (fileName.empty()) store = false;
  FileReplacement file;
  std::string text;
  if (store) {
    // The replacement refuses a file that may not be written, and keeps the
    // mode of the one it replaces.
    if (const int err = file.Open(fileName, NewFileMode())) {
      ui().IoError(fileName, ErrnoText(err));
      return -1;
    }
    text = "Onset\t\tEnd\t\tDuration\tMaxValue\r\n";
  }
  // An event runs from the sample that rose above the threshold to the last
  // one before a sample below it (or to the end of the section).
  auto addEvent = [&](int32_t onset, int32_t end, double peak) {
    const double t0 = IndexToTime(slot, onset), t1 = IndexToTime(slot, end);
    text += AbsDateTimeStr(t0 + RecordingStart, '\t');
    text += '\t';
    text += AbsDateTimeStr(t1 + RecordingStart, '\t');
    text += '\t';
    text += DurationStr(t1 - t0);
    text += '\t';
    text += StatNumber(peak);
    text += "\r\n";
  };

  int32_t count = 0, onset = 0;
  bool above = false;
  double peak = 0.0;
  ForEachValueChunk(slot, first, last, [&](int32_t i0, const double* v, int32_t m) {
    for (int32_t j = 0; j < m; ++j) {
      const double y = v[j];
      if (!above) {
        if (y > threshold) {
          ++count;
          above = true;
          onset = i0 + j;
          peak = y;
        }
      } else if (y < threshold) {
        above = false;
        if (store) addEvent(onset, i0 + j - 1, peak);
      } else if (y > peak) {
        peak = y;
      }
    }
  });
  if (!store) return count;
  if (above) addEvent(onset, last, peak);
  int err = file.Write(text);
  if (!err) err = file.Commit();
  if (err) {
    ui().IoError(fileName, ErrnoText(err));
    return -1;
  }
  return count;
}

}  // namespace qn
