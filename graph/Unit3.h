#pragma once
// The graph window: one pane per shown slot with its y scale, the time axis
// under the panes, the total window with its time scale at the top, the
// read-outs below, and the menu bar of every command.

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/QNglobal.h"
#include "graph/core/Unit3Core.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QMenu;
class QFileDialog;
class QImage;
class QPrintDialog;
class QPrinter;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qn {

class ChanImageWidget;

// A focus target of the window: takes the focus but no text, so plain-letter
// menu shortcuts reach the menu while it has the focus. It reports being
// entered from another control of the window (Tab, mouse, program), not the
// window getting the focus back.
class FocusTarget : public QWidget {
  Q_OBJECT
 public:
  explicit FocusTarget(QWidget* parent);

 signals:
  void entered();

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

class TForm3 : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window for the loaded recording; check Created() before
  // showing it.
  explicit TForm3(QWidget* owner);
  ~TForm3() override;

  // False when there was nothing to show (the user has been told).
  bool Created() const { return created_; }

  // A menu item, submenu or menu by its name; a name the menu table does not
  // hold throws.
  QAction* MenuItem(const char* name) const;

  // Read-outs and their captions.
  QLineEdit* EdLCurYval = nullptr;
  QLineEdit* EdLCurTime = nullptr;
  QLineEdit* edtLCurDate = nullptr;
  QLineEdit* EdRCurYval = nullptr;
  QLineEdit* EdRCurTime = nullptr;
  QLineEdit* edtRCurDate = nullptr;
  QLineEdit* edtDiffF5F4 = nullptr;
  QLineEdit* edtMausY = nullptr;
  QLineEdit* edtMausTime = nullptr;
  QLineEdit* edtMausDate = nullptr;
  QLabel* lblF4 = nullptr;
  QLabel* lblF5 = nullptr;
  QLabel* lblM = nullptr;
  QLabel* lblF5F4 = nullptr;
  QCheckBox* chxDiff = nullptr;
  QCheckBox* chxAlterData = nullptr;
  QCheckBox* cbxCrosslines = nullptr;
  QGroupBox* gboResults = nullptr;
  QLineEdit* edtRes1 = nullptr;
  QLabel* lblRes1 = nullptr;
  QLabel* lblUnitRes1 = nullptr;
  std::array<QToolButton*, 6> ShapeButtons{};  // SpeedBtnV, U, Y, W, Parabola, Null
  QToolButton* SpeedBtnV = nullptr;
  QPushButton* btnHint = nullptr;
  QPushButton* btnHalt = nullptr;
  QToolButton* spdCtrlF6 = nullptr;
  QToolButton* spdShF3 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* lblProgress = nullptr;
  FocusTarget* edtFoc = nullptr;

  // The pane images, y-scale images and focus targets of the shown slots,
  // replacing any made before.
  void CreateChannelImages();
  // Everything but the total window itself.
  void RedrawAll();
  // Entering a slot's focus target makes the next shown slot active.
  void NextChannelSlot();
  // Puts the crosslines on the active pane (or takes them off).
  void chxCrossLinesClick();
  // A mouse move over a pane: the crosslines follow it on the active one.
  void CrosslinesMouseMove(int slot, int x, int y);
  void btnHintClick();
  void btnHaltClick();
  // The shape buttons do nothing.
  void SpeedBtnVClick() {}

  // Closing: every modified slot is offered for saving first.
  void FormCloseQuery(bool& canClose);
  void FormClose();

  // Export menu.
  void mniAsTextClick();
  void MniAsBinaryClick();
  // The binary export dialog for one slot (the close question's Yes).
  void ExportBinaryDialog(int32_t slot);

  // View > Style and Subsidiary line.
  void mniStyleClick();
  void mniSubsidiarylineClick();

  void FormActivate() {}

  // Every key that is no menu shortcut; shift holds the modifiers.
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);

  // The File and View menus.
  void mniSaveSettingsClick();
  void mniResultfileClick();
  void mniImageClick();
  void Print1Click();
  void mniExitClick();
  void mniWinSizeClick();
  void mniGridClick();
  void mniRefreshTotClick();
  // The client area as a JPEG (kind 1) or bitmap (kind 2) file; false after
  // the error box.
  bool SaveFormImage(const std::string& fileName, int kind, int quality);
  // The client area scaled to the printer's page; a file the printer writes
  // is replaced whole or not at all. False after the error box.
  bool PrintWindow(QPrinter& printer);
  QFileDialog* SaveDialog2 = nullptr;
  QPrintDialog* PrintDialog1 = nullptr;

  // The x-Zoom, y-Zoom and Baseline menus.
  void mniLeftBorderClick();
  void mniRightBorderClick();
  void mniBothBordersClick();
  void mniLeftCursorClick();
  void mniRightCursorClick();
  void mniBothCursorsClick();
  void mniBordandCursorsClick();
  void mniCursintoBordersClick();
  void mniBordersaroundCursClick();
  void mniLeftBCursorClick();
  void mniRightBCursorClick();
  void mniBothBCursClick();
  void mniBCursIntoBordClick();
  void mniShCurinBordes1Click();
  void mniyZoomNumClick();
  void mniZoomInClick();
  void mniZoomOutClick();
  void mniShiftUpClick();
  void mniShiftDnClick();
  void mniMeanF4F5Click();
  void mniMeanF4F5pClick();
  void mniAtF4Click();
  void mniAtF5Click();
  void mniNumBaseClick();
  void mniIncrBaseClick();
  void mniDecrBaseClick();

  // Calculations > Statistics and Histogram.
  void mniStatisticsClick();
  void mniHistogramClick();
  // Calculations > Plot chnl-chnl.
  void mniPlotchnlchnlClick();

  // Process and Filter menus: the processing dialogs and the section buffers.
  void mniPeakElimClick();
  void mniAddChnlClick();
  void mniSubtrChanelClick();
  void mniAbsChannelClick();
  void mniAddRampClick();
  void mniPolynomClick();
  void Stretchtime1Click();
  void mniSecStoreClick();
  void mniSecOverwriteClick();

  void mniMultiplyClick();
  void mniAddClick();
  void mniDivideClick();
  void mniSetConstantClick();
  void mniInsertClick();
  void mniDeleteClick();
  void mniReduceClick();
  void mniExpandClick();
  void mniDoublePointsClick();
  void mniIntegrateClick();
  void Differentiate1Click();
  void DiffcompassClick();
  void mniSinusClick();
  void mniCosinusClick();
  void mniSmooth121Click();
  void mniSmooth124Click();
  void mniSmooth1123Click();
  void mniSmooth111Click();
  void mniSmoothRunMeanClick();
  void mniDelZeroClick();
  void mniRunMeanClick();
  void mniSIAdjustmentClick();
  void mniSearchExtremaClick();
  void mniDisposeExtremaClick();
  void mniShowResultClick();
  // "&Dispose tags" and "&Show result" go with the found extrema.
  void SetFrequencyItems(bool found);

  // The Analysis menu (and Count Events of the Calculations menu).
  void mniParametersClick();
  void mniSearchNextClick();
  void mniWriteResultsClick();
  void mniAnalyzeClick();
  void mniAutoAnaClick();
  void mniFindBoutsClick();
  void mniCommentClick();
  void mniFillSpeedClick();
  void mniShiftIntUpClick();
  void mniShiftIntDownClick();
  void mniAnalysisHelpClick();
  void mniCountEventsClick();

  // The Help items of the menus, the program map and the information box.
  void mniFileHelpClick();
  void mniViewHelpClick();
  void mniHelpZoomClick();
  void mniyZoomHelpClick();
  void mniBaselineHelpClick();
  void mniExportHelpClick();
  void mniProcessHelpClick();
  void mniIntChnlHelpClick();
  void mniFlterHelpClick();
  void mniSmoothClick();
  void mniCalcHelpClick();
  void mniHelp1Click();
  void QNmap1Click();
  void mniInfoClick();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The form sees the keys of its controls before they do.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Routines;

  void BuildControls();
  void BuildMenu();
  void InstallResultHooks();
  void FormCreate();
  void PlaceControls();
  void MenuStart();
  void ReleaseChannelImages();
  // An image placed at logical, holding the pixels of device.
  ChanImageWidget* MakeImage(const std::string& name, const ImageRect& logical, const ImageRect& device);
  // After a change of screen or scale: the images in the screen's new
  // pixels, everything drawn afresh once the window was shown.
  void FollowPixelRatio();
  void InstallKeyPreview();
  // A key typed by the program: menu shortcuts first, with the modifiers held now.
  void ServeKey(int key);
  // Binds an image's mouse events to the handlers of its kind.
  void BindImageMouse(ChanImageWidget* image);
  void ImgMouseUp(const QPoint& p);
  QFileDialog* SaveDialog();
  // The shared save dialog with a title (and a name to offer); the chosen name.
  std::optional<std::string> RunSaveDialog(const std::string& title, const std::string& offered,
                                           bool channelFolder);
  QImage ClientImage() const;
  void XZoom(int item);
  std::unique_ptr<QPrinter> printer_;

  QWidget* client_ = nullptr;
  std::array<FocusTarget*, kSlotCount> FocusEdits{};
  std::array<ChanImageWidget*, kChanImageCount> imageWidgets_{};
  ChanImageWidget* totalImageWidget_ = nullptr;
  ChanImageWidget* totalTimeScaleWidget_ = nullptr;
  QButtonGroup* shapeGroup_ = nullptr;
  int crossSlot_ = -1;  // the pane the crosslines follow the mouse over
  QMetaObject::Connection crossMoves_;
  Routines* routines_ = nullptr;
  bool created_ = false;
  bool shownOnce_ = false;
  bool activatedOnce_ = false;
};

// The open graph window, or nullptr.
extern TForm3* Form3;

// Creates the graph window owned by owner and shows it maximised. nullptr
// when there was nothing to show. The window deletes itself when closed.
QWidget* OpenGraphWindow(QWidget* owner);
// A graph window exists.
bool GraphWindowOpen();
// Frees the open window at once, without its close question.
void CloseGraphWindowNoQuery();

}  // namespace qn
