// The export dialogs, the close question, the chart-style and
// subsidiary-line dialogs and the crosslines on a graph window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QValidator>
#include <filesystem>
#include <functional>

#include "engine/QNtemp.h"
#include "graph/core/Crosslines.h"
#include "graph/core/ExportCommands.h"
#include "graph/fmChartStyle.h"
#include "graph/fmExport.h"
#include "graph/fmSubsidLine.h"
#include "qt/GraphInputHarness.h"

namespace qn {
namespace {

// Fixture with the graph window open and export state preset: section choice 1, channel choice 0,
// captions chan0 and chan1, and per-slot header comments whose text names the slot, so a test can
// tell which slot's comments a dialog shows.
class ExportWindows : public test::GraphInputTest {
 protected:
  void SetUp() override {
    GraphInputTest::SetUp();
    Open();
    ExportSectionChoice = 1;
    ExportChannelChoice = 0;
    for (int s : {0, 1}) SlotRecs[s].Caption = "chan" + std::to_string(s);
    BinComment1 = {"c1 of 0", "c1 of 1", ""};
    BinComment2 = {"c2 of 0", "c2 of 1", ""};
  }

  // Runs f on each modal dialog opened while act() runs, in turn; f must
  // close it.
  void WithDialogs(const std::function<void()>& act, std::vector<std::function<void(QDialog*)>> steps) {
    size_t ran = 0;
    // next is queued before act() because act() blocks in the dialog's own event loop, and the
    // zero-delay timer fires inside that loop once the dialog is the active modal widget. A step
    // re-arms the timer only while steps remain, so a chain of dialogs is served one at a time.
    std::function<void()> next = [&] {
      QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A missing or surplus dialog ends the chain: a surplus dialog is closed with done(0) so
        // act() returns instead of hanging, and steps not reached are reported.
        if (!d || ran >= steps.size()) {
          if (d) d->done(0);
          if (ran < steps.size()) ADD_FAILURE() << "no dialog for step " << ran;
          return;
        }
        steps[ran++](d);
        // A step that leaves its dialog open would block act() forever, so the dialog is closed
        // here and the test fails instead of hanging.
        if (d->isVisible()) {
          ADD_FAILURE() << "step " << ran << " left the dialog open";
          d->done(0);
        }
        if (ran < steps.size()) next();
      });
    };
    next();
    act();
    EXPECT_EQ(ran, steps.size());
  }
  static void Click(QDialog* d, const char* name) { d->findChild<QPushButton*>(name)->click(); }
  static void Name(QDialog* d, const std::string& file) {
    d->findChild<QLineEdit*>("edtfName")->setText(QString::fromStdString(file));
  }
  // Texts of the questions put to the scripted UI, in order, taken from its recorded calls of kind
  // dlg.
  std::vector<std::string> Questions() const {
    std::vector<std::string> q;
    for (const auto& c : ui.Calls())
      if (c.kind == "dlg") q.push_back(c.text);
    return q;
  }
};

// Two No answers are queued, one per modified slot; slot 2 is unmodified and gets no question.
// TempMarks is given three entries first, so its emptiness shows the close cleared it, along with
// the total image and every channel image.
TEST_F(ExportWindows, CloseWithNoForEveryModifiedSlotCloses) {
  ChannelModified = {true, true, false};
  ui.Answer(mrNo);
  ui.Answer(mrNo);
  TempMarks.resize(3);
  EXPECT_TRUE(window->close());
  EXPECT_EQ(Questions(), (std::vector<std::string>{" Channel chan0 is modified. Save as binary file? ",
                                                   " Channel chan1 is modified. Save as binary file? "}));
  EXPECT_TRUE(TempMarks.empty());
  EXPECT_EQ(TotalImage, nullptr);
  for (TChanImage* image : ChanImages) EXPECT_EQ(image, nullptr);
}

// Only slot 1 is modified while slot 0 is active, so Yes opens the binary export for slot 1, as
// its header comment shows, and the active slot returns to 0 afterwards. The close is refused and
// the window stays; a second close finds nothing modified and asks nothing.
TEST_F(ExportWindows, YesExportsThatSlotAndKeepsTheWindowUntilNothingIsModified) {
  ChannelModified = {false, true, false};
  ActiveSlot = 0;
  const std::string name = dir.File("saved.bin");
  ui.Answer(mrYes);
  bool closed = true;
  WithDialogs([&] { closed = window->close(); }, {[&](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), "Export to binary file ");
                EXPECT_EQ(d->findChild<QLineEdit*>("edtHeadCmt1")->text(), "c1 of 1")
                    << "the slot asked about";
                // At most 70 bytes go into the header line.
                QString longer(71, 'x');
                int at = 0;
                ASSERT_NE(d->findChild<QLineEdit*>("edtHeadCmt1")->validator(), nullptr);
                EXPECT_EQ(d->findChild<QLineEdit*>("edtHeadCmt1")->validator()->validate(longer, at),
                          QValidator::Invalid);
                Name(d, name);
                Click(d, "btnOK");
              }});
  EXPECT_FALSE(closed);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(ChannelModified[1]);
  EXPECT_EQ(ActiveSlot, 0);
  ui.Clear();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(Questions().empty());
}

// Yes for slot 0 opens the export, which is cancelled, so slot 0 keeps its flag; the question for
// slot 1 is answered Cancel, which refuses the close after two questions.
TEST_F(ExportWindows, YesThenCancelStopsAskingAndACancelledExportKeepsTheFlag) {
  ChannelModified = {true, true, false};
  ui.Answer(mrYes);
  ui.Answer(mrCancel);
  bool closed = true;
  WithDialogs([&] { closed = window->close(); }, {[&](QDialog* d) { Click(d, "btnCancel"); }});
  EXPECT_FALSE(closed);
  EXPECT_EQ(Questions().size(), 2u);
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_TRUE(window->isVisible());
  // Clears the flags so no modified slot stays in the shared globals after this test.
  ChannelModified = {false, false, false};
}

// With the target file present, the overwrite question is answered Cancel: the dialog stays with
// the typed comment, while the stored comment and the file keep their old contents. Help then
// records the dialog's page as the last UI call.
TEST_F(ExportWindows, BinaryOverwriteCancelKeepsTheDialogWithItsComments) {
  ActiveSlot = 1;
  dir.Write("old.bin", "old");
  ui.Answer(mrCancel);
  WithDialogs([&] { Form()->MenuItem("MniAsBinary")->trigger(); }, {[&](QDialog* d) {
                Name(d, dir.File("old.bin"));
                d->findChild<QLineEdit*>("edtHeadCmt1")->setText("typed");
                Click(d, "btnOK");
                EXPECT_TRUE(d->isVisible()) << "Cancel returns to the dialog";
                EXPECT_EQ(d->findChild<QLineEdit*>("edtHeadCmt1")->text(), "typed");
                EXPECT_EQ(BinComment1[1], "c1 of 1");
                EXPECT_EQ(dir.Read("old.bin"), "old");
                Click(d, "btnHelp");
                Click(d, "btnCancel");
              }});
  EXPECT_EQ(Questions(), std::vector<std::string>{dir.File("old.bin") + " already exists. Overwrite ? "});
  EXPECT_EQ(ui.Calls().back().text, "dlgExportBin.rtf");
}

// The text export switches to channel item 1 and section item 0; the binary dialog opened next
// shows the same channel choice, under which the header comment stays disabled until channel item
// 0 is picked.
TEST_F(ExportWindows, TextChoicesCarryOverToTheBinaryDialog) {
  WithDialogs([&] { Form()->MenuItem("mniAsText")->trigger(); }, {[&](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), "Export data section into text file");
                EXPECT_TRUE(d->findChild<QRadioButton*>("rgrSectionItem1")->isChecked());
                d->findChild<QRadioButton*>("rgrChannelItem1")->click();
                d->findChild<QRadioButton*>("rgrSectionItem0")->click();
                Name(d, dir.File("both.txt"));
                Click(d, "btnOK");
              }});
  // F4..F5 = 12 000 .. 16 000 ms of 10 ms samples, both slots side by side.
  const std::string text = dir.Read("both.txt");
  // 12000 to 16000 ms in 10 ms steps gives 4000 / 10 + 1 = 401 rows, each ending in a newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 401);
  EXPECT_EQ(text.substr(0, 6), "12000\t");
  WithDialogs([&] { Form()->MenuItem("MniAsBinary")->trigger(); }, {[&](QDialog* d) {
                auto* separate = d->findChild<QRadioButton*>("rgrChannelItem1");
                EXPECT_EQ(separate->text(), "All channels into separate &files");
                EXPECT_TRUE(separate->isChecked());
                EXPECT_FALSE(d->findChild<QLineEdit*>("edtHeadCmt1")->isEnabled());
                d->findChild<QRadioButton*>("rgrChannelItem0")->click();
                EXPECT_TRUE(d->findChild<QLineEdit*>("edtHeadCmt1")->isEnabled());
                Click(d, "btnCancel");
              }});
}

// Write results writes the result file that the dialogs once proposed: two
// presses of Enter replaced the results with channel data.
TEST_F(ExportWindows, EveryExportProposesANewFileSoEnterNeverReplacesTheResults) {
  // The results file of slot 0 is preset with known contents; the last check shows no export
  // touched it.
  NameOutFile[0] = dir.File("ch0.ex1");
  dir.Write("ch0.ex1", "results\r\n");
  ActiveSlot = 1;
  // Enter goes to the focused widget only after it is checked to be OK, so Enter accepts whatever
  // file the dialog proposed.
  const auto enter = [](QDialog* d) {
    ASSERT_EQ(d->focusWidget(), d->findChild<QPushButton*>("btnOK"));
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  };
  // Builds a step that checks the proposed name in the test directory, then accepts it with Enter.
  const auto proposes = [&](const char* file) {
    return [this, file, enter](QDialog* d) {
      EXPECT_EQ(d->findChild<QLineEdit*>("edtfName")->text().toStdString(), dir.File(file));
      enter(d);
    };
  };
  WithDialogs([&] { Form()->MenuItem("mniAsText")->trigger(); }, {proposes("ch1_exp.txt")});
  WithDialogs([&] { Form()->MenuItem("MniAsBinary")->trigger(); }, {proposes("ch1_exp.bin")});
  // The close question's export proposes a file for the slot it asks about.
  ChannelModified = {true, false, false};
  ui.Answer(mrYes);
  bool closed = true;
  WithDialogs([&] { closed = window->close(); }, {proposes("ch0_exp.bin")});
  EXPECT_FALSE(closed);
  EXPECT_FALSE(ChannelModified[0]);
  // An export proposing an existing file would add an overwrite question to the close question.
  EXPECT_EQ(Questions().size(), 1u) << "no overwrite question";
  EXPECT_EQ(dir.Read("ch0.ex1"), "results\r\n");
  for (const char* file : {"ch1_exp.txt", "ch1_exp.bin", "ch0_exp.bin"})
    EXPECT_TRUE(std::filesystem::exists(dir.File(file))) << file;
}

// A bad value in the F8 length box makes OK show a conversion message and keep the dialog, with
// the slot record untouched. A valid 12 and Return in the caption field then accept it, storing
// the caption without its tab, the new length and the value -3 the test expects.
TEST_F(ExportWindows, StyleDialogRefusingABadFieldChangesNothing) {
  ActiveSlot = 1;
  const FDRType before = SlotRecs[1];
  WithDialogs([&] { Form()->MenuItem("mniStyle")->trigger(); }, {[&](QDialog* d) {
                // The title numbers the slot from 1 and adds its caption.
                EXPECT_EQ(d->windowTitle(), "Channel 2 (chan1)");
                auto* s = static_cast<TfrmChartStyle*>(d);
                EXPECT_TRUE(s->rboNormal->isChecked());
                EXPECT_TRUE(s->rboSolidLine->isChecked());
                EXPECT_FALSE(s->lblChgCap1->isVisibleTo(s));
                s->rboInverted->click();
                s->rboDots->click();
                s->edtChlCaption->setText("renamed\t");
                EXPECT_TRUE(s->lblChgCap1->isVisibleTo(s));
                s->cbxF8len->setCurrentText("x");
                s->btnOK->click();
                EXPECT_TRUE(s->isVisible());
                EXPECT_EQ(ui.Calls().back().kind, "convert");
                EXPECT_EQ(SlotRecs[1].GrRepr, before.GrRepr);
                EXPECT_EQ(SlotRecs[1].Caption, before.Caption);
                s->cbxF8len->setCurrentText("12");
                QTest::keyClick(s->edtChlCaption, Qt::Key_Return);
                EXPECT_FALSE(s->isVisible());
              }});
  EXPECT_EQ(SlotRecs[1].GrRepr, -3);
  EXPECT_EQ(SlotRecs[1].Caption, "renamed");
  EXPECT_EQ(SlotRecs[1].LenF8F9, 12);
  EXPECT_EQ(RedrawFlags, 0u);
}

TEST_F(ExportWindows, SubsidiaryLinesAreErasedAndDrawnAgainAroundTheDialog) {
  ActiveSlot = 0;
  SubsidiaryLines[0][2] = {100.0, 1.0};
  SubsidiaryLines[0][0].Enabled = 1.0;
  FullRedraw();
  const std::vector<uint32_t> shown = Image("image0")->image.canvas.Buffer();
  std::vector<uint32_t> during;
  WithDialogs([&] { Form()->MenuItem("mniSubsidiaryline")->trigger(); }, {[&](QDialog* d) {
                during = Image("image0")->image.canvas.Buffer();
                auto* s = static_cast<TFrmSubsidLine*>(d);
                EXPECT_TRUE(s->Line(2)->isChecked());
                EXPECT_EQ(s->Line(5)->text(), "Line &5 at y= ");
                s->Line(5)->setChecked(true);
                s->Level(5)->setText("50");
                s->btnOK->click();
              }});
  EXPECT_NE(during, shown) << "erased while the dialog is open";
  EXPECT_EQ(SubsidiaryLines[0][5].Level, 50.0);
  ExpectSameAsFullRedraw("subsidiary lines");
}

// Crosslines blank the cursor only over the active pane image1. The second move must leave exactly
// one pair: the expected canvas, reset to the bits before crosslines, reproduces it with one
// MoveCrosslines at 7,9. A move over image0 changes nothing.
TEST_F(ExportWindows, CrosslinesFollowTheMouseOverTheActivePaneOnly) {
  ChanImageWidget* pane = Image("image1");
  const std::vector<uint32_t> shown = pane->image.canvas.Buffer();
  Form()->cbxCrosslines->click();
  EXPECT_EQ(pane->cursor().shape(), Qt::BlankCursor);
  EXPECT_EQ(Image("image0")->cursor().shape(), Qt::CrossCursor);
  QTest::mouseMove(pane, QPoint(100, 50));
  EXPECT_NE(pane->image.canvas.Buffer(), shown);
  EXPECT_EQ(pane->image.LastCrossX, 100);
  QTest::mouseMove(pane, QPoint(7, 9));
  // What is left is the pair at the last position, with the border lines
  // the first move toggled: exactly what one move from a fresh pane leaves.
  TChanImage expected;
  // Copying the canvas gives expected the pane's size; its bits are then replaced with the drawing
  // before crosslines.
  expected.canvas = pane->image.canvas;
  std::copy(shown.begin(), shown.end(), expected.canvas.Bits());
  MoveCrosslines(expected, 7, 9);
  EXPECT_EQ(pane->image.canvas.Buffer(), expected.canvas.Buffer());
  const std::vector<uint32_t> other = Image("image0")->image.canvas.Buffer();
  QTest::mouseMove(Image("image0"), QPoint(30, 30));
  EXPECT_EQ(Image("image0")->image.canvas.Buffer(), other);
  Form()->cbxCrosslines->click();
  EXPECT_EQ(pane->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ExportWindows, HaltSetsItsFlagAndHintShowsItsPage) {
  Form()->btnHalt->click();
  EXPECT_TRUE(HaltRequested);
  HintCode = 1;
  Form()->btnHint->click();
  // HintCode goes back to 0 before the check so the global does not keep it.
  HintCode = 0;
  EXPECT_EQ(ui.Calls().back().text, "AlertLessPoints.rtf");
}

}  // namespace
}  // namespace qn
