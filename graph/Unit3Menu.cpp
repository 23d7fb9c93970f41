// The graph window's menu bar: every item with its caption, hint and
// shortcut. The commands connect their items in their own files.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "graph/Unit3.h"

namespace qn {
namespace {

QMenu* Menu(QWidget* parent, QMenuBar* bar, const char* name, const char* caption,
            const char* hint = nullptr) {
  auto* m = new QMenu(caption, parent);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  m->setToolTipsVisible(true);
  if (hint) {
    m->menuAction()->setStatusTip(hint);
    m->menuAction()->setToolTip(hint);
  }
  bar->addMenu(m);
  return m;
}

QMenu* SubMenu(QMenu* parent, const char* name, const char* caption) {
  QMenu* m = parent->addMenu(caption);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  m->setToolTipsVisible(true);
  return m;
}

QAction* Item(QMenu* menu, const char* name, const char* caption, const QKeySequence& key = {},
              const char* hint = nullptr) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  if (hint) {
    a->setStatusTip(hint);
    a->setToolTip(hint);
  }
  return a;
}

QKeySequence Ctrl(int key) { return QKeySequence(Qt::CTRL | key); }
QKeySequence Shift(int key) { return QKeySequence(Qt::SHIFT | key); }
QKeySequence Plain(int key) { return QKeySequence(key); }

void Hide(QAction* a, bool disable) {
  a->setVisible(false);
  if (disable) a->setEnabled(false);
}

}  // namespace

void TForm3::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");

  QMenu* m = Menu(this, bar, "mniFile", "&File");
  Item(m, "mniSaveSettings", "&Save Settings ...");
  Item(m, "mniResultfile", "&Result file ...");
  Item(m, "mniImage", "&Image ...");
  Item(m, "Print1", "&Print ...");
  Item(m, "mniFileHelp", "&Help");
  Item(m, "mniExit", "&Exit");

  m = Menu(this, bar, "mniView", "&View");
  Item(m, "mniWinSize", "&Win height ...");
  Item(m, "mniStyle", "&Style ...");
  Item(m, "mniGrid", "&Grid ...");
  Item(m, "mniSubsidiaryline", "Subsidiary &line ...");
  Item(m, "mniRefreshTot", "&Refresh total window");
  Item(m, "mniViewHelp", "&Help");

  m = Menu(this, bar, "mnixZoom", "&x-Zoom");
  for (QAction* a : {Item(m, "mniLeftBorder", "Left Border", Plain(Qt::Key_F1)),
                     Item(m, "mniRightBorder", "Right Border", Plain(Qt::Key_F2)),
                     Item(m, "mniBothBorders", "Both Borders", Plain(Qt::Key_F3)),
                     Item(m, "mniLeftCursor", "Left Cursor ", Plain(Qt::Key_F4)),
                     Item(m, "mniRightCursor", "Right Cursor", Plain(Qt::Key_F5)),
                     Item(m, "mniBothCursors", "Both Cursors", Plain(Qt::Key_F6))})
    a->setCheckable(true);
  MenuItem("mniBothBorders")->setChecked(true);
  Item(m, "mniBordandCursors", "Bord. and Cursors", Shift(Qt::Key_F3));
  Item(m, "mniCursintoBorders", "Curs. into Borders", Ctrl(Qt::Key_F6));
  Item(m, "mniBordersaroundCurs", "Bord. to Curs.", Shift(Qt::Key_F6));
  Item(m, "mniLeftBCursor", "Left B. Cursor", Plain(Qt::Key_F8));
  Item(m, "mniRightBCursor", "Right B. Cursor", Plain(Qt::Key_F9));
  Item(m, "mniBothBCurs", "Both B. Cursor", Plain(Qt::Key_F10));
  Item(m, "mniBCursIntoBord", "B. Curs. in Borders", Ctrl(Qt::Key_F10));
  Item(m, "mniShCurinBordes1", "Sh-Cur. in Bordes", Shift(Qt::Key_F10));
  Item(m, "mniHelpZoom", "Help");

  m = Menu(this, bar, "mniyZoom", "&y-Zoom");
  Item(m, "mniyZoomNum", "&Numerical ...");
  Item(m, "mniZoomIn", "Zoom &In (^PgUp)");
  Item(m, "mniZoomOut", "Zoom &out (^PgDn)");
  Item(m, "mniShiftUp", "Shift &Up (Up)");
  Item(m, "mniShiftDn", "Shift &Down (Dn)");
  Item(m, "mniyZoomHelp", "&Help");

  m = Menu(this, bar, "mniBaseline", "&Baseline", "Change baseline");
  Item(m, "mniMeanF4F5", "Mean F4..F5", Ctrl(Qt::Key_M));
  Item(m, "mniMeanF4F5p", "Mean F4+F5", Ctrl(Qt::Key_N));
  Item(m, "mniAtF4", "At F4", Ctrl(Qt::Key_4));
  Item(m, "mniAtF5", "At F5", Ctrl(Qt::Key_5));
  Item(m, "mniNumBase", "Numerical ...");
  Item(m, "mniIncrBase", "Increment", Ctrl(Qt::Key_U));
  Item(m, "mniDecrBase", "Decrement", Ctrl(Qt::Key_D));
  Item(m, "mniBaselineHelp", "&Help");

  m = Menu(this, bar, "mniAnalysis", "&Analysis");
  Item(m, "mniParameters", "&Parameters ...", {}, "Settings for the analysis");
  Item(m, "mniSearchnext", "&Search next", Plain(Qt::Key_Q), "Search next event");
  Item(m, "mniWriteResults", "&Write results", Plain(Qt::Key_W), "Analize, export results, search next");
  Item(m, "mniAnalyze", "Anal&yse", Plain(Qt::Key_A));
  Hide(Item(m, "mniSearchDim", "Search next dim"), true);
  Hide(Item(m, "mniDiveStops", "&Dive Stops ..."), false);
  Hide(Item(m, "mniAutoAna", "&Automatic Anal. ..."), true);
  Hide(Item(m, "mniFindBouts", "&Find Bouts", Ctrl(Qt::Key_B)), true);
  Item(m, "mniComment", "&Comment ...", Plain(Qt::Key_C));
  Hide(Item(m, "mniFillSpeed", "FillSpeedChnl"), false);
  Hide(Item(m, "mniSynthDawnDusk", "Synth. dawn/dusk"), true);
  QMenu* dims = SubMenu(m, "mniDisposeDims", "Dims");
  Item(dims, "mniDelLastDim", "Delete &Last dim");
  Item(dims, "mniDelAllDims", "Delete &All dims");
  Item(dims, "mniAlterLastDim", "Alter last dim");
  Item(dims, "mniExportDims", "&Export dims");
  Item(dims, "mniImportDims", "&Import dims");
  Item(dims, "mniDimsHelp", "&Help");
  Hide(dims->menuAction(), true);
  Item(m, "mniShiftIntUp", "Shift line &up", Ctrl(Qt::Key_P));
  Item(m, "mniShiftIntDown", "Shift line dow&n", Ctrl(Qt::Key_O));
  Hide(Item(m, "mniExportcoord", "&Export co-ordinates"), true);
  Item(m, "mniAnalysisHelp", "&Help");

  m = Menu(this, bar, "mniExport", "&Export", "Store channels in files");
  Item(m, "mniAsText", "&Text file ...");
  Item(m, "MniAsBinary", "&Binary file ...");
  Item(m, "mniExportHelp", "&Help");

  m = Menu(this, bar, "mniProcess", "&Process", "Modify y-values");
  Item(m, "mniMultiply", "&Multiply ...");
  Item(m, "mniAdd", "&Add ...");
  Item(m, "mniDivide", "&Divide ...");
  Item(m, "mniSetConstant", "&Set constant ...", Plain(Qt::Key_S));
  QMenu* sub = SubMenu(m, "mniInterChannel", "&Bi-Channel");
  Item(sub, "mniAddChnl", "&Add");
  Item(sub, "mniSubtrChanel", "&Subtract");
  Item(sub, "mniAbsChannel", "A&bs");
  Item(sub, "mniIntChnlHelp", "&Help");
  Item(m, "mniAddRamp", "Add ra&mp ...");
  Item(m, "mniPolynom", "&Polynomal ...");
  Item(m, "mniInsert", "&Insert points ...");
  Item(m, "mniDelete", "Dele&te points ..");
  Item(m, "mniReduce", "&Reduce ...");
  Item(m, "mniExpand", "&Expand ...");
  Item(m, "mniDoublePoints", "Double points");
  Item(m, "Stretchtime1", "Clock Drift ...");
  sub = SubMenu(m, "mniSections", "Se&ctions");
  Item(sub, "mniSecStore", "&Store");
  Item(sub, "mniSecOverwrite", "Over&write");
  Item(sub, "mniSecInsert", "&Insert");
  Item(sub, "mniSecOverlay", "&Overlay");
  Item(m, "mniIntegrate", "Inte&grate");
  Item(m, "Differentiate1", "Differentiate");
  Item(m, "Diffcompass", "Diff. c&ompass");
  sub = SubMenu(m, "mniTrigonometric", "Trigonometric");
  Item(sub, "mniSinus", "sin");
  Item(sub, "mniCosinus", "cos");
  Item(m, "mniProcessHelp", "&Help");

  m = Menu(this, bar, "mniFilter", "&Filter", "Modify y-values");
  sub = SubMenu(m, "mniSmoothing", "&Smooth");
  Item(sub, "mniSmooth121", "1-&2-1");
  Item(sub, "mniSmooth124", "1-2-&4-10-...");
  Item(sub, "mniSmooth1123", "1-1-2-&3-2...");
  Item(sub, "mniSmooth111", "&1-1-1-1");
  Item(sub, "mniSmoothRunMean", "Runn. mean");
  Item(sub, "mniSmooth", "&Help");
  Item(m, "mniPeakElim", "&Peak elinination ...");
  Item(m, "mniDelZero", "&Del. < 0", {}, "All y(t)<0 -> y(t)=0");
  Item(m, "mniRunMean", "&Running mean ...");
  Item(m, "mniFlterHelp", "&Help");

  m = Menu(this, bar, "mniCalculations", "&Calculations");
  Item(m, "mniCountEvents", "&Count Events ...");
  Item(m, "mniStatistics", "&Statistics", Ctrl(Qt::Key_S), "min, max, mean, lin. regr.,...");
  Item(m, "mniSIAdjustment", "S&ynronize");
  Item(m, "mniHistogram", "Histo&gram ...");
  Item(m, "mniPlotchnlchnl", "&Plot chnl-chnl ...");
  sub = SubMenu(m, "mniFrequency", "&Frequency");
  Item(sub, "mniSearchExtrema", "&Calc. Frequ.");
  Item(sub, "mniDisposeExtrema", "&Dispose tags")->setEnabled(false);
  Item(sub, "mniShowResult", "&Show result")->setEnabled(false);
  Item(m, "mniCalcHelp", "&Help");

  m = Menu(this, bar, "mniHelp", "&Help");
  Item(m, "mniHelp1", "&Help");
  Item(m, "QNmap1", "QN map ");
  Item(m, "mniInfo", "&Info");

  // The speed buttons run the x-Zoom items they stand for.
  connect(spdCtrlF6, &QToolButton::clicked, MenuItem("mniCursintoBorders"), &QAction::trigger);
  connect(spdShF3, &QToolButton::clicked, MenuItem("mniBordersaroundCurs"), &QAction::trigger);
  BindStatsMenu();
  ConnectAnalysisMenu();
  ConnectHelpMenu();
}

// What every new window sets, whatever the last one left.
void TForm3::MenuStart() {
  const bool severalChannels = ChannelCount > 1;
  for (const char* name : {"mniSIAdjustment", "mniPlotchnlchnl", "mniInterChannel"})
    MenuItem(name)->setEnabled(severalChannels);
}

QAction* TForm3::MenuItem(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

}  // namespace qn
