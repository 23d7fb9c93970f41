// Text channel files: scaling, the two passes, messages and limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNTextLoad.h"
#include "engine/QNTools.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;
using test::TempDir;

// Collects only the texts a load reports as progress; range and position are ignored.
class Texts : public ProgressSink {
 public:
  void SetRange(int, int) override {}
  void SetPosition(int) override {}
  void SetText(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

struct TextLoader {
  StoreFixture store;
  ScriptedUi ui;
  TempDir dir;

  // A text slot as the dialog leaves it before Start loads it.
  FDRType& Slot(int slot, const std::string& content) {
    // Every slot of one TextLoader uses the same file, chan.txt, overwritten on each call.
    dir.Write("chan.txt", content);
    FDRType& r = SlotRecs[slot];
    r.NameIn = dir.File("chan.txt");
    r.ToCreate = kToCreateText;
    // Column 1, TAB as delimiter and user factor 1 with addend 0, so that without scaling a value
    // loads as its own raw sample.
    r.ColumnValue = 1;
    r.InDelimiter = '\t';
    r.UsrCoeffA = 1;
    r.UsrCoeffB = 0;
    r.SampRate = 1000;
    r.StartTime = 31622400000.0;
    return r;
  }
  // Yields only the loaded samples, from CorrSmpDelay up to DataCnt, leaving out the delay in
  // front.
  std::vector<uint16_t> Stored(int slot) {
    const FDRType& r = SlotRecs[slot];
    std::vector<uint16_t> v;
    for (int i = r.CorrSmpDelay; i < r.DataCnt; ++i) v.push_back(GetRawSample(i, slot));
    return v;
  }
};

// One text case: the slot's settings as the dialog sets them, the raw samples expected, and the
// range the load must leave in LowRng and HighRng.
struct TextCase {
  const char* name;
  std::string content;
  // 'Y' lets the load take the range from the values; any other value uses low and high.
  char auto_ = 'Y';
  char delimiter = '\t';
  int32_t column = 1;
  int32_t header = 0;
  bool ignoreEmpty = false;
  double usrA = 1, usrB = 0;
  double low = 0, high = 65535;  // the dialog's range, used without automatic scaling
  std::vector<uint16_t> raw;
  double lowRng, highRng;
};

TEST(TextChannel, FileShapes) {
  // With automatic scaling, the range runs from the lowest to the highest value and the gain is
  // span / 65535: with 0, 1 and 4, the value 1 gives 65535 / 4 = 16383.75, rounded to 16384. Equal
  // values widen to value ± 0.5, all zeros to -1..1, and no value at all to -10..10. Five in
  // 4.5..5.5 gives 32767.5, rounded to the even 32768. A negative constant makes the range run
  // from -4.5 down to -5.5.
  const TextCase cases[] = {
      {.name = "LF lines", .content = "0\n1\n4\n", .raw = {0, 16384, 65535}, .lowRng = 0, .highRng = 4},
      {.name = "CR LF with empty lines",
       .content = "0\r\n\r\n1\r\n\r\n\r\n4\r\n",
       .raw = {0, 16384, 65535},
       .lowRng = 0,
       .highRng = 4},
      {.name = "last line without line end",
       .content = "0\n1\n4",
       .raw = {0, 16384, 65535},
       .lowRng = 0,
       .highRng = 4},
      {.name = "comma as decimal point with TAB",
       .content = "a\t10\na\t12,5\r\na\t20\n",
       .column = 2,
       .raw = {0, 16384, 65535},
       .lowRng = 10,
       .highRng = 20},
      {.name = "missing column with blank separator is no value",
       .content = "1   5\n2\n3 7\n",
       .delimiter = ' ',
       .column = 2,
       .raw = {0, 0, 65535},
       .lowRng = 5,
       .highRng = 7},
      {.name = "lines without value skipped",
       .content = "1   5\n2\n3 7\nx\n",
       .delimiter = ' ',
       .column = 2,
       .ignoreEmpty = true,
       .raw = {0, 65535},
       .lowRng = 5,
       .highRng = 7},
      {.name = "header lines skipped",
       .content = "Temp\n99\n0\n4\n",
       .header = 2,
       .raw = {0, 65535},
       .lowRng = 0,
       .highRng = 4},
      {.name = "header lines beyond the file, no scaling",
       .content = "h1\r\nh2\r\nh3\r\n",
       .auto_ = 'N',
       .header = 5,
       .raw = {},
       .lowRng = 0,
       .highRng = 65535},
      {.name = "all values equal",
       .content = "5\n5\n5\n",
       .raw = {32768, 32768, 32768},
       .lowRng = 4.5,
       .highRng = 5.5},
      {.name = "all values 0", .content = "0\n0\n", .raw = {32768, 32768}, .lowRng = -1, .highRng = 1},
      {.name = "negative constant: the gain turns negative",
       .content = "-5\n-5\n",
       .raw = {32768, 32768},
       .lowRng = -4.5,
       .highRng = -5.5},
      {.name = "no value at all", .content = "x\n\ny\n", .raw = {0, 0}, .lowRng = -10, .highRng = 10},
      {.name = "blank-only line is a line without value",
       .content = "2\n   \n6\n",
       .raw = {0, 0, 65535},
       .lowRng = 2,
       .highRng = 6},
      {.name = "halves round to even, no scaling",
       .content = "2.5\n3.5\n-7\n70000\n",
       .auto_ = 'N',
       .raw = {2, 4, 0, 65535},
       .lowRng = 0,
       .highRng = 65535},
      {.name = "user factor 2 clamps",
       .content = "100\n20000\n40000\n",
       .auto_ = 'N',
       .usrA = 2,
       .usrB = 1,
       .raw = {201, 40001, 65535},
       .lowRng = 0,
       .highRng = 65535},
      {.name = "dialog range without scaling",
       .content = "-20\n0\n\n45,535\n",
       .auto_ = 'N',
       .low = -20,
       .high = 45.535,
       .raw = {0, 20000, 65535},
       .lowRng = -20,
       .highRng = 45.535},
  };
  // Empty lines are skipped in every case here. A blank-only line, a missing column with a blank
  // delimiter, or text without a number is a line without value, stored as raw 0 unless
  // IgnoreEmpLine drops it. Without scaling, values round half to even and clamp to 0..65535 after
  // the user factor: 2 * 40000 + 1 clamps to 65535.
  for (const auto& c : cases) {
    TextLoader t;
    FDRType& r = t.Slot(1, c.content);
    r.AutoScaling = c.auto_;
    r.InDelimiter = c.delimiter;
    r.ColumnValue = c.column;
    r.HeaderText = c.header;
    r.IgnoreEmpLine = c.ignoreEmpty;
    r.UsrCoeffA = c.usrA;
    r.UsrCoeffB = c.usrB;
    r.LowRng = c.low;
    r.HighRng = c.high;
    // A delay of 3 in front: DataCnt must be 3 plus the sample count, while EndTime counts only
    // the samples.
    r.CorrSmpDelay = 3;
    // A stale comment in the slot, which a text load is expected to clear.
    BinComment1[1] = "old";
    // Scaling from the dialog range is set first, and with 'N' the load keeps it: -20..45.535
    // gives 0.001 per step, so 0 loads as 20000.
    SetScalingFromRange(1);
    ASSERT_FALSE(LoadTextChannel(1, r)) << c.name;
    EXPECT_EQ(r.DataCnt, 3 + static_cast<int32_t>(c.raw.size())) << c.name;
    EXPECT_EQ(r.EndTime, r.StartTime + c.raw.size() * 1000.0) << c.name;
    EXPECT_EQ(t.Stored(1), c.raw) << c.name;
    EXPECT_DOUBLE_EQ(r.LowRng, c.lowRng) << c.name;
    EXPECT_DOUBLE_EQ(r.HighRng, c.highRng) << c.name;
    // KindEqu is expected to be 'M' after automatic scaling and 'A' otherwise.
    EXPECT_EQ(r.KindEqu, c.auto_ == 'Y' ? 'M' : 'A') << c.name;
    EXPECT_EQ(BinComment1[1], "") << c.name;
    EXPECT_TRUE(t.ui.Calls().empty()) << c.name;
  }
}

// A fixture file of tests/support/fixtures, byte for byte.
std::string Fixture(const char* name) {
  // The path is built from this source file's location, so the fixtures are found wherever the
  // tests run from.
  const auto path =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "support" / "fixtures" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr double kNoValue = -1e300;  // a line without value: the slot's LowRng

struct SpreadsheetCase {
  const char* name;
  const char* fixture;
  int32_t header;
  int32_t column;
  char delimiter;
  char autoScaling;
  bool ignoreEmpty;
  std::vector<double> values;  // kNoValue where the line has none
};

// Loads content as a slot of the case and checks every sample against its
// value, within half a raw step; gives the raw samples.
std::vector<uint16_t> LoadSpreadsheet(const SpreadsheetCase& c, const std::string& content) {
  TextLoader t;
  FDRType& r = t.Slot(0, content);
  r.HeaderText = c.header;
  r.ColumnValue = c.column;
  r.InDelimiter = c.delimiter;
  r.AutoScaling = c.autoScaling;
  r.IgnoreEmpLine = c.ignoreEmpty;
  r.LowRng = 0;  // without automatic scaling: 0.001 a raw step
  r.HighRng = 65.535;
  SetScalingFromRange(0);
  EXPECT_FALSE(LoadTextChannel(0, r));
  EXPECT_TRUE(t.ui.Calls().empty()) << "no question, no message";
  const std::vector<uint16_t> raws = t.Stored(0);
  EXPECT_EQ(raws.size(), c.values.size());
  for (size_t i = 0; i < raws.size() && i < c.values.size(); ++i) {
    int32_t err = 0;
    // A line without value loads as raw 0, which shows as the slot's LowRng.
    const double want = c.values[i] == kNoValue ? r.LowRng : c.values[i];
    // The tolerance is half a raw step, the rounding error of one sample, with a little slack for
    // floating point.
    EXPECT_NEAR(SampleValue(static_cast<int32_t>(i), 0, err), want, r.CoeffA / 2 * 1.000001)
        << "sample " << i;
  }
  return raws;
}

TEST(TextChannel, CsvUtf8FromASpreadsheetLoadsItsFirstLine) {
  // A spreadsheet's "CSV UTF-8" begins with a byte-order mark. It made the
  // first line one without value: sample 0 loaded as the lowest value (35.5
  // as 30), or with "Ignore empty lines" was dropped and moved the series.
  const double x = kNoValue;
  const SpreadsheetCase cases[] = {
      {"values, automatic",
       "csv_utf8_bom_first_value.csv",
       0,
       1,
       ';',
       'Y',
       false,
       {35.5, 36.25, 37, 30, 38.75}},
      {"values, ignore", "csv_utf8_bom_first_value.csv", 0, 1, ';', 'Y', true, {35.5, 36.25, 37, 30, 38.75}},
      {"values, fixed range",
       "csv_utf8_bom_first_value.csv",
       0,
       1,
       ';',
       'N',
       false,
       {35.5, 36.25, 37, 30, 38.75}},
      {"values, fixed range, ignore",
       "csv_utf8_bom_first_value.csv",
       0,
       1,
       ';',
       'N',
       true,
       {35.5, 36.25, 37, 30, 38.75}},
      {"values, TAB delimiter",
       "csv_utf8_bom_first_value.csv",
       0,
       1,
       '\t',
       'Y',
       false,
       {35.5, 36.25, 37, 30, 38.75}},
      {"values, blank delimiter",
       "csv_utf8_bom_first_value.csv",
       0,
       1,
       ' ',
       'N',
       false,
       {35.5, 36.25, 37, 30, 38.75}},
      {"values, one header line",
       "csv_utf8_bom_first_value.csv",
       1,
       1,
       ';',
       'Y',
       false,
       {36.25, 37, 30, 38.75}},
      {"header line, automatic",
       "csv_utf8_bom_header_decimal_comma.csv",
       1,
       3,
       ';',
       'Y',
       false,
       {35.5, 35.6, 35.8, x, 36.1}},
      {"header line, ignore",
       "csv_utf8_bom_header_decimal_comma.csv",
       1,
       3,
       ';',
       'Y',
       true,
       {35.5, 35.6, 35.8, 36.1}},
      {"header line, fixed range",
       "csv_utf8_bom_header_decimal_comma.csv",
       1,
       3,
       ';',
       'N',
       false,
       {35.5, 35.6, 35.8, x, 36.1}},
      {"header line, fixed range, ignore",
       "csv_utf8_bom_header_decimal_comma.csv",
       1,
       3,
       ';',
       'N',
       true,
       {35.5, 35.6, 35.8, 36.1}},
      {"header line counted as data",
       "csv_utf8_bom_header_decimal_comma.csv",
       0,
       3,
       ';',
       'N',
       false,
       {x, 35.5, 35.6, 35.8, x, 36.1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Fixture(c.fixture);
    // The fixture must start with the mark, or the case would not test the mark at all.
    ASSERT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<uint16_t> raws = LoadSpreadsheet(c, file);
    // The same content with the first three bytes dropped must give the same raws, so the mark is
    // passed over without shifting a line.
    EXPECT_EQ(raws, LoadSpreadsheet(c, file.substr(3))) << "as the same file without the mark";
  }
}

TEST(TextChannel, TabDelimitedEmptyCellsKeepTheirColumn) {
  // A spreadsheet's "Text (Tab delimited)" writes an empty cell as nothing
  // between two TABs. An empty first cell moved the row's values one column
  // to the left (column 3 read the 91 of column 4); an empty last cell made
  // the row one "with fewer columns", asked about and dropped, so every later
  // sample came one interval early.
  const double x = kNoValue;
  const SpreadsheetCase cases[] = {
      {"column 2",
       "tab_delimited_empty_cells.txt",
       1,
       2,
       '\t',
       'Y',
       false,
       {12.7, 12.8, x, 12.9, 13.0, 13.1}},
      {"column 3",
       "tab_delimited_empty_cells.txt",
       1,
       3,
       '\t',
       'Y',
       false,
       {38.1, 38.0, 37.9, 37.8, x, 37.6}},
      {"column 4", "tab_delimited_empty_cells.txt", 1, 4, '\t', 'Y', false, {92, 91, 90, x, x, 88}},
      {"column 2, fixed range",
       "tab_delimited_empty_cells.txt",
       1,
       2,
       '\t',
       'N',
       false,
       {12.7, 12.8, x, 12.9, 13.0, 13.1}},
      {"column 4, ignore", "tab_delimited_empty_cells.txt", 1, 4, '\t', 'Y', true, {92, 91, 90, 88}},
      {"column 3, ignore",
       "tab_delimited_empty_cells.txt",
       1,
       3,
       '\t',
       'N',
       true,
       {38.1, 38.0, 37.9, 37.8, 37.6}},
      {"column 3, blank delimiter",
       "tab_delimited_empty_cells.txt",
       1,
       3,
       ' ',
       'Y',
       false,
       {38.1, 38.0, 37.9, 37.8, x, 37.6}},
      {"column 4, blank delimiter",
       "tab_delimited_empty_cells.txt",
       1,
       4,
       ' ',
       'Y',
       false,
       {92, 91, 90, x, x, 88}},
  };
  const std::string file = Fixture("tab_delimited_empty_cells.txt");
  std::string semicolons = file;
  // The same gaps with ';' between the cells must load alike, a second check that an empty cell
  // keeps its column.
  std::replace(semicolons.begin(), semicolons.end(), '\t', ';');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint16_t> raws = LoadSpreadsheet(c, file);
    SpreadsheetCase same = c;
    same.delimiter = ';';
    EXPECT_EQ(raws, LoadSpreadsheet(same, semicolons)) << "as the same gaps with \";\"";
  }
}

TEST(TextChannel, AutomaticScalingSetsTheCalibration) {
  TextLoader t;
  FDRType& r = t.Slot(0, "0\n1\n4\n");
  r.AutoScaling = 'Y';
  // A y offset set before the load is expected to be reset to 0 by automatic scaling.
  r.yOffset = 3;
  ASSERT_FALSE(LoadTextChannel(0, r));
  EXPECT_DOUBLE_EQ(r.CoeffA, 4.0 / 65535);
  EXPECT_EQ(r.CoeffB, 0.0);
  EXPECT_EQ(r.Min, 0.0);
  EXPECT_EQ(r.Max, 4.0);
  EXPECT_EQ(r.yOffset, 0.0);
  int32_t err = 0;
  // Raw 65535 shows as 0 + 4 / 65535 * 65535 = 4.
  EXPECT_DOUBLE_EQ(SampleValue(2, 0, err), 4.0);
}

TEST(TextChannel, LargeValuesKeepTheLowestAndEmptyLinesAtRawZero) {
  // Values of 1e16 and more with a span of far less: a reciprocal gain and an
  // addend of that size each round, and their sum left raw 128 where 0 belongs.
  struct Case {
    const char* name;
    std::string content;
    std::vector<uint16_t> raws;
  } cases[] = {
      {"near 1.1e25, empty line first",
       "x\n11111111111111881111111111\n11111111111111111888888110\n",
       {0, 65535, 0}},
      {"near 2.2e16", "x\n22222222222222224\n22222222222222232\n", {0, 0, 65535}},
      {"ordinary values", "x\n0\n1\n4\n", {0, 0, 16384, 65535}},
  };
  // In the 2.2e16 case the two values differ by 8, far less than their size, yet they must map to
  // the two ends of the raw range; near 1.1e25 the larger value comes first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextLoader t;
    FDRType& r = t.Slot(0, c.content);
    r.AutoScaling = 'Y';
    ASSERT_FALSE(LoadTextChannel(0, r));
    const std::vector<uint16_t> raws = t.Stored(0);
    ASSERT_EQ(raws.size(), c.raws.size());
    EXPECT_EQ(raws.front(), 0) << "the line without a value";
    for (size_t i = 1; i < raws.size(); ++i) EXPECT_EQ(raws[i], c.raws[i]) << i;
  }
}

// Raw 0 shows 0 and raw 65535 shows 65535.
FDRType RawCalibration() {
  FDRType r;
  r.LowRng = 0, r.HighRng = 65535, r.CoeffA = 1, r.CoeffB = 0, r.CoeffC = 0;
  r.Min = 0, r.Max = 65535, r.yOffset = 0;
  return r;
}

TEST(TextChannel, RangeNearTheLargestDouble) {
  // A span beyond the largest double has no usable gain: the file is refused
  // rather than loaded as zeros.
  struct Case {
    const char* name;
    std::string content;
    char autoScaling;
    double low, high;          // the dialog's range without automatic scaling
    std::vector<double> kept;  // empty: refused
  } cases[] = {
      {"automatic, both ends near the limit", "5\n1.7e308\n-1.7e308\n-2\n", 'Y', 0, 0, {}},
      {"automatic, all at the limit: the range starts at 1e33",
       "1.7e308\n1.7e308\n",
       'Y',
       0,
       0,
       {1.7e308, 1.7e308}},
      {"dialog range beyond the largest span", "5\n-2\n", 'N', -1.7e308, 1.7e308, {}},
      {"automatic, the top near the limit loads", "5\n1.79e308\n0\n", 'Y', 0, 0, {5, 1.79e308, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextLoader t;
    FDRType& r = t.Slot(0, c.content);
    r.AutoScaling = c.autoScaling;
    r.LowRng = c.low;
    r.HighRng = c.high;
    SetScalingFromRange(0);
    // DataCnt is set to 55 to show that a refused load leaves it alone.
    r.DataCnt = 55;
    if (c.kept.empty()) {
      // The record is copied after SetScalingFromRange, so the calibration that a refusal restores
      // can be compared.
      const FDRType before = r;
      EXPECT_TRUE(LoadTextChannel(0, r));
      EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Range of values too large"});
      EXPECT_EQ(r.DataCnt, 55);
      // The refused range leaves no infinite gain behind: the calibration the
      // slot had, or raw values where that one had none either.
      const bool hadGain = std::isfinite(before.CoeffA);
      const FDRType& want = hadGain ? before : RawCalibration();
      EXPECT_EQ(r.CoeffA, want.CoeffA);
      EXPECT_EQ(r.CoeffB, want.CoeffB);
      EXPECT_EQ(r.CoeffC, want.CoeffC);
      EXPECT_EQ(r.LowRng, want.LowRng);
      EXPECT_EQ(r.HighRng, want.HighRng);
      EXPECT_EQ(r.Min, want.Min);
      EXPECT_EQ(r.Max, want.Max);
      EXPECT_EQ(r.yOffset, want.yOffset);
      EXPECT_EQ(r.KindEqu, before.KindEqu);
      continue;
    }
    ASSERT_FALSE(LoadTextChannel(0, r));
    EXPECT_TRUE(t.ui.Messages().empty());
    // Each accepted value must come back within half a raw step, even 1.79e308 at the top.
    ASSERT_EQ(r.DataCnt, static_cast<int32_t>(c.kept.size()));
    for (int32_t i = 0; i < r.DataCnt; ++i) {
      int32_t err = 0;
      EXPECT_NEAR(SampleValue(i, 0, err), c.kept[i], r.CoeffA / 2 * 1.000001) << i;
    }
  }
}

TEST(TextChannel, HeaderSetTooLarge) {
  TextLoader t;
  FDRType& r = t.Slot(2, "h1\r\nh2\r\nh3\r\n");
  r.AutoScaling = 'Y';
  r.HeaderText = 3;
  r.DataCnt = 55;
  // With automatic scaling, header lines covering all three lines of the file fail with a message
  // and keep DataCnt; without scaling, a header beyond the file loads no samples instead, as
  // FileShapes shows.
  EXPECT_TRUE(LoadTextChannel(2, r));
  EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{"Header set too large"});
  EXPECT_EQ(r.DataCnt, 55);
}

struct ColumnCase {
  const char* name;
  char autoScaling;
  int answer;
  // The question text is checked per branch, as the two scaling paths ask it with texts that are
  // not alike.
  const char* question;
  bool failed;
};

TEST(TextChannel, FewerColumnsAskOnce) {
  const ColumnCase cases[] = {
      {"scaling, go on", 'Y', mrYes, " Probably wrong column, header,.. . Continue anyway?", false},
      {"scaling, stop", 'Y', mrNo, " Probably wrong column, header,.. . Continue anyway?", true},
      {"no scaling, go on", 'N', mrYes, " Propably wrong column, header,.. . Continue anyway?", false},
      {"no scaling, stop", 'N', mrNo, " Propably wrong column, header,.. . Continue anyway?", true},
  };
  for (const auto& c : cases) {
    TextLoader t;
    FDRType& r = t.Slot(0, "1;5\n2\n3;6\n4\n5;9\n");
    r.AutoScaling = c.autoScaling;
    r.InDelimiter = ';';
    r.ColumnValue = 2;
    r.LowRng = 0;
    r.HighRng = 65535;
    SetScalingFromRange(0);
    t.ui.Answer(c.answer);
    EXPECT_EQ(LoadTextChannel(0, r), c.failed) << c.name;
    ASSERT_EQ(t.ui.Count("dlg"), 1u) << c.name;
    EXPECT_EQ(t.ui.Calls()[0].text, c.question) << c.name;
    if (!c.failed) {
      const std::vector<uint16_t> expected =
          c.autoScaling == 'Y' ? std::vector<uint16_t>{0, 16384, 65535} : std::vector<uint16_t>{5, 6, 9};
      EXPECT_EQ(t.Stored(0), expected) << c.name << ": such lines are skipped";
    }
  }
}

TEST(TextChannel, BinaryLookingFileAsksFirst) {
  for (int answer : {mrCancel, mrOk}) {
    TextLoader t;
    std::string content(3000, '\x01');
    for (int k = 0; k < 3000; k += 3) content.replace(k, 3, "7\r\n");
    content[1500] = '\xF0';
    FDRType& r = t.Slot(0, content);
    r.AutoScaling = 'N';
    r.LowRng = 0;
    r.HighRng = 65535;
    SetScalingFromRange(0);
    t.ui.Answer(answer);
    EXPECT_EQ(LoadTextChannel(0, r), answer == mrCancel);
    ASSERT_EQ(t.ui.Count("dlg"), 1u);
    EXPECT_EQ(t.ui.Calls()[0].text, "chan.txt is prob. not a text file. Yet continue?");
    if (answer == mrOk) {
      EXPECT_EQ(r.DataCnt, 1000) << "the line with the odd byte stands for LowRng";
    }
  }
}

TEST(TextChannel, AbsentAndMissingFiles) {
  TextLoader t;
  FDRType& r = t.Slot(1, "1\n");
  // An absent slot loads nothing and asks nothing; a present one with a missing file fails, is
  // marked absent and shows the open message.
  SlotPresent[1] = false;
  EXPECT_FALSE(LoadTextChannel(1, r));
  EXPECT_TRUE(t.ui.Calls().empty());

  SlotPresent[1] = true;
  r.NameIn = t.dir.File("none.txt");
  EXPECT_TRUE(LoadTextChannel(1, r));
  EXPECT_FALSE(SlotPresent[1]);
  EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{"   Can't open : " + r.NameIn});
}

TEST(TextChannel, ProgressEvery4096Values) {
  TextLoader t;
  std::string content;
  // Alternating "\n2\n" and "1\n" gives 9000 values, the empty lines not counted.
  for (int k = 0; k < 9000; ++k) content += (k % 2 ? "1\n" : "\n2\n");
  FDRType& r = t.Slot(0, content);
  r.AutoScaling = 'Y';
  Texts progress;
  ASSERT_FALSE(LoadTextChannel(0, r, &progress));
  EXPECT_EQ(r.DataCnt, 9000);
  // The first text is 15 blanks, then one text per value whose index is a multiple of 4096: 0,
  // 4096 and 8192 below 9000.
  EXPECT_EQ(progress.texts, (std::vector<std::string>{std::string(15, ' '), "0", "4096", "8192"}));
}

struct CapacityCase {
  const char* name;
  std::string content;
  bool ignoreEmpty;
  bool message;
};

TEST(TextChannel, LimitMessageOnlyWhenValuesRemain) {
  // With SlotCapacity 5 the message appears only if a sixth loadable line follows: a value, or a
  // line without value, but not empty lines, and not lines without value when IgnoreEmpLine skips
  // them.
  const CapacityCase cases[] = {
      {"one value more", "1\n2\n3\n4\n5\n6\n", false, true},
      {"exactly full", "1\n2\n3\n4\n5\n", false, false},
      {"only empty lines remain", "1\n2\n3\n4\n5\n\r\n\n", false, false},
      {"a line without value counts", "1\n2\n3\n4\n5\nx\n", false, true},
      {"unless such lines are skipped", "1\n2\n3\n4\n5\nx\n", true, false},
  };
  for (const auto& c : cases) {
    TextLoader t;
    SlotCapacity = 5;
    FDRType& r = t.Slot(2, c.content);
    r.AutoScaling = 'N';
    r.IgnoreEmpLine = c.ignoreEmpty;
    r.LowRng = 0;
    r.HighRng = 65535;
    SetScalingFromRange(2);
    ASSERT_FALSE(LoadTextChannel(2, r)) << c.name;
    EXPECT_EQ(r.DataCnt, 5) << c.name;
    EXPECT_EQ(t.Stored(2), (std::vector<uint16_t>{1, 2, 3, 4, 5})) << c.name;
    EXPECT_EQ(t.ui.Messages(), c.message ? std::vector<std::string>{" Cannot load entire text file. "}
                                         : std::vector<std::string>{})
        << c.name;
  }
}

TEST(TextChannel, MissingPageStopsWithTheLimitMessage) {
  TextLoader t;
  delete[] SamplePages[2 * kSlotCount + 0];  // slot 0, positions 32768 .. 49151
  SamplePages[2 * kSlotCount + 0] = nullptr;
  // A marker at the start of slot 0's next page shows whether anything was written past the gap.
  SamplePages[3 * kSlotCount + 0][0] = 4321;
  std::string content;
  for (int k = 0; k < 40000; ++k) content += "3\n";
  FDRType& r = t.Slot(0, content);
  r.AutoScaling = 'N';
  r.LowRng = 0;
  r.HighRng = 65535;
  SetScalingFromRange(0);
  ASSERT_FALSE(LoadTextChannel(0, r));
  // The load stops at the missing page, 32768 samples in, and reports it like a full slot.
  EXPECT_EQ(r.DataCnt, 32768);
  EXPECT_EQ(GetRawSample(32767, 0), 3);
  EXPECT_EQ(SamplePages[3 * kSlotCount + 0][0], 4321);
  EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Cannot load entire text file. "});
}

// Large enough to be read in several blocks and parsed in many parts.
struct BigFile {
  std::string content;
  std::vector<uint16_t> raw;  // the samples it must load, gain 1 and offset 0
};

BigFile MakeBigFile(size_t fewerColumnsAt) {
  BigFile f;
  // Rows rotate through four forms: CR LF, a decimal comma, an empty line before, and blanks with
  // a fraction and an empty line after. The content grows to 19 MiB.
  for (size_t k = 0; f.content.size() < (19u << 20); ++k) {
    // 7919 * k modulo 65536 spreads the values over the whole raw range.
    const uint16_t v = static_cast<uint16_t>((k * 7919) % 65536);
    // One line without the ';' column, placed before row fewerColumnsAt, raises the question once;
    // size_t(-1) places none.
    if (k == fewerColumnsAt) f.content += "no columns here\r\n";
    switch (k % 4) {
      case 0: f.content += "a;" + std::to_string(v) + "\r\n"; break;
      case 1: f.content += "b;" + std::to_string(v) + ",0\n"; break;
      case 2: f.content += "\r\nc;" + std::to_string(v) + "\n"; break;
      default: f.content += "d;  " + std::to_string(v) + ".25\n\n"; break;
    }
    f.raw.push_back(v);  // .25 rounds down
  }
  return f;
}

TEST(TextChannel, LargeFileLoadsInLineOrder) {
  TextLoader t;
  const BigFile big = MakeBigFile(1500000);
  ASSERT_GT(big.raw.size(), 1500000u);
  FDRType& r = t.Slot(1, big.content);
  r.AutoScaling = 'N';
  r.InDelimiter = ';';
  r.ColumnValue = 2;
  r.LowRng = 0;
  r.HighRng = 65535;
  SetScalingFromRange(1);
  // Yes to the single question about the line without the column.
  t.ui.Answer(mrYes);
  Texts progress;
  ASSERT_FALSE(LoadTextChannel(1, r, &progress));
  EXPECT_EQ(t.ui.Count("dlg"), 1u);
  EXPECT_EQ(r.DataCnt, static_cast<int32_t>(big.raw.size()));
  EXPECT_TRUE(t.Stored(1) == big.raw) << "samples out of order or missing";
  // One blank text comes first, then one per multiple of 4096 below the count, (n - 1) / 4096 + 1
  // of them; the last text is the largest such multiple.
  ASSERT_EQ(progress.texts.size(), 1 + (big.raw.size() - 1) / 4096 + 1);
  EXPECT_EQ(progress.texts.back(), std::to_string((big.raw.size() - 1) / 4096 * 4096));
}

TEST(TextChannel, LargeFileRangeAcrossParts) {
  TextLoader t;
  BigFile big = MakeBigFile(size_t(-1));
  // -3 goes at the very end and 70000 after the first line end past the middle, so the two
  // extremes lie in different parts of the file and the range must join them.
  big.content += "e;-3\n";
  big.content.insert(big.content.find('\n', big.content.size() / 2) + 1, "f;70000\n");
  FDRType& r = t.Slot(0, big.content);
  r.AutoScaling = 'Y';
  r.InDelimiter = ';';
  r.ColumnValue = 2;
  ASSERT_FALSE(LoadTextChannel(0, r));
  EXPECT_EQ(r.LowRng, -3.0);
  EXPECT_EQ(r.HighRng, 70000.0);
  EXPECT_EQ(r.DataCnt, static_cast<int32_t>(big.raw.size() + 2));
  // The last sample, -3, is the lowest value and loads as raw 0.
  EXPECT_EQ(GetRawSample(r.DataCnt - 1, 0), 0);
  EXPECT_TRUE(t.ui.Calls().empty());
}

// What a load leaves behind that its parse could change.
struct LoadOutcome {
  bool failed;
  int32_t dataCnt;
  // The range is compared bit for bit, so -0.0 against 0.0, or any rounding difference between
  // ways of parsing, counts as a mismatch.
  uint64_t lowBits, highBits;
  std::vector<uint16_t> raw;
  std::vector<std::pair<std::string, std::string>> calls;
  std::vector<std::string> progress;
  bool operator==(const LoadOutcome&) const = default;
};

struct PartsCase {
  const char* name;
  std::string content;
  char autoScaling = 'Y';
  int32_t header = 0;
  int32_t column = 1;
  bool ignoreEmpty = false;
  // The default keeps the slot's full capacity; a smaller one tests the limit message.
  int32_t capacity = kSlotCapacity;
  std::vector<int> answers = {};
  char delimiter = ';';
};

// threads 1 and pieces of the whole file: one reading from the top.
LoadOutcome LoadInParts(const PartsCase& c, int32_t threads, int64_t pieceBytes = int64_t{1} << 40) {
  // The thread and piece setting is global; it is set before the load and reset with
  // SetTextParseThreads(0) at the end so later tests do not inherit it.
  SetTextParseThreads(threads, pieceBytes);
  TextLoader t;
  SlotCapacity = c.capacity;
  FDRType& r = t.Slot(0, c.content);
  r.AutoScaling = c.autoScaling;
  r.InDelimiter = c.delimiter;
  r.ColumnValue = c.column;
  r.HeaderText = c.header;
  r.IgnoreEmpLine = c.ignoreEmpty;
  r.LowRng = 0;
  r.HighRng = 65535;
  SetScalingFromRange(0);
  // Replies are queued in order, one for each question the load is expected to ask.
  for (int a : c.answers) t.ui.Answer(a);
  Texts progress;
  LoadOutcome o{};
  o.failed = LoadTextChannel(0, r, &progress);
  o.dataCnt = r.DataCnt;
  o.lowBits = std::bit_cast<uint64_t>(r.LowRng);
  o.highBits = std::bit_cast<uint64_t>(r.HighRng);
  // Samples are compared only after a successful load.
  if (!o.failed) o.raw = t.Stored(0);
  for (const auto& call : t.ui.Calls()) o.calls.emplace_back(call.kind, call.text);
  o.progress = progress.texts;
  SetTextParseThreads(0);
  return o;
}

// Lines that a plain number reading must take as the column reader does,
// and lines that only look like one: blanks, CRs, exponents, too many digits,
// a comma, signs alone, a last line without LF.
std::string PlainLines() {
  const char* lines[] = {"7\n",
                         "7\r\n",
                         "7\r\r\n",
                         " 7\n",
                         "7 \n",
                         "+7\n",
                         "-0\n",
                         "007.50\n",
                         "12.5\n",
                         "13.5\n",
                         "\r\n",
                         "\n",
                         "-\n",
                         "1e3\n",
                         "1,5\n",
                         ".5\n",
                         "5.\n",
                         "\t3\n",
                         "x\n",
                         "70000\n",
                         "-3\n",
                         "65534.5\n",
                         "2;3\n",
                         "4.25-1\n",
                         "123456789012345678901\n",
                         "9007199254740993\n",
                         "1.2.3\n",
                         "7\rx\n",
                         "\x7f"
                         "9\n"};
  std::string content = "header;1\n";
  // In each round where k % 7 == 3, the lines starting with 7 become the number k, so the content
  // is not one block repeated 100 times.
  for (int k = 0; k < 100; ++k)
    for (const char* line : lines) content += k % 7 == 3 && line[0] == '7' ? std::to_string(k) + "\n" : line;
  // The content ends with 42 and no line end.
  return content + "42";
}

TEST(TextChannel, PartsGiveWhatOneReadingGives) {
  // Header lines, lines without the column or a number, empty lines, equal
  // extremes of either sign, and more lines than the slot holds.
  std::string mixed = "head;er\nsecond header\n";
  // Values run from -500 to 500, with every third line getting ",5" and CR LF. Now and then come a
  // line without a number, an empty line, and once a line without the column; at 15000 the lines
  // -0, -500 and 0 are added.
  for (int k = 0; k < 20000; ++k) {
    mixed += "t;" + std::to_string((k * 37) % 1001 - 500) + (k % 3 ? "\n" : ",5\r\n");
    if (k % 997 == 5) mixed += "x;abc\n";
    if (k % 1409 == 7) mixed += "\r\n";
    if (k == 12345) mixed += "only one column\n";
    if (k == 15000) mixed += "t;-0\nt;-500\nt;0\n";
  }
  // fewerEarly puts a line without column 2 first, so the question comes on the very first line.
  std::string fewerEarly = "1\n" + mixed;
  std::string signs;
  // Zeros of both signs and 0.7; with scaling, the range ends are compared bit for bit, sign of
  // zero included.
  for (int k = 0; k < 3000; ++k) signs += k % 3 == 0 ? "t;0\n" : k % 3 == 1 ? "t;-0.0\n" : "t;7e-1\n";
  const BigFile big = MakeBigFile(1500000);
  const std::string plain = PlainLines();
  const PartsCase cases[] = {
      {.name = "scaling, go on", .content = mixed, .header = 2, .column = 2, .answers = {mrYes}},
      {.name = "scaling, stop", .content = mixed, .header = 2, .column = 2, .answers = {mrNo}},
      {.name = "scaling, question on the first line", .content = fewerEarly, .column = 2, .answers = {mrYes}},
      {.name = "no scaling, go on",
       .content = mixed,
       .autoScaling = 'N',
       .header = 2,
       .column = 2,
       .answers = {mrYes}},
      {.name = "no scaling, stop",
       .content = mixed,
       .autoScaling = 'N',
       .header = 2,
       .column = 2,
       .answers = {mrNo}},
      {.name = "lines without value skipped",
       .content = mixed,
       .header = 2,
       .column = 2,
       .ignoreEmpty = true,
       .answers = {mrYes}},
      {.name = "more lines than the slot holds",
       .content = mixed,
       .header = 1,
       .column = 2,
       .capacity = 9000,
       .answers = {mrYes}},
      {.name = "more lines than the slot holds, no scaling",
       .content = mixed,
       .autoScaling = 'N',
       .header = 1,
       .column = 2,
       .capacity = 7,
       .answers = {mrYes}},
      {.name = "zeros of either sign", .content = signs, .column = 2},
      {.name = "several blocks", .content = big.content, .column = 2, .answers = {mrYes}},
      {.name = "plain numbers", .content = plain, .header = 1},
      {.name = "plain numbers, no scaling", .content = plain, .autoScaling = 'N', .header = 1},
      {.name = "plain numbers, a delimiter that stands in numbers",
       .content = plain,
       .header = 1,
       .delimiter = '-'},
      {.name = "plain numbers, more than the slot holds",
       .content = plain,
       .autoScaling = 'N',
       .capacity = 1000},
  };
  // Threads and piece sizes: pieces that end anywhere in a line, inside a CR
  // LF, and pieces of one byte that mostly hold no line start at all.
  const std::pair<int32_t, int64_t> ways[] = {{1, 4096}, {1, 3},   {2, 0}, {3, 4096},
                                              {7, 777},  {16, 61}, {5, 1}};
  // Each case is loaded once with one thread and a single piece, and every other way must give an
  // equal outcome: failure, count, range bits, samples, boxes and progress.
  for (const auto& c : cases) {
    const LoadOutcome one = LoadInParts(c, 1);
    // Boxes are expected exactly when a reply is queued or the capacity is lowered.
    EXPECT_EQ(one.calls.empty(), c.answers.empty() && c.capacity == kSlotCapacity) << c.name;
    for (const auto& [threads, piece] : ways) {
      // Ways that would cut the content into more than 10000 pieces are skipped for that case.
      if (piece && c.content.size() / static_cast<size_t>(piece) > 10000) continue;
      EXPECT_TRUE(LoadInParts(c, threads, piece) == one)
          << c.name << ", " << threads << " threads, pieces of " << piece;
    }
  }
  // Threads and piece size 0 leave the choice to the loader.
  const LoadOutcome automatic = LoadInParts(cases[9], 0, 0);
  EXPECT_TRUE(automatic == LoadInParts(cases[9], 1)) << "threads as many as the machine suits";
}

TEST(TextChannel, SpreadsheetFilesReadInPiecesOnThreads) {
  // Large exports as the threaded loader cuts them into pieces: the mark is
  // passed over only where the file begins, and TAB gaps keep their columns
  // in every piece. Raw = value (gain 1, offset 0), a line without value raw 0.
  struct Big {
    const char* name;
    std::string content;
    int32_t column;
    char delimiter;
    bool ignoreEmpty;
    std::vector<uint16_t> raw;
  };
  std::vector<Big> cases;
  {
    Big csv{"CSV UTF-8, one column", "\xEF\xBB\xBF", 1, ';', false, {}};
    for (int k = 0; csv.content.size() < (1u << 20); ++k) {
      // Values run from 1 to 65535, so no value line loads as 0 and the line without value stands
      // out.
      const uint16_t v = static_cast<uint16_t>((k * 7919 + 35) % 65535 + 1);
      // A mark inside the file is no mark: that line has no value.
      csv.content += (k == 70001 ? "\xEF\xBB\xBF" : "") + std::to_string(v) + (k % 2 ? ",0\r\n" : "\r\n");
      csv.raw.push_back(k == 70001 ? 0 : v);
    }
    cases.push_back(csv);
  }
  for (int32_t column : {3, 4}) {
    for (bool ignore : {false, true}) {
      Big tab{"TAB gaps", "", column, '\t', ignore, {}};
      for (int k = 0; tab.content.size() < (1u << 20); ++k) {
        const std::string v = std::to_string(k % 1000), w = std::to_string(k % 60000 + 1);
        const std::string u = std::to_string(k % 777 + 2);
        // Five row forms: an empty first cell, an empty third cell, an empty last cell, a decimal
        // comma in the third cell, and empty second and last cells.
        const std::string rows[5] = {"\t" + v + "\t" + w + "\t" + u, "t\t" + v + "\t\t" + u,
                                     "t\t" + v + "\t" + w + "\t", "t\t" + v + "\t" + w + ",0\t" + u,
                                     "t\t\t" + w + "\t"};
        tab.content += rows[k % 5] + "\r\n";
        // Column 3 holds a value except in row form 1; column 4 lacks one in forms 2 and 4, whose
        // last cell is empty.
        const bool has = column == 3 ? k % 5 != 1 : k % 5 != 2 && k % 5 != 4;
        const std::string& field = column == 3 ? w : u;
        if (has)
          tab.raw.push_back(static_cast<uint16_t>(std::stoi(field)));
        else if (!ignore)
          tab.raw.push_back(0);
      }
      cases.push_back(tab);
    }
  }
  for (const auto& c : cases) {
    for (const auto& [threads, piece] : {std::pair<int32_t, int64_t>{1, 0}, {4, 4096}, {3, 777}, {0, 0}}) {
      SCOPED_TRACE(std::string(c.name) + ", column " + std::to_string(c.column) + ", " +
                   std::to_string(threads) + " threads, pieces of " + std::to_string(piece));
      SetTextParseThreads(threads, piece);
      TextLoader t;
      FDRType& r = t.Slot(0, c.content);
      r.AutoScaling = 'N';
      r.InDelimiter = c.delimiter;
      r.ColumnValue = c.column;
      r.IgnoreEmpLine = c.ignoreEmpty;
      r.LowRng = 0;
      r.HighRng = 65535;
      SetScalingFromRange(0);
      ASSERT_FALSE(LoadTextChannel(0, r));
      EXPECT_TRUE(t.ui.Calls().empty());
      const std::vector<uint16_t> raws = t.Stored(0);
      ASSERT_EQ(raws.size(), c.raw.size());
      // The first sample is checked alone, as that is where the mark at the file's start would
      // show.
      EXPECT_EQ(raws.front(), c.raw.front());
      EXPECT_TRUE(raws == c.raw);
      SetTextParseThreads(0);
    }
  }
}

TEST(TextChannel, PlainNumbersAsTheColumnReaderTakesThem) {
  const std::string content = PlainLines();
  std::vector<uint16_t> want;
  // The expected samples come from ReadColumnReal line by line, with a trailing CR removed and
  // empty lines skipped. A line for which it returns 2 adds nothing; every other line adds its
  // value rounded to raw, which gain 1 and offset 0 leave unchanged.
  size_t begin = content.find('\n') + 1;  // after the header line
  while (begin < content.size()) {
    size_t end = content.find('\n', begin);
    // The last line has no LF and ends at the content's end.
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    double v = 0;
    if (!line.empty() && ReadColumnReal(line, 1, v, ';') != 2) want.push_back(RoundToRaw(v));
    begin = end + 1;
  }
  for (const auto& [threads, piece] : {std::pair<int32_t, int64_t>{1, 0}, {4, 333}}) {
    SetTextParseThreads(threads, piece);
    TextLoader t;
    FDRType& r = t.Slot(0, content);
    r.AutoScaling = 'N';
    r.InDelimiter = ';';
    r.HeaderText = 1;
    r.LowRng = 0;
    r.HighRng = 65535;
    SetScalingFromRange(0);
    ASSERT_FALSE(LoadTextChannel(0, r));
    EXPECT_TRUE(t.Stored(0) == want) << threads << " threads";
    SetTextParseThreads(0);
  }
}

TEST(TextChannel, OverlongLineIsCut) {
  // A line of more than 17 MiB: in each case the expected raws take the long line as one line,
  // with the value it starts with.
  const std::string blanks(17u << 20, ' ');
  struct Case {
    const char* name;
    std::string content;
    int32_t header;
    std::vector<uint16_t> raw;
  } cases[] = {
      {"a value line", "7" + blanks + "9\n8\n", 0, {7, 8}},
      {"a header line", "x" + blanks + "\n5\n", 1, {5}},
      {"the last line", "3\n6" + blanks + "9", 0, {3, 6}},
  };
  for (const auto& c : cases) {
    for (const auto& [threads, piece] : {std::pair<int32_t, int64_t>{1, 0}, {3, 4096}}) {
      SetTextParseThreads(threads, piece);
      TextLoader t;
      FDRType& r = t.Slot(0, c.content);
      r.AutoScaling = 'N';
      r.HeaderText = c.header;
      r.LowRng = 0;
      r.HighRng = 65535;
      SetScalingFromRange(0);
      ASSERT_FALSE(LoadTextChannel(0, r)) << c.name;
      EXPECT_EQ(t.Stored(0), c.raw) << c.name << ", " << threads << " threads";
      SetTextParseThreads(0);
    }
  }
}

TEST(TextChannel, SetScalingFromRange) {
  StoreFixture store;
  FDRType& r = SlotRecs[0];
  // A span of 5e-11 is widened to run from 2 to 4 + 5e-11, one more on either side. The gain is
  // that span / 65535 and the offset its low end, while CoeffC and yOffset are cleared.
  r.LowRng = 3;
  r.HighRng = 3 + 5e-11;
  r.yOffset = 2;
  r.CoeffC = 1;
  SetScalingFromRange(0);
  EXPECT_EQ(r.LowRng, 2.0);
  EXPECT_DOUBLE_EQ(r.HighRng, 4.0 + 5e-11);
  EXPECT_DOUBLE_EQ(r.CoeffA, (r.HighRng - r.LowRng) / 65535);
  EXPECT_EQ(r.CoeffB, 2.0);
  EXPECT_EQ(r.CoeffC, 0.0);
  EXPECT_EQ(r.Min, 2.0);
  EXPECT_EQ(r.Max, r.HighRng);
  EXPECT_EQ(r.yOffset, 0.0);
}

TEST(TextChannel, CountSharedTextFile) {
  StoreFixture store;
  // All slots name the same text file; only present slots count.
  for (auto& r : SlotRecs) {
    r.NameIn = "/d/a.txt";
    r.ToCreate = kToCreateText;
  }
  int32_t first = 9;
  bool autoScaling = true;
  SlotPresent = {false, true, true};
  SlotRecs[2].AutoScaling = 'Y';
  // Slots 1 and 2 share the file: the count is 2 and first is the lower slot, 1.
  EXPECT_EQ(CountSharedTextFile(first, autoScaling), 2);
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(autoScaling);

  SlotRecs[2].NameIn = "/d/b.txt";
  // A different file in slot 2, a binary slot among the present ones, or a single present slot
  // each give 0.
  EXPECT_EQ(CountSharedTextFile(first, autoScaling), 0);
  SlotRecs[2].NameIn = "/d/a.txt";
  SlotRecs[0].ToCreate = kToCreateBinary;
  SlotPresent = {true, true, true};
  EXPECT_EQ(CountSharedTextFile(first, autoScaling), 0) << "a binary slot among them";
  SlotPresent = {true, false, false};
  EXPECT_EQ(CountSharedTextFile(first, autoScaling), 0) << "no text slot";
}

}  // namespace
}  // namespace qn
