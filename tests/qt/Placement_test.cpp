// On a laptop screen of 1366x768 at a desktop scale of 1.25 every window
// opens wholly on the screen, title bar included, the help viewer keeps
// clear of the dialog it explains, and the section-overwrite window of
// the controls the user watches.

#include "platform/qt/Placement.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "graph/fmCntEvts.h"
#include "graph/fmHelp.h"
#include "graph/fmSections.h"
#include "qt/MainDialogHarness.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

namespace qn {
namespace {

// The offscreen platform's screen made the laptop's before the first window.
void LaptopScreen() {
  static const bool ready = [] {
    static test::TempDir dir;
    dir.Write("screen.json",
              R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
              R"( "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + dir.File("screen.json")).c_str());
    test::EnsureQApp();
    InstallWindowPlacement();
    return true;
  }();
  ASSERT_TRUE(ready);
}

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

TEST(Placement, FitIntoMovesTheWholeFrameIntoTheArea) {
  const QRect area(0, 0, 1093, 614);
  const struct {
    QRect frame, fit;
  } cases[] = {
      {{100, 100, 300, 200}, {100, 100, 300, 200}},  // inside: where it was
      {{250, -20, 600, 560}, {250, 0, 600, 560}},    // title bar above the top edge
      {{900, 500, 300, 200}, {793, 414, 300, 200}},  // beyond the right and bottom edges
      {{-5, 10, 2000, 100}, {0, 10, 2000, 100}},     // wider than the area: the title's end on it
  };
  for (const auto& c : cases) EXPECT_EQ(FitInto(c.frame, area), c.fit) << Describe(c.frame);
}

TEST(Placement, PlaceClearTakesTheNearestPlaceThatOverlapsNothingAvoided) {
  const QRect area(0, 0, 1000, 600);
  const QRect want(500, 50, 400, 500);
  const struct {
    const char* what;
    std::vector<QRect> avoid;
    std::optional<QRect> place;
  } cases[] = {
      {"nothing in the way", {QRect(0, 0, 300, 300)}, want},
      {"beside a dialog", {QRect(350, 100, 250, 200)}, QRect(600, 50, 400, 500)},
      {"below a bar", {QRect(0, 0, 1000, 80)}, QRect(500, 80, 400, 500)},
      {"no room left", {QRect(100, 100, 600, 300)}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceClear(want, c.avoid, area), c.place) << c.what;
}

// Qt placed the main dialog by its frame before the window manager had
// framed it: the client landed at that place and the title bar above the
// screen's top edge. Every window shown gets a place for its whole frame.
class LaptopMainDialog : public test::MainDialogTest {
 protected:
  void SetUp() override {
    LaptopScreen();
    MainDialogTest::SetUp();
  }
};

TEST_F(LaptopMainDialog, EveryWindowOpensWhollyOnTheScreen) {
  ASSERT_EQ(Area().size(), QSize(1093, 614));
  ShowActive();
  EXPECT_TRUE(Area().contains(form->frameGeometry())) << Describe(form->frameGeometry());
  form->hide();
  QDialog dialog;
  QWidget window;
  const struct {
    const char* what;
    QWidget* w;
    QRect client;
  } cases[] = {
      {"the main dialog, its client at the top edge", form, QRect(250, 0, 591, 522)},
      {"a dialog beyond the bottom right corner", &dialog, QRect(900, 500, 300, 200)},
      {"a window taller than the screen", &window, QRect(100, 0, 400, 700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.w->setGeometry(c.client);
    c.w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(c.w));
    EXPECT_TRUE(Area().contains(c.w->frameGeometry())) << Describe(c.w->frameGeometry());
    c.w->hide();
  }
}

std::string SourceHelpDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "help").string() + "/";
}

class LaptopGraphWindow : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    LaptopScreen();
    SectionWindowTest::SetUp();
    ui.screenWidth = Area().width();
    ui.screenHeight = Area().height();
    std::vector<uint16_t> raw(600);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint16_t>(80 + i % 40);
    OpenWith(raw, 1000.0, 2000.0);
    HelpDir = SourceHelpDir();
    viewer = new TfrmHelp;
    frmCntEvts = new TfrmCntEvts;
  }
  void TearDown() override {
    delete frmCntEvts;
    frmCntEvts = nullptr;
    delete viewer.data();
    SectionWindowTest::TearDown();
  }

  // Neither covers the other, and both lie wholly on the screen.
  void ExpectBeside(const QWidget* dlg) {
    const QRect d = dlg->frameGeometry(), v = viewer->frameGeometry();
    EXPECT_FALSE(d.intersects(v)) << "dialog " << Describe(d) << ", viewer " << Describe(v);
    EXPECT_TRUE(Area().contains(d)) << Describe(d);
    EXPECT_TRUE(Area().contains(v)) << Describe(v);
  }

  QPointer<TfrmHelp> viewer;
};

const struct HelpCase {
  const char* item;
  const char* page;
} kHelpCases[] = {{"mniParameters", "dlgTempPar.rtf"},
                  {"MniAsBinary", "dlgExportBin.rtf"},
                  {"mniPeakElim", "dlgElimPeak.rtf"},
                  {"mniAddRamp", "dlgAddRamp.rtf"}};

// The viewer took the right half of the screen and stayed on top of the
// dialog whose Help button opened it; Esc went to the dialog.
TEST_F(LaptopGraphWindow, HelpOpensBesideTheDialogAndEscClosesIt) {
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(c.item);
    ui.Clear();
    RunItem(c.item, [&](QWidget* dlg) {
      EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint) << "under the viewer where they meet";
      dlg->findChild<QPushButton*>("btnHelp")->click();
      ASSERT_EQ(ui.Count("help"), 1u);
      EXPECT_EQ(ui.Calls().back().text, c.page);
      viewer->ShowTextFile(HelpDir + c.page);  // what the program's Ui does with the page
      ExpectBeside(dlg);
      // Through the window system, where a blocking modal dialog would swallow it.
      QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
      EXPECT_FALSE(viewer->isVisible());
      EXPECT_TRUE(dlg->isVisible());
      static_cast<QDialog*>(dlg)->done(0);
    });
  }
}

TEST_F(LaptopGraphWindow, ADialogOpeningWhileTheViewerIsUpIsNotCoveredByIt) {
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(c.item);
    viewer->ShowTextFile(HelpDir + "mniProcess.rtf");
    RunItem(c.item, [&](QWidget* dlg) {
      // Once the viewer has had its turn.
      (void)QTest::qWaitFor([&] { return !dlg->frameGeometry().intersects(viewer->frameGeometry()); }, 2000);
      ExpectBeside(dlg);
      static_cast<QDialog*>(dlg)->done(0);
    });
    viewer->hide();
  }
}

// The window sat at the top right, over the F4F5 and F1F2 buttons, the
// end of the overview and the y scales.
TEST_F(LaptopGraphWindow, TheOverwriteWindowCoversNoneOfTheControlsNeededMeanwhile) {
  SectionBuffers[0] = {1000.0, 1500.0, 0, false, true};
  Form()->MenuItem("mniSecOverwrite")->trigger();
  ASSERT_NE(frmSecOverwrite, nullptr);
  QTest::qWait(20);
  const QRect w = frmSecOverwrite->frameGeometry();
  EXPECT_TRUE(Area().contains(w)) << Describe(w);
  for (const char* name :
       {"spdCtrlF6", "spdShF3", "TotalImage", "TotalimgTimeScale", "imageSc0", "EdLCurYval", "EdLCurTime"}) {
    const auto* c = Form()->findChild<QWidget*>(name);
    ASSERT_NE(c, nullptr) << name;
    const QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
    EXPECT_FALSE(w.intersects(r)) << name << " " << Describe(r) << " under " << Describe(w);
  }
  delete frmSecOverwrite;
}

}  // namespace
}  // namespace qn
