/*
 * Each dialog is tied to the slot given at construction. FormCreate fills the public widgets from
 * that slot, and the private Fields turns them back into a ChartStyleFields for StoreChartStyle.
 * The handlers are plain methods that the constructor connects to the widget signals.
 */
#pragma once
// The chart-style dialog: how the active slot is drawn and a few display
// settings of the whole window.

#include <QDialog>
#include <cstdint>

#include "graph/core/StyleCommands.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qn {

class TfrmChartStyle : public QDialog {
  Q_OBJECT
 public:
  TfrmChartStyle(QWidget* owner, int32_t slot);

  QRadioButton* rboNormal = nullptr;
  QRadioButton* rboInverted = nullptr;
  QRadioButton* rboSolidLine = nullptr;
  QRadioButton* rboVertBars = nullptr;
  QRadioButton* rboDots = nullptr;
  QRadioButton* rboPoints = nullptr;
  QRadioButton* rboInvisible = nullptr;
  QRadioButton* rboAtTop = nullptr;
  QRadioButton* rboAtBottom = nullptr;
  QLineEdit* edtChlCaption = nullptr;
  QComboBox* cbxF8len = nullptr;
  QComboBox* cbxF8Pos = nullptr;
  QCheckBox* chxDisplayTimeDate = nullptr;
  QCheckBox* chxInterpolate = nullptr;
  QLabel* lblChgCap1 = nullptr;
  QLabel* lblChgCap2 = nullptr;
  QLabel* lblPolyApplied = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  void FormCreate();
  void btnOKClick();
  void btnCancelClick();
  void edtChlCaptionChange();
  void chxInterpolateClick();
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ChartStyleFields Fields() const;
  // The slot whose style is loaded and stored; it stays fixed for the dialog's life.
  int32_t slot_;
};

}  // namespace qn
