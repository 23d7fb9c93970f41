/*
 * Checks the graph window, opened on a recording put straight into the store: its panes, scales,
 * time axis and total window, the placement of its controls, its menu bar and shortcuts, which
 * slot becomes active, and what it leaves behind when it is freed. The fixture scripts a 1000 ×
 * 700 screen and writes default settings into a temporary directory. Load fills the shown slots
 * with samples, Open creates the window, and TearDown deletes the window and clears ChanImages so
 * that no test sees another test's images. Several checks read globals that the window sets:
 * ActiveSlot, RedrawFlags, PaneRects, ChanImages and Form3.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/QNInitial.h"
#include "engine/QNglobal.h"
#include "engine/QNtemp.h"
#include "graph/ChanImageWidget.h"
#include "graph/GraphMenu.h"
#include "graph/Unit3.h"
#include "graph/core/CursorLines.h"
#include "graph/core/QNGrWnd.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

// The two curve colours differ, so a screen pixel tells whether it belongs to the active curve or
// to an inactive one.
constexpr TColor kActive = 0x0000C0;
constexpr TColor kInactive = 0x00A000;

// A TColor keeps red in its low byte and blue in bits 16..23, so the bytes are pulled apart in
// that order.
QColor Pixel(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Scans the interior, leaving out the one-pixel frame and every row above fromRow. A canvas two
// pixels high or less counts as white.
bool WhiteInside(const Canvas& c, int fromRow = 1) {
  for (int y = fromRow; y < c.Height() - 1; ++y)
    for (int x = 1; x < c.Width() - 1; ++x)
      if (c.GetPixel(x, y) != clWhite) return false;
  return true;
}

// A recording loaded straight into the store: the slots named in shown get
// a channel file (empty; the samples are put into the store directly).
class GraphWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureQApp();
    // Control positions are fractions of this scripted screen; for example, 0.08 of 1000 gives the
    // 80 px edit width used below.
    ui.screenWidth = 1000;
    ui.screenHeight = 700;
    SetDefaultSettings(dir.path().string());
    TempResult = TTempResult{};  // an analysis run by an earlier test's keys is forgotten
    GraphColours[gcActiveCurve] = kActive;
    GraphColours[gcInactiveCurves] = kInactive;
  }
  void TearDown() override {
    // The QPointer is already null when a test has let the window delete itself, and deleting null
    // does nothing.
    delete window.data();
    ChanImages = {};
  }

  void Load(const std::vector<int>& shown, int samples = 6000) {
    // Every slot first gets a file name that is never written, so only the slots in shown have a
    // channel file.
    for (int s = 0; s < 3; ++s) SlotRecs[s].NameIn = dir.File("absent" + std::to_string(s) + ".bin");
    for (int s : shown) {
      dir.Write("ch" + std::to_string(s) + ".bin", "");
      SlotRecs[s].NameIn = dir.File("ch" + std::to_string(s) + ".bin");
      std::vector<uint16_t> raw(samples);
      // Slot 0 steps from 50 to 150 half way; the others are flat.
      for (int k = 0; k < samples; ++k) raw[k] = s == 0 ? (k < samples / 2 ? 50 : 150) : 100;
      // The store receives the samples directly; the empty file only gives the slot a name.
      test::StoreFixture::Fill(s, raw, 10);
      SlotRecs[s].Min = 0.0;
      SlotRecs[s].Max = 200.0;
      SlotRecs[s].GrRepr = 1;
    }
    // The duration matches the 10 passed to Fill: for example, 6000 samples give 60000 ms.
    TotalDuration = samples * 10.0;
  }

  QWidget* Open() {
    // The pointer is null when the window closes at once, as it does when no slot is shown.
    window = OpenGraphWindow(nullptr);
    return window.data();
  }
  TForm3* Form() const { return qobject_cast<TForm3*>(window.data()); }
  ChanImageWidget* Image(const char* name) const { return window->findChild<ChanImageWidget*>(name); }
  void Activate() {
    window->activateWindow();
    // The window is activated before keys are sent and before activation effects are checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
  }

  test::ScriptedUi ui;
  test::StoreFixture store;
  test::TempDir dir;
  // The QPointer turns null once the window is deleted, whether by TearDown or by closing itself.
  QPointer<QWidget> window;
};

TEST_F(GraphWindow, ShowsOnePanePerShownSlotWithScalesAxesAndTotalWindow) {
  Load({0, 2});
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(window->objectName(), "TForm3");
  EXPECT_EQ(window->windowTitle(), "Quarnel Stom. Temp. Analysis, Graph Window");
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(Form3, Form());
  EXPECT_EQ(ChannelCount, 2);

  // Slot 1 is not shown, so it has no pane, no scale and no entry in ChanImages.
  EXPECT_EQ(Image("image1"), nullptr);
  EXPECT_EQ(Image("imageSc1"), nullptr);
  EXPECT_EQ(ChanImages[1], nullptr);
  for (int s : {0, 2}) {
    ChanImageWidget* pane = Image(("image" + std::to_string(s)).c_str());
    ChanImageWidget* scale = Image(("imageSc" + std::to_string(s)).c_str());
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(ChanImages[s], &pane->image);
    // The y scale images are kept three entries after the panes, at index 3 + s.
    EXPECT_EQ(ChanImages[3 + s], &scale->image);
    const ImageRect& r = PaneRects[s];
    EXPECT_EQ(pane->geometry(), QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
    EXPECT_EQ(scale->geometry().left(), ScaleRects[s].Left);
    EXPECT_FALSE(WhiteInside(pane->image.canvas)) << "curve of slot " << s;
    EXPECT_FALSE(WhiteInside(scale->image.canvas)) << "y scale of slot " << s;
  }
  // Two panes share 0.15 .. 0.75 of the screen height.
  EXPECT_EQ(PaneRects[0].Top, 105);
  // Each of the two panes is 210 px high, and a 3 px gap separates them.
  EXPECT_EQ(PaneRects[0].Bottom, 315);
  EXPECT_EQ(PaneRects[2].Top, 318);
  EXPECT_EQ(PaneRects[2].Bottom, 528);
  for (const char* name : {"imgTime", "TotalImage", "TotalimgTimeScale"}) {
    ASSERT_NE(Image(name), nullptr) << name;
    EXPECT_FALSE(WhiteInside(Image(name)->image.canvas)) << name;
  }
  EXPECT_EQ(ChanImages[kTimeAxisImage], &Image("imgTime")->image);
  EXPECT_EQ(TotalImage, &Image("TotalImage")->image);
  EXPECT_EQ(TotalimgTimeScale, &Image("TotalimgTimeScale")->image);
  EXPECT_EQ(Image("TotalImage")->geometry(), QRect(2, 0, 798, 63));
  // Nothing is drawn again until the window is first activated.
  EXPECT_EQ(RedrawFlags, rdWindowCreated) << "left pending until the first activation";
}

TEST_F(GraphWindow, KnownCurveIsOnScreen) {
  Load({0, 1});
  ASSERT_NE(Open(), nullptr);
  ChanImageWidget* pane = Image("image0");
  ASSERT_NE(pane, nullptr);
  const QImage shot = pane->grab().toImage();
  const int h = pane->height();
  const int w = pane->width();
  double lo = 0.0, hi = 0.0;
  GetYRange(SlotRecs[0], lo, hi, 0, false);
  // ys is pixels per unit of value. A value's row counts up from the bottom edge and is rounded
  // the same way as the drawing code.
  const double ys = h / (hi - lo);
  auto row = [&](double v) { return h - (Round(v * ys) - Round(lo * ys)); };
  // View 0 .. 500 ms: all of it before the step, at 50.
  ASSERT_DOUBLE_EQ(ViewTimes[vtF2], 500.0);
  for (int x : {w / 4, w / 2, 3 * w / 4}) {
    EXPECT_EQ(shot.pixelColor(x, row(50)), Pixel(kActive)) << x;
    EXPECT_EQ(shot.pixelColor(x, row(150)), QColor(Qt::white)) << x;
  }
  // The frame of the active pane.
  EXPECT_EQ(shot.pixelColor(w / 3, 1), Pixel(kActive));

  ChanImageWidget* other = Image("image1");
  const QImage otherShot = other->grab().toImage();
  // Slot 1 is flat at 100 and, being inactive, is drawn in the inactive colour.
  EXPECT_EQ(otherShot.pixelColor(other->width() / 2, other->height() - (Round(100 * ys) - Round(lo * ys))),
            Pixel(kInactive));

  // The total window shows the whole recording: both levels of the step.
  ChanImageWidget* totalWidget = Image("TotalImage");
  const QImage total = totalWidget->grab().toImage();
  const int th = totalWidget->height();
  const double tys = th / (hi - lo);
  auto totalRow = [&](double v) { return th - (Round(v * tys) - Round(lo * tys)); };
  // At a quarter of the width the total window is before the step, at 50; at three quarters it is
  // after the step, at 150.
  EXPECT_EQ(total.pixelColor(totalWidget->width() / 4, totalRow(50)), Pixel(kActive));
  EXPECT_EQ(total.pixelColor(3 * totalWidget->width() / 4, totalRow(150)), Pixel(kActive));
}

TEST_F(GraphWindow, FirstActivationMakesTheSecondShownSlotActive) {
  Load({0, 2});
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(ActiveSlot, 0);
  Activate();
  // With slots 0 and 2 shown, the first activation makes slot 2, the second shown slot, active and
  // queues only the read-outs.
  EXPECT_EQ(ActiveSlot, 2);
  EXPECT_EQ(RedrawFlags, rdReadouts) << "the read-outs follow at the next dispatch";
  const QImage shot = Image("image2")->grab().toImage();
  EXPECT_EQ(shot.pixelColor(40, 1), Pixel(kActive)) << "the frame moved to the new active pane";
  EXPECT_EQ(Image("image0")->grab().toImage().pixelColor(40, 1), QColor(Qt::white));

  // Coming back from another of the program's windows enters no slot.
  RedrawFlags = 0;
  // A plain widget stands in for another window, to take the activation away and give it back.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  Activate();
  EXPECT_EQ(ActiveSlot, 2);
  EXPECT_EQ(RedrawFlags, 0u);

  // Tab goes on to the next slot's focus target.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Tab goes from slot 2 on to slot 0, the first shown slot.
  EXPECT_EQ(ActiveSlot, 0);
  EXPECT_EQ(RedrawFlags, rdReadouts);
}

TEST_F(GraphWindow, OneShownSlotStaysActive) {
  Load({1});
  ASSERT_NE(Open(), nullptr);
  Activate();
  EXPECT_EQ(ActiveSlot, 1);
  EXPECT_EQ(RedrawFlags, rdReadouts);
  EXPECT_EQ(PaneRects[1].Top, 105);
  // With a single pane, the pane spans 105..525, that is 0.15..0.75 of the 700 px height.
  EXPECT_EQ(PaneRects[1].Bottom, 525);
}

TEST_F(GraphWindow, PlainLetterShortcutsReachTheirItems) {
  Load({0, 1});
  ASSERT_NE(Open(), nullptr);
  Activate();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->window(), window.data());
  struct Key {
    const char* item;
    int key;
    Qt::KeyboardModifiers mods;
  };
  for (Key k :
       {Key{"mniSetConstant", Qt::Key_S, Qt::NoModifier}, Key{"mniComment", Qt::Key_C, Qt::NoModifier},
        Key{"mniSearchnext", Qt::Key_Q, Qt::NoModifier}, Key{"mniAnalyze", Qt::Key_A, Qt::NoModifier},
        Key{"mniWriteResults", Qt::Key_W, Qt::NoModifier},
        Key{"mniStatistics", Qt::Key_S, Qt::ControlModifier},
        Key{"mniBordandCursors", Qt::Key_F3, Qt::ShiftModifier},
        Key{"mniLeftCursor", Qt::Key_F4, Qt::NoModifier}}) {
    QAction* a = Form()->MenuItem(k.item);
    ASSERT_NE(a, nullptr) << k.item;
    QSignalSpy spy(a, &QAction::triggered);
    if (std::string(k.item) == "mniComment" || std::string(k.item) == "mniSetConstant")
      ui.AnswerCancel();                         // their input boxes
    if (std::string(k.item) == "mniStatistics")  // its modal window
      QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
      });
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k.key), k.mods);
    EXPECT_EQ(spy.count(), 1) << k.item;
    // Closing the modal window may leave another window active, so the graph window is activated
    // again before the next key.
    if (std::string(k.item) == "mniStatistics") Activate();  // back from its window
  }
  // A hidden item's shortcut does nothing.
  QSignalSpy bouts(Form()->MenuItem("mniFindBouts"), &QAction::triggered);
  // Ctrl+B belongs to mniFindBouts, which is hidden and disabled, so it must not trigger.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(bouts.count(), 0);
}

TEST_F(GraphWindow, MenuBarHasEveryItem) {
  Load({0, 1});
  ASSERT_NE(Open(), nullptr);
  TForm3* f = Form();
  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
  };
  const Item items[] = {
      {"mniFile", "&File", ""},
      {"mniSaveSettings", "&Save Settings ...", ""},
      {"mniResultfile", "&Result file ...", ""},
      {"mniImage", "&Image ...", ""},
      {"Print1", "&Print ...", ""},
      {"mniFileHelp", "&Help", ""},
      {"mniExit", "&Exit", ""},
      {"mniView", "&View", ""},
      {"mniWinSize", "&Win height ...", ""},
      {"mniStyle", "&Style ...", ""},
      {"mniGrid", "&Grid ...", ""},
      {"mniSubsidiaryline", "Subsidiary &line ...", ""},
      {"mniRefreshTot", "&Refresh total window", ""},
      {"mniViewHelp", "&Help", ""},
      {"mnixZoom", "&x-Zoom", ""},
      {"mniLeftBorder", "Left Border", "F1"},
      {"mniRightBorder", "Right Border", "F2"},
      {"mniBothBorders", "Both Borders", "F3"},
      {"mniLeftCursor", "Left Cursor ", "F4"},
      {"mniRightCursor", "Right Cursor", "F5"},
      {"mniBothCursors", "Both Cursors", "F6"},
      {"mniBordandCursors", "Bord. and Cursors", "Shift+F3"},
      {"mniCursintoBorders", "Curs. into Borders", "Ctrl+F6"},
      {"mniBordersaroundCurs", "Bord. to Curs.", "Shift+F6"},
      {"mniLeftBCursor", "Left B. Cursor", "F8"},
      {"mniRightBCursor", "Right B. Cursor", "F9"},
      {"mniBothBCurs", "Both B. Cursor", "F10"},
      {"mniBCursIntoBord", "B. Curs. in Borders", "Ctrl+F10"},
      {"mniShCurinBordes1", "Sh-Cur. in Bordes", "Shift+F10"},
      {"mniHelpZoom", "Help", ""},
      {"mniyZoom", "&y-Zoom", ""},
      {"mniyZoomNum", "&Numerical ...", ""},
      {"mniZoomIn", "Zoom &In (^PgUp)", ""},
      {"mniZoomOut", "Zoom &out (^PgDn)", ""},
      {"mniShiftUp", "Shift &Up (Up)", ""},
      {"mniShiftDn", "Shift &Down (Dn)", ""},
      {"mniyZoomHelp", "&Help", ""},
      {"mniBaseline", "&Baseline", ""},
      {"mniMeanF4F5", "Mean F4..F5", "Ctrl+M"},
      {"mniMeanF4F5p", "Mean F4+F5", "Ctrl+N"},
      {"mniAtF4", "At F4", "Ctrl+4"},
      {"mniAtF5", "At F5", "Ctrl+5"},
      {"mniNumBase", "Numerical ...", ""},
      {"mniIncrBase", "Increment", "Ctrl+U"},
      {"mniDecrBase", "Decrement", "Ctrl+D"},
      {"mniBaselineHelp", "&Help", ""},
      {"mniAnalysis", "&Analysis", ""},
      {"mniParameters", "&Parameters ...", ""},
      {"mniSearchnext", "&Search next", "Q"},
      {"mniWriteResults", "&Write results", "W"},
      {"mniAnalyze", "Anal&yse", "A"},
      {"mniSearchDim", "Search next dim", ""},
      {"mniDiveStops", "&Dive Stops ...", ""},
      {"mniAutoAna", "&Automatic Anal. ...", ""},
      {"mniFindBouts", "&Find Bouts", "Ctrl+B"},
      {"mniComment", "&Comment ...", "C"},
      {"mniFillSpeed", "FillSpeedChnl", ""},
      {"mniSynthDawnDusk", "Synth. dawn/dusk", ""},
      {"mniDisposeDims", "Dims", ""},
      {"mniShiftIntUp", "Shift line &up", "Ctrl+P"},
      {"mniShiftIntDown", "Shift line dow&n", "Ctrl+O"},
      {"mniExportcoord", "&Export co-ordinates", ""},
      {"mniAnalysisHelp", "&Help", ""},
      {"mniExport", "&Export", ""},
      {"mniAsText", "&Text file ...", ""},
      {"MniAsBinary", "&Binary file ...", ""},
      {"mniExportHelp", "&Help", ""},
      {"mniProcess", "&Process", ""},
      {"mniMultiply", "&Multiply ...", ""},
      {"mniAdd", "&Add ...", ""},
      {"mniDivide", "&Divide ...", ""},
      {"mniSetConstant", "&Set constant ...", "S"},
      {"mniInterChannel", "&Bi-Channel", ""},
      {"mniAddChnl", "&Add", ""},
      {"mniSubtrChanel", "&Subtract", ""},
      {"mniAbsChannel", "A&bs", ""},
      {"mniIntChnlHelp", "&Help", ""},
      {"mniAddRamp", "Add ra&mp ...", ""},
      {"mniPolynom", "&Polynomal ...", ""},
      {"mniInsert", "&Insert points ...", ""},
      {"mniDelete", "Dele&te points ..", ""},
      {"mniReduce", "&Reduce ...", ""},
      {"mniExpand", "&Expand ...", ""},
      {"mniDoublePoints", "Double points", ""},
      {"Stretchtime1", "Clock Drift ...", ""},
      {"mniSecStore", "&Store", ""},
      {"mniSecOverwrite", "Over&write", ""},
      {"mniIntegrate", "Inte&grate", ""},
      {"Differentiate1", "Differentiate", ""},
      {"Diffcompass", "Diff. c&ompass", ""},
      {"mniSinus", "sin", ""},
      {"mniCosinus", "cos", ""},
      {"mniProcessHelp", "&Help", ""},
      {"mniFilter", "&Filter", ""},
      {"mniSmooth121", "1-&2-1", ""},
      {"mniSmooth124", "1-2-&4-10-...", ""},
      {"mniSmooth1123", "1-1-2-&3-2...", ""},
      {"mniSmooth111", "&1-1-1-1", ""},
      {"mniSmoothRunMean", "Runn. mean", ""},
      {"mniSmooth", "&Help", ""},
      {"mniPeakElim", "&Peak elinination ...", ""},
      {"mniDelZero", "&Del. < 0", ""},
      {"mniRunMean", "&Running mean ...", ""},
      {"mniFlterHelp", "&Help", ""},
      {"mniCalculations", "&Calculations", ""},
      {"mniCountEvents", "&Count Events ...", ""},
      {"mniStatistics", "&Statistics", "Ctrl+S"},
      {"mniSIAdjustment", "S&ynronize", ""},
      {"mniHistogram", "Histo&gram ...", ""},
      {"mniPlotchnlchnl", "&Plot chnl-chnl ...", ""},
      {"mniSearchExtrema", "&Calc. Frequ.", ""},
      {"mniDisposeExtrema", "&Dispose tags", ""},
      {"mniCalcHelp", "&Help", ""},
      {"mniHelp1", "&Help", ""},
      {"QNmap1", "QN map ", ""},
      {"mniInfo", "&Info", ""},
  };
  std::set<std::string> names;
  for (const Item& item : items) {
    QAction* a = f->MenuItem(item.name);
    ASSERT_NE(a, nullptr) << item.name;
    EXPECT_EQ(a->text(), item.caption) << item.name;
    // PortableText writes shortcuts as "Ctrl+F6" whatever the platform, which matches the table's
    // strings.
    EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), item.shortcut) << item.name;
    // insert reports false for a name already seen, which catches a row listed twice.
    EXPECT_TRUE(names.insert(item.name).second) << "listed twice: " << item.name;
  }
  // The bar's menus in order.
  QStringList bar;
  // Only the top-level actions of the bar are listed, in the order the bar holds them.
  for (QAction* a : f->menuBar()->actions()) bar << a->objectName();
  EXPECT_EQ(bar, QStringList({"mniFile", "mniView", "mnixZoom", "mniyZoom", "mniBaseline", "mniAnalysis",
                              "mniExport", "mniProcess", "mniFilter", "mniCalculations", "mniHelp"}));

  // Hints.
  EXPECT_EQ(f->MenuItem("mniStatistics")->statusTip(), "min, max, mean, lin. regr.,...");
  EXPECT_EQ(f->MenuItem("mniDelZero")->statusTip(), "All y(t)<0 -> y(t)=0");
  EXPECT_EQ(f->MenuItem("mniBaseline")->statusTip(), "Change baseline");
  EXPECT_EQ(f->MenuItem("mniWriteResults")->statusTip(), "Analize, export results, search next");

  // What a new window shows and hides.
  for (const char* shown :
       {"mniSearchnext", "mniAnalyze", "mniShiftIntUp", "mniShiftIntDown", "mniWriteResults"})
    EXPECT_TRUE(f->MenuItem(shown)->isVisible()) << shown;
  // These items exist in the menus but are hidden in a new window.
  for (const char* hidden : {"mniFindBouts", "mniAutoAna", "mniSynthDawnDusk", "mniSearchDim",
                             "mniDisposeDims", "mniDiveStops", "mniFillSpeed", "mniExportcoord"})
    EXPECT_FALSE(f->MenuItem(hidden)->isVisible()) << hidden;
  EXPECT_FALSE(f->MenuItem("mniFindBouts")->isEnabled());
  EXPECT_FALSE(f->MenuItem("mniAutoAna")->isEnabled());
  EXPECT_FALSE(f->MenuItem("mniDisposeExtrema")->isEnabled());
  EXPECT_TRUE(f->MenuItem("mniBothBorders")->isChecked());
  EXPECT_FALSE(f->MenuItem("mniLeftBorder")->isChecked());
  // Two shown channels enable the commands that need two channels.
  for (const char* twoChannels : {"mniSIAdjustment", "mniPlotchnlchnl", "mniInterChannel"})
    EXPECT_TRUE(f->MenuItem(twoChannels)->isEnabled()) << twoChannels;
}

// The bar holds the rows of the menu table, in their order and nesting,
// and nothing else.
TEST_F(GraphWindow, MenuBarIsBuiltFromItsTable) {
  Load({0, 2});
  ASSERT_NE(Open(), nullptr);
  std::vector<std::pair<std::string, MenuRow>> built;
  for (QAction* top : Form()->menuBar()->actions()) {
    built.emplace_back(top->objectName().toStdString(), MenuRow::Menu);
    // Separators are skipped, and only two levels below the bar are walked, which matches the four
    // row kinds of the table.
    for (QAction* a : top->menu()->actions()) {
      if (a->isSeparator()) continue;
      if (!a->menu()) {
        built.emplace_back(a->objectName().toStdString(), MenuRow::Item);
        continue;
      }
      built.emplace_back(a->objectName().toStdString(), MenuRow::SubMenu);
      for (QAction* b : a->menu()->actions())
        if (!b->isSeparator()) built.emplace_back(b->objectName().toStdString(), MenuRow::SubItem);
    }
  }
  std::vector<std::pair<std::string, MenuRow>> table;
  for (const MenuEntry& e : GraphMenuTable()) table.emplace_back(e.name, e.row);
  EXPECT_EQ(built, table);
}

TEST_F(GraphWindow, AMenuNameOutsideTheTableFailsLoudly) {
  Load({0});
  ASSERT_NE(Open(), nullptr);
  // A misspelt item name throws instead of returning null.
  EXPECT_THROW(Form()->MenuItem("mniSaveSetings"), std::logic_error);
  // The name of a control, not a menu item, also throws.
  EXPECT_THROW(Form()->MenuItem("spdCtrlF6"), std::logic_error);  // a control, not an item
  EXPECT_NO_THROW(Form()->MenuItem("mniSaveSettings"));
}

TEST_F(GraphWindow, OneChannelDisablesTheTwoChannelCommands) {
  Load({2});
  ASSERT_NE(Open(), nullptr);
  for (const char* name : {"mniSIAdjustment", "mniPlotchnlchnl", "mniInterChannel"})
    EXPECT_FALSE(Form()->MenuItem(name)->isEnabled()) << name;
}

TEST_F(GraphWindow, ControlsArePlacedByScreenFractions) {
  Load({0});
  ASSERT_NE(Open(), nullptr);
  TForm3* f = Form();
  const int L = 80;  // 0.08 of 1000
  // The F4 read-out column starts at x 40; its rows 581, 598 and 615 are 17 px apart.
  EXPECT_EQ(f->EdLCurYval->geometry().topLeft(), QPoint(40, 581));
  EXPECT_EQ(f->EdLCurYval->width(), L);
  EXPECT_EQ(f->EdLCurTime->y(), 598);
  EXPECT_EQ(f->edtLCurDate->y(), 615);
  EXPECT_EQ(f->lblF4->x() + f->lblF4->width() + 2, 40);
  EXPECT_EQ(f->EdRCurYval->x(), 720);
  EXPECT_EQ(f->edtMausY->x(), 160);
  // A few pixels clear of the mouse read-outs.
  EXPECT_EQ(f->chxDiff->pos(), QPoint(160 + L + 6, 586));
  EXPECT_EQ(f->chxAlterData->y(), f->chxDiff->y() + f->chxDiff->height() + 5);
  EXPECT_EQ(f->edtDiffF5F4->x(), f->chxDiff->x() + f->chxDiff->width() + 22);
  EXPECT_EQ(f->spdCtrlF6->x(), TotalImageRect.Right + 3);
  EXPECT_EQ(f->spdCtrlF6->y() + f->spdCtrlF6->height(), TotalTimeScaleRect.Bottom);
  EXPECT_EQ(f->spdShF3->x(), f->spdCtrlF6->x() + f->spdCtrlF6->width());
  EXPECT_EQ(f->gboResults->geometry(), QRect(430, 574, 250, 56));
  EXPECT_EQ(f->edtRes1->geometry().topLeft(), QPoint(100, f->SpeedBtnV->height() + 13));
  EXPECT_EQ(f->btnHint->pos(), QPoint(840, 581));
  EXPECT_EQ(f->btnHalt->y(), f->btnHint->y() + f->btnHint->height() + 1);

  // Visibility is checked only after show, because a widget that was never shown reports hidden
  // whatever its flag.
  window->show();
  EXPECT_FALSE(f->btnHint->isVisible());
  EXPECT_FALSE(f->btnHalt->isVisible());
  EXPECT_FALSE(f->ProgressBar1->isVisible());
  EXPECT_FALSE(f->SpeedBtnV->isVisible());
  EXPECT_TRUE(f->SpeedBtnV->isChecked());
  EXPECT_TRUE(f->EdLCurYval->isReadOnly());
  EXPECT_EQ(f->chxAlterData->toolTip(), "Careful ! Change data by mouse click!");
  EXPECT_EQ(f->cbxCrosslines->text(), "Crosslines");
  // edtFoc has zero size, so it can hold focus without being seen.
  EXPECT_EQ(f->edtFoc->size(), QSize(0, 0));
}

TEST_F(GraphWindow, NothingToShowClosesTheWindowWithItsMessage) {
  Load({});
  EXPECT_EQ(Open(), nullptr);
  // With no slot shown, the window shows this message and closes itself.
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Error. Delete file $KZ...$.&&& and try again"});
  EXPECT_EQ(Form3, nullptr);
  EXPECT_EQ(TotalImage, nullptr);
  EXPECT_EQ(ChanImages[kTimeAxisImage], nullptr);
}

TEST_F(GraphWindow, NoFreedImageStaysReachable) {
  Load({0, 1, 2});
  ASSERT_NE(Open(), nullptr);
  // Calling this a second time builds the images for a new layout, and the earlier widgets are
  // freed.
  Form()->CreateChannelImages();  // a new layout replaces the old images
  // Three slot targets plus edtFoc. Targets freed along with the old images must no longer be
  // children.
  EXPECT_EQ(window->findChildren<FocusTarget*>().size(), 4u) << "one per slot and edtFoc";
  // 3 panes + 3 scales + time axis + total window + total time scale = 9.
  EXPECT_EQ(window->findChildren<ChanImageWidget*>().size(), 9u);
  for (int k = 0; k < kChanImageCount; ++k) EXPECT_NE(ChanImages[k], nullptr) << k;
  window->close();  // deletes itself
  // The window's deletion is deferred, so posted deferred deletes are run here before the pointers
  // are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(Form3, nullptr);
  // Each global image pointer must be null once its widget is gone.
  for (int k = 0; k < kChanImageCount; ++k) EXPECT_EQ(ChanImages[k], nullptr) << k;
  EXPECT_EQ(TotalImage, nullptr);
  EXPECT_EQ(TotalimgTimeScale, nullptr);
}

// New images for a new layout, made while a slot's focus target has the
// focus, change neither the active slot nor the pending redraw.
TEST_F(GraphWindow, ReplacingTheImagesEntersNoSlot) {
  Load({0, 1, 2});
  ASSERT_NE(Open(), nullptr);
  Activate();
  ASSERT_EQ(ActiveSlot, 1);
  RedrawFlags = 0;
  Form()->CreateChannelImages();
  EXPECT_EQ(ActiveSlot, 1);
  EXPECT_EQ(RedrawFlags, 0u);
  QSignalSpy spy(Form()->MenuItem("mniSetConstant"), &QAction::triggered);
  QWidget* focus = QApplication::focusWidget();
  ui.AnswerCancel();  // the value it asks
  // The old focus target may have been freed, leaving no focus widget, so the key then goes to the
  // window.
  QTest::keyClick(focus ? focus : window.data(), Qt::Key_S);
  EXPECT_EQ(spy.count(), 1) << "the keys still reach the menu";
}

TEST_F(GraphWindow, EmptyRecordingOpensAndDrawsNothing) {
  Load({0, 1}, 0);
  ASSERT_NE(Open(), nullptr);
  // Rows above 20 hold the channel name; everything below must stay white with no samples.
  EXPECT_TRUE(WhiteInside(Image("image1")->image.canvas, 20)) << "nothing but the channel name";
  EXPECT_TRUE(WhiteInside(Image("TotalImage")->image.canvas));
  EXPECT_TRUE(WhiteInside(Image("TotalimgTimeScale")->image.canvas));
  // An empty recording opens without a beep or a message.
  EXPECT_EQ(ui.Count("beep"), 0u);
  EXPECT_EQ(ui.Count("message"), 0u);
}

}  // namespace
}  // namespace qn

namespace qn {
namespace {

// The read-outs and the event integral reach the window's edits.
TEST_F(GraphWindow, ReadOutsAndIntegralReachTheirEdits) {
  Load({0});
  ASSERT_NE(Open(), nullptr);
  window->show();
  auto* f4 = window->findChild<QLineEdit*>("EdLCurYval");
  auto* t4 = window->findChild<QLineEdit*>("EdLCurTime");
  auto* result = window->findChild<QLineEdit*>("edtRes1");
  ASSERT_NE(f4, nullptr);
  ASSERT_NE(result, nullptr);
  // Fills the cursor read-outs, here the F4 value and time edits.
  ShowCursorValues();
  EXPECT_FALSE(f4->text().isEmpty());
  EXPECT_FALSE(t4->text().isEmpty());
  TempResult.Integral = 54.0375;
  TempResult.EventDone = true;
  // With EventDone set, the integral is written into edtRes1 using the regional decimal separator.
  TempEventDone();
  EXPECT_EQ(result->text().toStdString(), "54" + std::string(1, DecimalSeparator) + "0375");
}

}  // namespace
}  // namespace qn
