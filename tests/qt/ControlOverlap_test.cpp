// Every window of the program, on the screen the test runs on (see
// tests/CMakeLists.txt): no control lies over another visible one or is cut
// by its box, every text shows in full, no window is larger than the screen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "engine/QNglobal.h"
#include "graph/FmWinHeight.h"
#include "graph/fmAddRamp.h"
#include "graph/fmAppendOverwr.h"
#include "graph/fmBiChnlOp.h"
#include "graph/fmChartStyle.h"
#include "graph/fmCntEvts.h"
#include "graph/fmElimPeak.h"
#include "graph/fmExport.h"
#include "graph/fmHelp.h"
#include "graph/fmHistogram.h"
#include "graph/fmMessDialog.h"
#include "graph/fmPlotChnl.h"
#include "graph/fmPolynom.h"
#include "graph/fmSections.h"
#include "graph/fmStatistics.h"
#include "graph/fmStretchTime.h"
#include "graph/fmSubsidLine.h"
#include "graph/fmTempParm.h"
#include "qt/MainDialogHarness.h"
#include "support/WindowFit.h"

namespace qn {
namespace {

class MainDialogOverlap : public test::MainDialogTest {};

TEST_F(MainDialogOverlap, EveryPageShowsEveryControlInFull) {
  ShowActive();
  for (int page = 0; page < form->PageControl1->count(); ++page) {
    SCOPED_TRACE(page);
    form->PageControl1->setCurrentIndex(page);
    EXPECT_EQ(test::Joined(test::WindowFindings(form)), "");
  }
}

class GraphOverlap : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    // The window lays itself out by fractions of the screen it opens on.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ui.screenWidth = screen.width();
    ui.screenHeight = screen.height();
    std::vector<uint16_t> raw(600);
    for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint16_t>(1000 + 97 * k);
    OpenWith(raw, 100.0, 4000.0);
    SlotRecs[0].Caption = "Temp. Channel";
  }
  void Expect(QWidget* w) {
    w->show();
    EXPECT_EQ(test::Joined(test::WindowFindings(w)), "") << w->objectName().toStdString();
  }
};

TEST_F(GraphOverlap, TheGraphWindowShowsEveryControlInFull) {
  window->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  Expect(window.data());
}

TEST_F(GraphOverlap, EveryDialogShowsEveryControlInFull) {
  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.emplace_back(new TfrmPolynom(Form()));
  dialogs.emplace_back(new TfrmAddRamp(Form()));
  dialogs.emplace_back(new TfrmAppendOverwrite(Form()));
  dialogs.emplace_back(new TfrmBiChannel(Form()));
  {
    // With every hint label it can show.
    SlotRecs[0].bApplyPolynom = 1;
    auto* d = new TfrmChartStyle(Form(), 0);
    d->edtChlCaption->setText("Temp. Channel 2");
    SlotRecs[0].bApplyPolynom = 0;
    EXPECT_TRUE(d->lblPolyApplied->isVisibleTo(d));
    EXPECT_TRUE(d->lblChgCap2->isVisibleTo(d));
    dialogs.emplace_back(d);
  }
  {
    auto* d = new TfrmCntEvts(Form());
    d->CbxStoreRes->setChecked(true);
    dialogs.emplace_back(d);
  }
  dialogs.emplace_back(new TfrmElimPeaks(Form()));
  dialogs.emplace_back(new TfrmExportText(Form()));
  dialogs.emplace_back(new TfrmExportBin(Form()));
  dialogs.emplace_back(new TfrmHelp);
  {
    auto* d = new TfrmHistogram(Form());
    d->show();
    d->btnDraw->click();  // shows Export too
    dialogs.emplace_back(d);
  }
  {
    auto* d = new TfrmMessDialog(Form());
    d->btnOK->setText("Append");
    d->btnAux->setText("Overwrite");
    d->btnAux->show();
    dialogs.emplace_back(d);
  }
  PlotChnl1Slot = 0;
  PlotChnl2Slot = 0;
  dialogs.emplace_back(new TfrmPlotChnl1againstChnl2(Form()));
  dialogs.emplace_back(new TfrmStoreSection(Form()));
  dialogs.emplace_back(new TfrmSecOverwrite(Form()));
  dialogs.emplace_back(new TfrmStatistics(Form()));
  dialogs.emplace_back(new TfrmStretchTime(Form()));
  dialogs.emplace_back(new TFrmSubsidLine(Form(), 0));
  dialogs.emplace_back(new TfrmTempParm(Form()));
  for (auto& d : dialogs) Expect(d.get());
}

TEST_F(GraphOverlap, DialogsAsTheirMenuItemsOpenThemShowEveryControlInFull) {
  for (const char* item : {"MniAsBinary", "mniAsText", "mniStyle", "mniSubsidiaryline"}) {
    SCOPED_TRACE(item);
    RunItem(item, [this](QWidget* w) {
      Expect(w);
      if (auto* l = w->findChild<QLabel*>("lblSameComment")) {
        EXPECT_TRUE(l->isVisible());
      }
      qobject_cast<QDialog*>(w)->done(mrCancel);
    });
  }
}

// The dialog's labels were 100 pixels wide: "Stomach temperature" read
// "Stomach tempe" on every screen.
TEST_F(GraphOverlap, TheHeightDialogShowsEveryCaptionInFull) {
  for (int s = 0; s < kSlotCount; ++s) SlotPresent[s] = true;
  SlotRecs[0].Caption = "Stomach temperature";
  SlotRecs[1].Caption = "Depth (gjpq)";
  TotalWindowSlot = 0;  // bold, so wider still
  RunItem("mniWinSize", [this](QWidget* w) {
    Expect(w);
    qobject_cast<QDialog*>(w)->done(mrCancel);
  });
}

}  // namespace
}  // namespace qn
