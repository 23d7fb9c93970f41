/*
 * Tests the setup-file reader and writer, the default settings and the start-of-run resets, all of
 * which work on shared global settings state. SetupFileTest rebuilds a freshly started program for
 * each test: module initialisation, a fixed 1024×768 screen on ScriptedUi, then the defaults with
 * the test's temporary folder as the program folder. Most tests follow one cycle: change globals,
 * write a file with Written(), reset to the defaults, read it back with ReadText(), and compare
 * fields or whole files. ScriptedUi records every message and I/O report, so a test can check that
 * nothing or exactly one thing was shown.
 */
#include "engine/QNInitial.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/QNTagLst.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "engine/qnNames.h"
#include "platform/Regional.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedUi;
using test::TempDir;

// Resolves the file against this source file's location, tests/engine/../support/fixtures, so
// __FILE__ must be a path that can still be opened when the test runs. EXPECT rather than ASSERT
// is used because ASSERT cannot return a value; a missing fixture yields an empty string, and the
// comparisons that follow then fail.
std::string Fixture(const std::string& name) {
  const fs::path p = fs::path(__FILE__).parent_path().parent_path() / "support" / "fixtures" / name;
  std::ifstream f(p, std::ios::binary);
  EXPECT_TRUE(f) << "missing fixture " << p;
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Splits only at CRLF, so a bare LF stays inside a line. A final CRLF adds no empty line: "a\r\nb"
// gives {"a","b"} and "a\r\n" gives {"a"}. Empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The state of a program that has just started: module initialisation only,
// then the defaults. Items the defaults leave alone are 0 as at program start.
class SetupFileTest : public ::testing::Test {
 protected:
  // The screen size is set before SetDefaultSettings, so any default that depends on the screen
  // sees the same 1024×768 in every test.
  SetupFileTest() {
    ProgramStart();
    ui.screenWidth = 1024;
    ui.screenHeight = 768;
    SetDefaultSettings(dir.path().string());
  }

  // Static so that tests can also call it to simulate a second program start in the middle of a
  // test.
  static void ProgramStart() {
    InitGlobals();
    EndCoordLon = EndCoordLat = 0.0;
    GraphFont = GraphFontSize = 0;
    TempParms = TTempParms{};
    // These three are zeroed again after value-initialisation so they hold 0, as at program start,
    // whatever TTempParms{} puts there.
    TempParms.Gradient = TempParms.SEDrop = TempParms.Level = 0.0;
    DateSeparator = '.';
  }

  // What the settings would write now.
  std::string Written() {
    const std::string f = dir.File("written.set");
    // Removing the file first makes every call create a new file, so the result never depends on
    // the writer's rules for replacing an existing one.
    fs::remove(f);
    EXPECT_TRUE(WriteSetupFile(f));
    return dir.Read("written.set");
  }

  // Goes through a real file in the temporary folder, so the reader's file handling is exercised
  // as well as its parsing.
  bool ReadText(const std::string& bytes) {
    dir.Write("in.set", bytes);
    return ReadSetupFile(dir.File("in.set"));
  }

  // Lives for the whole test, so every UI call made by the engine, including those from the
  // constructor, is recorded on this object.
  ScriptedUi ui;
  TempDir dir;
};

// Pins the exact bytes of the default file against a fixture.
TEST_F(SetupFileTest, DefaultsWriteTheDocumentedFileByteForByte) {
  const std::string golden = Fixture("setup_file_defaults.txt");
  const std::string first = Written();
  // The line count is checked first, and then each line, so that a mismatch names the first
  // differing line. The final whole-string comparison also catches differences the split hides,
  // such as a bare LF or trailing bytes after the last CRLF.
  ASSERT_EQ(SplitLines(first).size(), 211u);
  const auto want = SplitLines(golden), got = SplitLines(first);
  for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
    EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  EXPECT_EQ(first, golden);

  // Read back and written again: the same bytes.
  ASSERT_TRUE(ReadText(first));
  // Reading a file and then writing it must give back the same bytes. A reader or writer that
  // rounds, trims or reorders a value breaks this.
  EXPECT_EQ(Written(), first);
  EXPECT_EQ(ui.Calls().size(), 0u);
}

// Every persisted field set to a value the defaults never give, different per slot.
void SetEverything() {
  // The three-element tables indexed by s below need kSlotCount to be at most 3.
  for (int s = 0; s < kSlotCount; ++s) {
    FDRType& r = SlotRecs[s];
    // The slot number plus one is used as a scale, so each slot gets different values and a value
    // read into the wrong slot would show.
    const double d = s + 1;
    r.NameIn = "/data/rec " + std::to_string(s) + ".bin  ";
    r.Caption = "  Depth " + std::to_string(s);
    r.SampRate = 250 * (s + 1);
    r.DataCnt = 123456 + s;
    r.StartTime = 1.2345678901234e12 + s;
    // Values such as the tiny negative times, 3e200 and 1e-9 test that the reals are written with
    // enough digits to come back bit for bit.
    r.EndTime = std::array{-0.0075, -0.015, -0.0225}[s];
    r.SmpDelay = -17 - s;
    r.CorrSmpDelay = 42 + s;
    r.GrRepr = -5 + s;
    // Gives 2, 1 and 0 for slots 0 to 2, so a byte field is also tested at its lower bound.
    r.ToCreate = static_cast<uint8_t>(2 - s);
    r.Min = -12.5 * d;
    r.Max = 987.125 * d;
    r.CoeffA = std::array{0.0125, 0.025, 0.0375}[s];
    r.CoeffB = -3.75 * d;
    r.CoeffC = std::array{1e-9, 2e-9, 3e-9}[s];
    r.UsrCoeffA = 2.5 * d;
    r.UsrCoeffB = -0.5 * d;
    r.LowRng = -100.0 * d;
    r.HighRng = std::array{3e200, 6e200, 9e200}[s];
    r.WndSze = static_cast<uint8_t>(7 + s);
    r.LenF8F9 = static_cast<uint8_t>(255 - s);
    r.PosF8F9 = static_cast<uint8_t>(9 - s);
    r.KindEqu = "ADM"[s];
    r.ColumnValue = 3 + s;
    r.HeaderText = 11 + s;
    r.InDelimiter = ";,/"[s];
    r.AutoScaling = 'N';
    r.Derivation = 1;
    r.GridDist = 0.25 * d;
    r.RunMean = 60 + s;
    r.IgnoreEmpLine = true;
    double* poly[] = {&r.Poly_A, &r.Poly_B, &r.Poly_C, &r.Poly_D, &r.Poly_E, &r.Poly_F,
                      &r.Poly_G, &r.Poly_H, &r.Poly_I, &r.Poly_J, &r.Poly_K};
    const double coeff[] = {0.001, -0.002, 1.003, 0.0004, -5.5e-5, 6e-6, 7e-7, -8e-8, 9e-9, 1e-10, -1.1e-11};
    // Multiplying by 1, -2 or 4 only changes the exponent and sign, so each product is exact and
    // the expected values need no tolerance.
    for (int k = 0; k < 11; ++k) *poly[k] = coeff[k] * std::array{1.0, -2.0, 4.0}[s];  // exact scalings
    r.bSet = 1;
    r.bApplyPolynom = 1;
    NameOutFile[s] = "/out/res" + std::to_string(s) + ".txt";
    // Odd j give Enabled 1 and even j give 0, and each Level is j·1.5 − s, so for slot 1, j 3 the
    // line is {3.5, 1.0}.
    for (int j = 0; j < 10; ++j) SubsidiaryLines[s][j] = {j * 1.5 - s, j % 2 ? 1.0 : 0.0};
  }
  Cmt1 = " first comment ";
  Cmt2 = "second";
  // 0x010203·(j+1) gives every colour its own value, so swapped indexes would show.
  for (int j = 0; j < kGraphColourCount; ++j) GraphColours[j] = 0x010203 * (j + 1);
  StartCoordLon = -12.345;
  StartCoordLat = 54.321;
  EndCoordLon = 1e-5;
  EndCoordLat = -89.999;
  GraphFont = 3;
  GraphFontSize = -11;
  FrequSensibility = 2.75;
  TempParms.AsyMin = 7;
  TempParms.AsySlope = 0.002;
  TempParms.Gradient = 0.45;
  TempParms.SEDrop = 0.15;
  TempParms.EventHandle = 2;
  TempParms.WndPnts = 90;
  TempParms.Level = 0.8;
  TempParms.DetEndMethod = 1;
  SampIntervalFactor = 1.5;
  StatFileName = "/out/events.txt";
  OutDlmt = ',';
  DateSeparator = '/';
  AltNullmbar = 1009.75;
}

// Sets every persisted field to a value the defaults never produce, writes the settings, restarts,
// reads them back and compares field by field.
TEST_F(SetupFileTest, EveryPersistedSettingSurvivesTheRoundTrip) {
  SetEverything();
  // The baseline is given a nonzero value before writing, so the test can show that reading drops
  // it instead of carrying it over.
  for (FDRType& r : SlotRecs) r.yOffset = 2.5;
  const std::string file = Written();
  EXPECT_EQ(SplitLines(file).size(), 211u);
  // Copies are taken before ProgramStart, because that call and SetDefaultSettings overwrite these
  // globals.
  const auto slots = SlotRecs;
  const auto subsid = SubsidiaryLines;
  const auto colours = GraphColours;
  const auto out = NameOutFile;
  const TTempParms temp = TempParms;

  ProgramStart();
  SetDefaultSettings(dir.path().string());
  // Settings the file does not hold must stay as they are.
  SlotRecs[1].CursorFlags = 3;
  SlotRecs[1].ReadHeader = 'N';
  SlotRecs[1].DataMin = 4.0;
  TempParms.AsyPoints = 99;
  ASSERT_TRUE(ReadText(file));

  for (int s = 0; s < kSlotCount; ++s) {
    SCOPED_TRACE("slot " + std::to_string(s));
    const FDRType &a = SlotRecs[s], &b = slots[s];
    EXPECT_EQ(a.NameIn, b.NameIn);
    EXPECT_EQ(a.Caption, b.Caption);
    EXPECT_EQ(a.SampRate, b.SampRate);
    EXPECT_EQ(a.DataCnt, b.DataCnt);
    EXPECT_EQ(a.StartTime, b.StartTime);
    EXPECT_EQ(a.EndTime, b.EndTime);
    EXPECT_EQ(a.SmpDelay, b.SmpDelay);
    EXPECT_EQ(a.CorrSmpDelay, b.CorrSmpDelay);
    EXPECT_EQ(a.GrRepr, b.GrRepr);
    EXPECT_EQ(a.ToCreate, b.ToCreate);
    EXPECT_EQ(a.Min, b.Min);
    EXPECT_EQ(a.Max, b.Max);
    EXPECT_EQ(a.CoeffA, b.CoeffA);
    EXPECT_EQ(a.CoeffB, b.CoeffB);
    EXPECT_EQ(a.CoeffC, b.CoeffC);
    EXPECT_EQ(a.UsrCoeffA, b.UsrCoeffA);
    EXPECT_EQ(a.UsrCoeffB, b.UsrCoeffB);
    EXPECT_EQ(a.LowRng, b.LowRng);
    EXPECT_EQ(a.HighRng, b.HighRng);
    EXPECT_EQ(a.yOffset, 0.0) << "the baseline is never carried over";
    EXPECT_EQ(a.WndSze, b.WndSze);
    EXPECT_EQ(a.LenF8F9, b.LenF8F9);
    EXPECT_EQ(a.PosF8F9, b.PosF8F9);
    EXPECT_EQ(a.KindEqu, b.KindEqu);
    EXPECT_EQ(a.ColumnValue, b.ColumnValue);
    EXPECT_EQ(a.HeaderText, b.HeaderText);
    EXPECT_EQ(a.InDelimiter, b.InDelimiter);
    EXPECT_EQ(a.AutoScaling, b.AutoScaling);
    EXPECT_EQ(a.Derivation, b.Derivation);
    EXPECT_EQ(a.GridDist, b.GridDist);
    EXPECT_EQ(a.RunMean, b.RunMean);
    EXPECT_EQ(a.IgnoreEmpLine, b.IgnoreEmpLine);
    EXPECT_EQ(a.Poly_A, b.Poly_A);
    EXPECT_EQ(a.Poly_B, b.Poly_B);
    EXPECT_EQ(a.Poly_C, b.Poly_C);
    EXPECT_EQ(a.Poly_D, b.Poly_D);
    EXPECT_EQ(a.Poly_E, b.Poly_E);
    EXPECT_EQ(a.Poly_F, b.Poly_F);
    EXPECT_EQ(a.Poly_G, b.Poly_G);
    EXPECT_EQ(a.Poly_H, b.Poly_H);
    EXPECT_EQ(a.Poly_I, b.Poly_I);
    EXPECT_EQ(a.Poly_J, b.Poly_J);
    EXPECT_EQ(a.Poly_K, b.Poly_K);
    EXPECT_EQ(a.bSet, b.bSet);
    EXPECT_EQ(a.bApplyPolynom, b.bApplyPolynom);
    EXPECT_EQ(NameOutFile[s], out[s]);
    for (int j = 0; j < 10; ++j) {
      EXPECT_EQ(SubsidiaryLines[s][j].Level, subsid[s][j].Level) << j;
      EXPECT_EQ(SubsidiaryLines[s][j].Enabled, subsid[s][j].Enabled) << j;
    }
  }
  EXPECT_EQ(SlotRecs[1].CursorFlags, 3);
  EXPECT_EQ(SlotRecs[1].ReadHeader, 'N');
  EXPECT_EQ(SlotRecs[1].DataMin, 4.0);
  EXPECT_EQ(Cmt1, " first comment ");
  EXPECT_EQ(Cmt2, "second");
  EXPECT_EQ(GraphColours, colours);
  EXPECT_EQ(StartCoordLon, -12.345);
  EXPECT_EQ(StartCoordLat, 54.321);
  EXPECT_EQ(EndCoordLon, 1e-5);
  EXPECT_EQ(EndCoordLat, -89.999);
  EXPECT_EQ(GraphFont, 3);
  EXPECT_EQ(GraphFontSize, -11);
  EXPECT_EQ(FrequSensibility, 2.75);
  EXPECT_EQ(TempParms.AsyMin, temp.AsyMin);
  EXPECT_EQ(TempParms.AsySlope, temp.AsySlope);
  EXPECT_EQ(TempParms.Gradient, temp.Gradient);
  EXPECT_EQ(TempParms.SEDrop, temp.SEDrop);
  EXPECT_EQ(TempParms.EventHandle, temp.EventHandle);
  EXPECT_EQ(TempParms.WndPnts, temp.WndPnts);
  EXPECT_EQ(TempParms.Level, temp.Level);
  EXPECT_EQ(TempParms.DetEndMethod, temp.DetEndMethod);
  EXPECT_EQ(TempParms.AsyPoints, 99);
  EXPECT_EQ(SampIntervalFactor, 1.5);
  EXPECT_EQ(StatFileName, "/out/events.txt");
  EXPECT_EQ(OutDlmt, ',');
  EXPECT_EQ(DateSeparator, '/');
  EXPECT_EQ(AltNullmbar, 1009.75);

  // Apart from the baseline, the second file is the first one.
  for (FDRType& r : SlotRecs) r.yOffset = 2.5;
  EXPECT_EQ(Written(), file);
}

TEST_F(SetupFileTest, StartTimeLineCarriesTheReadableDate) {
  // 31622400000 ms is 366 days, which takes StartTime 0 (31-12-1980 00:00:00, per the second line
  // checked below) to 1 Jan 1982. Adding 59 days reaches 1 Mar and 3723000 ms adds 01:02:03, for a
  // total of 36723723000 = 3.6723723e10.
  SlotRecs[1].StartTime = 31622400000.0 + 86400000.0 * 59 + 3723000.0;  // 1 Mar 1982 01:02:03
  DateSeparator = '-';
  SlotRecs[2].StartTime = 0.0;
  const auto lines = SplitLines(Written());
  // Two lines come before the slot blocks, and each slot has 45 lines, with StartTime fifth in its
  // block. So slot 1's StartTime is at index 2 + 45 + 4 = 51. The date text uses DateSeparator and
  // is written as day-month-year.
  EXPECT_EQ(lines[2 + 45 + 4], "StartTime\t1\t 3.67237230000000E+0010\t (01-03-1982 01:02:03)");
  // A StartTime of 0 still gets a date, the earliest one, instead of being left without one.
  EXPECT_EQ(lines[2 + 90 + 4], "StartTime\t2\t 0.00000000000000E+0000\t (31-12-1980 00:00:00)");
}

// A newline inside a text is dropped and a TAB becomes a blank, so a text can never start a new
// key line or add fields to its own line.
TEST_F(SetupFileTest, TextsKeepTheirBlanksButNeverBreakTheirLine) {
  SlotRecs[0].Caption = "a\nCaption\t1\tinjected";
  Cmt1 = "  two  ";
  const std::string file = Written();
  const auto lines = SplitLines(file);
  ASSERT_EQ(lines.size(), 211u);
  // Index 3 is slot 0's Caption, the line after slot 0's first line at index 2.
  EXPECT_EQ(lines[3], "Caption\t0\taCaption 1 injected") << "a TAB inside a text is written as a blank";
  EXPECT_EQ(lines[2 + 3 * 45], "Cmt1\t  two  ");
  ASSERT_TRUE(ReadText(file));
  EXPECT_EQ(SlotRecs[0].Caption, "aCaption 1 injected");
  EXPECT_EQ(Cmt1, "  two  ");
}

// Whatever the writer is given, what it writes reads back as the very value
// it wrote, into settings that held something else: file names of any length
// a path may have, texts with TABs, texts longer than the reader takes.
TEST_F(SetupFileTest, WrittenValuesReadBackAsTheyWereWritten) {
  // Both long paths are far beyond the 255-byte limit that captions and comments have, yet they
  // must come back whole. longest is 1 + 4094 = 4095 bytes, the longest name the writer accepts
  // (see NameLongerThanAnyPathIsNotWritten).
  const std::string longName = "/data/" + std::string(300, 'd') + "/" + std::string(200, 'f') + ".bin";
  const std::string longest = "/" + std::string(4094, 'p');
  // After the 254 'c's comes a multi-byte character, so a cut at 255 bytes would fall inside it.
  // The reader keeps only the 254 whole letters.
  const std::string umlauts = std::string(254, 'c') + "\xC3\xA4\xC3\xB6";
  struct Case {
    const char* name;
    std::string* field;
    std::string value;
    std::string readBack;
  } cases[] = {
      {"a name of 512 bytes", &SlotRecs[1].NameIn, longName, longName},
      {"a name of 4095 bytes", &SlotRecs[2].NameIn, longest, longest},
      {"a result file of 512 bytes", &NameOutFile[2], longName, longName},
      {"a statistics file of 4095 bytes", &StatFileName, longest, longest},
      {"a caption with a TAB", &SlotRecs[0].Caption, "Temp\t1", "Temp 1"},
      {"a comment with TABs", &Cmt2, "\tcold\tnight\t", " cold night "},
      {"a caption of 300 bytes", &SlotRecs[1].Caption, std::string(300, 'k'), std::string(255, 'k')},
      {"a comment cut before a whole character", &Cmt1, umlauts, std::string(254, 'c')},
  };
  // Each case writes the file, resets to the defaults so the field holds something else, reads the
  // file, and checks the value. A second write must then match the first. The final reset keeps
  // one case's value out of the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.field = c.value;
    const std::string first = Written();
    SetDefaultSettings(dir.path().string());
    ASSERT_TRUE(ReadText(first));
    EXPECT_EQ(*c.field, c.readBack);
    EXPECT_EQ(Written(), first);
    SetDefaultSettings(dir.path().string());
  }
  EXPECT_TRUE(ui.Calls().empty());
}

// An infinite gain left by a refused load, or any other real that is no
// number, is written as the setting's default, so the file reads back whole.
TEST_F(SetupFileTest, RealsThatAreNoNumberAreWrittenAsTheirDefaults) {
  // The file written from the defaults is the reference. Every non-finite value below must give
  // exactly this file.
  const std::string defaults = Written();
  struct Case {
    const char* name;
    double* field;
  } cases[] = {
      {"gain", &SlotRecs[0].CoeffA},
      {"offset", &SlotRecs[1].CoeffB},
      {"top of the range", &SlotRecs[2].HighRng},
      {"start time with its date", &SlotRecs[0].StartTime},
      {"end time", &SlotRecs[1].EndTime},
      {"sensitivity", &FrequSensibility},
      {"temperature level", &TempParms.Level},
      {"air pressure", &AltNullmbar},
      {"subsidiary line", &SubsidiaryLines[1][4].Level},
  };
  for (const Case& c : cases) {
    // Each field is tried with +∞, −∞ and NaN. The searches that follow also make sure no "INF" or
    // "NAN" text reaches the file under any spelling the C formatting functions use.
    for (const double x : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(x));
      *c.field = x;
      const std::string written = Written();
      EXPECT_EQ(written, defaults);
      EXPECT_EQ(written.find("INF"), std::string::npos);
      EXPECT_EQ(written.find("NAN"), std::string::npos);
      SetDefaultSettings(dir.path().string());
    }
  }
  EXPECT_TRUE(ui.Calls().empty());
}

// A name no path can have is not cut to one that names another file: the
// settings are not written at all.
TEST_F(SetupFileTest, NameLongerThanAnyPathIsNotWritten) {
  dir.Write("kept.set", "Quarnel Setup File\r\nold");
  // 1 + 4095 = 4096 bytes, one more than the 4095 the writer accepts.
  SlotRecs[1].NameIn = "/" + std::string(4095, 'p');
  EXPECT_FALSE(WriteSetupFile(dir.File("kept.set")));
  EXPECT_EQ(dir.Read("kept.set"), "Quarnel Setup File\r\nold");
  ASSERT_EQ(ui.Messages().size(), 1u);
  // The message starts with a blank, then gives the target path and the reason.
  EXPECT_EQ(ui.Messages()[0],
            " " + dir.File("kept.set") +
                " was not written: a file name in the settings is longer than 4095 characters.");
}

// Shows which globals SetDefaultSettings resets and which it keeps. Each one gets a non-default
// value first, so both cases can be seen.
TEST_F(SetupFileTest, DefaultsOfWhatTheFileDoesNotHold) {
  // State left by an earlier run of the routines that the defaults must keep or reset.
  ProgramStart();
  for (int s = 0; s < kSlotCount; ++s) {
    SlotRecs[s].EndTime = 5.0;
    SlotRecs[s].DataMin = 6.0;
    SlotRecs[s].DateParts = {1, 2, 3, 4, 5, 6, 7};
    SlotRecs[s].CursorFlags = 2;
    SlotRecs[s].ReadHeader = 'N';
    HistogramRecs[s] = {9.0, 9.0, 9.0, 9.0, 4.5, "h.txt"};
    HistogramCounts[s][200] = 8;
    FileSkip[s] = 3;
    ChannelModified[s] = true;
  }
  SlotPresent = {false, false, false};
  StartDate = {1, 2, 3, 4, 5, 6, 789};
  SectionBuffers[4] = {10.0, 20.0, 2, true, true};
  TimeDisplayMode = 1;
  AddTag(1, 50);
  // The trailing slash of the folder is dropped for ProgramDir, and "/help/" is appended for
  // HelpDir.
  SetDefaultSettings("/opt/quarnel/bin/");

  for (int s = 0; s < kSlotCount; ++s) {
    SCOPED_TRACE(s);
    const FDRType& r = SlotRecs[s];
    EXPECT_EQ(r.EndTime, 5.0);
    EXPECT_EQ(r.DataMin, 6.0);
    EXPECT_EQ(r.DateParts[6], 7);
    // CursorFlags and ReadHeader go back to 1 and 'Y'. EndTime, DataMin and DateParts keep the
    // values set above.
    EXPECT_EQ(r.CursorFlags, 1) << "B-cursors shown, Sh-cursors not";
    EXPECT_EQ(r.ReadHeader, 'Y');
    EXPECT_EQ(FileSkip[s], 0);
    EXPECT_TRUE(SlotPresent[s]);
    EXPECT_FALSE(ChannelModified[s]);
    EXPECT_EQ(TagLists[s], nullptr);
    EXPECT_EQ(BinComment1[s], " ");
    EXPECT_EQ(BinComment2[s], " ");
    EXPECT_EQ(HistogramRecs[s].MinBin, 0.0);
    EXPECT_EQ(HistogramRecs[s].BinSize, 1.0);
    EXPECT_EQ(HistogramRecs[s].Mean, 0.0);
    EXPECT_EQ(HistogramRecs[s].StdDev, 0.0);
    EXPECT_EQ(HistogramRecs[s].Median, 4.5) << "the median keeps its value";
    EXPECT_EQ(HistogramRecs[s].FileName, "c:\\");
    EXPECT_EQ(HistogramCounts[s][200], 0);
  }
  // The first six parts go back to 82-1-1 00:00:00, while the seventh keeps its 789.
  EXPECT_EQ(StartDate, (std::array<int32_t, 7>{82, 1, 1, 0, 0, 0, 789}));
  // For the section buffer, the position and slot are kept, and only the two flags are cleared.
  EXPECT_EQ(SectionBuffers[4].Start, 10.0);
  EXPECT_EQ(SectionBuffers[4].Slot, 2);
  EXPECT_FALSE(SectionBuffers[4].Selected);
  EXPECT_FALSE(SectionBuffers[4].Stored);
  EXPECT_EQ(SetupFileName, "C:\\");
  EXPECT_EQ(DefaultSettingsName, "$KZ5tmp$.&&&");
  EXPECT_TRUE(InterpolateCursorValues);
  EXPECT_EQ(CaptionPosition, 1);
  EXPECT_EQ(TimeDisplayMode, 0);
  EXPECT_TRUE(TempParms.ShowResults);
  EXPECT_FALSE(TempParms.DrawAsymptote);
  EXPECT_TRUE(TempParms.AppendResults);
  EXPECT_FALSE(TempEventFound);
  EXPECT_EQ(ProgramDir, "/opt/quarnel/bin");
  EXPECT_EQ(HelpDir, "/opt/quarnel/bin/help/");
}

// Trailing slashes are removed, apart from the root, which keeps its single slash.
TEST(DefaultSettings, HelpFolderFollowsTheProgramFolder) {
  ScriptedUi ui;
  struct Case {
    const char* folder;
    const char* programDir;
    const char* helpDir;
  };
  // The root keeps its slash, so its help folder starts with two.
  for (const Case& c : {Case{"/opt/q", "/opt/q", "/opt/q/help/"}, Case{"/opt/q//", "/opt/q", "/opt/q/help/"},
                        Case{"/", "/", "//help/"}}) {
    SetDefaultSettings(c.folder);
    EXPECT_EQ(ProgramDir, c.programDir) << c.folder;
    EXPECT_EQ(HelpDir, c.helpDir) << c.folder;
  }
}

TEST(DefaultSettings, RectanglesFollowTheScreen) {
  ScriptedUi ui;
  struct Case {
    int w, h;
    ImageRect total, totalScale, time;
    int scaleLeft, scaleRight;
  };
  // Exact coordinates for two screen sizes. The left edges are fixed at 2, and the right edges and
  // heights grow with the screen.
  const Case cases[] = {
      {1024, 768, {2, 0, 819, 69}, {2, 71, 819, 109}, {2, 591, 819, 626}, 821, 920},
      {1920, 1080, {2, 0, 1536, 97}, {2, 99, 1536, 153}, {2, 832, 1536, 880}, 1538, 1726},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    ui.screenWidth = c.w;
    ui.screenHeight = c.h;
    TotalImageRect.Top = 0;
    // Tops and bottoms get marker values that GeometryDefaults must not change, because the pane
    // layout owns them.
    for (int s = 0; s < kSlotCount; ++s) PaneRects[s].Top = ScaleRects[s].Bottom = 100 + s;
    GeometryDefaults();
    auto same = [](const ImageRect& a, const ImageRect& b) {
      return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    };
    EXPECT_TRUE(same(TotalImageRect, c.total));
    EXPECT_TRUE(same(TotalTimeScaleRect, c.totalScale));
    EXPECT_TRUE(same(TimeImageRect, c.time));
    for (int s = 0; s < kSlotCount; ++s) {
      EXPECT_EQ(PaneRects[s].Left, 2);
      EXPECT_EQ(PaneRects[s].Right, c.total.Right);
      EXPECT_EQ(ScaleRects[s].Left, c.scaleLeft);
      EXPECT_EQ(ScaleRects[s].Right, c.scaleRight);
      EXPECT_EQ(PaneRects[s].Top, 100 + s) << "tops and bottoms belong to the pane layout";
      EXPECT_EQ(ScaleRects[s].Bottom, 100 + s);
    }
  }
}

// No fixture is used: this test sets every value it checks, so state left by other tests does not
// matter.
TEST(StartResets, PerRecordingValues) {
  const int32_t before[] = {0, 5, -5, 1, 3, -1, 7};
  // Only 0 and 5 are replaced by 1, while -5, 1, 3, -1 and 7 pass through. k % kSlotCount spreads
  // the cases over the slots.
  const int32_t after[] = {1, 1, -5, 1, 3, -1, 7};
  for (size_t k = 0; k < std::size(before); ++k) {
    const int s = static_cast<int>(k % kSlotCount);
    SlotRecs[s].GrRepr = before[k];
    SlotRecs[s].CorrSmpDelay = 12;
    SlotRecs[s].SmpDelay = 12;
    SlotRecs[s].yOffset = 0.75;
    OutDlmt = ';';
    OnsetOffset = 9;
    TempResult.EventDone = true;
    TempResult.SpareWord = 3;
    // CorrSmpDelay, the baseline, the output delimiter, the onset offset and the event result are
    // reset. SmpDelay keeps its 12.
    ResetBeforeStart();
    EXPECT_EQ(SlotRecs[s].GrRepr, after[k]) << before[k];
    EXPECT_EQ(SlotRecs[s].CorrSmpDelay, 0);
    EXPECT_EQ(SlotRecs[s].SmpDelay, 12);
    EXPECT_EQ(SlotRecs[s].yOffset, 0.0) << "a header's calibration is not shifted by the last baseline";
    EXPECT_EQ(OutDlmt, '\t');
    EXPECT_EQ(OnsetOffset, 0);
    EXPECT_FALSE(TempResult.EventDone);
    EXPECT_EQ(TempResult.SpareWord, 0);
  }
}

// ------------------------------------------------------------ reader lines

struct LineCase {
  // Names the case in SCOPED_TRACE output.
  const char* name;
  std::string line;
  // Null: the line must change nothing at all.
  std::function<void()> check;
};

// Feeds each line alone between the banner and a sentinel line. The check lambda inspects what the
// line set; with no check, the whole written file must match the file written before the line.
TEST_F(SetupFileTest, ReaderAppliesOrPassesOverEachLineAsDocumented) {
  const std::string longKey(300, 'K');
  // Numbers use a comma as the decimal point, and values with a second comma or beyond their
  // type's range are skipped. In the last case, "Min\t0\t" (6 characters) plus 1017 blanks is 1023
  // characters, so the '7' is the 1024th and the 8s after it are cut off.
  const std::vector<LineCase> cases = {
      {"slot index out of range", "SampRate\t3\t100", nullptr},
      {"slot index not a number", "NameIn\tx\ta.bin", nullptr},
      {"slot index missing", "SampRate", nullptr},
      {"byte above 255", "WndSze\t0\t300", nullptr},
      {"byte below 0", "ToCreate\t1\t-1", nullptr},
      {"byte 255", "LenF8F9\t1\t255", [] { EXPECT_EQ(SlotRecs[1].LenF8F9, 255); }},
      {"colour index 19", "Color\t19\t0", nullptr},
      {"colour value not integer", "Color\t2\t1.5", nullptr},
      {"colour in hexadecimal, name ignored", "Color\t4\t$FF\tanything",
       [] { EXPECT_EQ(GraphColours[gcJumpLine], 255); }},
      {"subsidiary line j = 10", "subsidline\t0\t10\t1\t1", nullptr},
      {"subsidiary line missing enabled", "subsidline\t0\t3\t1", nullptr},
      {"subsidiary line", "subsidline\t2\t9\t1,5\t1",
       [] {
         EXPECT_EQ(SubsidiaryLines[2][9].Level, 1.5);
         EXPECT_EQ(SubsidiaryLines[2][9].Enabled, 1.0);
       }},
      {"second comma", "Min\t0\t1,5,5", nullptr},
      {"comma as decimal point", "Min\t1\t1,5", [] { EXPECT_EQ(SlotRecs[1].Min, 1.5); }},
      {"blanks in a number", "SampRate\t1\t 20 ", [] { EXPECT_EQ(SlotRecs[1].SampRate, 20); }},
      {"integer beyond 32 bits", "SampRate\t0\t2147483648", nullptr},
      {"real beyond a double", "Max\t0\t1e400", nullptr},
      {"integer key given a real", "GraphFont\t1.5", nullptr},
      {"negative integer", "GraphFont\t-3", [] { EXPECT_EQ(GraphFont, -3); }},
      {"real not a number", "FrequSensibility\tabc", nullptr},
      {"real without a value", "FrequSensibility", nullptr},
      {"start time, date text ignored", "StartTime\t2\t 3.2E+0010\t (garbage)",
       [] { EXPECT_EQ(SlotRecs[2].StartTime, 3.2e10); }},
      {"extra fields ignored", "Poly_K\t2\t0,5\textra\tfields", [] { EXPECT_EQ(SlotRecs[2].Poly_K, 0.5); }},
      {"file name missing", "NameIn\t2", [] { EXPECT_EQ(SlotRecs[2].NameIn, ""); }},
      {"file name empty", "NameIn\t2\t", [] { EXPECT_EQ(SlotRecs[2].NameIn, ""); }},
      {"file name with blanks", "NameIn\t0\t/a b/c.txt ",
       [] { EXPECT_EQ(SlotRecs[0].NameIn, "/a b/c.txt "); }},
      {"caption empty", "Caption\t0\t", nullptr},
      {"caption of 255 characters", "Caption\t1\t" + std::string(255, 'c'),
       [] { EXPECT_EQ(SlotRecs[1].Caption, std::string(255, 'c')); }},
      {"caption of 256 characters", "Caption\t1\t" + std::string(256, 'c'), nullptr},
      {"Boolean other than TRUE", "IgnoreEmpLine\t0\ttrue", [] { EXPECT_FALSE(SlotRecs[0].IgnoreEmpLine); }},
      {"Boolean TRUE", "IgnoreEmpLine\t1\tTRUE", [] { EXPECT_TRUE(SlotRecs[1].IgnoreEmpLine); }},
      {"Boolean empty", "IgnoreEmpLine\t0\t", nullptr},
      {"character: first one counts", "KindEqu\t2\tDx", [] { EXPECT_EQ(SlotRecs[2].KindEqu, 'D'); }},
      {"TAB as delimiter value", "InDelimiter\t1\t\t", nullptr},
      {"TAB as output delimiter", "OutDlmt\t\t", nullptr},
      {"output delimiter", "OutDlmt\t;", [] { EXPECT_EQ(OutDlmt, ';'); }},
      {"date separator", "DateSep\t/", [] { EXPECT_EQ(DateSeparator, '/'); }},
      {"comment without a value", "Cmt2", [] { EXPECT_EQ(Cmt2, ""); }},
      {"comment empty", "Cmt2\t", [] { EXPECT_EQ(Cmt2, ""); }},
      {"comment of 256 characters", "Cmt2\t" + std::string(256, 'x'), nullptr},
      {"comment up to the next TAB", "Cmt1\tnew one\tmore", [] { EXPECT_EQ(Cmt1, "new one"); }},
      {"result file name empty", "name_out_file\t", nullptr},
      {"result file name", "name_out_file\tev.txt", [] { EXPECT_EQ(StatFileName, "ev.txt"); }},
      {"output file index 3", "NameOutFile\t3\tx", nullptr},
      {"output file empty", "NameOutFile\t1\t", nullptr},
      {"output file", "NameOutFile\t1\tres.txt", [] { EXPECT_EQ(NameOutFile[1], "res.txt"); }},
      {"read-only temperature key", "Temp.float\t7", [] { EXPECT_EQ(TempParms.float_, 7); }},
      {"temperature key", "Temp.SE-drop\t0,25", [] { EXPECT_EQ(TempParms.SEDrop, 0.25); }},
      {"baseline is zeroed after reading", "yOffset\t0\t5", nullptr},
      {"key in another case", "caption\t0\tx", nullptr},
      {"unknown key", "Release 4.0", nullptr},
      {"empty key", "\tSampRate\t0\t5", nullptr},
      {"empty line", "", nullptr},
      {"key of 300 characters", longKey + "\t0\t1", nullptr},
      {"key of 255 characters", std::string(255, 'K') + "\t0", nullptr},
      {"line of 5000 characters", "Cmt1\t" + std::string(5000, 'x'), nullptr},
      {"value cut at 1024 characters", "Min\t0\t" + std::string(1017, ' ') + "7" + std::string(3000, '8'),
       [] { EXPECT_EQ(SlotRecs[0].Min, 7.0); }},
  };

  // Before each case the state is rebuilt: IgnoreEmpLine true and Cmt2 "old" are not defaults.
  // They let the cases for a Boolean other than TRUE and an empty comment show a change to false
  // or "".
  const auto reset = [this] {
    ProgramStart();
    SetDefaultSettings(dir.path().string());
    SlotRecs[0].IgnoreEmpLine = true;
    Cmt2 = "old";
  };
  // Reading goes on after the line under test: the sentinel behind it applies.
  const std::string sentinel = "GraphFontSize\t77\r\n";
  reset();
  ASSERT_TRUE(ReadText(std::string(kSetupBanner) + "\r\n" + sentinel));
  // The reference includes the sentinel's GraphFontSize 77, so a case that changes nothing must
  // match it exactly.
  const std::string unchanged = Written();

  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    ASSERT_TRUE(ReadText(std::string(kSetupBanner) + "\r\n" + c.line + "\r\n" + sentinel));
    EXPECT_EQ(GraphFontSize, 77) << "reading stopped early";
    if (c.check)
      c.check();
    else
      EXPECT_EQ(Written(), unchanged);
  }
  EXPECT_EQ(ui.Calls().size(), 0u) << "the reader reports nothing";
}

// LF and CRLF line ends may be mixed, unknown lines are passed over, and for a repeated key the
// later line replaces the earlier value.
TEST_F(SetupFileTest, LinesApplyInAnyOrderAndTheLastOneWins) {
  ASSERT_TRUE(
      ReadText("Quarnel Setup File\nSampRate\t2\t10\nRelease 4.0\r\nSampRate\t2\t30\n"
               "Caption\t0\tFirst\r\nCaption\t0\tSecond"));
  EXPECT_EQ(SlotRecs[2].SampRate, 30);
  EXPECT_EQ(SlotRecs[0].Caption, "Second") << "the last line needs no line end";
}

// The banner must match exactly: case, leading and trailing blanks all count. If the banner is
// refused, nothing changes, not even the baselines, and the reader returns false.
TEST_F(SetupFileTest, OnlyTheExactBannerOpensAFile) {
  for (FDRType& r : SlotRecs) r.yOffset = 3.0;
  const std::string before = Written();
  for (const std::string& bad : {std::string("Quarnel setup file"), std::string("Quarnel Setup File "),
                                 std::string(" Quarnel Setup File"), std::string("")}) {
    SCOPED_TRACE(bad);
    // Default SampRate is 1000, so 5 would show that a line after a refused banner was applied.
    EXPECT_FALSE(ReadText(bad + "\r\nSampRate\t0\t5\r\n"));
    EXPECT_EQ(SlotRecs[0].SampRate, 1000);
    EXPECT_EQ(SlotRecs[0].yOffset, 3.0);
  }
  EXPECT_FALSE(ReadText(""));
  EXPECT_FALSE(ReadSetupFile(dir.File("missing.set")));
  EXPECT_FALSE(ReadSetupFile(dir.path().string())) << "a folder is no file";
  EXPECT_EQ(Written(), before);

  // The banner alone: only the baselines change.
  ASSERT_TRUE(ReadText("Quarnel Setup File\r\n"));
  for (const FDRType& r : SlotRecs) EXPECT_EQ(r.yOffset, 0.0);
  for (FDRType& r : SlotRecs) r.yOffset = 3.0;
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(ui.Calls().size(), 0u);
}

// A byte-order mark is accepted once, right at the start of the file, before the exact banner.
TEST_F(SetupFileTest, BannerAfterAByteOrderMarkOpensAFile) {
  // An editor that saves as UTF-8 may put a byte-order mark before the
  // banner; the file was then passed over without a word.
  dir.Write("edited.set", Fixture("setup_file_saved_with_bom.txt"));
  ASSERT_TRUE(ReadSetupFile(dir.File("edited.set")));
  EXPECT_EQ(SlotRecs[0].SampRate, 250);
  EXPECT_EQ(SlotRecs[1].Caption, "Depth");
  EXPECT_EQ(SlotRecs[1].InDelimiter, ';');
  // Only the file's first bytes can be the mark.
  for (const std::string& bad :
       {std::string("\xEF\xBB\xBF\xEF\xBB\xBFQuarnel Setup File"), std::string("\xEF\xBBQuarnel Setup File"),
        std::string(" \xEF\xBB\xBFQuarnel Setup File"), std::string("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadText(bad + "\r\nSampRate\t0\t5\r\n"));
    EXPECT_EQ(SlotRecs[0].SampRate, 250);
  }
  EXPECT_EQ(ui.Calls().size(), 0u);
}

// ------------------------------------------------------------------ writer

TEST_F(SetupFileTest, WriterReplacesOnlySetupFilesAndEmptyFiles) {
  // The writer replaces an empty file or a file that opens with the banner, with or without a
  // byte-order mark. Any other file is left as it is, and one message naming the target is shown.
  const std::string golden = Fixture("setup_file_defaults.txt");
  struct Case {
    const char* name;
    std::string existing;
    bool replaced;
  };
  const Case cases[] = {
      {"an older setup file", "Quarnel Setup File\r\nRelease 4.0\r\nSampRate\t0\t5\r\n", true},
      {"a setup file with LF line ends", "Quarnel Setup File\nx\n", true},
      {"an empty file", "", true},
      {"a banner in another case", "Quarnel setup file\r\n", false},
      {"a channel file", std::string("\x01\x02\x00\x03", 4), false},
      {"a blank first line", "\r\nQuarnel Setup File\r\n", false},
      {"a setup file saved with a byte-order mark", Fixture("setup_file_saved_with_bom.txt"), true},
      {"a byte-order mark before another text", "\xEF\xBB\xBFQuarnel setup file\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.Clear();
    dir.Write("target", c.existing);
    EXPECT_EQ(WriteSetupFile(dir.File("target")), c.replaced);
    EXPECT_EQ(dir.Read("target"), c.replaced ? golden : c.existing);
    ASSERT_EQ(ui.Calls().size(), c.replaced ? 0u : 1u);
    if (!c.replaced) {
      EXPECT_EQ(ui.Calls()[0].kind, "message");
      EXPECT_NE(ui.Calls()[0].text.find(dir.File("target")), std::string::npos);
    }
  }
  // Nothing but the target is left in the folder.
  size_t entries = 0;
  // A count of one shows that no temporary or backup file is left behind, whether the target was
  // replaced or refused.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);

  ui.Clear();
  EXPECT_TRUE(WriteSetupFile(dir.File("new.set")));
  EXPECT_EQ(dir.Read("new.set"), golden);
  EXPECT_EQ(ui.Calls().size(), 0u);
}

// Each failure returns false and gives one "io" call. The first case also checks that the path
// appears in the report.
TEST_F(SetupFileTest, WriterFailuresAreShownAndReportNoSuccess) {
  // A folder that does not exist.
  const std::string nowhere = dir.File("no/such/folder/x.set");
  EXPECT_FALSE(WriteSetupFile(nowhere));
  ASSERT_EQ(ui.Count("io"), 1u);
  EXPECT_NE(ui.Calls()[0].text.find(nowhere), std::string::npos);

  // A read-only setup file stays as it was.
  ui.Clear();
  const std::string old = "Quarnel Setup File\r\nold\r\n";
  dir.Write("ro.set", old);
  // Only read permission is left, so the writer cannot open the file for writing.
  fs::permissions(dir.File("ro.set"), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(WriteSetupFile(dir.File("ro.set")));
  EXPECT_EQ(ui.Count("io"), 1u);
  EXPECT_EQ(dir.Read("ro.set"), old);

  // A folder in place of the file.
  ui.Clear();
  fs::create_directory(dir.File("sub"));
  EXPECT_FALSE(WriteSetupFile(dir.File("sub")));
  EXPECT_EQ(ui.Count("io"), 1u);
  EXPECT_TRUE(fs::is_directory(dir.File("sub")));
  EXPECT_TRUE(fs::is_empty(dir.File("sub")));
}

// Writing through a symbolic link replaces the contents of the file it points to. The link itself
// and the file's permission bits are kept.
TEST_F(SetupFileTest, ReplacingKeepsTheFilesModeAndLinks) {
  dir.Write("real.set", "Quarnel Setup File\r\n");
  ::chmod(dir.File("real.set").c_str(), 0640);
  fs::create_symlink(dir.File("real.set"), dir.File("link.set"));
  ASSERT_TRUE(WriteSetupFile(dir.File("link.set")));
  EXPECT_TRUE(fs::is_symlink(dir.File("link.set")));
  EXPECT_EQ(dir.Read("real.set"), Fixture("setup_file_defaults.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("real.set").c_str(), &st), 0);
  // 07777 keeps the permission bits plus the setuid, setgid and sticky bits, so any change to the
  // mode fails the comparison.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// -------------------------------------------------------- the previous run

TEST_F(SetupFileTest, ASecondStartShowsTheFirstRunsSettings) {
  // The last-run file lies in the program folder given to SetDefaultSettings.
  const std::string file = dir.File("$KZ5tmp$.&&&");
  EXPECT_EQ(LastRunSetupFile(), file);

  // First start: no file, the defaults stay and nothing is shown.
  ReadLastRunSettings();
  EXPECT_EQ(SlotRecs[0].Caption, "Temp. Channel");
  EXPECT_EQ(ui.Calls().size(), 0u);

  // These fields are changed so the second start can show they were stored; AutoScaling is
  // expected to come back as 'Y' despite being set to 'N'.
  SlotRecs[1].SampRate = 125;
  SlotRecs[1].AutoScaling = 'N';
  TempParms.WndPnts = 30;
  const std::string longComment = std::string(254, 'a') + "\xC3\xA9" + "tail";  // "é" across byte 255
  // The two texts are stored into Cmt1 and Cmt2, cut to 255 bytes. The first loses "tail" and the
  // character that 255 bytes would split; the second keeps 255 of its 300 'b's.
  ASSERT_TRUE(WriteLastRunSettings(longComment, std::string(300, 'b')));
  EXPECT_EQ(Cmt1, std::string(254, 'a')) << "cut to 255 bytes, never inside a character";
  EXPECT_EQ(Cmt2, std::string(255, 'b'));

  // Second start.
  ProgramStart();
  SetDefaultSettings(dir.path().string());
  ReadLastRunSettings();
  EXPECT_EQ(SlotRecs[1].SampRate, 125);
  EXPECT_EQ(SlotRecs[1].AutoScaling, 'Y') << "every start turns Auto scaling on";
  EXPECT_EQ(TempParms.WndPnts, 30);
  EXPECT_EQ(Cmt1, std::string(254, 'a'));
  EXPECT_EQ(Cmt2, std::string(255, 'b'));
}

// A file of that name without the banner is neither read nor overwritten. Only the refused write
// shows a message.
TEST_F(SetupFileTest, AForeignFileInTheProgramFolderIsLeftAlone) {
  const std::string foreign = "not a setup file\r\n";
  dir.Write("$KZ5tmp$.&&&", foreign);
  ReadLastRunSettings();
  EXPECT_EQ(SlotRecs[0].SampRate, 1000);
  // A foreign file gives false and its bytes stay as they are.
  EXPECT_FALSE(WriteLastRunSettings("", ""));
  EXPECT_EQ(dir.Read("$KZ5tmp$.&&&"), foreign);
  EXPECT_EQ(ui.Count("message"), 1u);
}

}  // namespace
}  // namespace qn
