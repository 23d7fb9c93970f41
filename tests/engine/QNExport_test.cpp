// Channel exports: binary files that reload unchanged, text files that match
// a per-sample reference, and failures that keep the old file and say so.

#include "engine/QNExport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNFLoad.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "platform/FileReplacement.h"
#include "platform/NumText.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

using test::ScriptedUi;
using test::StoreFixture;
using test::TempDir;

constexpr int32_t kRate = 1000;

// Bytes above 128 in every sample, so the loader takes the file as binary
// without asking.
std::vector<uint16_t> Wave(int n, unsigned seed = 1) {
  // The fixed seed makes every run produce the same samples. Masking with 0x7F7F and then setting
  // 0x8080 puts each byte in 0x80..0xFF. For example, a draw ending in 0x1234 gives 0x1234 |
  // 0x8080 = 0x92B4.
  std::mt19937 rng(seed);
  std::vector<uint16_t> v(n);
  for (auto& x : v) x = static_cast<uint16_t>(0x8080 | (rng() & 0x7F7F));
  return v;
}

struct Exporter {
  StoreFixture store;
  ScriptedUi ui;
  TempDir dir;

  // Slot with samples behind a pad, calibrated, captioned and commented;
  // the recording starts at a whole second.
  void Slot(int slot, const std::vector<uint16_t>& raw, int32_t pad, const std::string& comment) {
    // The gain 0.01 and offset -20.0 set here are the values the round-trip test expects back
    // after reloading. With a pad, raw[0] becomes stored sample number pad, and the indices below
    // it stay empty.
    StoreFixture::Fill(slot, raw, kRate, 0.01, -20.0, pad);
    FDRType& r = SlotRecs[slot];
    r.CoeffC = 1e-9;
    r.Caption = "Stomach temp " + std::to_string(slot);
    BinComment1[slot] = comment;
    BinComment2[slot] = "second " + std::to_string(slot);
    RecordingStart = DateTimeToMsec(2001, 3, 5, 14, 30, 0, 1);
    // Sample i lies at time i * kRate, so DataCnt * kRate reaches past the last sample. Taking the
    // maximum makes an export up to TotalDuration cover every sample of every filled slot.
    TotalDuration = std::max(TotalDuration, double(r.DataCnt) * kRate);
    // The flag is set so tests can check whether an export clears it.
    ChannelModified[slot] = true;
  }

  // Loads name into slot 1 as the main dialog would with "Read header".
  FDRType& Reload(const std::string& name) {
    // The result goes into slot 1, so the exported slot 0 stays untouched for comparison. The
    // record is reset first so no field from an earlier load can pass the checks.
    FDRType& r = SlotRecs[1];
    r = FDRType{};
    r.NameIn = name;
    r.ToCreate = kToCreateBinary;
    r.ReadHeader = 'Y';
    SlotPresent[1] = true;
    // These loaders report success by returning false, so a true result means the reload failed.
    EXPECT_FALSE(ReadBinHeader(name, 1));
    EXPECT_FALSE(LoadBinChannel(name, 1, r));
    return r;
  }
  std::vector<uint16_t> Samples(int slot) {
    std::vector<uint16_t> v;
    const FDRType& r = SlotRecs[slot];
    // Starting at CorrSmpDelay skips the pad, so only stored samples are returned, in the same
    // order as the raw vector passed to Slot.
    for (int i = r.CorrSmpDelay; i < r.DataCnt; ++i) v.push_back(GetRawSample(i, slot));
    return v;
  }
};

struct RoundTrip {
  const char* name;
  bool section;
  int32_t pad;
  std::string comment;
};

TEST(ExportBinary, ReloadsWithTheSameSamplesCaptionIntervalStartAndComments) {
  // At exactly 70 characters the comment should survive whole. Longer comments are cut to 70, as
  // the long-header test checks.
  const std::string seventy(70, 'c');
  const RoundTrip cases[] = {
      {"entire, no pad, empty comment", false, 0, ""},
      {"entire, pad, 70 characters", false, 7, seventy},
      {"section, no pad, 70 characters", true, 0, seventy},
      {"section into the pad, empty comment", true, 7, ""},
  };
  for (const RoundTrip& c : cases) {
    Exporter e;
    const std::vector<uint16_t> raw = Wave(3000);
    e.Slot(0, raw, c.pad, c.comment);
    // A section from inside the pad (or mid-sample) to sample 2000.
    const double start = c.section ? 3.0 * kRate + 100.0 : 0.0;
    const double end = c.section ? 2000.0 * kRate + 10.0 : TotalDuration;
    // In a section, the start time 3100 falls inside sample 3. With a pad of 7, sample 3 is still
    // pad, so the first written sample is max(3, 7) = 7. The end time 2,000,010 truncates to
    // sample 2000.
    const int32_t first = c.section ? std::max(3, c.pad) : c.pad;
    const int32_t last = c.section ? 2000 : c.pad + 2999;
    const std::string name = e.dir.File("out.bin");
    ASSERT_TRUE(ExportBinarySlot(name, 0, start, end)) << c.name;
    // Each sample takes two bytes after the header. For a section with no pad, 2000 - 3 + 1 = 1998
    // samples give kHeaderSize + 3996 bytes.
    EXPECT_EQ(std::filesystem::file_size(name), size_t(kHeaderSize + 2 * (last - first + 1))) << c.name;

    const FDRType& r = e.Reload(name);
    // raw[0] is stored sample c.pad, so the pad is subtracted to index the raw vector.
    const std::vector<uint16_t> want(raw.begin() + (first - c.pad), raw.begin() + (last - c.pad + 1));
    EXPECT_EQ(e.Samples(1), want) << c.name;
    EXPECT_EQ(r.Caption, "Stomach temp 0") << c.name;
    EXPECT_EQ(r.SampRate, kRate) << c.name;
    // The start time stored in the header is the time of the first written sample. For example,
    // first = 7 gives RecordingStart + 7000, compared exactly.
    EXPECT_EQ(r.StartTime, RecordingStart + double(first) * kRate) << c.name;
    EXPECT_EQ(r.CoeffA, 0.01) << c.name;
    EXPECT_EQ(r.CoeffB, -20.0) << c.name;
    EXPECT_EQ(r.CoeffC, 1e-9) << c.name;
    // An empty comment reads back as a single space.
    EXPECT_EQ(BinComment1[1], c.comment.empty() ? " " : c.comment) << c.name;
    EXPECT_EQ(BinComment2[1], "second 0") << c.name;
    // A successful export must make no call to the UI at all.
    EXPECT_EQ(e.ui.Calls().size(), 0u) << c.name;
  }
}

// Many pages behind a pad, whole and from mid-page to mid-page: more bytes
// than one write takes at a time and than the disk is handed at a time.
TEST(ExportBinary, SpansOfManyPagesReloadUnchanged) {
  constexpr int32_t kPad = 7, kCount = 5'000'000;
  Exporter e;
  const std::vector<uint16_t> raw = Wave(kCount, 5);
  e.Slot(0, raw, kPad, "");
  const struct {
    int32_t first, last;
  } spans[] = {{kPad, kPad + kCount - 1}, {kPad + 12345, kPad + 4'567'890}};
  for (const auto& span : spans) {
    const std::string name = e.dir.File("many.bin");
    // Both bounds are exact sample times and both are inclusive, which the file-size check
    // confirms.
    ASSERT_TRUE(ExportBinarySlot(name, 0, double(span.first) * kRate, double(span.last) * kRate));
    ASSERT_EQ(std::filesystem::file_size(name), size_t(kHeaderSize + 2 * (span.last - span.first + 1)));
    e.Reload(name);
    const std::vector<uint16_t> want(raw.begin() + (span.first - kPad), raw.begin() + (span.last - kPad + 1));
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing millions of sample
    // values.
    EXPECT_TRUE(e.Samples(1) == want) << span.first << ".." << span.last;
  }
}

TEST(ExportBinary, HeaderStartIsTheFirstWrittenSampleToTheNearestSecond) {
  Exporter e;
  e.Slot(0, Wave(100), 0, "");
  // With a rate of 250, sample i lies 250 * i after RecordingStart. Sample 3 is at 750, which
  // rounds to 1000; sample 9 at 2250 rounds to 2000; sample 11 at 2750 rounds to 3000; sample 1 at
  // 250 rounds to 0.
  SlotRecs[0].SampRate = 250;
  const struct {
    int first;
    double shift;
  } cases[] = {{0, 0.0}, {1, 0.0}, {3, 1000.0}, {9, 2000.0}, {11, 3000.0}};
  for (const auto& c : cases) {
    const std::string h = BinaryExportHeader(0, c.first);
    int32_t y = 0, mo = 0, d = 0, hh = 0, mi = 0, ss = 0, ms = 0;
    MsecToDateTime(RecordingStart + c.shift, 1, y, mo, d, hh, mi, ss, ms);
    // The start stands on a line of its own, with a CRLF on each side. DateTimeStr takes the day
    // first, then the month, then the year.
    EXPECT_NE(h.find("\r\n" + DateTimeStr(d, mo, y, hh, mi, ss, ' ') + "\r\n"), std::string::npos) << c.first;
  }
}

TEST(ExportBinary, HeaderLinesFitIn720BytesWithoutLineBreaksInTheTexts) {
  Exporter e;
  e.Slot(0, Wave(100), 0, std::string(200, 'x') + "\r\nnext");
  SlotRecs[0].Caption = "two\r\nlines" + std::string(400, 'n');
  BinComment2[0] = std::string(300, 'y');
  const std::string h = BinaryExportHeader(0, 0);
  ASSERT_EQ(h.size(), size_t(kHeaderSize));
  size_t lines = 0, pos = 0;
  // Each of the ten header lines must end in CRLF, and no lone CR or LF may appear before that
  // CRLF.
  for (; lines < 10; ++lines) {
    const size_t crlf = h.find("\r\n", pos);
    ASSERT_NE(crlf, std::string::npos) << "line " << lines + 1;
    EXPECT_EQ(h.find_first_of("\r\n", pos), crlf) << "a lone CR or LF in line " << lines + 1;
    pos = crlf + 2;
  }
  EXPECT_LE(pos, size_t(kHeaderSize));

  const std::string name = e.dir.File("long.bin");
  ASSERT_TRUE(ExportBinarySlot(name, 0, 0.0, TotalDuration));
  const FDRType& r = e.Reload(name);
  // The CRLF inside the caption is dropped rather than replaced, and the joined text is then cut
  // to 255 bytes.
  EXPECT_EQ(r.Caption, ("twolines" + std::string(400, 'n')).substr(0, 255));
  // Only the 200 x's before the line break can survive, and they are cut to 70.
  EXPECT_EQ(BinComment1[1], std::string(70, 'x'));
  EXPECT_EQ(BinComment2[1], std::string(70, 'y'));
  EXPECT_EQ(r.DataCnt, 100);
}

TEST(ExportBinary, EveryPresentSlotIntoItsOwnNumberedFile) {
  Exporter e;
  e.Slot(0, Wave(500, 1), 0, "a");
  e.Slot(2, Wave(400, 3), 2, "c");
  // Slot 1 is absent, so the export must skip its number rather than write an empty file.
  SlotPresent = {true, false, true};
  ASSERT_TRUE(ExportBinaryAll(e.dir.File("run.bin"), 0.0, TotalDuration));
  EXPECT_TRUE(std::filesystem::exists(e.dir.File("run.000")));
  EXPECT_FALSE(std::filesystem::exists(e.dir.File("run.001")));
  ASSERT_TRUE(std::filesystem::exists(e.dir.File("run.002")));
  const std::vector<uint16_t> slot2 = e.Samples(2);
  e.Reload(e.dir.File("run.002"));
  EXPECT_EQ(e.Samples(1), slot2);
  EXPECT_EQ(BinComment1[1], "c");
  // A full export of each slot clears that slot's modified flag.
  EXPECT_FALSE(ChannelModified[0]);
  EXPECT_FALSE(ChannelModified[2]);
}

TEST(ExportNames, ExtensionReplacedBySlotNumber) {
  const struct {
    const char* in;
    int slot;
    const char* out;
  } cases[] = {
      {"data.txt", 0, "data.000"},  {"/a/data.txt", 1, "/a/data.001"}, {"/a.b/data", 2, "/a.b/data.002"},
      {"x.tar.gz", 2, "x.tar.002"}, {"noext", 0, "noext.000"},
  };
  // Only the last extension of the file part is replaced, using three digits. A dot in a folder
  // name, as in "/a.b/data", does not count, so ".002" is appended there.
  for (const auto& c : cases) EXPECT_EQ(SlotFileName(c.in, c.slot), c.out) << c.in;
}

TEST(ExportBinary, OnlyAnExportOfEverySampleClearsTheModifiedFlag) {
  Exporter e;
  e.Slot(0, Wave(1000), 4, "");
  // Exporting up to 500 s covers only part of the 1004 stored samples, so the flag must stay set.
  ASSERT_TRUE(ExportBinarySlot(e.dir.File("part.bin"), 0, 0.0, 500.0 * kRate));
  EXPECT_TRUE(ChannelModified[0]);
  ASSERT_TRUE(ExportBinarySlot(e.dir.File("all.bin"), 0, 0.0, TotalDuration));
  EXPECT_FALSE(ChannelModified[0]);
}

// A write beyond the file-size limit fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The old limit is saved so the destructor can restore it.
    getrlimit(RLIMIT_FSIZE, &saved_);
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
    // test process.
    old_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = saved_;
    l.rlim_cur = bytes;
    // Only the soft limit is lowered, so restoring it later is allowed.
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    // Both the limit and the signal handler are put back, so later tests write without limits.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_);
  }

 private:
  rlimit saved_{};
  void (*old_)(int) = nullptr;
};

TEST(ExportFailure, FullDiskOrReadOnlyFolderKeepsTheOldFileAndSaysSo) {
  // Every failure kind runs for both the binary and the text export, each time with a fresh
  // fixture and a fresh old file.
  for (const char* where : {"full disk", "read-only folder", "missing folder"}) {
    for (bool binary : {true, false}) {
      Exporter e;
      e.Slot(0, Wave(20000), 0, "");
      std::filesystem::create_directory(e.dir.path() / "sub");
      std::string name = e.dir.File("sub/old.dat");
      e.dir.Write("sub/old.dat", "old content");
      bool ok = true;
      {
        // The limit lives only inside this block, so it is lifted before the assertions and before
        // the temporary folder is removed.
        std::unique_ptr<FileSizeLimit> limit;
        // 20000 samples need far more than 4096 bytes in either format, so the write must run into
        // the limit.
        if (std::string(where) == "full disk") limit = std::make_unique<FileSizeLimit>(4096);
        // Mode 0555 forbids creating files in sub, though old.dat itself stays in place.
        if (std::string(where) == "read-only folder") chmod((e.dir.path() / "sub").c_str(), 0555);
        if (std::string(where) == "missing folder") name = e.dir.File("nowhere/old.dat");
        ok = binary ? ExportBinarySlot(name, 0, 0.0, TotalDuration)
                    : ExportTextFile(0, name, false, 0.0, TotalDuration);
        // Write permission is given back so the file count below and the folder cleanup can
        // proceed.
        chmod((e.dir.path() / "sub").c_str(), 0755);
      }
      const std::string what = std::string(where) + (binary ? ", binary" : ", text");
      EXPECT_FALSE(ok) << what;
      EXPECT_EQ(e.dir.Read("sub/old.dat"), "old content") << what;
      ASSERT_EQ(e.ui.Count("io"), 1u) << what;
      // rfind with position 0 returns 0 only when the message begins with the target name followed
      // by ": ".
      EXPECT_EQ(e.ui.Calls()[0].text.rfind(name + ": ", 0), 0u) << what << ": " << e.ui.Calls()[0].text;
      EXPECT_TRUE(ChannelModified[0]) << what;
      size_t files = 0;
      // Only old.dat may remain in sub, so any temporary file from the failed export would raise
      // the count.
      for (auto& f : std::filesystem::directory_iterator(e.dir.path() / "sub")) files += f.is_regular_file();
      EXPECT_EQ(files, 1u) << what << ": a temporary file was left behind";
    }
  }
}

TEST(ExportFailure, ExistingReadOnlyFileIsNotReplaced) {
  Exporter e;
  e.Slot(0, Wave(10), 0, "");
  e.dir.Write("ro.bin", "keep");
  // The file is read-only while its folder stays writable. The export must still fail, report
  // once, and leave the content alone.
  chmod(e.dir.File("ro.bin").c_str(), 0444);
  EXPECT_FALSE(ExportBinarySlot(e.dir.File("ro.bin"), 0, 0.0, TotalDuration));
  EXPECT_EQ(e.dir.Read("ro.bin"), "keep");
  EXPECT_EQ(e.ui.Count("io"), 1u);
}

// The text a per-sample walk gives: every stored sample of the range, its
// time and its shown value.
std::string ReferenceText(int slot, double start, double end, bool all) {
  // The reference is built sample by sample with none of the exporter's code, so it serves as an
  // independent model of the text file.
  std::string out;
  const FDRType& r = SlotRecs[slot];
  for (int64_t i = 0; i < r.DataCnt; ++i) {
    // The range bounds are turned into sample indices by integer division. At rate 100, a start of
    // 70050 gives 700 and an end of 4,000,000 gives 40000, so samples 700..40000 are kept. Pad
    // samples are skipped as well.
    if (i < r.CorrSmpDelay || int64_t(start) / r.SampRate > i || int64_t(end) / r.SampRate < i) continue;
    out += IntToStr(int64_t(IndexToTime(slot, int32_t(i))));
    for (int s = 0; s < kSlotCount; ++s) {
      // With all set, every present slot gets a column; otherwise only the exported slot does.
      if (all ? !SlotPresent[s] : s != slot) continue;
      out += OutDlmt;
      // The index in slot s is the time divided by that slot's rate. At rates 100 and 300, i = 9
      // is time 900, which maps to j = 3 in slot 1.
      const int64_t j = i * r.SampRate / SlotRecs[s].SampRate;
      int32_t err = 0;
      // A slot with no stored sample at that time still gets its delimiter, leaving an empty
      // field.
      if (j >= SlotRecs[s].CorrSmpDelay && j < SlotRecs[s].DataCnt)
        out += FloatToStr(SampleValue(int32_t(j), s, err));
    }
    out += "\r\n";
  }
  return out;
}

TEST(ExportText, MatchesThePerSampleReference) {
  const struct {
    const char* name;
    bool polynom;
    bool derivation;
    bool all;
    double start, end;
  } cases[] = {
      {"plain, entire", false, false, false, 0.0, 1e12},
      {"polynomial, section", true, false, false, 700.0 * 100 + 50, 40000.0 * 100},
      {"difference mode over the pad", false, true, false, 0.0, 1e12},
      {"all slots into one file", true, false, true, 0.0, 1e12},
  };
  for (const auto& c : cases) {
    Exporter e;
    std::mt19937 rng(7);
    std::vector<uint16_t> a(50000), b(20000);
    for (auto& x : a) x = static_cast<uint16_t>(rng() % 3000);  // repeats, so cached texts are reused
    for (auto& x : b) x = static_cast<uint16_t>(rng());
    // Slot 0 has 50000 samples at rate 100 behind a pad of 9. Slot 1 has 20000 samples at rate 300
    // behind a pad of 3, so the all-slots case mixes two rates and two pads.
    StoreFixture::Fill(0, a, 100, 0.013, -2.5, 9);
    StoreFixture::Fill(1, b, 300, 1.0, 0.0, 3);
    SlotPresent = {true, true, false};
    SlotRecs[0].yOffset = 0.25;
    if (c.polynom) {
      SlotRecs[0].Poly_B = 0.5;
      SlotRecs[0].Poly_D = 0.001;
      SlotRecs[0].bApplyPolynom = 1;
    }
    SlotRecs[0].Derivation = c.derivation ? 1 : 0;
    SampIntervalFactor = 1.5;
    const std::string name = e.dir.File("t.txt");
    // An end of 1e12 lies beyond every sample, so those cases export all stored samples.
    ASSERT_TRUE(ExportTextFile(0, name, c.all, c.start, c.end)) << c.name;
    const std::string got = e.dir.Read("t.txt");
    const std::string want = ReferenceText(0, c.start, c.end, c.all);
    EXPECT_EQ(got.size(), want.size()) << c.name;
    // The index of the first differing character is printed instead of both texts in full.
    EXPECT_TRUE(got == want) << c.name << ": first difference at "
                             << std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first -
                                    got.begin();
  }
}

// An empty export would replace a good one: nothing is written and the
// user is told.
TEST(ExportEmptySection, WritesNothingAndKeepsTheOldFile) {
  const struct {
    const char* name;
    bool binary, all;
  } cases[] = {
      {"text", false, false},
      {"text, all slots into one file", false, true},
      {"binary", true, false},
      {"binary, every slot into its own file", true, true},
  };
  for (const auto& c : cases) {
    Exporter e;
    e.Slot(0, Wave(10), 5, "");
    e.Slot(2, Wave(100), 0, "");
    SlotPresent = {true, false, true};
    // Only the pad of slot 0 lies in 0..4 s; slot 2 stores samples there.
    const double start = 0.0, end = 4.0 * kRate;
    // When binary exports go into numbered files, the first file to be written for the base name
    // e.dat is e.000. So e.000 holds the old content that must survive.
    const std::string name = c.binary && c.all ? "e.000" : "e.dat";
    e.dir.Write(name, "good");
    // The range 0..4000 gives samples 0..4, which are all pad in slot 0, so each export must
    // refuse before writing anything.
    const bool ok = c.binary ? (c.all ? ExportBinaryAll(e.dir.File("e.dat"), start, end)
                                      : ExportBinarySlot(e.dir.File(name), 0, start, end))
                             : ExportTextFile(0, e.dir.File(name), c.all, start, end);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(e.dir.Read(name), "good") << c.name;
    // Slot 2 does hold samples in this range, yet no file may appear for it, because the whole run
    // stops.
    EXPECT_FALSE(std::filesystem::exists(e.dir.File("e.002"))) << c.name;
    ASSERT_EQ(e.ui.Count("message"), 1u) << c.name;
    // The message is built from the same name as the file that was kept.
    EXPECT_EQ(e.ui.Calls()[0].text, NoStoredSampleText(e.dir.File(name))) << c.name;
    EXPECT_TRUE(ChannelModified[0]) << c.name;
    EXPECT_FALSE(HoldsStoredSample(0, start, end)) << c.name;
    // Widening the end to 5 s reaches sample 5, the first stored sample of slot 0.
    EXPECT_TRUE(HoldsStoredSample(0, start, 5.0 * kRate)) << c.name;
  }
}

TEST(ExportBinary, CalibrationTheLoaderWouldRefuseIsNotWritten) {
  // An infinite gain was written as "inf", which the loader refuses.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double a, b, c;
  } cases[] = {
      {"infinite gain", inf, -20, 0},
      {"gain that is no number", std::nan(""), -20, 0},
      {"gain whose top value overflows", 1e308, -20, 0},
      {"infinite offset", 0.01, -inf, 0},
      {"quadratic term that overflows", 0.01, -20, 1e300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exporter e;
    e.Slot(0, Wave(10), 0, "");
    e.Slot(2, Wave(10), 0, "");
    SlotPresent = {true, false, true};
    FDRType& r = SlotRecs[2];
    // The comma operator sets all three coefficients in one statement.
    r.CoeffA = c.a, r.CoeffB = c.b, r.CoeffC = c.c;
    e.dir.Write("one.bin", "good");
    EXPECT_FALSE(ExportBinarySlot(e.dir.File("one.bin"), 2, 0.0, TotalDuration));
    EXPECT_EQ(e.dir.Read("one.bin"), "good");
    // Slot 0 is valid and comes first, yet its file must not appear. The whole run is checked
    // before any file is written.
    EXPECT_FALSE(ExportBinaryAll(e.dir.File("all.bin"), 0.0, TotalDuration));
    EXPECT_FALSE(std::filesystem::exists(e.dir.File("all.000"))) << "no file before the refused one";
    EXPECT_EQ(e.ui.Messages(),
              (std::vector<std::string>{" Range of values too large", " Range of values too large"}));
    EXPECT_TRUE(ChannelModified[2]);
  }
}

// Refusals name the system's own reason, and links are written through as
// by every other writer.
TEST(ExportFailure, NamesTheSystemsReason) {
  const struct {
    const char* name;
    const char* target;
    const char* reason;
  } cases[] = {
      {"a folder at the name", "folder", "Is a directory"},
      {"links that go round", "loop1", "Too many levels of symbolic links"},
      {"a read-only file", "ro.dat", "Permission denied"},
      {"a missing folder", "missing/x.dat", "No such file or directory"},
  };
  for (bool binary : {true, false}) {
    for (const auto& c : cases) {
      Exporter e;
      e.Slot(0, Wave(100), 0, "");
      std::filesystem::create_directory(e.dir.path() / "folder");
      // The two links point at each other, so opening either one fails with the loop error.
      std::filesystem::create_symlink("loop2", e.dir.path() / "loop1");
      std::filesystem::create_symlink("loop1", e.dir.path() / "loop2");
      e.dir.Write("ro.dat", "keep");
      chmod(e.dir.File("ro.dat").c_str(), 0444);
      const std::string name = e.dir.File(c.target);
      const bool ok = binary ? ExportBinarySlot(name, 0, 0.0, TotalDuration)
                             : ExportTextFile(0, name, false, 0.0, TotalDuration);
      const std::string what = std::string(c.name) + (binary ? ", binary" : ", text");
      EXPECT_FALSE(ok) << what;
      ASSERT_EQ(e.ui.Count("io"), 1u) << what;
      // The message must be exactly the name, ": " and the system's error text, with nothing
      // added.
      EXPECT_EQ(e.ui.Calls()[0].text, name + ": " + c.reason) << what;
      EXPECT_EQ(e.dir.Read("ro.dat"), "keep") << what;
      // A refused write must leave the link itself in place rather than replace it with a file.
      EXPECT_TRUE(std::filesystem::is_symlink(e.dir.path() / "loop1")) << what;
    }
  }
}

TEST(ExportBinary, WritesThroughLinksAlsoDanglingOnesAndKeepsTheMode) {
  for (bool binary : {true, false}) {
    Exporter e;
    e.Slot(0, Wave(100), 0, "");
    std::filesystem::create_directory(e.dir.path() / "real");
    e.dir.Write("real/old.dat", "old");
    chmod(e.dir.File("real/old.dat").c_str(), 0600);
    // The first link points at an existing file; the second points at a name in real that does not
    // exist yet.
    std::filesystem::create_symlink("real/old.dat", e.dir.path() / "link");
    std::filesystem::create_symlink("real/new.dat", e.dir.path() / "dangling");
    for (const char* link : {"link", "dangling"}) {
      const std::string name = e.dir.File(link);
      EXPECT_TRUE(binary ? ExportBinarySlot(name, 0, 0.0, TotalDuration)
                         : ExportTextFile(0, name, false, 0.0, TotalDuration))
          << link << binary;
      // Writing goes through to the target, so each name must still be a link afterwards.
      EXPECT_TRUE(std::filesystem::is_symlink(name)) << link << binary;
    }
    // A binary file holds the header plus 100 samples at two bytes each. For text, the file
    // written through the dangling link is the reference size.
    const size_t size = binary ? size_t(kHeaderSize + 200) : e.dir.Read("real/new.dat").size();
    EXPECT_EQ(std::filesystem::file_size(e.dir.File("real/old.dat")), size) << binary;
    EXPECT_EQ(std::filesystem::file_size(e.dir.File("real/new.dat")), size) << binary;
    struct stat st {};
    ASSERT_EQ(stat(e.dir.File("real/old.dat").c_str(), &st), 0);
    // Replacing the target must keep its 0600 mode.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << binary;
    EXPECT_TRUE(e.ui.Calls().empty()) << binary;
    // Only old.dat and new.dat may be in real, so no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(e.dir.path() / "real"), {}), 2) << binary;
  }
}

// Header texts are cut within their byte limits but never inside a
// character, so they read back as whole characters.
TEST(ExportBinary, HeaderTextsAreCutBetweenCharacters) {
  // These are UTF-8 sequences of two, three and four bytes. The caption keeps at most 255 bytes
  // and the first comment at most 70.
  const std::string e2 = "\xC3\xA9", e3 = "\xE2\x82\xAC", e4 = "\xF0\x9F\x90\xA7";
  const struct {
    const char* name;
    std::string caption, comment;
    std::string wantCaption, wantComment;
  } cases[] = {
      {"two-byte letters", std::string(254, 'c') + e2, std::string(69, 'a') + e2, std::string(254, 'c'),
       std::string(69, 'a')},
      {"70 accented letters keep 35", "x",
       [&] {
         std::string t;
         for (int i = 0; i < 70; ++i) t += e2;
         return t;
       }(),
       "x",
       [&] {
         std::string t;
         for (int i = 0; i < 35; ++i) t += e2;
         return t;
       }()},
      {"three and four bytes", std::string(253, 'c') + e3, std::string(67, 'a') + e4, std::string(253, 'c'),
       std::string(67, 'a')},
      {"a character that just fits", std::string(252, 'c') + e3, std::string(66, 'a') + e4,
       std::string(252, 'c') + e3, std::string(66, 'a') + e4},
  };
  for (const auto& c : cases) {
    Exporter e;
    e.Slot(0, Wave(100), 0, c.comment);
    SlotRecs[0].Caption = c.caption;
    const std::string name = e.dir.File("u.bin");
    ASSERT_TRUE(ExportBinarySlot(name, 0, 0.0, TotalDuration)) << c.name;
    const FDRType& r = e.Reload(name);
    EXPECT_EQ(r.Caption, c.wantCaption) << c.name;
    EXPECT_EQ(BinComment1[1], c.wantComment) << c.name;
  }
}

// A write call that kills the process once the export has begun.
ssize_t DieWhileWriting(int fd, const void* data, size_t size) {
  // The counter lives in the process that installs this hook. The first write passes, and the
  // second kills the process mid-export.
  static int calls = 0;
  if (++calls > 1) ::kill(::getpid(), SIGKILL);
  return ::write(fd, data, size);
}

TEST(ExportFailure, AKilledExportLeavesTheOldFileAndNoPassingFile) {
  for (bool binary : {true, false}) {
    Exporter e;
    e.Slot(0, Wave(200000), 0, "");
    e.dir.Write("k.dat", "old");
    // Forking confines the kill to the child. The child works on its own copy of the filled slot
    // and shares only the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // From this call on, the export's writes go through the hook above.
      SetWriteCallForTesting(DieWhileWriting);
      if (binary)
        ExportBinarySlot(e.dir.File("k.dat"), 0, 0.0, TotalDuration);
      else
        ExportTextFile(0, e.dir.File("k.dat"), false, 0.0, TotalDuration);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal shows that the export reached a second write before it was stopped.
    EXPECT_TRUE(WIFSIGNALED(status)) << binary;
    EXPECT_EQ(e.dir.Read("k.dat"), "old") << binary;
    // Only k.dat may remain in the folder, so the killed export must have left no file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(e.dir.path()), {}), 1) << binary;
  }
}

}  // namespace
}  // namespace qn
