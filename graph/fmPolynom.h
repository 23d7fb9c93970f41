#pragma once
// The rational polynomial of the active slot: its eleven coefficients and
// whether it is applied, with the picture of the formula.

#include <QDialog>
#include <QImage>
#include <array>

#include "graph/core/ProcessCommands.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qn {

class TfrmPolynom : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPolynom(QWidget* owner);
  ~TfrmPolynom() override;

  // False when the picture could not be loaded (the user has been told); the
  // dialog is then not to be shown.
  bool Created() const { return created_; }

  // In the order of kPolyEditNames: A, C, E, G, I, K, B, D, F, H, J.
  std::array<QLineEdit*, kPolyCoefficientCount> CoefficientEdits{};
  QLineEdit* Edit7 = nullptr;
  QPushButton* btnReset = nullptr;
  QCheckBox* chkApplyPolynom = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;

  bool StoreCoefficients();
  void btnOkClick();
  void btnCancelClick();
  void chkApplyPolynomClick();
  void btnResetClick();
  void btnHelpClick();

  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PolynomFields Fields() const;
  void Show(const PolynomFields& f);

  QImage picture_;
  bool created_ = false;
};

extern TfrmPolynom* frmPolynom;

}  // namespace qn
