// Every caption and figure of the main dialog and of the graph window's
// dialogs shows in full at the program's font.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "engine/QNglobal.h"
#include "graph/FmWinHeight.h"
#include "graph/fmAppendOverwr.h"
#include "graph/fmCntEvts.h"
#include "graph/fmExport.h"
#include "graph/fmHelp.h"
#include "graph/fmHistogram.h"
#include "graph/fmMessDialog.h"
#include "graph/fmPlotChnl.h"
#include "graph/fmStatistics.h"
#include "graph/fmSubsidLine.h"
#include "graph/fmTempParm.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "qt/MainDialogHarness.h"
#include "support/WindowFit.h"

namespace qn {
namespace {

// Adds no members; it only gives the main dialog's caption test its own suite name on top of
// MainDialogTest's setup.
class MainDialogCaptions : public test::MainDialogTest {};

TEST_F(MainDialogCaptions, EveryPageShowsItsCaptionsInFull) {
  ShowActive();
  // Only the current page of a QTabWidget is visible, so each page is made current in turn and
  // checked on its own, and SCOPED_TRACE tags any failure with the page index.
  for (int page = 0; page < form->PageControl1->count(); ++page) {
    SCOPED_TRACE(page);
    form->PageControl1->setCurrentIndex(page);
    EXPECT_EQ(test::Joined(test::CutTexts(form)), "");
  }
  // The whole dialog stays on a 1920x1080 screen.
  EXPECT_LE(form->frameGeometry().width(), 1920);
  EXPECT_LE(form->frameGeometry().height(), 1080);
}

// Opens a section window over 600 samples and widens slot 0's range, so the dialogs built in the
// tests below carry long figures instead of short defaults.
class GraphDialogCaptions : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    // Large figures, like the sums of a long slot.
    std::vector<uint16_t> raw(600);
    // The values climb by 97 from 1000. The last, raw[599], is 1000 + 97 * 599 = 59103, still
    // below 65535, so the cast to uint16_t never wraps.
    for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint16_t>(1000 + 97 * k);
    OpenWith(raw, 0.0, 5990.0);
    // Assigned after OpenWith, so these limits of 30000000 in size, eight digits before the sign,
    // are what slot 0 holds when the dialogs read it.
    SlotRecs[0].Min = -3.0e7;
    SlotRecs[0].Max = 3.0e7;
  }
  // Shows the dialog before measuring, since a widget's layout is only activated on show. The
  // object name in the failure message tells the dialogs apart.
  void Expect(QWidget* dlg) {
    dlg->show();
    EXPECT_EQ(test::Joined(test::CutTexts(dlg)), "") << dlg->objectName().toStdString();
  }
};

TEST_F(GraphDialogCaptions, EveryDialogShowsItsCaptionsInFull) {
  {
    TfrmTempParm d(Form());
    Expect(&d);
  }
  {
    TfrmCntEvts d(Form());
    // Checked before the measurement so the dialog is also judged in its store-results state.
    d.CbxStoreRes->setChecked(true);
    Expect(&d);
  }
  {
    TfrmMessDialog d(Form());
    // The buttons get the two longer captions, and btnAux is shown explicitly so it is measured
    // with its text too.
    d.btnOK->setText("Append");
    d.btnAux->setText("Overwrite");
    d.btnAux->show();
    Expect(&d);
  }
  {
    TfrmAppendOverwrite d(Form());
    Expect(&d);
  }
  {
    TFormChgeWinHeight d(Form());
    Expect(&d);
  }
  {
    // With the weight rows its caller builds, names with descenders among them.
    for (int s = 0; s < kSlotCount; ++s) SlotPresent[s] = true;
    SlotRecs[1].Caption = "Depth (gjpq)";
    // The callback gets the dialog the menu item opens, checks it and ends it with done(mrCancel),
    // which closes a modal dialog with that result.
    RunItem("mniWinSize", [this](QWidget* w) {
      Expect(w);
      qobject_cast<QDialog*>(w)->done(mrCancel);
    });
  }
  {
    TfrmHelp d;
    Expect(&d);
  }
}

TEST_F(GraphDialogCaptions, EditsShowTheLongestTextTheyTakeInFull) {
  // The longest general texts of 15 digits.
  const std::vector<std::string> numbers = {FloatToStr(-0.0000123456789012345, DecimalSeparator),
                                            FloatToStr(-1.23456789012345e-100, DecimalSeparator),
                                            FloatToStr(-123456789012345.0, DecimalSeparator)};
  const std::string digits70(70, '8');
  struct Case {
    std::function<QWidget*()> open;
    const char* edit;
    std::vector<std::string> texts;
  };
  // Both plot channels point at slot 0 before any plot dialog below is built.
  PlotChnl1Slot = PlotChnl2Slot = 0;
  const Case cases[] = {
      {[this] { return new TfrmExportBin(Form()); }, "edtHeadCmt1", {digits70}},
      {[this] { return new TfrmExportBin(Form()); }, "edtHeadCmt2", {digits70}},
      {[this] { return new TFrmSubsidLine(Form(), 0); }, "edtLine1", numbers},
      {[this] { return new TFrmSubsidLine(Form(), 0); }, "edtLine9", numbers},
      {[this] { return new TfrmPlotChnl1againstChnl2(Form()); }, "edtValChn1", numbers},
      {[this] { return new TfrmPlotChnl1againstChnl2(Form()); }, "edtValChn2", numbers},
  };
  for (const Case& c : cases) {
    for (const std::string& text : c.texts) {
      // A fresh dialog for each text, owned by the unique_ptr, so no earlier text or widened
      // layout carries over into the next measurement.
      std::unique_ptr<QWidget> dlg(c.open());
      dlg->show();
      auto* e = dlg->findChild<QLineEdit*>(c.edit);
      ASSERT_NE(e, nullptr) << c.edit;
      e->setText(QString::fromStdString(text));
      EXPECT_EQ(test::Joined(test::CutTexts(dlg.get())), "") << text;
      EXPECT_EQ(test::Joined(test::OverlappingControls(dlg.get())), "") << text;
    }
  }
}

TEST_F(GraphDialogCaptions, StatisticsShowEveryFigureInFull) {
  TfrmStatistics d(Form());
  d.show();
  // Each statistics line, measured in the dialog's own font and given 20 more pixels, must fit the
  // dialog's width: a 300-pixel line needs a dialog at least 320 wide.
  const QFontMetrics fm(d.font());
  for (const std::string& line : StatisticsLines(StatisticsResults, StatisticsMedian, DecimalSeparator))
    EXPECT_LE(20 + fm.horizontalAdvance(QString::fromStdString(line)), d.width()) << line;
  EXPECT_EQ(test::Joined(test::CutTexts(&d)), "");
}

TEST_F(GraphDialogCaptions, HistogramShowsSixteenDigitBinsInFull) {
  // Bin start and size carry many significant digits, so the bin figures the dialog writes are
  // long.
  HistogramRecs[0].MinBin = -0.333333333333333;
  HistogramRecs[0].BinSize = 0.000123456789012345;
  TfrmHistogram d(Form());
  d.show();
  d.btnDraw->click();  // shows Export too
  EXPECT_EQ(test::Joined(test::CutTexts(&d)), "");
}

// "Export histogram to" had 120 pixels whatever the font: a larger one
// showed "Export histograr".
TEST_F(GraphDialogCaptions, HistogramShowsItsCaptionsInFullAtALargerFont) {
  const QFont previous = QApplication::font();
  QFont larger = previous;
  // Half again the pixel size in use, with integer division: 13 pixels become 13 * 3 / 2 = 19.
  larger.setPixelSize(QFontInfo(previous).pixelSize() * 3 / 2);
  QApplication::setFont(larger);
  {
    TfrmHistogram d(Form());
    d.show();
    EXPECT_EQ(test::Joined(test::CutTexts(&d)), "");
    EXPECT_EQ(test::Joined(test::OverlappingControls(&d)), "");
  }
  // Reached even when a check fails, since EXPECT_EQ does not end the test, so later tests get the
  // original application font back.
  QApplication::setFont(previous);
}

}  // namespace
}  // namespace qn
