// The rows of the graph window's menu bar.

#include "graph/GraphMenu.h"

#include "graph/Unit3.h"

namespace qn {
namespace {

// One-letter aliases keep each row of the table on one line. M opens a menu of the bar, and every
// row after it belongs to that menu until the next M.
constexpr MenuRow M = MenuRow::Menu;
// S opens a submenu of the last M. The J rows right after it fill that submenu; for example,
// mniInterChannel holds the four rows mniAddChnl through mniIntChnlHelp.
constexpr MenuRow S = MenuRow::SubMenu;
constexpr MenuRow I = MenuRow::Item;
// J is an item of the last S, so a J row only makes sense after an S row within the same menu.
constexpr MenuRow J = MenuRow::SubItem;
// Only the six zoom items on F1 to F6 are checkable, and of them only Both Borders starts checked.
// The other zoom items, such as Shift+F3 and Ctrl+F6, are plain commands.
constexpr uint8_t kZoomCheck = msCheckable;
// Hidden and disabled together. By contrast, mniDiveStops and mniFillSpeed are only hidden, and
// the Frequency subitems mniDisposeExtrema and mniShowResult are only disabled.
constexpr uint8_t kGone = msHidden | msDisabled;

using F = TForm3;

// Columns are row kind, object name, caption, shortcut, hint, starting state and handler. Order
// carries meaning, since each row belongs to the nearest M or S above it, so moving a row moves it
// to another menu. Menus and submenus carry no handler, and several items have none either (the
// Dims subitems, Insert and Overlay under Sections, mniSearchDim, mniDiveStops, mniSynthDawnDusk,
// mniExportcoord). In captions, "&" marks the accelerator letter. Keys that appear only inside a
// caption, such as "(^PgUp)" under y-Zoom, have an empty shortcut column.
const MenuEntry kRows[] = {
    {M, "mniFile", "&File", "", "", msNone, nullptr},
    {I, "mniSaveSettings", "&Save Settings ...", "", "", msNone, &F::mniSaveSettingsClick},
    {I, "mniResultfile", "&Result file ...", "", "", msNone, &F::mniResultfileClick},
    {I, "mniImage", "&Image ...", "", "", msNone, &F::mniImageClick},
    {I, "Print1", "&Print ...", "", "", msNone, &F::Print1Click},
    {I, "mniFileHelp", "&Help", "", "", msNone, &F::mniFileHelpClick},
    {I, "mniExit", "&Exit", "", "", msNone, &F::mniExitClick},

    {M, "mniView", "&View", "", "", msNone, nullptr},
    {I, "mniWinSize", "&Win height ...", "", "", msNone, &F::mniWinSizeClick},
    {I, "mniStyle", "&Style ...", "", "", msNone, &F::mniStyleClick},
    {I, "mniGrid", "&Grid ...", "", "", msNone, &F::mniGridClick},
    {I, "mniSubsidiaryline", "Subsidiary &line ...", "", "", msNone, &F::mniSubsidiarylineClick},
    {I, "mniRefreshTot", "&Refresh total window", "", "", msNone, &F::mniRefreshTotClick},
    {I, "mniViewHelp", "&Help", "", "", msNone, &F::mniViewHelpClick},

    {M, "mnixZoom", "&x-Zoom", "", "", msNone, nullptr},
    {I, "mniLeftBorder", "Left Border", "F1", "", kZoomCheck, &F::mniLeftBorderClick},
    {I, "mniRightBorder", "Right Border", "F2", "", kZoomCheck, &F::mniRightBorderClick},
    {I, "mniBothBorders", "Both Borders", "F3", "", kZoomCheck | msChecked, &F::mniBothBordersClick},
    {I, "mniLeftCursor", "Left Cursor ", "F4", "", kZoomCheck, &F::mniLeftCursorClick},
    {I, "mniRightCursor", "Right Cursor", "F5", "", kZoomCheck, &F::mniRightCursorClick},
    {I, "mniBothCursors", "Both Cursors", "F6", "", kZoomCheck, &F::mniBothCursorsClick},
    {I, "mniBordandCursors", "Bord. and Cursors", "Shift+F3", "", msNone, &F::mniBordandCursorsClick},
    {I, "mniCursintoBorders", "Curs. into Borders", "Ctrl+F6", "", msNone, &F::mniCursintoBordersClick},
    {I, "mniBordersaroundCurs", "Bord. to Curs.", "Shift+F6", "", msNone, &F::mniBordersaroundCursClick},
    {I, "mniLeftBCursor", "Left B. Cursor", "F8", "", msNone, &F::mniLeftBCursorClick},
    {I, "mniRightBCursor", "Right B. Cursor", "F9", "", msNone, &F::mniRightBCursorClick},
    {I, "mniBothBCurs", "Both B. Cursor", "F10", "", msNone, &F::mniBothBCursClick},
    {I, "mniBCursIntoBord", "B. Curs. in Borders", "Ctrl+F10", "", msNone, &F::mniBCursIntoBordClick},
    {I, "mniShCurinBordes1", "Sh-Cur. in Bordes", "Shift+F10", "", msNone, &F::mniShCurinBordes1Click},
    {I, "mniHelpZoom", "Help", "", "", msNone, &F::mniHelpZoomClick},

    {M, "mniyZoom", "&y-Zoom", "", "", msNone, nullptr},
    {I, "mniyZoomNum", "&Numerical ...", "", "", msNone, &F::mniyZoomNumClick},
    {I, "mniZoomIn", "Zoom &In (^PgUp)", "", "", msNone, &F::mniZoomInClick},
    {I, "mniZoomOut", "Zoom &out (^PgDn)", "", "", msNone, &F::mniZoomOutClick},
    {I, "mniShiftUp", "Shift &Up (Up)", "", "", msNone, &F::mniShiftUpClick},
    {I, "mniShiftDn", "Shift &Down (Dn)", "", "", msNone, &F::mniShiftDnClick},
    {I, "mniyZoomHelp", "&Help", "", "", msNone, &F::mniyZoomHelpClick},

    {M, "mniBaseline", "&Baseline", "", "Change baseline", msNone, nullptr},
    {I, "mniMeanF4F5", "Mean F4..F5", "Ctrl+M", "", msNone, &F::mniMeanF4F5Click},
    {I, "mniMeanF4F5p", "Mean F4+F5", "Ctrl+N", "", msNone, &F::mniMeanF4F5pClick},
    {I, "mniAtF4", "At F4", "Ctrl+4", "", msNone, &F::mniAtF4Click},
    {I, "mniAtF5", "At F5", "Ctrl+5", "", msNone, &F::mniAtF5Click},
    {I, "mniNumBase", "Numerical ...", "", "", msNone, &F::mniNumBaseClick},
    {I, "mniIncrBase", "Increment", "Ctrl+U", "", msNone, &F::mniIncrBaseClick},
    {I, "mniDecrBase", "Decrement", "Ctrl+D", "", msNone, &F::mniDecrBaseClick},
    {I, "mniBaselineHelp", "&Help", "", "", msNone, &F::mniBaselineHelpClick},

    {M, "mniAnalysis", "&Analysis", "", "", msNone, nullptr},
    {I, "mniParameters", "&Parameters ...", "", "Settings for the analysis", msNone, &F::mniParametersClick},
    {I, "mniSearchnext", "&Search next", "Q", "Search next event", msNone, &F::mniSearchNextClick},
    {I, "mniWriteResults", "&Write results", "W", "Analize, export results, search next", msNone,
     &F::mniWriteResultsClick},
    {I, "mniAnalyze", "Anal&yse", "A", "", msNone, &F::mniAnalyzeClick},
    {I, "mniSearchDim", "Search next dim", "", "", kGone, nullptr},
    {I, "mniDiveStops", "&Dive Stops ...", "", "", msHidden, nullptr},
    {I, "mniAutoAna", "&Automatic Anal. ...", "", "", kGone, &F::mniAutoAnaClick},
    {I, "mniFindBouts", "&Find Bouts", "Ctrl+B", "", kGone, &F::mniFindBoutsClick},
    {I, "mniComment", "&Comment ...", "C", "", msNone, &F::mniCommentClick},
    {I, "mniFillSpeed", "FillSpeedChnl", "", "", msHidden, &F::mniFillSpeedClick},
    {I, "mniSynthDawnDusk", "Synth. dawn/dusk", "", "", kGone, nullptr},
    {S, "mniDisposeDims", "Dims", "", "", kGone, nullptr},
    {J, "mniDelLastDim", "Delete &Last dim", "", "", msNone, nullptr},
    {J, "mniDelAllDims", "Delete &All dims", "", "", msNone, nullptr},
    {J, "mniAlterLastDim", "Alter last dim", "", "", msNone, nullptr},
    {J, "mniExportDims", "&Export dims", "", "", msNone, nullptr},
    {J, "mniImportDims", "&Import dims", "", "", msNone, nullptr},
    {J, "mniDimsHelp", "&Help", "", "", msNone, nullptr},
    {I, "mniShiftIntUp", "Shift line &up", "Ctrl+P", "", msNone, &F::mniShiftIntUpClick},
    {I, "mniShiftIntDown", "Shift line dow&n", "Ctrl+O", "", msNone, &F::mniShiftIntDownClick},
    {I, "mniExportcoord", "&Export co-ordinates", "", "", kGone, nullptr},
    {I, "mniAnalysisHelp", "&Help", "", "", msNone, &F::mniAnalysisHelpClick},

    {M, "mniExport", "&Export", "", "Store channels in files", msNone, nullptr},
    {I, "mniAsText", "&Text file ...", "", "", msNone, &F::mniAsTextClick},
    {I, "MniAsBinary", "&Binary file ...", "", "", msNone, &F::MniAsBinaryClick},
    {I, "mniExportHelp", "&Help", "", "", msNone, &F::mniExportHelpClick},

    {M, "mniProcess", "&Process", "", "Modify y-values", msNone, nullptr},
    {I, "mniMultiply", "&Multiply ...", "", "", msNone, &F::mniMultiplyClick},
    {I, "mniAdd", "&Add ...", "", "", msNone, &F::mniAddClick},
    {I, "mniDivide", "&Divide ...", "", "", msNone, &F::mniDivideClick},
    {I, "mniSetConstant", "&Set constant ...", "S", "", msNone, &F::mniSetConstantClick},
    {S, "mniInterChannel", "&Bi-Channel", "", "", msNone, nullptr},
    {J, "mniAddChnl", "&Add", "", "", msNone, &F::mniAddChnlClick},
    {J, "mniSubtrChanel", "&Subtract", "", "", msNone, &F::mniSubtrChanelClick},
    {J, "mniAbsChannel", "A&bs", "", "", msNone, &F::mniAbsChannelClick},
    {J, "mniIntChnlHelp", "&Help", "", "", msNone, &F::mniIntChnlHelpClick},
    {I, "mniAddRamp", "Add ra&mp ...", "", "", msNone, &F::mniAddRampClick},
    {I, "mniPolynom", "&Polynomal ...", "", "", msNone, &F::mniPolynomClick},
    {I, "mniInsert", "&Insert points ...", "", "", msNone, &F::mniInsertClick},
    {I, "mniDelete", "Dele&te points ..", "", "", msNone, &F::mniDeleteClick},
    {I, "mniReduce", "&Reduce ...", "", "", msNone, &F::mniReduceClick},
    {I, "mniExpand", "&Expand ...", "", "", msNone, &F::mniExpandClick},
    {I, "mniDoublePoints", "Double points", "", "", msNone, &F::mniDoublePointsClick},
    {I, "Stretchtime1", "Clock Drift ...", "", "", msNone, &F::Stretchtime1Click},
    {S, "mniSections", "Se&ctions", "", "", msNone, nullptr},
    {J, "mniSecStore", "&Store", "", "", msNone, &F::mniSecStoreClick},
    {J, "mniSecOverwrite", "Over&write", "", "", msNone, &F::mniSecOverwriteClick},
    {J, "mniSecInsert", "&Insert", "", "", msNone, nullptr},
    {J, "mniSecOverlay", "&Overlay", "", "", msNone, nullptr},
    {I, "mniIntegrate", "Inte&grate", "", "", msNone, &F::mniIntegrateClick},
    {I, "Differentiate1", "Differentiate", "", "", msNone, &F::Differentiate1Click},
    {I, "Diffcompass", "Diff. c&ompass", "", "", msNone, &F::DiffcompassClick},
    {S, "mniTrigonometric", "Trigonometric", "", "", msNone, nullptr},
    {J, "mniSinus", "sin", "", "", msNone, &F::mniSinusClick},
    {J, "mniCosinus", "cos", "", "", msNone, &F::mniCosinusClick},
    {I, "mniProcessHelp", "&Help", "", "", msNone, &F::mniProcessHelpClick},

    {M, "mniFilter", "&Filter", "", "Modify y-values", msNone, nullptr},
    {S, "mniSmoothing", "&Smooth", "", "", msNone, nullptr},
    {J, "mniSmooth121", "1-&2-1", "", "", msNone, &F::mniSmooth121Click},
    {J, "mniSmooth124", "1-2-&4-10-...", "", "", msNone, &F::mniSmooth124Click},
    {J, "mniSmooth1123", "1-1-2-&3-2...", "", "", msNone, &F::mniSmooth1123Click},
    {J, "mniSmooth111", "&1-1-1-1", "", "", msNone, &F::mniSmooth111Click},
    {J, "mniSmoothRunMean", "Runn. mean", "", "", msNone, &F::mniSmoothRunMeanClick},
    {J, "mniSmooth", "&Help", "", "", msNone, &F::mniSmoothClick},
    {I, "mniPeakElim", "&Peak elinination ...", "", "", msNone, &F::mniPeakElimClick},
    {I, "mniDelZero", "&Del. < 0", "", "All y(t)<0 -> y(t)=0", msNone, &F::mniDelZeroClick},
    {I, "mniRunMean", "&Running mean ...", "", "", msNone, &F::mniRunMeanClick},
    {I, "mniFlterHelp", "&Help", "", "", msNone, &F::mniFlterHelpClick},

    {M, "mniCalculations", "&Calculations", "", "", msNone, nullptr},
    {I, "mniCountEvents", "&Count Events ...", "", "", msNone, &F::mniCountEventsClick},
    {I, "mniStatistics", "&Statistics", "Ctrl+S", "min, max, mean, lin. regr.,...", msNone,
     &F::mniStatisticsClick},
    {I, "mniSIAdjustment", "S&ynronize", "", "", msNone, &F::mniSIAdjustmentClick},
    {I, "mniHistogram", "Histo&gram ...", "", "", msNone, &F::mniHistogramClick},
    {I, "mniPlotchnlchnl", "&Plot chnl-chnl ...", "", "", msNone, &F::mniPlotchnlchnlClick},
    {S, "mniFrequency", "&Frequency", "", "", msNone, nullptr},
    {J, "mniSearchExtrema", "&Calc. Frequ.", "", "", msNone, &F::mniSearchExtremaClick},
    {J, "mniDisposeExtrema", "&Dispose tags", "", "", msDisabled, &F::mniDisposeExtremaClick},
    {J, "mniShowResult", "&Show result", "", "", msDisabled, &F::mniShowResultClick},
    {I, "mniCalcHelp", "&Help", "", "", msNone, &F::mniCalcHelpClick},

    {M, "mniHelp", "&Help", "", "", msNone, nullptr},
    {I, "mniHelp1", "&Help", "", "", msNone, &F::mniHelp1Click},
    {I, "QNmap1", "QN map ", "", "", msNone, &F::QNmap1Click},
    {I, "mniInfo", "&Info", "", "", msNone, &F::mniInfoClick},
};

}  // namespace

// The span covers the whole array, so its size is the row count and its order is menu order.
std::span<const MenuEntry> GraphMenuTable() { return kRows; }

// A linear search by exact, case-sensitive name. Menus and submenus are found as well as items,
// since their rows carry names too. The first matching row is returned, so a name given twice
// would only ever reach its first row.
const MenuEntry* FindMenuEntry(std::string_view name) {
  // Each row has a non-null name, so it can be turned into a string_view for the comparison.
  for (const MenuEntry& e : kRows)
    if (name == e.name) return &e;
  // Returned for any name not in the table, including the empty name, since no row has one.
  return nullptr;
}

}  // namespace qn
