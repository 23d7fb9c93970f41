/*
 * Tests the temperature-analysis commands of the graph window: Search next, Write results,
 * Analyse, the level-line shifts, Comment, Help, Parameters and Count events. Each test runs
 * against a synthetic drop event in slot 0. Open fills the slots through StoreFixture, opens the
 * window and resets the shared globals (cursor times in ViewTimes, TempParms, NameOutFile). Tests
 * then trigger menu items and read the results back from TempResult, TempParms, ViewTimes and
 * RedrawFlags. ScriptedUi supplies the answers to prompts and records calls, messages and mouse
 * cursors. WhenModal queues a callback so that it runs inside a dialog's modal loop.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/QNChDat.h"
#include "engine/QNInitial.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/Unit3.h"
#include "graph/core/ChanImage.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Unit3Core.h"
#include "graph/fmCntEvts.h"
#include "graph/fmTempParm.h"
#include "platform/Regional.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

// 38 until sample 99, down by 1 a sample to 28 at 109, back up by 1/64 a
// sample to 38 at 749, flat after; 1000 samples at 1 s. With an asymptote of
// one minute the event runs from sample 99 to 717, and its integral below 38
// is 3242.25 value-seconds.
std::vector<uint16_t> DropEvent() {
  // Values are stored as v*64, matching the 1/64 scale Open passes to Fill. For example, sample
  // 105 is 38-6 = 32, stored as 2048, and sample 173 is 28+64/64 = 29.
  std::vector<uint16_t> raw(1000);
  for (int k = 0; k < 1000; ++k) {
    double v = 38.0;
    if (k >= 100 && k <= 109) v = 38.0 - (k - 99);
    if (k > 109 && k < 749) v = 28.0 + (k - 109) / 64.0;
    raw[k] = static_cast<uint16_t>(v * 64);
  }
  return raw;
}

// Reads the whole file as bytes. A missing file gives an empty string, because the failed stream's
// iterator equals the end iterator.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs f once the next modal dialog has started.
void WhenModal(std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }

class TempAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureQApp();
    ui.screenWidth = 1000;
    ui.screenHeight = 700;
    SetDefaultSettings(dir.path().string());
    // '.' makes the result edit read "54.0375". TearDown restores it because one test switches to
    // ','.
    DecimalSeparator = '.';
  }
  void TearDown() override {
    // QPointer turns null when a test has already deleted the window, so this delete is then a
    // no-op.
    delete window.data();
    ChanImages = {};
    DecimalSeparator = '.';
  }

  // Slot 0 holds the drop event; the other shown slots are flat.
  void Open(const std::vector<int>& shown = {0}) {
    // All three slots first point at absent files, so only the shown slots have data.
    for (int s = 0; s < 3; ++s) SlotRecs[s].NameIn = dir.File("absent" + std::to_string(s) + ".bin");
    for (int s : shown) {
      // An empty file makes the name exist. The samples themselves come from StoreFixture::Fill.
      dir.Write("ch" + std::to_string(s) + ".bin", "");
      SlotRecs[s].NameIn = dir.File("ch" + std::to_string(s) + ".bin");
      if (s == 0)
        test::StoreFixture::Fill(0, slot0, 1000, 1.0 / 64);
      else
        test::StoreFixture::Fill(s, std::vector<uint16_t>(1000, 100), 1000);
      // The display range 20 to 40 covers the event's 28 to 38.
      SlotRecs[s].Min = 20.0;
      SlotRecs[s].Max = 40.0;
      SlotRecs[s].GrRepr = 1;
    }
    // Times are in milliseconds: 1000 samples at 1 s give 1,000,000, and sample 99 lies at 99000.
    TotalDuration = 1000000.0;
    window = OpenGraphWindow(nullptr);
    ASSERT_NE(window.data(), nullptr);
    AnalysisSlot = 0;
    ActiveSlot = 0;
    // One minute of asymptote is what ends the event at sample 717.
    TempParms.AsyMin = 1;
    NameOutFile[0] = dir.File("bird.ex1");
    // F1 and F2 span the whole recording. F4 and F5 start on the first 10 s.
    ViewTimes[vtF1] = 0;
    ViewTimes[vtF2] = 1000000;
    ViewTimes[vtF4] = 0;
    ViewTimes[vtF5] = 10000;
    // Tests see only the calls and cursor changes made after Open.
    ui.Clear();
    ui.cursorHistory.clear();
  }
  TForm3* Form() const { return qobject_cast<TForm3*>(window.data()); }
  void Trigger(const char* item) { Form()->MenuItem(item)->trigger(); }
  std::string Result() const { return Form()->edtRes1->text().toStdString(); }

  // The analysis pane and the total window as a redraw of everything draws
  // them for the current state.
  static void FullRedraw() {
    DrawTotalWindow();
    DrawAllChannels(false);
    DrawTotalWindowMarks();
    DrawAllCursors();
  }
  // Counts differing pixels plus any difference in length. For example, sizes 5 and 3 with one
  // differing pixel among the first 3 give 1+2 = 3.
  static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) n += a[k] != b[k];
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  }
  // A command's own drawing must leave exactly the pixels that a full redraw of the new state
  // produces, in both the pane and the total window.
  void ExpectSameAsFullRedraw(const std::string& after) {
    const std::vector<uint32_t> pane = ChanImages[0]->canvas.Buffer();
    const std::vector<uint32_t> total = TotalImage->canvas.Buffer();
    FullRedraw();
    EXPECT_EQ(Differences(pane, ChanImages[0]->canvas.Buffer()), 0) << "pane after " << after;
    EXPECT_EQ(Differences(total, TotalImage->canvas.Buffer()), 0) << "total window after " << after;
  }

  // The drop event by default; a test may lay single drops into it first.
  std::vector<uint16_t> slot0 = DropEvent();

  test::ScriptedUi ui;
  test::StoreFixture store;
  test::TempDir dir;
  QPointer<QWidget> window;
};

TEST_F(TempAnalysis, SearchNextAndWriteResultsPutTheCursorsOnTheEventAndShowItsIntegral) {
  // Both items run on a freshly opened window. The window is deleted at the end of each pass so
  // that the next Open builds a new one.
  for (const char* item : {"mniSearchnext", "mniWriteResults"}) {
    SCOPED_TRACE(item);
    Open();
    TempResult.EventDone = false;
    Trigger(item);
    // The event found runs from sample 99 to 717, i.e. 99000 to 717000 ms.
    EXPECT_DOUBLE_EQ(ViewTimes[vtF4], 99000.0);
    EXPECT_DOUBLE_EQ(ViewTimes[vtF5], 717000.0);
    EXPECT_TRUE(TempResult.EventDone);
    EXPECT_DOUBLE_EQ(TempResult.BaseLevel, 38.0);
    EXPECT_DOUBLE_EQ(TempResult.EventMin, 28.0);
    // The integral is reported in value-minutes: 3242.25 / 60 = 54.0375.
    EXPECT_NEAR(TempResult.Integral, 54.0375, 1e-9);
    EXPECT_EQ(Result(), "54.0375");
    EXPECT_TRUE(TempParms.ShowResults);
    EXPECT_EQ(RedrawFlags, 0u);  // the request was carried out
    // The hourglass is shown while the search runs and reset afterwards.
    EXPECT_EQ(ui.cursorHistory, (std::vector<int>{crHourGlass, crDefault}));
    delete window.data();
  }
}

TEST_F(TempAnalysis, ASearchThatFindsNothingChangesNothing) {
  Open();
  TempParms.ShowResults = false;
  Trigger("mniSearchnext");
  ASSERT_TRUE(TempResult.EventDone);
  const TTempResult before = TempResult;
  // Snapshot of every cursor time, to prove that a failed search moves none of them.
  const std::array<double, 20> lines = ViewTimes;

  // From the end of the event on the curve only rises.
  Trigger("mniSearchnext");
  EXPECT_EQ(ViewTimes[vtF4], lines[vtF4]);
  EXPECT_EQ(ViewTimes[vtF5], lines[vtF5]);
  EXPECT_EQ(ViewTimes[vtF1], lines[vtF1]);
  EXPECT_EQ(ViewTimes[vtF2], lines[vtF2]);
  // A failed search clears EventDone but keeps the previous event's bounds, integral and result
  // text.
  EXPECT_FALSE(TempResult.EventDone);
  EXPECT_EQ(TempResult.Integral, before.Integral);
  EXPECT_EQ(TempResult.EventStart, before.EventStart);
  EXPECT_EQ(TempResult.EventEnd, before.EventEnd);
  EXPECT_EQ(Result(), "54.0375");
  EXPECT_EQ(ui.cursor, crDefault);
}

TEST_F(TempAnalysis, WithAnotherSlotActiveOnlySearchNextRedraws) {
  Open({0, 1});
  // The flat slot 1 is active while the analysis slot is 0. Write results then does nothing: F5
  // stays at 10 s.
  ActiveSlot = 1;
  TempResult.EventDone = false;
  Trigger("mniWriteResults");
  EXPECT_EQ(ViewTimes[vtF5], 10000.0);
  EXPECT_FALSE(TempResult.EventDone);

  // A pending request shows whether the window was redrawn.
  RedrawFlags = rdPageScale;
  Trigger("mniWriteResults");
  EXPECT_EQ(RedrawFlags, rdPageScale);
  Trigger("mniSearchnext");
  EXPECT_EQ(RedrawFlags, 0u);
  EXPECT_EQ(ViewTimes[vtF4], 0.0);
  EXPECT_EQ(ViewTimes[vtF5], 10000.0);
  EXPECT_FALSE(TempResult.EventDone);
  EXPECT_EQ(ui.cursor, crDefault);
}

// Cursors are put on the event by hand and the level is raised by one degree. Analyse must keep
// that level instead of finding its own.
TEST_F(TempAnalysis, AnalyseStoresTheSectionAgainAtTheKeptLevel) {
  Open();
  ViewTimes[vtF4] = 99000;
  ViewTimes[vtF5] = 717000;
  TempResult.BaseLevel = 39.0;  // shifted up by the user
  RedrawFlags = 0;
  Trigger("mniAnalyze");
  EXPECT_TRUE(TempResult.EventDone);
  EXPECT_DOUBLE_EQ(TempResult.BaseLevel, 39.0);
  // One more degree under every one of the 619 samples.
  EXPECT_NEAR(TempResult.Integral, (3242.25 + 619) / 60, 1e-9);
  // 3861.25 / 60 = 64.354166…, shown with four decimals.
  EXPECT_EQ(Result(), "64.3542");
  EXPECT_EQ(RedrawFlags, 0u);
  // Analyse shows no hourglass and leaves no redraw request.
  EXPECT_TRUE(ui.cursorHistory.empty());
}

// Each command leaves the level line, the marks and the total window's
// cursor marks exactly where a full redraw of the new state puts them.
TEST_F(TempAnalysis, AnalysisCommandsLeaveWhatAFullRedrawShows) {
  const std::vector<std::string> none, notFound{" No further event found. "};
  // messages refers to none or notFound, which outlive both step lists.
  struct Step {
    const char* what;
    std::function<void()> run;
    const std::vector<std::string>& messages;
  };
  auto item = [this](const char* name) { return [this, name] { Trigger(name); }; };
  const Step searchSteps[] = {
      {"Search next", item("mniSearchnext"), none},
      {"Search next after the last event", item("mniSearchnext"), notFound},
      {"Analyse", item("mniAnalyze"), none},
      {"Shift line up", item("mniShiftIntUp"), none},
      {"Shift line down", item("mniShiftIntDown"), none},
      {"Analyse again", item("mniAnalyze"), none},
      {"results hidden", [] { TempParms.ShowResults = false, FullRedraw(); }, none},
      {"Analyse with results hidden", item("mniAnalyze"), none},
      {"Parameters hiding the results",
       [this] {
         // Runs inside the Parameters dialog's modal loop: it unticks the baseline box and
         // confirms.
         WhenModal([] {
           frmTempParm->chxShowBaseline->setChecked(false);
           frmTempParm->btnOK->click();
         });
         Trigger("mniParameters");
         EXPECT_FALSE(TempParms.ShowResults);
       },
       none},
  };
  const Step writeSteps[] = {
      {"Write results", item("mniWriteResults"), none},
      {"Write results after the last event", item("mniWriteResults"), notFound},
      {"Analyse after Write results", item("mniAnalyze"), none},
      {"Shift line up after Write results", item("mniShiftIntUp"), none},
  };
  // Each sequence starts from its own data and a fresh window.
  for (const auto& steps : {std::vector<Step>(std::begin(searchSteps), std::end(searchSteps)),
                            std::vector<Step>(std::begin(writeSteps), std::end(writeSteps))}) {
    slot0 = DropEvent();
    // 32 raw units are half a degree at the 1/64 scale.
    slot0[300] -= 32;  // two single drops of half a degree during the recovery
    slot0[400] -= 32;
    Open();
    FullRedraw();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      ui.Clear();
      step.run();
      // The step must produce exactly these messages: none, or the no-further-event notice.
      EXPECT_EQ(ui.Messages(), step.messages);
      ExpectSameAsFullRedraw(step.what);
    }
    EXPECT_EQ(TempMarks.size(), 2u);
    delete window.data();
  }
}

// Write results leaves one line per event it finds in the result file,
// with the integral the result edit shows; the parameter dialog's Overwrite
// replaces the file once; a file that cannot be written has its box and the
// event stays shown.
TEST_F(TempAnalysis, WriteResultsWritesOneLinePerEventToTheResultFile) {
  // Two copies of the drop event back to back. The second event runs from 1099 s to 1717 s.
  std::vector<uint16_t> two = DropEvent();
  two.insert(two.end(), two.begin(), two.end());
  slot0 = two;
  Open();
  TotalDuration = 2000000;
  ViewTimes[vtF2] = 2000000;
  // With this start time the date and time columns read 01.01.1982. For example, 99 s is 00:01:39
  // and the duration of 618 s is 00:10:18:000.
  RecordingStart = DateTimeToMsec(1982, 1, 1, 0, 0, 0, 0);
  SlotRecs[0].Caption = "Temp. Channel";
  const std::string header = kTempResultHeader;
  const std::string first =
      "01.01.1982\t00:01:39\t01.01.1982\t00:11:57\t00:10:18:000\t   54.0375\t   28.0000\t   38.0000\t"
      "Temp. Channel\r\n";
  const std::string second =
      "01.01.1982\t00:18:19\t01.01.1982\t00:28:37\t00:10:18:000\t   54.0375\t   28.0000\t   38.0000\t"
      "Temp. Channel\r\n";

  Trigger("mniSearchnext");
  ASSERT_TRUE(TempResult.EventDone);
  Trigger("mniAnalyze");
  EXPECT_FALSE(std::filesystem::exists(NameOutFile[0])) << "Search next and Analyse write nothing";

  // Moving F5 back to 10 s makes the next Write results find the first event again.
  ViewTimes[vtF5] = 10000;
  Trigger("mniWriteResults");
  EXPECT_EQ(Result(), "54.0375");
  Trigger("mniWriteResults");
  EXPECT_EQ(ViewTimes[vtF4], 1099000.0);
  EXPECT_EQ(dir.Read("bird.ex1"), header + first + second);
  EXPECT_EQ(ui.Count("io"), 0u);

  // Overwrite, answered in the parameter dialog: the next event replaces
  // the file, the one after it is appended.
  {
    // Result kind 0 asks about the existing file. Answering mrNo chooses overwrite, so
    // AppendResults becomes false.
    TfrmTempParm d(Form());
    d.cbxEventHandle->setCurrentIndex(0);
    ui.Answer(mrNo);
    d.btnOKClick();
    ASSERT_EQ(d.result(), mrOk);
    ASSERT_FALSE(TempParms.AppendResults);
  }
  ViewTimes[vtF5] = 10000;
  Trigger("mniWriteResults");
  // Only the first write after the dialog replaces the file; the write after it appends.
  EXPECT_EQ(dir.Read("bird.ex1"), header + first);
  Trigger("mniWriteResults");
  EXPECT_EQ(dir.Read("bird.ex1"), header + first + second);

  ::chmod(NameOutFile[0].c_str(), 0444);
  ViewTimes[vtF5] = 10000;
  // Cleared so that the check below proves the edit was filled again despite the failed write.
  Form()->edtRes1->clear();
  ui.Clear();
  Trigger("mniWriteResults");
  ASSERT_EQ(ui.Count("io"), 1u);
  // The io message is the file name followed by the system error text.
  EXPECT_EQ(ui.Calls().back().text, NameOutFile[0] + ": Permission denied");
  EXPECT_EQ(dir.Read("bird.ex1"), header + first + second);
  EXPECT_TRUE(TempResult.EventDone);
  EXPECT_EQ(ViewTimes[vtF4], 99000.0);
  EXPECT_EQ(ViewTimes[vtF5], 717000.0);
  EXPECT_EQ(Result(), "54.0375") << "the event stays shown";
}

TEST_F(TempAnalysis, CommentAsksForTheStatisticsComment) {
  Open();
  ui.AnswerText("prey 3");
  Trigger("mniComment");
  EXPECT_EQ(CommentText, "prey 3");
  EXPECT_EQ(ui.Calls().back().text, " Input comment| Enter a comment |");
  ui.AnswerCancel();
  Trigger("mniComment");
  EXPECT_EQ(CommentText, "");
}

TEST_F(TempAnalysis, LevelLineItemsShiftTheLineAndHelpShowsTheAnalysisPage) {
  Open();
  Trigger("mniSearchnext");
  const double level = TempResult.BaseLevel;
  const double integral = TempResult.Integral;
  Trigger("mniShiftIntUp");
  EXPECT_GT(TempResult.BaseLevel, level);
  EXPECT_GT(TempResult.Integral, integral);
  Trigger("mniShiftIntDown");
  EXPECT_DOUBLE_EQ(TempResult.BaseLevel, level);
  EXPECT_NEAR(TempResult.Integral, integral, 1e-9);
  ui.Clear();
  Trigger("mniAnalysisHelp");
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "help");
  EXPECT_EQ(ui.Calls()[0].text, "mniAnaTemp.rtf");
}

// With ',' as the separator the dialog shows and parses numbers with commas, e.g. "0,25".
TEST_F(TempAnalysis, ParameterDialogShowsAndStoresTheParameters) {
  Open();
  DecimalSeparator = ',';
  TempParms.Gradient = 0.25;
  TempParms.DetEndMethod = 0;
  TempParms.AppendResults = false;
  NameOutFile[0] = dir.File("absent.res");
  bool seen = false;
  WhenModal([&] {
    TfrmTempParm* d = frmTempParm;
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Temperature Parameter");
    EXPECT_EQ(d->edtDropGradient->text(), "0,25");
    EXPECT_EQ(d->edtAsyPoints->text(), "1");
    EXPECT_EQ(d->edtLevel->text(), "0,95");
    EXPECT_EQ(d->edtWinSize->text(), "45");
    EXPECT_EQ(d->cbxDetEnd->currentText(), "Level");
    EXPECT_EQ(d->edtResFile->text().toStdString(), NameOutFile[0]);
    // There is no result file to overwrite, so opening the dialog turns AppendResults on.
    EXPECT_TRUE(TempParms.AppendResults);
    // Opened with "Level", the asymptote fields stay enabled until the method changes.
    EXPECT_TRUE(d->edtAsySlope->isEnabled());
    EXPECT_TRUE(d->cbxDrawAsymptote->isEnabled());
    // setCurrentIndex does not emit activated, so the test emits it by hand to reach the dialog's
    // handler.
    d->cbxDetEnd->setCurrentIndex(1);
    emit d->cbxDetEnd->activated(1);
    EXPECT_FALSE(d->edtLevel->isEnabled());
    d->cbxDetEnd->setCurrentIndex(0);
    emit d->cbxDetEnd->activated(0);
    EXPECT_FALSE(d->edtAsySlope->isEnabled());
    EXPECT_FALSE(d->edtAsyPoints->isEnabled());
    EXPECT_TRUE(d->edtLevel->isEnabled());

    d->edtDropGradient->setText("0,5");
    d->edtAsyPoints->setText("2");
    d->edtSEDrop->setText("0,2");
    d->edtWinSize->setText("30");
    d->cbxEventHandle->setCurrentIndex(1);
    d->chxShowBaseline->setChecked(false);
    d->edtResFile->setText(QString::fromStdString(dir.File("new.res")));
    d->btnOK->click();
  });
  Trigger("mniParameters");
  ASSERT_TRUE(seen);
  EXPECT_EQ(frmTempParm, nullptr);
  EXPECT_DOUBLE_EQ(TempParms.Gradient, 0.5);
  EXPECT_EQ(TempParms.AsyMin, 2);
  // AsyPoints follows AsyMin: 2 minutes give 120 points, 60 per minute here.
  EXPECT_EQ(TempParms.AsyPoints, 120);
  EXPECT_DOUBLE_EQ(TempParms.SEDrop, 0.2);
  EXPECT_EQ(TempParms.WndPnts, 30);
  EXPECT_EQ(TempParms.EventHandle, 1);
  EXPECT_EQ(TempParms.DetEndMethod, 0);
  EXPECT_FALSE(TempParms.ShowResults);
  // Event handling kind 1 asks no question, so AppendResults stays on.
  EXPECT_TRUE(TempParms.AppendResults);
  EXPECT_EQ(NameOutFile[0], dir.File("new.res"));
}

TEST_F(TempAnalysis, ParameterDialogAsksAboutAnExistingResultFileOnlyForResultKinds) {
  Open();
  dir.Write("old.res", "x");
  NameOutFile[0] = dir.File("old.res");
  struct Case {
    int kind;
    std::vector<int> answers;  // to the question, in order
    bool append;
  } cases[] = {
      {0, {mrNo}, false}, {3, {mrOk}, true}, {0, {mrCancel, mrNo}, false}, {1, {}, true}, {2, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TfrmTempParm d(Form());
    d.cbxEventHandle->setCurrentIndex(c.kind);
    d.edtAsyPoints->setText("4");
    ui.Clear();
    for (int a : c.answers) ui.Answer(a);
    if (c.answers.size() > 1) {
      // Cancel keeps the dialog open with its values already stored.
      d.btnOKClick();
      EXPECT_EQ(d.result(), 0);
      EXPECT_EQ(TempParms.AsyMin, 4);
    }
    d.btnOKClick();
    EXPECT_EQ(d.result(), mrOk);
    // One append question is expected per scripted answer.
    EXPECT_EQ(ui.Count("append"), c.answers.size());
    if (!c.answers.empty()) {
      EXPECT_EQ(ui.Calls().back().text, "Result file already exists.");
    }
    EXPECT_EQ(TempParms.AppendResults, c.append);
  }
}

// A folder of the result file's name is no result file: nothing to append to.
TEST_F(TempAnalysis, ParameterDialogTakesAFolderForNoResultFile) {
  Open();
  // The folder exists under the result file's name, but the dialog asks nothing and keeps
  // appending.
  std::filesystem::create_directory(dir.path() / "folder.res");
  NameOutFile[0] = dir.File("folder.res");
  TfrmTempParm d(Form());
  d.cbxEventHandle->setCurrentIndex(0);
  ui.Clear();
  d.btnOKClick();
  EXPECT_EQ(d.result(), mrOk);
  EXPECT_EQ(ui.Count("append"), 0u);
  EXPECT_TRUE(TempParms.AppendResults);
}

TEST_F(TempAnalysis, ParameterDialogKeepsWhatOkReadBeforeABadField) {
  Open();
  TfrmTempParm d(Form());
  d.edtAsyPoints->setText("7");
  d.edtAsySlope->setText("flat");
  d.edtDropGradient->setText("2");
  // Fields are read in order. AsyPoints is stored before AsySlope fails to convert, while
  // DropGradient, read later, keeps its 0.3.
  d.btnOKClick();
  EXPECT_EQ(d.result(), 0);
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(TempParms.AsyMin, 7);
  EXPECT_DOUBLE_EQ(TempParms.Gradient, 0.3);
}

TEST_F(TempAnalysis, ParameterDialogRefusesAValueOutsideItsRangeAndStaysOpen) {
  Open();
  TfrmTempParm d(Form());
  d.edtAsyPoints->setText("7");
  d.edtWinSize->setText("-100");
  // The range check runs before anything is stored: AsyMin stays 1 although 7 was typed.
  d.btnOKClick();
  EXPECT_EQ(d.result(), 0);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{" Window size must be at least 1 min."});
  EXPECT_EQ(TempParms.AsyMin, 1) << "nothing stored";
  EXPECT_EQ(TempParms.WndPnts, 45);
  d.edtWinSize->setText("30");
  d.btnOKClick();
  EXPECT_EQ(d.result(), mrOk);
  EXPECT_EQ(TempParms.AsyMin, 7);
  EXPECT_EQ(TempParms.WndPnts, 30);
}

TEST_F(TempAnalysis, ProposalThenCancelKeepsTheProposedValues) {
  Open();
  ViewTimes[vtF4] = 99000;
  ViewTimes[vtF5] = 717000;
  TempParms.EventHandle = 3;
  WhenModal([&] {
    TfrmTempParm* d = frmTempParm;
    ASSERT_NE(d, nullptr);
    // The proposal is made with the cursors on the event and event handling kind 3.
    d->btnProposal->click();
    EXPECT_EQ(d->edtDropGradient->text(), "1.2");
    EXPECT_EQ(d->edtAsyPoints->text(), "3");
    EXPECT_EQ(d->cbxDetEnd->currentIndex(), 3);
    d->btnCancel->click();
  });
  Trigger("mniParameters");
  // Cancel keeps the proposed values: AsyMin 3 gives AsyPoints 180, and the window size becomes
  // 20.
  EXPECT_DOUBLE_EQ(TempParms.Gradient, 1.2);
  EXPECT_EQ(TempParms.AsyMin, 3);
  EXPECT_EQ(TempParms.AsyPoints, 180);
  EXPECT_EQ(TempParms.WndPnts, 20);
  EXPECT_EQ(TempParms.EventHandle, 3);
}

TEST_F(TempAnalysis, ParametersDrawTheAsymptoteWhateverTheAnswerAndASecondTimeRemoveIt) {
  Open();
  ViewTimes[vtF4] = 99000;
  ViewTimes[vtF5] = 717000;
  TempParms.DrawAsymptote = true;
  TempParms.AsySlope = 0.01;
  ASSERT_NE(ChanImages[0], nullptr);
  const std::vector<uint32_t> before = ChanImages[0]->canvas.Buffer();
  // The dialog's answer does not matter. The first call draws the asymptote onto the pane, and the
  // second leaves the pane pixel for pixel as before.
  auto cancel = [] { frmTempParm->btnCancel->click(); };
  WhenModal(cancel);
  Trigger("mniParameters");
  EXPECT_FALSE(ChanImages[0]->canvas.Buffer() == before);
  WhenModal(cancel);
  Trigger("mniParameters");
  EXPECT_TRUE(ChanImages[0]->canvas.Buffer() == before);
}

TEST_F(TempAnalysis, CountEventsTakesThresholdAndFileFromItsDialog) {
  Open();
  ViewTimes[vtF4] = 0;
  ViewTimes[vtF5] = 999000;
  TfrmCntEvts dlg;
  // The menu item uses this dialog through the global pointer, which is reset to null before the
  // dialog goes out of scope.
  frmCntEvts = &dlg;
  EXPECT_EQ(dlg.windowTitle(), "Count Events");
  EXPECT_EQ(dlg.edtThreshold->text(), "0");
  EXPECT_FALSE(dlg.btnResFile->isEnabled());
  EXPECT_FALSE(dlg.edtfName->isEnabled());
  const std::string events = dir.File("events.txt");
  // Replaces the file dialog, so choosing a file returns this path without showing a window.
  dlg.runSaveDialog = [&] { return events; };

  WhenModal([&] {
    dlg.CbxStoreRes->click();
    EXPECT_TRUE(dlg.btnResFile->isEnabled());
    EXPECT_TRUE(dlg.edtfName->isEnabled());
    dlg.btnResFile->click();
    EXPECT_EQ(dlg.edtfName->text().toStdString(), events);
    // A number with trailing text raises one convert error, and the dialog stays open.
    dlg.edtThreshold->setText("37x");
    dlg.btnOK->click();  // not a number: stays open
    EXPECT_TRUE(dlg.isVisible());
    dlg.edtThreshold->setText("37");
    dlg.btnOK->click();
  });
  Trigger("mniCountEvents");
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_DOUBLE_EQ(dlg.Threshold, 37.0);
  // The section starts above 37, drops below it and comes back above.
  ASSERT_EQ(ui.Messages(), std::vector<std::string>{" Nr of events between F4 and F5 : 2"});
  // The event file must start with its header line.
  EXPECT_EQ(ReadFile(events).rfind("Onset\t\tEnd\t\tDuration\tMaxValue\r\n", 0), 0u);

  // A typed name is not taken, and Cancel counts nothing.
  ui.Clear();
  WhenModal([&] {
    // Typing a name does not change ResultFile; only the save dialog sets it.
    dlg.edtfName->setText("typed.txt");
    dlg.btnCancel->click();
  });
  Trigger("mniCountEvents");
  EXPECT_EQ(dlg.ResultFile, events);
  EXPECT_TRUE(ui.Messages().empty());
  frmCntEvts = nullptr;
}

TEST_F(TempAnalysis, CountEventsDialogStartsInTheActiveChannelsFolder) {
  SlotRecs[0].NameIn = dir.File("ch0.bin");
  ActiveSlot = 0;
  TfrmCntEvts dlg;
  // The save dialog opens in the folder of the active slot's input file. dir.File("") ends in a
  // slash, hence the appended "/".
  EXPECT_EQ(dlg.SaveDialog1->directory().absolutePath().toStdString() + "/", dir.File(""));
}

}  // namespace
}  // namespace qn
