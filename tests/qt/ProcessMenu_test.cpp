// The processing dialogs, the polynomial dialog and the section buffer
// windows, driven offscreen from the graph window's menu by their controls'
// names.

#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <utility>

#include "SectionWindowHarness.h"
#include "engine/QNBanks.h"
#include "graph/core/ProcessCommands.h"
#include "graph/core/SectionCommands.h"
#include "graph/fmBiChnlOp.h"
#include "graph/fmSections.h"
#include "platform/Regional.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

// Looks up a named descendant, reporting a missing one by name as a non-fatal failure and
// returning nullptr.
template <typename T>
T* Child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

void SetText(QWidget* w, const char* name, const char* text) { Child<QLineEdit>(w, name)->setText(text); }
// A real mouse click, so radio buttons, check boxes and their enabling rules react as they would
// to the user.
void Click(QWidget* w, const char* name) {
  QTest::mouseClick(Child<QAbstractButton>(w, name), Qt::LeftButton);
}

// Copies slot's raw samples 0..DataCnt-1 so that a whole channel can be compared before and after.
std::vector<uint16_t> Raw(int slot) {
  std::vector<uint16_t> v;
  for (int i = 0; i < SlotRecs[slot].DataCnt; ++i) v.push_back(GetRawSample(i, slot));
  return v;
}

class ProcessMenu : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    std::vector<uint16_t> raw(60, 100);
    for (int i = 0; i < 60; ++i) raw[i] = static_cast<uint16_t>(80 + i % 7);
    OpenWith(raw, 100.0, 400.0);
    ChannelModified = {};
    ViewTimes[vtF1] = 0.0;
    ViewTimes[vtF2] = TotalDuration;
    Form()->RedrawAll();
  }

  // A copy of slot 0's pane pixels.
  std::vector<uint32_t> Pane() const { return ChanImages[0]->canvas.Buffer(); }
  // The pane as it is now equals a fresh redraw of everything.
  void ExpectFreshPane() {
    // Whatever partial redraw a command did must leave the same pixels as RedrawAll; the copy is
    // taken first, then everything is redrawn.
    const auto now = Pane();
    Form()->RedrawAll();
    EXPECT_TRUE(now == Pane()) << "the pane differs from a fresh redraw";
  }
};

TEST_F(ProcessMenu, PeakEliminationDefaultsAndOneEnter) {
  SetRawSample(20, 150, 0);  // a spike at 200 ms, inside F4..F5
  RunItem("mniPeakElim", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Eliminate Peaks");
    EXPECT_TRUE(Child<QRadioButton>(w, "rboUserDefined")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(w, "edtAmpl")->text(), "5");
    EXPECT_EQ(Child<QLineEdit>(w, "edtLength")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(w, "edtSmallVal")->text(), "5");
    EXPECT_EQ(Child<QLineEdit>(w, "edtReplBy")->text(), "0");
    EXPECT_EQ(Child<QComboBox>(w, "cbxRelator")->currentText(), "<");
    EXPECT_FALSE(Child<QLineEdit>(w, "edtSmallVal")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(w, "edtAmpl")->isEnabled());
    // With amplitude -5 the raised sample is brought back below 100, among its neighbours of
    // 80..86.
    SetText(w, "edtAmpl", "-5");
    QTest::keyClick(Child<QLineEdit>(w, "edtAmpl"), Qt::Key_Return);
  });
  EXPECT_LT(GetRawSample(20, 0), 100);
  EXPECT_TRUE(ChannelModified[0]);
  ExpectFreshPane();
}

TEST_F(ProcessMenu, PeakEliminationEnablingAndABadFieldKeepTheDialogOpen) {
  const auto before = Raw(0);
  RunItem("mniPeakElim", [this](QWidget* w) {
    // Replacing small values with interpolation disables the replacement value and its label, and
    // so does HighLow. Only small values without interpolation enables it again.
    Click(w, "rboReplSmallValues");
    Child<QComboBox>(w, "cbxRelator")->setCurrentIndex(2);
    Click(w, "chxInterpol");
    EXPECT_FALSE(Child<QLineEdit>(w, "edtReplBy")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(w, "lblBy")->isEnabled());
    Click(w, "rboHighLow");
    EXPECT_FALSE(Child<QLineEdit>(w, "edtReplBy")->isEnabled());
    Click(w, "rboReplSmallValues");
    Click(w, "chxInterpol");
    EXPECT_TRUE(Child<QLineEdit>(w, "edtReplBy")->isEnabled());
    // A non-number makes Enter show one conversion message, and the dialog stays open for a
    // correction.
    SetText(w, "edtSmallVal", "x");
    QTest::keyClick(Child<QLineEdit>(w, "edtSmallVal"), Qt::Key_Enter);
    EXPECT_EQ(ui.Count("convert"), 1u);
    EXPECT_TRUE(w->isVisible());
    Click(w, "btnHelp");
    // Escape then cancels, so neither the data nor the modified flag changes.
    QTest::keyClick(w, Qt::Key_Escape);
  });
  EXPECT_EQ(Raw(0), before);
  EXPECT_FALSE(ChannelModified[0]);
  ASSERT_EQ(ui.Count("help"), 1u);
}

TEST_F(ProcessMenu, PeakLengthOutsideItsRangeIsRefusedAndKeepsTheDialogOpen) {
  // 60 samples: a window of 4 * Length + 1 fits up to Length 14.
  const auto before = Raw(0);
  RunItem("mniPeakElim", [this](QWidget* w) {
    // 0 and -3 are too small. 15 is the first too large, since 4 * 15 + 1 = 61 exceeds 60 while 14
    // gives 57. The largest int32 must also be refused as too large.
    const std::pair<const char*, const char*> cases[] = {{"0", kPeakLengthTooSmall},
                                                         {"-3", kPeakLengthTooSmall},
                                                         {"15", kPeakLengthTooLarge},
                                                         {"10000", kPeakLengthTooLarge},
                                                         {"2147483647", kPeakLengthTooLarge}};
    for (const auto& [length, message] : cases) {
      SCOPED_TRACE(length);
      ui.Clear();
      SetText(w, "edtLength", length);
      // Each refused OK shows exactly one message, and the dialog remains visible.
      Click(w, "btnOK");
      EXPECT_EQ(ui.Messages(), std::vector<std::string>{message});
      EXPECT_TRUE(w->isVisible());
    }
    QTest::keyClick(w, Qt::Key_Escape);
  });
  EXPECT_EQ(Raw(0), before);
  EXPECT_FALSE(ChannelModified[0]);
}

TEST_F(ProcessMenu, BiChannelCaptionsAndRefusals) {
  // The arguments are zero-based slots: {0, 1, 1} shows in the fields as channels 1, 2 and 2.
  BiChannelArgs = {0, 1, 1};
  RunItem("mniSubtrChanel", [this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Bi-channel operation");
    EXPECT_EQ(Child<QLabel>(w, "lblChnl1")->text(), "&Subtract from chnl. Nr");
    EXPECT_EQ(Child<QLabel>(w, "lblChnl2")->text(), "&channel Nr");
    EXPECT_EQ(Child<QLabel>(w, "lblChnlResult")->text(), "Store &results in channel Nr ");
    EXPECT_EQ(Child<QLineEdit>(w, "edtChnl1")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(w, "edtChnl2")->text(), "2");
    EXPECT_EQ(Child<QLineEdit>(w, "edtChnlResult")->text(), "2");
    EXPECT_FALSE(Child<QLineEdit>(w, "edtThr")->isVisibleTo(w));
    EXPECT_TRUE(Child<QLabel>(w, "StaticText1")->isVisibleTo(w));
    EXPECT_EQ(Child<QLabel>(w, "lblChnl1Name")->text(), ToQ(SlotRecs[0].Caption));
    EXPECT_EQ(Child<QLabel>(w, "lblChnl2Name")->text(), "");  // slot 2 holds no channel
    // A field that is not a number leaves the name label at the last valid channel's caption.
    SetText(w, "edtChnl1", "x");
    EXPECT_EQ(Child<QLabel>(w, "lblChnl1Name")->text(), ToQ(SlotRecs[0].Caption));
    // 0 and 4 lie outside the channel numbers the dialog accepts, so each gives
    // kChannelOutOfRange.
    for (const char* bad : {"0", "4"}) {
      ui.Clear();
      SetText(w, "edtChnl1", bad);
      SetText(w, "edtChnl2", "1");
      Click(w, "btnOK");
      EXPECT_EQ(ui.Messages(), std::vector<std::string>{kChannelOutOfRange});
      EXPECT_TRUE(w->isVisible());
    }
    ui.Clear();
    SetText(w, "edtChnl1", "1");
    SetText(w, "edtChnl2", "2");
    // Channel 2 names slot 1, which holds no channel, so the operation is refused as not present.
    SetText(w, "edtChnlResult", "1");
    Click(w, "btnOK");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kChannelNotPresent});
    EXPECT_TRUE(w->isVisible());
    Click(w, "btnCancel");
  });
  // Refusals and Cancel keep the stored arguments unchanged.
  EXPECT_EQ(BiChannelArgs, (std::array<int32_t, 3>{0, 1, 1}));
  EXPECT_FALSE(ChannelModified[0]);
}

TEST_F(ProcessMenu, BiChannelAbsRunsOnTheActiveSlotAndRedraws) {
  RunItem("mniAbsChannel", [](QWidget* w) {
    EXPECT_EQ(Child<QLabel>(w, "lblChnlResult")->text(), "&Store abs(sum) in channel Nr");
    SetText(w, "edtChnl1", "1");
    SetText(w, "edtChnl2", "1");
    SetText(w, "edtChnlResult", "1");
    QTest::keyClick(Child<QLineEdit>(w, "edtChnlResult"), Qt::Key_Return);
  });
  EXPECT_EQ(BiChannelArgs, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_TRUE(ChannelModified[0]);
  ExpectFreshPane();
}

// "Add Channel Nr 1 to Channel Nr 2, store results in channel Nr 1" with a
// second channel of another calibration that ends after 40 of the 60
// samples: channel 1 keeps its 60 samples, its own values after the 40th.
TEST_F(ProcessMenu, BiChannelIntoTheLongerOperandKeepsItsOwnSamples) {
  std::vector<uint16_t> depth(40);
  for (int i = 0; i < 40; ++i) depth[i] = static_cast<uint16_t>(200 + 3 * i);
  // Slot 1 gets 40 samples with calibration values other than slot 0's, so the sum is taken on
  // values, not raw counts.
  test::StoreFixture::Fill(1, depth, 10, 0.5, 1.0);
  SlotPresent[1] = true;
  std::vector<double> own(60), other(40);
  int32_t err = 0;
  for (int i = 0; i < 60; ++i) own[i] = SampleValue(i, 0, err);
  for (int i = 0; i < 40; ++i) other[i] = SampleValue(i, 1, err);
  RunItem("mniAddChnl", [](QWidget* w) {
    SetText(w, "edtChnl1", "1");
    SetText(w, "edtChnl2", "2");
    SetText(w, "edtChnlResult", "1");
    Click(w, "btnOK");
  });
  EXPECT_TRUE(ui.Messages().empty());
  ASSERT_EQ(SlotRecs[0].DataCnt, 60);
  // The tolerance is half of slot 0's CoeffA plus a tiny epsilon, allowing for the sum being
  // stored back in slot 0's raw samples.
  const double half = SlotRecs[0].CoeffA / 2 + 1e-9;
  for (int i = 0; i < 60; ++i)
    EXPECT_NEAR(SampleValue(i, 0, err), i < 40 ? own[i] + other[i] : own[i], half) << "sample " << i;
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_FALSE(ChannelModified[1]);
  ExpectFreshPane();
}

// The count of Insert points is rounded, halves to even.
TEST_F(ProcessMenu, InsertPointsRoundsTheCount) {
  // 2.6 gives 3 copies, 2.5 gives 2 because halves round to even, and 0.3 gives none.
  const std::pair<const char*, int32_t> cases[] = {{"2.6", 3}, {"2.5", 2}, {"0.3", 0}};
  const char separator = DecimalSeparator;
  // The separator is forced to '.' so that the answers parse, and it is restored after the loop.
  DecimalSeparator = '.';
  for (const auto& [answer, copies] : cases) {
    SCOPED_TRACE(answer);
    const auto before = Raw(0);
    ChannelModified = {};
    ui.Clear();
    ui.AnswerText(answer);
    Form()->MenuItem("mniInsert")->trigger();
    EXPECT_TRUE(ui.Messages().empty());
    const int32_t f4 = 10;  // F4 at 100 ms
    // The copies of the sample at F4 (index 10) go right after it. For 2.6 that is samples 0..10,
    // three copies of sample 10, then 11..59: 63 samples.
    std::vector<uint16_t> want(before.begin(), before.begin() + f4 + 1);
    want.insert(want.end(), static_cast<size_t>(copies), before[f4]);
    want.insert(want.end(), before.begin() + f4 + 1, before.end());
    EXPECT_EQ(Raw(0), want);
    // Inserting zero copies must not mark the channel modified.
    EXPECT_EQ(ChannelModified[0], copies > 0);
    ExpectFreshPane();
  }
  DecimalSeparator = separator;
}

TEST_F(ProcessMenu, BiChannelColoursAreKeptBetweenUses) {
  // Mode 4 is the plot mode: the threshold field is shown and the result channel is hidden.
  BiChannelMode = 4;
  {
    TfrmBiChannel dlg(Form());
    EXPECT_TRUE(dlg.edtThr->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.edtChnlResult->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.StaticText2->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.lblChnl1->text(), "&Plot channel Nr");
    // Queued so that it runs inside the colour dialog's exec, which BitBtnColor1's click starts.
    QTimer::singleShot(0, [&dlg] {
      dlg.ColorDialog1->setCurrentColor(QColor(0x11, 0x22, 0x33));
      dlg.ColorDialog1->accept();
    });
    dlg.BitBtnColor1->click();
    EXPECT_EQ(dlg.BitBtnColor1->palette().color(QPalette::ButtonText), QColor(0x11, 0x22, 0x33));
    dlg.edtThr->setText("2");
    dlg.edtChanThr->setText("1");
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), mrOk);
  }
  // The chosen colour is stored with red in the low byte: QColor(0x11, 0x22, 0x33) becomes
  // 0x332211.
  EXPECT_EQ(BiChannelColours.Colour1, 0x332211u);
  EXPECT_EQ(BiChannelColours.Threshold, 2.0);
  // A second dialog reads the rule back from the globals: threshold, threshold channel and colour.
  TfrmBiChannel again(Form());
  EXPECT_EQ(again.edtThr->text(), "2");
  EXPECT_EQ(again.edtChanThr->text(), "1");
  EXPECT_EQ(again.BitBtnColor1->palette().color(QPalette::ButtonText), QColor(0x11, 0x22, 0x33));
}

TEST_F(ProcessMenu, RampEnterAddsOnceAndEqualizeIgnoresTheRampText) {
  // Samples 10 and 40 lie at F4 and F5, the ends of the ramp.
  const uint16_t at4 = GetRawSample(10, 0), at5 = GetRawSample(40, 0);
  RunItem("mniAddRamp", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "frmAddRamp");
    EXPECT_TRUE(Child<QRadioButton>(w, "rdbRampOffs")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(w, "rdbF4")->isChecked());
    SetText(w, "edtRamp", "10");
    QTest::keyClick(Child<QLineEdit>(w, "edtRamp"), Qt::Key_Return);
  });
  // A ramp offset from F4 leaves sample 10 unchanged and raises sample 40 by the full 10.
  EXPECT_EQ(GetRawSample(10, 0), at4);
  EXPECT_EQ(GetRawSample(40, 0), at5 + 10);
  ExpectFreshPane();

  RunItem("mniAddRamp", [](QWidget* w) {
    // In equalize mode the ramp text is never read, so "x" gives no conversion message, and
    // afterwards the values at F4 and F5 are equal.
    Click(w, "rdbEqualize");
    SetText(w, "edtRamp", "x");
    Click(w, "btnOK");
  });
  EXPECT_EQ(ui.Count("convert"), 0u);
  EXPECT_EQ(GetRawSample(10, 0), GetRawSample(40, 0));
}

TEST_F(ProcessMenu, PolynomDoublesAndResetTurnsItOff) {
  // The program's own picture of the formula.
  QDir().mkpath(ToQ(HelpDir));
  ASSERT_TRUE(
      QFile::copy(QCoreApplication::applicationDirPath() + "/help/poly.bmp", ToQ(HelpDir + "poly.bmp")));
  SlotRecs[0].Caption = "Temp. Channel";
  int32_t err = 0;
  const double before = SampleValue(12, 0, err);
  RunItem("mniPolynom", [](QWidget* w) {
    // The title names the channel by its number and caption.
    EXPECT_EQ(w->windowTitle(), "Apply a Polynom to channel 1 (Temp. Channel)");
    EXPECT_EQ(Child<QLineEdit>(w, "edtC")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(w, "Edit7")->text(), "1");
    EXPECT_FALSE(Child<QLineEdit>(w, "Edit7")->isEnabled());
    SetText(w, "edtA", "0");
    SetText(w, "edtC", "2");
    Click(w, "chkApplyPolynom");
    Click(w, "btnOk");
  });
  // OK sets both flags on the slot.
  EXPECT_EQ(SlotRecs[0].bSet, 1);
  EXPECT_EQ(SlotRecs[0].bApplyPolynom, 1);
  EXPECT_EQ(SampleValue(12, 0, err), 2 * before);
  ExpectFreshPane();

  RunItem("mniPolynom", [](QWidget* w) {
    EXPECT_EQ(Child<QLineEdit>(w, "edtC")->text(), "2");
    EXPECT_TRUE(Child<QCheckBox>(w, "chkApplyPolynom")->isChecked());
    // Reset restores the fields and clears bApplyPolynom at once, before OK; OK then clears bSet
    // and the values return.
    Click(w, "btnReset");
    EXPECT_EQ(Child<QLineEdit>(w, "edtC")->text(), "1");
    EXPECT_EQ(SlotRecs[0].bApplyPolynom, 0);
    Click(w, "btnOk");
  });
  EXPECT_EQ(SlotRecs[0].bSet, 0);
  EXPECT_EQ(SampleValue(12, 0, err), before);
  ExpectFreshPane();
}

TEST_F(ProcessMenu, PolynomWithoutItsPictureDoesNotOpen) {
  // Without the picture the item shows one io message and opens no dialog.
  Form()->MenuItem("mniPolynom")->trigger();
  EXPECT_EQ(ui.Count("io"), 1u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProcessMenu, ClockDriftRefusesBadInputAndKeepsTheDialogOpen) {
  const int32_t count = SlotRecs[0].DataCnt;
  RunItem("Stretchtime1", [this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Clock drift correction");
    EXPECT_TRUE(Child<QRadioButton>(w, "radCompress")->isChecked());
    // A non-number, a negative and an oversized value are each refused with exactly one ui call,
    // and the dialog stays open.
    for (const char* bad : {"x", "-1", "600000"}) {
      ui.Clear();
      SetText(w, "edtHours", bad);
      Click(w, "btnOK");
      EXPECT_EQ(ui.Calls().size(), 1u) << bad;
      EXPECT_TRUE(w->isVisible());
    }
    Click(w, "btnCancel");
  });
  EXPECT_EQ(SlotRecs[0].DataCnt, count);
  EXPECT_FALSE(ChannelModified[0]);
}

// Fault: a correction the routine refused still marked the slot as changed,
// so closing the window offered to save what nobody had changed.
TEST_F(ProcessMenu, RefusedClockDriftLeavesTheSlotUnmodified) {
  // The first case is refused with a single notice at full capacity. The second, with capacity
  // 600, first asks about the cut and then reports that capacity is short.
  struct Case {
    const char* name;
    const char* seconds;
    int32_t capacity;
    std::vector<std::string> shown;
  } cases[] = {
      {"a drift of more milliseconds than samples",
       "1",
       kSlotCapacity,
       {" Operation rejected.\r\n Adjust the original sampling rate (in the start menu)\r\n in order to "
        "correct for clock drift."}},
      {"an expansion that would fill the store",
       "0",
       600,
       {"Cut 1 msec\r\nevery 0 minutes", "Not enough capacity for this operation."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Raw(0);
    ChannelModified = {};
    SlotCapacity = c.capacity;  // 60 samples at 10 ms: factor 10
    ui.Clear();
    // When two messages are expected, the first is a question, and it is answered with mrOk so
    // that the routine goes on to its capacity check.
    if (c.shown.size() > 1) ui.Answer(mrOk);
    RunItem("Stretchtime1", [&c](QWidget* w) {
      SetText(w, "edtSec", c.seconds);
      Click(w, "btnOK");
    });
    // The capacity is set back before the checks, so that a failing check does not leave it shrunk
    // for the next case.
    SlotCapacity = kSlotCapacity;
    std::vector<std::string> shown;
    for (const auto& call : ui.Calls()) shown.push_back(call.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Raw(0), before);
    // The sampling rate is untouched as well as the samples.
    EXPECT_EQ(SlotRecs[0].SampRate, 10);
    EXPECT_FALSE(ChannelModified[0]);
  }
}

TEST_F(ProcessMenu, StoreTicksAtOnceAndOkMarksStored) {
  RunItem("mniSecStore", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Store section");
    EXPECT_EQ(Child<QLabel>(w, "lblStoreSections")->text(), "Store section (F4..F5) at ...");
    auto* box = Child<QCheckBox>(w, "chkSecBuff3");
    EXPECT_EQ(box->text(), "Buffer &3");
    EXPECT_EQ(box->pos(), QPoint(45, 135));
    // Ticking a box stores the F4..F5 times in that buffer at once, but it counts as stored only
    // after OK.
    Click(w, "chkSecBuff3");
    EXPECT_EQ(SectionBuffers[3].Start, 100.0);
    EXPECT_EQ(SectionBuffers[3].Stop, 400.0);
    EXPECT_FALSE(SectionBuffers[3].Stored);
    Click(w, "btnOK");
  });
  EXPECT_TRUE(SectionBuffers[3].Stored);
  EXPECT_FALSE(SectionBuffers[2].Stored);
}

// MergeFlag starts false. TearDown deletes the non-modal window if one is still open; deleting
// nullptr does nothing.
class Overwrite : public ProcessMenu {
 protected:
  void SetUp() override {
    ProcessMenu::SetUp();
    MergeFlag = false;
  }
  void TearDown() override {
    delete frmSecOverwrite;
    ProcessMenu::TearDown();
  }
  // The overwrite window is non-modal, so the trigger returns at once and the window is reached
  // through the global frmSecOverwrite.
  TfrmSecOverwrite* Open() {
    Form()->MenuItem("mniSecOverwrite")->trigger();
    EXPECT_NE(frmSecOverwrite, nullptr);
    return frmSecOverwrite;
  }
  // Fills buffer k as a stored section with the given times.
  void Store(int k, double start, double stop) { SectionBuffers[k] = {start, stop, 0, false, true}; }
};

TEST_F(Overwrite, OneStoredBufferIsPreviewedAtOnceAndTheCloseBoxRemovesThePreview) {
  // With one stored buffer, that buffer is chosen at once, the other choices are disabled, its
  // preview is drawn and the button reads "Fix it".
  Store(2, 100.0, 250.0);
  const auto plain = Pane();
  TfrmSecOverwrite* w = Open();
  EXPECT_EQ(w->windowTitle(), "Overwrite");
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w->isModal());
  EXPECT_EQ(w->btnOK->text(), "Fix it");
  EXPECT_FALSE(w->Label2->text().startsWith("Press Okay. "));
  EXPECT_FALSE(w->Buttons[1]->isEnabled());
  EXPECT_TRUE(w->Buttons[2]->isChecked());
  EXPECT_EQ(OverwriteBufIndex, 2);
  EXPECT_FALSE(Pane() == plain);  // the preview is on the pane

  // Only one window at a time.
  Form()->MenuItem("mniSecOverwrite")->trigger();
  EXPECT_EQ(frmSecOverwrite, w);
  EXPECT_EQ(Form()->findChildren<TfrmSecOverwrite*>().size(), 1);

  const auto raw = Raw(0);
  QPointer<TfrmSecOverwrite> gone(w);
  // Closing clears the global and the chosen index and removes the preview; the window itself goes
  // by deferred deletion, which sendPostedEvents carries out here.
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(frmSecOverwrite, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(OverwriteBufIndex, -1);
  EXPECT_FALSE(SectionBuffers[2].Selected);
  EXPECT_TRUE(Pane() == plain);
  ExpectFreshPane();
  EXPECT_EQ(Raw(0), raw);
}

// The preview of a section stored at F4 lies on the curve itself: in the
// marked-section yellow those pixels turned yellow on the white pane.
TEST_F(Overwrite, ThePreviewStandsOutFromTheWhitePaneAlsoWhereItLiesOnTheCurve) {
  Store(2, ViewTimes[vtF4], ViewTimes[vtF5]);
  const auto plain = Pane();
  Open();
  const auto shown = Pane();
  ASSERT_EQ(shown.size(), plain.size());
  int changed = 0, onCurve = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == plain[i]) continue;
    ++changed;
    // Counts changed pixels that were not white before, which are the ones on the curve.
    if ((plain[i] & 0xFFFFFF) != 0xFFFFFF) ++onCurve;
    const QColor c(shown[i] & 0xFFFFFF);
    // Luminance: yellow is 227 of 255, hardly to be told from white.
    EXPECT_LE(0.30 * c.red() + 0.59 * c.green() + 0.11 * c.blue(), 180.0) << c.name().toStdString();
  }
  EXPECT_GT(changed, 0);
  EXPECT_GT(onCurve, 0) << "the case needs a preview on the curve";
}

TEST_F(Overwrite, TwoClicksPreviewThenCopyAnOverlappingSection) {
  Store(1, 100.0, 250.0);
  // With two stored buffers nothing is chosen beforehand, so OK without a choice shows
  // kInvalidChoice.
  Store(6, 0.0, 50.0);
  TfrmSecOverwrite* w = Open();
  EXPECT_TRUE(w->Label2->text().startsWith("Press Okay. Click into the data channel"));
  EXPECT_EQ(w->btnOK->text(), "OK");
  w->btnOK->click();
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{kInvalidChoice});

  // The first OK previews and turns the button into "Fix it"; the second copies and closes.
  // Samples 10..25 (100..250 ms) land at 17..32 (from 170 ms), and each copied value is taken from
  // before the copy, even where source and target overlap.
  ViewTimes[vtF4] = 170.0;  // overlaps the stored 100 .. 250
  w->Buttons[1]->setChecked(true);
  w->btnOK->click();
  EXPECT_EQ(w->btnOK->text(), "Fix it");
  EXPECT_TRUE(SectionBuffers[1].Selected);
  const auto before = Raw(0);
  w->btnOK->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(frmSecOverwrite, nullptr);

  auto expected = before;
  for (int p = 10; p <= 25; ++p) expected[17 + p - 10] = before[p];
  EXPECT_EQ(Raw(0), expected);
  EXPECT_TRUE(ChannelModified[0]);
  EXPECT_FALSE(SectionBuffers[1].Selected);
  ExpectFreshPane();
}

TEST_F(Overwrite, MergeIsKeptBetweenWindowsAndCopiesOnlyGreaterValues) {
  Store(0, 0.0, 590.0);
  // Buffer 0 covers the whole channel, whose samples alternate 50 and 200.
  for (int i = 0; i < 60; ++i) SetRawSample(i, static_cast<uint16_t>(i % 2 ? 200 : 50), 0);
  TfrmSecOverwrite* w = Open();
  // Ticking merge sets the global MergeFlag, which Cancel keeps and the next window shows as
  // checked.
  QTest::mouseClick(w->chxMerge, Qt::LeftButton);
  EXPECT_TRUE(MergeFlag);
  w->btnCancel->click();
  EXPECT_EQ(frmSecOverwrite, nullptr);

  // F4 at 10 ms lays the section one sample later. Each sample j from 1 keeps the greater of
  // itself and sample j - 1, both from before the copy, so every sample but sample 0 ends at 200.
  ViewTimes[vtF4] = 10.0;  // every sample laid over its neighbour
  w = Open();
  EXPECT_TRUE(w->chxMerge->isChecked());
  const auto before = Raw(0);
  w->btnOK->click();
  auto expected = before;
  for (int j = 1; j < 60; ++j) expected[j] = std::max(before[j], before[j - 1]);
  EXPECT_EQ(Raw(0), expected);
  ExpectFreshPane();
}

}  // namespace
}  // namespace qn
