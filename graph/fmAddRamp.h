#pragma once
// A ramp over the working section: a ramp offset, or the ramp that gives F4
// and F5 the same value.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qn {

class TfrmAddRamp : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAddRamp(QWidget* owner);
  ~TfrmAddRamp() override;

  QRadioButton* rdbRampOffs = nullptr;
  QLineEdit* edtRamp = nullptr;
  QRadioButton* rdbEqualize = nullptr;
  QRadioButton* rdbF4 = nullptr;
  QRadioButton* edbF5 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnCancel = nullptr;

  void btnOKClick();
  void btnCancelClick();
  void btnHelpClick();

  void reject() override;
};

extern TfrmAddRamp* frmAddRamp;

}  // namespace qn
