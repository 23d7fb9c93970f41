// The help pages against the windows they describe: each page names the
// captions its window really shows, names in bold only what is there, opens
// from that window's Help button, and makes none of the claims it once made
// wrongly. The worked example of the temperature parameters is checked
// against the search itself.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "app/Unit1.h"
#include "engine/QNFLoad.h"
#include "engine/QNTextLoad.h"
#include "engine/QNTimes.h"
#include "engine/QNtemp.h"
#include "graph/core/ProcessCommands.h"
#include "graph/core/TempParmCore.h"
#include "graph/fmAddRamp.h"
#include "graph/fmBiChnlOp.h"
#include "graph/fmChartStyle.h"
#include "graph/fmCntEvts.h"
#include "graph/fmElimPeak.h"
#include "graph/fmExport.h"
#include "graph/fmHistogram.h"
#include "graph/fmPlotChnl.h"
#include "graph/fmPolynom.h"
#include "graph/fmSections.h"
#include "graph/fmStatistics.h"
#include "graph/fmStretchTime.h"
#include "graph/fmSubsidLine.h"
#include "graph/fmTempParm.h"
#include "platform/qt/RtfReader.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

std::string SourceHelpDir() {
  return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "help").string() + "/";
}

QString Normal(QString s) { return s.replace("&&", "\x01").remove('&').replace('\x01', '&').simplified(); }

struct Page {
  QString text;        // the plain text, blanks collapsed
  QStringList bold;    // the bold runs after the title
  QStringList blocks;  // the paragraphs
};

Page ReadPage(const std::string& name) {
  QFile f(QString::fromStdString(SourceHelpDir() + name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  const QByteArray data = f.readAll();
  QTextDocument doc;
  ReadRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())), doc);
  Page page;
  page.text = doc.toPlainText().simplified();
  bool title = true;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (!b.text().trimmed().isEmpty()) page.blocks << b.text().simplified();
    QString run;
    auto flush = [&] {
      QString t = run.simplified();
      while (t.endsWith(':') || t.endsWith('.')) t.chop(1);
      if (!t.trimmed().isEmpty() && !title) page.bold << t.trimmed();
      if (!t.trimmed().isEmpty()) title = false;
      run.clear();
    };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (frag.charFormat().fontWeight() == QFont::Bold)
        run += frag.text();
      else if (!frag.text().trimmed().isEmpty())
        flush();
      else
        run += frag.text();
    }
    flush();
  }
  return page;
}

// What a window shows as text: captions of buttons, labels and boxes, the
// items of its lists. Controls hidden for good (or until later) are left out.
// Shown when the window is: pages of a tab control count, as the user turns to them.
bool Shown(QWidget* c, QWidget* window) {
  for (QWidget* w = c; w && w != window; w = w->parentWidget())
    if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget())) return false;
  return true;
}

QStringList Captions(QWidget* window) {
  QStringList out;
  auto add = [&out](const QString& s) {
    const QString n = Normal(s);
    if (!n.isEmpty() && !out.contains(n)) out << n;
  };
  for (QWidget* c : window->findChildren<QWidget*>()) {
    if (!Shown(c, window)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(c))
      add(b->text());
    else if (auto* l = qobject_cast<QLabel*>(c))
      add(l->text());
    else if (auto* g = qobject_cast<QGroupBox*>(c))
      add(g->title());
    else if (auto* cb = qobject_cast<QComboBox*>(c))
      for (int k = 0; k < cb->count(); ++k) add(cb->itemText(k));
    if (auto* tabs = qobject_cast<QTabWidget*>(c))
      for (int k = 0; k < tabs->count(); ++k) add(tabs->tabText(k));
  }
  return out;
}

struct WindowCase {
  const char* page = "";
  const char* what = "";  // for the failure messages
  std::function<QWidget*(QWidget* owner)> make = {};
  // Captions the page may leave unnamed: texts the window fills in itself.
  QStringList unnamed = {};
  // Numbered captions the page names once, as the second text says.
  std::vector<std::pair<QString, QString>> namedAs = {};
  // Words the page may set in bold that are not captions of this window.
  QStringList otherBold = {};
  bool helpButton = true;  // the window's own Help button opens the page
  bool checkBold = true;
};

class HelpPageWindows : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    std::vector<uint16_t> raw(600);
    for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint16_t>(100 + (k % 50));
    OpenWith(raw, 1000.0, 4000.0);
    for (int s = 1; s < 3; ++s) {
      SlotRecs[s] = SlotRecs[0];
      test::StoreFixture::Fill(s, raw, 10);
    }
    SlotPresent = {true, true, true};
    savedHelpDir = HelpDir;
    HelpDir = SourceHelpDir();
  }
  void TearDown() override {
    HelpDir = savedHelpDir;
    BiChannelMode = 2;
    SectionWindowTest::TearDown();
  }
  std::string savedHelpDir;
};

std::vector<WindowCase> Windows() {
  using Make = std::function<QWidget*(QWidget*)>;
  auto biChannel = [](int32_t mode) {
    return Make([mode](QWidget* o) {
      BiChannelMode = mode;
      return new TfrmBiChannel(o);
    });
  };
  const QStringList biBold = {"Bi-Channel > Add", "Bi-Channel > Subtract", "Bi-Channel > Abs",
                              "Plot chnl-chnl"};
  return {
      // Export shows after the first drawing.
      {.page = "dlgHisto.rtf",
       .what = "Histogram",
       .make = [](QWidget* o) { return new TfrmHistogram(o); },
       .otherBold = {"Export"}},
      {.page = "dlgTempPar.rtf",
       .what = "Temperature Parameter",
       .make = [](QWidget* o) { return new TfrmTempParm(o); },
       .otherBold = {"Search next", "Write results"}},
      {.page = "dlgEvCnt.rtf", .what = "Count Events", .make = [](QWidget* o) { return new TfrmCntEvts(o); }},
      {.page = "mniStatistic.rtf",
       .what = "Statistics",
       .make =
           [](QWidget* o) {
             auto* w = new TfrmStatistics(o);
             w->show();  // its buttons come with the figures
             return w;
           }},
      {.page = "dlgAddRamp.rtf", .what = "Add ramp", .make = [](QWidget* o) { return new TfrmAddRamp(o); }},
      // The channels' captions beside their numbers are the channels' own.
      {.page = "dlgBiChannel.rtf",
       .what = "Bi-Channel > Add",
       .make = biChannel(2),
       .unnamed = {"Temp. Channel"},
       .otherBold = biBold},
      {.page = "dlgBiChannel.rtf",
       .what = "Bi-Channel > Subtract",
       .make = biChannel(1),
       .unnamed = {"Temp. Channel"},
       .otherBold = biBold},
      {.page = "dlgBiChannel.rtf",
       .what = "Bi-Channel > Abs",
       .make = biChannel(3),
       .unnamed = {"Temp. Channel"},
       .otherBold = biBold},
      {.page = "dlgBiChannel.rtf",
       .what = "Plot chnl-chnl",
       .make = biChannel(4),
       .unnamed = {"Temp. Channel"},
       .otherBold = biBold},
      {.page = "dlgElimPeak.rtf",
       .what = "Eliminate Peaks",
       .make = [](QWidget* o) { return new TfrmElimPeaks(o); }},
      {.page = "dlgExportBin.rtf",
       .what = "Export binary",
       .make = [](QWidget* o) { return new TfrmExportBin(o, 0); }},
      {.page = "dlgExportText.rtf",
       .what = "Export text",
       .make = [](QWidget* o) { return new TfrmExportText(o, 0); }},
      {.page = "dlgPolynom.rtf", .what = "Polynom", .make = [](QWidget* o) { return new TfrmPolynom(o); }},
      {.page = "dlgStoreSec.rtf",
       .what = "Store section",
       .make = [](QWidget* o) { return new TfrmStoreSection(o); },
       .namedAs = {{"Buffer \\d", "\"Buffer\" n"}},
       .otherBold = {"Sections > Store", "Sections > Overwrite"}},
      {.page = "dlgStoreSec.rtf",
       .what = "Overwrite",
       .make = [](QWidget* o) { return new TfrmSecOverwrite(o); },
       // Its instructions, which the page gives in its own words.
       .unnamed =
           {"Overwrite the data of the active channel - begining at the F4-cursor - by the data stored in "
            "...",
            "Click into the data channel, move the data section by moving the F4-cursor. Click the 'Fix "
            "it'-button to replace the data."},
       .namedAs = {{"Buffer \\d", "\"Buffer\" n"}},
       .otherBold = {"Sections > Store", "Sections > Overwrite"},
       .helpButton = false},
      {.page = "frmPlotChnlChnl.rtf",
       .what = "Plot channel against channel",
       .make =
           [](QWidget* o) {
             auto* w = new TfrmPlotChnl1againstChnl2(o);
             w->SetSlots(0, 1);
             return w;
           },
       .unnamed = {"Temp. Channel"}},
      // Dialogs of menu items, described on their menu's page.
      {.page = "mniView.rtf",
       .what = "Style",
       .make = [](QWidget* o) { return new TfrmChartStyle(o, 0); },
       .unnamed = {"Temp. Channel"},
       .helpButton = false,
       .checkBold = false},
      {.page = "mniView.rtf",
       .what = "Subsidiary line",
       .make = [](QWidget* o) { return new TFrmSubsidLine(o, 0); },
       .namedAs = {{"Line \\d at y=", "tick \"Line\" 1 to 9 and type the level \"at y=\""}},
       .helpButton = false,
       .checkBold = false},
      {.page = "mniProcess.rtf",
       .what = "Clock drift",
       .make = [](QWidget* o) { return new TfrmStretchTime(o); },
       .helpButton = false,
       .checkBold = false},
  };
}

// Bold words may name a caption of any window the page describes.
void CheckWindow(const WindowCase& c, QWidget* w, const QStringList& pageCaptions, test::ScriptedUi& ui) {
  SCOPED_TRACE(std::string(c.page) + " / " + c.what);
  const Page page = ReadPage(c.page);
  const QStringList captions = Captions(w);
  ASSERT_FALSE(captions.isEmpty());
  for (const QString& caption : captions) {
    // Numbers in lists (line lengths, positions) need no words.
    bool free = QRegularExpression("^\\d+$").match(caption).hasMatch();
    for (const QString& u : c.unnamed) free |= caption == Normal(u);
    for (const auto& [pattern, words] : c.namedAs) {
      if (!QRegularExpression("^" + pattern + "$").match(caption).hasMatch()) continue;
      free = true;
      EXPECT_TRUE(page.text.contains(words))
          << caption.toStdString() << ": the page does not say " << words.toStdString();
    }
    if (!free) {
      EXPECT_TRUE(page.text.contains(caption))
          << "the page does not name: \"" << caption.toStdString() << '"';
    }
  }
  if (c.checkBold) {
    QStringList known = pageCaptions;
    for (const QString& b : c.otherBold) known << Normal(b);
    for (const QString& run : page.bold) {
      for (const QString& part : run.split(", ")) {
        const QString p = part.trimmed();
        bool found = false;
        for (const QString& k : known) found |= k == p || (k.endsWith(':') && k.chopped(1).trimmed() == p);
        EXPECT_TRUE(found) << "bold, but no caption of the window: \"" << p.toStdString() << '"';
      }
    }
  }
  if (c.helpButton) {
    auto* help = w->findChild<QPushButton*>("btnHelp");
    if (!help) help = w->findChild<QPushButton*>("ButtonHelp");
    ASSERT_NE(help, nullptr);
    ui.Clear();
    help->click();
    ASSERT_EQ(ui.Count("help"), 1u);
    EXPECT_EQ(ui.Calls().back().text, c.page);
  }
}

TEST_F(HelpPageWindows, EachDialogPageNamesTheCaptionsOfItsWindowAndOnlyThose) {
  const std::vector<WindowCase> cases = Windows();
  std::vector<std::unique_ptr<QWidget>> windows;
  std::map<std::string, QStringList> pageCaptions;
  for (const WindowCase& c : cases) {
    windows.emplace_back(c.make(Form()));
    ASSERT_NE(windows.back(), nullptr) << c.what;
    pageCaptions[c.page] << Captions(windows.back().get()) << Normal(windows.back()->windowTitle());
  }
  for (size_t k = 0; k < cases.size(); ++k)
    CheckWindow(cases[k], windows[k].get(), pageCaptions[cases[k].page], ui);
}

TEST(HelpPageMainDialog, TheMainDialogPageNamesEveryControlOfTheChannelPages) {
  test::EnsureQApp();
  test::ScriptedUi ui;
  test::TempDir dir;
  FreeSamplePages();
  InitGlobals();
  TForm1 form(nullptr, dir.path().string());
  ASSERT_TRUE(form.Launched());
  // A backslash would read as a mistyped escape on the page.
  WindowCase c{.page = "mainTemp.rtf", .what = "Main Dialog", .namedAs = {{"\\\\", "the backslash"}}};
  // The tabs after the first carry the channels' captions, whatever they are.
  for (int k = 1; k < form.PageControl1->count(); ++k) c.unnamed << form.PageControl1->tabText(k);
  CheckWindow(c, &form, Captions(&form), ui);
}

// Claims a page must make, and claims it must not, paragraph by paragraph.
TEST(HelpPageClaims, PagesSayWhatTheirWindowsDoAndNothingElse) {
  struct Claim {
    const char* page;
    const char* paragraph;  // the paragraph that begins so; empty: the whole page
    const char* words;
    bool said;
  };
  const Claim claims[] = {
      // Draw shows bars, axes and a read-out; mean, deviation and median only go into the export.
      {"dlgHisto.rtf", "Draw", "mean", false},
      {"dlgHisto.rtf", "Draw", "median", false},
      {"dlgHisto.rtf", "Draw", "deviation", false},
      {"dlgHisto.rtf", "Export", "Mean", true},
      {"dlgHisto.rtf", "", "Illegal bin size", true},
      // An onset needs the fall over the next 30 seconds as well.
      {"dlgTempPar.rtf", "", "the least fall rate that starts an event", false},
      {"dlgTempPar.rtf", "Drop Gradient", "30 s", true},
      {"dlgTempPar.rtf", "Drop Gradient", "9 \u00b0C", true},
      {"dlgTempPar.rtf", "", "No further event found.", true},
      {"dlgTempPar.rtf", "", "Write results", true},
      // The channel files the user must bring.
      {"mainTemp.rtf", "", "QN file info", true},
      {"mainTemp.rtf", "", "720 bytes", true},
      {"mainTemp.rtf", "", "CR LF", true},
      {"mainTemp.rtf", "", "little-endian", true},
      {"mainTemp.rtf", "", "unsigned 16-bit", true},
      {"mainTemp.rtf", "", "quadratic", true},
      {"mainTemp.rtf", "", "sampling interval in ms", true},
      {"mainTemp.rtf", "", "one value per line", true},
      {"mainTemp.rtf", "", "Temp. Channel", true},
      // What counts as a line without a value, files from spreadsheets, and
      // the start lines of a header that Start refuses.
      {"mainTemp.rtf", "", "Lines with nothing on them are always skipped", false},
      {"mainTemp.rtf", "", "only a control character (such as a final Ctrl-Z)", true},
      {"mainTemp.rtf", "", "An empty cell keeps its column", true},
      {"mainTemp.rtf", "", "byte-order mark before the first line of a \"CSV UTF-8\" file is passed over",
       true},
      {"mainTemp.rtf", "", "setup file saved with a UTF-8 byte-order mark reads", true},
      {"mainTemp.rtf", "", "\"Invalid numeric input in header line 4\"; nothing is loaded", true},
      // The ends of a smoothed channel, the kept samples of a two-channel
      // result, the rounded count of Insert points.
      {"mniSmooth.rtf", "", "the first or the last value for the positions outside", true},
      {"dlgBiChannel.rtf", "Store results in channel Nr", "are kept", true},
      {"mniProcess.rtf", "Insert points", "2.5 gives 2", true},
      {"mniProcess.rtf", "Insert points", "\"Illegal value\"", true},
      {"mniHelp.rtf", "", "the Win height, Style, Subsidiary line, Clock drift and Overwrite windows", true},
      // Write results writes its line.
      {"mniAnaTemp.rtf", "Write results", "result file", true},
      {"mniAnaTemp.rtf", "Write results", "the same as Search next", false},
      {"dlgEvCnt.rtf", "", "Help", true},
      // The events file ends an event on the last sample before one below.
      {"dlgEvCnt.rtf", "", "ends at the next sample below", false},
      {"dlgEvCnt.rtf", "", "ends at the last sample before the next sample below it", true},
      // The refusals of the dialogs, in their own words.
      {"dlgElimPeak.rtf", "", kPeakLengthTooSmall, true},
      {"dlgElimPeak.rtf", "", kPeakLengthTooLarge, true},
      {"dlgTempPar.rtf", "", "with Asy Length 0 it ends at its onset", false},
      {"dlgTempPar.rtf", "", "Asy Length must be at least 1 min.", true},
      {"dlgTempPar.rtf", "", "Asy Length too short for this channel.", true},
      {"dlgTempPar.rtf", "", "Level must be greater than 0 and at most 1.", true},
      {"dlgTempPar.rtf", "", "Window size must be at least 1 min.", true},
      {"dlgTempPar.rtf", "", "each event is found once", true},
      {"dlgPolynom.rtf", "", kPolynomNotFinite, true},
      {"mniyZoom.rtf", "", "The y range is too large.", true},
      // Some windows have no Help button.
      {"mniHelp.rtf", "", "every dialog a Help button", false},
      // The comments of a binary header are limited in bytes, and an export
      // that would write nothing says so.
      {"dlgExportBin.rtf", "Comment1, Comment2", "at most 70 bytes", true},
      {"dlgExportBin.rtf", "Comment1, Comment2", "70 characters", false},
      {"dlgExportBin.rtf", "", " : the section holds no stored sample. Nothing exported.", true},
      {"dlgExportBin.rtf", "", " Range of values too large", true},
      {"dlgExportText.rtf", "", " : the section holds no stored sample. Nothing exported.", true},
      // dy runs from F4 to F5 the other way round.
      {"mniStatistic.rtf", "Differences", "value at F4 minus the value at F5", true},
      {"mniStatistic.rtf", "Differences", "value at F5 minus", false},
  };
  for (const Claim& c : claims) {
    const Page page = ReadPage(c.page);
    QString where = page.text;
    if (*c.paragraph) {
      where.clear();
      for (const QString& b : page.blocks)
        if (b.startsWith(QString::fromUtf8(c.paragraph))) where += b + "\n";
      ASSERT_FALSE(where.isEmpty()) << c.page << ": no paragraph " << c.paragraph;
    }
    EXPECT_EQ(where.contains(QString::fromUtf8(c.words)), c.said)
        << c.page << " / " << c.paragraph << ": " << c.words;
  }
}

// ---- the examples of channel files on the main dialog's page ----

// The indented lines of a page, in order.
QStringList ExampleLines(const std::string& name) {
  QStringList out;
  QFile f(QString::fromStdString(SourceHelpDir() + name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray data = f.readAll();
  QTextDocument doc;
  ReadRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())), doc);
  for (const QString& line : doc.toPlainText().split(QRegularExpression("[\n\u2028]")))
    if (line.startsWith('\t')) out << line.mid(1);
  return out;
}

TEST(HelpPageFiles, TheChannelFilesOfTheMainDialogPageLoadAsItSays) {
  test::StoreFixture store;
  test::ScriptedUi ui;
  test::TempDir dir;
  SetDefaultSettings(dir.path().string());
  const QStringList lines = ExampleLines("mainTemp.rtf");
  ASSERT_EQ(lines.size(), 13) << "ten header lines, then three lines of a text file";

  // The binary file: the header as shown, blanks up to byte 720, two samples.
  std::string bin;
  for (int k = 0; k < 10; ++k) bin += lines[k].toStdString() + "\r\n";
  ASSERT_LE(bin.size(), 720u);
  bin.resize(720, ' ');
  for (uint16_t raw : {uint16_t{48000}, uint16_t{47000}}) {
    bin += static_cast<char>(raw & 0xFF);
    bin += static_cast<char>(raw >> 8);
  }
  dir.Write("penguin.bin", bin);
  FDRType& r = SlotRecs[0];
  r.NameIn = dir.File("penguin.bin");
  r.ToCreate = 2;
  r.ReadHeader = 'Y';
  SlotPresent[0] = true;
  ASSERT_FALSE(ReadBinHeader(r.NameIn, 0));
  SetScalingFromRange(0);
  ASSERT_FALSE(LoadBinChannel(r.NameIn, 0, r));
  EXPECT_EQ(r.Caption, "Temp. Channel");
  EXPECT_EQ(r.SampRate, 1000);
  EXPECT_EQ(r.StartTime, DateTimeToMsec(2026, 12, 16, 8, 30, 0, TimeUnit));
  EXPECT_EQ(BinComment1[0], "logger 17");
  EXPECT_EQ(BinComment2[0], "penguin B");
  EXPECT_EQ(r.DataCnt, 2);
  int32_t err = 0;
  EXPECT_NEAR(SampleValue(0, 0, err), 38.0, 1e-9) << "raw 48000, as the page says";
  EXPECT_NEAR(SampleValue(1, 0, err), 37.0, 1e-9);

  // The text file with the settings the page gives.
  std::string text;
  for (int k = 10; k < 13; ++k) text += lines[k].toStdString() + "\r\n";
  dir.Write("export.txt", text);
  FDRType& t = SlotRecs[1];
  t.NameIn = dir.File("export.txt");
  t.ToCreate = 0;
  t.HeaderText = 1;
  t.ColumnValue = 3;
  t.InDelimiter = ';';
  t.AutoScaling = 'Y';
  t.SampRate = 1000;
  SlotPresent[1] = true;
  ASSERT_FALSE(LoadTextChannel(1, t));
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(t.DataCnt, 2);
  EXPECT_NEAR(SampleValue(0, 1, err), 38.1, 1e-4);
  EXPECT_NEAR(SampleValue(1, 1, err), 38.0, 1e-4);
}

// ---- the worked example of the temperature parameters ----

// 38 degC, a fall of 0.4 degC per second to 30 degC (8 degC in 20 s), then a
// recovery of 1/64 degC per second back to 38 degC; one sample per second.
std::vector<double> PreyEvent() {
  std::vector<double> v(2400, 38.0);
  for (int i = 100; i <= 119; ++i) v[i] = 38.0 - 0.4 * (i - 99);
  for (int i = 120; i < 2400; ++i) v[i] = std::min(38.0, 30.0 + (i - 119) / 64.0);
  return v;
}

class HelpPageExample : public ::testing::Test {
 protected:
  void SetUp() override {
    TempParmsDefaults();
    TempResult = TTempResult{};
    std::vector<uint16_t> raw;
    for (double x : PreyEvent()) raw.push_back(static_cast<uint16_t>(std::lround(x * 1000)));
    test::StoreFixture::Fill(0, raw, 1000, 0.001);
    AnalysisSlot = 0;
    ViewTimes[vtF1] = 0;
    ViewTimes[vtF2] = 2400 * 1000.0;
    ViewTimes[vtF4] = 0;
    ViewTimes[vtF5] = 10 * 1000.0;
  }
  // The onset and end found from F5 on, in seconds; -1 when nothing is.
  std::pair<int, int> Search(const TTempParms& p) {
    bool found = false, moved = false;
    FindNextTempEvent(0, found, moved, p);
    if (!found) return {-1, -1};
    return {static_cast<int>(std::lround(ViewTimes[vtF4] / 1000)),
            static_cast<int>(std::lround(ViewTimes[vtF5] / 1000))};
  }
  test::StoreFixture store;
  test::ScriptedUi ui;
};

TEST_F(HelpPageExample, TheDefaultsPassOverAnEightDegreeDropAndTheLoweredGradientFindsIt) {
  // The page's numbers.
  const Page page = ReadPage("dlgTempPar.rtf");
  for (const char* words : {"8 \u00b0C", "20 s", "0.4 \u00b0C", "0.2", "6 \u00b0C", "99 s", "606 s", "0.48"})
    EXPECT_TRUE(page.text.contains(QString::fromUtf8(words))) << words;

  TTempParms p = TempParms;
  EXPECT_EQ(Search(p), std::make_pair(-1, -1)) << "8 degC within 30 s is less than 30 x 0.3";
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0], " No further event found. ");

  p.Gradient = 0.2;
  ViewTimes[vtF5] = 10 * 1000.0;
  // Back to the start of the fall; the end when 95 % of the 8 degC are regained.
  EXPECT_EQ(Search(p), std::make_pair(99, 606));
  EXPECT_DOUBLE_EQ(TempResult.BaseLevel, 38.0);
  EXPECT_NEAR(TempResult.EventMin, 30.0, 1e-9);

  // Proposal over the event: 1.2 times the mean fall rate, too steep for
  // the 30-second rule on an even fall.
  ViewTimes[vtF4] = 99 * 1000.0;
  ViewTimes[vtF5] = 606 * 1000.0;
  TTempParms proposed = TempParms;
  ASSERT_TRUE(ProposeTempParms(proposed));
  EXPECT_NEAR(proposed.Gradient, 0.48, 1e-9);
  ViewTimes[vtF5] = 10 * 1000.0;
  EXPECT_EQ(Search(proposed), std::make_pair(-1, -1));
}

}  // namespace
}  // namespace qn
