// The help viewer beside the program's boxes and windows: a box stays above
// the viewer and leaves it usable, and coming back from the viewer keeps
// what the user typed.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/QNglobal.h"
#include "graph/DialogRunner.h"
#include "graph/fmAppendOverwr.h"
#include "graph/fmExport.h"
#include "graph/fmHelp.h"
#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"
#include "qt/MainDialogHarness.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

std::string SourceHelpDir() {
  return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "help").string() + "/";
}

// Shows w and waits until it is the active window.
void Activate(QWidget* w) {
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
}

// The real viewer, on a screen low enough that its pages scroll.
class WithHelpViewer {
 protected:
  WithHelpViewer() { test::EnsureQApp(); }
  void OpenViewer(test::ScriptedUi& ui) {
    ui.screenWidth = 1000;
    ui.screenHeight = 300;
    savedHelpDir = HelpDir;
    HelpDir = SourceHelpDir();
    viewer = new TfrmHelp;
  }
  void CloseViewer() {
    delete viewer.data();
    HelpDir = savedHelpDir;
  }
  // Shows a long page, as a dialog's Help button does, and makes it active.
  void ShowPage() {
    viewer->ShowTextFile(HelpDir + "mniProcess.rtf");
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.data()));
    viewer->RichEdit1->setFocus();
    ASSERT_GT(viewer->RichEdit1->verticalScrollBar()->maximum(), 0);
  }

  std::string savedHelpDir;
  QPointer<TfrmHelp> viewer;
};

class BoxesOverHelp : public ::testing::Test, protected WithHelpViewer {
 protected:
  void SetUp() override {
    OpenViewer(ui);
    program.setObjectName("programWindow");
    MarkProgramWindow(&program);
    program.resize(300, 200);
  }
  void TearDown() override { CloseViewer(); }

  using Boxes = std::vector<std::pair<const char*, std::function<void()>>>;
  // While each box is up: modal to the program window only, above the
  // viewer, and the viewer still scrolls and closes.
  void ExpectEachAboveAUsableViewer(const Boxes& boxes) {
    for (const auto& [name, open] : boxes) {
      SCOPED_TRACE(name);
      Activate(&program);
      ShowPage();
      QScrollBar* bar = viewer->RichEdit1->verticalScrollBar();
      bool ran = false;
      QTimer::singleShot(0, [&] {
        ran = true;
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->parentWidget(), &program) << "not modal to the viewer";
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint) << "not hidden behind the viewer";
        // The viewer still scrolls and closes.
        QTest::keyClick(viewer->windowHandle(), Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_TRUE(box->isVisible());
        box->done(0);
      });
      open();
      EXPECT_TRUE(ran);
      viewer->hide();
    }
  }

  test::ScriptedUi ui;
  QtUi qtUi;
  QWidget program;
};

TEST_F(BoxesOverHelp, EveryBoxIsModalToTheProgramWindowAndLeavesTheViewerUsable) {
  const Boxes boxes = {
      {"message", [this] { qtUi.ShowMessage("Quarnel temp."); }},
      {"question", [this] { qtUi.MessageDlg("Save changes?", DlgType::Confirmation, mbYesNoCancel); }},
      {"confirmation", [this] { qtUi.MessDialog({"File exists"}, "Append", "Overwrite", "Cancel"); }},
      {"append", [this] { qtUi.AskAppendOverwrite("File exists"); }},
      {"input box", [this] { qtUi.InputBox("Summe", "Add to work. section", "0"); }},
      {"input query",
       [this] {
         std::string value = "1";
         qtUi.InputQuery("Sensitivityness", " Enter a value 0.1 .. 2.0", value);
       }},
      {"conversion error", [this] { qtUi.ConversionError("x", false); }},
      {"io error", [this] { qtUi.IoError("/tmp/a.txt", "Permission denied"); }},
  };
  ExpectEachAboveAUsableViewer(boxes);
}

// The graph window's own confirmation dialogs stand in for two of the boxes.
TEST_F(BoxesOverHelp, TheGraphWindowsConfirmationsStayAboveTheViewerToo) {
  InstallGraphDialogs(qtUi);
  ExpectEachAboveAUsableViewer({
      {"confirmation", [this] { qtUi.MessDialog({"File exists"}, "Append", "Overwrite", "Cancel"); }},
      {"append", [this] { qtUi.AskAppendOverwrite("File exists"); }},
  });
}

TEST_F(BoxesOverHelp, ABoxAskedForFromTheViewerBelongsToTheWindowBeforeIt) {
  Activate(&program);
  ShowPage();
  ASSERT_EQ(QApplication::activeWindow(), viewer.data());
  EXPECT_EQ(BoxOwner(), &program);
  // A dialog asked for by the viewer (a page's own button) is modal to the program window too.
  QDialog dlg;
  OwnDialog(dlg, viewer.data());
  EXPECT_EQ(dlg.parentWidget(), &program);
  EXPECT_EQ(dlg.windowModality(), Qt::WindowModal);
  program.hide();
  EXPECT_EQ(BoxOwner(), nullptr) << "a hidden window owns no box";
}

// Cancelling the question whether to go on with a file that is no binary
// file left no window active: the next box blocked nothing, and the main
// dialog took Start again beneath it.
TEST(BoxWithoutWindow, IsModalToTheWholeProgram) {
  test::EnsureQApp();
  QWidget program;
  MarkProgramWindow(&program);
  Activate(&program);
  program.hide();
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(BoxOwner(), nullptr);
  QtUi qtUi;
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    box->done(0);
  });
  qtUi.ShowMessage(" Error. Missing data files.");
  EXPECT_TRUE(ran);
}

// ---- returning from help is no activation ----

class HelpActivation : public test::MainDialogTest, protected WithHelpViewer {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    OpenViewer(ui);
  }
  void TearDown() override {
    CloseViewer();
    MainDialogTest::TearDown();
  }
};

// A user who picked "Binary file", read Help and came back found "Text file" again.
TEST_F(HelpActivation, ReturningFromHelpKeepsWhatTheMainDialogShows) {
  Cmt2 = "stored note";
  ShowActive();
  form->PageControl1->setCurrentWidget(form->ChannelSheets[1]);
  QTest::mouseClick(Ctl<QRadioButton>(1, "rbBinary"), Qt::LeftButton);
  ASSERT_TRUE(Ctl<QRadioButton>(1, "rbBinary")->isChecked());
  auto* comment = General<QLineEdit>("edtCmt2");
  QTest::keyClicks(comment, ", typed");
  GraphColours[gcCrossCursor] = 0x123456;
  ShowPage();
  Activate(form);
  EXPECT_TRUE(Ctl<QRadioButton>(1, "rbBinary")->isChecked());
  EXPECT_EQ(comment->text(), "stored note, typed");
  EXPECT_EQ(GraphColours[gcCrossCursor], 0x123456) << "no activation";
}

TEST_F(HelpActivation, ReturningFromHelpKeepsTheNameTypedIntoAnExportDialog) {
  SlotRecs[0].NameIn = dir.File("rec.bin");
  TfrmExportText dlg(nullptr, 0);
  Activate(&dlg);
  auto* name = dlg.findChild<QLineEdit*>("edtfName");
  ASSERT_EQ(name->text().toStdString(), dir.File("rec_exp.txt"));
  name->setText("browsed.txt");
  ShowPage();
  Activate(&dlg);
  EXPECT_EQ(name->text(), "browsed.txt");
}

}  // namespace
}  // namespace qn
