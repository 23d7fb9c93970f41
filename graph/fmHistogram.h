#pragma once
// The distribution of the active slot's values over the working section in
// 256 classes, with its export into the histogram file.

#include <QDialog>
#include <string>

#include "platform/Canvas.h"

class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;

namespace qn {

class ChanImageWidget;

// General text with 8 significant digits.
std::string General8(double x, char decimalSep);

class TfrmHistogram : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmHistogram(QWidget* owner = nullptr);
  ~TfrmHistogram() override;

  ChanImageWidget* imgHistogram = nullptr;
  QLabel* lblMinBin = nullptr;
  QLineEdit* edtMinBin = nullptr;
  QLabel* lblBinSize = nullptr;
  QLineEdit* edtBinSize = nullptr;
  QLabel* lblCut = nullptr;
  QLineEdit* edtCut = nullptr;
  QLabel* lblHistFile = nullptr;
  QLineEdit* edtHistFile = nullptr;
  QPushButton* btnDraw = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;

  void FormCreate();
  void btnDrawClick();
  void DrawAxes();
  void imgHistogramMouseMove(int x, int y);
  void btnExportClick();
  void btnCancelClick();
  void btnHelpClick();
  // Esc and the close box press Cancel.
  void reject() override;

  // The window's own surface: axes and read-outs are drawn on it.
  const Canvas& FormCanvas() const { return form_; }
  TColor FormColour() const { return formColour_; }
  double CutLevel() const { return countHi_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The bars of the counts as they stand.
  void DrawBars();
  // The image and the window's surface in the pixels of its screen.
  void FollowPixelRatio();
  // A logical length or edge of the window in the surface's pixels.
  int Device(int logical) const;

  Canvas form_;
  TColor formColour_ = clWhite;
  double xLo_ = 0.0, xHi_ = 0.0;
  double countLo_ = 0.0, countHi_ = 0.0;
  bool drawn_ = false;
};

// The window while it is open; null otherwise.
extern TfrmHistogram* frmHistogram;

}  // namespace qn
