// The Process, Filter and Calculations items without dialogs of their own,
// driven offscreen from the graph window's menu.

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "SectionWindowHarness.h"
#include "engine/QNBanks.h"
#include "engine/QNExtrema.h"

namespace qn {
namespace {

// The timer fires once the file dialog's own modal loop is running, so this must be called before
// the menu action that opens the dialog. An empty name cancels the dialog. Otherwise the name is
// selected, the name edit is filled where the dialog has one, and the dialog is accepted.
void AnswerFileDialog(const QString& name) {
  QTimer::singleShot(0, [name] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    if (name.isEmpty()) return dlg->reject();
    dlg->selectFile(name);
    if (auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
    QMetaObject::invokeMethod(dlg, "accept");
  });
}

// Copies the slot's DataCnt samples one at a time, so tests can compare data from before and after
// a command.
std::vector<uint16_t> Raw(int slot) {
  std::vector<uint16_t> v;
  for (int i = 0; i < SlotRecs[slot].DataCnt; ++i) v.push_back(GetRawSample(i, slot));
  return v;
}

class CalcMenus : public test::SectionWindowTest {
 protected:
  // The modified flags are cleared after loading, so a test sees only what the command under test
  // sets. The view spans the whole record, and the redraw gives the pane its starting picture.
  void Open(const std::vector<uint16_t>& raw, double f4, double f5) {
    OpenWith(raw, f4, f5);
    ChannelModified = {};
    ViewTimes[vtF1] = 0.0;
    ViewTimes[vtF2] = TotalDuration;
    Form()->RedrawAll();
  }
  std::vector<uint32_t> Pane() const { return ChanImages[0]->canvas.Buffer(); }
  // Redraws the pane and compares it with the picture before, which catches a command that changed
  // the data or an overlay without redrawing.
  void ExpectFreshPane(const std::string& what) {
    const auto now = Pane();
    Form()->RedrawAll();
    EXPECT_TRUE(now == Pane()) << what << ": the pane differs from a fresh redraw";
  }
  bool Enabled(const char* item) const { return Form()->MenuItem(item)->isEnabled(); }
};

// Builds n samples of a sine with the given period in samples, rounded about mid. Wave(80, 20,
// 100, 40) gives four periods that range from 60 to 140.
std::vector<uint16_t> Wave(int n, int period, int mid, int amp) {
  std::vector<uint16_t> v;
  for (int k = 0; k < n; ++k)
    v.push_back(static_cast<uint16_t>(std::lround(mid + amp * std::sin(2 * std::numbers::pi * k / period))));
  return v;
}

TEST_F(CalcMenus, EverySampleChangingItemMarksTheSlotAndLeavesAFreshPane) {
  struct Case {
    const char* item;
    std::vector<std::string> texts;  // typed answers; "OK" / "Cancel" for boxes
  };
  const Case cases[] = {
      {"mniMultiply", {"2"}},      {"mniAdd", {"5"}},    {"mniDivide", {"2"}},
      {"mniSetConstant", {"120"}}, {"mniSinus", {}},     {"mniCosinus", {}},
      {"mniDelZero", {}},          {"mniInsert", {"3"}}, {"mniDelete", {"OK"}},
      {"mniReduce", {"2"}},        {"mniExpand", {"2"}}, {"mniExpand", {"3", "OK"}},
      {"mniDoublePoints", {"OK"}}, {"mniIntegrate", {}}, {"Differentiate1", {}},
      {"Diffcompass", {"OK"}},     {"mniSmooth121", {}}, {"mniSmooth124", {}},
      {"mniSmooth1123", {}},       {"mniSmooth111", {}}, {"mniSmoothRunMean", {"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Open(Wave(80, 20, 100, 40), 150.0, 600.0);
    // Answers are queued before the trigger and used in order as the command asks for them.
    for (const std::string& t : c.texts) t == "OK" ? ui.Answer(mrOk) : ui.AnswerText(t);
    const auto before = Raw(0);
    Form()->MenuItem(c.item)->trigger();
    // No answer left over means the command asked for every one that was queued.
    EXPECT_FALSE(ui.AnswersLeft());
    EXPECT_TRUE(ChannelModified[0]);
    // A command may change values or the sample count; mniDelZero is exempt from both.
    EXPECT_TRUE(Raw(0) != before || SlotRecs[0].DataCnt != 80 || c.item == std::string("mniDelZero"));
    EXPECT_FALSE(Form()->ProgressBar1->isVisible());
    ExpectFreshPane(c.item);
    // Closing asks whether to save the changed channel.
    ui.Clear();
    ui.Answer(mrCancel);
    bool canClose = true;
    Form()->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(ui.Count("dlg"), 1u);
    ui.Clear();
    // The window and the channel images are dropped, so the next case's Open starts from nothing.
    delete window.data();
    ChanImages = {};
  }
}

// Each cancel path is tried in turn: a Cancel box, a value followed by a Cancel, and 0 typed for
// mniExpand. Together they must leave the samples, the flag and the pane as they were.
TEST_F(CalcMenus, CancelledCommandsChangeNothing) {
  Open(Wave(80, 20, 100, 40), 150.0, 600.0);
  const auto pane = Pane();
  const auto before = Raw(0);
  ui.Answer(mrCancel);
  Form()->MenuItem("Diffcompass")->trigger();
  ui.Answer(mrCancel);
  Form()->MenuItem("mniDoublePoints")->trigger();
  ui.AnswerText("3");
  ui.Answer(mrCancel);
  Form()->MenuItem("mniExpand")->trigger();
  ui.AnswerText("0");
  Form()->MenuItem("mniExpand")->trigger();
  EXPECT_EQ(Raw(0), before);
  EXPECT_FALSE(ChannelModified[0]);
  EXPECT_TRUE(Pane() == pane);
  EXPECT_FALSE(Form()->ProgressBar1->isVisible());
}

// Switching the overlay off must bring back exactly the plain pane, with no trace of the overlay
// left.
TEST_F(CalcMenus, RunningMeanOverlayOnAndOffLeavesAFreshPane) {
  Open(Wave(80, 20, 100, 40), 150.0, 600.0);
  const auto plain = Pane();
  ui.AnswerText("4");
  Form()->MenuItem("mniRunMean")->trigger();
  EXPECT_EQ(SlotRecs[0].RunMean, 4);
  ExpectFreshPane("overlay on");
  ui.AnswerText("0");
  Form()->MenuItem("mniRunMean")->trigger();
  EXPECT_TRUE(Pane() == plain);
}

TEST_F(CalcMenus, CalcFrequFindsTheSineWritesTheFileAndEnablesItsItems) {
  // 20 samples a period at 10 ms: 5 Hz.
  Open(Wave(200, 20, 100, 40), 0.0, 1990.0);
  EXPECT_FALSE(Enabled("mniDisposeExtrema"));
  EXPECT_FALSE(Enabled("mniShowResult"));
  const std::string file = dir.File("freq.xls");
  FrequSensibility = 1.0;
  // 0.05 brings the "Illegal value" message and the question again, so two answers are queued.
  ui.AnswerText("0.05");  // refused, asked again
  ui.AnswerText("1");
  AnswerFileDialog(QString::fromStdString(file));
  Form()->MenuItem("mniSearchExtrema")->trigger();
  EXPECT_FALSE(ui.AnswersLeft());
  EXPECT_EQ(ui.Messages().front(), "Illegal value");
  EXPECT_NE(ui.Messages().back().find("5.0000 Hz"), std::string::npos) << ui.Messages().back();
  EXPECT_NEAR(FreqResults.Frequency, 5.0, 1e-9);
  EXPECT_TRUE(Enabled("mniDisposeExtrema"));
  EXPECT_TRUE(Enabled("mniShowResult"));
  EXPECT_EQ(FreqFileName, file);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The file holds the frequency after a tab, and the line ends in CR LF.
  EXPECT_NE(text.str().find("Frequency (Hz)\t5\r\n"), std::string::npos) << text.str();
  ExpectFreshPane("tags shown");
  // Searching for extrema adds tags but leaves the samples unchanged.
  EXPECT_FALSE(ChannelModified[0]);

  Form()->MenuItem("mniDisposeExtrema")->trigger();
  EXPECT_TRUE(ExtremaList.empty());
  EXPECT_FALSE(Enabled("mniDisposeExtrema"));
  EXPECT_FALSE(Enabled("mniShowResult"));
}

TEST_F(CalcMenus, AnEmptySearchDisablesTheItemsAndTakesTheOldTagsAway) {
  Open(Wave(200, 20, 100, 40), 0.0, 1990.0);
  ui.AnswerText("1");
  // The file dialog is cancelled here, but the items are still enabled, as the assert below
  // requires.
  AnswerFileDialog({});
  Form()->MenuItem("mniSearchExtrema")->trigger();
  ASSERT_TRUE(Enabled("mniShowResult"));
  // A flat section now: nothing stands out.
  for (int i = 0; i < 200; ++i) SetRawSample(i, 100, 0);
  ui.AnswerText("1");
  Form()->MenuItem("mniSearchExtrema")->trigger();
  EXPECT_FALSE(ui.AnswersLeft());
  EXPECT_TRUE(ExtremaList.empty());
  EXPECT_FALSE(Enabled("mniDisposeExtrema"));
  EXPECT_FALSE(Enabled("mniShowResult"));
  ExpectFreshPane("no tags");
}

}  // namespace
}  // namespace qn
