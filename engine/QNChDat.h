#pragma once
// Channel data: processing of a slot's samples, section statistics and the
// statistics, histogram and events files.

#include <cstdint>
#include <string>

#include "engine/QNanaLib.h"

namespace qn {

// ---- Regression, section statistics and their files ------------------------

// Least-squares line y = slope * x + intercept over x_k = k * dt, k = 1..n,
// from the sums of y, y^2 and k * y. 0, or -1 when n < 2 (all three 0) or
// when the centred sums of squares give no correlation (correlation 0, slope
// and intercept still computed).
int32_t LinRegSums(int32_t n, double dt, double sumY, double sumY2, double sumKY, double& slope,
                   double& intercept, double& correlation);
// The same over the samples first..last of a slot; mean of their values.
int32_t RangeRegression(int32_t slot, int32_t first, int32_t last, double dt, double& mean, double& slope,
                        double& intercept, double& correlation);

// What the Statistics window shows of a working section.
struct SectionStatistics {
  double Min = 0.0, Max = 0.0, Mean = 0.0, StdDev = 0.0;
  double A = 0.0, B = 0.0, CC = 0.0;  // slope per second, intercept, correlation
  double dy = 0.0;                    // value at F4 minus value at F5
  double dx = 0.0;                    // seconds
  double Gradient = 0.0;
  double Increase = 0.0;                              // per cent
  double Base = 0.0;                                  // mean of the values at the F4 and F5 indices
  double IntegralToBase = 0.0, IntegralToZero = 0.0;  // value-seconds
  double Sum = 0.0, AbsSum = 0.0;
};

// Statistics of the samples from the first at or after f4 to the last at or
// before f5 (view times, ms). A section without a whole sample gives empty
// sums, and a section of no length a gradient of 0.
void ComputeStatistics(int32_t slot, double f4, double f5, SectionStatistics& out);
// What the Statistics window shows: ComputeStatistics into out and, as the
// result, the median RangeStatistics gives over the section's indices (with
// its sum and the slot's histogram state), exactly as the two give them, in
// two walks over the section instead of four.
double StatisticsWithMedian(int32_t slot, double f4, double f5, SectionStatistics& out, double& sum);

// Results of the file writers.
constexpr int32_t kExportWritten = 0;
constexpr int32_t kExportNotOpened = 1;  // CheckOutputOk's message was shown
constexpr int32_t kExportIoError = 2;    // the I/O error box was shown

// Appends one record to the statistics file, with the header first when the
// file is new, and clears CommentText once the record is written.
int32_t ExportStatistics(const std::string& fileName, double f4, double f5, double minimum, double maximum,
                         double mean, double stdDev, double median, double a, double b, double cc, double dy,
                         double dx, double gradient, double increase, double integralToBase,
                         double integralToZero, double sum, double absSum);
// The message for a statistics file that cannot be opened, with the system's
// reason on a second line when one is given.
void CheckOutputOk(const std::string& fileName, const std::string& reason = std::string());

// Histogram file modes.
constexpr int32_t kHistNewFile = 0;
constexpr int32_t kHistAppend = 1;
constexpr int32_t kHistOverwrite = 7;
// Writes one histogram block: a new file with modes 0 and 7, appended with 1.
// True when written.
bool ExportHistogram(HistCounts counts, histGramRec rec, int32_t mode, double f5, double f4);

// The header line of a result file of the temperature analysis.
extern const char* const kTempResultHeader;
// One result line of an analysed event: onset and end (view times, ms),
// duration, integral, minimum and base level, and the caption.
std::string TempResultLine(double start, double end, double integral, double eventMin, double baseLevel,
                           const std::string& caption);
// Writes that line to the result file: appended to an existing file, or
// with overwrite (or for a new file) as the whole new file after the
// header. kExportWritten, or kExportIoError once the I/O error box was shown.
int32_t ExportTempResult(const std::string& fileName, bool overwrite, const std::string& line);

// Number of runs of values above threshold between f4 and f5; with store
// and a file name, also the events file (header and one line per event).
// -1 when that file could not be written (the I/O error box, naming the file
// and the reason, was shown).
int32_t CountEvents(const std::string& fileName, bool store, int32_t slot, double f4, double f5,
                    double threshold);

}  // namespace qn
