// Every window of the program, on the screen the test runs on (see
// tests/CMakeLists.txt): no control lies over another visible one or is cut
// by its box, every text shows in full, no window is larger than the screen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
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
#include "platform/qt/FileDialogs.h"
#include "qt/MainDialogHarness.h"
#include "support/TempDir.h"
#include "support/WindowFit.h"

namespace qn {
namespace {

class MainDialogOverlap : public test::MainDialogTest {};

TEST_F(MainDialogOverlap, EveryPageShowsEveryControlInFull) {
  ShowActive();
  // Only the current tab page is visible, so each page is made current in turn before its findings
  // are taken.
  for (int page = 0; page < form->PageControl1->count(); ++page) {
    SCOPED_TRACE(page);
    form->PageControl1->setCurrentIndex(page);
    EXPECT_EQ(test::Joined(test::WindowFindings(form)), "");
  }
}

class GraphOverlap : public test::SectionWindowTest {
 protected:
  // Gives the window this screen's size to lay itself out by, default settings in the temporary
  // folder, 600 rising samples and slot 0 captioned "Temp. Channel".
  void SetUp() override {
    SectionWindowTest::SetUp();
    // The window lays itself out by fractions of the screen it opens on.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ui.screenWidth = screen.width();
    ui.screenHeight = screen.height();
    SetDefaultSettings(dir.path().string());
    std::vector<uint16_t> raw(600);
    // Values rise by 97 from 1000 to 59103, all within uint16_t.
    for (size_t k = 0; k < raw.size(); ++k) raw[k] = static_cast<uint16_t>(1000 + 97 * k);
    OpenWith(raw, 100.0, 4000.0);
    SlotRecs[0].Caption = "Temp. Channel";
  }
  // Shows the widget first so its layout is active, then reports every finding under its object
  // name.
  void Expect(QWidget* w) {
    w->show();
    EXPECT_EQ(test::Joined(test::WindowFindings(w)), "") << w->objectName().toStdString();
  }
};

TEST_F(GraphOverlap, TheGraphWindowShowsEveryControlInFull) {
  // Maximized and waited on until exposed, so the findings judge the final geometry on this
  // screen.
  window->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  Expect(window.data());
}

// "Diff." and "Alter" stood one pixel right of the mouse read-outs, their
// boxes touching the edits.
TEST_F(GraphOverlap, TheMouseBoxesKeepClearOfTheMouseReadOuts) {
  window->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  const QFontMetrics fm(window->font());
  for (const char* box : {"chxDiff", "chxAlterData", "cbxCrosslines"})
    for (const char* edit : {"edtMausY", "edtMausTime", "edtMausDate"}) {
      const QWidget* b = window->findChild<QWidget*>(box);
      const QWidget* e = window->findChild<QWidget*>(edit);
      ASSERT_TRUE(b && e) << box << edit;
      // QRect::right() is x + width - 1, so right() + 1 is the first pixel past the edit, and the
      // gap to the box must be at least one space wide. An edit at x 100 with width 80 ends at
      // 179; a box at 186 leaves 6 pixels.
      EXPECT_GE(b->x() - (e->geometry().right() + 1), fm.horizontalAdvance(' ')) << box << " beside " << edit;
    }
}

TEST_F(GraphOverlap, EveryDialogShowsEveryControlInFull) {
  // The vector owns every dialog and deletes them at the end of the test, after all have been
  // checked.
  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.emplace_back(new TfrmPolynom(Form()));
  dialogs.emplace_back(new TfrmAddRamp(Form()));
  dialogs.emplace_back(new TfrmAppendOverwrite(Form()));
  dialogs.emplace_back(new TfrmBiChannel(Form()));
  {
    // With every hint label it can show.
    SlotRecs[0].bApplyPolynom = 1;
    // The flag is 1 only while this dialog is built and is set back right after, so no later
    // dialog sees it. The label must still be visible afterwards.
    auto* d = new TfrmChartStyle(Form(), 0);
    // A caption that differs from slot 0's "Temp. Channel", so lblChgCap2 shows as well.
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
    // Shown and drawn before it joins the vector, so Export is laid out when the dialog is
    // checked.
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
  // These items open their dialogs the way the program does. Where lblSameComment exists, it must
  // be visible too.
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

// The file dialogs opened at Qt's 624 by 412 pixels: the side bar read
// "Com…" for "Computer", the sizes, types and dates of the files were cut.
TEST(FileDialogs, ShowTheirPlacesAndTheColumnsOfTheirFilesInFull) {
  // A plain TEST, so the QApplication comes from EnsureQApp rather than from a fixture.
  test::EnsureQApp();
  test::TempDir dir;
  // Two large files give the size column long figures to show.
  dir.Write("CMakeCache.txt", std::string(53134, 'x'));
  dir.Write("Makefile", std::string(121234, 'x'));
  for (bool save : {false, true}) {
    std::unique_ptr<QFileDialog> d(MakeFileDialog(nullptr, save));
    auto* files = d->findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    // The spy is created before setDirectory so a directoryLoaded emitted during it is not missed.
    // The assert below accepts a signal already caught or waits up to 5 seconds for one.
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    d->setDirectory(QString::fromStdString(dir.path().string()));
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    // Lets the views take in the loaded rows before their size hints are measured.
    QCoreApplication::processEvents();
    auto* side = d->findChild<QListView*>("sidebar");
    auto* list = d->findChild<QTreeView*>("treeView");
    ASSERT_TRUE(side && list);
    // sizeHintForColumn is called through QAbstractItemView, where it is public.
    EXPECT_GE(side->viewport()->width(), static_cast<QAbstractItemView*>(side)->sizeHintForColumn(0));
    // Column 0 holds the names. From column 1 on, each column must be at least as wide as both its
    // contents and its header caption.
    for (int c = 1; c < list->header()->count(); ++c) {
      EXPECT_GE(list->header()->sectionSize(c), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c))
          << c;
      EXPECT_GE(list->header()->sectionSize(c), list->header()->sectionSizeHint(c)) << c;
    }
    // The columns show beside each other, without scrolling.
    EXPECT_LE(list->header()->length(), list->viewport()->width());
    // Neither the open dialog nor the save dialog may be larger than the screen.
    EXPECT_EQ(test::Joined(test::LargerThanScreen(d.get())), "");
  }
}

}  // namespace
}  // namespace qn
