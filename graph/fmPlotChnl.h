#pragma once
// The working section of one channel against another as a cloud of points,
// with value axes, read-outs under the mouse and an ellipse aid to judge a
// loop in the cloud by eye.

#include <QDialog>
#include <QFrame>
#include <functional>
#include <string>

#include "graph/core/PlotCommands.h"

class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;

namespace qn {

class ChanImageWidget;

// A small square handle of the ellipse aid; reports presses and releases
// with the point relative to its own top left corner.
class PlotHandleShape : public QFrame {
 public:
  PlotHandleShape(QWidget* parent, const char* name, uint8_t code);
  uint8_t code;
  std::function<void(uint8_t)> pressed;
  std::function<void(int, int)> released;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfrmPlotChnl1againstChnl2 : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPlotChnl1againstChnl2(QWidget* owner = nullptr);
  ~TfrmPlotChnl1againstChnl2() override;

  ChanImageWidget* imgPlotChnlChnl = nullptr;
  QLabel* lblChannel1 = nullptr;
  QLabel* lblChannel2 = nullptr;
  QLineEdit* edtValChn1 = nullptr;
  QLineEdit* edtValChn2 = nullptr;
  PlotHandleShape* shpCrclLeft = nullptr;
  PlotHandleShape* shpCrclRight = nullptr;
  PlotHandleShape* shpCrclTop = nullptr;
  PlotHandleShape* shpCrclBott = nullptr;
  PlotHandleShape* shpAussen = nullptr;
  PlotHandleShape* shpInnen = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnResetCircle = nullptr;

  // The slots whose names the window shows.
  void SetSlots(int32_t chnl1Slot, int32_t chnl2Slot);

  void FormCreate();
  void btnOKClick();
  void btnCancelClick();
  void btnHelpClick();
  void btnResetCircleClick();
  void shpCrclBottMouseDown(uint8_t code);
  void shpCrclTopMouseUp(int x, int y);
  void imgPlotChnlChnlMouseMove(int x, int y);
  void reject() override;

  const PlotRanges& Ranges() const { return ranges_; }
  // The window's own surface with the axes, as last painted.
  const Canvas& FormCanvas() const { return form_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowHandles();
  // The two names in full, the controls beside them placed after them.
  void ShowNames();
  // The image and the axes in the pixels of the window's screen.
  void FollowPixelRatio();

  Canvas form_;
  TColor formColour_ = clWhite;
  PlotRanges ranges_;
  PlotHandles handles_;
  int32_t Chnl1Slot = 0;
  int32_t Chnl2Slot = 1;
  std::string names_[2];
  bool namesShown_ = false;
  bool drawn_ = false;
};

// The window while it is open; null otherwise.
extern TfrmPlotChnl1againstChnl2* frmPlotChnl1againstChnl2;

}  // namespace qn
