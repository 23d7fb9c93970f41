// The text channel file of one value per line (or a column of it).
// Input: one byte for the slot's capacity, one for the settings (automatic
// scaling, empty lines, delimiter, column, header lines), then the file.
// Beyond not crashing: the loader stores one sample for each line the column
// reader takes, in the slot as far as it holds them, and automatic scaling
// maps the file's range onto the full raw range, in order.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNTools.h"
#include "engine/QNglobal.h"

namespace {

qn::fuzz::QuietUi quietUi;

class Counter : public qn::ProgressSink {
 public:
  void SetRange(int, int) override {}
  void SetPosition(int) override {}
  void SetText(const std::string&) override {}
};

// The file's lines as the loader splits them: LF ends a line, one CR before it
// is dropped, a last line needs no LF.
std::vector<std::string_view> Lines(std::string_view file) {
  std::vector<std::string_view> lines;
  while (!file.empty()) {
    const size_t nl = file.find('\n');
    std::string_view line = file.substr(0, nl);
    file.remove_prefix(nl == std::string_view::npos ? file.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

struct Expected {
  int64_t samples = 0;
  std::vector<int64_t> numbers;  // indexes of the samples read as numbers
  std::vector<double> values;    // and their values
  std::vector<int64_t> empties;  // indexes of the samples for empty fields
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qn::SetUi(&quietUi);
  qn::InitGlobals();
  qn::SlotPresent = {true, true, true};
  qn::AllocSamplePages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qn;
  if (size < 2) return 0;
  const int32_t capacity = data[0] & 0x80 ? kSlotCapacity : data[0];
  const bool autoScaling = data[1] & 1;
  const bool ignoreEmpty = data[1] & 2;
  const char delimiter = "\t;, "[(data[1] >> 2) & 3];
  const int32_t column = 1 + ((data[1] >> 4) & 3);
  const int32_t header = data[1] >> 6;
  const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string name = fuzz::WriteScratch("chan.txt", data + 2, size - 2);

  InitGlobals();
  SlotPresent = {true, true, true};
  SlotCapacity = capacity;
  quietUi.Clear();
  const int32_t slot = 1;
  FDRType& rec = SlotRecs[slot];
  rec.NameIn = name;
  rec.ToCreate = kToCreateText;
  rec.ColumnValue = column;
  rec.InDelimiter = delimiter;
  rec.HeaderText = header;
  rec.IgnoreEmpLine = ignoreEmpty;
  rec.AutoScaling = autoScaling ? 'Y' : 'N';
  rec.UsrCoeffA = 1;
  rec.UsrCoeffB = 0;
  rec.SampRate = 1000;
  rec.LowRng = -100;
  rec.HighRng = 100;
  SetScalingFromRange(slot);

  // A byte-order mark before the first line belongs to no line.
  const std::vector<std::string_view> lines = Lines(WithoutBom(file));
  Expected want;
  double lo = INFINITY, hi = -INFINITY;
  for (size_t k = static_cast<size_t>(header); k < lines.size(); ++k) {
    if (lines[k].empty()) continue;
    double v = 0.0;
    const int32_t code = ReadColumnReal(lines[k], column, v, delimiter);
    if (code == 0) {
      want.numbers.push_back(want.samples++);
      want.values.push_back(v);
      lo = std::fmin(lo, v);
      hi = std::fmax(hi, v);
    } else if (code == 1 && !ignoreEmpty) {
      want.empties.push_back(want.samples++);
    }
  }

  Counter progress;
  const bool failed = LoadTextChannel(slot, rec, &progress);
  if (autoScaling && lines.size() <= static_cast<size_t>(header)) {
    QN_FUZZ_CHECK(failed && quietUi.Shown("Header set too large"), "a header that takes the whole file");
    return 0;
  }
  QN_FUZZ_CHECK(!failed, "the load failed");
  const int64_t stored = static_cast<int64_t>(rec.DataCnt) - rec.CorrSmpDelay;
  const int64_t expected = std::min<int64_t>(want.samples, capacity);
  QN_FUZZ_CHECK(stored == expected, "stored %lld of %lld samples, %lld expected",
                static_cast<long long>(stored), static_cast<long long>(want.samples),
                static_cast<long long>(expected));
  QN_FUZZ_CHECK(quietUi.Shown(" Cannot load entire text file. ") == (want.samples > capacity),
                "the message about a cut file does not match");
  QN_FUZZ_CHECK(rec.EndTime == rec.StartTime + static_cast<double>(stored) * rec.SampRate, "end time %g",
                rec.EndTime);
  if (!autoScaling || !(hi > lo) || !std::isfinite(hi - lo)) return 0;
  // The range pass starts at 1e33 and -1e33: values beyond them set no end.
  lo = std::fmin(lo, 1e33);
  hi = std::fmax(hi, -1e33);

  // The file's range spans the raw range; a larger value never gets a smaller raw.
  // A span under 1e-10 is widened by one unit at each end, so its values lie inside.
  const bool exactEnds = hi - lo >= 1e-10 && std::fmax(std::fabs(lo), std::fabs(hi)) / (hi - lo) < 1e9;
  for (int64_t e : want.empties)
    if (e < stored)
      QN_FUZZ_CHECK(GetRawSample(static_cast<int32_t>(e), slot) == 0, "empty field %lld",
                    static_cast<long long>(e));
  for (size_t k = 0; k < want.numbers.size() && want.numbers[k] < stored; ++k) {
    const double v = want.values[k];
    const uint16_t raw = GetRawSample(static_cast<int32_t>(want.numbers[k]), slot);
    if (exactEnds && v == lo) QN_FUZZ_CHECK(raw == 0, "the lowest value %g got raw %u", v, raw);
    if (exactEnds && v == hi) QN_FUZZ_CHECK(raw == 65535, "the highest value %g got raw %u", v, raw);
    for (size_t j = k > 64 ? k - 64 : 0; j < k; ++j) {  // a window keeps this linear
      const uint16_t other = GetRawSample(static_cast<int32_t>(want.numbers[j]), slot);
      QN_FUZZ_CHECK(!(want.values[j] < v) || other <= raw, "%g got raw %u, the smaller %g got %u", v, raw,
                    want.values[j], other);
    }
  }
  return 0;
}
