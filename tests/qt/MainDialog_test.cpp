/*
 * Drives TForm1 on the offscreen platform through the MainDialogTest harness: clicks, typed keys
 * and window activations go through Qt, file dialogs are answered from fileAnswers and message
 * boxes are recorded by ui. The checks read both the controls and the engine globals (SlotRecs,
 * comments, GraphColours, SetupFileName), because the dialog copies between them at activations,
 * focus exits, Start and close. Closing the form frees the sample pages and writes the last-run
 * settings file into the temporary program folder. A new TForm1 on the same folder reads that file
 * back. Start opens plain marked windows here, so no real graph is needed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <vector>

#include "engine/QNInitial.h"
#include "platform/qt/Activation.h"
#include "qt/MainDialogHarness.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using test::MainDialogTest;

// Adds a helper that sets up one readable channel and records each window Start opens.
class MainDialog : public MainDialogTest {
 protected:
  // Slot 0 a small binary channel, the others empty; Start opens a plain
  // program window for the graph window, kept in windows.
  void StartsPlainGraphWindows(std::vector<QPointer<QWidget>>& windows) {
    // Slot 0 reads this 64-byte binary file with no header ('N'), so Start has an input to open.
    dir.Write("a.bin", std::string(64, '\x01'));
    SlotRecs[0].NameIn = dir.File("a.bin");
    SlotRecs[0].ToCreate = kToCreateBinary;
    SlotRecs[0].ReadHeader = 'N';
    // Empty input names on the other slots leave only slot 0 to process.
    for (int s = 1; s < kSlotCount; ++s) SlotRecs[s].NameIn.clear();
    // Captures windows by reference, so Start may only be clicked while that vector lives. Each
    // window deletes itself on close, and its QPointer then turns null, which the tests check.
    form->openGraphWindow = [&windows](TForm1& owner) -> QWidget* {
      auto* g = new QWidget(&owner, Qt::Window);
      g->setAttribute(Qt::WA_DeleteOnClose);
      MarkProgramWindow(g);
      g->show();
      windows.emplace_back(g);
      return g;
    };
  }
};

// Path of a fixture file: from this source file's folder one level up, then support/fixtures.
std::string Fixture(const std::string& name) {
  return (fs::path(__FILE__).parent_path().parent_path() / "support" / "fixtures" / name).string();
}

// Name of the settings file the dialog leaves in its program folder at close and reads at launch.
const char kLastRun[] = "$KZ5tmp$.&&&";

TEST_F(MainDialog, ComesUpWithItsControlsAndReleasesTheStoreOnClose) {
  EXPECT_EQ(form->windowTitle(), "Quarnel Stom. Temp. Analysis, Main Dialog");
  EXPECT_EQ(form->size(), QSize(591, 522));
  // The store of 2400 sample pages is allocated at launch and freed at close.
  EXPECT_EQ(SamplePageCount, 2400);
  EXPECT_NE(SamplePages[0], nullptr);
  EXPECT_NE(SamplePages[2399], nullptr);

  auto* start = General<QPushButton>("ButtonStart");
  EXPECT_EQ(start->text(), "Start");
  EXPECT_TRUE(start->isDefault());
  EXPECT_EQ(General<QPushButton>("ButtonHelp")->text(), "&Help");
  EXPECT_EQ(General<QPushButton>("ButtonClose")->text(), "&Close");
  EXPECT_EQ(General<QPushButton>("btnCfgFile")->text(), "&Read config. file");
  EXPECT_EQ(General<QPushButton>("btnSaveConfig")->toolTip(), "Store current settings ");
  auto* pages = General<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 4);
  EXPECT_EQ(pages->tabText(0), "General ");
  EXPECT_EQ(pages->widget(1), form->ChannelSheets[0]);

  ShowActive();
  // 300 characters, more than the 255 the comment keeps.
  General<QLineEdit>("edtCmt1")->setText(QString(300, 'x'));
  QTest::mouseClick(General<QPushButton>("ButtonClose"), Qt::LeftButton);
  EXPECT_EQ(SamplePageCount, 0);
  EXPECT_EQ(SamplePages[0], nullptr);
  EXPECT_EQ(Cmt1.size(), 255u) << "comments are cut to 255 bytes";
  EXPECT_TRUE(fs::is_regular_file(dir.File(kLastRun))) << "the settings of the run are kept";
}

// A graph window closed but not yet deleted when the next Start opens its
// successor goes down with the dialog's children, after the dialog's own
// destructor: it must not call back into the half-destroyed dialog.
TEST_F(MainDialog, AClosedGraphWindowStillToBeDeletedGoesDownQuietlyWithTheDialog) {
  std::vector<QPointer<QWidget>> windows;
  StartsPlainGraphWindows(windows);
  ShowActive();
  auto* start = General<QPushButton>("ButtonStart");
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_EQ(windows.size(), 1u);
  // WA_DeleteOnClose makes close() post a deleteLater; no event loop runs before the next Start,
  // so the first window still exists then.
  windows[0]->close();  // its deletion is only posted
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_EQ(windows.size(), 2u);
  ASSERT_FALSE(windows[0].isNull()) << "the first window is still waiting for its deletion";
  // Deleting the form deletes its children, both windows among them, so both QPointers turn null.
  // The test passes only if that teardown does not reach back into the dialog.
  delete form;
  form = nullptr;
  EXPECT_TRUE(windows[0].isNull() && windows[1].isNull());
}

// The dialog once refilled every control at each activation: a choice or a
// text not yet read back was lost.
TEST_F(MainDialog, AnActivationKeepsWhatTheUserChoseAndTyped) {
  ShowActive();
  Cmt2 = "stored note";
  GraphColours[gcCrossCursor] = 0x123456;
  form->PageControl1->setCurrentWidget(form->ChannelSheets[0]);
  QTest::mouseClick(Ctl<QRadioButton>(0, "rbBinary"), Qt::LeftButton);
  auto* si = Ctl<QLineEdit>(1, "EditSI");
  Enter(si);
  // Typed after the "1000" the edit already holds, giving "10005".
  QTest::keyClicks(si, "5");
  QTest::keyClicks(General<QLineEdit>("edtCmt2"), "typed note");
  // Activating another program window and then the dialog again runs the dialog's activation
  // handling.
  QWidget programWindow;
  MarkProgramWindow(&programWindow);
  programWindow.show();
  programWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&programWindow));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  EXPECT_TRUE(Ctl<QRadioButton>(0, "rbBinary")->isChecked());
  EXPECT_EQ(si->text(), "10005");
  EXPECT_EQ(General<QLineEdit>("edtCmt2")->text(), "typed note");
  // The colour set earlier still reverts, so the activation did run; only the controls kept their
  // state.
  EXPECT_EQ(GraphColours[gcCrossCursor], 0x008000) << "still an activation";
}

// What the graph window changed shows when it closes; a comment typed
// meanwhile (the General page stays open to the user) stays.
TEST_F(MainDialog, ClosingTheGraphWindowShowsWhatItChangedAndKeepsTheComments) {
  std::vector<QPointer<QWidget>> windows;
  StartsPlainGraphWindows(windows);
  ShowActive();
  QTest::mouseClick(General<QPushButton>("ButtonStart"), Qt::LeftButton);
  ASSERT_EQ(windows.size(), 1u);
  QWidget* graph = windows[0].data();
  graph->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
  // Changes made while the graph window is active, as the graph window would make them.
  SlotRecs[0].SampRate = 123;
  SetupFileName = dir.File("saved.cfg");
  QTest::keyClicks(General<QLineEdit>("edtCmt2"), "typed meanwhile");
  graph->close();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // Closing the graph window refilled slot 0's page and the setup name and re-enabled the edit;
  // the comment typed meanwhile survives.
  EXPECT_EQ(Ctl<QLineEdit>(0, "EditSI")->text(), "123");
  EXPECT_EQ(General<QLineEdit>("EditCfgfName")->text().toStdString(), SetupFileName);
  EXPECT_TRUE(Ctl<QLineEdit>(0, "EditSI")->isEnabled());
  EXPECT_EQ(General<QLineEdit>("edtCmt2")->text(), "typed meanwhile");
}

TEST_F(MainDialog, ASecondStartShowsTheFirstRunsSettings) {
  ShowActive();
  TypeAndLeave(Ctl<QLineEdit>(1, "EditSI"), "250");
  QTest::mouseClick(Ctl<QCheckBox>(2, "chxAutoScaling"), Qt::LeftButton);
  ASSERT_EQ(SlotRecs[2].AutoScaling, 'Y') << "the check box is read back only later";
  General<QLineEdit>("edtCmt1")->setText("first run");
  // DialogToSettings reads the controls back. It must succeed before close writes the last-run
  // file.
  ASSERT_TRUE(form->DialogToSettings());
  ASSERT_EQ(SlotRecs[2].AutoScaling, 'N');
  form->close();
  delete form;
  form = nullptr;

  // The same reset as the harness SetUp; the new dialog on the same folder then picks up the last
  // run.
  FreeSamplePages();
  InitGlobals();
  form = new TForm1(nullptr, dir.path().string());
  ASSERT_TRUE(form->Launched());
  ShowActive();
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditSI")->text(), "250");
  EXPECT_EQ(General<QLineEdit>("edtCmt1")->text(), "first run");
  EXPECT_TRUE(Ctl<QCheckBox>(2, "chxAutoScaling")->isChecked()) << "every start scales automatically";
}

TEST_F(MainDialog, AForeignSettingsFileIsPassedOverAndKept) {
  delete form;
  form = nullptr;
  // A last-run file without the setup header: the dialog falls back to defaults (1000), and at
  // close it leaves the file as it was and gives one message.
  dir.Write(kLastRun, "not a setup file\r\n");
  FreeSamplePages();
  InitGlobals();
  form = new TForm1(nullptr, dir.path().string());
  ASSERT_TRUE(form->Launched());
  ShowActive();
  EXPECT_EQ(Ctl<QLineEdit>(0, "EditSI")->text(), "1000");
  form->close();
  EXPECT_EQ(dir.Read(kLastRun), "not a setup file\r\n");
  EXPECT_EQ(ui.Count("message"), 1u) << "the writer says why it did not write";
  EXPECT_EQ(SamplePageCount, 0);
}

TEST_F(MainDialog, ReadConfigFileAppliesTheChosenFile) {
  ShowActive();
  Cmt2 = "old second comment";
  const std::string file = Fixture("main_dialog_read_config.cfg");
  // The first click gets the fixture; the second gets no file, as if cancelled.
  fileAnswers = {file, std::nullopt};
  QTest::mouseClick(General<QPushButton>("btnCfgFile"), Qt::LeftButton);
  ASSERT_EQ(fileRequests.size(), 1u);
  EXPECT_FALSE(fileRequests[0].save);
  // The open dialog proposes "C:\\" as its start name.
  EXPECT_EQ(fileRequests[0].fileName, "C:\\");
  EXPECT_EQ(SetupFileName, file);
  EXPECT_EQ(General<QLineEdit>("EditCfgfName")->text().toStdString(), file);
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditSI")->text(), "250");
  EXPECT_EQ(form->PageControl1->tabText(3), "My Aux");
  EXPECT_EQ(Ctl<QComboBox>(0, "cbxSeparator")->currentText(), ";");
  EXPECT_TRUE(Ctl<QRadioButton>(0, "rbBinary")->isChecked());
  EXPECT_EQ(General<QLineEdit>("edtCmt1")->text(), "from the file");
  EXPECT_EQ(General<QLineEdit>("edtCmt2")->text(), "") << "the comments are cleared before reading";
  // The file's cross-cursor colour 255 stays in GraphColours until an activation refills it
  // (compare 0x008000 in the activation test).
  EXPECT_EQ(GraphColours[gcCrossCursor], 255) << "until the next activation";

  // Cancel changes nothing.
  SlotRecs[1].SampRate = 99;
  QTest::mouseClick(General<QPushButton>("btnCfgFile"), Qt::LeftButton);
  EXPECT_EQ(SlotRecs[1].SampRate, 99);
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditSI")->text(), "250");
}

TEST_F(MainDialog, SaveInConfigFileWritesTheDialogsValues) {
  ShowActive();
  // The save dialog's folder comes from slot 0's input file: "/rec/run1/a.bin" gives "/rec/run1/".
  SlotRecs[0].NameIn = "/rec/run1/a.bin";
  form->ChannelToPage(0);
  Ctl<QLineEdit>(0, "EditSI")->setText("125");
  General<QLineEdit>("edtCmt1")->setText("saved note");
  const std::string target = dir.File("saved.cfg");
  fileAnswers = {target};
  QTest::mouseClick(General<QPushButton>("btnSaveConfig"), Qt::LeftButton);
  ASSERT_EQ(fileRequests.size(), 1u);
  EXPECT_TRUE(fileRequests[0].save);
  EXPECT_EQ(fileRequests[0].title, "Save settings in: ");
  EXPECT_EQ(fileRequests[0].fileName, "") << "the setup name names no existing file";
  EXPECT_EQ(fileRequests[0].folder, "/rec/run1/");
  EXPECT_EQ(SetupFileName, target);
  const std::string bytes = dir.Read("saved.cfg");
  EXPECT_EQ(bytes.rfind("Quarnel Setup File\r\n", 0), 0u);
  // Each slot value is one tab-separated line: key, slot index, value, then CRLF.
  EXPECT_NE(bytes.find("SampRate\t0\t125\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Cmt1\tsaved note\r\n"), std::string::npos);

  // Now the file exists and is proposed; a text that is no number stops the save.
  Ctl<QLineEdit>(0, "EditSI")->setText("fast");
  fileAnswers = {target};
  QTest::mouseClick(General<QPushButton>("btnSaveConfig"), Qt::LeftButton);
  EXPECT_EQ(fileRequests[1].fileName, target);
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(dir.Read("saved.cfg"), bytes);
}

TEST_F(MainDialog, LeavingTheSetupNameReadsItOnlyOnARealFocusMove) {
  ShowActive();
  const QString file = QString::fromStdString(Fixture("main_dialog_read_config.cfg"));
  auto* edit = General<QLineEdit>("EditCfgfName");
  Enter(edit);
  edit->setText(file);
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(SlotRecs[1].SampRate, 1000) << "losing the activation is no exit";
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // A click into another edit of the form moves the focus for real, so the fixture is read and
  // slot 1's rate becomes 250.
  QTest::mouseClick(General<QLineEdit>("edtCmt1"), Qt::LeftButton);
  EXPECT_EQ(SlotRecs[1].SampRate, 250);
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditSI")->text(), "250");

  // Enter runs the open dialog instead of Start.
  Enter(edit);
  fileAnswers = {std::nullopt};
  // Return in this edit opens the file dialog, which is answered with no file: no message and no
  // Start.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(fileRequests.size(), 1u);
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(MainDialog, CoordinateEditsConvertBothWays) {
  form->StartCoord.edtLon->setText("12.5125");
  // 12.5125° splits into 12°; 0.5125 * 60 = 30.75 gives 30 minutes, and 0.75 * 60 = 45 gives the
  // seconds.
  form->CoordDecimalExit(false, false);
  EXPECT_EQ(StartCoordLon, 12.5125);
  EXPECT_EQ(form->StartCoord.lonDms[1]->text(), "30");
  EXPECT_EQ(form->StartCoord.lonDms[2]->text(), "45");
  form->EndCoord.latDms[0]->setText("-10");
  form->EndCoord.latDms[1]->setText("-30");
  form->EndCoord.latDms[2]->setText("0");
  // -10 plus -30/60 gives -10.5, the minutes carrying the sign.
  form->CoordDmsExit(true, true);
  EXPECT_EQ(form->EndCoord.edtLat->text(), "-10.5");
  EXPECT_EQ(EndCoordLat, -10.5);
  form->EndCoord.latDms[1]->setText("x");
  // A minute field that is no number gives one conversion message and leaves the latitude at
  // -10.5.
  form->CoordDmsExit(true, true);
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(EndCoordLat, -10.5);
}

TEST_F(MainDialog, HelpShowsTheMainDialogsPage) {
  QTest::mouseClick(General<QPushButton>("ButtonHelp"), Qt::LeftButton);
  ASSERT_EQ(ui.Count("help"), 1u);
  // The help call names the main dialog's page.
  EXPECT_EQ(ui.Calls().back().text, "mainTemp.rtf");
}

}  // namespace
}  // namespace qn
