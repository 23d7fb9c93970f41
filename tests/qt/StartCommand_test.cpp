/*
 * Drives the main dialog's Start button against channel files written to a temporary directory,
 * then checks the shared slot records, the global recording state and the dialog's controls. Start
 * reads every named slot, pads later-starting slots so all share the recording start, and opens
 * the graph window through the form's openGraphWindow factory. While that window is open, the
 * channel pages stay disabled and a second Start is refused. Some tests swap in a fake window so
 * they can control and observe its closing.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "engine/QNTimes.h"
#include "engine/QNtemp.h"
#include "graph/ChanImageWidget.h"
#include "graph/Unit3.h"
#include "qt/MainDialogHarness.h"
#include "support/ChannelFiles.h"

namespace qn {
namespace {

using test::BinaryChannel;
using test::MainDialogTest;
using test::TextChannel;

// Stands in for the graph window. Its object name lets findChild and the dialog's lookup treat it
// like the real one, and WA_DeleteOnClose makes an accepted close delete it, which clears the
// QPointer held by the fixture.
class FakeGraphWindow : public QWidget {
 public:
  explicit FakeGraphWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("TForm3");
    setAttribute(Qt::WA_DeleteOnClose);
  }
  // When set, closeEvent ignores the close, as a Cancel in the real window's close question would.
  bool refuse = false;
  int closeQuestions = 0;

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++closeQuestions;
    if (refuse)
      e->ignore();
    else
      e->accept();
  }
};

class StartCommand : public MainDialogTest {
 protected:
  void BinarySlot(int s, const std::string& file) { test::DescribeBinarySlot(SlotRecs[s], dir.File(file)); }
  void TextSlot(int s, const std::string& file, double start, int sampRate) {
    test::DescribeTextSlot(SlotRecs[s], dir.File(file), start, sampRate);
  }
  // The fake window is parented to the dialog, so it lives no longer than the dialog. graph tracks
  // it and turns null once it is deleted.
  void UseFakeGraphWindow() {
    form->openGraphWindow = [this](TForm1& owner) -> QWidget* {
      graph = new FakeGraphWindow(&owner);
      graph->show();
      return graph;
    };
  }
  void PressStart() { QTest::mouseClick(form->ButtonStart, Qt::LeftButton); }
  // True only if every channel sheet and all three configuration controls are enabled. The tests
  // use it to read whether the graph-window lock is on.
  bool PagesEnabled() const {
    for (QWidget* sheet : form->ChannelSheets)
      if (!sheet->isEnabled()) return false;
    return form->btnCfgFile->isEnabled() && form->btnSaveConfig->isEnabled() &&
           form->EditCfgfName->isEnabled();
  }

  QPointer<FakeGraphWindow> graph;
};

TEST_F(StartCommand, LoadsAndAlignsTwoBinarySlotsAndATextSlot) {
  // A header calibration of offset -10 and gain 2 turns raw 1 into 2*1-10 = -8, the value checked
  // below.
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, -10, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  dir.Write("b.bin",
            BinaryChannel("01.01.1990 10:00:05", 1000, 0, 1, {100, 101, 102, 103, 104, 105, 106, 107}));
  dir.Write("c.txt", TextChannel(30));
  BinarySlot(0, "a.bin");
  BinarySlot(1, "b.bin");
  // Slot 2 starts 2 s after slot 0 at a 500 ms interval, so it gets 4 samples of pad. Its 30 text
  // lines follow, for 34 samples in all.
  TextSlot(2, "c.txt", DateTimeToMsec(1990, 1, 1, 10, 0, 2, 1), 500);
  ChannelModified = {true, true, true};
  // Start must reset this, so a value from before the load must not survive.
  TempResult.MinIndex = 77;
  ShowActive();
  PressStart();

  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(ChannelCount, 3);
  EXPECT_EQ(RecordingStart, DateTimeToMsec(1990, 1, 1, 10, 0, 0, 1));
  EXPECT_EQ(ChannelModified, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(TempResult.MinIndex, 0);
  struct Expect {
    int pad, count;
  };
  // At a 1000 ms interval, slot 1 starts 5 s late and gets 5 pad samples plus its 8, for 13. Slot
  // 2 has 4 pad samples plus its 30 lines, for 34.
  const Expect expect[] = {{0, 10}, {5, 13}, {4, 34}};
  for (int s = 0; s < kSlotCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(SlotRecs[s].CorrSmpDelay, expect[s].pad);
    EXPECT_EQ(SlotRecs[s].DataCnt, expect[s].count);
  }
  int32_t err = 0;
  EXPECT_EQ(SampleValue(0, 0, err), -8.0) << "the header's calibration";
  EXPECT_EQ(GetRawSample(5, 1), 100);
  EXPECT_EQ(GetRawSample(4, 1), 0) << "the pad";
  // Index 4 is the first text sample after the pad, and 33 = 4+30-1 is the last.
  EXPECT_NEAR(SampleValue(4, 2, err), 10.0, 1e-9);
  EXPECT_NEAR(SampleValue(33, 2, err), 39.0, 1e-9);
  // The longest slot sets the duration: 34 samples at 500 ms is 17000 ms, against 13000 for slot 1
  // and 10000 for slot 0.
  EXPECT_EQ(TotalDuration, 17000.0);
  EXPECT_EQ(NameOutFile[0], dir.File("a.ex1"));
  EXPECT_EQ(form->PageControl1->currentIndex(), 3) << "the page of the last slot loaded";

  auto* window = form->findChild<QWidget*>("TForm3");
  ASSERT_NE(window, nullptr) << "the graph window is owned by the dialog";
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Quarnel Stom. Temp. Analysis, Graph Window");
  EXPECT_TRUE(form->GraphWindowOpen());
  EXPECT_FALSE(PagesEnabled());
  EXPECT_TRUE(form->ButtonStart->isEnabled());
  EXPECT_TRUE(form->ButtonHelp->isEnabled());
  EXPECT_TRUE(form->ButtonClose->isEnabled());

  // A second Start is refused while the window shows the recording.
  SlotRecs[0].DataCnt = 999;
  PressStart();
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Close QN graph-window before loading next channels"});
  EXPECT_EQ(SlotRecs[0].DataCnt, 999);

  QPointer<QWidget> closed = window;
  window->close();
  EXPECT_FALSE(form->GraphWindowOpen());
  EXPECT_TRUE(PagesEnabled());

  // Start again before the closed window is gone: the new one keeps the lock.
  PressStart();
  ASSERT_TRUE(form->GraphWindowOpen());
  // Deletes the closed window only now. Its destruction must not clear the open state that the new
  // window set.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  EXPECT_TRUE(form->GraphWindowOpen());
  EXPECT_FALSE(PagesEnabled());
}

TEST_F(StartCommand, EnterInAPageLeavesThatControlBeforeAnythingLoads) {
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, 0, 1, {1, 2, 3, 4}));
  dir.Write("c.bin", BinaryChannel("01.01.1990 10:00:00", 500, 0, 1, {1, 2, 3, 4, 5, 6}));
  BinarySlot(0, "a.bin");
  SlotRecs[1].NameIn.clear();
  BinarySlot(2, "c.bin");
  // Differs from the 500 ms the header gives, so a page that pushed its own interval back into the
  // record would show up here.
  SlotRecs[2].SampRate = 1000;
  ShowActive();
  auto* si = Ctl<QLineEdit>(2, "EditSI");
  Enter(si);
  QTest::keyClick(si, Qt::Key_Return);
  // Return in a line edit presses Start, and the edit's value is taken before the load begins.
  ASSERT_TRUE(form->GraphWindowOpen()) << "Enter presses Start";
  EXPECT_EQ(form->PageControl1->currentIndex(), 3);
  // The page changes while loading must not read the page's interval over the header's.
  EXPECT_EQ(SlotRecs[2].SampRate, 500);
  // Slot 0's 4 samples at 1000 ms give 4000 ms, more than slot 2's 6 at 500 ms (3000 ms).
  EXPECT_EQ(TotalDuration, 4000.0);
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(StartCommand, AllNamesBlankIsRefused) {
  for (FDRType& r : SlotRecs) r.NameIn.clear();
  ShowActive();
  // Answers the error dialog. Without an answer the scripted UI would have nothing to return.
  ui.Answer(mrOk);
  PressStart();
  ASSERT_EQ(ui.Count("dlg"), 1u);
  EXPECT_EQ(ui.Calls()[0].text, " Invalid filename(s)");
  EXPECT_EQ(ChannelCount, 0);
  EXPECT_EQ(SlotPresent, (std::array<bool, 3>{false, false, false}));
  EXPECT_FALSE(form->GraphWindowOpen());
  EXPECT_TRUE(PagesEnabled());
}

TEST_F(StartCommand, ASlotWhoseFileIsMissingIsLeftOut) {
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, 0, 1, {1, 2, 3}));
  BinarySlot(0, "a.bin");
  BinarySlot(1, "missing.bin");
  SlotRecs[2].NameIn.clear();
  ShowActive();
  PressStart();
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(ChannelCount, 1);
  EXPECT_EQ(SlotPresent, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(TotalDuration, 3000.0);
  EXPECT_TRUE(form->GraphWindowOpen());
}

// A slot to create has no file to read, so it takes slot 0's sample count (5). Start leaves its
// file unwritten.
TEST_F(StartCommand, ASlotToCreateGetsTheLengthOfSlotZero) {
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, 0, 1, {1, 2, 3, 4, 5}));
  BinarySlot(0, "a.bin");
  SlotRecs[1].NameIn.clear();
  SlotRecs[2].NameIn = dir.File("created.bin");
  SlotRecs[2].ToCreate = kToCreateNew;
  SlotRecs[2].SampRate = 1000;
  SlotRecs[2].StartTime = DateTimeToMsec(1990, 1, 1, 10, 0, 0, 1);
  ShowActive();
  PressStart();
  EXPECT_TRUE(ui.Calls().empty());
  EXPECT_EQ(SlotRecs[2].ToCreate, kToCreateNew);
  EXPECT_EQ(SlotRecs[2].DataCnt, 5);
  EXPECT_FALSE(std::filesystem::exists(dir.File("created.bin")));
  EXPECT_TRUE(form->GraphWindowOpen());
}

TEST_F(StartCommand, AFailingLoaderShakesTheDialogAndStartWorksAgain) {
  dir.Write("a.txt", TextChannel(5));
  std::string noise(3000, '\0');
  // Every other byte is 0xF0, so the text loader judges the file not to be text and asks whether
  // to go on.
  for (size_t k = 0; k < noise.size(); k += 2) noise[k] = static_cast<char>(0xF0);
  dir.Write("b.dat", noise);
  dir.Write("c.txt", TextChannel(4));
  const double start = DateTimeToMsec(1990, 1, 1, 10, 0, 0, 1);
  TextSlot(0, "a.txt", start, 1000);
  TextSlot(1, "b.dat", start, 1000);
  TextSlot(2, "c.txt", start, 1000);
  ShowActive();
  form->move(200, 150);
  const QPoint before = form->pos();
  ui.Answer(mrCancel);  // "... is prob. not a text file. Yet continue?"
  PressStart();
  ASSERT_EQ(ui.Calls().size(), 2u);
  EXPECT_EQ(ui.Calls()[0].text, "b.dat is prob. not a text file. Yet continue?");
  EXPECT_EQ(ui.Calls()[1].kind, "message");
  EXPECT_EQ(ui.Calls()[1].text, " Error. Missing data files.");
  // The dialog shifts by (1,-1) to signal the failure.
  EXPECT_EQ(form->pos(), before + QPoint(1, -1)) << "left one pixel right of and above where it was";
  EXPECT_EQ(SlotRecs[0].DataCnt, 5) << "the slot before the failure keeps its samples";
  // Loading stops at the failed slot, so slot 2 is never reached.
  EXPECT_EQ(SlotRecs[2].DataCnt, 0) << "no slot after it is loaded";
  EXPECT_FALSE(form->GraphWindowOpen());
  EXPECT_TRUE(PagesEnabled());

  // Read as the binary file it is, the same slot loads.
  ui.Clear();
  // Slot 1's controls are on page 2, since slot s sits on page s+1.
  form->PageControl1->setCurrentIndex(2);
  QTest::mouseClick(Ctl<QRadioButton>(1, "rbBinary"), Qt::LeftButton);
  ASSERT_TRUE(Ctl<QRadioButton>(1, "rbBinary")->isChecked());
  PressStart();
  EXPECT_TRUE(ui.Calls().empty());
  // Read as headerless binary, the 3000 bytes give 1500 samples of two bytes each.
  EXPECT_EQ(SlotRecs[1].DataCnt, 1500);
  EXPECT_EQ(SlotRecs[2].DataCnt, 4);
  EXPECT_TRUE(form->GraphWindowOpen());
}

TEST_F(StartCommand, TheTextLoadersCountIsClearedAtEachStart) {
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, 0, 1, {1, 2, 3}));
  dir.Write("c.txt", TextChannel(5000));
  BinarySlot(0, "a.bin");
  TextSlot(1, "c.txt", DateTimeToMsec(1990, 1, 1, 10, 0, 0, 1), 1000);
  SlotRecs[2].NameIn.clear();
  UseFakeGraphWindow();
  ShowActive();
  PressStart();
  ASSERT_TRUE(form->GraphWindowOpen());
  // The text loader's progress label keeps its last count after the load ends.
  EXPECT_EQ(form->lblLoadCount->text().toStdString(), "4096")
      << "the count of the text file stays after its load";
  graph->close();
  // Runs the deferred delete so the fake window is destroyed and the lock is released before the
  // next Start.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(form->GraphWindowOpen());

  // Without the text file only the binary one loads: no count of the last Start.
  std::filesystem::remove(dir.File("c.txt"));
  PressStart();
  EXPECT_TRUE(ui.Calls().empty());
  ASSERT_EQ(ChannelCount, 1);
  ASSERT_TRUE(form->GraphWindowOpen());
  // The label must be cleared at the start of each Start, or the stale count would remain when no
  // text slot loads.
  EXPECT_EQ(form->lblLoadCount->text().toStdString(), "");
}

TEST_F(StartCommand, AnIntervalThatIsNoNumberEndsStartBeforeLoading) {
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, 0, 1, {1, 2, 3}));
  BinarySlot(0, "a.bin");
  ShowActive();
  // Text that is not a number fails conversion, and Start stops before any slot is read.
  Ctl<QLineEdit>(2, "EditSI")->setText("1 s");
  PressStart();
  ASSERT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(SlotRecs[0].DataCnt, 0);
  EXPECT_FALSE(form->GraphWindowOpen());
}

TEST_F(StartCommand, ClosingTheDialogClosesTheGraphWindowFirst) {
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 1000, 0, 1, {1, 2, 3}));
  BinarySlot(0, "a.bin");
  UseFakeGraphWindow();
  ShowActive();
  PressStart();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(form->GraphWindowOpen());
  EXPECT_FALSE(PagesEnabled());
  // Start is pressed while the fake window is open, which is refused with the message checked
  // next.
  PressStart();
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Close QN graph-window before loading next channels"});

  // The graph window keeps itself open (Cancel in its close question): so does the dialog.
  graph->refuse = true;
  form->close();
  // The dialog asks the graph window to close first. When that close is refused, the dialog stays
  // open and the loaded samples are kept.
  EXPECT_EQ(graph->closeQuestions, 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(graph->isVisible());
  EXPECT_EQ(SamplePageCount, 2400);
  EXPECT_FALSE(PagesEnabled());

  graph->refuse = false;
  form->close();
  // The accepted close deletes the window, which may already have nulled graph, so 2 stands in for
  // the count in that case.
  EXPECT_EQ(graph ? graph->closeQuestions : 2, 2);
  EXPECT_FALSE(form->isVisible());
  // The dialog's close frees the loaded sample pages once the graph window has gone.
  EXPECT_EQ(SamplePageCount, 0);
  EXPECT_FALSE(graph) << "the graph window is gone with the dialog's close";
}

}  // namespace
}  // namespace qn

namespace qn {
namespace {

// From channel files on disk through Start into the real graph window.
TEST_F(StartCommand, StartOpensTheGraphWindowWithEveryLoadedChannelDrawn) {
  std::vector<uint16_t> ramp(600), flat(600, 300);
  for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<uint16_t>(k);
  dir.Write("a.bin", BinaryChannel("01.01.1990 10:00:00", 100, 0, 1, ramp));
  dir.Write("b.bin", BinaryChannel("01.01.1990 10:00:05", 100, 0, 1, flat));
  BinarySlot(0, "a.bin");
  BinarySlot(1, "b.bin");
  SlotRecs[2].NameIn.clear();
  // Restores the real window factory, in place of the fake used elsewhere.
  form->openGraphWindow = [](TForm1& owner) { return OpenGraphWindow(&owner); };
  ShowActive();
  PressStart();

  auto* window = qobject_cast<TForm3*>(form->findChild<QWidget*>("TForm3"));
  ASSERT_NE(window, nullptr);
  // 600 samples at 100 ms plus 50 pad samples for slot 1's 5 s later start gives 650*100 = 65000
  // ms.
  EXPECT_EQ(TotalDuration, 65000.0) << "slot 1 starts 5 s later: 50 samples of pad";
  for (int s : {0, 1}) {
    auto* pane = window->findChild<ChanImageWidget*>(("image" + std::to_string(s)).c_str());
    ASSERT_NE(pane, nullptr) << s;
    int drawn = 0;
    const Canvas& c = pane->image.canvas;
    // Skips the one-pixel border, so only pixels drawn inside the frame count as the curve.
    for (int y = 1; y < c.Height() - 1; ++y)
      for (int x = 1; x < c.Width() - 1; ++x) drawn += c.GetPixel(x, y) != clWhite;
    EXPECT_GT(drawn, 0) << "slot " << s << " has its curve";
  }
  // Slot 2 has no file name, so the window makes no image pane for it.
  EXPECT_EQ(window->findChild<ChanImageWidget*>("image2"), nullptr);
  // Closes the window so it does not outlive the test.
  window->close();
}

}  // namespace
}  // namespace qn
