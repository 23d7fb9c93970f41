/*
 * Declares the clock-drift dialog, whose parsed result the caller reads from Hours, Minutes and
 * Seconds after an mrOk close.
 */
#pragma once
// The clock drift to correct: hours, minutes, seconds and its direction.

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qn {

class TfrmStretchTime : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmStretchTime(QWidget* owner);
  ~TfrmStretchTime() override;

  QLineEdit* edtHours = nullptr;
  QLineEdit* edtMin = nullptr;
  QLineEdit* edtSec = nullptr;
  QRadioButton* radCompress = nullptr;
  QRadioButton* radStretch = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // Written only by an accepted OK, so these stay zero until then.
  int32_t Hours = 0;
  int32_t Minutes = 0;
  int32_t Seconds = 0;

  void btnOKClick();
  void btnCancelClick();

  void reject() override;
};

extern TfrmStretchTime* frmStretchTime;

}  // namespace qn
