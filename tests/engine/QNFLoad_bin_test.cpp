// Sniffing channel files, the binary header and the binary loader.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNTimes.h"
#include "engine/QNanaLib.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;
using test::TempDir;

// The header layout a writer of binary channel files produces.
struct HeaderText {
  // The defaults form a valid header: the coefficient line is read as offset, gain and quadratic
  // term, so "-10 2 0" gives CoeffB -10, CoeffA 2 and CoeffC 0, as HeaderRoundTrip checks.
  std::string caption = "Stomach temp";
  std::string coeffs = "-10 2 0";
  std::string date = "05.03.2001 14:30:15";
  std::string interval = "250";
  std::string comment1 = "first comment";
  std::string comment2 = "second comment";
};

// Joins the lines with CR LF in the order the loader reads them: marker line, caption,
// coefficients, date, interval, a fixed text line, two empty lines, then the two comments. The
// marker line starts with the text the sniffer looks for.
std::string Header(const HeaderText& h) {
  std::string s = "QN file info, version 3\r\n" + h.caption + "\r\n" + h.coeffs + "\r\n" + h.date + "\r\n" +
                  h.interval + "\r\nwritten by the test\r\n\r\n\r\n" + h.comment1 + "\r\n" + h.comment2 +
                  "\r\n";
  // resize pads a short header with blanks and cuts a long one, so the samples that follow always
  // start at kHeaderSize, which the sniff cases count as 720 bytes.
  s.resize(kHeaderSize, ' ');
  return s;
}

// Encodes each raw sample as two bytes, low byte first: 0x1234 becomes 0x34, then 0x12.
std::string Samples(const std::vector<uint16_t>& raw) {
  std::string s;
  for (uint16_t r : raw) {
    s.push_back(static_cast<char>(r & 0xFF));
    s.push_back(static_cast<char>(r >> 8));
  }
  return s;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

// Values k * step + 1 start at 1, so a stored ramp never reads as the 0 of an unwritten position.
// With step 7 they stay below 65536 up to n = 9363, and Ramp(40000, 1) ends at 40000.
std::vector<uint16_t> Ramp(int n, int step = 7) {
  std::vector<uint16_t> v(n);
  for (int k = 0; k < n; ++k) v[k] = static_cast<uint16_t>(k * step + 1);
  return v;
}

// Fresh store, scripted boxes and a folder for the files.
struct Loader {
  StoreFixture store;
  ScriptedUi ui;
  TempDir dir;

  // Writes the bytes into the temporary folder and returns the full path that slot records need in
  // NameIn.
  std::string Put(const std::string& file, const std::string& bytes) {
    dir.Write(file, bytes);
    return dir.File(file);
  }
  // Prepares a slot record as the dialog would for a binary file. SampRate works as the time per
  // sample (EndTime is checked as StartTime + count * SampRate), so tests that read no header can
  // predict EndTime.
  FDRType& Binary(int slot, const std::string& name) {
    FDRType& r = SlotRecs[slot];
    r.NameIn = name;
    r.ToCreate = kToCreateBinary;
    r.SampRate = 1000;
    r.StartTime = DateTimeToMsec(1982, 1, 1, 0, 0, 0, 1);
    // Start scales every slot from its range before loading.
    r.LowRng = 0;
    r.HighRng = 65535;
    // A range of 0 to 65535 gives gain 1 and offset 0, so each raw sample shows as its own value.
    SetScalingFromRange(slot);
    return r;
  }
  // Reads n raw samples starting at position from, for comparing with what was written.
  std::vector<uint16_t> Stored(int slot, int from, int n) {
    std::vector<uint16_t> v;
    for (int i = from; i < from + n; ++i) v.push_back(GetRawSample(i, slot));
    return v;
  }
};

// One sniff case: a file of size bytes filled with 'a', with the marker line in its first 14 bytes
// when marker is set and one byte of value byte at position at; kind is the expected result.
struct SniffCase {
  const char* name;
  int size;
  bool marker;
  int at;  // where the odd byte goes, -1 for none
  int byte;
  int kind;
};

TEST(SniffDataFile, KindFromTheProbedBlock) {
  // The cases pin down the probe. Files of 2000 bytes or less are too small. One block of 1024
  // bytes is examined: from offset 1000 for files up to 8000 bytes, from 7000 for files up to
  // 50000, and from 20000 beyond that. With the marker, the size counts without the 720 header
  // bytes. Inside the probe, TAB and 128 count as text, while 0, 1, 31, 129 and 200 mark the file
  // as binary.
  const SniffCase cases[] = {
      {"2000 bytes are too small", 2000, false, 1500, 0, kSniffTooSmall},
      {"2001 bytes probe at 1000", 2001, false, -1, 0, kSniffText},
      {"byte 0 in the probe", 2001, false, 1500, 0, kSniffBinary},
      {"byte 128 counts as text", 2001, false, 1500, 128, kSniffText},
      {"byte 129 is binary", 2001, false, 1500, 129, kSniffBinary},
      {"CR, LF and TAB are text", 2001, false, 1500, 9, kSniffText},
      {"before the probe is not looked at", 3000, false, 999, 0, kSniffText},
      {"the probe is 1024 bytes", 3000, false, 2024, 0, kSniffText},
      {"last byte of the probe", 3000, false, 2023, 31, kSniffBinary},
      {"8000 bytes probe at 1000", 8000, false, 1500, 200, kSniffBinary},
      {"8001 bytes probe at 7000", 8001, false, 1500, 200, kSniffText},
      {"8001 bytes, byte in the probe", 8001, false, 7000, 200, kSniffBinary},
      {"50000 bytes probe at 7000", 50000, false, 7100, 1, kSniffBinary},
      {"50001 bytes probe at 20000", 50001, false, 7100, 1, kSniffText},
      {"50001 bytes, byte in the probe", 50001, false, 21000, 1, kSniffBinary},
      {"header: 2720 bytes leave 2000", 2720, true, 1500, 0, kSniffTooSmall},
      {"header: 2721 bytes probe at 1000", 2721, true, 1500, 0, kSniffBinary},
      {"header: 8720 bytes probe at 1000", 8720, true, 1500, 0, kSniffBinary},
      {"header: 8721 bytes probe at 7000", 8721, true, 1500, 0, kSniffText},
      {"header only, shorter than 720", 300, true, -1, 0, kSniffTooSmall},
  };
  TempDir dir;
  ScriptedUi ui;
  for (const auto& c : cases) {
    std::string bytes(c.size, 'a');
    if (c.marker) bytes.replace(0, 14, "QN file info\r\n");
    if (c.at >= 0) bytes[c.at] = static_cast<char>(c.byte);
    dir.Write("f.dat", bytes);
    // header starts as the opposite of the expected value, so the check shows that SniffDataFile
    // wrote it.
    bool header = !c.marker;
    int32_t kind = -1;
    EXPECT_TRUE(SniffDataFile(dir.File("f.dat"), header, kind)) << c.name;
    EXPECT_EQ(header, c.marker) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
  // Files that open raise no box, whatever their kind.
  EXPECT_EQ(ui.Calls().size(), 0u);
}

TEST(SniffDataFile, MarkerOnlyInTheFirstLine) {
  TempDir dir;
  ScriptedUi ui;
  // Only the first line, ended by LF or CR, is searched. A file without any line end is one long
  // first line, and the marker must stand in it whole.
  struct {
    const char* name;
    std::string bytes;
    bool header;
  } cases[] = {
      {"marker in line 1", "xx QN file info yy\nrest", true},
      {"marker in line 2", "first\nQN file info\n", false},
      {"CR ends line 1", "first\rQN file info\n", false},
      {"no line end at all", std::string(100, 'z') + "QN file info", true},
      // The marker straddles the sniffer's internal read blocks.
      {"long first line", std::string(65536 - 5, 'z') + "QN file info\r\n", true},
      {"marker cut by the line end", "QN file\ninfo", false},
      {"marker after a byte-order mark", "\xEF\xBB\xBFQN file info\r\n", true},
  };
  for (const auto& c : cases) {
    dir.Write("m.dat", c.bytes);
    bool header = !c.header;
    int32_t kind = -1;
    ASSERT_TRUE(SniffDataFile(dir.File("m.dat"), header, kind)) << c.name;
    EXPECT_EQ(header, c.header) << c.name;
  }
}

TEST(SniffDataFile, FileThatCannotBeOpened) {
  TempDir dir;
  ScriptedUi ui;
  bool header = true;
  int32_t kind = 0;
  // A missing path and a folder each fail with one "Can't open" message, and the failure sets
  // header to false.
  EXPECT_FALSE(SniffDataFile(dir.File("missing.bin"), header, kind));
  EXPECT_FALSE(header);
  EXPECT_FALSE(SniffDataFile(dir.path().string(), header, kind)) << "a folder is no file";
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[0], "   Can't open : " + dir.File("missing.bin"));
  EXPECT_EQ(ui.Messages()[1], "   Can't open : " + dir.path().string());
}

TEST(BinaryChannel, HeaderRoundTrip) {
  Loader t;
  HeaderText h;
  h.caption = "Stomach temp   ";
  h.comment2 = "";
  const std::vector<uint16_t> raw = Ramp(3000);
  // The caption has trailing blanks and the second comment is empty, to see the first trimmed and
  // the second filled.
  FDRType& r = t.Binary(1, t.Put("rec.bin", Header(h) + Samples(raw)));
  r.KindEqu = 'M';
  // ReadBinHeader and LoadBinChannel return true on failure, so ASSERT_FALSE means the header was
  // taken.
  ASSERT_FALSE(ReadBinHeader(r.NameIn, 1));
  EXPECT_EQ(r.Caption, "Stomach temp");
  EXPECT_EQ(r.CoeffB, -10.0);
  EXPECT_EQ(r.CoeffA, 2.0);
  EXPECT_EQ(r.CoeffC, 0.0);
  EXPECT_EQ(r.StartTime, DateTimeToMsec(2001, 3, 5, 14, 30, 15, 1));
  EXPECT_EQ(r.SampRate, 250);
  EXPECT_EQ(BinComment1[1], "first comment");
  EXPECT_EQ(BinComment2[1], " ") << "an empty comment reads as one blank";
  // Min and LowRng take the value of raw 0; Max and HighRng take that of raw 65535: -10 + 2 *
  // 65535 = 131060.
  EXPECT_EQ(r.Min, -10.0);
  EXPECT_EQ(r.LowRng, -10.0);
  EXPECT_EQ(r.Max, 131060.0);
  EXPECT_EQ(r.HighRng, 131060.0);

  // Loading skips the header bytes, so exactly the 3000 samples land from position 0 on.
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 1, r));
  EXPECT_EQ(r.DataCnt, 3000);
  EXPECT_EQ(t.Stored(1, 0, 3000), raw);
  // EndTime is StartTime plus the count times the interval read from the header: 3000 * 250 =
  // 750000 later.
  EXPECT_EQ(r.EndTime, r.StartTime + 3000.0 * 250);
  EXPECT_TRUE(t.ui.Calls().empty());
}

TEST(BinaryChannel, HeaderFieldForms) {
  Loader t;
  // a, b and c are the expected CoeffA, CoeffB and CoeffC. From "+1.5E2 -2.5e-1 3E-6", b is 150
  // and a is -0.25. Words after the third number are ignored, "1000 ms" reads as 1000 and the year
  // 49 as 2049. A caption or comment of blanks reads as one blank. A caption longer than 255 bytes
  // is cut to 255, or to 254 when the 255th byte would split a two-byte letter.
  struct {
    const char* name;
    HeaderText h;
    double a, b, c;
    int32_t rate;
    std::string caption, comment1;
    double start;
  } cases[] = {
      {"TABs, signs and exponents",
       {"x", "+1.5E2\t-2.5e-1  3E-6 trailing words", "01.01.1982 00:00:00", "1000 ms", "c", "d"},
       -0.25,
       150.0,
       3e-6,
       1000,
       "x",
       "c",
       DateTimeToMsec(1982, 1, 1, 0, 0, 0, 1)},
      {"two-digit year",
       {"   ", "0 1 0", "31.12.49 23:59:59", "-5", "  ", "d"},
       1.0,
       0.0,
       0.0,
       -5,
       " ",
       " ",
       DateTimeToMsec(2049, 12, 31, 23, 59, 59, 1)},
      {"long caption is cut",
       {std::string(300, 'n'), "1 1 0", "01.01.1990 00:00:00", "20", "c  ", "d"},
       1.0,
       1.0,
       0.0,
       20,
       std::string(255, 'n'),
       "c",
       DateTimeToMsec(1990, 1, 1, 0, 0, 0, 1)},
      {"a caption of two-byte letters is cut between two of them",
       {Repeat("\xC3\xA9", 150), "1 1 0", "01.01.1990 00:00:00", "20", "c", "d"},
       1.0,
       1.0,
       0.0,
       20,
       Repeat("\xC3\xA9", 127),
       "c",
       DateTimeToMsec(1990, 1, 1, 0, 0, 0, 1)},
  };
  for (const auto& c : cases) {
    // One Loader serves all cases: Binary sets slot 0 up again and Put overwrites the same file
    // each time.
    FDRType& r = t.Binary(0, t.Put("h.bin", Header(c.h)));
    ASSERT_FALSE(ReadBinHeader(r.NameIn, 0)) << c.name;
    EXPECT_EQ(r.CoeffA, c.a) << c.name;
    EXPECT_EQ(r.CoeffB, c.b) << c.name;
    EXPECT_EQ(r.CoeffC, c.c) << c.name;
    EXPECT_EQ(r.SampRate, c.rate) << c.name;
    EXPECT_EQ(r.Caption, c.caption) << c.name;
    EXPECT_EQ(BinComment1[0], c.comment1) << c.name;
    EXPECT_EQ(r.StartTime, c.start) << c.name;
  }
}

TEST(BinaryChannel, QuadraticTermEntersTheFullScale) {
  Loader t;
  HeaderText h;
  h.coeffs = "0 1 1e-6";
  FDRType& r = t.Binary(0, t.Put("q.bin", Header(h)));
  r.KindEqu = 'A';
  ASSERT_FALSE(ReadBinHeader(r.NameIn, 0));
  // The top value includes the quadratic term at raw 65535: 65535 + 1e-6 * 65535^2 = 65535 +
  // 4294.836225.
  EXPECT_DOUBLE_EQ(r.Max, 65535 + 1e-6 * 65535.0 * 65535.0);
  EXPECT_EQ(r.HighRng, r.Max);
  EXPECT_EQ(r.Min, 0.0);
}

TEST(BinaryChannel, MalformedNumberLineIsAnInputError) {
  // gainRead tells whether the gain, the second number, was read before the line failed: "1 2" and
  // "1 2 3x" fail only at the third number, while "abc" and "1,5" fail at the first.
  struct {
    const char* name;
    std::string coeffs, interval;
    bool gainRead;
  } cases[] = {
      {"word instead of a number", "abc 2 0", "250", false},
      {"comma is no decimal point here", "1,5 2 0", "250", false},
      {"only two numbers", "1 2", "250", true},
      {"number glued to text", "1 2 3x", "250", true},
      {"fraction as interval", "1 2 0", "12.5", true},
      {"empty interval", "1 2 0", "", true},
  };
  for (const auto& c : cases) {
    Loader t;
    HeaderText h;
    h.coeffs = c.coeffs;
    h.interval = c.interval;
    FDRType& r = t.Binary(2, t.Put("bad.bin", Header(h) + Samples({1, 2})));
    // These fields are set beforehand so the check sees which ones the failed read overwrote;
    // SampRate stays 99 in every case, whether the interval line is the one that fails or is never
    // reached.
    r.CoeffA = 7;
    r.SampRate = 99;
    EXPECT_TRUE(ReadBinHeader(r.NameIn, 2)) << c.name;
    // A failure raises exactly one input-error box, and its text names the file.
    ASSERT_EQ(t.ui.Count("io"), 1u) << c.name;
    EXPECT_NE(t.ui.Calls()[0].text.find(r.NameIn), std::string::npos) << c.name;
    EXPECT_EQ(r.SampRate, 99) << c.name;
    EXPECT_EQ(r.CoeffA, c.gainRead ? 2.0 : 7.0) << c.name << ": fields read before stay";
  }
}

TEST(BinaryChannel, StartLineThatIsNoDateStopsStart) {
  // Headers written by hand or by a script in another date form were read at
  // the fixed positions anyway: an ISO date gave a start in the year 2724, a
  // one-digit month 31.12.1999 00:00:00, and Start went on without a word.
  // The day is checked against 1..31 only, as the date parser knows no month
  // lengths: 31.02. is taken, as the calendar counts it (3 March).
  const struct {
    const char* date;
    double start;  // 0: refused
  } cases[] = {
      {"2026-03-24 06:30:00", 0},
      {"24.3.2026 06:30:00", 0},
      {"24.03.2026 6:30:00", 0},
      {"24.03.2026 06:30", 0},
      {"", 0},
      {"00.03.2026 06:30:00", 0},
      {"32.03.2026 06:30:00", 0},
      {"24.00.2026 06:30:00", 0},
      {"24.13.2026 06:30:00", 0},
      {"24.03.2026 24:00:00", 0},
      {"24.03.2026 06:60:00", 0},
      {"24.03.2026 06:30:60", 0},
      {"24.03.2026 06:30:00", DateTimeToMsec(2026, 3, 24, 6, 30, 0, 1)},
      {"24/03/2026T06-30-00", DateTimeToMsec(2026, 3, 24, 6, 30, 0, 1)},
      {"24.03.26 06:30:00", DateTimeToMsec(2026, 3, 24, 6, 30, 0, 1)},
      {"31.12.2048 23:59:59", DateTimeToMsec(2048, 12, 31, 23, 59, 59, 1)},
      {"31.02.2026 00:00:00", DateTimeToMsec(2026, 3, 3, 0, 0, 0, 1)},
  };
  // Each case runs the preparation on slot 0 alone: an accepted date must pass silently, and a
  // refused one stops with the line-4 message. Any separator at the fixed positions is taken, as
  // the slash-and-dash case shows, and the two-digit year 26 reads as 2026.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    Loader t;
    HeaderText h;
    h.date = c.date;
    FDRType& r = t.Binary(0, t.Put("penguin12.bin", Header(h) + Samples(Ramp(10))));
    r.ReadHeader = 'Y';
    const double before = r.StartTime;
    // Slot 0 is the only present channel, so PrepareChannels handles just this file.
    SlotPresent = {true, false, false};
    ChannelCount = 1;
    bool error = false;
    PrepareChannels(error);
    if (c.start != 0) {
      EXPECT_FALSE(error);
      EXPECT_TRUE(t.ui.Calls().empty());
      EXPECT_EQ(r.StartTime, c.start);
      continue;
    }
    EXPECT_TRUE(error) << "Start stops before anything is loaded";
    ASSERT_EQ(t.ui.Calls().size(), 1u);
    EXPECT_EQ(t.ui.Calls()[0].kind, "io");
    EXPECT_EQ(t.ui.Calls()[0].text, r.NameIn + ": Invalid numeric input in header line 4");
    // A refused date changes nothing: StartTime keeps the value Binary gave.
    EXPECT_EQ(r.StartTime, before);
    EXPECT_EQ(r.SampRate, 1000) << "the lines after it are not read";
  }
}

TEST(BinaryChannel, HeaderScalingThatOverflowsIsRefused) {
  // An infinite gain showed no curve and "NAN" read-outs, and an export
  // wrote "inf" into its header.
  const struct {
    const char* name;
    std::string coeffs;
    bool taken;
  } cases[] = {
      {"gain whose top value overflows", "-10 1e308 0", false},
      {"quadratic term that overflows", "0 1 1e300", false},
      {"both ends finite, their span not", "-1.7e308 5e303 0", false},
      {"offset too large for any span", "1e308 0 0", false},
      {"negative gain that overflows", "0 -1e305 0", false},
      {"gain near the limit", "0 2.7e303 0", true},
      {"quadratic term alone", "0 0 1e-6", true},
      {"the usual calibration", "-10 2 0", true},
  };
  // Top values are offset + gain * 65535 + quadratic * 65535^2. So 1e308 * 65535 and 1e300 *
  // 65535^2 overflow, while 2.7e303 * 65535 is about 1.77e308 and stays finite. For -1.7e308 with
  // gain 5e303 the top, about 1.58e308, is finite, but the span of about 3.28e308 is not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loader t;
    HeaderText h;
    h.coeffs = c.coeffs;
    FDRType& r = t.Binary(0, t.Put("o.bin", Header(h) + Samples(Ramp(10))));
    r.ReadHeader = 'Y';
    r.KindEqu = 'M';
    // The whole record is copied first, so a refusal can be checked to leave every scaling field
    // as it was.
    const FDRType before = r;
    SlotPresent = {true, false, false};
    ChannelCount = 1;
    bool error = false;
    PrepareChannels(error);
    if (c.taken) {
      EXPECT_FALSE(error);
      EXPECT_TRUE(t.ui.Calls().empty());
      // After an accepted header the scaling is derived from the header's range again, and the
      // test expects a finite gain and top before loading.
      SetScalingFromRange(0);
      EXPECT_TRUE(std::isfinite(r.CoeffA) && std::isfinite(r.Max));
      EXPECT_FALSE(LoadBinChannel(r.NameIn, 0, r));
      continue;
    }
    EXPECT_TRUE(error) << "Start stops";
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Range of values too large"});
    EXPECT_EQ(t.ui.Calls().size(), 1u);
    EXPECT_EQ(r.CoeffA, before.CoeffA);
    EXPECT_EQ(r.CoeffB, before.CoeffB);
    EXPECT_EQ(r.CoeffC, before.CoeffC);
    EXPECT_EQ(r.LowRng, before.LowRng);
    EXPECT_EQ(r.HighRng, before.HighRng);
    EXPECT_EQ(r.Min, before.Min);
    EXPECT_EQ(r.Max, before.Max);
  }
}

TEST(BinaryChannel, RangeBeyondTheLargestSpanIsRefused) {
  // The main dialog's range gives the slot its gain as for a text file.
  for (const int32_t toCreate : {kToCreateBinary, kToCreateNew}) {
    SCOPED_TRACE(toCreate);
    Loader t;
    FDRType& r = t.Binary(1, t.Put("w.bin", Samples(Ramp(3000))));
    r.ToCreate = toCreate;
    // The span of 3.4e308 exceeds the largest double, so no gain can be formed from it.
    r.LowRng = -1.7e308;
    r.HighRng = 1.7e308;
    SetScalingFromRange(1);
    r.DataCnt = 55;
    SlotPresent[1] = true;
    // Both a binary slot and a slot to create are refused before any sample is read: DataCnt keeps
    // its 55.
    EXPECT_TRUE(LoadBinChannel(r.NameIn, 1, r));
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Range of values too large"});
    EXPECT_EQ(r.DataCnt, 55);
    // No infinite gain stays behind: the slot shows raw values.
    EXPECT_EQ(r.CoeffA, 1.0);
    EXPECT_EQ(r.CoeffB, 0.0);
    EXPECT_EQ(r.LowRng, 0.0);
    EXPECT_EQ(r.HighRng, 65535.0);
  }
}

TEST(BinaryChannel, HeaderOnlyTakenForBinarySlotsWithTheMarker) {
  Loader t;
  // A file without the marker leaves the record alone and still counts as success.
  FDRType& r = t.Binary(0, t.Put("plain.bin", Samples(Ramp(100))));
  r.Caption = "kept";
  EXPECT_FALSE(ReadBinHeader(r.NameIn, 0));
  EXPECT_EQ(r.Caption, "kept");
  r.NameIn = t.Put("hdr.bin", Header({}));
  // With the marker but ToCreate set to create, the header is not read either.
  r.ToCreate = kToCreateNew;
  EXPECT_FALSE(ReadBinHeader(r.NameIn, 0));
  EXPECT_EQ(r.Caption, "kept") << "a slot to create never reads a header";
}

TEST(BinaryChannel, SampleCountFromTheFileSize) {
  struct {
    const char* name;
    std::string bytes;
    int32_t count;
  } cases[] = {
      {"header and 360 samples", Header({}) + Samples(Ramp(360)), 360},
      {"odd size drops the last byte", Samples(Ramp(2500)) + "\x7f", 2500},
      {"marker in a file shorter than 720 bytes", "QN file info\r\n" + Samples(Ramp(40)), 0},
      {"empty file", "", 0},
  };
  // The sample count is the byte count after the header, halved, with an odd last byte dropped:
  // 5001 bytes give 2500. A file with the marker but shorter than the header gives none, as does
  // an empty file.
  for (const auto& c : cases) {
    Loader t;
    FDRType& r = t.Binary(0, t.Put("n.bin", c.bytes));
    r.SampRate = 100;
    // Samples land from position CorrSmpDelay on, so DataCnt is the delay plus the count, while
    // EndTime counts only the samples.
    r.CorrSmpDelay = 4;
    ASSERT_FALSE(LoadBinChannel(r.NameIn, 0, r)) << c.name;
    EXPECT_EQ(r.DataCnt, 4 + c.count) << c.name;
    EXPECT_EQ(r.EndTime, r.StartTime + c.count * 100.0) << c.name;
    if (c.count > 0) {
      EXPECT_EQ(t.Stored(0, 4, c.count), Ramp(c.count)) << c.name;
    }
    // The position right after the last sample reads 0: nothing is written past the data.
    EXPECT_EQ(GetRawSample(4 + c.count, 0), 0) << c.name;
    EXPECT_TRUE(t.ui.Calls().empty()) << c.name;
  }
}

TEST(BinaryChannel, HeaderSkippedWithoutReadingIt) {
  Loader t;
  const std::vector<uint16_t> raw = Ramp(1000);
  FDRType& r = t.Binary(0, t.Put("h.bin", Header({}) + Samples(raw)));
  // With ReadHeader 'N' the preparation keeps the dialog's caption and interval, yet the loader
  // still skips the header bytes.
  r.ReadHeader = 'N';
  r.Caption = "dialog";
  r.SampRate = 40;
  SlotPresent = {true, false, false};
  ChannelCount = 1;
  // error starts true to show that PrepareChannels clears it.
  bool error = true;
  PrepareChannels(error);
  ASSERT_FALSE(error);
  EXPECT_EQ(r.Caption, "dialog");
  EXPECT_EQ(r.SampRate, 40);
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 0, r));
  EXPECT_EQ(t.Stored(0, 0, 1000), raw);
}

// A sparse file of zeros with a few marked samples around the limit.
std::string LongFile(const TempDir& dir, int64_t samples) {
  const std::string name = dir.File("long.bin");
  // ftruncate gives the file its full size without writing the zeros. Each mark holds 1000 plus
  // its position modulo 1000, for example 1175 at 13106175.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, samples * 2), 0);
  // Marks sit at the first position, at the last position under the limit of 13106176 samples, and
  // at the first position beyond it; marks past the file's end are skipped.
  for (int64_t at : {int64_t{0}, int64_t{13106175}, int64_t{13106176}}) {
    if (at >= samples) continue;
    const std::string s = Samples({static_cast<uint16_t>(1000 + at % 1000)});
    EXPECT_EQ(::pwrite(fd, s.data(), 2, at * 2), 2);
  }
  ::close(fd);
  return name;
}

TEST(BinaryChannel, OverLongFileStopsAtTheLimit) {
  Loader t;
  // Five samples past the limit: the load stops at the limit with a message, yet EndTime spans all
  // 13106181 samples.
  FDRType& r = t.Binary(2, LongFile(t.dir, 13106176 + 5));
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 2, r));
  EXPECT_EQ(r.DataCnt, 13106176);
  EXPECT_EQ(r.EndTime, r.StartTime + (13106176.0 + 5) * 1000) << "the whole file";
  EXPECT_EQ(GetRawSample(0, 2), 1000);
  EXPECT_EQ(GetRawSample(13106175, 2), 1175);
  EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Cannot load entire bin. file. "});
}

TEST(BinaryChannel, FileOfExactlyTheLimitLoadsWithoutMessage) {
  Loader t;
  FDRType& r = t.Binary(0, LongFile(t.dir, 13106176));
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 0, r));
  EXPECT_EQ(r.DataCnt, 13106176);
  EXPECT_EQ(GetRawSample(13106175, 0), 1175);
  EXPECT_TRUE(t.ui.Calls().empty());
}

TEST(BinaryChannel, MissingPageStopsWithTheLimitMessage) {
  Loader t;
  delete[] SamplePages[1 * kSlotCount + 1];  // slot 1, positions 16384 .. 32767
  SamplePages[1 * kSlotCount + 1] = nullptr;
  // A marker at the start of slot 1's page 2 shows whether the loader wrote past the gap.
  SamplePages[2 * kSlotCount + 1][0] = 4321;
  const std::vector<uint16_t> raw = Ramp(40000, 1);
  FDRType& r = t.Binary(1, t.Put("p.bin", Samples(raw)));
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 1, r));
  // The load stops at the first missing page: DataCnt is 16384 and the limit message appears.
  EXPECT_EQ(r.DataCnt, 16384);
  EXPECT_EQ(GetRawSample(16383, 1), raw[16383]);
  EXPECT_EQ(SamplePages[2 * kSlotCount + 1][0], 4321) << "nothing beyond the missing page";
  EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Cannot load entire bin. file. "});
}

TEST(BinaryChannel, TextLookingFileAsksFirst) {
  for (int answer : {mrCancel, mrOk}) {
    Loader t;
    FDRType& r = t.Binary(0, t.Put("notes.txt", std::string(3000, 'a')));
    t.ui.Answer(answer);
    // Cancel makes the load fail; OK goes on and reads the 3000 bytes as 1500 samples, each made
    // of two 'a' bytes in low-byte-first order.
    EXPECT_EQ(LoadBinChannel(r.NameIn, 0, r), answer == mrCancel);
    ASSERT_EQ(t.ui.Count("dlg"), 1u);
    EXPECT_EQ(t.ui.Calls()[0].text, "notes.txt is prob. not a binary file. Yet continue?");
    if (answer == mrOk) {
      EXPECT_EQ(r.DataCnt, 1500);
      EXPECT_EQ(GetRawSample(0, 0), 'a' | ('a' << 8));
    }
  }
}

TEST(BinaryChannel, AbsentAndUnreadableSlots) {
  Loader t;
  FDRType& r = t.Binary(1, t.dir.File("gone.bin"));
  // An absent slot is skipped without touching DataCnt or asking anything.
  SlotPresent[1] = false;
  r.DataCnt = 77;
  EXPECT_FALSE(LoadBinChannel(r.NameIn, 1, r)) << "nothing to load is no failure";
  EXPECT_EQ(r.DataCnt, 77);
  EXPECT_TRUE(t.ui.Calls().empty());

  SlotPresent[1] = true;
  // A present slot whose file is missing fails, is marked absent and shows the open message.
  EXPECT_TRUE(LoadBinChannel(r.NameIn, 1, r));
  EXPECT_FALSE(SlotPresent[1]);
  EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{"   Can't open : " + r.NameIn});
}

struct CreateCase : Loader {
  // Slot 0 loaded from a file of n samples in this Start.
  void LoadSlot0(int n) {
    FDRType& r0 = Binary(0, Put("zero.bin", Samples(Ramp(n))));
    int32_t count = 0;
    // The count is taken before slot 0 is loaded, the order these tests keep.
    CountAndEarliestStart(count, SlotPresent);
    ASSERT_FALSE(LoadBinChannel(r0.NameIn, 0, r0));
  }
  FDRType& ToCreate(int slot, const std::string& file) {
    FDRType& r = Binary(slot, dir.File(file));
    r.ToCreate = kToCreateNew;
    // Gain 0.01 and offset -20 put the value 0 at raw (0 - -20) / 0.01 = 2000, which the created
    // slot is expected to hold.
    r.CoeffA = 0.01;
    r.CoeffB = -20;
    return r;
  }
};

TEST(BinaryChannel, SlotToCreateTakesTheLengthOfSlot0) {
  CreateCase t;
  FDRType& r = t.ToCreate(2, "new.bin");
  t.LoadSlot0(5000);
  r.CorrSmpDelay = 10;
  r.SampRate = 200;
  SlotPresent[2] = false;
  // The new slot takes slot 0's length of 5000 without adding its delay of 10; positions below the
  // delay stay 0, and the rest hold raw 2000, the value 0.
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 2, r));
  EXPECT_TRUE(SlotPresent[2]);
  EXPECT_EQ(r.DataCnt, 5000);
  EXPECT_EQ(r.EndTime, r.StartTime + 5000.0 * 200);
  EXPECT_EQ(GetRawSample(9, 2), 0) << "the pad is not stored";
  EXPECT_EQ(GetRawSample(10, 2), 2000);
  EXPECT_EQ(GetRawSample(4999, 2), 2000);
  int32_t err = 0;
  EXPECT_NEAR(SampleValue(4999, 2, err), 0.0, 1e-9);
  EXPECT_FALSE(std::filesystem::exists(r.NameIn)) << "the test file is gone again";
  EXPECT_TRUE(t.ui.Calls().empty());
}

TEST(BinaryChannel, SlotToCreateRefused) {
  {
    CreateCase t;  // slot 0 not loaded from a file in this Start
    FDRType& r = t.ToCreate(1, "new.bin");
    // Clearing NameIn makes slot 0 a slot not loaded from a file, so a slot to create has no
    // length to take.
    SlotRecs[0].NameIn.clear();
    SlotRecs[0].DataCnt = 4000;
    int32_t count = 0;
    CountAndEarliestStart(count, SlotPresent);
    ASSERT_FALSE(LoadBinChannel(SlotRecs[0].NameIn, 0, SlotRecs[0]));
    EXPECT_TRUE(LoadBinChannel(r.NameIn, 1, r));
    // The message names only the file, not its folder.
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Error. Cannot create new.bin"});
  }
  {
    CreateCase t;  // slot 0 itself to create
    FDRType& r = t.ToCreate(0, "first.bin");
    EXPECT_TRUE(LoadBinChannel(r.NameIn, 0, r));
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Error. Cannot create first.bin"});
  }
  {
    CreateCase t;  // folder missing
    FDRType& r = t.ToCreate(1, "no/such/folder/new.bin");
    t.LoadSlot0(10);
    EXPECT_TRUE(LoadBinChannel(r.NameIn, 1, r));
    EXPECT_EQ(t.ui.Messages(), std::vector<std::string>{" Error. Cannot create new.bin"});
  }
}

TEST(BinaryChannel, SlotToCreateWithAnExistingFileLoadsIt) {
  CreateCase t;
  const std::vector<uint16_t> raw = Ramp(800);
  FDRType& r = t.ToCreate(1, "made.bin");
  // The file exists before the load, so the slot to create is loaded from it like a binary file,
  // with the header skipped but not read.
  t.Put("made.bin", Header({}) + Samples(raw));
  r.Caption = "dialog";
  ASSERT_FALSE(ReadBinHeader(r.NameIn, 1));
  EXPECT_EQ(r.Caption, "dialog");
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 1, r));
  EXPECT_EQ(r.DataCnt, 800);
  EXPECT_EQ(t.Stored(1, 0, 800), raw);
}

}  // namespace
}  // namespace qn
